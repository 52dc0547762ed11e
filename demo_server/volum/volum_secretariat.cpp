/*
 * Seeds the secretariat's screens with n records of each kind: clients with contracts, letters and
 * minutes, registry entries, and pupils with their transcripts and register lines. Each of the
 * three steps reads its lists from the store, appends to them and writes them back, so what was
 * there is kept. Linked records are made with the same loop counter, and their links are computed
 * ids rather than searches. The steps work on different documents, but they must be given the same
 * n, because it separates the blocks of synthetic personal codes they use.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"
#include "demo_server/handlers/registru_demo.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace demo {

namespace {

QString vsec(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The demo unit's subscriber in the contracts back office, and a category of its own.
constexpr int kAbonatVolum = 1;
// Every contract, letter and set of minutes made here carries this category, which sets them apart
// by one field.
constexpr int kCategorieVolum = 4;
constexpr int kPrimulVolumSec = 100000;

// The first id after the lists' own (from 100000), so that a second seeding adds records.
int primulIdLiber(std::initializer_list<std::pair<const QJsonArray *, const char16_t *>> liste)
{
    // Each list comes with the name of its id field, and the highest id over all of them decides.
    // Lists with ids below 100000, or with none, leave the start at 100000; a list that reaches
    // 100049 moves it to 100050. Passing several lists gives one number that is free in each, so
    // paired records can share it.
    int primul = kPrimulVolumSec;
    for (const auto &[lista, cheie] : liste)
        for (const QJsonValue &v : *lista)
            primul = std::max(primul, v.toObject().value(vsec(cheie)).toInt() + 1);
    return primul;
}

void volumContracte(DemoStore &store, int n)
{
    const QString doc = vsec(u"contracte");
    QJsonArray clienti = store.list(doc, vsec(u"clienti"));
    QJsonArray contracte = store.list(doc, vsec(u"contracte"));
    static const QStringList stari = {vsec(u"activ"), vsec(u"activ"), vsec(u"draft"), vsec(u"expirat"),
                                      vsec(u"reziliat")};
    const QDate inceput(2026, 1, 5);
    // A client and its contract get the same id, so the start has to be free in both lists. It is
    // also used further down to link letters and minutes, so it must be taken before anything is
    // appended.
    const int primul = primulIdLiber({{&clienti, u"id"}, {&contracte, u"id"}});
    for (int i = 0; i < n; ++i) {
        const int id = primul + i;
        // One client in three is a person and has a personal code; the others are companies with a
        // tax code and a company name. Exactly one of the two codes is filled in.
        const bool pf = i % 3 == 0;
        const QString nume = numeSintetic(i);
        clienti.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"abonat_id"), kAbonatVolum}, {vsec(u"tip_persoana"), pf ? vsec(u"PF") : vsec(u"PJ")},
            {vsec(u"denumire"), pf ? nume : vsec(u"%1 Servicii SRL").arg(nume)},
            {vsec(u"cif"), pf ? QString() : vsec(u"RO%1").arg(40000000 + i)},
            {vsec(u"cnp"), pf ? cnpSintetic(3 * n + i) : QString()},
            {vsec(u"cod_client"), vsec(u"V%1").arg(i + 1, 5, 10, QChar(u'0'))},
            {vsec(u"adresa"), vsec(u"Str. Morilor nr. %1").arg(i % 120 + 1)}, {vsec(u"localitate"), vsec(u"Demoville")},
            {vsec(u"judet"), vsec(u"Demo")}, {vsec(u"tara"), vsec(u"România")}, {vsec(u"nume_contact"), nume},
            {vsec(u"telefon"), vsec(u"0723%1").arg(i, 6, 10, QChar(u'0'))}, {vsec(u"activ"), 1}});
        const QDate zi = inceput.addDays(i % 300);
        // Every fourth contract runs for a month, the rest for a year. addMonths falls back to the
        // last day when the month is too short: contract 24 starts on 2026-01-29 and ends on
        // 2026-02-28.
        const bool lunar = i % 4 == 0;
        // Values go from 500 to 5375 in steps of 125 and start again every 40 contracts. The
        // status list names "activ" twice, so two contracts in five are active.
        contracte.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"abonat_id"), kAbonatVolum}, {vsec(u"client_id"), id},
            {vsec(u"categorie_id"), kCategorieVolum}, {vsec(u"numar_contract"), vsec(u"%1/2026").arg(100 + i)},
            {vsec(u"titlu"), vsec(u"Contract de prestări servicii %1").arg(i + 1)},
            {vsec(u"data_inregistrare"), zi.toString(Qt::ISODate)}, {vsec(u"data_inceput"), zi.toString(Qt::ISODate)},
            {vsec(u"data_sfarsit"), zi.addMonths(lunar ? 1 : 12).toString(Qt::ISODate)},
            {vsec(u"tip_periodicitate"), lunar ? vsec(u"lunar") : vsec(u"anual")}, {vsec(u"regenerare_automata"), 0},
            {vsec(u"luna_regenerare"), QJsonValue()}, {vsec(u"an_regenerare"), QJsonValue()},
            {vsec(u"valoare_totala"), 500 + (i % 40) * 125}, {vsec(u"moneda"), vsec(u"RON")},
            {vsec(u"status"), stari.at(i % stari.size())}, {vsec(u"observatii"), QJsonValue()},
            {vsec(u"aplica_semnatura"), 0}, {vsec(u"activ"), 1}});
    }
    store.setList(doc, vsec(u"clienti"), clienti);
    store.setList(doc, vsec(u"contracte"), contracte);

    // Letters and minutes to the same clients.
    const QString ap = vsec(u"adrese_pv");
    QJsonArray adrese = store.list(ap, vsec(u"adrese"));
    QJsonArray procese = store.list(ap, vsec(u"procese_verbale"));
    // Letters and minutes live in another document and have their own numbering, so this start may
    // differ from the clients'.
    const int primulAp = primulIdLiber({{&adrese, u"id"}, {&procese, u"id"}});
    for (int i = 0; i < n; ++i) {
        const int id = primulAp + i;
        // Rebuilds the id given to client i in the first loop. It serves as contract_id as well,
        // because each contract has its client's id.
        const int idClient = primul + i;
        const QDate zi = inceput.addDays(i % 300);
        const QString stare = i % 3 == 0 ? vsec(u"draft") : vsec(u"finalizat");
        adrese.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"abonat_id"), kAbonatVolum}, {vsec(u"client_id"), idClient},
            {vsec(u"categorie_id"), kCategorieVolum}, {vsec(u"numar_adresa"), QString::number(100 + i)},
            {vsec(u"subiect"), vsec(u"Solicitare informații %1").arg(i + 1)}, {vsec(u"data_adresa"), zi.toString(Qt::ISODate)},
            {vsec(u"destinatar"), numeSintetic(i)}, {vsec(u"status"), stare}, {vsec(u"observatii"), QJsonValue()},
            {vsec(u"aplica_semnatura"), 0}});
        // The minutes share date and status with the letter of the same i, and their reference
        // month and year are taken from that date. The value is stored as text here, unlike the
        // contract's number: i = 250 gives "350.00".
        procese.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"abonat_id"), kAbonatVolum}, {vsec(u"client_id"), idClient},
            {vsec(u"categorie_id"), kCategorieVolum}, {vsec(u"contract_id"), idClient},
            {vsec(u"numar_pv"), QString::number(100 + i)}, {vsec(u"titlu"), vsec(u"Proces verbal de recepție %1").arg(i + 1)},
            {vsec(u"data_pv"), zi.toString(Qt::ISODate)}, {vsec(u"perioada_referinta_luna"), zi.month()},
            {vsec(u"perioada_referinta_an"), zi.year()}, {vsec(u"valoare_totala"), vsec(u"%1.00").arg(100 + i % 900)},
            {vsec(u"moneda"), vsec(u"RON")}, {vsec(u"status"), stare}, {vsec(u"observatii"), QJsonValue()},
            {vsec(u"aplica_semnatura"), 0}});
    }
    store.setList(ap, vsec(u"adrese"), adrese);
    store.setList(ap, vsec(u"procese_verbale"), procese);
}

// The registry's 2026 year of the demo unit, after the demo's own entries.
void volumRegistru(DemoStore &store, int n)
{
    static const QStringList emitenti = {vsec(u"Inspectoratul Școlar Județean Demo"), vsec(u"Primăria Comunei Demo"),
                                         vsec(u"Casa Corpului Didactic Demo"), vsec(u"Asociația de Părinți Demo")};
    static const QStringList continuturi = {vsec(u"Cerere de transfer elev"), vsec(u"Solicitare adeverință de elev"),
                                            vsec(u"Adresă privind situația statistică"), vsec(u"Factură utilități")};
    constexpr int kAnul2026 = 9;
    // The registry seeds its own entries on its first read; after them, or after what is there.
    QJsonObject registru = store.document(vsec(u"registru_documente"));
    // If the list was never stored, the demo entries are fetched here and saved with the new ones,
    // since writing only the synthetic entries would leave them out. A list that is stored but
    // empty stays as it is.
    QJsonArray docs = registru.contains(vsec(u"documente")) ? registru.value(vsec(u"documente")).toArray()
                                                           : registruDocumenteDemo();
    int id = 0;
    int numar = 0;
    for (const QJsonValue &v : std::as_const(docs)) {
        // The document id runs across all years, while the registry number runs within one year,
        // so only entries of kAnul2026 count for it. With ids up to 12 and that year's numbers up
        // to 7, the first new entry gets id 13 and number 8.
        id = std::max(id, v.toObject().value(vsec(u"id_document")).toInt());
        if (v.toObject().value(vsec(u"id_anul")).toInt() == kAnul2026)
            numar = std::max(numar, v.toObject().value(vsec(u"numarul")).toInt());
    }
    const QDate inceput(2026, 1, 5);
    for (int i = 0; i < n; ++i) {
        // 340 days from 5 January end on 10 December, so every entry stays within 2026, and so
        // does the issuer's date two days earlier.
        const QDate zi = inceput.addDays(i % 340);
        const QString data = zi.toString(Qt::ISODate);
        // The same i % 5 test chooses the name here and the user id below; they have to change
        // together so that the entry and its history show one user.
        const QString cine = i % 5 == 0 ? vsec(u"Ionescu Elena") : vsec(u"Popescu Maria");
        // Every seventh entry comes from a synthetic person, the others from the four issuers in
        // turn. The content changes every third entry, so issuer and content combine differently:
        // entry 10 has the third issuer and, from 10 / 3 = 3, the fourth content.
        docs.append(QJsonObject{
            {vsec(u"id_document"), ++id}, {vsec(u"id_anul"), kAnul2026}, {vsec(u"numarul"), ++numar},
            {vsec(u"data"), data}, {vsec(u"emitent"), i % 7 == 0 ? numeSintetic(i) : emitenti.at(i % emitenti.size())},
            {vsec(u"numar_emitent"), QString::number(5000 + i)}, {vsec(u"data_emitent"), zi.addDays(-2).toString(Qt::ISODate)},
            {vsec(u"continut_pe_scurt"), continuturi.at((i / 3) % continuturi.size())},
            {vsec(u"compartmentul"), i % 3 == 0 ? 3 : 2}, {vsec(u"data_expedierii"), QString()},
            {vsec(u"modul_de_rezolvare"), i % 4 == 0 ? 1 : 2}, {vsec(u"destinatar"), i % 5 == 0 ? 1 : 2},
            {vsec(u"nr_de_conexare"), QString()}, {vsec(u"anulat"), false}, {vsec(u"rezervat"), false},
            {vsec(u"motiv_anulare"), QJsonValue()}, {vsec(u"id_users"), i % 5 == 0 ? 3 : 1},
            {vsec(u"utilizator_nume"), cine}, {vsec(u"are_fisier"), false},
            {vsec(u"istoric"), QJsonArray{QJsonObject{{vsec(u"actiune"), vsec(u"Înregistrare")},
                                                      {vsec(u"la"), QString(data + vsec(u" 09:00:00"))},
                                                      {vsec(u"cine"), cine}}}}});
    }
    registru.insert(vsec(u"documente"), docs);
    store.setDocument(vsec(u"registru_documente"), registru);
}

// The own pupil base, the lower secondary transcripts and the lower secondary register of
// the demo unit: what those screens read of the school's pupils (not its classes).
void volumFoiSiRegistre(DemoStore &store, int n)
{
    const QString fm = vsec(u"foi_matricole");
    QJsonArray baza = store.list(fm, vsec(u"baza_proprie"));
    QJsonArray documente = store.list(fm, vsec(u"documente"));
    const QString rm = vsec(u"registru_matricol");
    QJsonArray intrari = store.list(rm, vsec(u"intrari"));
    constexpr int kJudetVolum = 99;
    // One id is used for the pupil's base record, transcript and register line, so it must be free
    // in all three lists, even though the first names its field differently.
    const int primul = primulIdLiber({{&baza, u"id_baza"}, {&documente, u"id"}, {&intrari, u"id"}});
    for (int i = 0; i < n; ++i) {
        QString nume;
        QString prenume;
        numeSintetic(i, &nume, &prenume);
        nume = nume.toUpper();
        prenume = prenume.toUpper();
        const QString cnp = cnpSintetic(4 * n + i);
        // Two of the records hold the personal code as a JSON number and the register line holds
        // it as text. A 13-digit code is below 2^53, so the double keeps every digit.
        const double cnpNumar = static_cast<double>(cnp.toLongLong());
        // The birth date is read out of the personal code: after the first digit come two digits
        // each for year, month and day, so 12, 03 and 04 mean 2012-03-04. Adding 2000 holds only
        // for people born in this century.
        const QDate nastere = QDate(2000 + cnp.mid(1, 2).toInt(), cnp.mid(3, 2).toInt(), cnp.mid(5, 2).toInt());
        const int id = primul + i;
        // A volume holds 500 pupils, and numbers start again in each: pupil 1234 is in volume 3 at
        // number 235, on page 35.
        baza.append(QJsonObject{
            {vsec(u"id_baza"), id}, {vsec(u"id_judet"), kJudetVolum}, {vsec(u"id_unit_sc"), kUnitateVolum},
            {vsec(u"id_user"), 1}, {vsec(u"cnp"), cnpNumar}, {vsec(u"nume"), nume}, {vsec(u"initiala_tatalui"), vsec(u"I")},
            {vsec(u"prenume1"), prenume}, {vsec(u"prenume2"), QJsonValue()}, {vsec(u"prenume3"), QJsonValue()},
            {vsec(u"data_nasterii"), nastere.toString(Qt::ISODate)}, {vsec(u"localitate_nasterii"), vsec(u"Demo")},
            {vsec(u"nationalitate"), vsec(u"română")}, {vsec(u"volumul"), QString::number(1 + i / 500)},
            {vsec(u"numarul"), QString::number(1 + i % 500)}, {vsec(u"pagina"), QString::number(1 + i % 200)},
            {vsec(u"filiera"), QJsonValue()}, {vsec(u"profil"), QJsonValue()},
            {vsec(u"specializare_calificare"), QJsonValue()}, {vsec(u"domeniu"), QJsonValue()},
            {vsec(u"data_creare"), vsec(u"2025-09-01 10:00:00")}, {vsec(u"data_modificare"), vsec(u"2025-09-01 10:00:00")}});
        // Built once and used by both the transcript and the register line, so that they show the
        // same number; pupil 1234 gets "1235/I/3".
        const QString matricol = vsec(u"%1/I/%2").arg(i + 1).arg(1 + i / 500);
        documente.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"nivel"), vsec(u"gim")}, {vsec(u"id_unit_sc"), kUnitateVolum},
            {vsec(u"master"),
             QJsonObject{{vsec(u"id_judet"), kJudetVolum}, {vsec(u"id_unit_sc"), kUnitateVolum}, {vsec(u"cnp"), cnpNumar},
                         {vsec(u"nr_registru"), 1000 + i}, {vsec(u"data_registru"), vsec(u"2025-09-01")},
                         {vsec(u"numele_prenumele"), QString(nume + u' ' + prenume)}, {vsec(u"nume"), nume},
                         {vsec(u"prenume"), prenume}, {vsec(u"nr_matricol"), matricol},
                         {vsec(u"unitate"), vsec(u"ȘCOALA GIMNAZIALĂ NR. 1 DEMO")}, {vsec(u"nationalitatea"), vsec(u"română")},
                         {vsec(u"data_si_locul_nasterii"), QString(nastere.toString(vsec(u"dd.MM.yyyy")) + vsec(u", Demo"))},
                         {vsec(u"tata"), vsec(u"Ion")}, {vsec(u"mama"), vsec(u"Maria")},
                         {vsec(u"adeve_matrico"), vsec(u"FOAIE MATRICOLĂ")}, {vsec(u"mentiuni"), QString()}}},
            {vsec(u"pag1"), QJsonArray()}, {vsec(u"discipline"), QJsonArray()}});
        intrari.append(QJsonObject{
            {vsec(u"id"), id}, {vsec(u"cnp"), cnp}, {vsec(u"id_unit"), kUnitateVolum}, {vsec(u"registru"), vsec(u"gim")},
            {vsec(u"blocat"), 0}, {vsec(u"nr_matricol"), matricol}, {vsec(u"volum"), vsec(u"I")},
            {vsec(u"note_anuale_json"), QString()}, {vsec(u"nume"), nume}, {vsec(u"prenume"), prenume},
            {vsec(u"ultima_clasa"), vsec(u"a VIII-a")}, {vsec(u"status_elev"), vsec(u"activ")},
            {vsec(u"an_absolvire"), 2026 + i % 4}, {vsec(u"nationalitatea"), vsec(u"română")},
            {vsec(u"nume_tata"), vsec(u"Ion")}, {vsec(u"nume_mama"), vsec(u"Maria")}});
    }
    store.setList(fm, vsec(u"baza_proprie"), baza);
    store.setList(fm, vsec(u"documente"), documente);
    store.setList(rm, vsec(u"intrari"), intrari);
}

} // namespace

// There is no guard on n: with zero the loops don't run and the lists are written back unchanged,
// except that a registry not stored before is now saved with its demo entries.
void seedVolumSecretariat(DemoStore &store, int n)
{
    volumContracte(store, n);
    volumRegistru(store, n);
    volumFoiSiRegistre(store, n);
}

} // namespace demo
