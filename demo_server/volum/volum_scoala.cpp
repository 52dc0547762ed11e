/*
 * Builds one synthetic school and spreads it over several store documents that must agree on their
 * ids. volumScoala turns a requested volume into numbers of pupils, classes and teachers, and
 * seedScoala bounds them, makes the pupil list once and passes it to the writers. The shared keys
 * are plain offsets: class c is kIdClasaScoala + c in the unit's documents and kNumarClasaScoala +
 * c in the catalogue, so a base or the class order can't be changed in one writer alone. The
 * tutor's step reads the absences the catalogue step stored, so it has to run after it.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

// The demo unit's school at a real size, on the documents the teacher's, form tutor's,
// catalogue administration's and unit staff's handlers answer from: cadre_catalog (classes,
// pupils, grades, absences, observations: the school's records), cadre_diriginte (the tutor's
// class and its own data of the pupils), clase (the
// unit's classes and pupils), cadre_clase (staff, classes and their links) and cataloage.
// Its classes take letters the demo's own classes do not use, and its pupils a second given
// name, so that no synthetic record shares a name with a demo one.

namespace demo {

namespace {

// The literal is read up to its terminating zero and converted to a new QString, which is why the
// larger fixed lists below are function-local statics, built once on first use.
QString vsc(const char16_t *s)
{
    return QString::fromUtf16(s);
}

constexpr int kIdClasaScoala = 6001;       // cadre_clase / clase ids
constexpr int kNumarClasaScoala = kPrimaClasaScoala;   // catalogue class numbers (SIIIR)
constexpr int kIdElevScoala = 300001;
constexpr int kIdCadruScoala = 20001;
// Each writer starts its own counter here and shares it among the lists it fills, so ids are
// unique within one writer's records but recur between the catalogue and the staff documents.
constexpr int kIdInregistrareScoala = 5000001;   // grades, absences, observations, links
constexpr int kCnpElevScoala = 900000;
constexpr int kCnpCadruScoala = 950000;
constexpr int kElevDemo = 1;               // the demo pupil (the pupil's own screens)
const QDate kInceputAn(2026, 9, 14);

// elevScoala fills this by position in a braced list. Four of the fields are QStrings, so swapping
// two of them here would still compile and would silently mix up the values.
struct ElevScoala
{
    int id = 0;
    int numarClasa = 0;
    QString cnp;
    QString nume;
    QString initiala;
    QString prenume;
    bool calificative = false;
};

int anulClasei(int c)
{
    return c / 5;   // five classes a year of study, I to XII
}

QString numeClasaScoala(int c)
{
    static const QStringList romane = {vsc(u"I"),   vsc(u"II"), vsc(u"III"), vsc(u"IV"),
                                       vsc(u"V"),   vsc(u"VI"), vsc(u"VII"), vsc(u"VIII"),
                                       vsc(u"IX"),  vsc(u"X"),  vsc(u"XI"),  vsc(u"XII")};
    // With the 60 classes seedScoala allows, the index ends at 11; the min keeps a larger c on
    // year XII instead of reading past the list. Class 23 gives 23 / 5 = 4 and C + 3, so "a V-a
    // F".
    const QString an = romane.at(std::min<qsizetype>(anulClasei(c), romane.size() - 1));
    return vsc(u"a %1-a %2").arg(an).arg(QChar(char16_t(u'C' + c % 5)));
}

ElevScoala elevScoala(int i, int clase)
{
    // Pupils are dealt out to the classes in turn, so class sizes differ by one at most, and the
    // members of a class sit clase places apart in the list.
    const int c = i % clase;
    QString al2 = prenumeSintetic(i / 400 + 3);
    // Avoids giving a pupil the same name twice. For pupils 60 to 79 both indexes are 3, so the
    // second name is taken from index 4 instead.
    if (al2 == prenumeSintetic(i / 20))
        al2 = prenumeSintetic(i / 400 + 4);
    static const QString initiale = vsc(u"ABCDEFGHIMNPRST");
    return {kIdElevScoala + i,
            kNumarClasaScoala + c,
            cnpSintetic(kCnpElevScoala + i),
            numeFamilieSintetic(i).toUpper(),
            QString(initiale.at(i % initiale.size())),
            (prenumeSintetic(i / 20) + u' ' + al2).toUpper(),
            anulClasei(c) < 4};
}

// Turns a day offset from the start of the school year into an ISO date: 0 is 2026-09-14 and 89 is
// 2026-12-12.
QString zi(int zile)
{
    return kInceputAn.addDays(zile).toString(Qt::ISODate);
}

// The name is a plain pointer to a literal so that the table below can be constexpr, which a
// QString member would prevent.
struct Disciplina
{
    int id;
    const char16_t *nume;
};

constexpr Disciplina kDisciplineScoala[] = {{21, u"Limba engleză"}, {22, u"Limba franceză"}};

// The mark's id and its text are derived from the same remainder and have to stay in step. With
// valoare = 8, a qualifier pupil gets 8 % 4 = 0, so id 12 and "FB"; a numeric one gets 8 % 6 = 2,
// so id 8 and the text "7", as numeric ids are one above the mark. valoare must not be negative.
QJsonObject nota(int id, int idElev, int d, bool calificative, int valoare, int zile)
{
    static const QStringList califs = {vsc(u"FB"), vsc(u"B"), vsc(u"S"), vsc(u"I")};
    const Disciplina &disc = kDisciplineScoala[d % 2];
    const int idNota = calificative ? 12 + valoare % 4 : 6 + valoare % 6;   // FB..I, or 5 to 10
    const QString text = calificative ? califs.at(valoare % 4) : QString::number(idNota - 1);
    return {{vsc(u"id_note_catalog"), id},     {vsc(u"id_elevi_siiir"), idElev},
            {vsc(u"id_disciplina"), disc.id},  {vsc(u"disciplina"), QString::fromUtf16(disc.nume)},
            {vsc(u"id_nota"), idNota},         {vsc(u"nota"), text},
            {vsc(u"data"), zi(zile)}};
}

QJsonObject absenta(int id, int idElev, int d, bool motivata, int zile)
{
    const Disciplina &disc = kDisciplineScoala[d % 2];
    return {{vsc(u"id_absenta"), id},        {vsc(u"id_elevi_siiir"), idElev},
            {vsc(u"id_disciplina"), disc.id}, {vsc(u"disciplina"), QString::fromUtf16(disc.nume)},
            {vsc(u"data"), zi(zile)},        {vsc(u"motivat"), motivata ? 1 : 0}};
}

// The three lists are parallel: one k % 5 picks the kind, the emoji and the category, so an entry
// added to one needs its partner in the others. k = 7 picks index 2, a negative remark about
// homework with no emoji, for the second subject, dated 2026-09-21.
QJsonObject observatie(int id, const QString &cnp, int k, const QString &profesor)
{
    static const QStringList emoji = {vsc(u"⭐"), QString(), QString(), QString(), QString()};
    static const QStringList categorii = {vsc(u"Foarte activ"), vsc(u"Participare"), vsc(u"Temă nefăcută"),
                                          vsc(u"Ajută colegii"), vsc(u"Întârziere")};
    static const QStringList tipuri = {vsc(u"pozitiv"), vsc(u"pozitiv"), vsc(u"negativ"), vsc(u"pozitiv"),
                                       vsc(u"negativ")};
    return {{vsc(u"id"), id},
            {vsc(u"elev_cnp"), cnp},
            {vsc(u"tip"), tipuri.at(k % tipuri.size())},
            {vsc(u"emoji"), emoji.at(k % emoji.size())},
            {vsc(u"categorie"), categorii.at(k % categorii.size())},
            {vsc(u"mesaj"), vsc(u"Observația %1 a profesorului.").arg(k + 1)},
            {vsc(u"profesor"), profesor},
            {vsc(u"disciplina"), QString::fromUtf16(kDisciplineScoala[k % 2].nume)},
            {vsc(u"creat_la"), QString(kInceputAn.addDays(k % 90).toString(vsc(u"yyyy-MM-dd")) + vsc(u" 10:00:00"))}};
}

// The name of the catalogue's teacher, the author of its observations.
QString profesorCatalog(const DemoStore &store)
{
    const QString cnp = store.document(vsc(u"cadre_catalog")).value(vsc(u"profesor")).toString();
    for (const QJsonValue &c : store.list(vsc(u"conturi"), vsc(u"cadre")))
        if (c.toObject().value(vsc(u"cnp")).toString() == cnp)
            return c.toObject().value(vsc(u"nume")).toString() + u' ' + c.toObject().value(vsc(u"prenume")).toString();
    return {};
}

// The teacher's catalogue, which the catalogue administration shares.
void catalogScoala(DemoStore &store, const QList<ElevScoala> &elevi, int clase, int extraDemo)
{
    const QString doc = vsc(u"cadre_catalog");
    QJsonObject d = store.document(doc);
    // The new classes borrow the unit's name from the first class already stored. With no class
    // there, at(0) is undefined and the name comes out empty.
    const QString unitate = d.value(vsc(u"clase")).toArray().at(0).toObject().value(vsc(u"nume_unitate")).toString();
    QJsonArray cl = d.value(vsc(u"clase")).toArray();
    const QString profesor = profesorCatalog(store);
    for (int c = 0; c < clase; ++c)
        cl.append(QJsonObject{{vsc(u"id_clase"), kIdClasaScoala + c},   {vsc(u"nume_clasa"), numeClasaScoala(c)},
                              {vsc(u"id_unit_sc"), kUnitateVolum},       {vsc(u"anull"), 5},
                              {vsc(u"judet"), 99},                       {vsc(u"numar_clasa"), kNumarClasaScoala + c},
                              {vsc(u"nume_unitate"), unitate},
                              {vsc(u"siiir"), kNumarClasaScoala + c}});
    QJsonArray ev = d.value(vsc(u"elevi")).toArray();
    QJsonArray note = d.value(vsc(u"note")).toArray();
    QJsonArray absente = d.value(vsc(u"absente")).toArray();
    QJsonArray observatii = d.value(vsc(u"observatii")).toArray();
    // One counter serves marks, absences and observations, so no two records of this pass share an
    // id, even across the three lists.
    int id = kIdInregistrareScoala;
    for (qsizetype k = 0; k < elevi.size(); ++k) {
        const ElevScoala &e = elevi.at(k);
        const int i = static_cast<int>(k);
        QJsonObject elev{{vsc(u"id_elevi_siiir"), e.id},   {vsc(u"numar_clasa"), e.numarClasa},
                         {vsc(u"cnp"), e.cnp},              {vsc(u"nume"), e.nume},
                         {vsc(u"initiala_tata"), e.initiala}, {vsc(u"prenume"), e.prenume},
                         {vsc(u"blocat"), 0},               {vsc(u"calificativ"), e.calificative ? 1 : 0},
                         {vsc(u"id_unit_sc"), kUnitateVolum}};
        // Only the first class gets these three fields. The e-mail flag follows the address, so a
        // pupil with an empty address is never marked as receiving mail.
        if (e.numarClasa == kNumarClasaScoala) {
            // The tutor's class: the parents' e-mail and the remark, shared with the administration.
            const bool cuEmail = i % 4 != 0;
            elev.insert(vsc(u"email_corespondenta"), cuEmail ? vsc(u"parinte.%1@demo.ro").arg(e.id) : QString());
            elev.insert(vsc(u"primesc_email"), cuEmail ? 1 : 0);
            elev.insert(vsc(u"mentiuni"), i % 10 == 0 ? vsc(u"Scutit medical la educație fizică") : QString());
        }
        ev.append(elev);
        // Volume varies with position: four to seven marks, two to four absences, and an
        // observation for one pupil in three. Pupil 5 gets 4 + 1 = 5 marks, 2 + 2 = 4 absences and
        // no observation. The % 90 keeps the dates in the first 90 days of the school year.
        for (int j = 0; j < 4 + i % 4; ++j)
            note.append(nota(id++, e.id, j, e.calificative, i * 3 + j * 5, (i * 7 + j * 11) % 90));
        for (int j = 0; j < 2 + i % 3; ++j)
            absente.append(absenta(id++, e.id, j, j % 2 == 1, (i * 5 + j * 13) % 90));
        if (i % 3 == 0)
            observatii.append(observatie(id++, e.cnp, i, profesor));
    }
    // The demo pupil's own lists (its marks, absences and the teacher's observations of it).
    QString cnpDemo;
    // Searches the combined list, the stored pupils and the new ones. If the demo pupil is not
    // there, cnpDemo stays empty and only the observations below are skipped, since they are keyed
    // by personal code while marks and absences use the pupil's id.
    for (const QJsonValue &v : ev)
        if (v.toObject().value(vsc(u"id_elevi_siiir")).toInt() == kElevDemo)
            cnpDemo = v.toObject().value(vsc(u"cnp")).toString();
    for (int j = 0; j < extraDemo; ++j) {
        note.append(nota(id++, kElevDemo, j, false, j, j % 95));
        // Starting at day 95 puts these absences after the school's own, which end at day 89, and
        // adding j gives each a day of its own: j = 0, 3 and 6 fall on days 95, 98 and 101.
        if (j % 3 == 0)
            absente.append(absenta(id++, kElevDemo, j, j % 2 == 0, 95 + j));
        if (!cnpDemo.isEmpty())
            observatii.append(observatie(id++, cnpDemo, j, profesor));
    }
    d.insert(vsc(u"clase"), cl);
    d.insert(vsc(u"elevi"), ev);
    d.insert(vsc(u"note"), note);
    d.insert(vsc(u"absente"), absente);
    d.insert(vsc(u"observatii"), observatii);
    // The document is replaced as a whole; until this call the store still holds the old lists.
    store.setDocument(doc, d);
}

// The form tutor's second class: the school's first one, with its pupils' addresses, register
// entries and phones (the tutor's own; e-mails and remarks are on the school's records) and the absences the tutor has to excuse (the school's, after the catalogue's).
void diriginteScoala(DemoStore &store, const QList<ElevScoala> &elevi)
{
    const QString doc = vsc(u"cadre_diriginte");
    QJsonObject d = store.document(doc);
    QJsonArray absente = store.list(vsc(u"cadre_catalog"), vsc(u"absente"));
    // The id follows from the absences already in the catalogue, so catalogScoala must have stored
    // its own before this runs. They are also the base of the list written back at the end, so
    // none of them is lost.
    int id = store.nextId(vsc(u"absente"), absente, vsc(u"id_absenta"));
    QJsonArray cl = d.value(vsc(u"clase")).toArray();
    cl.append(QJsonObject{{vsc(u"clasa_siiir"), kNumarClasaScoala}, {vsc(u"id_unit_sc"), kUnitateVolum},
                          {vsc(u"anull"), 5}});
    QJsonArray ev = d.value(vsc(u"elevi")).toArray();
    for (qsizetype k = 0; k < elevi.size(); ++k) {
        const ElevScoala &e = elevi.at(k);
        if (e.numarClasa != kNumarClasaScoala)
            continue;
        const int i = static_cast<int>(k);
        ev.append(QJsonObject{
            {vsc(u"id_elevi_siiir"), e.id},
            {vsc(u"are_adresa"), false},
            {vsc(u"adresa"), vsc(u"Str. Teilor nr. %1").arg(i % 90 + 1)},
            {vsc(u"localitate"), vsc(u"Demo")},
            {vsc(u"are_registru"), i % 2 == 0},
            {vsc(u"registru"), QJsonObject{{vsc(u"numar"), 1000 + i}, {vsc(u"volumul"), vsc(u"III")},
                                           {vsc(u"pagina"), 1 + i % 200}}},
            {vsc(u"telefon"), vsc(u"0722 %1").arg(100000 + i)},
            {vsc(u"email_returnat"), 0},
            {vsc(u"id_catalog_spec_calif"), QJsonValue()},
            {vsc(u"spec_nume"), QJsonValue()}});
        // One to four absences a pupil, all of them unexcused, so that the tutor has something to
        // act on.
        for (int j = 0; j < 1 + i % 4; ++j)
            absente.append(absenta(id++, e.id, j, false, (i * 3 + j * 17) % 90));
    }
    d.insert(vsc(u"clase"), cl);
    d.insert(vsc(u"elevi"), ev);
    store.setDocument(doc, d);
    // These absences go to the catalogue's document, not the tutor's, so both screens read the
    // same records.
    store.setList(vsc(u"cadre_catalog"), vsc(u"absente"), absente);
}

// The unit's classes (the class catalogues, the timetable, the statistics); their pupils are
// the catalogue's.
void unitateScoala(DemoStore &store, int clase)
{
    QJsonArray cl;
    for (int c = 0; c < clase; ++c)
        cl.append(QJsonObject{{vsc(u"id_clasa"), kIdClasaScoala + c}, {vsc(u"id_clasa_siiir"), kNumarClasaScoala + c},
                              {vsc(u"id_an_scolar"), 5}, {vsc(u"denumire"), numeClasaScoala(c)},
                              {vsc(u"nivel"), anulClasei(c) < 4 ? 1 : 2}});
    scoala::adaugaClase(store, cl);
}

// The unit's staff, its classes and who teaches what where; the pupils with the app.
void cadreScoala(DemoStore &store, const QList<ElevScoala> &elevi, int clase, int cadre)
{
    static const QStringList discipline = {vsc(u"Matematică"), vsc(u"Limba română"), vsc(u"Limba engleză"),
                                           vsc(u"Istorie"),    vsc(u"Geografie"),    vsc(u"Biologie"),
                                           vsc(u"Fizică"),     vsc(u"Chimie"),       vsc(u"Educație fizică"),
                                           vsc(u"Religie"),    vsc(u"Informatică"),  vsc(u"Muzică")};
    const QString doc = vsc(u"cadre_clase");
    QJsonObject d = store.document(doc);
    QJsonArray cd = d.value(vsc(u"cadre")).toArray();
    for (int k = 0; k < cadre; ++k) {
        // The offset of 7 in the family name is repeated where the printed catalogues are built
        // below; the two must change together, or a teacher's name there would no longer match
        // this record.
        const QString nume = numeFamilieSintetic(k + 7).toUpper();
        const QString prenume = (prenumeSintetic(k / 20 + 2) + u' ' + prenumeSintetic(k / 5 + 11)).toUpper();
        cd.append(QJsonObject{{vsc(u"id_cadre"), kIdCadruScoala + k}, {vsc(u"id_unitate"), kUnitateVolum},
                              {vsc(u"NUMELE"), nume}, {vsc(u"I_TATA"), QString(QChar(char16_t(u'A' + k % 20)))},
                              {vsc(u"PRENUMELE"), prenume}, {vsc(u"cnp"), cnpSintetic(kCnpCadruScoala + k)},
                              {vsc(u"EMAIL"), k % 3 ? vsc(u"cadru%1@scoala-demo.ro").arg(kIdCadruScoala + k) : QString()},
                              {vsc(u"TEL_MOBIL"), QString()}, {vsc(u"ADRESA_CORESPONDENTA"), QString()},
                              {vsc(u"discipline_definite"), discipline.at(k % discipline.size())}});
    }
    QList<int> numar(clase, 0);
    // The class number is turned back into an index from zero. This stays in range only if the
    // pupils were made with the same clase as is passed here.
    for (const ElevScoala &e : elevi)
        ++numar[e.numarClasa - kNumarClasaScoala];
    QJsonArray asocieri = d.value(vsc(u"asocieri")).toArray();
    QJsonObject cuApp = store.document(vsc(u"cataloage")).value(vsc(u"nr_cu_app")).toObject();
    int id = kIdInregistrareScoala;
    for (int c = 0; c < clase; ++c) {
        const int idClasa = kIdClasaScoala + c;
        // Two thirds of the class, rounded down by multiplying before dividing: 25 pupils give 50
        // / 3 = 16. The key is the unit's class id, unlike the printed catalogues below, which use
        // the catalogue number.
        cuApp.insert(QString::number(idClasa), numar.at(c) * 2 / 3);
        // Eight teachers a class, the first of them its form tutor.
        for (int j = 0; j < std::min(8, cadre); ++j) {
            // Each class takes the next eight teachers, going round the staff. With 120 teachers,
            // class 3 has numbers 24 to 31 and class 15 starts again at 0.
            const int k = (c * 8 + j) % cadre;
            asocieri.append(QJsonObject{{vsc(u"id_cadre_cat"), id++}, {vsc(u"id_cadre"), kIdCadruScoala + k},
                                        {vsc(u"id_clasa"), idClasa}, {vsc(u"id_an_scolar"), 5},
                                        {vsc(u"clasa"), numeClasaScoala(c)}, {vsc(u"valid"), 1},
                                        {vsc(u"diriginte"), j == 0 ? 1 : 0},
                                        {vsc(u"discipline_folosite"), discipline.at(k % discipline.size())},
                                        {vsc(u"are_note"), (c + j) % 3 ? 1 : 0}});
        }
    }
    d.insert(vsc(u"cadre"), cd);
    d.insert(vsc(u"asocieri"), asocieri);
    store.setDocument(doc, d);
    QJsonObject cat = store.document(vsc(u"cataloage"));
    cat.insert(vsc(u"nr_cu_app"), cuApp);
    // Every class's printed catalogue: the demo's header and sixteen columns.
    QJsonObject cataloage = cat.value(vsc(u"cataloage")).toObject();
    // The header comes from one stored demo catalogue. If that entry is missing, the header is an
    // empty object and the new catalogues carry only the class name.
    const QJsonObject antetDemo = cataloage.value(vsc(u"5011")).toObject().value(vsc(u"header")).toObject();
    for (int c = 0; c < clase; ++c) {
        QJsonObject antet = antetDemo;
        antet.insert(vsc(u"denumire_clasa"), numeClasaScoala(c));
        QJsonArray profesori;
        for (int j = 0; j < 16; ++j) {
            // Always sixteen columns, so with fewer teachers the same ones come back. For class 1,
            // column 3 and 120 teachers, k is 11 and the subject index is (11 + 3) % 12 = 2.
            const int k = (c * 8 + j) % cadre;
            const QString disciplina = discipline.at((k + j) % discipline.size());
            profesori.append(QJsonObject{
                {vsc(u"id_catalog_ordine_profesori_la_catedra"), id++}, {vsc(u"ordine"), j + 1},
                {vsc(u"cadru_disciplina"), QString::number(kIdCadruScoala + k)},
                {vsc(u"numele_prenumele"), QString(numeFamilieSintetic(k + 7).toUpper() + vsc(u" / ") + disciplina)},
                {vsc(u"disci_standard"), disciplina}, {vsc(u"cds_optional"), QString()},
                {vsc(u"clasa_fm"), 5}, {vsc(u"nr_inreg"), 1 + j}});
        }
        cataloage.insert(QString::number(kNumarClasaScoala + c),
                         QJsonObject{{vsc(u"id"), kNumarClasaScoala + c}, {vsc(u"blocat"), 0},
                                     {vsc(u"mesaj_blocare"), QString()}, {vsc(u"header"), antet},
                                     {vsc(u"profesori"), profesori}});
    }
    cat.insert(vsc(u"cataloage"), cataloage);
    store.setDocument(vsc(u"cataloage"), cat);
}

} // namespace

// The bounds protect the writers: clase and cadre are divisors in their modulo steps, so neither
// may be zero, and 60 classes is what twelve years of five letters can name. No pupils means no
// change to the store.
void seedScoala(DemoStore &store, int elevi, int clase, int cadre)
{
    if (elevi <= 0)
        return;
    clase = std::clamp(clase, 1, 60);
    cadre = std::max(cadre, 1);
    QList<ElevScoala> lista;
    lista.reserve(elevi);
    for (int i = 0; i < elevi; ++i)
        lista.append(elevScoala(i, clase));
    // The demo pupil gets extra entries for a tenth of the school's size, at most 150.
    catalogScoala(store, lista, clase, std::min(elevi / 10, 150));
    diriginteScoala(store, lista);
    unitateScoala(store, clase);
    cadreScoala(store, lista, clase, cadre);
}

void volumScoala(DemoStore &store, int n)
{
    // A school of 1,500 pupils in 60 classes of 25 and 120 teachers, smaller below that.
    const int elevi = std::min(n, 1500);
    // Classes are rounded up so that no one is left without a place: 100 pupils give 124 / 25 = 4
    // classes and 8 teachers. At 1,500 the division gives 125 teachers and the clamp brings it to
    // 120; a negative n passes through and seedScoala returns at once.
    seedScoala(store, elevi, (elevi + 24) / 25, std::clamp(elevi / 12, 1, 120));
}

} // namespace demo
