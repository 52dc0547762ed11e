/*
 * Reads the register of units, projects, contracts and nomenclatures from JSON, and builds the
 * texts, forms and request bodies for editing it. An edit follows one path: a `formular…` function
 * fills the form, `verifica…` returns an error text or an empty one, `rezultat…` turns the form
 * into JSON and `corp…` adds the ids. The `rezultat…` functions do not check again, so the check
 * has to come first. `alegeri` ties the contract code together, since its order gives the
 * positions in `FormularContract::alese`.
 */
#include "core/contabilitate/proiecte_logic.h"

#include "foundation/json_util.h"

#include <QDateTime>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace contabilitate {

// Compares the text form, so the number 1 and the text "1" both count; a value with any other text
// form is a no.
bool _da(const QJsonValue &valoare)
{
    return json::textForm(valoare) == u"1";
}

// Tries the text as a date, then as a date with time, then its first ten characters when a space
// or a T follows them. "2025-03-09" becomes "09.03.2025"; text that fails all three gives an empty
// result.
QString _data(const QJsonValue &valoare)
{
    const QString text = json::textForm(valoare).trimmed();
    QDate zi = QDate::fromString(text, Qt::ISODate);
    if (!zi.isValid())
        zi = QDateTime::fromString(text, Qt::ISODate).date();
    if (!zi.isValid() && text.size() > 10 && (text.at(10) == u' ' || text.at(10) == u'T'))
        zi = QDate::fromString(text.left(10), Qt::ISODate);
    if (!zi.isValid())
        return {};
    return u"%1.%2.%3"_s.arg(zi.day(), 2, 10, QChar(u'0')).arg(zi.month(), 2, 10, QChar(u'0')).arg(zi.year());
}

// A date that cannot be read is treated like a missing one: one open end shows "…", two give empty
// text.
QString _perioada(const QJsonObject &inregistrare)
{
    const QString start = _data(inregistrare.value(u"data_start"_s));
    const QString stop = _data(inregistrare.value(u"data_stop"_s));
    if (start.isEmpty() && stop.isEmpty())
        return {};
    return (start.isEmpty() ? u"…"_s : start) + u" – "_s + (stop.isEmpty() ? u"…"_s : stop);
}

QString _proiecte(qsizetype n)
{
    return n == 1 ? u"1 proiect"_s : QString::number(n) + u" proiecte"_s;
}

QString _contracte(qsizetype n)
{
    return n == 1 ? u"1 contract"_s : QString::number(n) + u" contracte"_s;
}

QList<QJsonObject> mapuri(const QJsonValue &lista)
{
    return json::asObjects(lista);
}

// ---- units tab

qsizetype contracteUnitate(const QJsonObject &unitate)
{
    // A missing or wrongly typed list counts as empty, so projects with 2, 3 and no contracts add
    // up to 5.
    qsizetype n = 0;
    for (const QJsonObject &p : mapuri(unitate.value(u"proiecte"_s)))
        n += p.value(u"contracte"_s).toArray().size();
    return n;
}

Sumar sumar(const QJsonObject &registru)
{
    Sumar s;
    for (const QJsonObject &u : mapuri(registru.value(u"unitati"_s))) {
        ++s.unitati;
        s.proiecte += u.value(u"proiecte"_s).toArray().size();
        s.contracte += contracteUnitate(u);
    }
    return s;
}

QString textSumar(const Sumar &s)
{
    return QString::number(s.unitati) + u" unități cu proiecte · "_s + QString::number(s.proiecte)
           + u" proiecte · "_s + QString::number(s.contracte) + u" contracte"_s;
}

// Gives, for example, "1 proiect · 3 contracte · invalidă".
QString linieUnitate(const QJsonObject &unitate)
{
    QString text = _proiecte(unitate.value(u"proiecte"_s).toArray().size()) + u" · "_s
                   + _contracte(contracteUnitate(unitate));
    if (!_da(unitate.value(u"valid"_s)))
        text += u" · invalidă"_s;
    return text;
}

