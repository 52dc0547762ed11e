/*
 * Runs the addresses, register, contacts and remarks tabs through loading, editing, saving and
 * failing against one demo server. The helpers read the rows from the list's model, open forms
 * through the painted pencil and type into fields by name. A test then saves through the dialog,
 * waits for the tab's message and, after a success, for the reload, and compares the request the
 * server recorded with the rows now shown. The server lives as long as the test object, so what
 * one test saves is still there for the tests after it.
 */
#include "app/startup.h"
#include "foundation/json_ordonat.h"
#include "diriginte_test_util.h"
#include "screens/diriginte/adrese_elevi_tab.h"
#include "screens/diriginte/contacte_parinti_tab.h"
#include "screens/diriginte/diriginte_screen.h"
#include "screens/diriginte/mentiuni_tab.h"
#include "screens/diriginte/registru_matricol_tab.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::obj;

// Gives an empty object when no pupil has this id. An id that is not a JSON number reads as 0 and
// so does not match a real one.
QJsonObject elevDinTab(const diriginte_ui::TabListaElevi &tab, int id)
{
    for (const QJsonObject &e : tab.elevi())
        if (e.value(u"id_elevi_siiir"_s).toInt() == id)
            return e;
    return {};
}

// The rows' lines under the names: each subtitle and each further line, in order.
QStringList subtitluriTab(const diriginte_ui::TabListaElevi &tab)
{
    QStringList out;
    for (const kit::RandCard &r : tab.lista()->model()->randuri()) {
        // An empty subtitle is left out here, while liniiRand keeps it as its first entry, so the
        // two can differ by one item for the same row.
        if (!r.subtitlu.isEmpty())
            out.append(r.subtitlu);
        for (const kit::LinieCard &l : r.linii)
            out.append(l.text);
    }
    return out;
}

// One row's lines under its name, as above.
QStringList liniiRand(const diriginte_ui::TabListaElevi &tab, int idElev)
{
    for (const kit::RandCard &r : tab.lista()->model()->randuri()) {
        // Rows are matched by the pupil's id and not by position, so the order of the list does
        // not matter. An unknown id gives an empty list.
        if (r.id.toInt() != idElev)
            continue;
        QStringList out{r.subtitlu};
        for (const kit::LinieCard &l : r.linii)
            out.append(l.text);
        return out;
    }
    return {};
}

// Whether a row's lines hold this text.
bool areLinie(const diriginte_ui::TabListaElevi &tab, const QString &text)
{
    for (const QString &s : subtitluriTab(tab))
        if (s.contains(text))
            return true;
    return false;
}

// The text is typed key by key and not set, so the field's own limits on input apply: "4a2" typed
// into the register's number becomes "42". The field is emptied first because most forms open
// filled in. A missing field ends this helper, not the test that called it.
void scrie(QWidget *dialog, const QString &camp, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(camp);
    QVERIFY2(edit, qPrintable(camp));
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The four tabs whose rows open a form, with the action each form saves by.
void formulareSiSalvari()
{
    // To be called from a _data function, since Qt Test adds the columns to the table of the test
    // about to run. The numbers are those tabCuFormular takes, and the action is the name under
    // which the server records the save.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("actiune");
    QTest::newRow("address") << 0 << u"adresa"_s;
    QTest::newRow("register") << 1 << u"registru_save"_s;
    QTest::newRow("contact") << 2 << u"contact_save"_s;
    QTest::newRow("remark") << 3 << u"save"_s;
}

// The form of the tab's first row, opened by its pencil.
QDialog *formularPrimulRand(diriginte_ui::TabListaElevi *tab, const QString &nume)
{
    // The pencil is reached by its place: the delegate works out its rectangle from that of the
    // first row, and the click goes to the viewport, because visualRect answers in the viewport's
    // coordinates. The list must therefore be loaded and its first row laid out.
    kit::ListaCarduri *lista = tab->lista();
    const QRect primul = lista->vedere()->visualRect(lista->model()->index(0));
    QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(primul, 1, 0).center());
    return dialogDeschis(tab, nume);
}

// One of the four tabs whose rows open a form (0 addresses, 1 register, 2 contacts, 3 remarks),
// loaded, and the object name of its form.
std::unique_ptr<diriginte_ui::TabListaElevi> tabCuFormular(int tab, QString &dialog)
{
    // These numbers are local to the tests and differ from the screen's tab indexes, where
    // addresses are 2 and contacts 4. Any number other than 0, 1 and 2 gives the remarks. The
    // caller owns the tab and must keep it while the dialog is in use.
    switch (tab) {
    case 0: dialog = u"dialogAdresa"_s; return diriginte_test::tabDeschis<AdreseEleviTab>();
    case 1: dialog = u"dialogRegistru"_s; return diriginte_test::tabDeschis<RegistruMatricolTab>();
    case 2: dialog = u"dialogContact"_s; return diriginte_test::tabDeschis<ContacteParintiTab>();
    default: dialog = u"dialogMentiune"_s; return diriginte_test::tabDeschis<MentiuniTab>();
    }
}

} // namespace


