/*
 * Drives the three administration tabs (pupil locks, the absence rule, personal data) against the
 * demo server and compares what they show with what reached the server. The tests share one
 * DemoFixture: init() clears requests and faults but not the stored catalogue, so tests that lock
 * pupils or switch the rule put the old state back. A typical test shows a tab, waits for its
 * load, queues a fault if it needs one, acts through the widgets, and reads the snack bar, the
 * rows, the request bodies or the store. The small helpers above the class find rows by the
 * pupil's name.
 */
#include "screens/administrare/administrare_tabs.h"

#include "administrare_fixture.h"
#include "core/administrare/administrare_logic.h"
#include "foundation/cnp_validator.h"
#include "platform/system/app_settings.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/lista_carduri.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using administrare_test::cereriAdmin;
using administrare_test::raspundeDialog;
using administrare_test::ultimulSnack;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::tasteaza;

namespace {

// The defaults are the demo class that has five pupils. The leading 5 is the school year: it comes
// back as "id_an_scolar":5 in the body of a lock request.
ContextTab contextClasaAdmin(int idClasa = 5011, const QString &nume = u"a V-a A"_s)
{
    return ContextTab{5, idClasa, nume};
}

// Takes the tab over, shows it and gives it back, so the caller owns it throughout. It does not
// wait for the load; the caller has to.
template<typename T>
std::unique_ptr<T> arataTabAdmin(std::unique_ptr<T> tab)
{
    tab->resize(900, 600);
    tab->show();
    return tab;
}

// Clicks the button of this key on the pupil's row.
void apasaPe(kit::ListaCarduri *lista, const QString &nume, const QString &cheie)
{
    // In a helper a failed QVERIFY marks the test as failed but returns from the helper alone, so
    // the calling test carries on.
    QVERIFY(lista);
    QVERIFY2(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, nume), cheie), qPrintable(nume));
}

// The colour the header's count is drawn in.
QColor culoareAntet(QWidget *tab)
{
    auto *antet = tab->findChild<QLabel *>(u"antetBlocaj"_s);
    // Style and style sheet reach the palette when the widget is polished; read earlier, the
    // colour could still be the default one.
    antet->ensurePolished();
    return antet->palette().color(QPalette::WindowText);
}

void comuta(TabBlocaj *tab, const QString &nume)
{
    apasaPe(tab->lista(), nume, u"comuta"_s);
}

void editeazaDin(TabDatePersonale *tab, const QString &nume)
{
    apasaPe(tab->lista(), nume, u"editeaza"_s);
}

// The state text at the right of the pupil's row, such as "Liber" or "Blocat". An empty string
// means that there is no such row, so a comparison fails instead of reading a wrong index.
QString stareDin(TabBlocaj *tab, const QString &nume)
{
    const int rand = lista_fixture::rand(tab->lista(), nume);
    return rand < 0 ? QString() : tab->lista()->model()->rand(rand).dreapta;
}

} // namespace

