/*
 * Drives the certificate screens against the demo server: the hub, the list with its import, edit,
 * link and common data dialogs, and the editor of the CAP III grid. One login and one school year
 * are set up for all cases; init then clears just the faults and the request log, so records
 * changed by one case stay changed for the next. A typical case opens the list, queues a fault for
 * a named server action, acts through the widgets, and compares the request sent, the snack bar
 * text and stare(). Replies arrive through the event loop, so results are awaited with the QTRY
 * macros before the screen is destroyed.
 */
#include "screens/cert_competente/cert_competente_hub_screen.h"
#include "screens/cert_competente/cert_lega_elev_dialog.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"
#include "screens/diplome/atestat_profesional_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_ordonat.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// An unknown code falls back to the first category instead of failing, so a mistyped code in a
// case would open that category's list.
const CertCategorie &categorieCert(const QString &code)
{
    for (const CertCategorie &c : cert_competente_config::categorii())
        if (c.code == code)
            return c;
    return cert_competente_config::categorii().first();
}

// Walks the labels from the end, so of several messages still alive the one added last is
// returned. The type is matched by its class name through the meta-object. No message gives an
// empty string, which lets a QTRY comparison keep waiting.
QString snackCert(QWidget *ecran)
{
    const auto bare = ecran->findChildren<QLabel *>();
    for (auto it = bare.crbegin(); it != bare.crend(); ++it)
        if ((*it)->inherits("kit::SnackBar"))
            return (*it)->text();
    return {};
}

QStringList titluriCert(CertLingvisticListaScreen *ecran)
{
    return lista_fixture::titluri(ecran->lista());
}

// Compares the whole text, so the button has to carry exactly these words; null when none does,
// and callers check or rely on that.
QAbstractButton *butonCutext(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// isVisible is also false for a label whose parent is hidden, so texts on a hidden page of the
// dialog are left out.
QStringList texteVizibileCert(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible())
            out.append(l->text());
    return out;
}

// Takes the last match because a dialog closed earlier may still be a child of the screen under
// the same name until it is deleted. Null when there is none, which makes it usable inside a
// retried check.
template<typename T>
T *ultimul(QWidget *ecran, const QString &nume)
{
    const auto toate = ecran->findChildren<T *>(nume);
    return toate.isEmpty() ? nullptr : toate.last();
}

} // namespace

class TstCertCompetenteScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Returns the list once its first load has ended, well or badly, so a case may queue a fault
    // for "lista" before calling it.
    std::unique_ptr<CertLingvisticListaScreen> deschide(const QString &code = u"lingvistic"_s)
    {
        auto ecran = std::make_unique<CertLingvisticListaScreen>(categorieCert(code));
        ecran->resize(1100, 760);
        ecran->show();
        // The macro contains a plain return, which does not compile in a function that returns a
        // pointer; the lambda gives it a void function to leave. When it fails, the screen is
        // still returned, with the failure recorded.
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends settings and data paths to Qt's test locations, and has to come before anything
        // reads or writes them.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The login comes before the school year is loaded, and every screen below works with
        // both. The fixed year 5 makes a change in the demo data fail here instead of in a later
        // case.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    // The login, the chosen year and the server's records are kept. With the log emptied, a count
    // of requests in a case starts at zero and includes the load made by deschide.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void hubOpensEachCategory()
    {
        CertCompetenteHubScreen hub;
        hub.resize(1000, 700);
        hub.show();
        QVERIFY(hub.findChild<_CardCategorie *>(u"card_lingvistic"_s));
        QCOMPARE(hub.findChildren<_CardCategorie *>().size(), 3);
        saveScreenshot(&hub, u"cert_hub"_s);
        // The later checks are relative to this depth, so they do not depend on what the stack
        // already held.
        const qsizetype inainte = routerProvider().stack().size();
        QTest::mouseClick(hub.findChild<_CardCategorie *>(u"card_digital"_s), Qt::LeftButton);
        QCOMPARE(routerProvider().stack().size(), inainte + 1);
        // Builds the page that the pushed route describes, without a parent, so the pointer owns
        // it and destroys it at the end of the case.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *lista = qobject_cast<CertLingvisticListaScreen *>(pagina.get());
        QVERIFY(lista);
        QCOMPARE(lista->stare().subtip, u"digital"_s);
        QVERIFY(!lista->findChild<QPushButton *>(u"subtip_digital"_s)); // one subtype: no chips
        // Brings the stack back to its first depth, so the next card is again expected to add
        // exactly one route.
        routerProvider().pop();
        QTest::mouseClick(hub.findChild<_CardCategorie *>(u"card_profesional"_s), Qt::LeftButton);
        QCOMPARE(routerProvider().stack().size(), inainte + 1);
        std::unique_ptr<QWidget> profesional(routerProvider().stack().last().direct(nullptr));
        QVERIFY(qobject_cast<AtestatProfesionalScreen *>(profesional.get()));
        routerProvider().pop();
    }

    void listCountsFiltersAndSearches()
    {
        auto ecran = deschide();
        QCOMPARE(ecran->stare().subtip, u"oral_ro"_s);
        QVERIFY(ecran->findChild<QPushButton *>(u"subtip_oral_ro"_s)->isChecked());
        const auto chip = [&](const QString &nume) { return ecran->findChild<QPushButton *>(nume); };
        const int total = static_cast<int>(ecran->stare().certificate.size());
        // Guards the comparisons that follow: with a short or empty list, several of them would
        // pass without checking anything.
        QVERIFY(total >= 6);
        QCOMPARE(chip(u"filtruToate"_s)->text(), u"Toate ("_s + QString::number(total) + u')');
        // The counter as it stands before any filter or search, compared again after the search
        // below.
        const QString gata = chip(u"filtruStatus2"_s)->text();
        QVERIFY(chip(u"filtruToate"_s)->isChecked());
        QTest::mouseClick(chip(u"filtruStatus0"_s), Qt::LeftButton);
        for (const QJsonObject &c : ecran->_filtrate())
            QCOMPARE(cert_lista::statusPrint(c, ecran->stare().campuriPrint), 0);
        QVERIFY(chip(u"filtruStatus0"_s)->isChecked());
        QTest::mouseClick(chip(u"filtruStatus0"_s), Qt::LeftButton); // the selected one stays
        QVERIFY(chip(u"filtruStatus0"_s)->isChecked());
        QTest::mouseClick(chip(u"filtruToate"_s), Qt::LeftButton);
        // Typed in small letters while the record is in capitals, so the search is shown to ignore
        // case.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautaCertificat"_s), u"popescu"_s);
        QCOMPARE(titluriCert(ecran.get()), QStringList{u"POPESCU M. Andrei"_s});
        QCOMPARE(chip(u"filtruStatus2"_s)->text(), gata); // counters ignore the search
        ecran->findChild<QLineEdit *>(u"cautaCertificat"_s)->setText(u"nimeni"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"golCertificate"_s)->isVisible());
        ecran->findChild<QLineEdit *>(u"cautaCertificat"_s)->clear();
        // Every row offers, in order, the link, edit, overprint, supplement and delete.
        QVERIFY(ecran->lista()->isEnabled());
        // The offered actions do not depend on the print status: a record that is not ready has
        // the same five as a ready one.
        for (int r = 0; r < ecran->lista()->model()->rowCount(); ++r)
            QCOMPARE(lista_fixture::actiuni(ecran->lista(), r),
                     (QStringList{u"legaElev"_s, u"editeaza"_s, u"certificatPrint"_s, u"supliment"_s, u"sterge"_s}));
        // The pill says what stands between a record and its print; a ready one says nothing.
        QSet<int> vazute;
        for (int r = 0; r < ecran->lista()->model()->rowCount(); ++r) {
            const QJsonObject &c = ecran->_filtrate().at(r);
            const int status = cert_lista::statusPrint(c, ecran->stare().campuriPrint);
            vazute.insert(status);
            // Status 0 asks for a link to a pupil, status 1 names the missing fields joined by
            // commas, and the remaining one expects an empty tooltip.
            const QString asteptat = status == 0 ? u"Leagă elevul (fără CNP din baza proprie)"_s
                                     : status == 1
                                         ? u"Lipsește: "_s + cert_lista::lipsaPrint(c, ecran->stare().campuriPrint).join(u", "_s)
                                         : QString();
            QTRY_COMPARE(lista_fixture::tooltipChip(ecran->lista(), r), asteptat);
        }
        // Proves that the demo list holds all three states, so no branch of the expected text went
        // untried.
        QCOMPARE(vazute, (QSet<int>{0, 1, 2}));
        saveScreenshot(ecran.get(), u"cert_lista"_s);

        // The session drop-down reloads with "sesiunea"; the chips of another subtype clear it.
        auto *sesiuni = ecran->findChild<QComboBox *>(u"filtruSesiune"_s);
        QCOMPARE(sesiuni->itemText(0), u"Toate sesiunile"_s);
        // Changing the index from code does not emit activated, which Qt sends for a choice by the
        // user. The signal is therefore sent by hand, with the same index.
        sesiuni->setCurrentIndex(2);
        Q_EMIT sesiuni->activated(2);
        QTRY_VERIFY(!ecran->stare().incarca);
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"sesiunea"_s), u"august 2026"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"subtip_strain"_s), Qt::LeftButton);
        // Checked straight after the click, before the reply: the session is dropped together with
        // the change of subtype, so the request already goes out without it.
        QVERIFY(!ecran->stare().sesiune);
        QTRY_VERIFY(!ecran->stare().incarca);
        const auto sent = m_demo.server.last(u"lista"_s);
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/cert_limba_moderna/cert_limba_moderna_api.php"_s);
        QVERIFY(!sent.query.hasQueryItem(u"sesiunea"_s));
    }

    // The first subtype's list answers after the second was chosen: it is dropped, and a
    // deletion sends the second subtype with an id of its own list.
    void staleListReplyIsDropped()
    {
        m_demo.server.injectFault(
            u"lista"_s, fault(200, R"({"success":true,"data":{"certificate":[{"id":99999,"nume":"VECHI"}],"sesiuni":[]}})", 300));
        auto ecran = std::make_unique<CertLingvisticListaScreen>(categorieCert(u"lingvistic"_s));
        ecran->show();
        // The first request must have reached the server and be held there before the chip is
        // clicked; otherwise the second request could take the delayed answer.
        QTRY_VERIFY(m_demo.server.pendingStalls() > 0);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"subtip_strain"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca);
        // Lets the held answer arrive. Without this wait the checks below could pass simply
        // because the old list had not come yet.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(!ecran->stare().incarca);
        QCOMPARE(ecran->stare().subtip, u"strain"_s);
        QVERIFY(!titluriCert(ecran.get()).contains(u"VECHI"_s));
        // Read before the deletion, since the row is gone from the list afterwards.
        const int id = cert_lista::id(ecran->_filtrate().first());
        // The row's menu, by the menu key, offers the row's buttons.
        QVERIFY(lista_fixture::dinMeniu(ecran->lista(), 0, u"Șterge"_s));
        QMessageBox *box = nullptr;
        // The inner parentheses hold an assignment repeated on each try, so the box is picked up
        // as soon as it exists.
        QTRY_VERIFY((box = ecran->findChild<QMessageBox *>(u"confirmaStergere"_s)));
        box->findChild<QPushButton *>(u"daSterge"_s)->click();
        QTRY_VERIFY(!m_demo.server.last(u"sterge"_s).path.isEmpty());
        const auto sent = m_demo.server.last(u"sterge"_s);
        QCOMPARE(sent.query.queryItemValue(u"subtip"_s), u"strain"_s);
        QCOMPARE(sent.json.toObject().value(u"id"_s).toInt(), id);
        // The deletion and what follows it end before the screen is destroyed.
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    // A refused deletion shows its message and leaves the list as it was.
    void refusedDeletionKeepsTheList()
    {
        auto ecran = deschide();
        const QStringList inainte = titluriCert(ecran.get());
        QVERIFY(!inainte.isEmpty());
        // A refusal here is a status of 200 with success false, so the screen has to read the body
        // and not just the HTTP status.
        m_demo.server.injectFault(u"sterge"_s, fault(200, R"({"success":false,"message":"Certificat tipărit."})"));
        QVERIFY(lista_fixture::dinMeniu(ecran->lista(), 0, u"Șterge"_s));
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = ecran->findChild<QMessageBox *>(u"confirmaStergere"_s)));
        QTest::mouseClick(box->findChild<QPushButton *>(u"daSterge"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(ecran.get()), u"Certificat tipărit."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(titluriCert(ecran.get()), inainte);
        // The one request is the load made on opening; a reload after the refusal would make it
        // two.
        QCOMPARE(m_demo.server.count(u"lista"_s), 1);
    }

    // The delete question opens on "Nu": Enter and Space there delete nothing.
    void theDeleteQuestionOpensOnNu()
    {
        auto ecran = deschide();
        // Keys go to the focused button, and focus needs an active window, so the case stops here
        // if the window does not become active.
        ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        const QStringList inainte = titluriCert(ecran.get());
        const int stergeri = m_demo.server.count(u"sterge"_s);
        QVERIFY(lista_fixture::dinMeniu(ecran->lista(), 0, u"Șterge"_s));
        QPointer<QMessageBox> box;
        QTRY_VERIFY((box = ecran->findChild<QMessageBox *>(u"confirmaStergere"_s)) && box->isVisible());
        test_fixture::declinaDinPrimulFocus(box, u"Nu"_s);
        // A check that fails inside the helper returns from the helper alone. This stops the case
        // too, so the later lines do not run on a box in an unknown state.
        if (QTest::currentTestFailed())
            return;
        // Gives a deletion sent by mistake the time to reach the log before it is counted.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"sterge"_s), stergeri);
        QCOMPARE(titluriCert(ecran.get()), inainte);
    }

    void serverTextsArePlain()
    {
        // An error page in HTML instead of JSON: its tags may end up in the message, so the label
        // must not interpret them.
        m_demo.server.injectFault(u"lista"_s, fault(500, "<b>căzut</b>", QByteArray("text/html")));
        auto ecran = deschide();
        auto *eroare = ecran->findChild<QLabel *>(u"eroareCertificate"_s);
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->textFormat(), Qt::PlainText);
    }

    void xlsIsRefusedAndXlsxImported()
    {
        auto ecran = deschide();
        platform::FakeFileDialogs dialoguri;
        // The extension is in capitals, so the refusal has to ignore case. The answers are handed
        // out in the order they were added, one for each import started below.
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/vechi.XLS"_s, u"vechi.XLS"_s, QByteArray("binar")}});
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/sesiune"_s, u"sesiune"_s, QByteArray("PK\x03\x04 alt")}});
        ecran->setFileDialogs(&dialoguri);
        // One import up to the file choice: the button, the reminder about the common data, then
        // "Continuă". The reminder appears on every import, and the newest box is taken because
        // the one before may still exist.
        const auto porneste = [&] {
            ecran->findChild<QPushButton *>(u"importaXlsx"_s)->click();
            auto *box = ultimul<QMessageBox>(ecran.get(), u"inainteDeImport"_s);
            QVERIFY(box);
            QVERIFY(butonCutext(box, u"Deschide Date comune"_s));
            QVERIFY(box->text().contains(u"Verifică-le întâi (butonul ⚙ Date comune)."_s));
            box->findChild<QPushButton *>(u"continuaImportul"_s)->click();
        };
        porneste();
        QMessageBox *refuz = nullptr;
        QTRY_VERIFY((refuz = ultimul<QMessageBox>(ecran.get(), u"formatXlsVechi"_s)));
        QVERIFY(refuz->text().startsWith(u"Fișierul este în format .xls (vechi, binar)."_s));
        QCOMPARE(dialoguri.requests.first().filters, QStringList{u"Registre de calcul (*.xlsx *.xls)"_s});
        butonCutext(refuz, u"Am înțeles"_s)->click();
        // The old format is refused before anything is sent.
        QVERIFY(m_demo.server.last(u"import"_s).path.isEmpty());

        // A name without a dot is sent; the upload keeps the screen busy and usable.
        auto *sesiune = ecran->findChild<QLineEdit *>(u"sesiuneImport"_s);
        sesiune->clear();
        // The spaces around the text must not reach the server; the body below is expected to hold
        // "iunie 2026".
        QTest::keyClicks(sesiune, u" iunie 2026 "_s);
        // Typed in, the field still shows what it holds: its label stands beside it.
        auto *eticheta = ecran->findChild<QLabel *>(u"etichetaSesiuneImport"_s);
        QVERIFY(eticheta && eticheta->isVisible() && eticheta->buddy() == sesiune);
        QCOMPARE(eticheta->text(), u"Sesiunea (ex: iunie 2026)"_s);
        // The 300 ms delay keeps the import in progress long enough for the busy state to be seen
        // and the buttons checked.
        demo::Fault lent;
        lent.stallMs = 300;
        lent.body = R"({"success":true,"data":{"inserati":2,"duplicate":0,"nematch":1}})";
        m_demo.server.injectFault(u"import"_s, lent);
        porneste();
        QTRY_VERIFY(ecran->stare().ocupat);
        // A second import cannot be started meanwhile, but the search field stays usable.
        QVERIFY(!ecran->findChild<QPushButton *>(u"importaXlsx"_s)->isEnabled());
        QVERIFY(ecran->findChild<QLineEdit *>(u"cautaCertificat"_s)->isEnabled());
        QTRY_VERIFY(!ecran->stare().ocupat);
        const QJsonObject body = m_demo.server.last(u"import"_s).json.toObject();
        QCOMPARE(body.value(u"sesiunea"_s).toString(), u"iunie 2026"_s);
        QCOMPARE(body.value(u"subtip"_s).toString(), u"oral_ro"_s);
        // The file travels as Base64 inside the JSON, and decoding it has to give back the very
        // bytes that were picked.
        QCOMPARE(QByteArray::fromBase64(body.value(u"fisier_base64"_s).toString().toLatin1()), QByteArray("PK\x03\x04 alt"));
        // The three numbers come from the answer above: inserati 2, duplicate 0 and nematch 1.
        QCOMPARE(snackCert(ecran.get()), u"Import: 2 adăugate, 0 duplicate, 1 fără potrivire (rezolvă manual mai jos)."_s);

        // The tags in the server's message are expected to come back as plain characters after the
        // fixed prefix.
        m_demo.server.injectFault(u"import"_s, fault(200, R"({"success":false,"message":"<i>Format</i>"})"));
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/a.xlsx"_s, u"a.xlsx"_s, QByteArray("PK\x03\x04")}});
        porneste();
        QTRY_COMPARE(snackCert(ecran.get()), u"Eroare import: <i>Format</i>"_s);
    }

    void linkDialogSearchesByItselfAndLinks()
    {
        auto ecran = deschide();
        QJsonObject manual;
        // Counts the records passed over, so it ends as the row of the first record still to be
        // linked. The model's rows follow the order of _filtrate.
        int rand = 0;
        for (const QJsonObject &c : ecran->_filtrate()) {
            if (cert_lista::eManual(c)) {
                manual = c;
                break;
            }
            ++rand;
        }
        QVERIFY(!manual.isEmpty());
        QCOMPARE(ecran->lista()->model()->rand(rand).actiuni.first().text, u"Leagă elevul"_s);
        QCOMPARE(ecran->lista()->model()->rand(rand).chip, u"⚠ de rezolvat"_s);
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), rand, u"legaElev"_s));
        auto *dialog = ecran->findChild<CertLegaElevDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->lista()->model()->rowCount() > 0 && dialog->lista()->isVisible());
        // The dialog has searched on opening, without a key pressed, for the surname and first
        // name of the record joined by a space.
        QCOMPARE(m_demo.server.last(u"cauta_elev"_s).query.queryItemValue(u"q"_s),
                 QString(manual.value(u"nume"_s).toString() + u' ' + manual.value(u"prenume"_s).toString()));
        // One letter searches nothing.
        m_demo.server.clearRequests();
        auto *camp = dialog->findChild<QLineEdit *>(u"cautaElev"_s);
        // Without its spaces this is a single letter, so the length is judged after trimming.
        camp->setText(u" x "_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QVERIFY(m_demo.server.last(u"cauta_elev"_s).path.isEmpty());
        // Follows the refused search with a valid one, which shows that the field still works. The
        // log was cleared, so the request found next belongs to this press.
        camp->setText(manual.value(u"nume"_s).toString());
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(!m_demo.server.last(u"cauta_elev"_s).path.isEmpty());
        QTRY_VERIFY(dialog->lista()->model()->rowCount() > 0 && dialog->lista()->isVisible());
        // Enter on the keyboard's row links that pupil.
        dialog->lista()->vedere()->setFocus();
        dialog->lista()->setRandCurent(0);
        QTest::keyClick(dialog->lista()->vedere(), Qt::Key_Return);
        QTRY_VERIFY(!m_demo.server.last(u"resolve_match"_s).path.isEmpty());
        // The link is sent for the certificate's id, the one of the row the dialog was opened
        // from. The record stays linked on the server for the cases after this one.
        QCOMPARE(m_demo.server.last(u"resolve_match"_s).json.toObject().value(u"id"_s).toInt(), cert_lista::id(manual));
        QTRY_VERIFY(snackCert(ecran.get()).startsWith(u"Elev legat — CNP "_s));
        QVERIFY(snackCert(ecran.get()).contains(u" · născut "_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    void editSendsEveryFieldAndTheLevels()
    {
        auto ecran = deschide();
        // The date is followed through its three forms: stored as 2026-06-30, shown in the field
        // as 30-06-2026, and sent back as 2026-06-30.
        QCOMPARE(cert_lista::valoare(ecran->_filtrate().first(), u"data_eliberarii"_s), u"2026-06-30"_s);
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"editeaza"_s));
        auto *dialog = ultimul<QDialog>(ecran.get(), u"dialogEditeaza"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"camp_data_eliberarii"_s)->text(), u"30-06-2026"_s);
        // The fields depend on the subtype: this one has no language field, but it has one for
        // each level of competence checked here.
        QVERIFY(!dialog->findChild<QLineEdit *>(u"camp_limba"_s));
        QVERIFY(dialog->findChild<QLineEdit *>(u"competenta_producerea_mesajului_oral"_s));
        // Spaces are added on both sides here and in the level below, and both values must arrive
        // trimmed.
        dialog->findChild<QLineEdit *>(u"camp_nume_secretar"_s)->setText(u"  Ana Pop "_s);
        dialog->findChild<QLineEdit *>(u"competenta_producerea_mesajului_oral"_s)->setText(u" mediu "_s);
        dialog->findChild<QPushButton *>(u"salveazaEditare"_s)->click();
        QTRY_COMPARE(snackCert(ecran.get()), u"Salvat."_s);
        const QJsonObject body = m_demo.server.last(u"update"_s).json.toObject();
        // The whole record is sent, not just the two fields that were changed, so a field left out
        // of the dialog's list would show in this number.
        QCOMPARE(body.size(), 30); // id, 28 fields, the levels
        QCOMPARE(body.value(u"nume_secretar"_s).toString(), u"Ana Pop"_s);
        QCOMPARE(body.value(u"data_eliberarii"_s).toString(), u"2026-06-30"_s);
        QCOMPARE(body.value(u"competente_json"_s).toObject().value(u"producerea_mesajului_oral"_s).toString(), u"mediu"_s);
        QCOMPARE(m_demo.server.last(u"update"_s).query.queryItemValue(u"subtip"_s), u"oral_ro"_s);
    }

    void commonDataSavesAndApplies()
    {
        auto ecran = deschide();
        auto *sesiuni = ecran->findChild<QComboBox *>(u"filtruSesiune"_s);
        // With a session chosen, the common data are applied to that session alone: two
        // certificates for august 2026, as the message below states.
        sesiuni->setCurrentIndex(2);
        Q_EMIT sesiuni->activated(2);
        QTRY_VERIFY(!ecran->stare().incarca);
        ecran->findChild<QToolButton *>(u"dateComune"_s)->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = ultimul<QDialog>(ecran.get(), u"dialogDateComune"_s)));
        QCOMPARE(dialog->findChildren<QLineEdit *>().size(), 12);
        dialog->findChild<QLineEdit *>(u"comun_cif"_s)->setText(u" 4567 "_s);
        dialog->findChild<QPushButton *>(u"aplicaComune"_s)->click();
        // The prefix is awaited first and the whole text compared after it, so a difference in the
        // ending is reported at once instead of after a timeout.
        QTRY_VERIFY(snackCert(ecran.get()).startsWith(u"Date comune salvate și aplicate la 2 certificate"_s));
        QCOMPARE(snackCert(ecran.get()), u"Date comune salvate și aplicate la 2 certificate (sesiunea august 2026)."_s);
        // One press makes two requests: template_set stores the data, then template_apply names
        // the session they are copied to.
        QCOMPARE(m_demo.server.last(u"template_set"_s).json.toObject().value(u"date"_s).toObject().value(u"cif"_s).toString(),
                 u"4567"_s);
        QCOMPARE(m_demo.server.last(u"template_apply"_s).json.toObject().value(u"sesiunea"_s).toString(), u"august 2026"_s);
        QTRY_VERIFY(!ecran->stare().ocupat);

        // A failed read opens nothing.
        m_demo.server.injectFault(u"template_get"_s, fault(500, "{}"));
        ecran->findChild<QToolButton *>(u"dateComune"_s)->click();
        QTRY_VERIFY(!ecran->stare().ocupat);
        // The dialog from the first part may still exist, closed but not yet deleted, so a hidden
        // one is accepted as well as none.
        QVERIFY(!ultimul<QDialog>(ecran.get(), u"dialogDateComune"_s) || !ultimul<QDialog>(ecran.get(), u"dialogDateComune"_s)->isVisible());
    }

    // A refused edit keeps the dialog open with what was typed and sends it again on the next
    // press; "Renunță" sends nothing.
    void refusedEditKeepsTheDialog()
    {
        auto ecran = deschide();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"editeaza"_s));
        // Turns null when the dialog is deleted, so the later checks can accept a dialog that was
        // destroyed as well as one that was hidden.
        QPointer<QDialog> dialog;
        QTRY_VERIFY((dialog = ultimul<QDialog>(ecran.get(), u"dialogEditeaza"_s)) && dialog->isVisible());
        auto *secretar = dialog->findChild<QLineEdit *>(u"camp_nume_secretar"_s);
        QTest::mouseClick(secretar, Qt::LeftButton);
        secretar->selectAll();
        QTest::keyClicks(secretar, u"Ion Pop"_s);
        m_demo.server.injectFault(u"update"_s, fault(200, R"({"success":false,"message":"Certificat tipărit."})"));
        // Taken before the save, to show afterwards that a refused one did not reload the list.
        const int liste = m_demo.server.count(u"lista"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaEditare"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(ecran.get()), u"Certificat tipărit."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(dialog->isVisible());
        QCOMPARE(secretar->text(), u"Ion Pop"_s);
        // The button has to be usable again, because the second press below sends the same text
        // without typing it anew.
        QVERIFY(dialog->findChild<QPushButton *>(u"salveazaEditare"_s)->isEnabled());
        QCOMPARE(m_demo.server.count(u"lista"_s), liste);

        m_demo.server.clearFaults();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaEditare"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(ecran.get()), u"Salvat."_s);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"nume_secretar"_s).toString(), u"Ion Pop"_s);
        // The save is followed by more work on the list; the next part needs the screen to be
        // free.
        QTRY_VERIFY(!ecran->stare().ocupat);

        // Removes the two updates sent above, so an empty result for "update" at the end means
        // that cancelling sent nothing.
        m_demo.server.clearRequests();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"editeaza"_s));
        QTRY_VERIFY((dialog = ultimul<QDialog>(ecran.get(), u"dialogEditeaza"_s)) && dialog->isVisible());
        QPushButton *renunta = nullptr;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == u"Renunță")
                renunta = b;
        QVERIFY(renunta);
        QTest::mouseClick(renunta, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(m_demo.server.last(u"update"_s).path.isEmpty());
        QVERIFY(!ecran->stare().ocupat);
    }

    // A refused save of the common data keeps the dialog with what was typed; an apply that
    // fails after a save shows only the apply's error.
    void refusedCommonDataKeepsTheDialog()
    {
        auto ecran = deschide();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"dateComune"_s), Qt::LeftButton);
        QPointer<QDialog> dialog;
        QTRY_VERIFY((dialog = ultimul<QDialog>(ecran.get(), u"dialogDateComune"_s)) && dialog->isVisible());
        auto *cif = dialog->findChild<QLineEdit *>(u"comun_cif"_s);
        QTest::mouseClick(cif, Qt::LeftButton);
        cif->selectAll();
        QTest::keyClicks(cif, u"999"_s);
        // The refusal carries no message, so the screen falls back to its own fixed text.
        m_demo.server.injectFault(u"template_set"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveazaComune"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(ecran.get()), u"Eroare salvare date comune."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(dialog->isVisible());
        QCOMPARE(cif->text(), u"999"_s);

        m_demo.server.clearFaults();
        // The storing now succeeds and the applying is refused. The message must be about the
        // applying, and the dialog must close because the data are already stored.
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"aplicaComune"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(ecran.get()), u"Eroare aplicare date comune."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QTRY_VERIFY(!dialog || !dialog->isVisible());   // the save went through: the data are kept
        QCOMPARE(m_demo.server.last(u"template_set"_s).json.toObject().value(u"date"_s).toObject().value(u"cif"_s).toString(),
                 u"999"_s);
    }

    // A refused import shows "Eroare import: " and does not reload; a failed link shows the
    // fixed text and does not reload either; a failed search shows no result and no message.
    void importAndLinkFailures()
    {
        auto ecran = deschide();
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/a.xlsx"_s, u"a.xlsx"_s, QByteArray("PK\x03\x04")}});
        ecran->setFileDialogs(&dialoguri);
        m_demo.server.injectFault(u"import"_s, fault(200, R"({"success":false,"message":"Fișier greșit."})"));
        // The count both failures below are measured against: neither the import nor the link may
        // add a request for the list.
        const int liste = m_demo.server.count(u"lista"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importaXlsx"_s), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = ultimul<QMessageBox>(ecran.get(), u"inainteDeImport"_s)));
        QTest::mouseClick(box->findChild<QPushButton *>(u"continuaImportul"_s), Qt::LeftButton);
        QTRY_COMPARE(dialoguri.requests.size(), 1);
        QTRY_VERIFY(!m_demo.server.last(u"import"_s).path.isEmpty());
        QTRY_COMPARE(snackCert(ecran.get()), u"Eroare import: Fișier greșit."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(m_demo.server.count(u"lista"_s), liste);

        // A row to be linked, else any: an earlier case may have linked it (the same dialog relinks).
        int rand = 0;
        for (const QJsonObject &c : ecran->_filtrate()) {
            if (cert_lista::eManual(c))
                break;
            ++rand;
        }
        // When no record is left to be linked, the loop ends with the index equal to the size, one
        // past the last row, so the first row is used.
        if (rand >= ecran->_filtrate().size())
            rand = 0;
        // Meets the search that the dialog makes by itself on opening. The user sees the same text
        // as for a search that found nobody.
        m_demo.server.injectFault(u"cauta_elev"_s, fault(500, "{}"));
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), rand, u"legaElev"_s));
        auto *dialog = ecran->findChild<CertLegaElevDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(!m_demo.server.last(u"cauta_elev"_s).path.isEmpty());
        QTRY_VERIFY(texteVizibileCert(dialog).contains(u"Niciun rezultat. Caută după nume sau CNP."_s));
        // Clears the faults before the refusal of the link is queued, so the search repeated below
        // gets the real pupils.
        m_demo.server.clearFaults();
        m_demo.server.injectFault(u"resolve_match"_s, fault(200, R"({"success":false})"));
        auto *camp = dialog->findChild<QLineEdit *>(u"cautaElev"_s);
        QTest::mouseClick(camp, Qt::LeftButton);
        // The field already holds the name from the opening search, so Enter repeats that search
        // without typing.
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(dialog->lista()->model()->rowCount() > 0 && dialog->lista()->isVisible());
        dialog->lista()->vedere()->setFocus();
        dialog->lista()->setRandCurent(0);
        QTest::keyClick(dialog->lista()->vedere(), Qt::Key_Return);
        QTRY_COMPARE(snackCert(ecran.get()), u"Eroare legare elev."_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        // Still the same number as before the import: after the failed link the list was not asked
        // for again either.
        QCOMPARE(m_demo.server.count(u"lista"_s), liste);
    }

    // "Renunță" in the link dialog sends nothing and leaves the screen free.
    void linkDialogCancelledSendsNothing()
    {
        auto ecran = deschide();
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"legaElev"_s));
        auto *dialog = ecran->findChild<CertLegaElevDialog *>();
        QVERIFY(dialog);
        // Waits for the search made on opening, so the dialog is closed after its request was sent
        // and not before.
        QTRY_VERIFY(!m_demo.server.last(u"cauta_elev"_s).path.isEmpty());
        QPushButton *renunta = nullptr;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == u"Renunță")
                renunta = b;
        QVERIFY(renunta);
        // The dialog may be deleted on closing, which would leave the plain pointer dangling; this
        // one becomes null and can still be tested.
        QPointer<CertLegaElevDialog> paza(dialog);
        QTest::mouseClick(renunta, Qt::LeftButton);
        QTRY_VERIFY(!paza || !paza->isVisible());
        QVERIFY(m_demo.server.last(u"resolve_match"_s).path.isEmpty());
        QVERIFY(!ecran->stare().ocupat);
    }

    // A failed load of the grid shows its message in place of the form and no "Salvează".
    void cap3FailedLoadShowsTheMessage()
    {
        m_demo.server.injectFault(u"cap3_get"_s, fault(500, R"({"success":false})"));
        CertLingvisticCap3EditorScreen editor(u"strain"_s);
        editor.resize(900, 700);
        editor.show();
        QTRY_VERIFY(!editor.stare().incarca);
        // The body has no message of its own, so the text names the HTTP status.
        QCOMPARE(editor.stare().mesaj, u"Serverul a răspuns cu eroare (HTTP 500)."_s);
        QVERIFY(!editor.findChild<QToolButton *>(u"salveazaCap3"_s)->isVisible());
        QVERIFY(!editor.findChild<QLineEdit *>(u"coloana1"_s));
    }

    void cap3EditorKeepsTheShapeAndSaves()
    {
        // The rows are uneven on purpose: three headings, but one cell for B1 and three for B2.
        // Saving must give back the same numbers of cells, without filling up or cutting a row.
        m_demo.server.injectFault(
            u"cap3_get"_s,
            fault(200, R"({"data":{"grila":{"titlu":"T","coloane":["Nivel","A","B"],"randuri":[{"nivel":"B1","celule":["x"]},{"nivel":"B2","celule":["1","2","3"]}]}}})"));
        CertLingvisticCap3EditorScreen editor(u"strain"_s);
        editor.resize(900, 700);
        editor.show();
        QTRY_VERIFY(!editor.stare().incarca);
        QVERIFY(editor.findChild<QToolButton *>(u"salveazaCap3"_s)->isVisible());
        QVERIFY(editor.findChild<QPlainTextEdit *>(u"celula0_0"_s));
        // The row B1 has one cell, so there is no editor for a second one, although the heading B
        // exists.
        QVERIFY(!editor.findChild<QPlainTextEdit *>(u"celula0_1"_s));
        QVERIFY(editor.findChild<QPlainTextEdit *>(u"celula1_2"_s));
        QStringList etichete;
        for (QLabel *l : editor.findChildren<QLabel *>())
            etichete.append(l->text());
        // B2 has a third cell while just two headings follow the level column, so that cell is
        // labelled by its number.
        QVERIFY(etichete.contains(u"Descriptor 3"_s));
        QVERIFY(etichete.contains(u"Coloana 2 (competență)"_s));
        saveScreenshot(&editor, u"cert_cap3"_s);
        // A cell grows with its lines up to six, wrapped ones too, and scrolls only past them.
        auto *celula = editor.findChild<QPlainTextEdit *>(u"celula1_0"_s);
        // The height for the short text "1" that the grid came with; four lines have to make the
        // cell taller.
        const int inaltimeDouaLinii = celula->height();
        celula->setPlainText(u"a\nb\nc\nd"_s);
        QTRY_VERIFY(celula->height() > inaltimeDouaLinii);
        QTRY_COMPARE(celula->verticalScrollBar()->maximum(), 0);
        const int inaltimePatruLinii = celula->height();
        // One paragraph without a line break, long enough to wrap. The bar stays at zero, so the
        // height follows the wrapped lines and not the number of paragraphs.
        celula->setPlainText(QString(u"cuvânt "_s).repeated(60));
        QTRY_COMPARE(celula->verticalScrollBar()->maximum(), 0);
        QVERIFY(celula->document()->lineCount() > 2);
        celula->setPlainText(u"1\n2\n3\n4\n5\n6\n7\n8\n9"_s);
        // Six of the nine lines in view: the bar scrolls through the other three.
        QTRY_COMPARE(celula->verticalScrollBar()->maximum(), 3);
        QVERIFY(celula->height() > inaltimePatruLinii);
        // Typed as a person does: the heading blanked, Enter starting a second line in the cell.
        auto *coloana = editor.findChild<QLineEdit *>(u"coloana1"_s);
        coloana->setFocus();
        // Selects everything, so the typed spaces replace the heading A instead of being added to
        // it.
        QTest::keyClick(coloana, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(coloana, u"   "_s);
        auto *prima = editor.findChild<QPlainTextEdit *>(u"celula0_0"_s);
        prima->setFocus();
        QTest::keyClick(prima, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prima, u" linia 1"_s);
        QTest::keyClick(prima, Qt::Key_Return);
        QTest::keyClicks(prima, u"linia 2 "_s);
        // The editor keeps the outer spaces as typed; they are removed in the data that are sent,
        // checked below.
        QCOMPARE(prima->toPlainText(), u" linia 1\nlinia 2 "_s);
        QTest::mouseClick(editor.findChild<QToolButton *>(u"salveazaCap3"_s), Qt::LeftButton);
        QTRY_COMPARE(snackCert(&editor), u"CAP III salvat pentru această unitate."_s);
        QVERIFY(!editor.stare().salveaza);
        const QJsonObject grila = m_demo.server.last(u"cap3_set"_s).json.toObject().value(u"grila"_s).toObject();
        // The server reads the grid in the order it is written.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(m_demo.server.last(u"cap3_set"_s).body);
        QVERIFY(corp && corp->value(u"grila"_s));
        const JsonOrdonat &grilaScrisa = *corp->value(u"grila"_s);
        QCOMPARE(grilaScrisa.keys(), (QStringList{u"titlu"_s, u"coloane"_s, u"randuri"_s}));
        for (const JsonOrdonat &rand : grilaScrisa.value(u"randuri"_s)->elemente())
            QCOMPARE(rand.keys(), (QStringList{u"nivel"_s, u"celule"_s}));
        // The blanked heading is sent as an empty text and keeps its place, so B remains the third
        // column.
        QCOMPARE(grila.value(u"coloane"_s).toArray(), (QJsonArray{u"Nivel"_s, QString(), u"B"_s}));
        const QJsonArray randuri = grila.value(u"randuri"_s).toArray();
        // The spaces at the two ends are gone, while the line break inside the cell is kept.
        QCOMPARE(randuri.at(0).toObject().value(u"celule"_s).toArray(), QJsonArray{u"linia 1\nlinia 2"_s});
        QCOMPARE(randuri.at(1).toObject().value(u"celule"_s).toArray().size(), 3);

        // While the refused save waits, the button turns a small ring and takes no second click.
        m_demo.server.injectFault(u"cap3_set"_s, fault(200, R"({"success":false})", 300));
        // The same button serves the whole wait: disabled and with a ring while the answer is held
        // for 300 ms, then enabled again without it.
        auto *salveaza = editor.findChild<QToolButton *>(u"salveazaCap3"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QTRY_COMPARE(snackCert(&editor), u"Eroare salvare CAP III."_s);
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s) && salveaza->isEnabled());
        // The field still holds the three typed spaces, though an empty text was sent for it:
        // neither the save that succeeded nor the refused one rewrites the form.
        QCOMPARE(editor.findChild<QLineEdit *>(u"coloana1"_s)->text(), u"   "_s); // edits stay

        // This subtype has no editable grid: the screen ends its loading with a fixed explanation
        // and offers no save button.
        CertLingvisticCap3EditorScreen digital(u"digital"_s);
        digital.show();
        QTRY_VERIFY(!digital.stare().incarca);
        QCOMPARE(digital.stare().mesaj, u"Pentru acest subtip CAP III nu e editabil (rămâne imaginea oficială)."_s);
        QVERIFY(!digital.findChild<QToolButton *>(u"salveazaCap3"_s)->isVisible());
    }
};

QTEST_MAIN(TstCertCompetenteScreens)
#include "tst_cert_competente_screens.moc"
