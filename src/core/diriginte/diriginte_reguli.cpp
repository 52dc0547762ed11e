/*
 * Holds the rules behind the class teacher's lists: which text, id, badge or message a JSON record
 * gives, and what body is sent back when it is edited. Nothing here keeps state apart from
 * constant tables; each function reads the record it is handed. Records spell the same thing in
 * several ways, so most readers go through primulText or intregDin, which fix the order of keys
 * and the accepted number forms. The corp functions build the request bodies as ordered pairs from
 * values already entered. The sections cover selection of a class, absences, addresses, register
 * numbers, contacts and remarks.
 */
#include "core/diriginte/diriginte_reguli.h"

#include "foundation/json_camp.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace diriginte {
namespace {

// An absent key reads as undefined: one look-up, not two.
bool areCheie(const QJsonObject &o, const QString &cheie)
{
    return !o.value(cheie).isUndefined();
}

// The first key that is present wins, even when its value is null or empty; later keys are tried
// only when the earlier ones are missing. The order of the keys in each call is therefore part of
// the rule.
QString primulText(const QJsonObject &o, std::initializer_list<QLatin1StringView> chei)
{
    // Read for every pupil and absence of a class: each key found by its Latin-1 name and its
    // text taken in place.
    for (const QLatin1StringView cheie : chei)
        if (const auto it = o.constFind(cheie); it != o.constEnd())
            return (*it).isString() ? (*it).toString() : json::textForm(QJsonValue(*it));
    return {};
}

// An integer unchanged, any other value's text read as a decimal integer.
std::optional<int> intregDin(const QJsonValue &v)
{
    if (v.isDouble()) {
        // INT_MIN signals that the number is not a strict integer; such a number gets a second
        // chance through its text.
        const int strict = json::strictInt(v, INT_MIN);
        if (strict != INT_MIN)
            return strict;
    }
    bool ok = false;
    const int citit = json::textForm(v).toInt(&ok);
    return ok ? std::optional<int>(citit) : std::nullopt;
}

// Only the JSON number 1 counts; the text "1" and the boolean true do not.
bool esteUnu(const QJsonValue &v)
{
    return v.isDouble() && v.toDouble() == 1.0;
}

} // namespace

// ---- shared

bool aIesitDinClasa(const QJsonObject &elev)
{
    // Read for every row of a class's lists: the keys found by their Latin-1 names.
    for (const QLatin1StringView cheie : {"status_elev"_L1, "STATUS_ELEV"_L1})
        if (const auto it = elev.constFind(cheie); it != elev.constEnd())
            return intregDin(QJsonValue(*it)).value_or(1) == 0;
    // A pupil with neither key counts as still in the class. When a key is present, only 0 means
    // gone, and an unreadable status is taken as 1.
    return false;
}

QString etichetaClasa(const QJsonObject &elev)
{
    return primulText(elev, {"clasa"_L1}).trimmed();
}

QString numeLista(const QJsonObject &elev)
{
    return primulText(elev, {"nume_complet"_L1, "nume_prenume"_L1, "nume"_L1});
}

// The order is the reverse of numeLista: a record with both "nume" and "nume_complet" shows the
// former here and the latter in the list.
QString numeDialog(const QJsonObject &elev)
{
    return primulText(elev, {"nume"_L1, "nume_complet"_L1});
}

QList<QJsonObject> claseDin(const QJsonValue &valoare)
{
    return valoare.isArray() ? json::looseObjects(valoare) : QList<QJsonObject>{};
}

int idOf(const QJsonObject &clasa)
{
    // A missing or unreadable id gives 0, the same value idAfisat returns when there is no class.
    return json::textForm(clasa.value(u"clasa_siiir"_s)).toInt();
}

// The earlier selection survives a reload only while its class is still in the list. Otherwise the
// first class is shown, and 0 is returned for an empty list.
int idAfisat(const QList<QJsonObject> &clase, std::optional<int> selectat)
{
    if (selectat)
        for (const QJsonObject &c : clase)
            if (idOf(c) == *selectat)
                return *selectat;
    return clase.isEmpty() ? 0 : idOf(clase.first());
}

QString etichetaSelector(const QJsonObject &clasa)
{
    const QJsonValue denumire = clasa.value(u"clasa_denumire"_s);
    // The class id stands in for a missing name. With name "9A" and 24 pupils the label is "9A
    // (24 elevi)", and without a count it is "9A  (? elevi)".
    const QString nume = json::isAbsent(denumire) ? json::textForm(clasa.value(u"clasa_siiir"_s)) : json::textForm(denumire);
    const QJsonValue nr = clasa.value(u"nr_elevi"_s);
    return nume + u"  ("_s + (json::isAbsent(nr) ? u"?"_s : json::textForm(nr)) + u" elevi)"_s;
}

