/*
 * Runs a Qt Test suite over the pupils' situation view: its table and filters, a pupil's detail,
 * load failures, and the PDF report from its dialog to the saved file. Most cases build the view
 * through viewNou(), whose loader returns the JSON of dateView() or throws what m_eroare holds,
 * while starePastrata() takes the view from a whole screen fed by the demo server. The choices are
 * made on the widgets, and the results are read back from the model, the view's getters and the
 * dialogs. Clock, user folders and URL opener are replaced in initTestCase() and init(), so dates,
 * file names and opened paths are known beforehand.
 */
#include "app/startup.h"
#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/diriginte/situatie_elevi_model.h"
#include "diriginte_test_util.h"
#include "platform/net/transport_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "screens/diriginte/diriginte_screen.h"
#include "screens/diriginte/raport_consiliu_dialog.h"
#include "screens/diriginte/situatie_elevi_tab.h"
#include "screens/diriginte/situatie_elevi_view.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/selector_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds one observation record. The category is derived from the type, so "negativ" gives
// "Categorie negativ", the card title that tabelul() expects.
QJsonObject obsView(const QString &cnp, const QString &tip, const QString &disciplina, const QString &data,
                    const QString &emoji = {})
{
    QJsonObject o{{u"elev_cnp"_s, cnp}, {u"tip"_s, tip}, {u"disciplina"_s, disciplina},
                  {u"profesor"_s, u"Ionescu Maria"_s}, {u"categorie"_s, QString(u"Categorie "_s + tip)}, {u"emoji"_s, emoji}};
    // An undated observation has no "data" key at all, rather than an empty one.
    if (!data.isEmpty())
        o.insert(u"data"_s, data);
    return o;
}

// Three pupils (one has left), observations of both modules, this week and undated.
QJsonObject dateView()
{
    // The tests' expected numbers rest on this data: Pop Ana has one negative and one positive,
    // Dinu Ion one negative, Stan Eva only an undated message without a subject. The October
    // observations fall in module 1 and the one of 9 December in module 2, so a changed date or
    // type shifts counts and columns in several tests.
    return QJsonObject{
        {u"elevi"_s, QJsonArray{QJsonObject{{u"cnp"_s, u"1"_s}, {u"nume"_s, u"Pop Ana"_s}, {u"clasa"_s, u"a V-a A"_s}},
                                QJsonObject{{u"cnp"_s, u"2"_s}, {u"nume"_s, u"Dinu Ion"_s}, {u"status_elev"_s, u"0"_s}},
                                QJsonObject{{u"cnp"_s, u"3"_s}, {u"nume"_s, u"Stan Eva"_s}}}},
        {u"observatii"_s, QJsonArray{obsView(u"1"_s, u"negativ"_s, u"Matematică"_s, u"2025-12-09 10:00:00"_s, u"⏰"_s),
                                     obsView(u"1"_s, u"pozitiv"_s, u"Istorie"_s, u"2025-10-01 10:00:00"_s, u"⭐"_s),
                                     obsView(u"2"_s, u"negativ"_s, u"Istorie"_s, u"2025-10-02 09:00:00"_s),
                                     obsView(u"3"_s, u"mesaj"_s, QString(), QString())}},
        {u"module"_s, QJsonArray{QJsonObject{{u"nr"_s, 1}, {u"start"_s, u"2025-09-08"_s}, {u"stop"_s, u"2025-10-24"_s}},
                                 QJsonObject{{u"nr"_s, 2}, {u"start"_s, u"2025-11-03"_s}, {u"stop"_s, u"2025-12-19"_s}}}},
        {u"clase"_s, QJsonArray{QJsonObject{{u"clasa_denumire"_s, u"a V-a A"_s}}}}};
}

using FabricaEroare = std::function<void()>;

bool asteaptaView(SituatieEleviView *view)
{
    // qWaitFor keeps the event loop running, which the asynchronous load needs to finish. It gives
    // false after 5 seconds, and a load that ended in an error counts as finished too.
    return QTest::qWaitFor([view] { return !view->seIncarca(); }, 5000);
}

} // namespace

// The filter bar used as a person does: a period chip or a type button clicked, a drop-down
// chosen by keys; each waits for the bar that the choice rebuilds.
void perioadaUi(SituatieEleviView *view, const QString &cheie)
{
    for (QPushButton *chip : view->findChildren<QPushButton *>(u"chipPerioada"_s))
        if (chip->property("cheie").toString() == cheie) {
            QTest::mouseClick(chip, Qt::LeftButton);
            return;
        }
    // Reached only when no chip carries the key. QFAIL and QVERIFY2 in these helpers return from
    // the helper alone: the failure is recorded, but the calling test runs on.
    QFAIL(qPrintable(cheie));
}

