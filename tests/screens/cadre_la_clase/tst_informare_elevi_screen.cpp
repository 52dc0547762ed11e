/*
 * Exercises the screen that sends announcements to classes: which classes are ticked, which PDF is
 * accepted, what a send does to the inputs and how past announcements are shown. A new screen is
 * built and loaded before each test, on a login shared by all of them, and checks read its state,
 * its widgets and the demo server's recorded requests. Injected faults replace or delay single
 * server actions to reach refusals and the moments while a reply is pending. Sent announcements
 * stay in the demo server after a test, as init() clears only faults, requests and recorded
 * openings.
 */
#include "screens/cadre_la_clase/informare_elevi_screen.h"

#include "cadre_la_clase_fixture.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The announcements over the stand-in: the classes and their selection, the PDF's checks,
// sending with its result, and the history with a past announcement's PDF.
class TstInformareEleviScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    QTemporaryDir m_dir;
    // Uses m_dialoguri by pointer, and that member is destroyed before this one; cleanup() has
    // already released the screen by then.
    std::unique_ptr<InformareEleviScreen> m_ecran;
    platform::FakeFileDialogs m_dialoguri;
    cadre_la_clase_test::DeschideriInregistrate m_deschiderile;
    QStringList &m_deschise = m_deschiderile.cai;

    // By default the file begins with the 9 bytes of a PDF signature. marime is the final size: 10
    // gives the signature and one zero byte, and less than 9 would cut it. An empty path comes
    // back if the file cannot be opened.
    QString fisier(const QString &nume, qint64 marime, const QByteArray &inceput = "%PDF-1.4\n")
    {
        const QString cale = m_dir.filePath(nume);
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(inceput);
        f.resize(marime);
        return cale;
    }
    // An empty string stands for "nothing was emitted", which thePdfsChecks() uses to expect no
    // refusal.
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    kit::ListaCarduri *lista() { return lista_fixture::lista(m_ecran.get(), u"listaDestinatari"_s); }
    // A click on the class's box; false when the row has none.
    bool bifeaza(int idClasa) { return lista_fixture::bifeaza(lista(), lista()->model()->randCuId(idClasa)); }
    // The button's text carries the number of classes and pupils, so the tests read the effect of
    // a tick from it.
    QString butonTrimite() { return m_ecran->findChild<QPushButton *>(u"trimite"_s)->text(); }
    void completeaza(const QString &titlu = u"Serbare de Crăciun"_s)
    {
        m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->setText(titlu);
        m_ecran->findChild<QPlainTextEdit *>(u"text"_s)->setPlainText(u"Vineri, ora 10, în sala de sport."_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for all tests; the screen built in init() needs the session in order to load.
        QVERIFY(cadre_la_clase_test::intraCaSecretar());
    }
    void init()
    {
        // Cleared before the screen is created, so that its load meets no fault left behind by
        // another test.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        m_ecran = std::make_unique<InformareEleviScreen>();
        m_ecran->setFileDialogs(&m_dialoguri);
        m_ecran->resize(1200, 760);
        m_ecran->show();
        QSignalSpy incarcat(m_ecran.get(), &InformareEleviScreen::incarcat);
        // Returns false if the load has not ended within 5 seconds, and the test is then not run
        // on a half-filled screen.
        QVERIFY(incarcat.wait(5000));
    }
    void cleanup() { m_ecran.reset(); }

    // Every class with pupils is selected at first; one without can never be.
    void classesAndTheirCounts()
    {
        const InformareEleviScreen::Stare &s = m_ecran->stare();
        QCOMPARE(s.clase.size(), 4);
        // Class 14 is the one missing: it has no active pupils, so it is left out even though the
        // rest start ticked.
        QCOMPARE(s.selectie, (QSet<int>{11, 12, 13}));
        // No pupils: a greyed box that neither a click nor Space ticks.
        const int fara = lista()->model()->randCuId(14);
        QVERIFY(lista()->model()->rand(fara).bifaInactiva);
        // The result tells that the row has a box to click; that the click had no effect is
        // checked after the key press.
        QVERIFY(bifeaza(14));
        lista()->vedere()->setFocus();
        lista()->setRandCurent(fara);
        QTest::keyClick(lista()->vedere(), Qt::Key_Space);
        QCOMPARE(lista()->model()->rand(fara).bifa, std::optional<bool>(false));
        QCOMPARE(s.selectie, (QSet<int>{11, 12, 13}));
        QVERIFY(!lista()->model()->rand(lista()->model()->randCuId(11)).bifaInactiva);
        QCOMPARE(lista()->model()->rand(lista()->model()->randCuId(14)).subtitlu, u"fără elevi activi"_s);
        QCOMPARE(m_ecran->findChild<QLabel *>(u"rezumat"_s)->text(),
                 u"Clasele unității: 4   ·   8 elevi activi, 4 cu aplicația instalată"_s);
        QCOMPARE(butonTrimite(), u"Trimite la 3 clase (8 elevi)"_s);
        QVERIFY(bifeaza(12));
        // Class 12 takes 2 pupils with it, 8 − 2 = 6. The number with the application stays 4 in
        // the label below, so none of those 2 has it installed.
        QCOMPARE(butonTrimite(), u"Trimite la 2 clase (6 elevi)"_s);
        QCOMPARE(lista()->model()->rand(lista()->model()->randCuId(12)).bifa, std::optional<bool>(false));
        QCOMPARE(m_ecran->findChild<QLabel *>(u"bifate"_s)->text(),
                 u"Bifate: 2 clase   ·   6 elevi   ·   4 cu aplicația"_s);
        apasa(m_ecran.get(), u"selNiciuna"_s);
        QCOMPARE(butonTrimite(), u"Trimite la 0 clase (0 elevi)"_s);
        apasa(m_ecran.get(), u"selToate"_s);
        // "All" means all that can be selected, so 14 is again left out.
        QCOMPARE(s.selectie, (QSet<int>{11, 12, 13}));
        QCOMPARE(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->maxLength(), 300);
        saveScreenshot(m_ecran.get(), u"informare_elevi"_s);
    }

    void thePdfsChecks_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QByteArray>("inceput");
        QTest::addColumn<QString>("refuz");
        // The limit is 1.5 × 1048576 = 1572864 bytes, and the size equal to it is accepted. The
        // upper-case name shows that the extension is compared without regard to case.
        QTest::newRow("1.5 MiB exactly, upper case") << u"A.PDF"_s << qint64(1572864) << QByteArray("%PDF-1.4\n") << QString();
        // 1572865 / 1048576 rounds to 1.50, so the message shows the same figure as the limit
        // although the file is one byte over it.
        QTest::newRow("one byte over") << u"b.pdf"_s << qint64(1572865) << QByteArray("%PDF-1.4\n")
                                       << u"PDF-ul are 1.50 MB — limita forumului este 1,5 MB."_s;
        // Both the size and the content would pass here, so the name alone causes the refusal.
        QTest::newRow("not named .pdf") << u"c.docx"_s << qint64(100) << QByteArray("%PDF-1.4\n")
                                        << u"Se acceptă doar fișiere PDF."_s;
        // Only the name and the size are asked about, never what the file holds.
        QTest::newRow("named .pdf, other content") << u"d.pdf"_s << qint64(100) << QByteArray("PK\x03\x04") << QString();
    }
    void thePdfsChecks()
    {
        QFETCH(QString, nume);
        QFETCH(qint64, marime);
        QFETCH(QByteArray, inceput);
        QFETCH(QString, refuz);
        QSignalSpy mesaje(m_ecran.get(), &InformareEleviScreen::mesaj);
        // A file that is always accepted is picked first, and the row's own file second. This lets
        // a refusal show that the earlier choice is kept.
        m_dialoguri.pathAnswers = {fisier(u"inainte.pdf"_s, 10), fisier(nume, marime, inceput)};
        auto *alege = m_ecran->findChild<QPushButton *>(u"ataseazaPdf"_s);
        QTest::mouseClick(alege, Qt::LeftButton);
        QCOMPARE(alege->text(), u"Schimbă PDF-ul"_s);
        QTest::mouseClick(alege, Qt::LeftButton);
        // For an accepted file refuz is empty, and so is the result of ultimul() when no message
        // has been emitted.
        QCOMPARE(ultimul(mesaje), refuz);
        QCOMPARE(m_ecran->stare().pdf->nume, refuz.isEmpty() ? nume : u"inainte.pdf"_s);
        QCOMPARE(m_ecran->findChild<QLabel *>(u"textFisier"_s)->text().startsWith(m_ecran->stare().pdf->nume + u"  ("_s),
                 true);
    }

    // After a send the inputs are emptied and the selection stays; after a failure all stay.
    void sendingAndItsResult()
    {
        QSignalSpy mesaje(m_ecran.get(), &InformareEleviScreen::mesaj);
        // With nothing filled in, the title is what is asked for first, and the flow ends without
        // a dialog, so it can be awaited directly.
        awaitVoid(m_ecran->_trimiteInformarea());
        QCOMPARE(ultimul(mesaje), u"Scrie titlul informării."_s);
        completeaza();
        m_dialoguri.pathAnswers = {fisier(u"program.pdf"_s, 2048)};
        m_ecran->_alegePdf();
        // By keys: the class's row, Space.
        lista()->vedere()->setFocus();
        // Classes start ticked, so Space unticks 13 and leaves 11 and 12 for the send.
        lista()->setRandCurent(lista()->model()->randCuId(13));
        QTest::keyClick(lista()->vedere(), Qt::Key_Space);
        QVERIFY(!m_ecran->stare().selectie.contains(13));

        // A failure is said in the red bar once the confirmation is closed; all inputs stay.
        m_demo.server.injectFault(u"informare_trimite"_s, fault(500, R"({"success":false,"message":"Serviciul e oprit."})"));
        // The flow is kept and awaited after the confirmation is answered, since it cannot end
        // while that dialog is open.
        auto esuat = m_ecran->_trimiteInformarea();
        QPointer<QDialog> refuzat = dialogDeschis(m_ecran.get(), u"dialogConfirmaInformare"_s);
        apasa(refuzat, u"confirmaTrimite"_s);
        awaitVoid(std::move(esuat));
        QVERIFY(!refuzat || !refuzat->isVisible());
        QCOMPARE(ultimul(mesaje), u"Serviciul e oprit."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Serviciul e oprit."_s), u"background:#b71c1c"_s);
        QCOMPARE(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->text(), u"Serbare de Crăciun"_s);
        QVERIFY(m_ecran->stare().pdf);
        // The second try must reach the server's normal reply, so the fault is removed first; the
        // title, text and PDF of the failed try are used again unchanged.
        m_demo.server.clearFaults();

        auto trimite = m_ecran->_trimiteInformarea();
        auto *confirmare = dialogDeschis(m_ecran.get(), u"dialogConfirmaInformare"_s);
        // Of 8 pupils in total, 4 with the application, class 13 accounts for 2 and 1, which
        // leaves 6 and 3.
        QCOMPARE(test_fixture::texte(confirmare, u"frazaConfirmare"_s).first(),
                 u"Informarea apare în aplicația elevilor și părinților la „Anunțuri\", ca mesaj de la „Secretariat\", "
                 u"pentru 2 clase (6 elevi, dintre care 3 au aplicația instalată)."_s);
        apasa(confirmare, u"confirmaTrimite"_s);
        auto *rezultat = dialogDeschis(m_ecran.get(), u"dialogInformareTrimisa"_s);
        QVERIFY(rezultat);
        QVERIFY(test_fixture::texte(rezultat, QString()).contains(u"Clase: 2   ·   Elevi: 6   ·   Cu aplicația: 3"_s));
        QVERIFY(test_fixture::texte(rezultat, QString()).contains(u"PDF atașat: program.pdf"_s));
        // A line per class addressed, in the reply's order.
        QLabel *clase = rezultat->findChild<QLabel *>(u"claseInformate"_s);
        QVERIFY(clase);
        const QStringList linii = clase->text().split(u'\n');
        // Classes 11 and 12 were addressed, so there are two lines; each must have a bullet, a
        // dash between its parts and the number of pupils at its end.
        QCOMPARE(linii.size(), 2);
        for (const QString &t : linii)
            QVERIFY2(t.startsWith(u"• "_s) && t.endsWith(u" elevi"_s) && t.contains(u" — "_s), qPrintable(t));
        saveScreenshot(rezultat, u"informare_trimisa"_s);
        apasa(rezultat, u"inchide"_s);
        awaitVoid(std::move(trimite));
        QVERIFY(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->text().isEmpty());
        QVERIFY(m_ecran->findChild<QPlainTextEdit *>(u"text"_s)->toPlainText().isEmpty());
        QVERIFY(!m_ecran->stare().pdf);
        // The classes stay as they were, with 13 still unticked, and are not set back to the
        // initial choice.
        QCOMPARE(m_ecran->stare().selectie, (QSet<int>{11, 12}));
    }

    // The confirmation only asks; the send goes once it is closed, the button turning and
    // disabled meanwhile. An accepted send shows its result and empties the inputs; a refusal
    // or an HTTP error is said in the red bar and keeps them.
    void theSendAfterItsConfirmation_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // Fills both columns with one row per kind of reply; the int is turned back into the enum
        // in the test.
        test_fixture::randuriSalvare(u"send"_s);
    }
    void theSendAfterItsConfirmation()
    {
        QFETCH(int, raspuns);
        const auto fel = test_fixture::Raspuns(raspuns);
        QSignalSpy gata(m_ecran.get(), &InformareEleviScreen::gata);
        QSignalSpy mesaje(m_ecran.get(), &InformareEleviScreen::mesaj);
        test_fixture::tasteaza(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s), u"Serbare"_s);
        auto *text = m_ecran->findChild<QPlainTextEdit *>(u"text"_s);
        text->setFocus();
        QTest::keyClicks(text, u"Vineri, ora 10."_s);
        auto *trimite = m_ecran->findChild<QPushButton *>(u"trimite"_s);
        // No class has to be ticked first, because those with pupils are selected as soon as the
        // screen has loaded.
        QTest::mouseClick(trimite, Qt::LeftButton);
        QPointer<QDialog> d = dialogDeschis(m_ecran.get(), u"dialogConfirmaInformare"_s);
        QVERIFY(d);
        // The reply is prepared while the dialog is still open. A refusal is a reply with status
        // 200 and success false, an HTTP error has status 500; both end the same way on the
        // screen. All three are delayed by 400 so that the busy button can be observed.
        if (fel == test_fixture::Raspuns::Acceptat)
            m_demo.server.injectFault(u"informare_trimite"_s, test_fixture::raspunsLent(400));
        else if (fel == test_fixture::Raspuns::Refuzat)
            m_demo.server.injectFault(u"informare_trimite"_s,
                                      fault(200, R"({"success":false,"message":"Prea multe informări azi."})", 400));
        else
            m_demo.server.injectFault(u"informare_trimite"_s, fault(500, R"({"success":false,"message":"Eroare internă"})", 400));
        // The confirmation is still open, so nothing may have been sent yet.
        QCOMPARE(m_demo.server.count(u"informare_trimite"_s), 0);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirmaTrimite"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_COMPARE(m_demo.server.count(u"informare_trimite"_s), 1);
        // Holds only between the arrival of the request and its delayed reply, hence straight
        // after the count is reached.
        QVERIFY(!trimite->isEnabled());
        QVERIFY(trimite->findChild<QObject *>(u"cercRotitor"_s));
        if (fel == test_fixture::Raspuns::Acceptat) {
            auto *rezultat = dialogDeschis(m_ecran.get(), u"dialogInformareTrimisa"_s);
            QVERIFY(rezultat);
            apasa(rezultat, u"inchide"_s);
            // The flow ends when the result dialog is closed, not when the server accepts, so the
            // dialog has to be answered before this signal can come.
            QTRY_COMPARE(gata.size(), 1);
            QVERIFY(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->text().isEmpty());
        } else {
            const QString asteptat = fel == test_fixture::Raspuns::Refuzat ? u"Prea multe informări azi."_s : u"Eroare internă"_s;
            // No result dialog stands in the way after a failure, so the signal comes by itself.
            QTRY_COMPARE(gata.size(), 1);
            QCOMPARE(ultimul(mesaje), asteptat);
            QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), asteptat), u"background:#b71c1c"_s);
            QVERIFY(!m_ecran->findChild<QDialog *>(u"dialogInformareTrimisa"_s));
            QCOMPARE(m_ecran->findChild<QLineEdit *>(u"titluInformare"_s)->text(), u"Serbare"_s);
            QCOMPARE(text->toPlainText(), u"Vineri, ora 10."_s);
        }
        // The button must be usable again after a success as well as after a failure, or a second
        // send would be impossible.
        QVERIFY(trimite->isEnabled());
        QVERIFY(!trimite->findChild<QObject *>(u"cercRotitor"_s));
    }

    // The history lists the unit's announcements only; a detail opens its PDF through the checked download.
    void theHistoryAndAPastPdf()
    {
        // The announcement is sent here first, so that the history has an entry whose PDF the
        // server really holds.
        completeaza(u"Orarul nou"_s);
        m_dialoguri.pathAnswers = {fisier(u"orar.pdf"_s, 4096)};
        m_ecran->_alegePdf();
        auto trimite = m_ecran->_trimiteInformarea();
        apasa(dialogDeschis(m_ecran.get(), u"dialogConfirmaInformare"_s), u"confirmaTrimite"_s);
        apasa(dialogDeschis(m_ecran.get(), u"dialogInformareTrimisa"_s), u"inchide"_s);
        awaitVoid(std::move(trimite));

        auto istoric = m_ecran->_istoric();
        auto *d = dialogDeschis(m_ecran.get(), u"dialogIstoricInformari"_s);
        QVERIFY(d);
        kit::ListaCarduri *informari = lista_fixture::lista(d, u"listaInformari"_s);
        QVERIFY(informari);
        const QStringList titluri = lista_fixture::titluri(informari);
        QVERIFY(titluri.contains(u"Ședința cu părinții"_s));
        // This title belongs to another unit and must not be listed.
        QVERIFY(!titluri.contains(u"Alt liceu"_s));
        // The older announcement comes last, below the one just sent.
        QCOMPARE(titluri.last(), u"Ședința cu părinții"_s);
        // The row is found by its title, because its index depends on what else the history holds,
        // including what other tests have sent.
        const int al = lista_fixture::rand(informari, u"Orarul nou"_s);
        QVERIFY(informari->model()->rand(al).subtitlu.contains(u"📎 orar.pdf"_s));
        QVERIFY(informari->model()->randuri().last().subtitlu.endsWith(u"6 răspunsuri"_s));
        saveScreenshot(d, u"informare_elevi_istoric"_s);
        lista_fixture::clic(informari, al);
        auto *detaliu = dialogDeschis(d, u"dialogDetaliuInformare"_s);
        QVERIFY(detaliu);
        QVERIFY(test_fixture::texte(detaliu, u"antetInformare"_s).first().endsWith(u"0 răspunsuri"_s));
        detaliu->findChild<QPushButton *>(u"pdfInformare"_s)->click();
        QTRY_COMPARE(m_deschise.size(), 1);
        // The name is preceded by a prefix that differs from run to run, so only the end is
        // compared.
        QVERIFY(QFileInfo(m_deschise.first()).fileName().endsWith(u"_orar.pdf"_s));
        QCOMPARE(QFileInfo(m_deschise.first()).size(), 4096);
        // Without an action, last() is the latest request of all, here the download of the PDF.
        // The session's credentials must not go along to the address of a file.
        QVERIFY(!m_demo.server.last().hasHeader("Authorization"));
        apasa(detaliu, u"inchide"_s);
        apasa(d, u"inchide"_s);
        awaitVoid(std::move(istoric));
    }

    // A past PDF whose address is relative is not looked for on the school server.
    void aRelativePastPdfAddressIsNotFetched()
    {
        // The fault mechanism is used with status 200 to supply a whole history of one entry,
        // whose pdf_url has neither scheme nor host.
        m_demo.server.injectFault(
            u"informare_istoric"_s,
            fault(200, R"({"success":true,"data":{"informari":[{"titlu":"Cu PDF relativ","continut":"x","creat_la":"2026-12-01 10:00:00",)"
                       R"("nr_clase":1,"nr_elevi":3,"nr_raspunsuri":0,"pdf_nume":"orar.pdf","pdf_marime":10,)"
                       R"("pdf_url":"/uploads/informari/orar.pdf","clase":[]}]}})"));
        QSignalSpy mesaje(m_ecran.get(), &InformareEleviScreen::mesaj);
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"istoric"_s), Qt::LeftButton);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogIstoricInformari"_s);
        QVERIFY(d);
        kit::ListaCarduri *informari = lista_fixture::lista(d, u"listaInformari"_s);
        QVERIFY(informari);
        lista_fixture::clic(informari, lista_fixture::rand(informari, u"Cu PDF relativ"_s));
        auto *detaliu = dialogDeschis(d, u"dialogDetaliuInformare"_s);
        QVERIFY(detaliu);
        // Counted after both dialogs are open, so that their own requests are included and any
        // increase could come only from the PDF button.
        const qsizetype cereri = m_demo.server.requests().size();
        detaliu->findChild<QPushButton *>(u"pdfInformare"_s)->click();
        QTRY_COMPARE(ultimul(mesaje), u"Adresa fișierului nu este o adresă web."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), ultimul(mesaje)), u"background:#b71c1c"_s);
        // The address is rejected before anything is sent, so the number of requests has not moved
        // and no file was opened.
        QCOMPARE(m_demo.server.requests().size(), cereri);
        QVERIFY(m_deschise.isEmpty());
        apasa(detaliu, u"inchide"_s);
        apasa(d, u"inchide"_s);
    }
    // A failed load is red with the empty list's text; a history that cannot load opens no dialog.
    void failedLoadsAreRed()
    {
        // The screen made by init() has already loaded its classes, so a new one is built once the
        // fault is in place.
        m_ecran.reset();
        m_demo.server.injectFault(u"informare_clase"_s, fault(500, R"({"success":false,"message":"Clase indisponibile."})"));
        m_ecran = std::make_unique<InformareEleviScreen>();
        m_ecran->setFileDialogs(&m_dialoguri);
        QSignalSpy incarcat(m_ecran.get(), &InformareEleviScreen::incarcat);
        m_ecran->resize(1200, 760);
        m_ecran->show();
        // The end of the load is reported after a failure too; the spy is connected before show()
        // and cannot miss it.
        QVERIFY(incarcat.wait(5000));
        QTRY_COMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Clase indisponibile."_s), u"background:#b71c1c"_s);
        QCOMPARE(lista()->model()->rowCount(), 0);
        QCOMPARE(lista()->findChild<QLabel *>(u"textGol"_s)->text(), u"Nu există clase cu elevi în anul selectat."_s);
        QCOMPARE(butonTrimite(), u"Trimite la 0 clase (0 elevi)"_s);

        m_demo.server.injectFault(u"informare_istoric"_s, fault(500, R"({"success":false,"message":"Istoric indisponibil."})"));
        // The history is asked for on the screen whose classes failed to load, so the button must
        // work independently of them.
        QTest::mouseClick(m_ecran->findChild<QAbstractButton *>(u"istoric"_s), Qt::LeftButton);
        QTRY_COMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Istoric indisponibil."_s), u"background:#b71c1c"_s);
        // The red message has been seen by now, so the flow is past the point where the dialog
        // would have opened.
        QVERIFY(!m_ecran->findChild<QDialog *>(u"dialogIstoricInformari"_s));
    }
};

// Provides main() with a QApplication, which the widgets need; the .moc include goes with the
// Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TstInformareEleviScreen)
#include "tst_informare_elevi_screen.moc"
