#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace demo {

using namespace Qt::StringLiterals;

namespace {

const QStringList &numeOrarVolum()
{
    static const QStringList l = {u"POPESCU"_s, u"IONESCU"_s, u"POPA"_s,    u"DUMITRU"_s, u"STAN"_s,
                                  u"STOICA"_s,  u"GHEORGHE"_s, u"MATEI"_s,  u"CIOBANU"_s, u"RUSU"_s,
                                  u"ȘERBAN"_s,  u"LAZĂR"_s,    u"BĂLAN"_s,  u"NIȚĂ"_s};
    return l;
}

const QStringList &prenumeOrarVolum()
{
    static const QStringList l = {u"ANDREI"_s, u"MARIA"_s, u"IOANA"_s, u"MIHAI"_s, u"ELENA"_s,  u"ȘTEFAN"_s,
                                  u"ANA"_s,    u"RADU"_s,  u"IRINA"_s, u"VLAD"_s,  u"TEODORA"_s};
    return l;
}

const QStringList &disciplineOrarVolum()
{
    static const QStringList l = {u"Matematică"_s, u"Limba și literatura română"_s, u"Limba engleză"_s, u"Istorie"_s,
                                  u"Geografie"_s,  u"Educație fizică"_s,           u"Biologie"_s,      u"Fizică"_s,
                                  u"Chimie"_s,     u"Religie ortodoxă"_s,          u"Informatică și TIC"_s,
                                  u"Educație muzicală"_s};
    return l;
}

const QStringList &aniRomaniOrarVolum()
{
    static const QStringList l = {u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s};
    return l;
}

// The synthetic class `k`: its year (5 to 12) and letter, after the demo's own A and B.
QString clasaOrarVolum(int k, int *nivel = nullptr)
{
    // The year changes fastest and the letter moves on after eight classes: k = 0 is "V C", k = 7
    // is "XII C", k = 8 is "V D", and k = 19 gives 5 + 3 and C + 2, so "VIII E". k must not be
    // negative, because n - 5 indexes the eight numerals.
    const int n = 5 + k % 8;
    if (nivel)
        *nivel = n;
    return aniRomaniOrarVolum().at(n - 5) + u' ' + QChar(char16_t(u'C' + k / 8));
}

// The staff allocation at a big school's size: a person of the county's list and a chair at
// the demo unit for each teacher, and a formation for each class.
void volumIncadrare(DemoStore &store)
{
    const QString doc = u"incadrare"_s;
    QJsonArray persoane = store.list(doc, u"persoane"_s);
    QJsonArray catedre = store.list(doc, u"catedre"_s);
    // The county's volume may have added its units' chairs already: only the school's count.
    const int profesori = kProfesoriVolum
        - static_cast<int>(std::count_if(catedre.cbegin(), catedre.cend(), [](const QJsonValue &c) {
              return c.toObject().value(u"id_unit_sc"_s).toInt() == kUnitateVolum;
          }));
    // When the unit already has its full number of chairs, profesori is zero or less and the loop
    // adds nobody. A second run therefore leaves both lists as they were.
    for (int i = 0; i < profesori; ++i) {
        const int idCadre = 20000 + i;
        // The given name moves on after all 14 family names have been used, which makes 154
        // different pairs. Teacher 14 has the first family name again but with the second given
        // name, and teacher 154 repeats the full name of teacher 0.
        const QString nume = numeOrarVolum().at(i % numeOrarVolum().size());
        const QString prenume = prenumeOrarVolum().at((i / numeOrarVolum().size()) % prenumeOrarVolum().size());
        persoane.append(QJsonObject{{u"id_cadre"_s, idCadre},
                                    {u"CNP"_s, cnpSintetic(50000 + i)},
                                    {u"NUMELE"_s, nume},
                                    {u"PRENUMELE"_s, prenume},
                                    {u"doar_nume_si_prenume"_s, QString(nume + u' ' + prenume)},
                                    {u"judet"_s, u"dd"_s},
                                    {u"NIVELUL_STUDIILOR"_s, 3},
                                    {u"VEC_TOTALA"_s, QString::number(2 + i % 30)},
                                    {u"EMAIL"_s, QString()},
                                    {u"specializari"_s, QJsonArray()}});
        const QString disciplina = disciplineOrarVolum().at(i % disciplineOrarVolum().size());
        QJsonArray clase;
        for (int c = 0; c < 3; ++c) {
            // Each teacher gets three consecutive classes, wrapping round at kClaseVolum: teacher
            // 0 has classes 0 to 2 and teacher 1 has 3 to 5. The entry ids step by ten a teacher,
            // so three entries never run into the next teacher's (teacher 4 uses 700040 to
            // 700042).
            const int k = (i * 3 + c) % kClaseVolum;
            clase.append(QJsonObject{{u"id_clase"_s, 700000 + i * 10 + c},
                                     {u"litera"_s, clasaOrarVolum(k)},
                                     {u"ore_tc"_s, 2 + (i + c) % 3},
                                     {u"id_structuri"_s, 1},
                                     {u"limba"_s, 1},
                                     {u"siiir"_s, 0}});
        }
        // The chair points to its person through idCadre, so both records have to be appended in
        // the same pass with the same i.
        catedre.append(QJsonObject{{u"id_cadre_did"_s, 20000 + i},
                                   {u"id_unit_sc"_s, kUnitateVolum},
                                   {u"id_an_scolar"_s, 5},
                                   {u"id_cadre"_s, idCadre},
                                   {u"id_FUNC_DIDACTICA"_s, 1},
                                   {u"id_MOD_INCADRARE"_s, 11},
                                   {u"id_nivel_inv_post"_s, 3},
                                   {u"ore_norma_completa"_s, 1},
                                   {u"functie_de_conducere"_s, 0},
                                   {u"DECIZIA"_s, u"%1/2020"_s.arg(100 + i)},
                                   {u"DATA_EM"_s, u"2020-09-01"_s},
                                   {u"EMITE_DECIZIA"_s, u"ISJ Demo"_s},
                                   {u"CLASA_DIRIGINTE"_s, QString()},
                                   {u"MENTIUNI_SPECIALE"_s, QString()},
                                   {u"catedra_completa"_s, disciplina},
                                   {u"ore_tc"_s, 18},
                                   {u"ore_cds"_s, 0},
                                   {u"curs"_s, QJsonArray{QJsonObject{{u"id_curs"_s, 200000 + i},
                                                                      {u"disciplina"_s, disciplina},
                                                                      {u"id_disciplina"_s, 104},
                                                                      {u"tit"_s, 0},
                                                                      {u"clase_lista"_s, clase}}}},
                                   {u"cds"_s, QJsonArray()},
                                   {u"obs_post"_s, QJsonValue::Null}});
    }
    store.setList(doc, u"persoane"_s, persoane);
    store.setList(doc, u"catedre"_s, catedre);

    // Read again only after the two setList calls, because the whole document is written back
    // below; a copy taken earlier would put the old people and chairs back.
    QJsonObject document = store.document(doc);
    QJsonObject formatiuni = document.value(u"formatiuni"_s).toObject();
    const QString unitate = QString::number(kUnitateVolum);
    // Formations are kept in an object keyed by the unit's id as text. A unit with no entry yet
    // gives an empty array here.
    QJsonArray aleUnitatii = formatiuni.value(unitate).toArray();
    // The array's size ends the loop, not k: a unit that already has two formations gets
    // kClaseVolum - 2 more, named from k = 0, and a full one gets none.
    for (int k = 0; aleUnitatii.size() < kClaseVolum; ++k) {
        int nivel = 0;
        const QString nume = clasaOrarVolum(k, &nivel);
        aleUnitatii.append(QJsonObject{{u"id_formatiune"_s, 30000 + k},
                                       {u"denumire"_s, nume},
                                       {u"ani_studiu"_s, QString::number(nivel)},
                                       {u"cod_clasa_siiir"_s, 3000 + k},
                                       {u"activ"_s, 1},
                                       {u"tip_formatiune"_s, QString()},
                                       {u"nume_clasa"_s, nume},
                                       {u"an_studiu"_s, nivel}});
    }
    formatiuni.insert(unitate, aleUnitatii);
    document.insert(u"formatiuni"_s, formatiuni);
    store.setDocument(doc, document);
}

} // namespace

// n acts only as a switch: zero or less leaves the store untouched, while any positive count seeds
// the same school, sized by kClaseVolum and kProfesoriVolum.
void volumOrar(DemoStore &store, int n)
{
    if (n <= 0)
        return;
    // The timetable's stand-in builds its school on the first request: it reads the sizes here.
    store.setDocument(u"gen_orar_volum"_s, QJsonObject{{u"clase"_s, kClaseVolum}, {u"profesori"_s, kProfesoriVolum}});
    volumIncadrare(store);
}

} // namespace demo
