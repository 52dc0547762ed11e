/*
 * Builds small timetables and analysis answers, hands both to ImportAscStare and checks each stage
 * up to the lessons ready for import and the report on the outcome. Cells and analysis lessons
 * meet through a key made of class, teacher and subject, so the names given to the helpers must
 * agree. The tests write the user's choices straight into the state's maps, and later calls on the
 * same state read them, which makes the order of steps within a slot important. Each slot starts
 * from a state of its own.
 */
#include "core/orar/import_asc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using orar::ImportAscStare;

using OreCandidat = QMap<QString, int>;

namespace {

// The subject defaults to "Mate", the one lectieImport() always writes, so a cell and a lesson
// with the same class and teacher share a key. The candidates' hours matter for "ambiguu" cells,
// where they decide the default teacher.
AscCelula celulaImport(const QString &clasa, const QString &zi, int ora, const QString &tip, const QStringList &prof,
                       const QMap<QString, int> &oreCandidat = {}, const QString &disciplina = u"Mate"_s)
{
    AscCelula c;
    c.clasa = clasa;
    c.ziua = zi;
    c.ora = ora;
    c.disciplina = disciplina;
    c.tip = tip;
    c.profesori = prof;
    c.oreCandidat = oreCandidat;
    return c;
}

// With idDisc left at 0 the match fields are absent altogether, as in a lesson that still has no
// subject and teacher assigned.
QJsonObject lectieImport(const QString &clasa, const QString &prof, const QString &stare, int idDisc = 0,
                         const QString &cnp = {}, const QString &numeProf = {}, const QJsonArray &optiuni = {})
{
    QJsonObject l{{u"clasa"_s, clasa}, {u"profesor"_s, prof}, {u"disciplina"_s, u"Mate"_s}, {u"stare"_s, stare},
                  {u"optiuni"_s, optiuni}};
    if (idDisc) {
        // The id is written as text while rezolva() is expected to return a number, so lessons
        // made here also check the conversion.
        l.insert(u"id_disciplina"_s, QString::number(idDisc));
        l.insert(u"cnp_profesor"_s, cnp);
        l.insert(u"denumire_disciplina"_s, u"Matematică"_s);
        l.insert(u"nume_profesor"_s, numeProf);
        l.insert(u"id_pc_disciplina"_s, 77);
    }
    return l;
}

// The id is a QJsonValue so that tests can give it as a number or as text; both forms must match a
// choice stored as int.
QJsonObject optiuneImport(const QJsonValue &id, const QString &cnp, const QString &nume)
{
    return QJsonObject{{u"id_disciplina"_s, id}, {u"disciplina"_s, u"Matematică TC"_s}, {u"cnp_profesor"_s, cnp},
                       {u"nume_profesor"_s, nume}, {u"id_pc_disciplina"_s, QJsonValue::Null}};
}

// The unit's own classes and staff are the same in every analysis. Class 11 has its id as text and
// 12 as a number, and 13 is left out, which the class name test relies on.
QJsonObject analizaImport(const QJsonArray &clase, const QJsonArray &profesori, const QJsonArray &lectii)
{
    return QJsonObject{{u"clase"_s, clase},
                       {u"profesori"_s, profesori},
                       {u"lectii"_s, lectii},
                       {u"clase_unitate"_s, QJsonArray{QJsonObject{{u"id_clasa"_s, u"11"_s}, {u"nume_clasa"_s, u"a IX-a A"_s}},
                                                       QJsonObject{{u"id_clasa"_s, 12}, {u"nume_clasa"_s, u"a IX-a B"_s}}}},
                       {u"cadre_unitate"_s, QJsonArray{QJsonObject{{u"cnp"_s, u"C1"_s}, {u"nume"_s, u"Pop Ana"_s}}}}};
}

// An Undefined id leaves the key out and a Null id writes a JSON null; both are ways of saying
// that no match was found. The certainty defaults to the number 1 here but to true in profAn(), so
// both forms are read.
QJsonObject clasaAn(const QString &asc, const QJsonValue &id, const QJsonValue &sigur = 1)
{
    QJsonObject o{{u"asc"_s, asc}, {u"sigur"_s, sigur}};
    if (!id.isUndefined())
        o.insert(u"id_clasa"_s, id);
    return o;
}

QJsonObject profAn(const QString &asc, const QJsonValue &cnp, const QJsonValue &sigur = true)
{
    QJsonObject o{{u"asc"_s, asc}, {u"sigur"_s, sigur}, {u"scor"_s, 0.8}};
    if (!cnp.isUndefined())
        o.insert(u"cnp"_s, cnp);
    return o;
}

// Turns the lessons of one class into short texts, in the order they were built: day and hour, the
// teacher's code, then the group. A dash stands for a null group, so "luni2 C1 -" is a lesson with
// the whole class. A class not in the import gives an empty list.
QStringList lectiiClasa(const orar::ImportConstruit &c, int id)
{
    QStringList rez;
    for (const QJsonValue &k : c.clase)
        if (k.toObject().value(u"id_clasa"_s).toInt() == id)
            for (const QJsonValue &s : k.toObject().value(u"sloturi"_s).toArray()) {
                const QJsonObject l = s.toObject();
                rez.append(l.value(u"ziua"_s).toString() + QString::number(l.value(u"ordine_ora"_s).toInt()) + u' '
                           + l.value(u"cnp_profesor"_s).toString() + u' '
                           + (l.value(u"grupa"_s).isNull() ? u"-"_s : l.value(u"grupa"_s).toString()));
            }
    return rez;
}

} // namespace

