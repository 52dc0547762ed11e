/*
 * Runs the teacher's dialogs through a save whose reply the test has chosen, and checks them while
 * the reply is pending and after it. The discipline name has a test of its own; the other dialogs
 * share one test body, which gets its differences from a DialogGardatCg built by dialogCg: the
 * screen to show, the way to open and fill the dialog, and the actions to count. That body injects
 * the reply, opens, fills and saves, then branches on the outcome; after a failure it saves again
 * and expects the dialog to close.
 */
#include "app/startup.h"
#include "core/sesiune/auth_provider.h"
#include "screens/chestionare/chestionar_detaliu_screen.h"
#include "screens/cadre/discipline_management_screen.h"
#include "screens/forum/forum_tema_detail_screen.h"
#include "screens/chestionare/teste_lansare_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Takes the first visible match, passing over hidden dialogs of the same name that may still be
// children of the screen; null when none is visible.
QDialog *dialogVizibilCg(QWidget *root, const QString &name)
{
    for (QDialog *d : root->findChildren<QDialog *>(name))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Counts the saves of the discipline name: the action must match and the method must be POST.
int posturiCg(const demo::DemoServer &server)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == u"discipline"_s && r.method == "POST" ? 1 : 0;
    return n;
}

// Reads the state that must survive a failed save, whatever widget holds it. For a list that is
// the current row's text, and for a checkable button its label while checked, so a lost selection
// shows as an empty string. A null or other widget also gives an empty string.
QString textCampCg(QWidget *camp)
{
    if (auto *l = qobject_cast<QLineEdit *>(camp))
        return l->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(camp))
        return p->toPlainText();
    if (auto *v = qobject_cast<QListWidget *>(camp))
        return v->currentItem() ? v->currentItem()->text() : QString();
    if (auto *b = qobject_cast<QPushButton *>(camp))
        return b->isChecked() ? b->text() : QString();
    return {};
}

