#include "core/documente_word/biblioteca_mea_logic.h"

#include "core/documente_word/generare_document_logic.h"
#include "core/format_ro.h"
#include "core/sortare_ro.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace contracte {

const QList<std::pair<QString, QString>> &tipuriBibliotecaMea()
{
    // The library's own order; the labels are those of the kinds table.
    static const QList<std::pair<QString, QString>> tipuri = [] {
        QList<std::pair<QString, QString>> out;
        for (const char16_t *key : {u"contract", u"proces_verbal", u"act_aditional", u"declaratie", u"anexa",
                                    u"adeverinta", u"cerere", u"decizie", u"fisa_post", u"conventie", u"nota_interna",
                                    u"raport", u"adresa", u"instiintare", u"borderou", u"catalog", u"regulament"})
            out.append({QString::fromUtf16(key), labelTipDocument(QString::fromUtf16(key))});
        return out;
    }();
    return tipuri;
}

QString labelTipBibliotecaMea(const QString &tip)
{
    for (const auto &[k, label] : tipuriBibliotecaMea())
        if (k == tip)
            return label;
    return tip;
}

bool esteContractLike(const QString &tip)
{
    return tip == u"contract" || tip == u"act_aditional";
}

QList<GrupTemplate> grupeazaProprii(const QList<TemplatePersonal> &toate)
{
    // The groups point into the list: copying thousands of templates cost more than grouping them.
    QList<GrupTemplate> grupe;
    QHash<QString, qsizetype> index;
    for (const TemplatePersonal &t : toate) {
        if (!t.estePropriu())
            continue;
        auto it = index.constFind(t.tip);
        if (it == index.cend()) {
            it = index.insert(t.tip, grupe.size());
            grupe.append({labelTipBibliotecaMea(t.tip), {}});
        }
        grupe[*it].templateuri.append(&t);
    }
    // QString's operator< compares UTF-16 code units, which is the order wanted here.
    sorteazaDupaCheie(grupe, [](const GrupTemplate &g) { return cheieOrdineTemplate(g.titlu); });
    for (GrupTemplate &g : grupe)
        sorteazaDupaCheie(g.templateuri, [](const TemplatePersonal *t) { return cheieOrdineTemplate(t->denumire); });
    return grupe;
}

QList<GrupTemplate> grupeazaPartajate(const QList<TemplatePersonal> &toate)
{
    QList<GrupTemplate> grupe;
    QHash<QString, qsizetype> index;
    for (const TemplatePersonal &t : toate) {
        if (!t.estePartajat())
            continue;
        const QString scoala = t.sursaDenumire.value_or(u"Sursă necunoscută"_s);
        auto it = index.constFind(scoala);
        if (it == index.cend()) {
            it = index.insert(scoala, grupe.size());
            grupe.append({scoala, {}});
        }
        grupe[*it].templateuri.append(&t);
    }
    return grupe;
}

QString linieFisierTemplate(const TemplatePersonal &t)
{
    if (!t.fisierNume)
        return QString();
    // Written in one go: a library has thousands of rows.
    const QString dimensiune = t.dimensiuneFormatata();
    if (!t.templateGlobalDenumire)
        return *t.fisierNume + u" · "_s + dimensiune;
    return *t.fisierNume + u" · "_s + dimensiune + u" · din \""_s + *t.templateGlobalDenumire + u'"';
}

CerereDocumente cerereDocumente(const FiltreDocumente &filtre)
{
    CerereDocumente c;
    c.tip = filtre.tip;
    const QString q = filtre.cautare.trimmed();
    if (!q.isEmpty())
        c.q = q;
    if (filtre.interval) {
        c.dataStart = filtre.interval->first.toString(u"yyyy-MM-dd"_s);
        c.dataEnd = filtre.interval->second.toString(u"yyyy-MM-dd"_s);
    }
    return c;
}

QString formatInterval(QDate de, QDate pana)
{
    const QString a = de.toString(u"dd.MM.yy"_s);
    if (de == pana)
        return a;
    return a + u" - "_s + pana.toString(u"dd.MM.yy"_s);
}

QString formatDataDocument(const QString &text)
{
    // The server's own form read by hand: QDate's format parser costs microseconds a call,
    // and a reply of documents has thousands. Anything else is shown as it came.
    if (text.size() > 10 && text.at(10) != u' ' && text.at(10) != u'T')
        return text;
    const QDate zi = format_ro::ziIso(text);
    return zi.isValid() ? format_ro::data(zi) : text;
}

QStringList tipuriPrezente(const QList<DocumentMeu> &documente, const std::optional<QString> &ales)
{
    // One pass over the documents, not one a kind: a reply has thousands.
    QSet<QString> prezente;
    for (const DocumentMeu &d : documente)
        prezente.insert(d.tip);
    QStringList out;
    for (const auto &[key, label] : tipuriDocument()) {
        Q_UNUSED(label)
        if (prezente.contains(key) || (ales && *ales == key))
            out.append(key);
    }
    return out;
}

QString statusComutat(const QString &status)
{
    return status == u"draft" ? u"finalizat"_s : u"draft"_s;
}

} // namespace contracte