// The aSc import's choices, to-clarify list and built lessons.
class TstImportAsc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aplicaSiPastreaza();
    void alegerileLectiilorDupaReanaliza();
    void cerereaDeAnaliza();
    void deLamurit();
    void profImplicit_data();
    void profImplicit();
    void rezolva();
    void construiesteContoareSiGrupa();
    void construiesteComunSiClaseUnite();
    void textConfirmare_data();
    void textConfirmare();
    void raport();
};

void TstImportAsc::aplicaSiPastreaza()
{
    AscOrar o;
    o.celule = {celulaImport(u"9A"_s, u"luni"_s, 1, u"simplu"_s, {u"Pop"_s})};
    // The classes cover three kinds of id: one given as text, one absent and one that is not a
    // number.
    ImportAscStare st(o,
                      analizaImport({clasaAn(u"9A"_s, u"11"_s), clasaAn(u"9B"_s, QJsonValue::Undefined, 0),
                                     clasaAn(u"9C"_s, u"x"_s, false)},
                                    {profAn(u"Pop"_s, u"C1"_s), profAn(u"Ion"_s, QJsonValue::Null, 0)}, {}),
                      {});
    // The id arrives as the text "11" and is stored as the number 11.
    QCOMPARE(st.claseMap.value(u"9A"_s), std::optional<int>(11));
    QCOMPARE(st.claseMap.value(u"9B"_s), std::nullopt);
    // An id that is present but not a number becomes 0, which is different from the nullopt of a
    // class without a match.
    QCOMPARE(st.claseMap.value(u"9C"_s), std::optional<int>(0));
    QCOMPARE(st.profesoriMap.value(u"Ion"_s), std::nullopt);
    // 9B is marked unsure with 0 and 9C with false; both must be counted.
    QCOMPARE(st.nesigure(u"clase"_s), 2);
    QCOMPARE(st.nesigure(u"profesori"_s), 1);
    QCOMPARE(st.claseUnitate.size(), 2);

    // The user sets 9A to "not imported" and matches Ion; a re-analysis matching 9A again and
    // listing a new class keeps both choices and takes the new class's match.
    st.claseMap[u"9A"_s] = std::nullopt;
    st.profesoriMap[u"Ion"_s] = u"C1"_s;
    // The last argument asks for earlier choices to be kept. The analysis then fills in just the
    // names the maps don't have yet, so C9 for Ion and C2 for Pop are ignored.
    st.aplicaAnaliza(analizaImport({clasaAn(u"9A"_s, 11), clasaAn(u"9D"_s, 12)},
                                   {profAn(u"Ion"_s, u"C9"_s), profAn(u"Pop"_s, u"C2"_s)}, {}),
                     true);
    // nullopt is a choice in its own right. The merge has to ask whether the key exists, not
    // whether it holds a value, or 9A would be matched again.
    QCOMPARE(st.claseMap.value(u"9A"_s), std::nullopt);
    QCOMPARE(st.claseMap.value(u"9D"_s), std::optional<int>(12));
    QCOMPARE(st.profesoriMap.value(u"Ion"_s), std::optional<QString>(u"C1"_s));
    QCOMPARE(st.profesoriMap.value(u"Pop"_s), std::optional<QString>(u"C1"_s));
    // The counts come from the analysis alone.
    QCOMPARE(st.nesigure(u"clase"_s), 0);
}

