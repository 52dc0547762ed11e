/*
 * Drives the registry's admin panels with clicks and keys against a demo server inside the test,
 * then checks both what the screen says and what the server received. init() gives each run, data
 * rows included, its own server; semneaza() signs in, and a panel is built on that session.
 * Widgets are found by object name and results are awaited with the QTRY_ macros, because replies
 * come through the event loop. The session is declared before the panel, so the panel is destroyed
 * first. cleanup() needs the client idle before the server goes.
 */
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_panou.h"
#include "screens/registru/registru_screen.h"
#include "registru_fixture.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;

namespace {

// Counts by the action name alone, whatever the reply was, so refused requests count too. The
// server is new for each run, which is why tests that expect no request can compare with 0; the
// others take a count beforehand and compare the difference.
qsizetype cereriAdmin(const demo::DemoServer &server, const QString &action)
{
    qsizetype n = 0;
    // The comparison adds 1 or 0: with recorded actions registru_conturi, registru_ani,
    // registru_ani, asking for registru_ani gives 2.
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action;
    return n;
}

// A card is named by its slot key, so "contabil" looks for "cardCont_contabil". The result is null
// while no such card exists, and loadErrorAndRetry() relies on that. Tests look the card up again
// after a save instead of keeping the pointer, so they do not depend on whether a reload rebuilt
// the widget.
QWidget *cardAdmin(QWidget *panou, const QString &cheie)
{
    return panou->findChild<QWidget *>(u"cardCont_"_s + cheie);
}

// The card's buttons as letters: Activează, Modifică, Parolă nouă, Altă persoană.
QString butoaneAdmin(QWidget *card, bool *active)
{
    // The letters follow the order of the table below, not the layout on screen: a card with
    // modifica, parolaNoua and altaPersoana gives "MPS". A card with none of the four gives an
    // empty string and leaves *active true, so the letters have to be compared as well as the
    // flag.
    QString out;
    *active = true;
    const std::pair<const char16_t *, QChar> nume[] = {
        {u"activeaza", u'A'}, {u"modifica", u'M'}, {u"parolaNoua", u'P'}, {u"altaPersoana", u'S'}};
    for (const auto &[n, litera] : nume)
        if (auto *b = card->findChild<QPushButton *>(QString::fromUtf16(n))) {
            // One disabled button is enough to turn the flag false for the whole card. The
            // presentation rows of slotButtons_data() have a single button each, so there false
            // means exactly that button is off.
            out += litera;
            *active = *active && b->isEnabled();
        }
    return out;
}

// The old accounts' titles, or their second lines; none while the list is not shown.
QStringList conturiVechi(QWidget *root, bool detalii = false)
{
    // A null list is a normal answer here and becomes an empty QStringList below, so a test can
    // compare the names without first asking whether the list is there.
    const kit::ListaCarduri *l = lista_fixture::lista(root, u"conturiVechi"_s);
    return !l ? QStringList() : detalii ? lista_fixture::subtitluri(l) : lista_fixture::titluri(l);
}

// A missing label and an empty one both give an empty string. The search goes through the whole
// subtree and takes the first match, so for names that repeat on every card, such as persoanaCont,
// pass the card and not the panel. root is dereferenced at once and must not be null.
QString textAdmin(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

// Waits for the button, because a card may still be filling after a reload, then uses click(),
// which needs no window focus and does nothing on a disabled button. If the wait fails, only this
// helper returns; callers notice through their own check of the dialog that should have opened.
void apasaAdmin(QWidget *card, const QString &buton)
{
    QTRY_VERIFY(card->findChild<QPushButton *>(buton));
    card->findChild<QPushButton *>(buton)->click();
}

// root is the widget that owns the question: the panel for a password reset, the account form for
// replacing a person. With the wrong owner the dialog is not found. As in apasaAdmin(), a failed
// check ends this helper and not the calling test.
void raspundeAdmin(QWidget *root, bool da)
{
    QDialog *intrebare = dialogDeschis<QDialog>(root, u"confirmaActiune"_s);
    QVERIFY(intrebare);
    intrebare->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
}

// Puts new text in the three fields the save requires and leaves the phone alone. The values go in
// with their outer blanks, so a caller can pass " Pop " to check that the form trims them before
// sending.
void completeazaAdmin(_FormularCont *form, const QString &nume, const QString &prenume, const QString &email)
{
    test_fixture::tasteaza(form->nume(), nume);
    test_fixture::tasteaza(form->prenume(), prenume);
    test_fixture::tasteaza(form->email(), email);
}

} // namespace

// The registry's accounts, lists, years and own password, offscreen against the stand-in.
class TestRegistruAdminEcrane : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> fixture;

    // Returns a separate session on each call, so one test can hold two people at once against the
    // same server, as forcedDuringWork() does. The fixture must exist, so this works only between
    // init() and cleanup(). The default password is the one the ordinary demo accounts share.
    std::unique_ptr<RegistruSesiune> semneaza(const QString &email, const QString &parola = u"demo1234"_s)
    {
        auto sesiune = std::make_unique<RegistruSesiune>(fixture->baseUrl());
        // login() is a coroutine; awaitVoid() runs the event loop until it ends, so the caller
        // gets a session whose profile and lists have been requested and answered.
        awaitVoid(sesiune->login(email, parola));
        return sesiune;
    }

    // The stand-in's password of an account (a reset's reply is the panel's to show).
    QString parolaStandIn(const QString &email)
    {
        // Reads the server's own store and not a reply, so the value is what the server would
        // accept now. The email must match exactly, case included; the first match wins and an
        // unknown email gives an empty string.
        for (const QJsonValue &c : fixture->server.store().list(u"registru_conturi"_s, u"conturi"_s))
            if (c.toObject().value(u"email"_s).toString() == email)
                return c.toObject().value(u"parola"_s).toString();
        return {};
    }
    // A coroutine holding a reference: the session must outlive it, which it does because callers
    // wait with awaitVoid(). The reply carrying the new password is dropped here, and the test
    // reads the password with parolaStandIn() instead.
    static QCoro::Task<void> resetAdmin(RegistruSesiune &sesiune, int idUsers)
    {
        co_await sesiune.api().reseteazaParolaUtilizator(idUsers);
    }

    // The account form that a card's button opens.
    static _FormularCont *formularDin(RegistruConturiPanou *panou, const QString &card, const QString &buton)
    {
        // Presses the card's button, then looks for the form under the panel, since the form is
        // not a child of the card. Null means it did not open, so callers check the result before
        // using it.
        apasaAdmin(cardAdmin(panou, card), buton);
        return dialogDeschis<_FormularCont>(panou, u"formularCont"_s);
    }

    // The panel once its cards are there.
    std::unique_ptr<RegistruConturiPanou> panouConturi(RegistruSesiune &sesiune)
    {
        // The panel is returned by unique_ptr so that the caller's scope ends it before the
        // session it refers to, provided the session was declared first.
        auto panou = std::make_unique<RegistruConturiPanou>(sesiune);
        panou->resize(900, 700);
        panou->show();
        // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
        // value, so it sits in a void lambda. After a timeout the lambda returns, the test is
        // marked as failed, and the panel is still handed back. Both conditions are needed:
        // accounts present, and no load still running that could replace the cards under the test.
        [&] { QTRY_VERIFY(panou->conturi() && !panou->seIncarca()); }();
        return panou;
    }

private Q_SLOTS:
    // Points QStandardPaths at test locations before any session is made, so that the run does not
    // read or write the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each data row too. Tests change server data, for example by taking the free
    // director slot, and the next row needs that slot free again.
    void init() { fixture = std::make_unique<DemoFixture>(); }
    void cleanup()
    {
        // Runs after failed tests as well, when a dialog may still be open. Deletion is deferred
        // because the loop walks a copied list: deleting one dialog at once could also destroy a
        // child dialog that comes later in that list and leave a dangling pointer.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                w->deleteLater();
        QVERIFY(test_fixture::clientInactiv(fixture->server));   // no request left for the server about to go
        // If the check above fails it returns first, and the old server then lives until the next
        // init() assigns over it.
        fixture.reset();
    }

