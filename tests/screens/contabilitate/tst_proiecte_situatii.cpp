/*
 * Opens the reports page against a demo server, with fake file dialogs answering the save prompt,
 * and checks what it shows, requests and writes. A test calls deschide() for a new page, waits in
 * tabelIncarcat() until the table has its data, then works the widgets or awaits the save
 * coroutine. The fixture, the dialogs and the temporary folder live for the whole run, so init()
 * resets the fixture and the dialogs' lists before a test and cleanup() destroys the page. Faults
 * injected under a request's name stand in for the server's reply, which gives the tests their
 * refusals and slow answers.
 */
#include "contabilitate_fixture.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/contabilitate/proiecte_situatii.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using test_fixture::fault;

// The situations the units sent: kinds, remembered periods, the table with its search and
// totals, and the workbook saved through the file mode.
class TstProiecteSituatii : public QObject
{
    Q_OBJECT
    ContabilitateFixture m_f;
    // Takes its answers from pathAnswers and records what was asked in requests. The page's code
    // holds a pointer to it between initTestCase() and cleanupTestCase(), so it has to live at
    // least that long.
    platform::FakeFileDialogs m_dialoguri;
    QTemporaryDir m_dir;
    // Owns the page under test. Pointers to its table or buttons are good only while this page
    // lives, and a table goes earlier still when another kind is chosen.
    std::unique_ptr<ProiecteSituatii> m_tab;