void TstImportAsc::alegerileLectiilorDupaReanaliza()
{
    // One option has a numeric id and the other a text id, yet the choices below refer to both by
    // number.
    const QJsonArray optiuni{optiuneImport(5, u"C1"_s, u"Pop Ana"_s), optiuneImport(u"6"_s, u"C2"_s, u"Ion Dan"_s)};
    const QJsonObject prima = analizaImport({}, {}, {lectieImport(u"9A"_s, u"Pop"_s, u"alege"_s, 0, {}, {}, optiuni),
                                                     lectieImport(u"9A"_s, u"Ion"_s, u"lipsa"_s, 0, {}, {}, optiuni),
                                                     lectieImport(u"9B"_s, u"Pop"_s, u"lipsa"_s, 0, {}, {}, optiuni)});
    ImportAscStare st({}, prima, {});
    // A positive choice is an option's id, while -1 records that the user picked none of them.
    st.alegeriLectii = {{u"9A|Pop|Mate"_s, 6}, {u"9A|Ion|Mate"_s, -1}, {u"9B|Pop|Mate"_s, 5}};
    // The new analysis drops option 6, keeps 9A|Ion and loses 9B|Pop.
    st.aplicaAnaliza(analizaImport({}, {}, {lectieImport(u"9A"_s, u"Pop"_s, u"alege"_s, 0, {}, {}, {optiuni[0]}),
                                            lectieImport(u"9A"_s, u"Ion"_s, u"lipsa"_s, 0, {}, {}, {optiuni[0]})}),
                     true);
    // The choice of 6 goes because the option is gone, and the one for 9B goes because the lesson
    // itself is gone, though option 5 is still offered elsewhere. -1 matches no option and must
    // survive as long as its lesson does.
    QCOMPARE(st.alegeriLectii, (QMap<QString, int>{{u"9A|Ion|Mate"_s, -1}}));
}

void TstImportAsc::cerereaDeAnaliza()
{
    AscOrar o;
    o.clase = {u"9A"_s, u"9B"_s};
    o.profesori = {u"Pop"_s};
    // Two hours of the same class, teacher and subject, which the request must send as a single
    // lesson.
    o.celule = {celulaImport(u"9A"_s, u"luni"_s, 1, u"simplu"_s, {u"Pop"_s}),
                celulaImport(u"9A"_s, u"luni"_s, 2, u"simplu"_s, {u"Pop"_s})};
    ImportAscStare st(o, analizaImport({clasaAn(u"9A"_s, 11), clasaAn(u"9B"_s, QJsonValue::Undefined)},
                                       {profAn(u"Pop"_s, QJsonValue::Undefined)}, {}), {});
    // The first request carries names and lessons but no maps. keys() returns them sorted, so the
    // expected list is alphabetical.
    const QJsonObject prima = st.cerereAnaliza(false);
    QCOMPARE(prima.keys(), (QStringList{u"clase"_s, u"lectii"_s, u"profesori"_s}));
    QCOMPARE(prima.value(u"lectii"_s).toArray().size(), 1);
    const QJsonObject aDoua = st.cerereAnaliza(true);
    // Names without a match are left out of the maps instead of being sent as null: 9B is missing
    // here and the teachers' map is an empty object.
    QCOMPARE(aDoua.value(u"clase_map"_s).toObject(), (QJsonObject{{u"9A"_s, 11}}));
    QCOMPARE(aDoua.value(u"profesori_map"_s).toObject(), QJsonObject());
}