// Types at the end of a field, as a person does.
void scrieCg(QWidget *camp, const QString &text)
{
    camp->setFocus();
    // Ctrl+End reaches the end of the whole text, where End alone would stop at the end of the
    // current line in a multi-line field.
    QTest::keyClick(camp, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(camp, text);
}

// Picks an entry of a card's "⋮" menu, as its click would.
bool dinMeniuCg(QWidget *card, const QString &valoare)
{
    // A null card is accepted, so callers can pass the result of findChild directly; a missing
    // card, button or menu gives false.
    auto *b = card ? card->findChild<QToolButton *>(u"meniu"_s) : nullptr;
    if (!b || !b->menu())
        return false;
    // Entries are matched by their data, not by the text shown, so a change of wording does not
    // break the lookup.
    for (QAction *a : b->menu()->actions())
        if (a->data().toString() == valoare) {
            a->trigger();
            return true;
        }
    return false;
}

kit::ListaCarduri *listaLansariCg(QWidget *root)
{
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaLansari"_s))
        if (l->isVisible())
            return l;
    return nullptr;
}

// Waits up to 5 seconds for a visible list holding a row with this title, then uses the named
// action on it. The list is looked up again on each try, and the row index is asked for afresh at
// the click. False means that the row never came or that the action was not carried out.
bool actiuneLansareCg(QWidget *root, const QString &titlu, const QString &cheie)
{
    kit::ListaCarduri *l = nullptr;
    if (!QTest::qWaitFor([&] { return (l = listaLansariCg(root)) && lista_fixture::rand(l, titlu) >= 0; }, 5000))
        return false;
    return lista_fixture::apasaActiune(l, lista_fixture::rand(l, titlu), cheie);
}

// One dialog that closed before its save and now saves while open: how a person opens and
// fills it, and what the stand-in is asked.
struct DialogGardatCg
{
    QString actiune;        // the save's action
    QByteArray acceptat;    // its accepted reply
    QString reincarcare;    // what a success reads again
    QString nume;           // the dialog's object name
    QString salveaza;       // its proceeding button
    // Gives a screen already shown and loaded, or null when it did not get ready in time.
    std::function<std::unique_ptr<QWidget>()> ecran;
    // False when the menu entry or row action was not reached; a true result does not prove that
    // the dialog opened, which the test checks by its name.
    std::function<bool(QWidget *)> deschide;
    std::function<QWidget *(QDialog *)> scrie;   // types, and gives the field typed in
};

// Ecran is named by the caller and Args are deduced; they go to the constructor ahead of a null
// parent. With 1, 11, 5 the screen is built as ParticipantiScreen(1, 11, 5, nullptr).
template <typename Ecran, typename... Args>
std::function<std::unique_ptr<QWidget>()> ecranCg(std::function<bool(Ecran *)> gata, Args... args)
{
    // Captures by value, because the returned function is called after ecranCg has ended.
    return [gata, args...] {
        auto e = std::make_unique<Ecran>(args..., nullptr);
        e->resize(1000, 800);
        e->show();
        Ecran *p = e.get();
        // On a timeout the half-loaded screen is destroyed here and the caller gets null.
        if (!QTest::qWaitFor([p, gata] { return gata(p); }, 8000))
            return std::unique_ptr<QWidget>();
        return std::unique_ptr<QWidget>(std::move(e));
    };
}

// Turns a dialog's name from the data table into its description. A name that matches no branch
// leaves ecran empty, which the test checks before calling it. A new dialog needs both a branch
// here and an entry in the table.
DialogGardatCg dialogCg(const QString &care)
{
    DialogGardatCg g;
    g.salveaza = u"confirma"_s;
    // The four question and option dialogs share their object name, their screen and the read that
    // follows a success; the branches below add only what differs.
    if (care.startsWith(u"question"_s) || care.startsWith(u"option"_s)) {
        g.nume = u"dialogDetaliu"_s;
        g.reincarcare = u"get_chestionar_detaliu"_s;
        // Waiting for loading to end is not enough: the edit dialogs are reached through a
        // question or option already on the screen, so the list of questions must not be empty.
        g.ecran = ecranCg<ChestionarDetaliuScreen>(
            [](ChestionarDetaliuScreen *e) { return !e->stare().loading && !e->stare().intrebari.isEmpty(); }, 2);
    }
    if (care == u"question add"_s) {
        g.actiune = u"add_intrebare"_s;
        g.acceptat = R"({"success":true,"data":{"intrebare_id":199}})";
        g.deschide = [](QWidget *e) {
            QTest::mouseClick(e->findChild<QPushButton *>(u"adaugaIntrebare"_s), Qt::LeftButton);
            return true;
        };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"enunt"_s);
            scrieCg(c, u"Cat face 2 + 2?"_s);
            return c;
        };
    } else if (care == u"question edit"_s) {
        g.actiune = u"update_intrebare"_s;
        g.acceptat = R"({"success":true})";
        g.salveaza = u"confirma"_s;
        g.deschide = [](QWidget *e) { return dinMeniuCg(e->findChild<QWidget *>(u"cardIntrebare"_s), u"edit"_s); };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"enunt"_s);
            // Appended to the statement already in the field, so the later comparison covers the
            // old text together with the addition.
            scrieCg(c, u" (cm)"_s);
            return c;
        };
    } else if (care == u"option add"_s) {
        g.actiune = u"add_optiune"_s;
        g.acceptat = R"({"success":true,"data":{"optiune_id":299}})";
        g.deschide = [](QWidget *e) {
            QTest::mouseClick(e->findChild<QPushButton *>(u"adaugaOptiune"_s), Qt::LeftButton);
            return true;
        };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"eticheta"_s);
            scrieCg(c, u"12 cm2"_s);
            return c;
        };
    } else if (care == u"option edit"_s) {
        g.actiune = u"update_optiune"_s;
        g.acceptat = R"({"success":true})";
        g.deschide = [](QWidget *e) { return dinMeniuCg(e->findChild<QWidget *>(u"randOptiune"_s), u"edit"_s); };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"eticheta"_s);
            scrieCg(c, u" exact"_s);
            return c;
        };
    } else if (care == u"launch edit"_s || care == u"launch extension"_s) {
        // Both dialogs open from the same launch row; the flag picks the action, the dialog's
        // name, its button and the way it is filled.
        const bool edit = care == u"launch edit"_s;
        g.actiune = edit ? u"edit_trimitere"_s : u"prelungeste_trimitere"_s;
        g.acceptat = R"({"success":true})";
        g.reincarcare = u"get_trimiteri"_s;
        g.nume = edit ? u"dialogEditareLansare"_s : u"dialogPrelungire"_s;
        g.salveaza = edit ? u"salveaza"_s : u"confirma"_s;
        g.ecran = ecranCg<TesteLansareScreen>([](TesteLansareScreen *e) { return !e->stare().loading; });
        g.deschide = [edit](QWidget *e) {
            return actiuneLansareCg(e, u"Feedback"_s, edit ? u"editeaza"_s : u"prelungeste"_s);
        };
        g.scrie = [edit](QDialog *d) -> QWidget * {
            // The extension has no text to type, so the duration button stands in as the field:
            // textCampCg gives its label while it stays checked.
            if (!edit) {
                auto *c = d->findChild<QPushButton *>(u"minute30"_s);
                QTest::mouseClick(c, Qt::LeftButton);
                return c;
            }
            auto *c = d->findChild<QLineEdit *>(u"titlu"_s);
            test_fixture::tasteaza(c, u"Feedback final"_s);
            return c;
        };
    } else if (care == u"forum participant"_s) {
        g.actiune = u"participant_adauga"_s;
        g.acceptat = R"({"success":true})";
        g.reincarcare = u"participanti_lista"_s;
        g.nume = u"dialogAdaugaParticipant"_s;
        g.ecran = ecranCg<ParticipantiScreen>([](ParticipantiScreen *e) { return !e->stare().loading; }, 1, 11, 5);
        g.deschide = [](QWidget *e) {
            QTest::mouseClick(e->findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
            return true;
        };
        // A pick is the save: Enter on the one pupil not yet taking part.
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *v = d->findChild<QListWidget *>(u"eleviClasa"_s);
            v->setFocus();
            // Starting from row 0 gives the Down key a known place to move from. Return then sends
            // the save, so this step must not run before the reply is injected and the reads are
            // counted.
            v->setCurrentRow(0);
            QTest::keyClick(v, Qt::Key_Down);
            QTest::keyClick(v, Qt::Key_Return);
            return v;
        };
    }
    return g;
}

} // namespace

