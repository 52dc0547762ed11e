/*
 * Turns the server's JSON orders into row controls, form checks, messages, filtered lists, totals
 * and workbooks. The unit's functions read the JSON object directly. The county's view goes
 * through citesteIsj, which reads each order once into a ComandaIsj for the filtering and
 * counting; several overloads that take JSON objects convert this way first and then call their
 * twin. Both paths read the number of forms through numarulDin, so the workbook's cells and the
 * totals agree. Nothing is kept between calls.
 */
#include "core/acte_comenzi/acte_comenzi_logic.h"

#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/system/document_names.h"
#include "platform/system/folder_in_words.h"


#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace acte_comenzi {

namespace {

bool adevaratComanda(const QJsonObject &comanda, QStringView cheie)
{
    const QJsonValue v = comanda.value(cheie);
    return v.isBool() && v.toBool();
}

QString daNuComanda(bool da)
{
    return da ? u"da"_s : u"nu"_s;
}

} // namespace

bool blocat(const QJsonObject &comanda)
{
    return adevaratComanda(comanda, u"blocat");
}

bool blocatIsj(const QJsonObject &comanda)
{
    return adevaratComanda(comanda, u"blocat_isj");
}

int idComanda(const QJsonObject &comanda)
{
    return json::looseInt(comanda.value(u"id"_s));
}

