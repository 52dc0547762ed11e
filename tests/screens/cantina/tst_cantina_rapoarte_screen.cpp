/*
 * Drives the canteen reports page through real clicks against a demo server and checks what leaves
 * the page: requests, files, messages and opened URLs. One session and one view serve the whole
 * run, while init and cleanup set up and undo the day, the folders and the faults around each
 * test. A typical test opens a fresh page with deschide, sets the period with alegeZi, starts a
 * card with ruleaza and then reads the server's request log and the saved PDF. Where the busy
 * state matters, a stalled answer holds the run open long enough to look at it.
 */
#include "screens/cantina/cantina_rapoarte_screen.h"

#include "app/router_view.h"
#include "cantina_test_fixture.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "services/pdf_pagini.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::texte;

namespace {

// The click goes to the card's middle as a real mouse event, so a disabled card does not react to
// it. oneReportAtATime relies on that when it clicks a second card during a run.
void clicRaport(kit::CardClic *card)
{
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
}

// A stalled answer that the client reads as a success with this data.
demo::Fault raspunsIntarziat(const QByteArray &data, int ms)
{
    // The data is pasted in as raw text, so it must already be valid JSON: {"ingrediente":[]}
    // becomes {"success":true,"data":{"ingrediente":[]}}. The fault carries the delay in
    // milliseconds.
    return test_fixture::fault(200, R"({"success":true,"data":)" + data + '}', ms);
}

} // namespace