    ProiecteSituatii *deschide()
    {
        m_tab = std::make_unique<ProiecteSituatii>();
        m_tab->resize(1200, 800);
        m_tab->show();
        return m_tab.get();
    }
    // Waits for the table and then for its data, since the table can exist before its reply has
    // come. After a timeout the test is marked failed but the function still returns, with a
    // pointer that may be null.
    TabelSituatie *tabelIncarcat()
    {
        TabelSituatie *t = nullptr;
        // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
        // value; the lambda gives it a void body.
        [&] { QTRY_VERIFY((t = m_tab->tabel()) && t->date()); }();
        return t;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_f.intra());
        mru_lucrari::setDialoguriPentruTeste(&m_dialoguri);
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
    }
    void cleanupTestCase()
    {
        mru_lucrari::setDialoguriPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
    }
    void init()
    {
        m_f.reia();
        // The tests read requests.last() and compare requests.size(), so entries left by an
        // earlier test would give false answers, and an unused path would be handed to the next
        // save.
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
    }
    void cleanup() { m_tab.reset(); }

    void eachKindKeepsItsOwnPeriod()
    {
        ProiecteSituatii *s = deschide();
        TabelSituatie *t = tabelIncarcat();
        // The identity is the kind, a bar and the period, here the second quarter of 2025. The
        // next check ties it to the request that was sent, which carried trimestru=2.
        QCOMPARE(s->identitateTabel(), u"trimestru|2025-2"_s);
        QCOMPARE(m_f.demo.server.last(u"contabilitate_proiecte_situatie"_s).query.queryItemValue(u"trimestru"_s), u"2"_s);
        // The kinds: four segments joined in one row, exactly one chosen.
        const auto segmente = [s] {
            QList<QPushButton *> b;
            for (const QString &fel : {u"trimestru"_s, u"luna_estimare"_s, u"luna_executie"_s, u"executii_an"_s})
                b.append(vizibil<QPushButton>(s, u"fel_"_s + fel));
            return b;
        };
        QList<QPushButton *> feluri = segmente();
        QCOMPARE(feluri.at(0)->text(), u"Estimare trimestrială"_s);
        for (qsizetype i = 0; i < feluri.size(); ++i) {
            QVERIFY(feluri.at(i));
            QCOMPARE(feluri.at(i)->isChecked(), i == 0);
            if (i > 0) {
                QCOMPARE(feluri.at(i)->y(), feluri.at(0)->y());
                // QRect::right() is left + width - 1, so a neighbour that touches starts at
                // right() + 1: a segment at x 0 with width 100 has right 99, and the next one
                // begins at 100.
                QCOMPARE(feluri.at(i)->x(), feluri.at(i - 1)->geometry().right() + 1);
            }
        }
        QTest::mouseClick(feluri.at(1), Qt::LeftButton);
        QTRY_COMPARE(s->identitateTabel(), u"luna_estimare|2025-5"_s);
        feluri = segmente();
        QVERIFY(feluri.at(1)->isChecked() && !feluri.at(0)->isChecked());
        // April differs from the May this kind opened with, so the return to it further down can
        // tell a remembered period from the starting one.
        s->alegePerioada(u"2025-4"_s);
        QTRY_COMPARE(s->identitateTabel(), u"luna_estimare|2025-4"_s);
        // The arrow key moves to the next kind, as a click does.
        feluri = segmente();
        feluri.at(1)->setFocus();
        QTest::keyClick(feluri.at(1), Qt::Key_Right);
        // The other monthly kind opens on its own May, which shows that April was stored for one
        // kind and not for both.
        QTRY_COMPARE(s->identitateTabel(), u"luna_executie|2025-5"_s);
        QTest::mouseClick(segmente().at(1), Qt::LeftButton);
        QTRY_COMPARE(s->identitateTabel(), u"luna_estimare|2025-4"_s);
        QCOMPARE(vizibil<QComboBox>(s, u"perioada"_s)->currentText(), u"Aprilie 2025"_s);
        // The same choice keeps its table; another one loads anew.
        QPointer<TabelSituatie> acelasi = tabelIncarcat();
        s->alegePerioada(u"2025-4"_s);
        // Compared at once, without waiting: choosing the period already shown must leave the same
        // table object in place. The QPointer turns null when the table is destroyed, which the
        // wait after the next choice relies on.
        QCOMPARE(s->tabel(), acelasi.data());
        s->alegeFelul(u"executii_an"_s);
        QTRY_VERIFY(!acelasi);
        QCOMPARE(s->identitateTabel(), u"executii_an|2025"_s);
        Q_UNUSED(t);
    }

    void aKindWithoutPeriodsAndAFailedLoad()
    {
        // Injected before the page is opened, because opening it is what reads the periods. The
        // status is 200, so the failure has to be recognised from the body, and its "Exception: "
        // prefix must not reach the screen.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_perioade"_s,
                                    fault(200, R"({"success":false,"message":"Exception: Perioadele lipsesc."})"));
        ProiecteSituatii *s = deschide();
        QTRY_VERIFY(s->eroare());
        QVERIFY(texteVizibile(s, u"eroare"_s).contains(u"Perioadele lipsesc."_s));
        m_f.demo.server.clearFaults();
        // Only one month is listed and no quarter, so the kind the page opens with has nothing to
        // offer while the monthly kinds still have January 2025.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_perioade"_s,
                                    fault(200, R"({"success":true,"data":{"luni":[{"anul":2025,"luna":1,"nume":"Ianuarie"}]}})"));
        vizibil<QPushButton>(s, u"reincearca"_s)->click();
        QTRY_VERIFY(vizibil<QLabel>(s, u"faraPerioade"_s));
        QCOMPARE(texteVizibile(s, u"faraPerioade"_s),
                 QStringList{u"Nicio situație trimisă de unități pentru acest fel de raport."_s});
        QVERIFY(!vizibil<QComboBox>(s, u"perioada"_s));
        QVERIFY(!s->tabel());
        s->alegeFelul(u"luna_executie"_s);
        QTRY_VERIFY(s->tabel() && s->tabel()->date());
        // A failed table shows its text and no retry.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_situatie"_s,
                                    fault(500, R"({"success":false,"message":"Situația nu se poate calcula."})"));
        s->alegeFelul(u"luna_estimare"_s);
        // The identity follows the choice immediately, before the refused reply arrives; the error
        // needs the wait on the next line.
        QCOMPARE(s->identitateTabel(), u"luna_estimare|2025-1"_s);
        QTRY_VERIFY(s->tabel() && s->tabel()->eroare());
        QCOMPARE(*s->tabel()->eroare(), u"Situația nu se poate calcula."_s);
        QVERIFY(!vizibil<QPushButton>(s->tabel(), u"reincearca"_s));
    }

    void theSearchRenumbersAndTheTotalsFollowIt()
    {
        deschide();
        TabelSituatie *t = tabelIncarcat();
        QCOMPARE(t->numar()->text(), u"3 din 3 rânduri"_s);
        QVERIFY(t->butonExcel()->isEnabled());
        VedereSituatie *v = t->vedere();
        QCOMPARE(v->randuri()->model()->rowCount(), 3);
        // The rows' bar stays in view even when they all fit.
        QVERIFY(v->randuri()->verticalScrollBar()->isVisible());
        QCOMPARE(v->textCelula(0, 4), u"12.345.878,90"_s);
        saveScreenshot(t, u"contabilitate_situatie"_s);
        t->cautare()->setText(u"  LICEUL"_s);
        // The first number counts the rows found and the second keeps the full count, so a search
        // changes only the first.
        QCOMPARE(t->numar()->text(), u"0 din 3 rânduri"_s);
        t->cautare()->setText(u"CF-102"_s);
        QCOMPARE(t->numar()->text(), u"1 din 3 rânduri"_s);
        // The one row left is numbered 1, whatever its place was in the full table.
        QCOMPARE(v->textCelula(0, 0), u"1"_s);
        QCOMPARE(v->textCelula(0, 3), u"CF-102/2024"_s);
        // With a single row left the total must equal that row's amount. The indexes differ by one
        // here: total 3 stands under cell column 4, and total 0 is the label.
        QCOMPARE(t->date()->textTotal(3), v->textCelula(0, 4));
        QCOMPARE(t->date()->textTotal(0), u"TOTAL"_s);
        t->cautare()->setText(u"zzz"_s);
        QVERIFY(texteVizibile(t, u"niciunRand"_s).contains(u"Niciun rând."_s));
        QVERIFY(vizibil<QLabel>(t, u"niciunRand"_s)->isVisible());
        QVERIFY(!v->isVisible());
        QVERIFY(t->butonExcel()->isEnabled());
        // The header, rows and totals scroll sideways as one.
        t->cautare()->clear();
        QVERIFY(v->isVisible());
        QTRY_VERIFY(v->baraOrizontala()->maximum() > 0);
        v->baraOrizontala()->setValue(v->baraOrizontala()->maximum());
        // The visible bar is separate from the rows' own one. Moving it to its end must bring the
        // rows to the same value, which fails if the two ranges differ.
        QCOMPARE(v->randuri()->horizontalScrollBar()->value(), v->baraOrizontala()->maximum());
    }

    void theWorkbookIsSavedUnderItsSafeName()
    {
        deschide();
        TabelSituatie *t = tabelIncarcat();
        // Cancelled: no file, no message.
        m_dialoguri.pathAnswers = {QString()};
        await(finishedTask(t->_salveazaExcel()));
        QCOMPARE(m_dialoguri.requests.last().title, u"Salvează fișierul Excel"_s);
        QVERIFY(m_dialoguri.requests.last().awaited); // no nested event loop in the coroutine
        // The name is made of the kind's label and the period, with the space turned into an
        // underscore and the diacritics kept.
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Estimare_trimestrială_2025-2.xlsx"_s);
        QCOMPARE(snackContabilitate(t), QString());
        QVERIFY(!t->salveaza());
        // A name without the extension gets it; one in capitals keeps it.
        const QString fara = m_dir.filePath(u"situatie"_s);
        m_dialoguri.pathAnswers = {fara};
        await(finishedTask(t->_salveazaExcel()));
        QVERIFY(QFile::exists(fara + u".xlsx"_s));
        // The chosen file by its full path.
        QCOMPARE(snackContabilitate(t), u"Salvat: "_s + QDir::toNativeSeparators(fara + u".xlsx"_s));
        // The extension has to be recognised whatever its case; otherwise the file would be
        // written as S.XLSX.xlsx and the open below would fail.
        const QString mari = m_dir.filePath(u"S.XLSX"_s);
        m_dialoguri.pathAnswers = {mari};
        await(finishedTask(t->_salveazaExcel()));
        QFile f(mari);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An xlsx file is a ZIP archive, and those begin with the letters PK.
        QVERIFY(f.readAll().startsWith("PK"));
        QCOMPARE(m_f.demo.server.last(u"contabilitate_proiecte_situatie_xlsx"_s).query.queryItemValue(u"tip"_s),
                 u"trimestru"_s);
        // A reply that is no workbook: the red message, nothing asked of the user.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s,
                                    fault(200, R"({"success":false,"message":"Exception: Prea multe rânduri."})"));
        // The count is taken before the save and must not grow: the reply is checked before the
        // user is asked for a path.
        const qsizetype cereri = m_dialoguri.requests.size();
        await(finishedTask(t->_salveazaExcel()));
        QCOMPARE(snackContabilitate(t), u"Excel: Prea multe rânduri."_s);
        QCOMPARE(m_dialoguri.requests.size(), cereri);
        QVERIFY(t->butonExcel()->isEnabled());
    }

    // A path that cannot be written (its folder is a file): the red message, the table as it was.
    void anUnwritableWorkbookShowsItsFailure()
    {
        deschide();
        TabelSituatie *t = tabelIncarcat();
        // A plain file stands where the path needs a folder, so the write fails whatever rights
        // the user running the tests has.
        QFile fisier(m_dir.filePath(u"fisier"_s));
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.close();
        m_dialoguri.pathAnswers = {m_dir.filePath(u"fisier/situatie.xlsx"_s)};
        QTest::mouseClick(t->butonExcel(), Qt::LeftButton);
        QTRY_VERIFY(snackContabilitate(t).startsWith(u"Excel: "_s));
        // The prefix "Excel: " is 7 characters long, so anything longer carries a reason after it.
        QVERIFY(snackContabilitate(t).size() > 7);
        QTRY_VERIFY(!t->salveaza());
        QVERIFY(t->butonExcel()->isEnabled());
        QVERIFY(!QFile::exists(m_dir.filePath(u"fisier/situatie.xlsx"_s)));
    }

    void theButtonWaitsWhileTheWorkbookComes()
    {
        deschide();
        TabelSituatie *t = tabelIncarcat();
        // The reply is held for 400 ms to leave time to look at the button, and starts with PK to
        // pass for a workbook. The null path then cancels the dialog, so no file is written.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s, fault(200, "PK demo", 400));
        m_dialoguri.pathAnswers = {QString()};
        t->butonExcel()->click();
        // Checked with no wait: the busy state must be set within the click itself, or a second
        // click could start another save.
        QVERIFY(t->salveaza());
        QVERIFY(!t->butonExcel()->isEnabled());
        QVERIFY(vizibil<QWidget>(t->butonExcel(), u"inelProgres"_s));
        QTRY_VERIFY(!t->salveaza());
        QVERIFY(t->butonExcel()->isEnabled());
    }
};

QTEST_MAIN(TstProiecteSituatii)
#include "tst_proiecte_situatii.moc"