QString textSelector(int numarClase)
{
    return u"Clasa ("_s + QString::number(numarClase) + u" clase simultan):"_s;
}

// ---- unexcused absences

QString numeElevAbsente(const QJsonObject &elev)
{
    return primulText(elev, {"nume"_L1, "nume_complet"_L1, "nume_prenume"_L1, "nume_elev"_L1});
}

// An empty result means that no id key exists at all; a key whose value is not an integer gives 0
// instead. toateAbsentele relies on the difference to skip records without a key.
std::optional<int> idAbsenta(const QJsonObject &absenta)
{
    // Read for every absence, twice a load: the keys found by their Latin-1 names.
    for (const QLatin1StringView cheie : {"id_absenta"_L1, "id"_L1, "id_note_catalog"_L1})
        if (const auto it = absenta.constFind(cheie); it != absenta.constEnd())
            return intregDin(QJsonValue(*it)).value_or(0);
    return std::nullopt;
}

int idAbsentaSau0(const QJsonObject &absenta)
{
    return idAbsenta(absenta).value_or(0);
}

QString dataAbsenta(const QJsonObject &absenta)
{
    return primulText(absenta, {"data"_L1, "data_format"_L1});
}

QList<QJsonObject> eleviAbsente(const QJsonObject &raspuns)
{
    return json::looseObjects(raspuns.value(u"elevi"_s));
}

// A pupil's absences come either grouped under "discipline" or flat under "absente", and one
// object among the disciplines is enough to choose the grouped form. The flat form takes the
// discipline's name from each absence, the grouped form from the group.
QList<RandAbsenta> randuriAbsente(const QJsonObject &elev)
{
    QList<RandAbsenta> randuri;
    const QJsonArray discipline = elev.value("discipline"_L1).toArray();
    // The groups are read in place: a pupil's lists are walked once, not copied into lists first.
    const bool grupate = std::any_of(discipline.cbegin(), discipline.cend(),
                                     [](const QJsonValue &d) { return d.isObject(); });
    if (!grupate) {
        const QJsonArray absente = elev.value("absente"_L1).toArray();
        randuri.reserve(absente.size());
        for (const QJsonValue &v : absente)
            if (v.isObject()) {
                const QJsonObject a = v.toObject();
                randuri.append({json::textCamp(a, "disciplina"_L1) + u" — "_s + dataAbsenta(a), idAbsentaSau0(a)});
            }
        return randuri;
    }
    for (const QJsonValue &dv : discipline) {
        if (!dv.isObject())
            continue;
        const QJsonObject d = dv.toObject();
        const QString disciplina = json::textCamp(d, "disciplina"_L1);
        const QJsonArray absente = d.value("absente"_L1).toArray();
        randuri.reserve(randuri.size() + 1 + absente.size());
        // The heading row has id 0 and the flag set, which tells it from an absence row. It is
        // added even when its group lists no absences.
        randuri.append({disciplina, 0, true});
        for (const QJsonValue &v : absente)
            if (v.isObject()) {
                const QJsonObject a = v.toObject();
                randuri.append({disciplina + u" — "_s + dataAbsenta(a), idAbsentaSau0(a)});
            }
    }
    return randuri;
}

// The ids keep the order of their first appearance, pupil by pupil; the set only answers whether
// an id was already taken, and the list carries the order.
QList<int> toateAbsentele(const QList<QJsonObject> &elevi)
{
    // Thousands of absences: a repeat is found in a set, not by walking the list so far.
    QList<int> ids;
    QSet<int> vazute;
    for (const QJsonObject &elev : elevi) {
        // Walked as a const list: a loop over a temporary detached (copied) it first.
        const QJsonArray absente = elev.value("absente"_L1).toArray();
        for (const QJsonValue &v : absente)
            if (v.isObject())
                if (const auto id = idAbsenta(v.toObject()); id && !vazute.contains(*id)) {
                    vazute.insert(*id);
                    ids.append(*id);
                }
    }
    return ids;
}

