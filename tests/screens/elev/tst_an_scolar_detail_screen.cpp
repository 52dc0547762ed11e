/*
 * Drives the school-year detail screen inside the router's real view, with the demo server
 * answering its requests. A case queues the replies it needs, opens the screen for a year, waits
 * with the QTRY macros until the load shows in the widgets, then reads them by object name.
 * Replies must be queued before the screen or tab that asks for them opens, since opening starts
 * the load. The cases share one signed-in fixture, brought back to a known start before each. The
 * clock and URL opener are process-wide overrides, cleared by the case that sets them and again at
 * the end.
 */
#include "core/ceas.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "widgets/progres_preview_screen.h"
#include "screens/elev/an_scolar_detail_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "elev_test_util.h"
#include "widgets/card_pliabil.h"
#include "widgets/flow_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The chips of a card, in order.
QStringList chipuriCard(QWidget *card)
{
    // The search is recursive and finds only built widgets, so a card that was never unfolded
    // gives an empty list, just like one without marks.
    QStringList out;
    for (QLabel *c : card->findChildren<QLabel *>(u"chip"_s))
        out.append(c->text());
    return out;
}

QString valoareCard(QWidget *card, const QString &label)
{
    auto *v = card->findChild<QLabel *>(u"valoare_"_s + label);
    return v ? v->text() : u"<none>"_s;
}

// Cards of one kind share an object name, so the title tells them apart. The first match wins, and
// nullptr means no card has that title. Each card compared must hold a "titluCard" label.
kit::CardPliabil *cardDupaTitlu(QWidget *root, const QString &name, const QString &titlu)
{
    for (auto *c : root->findChildren<kit::CardPliabil *>(name))
        if (c->findChild<QLabel *>(u"titluCard"_s)->text() == titlu)
            return c;
    return nullptr;
}

// Folds or unfolds a card with a click on its arrow.
void apasaSageata(kit::CardPliabil *card)
{
    // QVERIFY returns from this helper only: a null card marks the case as failed and skips the
    // click, but the caller goes on to its next line.
    QVERIFY(card);
    // The click is delivered synchronously, so callers can check the card's state straight after.
    QTest::mouseClick(card->findChild<QToolButton *>(u"sageataCard"_s), Qt::LeftButton);
}

} // namespace

// The school-year detail against the stand-in: the record book's cards, its PDF and
// preview, the details, the situation's groups and chips, and the tabs' loads.
class TstAnScolarDetailScreen final : public QObject
{
    Q_OBJECT
    elev_test::FixturaElev f;

    demo::DemoServer &server() { return f.server(); }

    // The pupil's home is opened first so that it lies under the pushed page and is what a later
    // pop returns to. The result is null when the page on top is not this screen.
    AnScolarDetailScreen *deschide(AnScolar an)
    {
        routerProvider().go(u"/elev"_s);
        routerProvider().pushPage([an](QWidget *parent) { return new AnScolarDetailScreen(an, parent); });
        return qobject_cast<AnScolarDetailScreen *>(f.top());
    }

    // Replaces the server's reply to one request for this action; the next request gets the demo
    // data again. The HTTP status stays 200, so a refusal has to be expressed in the JSON's
    // "success".
    void raspuns(const QString &action, const QByteArray &body)
    {
        server().injectFault(action, test_fixture::fault(200, body));
    }

private slots:
    // Runs once; if signing in fails here, Qt Test runs none of the cases.
    void initTestCase() { QVERIFY(f.porneste()); }
    // Signing in again during the reset does not report its result, so it is checked here before
    // each case.
    void init()
    {
        f.curata();
        QVERIFY(authProvider().state().signedIn());
    }
    // A failed check leaves its case before that case's own last lines, so the overrides are
    // cleared here as well. The view goes while the application and the demo server still exist.
    void cleanupTestCase()
    {
        ceas::setAcumPentruTeste(std::nullopt);
        platform::setUrlOpenerForTests({});
        f.view.reset();
    }

