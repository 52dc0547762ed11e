/*
 * Builds up to 400 synthetic units and spreads them over several store documents. A unit is known
 * only by its index i: its id, name, code, active state and urban or rural setting are each
 * computed from i by small helpers, so the documents agree without sharing any state. The four
 * seeding steps each load what they extend, add to a local copy and store it again, and none reads
 * what another wrote. Changing a helper therefore changes the same unit in every document that
 * uses it.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

// The demo county at a real county's size: units in the HR service's list with their
// chairs, locks and verification, the register's records and school accounts, the works'
// units and their sent rows, the inspectorate's accounts and the schools' document orders.
namespace demo {

namespace {

// No length is passed, so fromUtf16 reads up to the terminating zero: s must be a null-terminated
// string, as the u"" literals are.
QString vj(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Upper limit on the units, whatever size is asked for; with the first id at 2000 they take the
// ids 2000 to 2399.
constexpr int kUnitatiJudet = 400;
constexpr int kPrimaUnitateJudet = 2000;
constexpr int kRanduriScoalaJudet = 120;

// The order matters: urbanJudet treats the first five places as urban, and the length of the list
// sets how often places repeat.
const QStringList &localitatiJudet()
{
    static const QStringList l = {vj(u"Demo"), vj(u"Valea Demo"), vj(u"Livezi"), vj(u"Câmpeni"), vj(u"Târgu Nou"),
                                  vj(u"Șipote"), vj(u"Răchiți"), vj(u"Bălțați"), vj(u"Fântânele"), vj(u"Ițcani"),
                                  vj(u"Poiana"), vj(u"Mărăști"), vj(u"Suceviței"), vj(u"Lunca"), vj(u"Brădet")};
    return l;
}

const QStringList &patroniJudet()
{
    static const QStringList l = {vj(u"Mihai Eminescu"), vj(u"Ion Creangă"), vj(u"Ștefan cel Mare"),
                                  vj(u"George Enescu"), vj(u"Nicolae Iorga"), vj(u"Vasile Alecsandri"),
                                  vj(u"Ciprian Porumbescu"), vj(u"Petru Rareș"), vj(u"Dimitrie Cantemir"),
                                  vj(u"Grigore Moisil")};
    return l;
}

// Six units in a row give three numbered schools, one named school and two high schools. For i = 3
// the place is Câmpeni and the patron is entry 3 / 3 = 1, Ion Creangă. A name is no key, since i =
// 33 gives the same one; units are told apart by id.
QString numeUnitateJudet(int i)
{
    const QString loc = localitatiJudet().at(i % localitatiJudet().size());
    const QString patron = patroniJudet().at((i / 3) % patroniJudet().size());
    switch (i % 6) {
    case 0:
    case 1:
    case 2:
        return vj(u"Școala Gimnazială Nr. %1 %2").arg(i / 6 + 3).arg(loc);
    case 3:
        return vj(u"Școala Gimnazială „%1” %2").arg(patron, loc);
    case 4:
        return vj(u"Liceul Teoretic „%1” %2").arg(patron, loc);
    default:
        return vj(u"Liceul Tehnologic Nr. %1 %2").arg(i / 6 + 1).arg(loc);
    }
}

// Pads the unit id to five digits after the fixed prefix, so i = 0 gives 1261902000 and the code
// stays ten characters long.
QString siiirJudet(int i)
{
    return vj(u"12619%1").arg(kPrimaUnitateJudet + i, 5, 10, QChar(u'0'));
}

// One unit in 25 is inactive: i = 7, 32, 57 and so on, 16 of a full 400. Callers either store this
// as the valid flag or skip the unit.
bool activaJudet(int i)
{
    return i % 25 != 7;
}

bool urbanJudet(int i)
{
    return i % localitatiJudet().size() < 5;
}

// Gives every id of a chair's courses and classes its own copy's number.
QJsonValue renumeroteazaJudet(const QJsonValue &v, int deplasare)
{
    // Recursion reaches ids at any depth: arrays are rebuilt element by element, objects are
    // edited in a copy, and plain values come back unchanged, so the caller's model is not
    // altered.
    if (v.isArray()) {
        QJsonArray a;
        for (const QJsonValue &x : v.toArray())
            a.append(renumeroteazaJudet(x, deplasare));
        return a;
    }
    if (!v.isObject())
        return v;
    QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // Only these two keys are shifted; other ids inside the chair keep the model's values. A
        // matched value is read as a number, and one that is not numeric counts as 0 before the
        // shift.
        if (it.key() == u"id_curs" || it.key() == u"id_clase")
            it.value() = it.value().toInt() + deplasare;
        else if (it.value().isArray() || it.value().isObject())
            it.value() = renumeroteazaJudet(it.value(), deplasare);
    }
    return o;
}

void volumMruJudet(DemoStore &store, int unitati)
{
    QJsonObject doc = store.document(vj(u"mru_machete"));
    QJsonArray judet = doc.value(vj(u"unitati_judet")).toArray();
    QJsonObject blocari = doc.value(vj(u"blocari")).toObject();
    const QJsonArray ani = doc.value(vj(u"ani")).toArray();
    for (int i = 0; i < unitati; ++i) {
        const int id = kPrimaUnitateJudet + i;
        judet.append(QJsonObject{{vj(u"id_unit_sc"), id},
                                 {vj(u"unitate"), numeUnitateJudet(i)},
                                 {vj(u"siiir"), siiirJudet(i)},
                                 {vj(u"mediu"), urbanJudet(i) ? vj(u"urban") : vj(u"rural")},
                                 {vj(u"valid"), activaJudet(i) ? 1 : 0}});
        // Locks are nested by school year, then by unit id as text. Both levels are read, changed
        // and put back, because a QJsonObject taken from another is a copy.
        for (const QJsonValue &an : ani) {
            const QString cheieAn = an.toObject().value(vj(u"id_an_scolar")).toString();
            QJsonObject peAn = blocari.value(cheieAn).toObject();
            QJsonObject b;
            // A missing key differs from a stored 0, and the mix covers both: i = 1 gets an empty
            // object, i = 3 is locked and verified, i = 9 is locked with no verification entry.
            if (i % 3 == 0)
                b.insert(vj(u"blocat"), 1);
            if (i % 4 != 1)
                b.insert(vj(u"verificat"), i % 2);
            peAn.insert(QString::number(id), b);
            blocari.insert(cheieAn, peAn);
        }
    }
    // The templates' results name them too: their funder's group, and which lack staff.
    QJsonObject rezultate = doc.value(vj(u"rezultate")).toObject();
    QJsonArray grupate = rezultate.value(vj(u"unitati")).toArray();
    QJsonObject lipsuri = rezultate.value(vj(u"lipsuri")).toObject();
    QJsonArray faraAuxiliar = lipsuri.value(vj(u"fara_auxiliar")).toArray();
    QJsonArray faraNedidactic = lipsuri.value(vj(u"fara_nedidactic")).toArray();
    for (int i = 0; i < unitati; ++i) {
        // Inactive units stay out of all the results, even where a later rule would pick them: i =
        // 82 fits i % 8 == 2 but is skipped here.
        if (!activaJudet(i))
            continue;
        grupate.append(QJsonObject{{vj(u"unitate"), numeUnitateJudet(i)},
                                   {vj(u"grup"), i % 20 == 11 ? vj(u"CJ") : vj(u"CL")},
                                   {vj(u"subgrup"), i % 20 == 11 ? vj(u"special") : vj(u"masă")},
                                   {vj(u"mediu"), urbanJudet(i) ? vj(u"urban") : vj(u"rural")}});
        // The two shortage lists never share an index: i % 8 == 2 needs an even i, i % 12 == 5 an
        // odd one.
        if (i % 8 == 2)
            faraAuxiliar.append(numeUnitateJudet(i));
        if (i % 12 == 5)
            faraNedidactic.append(numeUnitateJudet(i));
    }
    // Written back from the inside out, since each insert stores a copy: changing lipsuri after it
    // went into rezultate would be lost.
    lipsuri.insert(vj(u"fara_auxiliar"), faraAuxiliar);
    lipsuri.insert(vj(u"fara_nedidactic"), faraNedidactic);
    rezultate.insert(vj(u"lipsuri"), lipsuri);
    rezultate.insert(vj(u"unitati"), grupate);
    doc.insert(vj(u"rezultate"), rezultate);
    doc.insert(vj(u"unitati_judet"), judet);
    doc.insert(vj(u"blocari"), blocari);
    store.setDocument(vj(u"mru_machete"), doc);

    // Two to four chairs a unit in the current year, copies of the demo's first one.
    QJsonArray catedre = store.list(vj(u"incadrare"), vj(u"catedre"));
    // Without a chair to copy there is nothing to multiply. The units, locks and results are
    // already stored by now, so only the chairs are left out.
    if (catedre.isEmpty())
        return;
    const QJsonObject model = catedre.first().toObject();
    const int anCatedre = model.value(vj(u"id_an_scolar")).toInt();
    int copie = 0;
    for (int i = 0; i < unitati; ++i) {
        if (!activaJudet(i))
            continue;
        // copie runs on across units and does not restart: units 0, 1 and 2 take copies 0 to 1, 2
        // to 4 and 5 to 8. The ids below rely on this to stay distinct.
        for (int k = 0; k < 2 + i % 3; ++k, ++copie) {
            // Each copy shifts its course and class ids by 100 more than the one before: copy 0 by
            // 1000000, copy 1 by 1000100. The copies' ids cannot collide as long as the model's
            // own ids lie less than 100 apart.
            QJsonObject c = renumeroteazaJudet(model, 1000000 + copie * 100).toObject();
            c.insert(vj(u"id_cadre_did"), 1000000 + copie);
            c.insert(vj(u"id_unit_sc"), kPrimaUnitateJudet + i);
            c.insert(vj(u"id_an_scolar"), anCatedre);
            catedre.append(c);
        }
    }
    store.setList(vj(u"incadrare"), vj(u"catedre"), catedre);
}

void volumRegistruJudet(DemoStore &store, int unitati)
{
    QJsonObject doc = store.document(vj(u"mru_unitati"));
    QJsonObject registru = doc.value(vj(u"unitati")).toObject();
    QJsonObject conturi = doc.value(vj(u"conturi")).toObject();
    for (int i = 0; i < unitati; ++i) {
        const int id = kPrimaUnitateJudet + i;
        const QString cheie = QString::number(id);
        const QString loc = localitatiJudet().at(i % localitatiJudet().size());
        // Records are keyed by unit id as text, so an entry already under that key is replaced,
        // not doubled. The sirues number, 20000 + i, is repeated in the account below and must
        // match it.
        registru.insert(cheie, QJsonObject{{vj(u"UNITATEA_PJ"), numeUnitateJudet(i)},
                                           {vj(u"sirues"), QString::number(20000 + i)},
                                           {vj(u"siiir"), siiirJudet(i)},
                                           {vj(u"adresa"), vj(u"Str. Școlii nr. %1, %2").arg(i % 40 + 1).arg(loc)},
                                           {vj(u"telefon"), vj(u"0230%1").arg(500000 + i)},
                                           {vj(u"email"), vj(u"unitatea%1@demo.ro").arg(id)},
                                           {vj(u"www"), QString()},
                                           {vj(u"valid"), activaJudet(i) ? 1 : 0},
                                           {vj(u"mediul"), urbanJudet(i) ? 1 : 2},
                                           {vj(u"finantare"), 1}});
        conturi.insert(cheie, QJsonObject{{vj(u"userul"), vj(u"dd%1").arg(id)},
                                          {vj(u"numele"), vj(u"Director")},
                                          {vj(u"prenumele"), vj(u"Unitatea %1").arg(id)},
                                          {vj(u"telefon"), vj(u"07%1").arg(40000000 + i)},
                                          {vj(u"email"), vj(u"director%1@demo.ro").arg(id)},
                                          {vj(u"localitate_unitate"), loc},
                                          {vj(u"siruta_unitate"), QString::number(30000 + i)},
                                          {vj(u"sirues_unitate"), QString::number(20000 + i)},
                                          {vj(u"valid"), activaJudet(i) ? 1 : 0},
                                          {vj(u"uat"), 1 + i % 3}});
    }
    doc.insert(vj(u"unitati"), registru);
    doc.insert(vj(u"conturi"), conturi);
    store.setDocument(vj(u"mru_unitati"), doc);
}

// The works' units, and in each work the inspectorate keeps open two sent rows a unit.
void volumLucrariJudet(DemoStore &store, int unitati)
{
    const QString doc = vj(u"lucrari");
    QJsonArray lista = store.list(doc, vj(u"unitati"));
    QJsonArray randuri = store.list(doc, vj(u"randuri"));
    for (int i = 0; i < unitati; ++i) {
        const int id = kPrimaUnitateJudet + i;
        lista.append(QJsonObject{{vj(u"id_unitate"), id},
                                 {vj(u"unitate"), numeUnitateJudet(i)},
                                 {vj(u"siiir"), siiirJudet(i)},
                                 {vj(u"mediu"), urbanJudet(i) ? vj(u"U") : vj(u"R")},
                                 {vj(u"categorie"), vj(u"stat")},
                                 {vj(u"valid"), activaJudet(i) ? 1 : 0}});
        // The unit is already in the list at this point, so inactive units and those like i = 4 or
        // 9 appear there without any sent rows.
        if (!activaJudet(i) || i % 5 == 4)
            continue;
        for (int k = 0; k < 2; ++k) {
            // Gives each row its own number: unit 3 has rows 6 and 7. Row 7 is sent on day 1 + 7 %
            // 9 = 8 at 09:07; the day stays within 1 to 9, which the fixed 0 before it in the
            // format needs.
            const int r = i * 2 + k;
            randuri.append(QJsonObject{{vj(u"id_lucrare"), 1},
                                       {vj(u"id_unitate"), id},
                                       {vj(u"trimis"), vj(u"2025-10-0%1 09:%2:00").arg(1 + r % 9).arg(r % 60, 2, 10,
                                                                                                      QChar(u'0'))},
                                       {vj(u"d1"), vj(u"Angajat %1").arg(r + 1)},
                                       {vj(u"d2"), cnpSintetic(100000 + r)},
                                       {vj(u"d3"), k ? vj(u"Profesor") : vj(u"Învățător")},
                                       {vj(u"d4"), QString::number(3900 + r % 900)},
                                       {vj(u"d5"), vj(u"2010-09-01")},
                                       {vj(u"d6"), vj(u"RO49AAAA1B31007593840000")}});
        }
    }
    // The demo school's own staff in the same work, as its fill grid shows them.
    for (int r = 0; r < kRanduriScoalaJudet; ++r) {
        // These rows do not depend on the number of units. Their CNP seeds start at 200000, clear
        // of the units' rows, which end at 100799 with 400 units.
        randuri.append(QJsonObject{{vj(u"id_lucrare"), 1},
                                   {vj(u"id_unitate"), kUnitateVolum},
                                   {vj(u"trimis"), vj(u"2025-10-02 12:00:00")},
                                   {vj(u"d1"), vj(u"Cadru didactic %1").arg(r + 1)},
                                   {vj(u"d2"), cnpSintetic(200000 + r)},
                                   {vj(u"d3"), r % 3 ? vj(u"Profesor") : vj(u"Învățător")},
                                   {vj(u"d4"), QString::number(4000 + r * 7 % 900)},
                                   {vj(u"d5"), vj(u"2012-09-01")},
                                   {vj(u"d6"), vj(u"RO49AAAA1B31007593840000")}});
    }
    store.setList(doc, vj(u"unitati"), lista);
    store.setList(doc, vj(u"randuri"), randuri);
}

// Adds one inspectorate account per unit index, then the units and orders of acte_comenzi, which
// are a separate document.
void volumIsjJudet(DemoStore &store, int unitati)
{
    const QString doc = vj(u"isj_admin");
    QJsonArray conturi = store.list(doc, vj(u"utilizatori"));
    for (int i = 0; i < unitati; ++i) {
        const int id = 1000 + i;
        // Person names are borrowed from the place and patron lists: the last word of the place
        // and the first of the patron. i = 1 gives Demo from Valea Demo and Ion from Ion Creangă.
        const QString nume = localitatiJudet().at(i % localitatiJudet().size()).split(u' ').constLast();
        const QString utilizator = vj(u"inspector%1@isj-demo.ro").arg(id);
        // The flags in this list are the texts 0 and 1, not numbers. They follow separate cycles,
        // so they combine freely: i = 20 is not valid yet has mru set.
        conturi.append(QJsonObject{{vj(u"id_users2"), QString::number(id)},
                                   {vj(u"userul2"), utilizator},
                                   {vj(u"numele"), nume},
                                   {vj(u"prenumele"), patroniJudet().at(i % patroniJudet().size()).split(u' ').first()},
                                   {vj(u"telefon"), vj(u"07%1").arg(22000000 + i)},
                                   {vj(u"email"), utilizator},
                                   {vj(u"valid"), i % 17 == 3 ? vj(u"0") : vj(u"1")},
                                   {vj(u"mru"), i % 5 == 0 ? vj(u"1") : vj(u"0")},
                                   {vj(u"curriculum"), i % 3 == 0 ? vj(u"1") : vj(u"0")},
                                   {vj(u"conta"), i % 7 == 0 ? vj(u"1") : vj(u"0")},
                                   {vj(u"este_admin"), vj(u"0")}});
    }
    store.setList(doc, vj(u"utilizatori"), conturi);

    // Each unit's orders of diplomas and transcripts for this year's promotion.
    const QString acte = vj(u"acte_comenzi");
    QJsonArray unitatiActe = store.list(acte, vj(u"unitati"));
    QJsonArray comenzi = store.list(acte, vj(u"comenzi"));
    int idComanda = 100000;
    // Inactive units are not skipped here, unlike in the chairs and the sent rows: each unit gets
    // an entry and two orders.
    for (int i = 0; i < unitati; ++i) {
        const int id = kPrimaUnitateJudet + i;
        unitatiActe.append(QJsonObject{{vj(u"id"), id}, {vj(u"nume"), numeUnitateJudet(i)}, {vj(u"judet"), vj(u"dd")}});
        // One order for each of the two types, with ids running on across units: unit i has 100000
        // + 2 * i and the next one. The quantity stays within 20 to 109; i = 13 with type 1 gives
        // 20 + 92 % 90 = 22.
        for (const int tip : {1, 3}) {
            comenzi.append(QJsonObject{{vj(u"id"), idComanda++},
                                       {vj(u"id_unit_sc"), id},
                                       {vj(u"id_promotia"), 2},
                                       {vj(u"id_tip"), tip},
                                       {vj(u"numarul"), 20 + (i * 7 + tip) % 90},
                                       {vj(u"blocat"), i % 4 == 0},
                                       {vj(u"blocat_isj"), i % 9 == 0}});
        }
    }
    store.setList(acte, vj(u"unitati"), unitatiActe);
    store.setList(acte, vj(u"comenzi"), comenzi);
}

} // namespace

void volumJudet(DemoStore &store, int n)
{
    // A request for 1000 is cut to 400, while smaller sizes pass unchanged. Zero or less stops
    // before any step, so the demo school's fixed 120 rows are not added either.
    const int unitati = std::min(n, kUnitatiJudet);
    if (unitati <= 0)
        return;
    volumMruJudet(store, unitati);
    volumRegistruJudet(store, unitati);
    volumLucrariJudet(store, unitati);
    volumIsjJudet(store, unitati);
}

} // namespace demo
