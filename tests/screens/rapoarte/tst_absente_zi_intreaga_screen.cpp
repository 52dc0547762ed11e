/*
 * Opens the absences screen against a demo server, loads it, and compares what it sent, what it
 * shows and what it writes to disk. A test that needs another answer injects it as a fault before
 * the load that should receive it, some with JSON made by the two builders below. What is on
 * screen is read mostly from the card list's model, a flat run of rows in which a class heading at
 * level 0 is followed by its pupils at a deeper level. The fixture and its server are shared by
 * the whole class, while the screen is new in each test. The clock is fixed before each test, and
 * the expected end dates and file names depend on it.
 */
#include "screens/rapoarte/absente_zi_intreaga_screen.h"

#include "rapoarte_fixture.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/standard_folders.h"
#include "widgets/bara_perioada.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/lista_fixture.h"
#include "widgets/lista_carduri.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Builds one class as JSON, with a single pupil who has a single missed day of 6 absences in 6
// hours. The code also makes the names, so 2 gives class "C2" and pupil "Elev 2". The state is
// pasted in without escaping and must hold no quotes or backslashes.
QByteArray clasaCuUnElev(int cod, const char *stare)
{
    return QByteArray(R"({"cod":)") + QByteArray::number(cod) + R"(,"clasa":"C)" + QByteArray::number(cod)
        + R"(","nr_elevi":20,"zile_curs":10,"nr_elevi_toata_perioada":0,"elevi":[{"nume":"Elev )"
        + QByteArray::number(cod) + R"(","cnp":"1","zile":[{"data":"2026-03-09","ore":6,"absente":6,"stare":")" + stare
        + R"("}]}]})";
}

// Wraps the classes in a full reply. The totals are fixed at 4 whatever the number of classes, so
// a test using this reply must not check the summary against its rows.
QByteArray raspunsCuClase(int cate)
{
    QByteArrayList clase;
    // Counts from 1 so that the classes get different codes; the code is how a heading is told
    // apart in the list.
    for (int i = 1; i <= cate; ++i)
        clase.append(clasaCuUnElev(i, "nemotivat"));
    return R"({"clase":[)" + clase.join(',') + R"(],"fara_orar":[],"totaluri":{"elevi":4,"zile":4}})";
}

} // namespace