    // The buttons depend on who is looking. One's own card offers M, another chief secretary's
    // card only P, a free slot only A, and an occupied slot of another role all of M, P and S.
    void slotButtons_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("butoane");
        QTest::addColumn<bool>("active");
        // In school 2 this account holds secretar_4 and the demo account holds secretar_7. The
        // same two cards therefore swap M and P between this row and the presentation rows, which
        // shows that ownership decides and not the slot's key.
        QTest::newRow("own chief secretary") << u"registru@scoala2-demo.ro"_s << u"secretar_4"_s << u"M"_s << true;
        QTest::newRow("another chief secretary") << u"registru@scoala2-demo.ro"_s << u"secretar_7"_s << u"P"_s << true;
        QTest::newRow("free slot") << u"registru@scoala2-demo.ro"_s << u"director"_s << u"A"_s << true;
        QTest::newRow("another role") << u"registru@scoala1-demo.ro"_s << u"contabil"_s << u"MPS"_s << true;
        // The presentation account sees the same letters as an ordinary one, but switched off. A
        // change that hid the buttons instead would fail on the letters.
        QTest::newRow("presentation, own") << u"demo@scoala2-demo.ro"_s << u"secretar_7"_s << u"M"_s << false;
        QTest::newRow("presentation, other") << u"demo@scoala2-demo.ro"_s << u"secretar_4"_s << u"P"_s << false;
        QTest::newRow("presentation, free") << u"demo@scoala2-demo.ro"_s << u"contabil"_s << u"A"_s << false;
    }
    void slotButtons()
    {
        QFETCH(QString, email);
        QFETCH(QString, cheie);
        QFETCH(QString, butoane);
        QFETCH(bool, active);
        auto sesiune = semneaza(email);
        auto panou = panouConturi(*sesiune);
        QWidget *card = cardAdmin(panou.get(), cheie);
        // butoaneAdmin() dereferences the card, so a missing card has to stop the test here.
        QVERIFY(card);
        bool toateActive = false;
        QCOMPARE(butoaneAdmin(card, &toateActive), butoane);
        QCOMPARE(toateActive, active);
        // The note about the presentation account must exist exactly when the buttons are off, so
        // both directions are checked: no note for an ordinary account, a note for the demo one.
        QCOMPARE(panou->findChild<QLabel *>(u"notaPrezentare"_s) != nullptr, !active);
    }

    // Compares whole lines from the demo data, so the separators, the order of the parts and the
    // wording for an empty slot are all fixed by this test. A change to the demo accounts of
    // school 1 has to be matched here.
    void cardTexts()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        // The suffix appears because the card belongs to the signed-in account.
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"secretar_1"_s), u"persoanaCont"_s), u"Popescu Maria (dumneavoastră)"_s);
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"secretar_1"_s), u"emailCard"_s),
                 u"registru@scoala1-demo.ro · 0722 000 111"_s);
        // Several labels on a card share the name "eticheta", so all their texts are gathered in
        // order, where textAdmin() would return only the first.
        QStringList etichete = test_fixture::texte(cardAdmin(panou.get(), u"secretar2"_s), u"eticheta"_s);
        QCOMPARE(etichete, (QStringList{u"activ"_s, u"parolă temporară"_s}));
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"secretar2"_s), u"logareCont"_s),
                 u"nu s-a logat încă · 0 înregistrări"_s);
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"director"_s), u"persoanaCont"_s),
                 u"Neactivat — nimeni nu folosește încă acest cont."_s);
        QCOMPARE(conturiVechi(panou.get()), (QStringList{u"Georgescu Ana"_s, u"Marin Radu"_s}));
        // Both lists follow row order, so index 1 here is the second line of Marin Radu from the
        // check above.
        QCOMPARE(conturiVechi(panou.get(), true).at(1),
                 u"plecat@scoala1-demo.ro · dezactivat · nu s-a logat încă · 0 înregistrări"_s);

        // The old accounts are read by keys: Tab reaches their list, the arrows walk it.
        kit::ListaCarduri *vechi = lista_fixture::lista(panou.get(), u"conturiVechi"_s);
        QVERIFY(vechi);
        // Tab moves the focus only in an active window; without this wait the key presses below
        // could go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(panou.get()));
        QTRY_VERIFY(vechi->vedere()->isVisible());
        // Tabbing needs a starting point that can take the focus, so the first visible and enabled
        // button among the panel's children is used.
        QPushButton *primul = nullptr;
        for (QPushButton *b : panou->findChildren<QPushButton *>())
            if (!primul && b->isVisible() && b->isEnabled())
                primul = b;
        QVERIFY(primul);
        QVERIFY(lista_fixture::tabPana(primul, vechi->vedere(), 60));
        // The list has two rows, so End must land on index 1 and Up from there on index 0.
        QTest::keyClick(vechi->vedere(), Qt::Key_End);
        QCOMPARE(vechi->randCurent(), 1);
        QTest::keyClick(vechi->vedere(), Qt::Key_Up);
        QCOMPARE(vechi->randCurent(), 0);
        saveScreenshot(vechi, u"registru_conturi_vechi"_s);
    }

    // Activation shows the password once; copying it lasts only as long as the dialog.
    void activationShowsAndCopiesThePassword_data()
    {
        // The second row stands for a user who copied something else while the dialog was open.
        // That text is theirs and must survive the dialog's closing.
        QTest::addColumn<bool>("altCeva");
        QTest::newRow("clipboard still holds it") << false;
        QTest::newRow("something else copied since") << true;
    }
    void activationShowsAndCopiesThePassword()
    {
        QFETCH(bool, altCeva);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        // The director slot is free in the demo data of school 1, so its card offers activation.
        apasaAdmin(cardAdmin(panou.get(), u"director"_s), u"activeaza"_s);
        auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"Activează contul „Director”"_s);
        // A new account has no active switch, so activ() returns null here; in the form opened by
        // modifica on another person's card it returns a check box.
        QVERIFY(!form->activ());
        // The blanks around "Pop" are deliberate: the card must later read "Pop Dan" and the
        // request must carry "Pop".
        completeazaAdmin(form, u" Pop "_s, u"Dan"_s, u"dan@scoala1-demo.ro"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        auto *dialog = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
        QVERIFY(dialog);
        // The cards are reloaded and the message stands under the card before the password shows.
        QVERIFY(panou->mesajCard() && panou->mesajCard()->cheie == u"director"_s);
        // Compared at once and not with QTRY_COMPARE, because the order is part of the rule: the
        // reloaded card has to be there already when the password dialog appears.
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"director"_s), u"persoanaCont"_s), u"Pop Dan"_s);
        // The password is generated, so it is read from the dialog and only its length is checked,
        // then used as the expected clipboard text.
        const QString parola = textAdmin(dialog, u"textParola"_s);
        QVERIFY(parola.size() >= 8);
        QCOMPARE(textAdmin(dialog, u"utilizatorParola"_s), u"Utilizator: dan@scoala1-demo.ro"_s);
        QCOMPARE(dialog->copiaza()->text(), u"Copiază"_s);
        dialog->copiaza()->click();
        QCOMPARE(dialog->copiaza()->text(), u"Copiată"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), parola);
        // From here the clipboard no longer holds the password, so closing the dialog must leave
        // it alone.
        if (altCeva)
            QGuiApplication::clipboard()->setText(u"altceva"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        // Closing clears the clipboard only if the password is still in it: the first row ends
        // with an empty clipboard, the second with "altceva".
        QCOMPARE(QGuiApplication::clipboard()->text(), altCeva ? u"altceva"_s : QString());
        QTRY_VERIFY(panou->mesajCard() && panou->mesajCard()->cheie == u"director"_s);
        QTRY_COMPARE(textAdmin(cardAdmin(panou.get(), u"director"_s), u"persoanaCont"_s), u"Pop Dan"_s);
        QCOMPARE(fixture->server.last(u"registru_cont_salveaza"_s).json.toObject().value(u"nume"_s), QJsonValue(u"Pop"_s));
    }

    // The account form holds through its save: Esc and the close button wait while the
    // stand-in holds the reply; a success closes it and shows the password, a refusal or an
    // HTTP error keeps what was typed under the server's text.
    void accountFormWaitsForItsSave_data()
    {
        // A refusal comes as HTTP 200 with success false, an error as HTTP 500 with the same body.
        // They are separate rows because the client meets them on different paths, and both must
        // leave the form usable.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void accountFormWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        apasaAdmin(cardAdmin(panou.get(), u"director"_s), u"activeaza"_s);
        // A QPointer, because a successful save may delete the form while the test still holds it;
        // it then turns null instead of dangling.
        QPointer<_FormularCont> form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        test_fixture::tasteaza(form->nume(), u"Pop"_s);
        test_fixture::tasteaza(form->prenume(), u"Dan"_s);
        test_fixture::tasteaza(form->email(), u"dan@scoala1-demo.ro"_s);
        // Set before the click, since it answers the next save. All three rows delay the reply,
        // which gives the check below a moment when the save is certainly still running.
        fixture->server.injectFault(u"registru_cont_salveaza"_s,
                                    acceptat ? test_fixture::raspunsLent(400)
                                             : test_fixture::fault(status, R"({"success":false,"message":"Emailul este deja folosit de alt cont."})", 400));
        // Once the count has risen by one, the request has reached the server and its reply is
        // being held. Checking earlier could test the form before it had started to save.
        const int inainte = fixture->server.count(u"registru_cont_salveaza"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        QTRY_COMPARE(fixture->server.count(u"registru_cont_salveaza"_s), inainte + 1);
        test_fixture::verificaTinutInSalvare(form, form->email());
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        if (acceptat) {
            auto *parola = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
            QVERIFY(parola);
            // After a success the form may be hidden or already deleted, and both count as closed.
            QVERIFY(!form || !form->isVisible());
            QTest::mouseClick(parola->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
            QTRY_COMPARE(textAdmin(cardAdmin(panou.get(), u"director"_s), u"persoanaCont"_s), u"Pop Dan"_s);
            return;
        }
        QTRY_VERIFY(!form->eroare().isEmpty());
        // For HTTP 500 only the presence of some error is required above; the exact text is fixed
        // only for the refusal that the server worded.
        if (status == 200)
            QCOMPARE(form->eroare(), u"Emailul este deja folosit de alt cont."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(form->email()->text(), u"dan@scoala1-demo.ro"_s);
        QCOMPARE(form->nume()->text(), u"Pop"_s);
        // The button was held during the save and must work again, otherwise the user could
        // correct the email but not send it.
        QVERIFY(form->findChild<QPushButton *>(u"salveazaCont"_s)->isEnabled());
        form->reject();
    }

    // The server has made a password: it is shown even when the panel went away meanwhile.
    void passwordShownAfterThePanelHasGone()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Stands for the main window that outlives the panel. It is on the stack after the
        // session, so what it owns is destroyed while the session still exists.
        QWidget fereastra;
        auto *l = new QVBoxLayout(&fereastra);
        // A raw pointer owned by the window, because the test deletes the panel itself below.
        auto *panou = new RegistruConturiPanou(*sesiune, &fereastra);
        l->addWidget(panou);
        fereastra.resize(900, 700);
        fereastra.show();
        QTRY_VERIFY(panou->conturi() && !panou->seIncarca());
        // First a reset with the panel alive, on another slot: it shows that the password dialog
        // is found under the window in the ordinary case too, so the same search below is a fair
        // one.
        apasaAdmin(cardAdmin(panou, u"contabil"_s), u"parolaNoua"_s);
        raspundeAdmin(panou, true);
        auto *prima = dialogDeschis<_DialogParolaTemporara>(&fereastra, u"parolaTemporara"_s);
        QVERIFY(prima);
        QTest::mouseClick(prima->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        // The reset must be finished, message included, before the next card is used.
        QTRY_VERIFY(panou->mesajCard());
        apasaAdmin(cardAdmin(panou, u"director"_s), u"activeaza"_s);
        auto *form = dialogDeschis<_FormularCont>(&fereastra, u"formularCont"_s);
        QVERIFY(form);
        completeazaAdmin(form, u"Pop"_s, u"Dan"_s, u"dan@scoala1-demo.ro"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        delete panou; // the rail moved on, or the session ended, while the save ran
        // The search starts at the window, since the panel is gone. The password exists only in
        // this one reply, so losing the dialog would leave the new account with a password nobody
        // knows.
        auto *dialog = dialogDeschis<_DialogParolaTemporara>(&fereastra, u"parolaTemporara"_s);
        QVERIFY(dialog);
        QVERIFY(textAdmin(dialog, u"textParola"_s).size() >= 8);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
    }

    // When the typed email belongs to a deactivated account, the save brings that account back
    // into the slot and no temporary password is made. The form announces this in its note before
    // anything is sent.
    void oldAccountTakesTheSlotWithoutPassword()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        apasaAdmin(cardAdmin(panou.get(), u"administrator"_s), u"activeaza"_s);
        auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        QVERIFY(form->nota().startsWith(u"După salvare"_s));
        // The old account's email typed in mixed case and with outer blanks: the note checked next
        // shows that the match ignores both.
        completeazaAdmin(form, u"Georgescu"_s, u"Ana"_s, u" FOST@Scoala1-demo.ro "_s);
        QVERIFY(form->nota().startsWith(u"Acest email este al contului vechi al lui Georgescu Ana"_s));
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        // No dialog marks the end of this save, so the message under the card is what to wait for.
        // The check that no password is shown means something only after it.
        QTRY_VERIFY(panou->mesajCard() && panou->mesajCard()->cheie == u"administrator"_s);
        QVERIFY(!panou->findChild<_DialogParolaTemporara *>());
        // Ana has left the old accounts for the slot, so of the two names in cardTexts() one
        // remains.
        QCOMPARE(conturiVechi(panou.get()), QStringList{u"Marin Radu"_s});
        QCOMPARE(textAdmin(cardAdmin(panou.get(), u"administrator"_s), u"persoanaCont"_s), u"Georgescu Ana"_s);
    }

    // Replacing a person closes one account and opens another, so the form asks before it sends.
    // The test first declines, which must change nothing, then confirms.
    void anotherPersonAsksFirst()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        apasaAdmin(cardAdmin(panou.get(), u"contabil"_s), u"altaPersoana"_s);
        auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        QVERIFY(textAdmin(form, u"acumPersoana"_s).startsWith(u"Acum: Ionescu Elena (utilizator@scoala1-demo.ro)."_s));
        // The form names the present holder in a line of its own but starts with empty fields, so
        // the old person's data cannot be saved by mistake as the new one's.
        QVERIFY(form->nume()->text().isEmpty());
        completeazaAdmin(form, u"Pop"_s, u"Dan"_s, u"dan@scoala1-demo.ro"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        // The question belongs to the form, which stays open behind it; declining therefore
        // returns to what was typed.
        QDialog *intrebare = dialogDeschis<QDialog>(form, u"confirmaActiune"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->windowTitle(), u"Altă persoană — Contabil"_s);
        QVERIFY(registru_fixture::textIntrebare(intrebare).contains(u"se deschide un cont nou pentru Pop Dan (dan@scoala1-demo.ro)"_s));
        QCOMPARE(intrebare->findChild<QPushButton *>(u"confirma"_s)->text(), u"Da, înlocuiește"_s);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QTRY_VERIFY(!intrebare->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(form->email()->text(), u"dan@scoala1-demo.ro"_s);
        // No request went out before the confirmation. The server is new for this run, so the
        // plain count must be 0.
        QCOMPARE(cereriAdmin(fixture->server, u"registru_cont_salveaza"_s), 0);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        raspundeAdmin(form, true);
        auto *dialog = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        QTRY_COMPARE(textAdmin(cardAdmin(panou.get(), u"contabil"_s), u"persoanaCont"_s), u"Pop Dan"_s);
        QVERIFY(conturiVechi(panou.get()).contains(u"Ionescu Elena"_s));
        // This flag is what tells a replacement apart from an edit of the same slot, since both
        // use the same action.
        QCOMPARE(fixture->server.last(u"registru_cont_salveaza"_s).json.toObject().value(u"persoana_noua"_s),
                 QJsonValue(true));
    }

    // The account form asks before Esc or the title bar's close loses what was typed: "Rămâi"
    // keeps it, "Ieși fără salvare" sends nothing, "Salvează" saves it. Untouched, it closes at
    // once. The list's name dialog closes at once even when typed in ("-"), sending nothing.
    void editorsAskBeforeLeaving_data()
    {
        // raspuns is the object name of the button to press in the question. Two values stand for
        // no question: an empty string means nothing is typed, and "-" means something is typed
        // but the dialog still closes at once. inchide chooses closing the window instead of Esc.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("inchide");
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("activation, Esc, stay") << u"activeaza"_s << false << u"ramaiPePagina"_s;
        QTest::newRow("change, closed, leave") << u"modifica"_s << true << u"iesiFaraSalvare"_s;
        QTest::newRow("change, Esc, save") << u"modifica"_s << false << u"salveazaSiPleaca"_s;
        QTest::newRow("list item added, untouched") << u"adauga"_s << false << QString();
        QTest::newRow("list item added, typed, Esc") << u"adauga"_s << false << u"-"_s;
        QTest::newRow("list item renamed, typed, closed") << u"redenumeste"_s << true << u"-"_s;
    }
    void editorsAskBeforeLeaving()
    {
        QFETCH(QString, editor);
        QFETCH(bool, inchide);
        QFETCH(QString, raspuns);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Holds either kind of panel behind the common base, so the steps after the branches are
        // shared. It is declared after the session and so destroyed before it.
        std::unique_ptr<QWidget> panou;
        QPointer<QDialog> dialog;
        QLineEdit *camp = nullptr;
        QString actiune;
        // The two account forms and the two list dialogs need different ways in. Each branch
        // leaves the same three things behind: the open dialog, the field to type in and the
        // action a save would send.
        if (editor == u"activeaza" || editor == u"modifica") {
            panou = panouConturi(*sesiune);
            apasaAdmin(cardAdmin(panou.get(), editor == u"activeaza" ? u"director"_s : u"contabil"_s), editor);
            auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
            QVERIFY(form);
            dialog = form;
            // The activation types into the name, which starts empty; the change types into the
            // phone, so the required fields stay valid and the save row can succeed.
            camp = editor == u"activeaza" ? form->nume() : form->telefon();
            actiune = u"registru_cont_salveaza"_s;
        } else {
            panou = std::make_unique<RegistruListePanou>(*sesiune);
            panou->resize(1000, 600);
            panou->show();
            // The cast is sound because this branch has just created a RegistruListePanou.
            _Lista *lista = static_cast<RegistruListePanou *>(panou.get())->lista(u"compartimente"_s);
            if (editor == u"adauga")
                QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
            else
                lista_fixture::clic(lista_fixture::lista(lista, u"randuriLista"_s),
                                    lista_fixture::rand(lista_fixture::lista(lista, u"randuriLista"_s), u"Arhivă"_s));
            dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
            QVERIFY(dialog);
            camp = dialog->findChild<QLineEdit *>(u"denumire"_s);
            actiune = u"registru_lista_salveaza"_s;
        }
        // The change form opens with the focus on the name although the test types into the phone;
        // in the other editors the focused field is the one typed into. Waiting matters, because
        // Esc is sent below to whichever widget has the focus.
        QTRY_COMPARE(QApplication::focusWidget(), editor == u"modifica" ? static_cast<QWidget *>(dialog->findChild<QLineEdit *>(u"numeCont"_s)) : camp);
        // Moving into a line edit by Tab can select its old text, so "12" may replace it or follow
        // it. The later checks use endsWith() and hold in both cases.
        if (!raspuns.isEmpty()) {
            camp->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(camp, u"12"_s);
        }
        // Taken after the typing and just before leaving, so any difference comes from the way the
        // editor was closed.
        const qsizetype inainte = cereriAdmin(fixture->server, actiune);
        if (inchide)
            test_fixture::inchideFereastra(dialog);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The rows without a question: the dialog has to be gone, with no question open.
        if (raspuns.isEmpty() || raspuns == u"-") {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QVERIFY(!registru_fixture::intrebareNesalvate());
            // A request sent by mistake could still be on its way, so the test waits before it
            // compares the counts.
            VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
            QCOMPARE(cereriAdmin(fixture->server, actiune), inainte);
            return;
        }
        QTRY_VERIFY(registru_fixture::intrebareNesalvate());
        // The question must come before the editor closes, otherwise there would be nothing to
        // stay on.
        QVERIFY(dialog->isVisible());
        registru_fixture::raspundeNesalvate(raspuns);
        if (raspuns == u"ramaiPePagina") {
            QVERIFY(dialog->isVisible());
            QVERIFY(camp->text().endsWith(u"12"_s));
            // Staying was the point of this row; the dialog is closed from code so that it does
            // not outlive the panel's test.
            dialog->reject();
            return;
        }
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        if (raspuns == u"salveazaSiPleaca") {
            // Exactly one more: leaving by "save" must not send the form twice, once for the
            // button and once for the closing.
            QTRY_COMPARE(cereriAdmin(fixture->server, actiune), inainte + 1);
            const QJsonObject corp = fixture->server.last(actiune).json.toObject();
            QVERIFY((editor == u"modifica" ? corp.value(u"telefon"_s) : corp.value(u"denumire"_s)).toString().endsWith(u"12"_s));
            // The panel's reload after the save.
            VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
            return;
        }
        // Leaving without saving: wait for anything late, then the count must be the one from
        // before.
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        QCOMPARE(cereriAdmin(fixture->server, actiune), inainte);
    }

    // A question before a step that closes an account or deletes an item opens on "Renunță":
    // Enter and Space there send nothing.
    void destructiveQuestionsOpenOnRenunta_data()
    {
        // Each row names the step and the action that its confirmation would send, which is the
        // one that must stay at 0.
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("list item deleted") << u"sterge"_s << u"registru_lista_sterge"_s;
        QTest::newRow("another person on a slot") << u"altaPersoana"_s << u"registru_cont_salveaza"_s;
    }
    void destructiveQuestionsOpenOnRenunta()
    {
        QFETCH(QString, pas);
        QFETCH(QString, actiune);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        std::unique_ptr<QWidget> panou;
        // The widget that owns the question: the list itself for a deletion, the account form for
        // a replacement.
        QWidget *gazda = nullptr;
        if (pas == u"sterge") {
            panou = std::make_unique<RegistruListePanou>(*sesiune);
            panou->resize(1000, 600);
            panou->show();
            _Lista *lista = static_cast<RegistruListePanou *>(panou.get())->lista(u"compartimente"_s);
            kit::ListaCarduri *randuri = lista_fixture::lista(lista, u"randuriLista"_s);
            QVERIFY(lista_fixture::dinMeniu(randuri, lista_fixture::rand(randuri, u"Arhivă"_s), u"Șterge"_s));
            gazda = lista;
        } else {
            panou = panouConturi(*sesiune);
            apasaAdmin(cardAdmin(panou.get(), u"contabil"_s), u"altaPersoana"_s);
            auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
            QVERIFY(form);
            // The form must be valid, otherwise its own checks would stop the save before the
            // question is reached.
            completeazaAdmin(form, u"Pop"_s, u"Dan"_s, u"dan@scoala1-demo.ro"_s);
            QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
            gazda = form;
        }
        QDialog *intrebare = dialogDeschis<QDialog>(gazda, u"confirmaActiune"_s);
        QVERIFY(intrebare);
        // Which button has the focus can be judged only in the active window.
        intrebare->activateWindow();
        test_fixture::declinaDinPrimulFocus(intrebare, u"Renunță"_s);
        // The helper's failed checks do not end this test by themselves.
        if (QTest::currentTestFailed())
            return;
        // Enter or Space on the wrong button would send its request through the event loop, so
        // time is given for it to arrive before counting.
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        QCOMPARE(cereriAdmin(fixture->server, actiune), 0);
    }

    // Goes through both kinds of refusal in one form: first the form's own check, then the
    // server's. Neither may close the form, reload the cards or leave a message under the card.
    void refusedSaveKeepsTheFormOpen()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        // The number of loads once the panel is ready. It has to be the same at the end, which
        // shows that a refused save does not reload.
        const qsizetype incarcari = cereriAdmin(fixture->server, u"registru_conturi"_s);
        apasaAdmin(cardAdmin(panou.get(), u"contabil"_s), u"modifica"_s);
        auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        QCOMPARE(form->email()->text(), u"utilizator@scoala1-demo.ro"_s);
        QVERIFY(form->activ() && form->activ()->isChecked());
        // Two things are wrong now, the empty first name and the email "bad". The name is checked
        // first, so that is the message expected.
        form->prenume()->clear();
        test_fixture::tasteaza(form->email(), u"bad"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        // Compared without waiting, so the message must come from the form itself during the
        // click.
        QCOMPARE(form->eroare(), u"Completați numele și prenumele."_s);
        test_fixture::tasteaza(form->prenume(), u"Elena"_s);
        // A well-formed address that another demo account already uses; it passes the form's check
        // and only the server can refuse it, hence the wait below.
        test_fixture::tasteaza(form->email(), u"nou@scoala1-demo.ro"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        QTRY_COMPARE(form->eroare(), u"Emailul este deja folosit de alt cont."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(form->email()->text(), u"nou@scoala1-demo.ro"_s);
        // The form's own cancel button closes it without the question about unsaved changes,
        // although the fields differ from the saved ones; Esc would ask.
        QTest::mouseClick(form->findChild<QPushButton *>(u"renuntaCont"_s), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible() || form->isHidden());
        // Any reload already started is finished before the loads are counted again.
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QCOMPARE(cereriAdmin(fixture->server, u"registru_conturi"_s), incarcari);
        QVERIFY(!panou->mesajCard());
    }

    // On one's own account there is no active switch, so chief secretaries cannot switch
    // themselves off here. The save then goes the usual way and the card shows the new phone.
    void ownChiefSecretaryFormHasNoSwitch()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        apasaAdmin(cardAdmin(panou.get(), u"secretar_1"_s), u"modifica"_s);
        auto *form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"Datele mele — Secretar-șef"_s);
        QVERIFY(!form->activ());
        // The outer blanks must be gone both from the request, which carries "0799", and from the
        // card.
        test_fixture::tasteaza(form->telefon(), u" 0799 "_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        QTRY_VERIFY(panou->mesajCard() && panou->mesajCard()->cheie == u"secretar_1"_s);
        QCOMPARE(fixture->server.last(u"registru_cont_salveaza"_s).json.toObject().value(u"telefon"_s),
                 QJsonValue(u"0799"_s));
        QTRY_COMPARE(textAdmin(cardAdmin(panou.get(), u"secretar_1"_s), u"emailCard"_s),
                     u"registru@scoala1-demo.ro · 0799"_s);
    }

    // The fields run as far as the footer, each under its label and no hint repeating it.
    void accountFormFieldsReachTheFooter()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        _FormularCont *form = formularDin(panou.get(), u"secretar_1"_s, u"modifica"_s);
        QVERIFY(form);
        // The footer is reached through the save button's parent, so the button has to stay a
        // direct child of it.
        QWidget *subsol = form->findChild<QPushButton *>(u"salveazaCont"_s)->parentWidget();
        // Gives a widget's right edge in the form's coordinates, so that fields inside different
        // containers can be compared: one starting at x = 20 and 480 wide gives 500.
        const auto dreapta = [form](QWidget *w) { return w->mapTo(form, QPoint(w->width(), 0)).x(); };
        // Sizes mean nothing before the layout has run, so the test waits until both ends of the
        // form are visible.
        QTRY_VERIFY(subsol->isVisible() && form->telefon()->isVisible());
        for (QLineEdit *e : {form->nume(), form->prenume(), form->email(), form->telefon()}) {
            QCOMPARE(dreapta(e), dreapta(subsol));
            QVERIFY(e->placeholderText().isEmpty());
            // With no placeholder to fall back on, the accessible name is what a screen reader
            // announces for the field.
            QVERIFY(!e->accessibleName().isEmpty());
        }
        // Fixes the width itself: with equal right edges alone, fields and footer could stretch or
        // shrink together unnoticed.
        QCOMPARE(form->telefon()->width(), 480);
    }

    void resetAsksThenShowsThePassword()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        apasaAdmin(cardAdmin(panou.get(), u"contabil"_s), u"parolaNoua"_s);
        QDialog *intrebare = dialogDeschis<QDialog>(panou.get(), u"confirmaActiune"_s);
        QVERIFY(intrebare);
        // The question uses the full name once and then only the first name, so the two parts must
        // not be swapped.
        QCOMPARE(registru_fixture::textIntrebare(intrebare), u"Se generează o parolă temporară pentru Ionescu Elena; parola veche nu mai merge. "
                                    u"La prima logare, Elena își alege una nouă."_s);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        auto *dialog = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
        QVERIFY(dialog);
        // Reloaded, with the message under the card, before the password shows.
        QVERIFY(panou->mesajCard());
        QCOMPARE(panou->mesajCard()->text, u"Parola temporară a fost generată. Comunicați-o persoanei, împreună cu "
                                           u"emailul utilizator@scoala1-demo.ro."_s);
        // Read without waiting: the card has to carry its new tag by the time the dialog is open.
        QVERIFY(test_fixture::texte(cardAdmin(panou.get(), u"contabil"_s), u"eticheta"_s)
                    .contains(u"parolă temporară"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        QTRY_VERIFY(!panou->findChild<_DialogParolaTemporara *>());
        // The message belongs to the card and not to the dialog, so closing the dialog must not
        // take it away.
        QVERIFY(panou->mesajCard());
    }

    // A refused reset says why under its card and shows no password; a reload that fails after
    // a reset keeps the cards under the load error and still gives the message and the password.
    void resetFailures_data()
    {
        // The action that fails decides what is expected: the reset itself means no new password,
        // while the load after it means the password exists and must be shown.
        QTest::addColumn<QString>("actiune");
        QTest::newRow("refused reset") << u"registru_utilizator_parola"_s;
        QTest::newRow("reload fails after it") << u"registru_conturi"_s;
    }
    void resetFailures()
    {
        QFETCH(QString, actiune);
        const bool refuzat = actiune == u"registru_utilizator_parola";
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        // Kept so that the refused case can prove the account's password did not change on the
        // server.
        const QString parolaVeche = parolaStandIn(u"utilizator@scoala1-demo.ro"_s);
        apasaAdmin(cardAdmin(panou.get(), u"contabil"_s), u"parolaNoua"_s);
        QDialog *intrebare = dialogDeschis<QDialog>(panou.get(), u"confirmaActiune"_s);
        QVERIFY(intrebare);
        // Set only after the panel has loaded. A fault answers one request, so set earlier the one
        // for registru_conturi would be used up by the first load.
        fixture->server.injectFault(actiune, test_fixture::fault(200, R"({"success": false, "message": "Eroare demo."})"));
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        if (refuzat) {
            QTRY_VERIFY(panou->mesajCard());
            QCOMPARE(panou->mesajCard()->cheie, u"contabil"_s);
            QCOMPARE(panou->mesajCard()->text, u"Eroare demo."_s);
            QVERIFY(!panou->mesajCard()->reusita);
            // Reads the text from the widget on the card, looked up again on each try, since
            // mesajCard() gives the panel's data and does not prove that it is displayed.
            const auto subCard = [&] {
                auto *m = cardAdmin(panou.get(), u"contabil"_s)->findChild<MesajRegistru *>(u"mesajCard"_s);
                return m ? m->text() : QString();
            };
            QTRY_COMPARE(subCard(), u"Eroare demo."_s);
            QVERIFY(!panou->findChild<_DialogParolaTemporara *>());
            QCOMPARE(parolaStandIn(u"utilizator@scoala1-demo.ro"_s), parolaVeche);
            return;
        }
        auto *dialog = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
        QVERIFY(dialog);
        // The dialog must show the password the server now holds, not merely some password.
        QCOMPARE(textAdmin(dialog, u"textParola"_s), parolaStandIn(u"utilizator@scoala1-demo.ro"_s));
        // Both outcomes stand side by side: the load error for the panel and a successful message
        // for the card. The failed load must not turn the finished reset into a failure.
        QCOMPARE(panou->eroare(), std::optional<QString>(u"Eroare demo."_s));
        QVERIFY(panou->mesajCard() && panou->mesajCard()->reusita);
        QVERIFY(cardAdmin(panou.get(), u"contabil"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        QTRY_VERIFY(!panou->findChild<_DialogParolaTemporara *>());
    }

    void loadErrorAndRetry()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Set before the panel exists, so that its very first load meets the fault.
        fixture->server.injectFault(u"registru_conturi"_s,
                                    test_fixture::fault(200, R"({"success": false, "message": "Eroare demo."})"));
        RegistruConturiPanou panou(*sesiune);
        panou.show();
        QTRY_COMPARE(panou.eroare(), std::optional<QString>(u"Eroare demo."_s));
        // With nothing loaded before, there are no cards to keep, unlike in resetFailures().
        QVERIFY(!cardAdmin(&panou, u"contabil"_s));
        QPushButton *reia = nullptr;
        // The button is assigned inside the condition so that each try searches again, and it
        // counts only once it is enabled; a click on a disabled button would do nothing.
        QTRY_VERIFY((reia = panou.findChild<QPushButton *>(u"reiaConturi"_s)) && reia->isEnabled());
        QCOMPARE(reia->text(), u"Încearcă din nou"_s);
        // The fault was used up by the first load, so this second one gets the real answer.
        reia->click();
        QTRY_VERIFY(cardAdmin(&panou, u"contabil"_s));
        QVERIFY(!panou.eroare());
    }

    // ---- lists ----

    void listAddRenameDelete()
    {
        // Walks one list through its whole life, and each step builds on the one before. The count
        // of at least four list loads at the end is the load at sign-in plus one after each
        // accepted change: the addition, the rename and the deletion.
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruListePanou panou(*sesiune);
        panou.resize(1000, 600);
        panou.show();
        _Lista *lista = panou.lista(u"compartimente"_s);
        kit::ListaCarduri *randuri = lista_fixture::lista(lista, u"randuriLista"_s);
        // Compared without waiting: the lists belong to the session and were read at sign-in, so
        // the panel has them as soon as it is built.
        QCOMPARE(lista->randuri(), (QStringList{u"Secretariat"_s, u"Contabilitate"_s, u"Arhivă"_s}));
        // A used item is locked: no delete, no rename, by click, Enter or menu.
        const int folosit = lista_fixture::rand(randuri, u"Secretariat"_s);
        // The lock comes with an empty set of actions. The icon alone would not stop a deletion,
        // so both are checked.
        QCOMPARE(randuri->model()->rand(folosit).icon, u"lock"_s);
        QVERIFY(randuri->model()->rand(folosit).actiuni.isEmpty());
        // The reason wraps in the narrow list instead of being cut.
        const QList<kit::LinieCard> linii = randuri->model()->rand(folosit).linii;
        QCOMPARE(linii.size(), 1);
        QCOMPARE(linii.first().text, u"folosit în registru — nu se mai poate schimba"_s);
        // More than one line must be allowed, otherwise the sentence would be cut off in a narrow
        // column.
        QVERIFY(linii.first().randuriMaxime > 1);
        const int liber = lista_fixture::rand(randuri, u"Arhivă"_s);
        QCOMPARE(randuri->model()->rand(liber).actiuni.size(), 1);
        QCOMPARE(randuri->model()->rand(liber).icon, u"label"_s);
        // The three ways to act on a row are all tried on the locked one. After that there must be
        // no request and no name dialog.
        lista_fixture::clic(randuri, folosit);
        QTest::keyClick(randuri->vedere(), Qt::Key_Return);
        QVERIFY(!lista_fixture::dinMeniu(randuri, folosit, u"Șterge"_s));
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QVERIFY(!lista->findChild<QDialog *>(u"denumireLista"_s));

        // Only blanks: nothing is sent, nothing is said.
        QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
        auto *dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Adaugă compartiment"_s);
        // Three blanks trim to nothing, which is handled like an empty name: the dialog's save is
        // dropped without an error.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"denumire"_s), u"   "_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaDenumire"_s), Qt::LeftButton);
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QCOMPARE(cereriAdmin(fixture->server, u"registru_lista_salveaza"_s), 0);
        QVERIFY(lista->succes().isEmpty() && lista->eroare().isEmpty());

        // 145 characters go through; the field takes no more.
        QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
        dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QLineEdit *>(u"denumire"_s);
        const QString lung(150, u'x');
        // Typed key by key, as a user would, so that the field's limit applies: of 150 characters
        // the last 5 are refused and the counter stands at 145/145.
        QTest::keyClicks(camp, lung);
        QCOMPARE(camp->text().size(), 145);
        QCOMPARE(textAdmin(dialog, u"contorDenumire"_s), u"145/145"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_COMPARE(lista->succes(), u"Am adăugat „"_s + QString(145, u'x') + u"”."_s);
        // Three rows at the start plus the one just added. The message and the rows are awaited
        // separately.
        QTRY_COMPARE(lista->randuri().size(), 4);

        // Rename an unused one by tapping its row.
        lista_fixture::clic(randuri, lista_fixture::rand(randuri, u"Arhivă"_s));
        dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Redenumește"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Arhivă"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"denumire"_s), u" Arhiva școlii "_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaDenumire"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->succes(), u"Am salvat „Arhiva școlii”."_s);
        // The whole object is compared, so an extra or missing field fails too. The item is the
        // third row but its id is 4: the request must carry the server's id and not the row's
        // position. The blanks around the new name are gone.
        QCOMPARE(fixture->server.last(u"registru_lista_salveaza"_s).json.toObject(),
                 (QJsonObject{{u"tip"_s, u"compartimente"_s}, {u"id"_s, 4}, {u"denumire"_s, u"Arhiva școlii"_s}}));

        // A duplicate name is the server's refusal, shown in the card.
        QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
        dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
        // Differs from the existing "Secretariat" only in its first letter's case, and the server
        // still treats it as the same name.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"denumire"_s), u"secretariat"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaDenumire"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->eroare(), u"Lista are deja „secretariat”."_s);
        // A list shows one outcome at a time, so the refusal has to remove the earlier success
        // message.
        QVERIFY(lista->succes().isEmpty());

        // Delete asks, marked dangerous.
        QTRY_VERIFY(lista_fixture::rand(randuri, u"Arhiva școlii"_s) >= 0);
        QVERIFY(lista_fixture::dinMeniu(randuri, lista_fixture::rand(randuri, u"Arhiva școlii"_s), u"Șterge"_s));
        QDialog *intrebare = dialogDeschis<QDialog>(lista, u"confirmaActiune"_s);
        QVERIFY(intrebare);
        QCOMPARE(registru_fixture::textIntrebare(intrebare), u"Ștergeți „Arhiva școlii” din listă?"_s);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->succes(), u"Am șters „Arhiva școlii”."_s);
        QVERIFY(lista->eroare().isEmpty());
        // The success text may appear before the rows are redrawn, hence the separate wait.
        QTRY_VERIFY(!lista->randuri().contains(u"Arhiva școlii"_s));
        // Each change reloads the session's lists, which every card follows.
        QVERIFY(cereriAdmin(fixture->server, u"registru_liste"_s) >= 4);
    }

    // An empty list must still offer its add button. The empty answer is only the injected one;
    // after the addition the real list is read, so ISJ appears beside the new item.
    void emptyListsStillAdd()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        fixture->server.injectFault(u"registru_liste"_s, test_fixture::fault(200, R"({"success": true, "data": {}})"));
        // Uses up the fault, so that the session holds empty lists before the panel is built on
        // it.
        awaitVoid(sesiune->reincarcaListe());
        RegistruListePanou panou(*sesiune);
        panou.show();
        _Lista *lista = panou.lista(u"destinatar"_s);
        QCOMPARE(textAdmin(lista, u"textGol"_s), u"Lista este goală. Adăugați cu +."_s);
        // Visibility is checked apart from the text, since a hidden label would also return its
        // text.
        QVERIFY(lista->findChild<QLabel *>(u"textGol"_s)->isVisible());
        QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
        auto *dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Adaugă destinatar"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"denumire"_s), u"Primăria"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaDenumire"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->randuri(), (QStringList{u"ISJ"_s, u"Primăria"_s}));
    }

    // A reload that fails after the change is the card's error; the next change clears it.
    void listReloadFailureIsTheCardsError()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruListePanou panou(*sesiune);
        panou.resize(1000, 600);
        panou.show();
        _Lista *lista = panou.lista(u"mod_rezolvare"_s);
        // A second list on the same panel. All of them follow the same reload, but its error may
        // show only on the card that caused it.
        _Lista *alta = panou.lista(u"compartimente"_s);
        const QStringList inainte = lista->randuri();
        // A failed check in this lambda returns only from the lambda; the waits after each call
        // then fail in their turn.
        auto adauga = [&](const QString &text) {
            QTest::mouseClick(lista->findChild<QToolButton *>(u"adaugaInLista"_s), Qt::LeftButton);
            auto *dialog = dialogDeschis<QDialog>(lista, u"denumireLista"_s);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), u"Adaugă mod de rezolvare"_s);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(u"denumire"_s), text);
            QTest::keyClick(dialog->findChild<QLineEdit *>(u"denumire"_s), Qt::Key_Return);
        };
        // Strikes the reload and not the save, so "Telefonic" is stored on the server while the
        // screen keeps the old rows.
        fixture->server.injectFault(u"registru_liste"_s,
                                    test_fixture::fault(200, R"({"success": false, "message": "Listele nu se pot citi."})"));
        adauga(u"Telefonic"_s);
        QTRY_COMPARE(lista->eroare(), u"Listele nu se pot citi."_s);
        QVERIFY(lista->succes().isEmpty());
        QCOMPARE(lista->randuri(), inainte);
        QVERIFY(alta->eroare().isEmpty() && alta->succes().isEmpty());

        adauga(u"Prin posta"_s);
        QTRY_COMPARE(lista->succes(), u"Am adăugat „Prin posta”."_s);
        QVERIFY(lista->eroare().isEmpty());
        // The first item was saved all along, so the next successful reload brings both.
        QVERIFY(lista->randuri().contains(u"Telefonic"_s) && lista->randuri().contains(u"Prin posta"_s));
        QVERIFY(alta->eroare().isEmpty() && alta->succes().isEmpty());
    }

    // After a form saved and the cards came back, the focus is on the button the user
    // pressed, on the same card; Space there opens that card's form, never a reset or a
    // replacement of another slot.
    void focusBackOnTheCardAfterASave_data()
    {
        // The two rows differ in what becomes of the pressed button: after a data change it is
        // still there, after an activation it is replaced.
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("buton");
        QTest::newRow("data changed") << u"contabil"_s << u"modifica"_s;
        QTest::newRow("slot activated") << u"director"_s << u"activeaza"_s;
    }
    void focusBackOnTheCardAfterASave()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, buton);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        auto panou = panouConturi(*sesiune);
        panou->activateWindow();
        // Focus is meaningful only in the active window, and this test follows the focus from
        // beginning to end.
        QVERIFY(QTest::qWaitForWindowActive(panou.get()));
        auto *b = cardAdmin(panou.get(), cheie)->findChild<QPushButton *>(buton);
        // The button is focused and pressed by Space, as by a keyboard user, so the panel can
        // remember where to return.
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
        QPointer<_FormularCont> form = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(form);
        if (buton == u"activeaza") {
            completeazaAdmin(form, u"Pop"_s, u"Dan"_s, u"dan@scoala1-demo.ro"_s);
        } else {
            QTest::keyClicks(form->telefon(), u"0744"_s);
        }
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCont"_s), Qt::LeftButton);
        // An activation puts the password dialog in between; the focus can return to the card only
        // after it is dismissed.
        if (buton == u"activeaza") {
            auto *parola = dialogDeschis<_DialogParolaTemporara>(panou.get(), u"parolaTemporara"_s);
            QVERIFY(parola);
            QTest::mouseClick(parola->findChild<QPushButton *>(u"amNotat"_s), Qt::LeftButton);
        }
        QTRY_VERIFY(panou->mesajCard() && panou->mesajCard()->cheie == cheie);
        // While a modal dialog is open the panel cannot have the keyboard, so the focus is
        // examined only once none is left.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The slot activated now offers "Modifică" where "Activează" was.
        const QString asteptat = buton == u"activeaza" ? u"modifica"_s : buton;
        QTRY_VERIFY(panou->focusWidget() && panou->focusWidget()->objectName() == asteptat);
        // Every card has buttons with the same object names, so the name alone does not tell whose
        // button it is; the parent does.
        QCOMPARE(panou->focusWidget()->parentWidget(), cardAdmin(panou.get(), cheie));
        QTest::keyClick(panou->focusWidget(), Qt::Key_Space);
        QPointer<_FormularCont> din = dialogDeschis<_FormularCont>(panou.get(), u"formularCont"_s);
        QVERIFY(din);
        // The email shows whose form opened: the new director's after the activation, the
        // accountant's after the change.
        QCOMPARE(din->email()->text(), cheie == u"director" ? u"dan@scoala1-demo.ro"_s : u"utilizator@scoala1-demo.ro"_s);
        din->reject();
        // A reset asks its yes/no question on the panel, so finding none shows that Space did not
        // land on that button.
        QVERIFY(!panou->findChild<QDialog *>(u"confirmaActiune"_s));
    }

    // ---- years ----

    // A switch turned by the keyboard keeps the focus on its own year once the years come
    // back: Space again turns that year back, never another.
    void switchKeepsItsYearAfterTheReload()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruAniPanou panou(*sesiune);
        panou.show();
        panou.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panou));
        // Looks the switch up again on each call, because a reload may replace the row it sits in
        // and a kept pointer would then dangle.
        auto comutator = [&panou](const QString &an) {
            return panou.findChild<QWidget *>(an)->findChild<QCheckBox *>(u"vizibilAn"_s);
        };
        comutator(u"an_5"_s)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(comutator(u"an_5"_s), Qt::Key_Space);
        QTRY_COMPARE(panou.succes(), u"Registrul 2025 este ascuns utilizatorilor."_s);
        // The switches are off while a change runs, and a disabled widget cannot hold the focus,
        // so the focus is checked afterwards.
        QTRY_VERIFY(!panou.ocupat());
        QTRY_COMPARE(panou.focusWidget(), comutator(u"an_5"_s));
        QTest::keyClick(panou.focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(panou.succes(), u"Registrul 2025 este vizibil utilizatorilor."_s);
        // Two requests were sent by now and this is the second. Its id shows that the focus was
        // still on the same year.
        QCOMPARE(fixture->server.last(u"registru_an_salveaza"_s).json.toObject().value(u"id_anul"_s).toInt(), 5);
    }


    // What is no start number shows beside the field as it is typed (an empty field only at
    // the opening); the opening then refuses it, sends nothing and puts the focus back there.
    void startNumberRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        // "0" and "-3" are whole numbers below the minimum and share this text, whereas "abc" and
        // "25O" are not numbers and are quoted back.
        const QString cel = u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."_s;
        QTest::newRow("0") << u"0"_s << cel;
        QTest::newRow("-3") << u"-3"_s << cel;
        QTest::newRow("abc") << u"abc"_s << u"„abc” nu este un număr întreg."_s;
        QTest::newRow("letter O for zero") << u"25O"_s << u"„25O” nu este un număr întreg."_s;
        // An empty reason means that nothing is shown while typing: a user who clears the field to
        // type another number is not yet wrong.
        QTest::newRow("empty") << QString() << QString();
    }
    void startNumberRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruAniPanou panou(*sesiune);
        panou.show();
        QCOMPARE(panou.primulNumar()->text(), u"1"_s);
        // The field opens with "1", so it is emptied by key before typing; for the last row, which
        // types nothing, this is what leaves it empty.
        panou.primulNumar()->selectAll();
        QTest::keyClick(panou.primulNumar(), Qt::Key_Backspace);
        QTest::keyClicks(panou.primulNumar(), text);
        auto *mesaj = panou.findChild<QLabel *>(u"primulNumar_eroare"_s);
        // isVisibleTo() asks whether the label would show inside the panel, whatever the state of
        // the window around it.
        QCOMPARE(mesaj->isVisibleTo(&panou), !motiv.isEmpty());
        // The same reason is given to screen readers as the field's description, and it has to be
        // empty when there is none.
        QCOMPARE(panou.primulNumar()->accessibleDescription(), motiv);
        if (!motiv.isEmpty())
            QCOMPARE(mesaj->text(), motiv);
        QTest::mouseClick(panou.findChild<QPushButton *>(u"deschideAn"_s), Qt::LeftButton);
        // The opening uses this one sentence for every refused text, even where the hint beside
        // the field is more precise.
        QCOMPARE(panou.eroare(), u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."_s);
        QCOMPARE(panou.focusWidget(), panou.primulNumar());
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QCOMPARE(cereriAdmin(fixture->server, u"registru_an_deschide"_s), 0);
        // Put right, the mark goes.
        panou.primulNumar()->selectAll();
        QTest::keyClicks(panou.primulNumar(), u"250"_s);
        // The mark follows the text as it changes, with no new attempt to open the year.
        QVERIFY(!mesaj->isVisibleTo(&panou));
    }

    // Opens the next year with its own start number, then hides an older one. Afterwards there is
    // no further year to offer, so the opening block gives way to a note.
    void openNextYearAndHideOne()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruAniPanou panou(*sesiune);
        panou.show();
        auto *deschide = panou.findChild<QPushButton *>(u"deschideAn"_s);
        QCOMPARE(deschide->text(), u"Deschide anul 2027"_s);
        QVERIFY(panou.findChild<QLabel *>(u"faraAnDeDeschis"_s)->isHidden());
        // The blanks are accepted and read as 250, while the field itself keeps the text as typed,
        // which is checked further down.
        test_fixture::tasteaza(panou.primulNumar(), u" 250 "_s);
        deschide->click();
        QTRY_COMPARE(panou.succes(), u"Registrul pe anul 2027 a fost deschis; primul număr va fi 250."_s);
        QVERIFY(!panou.ocupat());
        QVERIFY(!panou.findChild<QLabel *>(u"faraAnDeDeschis"_s)->isHidden());
        QVERIFY(panou.findChild<QWidget *>(u"deschidereAn"_s)->isHidden());
        QCOMPARE(panou.primulNumar()->text(), u" 250 "_s);
        QStringList linii = test_fixture::texte(&panou, u"linieAn"_s);
        // The new year is added as the last line. With no entries yet, its next number equals its
        // start number, 250.
        QCOMPARE(linii.size(), 3);
        QCOMPARE(linii.last(), u"0 înregistrări · următorul număr 250 · pornit de la 250 · vizibil utilizatorilor"_s);
        // The start number is mentioned only where it applies; the first year's line has none.
        QVERIFY(!linii.first().contains(u"pornit de la"_s));

        auto *comutator = panou.findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s);
        QVERIFY(comutator->isChecked());
        comutator->click();
        QTRY_COMPARE(panou.succes(), u"Registrul 2025 este ascuns utilizatorilor."_s);
        QTRY_VERIFY(textAdmin(panou.findChild<QWidget *>(u"an_5"_s), u"linieAn"_s)
                        .endsWith(u"ascuns utilizatorilor (doar secretarul-șef îl vede)"_s));
        // The row is searched again, since the reload may have replaced the switch clicked above.
        QVERIFY(!panou.findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->isChecked());
    }

    void yearRefusalShowsAndSwitchComesBack()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Only the save is refused. The years themselves load normally, so the panel starts in its
        // usual state.
        fixture->server.injectFault(u"registru_an_salveaza"_s,
                                    test_fixture::fault(200, R"({"success": false, "message": "Refuzat."})"));
        RegistruAniPanou panou(*sesiune);
        panou.show();
        panou.findChild<QWidget *>(u"an_9"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->click();
        QTRY_COMPARE(panou.eroare(), u"Refuzat."_s);
        // The click turns the switch off at once, before the server has answered, so after a
        // refusal the panel must turn it back on to match what is stored.
        QTRY_VERIFY(panou.findChild<QWidget *>(u"an_9"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->isChecked());
        QVERIFY(panou.succes().isEmpty());
    }

    // While a change runs the switches and the open button are off; a failed reload after it
    // keeps the old years and still says the change was made.
    void yearChangeBusyThenReloadFailureAbsorbed()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruAniPanou panou(*sesiune);
        panou.show();
        // Two faults on different actions, met in order by one change: the save succeeds but
        // slowly, which leaves time to see the panel busy, and the reload after it fails.
        fixture->server.injectFault(u"registru_an_salveaza"_s, test_fixture::raspunsLent(400));
        fixture->server.injectFault(u"registru_ani"_s,
                                    test_fixture::fault(200, R"({"success": false, "message": "Anii nu se pot citi."})"));
        auto comutator = [&panou](const char16_t *an) {
            return panou.findChild<QWidget *>(QString::fromUtf16(an))->findChild<QCheckBox *>(u"vizibilAn"_s);
        };
        // The year's line before the change; since the reload fails it must read the same
        // afterwards.
        const QString linie = textAdmin(panou.findChild<QWidget *>(u"an_5"_s), u"linieAn"_s);
        QTest::keyClick(comutator(u"an_5"), Qt::Key_Space);
        QTRY_VERIFY(panou.ocupat());
        // Both years are off although only one is being changed, so a second change cannot overlap
        // the first.
        QVERIFY(!comutator(u"an_5")->isEnabled() && !comutator(u"an_9")->isEnabled());
        QVERIFY(!panou.findChild<QPushButton *>(u"deschideAn"_s)->isEnabled());
        QTRY_COMPARE(panou.succes(), u"Registrul 2025 este ascuns utilizatorilor."_s);
        // The failed reload is not reported as an error, because the change itself was made and an
        // error here would suggest otherwise.
        QVERIFY(panou.eroare().isEmpty());
        QVERIFY(!panou.ocupat());
        // The switch is back to checked since the panel still shows the old years, even though the
        // message says that 2025 is now hidden.
        QVERIFY(comutator(u"an_5")->isEnabled() && comutator(u"an_5")->isChecked());
        QCOMPARE(textAdmin(panou.findChild<QWidget *>(u"an_5"_s), u"linieAn"_s), linie);
        QVERIFY(panou.findChild<QPushButton *>(u"deschideAn"_s)->isEnabled());
    }

    // A transport failure of the opening is the panel's error; the typed number stays.
    void openYearTransportFailure()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruAniPanou panou(*sesiune);
        panou.show();
        fixture->server.injectFault(u"registru_an_deschide"_s,
                                    test_fixture::fault(500, R"({"success": false, "message": "Eroare internă"})"));
        QLineEdit *camp = panou.primulNumar();
        camp->setFocus();
        // Selecting first makes the typed 40 replace the initial "1" instead of giving 140 or 401.
        camp->selectAll();
        QTest::keyClicks(camp, u"40"_s);
        QTest::mouseClick(panou.findChild<QPushButton *>(u"deschideAn"_s), Qt::LeftButton);
        QTRY_VERIFY(!panou.eroare().isEmpty());
        QVERIFY(!panou.ocupat());
        QVERIFY(panou.succes().isEmpty());
        QCOMPARE(camp->text(), u"40"_s);
        QVERIFY(panou.findChild<QWidget *>(u"deschidereAn"_s)->isVisibleTo(&panou));
        // One click gives one request: a failed opening is not repeated on its own, since the
        // server might already have opened the year.
        QCOMPARE(cereriAdmin(fixture->server, u"registru_an_deschide"_s), 1);
    }

    // ---- own account and password ----

    void ownAccountPanel_data()
    {
        // Both accounts have the same role and so the same texts; they differ only in whether the
        // password can be changed.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("cuFormular");
        QTest::newRow("chief secretary") << u"registru@scoala1-demo.ro"_s << true;
        QTest::newRow("presentation") << u"demo@scoala2-demo.ro"_s << false;
    }
    void ownAccountPanel()
    {
        QFETCH(QString, email);
        QFETCH(bool, cuFormular);
        auto sesiune = semneaza(email);
        RegistruContPanou panou(*sesiune);
        panou.show();
        QCOMPARE(textAdmin(&panou, u"rolTitlu"_s), u"Rolul în registru: Secretar-șef"_s);
        QVERIFY(textAdmin(&panou, u"rolLinie"_s).startsWith(u"Vedeți și modificați tot registrul"_s));
        QCOMPARE(textAdmin(&panou, u"unitateLinie"_s), u"documente atașate până la 5 MB"_s);
        // The form and the note exclude each other, so each row checks both.
        QCOMPARE(panou.formular()->isVisible(), cuFormular);
        QCOMPARE(panou.findChild<QLabel *>(u"notaPrezentare"_s)->isVisible(), !cuFormular);
    }

    // Goes through a wrong current password and then the right one in the same form, showing what
    // is kept after a refusal and what is cleared after a success.
    void ownPasswordChange()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruContPanou panou(*sesiune);
        panou.show();
        _FormularParola *f = panou.formular();
        QVERIFY(f->actuala()->isVisible());
        QCOMPARE(f->actuala()->echoMode(), QLineEdit::Password);
        test_fixture::tasteaza(f->actuala(), u"gresita"_s);
        test_fixture::tasteaza(f->noua(), u"noua1234"_s);
        test_fixture::tasteaza(f->repetata(), u"noua1234"_s);
        // Filled in, each masked field still shows its name above it.
        const QList<std::pair<QLineEdit *, QString>> nume = {
            {f->actuala(), u"Parola actuală"_s},
            {f->noua(), u"Parola nouă (cel puțin 6 caractere)"_s},
            {f->repetata(), u"Scrieți din nou parola nouă"_s}};
        for (const auto &[camp, text] : nume) {
            // The first label under the field's parent must be its title, so each field needs a
            // container of its own for this lookup to work.
            QLabel *titlu = camp->parentWidget()->findChild<QLabel *>();
            QVERIFY2(titlu && titlu->isVisible() && titlu->text() == text, qPrintable(text));
            // Both points are taken in the form's coordinates: the title's lower edge may touch
            // the field's upper edge but not go below it.
            QVERIFY(titlu->mapTo(f, QPoint(0, titlu->height())).y() <= camp->mapTo(f, QPoint()).y());
        }
        // Enter in the last field submits, the same as the button used further down.
        QTest::keyClick(f->repetata(), Qt::Key_Return);
        QTRY_COMPARE(f->eroare(), u"Parola veche nu este corectă."_s);
        // After a refusal the new password stays, so only the current one has to be typed again.
        QCOMPARE(f->noua()->text(), u"noua1234"_s);
        test_fixture::tasteaza(f->actuala(), u"demo1234"_s);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveazaParola"_s), Qt::LeftButton);
        QTRY_COMPARE(f->succes(), u"Parola a fost schimbată."_s);
        QVERIFY(f->eroare().isEmpty());
        // After a success none of the three passwords may remain in the fields.
        QVERIFY(f->actuala()->text().isEmpty() && f->noua()->text().isEmpty() && f->repetata()->text().isEmpty());
    }

    // The form's checks, typed: the first failure is said and nothing is sent.
    void passwordChecksTyped_data()
    {
        QTest::addColumn<QString>("actuala");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("repetata");
        QTest::addColumn<QString>("mesaj");
        // This row breaks three rules at once: no current password, a new one of five characters
        // and a different repeat. Only the first is reported, which fixes the order of the checks.
        QTest::newRow("no current") << QString() << u"12345"_s << u"x"_s << u"Scrieți parola actuală."_s;
        QTest::newRow("five characters") << u"demo1234"_s << u"12345"_s << u"12345"_s
                                         << u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s;
        // Passwords are compared as typed, so one trailing blank makes them differ, where names
        // and emails elsewhere are trimmed.
        QTest::newRow("repeat differs by a blank") << u"demo1234"_s << u"noua1234"_s << u"noua1234 "_s
                                                   << u"Cele două parole noi nu coincid."_s;
    }
    void passwordChecksTyped()
    {
        QFETCH(QString, actuala);
        QFETCH(QString, noua);
        QFETCH(QString, repetata);
        QFETCH(QString, mesaj);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruContPanou panou(*sesiune);
        panou.show();
        _FormularParola *f = panou.formular();
        QTest::keyClicks(f->actuala(), actuala);
        QTest::keyClicks(f->noua(), noua);
        QTest::keyClicks(f->repetata(), repetata);
        QTest::keyClick(f->repetata(), Qt::Key_Return);
        // Compared right after Enter, so the message has to come from the form and not from a
        // reply.
        QCOMPARE(f->eroare(), mesaj);
        QVERIFY(f->succes().isEmpty());
        QCOMPARE(f->repetata()->text(), repetata);
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        QCOMPARE(cereriAdmin(fixture->server, u"registru_parola_schimba"_s), 0);
    }

    // Forced after signing in with a temporary password: only the new one is asked, blanks kept.
    void forcedAfterSignIn()
    {
        // Built by hand and not by semneaza(), because the screen here takes the session by
        // reference and the account has its own temporary password.
        RegistruSesiune sesiune(fixture->baseUrl());
        awaitVoid(sesiune.login(u"nou@scoala1-demo.ro"_s, u"temp1234"_s));
        RegistruScreen ecran(sesiune, [](const QString &) {}, nullptr);
        ecran.resize(1000, 700);
        ecran.show();
        auto *fortat = ecran.findChild<RegistruParolaNouaScreen *>();
        QVERIFY(fortat && fortat->isVisible());
        QCOMPARE(textAdmin(fortat, u"titluParolaNoua"_s), u"Registru de intrare-ieșire — parolă nouă"_s);
        _FormularParola *f = fortat->formular();
        // The session still holds the password used to sign in, so the form need not ask for it
        // and the field is hidden; the request below sends it as parola_veche.
        QVERIFY(!f->actuala()->isVisible());
        // The current password's name goes with its field.
        for (QLabel *l : f->findChildren<QLabel *>())
            QVERIFY(!(l->isVisible() && l->text() == u"Parola actuală"_s));
        // Two blanks on each side belong to the password and must reach the server unchanged;
        // trimming them would lock the user out at the next sign-in.
        test_fixture::tasteaza(f->noua(), u"  noua12  "_s);
        test_fixture::tasteaza(f->repetata(), u"  noua12  "_s);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveazaParola"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<_PanouRegistru *>(ecran.vedere()));
        QCOMPARE(fixture->server.last(u"registru_parola_schimba"_s).json.toObject(),
                 (QJsonObject{{u"parola_veche"_s, u"temp1234"_s}, {u"parola_noua"_s, u"  noua12  "_s}}));
        // Once the change is accepted the session drops the old password it was holding.
        QVERIFY(!sesiune.parolaCurenta());
        QTRY_VERIFY(!ecran.findChild<RegistruParolaNouaScreen *>());
        // The session's client goes with it: the list the panel asked for is read first.
        QVERIFY(test_fixture::clientInactiv(fixture->server));
    }

    // Forced during work: the current password is asked too, and "Ieșire" leaves at once.
    void forcedDuringWork()
    {
        // Two sessions on one server: the administrator resets the account of a user who is
        // already at work.
        auto admin = semneaza(u"registru@scoala1-demo.ro"_s);
        auto sesiune = semneaza(u"utilizator@scoala1-demo.ro"_s);
        awaitVoid(resetAdmin(*admin, 3));
        // Read after the reset, since this is now the only password the account accepts.
        const QString temporara = parolaStandIn(u"utilizator@scoala1-demo.ro"_s);
        RegistruScreen ecran(*sesiune, [](const QString &) {}, nullptr);
        ecran.show();
        // The user's session learns of the reset through this call; once it ends, the screen must
        // have switched to the forced change.
        awaitVoid(sesiune->schimbat());
        QVERIFY(sesiune->trebuieParolaNoua());
        auto *fortat = ecran.findChild<RegistruParolaNouaScreen *>();
        QVERIFY(fortat);
        QCOMPARE(textAdmin(fortat, u"salutParolaNoua"_s), u"Bun venit, Elena!"_s);
        _FormularParola *f = fortat->formular();
        QTRY_VERIFY(f->actuala()->isVisible());
        // Saving with empty fields shows that the current password is really demanded here, where
        // after a fresh sign-in it is filled in from the session.
        f->salveaza();
        QCOMPARE(f->eroare(), u"Scrieți parola actuală."_s);
        test_fixture::tasteaza(f->actuala(), temporara);
        test_fixture::tasteaza(f->noua(), u"altaParola"_s);
        test_fixture::tasteaza(f->repetata(), u"altaParola"_s);
        f->salveaza();
        QTRY_VERIFY(!ecran.findChild<RegistruParolaNouaScreen *>() && ecran.vedere());
        QVERIFY(!sesiune->trebuieParolaNoua());
        QCOMPARE(fixture->server.last(u"registru_parola_schimba"_s).json.toObject().value(u"parola_veche"_s),
                 QJsonValue(temporara));

        // The same account is reset a second time, and the demand has to come back after it has
        // once been satisfied.
        awaitVoid(resetAdmin(*admin, 3));
        awaitVoid(sesiune->schimbat());
        // The old screen is gone, so the pointer is assigned again inside the condition until the
        // new one is there.
        QTRY_VERIFY((fortat = ecran.findChild<RegistruParolaNouaScreen *>()));
        QCOMPARE(fortat->formular()->actuala()->text(), QString()); // a new demand, new fields
        QTest::mouseClick(fortat->findChild<QPushButton *>(u"iesireParola"_s), Qt::LeftButton);
        // Checked without waiting: leaving ends the session on the spot and not after a reply from
        // the server.
        QVERIFY(!sesiune->profil());
        QVERIFY(test_fixture::clientInactiv(fixture->server));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The class with Q_OBJECT is
// defined in a .cpp, so its moc output has to be included after it; without that the link fails
// for lack of the meta-object.
QTEST_MAIN(TestRegistruAdminEcrane)
#include "tst_registru_admin_ecrane.moc"
