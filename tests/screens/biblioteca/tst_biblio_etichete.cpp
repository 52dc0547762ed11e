/*
 * Drives the barcode label screen against a demo server and a fake print dialog, checking what it
 * asks of the server, what it shows and what reaches the printer. A test builds the screen with
 * ecran(), sets a title or an inventory range, loads the copies with incarca() and then generates
 * the sheet. The server, the login and the fake dialog are shared by the whole class, so init()
 * empties the logs and restores the dialog's answer before the next test. Request counts and print
 * jobs therefore belong to the running test alone.
 */
#include "app/startup.h"
#include "biblio_fixture.h"
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/print_dialog.h"
#include "screens/biblioteca/biblio_etichete_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/comutator.h"
#include "support/widget_fixture.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;
using test_fixture::fault;

class TstBiblioEtichete : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Registered by address in initTestCase() and withdrawn in cleanupTestCase(), so it has to
    // stay a member that outlives the tests.
    platform::FakePrintDialog m_print;

    std::unique_ptr<BiblioEticheteScreen> ecran()
    {
        auto e = std::make_unique<BiblioEticheteScreen>();
        e->resize(700, 800);
        e->show();
        return e;
    }
    // Clicks the load button and waits until the screen is idle. A refused load ends the wait as
    // well, so the caller must check the message or the copies to know what happened.
    void incarca(BiblioEticheteScreen *e)
    {
        e->findChild<QPushButton *>(u"incarcaExemplare"_s)->click();
        QTRY_VERIFY(!e->incarca());
    }
    // Picks the first title that the search for `q` finds.
    void alegeTitlu(BiblioEticheteScreen *e, const QString &q)
    {
        e->findChild<QPushButton *>(u"alegeTitlu"_s)->click();
        biblio_ui::FoaieCautareBiblio *foaie = nullptr;
        // The assignment is part of the retried expression: findChild runs again until the search
        // sheet exists, and foaie is set for the lines below.
        QTRY_VERIFY((foaie = e->findChild<biblio_ui::FoaieCautareBiblio *>()));
        foaie->findChild<QLineEdit *>(u"cautare"_s)->setText(q);
        // Starts the search directly, so the helper does not depend on what setText alone would
        // trigger.
        foaie->doSearch();
        QTRY_VERIFY(!foaie->rezultate().isEmpty());
        foaie->alege(0);
        // A failed check returns from this helper only; the calling test goes on, with the failure
        // recorded.
        QTRY_VERIFY(e->titlu().has_value());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before anything that resolves a standard path, so that the tests do not touch
        // the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The login has to succeed here: when initTestCase() fails, Qt Test runs none of the test
        // functions.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        platform::setPrintDialogForTests(&m_print);
    }
    void cleanupTestCase() { platform::setPrintDialogForTests(nullptr); }
    // Qt Test calls this before each test function and before each data row, so rows of interval()
    // do not see one another's requests.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_print.jobs.clear();
        m_print.opened = 0;
        m_print.confirm = true;
    }

    // Three refusals that must happen on the client: no title, no copies, and a blank range. A
    // fresh screen starts in title mode, which is why the first message asks for a title.
    void lipsuriInainteDeCerere()
    {
        auto e = ecran();
        incarca(e.get());
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Alege un titlu."_s);
        QVERIFY(!e->findChild<QPushButton *>(u"genereazaEtichete"_s)->isEnabled());
        // click() does nothing on a disabled button, so the slot is called directly to reach its
        // own check for missing copies.
        e->_genereaza();
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Încarcă întâi exemplarele."_s);
        e->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        // Spaces alone count as an empty bound; with the other bound empty too, there is no range
        // to load.
        e->findChild<QLineEdit *>(u"dela"_s)->setText(u"   "_s);
        incarca(e.get());
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Completează intervalul de inventar."_s);
        QCOMPARE(m_demo.server.count(u"biblio_exemplare_etichete"_s), 0);
        QCOMPARE(m_print.opened, 0);
    }

    // Only "Inventar de la": only "dela"; only "până la": only "pana_la".
    void interval_data()
    {
        QTest::addColumn<QString>("dela");
        QTest::addColumn<QString>("panaLa");
        QTest::addColumn<QStringList>("chei");
        QTest::addColumn<int>("gasite");
        // The spaces around 110 must be gone from the request, and the empty upper bound must send
        // no key at all.
        QTest::newRow("doar de la") << u" 110 "_s << QString() << QStringList{u"dela=110"_s} << 5;
        // Both ends belong to the range: 100 to 102 gives 3 copies.
        QTest::newRow("ambele") << u"100"_s << u"102"_s << QStringList{u"dela=100"_s, u"pana_la=102"_s} << 3;
        QTest::newRow("doar pana la") << QString() << u"101"_s << QStringList{u"pana_la=101"_s} << 2;
        // A bound that holds no whole number is left out; -1: the whole library, not counted.
        QTest::newRow("zecimal lăsat afară") << u"7.5"_s << u"101"_s << QStringList{u"pana_la=101"_s} << 2;
        QTest::newRow("litere în ambele") << u"abc"_s << u"de la"_s << QStringList{} << -1;
    }
    void interval()
    {
        QFETCH(QString, dela);
        QFETCH(QString, panaLa);
        QFETCH(QStringList, chei);
        QFETCH(int, gasite);
        auto e = ecran();
        // The range fields belong to this mode; the loop below requires them to be visible before
        // it types.
        QTest::mouseClick(e->findChild<QPushButton *>(u"dupaInterval"_s), Qt::LeftButton);
        // Typed as a person does; each field keeps its label above it.
        for (const auto &[nume, text, eticheta] : {std::tuple{u"dela"_s, dela, u"Inventar de la"_s},
                                                   std::tuple{u"panaLa"_s, panaLa, u"până la"_s}}) {
            auto *camp = e->findChild<QLineEdit *>(nume);
            QVERIFY(camp->isVisible());
            QTest::mouseClick(camp, Qt::LeftButton);
            QTest::keyClicks(camp, text);
            QStringList etichete;
            // Collects the visible labels tied to the field as buddies. Comparing the whole list
            // catches a missing label as well as a second one.
            for (QLabel *l : e->findChildren<QLabel *>())
                if (l->buddy() == camp && l->isVisible())
                    etichete.append(l->text());
            QCOMPARE(etichete, QStringList{eticheta});
        }
        QTest::mouseClick(e->findChild<QPushButton *>(u"incarcaExemplare"_s), Qt::LeftButton);
        QTRY_VERIFY(!e->incarca());
        // The list is compared whole, so an extra key in the request fails the row just as a
        // missing one does.
        QCOMPARE(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_exemplare_etichete"_s)), chei);
        if (gasite >= 0)
            QCOMPARE(e->exemplare().size(), gasite);
        // Both %1 marks take the same number, one label for a copy: 5 gives "5 exemplare → 5
        // etichete".
        if (gasite > 0)
            QCOMPARE(e->findChild<QLabel *>(u"numarExemplare"_s)->text(),
                     u"%1 exemplare → %1 etichete"_s.arg(gasite));
    }

    // A mistyped figure in a bound would silently load every copy of the library: the field
    // is marked as it is typed, and loading stops there with the field named.
    void intervalGresit()
    {
        auto e = ecran();
        QTest::mouseClick(e->findChild<QPushButton *>(u"dupaInterval"_s), Qt::LeftButton);
        auto *dela = e->findChild<QLineEdit *>(u"dela"_s);
        QTest::mouseClick(dela, Qt::LeftButton);
        // The middle character is the letter O, not a zero. Text mixed with digits like this is
        // refused, whereas "abc" and "7.5" in interval_data() are merely left out of the request.
        QTest::keyClicks(dela, u"1O0"_s);
        auto *mesaj = e->findChild<QLabel *>(u"dela_eroare"_s);
        QVERIFY(mesaj && mesaj->isVisible());
        QCOMPARE(mesaj->text(), u"„1O0” pare un număr tastat greșit."_s);
        QTest::mouseClick(e->findChild<QPushButton *>(u"incarcaExemplare"_s), Qt::LeftButton);
        QCOMPARE(test_fixture::ultimulSnack(e.get()), u"Inventar de la: „1O0” pare un număr tastat greșit."_s);
        // The refusal must come before the request; a count of 0 proves that the library was not
        // loaded behind the message.
        QCOMPARE(m_demo.server.count(u"biblio_exemplare_etichete"_s), 0);
        QVERIFY(e->exemplare().isEmpty());
        QVERIFY(!e->findChild<QPushButton *>(u"genereazaEtichete"_s)->isEnabled());
    }

    // The whole path by title: choose, load, set the layout, print, cancel, then change the mode.
    // The steps build on one another, so their order matters.
    void dupaTitluSiTiparire()
    {
        auto e = ecran();
        alegeTitlu(e.get(), u"Amintiri"_s);
        QCOMPARE(e->findChild<QLabel *>(u"numeTitlu"_s)->text(), u"Amintiri din copilărie"_s);
        QCOMPARE(e->findChild<QPushButton *>(u"alegeTitlu"_s)->text(), u"Schimbă"_s);
        incarca(e.get());
        // The title's id must travel alone, with no range keys beside it.
        QCOMPARE(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_exemplare_etichete"_s)), QStringList{u"id_titlu=1"_s});
        QCOMPARE(e->exemplare().size(), 3);
        e->findChild<QPushButton *>(u"coloane5"_s)->click();
        // The title's switch turns with a click.
        auto *includeTitlu = e->findChild<kit::Comutator *>(u"includeTitlu"_s);
        QVERIFY(includeTitlu && !includeTitlu->isChecked());
        QTest::mouseClick(includeTitlu, Qt::LeftButton);
        QVERIFY(includeTitlu->isChecked());
        QCOMPARE(e->exemplare().size(), 3); // neither empties the copies
        saveScreenshot(e.get(), u"biblio_etichete"_s);
        e->findChild<QPushButton *>(u"genereazaEtichete"_s)->click();
        // Read without waiting, so the job must have reached the fake dialog by the time click()
        // returns.
        QCOMPARE(m_print.jobs.size(), 1);
        QCOMPARE(m_print.jobs.first().name, u"Etichete cod de bare"_s);
        QVERIFY(m_print.jobs.first().pdf.startsWith("%PDF-"));
        // The sheet, to look at: VERIDAN_SCREENSHOTS=folder.
        if (qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS")) {
            QFile foaie(QDir(qEnvironmentVariable("VERIDAN_SCREENSHOTS")).filePath(u"biblio_etichete.pdf"_s));
            QVERIFY(foaie.open(QIODevice::WriteOnly));
            foaie.write(m_print.jobs.first().pdf);
        }

        // A cancelled dialog never builds the sheet.
        m_print.confirm = false;
        e->findChild<QPushButton *>(u"genereazaEtichete"_s)->click();
        // opened counts the dialogs shown and jobs the sheets handed over: after one accepted and
        // one cancelled print they stand at 2 and 1.
        QCOMPARE(m_print.opened, 2);
        QCOMPARE(m_print.jobs.size(), 1);

        // Another mode, and back: the title stays, the copies go.
        e->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        // The round trip matters: ending in title mode with the title kept shows that the copies
        // were dropped by the switch, not by a missing title.
        e->findChild<QPushButton *>(u"dupaTitlu"_s)->click();
        QVERIFY(e->titlu().has_value());
        QVERIFY(e->exemplare().isEmpty());
        QVERIFY(!e->findChild<QPushButton *>(u"genereazaEtichete"_s)->isEnabled());
    }

    // The copy whose code Code 128 cannot write fails the sheet, naming its number.
    void codNecodabil()
    {
        // Starting from 111 loads four copies, and number 113 is among them. One bad code is
        // enough to stop the whole sheet, so no job may reach the printer.
        auto e = ecran();
        e->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        e->findChild<QLineEdit *>(u"dela"_s)->setText(u"111"_s);
        incarca(e.get());
        QCOMPARE(e->exemplare().size(), 4);
        e->findChild<QPushButton *>(u"genereazaEtichete"_s)->click();
        QCOMPARE(m_print.jobs.size(), 0);
        QVERIFY2(biblio_fixture::ultimulMesaj(e.get()).contains(u"nr. de inventar 113"_s), qPrintable(biblio_fixture::ultimulMesaj(e.get())));
    }

    // An empty result and a server error are told apart: the first has its own message, the second
    // shows the server's text and leaves the loaded copies in place.
    void golSiEroare()
    {
        auto e = ecran();
        e->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        e->findChild<QLineEdit *>(u"dela"_s)->setText(u"5000"_s);
        incarca(e.get());
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Niciun exemplar găsit."_s);
        e->findChild<QLineEdit *>(u"dela"_s)->setText(u"100"_s);
        incarca(e.get());
        const qsizetype inainte = e->exemplare().size();
        // Without copies to lose, the comparison at the end would pass even if the error emptied
        // the list.
        QVERIFY(inainte > 0);
        // The body reports success false with a message, and that same message has to appear on
        // the screen at the end.
        m_demo.server.injectFault(u"biblio_exemplare_etichete"_s,
                                  fault(200, R"({"success":false,"message":"Serviciu oprit"})", 600));
        // While it loads the button is off, keeps its label and shows a ring for its icon.
        auto *buton = e->findChild<QPushButton *>(u"incarcaExemplare"_s);
        QTest::mouseClick(buton, Qt::LeftButton);
        // Waits for loading to begin before looking at the button; the checks up to the next wait
        // hold only while the reply is pending.
        QTRY_VERIFY(e->incarca());
        QVERIFY(!buton->isEnabled());
        QCOMPARE(buton->text(), u"Încarcă exemplarele"_s);
        QVERIFY(buton->findChild<QWidget *>(u"inelProgres"_s));
        QTRY_VERIFY(!e->incarca());
        QVERIFY(buton->isEnabled());
        // The ring must be gone from the button's children, not merely hidden.
        QVERIFY(!buton->findChild<QWidget *>(u"inelProgres"_s));
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Serviciu oprit"_s);
        QCOMPARE(e->exemplare().size(), inainte);
    }
};

// Creates the QApplication that widgets need and runs the slots. The class has Q_OBJECT inside a
// .cpp, so its moc output must be included after it.
QTEST_MAIN(TstBiblioEtichete)
#include "tst_biblio_etichete.moc"
