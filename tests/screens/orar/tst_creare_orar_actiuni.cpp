#include "screens/orar/creare_orar_screen.h"

#include "foundation/json_util.h"
#include "core/orar/orar_actiuni.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/desktop_opener.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/orar/orar_vizual.h"
#include "widgets/tema.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/snack_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The builder's long operations over the stand-in: generation with its checklist,
// validation, catalogue differences, the programme, the hand-over, e-mail and printouts.
// The stand-in keeps its state between cases; the deletion of everything comes last.
class TstCreareOrarActiuni : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Lives as long as the test object and is handed over for the final check in cleanupTestCase,
    // so it spans the whole run, not one case.
    test_fixture::MartorDialoguri m_martorDialoguri;
    // Created in init and destroyed in cleanup. The dialogs and previews that the cases look up
    // are its QObject children, so raw pointers to them must not outlive the case.
    std::unique_ptr<CreareOrarScreen> m_ecran;
    // The texts emitted by the screen since init emptied the list, oldest first. The signal's bool
    // is dropped here; a case that needs it sets up its own QSignalSpy.
    QStringList m_mesaje;
    // The addresses the screen asked the desktop to open. Init does not empty this list, so a case
    // that must prove a new opening notes the size before its click.
    QList<QUrl> m_deschise;

    // Spins the event loop until no class load is pending and both flags are down, for at most 15
    // seconds. An idle state passes at once, so call it after the action has started its work. On
    // a timeout the QTRY macro records the failure and returns from this helper alone; the calling
    // case goes on.
    void asteapta()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_ecran->stare().incarcariClasa == 0 && !m_ecran->stare().loading && !m_ecran->stare().busy, 15000);
    }
    // Counts the recorded requests for one action since the last clearRequests. Init clears them
    // after the screen's first load, so the numbers compared in a case come from that case's own
    // steps.
    int cereri(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            n += q.action == actiune ? 1 : 0;
        return n;
    }
    // With no message yet the index is -1, for which QList::value returns an empty string. That
    // lets the QTRY macros poll this before the first message has arrived.
    QString ultimulMesaj() const { return m_mesaje.value(m_mesaje.size() - 1); }
    // Waits up to 15 seconds for a preview to appear under the screen and returns null on a
    // timeout. It takes the first one found, so an earlier preview has to be gone before the next
    // printout is asked for, or the old one would be returned.
    orar_ui::PdfPreviewScreen *previzualizare()
    {
        orar_ui::PdfPreviewScreen *p = nullptr;
        const bool gasit = QTest::qWaitFor([&] {
            p = m_ecran->findChild<orar_ui::PdfPreviewScreen *>();
            return p != nullptr;
        }, 15000);
        return gasit ? p : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the QStandardPaths locations to test folders, so it must precede anything that
        // looks up such a path.
        QStandardPaths::setTestModeEnabled(true);
        // Returning true reports the opening as done, so the screen goes on as after a real one
        // while no viewer is launched and the address can be examined.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
        // The year is loaded with the session this login opens, hence the order. If the login
        // fails, QVERIFY leaves the slot, and Qt Test then skips the test cases.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void cleanupTestCase()
    {
        // The installed function captured this object; it is replaced with an empty one so that it
        // cannot be called after the object is gone.
        platform::setUrlOpenerForTests({});
        test_fixture::verificaDialoguriVazute(m_martorDialoguri);
    }
    // The order matters: the screen is connected before it is shown, so messages of its first load
    // are heard, and the recordings are emptied last, so that load does not count in the case.
    void init()
    {
        // A fault that the previous case injected but did not use up would otherwise answer a
        // request of the new screen's first load.
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CreareOrarScreen>();
        connect(m_ecran.get(), &CreareOrarScreen::mesaj, this, [this](const QString &t, bool) { m_mesaje.append(t); });
        m_ecran->resize(1400, 860);
        m_ecran->show();
        asteapta();
        QTRY_VERIFY(cereri(u"catalog_diferente"_s) >= 1);
        m_demo.server.clearRequests();
        m_mesaje.clear();
    }
    // Runs after a failed case too, so dialogs left open by an early return go away with the
    // screen that owns them.
    void cleanup() { m_ecran.reset(); }

    // Builds the checklist directly, with no screen or request behind it. With no conditions and a
    // count of 0, generating is off and the label says there is no class. With a blocking
    // condition unmet (ok 0, blocant 1) but the third argument true and a count of 3, generating
    // is on.
    void checklistRules()
    {
        // Declared before the dialogs that take it as parent: locals are destroyed in reverse
        // order, so each dialog leaves its parent first and is not deleted a second time.
        QWidget gazda;
        const QList<QJsonObject> cataloage{{{u"cheie"_s, u"cataloage"_s}, {u"ok"_s, 0}, {u"blocant"_s, 1}}};
        orar_ui::DialogChecklist faraClase({}, false, false, 0, {}, &gazda);
        QVERIFY(!faraClase.findChild<QPushButton *>(u"genereaza"_s)->isEnabled());
        QVERIFY(faraClase.findChild<QLabel *>(u"mesajBlocat"_s)->text().startsWith(u"Nu există nicio clasă pentru anul acesta."_s));
        orar_ui::DialogChecklist cuFlag(cataloage, false, true, 3, {}, &gazda);
        QVERIFY(cuFlag.findChild<QPushButton *>(u"genereaza"_s)->isEnabled());
    }

    // When the checklist request answers with a 500, generation is not dropped: the screen falls
    // back to a plain confirmation. Declining it must send no generation request and leave the
    // screen free.
    void checklistFailureAsksPlainly()
    {
        m_demo.server.injectFault(u"generare_checklist"_s, fault(500, "{}"));
        // The task stays suspended while the dialog is open. Awaiting it before the click below
        // would wait for an answer that nothing gives.
        auto task = m_ecran->_genereaza(false);
        auto *d = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogConfirmare"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Generez propunerea pentru această clasă?"_s);
        d->findChild<QPushButton *>(u"renunt"_s)->click();
        awaitVoid(std::move(task));
        QCOMPARE(cereri(u"genereaza"_s), 0);
        QVERIFY(!m_ecran->stare().busy);
    }

    // A class per row, whatever the school's size; a long line is cut nowhere: it goes on in
    // the card's further lines, each inside the card.
    void warningsListLongLines()
    {
        QStringList linii;
        // Only row 7 gets the long text, the phrase repeated six times; the rest stay short, which
        // makes row 8 the control for a line that needs no splitting.
        for (int i = 0; i < 60; ++i)
            linii.append(u"Clasa %1: "_s.arg(i) + (i == 7 ? u"disciplina opțională nu are profesor "_s.repeated(6).trimmed() : u"nicio oră"_s));
        orar_ui::DialogAvertismente d(u"Clase neîncărcate"_s, linii, m_ecran.get());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        kit::ListaCarduri *l = lista_fixture::lista(&d, u"liniiAvertisment"_s);
        QCOMPARE(l->model()->rowCount(), 60);
        const kit::RandCard &lung = l->model()->rand(7);
        QVERIFY(!lung.linii.isEmpty());
        // The card's title holds the first piece of the text and its further lines hold the rest,
        // in reading order.
        QStringList bucati{lung.titlu};
        for (const kit::LinieCard &c : lung.linii)
            bucati.append(c.text);
        // Joining the pieces with single blanks must give back the source line exactly: the text
        // is broken at blanks, with no word lost, doubled or cut in the middle. The tooltip
        // carries the line whole.
        QCOMPARE(bucati.join(u' '), linii.at(7));
        QCOMPARE(lung.tooltip, linii.at(7));
        // Measures each piece in the list's own font and asks that it end at least 60 pixels short
        // of the card's width, so a change of font or margins that would clip the text fails here.
        const QRect card = l->vedere()->visualRect(l->model()->index(7));
        const QFontMetrics fm(l->vedere()->font());
        for (const QString &b : std::as_const(bucati))
            QVERIFY2(fm.horizontalAdvance(b) < card.width() - 60, qPrintable(b));
        QCOMPARE(l->model()->rand(8).titlu, linii.at(8));
        QVERIFY(l->model()->rand(8).linii.isEmpty());
        // The keyboard reaches the last class.
        l->setRandCurent(0);
        QTest::keyClick(l->vedere(), Qt::Key_End);
        QTRY_COMPARE(l->randCurent(), 59);
        saveScreenshot(&d, u"orar_avertismente_lungi"_s);
    }

    // Follows one list through each way out of it: the clipboard, the preview, a saved file, a
    // save that fails, and back to the dialog. The steps build on one another, since the failing
    // save reuses the folder and the name of the good one.
    void warningsCopyAndPdf()
    {
        m_ecran->_arataAvertismente(u"Clase neîncărcate"_s, {u"5A: x"_s, u"6A: y"_s, u"7A: z"_s});
        auto *d = dialogDeschis<orar_ui::DialogAvertismente>(m_ecran.get(), u"dialogAvertismente"_s);
        QVERIFY(d);
        // The dialog adds the number of lines to the title it was given: three lines make "(3)".
        QCOMPARE(d->windowTitle(), u"Clase neîncărcate (3)"_s);
        kit::ListaCarduri *linii = lista_fixture::lista(d, u"liniiAvertisment"_s);
        QCOMPARE(lista_fixture::titluri(linii), (QStringList{u"5A: x"_s, u"6A: y"_s, u"7A: z"_s}));
        saveScreenshot(d, u"orar_avertismente_scurte"_s);
        d->findChild<QPushButton *>(u"copiaza"_s)->click();
        const QString text = QGuiApplication::clipboard()->text();
        // Checks the two ends of the text: the title with the school year first, then a blank line
        // and the lines numbered from 1. What stands between the year and the blank line is not
        // compared.
        QVERIFY2(text.startsWith(u"Clase neîncărcate — an școlar 2025-2026 — "_s), qPrintable(text));
        QVERIFY(text.endsWith(u"\n\n1. 5A: x\n2. 6A: y\n3. 7A: z"_s));
        QCOMPARE(ultimulMesaj(), u"Lista a fost copiată în clipboard (3 rânduri)."_s);
        d->findChild<QPushButton *>(u"salveazaPdf"_s)->click();
        // A QPointer, because the preview is deleted while this case still runs; the pointer turns
        // null by itself and can be waited on further down.
        QPointer<orar_ui::PdfPreviewScreen> p = previzualizare();
        QVERIFY(p);
        // The preview takes input: the modal dialog steps aside while it is shown.
        QTRY_VERIFY(!d->isVisible());
        // A window-modal or application-modal dialog left active would swallow the clicks meant
        // for the preview's buttons, so being hidden is checked together with not being the active
        // modal widget.
        QVERIFY(QApplication::activeModalWidget() != d);
        QCOMPARE(p->numeFisier(), u"avertismente_orar_2025-2026.pdf"_s);
        QCOMPARE(p->pagini(), 1);
        QToolButton *deschide = p->findChild<QToolButton *>(u"deschidePdf"_s);
        QTest::mouseClick(deschide, Qt::LeftButton);
        QTRY_VERIFY(ultimulMesaj().startsWith(u"Salvat: "_s));
        QVERIFY(!m_deschise.isEmpty());
        // The address given to the opener is that of the file just written, which is how the case
        // learns the full name: the proposed name plus a suffix added on saving.
        const QString cale = m_deschise.last().toLocalFile();
        QVERIFY(QFileInfo(cale).isFile());
        QCOMPARE(QFileInfo(cale).dir().dirName(), u"Orare"_s);
        QVERIFY(QFileInfo(cale).fileName().startsWith(u"avertismente_orar_2025-2026_"_s));
        // The file by its full path.
        QCOMPARE(ultimulMesaj(), u"Salvat: "_s + QDir::toNativeSeparators(cale));

        // A file that cannot be written (a folder stands at each name of the next seconds):
        // the page says so, opens nothing and stays.
        const QString folder = QFileInfo(cale).absolutePath();
        // The save name changes with the second, so the clock is read just before the click and
        // the names for that second and the 14 after it are all blocked. A folder standing at a
        // path makes opening a file there for writing fail on any platform.
        const QDateTime acum = QDateTime::currentDateTime();
        QStringList blocate;
        for (int i = 0; i < 15; ++i) {
            blocate.append(orar::caleSalvareOrar(folder, p->numeFisier(), acum.addSecs(i)));
            if (QFileInfo(blocate.last()).isFile())   // the file saved above, in this same second
                QVERIFY(QFile::remove(blocate.last()));
            QVERIFY(QDir().mkpath(blocate.last()));
        }
        // Noted before the click so that "opens nothing" can be shown by an unchanged size; the
        // list already holds the opening of the good save.
        const qsizetype deschiseInainte = m_deschise.size();
        QTest::mouseClick(deschide, Qt::LeftButton);
        QTRY_VERIFY(ultimulMesaj().startsWith(u"Eroare: "_s));
        QVERIFY2(ultimulMesaj().contains(u"avertismente_orar_2025-2026_"_s), qPrintable(ultimulMesaj()));
        QCOMPARE(m_deschise.size(), deschiseInainte);
        // The QPointer is tested first: had the failure closed the preview, p would be null and
        // the call on it would crash.
        QVERIFY(p && p->isVisible());
        // The folders are removed again, or a later save that fell on one of these names would
        // fail as well.
        for (const QString &b : std::as_const(blocate))
            QDir(b).removeRecursively();
        // Back on the preview's bar brings the dialog again.
        QTest::mouseClick(p->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QTRY_VERIFY(!p);
        QTRY_VERIFY(d->isVisible());
    }

    // Three outcomes in turn: a table for a class with a proposal, a message without a request for
    // a class whose proposal did not load, and the server's refusal passed on as a message.
    void validation()
    {
        awaitVoid(m_ecran->_valideaza());
        auto *d = dialogDeschis<orar_ui::DialogValidare>(m_ecran.get(), u"dialogValidare"_s);
        QVERIFY(d);
        // The proposal validated must be the one on the screen, so the id in the query is compared
        // with the one in the screen's state.
        QCOMPARE(m_demo.server.last(u"valideaza"_s).query.queryItemValue(u"id_propunere"_s).toInt(),
                 m_ecran->stare().propunere->value(u"id"_s).toInt());
        QVERIFY(d->findChild<QLabel *>(u"totalOre"_s)->text().startsWith(u"Total ore/săptămână: "_s));
        QCOMPARE(d->findChild<QLabel *>(u"cel_0_0"_s)->text(), u"Disciplina"_s);
        // The table's type is the theme's 12.5 px, bold only for the heading.
        QCOMPARE(d->findChild<QLabel *>(u"cel_0_0"_s)->font().weight(), QFont::Bold);
        QCOMPARE(d->findChild<QLabel *>(u"cel_0_0"_s)->font().pointSizeF(), kit::fontLaMarime(d->font(), 12.5).pointSizeF());
        QCOMPARE(d->findChild<QLabel *>(u"cel_1_0"_s)->font().pointSizeF(), kit::fontLaMarime(d->font(), 12.5).pointSizeF());
        // The cells are labels named cel_row_column, with row 0 as the heading. The loop starts at
        // row 1 and ends at the first row without a cell in column 3, so it needs no row count.
        QStringList stari;
        for (int r = 1; d->findChild<QLabel *>(u"cel_%1_3"_s.arg(r)); ++r)
            stari.append(d->findChild<QLabel *>(u"cel_%1_3"_s.arg(r))->text());
        QVERIFY(stari.contains(u"nemapat"_s));   // ICT has no plan hours below the ninth grade
        saveScreenshot(d, u"orar_validare"_s);
        d->close();
        // A class whose proposal cannot be read.
        m_demo.server.injectFault(u"propunere_get"_s, fault(500, "{}"));
        // Selecting the class triggers the load that receives the injected 500; the wait makes
        // sure it has ended, so that validation sees the missing proposal and not a load under
        // way.
        m_ecran->_selecteazaClasa(601);
        asteapta();
        awaitVoid(m_ecran->_valideaza());
        QCOMPARE(ultimulMesaj(), u"Nu există propunere pentru clasa selectată."_s);
        // A refusal arrives as HTTP 200 with success false. The tags in its text must come through
        // literally, neither stripped nor altered by the screen.
        m_demo.server.injectFault(u"valideaza"_s, fault(200, R"({"success":false,"message":"<b>refuz</b>"})"));
        // Returns to a class that has a proposal; without one, validation would stop at the
        // previous message and never reach the injected refusal.
        m_ecran->_selecteazaClasa(501);
        asteapta();
        awaitVoid(m_ecran->_valideaza());
        QCOMPARE(ultimulMesaj(), u"Eroare validare: <b>refuz</b>"_s);
    }

    // Repairs one class from the differences dialog and checks that the screen's map and the open
    // dialog's list shrink together. The later steps then rely on the smaller map.
    void catalogueDifferencesAndRepair()
    {
        // A reference into the screen's live state, so it follows each reload. The size before the
        // repair is therefore copied into a variable of its own further down.
        const orar::DiferenteCatalog &dif = m_ecran->stare().diferenteCatalog;
        QTRY_VERIFY(!dif.isEmpty());
        m_ecran->_setMod(1);
        auto *bara = m_ecran->findChild<QLabel *>(u"textDiferente"_s);
        QVERIFY(bara->isVisible());
        QVERIFY(bara->text().startsWith(u"Catalogul s-a modificat după generare: "_s));
        saveScreenshot(m_ecran.get(), u"orar_ansamblu_diferente"_s);
        const qsizetype inainte = dif.size();
        auto task = m_ecran->_dialogDiferenteCatalog();
        auto *d = dialogDeschis<QDialog>(m_ecran.get(), u"dialogDiferente"_s);
        QVERIFY(d);
        kit::ListaCarduri *lista = lista_fixture::lista(d, u"listaDiferente"_s);
        QVERIFY(lista);
        QCOMPARE(lista->model()->rowCount(), int(inainte));
        // Cards are found by class id, not by position, because rows move when one is removed; -1
        // means that no card has the id, which is what the repair must lead to.
        const int r1001 = lista->model()->randCuId(1001);
        QVERIFY(r1001 >= 0);
        QCOMPARE(lista->model()->rand(r1001).titlu, u"a X-a A"_s);
        QVERIFY(!lista->model()->rand(r1001).linii.isEmpty());
        QCOMPARE(lista_fixture::actiuni(lista, r1001), QStringList{u"repara"_s});
        QVERIFY(lista->model()->rand(r1001).actiuni.first().text.startsWith(u"Completează / repară ("_s));
        saveScreenshot(d, u"orar_diferente"_s);
        // Enter on the class's card repairs it.
        lista->vedere()->setFocus();
        lista->setRandCurent(r1001);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(ultimulMesaj() == u"S-au corectat 4 ore."_s, 10000);
        asteapta();
        // The wait is needed because the map is refreshed by a request of its own after the
        // repair's message. One class fewer here must match one card fewer in the dialog, which is
        // still open.
        QTRY_COMPARE(m_ecran->stare().diferenteCatalog.size(), inainte - 1);
        QTRY_COMPARE(lista->model()->randCuId(1001), -1);
        QCOMPARE(lista->model()->rowCount(), int(inainte - 1));
        // The dialog stays open after a repair so that more classes can be handled; closing it is
        // what lets the task finish.
        d->accept();
        awaitVoid(std::move(task));
        // An empty reply removes the bar; a failed load keeps the previous map.
        m_demo.server.injectFault(u"catalog_diferente"_s, fault(500, "{}"));
        awaitVoid(m_ecran->_incarcaDiferenteCatalog());
        QCOMPARE(m_ecran->stare().diferenteCatalog.size(), inainte - 1);
        m_demo.server.injectFault(u"catalog_diferente"_s, fault(200, R"({"success":true,"data":{"clase":[]}})"));
        awaitVoid(m_ecran->_incarcaDiferenteCatalog());
        QVERIFY(!bara->isVisible());
    }

    // Checks what the programme dialog sends back: edited fields, a field left empty, and keys
    // read from the server that must survive the round trip. It then covers a failed save and a
    // failed read.
    void schoolProgrammeKeepsUnknownKeys()
    {
        auto task = m_ecran->_dialogProgramScoala();
        auto *d = dialogDeschis<orar_ui::ProgramScoalaDialog>(m_ecran.get(), u"programScoalaDialog"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QComboBox *>(u"nrProfServiciu"_s)->currentText(), u"2"_s);
        const QList<QWidget *> carduri = d->findChildren<QWidget *>(u"cardProgram"_s);
        QCOMPARE(carduri.size(), 2);
        QCOMPARE(carduri[1]->findChild<QComboBox *>(u"structura"_s)->currentText(), u"Corp B — liceu"_s);
        QCOMPARE(carduri[1]->findChild<QComboBox *>(u"schimb"_s)->currentText(), u"Schimbul 2"_s);
        QCOMPARE(carduri[0]->findChild<QLineEdit *>(u"camp_ora_start"_s)->text(), u"08:00"_s);
        QVERIFY(carduri[0]->findChild<QToolButton *>(u"stergeProgram"_s)->isEnabled());
        saveScreenshot(d, u"orar_program_scoala"_s);
        // Emptying this field must be saved as a null, not as 0 or as the old value; the request
        // body is checked for it below.
        QLineEdit *pmare = carduri[0]->findChild<QLineEdit *>(u"camp_pauza_mare_dupa_ora"_s);
        pmare->selectAll();
        QTest::keyClick(pmare, Qt::Key_Delete);
        QLineEdit *ora = carduri[0]->findChild<QLineEdit *>(u"camp_durata_ora"_s);
        ora->selectAll();
        // Typed key by key so that the field's own checking runs as it does for a user.
        QTest::keyClicks(ora, u"5a"_s);
        // A length that is no number is marked at once and keeps the programme unsaved.
        QVERIFY(ora->property("error").toBool());
        d->findChild<QPushButton *>(u"salveazaProgram"_s)->click();
        QCOMPARE(test_fixture::ultimulSnack(d), u"Ora (min): „5a” nu este un număr întreg."_s);
        // No request may leave with a length that cannot be read: the check happens in the dialog,
        // before anything is sent.
        QCOMPARE(cereri(u"program_salveaza"_s), 0);
        QVERIFY(d->isVisible());
        ora->selectAll();
        QTest::keyClicks(ora, u"45"_s);
        d->findChild<QPushButton *>(u"salveazaProgram"_s)->click();
        // The accepted save closes the dialog and ends the task, so once this returns the request
        // is recorded and the message is out.
        awaitVoid(std::move(task));
        QCOMPARE(ultimulMesaj(), u"Programul școlii a fost salvat."_s);
        const QJsonObject corp = m_demo.server.last(u"program_salveaza"_s).json.toObject();
        const QJsonArray program = corp.value(u"program"_s).toArray();
        // isNull is false for a key that is absent, so this also proves that the key is sent, with
        // an explicit null.
        QVERIFY(program[0].toObject().value(u"pauza_mare_dupa_ora"_s).isNull());
        QCOMPARE(program[0].toObject().value(u"durata_ora"_s).toInt(), 45);
        QCOMPARE(program[0].toObject().value(u"id"_s).toInt(), 1);
        // This key was not touched in the dialog, yet it has to be sent back with its value, or
        // saving would wipe it on the server.
        QCOMPARE(program[1].toObject().value(u"observatii"_s).toString(), u"corp nou"_s);
        QCOMPARE(corp.value(u"nr_prof_serviciu"_s).toInt(), 2);
        // The whole set of nine classes is sent, although none was edited here.
        QCOMPARE(corp.value(u"clase"_s).toArray().size(), 9);
        // A failed save keeps the dialog open with the edits.
        auto task2 = m_ecran->_dialogProgramScoala();
        auto *d2 = dialogDeschis<orar_ui::ProgramScoalaDialog>(m_ecran.get(), u"programScoalaDialog"_s);
        QVERIFY(d2);
        m_demo.server.injectFault(u"program_salveaza"_s, fault(200, R"({"success":false,"message":"Nu se poate acum."})"));
        // The count is taken first because a good save is already recorded. Seeing it rise by one
        // proves the request left, and the button coming back on shows that the refusal was
        // handled.
        const int salvari = cereri(u"program_salveaza"_s);
        QTest::mouseClick(d2->findChild<QPushButton *>(u"salveazaProgram"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(u"program_salveaza"_s), salvari + 1);
        QTRY_VERIFY(d2->findChild<QPushButton *>(u"salveazaProgram"_s)->isEnabled());
        QVERIFY(d2->isVisible());
        // The dialog is still open after the refusal, so it has to be dismissed by hand for the
        // task to end.
        d2->reject();
        awaitVoid(std::move(task2));
        // A programme that cannot be read: the red message, and no dialog.
        m_demo.server.injectFault(u"program_lista"_s, fault(200, R"({"success":false,"message":"Programul lipsește."})"));
        // A click gives the test no task to await, so the outcome is polled through the message.
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"programScoala"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulMesaj(), u"Eroare la citirea programului: Programul lipsește."_s);
        QVERIFY(!m_ecran->findChild<orar_ui::ProgramScoalaDialog *>(u"programScoalaDialog"_s));
    }

    // The classes' shift and structure, by mouse and by keys, travel in the saved body; a redraw
    // of the programmes above keeps them.
    void schoolProgrammeClassesByMouseAndKeys()
    {
        auto task = m_ecran->_dialogProgramScoala();
        auto *d = dialogDeschis<orar_ui::ProgramScoalaDialog>(m_ecran.get(), u"programScoalaDialog"_s);
        QVERIFY(d);
        const QList<QWidget *> randuri = d->findChildren<QWidget *>(u"randClasaProgram"_s);
        QCOMPARE(randuri.size(), 9);
        // A copy taken before any click, so the first row can be compared with what the server
        // sent and not with an edited state.
        const QJsonObject prima = d->stare().clase.first();
        auto *nume = randuri[0]->findChild<QLabel *>(u"numeClasa"_s);
        QCOMPARE(nume->text(), json::text(prima, u"denumire"));
        QVERIFY(nume->font().bold());
        // Reads a row's shift from its two buttons: 2 when the second is checked, otherwise 1.
        const auto schimb = [&randuri](int rand) {
            return randuri[rand]->findChild<QToolButton *>(u"sch2"_s)->isChecked() ? 2 : 1;
        };
        const auto buton = [&randuri](int rand, int n) { return randuri[rand]->findChild<QToolButton *>(u"sch"_s + QString::number(n)); };
        QCOMPARE(buton(0, 1)->text(), u"Sch. 1"_s);
        QCOMPARE(buton(0, 2)->text(), u"Sch. 2"_s);
        const int sch0 = schimb(0);
        const int sch1 = schimb(1);
        // Anything the server sends that does not come out as 2 is shown as shift 1.
        QCOMPARE(sch0, orar::schimbDin(prima.value(u"schimb"_s)) == 2 ? 2 : 1);
        // Exactly one of the pair is checked at a time.
        QVERIFY(buton(0, sch0)->isChecked() && !buton(0, 3 - sch0)->isChecked());
        // A click on the other part moves the class to that shift.
        QTest::mouseClick(buton(0, 3 - sch0), Qt::LeftButton);
        QCOMPARE(schimb(0), 3 - sch0);
        QVERIFY(!buton(0, sch0)->isChecked());
        // By keys: Space on the second class's other part.
        buton(1, 3 - sch1)->setFocus();
        QTest::keyClick(buton(1, 3 - sch1), Qt::Key_Space);
        QCOMPARE(schimb(1), 3 - sch1);
        // The building drop-down: the empty structure reads "Sediul (implicit)".
        auto *structura = randuri[1]->findChild<QComboBox *>(u"structuraClasa"_s);
        QVERIFY(structura->findText(u"Sediul (implicit)"_s) >= 0);
        QVERIFY(test_fixture::alegeInLista(structura, u"Corp B — liceu"_s));
        // Adding a programme redraws the programmes; the classes keep what was chosen.
        QTest::mouseClick(d->findChild<QPushButton *>(u"adaugaProgram"_s), Qt::LeftButton);
        QTRY_COMPARE(d->findChildren<QWidget *>(u"cardProgram"_s).size(), 3);
        QCOMPARE(schimb(0), 3 - sch0);
        // The row widgets found at the start are still the ones in use: adding a programme
        // rebuilds the cards above without replacing the class rows.
        QCOMPARE(structura->currentText(), u"Corp B — liceu"_s);
        // The added card is taken out again before saving, as its empty fields are not part of
        // this case.
        d->findChildren<QWidget *>(u"cardProgram"_s).last()->findChild<QToolButton *>(u"stergeProgram"_s)->click();
        QTRY_COMPARE(d->findChildren<QWidget *>(u"cardProgram"_s).size(), 2);
        // While saving the classes are held and the save button turns a ring.
        m_demo.server.injectFault(u"program_salveaza"_s, fault(200, R"({"success":true})", 300));
        auto *salveaza = d->findChild<QPushButton *>(u"salveazaProgram"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // The ring is a child widget of the button that exists during the save, so it can be
        // looked up by name there.
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        // A held row keeps a late click from changing a class after the request body was made.
        QVERIFY(!randuri[0]->isEnabled());
        awaitVoid(std::move(task));
        const QJsonArray trimise = m_demo.server.last(u"program_salveaza"_s).json.toObject().value(u"clase"_s).toArray();
        // The classes are sent in the order of the rows, so index 0 and 1 here are the rows
        // changed by mouse and by key.
        QCOMPARE(trimise.size(), 9);
        QCOMPARE(trimise[0].toObject().value(u"schimb"_s), QJsonValue(3 - sch0));
        QCOMPARE(trimise[1].toObject().value(u"schimb"_s), QJsonValue(3 - sch1));
        QCOMPARE(trimise[1].toObject().value(u"structura"_s).toString(), u"Corp B — liceu"_s);
    }

    // The class has a tutor's timetable in the book: first refused, then confirmed.
    void handOverAsksBeforeOverwriting()
    {
        // The case depends on the screen opening with class 501 selected, as that is the class
        // whose hand-over the server first refuses.
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(501));
        auto task = m_ecran->_incarcaInCondica(false);
        auto *d = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogConfirmare"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Unele clase au DEJA orar în condică (făcut de diriginte). Îl suprascriu?"_s);
        d->findChild<QPushButton *>(u"renunt"_s)->click();
        awaitVoid(std::move(task));
        // Declining costs one request, the unconfirmed one, and leaves neither a message nor the
        // busy flag behind.
        QCOMPARE(cereri(u"incarca_condica"_s), 1);
        QVERIFY(m_mesaje.isEmpty());
        QVERIFY(!m_ecran->stare().busy);
        auto task2 = m_ecran->_incarcaInCondica(false);
        auto *d2 = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogConfirmare"_s);
        QVERIFY(d2);
        // The screen stays busy while the question is open, so no other operation can start
        // between the refusal and the confirmed attempt.
        QVERIFY(m_ecran->stare().busy);
        d2->findChild<QPushButton *>(u"continua"_s)->click();
        awaitVoid(std::move(task2));
        // One request from the declined round and two from this one: the unconfirmed attempt, then
        // the same with confirmat set to 1.
        QCOMPARE(cereri(u"incarca_condica"_s), 3);
        QCOMPARE(m_demo.server.last(u"incarca_condica"_s).json.toObject().value(u"confirmat"_s).toInt(), 1);
        QCOMPARE(m_demo.server.last(u"incarca_condica"_s).json.toObject().value(u"clase"_s).toArray(), QJsonArray{501});
        QVERIFY(m_mesaje.contains(u"Încărcat în orarul claselor: 1 clase. Condica electronică le preia automat."_s));
        // Success can still be partial: the lessons that did not get into the book are listed
        // after the success message.
        auto *partial = dialogDeschis<orar_ui::DialogAvertismente>(m_ecran.get(), u"dialogAvertismente"_s);
        QVERIFY(partial);
        QCOMPARE(partial->windowTitle(), u"Ore care NU au intrat în condică (1)"_s);
        partial->close();
        // All classes: no question now; 5B's teacher-less lesson is refused.
        awaitVoid(m_ecran->_incarcaInCondica(true));
        // An empty list of classes stands for the whole school in this request, while a single
        // class is sent as a list of one.
        QVERIFY(m_demo.server.last(u"incarca_condica"_s).json.toObject().value(u"clase"_s).toArray().isEmpty());
        // More than one warnings list can be open under the screen at this point, so the titles
        // are searched instead of trusting the first one found.
        QTRY_VERIFY(!m_ecran->findChildren<orar_ui::DialogAvertismente *>().isEmpty());
        bool neincarcate = false;
        for (auto *x : m_ecran->findChildren<orar_ui::DialogAvertismente *>())
            neincarcate = neincarcate || x->windowTitle().startsWith(u"Clase neîncărcate ("_s);
        QVERIFY(neincarcate);
    }

    // Opens the e-mail dialog, sends to everyone, opens it again to see what is left, then covers
    // a list that cannot be read and a refused sending. The counts rely on nothing having been
    // sent before this case.
    void emailCountsAndSending()
    {
        auto task = m_ecran->_dialogEmail();
        auto *d = dialogDeschis<orar_ui::DialogEmail>(m_ecran.get(), u"dialogEmail"_s);
        QVERIFY(d);
        QVERIFY(d->findChild<QLabel *>(u"totalProfesori"_s)->text().startsWith(u"• Profesori în orar: 12  ·  cu email: 10"_s));
        // One plain line per teacher without an address: three blanks, then the name.
        const QList<QLabel *> faraEmail = d->findChildren<QLabel *>(u"faraEmail"_s);
        // Follows from the totals above: 12 teachers, 10 with an address, so 2 are listed.
        QCOMPARE(faraEmail.size(), 2);
        for (QLabel *rand : faraEmail) {
            QVERIFY(rand->text().startsWith(u"   "_s));
            QVERIFY(rand->text().size() > 3 && !rand->text().at(3).isSpace());
        }
        QVERIFY(d->findChild<QPushButton *>(u"doarModificati"_s)->isEnabled());
        QCOMPARE(d->findChild<QPushButton *>(u"trimiteToti"_s)->text(), u"Trimite la TOȚI (10)"_s);
        // The teachers' details, folded at first: Tab reaches them, Enter unfolds one card a
        // teacher, a click on the heading folds them again.
        kit::ListaCarduri *detalii = lista_fixture::lista(d, u"listaDetalii"_s);
        QCOMPARE(lista_fixture::titluri(detalii), QStringList{u"Detalii per profesor (ultima trimitere)"_s});
        QVERIFY(lista_fixture::tabPana(d->findChild<QPushButton *>(u"renunt"_s), detalii->vedere(), 20));
        detalii->setRandCurent(0);
        QTest::keyClick(detalii->vedere(), Qt::Key_Return);
        // The heading plus one row for each of the 12 teachers makes 13; folded again, only the
        // heading's row remains.
        QCOMPARE(detalii->model()->rowCount(), 13);
        QCOMPARE(detalii->model()->rand(1).dreapta, u"netrimis"_s);
        QCOMPARE(detalii->model()->rand(1).nivel, 1);
        saveScreenshot(d, u"orar_email"_s);
        lista_fixture::clic(detalii, 0);
        QCOMPARE(detalii->model()->rowCount(), 1);
        d->findChild<QPushButton *>(u"trimiteToti"_s)->click();
        // The stand-in takes a few seconds: the screen stays busy and responsive meanwhile.
        QTRY_VERIFY(m_ecran->stare().busy);
        // The task is not awaited yet, so these buttons are examined while the sending is under
        // way; each would start an operation that must not overlap with it.
        for (const QString &nume : {u"genereazaTot"_s, u"importAsc"_s, u"activitatiNorma"_s, u"stergeToate"_s})
            QVERIFY2(!m_ecran->findChild<QPushButton *>(nume)->isEnabled(), qPrintable(nume));
        QCoreApplication::processEvents();
        awaitVoid(std::move(task));
        QCOMPARE(m_demo.server.last(u"email_trimite"_s).json.toObject().value(u"mod"_s).toString(), u"toti"_s);
        // The numbers add up to the 12 teachers: 9 sent, 1 failed and shown in the list that
        // follows, 2 without an address.
        QCOMPARE(ultimulMesaj(), u"Emailuri trimise: 9 · fără email: 2"_s);
        auto *esuate = dialogDeschis<orar_ui::DialogAvertismente>(m_ecran.get(), u"dialogAvertismente"_s);
        QVERIFY(esuate);
        QCOMPARE(esuate->windowTitle(), u"Emailuri EȘUATE (reîncercați) (1)"_s);
        esuate->close();
        // Now only the failed one has changes left.
        auto task2 = m_ecran->_dialogEmail();
        auto *d2 = dialogDeschis<orar_ui::DialogEmail>(m_ecran.get(), u"dialogEmail"_s);
        // The second pointer must differ from the first, or the lookup would have returned the
        // dialog that was already used.
        QVERIFY(d2 && d2 != d);
        QCOMPARE(d2->findChild<QPushButton *>(u"doarModificati"_s)->text(), u"Doar cei cu modificări (1)"_s);
        d2->findChild<QPushButton *>(u"renunt"_s)->click();
        awaitVoid(std::move(task2));
        // Still one: opening the dialog again and declining sends nothing.
        QCOMPARE(cereri(u"email_trimite"_s), 1);

        // The list that cannot be read opens nothing; a refused sending says so and frees the screen.
        QToolButton *mail = m_ecran->findChild<QToolButton *>(u"emailProfesori"_s);
        m_demo.server.injectFault(u"email_status"_s, fault(200, R"({"success":false,"message":"Serviciul de email e oprit."})"));
        QTest::mouseClick(mail, Qt::LeftButton);
        QTRY_COMPARE(ultimulMesaj(), u"Eroare la citirea situației email: Serviciul de email e oprit."_s);
        QVERIFY(!m_ecran->findChild<orar_ui::DialogEmail *>(u"dialogEmail"_s));
        // The fault for the status list was used up by the first click, so the next click opens
        // the dialog and this one meets the sending itself.
        m_demo.server.injectFault(u"email_trimite"_s, fault(200, R"({"success":false,"message":"Cota zilnică a fost atinsă."})"));
        QTest::mouseClick(mail, Qt::LeftButton);
        auto *d3 = dialogDeschis<orar_ui::DialogEmail>(m_ecran.get(), u"dialogEmail"_s);
        QVERIFY(d3);
        // Closing may hide the dialog or delete it, and a raw pointer could not be tested after a
        // deletion; either state counts as closed.
        QPointer<orar_ui::DialogEmail> inchis(d3);
        QTest::mouseClick(d3->findChild<QPushButton *>(u"doarModificati"_s), Qt::LeftButton);
        QTRY_VERIFY(!inchis || !inchis->isVisible());
        QTRY_COMPARE(ultimulMesaj(), u"Eroare la trimitere: Cota zilnică a fost atinsă."_s);
        asteapta();
        // The earlier full sending and this refused one: a refusal is not sent again by itself.
        QCOMPARE(cereri(u"email_trimite"_s), 2);
        QVERIFY(mail->isEnabled());
    }

    // A mode chosen closes the dialog at once; the screen stays busy until the answer, and a
    // failure is the screen's red message, the screen freed for another try.
    void theSendingClosesItsDialog_data()
    {
        // The shared helper fills in one row for each kind of server answer. The text column
        // belongs to that row format; the case reads just the answer.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"e-mail"_s);
    }
    // Runs once for each row, with a new screen every time, and checks that closing the dialog
    // does not depend on how the server answers.
    void theSendingClosesItsDialog()
    {
        QFETCH(int, raspuns);
        // The answer travels through the data table as an int, which needs no metatype
        // registration, and is turned back into the enum here.
        const auto r = test_fixture::Raspuns(raspuns);
        // The shared list keeps just the texts; the second argument of the signal, checked below
        // for the failures, is needed as well.
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"emailProfesori"_s), Qt::LeftButton);
        QPointer<orar_ui::DialogEmail> d = dialogDeschis<orar_ui::DialogEmail>(m_ecran.get(), u"dialogEmail"_s);
        QVERIFY(d);
        if (r == test_fixture::Raspuns::Refuzat)
            m_demo.server.injectFault(u"email_trimite"_s,
                                      fault(200, R"({"success":false,"message":"Serverul a refuzat: încercați din nou."})", 300));
        else if (r == test_fixture::Raspuns::Http500)
            m_demo.server.injectFault(u"email_trimite"_s, fault(500, R"({"message":"Căzut."})", 300));
        QTest::mouseClick(d->findChild<QPushButton *>(u"trimiteToti"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_VERIFY(m_ecran->stare().busy);
        QVERIFY(!m_ecran->findChild<QToolButton *>(u"emailProfesori"_s)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!m_ecran->stare().busy, 15000);
        QCOMPARE(m_demo.server.last(u"email_trimite"_s).json.toObject().value(u"mod"_s).toString(), u"toti"_s);
        if (r == test_fixture::Raspuns::Acceptat) {
            QVERIFY(ultimulMesaj().startsWith(u"Emailuri trimise: "_s));
        } else {
            // The prefix is checked for both kinds of failure; the exact text is compared for the
            // refusal, where the server's message is passed on.
            QVERIFY(ultimulMesaj().startsWith(u"Eroare la trimitere: "_s));
            if (r == test_fixture::Raspuns::Refuzat)
                QCOMPARE(ultimulMesaj(), u"Eroare la trimitere: Serverul a refuzat: încercați din nou."_s);
            QCOMPARE(mesaje.last().at(1).toBool(), true);   // red
        }
        // A sending may leave a list of failed addresses open; it is closed before the case ends.
        for (auto *x : m_ecran->findChildren<orar_ui::DialogAvertismente *>())
            x->close();
        QVERIFY(m_ecran->findChild<QToolButton *>(u"emailProfesori"_s)->isEnabled());
    }

    // Takes the four kinds of printout in turn, two made straight away and two that ask for
    // options first, and checks the proposed name and the pages of each.
    void printouts()
    {
        // Holds the date at 10 March 2026 until the end of the case, which makes the registration
        // date filled in by the official timetable's dialog predictable: 10.03.2026.
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), m_demo.server);
        awaitVoid(m_ecran->_genereazaPdf(u"clase"_s));
        orar_ui::PdfPreviewScreen *p = previzualizare();
        QVERIFY(p);
        QCOMPARE(p->numeFisier(), u"orar_clase_2025-2026.pdf"_s);
        QCOMPARE(p->pagini(), 8);   // the classes with lessons
        // The classes' printout does not ask for the activities. The teachers' printout below is
        // run with that request failing and must still come out.
        QCOMPARE(cereri(u"activitati_lista"_s), 0);
        saveScreenshot(m_ecran.get(), u"orar_previzualizare_clase"_s);
        p->findChild<QToolButton *>(u"inapoi"_s)->click();
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::PdfPreviewScreen *>());
        m_demo.server.injectFault(u"activitati_lista"_s, fault(500, "{}"));
        awaitVoid(m_ecran->_genereazaPdf(u"profesori"_s));
        p = previzualizare();
        QVERIFY(p);
        QCOMPARE(p->numeFisier(), u"orar_profesori_2025-2026.pdf"_s);
        // Deleted directly so that the next lookup cannot return this preview in place of the new
        // one.
        delete p;
        // The informative timetable.
        auto task = m_ecran->_genereazaPdf(u"informativ"_s);
        auto *inf = dialogDeschis<orar_ui::DialogOrarInformativ>(m_ecran.get(), u"dialogOrarInformativ"_s);
        QVERIFY(inf);
        inf->findChild<QPushButton *>(u"genereazaListeaza"_s)->click();
        awaitVoid(std::move(task));
        // Searched in the whole list, since it need not be the last message once the preview is
        // open.
        QVERIFY(m_mesaje.contains(u"Orar informativ: 2 clase generate, 1 sărite (vezi pagina de gardă)."_s));
        p = previzualizare();
        QVERIFY(p);
        QCOMPARE(p->numeFisier(), u"orar_informativ_2025-2026.pdf"_s);
        QCOMPARE(p->pagini(), 3);
        delete p;
        // The official one remembers its options only when generated.
        QSettings &s = platform::appSettings();
        // Sets up two starting points: a missing setting must show as ticked, and the stored text
        // "da" must show as ticked too.
        s.remove(u"orar_unitate_colorat"_s);
        s.setValue(u"orar_unitate_lista_cadre"_s, u"da"_s);
        auto task2 = m_ecran->_genereazaPdf(u"unitate"_s);
        auto *u = dialogDeschis<orar_ui::DialogOrarUnitate>(m_ecran.get(), u"dialogOrarUnitate"_s);
        QVERIFY(u);
        QVERIFY(u->findChild<QCheckBox *>(u"listaCadre"_s)->isChecked());
        QVERIFY(u->findChild<QCheckBox *>(u"colorat"_s)->isChecked());
        QCOMPARE(u->findChild<QLineEdit *>(u"dataInregistrare"_s)->text(), u"10.03.2026"_s);
        saveScreenshot(u, u"orar_unitate_optiuni"_s);
        u->findChild<QCheckBox *>(u"listaCadre"_s)->setChecked(false);
        u->findChild<QCheckBox *>(u"colorat"_s)->setChecked(false);
        // Typed with blanks at both ends; the stored setting below is expected without them.
        QTest::keyClicks(u->findChild<QLineEdit *>(u"valabil"_s), u" 15.09.2026 "_s);
        u->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        awaitVoid(std::move(task2));
        // An unticked box is stored as the text "0", not by removing the key, because a missing
        // key counts as ticked.
        QCOMPARE(s.value(u"orar_unitate_lista_cadre"_s).toString(), u"0"_s);
        QCOMPARE(s.value(u"orar_unitate_colorat"_s).toString(), u"0"_s);
        QCOMPARE(s.value(u"orar_unitate_valabil"_s).toString(), u"15.09.2026"_s);
        p = previzualizare();
        QVERIFY(p);
        QCOMPARE(p->numeFisier(), u"orar_unitate_2025-2026.pdf"_s);
        QVERIFY(p->pagini() >= 4);
        delete p;
    }

    // The saved printouts keep the year label as the server writes it: only its "/" turns
    // into "-"; blanks, dots and brackets stay.
    void savedNamesKeepTheYearLabel()
    {
        // The year label comes with the whoami reply, so it is replaced there and a reload makes
        // the screen read it. The raw string uses the delimiter j because the text itself contains
        // a bracket followed by a quote, which would end a plain raw string.
        m_demo.server.injectFault(
            u"whoami"_s, fault(200, R"j({"success":true,"data":{"an_scolar":"2025/2026 (sem. II)","id_unitate":1}})j"));
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        asteapta();
        QCOMPARE(m_ecran->stare().anScolar, u"2025/2026 (sem. II)"_s);
        // Clicks the preview's open button and returns the bare name of the file written. It
        // returns an empty string when nothing is opened within 15 seconds or the file is not in
        // the "Orare" folder, and the checks on the name then fail.
        const auto salveaza = [this](orar_ui::PdfPreviewScreen *p) {
            const qsizetype inainte = m_deschise.size();
            QTest::mouseClick(p->findChild<QToolButton *>(u"deschidePdf"_s), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return m_deschise.size() > inainte; }, 15000))
                return QString();
            const QString cale = m_deschise.last().toLocalFile();
            return QFileInfo(cale).isFile() && QFileInfo(cale).dir().dirName() == u"Orare"_s ? QFileInfo(cale).fileName()
                                                                                            : QString();
        };
        // The suffix added on saving: eight digits, six digits and the extension at the very end,
        // in the form _20260310_090000.pdf.
        const QRegularExpression stamp(u"_\\d{8}_\\d{6}\\.pdf$"_s);

        m_ecran->_arataAvertismente(u"Clase neîncărcate"_s, {u"5A: x"_s});
        auto *d = dialogDeschis<orar_ui::DialogAvertismente>(m_ecran.get(), u"dialogAvertismente"_s);
        QVERIFY(d);
        d->findChild<QPushButton *>(u"salveazaPdf"_s)->click();
        orar_ui::PdfPreviewScreen *p = previzualizare();
        QVERIFY(p);
        // The proposed name still has the slash; it is replaced on saving, where it would
        // otherwise be read as a folder separator.
        QCOMPARE(p->numeFisier(), u"avertismente_orar_2025/2026 (sem. II).pdf"_s);
        QString nume = salveaza(p);
        QVERIFY2(nume.startsWith(u"avertismente_orar_2025-2026 (sem. II)_"_s), qPrintable(nume));
        QVERIFY2(nume.contains(stamp), qPrintable(nume));
        QTest::mouseClick(p->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        // The second part looks for a preview again, so this one has to be gone first.
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::PdfPreviewScreen *>());
        d->close();

        awaitVoid(m_ecran->_genereazaPdf(u"clase"_s));
        p = previzualizare();
        QVERIFY(p);
        nume = salveaza(p);
        QVERIFY2(nume.startsWith(u"orar_clase_2025-2026 (sem. II)_"_s), qPrintable(nume));
        QVERIFY2(nume.contains(stamp), qPrintable(nume));
        QCOMPARE(ultimulMesaj(), u"Salvat: "_s + QDir::toNativeSeparators(m_deschise.last().toLocalFile()));
        delete p;
    }

    // After the others (it rewrites every class): "cataloage" blocks until the box is ticked; the tick stays for the next checklist.
    // A generation the server refuses, started from the class's action bar and its checklist:
    // the reason in red, the screen free again, no warnings list.
    void aRefusedGenerationSaysWhy()
    {
        // Injected before the click but not met until the checklist is accepted, because the
        // checklist uses a request of its own.
        m_demo.server.injectFault(u"genereaza"_s, fault(200, R"({"success":false,"message":"Planul-cadru lipsește."})"));
        auto *buton = m_ecran->findChild<QPushButton *>(u"genereaza"_s);
        QVERIFY(buton && buton->isEnabled());
        QTest::mouseClick(buton, Qt::LeftButton);
        auto *d = dialogDeschis<orar_ui::DialogChecklist>(m_ecran.get(), u"dialogChecklist"_s);
        QVERIFY(d);
        auto *gen = d->findChild<QPushButton *>(u"genereaza"_s);
        if (!gen->isEnabled())
            QTest::mouseClick(d->findChild<QCheckBox *>(u"completeazaDinPlan"_s), Qt::LeftButton);
        QVERIFY(gen->isEnabled());
        QTest::mouseClick(gen, Qt::LeftButton);
        QTRY_COMPARE(ultimulMesaj(), u"Eroare generare: Planul-cadru lipsește."_s);
        // One request: the refusal is reported and not tried again.
        QCOMPARE(cereri(u"genereaza"_s), 1);
        asteapta();
        QVERIFY(!m_ecran->findChild<orar_ui::DialogAvertismente *>());
        QVERIFY(buton->isEnabled());
    }

    // Covers the blocked checklist, the box that lifts the block, the request for all classes, the
    // warnings that follow, and the way from a second checklist to the school's programme.
    void generateAllWaitsForTheCompleteFromPlanBox()
    {
        auto task = m_ecran->_genereaza(true);
        auto *d = dialogDeschis<orar_ui::DialogChecklist>(m_ecran.get(), u"dialogChecklist"_s);
        QVERIFY(d);
        auto *gen = d->findChild<QPushButton *>(u"genereaza"_s);
        QCOMPARE(gen->text(), u"Generează TOT"_s);
        QVERIFY(!gen->isEnabled());
        QVERIFY(d->findChild<QLabel *>(u"mesajBlocat"_s)->text().startsWith(u"Nu se poate genera: diriginții"_s));
        // The non-blocking unmet condition shows an orange cross.
        bool portocaliu = false;
        // Each condition row exposes its colour as a property, compared here as an opaque ARGB
        // value. One match is enough, as the other rows may have other colours.
        for (QWidget *c : d->findChildren<QWidget *>(u"conditie"_s))
            portocaliu = portocaliu || c->property("culoare").toUInt() == 0xFFE65100u;
        QVERIFY(portocaliu);
        saveScreenshot(d, u"orar_checklist"_s);
        d->findChild<QCheckBox *>(u"completeazaDinPlan"_s)->click();
        QVERIFY(gen->isEnabled());
        // The tick is written to the screen's state at once, before generating, which is why a
        // second checklist on the same screen finds it set.
        QVERIFY(m_ecran->stare().completeazaDinPlan);
        gen->click();
        awaitVoid(std::move(task));
        const QJsonObject corp = m_demo.server.last(u"genereaza"_s).json.toObject();
        // An empty list asks for the whole school; the message below confirms it with 9 classes.
        QCOMPARE(corp.value(u"clase"_s).toArray(), QJsonArray());
        QCOMPARE(corp.value(u"completeaza_din_plan"_s).toInt(), 1);
        QCOMPARE(corp.value(u"pastreaza_fixate"_s).toInt(), 1);
        QVERIFY(m_mesaje.contains(u"Generare finalizată (9 clase)."_s));
        // The class on screen is reloaded; the catalogue differences wait for a full load
        // (none asked for once the generation was).
        QCOMPARE(cereri(u"discipline_clasa"_s), 1);
        bool dupaGenerare = false;
        // Walks the requests in the order they arrived. The flag is raised after the check on each
        // one, so a differences request before the generation is allowed and one after it fails.
        for (const demo::RecordedRequest &q : m_demo.server.requests()) {
            QVERIFY(!(dupaGenerare && q.action == u"catalog_diferente"));
            dupaGenerare = dupaGenerare || q.action == u"genereaza";
        }
        auto *av = dialogDeschis<orar_ui::DialogAvertismente>(m_ecran.get(), u"dialogAvertismente"_s);
        QVERIFY(av);
        QVERIFY(av->windowTitle().startsWith(u"Avertismente generare ("_s));
        kit::ListaCarduri *linii = lista_fixture::lista(av, u"liniiAvertisment"_s);
        QVERIFY(linii && linii->model()->rowCount() > 0);
        QCOMPARE(linii->model()->rand(0).icon, u"warning"_s);
        QCOMPARE(linii->model()->rand(0).culoareIcon, QColor(0xFFE65100));
        saveScreenshot(av, u"orar_avertismente_generare"_s);
        av->close();
        // Again, for one class: the box is still ticked.
        auto task2 = m_ecran->_genereaza(false);
        auto *d2 = dialogDeschis<orar_ui::DialogChecklist>(m_ecran.get(), u"dialogChecklist"_s);
        // Compared with the first dialog so that the ticked box is known to belong to a newly
        // built checklist.
        QVERIFY(d2 && d2 != d);
        QVERIFY(d2->findChild<QCheckBox *>(u"completeazaDinPlan"_s)->isChecked());
        d2->findChild<QPushButton *>(u"programScoala"_s)->click();
        awaitVoid(std::move(task2));
        // Leaving the checklist through the programme button ends the task without generating, so
        // the count stays at the one from before.
        QCOMPARE(cereri(u"genereaza"_s), 1);
        auto *program = dialogDeschis<orar_ui::ProgramScoalaDialog>(m_ecran.get(), u"programScoalaDialog"_s);
        QVERIFY(program);
        // The programme dialog was opened by the screen itself, so no task is held here;
        // dismissing it ends that operation before cleanup destroys the screen.
        program->reject();
    }

    // Last: it empties the stand-in.
    void deletingEverything()
    {
        auto task = m_ecran->_stergeToateGenerarile();
        auto *d = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogStergeToate"_s);
        QVERIFY(d);
        QCheckBox *bifa = d->findChild<QCheckBox *>(u"siCondica"_s);
        // Deleting from the book as well is the default; the box is cleared so that the request
        // carries si_condica 0 and the message says the book was left alone.
        QVERIFY(bifa->isChecked());
        bifa->setChecked(false);
        d->findChild<QPushButton *>(u"continua"_s)->click();
        awaitVoid(std::move(task));
        QCOMPARE(m_demo.server.last(u"propuneri_sterge_toate"_s).json.toObject().value(u"si_condica"_s).toInt(), 0);
        QVERIFY(ultimulMesaj().endsWith(u" propuneri (condica neatinsă)."_s));
        QVERIFY(m_ecran->stare().propuneri.isEmpty());
        // With no proposals left, each kind stops with the message before any dialog or preview,
        // so its task can be awaited directly. Were an options dialog still opened, the await
        // would have nobody to answer it.
        for (const QString &fel : {u"clase"_s, u"profesori"_s, u"unitate"_s}) {
            awaitVoid(m_ecran->_genereazaPdf(fel));
            QCOMPARE(ultimulMesaj(), u"Nu există propuneri cu ore — generați întâi orarul."_s);
        }
        awaitVoid(m_ecran->_dialogEmail());
        QCOMPARE(ultimulMesaj(), u"Nu există propuneri de orar — nimic de trimis."_s);
    }
};

// Builds the QApplication that widgets need and runs the slots. The class with Q_OBJECT is defined
// in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TstCreareOrarActiuni)
#include "tst_creare_orar_actiuni.moc"
