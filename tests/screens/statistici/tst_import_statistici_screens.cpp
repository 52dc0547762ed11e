/*
 * Drives the BAC and report-400 import screens by mouse clicks against a demo server, checking
 * both what the user sees and what the server received. A test queues a workbook in a picker,
 * shows the screen, clicks import, answers the confirmation dialog, then reads the snack, the
 * labels and the recorded request. Widgets are found by object name, so those names are part of
 * what is tested. The tests share one server, whose faults, request log and stored imports are
 * reset before each of them. Replies arrive through the event loop, so their effects are polled
 * for.
 */
#include "screens/statistici/import_bac_screen.h"
#include "screens/statistici/import_stat400_screen.h"

#include "app/startup.h"
#include "core/app_theme.h"
#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_ordonat.h"
#include "platform/ui/file_dialogs.h"
#include "screens/statistici/statistici_ui.h"
#include "support/demo_fixture.h"
#include "support/registre_statistici.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/inel_progres.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::dialogDeschis;
using test_fixture::fault;

// An empty result stands for "nothing was said", which the cancel case relies on.
QString mesajImport(QWidget *ecran)
{
    return test_fixture::ultimulSnack(ecran);
}

// The workbook travels as bytes in memory under a fixed path. The unreadable-file case builds its
// own PickedFile instead, with no bytes and a path that does not exist.
platform::PickedFile fisierImport(const QByteArray &continut)
{
    return {u"/demo/registru.xlsx"_s, u"registru.xlsx"_s, continut};
}

// A mouse click on the shown, enabled button of this name.
void clic(QWidget *root, const QString &name)
{
    auto *b = root->findChild<QPushButton *>(name);
    // A failed check returns from this helper alone: the failure is recorded, but the calling test
    // runs on to its next line.
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Confirms (or declines) the dialog the screen opened, by a click, and gives its text.
QString raspundeDialog(QWidget *ecran, bool da)
{
    // Call this after the click that opens the dialog, because the lookup is made once and does
    // not wait.
    auto *dialog = dialogDeschis<statistici_ui::DialogStatistici>(ecran, u"dialogStatistici"_s);
    // Without a dialog the result is empty, so a caller that compares the text fails there, while
    // one that ignores it goes on unanswered.
    if (!dialog)
        return {};
    // The text is taken before the click that answers the dialog, so the result does not depend on
    // the dialog outliving its answer.
    const QString text = dialog->findChild<QLabel *>(u"textDialog"_s)->text();
    clic(dialog, da ? u"confirma"_s : u"renunta"_s);
    return text;
}

// The stand-in's picker, noting what the screen showed while it was open.
class DialoguriUrmarite final : public platform::FileDialogs
{
public:
    // Answers are queued here ahead of the click that opens the picker. With none queued the
    // picker acts as cancelled.
    platform::FakeFileDialogs raspunsuri;
    // Not owned, and may be null, in which case nothing is noted. It is set after construction
    // because the tests declare the picker before the screen, so the picker is destroyed last.
    QWidget *ecran = nullptr;
    QString progresLaAlegere;
    // Starts at the opposite of the expected value, as does the flag below, so a picker that was
    // never opened fails the test instead of passing it.
    bool importPornitLaAlegere = true;
    bool inelLaAlegere = false;   // the turning ring shown beside the message, no bar

    std::optional<platform::PickedFile> openFile(QWidget *parent, const QString &title, const QStringList &filters) override
    {
        // The notes are taken before the call is forwarded, while the click is still being
        // handled. The tests can therefore check this moment after the click has returned and the
        // screen has moved on.
        if (ecran) {
            auto *rand = ecran->findChild<statistici_ui::RandProgres *>();
            progresLaAlegere = rand->mesaj();
            auto *inel = rand->findChild<kit::InelProgres *>(u"inelProgres"_s);
            // All three conditions must hold: the ring exists, it is really on screen, and no
            // progress bar sits in the same row.
            inelLaAlegere = inel && inel->isVisible() && !rand->findChild<QProgressBar *>();
            importPornitLaAlegere = ecran->findChild<QPushButton *>(u"importa"_s)->isEnabled();
        }
        return raspunsuri.openFile(parent, title, filters);
    }
    // From here on the calls are only forwarded. The notes belong to openFile, the call the import
    // button makes.
    QList<platform::PickedFile> openFiles(QWidget *parent, const QString &title, const QStringList &filters) override
    {
        return raspunsuri.openFiles(parent, title, filters);
    }
    QString pickPath(QWidget *parent, const QString &title, const QStringList &filters) override
    {
        return raspunsuri.pickPath(parent, title, filters);
    }
    QString saveAs(QWidget *parent, const QString &title, const QString &name, const QStringList &filters) override
    {
        return raspunsuri.saveAs(parent, title, name, filters);
    }
    QString pickFolder(QWidget *parent, const QString &title) override { return raspunsuri.pickFolder(parent, title); }
};

} // namespace

