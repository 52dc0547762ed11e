/*
 * Drives the registry part of the demo application the way a person would, by clicks and typed
 * keys, and checks titles, totals, messages and saved files as it goes. Each test signs in from
 * the login page, works through several dialogs and ends by signing out, which must bring the
 * router back to "/login". Widgets are looked up by object name, so renaming one in a screen
 * breaks the walk. The steps inside a test build on each other: a later total, row or open dialog
 * counts on what the earlier steps left behind. Where the screens answer late, the QTRY macros
 * poll until the expected state is reached.
 */
#include "demo_walk.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/registru/registru_sesiune.h"
#include "core/router.h"
#include "demo_server/handlers/pdf_demo.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_atasare_dialog.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_document_dialog.h"
#include "screens/registru/registru_form_dialog.h"
#include "screens/registru/registru_motiv_anulare.h"
#include "screens/registru/registru_panou.h"
#include "screens/registru/registru_printare_dialog.h"
#include "screens/registru/registru_rezerva_dialog.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_pliabil.h"

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order they are declared. A failed check in a slot's own
// body returns from that slot at once, so clean-up that must happen anyway has to sit in a scope
// guard or a destructor.
class TstWalkRegistru : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The chief secretary signs in to the registry, searches, adds an entry, duplicates it and
    // reserves three numbers; the counts move.
    void walkRegistru()
    {
        // Goes to the login page only when not already there, so the test can start from whatever
        // page is showing.
        if (routerProvider().location() != u"/login"_s)
            routerProvider().go(u"/login"_s);
        QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
        click(u"rowUnitati"_s);
        click(u"modRegistru"_s);
        type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        auto *panou = top()->findChild<_PanouRegistru *>();
        QVERIFY(panou);
        QTRY_VERIFY(panou->model()->rowCount() > 0);
        // The total is the baseline for every count below, so it is read only once rows are
        // present and loading has ended.
        QTRY_VERIFY(!panou->seIncarca());
        const int total = panou->total();
        saveScreenshot(m_app.face.get(), u"walk_registru"_s);
        QTest::keyClicks(panou->findChild<QLineEdit *>(u"cautaRegistru"_s), u"primaria"_s);
        // Both bounds matter: fewer than the full total shows that the filter took effect, more
        // than zero that it found something.
        QTRY_VERIFY(panou->total() < total && panou->total() > 0);
        panou->findChild<QToolButton *>(u"stergeCautare"_s)->click();
        // The exact baseline must come back before anything is added, because the later checks for
        // total + 2 and total + 5 count from the unfiltered list.
        QTRY_COMPARE(panou->total(), total);

        panou->findChild<QPushButton *>(u"inregistrareNoua"_s)->click();
        auto *form = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s);
        QVERIFY(form);
        // The form goes once saved, and the copy may be built at its address: keep a guarded pointer.
        const QPointer<RegistruFormDialog> primul(form);
        form->findChild<QLineEdit *>(u"emitent"_s)->setText(u"Inspectoratul Școlar Județean Demo"_s);
        // The form has typed text by now, so Escape is handed over as an attempt to leave it. The
        // form is photographed and saved right after, so it must still be open then.
        QVERIFY(intreabaLaPlecare(form, [form] { QTest::keyClick(form, Qt::Key_Escape); }));
        saveScreenshot(form, u"walk_registru_formular"_s);
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        QDialog *numar = nullptr;
        // The assignment sits inside the macro because the expression is evaluated again at each
        // poll: numar stays null until the dialog turns up, then holds it.
        QTRY_VERIFY((numar = test_fixture::dialogDeschis<QDialog>(panou, u"numarRegistru"_s)));
        numar->findChild<QPushButton *>(u"duplica"_s)->click();
        RegistruFormDialog *copie = nullptr;
        // The saved form and the copy share an object name, so the first may be found again while
        // it still exists; comparing with primul rejects it. Once the first form is destroyed
        // primul becomes null, so a copy built at the same address still counts as new.
        QTRY_VERIFY((copie = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s))
                    && copie != primul.data());
        QVERIFY(copie->windowTitle().startsWith(u"Înregistrare nouă — copie după nr. "_s));
        copie->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY((numar = test_fixture::dialogDeschis<QDialog>(panou, u"numarRegistru"_s)));
        numar->findChild<QPushButton *>(u"gata"_s)->click();
        // One for the saved entry and one for its copy.
        QTRY_COMPARE(panou->total(), total + 2);

        panou->findChild<QPushButton *>(u"rezervaNumere"_s)->click();
        auto *rezerva = test_fixture::dialogDeschis<RegistruRezervaDialog>(panou, u"registruRezervaDialog"_s);
        QVERIFY(rezerva);
        // Two presses of "plus" must give three numbers, as checked below, so the dialog has to
        // start from one.
        rezerva->findChild<QPushButton *>(u"plus"_s)->click();
        rezerva->findChild<QPushButton *>(u"plus"_s)->click();
        rezerva->findChild<QPushButton *>(u"rezerva"_s)->click();
        // numere() tests false until the reservation has been answered; only then may it be
        // dereferenced for its size.
        QTRY_VERIFY(rezerva->numere());
        QCOMPARE(rezerva->numere()->size(), 3);
        rezerva->findChild<QPushButton *>(u"gata"_s)->click();
        // The two saved entries plus the three reserved numbers: a baseline of 100 would now read
        // 105.
        QTRY_COMPARE(panou->total(), total + 5);
        QTRY_VERIFY(panou->findChild<QLabel *>(u"liniaNumar"_s)->text().contains(u"rezervate necompletate"_s));
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    // Two sessions share one temporary documents folder. The first, as chief secretary, attaches,
    // cancels, copies and prints; the second, as an ordinary user, opens a scan and must leave the
    // number of files in that folder unchanged.
    void walkRegistruDetaliu()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());
        QList<QUrl> deschise;
        // Stands in for opening an address on the desktop: the address is recorded and true is
        // returned, as if it had been opened.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        platform::FakeFileDialogs fisiere;
        setDialoguriRegistruPentruTeste(&fisiere);
        // The guard is declared after acasa, deschise and fisiere, so it is destroyed before them
        // and the global hooks let go of them while they still exist. It also runs when a failed
        // check leaves the test early.
        const auto curata = qScopeGuard([] {
            setDialoguriRegistruPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
            platform::setUserFoldersRootForTests(std::nullopt);
        });
        // Read after the folders root has been replaced, so that the files counted below are
        // looked for under the temporary directory.
        const QString salvate = platform::documentsFolder() + u"/Registru"_s;
        // Returns nothing because a failed QTRY macro issues a plain return. Helpers that must
        // give back a value use QTest::qWaitFor instead and report failure through that value.
        auto intra = [this](const QString &email) {
            if (routerProvider().location() != u"/login"_s)
                routerProvider().go(u"/login"_s);
            QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
            click(u"rowUnitati"_s);
            click(u"modRegistru"_s);
            type(u"userField"_s, email);
            type(u"parolaField"_s, u"demo1234"_s);
            click(u"loginButton"_s);
            QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        };
        // Searches only the documents the model holds now and gives the position, or -1 when the
        // number is not among them. The caller uses the position as a model row, so documente()
        // and the rows must stay in the same order.
        auto randul = [](_PanouRegistru *panou, int numarul) {
            const QList<DocumentRegistru> &docs = panou->model()->documente();
            for (qsizetype i = 0; i < docs.size(); ++i)
                if (docs.at(i).numarul == numarul)
                    return int(i);
            return -1;
        };
        // The entry's row, paged to as a person does when it is not on the page shown (at volume
        // the newest hundred fill the first page and the demo's own entries lie pages further).
        auto deschideRandul = [&](_PanouRegistru *panou, int numarul) -> RegistruDocumentDialog * {
            auto *tabel = panou->findChild<QTableView *>();
            // Remembers the page number before the click, then waits up to ten seconds for a
            // different number and the end of loading. The number alone would not do, since the
            // rows could still be on their way. Gives false on a timeout.
            auto paginaNoua = [panou](QToolButton *buton) {
                const int pagina = panou->pagina();
                buton->click();
                return QTest::qWaitFor([&] { return panou->pagina() != pagina && !panou->seIncarca(); }, 10000);
            };
            auto *inapoi = panou->findChild<QToolButton *>(u"paginaAnterioara"_s);
            auto *inainte = panou->findChild<QToolButton *>(u"paginaUrmatoare"_s);
            // An earlier call may have left the table on a later page than the wanted entry, so
            // the search rewinds to the first page and then goes forward. From page 3, an entry on
            // page 2 is reached by two steps back and one forward. If the row is already on the
            // page shown, neither loop runs.
            if (randul(panou, numarul) < 0)
                while (inapoi->isEnabled())
                    if (!paginaNoua(inapoi))
                        return nullptr;
            while (randul(panou, numarul) < 0 && inainte->isEnabled())
                if (!paginaNoua(inainte))
                    return nullptr;
            // Looked up again because paging has changed the rows. A result of -1 here means the
            // last page was reached without finding the number.
            const int rand = randul(panou, numarul);
            if (rand < 0)
                return nullptr;
            // The row is scrolled into view first, since a click aimed at a row outside the
            // viewport would miss it. The click goes to the viewport because visualRect() gives
            // its coordinates there.
            tabel->scrollTo(panou->model()->index(rand, 2));
            QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {},
                              tabel->visualRect(panou->model()->index(rand, 2)).center());
            auto *d = test_fixture::dialogDeschis<RegistruDocumentDialog>(panou, u"registruDocumentDialog"_s);
            // The dialog can be open before its entry has arrived, so it is handed back only after
            // at least one load. A dialog that never opened comes back as null, which callers
            // check.
            if (d && !QTest::qWaitFor([d] { return d->incarcari() >= 1; }, 10000))
                return nullptr;
            return d;
        };

        intra(u"registru@scoala1-demo.ro"_s);
        auto *panou = top()->findChild<_PanouRegistru *>();
        QTRY_VERIFY(panou->model()->rowCount() > 0 && !panou->seIncarca());

        // Number 140: history, then a PDF attached, opened, replaced and deleted.
        RegistruDocumentDialog *detaliu = deschideRandul(panou, 140);
        QVERIFY(detaliu);
        QVERIFY(detaliu->windowTitle().startsWith(u"Nr. 140 din "_s));
        auto *istoric = detaliu->findChild<kit::CardPliabil *>(u"istoric"_s);
        QVERIFY(istoric);
        istoric->setDeschis(true);
        QTRY_VERIFY(!test_fixture::texte(detaliu, u"istoricTitlu"_s).isEmpty());
        QTRY_VERIFY(detaliu->findChild<QLabel *>(u"istoricTitlu"_s)->isVisible());
        saveScreenshot(detaliu, u"walk_registru_detaliu"_s);
        QTemporaryDir scanari;
        // Writes a small PDF and pads it with spaces to the wanted size: a PDF of 1,000 bytes
        // asked for at 40,000 gets 39,000 spaces. The lower bound of zero leaves a PDF that is
        // already larger as it is. The directory belongs to the test, so the files last until its
        // end.
        auto scrie = [&scanari](const QString &nume, qint64 marime) {
            QFile f(scanari.filePath(nume));
            if (f.open(QIODevice::WriteOnly)) {
                f.write(demo::pdfLinii({nume}));
                f.write(QByteArray(std::max<qint64>(0, marime - f.size()), ' '));
            }
            return f.fileName();
        };
        // Two answers for the two presses of "alegeFisier" below: the first attachment, then its
        // replacement.
        fisiere.pathAnswers = {scrie(u"scan_140.pdf"_s, 40000), scrie(u"scan_140_bun.pdf"_s, 60000)};
        detaliu->findChild<QPushButton *>(u"ataseaza"_s)->click();
        auto *atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(detaliu, u"registruAtasareDialog"_s);
        QVERIFY(atasare);
        atasare->findChild<QPushButton *>(u"alegeFisier"_s)->click();
        // Checked before the click because click() does nothing on a disabled button, and the walk
        // would then fail only later, while waiting for the attachment.
        QVERIFY(atasare->findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        saveScreenshot(atasare, u"walk_registru_atasare"_s);
        atasare->findChild<QPushButton *>(u"trimite"_s)->click();
        // document() is tested for null at each poll before its flag is read.
        QTRY_VERIFY(detaliu->document() && detaliu->document()->areFisier);
        detaliu->findChild<QPushButton *>(u"deschideAtasat"_s)->click();
        QTRY_COMPARE(QDir(salvate).entryList(QDir::Files).size(), 1);
        // The saved file can appear before the dialog has finished its work, so the next action
        // waits until it is idle.
        QTRY_VERIFY(!detaliu->ocupat());
        QVERIFY(QDir(salvate).entryList(QDir::Files).first().startsWith(u"registru_nr_140_"_s));
        detaliu->findChild<QPushButton *>(u"ataseaza"_s)->click();
        QTRY_VERIFY((atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(detaliu, u"registruAtasareDialog"_s)));
        atasare->findChild<QPushButton *>(u"alegeFisier"_s)->click();
        atasare->findChild<QPushButton *>(u"trimite"_s)->click();
        // The wording tells a replacement from a first attachment; areFisier could not, being true
        // both before and after.
        QTRY_COMPARE(detaliu->findChild<MesajRegistru *>(u"succesDocument"_s)->text(),
                     u"Documentul a fost înlocuit; cel vechi a fost șters."_s);
        detaliu->findChild<QPushButton *>(u"stergeDocumentul"_s)->click();
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(detaliu, u"confirmaActiune"_s)));
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        // The dialog must hold an entry, the entry must have lost its file and the work must be
        // over before the dialog is closed.
        QTRY_VERIFY(detaliu->document() && !detaliu->document()->areFisier && !detaliu->ocupat());
        detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_VERIFY(!detaliu->isVisible());

        // The two reserved numbers: one with a listed reason, one with "Alt motiv".
        const std::pair<int, QString> anulari[] = {{141, QString()}, {142, u"Rezervat din greșeală"_s}};
        for (const auto &[numarul, scris] : anulari) {
            // Closing the previous document may leave the panel loading, and a row position is
            // valid only for the rows held at that moment.
            QTRY_VERIFY(!panou->seIncarca());
            detaliu = deschideRandul(panou, numarul);
            QVERIFY(detaliu);
            detaliu->findChild<QPushButton *>(u"anuleazaNumarul"_s)->click();
            auto *motiv = test_fixture::dialogDeschis<_MotivAnulare>(detaliu, u"motivAnulare"_s);
            QVERIFY(motiv);
            // The reasons share one object name, so they are told apart by position. Number 141
            // has no text and takes the first; 142 takes the last, the one that accepts a written
            // reason.
            const QList<QRadioButton *> randuri = motiv->findChildren<QRadioButton *>(u"motiv"_s);
            (scris.isEmpty() ? randuri.first() : randuri.last())->click();
            motiv->findChild<QLineEdit *>(u"scrieMotivul"_s)->setText(scris);
            if (!scris.isEmpty())
                saveScreenshot(motiv, u"walk_registru_motiv"_s);
            // The document dialog has a button of the same name, which opened this one. Searching
            // from motiv picks the button that confirms the cancellation.
            motiv->findChild<QPushButton *>(u"anuleazaNumarul"_s)->click();
            QTRY_VERIFY(detaliu->document() && detaliu->document()->anulat && !detaliu->ocupat());
            detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
            QTRY_VERIFY(!detaliu->isVisible());
        }

        // "Duplică" hands the entry to the panel's form, as a copy.
        QTRY_VERIFY(!panou->seIncarca());
        detaliu = deschideRandul(panou, 139);
        QVERIFY(detaliu);
        detaliu->findChild<QPushButton *>(u"duplica"_s)->click();
        RegistruFormDialog *copie = nullptr;
        QTRY_VERIFY((copie = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s)));
        QVERIFY(copie->windowTitle().startsWith(u"Înregistrare nouă — copie după nr. 139"_s));
        copie->reject();

        // The printout of a range of dates to the preview, then numbers 10–25 to a workbook.
        const qsizetype pagini = routerProvider().stack().size();
        panou->findChild<QPushButton *>(u"printeaza"_s)->click();
        auto *printare = test_fixture::dialogDeschis<RegistruPrintareDialog>(panou, u"registruPrintareDialog"_s);
        QVERIFY(printare);
        printare->findChild<QRadioButton *>(u"modDate"_s)->click();
        // The range is set after the date mode has been chosen, and directly rather than through
        // the date fields: 1 February to 31 March 2026, both fixed so that the run does not depend
        // on today's date.
        printare->setDate(QDate(2026, 2, 1), QDate(2026, 3, 31));
        saveScreenshot(printare, u"walk_registru_printare"_s);
        printare->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        // The preview is a page pushed on the router, not a dialog, so success shows as a stack
        // one deeper.
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        QTRY_VERIFY(qobject_cast<RegistruPdfPreview *>(top()));
        // The chief secretary's preview offers this button; the ordinary user's preview, further
        // down, must not.
        QVERIFY(top()->findChild<QToolButton *>(u"deschidePdf"_s));
        // Waits for the drawn page, since the screenshot would otherwise show an empty preview.
        QTRY_VERIFY(pdfDesenat(top()));
        saveScreenshot(m_app.face.get(), u"walk_registru_printare_pdf"_s);
        // The registry screen has to survive beneath the preview, because panou is used again
        // straight after the return.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        panou->findChild<QPushButton *>(u"printeaza"_s)->click();
        QTRY_VERIFY((printare = test_fixture::dialogDeschis<RegistruPrintareDialog>(panou, u"registruPrintareDialog"_s)));
        printare->findChild<QRadioButton *>(u"modNumere"_s)->click();
        QTest::keyClicks(printare->findChild<QLineEdit *>(u"nrDeLa"_s), u"10"_s);
        QTest::keyClicks(printare->findChild<QLineEdit *>(u"nrPanaLa"_s), u"25"_s);
        // Opening the attachment and making the PDF may already have added addresses, so only the
        // growth from here is checked.
        const qsizetype inainte = deschise.size();
        printare->findChild<QPushButton *>(u"exportaExcel"_s)->click();
        QTRY_COMPARE(deschise.size(), inainte + 1);
        // toLocalFile() is empty for an address that is not a local file, so this also proves that
        // a file was opened. The name must carry the year and the range, here 2026 and 10 to 25.
        QVERIFY(deschise.last().toLocalFile().contains(u"/Registru/registru_2026_nr_10_25_"_s));
        QVERIFY(deschise.last().toLocalFile().endsWith(u".xlsx"_s));
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);

        // The ordinary user's own entry 30 carries a scan: it is shown, never saved.
        intra(u"utilizator@scoala1-demo.ro"_s);
        // Looked up afresh, because the pointer from the first session may belong to a screen that
        // is gone.
        panou = top()->findChild<_PanouRegistru *>();
        QTRY_VERIFY(panou->model()->rowCount() > 0 && !panou->seIncarca());
        // The folder already holds files from the first session, so the later check compares with
        // this count and not with zero.
        const qsizetype salvateInainte = QDir(salvate).entryList(QDir::Files).size();
        detaliu = deschideRandul(panou, 30);
        QVERIFY(detaliu);
        detaliu->findChild<QPushButton *>(u"deschideAtasat"_s)->click();
        QTRY_VERIFY(qobject_cast<RegistruPdfPreview *>(top()));
        QVERIFY(!top()->findChild<QToolButton *>(u"deschidePdf"_s));
        QTRY_VERIFY(pdfDesenat(top()));
        saveScreenshot(m_app.face.get(), u"walk_registru_atasat_citit"_s);
        routerProvider().pop();
        // The document dialog must come back once the preview is popped, and be idle, before the
        // files are counted and it is closed.
        QTRY_VERIFY(detaliu->isVisible() && !detaliu->ocupat());
        QCOMPARE(QDir(salvate).entryList(QDir::Files).size(), salvateInainte);
        detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    // The accounts are worked through in a dependent order: the director's slot has to be
    // activated before its password can be reset. The chief secretary's own password is changed
    // last in that session, since intraAdmin signs in there with the old one.
    void walkRegistruAdministrare()
    {
        // The chief secretary keeps the accounts, the lists and the years; a new user then
        // chooses a password before the registry opens.
        auto intraAdmin = [this](const QString &email, const QString &parola) {
            if (routerProvider().location() != u"/login"_s)
                routerProvider().go(u"/login"_s);
            QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
            click(u"rowUnitati"_s);
            click(u"modRegistru"_s);
            type(u"userField"_s, email);
            type(u"parolaField"_s, parola);
            click(u"loginButton"_s);
            // This also holds for an account that must first choose a password: its forced screen
            // is found inside the registry screen, not in place of it.
            QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        };
        // Declared ahead of the lambda, which captures it by reference and so sees the panel once
        // it has been found.
        RegistruConturiPanou *conturi = nullptr;
        auto vechi = [&conturi] {
            const kit::ListaCarduri *l = lista_fixture::lista(conturi, u"conturiVechi"_s);
            return l ? lista_fixture::titluri(l) : QStringList();
        };
        // Sections are chosen by their row in the rail; below, 1 brings up the accounts, 2 the
        // lists, 3 the years and 4 the user's own account.
        auto sectiune = [this](int rand) { top()->findChild<QListWidget *>(u"railRegistru"_s)->setCurrentRow(rand); };
        // Finds the card at each call instead of keeping a pointer, as a card may be rebuilt after
        // a change. It can give null, so steps that follow a change wait for the card first.
        auto cardAdminWalk = [this](const QString &cheie) { return top()->findChild<QWidget *>(u"cardCont_"_s + cheie); };
        // Copies the temporary password, photographs the dialog and confirms that it was noted. It
        // gives false when the dialog is missing, so that the check stays with the caller.
        auto noteaza = [this] {
            auto *d = test_fixture::dialogDeschis<_DialogParolaTemporara>(m_app.face.get(), u"parolaTemporara"_s);
            if (!d)
                return false;
            d->copiaza()->click();
            saveScreenshot(d, u"walk_registru_parola_temporara"_s);
            d->findChild<QPushButton *>(u"amNotat"_s)->click();
            return true;
        };
        intraAdmin(u"registru@scoala1-demo.ro"_s, u"demo1234"_s);
        sectiune(1);
        // The order of the conditions matters: the panel is dereferenced only after it has been
        // found, then must hold its accounts and be idle.
        QTRY_VERIFY((conturi = top()->findChild<RegistruConturiPanou *>()) && conturi->conturi() && !conturi->seIncarca());
        saveScreenshot(m_app.face.get(), u"walk_registru_conturi"_s);

        // A free slot activated: the password is shown and copied.
        cardAdminWalk(u"director"_s)->findChild<QPushButton *>(u"activeaza"_s)->click();
        auto *form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s);
        QVERIFY(form);
        form->nume()->setText(u"Dumitrescu"_s);
        form->prenume()->setText(u"Ion"_s);
        form->email()->setText(u"director@scoala1-demo.ro"_s);
        QVERIFY(intreabaLaPlecare(form, [form] { QTest::keyClick(form, Qt::Key_Escape); }));
        saveScreenshot(form, u"walk_registru_formular_cont"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"director"_s);

        // A person's data changed, then another person on the slot: the old account moves down.
        QTRY_VERIFY(cardAdminWalk(u"contabil"_s) && cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"modifica"_s));
        cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"modifica"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->telefon()->setText(u"0744 123 456"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        // The previous message was on the director's card, so the different key keeps an old
        // message from passing for this one.
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"contabil"_s);
        cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"altaPersoana"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->nume()->setText(u"Neagu"_s);
        form->prenume()->setText(u"Carmen"_s);
        form->email()->setText(u"contabil@scoala1-demo.ro"_s);
        saveScreenshot(form, u"walk_registru_alta_persoana"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        // Putting another person on the slot asks for confirmation above the form, and only then
        // shows a temporary password. The change of phone number just before needed neither.
        auto *intrebare = test_fixture::dialogDeschis<QDialog>(form, u"confirmaActiune"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(vechi().contains(u"Ionescu Elena"_s));

        // A reset, and an old account given a slot again by its e-mail.
        cardAdminWalk(u"director"_s)->findChild<QPushButton *>(u"parolaNoua"_s)->click();
        QVERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(conturi, u"confirmaActiune"_s)));
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"director"_s);
        QTRY_VERIFY(cardAdminWalk(u"administrator"_s));
        cardAdminWalk(u"administrator"_s)->findChild<QPushButton *>(u"activeaza"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->nume()->setText(u"Georgescu"_s);
        form->prenume()->setText(u"Ana"_s);
        // The capital letter and the trailing space are deliberate input: the form must still
        // recognise the address of an old account.
        form->email()->setText(u"Fost@scoala1-demo.ro "_s);
        QVERIFY(form->nota().startsWith(u"Acest email este al contului vechi"_s));
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        // No temporary password is expected here, unlike when the director's slot was activated;
        // the walk goes straight to the message on the card.
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"administrator"_s);
        QTRY_VERIFY(!vechi().contains(u"Georgescu Ana"_s));
        saveScreenshot(m_app.face.get(), u"walk_registru_conturi_dupa"_s);

        // Lists: add, rename, delete; the used items stay locked.
        sectiune(2);
        RegistruListePanou *liste = nullptr;
        QTRY_VERIFY((liste = top()->findChild<RegistruListePanou *>()));
        _Lista *lista = liste->lista(u"mod_rezolvare"_s);
        kit::ListaCarduri *randuriLista = lista_fixture::lista(lista, u"randuriLista"_s);
        QVERIFY(randuriLista->model()->rand(lista_fixture::rand(randuriLista, u"Răspuns scris"_s)).actiuni.isEmpty());
        // Serves both adding and renaming. Select-all comes before typing so that a name already
        // in the field is replaced: "Clasat" becomes "Clasat la dosar" and is not typed into.
        // Gives false when the dialog is not open.
        auto numeste = [&](const QString &text) {
            auto *d = test_fixture::dialogDeschis<QDialog>(lista, u"denumireLista"_s);
            if (!d)
                return false;
            auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
            camp->setFocus();
            QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(camp, text);
            d->findChild<QPushButton *>(u"salveazaDenumire"_s)->click();
            return true;
        };
        // Esc leaves the name dialog at once, even typed in, and adds nothing.
        lista->findChild<QToolButton *>(u"adaugaInLista"_s)->click();
        {
            // A guarded pointer, because the dialog may be deleted as it closes; the wait below
            // accepts either a deleted or a hidden one.
            QPointer<QDialog> d = test_fixture::dialogDeschis<QDialog>(lista, u"denumireLista"_s);
            QVERIFY(d);
            QTest::keyClicks(d->findChild<QLineEdit *>(u"denumire"_s), u"Amanat"_s);
            QTest::keyClick(d, Qt::Key_Escape);
            QTRY_VERIFY(!d || !d->isVisible());
            QVERIFY(!intrebareNesalvate());
            QVERIFY(lista_fixture::rand(randuriLista, u"Amanat"_s) < 0);
        }
        lista->findChild<QToolButton *>(u"adaugaInLista"_s)->click();
        QVERIFY(numeste(u"Clasat"_s));
        QTRY_COMPARE(lista->succes(), u"Am adăugat „Clasat”."_s);
        // The success text does not prove that the list shows the row yet. The click below needs a
        // real position, and a missing row gives a negative one.
        QTRY_VERIFY(lista_fixture::rand(randuriLista, u"Clasat"_s) >= 0);
        // Clicking a row opens the same name dialog, which numeste then fills in.
        lista_fixture::clic(randuriLista, lista_fixture::rand(randuriLista, u"Clasat"_s));
        QVERIFY(numeste(u"Clasat la dosar"_s));
        QTRY_COMPARE(lista->succes(), u"Am salvat „Clasat la dosar”."_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_liste"_s);
        QTRY_VERIFY(lista_fixture::rand(randuriLista, u"Clasat la dosar"_s) >= 0);
        // Deleted by keys: the menu key on the row, "Șterge".
        QVERIFY(lista_fixture::dinMeniu(randuriLista, lista_fixture::rand(randuriLista, u"Clasat la dosar"_s), u"Șterge"_s));
        QVERIFY((intrebare = test_fixture::dialogDeschis<QDialog>(lista, u"confirmaActiune"_s)));
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(lista->succes(), u"Am șters „Clasat la dosar”."_s);

        // Years: hide 2025 and show it again, open 2027 starting at 250.
        sectiune(3);
        RegistruAniPanou *ani = nullptr;
        QTRY_VERIFY((ani = top()->findChild<RegistruAniPanou *>()));
        ani->findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul 2025 este ascuns utilizatorilor."_s);
        // Waits for the panel to be idle as well as for the message, so the second click does not
        // land while the first change is still being handled.
        QTRY_VERIFY(!ani->ocupat());
        ani->findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul 2025 este vizibil utilizatorilor."_s);
        QTRY_VERIFY(!ani->ocupat());
        // Only the first number is entered; the year comes from the panel, and the message must
        // name 2027.
        ani->primulNumar()->setText(u"250"_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_ani"_s);
        ani->findChild<QPushButton *>(u"deschideAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul pe anul 2027 a fost deschis; primul număr va fi 250."_s);
        QTRY_COMPARE(test_fixture::texte(ani, u"linieAn"_s).size(), 3);

        // The own password.
        sectiune(4);
        RegistruContPanou *cont = nullptr;
        QTRY_VERIFY((cont = top()->findChild<RegistruContPanou *>()));
        cont->formular()->actuala()->setText(u"demo1234"_s);
        // Both new fields get the same text, and the current one gets the password used to sign in
        // above.
        cont->formular()->noua()->setText(u"demo12345"_s);
        cont->formular()->repetata()->setText(u"demo12345"_s);
        cont->formular()->salveaza();
        QTRY_COMPARE(cont->formular()->succes(), u"Parola a fost schimbată."_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_contul_meu"_s);
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);

        // "nou@": the forced screen asks only for the new password, then the registry opens.
        intraAdmin(u"nou@scoala1-demo.ro"_s, u"temp1234"_s);
        RegistruParolaNouaScreen *fortat = nullptr;
        QTRY_VERIFY((fortat = top()->findChild<RegistruParolaNouaScreen *>()) && fortat->isVisible());
        // The field for the current password exists in this form too but must be hidden, so only
        // the other two are filled in.
        QVERIFY(!fortat->formular()->actuala()->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_registru_parola_noua"_s);
        fortat->formular()->noua()->setText(u"parolaMea1"_s);
        fortat->formular()->repetata()->setText(u"parolaMea1"_s);
        fortat->formular()->salveaza();
        // The registry panel must appear after the new password is saved, without a second
        // sign-in.
        QTRY_VERIFY(top()->findChild<_PanouRegistru *>());
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }
};

// Supplies main() with a widget application. The generated moc code is included below it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstWalkRegistru)
#include "tst_walk_registru.moc"