// "Rapoarte cantină" offscreen against the stand-in: the period and its pickers, the eight
// runs with their requests and file names, the payer picker, the busy gating and a run whose
// page went away.
class TstCantinaRapoarteScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Shared by all the tests: deschide reads the page it has just pushed from this view's current
    // widget.
    std::unique_ptr<RouterView> m_view;
    // The URLs of the reports handed over for opening. Tests compare the whole list, so a second
    // opening fails them as surely as a missing one.
    QList<QUrl> m_deschise;

    // Pushes a new page on each call, so a test starts with the default period and can open a
    // second page beside the first. The result is null if the view's current widget is of another
    // type, and it must not be used after the page is popped.
    CantinaRapoarteScreen *deschide()
    {
        routerProvider().pushPage([](QWidget *parent) { return new CantinaRapoarteScreen(parent); });
        return qobject_cast<CantinaRapoarteScreen *>(m_view->currentWidget());
    }

    // Cards are told apart by their "titlu" property, compared exactly, diacritics included. No
    // match gives null.
    static kit::CardClic *card(CantinaRapoarteScreen *s, const QString &titlu)
    {
        for (kit::CardClic *c : s->carduri())
            if (c->property("titlu").toString() == titlu)
                return c;
        return nullptr;
    }

    // Picks a day in the period field's calendar.
    static void alegeZi(CantinaRapoarteScreen *s, const QString &camp, QDate zi)
    {
        s->findChild<QPushButton *>(camp)->click();
        auto *picker = dialogDeschis<kit::DialogData>(s, u"alegeData"_s);
        // A failed check here leaves only this helper, not the test that called it. Callers
        // therefore go on to compare the page's state themselves, which shows whether the day was
        // really taken.
        QVERIFY(picker);
        picker->camp()->setData(zi);
        picker->findChild<QAbstractButton *>(u"ok"_s)->click();
    }

    // Runs the card and gives the path it wrote (empty after a failure).
    static QString ruleaza(CantinaRapoarteScreen *s, const QString &titlu)
    {
        // The spy is in place before the click, so the end of even a very quick run is recorded.
        QSignalSpy gata(s, &CantinaRapoarteScreen::raportTerminat);
        kit::CardClic *c = card(s, titlu);
        // "?" stands for a run that could not start or did not end in time. It keeps those cases
        // apart from the empty path, which the failure tests expect as the proper result of a
        // refused run.
        if (!c)
            return u"?"_s;
        clicRaport(c);
        if (!gata.wait(20000))
            return u"?"_s;
        return gata.at(0).at(0).toString();
    }

    // Opens the payer dialog and returns it once its list has stopped loading, or null if no
    // dialog appeared, which callers check before using it.
    _ClientPickerDialog *picker(CantinaRapoarteScreen *s)
    {
        clicRaport(card(s, u"Elevi pe plătitori (clienți)"_s));
        auto *p = dialogDeschis<_ClientPickerDialog>(s, u"clientPicker"_s);
        // Waiting only makes sense while the load is still under way; if it has already ended, the
        // signal has passed and the wait would use up its full 5 seconds.
        if (p && p->stare().loading) {
            QSignalSpy incarcat(p, &_ClientPickerDialog::incarcat);
            // A timeout is not reported here; the caller's own checks on the list would then fail
            // instead.
            static_cast<void>(incarcat.wait(5000));
        }
        return p;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(cantina_test::pornesteSesiune(m_view, m_deschise, QSize(900, 900))); }
    void cleanupTestCase() { cantina_test::opresteSesiune(m_view); }
    void init() { cantina_test::ziDeTest(m_demo.server, m_deschise); }
    // Qt Test runs this after a failed test too, so a folder root, clock or store date changed by
    // one test does not reach the next. Late replies are awaited first, while the test's clock and
    // date still hold.
    void cleanup()
    {
        platform::setUserFoldersRootForTests(std::nullopt);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        ceas::setAcumPentruTeste(std::nullopt);
        m_demo.server.store().setAzi(std::nullopt);
    }

    void pageOpensOnTheCurrentMonth()
    {
        CantinaRapoarteScreen *s = deschide();
        QVERIFY(s);
        // The state keeps dates as ISO text, the form also used in requests and file names, while
        // the buttons show them as day.month.year. With the test day at 15 December 2026 the
        // period runs from the 1st to the 15th.
        QCOMPARE(s->stare().deLa, u"2026-12-01"_s);
        QCOMPARE(s->stare().panaLa, u"2026-12-15"_s);
        QCOMPARE(s->findChild<QPushButton *>(u"deLa"_s)->text(), u"01.12.2026"_s);
        QCOMPARE(s->findChild<QPushButton *>(u"panaLa"_s)->text(), u"15.12.2026"_s);
        // The comparison covers the order as well as the wording, so moving a card on the page
        // means changing this list. The other tests find their cards by these same titles.
        QCOMPARE(texte(s, u"titluRaport"_s),
                 (QStringList{u"Registru de casă (cod 14-4-7A)"_s, u"Registru facturi & încasări"_s,
                              u"Registru încasări bancă"_s, u"Elevi pe plătitori (clienți)"_s,
                              u"Nomenclator materii prime"_s, u"Situația stocurilor"_s,
                              u"Registru intrări (aprovizionări)"_s, u"Rețetar (food cost)"_s}));
        QCOMPARE(texte(s, u"grupaRapoarte"_s),
                 (QStringList{u"Situații (independente de perioadă)"_s, u"Materie primă & rețetar"_s}));
        QVERIFY(s->findChild<QProgressBar *>(u"progres"_s)->isHidden());
        // Opening the page asks the server nothing.
        QVERIFY(m_demo.server.requests().isEmpty());
        saveScreenshot(m_view.get(), u"cantina_rapoarte"_s);

        // On the first of a month the period is that one day.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 1), QTime(7, 0)));
        // A second page is needed because the first keeps the period it was opened with; the clock
        // must be moved before the new one is built.
        CantinaRapoarteScreen *intai = deschide();
        QCOMPARE(intai->stare().deLa, u"2026-12-01"_s);
        QCOMPARE(intai->stare().panaLa, u"2026-12-01"_s);
    }

    void datesArePickedAndAStartAfterTheEndIsKept()
    {
        // The end stays at 15 December, so picking the 20th as the start gives a reversed period.
        // The page must neither swap the dates nor pull one towards the other.
        CantinaRapoarteScreen *s = deschide();
        alegeZi(s, u"deLa"_s, QDate(2026, 12, 20));
        QTRY_COMPARE(s->stare().deLa, u"2026-12-20"_s);
        QCOMPARE(s->findChild<QPushButton *>(u"deLa"_s)->text(), u"20.12.2026"_s);
        // A dismissed picker changes nothing.
        s->findChild<QPushButton *>(u"panaLa"_s)->click();
        auto *p = dialogDeschis<kit::DialogData>(s, u"alegeData"_s);
        QVERIFY(p);
        // The calendar opens on the day the field already holds, so confirming without a choice
        // would keep it.
        QCOMPARE(p->camp()->data(), std::optional<QDate>(QDate(2026, 12, 15)));
        p->reject();
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(s->stare().panaLa, u"2026-12-15"_s);
        // The reports are asked for with the period as chosen.
        const QString cale = ruleaza(s, u"Registru intrări (aprovizionări)"_s);
        // Both the file name and the request body carry the reversed dates as they stand, 20
        // before 15.
        QCOMPARE(QFileInfo(cale).fileName(), u"Intrari_2026-12-20_2026-12-15.pdf"_s);
        QCOMPARE(m_demo.server.last(u"cantina_intrari"_s).json.toObject(),
                 test_fixture::obj(R"({"de_la":"2026-12-20","pana_la":"2026-12-15"})"));
    }

    // Each card reads its records, then the header and the settings, saves its file under
    // its name in Downloads (replacing an earlier one) and opens it with a green message.
    void eachReportIsSavedUnderItsName_data()
    {
        // Each row gives the card's title, the request it must send, the exact body of that
        // request, the file name and a phrase expected in the document. The payers' report has no
        // row because its card opens a dialog first; thePayerPicker covers it.
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QJsonObject>("corp");
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QString>("inDocument");
        const QJsonObject perioada = test_fixture::obj(R"({"de_la":"2026-11-01","pana_la":"2026-11-30"})");
        QTest::newRow("cash register") << u"Registru de casă (cod 14-4-7A)"_s << u"cantina_registru_casa"_s << perioada
                                       << u"Registru_casa_2026-11-01_2026-11-30.pdf"_s
                                       << u"REGISTRU DE CASĂ (cod 14-4-7A) Perioada: 01.11.2026 – 30.11.2026"_s;
        // Besides the period, this request carries a fixed filter on the state, and the bank one
        // below does the same with the channel. The body is compared whole, so an extra or missing
        // key fails the row.
        QTest::newRow("invoices") << u"Registru facturi & încasări"_s << u"cantina_facturi"_s
                                  << test_fixture::obj(R"({"stare":"emisa","de_la":"2026-11-01","pana_la":"2026-11-30"})")
                                  << u"Registru_facturi_2026-11-01_2026-11-30.pdf"_s
                                  << u"REGISTRU FACTURI ȘI ÎNCASĂRI Perioada: 01.11.2026 – 30.11.2026"_s;
        QTest::newRow("bank") << u"Registru încasări bancă"_s << u"cantina_incasari"_s
                              << test_fixture::obj(R"({"canal":"banca","de_la":"2026-11-01","pana_la":"2026-11-30"})")
                              << u"Registru_incasari_banca_2026-11-01_2026-11-30.pdf"_s
                              << u"REGISTRU ÎNCASĂRI PRIN BANCĂ Perioada: 01.11.2026 – 30.11.2026"_s;
        // Reports that do not depend on the period send an empty body and have no dates in the
        // file name. Their heading still prints a period, with the end date on both sides:
        // 30.11.2026 twice, although the start was set to 1 November.
        QTest::newRow("raw materials ignore the start") << u"Nomenclator materii prime"_s << u"cantina_ingrediente"_s
                                                        << QJsonObject() << u"Materii_prime.pdf"_s
                                                        << u"Perioada: 30.11.2026 – 30.11.2026"_s;
        // Sends the same request as the raw materials row, so only the file name and the heading
        // tell the two reports apart.
        QTest::newRow("stock") << u"Situația stocurilor"_s << u"cantina_ingrediente"_s << QJsonObject()
                               << u"Stocuri.pdf"_s << u"(materie primă) Perioada: 30.11.2026 – 30.11.2026"_s;
        QTest::newRow("entries") << u"Registru intrări (aprovizionări)"_s << u"cantina_intrari"_s << perioada
                                 << u"Intrari_2026-11-01_2026-11-30.pdf"_s
                                 << u"(aprovizionări) Perioada: 01.11.2026 – 30.11.2026"_s;
        QTest::newRow("recipes") << u"Rețetar (food cost)"_s << u"cantina_retete"_s << QJsonObject()
                                 << u"Retete_food_cost.pdf"_s << u"PRODUCȚIE Perioada: 30.11.2026 – 30.11.2026"_s;
    }
    void eachReportIsSavedUnderItsName()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, actiune);
        QFETCH(QJsonObject, corp);
        QFETCH(QString, fisier);
        QFETCH(QString, inDocument);
        CantinaRapoarteScreen *s = deschide();
        // Both dates are moved to November, away from the default, so a report that ignored the
        // chosen period could not pass by chance.
        alegeZi(s, u"deLa"_s, QDate(2026, 11, 1));
        alegeZi(s, u"panaLa"_s, QDate(2026, 11, 30));
        QTRY_COMPARE(s->stare().panaLa, u"2026-11-30"_s);
        // The expected path is worked out before the run, and a five-byte file is put there. If
        // the report did not replace it, the later check for "%PDF-" at the start would fail.
        const QString asteptat = QDir(platform::downloadsOrTemporaryFolder()).filePath(fisier);
        QFile vechi(asteptat);
        QVERIFY(vechi.open(QIODevice::WriteOnly));
        vechi.write("vechi");
        vechi.close();

        const QString cale = ruleaza(s, titlu);
        QCOMPARE(cale, asteptat);
        QCOMPARE(m_demo.server.last(actiune).json.toObject(), corp);
        // The header and the settings are read exactly once per run; a repeated request would fail
        // here even if the document came out right.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_antet"_s), 1);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari"_s), 1);
        // The snack bar is compared as text and colour together: green marks success, and the red
        // #f44336 is what the failure tests look for.
        QCOMPARE(cantina_test::snack(s), std::make_pair(QString(u"Salvat: "_s + QDir::toNativeSeparators(cale)), u"#4caf50"_s));
        QCOMPARE(m_deschise, QList<QUrl>{QUrl::fromLocalFile(cale)});
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        // The words are joined into one string, so a row's phrase can run from the title straight
        // on into the period.
        const QString t = pdf_pagini::textInOrdine(c.cuvinte, 1);
        QVERIFY2(t.contains(inDocument), qPrintable(t));
        // The school's name, address and tax id head every report, beside the canteen's own
        // phone and e-mail.
        QVERIFY2(t.startsWith(u"Școala Gimnazială Nr. 1 Demo Str. Școlii nr. 1, Demo · CUI 12345678 0234 000 000 · "
                              u"cantina@demo.ro"_s),
                 qPrintable(t));
        // The run must also release the page: no longer busy, and the cards enabled for the next
        // report.
        QVERIFY(!s->stare().busy);
        QVERIFY(s->carduri().first()->isEnabled());
    }

    void aFailureEndsTheRunInRed_data()
    {
        // The rows refuse in turn each of the three requests a recipe report makes, so a failure
        // at any stage must end the run the same way.
        QTest::addColumn<QString>("actiune");
        QTest::newRow("the records") << u"cantina_retete"_s;
        QTest::newRow("the unit header") << u"cantina_antet"_s;
        QTest::newRow("the settings") << u"cantina_setari"_s;
    }
    void aFailureEndsTheRunInRed()
    {
        QFETCH(QString, actiune);
        CantinaRapoarteScreen *s = deschide();
        // An earlier test may have left this file in Downloads, and the check below that nothing
        // was written would then fail for the wrong reason.
        QFile::remove(QDir(platform::downloadsOrTemporaryFolder()).filePath(u"Retete_food_cost.pdf"_s));
        // The refusal comes with HTTP status 200 and success set to false, so the page has to go
        // by the body and not the status. The server's own message must reach the user.
        m_demo.server.injectFault(actiune, test_fixture::fault(200, R"({"success":false,"message":"Refuzat de server."})"));
        QCOMPARE(ruleaza(s, u"Rețetar (food cost)"_s), QString());
        const auto [text, culoare] = cantina_test::snack(s);
        QVERIFY2(text.contains(u"Refuzat de server."_s), qPrintable(text));
        QCOMPARE(culoare, u"#f44336"_s);
        QVERIFY(!QFileInfo::exists(QDir(platform::downloadsOrTemporaryFolder()).filePath(u"Retete_food_cost.pdf"_s)));
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(!s->stare().busy);
        QVERIFY(s->carduri().first()->isEnabled());
    }

    // A file that cannot be written ends the run in red and opens nothing; with no Downloads
    // folder the report goes to the temporary one, named by its path (never said to be open),
    // and is handed to its program.
    void aFileThatCannotBeWrittenAndNoDownloadsFolder()
    {
        CantinaRapoarteScreen *s = deschide();
        const QString blocat = QDir(platform::downloadsOrTemporaryFolder()).filePath(u"Retete_food_cost.pdf"_s);
        QFile::remove(blocat);
        QVERIFY(QDir().mkpath(blocat));   // a folder where the file should go
        QCOMPARE(ruleaza(s, u"Rețetar (food cost)"_s), QString());
        // The folder goes away before the message is checked, so a failure in those checks cannot
        // leave it blocking the recipe report in later tests.
        QVERIFY(QDir(blocat).removeRecursively());
        const std::pair<QString, QString> refuz = cantina_test::snack(s);
        QVERIFY2(refuz.first.startsWith(u"Fișierul nu a putut fi scris"_s), qPrintable(refuz.first));
        QCOMPARE(refuz.second, u"#f44336"_s);
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(!s->stare().busy);

        // An empty directory becomes the root of the user folders, so there is no Downloads inside
        // it and the report has to fall back to the temporary folder.
        QTemporaryDir faraDescarcari;
        platform::setUserFoldersRootForTests(faraDescarcari.path());
        const QString cale = ruleaza(s, u"Rețetar (food cost)"_s);
        // Read while the replaced root is still in force, so the expected folder is found under
        // the same conditions as the run that wrote the file.
        const QString temporar = platform::privateTemporaryFolder();
        platform::setUserFoldersRootForTests(std::nullopt);
        QCOMPARE(cale, QDir(temporar).filePath(u"Retete_food_cost.pdf"_s));
        QVERIFY(QFileInfo(cale).size() > 0);
        QCOMPARE(m_deschise, QList<QUrl>{QUrl::fromLocalFile(cale)});
        const std::pair<QString, QString> nota = cantina_test::snack(s);
        QCOMPARE(nota.first, u"Salvat: "_s + QDir::toNativeSeparators(cale));
        QCOMPARE(nota.second, u"#4caf50"_s);
        // The first, failed run showed a snack bar too, and it may still be among the page's
        // children; the last one belongs to the successful run.
        QCOMPARE(s->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
        saveScreenshot(m_view.get(), u"cantina_rapoarte_fara_descarcari"_s);
    }

    // While a report runs every card is disabled and the dates stay usable.
    void oneReportAtATime()
    {
        CantinaRapoarteScreen *s = deschide();
        // The 1.5 second delay keeps the run open while the checks below look at the busy page.
        m_demo.server.injectFault(u"cantina_ingrediente"_s, raspunsIntarziat(R"({"ingrediente":[]})", 1500));
        QSignalSpy gata(s, &CantinaRapoarteScreen::raportTerminat);
        clicRaport(card(s, u"Situația stocurilor"_s));
        QTRY_VERIFY(s->stare().busy);
        for (kit::CardClic *c : s->carduri())
            QVERIFY(!c->isEnabled());
        QVERIFY(!s->findChild<QProgressBar *>(u"progres"_s)->isHidden());
        QVERIFY(s->findChild<QPushButton *>(u"deLa"_s)->isEnabled());
        QVERIFY(s->findChild<QPushButton *>(u"panaLa"_s)->isEnabled());
        saveScreenshot(m_view.get(), u"cantina_rapoarte_ocupat"_s);
        // This click lands on a disabled card and must be lost, not queued: afterwards there is no
        // recipe request, and the one finished report is the stock one.
        clicRaport(card(s, u"Rețetar (food cost)"_s));
        QVERIFY(gata.wait(20000));
        QCOMPARE(QFileInfo(gata.at(0).at(0).toString()).fileName(), u"Stocuri.pdf"_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_retete"_s), 0);
        QCOMPARE(gata.size(), 1);
        for (kit::CardClic *c : s->carduri())
            QVERIFY(c->isEnabled());
        QVERIFY(s->findChild<QProgressBar *>(u"progres"_s)->isHidden());
    }

    // A long period's register is laid out while the page keeps answering under its bar.
    void aLongRegisterIsBuiltUnderTheBusyBar()
    {
        // 3000 movements make the register long enough for its layout to take noticeable time. The
        // amounts are text, as in "10.00", and only the document number differs between rows.
        QJsonArray miscari;
        for (int i = 0; i < 3000; ++i)
            miscari.append(QJsonObject{{u"tip"_s, u"incasare"_s}, {u"data"_s, u"2026-11-02"_s},
                                       {u"document"_s, u"CH %1"_s.arg(i)}, {u"descriere"_s, u"Abonament"_s},
                                       {u"suma"_s, u"10.00"_s}, {u"sold"_s, u"10.00"_s}});
        const QJsonObject registru{{u"sold_initial"_s, u"0"_s}, {u"miscari"_s, miscari}};
        CantinaRapoarteScreen *s = deschide();
        m_demo.server.injectFault(u"cantina_registru_casa"_s,
                                  raspunsIntarziat(QJsonDocument(registru).toJson(QJsonDocument::Compact), 1));
        QSignalSpy gata(s, &CantinaRapoarteScreen::raportTerminat);
        clicRaport(card(s, u"Registru de casă (cod 14-4-7A)"_s));
        // The settings are the last thing a run asks for, so from here on nearly all the time
        // measured goes into building the document.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari"_s), 1);
        int bataiPanaLaSfarsit = 0;
        QTimer ceasEcran;
        // Counts beats only until the report ends. The timer runs on the page's own thread, so a
        // layout that held that thread would leave the count near zero.
        connect(&ceasEcran, &QTimer::timeout, this, [&] { bataiPanaLaSfarsit += gata.isEmpty() ? 1 : 0; });
        QElapsedTimer durata;
        durata.start();
        ceasEcran.start(20);
        // The wait runs the event loop, which is what lets both the timer and the page work
        // meanwhile.
        QVERIFY(gata.wait(60000));
        const qint64 ms = durata.elapsed();
        QVERIFY(s->stare().busy == false);
        // The page's own clock kept ticking while the register was laid out: about one beat in
        // five of the 20 ms ones at least (an optimised build may finish before many are due).
        QVERIFY2(bataiPanaLaSfarsit >= ms / 100, qPrintable(u"%1 bătăi în %2 ms"_s.arg(bataiPanaLaSfarsit).arg(ms)));
        // The size shows that the rows really went into the document, so the beats were not
        // counted over an almost empty one.
        QVERIFY(QFileInfo(gata.at(0).at(0).toString()).size() > 50000);
    }

    // A page left while its records load asks for nothing more and writes nothing; a page
    // left after the header was asked for still gets its document.
    void aRunWhosePageWentAway()
    {
        const QString stocuri = QDir(platform::downloadsOrTemporaryFolder()).filePath(u"Stocuri.pdf"_s);
        // The file's presence is the test's evidence in both halves, so a copy left by an earlier
        // test must go first.
        QFile::remove(stocuri);
        CantinaRapoarteScreen *s = deschide();
        m_demo.server.injectFault(u"cantina_ingrediente"_s, raspunsIntarziat(R"({"ingrediente":[]})", 800));
        clicRaport(card(s, u"Situația stocurilor"_s));
        QTRY_VERIFY(s->stare().busy);
        // The page is popped while its records are still on the way, so s must not be touched
        // again until it is given a new page.
        routerProvider().pop();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // The records did arrive after the page had gone, but the run stopped there: the header,
        // the next step, was never asked for.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_antet"_s), 0);
        QVERIFY(!QFileInfo::exists(stocuri));
        QVERIFY(m_deschise.isEmpty());

        s = deschide();
        // The log is emptied so that the count of settings requests below belongs to this second
        // run alone.
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"cantina_setari"_s, raspunsIntarziat(R"({"setari":{}})", 800));
        clicRaport(card(s, u"Situația stocurilor"_s));
        // Seeing the settings request proves the run has gone past the header. Its answer is held
        // back 800 ms, so the page goes away before the document can be built.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari"_s), 1);
        routerProvider().pop();
        // With the page gone there is no finishing signal to wait for, so the file and then the
        // list of opened URLs are watched instead.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(stocuri), 10000);
        QTRY_COMPARE(m_deschise.size(), 1);
    }

    // Goes through the dialog twice: first the list, the filter and cancelling, then a payer
    // chosen by keyboard, down to the document made for that payer alone.
    void thePayerPicker()
    {
        CantinaRapoarteScreen *s = deschide();
        _ClientPickerDialog *p = picker(s);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), u"Raport elevi pe client"_s);
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject(), QJsonObject());
        kit::ListaCarduri *lista = lista_fixture::lista(p, u"listaClientiRaport"_s);
        QCOMPARE(lista_fixture::titluri(lista),
                 (QStringList{u"Ionescu C. Andrei"_s, u"Vasilescu Elena"_s, u"Demo Catering SRL"_s}));
        // The badges are read from the model's rows in list order, so they line up with the titles
        // above: two PF payers, then one PJ.
        QStringList insigne;
        for (const kit::RandCard &r : lista->model()->randuri())
            insigne << r.textIcon;
        QCOMPARE(insigne, (QStringList{u"PF"_s, u"PF"_s, u"PJ"_s}));
        QCOMPARE(lista_fixture::subtitluri(lista).first(), u"1850305041122 · 1 elevi"_s);
        saveScreenshot(p, u"cantina_rapoarte_picker"_s);
        // The filter runs here, over the name, the CNP and the CUI.
        QTest::keyClicks(p->cautare(), u" VASI"_s);
        // The text was typed with a leading space and in capitals, yet it finds "Vasilescu": the
        // filter ignores outer spaces and letter case.
        QCOMPARE(lista_fixture::titluri(lista), QStringList{u"Vasilescu Elena"_s});
        p->cautare()->setText(u"zzz"_s);
        QCOMPARE(texte(lista, u"textGol"_s), QStringList{u"Niciun client."_s});
        // Cancelling sends nothing.
        m_demo.server.clearRequests();
        // The log was cleared just before, because opening the dialog had already sent the request
        // for the payers.
        p->findChild<QPushButton *>(u"renunta"_s)->click();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(m_demo.server.requests().isEmpty());
        QVERIFY(!s->stare().busy);

        // A payer picked sends its id.
        p = picker(s);
        QVERIFY(p);
        // The spy is set up before the choice, since picking a row starts the run directly.
        QSignalSpy gata(s, &CantinaRapoarteScreen::raportTerminat);
        p->cautare()->setText(u"1850305"_s);
        // By keys: Tab to the list, its only row, Enter.
        lista = lista_fixture::lista(p, u"listaClientiRaport"_s);
        // The typed digits occur in only one payer's CNP. The single row matters, because row 0 is
        // chosen below without looking at its name.
        QCOMPARE(lista->model()->rowCount(), 1);
        QVERIFY(lista_fixture::tabPana(p->cautare(), lista->vedere()));
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QVERIFY(gata.wait(20000));
        QCOMPARE(QFileInfo(gata.at(0).at(0).toString()).fileName(), u"Elevi_pe_clienti.pdf"_s);
        // The body holds the chosen payer's id and nothing else; the period is not sent for this
        // report.
        QCOMPARE(m_demo.server.last(u"cantina_raport_clienti_elevi"_s).json.toObject(),
                 test_fixture::obj(R"({"id_client":1})"));
        QFile f(gata.at(0).at(0).toString());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pdf_pagini::Citire c = pdf_pagini::citeste(f.readAll());
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY2(pdf_pagini::textInOrdine(c.cuvinte, 1).contains(u"1 clienți · 1 elevi 1. [PF] Ionescu C. Andrei"_s),
                 qPrintable(pdf_pagini::textInOrdine(c.cuvinte, 1)));
    }

    // A failed load shows "Niciun client." and "Toți clienții" still asks for every payer.
    void allPayersAfterAFailedLoad()
    {
        CantinaRapoarteScreen *s = deschide();
        // A plain-text answer with status 500, so there is no JSON message for the dialog to show.
        m_demo.server.injectFault(u"cantina_clienti"_s, test_fixture::fault(500, "x", "text/plain"));
        _ClientPickerDialog *p = picker(s);
        QVERIFY(p);
        QCOMPARE(texte(lista_fixture::lista(p, u"listaClientiRaport"_s), u"textGol"_s), QStringList{u"Niciun client."_s});
        // The failed load stays quiet: the empty list is its only sign, and no snack bar appears.
        QVERIFY(cantina_test::snack(s).first.isEmpty());
        QSignalSpy gata(s, &CantinaRapoarteScreen::raportTerminat);
        p->findChild<QPushButton *>(u"totiClientii"_s)->click();
        QVERIFY(gata.wait(20000));
        // An empty body, without id_client, is how all the payers are asked for. It does not
        // depend on the list, so the failed load does not matter.
        QCOMPARE(m_demo.server.last(u"cantina_raport_clienti_elevi"_s).json.toObject(), QJsonObject());
        QFile f(gata.at(0).at(0).toString());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pdf_pagini::Citire c = pdf_pagini::citeste(f.readAll());
        VERIDAN_CHECK_TOOL(c.unealta);
        // The three payers are the same number the picker lists when its load succeeds, so the
        // report was not narrowed to the empty list on screen.
        QVERIFY(pdf_pagini::textInOrdine(c.cuvinte, 1).contains(u"3 clienți · 3 elevi"_s));
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstCantinaRapoarteScreen)
#include "tst_cantina_rapoarte_screen.moc"
