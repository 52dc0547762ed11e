/*
 * Drives the Word launcher, the template library screen and the documents screen through Qt Test,
 * with a demo server behind them and the outside world replaced by fakes. The launcher's hooks
 * record what would have been started, and the file dialogs answer from queues which the tests
 * fill beforehand. Screen actions are coroutines started in the background, so a test starts one,
 * waits for its dialog by object name, presses a button and polls for the effect on screen, on
 * disk or in the server's request log. Since the store, the logs and the temporary folder are
 * shared, init() resets them before each test and data row.
 */
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/documente_mele_screen.h"
#include "screens/documente_word/editare_word.h"
#include "screens/documente_word/file_picker_helper.h"
#include "screens/documente_word/word_editor.h"

#include "core/contracte/contracte_admin_service.h"
#include "platform/system/app_error.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/snack_bar.h"
#include "widgets/selector_data.h"
#include "widgets/ruleaza_fundal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;

namespace {

// Collects the texts of the labels named "snack" below `root`. Hidden labels are left out, so a
// notice counts while it is on screen; callers poll for it with QTRY_VERIFY because it comes after
// an asynchronous step.
QStringList snackuriBib(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(u"snack"_s))
        if (l->isVisible())
            out.append(l->text());
    return out;
}

// Gives bare file names, so a caller that wants to open or remove one must join it with
// tempFolder(). The whole folder is listed, which is why init() empties it: a count of 1 then
// means the copy of the running test.
QStringList fisiereTemporareBib()
{
    return QDir(contracte::WordEditor::tempFolder()).entryList(QDir::Files);
}

// Changes the file and moves its time on by `secunde`, as a save in the word processor does
// (0: a file system whose time step is coarser than the two saves). The bytes are flushed
// before the time is set, or the write would stamp the file again with the present.
void salveazaInWordBib(const QString &cale, const QByteArray &continut, int secunde = 5)
{
    // Read before the file is opened, since opening it for writing changes the time. The step is
    // added to this old time and not to the present, so 0 leaves exactly the stamp the copy had
    // before.
    const QDateTime inainte = QFileInfo(cale).lastModified();
    QFile f(cale);
    // A failing check here returns from this helper alone. The calling test is marked as failed
    // but runs on to its next check.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(continut), continut.size());
    QVERIFY(f.flush());
    // setFileTime() works on an open file, so this comes before the destructor of `f` closes it.
    QVERIFY(f.setFileTime(inainte.addSecs(secunde), QFileDevice::FileModificationTime));
}

// The library's lists: "listaBiblioteca" (own templates), "listaBibliotecaScoli" (shared).
QStringList titluriGrupeBib(QWidget *root, const QString &lista)
{
    // A heading is a row whose optional `desfasurat` holds a value, be it true or false. The
    // condition asks whether there is a value, so a folded group's title is listed as well.
    QStringList out;
    for (const kit::RandCard &r : lista_fixture::lista(root, lista)->model()->randuri())
        if (r.desfasurat)
            out.append(r.titlu);
    return out;
}

// The template rows (not the headings) of a list, in their order.
QList<int> randuriTemplateBib(QWidget *root, const QString &lista)
{
    // The numbers are positions in the model as it is now. A fold or a reload can move the rows,
    // so tests ask again instead of keeping an old list.
    QList<int> out;
    const QList<kit::RandCard> &randuri = lista_fixture::lista(root, lista)->model()->randuri();
    for (qsizetype i = 0; i < randuri.size(); ++i)
        if (!randuri.at(i).desfasurat)
            out.append(static_cast<int>(i));
    return out;
}

int partajateBib(QWidget *root, const QString &lista)
{
    // The conditional binds more loosely than && and ==, so each badge adds 1 when both its text
    // and its tooltip match, and otherwise 0. A badge with the right text but another tooltip
    // lowers the count and fails the caller.
    int n = 0;
    for (const kit::RandCard &r : lista_fixture::lista(root, lista)->model()->randuri())
        for (const kit::InsignaCard &i : r.insigne)
            // A shared badge counts only with its own tooltip that explains it.
            n += i.text == u"Partajat" && i.tooltip == u"Acest template e vizibil tuturor unităților școlare abonate" ? 1 : 0;
    return n;
}

// Joins the detail lines of the rows into one flat list. Which row a line came from is lost, so
// this fits questions such as "does some line mention its source".
QStringList liniiBib(QWidget *root, const QString &lista)
{
    QStringList out;
    for (const kit::RandCard &r : lista_fixture::lista(root, lista)->model()->randuri())
        for (const kit::LinieCard &l : r.linii)
            out.append(l.text);
    return out;
}

} // namespace