void TstImportAsc::deLamurit()
{
    AscOrar o;
    // 9A|Pop occurs in three cells, two simple ones and the group cell on Tuesday, which is where
    // the count of 3 below comes from. The ambiguous cell also names Pop but adds nothing to a
    // lesson's count.
    o.celule = {celulaImport(u"9A"_s, u"luni"_s, 1, u"simplu"_s, {u"Pop"_s}),
                celulaImport(u"9A"_s, u"luni"_s, 2, u"simplu"_s, {u"Pop"_s}),
                celulaImport(u"9A"_s, u"marti"_s, 1, u"grupe"_s, {u"Pop"_s, u"Ion"_s}),
                celulaImport(u"9A"_s, u"marti"_s, 2, u"simplu"_s, {u"Rus"_s}),
                celulaImport(u"9A"_s, u"joi"_s, 1, u"simplu"_s, {u"Eva"_s}),
                celulaImport(u"9B"_s, u"joi"_s, 2, u"comun"_s, {u"Dan"_s, u"Gelu"_s}),
                celulaImport(u"9C"_s, u"joi"_s, 3, u"simplu"_s, {u"Pop"_s}),           // class not imported
                celulaImport(u"9A"_s, u"vineri"_s, 1, u"fara_sarcina"_s, {}),
                celulaImport(u"9B"_s, u"vineri"_s, 2, u"ambiguu"_s, {u"Pop"_s, u"Ion"_s})};
    // Each lesson state is tried with a cell that uses it. "alege" and "profesor_necunoscut" are
    // to be listed, "ok" and "clasa_necunoscuta" are not, and neither is the "lipsa" of Dan, whose
    // cell is a common lesson.
    ImportAscStare st(o,
                      analizaImport({clasaAn(u"9A"_s, 11), clasaAn(u"9B"_s, 12), clasaAn(u"9C"_s, QJsonValue::Undefined)}, {},
                                    {lectieImport(u"9A"_s, u"Pop"_s, u"alege"_s), lectieImport(u"9A"_s, u"Ion"_s, u"ok"_s, 5),
                                     lectieImport(u"9A"_s, u"Rus"_s, u"clasa_necunoscuta"_s),
                                     lectieImport(u"9A"_s, u"Eva"_s, u"profesor_necunoscut"_s),
                                     lectieImport(u"9B"_s, u"Dan"_s, u"lipsa"_s), lectieImport(u"9B"_s, u"Gelu"_s, u"alege"_s),
                                     lectieImport(u"9C"_s, u"Pop"_s, u"alege"_s)}),
                      {});
    // Asks for the list afresh at each call, so later changes to the choices show up. An entry
    // with a cell is an ambiguous one; the others are described by lesson key and number of cells.
    const auto descrie = [&] {
        QStringList d;
        for (const orar::IntrareDeLamurit &i : st.listaDeLamurit())
            d.append(i.celula ? QString(u"ambiguu "_s + i.celula->cheie()) : QString(i.cheieLectie + u' ' + QString::number(i.nrCelule)));
        return d;
    };
    // Ambiguous cells come first, then the lessons in the order in which the cells first mention
    // them.
    const QStringList asteptat{u"ambiguu 9B|vineri|2|Mate"_s, u"9A|Pop|Mate 3"_s, u"9A|Eva|Mate 1"_s, u"9B|Gelu|Mate 1"_s};
    QCOMPARE(descrie(), asteptat);
    // Matching a class by hand does not list its "clasa_necunoscuta" lessons, and answering does not shrink the list.
    st.claseMap[u"9C"_s] = 13;
    // Answering 9A|Pop leaves it in the list, so the entry can still be seen and changed.
    st.alegeriLectii[u"9A|Pop|Mate"_s] = -1;
    // Once 9C has a class its "alege" lesson becomes relevant and joins at the end, after the
    // lessons already there.
    QCOMPARE(descrie(), asteptat + QStringList{u"9C|Pop|Mate 1"_s});
    // Changes the lesson's state in place to show that the state from the analysis, not the class
    // map alone, decides whether it is listed.
    st.lectii[u"9C|Pop|Mate"_s][u"stare"_s] = u"clasa_necunoscuta"_s;
    QCOMPARE(descrie(), asteptat);
}

