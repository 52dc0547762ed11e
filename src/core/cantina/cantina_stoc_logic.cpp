/*
 * Carries suppliers, ingredients, stock entries and recipes from the server's records to rows and
 * forms, and from the forms back to the bodies to save. Quantities and prices stay as typed text
 * in the form's lines and are read as Zecimal only to be compared or multiplied. A form starts
 * with at least one line, possibly blank; alegeIngredient fills a line, and the save functions
 * drop those without an ingredient or a quantity above 0. An id goes into a body only when there
 * is one, which sets an edit apart from a new record.
 */
#include "core/cantina/cantina_stoc_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace cantina {

namespace {

QString codSauLiniutaStoc(const QJsonObject &o, const QString &cheie)
{
    const QString t = _num(o.value(cheie));
    return t.isEmpty() ? u"—"_s : t;
}

// Taken by value because replace() changes the string in place; the caller's line keeps the comma
// as typed.
QString cuPunctStoc(QString text)
{
    return text.replace(u',', u'.');
}

} // namespace

// ---- Suppliers

const QStringList &cheiFurnizor()
{
    // campuriFurnizor and corpFurnizor both walk this list, so a key added here is loaded and
    // saved alike, and one removed is dropped from both.
    static const QStringList chei{u"denumire"_s, u"adresa"_s,     u"cnp"_s,          u"nume"_s,
                                  u"prenume"_s,  u"cui"_s,        u"nr_reg_com"_s,   u"cod_caen"_s,
                                  u"contact_nume"_s, u"iban"_s,   u"banca"_s};
    return chei;
}

QString tipFurnizor(const QJsonObject &furnizor)
{
    // The match is exact: "pf", an empty text or a missing key all give "PJ".
    return json::text(furnizor, u"tip") == u"PF" ? u"PF"_s : u"PJ"_s;
}

QString subtitluFurnizorPicker(const QJsonObject &furnizor)
{
    if (tipFurnizor(furnizor) == u"PF")
        return u"CNP "_s + codSauLiniutaStoc(furnizor, u"cnp"_s);
    return u"CUI "_s + codSauLiniutaStoc(furnizor, u"cui"_s);
}

QString subtitluFurnizor(const QJsonObject &furnizor)
{
    QString s = subtitluFurnizorPicker(furnizor);
    const QString reg = _num(furnizor.value(u"nr_reg_com"_s));
    // A person's "nr_reg_com" is left out of the row even when the record holds one, though the
    // form still loads and saves it.
    if (tipFurnizor(furnizor) == u"PJ" && !reg.isEmpty())
        s += u" · "_s + reg;
    return s;
}

QString textStergereFurnizor(const QJsonObject &furnizor)
{
    return u"Ștergi „"_s + json::text(furnizor, u"denumire") + u"\"? (rămâne în istoricul intrărilor existente)"_s;
}

QHash<QString, QString> campuriFurnizor(const QJsonObject &furnizor)
{
    QHash<QString, QString> out;
    for (const QString &k : cheiFurnizor())
        out.insert(k, _num(furnizor.value(k)));
    return out;
}

QJsonObject corpFurnizor(const QString &tip, const QJsonObject &inregistrare, const QHash<QString, QString> &campuri)
{
    QJsonObject corp;
    // The id comes from the record, not from the form's texts, so an empty record gives the body
    // of a new supplier.
    if (const std::optional<int> id = idIntreg(inregistrare.value(u"id_furnizor"_s)))
        corp.insert(u"id_furnizor"_s, *id);
    corp.insert(u"tip"_s, tip);
    // A key missing from `campuri` is sent as an empty text, so the body holds the full list for
    // both kinds of supplier.
    for (const QString &k : cheiFurnizor())
        corp.insert(k, campuri.value(k).trimmed());
    return corp;
}

// ---- Ingredients

QString etichetaIngredient(const QString &denumire, const QString &um)
{
    if (denumire.isEmpty())
        return u"Alege ingredient"_s;
    return denumire + u" ("_s + um + u")"_s;
}