class TstAdministrareTabs : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Shows a locks tab and, when it has a class, waits until its pupils were asked for and the
    // loading is over. Without a class no request is expected, so waiting would run into the
    // timeout.
    std::unique_ptr<TabBlocaj> blocaj(ContextTab c = contextClasaAdmin())
    {
        auto tab = arataTabAdmin(std::make_unique<TabBlocaj>(std::move(c), nullptr));
        // The wait sits in a lambda because QTRY_VERIFY contains a plain return, which does not
        // compile in a function that returns a pointer. When the wait fails the test is marked as
        // failed and the tab is still returned.
        if (tab->context().idClasa)
            [&] { QTRY_VERIFY(!tab->stare().loading && cereriAdmin(m_demo.server, u"admin_elevi"_s) > 0); }();
        return tab;
    }
    QJsonObject elevDinCatalog(int id)
    {
        for (const QJsonValue &e : m_demo.server.store().list(u"cadre_catalog"_s, u"elevi"_s))
            if (e.toObject().value(u"id_elevi_siiir"_s).toInt() == id)
                return e.toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(administrare_test::intraCaCatalog()); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // ---- locks

    void withoutAClassNothingLoads()
    {
        // nullopt is the "no class chosen" case: a label takes the place of the list, and no
        // request for pupils may leave.
        auto tab = blocaj(ContextTab{5, std::nullopt, {}});
        QVERIFY(tab->findChild<QLabel *>(u"faraClasa"_s));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elevi"_s), 0);
    }

    void aLockShowsAtOnceAndReachesTheCatalogue()
    {
        auto tab = blocaj();
        // One of the five demo pupils is locked from the start; the counts in the tests below
        // build on that.
        QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"1 / 5 blocați"_s);
        QCOMPARE(culoareAntet(tab.get()), QColor(0xFFD32F2F));   // one locked
        QCOMPARE(stareDin(tab.get(), u"VASILE MATEI"_s), u"Liber"_s);
        comuta(tab.get(), u"VASILE MATEI"_s);
        // Compared without a wait, since the row has to change on the click and not on the reply.
        // The header moves from 1 to 2 in the same step.
        QCOMPARE(stareDin(tab.get(), u"VASILE MATEI"_s), u"Blocat"_s);   // before the answer
        QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"2 / 5 blocați"_s);
        // The store follows after the reply, hence the retrying comparison.
        QTRY_COMPARE(elevDinCatalog(2).value(u"blocat"_s).toInt(), 1);
        QCOMPARE(m_demo.server.last(u"admin_blocat_set"_s).body,
                 QByteArray(R"({"id_elevi_siiir":2,"blocat":1,"id_an_scolar":5})"));
        saveScreenshot(tab.get(), u"administrare_blocaj"_s);
        // Unlocks the pupil again, because later tests start from the same store and expect one
        // locked pupil.
        comuta(tab.get(), u"VASILE MATEI"_s);
        QTRY_COMPARE(elevDinCatalog(2).value(u"blocat"_s).toInt(), 0);
    }

    // Two changes under way; the one that fails undoes only its own row.
    void aFailedLockRevertsOnlyItsRow()
    {
        auto tab = blocaj();
        // One fault for two requests: the change sent first, GEORGESCU ANA's, meets it, and DINU
        // ANDREI's goes through to the store.
        m_demo.server.injectFault(u"admin_blocat_set"_s,
                                  fault(200, R"({"success":false,"message":"Elevul este în arhivă."})", 300));
        comuta(tab.get(), u"GEORGESCU ANA"_s);
        comuta(tab.get(), u"DINU ANDREI"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Eroare la salvare: Elevul este în arhivă."_s);
        // The refused row goes back to "Liber", while the other keeps its new state. Restoring a
        // copy of the whole list on failure would break the second comparison.
        QCOMPARE(stareDin(tab.get(), u"GEORGESCU ANA"_s), u"Liber"_s);
        QCOMPARE(stareDin(tab.get(), u"DINU ANDREI"_s), u"Blocat"_s);
        QTRY_COMPARE(elevDinCatalog(5).value(u"blocat"_s).toInt(), 1);
        // Pupil 5 is DINU ANDREI; this awaits the unlocking, so the store is back as it was before
        // the requests are counted.
        awaitVoid(tab->_toggleElev(5, false));
        // A row without an id sends nothing.
        const int inainte = cereriAdmin(m_demo.server, u"admin_blocat_set"_s);
        // Id 0 stands for a row without an id: the call has to finish without adding to the count
        // taken just before.
        awaitVoid(tab->_toggleElev(0, true));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_blocat_set"_s), inainte);
    }

    void aTabThatIsGoneIgnoresItsLateReply()
    {
        auto tab = blocaj();
        m_demo.server.injectFault(u"admin_blocat_set"_s, fault(200, R"({"success":false,"message":"x"})", 200));
        comuta(tab.get(), u"GEORGESCU ANA"_s);
        // Destroys the tab while its request is still open. The refusal then arrives with no tab
        // to revert or to show a snack bar on, and the test passes if nothing crashes while the
        // late replies are awaited.
        tab.reset();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void theWholeClassAfterConfirmation()
    {
        auto tab = blocaj();
        apasa(tab.get(), u"blocheazaClasa"_s);
        QDialog *d = dialogDeschis(tab.get(), u"confirmare"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"textConfirmare"_s)->text(),
                 u"Blochezi toți elevii din „a V-a A\". Cadrele NU vor mai putea edita note/absențe la acești elevi."_s);
        // Declining the question has to end the busy state as well, or the class buttons would
        // stay blocked; no class request may have been sent.
        apasa(d, u"renunta"_s);
        QTRY_VERIFY(!tab->stare().busy);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_blocat_clasa"_s), 0);

        apasa(tab.get(), u"blocheazaClasa"_s);
        raspundeDialog(tab.get(), u"confirmare"_s, u"da"_s);
        // Five pupils with one already locked gives 4 changed rows, yet the header reads 5 / 5:
        // the message counts changes and the header counts locked pupils.
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Blocați: 4 elevi."_s);   // the server's count, one was locked
        QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"5 / 5 blocați"_s);

        // The refusal carries no message, so the tab's own text "Eroare blocaj clasă." follows the
        // "Eroare: " prefix. The header stays at 5 / 5, as nothing was unlocked.
        m_demo.server.injectFault(u"admin_blocat_clasa"_s, fault(200, R"({"success":false})"));
        apasa(tab.get(), u"deblocheazaClasa"_s);
        raspundeDialog(tab.get(), u"confirmare"_s, u"da"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Eroare: Eroare blocaj clasă."_s);
        QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"5 / 5 blocați"_s);
        // Back to the demo's state.
        for (int id : {1, 2, 5, 9})
            awaitVoid(tab->_toggleElev(id, false));
    }

    // By keys alone: the menu key flips the keyboard's pupil; the row stays the keyboard's
    // through the change, and the switch stays out of reach while the whole class changes.
    void aLockByKeys()
    {
        auto tab = blocaj();
        kit::ListaCarduri *lista = tab->lista();
        const int rand = lista_fixture::rand(lista, u"VASILE MATEI"_s);
        // The menu's wording follows the state of the row: "Blochează" on a free pupil,
        // "Deblochează" once it is locked.
        QVERIFY(lista_fixture::dinMeniu(lista, rand, u"Blochează"_s));
        QCOMPARE(stareDin(tab.get(), u"VASILE MATEI"_s), u"Blocat"_s);
        // The change redraws the row, and the current row must survive that, or the next key would
        // act on another pupil.
        QCOMPARE(lista->randCurent(), rand);
        QTRY_COMPARE(elevDinCatalog(2).value(u"blocat"_s).toInt(), 1);
        QVERIFY(lista_fixture::dinMeniu(lista, rand, u"Deblochează"_s));
        QTRY_COMPARE(elevDinCatalog(2).value(u"blocat"_s).toInt(), 0);

        // The answer is delayed so that the tab stays busy long enough for a click on a single
        // pupil to fall inside the class change.
        m_demo.server.injectFault(u"admin_blocat_clasa"_s, fault(200, R"({"success":true,"randuri":0})", 400));
        apasa(tab.get(), u"deblocheazaClasa"_s);
        raspundeDialog(tab.get(), u"confirmare"_s, u"da"_s);
        QTRY_VERIFY(tab->stare().busy);
        const int inainte = cereriAdmin(m_demo.server, u"admin_blocat_set"_s);
        // Clicked while busy. The request count taken just before must still be the same once the
        // class change has ended.
        comuta(tab.get(), u"VASILE MATEI"_s);
        QTRY_VERIFY(!tab->stare().busy);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_blocat_set"_s), inainte);
    }

    void aClassWithoutPupils()
    {
        // Queued before the tab exists, because the pupils are requested as soon as it is shown.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[]}})"));
        auto tab = blocaj();
        QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"0 / 0 blocați"_s);
        QCOMPARE(culoareAntet(tab.get()), QColor(0xFF616161));   // none locked
        QVERIFY(tab->findChild<QLabel *>(u"faraElevi"_s));
        // The button can be pressed on an empty class, but no question may follow. Waiting for the
        // client to be idle first gives a dialog the time to appear, so that its absence means
        // something.
        apasa(tab.get(), u"blocheazaClasa"_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(!tab->findChild<QDialog *>(u"confirmare"_s));
    }

    // A failed pupil load: the red "Eroare: " bar, then the tab as for a class without pupils
    // (the locks tab's count at 0 / 0 and its class buttons still enabled).
    void aFailedPupilLoadLooksLikeAnEmptyClass_data()
    {
        // One row for each tab that lists pupils; both have to react to the failed load in the
        // same way.
        QTest::addColumn<bool>("blocaje");
        QTest::newRow("locks") << true;
        QTest::newRow("personal data") << false;
    }
    void aFailedPupilLoadLooksLikeAnEmptyClass()
    {
        QFETCH(bool, blocaje);
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"success":false,"message":"Baza e ocupată."})"));
        // Held as a plain QWidget since the two tabs have different types; the checks that follow
        // find their widgets by object name.
        std::unique_ptr<QWidget> tab;
        if (blocaje)
            tab = blocaj();
        else
            tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Eroare: Baza e ocupată."_s);
        // The label may be missing until the tab is redrawn, so each try looks it up again and
        // tests for null before asking whether it is visible.
        QTRY_VERIFY(tab->findChild<QLabel *>(u"faraElevi"_s) && tab->findChild<QLabel *>(u"faraElevi"_s)->isVisible());
        QCOMPARE(tab->findChild<QLabel *>(u"faraElevi"_s)->text(), u"Nu sunt elevi în această clasă."_s);
        if (blocaje) {
            QCOMPARE(test_fixture::texte(tab.get(), u"antetBlocaj"_s).last(), u"0 / 0 blocați"_s);
            QVERIFY(tab->findChild<QPushButton *>(u"blocheazaClasa"_s)->isEnabled());
            QVERIFY(tab->findChild<QPushButton *>(u"deblocheazaClasa"_s)->isEnabled());
        }
    }

    // ---- the absence rule

    void theRuleSwitchesAndRevertsOnFailure()
    {
        auto tab = arataTabAdmin(std::make_unique<TabRestrictii>(nullptr));
        // The rule is an optional that stays empty until the settings have been read.
        // Dereferencing it before this wait would be undefined.
        QTRY_VERIFY(tab->stare().oricand.has_value());
        QCOMPARE(*tab->stare().oricand, true);
        tab->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        // Compared right after the click, with no wait: the switch takes effect on screen first
        // and the save follows.
        QCOMPARE(*tab->stare().oricand, false);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Editare absențe: RESTRICȚIONAT."_s);
        QCOMPARE(m_demo.server.store().document(u"cadre_catalog"_s).value(u"intro_absent_oricand"_s).toInt(), 0);
        QCOMPARE(test_fixture::texte(tab.get(), u"titluRegula"_s).last(), u"RESTRICȚIONAT (recomandat)"_s);
        saveScreenshot(tab.get(), u"administrare_restrictii"_s);

        // Now the refusal. The click turns the rule from false to true, and the failed save has to
        // bring both the state and the check box back to false.
        m_demo.server.injectFault(u"admin_set_absent_oricand"_s, fault(200, R"({"success":false,"message":"Refuzat."})"));
        tab->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Eroare: Refuzat."_s);
        QCOMPARE(*tab->stare().oricand, false);
        QVERIFY(!tab->findChild<QCheckBox *>(u"comutatorRegula"_s)->isChecked());
        // Puts the demo's rule back to 1, the value that the next tests start from.
        awaitVoid(tab->_set(true));
        QCOMPARE(m_demo.server.store().document(u"cadre_catalog"_s).value(u"intro_absent_oricand"_s).toInt(), 1);
    }

    // Space on the switch: the keyboard stays on it through the save and its answer.
    void theRuleSwitchKeepsTheKeyboard()
    {
        auto tab = arataTabAdmin(std::make_unique<TabRestrictii>(nullptr));
        QTRY_VERIFY(tab->stare().oricand.has_value());
        // Keyboard focus is given only within an active window, so the tab is activated before the
        // focus is requested.
        tab->activateWindow();
        QPointer<QCheckBox> comutator = tab->findChild<QCheckBox *>(u"comutatorRegula"_s);
        comutator->setFocus();
        QTRY_VERIFY(comutator->hasFocus());
        const bool inainte = comutator->isChecked();
        // The delayed answer keeps the busy phase long enough to be seen by the two waits that
        // follow the key press.
        m_demo.server.injectFault(u"admin_set_absent_oricand"_s, fault(200, R"({"success":true})", 150));
        QTest::keyClick(comutator, Qt::Key_Space);
        QTRY_VERIFY(tab->stare().busy);
        QTRY_VERIFY(!tab->stare().busy);
        QTRY_VERIFY(!ultimulSnack(tab.get()).isEmpty());
        // Had the redraw replaced the switch, this QPointer would be null and the keyboard focus
        // would be lost along with the old widget.
        QVERIFY(comutator);   // the same switch, not a new one
        QCOMPARE(comutator->isChecked(), !inainte);
        QTRY_VERIFY(comutator->hasFocus());
        awaitVoid(tab->_set(inainte));
    }

    void aFailedReadShowsTheRestrictedRule()
    {
        // The demo's stored rule is 1, so the false read below can come only from the fallback for
        // a failed read: when the rule is unknown the tab shows the stricter one. The switch stays
        // enabled, so the rule can still be set.
        m_demo.server.injectFault(u"admin_get_setari"_s, fault(200, R"({"success":false,"message":"Indisponibil."})"));
        auto tab = arataTabAdmin(std::make_unique<TabRestrictii>(nullptr));
        QTRY_VERIFY(tab->stare().oricand.has_value());
        QCOMPARE(*tab->stare().oricand, false);
        QCOMPARE(ultimulSnack(tab.get()), u"Eroare: Indisponibil."_s);
        QVERIFY(tab->findChild<QCheckBox *>(u"comutatorRegula"_s)->isEnabled());
    }

    // ---- personal data

    void theListShowsTheNotificationLines()
    {
        auto tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(tab->stare().elevi.size(), 5);
        // Each line in its colour and the smaller size; a row without the key has none.
        QList<std::tuple<QString, QColor, qreal>> linii;
        const kit::ModelCarduri *model = tab->lista()->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            for (const kit::LinieCard &l : model->rand(i).linii)
                linii.append({l.text, l.culoare.qt(), l.puncte});
            // "Editează" is written beside its pencil, on every row.
            QCOMPARE(model->rand(i).actiuni.value(0).eticheta, u"Editează"_s);
            QCOMPARE(model->rand(i).actiuni.value(0).icon, u"edit"_s);
        }
        const QColor gri(0xFF757575);
        const QColor portocaliu(0xFFEF6C00);
        // Five pupils but four lines: one row has none. Grey marks a notice that goes out, orange
        // one that is switched off or has no address. The size 8.625 is exact in binary, so
        // comparing it with == holds.
        QCOMPARE(linii, (QList<std::tuple<QString, QColor, qreal>>{
                            {u"Informări pe email: parinte.georgescu@demo.ro"_s, gri, 8.625},
                            {u"Informări oprite (vasile.familia@demo.ro)"_s, portocaliu, 8.625},
                            {u"Informări pe email: fără adresă"_s, portocaliu, 8.625},
                            {u"Informări pe email: dinu.parinti@demo.ro"_s, gri, 8.625}}));
    }

    // The pupil cannot be read: the red bar, no dialog.
    void aFailedPupilReadOpensNoDialog()
    {
        auto tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(tab->stare().elevi.size(), 5);
        // Queued after the list has loaded, and for the reading of a single pupil, so the list
        // itself is intact.
        m_demo.server.injectFault(u"admin_elev_get"_s, fault(200, R"({"success":false,"message":"Elev negăsit."})"));
        editeazaDin(tab.get(), u"VASILE MATEI"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Eroare la citire: Elev negăsit."_s);
        // Waits until nothing is under way, so that a dialog opening late would still be caught by
        // the next line.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(!tab->findChild<QDialog *>(u"dialogDatePersonale"_s));
    }

    void theDialogChecksThenSaves()
    {
        auto tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(tab->stare().elevi.size(), 5);
        editeazaDin(tab.get(), u"VASILE MATEI"_s);
        auto *d = dialogDeschis<DialogDatePersonale>(tab.get(), u"dialogDatePersonale"_s);
        QVERIFY(d);
        QCOMPARE(d->camp(u"cnp"_s)->text(), u"5081112043216"_s);
        // This pupil has no account: a note takes the place of the account's address field, and
        // camp() returns null for that field.
        QVERIFY(d->findChild<QLabel *>(u"faraCont"_s));
        QVERIFY(!d->camp(u"email_cont"_s));
        saveScreenshot(d, u"administrare_date_personale"_s);

        // Blanks alone count as an empty first name. The three checks that follow run one after
        // another, each with a single wrong field, and the request count at the end shows that
        // none of them reached the server.
        tasteaza(d->camp(u"prenume1"_s), u"  "_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Completați CNP, numele și primul prenume."_s);
        tasteaza(d->camp(u"prenume1"_s), u"MATEI"_s);
        // One digit away from the valid number, 7 in place of 6 at the end. The expected text
        // comes from the validator itself, so the test does not repeat its wording.
        tasteaza(d->camp(u"cnp"_s), u"5081112043217"_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), *CnpValidator::valideaza(u"5081112043217"_s));
        tasteaza(d->camp(u"cnp"_s), u"5081112043216"_s);
        // Two addresses separated by a comma are refused: the field takes exactly one.
        tasteaza(d->camp(u"email_corespondenta"_s), u"a@b.ro, c@d.ro"_s);
        apasa(d, u"salveaza"_s);
        QTRY_VERIFY(d->eroare().startsWith(u"Adresa pentru informări nu este validă"_s));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elev_date_set"_s), 0);

        // The switch follows the address: it can be turned on only with one.
        QLabel *nota = d->findChild<QLabel *>(u"notaInformari"_s);
        const auto culoareNota = [nota] {
            nota->ensurePolished();
            return nota->palette().color(QPalette::WindowText);
        };
        // Clearing the address both disables the switch and turns it off, so no pupil can be saved
        // as receiving notices without an address.
        tasteaza(d->camp(u"email_corespondenta"_s), u""_s);
        QVERIFY(!d->comutatorInformari()->isEnabled());
        QVERIFY(!d->comutatorInformari()->isChecked());
        QCOMPARE(nota->text(), u"Fără adresă, informările nu pot fi trimise."_s);
        QCOMPARE(culoareNota(), QColor(0xFFEF6C00));
        // A new address enables the switch again but does not turn it on; the click that follows
        // does, and it shows up as "primesc_email":1 in the body.
        tasteaza(d->camp(u"email_corespondenta"_s), u"vasile@demo.ro"_s);
        QVERIFY(d->comutatorInformari()->isEnabled());
        QCOMPARE(culoareNota(), QColor(0xFF757575));
        d->comutatorInformari()->click();
        // The blanks around the name are typed on purpose: the body below carries "ION" without
        // them.
        tasteaza(d->camp(u"prenume2"_s), u" ION "_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Date personale salvate."_s);
        // The whole body is compared as bytes, so the order of the keys counts too, and empty
        // fields such as prenume3 are sent as "".
        QCOMPARE(m_demo.server.last(u"admin_elev_date_set"_s).body,
                 QByteArray(R"({"id_elevi_siiir":2,"cnp":"5081112043216","nume":"VASILE","initiala_tatalui":"I",)"
                            R"("prenume1":"MATEI","prenume2":"ION","prenume3":"","email_corespondenta":"vasile@demo.ro","primesc_email":1})"));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_cont_email_set"_s), 0);   // no account, no address sent
        // Two requests in all: the first load and the reload after the dialog.
        QTRY_COMPARE(cereriAdmin(m_demo.server, u"admin_elevi"_s), 2);          // the list reloads after the dialog
        // The store now holds the longer name and the new address, and neither is put back. The
        // tests that expect the old values stand above this one, and Qt Test runs the slots in the
        // order of their declaration.
        QTRY_VERIFY(lista_fixture::rand(tab->lista(), u"VASILE MATEI ION"_s) >= 0);
    }

    void aServerRefusalStaysInTheDialog()
    {
        auto tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(tab->stare().elevi.size(), 5);
        // Enter on the keyboard's row opens it.
        tab->lista()->vedere()->setFocus();
        // The current row is set first, so that Return has a row to act on; the list view needs
        // the focus to receive the key.
        tab->lista()->setRandCurent(lista_fixture::rand(tab->lista(), u"DINU ANDREI"_s));
        QTest::keyClick(tab->lista()->vedere(), Qt::Key_Return);
        auto *d = dialogDeschis<DialogDatePersonale>(tab.get(), u"dialogDatePersonale"_s);
        QVERIFY(d);
        // A 422 with a JSON body: the dialog has to show the server's message and not a general
        // one for the status.
        m_demo.server.injectFault(u"admin_elev_date_set"_s,
                                  fault(422, R"({"success":false,"message":"CNP-ul aparține altui elev."})", 200));
        tasteaza(d->camp(u"nume"_s), u"DINU-POP"_s);
        apasa(d, u"salveaza"_s);
        // Checked with no retry, as the dialog must be locked by the time the click returns. The
        // delayed reply leaves room for the checks of the busy look below.
        QVERIFY(d->busy());
        // A turning ring in place of "Salvează" while busy, the label again after.
        QPushButton *salveaza = d->findChild<QPushButton *>(u"salveaza"_s);
        QVERIFY(salveaza->text().isEmpty());
        QVERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!d->camp(u"nume"_s)->isEnabled());
        QVERIFY(!d->findChild<QPushButton *>(u"inchide"_s)->isEnabled());
        QTRY_VERIFY(!d->busy());
        QCOMPARE(d->eroare(), u"CNP-ul aparține altui elev."_s);
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(d->isVisible());
        QCOMPARE(d->camp(u"nume"_s)->text(), u"DINU-POP"_s);
        // Counted just before the close, so the comparison needs no knowledge of how many loads
        // came earlier.
        const int inainte = cereriAdmin(m_demo.server, u"admin_elevi"_s);
        apasa(d, u"inchide"_s);
        QTRY_COMPARE(cereriAdmin(m_demo.server, u"admin_elevi"_s), inainte + 1);   // closing without a save reloads too
    }

    void theAccountAndItsReset()
    {
        // The reset password is read from the application settings. A value chosen here shows that
        // the button, the question and the message all use the stored one.
        platform::appSettings().setValue(administrare::kCheieParolaImplicita, u"4321"_s);
        auto tab = arataTabAdmin(std::make_unique<TabDatePersonale>(contextClasaAdmin(), nullptr));
        QTRY_COMPARE(tab->stare().elevi.size(), 5);
        editeazaDin(tab.get(), u"GEORGESCU ANA"_s);
        auto *d = dialogDeschis<DialogDatePersonale>(tab.get(), u"dialogDatePersonale"_s);
        QVERIFY(d);
        QCOMPARE(d->reseteaza()->text(), u"Resetează parola la 4321"_s);
        apasa(d, u"reseteazaParola"_s);
        // The question is looked up under the dialog and not under the tab, as it is opened on top
        // of the dialog.
        QDialog *intrebare = dialogDeschis(d, u"confirmareResetare"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->findChild<QLabel *>(u"textConfirmare"_s)->text(),
                 u"Resetezi parola elevului „GEORGESCU ANA\" la „4321\"? Elevul se va putea loga cu CNP + 4321 și își va "
                 u"putea schimba parola."_s);
        apasa(intrebare, u"da"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Parola resetată la „4321\"."_s);
        QVERIFY(d->isVisible());   // the reset leaves the dialog open
        // Blanks are trimmed to an empty address. For a pupil with an account that is still sent,
        // as "email":"", whereas the pupil without an account above causes no such request.
        tasteaza(d->camp(u"email_cont"_s), u"  "_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Date personale salvate."_s);
        QCOMPARE(m_demo.server.last(u"admin_cont_email_set"_s).body, QByteArray(R"({"id_elevi_siiir":1,"email":""})"));
        // The setting is outside the demo server, so init() does not reset it; it has to be
        // removed here.
        platform::appSettings().remove(administrare::kCheieParolaImplicita);
    }
};

QTEST_MAIN(TstAdministrareTabs)
#include "tst_administrare_tabs.moc"