// The teacher's dialogs that save while open wait for their save: Esc and the close button
// are refused while the stand-in holds the reply; a success closes the dialog with its
// message, a refusal keeps what was typed under the server's text.
class TstCadreDialoguriGarda final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    QJsonArray m_initiale;

private slots:
    void initTestCase()
    {
        // Test mode comes first, so that standard paths looked up by the theme and the sign-in
        // already point to the test locations.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_initiale = fixture.server.store().list(u"cadre_statistici"_s, u"discipline"_s);
    }
    void init()
    {
        fixture.server.clearFaults();
        fixture.server.clearRequests();
        // Puts the list back before each data row, so no row depends on what an earlier one left
        // in it.
        fixture.server.store().setList(u"cadre_statistici"_s, u"discipline"_s, m_initiale);
    }

    void theDisciplineNameWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theDisciplineNameWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        DisciplineManagementScreen s;
        s.resize(640, 720);
        s.show();
        QTRY_VERIFY(!s.stare().loading);
        QTest::mouseClick(s.findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QPointer<QDialog> d = dialogVizibilCg(&s, u"dialogDenumire"_s);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        test_fixture::tasteaza(camp, u"Geografie"_s);
        // The reply must be in place before the click that asks for it.
        fixture.server.injectFault(u"discipline"_s,
                                   acceptat ? fault(200, R"({"success":true,"data":{"id":99}})", 400)
                                            : fault(200, R"({"success":false,"message":"Există deja o disciplină cu această denumire."})", 400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        // Once the POST is recorded the save is known to have been sent, so the check that follows
        // looks at a pending save and not at an idle dialog.
        QTRY_COMPARE(posturiCg(fixture.server), 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(test_fixture::textAfisat(&s, u"Disciplină adăugată"_s));
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Există deja o disciplină cu această denumire."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), u"Geografie"_s);
        QVERIFY(d->findChild<QPushButton *>(u"confirma"_s)->isEnabled());
        d->reject();
    }

    // The questionnaire's question and option dialogs, the launch's edit and extension and
    // the forum's participant picker save with the dialog open: held while the stand-in holds
    // the reply, closed and read again on a success, open with what was typed on a refusal or
    // an HTTP error.
    void theDialogsThatClosedFirstWaitForTheirSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");   // 0 accepted, 1 refused, 2 HTTP 500
        for (const QString &d : {u"question add"_s, u"question edit"_s, u"option add"_s, u"option edit"_s,
                                 u"launch edit"_s, u"launch extension"_s, u"forum participant"_s}) {
            // Seven dialogs with three replies each give 21 rows, with names such as "launch edit
            // HTTP 500".
            QTest::newRow(qPrintable(d + u" accepted"_s)) << d << 0;
            QTest::newRow(qPrintable(d + u" refused"_s)) << d << 1;
            QTest::newRow(qPrintable(d + u" HTTP 500"_s)) << d << 2;
        }
    }
    void theDialogsThatClosedFirstWaitForTheirSave()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        const DialogGardatCg g = dialogCg(dialog);
        QVERIFY(g.ecran);
        if (dialog == u"forum participant"_s) {
            // One pupil of the class not yet taking part.
            QJsonArray elevi;
            elevi.append(QJsonObject{{u"cnp"_s, u"5091203044567"_s}, {u"nume"_s, u"DINU MARIA"_s}});
            elevi.append(QJsonObject{{u"cnp"_s, u"6100101040011"_s}, {u"nume"_s, u"NOUA ELENA"_s}});
            fixture.server.injectFault(u"elevi_clasa"_s,
                                       fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"elevi"_s, elevi}}).toJson()));
        }
        std::unique_ptr<QWidget> ecran = g.ecran();
        QVERIFY(ecran);
        const QString refuz = u"Serverul a refuzat: încercați din nou."_s;
        // Indexed by raspuns. The refusal carries its text under both "message" and "error", as
        // arg replaces both %1 markers at once.
        const QByteArray raspunsuri[] = {g.acceptat, u"{\"success\":false,\"message\":\"%1\",\"error\":\"%1\"}"_s.arg(refuz).toUtf8(),
                                         QByteArray(R"({"success":false,"message":"Eroare internă"})")};
        // For raspuns 2 this gives status 500 with the third body; 0 and 1 both use status 200 and
        // differ in the body alone.
        fixture.server.injectFault(g.actiune, fault(raspuns == 2 ? 500 : 200, raspunsuri[raspuns], 400));
        QVERIFY(g.deschide(ecran.get()));
        QPointer<QDialog> d = test_fixture::dialogDeschis(ecran.get(), g.nume);
        QVERIFY(d);
        // Counted after the screen has loaded and before the field is filled, because for the
        // participant picker filling is already the save. If the count is 1 here, a success must
        // raise it to at least 2 and a failure must leave it at 1.
        const int citiri = fixture.server.count(g.reincarcare);
        QWidget *camp = g.scrie(d);
        QVERIFY(camp);
        const QString scris = textCampCg(camp);
        if (dialog != u"forum participant"_s)
            QTest::mouseClick(d->findChild<QPushButton *>(g.salveaza), Qt::LeftButton);
        QTRY_COMPARE(fixture.server.count(g.actiune), 1);
        // A field that is disabled during its save cannot take keys, so null is passed in its
        // place.
        test_fixture::verificaTinutInSalvare(d, camp->isEnabled() ? camp : nullptr);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        if (raspuns == 0) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(fixture.server.count(g.reincarcare) > citiri);
            return;
        }
        // The picker has no save button; its list has to be enabled again before another pick can
        // be made.
        QWidget *salveaza = dialog == u"forum participant"_s ? camp : d->findChild<QPushButton *>(g.salveaza);
        QTRY_VERIFY(salveaza->isEnabled());
        // The server's text is looked for only on a refusal; the HTTP 500 row checks just that the
        // dialog stays open with its content.
        if (raspuns == 1)
            QVERIFY(test_fixture::textAfisat(d, refuz));
        QVERIFY(d->isVisible());
        QCOMPARE(textCampCg(camp), scris);
        // A failed save must not make the screen read its data again.
        QCOMPARE(fixture.server.count(g.reincarcare), citiri);
        // Saved again, now accepted: the dialog closes.
        fixture.server.clearFaults();
        // The old fault is cleared first so that it cannot answer the retry. The recorded requests
        // are kept, so the count in citiri still holds for the last check.
        fixture.server.injectFault(g.actiune, fault(200, g.acceptat));
        // The current row was just shown to be unchanged, so Return alone picks the same pupil
        // again.
        if (dialog == u"forum participant"_s)
            QTest::keyClick(camp, Qt::Key_Return);
        else
            QTest::mouseClick(d->findChild<QPushButton *>(g.salveaza), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_VERIFY(fixture.server.count(g.reincarcare) > citiri);
    }
};

QTEST_MAIN(TstCadreDialoguriGarda)
#include "tst_cadre_dialoguri_garda.moc"
