/*
 * Prepares pupils for the bulk register: the list is narrowed by class and search, then pregateste
 * fetches each pupil's raw record through the supplied function, one after another, and
 * elevPdfDinBrute converts it. A pupil that fails is counted and skipped, so one bad record does
 * not lose the rest.
 */
#include "core/registre/registru_matricol_bulk.h"

#include "core/foi_matricole/fm_brute_processor.h"
#include "foundation/json_util.h"
#include "core/registre/registru_refresh.h"

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

QList<QJsonObject> eleviFiltratiRegistru(const QList<QJsonObject> &elevi, const std::optional<QString> &clasa,
                                         const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    QList<QJsonObject> rezultat;
    for (const QJsonObject &e : elevi) {
        if (clasa && json::textForm(e.value(u"clasa"_s)) != *clasa)
            continue;
        if (!q.isEmpty()) {
            // The search is one piece of text looked for in "name cnp", so word order matters:
            // "pop ion" finds "Pop Ion" but not "Ion Pop".
            const QString text = (json::textForm(e.value(u"nume"_s)) + u' ' + json::textForm(e.value(u"cnp"_s))).toLower();
            if (!text.contains(q))
                continue;
        }
        rezultat.append(e);
    }
    return rezultat;
}

QStringList claseRegistruMatricol(const QList<QJsonObject> &elevi)
{
    QStringList clase;
    for (const QJsonObject &e : elevi) {
        const QString c = json::textForm(e.value(u"clasa"_s));
        if (!c.isEmpty() && !clase.contains(c))
            clase.append(c);
    }
    std::sort(clase.begin(), clase.end());
    return clase;
}

NivelFM nivelDinCiclu(const QString &ciclu)
{
    if (ciclu == u"primar")
        return NivelFM::primar;
    if (ciclu == u"lic")
        return NivelFM::lic;
    if (ciclu == u"combinat")
        return NivelFM::combinat;
    // Any unrecognised cycle, an empty one included, is treated as lower secondary.
    return NivelFM::gim;
}

RegistruElevPdf elevPdfDinBrute(const QJsonObject &brut, const QString &ciclu, bool cuXIII)
{
    const NivelFM nivel = nivelDinCiclu(ciclu);
    const FmBruteProcessor procesor(brut, nivel, std::nullopt, std::nullopt, u"FOAIE MATRICOLĂ"_s);
    const QJsonObject document = FmBruteProcessor::caDocument(procesor.proceseaza(), nivel);
    RegistruElevPdf elev{DocumentComplet::fromJson(document), cuXIII, ciclu};
    // The label changes only after the document has been built at the combined level.
    if (ciclu == u"combinat")
        elev.ciclu = u"gim"_s;
    return elev;
}

QCoro::Task<PregatireRegistruMatricol::Rezultat> PregatireRegistruMatricol::pregateste(QList<QJsonObject> elevi)
{
    Rezultat r;
    const QString total = QString::number(elevi.size());
    for (qsizetype k = 0; k < elevi.size(); ++k) {
        // Stopping takes effect between pupils: those already prepared are returned, and those not
        // reached are not counted in omisi.
        if (continua && !continua())
            break;
        // The reference stays valid across the co_await because elevi is taken by value and lives
        // in the coroutine's frame.
        const QJsonObject &e = elevi.at(k);
        const std::optional<qint64> cnp = cnpIntreg(e.value(u"cnp"_s));
        if (!cnp) {
            ++r.omisi;
            continue;
        }
        const QJsonValue cicluVal = e.value(u"ciclu"_s);
        const QString ciclu = json::isAbsent(cicluVal) ? u"gim"_s : json::textForm(cicluVal);
        const bool cuXIII = static_cast<int>(e.value(u"cuxiii"_s).toDouble()) == 1
            || json::textForm(e.value(u"cuxiii"_s)).trimmed() == u"1";
        if (laProgres)
            laProgres(u"Se procesează "_s + QString::number(k + 1) + u'/' + total + u": "_s
                      + json::textForm(e.value(u"nume"_s)));
        try {
            const QJsonObject brut = co_await m_bruteData(*cnp);
            r.elevi.append(elevPdfDinBrute(brut, ciclu, cuXIII));
        } catch (const std::exception &) {
            // A failed fetch and a failed conversion both end here, and the loop goes on.
            ++r.omisi;
        }
    }
    co_return r;
}

QString PregatireRegistruMatricol::mesajSucces(const Rezultat &rezultat)
{
    QString text = u"Registru generat: "_s + QString::number(rezultat.elevi.size()) + u" elevi"_s;
    if (rezultat.omisi > 0)
        text += u" ("_s + QString::number(rezultat.omisi) + u" omiși)"_s;
    return text;
}