RandIngredient randIngredient(const QJsonObject &ingredient, bool picker)
{
    const json::CampuriRand campuri(ingredient);
    RandIngredient r;
    const QString um = campuri.text("um"_L1);
    // Kept as a number because it is used twice: written with three decimals and compared with 0.
    // A stock of exactly 0 does not count as negative.
    const Zecimal stoc = Zecimal::dinJson(campuri.valoare("stoc_curent"_L1));
    const QString pret = _num(campuri.valoare("pret_referinta"_L1), 2);
    r.titlu = campuri.text("denumire"_L1) + u" ("_s + um + u")"_s;
    if (picker)
        r.subtitlu = u"Stoc "_s + stoc.text(3) + u" · preț "_s + pret;
    else
        r.subtitlu = u"Stoc: "_s + stoc.text(3) + u" "_s + um + u" · preț ref. "_s + pret + u" lei/"_s
            + (um.isEmpty() ? u"UM"_s : um);
    r.stocNegativ = stoc < Zecimal();
    r.id = campuri.valoare("id_ingredient"_L1).toVariant();
    return r;
}

QJsonObject corpIngredient(const QJsonObject &inregistrare, const QString &denumire, const QString &um,
                           const QString &pret, const QString &stocInitial)
{
    QJsonObject corp;
    // This id decides two things: whether "id_ingredient" is sent and, further down, whether the
    // initial stock is.
    const std::optional<int> id = idIntreg(inregistrare.value(u"id_ingredient"_s));
    if (id)
        corp.insert(u"id_ingredient"_s, *id);
    corp.insert(u"denumire"_s, denumire.trimmed());
    corp.insert(u"um"_s, um.trimmed());
    corp.insert(u"pret_referinta"_s, Zecimal::citeste(pret).json());
    // When editing, `stocInitial` is ignored, so saving a new name or price sends no stock value.
    if (!id)
        corp.insert(u"stoc_curent"_s, Zecimal::citeste(stocInitial).json());
    return corp;
}

// ---- Stock entries

IntrareForm intrareDinRaspuns(const QJsonObject &raspuns, const QString &azi)
{
    IntrareForm f;
    const QJsonObject intrare = raspuns.value(u"intrare"_s).toObject();
    f.data = json::isAbsent(intrare.value(u"data"_s)) ? azi : _num(intrare.value(u"data"_s));
    f.idFurnizor = idIntreg(intrare.value(u"id_furnizor"_s));
    f.furnizorNume = _num(intrare.value(u"furnizor_nume"_s));
    // The older reading is replaced only when "furnizor_nume" is absent; when both keys are
    // present, "furnizor" is not used.
    if (json::isAbsent(intrare.value(u"furnizor_nume"_s)))
        f.furnizorNume = _num(intrare.value(u"furnizor"_s));
    f.document = _num(intrare.value(u"document"_s));
    for (const QJsonValue &v : raspuns.value(u"linii"_s).toArray()) {
        const QJsonObject l = v.toObject();
        // The values fill _LinieIntrare by position: id, name, unit, quantity, price. The last
        // four are all QString, so a field moved in the struct would still compile here and land
        // in the wrong place.
        f.linii.append({idIntreg(l.value(u"id_ingredient"_s)), _num(l.value(u"denumire"_s)), _num(l.value(u"um"_s)),
                        _num(l.value(u"cantitate"_s)), _num(l.value(u"pret_unitar"_s))});
    }
    // Gives the form a line to fill in. It has no ingredient, so liniiPastrate drops it if it is
    // left untouched.
    if (f.linii.isEmpty())
        f.linii.append(_LinieIntrare{});
    return f;
}

void alegeIngredient(_LinieIntrare &linie, const QJsonObject &ingredient)
{
    linie.idIngredient = idIntreg(ingredient.value(u"id_ingredient"_s));
    linie.denumire = _num(ingredient.value(u"denumire"_s));
    linie.um = _num(ingredient.value(u"um"_s));
    // A price already in the line wins: with "4.20" typed, choosing an ingredient whose reference
    // is 4.50 keeps "4.20". The same holds when the line's ingredient is changed for another.
    if (linie.pretUnitar.isEmpty() && !json::isAbsent(ingredient.value(u"pret_referinta"_s)))
        linie.pretUnitar = _num(ingredient.value(u"pret_referinta"_s));
}

