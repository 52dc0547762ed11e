/*
 * Fills the demo store with synthetic library and canteen records and starts the other areas'
 * shares. The records are computed from their index, not at random, so the same `n` over the same
 * store gives the same data. Each share reads its lists, appends to copies and stores them back
 * once at the end. The name lists and the CNP maker also serve the other shares through the
 * functions at the end.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QDate>
#include <QJsonArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace demo {

namespace {

QString vs(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Built once, at the first call, and then shared by reference. The lengths of this list and the
// next set how soon names repeat.
const QStringList &numeVolum()
{
    static const QStringList l = {vs(u"Popescu"), vs(u"Ionescu"), vs(u"Popa"), vs(u"Dumitru"), vs(u"Stan"),
                                  vs(u"Stoica"), vs(u"Gheorghe"), vs(u"Matei"), vs(u"Ciobanu"), vs(u"Rusu"),
                                  vs(u"Munteanu"), vs(u"Constantinescu"), vs(u"Șerban"), vs(u"Moldovan"),
                                  vs(u"Lazăr"), vs(u"Mihăilă"), vs(u"Țurcanu"), vs(u"Bălan"), vs(u"Dobre"),
                                  vs(u"Niță")};
    return l;
}

const QStringList &prenumeVolum()
{
    static const QStringList l = {vs(u"Andrei"), vs(u"Maria"), vs(u"Ioana"), vs(u"Mihai"), vs(u"Elena"),
                                  vs(u"Ștefan"), vs(u"Alexandra"), vs(u"Tudor"), vs(u"Ana"), vs(u"Răzvan"),
                                  vs(u"Bianca"), vs(u"Cătălin"), vs(u"Irina"), vs(u"Ilie"), vs(u"Daria"),
                                  vs(u"Vlad"), vs(u"Teodora"), vs(u"Radu"), vs(u"Sânziana"), vs(u"Gheorghe")};
    return l;
}

const QStringList &cuvinteTitlu()
{
    static const QStringList l = {vs(u"Amintiri"), vs(u"Povești"), vs(u"Istoria"), vs(u"Drumul"), vs(u"Călătorie"),
                                  vs(u"Lumina"), vs(u"Pădurea"), vs(u"Marea"), vs(u"Cartea"), vs(u"Școala"),
                                  vs(u"Țara"), vs(u"Stelele"), vs(u"Gramatica"), vs(u"Fizica"), vs(u"Geografia")};
    return l;
}

// The surname changes with each record and the given name after each full turn of the 20 surnames:
// 0 is "Popescu Andrei", 1 "Ionescu Andrei", 20 "Popescu Maria". The 400 pairs then start again.
// The index must not be negative, as it picks a place in the lists.
QString numeComplet(int i, QString *nume = nullptr, QString *prenume = nullptr)
{
    const QString n = numeVolum().at(i % numeVolum().size());
    const QString p = prenumeVolum().at((i / numeVolum().size()) % prenumeVolum().size());
    if (nume)
        *nume = n;
    if (prenume)
        *prenume = p;
    return n + u' ' + p;
}

// The year changes with each record and the letter every four: 0 is "a V-a A", 4 is "a V-a B", and
// 16 is "a V-a A" again.
QString clasaVolum(int i)
{
    static const QStringList ani = {vs(u"a V-a"), vs(u"a VI-a"), vs(u"a VII-a"), vs(u"a VIII-a")};
    return ani.at(i % ani.size()) + u' ' + QChar(char16_t(u'A' + (i / 4) % 4));
}

void volumBiblioteca(DemoStore &store, int n)
{
    QJsonObject doc = store.document(vs(u"biblioteca"));
    QJsonObject unitati = doc.value(vs(u"unitati")).toObject();
    const QString cheie = QString::number(kUnitateVolum);
    QJsonObject u = unitati.value(cheie).toObject();
    QJsonArray titluri = u.value(vs(u"titluri")).toArray();
    QJsonArray exemplare = u.value(vs(u"exemplare")).toArray();
    QJsonArray clienti = u.value(vs(u"clienti")).toArray();
    // "carte" stands three times so that three titles in five are books.
    static const QStringList tipuri = {vs(u"carte"), vs(u"carte"), vs(u"carte"), vs(u"periodic"), vs(u"manual")};
    // Record `i` is found in each list by adding `i` to that list's base: record 5 has title
    // 100005, copy 1000005 and reader 100005. The readers' base equals kPrimulClientVolum in the
    // header; keep the two equal.
    constexpr int kPrimulTitlu = 100000;
    constexpr int kPrimulExemplar = 1000000;
    constexpr int kPrimulClient = 100000;
    for (int i = 0; i < n; ++i) {
        const int idTitlu = kPrimulTitlu + i;
        const QString cuvant = cuvinteTitlu().at(i % cuvinteTitlu().size());
        // The number keeps titles apart though there are only 15 words: records 0 and 15 are
        // "Amintiri 1" and "Amintiri 16". The author's index goes in steps of 7, so record 3 takes
        // name 21, "Ionescu Maria", and not the name of reader 3.
        titluri.append(QJsonObject{
            {vs(u"id_titlu"), idTitlu},
            {vs(u"titlu"), vs(u"%1 %2").arg(cuvant).arg(i + 1)},
            {vs(u"autorul"), numeComplet(i * 7)},
            {vs(u"isbn"), vs(u"978973%1").arg(i, 7, 10, QChar(u'0'))},
            {vs(u"cota"), vs(u"821.135.1 %1").arg(numeVolum().at(i % numeVolum().size()).left(3).toUpper())},
            {vs(u"tip"), tipuri.at(i % tipuri.size())},
            {vs(u"editura"), vs(u"Editura Demo")},
            {vs(u"anul_aparitiei"), 1990 + i % 35},
            {vs(u"vizibil"), 1},
        });
        // One copy for each title. The inventory numbers start at the value of
        // kPrimulInventarVolum in the header, so the two must change together.
        exemplare.append(QJsonObject{
            {vs(u"id_exemplar"), kPrimulExemplar + i},
            {vs(u"id_titlu"), idTitlu},
            {vs(u"inventar"), 100000 + i},
            {vs(u"cod_bare"), vs(u"BIB%1").arg(100000 + i, 7, 10, QChar(u'0'))},
            {vs(u"regim"), vs(u"imprumut")},
            {vs(u"stare"), vs(u"disponibil")},
            {vs(u"casat"), 0},
            {vs(u"id_gestiune"), 1},
            {vs(u"id_locatie"), 1},
            {vs(u"pret"), 20 + i % 30},
            {vs(u"data_intrarii"), vs(u"2024-09-18")},
        });
        QString nume;
        QString prenume;
        const QString complet = numeComplet(i, &nume, &prenume);
        // Records 0, 10, 20 and so on are staff and have no class; the other nine in ten are
        // pupils.
        const bool elev = i % 10 != 0;
        clienti.append(QJsonObject{
            {vs(u"id_client"), kPrimulClient + i},
            {vs(u"tip"), elev ? vs(u"elev") : vs(u"cadru")},
            {vs(u"nume"), nume},
            {vs(u"prenume"), prenume},
            {vs(u"nume_complet"), complet},
            {vs(u"cnp"), cnpSintetic(i)},
            {vs(u"clasa"), elev ? clasaVolum(i) : QString()},
            {vs(u"email"), QString()},
            {vs(u"telefon"), QString()},
            {vs(u"adresa"), QString()},
        });
    }
    // The JSON values read above are copies, so the changes must be put back from the inside out:
    // lists into the unit, the unit into the units, these into the document. Leaving out one step
    // would lose the new records.
    u.insert(vs(u"titluri"), titluri);
    u.insert(vs(u"exemplare"), exemplare);
    u.insert(vs(u"clienti"), clienti);
    unitati.insert(cheie, u);
    doc.insert(vs(u"unitati"), unitati);
    store.setDocument(vs(u"biblioteca"), doc);
}

// The demo unit's pupils of the catalogue that the canteen does not list yet, added to its
// list under the catalogue's ids, names, CNPs and classes; their ids.
QList<int> eleviCatalogCantina(DemoStore &store)
{
    const QJsonObject catalog = store.document(vs(u"cadre_catalog"));
    // Class names by class number, for the catalogue's pupils carry only the number. A number with
    // no class gives an empty name.
    QHash<int, QString> clase;
    for (const QJsonValue &v : scoala::claseUnitatii(store))
        clase.insert(v.toObject().value(vs(u"id_clasa_siiir")).toInt(), v.toObject().value(vs(u"denumire")).toString());
    QJsonArray elevi = store.list(vs(u"cantina"), vs(u"elevi"));
    // The pupils already listed, so that they are not added again; the list returned holds only
    // those added here.
    QSet<int> listati;
    for (const QJsonValue &v : std::as_const(elevi))
        listati.insert(v.toObject().value(vs(u"id_elev_siiir")).toInt());
    QList<int> noi;
    for (const QJsonValue &v : catalog.value(vs(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        // The catalogue spells this key "id_elevi_siiir", the canteen "id_elev_siiir"; with the
        // wrong one the id would read as 0.
        const int id = e.value(vs(u"id_elevi_siiir")).toInt();
        if (e.value(vs(u"id_unit_sc")).toInt() != kUnitateVolum || listati.contains(id))
            continue;
        // "P" becomes "P.", while a missing initial stays empty instead of leaving a lone dot.
        const QString initiala = e.value(vs(u"initiala_tata")).toString().trimmed();
        elevi.append(QJsonObject{{vs(u"id_elev_siiir"), id}, {vs(u"id_unitate"), kUnitateVolum},
                                 {vs(u"nume"), e.value(vs(u"nume"))},
                                 {vs(u"initiala"), initiala.isEmpty() ? QString() : QString(initiala + u'.')},
                                 {vs(u"prenume"), e.value(vs(u"prenume"))}, {vs(u"cnp"), e.value(vs(u"cnp"))},
                                 {vs(u"clasa"), clase.value(e.value(vs(u"numar_clasa")).toInt())}});
        noi.append(id);
    }
    store.setList(vs(u"cantina"), vs(u"elevi"), elevi);
    return noi;
}

// The payers, each with one of the catalogue's pupils (run after the school's pupils are
// seeded), their invoices and the products.
void volumCantina(DemoStore &store, int n)
{
    const QString doc = vs(u"cantina");
    // This call stores the pupils' list itself, so the list is neither read nor written below.
    const QList<int> eleviNoi = eleviCatalogCantina(store);
    QJsonArray clienti = store.list(doc, vs(u"clienti"));
    QJsonArray facturi = store.list(doc, vs(u"facturi"));
    QJsonArray produse = store.list(doc, vs(u"produse"));
    constexpr int kPrimul = 100000;
    // A fixed day, not today's: the invoices spread over 90 days, from 2026-09-01 to 2026-11-29,
    // whenever the program runs.
    const QDate inceput(2026, 9, 1);
    for (int i = 0; i < n; ++i) {
        // Payers go round the new pupils: with 50 of them, payers 0 and 50 have the same one. With
        // none, 0 stands for no pupil, which also avoids a division by zero, and the payer's list
        // of pupils stays empty.
        const int idElev = eleviNoi.isEmpty() ? 0 : eleviNoi.at(i % eleviNoi.size());
        const int idClient = kPrimul + i;
        const QString parinte = numeVolum().at(i % numeVolum().size());
        const QString prenumeParinte = prenumeVolum().at((i + 3) % prenumeVolum().size());
        // The CNP index starts at 2 * n, clear of the library readers' 0 to n - 1: for n = 100 the
        // payers use 200 to 299.
        clienti.append(QJsonObject{
            {vs(u"id_client"), idClient}, {vs(u"id_unitate"), kUnitateVolum}, {vs(u"tip"), vs(u"PF")},
            {vs(u"denumire"), vs(u"%1 I. %2").arg(parinte, prenumeParinte)},
            {vs(u"adresa"), vs(u"Str. Teilor %1, Demo").arg(i % 90 + 1)}, {vs(u"cnp"), cnpSintetic(2 * n + i)},
            {vs(u"nume"), parinte}, {vs(u"initiala"), vs(u"I.")}, {vs(u"prenume"), prenumeParinte},
            {vs(u"act_tip"), vs(u"CI")}, {vs(u"act_serie"), vs(u"DD")},
            {vs(u"act_nr"), vs(u"%1").arg(200000 + i)}, {vs(u"act_emitent"), vs(u"SPCLEP Demo")},
            {vs(u"act_data"), vs(u"2021-03-11")}, {vs(u"cui"), QString()}, {vs(u"nr_reg_com"), QString()},
            {vs(u"reg_com_data"), QString()}, {vs(u"cod_caen"), QString()}, {vs(u"contact_nume"), QString()},
            {vs(u"contact_act_serie"), QString()}, {vs(u"contact_act_nr"), QString()},
            {vs(u"elevi"), idElev > 0 ? QJsonArray{idElev} : QJsonArray{}}});
        // From 15 to 21 portions at 12.5 each, so the first invoice comes to 187.5 before any tax.
        const int portii = 15 + i % 7;
        const QDate zi = inceput.addDays(i % 90);
        // One invoice for each payer, due 15 days after its date: the first is of 2026-09-01 and
        // due on 2026-09-16.
        facturi.append(QJsonObject{
            {vs(u"id_factura"), kPrimul + i}, {vs(u"id_unitate"), kUnitateVolum}, {vs(u"id_client"), idClient},
            {vs(u"stare"), vs(u"emisa")}, {vs(u"serie"), vs(u"VOL")}, {vs(u"numar"), i + 1},
            {vs(u"data_factura"), zi.toString(Qt::ISODate)},
            {vs(u"data_scadenta"), zi.addDays(15).toString(Qt::ISODate)}, {vs(u"observatii"), QString()},
            {vs(u"linii"), QJsonArray{QJsonObject{{vs(u"denumire"), vs(u"Masă prânz")}, {vs(u"um"), vs(u"porție")},
                                                  {vs(u"cantitate"), portii}, {vs(u"pret_unitar"), 12.5},
                                                  {vs(u"cota_tva"), 9}, {vs(u"id_elev_siiir"), idElev},
                                                  {vs(u"id_produs"), 1}}}}});
        produse.append(QJsonObject{{vs(u"id_produs"), kPrimul + i}, {vs(u"id_unitate"), kUnitateVolum},
                                   {vs(u"denumire"), vs(u"Produs %1").arg(i + 1)}, {vs(u"um"), vs(u"buc")},
                                   {vs(u"pret"), 1 + i % 20}, {vs(u"cota_tva"), 9}});
    }
    store.setList(doc, vs(u"clienti"), clienti);
    store.setList(doc, vs(u"facturi"), facturi);
    store.setList(doc, vs(u"produse"), produse);
}

} // namespace

// Builds the 12 digits from sex, birth date, county and serial, then adds the control digit.
// Record 0 is a girl born on 2000-01-01 in county 01 with serial 001: the digits 600010101001 have
// the weighted sum 36, 36 % 11 is 3, and the CNP is 6000101010013. Date and county repeat together
// only after 20 * 12 * 28 * 42 = 282240 records, when the serial is another one. The index must
// not be negative.
QString cnpSintetic(int i)
{
    // Born 2000-2019 on a day below 29, in one of the 42 counties, serial from the record.
    const QDate nastere(2000 + i % 20, 1 + (i / 20) % 12, 1 + (i / 240) % 28);
    const int an = nastere.year();
    // The first digit gives both sex and century: 5 and 6 are a boy and a girl born from 2000 on.
    // Odd records are boys.
    const int sex = an >= 2000 ? (i % 2 ? 5 : 6) : (i % 2 ? 1 : 2);
    const int judet = 1 + (i / 6720) % 42;
    const int serie = 1 + i % 999;
    QString s = QString::number(sex) + QStringLiteral("%1%2%3%4%5")
                                           .arg(an % 100, 2, 10, QChar(u'0'))
                                           .arg(nastere.month(), 2, 10, QChar(u'0'))
                                           .arg(nastere.day(), 2, 10, QChar(u'0'))
                                           .arg(judet, 2, 10, QChar(u'0'))
                                           .arg(serie, 3, 10, QChar(u'0'));
    // The standard's weights, one for each of the 12 digits before the control digit.
    static constexpr int kPonderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int k = 0; k < 12; ++k)
        suma += s.at(k).digitValue() * kPonderi[k];
    // A remainder of 10 would take two digits, so the rule makes it 1.
    const int rest = suma % 11;
    s.append(QString::number(rest == 10 ? 1 : rest));
    return s;
}

// Opens the file's own name maker to the other shares, so that an index gives the same person's
// name there as among the library's readers.
QString numeSintetic(int i, QString *nume, QString *prenume)
{
    return numeComplet(i, nume, prenume);
}

QString numeFamilieSintetic(int i)
{
    return numeVolum().at(i % numeVolum().size());
}

// The given name changes with each record here, but only every 20 in numeSintetic: index 1 gives
// "Maria" here and "Ionescu Andrei" there.
QString prenumeSintetic(int i)
{
    return prenumeVolum().at(i % prenumeVolum().size());
}

// The order counts: the loans go over the library's copies and readers, so volumCirculatie follows
// volumBiblioteca, and the canteen takes its payers' pupils from the catalogue, so volumCantina
// follows volumScoala. Zero or a negative `n` leaves the store as it was.
void seedVolum(DemoStore &store, int n)
{
    if (n <= 0)
        return;
    volumBiblioteca(store, n);
    volumCirculatie(store, n);
    volumCondica(store, n);
    volumForum(store, n);
    seedVolumSecretariat(store, n);
    volumListe(store, n);
    volumScoala(store, n);
    volumCantina(store, n);
    volumJudet(store, n);
    volumOrar(store, n);
}

} // namespace demo
