/*
 * Drives the class timetable screen through Qt Test as a user would, clicking real widgets found
 * by object name and reading back labels, files and messages. Login happens once for the whole
 * run; each case then opens its own screen and waits for the first load before checking anything.
 * Replies that differ from the demo data have to be injected before the screen opens, because
 * opening it starts the request. A recorder replaces the system URL opener, so exports write real
 * files but launch no viewer.
 */
#include "app/startup.h"
#include "platform/system/standard_folders.h"
#include "platform/system/desktop_opener.h"
#include "screens/diriginte/condica_orar_screen.h"
#include "support/sample_file.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "diriginte_test_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

std::unique_ptr<CondicaOrarScreen> deschideCondica()
{
    auto ecran = std::make_unique<CondicaOrarScreen>();
    ecran->resize(900, 700);
    ecran->show();
    const CondicaOrarScreen *e = ecran.get();
    // The result is dropped because QVERIFY cannot be used in a function that returns a value.
    // After a 5 second timeout the screen comes back still loading, and the caller's own checks
    // have to catch it.
    [[maybe_unused]] const bool gata = QTest::qWaitFor([e] { return !e->stare().loading; }, 5000);
    return ecran;
}

// A mouse click on the top bar's button of this name.
void apasaBara(CondicaOrarScreen *ecran, const QString &nume)
{
    auto *b = ecran->findChild<QToolButton *>(nume);
    // By default a failed QVERIFY2 returns from this helper only; the calling test records the
    // failure and carries on with its next line.
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(nume));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

QStringList eticheteZile(CondicaOrarScreen *ecran)
{
    QStringList out;
    auto *zile = ecran->findChild<QTabBar *>(u"zile"_s);
    for (int i = 0; i < zile->count(); ++i)
        out.append(zile->tabText(i));
    return out;
}

} // namespace