void TstImportAsc::profImplicit_data()
{
    QTest::addColumn<QStringList>("candidati");
    // The alias is needed because the comma in QMap<QString, int> would split the arguments of the
    // QFETCH macro.
    QTest::addColumn<OreCandidat>("ore");
    QTest::addColumn<QString>("implicit");
    QTest::newRow("cel cu mai multe ore") << QStringList{u"A"_s, u"B"_s} << QMap<QString, int>{{u"A"_s, 2}, {u"B"_s, 4}} << u"B"_s;
    // At equal hours the earlier candidate stays, so a later one has to be strictly greater to
    // replace it.
    QTest::newRow("egalitate: primul") << QStringList{u"A"_s, u"B"_s} << QMap<QString, int>{{u"A"_s, 3}, {u"B"_s, 3}} << u"A"_s;
    QTest::newRow("fără ore: primul") << QStringList{u"A"_s, u"B"_s} << QMap<QString, int>{} << u"A"_s;
    // A has no entry and counts as 0, so a single hour is enough for B to win over the first
    // place.
    QTest::newRow("lipsă contează 0") << QStringList{u"A"_s, u"B"_s} << QMap<QString, int>{{u"B"_s, 1}} << u"B"_s;
    QTest::newRow("fără candidați") << QStringList{} << QMap<QString, int>{} << QString();
}

void TstImportAsc::profImplicit()
{
    QFETCH(QStringList, candidati);
    QFETCH(OreCandidat, ore);
    QFETCH(QString, implicit);
    // An empty state will do, as the default teacher depends on the cell alone.
    ImportAscStare st({}, {}, {});
    const AscCelula c = celulaImport(u"9A"_s, u"luni"_s, 1, u"ambiguu"_s, candidati, ore);
    QCOMPARE(st.profImplicit(c), implicit);
    // Until a choice is stored under the cell's key, the chosen teacher is the default one.
    QCOMPARE(st.profAles(c), implicit);
    st.alegeriAmbigue[c.cheie()] = u"Z"_s;
    // Z is not among the candidates and is returned all the same: a stored choice is taken as it
    // is.
    QCOMPARE(st.profAles(c), u"Z"_s);
}

void TstImportAsc::rezolva()
{
    const QJsonArray optiuni{optiuneImport(u"5"_s, u"C5"_s, u"Rus Eva"_s), optiuneImport(6, u"C6"_s, u"Ion Dan"_s)};
    ImportAscStare st({}, analizaImport({}, {}, {lectieImport(u"9A"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"Pop Ana"_s),
                                                 lectieImport(u"9A"_s, u"Cdi"_s, u"activitate"_s, 4, u"C2"_s, u"Cdi Ion"_s),
                                                 lectieImport(u"9A"_s, u"Ion"_s, u"lipsa"_s, 0, {}, {}, optiuni)}),
                      {});
    const std::optional<QJsonObject> ok = st.rezolva(u"9A"_s, u"Pop"_s, u"Mate"_s);
    QVERIFY(ok);
    // The helper wrote "3" as text; the result must hold the number.
    QCOMPARE(ok->value(u"id_disciplina"_s), QJsonValue(3));
    QCOMPARE(ok->value(u"cnp_profesor"_s), QJsonValue(u"C1"_s));
    QCOMPARE(ok->value(u"id_pc_disciplina"_s), QJsonValue(77));
    // "activitate" resolves directly, just like "ok", with no choice from the user.
    QVERIFY(st.rezolva(u"9A"_s, u"Cdi"_s, u"Mate"_s));
    QVERIFY(!st.rezolva(u"9A"_s, u"Nimeni"_s, u"Mate"_s));
    QVERIFY(!st.rezolva(u"9A"_s, u"Ion"_s, u"Mate"_s));   // no choice yet
    st.alegeriLectii[u"9A|Ion|Mate"_s] = -1;
    // -1 means that none of the options fits, so the lesson stays unresolved exactly as if nothing
    // had been chosen.
    QVERIFY(!st.rezolva(u"9A"_s, u"Ion"_s, u"Mate"_s));
    st.alegeriLectii[u"9A|Ion|Mate"_s] = 5;   // the option's id is a text
    const std::optional<QJsonObject> ales = st.rezolva(u"9A"_s, u"Ion"_s, u"Mate"_s);
    QVERIFY(ales);
    // The option's teacher, even though the workbook named another.
    QCOMPARE(ales->value(u"cnp_profesor"_s), QJsonValue(u"C5"_s));
    QCOMPARE(ales->value(u"denumire_disciplina"_s), QJsonValue(u"Matematică TC"_s));
    // An option's result has the same five fields as a direct match. The option's "disciplina"
    // comes out as "denumire_disciplina", so the code that builds lessons needs no second form.
    QCOMPARE(ales->keys().size(), 5);
    // A choice that matches no option gives nothing instead of falling back to the first one.
    st.alegeriLectii[u"9A|Ion|Mate"_s] = 99;
    QVERIFY(!st.rezolva(u"9A"_s, u"Ion"_s, u"Mate"_s));
}

