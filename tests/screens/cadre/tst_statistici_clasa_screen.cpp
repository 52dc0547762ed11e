/*
 * Exercises the class statistics screen from its discipline list to the pupil cards, the filter
 * dialog and the way back, against a demo server that works out averages and absences from pinned
 * marks. The free helpers find widgets by object name and read the pupil model by role, so most
 * checks look at data and not at pixels. Login and the pupils are set once, while marks, absences,
 * faults and recorded requests are reset before each test. Tests that inject a fault do so before
 * the click that sends the request. Late replies are awaited explicitly, so that a check cannot
 * pass just by running too early.
 */
#include "app/startup.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/statistici_clasa_liste.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Rol = ElevStatisticiModel::Rol;

// The class each test opens. Its anull, id_unit_sc, judet and numar_clasa come back as query
// values in pupilsOfADiscipline(), and numar_clasa matches the pupils pinned in initTestCase(), so
// the two places must change together.
ClassRoom clasaVA()
{
    ClassRoom c;
    c.id_clase = 11;
    c.nume_clasa = u"a V-a A"_s;
    c.id_unit_sc = 101;
    c.anull = 5;
    c.judet = 99;
    c.numar_clasa = 5011;
    return c;
}

// Tests pick a discipline by row, so the order counts: row 0 is id 21, row 1 is id 22.
const QList<Subject> kDiscipline{{21, u"Limba engleză"_s}, {22, u"Limba franceză"_s}};

using test_fixture::fault;

// Gives null when no list has that name, and the callers use the result unchecked, so a renamed
// list ends in a crash and not in a failed comparison.
QListView *lista(QWidget *s, const QString &name)
{
    return s->findChild<QListView *>(name);
}

QVariant date(QWidget *s, int row, int role)
{
    QAbstractItemModel *m = lista(s, u"listaElevi"_s)->model();
    return m->data(m->index(row, 0), role);
}

int randuri(QWidget *s)
{
    return lista(s, u"listaElevi"_s)->model()->rowCount();
}

QStringList nume(QWidget *s)
{
    QStringList out;
    for (int i = 0; i < randuri(s); ++i)
        out.append(date(s, i, Qt::DisplayRole).toString());
    return out;
}

// The statistics page has no object name, so an empty string here means that page. Naming it would
// break the check in pupilsOfADiscipline().
QString pagina(QWidget *s)
{
    return s->findChild<QStackedWidget *>()->currentWidget()->objectName();
}

void alegeDisciplina(StatisticiClasaScreen *s, int row)
{
    QListView *view = lista(s, u"listaDiscipline"_s);
    // The row's rectangle is only of use once the list is shown and laid out. If the wait fails,
    // it leaves this helper but not the test that called it.
    QTRY_VERIFY(view->isVisible());
    const QRect r = view->visualRect(view->model()->index(row, 0));
    // Item views receive mouse events on their viewport; a click sent to the view itself would not
    // select a row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// A closed dialog can still be a child of the screen, as aplicaFiltre() shows by reading it after
// it closes. Taking the first match by name could return an old one, hence the visibility test.
QDialog *filtreDialog(QWidget *s)
{
    for (QDialog *d : s->findChildren<QDialog *>(u"filtreDialog"_s))
        if (d->isVisible())
            return d;
    return nullptr;
}

// The comparison buttons share one object name and differ in their property. A value that matches
// none clicks nothing, so a mistyped operator leaves the old choice in place.
void alegeComparatia(QDialog *d, const QString &comparatie)
{
    for (QToolButton *b : d->findChildren<QToolButton *>(u"comparatie"_s))
        if (b->property("comparatie").toString() == comparatie)
            QTest::mouseClick(b, Qt::LeftButton);
}

// Returns an empty string when no button is checked, which matches none of the operators the tests
// expect.
QString comparatiaAleasa(QDialog *d)
{
    for (QToolButton *b : d->findChildren<QToolButton *>(u"comparatie"_s))
        if (b->isChecked())
            return b->property("comparatie").toString();
    return {};
}

// Text that does not parse yields an empty array without any message, so a typo in the pinned data
// shows up as missing pupils or marks.
QJsonArray json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

} // namespace

