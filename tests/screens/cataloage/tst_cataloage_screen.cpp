/*
 * Runs a real CataloageScreen against a demo server and compares its state, widgets, signals and
 * the requests the server recorded. Each test gets a fresh screen from init(), which waits for the
 * classes to load, but the server's store lives for the whole run, so a catalogue generated in one
 * test still exists in the next. Tests that need a missing catalogue remove it first or rely on
 * running early, and those that need one generate it if it is absent. Signal spies and injected
 * faults must be in place before the step they watch or answer. Pressing a control or calling a
 * coroutine method of the screen starts the work, and the checks follow once its signal or state
 * change has arrived.
 */
#include "screens/cataloage/cataloage_screen.h"

#include "platform/system/desktop_opener.h"
#include "screens/cadre_la_clase/cadre_la_clase_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/lista_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The generated catalogues over the stand-in: the status line, A4 then A3, the regenerate
// question, both views, the busy layer and the replies of a class picked earlier.
class TstCataloageScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Rebuilt for every test by init() and destroyed by cleanup(). Pointers obtained through
    // findChild() die with it, so they must not be kept across a reset().
    std::unique_ptr<CataloageScreen> m_ecran;
    cadre_la_clase_test::DeschideriInregistrate m_deschiderile;
    // An alias for the recorder's own list: clearing it empties what m_deschiderile has recorded.
    QStringList &m_deschise = m_deschiderile.cai;

    // Searches the classes the screen has already loaded, so it is useful only after
    // claseIncarcate. An unknown name gives an empty object.
    QJsonObject clasa(const QString &nume)
    {
        for (const QJsonValue &v : m_ecran->stare().clase)
            if (v.toObject().value(u"denumire_clasa"_s).toString() == nume)
                return v.toObject();
        return {};
    }
    // Picks a class and returns once its status has been read. wait() counts only signals that
    // arrive while it is waiting, so this relies on stareCitita coming after the awaited selection
    // has finished. It therefore does not suit a class whose pupils fail to load, because no
    // status is read then.
    void selecteaza(const QString &nume)
    {
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        awaitVoid(m_ecran->_selectClasa(clasa(nume)));
        QVERIFY(stare.wait(5000));
    }
    // Lists the variants requested since the last clearRequests(), in sending order. A request
    // without a format parameter counts as A4, so one plain request followed by one with
    // format=a3bis gives {"A4", "a3bis"}. Status checks go to catalog_pdf_check.php, which the
    // suffix test leaves out.
    QStringList formateGenerate()
    {
        QStringList formate;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            if (r.path.endsWith(u"/catalog_pdf.php"_s))
                formate.append(r.query.hasQueryItem(u"format"_s) ? r.query.queryItemValue(u"format"_s) : u"A4"_s);
        return formate;
    }
    // The stand-in forgets a class's printouts, as before its first generation.
    void uitaPdf(const QString &idClasa)
    {
        // The JSON objects are values, so the removal touches only local copies. The inner object
        // has to be put back into the document and the document back into the store for the server
        // to see it.
        QJsonObject doc = m_demo.server.store().document(u"cataloage"_s);
        QJsonObject pdf = doc.value(u"pdf"_s).toObject();
        pdf.remove(idClasa);
        doc.insert(u"pdf"_s, pdf);
        m_demo.server.store().setDocument(u"cataloage"_s, doc);
    }
    // The first argument of the latest emission. An empty spy gives an empty string, so a
    // comparison fails normally instead of last() being called on an empty list.
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    QString textStare() { return m_ecran->findChild<QLabel *>(u"stareText"_s)->text(); }
    // The dominant colour of the status line's icon: red for a missing catalogue, green when up to date.
    QColor culoareIconStare()
    {
        // The icon is looked up beside the status text, through their common parent, so that a
        // label of the same name elsewhere on the screen is not taken.
        const QImage img = m_ecran->findChild<QLabel *>(u"stareText"_s)->parentWidget()
                               ->findChild<QLabel *>(u"pictograma"_s)->pixmap().toImage();
        // Returns the first fully opaque pixel, row by row. Smoothed edge pixels are partly
        // transparent and are passed over. An image without an opaque pixel gives an invalid
        // colour, which matches neither the red nor the green expected by the tests.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).alpha() == 255)
                    return img.pixelColor(x, y);
        return {};
    }

