/*
 * Drives the diploma list screen through its own widgets against the demo server and checks what
 * the user sees, what stare() holds and which request reached the server. initTestCase() imports
 * four records once; each test then builds a fresh screen with deschide(), which waits for the
 * first load. The server's records are shared, so the order of the tests counts: the import test
 * deletes what it added, and after printAndDeleteFromACard() three records are left, which is why
 * the later tests measure the row count instead of expecting four.
 */
#include "screens/diplome/diplome_bac_screen.h"

#include "core/overprint/diplome_prefs.h"
#include "core/router.h"
#include "platform/ui/file_dialogs.h"
#include "screens/diplome/diplome_test_util.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/tooltip_fixture.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QToolTip>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Counts the cards the user can see, not the rows in the model. When the screen puts an error or
// an empty notice in the list's place, the list is hidden and the answer is 0, whatever the model
// still holds. isVisibleTo() asks only about the list relative to the screen, so the window's own
// state does not matter.
int carduri(DiplomeBacScreen *ecran)
{
    return ecran->lista()->isVisibleTo(ecran) ? ecran->lista()->model()->rowCount() : 0;
}

// The rows whose line is led by the error icon and red: an invalid CNP.
int cnpInvalide(const kit::ListaCarduri *l)
{
    int n = 0;
    // The conditional binds looser than && and the sum comes last, so a row adds 1 only when it
    // has both the error icon and the red; either one alone adds 0.
    for (const kit::RandCard &r : l->model()->randuri())
        n += r.iconSubtitlu == u"error" && r.culoareSubtitlu == QColor(0xFFD32F2F) ? 1 : 0;
    return n;
}