Mesaj mesajMotivare(const QJsonObject &raspuns, int selectate)
{
    const QJsonValue success = raspuns.value(u"success"_s);
    // Only "success": false refuses; a reply without it (or with another value) was accepted.
    const bool acceptat = !(success.isBool() && !success.toBool());
    const QJsonValue message = raspuns.value(u"message"_s);
    // "error" is read only when the "message" key is missing. A "message" that is present but
    // gives no text leads to the stock sentence below, not to "error".
    QString text = json::textForm(areCheie(raspuns, u"message"_s) ? message : raspuns.value(u"error"_s));
    if (text.isEmpty())
        text = acceptat ? QString::number(selectate) + u" absențe motivate"_s : u"Absențele nu au putut fi motivate."_s;
    // A refusal returns before "refuzate" is looked at, so that count matters only for accepted
    // replies.
    if (!acceptat)
        return {text, Ton::Rosu, 10000};
    const QJsonValue refuzate = raspuns.value(u"refuzate"_s);
    // All excused: no "refuzate" at all, or the number 0; a null says nothing of the count.
    const bool toate = refuzate.isUndefined() || (refuzate.isDouble() && refuzate.toDouble() == 0);
    // With "refuzate" at 2, null or the text "0" the tone is Portocaliu; Verde needs the number 0
    // or no such key.
    return toate ? Mesaj{text, Ton::Verde, 4000} : Mesaj{text, Ton::Portocaliu, 10000};
}

Mesaj mesajMotivareEsuata(const std::optional<QJsonValue> &corp)
{
    // The server's own reason is shown only when the body is an object with an "error" key; no
    // body, or one of another shape, gives the general sentence.
    if (corp && corp->isObject() && areCheie(corp->toObject(), u"error"_s))
        return {json::textForm(corp->toObject().value(u"error"_s)), Ton::Rosu, 4000};
    return {u"Absențele nu au putut fi motivate. Încercați din nou."_s, Ton::Rosu, 4000};
}

// ---- addresses

const QList<CampAdresa> &campuriAdresa()
{
    // corpAdresa walks this same table, so a field added here is also sent, under its key and in
    // this order.
    static const QList<CampAdresa> campuri{
        {u"judet"_s, u"Județ"_s, kSectiuneDomiciliu},
        {u"localitate"_s, u"Localitate"_s, kSectiuneDomiciliu},
        {u"mediu"_s, u"Mediu (urban/rural)"_s, kSectiuneDomiciliu},
        {u"strada"_s, u"Strada"_s, kSectiuneDomiciliu},
        {u"numar"_s, u"Număr"_s, kSectiuneDomiciliu},
        {u"bloc"_s, u"Bloc"_s, kSectiuneDomiciliu},
        {u"scara"_s, u"Scara"_s, kSectiuneDomiciliu},
        {u"etaj"_s, u"Etaj"_s, kSectiuneDomiciliu},
        {u"apartament"_s, u"Ap."_s, kSectiuneDomiciliu},
        {u"cod_postal"_s, u"Cod Poștal"_s, kSectiuneDomiciliu},
        {u"locul_nasterii"_s, u"Locul Nașterii"_s, kSectiuneNastere},
        {u"judet_sector_nasterii"_s, u"Județ/Sector Naștere"_s, kSectiuneNastere},
        {u"mama"_s, u"Prenume Mamă"_s, kSectiuneParinti},
        {u"nume_mama"_s, u"Nume Mamă"_s, kSectiuneParinti},
        {u"tata"_s, u"Prenume Tată"_s, kSectiuneParinti},
        {u"nume_tata"_s, u"Nume Tată"_s, kSectiuneParinti},
    };
    return campuri;
}

namespace {

// Both take the record's "adresa": a row looks it up once for the two.
bool adresaCompletataDin(const QJsonObject &elev, const QJsonValue &adresa)
{
    // A non-empty address map is enough by itself. Otherwise only the boolean true in "are_adresa"
    // counts, so an address given as plain text does not make the record complete without that
    // flag.
    if (adresa.isObject() && !adresa.toObject().isEmpty())
        return true;
    const QJsonValue are = elev.value(u"are_adresa"_s);
    return are.isBool() && are.toBool();
}

QList<QString> liniiAdresaDin(const QJsonObject &elev, const QJsonValue &adresa)
{
    QList<QString> linii;
    // With a map, both lines come from the map and the pupil's own "localitate" is not consulted.
    if (adresa.isObject()) {
        const QJsonObject a = adresa.toObject();
        const QString strada = json::text(a, u"strada");
        // The number appears only beside a street; without a street it is left out.
        if (!strada.isEmpty())
            linii.append(strada + u' ' + json::text(a, u"numar"));
        if (const QString loc = json::text(a, u"localitate"); !loc.isEmpty())
            linii.append(loc);
        return linii;
    }
    // An address that is not a map is shown as its text, and the locality then comes from the
    // pupil's record.
    if (const QString text = json::textForm(adresa); !text.isEmpty())
        linii.append(text);
    if (const QString loc = json::text(elev, u"localitate"); !loc.isEmpty())
        linii.append(loc);
    return linii;
}

} // namespace