// The whole-day absences screen against the stand-in: the default period and its requests,
// the kind filter, the class cards and their expansion, and the two-sheet workbook.
class TstAbsenteZiIntreagaScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;
    // Refers into m_f and so must stay declared after it, since members are initialised in the
    // order of their declaration.
    demo::DemoServer &m_server = m_f.demo.server;

    // The caller owns the screen, which is destroyed when the test's variable goes out of scope.
    // What the screen remembers, such as the default period it worked out, therefore does not pass
    // to the next test.
    std::unique_ptr<AbsenteZiIntreagaScreen> deschide() { return m_f.deschide<AbsenteZiIntreagaScreen>(QSize(1100, 760)); }
    static void incarca(AbsenteZiIntreagaScreen *ecran) { rapoarte_test::incarca(ecran); }
    int cereri(const QString &actiune) const { return m_f.cereri(actiune); }
    // Reads the dates back from the last request the server recorded, as the raw yyyy-MM-dd text
    // of its query. The tests thus check what was really sent and not what the date buttons say.
    QPair<QString, QString> perioadaTrimisa() const
    {
        const demo::RecordedRequest r = m_server.last(u"absente_zi_intreaga"_s);
        return {r.query.queryItemValue(u"data_start"_s), r.query.queryItemValue(u"data_stop"_s)};
    }
    static kit::ListaCarduri *lista(AbsenteZiIntreagaScreen *ecran)
    {
        return lista_fixture::lista(ecran, u"listaClase"_s);
    }
    // The row of a class's heading (with pupils or without), or -1.
    static int antet(AbsenteZiIntreagaScreen *ecran, const QString &cod)
    {
        const kit::ModelCarduri *m = lista(ecran)->model();
        // A heading's id starts with "clasa:" while it has pupils to show and with "gol:" when it
        // has none, so class 5011 may be "clasa:5011" or "gol:5011". Accepting both lets a test
        // follow one class through a filter change.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rand(i).nivel == 0
                && (m->rand(i).id == QVariant(QString(u"clasa:"_s + cod))
                    || m->rand(i).id == QVariant(QString(u"gol:"_s + cod))))
                return i;
        return -1;
    }
    // Passes the result of antet() on unchecked, so the class must be in the list: a missing one
    // would ask the model for row -1.
    static const kit::RandCard &randAntet(AbsenteZiIntreagaScreen *ecran, const QString &cod)
    {
        return lista(ecran)->model()->rand(antet(ecran, cod));
    }
    // The pupils' rows the class's heading shows under it.
    static QList<kit::RandCard> elevi(AbsenteZiIntreagaScreen *ecran, const QString &cod)
    {
        const kit::ModelCarduri *m = lista(ecran)->model();
        QList<kit::RandCard> out;
        // Starts just under the heading and stops at the next level 0 row or at the end, so a
        // folded class gives an empty list. For an unknown class antet() returns -1 and i starts
        // at 0; the i > 0 test then ends the loop before it takes rows from the top of the list.
        for (int i = antet(ecran, cod) + 1; i > 0 && i < m->rowCount() && m->rand(i).nivel > 0; ++i)
            out.append(m->rand(i));
        return out;
    }
    static QStringList insigne(const kit::RandCard &r)
    {
        QStringList out;
        for (const kit::InsignaCard &i : r.insigne)
            out.append(i.text);
        return out;
    }
    // Counts the level 0 rows, which gives the number of classes listed whether they are open or
    // folded.
    static int antete(AbsenteZiIntreagaScreen *ecran)
    {
        int n = 0;
        for (const kit::RandCard &r : lista(ecran)->model()->randuri())
            n += r.nivel == 0 ? 1 : 0;
        return n;
    }
    // A failed check in a helper returns from the helper alone; the test is marked as failed but
    // runs on to its next line. The same holds for clic() below.
    static void alege(QComboBox *combo, const QString &text) { QVERIFY2(rapoarte_test::alege(combo, text), qPrintable(text)); }
    static void clic(QAbstractButton *b)
    {
        // Checked first because a disabled or hidden button would let the click pass without
        // effect, and the failure would show up later in an unrelated comparison.
        QVERIFY(b && b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_f.porneste());
        // The expected dates further down, such as 2025-09-01 to 2026-08-31 when no modules are
        // known, belong to school year 2025, so another selected year would break them.
        QCOMPARE(anScolarProvider().state().anSelectat, 2025);
    }
    void cleanupTestCase()
    {
        m_f.opreste();
        // Gives up the fixed time, which is set through a free function and not held by this
        // object.
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        // Runs before each test and each data row. This moment is the source of the end date
        // 2026-12-15 and of the 20261215_1130 in the workbook's name.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(11, 30)));
        m_f.reia();
    }

    void bothDatesSetAskNothingElse()
    {
        const auto ecran = deschide();
        // Before the first load the stack stands on its hint page.
        QCOMPARE(ecran->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"indiciu"_s);
        // Both dates by their pickers, as a person chooses them.
        for (const auto &[buton, zi] : {std::pair{u"deLa"_s, QDate(2026, 3, 2)}, std::pair{u"panaLa"_s, QDate(2026, 3, 20)}}) {
            clic(ecran->findChild<QPushButton *>(buton));
            kit::DialogData *dialog = nullptr;
            // The dialog is looked for until it is shown. Only a visible one counts, because on
            // the second round the first dialog may be closed but not yet deleted and would still
            // be found among the children.
            QTRY_VERIFY((dialog = [&]() -> kit::DialogData * {
                for (auto *d : ecran->findChildren<kit::DialogData *>())
                    if (d->isVisible())
                        return d;
                return nullptr;
            }()));
            QVERIFY(rapoarte_test::alegeZi(dialog, zi));
            // Waits for the dialog to close before the next round, or the search above could pick
            // up this one again instead of the new one.
            QTRY_VERIFY(!dialog->isVisible());
        }
        QCOMPARE(ecran->findChild<QPushButton *>(u"panaLa"_s)->text(), u"Până la: 20.03.2026"_s);
        incarca(ecran.get());
        QCOMPARE(perioadaTrimisa(), (QPair<QString, QString>{u"2026-03-02"_s, u"2026-03-20"_s}));
        // With both ends given there is no default to work out, so neither the class list nor the
        // modules are asked for.
        QCOMPARE(cereri(u"clase"_s), 0);
        QCOMPARE(cereri(u"module_perioade"_s), 0);
    }

    // The default period comes from the first class's modules, once per year while the
    // screen lives; with only the from date set the default end goes with it.
    void theDefaultPeriodIsWorkedOutOnce()
    {
        const auto ecran = deschide();
        // Only the start is given, so the end must still be worked out, and that takes the class
        // list and then the first class's modules.
        ecran->perioada()->setDate(QDate(2026, 10, 1), std::nullopt);
        incarca(ecran.get());
        QCOMPARE(m_server.last(u"module_perioade"_s).query.queryItemValue(u"id_clasa_siiir"_s), u"5011"_s);
        // While the year runs the end is today.
        QCOMPARE(perioadaTrimisa(), (QPair<QString, QString>{u"2026-10-01"_s, u"2026-12-15"_s}));
        // With both dates cleared the start also comes from the modules, 2026-09-08, and the end
        // stays at the fixed today.
        ecran->perioada()->setDate(std::nullopt, std::nullopt);
        incarca(ecran.get());
        QCOMPARE(perioadaTrimisa(), (QPair<QString, QString>{u"2026-09-08"_s, u"2026-12-15"_s}));
        // Still one request of each kind after two loads: the second load used the period kept
        // from the first.
        QCOMPARE(cereri(u"clase"_s), 1);
        QCOMPARE(cereri(u"module_perioade"_s), 1);
        QCOMPARE(ecran->findChild<QLabel *>(u"sumar"_s)->text(),
                 u"5 elevi au lipsit cel puțin o zi întreagă • 6 zile în total • perioada 08.09.2026 – 15.12.2026"_s);
    }

    void theDefaultPeriodCases_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QByteArray>("clase");    // empty: the stand-in's
        QTest::addColumn<QByteArray>("module");   // empty: the stand-in's
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        const QByteArray module = R"({"module":[{"nr":1,"start":"2025-09-09","stop":"2026-01-30"},
                                               {"nr":2,"start":"2026-02-09","stop":"2026-06-20"}]})";
        // The start is the first module's and the end is the last module's, 2026-06-20, because
        // today, 2026-12-15, is already past it.
        QTest::newRow("modules 9 September to 20 June")
            << QDate(2026, 12, 15) << QByteArray() << module << u"2025-09-09"_s << u"2026-06-20"_s;
        // Same modules, but 2026-03-04 comes before 2026-06-20, so the earlier of the two, today,
        // becomes the end.
        QTest::newRow("while the year runs the end is today")
            << QDate(2026, 3, 4) << QByteArray() << module << u"2025-09-09"_s << u"2026-03-04"_s;
        // With no class there are no modules to ask for, and the period falls back to 1 September
        // to 31 August. Today is later than that end and does not shorten it.
        QTest::newRow("no class")
            << QDate(2026, 12, 15) << QByteArray(R"({"success":true,"data":{"clase":[]}})") << QByteArray()
            << u"2025-09-01"_s << u"2026-08-31"_s;
        // A class without an id cannot be used to ask for modules either, so the result is the
        // same as with no class.
        QTest::newRow("a first class without its id")
            << QDate(2026, 12, 15) << QByteArray(R"({"success":true,"data":{"clase":[{"denumire_clasa":"X"}]}})")
            << QByteArray() << u"2025-09-01"_s << u"2026-08-31"_s;
        // The fallback start is used here too, but 2026-05-05 lies before 31 August, so the end is
        // cut to today.
        QTest::newRow("failing modules")
            << QDate(2026, 5, 5) << QByteArray() << QByteArray("<html>") << u"2025-09-01"_s << u"2026-05-05"_s;
        // Today, 2026-08-20, is earlier than the start of 2026-09-08. Cutting the end to today
        // would turn the period round, so the end is held at the start.
        QTest::newRow("before the start: one day")
            << QDate(2026, 8, 20) << QByteArray() << QByteArray() << u"2026-09-08"_s << u"2026-09-08"_s;
    }
    void theDefaultPeriodCases()
    {
        QFETCH(QDate, azi);
        QFETCH(QByteArray, clase);
        QFETCH(QByteArray, module);
        // Replaces the time set by init(), and must come before the screen opens and loads so that
        // the period is worked out from the row's own day.
        ceas::setAcumPentruTeste(QDateTime(azi, QTime(10, 0)));
        if (!clase.isEmpty())
            m_server.injectFault(u"clase"_s, fault(200, clase));
        // The "<html>" body doubles as the mark of the failing row and is sent with status 500;
        // other module bodies go out with 200.
        if (!module.isEmpty())
            m_server.injectFault(u"module_perioade"_s, fault(module == "<html>" ? 500 : 200, module));
        const auto ecran = deschide();
        incarca(ecran.get());
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QCOMPARE(perioadaTrimisa(), (QPair<QString, QString>{start, stop}));
        // A modules request that fails is not an error for the user: the fallback period is used
        // and the load goes on.
        QVERIFY(ecran->stare().eroare.isEmpty());
    }

    void theDemoClassesAndTheClassesWithoutTimetable()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        // Two classes have pupils: both open; the class without a timetable has the amber card.
        QCOMPARE(ecran->stare().deschise, (QSet<QString>{u"5011"_s, u"5012"_s}));
        QVERIFY(antet(ecran.get(), u"5011"_s) >= 0);
        const kit::RandCard v = randAntet(ecran.get(), u"5011"_s);
        QCOMPARE(v.titlu, u"Clasa a V-a A"_s);
        QCOMPARE(v.subtitlu, u"3 elevi cu zile întregi lipsă din 4 • 4 zile • 71 zile de curs în perioadă"_s);
        QCOMPARE(v.desfasurat, std::optional<bool>(true));
        // The fold's chevron is the heading's icon, in blue; no arrow of its own at the end.
        QVERIFY(v.sageataInIcon);
        QCOMPARE(v.culoareIcon, QColor(0xFF1565C0));
        // The pills: the value over its label, at the heading's right, blue on blue at 12 %.
        QVERIFY(v.pastile);
        QCOMPARE(insigne(v), QStringList{u"3\nelevi"_s});
        QCOMPARE(v.insigne.first().culoare, QColor(0xFF1565C0));
        // The tolerance leaves room for an alpha kept in 8 bits: 0.12 × 255 = 30.6, rounded to 31,
        // reads back as 0.1216, which is 0.0016 off.
        QVERIFY(qAbs(QColor(v.insigne.first().fond).alphaF() - 0.12) < 0.002);
        QCOMPARE(elevi(ecran.get(), u"5011"_s).size(), 3);
        QVERIFY(elevi(ecran.get(), u"5011"_s).first().titluSemiBold);
        QVERIFY(!elevi(ecran.get(), u"5011"_s).first().titluBold);
        // Kept for the end of the test, where clearing the search must bring back the same number
        // of pupils.
        const qsizetype eleviVI = elevi(ecran.get(), u"5012"_s).size();
        QCOMPARE(eleviVI, 2);
        QVERIFY(ecran->findChild<QWidget *>(u"cardFaraOrar"_s)->isVisible());
        QCOMPARE(ecran->findChild<QLabel *>(u"claseFaraOrar"_s)->text(), u"a II-a B"_s);
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"absente_zi_intreaga"_s);
        // A click on the heading closes the class; filters neither open nor close.
        lista_fixture::clic(lista(ecran.get()), antet(ecran.get(), u"5011"_s));
        QVERIFY(!ecran->stare().deschise.contains(u"5011"_s));
        QVERIFY(elevi(ecran.get(), u"5011"_s).isEmpty());
        // The fold state has three values: true for open, false for folded, and no value for a
        // heading with no pupils to fold, as checked further down.
        QCOMPARE(randAntet(ecran.get(), u"5011"_s).desfasurat, std::optional<bool>(false));
        // By keys it opens again: the heading current, the Right arrow; Left folds it.
        QAbstractItemView *vedere = lista(ecran.get())->vedere();
        vedere->setFocus();
        // The arrow keys act on the current row, so the heading must be made current before they
        // are sent.
        lista(ecran.get())->setRandCurent(antet(ecran.get(), u"5011"_s));
        QTest::keyClick(vedere, Qt::Key_Right);
        QVERIFY(ecran->stare().deschise.contains(u"5011"_s));
        QCOMPARE(elevi(ecran.get(), u"5011"_s).size(), 3);
        QTest::keyClick(vedere, Qt::Key_Left);
        QVERIFY(!ecran->stare().deschise.contains(u"5011"_s));
        // No pupil matches "zzz", so the search empties both classes. The set of open classes must
        // not change: 5011 stays folded and 5012 stays open although it has nothing to show.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautare"_s), u"zzz"_s);
        QVERIFY(!ecran->stare().deschise.contains(u"5011"_s));
        QVERIFY(ecran->stare().deschise.contains(u"5012"_s));
        // With no pupil left, the classes stay listed (the amber card is there), each with the green check.
        const kit::RandCard golita = randAntet(ecran.get(), u"5012"_s);
        QCOMPARE(golita.subtitlu, u"Niciun elev nu a lipsit o zi întreagă"_s);
        QCOMPARE(golita.icon, u"check_circle"_s);
        QCOMPARE(golita.culoareIcon, QColor(0xFF43A047));
        QVERIFY(!golita.sageataInIcon);
        QCOMPARE(golita.desfasurat, std::nullopt);   // no arrow
        QVERIFY(golita.insigne.isEmpty());
        QVERIFY(elevi(ecran.get(), u"5012"_s).isEmpty());
        // A tap or the arrow keys fold nothing; back with its pupils, it is open as it was.
        lista_fixture::clic(lista(ecran.get()), antet(ecran.get(), u"5012"_s));
        QVERIFY(ecran->stare().deschise.contains(u"5012"_s));
        lista(ecran.get())->setRandCurent(antet(ecran.get(), u"5012"_s));
        QTest::keyClick(vedere, Qt::Key_Left);
        QTest::keyClick(vedere, Qt::Key_Right);
        QCOMPARE(randAntet(ecran.get(), u"5012"_s).desfasurat, std::nullopt);
        QVERIFY(ecran->stare().deschise.contains(u"5012"_s));
        ecran->findChild<QLineEdit *>(u"cautare"_s)->clear();
        // Class 5012 shows its pupils again without a click because its open state outlived the
        // search, while 5011, folded by hand, stays folded.
        QCOMPARE(elevi(ecran.get(), u"5012"_s).size(), eleviVI);
        QVERIFY(elevi(ecran.get(), u"5011"_s).isEmpty());
    }

    void partlyMotivatedDaysStayUnderOnlyMotivated()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        alege(ecran->findChild<QComboBox *>(u"comboTip"_s), u"Doar motivate"_s);
        QStringList nume;
        for (const kit::RandCard &r : elevi(ecran.get(), u"5011"_s))
            nume.append(r.titlu);
        // Vasile's days are all unmotivated; Dinu's day is partly motivated and stays.
        QCOMPARE(nume, (QStringList{u"DINU ANDREI"_s, u"GEORGESCU ANA"_s}));
        const kit::RandCard dinu = elevi(ecran.get(), u"5011"_s).first();
        // One chip a day: the day in words, tinted and bordered in its state's colour, the
        // counts in its tooltip.
        QCOMPARE(insigne(dinu), QStringList{u"joi, 15 octombrie"_s});
        QVERIFY(dinu.insigneInfasurate && dinu.linii.isEmpty());
        const kit::InsignaCard &zi = dinu.insigne.first();
        QCOMPARE(zi.culoare.name(), u"#ef6c00"_s);
        // Fill and border share the text's colour and differ from it only in alpha, about 0.10 and
        // 0.35, which is why colour and alpha are compared apart.
        QCOMPARE(zi.fond.rgb(), zi.culoare.rgb());
        QCOMPARE(zi.contur.rgb(), zi.culoare.rgb());
        QVERIFY(qAbs(zi.fond.qt().alphaF() - 0.10) < 0.005);
        QVERIFY(qAbs(zi.contur.qt().alphaF() - 0.35) < 0.005);
        QCOMPARE(zi.tooltip, u"3 absențe din 3 ore — parțial motivat"_s);
        QCOMPARE(dinu.dreapta, u"1 zi"_s);
        alege(ecran->findChild<QComboBox *>(u"comboTip"_s), u"Doar nemotivate"_s);
        const kit::RandCard ultimul = elevi(ecran.get(), u"5011"_s).last();
        QCOMPARE(ultimul.dreapta, u"2 zile"_s);
        QCOMPARE(ultimul.insigne.size(), 2);
        // A partly motivated day passes both filters, so either ending is right under "Doar
        // nemotivate"; a fully motivated day would fail here.
        for (const kit::InsignaCard &i : ultimul.insigne)
            QVERIFY2(i.tooltip.endsWith(u" — nemotivat"_s) || i.tooltip.endsWith(u" — parțial motivat"_s),
                     qPrintable(i.tooltip));
        // The totals are the server's and stay.
        QVERIFY(ecran->findChild<QLabel *>(u"sumar"_s)->text().startsWith(u"5 elevi au lipsit"_s));
    }

    void expansionAtThreeAndFourClasses_data()
    {
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("deschise");
        // The two rows stand on either side of the limit: up to three classes open by themselves
        // after a load, and with four they all start folded.
        QTest::newRow("three open") << 3 << 3;
        QTest::newRow("four stay closed") << 4 << 0;
    }
    void expansionAtThreeAndFourClasses()
    {
        QFETCH(int, clase);
        m_server.injectFault(u"absente_zi_intreaga"_s, fault(200, raspunsCuClase(clase)));
        const auto ecran = deschide();
        incarca(ecran.get());
        // QTEST compares with the "deschise" column of the current data row.
        QTEST(int(ecran->stare().deschise.size()), "deschise");
        QCOMPARE(antete(ecran.get()), clase);
        QFETCH(int, deschise);
        // The reply has one pupil per class, so an open class adds exactly one row: 3 + 3 = 6 when
        // all are open, 4 + 0 = 4 when all are folded.
        QCOMPARE(lista(ecran.get())->model()->rowCount(), clase + deschise);
    }

    void aClassWhosePupilsAreFilteredOutKeepsItsWholePeriodPill()
    {
        // The one pupil has an unmotivated day, so "Doar motivate" leaves the class empty. The 2
        // in nr_elevi_toata_perioada is the server's own count and must still reach the pill. The
        // code is a string here and a number in clasaCuUnElev(), and the heading is found either
        // way.
        m_server.injectFault(u"absente_zi_intreaga"_s, fault(200, R"({"clase":[{"cod":"7","clasa":"a VII-a",
            "nr_elevi":20,"zile_curs":0,"nr_elevi_toata_perioada":2,"elevi":[{"nume":"A","cnp":"1",
            "zile":[{"data":"2026-03-09","ore":5,"absente":5,"stare":"nemotivat"}]}]}],"fara_orar":[{"clasa":"a II-a B"}]})"));
        const auto ecran = deschide();
        incarca(ecran.get());
        alege(ecran->findChild<QComboBox *>(u"comboTip"_s), u"Doar motivate"_s);
        // The class without a timetable keeps the classes on screen in place of the empty message.
        QVERIFY(!ecran->findChild<QLabel *>(u"gol"_s)->isVisible());
        QVERIFY(lista(ecran.get())->isVisible());
        QCOMPARE(insigne(randAntet(ecran.get(), u"7"_s)), QStringList{u"2\ntoată perioada"_s});
        QCOMPARE(randAntet(ecran.get(), u"7"_s).icon, u"check_circle"_s);
        // The export follows the filter: the reply does hold a pupil, but with none left after
        // filtering no workbook is made or opened.
        clic(ecran->findChild<QPushButton *>(u"exportExcel"_s));
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Nimic de exportat."_s);
        QVERIFY(m_f.deschise.isEmpty());
    }

    void anEmptyReplySaysSo()
    {
        // A bare list in place of the usual object is read as a reply without classes and not as
        // an error.
        m_server.injectFault(u"absente_zi_intreaga"_s, fault(200, "[]"));
        const auto ecran = deschide();
        incarca(ecran.get());
        QCOMPARE(ecran->findChild<QLabel *>(u"gol"_s)->text(),
                 u"Niciun elev nu a lipsit o zi întreagă în perioada aleasă."_s);
        QVERIFY(ecran->findChild<QLabel *>(u"gol"_s)->isVisible());
        QVERIFY(!lista(ecran.get())->isVisible());
        QVERIFY(!ecran->findChild<QWidget *>(u"cardFaraOrar"_s)->isVisible());
        QVERIFY(ecran->findChild<QLabel *>(u"sumar"_s)->text().startsWith(u"0 elevi au lipsit"_s));
    }

    void theWorkbookHasBothSheets()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        clic(ecran->findChild<QPushButton *>(u"exportExcel"_s));
        // The last two parts of the name are the fixed clock's date and time, 15.12.2026 at 11:30.
        const QString nume = u"Absenti_ziua_intreaga_5_20261215_1130.xlsx"_s;
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Excel salvat: "_s + nume + u" (6 zile)"_s);
        QCOMPARE(m_f.deschise.size(), 1);
        QVERIFY(m_f.deschise.first().endsWith(u"/Downloads/"_s + nume));
        const platform::XlsxReader carte = platform::XlsxReader::fromFile(m_f.deschise.first());
        QCOMPARE(carte.sheetNames(), (QStringList{u"Zile întregi"_s, u"Sumar pe clase"_s}));
        const platform::XlsxSheetData zile = carte.readSheet(u"Zile întregi"_s);
        // One heading row and six days, matching the "6 zile" of the message. Row 0 is the
        // heading, so the cell at row 6 holds the running number 6.
        QCOMPARE(zile.rows.size(), 7);
        QCOMPARE(zile.cell(6, 0).toInteger(), 6);
        QCOMPARE(zile.cell(1, 5).text, u"joi"_s);
        const platform::XlsxSheetData sumar = carte.readSheet(u"Sumar pe clase"_s);
        QCOMPARE(sumar.rows.size(), 3);   // the class without timetable is not exported
        QCOMPARE(sumar.cell(1, 0).text, u"a V-a A"_s);
        QCOMPARE(sumar.cell(1, 5).toInteger(), 4);
    }

    // A failed load: "Eroare: " and the message in place of the list, the filters and summary of
    // the earlier load kept; a workbook that cannot be written says "Eroare export: ".
    void failuresOfTheLoadAndTheWorkbook()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        // Taken after a good load, to show that the failed one below leaves the summary as it was.
        const QString sumar = ecran->findChild<QLabel *>(u"sumar"_s)->text();
        m_server.injectFault(u"absente_zi_intreaga"_s, fault(500, R"({"success":false,"message":"Condica nu răspunde"})"));
        incarca(ecran.get());
        QCOMPARE(ecran->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"eroare"_s);
        // The text shown is built from the HTTP status; the message in the reply's body does not
        // appear in it.
        QCOMPARE(ecran->findChild<QLabel *>(u"eroare"_s)->text(), u"Eroare: Serverul a răspuns cu eroare (HTTP 500)."_s);
        QVERIFY(ecran->findChild<QWidget *>(u"cautare"_s)->isVisible());
        QCOMPARE(ecran->findChild<QLabel *>(u"sumar"_s)->text(), sumar);

        // Loads once more so that there is a list to export again after the error page.
        incarca(ecran.get());
        const QString nume = u"Absenti_ziua_intreaga_5_20261215_1130.xlsx"_s;
        QDir descarcari(m_f.descarcari());
        // An earlier test may have saved a workbook under this very name, as the clock is the
        // same. It has to go first, since a folder cannot be made where a file stands.
        QFile::remove(descarcari.filePath(nume));
        QVERIFY(descarcari.mkpath(nume));   // a folder in the file's place
        // Removes the folder even when a check below returns early; left behind, it would block
        // later exports under the same name.
        auto curata = qScopeGuard([&] { descarcari.rmdir(nume); });
        clic(ecran->findChild<QPushButton *>(u"exportExcel"_s));
        QVERIFY2(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare export: "_s),
                 qPrintable(rapoarte_test::ultimulMesaj(ecran.get())));
        QVERIFY(m_f.deschise.isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAbsenteZiIntreagaScreen)
#include "tst_absente_zi_intreaga_screen.moc"