Zecimal _total(const QList<_LinieIntrare> &linii)
{
    Zecimal t;
    // For 2 × 4.50 and 1 × 1.00 the sum is 10.00. Lines with no ingredient yet count as well, so
    // the total can differ from that of the lines corpIntrare sends.
    for (const _LinieIntrare &l : linii)
        t += Zecimal::citeste(l.cantitate) * Zecimal::citeste(l.pretUnitar);
    return t;
}

QList<_LinieIntrare> liniiPastrate(const QList<_LinieIntrare> &linii)
{
    QList<_LinieIntrare> out;
    // Keeping only lines with an id is what lets corpIntrare read *l.idIngredient without testing
    // it again.
    for (const _LinieIntrare &l : linii)
        if (l.idIngredient && Zecimal::citeste(l.cantitate) > Zecimal())
            out.append(l);
    return out;
}

std::optional<QJsonObject> corpIntrare(std::optional<int> idIntrare, const IntrareForm &form)
{
    const QList<_LinieIntrare> pastrate = liniiPastrate(form.linii);
    // Stops before a body is built, so the caller can tell an entry with nothing to save from a
    // valid one.
    if (pastrate.isEmpty())
        return std::nullopt;
    QJsonObject corp;
    if (idIntrare)
        corp.insert(u"id_intrare"_s, *idIntrare);
    corp.insert(u"data"_s, form.data.trimmed());
    if (form.idFurnizor)
        corp.insert(u"id_furnizor"_s, *form.idFurnizor);
    corp.insert(u"furnizor"_s, form.furnizorNume.trimmed());
    corp.insert(u"document"_s, form.document.trimmed());
    QJsonArray linii;
    // Quantity and price travel as text with a decimal point, not as JSON numbers: a typed "2,5"
    // is sent as "2.5".
    for (const _LinieIntrare &l : pastrate)
        linii.append(QJsonObject{{u"id_ingredient"_s, *l.idIngredient},
                                 {u"cantitate"_s, cuPunctStoc(l.cantitate)},
                                 {u"pret_unitar"_s, cuPunctStoc(l.pretUnitar)}});
    corp.insert(u"linii"_s, linii);
    return corp;
}

namespace {

QString titluIntrareDin(const QString &data, const QJsonValue &total)
{
    // Shared by titluIntrare and randIntrare, so both write the same title whichever way the keys
    // were read.
    return data + u" · "_s + _bani(total) + u" RON"_s;
}

QString subtitluIntrareDin(const QString &furnizor, const QString &document)
{
    // The dash stands for the supplier alone, so an entry with only the document "F 12" reads "— ·
    // F 12".
    const QString cine = furnizor.isEmpty() ? u"—"_s : furnizor;
    return document.isEmpty() ? cine : cine + u" · "_s + document;
}

} // namespace

QString titluIntrare(const QJsonObject &intrare)
{
    return titluIntrareDin(json::text(intrare, u"data"), intrare.value(u"total"_s));
}

QString subtitluIntrare(const QJsonObject &intrare)
{
    return subtitluIntrareDin(json::text(intrare, u"furnizor"), json::text(intrare, u"document"));
}

RandCuId randIntrare(const QJsonObject &intrare)
{
    const json::CampuriRand campuri(intrare);
    RandCuId r;
    r.titlu = titluIntrareDin(campuri.text("data"_L1), campuri.valoare("total"_L1));
    r.subtitlu = subtitluIntrareDin(campuri.text("furnizor"_L1), campuri.text("document"_L1));
    r.id = campuri.valoare("id_intrare"_L1).toVariant();
    return r;
}

// ---- Recipes