void TstImportAsc::construiesteContoareSiGrupa()
{
    AscOrar o;
    // One cell for each way a cell can end: split in groups, merged, ambiguous, unresolved,
    // without a teaching load and in a class that isn't imported.
    o.celule = {celulaImport(u"9A"_s, u"luni"_s, 1, u"grupe"_s, {u"Pop"_s, u"Ion"_s}),      // two columns: two lessons
                celulaImport(u"9A"_s, u"luni"_s, 2, u"grupe"_s, {u"Pop"_s, u"Pop2"_s}),     // same column: one lesson
                celulaImport(u"9A"_s, u"luni"_s, 3, u"ambiguu"_s, {u"Pop"_s, u"Ion"_s}, {{u"Pop"_s, 1}, {u"Ion"_s, 3}}),
                celulaImport(u"9A"_s, u"luni"_s, 4, u"simplu"_s, {u"Nerez"_s}),
                celulaImport(u"9A"_s, u"luni"_s, 5, u"fara_sarcina"_s, {}),
                celulaImport(u"9X"_s, u"luni"_s, 6, u"simplu"_s, {u"Pop"_s})};
    ImportAscStare st(o,
                      analizaImport({clasaAn(u"9A"_s, 11), clasaAn(u"9X"_s, QJsonValue::Null)}, {},
                                    {lectieImport(u"9A"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"  Popescu-Vasilescu-Ionescu Ana"_s),
                                     lectieImport(u"9A"_s, u"Pop2"_s, u"ok"_s, 3, u"C1"_s, u"Popescu Ana"_s),
                                     lectieImport(u"9A"_s, u"Ion"_s, u"ok"_s, 4, u"C2"_s, u"Ion Dan"_s),
                                     lectieImport(u"9A"_s, u"Nerez"_s, u"alege"_s)}),
                      {});
    orar::ImportConstruit c = st.construieste();
    // A group is named after the first word of the teacher's name, trimmed and cut to 20
    // characters, hence "Popescu-Vasilescu-Io". Pop and Pop2 lead to the same subject and teacher,
    // so the second hour is one lesson without a group. In the third, Ion wins with 3 hours
    // against 1.
    QCOMPARE(lectiiClasa(c, 11), (QStringList{u"luni1 C1 Popescu-Vasilescu-Io"_s, u"luni1 C2 Ion"_s, u"luni2 C1 -"_s,
                                              u"luni3 C2 -"_s}));
    // Counts the lessons built, not the cells: the two groups of the first hour are 2, and the
    // second and third hours add 1 each.
    QCOMPARE(c.ore, 4);
    QCOMPARE(c.nerezolvateNr, 1);
    // The text names the class, day, hour, subject and teacher as they are in the workbook, since
    // there is no match to take names from.
    QCOMPARE(c.nerezolvate, QStringList{u"9A, luni ora 4: Mate (Nerez)"_s});
    QCOMPARE(c.faraSarcina, 1);
    QCOMPARE(c.clasaNeimportata, 1);
    QCOMPARE(c.comunSarite, 0);
    const QJsonObject lectie = c.clase.first().toObject().value(u"sloturi"_s).toArray().first().toObject();
    // The exact set of keys is fixed here, including "saptamana" and a "grupa" that stays present
    // even when null.
    QCOMPARE(lectie.keys(), (QStringList{u"cnp_profesor"_s, u"denumire_disciplina"_s, u"grupa"_s, u"id_disciplina"_s,
                                         u"id_pc_disciplina"_s, u"nume_profesor"_s, u"ordine_ora"_s, u"saptamana"_s, u"ziua"_s}));

    // A choice for the ambiguous cell wins over the default.
    st.alegeriAmbigue[o.celule[2].cheie()] = u"Pop"_s;
    // Position 3 is the third hour, because the first hour takes two places. The teacher changes
    // from C2 to C1.
    QCOMPARE(lectiiClasa(st.construieste(), 11).at(3), u"luni3 C1 -"_s);
    QCOMPARE(c.oreLaClasa(11), 4);
}

