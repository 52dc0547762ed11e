/*
 * Exercises the rules behind the pupil detail page as plain function calls and without a window:
 * which values are offered, how dates and titles read, what may be deleted, how server JSON is
 * taken in and where a progress sheet is saved. Small builders supply the grade scale and absence
 * summaries, and table-driven cases pair a data slot with the slot that reads its rows. The
 * closing cases drive StudentDetailState by hand: starting a load returns a ticket, and a result
 * is accepted only with the newest ticket of its kind.
 */
#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/student_detail_logic.h"
#include "platform/system/app_error.h"
#include "support/json_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace elev_detaliu;

namespace {

// The scale runs past both offered groups on purpose: marks are ids 2 to 11 and qualifiers 12 to
// 16, so ids 1 and 17 must be filtered out in either mode.
QList<GradeValue> scala()
{
    QList<GradeValue> out;
    for (int id = 1; id <= 17; ++id)
        out.append(GradeValue{id, u"v"_s + QString::number(id), std::nullopt});
    return out;
}

QList<int> iduri(const QList<GradeValue> &valori)
{
    QList<int> out;
    for (const GradeValue &v : valori)
        out.append(v.id_nota);
    return out;
}

using test_fixture::obj;

// Builds a summary whose absences differ only by id, 1 up to the asked number. The state cases
// look at nothing but the count and the free-date flag.
AbsenteSumar sumar(int absente, bool oricand)
{
    AbsenteSumar s;
    for (int i = 0; i < absente; ++i)
        s.absences.append(Absence{i + 1, std::nullopt, QString(), false, false});
    s.intro_absent_oricand = oricand;
    return s;
}

} // namespace

// The pupil detail's rules without a window.
class TstStudentDetailLogic final : public QObject
{
    Q_OBJECT
private slots:
    // Keeps standard locations away from the user's real folders while the cases run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void offeredValues()
    {
        // A reversed copy shows that the filter keeps the input's order and does not sort: 17 down
        // to 1 gives 16, 15, 14, 13, 12.
        QList<GradeValue> amestec = scala();
        std::reverse(amestec.begin(), amestec.end());
        QCOMPARE(iduri(valoriOferite(scala(), true)), (QList<int>{12, 13, 14, 15, 16}));
        QCOMPARE(iduri(valoriOferite(scala(), false)), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(iduri(valoriOferite(amestec, true)), (QList<int>{16, 15, 14, 13, 12}));   // order kept
        QVERIFY(valoriOferite({}, false).isEmpty());
    }

    void defaultSubject()
    {
        // Id 22 stands twice, so the lookup must settle on the first match. An id that is not in
        // the list and no id at all both give no subject.
        const QList<Subject> subjects{{21, u"Engleză"_s}, {22, u"Franceză"_s}, {22, u"Dublură"_s}};
        QCOMPARE(subiectImplicit(subjects, 22)->nume_disciplina, u"Franceză"_s);
        QVERIFY(!subiectImplicit(subjects, 99));
        QVERIFY(!subiectImplicit(subjects, std::nullopt));
    }

    void dates_data()
    {
        // A text that cannot be read as a real calendar day comes back unchanged, so the teacher
        // still sees what the server sent. 30 February is such a text although its shape is right.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("iso") << u"2026-03-14"_s << u"14/03/2026"_s;
        QTest::newRow("with time") << u"2026-03-14 10:00:00"_s << u"14/03/2026"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not a date") << u"ieri"_s << u"ieri"_s;
        QTest::newRow("impossible day") << u"2026-02-30"_s << u"2026-02-30"_s;
        QTest::newRow("iso with T, spaces around") << u" 2026-03-14T10:00:00 "_s << u"14/03/2026"_s;
        QTest::newRow("other separators") << u"2026/03/14"_s << u"14/03/2026"_s;
        // The year keeps its four digits with the leading zero.
        QTest::newRow("short year") << u"0999-01-05"_s << u"05/01/0999"_s;
    }
    void dates()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        QCOMPARE(formatDate(server), shown);
    }