// Returns the text of the last snack bar in child order, or an empty string when there is none.
// The class is matched by its meta-object name, so the type itself need not be known here. Walking
// backwards matters because an earlier message may still be a child of the screen when the next
// one appears.
QString ultimulSnack(QWidget *ecran)
{
    const auto bare = ecran->findChildren<QLabel *>();
    for (auto it = bare.crbegin(); it != bare.crend(); ++it)
        if ((*it)->inherits("kit::SnackBar"))
            return (*it)->text();
    return {};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// before each data row. deschide() stays outside the slots section, or it would be run as a test
// itself. m_demo lives as long as the test object, so its server outlasts every screen the tests
// open.
class TstDiplomeBacScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    std::unique_ptr<DiplomeBacScreen> deschide()
    {
        auto ecran = std::make_unique<DiplomeBacScreen>();
        ecran->resize(1100, 700);
        ecran->show();
        // QTRY_VERIFY leaves its function with a bare return on failure, which does not compile in
        // a function that returns a pointer; the void lambda takes that return. After a timeout
        // the failure is recorded, yet the screen is still handed back and the caller goes on.
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    // The import runs once for the whole class. Its count of 4 is the base for the numbers in the
    // tests below, so a change to the demo records has to be carried into those.
    void initTestCase()
    {
        QVERIFY(diplome_test::pregateste());
        QCOMPARE(diplome_test::importaDemo().size(), 4);
    }
    // A fault injected by one test and not used up there would otherwise answer a request of the
    // next test.
    void init() { m_demo.server.clearFaults(); }

    void listFiltersAndMarksTheCnp()
    {
        auto ecran = deschide();
        QCOMPARE(carduri(ecran.get()), 4);
        QVERIFY(test_fixture::texte(ecran.get(), u"antetDiplome"_s).first().endsWith(u"• 4 diplome"_s));
        // The 12-digit CNP is still listed, in red with the error mark.
        QCOMPARE(cnpInvalide(ecran->lista()), 1);
        // Index 1 and index 2 split the load between them: 3 passed and 1 not passed make the 4 of
        // index 0, so no record falls outside both.
        ecran->findChild<QComboBox *>(u"filtruPromovare"_s)->setCurrentIndex(1);
        QCOMPARE(carduri(ecran.get()), 3); // "Promovat" and "PROMOVAT" alike
        ecran->findChild<QComboBox *>(u"filtruPromovare"_s)->setCurrentIndex(2);
        QCOMPARE(carduri(ecran.get()), 1);
        // Back to the unfiltered choice, so that the single match for the search comes from the
        // search alone.
        ecran->findChild<QComboBox *>(u"filtruPromovare"_s)->setCurrentIndex(0);
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautaDiplome"_s), u"ioana"_s);
        QCOMPARE(carduri(ecran.get()), 1);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"cautaDiplome"_s), u"ioana popa"_s);
        QCOMPARE(carduri(ecran.get()), 0);
        QVERIFY(ecran->findChild<QLabel *>(u"golDiplome"_s)->isVisible());
        // The search is emptied before the next filter is tried. With "ioana popa" still in place
        // the list would stay at 0, and the 0 expected for the first choice would prove nothing.
        ecran->findChild<QLineEdit *>(u"cautaDiplome"_s)->clear();
        ecran->findChild<QComboBox *>(u"filtruEliberare"_s)->setCurrentIndex(1);
        QCOMPARE(carduri(ecran.get()), 0); // none has a registration number yet
        // The opposite choice has to bring back all 4, since the records without a number are
        // exactly those the previous choice left out.
        ecran->findChild<QComboBox *>(u"filtruEliberare"_s)->setCurrentIndex(2);
        QCOMPARE(carduri(ecran.get()), 4);
        // The header still counts the whole load.
        QVERIFY(test_fixture::texte(ecran.get(), u"antetDiplome"_s).first().endsWith(u"• 4 diplome"_s));
        saveScreenshot(ecran.get(), u"diplome_bac_lista"_s);
    }

    void importIsGuardedBeforeAnyDialog()
    {
        auto ecran = deschide();
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        // Three spaces count as an empty session: the click ends in the message, and the question
        // box is never created.
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"sesiuneImport"_s), u"   "_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXls"_s), Qt::LeftButton);
        QCOMPARE(ultimulSnack(ecran.get()), u"Completați „Sesiunea\" (ex: august 2025) înainte de import."_s);
        QVERIFY(!ecran->findChild<QMessageBox *>(u"inainteDeImport"_s));

        // The padding is deliberate: the request checked further down must carry "iunie 2026"
        // without the outer spaces.
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"sesiuneImport"_s), u" iunie 2026 "_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXls"_s), Qt::LeftButton);
        auto *box = ecran->findChild<QMessageBox *>(u"inainteDeImport"_s);
        QVERIFY(box);
        // The answer is queued before the button is pressed, because the press is what leads to
        // the file picker.
        dialoguri.openAnswers.append({platform::PickedFile{u"/x/bac.xlsx"_s, u"bac.xlsx"_s, QByteArray("PK\x03\x04 x")}});
        // The buttons are found by their label, so the label is part of what is tested: if it
        // changed, nothing would be clicked and the wait for the picker would time out.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Continuă importul")
                QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(dialoguri.requests.size(), 1);
        QCOMPARE(dialoguri.requests.first().title, u"Selectează exportul .xlsx din aplicația de bacalaureat"_s);
        // All four count as added although the same four people are already stored, because they
        // come under another session. That gives 4 + 4 = 8 records and two sessions below.
        QTRY_VERIFY(ultimulSnack(ecran.get()).startsWith(u"Import: 4 adăugate, 0 deja existente, 0 sărite."_s));
        QCOMPARE(m_demo.server.last(u"import"_s).json.toObject().value(u"sesiunea"_s).toString(), u"iunie 2026"_s);
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 8);
        QVERIFY(!ecran->stare().importa);
        QCOMPARE(ecran->stare().sesiuni.size(), 2);
        // Choosing a session asks the server for it.
        auto *sesiuni = ecran->findChild<QComboBox *>(u"filtruSesiune"_s);
        sesiuni->setCurrentIndex(sesiuni->findText(u"iunie 2026"_s));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to stand for that choice.
        Q_EMIT sesiuni->activated(sesiuni->currentIndex());
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 4);
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"sesiunea"_s), u"iunie 2026"_s);
        // At this point the state holds only the four records of "iunie 2026". Deleting them
        // straight through the service brings the server back to the first four, which the
        // following tests count on.
        for (const QJsonObject &d : ecran->stare().inregistrari)
            awaitVoid(ApiService::instance().diplomeSterge(d.value(u"id"_s).toInt()));
    }

    // A workbook past the pickers' limit is refused from its size on disk: the message says
    // so and nothing is sent.
    void aFileTooLargeIsRefusedBeforeItIsRead()
    {
        auto ecran = deschide();
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        QTemporaryDir dir;
        QFile mare(dir.filePath(u"bac.xlsx"_s));
        // resize() sets the length without writing the content, so a file one byte over the limit
        // costs no large buffer in the test.
        QVERIFY(mare.open(QIODevice::WriteOnly) && mare.resize(platform::kPickedFileLimit + 1));
        mare.close();
        // The picked file has a real path and no bytes, so its size can only come from the disk.
        dialoguri.openAnswers.append({platform::PickedFile{mare.fileName(), u"bac.xlsx"_s, {}}});
        // The server's counter runs on over all the tests, so "nothing sent" is shown by comparing
        // with the count taken here, not with 0.
        const int inainte = m_demo.server.count(u"import"_s);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"sesiuneImport"_s), u"iunie 2026"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXls"_s), Qt::LeftButton);
        auto *box = ecran->findChild<QMessageBox *>(u"inainteDeImport"_s);
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Continuă importul")
                QTest::mouseClick(b, Qt::LeftButton);
        // One byte over the limit vanishes when rounded to one decimal, which is why the message
        // shows 100,0 MB on both sides.
        QTRY_COMPARE(ultimulSnack(ecran.get()),
                     u"Fișierul „bac.xlsx” are 100,0 MB, mai mult decât se poate încărca (cel mult 100,0 MB)."_s);
        // The count is compared only after this wait; checked at once, it could pass before a
        // wrongly sent request had arrived.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"import"_s), inainte);
        QVERIFY(!ecran->stare().importa);
    }

    // "cum" is the way out of the question: "Esc" and "close" are handled apart as a key press and
    // a window close, and other values are taken as a button's label. "dateComune" tells whether
    // the common data dialog must follow.
    void theQuestionBeforeImportLeadsOn_data()
    {
        QTest::addColumn<QString>("cum");
        QTest::addColumn<bool>("dateComune");
        QTest::newRow("Renunță") << u"Renunță"_s << false;
        QTest::newRow("Completează acum") << u"Completează acum"_s << true;
        QTest::newRow("Esc") << u"Esc"_s << true;
        QTest::newRow("the close box") << u"close"_s << true;
    }
    // Only "Renunță" ends the import there; leaving the question any other way opens the
    // common data to be filled. None of them picks a file.
    void theQuestionBeforeImportLeadsOn()
    {
        QFETCH(QString, cum);
        QFETCH(bool, dateComune);
        auto ecran = deschide();
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        auto *sesiune = ecran->findChild<QLineEdit *>(u"sesiuneImport"_s);
        sesiune->setFocus();
        QTest::keyClicks(sesiune, u"iunie 2026"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXls"_s), Qt::LeftButton);
        // The box may be deleted when it closes. QPointer then turns null, so the wait below can
        // ask about it without touching a dead object.
        QPointer<QMessageBox> box = ecran->findChild<QMessageBox *>(u"inainteDeImport"_s);
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        if (cum == u"Esc") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (cum == u"close") {
            box->close();
        } else {
            for (QAbstractButton *b : box->buttons())
                if (b->text() == cum)
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        // Both endings count as closed: the box already deleted, or still there but hidden.
        QTRY_VERIFY(!box || !box->isVisible());
        if (dateComune) {
            // The dialog does not have to be there right after the click, so its creation is
            // awaited first and its visibility second.
            QTRY_VERIFY(ecran->findChild<QDialog *>(u"dialogDateComune"_s));
            auto *dialog = ecran->findChild<QDialog *>(u"dialogDateComune"_s);
            QTRY_VERIFY(dialog->isVisible());
            dialog->reject();
        } else {
            // Proving that no dialog opens needs the replies to be in first; otherwise the check
            // could simply come too early.
            VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
            QVERIFY(!ecran->findChild<QDialog *>(u"dialogDateComune"_s));
        }
        QVERIFY(dialoguri.requests.isEmpty());
        QVERIFY(!ecran->stare().importa);
    }

    // The dialog is filled from what the server holds, so it may open only after a good read. A
    // failed read gives a message and no dialog; a good one shows the stored values, and saving
    // sends a fixed set of keys.
    void commonDataOpensOnlyAfterItsRead()
    {
        auto ecran = deschide();
        // An HTML page with status 500 is a reply that cannot be read as JSON either. The fault is
        // used up by this first read, so the second click gets a real answer without
        // clearFaults().
        m_demo.server.injectFault(u"template_get"_s, fault(500, "<html>eroare</html>", QByteArray("text/html")));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComune"_s), Qt::LeftButton);
        QTRY_VERIFY(!ultimulSnack(ecran.get()).isEmpty());
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogDateComune"_s));

        // Stored directly through the service: "cif" has a field in the dialog and must show up
        // there, while "extra" has none and must not be sent back.
        awaitVoid(ApiService::instance().diplomeTemplateSet(5, QJsonObject{{u"cif"_s, u"123"_s}, {u"extra"_s, u"x"_s}}));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComune"_s), Qt::LeftButton);
        QTRY_VERIFY(ecran->findChild<QDialog *>(u"dialogDateComune"_s));
        auto *dialog = ecran->findChild<QDialog *>(u"dialogDateComune"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"comun_cif"_s)->text(), u"123"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"comun_nume_director"_s), u"  Popescu Ion "_s);
        saveScreenshot(dialog, u"diplome_date_comune"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaDateComune"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Date comune salvate."_s);
        const QJsonObject trimis = m_demo.server.last(u"template_set"_s).json.toObject().value(u"date"_s).toObject();
        // Ten keys go out although only one field was typed in: untouched fields are sent as well,
        // the empty ones as empty text, and the typed name loses its outer spaces.
        QCOMPARE(trimis.size(), 10);
        QCOMPARE(trimis.value(u"nume_director"_s).toString(), u"Popescu Ion"_s);
        QCOMPARE(trimis.value(u"loc_centru"_s).toString(), QString());
        QVERIFY(!trimis.contains(u"extra"_s));
    }

    // A record's data dialog, opened from its card, holds through its save: Esc and the close
    // button wait while the stand-in holds the reply; a success closes it, a refusal or an
    // HTTP error keeps what was typed with the server's text inside it.
    void theDataDialogWaitsForItsSave_data()
    {
        // "refused" and "HTTP 500" differ only in status. With 200 the server's own message must
        // be shown word for word; with 500 any non-empty text will do.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void theDataDialogWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto ecran = deschide();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"manual"_s));
        QPointer<QDialog> d = test_fixture::dialogDeschis(ecran.get(), u"dialogFormular"_s);
        QVERIFY(d);
        QLineEdit *camp = nullptr;
        // Takes the first field that can really be typed into, so the test does not depend on
        // which fields the form has.
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            if (!camp && e->isVisible() && e->isEnabled())
                camp = e;
        QVERIFY(camp);
        camp->setFocus();
        // End moves the cursor behind the stored text and drops any selection, so the typing adds
        // to the value instead of replacing it.
        QTest::keyClick(camp, Qt::Key_End);
        QTest::keyClicks(camp, u" 2"_s);
        const QString scris = camp->text();
        // The reply is held back in all three cases. Without that delay the save could be over
        // before the checks on the waiting dialog had run.
        m_demo.server.injectFault(u"update"_s,
                                  acceptat ? fault(200, R"({"success":true})", 400)
                                           : fault(status, R"({"success":false,"message":"Diploma e tipărită deja."})", 400));
        const int inainte = m_demo.server.count(u"update"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaDialog"_s), Qt::LeftButton);
        // Once the counter has moved, the request has arrived while its reply is still held: the
        // moment in which the dialog must refuse to close.
        QTRY_COMPARE(m_demo.server.count(u"update"_s), inainte + 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_COMPARE(ultimulSnack(ecran.get()), u"Salvat."_s);
            return;
        }
        auto *eroare = d->findChild<QLabel *>(u"eroareDialog"_s);
        QTRY_VERIFY(eroare->isVisible() && !eroare->text().isEmpty());
        if (status == 200)
            QCOMPARE(eroare->text(), u"Diploma e tipărită deja."_s);
        QVERIFY(d->isVisible());
        // The typed text, with its added " 2", must still be in the field and the save button
        // usable, so the user can try again without retyping.
        QCOMPARE(camp->text(), scris);
        QVERIFY(d->findChild<QPushButton *>(u"salveazaDialog"_s)->isEnabled());
        d->reject();
    }

    // Two loads start back to back. The first gets a late reply with the single record "Vechi",
    // the second the ordinary reply with 4, so the older answer arrives last. If it were applied,
    // the list would end with 1 record.
    void olderListRepliesAreDropped()
    {
        auto ecran = deschide();
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[{"id":1,"nume":"Vechi"}],"sesiuni":[]}})", 400));
        ecran->load();
        ecran->load();
        // The late reply needs its chance to arrive; without this wait the 4 would be seen before
        // it could do any harm.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarca);
        QCOMPARE(ecran->stare().inregistrari.size(), 4);
    }

    // A card says at a glance whether the diploma was issued, by a mark right after the name
    // whose tooltip tells the number (or that there is none); its buttons stand in 50-wide
    // columns, "Goluri" on its deep-orange disc.
    void aCardShowsItsStateAfterTheName()
    {
        auto ecran = deschide();
        kit::ListaCarduri *l = ecran->lista();
        QTRY_COMPARE(carduri(ecran.get()), 4);
        QListView *v = l->vedere();
        const kit::RandCard &r = l->model()->rand(0);
        QCOMPARE(r.iconDupaTitlu, u"pending"_s);
        QCOMPARE(QColor(r.culoareIconDupaTitlu), QColor(0xFFFF9800));
        // The order of the keys is the order of the buttons on the card, and the index used for
        // each button's place below follows it.
        QCOMPARE(lista_fixture::actiuni(l, 0), (QStringList{u"tiparesteDiploma"_s, u"toateCampurile"_s, u"goluri"_s,
                                                            u"dinExcel"_s, u"manual"_s, u"stergeDiploma"_s}));
        const QRect rand = v->visualRect(l->model()->index(0));
        for (int i = 0; i < r.actiuni.size(); ++i) {
            QCOMPARE(kit::DelegatCard::zonaActiune(r, rand, i).width(), 50);
            QCOMPARE(r.actiuni.at(i).disc, r.actiuni.at(i).cheie == u"goluri");
        }
        QCOMPARE(r.iconSubtitlu, u"check"_s);
        QCOMPARE(r.marimeSubtitlu, 11.0);

        // The mark is painted by the delegate and is no widget to be found by name, so its place
        // is asked from the delegate's own geometry, with the view's font because it follows the
        // title text.
        const QPoint semn = kit::DelegatCard::zonaDupaTitlu(r, rand, v->font()).center();
        QVERIFY(semn.x() < kit::DelegatCard::zonaActiune(r, rand, 0).left());
        // Sends the view the same help event that a resting mouse would cause, then reads the
        // tooltip shown. The retry below calls this anew on each attempt, so the event is sent
        // again until the text matches.
        const auto tooltip = [v](const QPoint &pos) {
            QHelpEvent e(QEvent::ToolTip, pos, v->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(v->viewport(), &e);
            return test_fixture::tooltipVazut(QToolTip::text());
        };
        QTRY_COMPARE(tooltip(semn), u"Neeliberată — fără nr. de înregistrare (nu a fost printată)"_s);
        QToolTip::hideText();
        saveScreenshot(ecran.get(), u"diplome_bac_carduri"_s);
    }

    void printAndDeleteFromACard()
    {
        auto ecran = deschide();
        // The router is shared by the whole program, so only the growth by one page is checked,
        // and the page is popped again to leave the stack as it was.
        const qsizetype inainte = routerProvider().stack().size();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"tiparesteDiploma"_s));
        QCOMPARE(routerProvider().stack().size(), inainte + 1);
        routerProvider().pop();

        // Copied before the delete: the last card matches the last record of filtrate(), and the
        // id sent to the server is compared with this copy afterwards.
        const QList<QJsonObject> lista = ecran->filtrate();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), ecran->lista()->model()->rowCount() - 1, u"stergeDiploma"_s));
        auto *box = ecran->findChild<QMessageBox *>(u"confirmaStergere"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Georgescu Maria (6061020044594)"_s);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Șterge")
                QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 3);
        QCOMPARE(m_demo.server.last(u"sterge"_s).json.toObject().value(u"id"_s).toInt(), lista.last().value(u"id"_s).toInt());
    }

    // A failed load fills the list's place; a refused import or delete shows in red and
    // leaves the list as it was, the import button usable again.
    void failedLoadRefusedImportAndDelete()
    {
        // The status is 200 and the JSON is valid, but the list holds a number where a record
        // object belongs; the load must report an error instead of showing an odd row.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[1]}})"));
        {
            DiplomeBacScreen ecran;
            ecran.show();
            QTRY_VERIFY(!ecran.stare().incarca);
            QVERIFY(!ecran.stare().eroare.isEmpty());
            auto *eroare = ecran.findChild<QLabel *>(u"eroareDiplome"_s);
            QVERIFY(eroare);
            QTRY_VERIFY(eroare->isVisible());
            QCOMPARE(eroare->text(), ecran.stare().eroare);
        }

        auto ecran = deschide();
        // A failed reload shows its error in place of the cards; the header still counts the
        // last load's records.
        const QString antet = test_fixture::texte(ecran.get(), u"antetDiplome"_s).first();
        // The count is measured, not written as 4, because an earlier test has deleted a record.
        // It must be above 0, or the later 0 would not show that the cards gave way to the error.
        const int randuri = carduri(ecran.get());
        QVERIFY(randuri > 0);
        QVERIFY(antet.endsWith(u"• "_s + QString::number(randuri) + u" diplome"_s));
        m_demo.server.injectFault(u"lista"_s, fault(500, R"({"success":false,"message":"Baza de date nu răspunde."})"));
        QTest::mouseClick(ecran->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca && !ecran->stare().eroare.isEmpty());
        QTRY_VERIFY(ecran->findChild<QLabel *>(u"eroareDiplome"_s)->isVisible());
        QCOMPARE(test_fixture::texte(ecran.get(), u"eroareDiplome"_s).first(), ecran->stare().eroare);
        // The records are still there, as the header shows; the count is 0 because the list is
        // hidden behind the error.
        QCOMPARE(carduri(ecran.get()), 0);
        QCOMPARE(test_fixture::texte(ecran.get(), u"antetDiplome"_s).first(), antet);
        m_demo.server.clearFaults();
        QTest::mouseClick(ecran->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().eroare.isEmpty());
        QTRY_COMPARE(carduri(ecran.get()), randuri);

        // A copy by value, so that the comparisons after the refused import and the refused delete
        // see a change in any field, not only in the number of records.
        const QList<QJsonObject> inainte = ecran->stare().inregistrari;
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        dialoguri.openAnswers.append({platform::PickedFile{u"/x/bac.xlsx"_s, u"bac.xlsx"_s, QByteArray("PK\x03\x04 x")}});
        m_demo.server.injectFault(u"import"_s, fault(200, R"({"success":false,"message":"Fișier respins"})"));
        auto *sesiune = ecran->findChild<QLineEdit *>(u"sesiuneImport"_s);
        sesiune->setFocus();
        QTest::keyClicks(sesiune, u"iunie 2026"_s);
        auto *importa = ecran->findChild<QPushButton *>(u"importaXls"_s);
        QTest::mouseClick(importa, Qt::LeftButton);
        auto *box = ecran->findChild<QMessageBox *>(u"inainteDeImport"_s);
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Continuă importul")
                QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Fișier respins"_s);
        // The import must be over in the state as well as on the button; a button left disabled
        // would block the next try.
        QTRY_VERIFY(!ecran->stare().importa && importa->isEnabled());
        QVERIFY(ecran->stare().inregistrari == inainte);

        m_demo.server.injectFault(u"sterge"_s, fault(200, R"({"success":false,"message":"Diplomă tipărită"})"));
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"stergeDiploma"_s));
        auto *confirma = ecran->findChild<QMessageBox *>(u"confirmaStergere"_s);
        QVERIFY(confirma);
        for (QAbstractButton *b : confirma->buttons())
            if (b->text() == u"Șterge")
                QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Diplomă tipărită"_s);
        QVERIFY(ecran->stare().inregistrari == inainte);
    }

    // The delete question opens on "Renunță": Enter and Space there delete nothing.
    void theDeleteQuestionOpensOnRenunta()
    {
        auto ecran = deschide();
        // Keyboard focus exists only in the active window. Without waiting for that, Enter and
        // Space might not reach the button that has the focus.
        ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        const int randuri = carduri(ecran.get());
        const int stergeri = m_demo.server.count(u"sterge"_s);
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"stergeDiploma"_s));
        QPointer<QMessageBox> box = test_fixture::dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergere"_s);
        QVERIFY(box);
        test_fixture::declinaDinPrimulFocus(box, u"Renunță"_s);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"sterge"_s), stergeri);
        QCOMPARE(carduri(ecran.get()), randuri);
    }

    // Counts on the switch being off at the start: the first click must report PORNIT and the
    // second OPRIT, each with the stored preference read back. After the pair of clicks the
    // preference is off again.
    void capitalsSwitchIsStored()
    {
        auto ecran = deschide();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"majuscule"_s), Qt::LeftButton);
        QCOMPARE(ultimulSnack(ecran.get()), u"MAJUSCULE PORNIT — se aplică la tipărirea diplomelor."_s);
        QVERIFY(DiplomePrefs::getMajuscule());
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"majuscule"_s), Qt::LeftButton);
        QCOMPARE(ultimulSnack(ecran.get()), u"MAJUSCULE OPRIT."_s);
        QVERIFY(!DiplomePrefs::getMajuscule());
    }

    void withoutAYearNothingIsAsked()
    {
        const QJsonObject an = anScolarProvider().state().ani.value(0);
        // Looks up the year with id 5, which the other tests work in, and takes the first year if
        // there is none. The year selection is shared, so it is kept here to be put back at the
        // end.
        const QJsonObject selectat = [&] {
            for (const QJsonObject &a : anScolarProvider().state().ani)
                if (a.value(u"id_an_scolar"_s).toInt() == 5)
                    return a;
            return an;
        }();
        anScolarProvider().selectAn({});
        // Without a year the screen must still finish loading, or deschide() would time out; it
        // shows the request to choose a year where the list would be.
        auto ecran = deschide();
        QCOMPARE(test_fixture::texte(ecran.get(), u"eroareDiplome"_s).first(),
                 u"Selectați un an școlar din meniul principal."_s);
        // The session is filled in so that the import gets past that check and stops at the
        // missing year.
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"sesiuneImport"_s), u"iunie"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXls"_s), Qt::LeftButton);
        QCOMPARE(ultimulSnack(ecran.get()), u"Selectați un an școlar."_s);
        anScolarProvider().selectAn(selectat);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TstDiplomeBacScreen)
#include "tst_diplome_bac_screen.moc"