private Q_SLOTS:
    // Runs once before the tests. If it fails, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY(cadre_la_clase_test::intraCaSecretar());
    }
    void init()
    {
        // A fault left unused by an earlier test would otherwise answer one of the new screen's
        // requests.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        m_ecran = std::make_unique<CataloageScreen>();
        m_ecran->resize(1100, 720);
        m_ecran->show();
        // The classes arrive through the event loop, which wait() runs, so a spy made after show()
        // is still in time.
        QSignalSpy clase(m_ecran.get(), &CataloageScreen::claseIncarcate);
        QVERIFY(clase.wait(5000));
    }
    void cleanup() { m_ecran.reset(); }

    // The classes and a class's pupils are card lists: Tab reaches the classes, the arrows
    // move, Enter picks the class and its pupils follow, numbered in the stand-in's order.
    void aClassIsPickedByKeys()
    {
        kit::ListaCarduri *clase = lista_fixture::lista(m_ecran.get(), u"listaClase"_s);
        QStringList nume;
        for (const QJsonValue &v : m_ecran->stare().clase)
            nume.append(v.toObject().value(u"denumire_clasa"_s).toString());
        QCOMPARE(lista_fixture::titluri(clase), nume);
        // The Down key below moves from row 0 to row 1, so a second class must exist.
        QVERIFY(nume.size() >= 2);
        for (const kit::RandCard &r : clase->model()->randuri())
            QCOMPARE(r.marimeTitlu, 12.0);
        QVERIFY(lista_fixture::tabPana(m_ecran->findChild<QPushButton *>(u"simultane"_s), clase->vedere()));
        clase->setRandCurent(0);
        QTest::keyClick(clase->vedere(), Qt::Key_Down);
        // Created after the arrow key, so the wait covers only what Enter starts.
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        QTest::keyClick(clase->vedere(), Qt::Key_Return);
        QVERIFY(stare.wait(5000));
        QCOMPARE(m_ecran->stare().selectata->value(u"denumire_clasa"_s).toString(), nume.at(1));
        kit::ListaCarduri *elevi = lista_fixture::lista(m_ecran.get(), u"listaElevi"_s);
        // Compared with retries because the rows may reach the list after the status signal. The
        // loop below needs the final row count.
        QTRY_COMPARE(elevi->model()->rowCount(), m_ecran->stare().elevi.size());
        for (int i = 0; i < elevi->model()->rowCount(); ++i) {
            QCOMPARE(elevi->model()->rand(i).insigna, QString::number(i + 1) + u'.');
            QCOMPARE(elevi->model()->rand(i).titlu,
                     m_ecran->stare().elevi.at(i).toObject().value(u"nume_prenume"_s).toString());
        }
        // Filling the pupils must not move the current row away from the class that was picked.
        QCOMPARE(clase->randCurent(), 1);
    }

    // A missing PDF generates at once, A4 then A3; an up-to-date one asks first.
    void generatingAndTheRegenerateQuestion()
    {
        QCOMPARE(m_ecran->stare().clase.size(), 3);
        // Needs this class to have no catalogue yet. Qt Test runs the slots in declaration order
        // and nothing before this one generates, so a test that generates it must not be placed
        // earlier.
        selecteaza(u"a V-a A"_s);
        QCOMPARE(m_ecran->stare().elevi.size(), 4);
        QCOMPARE(textStare(), u"Catalogul nu a fost generat încă"_s);
        QCOMPARE(culoareIconStare().rgb(), QColor(0xD3, 0x2F, 0x2F).rgb());
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"vizA4"_s)->isEnabled());
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        awaitVoid(m_ecran->_genereazaTot());
        QCOMPARE(formateGenerate(), (QStringList{u"A4"_s, u"a3bis"_s}));
        QCOMPARE(ultimul(mesaje), u"Catalog generat: A4 + A3. Folosește butoanele de vizualizare."_s);
        // The status is read again after the generation has returned. Until then the text and icon
        // may still describe the missing catalogue.
        QVERIFY(stare.wait(5000));
        QCOMPARE(textStare(), u"PDF existent • la zi"_s);
        QCOMPARE(culoareIconStare().rgb(), QColor(0x38, 0x8E, 0x3C).rgb());
        QVERIFY(m_ecran->findChild<QLabel *>(u"stareData"_s)->text().startsWith(u"Generat: "_s));
        saveScreenshot(m_ecran.get(), u"cataloage_la_zi"_s);

        m_demo.server.clearRequests();
        // Kept in a variable instead of awaited, because the coroutine stops at the dialog.
        // Awaiting it here would leave nobody to press a button.
        auto din_nou = m_ecran->_genereazaTot();
        auto *d = dialogDeschis(m_ecran.get(), u"dialogRegenerare"_s);
        QVERIFY(d);
        QVERIFY(test_fixture::texte(d, u"ultimaGenerare"_s).first().startsWith(u"Ultima generare: "_s));
        apasa(d, u"anuleaza"_s);
        // Only after the answer can the coroutine finish. Checking the requests once it has ended
        // shows that cancelling sent none.
        awaitVoid(std::move(din_nou));
        QVERIFY(formateGenerate().isEmpty());
        auto regenerare = m_ecran->_genereazaTot();
        apasa(dialogDeschis(m_ecran.get(), u"dialogRegenerare"_s), u"regenereaza"_s);
        awaitVoid(std::move(regenerare));
        QCOMPARE(formateGenerate(), (QStringList{u"A4"_s, u"a3bis"_s}));
    }

    // The question only asks: "Regenerează" closes it, then both variants are generated with
    // the screen busy, the outcome is said in the bar (a failed A4, no bytes or HTTP 500, in
    // red) and the status is read again either way. "Anulează" generates nothing.
    void theRegenerationAfterItsQuestion_data()
    {
        QTest::addColumn<int>("raspuns");   // 0 generated, 1 empty A4, 2 HTTP 500
        QTest::newRow("generated") << 0;
        QTest::newRow("empty A4") << 1;
        QTest::newRow("HTTP 500") << 2;
    }
    void theRegenerationAfterItsQuestion()
    {
        QFETCH(int, raspuns);
        selecteaza(u"a V-a A"_s);
        // The question appears only for a catalogue that cereConfirmare() says needs confirming.
        // When that is not so, one is generated first, which lets each data row run alone or after
        // the others.
        if (!cataloage::cereConfirmare(m_ecran->stare().pdf)) {
            // This spy lives only inside the block. The spies created below start from zero, which
            // the later checks for exactly one emission depend on.
            QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
            awaitVoid(m_ecran->_genereazaTot());
            QVERIFY(stare.wait(5000));
        }
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        QSignalSpy generat(m_ecran.get(), &CataloageScreen::generat);
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        m_demo.server.clearRequests();
        auto *genereaza = m_ecran->findChild<QPushButton *>(u"genereaza"_s);
        QTest::mouseClick(genereaza, Qt::LeftButton);
        // The dialog may be deleted when it closes. QPointer then becomes null, so the visibility
        // checks below accept either a hidden or a deleted dialog.
        QPointer<QDialog> d = dialogDeschis(m_ecran.get(), u"dialogRegenerare"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        // Comes before the check for no requests, so that one sent late by the closed dialog would
        // have time to be recorded.
        QVERIFY(test_fixture::clientInactiv(m_demo.server, 300));
        QVERIFY(formateGenerate().isEmpty());

        QTest::mouseClick(genereaza, Qt::LeftButton);
        d = dialogDeschis(m_ecran.get(), u"dialogRegenerare"_s);
        QVERIFY(d);
        // The single fault answers the first request after the click, the A4 one. Row 1 replies
        // 200 with no bytes and row 2 replies 500, and both must end in the same failure message
        // although A3 is still requested.
        demo::Fault f = raspuns == 0 ? test_fixture::raspunsLent(400)
                                     : fault(raspuns == 1 ? 200 : 500, "", QByteArray("application/pdf"));
        // Applied to all three rows, so the busy state lasts long enough to be observed before the
        // A4 reply arrives.
        f.stallMs = 400;
        m_demo.server.injectFault({}, f);
        QTest::mouseClick(d->findChild<QPushButton *>(u"regenereaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_VERIFY(m_ecran->stare().busy);
        QVERIFY(m_ecran->findChild<QWidget *>(u"overlayBusy"_s)->isVisible());
        // Emitted once per run, on failure too. The message and the requests are complete by then,
        // so they are read only after it.
        QTRY_COMPARE(generat.size(), 1);
        QCOMPARE(formateGenerate(), (QStringList{u"A4"_s, u"a3bis"_s}));
        QCOMPARE(ultimul(mesaje), raspuns == 0 ? u"Catalog generat: A4 + A3. Folosește butoanele de vizualizare."_s
                                               : u"Generarea a eșuat. Verifică conexiunea și reîncearcă."_s);
        QVERIFY(!m_ecran->stare().busy);
        // Exactly one new status read is expected, whichever way the generation ended.
        QTRY_COMPARE(stare.size(), 1);
        QTRY_VERIFY(!m_ecran->stare().checking);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // A failed A4 still tries A3; no bytes count as a failure.
    void theOutcomesOfTheTwoVariants_data()
    {
        // The index of the variant that fails: 0 for A4, 1 for A3.
        QTest::addColumn<int>("esuat");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("A4 empty") << 0 << u"Generarea a eșuat. Verifică conexiunea și reîncearcă."_s;
        QTest::newRow("A3 refused") << 1 << u"Catalogul A4 a fost generat. Varianta A3 a eșuat — reîncearcă."_s;
    }
    void theOutcomesOfTheTwoVariants()
    {
        QFETCH(int, esuat);
        QFETCH(QString, mesaj);
        // Done before the selection, so that the status read finds no catalogue. Otherwise
        // _genereazaTot() would open its question and the await below would wait for an answer.
        uitaPdf(u"5012"_s);
        selecteaza(u"a VI-a A"_s);
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        m_demo.server.clearRequests();
        // The script's answers in turn: an empty A4, or an A4 and then a refused A3.
        if (esuat == 0) {
            // Only A4 is spoiled; A3 gets the server's normal reply. The message still reports a
            // failed generation, so a good A3 does not make up for a missing A4.
            m_demo.server.injectFault({}, fault(200, "", QByteArray("application/pdf")));
        } else {
            // Faults are used up in the order they were injected: the first serves A4, the second
            // refuses A3 with 502.
            m_demo.server.injectFault({}, fault(200, "%PDF-1.4", QByteArray("application/pdf")));
            m_demo.server.injectFault({}, fault(502, ""));
        }
        awaitVoid(m_ecran->_genereazaTot());
        QCOMPARE(formateGenerate(), (QStringList{u"A4"_s, u"a3bis"_s}));
        QCOMPARE(ultimul(mesaje), mesaj);
    }

    // The A3 file sits beside the A4 one; a missing A3 says so; both open from the temporary folder.
    void viewingBothVariants()
    {
        selecteaza(u"a V-a A"_s);
        // Generates only when an earlier test has not already left an up-to-date catalogue in the
        // store.
        if (!textStare().contains(u"la zi"_s)) {
            QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
            awaitVoid(m_ecran->_genereazaTot());
            QVERIFY(stare.wait(5000));
        }
        // No format means the A4 variant; a3bis names the A3 one.
        awaitVoid(m_ecran->_vizualizeazaPdf(std::nullopt));
        awaitVoid(m_ecran->_vizualizeazaPdf(u"a3bis"_s));
        QCOMPARE(m_deschise.size(), 2);
        // The local name comes from the class name with spaces turned into underscores, plus _bis
        // for A3. The file on the server is named by class id instead, as the request for
        // Catalog_5011_bis.pdf shows.
        QCOMPARE(QFileInfo(m_deschise.at(0)).fileName(), u"Catalog_a_V-a_A.pdf"_s);
        QCOMPARE(QFileInfo(m_deschise.at(1)).fileName(), u"Catalog_a_V-a_A_bis.pdf"_s);
        QVERIFY(m_demo.server.last().path.endsWith(u"/Catalog_5011_bis.pdf"_s));
        // The PDF itself must be fetched without the session's Authorization header.
        QVERIFY(!m_demo.server.last().hasHeader("Authorization"));

        // Only the A4 of another class: its A3 is not there yet.
        selecteaza(u"a II-a B"_s);
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        m_demo.server.clearRequests();
        // Generates one variant directly, without the question and without going on to A3, which
        // leaves a class that has only its A4.
        auto doarA4 = m_ecran->_doGenereaza(std::nullopt);
        QVERIFY(await(std::move(doarA4)));
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        awaitVoid(m_ecran->_checkPdfStatus());
        awaitVoid(m_ecran->_vizualizeazaPdf(u"a3bis"_s));
        QCOMPARE(ultimul(mesaje), u"Varianta A3 nu există încă. Apasă „Generează Catalog\"."_s);
        // A view that ends in a message must also release the busy state.
        QVERIFY(!m_ecran->stare().busy);
    }

    // The layer stays up while a variant is generated, and blocks the body.
    void theBusyLayerCoversTheRun()
    {
        // viewingBothVariants() leaves an A4 for this class in the shared store. Without removing
        // it, _genereazaTot() would stop at the question instead of going busy.
        uitaPdf(u"5013"_s);
        // A class whose roster is empty.
        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":true,"data":{"elevi":[]}})"));
        selecteaza(u"a II-a B"_s);
        kit::ListaCarduri *elevi = lista_fixture::lista(m_ecran.get(), u"listaElevi"_s);
        QCOMPARE(elevi->model()->rowCount(), 0);
        QCOMPARE(elevi->findChild<QLabel *>(u"textGol"_s)->text(), u"Niciun elev găsit."_s);
        // The 400 ms delay on the A4 reply keeps the layer up while the checks below look at it.
        m_demo.server.injectFault({}, fault(200, "%PDF-1.4 intarziat", 400));
        // Held unawaited so that the screen can be examined in the middle of the run.
        auto genereaza = m_ecran->_genereazaTot();
        auto *strat = m_ecran->findChild<QWidget *>(u"overlayBusy"_s);
        QTRY_VERIFY(strat->isVisible());
        QVERIFY(m_ecran->findChild<QLabel *>(u"busyText"_s)->text().startsWith(u"Se generează catalogul a II-a B (A4)"_s));
        auto *buton = m_ecran->findChild<QPushButton *>(u"genereaza"_s);
        QVERIFY(!buton->isEnabled());
        // The busy card turns a ring; the button a small white circle, its label bold 13 px.
        QVERIFY(strat->findChild<QWidget *>(u"cardBusy"_s)->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        QVERIFY(buton->findChild<QObject *>(u"cercRotitor"_s));
        QVERIFY(buton->font().bold());
        QCOMPARE(buton->font().pixelSize(), 13);
        saveScreenshot(m_ecran.get(), u"cataloage_busy"_s);
        awaitVoid(std::move(genereaza));
        QVERIFY(!strat->isVisible());
        // The spinner object exists only during the run, so its absence shows that the button is
        // back to its resting look.
        QVERIFY(!buton->findChild<QObject *>(u"cercRotitor"_s));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // The pupils and status of a class picked before another arrive too late to be shown.
    void repliesOfAnEarlierClassAreDropped()
    {
        // The reply for the first class is held for 500 ms and carries one pupil, VECHI, who would
        // be recognisable if it were shown.
        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":true,"data":{"elevi":[{"nume_prenume":"VECHI"}]}})", 500));
        auto vechi = m_ecran->_selectClasa(clasa(u"a V-a A"_s));
        // The server must already be holding that reply before the second class is picked.
        // Otherwise the second class's request could take the fault meant for the first.
        QTRY_VERIFY(m_demo.server.pendingStalls() == 1);
        selecteaza(u"a VI-a A"_s);
        // The older selection is also run to its end, so the checks below are made after its late
        // reply had its chance to overwrite the state.
        awaitVoid(std::move(vechi));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_ecran->stare().selectata->value(u"denumire_clasa"_s).toString(), u"a VI-a A"_s);
        // The second class has two pupils; a single one would mean the delayed reply had won.
        QCOMPARE(m_ecran->stare().elevi.size(), 2);
        QCOMPARE(m_ecran->stare().elevi.first().toObject().value(u"nume_prenume"_s).toString(), u"Țurcanu Ștefan"_s);
    }

    // Without a class, generating only shows a message. With a class whose status check fails, the
    // screen treats the catalogue as absent, hides the status line and generates both variants
    // without a question.
    void nothingPickedAndAFailedCheck()
    {
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        awaitVoid(m_ecran->_genereazaTot());
        QCOMPARE(ultimul(mesaje), u"Selectează o formațiune!"_s);
        m_demo.server.injectFault({}, fault(500, "<html>"));
        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":true,"data":{"elevi":[]}})"));
        QSignalSpy stare(m_ecran.get(), &CataloageScreen::stareCitita);
        awaitVoid(m_ecran->_selectClasa(clasa(u"a V-a A"_s)));
        // stareCitita is emitted for a failed check as well, so waiting for it works here.
        QVERIFY(stare.wait(5000));
        QVERIFY(!m_ecran->stare().pdf.exista);
        QVERIFY(!m_ecran->findChild<QLabel *>(u"stareText"_s)->isVisible());
        // A failed check generates without asking.
        m_demo.server.clearRequests();
        awaitVoid(m_ecran->_genereazaTot());
        QCOMPARE(formateGenerate().size(), 2);
    }
    // Failed loads are red with their own prefix: no classes are listed, and a class whose
    // pupils cannot load stays picked without pupils and without a status line.
    void failedLoadsSayWhich()
    {
        // init() has already loaded the classes into a screen. It is dropped so that the fault
        // meets the load of the new one.
        m_ecran.reset();
        m_demo.server.injectFault(u"clase"_s, fault(200, R"({"success":false,"message":"Baza nu răspunde."})"));
        m_ecran = std::make_unique<CataloageScreen>();
        // Both spies are attached before show(), so neither the error message nor the end of the
        // load can be missed.
        QSignalSpy mesaje(m_ecran.get(), &CataloageScreen::mesaj);
        QSignalSpy clase(m_ecran.get(), &CataloageScreen::claseIncarcate);
        m_ecran->resize(1100, 720);
        m_ecran->show();
        QVERIFY(clase.wait(5000));
        // The prefix names the load; the rest is the client's reading of the refusal.
        QVERIFY2(ultimul(mesaje).startsWith(u"Eroare încărcare clase: "_s), qPrintable(ultimul(mesaje)));
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), ultimul(mesaje)), u"background:#f44336"_s);
        kit::ListaCarduri *lista = lista_fixture::lista(m_ecran.get(), u"listaClase"_s);
        QCOMPARE(lista->model()->rowCount(), 0);
        QCOMPARE(lista->findChild<QLabel *>(u"textGol"_s)->text(),
                 u"Nicio clasă găsită\npentru an="_s + QString::number(anScolarProvider().state().idSelectat));

        // The second half needs classes that loaded properly, hence another screen and new spies,
        // since the old ones watched the destroyed object.
        m_ecran.reset();
        m_ecran = std::make_unique<CataloageScreen>();
        QSignalSpy mesajeDoi(m_ecran.get(), &CataloageScreen::mesaj);
        QSignalSpy claseDoi(m_ecran.get(), &CataloageScreen::claseIncarcate);
        m_ecran->resize(1100, 720);
        m_ecran->show();
        QVERIFY(claseDoi.wait(5000));
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":false,"message":"Elevi indisponibili."})"));
        lista = lista_fixture::lista(m_ecran.get(), u"listaClase"_s);
        // A click is used with retried checks instead of selecteaza(), which would wait for a
        // status signal that is not expected here.
        QVERIFY(lista_fixture::clicPeTitlu(lista, u"a V-a A"_s));
        QTRY_VERIFY2(ultimul(mesajeDoi).startsWith(u"Eroare încărcare elevi: "_s), qPrintable(ultimul(mesajeDoi)));
        QTRY_VERIFY(!m_ecran->stare().loadingElevi);
        QCOMPARE(m_ecran->stare().selectata->value(u"denumire_clasa"_s).toString(), u"a V-a A"_s);
        QVERIFY(m_ecran->stare().elevi.isEmpty());
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"vizA4"_s)->isEnabled());
        // Counts the status checks since the click. Zero shows that the selection stops once the
        // pupils fail, before asking about the PDF.
        int verificari = 0;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            verificari += r.path.endsWith(u"/catalog_pdf_check.php"_s) ? 1 : 0;
        QCOMPARE(verificari, 0);
    }
};

// Provides main() with a QApplication, which the widgets need. The test class is declared in a
// .cpp file, so its moc output is included below; without it the Q_OBJECT definitions would be
// missing.
QTEST_MAIN(TstCataloageScreen)
#include "tst_cataloage_screen.moc"
