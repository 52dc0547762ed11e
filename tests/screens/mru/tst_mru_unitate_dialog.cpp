/*
 * Drives the unit dialog and the units panel through their widgets, with clicks, keys and typed
 * text, against a demo server whose store, faults and recorded requests the cases reach directly.
 * A case starts in init() with a new store, a login and empty fault and request lists; deschide()
 * or panou() then builds the window held in m_gazda, tab() brings up a page, and cleanup()
 * destroys the window and waits for late replies. Replies arrive asynchronously, so checks that
 * depend on one wait with QTRY macros, while checks of the form's own rules follow the click at
 * once. The cases compare both sides: what the widgets show, and which requests were sent, how
 * many and with what body. What the dialog reports on closing lands in m_rezultat.
 */
#include "core/api_service.h"
#include "core/mru/registru_unitati.h"
#include "core/sesiune/auth_provider.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_unitate_cont.h"
#include "screens/mru/mru_unitate_date.h"
#include "screens/mru/mru_unitate_dialog.h"
#include "screens/mru/mru_unitate_structuri.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/font_test.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/pictograme.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/loc_focus.h"
#include "widgets/text_crescator.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Searches from the host's top-level window and not from the host, so a tab can be passed although
// the message bar is not its child.
QString snackRegUnit(QWidget *host)
{
    return test_fixture::ultimulSnack(host->window());
}

// Whether a message bar still shown in the button's window lies over the button.
bool snackPesteButonRegUnit(QPushButton *buton)
{
    // Both rectangles are brought into the window's coordinates before they are compared, because
    // a widget's own position is relative to its parent. A button at (20, 10) in a page placed at
    // (0, 700) is compared at (20, 710).
    QWidget *fereastra = buton->window();
    const QRect loc(buton->mapTo(fereastra, QPoint(0, 0)), buton->size());
    // A bar that is hidden but not yet deleted is still found by findChildren(), hence the
    // visibility test before the overlap counts.
    for (kit::SnackBar *s : fereastra->findChildren<kit::SnackBar *>())
        if (s->isVisible() && QRect(s->mapTo(fereastra, QPoint(0, 0)), s->size()).intersects(loc))
            return true;
    return false;
}

// Chooses by the item's stored id, not by its text or row. The activated signal is emitted by hand
// because QComboBox sends it for a user's choice and not for setCurrentIndex(), so code listening
// for a user's choice would otherwise miss it. A failed check here returns from this helper alone:
// the calling case goes on with the failure recorded.
void alegeRegUnit(mru_formular::Alegere *a, int id)
{
    QVERIFY(a);
    const int i = a->combo()->findData(id);
    // findData() gives -1 for an id that is not in the list; the message then names the id that
    // was asked for.
    QVERIFY2(i >= 0, qPrintable(QString::number(id)));
    a->combo()->setCurrentIndex(i);
    Q_EMIT a->combo()->activated(i);
}

// Collects the messages now shown by the form's fields and choices as "object name: message". A
// form without errors gives an empty list, so one comparison proves both that the expected errors
// are there and that there are no others.
QStringList eroriRegUnit(QWidget *formular)
{
    QStringList e;
    for (mru_formular::Camp *c : formular->findChildren<mru_formular::Camp *>())
        if (!c->eroare().isEmpty())
            e.append(c->objectName() + u": "_s + c->eroare());
    for (mru_formular::Alegere *a : formular->findChildren<mru_formular::Alegere *>())
        if (!a->eroare().isEmpty())
            e.append(a->objectName() + u": "_s + a->eroare());
    // Sorting makes the result independent of the order in which the widgets were created. The
    // order is by character code: "alegere_" comes before "camp_", and capitals before small
    // letters, so "camp_UNITATEA_PJ" precedes "camp_siiir". Expected lists have to be written in
    // that order.
    e.sort();
    return e;
}

// A missing label gives a marker text instead of an empty one, so "the label is empty" and "there
// is no label" stay different results. The marker also satisfies a wait for a text that is not
// empty, so such a wait needs a check of the text itself after it.
QString textRegUnit(QWidget *root, const QString &nume)
{
    auto *l = root->findChild<QLabel *>(nume);
    return l ? l->text() : u"(lipsă)"_s;
}

// A structure's row in the structures' table: its cells' texts (name, code, place, status,
// "Modifică", the status link).
QStringList celuleStructura(TabStructuri *s, int id)
{
    // The row is found again by the structure's id at each call, since its position depends on
    // what the list shows at that moment. Without a row the result is an empty list; callers read
    // it with value(), which gives an empty string there instead of asserting.
    const int r = s->tabel()->modelBife()->randCuId(id);
    QStringList out;
    if (r >= 0)
        for (const kit::CelulaBife &c : s->tabel()->modelBife()->rand(r).celule)
            out.append(c.text);
    return out;
}

// Clicks the structure's link: "modifica", or the status link ("invalideaza", "reactiveaza")
// when it says so and may be used.
void apasaStructura(TabStructuri *s, int id, const QString &cheie)
{
    // The table is driven by position, so the structure has to be in the shown list: one filtered
    // out by the search has no row and fails here with its id.
    kit::TabelBife *t = s->tabel();
    const int r = t->modelBife()->randCuId(id);
    QVERIFY2(r >= 0, qPrintable(QString::number(id)));
    // Column 4 holds the edit link and column 5 the status link; a key other than "modifica" is
    // taken as a status action.
    const int coloana = cheie == u"modifica" ? 4 : 5;
    if (coloana == 5) {
        // The status cell is one link with two meanings, so its text is checked before the click.
        // Asking to invalidate a structure that is already invalid finds "Reactivează" and fails
        // here, instead of quietly reactivating it.
        const kit::CelulaBife &c = t->modelBife()->rand(r).celule.at(5);
        QCOMPARE(c.text, cheie == u"invalideaza" ? u"Invalidează"_s : u"Reactivează"_s);
        QVERIFY(!c.blocata);
    }
    // The cells have no widgets to click: the viewport gets the mouse event, at the centre of the
    // cell's rectangle.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->zonaCelula(r, coloana).center());
}

} // namespace

// The unit register against the stand-in: its three tabs, the dialog's result and the
// units panel's two buttons.
class TstMruUnitateDialog : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Owns the window under test, with the dialog or panel as its child. Building a second one in
    // the same case destroys the first, so pointers to the earlier dialog and its tabs must not be
    // used after that.
    std::unique_ptr<QWidget> m_gazda;
    // Two levels, for two questions. Empty: the dialog has not closed. Holding an empty optional:
    // it closed and reported no changed unit. Holding 104: it closed and reported unit 104. A test
    // of has_value() therefore asks whether it closed, and the inner value asks what it said.
    std::optional<std::optional<int>> m_rezultat;

    // Opens the dialog for a stored unit, or for a new one when id is empty, and returns once the
    // first tab has loaded. The flag afara is handed to the dialog and decides whether a click
    // outside its card closes it.
    MruUnitateDialog *deschide(std::optional<int> id, bool afara = true)
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(1100, 800);
        m_gazda->show();
        auto *d = new MruUnitateDialog(id, m_gazda.get(), afara);
        // Emptied before the signal is connected, so that a value found later can come from this
        // dialog alone and not from one opened earlier in the case.
        m_rezultat.reset();
        connect(d, &MruUnitateDialog::inchis, this, [this](std::optional<int> r) { m_rezultat = r; });
        // The QTRY macros leave with a plain "return;", which does not compile in a function that
        // returns a pointer; the lambda takes that return. On a timeout the failure is recorded
        // and the dialog is still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!d->tabDate()->stare().incarcare, 10000); }();
        return d;
    }

    // Unlike deschide(), it does not wait for the panel's first load. A case that reads the list
    // or the choice has to wait for it first.
    MruIncadrariPanel *panou(int idAn, std::optional<int> idUnitate, bool doarCitire)
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(1300, 860);
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *p = new MruIncadrariPanel(idAn, idUnitate, doarCitire, m_gazda.get());
        l->addWidget(p);
        m_gazda->show();
        return p;
    }

    // Switches to page i, waits until it has loaded and returns it as T. The result is null when
    // the page is of another type, as for a new unit, whose pages 1 and 2 are plain labels.
    template<typename T>
    static T *tab(MruUnitateDialog *d, int i)
    {
        d->taburi()->setCurrentIndex(i);
        auto *t = qobject_cast<T *>(d->pagina(i));
        if (!t)
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!t->stare().incarcare, 10000); }();
        return t;
    }

    // Presses a button, by default the confirming one, in the question open under root. The
    // question is looked up by object name, so another dialog that happens to be open does not
    // answer for it.
    static void confirma(QWidget *root, const QString &dialog, const QString &buton = u"confirma"_s)
    {
        QDialog *q = dialogDeschis(root, dialog);
        QVERIFY2(q, qPrintable(dialog));
        test_fixture::apasa(q, buton);
    }

    // Waits for the tab's own action to finish and then for the requests still under way, among
    // them the reload that follows a change. Without the second wait a check could read the form
    // as it was before the reload filled it.
    static void asteaptaLiber(TabDateUnitate *t)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!t->stare().ocupat, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }

    // Reads the last body sent for an action. If that body is not a JSON object the result is an
    // empty one, whose values compare as missing.
    QJsonObject corp(const QString &action) { return m_demo.server.last(action).json.toObject(); }
    // Counts since init() cleared the list, so the loads made by opening a dialog or a tab are
    // included. A tab that was opened and then reloaded once therefore gives 2, not 1.
    int cereri(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            n += r.action == action;
        return n;
    }