    void titluSiTaburi()
    {
        // The two numbers play different parts: 2024 gives the title's "2024 / 2025", while 4 is
        // what the request carries as "an_scolar".
        AnScolarDetailScreen *ecran = deschide(AnScolar{4, 2024});
        QVERIFY(ecran);
        QCOMPARE(ecran->findChild<QLabel *>(u"titluAn"_s)->text(), u"Anul 2024 / 2025"_s);
        QTabWidget *t = ecran->taburi();
        QCOMPARE((QStringList{t->tabText(0), t->tabText(1), t->tabText(2)}),
                 (QStringList{u"Carnet"_s, u"Detalii"_s, u"Situație"_s}));
        QCOMPARE(t->currentIndex(), 0);
        QTRY_VERIFY(!ecran->carnet()->stare().loading);
        // Only the shown tab has loaded; each carries the year.
        QCOMPARE(f.cereri(u"noteAbsente"_s), 0);
        QCOMPARE(server().last(u"carnetElev"_s).json[u"an_scolar"_s].toInt(), 4);
        t->setCurrentIndex(2);
        QTRY_VERIFY(!ecran->situatie()->stare().loading);
        // By now both tabs have been shown twice, yet each action was requested once: coming back
        // to a loaded tab does not load it again.
        t->setCurrentIndex(0);
        t->setCurrentIndex(2);
        QCOMPARE(f.cereri(u"noteAbsente"_s), 1);
        QCOMPARE(f.cereri(u"carnetElev"_s), 1);
    }