// The Word launcher, the edit round trip, the personal library and my documents.
class TstBibliotecaDocumente final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // A copy of the store's document taken before the first test. init() writes it back, so what
    // one test uploads, renames or deletes is not seen by the next.
    QJsonObject m_initial;
    // Tests queue the user's choices in `openAnswers` and `pathAnswers` and read from `requests`
    // what was asked. FilePickerHelper holds a pointer to this member, which cleanupTestCase()
    // withdraws.
    platform::FakeFileDialogs m_dialoguri;
    // What the launcher was asked to start or open.
    QList<std::pair<QString, QStringList>> m_pornite;
    // Paths given to the default application, kept as they came. The arguments in `m_pornite` have
    // native separators instead, so tests convert those back before using them as file paths.
    QStringList m_deschiseDefault;
    // The paths which the existence hook reports as present. Empty, as init() leaves it, means
    // that neither Word nor LibreOffice is found on the machine.
    QStringList m_existente;

    // Makes `utilizator` the current user. A session that already belongs to that user is kept, so
    // tests running one after another as the same user log in once; a different user is logged out
    // first.
    void conecteaza(const QString &utilizator = u"secretar"_s)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s || s->utilizator != utilizator) {
            if (s)
                awaitVoid(authProvider().logout());
            // The contracts service is one shared instance with a login of its own. It is cleared
            // on a change of user, so that ensureLoggedIn() below works from the new session's
            // token and county.
            contracte::ContracteAdminService::_instance().clearAuth();
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // The optional holds a value here: either the session matched above, or the login
        // succeeded, since a failed QVERIFY returns before this line.
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    // Builds a screen, shows it and gives it back once its first load has ended. Replies that the
    // first load should receive must therefore be injected before this call.
    template<typename W>
    std::unique_ptr<W> arata()
    {
        auto w = std::make_unique<W>();
        w->resize(1000, 700);
        w->show();
        // QTRY_VERIFY leaves on failure with a plain `return;`, which does not compile in a
        // function that returns a pointer. The lambda takes that return instead, so after a
        // timeout the test is marked failed and still receives the screen.
        [&] { QTRY_VERIFY(!w->loading()); }();
        return w;
    }

    // A round trip of a bare screen over fixed bytes; uploads are counted.
    struct RoundTrip
    {
        // Owned through a pointer so that a test can reset() it in the middle of a round trip,
        // which destroys the screen and its child dialogs as closing it would.
        std::unique_ptr<QWidget> ecran = std::make_unique<QWidget>();
        // The bytes of the upload attempts in order, refused ones included.
        QList<QByteArray> incarcate;
        int reincarcari = 0;
        // What the download callback hands over. roundTripRefusals() sets an empty array, which
        // the round trip treats as a failed download.
        std::optional<QByteArray> descarcat = QByteArray("PK original");
        bool refuza = false;   // the server refuses the uploads
    };
    // Returns while the round trip is still running in the background, so the caller has to wait
    // for its dialog or notice. The callbacks hold a reference to `rt`, which must therefore
    // outlive the whole exchange.
    void pornesteRoundTrip(RoundTrip &rt, const QString &fisier = u"Anexa 3.DOCX"_s)
    {
        rt.ecran->resize(600, 400);
        rt.ecran->show();
        contracte::CerereEditareWord c;
        c.id = 42;
        c.fisierNume = fisier;
        c.texte.antet = u"Template: Anexa"_s;
        c.texte.redeschide = u"Redeschide în Word"_s;
        c.texte.titluWordLipsa = u"Word nu e instalat"_s;
        c.descarca = [&rt]() -> QCoro::Task<std::optional<QByteArray>> { co_return rt.descarcat; };
        c.incarca = [&rt](const QByteArray &b, const QString &, qint64) -> QCoro::Task<QJsonObject> {
            // Recorded before the refusal is decided, so a refused attempt counts too: the "upload
            // refused" row expects one upload although the server accepted none.
            rt.incarcate.append(b);
            if (rt.refuza)
                co_return QJsonObject{{u"success"_s, false}, {u"message"_s, u"Documentul este blocat."_s}};
            co_return QJsonObject{{u"success"_s, true}};
        };
        // Called after an accepted upload, which lets roundTripStampAndUploads() compare the
        // number of reloads with the number of uploads.
        c.reincarca = [&rt] { ++rt.reincarcari; };
        // The screen goes in as a QPointer, which turns null when the widget is destroyed. That is
        // what makes it possible to take the screen away while the coroutine waits at a dialog.
        kit::ruleazaFundal(contracte::editeazaInWord(QPointer<QWidget>(rt.ecran.get()), std::move(c)));
    }

private Q_SLOTS:
    // Runs once, before the first init(), so the snapshot holds the fixture's data untouched by a
    // test.
    void initTestCase()
    {
        m_initial = m_demo.server.store().document(u"contracte_documente"_s);
        contracte::FilePickerHelper::setDialogsForTests(&m_dialoguri);
    }
    // Both registrations point into this object: the dialogs are a member, and the hooks capture
    // `this`. They are taken back here, before the object is destroyed.
    void cleanupTestCase()
    {
        contracte::FilePickerHelper::setDialogsForTests(nullptr);
        contracte::WordEditor::setHooksForTests({});
    }

    // Qt Test calls this before each test function and, for tests with data, before each row. The
    // rows therefore start with full demo data, empty logs, no queued answers and no program
    // installed.
    void init()
    {
        m_demo.server.store().setDocument(u"contracte_documente"_s, m_initial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_pornite.clear();
        m_deschiseDefault.clear();
        m_existente.clear();
        m_dialoguri.openAnswers.clear();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
        // The three hooks stand, in order, for "does this path exist", "start this program with
        // these arguments" and "open this with the default application". The last two note the
        // call and report success, so no program is started during the tests.
        contracte::WordEditor::setHooksForTests({
            [this](const QString &p) { return m_existente.contains(p); },
            [this](const QString &program, const QStringList &args) {
                m_pornite.append({program, args});
                return true;
            },
            [this](const QString &p) {
                m_deschiseDefault.append(p);
                return true;
            },
        });
        // Removes copies left by an earlier test, for instance one that failed before its close
        // step. Later checks compare the folder's content with exactly one file or with none.
        for (const QString &f : fisiereTemporareBib())
            QFile::remove(QDir(contracte::WordEditor::tempFolder()).filePath(f));
    }

    // The expected name is built from the prefix, the id, the given time and whatever follows the
    // last point of the file name, in lower case. A name without a point gets "docx". Path
    // separators and the colon in that last part become "_".
    void launcherNames_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QString>("nume");
        QTest::newRow("capitals") << u"Anexa 3.DOCX"_s << u"contracte_edit_42_1760000000000.docx"_s;
        QTest::newRow("no point") << u"Anexa"_s << u"contracte_edit_42_1760000000000.docx"_s;
        QTest::newRow("pdf") << u"raport.pdf"_s << u"contracte_edit_42_1760000000000.pdf"_s;
        QTest::newRow("folders in the name stay out") << u"..\\..\\x.docx"_s << u"contracte_edit_42_1760000000000.docx"_s;
        // The last point stands before "b/c", so the extension is "b/c" and becomes "b_c". Left as
        // it was, the slash would place the file in a subfolder.
        QTest::newRow("a separator after the point") << u"a.b/c"_s << u"contracte_edit_42_1760000000000.b_c"_s;
        // The last point is the second one of "..", so what follows it is "\y", which becomes
        // "_y".
        QTest::newRow("a backslash after the point") << u"a.x\\..\\y"_s << u"contracte_edit_42_1760000000000._y"_s;
        // On NTFS a colon after a file name introduces a named stream. Replaced, it is part of the
        // extension "docx_ascuns", which writeTempFile() then refuses.
        QTest::newRow("a stream name") << u"a.docx:ascuns"_s << u"contracte_edit_42_1760000000000.docx_ascuns"_s;
    }
    void launcherNames()
    {
        QFETCH(QString, fisier);
        QFETCH(QString, nume);
        // The time is passed in as an argument, so the name can be compared whole. The rows whose
        // names end in "b_c", "_y" and "docx_ascuns" go on to the refusal check below.
        QTEST(contracte::WordEditor::tempFileName(42, fisier, 1760000000000), "nume");
        // What is not a document's extension is refused before anything is written.
        if (!nume.endsWith(u".docx"_s) && !nume.endsWith(u".pdf"_s))
            QVERIFY_THROWS_EXCEPTION(AppError, contracte::WordEditor::writeTempFile(42, fisier, "x"));
    }

    // Five Word paths in order, started detached with the path as only argument.
    void launcherProbeAndStart()
    {
        // writeTempFile() takes no time from the caller, so only the folder and the start of the
        // name can be checked here; the exact form is covered by launcherNames().
        const QString fisier = contracte::WordEditor::writeTempFile(7, u"a.docx"_s, "x");
        QVERIFY(fisier.startsWith(contracte::WordEditor::tempFolder()));
        QVERIFY(QFileInfo(fisier).fileName().startsWith(u"contracte_edit_7_"_s));
        // `m_existente` is empty at this point, so the probe finds nothing and the opening fails
        // without a start being recorded.
        QVERIFY(!contracte::WordEditor::wordInstalled());
        QVERIFY(!contracte::WordEditor::openInWord(fisier));
        // An Office15 path is not among the probed ones: although the hook says that it exists,
        // Word still counts as missing.
        m_existente = {u"C:\\Program Files (x86)\\Microsoft Office\\Office15\\WINWORD.EXE"_s};
        QVERIFY(!contracte::WordEditor::wordInstalled());
        // The two paths are listed in reverse on purpose. The start must follow the order of
        // wordPaths(), where index 3 comes before index 4, and so pick the Office16 path checked
        // below.
        m_existente = {contracte::WordEditor::wordPaths().at(4), contracte::WordEditor::wordPaths().at(3)};
        QVERIFY(contracte::WordEditor::wordInstalled());
        QVERIFY(contracte::WordEditor::openInWord(fisier));
        QCOMPARE(m_pornite.size(), 1);
        QCOMPARE(m_pornite.at(0).first, u"C:\\Program Files (x86)\\Microsoft Office\\Office16\\WINWORD.EXE"_s);
        QCOMPARE(m_pornite.at(0).second, QStringList{QDir::toNativeSeparators(fisier)});
        // The hook still knows just the two Word paths, so LibreOffice is refused. It starts once
        // its own path is listed instead.
        QVERIFY(!contracte::WordEditor::openInLibreOffice(fisier));
        m_existente = {contracte::WordEditor::libreOfficePath()};
        QVERIFY(contracte::WordEditor::openInLibreOffice(fisier));
        QCOMPARE(m_pornite.constLast().first, contracte::WordEditor::libreOfficePath());

        QVERIFY(contracte::WordEditor::lastModified(fisier) > 0);
        contracte::WordEditor::cleanup(fisier);
        contracte::WordEditor::cleanup(fisier);   // a second time: silently nothing
        // For a file that is gone lastModified() gives 0 and readBytes() an empty optional, so
        // callers can tell a missing copy without an exception.
        QCOMPARE(contracte::WordEditor::lastModified(fisier), 0);
        QVERIFY(!contracte::WordEditor::readBytes(fisier));
    }

    // An unchanged stamp only warns; two presses after one save upload twice; close deletes.
    void roundTripStampAndUploads()
    {
        m_existente = {contracte::WordEditor::wordPaths().at(0)};
        RoundTrip rt;
        pornesteRoundTrip(rt);
        auto *d = dialogDeschis(rt.ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(d);
        QCOMPARE(m_pornite.size(), 1);
        // The test learns where the copy lies from the argument given to Word. It comes with
        // native separators and is turned back to Qt's form before the file is read and written.
        const QString cale = QDir::fromNativeSeparators(m_pornite.at(0).second.at(0));
        QVERIFY(cale.endsWith(u".docx"_s));
        QCOMPARE(*contracte::WordEditor::readBytes(cale), QByteArray("PK original"));

        // The copy still has the stamp it was written with, so pressing the button sends nothing
        // and tells the user to save in Word first.
        apasa(d, u"salveazaInAplicatie"_s);
        QTRY_VERIFY(snackuriBib(rt.ecran.get()).contains(u"Fișierul nu a fost modificat. Apasă Ctrl+S în Word mai întâi."_s));
        QVERIFY(rt.incarcate.isEmpty());

        // Moves the stamp on by the default five seconds, which is what makes the next press count
        // as a real change.
        salveazaInWordBib(cale, "PK editat");
        apasa(d, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(rt.incarcate.size(), 1);
        // The note shows that the first upload has been accepted and dealt with. Waiting for it
        // keeps the second press from falling into the first upload.
        QTRY_VERIFY(d->findChild<QWidget *>(u"notaSalvatWord"_s)->isVisible());
        // No save lies between the two presses, yet the copy is sent again: the stamp is measured
        // against the one from the start of the edit, not against the last upload.
        apasa(d, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(rt.incarcate.size(), 2);
        QCOMPARE(rt.incarcate, (QList<QByteArray>{"PK editat", "PK editat"}));
        QCOMPARE(rt.reincarcari, 2);

        apasa(d, u"redeschideWord"_s);
        QCOMPARE(m_pornite.size(), 2);
        // QDialog turns the Escape key into reject(), so calling it directly tests the same way
        // out. The dialog overrides it and stays, which leaves "Închide" as the way that also
        // settles what happens to the copy.
        d->reject();   // Escape does not close it
        QVERIFY(d->isVisible());
        apasa(d, u"inchideEditare"_s);
        QTRY_VERIFY(!QFile::exists(cale));
    }

    // A copy saved in Word since the last upload is never deleted unasked: "Închide" asks, and
    // each answer ends its own way; a screen closed under the dialog leaves the copy on disk.
    void roundTripChangedCopyAtClose_data()
    {
        QTest::addColumn<QString>("raspuns");   // the question's button; "ecran": the screen closes instead
        QTest::addColumn<bool>("refuza");
        QTest::addColumn<bool>("inchis");       // the round trip's dialog is gone
        QTest::addColumn<bool>("copiaRamane");
        QTest::addColumn<int>("incarcari");
        QTest::newRow("upload") << u"copieModificata_incarca"_s << false << true << false << 1;
        // A refusal must lose nothing: the attempt is counted, the round trip's dialog stays open
        // and the edited copy remains on disk.
        QTest::newRow("upload refused") << u"copieModificata_incarca"_s << true << false << true << 1;
        QTest::newRow("keep") << u"copieModificata_pastreaza"_s << false << true << true << 0;
        QTest::newRow("discard") << u"copieModificata_renunta"_s << false << true << false << 0;
        QTest::newRow("back") << u"copieModificata_inapoi"_s << false << false << true << 0;
        // With no screen left there is nobody to ask, so the edited copy is kept.
        // roundTripScreenClosed() covers the opposite case, an unedited copy, which is deleted.
        QTest::newRow("screen closed") << u"ecran"_s << false << true << true << 0;
    }
    void roundTripChangedCopyAtClose()
    {
        QFETCH(QString, raspuns);
        QFETCH(bool, refuza);
        QFETCH(bool, inchis);
        QFETCH(bool, copiaRamane);
        QFETCH(int, incarcari);
        m_existente = {contracte::WordEditor::wordPaths().at(0)};
        RoundTrip rt;
        rt.refuza = refuza;
        pornesteRoundTrip(rt);
        // A guarded pointer, because in most rows the dialog is closed during the test and may be
        // destroyed; a plain pointer could not be asked afterwards whether it is still visible.
        QPointer<QDialog> d = dialogDeschis(rt.ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(d);
        const QString cale = QDir::fromNativeSeparators(m_pornite.at(0).second.at(0));
        // Some rows expect the copy to survive, and a failed check leaves early. The guard removes
        // the file in both cases; removing one that is already gone does no harm. The path is
        // captured by value.
        auto stergeLaSfarsit = qScopeGuard([cale] { QFile::remove(cale); });
        salveazaInWordBib(cale, "PK editat");
        if (raspuns == u"ecran") {
            // Destroys the screen with the dialogs below it. In this row the later checks that use
            // `rt.ecran` are skipped, since `refuza` is false, `inchis` is true and the answer is
            // not "keep".
            rt.ecran.reset();
        } else {
            QTest::mouseClick(d->findChild<QPushButton *>(u"inchideEditare"_s), Qt::LeftButton);
            QDialog *intrebare = dialogDeschis(rt.ecran.get(), u"dialogCopieModificata"_s);
            QVERIFY(intrebare);
            QVERIFY(QFile::exists(cale));   // nothing deleted while it asks
            QTest::mouseClick(intrebare->findChild<QPushButton *>(raspuns), Qt::LeftButton);
        }
        // "Gone" means either destroyed or merely hidden. The null test comes first, so a
        // destroyed dialog is not asked for its visibility.
        if (inchis)
            QTRY_VERIFY(!d || !d->isVisible());
        // `rt` itself outlives its screen, so the attempts can be counted in the "ecran" row too.
        QTRY_COMPARE(rt.incarcate.size(), incarcari);
        if (refuza)
            QTRY_VERIFY(snackuriBib(rt.ecran.get()).contains(u"Documentul este blocat."_s));
        if (!inchis) {
            // The question is gone once its answer has been acted on.
            QTRY_VERIFY(rt.ecran->findChildren<QDialog *>(u"dialogCopieModificata"_s).isEmpty());
            QVERIFY(d && d->isVisible());
        }
        // The deletion can come a moment after the dialog closes, hence the polling. Where the
        // copy should stay, the comparison holds at once, so it is the wait above for the closed
        // dialog that gives it meaning.
        QTRY_COMPARE(QFile::exists(cale), copiaRamane);
        if (raspuns == u"copieModificata_pastreaza")
            QVERIFY(snackuriBib(rt.ecran.get()).contains(u"Copia modificată a rămas în "_s + QDir::toNativeSeparators(cale)));
        // Existence is not enough: what remains must be the user's edit and not the bytes first
        // downloaded.
        if (copiaRamane)
            QCOMPARE(*contracte::WordEditor::readBytes(cale), QByteArray("PK editat"));
    }

    // After an accepted upload the copy is the server's: "Închide" deletes it without a question,
    // unless its content changed since, whatever its time stamp says.
    void roundTripCloseAfterUpload_data()
    {
        QTest::addColumn<QByteArray>("apoi");   // saved again after the upload; empty: not saved
        QTest::addColumn<int>("secunde");
        QTest::addColumn<bool>("intreaba");
        QTest::newRow("not saved again") << QByteArray() << 0 << false;
        QTest::newRow("saved again") << QByteArray("PK iar editat") << 5 << true;
        // Zero seconds leaves the time stamp equal to that of the uploaded save. Only the content
        // differs, "PK iar editat" against "PK editat", and that has to be enough for the question
        // to appear.
        QTest::newRow("saved again, same stamp") << QByteArray("PK iar editat") << 0 << true;
        // The mirror case: the stamp is five seconds later but the bytes equal the uploaded ones.
        // The server already has them, so nothing would be lost and no question is asked.
        QTest::newRow("same content saved again") << QByteArray("PK editat") << 5 << false;
    }
    void roundTripCloseAfterUpload()
    {
        QFETCH(QByteArray, apoi);
        QFETCH(int, secunde);
        QFETCH(bool, intreaba);
        m_existente = {contracte::WordEditor::wordPaths().at(0)};
        RoundTrip rt;
        pornesteRoundTrip(rt);
        auto *d = dialogDeschis(rt.ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(d);
        const QString cale = QDir::fromNativeSeparators(m_pornite.at(0).second.at(0));
        auto stergeLaSfarsit = qScopeGuard([cale] { QFile::remove(cale); });
        salveazaInWordBib(cale, "PK editat");
        apasa(d, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(rt.incarcate.size(), 1);
        // The copy counts as the server's once the upload has been accepted. Saving again before
        // that would leave open which content the close step compares with.
        QTRY_VERIFY(d->findChild<QWidget *>(u"notaSalvatWord"_s)->isVisible());
        if (!apoi.isEmpty())
            salveazaInWordBib(cale, apoi, secunde);
        apasa(d, u"inchideEditare"_s);
        if (intreaba) {
            QDialog *intrebare = dialogDeschis(rt.ecran.get(), u"dialogCopieModificata"_s);
            QVERIFY(intrebare);
            apasa(intrebare, u"copieModificata_incarca"_s);
            QTRY_COMPARE(rt.incarcate.size(), 2);
            // The upload made from the question must send the later save, not the bytes already
            // uploaded once.
            QCOMPARE(rt.incarcate.last(), apoi);
        }
        QTRY_VERIFY(!QFile::exists(cale));
        // Looked at after the copy has been deleted, when closing has run to its end. Checked
        // earlier, a question about to open could be missed.
        if (!intreaba)
            QVERIFY(rt.ecran->findChildren<QDialog *>(u"dialogCopieModificata"_s).isEmpty());
        // One upload from the button in each row, and a second where the question was answered
        // with "upload".
        QCOMPARE(rt.incarcate.size(), intreaba ? 2 : 1);
    }

    // Without Word: each answer of the dialog, and the copy deleted when nothing opens it.
    void roundTripWordMissing_data()
    {
        QTest::addColumn<QString>("buton");   // empty: dismissed
        // True where the answer leads on to the editing dialog, false where it ends the round
        // trip.
        QTest::addColumn<bool>("sincronizare");
        QTest::newRow("cancel") << u"wordLipsa_cancel"_s << false;
        QTest::newRow("install") << u"wordLipsa_install"_s << false;
        QTest::newRow("dismissed") << QString() << false;
        QTest::newRow("libre") << u"wordLipsa_libre"_s << true;
        QTest::newRow("default") << u"wordLipsa_default"_s << true;
    }
    void roundTripWordMissing()
    {
        QFETCH(QString, buton);
        QFETCH(bool, sincronizare);
        // LibreOffice is present and Word is not, so the missing-Word dialog appears and its
        // LibreOffice answer has a program to start.
        m_existente = {contracte::WordEditor::libreOfficePath()};
        RoundTrip rt;
        pornesteRoundTrip(rt);
        auto *lipsa = dialogDeschis(rt.ecran.get(), u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        // The copy is already written when the question is asked, so the answers that open nothing
        // have to delete it again.
        QCOMPARE(fisiereTemporareBib().size(), 1);
        if (buton.isEmpty())
            lipsa->reject();
        else
            apasa(lipsa, buton);
        // Cancel, install and dismissal end alike: the copy is deleted, no program is started or
        // file opened, and the editing dialog does not appear.
        if (!sincronizare) {
            QTRY_VERIFY(fisiereTemporareBib().isEmpty());
            QVERIFY(m_pornite.isEmpty() && m_deschiseDefault.isEmpty());
            QVERIFY(test_fixture::clientInactiv(m_demo.server));
            QVERIFY(!rt.ecran->findChild<QDialog *>(u"dialogEditareWord"_s));
            return;
        }
        auto *d = dialogDeschis(rt.ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(d);
        // The sum serves both remaining rows. "libre" adds to `m_pornite` and "default" to
        // `m_deschiseDefault`; either way exactly one thing is opened.
        QCOMPARE(m_pornite.size() + m_deschiseDefault.size(), 1);
        apasa(d, u"inchideEditare"_s);
        QTRY_VERIFY(fisiereTemporareBib().isEmpty());
    }

    // A screen closed on the way leaves no copy behind, at either dialog.
    void roundTripScreenClosed()
    {
        // The first pass stops at the missing-Word dialog, the second at the editing dialog, since
        // the round trip waits at a different point in each.
        for (const bool cuWord : {false, true}) {
            m_existente = cuWord ? QStringList{contracte::WordEditor::wordPaths().at(0)} : QStringList{};
            RoundTrip rt;
            pornesteRoundTrip(rt);
            QVERIFY(dialogDeschis(rt.ecran.get(), cuWord ? u"dialogEditareWord"_s : u"dialogWordLipsa"_s));
            QCOMPARE(fisiereTemporareBib().size(), 1);
            // The coroutine is waiting at a dialog that dies with the screen. It has to wake up
            // and still remove the copy, which holds nothing but the downloaded bytes.
            rt.ecran.reset();
            QTRY_VERIFY(fisiereTemporareBib().isEmpty());
        }
    }

    // The copy's name carries only a document's extension: "x.hta" is refused up front.
    void roundTripRefusals()
    {
        m_existente = {contracte::WordEditor::wordPaths().at(0)};
        RoundTrip rt;
        pornesteRoundTrip(rt, u"x.hta"_s);
        QTRY_VERIFY(snackuriBib(rt.ecran.get()).contains(u"Tipul fișierului nu poate fi deschis: .hta"_s));
        QVERIFY(fisiereTemporareBib().isEmpty());
        QVERIFY(m_pornite.isEmpty());

        // A second round trip with its own screen, so the notice searched for below cannot come
        // from the first one.
        RoundTrip gol;
        gol.descarcat = QByteArray();
        pornesteRoundTrip(gol);
        QTRY_VERIFY(snackuriBib(gol.ecran.get()).contains(u"Nu s-a putut descărca fișierul"_s));
        QVERIFY(fisiereTemporareBib().isEmpty());
    }

    // A school unit: both tabs, groups in code order, the shared chip in its own tab only.
    void libraryTabsAndGroups()
    {
        conecteaza();
        auto ecran = arata<BibliotecaMeaScreen>();
        QCOMPARE(ecran->taburi()->count(), 2);
        QCOMPARE(titluriGrupeBib(ecran.get(), u"listaBiblioteca"_s),
                 (QStringList{u"Act adițional"_s, u"Adeverință"_s, u"Cerere"_s, u"Contract"_s, u"Înștiințare"_s}));
        QCOMPARE(partajateBib(ecran.get(), u"listaBiblioteca"_s), 1);
        const QStringList fisiere = liniiBib(ecran.get(), u"listaBiblioteca"_s);
        // A template cloned from another names its source in the file line, and at least one own
        // template in the demo data is such a clone.
        QVERIFY(std::any_of(fisiere.cbegin(), fisiere.cend(),
                            [](const QString &t) { return t.contains(u" · din \"Cerere tip\""_s); }));
        QVERIFY(lista_fixture::lista(ecran.get(), u"listaBiblioteca"_s)->isVisible());
        saveScreenshot(ecran.get(), u"contracte_biblioteca_mea"_s);

        // Folding a group by keys keeps it folded across a reload.
        kit::ListaCarduri *proprii = lista_fixture::lista(ecran.get(), u"listaBiblioteca"_s);
        QVERIFY(lista_fixture::tabPana(ecran->taburi(), proprii->vedere()));
        // Row 0 is the heading of the first group. The Left key folds it, and Right opens it again
        // further down.
        proprii->setRandCurent(0);
        QTest::keyClick(proprii->vedere(), Qt::Key_Left);
        // The optional must hold false. An empty one would mean that row 0 is a template and not a
        // heading.
        QCOMPARE(proprii->model()->rand(0).desfasurat, std::optional<bool>(false));
        // The row count with the group folded is the yardstick for the reload: had the group been
        // opened again, its templates would raise the number.
        const qsizetype randuriPliat = proprii->model()->rowCount();
        ecran->findChild<QToolButton *>(u"reincarcaBiblioteca"_s)->click();
        QTRY_VERIFY(!ecran->loading());
        QCOMPARE(proprii->model()->rowCount(), randuriPliat);
        QTest::keyClick(proprii->vedere(), Qt::Key_Right);

        ecran->taburi()->setCurrentIndex(1);
        // The shared templates are grouped by the school that offers them and not by kind, so two
        // templates give a single heading here.
        QTRY_COMPARE(titluriGrupeBib(ecran.get(), u"listaBibliotecaScoli"_s), QStringList{u"Liceul Teoretic Test Bacău"_s});
        QCOMPARE(randuriTemplateBib(ecran.get(), u"listaBibliotecaScoli"_s).size(), 2);
        QCOMPARE(partajateBib(ecran.get(), u"listaBibliotecaScoli"_s), 0);
        QTRY_VERIFY(lista_fixture::lista(ecran.get(), u"listaBibliotecaScoli"_s)->isVisible());
        QVERIFY(!proprii->isVisible());
        saveScreenshot(ecran.get(), u"contracte_biblioteca_scoli"_s);

        // Clone: back on the own tab, holding the copy.
        kit::ListaCarduri *scoli = lista_fixture::lista(ecran.get(), u"listaBibliotecaScoli"_s);
        // The row is looked up just before use, and the heading is skipped, since the clone action
        // belongs to a template row.
        QVERIFY(lista_fixture::apasaActiune(scoli, randuriTemplateBib(ecran.get(), u"listaBibliotecaScoli"_s).first(),
                                            u"cloneaza"_s));
        auto *q = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaClonare"_s);
        QVERIFY(q && q->text().contains(u"(partajat de \"Liceul Teoretic Test Bacău\")"_s));
        apasa(q, u"confirma"_s);
        QTRY_COMPARE(ecran->taburi()->currentIndex(), 0);
        // "Decizie" was not among the five headings checked at the start, so its appearance shows
        // that the copy arrived and the own list was loaded again.
        QTRY_VERIFY(titluriGrupeBib(ecran.get(), u"listaBiblioteca"_s).contains(u"Decizie"_s));
    }

    // Each own template's badges and the tooltip that explains them, one line a badge: a
    // contract or an addendum shows its kind, a file its extension, a shared one its mark.
    void libraryBadgesAndTooltips_data()
    {
        // A piece of a JSON object without its braces. The test places it inside a full record, so
        // a row states just the fields that matter to its badges.
        QTest::addColumn<QByteArray>("sablon");
        QTest::addColumn<QString>("insigna");
        QTest::addColumn<QStringList>("insigne");
        QTest::addColumn<QStringList>("tooltipuri");
        // Shared by contracts and addenda, as both are generated for a chosen client.
        const QString contract = u"Generarea acestui template necesită SELECȚIA unui client/cadru din lista Clienți"_s;
        const QString partajat = u"Acest template e vizibil tuturor unităților școlare abonate"_s;
        QTest::newRow("contract") << QByteArray(R"("tip":"contract","fisier_nume":"c.docx")") << u"📋"_s
                                  << QStringList{u"CONTRACT"_s} << QStringList{contract};
        QTest::newRow("shared addendum")
            << QByteArray(R"("tip":"act_aditional","fisier_nume":"a.docx","partajat_unitati_scolare":true)") << u"📋"_s
            << QStringList{u"ACT ADIȚIONAL"_s, u"Partajat"_s} << QStringList{contract, partajat};
        // What follows the last point counts: "Cerere.Tip.DOCX" shows "DOCX". For this kind the
        // extension takes the place of the clipboard sign, and the kind gets no badge of its own.
        QTest::newRow("shared request") << QByteArray(R"("tip":"cerere","fisier_nume":"Cerere.Tip.DOCX","partajat_unitati_scolare":true)")
                                        << u"DOCX"_s << QStringList{u"Partajat"_s} << QStringList{partajat};
        // "cerere.pdf" shows its extension in capitals, "PDF". Both lists are empty, so the
        // tooltip loop has nothing to visit and the row checks that no badge appears.
        QTest::newRow("request, pdf") << QByteArray(R"("tip":"cerere","fisier_nume":"cerere.pdf")") << u"PDF"_s
                                      << QStringList() << QStringList();
    }

    // Each badge says why it is there when the pointer rests on it; the row itself says
    // nothing. "Partajat" leads with an amber school.
    void libraryBadgesAndTooltips()
    {
        QFETCH(QByteArray, sablon);
        QFETCH(QString, insigna);
        QFETCH(QStringList, insigne);
        QFETCH(QStringList, tooltipuri);
        conecteaza();
        // Replaces the reply to the screen's first load, so it has to be set before the screen is
        // shown. The row's fields complete a record whose id, owner, name and source are the same
        // in each row.
        m_demo.server.injectFault(u"list"_s, test_fixture::fault(200, R"({"success":true,"data":[{"id":7,"abonat_id":1,"denumire":"Model","sursa":"propriu",)" + sablon + "}]}"));
        auto ecran = arata<BibliotecaMeaScreen>();
        const QList<int> randuri = randuriTemplateBib(ecran.get(), u"listaBiblioteca"_s);
        QCOMPARE(randuri.size(), 1);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaBiblioteca"_s);
        // A reference into the model's rows, valid as long as the list is not rebuilt; nothing
        // below triggers a reload.
        const kit::RandCard &r = lista->model()->rand(randuri.first());
        QCOMPARE(r.insigna, insigna);
        QStringList texte;
        for (const kit::InsignaCard &i : r.insigne)
            texte.append(i.text);
        QCOMPARE(texte, insigne);
        QVERIFY(r.tooltip.isEmpty());
        // Badge k belongs to tooltip k, so the lists in a row must have the same length and order.
        for (qsizetype k = 0; k < insigne.size(); ++k) {
            const QPoint p = lista_fixture::punctPeInsigna(lista, randuri.first(), int(k));
            // A negative x means that no place was found for the badge. Checking it first makes
            // the failure name the badge instead of comparing a tooltip from a wrong spot.
            QVERIFY2(p.x() >= 0, qPrintable(insigne.at(k)));
            QCOMPARE(lista_fixture::tooltipLa(lista, p), tooltipuri.at(k));
            if (insigne.at(k) == u"Partajat") {
                QCOMPARE(r.insigne.at(k).icon, u"school"_s);
                QCOMPARE(r.insigne.at(k).culoareIcon.qt(), QColor(0xFF, 0xC1, 0x07));
            }
        }
    }

    // The clipboard sign is drawn by the machine's fonts (a colour glyph, not a missing-glyph box).
    void clipboardSignDrawn()
    {
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read back.
            QPainter p(&img);
            QFont f = QApplication::font();
            f.setPixelSize(40);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(img.rect(), Qt::AlignCenter, u"📋"_s);
        }
        // Counts pixels that are clearly coloured. Black on white gives greys with equal red and
        // blue, a difference of 0, so an outlined box adds nothing, while a brown such as (200,
        // 150, 100) differs by 100 and counts.
        int colorate = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                colorate += std::abs(c.red() - c.blue()) > 40 ? 1 : 0;
            }
        // More than 50 of the 4096 pixels must be coloured, so a few stray ones do not pass. The
        // message gives the count that was reached.
        QVERIFY2(colorate > 50, qPrintable(QString::number(colorate)));
    }

    // Properties: the sharing key only for a school unit; the firm's dialog has no switch.
    void libraryProperties()
    {
        conecteaza();
        auto ecran = arata<BibliotecaMeaScreen>();
        const TemplatePersonalFinder gaseste{ecran.get()};
        // The screen's action is called directly with a loaded record. It runs in the background
        // because it waits for the dialog which the next lines fill in.
        kit::ruleazaFundal(ecran->_editeazaMeta(gaseste(3)));
        auto *d = dialogDeschis(ecran.get(), u"proprietatiDialog"_s);
        QVERIFY(d);
        // The blanks on both sides are there to show that the name is trimmed before it is sent.
        d->findChild<QLineEdit *>(u"denumireTemplate"_s)->setText(u"  Cerere concediu odihnă  "_s);
        d->findChild<QCheckBox *>(u"partajatTemplate"_s)->setChecked(true);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"update"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(corp.value(u"denumire"_s).toString(), u"Cerere concediu odihnă"_s);
        QCOMPARE(corp.value(u"partajat_unitati_scolare"_s), QJsonValue(true));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Template actualizat."_s));
        // The library starts with one shared template, as libraryTabsAndGroups() checks. Sharing
        // template 3 makes it two, and the list shows this without a reload by hand.
        QTRY_COMPARE(partajateBib(ecran.get(), u"listaBiblioteca"_s), 2);

        // Logs the school out and the firm in. The requests are not cleared, so the firm's save
        // below is the second "update".
        conecteaza(u"firma"_s);
        auto firma = arata<BibliotecaMeaScreen>();
        QCOMPARE(firma->taburi()->count(), 1);
        const TemplatePersonalFinder gasesteFirma{firma.get()};
        kit::ruleazaFundal(firma->_editeazaMeta(gasesteFirma(9)));
        auto *df = dialogDeschis(firma.get(), u"proprietatiDialog"_s);
        QVERIFY(df && !df->findChild<QCheckBox *>(u"partajatTemplate"_s));
        apasa(df, u"salveaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"update"_s), 2);
        // The key must be missing altogether. Sending false would be a different request, as it
        // would state a choice that this user is not offered.
        QVERIFY(!m_demo.server.last(u"update"_s).json.toObject().contains(u"partajat_unitati_scolare"_s));
    }

    // Download (a write that fails says so), delete, and "Folosește" until it is built.
    void libraryDownloadDeleteUse()
    {
        conecteaza();
        auto ecran = arata<BibliotecaMeaScreen>();
        const TemplatePersonalFinder gaseste{ecran.get()};
        QTemporaryDir dir;
        // Two answers for two downloads. The first path is writable; the second lies in a folder
        // "lipsa" that does not exist, so writing there fails.
        m_dialoguri.pathAnswers = {dir.filePath(u"copie.docx"_s), dir.filePath(u"lipsa/copie.docx"_s)};
        kit::ruleazaFundal(ecran->_descarca(gaseste(1)));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Salvat: Contract_prestari_servicii.docx"_s));
        // The notice alone, without "Deschide".
        for (kit::SnackBar *b : ecran->findChildren<kit::SnackBar *>())
            if (b->text() == u"Salvat: Contract_prestari_servicii.docx")
                QVERIFY(!b->buton());
        QVERIFY(QFile(dir.filePath(u"copie.docx"_s)).size() > 0);
        QCOMPARE(m_dialoguri.requests.constLast().suggestedName, u"Contract_prestari_servicii.docx"_s);
        QCOMPARE(m_dialoguri.requests.constLast().title, u"Salvează template-ul"_s);
        QVERIFY(m_dialoguri.requests.constLast().awaited); // no nested event loop in the coroutine
        kit::ruleazaFundal(ecran->_descarca(gaseste(1)));
        // The notice ends with the path that could not be written. The pattern leaves the folder
        // open, because the temporary directory has a different name in each run.
        QTRY_VERIFY(!snackuriBib(ecran.get()).filter(QRegularExpression(u"^Nu am putut salva fișierul: .*copie\\.docx$"_s)).isEmpty());
        m_demo.server.injectFault(u"download"_s, test_fixture::fault(404, "{}"));
        kit::ruleazaFundal(ecran->_descarca(gaseste(1)));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Eroare la descărcare"_s));
        // A server's name is offered whole, only what a file system refuses replaced.
        const struct { QString trimis, oferit; } nume[] = {
            {u"Contract 12/2025.docx"_s, u"Contract 12_2025.docx"_s},
            {u"Fișa postului: v2.1.docx"_s, u"Fișa postului_ v2.1.docx"_s},
            {u"a\\b.docx"_s, u"a_b.docx"_s},
            {QString(), u"document.docx"_s},
        };
        for (const auto &n : nume) {
            // The same target is used for each name, since what matters here is the name offered
            // in the dialog and not where the file ends up.
            m_dialoguri.pathAnswers = {dir.filePath(u"nume.docx"_s)};
            bool gata = false;
            kit::ruleazaFundal([&]() -> QCoro::Task<> {
                co_await contracte::salveazaDescarcat(ecran.get(), "PK", n.trimis, u"Salvează"_s, 2000);
                gata = true;
            }());
            QTRY_VERIFY(gata);
            QCOMPARE(m_dialoguri.requests.constLast().suggestedName, n.oferit);
        }

        kit::ruleazaFundal(ecran->_sterge(gaseste(4)));
        auto *q = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergereTemplate"_s);
        QVERIFY(q);
        QCOMPARE(q->text(), u"Ștergi template-ul \"Înștiințare părinți\" din biblioteca ta?"_s);
        apasa(q, u"confirma"_s);
        // The list must also have rows again. While it is being rebuilt it might be empty, and an
        // empty list lacks the heading too.
        QTRY_VERIFY(!ecran->loading() && !randuriTemplateBib(ecran.get(), u"listaBiblioteca"_s).isEmpty()
                    && !titluriGrupeBib(ecran.get(), u"listaBiblioteca"_s).contains(u"Înștiințare"_s));

        // "Folosește" (Enter on a row) opens the generation dialog; cancelling it stores nothing.
        const int incarcari = m_demo.server.count(u"upload"_s);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaBiblioteca"_s);
        lista->vedere()->setFocus();
        // The first template row and not row 0, which is a group heading and has nothing to
        // generate from.
        lista->setRandCurent(randuriTemplateBib(ecran.get(), u"listaBiblioteca"_s).first());
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QDialog *generare = dialogDeschis(ecran.get(), u"dialogGenerare"_s);
        QVERIFY(generare);
        QPointer<QDialog> pGenerare(generare);
        apasa(generare, u"anuleaza"_s);
        // The guarded pointer becomes null when the dialog is destroyed, so this waits for more
        // than its being hidden.
        QTRY_VERIFY(!pGenerare);
        QCOMPARE(m_demo.server.count(u"upload"_s), incarcari);
    }

    // Edit in Word from the library, with the default application as in the demo.
    void libraryEditInWord()
    {
        conecteaza();
        auto ecran = arata<BibliotecaMeaScreen>();
        const TemplatePersonalFinder gaseste{ecran.get()};
        // `m_existente` is empty, so Word is not found and the way leads through the missing-Word
        // dialog to the default application.
        kit::ruleazaFundal(ecran->_editeaza(gaseste(2)));
        auto *lipsa = dialogDeschis(ecran.get(), u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        QVERIFY(!test_fixture::texte(lipsa, QString()).join(u' ').contains(u"App Store"_s));
        apasa(lipsa, u"wordLipsa_default"_s);
        auto *d = dialogDeschis(ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(d);
        saveScreenshot(d, u"contracte_biblioteca_editare_word"_s);
        QCOMPARE(m_deschiseDefault.size(), 1);
        salveazaInWordBib(m_deschiseDefault.at(0), "PK nou");
        apasa(d, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(m_demo.server.count(u"upload_blob"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"upload_blob"_s).json.toObject();
        QCOMPARE(corp.value(u"id"_s).toInteger(), 2);
        QCOMPARE(corp.value(u"fisier_nume"_s).toString(), u"Act_aditional_salarizare.docx"_s);
        // Read back through the service, which shows that the server stored the new bytes under
        // this id and did not merely receive a request.
        QCOMPARE(*await(contracte::TemplateUriService::download(2)), QByteArray("PK nou"));
        apasa(d, u"inchideEditare"_s);
        QTRY_VERIFY(fisiereTemporareBib().isEmpty());
    }

    // Filters reach the server; the chips follow the loaded kinds plus the chosen one.
    void documentsFilters()
    {
        conecteaza();
        auto ecran = arata<DocumenteMeleScreen>();
        QCOMPARE(ecran->documente().size(), 4);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaDocumente"_s);
        QTRY_VERIFY(lista->isVisible() && lista->model()->rowCount() == 4);
        saveScreenshot(ecran.get(), u"contracte_documente_mele"_s);
        QVERIFY(ecran->findChild<QToolButton *>(u"chipTip_cerere"_s));
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautareDocumente"_s);
        QTest::keyClicks(cautare, u"popescu"_s);
        // The one "list" request is the screen's first load. The filter is sent with Enter, not
        // with each letter.
        QCOMPARE(m_demo.server.count(u"list"_s), 1);   // typing alone asks nothing
        QTest::keyClick(cautare, Qt::Key_Return);
        QTRY_COMPARE(ecran->documente().size(), 1);
        QCOMPARE(m_demo.server.last(u"list"_s).query.queryItemValue(u"q"_s), u"popescu"_s);
        // Clearing the field by itself does not reload, so the button is pressed to send the list
        // request without the search text.
        cautare->clear();
        ecran->findChild<QToolButton *>(u"reincarcaDocumente"_s)->click();
        QTRY_COMPARE(ecran->documente().size(), 4);

        ecran->findChild<QToolButton *>(u"chipTip_adeverinta"_s)->click();
        QTRY_COMPARE(ecran->documente().size(), 1);
        // The chips are rebuilt from the kinds in the last reply. With just the "adeverinta"
        // document loaded, the chip for "cerere" has to go; it comes back once the filter is
        // lifted.
        QTRY_VERIFY(!ecran->findChild<QToolButton *>(u"chipTip_cerere"_s));
        QVERIFY(ecran->findChild<QToolButton *>(u"chipTip_adeverinta"_s)->isChecked());
        ecran->findChild<QToolButton *>(u"chipToate"_s)->click();
        QTRY_VERIFY(ecran->findChild<QToolButton *>(u"chipTip_cerere"_s));

        ecran->findChild<QToolButton *>(u"chipInterval"_s)->click();
        {
            auto *d = dialogDeschis<kit::DialogInterval>(ecran.get(), u"dialogIntervalDocumente"_s);
            QVERIFY(d);
            // Both ends fall on the same day. The chip then shows one date instead of two, and the
            // server still receives the end date in ISO form.
            d->interval()->de()->setData(QDate(2026, 3, 2));
            d->interval()->pana()->setData(QDate(2026, 3, 2));
            apasa(d, u"ok"_s);
        }
        QTRY_COMPARE(ecran->documente().size(), 1);
        QCOMPARE(ecran->findChild<QToolButton *>(u"chipInterval"_s)->text(), u"02.03.26"_s);
        QCOMPARE(m_demo.server.last(u"list"_s).query.queryItemValue(u"data_end"_s), u"2026-03-02"_s);
        ecran->findChild<QToolButton *>(u"stergeInterval"_s)->click();
        QTRY_COMPARE(ecran->documente().size(), 4);
        // Without an interval the parameter is left out of the request rather than sent empty.
        QVERIFY(!m_demo.server.last(u"list"_s).query.hasQueryItem(u"data_start"_s));
        QCOMPARE(ecran->findChild<QToolButton *>(u"chipInterval"_s)->text(), u"Interval dată"_s);

        const int cereri = m_demo.server.count(u"list"_s);   // a dismissed picker asks nothing
        ecran->findChild<QToolButton *>(u"chipInterval"_s)->click();
        QPointer<QDialog> renuntat = dialogDeschis(ecran.get(), u"dialogIntervalDocumente"_s);
        QVERIFY(renuntat);
        renuntat->reject();
        QTRY_VERIFY(!renuntat || !renuntat->isVisible());
        QCOMPARE(m_demo.server.count(u"list"_s), cereri);
        QCOMPARE(ecran->findChild<QToolButton *>(u"chipInterval"_s)->text(), u"Interval dată"_s);
    }

    // The form checks title and file, then uploads; editing sends the cleared fields too.
    void documentsFormStatusDelete()
    {
        // Holds "today" at 10 March 2026 for as long as this object lives. The form proposes the
        // current day as the document's date, so the value checked in the upload does not depend
        // on when the test runs.
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), m_demo.server);
        conecteaza();
        auto ecran = arata<DocumenteMeleScreen>();
        // No record means a new document; further down the same method gets an existing one and
        // edits it.
        kit::ruleazaFundal(ecran->_formular(std::nullopt));
        auto *f = dialogDeschis(ecran.get(), u"formularDocument"_s);
        QVERIFY(f);
        // Title and file are both missing, but only the title is reported first. The message about
        // the file follows once there is a title, and the form stays open for both.
        apasa(f, u"salveaza"_s);
        QTRY_VERIFY(snackuriBib(f).contains(u"Titlul e obligatoriu"_s));
        f->findChild<QLineEdit *>(u"titluDocumentForm"_s)->setText(u" Decizie nouă "_s);
        apasa(f, u"salveaza"_s);
        QTRY_VERIFY(snackuriBib(f).contains(u"Selectează un fișier"_s));
        QVERIFY(f->isVisible());
        // The picked file comes with its name and bytes but without a path, so the form has to
        // work from the bytes it is given.
        m_dialoguri.openAnswers = {{platform::PickedFile{QString(), u"decizie.docx"_s, "PK decizie"}}};
        apasa(f, u"alegeFisierDocument"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"alegeFisierDocument"_s)->text(), u"Fișier nou: decizie.docx"_s);
        apasa(f, u"salveaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"upload"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"upload"_s).json.toObject();
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Decizie nouă"_s);
        // The test does not choose a kind, so this is the form's default.
        QCOMPARE(corp.value(u"tip"_s).toString(), u"cerere"_s);
        // The key must be present with an explicit null. For a missing key value() gives an
        // undefined value, for which isNull() is false.
        QVERIFY(corp.value(u"numar_document"_s).isNull());
        QCOMPARE(corp.value(u"data_document"_s).toString(), u"2026-03-10"_s);
        QTRY_COMPARE(ecran->documente().size(), 5);

        // The new record is found by its title, since its id is assigned on the server. The id is
        // needed for the row lookups below.
        contracte::DocumentMeu nou;
        for (const contracte::DocumentMeu &d : ecran->documente())
            if (d.titlu == u"Decizie nouă")
                nou = d;
        kit::ruleazaFundal(ecran->_formular(nou));
        f = dialogDeschis(ecran.get(), u"formularDocument"_s);
        QVERIFY(f);
        apasa(f, u"salveaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"update"_s), 1);
        // No file was picked while editing, so the stored one is left alone by not sending the
        // field.
        QVERIFY(!m_demo.server.last(u"update"_s).json.toObject().contains(u"fisier_base64"_s));
        // An edit sends the empty number as an empty string, where the new document sent null. In
        // an edit the field has to be there for the server to clear the old value.
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"numar_document"_s), QJsonValue(u""_s));

        // The status badge right after the title, with its tooltip; a click on it saves the
        // document, sending only its id and the new status.
        QTRY_VERIFY(!ecran->loading());
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaDocumente"_s);
        // Finds the row again at each use, because a status change reloads the list. The result is
        // negative while the record is not in the model, so callers test it before asking for the
        // row.
        const auto randNou = [&] { return lista->model()->randCuId(nou.id); };
        QTRY_VERIFY(randNou() >= 0 && lista->model()->rand(randNou()).chip == u"Nesalvat"_s);
        QCOMPARE(lista_fixture::tooltipChip(lista, randNou()),
                 u"NESALVAT — click pentru a-l SALVA (blochează editări neintenționate)"_s);
        {
            // "Right after the title" is measured as the badge beginning in the left half of its
            // card; a badge pushed to the right edge would fail.
            const QRect card = lista->vedere()->visualRect(lista->model()->index(randNou()));
            const QRect badge = kit::DelegatCard::zonaChip(lista->model()->rand(randNou()), card, lista->vedere()->font());
            QVERIFY2(badge.left() - card.left() < card.width() / 2, qPrintable(QString::number(badge.left())));
        }
        QStringList butoane;
        for (const kit::ActiuneRand &a : lista->model()->rand(randNou()).actiuni)
            butoane.append(a.cheie);
        QCOMPARE(butoane, (QStringList{u"editeazaWordDocument"_s, u"descarcaDocument"_s}));
        QVERIFY(lista_fixture::apasaChip(lista, randNou()));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"✓ Document SALVAT"_s));
        // The first "update" was the form's save, the second is the click on the badge.
        QCOMPARE(m_demo.server.count(u"update"_s), 2);
        QJsonObject trimis = m_demo.server.last(u"update"_s).json.toObject();
        // The action's name travels in the body as well. With it removed, the rest can be compared
        // whole, which would reveal an extra field being sent.
        trimis.remove(u"action"_s);
        QCOMPARE(trimis, (QJsonObject{{u"id"_s, nou.id}, {u"status"_s, u"finalizat"_s}}));
        QTRY_VERIFY(!ecran->loading());
        const auto meniuNou = [&] {
            QStringList chei;
            for (const kit::ActiuneRand &a : lista->model()->rand(randNou()).actiuniMeniu)
                chei.append(a.cheie);
            return chei;
        };
        QTRY_VERIFY(randNou() >= 0 && lista->model()->rand(randNou()).chip == u"Salvat"_s);
        // A saved document offers its properties but not deletion, which returns to the menu once
        // the document is a draft again.
        QCOMPARE(meniuNou(), QStringList{u"metadataDocument"_s});
        QVERIFY(!lista_fixture::dinMeniu(lista, randNou(), u"Șterge"_s));
        QCOMPARE(lista_fixture::tooltipChip(lista, randNou()), u"SALVAT — click pentru a-l face Nesalvat (poți reedita)"_s);
        // By keys: Space on the row presses its badge.
        lista->vedere()->setFocus();
        lista->vedere()->setCurrentIndex(lista->model()->index(randNou()));
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"✎ Document NESALVAT (poți modifica)"_s));
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"status"_s), QJsonValue(u"draft"_s));
        QTRY_VERIFY(!ecran->loading() && randNou() >= 0 && lista->model()->rand(randNou()).chip == u"Nesalvat"_s);
        QCOMPARE(meniuNou(), (QStringList{u"metadataDocument"_s, u"stergeDocument"_s}));
        // By keys: the menu key's "Șterge" asks first.
        QVERIFY(lista_fixture::dinMeniu(lista, randNou(), u"Șterge"_s));
        auto *q = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergereDocument"_s);
        QVERIFY(q);
        QCOMPARE(q->text(), u"Ștergi documentul \"Decizie nouă\"?"_s);
        apasa(q, u"confirma"_s);
        QTRY_COMPARE(ecran->documente().size(), 4);
    }

    // A refused list is the empty state without a message, an unreadable one keeps the rows;
    // refused status, delete, download and edit download are each said in red and change
    // nothing; a date that does not parse stays as stored and its form sends no date.
    void documentsFailures()
    {
        // The JSON types are values, so changing the first document takes three steps: change the
        // copy, put it back into the array, then put the array back into the document. `m_initial`
        // stays as it was.
        QJsonObject doc = m_initial;
        QJsonArray documente = doc.value(u"documente"_s).toArray();
        QJsonObject primul = documente.at(0).toObject();
        primul.insert(u"data_document"_s, u"martie 2026"_s);
        documente.replace(0, primul);
        doc.insert(u"documente"_s, documente);
        m_demo.server.store().setDocument(u"contracte_documente"_s, doc);
        conecteaza();
        // Set after the login and before the screen exists, so it answers the screen's first
        // "list" request.
        m_demo.server.injectFault(u"list"_s, test_fixture::fault(200, R"({"success":false,"message":"Refuzat"})"));
        auto ecran = arata<DocumenteMeleScreen>();
        QVERIFY(ecran->documente().isEmpty());
        QTRY_VERIFY(ecran->findChild<QWidget *>(u"golDocumente"_s)->isVisible());
        QVERIFY(!snackuriBib(ecran.get()).contains(u"Refuzat"_s));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaDocumente"_s), Qt::LeftButton);
        // The injected refusal was used up by the first load, so this reload gets the store's own
        // answer with four documents.
        QTRY_COMPARE(ecran->documente().size(), 4);
        // The reply reports success, but its record has nothing but an id and cannot be read as a
        // document. Such a reply must not replace the rows already on screen.
        m_demo.server.injectFault(u"list"_s, test_fixture::fault(200, R"({"success":true,"data":[{"id":1}]})"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaDocumente"_s), Qt::LeftButton);
        // The third request has to be on record before `loading` is trusted: the first load, the
        // good reload and this one. Otherwise the check could pass before the reload has begun.
        QTRY_VERIFY(m_demo.server.count(u"list"_s) >= 3 && !ecran->loading());
        QCOMPARE(ecran->documente().size(), 4);

        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaDocumente"_s);
        // Looked up once and used to the end of the test. This holds because the failures that
        // follow leave the rows in place.
        const int rand = lista->model()->randCuId(1);
        QCOMPARE(lista->model()->rand(rand).subtitlu, u"Nr: 112 · martie 2026"_s);
        m_demo.server.injectFault(u"update"_s, test_fixture::fault(200, R"({"success":false,"message":"Blocat"})"));
        QVERIFY(lista_fixture::apasaChip(lista, rand));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Blocat"_s));
        QCOMPARE(ecran->documente().at(0).status, u"draft"_s);
        m_demo.server.injectFault(u"delete"_s, test_fixture::fault(200, R"({"success":false,"message":"Nu se poate"})"));
        QVERIFY(lista_fixture::dinMeniu(lista, rand, u"Șterge"_s));
        apasa(dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergereDocument"_s), u"confirma"_s);
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Nu se poate"_s));
        QCOMPARE(ecran->documente().size(), 4);
        m_demo.server.injectFault(u"download"_s, test_fixture::fault(404, "{}"));
        QVERIFY(lista_fixture::apasaActiune(lista, rand, u"descarcaDocument"_s));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Eroare la descărcare"_s));
        // The download fails before a place to save is asked for, so no file dialog was opened.
        QVERIFY(m_dialoguri.requests.isEmpty());
        // A success status with an empty body counts as a failed download, and no copy is written
        // for it.
        m_demo.server.injectFault(u"download"_s, test_fixture::fault(200, ""));
        QVERIFY(lista_fixture::apasaActiune(lista, rand, u"editeazaWordDocument"_s));
        QTRY_VERIFY(snackuriBib(ecran.get()).contains(u"Nu s-a putut descărca fișierul"_s));
        QVERIFY(fisiereTemporareBib().isEmpty());

        // The form of the undated one: "-", and no date sent.
        lista_fixture::clic(lista, rand);
        QDialog *f = dialogDeschis(ecran.get(), u"formularDocument"_s);
        QVERIFY(f);
        QCOMPARE(f->findChild<QPushButton *>(u"dataDocumentForm"_s)->text(), u"-"_s);
        m_demo.server.clearFaults();
        apasa(f, u"salveaza"_s);
        // The refused status change was the first "update", so this save is the second.
        QTRY_COMPARE(m_demo.server.count(u"update"_s), 2);
        // The stored text "martie 2026" cannot be turned into a date. Leaving the field out keeps
        // it, where a proposed or empty date would overwrite it.
        QVERIFY(!m_demo.server.last(u"update"_s).json.toObject().contains(u"data_document"_s));
    }

    // Edit in Word from my documents, "install" ending it with the copy deleted.
    void documentsEditInWord()
    {
        conecteaza();
        auto ecran = arata<DocumenteMeleScreen>();
        kit::ruleazaFundal(ecran->_editeazaInWord(ecran->documente().first()));
        auto *lipsa = dialogDeschis(ecran.get(), u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        apasa(lipsa, u"wordLipsa_install"_s);
        QTRY_VERIFY(fisiereTemporareBib().isEmpty());
        QVERIFY(m_deschiseDefault.isEmpty());

        // With the second Word path present the same action now skips the question and opens the
        // editing dialog straight away.
        m_existente = {contracte::WordEditor::wordPaths().at(1)};
        const contracte::DocumentMeu d = ecran->documente().first();
        kit::ruleazaFundal(ecran->_editeazaInWord(d));
        auto *sync = dialogDeschis(ecran.get(), u"dialogEditareWord"_s);
        QVERIFY(sync);
        salveazaInWordBib(QDir::fromNativeSeparators(m_pornite.constLast().second.at(0)), "PK document editat");
        apasa(sync, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(m_demo.server.count(u"upload_blob"_s), 1);
        // Downloads the document again by id, so the check covers what the server kept and not
        // just what was sent.
        QCOMPARE(*await(contracte::DocumenteService::download(d.id)), QByteArray("PK document editat"));
        apasa(sync, u"inchideEditare"_s);
        QTRY_VERIFY(fisiereTemporareBib().isEmpty());
    }

    // The form stays open while its upload runs: Esc and the close button wait, a success
    // closes it with the server's message, a refusal keeps what was typed under the message.
    void documentFormWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("editare");
        QTest::addColumn<int>("status");
        // The body of the injected reply. For accepted rows the expected notice is read out of it
        // again, so the text stands in one place.
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("refuz");   // the form's message; empty: accepted, "*": any text
        const QByteArray refuzat = R"({"success":false,"message":"Fișierul depășește spațiul abonamentului."})";
        const QString textRefuz = u"Fișierul depășește spațiul abonamentului."_s;
        QTest::newRow("new accepted") << false << 200
                                      << QByteArray(R"({"success":true,"message":"Document încărcat."})") << QString();
        QTest::newRow("new refused") << false << 200 << refuzat << textRefuz;
        // The body "{}" carries no message, so the form must supply wording of its own. The row
        // asks for some text without fixing which.
        QTest::newRow("new server error") << false << 500 << QByteArray("{}") << u"*"_s;
        QTest::newRow("edit accepted") << true << 200
                                       << QByteArray(R"({"success":true,"message":"Document actualizat."})") << QString();
        QTest::newRow("edit refused") << true << 200 << refuzat << textRefuz;
    }
    void documentFormWaitsForItsSave()
    {
        QFETCH(bool, editare);
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, refuz);
        conecteaza();
        auto ecran = arata<DocumenteMeleScreen>();
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaDocumente"_s);
        QTRY_VERIFY(lista->isVisible() && lista->model()->rowCount() > 0);
        // A click on a card opens its record for editing, while the toolbar button opens an empty
        // form.
        if (editare)
            lista_fixture::clic(lista, 0);
        else
            QTest::mouseClick(ecran->findChild<QToolButton *>(u"documentNou"_s), Qt::LeftButton);
        QPointer<QDialog> f = dialogDeschis(ecran.get(), u"formularDocument"_s);
        QVERIFY(f);
        auto *titlu = f->findChild<QLineEdit *>(u"titluDocumentForm"_s);
        test_fixture::tasteaza(titlu, u"Cerere transfer 2026"_s);
        // Typed keys are added to what the field holds, so an edited document may keep its old
        // number in front. That is why the check further down asks for a number that ends in "17".
        QTest::keyClicks(f->findChild<QLineEdit *>(u"numarDocumentForm"_s), u"17"_s);
        if (!editare) {
            m_dialoguri.openAnswers = {{platform::PickedFile{QString(), u"transfer.docx"_s, "PK transfer"}}};
            apasa(f, u"alegeFisierDocument"_s);
        }
        const QString actiune = editare ? u"update"_s : u"upload"_s;
        // Injected for the action this form will send. The reply has to come late: the checks on
        // the disabled buttons and on Esc need the save to be still running.
        m_demo.server.injectFault(actiune, test_fixture::fault(status, corp, 400));
        // The yardstick for both endings: an accepted save loads the list again and raises the
        // count, a refused one leaves it equal.
        const int liste = m_demo.server.count(u"list"_s);
        auto *salveaza = f->findChild<QPushButton *>(u"salveaza"_s);
        auto *anuleaza = f->findChild<QPushButton *>(u"anuleaza"_s);
        // Enter in a field saves, as the button does.
        if (editare)
            QTest::keyClick(titlu, Qt::Key_Return);
        else
            QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(actiune), 1);
        // The request is on its way and unanswered. With both buttons disabled, it can be neither
        // sent twice nor given up halfway.
        QVERIFY(!salveaza->isEnabled() && !anuleaza->isEnabled());
        // Two more ways out, the Esc key and closing the window, must be ignored as well. If the
        // form went away here, a refusal would have nowhere to show its message and the typed text
        // would be lost.
        QTest::keyClick(titlu, Qt::Key_Escape);
        test_fixture::inchideFereastra(f);
        QVERIFY(f->isVisible());
        const QJsonObject trimis = m_demo.server.last(actiune).json.toObject();
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Cerere transfer 2026"_s);
        QVERIFY(trimis.value(u"numar_document"_s).toString().endsWith(u"17"_s));
        // The held-back reply has to arrive before the ending is examined; from here on the form
        // reacts to it.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (refuz.isEmpty()) {
            QTRY_VERIFY(!f || !f->isVisible());
            const QString mesaj = QJsonDocument::fromJson(corp).object().value(u"message"_s).toString();
            QTRY_VERIFY(snackuriBib(ecran.get()).contains(mesaj));
            QTRY_VERIFY(m_demo.server.count(u"list"_s) > liste);
            return;
        }
        auto *eroare = f->findChild<QLabel *>(u"eroareDocumentForm"_s);
        QTRY_VERIFY(eroare->isVisible());
        if (refuz == u"*")
            QVERIFY(!eroare->text().isEmpty());
        else
            QCOMPARE(eroare->text(), refuz);
        QVERIFY(f->isVisible());
        QCOMPARE(titlu->text(), u"Cerere transfer 2026"_s);
        QVERIFY(salveaza->isEnabled() && anuleaza->isEnabled());
        // A refusal changed nothing on the server, so the list is not loaded again.
        QCOMPARE(m_demo.server.count(u"list"_s), liste);
        // Esc now asks about what the refusal left unsaved, then declines, sending nothing more.
        QTest::keyClick(titlu, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!f || !f->isVisible());
        // Leaving without saving must not send the form once more: the count is still the one
        // refused attempt.
        QCOMPARE(m_demo.server.count(actiune), 1);
        QCOMPARE(m_demo.server.count(u"list"_s), liste);
    }

private:
    // A loaded record of the screen by id.
    struct TemplatePersonalFinder
    {
        // Not owned. The finder reads the screen's current list at each call, so the screen must
        // outlive it.
        BibliotecaMeaScreen *ecran;
        // Returns a copy, which stays usable after the list is reloaded. For an unknown id the
        // result is a default record and no error, so a wrong id in a test shows up only at the
        // next step.
        contracte::TemplatePersonal operator()(qint64 id) const
        {
            for (const contracte::TemplatePersonal &t : ecran->templateuri())
                if (t.id == id)
                    return t;
            return {};
        }
    };
};

QTEST_MAIN(TstBibliotecaDocumente)
#include "tst_biblioteca_documente.moc"