private Q_SLOTS:
    void init()
    {
        // Every case starts from the demo's own register.
        m_demo.server.store() = demo::DemoStore();
        // The login runs for each case, after the store was replaced, so that no case depends on
        // the session left by another.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        // A case may end with its fault still in place, as the one with the refused change of
        // validity does. Left there, it would answer the next case's requests.
        m_demo.server.clearFaults();
        // Cleared last, so that the login's own requests do not enter the counts taken by
        // cereri().
        m_demo.server.clearRequests();
    }
    void cleanup()
    {
        // The order matters. The widgets go first; then the replies still on their way are waited
        // for, so that none reaches the next case; last, the deletions posted by deleteLater() are
        // carried out, since they would otherwise wait for an event loop to hand them out.
        m_gazda.reset();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- unit data

    void createsAUnitAndBecomesItsDialog()
    {
        // Follows one dialog from an empty form to a stored unit without reopening it: the title,
        // the save button, the state panel and the two other tabs have to change in place once the
        // server has given the number.
        MruUnitateDialog *d = deschide(std::nullopt);
        TabDateUnitate *t = d->tabDate();
        QCOMPARE(textRegUnit(d, u"titluUnitate"_s), u"Unitate de învățământ nouă"_s);
        // The sizes are the theme's pixels: 18 for the title, 13 for the hint.
        for (const auto &[nume, marime] : {std::pair{u"titluUnitate"_s, 18}, std::pair{u"indiciuUnitateNoua"_s, 13}}) {
            // The name can belong to the label itself, as for the title, or to a box with the
            // label inside, as for the hint; both are resolved to the label whose font is
            // measured.
            auto *w = d->findChild<QWidget *>(nume);
            QLabel *l = qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w) : w->findChild<QLabel *>();
            // A font set by the style sheet is applied when the widget is polished. Asking for it
            // earlier could return the default size.
            l->ensurePolished();
            QCOMPARE(l->font().pixelSize(), marime);
        }
        const QString indiciu = d->findChild<QWidget *>(u"indiciuUnitateNoua"_s)->findChild<QLabel *>()->text();
        QCOMPARE(indiciu, u"Unitate nouă, ca în Admin Lumora: după salvare primește contul școlii (utilizatorul = "
                          u"codul județului + numărul unității), apoi îi adăugați structurile."_s);
        // A unit that is not stored yet has no validity, structures or account to report, so the
        // state panel must be absent and not merely empty.
        QVERIFY(!d->findChild<QWidget *>(u"panouStare"_s));
        QCOMPARE(t->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Creează unitatea"_s);
        // Until there is an id the two other pages are labels with advice. The cast to QLabel
        // would give null if a real tab had been built for a unit without a number.
        for (int i : {1, 2}) {
            d->taburi()->setCurrentIndex(i);
            QCOMPARE(qobject_cast<QLabel *>(d->pagina(i))->text(),
                     u"Salvați întâi datele unității (fila „Date unitate”)."_s);
        }
        d->taburi()->setCurrentIndex(0);

        // Nothing is sent while the form does not pass.
        test_fixture::apasa(t, u"salveaza"_s);
        // Checked without a wait: the form judges its fields during the click and nothing goes to
        // the server.
        QCOMPARE(eroriRegUnit(t), (QStringList{u"alegere_finantare: Alegeți o valoare"_s,
                                                u"alegere_mediul: Alegeți o valoare"_s,
                                                u"camp_UNITATEA_PJ: Câmp obligatoriu"_s,
                                                u"camp_siiir: Câmp obligatoriu"_s}));
        QCOMPARE(cereri(u"mru_unitate_salveaza"_s), 0);

        // The blanks around the name are deliberate: the body checked below carries it without
        // them.
        t->camp(u"UNITATEA_PJ"_s)->setText(u"  Școala Nouă Demo "_s);
        t->camp(u"siiir"_s)->setText(u"1261100999"_s);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_mediul"_s), 2);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_finantare"_s), 1);
        test_fixture::apasa(t, u"salveaza"_s);
        // The id appears when the server's reply has been handled, and marks the change from a new
        // unit to a stored one.
        QTRY_VERIFY_WITH_TIMEOUT(d->id().has_value(), 10000);
        asteaptaLiber(t);
        // The raw bytes are compared because a parsed QJsonObject keeps its keys sorted and would
        // hide the order in which they were sent. The id 0 stands for a unit still to be created.
        QVERIFY(m_demo.server.last(u"mru_unitate_salveaza"_s).body.startsWith(R"({"id_unit_sc":0,"UNITATEA_PJ":"Școala Nouă Demo")"));
        const int id = *d->id();
        QCOMPARE(textRegUnit(d, u"titluUnitate"_s), u"Unitatea de învățământ"_s);

        // The box names the account and the one-time password the server gave.
        const QString cont = u"dd"_s + QString::number(id);
        // The expected account name is "dd" followed by the unit's number, so unit 120 would have
        // "dd120".
        const QString box = d->findChild<QWidget *>(u"mru_unitate_creata"_s)->findChild<QLabel *>()->text();
        // The comparison stops before the password, whose value comes from the server and is not
        // known to the case.
        QVERIFY2(box.startsWith(u"Unitatea a fost creată, cu contul școlii „"_s + cont + u"” și parola "_s), qPrintable(box));
        QVERIFY(!d->findChild<QWidget *>(u"indiciuUnitateNoua"_s));
        // Waited for, as the state panel belongs to the stored unit and appears with the redraw
        // after its creation.
        QTRY_VERIFY(d->findChild<QWidget *>(u"panouStare"_s));
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"0 structuri (0 valide) · contul școlii activ"_s);
        for (const auto &[text, marime] : {std::pair{d->findChild<QWidget *>(u"mru_unitate_creata"_s)->findChild<QLabel *>(), 13},
                                           std::pair{d->findChild<QLabel *>(u"liniaStare"_s), 12}}) {
            text->ensurePolished();
            QCOMPARE(test_fixture::diferaDeMarime(text, marime), QString());
        }
        QCOMPARE(t->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        QTRY_VERIFY(d->isVisible());
        saveScreenshot(m_gazda.get(), u"mru_unitate_creata"_s);

        // The other tabs load for the new unit.
        auto *s = tab<TabStructuri>(d, 1);
        QVERIFY(s);
        // The unit's number is part of the tab's object name, which shows that the page was built
        // for the new unit and is not the advice label kept from before.
        QCOMPARE(s->objectName(), u"s"_s + QString::number(id));
        QCOMPARE(m_demo.server.last(u"mru_structuri"_s).query.queryItemValue(u"id_unit_sc"_s), QString::number(id));
        auto *c = tab<TabContUnitate>(d, 2);
        QVERIFY(c);
        QCOMPARE(c->objectName(), u"c"_s + QString::number(id));
        QCOMPARE(c->camp(u"userul"_s)->text(), cont);

        // The dialog was opened without an id, yet it reports the new one: the panel relies on
        // that to choose the unit it has just created.
        d->findChild<QToolButton *>(u"inchide"_s)->click();
        QTRY_VERIFY(m_rezultat.has_value());
        QCOMPARE(*m_rezultat, std::optional<int>(id));
    }

    void aCreationWithoutAUsableIdIsAFailure_data()
    {
        // The rows are replies that claim success without a usable number: zero, no number, and a
        // number written as text. "7" in quotes is not accepted as 7.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("id 0") << QByteArray(R"({"creata":true,"id_unit_sc":0,"userul":"dd0","parola":"x"})");
        QTest::newRow("no id") << QByteArray(R"({"creata":true,"userul":"dd0","parola":"x"})");
        QTest::newRow("id as text") << QByteArray(R"({"creata":true,"id_unit_sc":"7"})");
    }
    void aCreationWithoutAUsableIdIsAFailure()
    {
        QFETCH(QByteArray, data);
        MruUnitateDialog *d = deschide(std::nullopt);
        TabDateUnitate *t = d->tabDate();
        t->camp(u"UNITATEA_PJ"_s)->setText(u"Școala"_s);
        t->camp(u"siiir"_s)->setText(u"1"_s);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_mediul"_s), 1);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_finantare"_s), 1);
        // The row's text is placed inside a successful answer, so the refusal has to come from the
        // dialog's check of the number and not from the server's verdict.
        m_demo.server.injectFault(u"mru_unitate_salveaza"_s, fault(200, R"({"success":true,"data":)" + data + "}"));
        test_fixture::apasa(t, u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!textRegUnit(t, u"eroareSalvare"_s).isEmpty(), 10000);
        // This check gives the wait above its meaning, since that wait would also end on the
        // marker for a missing label.
        QVERIFY(textRegUnit(t, u"eroareSalvare"_s).startsWith(u"Serverul nu a dat numărul unității create."_s));
        // The dialog and its tab must both still count as new. An id kept in just one of them
        // would let a later save and the other tabs speak of different units.
        QVERIFY(!d->id());
        QCOMPARE(t->stare().id, 0);
        QVERIFY(!d->findChild<QWidget *>(u"mru_unitate_creata"_s));
        QVERIFY(t->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        d->close();
        // Read without a wait, so close() has to have reported by the time it returns.
        QCOMPARE(*m_rezultat, std::nullopt);
    }

    void unitChecksRunOnSave_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("mediul");   // 0: as loaded
        QTest::addColumn<QStringList>("erori");
        // An e-mail is optional, so the empty text passes, while one that is filled in needs
        // something before a single @, a dot after it and no blank. These rows leave the loaded
        // setting as it is, with mediul 0.
        QTest::newRow("all good") << u"a@b.ro"_s << 0 << QStringList{};
        QTest::newRow("empty e-mail") << u""_s << 0 << QStringList{};
        QTest::newRow("no dot after @") << u"a@b"_s << 0 << QStringList{u"camp_email: Email invalid"_s};
        QTest::newRow("a blank") << u"a b@c.ro"_s << 0 << QStringList{u"camp_email: Email invalid"_s};
        QTest::newRow("two @") << u"a@@c.ro"_s << 0 << QStringList{u"camp_email: Email invalid"_s};
        QTest::newRow("nothing before @") << u"@c.ro"_s << 0 << QStringList{u"camp_email: Email invalid"_s};
        QTest::newRow("stored setting not in the list") << u""_s << 99 << QStringList{u"alegere_mediul: Alegeți o valoare"_s};
    }
    void unitChecksRunOnSave()
    {
        QFETCH(QString, email);
        QFETCH(int, mediul);
        QFETCH(QStringList, erori);
        // The whole load reply is replaced: the unit carries setting 99 while the list offers only
        // id 1. The stored value then matches no item, the state that the last row is about.
        if (mediul) {
            m_demo.server.injectFault(
                u"mru_unitate_get"_s,
                fault(200, R"({"success":true,"data":{"unitate":{"UNITATEA_PJ":"X","siiir":"1","valid":1,"mediul":)"
                               + QByteArray::number(mediul)
                               + R"(,"finantare":1},"mediu":[{"id":1,"nume":"Urban"}],"finantare":[{"id":1,"nume":"B"}]}})"));
        }
        MruUnitateDialog *d = deschide(105);
        TabDateUnitate *t = d->tabDate();
        QVERIFY(!t->camp(u"UNITATEA_PJ"_s)->text().isEmpty());
        // Both sides are yes-or-no values. With mediul 99 the index is -1, so the left side is
        // true, as is 99 != 0; with mediul 0 an item is selected and both are false.
        QCOMPARE(t->findChild<mru_formular::Alegere *>(u"alegere_mediul"_s)->combo()->currentIndex() < 0, mediul != 0);
        // The fault served the load alone. Left in place it would also answer the reload that
        // comes after an accepted save.
        m_demo.server.clearFaults();
        t->camp(u"email"_s)->setText(email);
        test_fixture::apasa(t, u"salveaza"_s);
        QCOMPARE(eroriRegUnit(t), erori);
        // A refused form must not have sent anything; the rows with errors end here, since there
        // is no reply to wait for.
        if (!erori.isEmpty()) {
            QCOMPARE(cereri(u"mru_unitate_salveaza"_s), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Datele unității au fost salvate."_s, 10000);
        QCOMPARE(corp(u"mru_unitate_salveaza"_s).value(u"email"_s).toString(), email);
        QCOMPARE(corp(u"mru_unitate_salveaza"_s).value(u"id_unit_sc"_s).toInt(), 105);
    }

    void invalidatesAndReactivatesWithTheStructures()
    {
        // 101: nine structures, eight valid, six posts this year.
        MruUnitateDialog *d = deschide(101);
        TabDateUnitate *t = d->tabDate();
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"9 structuri (8 valide) · contul școlii activ"_s);
        // Typed and not saved, to tell two sources apart: the question below quotes the field as
        // it stands, while the reload after the change brings back the stored name.
        t->camp(u"UNITATEA_PJ"_s)->setText(u"Numele tastat"_s);

        // "Renunță" sends nothing.
        test_fixture::apasa(t, u"mru_invalideaza_unitatea"_s);
        // A QPointer, because closing the question may delete it. The test "gone or not visible"
        // then covers both endings without touching freed memory.
        QPointer<QDialog> q = dialogDeschis(t, u"intrebareUnitate"_s);
        QVERIFY(q);
        QCOMPARE(q->width(), 480);
        // The question speaks of the unit's 9 structures, valid or not, and warns about its 6
        // posts without forbidding the change.
        QVERIFY(textRegUnit(q, u"text"_s).startsWith(u"„Numele tastat” se trece ca invalidă împreună cu cele 9 structuri ale ei"_s));
        QCOMPARE(textRegUnit(q, u"avertisment"_s), u"Atenție: unitatea are 6 catedre în încadrarea anului școlar curent."_s);
        QVERIFY(!q->findChild<QCheckBox *>());
        test_fixture::apasa(q, u"renunta"_s);
        QTRY_VERIFY(!q || !q->isVisible());
        QCOMPARE(cereri(u"mru_unitate_valid"_s), 0);

        test_fixture::apasa(t, u"mru_invalideaza_unitatea"_s);
        confirma(t, u"intrebareUnitate"_s);
        // The bar counts the structures that really changed: of 9, one was already invalid, so 8.
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Unitatea a fost trecută ca invalidă, împreună cu 8 structuri."_s,
                                 10000);
        asteaptaLiber(t);
        // The flag for the structures is 0 here and they are invalidated nevertheless: with valid
        // 0 they follow the unit. The choice it carries matters when the unit is reactivated.
        QCOMPARE(m_demo.server.last(u"mru_unitate_valid"_s).body, QByteArray(R"({"id_unit_sc":101,"valid":0,"structuri":0})"));
        QCOMPARE(textRegUnit(d, u"titluStare"_s), u"Unitate invalidă"_s);
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"9 structuri (0 valide) · contul școlii dezactivat"_s);
        // The reload replaced what was typed.
        QCOMPARE(t->camp(u"UNITATEA_PJ"_s)->text(), u"Școala Gimnazială Nr. 1 Demo"_s);
        saveScreenshot(m_gazda.get(), u"mru_unitate_invalida"_s);

        // Reactivated without its structures: the box unticked.
        test_fixture::apasa(t, u"mru_reactiveaza_unitatea"_s);
        q = dialogDeschis(t, u"intrebareUnitate"_s);
        QVERIFY(q);
        // The box is ticked from the start, so reactivating the structures too is the default and
        // leaving them out takes a deliberate step.
        auto *bifa = q->findChild<QCheckBox *>(u"cuStructuri"_s);
        QVERIFY(bifa && bifa->isChecked());
        // The offer counts the invalid structures as they are now: the 8 just changed and the one
        // that was invalid before make 9.
        QCOMPARE(bifa->text(), u"Reactivează și structurile invalide (9)"_s);
        QVERIFY(!q->findChild<QLabel *>(u"avertisment"_s));
        bifa->setChecked(false);
        test_fixture::apasa(q, u"confirma"_s);
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Unitatea a fost reactivată."_s, 10000);
        asteaptaLiber(t);
        QCOMPARE(m_demo.server.last(u"mru_unitate_valid"_s).body, QByteArray(R"({"id_unit_sc":101,"valid":1,"structuri":0})"));
        // The unit and its account are active again while its structures remain invalid, so the
        // two parts of this line can move separately.
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"9 structuri (0 valide) · contul școlii activ"_s);

        // Invalid again, then back with the box ticked: the snack bar counts them.
        test_fixture::apasa(t, u"mru_invalideaza_unitatea"_s);
        confirma(t, u"intrebareUnitate"_s);
        // The structures were left invalid by the step before, so this time none changes and the
        // message has no count. The comparison is of the whole text, which keeps the earlier,
        // longer message from passing for this one.
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Unitatea a fost trecută ca invalidă."_s, 10000);
        asteaptaLiber(t);
        test_fixture::apasa(t, u"mru_reactiveaza_unitatea"_s);
        // The box is left as it comes, ticked, so this confirmation sends the flag as 1.
        confirma(t, u"intrebareUnitate"_s);
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Unitatea a fost reactivată (și 9 structuri)."_s, 10000);
        asteaptaLiber(t);
        QCOMPARE(corp(u"mru_unitate_valid"_s).value(u"structuri"_s), QJsonValue(1));
        // The case began with 8 valid structures and ends with 9. Reactivation takes in the
        // invalid ones without regard to when they became so; the earlier mix is not restored.
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"9 structuri (9 valide) · contul școlii activ"_s);
        d->findChild<QToolButton *>(u"inchide"_s)->click();
        QCOMPARE(*m_rezultat, std::optional<int>(101));
    }

    void reactivatingWithAllStructuresValidAsksNoBoxAndSendsThem()
    {
        // 112 is invalid; a reply of two valid structures offers no box.
        MruUnitateDialog *d = deschide(112);
        TabDateUnitate *t = d->tabDate();
        QCOMPARE(textRegUnit(d, u"titluStare"_s), u"Unitate invalidă"_s);
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"1 structură (0 valide) · contul școlii dezactivat"_s);
        // Keeps the unit invalid but gives it 2 structures, both valid, a combination the demo's
        // unit 112 does not have.
        m_demo.server.injectFault(
            u"mru_unitate_get"_s,
            fault(200, R"({"success":true,"data":{"unitate":{"UNITATEA_PJ":"X","siiir":"1","valid":0},"numar":{"structuri":2,"structuri_valide":2}}})"));
        // Loads the tab again directly, so that the injected reply replaces what the dialog showed
        // on opening.
        awaitVoid(t->incarca());
        m_demo.server.clearFaults();
        QCOMPARE(textRegUnit(d, u"liniaStare"_s), u"2 structuri (2 valide) · contul școlii dezactivat"_s);
        test_fixture::apasa(t, u"mru_reactiveaza_unitatea"_s);
        QDialog *q = dialogDeschis(t, u"intrebareUnitate"_s);
        // With 2 structures of which 2 are valid there is nothing to offer, so the box is missing.
        // The flag is still sent as 1 below: without a box the answer is "with the structures".
        QVERIFY(q && !q->findChild<QCheckBox *>());
        test_fixture::apasa(q, u"confirma"_s);
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_unitate_valid"_s), 1, 10000);
        asteaptaLiber(t);
        QCOMPARE(corp(u"mru_unitate_valid"_s).value(u"structuri"_s), QJsonValue(1));
    }

    void aFailedChangeShowsItsMessageAndKeepsTheState()
    {
        MruUnitateDialog *d = deschide(104);
        TabDateUnitate *t = d->tabDate();
        // The server refuses inside an ordinary HTTP 200 reply, so the outcome has to be read from
        // the success field and not from the status.
        m_demo.server.injectFault(u"mru_unitate_valid"_s, fault(200, R"({"success":false,"message":"Refuzat."})"));
        test_fixture::apasa(t, u"mru_invalideaza_unitatea"_s);
        confirma(t, u"intrebareUnitate"_s);
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(t, u"eroareSalvare"_s), u"Refuzat."_s, 10000);
        QVERIFY(!t->stare().ocupat);
        QCOMPARE(textRegUnit(d, u"titluStare"_s), u"Unitate validă"_s);
        // After a refusal the same action must be possible again, with no reload or reopening in
        // between.
        QVERIFY(t->findChild<QPushButton *>(u"mru_invalideaza_unitatea"_s)->isEnabled());
        d->findChild<QToolButton *>(u"inchide"_s)->click();
        // An attempt that changed nothing is not reported, so whoever opened the dialog has no
        // reason to reload.
        QCOMPARE(*m_rezultat, std::nullopt);
    }

    // ---- the dialog's result

    void reportsTheUnitOnlyAfterItsOwnChanges_data()
    {
        // The first column is what is done in the dialog, the second how it is closed, the third
        // whether unit 104 is then reported. Saving the unit's data is tried with three ways of
        // closing, as the result must not depend on the way out.
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("inchidere");
        QTest::addColumn<bool>("rezultat");
        QTest::newRow("nothing, close button") << u"nimic"_s << u"buton"_s << false;
        QTest::newRow("nothing, outside") << u"nimic"_s << u"afara"_s << false;
        QTest::newRow("save, close button") << u"salvare"_s << u"buton"_s << true;
        QTest::newRow("save, outside click") << u"salvare"_s << u"afara"_s << true;
        QTest::newRow("save, Escape") << u"salvare"_s << u"escape"_s << true;
        QTest::newRow("structures alone") << u"structura"_s << u"buton"_s << false;
        QTest::newRow("account alone") << u"cont"_s << u"buton"_s << false;
    }
    void reportsTheUnitOnlyAfterItsOwnChanges()
    {
        QFETCH(QString, pas);
        QFETCH(QString, inchidere);
        QFETCH(bool, rezultat);
        MruUnitateDialog *d = deschide(104);
        if (pas == u"salvare") {
            // The form is saved just as it was loaded: an accepted save counts as a change even
            // when no field was edited.
            test_fixture::apasa(d->tabDate(), u"salveaza"_s);
            QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(d->tabDate()) == u"Datele unității au fost salvate."_s, 10000);
        } else if (pas == u"structura") {
            auto *s = tab<TabStructuri>(d, 1);
            QVERIFY(s);
            apasaStructura(s, 10, u"invalideaza"_s);
            confirma(s, u"confirmaActiune"_s);
            // Two loads: one when the tab was opened, one after the structure was invalidated. The
            // second shows that the change went through before the dialog is closed.
            QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), 2, 10000);
        } else if (pas == u"cont") {
            auto *c = tab<TabContUnitate>(d, 2);
            QVERIFY(c);
            test_fixture::apasa(c, u"salveaza"_s);
            QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(c) == u"Contul unității a fost salvat."_s, 10000);
        }
        // Closing waits until nothing is under way, so the result is judged on finished work and
        // not in the middle of a reload.
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
        // A click at (5, 5) of the dialog stands for a click outside: the dialog widget reaches to
        // that corner, beyond the card with the form. Escape is sent to the dialog itself.
        if (inchidere == u"buton")
            d->findChild<QToolButton *>(u"inchide"_s)->click();
        else if (inchidere == u"afara")
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(m_rezultat.has_value());
        QCOMPARE(*m_rezultat, rezultat ? std::optional<int>(104) : std::nullopt);
    }

    void aNewUnitsDialogIgnoresAClickOutside()
    {
        // The second argument turns off closing by a click outside, so a stray click does not lose
        // a unit being entered.
        MruUnitateDialog *d = deschide(std::nullopt, false);
        // Notices a deletion as well: if the click had destroyed the dialog, p would be null and
        // the check would fail before d is used.
        QPointer<MruUnitateDialog> p(d);
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(p && d->isVisible());
        QVERIFY(!m_rezultat);
        // Escape still works with that setting; nothing was typed, so no question comes first.
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(m_rezultat.has_value());
        QCOMPARE(*m_rezultat, std::nullopt);
    }

    // Text typed and not saved in a tab: the close button, Esc and a click outside ask first.
    // Staying keeps the text; leaving closes with nothing; saving sends it, then closes.
    void leavingWithTypedTextAsksFirst_data()
    {
        // The tabs are given by page number: 0 is the unit's data, 2 its account. The answers are
        // the object names of the buttons in the question.
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("inchidere");
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("data, close button, stay") << 0 << u"buton"_s << u"ramaiPePagina"_s;
        QTest::newRow("data, Escape, leave") << 0 << u"escape"_s << u"iesiFaraSalvare"_s;
        QTest::newRow("data, outside, save") << 0 << u"afara"_s << u"salveazaSiPleaca"_s;
        QTest::newRow("account, Escape, save") << 2 << u"escape"_s << u"salveazaSiPleaca"_s;
        QTest::newRow("account, close button, leave") << 2 << u"buton"_s << u"iesiFaraSalvare"_s;
    }
    void leavingWithTypedTextAsksFirst()
    {
        QFETCH(int, fila);
        QFETCH(QString, inchidere);
        QFETCH(QString, raspuns);
        MruUnitateDialog *d = deschide(104);
        // Both tabs have a field named "telefon", which lets one case serve both pages.
        mru_formular::Camp *telefon =
            fila == 0 ? d->tabDate()->camp(u"telefon"_s) : tab<TabContUnitate>(d, 2)->camp(u"telefon"_s);
        QVERIFY(telefon);
        test_fixture::tasteaza(telefon->linie(), u"0232 111 222"_s);
        // Escape goes to the field being typed in, not to the dialog, so the key has to find its
        // way from the field to the question.
        const auto inchide = [&] {
            if (inchidere == u"buton")
                QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
            else if (inchidere == u"afara")
                QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));
            else
                QTest::keyClick(telefon->linie(), Qt::Key_Escape);
        };
        inchide();
        QVERIFY(test_fixture::raspundeLaPlecare(raspuns));
        // The two tabs save through different actions, so the counts and bodies below must be
        // taken from the one that belongs to the tab.
        const QString salvare = fila == 0 ? u"mru_unitate_salveaza"_s : u"mru_user_salveaza"_s;
        if (raspuns == u"ramaiPePagina") {
            QVERIFY(d->isVisible());
            QVERIFY(!m_rezultat);
            QCOMPARE(telefon->text(), u"0232 111 222"_s);
            // Staying gave nothing up: the next close asks again.
            inchide();
            QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
            // From here the row is judged as one that leaves without saving, which is how its
            // second close was answered.
            raspuns = u"iesiFaraSalvare"_s;
        }
        // When the answer is to save, the dialog closes after the server has accepted, hence the
        // long wait; leaving without saving takes the same path at once.
        QTRY_VERIFY_WITH_TIMEOUT(m_rezultat.has_value(), 10000);
        if (raspuns == u"iesiFaraSalvare") {
            QCOMPARE(*m_rezultat, std::nullopt);
            QCOMPARE(cereri(salvare), 0);
            return;
        }
        QCOMPARE(corp(salvare).value(u"telefon"_s).toString(), u"0232 111 222"_s);
        // The same answer gives two results: saving the unit's data reports 104, saving the
        // account reports nothing, because the account does not count as a change of the unit.
        QCOMPARE(*m_rezultat, fila == 0 ? std::optional<int>(104) : std::nullopt);
    }

    // After a save, a change of validity and its undoing, the focus is back where the user
    // was or on the form's first field, never on "Invalidează unitatea": Space there sends
    // nothing that changes the unit's state.
    void theFocusAfterARedrawIsNeverOnTheInvalidation_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("save") << u"salvare"_s;
        QTest::newRow("invalidate then reactivate") << u"stare"_s;
    }
    void theFocusAfterARedrawIsNeverOnTheInvalidation()
    {
        QFETCH(QString, pas);
        MruUnitateDialog *d = deschide(104);
        TabDateUnitate *t = d->tabDate();
        QTRY_VERIFY(t->findChild<QPushButton *>(u"mru_invalideaza_unitatea"_s));
        if (pas == u"salvare") {
            test_fixture::tasteaza(t->camp(u"telefon"_s)->linie(), u"0232 111 222"_s);
            // A mouse click also gives the button the focus, and that is the place the focus has
            // to come back to after the form is redrawn.
            QTest::mouseClick(t->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(t) == u"Datele unității au fost salvate."_s, 10000);
        } else {
            QTest::mouseClick(t->findChild<QPushButton *>(u"mru_invalideaza_unitatea"_s), Qt::LeftButton);
            confirma(t, u"intrebareUnitate"_s);
            // The redraw exchanges one button for the other, so the appearance of
            // "mru_reactiveaza_unitatea" shows that the state was reloaded. The pressed button is
            // gone by then, and the focus with it.
            QTRY_VERIFY_WITH_TIMEOUT(t->findChild<QPushButton *>(u"mru_reactiveaza_unitatea"_s), 10000);
            asteaptaLiber(t);
            QTest::mouseClick(t->findChild<QPushButton *>(u"mru_reactiveaza_unitatea"_s), Qt::LeftButton);
            confirma(t, u"intrebareUnitate"_s);
            QTRY_VERIFY_WITH_TIMEOUT(t->findChild<QPushButton *>(u"mru_invalideaza_unitatea"_s), 10000);
        }
        asteaptaLiber(t);
        // The window's focus (its own, whether or not the window is active now).
        const auto focus = [d] { return d->window()->focusWidget(); };
        // Three conditions: something has the focus, it is not the bare tab, and it lies inside
        // the tab. Focus left on the tab or outside the form would take the user away from the
        // work.
        QTRY_VERIFY(focus() && focus() != t && t->isAncestorOf(focus()));
        QVERIFY2(!kit::distructiv(focus()) && focus()->objectName() != u"mru_invalideaza_unitatea",
                 qPrintable(focus()->objectName()));
        // After a save the same button is expected, found anew. After a change of state the button
        // that was pressed no longer exists, so the form's first field takes over.
        QCOMPARE(focus(), pas == u"salvare" ? static_cast<QWidget *>(t->findChild<QPushButton *>(u"salveaza"_s))
                                            : t->camp(u"UNITATEA_PJ"_s)->zona());
        // The count is taken before the key: 0 after a save, 2 after invalidating and
        // reactivating. Space may press the focused "Salvează", which is allowed; what must not
        // grow is this count, and no question may open.
        const int schimbari = cereri(u"mru_unitate_valid"_s);
        QTest::keyClick(focus(), Qt::Key_Space);
        QVERIFY(!test_fixture::dialogActiv());
        QCOMPARE(cereri(u"mru_unitate_valid"_s), schimbari);
        QVERIFY(d->isVisible());
    }

    // A save the form refuses keeps the dialog and what was typed.
    void aRefusedSaveOnLeavingKeepsTheDialog()
    {
        MruUnitateDialog *d = deschide(104);
        TabDateUnitate *t = d->tabDate();
        // "scoala@demo" has no dot after the @, so the form refuses it and the save chosen in the
        // question cannot be carried out.
        test_fixture::tasteaza(t->camp(u"email"_s)->linie(), u"scoala@demo"_s);
        QTest::keyClick(t->camp(u"email"_s)->linie(), Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(t->camp(u"email"_s)->eroare(), u"Email invalid"_s);
        QVERIFY(d->isVisible());
        // Choosing to save and leave is a promise to close after a success; with the form refused,
        // the dialog has neither closed nor reported.
        QVERIFY(!m_rezultat);
        QCOMPARE(cereri(u"mru_unitate_salveaza"_s), 0);
        QCOMPARE(t->camp(u"email"_s)->text(), u"scoala@demo"_s);
    }

    // A structure's form with a change asks on Esc and on its window's close; unchanged it
    // closes at once.
    void theStructureFormAsksBeforeLosingWhatWasTyped()
    {
        MruUnitateDialog *d = deschide(104);
        auto *s = tab<TabStructuri>(d, 1);
        // Structure 10 belongs to unit 104. The form is opened twice: first to be left untouched,
        // then to be changed.
        apasaStructura(s, 10, u"modifica"_s);
        QPointer<StructuraDialog> f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f);
        QTest::keyClick(f->camp(u"Localitate"_s)->linie(), Qt::Key_Escape);
        QTRY_VERIFY(!f || !f->isVisible());
        // The question must be absent, not just answered quickly: a form without changes has
        // nothing to lose.
        QVERIFY(!test_fixture::intrebarePlecare());

        apasaStructura(s, 10, u"modifica"_s);
        f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f);
        test_fixture::tasteaza(f->camp(u"Localitate"_s)->linie(), u"Altundeva"_s);
        QTest::keyClick(f->camp(u"Localitate"_s)->linie(), Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->camp(u"Localitate"_s)->text(), u"Altundeva"_s);
        // The second way out, closing the window, has to ask as Escape did, although the first
        // question was answered with staying.
        test_fixture::inchideFereastra(f);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!f || !f->isVisible(), 10000);
        QCOMPARE(corp(u"mru_structura_salveaza"_s).value(u"Localitate"_s).toString(), u"Altundeva"_s);
    }

    // ---- structures

    void searchesTheStructuresAndKeepsTheTotal()
    {
        MruUnitateDialog *d = deschide(101);
        auto *s = tab<TabStructuri>(d, 1);
        QVERIFY(s);
        auto *cauta = s->findChild<QLineEdit *>(u"cautaStructura"_s);
        QVERIFY(cauta->isVisible());   // nine structures
        QCOMPARE(textRegUnit(s, u"totalStructuri"_s), u"9 structuri"_s);
        QCOMPARE(test_fixture::diferaDeMarime(s->findChild<QLabel *>(u"totalStructuri"_s), 12.5), QString());
        QTRY_VERIFY(s->isVisible());
        saveScreenshot(m_gazda.get(), u"mru_unitate_structuri"_s);
        // Typed without diacritics, in small letters and with a leading blank, and still expected
        // to find "Școala Nr. 5 Valea Demo": the search looks past these differences.
        QTest::keyClicks(cauta, u" scoala nr"_s);
        QStringList nume;
        for (const QJsonObject &o : s->afisate())
            nume.append(o.value(u"Denumire"_s).toString());
        QVERIFY2(nume.contains(u"Școala Nr. 5 Valea Demo"_s), qPrintable(nume.join(u'|')));
        QVERIFY(!nume.contains(u"Grădinița Nr. 2 Demo"_s));
        // The total stays at 9 while the list is filtered: it describes the unit, not the search.
        QCOMPARE(textRegUnit(s, u"totalStructuri"_s), u"9 structuri"_s);
        cauta->setText(u"nimic de gasit"_s);
        // A search without matches shows the same text as a unit that has no structures; clearing
        // the field brings the rows back.
        QCOMPARE(textRegUnit(s, u"faraStructuri"_s), u"Unitatea nu are structuri."_s);
        cauta->clear();
        // The ninth is invalid: its name says so and its status comes from the list.
        const QStringList noua = celuleStructura(s, 9);
        QCOMPARE(noua.value(0), u"Structura Arhivă Demo  (invalidă)"_s);
        QCOMPARE(noua.value(3), u"AR"_s);
        QCOMPARE(noua.value(5), u"Reactivează"_s);
        // The row is looked up after the search was cleared, because row numbers belong to the
        // shown list. It stays valid below, as the list does not change again before Enter is
        // pressed.
        const int r9 = s->tabel()->modelBife()->randCuId(9);
        QCOMPARE(s->tabel()->modelBife()->rand(r9).celule.at(5).tooltip, u"Reactivează structura"_s);
        // The row actions are icons named by their tooltips.
        const kit::CelulaBife modifica = s->tabel()->modelBife()->rand(r9).celule.at(4);
        QCOMPARE(modifica.tooltip, u"Modifică"_s);
        QVERIFY(kit::arePictograma(modifica.icoana));
        QVERIFY(kit::arePictograma(s->tabel()->modelBife()->rand(r9).celule.at(5).icoana));
        QVERIFY(kit::arePictograma(s->tabel()->modelBife()->rand(s->tabel()->modelBife()->randCuId(2)).celule.at(5).icoana));
        // Enter on a row opens its form.
        s->tabel()->setFocus();
        // The keyboard path works on the table's current row, so it is set by hand before the key;
        // there is no click to set it.
        s->tabel()->setRandCurent(r9);
        QTest::keyClick(s->tabel(), Qt::Key_Return);
        QPointer<StructuraDialog> f9 = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f9);
        QCOMPARE(f9->camp(u"Denumire"_s)->text(), u"Structura Arhivă Demo"_s);
        test_fixture::apasa(f9, u"renunta"_s);
        QTRY_VERIFY(!f9 || !f9->isVisible());

        // A unit with one structure has no search field.
        MruUnitateDialog *una = deschide(104);
        // Opening unit 104 has destroyed the first window, so d and s from above are no longer
        // usable; s1 is the tab of the new one. One structure is too few for a search field, nine
        // were enough.
        auto *s1 = tab<TabStructuri>(una, 1);
        QVERIFY(!s1->findChild<QLineEdit *>(u"cautaStructura"_s)->isVisible());
        QCOMPARE(textRegUnit(s1, u"totalStructuri"_s), u"1 structuri"_s);
    }

    void invalidatesAfterTheQuestionAndReactivatesAtOnce()
    {
        MruUnitateDialog *d = deschide(101);
        auto *s = tab<TabStructuri>(d, 1);
        // The base for the counts below: the load made by opening the tab is already in it, so
        // later values read as base + 1 and base + 2.
        const int incarcari = cereri(u"mru_structuri"_s);
        apasaStructura(s, 2, u"invalideaza"_s);
        QPointer<QDialog> q = dialogDeschis(s, u"confirmaActiune"_s);
        QVERIFY(q);
        QCOMPARE(textRegUnit(q, u"text"_s), u"„Școala Nr. 5 Valea Demo” se trece ca invalidă. Nimic nu se șterge: o puteți "
                                          u"reactiva oricând."_s);
        test_fixture::apasa(q, u"renunta"_s);
        QTRY_VERIFY(!q || !q->isVisible());
        QCOMPARE(cereri(u"mru_structura_valid"_s), 0);

        apasaStructura(s, 2, u"invalideaza"_s);
        confirma(s, u"confirmaActiune"_s);
        // The list is loaded again after an accepted change, so one more request shows both that
        // the question was confirmed and that the server agreed.
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), incarcari + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        // The whole object is compared, so an extra or missing field in the request would fail as
        // well.
        QCOMPARE(corp(u"mru_structura_valid"_s), (QJsonObject{{u"id_unit_sc"_s, 101}, {u"is_structuri"_s, 2}, {u"valid"_s, 0}}));
        QCOMPARE(celuleStructura(s, 2).value(0), u"Școala Nr. 5 Valea Demo  (invalidă)"_s);

        // Reactivating asks nothing.
        apasaStructura(s, 2, u"reactiveaza"_s);
        // The reload comes straight after the click: had a question opened, the count would have
        // stayed at base + 1 and the wait would have run out.
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), incarcari + 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        QCOMPARE(corp(u"mru_structura_valid"_s).value(u"valid"_s), QJsonValue(1));
        QCOMPARE(celuleStructura(s, 2).value(5), u"Invalidează"_s);

        // A refusal shows in a red snack bar and the list stays.
        m_demo.server.injectFault(u"mru_structura_valid"_s, fault(200, R"({"success":false,"message":"Nu acum."})"));
        apasaStructura(s, 9, u"reactiveaza"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snackRegUnit(s), u"Nu acum."_s, 10000);
        // Still base + 2: a refused change does not reload, and the rows stay as they were.
        QCOMPARE(cereri(u"mru_structuri"_s), incarcari + 2);
    }

    void anInvalidUnitOffersOnlyEditAndInvalidation()
    {
        MruUnitateDialog *d = deschide(102);
        auto *s = tab<TabStructuri>(d, 1);
        QVERIFY(s->findChild<QWidget *>(u"bandaInvalida"_s)->isVisible());
        QVERIFY(!s->findChild<QPushButton *>(u"adaugaStructura"_s)->isEnabled());
        const int r20 = s->tabel()->modelBife()->randCuId(20);
        // Checked first, since asking the model for the row of a missing structure would use a
        // negative index.
        QVERIFY(r20 >= 0);
        const kit::CelulaBife restaurare = s->tabel()->modelBife()->rand(r20).celule.at(5);
        QCOMPARE(restaurare.text, u"Reactivează"_s);
        // The link keeps its text but is blocked, and its tooltip gives the reason: a structure
        // cannot become valid under an invalid unit.
        QVERIFY(restaurare.blocata);
        QCOMPARE(restaurare.tooltip, u"Reactivați întâi unitatea"_s);
        // Its click asks nothing and sends nothing; "Modifică" opens the form.
        QTest::mouseClick(s->tabel()->viewport(), Qt::LeftButton, {}, s->tabel()->zonaCelula(r20, 5).center());
        QVERIFY(!s->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(cereri(u"mru_structura_valid"_s), 0);
        QVERIFY(!s->tabel()->modelBife()->rand(r20).celule.at(4).blocata);
        // A valid unit shows no strip.
        MruUnitateDialog *v = deschide(104);
        // A new window is built for the valid unit, so the strip's absence is judged on a fresh
        // tab and not on one switched from another unit.
        QVERIFY(!tab<TabStructuri>(v, 1)->findChild<QWidget *>(u"bandaInvalida"_s)->isVisible());
    }

    void addsStructuresThroughTheForm()
    {
        // 103 has none.
        MruUnitateDialog *d = deschide(103);
        auto *s = tab<TabStructuri>(d, 1);
        QCOMPARE(textRegUnit(s, u"faraStructuri"_s), u"Unitatea nu are structuri."_s);
        QCOMPARE(textRegUnit(s, u"totalStructuri"_s), u"0 structuri"_s);
        // Three structures are added in a row through the same tab, so the later rounds show that
        // the form opens empty and usable after an earlier save.
        const QStringList nume{u"Școala Nr. 5 Demo"_s, u"Grădinița Nr. 7"_s, u"Școala Primară Nr. 2"_s};
        for (int i = 0; i < nume.size(); ++i) {
            // Taken anew in each round, because the save of the round before has already added a
            // load.
            const int incarcari = cereri(u"mru_structuri"_s);
            test_fixture::apasa(s, u"adaugaStructura"_s);
            auto *f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
            QVERIFY(f);
            QCOMPARE(textRegUnit(f, u"titlu"_s), u"Structură nouă"_s);
            QVERIFY(f->findChild<QCheckBox *>(u"structuraValida"_s)->isChecked());
            // The empty form is tried in the first round alone; the rules are the same for the
            // others. The refused form stays open and is filled in below.
            if (i == 0) {
                test_fixture::apasa(f, u"salveaza"_s);
                QCOMPARE(eroriRegUnit(f), (QStringList{u"alegere_Forma_de_finantare: Alegeți o valoare"_s,
                                                        u"alegere_Forma_de_proprietate: Alegeți o valoare"_s,
                                                        u"alegere_Mod_functionare: Alegeți o valoare"_s,
                                                        u"alegere_Statut: Alegeți o valoare"_s,
                                                        u"camp_Cod_siiir: Câmp obligatoriu"_s,
                                                        u"camp_Denumire: Câmp obligatoriu"_s}));
                QCOMPARE(cereri(u"mru_structura_salveaza"_s), 0);
                saveScreenshot(f, u"mru_structura_noua"_s);
            }
            f->camp(u"Denumire"_s)->setText(nume.at(i));
            // The round's number is the last digit, so the codes differ: 1261100990, 1261100991
            // and 1261100992.
            f->camp(u"Cod_siiir"_s)->setText(u"126110099"_s + QString::number(i));
            // The choices to fill come from the register's own table of lists, each found as
            // "alegere_" plus its key. A list added to that table is then filled in here too,
            // provided it has an item with id 1.
            for (const registru_unitati::ListaStructura &l : registru_unitati::kListeStructura)
                alegeRegUnit(f->findChild<mru_formular::Alegere *>(u"alegere_"_s + QString::fromUtf16(l.cheie)), 1);
            test_fixture::apasa(f, u"salveaza"_s);
            QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), incarcari + 1, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
            // The id 0 asks for a new structure, as it does for units; an edit sends the
            // structure's own number, as the 100 below shows.
            QCOMPARE(corp(u"mru_structura_salveaza"_s).value(u"is_structuri"_s), QJsonValue(0));
        }
        QCOMPARE(textRegUnit(s, u"totalStructuri"_s), u"3 structuri"_s);

        // Editing keeps the id; "Renunță" does not reload.
        const int incarcari = cereri(u"mru_structuri"_s);
        // The demo server numbers new structures from 100 here: the form opened for 100 shows the
        // first name of the list.
        apasaStructura(s, 100, u"modifica"_s);
        QPointer<StructuraDialog> f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f);
        QCOMPARE(textRegUnit(f, u"titlu"_s), u"Modifică structura"_s);
        QCOMPARE(f->camp(u"Denumire"_s)->text(), nume.at(0));
        test_fixture::apasa(f, u"renunta"_s);
        QTRY_VERIFY(!f || !f->isVisible());
        // Cancelling leaves the count where it was: nothing changed, so there is nothing to load.
        QCOMPARE(cereri(u"mru_structuri"_s), incarcari);
        apasaStructura(s, 100, u"modifica"_s);
        f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        f->findChild<QCheckBox *>(u"structuraValida"_s)->setChecked(false);
        test_fixture::apasa(f, u"salveaza"_s);
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), incarcari + 1, 10000);
        QCOMPARE(corp(u"mru_structura_salveaza"_s).value(u"is_structuri"_s), QJsonValue(100));
        QCOMPARE(corp(u"mru_structura_salveaza"_s).value(u"valid"_s), QJsonValue(0));
    }

    void aRefusedStructureKeepsTheFormOpen()
    {
        MruUnitateDialog *d = deschide(104);
        auto *s = tab<TabStructuri>(d, 1);
        apasaStructura(s, 10, u"modifica"_s);
        auto *f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f);
        // The refusal comes from the server, after the form's own checks have passed, so its
        // message goes to the form's error label and not to a field.
        m_demo.server.injectFault(u"mru_structura_salveaza"_s, fault(200, R"({"success":false,"message":"Cod SIIIR dublat."})"));
        f->camp(u"Localitate"_s)->setText(u"Altundeva"_s);
        test_fixture::apasa(f, u"salveaza"_s);
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(f, u"eroareStructura"_s), u"Cod SIIIR dublat."_s, 10000);
        // The form is released after the message is shown, hence the second wait; until then its
        // button cannot be judged.
        QTRY_VERIFY(!f->ocupat());
        QVERIFY(f->isVisible());
        QCOMPARE(f->camp(u"Localitate"_s)->text(), u"Altundeva"_s);
        QVERIFY(f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        f->reject();
    }

    // The structure's form waits for its save: Esc and the close button are refused while the
    // stand-in holds the reply; a success closes it and reloads, a refusal keeps what was typed.
    void aStructureSaveHoldsTheForm_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void aStructureSaveHoldsTheForm()
    {
        QFETCH(bool, acceptat);
        MruUnitateDialog *d = deschide(104);
        auto *s = tab<TabStructuri>(d, 1);
        QTRY_VERIFY(!s->stare().incarcare);
        const int incarcari = cereri(u"mru_structuri"_s);
        apasaStructura(s, 10, u"modifica"_s);
        QPointer<StructuraDialog> f = dialogDeschis<StructuraDialog>(s, u"structuraDialog"_s);
        QVERIFY(f);
        test_fixture::tasteaza(f->camp(u"Localitate"_s)->linie(), u"Altundeva"_s);
        // The last argument of fault() keeps the reply back for a while, which leaves time to try
        // closing the form while its save is under way.
        m_demo.server.injectFault(u"mru_structura_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Cod SIIIR dublat."})", 400));
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The request has been recorded, so the save is certainly under way when the attempts to
        // close begin.
        QTRY_COMPARE(cereri(u"mru_structura_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(f, f->camp(u"Localitate"_s)->linie());
        // A failed check inside the helper returns from the helper alone. Stopping here keeps one
        // fault from showing up again as several misleading ones below.
        if (QTest::currentTestFailed())
            return;
        // The held reply has to arrive before either outcome can be judged.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!f || !f->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_structuri"_s), incarcari + 1, 10000);
            return;
        }
        QTRY_COMPARE(textRegUnit(f, u"eroareStructura"_s), u"Cod SIIIR dublat."_s);
        QVERIFY(f->isVisible());
        QCOMPARE(f->camp(u"Localitate"_s)->text(), u"Altundeva"_s);
        QVERIFY(f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        // A refused save must not reload the list, in contrast to the accepted one, which adds
        // exactly one load.
        QCOMPARE(cereri(u"mru_structuri"_s), incarcari);
        f->reject();
    }

    // ---- the school account

    void aUnitWithoutAnAccountCreatesOne()
    {
        MruUnitateDialog *d = deschide(103);
        auto *c = tab<TabContUnitate>(d, 2);
        QVERIFY(c->findChild<QWidget *>(u"faraCont"_s));
        // The same field serves two purposes and its label tells which: "Parolă" when the account
        // is being created, "Parolă nouă" when there is one to change.
        QCOMPARE(c->camp(u"parola_noua"_s)->property("eticheta").toString(), u"Parolă"_s);
        QVERIFY(c->findChild<QCheckBox *>(u"contActiv"_s)->isChecked());
        QCOMPARE(c->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Creează contul"_s);
        c->camp(u"userul"_s)->setText(u"dd103"_s);
        test_fixture::apasa(c, u"salveaza"_s);
        // For a new account the password is required, while for an existing one an empty field is
        // accepted and keeps the old password.
        QCOMPARE(eroriRegUnit(c), QStringList{u"camp_parola_noua: Câmp obligatoriu"_s});
        QCOMPARE(cereri(u"mru_user_salveaza"_s), 0);
        c->camp(u"parola_noua"_s)->setText(u"Parola-1"_s);
        test_fixture::apasa(c, u"salveaza"_s);
        // The note about the missing account goes away with the reload after the save; the button
        // and the label then follow the account that now exists.
        QTRY_VERIFY_WITH_TIMEOUT(!c->findChild<QWidget *>(u"faraCont"_s), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(c->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s, 10000);
        QCOMPARE(c->camp(u"parola_noua"_s)->property("eticheta").toString(), u"Parolă nouă"_s);
        // The password just sent is not left in the field, so the next save does not send it a
        // second time.
        QCOMPARE(c->camp(u"parola_noua"_s)->text(), QString());
        QCOMPARE(corp(u"mru_user_salveaza"_s).value(u"parola_noua"_s).toString(), u"Parola-1"_s);
    }

    void anExistingAccountsPasswordChecks_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("empty keeps it") << u""_s << QString();
        // Three blanks pass although "abc", just as long, is too short: the minimum of 4 is not
        // applied to a text made of blanks, and it is sent unchanged.
        QTest::newRow("blanks pass, sent as typed") << u"   "_s << QString();
        QTest::newRow("three") << u"abc"_s << u"Minimum 4 caractere"_s;
        QTest::newRow("four") << u"abcd"_s << QString();
    }
    void anExistingAccountsPasswordChecks()
    {
        QFETCH(QString, parola);
        QFETCH(QString, eroare);
        MruUnitateDialog *d = deschide(101);
        auto *c = tab<TabContUnitate>(d, 2);
        QVERIFY(!c->findChild<QWidget *>(u"faraCont"_s));
        QCOMPARE(c->camp(u"userul"_s)->text(), u"dd101"_s);
        c->camp(u"parola_noua"_s)->setText(parola);
        test_fixture::apasa(c, u"salveaza"_s);
        if (!eroare.isEmpty()) {
            QCOMPARE(eroriRegUnit(c), QStringList{u"camp_parola_noua: "_s + eroare});
            QCOMPARE(cereri(u"mru_user_salveaza"_s), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(c) == u"Contul unității a fost salvat."_s, 10000);
        QCOMPARE(corp(u"mru_user_salveaza"_s).value(u"parola_noua"_s).toString(), parola);
        // Two loads: one when the tab was opened, one after the accepted save. The password field
        // is emptied by the second.
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_user_get"_s), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
        QCOMPARE(c->camp(u"parola_noua"_s)->text(), QString());
        // The message stands clear of "Salvează", which stays in view to press again.
        // The row is rebuilt with each redraw: the button on screen, not one on its way out.
        // The redraw after the reload's reply may still be queued: wait for its button.
        const auto butonVizibil = [c]() -> QPushButton * {
            QPushButton *gasit = nullptr;
            for (QPushButton *b : c->findChildren<QPushButton *>(u"salveaza"_s))
                if (b->isVisible())
                    gasit = b;
            return gasit;
        };
        QTRY_VERIFY_WITH_TIMEOUT(butonVizibil(), 10000);
        QPushButton *salveaza = butonVizibil();
        // Makes sure that a bar is on screen, since the overlap check below would also pass with
        // none.
        QVERIFY(!test_fixture::snackuri(d->window(), test_fixture::Snackuri::Vizibile).isEmpty());
        saveScreenshot(d->window(), u"mru_unitate_cont_salvat"_s);
        QVERIFY(!snackPesteButonRegUnit(salveaza));
    }

    // The locality and its two codes keep the columns of the pairs above them.
    void theAccountsLocalityRowKeepsTheColumns()
    {
        MruUnitateDialog *d = deschide(101);
        auto *c = tab<TabContUnitate>(d, 2);
        QVERIFY(c);
        // Gives the left and right edges of a field in the tab's coordinates. Fields in different
        // rows can have different parents, so their own positions would not be comparable.
        const auto margini = [c](const QString &cheie) {
            QWidget *w = c->camp(cheie);
            const QPoint stanga = w->mapTo(c, QPoint(0, 0));
            return std::pair{stanga.x(), stanga.x() + w->width()};
        };
        QTRY_VERIFY(c->camp(u"sirues_unitate"_s)->isVisible());
        // Comparing the pairs checks both edges at once. The two codes share the second column:
        // the first begins where "prenumele" begins, the second ends where it ends.
        QCOMPARE(margini(u"localitate_unitate"_s), margini(u"numele"_s));
        QCOMPARE(margini(u"siruta_unitate"_s).first, margini(u"prenumele"_s).first);
        QCOMPARE(margini(u"sirues_unitate"_s).second, margini(u"prenumele"_s).second);
        const int siruta = margini(u"siruta_unitate"_s).second - margini(u"siruta_unitate"_s).first;
        const int sirues = margini(u"sirues_unitate"_s).second - margini(u"sirues_unitate"_s).first;
        // One pixel of difference is allowed because an odd width cannot be halved: 293 pixels
        // split into 146 and 147.
        QVERIFY(std::abs(siruta - sirues) <= 1);
    }

    void aRefusedAccountSaveKeepsWhatWasTyped()
    {
        MruUnitateDialog *d = deschide(101);
        auto *c = tab<TabContUnitate>(d, 2);
        QLineEdit *parola = c->camp(u"parola_noua"_s)->linie();
        QLineEdit *telefon = c->camp(u"telefon"_s)->linie();
        QTest::mouseClick(parola, Qt::LeftButton);
        QTest::keyClicks(parola, u"Noua-123"_s);
        // Selected first, so that the typed number replaces the stored one instead of being added
        // to it.
        telefon->selectAll();
        QTest::keyClicks(telefon, u"0722000111"_s);
        c->findChild<QCheckBox *>(u"contActiv"_s)->setFocus();
        // Space unticks the box, which makes three kinds of unsaved change: a password, a text and
        // a tick.
        QTest::keyClick(c->findChild<QCheckBox *>(u"contActiv"_s), Qt::Key_Space);
        m_demo.server.injectFault(u"mru_user_salveaza"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Utilizator existent."})"));
        QTest::mouseClick(c->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The server's text begins with "Exception: ", and the label shows the message without it.
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(c, u"eroareSalvare"_s), u"Utilizator existent."_s, 10000);
        QVERIFY(c->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(parola->text(), u"Noua-123"_s);
        QCOMPARE(telefon->text(), u"0722000111"_s);
        QVERIFY(!c->findChild<QCheckBox *>(u"contActiv"_s)->isChecked());
        QCOMPARE(corp(u"mru_user_salveaza"_s).value(u"valid"_s), QJsonValue(0));
        // Still the one load from opening the tab. A reload after the refusal would have replaced
        // the values just typed.
        QCOMPARE(cereri(u"mru_user_get"_s), 1);
        QVERIFY(snackRegUnit(c).isEmpty());

        // The next save clears the message and, once accepted, reloads with the password emptied.
        m_demo.server.clearFaults();
        // The button is looked up again because its row is rebuilt when the tab is redrawn; the
        // line edits taken at the start are kept and refilled, so their pointers are still used
        // below.
        QTest::mouseClick(c->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(c) == u"Contul unității a fost salvat."_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_user_get"_s), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
        QCOMPARE(textRegUnit(c, u"eroareSalvare"_s), QString());
        QCOMPARE(parola->text(), QString());
    }

    void aFailedUnitLoadLeavesAnEmptyFormThatCannotBeSaved()
    {
        // Injected before the dialog is opened, because the dialog loads its unit as it opens.
        m_demo.server.injectFault(u"mru_unitate_get"_s, fault(200, R"({"success":false,"message":"Unitate indisponibilă."})"));
        MruUnitateDialog *d = deschide(101);
        TabDateUnitate *t = d->tabDate();
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(t, u"eroareSalvare"_s), u"Unitate indisponibilă."_s, 10000);
        QCOMPARE(t->camp(u"UNITATEA_PJ"_s)->text(), QString());
        m_demo.server.clearFaults();
        QTest::mouseClick(t->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Gives a request that was wrongly sent the time to be recorded; counting right after the
        // click could miss it.
        asteaptaLiber(t);
        QCOMPARE(cereri(u"mru_unitate_salveaza"_s), 0);
    }

    void aFailedStructuresLoadShowsOnlyItsMessage()
    {
        // Here the failure also has an HTTP status of 500, unlike the refusals sent with 200
        // elsewhere; the message in the body is shown all the same.
        m_demo.server.injectFault(u"mru_structuri"_s, fault(500, R"({"success":false,"message":"Structuri indisponibile."})"));
        MruUnitateDialog *d = deschide(101);
        auto *s = tab<TabStructuri>(d, 1);
        QVERIFY(s);
        QCOMPARE(s->stare().eroare, u"Structuri indisponibile."_s);
        QTRY_VERIFY(s->findChild<QLabel *>(u"eroareStructuri"_s)->isVisible());
        QCOMPARE(textRegUnit(s, u"eroareStructuri"_s), u"Structuri indisponibile."_s);
        // The search field and the table may be missing or hidden: what counts is that no list
        // appears beside the message, where it could be read as a unit without structures.
        QVERIFY(!s->findChild<QLineEdit *>(u"cautaStructura"_s) || !s->findChild<QLineEdit *>(u"cautaStructura"_s)->isVisible());
        QVERIFY(!s->tabel() || !s->tabel()->isVisible());
    }

    void aFailedAccountLoadShowsAnEmptyFormForANewAccount()
    {
        m_demo.server.injectFault(u"mru_user_get"_s, fault(200, R"({"success":false,"message":"Cont indisponibil."})"));
        MruUnitateDialog *d = deschide(101);
        auto *c = tab<TabContUnitate>(d, 2);
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(c, u"eroareSalvare"_s), u"Cont indisponibil."_s, 10000);
        QCOMPARE(c->camp(u"userul"_s)->text(), QString());
        // Without a loaded account the tab falls back to the form for creating one, so the note,
        // the empty user name and the button's text have to agree.
        QVERIFY(c->findChild<QWidget *>(u"faraCont"_s));
        QCOMPARE(c->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Creează contul"_s);
    }

    void oldPlaceholdersShowEmptyAndAnUnknownUatIsKept()
    {
        // 104: "." for the name, 0 for SIRUTA, a UAT id not in the list.
        MruUnitateDialog *d = deschide(104);
        auto *c = tab<TabContUnitate>(d, 2);
        QCOMPARE(c->camp(u"numele"_s)->text(), QString());
        QCOMPARE(c->camp(u"siruta_unitate"_s)->text(), QString());
        // An id that is not in the list selects nothing, so the choice looks empty although a
        // value is stored.
        QCOMPARE(c->findChild<mru_formular::Alegere *>(u"alegere_uat"_s)->combo()->currentIndex(), -1);
        QTRY_VERIFY(c->isVisible());
        saveScreenshot(m_gazda.get(), u"mru_unitate_cont"_s);
        test_fixture::apasa(c, u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(c) == u"Contul unității a fost salvat."_s, 10000);
        const QJsonObject b = corp(u"mru_user_salveaza"_s);
        QCOMPARE(b.value(u"numele"_s).toString(), QString());
        QCOMPARE(b.value(u"siruta_unitate"_s).toString(), QString());
        // The stored 99 is sent back although nothing is selected: a user who saves something else
        // must not erase it. The two old marks above are treated the other way and are sent as
        // empty text.
        QCOMPARE(b.value(u"uat"_s), QJsonValue(99));
        QCOMPARE(b.value(u"valid"_s), QJsonValue(1));
        // 43 is the length in bytes of the expected start, which ends inside the name of the third
        // field. It fixes the order of the first fields without depending on their full content.
        QCOMPARE(m_demo.server.last(u"mru_user_salveaza"_s).body.left(43),
                 QByteArray("{\"id_unit_sc\":104,\"userul\":\"dd104\",\"parola_"));
    }

    // ---- the units panel

    void panelCreatesAUnitAndChoosesIt()
    {
        MruIncadrariPanel *p = panou(5, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().incarcare, 10000);
        test_fixture::apasa(p, u"mru_unitate_noua"_s);
        // The dialog is searched for from the host window, where it is found whether it hangs from
        // the panel or from the window itself.
        auto *d = m_gazda->findChild<MruUnitateDialog *>();
        QVERIFY(d);
        QTRY_VERIFY_WITH_TIMEOUT(!d->tabDate()->stare().incarcare, 10000);
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));   // ignored for a new unit
        QVERIFY(d->isVisible());
        TabDateUnitate *t = d->tabDate();
        t->camp(u"UNITATEA_PJ"_s)->setText(u"Școala Nouă Demo"_s);
        t->camp(u"siiir"_s)->setText(u"1261100999"_s);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_mediul"_s), 1);
        alegeRegUnit(t->findChild<mru_formular::Alegere *>(u"alegere_finantare"_s), 1);
        test_fixture::apasa(t, u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(d->id().has_value(), 10000);
        const int id = *d->id();
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
        // Taken once nothing is under way, so the loads counted from here come from closing the
        // dialog.
        const int liste = cereri(u"mru_unitati"_s);
        d->findChild<QToolButton *>(u"inchide"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(p->stare().ales, std::optional<int>(id), 10000);
        // One load and no more: choosing the new unit has to use the list that was just reloaded.
        QCOMPARE(cereri(u"mru_unitati"_s), liste + 1);
        QTRY_VERIFY(p->lista()->model()->randCuId(id) >= 0);
        // The state, the model and the visible selection must agree: the chosen id has a row, and
        // that row is the current one.
        QCOMPARE(p->lista()->randCurent(), p->lista()->model()->randCuId(id));
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);

        // Editing it: a save reloads the list, the choice stays.
        test_fixture::apasa(p, u"editeazaUnitatea"_s);
        // Looked up again, since the dialog used for the creation was closed above.
        d = m_gazda->findChild<MruUnitateDialog *>();
        QVERIFY(d);
        QTRY_VERIFY_WITH_TIMEOUT(!d->tabDate()->stare().incarcare, 10000);
        QCOMPARE(d->id(), std::optional<int>(id));
        d->tabDate()->camp(u"UNITATEA_PJ"_s)->setText(u"Școala Redenumită"_s);
        test_fixture::apasa(d->tabDate(), u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(snackRegUnit(d->tabDate()) == u"Datele unității au fost salvate."_s, 10000);
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));   // an edit closes on a click outside
        // The list loads after the edit is closed, not at the save: this is the second load since
        // the base was taken.
        QTRY_COMPARE_WITH_TIMEOUT(cereri(u"mru_unitati"_s), liste + 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(textRegUnit(p, u"numeUnitate"_s), u"Școala Redenumită"_s, 10000);
        QCOMPARE(p->stare().ales, std::optional<int>(id));
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }

    void aNewUnitHiddenByTheListIsStillChosen()
    {
        MruIncadrariPanel *p = panou(5, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().incarcare, 10000);
        // The server lists the new unit as inactive, without chairs: hidden with the switch off.
        const QJsonArray unitati = m_demo.server.store().document(u"mru_machete"_s).value(u"unitati_judet"_s).toArray();
        QJsonArray cuNoua = unitati;
        // An inactive unit with number 777 is added to a copy of the demo's list and the whole
        // list is then put back, so the other units stay as they were.
        cuNoua.append(QJsonObject{{u"id_unit_sc"_s, 777}, {u"unitate"_s, u"Ascunsă"_s}, {u"siiir"_s, u"1"_s},
                                  {u"mediu"_s, u"urban"_s}, {u"valid"_s, 0}});
        m_demo.server.store().setList(u"mru_machete"_s, u"unitati_judet"_s, cuNoua);
        // Called directly, in place of closing a dialog, with a number that the server now lists.
        awaitVoid(p->dupaUnitateNoua(777));
        QCOMPARE(p->stare().ales, std::optional<int>(777));
        // Chosen without having a row: the choice is kept in the panel's state and does not depend
        // on what the list shows.
        QCOMPARE(p->lista()->model()->randCuId(777), -1);
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
        // Not listed: nothing chosen anew.
        awaitVoid(p->dupaUnitateNoua(888));
        // 888 is not known to the server, so the earlier choice, 777, is kept instead of being
        // cleared.
        QCOMPARE(p->stare().ales, std::optional<int>(777));
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }

    void aPastYearHasNeitherButton()
    {
        MruIncadrariPanel *p = panou(3, std::optional<int>(101), true);
        // The choice appears once the panel has loaded. Looking for the buttons before that could
        // find them missing simply because nothing was drawn yet.
        QTRY_VERIFY_WITH_TIMEOUT(p->stare().ales.has_value(), 10000);
        QVERIFY(!p->findChild<QPushButton *>(u"mru_unitate_noua"_s));
        QVERIFY(!p->findChild<QPushButton *>(u"editeazaUnitatea"_s));
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }
};

// Supplies main() with the application object and runs the private slots as cases. The class with
// Q_OBJECT is defined in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(TstMruUnitateDialog)
#include "tst_mru_unitate_dialog.moc"