QJsonObject adresaDe(const QJsonObject &elev)
{
    // An address of any other kind, such as plain text, reads as an empty map.
    return elev.value(u"adresa"_s).toObject();
}

AdresaPeRand adresaPeRand(const QJsonObject &elev)
{
    const QJsonValue adresa = elev.value(u"adresa"_s);
    return {adresaCompletataDin(elev, adresa), liniiAdresaDin(elev, adresa)};
}

// Every field of the table is sent, with an empty text for one missing from campuri. The values
// must be JSON strings, since toString gives an empty text for a number.
json::PerechiOrdonate corpAdresa(const QJsonValue &cnp, const QJsonObject &campuri)
{
    json::PerechiOrdonate corp{{u"cnp"_s, cnp}};
    for (const CampAdresa &camp : campuriAdresa())
        corp.append({camp.cheie, campuri.value(camp.cheie).toString().trimmed()});
    return corp;
}

// ---- register numbers

QJsonObject registruDe(const QJsonObject &elev)
{
    return elev.value(u"registru"_s).toObject();
}

bool registruCompletat(const QJsonObject &elev)
{
    const QJsonValue are = elev.value(u"are_registru"_s);
    // Either sign is enough: the flag as the boolean true, or a register map with at least one
    // key.
    return (are.isBool() && are.toBool()) || !registruDe(elev).isEmpty();
}

QString linieRegistru(const QJsonObject &elev)
{
    if (!registruCompletat(elev))
        return u"Fără date registru"_s;
    const QJsonObject r = registruDe(elev);
    // The flag alone can mark a register as filled in, so each part may still be missing and then
    // shows a dash, as in "Nr: 12 · Vol: - · Pag: 3".
    auto valoare = [&r](const QString &cheie) {
        const QJsonValue v = r.value(cheie);
        return json::isAbsent(v) ? u"-"_s : json::textForm(v);
    };
    return u"Nr: "_s + valoare(u"numar"_s) + u" · Vol: "_s + valoare(u"volumul"_s) + u" · Pag: "_s + valoare(u"pagina"_s);
}

json::PerechiOrdonate corpRegistru(const QJsonValue &cnp, const QString &numar, const QString &volumul,
                                   const QString &pagina)
{
    // The number and the page go out as integers, and text that is not one becomes 0. The volume
    // stays text, so a value such as "II" is kept.
    return json::PerechiOrdonate{{u"cnp"_s, cnp},
                       {u"numar"_s, numar.trimmed().toInt()},
                       {u"volumul"_s, volumul.trimmed()},
                       {u"pagina"_s, pagina.trimmed().toInt()}};
}

// ---- parents' contacts

bool areEmail(const QJsonObject &elev)
{
    return !json::text(elev, u"email").isEmpty();
}

bool primesteEmail(const QJsonObject &elev)
{
    return esteUnu(elev.value(u"primesc_email"_s));
}

bool emailReturnat(const QJsonObject &elev)
{
    return esteUnu(elev.value(u"email_returnat"_s));
}

// Receiving mail outranks having an address: a record with "primesc_email" at 1 is Activ even when
// its email is empty.
InsignaContact insignaContact(const QJsonObject &elev)
{
    if (primesteEmail(elev))
        return InsignaContact::Activ;
    return areEmail(elev) ? InsignaContact::CuEmail : InsignaContact::Fara;
}

InsignaContact ContactParinte::insigna() const
{
    // The same order of tests as insignaContact, applied to fields already read, so the two must
    // change together to give a pupil the same badge.
    if (primeste)
        return InsignaContact::Activ;
    return email.isEmpty() ? InsignaContact::Fara : InsignaContact::CuEmail;
}