void tipUi(SituatieEleviView *view, const QString &tip)
{
    // The button is found by its object name, so the argument is the type's key, such as "negativ"
    // or "toate", and not the text shown.
    auto *b = view->findChild<QToolButton *>(u"tip_"_s + tip);
    QVERIFY2(b, qPrintable(tip));
    QTest::mouseClick(b, Qt::LeftButton);
}

void listaUi(SituatieEleviView *view, const QString &nume, const QString &text)
{
    // A QPointer turns null when the old drop-down is deleted. With a plain pointer, a new
    // drop-down placed at the same address would pass for the old one and the wait below would not
    // end.
    QPointer<QComboBox> vechi = view->findChild<QComboBox *>(nume);
    QVERIFY2(test_fixture::alegeInLista(vechi, text), qPrintable(text));
    // The choice rebuilds the bar on the next turn: wait for the new drop-down to show it.
    QTRY_VERIFY(view->findChild<QComboBox *>(nume) && view->findChild<QComboBox *>(nume) != vechi.data());
    QCOMPARE(view->findChild<QComboBox *>(nume)->currentText(), text);
}


// The pupils' situation view with its own loaders, and inside the form tutor's screen.
class TstSituatieEleviView final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Stands in for the user's home folder; the directory and the reports saved in it go away with
    // the test object.
    QTemporaryDir m_acasa;
    // Local paths handed to the URL opener, in order. raportSalvat() learns from it where the file
    // was saved; init() empties it.
    QStringList m_deschise;
    // Counts the loader's calls, failed ones included.
    int m_incarcari = 0;
    // While set, the loader calls it so that it throws; once reset, the next load succeeds.
    std::optional<FabricaEroare> m_eroare;
    // Edits the data just before the loader returns it. init() does not clear it, so a test that
    // sets it must clear it again.
    std::function<void(QJsonObject &)> m_schimbaDate;

    // Finds a row by the pupil's name, so the tests do not depend on the order of the rows. It
    // gives -1 when the current filters leave the pupil out.
    static int randCu(SituatieEleviView *view, const QString &nume)
    {
        const QList<RandSituatie> &randuri = view->model()->randuri();
        for (qsizetype i = 0; i < randuri.size(); ++i)
            if (randuri.at(i).elev.nume == nume)
                return int(i);
        return -1;
    }
    // The detail of a row, opened by a click on its "Elev" cell.
    static QDialog *detaliiPrinClic(SituatieEleviView *view, int rand)
    {
        // A pupil who is not listed gives null, so the caller's QVERIFY stops the test instead of
        // a click landing on some other place.
        if (rand < 0)
            return nullptr;
        QTableView *tabel = view->tabel();
        const QRect r = tabel->visualRect(view->model()->index(rand, SituatieEleviModel::ColElev));
        // The click goes to the viewport, because visualRect() is given in the viewport's
        // coordinates and not in the table's own.
        QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {}, r.center());
        return test_fixture::dialogDeschis<QDialog>(view, u"detaliiElev"_s);
    }

    // Makes a shown view and waits for its first load. Whatever that load depends on, m_eroare or
    // m_schimbaDate, must therefore be set before the call.
    std::unique_ptr<SituatieEleviView> viewNou(SituatieEleviView::IncarcatorAntet antet = {})
    {
        if (!antet)
            antet = [](QJsonObject) -> QCoro::Task<SituatieAntet> {
                co_return SituatieAntet{u"Școala Demo"_s, u"Pop Dan"_s, u"2025-2026"_s, u"a V-a A"_s};
            };
        auto view = std::make_unique<SituatieEleviView>(
            [this]() -> QCoro::Task<QJsonObject> {
                // Counted before the throw, which is why a failed load followed by a good one
                // makes 2 in eroriIncarcare().
                ++m_incarcari;
                // Thrown inside a coroutine, the exception is kept in the task and comes out where
                // the task is awaited, as a failed request would.
                if (m_eroare)
                    (*m_eroare)();
                QJsonObject date = dateView();
                if (m_schimbaDate)
                    m_schimbaDate(date);
                co_return date;
            },
            std::move(antet), u"Diriginte"_s);
        // The width matters: tabelul() first needs all the columns to fit.
        view->resize(1100, 700);
        view->show();
        // A timeout is not reported here; it is left to the caller's own checks.
        [[maybe_unused]] const bool gata = asteaptaView(view.get());
        return view;
    }

