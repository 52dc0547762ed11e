/*
 * Checks the teacher's hourly-pay sheet against the demo server, from the month it offers to the
 * PDF handed to the desktop. Signing in happens once, before the tests. Each test fixes the clock
 * itself, because the offered month and the saved file's name both follow from it. The URL opener
 * is replaced for the whole run by one that only records into m_deschise, so opening the PDF
 * starts no program.
 */
#include "screens/cadre/home_cadre_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"

#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::fault;

namespace {

QStringList itemeFp(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

// The demo teacher's own hourly-paid sheet: the month offered, the request, the preview.
class TstFisaPlataCuOraScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    QList<QUrl> m_deschise;

private Q_SLOTS:
    void initTestCase()
    {
        // Answers true, so the screen sees a successful opening. The lambda holds this object, so
        // cleanupTestCase takes it out again.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        routerProvider().go(u"/cadre"_s);
    }
    void cleanupTestCase()
    {
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }

    // January is the case where the year must step back too: 15 January 2026 offers decembrie
    // 2025, while 10 March 2026 offers februarie 2026.
    void previousMonth_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QString>("luna");
        QTest::addColumn<QString>("an");
        QTest::addColumn<QStringList>("ani");
        QTest::newRow("15 January 2026") << QDate(2026, 1, 15) << u"decembrie"_s << u"2025"_s
                                         << QStringList{u"2025"_s, u"2026"_s};
        QTest::newRow("10 March 2026") << QDate(2026, 3, 10) << u"februarie"_s << u"2026"_s
                                       << QStringList{u"2025"_s, u"2026"_s};
    }
    void previousMonth()
    {
        QFETCH(QDate, azi);
        QFETCH(QString, luna);
        QFETCH(QString, an);
        QFETCH(QStringList, ani);
        // The clock has to be set before the screen is built, since its choice is read right after
        // construction.
        ceas::setAcumPentruTeste(QDateTime(azi, QTime(8, 0)));
        FisaPlataCuOraCadruScreen ecran;
        QCOMPARE(ecran.findChild<QComboBox *>(u"lunaCadru"_s)->currentText(), luna);
        QCOMPARE(ecran.findChild<QComboBox *>(u"anCadru"_s)->currentText(), an);
        QCOMPARE(itemeFp(ecran.findChild<QComboBox *>(u"anCadru"_s)), ani);
    }

    // From the home's tile to the saved December sheet; a failure stays until the next try.
    void sheetFromTheHome()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 1, 15), QTime(11, 20, 30)));
        HomeCadreScreen home;
        home.resize(900, 1400);
        home.show();
        QWidget *tile = nullptr;
        // The search runs again at each poll until the tile is there. Tiles share one object name,
        // so the title property tells them apart.
        QTRY_VERIFY((tile = [&]() -> QWidget * {
            for (QWidget *w : home.findChildren<QWidget *>(u"tile"_s))
                if (w->property("titlu").toString() == u"Fișa mea — plata cu ora"_s)
                    return w;
            return nullptr;
        }()));
        const qsizetype pagini = routerProvider().stack().size();
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        // No view shows the router's pages here, so the test builds the page from the route itself
        // and owns it.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *ecran = qobject_cast<FisaPlataCuOraCadruScreen *>(pagina.get());
        QVERIFY(ecran);
        ecran->resize(700, 500);
        ecran->show();

        // The fault is not cleared before the second press, which must succeed, so it has to be
        // used up by the first request.
        m_demo.server.injectFault(QString(), fault(403, R"({"message":"Luna nu este închisă."})"));
        apasa(ecran, u"deschideFisa"_s);
        QTRY_COMPARE(ecran->findChild<QLabel *>(u"mesajFisa"_s)->text(), u"Luna nu este închisă."_s);
        QVERIFY(!ecran->stare().ocupat);
        saveScreenshot(ecran, u"fisa_plata_cu_ora"_s);

        m_demo.server.clearRequests();
        apasa(ecran, u"deschideFisa"_s);
        // Read before the reply can arrive: the old message goes when the new try starts.
        QVERIFY(!ecran->stare().mesaj);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 2);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(m_demo.server.last().query.toString(QUrl::FullyDecoded), u"id_an_scolar=0&an=2025&luna=12&fise=1"_s);
        std::unique_ptr<QWidget> previzualizare(routerProvider().stack().last().direct(nullptr));
        auto *preview = qobject_cast<CondicaPdfPreview *>(previzualizare.get());
        QVERIFY(preview);
        QCOMPARE(preview->titlu(), u"Fișa mea plata cu ora — decembrie 2025"_s);
        preview->show();
        m_deschise.clear();
        apasa(preview, u"deschidePdf"_s);
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo fisier(m_deschise.first().toLocalFile());
        // The sheet's year and month come first, then the clock set above: 2025_12, then
        // 20260115_112030.
        QCOMPARE(fisier.fileName(), u"fisa_plata_cu_ora_2025_12_20260115_112030.pdf"_s);
        QCOMPARE(fisier.dir().dirName(), u"Condica"_s);
        // One pop for the preview and one for the sheet, back to the depth held in pagini.
        routerProvider().pop();
        routerProvider().pop();
    }
};

QTEST_MAIN(TstFisaPlataCuOraScreen)
#include "tst_fisa_plata_cu_ora_screen.moc"