ContactParinte contactParinte(const QJsonObject &elev)
{
    // A missing key becomes an undefined value, so the text and flag readers below treat it like
    // any other value and need no test of their own.
    const auto valoare = [&elev](QLatin1StringView cheie) {
        const auto it = elev.constFind(cheie);
        return it != elev.constEnd() ? QJsonValue(*it) : QJsonValue(QJsonValue::Undefined);
    };
    return {json::textForm(valoare("telefon"_L1)), json::textForm(valoare("email"_L1)),
            esteUnu(valoare("primesc_email"_L1)), esteUnu(valoare("email_returnat"_L1))};
}

// The flag is sent as the number 1 or 0, the form that esteUnu recognises when the record is read
// back.
json::PerechiOrdonate corpContact(const QJsonValue &idElev, const QString &telefon, const QString &email,
                                  bool primeste)
{
    return json::PerechiOrdonate{{u"id_elevi_siiir"_s, idElev},
                       {u"telefon"_s, telefon.trimmed()},
                       {u"email"_s, email.trimmed()},
                       {u"primesc_email"_s, primeste ? 1 : 0}};
}

// ---- remarks

const QList<Marcaj> &marcaje()
{
    static const QList<Marcaj> lista{
        {kMarcajAmanat, u"AMÂNAT"_s, u"forțează situația „amânat\", indiferent de note."_s},
        {kMarcajTransferat, u"TRANSFERAT"_s, u"forțează situația „transferat\"."_s},
        {kMarcajRepetent, u"REPETENT"_s, u"forțează situația „repetent\"."_s},
    };
    return lista;
}

// A remark carries its marker as the dots at its end, after trailing blanks are dropped. "Text. ."
// is kMarcajRepetent, "Text..." is kMarcajAmanat and "Text.." is kMarcajTransferat; a single final
// dot is no marker.
std::optional<QString> marcajDin(const QString &text)
{
    static const QRegularExpression repetent(u"\\.\\s\\.$"_s);
    QString t = text;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    // Tested first, so that a text ending in several dots, a blank and one more dot counts as this
    // marker.
    if (repetent.match(t).hasMatch())
        return kMarcajRepetent;
    // Three dots must be tested before two, because a text that ends in three also ends in two.
    if (t.endsWith(u"..."_s))
        return kMarcajAmanat;
    if (t.endsWith(u".."_s))
        return kMarcajTransferat;
    return std::nullopt;
}

// Every trailing dot and blank goes, whatever marker they formed, so the full stop of an ordinary
// sentence is removed too: "Text. . " and "Text." both give "Text".
QString scoateMarcaj(const QString &text)
{
    QString t = text;
    while (!t.isEmpty() && (t.back() == u'.' || t.back().isSpace()))
        t.chop(1);
    return t;
}

// The old marker is removed before the new one is added, so markers replace one another and never
// pile up. Choosing the marker already present only removes it.
QString comutaMarcaj(const QString &text, const QString &marcaj)
{
    // Must be read from the original text, since the next step strips the dots it depends on. A
    // text without a marker compares unequal to every marker.
    const bool selectat = marcajDin(text) == marcaj;
    QString rezultat = scoateMarcaj(text);
    if (!selectat)
        rezultat += marcaj;
    return rezultat;
}

// No value and a value that is not an integer both give an empty result, which corpMentiune sends
// as null.
std::optional<int> idSpecializare(const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return std::nullopt;
    return intregDin(valoare);
}

json::PerechiOrdonate corpMentiune(const QJsonValue &idElev, const QString &text, std::optional<int> idSpec)
{
    // The specialisation key is always present: an explicit null says there is none, where leaving
    // the key out would not say so.
    return json::PerechiOrdonate{{u"id_elevi_siiir"_s, idElev},
                       {u"mentiuni"_s, text.trimmed()},
                       {u"id_catalog_spec_calif"_s, idSpec ? QJsonValue(*idSpec) : QJsonValue(QJsonValue::Null)}};
}

ListaSpecializari specializariAfisate(const QList<QJsonObject> &toate, const QString &cautare)
{
    ListaSpecializari out;
    // Case is ignored but diacritics are not, so "s" does not find "ș". An empty search is
    // contained in every name and keeps the list's own order.
    const QString cheie = cautare.toLower();
    for (const QJsonObject &s : toate) {
        // Stops at the limit, so matches further down are neither shown nor counted.
        if (out.randuri.size() == kSpecializariAfisate)
            break;
        if (json::text(s, u"nume").toLower().contains(cheie))
            out.randuri.append(s);
    }
    // The note concerns only the unfiltered list; a search that reaches the limit carries no note.
    out.notaPrimele = cautare.isEmpty() && toate.size() > kSpecializariAfisate;
    return out;
}

} // namespace diriginte