// Trims and lowers both the case of the search and of the name, so callers may pass the text as
// typed. A blank search matches every name.
bool potrivesteNume(const QString &nume, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    return q.isEmpty() || nume.toLower().contains(q);
}

namespace {

// Shared by the units that have projects and those still to be chosen; both are searched by their
// "unitate" field.
QList<QJsonObject> gasiteProiecte(const QJsonValue &lista, const QString &cautare)
{
    QList<QJsonObject> rezultat;
    for (const QJsonObject &u : mapuri(lista)) {
        if (potrivesteNume(json::text(u, u"unitate"), cautare))
            rezultat.append(u);
    }
    return rezultat;
}

} // namespace

QList<QJsonObject> unitatiGasite(const QJsonObject &registru, const QString &cautare)
{
    return gasiteProiecte(registru.value(u"unitati"_s), cautare);
}

QList<QJsonObject> unitatiDeAles(const QJsonObject &registru, const QString &cautare)
{
    return gasiteProiecte(registru.value(u"unitati_de_ales"_s), cautare);
}

std::optional<QJsonObject> unitateAleasa(const QJsonObject &registru, std::optional<int> idUnitSc)
{
    // Two empty optionals compare equal, so without this return a missing choice would match the
    // first unit whose id cannot be read.
    if (!idUnitSc)
        return std::nullopt;
    for (const QJsonObject &u : mapuri(registru.value(u"unitati"_s))) {
        if (idDin(u.value(u"id_unit_sc"_s)) == idUnitSc)
            return u;
    }
    return std::nullopt;
}

// ---- dates

LimiteData limiteProiecte()
{
    return LimiteData(QDate(2015, 1, 1), QDate(2040, 1, 1));
}

QString iso(QDate zi)
{
    return zi.toString(u"yyyy-MM-dd"_s);
}

// Only the first ten characters are parsed, which drops a time part. The fallback day goes through
// the limits too, so the picker never opens outside its range.
QDate ziInitiala(const QString &text, QDate azi)
{
    QDate zi = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    if (!zi.isValid())
        zi = azi;
    return limiteProiecte().limiteaza(zi);
}

// Compares text, which follows the calendar only when both are in the padded form of `iso`:
// "2025-03-09" sorts before "2025-10-01". Equal dates pass, and so does a period with an open end.
bool stopInainte(const QString &start, const QString &stop)
{
    return !start.isEmpty() && !stop.isEmpty() && stop < start;
}

// ---- bodies

QJsonObject corpUnitateNoua(int idUnitSc)
{
    // A new unit goes out with id 0 and already valid.
    return {{u"id"_s, 0}, {u"id_unit_sc"_s, idUnitSc}, {u"valid"_s, 1}};
}

QJsonObject corpUnitateValid(int id, bool valid)
{
    return {{u"id"_s, id}, {u"valid"_s, valid ? 1 : 0}};
}

QJsonObject corpSterge(int id)
{
    return {{u"id"_s, id}};
}

QJsonObject corpStergeValoare(const QString &lista, int id)
{
    return {{u"lista"_s, lista}, {u"id"_s, id}};
}

// Without a project the form keeps its declared defaults. The dates stay as the register's text,
// because `stopInainte` and `rezultatProiect` work on text.
FormularProiect formularProiect(const std::optional<QJsonObject> &proiect)
{
    FormularProiect f;
    if (!proiect)
        return f;
    f.denumire = json::text(*proiect, u"denumire");
    f.start = json::text(*proiect, u"data_start");
    f.stop = json::text(*proiect, u"data_stop");
    f.valid = _da(proiect->value(u"valid"_s));
    return f;
}

// Returns the first problem found; empty text means the form can be sent.
QString verificaProiect(const FormularProiect &f)
{
    if (f.denumire.trimmed().isEmpty())
        return u"Scrieți denumirea proiectului."_s;
    if (stopInainte(f.start, f.stop))
        return u"Data stop este înaintea datei de start."_s;
    return {};
}