RetetaForm retetaDinRaspuns(const QJsonObject &raspuns)
{
    RetetaForm f;
    const QJsonObject reteta = raspuns.value(u"reteta"_s).toObject();
    f.denumire = _num(reteta.value(u"denumire"_s));
    // When the key is absent, the "1" that RetetaForm starts with stays in place.
    if (!json::isAbsent(reteta.value(u"portii_baza"_s)))
        f.portiiBaza = _num(reteta.value(u"portii_baza"_s));
    f.observatii = _num(reteta.value(u"observatii"_s));
    f.costTotal = Zecimal::dinJson(raspuns.value(u"cost_total"_s));
    f.costPortie = Zecimal::dinJson(raspuns.value(u"cost_portie"_s));
    for (const QJsonValue &v : raspuns.value(u"linii"_s).toArray()) {
        const QJsonObject l = v.toObject();
        // Filled by position as for stock entries, but _LinieReteta has no price: id, name, unit,
        // quantity.
        f.linii.append({idIntreg(l.value(u"id_ingredient"_s)), _num(l.value(u"denumire"_s)), _num(l.value(u"um"_s)),
                        _num(l.value(u"cantitate"_s))});
    }
    if (f.linii.isEmpty())
        f.linii.append(_LinieReteta{});
    return f;
}

// Replaces the id, name and unit and leaves the quantity as typed.
void alegeIngredient(_LinieReteta &linie, const QJsonObject &ingredient)
{
    linie.idIngredient = idIntreg(ingredient.value(u"id_ingredient"_s));
    linie.denumire = _num(ingredient.value(u"denumire"_s));
    linie.um = _num(ingredient.value(u"um"_s));
}

int intregSau(const QString &text, int altfel)
{
    bool ok = false;
    // " 8 " gives 8; "1.5", "8 buc" or a number too large for int gives `altfel`.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : altfel;
}

QJsonObject corpReteta(std::optional<int> idReteta, const QString &denumire, const QString &portiiBaza,
                       const QString &observatii, const QList<_LinieReteta> &linii)
{
    QJsonObject corp;
    if (idReteta)
        corp.insert(u"id_reteta"_s, *idReteta);
    corp.insert(u"denumire"_s, denumire.trimmed());
    corp.insert(u"portii_baza"_s, intregSau(portiiBaza, 1));
    corp.insert(u"observatii"_s, observatii.trimmed());
    QJsonArray out;
    // The id is tested first, so *l.idIngredient is read only when it is set. Unlike corpIntrare,
    // a recipe with no kept line still gives a body, with an empty "linii".
    for (const _LinieReteta &l : linii)
        if (l.idIngredient && Zecimal::citeste(l.cantitate) > Zecimal())
            out.append(QJsonObject{{u"id_ingredient"_s, *l.idIngredient}, {u"cantitate"_s, cuPunctStoc(l.cantitate)}});
    corp.insert(u"linii"_s, out);
    return corp;
}

RandCuId randReteta(const QJsonObject &reteta)
{
    const json::CampuriRand campuri(reteta);
    RandCuId r;
    r.titlu = campuri.text("denumire"_L1) + u" ("_s + campuri.text("portii_baza"_L1) + u" porții)"_s;
    r.subtitlu = u"Cost/porție: "_s + _bani(campuri.valoare("cost_portie"_L1)) + u" RON · total "_s
        + _bani(campuri.valoare("cost_total"_L1));
    r.id = campuri.valoare("id_reteta"_L1).toVariant();
    return r;
}

QString linieFoodCost(const Zecimal &costPortie, const Zecimal &costTotal)
{
    // Takes the costs as RetetaForm holds them, while randReteta passes the record's JSON values
    // to _bani.
    return u"Food cost: "_s + _bani(costPortie) + u" RON/porție · total "_s + _bani(costTotal) + u" RON"_s;
}

QString mesajProductie(const QJsonObject &raspuns)
{
    return u"Producție: "_s + json::text(raspuns, u"portii") + u" porții, cost "_s
        + _bani(raspuns.value(u"cost_total"_s)) + u" RON. Stoc consumat."_s;
}

} // namespace cantina