void TstImportAsc::construiesteComunSiClaseUnite()
{
    AscOrar o;
    // A common lesson appears as one cell in each class that takes part.
    for (const QString &cl : {u"9A"_s, u"9B"_s, u"9C"_s})
        o.celule.append(celulaImport(cl, u"marti"_s, 1, u"comun"_s, {u"Pop"_s}));
    o.celule.append(celulaImport(u"9B bis"_s, u"marti"_s, 2, u"simplu"_s, {u"Pop"_s}));
    ImportAscStare st(o,
                      analizaImport({clasaAn(u"9A"_s, 11), clasaAn(u"9B"_s, 12), clasaAn(u"9C"_s, 13), clasaAn(u"9B bis"_s, 12)}, {},
                                    {lectieImport(u"9A"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"Pop Ana"_s),
                                     lectieImport(u"9B"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"Pop Ana"_s),
                                     lectieImport(u"9C"_s, u"Pop"_s, u"lipsa"_s),
                                     lectieImport(u"9B bis"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"Pop Ana"_s)}),
                      {12});
    const orar::ImportConstruit c = st.construieste();
    // Pop has no match at 9C, but in a common lesson that counts as skipped, not as unresolved, so
    // the user isn't asked about it.
    QCOMPARE(c.comunSarite, 1);
    QCOMPARE(c.nerezolvateNr, 0);
    QVERIFY(c.nerezolvate.isEmpty());
    QCOMPARE(c.clase.size(), 2);   // the two aSc classes matched to 12 make one
    // The lessons of 9B and 9B bis end up under the same id, in the order of the cells.
    QCOMPARE(lectiiClasa(c, 12), (QStringList{u"marti1 C1 -"_s, u"marti2 C1 -"_s}));
    QCOMPARE(st.numeClasaUnitate(11), u"a IX-a A"_s);
    // An id missing from the unit's classes is shown as a number sign and the id, rather than as
    // an empty name.
    QCOMPARE(st.numeClasaUnitate(13), u"#13"_s);

    // "nu se importă" for every class leaves nothing to import.
    for (auto it = st.claseMap.begin(); it != st.claseMap.end(); ++it)
        it.value() = std::nullopt;
    const orar::ImportConstruit nimic = st.construieste();
    QVERIFY(nimic.clase.isEmpty());
    QCOMPARE(nimic.clasaNeimportata, 4);
}

