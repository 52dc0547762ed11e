/*
 * Drives the Word template screens offscreen against an in-process demo server: the shared library
 * and its administration, the personal templates, and the wizard that builds a document from a
 * contract. A test signs in through conecteaza, shows a screen through arata or builds the wizard
 * page through imping, acts by clicks and keys, then checks widgets, snack bars, recorded requests
 * and the server's stored documents. Before each test init restores the stored documents, faults,
 * dialog answers and editor hooks, so changes to the data do not carry over. The signed-in session
 * does carry over, and conecteaza replaces it only when another user is wanted. Faults and dialog
 * answers are queued first and consumed by the action that follows, so their order matters.
 */
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/document_din_template.h"
#include "screens/documente_word/file_picker_helper.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "screens/documente_word/template_admin_screen.h"
#include "screens/documente_word/template_library_screen.h"
#include "screens/documente_word/word_editor.h"
#include "services/docx_placeholder_service.h"

#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/widget_fixture.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;

namespace {

// Reads only the labels visible at this moment, so a message that has already gone is not
// reported, and callers poll with QTRY because messages follow a server reply. The search is
// recursive: passing a dialog limits it to that dialog, while passing a screen also covers the
// dialogs that are its children.
QStringList snackuriGlob(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(u"snack"_s))
        if (l->isVisible())
            out.append(l->text());
    return out;
}

// Does not look at visibility, so hidden chips are counted too. The "chipToate" name has no
// underscore and would miss the prefix test, hence its own comparison.
QStringList chipsGlob(QWidget *root)
{
    QStringList out;
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->objectName() == u"chipToate" || b->objectName().startsWith(u"chip_"))
            out.append(b->text());
    return out;
}

// The global library's list: its category headings, and the row of a template by its id.
kit::ListaCarduri *listaGlob(QWidget *root)
{
    return lista_fixture::lista(root, u"listaBibliotecaGlobala"_s);
}

// Counts the rows whose desfasurat tests true, which the tests expect of one heading per category.
// The unfiltered library gives 8 headings, and with its 8 templates the model has the 16 rows
// checked in libraryBrowseAndSearch.
int categoriiGlob(QWidget *root)
{
    int n = 0;
    for (const kit::RandCard &r : listaGlob(root)->model()->randuri())
        n += r.desfasurat ? 1 : 0;
    return n;
}

// Returns -1 when no row carries the id. Row numbers shift when a chip filters the list or a
// reload changes it, so callers look the row up again by id for each action instead of keeping the
// number.
int randTemplateGlob(QWidget *root, qint64 id)
{
    return listaGlob(root)->model()->randCuId(id);
}

// Also false when the template has no row, so a negative result alone does not prove that the
// template is listed without the mark. libraryCopyAndDownload checks the row first for that
// reason.
bool dejaInBibliotecaGlob(QWidget *root, qint64 id)
{
    const int rand = randTemplateGlob(root, id);
    return rand >= 0 && lista_fixture::actiuni(listaGlob(root), rand).contains(u"deja"_s);
}

// "Folosește" on a personal template's row.
bool folosesteGlob(QWidget *ecran, qint64 id)
{
    kit::ListaCarduri *lista = lista_fixture::lista(ecran, u"listaBiblioteca"_s);
    return lista_fixture::apasaActiune(lista, lista->model()->randCuId(id), u"foloseste"_s);
}

// Reads the server's store directly, past the screens, so it shows what was really stored. Tests
// compare its size before and after an action and take the new document from the end.
QJsonArray documenteGlob(demo::DemoServer &server)
{
    return server.store().list(u"contracte_documente"_s, u"documente"_s);
}

} // namespace

