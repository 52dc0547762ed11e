#include "core/lucrari/unitati_lucrare.h"

#include "foundation/json_util.h"
#include "core/lucrari/lucrari_texte.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace lucrari {

const QList<CategorieUnitate> &categoriiUnitati()
{
    static const QList<CategorieUnitate> categorii{
        {u"stat"_s, u"De stat"_s, u"de stat"_s},
        {u"me"_s, u"ME — CCD, palate, cluburi"_s, u"ME"_s},
        {u"privat"_s, u"Particulare"_s, u"particular"_s},
    };
    return categorii;
}

QString etichetaCategorie(const QJsonValue &categorie)
{
    for (const CategorieUnitate &k : categoriiUnitati())
        if (categorie.toString() == k.cheie)
            return k.eticheta;
    return {};
}

bool aCompletat(const QJsonObject &unitate)
{
    return esteUnu(unitate.value(u"completat"_s));
}

QList<QJsonObject> _segment(const QList<QJsonObject> &unitati, SegmentUnitati segment)
{
    QList<QJsonObject> out;
    for (const QJsonObject &u : unitati)
        if (aCompletat(u) == (segment == SegmentUnitati::Au))
            out.append(u);
    return out;
}

QList<QJsonObject> _vizibile(const QList<QJsonObject> &unitati, SegmentUnitati segment,
                             const QSet<QString> &categorii, const QString &cautare)
{
    const QString q = _fara(cautare);
    QList<QJsonObject> out;
    for (const QJsonObject &u : _segment(unitati, segment)) {
        const QJsonValue cat = u.value(u"categorie"_s);
        // Only the three keys are ever in the set, so a unit of another category never shows.
        if (!categorii.contains(cat.toString()))
            continue;
        if (!q.isEmpty()
            && !_fara(json::textForm(u.value(u"unitate"_s)) + u' ' + json::textForm(u.value(u"siiir"_s))).contains(q))
            continue;
        out.append(u);
    }
    return out;
}

int nrCat(const QList<QJsonObject> &unitati, SegmentUnitati segment, const QString &categorie)
{
    int n = 0;
    for (const QJsonObject &u : _segment(unitati, segment))
        n += u.value(u"categorie"_s).toString() == categorie;
    return n;
}

int nrNuAu(const QList<QJsonObject> &unitati)
{
    return static_cast<int>(_segment(unitati, SegmentUnitati::NuAu).size());
}

QString _acum(const QDateTime &acum)
{
    return _doi(acum.date().day()) + u'.' + _doi(acum.date().month()) + u'.' + QString::number(acum.date().year())
        + u", ora "_s + _doi(acum.time().hour()) + u':' + _doi(acum.time().minute());
}

QString titluSegment(SegmentUnitati segment)
{
    return segment == SegmentUnitati::NuAu ? u"Unități care NU au completat"_s : u"Unități care au completat"_s;
}

QString textCopiat(const QString &titlu, SegmentUnitati segment, const QList<QJsonObject> &vizibile,
                   const QDateTime &acum)
{
    QStringList linii{u'*' + titlu + u'*',
                      titluSegment(segment) + u" ("_s + QString::number(vizibile.size()) + u") — situația la "_s
                          + _acum(acum) + u':'};
    for (qsizetype i = 0; i < vizibile.size(); ++i)
        linii.append(QString::number(i + 1) + u". "_s + json::textForm(vizibile.at(i).value(u"unitate"_s)));
    return linii.join(u'\n');
}

QString mesajCopiat(qsizetype nr)
{
    return u"Lista ("_s + QString::number(nr) + u" unități) a fost copiată — lipiți-o în grupul de WhatsApp."_s;
}

QJsonObject descriereRaport(const QString &titlu, SegmentUnitati segment, const QList<QJsonObject> &vizibile,
                            const QDateTime &acum)
{
    auto coloana = [](const QString &k, const QString &t, const QString &tip, int w) {
        return QJsonObject{{u"k"_s, k}, {u"t"_s, t}, {u"tip"_s, tip}, {u"w"_s, w}};
    };
    QJsonArray coloane{coloana(u"nr"_s, u"Nr."_s, u"int"_s, 50), coloana(u"unitate"_s, u"Unitatea"_s, u"text"_s, 420),
                       coloana(u"siiir"_s, u"Cod SIIIR"_s, u"text"_s, 110),
                       coloana(u"mediu"_s, u"Mediul"_s, u"text"_s, 70),
                       coloana(u"finantare"_s, u"Finanțare"_s, u"text"_s, 90)};
    if (segment == SegmentUnitati::Au) {
        coloane.append(coloana(u"randuri"_s, u"Rânduri trimise"_s, u"int"_s, 90));
        coloane.append(coloana(u"ultima"_s, u"Ultima trimitere"_s, u"text"_s, 130));
    }
    QJsonArray randuri;
    for (qsizetype i = 0; i < vizibile.size(); ++i) {
        const QJsonObject &u = vizibile.at(i);
        // A key the unit lacks stays in the row, as null: every row has the seven keys.
        const auto cheie = [&u](const QString &k) { return u.contains(k) ? u.value(k) : QJsonValue(QJsonValue::Null); };
        randuri.append(QJsonObject{{u"nr"_s, i + 1},
                                   {u"unitate"_s, cheie(u"unitate"_s)},
                                   {u"siiir"_s, cheie(u"siiir"_s)},
                                   {u"mediu"_s, cheie(u"mediu"_s)},
                                   {u"finantare"_s, etichetaCategorie(u.value(u"categorie"_s))},
                                   {u"randuri"_s, cheie(u"randuri"_s)},
                                   {u"ultima"_s, _dataOra(u.value(u"ultima"_s))}});
    }
    return QJsonObject{{u"titlu"_s, QString(titluSegment(segment) + u" — "_s + titlu)},
                       {u"subtitlu"_s, QString(u"situația la "_s + _acum(acum))},
                       {u"coloane"_s, coloane},
                       {u"randuri"_s, randuri}};
}

QString numeFisierUnitati(SegmentUnitati segment, const QString &titlu)
{
    return (segment == SegmentUnitati::NuAu ? u"Nu_au_completat_"_s : u"Au_completat_"_s) + _numeFisier(titlu)
        + u".xlsx"_s;
}

} // namespace lucrari