// The addresses, register numbers, parents' contacts and remarks tabs against the stand-in,
// which keeps what they save.
class TstDiriginteTabs final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

    // Saves through the dialog and waits for the message and the reload.
    template<typename T>
    void salveazaDialog(T *tab, QDialog *dialog)
    {
        // Both spies are set before the click, so a signal that comes at once is not missed, and
        // the load that opened the tab is not counted.
        QSignalSpy incarcat(tab, &T::incarcat);
        QSignalSpy mesaje(tab, &T::mesajAfisat);
        test_fixture::apasa(dialog, u"salveaza"_s);
        QTRY_VERIFY(!mesaje.isEmpty());
        // Only a green message is followed by a reload. After a refusal the list is not read
        // again, and waiting for it would end in a timeout. The wait needs both conditions: the
        // signal has come and no load is still running.
        if (tab->ultimulMesaj()->ton == diriginte::Ton::Verde)
            QTRY_VERIFY(!incarcat.isEmpty() && !tab->seIncarca());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
    }
    // The fixture is not built again here, and Qt Test runs the slots in the order they are
    // declared. Counts such as "1 / 5" thus rest on what earlier tests saved, so a new test that
    // saves should go where it does not upset them.
    void init() { fixture.server.clearFaults(); }

    // ---- addresses

    void adrese()
    {
        auto tab = diriginte_test::tabDeschis<AdreseEleviTab>();
        // Two pupils show an address, yet one counts as complete: having some text to show is not
        // enough for the progress.
        QCOMPARE(test_fixture::texte(tab.get(), u"textCompletare"_s).value(0), u"Adrese completate: 1 / 5"_s);
        QCOMPARE(tab->findChild<QProgressBar *>(u"progresCompletare"_s)->value(), 1);
        QVERIFY(areLinie(*tab, u"Str. Florilor nr. 3"_s));
        // The street and the locality each on a line of its own.
        QCOMPARE(liniiRand(*tab, 1), (QStringList{u"Str. Teilor 12"_s, u"Demo"_s}));
        QVERIFY(areLinie(*tab, u"Str. Teilor 12"_s));
        // The pupil whose address is a text gets an empty form, and every key is sent.
        tab->editeaza(elevDinTab(*tab, 2));
        QDialog *dialog = dialogDeschis(tab.get(), u"dialogAdresa"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Adresă — VASILE MATEI"_s);
        QVERIFY(dialog->findChild<QLineEdit *>(u"strada"_s)->text().isEmpty());
        // The spaces around the street are there to be trimmed: the request must hold "Str.
        // Merilor" alone.
        scrie(dialog, u"strada"_s, u"  Str. Merilor  "_s);
        scrie(dialog, u"numar"_s, u"9"_s);
        scrie(dialog, u"localitate"_s, u"Demo"_s);
        scrie(dialog, u"mama"_s, u"Ioana"_s);
        salveazaDialog(tab.get(), dialog);
        QCOMPARE(tab->ultimulMesaj()->text, u"Adresa a fost salvată."_s);
        const QJsonObject trimis = fixture.server.last(u"adresa"_s).json.toObject();
        QCOMPARE(trimis.value(u"cnp"_s).toString(), u"5081112043216"_s);
        QCOMPARE(trimis.value(u"strada"_s).toString(), u"Str. Merilor"_s);
        // A missing key would also read as an empty string here, so the next check asks with
        // contains whether an untouched field was really sent.
        QCOMPARE(trimis.value(u"bloc"_s).toString(), QString());
        QVERIFY(trimis.contains(u"nume_tata"_s) && trimis.contains(u"token"_s));
        // The save moved the progress from 1 to 2 of 5, and the row joins street and number as
        // "Str. Merilor 9". Both come from the list read again after the save.
        QCOMPARE(test_fixture::texte(tab.get(), u"textCompletare"_s).value(0), u"Adrese completate: 2 / 5"_s);
        QVERIFY(areLinie(*tab, u"Str. Merilor 9"_s));
    }

    // A save the server answers with "success" false is a refusal in red, never "Salvat".
    void refuzuriInRosu_data()
    {
        formulareSiSalvari();
    }
    void refuzuriInRosu()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QString dialog;
        std::unique_ptr<diriginte_ui::TabListaElevi> t = tabCuFormular(tab, dialog);
        // The HTTP status is 200, so the tab has to judge by the "success" field in the body; the
        // server's message is then shown word for word.
        fixture.server.injectFault(actiune, fault(200, R"({"success":false,"message":"Catalogul este blocat."})"));
        QDialog *d = formularPrimulRand(t.get(), dialog);
        QVERIFY(d);
        QSignalSpy incarcat(t.get(), &diriginte_ui::TabDiriginte::incarcat);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_VERIFY(t->ultimulMesaj().has_value());
        QCOMPARE(t->ultimulMesaj()->text, u"Catalogul este blocat."_s);
        QCOMPARE(t->ultimulMesaj()->ton, diriginte::Ton::Rosu);
        // The contacts tab shows its refusals for 10 seconds, the other three for 4.
        QCOMPARE(t->ultimulMesaj()->ms, tab == 2 ? 10000 : 4000);
        // Waits until the client has nothing under way, so that a reload started by mistake would
        // have been counted before the next check.
        QVERIFY(test_fixture::clientInactiv(fixture.server));
        QCOMPARE(incarcat.count(), 0);
    }

    // Each form's body goes out in the form's order, the county code and the token last (the
    // address's own "judet" keeps its place).
    void corpulInOrdinea_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QStringList>("chei");
        // The address keys are taken from campuriAdresa(), so a field added there is expected here
        // too, in the same place. The other three lists are written out and must be changed by
        // hand along with their forms.
        QStringList adresa{u"cnp"_s};
        for (const diriginte::CampAdresa &camp : diriginte::campuriAdresa())
            adresa.append(camp.cheie);
        QTest::newRow("address") << 0 << u"adresa"_s << (adresa << u"token"_s);
        QTest::newRow("register") << 1 << u"registru_save"_s
                                  << QStringList{u"cnp"_s, u"numar"_s, u"volumul"_s, u"pagina"_s, u"judet"_s, u"token"_s};
        QTest::newRow("contact") << 2 << u"contact_save"_s
                                 << QStringList{u"id_elevi_siiir"_s, u"telefon"_s, u"email"_s, u"primesc_email"_s,
                                                u"judet"_s, u"token"_s};
        QTest::newRow("remark") << 3 << u"save"_s
                                << QStringList{u"id_elevi_siiir"_s, u"mentiuni"_s, u"id_catalog_spec_calif"_s, u"judet"_s,
                                               u"token"_s};
    }
    void corpulInOrdinea()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QFETCH(QStringList, chei);
        QString dialog;
        std::unique_ptr<diriginte_ui::TabListaElevi> t = tabCuFormular(tab, dialog);
        QDialog *d = formularPrimulRand(t.get(), dialog);
        QVERIFY(d);
        // Nothing was typed, yet the save goes out with its whole body: an unchanged form can be
        // saved, and its fields are not cut down to those that changed.
        salveazaDialog(t.get(), d);
        QCOMPARE(t->ultimulMesaj()->ton, diriginte::Ton::Verde);
        // A QJsonObject sorts its keys and would hide the order, so the raw body is parsed again
        // by a reader that keeps it.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(fixture.server.last(actiune).body);
        QVERIFY(corp);
        QCOMPARE(corp->keys(), chei);
        // The county code goes out twice, in the body and in the address's query, and the two must
        // agree.
        QCOMPARE(corp->value(u"judet"_s)->toJsonValue().toString(), fixture.server.last(actiune).query.queryItemValue(u"judet"_s));
    }

    // A form changed and not saved: Esc asks; staying keeps what was typed, leaving sends
    // nothing. An untouched form closes at once.
    void escPeFormularModificatIntreaba_data()
    {
        formulareSiSalvari();
    }
    void escPeFormularModificatIntreaba()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QString nume;
        std::unique_ptr<diriginte_ui::TabListaElevi> t = tabCuFormular(tab, nume);
        // Forgets the requests made while the tab loaded, so the loop at the end looks only at
        // what the form caused.
        fixture.server.clearRequests();
        // The dialog may be deleted when it closes, so it is held in a QPointer and the check
        // after Esc accepts either a null pointer or a hidden dialog.
        QPointer<QDialog> d = formularPrimulRand(t.get(), nume);
        QVERIFY(d);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());

        d = formularPrimulRand(t.get(), nume);
        QVERIFY(d);
        // A multi-line field is preferred where the form has one, otherwise the first single-line
        // field is used.
        QWidget *camp = d->findChild<QPlainTextEdit *>();
        if (!camp)
            camp = d->findChild<QLineEdit *>();
        QVERIFY(camp);
        camp->setFocus();
        // A digit, because the register's number field drops letters and a letter there would
        // leave the form unchanged.
        QTest::keyClicks(camp, u"7"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, camp));
        QVERIFY(test_fixture::clientInactiv(fixture.server));
        // Other requests are allowed here; only the form's own save must be absent.
        for (const demo::RecordedRequest &r : fixture.server.requests())
            QVERIFY2(r.action != actiune, qPrintable(r.action));
    }

    // A list that cannot be read: the error view with the failure's text; its button, clicked,
    // reads the list again. An "elevi" that is not a list is a failed load too.
    void incarcareEsuata_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        // An empty text column means that the wording is left open and any message that is not
        // empty will do.
        QTest::newRow("addresses, HTTP 500") << 0 << u"adrese"_s << 500 << QByteArray()
                                             << u"Serverul a răspuns cu eroare (HTTP 500)."_s;
        QTest::newRow("register, elevi not a list") << 1 << u"registru"_s << 200
                                                    << QByteArray(R"({"success":true,"data":{"elevi":"x"}})") << QString();
        QTest::newRow("contacts, HTTP 502") << 2 << u"contacte"_s << 502 << QByteArray()
                                            << u"Serverul a răspuns cu eroare (HTTP 502)."_s;
    }
    void incarcareEsuata()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        // The fault has to be in place before the tab is opened, since opening it starts the load
        // that must fail.
        fixture.server.injectFault(actiune, fault(status, raspuns));
        std::unique_ptr<diriginte_ui::TabListaElevi> t;
        // The remarks tab is left out: it has its own error text and an orange icon, which
        // mentiuniFaraListaSpecializari checks.
        switch (tab) {
        case 0: t = diriginte_test::tabDeschis<AdreseEleviTab>(); break;
        case 1: t = diriginte_test::tabDeschis<RegistruMatricolTab>(); break;
        default: t = diriginte_test::tabDeschis<ContacteParintiTab>(); break;
        }
        const QStringList erori = test_fixture::texte(t.get(), u"textEroare"_s);
        QCOMPARE(erori.size(), 1);
        if (!text.isEmpty())
            QCOMPARE(erori.first(), text);
        else
            QVERIFY(!erori.first().isEmpty());
        // With no list there is nothing to count, so the progress bar must be absent and not stand
        // at 0.
        QVERIFY(!t->findChild<QProgressBar *>(u"progresCompletare"_s));
        QVERIFY(diriginte_test::iconEroare(t.get()).first != diriginte_ui::kPortocaliu);
        auto *reincearca = t->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(reincearca);
        // The injected fault was used up by the first load, so this one gets the server's own
        // list.
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QVERIFY(diriginte_test::asteaptaIncarcarea(t.get()));
        // The error label is still found after the successful load, but hidden, so its visibility
        // is tested and not its absence.
        QVERIFY(!t->findChild<QLabel *>(u"textEroare"_s)->isVisible());
        QVERIFY(t->lista()->model()->rowCount() > 0);
    }

    void anulareaNuTrimite()
    {
        auto tab = diriginte_test::tabDeschis<AdreseEleviTab>();
        // Counted after the load, so that opening the form and cancelling it must add nothing. The
        // wait for an idle client comes before the second count, or a request still on its way
        // would be missed.
        const qsizetype inainte = fixture.server.requests().size();
        tab->editeaza(tab->elevi().first());
        QDialog *d = dialogDeschis(tab.get(), u"dialogAdresa"_s);
        test_fixture::apasa(d, u"anuleaza"_s);
        QVERIFY(test_fixture::clientInactiv(fixture.server));
        QCOMPARE(fixture.server.requests().size(), inainte);
        QVERIFY(!tab->seIncarca());
    }

    // A pupil outside the tutor's class is refused by the server; the message names no token.
    void elevStrainRefuzat()
    {
        auto tab = diriginte_test::tabDeschis<RegistruMatricolTab>();
        // The form opens from the object it is given, even for a pupil who is not in the list, so
        // it is the server that has to refuse this one.
        tab->editeaza(obj(R"({"cnp":"5000229040052","nume":"ȚURCANU ȘTEFAN"})"));
        QDialog *d = dialogDeschis(tab.get(), u"dialogRegistru"_s);
        scrie(d, u"numar"_s, u"5"_s);
        salveazaDialog(tab.get(), d);
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Rosu);
        QCOMPARE(tab->ultimulMesaj()->text, u"Serverul a răspuns cu eroare (HTTP 403)."_s);
        const QString token = fixture.server.last(u"registru_save"_s).json.toObject().value(u"token"_s).toString();
        // An empty token is contained in every text, so the check below means something only once
        // a real one is known to have been sent.
        QVERIFY(!token.isEmpty());
        QVERIFY(!tab->ultimulMesaj()->text.contains(token));
    }

    // ---- register numbers

    void registru()
    {
        auto tab = diriginte_test::tabDeschis<RegistruMatricolTab>();
        QCOMPARE(test_fixture::texte(tab.get(), u"textCompletare"_s).value(0), u"Registru completat: 2 / 5"_s);
        const QStringList linii = subtitluriTab(*tab);
        // A missing volume or page is shown as a dash, and a pupil with no register data at all
        // gets a sentence of its own.
        QVERIFY(linii.contains(u"Nr: 123 · Vol: II · Pag: 45"_s));
        QVERIFY(linii.contains(u"Nr: 7 · Vol: - · Pag: -"_s));
        QVERIFY(linii.contains(u"Fără date registru"_s));
        tab->editeaza(elevDinTab(*tab, 4));
        QDialog *d = dialogDeschis(tab.get(), u"dialogRegistru"_s);
        scrie(d, u"numar"_s, u"4a2"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"numar"_s)->text(), u"42"_s);
        scrie(d, u"volumul"_s, u" III "_s);
        scrie(d, u"pagina"_s, u"x"_s);
        salveazaDialog(tab.get(), d);
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Verde);
        const QJsonObject trimis = fixture.server.last(u"registru_save"_s).json.toObject();
        // The number and the page go out as JSON numbers, the volume as trimmed text. The page
        // typed as "x" ends as 0, and the row then shows "Pag: 0" and not the dash of a missing
        // page.
        QCOMPARE(trimis.value(u"numar"_s), QJsonValue(42));
        QCOMPARE(trimis.value(u"volumul"_s), QJsonValue(u"III"_s));
        QCOMPARE(trimis.value(u"pagina"_s), QJsonValue(0));
        QVERIFY(subtitluriTab(*tab).contains(u"Nr: 42 · Vol: III · Pag: 0"_s));
    }

    // ---- parents' contacts

    void contacte()
    {
        auto tab = diriginte_test::tabDeschis<ContacteParintiTab>();
        // The chips carry their value as a property too, so the test need not take it out of the
        // label's markup.
        QCOMPARE(tab->findChild<QWidget *>(u"chipCuEmail"_s)->property("valoare").toString(), u"3"_s);
        QCOMPARE(tab->findChild<QWidget *>(u"chipNotificari"_s)->property("valoare").toString(), u"2"_s);
        int returnate = 0;
        int active = 0;
        for (const kit::RandCard &r : tab->lista()->model()->randuri()) {
            // The phone and the address above; the warning in red and the notice in green, each
            // a line of its own.
            QVERIFY(!r.subtitlu.contains(u"Adresa nu există"_s) && !r.subtitlu.contains(u"Email activ"_s));
            for (const kit::LinieCard &l : r.linii) {
                // Email lines are passed over; whatever is left must be exactly one of the two
                // notices, so an unexpected line fails the test.
                if (l.text.startsWith(u"Email: "_s))
                    continue;
                if (l.text == u"Adresa nu există: mesajele s-au întors. Corectați adresa."_s) {
                    ++returnate;
                    QCOMPARE(l.culoare, diriginte_ui::kRosu);
                    QCOMPARE(l.greutate, QFont::Bold);
                    QCOMPARE(l.puncte, 11);
                } else {
                    QCOMPARE(l.text, u"Email activ"_s);
                    QCOMPARE(l.culoare, diriginte_ui::kVerde);
                    QCOMPARE(l.greutate, QFont::Bold);
                    ++active;
                }
            }
        }
        // The loop alone would pass on a list with no notices, so their numbers are checked as
        // well. Two active notices agree with the "2" on the notifications chip.
        QCOMPARE(returnate, 1);
        QCOMPARE(active, 2);
        // The phone and the address each on a line of its own.
        QCOMPARE(liniiRand(*tab, 2),
                 (QStringList{u"Tel: 0733 444 555"_s, u"Email: vasile.familia@demo.ro"_s,
                              u"Adresa nu există: mesajele s-au întors. Corectați adresa."_s}));
        QTest::qWait(50);
        saveScreenshot(tab.get(), u"diriginte_contacte"_s);
        tab->editeaza(elevDinTab(*tab, 4));
        QDialog *d = dialogDeschis(tab.get(), u"dialogContact"_s);
        // The box starts unchecked, so the single click below turns it on. It is sent as the
        // number 1, not as true, and the notifications chip goes from 2 to 3 after the reload.
        QVERIFY(!d->findChild<QCheckBox *>(u"primesteEmail"_s)->isChecked());
        scrie(d, u"email"_s, u" popa.parinte@demo.ro "_s);
        d->findChild<QCheckBox *>(u"primesteEmail"_s)->click();
        salveazaDialog(tab.get(), d);
        QCOMPARE(tab->ultimulMesaj()->text, u"Datele de contact au fost salvate."_s);
        const QJsonObject trimis = fixture.server.last(u"contact_save"_s).json.toObject();
        QCOMPARE(trimis.value(u"email"_s).toString(), u"popa.parinte@demo.ro"_s);
        QCOMPARE(trimis.value(u"primesc_email"_s), QJsonValue(1));
        QCOMPARE(trimis.value(u"id_elevi_siiir"_s), QJsonValue(4));
        QCOMPARE(tab->findChild<QWidget *>(u"chipNotificari"_s)->property("valoare").toString(), u"3"_s);
        // The stand-in refuses a malformed address with 422 and a message, shown as it is.
        tab->editeaza(elevDinTab(*tab, 4));
        d = dialogDeschis(tab.get(), u"dialogContact"_s);
        scrie(d, u"email"_s, u"fara-arond"_s);
        salveazaDialog(tab.get(), d);
        // The refusal is compared as a whole, text, tone and duration together, and the text is
        // the server's own and not the general HTTP sentence.
        QCOMPARE(*tab->ultimulMesaj(), (diriginte::Mesaj{u"Adresa de email nu este validă."_s, diriginte::Ton::Rosu, 10000}));
    }

    // ---- remarks

    void mentiuniMarcaje()
    {
        auto tab = diriginte_test::tabDeschis<MentiuniTab>();
        QVERIFY(tab->findChild<QWidget *>(u"notaMentiuni"_s));
        QVERIFY(subtitluriTab(*tab).contains(u"Fără mențiuni"_s));
        // The remark on up to two lines, the pupil's specialisation in teal 11 points under it.
        for (const kit::RandCard &r : tab->lista()->model()->randuri()) {
            if (r.id.toInt() != 2)
                continue;
            QCOMPARE(r.linii.size(), 2);
            QCOMPARE(r.linii.at(0).text, u"Scutit medical la educație fizică"_s);
            QCOMPARE(r.linii.at(0).randuriMaxime, 2);
            QCOMPARE(r.linii.at(1).text, u"Informatică intensiv"_s);
            QCOMPARE(r.linii.at(1).icon, u"work"_s);
            QCOMPARE(r.linii.at(1).culoare.qt(), QColor(0x00, 0x79, 0x6B));
            QCOMPARE(r.linii.at(1).puncte, 11.0);
        }
        // The specialisations are loaded along with the tab, so they are there before a form
        // opens.
        QCOMPARE(tab->specializari().size(), 13);
        QJsonObject elev = elevDinTab(*tab, 4);
        tab->editeaza(elev);
        auto *d = dialogDeschis<DialogMentiune>(tab.get(), u"dialogMentiune"_s);
        QVERIFY(d);
        // Pupil 4 opens with 0, shown with the text for "as the class". It stays 0 and is sent
        // back as 0 when nobody touches it, unlike the picker's own choice for the same text,
        // which sends null.
        QCOMPARE(d->idSpecializare(), std::optional<int>(0));
        QCOMPARE(d->findChild<QPushButton *>(u"casetaSpecializare"_s)->text(), u"— ca a clasei (fără specializare individuală) —"_s);
        QVERIFY(d->findChild<QLabel *>(u"sageataSpecializare"_s)->isVisibleTo(d));
        d->setText(u"Amânat la română."_s);
        auto *anuleaza = d->findChild<QPushButton *>(u"anuleazaFortarea"_s);
        // The button that cancels a mark is shown only while the text carries one.
        QVERIFY(!anuleaza->isVisibleTo(d));
        QAbstractButton *amanat = diriginte_test::butonCuText(d, u"chipMarcaj"_s, u"AMÂNAT ( ...)"_s);
        QAbstractButton *repetent = diriginte_test::butonCuText(d, u"chipMarcaj"_s, u"REPETENT ( . .)"_s);
        // A mark is an ending of the text. "Amânat la română." loses its full stop and gains "
        // ..."; the second chip replaces that with " . ."; a second click on the same chip takes
        // the mark off. What remains is "Amânat la română", and the full stop dropped at first
        // does not come back.
        amanat->click();
        QCOMPARE(d->text(), u"Amânat la română ..."_s);
        QVERIFY(amanat->property("selectat").toBool());
        QVERIFY(anuleaza->isVisibleTo(d));
        repetent->click();
        QCOMPARE(d->text(), u"Amânat la română . ."_s);
        QVERIFY(!amanat->property("selectat").toBool());
        repetent->click();
        QCOMPARE(d->text(), u"Amânat la română"_s);
        amanat->click();
        // Cancelling gives the same text as clicking the chosen chip again.
        anuleaza->click();
        QCOMPARE(d->text(), u"Amânat la română"_s);
        amanat->click();
        salveazaDialog(tab.get(), d);
        const QJsonObject trimis = fixture.server.last(u"save"_s).json.toObject();
        QCOMPARE(trimis.value(u"mentiuni"_s).toString(), u"Amânat la română ..."_s);
        QCOMPARE(trimis.value(u"id_catalog_spec_calif"_s), QJsonValue(0));
        QVERIFY(areLinie(*tab, u"Amânat la română ..."_s));
    }

    // The picker shows the first ten with a note, narrows as the tutor types, and the
    // class's own choice sends null.
    void pickerSpecializari()
    {
        auto tab = diriginte_test::tabDeschis<MentiuniTab>();
        tab->editeaza(elevDinTab(*tab, 2));
        auto *d = dialogDeschis<DialogMentiune>(tab.get(), u"dialogMentiune"_s);
        QCOMPARE(d->idSpecializare(), std::optional<int>(3));
        QVERIFY(d->findChild<QToolButton *>(u"stergeSpecializare"_s)->isVisibleTo(d));
        // The call returns with the picker still open, so the test can go on to look for it as a
        // child of the form.
        d->alegeSpecializare();
        auto *picker = dialogDeschis<DialogSpecializare>(d, u"dialogSpecializare"_s);
        QVERIFY(picker);
        kit::ListaCarduri *specializari = lista_fixture::lista(picker, u"listaSpecializari"_s);
        // Ten rows of the 13 loaded; the rest are reached by searching.
        QCOMPARE(specializari->model()->rowCount(), 10);
        QVERIFY(picker->findChild<QLabel *>(u"notaPrimele"_s)->isVisible());
        QCOMPARE(picker->findChild<QLabel *>(u"notaPrimele"_s)->text(),
                 u"Se afișează primele 10 — caută pentru a filtra (din 13)."_s);
        // Typed in capitals to show that the search ignores case. Two matches fit in the list, so
        // the note about the first ten goes away.
        QTest::keyClicks(picker->findChild<QLineEdit *>(u"cautare"_s), u"TEHNICIAN"_s);
        QTRY_COMPARE(specializari->model()->rowCount(), 2);
        QVERIFY(!picker->findChild<QLabel *>(u"notaPrimele"_s)->isVisible());
        // By keys: the arrows to the row, Enter picks it.
        specializari->vedere()->setFocus();
        specializari->setRandCurent(0);
        // Steps down until the wanted title is current. The second condition stops at the last
        // row, so a missing title fails the check below instead of looping for good.
        while (lista_fixture::titluri(specializari).value(specializari->randCurent()) != u"Tehnician în turism"_s
               && specializari->randCurent() + 1 < specializari->model()->rowCount())
            QTest::keyClick(specializari->vedere(), Qt::Key_Down);
        QTest::keyClick(specializari->vedere(), Qt::Key_Return);
        QTRY_COMPARE(d->idSpecializare(), std::optional<int>(11));
        QCOMPARE(d->findChild<QPushButton *>(u"casetaSpecializare"_s)->text(), u"Tehnician în turism"_s);
        d->alegeSpecializare();
        picker = dialogDeschis<DialogSpecializare>(d, u"dialogSpecializare"_s);
        picker->findChild<QPushButton *>(u"faraSpecializare"_s)->click();
        // The class's own choice empties the optional, which is not the same as 0: the saved body
        // then holds an explicit null under the key.
        QTRY_VERIFY(!d->idSpecializare());
        salveazaDialog(tab.get(), d);
        QCOMPARE(fixture.server.last(u"save"_s).json.toObject().value(u"id_catalog_spec_calif"_s), QJsonValue(QJsonValue::Null));
    }

    void mentiuniFaraListaSpecializari()
    {
        // The specialisations are not vital to the tab: when their request fails, the pupils are
        // still listed, and only the choice of specialisation is empty.
        fixture.server.injectFault(u"spec_lista"_s, fault(500, {}));
        auto tab = diriginte_test::tabDeschis<MentiuniTab>();
        QVERIFY(tab->specializari().isEmpty());
        QVERIFY(!tab->elevi().isEmpty());
        tab->reincarca();
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QCOMPARE(tab->specializari().size(), 13);   // asked again while the list is empty
        // Here the list of pupils itself fails, which does put the tab into its error view. The
        // text is the tab's own and does not name the HTTP status.
        fixture.server.injectFault(u"lista"_s, fault(500, {}));
        tab->reincarca();
        QVERIFY(diriginte_test::asteaptaIncarcarea(tab.get()));
        QCOMPARE(test_fixture::texte(tab.get(), u"textEroare"_s).value(0), u"Nu s-au putut încărca mențiunile. Verificați conexiunea."_s);
        // This tab's error icon is orange, the others' the usual red.
        QCOMPARE(diriginte_test::iconEroare(tab.get()).first, diriginte_ui::kPortocaliu);
    }

    // The demo's round: each save is seen again after leaving the tab and coming back.
    void revenireaArataSalvarile()
    {
        DiriginteScreen ecran;
        ecran.resize(1000, 720);
        ecran.show();
        // Index 4 is the contacts tab in the screen's own order.
        ecran.selecteaza(4);
        auto *contacte = qobject_cast<ContacteParintiTab *>(ecran.pagina());
        QVERIFY(diriginte_test::asteaptaIncarcarea(contacte));
        contacte->editeaza(elevDinTab(*contacte, 9));
        QDialog *d = dialogDeschis(contacte, u"dialogContact"_s);
        scrie(d, u"telefon"_s, u"0799 999 999"_s);
        salveazaDialog(contacte, d);
        ecran.selecteaza(0);
        ecran.selecteaza(4);
        // The first page was destroyed when its tab was left, so the pointer must be fetched
        // again. The phone number found below therefore comes from the server and not from the old
        // page.
        contacte = qobject_cast<ContacteParintiTab *>(ecran.pagina());
        QVERIFY(diriginte_test::asteaptaIncarcarea(contacte));
        QCOMPARE(elevDinTab(*contacte, 9).value(u"telefon"_s).toString(), u"0799 999 999"_s);
        QVERIFY(areLinie(*contacte, u"Tel: 0799 999 999"_s));
    }

    // By keys alone: Tab reaches the list, the arrows pick a pupil, Enter opens the pupil's
    // form, the menu key offers the pencil; a save's reload keeps the pupil's row.
    void tastatura()
    {
        auto tab = diriginte_test::tabDeschis<RegistruMatricolTab>();
        kit::ListaCarduri *lista = tab->lista();
        // Focus and keys need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        tab->findChild<QToolButton *>(u"reincarcaTab"_s)->setFocus();
        // Starts from the reload button and allows at most four Tab presses, so a list out of
        // reach of the keyboard fails the check below instead of looping. Each press goes to the
        // widget that has the focus at that moment.
        for (int i = 0; i < 4 && !lista->vedere()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(lista->vedere()->hasFocus());
        QCOMPARE(lista->randCurent(), 0);   // the focus lands on the first row
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QCOMPARE(lista->randCurent(), 2);
        // Taken from the tab's third pupil, so the dialog's title proves that Enter opened the
        // form of the current row and that rows and pupils share one order.
        const QString nume = diriginte::numeDialog(tab->elevi().at(2));
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QDialog *d = dialogDeschis(tab.get(), u"dialogRegistru"_s);
        QVERIFY(d);
        QVERIFY(d->windowTitle().contains(nume));
        scrie(d, u"numar"_s, u"77"_s);
        salveazaDialog(tab.get(), d);
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Verde);
        // The reload after the save fills the model again, and the current row must still be 2.
        QCOMPARE(lista->randCurent(), 2);
        QVERIFY(lista->model()->rand(2).subtitlu.startsWith(u"Nr: 77"_s));

        // The menu is asked for on row 0 while row 2 was current, and the form must belong to the
        // menu's row.
        QVERIFY(lista_fixture::dinMeniu(lista, 0, u"Editează"_s));
        d = dialogDeschis(tab.get(), u"dialogRegistru"_s);
        QVERIFY(d);
        QVERIFY(d->windowTitle().contains(diriginte::numeDialog(tab->elevi().at(0))));
        test_fixture::apasa(d, u"anuleaza"_s);
    }
};

QTEST_MAIN(TstDiriginteTabs)
#include "tst_diriginte_tabs.moc"