QJsonObject rezultatProiect(const FormularProiect &f)
{
    return {{u"denumire"_s, f.denumire.trimmed()},
            {u"data_start"_s, f.start},
            {u"data_stop"_s, f.stop},
            {u"valid"_s, f.valid ? 1 : 0}};
}

// Works on its own copy of the result. An id already present in it is overwritten.
QJsonObject corpProiect(QJsonObject rezultat, int idProiect, int idUnitSc)
{
    rezultat.insert(u"id"_s, idProiect);
    rezultat.insert(u"id_unit_sc"_s, idUnitSc);
    return rezultat;
}

// ---- contracts

const QList<Alegere> &alegeri()
{
    // Each key names both the field in a contract and, except for "coordonator", the nomenclature
    // holding its values. Reordering the list changes the order in `linieContract` and the meaning
    // of each position in `alese`.
    static const QList<Alegere> lista{
        {u"fond"_s, u"Fond de finanțare"_s, u"Fond: "_s},
        {u"coordonator"_s, u"Coordonator de reformă"_s, u"Coordonator: "_s},
        {u"agent"_s, u"Agenție de implementare / ISJ / ISMB"_s, u"Agenție: "_s},
        {u"acord"_s, u"Acord de finanțare / Convenție"_s, u"Acord: "_s},
        {u"componenta"_s, u"Componenta"_s, u"Componenta: "_s},
        {u"reforma"_s, u"Reforma / investiția"_s, u"Reforma: "_s},
    };
    return lista;
}

