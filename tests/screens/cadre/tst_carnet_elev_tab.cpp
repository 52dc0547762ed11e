#include "app/startup.h"
#include "platform/system/standard_folders.h"
#include "platform/system/desktop_opener.h"
#include "screens/cadre/carnet_elev_tab.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "diriginte_test_util.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Finds the pupil by a linear search and gives an empty object when no id matches. toInt() turns
// an id sent as text into 0, so only numeric ids are found.
QJsonObject elevCarnet(const CarnetElevTab &tab, int id)
{
    for (const QJsonObject &e : tab.elevi())
        if (e.value(u"id_elevi_siiir"_s).toInt() == id)
            return e;
    return {};
}

// The values come in the order findChildren() meets the boxes, and the comparison with 3, 2, 5
// depends on it. A box without its label would be dereferenced as null.
QStringList valoriStat(QWidget *tab)
{
    QStringList out;
    for (QWidget *box : tab->findChildren<QWidget *>(u"statBox"_s))
        out.append(box->findChild<QLabel *>(u"valoare"_s)->text());
    return out;
}

} // namespace

// The record-book tab against the stand-in: the pupils, one pupil's record book, only the
// reply for the pupil chosen last, and the PDF saved under Documents/Rapoarte.
class TstCarnetElevTab final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    QTemporaryDir m_acasa;
    // Local paths handed to the replaced opener, appended in order; a case clears the list before
    // the click it measures.
    QStringList m_deschise;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
        QDir(m_acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(m_acasa.path());
        // Returning true reports the file as opened without starting a viewer. The lambda holds
        // this object, so cleanupTestCase() takes it out again.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        platform::setUserFoldersRootForTests(std::nullopt);
        platform::setUrlOpenerForTests({});
    }
    void init() { fixture.server.clearFaults(); }

    void eleviSiCarnet()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        QCOMPARE(test_fixture::texte(tab.get(), u"numarElevi"_s).value(0), u"Elevi (5)"_s);
        QVERIFY(tab->findChild<QWidget *>(u"indiciuCarnet"_s));
        // Made before the first load, so it already holds one signal when the keyboard part
        // begins.
        QSignalSpy gata(tab.get(), &CarnetElevTab::carnetIncarcat);
        awaitVoid(tab->_loadCarnet(elevCarnet(*tab, 1)));
        QCOMPARE(fixture.server.last().query.queryItemValue(u"id_elevi_siiir"_s), u"1"_s);
        QVERIFY(tab->carnet().has_value());
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"GEORGESCU ANA"_s);
        // Georgescu: English and French excused; Romanian twice and Mathematics unexcused.
        QCOMPARE(valoriStat(tab.get()), (QStringList{u"3"_s, u"2"_s, u"5"_s}));
        const QJsonArray discipline = tab->carnet()->value(u"discipline"_s).toArray();
        QCOMPARE(tab->findChildren<QWidget *>(u"cardDisciplina"_s).size(), discipline.size());
        const QStringList medii = test_fixture::texte(tab.get(), u"medie"_s);
        QVERIFY(!medii.isEmpty() && medii.first().startsWith(u"Media: "_s));
        QVERIFY(test_fixture::texte(tab.get(), u"numeDisciplina"_s).contains(u"Limba engleză"_s));
        // The chosen pupil is the one marked; the others keep their grey number.
        kit::ListaCarduri *lista = lista_fixture::lista(tab.get(), u"listaElevi"_s);
        QCOMPARE(lista->model()->rowCount(), 5);
        // Collects the titles on the blue ground: a size of 1 rules out a mark left on another
        // row, and the check after it ties that mark to pupil 1.
        QStringList alese;
        for (const kit::RandCard &r : lista->model()->randuri())
            if (r.fondInsigna == QColor(0xFF1976D2))
                alese.append(r.titlu);
        QCOMPARE(alese.size(), 1);
        QCOMPARE(lista->model()->rand(lista->model()->randCuId(1)).fondInsigna, QColor(0xFF1976D2));
        // By keys: Tab to the list, Down, Enter loads the next pupil's record book.
        QVERIFY(lista_fixture::tabPana(tab->findChild<QPushButton *>(u"genereazaCarnet"_s), lista->vedere(), 30));
        // Down must start from pupil 1, whichever row became current when the list took the focus.
        lista->setRandCurent(lista->model()->randCuId(1));
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        // Read after Down and before Enter, so the expected id follows the list's order instead of
        // being fixed here.
        const int urmatorul = lista->model()->rand(lista->randCurent()).id.toInt();
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        // wait() counts only signals that arrive while it runs, so the first load's signal cannot
        // satisfy it.
        QVERIFY(gata.wait(5000));
        QCOMPARE(tab->idSelectat(), std::optional<int>(urmatorul));
        QCOMPARE(fixture.server.last().query.queryItemValue(u"id_elevi_siiir"_s), QString::number(urmatorul));
        QTest::qWait(50);
        saveScreenshot(tab.get(), u"carnet_elev_tab"_s);
    }

    // A pupil not of the tutor's class is refused; the tab says so in red and shows the hint.
    void eroareaCarnetului()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        // Built by hand because elevCarnet() would give an empty object for a pupil the tab does
        // not list.
        awaitVoid(tab->_loadCarnet(QJsonObject{{u"id_elevi_siiir"_s, 3}}));
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Rosu);
        QVERIFY(!tab->ultimulMesaj()->text.isEmpty());
        QVERIFY(!tab->carnet());
        // The refused pupil stays selected although no record book is held.
        QCOMPARE(tab->idSelectat(), std::optional<int>(3));
        QVERIFY(tab->findChild<QWidget *>(u"indiciuCarnet"_s));
    }

    // A record book, or its failure, that arrives after another pupil was picked is dropped.
    void raspunsulVechiSeIgnora_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("carnet") << 200;
        QTest::newRow("eroare") << 500;
    }
    void raspunsulVechiSeIgnora()
    {
        QFETCH(int, status);
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(
            status, R"({"success":true,"nume_elev":"VECHI","discipline":[]})", 600));
        QSignalSpy gata(tab.get(), &CarnetElevTab::carnetIncarcat);
        // Not awaited on purpose: this load has to be still in flight when the second one starts.
        tab->_loadCarnet(elevCarnet(*tab, 1));
        // The held request must have reached the server first; otherwise the second load could
        // take the fault meant for this one.
        QTRY_COMPARE(fixture.server.pendingStalls(), 1);
        awaitVoid(tab->_loadCarnet(elevCarnet(*tab, 2)));
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"VASILE MATEI"_s);
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        // The spy has counted since before both loads, so a second signal would mean the old reply
        // was processed too.
        QCOMPARE(gata.size(), 1);
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"VASILE MATEI"_s);
        QCOMPARE(tab->idSelectat(), std::optional<int>(2));
        // Matters for the 500 row: the old load's failure must not be reported against the new
        // pupil.
        QVERIFY(!tab->ultimulMesaj());
    }

    // The PDF opens in a preview without print or save buttons; its one action writes the file
    // under Documents/Rapoarte and opens it only then.
    void pdfSalvatInRapoarte()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        awaitVoid(tab->_loadCarnet(elevCarnet(*tab, 1)));
        test_fixture::apasa(tab.get(), u"genereazaCarnet"_s);
        QTRY_VERIFY(tab->previzualizare() && tab->previzualizare()->isVisible());
        platform::PdfPreviewDialog *preview = tab->previzualizare();
        QCOMPARE(preview->windowTitle(), u"Carnet — GEORGESCU ANA"_s);
        QVERIFY(preview->pageCount() >= 1);
        QVERIFY(!preview->findChild<QPushButton *>(u"printeaza"_s)->isVisible());
        QVERIFY(!preview->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
        // The temporary copy lies in the program's own temporary folder.
        const QDir temporar(platform::temporaryFolder() + u"/VERIDAN"_s);
        QVERIFY(!temporar.entryList({u"carnet_GEORGESCU_ANA_*.pdf"_s}).isEmpty());

        // Earlier openings are dropped, so the one entry below comes from this click. Nothing is
        // awaited after click(): the file must be written and opened by the time it returns.
        m_deschise.clear();
        preview->findChild<QPushButton *>(u"actiune"_s)->click();
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo salvat(m_deschise.first());
        QCOMPARE(salvat.dir().dirName(), u"Rapoarte"_s);
        QVERIFY(salvat.fileName().startsWith(u"Carnet_GEORGESCU_ANA_"_s));
        // The size bound rules out a file that was created but left empty or barely begun.
        QVERIFY(salvat.exists() && salvat.size() > 1000);
        QVERIFY(salvat.absoluteFilePath().startsWith(QDir(m_acasa.path()).absolutePath()));
        QVERIFY(diriginte_test::snackuri(preview).value(0).startsWith(u"Salvat: "_s));
        preview->close();
    }
};

QTEST_MAIN(TstCarnetElevTab)
#include "tst_carnet_elev_tab.moc"
