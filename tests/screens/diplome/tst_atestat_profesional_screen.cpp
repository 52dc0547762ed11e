/*
 * Drives the certificates screen against a demo server and checks both what the widgets show and
 * which requests the server recorded. Each test that needs the screen opens a fresh one, finds its
 * controls by object name, presses them, and waits for the state, the message or the request count
 * to change. Replies that the demo handlers would not give, such as refusals, late answers or
 * malformed bodies, are injected just before the step that meets them. The server, the selected
 * school year, the router and the capitals preference outlive a single test, so a test that
 * changes the year, the route stack or the list of pupils puts it back. The expected three rows
 * and their ids depend on that.
 */
#include "screens/diplome/atestat_profesional_screen.h"

#include "core/overprint/diplome_prefs.h"
#include "core/router.h"
#include "screens/diplome/dialog_adauga_elev_atestat.h"
#include "screens/diplome/diplome_test_util.h"
#include "screens/overprint/dialog_date_overprint.h"
#include "screens/overprint/overprint_print_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/pauza_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::dialogDeschis;
using test_fixture::fault;

// Reads the message from the last snack bar in child order, because an earlier message may still
// be among the children when a newer one is added. The class is matched by name through the
// meta-object, so its type is not needed here.
QString snackAtestat(QWidget *host)
{
    const auto bare = host->findChildren<QLabel *>();
    for (auto it = bare.crbegin(); it != bare.crend(); ++it)
        if ((*it)->inherits("kit::SnackBar"))
            return (*it)->text();
    // An empty string means that no snack bar exists, which lets a test wait for any message at
    // all.
    return {};
}

// Counts rows only while the list is showing: a model that still holds rows behind an error or an
// empty-list text counts as 0. isVisibleTo asks about the list relative to the screen, so the
// screen's own visibility does not matter.
int carduriAtestat(AtestatProfesionalScreen *ecran)
{
    return ecran->lista()->isVisibleTo(ecran) ? ecran->lista()->model()->rowCount() : 0;
}

// The rows' lines, and the rows marked invalid (the error icon, the line red).
QStringList liniiAtestat(AtestatProfesionalScreen *ecran)
{
    return lista_fixture::subtitluri(ecran->lista());
}

// Both marks must be present for a row to count; an error icon with the line in another colour
// adds 0.
int cnpInvalideAtestat(AtestatProfesionalScreen *ecran)
{
    int n = 0;
    for (const kit::RandCard &r : ecran->lista()->model()->randuri())
        n += r.iconSubtitlu == u"error" && r.culoareSubtitlu == QColor(0xFFD32F2F) ? 1 : 0;
    return n;
}

} // namespace