private slots:
    void initTestCase()
    {
        // Sends the application's standard paths to test locations, so the user's real settings
        // and data are not touched. It comes first, before the theme and the login can use them.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
        QDir(m_acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(m_acasa.path());
        // Nothing is really opened: the path is recorded, and true tells the caller that the
        // opening worked.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        // These replacements outlive the test object unless they are taken back, and the opener
        // captures "this".
        platform::setUserFoldersRootForTests(std::nullopt);
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        // Set again before each test and each data row, since raportNesalvat() moves the clock.
        // The day ends the "Tot anul" period, and the time goes into the file name as
        // 20251210_120000.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 12, 10), QTime(12, 0)));
        m_eroare.reset();
        m_incarcari = 0;
        m_deschise.clear();
    }

    void tabelul()
    {
        auto view = viewNou();
        QVERIFY(view->situatie());
        QCOMPARE(view->model()->rowCount(), 3);
        // An observation without a subject is counted under its teacher instead: Stan Eva's
        // message gives the third column.
        QCOMPARE(view->model()->coloane(), (QStringList{u"Istorie"_s, u"Matematică"_s, u"Prof. Ionescu Maria"_s}));
        // The sideways bar is always on show, whether the columns fit or not.
        QTableView *tabel = view->tabel();
        QTRY_VERIFY(tabel->isVisible());
        // Makes sure that the columns do fit at this width; otherwise the next check would also
        // pass with a bar shown only on overflow.
        QVERIFY(tabel->horizontalHeader()->length() <= tabel->viewport()->width());
        QVERIFY(tabel->horizontalScrollBar()->isVisible());
        // Half of the columns' total width forces the other case, where they cannot fit.
        tabel->setMaximumWidth(tabel->horizontalHeader()->length() / 2);
        QTRY_VERIFY(tabel->horizontalScrollBar()->isVisible());
        // Lifts the limit again, so that the later clicks and the screenshot have the whole table.
        tabel->setMaximumWidth(QWIDGETSIZE_MAX);
        // The "Elev" cell: the name, and its class line apart.
        const int dinu = randCu(view.get(), u"Dinu Ion"_s);
        QCOMPARE(view->model()->index(dinu, SituatieEleviModel::ColElev).data().toString(), u"Dinu Ion"_s);
        // The second line comes from "status_elev" being "0" in the data.
        QCOMPARE(view->model()->index(dinu, SituatieEleviModel::ColElev).data(SituatieEleviModel::RolSubLinie).toString(),
                 u"ieșit din clasă"_s);
        listaUi(view.get(), u"minNegative"_s, u"Cel puțin 1 negative"_s);
        // Pop Ana and Dinu Ion have one negative each; Stan Eva has none and drops out, so 3 rows
        // become 2.
        QCOMPARE(view->model()->rowCount(), 2);
        // "Pozitive" changes what is counted, not who is listed.
        tipUi(view.get(), u"pozitiv"_s);
        QCOMPARE(view->model()->rowCount(), 2);
        // The second row is Dinu Ion's. He has no positive observation, and his total is an empty
        // list of figures rather than a zero.
        QCOMPARE(view->model()->index(1, SituatieEleviModel::ColTotal).data(SituatieEleviModel::RolCifre).toList(),
                 QVariantList());
        listaUi(view.get(), u"minNegative"_s, u"Cel puțin 3 negative"_s);
        // The highest count is 1, so a minimum of 3 empties the table, and the message repeats the
        // chosen minimum.
        QCOMPARE(view->findChild<QLabel *>(u"faraElevi"_s)->text(),
                 u"Niciun elev nu are cel puțin 3 observații negative în perioada aleasă."_s);
        // Both filters go back to their widest, because the steps below need Stan Eva listed and
        // both of Pop Ana's observations counted.
        listaUi(view.get(), u"minNegative"_s, u"Toți elevii"_s);
        tipUi(view.get(), u"toate"_s);
        // tipUi() does not wait for the bar to be rebuilt, so the event loop gets a moment before
        // the picture is taken.
        QTest::qWait(50);
        saveScreenshot(view.get(), u"situatie_elevi_view"_s);
        // A pupil's detail, opened by a click on the row: newest first.
        QDialog *detalii = detaliiPrinClic(view.get(), randCu(view.get(), u"Pop Ana"_s));
        QVERIFY(detalii);
        kit::ListaCarduri *obs = lista_fixture::lista(detalii, u"observatiiElev"_s);
        QVERIFY(obs);
        QCOMPARE(lista_fixture::titluri(obs), (QStringList{u"Categorie negativ"_s, u"Categorie pozitiv"_s}));
        QCOMPARE(obs->model()->rand(0).textIcon, u"⏰"_s);
        QCOMPARE(obs->model()->rand(0).linii.constLast().text, u"09.12.2025 10:00 · Matematică · Ionescu Maria"_s);
        // By keys: Tab reaches the list, the arrows walk it.
        QApplication::setActiveWindow(detalii);
        // Keyboard focus works only in the active window, and a window system may activate it
        // late, hence the retry before Tab is used.
        QTRY_VERIFY(detalii->isActiveWindow());
        QVERIFY(lista_fixture::tabPana(detalii->findChild<QPushButton *>(u"inchide"_s), obs->vedere()));
        obs->setRandCurent(0);
        QTest::keyClick(obs->vedere(), Qt::Key_Down);
        QCOMPARE(obs->randCurent(), 1);
        detalii->close();
        // Enter on the current row opens it too; an undated observation keeps the separator
        // before its author.
        tabel->setFocus();
        // Ctrl+Home puts the current cell in the first row, so the walk down starts from a known
        // place.
        QTest::keyClick(tabel, Qt::Key_Home, Qt::ControlModifier);
        while (tabel->currentIndex().row() < randCu(view.get(), u"Stan Eva"_s))
            QTest::keyClick(tabel, Qt::Key_Down);
        QTest::keyClick(tabel, Qt::Key_Return);
        detalii = test_fixture::dialogDeschis<QDialog>(view.get(), u"detaliiElev"_s);
        QVERIFY(detalii);
        QCOMPARE(detalii->windowTitle(), u"Stan Eva"_s);
        obs = lista_fixture::lista(detalii, u"observatiiElev"_s);
        // The line is date, subject and author. A missing subject goes together with its
        // separator, while a missing date leaves its separator behind.
        QCOMPARE(obs->model()->rand(0).linii.constLast().text, u" · Ionescu Maria"_s);
        detalii->close();
        // A pupil without observations in the period gets the empty line.
        perioadaUi(view.get(), u"modul2"_s);
        QTRY_COMPARE(view->cheiePerioada(), u"modul2"_s);
        detalii = detaliiPrinClic(view.get(), randCu(view.get(), u"Stan Eva"_s));
        QVERIFY(detalii);
        obs = lista_fixture::lista(detalii, u"observatiiElev"_s);
        // The undated message belongs to no module, so module 2 leaves Stan Eva in the table but
        // with no cards.
        QCOMPARE(obs->model()->rowCount(), 0);
        QStringList goale;
        // Only labels that would show inside the list are gathered, so a hidden one does not upset
        // the comparison.
        for (QLabel *l : obs->findChildren<QLabel *>())
            if (l->isVisibleTo(obs))
                goale.append(l->text());
        QCOMPARE(goale, QStringList{u"Nicio observație în perioada aleasă."_s});
        detalii->close();
    }

    // A long message is broken into lines in the detail, none of it lost.
    void mesajLungInDetalii()
    {
        QString mesaj;
        // Forty words are far too long for one line. Each is numbered, so a lost or swapped word
        // would show; the last space is trimmed before use.
        for (int i = 0; i < 40; ++i)
            mesaj += u"cuvânt%1 "_s.arg(i);
        // QJsonObject and QJsonArray hand out copies, so the changed observation must be put back
        // into the array and the array back into the data. Observation 0 is Pop Ana's newest,
        // hence the first card in her detail.
        m_schimbaDate = [mesaj](QJsonObject &date) {
            QJsonArray obs = date.value(u"observatii"_s).toArray();
            QJsonObject prima = obs.at(0).toObject();
            prima.insert(u"mesaj"_s, mesaj.trimmed());
            obs.replace(0, prima);
            date.insert(u"observatii"_s, obs);
        };
        auto view = viewNou();
        // The load is already over, and init() would not remove this change for the tests that
        // follow.
        m_schimbaDate = {};
        QDialog *detalii = detaliiPrinClic(view.get(), randCu(view.get(), u"Pop Ana"_s));
        QVERIFY(detalii);
        kit::ListaCarduri *obs = lista_fixture::lista(detalii, u"observatiiElev"_s);
        const QList<kit::LinieCard> linii = obs->model()->rand(0).linii;
        // The last line holds date, subject and author, so more than two lines means that the
        // message itself takes at least two.
        QVERIFY(linii.size() > 2);
        QStringList mesajRefacut;
        for (qsizetype i = 0; i + 1 < linii.size(); ++i)
            mesajRefacut.append(linii.at(i).text);
        // Joining with one space gives back the text only if the lines were broken at spaces and
        // no word was cut.
        QCOMPARE(mesajRefacut.join(u' '), mesaj.trimmed());
        detalii->close();
    }

    // Each figure of a count cell has its own tooltip.
    void cifreCuTooltipuri()
    {
        auto view = viewNou();
        QTableView *tabel = view->tabel();
        const QModelIndex total = view->model()->index(randCu(view.get(), u"Pop Ana"_s), SituatieEleviModel::ColTotal);
        // Positive first, then negative, as the two tooltips below confirm.
        QCOMPARE(total.data(SituatieEleviModel::RolCifre).toList(), (QVariantList{1, 1, 0}));
        const QRect celula = tabel->visualRect(total);
        QFont f = tabel->font();
        f.setBold(true);
        f.setPointSize(14);
        // The width of one figure's place is worked out again here: a bold 14-point "1" plus 6
        // pixels, starting 3 pixels into the cell. It has to follow the way the cell lays out its
        // figures. For a width of 16, the two points tested lie 11 and 27 pixels from the cell's
        // left edge.
        const int latime = QFontMetrics(f).horizontalAdvance(u"1"_s) + 6;
        // Sends the help event directly instead of waiting for the mouse to rest. The retrying
        // comparisons below call it again at each attempt.
        const auto tooltipLa = [tabel](QPoint p) {
            QHelpEvent ev(QEvent::ToolTip, p, tabel->viewport()->mapToGlobal(p));
            QApplication::sendEvent(tabel->viewport(), &ev);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QTRY_COMPARE(tooltipLa(QPoint(celula.left() + 3 + latime / 2, celula.center().y())), u"1 pozitive"_s);
        QTRY_COMPARE(tooltipLa(QPoint(celula.left() + 3 + latime + latime / 2, celula.center().y())), u"1 negative"_s);
        // The tooltip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    // A connection failure is told by its kind; "necunoscut" means not yet available; the
    // "Exception: " prefix goes; "Reîncearcă" loads again.
    void eroriIncarcare_data()
    {
        // The column holds functions and not exceptions, so each row throws its own concrete type
        // and the view can tell them apart.
        QTest::addColumn<FabricaEroare>("eroare");
        QTest::addColumn<QString>("text");
        // The technical text "Connection refused" must not reach the user; this row and the
        // timeout share one message.
        QTest::newRow("conexiune") << FabricaEroare([] {
            throw net::TransportError(net::TransportError::Kind::ConnectionError, u"Connection refused"_s);
        }) << u"Situația nu a putut fi încărcată. Verificați conexiunea."_s;
        QTest::newRow("timp") << FabricaEroare([] {
            throw net::TransportError(net::TransportError::Kind::ReceiveTimeout, u"x"_s);
        }) << u"Situația nu a putut fi încărcată. Verificați conexiunea."_s;
        QTest::newRow("necunoscut") << FabricaEroare([] { throw ApiMesajError(u"Acțiune necunoscută: observatii"_s); })
                                    << u"Situația elevilor nu este încă disponibilă. Reveniți mai târziu."_s;
        QTest::newRow("prefix") << FabricaEroare([] { throw ApiMesajError(u"Exception: Acces refuzat"_s); })
                                << u"Acces refuzat"_s;
        QTest::newRow("date stricate") << FabricaEroare([] { throw AppError(u"Lista „elevi” nu este o listă."_s); })
                                       << u"Lista „elevi” nu este o listă."_s;
    }
    void eroriIncarcare()
    {
        QFETCH(FabricaEroare, eroare);
        QFETCH(QString, text);
        // Must be set before viewNou(), which already waits for the first load.
        m_eroare = eroare;
        auto view = viewNou();
        QCOMPARE(view->eroare(), std::optional<QString>(text));
        QVERIFY(!view->situatie());
        // Taken away before the button is pressed, so that the second load succeeds.
        m_eroare.reset();
        test_fixture::apasa(view.get(), u"reincearca"_s);
        QTRY_VERIFY(view->situatie().has_value());
        QCOMPARE(view->eroare(), std::nullopt);
        // One failed load and one retry: neither the error nor the button starts an extra one.
        QCOMPARE(m_incarcari, 2);
    }

    // A column that the newly chosen period lacks is dropped; the other choices stay.
    void coloanaFaraPerioada()
    {
        auto view = viewNou();
        perioadaUi(view.get(), u"modul1"_s);
        // Module 1 holds only the two October observations, both of "Istorie". The model is
        // compared straight after the click, since it does not wait for the bar to be rebuilt.
        QCOMPARE(view->model()->coloane(), QStringList{u"Istorie"_s});
        listaUi(view.get(), u"coloana"_s, u"Istorie"_s);
        tipUi(view.get(), u"negativ"_s);
        QCOMPARE(view->coloana(), std::optional<QString>(u"Istorie"_s));
        perioadaUi(view.get(), u"modul2"_s);
        // "Istorie" has no observation in module 2, so the choice is emptied; kept, it would point
        // at a column that no longer exists.
        QCOMPARE(view->coloana(), std::nullopt);
        QCOMPARE(view->model()->coloane(), QStringList{u"Matematică"_s});
        QCOMPARE(view->tip(), u"negativ"_s);
    }

    // Inside the tutor's screen the view keeps its data and choices across tab switches,
    // and a reload keeps the choices.
    void starePastrata()
    {
        // Cleared before the screen is made, so the count of requests below covers this screen
        // alone.
        fixture.server.clearRequests();
        DiriginteScreen ecran;
        ecran.resize(1200, 800);
        ecran.show();
        ecran.selecteaza(7);
        // The cast also checks that position 7 really is the pupils' situation tab.
        auto *tab = qobject_cast<SituatieEleviTab *>(ecran.pagina());
        QVERIFY(tab);
        SituatieEleviView *view = tab->view();
        QVERIFY(asteaptaView(view));
        QVERIFY(view->situatie());
        perioadaUi(view, u"luna"_s);
        tipUi(view, u"negativ"_s);
        listaUi(view, u"minNegative"_s, u"Cel puțin 1 negative"_s);
        // Away to the first tab and back, by clicks on the strip.
        QVERIFY(test_fixture::apasaTab(ecran.bara(), 0));
        QVERIFY(test_fixture::apasaTab(ecran.bara(), 7));
        // The same pointers as before prove that the page was kept and not built anew with the
        // same values.
        QCOMPARE(ecran.pagina(), tab);
        QCOMPARE(tab->view(), view);
        QCOMPARE(view->cheiePerioada(), u"luna"_s);
        QCOMPARE(view->tip(), u"negativ"_s);
        QCOMPARE(view->minNegative(), 1);
        const QList<demo::RecordedRequest> cereri = fixture.server.requests();
        // The list of requests was copied before the reload below, so the single "observatii"
        // request is the first load: switching tabs asked for nothing.
        QCOMPARE(std::count_if(cereri.begin(), cereri.end(),
                               [](const demo::RecordedRequest &c) { return c.action == u"observatii"_s; }),
                 1);
        test_fixture::apasa(view, u"reincarcaTab"_s);
        QTRY_VERIFY(!view->seIncarca());
        QCOMPARE(view->tip(), u"negativ"_s);
        QCOMPARE(view->minNegative(), 1);
    }

    // The dialog starts from the view; all three kinds unticked disable "Generează PDF";
    // without the detail the new-page row is hidden; "Renunță" changes nothing.
    void dialogulRaportului()
    {
        auto view = viewNou();
        perioadaUi(view.get(), u"modul1"_s);
        listaUi(view.get(), u"coloana"_s, u"Istorie"_s);
        listaUi(view.get(), u"minNegative"_s, u"Cel puțin 2 negative"_s);
        test_fixture::apasa(view.get(), u"raportPdf"_s);
        auto *dialog = test_fixture::dialogDeschis<RaportConsiliuDialog>(view.get(), u"raportConsiliuDialog"_s);
        QVERIFY(dialog);
        // The dates are those of module 1 in the loaded data, not the dates of the observations
        // found in it.
        QCOMPARE(dialog->optiuni().de, QDate(2025, 9, 8));
        QCOMPARE(dialog->optiuni().panaLa, QDate(2025, 10, 24));
        QCOMPARE(dialog->optiuni().coloana, std::optional<QString>(u"Istorie"_s));
        // No pupil has two negatives, so the table is empty here, and the dialog still opens with
        // the view's choices.
        QCOMPARE(dialog->optiuni().minimNegative, 2);
        auto *genereaza = dialog->findChild<QPushButton *>(u"genereazaPdf"_s);
        // The three kinds start ticked, so one click on each leaves none.
        for (const QString &bifa : {u"bifaNegative"_s, u"bifaPozitive"_s, u"bifaMesaje"_s})
            dialog->findChild<QCheckBox *>(bifa)->click();
        QVERIFY(!genereaza->isEnabled());
        dialog->findChild<QCheckBox *>(u"bifaMesaje"_s)->click();
        QVERIFY(genereaza->isEnabled());
        auto *paginaNoua = dialog->findChild<QCheckBox *>(u"bifaPaginaNoua"_s);
        paginaNoua->click();
        QVERIFY(paginaNoua->isVisible());
        dialog->findChild<QCheckBox *>(u"bifaDetaliere"_s)->click();
        QVERIFY(!paginaNoua->isVisible());
        // A choice that is no longer shown must not reach the PDF: with the detail off, the option
        // has to read false.
        QCOMPARE(dialog->optiuni().optiuniPdf().paginaNouaPeElev, false);
        // "Tot anul" chip: from the first of September to today.
        for (QPushButton *chip : dialog->findChildren<QPushButton *>(u"perioadaRaport"_s))
            if (chip->property("cheie").toString() == u"an"_s)
                chip->click();
        QCOMPARE(dialog->optiuni().de, QDate(2025, 9, 1));
        QCOMPARE(dialog->optiuni().panaLa, QDate(2025, 12, 10));
        // The dates are typed too: a start after the end takes the end along, an end before
        // the start the start; a half-typed day changes neither.
        auto *de = dialog->findChild<kit::SelectorData *>(u"deLa"_s);
        auto *pana = dialog->findChild<kit::SelectorData *>(u"panaLa"_s);
        QCOMPARE(de->camp()->text(), u"01.09.2025"_s);
        test_fixture::tasteaza(de->camp(), u"15.12.2025"_s);
        // The end was 10.12.2025, before the new start, so both dates become 15.12.2025.
        QCOMPARE(dialog->optiuni().de, QDate(2025, 12, 15));
        QCOMPARE(dialog->optiuni().panaLa, QDate(2025, 12, 15));
        QCOMPARE(pana->camp()->text(), u"15.12.2025"_s);
        test_fixture::tasteaza(pana->camp(), u"02.10.2025"_s);
        // The opposite case: the end 02.10.2025 lies before the start 15.12.2025, and this time
        // the start moves.
        QCOMPARE(dialog->optiuni().de, QDate(2025, 10, 2));
        QCOMPARE(de->camp()->text(), u"02.10.2025"_s);
        test_fixture::tasteaza(pana->camp(), u"20.11"_s);
        // The field and the stored date may differ for a while: "20.11" stays as typed, while the
        // report would still end on 02.10.2025.
        QCOMPARE(dialog->optiuni().panaLa, QDate(2025, 10, 2));
        QCOMPARE(pana->camp()->text(), u"20.11"_s);
        QSignalSpy terminat(view.get(), &SituatieEleviView::raportTerminat);
        test_fixture::apasa(dialog, u"renunta"_s);
        QVERIFY(test_fixture::clientInactiv(fixture.server));
        QVERIFY(!view->genereaza());
        QVERIFY(!view->previzualizare());
    }

    // A whole run: the header loader fails (the report goes on), the button stays disabled
    // while the preview is open, and the save lands under Documents/Diriginte.
    void raportSalvat()
    {
        auto view = viewNou([](QJsonObject) -> QCoro::Task<SituatieAntet> {
            throw ApiMesajError(u"fără antet"_s);
            // Not reached, but needed: co_return is what makes this lambda a coroutine. Without it
            // the exception would leave the call itself instead of the awaited task.
            co_return SituatieAntet{};
        });
        test_fixture::apasa(view.get(), u"raportPdf"_s);
        auto *dialog = test_fixture::dialogDeschis<RaportConsiliuDialog>(view.get(), u"raportConsiliuDialog"_s);
        QVERIFY(dialog);
        test_fixture::apasa(dialog, u"genereazaPdf"_s);
        // Making the PDF takes longer than a usual step, hence the 15 seconds in place of the
        // default wait.
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 15000);
        QVERIFY(view->genereaza());
        QVERIFY(!view->findChild<QPushButton *>(u"raportPdf"_s)->isEnabled());
        platform::PdfPreviewDialog *preview = view->previzualizare();
        // The class is in the title although the header loader failed, so it is taken from the
        // loaded data.
        QCOMPARE(preview->windowTitle(), u"Situația elevilor — a V-a A — 01.09.2025 – 10.12.2025"_s);
        preview->findChild<QPushButton *>(u"actiune"_s)->click();
        // Compared right after the click, with no wait: saving and opening are both done before
        // click() returns.
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo salvat(m_deschise.first());
        QCOMPARE(salvat.dir().dirName(), u"Diriginte"_s);
        // In the file name the class "a V-a A" turns into "a_v_a_a", followed by the period as two
        // dates without separators. The moment of saving comes after it.
        QVERIFY(salvat.fileName().startsWith(u"Situatia_elevilor_a_v_a_a_20250901-20251210_"_s));
        QVERIFY(salvat.exists());
        // Where it went, by its full path.
        QVERIFY(diriginte_test::snackuri(preview).contains(
            u"Salvat: "_s + QDir::toNativeSeparators(salvat.absoluteFilePath())));
        QVERIFY(preview->isVisible());
        // Watched before the close, so the signal cannot be missed. The run ends when the preview
        // closes, not when the file is saved.
        QSignalSpy terminat(view.get(), &SituatieEleviView::raportTerminat);
        preview->close();
        QTRY_COMPARE(terminat.size(), 1);
        QVERIFY(!view->genereaza());
        QVERIFY(view->findChild<QPushButton *>(u"raportPdf"_s)->isEnabled());
    }

    // A file that cannot be written (a folder stands at its name): red, the preview stays and a
    // later press, in another second, saves; a file that will not open keeps the saved copy.
    void raportNesalvat()
    {
        auto view = viewNou();
        test_fixture::apasa(view.get(), u"raportPdf"_s);
        auto *dialog = test_fixture::dialogDeschis<RaportConsiliuDialog>(view.get(), u"raportConsiliuDialog"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereazaPdf"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 15000);
        platform::PdfPreviewDialog *preview = view->previzualizare();
        const QString dosar = QDir(m_acasa.path()).filePath(u"Documents/Diriginte"_s);
        // The name can be foretold because init() stops the clock at 12:00:00.
        const QString blocat = QDir(dosar).filePath(u"Situatia_elevilor_a_v_a_a_20250901-20251210_20251210_120000.pdf"_s);
        QFile::remove(blocat); // an earlier case saved at the same fixed moment
        // A folder at that name makes the write fail on any system, without depending on access
        // rights. The file removed above would have kept mkpath() from creating it.
        QVERIFY(QDir().mkpath(blocat));
        auto *actiune = preview->findChild<QPushButton *>(u"actiune"_s);
        QTest::mouseClick(actiune, Qt::LeftButton);
        QVERIFY(diriginte_test::snackuri(preview).contains(u"PDF-ul nu a putut fi salvat. Încercați din nou."_s));
        // After a failed save the opener must not be called.
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(preview->isVisible());

        // One second later the name ends in 120001, so the new file does not meet the folder.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 12, 10), QTime(12, 0, 1)));
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(actiune, Qt::LeftButton);
        // The recording opener is put back at once, because initTestCase() sets it only once for
        // all the tests.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
        const QString salvat = QDir(dosar).filePath(u"Situatia_elevilor_a_v_a_a_20250901-20251210_20251210_120001.pdf"_s);
        // isFile() is false for a folder, so a real file must have been written.
        QVERIFY(QFileInfo(salvat).isFile());
        QVERIFY(diriginte_test::snackuri(preview).contains(
            u"PDF-ul a fost salvat în "_s + QDir::toNativeSeparators(QDir(dosar).absolutePath())
            + u", dar nu a putut fi deschis: "_s + QFileInfo(salvat).fileName()));
        // rmdir() removes only an empty folder, so it also shows that nothing was written inside
        // it.
        QVERIFY(QDir().rmdir(blocat));
        QFile::remove(salvat);
        QSignalSpy terminat(view.get(), &SituatieEleviView::raportTerminat);
        preview->close();
        QTRY_COMPARE(terminat.size(), 1);
    }

    // The tutor's header comes from "diriginte_info"; anything else is the empty header.
    void antetulDiriginteluiu()
    {
        // "diriginte_info" is a text here and not an object, which must give the empty header
        // rather than an error.
        QCOMPARE(SituatieEleviTab::antetDin(QJsonObject{{u"diriginte_info"_s, u"x"_s}}), situatie_raport::kAntetGol);
        const SituatieAntet antet = SituatieEleviTab::antetDin(QJsonObject{
            {u"diriginte_info"_s, QJsonObject{{u"unitate"_s, u"Școala"_s}, {u"nume"_s, u"Pop"_s}, {u"an_scolar"_s, 2025},
                                              {u"denumire_clasa"_s, u"a V-a A"_s}}}});
        // The school year arrives as the number 2025 and has to come out as text.
        QCOMPARE(antet, (SituatieAntet{u"Școala"_s, u"Pop"_s, u"2025"_s, u"a V-a A"_s}));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code must be
// included after it; without that the test would not link.
QTEST_MAIN(TstSituatieEleviView)
#include "tst_situatie_elevi_view.moc"