namespace {

// `text` is the value's text form.
qint64 numarulDin(const QJsonValue &v, const QString &text)
{
    // A JSON number loses its fraction, so 3.9 gives 3. A text must be a whole number once
    // trimmed: " 12 " gives 12, while "12 buc" and an empty text give 0.
    if (v.isDouble())
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

qint64 numarul(const QJsonObject &comanda)
{
    const QJsonValue v = comanda.value(u"numarul"_s);
    // The text form is built only when the value is not a JSON number, since numarulDin does not
    // look at it otherwise.
    return numarulDin(v, v.isDouble() ? QString() : json::textForm(v));
}

StareComanda stare(const QJsonObject &comanda)
{
    // The inspectorate's lock is tested first, so it decides the state whatever the unit's own
    // flag says.
    if (blocatIsj(comanda))
        return StareComanda::blocataIsj;
    return blocat(comanda) ? StareComanda::trimisa : StareComanda::inLucru;
}

QList<QJsonObject> lista(const QJsonValue &valoare)
{
    return json::asObjects(valoare);
}

QString cuvantComenzi(qint64 n)
{
    return n == 1 ? u"comandă"_s : u"comenzi"_s;
}

// ---- the unit's screen

ControaleRand controale(const QJsonObject &comanda, bool ocupat)
{
    // Two conditions drive the row: closed (either lock is set) and frozen (the inspectorate's
    // lock, or a change under way). An order locked only by the unit, and not busy, shows the
    // switch on and still turnable, with edit and delete off. An open order that is busy has its
    // switch, edit and delete off, yet keeps the red bin and the ordinary tooltips, because those
    // follow the locks alone.
    ControaleRand c;
    const bool isj = blocatIsj(comanda);
    const bool inchisa = blocat(comanda) || isj;
    const bool inghetata = isj || ocupat;
    c.comutator = inchisa;
    c.comutatorActiv = !inghetata;
    c.modificaActiv = !inchisa && !inghetata;
    c.blocataIsj = isj;
    c.cosRosu = !inchisa;
    if (isj) {
        c.tooltipModifica = c.tooltipSterge = u"Blocată de inspectorat"_s;
    } else if (blocat(comanda)) {
        c.tooltipModifica = u"Blocată — scoateți bifa ca s-o modificați"_s;
        c.tooltipSterge = u"Blocată — scoateți bifa ca s-o ștergeți"_s;
    } else {
        c.tooltipModifica = u"Modifică"_s;
        c.tooltipSterge = u"Șterge"_s;
    }
    return c;
}

QString textNumarComenzi(qsizetype n)
{
    return QString::number(n) + u' ' + cuvantComenzi(n)
           + u" · bifați „Blocat” când ați terminat (comanda ajunge la ISJ); pentru corecturi, scoateți bifa; "
             u"o comandă blocată de ISJ nu se mai schimbă"_s;
}

std::optional<int> citesteNumar(const QString &text)
{
    bool ok = false;
    // The whole trimmed text must be an integer that fits an int; an empty text, "3.5" or a number
    // too large gives none rather than 0.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> verifica(const Formular &formular)
{
    if (!formular.promotia)
        return u"Alegeți promoția."_s;
    if (!formular.tip)
        return u"Alegeți tipul actului de studii din listă."_s;
    const std::optional<int> n = citesteNumar(formular.numar);
    // The value is read only after the test that there is one. "0" and "-3" parse but are refused
    // by the lower bound, with the same message as a text that is no number.
    if (!n || *n < 1)
        return u"Numărul de acte trebuie să fie un număr întreg, de la 1 în sus."_s;
    return std::nullopt;
}

std::optional<int> tipDinText(const QList<QJsonObject> &tipuri, const QString &text)
{
    const QString cautat = text.trimmed();
    // Without this exit, a blank field would match a kind whose "denumire" is empty or blank.
    if (cautat.isEmpty())
        return std::nullopt;
    // The first match wins when two kinds differ only in case or in the blanks around the name.
    for (const QJsonObject &t : tipuri)
        if (json::text(t, u"denumire").trimmed().compare(cautat, Qt::CaseInsensitive) == 0)
            return json::looseInt(t.value(u"id"_s));
    return std::nullopt;
}

QString intrebareStergere(const QJsonObject &comanda)
{
    return u"Promoția "_s + json::text(comanda, u"promotia") + u" — "_s + json::text(comanda, u"tip") + u", "_s
           + json::text(comanda, u"numarul") + u" acte."_s;
}

QString mesajBlocat(const QJsonObject &comanda, bool blocat)
{
    // The parameter hides the function of the same name, so the message follows the state passed
    // in, not the flag still held in `comanda`.
    return u"Comanda "_s + json::text(comanda, u"promotia") + u" — "_s + json::text(comanda, u"tip")
           + (blocat ? u" este blocată."_s : u" este deblocată; acum se poate modifica."_s);
}

QByteArray xlsxUnitate(const QList<QJsonObject> &comenzi)
{
    platform::XlsxWriter w;
    platform::XlsxSheet foaie = w.addSheet(u"Comenzi"_s);
    const QStringList capete{u"Nr."_s, u"Promoția"_s, u"Tipul actului de studii"_s, u"Numărul"_s, u"Blocat"_s};
    for (int c = 0; c < capete.size(); ++c)
        foaie.writeText(0, c, capete.at(c));
    for (int i = 0; i < comenzi.size(); ++i) {
        const QJsonObject &k = comenzi.at(i);
        // Row 0 holds the headings, so order i goes to row i + 1, and the same value serves as its
        // number: the first order is on row 1 as "1".
        foaie.writeInteger(i + 1, 0, i + 1);
        foaie.writeText(i + 1, 1, json::text(k, u"promotia"));
        foaie.writeText(i + 1, 2, json::text(k, u"tip"));
        // Written as a number so that the column can be summed; a count that cannot be read
        // becomes 0, not the server's text.
        foaie.writeInteger(i + 1, 3, numarul(k));
        foaie.writeText(i + 1, 4, daNuComanda(blocat(k)));
    }
    return w.toBytes();
}

QString mesajExcelUnitate(const QString &caleFisier)
{
    return platform::savedInFolderMessage(caleFisier, u"Excel salvat"_s) + u'.';
}

// ---- the inspectorate's view

QList<Stare> stari()
{
    return {Stare::toate, Stare::trimise, Stare::inLucru, Stare::blocateIsj};
}

QString etichetaStare(Stare stare)
{
    switch (stare) {
    case Stare::toate: return u"toate comenzile"_s;
    case Stare::trimise: return u"trimise de unități, neblocate de ISJ"_s;
    case Stare::inLucru: return u"în lucru la unități (nebifate „Blocat”)"_s;
    case Stare::blocateIsj: return u"blocate de ISJ"_s;
    }
    return {};
}

bool trece(const ComandaIsj &comanda, Stare stare)
{
    // These tests are filters, not a partition like `stare`: an order with only the inspectorate's
    // flag set passes both inLucru and blocateIsj. The condition for trimise is the same one
    // deBlocat uses, so the two must change together.
    switch (stare) {
    case Stare::toate: return true;
    case Stare::trimise: return comanda.blocat && !comanda.blocatIsj;
    case Stare::inLucru: return !comanda.blocat;
    case Stare::blocateIsj: return comanda.blocatIsj;
    }
    return false;
}

bool trece(const QJsonObject &comanda, Stare stare)
{
    // Only the two flags are filled in, because the overload called below reads nothing else; a
    // new test there on another field would need that field set here too.
    ComandaIsj c;
    c.blocat = blocat(comanda);
    c.blocatIsj = blocatIsj(comanda);
    return trece(c, stare);
}

QList<ComandaIsj> citesteIsj(const QList<QJsonObject> &comenzi)
{
    QList<ComandaIsj> rezultat;
    rezultat.reserve(comenzi.size());
    for (const QJsonObject &o : comenzi) {
        // Each key is found once and a text read in place, without a QJsonValue copied out.
        const auto end = o.constEnd();
        const auto valoare = [&](QLatin1StringView cheie) {
            const auto it = o.constFind(cheie);
            // A missing key gives Undefined, just as QJsonObject::value would, so the json helpers
            // see the same input on both paths.
            return it == end ? QJsonValue(QJsonValue::Undefined) : QJsonValue(*it);
        };
        const auto text = [&](QLatin1StringView cheie) { return json::textCamp(o, cheie); };
        const auto adevarat = [&](QLatin1StringView cheie) {
            const auto it = o.constFind(cheie);
            return it != end && (*it).isBool() && (*it).toBool();
        };
        ComandaIsj c;
        // The source object is kept so that `obiecte` can hand the orders back in JSON form; it is
        // implicitly shared, so this does not copy its contents.
        c.obiect = o;
        c.id = json::looseInt(valoare("id"_L1));
        c.unitate = text("unitate"_L1);
        c.idUnitate = text("id_unit_sc"_L1);
        c.promotia = text("promotia"_L1);
        c.tip = text("tip"_L1);
        // One lookup serves both the text shown and the number summed, so the two come from the
        // same value.
        const QJsonValue numar = valoare("numarul"_L1);
        c.numarulText = json::textForm(numar);
        c.numarul = numarulDin(numar, c.numarulText);
        c.blocat = adevarat("blocat"_L1);
        c.blocatIsj = adevarat("blocat_isj"_L1);
        rezultat.append(std::move(c));
    }
    return rezultat;
}

void pregatesteCautarea(QList<ComandaIsj> &comenzi)
{
    for (ComandaIsj &c : comenzi)
        if (c.unitateMica.isNull())
            c.unitateMica = c.unitate.toLower();
}

QList<QJsonObject> obiecte(const QList<ComandaIsj> &comenzi)
{
    QList<QJsonObject> rezultat;
    rezultat.reserve(comenzi.size());
    for (const ComandaIsj &c : comenzi)
        rezultat.append(c.obiect);
    return rezultat;
}

QList<ComandaIsj> vizibile(const QList<ComandaIsj> &comenzi, const Filtre &filtre)
{
    // Prepared once, outside the loop; a search of blanks only becomes empty and so filters
    // nothing.
    const QString cautare = filtre.cautare.trimmed().toLower();
    // With no filter chosen every order passes: the list itself, not a copy of each order.
    if (!filtre.promotia && !filtre.tip && filtre.stare == Stare::toate && cautare.isEmpty())
        return comenzi;
    QList<ComandaIsj> rezultat;
    rezultat.reserve(comenzi.size());
    for (const ComandaIsj &c : comenzi) {
        // Promotion and kind are compared exactly, case included, which suits values picked from
        // the lists that `promotii` and `tipuri` build out of these same fields.
        if (filtre.promotia && c.promotia != *filtre.promotia)
            continue;
        if (filtre.tip && c.tip != *filtre.tip)
            continue;
        if (!trece(c, filtre.stare))
            continue;
        // The prepared name is used when there is one, else it is lower-cased on the spot: calling
        // pregatesteCautarea first saves time but does not change the result. The match may be
        // anywhere in the name.
        if (!cautare.isEmpty()
            && !(c.unitateMica.isNull() ? c.unitate.toLower() : c.unitateMica).contains(cautare))
            continue;
        rezultat.append(c);
    }
    return rezultat;
}

QList<QJsonObject> vizibile(const QList<QJsonObject> &comenzi, const Filtre &filtre)
{
    return obiecte(vizibile(citesteIsj(comenzi), filtre));
}

namespace {

QStringList distincteComenzi(const QList<ComandaIsj> &comenzi, QString ComandaIsj::*camp)
{
    // The set answers whether a text was already seen, while the list collects the results to be
    // sorted. The member pointer lets promotions and kinds share this code. An empty text counts
    // as a value of its own and sorts first.
    QSet<QString> vazute;
    QStringList rezultat;
    for (const ComandaIsj &c : comenzi) {
        const QString &t = c.*camp;
        if (!vazute.contains(t)) {
            vazute.insert(t);
            rezultat.append(t);
        }
    }
    // By character code, as the server's texts come: no locale collation.
    std::sort(rezultat.begin(), rezultat.end());
    return rezultat;
}

} // namespace

QStringList promotii(const QList<ComandaIsj> &comenzi)
{
    // The ascending list is turned round: "2022", "2023", "2024" becomes "2024", "2023", "2022".
    // The comparison is of texts, so "9" would come before "10" here.
    QStringList p = distincteComenzi(comenzi, &ComandaIsj::promotia);
    std::reverse(p.begin(), p.end());
    return p;
}

QStringList promotii(const QList<QJsonObject> &comenzi)
{
    return promotii(citesteIsj(comenzi));
}

QStringList tipuri(const QList<ComandaIsj> &comenzi)
{
    return distincteComenzi(comenzi, &ComandaIsj::tip);
}

QStringList tipuri(const QList<QJsonObject> &comenzi)
{
    return tipuri(citesteIsj(comenzi));
}

QList<int> deSchimbat(const QList<QJsonObject> &comenzi, bool valoare)
{
    QList<int> ids;
    // Only the inspectorate's lock is looked at. With `valoare` true, this also picks orders the
    // unit has not locked yet, which deBlocat leaves out.
    for (const QJsonObject &c : comenzi)
        if (blocatIsj(c) != valoare)
            ids.append(idComanda(c));
    return ids;
}

QList<int> deBlocat(const QList<ComandaIsj> &vizibile)
{
    QList<int> ids;
    for (const ComandaIsj &c : vizibile)
        if (c.blocat && !c.blocatIsj)
            ids.append(c.id);
    return ids;
}

QList<int> deBlocat(const QList<QJsonObject> &vizibile)
{
    return deBlocat(citesteIsj(vizibile));
}

QList<int> deDeblocat(const QList<ComandaIsj> &vizibile)
{
    QList<int> ids;
    for (const ComandaIsj &c : vizibile)
        if (c.blocatIsj)
            ids.append(c.id);
    return ids;
}

QList<int> deDeblocat(const QList<QJsonObject> &vizibile)
{
    // With false, the ids that differ are those of the orders locked by the inspectorate, the same
    // choice as in the overload above.
    return deSchimbat(vizibile, false);
}

QString rezumat(const QList<ComandaIsj> &vizibile)
{
    QSet<QString> unitati;
    qint64 acte = 0;
    for (const ComandaIsj &c : vizibile) {
        // Units are counted by their id, not their name, so two units with the same name count as
        // two.
        unitati.insert(c.idUnitate);
        acte += c.numarul;
    }
    return QString::number(vizibile.size()) + u" comenzi · "_s + QString::number(unitati.size()) + u" unități · "_s
           + QString::number(acte) + u" acte"_s;
}

QString rezumat(const QList<QJsonObject> &vizibile)
{
    return rezumat(citesteIsj(vizibile));
}

QList<TotalTip> totaluri(const QList<ComandaIsj> &vizibile)
{
    QList<TotalTip> rezultat;
    // Maps each kind to its index in `rezultat`. An index stays valid when an append moves the
    // list's storage, where a pointer would not. Orders A 10, B 5, A 3 give A with 2 orders and 13
    // forms, then B with 1 and 5.
    QHash<QString, qsizetype> loc;
    for (const ComandaIsj &c : vizibile) {
        auto it = loc.constFind(c.tip);
        if (it == loc.constEnd()) {
            it = loc.insert(c.tip, rezultat.size());
            rezultat.append(TotalTip{c.tip, 0, 0});
        }
        // The reference is taken after the possible append, which could otherwise leave it
        // dangling.
        TotalTip &t = rezultat[*it];
        ++t.comenzi;
        t.acte += c.numarul;
    }
    // Sorting comes last because it makes the indices in `loc` stale. Each kind appears once, so
    // comparing names on equal totals leaves no ties and the order is the same on every run.
    std::sort(rezultat.begin(), rezultat.end(), [](const TotalTip &a, const TotalTip &b) {
        return a.acte != b.acte ? a.acte > b.acte : a.tip < b.tip;
    });
    return rezultat;
}

QList<TotalTip> totaluri(const QList<QJsonObject> &vizibile)
{
    return totaluri(citesteIsj(vizibile));
}

QString titluBlocare(bool blocheaza)
{
    return blocheaza ? u"Blocare ISJ"_s : u"Deblocare ISJ"_s;
}

QString intrebareBlocare(qsizetype n, bool blocheaza)
{
    if (blocheaza)
        return u"Blocați "_s + QString::number(n)
               + u" comenzi? Unitățile nu le vor mai putea modifica, debloca sau șterge."_s;
    return u"Deblocați "_s + QString::number(n)
           + u" comenzi? Unitățile își vor putea scoate bifa „Blocat” și le vor putea corecta."_s;
}

QString mesajBlocare(int schimbate, bool blocheaza)
{
    // The noun follows the count: 1 gives "Am blocat 1 comandă." and 3 gives "Am blocat 3
    // comenzi."
    return (blocheaza ? u"Am blocat "_s : u"Am deblocat "_s) + QString::number(schimbate) + u' '
           + cuvantComenzi(schimbate) + u'.';
}

QByteArray xlsxIsj(const QList<QJsonObject> &vizibile)
{
    platform::XlsxWriter w;
    platform::XlsxSheet foaie = w.addSheet(u"Comenzi"_s);
    const QStringList capete{u"Nr."_s,     u"Unitatea"_s,           u"Promoția"_s,   u"Tipul actului de studii"_s,
                             u"Numărul"_s, u"Trimisă de unitate"_s, u"Blocată ISJ"_s};
    for (int c = 0; c < capete.size(); ++c)
        foaie.writeText(0, c, capete.at(c));
    for (int i = 0; i < vizibile.size(); ++i) {
        const QJsonObject &k = vizibile.at(i);
        foaie.writeInteger(i + 1, 0, i + 1);
        foaie.writeText(i + 1, 1, json::text(k, u"unitate"));
        foaie.writeText(i + 1, 2, json::text(k, u"promotia"));
        foaie.writeText(i + 1, 3, json::text(k, u"tip"));
        foaie.writeInteger(i + 1, 4, numarul(k));
        foaie.writeText(i + 1, 5, daNuComanda(blocat(k)));
        foaie.writeText(i + 1, 6, daNuComanda(blocatIsj(k)));
    }
    platform::XlsxSheet tot = w.addSheet(u"Totaluri pe tip"_s);
    tot.writeText(0, 0, u"Tipul actului de studii"_s);
    tot.writeText(0, 1, u"Comenzi"_s);
    tot.writeText(0, 2, u"Total acte"_s);
    // The totals are taken from the same list as the first sheet, so filters applied before the
    // call shape both sheets alike. The rows keep the order `totaluri` gives, shifted down by one
    // for the headings.
    const QList<TotalTip> t = totaluri(vizibile);
    for (int i = 0; i < t.size(); ++i) {
        tot.writeText(i + 1, 0, t.at(i).tip);
        tot.writeInteger(i + 1, 1, t.at(i).comenzi);
        tot.writeInteger(i + 1, 2, t.at(i).acte);
    }
    return w.toBytes();
}

QString numeFisierIsj(const std::optional<QString> &promotia)
{
    QString nume = u"Comenzi_acte_de_studii"_s;
    // With no promotion chosen the name is "Comenzi_acte_de_studii.xlsx"; a chosen one is added
    // after an underscore, passed through cleanNamePart because it is server text going into a
    // file name.
    if (promotia)
        nume += u'_' + platform::cleanNamePart(*promotia);
    return nume + u".xlsx"_s;
}

QString mesajExcelIsj(const QString &caleFisier, qsizetype comenzi)
{
    return platform::savedInFolderMessage(caleFisier, u"Excel salvat"_s) + u" ("_s + QString::number(comenzi)
           + u" comenzi)."_s;
}

} // namespace acte_comenzi