void TstImportAsc::textConfirmare_data()
{
    QTest::addColumn<QSet<int>>("cuPropunere");
    QTest::addColumn<bool>("cuNerezolvat");
    QTest::addColumn<QString>("text");
    const QString inceput = u"Se importă 1 ore la 1 clase."_s;
    const QString condica = u"\n\nOrarul deja încărcat în condică NU este atins."_s;
    // Class 12 has a proposal but isn't part of this import, so no warning is shown for it.
    QTest::newRow("simplu") << QSet<int>{12} << false << inceput + condica;
    // Class 11 is being imported, so the warning that its proposal will be replaced goes between
    // the opening and the closing note.
    QTest::newRow("cu propunere") << QSet<int>{11} << false
                                  << inceput + u"\n\n1 clase au deja o propunere de orar — va fi ÎNLOCUITĂ complet (inclusiv orele fixate 📌)."_s + condica;
    QTest::newRow("nerezolvate") << QSet<int>{} << true
                                 << inceput + u"\n\n1 ore rămân neimportate (nerezolvate în tabul „De lămurit”)."_s + condica;
}

void TstImportAsc::textConfirmare()
{
    QFETCH(QSet<int>, cuPropunere);
    QFETCH(bool, cuNerezolvat);
    QFETCH(QString, text);
    AscOrar o;
    o.celule = {celulaImport(u"9A"_s, u"luni"_s, 1, u"simplu"_s, {u"Pop"_s})};
    // The analysis lists Ion's lesson in every row, but it counts as unresolved only when a cell
    // uses it.
    if (cuNerezolvat)
        o.celule.append(celulaImport(u"9A"_s, u"luni"_s, 2, u"simplu"_s, {u"Ion"_s}));
    ImportAscStare st(o, analizaImport({clasaAn(u"9A"_s, 11)}, {},
                                       {lectieImport(u"9A"_s, u"Pop"_s, u"ok"_s, 3, u"C1"_s, u"Pop Ana"_s),
                                        lectieImport(u"9A"_s, u"Ion"_s, u"alege"_s)}),
                      cuPropunere);
    QCOMPARE(st.textConfirmare(st.construieste()), text);
}

void TstImportAsc::raport()
{
    // Counts come both as numbers and as text, and "sarite" is missing from the third entry. The
    // last entry has the number 1 for "ok", which is not the boolean true, so it is expected to be
    // reported as an error.
    const QList<QJsonObject> rezumat{
        QJsonObject{{u"ok"_s, true}, {u"nume_clasa"_s, u"a IX-a A"_s}, {u"ore"_s, 28}, {u"sarite"_s, 0}},
        QJsonObject{{u"ok"_s, true}, {u"nume_clasa"_s, u"a IX-a B"_s}, {u"ore"_s, u"20"_s}, {u"sarite"_s, u"2"_s},
                    {u"avertismente"_s, QJsonArray{u"fără diriginte"_s, u"o oră suprapusă"_s}}},
        QJsonObject{{u"ok"_s, true}, {u"nume_clasa"_s, u"a X-a A"_s}, {u"ore"_s, 3}, {u"avertismente"_s, QJsonArray{u"x"_s}}},
        QJsonObject{{u"ok"_s, 1}, {u"nume_clasa"_s, u"a XI-a A"_s}, {u"mesaj"_s, u"Clasa nu aparține unității."_s}}};
    const ImportAscStare::Raport r = ImportAscStare::raport(rezumat);
    // 28 + 20 + 3; the failed class adds neither hours nor to the number of classes.
    QCOMPARE(r.ore, 51);
    QCOMPARE(r.clase, 3);
    // A class gets a line if hours were skipped, if it has warnings or if it failed. The first
    // class has none of these and stays out. Several warnings are joined with a semicolon, and the
    // part about skipped hours is missing when there are none.
    QCOMPARE(r.linii, (QStringList{u"a IX-a B: 20 ore importate, 2 sărite — fără diriginte; o oră suprapusă"_s,
                                   u"a X-a A: 3 ore importate — x"_s, u"a XI-a A: EROARE — Clasa nu aparține unității."_s}));
    QVERIFY(ImportAscStare::raport({rezumat.first()}).linii.isEmpty());
}

// Supplies main() with an application object for this test class. The moc include below belongs
// here because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstImportAsc)
#include "tst_import_asc.moc"