    void absencePickerLimits_data()
    {
        // Absences reach back to the 1 September that opens the current school year. From
        // September on it is this year's: 20 October 2026 gives 1 September 2026. Before September
        // it is last year's: 31 August 2026 gives 1 September 2025.
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QDate>("minim");
        QTest::newRow("15 March") << QDate(2026, 3, 15) << QDate(2025, 9, 1);
        QTest::newRow("20 October") << QDate(2026, 10, 20) << QDate(2026, 9, 1);
        QTest::newRow("1 September") << QDate(2026, 9, 1) << QDate(2026, 9, 1);
        QTest::newRow("31 August") << QDate(2026, 8, 31) << QDate(2025, 9, 1);
        QTest::newRow("1 January") << QDate(2027, 1, 1) << QDate(2026, 9, 1);
    }
    void absencePickerLimits()
    {
        QFETCH(QDate, azi);
        QFETCH(QDate, minim);
        QCOMPARE(limiteAbsenta(azi).minim, minim);
        QCOMPARE(limiteAbsenta(azi).maxim, azi);
        // Grades have a fixed lower limit, whatever today is; both ranges end today, so no future
        // day can be picked.
        QCOMPARE(limiteNota(azi).minim, QDate(2020, 1, 1));
        QCOMPARE(limiteNota(azi).maxim, azi);
    }

    void editStart()
    {
        // Ids run one ahead of the marks they stand for, so the grade with text 8 has id 9. It is
        // among the offered ids 2 to 11 and is therefore preset as it is.
        const QDate azi(2026, 12, 15);
        const QList<GradeValue> oferite = valoriOferite(scala(), false);
        Grade nota{501, u"Engleză"_s, 9, u"8"_s, u"2026-11-20"_s};
        QCOMPARE(dataEditare(nota, azi), QDate(2026, 11, 20));
        QCOMPARE(valoareEditare(oferite, nota), 9);
        // A stored date that cannot be parsed makes the edit start at today instead.
        nota.data = u"20 noiembrie"_s;
        QCOMPARE(dataEditare(nota, azi), azi);
        nota.id_nota = 14;   // a qualifier on a pupil now graded with marks
        QCOMPARE(valoareEditare(oferite, nota), 2);
        // Without an id the preset falls back just as for an id outside the offered list: the
        // first offered value, here 2.
        nota.id_nota.reset();
        QCOMPARE(valoareEditare(oferite, nota), 2);
        // Nothing offered: no preset, and no crash.
        QCOMPARE(valoareEditare({}, nota), std::nullopt);
    }

    void absenceDeletable_data()
    {
        QTest::addColumn<bool>("esteAzi");
        QTest::addColumn<bool>("dataLibera");
        QTest::addColumn<bool>("expected");
        // Either condition is enough: the absence is of today, or the school lets absences be
        // entered on any date.
        QTest::newRow("older, fixed dates") << false << false << false;
        QTest::newRow("today") << true << false << true;
        QTest::newRow("older, free dates") << false << true << true;
    }
    void absenceDeletable()
    {
        QFETCH(bool, esteAzi);
        QFETCH(bool, dataLibera);
        QFETCH(bool, expected);
        QCOMPARE(poateStergeAbsenta(Absence{1, std::nullopt, QString(), false, esteAzi}, dataLibera), expected);
    }

    void texts()
    {
        QCOMPARE(titluTabNote(true, 3), u"Calificative (3)"_s);
        QCOMPARE(titluTabNote(false, 0), u"Note (0)"_s);
        // The question shows the grade's text, 10, and not its id, 11.
        QCOMPARE(textConfirmareNota(Grade{1, u"Engleză"_s, 11, u"10"_s, QString()}), u"Ștergeți nota 10 de la Engleză?"_s);
        QCOMPARE(textConfirmareAbsenta(Absence{1, u"Franceză"_s, QString(), false, false}),
                 u"Ștergeți absența de la Franceză?"_s);
        QCOMPARE(disciplinaAfisata(std::nullopt), u"Disciplină"_s);
    }

    void quickObservations()
    {
        // The order is part of the contract: the screen's cases press these chips by index, such
        // as 0 for the first and 15 for the last.
        const QList<ObservatieRapida> &rapide = observatiiRapide();
        QCOMPARE(rapide.size(), 16);
        QCOMPARE(rapide.first().emoji, u"\U0001F634"_s);
        QCOMPARE(rapide.first().text, u"Neatent"_s);
        // size() counts UTF-16 units. A character above U+FFFF takes a surrogate pair, so 2 means
        // that one character stands there alone; a selector after it would make 3.
        QCOMPARE(rapide.at(4).emoji.size(), 2);   // U+1F5E3 without a variation selector
        QCOMPARE(rapide.at(7).emoji, u"\u26A0"_s);
        QCOMPARE(rapide.last().text, u"Felicitari"_s);
        int negative = 0;
        for (const ObservatieRapida &o : rapide)
            negative += o.tip == u"negativ"_s;
        QCOMPARE(negative, 8);
        QCOMPARE(rapide.at(8).tip, u"pozitiv"_s);
    }