    void carnetulSiCardurileLui()
    {
        // Three shapes of row: marks on several lines with a blank one between, no marks but an
        // average, and a row whose subject, teacher and absences are empty strings.
        raspuns(u"carnetElev"_s, R"({"success": true, "data": [
            {"discipline_notare": "Matematică", "nota": "9\n   \n10", "numar_absente": 5, "numar_absente_motivate": 2,
             "media_note": "", "profesor": "Pop Ion"},
            {"discipline_notare": "Desen", "nota": "", "numar_absente": 1, "numar_absente_motivate": 2,
             "media_note": "8.50", "profesor": "Ene Ana"},
            {"discipline_notare": "", "nota": " \n ", "numar_absente": "", "profesor": ""}]})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        QTRY_COMPARE(ecran->findChildren<kit::CardPliabil *>(u"cardCarnet"_s).size(), 3);
        auto *pdf = ecran->findChild<QPushButton *>(u"genereazaPdfCarnet"_s);
        QCOMPARE(pdf->text(), u"Generează PDF Carnet"_s);
        // The icon is drawn in the label's colour, not white beside a black label.
        {
            const QImage icon = pdf->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
            // Stays invalid until a pixel is taken, which also ends both loops. Only full opacity
            // counts, as the smoothed edges are partly transparent.
            QColor cerneala;
            for (int y = 0; y < icon.height() && !cerneala.isValid(); ++y)
                for (int x = 0; x < icon.width() && !cerneala.isValid(); ++x)
                    if (icon.pixelColor(x, y).alpha() == 255)
                        cerneala = icon.pixelColor(x, y);
            // An icon with no opaque pixel fails here rather than in a misleading colour
            // comparison.
            QVERIFY(cerneala.isValid());
            QCOMPARE(cerneala.rgb(), pdf->palette().color(QPalette::ButtonText).rgb());
        }

        kit::CardPliabil *mate = cardDupaTitlu(ecran, u"cardCarnet"_s, u"Matematică"_s);
        QVERIFY(mate);
        QVERIFY(!mate->deschis());
        apasaSageata(mate);
        QVERIFY(mate->deschis());
        QCOMPARE(mate->findChild<QLabel *>(u"insigna"_s)->text(), u"M"_s);
        QCOMPARE(mate->findChild<QLabel *>(u"subtitluCard"_s)->text(), u"Profesor: Pop Ion"_s);
        // Each line of "nota" becomes a chip and blank lines are dropped: "9\n   \n10" gives two
        // chips, not three.
        QCOMPARE(chipuriCard(mate), (QStringList{u"9"_s, u"10"_s}));
        QCOMPARE(valoareCard(mate, u"Total absențe"_s), u"5"_s);
        QCOMPARE(valoareCard(mate, u"Motivate"_s), u"2"_s);
        // The reply has no such figure; it is the total less the motivated ones, 5 - 2 = 3.
        QCOMPARE(valoareCard(mate, u"Nemotivate"_s), u"3"_s);
        // No average: no "Media" row and one divider.
        QCOMPARE(valoareCard(mate, u"Media"_s), u"<none>"_s);
        QCOMPARE(mate->findChildren<QFrame *>(u"despartitor"_s).size(), 1);

        kit::CardPliabil *desen = cardDupaTitlu(ecran, u"cardCarnet"_s, u"Desen"_s);
        // A folded card has no body yet: it is built when the card first opens.
        QVERIFY(!desen->findChild<QFrame *>(u"despartitor"_s));
        apasaSageata(desen);
        // An empty "nota" gives a plain "-" row, unlike the whitespace-only one of the third card,
        // which gets a chip area with nothing in it.
        QCOMPARE(valoareCard(desen, u"Note"_s), u"-"_s);
        QCOMPARE(valoareCard(desen, u"Media"_s), u"8.50"_s);
        QCOMPARE(desen->findChildren<QFrame *>(u"despartitor"_s).size(), 2);
        // The server's figures disagree: shown as they come out.
        QCOMPARE(valoareCard(desen, u"Nemotivate"_s), u"-1"_s);

        // A null QString equals an empty one, so this finds the card with the empty subject. With
        // no first letter to show, its badge falls back to "?".
        kit::CardPliabil *fara = cardDupaTitlu(ecran, u"cardCarnet"_s, QString());
        QCOMPARE(fara->findChild<QLabel *>(u"insigna"_s)->text(), u"?"_s);
        apasaSageata(fara);
        // Blank lines only: the label and no chip.
        QVERIFY(fara->findChild<QWidget *>(u"chipuriNote"_s));
        QCOMPARE(chipuriCard(fara), QStringList{});
        // Rows added to a shown list appear one event-loop pass later.
        QTRY_VERIFY(mate->isVisible());
        saveScreenshot(ecran, u"elev_carnet"_s);
    }

    void carnetGolFaraPdf()
    {
        // A successful reply with null data counts as an empty record book, not as an error.
        raspuns(u"carnetElev"_s, R"({"success": true, "data": null})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        QTRY_COMPARE(elev_test::vizibile(ecran->carnet(), u"textGol"_s), QStringList{u"Nu există date în carnet"_s});
        // findChild also finds hidden widgets, so null means the button does not exist at all.
        QVERIFY(!ecran->findChild<QPushButton *>(u"genereazaPdfCarnet"_s));
    }

    void celeDouaCereriPleacaImpreuna()
    {
        // The record book's reply waits; the details' request has already left meanwhile.
        server().injectFault(u"carnetElev"_s, test_fixture::fault(200, R"({"success": true, "data": []})", 600));
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        QTRY_COMPARE(f.cereri(u"detaliiElev"_s), 1);
        // Still loading here proves the overlap: had the requests gone one after the other, the
        // details' would have waited for this reply.
        QVERIFY(ecran->carnet()->stare().loading);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QTRY_VERIFY(!ecran->carnet()->stare().loading);
    }

    void oCerereEsuataEsueazaIncarcarea()
    {
        // Only the details fail; the record book's own reply is good, yet its tab must show the
        // error, because it needs both.
        raspuns(u"detaliiElev"_s, R"({"success": false, "message": "Date indisponibile"})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        QTRY_COMPARE(elev_test::vizibile(ecran->carnet(), u"textEroare"_s), QStringList{u"Date indisponibile"_s});
        QCOMPARE(ecran->carnet()->stare().eroare, std::optional<QString>(u"Date indisponibile"_s));
        // The queued failure was used up by the first load, so the retry gets demo data and the
        // PDF button appears.
        test_fixture::apasa(ecran->carnet(), u"reincearca"_s);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"genereazaPdfCarnet"_s));
    }

    void pdfulSalvatInRapoarte()
    {
        // A fixed clock makes the saved file's name predictable: this moment becomes
        // "20261215_100000".
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)));
        QList<QUrl> deschise;
        // Takes the place of the system's opener, so no outside program starts, and keeps each
        // address for counting. Returning true reports the opening as successful.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        // Attached before the click, since a spy records only the signals sent after it is made.
        QSignalSpy deschis(ecran->carnet(), &CarnetTab::pdfDeschis);
        QPushButton *pdf = nullptr;
        // The assignment is inside the condition so that each retry looks the button up again,
        // until the load has created it.
        QTRY_VERIFY((pdf = ecran->findChild<QPushButton *>(u"genereazaPdfCarnet"_s)));
        pdf->click();
        // click() runs its handler at once, and no event loop turns before these checks, so the
        // busy state is seen before generation can report its end.
        QVERIFY(ecran->carnet()->stare().generating);
        QCOMPARE(pdf->text(), u"Se generează..."_s);
        QVERIFY(!pdf->isEnabled());
        QVERIFY(pdf->findChild<QWidget *>(u"inelProgres"_s) && pdf->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        // Making the PDF gets 15 seconds instead of the macro's default five.
        QTRY_COMPARE_WITH_TIMEOUT(deschis.count(), 1, 15000);
        QVERIFY(!ecran->carnet()->stare().generating);
        QVERIFY(pdf->isEnabled());
        // The progress ring may be either deleted or just hidden once the work ends; both pass.
        const QWidget *inel = pdf->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(!inel || !inel->isVisible());
        auto *preview = qobject_cast<ProgresPreviewScreen *>(f.top());
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), u"carnetElevPdfPreviewScreen"_s);
        // The name keeps its letters in the title; no father's initial.
        QCOMPARE(preview->titlu(), u"Carnet — GEORGESCU ANA"_s);
        QTRY_VERIFY(preview->pageCount() >= 1);
        QCOMPARE(preview->findChildren<QToolButton *>(u"salveazaDeschide"_s).size(), 1);
        saveScreenshot(preview, u"elev_carnet_pdf"_s);

        QSignalSpy salvat(preview, &ProgresPreviewScreen::salvat);
        preview->findChild<QToolButton *>(u"salveazaDeschide"_s)->click();
        QCOMPARE(salvat.count(), 1);
        // Brought to forward slashes so that the path's ending compares alike on each platform.
        const QString cale = QDir::fromNativeSeparators(salvat.at(0).at(0).toString());
        QCOMPARE(QFileInfo(cale).fileName(), u"carnet_GEORGESCU_ANA_20261215_100000.pdf"_s);
        QVERIFY(cale.endsWith(u"/Documents/Rapoarte/carnet_GEORGESCU_ANA_20261215_100000.pdf"_s));
        QFile file(cale);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        QVERIFY(elev_test::mesaje(preview).contains(u"#4caf50 Salvat: "_s + QDir::toNativeSeparators(cale)));
        QCOMPARE(deschise.size(), 1);
        // A second save in the same second replaces the file; the preview stays.
        preview->findChild<QToolButton *>(u"salveazaDeschide"_s)->click();
        QCOMPARE(salvat.count(), 2);
        // With the clock still fixed, both saves produce the same name, so one entry shows that
        // the second overwrote the first.
        QCOMPARE(QDir(QFileInfo(cale).path()).entryList(QDir::Files).count(u"carnet_GEORGESCU_ANA_20261215_100000.pdf"_s), 1);
        QCOMPARE(f.top(), preview);
        // A "Rapoarte" that cannot be made is a failure in red: nothing is written elsewhere
        // and announced as saved.
        const QString rapoarte = QFileInfo(cale).path();
        QVERIFY(QDir(rapoarte).removeRecursively());
        // A plain file with the folder's name stands in its way, so the folder cannot be created.
        QFile blocat(rapoarte);
        QVERIFY(blocat.open(QIODevice::WriteOnly));
        blocat.close();
        QTest::mouseClick(preview->findChild<QToolButton *>(u"salveazaDeschide"_s), Qt::LeftButton);
        // Both counts remain at the two good saves: the failed one neither sends the signal nor
        // opens anything.
        QCOMPARE(salvat.count(), 2);
        QCOMPARE(deschise.size(), 2);
        QTRY_VERIFY(elev_test::mesaje(preview).last().contains(u"Eroare: Nu se poate crea folderul "_s));
        QVERIFY(!elev_test::mesaje(preview).last().contains(u"Salvat"_s));
        QVERIFY(!QFileInfo::exists(QDir(platform::temporaryFolder()).filePath(u"Rapoarte"_s)));
        // Removes the blocking file so that a later save or run can make the folder again.
        QVERIFY(QFile::remove(rapoarte));
        // The opener holds a reference to this case's local list, so it is removed before the list
        // goes out of scope.
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }

    void detaliileElevului()
    {
        // The record book's tab reads the details too; both reads get these.
        for (int i = 0; i < 2; ++i)
            raspuns(u"detaliiElev"_s, R"({"success": true, "data": {"nume": "GEORGESCU", "initiala_tata": "M",
            "prenume": "ANA", "cnp_elev": "6090315047891", "data_nastere": "2009-03-15", "sex": "X",
            "nationalitate": "", "cetatenie": "română", "clasa": "a V-a A", "unitate": "Școala"}})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        ecran->taburi()->setCurrentIndex(1);
        QTRY_VERIFY(ecran->detalii()->stare().detalii);
        // Here the father's initial is added with a full stop, unlike in the preview's title.
        QTRY_COMPARE(elev_test::vizibile(ecran->detalii(), u"numeComplet"_s), QStringList{u"GEORGESCU M. ANA"_s});
        // An unknown code is shown as received, an empty value becomes "-", and the birth date
        // keeps the form the server sent.
        QCOMPARE(valoareCard(ecran->detalii(), u"Sex"_s), u"X"_s);
        QCOMPARE(valoareCard(ecran->detalii(), u"Naționalitate"_s), u"-"_s);
        QCOMPARE(valoareCard(ecran->detalii(), u"Data nașterii"_s), u"2009-03-15"_s);
        QCOMPARE(valoareCard(ecran->detalii(), u"Unitate"_s), u"Școala"_s);
        // From the stand-in: the sex in words.
        ecran->findChild<QToolButton *>(u"reincarcaTab"_s)->click();
        // Both queued replies are spent by now, so the reload reaches the demo pupil's own record.
        QTRY_COMPARE(valoareCard(ecran->detalii(), u"Sex"_s), u"Feminin"_s);
        QTRY_VERIFY(ecran->detalii()->findChild<QLabel *>(u"numeComplet"_s)->isVisible());
        saveScreenshot(ecran, u"elev_detalii"_s);
    }

    void situatiaPeDiscipline()
    {
        // The rows mix marks and absences and vary on purpose: "absenta" as number and as text,
        // "motivata" missing or 0, a date that cannot be parsed, an empty mark, and a row without
        // a subject.
        raspuns(u"noteAbsente"_s, R"({"success": true, "data": [
            {"disciplina": "Șah", "nota": "9", "data": "2024-10-07"},
            {"disciplina": "Zoologie", "nota": "10", "tip": "teza", "data": "2024-12-02"},
            {"disciplina": "Zoologie", "absenta": 1, "motivata": 1, "data": "2024-10-09"},
            {"disciplina": "Zoologie", "absenta": "1", "data": "2024-10-10"},
            {"disciplina": "Zoologie", "absenta": 1, "motivata": 0, "data": "10 oct"},
            {"disciplina": "biologie", "nota": "", "data": "2024-10-12"},
            {"nota": "7", "data": "2024-10-13"}]})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        ecran->taburi()->setCurrentIndex(2);
        QTRY_COMPARE(ecran->findChildren<kit::CardPliabil *>(u"cardSituatie"_s).size(), 4);
        QStringList ordine;
        for (auto *c : ecran->findChildren<kit::CardPliabil *>(u"cardSituatie"_s))
            ordine.append(c->property("disciplina").toString());
        // The order follows character codes, not the alphabet: capitals precede small letters, and
        // "Ș" comes after all of ASCII. The row without a subject is grouped as "Necunoscut" and
        // sorted like the others.
        QCOMPARE(ordine, (QStringList{u"Necunoscut"_s, u"Zoologie"_s, u"biologie"_s, u"Șah"_s}));

        kit::CardPliabil *z = cardDupaTitlu(ecran, u"cardSituatie"_s, u"Zoologie"_s);
        apasaSageata(z);
        // Of the subject's four rows, one is a mark and three are absences.
        QCOMPARE(z->findChild<QLabel *>(u"subtitluCard"_s)->text(), u"1 note • 3 absențe"_s);
        // The date is turned from 2024-12-02 into 02.12.2024, and the "T" comes from "tip" being
        // "teza".
        QCOMPARE(chipuriCard(z), QStringList{u"10 (02.12.2024) T"_s});
        QVERIFY(z->findChild<QLabel *>(u"chip"_s)->property("teza").toBool());
        QCOMPARE(z->findChild<QLabel *>(u"cifraTotal"_s)->text(), u"3"_s);
        QCOMPARE(z->findChild<QLabel *>(u"cifraMotivate"_s)->text(), u"1"_s);
        // An absence with no "motivata" counts as unmotivated, like the one with 0: 3 - 1 = 2.
        QCOMPARE(z->findChild<QLabel *>(u"cifraNemotivate"_s)->text(), u"2"_s);
        // The absences' list stays folded, and unbuilt, until asked for.
        auto *detalii = z->findChild<kit::CardPliabil *>(u"detaliiAbsente"_s);
        QVERIFY(!detalii->deschis());
        QVERIFY(!z->findChild<kit::ListaCarduri *>(u"listaAbsente"_s));
        QTest::mouseClick(detalii->findChild<QToolButton *>(u"sageataCard"_s), Qt::LeftButton);
        QVERIFY(detalii->deschis());
        // A row per absence, read through the list's model; the arrows walk them.
        kit::ListaCarduri *absente = nullptr;
        QTRY_VERIFY((absente = z->findChild<kit::ListaCarduri *>(u"listaAbsente"_s)) && absente->isVisible());
        // Rows keep the reply's order, and the unparsed "10 oct" is shown as it came.
        QCOMPARE(lista_fixture::titluri(absente), (QStringList{u"09.10.2024"_s, u"10.10.2024"_s, u"10 oct"_s}));
        QStringList stari;
        for (const kit::RandCard &r : absente->model()->randuri())
            stari.append(r.dreapta);
        QCOMPARE(stari, (QStringList{u"Motivată"_s, u"Nemotivată"_s, u"Nemotivată"_s}));
        QCOMPARE(absente->model()->rand(0).icon, u"check_circle"_s);
        absente->vedere()->setFocus();
        absente->setRandCurent(0);
        // Ctrl+End goes to the last row, index 2 of three; the view needs the focus and a current
        // row first.
        QTest::keyClick(absente->vedere(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(absente->randCurent(), 2);

        // A row with neither mark nor absence still creates its subject's card, which then says
        // there is no data.
        kit::CardPliabil *bio = cardDupaTitlu(ecran, u"cardSituatie"_s, u"biologie"_s);
        apasaSageata(bio);
        QVERIFY(test_fixture::texte(bio, QString()).contains(u"Nu există date"_s));
        apasaSageata(z->findChild<kit::CardPliabil *>(u"detaliiAbsente"_s));
        QTRY_VERIFY(z->isVisible());
        saveScreenshot(ecran, u"elev_situatie"_s);
    }

    void situatieGoala()
    {
        raspuns(u"noteAbsente"_s, R"({"success": true, "data": []})");
        AnScolarDetailScreen *ecran = deschide(AnScolar{5, 2025});
        ecran->taburi()->setCurrentIndex(2);
        QTRY_COMPARE(elev_test::vizibile(ecran->situatie(), u"textGol"_s), QStringList{u"Nu există note sau absențe"_s});
    }

    void raspunsTarziuDupaInchidere()
    {
        server().injectFault(u"carnetElev"_s, test_fixture::fault(200, R"({"success": true, "data": []})", 400));
        deschide(AnScolar{5, 2025});
        // Waits until the request has really left, so that closing the page happens with a reply
        // still due.
        QTRY_COMPARE(f.cereri(u"carnetElev"_s), 1);
        routerProvider().pop();
        QCoreApplication::processEvents();
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // The page was closed before its reply came; the late reply must neither crash nor disturb
        // the home page left on top.
        QCOMPARE(f.top()->objectName(), u"homeElevScreen"_s);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after it
// or the program does not link.
QTEST_MAIN(TstAnScolarDetailScreen)
#include "tst_an_scolar_detail_screen.moc"