// The class statistics against the stand-in, which computes them from the catalogue.
class TstStatisticiClasaScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Parsed once in initTestCase() and kept, so that init() can write the same lists back before
    // each test.
    QJsonArray m_note;
    QJsonArray m_absente;

    demo::DemoServer &server() { return fixture.server; }

    std::unique_ptr<StatisticiClasaScreen> deschide(QList<Subject> discipline = kDiscipline)
    {
        auto s = std::make_unique<StatisticiClasaScreen>(clasaVA(), std::move(discipline));
        s->resize(720, 900);
        s->show();
        // Lets the pending show and layout events run, so that visibility and row positions are
        // real when the test begins.
        QCoreApplication::processEvents();
        return s;
    }

    std::unique_ptr<StatisticiClasaScreen> deschideEngleza()
    {
        auto s = deschide();
        alegeDisciplina(s.get(), 0);
        const StatisticiClasaScreen *p = s.get();
        // Waits for loading to end, whether in success or in error, which is why the failure tests
        // can use it too. A timeout is not reported here; the caller's first check will fail
        // instead.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([p] { return !p->stare().loading(); }, 5000);
        return s;
    }

    // Runs the dialog the way a user does, from the filter button to "Aplică". An empty text
    // leaves that filter unset, and the dialog must close on apply.
    void aplicaFiltre(StatisticiClasaScreen *s, const QString &note, const QString &media, const QString &comparatie)
    {
        QTest::mouseClick(s->findChild<QToolButton *>(u"filtre"_s), Qt::LeftButton);
        QDialog *d = filtreDialog(s);
        QVERIFY(d);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"numarNote"_s), note);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"media"_s), media);
        alegeComparatia(d, comparatie);
        QTest::mouseClick(d->findChild<QPushButton *>(u"aplica"_s), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    }