    void forumClass_data()
    {
        // Only a positive class number is used for the forum. Zero, a negative work group number
        // and no number fall back to id_clase, which is 11 here.
        QTest::addColumn<std::optional<int>>("numar");
        QTest::addColumn<int>("expected");
        QTest::newRow("class number 7") << std::optional<int>(7) << 7;
        QTest::newRow("zero") << std::optional<int>(0) << 11;
        QTest::newRow("work group") << std::optional<int>(-31) << 11;
        QTest::newRow("missing") << std::optional<int>() << 11;
    }
    void forumClass()
    {
        QFETCH(std::optional<int>, numar);
        QFETCH(int, expected);
        ClassRoom clasa;
        clasa.id_clase = 11;
        clasa.numar_clasa = numar;
        QCOMPARE(idClasaForum(clasa), expected);
    }

    void teacherDisciplines_data()
    {
        // An id may come as a number or as numeric text, and anything else reads as 0. The active
        // flag is stricter: the number 1 counts, while the text "1" and the boolean true do not.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("activ");
        QTest::newRow("numbers") << QByteArray(R"({"id": 12, "valid": 1})") << 12 << true;
        QTest::newRow("id as text") << QByteArray(R"({"id": "12", "valid": 0})") << 12 << false;
        QTest::newRow("id not a number") << QByteArray(R"({"id": "x", "valid": "1"})") << 0 << false;
        QTest::newRow("valid true") << QByteArray(R"({"valid": true})") << 0 << false;
    }
    void teacherDisciplines()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QFETCH(bool, activ);
        const QJsonObject d = QJsonDocument::fromJson(json).object();
        QCOMPARE(idDisciplina(d), id);
        QCOMPARE(disciplinaActiva(d), activ);
    }

    void progressInputs()
    {
        Student elev;
        elev.nume = u"POP"_s;
        elev.prenume = u"ANA"_s;
        elev.calificativ = 1;
        ClassRoom clasa;
        clasa.nume_clasa = u"a II-a A"_s;
        // With an empty answer the names come from the pupil, the class and the discipline passed
        // in. The lists stay empty, and the qualifier mode follows the pupil's calificativ of 1.
        const IntrariFisa gol = intrariFisa(QJsonObject(), elev, clasa, u"Matematică"_s);
        QCOMPARE(gol.elev, u"POP ANA"_s);
        QCOMPARE(gol.clasa, u"a II-a A"_s);
        QCOMPARE(gol.disciplina, u"Matematică"_s);
        QVERIFY(gol.note.isEmpty() && gol.absente.isEmpty());
        QVERIFY(gol.calificative);

        // Fields present in the answer win over the passed values. Absences are counted by entry,
        // so two empty objects still make 2.
        const IntrariFisa plin = intrariFisa(obj(R"({"elev": "Pop Ana", "clasa": "II A", "disciplina": "MEM",
                                                    "note": [{"nota": "FB"}], "absente": [{}, {}]})"),
                                             elev, clasa, u"Matematică"_s);
        QCOMPARE(plin.elev, u"Pop Ana"_s);
        QCOMPARE(plin.clasa, u"II A"_s);
        QCOMPARE(plin.disciplina, u"MEM"_s);
        QCOMPARE(plin.note.size(), 1);
        QCOMPARE(plin.absente.size(), 2);
    }

    void sheetFileName_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("expected");
        // Letters, digits, dash and underscore from ASCII stay; each run of other characters
        // becomes one underscore. In the second row nothing is replaced, while "../../" in the
        // third shrinks to a single underscore, so no separator is left to lead out of the folder.
        QTest::newRow("diacritics and dash") << titluFisa(u"Matematică"_s)
                                             << u"Fi_a_progres_Matematic__20250314_101500.pdf"_s;
        QTest::newRow("kept characters") << u"Ab_9-z"_s << u"Ab_9-z_20250314_101500.pdf"_s;
        QTest::newRow("no path can be built") << u"../../x\\y"_s << u"_x_y_20250314_101500.pdf"_s;
    }
    void sheetFileName()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, expected);
        // The time stamp goes down to seconds: 10:15 becomes 101500.
        QCOMPARE(numeFisierFisa(titlu, QDateTime(QDate(2025, 3, 14), QTime(10, 15))), expected);
    }

    void savingSheets()
    {
        QTemporaryDir dir;
        // Only the path is formed here and the folder does not exist yet, so the save has to
        // create it.
        const QString folder = dir.filePath(u"Rapoarte"_s);
        const QDateTime cand(QDate(2025, 3, 14), QTime(10, 15));
        const QString cale = salveazaFisa("%PDF-1", u"Fișa"_s, folder, cand);
        QVERIFY(cale.endsWith(u"Fi_a_20250314_101500.pdf"_s));
        // The same second replaces the file.
        salveazaFisa("%PDF-2", u"Fișa"_s, folder, cand);
        // The returned path uses the platform's separators and is turned back to Qt's form before
        // it is opened.
        QFile file(QDir::fromNativeSeparators(cale));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-2"));

        // A plain file stands where the path needs a folder, so the folder cannot be made and the
        // save must throw an AppError.
        QFile blocaj(dir.filePath(u"fisier"_s));
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        QVERIFY_THROWS_EXCEPTION(AppError, salveazaFisa("x", u"t"_s, dir.filePath(u"fisier/sub"_s), cand));
    }

    void staleLoadsAreDropped()
    {
        StudentDetailState s;
        // A new state counts as loading before any load has started, so the page opens on its
        // waiting view rather than on empty lists.
        QVERIFY(s.loading());
        // Two loads overlap and the newer answers first. Its one grade and two absences are taken;
        // the older load's answer, with five absences, and its error must then both be refused and
        // leave the counts at 1 and 2.
        const auto vechi = s.incepeIncarcare();
        const auto nou = s.incepeIncarcare();
        QVERIFY(s.aplicaIncarcare(nou, {Grade{}}, sumar(2, true)));
        QVERIFY(!s.loading());
        QVERIFY(!s.aplicaIncarcare(vechi, {}, sumar(5, false)));
        QVERIFY(!s.aplicaEroare(vechi, u"x"_s));
        QCOMPARE(s.grades().size(), 1);
        QCOMPARE(s.absences().size(), 2);
        QVERIFY(s.dataLibera());
        QVERIFY(!s.eroare());

        // A failure keeps what the lists held.
        const auto esuat = s.incepeIncarcare();
        QVERIFY(s.loading() && !s.eroare());
        QVERIFY(s.aplicaEroare(esuat, u"Fără rețea"_s));
        QCOMPARE(*s.eroare(), u"Fără rețea"_s);
        QCOMPARE(s.grades().size(), 1);

        // Observations follow the same ticket rule in a load of their own.
        const auto o1 = s.incepeObservatii();
        const auto o2 = s.incepeObservatii();
        QVERIFY(s.aplicaObservatii(o2, {Observatie{1, u"a"_s, {}, {}}}));
        QVERIFY(!s.aplicaObservatii(o1, {}));
        QCOMPARE(s.observatii().size(), 1);
    }

    void disciplinesWaitForTheFirstLoad()
    {
        StudentDetailState s;
        QVERIFY(!s.trebuieDiscipline());   // still loading
        // Disciplines are wanted only after a first load that succeeded, and only while none are
        // loaded or on their way. A failed load therefore does not ask for them.
        const auto esuat = s.incepeIncarcare();
        s.aplicaEroare(esuat, u"x"_s);
        QVERIFY(!s.trebuieDiscipline());   // the error block shows
        s.aplicaIncarcare(s.incepeIncarcare(), {}, sumar(0, false));
        QVERIFY(s.trebuieDiscipline());
        const auto d1 = s.incepeDiscipline();
        QVERIFY(!s.trebuieDiscipline());   // one load at a time
        const auto d2 = s.incepeDiscipline();
        // Taking the list and ending the load are separate steps, and both check the ticket. If
        // the old ticket d1 could end the load, the waiting mark would vanish while d2 is still
        // running.
        QVERIFY(!s.aplicaDiscipline(d1, {QJsonObject()}));
        QVERIFY(!s.terminaDiscipline(d1));
        QVERIFY(s.disciplineLoading());
        QVERIFY(s.aplicaDiscipline(d2, {}));
        QVERIFY(s.terminaDiscipline(d2));
        QVERIFY(s.disciplineIncarcate() && !s.disciplineLoading());
        QVERIFY(!s.trebuieDiscipline());   // loaded once: only asked again
    }
};

// These cases need no window system, so the main function creates only a core application.
QTEST_GUILESS_MAIN(TstStudentDetailLogic)
#include "tst_student_detail_logic.moc"