// The class timetable against the stand-in: the five days, the cards, the export.
class TstCondicaOrarScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Filled by the opener installed in initTestCase and emptied before each case, so its size
    // counts the current case's openings.
    QList<QUrl> m_deschise;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        // Returning true tells the screen that the file was opened. The lambda captures this, so
        // cleanupTestCase has to replace it before the test object is destroyed.
        platform::setUrlOpenerForTests([this](const QUrl &url) { m_deschise.append(url); return true; });
        QVERIFY(diriginte_test::logheazaTutorele());
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // Runs before every data row too, so a fault left unused by one row cannot reach the next.
        fixture.server.clearFaults();
        m_deschise.clear();
    }

    void orarulDemo()
    {
        auto ecran = deschideCondica();
        QVERIFY(!ecran->stare().eroare);
        QCOMPARE(eticheteZile(ecran.get()),
                 (QStringList{u"Luni (4)"_s, u"Marți (4)"_s, u"Miercuri (4)"_s, u"Joi (3)"_s, u"Vineri (3)"_s}));
        QCOMPARE(test_fixture::texte(ecran.get(), u"bandaClasa"_s), QStringList{u"Clasa: a V-a A"_s});
        QVERIFY(ecran->findChild<QToolButton *>(u"exportaPdf"_s)->isVisibleTo(ecran.get()));
        QStringList cercuri;
        // findChildren also returns hidden labels, so the visibility filter keeps other circles
        // out of the list. The comparison is exact: "8" has no leading zero while "09" does.
        for (QLabel *l : ecran->findChildren<QLabel *>(u"cercOra"_s))
            if (l->isVisibleTo(ecran.get()))
                cercuri.append(l->text());
        QCOMPARE(cercuri, (QStringList{u"8"_s, u"09"_s, u"10"_s, u"11"_s}));
        QVERIFY(test_fixture::texte(ecran.get(), u"intervalOra"_s).contains(u"09:00 – 09:50"_s));
        QCOMPARE(test_fixture::texte(ecran.get(), u"participareOptionala"_s).size(), 1);
        QCOMPARE(test_fixture::texte(ecran.get(), u"grupaOra"_s), (QStringList{u"Grupa: 1"_s, u"Grupa: 2"_s}));
        QTest::qWait(50);
        saveScreenshot(ecran.get(), u"condica_orar"_s);
        // A reload keeps the chosen day.
        auto *zile = ecran->findChild<QTabBar *>(u"zile"_s);
        // Tab indexes start at 0, so 3 is Joi, which has three lessons and therefore must not show
        // the empty-day text.
        QTest::mouseClick(zile, Qt::LeftButton, {}, zile->tabRect(3).center());
        QCOMPARE(ecran->ziSelectata(), 3);
        QVERIFY(test_fixture::texte(ecran.get(), u"textZiGoala"_s).isEmpty());
        // The spy is connected before the click so that a quick reload cannot finish unnoticed.
        QSignalSpy incarcat(ecran.get(), &CondicaOrarScreen::incarcat);
        apasaBara(ecran.get(), u"reincarca"_s);
        QTRY_VERIFY(!incarcat.isEmpty());
        QCOMPARE(ecran->ziSelectata(), 3);
    }

    // The file lands in the downloads folder under the class's name and is then opened; a
    // second export overwrites it.
    void exportPdf()
    {
        auto ecran = deschideCondica();
        // The name comes from the class "a V-a A", with its spaces and hyphen turned into
        // underscores.
        const QString cale = QDir(platform::downloadsFolder()).filePath(u"orar_a_V_a_A.pdf"_s);
        // Removing any earlier file makes the one found below proof that this click wrote it.
        QFile::remove(cale);
        apasaBara(ecran.get(), u"exportaPdf"_s);
        // Read straight after the click without waiting, so the export must finish inside the
        // click handler.
        QCOMPARE(ecran->ultimulFisier(), cale);
        QFile fisier(cale);
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        const QByteArray pdf = fisier.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        saveSample(u"condica_orar.pdf"_s, pdf);
        QCOMPARE(m_deschise.size(), 1);
        QCOMPARE(m_deschise.first().toLocalFile(), QFileInfo(cale).absoluteFilePath());
        QVERIFY(diriginte_test::snackuri(ecran.get()).contains(u"Salvat: "_s + QDir::toNativeSeparators(cale)));

        apasaBara(ecran.get(), u"exportaPdf"_s);
        // The wildcard would also count a copy saved under a changed name, such as one with a
        // number added.
        QCOMPARE(QDir(platform::downloadsFolder()).entryList({u"orar_*"_s}).size(), 1);
    }

    // A file that cannot be written (a folder stands in its place) or opened: the red message,
    // the screen as it was.
    void exportPdfEsuat()
    {
        auto ecran = deschideCondica();
        const QString cale = QDir(platform::downloadsFolder()).filePath(u"orar_a_V_a_A.pdf"_s);
        // mkpath cannot create a folder where a file already stands, and the export case leaves
        // one at this path.
        QFile::remove(cale);
        QVERIFY(QDir().mkpath(cale));
        apasaBara(ecran.get(), u"exportaPdf"_s);
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(diriginte_test::snackuri(ecran.get())
                    .contains(u"Eroare la generarea PDF: fișierul nu a putut fi scris ("_s + QDir::toNativeSeparators(cale)
                              + u")"_s));
        // rmdir removes only an empty folder, so this also shows that nothing was written inside
        // it, and it frees the path for the second half.
        QVERIFY(QDir().rmdir(cale));
        QCOMPARE(eticheteZile(ecran.get()).size(), 5);

        // Now the write succeeds and only the opening fails, so the file must exist even though an
        // error is shown.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        apasaBara(ecran.get(), u"exportaPdf"_s);
        // Restored before the checks, since a failing one returns early and init does not
        // reinstall the recorder for later cases.
        platform::setUrlOpenerForTests([this](const QUrl &url) { m_deschise.append(url); return true; });
        QVERIFY(QFile::exists(cale));
        const QStringList mesaje = diriginte_test::snackuri(ecran.get());
        QVERIFY2(std::any_of(mesaje.cbegin(), mesaje.cend(),
                             [](const QString &m) { return m.startsWith(u"Eroare la generarea PDF: "_s); }),
                 qPrintable(mesaje.join(u" | "_s)));
    }

    void totalZeroFaraExport_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("cuExport");
        // The total decides whether export is offered, not the slots: 0 hides the button despite a
        // Monday lesson, while 2 shows it even with no days listed.
        QTest::newRow("total 0 with slots")
            << QByteArray(R"({"success":true,"data":{"total":0,"pe_zile":{"luni":[{"ora_start":"08:00","disciplina":"Mate"}]}}})") << false;
        QTest::newRow("no pe_zile") << QByteArray(R"({"success":true,"data":{"total":2}})") << true;
    }
    void totalZeroFaraExport()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, cuExport);
        fixture.server.injectFault(u"lista"_s, fault(200, raspuns));
        auto ecran = deschideCondica();
        QCOMPARE(ecran->findChild<QToolButton *>(u"exportaPdf"_s)->isVisibleTo(ecran.get()), cuExport);
        if (cuExport) {
            QCOMPARE(eticheteZile(ecran.get()).first(), u"Luni (0)"_s);
            QVERIFY(test_fixture::texte(ecran.get(), u"textZiGoala"_s).contains(u"Nicio oră în orar pentru Luni."_s));
            apasaBara(ecran.get(), u"exportaPdf"_s);
            // The injected reply carries no class name, so the file name falls back to
            // "orar_clasa.pdf".
            QCOMPARE(ecran->ultimulFisier(), QDir(platform::downloadsFolder()).filePath(u"orar_clasa.pdf"_s));
        }
    }

    void eroare_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Orarul nu a fost încărcat."})")
                                 << u"Orarul nu a fost încărcat."_s;
        QTest::newRow("refused without message") << QByteArray(R"({"success":false})") << u"Eroare"_s;
        // A missing pe_zile counts as an empty timetable in the case above, but a day of the wrong
        // type rejects the whole reply and is named in the message.
        QTest::newRow("a day not a list") << QByteArray(R"({"success":true,"data":{"pe_zile":{"luni":3}}})")
                                          << u"Răspuns invalid de la server: ziua \"luni\" nu este o listă"_s;
    }
    void eroare()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        fixture.server.injectFault(u"lista"_s, fault(200, raspuns));
        auto ecran = deschideCondica();
        QCOMPARE(ecran->stare().eroare, std::optional<QString>(text));
        QVERIFY(!ecran->findChild<QToolButton *>(u"exportaPdf"_s)->isVisibleTo(ecran.get()));
        QVERIFY(!ecran->findChild<QTabBar *>(u"zile"_s)->isVisibleTo(ecran.get()));
        // Nothing clears the fault before this retry, so the case relies on the first request
        // having used it up.
        test_fixture::apasa(ecran.get(), u"reincearca"_s);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().orar);
    }
};

QTEST_MAIN(TstCondicaOrarScreen)
#include "tst_condica_orar_screen.moc"