private slots:
    void initTestCase()
    {
        // Sends settings and cache paths to Qt's test locations, so a run leaves the user's own
        // files alone. It has to come before anything that looks such a path up.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        // The session has to exist before any screen opens, since the tests expect their
        // statistics requests to be answered for this account.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        // The class's pupils, marks and absences are pinned here, so that every colour and
        // filter has a pupil whatever the demo catalogue holds.
        server().store().setList(u"cadre_catalog"_s, u"elevi"_s, json(R"([
            {"id_elevi_siiir": 1, "numar_clasa": 5011, "nume": "GEORGESCU", "initiala_tata": "M", "prenume": "ANA"},
            {"id_elevi_siiir": 2, "numar_clasa": 5011, "nume": "VASILE", "initiala_tata": "I", "prenume": "MATEI"},
            {"id_elevi_siiir": 4, "numar_clasa": 5011, "nume": "POPA", "initiala_tata": "", "prenume": "IOANA"},
            {"id_elevi_siiir": 5, "numar_clasa": 5011, "nume": "DINU", "initiala_tata": "C", "prenume": "ANDREI"}
        ])"));
        // For discipline 21 these give averages of 9.50 (10 and 9), 7.50 (7 and 8) and 4.50 (4 and
        // 5), one for each colour, while pupil 4 has no mark. Mark 507 belongs to discipline 22:
        // were it counted, pupil 1 would drop to 25 / 3 = 8.33.
        m_note = json(R"([
            {"id_note_catalog": 501, "id_elevi_siiir": 1, "id_disciplina": 21, "nota": "10"},
            {"id_note_catalog": 502, "id_elevi_siiir": 1, "id_disciplina": 21, "nota": "9"},
            {"id_note_catalog": 503, "id_elevi_siiir": 2, "id_disciplina": 21, "nota": "7"},
            {"id_note_catalog": 504, "id_elevi_siiir": 2, "id_disciplina": 21, "nota": "8"},
            {"id_note_catalog": 505, "id_elevi_siiir": 5, "id_disciplina": 21, "nota": "4"},
            {"id_note_catalog": 506, "id_elevi_siiir": 5, "id_disciplina": 21, "nota": "5"},
            {"id_note_catalog": 507, "id_elevi_siiir": 1, "id_disciplina": 22, "nota": "6"}
        ])");
        // Absence 803 names its discipline by text and has no id, yet it must count: pupil 2 is
        // expected to have 2 absences. 804 is for discipline 22, so pupil 4 still shows none under
        // 21.
        m_absente = json(R"([
            {"id_absenta": 801, "id_elevi_siiir": 1, "id_disciplina": 21, "motivat": 1},
            {"id_absenta": 802, "id_elevi_siiir": 2, "id_disciplina": 21, "motivat": 0},
            {"id_absenta": 803, "id_elevi_siiir": 2, "disciplina": "Limba engleză", "motivat": 1},
            {"id_absenta": 804, "id_elevi_siiir": 4, "id_disciplina": 22, "motivat": 0}
        ])");
    }

    // Clearing the requests makes counts and last() refer to the running test alone. Clearing the
    // faults stops one left unused, such as a repeated drop, from hitting the next test.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
        server().store().setList(u"cadre_catalog"_s, u"note"_s, m_note);
        server().store().setList(u"cadre_catalog"_s, u"absente"_s, m_absente);
    }

    void disciplineList()
    {
        const auto s = deschide();
        QCOMPARE(s->titlu(), u"Statistici a V-a A"_s);
        QCOMPARE(pagina(s.get()), u"listaDiscipline"_s);
        QAbstractItemModel *m = lista(s.get(), u"listaDiscipline"_s)->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(1, 0)).toString(), u"Limba franceză"_s);
        // The button exists from the start and is only hidden, so visibility is checked and not
        // presence.
        QVERIFY(!s->findChild<QToolButton *>(u"filtre"_s)->isVisible());
        QVERIFY(!s->findChild<QToolButton *>(u"inapoiDiscipline"_s)->isVisible());
        QVERIFY(s->findChild<QToolButton *>(u"inapoi"_s)->isVisible());
        saveScreenshot(s.get(), u"statistici_discipline"_s);
    }

    void noDisciplines()
    {
        // The explicit empty list replaces the default argument; without disciplines the screen
        // must show a page of its own instead of an empty list.
        const auto s = deschide({});
        QCOMPARE(pagina(s.get()), u"faraDiscipline"_s);
        QCOMPARE(s->findChild<QLabel *>(u"faraDiscipline"_s)->text(), u"Nu aveți discipline în această clasă"_s);
    }

    void pupilsOfADiscipline()
    {
        const auto s = deschideEngleza();
        const demo::RecordedRequest cerere = server().last(u"statistici_clasa"_s);
        QCOMPARE(cerere.method, QByteArray("GET"));
        QCOMPARE(cerere.query.queryItemValue(u"anull"_s), u"5"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_disciplina"_s), u"21"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        QCOMPARE(cerere.query.queryItemValue(u"judet_id"_s), u"99"_s);
        QCOMPARE(cerere.query.queryItemValue(u"numar_clasa"_s), u"5011"_s);

        QCOMPARE(s->titlu(), u"Statistici — Limba engleză"_s);
        QCOMPARE(pagina(s.get()), QString());   // the statistics page
        // One back arrow only, and it leads to the discipline list, not out of the screen.
        QVERIFY(s->findChild<QToolButton *>(u"inapoiDiscipline"_s)->isVisible());
        QVERIFY(!s->findChild<QToolButton *>(u"inapoi"_s)->isVisible());
        QVERIFY(!s->findChild<QWidget *>(u"banda"_s)->isVisible());
        QCOMPARE(nume(s.get()), (QStringList{u"GEORGESCU M. ANA"_s, u"VASILE I. MATEI"_s, u"POPA IOANA"_s,
                                             u"DINU C. ANDREI"_s}));
        QCOMPARE(date(s.get(), 0, Rol::RolMedie).toString(), u"Media: 9.50"_s);
        QCOMPARE(date(s.get(), 0, Rol::RolCuloareMedie).value<QColor>(), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(date(s.get(), 0, Rol::RolNote).toStringList(), (QStringList{u"10"_s, u"9"_s}));
        QCOMPARE(date(s.get(), 0, Rol::RolTitluNote).toString(), u"Note (2): "_s);
        // One excused absence keeps the text grey while the icon is already red. Pupil 2, with one
        // unexcused, gets red text as well, so the text colour follows the unexcused count and the
        // icon the presence of any absence.
        QCOMPARE(date(s.get(), 0, Rol::RolAbsente).toString(), u"Absențe: 1 (motivate: 1, nemotivate: 0)"_s);
        QCOMPARE(date(s.get(), 0, Rol::RolCuloareAbsente).value<QColor>(), QColor(0x75, 0x75, 0x75));
        QVERIFY(date(s.get(), 0, Rol::RolIconAbsenteRosu).toBool());
        QCOMPARE(date(s.get(), 1, Rol::RolMedie).toString(), u"Media: 7.50"_s);
        QCOMPARE(date(s.get(), 1, Rol::RolCuloareMedie).value<QColor>(), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(date(s.get(), 1, Rol::RolAbsente).toString(), u"Absențe: 2 (motivate: 1, nemotivate: 1)"_s);
        QCOMPARE(date(s.get(), 1, Rol::RolCuloareAbsente).value<QColor>(), QColor(0xD3, 0x2F, 0x2F));
        QVERIFY(!date(s.get(), 2, Rol::RolMedie).isValid());   // no average, no badge
        QCOMPARE(date(s.get(), 2, Rol::RolTitluNote).toString(), u"Note (0): "_s);
        QCOMPARE(date(s.get(), 2, Rol::RolAbsente).toString(), u"Fără absențe"_s);
        QVERIFY(!date(s.get(), 2, Rol::RolIconAbsenteRosu).toBool());
        QCOMPARE(date(s.get(), 3, Rol::RolMedie).toString(), u"Media: 4.50"_s);
        QCOMPARE(date(s.get(), 3, Rol::RolCuloareMedie).value<QColor>(), QColor(0xF4, 0x43, 0x36));
        // Positions count from 1, so model row 3 shows 4.
        QCOMPARE(date(s.get(), 3, Rol::RolPozitie).toInt(), 4);
        QVERIFY(s->findChild<QToolButton *>(u"filtre"_s)->isVisible());
        QVERIFY(!s->findChild<QToolButton *>(u"filtre"_s)->property("punct").toBool());
        // Checks the model's consistency as soon as it is built and reports a violation as a
        // failure of this test.
        QAbstractItemModelTester tester(lista(s.get(), u"listaElevi"_s)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        saveScreenshot(s.get(), u"statistici_elevi"_s);
    }

    // The list has the focus at opening; the arrows move the drawn card and Enter opens it.
    void enterOpensTheCurrentDiscipline()
    {
        const auto s = deschide();
        s->activateWindow();
        // A widget gets keyboard focus only in the active window, so without this wait the focus
        // check below could fail for reasons outside the screen.
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        QListView *view = lista(s.get(), u"listaDiscipline"_s);
        view->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // Home fixes the starting row whatever was current at opening; Down then lands on row 1.
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key_Return);
        // loading() is also false before Enter has taken effect, so the selected discipline has to
        // be part of the condition.
        QTRY_VERIFY_WITH_TIMEOUT(s->stare().disciplinaSelectata() && !s->stare().loading(), 5000);
        // One key press must send one request; opening the card twice would give the same title
        // but a count of 2.
        QCOMPARE(server().count(u"statistici_clasa"_s), 1);
        QCOMPARE(server().last(u"statistici_clasa"_s).query.queryItemValue(u"id_disciplina"_s), u"22"_s);
        QCOMPARE(s->titlu(), u"Statistici — Limba franceză"_s);
    }

    // The card the keyboard stands on is drawn apart from the others.
    void currentCardIsDrawn()
    {
        const auto s = deschide();
        QListView *view = lista(s.get(), u"listaDiscipline"_s);
        const QModelIndex index = view->model()->index(0, 0);
        // Paints one card straight through the delegate, outside the window, so the result does
        // not depend on whether the test window really has the focus.
        const auto deseneaza = [&](QStyle::State stare) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = QRect(0, 0, 400, 64);
            // Replaces the state that initFrom() took from the view, so the two images differ only
            // in the focus flag.
            option.state = QStyle::State_Enabled | stare;
            QImage image(400, 64, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels; without the fill two images could differ even
            // where the delegate draws nothing.
            image.fill(Qt::white);
            QPainter p(&image);
            view->itemDelegate()->paint(&p, option, index);
            return image;
        };
        QVERIFY(deseneaza(QStyle::State_HasFocus) != deseneaza(QStyle::State_None));
    }

    // The marks filter wants the exact number: with "<=" and 2, the pupil with none stays out, so
    // the operator applies to the average alone. A pupil without an average passes no average
    // filter, not even "<= 4.5". Zero is a real value for the marks filter and not the same as an
    // empty field.
    void filterDialog_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("comparatie");
        QTest::addColumn<QString>("banda");     // empty: no band
        QTest::addColumn<QStringList>("elevi");
        const QString ana = u"GEORGESCU M. ANA"_s, matei = u"VASILE I. MATEI"_s, ioana = u"POPA IOANA"_s,
                      andrei = u"DINU C. ANDREI"_s;
        QTest::newRow("marks 2") << u"2"_s << QString() << u"<="_s << u"Note: 2"_s << QStringList{ana, matei, andrei};
        QTest::newRow("marks 0 shows the pupil without marks") << u"0"_s << QString() << u"<="_s << u"Note: 0"_s
                                                               << QStringList{ioana};
        QTest::newRow("average >= 7") << QString() << u"7"_s << u">="_s << u"Media >= 7.0"_s << QStringList{ana, matei};
        // 7.50 matches 8 under "=" because it is rounded first, while 9.50 and 4.50 do not become
        // 8.
        QTest::newRow("average = 8 rounds 7.50 up") << QString() << u"8"_s << u"="_s << u"Media = 8.0"_s
                                                     << QStringList{matei};
        QTest::newRow("average <= 4.5") << QString() << u"4.5"_s << u"<="_s << u"Media <= 4.5"_s << QStringList{andrei};
        // Both conditions must hold: the third pupil with two marks has 4.50 and falls out at ">=
        // 5".
        QTest::newRow("both") << u"2"_s << u"5"_s << u">="_s << u"Note: 2 | Media >= 5.0"_s << QStringList{ana, matei};
        // Only the average is dropped when it cannot be read; the marks filter typed beside it
        // still applies and the band names it alone.
        QTest::newRow("decimal comma unsets the average") << u"2"_s << u"5,5"_s << u"<="_s << u"Note: 2"_s
                                                          << QStringList{ana, matei, andrei};
        QTest::newRow("only a decimal comma: no band") << QString() << u"5,5"_s << u"<="_s << QString()
                                                       << QStringList{ana, matei, ioana, andrei};
    }
    void filterDialog()
    {
        QFETCH(QString, note);
        QFETCH(QString, media);
        QFETCH(QString, comparatie);
        QFETCH(QString, banda);
        QFETCH(QStringList, elevi);
        const auto s = deschideEngleza();
        aplicaFiltre(s.get(), note, media, comparatie);
        // Band and dot must agree: both appear when at least one filter is set, and neither does
        // when the expected text is empty.
        QCOMPARE(s->findChild<QWidget *>(u"banda"_s)->isVisible(), !banda.isEmpty());
        QCOMPARE(s->findChild<QToolButton *>(u"filtre"_s)->property("punct").toBool(), !banda.isEmpty());
        if (!banda.isEmpty()) {
            QCOMPARE(s->findChild<QLabel *>(u"textBanda"_s)->text(), banda);
            // The second number is the whole class and stays 4; only the first follows the filter.
            QCOMPARE(s->findChild<QLabel *>(u"numarare"_s)->text(),
                     QString::number(elevi.size()) + u" / 4 elevi"_s);
        }
        QCOMPARE(nume(s.get()), elevi);
        for (int i = 0; i < randuri(s.get()); ++i)
            QCOMPARE(date(s.get(), i, Rol::RolPozitie).toInt(), i + 1);   // renumbered from 1
    }

    // Many marks wrap onto more lines in a narrow window; the card grows instead of overlapping.
    void manyMarksWrap()
    {
        // This answer bypasses the pinned catalogue and puts 14 marks beside a single one, so the
        // two cards differ mainly in how many lines their marks need.
        server().injectFault(u"statistici_clasa"_s, fault(200, R"({"success": true, "data": {"disciplina": "Limba engleză",
            "elevi": [{"nume": "MULTE", "note": ["10","9","8","7","10","9","8","7","10","9","8","7","10","9"], "nr_note": 14,
                       "media": 8.57, "absente_motivate": 0, "absente_nemotivate": 3},
                      {"nume": "PUTINE", "note": ["10"], "nr_note": 1, "media": 10}]}})"));
        auto s = deschideEngleza();
        // Narrowed after the data has arrived, so the heights have to be worked out again for a
        // list that is already on screen.
        s->resize(420, 700);
        QCoreApplication::processEvents();
        QListView *view = lista(s.get(), u"listaElevi"_s);
        QStyleOptionViewItem option;
        option.initFrom(view);
        const int multe = view->itemDelegate()->sizeHint(option, view->model()->index(0, 0)).height();
        const int putine = view->itemDelegate()->sizeHint(option, view->model()->index(1, 0)).height();
        QVERIFY2(multe >= putine + 20, qPrintable(u"%1 vs %2"_s.arg(multe).arg(putine)));
        // The size hint alone is not enough: the view must have laid its rows out again with it,
        // or a height kept from the wider window would cut the card off.
        QCOMPARE(view->visualRect(view->model()->index(0, 0)).height(), multe);
        saveScreenshot(s.get(), u"statistici_note_multe"_s);
    }

    void dialogShowsTheStoredFiltersAndResets()
    {
        const auto s = deschideEngleza();
        aplicaFiltre(s.get(), u"2"_s, u"5"_s, u"="_s);
        saveScreenshot(s.get(), u"statistici_filtre"_s);
        QTest::mouseClick(s->findChild<QToolButton *>(u"filtre"_s), Qt::LeftButton);
        QDialog *d = filtreDialog(s.get());
        QCOMPARE(d->windowTitle(), u"Filtre"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"numarNote"_s)->text(), u"2"_s);
        // The average is stored as a number and written back with one decimal, so the typed 5
        // returns as 5.0.
        QCOMPARE(d->findChild<QLineEdit *>(u"media"_s)->text(), u"5.0"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"numarNote"_s)->placeholderText(), u"ex: 2, 4, 6"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"media"_s)->placeholderText(), u"ex: 5"_s);
        QCOMPARE(comparatiaAleasa(d), u"="_s);
        saveScreenshot(d, u"statistici_dialog_filtre"_s);

        // The switch's choice lives in the dialog until "Aplică": closing keeps "=".
        alegeComparatia(d, u">="_s);
        // Escape closes the dialog without applying, so the ">=" just clicked must be lost.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(s->stare().filtre().comparatie, u"="_s);
        QCOMPARE(s->findChild<QLabel *>(u"textBanda"_s)->text(), u"Note: 2 | Media = 5.0"_s);

        QTest::mouseClick(s->findChild<QToolButton *>(u"filtre"_s), Qt::LeftButton);
        d = filtreDialog(s.get());
        alegeComparatia(d, u">="_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"reseteaza"_s), Qt::LeftButton);
        // Only the number of marks and the average make the filters active; the comparison left at
        // "=" does not. The ">=" clicked just before is dropped as well.
        QVERIFY(!s->stare().filtre().active());
        QCOMPARE(s->stare().filtre().comparatie, u"="_s);   // reset leaves the comparison
        QVERIFY(!s->findChild<QWidget *>(u"banda"_s)->isVisible());
        QCOMPARE(randuri(s.get()), 4);
    }

    void noPupilPasses()
    {
        const auto s = deschideEngleza();
        aplicaFiltre(s.get(), u"9"_s, QString(), u"<="_s);
        // The message takes the place of the list, which must be hidden and not merely empty,
        // while the count still names the full class.
        QVERIFY(s->findChild<QLabel *>(u"niciunElev"_s)->isVisible());
        QCOMPARE(s->findChild<QLabel *>(u"niciunElev"_s)->text(), u"Niciun elev corespunde filtrelor"_s);
        QVERIFY(!lista(s.get(), u"listaElevi"_s)->isVisible());
        QCOMPARE(s->findChild<QLabel *>(u"numarare"_s)->text(), u"0 / 4 elevi"_s);
    }

    void backToDisciplinesClearsFiltersKeepsComparison()
    {
        const auto s = deschideEngleza();
        aplicaFiltre(s.get(), u"2"_s, u"7"_s, u">="_s);
        QTest::mouseClick(s->findChild<QToolButton *>(u"inapoiDiscipline"_s), Qt::LeftButton);
        QCOMPARE(s->titlu(), u"Statistici a V-a A"_s);
        QCOMPARE(pagina(s.get()), u"listaDiscipline"_s);
        QVERIFY(!s->stare().filtre().active());
        // The pupils are cleared on the way back, so the next discipline cannot start with the
        // rows of this one.
        QVERIFY(!s->stare().elevi());
        alegeDisciplina(s.get(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().loading(), 5000);
        QVERIFY(!s->findChild<QWidget *>(u"banda"_s)->isVisible());
        QTest::mouseClick(s->findChild<QToolButton *>(u"filtre"_s), Qt::LeftButton);
        QDialog *d = filtreDialog(s.get());
        // The comparison outlives both the cleared filters and the change of page, although no
        // band shows it; the dialog is the place to see it.
        QCOMPARE(comparatiaAleasa(d), u">="_s);
        QVERIFY(d->findChild<QLineEdit *>(u"media"_s)->text().isEmpty());
        d->reject();
    }

    // An error status, a body that is not JSON and a dropped connection all have to end in the
    // same message.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success": false, "message": "Eroare SQL"})") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false;
        QTest::newRow("no answer") << 0 << QByteArray() << true;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        demo::Fault f = fault(status, body);
        f.drop = drop;
        // The drop is armed three times so that a repeated attempt fails too; the other two faults
        // are armed once.
        f.times = drop ? 3 : 1;
        server().injectFault(u"statistici_clasa"_s, f);
        const auto s = deschideEngleza();
        // The text is the screen's own; the "Eroare SQL" sent with the 500 must not reach the
        // user.
        QCOMPARE(s->stare().eroare(), std::optional(StatisticiClasaStare::kMesajEroare));
        QCOMPARE(s->findChild<QLabel *>(u"textEroare"_s)->text(),
                 u"Nu s-au putut încărca statisticile. Verificați conexiunea la internet."_s);
        QVERIFY(s->findChild<QLabel *>(u"textEroare"_s)->isVisible());
        // The rows look alike and share one file name, so one picture is enough.
        if (drop)
            saveScreenshot(s.get(), u"statistici_eroare"_s);
        // Removes any drop not yet used up, or the retry below could run into it.
        server().clearFaults();
        QTest::mouseClick(s->findChild<QPushButton *>(u"reincearca"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().loading() && !s->stare().eroare(), 5000);
        // The retry must repeat the request for the discipline already chosen and not lead back to
        // the list.
        QCOMPARE(server().last(u"statistici_clasa"_s).query.queryItemValue(u"id_disciplina"_s), u"21"_s);
        QCOMPARE(randuri(s.get()), 4);
    }

    // A refusal carries no data: an empty name, no pupils, and not the server's message.
    void refusalWithoutData()
    {
        server().injectFault(u"statistici_clasa"_s, fault(200, R"({"success": false, "message": "Acces interzis"})"));
        const auto s = deschideEngleza();
        // Status 200 with success false counts as an answer and not as a failure, so the page
        // shows the "no pupil" text instead of the retry.
        QVERIFY(!s->stare().eroare());
        QCOMPARE(s->titlu(), u"Statistici — "_s);
        QVERIFY(s->findChild<QLabel *>(u"niciunElev"_s)->isVisible());
    }

    void secondDisciplineKeepsTheFirstNameWhileLoading()
    {
        const auto s = deschideEngleza();
        QTest::mouseClick(s->findChild<QToolButton *>(u"inapoiDiscipline"_s), Qt::LeftButton);
        // The 150 ms delay opens the gap in which the old title and the loading state can be
        // observed.
        server().injectFault(
            u"statistici_clasa"_s,
            fault(200, R"({"success": true, "data": {"disciplina": "Limba franceză", "elevi": []}})", 150));
        alegeDisciplina(s.get(), 1);
        // The title's name comes from the reply and not from the clicked row, so the first
        // discipline's name stays until the second answer arrives.
        QCOMPARE(s->titlu(), u"Statistici — Limba engleză"_s);
        QVERIFY(s->stare().loading());
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().loading(), 5000);
        QCOMPARE(s->titlu(), u"Statistici — Limba franceză"_s);
    }

    void lateReplyNeverReplacesTheNewerView()
    {
        server().injectFault(
            u"statistici_clasa"_s,
            fault(200, R"({"success": true, "data": {"disciplina": "Limba engleză", "elevi": [{"nume": "TÂRZIU"}]}})",
                  300));
        const auto s = deschide();
        alegeDisciplina(s.get(), 0);
        QVERIFY(s->stare().loading());
        QTRY_COMPARE(server().pendingStalls(), 1); // the first choice's request is the stalled one
        QTest::mouseClick(s->findChild<QToolButton *>(u"inapoiDiscipline"_s), Qt::LeftButton);
        alegeDisciplina(s.get(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().loading(), 5000);
        QCOMPARE(s->titlu(), u"Statistici — Limba franceză"_s);
        // The first check of the title is made while the old reply may still be on its way; this
        // wait lets it arrive, and the same title must hold afterwards.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(s->titlu(), u"Statistici — Limba franceză"_s);
        QVERIFY(!nume(s.get()).contains(u"TÂRZIU"_s));
        QCOMPARE(s->stare().disciplinaSelectata()->id_disciplina, 22);
    }

    void lateReplyAfterReturnToTheList()
    {
        server().injectFault(u"statistici_clasa"_s,
                             fault(200, R"({"success": true, "data": {"disciplina": "X", "elevi": []}})", 150));
        const auto s = deschide();
        alegeDisciplina(s.get(), 0);
        // Goes back without waiting for the answer. The reply that follows must neither switch the
        // page again nor put its "X" into the title.
        QTest::mouseClick(s->findChild<QToolButton *>(u"inapoiDiscipline"_s), Qt::LeftButton);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(pagina(s.get()), u"listaDiscipline"_s);
        QCOMPARE(s->titlu(), u"Statistici a V-a A"_s);
    }

    void answerAfterTheScreenIsGone()
    {
        server().injectFault(u"statistici_clasa"_s,
                             fault(200, R"({"success": true, "data": {"disciplina": "X", "elevi": []}})", 100));
        auto s = deschide();
        alegeDisciplina(s.get(), 0);
        // Destroys the screen while its request is still open. There is nothing left to compare:
        // the test passes if the late reply touches no deleted object and the program lives on to
        // the end.
        s.reset();
        VERIDAN_AWAIT_LATE_REPLIES(server());
    }
};

// Builds the application object the widgets need and runs the private slots in the order they are
// declared, with initTestCase() first and init() before each test and each data row.
QTEST_MAIN(TstStatisticiClasaScreen)
#include "tst_statistici_clasa_screen.moc"