// One demo server and one login last for the whole run, while init() clears what a test leaves on
// the server. A new test can rely on an empty import store, but must queue its own picker answers
// and faults.
class TstImportStatisticiScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Replaces just the imports inside the statistics document, so the other data kept there
    // survives. The object edited here is a local copy, hence the write back at the end.
    void golesteImporturi()
    {
        QJsonObject doc = m_demo.server.store().document(u"statistici"_s);
        doc.insert(u"importuri"_s, QJsonObject());
        m_demo.server.store().setDocument(u"statistici"_s, doc);
    }

    // Shows the screen with the test's picker and waits for its status load.
    template<typename Ecran>
    void arata(Ecran &ecran, platform::FileDialogs &dialoguri, const QString &status)
    {
        // The picker has to be in place before the first click on import. It must also outlive the
        // screen, which is handed a plain pointer.
        ecran.setFileDialogs(&dialoguri);
        ecran.resize(900, 700);
        ecran.show();
        // Waits until the status request is in the server's log, which is not yet its reply. This
        // works because init() empties the log; otherwise a request from an earlier test would end
        // the wait at once.
        QTRY_VERIFY(!m_demo.server.last(status).path.isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard paths to separate test locations, so the run does not touch
        // the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The login comes before the school year is loaded. The year then appears in the dialog
        // texts as 2025/2026.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        // Runs before each test function. Faults not used up by an earlier test would otherwise
        // answer this one's requests, and old log entries would satisfy its checks.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        golesteImporturi();
    }

    // Follows one session through its whole life: chosen, imported, listed, then deleted once with
    // a refusal in the dialog and once for real.
    void bacImportThenDeleteASession()
    {
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(6))});
        ImportBacScreen ecran;
        arata(ecran, dialoguri, u"stat_bac_status"_s);
        QCOMPARE(test_fixture::texte(&ecran, u"nimicImportat"_s), QStringList{u"Nimic importat încă."_s});
        QVERIFY(!ecran.findChild<QPushButton *>(u"stergeTot"_s)->isVisible());

        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă rezultatele — sesiunea iulie"_s);
        // July is selected at first. August is chosen so that the label, the dialog and the
        // request all have to follow the list, which the default could not show.
        QVERIFY(test_fixture::alegeInLista(ecran.findChild<QComboBox *>(u"sesiune"_s), u"august"_s));
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă rezultatele — sesiunea august"_s);
        clic(&ecran, u"importa"_s);
        QCOMPARE(dialoguri.requests.first().title,
                 u"Selectează fișierul cu rezultatele la bac (.xlsx) — sesiunea august"_s);
        QVERIFY(dialoguri.requests.first().awaited); // no nested event loop in the import
        // The 6 comes from the workbook built above. The file is thus read and counted before the
        // user is asked, and nothing is sent until the answer is yes.
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Imporți 6 candidați pentru sesiunea august, anul 2025/2026.\n\nÎnlocuiește complet datele acestei "
                 u"sesiuni pe anul respectiv."_s);
        // The snack is read once the screen is idle again, so the text compared is that of the
        // finished import.
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Import reușit: 6 candidați."_s);
        const QJsonObject trimis = m_demo.server.last(u"stat_bac_import"_s).json.toObject();
        QCOMPARE(trimis.value(u"sesiunea"_s).toString(), u"august"_s);
        QCOMPARE(trimis.value(u"anull"_s).toInt(), 5);
        QCOMPARE(trimis.value(u"elevi"_s).toArray().size(), 6);
        // Each candidate goes out with the workbook's columns in their order.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(m_demo.server.last(u"stat_bac_import"_s).body);
        // The order is checked on the raw body because QJsonObject keeps its keys sorted, so the
        // parsed request above cannot show how they were sent.
        QVERIFY(corp);
        QCOMPARE(corp->keys(), (QStringList{u"anull"_s, u"sesiunea"_s, u"elevi"_s}));
        QCOMPARE(corp->value(u"elevi"_s)->elemente().first().keys(),
                 (QStringList{u"nr"_s, u"cnp"_s, u"nume"_s, u"specializare"_s, u"forma_invatamant"_s, u"promotie"_s,
                              u"rezultat_final"_s, u"data_nasterii"_s}));
        // Polled, since the list of sessions may be refreshed after the screen has stopped being
        // busy.
        QTRY_COMPARE(test_fixture::texte(&ecran, u"textSesiune"_s), QStringList{u"• august: 6 candidați"_s});
        QVERIFY(ecran.findChild<QPushButton *>(u"stergeTot"_s)->isVisible());
        QCOMPARE(ecran.findChild<QPushButton *>(u"stergeTot"_s)->text(), u"Șterge tot bacul pe anul 2025/2026"_s);
        // Both deletes read as such: their text in the danger colour, never the neutral blue or grey.
        for (const QString &nume : {u"stergeTot"_s, u"stergeSesiune"_s}) {
            auto *b = ecran.findChild<QPushButton *>(nume);
            // Two separate checks: the button is marked as destructive, and its palette really
            // carries the error colour.
            QVERIFY2(kit::distructiv(b), qPrintable(nume));
            QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), AppTheme::error.rgb());
        }
        saveScreenshot(&ecran, u"import_bac"_s);

        clic(&ecran, u"stergeSesiune"_s);
        // The first answer is no. An empty path in the log proves that no delete request went out,
        // so the second round starts with the session still there.
        QCOMPARE(raspundeDialog(&ecran, false), u"Ștergi „august\" pe anul 2025/2026?"_s);
        QVERIFY(m_demo.server.last(u"stat_bac_sterge"_s).path.isEmpty());
        clic(&ecran, u"stergeSesiune"_s);
        raspundeDialog(&ecran, true);
        QTRY_COMPARE(mesajImport(&ecran), u"Șters: 6 candidați."_s);
        QCOMPARE(m_demo.server.last(u"stat_bac_sterge"_s).json.toObject().value(u"sesiunea"_s).toString(), u"august"_s);
        // One label found means that the text for an empty year is back, as it was before the
        // import.
        QTRY_COMPARE(test_fixture::texte(&ecran, u"nimicImportat"_s).size(), 1);
    }

    // Goes through the ways an import can end early: cancelled, unreadable, wrong heading,
    // declined, refused by the server. After each of them the screen must be idle, since the next
    // case clicks the same button.
    void bacFailuresAndCancelSendNothing()
    {
        DialoguriUrmarite dialoguri;
        ImportBacScreen ecran;
        dialoguri.ecran = &ecran;
        arata(ecran, dialoguri, u"stat_bac_status"_s);
        // The picker opens with the screen busy and reading; a cancel leaves it idle, silent.
        clic(&ecran, u"importa"_s);
        // No answer is queued for this first click, so the picker is cancelled. What it noted
        // while open is checked here.
        QCOMPARE(dialoguri.progresLaAlegere, u"Se citește fișierul…"_s);
        QVERIFY(dialoguri.inelLaAlegere);
        QVERIFY(!dialoguri.importPornitLaAlegere);
        QTRY_VERIFY(!ecran.stare().busy);
        QVERIFY(ecran.findChild<statistici_ui::RandProgres *>()->isHidden());
        // This has to come before the cases below, as they leave error snacks that would be found
        // here.
        QVERIFY(mesajImport(&ecran).isEmpty());

        // A file that cannot be read says which one.
        dialoguri.raspunsuri.openAnswers.append({platform::PickedFile{u"/nu/exista/bac.xlsx"_s, u"bac.xlsx"_s, {}}});
        clic(&ecran, u"importa"_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Fișierul „bac.xlsx” nu poate fi deschis."_s);

        // The heading has Nr and Nume but no CNP, so the file is turned away while being read. No
        // dialog is answered because none is due.
        dialoguri.raspunsuri.openAnswers.append(
            {fisierImport(test_fixture::registruXlsx({{u"Nr"_s, u"Nume"_s}, {1, u"X"_s}}))});
        clic(&ecran, u"importa"_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Antetul nu conține CNP/NUME — nu pare fișierul cu rezultatele la bac."_s);

        // Declined: nothing sent, idle again.
        dialoguri.raspunsuri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(2))});
        clic(&ecran, u"importa"_s);
        raspundeDialog(&ecran, false);
        QTRY_VERIFY(!ecran.stare().busy);
        // The log has not been cleared since the test began, so this covers the cancelled,
        // unreadable and wrongly headed files as well as the declined one.
        QVERIFY(m_demo.server.last(u"stat_bac_import"_s).path.isEmpty());

        // The reply has HTTP status 200 but success false and no message. The screen must go by
        // the success flag and supply its own wording.
        m_demo.server.injectFault(u"stat_bac_import"_s, fault(200, R"({"success":false})"));
        dialoguri.raspunsuri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(2))});
        clic(&ecran, u"importa"_s);
        raspundeDialog(&ecran, true);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Eroare la import bac."_s);
        // The refusal must also leave the server's store without an import, not just show an
        // error.
        QCOMPARE(m_demo.server.store().document(u"statistici"_s).value(u"importuri"_s).toObject().size(), 0);
        QVERIFY(ecran.findChild<QPushButton *>(u"importa"_s)->isEnabled());
    }

    // Imports a July session, then has both kinds of delete refused: the whole year with a message
    // from the server, the single session without one.
    void bacRefusedDeleteKeepsTheSession()
    {
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(3))});
        ImportBacScreen ecran;
        arata(ecran, dialoguri, u"stat_bac_status"_s);
        clic(&ecran, u"importa"_s);
        raspundeDialog(&ecran, true);
        // The wait matters for what follows, since the delete buttons are clicked next and belong
        // to an imported session.
        QTRY_COMPARE(test_fixture::texte(&ecran, u"textSesiune"_s), QStringList{u"• iulie: 3 candidați"_s});

        // The whole year, refused with the server's word and without one.
        m_demo.server.injectFault(u"stat_bac_sterge"_s,
                                  fault(200, R"({"success":false,"message":"Anul este închis."})"));
        clic(&ecran, u"stergeTot"_s);
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Ștergi TOATE sesiunile bac pe anul 2025/2026? Anii ceilalți nu sunt afectați."_s);
        QTRY_COMPARE(mesajImport(&ecran), u"Eroare: Anul este închis."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        // The absence of the session key is what tells a whole-year delete from the delete of one
        // session, so it must not be sent even as an empty value.
        QVERIFY(!m_demo.server.last(u"stat_bac_sterge"_s).json.toObject().contains(u"sesiunea"_s));
        m_demo.server.injectFault(u"stat_bac_sterge"_s, fault(200, R"({"success":false})"));
        clic(&ecran, u"stergeSesiune"_s);
        raspundeDialog(&ecran, true);
        QTRY_COMPARE(mesajImport(&ecran), u"Eroare: Eroare la ștergere."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        // The same line as before the two refusals: the session stays listed with its 3
        // candidates.
        QCOMPARE(test_fixture::texte(&ecran, u"textSesiune"_s), QStringList{u"• iulie: 3 candidați"_s});
        QVERIFY(ecran.findChild<QPushButton *>(u"stergeTot"_s)->isEnabled());
    }

    // Shows that the titles, the import button and the delete button depend on the chosen moment
    // of the year, and that an import for one moment leaves the other as it was.
    void report400ButtonsFollowTheMoment()
    {
        platform::FakeFileDialogs dialoguri;
        // One good row and one with a bad CNP. In the second, the weighted digit sum is 109 and
        // 109 mod 11 is 10, which calls for a final 1, but the number ends in 0. Hence 1 pupil
        // imported and 1 row skipped in the dialog.
        const QByteArray cuSarit = test_fixture::registruXlsx({{u"CNP"_s, u"NUME"_s, u"NIVEL INVATAMANT"_s},
                                                              {test_fixture::cnpValid(5, QDate(2012, 4, 4), 7), u"A"_s, u"Gimnazial"_s},
                                                              {u"5120404047000"_s, u"B"_s, u"Gimnazial"_s}});
        dialoguri.openAnswers.append({fisierImport(cuSarit)});
        ImportStat400Screen ecran;
        arata(ecran, dialoguri, u"stat400_status"_s);
        // The titles come in a fixed order, start of year and then end of year. The later first()
        // and last() calls rely on it.
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s),
                 (QStringList{u"Început de an: neimportat"_s, u"Sfârșit de an: neimportat"_s}));
        // The end of the year is the moment selected when the screen opens.
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă din Excel — sfârșit de an"_s);
        auto *moment = ecran.findChild<QComboBox *>(u"moment"_s);
        QVERIFY(test_fixture::alegeInLista(moment, u"Început de an (Sc.4.1 / Sc.2.1)"_s));
        clic(&ecran, u"importa"_s);
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Imporți 1 elevi pentru anul 2025/2026 (1 rânduri sărite — CNP invalid).\n\nAtenție: înlocuiește "
                 u"complet importul existent pe acest an."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Import reușit: 1 elevi."_s);
        QCOMPARE(m_demo.server.last(u"stat400_import"_s).json.toObject().value(u"moment"_s).toString(), u"inceput"_s);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).first(), u"1 elevi — început de an"_s);
        QVERIFY(test_fixture::texte(&ecran, u"ultimImport"_s).first().startsWith(u"Ultimul import: "_s));
        // With an import present for the chosen moment, the same button offers to replace it, and
        // the delete button appears.
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Reimportă (început de an) — înlocuiește"_s);
        QVERIFY(ecran.findChild<QPushButton *>(u"stergeImport"_s)->isVisible());
        saveScreenshot(&ecran, u"import_stat400"_s);

        // The end of the year still has no import, so the button goes back to its first wording
        // and the delete button hides again.
        QVERIFY(test_fixture::alegeInLista(moment, u"Sfârșit de an (Sc.4.2 / Sc.2.2)"_s));
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă din Excel — sfârșit de an"_s);
        QVERIFY(!ecran.findChild<QPushButton *>(u"stergeImport"_s)->isVisible());

        // The start of the year must be chosen again before the delete, because the request names
        // the moment selected in the list.
        QVERIFY(test_fixture::alegeInLista(moment, u"Început de an (Sc.4.1 / Sc.2.1)"_s));
        clic(&ecran, u"stergeImport"_s);
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Ștergi importul raportului 400 pentru anul 2025/2026 (1 elevi)? Anii ceilalți nu sunt afectați."_s);
        QTRY_COMPARE(mesajImport(&ecran), u"Șters: 1 elevi."_s);
        QCOMPARE(m_demo.server.last(u"stat400_sterge_an"_s).json.toObject().value(u"moment"_s).toString(), u"inceput"_s);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).first(), u"Început de an: neimportat"_s);
    }

    // Has the import refused twice, then lets it through and has its delete refused. What was
    // stored before a refusal must still be shown after it.
    void report400RefusalsLeaveTheImport()
    {
        DialoguriUrmarite dialoguri;
        // Only CNP and NUME are given here, without the level column of the other test, and the
        // file is still accepted.
        const QByteArray doi = test_fixture::registruXlsx({{u"CNP"_s, u"NUME"_s},
                                                          {test_fixture::cnpValid(5, QDate(2012, 4, 4), 7), u"A"_s},
                                                          {test_fixture::cnpValid(6, QDate(2012, 5, 5), 8), u"B"_s}});
        ImportStat400Screen ecran;
        dialoguri.ecran = &ecran;
        arata(ecran, dialoguri, u"stat400_status"_s);
        // Refused import, first without the server's word, then with it.
        m_demo.server.injectFault(u"stat400_import"_s, fault(200, R"({"success":false})"));
        dialoguri.raspunsuri.openAnswers.append({fisierImport(doi)});
        clic(&ecran, u"importa"_s);
        QCOMPARE(dialoguri.progresLaAlegere, u"Se citește fișierul…"_s);
        QVERIFY(dialoguri.inelLaAlegere);
        QVERIFY(!dialoguri.importPornitLaAlegere);
        raspundeDialog(&ecran, true);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Eroare la import."_s);
        QVERIFY(ecran.findChild<statistici_ui::RandProgres *>()->isHidden());
        m_demo.server.injectFault(u"stat400_import"_s,
                                  fault(200, R"({"success":false,"message":"Raportul nu aparține unității."})"));
        // An answer is queued for each click, since opening the picker uses one up.
        dialoguri.raspunsuri.openAnswers.append({fisierImport(doi)});
        clic(&ecran, u"importa"_s);
        raspundeDialog(&ecran, true);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Raportul nu aparține unității."_s);
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).last(), u"Sfârșit de an: neimportat"_s);

        // Imported, then a refused delete keeps it.
        dialoguri.raspunsuri.openAnswers.append({fisierImport(doi)});
        // Both injected refusals are used up by now, a fault being spent on one request, so this
        // import reaches the server and is stored.
        clic(&ecran, u"importa"_s);
        raspundeDialog(&ecran, true);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).last(), u"2 elevi — sfârșit de an"_s);
        m_demo.server.injectFault(u"stat400_sterge_an"_s, fault(200, R"({"success":false})"));
        clic(&ecran, u"stergeImport"_s);
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Ștergi importul raportului 400 pentru anul 2025/2026 (2 elevi)? Anii ceilalți nu sunt afectați."_s);
        QTRY_COMPARE(mesajImport(&ecran), u"Eroare: Eroare la ștergere."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).last(), u"2 elevi — sfârșit de an"_s);
        // A re-import asks with the count already there.
        dialoguri.raspunsuri.openAnswers.append({fisierImport(doi)});
        clic(&ecran, u"importa"_s);
        // The closing "(2 elevi acum)" appears because an import already exists; a first import
        // asks without it. Declining leaves the screen idle.
        QCOMPARE(raspundeDialog(&ecran, false),
                 u"Imporți 2 elevi pentru anul 2025/2026.\n\nAtenție: înlocuiește complet importul existent pe acest "
                 u"an (2 elevi acum)."_s);
        QTRY_VERIFY(!ecran.stare().busy);
    }

    // The status reply succeeds but its data holds neither moment. The screen must read that as
    // two moments without an import.
    void statusWithoutMomentsShowsNothingImported()
    {
        m_demo.server.injectFault(u"stat400_status"_s, fault(200, R"({"success":true,"data":{}})"));
        ImportStat400Screen ecran;
        ecran.show();
        QTRY_VERIFY(!m_demo.server.last(u"stat400_status"_s).path.isEmpty());
        // The titles could read the same before the reply is handled, so the client must be idle
        // for the comparison to say anything about the empty data.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s),
                 (QStringList{u"Început de an: neimportat"_s, u"Sfârșit de an: neimportat"_s}));
        // A moment that is not known falls back to the end-of-year wording.
        QCOMPARE(ImportStat400Screen::_momLabel(u"altceva"_s), u"sfârșit de an"_s);
    }
};

// Provides a main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstImportStatisticiScreens)
#include "tst_import_statistici_screens.moc"