// One demo server serves the whole run, and Qt Test runs the slots in the order of their
// declaration, so whatever a test leaves on the server is there for the next one.
class TstAtestatProfesionalScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Returns only after the first load has ended, so a test can count rows and requests without
    // racing that load.
    std::unique_ptr<AtestatProfesionalScreen> deschide()
    {
        auto ecran = std::make_unique<AtestatProfesionalScreen>();
        ecran->resize(1100, 700);
        ecran->show();
        // QTRY_VERIFY returns without a value when it fails, which does not compile in a function
        // that returns a pointer; the lambda gives it a void function to leave. After a time-out
        // the test is marked failed, yet the screen is still returned.
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

    // The session is filled in first because the screen refuses to open the dialog without one.
    // Callers check the returned pointer before using it.
    DialogAdaugaElevAtestat *deschideAdaugare(AtestatProfesionalScreen *ecran, const QString &sesiune)
    {
        ecran->findChild<QLineEdit *>(u"sesiuneAdaugare"_s)->setText(sesiune);
        ecran->findChild<QPushButton *>(u"adaugaElevAtestat"_s)->click();
        return dialogDeschis<DialogAdaugaElevAtestat>(ecran, u"dialogAdaugaElev"_s);
    }

    // An empty session picks index 0, the entry for all sessions; another text is looked up among
    // the entries.
    static void selecteazaSesiunea(AtestatProfesionalScreen *ecran, const QString &sesiune)
    {
        auto *sesiuni = ecran->findChild<QComboBox *>(u"filtruSesiuneAtestat"_s);
        sesiuni->setCurrentIndex(sesiune.isEmpty() ? 0 : sesiuni->findText(sesiune));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to start the filtering.
        Q_EMIT sesiuni->activated(sesiuni->currentIndex());
    }

private Q_SLOTS:
    // When this check fails Qt Test runs none of the tests, as they all need the signed-in user
    // and year 5.
    void initTestCase() { QVERIFY(diplome_test::pregateste()); }
    // Runs before each test: a fault that an earlier test injected but did not use would otherwise
    // answer the wrong request, and capitalsPrintAndDelete leaves the capitals preference on.
    void init()
    {
        m_demo.server.clearFaults();
        DiplomePrefs::setMajuscule(false);
    }

    void listShowsRowsAndFiltersBySession()
    {
        auto ecran = deschide();
        QCOMPARE(carduriAtestat(ecran.get()), 3);
        QCOMPARE(test_fixture::texte(ecran.get(), u"antetAtestate"_s).first(), u"An școlar 2025/2026 • 3 atestate"_s);
        const QStringList linii = liniiAtestat(ecran.get());
        // A series and no number: the separator, the series and a trailing blank.
        QCOMPARE(linii.at(0), u"5060809044615  ·  iunie 2026  ·  Tehnician în informatică  ·  AT "_s);
        // With a number present the series is followed by it: "AT" and "0042" give "AT 0042".
        QCOMPARE(linii.at(1), u"6061212044639  ·  iunie 2026  ·  Tehnician în turism  ·  AT 0042"_s);
        // This CNP has twelve digits instead of thirteen, so it is the one row counted as invalid
        // below. Its missing qualification and series leave no empty places between separators.
        QCOMPARE(linii.at(2), u"506090904465  ·  august 2026"_s);
        QCOMPARE(cnpInvalideAtestat(ecran.get()), 1);
        // Four buttons of 50 px with 19-px icons, "Goluri" on its disc, the line in size 11.
        const kit::RandCard &r = ecran->lista()->model()->rand(0);
        // The action zones are computed from the row's rectangle in the view, so the widths
        // checked are those of the row as laid out.
        const QRect rand = ecran->lista()->vedere()->visualRect(ecran->lista()->model()->index(0));
        QCOMPARE(r.iconActiune, 19);
        QCOMPARE(r.marimeSubtitlu, 11.0);
        for (int i = 0; i < r.actiuni.size(); ++i) {
            QCOMPARE(kit::DelegatCard::zonaActiune(r, rand, i).width(), 50);
            QCOMPARE(r.actiuni.at(i).disc, r.actiuni.at(i).cheie == u"goluriAtestat");
        }
        saveScreenshot(ecran.get(), u"atestat_lista"_s);

        // Filtering by session is the server's work: one row comes back for "august 2026", and the
        // request must carry the session as typed in the list.
        selecteazaSesiunea(ecran.get(), u"august 2026"_s);
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 1);
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"sesiunea"_s), u"august 2026"_s);
        selecteazaSesiunea(ecran.get(), QString());
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 3);
        // For all sessions the parameter is left out of the query altogether, not sent empty.
        QVERIFY(!m_demo.server.last(u"lista"_s).query.hasQueryItem(u"sesiunea"_s));
    }

    void searchIsLocalWithCapitalsAndDiacritics()
    {
        auto ecran = deschide();
        // The next list reply is replaced by three rows chosen for the search: one name with "Ș",
        // the same name with a plain "S", and one with "ION" in a separate full-name field.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[
            {"id":1,"nume":"Șerban","prenume":"Ana","cnp":"1"},{"id":2,"nume":"Serban","prenume":"Radu","cnp":"2"},
            {"id":3,"nume":"Pop","prenume":"Ion","nume_prenume":"POP ION","cnp":"3"}],"sesiuni":[]}})"));
        QTRY_VERIFY(!ecran->stare().incarca);
        awaitVoid(ecran->load());
        // Taken after the reload, so that request is already counted and a single further one,
        // caused by typing, would break the last check.
        const int cereri = m_demo.server.count(u"lista"_s);
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautaAtestate"_s);
        // Only the third row contains these letters; neither Șerban Ana nor Serban Radu does.
        cautare->setText(u"ION"_s);
        QCOMPARE(carduriAtestat(ecran.get()), 1);
        // The small letter finds the capital "Ș", so case is ignored for letters with diacritics
        // too, while the plain "S" of Serban Radu is not taken for it.
        cautare->setText(u"ș"_s);
        QCOMPARE(lista_fixture::titluri(ecran->lista()), QStringList{u"Șerban Ana"_s});
        // The reverse holds as well: plain letters do not find "Șerban". Diacritics are compared,
        // not stripped.
        cautare->setText(u"serban"_s);
        QCOMPARE(lista_fixture::titluri(ecran->lista()), QStringList{u"Serban Radu"_s});
        cautare->setText(u"zzz"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"golAtestate"_s)->isVisible());
        QCOMPARE(m_demo.server.count(u"lista"_s), cereri);
    }

    void withoutAYearNothingIsAsked()
    {
        // Keeps the whole object of year 5, because the provider is shared by the tests and the
        // same year has to be selected again at the end.
        QJsonObject selectat;
        for (const QJsonObject &a : anScolarProvider().state().ani)
            if (a.value(u"id_an_scolar"_s).toInt() == 5)
                selectat = a;
        // An empty object deselects the year before the screen is built, so the screen meets the
        // missing year in its very first load.
        anScolarProvider().selectAn({});
        auto ecran = deschide();
        QCOMPARE(test_fixture::texte(ecran.get(), u"eroareAtestate"_s).first(),
                 u"Selectați un an școlar din meniul principal."_s);
        QVERIFY(test_fixture::texte(ecran.get(), u"antetAtestate"_s).first().startsWith(u"An școlar — • 0"_s));
        // With the session filled in, the missing year is the only reason left to refuse, and the
        // message must name it.
        ecran->findChild<QLineEdit *>(u"sesiuneAdaugare"_s)->setText(u"iunie 2026"_s);
        ecran->findChild<QPushButton *>(u"adaugaElevAtestat"_s)->click();
        QCOMPARE(snackAtestat(ecran.get()), u"Selectați un an școlar."_s);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComuneAtestat"_s), Qt::LeftButton);
        QTRY_COMPARE(snackAtestat(ecran.get()), u"Selectați un an școlar."_s);
        // The message alone would not prove that the common-data dialog stayed closed.
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogDateComuneAtestat"_s));
        // The header follows the year; the list is not reloaded by it.
        anScolarProvider().selectAn(selectat);
        QVERIFY(test_fixture::texte(ecran.get(), u"antetAtestate"_s).first().startsWith(u"An școlar 2025/2026"_s));
    }

    void anEmptySessionFieldOpensNoDialog()
    {
        auto ecran = deschide();
        // Blanks alone count as an empty session; a test on the raw text would let them through.
        ecran->findChild<QLineEdit *>(u"sesiuneAdaugare"_s)->setText(u"   "_s);
        ecran->findChild<QPushButton *>(u"adaugaElevAtestat"_s)->click();
        QCOMPARE(snackAtestat(ecran.get()), u"Completați „Sesiunea\" (sus) înainte de a adăuga elevi."_s);
        QVERIFY(!ecran->findChild<DialogAdaugaElevAtestat *>());
    }

    void addDialogSearchWaitsAndCounts()
    {
        auto ecran = deschide();
        // The blanks around the session are there to be trimmed: the title below shows it without
        // them.
        auto *d = deschideAdaugare(ecran.get(), u" iunie 2026 "_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă elev — sesiunea „iunie 2026\""_s);
        // Captured without its frame the dialog still shows its title, bold like every dialog's.
        auto *titlu = d->findChild<QLabel *>(u"titluDialog"_s);
        QVERIFY(titlu && titlu->isVisible() && titlu->text() == d->windowTitle());
        QVERIFY(titlu->font().bold());
        auto *text = d->findChild<QLineEdit *>(u"cautaElev"_s);
        // The later counts are relative to this one, since the server has been counting since the
        // run began.
        const int inainte = m_demo.server.count(u"cauta_elev"_s);
        // One letter: the results empty, nothing sent.
        QTest::keyClicks(text, u"s"_s);
        // An unwanted search would leave only after the pause, so the count is compared once the
        // pause is over and late replies have had time to arrive.
        QTRY_VERIFY(!test_fixture::Pauza(d, 350).ruleaza());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"cauta_elev"_s), inainte);
        QVERIFY(test_fixture::texte(d, u"indiciuCautare"_s).size() == 1);
        // Two quick letters: one search, 350 ms after the last.
        QTest::keyClicks(text, u"e"_s);
        const test_fixture::Pauza pauza(d, 350);
        QVERIFY(pauza.ruleaza());
        // Right after the second letter nothing may have been sent yet; the single request comes
        // when the pause has passed and carries both letters, "se".
        QCOMPARE(m_demo.server.count(u"cauta_elev"_s), inainte);
        QTRY_COMPARE(m_demo.server.count(u"cauta_elev"_s), inainte + 1);
        QVERIFY(pauza.aTrecut());
        QCOMPARE(m_demo.server.last(u"cauta_elev"_s).query.queryItemValue(u"q"_s), u"se"_s);
        QTRY_VERIFY(!d->cauta());
        QCOMPARE(d->rezultate().size(), 1); // "Serban Radu"; "Șerban" does not match "se"
        QVERIFY(!pauza.ruleaza());
        // A second search started by the first of the letters would show up here, after the pause
        // and the reply.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"cauta_elev"_s), inainte + 1);

        // An older reply that arrives after a newer search is dropped.
        m_demo.server.injectFault(u"cauta_elev"_s,
                                  fault(200, R"({"success":true,"data":{"elevi":[{"nume_complet":"Vechi","cnp":"1"}]}})", 400));
        text->setText(u"vechi"_s);
        // Return starts the search for the text as it stands, so the two requests can be placed
        // one after the other.
        QTest::keyClick(text, Qt::Key_Return);
        // The request for "vechi" must have reached the server before the next text is entered;
        // otherwise the delayed reply could be given to the search for "vasile".
        QTRY_COMPARE(m_demo.server.count(u"cauta_elev"_s), inainte + 2);
        text->setText(u"vasile"_s);
        QTest::keyClick(text, Qt::Key_Return);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!d->cauta());
        // The late reply also holds one pupil, so the size alone would not tell the two apart; the
        // name does.
        QCOMPARE(d->rezultate().size(), 1);
        QCOMPARE(d->rezultate().first().value(u"nume_complet"_s).toString(), u"Vasile Ion"_s);
        d->reject();
    }

    void addingReports409AndReloadsOnlyAfterAnAdd()
    {
        auto ecran = deschide();
        auto *d = deschideAdaugare(ecran.get(), u"iunie 2026"_s);
        QVERIFY(d);
        auto *text = d->findChild<QLineEdit *>(u"cautaElev"_s);
        text->setText(u"vasile"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_COMPARE(d->lista()->model()->rowCount(), 1);
        // Vasile Ion already has a certificate this year, so the server refuses him as a
        // duplicate. The message names him and the results are emptied, as there is nothing to
        // retry.
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"adaugaElev"_s));
        QTRY_COMPARE(snackAtestat(d), u"Vasile Ion este deja pe lista atestatelor pentru acest an."_s);
        QVERIFY(d->rezultate().isEmpty());
        // Closing a dialog that added nobody must not reload the list: the count is taken before
        // the closing and compared once the client has nothing more in progress.
        const int liste = m_demo.server.count(u"lista"_s);
        d->findChild<QPushButton *>(u"inchideAdauga"_s)->click();
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"lista"_s), liste);

        d = deschideAdaugare(ecran.get(), u"iunie 2026"_s);
        QVERIFY(d);
        text = d->findChild<QLineEdit *>(u"cautaElev"_s);
        text->setText(u"dobre"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_COMPARE(d->lista()->model()->rowCount(), 1);
        // A refusal that arrives with status 200 and success false must be treated as a failure,
        // with the server's message appended to the screen's own.
        m_demo.server.injectFault(u"adauga"_s, fault(200, R"({"success":false,"message":"Eroare CNP."})"));
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"adaugaElev"_s));
        QTRY_COMPARE(snackAtestat(d), u"Nu am putut adăuga Dobre Elena: Eroare CNP."_s);
        // The pupil stays in the results after this refusal, so the same button can be pressed
        // again; the fault is used up and the second press reaches the demo handler.
        QCOMPARE(d->rezultate().size(), 1);
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"adaugaElev"_s));
        QTRY_COMPARE(snackAtestat(d), u"Adăugat: Dobre Elena"_s);
        QVERIFY(d->rezultate().isEmpty());
        // The whole object is compared, so an additional key in the request fails the test as well
        // as a missing one.
        QCOMPARE(m_demo.server.last(u"adauga"_s).json.toObject(),
                 (QJsonObject{{u"cnp"_s, u"6060211044581"_s}, {u"id_an_scolar"_s, 5}, {u"sesiunea"_s, u"iunie 2026"_s}}));
        d->reject();
        // This time a pupil was added, so the closing reloads the list: the three demo rows and
        // Dobre make 4.
        QTRY_COMPARE(ecran->stare().inregistrari.size(), 4);
        // Removes the added pupil through the service, since later tests expect three rows.
        for (const QJsonObject &a : ecran->stare().inregistrari)
            if (a.value(u"nume"_s).toString() == u"Dobre")
                awaitVoid(ApiService::instance().atestatSterge(a.value(u"id"_s).toInt()));
    }

    // "Închide" closes at once while an add runs; the same pupil pressed twice is sent twice and
    // the server files him once; the add that lands after the closing still reloads the list.
    void closingDuringAnAddStillListsThePupil()
    {
        auto ecran = deschide();
        const int inainte = ecran->stare().inregistrari.size();
        // The dialog is destroyed while the test still refers to it; QPointer turns null then,
        // which is checked further down.
        QPointer<DialogAdaugaElevAtestat> d = deschideAdaugare(ecran.get(), u"iunie 2026"_s);
        QVERIFY(d);
        auto *text = d->findChild<QLineEdit *>(u"cautaElev"_s);
        QTest::keyClicks(text, u"dobre"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_COMPARE(d->lista()->model()->rowCount(), 1);
        const int adaugari = m_demo.server.count(u"adauga"_s);
        // With handler set the fault only delays: the demo handler still processes the request, so
        // the pupil is really filed and the empty body is not the reply.
        demo::Fault lent = fault(200, {}, 400);
        lent.handler = true;
        m_demo.server.injectFault(u"adauga"_s, lent);
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"adaugaElev"_s));
        QVERIFY(lista_fixture::apasaActiune(d->lista(), 0, u"adaugaElev"_s));
        // Both presses must have reached the server before the dialog is closed, or the closing
        // would not fall during an add.
        QTRY_COMPARE(m_demo.server.count(u"adauga"_s), adaugari + 2);
        auto *inchide = d->findChild<QPushButton *>(u"inchideAdauga"_s);
        QVERIFY(inchide->isEnabled());
        // Taken before the closing, so a higher count later proves that the reload came after it.
        const int liste = m_demo.server.count(u"lista"_s);
        QTest::mouseClick(inchide, Qt::LeftButton);
        // Checked without waiting: the dialog has to be hidden by the click itself, not by the end
        // of the adds.
        QVERIFY(!d->isVisible());
        QTRY_COMPARE(ecran->stare().inregistrari.size(), inainte + 1);
        QTRY_VERIFY(!d);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"adauga"_s), adaugari + 2);
        QVERIFY(m_demo.server.count(u"lista"_s) > liste);
        // Checked again after the late replies: two requests for one pupil still leave one new
        // row, not two.
        QTRY_COMPARE(ecran->stare().inregistrari.size(), inainte + 1);
        // The demo list goes back to its three rows for the tests that follow.
        for (const QJsonObject &a : ecran->stare().inregistrari)
            if (a.value(u"nume"_s).toString() == u"Dobre")
                awaitVoid(ApiService::instance().atestatSterge(a.value(u"id"_s).toInt()));
    }

    void commonDataOpensOnlyAfterItsRead()
    {
        auto ecran = deschide();
        // An HTML error page stands for a read that fails without any JSON to take a message from.
        m_demo.server.injectFault(u"template_get"_s, fault(500, "<html>eroare</html>", QByteArray("text/html")));
        const int scrieri = m_demo.server.count(u"template_set"_s);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComuneAtestat"_s), Qt::LeftButton);
        QTRY_VERIFY(!snackAtestat(ecran.get()).isEmpty());
        // A form opened after a failed read would show blank fields, and saving it would write
        // them over the stored data; hence neither a dialog nor a template_set request is allowed.
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogDateComuneAtestat"_s));
        QCOMPARE(m_demo.server.count(u"template_set"_s), scrieri);
    }

    // Each row gives the session chosen, an optional reply to the apply, the button's text and the
    // final message. Two of the three demo certificates belong to "iunie 2026", hence 2 with the
    // session and 3 without. An empty reply leaves the answer to the demo handler; a reply that
    // lacks the count is reported as 0.
    void commonDataSavesAndApplies_data()
    {
        QTest::addColumn<QString>("sesiune");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("a session") << u"iunie 2026"_s << QByteArray() << u"Salvează + aplică (sesiunea iunie 2026)"_s
                                   << u"Date comune salvate și aplicate la 2 atestate (sesiunea iunie 2026)."_s;
        QTest::newRow("all sessions") << QString() << QByteArray() << u"Salvează + aplică la toți"_s
                                      << u"Date comune salvate și aplicate la 3 atestate."_s;
        QTest::newRow("a reply without a count") << QString() << QByteArray(R"({"success":true})")
                                                 << u"Salvează + aplică la toți"_s
                                                 << u"Date comune salvate și aplicate la 0 atestate."_s;
    }
    void commonDataSavesAndApplies()
    {
        QFETCH(QString, sesiune);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, eticheta);
        QFETCH(QString, mesaj);
        auto ecran = deschide();
        if (!sesiune.isEmpty()) {
            selecteazaSesiunea(ecran.get(), sesiune);
            // Waits for the filter as well as for the end of the load, because the dialog takes
            // its scope from the filter.
            QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().sesiuneFiltru);
        }
        if (!raspuns.isEmpty())
            m_demo.server.injectFault(u"template_apply"_s, fault(200, raspuns));
        // Stores one key that the form has and one that it lacks: "cif" must appear in its field,
        // while "extra" must be absent from what is saved.
        awaitVoid(ApiService::instance().atestatTemplateSet(5, QJsonObject{{u"cif"_s, u"123"_s}, {u"extra"_s, u"x"_s}}));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComuneAtestat"_s), Qt::LeftButton);
        auto *d = dialogDeschis(ecran.get(), u"dialogDateComuneAtestat"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"comun_cif"_s)->text(), u"123"_s);
        QCOMPARE(d->findChildren<QLineEdit *>().size(), 17);
        auto *aplica = d->findChild<QPushButton *>(u"aplicaDateComuneAtestat"_s);
        QCOMPARE(aplica->text(), eticheta);
        d->findChild<QLineEdit *>(u"comun_dobandind"_s)->setText(u"  Tehnician  "_s);
        saveScreenshot(d, u"atestat_date_comune"_s);
        aplica->click();
        QTRY_COMPARE(snackAtestat(ecran.get()), mesaj);
        const QJsonObject date = m_demo.server.last(u"template_set"_s).json.toObject().value(u"date"_s).toObject();
        // All 17 fields are sent, the empty ones too, so clearing a field also clears what was
        // stored.
        QCOMPARE(date.size(), 17);
        QCOMPARE(date.value(u"dobandind"_s).toString(), u"Tehnician"_s);
        QVERIFY(!date.contains(u"extra"_s));
        const QJsonObject aplicat = m_demo.server.last(u"template_apply"_s).json.toObject();
        QCOMPARE(aplicat.value(u"sesiunea"_s).toString(), sesiune);
        // value() gives an empty string for a missing key too, so the presence of the key is
        // checked separately: for all sessions it must not be sent.
        QCOMPARE(aplicat.contains(u"sesiunea"_s), !sesiune.isEmpty());
    }

    void commonDataSaveAloneAndItsFailure()
    {
        auto ecran = deschide();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComuneAtestat"_s), Qt::LeftButton);
        auto *d = dialogDeschis(ecran.get(), u"dialogDateComuneAtestat"_s);
        QVERIFY(d);
        // Counted before both halves of the test: neither the plain save nor the refused one may
        // start an apply.
        const int aplicari = m_demo.server.count(u"template_apply"_s);
        d->findChild<QPushButton *>(u"salveazaDateComuneAtestat"_s)->click();
        QTRY_COMPARE(snackAtestat(ecran.get()), u"Date comune salvate (se aplică la următorul elev adăugat)."_s);
        QCOMPARE(m_demo.server.count(u"template_apply"_s), aplicari);

        m_demo.server.injectFault(u"template_set"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComuneAtestat"_s), Qt::LeftButton);
        d = dialogDeschis(ecran.get(), u"dialogDateComuneAtestat"_s);
        QVERIFY(d);
        // This button saves first and applies second. When the save is refused the apply is not
        // sent, and the dialog stays open with the error inside it.
        d->findChild<QPushButton *>(u"aplicaDateComuneAtestat"_s)->click();
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Eroare salvare date comune."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(m_demo.server.count(u"template_apply"_s), aplicari);
        d->reject();
    }

    void fieldsDialogGroupsByFirstAppearanceAndKeepsAFailedSaveOpen()
    {
        auto ecran = deschide();
        // The reply puts the signatures before the identity group, leaves out the label of "cnp",
        // and gives "loc_judet" neither label nor group. The groups must keep this order, with the
        // ungrouped field under "Alte câmpuri".
        m_demo.server.injectFault(u"campuri_diploma"_s, fault(200, R"({"success":true,"data":{"campuri":[
            {"col":"nume","valoare":"Vasile","eticheta":"Nume","grup":"Semnături","gol":false},
            {"col":"cnp","valoare":"5060809044615","grup":"Identitate elev","gol":false},
            {"col":"loc_judet","valoare":"","gol":true}]}})"));
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"toateCampurileAtestat"_s));
        auto *d = dialogDeschis<DialogCampuriOverprint>(ecran.get(), u"dialogCampuri"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Toate câmpurile de pe atestat"_s);
        QCOMPARE(test_fixture::texte(d, u"grupCampuri"_s),
                 (QStringList{u"Semnături"_s, u"Identitate elev"_s, u"Alte câmpuri"_s}));
        // The blanks have two uses: after the refused save the field must still show them, and the
        // accepted save must send "Demo" without them.
        d->findChild<QLineEdit *>(u"camp_loc_judet"_s)->setText(u" Demo "_s);
        m_demo.server.injectFault(u"update"_s, fault(200, R"({"success":false})"));
        d->findChild<QPushButton *>(u"salveazaDialog"_s)->click();
        QTRY_COMPARE(d->eroare(), u"Eroare la salvare."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(u"camp_loc_judet"_s)->text(), u" Demo "_s);
        // The fault was used by the first press, so the same open dialog now saves through the
        // demo handler.
        d->findChild<QPushButton *>(u"salveazaDialog"_s)->click();
        QTRY_COMPARE(snackAtestat(ecran.get()), u"Salvat."_s);
        // The request carries the row's id and all the fields of the form, including the two that
        // were not edited.
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject(),
                 (QJsonObject{{u"id"_s, 501}, {u"nume"_s, u"Vasile"_s}, {u"cnp"_s, u"5060809044615"_s},
                              {u"loc_judet"_s, u"Demo"_s}}));
    }

    void emptyFieldsOnlyAndNothingEmpty()
    {
        auto ecran = deschide();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 1, u"goluriAtestat"_s));
        auto *d = dialogDeschis<DialogCampuriOverprint>(ecran.get(), u"dialogCampuri"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Completează golurile"_s);
        // Any field shown here that already holds text would mean that the filter for empty ones
        // let it through.
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        d->reject();

        // Here "gol" is the number 1, not the boolean true, and such a field is not taken as
        // empty; with no other field left, a message box appears instead of the form.
        m_demo.server.injectFault(u"campuri_diploma"_s,
                                  fault(200, R"({"success":true,"data":{"campuri":[{"col":"nume","gol":1}]}})"));
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 1, u"goluriAtestat"_s));
        auto *box = dialogDeschis<QMessageBox>(ecran.get(), u"informareCampuri"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Nicio poziție goală pe atestat pentru acest elev. ✅"_s);
        box->buttons().first()->click();

        // A failed read must not be mistaken for "nothing empty": it gives an error message and
        // opens no form.
        m_demo.server.injectFault(u"campuri_diploma"_s, fault(200, R"({"success":false})"));
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 1, u"goluriAtestat"_s));
        QTRY_COMPARE(snackAtestat(ecran.get()), u"Eroare câmpuri."_s);
        QVERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
    }

    void olderListRepliesAreDropped()
    {
        auto ecran = deschide();
        // The old reply holds a single row, so a list of 1 at the end would show that it had
        // overwritten the newer list of 3.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[{"id":1,"nume":"Vechi"}],"sesiuni":[]}})", 400));
        ecran->load();
        // The stalled request is in before the newer one leaves.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        // Both loads are now under way; the reply to this one comes first, and the held one
        // arrives when it is already out of date.
        ecran->load();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarca);
        QCOMPARE(ecran->stare().inregistrari.size(), 3);

        // A failed load keeps the count of the previous one in the header.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[1]}})"));
        awaitVoid(ecran->load());
        QVERIFY(!test_fixture::texte(ecran.get(), u"eroareAtestate"_s).first().isEmpty());
        QVERIFY(test_fixture::texte(ecran.get(), u"antetAtestate"_s).first().endsWith(u"• 3 atestate"_s));
    }

    void capitalsPrintAndDelete()
    {
        auto ecran = deschide();
        // init() has turned the preference off, so one click must turn it on and store it.
        ecran->findChild<QPushButton *>(u"majusculeAtestat"_s)->click();
        QVERIFY(DiplomePrefs::getMajuscule());
        // Printing is checked by the route it pushes: the stack grows by exactly one, and the pop
        // restores the router that the tests share.
        const qsizetype inainte = routerProvider().stack().size();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"tiparesteAtestat"_s));
        QCOMPARE(routerProvider().stack().size(), inainte + 1);
        routerProvider().pop();

        m_demo.server.injectFault(u"sterge"_s, fault(200, R"({"success":false,"message":"Atestat tipărit."})"));
        // The last row is Neagu Paul, id 503; the box must name him with his CNP so that the user
        // sees whom the deletion concerns.
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), ecran->lista()->model()->rowCount() - 1, u"stergeAtestat"_s));
        auto *box = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergereAtestat"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Ștergeți atestatul?"_s);
        QCOMPARE(box->text(), u"Neagu Paul (506090904465)"_s);
        // The button is found by its text, as the order of a message box's buttons depends on the
        // platform.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Șterge")
                b->click();
        QTRY_COMPARE(snackAtestat(ecran.get()), u"Atestat tipărit."_s);
        QCOMPARE(m_demo.server.last(u"sterge"_s).json.toObject().value(u"id"_s).toInt(), 503);
        // A refused deletion keeps the row on the screen.
        QCOMPARE(ecran->stare().inregistrari.size(), 3);
    }
};

// Creates the QApplication that the widgets and the theme need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAtestatProfesionalScreen)
#include "tst_atestat_profesional_screen.moc"