// The global library, its administration, a document from a personal template and the
// wizard from a contract, offscreen against the stand-in.
class TstBibliotecaGlobala final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Snapshots taken once, before the first test, and written back by init. JSON values are
    // copied on write, so later changes to the store do not reach them.
    QJsonObject m_initial;
    QJsonObject m_initialContracte;
    // Registered with FilePickerHelper by address, so it has to outlive the registration;
    // cleanupTestCase withdraws it. Tests queue their answers here before the click that opens a
    // dialog.
    platform::FakeFileDialogs m_dialoguri;
    // Paths that the existence hook reports as present. Left empty, neither Word nor LibreOffice
    // is found and a generated document goes to the default application, which is what the tests
    // outside openingOrder rely on.
    QStringList m_existente;
    // Programs and arguments that would have been started; the hook records them and runs nothing.
    QList<std::pair<QString, QStringList>> m_pornite;
    QStringList m_deschiseDefault;
    // Answer of the default application hook: false plays a system where nothing can open the
    // file.
    bool m_defaultReuseste = true;

    // Leaves a matching session alone, so consecutive tests with the same user do not sign in
    // again. Otherwise it logs out, clears the contracts service and logs in, in that order. The
    // contracts service has a sign-in of its own, made from the session's token and county code,
    // so it comes last.
    void conecteaza(const QString &utilizator)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s || s->utilizator != utilizator) {
            if (s)
                awaitVoid(authProvider().logout());
            // Clears what the contracts service holds for the previous user, so that
            // ensureLoggedIn below does not meet it under the new session.
            contracte::ContracteAdminService::_instance().clearAuth();
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // Read again from the provider because the login above may just have replaced the session.
        // It can be dereferenced, since a failed login has already returned at the QVERIFY.
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    // Builds, shows and waits for any screen that offers loading(), so a caller can check the
    // contents at once. The caller owns the widget, and its dialogs go with it at the end of the
    // test.
    template<typename W, typename... A>
    std::unique_ptr<W> arata(A &&...args)
    {
        auto w = std::make_unique<W>(std::forward<A>(args)...);
        w->resize(1000, 720);
        w->show();
        // QTRY_VERIFY leaves the enclosing function with a plain return on failure, which does not
        // compile where a value must be returned. The lambda gives it a void function to leave;
        // the test is then marked failed, yet the widget is still handed back.
        [&] { QTRY_VERIFY(!w->loading()); }();
        return w;
    }

    // Asks the service for the contracts, so a session has to exist first. An unknown number
    // yields a default Contract rather than a failure; wizardFromContract checks the client id to
    // be sure it got the right one.
    Contract contractGlob(const QString &numar)
    {
        for (const Contract &c : await(contracte::ContracteService::getContracte()).items)
            if (c.numarContract == numar)
                return c;
        return {};
    }

    // The wizard as the router builds it, so that its result reaches the page below.
    std::pair<quint64, GenereazaDocumentScreen *> imping(const Contract &c, std::unique_ptr<QWidget> &gazda)
    {
        Router &router = routerProvider();
        // The contract is captured by value because the router keeps this builder and it runs
        // later, outside the push itself.
        const quint64 cheie = router.pushPage([c](QWidget *p) { return new GenereazaDocumentScreen(c, p); });
        gazda = std::make_unique<QWidget>();
        // The test builds the page itself from the router's last entry, with gazda as its parent.
        // The returned pointer is therefore valid only as long as the caller keeps gazda. The
        // static_cast holds because the builder pushed above returns exactly this type.
        auto *ecran = static_cast<GenereazaDocumentScreen *>(router.stack().last().direct(gazda.get()));
        gazda->resize(900, 800);
        gazda->show();
        ecran->resize(900, 800);
        // The key identifies the pushed page, so that a test can later ask through whenClosed for
        // the result it was closed with.
        return {cheie, ecran};
    }

private Q_SLOTS:
    // Runs once before the first test. The snapshots must be taken here, while the store still
    // holds the untouched demo data that init will put back.
    void initTestCase()
    {
        m_initial = m_demo.server.store().document(u"contracte_documente"_s);
        m_initialContracte = m_demo.server.store().document(u"contracte"_s);
        contracte::FilePickerHelper::setDialogsForTests(&m_dialoguri);
    }
    // Withdraws the dialogs and the hooks before this object is destroyed: the first point at a
    // member and the second capture this.
    void cleanupTestCase()
    {
        contracte::FilePickerHelper::setDialogsForTests(nullptr);
        contracte::WordEditor::setHooksForTests({});
    }
    // Qt Test calls this before each test function and again before each data row, so one row's
    // stored documents or deleted template cannot affect the next.
    void init()
    {
        m_demo.server.store().setDocument(u"contracte_documente"_s, m_initial);
        m_demo.server.store().setDocument(u"contracte"_s, m_initialContracte);
        // A fault that the previous test queued but never used would otherwise hit the first
        // matching request of this one.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.openAnswers.clear();
        m_dialoguri.pathAnswers.clear();
        m_existente.clear();
        m_pornite.clear();
        m_deschiseDefault.clear();
        m_defaultReuseste = true;
        // The hooks answer, in order, whether a path exists, whether a program started and whether
        // the default application took the file. They stand between the tests and the machine's
        // real programs, so the result does not depend on what is installed.
        contracte::WordEditor::setHooksForTests({
            [this](const QString &p) { return m_existente.contains(p); },
            [this](const QString &program, const QStringList &args) {
                m_pornite.append({program, args});
                // Claims that the program started, so the opening stops at the first one found.
                return true;
            },
            [this](const QString &p) {
                m_deschiseDefault.append(p);
                return m_defaultReuseste;
            },
        });
    }

    // Chips by lower-cased label, a chip filters the loaded list and a second tap clears it;
    // the search goes to the server as "q" on Enter only.
    void libraryBrowseAndSearch()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<TemplateLibraryScreen>();
        QCOMPARE(ecran->templateuri().size(), 8);
        QCOMPARE(chipsGlob(ecran.get()),
                 (QStringList{u"Toate"_s, u"Act adițional"_s, u"Adeverință"_s, u"Cerere"_s, u"Contract"_s, u"Decizie"_s,
                              u"Fișă post"_s, u"Proces-verbal"_s, u"Regulament"_s}));
        // The button is built for this user too and merely hidden, which is why it can be
        // dereferenced. libraryAdminEntry checks the user who does see it.
        QVERIFY(!ecran->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->isVisible());
        QCOMPARE(categoriiGlob(ecran.get()), 8);
        QCOMPARE(listaGlob(ecran.get())->model()->rowCount(), 16);   // every category unfolded
        apasa(ecran.get(), u"chip_cerere"_s);
        QTRY_COMPARE(categoriiGlob(ecran.get()), 1);
        QCOMPARE(ecran->categorieAleasa().value_or(QString()), u"cerere"_s);
        // The checked chip follows the choice; a reload with the same categories keeps the
        // strip itself, and a list of other categories builds it again.
        const QPointer<QPushButton> cerere = ecran->findChild<QPushButton *>(u"chip_cerere"_s);
        // A QPointer turns null when its widget is destroyed. The same test after the reload
        // therefore proves that the very same chip survived, not that an identical one took its
        // place.
        QVERIFY(cerere && cerere->isChecked());
        QVERIFY(!ecran->findChild<QPushButton *>(u"chipToate"_s)->isChecked());
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaBibliotecaGlobala"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->loading());
        QVERIFY(cerere && cerere->isChecked());
        QCOMPARE(categoriiGlob(ecran.get()), 1);
        // Tapping the chip that is already chosen removes the filter and brings back the 8
        // headings from the loaded list.
        apasa(ecran.get(), u"chip_cerere"_s);
        QTRY_COMPARE(categoriiGlob(ecran.get()), 8);
        QVERIFY(cerere && !cerere->isChecked());
        QVERIFY(ecran->findChild<QPushButton *>(u"chipToate"_s)->isChecked());

        m_demo.server.clearRequests();
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautareBiblioteca"_s);
        QTest::keyClicks(cautare, u" comisie "_s);
        QCOMPARE(m_demo.server.count(u"list"_s), 0);
        QTest::keyClick(cautare, Qt::Key_Return);
        QTRY_COMPARE(ecran->templateuri().size(), 1);
        // The text was typed as " comisie " with a space at each end; the query carries it
        // trimmed.
        QCOMPARE(m_demo.server.requests().constLast().query.queryItemValue(u"q"_s), u"comisie"_s);
        // One hit leaves one category, so the strip holds two chips: "Toate" and that category.
        QTRY_COMPARE(chipsGlob(ecran.get()).size(), 2);
        // Going from eight categories to one rebuilds the strip, so the chip held since the start
        // is destroyed. The wait allows for a deferred deletion.
        QTRY_VERIFY(!cerere);
        // Erasing the text by keys asks nothing; the clear button reloads everything.
        m_demo.server.clearRequests();
        cautare->setFocus();
        QTest::keyClick(cautare, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cautare, Qt::Key_Backspace);
        QCOMPARE(cautare->text(), QString());
        QCOMPARE(m_demo.server.count(u"list"_s), 0);
        // The box is empty but the list still shows the single hit, because only Enter or the
        // clear button asks the server again.
        QCOMPARE(ecran->templateuri().size(), 1);
        // Some text has to be in the box again, since the clear button of a line edit is shown
        // only while there is something to clear.
        QTest::keyClicks(cautare, u"x"_s);
        QToolButton *goleste = test_fixture::butonGolire(cautare);
        QVERIFY(goleste);
        QTRY_VERIFY(goleste->isVisible());
        QTest::mouseClick(goleste, Qt::LeftButton);
        QCOMPARE(cautare->text(), QString());
        QTRY_COMPARE(ecran->templateuri().size(), 8);
        // Clearing sends exactly one request, and it leaves out "q" altogether instead of sending
        // it empty.
        QCOMPARE(m_demo.server.count(u"list"_s), 1);
        QVERIFY(!m_demo.server.requests().constLast().query.hasQueryItem(u"q"_s));
    }

    // The copy reloads and shows the check; a download is saved where asked, a failed one
    // and a failed write are both reported in red.
    void libraryCopyAndDownload()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<TemplateLibraryScreen>();
        kit::ListaCarduri *lista = listaGlob(ecran.get());
        // Makes sure the row exists, because the next check would also pass for a template that is
        // not listed.
        QVERIFY(randTemplateGlob(ecran.get(), 4) >= 0);
        QVERIFY(!dejaInBibliotecaGlob(ecran.get(), 4));
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"adauga"_s));
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Adăugat — vezi în \"Biblioteca mea\" și poți edita în Word"_s));
        // Both conditions are needed: the message may come while the list is still being reloaded,
        // and the mark is read from the reloaded row.
        QTRY_VERIFY(!ecran->loading() && dejaInBibliotecaGlob(ecran.get(), 4));

        QTemporaryDir dir;
        const QString cale = dir.filePath(u"Decizie.docx"_s);
        // Queued before the click, since the save dialog takes its answer from here as soon as the
        // download asks for a path.
        m_dialoguri.pathAnswers << cale;
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"descarca"_s));
        QTRY_VERIFY(QFile::exists(cale));
        QVERIFY(QFile(cale).size() > 0);
        // The file was saved as Decizie.docx, yet the message names Decizie_comisie.docx: it
        // reports the template's own file name, not the one chosen in the dialog.
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Salvat: Decizie_comisie.docx"_s));
        // A plain green notice for two seconds: no "Deschide".
        QPointer<kit::SnackBar> salvat;
        for (kit::SnackBar *b : ecran->findChildren<kit::SnackBar *>())
            if (b->isVisible() && b->text() == u"Salvat: Decizie_comisie.docx")
                salvat = b;
        QVERIFY(salvat);
        QVERIFY(!salvat->buton());
        QVERIFY(salvat->styleSheet().contains(contracte_ui::kVerde.name()));
        // Allows 3 seconds for a notice of two. The bar may be hidden or already deleted by then,
        // and the null test covers the second case.
        QTRY_VERIFY_WITH_TIMEOUT(!salvat || !salvat->isVisible(), 3000);

        // The folders lipsa/nu do not exist under the temporary directory, so the download itself
        // works and only writing the file fails.
        m_dialoguri.pathAnswers << dir.filePath(u"lipsa/nu/x.docx"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"descarca"_s));
        QTRY_VERIFY(snackuriGlob(ecran.get()).join(u'|').contains(u"Nu am putut salva fișierul"_s));

        // Here the server fails, before there is anything to write, and the message differs from
        // the one for a failed write.
        m_demo.server.injectFault(u"download"_s, test_fixture::fault(500, "{}"));
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"descarca"_s));
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Eroare la descărcare"_s));
    }

    // A refused list shows the empty library without a message and no chips; an unreadable
    // one keeps what was shown; a refused copy is said in red and changes nothing.
    void libraryFailures()
    {
        conecteaza(u"secretar"_s);
        // Must be queued before the screen is built, because showing it starts the first load and
        // arata waits for that to end.
        m_demo.server.injectFault(u"list"_s, test_fixture::fault(200, R"({"success":false,"message":"Refuzat"})"));
        auto ecran = arata<TemplateLibraryScreen>();
        QVERIFY(ecran->templateuri().isEmpty());
        QVERIFY(ecran->findChild<QWidget *>(u"golBibliotecaGlobala"_s));
        QVERIFY(!ecran->findChild<QWidget *>(u"chipsBiblioteca"_s)->isVisible());
        QVERIFY(!snackuriGlob(ecran.get()).contains(u"Refuzat"_s));
        m_demo.server.clearFaults();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaBibliotecaGlobala"_s), Qt::LeftButton);
        QTRY_COMPARE(ecran->templateuri().size(), 8);
        QVERIFY(ecran->findChild<QWidget *>(u"chipsBiblioteca"_s)->isVisible());

        // The reply claims success, but the id "x17" is not a number, so the list cannot be read.
        // The 8 templates from the previous load have to stay, with no message shown.
        m_demo.server.injectFault(u"list"_s, test_fixture::fault(200, R"({"success":true,"data":[{"id":"x17"}]})"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaBibliotecaGlobala"_s), Qt::LeftButton);
        QTRY_VERIFY(m_demo.server.count(u"list"_s) >= 2 && !ecran->loading());
        QCOMPARE(ecran->templateuri().size(), 8);
        QCOMPARE(snackuriGlob(ecran.get()), QStringList());

        m_demo.server.injectFault(u"clone"_s, test_fixture::fault(200, R"({"success":false,"message":"Limita atinsă"})"));
        kit::ListaCarduri *lista = listaGlob(ecran.get());
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"adauga"_s));
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Limita atinsă"_s));
        QVERIFY(!dejaInBibliotecaGlob(ecran.get(), 4));
        // The same refusal without a "message" field: there is no server text to show, so the
        // general "Eroare" takes its place.
        m_demo.server.injectFault(u"clone"_s, test_fixture::fault(200, R"({"success":false})"));
        QVERIFY(lista_fixture::apasaActiune(lista, randTemplateGlob(ecran.get(), 4), u"adauga"_s));
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Eroare"_s));
    }

    // A row's grey line: downloads and size by their icons, an official source in green with
    // the verified mark, on one line; a request's category heading draws its own icon.
    void libraryRowLine()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<TemplateLibraryScreen>();
        const kit::ModelCarduri *model = listaGlob(ecran.get())->model();
        const kit::RandCard &oficial = model->rand(randTemplateGlob(ecran.get(), 1));
        // Everything sits on one line: the download count is the line's own text, and the size and
        // the official source follow as its two pieces. Template 5, checked below, has no source
        // and so keeps only the size piece.
        QCOMPARE(oficial.linii.size(), 1);
        const kit::LinieCard &l = oficial.linii.constFirst();
        QCOMPARE(l.icon, u"download"_s);
        QCOMPARE(l.text, u"41"_s);
        QCOMPARE(l.piese.size(), 2);
        QCOMPARE(l.piese.at(0).icon, u"data_usage"_s);
        QVERIFY(l.piese.at(0).text.contains(u"KB"_s));
        QCOMPARE(l.piese.at(1).icon, u"verified"_s);
        QCOMPARE(l.piese.at(1).text, u"Cod civil"_s);
        QCOMPARE(l.piese.at(1).culoare.qt(), QColor(0x38, 0x8E, 0x3C));
        // What a screen reader gets: the values of the line joined by commas, as in "41, size, Cod
        // civil", without a word for the download icon.
        const QString citit = model->index(randTemplateGlob(ecran.get(), 1)).data(Qt::AccessibleTextRole).toString();
        QVERIFY2(citit.contains(u"41, "_s + l.piese.at(0).text + u", Cod civil"_s), qPrintable(citit));
        QVERIFY(!citit.contains(u"Descărcări"_s));
        const kit::RandCard &simplu = model->rand(randTemplateGlob(ecran.get(), 5));
        QCOMPARE(simplu.linii.size(), 1);
        QCOMPARE(simplu.linii.constFirst().piese.size(), 1);
        // The names compared above are only strings; this checks that the icon set really knows
        // each of them, so a row cannot ask for a picture that is not there.
        for (const QString &icon : {u"download"_s, u"data_usage"_s, u"verified"_s, u"edit_document"_s})
            QVERIFY2(kit::arePictograma(icon), qPrintable(icon));
        apasa(ecran.get(), u"chip_cerere"_s);
        QTRY_COMPARE(categoriiGlob(ecran.get()), 1);
        // Stays false when no row is titled "Cerere", so a missing heading fails the test just as
        // a wrong icon does.
        bool antet = false;
        for (const kit::RandCard &r : model->randuri())
            if (r.titlu == u"Cerere")
                antet = r.icon == u"edit_document";
        QVERIFY(antet);
    }

    // The details list the optional lines only when present and offer the copy only once.
    void libraryDetails()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<TemplateLibraryScreen>();
        lista_fixture::clic(listaGlob(ecran.get()), randTemplateGlob(ecran.get(), 5));   // no source, no tags
        QDialog *d = dialogDeschis(ecran.get(), u"detaliiTemplate"_s);
        QVERIFY(d);
        QStringList linii = test_fixture::texte(d, u"detaliuRand"_s);
        // Four lines is the count with neither source nor tags. Template 3, opened further down,
        // shows five and no button for adding, as it has already been copied.
        QCOMPARE(linii.size(), 4);
        QVERIFY(d->findChild<QPushButton *>(u"adaugaDetalii"_s));
        apasa(d, u"inchide"_s);
        QTRY_VERIFY(!d->isVisible());
        // Already copied, opened by keys: Tab to the list, the arrows to its row, Enter.
        kit::ListaCarduri *lista = listaGlob(ecran.get());
        QVERIFY(lista_fixture::tabPana(ecran->findChild<QLineEdit *>(u"cautareBiblioteca"_s), lista->vedere()));
        lista->setRandCurent(0);
        while (lista->randCurent() < randTemplateGlob(ecran.get(), 3) && lista->randCurent() >= 0) {
            // Each press of Down has to move the current row forward. Without this check a list
            // that stops moving would keep the loop running for ever. The row may jump by more
            // than one, so the exact target is checked after the loop.
            const int inainte = lista->randCurent();
            QTest::keyClick(lista->vedere(), Qt::Key_Down);
            QVERIFY(lista->randCurent() > inainte);
        }
        QCOMPARE(lista->randCurent(), randTemplateGlob(ecran.get(), 3));
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        d = dialogDeschis(ecran.get(), u"detaliiTemplate"_s);
        QVERIFY(d);
        QCOMPARE(test_fixture::texte(d, u"detaliuRand"_s).size(), 5);
        QVERIFY(!d->findChild<QPushButton *>(u"adaugaDetalii"_s));
        apasa(d, u"inchide"_s);
    }

    // A superadmin gets "Gestionare", a page of its own; popping it reloads the library.
    void libraryAdminEntry()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<TemplateLibraryScreen>();
        QVERIFY(ecran->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->isVisible());
        // Compared relatively, because pages pushed by earlier tests may still be on the router's
        // stack.
        const qsizetype inainte = routerProvider().stack().size();
        ecran->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->click();
        QTRY_COMPARE(routerProvider().stack().size(), inainte + 1);
        QVERIFY(routerProvider().stack().last().direct);
        // The test builds the pushed page itself, without a parent, so this pointer owns it and it
        // stays alive after the pop below.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *admin = qobject_cast<TemplateAdminScreen *>(pagina.get());
        QVERIFY(admin);
        QTRY_VERIFY(!admin->loading());
        // Cleared only after the administration page has finished loading, so the single "list"
        // counted after the pop can come only from the library's reload.
        m_demo.server.clearRequests();
        routerProvider().pop();
        QTRY_COMPARE(m_demo.server.count(u"list"_s), 1);
        QTRY_VERIFY(!ecran->loading());
    }

    // The form's checks keep it open; add, edit (emptied source and tags kept) and delete.
    void adminAddEditDelete()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<TemplateAdminScreen>();
        QCOMPARE(ecran->templateuri().size(), 8);
        apasa(ecran.get(), u"adaugaTemplateGlobal"_s);
        auto *f = dialogDeschis<FormularTemplateDialog>(ecran.get(), u"formularTemplateGlobal"_s);
        QVERIFY(f);
        QCOMPARE(f->formular().categorie, u"cerere"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"alegeFisierGlobal"_s)->text(), u"Alege fișier *"_s);
        // Saved first with nothing filled in, then with a name but no file. The checks run in that
        // order and report one problem at a time, each time leaving the form open.
        apasa(f, u"salveaza"_s);
        QTRY_VERIFY(snackuriGlob(f).contains(u"Denumirea e obligatorie"_s));
        QVERIFY(f->isVisible());
        f->findChild<QLineEdit *>(u"denumireGlobal"_s)->setText(u"Adeverință de salariat"_s);
        apasa(f, u"salveaza"_s);
        QTRY_VERIFY(snackuriGlob(f).contains(u"Selectează un fișier"_s));
        QVERIFY(f->isVisible());
        // The 1536 bytes are chosen for the size label: 1536 / 1024 gives the "1.5 KB" expected
        // below. The file comes with its content, so the path does not have to exist on disk.
        m_dialoguri.openAnswers << QList<platform::PickedFile>{{u"/tmp/a.docx"_s, u"a.docx"_s, QByteArray(1536, 'x')}};
        apasa(f, u"alegeFisierGlobal"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"alegeFisierGlobal"_s)->text(), u"Fișier nou: a.docx"_s);
        QCOMPARE(f->findChild<QLabel *>(u"marimeFisierGlobal"_s)->text(), u"1.5 KB"_s);
        QCOMPARE(m_dialoguri.requests.constLast().title, u"Selectează fișierul template"_s);
        // Awaited: no nested event loop.
        QVERIFY(m_dialoguri.requests.constLast().awaited);
        apasa(f, u"salveaza"_s);
        QTRY_COMPARE(ecran->templateuri().size(), 9);

        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaAdminTemplate"_s);
        QVERIFY(lista->model()->randCuId(7) >= 0);
        QCOMPARE(lista->model()->rand(lista->model()->randCuId(7)).insigne.value(0).text, u"Fișă post"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, lista->model()->randCuId(7), u"editeazaGlobal"_s));
        f = dialogDeschis<FormularTemplateDialog>(ecran.get(), u"formularTemplateGlobal"_s);
        QVERIFY(f);
        // The form works with the stored key "fisa_post", while the badge in the list shows its
        // label "Fișă post".
        QCOMPARE(f->formular().categorie, u"fisa_post"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"alegeFisierGlobal"_s)->text(), u"Înlocuiește (Fisa_post_profesor.docx)"_s);
        // Emptied by keys, the source and the tags send nothing and stay stored.
        for (const QString &nume : {u"tagsGlobal"_s, u"sursaGlobal"_s}) {
            auto *camp = f->findChild<QLineEdit *>(nume);
            QVERIFY2(camp, qPrintable(nume));
            camp->setFocus();
            QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(camp, Qt::Key_Backspace);
            QVERIFY(camp->text().isEmpty());
        }
        // Forgets the requests made so far, so that the last "update" read below is the one sent
        // by this save.
        m_demo.server.clearRequests();
        apasa(f, u"salveaza"_s);
        QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Template actualizat."_s));
        const QJsonObject corp = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(corp.value(u"id"_s).toInt(), 7);
        // The emptied fields must be absent from the request, not sent as empty strings. After the
        // reload both still hold their old values, which shows that the server kept them.
        QVERIFY(!corp.contains(u"tags"_s));
        QVERIFY(!corp.contains(u"sursa_oficiala"_s));
        QTRY_VERIFY(!ecran->loading());
        for (const contracte::TemplateGlobal &t : ecran->templateuri())
            if (t.id == 7) {
                QCOMPARE(t.tags.value_or(QString()), u"fisa,post"_s);
                QCOMPARE(t.sursaOficiala.value_or(QString()), u"OMEC 5120/2020"_s);
            }

        // By keys: the menu key offers the row's buttons; "Șterge" asks first.
        QVERIFY(lista_fixture::dinMeniu(lista, lista->model()->randCuId(7), u"Șterge"_s));
        // Nothing is removed until this dialog is confirmed. The list then goes from 9 back to 8,
        // and template 7 no longer has a row.
        QWidget *confirm = dialogDeschis(ecran.get(), u"confirmaStergereGlobal"_s);
        QVERIFY(confirm);
        apasa(confirm, u"confirma"_s);
        QTRY_COMPARE(ecran->templateuri().size(), 8);
        QCOMPARE(lista->model()->randCuId(7), -1);
    }

    // The first two columns say which programs are installed, the third whether the default
    // application accepts the file, and the last which outcome is expected. In the first row all
    // three are available, so it proves precedence and not mere presence.
    void openingOrder_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("libre");
        QTest::addColumn<bool>("implicit");
        QTest::addColumn<int>("program");
        QTest::newRow("Word first") << true << true << true << int(contracte::ProgramDeschis::word);
        QTest::newRow("LibreOffice without Word") << false << true << true << int(contracte::ProgramDeschis::libreOffice);
        QTest::newRow("default application last") << false << false << true << int(contracte::ProgramDeschis::implicit);
        QTest::newRow("nothing opened it") << false << false << false << int(contracte::ProgramDeschis::niciunul);
    }
    void openingOrder()
    {
        QFETCH(bool, word);
        QFETCH(bool, libre);
        QFETCH(bool, implicit);
        QFETCH(int, program);
        if (word)
            m_existente << contracte::WordEditor::wordPaths().first();
        if (libre)
            m_existente << contracte::WordEditor::libreOfficePath();
        m_defaultReuseste = implicit;
        // Two bytes are enough for the content, since the hooks record the request and no program
        // ever reads the file.
        const contracte::ProgramDeschis p = contracte::deschideGenerat(5, u"Cerere.docx"_s, "PK");
        QCOMPARE(int(p), program);
        // Exactly one way of opening is tried: an installed program is started once and the
        // default application is left alone, or no program is started and the default one is asked
        // once. It is asked even in the last row, where it refuses.
        QCOMPARE(m_pornite.size(), word || libre ? 1 : 0);
        QCOMPARE(m_deschiseDefault.size(), word || libre ? 0 : 1);
        QVERIFY(contracte::mesajDeschis(p).contains(
            p == contracte::ProgramDeschis::word          ? u"în Word —"_s
            : p == contracte::ProgramDeschis::libreOffice ? u"în LibreOffice"_s
            : p == contracte::ProgramDeschis::implicit    ? u"aplicația implicită"_s
                                                          : u"a eșuat"_s));
    }

    // "Folosește" on the demo CIM: a staff member fills the manual fields, an empty title
    // keeps the dialog open, the draft is stored with its data summary and opened.
    void folosesteContractTemplate()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<BibliotecaMeaScreen>();
        QVERIFY(folosesteGlob(ecran.get(), 10));
        auto *d = dialogDeschis<contracte::DialogGenerareDocument>(ecran.get(), u"dialogGenerare"_s);
        QVERIFY(d);
        // These are the values filled in without the user. The school's name is among them, so it
        // must not have an input field as well, while the employee's name must.
        const QStringList automate = test_fixture::texte(d, u"linieAutomata"_s);
        QVERIFY2(automate.contains(u"• Nume scoala: Școala Gimnazială Nr. 1 Demo"_s), qPrintable(automate.join(u'|')));
        QVERIFY(d->findChild<QLineEdit *>(u"manual_nume_salariat"_s));
        QVERIFY(!d->findChild<QLineEdit *>(u"manual_nume_scoala"_s));
        apasa(d, u"selecteazaClient"_s);
        auto *picker = dialogDeschis<contracte::PickerClientDialog>(d, u"pickerClient"_s);
        QVERIFY(picker);
        QCOMPARE(picker->findChild<QPushButton *>(u"chipFirme"_s)->text(), u"Firme (2)"_s);
        QTest::keyClicks(picker->findChild<QLineEdit *>(u"cautarePicker"_s), u"dobre"_s);
        QTRY_COMPARE(picker->afisati().size(), 1);
        // By keys: on the list, Enter picks the keyboard's row.
        kit::ListaCarduri *gasiti = lista_fixture::lista(picker, u"listaPicker"_s);
        QCOMPARE(lista_fixture::titluri(gasiti), QStringList{u"Dobre Elena"_s});
        gasiti->vedere()->setFocus();
        // Home makes the only hit the current row, and Enter then picks it just as a click would.
        QTest::keyClick(gasiti->vedere(), Qt::Key_Home);
        QTest::keyClick(gasiti->vedere(), Qt::Key_Return);
        QTRY_VERIFY(d->client().has_value());
        QCOMPARE(d->findChild<QLineEdit *>(u"manual_nume_salariat"_s)->text(), u"Dobre Elena"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"manual_cnp"_s)->text(), u"2860412040113"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"manual_ore_saptamana"_s)->text(), u"18"_s);
        // Typed with spaces around it; the stored document below has the number 77 without them.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"manual_nr_inregistrare"_s), u" 77 "_s);

        // A title made only of spaces counts as empty. The refusal must leave the dialog open with
        // the values taken from the client still in place.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"titluDocument"_s), u"   "_s);
        apasa(d, u"genereaza"_s);
        QTRY_VERIFY(snackuriGlob(d).contains(u"Titlul documentului este obligatoriu."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(u"manual_nume_salariat"_s)->text(), u"Dobre Elena"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"titluDocument"_s), u"CIM Dobre Elena 2026"_s);
        const qsizetype inainte = documenteGlob(m_demo.server).size();
        apasa(d, u"genereaza"_s);
        QTRY_COMPARE(documenteGlob(m_demo.server).size(), inainte + 1);
        // No installed program is listed in m_existente for this test, so the document goes to the
        // default application, once.
        QTRY_VERIFY(snackuriGlob(ecran.get()).join(u'|').contains(u"deschis în aplicația implicită"_s));
        QCOMPARE(m_deschiseDefault.size(), 1);
        const QJsonObject doc = documenteGlob(m_demo.server).last().toObject();
        QCOMPARE(doc.value(u"titlu"_s).toString(), u"CIM Dobre Elena 2026"_s);
        QCOMPARE(doc.value(u"numar_document"_s).toString(), u"77"_s);
        QCOMPARE(doc.value(u"status"_s).toString(), u"draft"_s);
        QCOMPARE(doc.value(u"tip"_s).toString(), u"contract"_s);
        // The file name does not follow the typed title, "CIM Dobre Elena 2026", and the letter ă
        // of "muncă" becomes an underscore.
        QCOMPARE(doc.value(u"fisier_nume"_s).toString(), u"Contract individual de munc_.docx"_s);
        const QString obs = doc.value(u"observatii"_s).toString();
        QVERIFY2(obs.startsWith(u"[Date: "_s) && obs.contains(u"Nume salariat: Dobre Elena"_s), qPrintable(obs));
        // The summary lists every filled field, the CNP too, but not the document's number.
        QVERIFY2(obs.contains(u"Cnp: 2860412040113"_s) && obs.contains(u"Ore saptamana: 18"_s), qPrintable(obs));
        QVERIFY2(!obs.contains(u"77"_s), qPrintable(obs));
        // Checks the stored file itself: once decoded, it no longer has the name's placeholder.
        const QByteArray umplut = QByteArray::fromBase64(doc.value(u"fisier_base64"_s).toString().toLatin1());
        QVERIFY(!DocxPlaceholderService::extractPlaceholders(umplut).contains(u"nume_salariat"_s));
    }

    // A download that brings nothing ends the flow before any dialog; a temporary copy that
    // cannot be written still leaves the document stored and says why it did not open.
    void folosesteFailures_data()
    {
        QTest::addColumn<bool>("descarcareEsuata");
        QTest::newRow("download brings nothing") << true;
        QTest::newRow("temporary folder cannot be made") << false;
    }
    void folosesteFailures()
    {
        QFETCH(bool, descarcareEsuata);
        conecteaza(u"secretar"_s);
        auto ecran = arata<BibliotecaMeaScreen>();
        const qsizetype inainte = documenteGlob(m_demo.server).size();
        if (descarcareEsuata) {
            m_demo.server.injectFault(u"download"_s, test_fixture::fault(404, "{}"));
            QVERIFY(folosesteGlob(ecran.get(), 10));
            QTRY_VERIFY(snackuriGlob(ecran.get()).contains(u"Nu am putut descărca template-ul"_s));
            QVERIFY(!ecran->findChild<contracte::DialogGenerareDocument *>(u"dialogGenerare"_s));
            QCOMPARE(documenteGlob(m_demo.server).size(), inainte);
            // This row ends here, since the flow stopped before its dialog and stored nothing;
            // what follows belongs to the other row.
            return;
        }
        // A file where the folder of temporary copies should be.
        const QString folder = contracte::WordEditor::tempFolder();
        QDir(folder).removeRecursively();
        // Creates the parent folder, without which the blocking file could not be written on a
        // machine where no temporary copy was ever made.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        // A plain file under the folder's own name makes creating that folder fail, on any
        // platform and without changing permissions.
        QFile blocaj(folder);
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        // Removes the blocking file even when a check below returns early. Left behind, it would
        // make later tests fail to write their temporary copies.
        const auto curata = qScopeGuard([folder] { QFile::remove(folder); });
        QVERIFY(folosesteGlob(ecran.get(), 10));
        auto *d = dialogDeschis<contracte::DialogGenerareDocument>(ecran.get(), u"dialogGenerare"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(documenteGlob(m_demo.server).size(), inainte + 1);
        // The message has to say both things: that the document was stored, and why it did not
        // open. The failure comes after storing, so the count above still grows by one.
        QTRY_VERIFY(snackuriGlob(ecran.get()).join(u'|').contains(
            u"Document generat în „Documentele mele\". (Deschidere eșuată: Nu am putut crea dosarul"_s));
        // Without a temporary copy there is nothing to open, so neither the default application
        // nor a program may have been asked.
        QVERIFY(m_deschiseDefault.isEmpty());
        QVERIFY(m_pornite.isEmpty());
    }

    // A template's properties, the global template's form and the document from a template
    // save with their dialog open: held while the stand-in holds the reply, closed with the
    // screen's message on a success, open with what was typed under the refusal otherwise.
    void theDialogsSaveWhileOpen_data()
    {
        // Each dialog is combined with the replies that randuriSalvare adds for it. The reply
        // travels as an int and is cast back to test_fixture::Raspuns in the test.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        for (const QString &d : {u"template properties"_s, u"global template"_s, u"document from template"_s,
                                 u"add to my library"_s})
            test_fixture::randuriSalvare(d);
    }
    void theDialogsSaveWhileOpen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        const bool global = dialog == u"global template"_s;
        // The global form belongs to the administration screen, so it runs with the same user as
        // the other administration tests.
        conecteaza(global ? u"firma"_s : u"secretar"_s);
        std::unique_ptr<QWidget> ecran;
        QPointer<QDialog> d;
        QString camp, actiune, buton = u"salveaza"_s, succes;
        // Handled apart because the details dialog has no text field to type into: nullptr is
        // passed in its place, and success is read from the mark on the reloaded row.
        if (dialog == u"add to my library"_s) {
            auto biblioteca = arata<TemplateLibraryScreen>();
            QVERIFY(!dejaInBibliotecaGlob(biblioteca.get(), 5));
            lista_fixture::clic(listaGlob(biblioteca.get()), randTemplateGlob(biblioteca.get(), 5));
            d = dialogDeschis(biblioteca.get(), u"detaliiTemplate"_s);
            QVERIFY(d);
            test_fixture::salveazaTinut(m_demo.server, d, nullptr, u"clone"_s, test_fixture::Raspuns(raspuns),
                                        [&] { QTest::mouseClick(d->findChild<QPushButton *>(u"adaugaDetalii"_s), Qt::LeftButton); });
            // A failed check inside a helper returns only from that helper, so the test has to ask
            // and stop here itself.
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY(snackuriGlob(biblioteca.get()).contains(u"Adăugat — vezi în \"Biblioteca mea\" și poți edita în Word"_s));
            QTRY_VERIFY(!biblioteca->loading() && dejaInBibliotecaGlob(biblioteca.get(), 5));
            QVERIFY(!snackuriGlob(biblioteca.get()).join(u'|').contains(test_fixture::textRefuz()));
            return;
        }
        if (global) {
            auto admin = arata<TemplateAdminScreen>();
            kit::ListaCarduri *lista = lista_fixture::lista(admin.get(), u"listaAdminTemplate"_s);
            QVERIFY(lista_fixture::apasaActiune(lista, lista->model()->randCuId(7), u"editeazaGlobal"_s));
            d = dialogDeschis<FormularTemplateDialog>(admin.get(), u"formularTemplateGlobal"_s);
            // The dialog belongs to this screen, so the screen must outlive the branch that made
            // it. Moving it to the outer pointer does that without changing the address the dialog
            // knows.
            ecran = std::move(admin);
            camp = u"denumireGlobal"_s;
            actiune = u"update"_s;
            succes = u"Template actualizat."_s;
        } else {
            auto mea = arata<BibliotecaMeaScreen>();
            kit::ListaCarduri *lista = lista_fixture::lista(mea.get(), u"listaBiblioteca"_s);
            if (dialog == u"template properties"_s) {
                QVERIFY(lista_fixture::dinMeniu(lista, lista->model()->randCuId(3), u"Proprietăți generale"_s));
                d = dialogDeschis(mea.get(), u"proprietatiDialog"_s);
                camp = u"denumireTemplate"_s;
                actiune = u"update"_s;
                succes = u"Template actualizat."_s;
            } else {
                QVERIFY(folosesteGlob(mea.get(), 10));
                d = dialogDeschis<contracte::DialogGenerareDocument>(mea.get(), u"dialogGenerare"_s);
                camp = u"titluDocument"_s;
                actiune = u"upload"_s;
                buton = u"genereaza"_s;
                succes = u"deschis în aplicația implicită"_s;
            }
            ecran = std::move(mea);
        }
        QVERIFY(d);
        auto *c = d->findChild<QLineEdit *>(camp);
        test_fixture::tasteaza(c, u"Act nou 2026"_s);
        test_fixture::salveazaTinut(m_demo.server, d, c, actiune, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->findChild<QPushButton *>(buton), Qt::LeftButton); });
        if (QTest::currentTestFailed())
            return;
        // The same typed text travels under a different key: "titlu" when a document is uploaded,
        // "denumire" when a template is updated.
        QCOMPARE(m_demo.server.last(actiune).json.toObject().value(actiune == u"upload"_s ? u"titlu"_s : u"denumire"_s).toString(),
                 u"Act nou 2026"_s);
        QTRY_VERIFY(snackuriGlob(ecran.get()).join(u'|').contains(succes));
        // After the final success no refusal text may remain visible on the screen, even in the
        // rows where the server refused first.
        QVERIFY(!snackuriGlob(ecran.get()).join(u'|').contains(test_fixture::textRefuz()));
    }

    // Without the school server's unit data the subscriber's record stands in.
    void folosesteFallsBackToSubscriber()
    {
        conecteaza(u"secretar"_s);
        // The school server would name another director; the call fails, so it is never read.
        QJsonObject contracteDoc = m_demo.server.store().document(u"contracte"_s);
        // QJsonObject values are copies, so changing the director inside does not alter the
        // document. Each level is taken out, changed and inserted back into its parent, from
        // documente through unit 101 up to unitati, before the whole is stored.
        QJsonObject unitati = contracteDoc.value(u"unitati"_s).toObject();
        QJsonObject unitate = unitati.value(u"101"_s).toObject();
        QJsonObject documente = unitate.value(u"documente"_s).toObject();
        documente.insert(u"director_nume"_s, u"Alt Director"_s);
        unitate.insert(u"documente"_s, documente);
        unitati.insert(u"101"_s, unitate);
        contracteDoc.insert(u"unitati"_s, unitati);
        m_demo.server.store().setDocument(u"contracte"_s, contracteDoc);
        demo::Fault f = test_fixture::fault(500, "{}");
        // Keeps the fault in force for three calls instead of one; clearFaults below drops
        // whatever is left of it.
        f.times = 3;
        m_demo.server.injectFault(u"date_unitate_pentru_documente"_s, f);
        auto ecran = arata<BibliotecaMeaScreen>();
        QVERIFY(folosesteGlob(ecran.get(), 10));
        auto *d = dialogDeschis<contracte::DialogGenerareDocument>(ecran.get(), u"dialogGenerare"_s);
        QVERIFY(d);
        const QStringList automate = test_fixture::texte(d, u"linieAutomata"_s);
        QVERIFY2(automate.contains(u"• Director nume: Marinescu Ioan"_s), qPrintable(automate.join(u'|')));
        // Turns null when the dialog is destroyed, which marks the end of the first flow. The
        // second one starts only after that, so the dialog found next cannot be the old one.
        QPointer<QDialog> primul(d);
        apasa(d, u"anuleaza"_s);
        QTRY_VERIFY(!primul);   // the flow has ended and dropped its dialog
        m_demo.server.clearFaults();
        QVERIFY(folosesteGlob(ecran.get(), 10));
        d = dialogDeschis<contracte::DialogGenerareDocument>(ecran.get(), u"dialogGenerare"_s);
        QVERIFY(d);
        // With the fault gone, the name stored at the beginning appears. This shows that the first
        // value really was the fallback, and that it was not kept for the next document.
        QVERIFY(test_fixture::texte(d, u"linieAutomata"_s).contains(u"• Director nume: Alt Director"_s));
        QPointer<QDialog> alDoilea(d);
        apasa(d, u"anuleaza"_s);
        QTRY_VERIFY(!alDoilea);
    }

    // The wizard: a failed download keeps "Continuă" off, an unreadable file is named, the
    // values come from the contract, and storing pops the page with true.
    void wizardFromContract()
    {
        conecteaza(u"secretar"_s);
        const Contract c = contractGlob(u"15/2026"_s);
        // Guards against contractGlob handing back a default Contract, on which the later checks
        // would fail in a less obvious way.
        QCOMPARE(c.clientId, 11);
        std::unique_ptr<QWidget> gazda;
        auto [cheie, ecran] = imping(c, gazda);
        QTRY_VERIFY(!ecran->loading());
        QCOMPARE(ecran->templateuri().size(), 2);
        QCOMPARE(ecran->pas(), 1);

        const contracte::TemplatePersonal cim = ecran->templateuri().at(1);
        QCOMPARE(cim.id, 10);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran, u"listaTemplateContract"_s);
        QVERIFY(lista);
        QCOMPARE(lista_fixture::titluri(lista),
                 (QStringList{ecran->templateuri().at(0).denumire, ecran->templateuri().at(1).denumire}));
        // Queued before the click, because choosing a row starts the download at once.
        m_demo.server.injectFault(u"download"_s, test_fixture::fault(404, "{}"));
        lista_fixture::clic(lista, 1);
        QTRY_VERIFY(snackuriGlob(ecran).contains(u"Nu s-a putut descărca template-ul"_s));
        QTRY_VERIFY(!ecran->ocupat());
        QVERIFY(!ecran->poateContinua());
        QVERIFY(!ecran->findChild<QPushButton *>(u"continua"_s)->isEnabled());
        m_demo.server.clearFaults();

        // An unreadable file in place of template 1.
        QJsonObject doc = m_demo.server.store().document(u"contracte_documente"_s);
        QJsonArray tpl = doc.value(u"templateuri"_s).toArray();
        QJsonObject primul = tpl.at(0).toObject();
        // Valid base64 of plain text: the download succeeds and decodes, and only reading the
        // result as a Word document fails. That separates this message from the one for a failed
        // download.
        primul.insert(u"fisier_base64"_s, QString::fromLatin1(QByteArray("nu e zip").toBase64()));
        tpl.replace(0, primul);
        doc.insert(u"templateuri"_s, tpl);
        m_demo.server.store().setDocument(u"contracte_documente"_s, doc);
        lista_fixture::clic(lista, 0);
        QTRY_VERIFY(snackuriGlob(ecran).contains(u"Template-ul descărcat nu poate fi citit ca document Word."_s));
        QTRY_VERIFY(!ecran->ocupat());
        // The chosen row stays marked although its file is unusable, but the wizard neither leaves
        // step 1 nor allows going on.
        QCOMPARE(ecran->pas(), 1);
        QVERIFY(!ecran->poateContinua());
        // The chosen row is marked; the list kept its row through the page's rebuilds.
        QCOMPARE(lista_fixture::actiuni(lista, 0), QStringList{u"ales"_s});
        QVERIFY(lista_fixture::actiuni(lista, 1).isEmpty());
        // The chosen card stands raised, on its pale indigo; the others lie flat.
        QVERIFY(lista->model()->rand(0).ridicat);
        QCOMPARE(lista->model()->rand(0).fond.qt(), QColor(0xE8, 0xEA, 0xF6));
        QVERIFY(!lista->model()->rand(1).ridicat);
        QCOMPARE(lista->randCurent(), 0);

        // By keys: the list keeps its focus and its row across the page's rebuilds.
        lista->vedere()->setFocus();
        // End moves to the second and last row, the template with id 10, and Enter chooses it.
        // This time the file can be read, so the wizard goes on to step 2 by itself.
        QTest::keyClick(lista->vedere(), Qt::Key_End);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_COMPARE(ecran->pas(), 2);
        QMap<QString, QString> v = ecran->valori();
        // Numbers get two decimals only when they have a fraction: 17.50 and 4500.50, but 70. The
        // name also carries the form of address in front of it.
        QCOMPARE(v.value(u"ore_saptamana"_s), u"17.50"_s);
        QCOMPARE(v.value(u"ore_luna"_s), u"70"_s);
        QCOMPARE(v.value(u"salariu_brut"_s), u"4500.50"_s);
        QCOMPARE(v.value(u"nume_salariat"_s), u"domnul/doamna Dobre Elena"_s);
        QCOMPARE(v.value(u"nume_scoala"_s), u"Școala Gimnazială Nr. 1 Demo"_s);
        // The contract gives no value for the registration number, so this is the one field left
        // to the user and the reason the counter below starts at total - 1.
        QCOMPARE(v.value(u"nr_inregistrare"_s), QString());
        auto *numar = ecran->findChild<QLabel *>(u"textNumarPlaceholdere"_s);
        const int total = int(ecran->placeholdere().size());
        // The space at the end of the pattern matters: without it a total of 1 would also match a
        // text that says 10. The counter moves to total when the number is typed and back to total
        // - 1 when another field is cleared.
        QVERIFY(numar->text().startsWith(u"%1 / %2 "_s.arg(total - 1).arg(total)));
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"camp_nr_inregistrare"_s), u"9"_s);
        QVERIFY(numar->text().startsWith(u"%1 / %2 "_s.arg(total).arg(total)));
        ecran->findChild<QLineEdit *>(u"camp_functie"_s)->clear();
        QVERIFY(numar->text().startsWith(u"%1 / %2 "_s.arg(total - 1).arg(total)));

        // There are two levels: the outer optional tells that the page has closed, and the
        // PageResult inside may itself be empty when a page closes without a result.
        std::optional<PageResult> rezultat;
        // Registered before the click, so that the closing caused by storing cannot be missed.
        routerProvider().whenClosed(cheie, gazda.get(), [&rezultat](PageResult r) { rezultat = r; });
        const qsizetype inainte = documenteGlob(m_demo.server).size();
        apasa(ecran, u"genereazaSalveaza"_s);
        QTRY_VERIFY(rezultat.has_value());
        QVERIFY(rezultat->has_value() && (*rezultat)->toBool());
        const QJsonObject salvat = documenteGlob(m_demo.server).last().toObject();
        QCOMPARE(documenteGlob(m_demo.server).size(), inainte + 1);
        // The ă of "muncă" becomes an underscore, another one joins the contract's number, and the
        // slash of 15/2026 becomes a third: "munc_" + "_" + "15_2026".
        QCOMPARE(salvat.value(u"fisier_nume"_s).toString(), u"Contract individual de munc__15_2026.docx"_s);
        QCOMPARE(salvat.value(u"titlu"_s).toString(), u"Contract individual de muncă — Dobre Elena"_s);
        QCOMPARE(salvat.value(u"status"_s).toString(), u"draft"_s);
        QCOMPARE(salvat.value(u"data_document"_s).toString(), u"2026-02-02"_s);
        // The document takes the contract's number, not the 9 typed into the registration field.
        // In folosesteContractTemplate, where there is no contract, the typed 77 is stored.
        QCOMPARE(salvat.value(u"numar_document"_s).toString(), u"15/2026"_s);
        const QByteArray umplut = QByteArray::fromBase64(salvat.value(u"fisier_base64"_s).toString().toLatin1());
        // The emptied field erased its placeholder; the others were filled.
        QVERIFY(DocxPlaceholderService::extractPlaceholders(umplut).isEmpty());
    }

    // Step 1 shows with the templates, before the clients (a school's thousands, needed only by
    // step 2) have come; a template chosen meanwhile waits for them, then fills the client's
    // values.
    void wizardReadsClientsBehindStepOne()
    {
        conecteaza(u"secretar"_s);
        // Fetched before the slow replies are queued, so that this request cannot use up one of
        // them.
        const Contract c = contractGlob(u"15/2026"_s);
        // The templates' "list" answered at once, the clients' one late.
        m_demo.server.injectFault(u"list"_s, test_fixture::raspunsLent(0));
        // Faults for the same action are taken in the order they were queued. The first one, with
        // no delay, is spent on the templates, so that the 5 second one falls on the clients.
        m_demo.server.injectFault(u"list"_s, test_fixture::raspunsLent(5000));
        std::unique_ptr<QWidget> gazda;
        auto [cheie, ecran] = imping(c, gazda);
        Q_UNUSED(cheie);
        QTRY_VERIFY(!ecran->loading());
        // Proves the order under test: the step is ready to use while the clients are still on
        // their way.
        QVERIFY(!ecran->clientiCititi());
        kit::ListaCarduri *lista = lista_fixture::lista(ecran, u"listaTemplateContract"_s);
        QVERIFY(lista);
        QCOMPARE(lista->model()->rowCount(), 2);
        lista_fixture::clic(lista, 1);
        // The choice starts its download immediately; only the filling in of values has to wait
        // for the clients.
        QTRY_COMPARE(m_demo.server.count(u"download"_s), 1);
        // The reply is held for 5 seconds, which is also the default limit of QTRY_VERIFY, so a
        // longer one is given.
        QTRY_VERIFY_WITH_TIMEOUT(ecran->clientiCititi(), 15000);
        QTRY_COMPARE(ecran->pas(), 2);
        QVERIFY(!ecran->ocupat());
        QCOMPARE(ecran->valori().value(u"nume_salariat"_s), u"domnul/doamna Dobre Elena"_s);
        // Waits until the server has finished its delayed replies, so that none is still pending
        // when the next test begins.
        QTRY_VERIFY(m_demo.server.stallsOver());
    }

    // With no "contract" template, step 1 shows the orange box and cannot go on.
    void wizardWithoutTemplates()
    {
        conecteaza(u"firma"_s);
        // Rebuilds the stored template list without those of type "contract"; the other types
        // stay, which shows that they are not offered either. init restores the full list before
        // the next test.
        QJsonObject doc = m_demo.server.store().document(u"contracte_documente"_s);
        QJsonArray tpl;
        for (const QJsonValue &v : doc.value(u"templateuri"_s).toArray())
            if (v.toObject().value(u"tip"_s).toString() != u"contract")
                tpl.append(v);
        doc.insert(u"templateuri"_s, tpl);
        m_demo.server.store().setDocument(u"contracte_documente"_s, doc);
        // Shown directly instead of through imping, since nothing gets stored here and no result
        // has to reach the router.
        auto ecran = arata<GenereazaDocumentScreen>(contractGlob(u"1/2026"_s));
        QVERIFY(ecran->templateuri().isEmpty());
        QVERIFY(ecran->findChild<QWidget *>(u"faraTemplateContract"_s));
        QVERIFY(!ecran->findChild<QPushButton *>(u"continua"_s)->isEnabled());
    }
};

// Supplies a main function with a QApplication, which widgets need. The .moc include has to follow
// because a class with Q_OBJECT is declared in this .cpp rather than in a header.
QTEST_MAIN(TstBibliotecaGlobala)
#include "tst_biblioteca_globala.moc"