// Tells "no id" apart from 0: text "0" gives 0, while empty or non-numeric text gives no value.
std::optional<int> idDin(const QJsonValue &valoare)
{
    bool ok = false;
    const int id = json::textForm(valoare).trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

QList<QJsonObject> _valori(const QJsonObject &registru, const QString &cheie)
{
    // Coordinators sit at the top of the register; the other choices are under nomenclatoare, then
    // the key, then valori. A missing step yields an empty list.
    if (cheie == u"coordonator")
        return mapuri(registru.value(u"coordonatori"_s));
    return mapuri(registru.value(u"nomenclatoare"_s).toObject().value(cheie).toObject().value(u"valori"_s));
}

QString _nume(const QJsonObject &registru, const QString &cheie, const QJsonValue &id)
{
    const QString text = json::textForm(id);
    for (const QJsonObject &v : _valori(registru, cheie)) {
        // Ids are compared by text form, so a contract may hold 7 as a number and the list as
        // text.
        if (json::text(v, u"id") == text)
            return json::text(v, u"denumire");
    }
    return {};
}

// The current value is offered even when it is no longer valid, so opening an older contract does
// not lose its choice. The test on `curent` keeps an entry with an unreadable id from matching "no
// choice".
QList<QJsonObject> intrariOferite(const QList<QJsonObject> &valori, std::optional<int> curent)
{
    QList<QJsonObject> rezultat;
    for (const QJsonObject &v : valori) {
        if (_da(v.value(u"valid"_s)) || (curent && idDin(v.value(u"id"_s)) == curent))
            rezultat.append(v);
    }
    return rezultat;
}

// Choices without a known name and an empty period are left out, so no bare prefix or doubled
// separator appears.
QString linieContract(const QJsonObject &registru, const QJsonObject &contract)
{
    QStringList parti;
    for (const Alegere &a : alegeri()) {
        const QString nume = _nume(registru, a.cheie, contract.value(a.cheie));
        if (!nume.isEmpty())
            parti.append(a.prefix + nume);
    }
    const QString perioada = _perioada(contract);
    if (!perioada.isEmpty())
        parti.append(perioada);
    return parti.join(u" · "_s);
}

FormularContract formularContract(const std::optional<QJsonObject> &contract)
{
    FormularContract f;
    // One entry is added per choice, for a new contract too, so the positions always line up with
    // `alegeri`.
    for (const Alegere &a : alegeri())
        f.alese.append(contract ? idDin(contract->value(a.cheie)) : std::nullopt);
    if (!contract)
        return f;
    f.nr = json::text(*contract, u"contract");
    f.cod = json::text(*contract, u"cod_proiect");
    f.start = json::text(*contract, u"data_start");
    f.stop = json::text(*contract, u"data_stop");
    f.valid = _da(contract->value(u"valid"_s));
    return f;
}

QString verificaContract(const FormularContract &f)
{
    if (f.nr.trimmed().isEmpty())
        return u"Scrieți numărul contractului de finanțare."_s;
    if (stopInainte(f.start, f.stop))
        return u"Data stop este înaintea datei de start."_s;
    return {};
}

QJsonObject rezultatContract(const FormularContract &f)
{
    QJsonObject r{{u"contract"_s, f.nr.trimmed()}, {u"cod_proiect"_s, f.cod.trimmed()}};
    for (qsizetype i = 0; i < alegeri().size(); ++i) {
        // A list shorter than `alegeri` is read as having no choice at the end, and no choice is
        // sent as 0.
        const std::optional<int> id = i < f.alese.size() ? f.alese.at(i) : std::nullopt;
        r.insert(alegeri().at(i).cheie, id.value_or(0));
    }
    r.insert(u"data_start"_s, f.start);
    r.insert(u"data_stop"_s, f.stop);
    r.insert(u"valid"_s, f.valid ? 1 : 0);
    return r;
}

// The parent project travels as `id_denumire_proiect`, while "id" is the contract's own.
QJsonObject corpContract(QJsonObject rezultat, int idContract, int idProiect)
{
    rezultat.insert(u"id"_s, idContract);
    rezultat.insert(u"id_denumire_proiect"_s, idProiect);
    return rezultat;
}

// ---- nomenclatures

QString textFolosire(const QJsonObject &valoare)
{
    // The count picks the wording: 0 gives "nefolosită", 1 "într-un contract" and 4 "în 4
    // contracte".
    const int n = json::looseInt(valoare.value(u"folosit"_s));
    QString text = n == 0 ? u"nefolosită"_s : n == 1 ? u"într-un contract"_s : u"în %1 contracte"_s.arg(n);
    if (!_da(valoare.value(u"valid"_s)))
        text += u" · invalidă"_s;
    return text;
}

FormularValoare formularValoare(const std::optional<QJsonObject> &valoare)
{
    FormularValoare f;
    if (valoare) {
        f.denumire = json::text(*valoare, u"denumire");
        f.valid = _da(valoare->value(u"valid"_s));
    }
    return f;
}

QString verificaValoare(const FormularValoare &f)
{
    return f.denumire.trimmed().isEmpty() ? u"Scrieți denumirea."_s : QString();
}

QJsonObject rezultatValoare(const FormularValoare &f)
{
    return {{u"denumire"_s, f.denumire.trimmed()}, {u"valid"_s, f.valid ? 1 : 0}};
}

// The list key goes with the id to say which nomenclature the value belongs to.
QJsonObject corpValoare(QJsonObject rezultat, const QString &lista, int id)
{
    rezultat.insert(u"lista"_s, lista);
    rezultat.insert(u"id"_s, id);
    return rezultat;
}

// Keys named in `ordine` come first, then the remaining ones in the sorted order of `keys()`. With
// `ordine` "fond", "acord" and a register holding acord, fond and reforma, the result is fond,
// acord, reforma.
QList<Nomenclator> nomenclatoare(const QJsonObject &registru, const QStringList &ordine)
{
    QList<Nomenclator> rezultat;
    const QJsonObject toate = registru.value(u"nomenclatoare"_s).toObject();
    QStringList chei;
    for (const QString &cheie : ordine + toate.keys())
        if (toate.contains(cheie) && !chei.contains(cheie))
            chei.append(cheie);
    for (const QString &cheie : std::as_const(chei))
        rezultat.append({cheie, toate.value(cheie).toObject()});
    return rezultat;
}

} // namespace contabilitate
