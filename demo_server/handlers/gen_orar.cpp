/*
 * Answers the actions of one timetable script from a single state kept in memory.
 * registerGenOrarHandlers creates that state and wraps the handlers so that the first wrapped
 * request builds the sample school before its handler runs. Classes point to their proposal by id,
 * proposals hold lessons as JSON objects, and lessons refer back to the class catalogue by
 * id_disciplina and to teachers by CNP. Generation and import fill a proposal, the slot edits
 * change it, validation and the catalogue comparison read it, and the hand-over passes its week to
 * the attendance book through the store.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The timetable builder on the generator's script: one demo unit (the demo secretariat's)
// with about ten classes, synthetic teachers and lessons kept in memory, a few teacher
// conflicts, and the lesson edits of the class grid and the overview.
namespace demo {
namespace {

// Compared with the session's unit in eUnitateaGo, and used again as the key of this unit's
// records in the programme document.
constexpr int kUnitateGenOrar = 101;
// Code of the row that holds activities without a class. It has no catalogue, and generation,
// first pages and import leave it out by comparing with this number.
constexpr int kPseudoClasaGo = 2000000001;
// The order matters: generation picks a day by index modulo five, and the same list serves to
// reject unknown day names in requests.
const QStringList kZileGo{u"luni"_s, u"marti"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s};

// A synthetic CNP whose control digit is right.
QString cnpGo(int serie)
{
    const auto doua = [](int v) { return u"%1"_s.arg(v, 2, 10, QChar(u'0')); };
    // Twelve digits before the control digit: sex, two-digit year, month, day, a fixed 40 and
    // three digits from 100 + serie. For serie 1 the pieces are 2, 71, 02, 02, 40 and 101. The
    // last three digits differ from one serie to the next, which keeps the numbers distinct, and
    // serie must stay below 900 for the body to keep its twelve digits.
    const QString baza = QString::number(serie % 2 ? 2 : 1) + doua(70 + serie % 25) + doua(1 + serie % 12)
        + doua(1 + serie % 28) + u"40"_s + u"%1"_s.arg(100 + serie, 3, 10, QChar(u'0'));
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += baza[i].digitValue() * ponderi[i];
    // A remainder of 10 does not fit in one digit and becomes 1. For serie 1 the weighted sum is
    // 107, and 107 % 11 gives the control digit 8.
    const int c = suma % 11 == 10 ? 1 : suma % 11;
    return baza + QString::number(c);
}

// A teacher of the unit. The position in StareGenOrar::profesori carries meaning too: the first
// twelve match the catalogue columns one by one, and a few positions get special e-mail behaviour.
struct ProfesorGo
{
    QString nume;
    // The key that joins teachers to catalogue entries and lessons. Names are not a reliable key,
    // since the catalogue may write the same teacher's name differently.
    QString cnp;
    QString disciplina;
};

// A class as the builder shows it: its first-page data, its catalogue and a link to at most one
// proposal.
struct ClasaGo
{
    int cod = 0;
    QString denumire;
    // The grade, 5 to 12 in the sample data and 0 for the class-less row. From 9 upwards the class
    // counts as high school, with its own building and specialisation fields.
    int nivel = 0;
    QString filiera;
    QString specializare;
    QString structura;
    // 0 means the first page is not filled in: genereazaGo then skips the class unless asked to
    // complete from the plan, and the checklist reports it. headerSalveazaGo sets it to 1.
    int areHeader = 1;
    // Lessons already in the attendance book from elsewhere. Above zero, incarcaCondicaGo asks for
    // confirmation before loading, and a successful load sets it back to zero.
    int oreCondica = 0;
    QString diriginte;                 // CNP
    QList<QJsonObject> discipline;     // the catalogue
    QList<QJsonObject> lipsa;
    // Must name an entry of StareGenOrar::propuneri or be empty. Readers go through the hash's
    // operator[], which on a missing key would quietly create an empty proposal, so whoever
    // removes a proposal must also reset this.
    std::optional<int> idPropunere;
};

// One class's timetable. Its lessons stay in the order they were added, which matters when several
// share an hour and only the first reaches the attendance book.
struct PropunereGo
{
    int id = 0;
    int cod = 0;
    // Goes to "generat" after generation or import, "modificat" after a lesson is saved or
    // deleted, and "incarcat" after the hand-over to the attendance book.
    QString status = u"generat"_s;
    QList<QJsonObject> sloturi;
};

// The state behind all the wrapped handlers, held through one shared pointer. It lives as long as
// the registered handlers do, so edits last from one request to the next but are not written to
// the store, apart from what the programme and hand-over handlers put there.
struct StareGenOrar
{
    QList<ProfesorGo> profesori;
    QList<ClasaGo> clase;
    QHash<int, PropunereGo> propuneri;   // by id
    // Last lesson id given out, raised before use, so the first lesson gets 5001. One counter
    // serves all proposals, which is why a lesson can be found by its id alone.
    int urmatorSlot = 5000;
    int urmatoareaPropunere = 900;
    bool construita = false;
    QHash<int, int> oreCondicaGen;         // class code → lessons the generator put in the book
    QHash<QString, QString> trimisLa;      // CNP → last e-mail
    QSet<QString> anuntati;                // CNPs whose timetable went out unchanged since
    QJsonObject program;                   // the school programme, as last saved
    QList<QJsonObject> activitati;         // the unit's activities of the norm
    // Starts above the ids 1 and 2 of the sample activities; the first one added by a client gets
    // 11.
    int urmatoareaActivitate = 10;
    QHash<int, QJsonObject> headere;       // class code → first page, as last saved
    int intarziereEmailMs = 2500;
};

// Reads a number or flag that clients may send as a boolean, a number or text. True gives 1, 3
// gives 3 and " 7 " gives 7; null, a missing key, text that is not a number and a fraction such as
// 2.5 give 0. Callers count on that 0 meaning "not given".
int intGo(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isDouble())
        return v.toInt();
    return v.toString().trimmed().toInt();
}

// The weeks a lesson is held in. A missing or empty value counts as every week, so records without
// the key behave as ordinary weekly lessons.
QString saptGo(const QJsonObject &s)
{
    const QString v = s.value(u"saptamana"_s).toString();
    return v.isEmpty() ? u"toate"_s : v;
}

// Tells whether two lessons can meet in the same week. "para" and "impara" never do, so they may
// share an hour, while "toate" meets either of them.
bool coincidGo(const QString &a, const QString &b)
{
    return a == u"toate" || b == u"toate" || a == b;
}

// Builds a lesson from a catalogue entry and uses up a slot id. The entry's "disciplina" becomes
// the lesson's "denumire_disciplina", so callers without a catalogue entry must pass an object
// with the catalogue's key names. Hours follow a fixed grid: ora 1 gives 08:00:00 to 08:50:00, ora
// 6 gives 13:00:00 to 13:50:00. The lesson starts weekly, unfixed, without a group and with the
// source "generat"; callers overwrite what differs.
QJsonObject lectieGo(StareGenOrar &st, int idPropunere, const QString &zi, int ora, const QJsonObject &disciplina,
                     const QString &sapt = u"toate"_s)
{
    return QJsonObject{{u"id"_s, ++st.urmatorSlot},
                       {u"id_propunere"_s, idPropunere},
                       {u"ziua"_s, zi},
                       {u"ordine_ora"_s, ora},
                       {u"ora_start"_s, u"%1:00:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
                       {u"ora_stop"_s, u"%1:50:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
                       {u"id_disciplina"_s, disciplina.value(u"id_disciplina"_s)},
                       {u"cnp_profesor"_s, disciplina.value(u"cnp_profesor"_s)},
                       {u"denumire_disciplina"_s, disciplina.value(u"disciplina"_s)},
                       {u"nume_profesor"_s, disciplina.value(u"nume_profesor"_s)},
                       {u"grupa"_s, QJsonValue::Null},
                       {u"saptamana"_s, sapt},
                       {u"participare_obligatorie"_s, 1},
                       {u"sursa"_s, u"generat"_s},
                       {u"id_pc_disciplina"_s, disciplina.value(u"id_pc_disciplina"_s)},
                       {u"fixat"_s, 0},
                       {u"plata_cu_ora"_s, 0}};
}

// Declared ahead because construiesteGenOrar calls it as its last step.
void volumGenOrar(StareGenOrar &st, const QJsonObject &volum);

// Fills the state with the sample school, once. Later steps address teachers and classes by
// position, so the order of the two tables below is part of the contract.
void construiesteGenOrar(StareGenOrar &st, const QJsonObject &volum = {})
{
    // Called before each wrapped request, so it must cost nothing after the first time and must
    // not undo edits. It also means that volum counts only on the first call.
    if (st.construita)
        return;
    st.construita = true;
    // The position is used as the column number in each sample catalogue: 8 and 9 are the two
    // religions, 10 is ICT and 11 is music. Positions 5 and 9 have no e-mail address and the
    // mailbox of 11 refuses messages.
    const QList<std::pair<QString, QString>> oameni{
        {u"Popa Mihaela"_s, u"Matematică"_s},           {u"Dinu Radu"_s, u"Limba și literatura română"_s},
        {u"Stoica Ioana"_s, u"Limba engleză"_s},        {u"Marin Ștefan"_s, u"Istorie"_s},
        {u"Niculescu Ana"_s, u"Geografie"_s},           {u"Toma Vlad"_s, u"Educație fizică"_s},
        {u"Iliescu Carmen"_s, u"Biologie"_s},           {u"Barbu Sorin"_s, u"Fizică"_s},
        {u"Cristea Elena"_s, u"Religie ortodoxă"_s},    {u"Lazăr Paul"_s, u"Religie romano-catolică"_s},
        {u"Dobre Irina"_s, u"Informatică și TIC"_s},    {u"Voicu Andrei"_s, u"Educație muzicală"_s}};
    for (qsizetype i = 0; i < oameni.size(); ++i)
        st.profesori.append({oameni[i].first, cnpGo(static_cast<int>(i) + 1), oameni[i].second});

    struct Sablon
    {
        int cod;
        const char16_t *nume;
        int nivel;
        const char16_t *filiera;
        const char16_t *spec;
        int header;
        bool propunere;
    };
    // The steps after the loop use positions 0, 2, 3, 4 and 6, and volumGenOrar expects the
    // class-less row last, so new rows belong just before that one. 11A lacks its first page and
    // 12A has no proposal, which gives the handlers both of these cases to show.
    const Sablon sabloane[] = {
        {501, u"a V-a A", 5, u"", u"", 1, true},        {502, u"a V-a B", 5, u"", u"", 1, true},
        {601, u"a VI-a A", 6, u"", u"", 1, true},       {701, u"a VII-a A", 7, u"", u"", 1, true},
        {801, u"a VIII-a A", 8, u"", u"", 1, true},     {901, u"a IX-a A", 9, u"Teoretică", u"Matematică-informatică", 1, true},
        {1001, u"a X-a A", 10, u"", u"", 1, true},      {1101, u"a XI-a A", 11, u"Teoretică", u"Filologie", 0, true},
        {1201, u"a XII-a A", 12, u"Teoretică", u"Științe ale naturii", 1, false},
        {kPseudoClasaGo, u"Activități fără clasă", 0, u"", u"", 1, true},
    };
    // Weekly hours in the plan, in the order of the teachers above.
    const int oreDisciplina[] = {4, 4, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1};
    // Both have in_orar 0, so activitatiClasaGo offers them on the class-less row and not in a
    // class's palette.
    st.activitati = {QJsonObject{{u"id"_s, 1}, {u"denumire"_s, u"Pregătire pentru evaluarea națională"_s}, {u"tip"_s, u"alta"_s},
                                 {u"ore_saptamana"_s, 2}, {u"in_orar"_s, 0}, {u"id_clasa_siiir"_s, QJsonValue::Null}},
                     QJsonObject{{u"id"_s, 2}, {u"denumire"_s, u"Cerc de robotică"_s}, {u"tip"_s, u"alta"_s},
                                 {u"ore_saptamana"_s, 1}, {u"in_orar"_s, 0}, {u"id_clasa_siiir"_s, QJsonValue::Null}}};
    int ci = 0;
    for (const Sablon &s : sabloane) {
        ClasaGo c;
        c.cod = s.cod;
        c.denumire = QString::fromUtf16(s.nume);
        c.nivel = s.nivel;
        c.filiera = QString::fromUtf16(s.filiera);
        c.specializare = QString::fromUtf16(s.spec);
        c.areHeader = s.header;
        c.structura = s.nivel >= 9 ? u"Corp B — liceu"_s : QString();
        c.oreCondica = s.cod == 501 ? 12 : 0;
        c.diriginte = st.profesori[ci % st.profesori.size()].cnp;
        if (s.cod != kPseudoClasaGo) {
            for (qsizetype d = 0; d < st.profesori.size(); ++d) {
                const ProfesorGo &p = st.profesori[d];
                // Class code times 100 plus the column, so 5A's Geography is 50104. The id is
                // unique across classes and never 0, which leaves 0 free to mark activities. The
                // History teacher's name carries the CNP in brackets here, so it differs from the
                // name in the teacher list.
                QJsonObject disc{{u"id_disciplina"_s, s.cod * 100 + static_cast<int>(d)},
                                 {u"disciplina"_s, p.disciplina},
                                 {u"cnp_profesor"_s, p.cnp},
                                 {u"nume_profesor"_s, QString(p.nume + (d == 3 ? QString(u" (CNP "_s + p.cnp + u")"_s) : QString()))},
                                 {u"id_pc_disciplina"_s, 10 + static_cast<int>(d)}};
                // Below grade 9, ICT gets no ore_plan key at all. The missing key, unlike a zero,
                // makes genereazaGo skip the subject with a warning and valideazaGo report it as
                // "nemapat".
                if (d != 10 || s.nivel >= 9)
                    disc.insert(u"ore_plan"_s, oreDisciplina[d]);
                c.discipline.append(disc);
            }
            // Done before the proposal is built, so the Geography lessons of 5B have no teacher
            // either, and incarcaCondicaGo turns 5B away until somebody is assigned to them.
            if (s.cod == 502)
                for (const QString &k : {u"cnp_profesor"_s, u"nume_profesor"_s})
                    c.discipline[4].insert(k, QString());   // a catalogue column without its teacher
            c.lipsa = {QJsonObject{{u"id_pc_disciplina"_s, 40}, {u"denumire"_s, u"Educație tehnologică"_s}, {u"ore"_s, 1}}};
        }
        if (s.propunere) {
            PropunereGo p;
            p.id = ++st.urmatoareaPropunere;
            p.cod = s.cod;
            if (s.cod != kPseudoClasaGo) {
                // Eight disciplines turn over the days; the offset per class keeps teachers apart.
                const int nd = 8;
                // Five lessons a day and six on Tuesday, from columns 0 to 7 only. For 5A, where
                // ci is 0, Monday's first hour takes column (0 + 1 + 0) % 8 = 1, Romanian, and
                // Tuesday's first takes (6 + 1) % 8 = 7, Physics. At the same hour, classes whose
                // ci differs by less than eight land on different columns.
                for (int z = 0; z < 5; ++z)
                    for (int ora = 1; ora <= (z == 1 ? 6 : 5); ++ora)
                        p.sloturi.append(lectieGo(st, p.id, kZileGo[z], ora, c.discipline[(z * 6 + ora + ci) % nd]));
                // Religion in two groups, and music and ICT in alternate weeks.
                QJsonObject rel1 = lectieGo(st, p.id, u"vineri"_s, 6, c.discipline[8]);
                QJsonObject rel2 = lectieGo(st, p.id, u"vineri"_s, 6, c.discipline[9]);
                rel1.insert(u"grupa"_s, u"ortodocși"_s);
                rel2.insert(u"grupa"_s, u"catolici"_s);
                p.sloturi.append(rel1);
                p.sloturi.append(rel2);
                // The same hour on Thursday, but in opposite weeks, so coincidGo does not see the
                // two lessons as overlapping.
                p.sloturi.append(lectieGo(st, p.id, u"joi"_s, 6, c.discipline[11], u"impara"_s));
                p.sloturi.append(lectieGo(st, p.id, u"joi"_s, 6, c.discipline[10], u"para"_s));
            }
            c.idPropunere = p.id;
            // The hash and the class list store copies, so the lessons and the proposal id must be
            // complete before the two objects are put away.
            st.propuneri.insert(p.id, p);
        }
        st.clase.append(c);
        ++ci;
    }
    // Two deliberate conflicts: the first lesson of 5A's Monday is held by its teacher in 6A
    // too, and a Wednesday lesson of 7A goes to a teacher busy in 8A.
    PropunereGo &p5a = st.propuneri[*st.clase[0].idPropunere];
    PropunereGo &p6a = st.propuneri[*st.clase[2].idPropunere];
    QJsonObject &tinta = p6a.sloturi[0];
    // id_disciplina is left as 6A's own, so the changed teacher is also reported by
    // diferenteClasaGo as a departure from 6A's catalogue.
    for (const QString &k : {u"cnp_profesor"_s, u"nume_profesor"_s, u"denumire_disciplina"_s, u"id_pc_disciplina"_s})
        tinta.insert(k, p5a.sloturi[0].value(k));
    PropunereGo &p7a = st.propuneri[*st.clase[3].idPropunere];
    const PropunereGo &p8a = st.propuneri[*st.clase[4].idPropunere];
    // Only the teacher is copied at Wednesday's second hour; 7A's lesson keeps its subject.
    for (QJsonObject &l : p7a.sloturi)
        if (l.value(u"ziua"_s) == u"miercuri"_s && l.value(u"ordine_ora"_s).toInt() == 2)
            for (const QJsonObject &o : p8a.sloturi)
                if (o.value(u"ziua"_s) == u"miercuri"_s && o.value(u"ordine_ora"_s).toInt() == 2)
                    for (const QString &k : {u"cnp_profesor"_s, u"nume_profesor"_s})
                        l.insert(k, o.value(k));
    p7a.status = u"modificat"_s;
    st.propuneri[*st.clase[4].idPropunere].status = u"incarcat"_s;
    // 10A's catalogue changed its English teacher after the generation.
    QJsonObject &geo = st.clase[6].discipline[2];
    geo.insert(u"cnp_profesor"_s, st.profesori[3].cnp);
    geo.insert(u"nume_profesor"_s, st.profesori[3].nume);
    QJsonArray clase;
    for (const ClasaGo &c : std::as_const(st.clase))
        if (c.cod != kPseudoClasaGo)
            clase.append(QJsonObject{{u"id_clasa"_s, c.cod}, {u"denumire"_s, c.denumire}, {u"structura"_s, c.structura},
                                     {u"schimb"_s, c.nivel >= 9 ? u"2"_s : u"1"_s}});
    st.program = QJsonObject{
        {u"clase"_s, clase},
        {u"structuri"_s, QJsonArray{u"Corp B — liceu"_s}},
        {u"nr_prof_serviciu"_s, 2},
        {u"margine_sus"_s, 12},
        {u"margine_jos"_s, 22},
        {u"marime_litera"_s, 9}};
    // Comes last because it appends to finished lists. The programme's class list above has
    // already been taken, so it holds the demo's own classes only.
    volumGenOrar(st, volum);
}

// The volume mode's big school: teachers and classes added to the demo's up to the sizes
// asked, each class with a full week that turns its twelve disciplines over the days.
void volumGenOrar(StareGenOrar &st, const QJsonObject &volum)
{
    const int profesori = volum.value(u"profesori"_s).toInt();
    // A missing volume document gives 0 for both sizes, and the school then stays at its demo
    // size.
    const int clase = volum.value(u"clase"_s).toInt();
    if (profesori <= 0 || clase <= 0)
        return;
    static const QStringList aniVolumGo{u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s};
    const qsizetype demo = st.profesori.size();
    // Numbering goes on from the demo's teachers, so the CNP series continues without reusing one.
    // The subjects repeat in the order of the first twelve.
    for (qsizetype i = demo; i < profesori; ++i)
        st.profesori.append({u"Profesor %1"_s.arg(i + 1), cnpGo(static_cast<int>(i) + 1),
                             st.profesori[i % demo].disciplina});
    // New classes are inserted at this position plus k, which keeps them in order and leaves the
    // positions of the demo's classes unchanged.
    const qsizetype pseudo = st.clase.size() - 1;   // the class-less row stays last
    // The size asked for does not count the class-less row. The demo's nine classes are included,
    // so asking for nine or fewer adds none.
    for (int k = 0; st.clase.size() - 1 < clase; ++k) {
        ClasaGo c;
        // Grades run 5 to 12 and the letter moves on after each eight classes, starting from C
        // because the demo already uses A and B. k = 0 gives "a V-a C", k = 7 gives "a XII-a C"
        // and k = 8 gives "a V-a D".
        c.cod = 3000 + k;
        c.nivel = 5 + k % 8;
        c.denumire = u"a %1-a %2"_s.arg(aniVolumGo.at(c.nivel - 5)).arg(QChar(char16_t(u'C' + k / 8)));
        c.structura = c.nivel >= 9 ? u"Corp B — liceu"_s : QString();
        if (c.nivel >= 9) {
            c.filiera = u"Teoretică"_s;
            c.specializare = u"Matematică-informatică"_s;
        }
        for (qsizetype d = 0; d < demo; ++d) {
            // Takes twelve consecutive teachers per class from the added ones and starts over when
            // they run out, so the demo's own teachers get no extra lessons. With 100 teachers
            // there are 88 added; for k = 7 and d = 4, (84 + 4) % 88 = 0 goes back to the first of
            // them.
            const ProfesorGo &p = st.profesori[demo + (k * demo + d) % (profesori - demo)];
            c.discipline.append(QJsonObject{{u"id_disciplina"_s, c.cod * 100 + static_cast<int>(d)},
                                            {u"disciplina"_s, st.profesori[d].disciplina},
                                            {u"cnp_profesor"_s, p.cnp},
                                            {u"nume_profesor"_s, p.nume},
                                            {u"id_pc_disciplina"_s, 10 + static_cast<int>(d)},
                                            {u"ore_plan"_s, d < 2 ? 4 : 2}});
        }
        c.diriginte = c.discipline.first().value(u"cnp_profesor"_s).toString();
        PropunereGo p;
        p.id = ++st.urmatoareaPropunere;
        p.cod = c.cod;
        // Thirty lessons over twelve columns; adding k shifts the start from one class to the
        // next.
        for (int z = 0; z < 5; ++z)
            for (int ora = 1; ora <= 6; ++ora)
                p.sloturi.append(lectieGo(st, p.id, kZileGo[z], ora, c.discipline[(z * 6 + ora + k) % demo]));
        c.idPropunere = p.id;
        st.propuneri.insert(p.id, p);
        st.clase.insert(pseudo + k, c);
    }
}

// Only the demo unit's own secretariat; another unit sees an empty school.
bool eUnitateaGo(const Request &r)
{
    // A request without a session counts as another unit. Handlers that list things then answer
    // with an empty result, while edits are refused.
    return r.session && r.session->idUnitate == kUnitateGenOrar;
}

// The pointer leads into st.clase and holds as long as that list does not grow, which happens only
// while the state is being built. An unknown code gives nullptr; so does 0, the result of a
// missing or unreadable parameter.
ClasaGo *clasaGo(StareGenOrar &st, int cod)
{
    for (ClasaGo &c : st.clase)
        if (c.cod == cod)
            return &c;
    return nullptr;
}

QString numeClasaGo(StareGenOrar &st, int cod)
{
    const ClasaGo *c = clasaGo(st, cod);
    return c ? c->denumire : QString();
}

// Where a lesson was found. A null propunere means not found, and index has a meaning only
// together with it. Use it before changing the proposals or the lesson list, as it does not follow
// such changes.
struct LocSlotGo
{
    PropunereGo *propunere = nullptr;
    qsizetype index = -1;
};

// Looks through the lessons of all proposals. Returning the first match is enough because ids come
// from one shared counter; id 0 matches nothing, since ids start above 5000.
LocSlotGo gasesteSlotGo(StareGenOrar &st, int id)
{
    for (PropunereGo &p : st.propuneri)
        for (qsizetype i = 0; i < p.sloturi.size(); ++i)
            if (p.sloturi[i].value(u"id"_s).toInt() == id)
                return {&p, i};
    return {};
}

QJsonArray listaGo(const QList<QJsonObject> &items)
{
    QJsonArray a;
    for (const QJsonObject &o : items)
        a.append(o);
    return a;
}

// The one refusal for a foreign unit and for an unknown id alike, so the answer does not tell the
// two apart.
Reply refuzGo()
{
    return Reply::fail(u"Înregistrarea nu aparține unității dumneavoastră."_s, 403);
}

using StareGo = std::shared_ptr<StareGenOrar>;

Reply claseListaGo(const StareGo &st, Request &r)
{
    QJsonArray clase;
    if (eUnitateaGo(r))
        for (const ClasaGo &c : st->clase) {
            QJsonObject e{{u"cod_clasa_siiir"_s, c.cod},           {u"denumire_clasa"_s, c.denumire},
                          {u"ore_condica_existente"_s, c.oreCondica}, {u"are_header"_s, c.areHeader},
                          {u"nivel"_s, c.nivel},                     {u"filiera"_s, c.filiera},
                          {u"specializare"_s, c.specializare},       {u"structura_nume"_s, c.structura}};
            // A class without a proposal gets an explicit null, so the key is there for each class
            // in the answer.
            if (c.idPropunere) {
                const PropunereGo &p = st->propuneri[*c.idPropunere];
                e.insert(u"propunere"_s, QJsonObject{{u"status"_s, p.status},
                                                      {u"nr_sloturi"_s, static_cast<int>(p.sloturi.size())}});
            } else {
                e.insert(u"propunere"_s, QJsonValue::Null);
            }
            clase.append(e);
        }
    return Reply::ok(QJsonObject{{u"clase"_s, clase}});
}

// Sends the complete lessons of the classes that have a proposal, in the order of the class list;
// classes without one are left out.
Reply propuneriUnitateGo(const StareGo &st, Request &r)
{
    QJsonArray propuneri;
    if (eUnitateaGo(r))
        for (const ClasaGo &c : st->clase)
            if (c.idPropunere) {
                const PropunereGo &p = st->propuneri[*c.idPropunere];
                propuneri.append(QJsonObject{{u"id"_s, p.id},
                                             {u"id_clasa"_s, c.cod},
                                             {u"nume_clasa"_s, c.denumire},
                                             {u"sloturi"_s, listaGo(p.sloturi)}});
            }
    return Reply::ok(QJsonObject{{u"propuneri"_s, propuneri}});
}


// The activities of the norm, for the whole unit: those held with a class show in the
// palette of their class (or of every class), those without one on the pseudo-class.
QList<QJsonObject> activitatiClasaGo(const StareGenOrar &st, int cod)
{
    QList<QJsonObject> rez;
    for (const QJsonObject &a : st.activitati) {
        // in_orar decides whether the activity belongs to classes at all. A null class reads as 0
        // and then means every class; a set class shows the activity to that one only.
        const bool cuClasa = intGo(a.value(u"in_orar"_s)) != 0;
        const int clasa = intGo(a.value(u"id_clasa_siiir"_s));
        if (cod == kPseudoClasaGo ? !cuClasa : (cuClasa && (clasa < 1 || clasa == cod)))
            rez.append(a);
    }
    return rez;
}

Reply disciplineClasaGo(const StareGo &st, Request &r)
{
    ClasaGo *c = eUnitateaGo(r) ? clasaGo(*st, r.param(u"cod_clasa_siiir"_s).toInt()) : nullptr;
    if (!c)
        return refuzGo();
    return Reply::ok(QJsonObject{{u"discipline"_s, listaGo(c->discipline)},
                                 {u"lipsa_in_catalog"_s, listaGo(c->lipsa)},
                                 {u"activitati"_s, listaGo(activitatiClasaGo(*st, c->cod))}});
}

// Groups the lessons by day. With a proposal, all five days are present even when empty; without
// one, "propunere" is missing and "pe_zile" is an empty object.
Reply propunereGetGo(const StareGo &st, Request &r)
{
    ClasaGo *c = eUnitateaGo(r) ? clasaGo(*st, r.param(u"cod_clasa_siiir"_s).toInt()) : nullptr;
    if (!c)
        return refuzGo();
    QJsonObject data;
    QJsonObject peZile;
    if (c->idPropunere) {
        const PropunereGo &p = st->propuneri[*c->idPropunere];
        data.insert(u"propunere"_s, QJsonObject{{u"id"_s, p.id}, {u"status"_s, p.status}, {u"cod_clasa_siiir"_s, c->cod}});
        for (const QString &zi : kZileGo) {
            QJsonArray ziua;
            for (const QJsonObject &s : p.sloturi)
                if (s.value(u"ziua"_s).toString() == zi)
                    ziua.append(s);
            peZile.insert(zi, ziua);
        }
    }
    data.insert(u"pe_zile"_s, peZile);
    return Reply::ok(data);
}

// Where the teacher of a CNP is at that hour in coinciding weeks, the lesson itself left out.
QStringList ocupatLaGo(StareGenOrar &st, const QString &cnp, const QString &zi, int ora, const QString &sapt, int idSlot)
{
    QStringList unde;
    // Lessons without a teacher all share the empty CNP and would otherwise appear to clash with
    // one another.
    if (cnp.trimmed().isEmpty())
        return unde;
    // Walks through every proposal, the lesson's own class included, so the names come in the
    // hash's order and a class appears once for each overlapping lesson.
    for (const PropunereGo &p : std::as_const(st.propuneri))
        for (const QJsonObject &s : p.sloturi)
            if (s.value(u"id"_s).toInt() != idSlot && s.value(u"cnp_profesor"_s).toString() == cnp
                && s.value(u"ziua"_s).toString() == zi && intGo(s.value(u"ordine_ora"_s)) == ora
                && coincidGo(saptGo(s), sapt))
                unde.append(numeClasaGo(st, p.cod));
    return unde;
}

// Adds a lesson when id is missing or 0, and changes the existing one otherwise. A clash inside
// the class stops the save, while a clash of the teacher only adds a warning to a save already
// made. Day and hour must be sent even for a small change, because they are read from the request
// and not from the stored lesson.
Reply slotSalveazaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    QJsonObject rec = r.object();
    const int id = intGo(rec.value(u"id"_s));
    PropunereGo *propunere = nullptr;
    qsizetype index = -1;
    if (id > 0) {
        const LocSlotGo loc = gasesteSlotGo(*st, id);
        if (!loc.propunere)
            return refuzGo();
        // For an existing lesson the proposal comes from where it was found; an id_propunere in
        // the request cannot move it elsewhere.
        propunere = loc.propunere;
        index = loc.index;
    } else {
        const auto it = st->propuneri.find(intGo(rec.value(u"id_propunere"_s)));
        if (it == st->propuneri.end())
            return refuzGo();
        propunere = &*it;
    }
    const QString zi = rec.value(u"ziua"_s).toString();
    const int ora = intGo(rec.value(u"ordine_ora"_s));
    if (!kZileGo.contains(zi) || ora < 1 || ora > 14)
        return Reply::fail(u"Ziua sau ora orei nu sunt valide."_s);
    const QString sapt = saptGo(rec);
    // Set by the client when two lessons may share the cell, as with groups. It skips the class
    // check only and is not stored with the lesson.
    const bool permite = intGo(rec.value(u"permite_suprapunere"_s)) == 1;
    if (!permite)
        for (const QJsonObject &s : std::as_const(propunere->sloturi))
            if (s.value(u"id"_s).toInt() != id && s.value(u"ziua"_s).toString() == zi
                && intGo(s.value(u"ordine_ora"_s)) == ora && coincidGo(saptGo(s), sapt))
                return Reply::fail(u"La această oră clasa are deja „"_s + s.value(u"denumire_disciplina"_s).toString()
                                   + u"” în aceleași săptămâni."_s);
    // The request is laid over the stored lesson, so fields that were not sent keep their value.
    // The id is left out of the copy and set below, which keeps it an integer even if the client
    // sent it as text.
    QJsonObject slot = index >= 0 ? propunere->sloturi[index] : QJsonObject{};
    for (auto it = rec.begin(); it != rec.end(); ++it)
        if (it.key() != u"permite_suprapunere" && it.key() != u"id")
            slot.insert(it.key(), it.value());
    slot.insert(u"id_propunere"_s, propunere->id);
    // Stored even when not sent, so leaving it out of an edit turns the lesson into a weekly one.
    slot.insert(u"saptamana"_s, sapt);
    if (!slot.contains(u"plata_cu_ora"_s))
        slot.insert(u"plata_cu_ora"_s, 0);
    const int idSalvat = id > 0 ? id : ++st->urmatorSlot;
    slot.insert(u"id"_s, idSalvat);
    if (index >= 0)
        propunere->sloturi[index] = slot;
    else
        propunere->sloturi.append(slot);
    propunere->status = u"modificat"_s;
    // Asked after saving, hence the lesson's own id is passed along: without it the teacher would
    // be found busy with this very lesson.
    const QStringList unde = ocupatLaGo(*st, slot.value(u"cnp_profesor"_s).toString(), zi, ora, sapt, idSalvat);
    QJsonObject data{{u"id"_s, idSalvat}};
    if (!unde.isEmpty())
        data.insert(u"avertisment"_s, QString(slot.value(u"nume_profesor"_s).toString() + u" are deja oră la "_s
                                                  + unde.join(u", "_s) + u" în acest interval."_s));
    return Reply::ok(data);
}

// The position comes from gasesteSlotGo in the same request, so nothing can have moved in between.
Reply slotStergeGo(const StareGo &st, Request &r)
{
    const LocSlotGo loc = eUnitateaGo(r) ? gasesteSlotGo(*st, intGo(r.object().value(u"id"_s))) : LocSlotGo{};
    if (!loc.propunere)
        return refuzGo();
    loc.propunere->sloturi.removeAt(loc.index);
    loc.propunere->status = u"modificat"_s;
    return Reply::ok();
}

// Only 1 switches the mark on; other values store 0. The proposal's status stays as it was, unlike
// after saving or deleting a lesson.
Reply slotPlataCuOraGo(const StareGo &st, Request &r)
{
    const LocSlotGo loc = eUnitateaGo(r) ? gasesteSlotGo(*st, intGo(r.object().value(u"id"_s))) : LocSlotGo{};
    if (!loc.propunere)
        return refuzGo();
    loc.propunere->sloturi[loc.index].insert(u"plata_cu_ora"_s, intGo(r.object().value(u"plata_cu_ora"_s)) == 1 ? 1 : 0);
    return Reply::ok();
}

// Lists all the unit's teachers for one lesson, busy ones included, with the marks a client needs
// to sort them: free at that hour, same subject, already teaching the class, form teacher. Nothing
// is filtered out here.
Reply cadrePentruSlotGo(const StareGo &st, Request &r)
{
    const LocSlotGo loc = eUnitateaGo(r) ? gasesteSlotGo(*st, intGo(r.object().value(u"id_slot"_s))) : LocSlotGo{};
    if (!loc.propunere)
        return refuzGo();
    const QJsonObject slot = loc.propunere->sloturi[loc.index];
    const ClasaGo *clasa = clasaGo(*st, loc.propunere->cod);
    const QString zi = slot.value(u"ziua"_s).toString();
    const int ora = intGo(slot.value(u"ordine_ora"_s));
    QJsonArray cadre;
    for (const ProfesorGo &p : std::as_const(st->profesori)) {
        int idDisciplina = 0;
        bool laClasa = false;
        if (clasa)
            for (const QJsonObject &d : clasa->discipline)
                if (d.value(u"cnp_profesor"_s).toString() == p.cnp) {
                    // A teacher with several subjects in the class ends with the last one's id; 0
                    // means there is none in this catalogue.
                    idDisciplina = d.value(u"id_disciplina"_s).toInt();
                    laClasa = true;
                }
        // The lesson itself is left out, so its present teacher counts as free unless another
        // lesson overlaps.
        const QStringList unde = ocupatLaGo(*st, p.cnp, zi, ora, saptGo(slot), slot.value(u"id"_s).toInt());
        QJsonObject c{{u"nume"_s, p.nume},
                      {u"cnp"_s, p.cnp},
                      {u"id_disciplina"_s, idDisciplina},
                      {u"liber"_s, unde.isEmpty() ? 1 : 0},
                      {u"ocupat_la"_s, unde.join(u", "_s)},
                      {u"potrivit"_s, p.disciplina == slot.value(u"denumire_disciplina"_s).toString() ? 1 : 0},
                      {u"dirig_clasa"_s, clasa && clasa->diriginte == p.cnp ? 1 : 0},
                      {u"disciplina"_s, p.disciplina}};
        // The class-less row has no catalogue to look in, so the mark is omitted there and not
        // sent as 0.
        if (clasa && clasa->cod != kPseudoClasaGo)
            c.insert(u"la_clasa"_s, laClasa ? 1 : 0);
        cadre.append(c);
    }
    return Reply::ok(QJsonObject{{u"cadre"_s, cadre},
                                 {u"disciplina"_s, slot.value(u"denumire_disciplina"_s)},
                                 {u"ziua"_s, zi},
                                 {u"ordine_ora"_s, ora},
                                 {u"nume_clasa"_s, clasa ? clasa->denumire : QString()}});
}


// ---- generation, validation, hand-over, e-mail, programme

double oreGo(const QJsonObject &s)
{
    // A lesson held in alternate weeks counts as half an hour per week. Halves are exact in
    // floating point, so the comparison with the plan in valideazaGo needs no tolerance.
    return saptGo(s) == u"toate" ? 1.0 : 0.5;
}

// Matches by id_disciplina. Activities carry the id 0, which no catalogue entry has, so they give
// nullptr.
const QJsonObject *disciplinaCatalogGo(const ClasaGo &c, const QJsonObject &slot)
{
    for (const QJsonObject &d : c.discipline)
        if (d.value(u"id_disciplina"_s).toInt() == slot.value(u"id_disciplina"_s).toInt())
            return &d;
    return nullptr;
}

// Only the catalogue condition is worked out from the state; it turns to ok once the classes
// without a first page have had one saved. The other two are fixed texts.
Reply checklistGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    QStringList faraCatalog;
    for (const ClasaGo &c : std::as_const(st->clase))
        if (c.cod != kPseudoClasaGo && c.areHeader == 0)
            faraCatalog.append(c.denumire);
    const QJsonArray conditii{
        QJsonObject{{u"cheie"_s, u"program"_s}, {u"ok"_s, 1}, {u"blocant"_s, 1}, {u"titlu"_s, u"Programul școlii"_s},
                    {u"detaliu"_s, u"Ora de început, durata orelor și pauzele sunt setate."_s}},
        QJsonObject{{u"cheie"_s, u"cataloage"_s}, {u"ok"_s, faraCatalog.isEmpty() ? 1 : 0}, {u"blocant"_s, 1},
                    {u"titlu"_s, u"Cataloagele claselor"_s},
                    {u"detaliu"_s, faraCatalog.isEmpty() ? u"Toate clasele au catalogul configurat."_s
                                                         : QString(u"Fără catalog configurat: "_s + faraCatalog.join(u", "_s))}},
        QJsonObject{{u"cheie"_s, u"repartitie"_s}, {u"ok"_s, 0}, {u"blocant"_s, 0}, {u"titlu"_s, u"Repartiția cadrelor"_s},
                    {u"detaliu"_s, u"La a V-a B, Geografie nu are cadru în repartiție."_s}}};
    return Reply::ok(QJsonObject{{u"conditii"_s, conditii}});
}

// Rebuilds the proposals of the listed classes around their fixed lessons. Lessons are placed by
// looking at the class alone, so teachers may end up in two places at once. With
// completeaza_din_plan, missing first pages and missing teachers no longer stop a lesson from
// being placed.
Reply genereazaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const QJsonObject corp = r.object();
    const bool dinPlan = intGo(corp.value(u"completeaza_din_plan"_s)) == 1;
    QList<int> coduri;
    for (const QJsonValue &v : corp.value(u"clase"_s).toArray())
        coduri.append(intGo(v));
    // All codes are checked before anything changes, so one unknown class refuses the request
    // without leaving others half generated.
    for (int cod : std::as_const(coduri))
        if (!clasaGo(*st, cod))
            return refuzGo();
    if (coduri.isEmpty())
        for (const ClasaGo &c : std::as_const(st->clase))
            if (c.cod != kPseudoClasaGo)
                coduri.append(c.cod);
    QJsonArray rezumat;
    int ci = 0;
    for (int cod : std::as_const(coduri)) {
        ClasaGo &c = *clasaGo(*st, cod);
        ++ci;
        // Counted in ci before being skipped, as are classes without a catalogue, so the starting
        // cell depends on the position in the list.
        if (c.cod == kPseudoClasaGo)
            continue;
        QJsonArray avertismente;
        if (c.areHeader == 0 && !dinPlan) {
            avertismente.append(u"catalogul nu este configurat — clasa a fost sărită"_s);
            rezumat.append(QJsonObject{{u"denumire"_s, c.denumire}, {u"avertismente"_s, avertismente}});
            continue;
        }
        if (!c.idPropunere) {
            PropunereGo p;
            p.id = ++st->urmatoareaPropunere;
            p.cod = c.cod;
            c.idPropunere = p.id;
            st->propuneri.insert(p.id, p);
        }
        // Taken only after the possible insert above, since adding to the hash can move its
        // entries and leave an older reference dangling.
        PropunereGo &p = st->propuneri[*c.idPropunere];
        // Only lessons with fixat 1 survive a new generation. They keep their cells, and their
        // hours are deducted from the plan below.
        QList<QJsonObject> pastrate;
        for (const QJsonObject &s : std::as_const(p.sloturi))
            if (intGo(s.value(u"fixat"_s)) == 1)
                pastrate.append(s);
        p.sloturi = pastrate;
        p.status = u"generat"_s;
        // A cell counts as taken whatever the week, so generation does not pair lessons of
        // alternate weeks. The proposal is captured by reference so that lessons just added are
        // seen.
        const auto ocupat = [&p](const QString &zi, int ora) {
            for (const QJsonObject &s : std::as_const(p.sloturi))
                if (s.value(u"ziua"_s).toString() == zi && intGo(s.value(u"ordine_ora"_s)) == ora)
                    return true;
            return false;
        };
        int pas = ci;
        int faraCadru = 0;
        // A copy of the entry, so the placeholder name put in for a missing teacher reaches the
        // lessons but not the catalogue.
        for (QJsonObject d : std::as_const(c.discipline)) {
            if (!d.contains(u"ore_plan"_s)) {
                avertismente.append(QString(d.value(u"disciplina"_s).toString() + u": fără ore în planul-cadru — nepusă"_s));
                continue;
            }
            if (d.value(u"cnp_profesor"_s).toString().isEmpty()) {
                if (!dinPlan) {
                    avertismente.append(QString(d.value(u"disciplina"_s).toString() + u": fără profesor în catalog — nepusă"_s));
                    continue;
                }
                d.insert(u"nume_profesor"_s, u"FĂRĂ CADRU"_s);
            }
            // What the fixed lessons still leave to place. For a plan of 4 with one fixed weekly
            // lesson and one in alternate weeks, 4 - 1.5 = 2.5 remain and the loop places three
            // lessons, as it goes on while anything is left.
            double dePus = d.value(u"ore_plan"_s).toDouble();
            for (const QJsonObject &s : std::as_const(p.sloturi))
                if (s.value(u"id_disciplina"_s).toInt() == d.value(u"id_disciplina"_s).toInt())
                    dePus -= oreGo(s);
            // Thirty tries visit each cell of five days by six hours once, so a full week ends the
            // search; hours still unplaced later show as "sub" in valideazaGo. pas moves on to the
            // next cell after a success as well and carries over between subjects, which spreads
            // them. pas 7 means Wednesday (7 % 5 = 2), hour 1 + 7 / 5 = 2.
            for (int incercari = 0; dePus > 0 && incercari < 30; ++incercari, ++pas) {
                const QString zi = kZileGo[pas % 5];
                const int ora = 1 + (pas / 5) % 6;
                if (ocupat(zi, ora))
                    continue;
                p.sloturi.append(lectieGo(*st, p.id, zi, ora, d));
                if (d.value(u"cnp_profesor"_s).toString().isEmpty())
                    ++faraCadru;
                dePus -= 1;
            }
        }
        if (faraCadru > 0)
            avertismente.append(QString(QString::number(faraCadru) + u" ore FĂRĂ CADRU — orar ORIENTATIV, atribuiți cadrul manual"_s));
        rezumat.append(QJsonObject{{u"denumire"_s, c.denumire}, {u"id_clasa"_s, c.cod}, {u"avertismente"_s, avertismente}});
    }
    return Reply::ok(QJsonObject{{u"rezumat"_s, rezumat}});
}

Reply stergeToateGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const bool siCondica = intGo(r.object().value(u"si_condica"_s)) == 1;
    const int sterse = static_cast<int>(st->propuneri.size());
    st->propuneri.clear();
    // The ids now lead nowhere and must go together with the proposals; otherwise the next read
    // through operator[] would bring back empty ones.
    for (ClasaGo &c : st->clase)
        c.idPropunere.reset();
    int oreCondica = 0;
    // Only on request does it also forget the hand-overs and the sent e-mails. The number returned
    // is the sum of lessons recorded at each class's last load.
    if (siCondica) {
        for (int n : std::as_const(st->oreCondicaGen))
            oreCondica += n;
        st->oreCondicaGen.clear();
        st->trimisLa.clear();
        st->anuntati.clear();
    }
    return Reply::ok(QJsonObject{{u"sterse"_s, sterse}, {u"ore_condica_sterse"_s, oreCondica}});
}

// Compares the hours placed with the plan, subject by subject, without changing anything. The
// total covers all the lessons, including activities that no catalogue row counts.
Reply valideazaGo(const StareGo &st, Request &r)
{
    const int id = r.param(u"id_propunere"_s).toInt();
    if (!eUnitateaGo(r) || !st->propuneri.contains(id))
        return refuzGo();
    const PropunereGo &p = st->propuneri[id];
    const ClasaGo *c = clasaGo(*st, p.cod);
    QJsonArray detalii;
    QJsonArray avertismente;
    double total = 0;
    for (const QJsonObject &s : p.sloturi)
        total += oreGo(s);
    if (c)
        for (const QJsonObject &d : c->discipline) {
            double puse = 0;
            for (const QJsonObject &s : p.sloturi)
                if (s.value(u"id_disciplina"_s).toInt() == d.value(u"id_disciplina"_s).toInt())
                    puse += oreGo(s);
            QJsonObject rand{{u"disciplina"_s, d.value(u"disciplina"_s)}, {u"ore_propunere"_s, puse}};
            QString stare = u"nemapat"_s;
            if (d.contains(u"ore_plan"_s)) {
                const double plan = d.value(u"ore_plan"_s).toDouble();
                rand.insert(u"ore_plan"_s, plan);
                // In the sample data 5A has music in alternate weeks only, so 0.5 hours stand
                // against a plan of 1 and the subject is "sub" with a warning. Without ore_plan
                // the state stays "nemapat" and no warning is made.
                stare = puse < plan ? u"sub"_s : puse > plan ? u"peste"_s : u"ok"_s;
                if (stare != u"ok")
                    avertismente.append(QString(d.value(u"disciplina"_s).toString() + u": "_s + QString::number(puse) + u" ore în orar, "_s
                                        + QString::number(plan) + u" în planul-cadru"_s));
            }
            rand.insert(u"stare"_s, stare);
            detalii.append(rand);
        }
    return Reply::ok(QJsonObject{{u"total_ore"_s, total}, {u"detalii"_s, detalii}, {u"avertismente"_s, avertismente}});
}

// Finds lessons whose teacher is no longer the one in the catalogue, one row per subject. The
// hours are counted as lessons, not halved for alternate weeks, and fixate says how many of them
// are fixed.
QJsonArray diferenteClasaGo(const StareGenOrar &st, const ClasaGo &c)
{
    QJsonArray r;
    if (!c.idPropunere)
        return r;
    const PropunereGo &p = st.propuneri[*c.idPropunere];
    for (const QJsonObject &d : c.discipline) {
        int ore = 0;
        int fixate = 0;
        QString deLa;
        bool lipsa = false;
        for (const QJsonObject &s : p.sloturi) {
            if (s.value(u"id_disciplina"_s).toInt() != d.value(u"id_disciplina"_s).toInt())
                continue;
            const QString cnp = s.value(u"cnp_profesor"_s).toString();
            // A catalogue entry without a teacher offers nothing to change to, so it makes no
            // difference row, just as catalogReparaGo does not act on it.
            if (cnp == d.value(u"cnp_profesor"_s).toString() || d.value(u"cnp_profesor"_s).toString().isEmpty())
                continue;
            ++ore;
            fixate += intGo(s.value(u"fixat"_s)) == 1 ? 1 : 0;
            // With several differing lessons, the old name and the row's type come from the last
            // one.
            lipsa = cnp.isEmpty();
            deLa = s.value(u"nume_profesor"_s).toString();
        }
        if (ore > 0)
            r.append(QJsonObject{{u"tip"_s, lipsa ? u"profesor_lipsa"_s : u"profesor_schimbat"_s},
                                 {u"disciplina"_s, d.value(u"disciplina"_s)}, {u"de_la"_s, deLa},
                                 {u"la"_s, d.value(u"nume_profesor"_s)}, {u"ore"_s, ore}, {u"fixate"_s, fixate}});
    }
    return r;
}

Reply catalogDiferenteGo(const StareGo &st, Request &r)
{
    QJsonArray clase;
    if (eUnitateaGo(r))
        for (const ClasaGo &c : std::as_const(st->clase)) {
            const QJsonArray d = diferenteClasaGo(*st, c);
            if (!d.isEmpty())
                clase.append(QJsonObject{{u"id_clasa"_s, c.cod}, {u"diferente"_s, d}});
        }
    return Reply::ok(QJsonObject{{u"clase"_s, clase}});
}

// Copies the catalogue's teacher into the lessons that disagree, fixed ones included. Subject, day
// and hour stay, and a clash this may cause for the new teacher is not checked.
Reply catalogReparaGo(const StareGo &st, Request &r)
{
    ClasaGo *c = eUnitateaGo(r) ? clasaGo(*st, intGo(r.object().value(u"id_clasa"_s))) : nullptr;
    if (!c)
        return refuzGo();
    int reparate = 0;
    if (c->idPropunere)
        for (QJsonObject &s : st->propuneri[*c->idPropunere].sloturi) {
            const QJsonObject *d = disciplinaCatalogGo(*c, s);
            if (!d || d->value(u"cnp_profesor"_s).toString().isEmpty()
                || d->value(u"cnp_profesor"_s).toString() == s.value(u"cnp_profesor"_s).toString())
                continue;
            s.insert(u"cnp_profesor"_s, d->value(u"cnp_profesor"_s));
            s.insert(u"nume_profesor"_s, d->value(u"nume_profesor"_s));
            ++reparate;
        }
    return Reply::ok(QJsonObject{{u"ore_reparate"_s, reparate}});
}

// The school's class the builder's class stands for, by its name (the latest year's): the
// attendance book keeps a class's week by its SIIIR number.
std::optional<int> siiirGo(const DemoStore &store, const ClasaGo &c)
{
    // Stays empty when no class of the unit has exactly this name; incarcaCondicaGo then skips
    // writing to the book.
    std::optional<int> gasit;
    int an = -1;
    for (const QJsonValue &v : scoala::claseUnitatii(store)) {
        const QJsonObject o = v.toObject();
        // Starting from -1, a later school year replaces an earlier one, so the order of the
        // store's list does not matter.
        if (o.value(u"denumire"_s).toString() == c.denumire && o.value(u"id_an_scolar"_s).toInt() > an) {
            an = o.value(u"id_an_scolar"_s).toInt();
            gasit = o.value(u"id_clasa_siiir"_s).toInt();
        }
    }
    return gasit;
}

// A proposal's week as the attendance book keeps it: one lesson per day, hour and week (one
// signature an hour: of lessons in groups the first stays), in the order of the hours.
QJsonObject saptamanaCondicaGo(const PropunereGo &p)
{
    // A copy is sorted, so the proposal keeps its own order. The sort must be stable: among
    // lessons of the same hour the one added first has to stay first, because that is the one kept
    // below.
    QList<QJsonObject> sloturi = p.sloturi;
    std::stable_sort(sloturi.begin(), sloturi.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return intGo(a.value(u"ordine_ora"_s)) < intGo(b.value(u"ordine_ora"_s));
    });
    QJsonObject zile;
    for (const QString &zi : kZileGo) {
        QJsonArray lectii;
        QSet<QString> ocupate;
        for (const QJsonObject &s : std::as_const(sloturi)) {
            if (s.value(u"ziua"_s).toString() != zi)
                continue;
            // The key joins hour and week. Two groups at "6/toate" collide and the second is
            // dropped, while "6/para" and "6/impara" are different keys and both remain.
            const QString loc = QString::number(intGo(s.value(u"ordine_ora"_s))) + u'/' + saptGo(s);
            if (ocupate.contains(loc))
                continue;
            ocupate.insert(loc);
            QJsonObject lectie{{u"id"_s, s.value(u"id"_s)},
                               {u"ora_start"_s, s.value(u"ora_start"_s)},
                               {u"ora_stop"_s, s.value(u"ora_stop"_s)},
                               {u"disciplina"_s, s.value(u"denumire_disciplina"_s)},
                               {u"nume_profesor"_s, s.value(u"nume_profesor"_s)},
                               {u"ordine_ora"_s, s.value(u"ordine_ora"_s)},
                               {u"participare_obligatorie"_s, s.value(u"participare_obligatorie"_s)}};
            if (!s.value(u"grupa"_s).toString().isEmpty())
                lectie.insert(u"grupa"_s, s.value(u"grupa"_s));
            lectii.append(lectie);
        }
        // Written for empty days too, so the week has its five days whatever the proposal holds.
        zile.insert(zi, lectii);
    }
    return zile;
}

// Hands proposals over to the attendance book in three steps: check the codes, ask for
// confirmation where lessons exist already, then load class by class. A class that cannot be
// loaded gets its own message and does not hold back the others.
Reply incarcaCondicaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const QJsonObject corp = r.object();
    const bool confirmat = intGo(corp.value(u"confirmat"_s)) == 1;
    QList<int> coduri;
    for (const QJsonValue &v : corp.value(u"clase"_s).toArray())
        coduri.append(intGo(v));
    for (int cod : std::as_const(coduri))
        if (!clasaGo(*st, cod))
            return refuzGo();
    // Without a list, all classes with a proposal are taken, the class-less row included; while
    // its proposal is empty it is answered as having none.
    if (coduri.isEmpty())
        for (const ClasaGo &c : std::as_const(st->clase))
            if (c.idPropunere)
                coduri.append(c.cod);
    // Nothing has been written up to here, so the client can repeat the same request with
    // confirmat set to 1. Of the sample classes, 5A asks for this because of its 12 existing
    // lessons.
    if (!confirmat) {
        QJsonArray cer;
        for (int cod : std::as_const(coduri)) {
            const ClasaGo &c = *clasaGo(*st, cod);
            if (c.oreCondica > 0 && c.idPropunere)
                cer.append(QJsonObject{{u"id_clasa"_s, c.cod}, {u"nume_clasa"_s, c.denumire}, {u"ore_existente"_s, c.oreCondica}});
        }
        if (!cer.isEmpty())
            return Reply::ok(QJsonObject{{u"incarcat"_s, false}, {u"necesita_confirmare"_s, cer}});
    }
    QJsonArray rezultat;
    for (int cod : std::as_const(coduri)) {
        ClasaGo &c = *clasaGo(*st, cod);
        QJsonObject rez{{u"id_clasa"_s, c.cod}, {u"nume_clasa"_s, c.denumire}};
        if (!c.idPropunere || st->propuneri[*c.idPropunere].sloturi.isEmpty()) {
            rez.insert(u"ok"_s, false);
            rez.insert(u"mesaj"_s, u"nu are propunere de orar"_s);
            rezultat.append(rez);
            continue;
        }
        PropunereGo &p = st->propuneri[*c.idPropunere];
        int faraCadru = 0;
        int peGrupe = 0;
        for (const QJsonObject &s : std::as_const(p.sloturi)) {
            if (s.value(u"cnp_profesor"_s).toString().trimmed().isEmpty())
                ++faraCadru;
            if (!s.value(u"grupa"_s).toString().isEmpty())
                ++peGrupe;
        }
        // One lesson without a teacher is enough to hold the class back. In the starting data this
        // happens to 5B, with its Geography.
        if (faraCadru > 0) {
            rez.insert(u"ok"_s, false);
            rez.insert(u"mesaj"_s, QString(u"orar ORIENTATIV: "_s + QString::number(faraCadru) + u" ore fără cadru — atribuiți cadrele întâi"_s));
            rezultat.append(rez);
            continue;
        }
        rez.insert(u"ok"_s, true);
        // Of lessons in groups one goes into the book, so the two religion lessons of the sample
        // week give 2 - 1 = 1 left out.
        rez.insert(u"mesaj"_s, peGrupe > 1 ? QString(QString::number(peGrupe - 1) + u" oră pe grupe a rămas în afara condicii (o singură semnătură pe oră)"_s)
                                          : QString());
        p.status = u"incarcat"_s;
        // The existing lessons have now been replaced with consent, so a later load of this class
        // does not ask again.
        c.oreCondica = 0;
        // Counts all the proposal's lessons, also those in groups that the book leaves out, and
        // replaces the number of an earlier load.
        st->oreCondicaGen.insert(c.cod, static_cast<int>(p.sloturi.size()));
        if (const std::optional<int> siiir = siiirGo(*r.store, c))
            scoala::incarcaOrarCondica(*r.store, *siiir, saptamanaCondicaGo(p));
        rezultat.append(rez);
    }
    return Reply::ok(QJsonObject{{u"incarcat"_s, true}, {u"rezultat"_s, rezultat}});
}

QString emailProfesorGo(const StareGenOrar &st, const QString &cnp)
{
    // Addresses are derived from the position in the list. Positions 5 and 9 have none, so the
    // "without e-mail" case comes up; an unknown CNP gives an empty text as well.
    for (qsizetype i = 0; i < st.profesori.size(); ++i)
        if (st.profesori[i].cnp == cnp)
            return i == 5 || i == 9 ? QString() : u"prof%1@scoala-demo.ro"_s.arg(i + 1);
    return {};
}

// One row per teacher with at least one lesson in any proposal, in the order of the teacher list.
// The row is created at the first lesson found and its nr_ore raised at each one, including that
// first.
QList<QJsonObject> profesoriEmailGo(const StareGenOrar &st)
{
    QList<QJsonObject> r;
    // Remembers positions in the result and not pointers, because appending a row can move the
    // earlier ones.
    QHash<QString, qsizetype> unde;
    for (const ProfesorGo &p : st.profesori)
        for (const PropunereGo &x : st.propuneri)
            for (const QJsonObject &s : x.sloturi)
                if (s.value(u"cnp_profesor"_s).toString() == p.cnp) {
                    if (!unde.contains(p.cnp)) {
                        unde.insert(p.cnp, r.size());
                        QJsonObject e{{u"cnp"_s, p.cnp}, {u"nume"_s, p.nume}, {u"email"_s, emailProfesorGo(st, p.cnp)},
                                      {u"modificat"_s, !st.anuntati.contains(p.cnp)}, {u"nr_ore"_s, 0}};
                        if (st.trimisLa.contains(p.cnp))
                            e.insert(u"trimis_la"_s, st.trimisLa.value(p.cnp));
                        r.append(e);
                    }
                    QJsonObject &e = r[unde.value(p.cnp)];
                    e.insert(u"nr_ore"_s, e.value(u"nr_ore"_s).toInt() + 1);
                }
    return r;
}

Reply emailStatusGo(const StareGo &st, Request &r)
{
    QJsonArray profesori;
    if (eUnitateaGo(r))
        for (const QJsonObject &p : profesoriEmailGo(*st))
            profesori.append(p);
    return Reply::ok(QJsonObject{{u"profesori"_s, profesori}});
}

// Sends nothing for real: it sorts teachers into sent, unchanged, without address and failed, and
// records the sent ones. The order of the checks decides where a teacher counts; one without an
// address is reported as such even in the "modificati" mode.
Reply emailTrimiteGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const bool doarModificati = r.object().value(u"mod"_s).toString() == u"modificati";
    int trimise = 0;
    int nemodificati = 0;
    QJsonArray faraEmail;
    QJsonArray esuate;
    const QString acum = r.store->azi().toString(u"yyyy-MM-dd"_s) + u" 10:15:00"_s;
    for (const QJsonObject &p : profesoriEmailGo(*st)) {
        const QString cnp = p.value(u"cnp"_s).toString();
        if (p.value(u"email"_s).toString().isEmpty()) {
            faraEmail.append(p.value(u"nume"_s));
            continue;
        }
        if (doarModificati && !p.value(u"modificat"_s).toBool()) {
            ++nemodificati;
            continue;
        }
        // One mailbox always refuses.
        if (cnp == st->profesori[11].cnp) {
            // Leaves before the records are made, so this teacher stays marked as changed and is
            // tried again the next time.
            esuate.append(QString(p.value(u"nume"_s).toString() + u" <"_s + p.value(u"email"_s).toString() + u">: cutia poștală este plină (552)"_s));
            continue;
        }
        ++trimise;
        st->trimisLa.insert(cnp, acum);
        st->anuntati.insert(cnp);
    }
    Reply reply = Reply::ok(QJsonObject{{u"trimise"_s, trimise}, {u"nemodificati"_s, nemodificati},
                                        {u"fara_email"_s, faraEmail}, {u"esuate"_s, esuate}});
    // Makes the reply come late, as a real mailing would, so a client can show its waiting state.
    reply.delayMs = st->intarziereEmailMs;
    return reply;
}

// The programme's records are the unit's, in the store, where the bell's calendar reads them too.
const QString kDocProgramScoala = u"program_scoala"_s;

Reply programListaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return Reply::ok(QJsonObject{});
    // Joins two sources: the layout settings held in memory and the records from the store's
    // document, looked up under the unit's number. With no records yet, "program" is an empty
    // array.
    QJsonObject program = st->program;
    program.insert(u"program"_s, r.store->document(kDocProgramScoala).value(QString::number(kUnitateGenOrar)).toArray());
    return Reply::ok(program);
}

Reply programSalveazaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    // Kept whole, keys the client does not know included.
    const QJsonObject corp = r.object();
    // Only keys present in the request replace the old values, so a partial save keeps the rest.
    // "structuri" is not among the accepted keys and stays as it was built.
    QJsonObject nou = st->program;
    for (const QString &k : {u"clase"_s, u"nr_prof_serviciu"_s, u"margine_sus"_s, u"margine_jos"_s, u"marime_litera"_s})
        if (corp.contains(k))
            nou.insert(k, corp.value(k));
    st->program = nou;
    if (corp.contains(u"program"_s)) {
        // The document is read, changed under this unit's key and written back whole, so entries
        // of other units in it are preserved.
        QJsonObject doc = r.store->document(kDocProgramScoala);
        doc.insert(QString::number(kUnitateGenOrar), corp.value(u"program"_s).toArray());
        r.store->setDocument(kDocProgramScoala, doc);
    }
    return Reply::ok(QJsonObject{{u"salvat"_s, 1}});
}

// A fixed sample week that does not depend on the builder's state. The parameter st is there
// because the wrapper in registerGenOrarHandlers takes handlers of one signature only.
Reply orarInformativGo(const StareGo &st, Request &r)
{
    Q_UNUSED(st);
    if (!eUnitateaGo(r))
        return refuzGo();
    const QStringList discipline{u"Limba și literatura română"_s, u"Matematică"_s, u"Limba engleză"_s, u"Istorie"_s,
                                 u"Geografie"_s, u"Educație fizică"_s, u"Biologie"_s};
    // Goes with the subject list above, position by position; both must have the same length.
    const int ore[] = {5, 4, 2, 1, 1, 2, 2};
    QJsonArray clase;
    for (const auto &[nume, plan] : {std::pair{u"a V-a A"_s, u"Gimnaziu — clasa a V-a"_s}, std::pair{u"a IX-a A"_s, QString()}}) {
        QJsonArray sloturi;
        int pas = 0;
        for (qsizetype d = 0; d < discipline.size(); ++d)
            for (int k = 0; k < ore[d]; ++k, ++pas) {
                // Fills the week hour by hour across the days. The 17 lessons end with pas 16:
                // Tuesday (16 % 5 = 1), hour 1 + 16 / 5 = 4.
                const int ora = 1 + pas / 5;
                sloturi.append(QJsonObject{{u"ziua"_s, kZileGo[pas % 5]}, {u"ordine_ora"_s, ora},
                                           {u"ora_start"_s, u"%1:00:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
                                           {u"ora_stop"_s, u"%1:50:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
                                           {u"denumire_disciplina"_s, discipline[d]},
                                           {u"nume_profesor"_s, u"Prof. %1"_s.arg(d + 1)}, {u"cnp_profesor"_s, u"G%1"_s.arg(d + 1)},
                                           {u"saptamana"_s, u"toate"_s}});
            }
        clase.append(QJsonObject{{u"nume_clasa"_s, nume}, {u"plan"_s, plan}, {u"sloturi"_s, sloturi}});
    }
    QJsonArray legenda;
    for (qsizetype d = 0; d < discipline.size(); ++d)
        legenda.append(QJsonObject{{u"profesor"_s, u"Prof. %1"_s.arg(d + 1)}, {u"disciplina"_s, discipline[d]}});
    return Reply::ok(QJsonObject{
        {u"an_scolar"_s, anScolarCurent(*r.store)},
        {u"clase"_s, clase},
        {u"sarite"_s, QJsonArray{u"a XI-a A — fără filieră/specializare în prima pagină"_s}},
        {u"legenda_profesori"_s, legenda},
        {u"nota"_s, u"Orar ORIENTATIV, făcut doar din planurile-cadru (trunchiul comun), cu profesori generici."_s},
        {u"pasi"_s, QJsonArray{u"1. Completați prima pagină a catalogului fiecărei clase."_s,
                               u"2. Diriginții configurează disciplinele și profesorii în catalog."_s,
                               u"3. Generați orarul real din ecranul „Creare Orar”."_s}}});
}

Reply activitatiListaGo(const StareGo &st, Request &r)
{
    return Reply::ok(QJsonObject{{u"activitati"_s, eUnitateaGo(r) ? listaGo(st->activitati) : QJsonArray()}});
}

// Adds an activity, or replaces the one with the given id completely. Fields not sent are not
// taken over from the old record.
Reply activitatiSalveazaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const QJsonObject o = r.object();
    const QString denumire = o.value(u"denumire"_s).toString().trimmed();
    const double ore = o.value(u"ore_saptamana"_s).toDouble();
    // A missing number of hours, or one sent as text, reads as 0 and is refused here too.
    if (denumire.isEmpty() || !(ore > 0))
        return Reply::fail(u"Denumirea și orele sunt obligatorii."_s);
    const int clasa = intGo(o.value(u"id_clasa_siiir"_s));
    // A class below 1 means no particular class and is stored as null. A real number must name a
    // class of the unit, and the class-less row is not accepted.
    if (clasa >= 1 && (!clasaGo(*st, clasa) || clasa == kPseudoClasaGo))
        return refuzGo();
    QJsonObject a{{u"denumire"_s, denumire}, {u"ore_saptamana"_s, ore}, {u"tip"_s, u"alta"_s},
                  {u"in_orar"_s, intGo(o.value(u"in_orar"_s)) != 0 ? 1 : 0},
                  {u"id_clasa_siiir"_s, clasa >= 1 ? QJsonValue(clasa) : QJsonValue(QJsonValue::Null)}};
    const int id = intGo(o.value(u"id"_s));
    if (id > 0) {
        for (QJsonObject &x : st->activitati)
            if (intGo(x.value(u"id"_s)) == id) {
                a.insert(u"id"_s, id);
                x = a;
                return Reply::ok(QJsonObject{{u"id"_s, id}});
            }
        // An unknown id is an error and not a new activity, so saving one that was deleted
        // meanwhile does not bring it back.
        return Reply::fail(u"Activitatea nu mai există."_s);
    }
    a.insert(u"id"_s, ++st->urmatoareaActivitate);
    st->activitati.append(a);
    return Reply::ok(QJsonObject{{u"id"_s, st->urmatoareaActivitate}});
}

Reply activitatiStergeGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const int id = r.param(u"id"_s).toInt();
    for (qsizetype i = 0; i < st->activitati.size(); ++i) {
        if (intGo(st->activitati[i].value(u"id"_s)) != id)
            continue;
        const QString nume = st->activitati[i].value(u"denumire"_s).toString();
        // Lessons made from an activity keep its name and not its id, so the search for lessons
        // still in use goes by name together with the source "activitate".
        for (const PropunereGo &p : std::as_const(st->propuneri))
            for (const QJsonObject &s : p.sloturi)
                if (s.value(u"sursa"_s).toString() == u"activitate" && s.value(u"denumire_disciplina"_s).toString() == nume)
                    return Reply::fail(u"Activitatea are ore puse în orar — ștergeți-le întâi din grilă."_s);
        st->activitati.removeAt(i);
        return Reply::ok(QJsonObject{{u"id"_s, id}});
    }
    return Reply::fail(u"Activitatea nu mai există."_s);
}

// Ids are positions counted from 1. Saved first pages hold these ids, so a new name belongs at the
// end of its list; inserting one earlier would change the meaning of the ids after it.
QJsonArray lookupGo(const QStringList &nume)
{
    QJsonArray a;
    for (qsizetype i = 0; i < nume.size(); ++i)
        a.append(QJsonObject{{u"id"_s, static_cast<int>(i) + 1}, {u"nume"_s, nume[i]}});
    return a;
}

const QJsonObject &lookupsGo()
{
    static const QJsonObject l{
        {u"filiere"_s, lookupGo({u"Teoretică"_s, u"Tehnologică"_s, u"Vocațională"_s})},
        {u"profiluri"_s, lookupGo({u"Real"_s, u"Uman"_s, u"Tehnic"_s, u"Servicii"_s})},
        {u"specializari"_s, lookupGo({u"Matematică-informatică"_s, u"Științe ale naturii"_s, u"Filologie"_s,
                                      u"Științe sociale"_s, u"Tehnician în automatizări"_s})},
        {u"domenii"_s, lookupGo({u"Electronică automatizări"_s, u"Mecanică"_s, u"Turism și alimentație"_s})}};
    return l;
}

// Gives an empty text for an id that is not in the list, including the 0 that intGo returns for a
// missing field.
QString numeLookupGo(const QString &lista, int id)
{
    for (const QJsonValue &v : lookupsGo().value(lista).toArray())
        if (v.toObject().value(u"id"_s).toInt() == id)
            return v.toObject().value(u"nume"_s).toString();
    return {};
}

Reply headerLookupsGo(const StareGo &, Request &r)
{
    return eUnitateaGo(r) ? Reply::ok(lookupsGo()) : refuzGo();
}

// Has three answers: no first page yet, the page as it was last saved, or one made up from the
// class for sample classes that count as having a page. The last is not stored.
Reply headerGetGo(const StareGo &st, Request &r)
{
    ClasaGo *c = eUnitateaGo(r) ? clasaGo(*st, r.param(u"cod_clasa_siiir"_s).toInt()) : nullptr;
    if (!c || c->cod == kPseudoClasaGo)
        return refuzGo();
    if (!c->areHeader)
        return Reply::ok(QJsonObject{{u"header"_s, QJsonValue::Null}, {u"exista"_s, false}});
    QJsonObject h = st->headere.value(c->cod);
    if (h.isEmpty()) {
        h = QJsonObject{{u"nivel_studiu"_s, c->nivel}, {u"denumire_clasa"_s, c->denumire}, {u"director"_s, identitateScoala(*r.store).directorCuTitlu()}};
        if (c->nivel >= 9) {
            // Ids from lookupsGo: the first entry of each list, so Teoretică, Real and
            // Matematică-informatică, whatever the class's own specialisation text says.
            h.insert(u"id_filiera"_s, 1);
            h.insert(u"id_profil"_s, 1);
            h.insert(u"id_specializare_calificare"_s, 1);
        }
    }
    return Reply::ok(QJsonObject{{u"header"_s, h}, {u"exista"_s, true}});
}

Reply headerSalveazaGo(const StareGo &st, Request &r)
{
    const QJsonObject o = r.object();
    ClasaGo *c = eUnitateaGo(r) ? clasaGo(*st, intGo(o.value(u"cod_clasa_siiir"_s))) : nullptr;
    if (!c || c->cod == kPseudoClasaGo)
        return refuzGo();
    // The page is kept as received and returned so by headerGetGo. The class also takes over the
    // names behind the ids, because the class list shows texts.
    st->headere.insert(c->cod, o);
    // From now on genereazaGo no longer skips the class and the checklist stops naming it.
    c->areHeader = 1;
    if (!o.value(u"nivel_studiu"_s).isNull())
        c->nivel = intGo(o.value(u"nivel_studiu"_s));
    c->filiera = numeLookupGo(u"filiere"_s, intGo(o.value(u"id_filiera"_s)));
    c->specializare = numeLookupGo(u"specializari"_s, intGo(o.value(u"id_specializare_calificare"_s)));
    return Reply::ok(QJsonObject{{u"id"_s, 7000 + c->cod}});
}

// Names compared as the analysis does: lower case, no diacritics, letters and digits only.
QString pliazaGo(const QString &text)
{
    QString rez;
    // The decomposed form splits a letter from its marks, and the marks are then dropped: "Ștefan"
    // gives "stefan". Spaces go too, so "Popa Mihaela" gives "popamihaela", where the order of the
    // words still counts.
    for (QChar ch : text.normalized(QString::NormalizationForm_D).toLower())
        if (ch.isLetterOrNumber() && ch.category() != QChar::Mark_NonSpacing)
            rez.append(ch);
    return rez;
}

// "a IX-a B" and "9B" both as "9b".
QString formaClasaGo(const QString &nume)
{
    static const QHash<QString, int> romane{{u"v"_s, 5},   {u"vi"_s, 6},  {u"vii"_s, 7},  {u"viii"_s, 8}, {u"ix"_s, 9},
                                            {u"x"_s, 10},  {u"xi"_s, 11}, {u"xii"_s, 12}, {u"i"_s, 1},    {u"ii"_s, 2},
                                            {u"iii"_s, 3}, {u"iv"_s, 4}};
    QStringList parti = nume.toLower().split(QRegularExpression(u"[^\\p{L}\\p{N}]+"_s), Qt::SkipEmptyParts);
    // "a IX-a B" splits into a, ix, a, b. This step drops the leading article, the next one the
    // "a" after the numeral, and ix becomes 9, leaving "9b". "9B" is a single part and passes
    // through unchanged.
    if (!parti.isEmpty() && parti.first() == u"a" && parti.size() >= 3)
        parti.removeFirst();
    if (parti.size() >= 2 && parti[1] == u"a")
        parti.removeAt(1);
    if (!parti.isEmpty() && romane.contains(parti.first()))
        parti.first() = QString::number(romane.value(parti.first()));
    return pliazaGo(parti.join(QString()));
}

// Likeness from 0 to 1 by shared pairs of neighbouring letters: twice the common pairs over all
// pairs of both texts. "popa" has po, op, pa and "pop" has po, op, so the result is 2 * 2 / (4 + 3
// - 2) = 0.8. Texts shorter than two letters have no pairs and give 0.
double asemanareGo(const QString &a, const QString &b)
{
    if (a.size() < 2 || b.size() < 2)
        return 0;
    QHash<QString, int> bigrame;
    for (qsizetype i = 0; i + 1 < a.size(); ++i)
        ++bigrame[a.mid(i, 2)];
    int comune = 0;
    for (qsizetype i = 0; i + 1 < b.size(); ++i) {
        auto it = bigrame.find(b.mid(i, 2));
        if (it != bigrame.end() && *it > 0) {
            // Uses the pair up, so one that repeats in b counts only as often as it occurs in a.
            --*it;
            ++comune;
        }
    }
    return 2.0 * comune / static_cast<double>(a.size() + b.size() - 2);
}

// Cuts a catalogue entry down to the fields a lesson needs, under the catalogue's key names; the
// hours of the plan stay out.
QJsonObject optiuneGo(const QJsonObject &d)
{
    return QJsonObject{{u"id_disciplina"_s, d.value(u"id_disciplina"_s)}, {u"disciplina"_s, d.value(u"disciplina"_s)},
                       {u"nume_profesor"_s, d.value(u"nume_profesor"_s)}, {u"cnp_profesor"_s, d.value(u"cnp_profesor"_s)},
                       {u"id_pc_disciplina"_s, d.value(u"id_pc_disciplina"_s)}};
}

// Matches the names in a foreign timetable to the unit's classes, teachers and subjects and
// returns the proposed matches without storing anything. The two maps carry the user's own choices
// and come before guessing, so a client can call again with corrections. Classes and teachers must
// be settled first, because the lessons are resolved through them.
Reply importAnalizeazaGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    const QJsonObject cerere = r.object();
    const QJsonObject claseMap = cerere.value(u"clase_map"_s).toObject();
    const QJsonObject profMap = cerere.value(u"profesori_map"_s).toObject();
    QHash<QString, int> claseAsc;
    QHash<QString, QString> profAsc;
    QJsonArray clase, profesori;
    for (const QJsonValue &v : cerere.value(u"clase"_s).toArray()) {
        const QString asc = v.toString();
        QJsonObject e{{u"asc"_s, asc}};
        // A choice made by the user counts only if the class exists; otherwise the name is guessed
        // as if there were no choice.
        if (claseMap.contains(asc) && clasaGo(*st, intGo(claseMap.value(asc)))) {
            claseAsc.insert(asc, intGo(claseMap.value(asc)));
            e.insert(u"id_clasa"_s, claseAsc.value(asc));
            e.insert(u"sigur"_s, 1);
        } else {
            const QString forma = formaClasaGo(asc);
            const ClasaGo *sigur = nullptr;
            // Collects classes of the same grade for the case where the letter is unknown. In the
            // demo's own classes "9C" finds only 9A and proposes it with sigur 0, while "5C" finds
            // both 5A and 5B and stays open.
            QList<const ClasaGo *> acelasiNivel;
            for (const ClasaGo &c : std::as_const(st->clase)) {
                if (c.cod == kPseudoClasaGo)
                    continue;
                if (formaClasaGo(c.denumire) == forma || pliazaGo(c.denumire) == pliazaGo(asc))
                    sigur = &c;
                else if (forma.startsWith(QString::number(c.nivel)) && !forma.mid(QString::number(c.nivel).size()).front().isDigit())
                    acelasiNivel.append(&c);
            }
            if (sigur) {
                e.insert(u"id_clasa"_s, sigur->cod);
                e.insert(u"sigur"_s, 1);
                claseAsc.insert(asc, sigur->cod);
            } else if (acelasiNivel.size() == 1) {
                e.insert(u"id_clasa"_s, acelasiNivel.first()->cod);
                e.insert(u"sigur"_s, 0);
                // An unsure match is used for the lessons too, so they arrive already resolved and
                // the user only has to confirm the class.
                claseAsc.insert(asc, acelasiNivel.first()->cod);
            } else {
                e.insert(u"id_clasa"_s, QJsonValue::Null);
                e.insert(u"sigur"_s, 0);
            }
        }
        clase.append(e);
    }
    for (const QJsonValue &v : cerere.value(u"profesori"_s).toArray()) {
        const QString asc = v.toString();
        QJsonObject e{{u"asc"_s, asc}};
        const QString mapat = profMap.value(asc).toString();
        const ProfesorGo *gasit = nullptr;
        double scor = 0;
        for (const ProfesorGo &p : std::as_const(st->profesori)) {
            // With a choice from the user only that CNP scores, so no similar name can win over
            // it. Without one, equal folded names score 1 and others their likeness.
            const double s = !mapat.isEmpty() ? (p.cnp == mapat ? 1.0 : 0.0)
                                              : (pliazaGo(p.nume) == pliazaGo(asc) ? 1.0 : asemanareGo(pliazaGo(p.nume), pliazaGo(asc)));
            // Strictly greater, so on equal scores the earlier teacher stays and a score of 0
            // never selects anyone.
            if (s > scor) {
                scor = s;
                gasit = &p;
            }
        }
        // From 0.6 upwards the teacher is proposed, but is marked sure only at 1. Here sigur is a
        // boolean, whereas the classes above carry 0 or 1.
        if (gasit && scor >= 0.6) {
            e.insert(u"cnp"_s, gasit->cnp);
            e.insert(u"sigur"_s, scor >= 1.0);
            e.insert(u"scor"_s, std::round(scor * 100) / 100);
            profAsc.insert(asc, gasit->cnp);
        } else {
            e.insert(u"cnp"_s, QJsonValue::Null);
            e.insert(u"sigur"_s, false);
        }
        profesori.append(e);
    }
    QJsonArray lectii;
    for (const QJsonValue &v : cerere.value(u"lectii"_s).toArray()) {
        QJsonObject l = v.toObject();
        const QString disciplina = l.value(u"disciplina"_s).toString();
        // Writes the result into the lesson, with the subject under "denumire_disciplina", the
        // name importExternGo reads back. The file's own "disciplina" stays beside it.
        const auto rezolvat = [&](const QString &stare, const QJsonObject &d) {
            l.insert(u"stare"_s, stare);
            for (const QString &k : {u"id_disciplina"_s, u"cnp_profesor"_s, u"nume_profesor"_s, u"id_pc_disciplina"_s})
                l.insert(k, d.value(k));
            l.insert(u"denumire_disciplina"_s, d.value(u"disciplina"_s));
        };
        const ClasaGo *c = claseAsc.contains(l.value(u"clasa"_s).toString())
            ? clasaGo(*st, claseAsc.value(l.value(u"clasa"_s).toString())) : nullptr;
        const QString cnp = profAsc.value(l.value(u"profesor"_s).toString());
        // Without a class there is no catalogue to compare with, so this state comes before those
        // about teacher and subject.
        if (!c) {
            l.insert(u"stare"_s, u"clasa_necunoscuta"_s);
            lectii.append(l);
            continue;
        }
        // toate holds what the class offers, aleLui only the entries of the recognised teacher.
        // Entries without a teacher are left out of both, since they could not complete a lesson.
        QJsonArray toate, aleLui;
        for (const QJsonObject &d : c->discipline) {
            if (d.value(u"cnp_profesor"_s).toString().isEmpty())
                continue;
            toate.append(optiuneGo(d));
            if (d.value(u"cnp_profesor"_s).toString() == cnp && !cnp.isEmpty())
                aleLui.append(optiuneGo(d));
        }
        l.insert(u"optiuni"_s, toate);
        bool activitate = false;
        for (const QJsonObject &a : std::as_const(st->activitati))
            if (pliazaGo(a.value(u"denumire"_s).toString()) == pliazaGo(disciplina) && !cnp.isEmpty()) {
                const ProfesorGo *p = nullptr;
                for (const ProfesorGo &x : std::as_const(st->profesori))
                    if (x.cnp == cnp)
                        p = &x;
                // id_disciplina 0 marks the lesson as an activity; importExternGo turns it into
                // the source "activitate".
                rezolvat(u"activitate"_s, QJsonObject{{u"id_disciplina"_s, 0}, {u"cnp_profesor"_s, cnp},
                                                      {u"nume_profesor"_s, p ? p->nume : QString()},
                                                      {u"disciplina"_s, a.value(u"denumire"_s)}, {u"id_pc_disciplina"_s, QJsonValue::Null}});
                activitate = true;
            }
        // Already resolved as an activity, and the states below must not overwrite that.
        if (activitate) {
        } else if (cnp.isEmpty()) {
            l.insert(u"stare"_s, u"profesor_necunoscut"_s);
        } else if (aleLui.isEmpty()) {
            l.insert(u"stare"_s, u"lipsa"_s);
        } else {
            QJsonObject potrivita;
            for (const QJsonValue &o : aleLui)
                if (pliazaGo(o.toObject().value(u"disciplina"_s).toString()) == pliazaGo(disciplina))
                    potrivita = o.toObject();
            // A teacher with a single subject in the class gets that one, even when the file names
            // the subject differently.
            if (aleLui.size() == 1)
                potrivita = aleLui.first().toObject();
            if (!potrivita.isEmpty()) {
                rezolvat(u"ok"_s, potrivita);
            } else {
                l.insert(u"stare"_s, u"alege"_s);
                // Several subjects and none with the file's name: the user chooses, and only among
                // this teacher's own.
                l.insert(u"optiuni"_s, aleLui);
            }
        }
        lectii.append(l);
    }
    QJsonArray claseUnitate, cadre;
    for (const ClasaGo &c : std::as_const(st->clase))
        if (c.cod != kPseudoClasaGo)
            claseUnitate.append(QJsonObject{{u"id_clasa"_s, c.cod}, {u"nume_clasa"_s, c.denumire}});
    for (const ProfesorGo &p : std::as_const(st->profesori))
        cadre.append(QJsonObject{{u"cnp"_s, p.cnp}, {u"nume"_s, p.nume}});
    return Reply::ok(QJsonObject{{u"clase"_s, clase}, {u"profesori"_s, profesori}, {u"lectii"_s, lectii},
                                 {u"clase_unitate"_s, claseUnitate}, {u"cadre_unitate"_s, cadre}});
}

// Stores the lessons the client has settled, one proposal per class. A class already holding a
// proposal keeps its id but loses all earlier lessons, fixed ones included. A class that is not
// the unit's gets an error row and the rest go on.
Reply importExternGo(const StareGo &st, Request &r)
{
    if (!eUnitateaGo(r))
        return refuzGo();
    QJsonArray rezumat;
    for (const QJsonValue &v : r.object().value(u"clase"_s).toArray()) {
        const QJsonObject o = v.toObject();
        ClasaGo *c = clasaGo(*st, intGo(o.value(u"id_clasa"_s)));
        if (!c || c->cod == kPseudoClasaGo) {
            rezumat.append(QJsonObject{{u"ok"_s, false}, {u"nume_clasa"_s, QString(u"#"_s + QString::number(intGo(o.value(u"id_clasa"_s))))},
                                       {u"mesaj"_s, u"Clasa nu aparține unității dumneavoastră."_s}});
            continue;
        }
        PropunereGo p;
        if (c->idPropunere)
            p.id = *c->idPropunere;
        else
            p.id = ++st->urmatoareaPropunere;
        p.cod = c->cod;
        p.status = u"generat"_s;
        int sarite = 0;
        QStringList avertismente;
        QSet<QString> celule;
        for (const QJsonValue &s : o.value(u"sloturi"_s).toArray()) {
            const QJsonObject l = s.toObject();
            const QString zi = l.value(u"ziua"_s).toString();
            const int ora = intGo(l.value(u"ordine_ora"_s));
            // Lessons without a teacher or a usable cell are counted and dropped. The limit here
            // is the 12th hour, while slotSalveazaGo accepts up to 14.
            if (!kZileGo.contains(zi) || ora < 1 || ora > 12 || l.value(u"cnp_profesor"_s).toString().isEmpty()) {
                ++sarite;
                continue;
            }
            // Back to the catalogue's key names, which lectieGo expects.
            QJsonObject d{{u"id_disciplina"_s, l.value(u"id_disciplina"_s)}, {u"cnp_profesor"_s, l.value(u"cnp_profesor"_s)},
                          {u"disciplina"_s, l.value(u"denumire_disciplina"_s)}, {u"nume_profesor"_s, l.value(u"nume_profesor"_s)},
                          {u"id_pc_disciplina"_s, l.value(u"id_pc_disciplina"_s)}};
            QJsonObject slot = lectieGo(*st, p.id, zi, ora, d, l.value(u"saptamana"_s).toString().isEmpty()
                                                                 ? u"toate"_s : l.value(u"saptamana"_s).toString());
            slot.insert(u"grupa"_s, l.value(u"grupa"_s));
            slot.insert(u"sursa"_s, intGo(l.value(u"id_disciplina"_s)) == 0 ? u"activitate"_s : u"import"_s);
            const QString cheie = zi + QString::number(ora);
            // The key is day and hour without the week, so lessons of alternate weeks in one cell
            // are reported too. It is only a warning: both lessons are kept.
            if (celule.contains(cheie) && l.value(u"grupa"_s).isNull())
                avertismente.append(zi + u" ora "_s + QString::number(ora) + u": două ore în aceeași celulă"_s);
            celule.insert(cheie);
            p.sloturi.append(slot);
        }
        int plan = 0;
        for (const QJsonObject &d : c->discipline)
            plan += intGo(d.value(u"ore_plan"_s));
        if (p.sloturi.size() < plan)
            avertismente.append(QString::number(p.sloturi.size()) + u" ore față de "_s + QString::number(plan)
                                + u" în planul-cadru"_s);
        // Put in place only after the whole list has been read; under an existing id this replaces
        // the old proposal.
        st->propuneri.insert(p.id, p);
        c->idPropunere = p.id;
        QJsonArray av;
        for (const QString &a : avertismente)
            av.append(a);
        rezumat.append(QJsonObject{{u"ok"_s, true}, {u"nume_clasa"_s, c->denumire},
                                   {u"ore"_s, static_cast<int>(p.sloturi.size())}, {u"sarite"_s, sarite}, {u"avertismente"_s, av}});
    }
    return Reply::ok(QJsonObject{{u"rezumat"_s, rezumat}});
}

} // namespace

void registerGenOrarHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"gen_orar/gen_orar_api.php");
    // Each registration gets its own state. The handlers hold copies of the shared pointer, which
    // keep it alive after this function returns.
    auto st = std::make_shared<StareGenOrar>();
    // Turns a plain function into a handler that carries the state. Building on the first request,
    // and not here, lets the volume document be read from the store at that moment; it is read
    // again on later requests, but construiesteGenOrar then returns at once.
    const auto cu = [st](Reply (*f)(const StareGo &, Request &)) {
        return [st, f](Request &r) {
            construiesteGenOrar(*st, r.store->document(u"gen_orar_volum"_s));
            return f(st, r);
        };
    };
    // Registered without the wrapper because it uses only the session and the store, so it does
    // not cause the sample school to be built and answers for whichever unit is signed in.
    server.on(cale, u"whoami"_s, [](Request &r) {
        return Reply::ok(QJsonObject{{u"an_scolar"_s, anScolarCurent(*r.store)}, {u"id_unitate"_s, r.session->idUnitate}});
    });
    server.on(cale, u"clase_lista"_s, cu(claseListaGo));
    server.on(cale, u"propuneri_unitate"_s, cu(propuneriUnitateGo));
    server.on(cale, u"discipline_clasa"_s, cu(disciplineClasaGo));
    server.on(cale, u"propunere_get"_s, cu(propunereGetGo));
    server.on(cale, u"slot_salveaza"_s, cu(slotSalveazaGo));
    server.on(cale, u"slot_sterge"_s, cu(slotStergeGo));
    server.on(cale, u"slot_plata_cu_ora"_s, cu(slotPlataCuOraGo));
    server.on(cale, u"cadre_pentru_slot"_s, cu(cadrePentruSlotGo));
    server.on(cale, u"generare_checklist"_s, cu(checklistGo));
    server.on(cale, u"genereaza"_s, cu(genereazaGo));
    server.on(cale, u"propuneri_sterge_toate"_s, cu(stergeToateGo));
    server.on(cale, u"valideaza"_s, cu(valideazaGo));
    server.on(cale, u"catalog_diferente"_s, cu(catalogDiferenteGo));
    server.on(cale, u"catalog_repara"_s, cu(catalogReparaGo));
    server.on(cale, u"incarca_condica"_s, cu(incarcaCondicaGo));
    server.on(cale, u"email_status"_s, cu(emailStatusGo));
    server.on(cale, u"email_trimite"_s, cu(emailTrimiteGo));
    server.on(cale, u"program_lista"_s, cu(programListaGo));
    server.on(cale, u"program_salveaza"_s, cu(programSalveazaGo));
    server.on(cale, u"orar_informativ"_s, cu(orarInformativGo));
    server.on(cale, u"activitati_lista"_s, cu(activitatiListaGo));
    server.on(cale, u"activitati_salveaza"_s, cu(activitatiSalveazaGo));
    server.on(cale, u"activitati_sterge"_s, cu(activitatiStergeGo));
    server.on(cale, u"header_lookups"_s, cu(headerLookupsGo));
    server.on(cale, u"header_get"_s, cu(headerGetGo));
    server.on(cale, u"header_salveaza"_s, cu(headerSalveazaGo));
    server.on(cale, u"import_analizeaza"_s, cu(importAnalizeazaGo));
    server.on(cale, u"import_extern"_s, cu(importExternGo));
}

} // namespace demo
