/*
 * Exercises the questionnaire library, with its search, filters, export, import and deletion, and
 * the editor of one questionnaire, with its dialogs, pictures and PDF preview. Both screens get
 * the same fake file dialogs, whose queued answers replace the choosers and whose recorded
 * requests show whether one was asked for. The screens' coroutines are reached through buttons and
 * menus or started directly with kit::ruleazaFundal, after which the test waits for a dialog, a
 * message or a change of state. init() renews the faults, the fake dialogs and the router but not
 * the demo data, so several tests compare with counts read at their own start. The URL opener, the
 * home folder and the clock are process-wide overrides that have to be taken back.
 */
#include "app/router_view.h"
#include "chestionare_clic.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/progres_preview_screen.h"
#include "screens/chestionare/chestionar_detaliu_screen.h"
#include "screens/chestionare/teste_biblioteca_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/meniu_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using chestionare_test::clic;
using test_fixture::tasteaza;
using test_fixture::texte;

QStringList snackBiblioteca(QWidget *host)
{
    return test_fixture::snackuri(host);
}

kit::ListaCarduri *listaBiblioteca(QWidget *root)
{
    return lista_fixture::lista(root, u"listaChestionare"_s);
}

// The questionnaire's row, or -1.
int randBiblioteca(QWidget *root, const QString &titlu)
{
    // The number holds for the list as it is drawn now. A filter, a reload or a deletion can move
    // the row, so it is asked for again before each use.
    return lista_fixture::rand(listaBiblioteca(root), titlu);
}

// The status is the first badge of a row, ahead of the question count. An unknown title or a row
// without badges gives an empty string; the row is tested first because the model must not be
// asked for row -1.
QString stareBiblioteca(QWidget *root, const QString &titlu)
{
    const int rand = randBiblioteca(root, titlu);
    return rand < 0 || listaBiblioteca(root)->model()->rand(rand).insigne.isEmpty()
               ? QString()
               : listaBiblioteca(root)->model()->rand(rand).insigne.first().text;
}

// Returns the path, ready to be queued as a dialog's answer. The file is flushed and closed when
// it goes out of scope, before the caller can use the path, and a file of the same name is
// overwritten, which the rows of importRefuzat() rely on.
QString scrieFisierBiblioteca(const QTemporaryDir &dir, const QString &nume, const QByteArray &bytes)
{
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return cale;
}

} // namespace

// The library and the editor, offscreen against the stand-in with the demo teacher.
class TstTesteBibliotecaScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Has to be released by hand in cleanupTestCase(): members are destroyed in reverse order, so
    // the fake dialogs declared below would otherwise go before the screens that point at them.
    std::unique_ptr<RouterView> m_view;
    // Lent by address to the screens opened here. That is why init() assigns a fresh value into
    // this same object instead of creating another one.
    platform::FakeFileDialogs m_dialoguri;
    // One folder for the whole class, removed together with the test object. Files written by one
    // test are still there for the next.
    QTemporaryDir m_dir;

    demo::DemoServer &server() { return fixture.server; }
    QWidget *top() { return m_view->currentWidget(); }

    // The fake dialogs are handed over right after the push, before the event loop turns again, so
    // that no real chooser can open. Null means that another screen is on top; a load longer than
    // 5 seconds is not reported.
    TesteBibliotecaScreen *deschideBiblioteca()
    {
        routerProvider().pushPage([](QWidget *parent) { return new TesteBibliotecaScreen(parent); });
        auto *ecran = qobject_cast<TesteBibliotecaScreen *>(top());
        if (!ecran)
            return nullptr;
        ecran->setFileDialogs(&m_dialoguri);
        [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
        return ecran;
    }

    // The id is captured by value, so the factory stays valid for as long as the router keeps it.
    // Otherwise this follows deschideBiblioteca(): null for a screen of another type, and no
    // report of a load that takes too long.
    ChestionarDetaliuScreen *deschideEditor(int id)
    {
        routerProvider().pushPage([id](QWidget *parent) { return new ChestionarDetaliuScreen(id, parent); });
        auto *ecran = qobject_cast<ChestionarDetaliuScreen *>(top());
        if (!ecran)
            return nullptr;
        ecran->setFileDialogs(&m_dialoguri);
        [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
        return ecran;
    }

    // Expects an opened library, where the label exists; callers check the screen for null first.
    static QString numarAfisat(QWidget *ecran) { return ecran->findChild<QLabel *>(u"numar"_s)->text(); }

    static bool asteaptaReincarcare(TesteBibliotecaScreen *ecran)
    {
        return QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // An opener that does nothing and answers true keeps the desktop from launching a viewer
        // when the preview saves its PDF, while the code under test sees a successful opening.
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(1000, 800);
        m_view->show();
    }

    // The view goes first, while the dialogs lent to its screens still exist. The empty function
    // then withdraws the opener set in initTestCase().
    void cleanupTestCase()
    {
        m_view.reset();
        platform::setUrlOpenerForTests({});
    }

    void init()
    {
        server().clearFaults();
        // Neither unused answers nor recorded requests may carry over: a leftover path would
        // answer the next test's chooser, and the checks for an empty request list would fail.
        m_dialoguri = platform::FakeFileDialogs();
        test_fixture::renuntaLaModificari(m_view.get());
        while (routerProvider().canPop())
            routerProvider().pop();
        QCoreApplication::processEvents();
    }

    void cautareSiFiltre()
    {
        // The count label has to follow the search and the filters at once, while the rows are
        // awaited, as the list may draw them a little later.
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        QCOMPARE(numarAfisat(ecran), u"3 chestionar(e)"_s);
        QCOMPARE(stareBiblioteca(ecran, u"Feedback semestrul I"_s), u"● ACTIV"_s);
        QCOMPARE(stareBiblioteca(ecran, u"Triunghiuri și arii"_s), u"● CU RASPUNSURI"_s);
        saveScreenshot(top(), u"teste_biblioteca"_s);

        // The search ignores case and looks beyond the title: the word is found in a chapter,
        // "Geometrie plană".
        tasteaza(ecran->findChild<QLineEdit *>(u"cautare"_s), u"GEOMETRIE"_s);
        QCOMPARE(numarAfisat(ecran), u"1 chestionar(e)"_s);
        tasteaza(ecran->findChild<QLineEdit *>(u"cautare"_s), QString());
        QCOMPARE(numarAfisat(ecran), u"3 chestionar(e)"_s);

        clic(ecran, u"filtre"_s);
        QStringList chips;
        for (QPushButton *c : ecran->findChildren<QPushButton *>(u"chip"_s))
            chips << c->text();
        // Two groups share this object name, the disciplines after "Toate" and the statuses after
        // "Toate starile". Comparing the joined list pins the order within both.
        QCOMPARE(chips, (QStringList{u"Toate"_s, u"Limba engleză"_s, u"Matematică"_s, u"Toate starile"_s,
                                     u"Nelansat"_s, u"Fara raspunsuri"_s, u"Activ"_s, u"Cu raspunsuri"_s}));
        for (QPushButton *c : ecran->findChildren<QPushButton *>(u"chip"_s))
            if (c->text() == u"Fara raspunsuri"_s) {
                // The loop ends right after the click, because the chips may be drawn again by it
                // and the remaining pointers of the list would then lead nowhere.
                QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
                break;
            }
        QCOMPARE(numarAfisat(ecran), u"1 chestionar(e)"_s);
        QTRY_VERIFY(randBiblioteca(ecran, u"Ecuații de gradul I"_s) >= 0);
        saveScreenshot(top(), u"teste_biblioteca_filtre"_s);
        // Hidden, the filter still holds.
        clic(ecran, u"filtre"_s);
        QCOMPARE(numarAfisat(ecran), u"1 chestionar(e)"_s);
        QTRY_VERIFY(randBiblioteca(ecran, u"Ecuații de gradul I"_s) >= 0);
    }

    // Under the bold title: discipline and chapter, the description only when there is one
    // (one line, cut), then the status in its colour beside the question count.
    void cardulBibliotecii()
    {
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        // Reads the row from the model instead of the screen, since the rows are data given to one
        // list view and not a widget per card.
        kit::ListaCarduri *lista = listaBiblioteca(ecran);
        QTRY_VERIFY(randBiblioteca(ecran, u"Triunghiuri și arii"_s) >= 0);
        const kit::RandCard cu = lista->model()->rand(randBiblioteca(ecran, u"Triunghiuri și arii"_s));
        QVERIFY(cu.titluBold);
        QCOMPARE(cu.subtitlu, u"Matematică - Geometrie plană"_s);
        QCOMPARE(cu.linii.size(), 1);
        QCOMPARE(cu.linii[0].text, u"Recapitulare înainte de teză"_s);
        QCOMPARE(cu.linii[0].randuriMaxime, 1);
        QCOMPARE(cu.insigne.size(), 2);
        QCOMPARE(cu.insigne[0].text, u"● CU RASPUNSURI"_s);
        QCOMPARE(cu.insigne[0].culoare, QColor(0x38, 0x8E, 0x3C));
        QCOMPARE(cu.insigne[1].text, u"2 intrebari"_s);
        QCOMPARE(cu.insigne[0].fond.qt().alpha(), 0); // text in a row, not chips
        QVERIFY(cu.dreapta.isEmpty() && cu.chip.isEmpty());
        // No description, an empty chapter: the joined line still shows its " - ".
        const kit::RandCard fara = lista->model()->rand(randBiblioteca(ecran, u"Feedback semestrul I"_s));
        QCOMPARE(fara.subtitlu, u"Limba engleză - "_s);
        QVERIFY(fara.linii.isEmpty());
        QCOMPARE(fara.insigne[0].text, u"● ACTIV"_s);
        // An active questionnaire has a different shade from one with answers, so the two states
        // differ by colour as well as by text.
        QCOMPARE(fara.insigne[0].culoare, QColor(0x4C, 0xAF, 0x50));

        // "Sterge" in red in the card's menu, opened by the menu key; "Export (cadou)" is not.
        lista->vedere()->setFocus();
        // The menu key acts on the current row of the focused view, so focus and row have to be
        // set before the menu is asked for.
        lista->setRandCurent(randBiblioteca(ecran, u"Triunghiuri și arii"_s));
        auto [meniu, intrari] = lista_fixture::meniuLaTasta(lista->vedere());
        QVERIFY(meniu);
        QCOMPARE(intrari, (QStringList{u"Export (cadou)"_s, u"Sterge"_s}));
        const int rosii = test_fixture::rosuInTextulIntrarii(meniu, u"Sterge"_s);
        // A threshold and not an exact figure, as the amount of red found depends on how the font
        // is drawn. The other entry must show none.
        QVERIFY2(rosii > 20, qPrintable(QString::number(rosii)));
        QCOMPARE(test_fixture::rosuInTextulIntrarii(meniu, u"Export (cadou)"_s), 0);
        // An open popup keeps taking the mouse and the keys, so it is closed before the next test.
        meniu->close();
    }

    void eroareSiReincercare()
    {
        server().injectFault(u"get_trimiteri"_s, test_fixture::fault(500, R"({"success":false,"message":"Baza e jos"})",
                                                                    "application/json"));
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        // The state keeps the server's message bare; the "Eroare: " in front of it belongs to the
        // text on the screen.
        QCOMPARE(ecran->stare().eroare, std::optional<QString>(u"Baza e jos"_s));
        QVERIFY(QTest::qWaitFor([ecran] { return texte(ecran, {}).join(u' ').contains(u"Eroare: Baza e jos"_s); }, 2000));
    }

    // Export writes the server's "data" in its order; the import sends it back under a new
    // discipline.
    void exportSiImport()
    {
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        // Queued before the export starts, because the fake chooser answers as soon as it is asked
        // and nobody is there to supply a path later.
        m_dialoguri.pathAnswers << m_dir.path();
        // The busy indicator is gone before the folder chooser opens, not left behind it.
        struct CuMartorOcupat final : platform::FileDialogs
        {
            // The witness hands every call on to the fake dialogs and adds a look at the screen in
            // pickFolder(). It owns neither of the two, so both must outlive it.
            platform::FileDialogs &alte;
            QWidget *ecran;
            bool ocupatLaAlegere = false;
            CuMartorOcupat(platform::FileDialogs &a, QWidget *e) : alte(a), ecran(e) {}
            std::optional<platform::PickedFile> openFile(QWidget *p, const QString &t, const QStringList &f) override
            {
                return alte.openFile(p, t, f);
            }
            QList<platform::PickedFile> openFiles(QWidget *p, const QString &t, const QStringList &f) override
            {
                return alte.openFiles(p, t, f);
            }
            QString pickPath(QWidget *p, const QString &t, const QStringList &f) override { return alte.pickPath(p, t, f); }
            QString saveAs(QWidget *p, const QString &t, const QString &n, const QStringList &f) override
            {
                return alte.saveAs(p, t, n, f);
            }
            QString pickFolder(QWidget *p, const QString &t) override
            {
                // The look is taken inside the call, the one moment that shows whether the
                // indicator was still there when the chooser opened. A progress dialog that exists
                // but is hidden does not count.
                for (const QDialog *d : ecran->findChildren<QDialog *>(u"progresSumar"_s))
                    ocupatLaAlegere = ocupatLaAlegere || d->isVisible();
                return alte.pickFolder(p, t);
            }
        } martor(m_dialoguri, ecran);
        ecran->setFileDialogs(&martor);
        // The screen comes in as a parameter and not as a capture: a coroutine copies its
        // parameters into its own frame, while captures live in the lambda object, which is gone
        // at the end of this statement. The questionnaire is a local of the coroutine, so it lasts
        // until the awaited export is done.
        kit::ruleazaFundal([](TesteBibliotecaScreen *e) -> QCoro::Task<> {
            Chestionar c;
            c.id = 2;
            c.titlu = u"Triunghiuri și arii"_s;
            co_await e->_exportChestionar(c);
        }(ecran));
        QDialog *gata = test_fixture::dialogDeschis(ecran, u"exportReusit"_s);
        // The witness is local to this test and the screen lives until the next init(), so the
        // member dialogs are put back as soon as the export no longer needs it, before any check
        // can leave the test.
        ecran->setFileDialogs(&m_dialoguri);
        QVERIFY(gata);
        // The user is asked for a folder and not for a file name, so the name checked below was
        // made by the export itself.
        QCOMPARE(m_dialoguri.requests.constLast().kind, platform::FakeFileDialogs::Request::PickFolder);
        QVERIFY(!martor.ocupatLaAlegere);
        const QString cale = texte(gata, u"cale"_s).value(0);
        // Spaces become underscores and the letter ș is dropped: "Triunghiuri și arii" turns into
        // "Triunghiuri_i_arii". What follows the last underscore is left open.
        QVERIFY2(QFileInfo(cale).fileName().startsWith(u"Chestionar_Triunghiuri_i_arii_"_s), qPrintable(cale));
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray continut = f.readAll();
        QVERIFY(continut.startsWith("{\n  \"format\": \"veridan3_chestionar\",\n  \"versiune\": 1,"));
        QVERIFY(continut.contains("Pătratul"));
        QVERIFY(!continut.endsWith('\n'));
        gata->findChild<QPushButton *>(u"inchide"_s)->click();

        // The file just exported is the one imported, so this half of the test also proves that
        // the two formats agree.
        m_dialoguri.pathAnswers << cale;
        kit::ruleazaFundal(ecran->_importChestionar());
        QDialog *remap = test_fixture::dialogDeschis(ecran, u"dialogRemapare"_s);
        QVERIFY(remap);
        QCOMPARE(texte(remap, u"sursa"_s).value(0), u"Din: Matematică / Geometrie plană  ·  2 întrebări"_s);
        auto *disciplina = remap->findChild<QComboBox *>(u"disciplina"_s);
        // Nothing is chosen in advance, even though the source discipline is one that this teacher
        // has. The import must not guess where to put the questions.
        QCOMPARE(disciplina->currentIndex(), -1);
        // "Importă" with nothing chosen keeps the dialog open.
        remap->findChild<QPushButton *>(u"importa"_s)->click();
        QVERIFY(remap->isVisible());
        disciplina->setCurrentIndex(0);
        // A change made from code does not emit activated(), which QComboBox keeps for a choice
        // made by the user. It is emitted by hand so that whatever listens for that choice runs
        // here too.
        Q_EMIT disciplina->activated(0);
        remap->findChild<QLineEdit *>(u"disciplinaNoua"_s)->setText(u"Geometrie"_s);
        remap->findChild<QPushButton *>(u"importa"_s)->click();
        QVERIFY(QTest::qWaitFor([ecran] { return snackBiblioteca(ecran).contains(u"Importat: 2 întrebări."_s); }, 5000));
        const QJsonObject trimis = QJsonDocument::fromJson(server().last(u"import_chestionar"_s).body).object();
        QCOMPARE(trimis.value(u"disciplina_noua"_s).toString(), u"Geometrie"_s);
        // The chapter was not typed: it is carried over from the package, while the discipline is
        // the one written in the field.
        QCOMPARE(trimis.value(u"capitol_noua"_s).toString(), u"Geometrie plană"_s);
        // Searched for in the raw body, because a parsed QJsonObject sorts its keys and would hide
        // the order in which the package was sent.
        QVERIFY(server().last(u"import_chestionar"_s).body.contains(
            QJsonDocument::fromJson(continut).isObject() ? QByteArray("\"pachet\":{\"format\":\"veridan3_chestionar\",\"versiune\":1")
                                                         : QByteArray("?")));
        // The 3 questionnaires of the library plus the imported one, already counted when the
        // message is up.
        QCOMPARE(numarAfisat(ecran), u"4 chestionar(e)"_s);
    }

    // The export's failures are dialogs: the server's refusal before any folder is asked, and a
    // file that cannot be written; an import the server refuses is told in red.
    void exportSiImportEsuate()
    {
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        kit::ListaCarduri *lista = listaBiblioteca(ecran);
        QTRY_VERIFY(randBiblioteca(ecran, u"Triunghiuri și arii"_s) >= 0);
        // Read here and not written as a number, since the import in another test adds a
        // questionnaire to the same demo data.
        const QString numar = numarAfisat(ecran);
        server().injectFault(u"export_chestionar"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Exportul e oprit."})"));
        QVERIFY(lista_fixture::dinMeniu(lista, randBiblioteca(ecran, u"Triunghiuri și arii"_s), u"Export (cadou)"_s));
        QDialog *mesaj = test_fixture::dialogDeschis(ecran, u"mesajBiblioteca"_s);
        QVERIFY(mesaj);
        QCOMPARE(mesaj->windowTitle(), u"Export eșuat"_s);
        QCOMPARE(texte(mesaj, u"textMesaj"_s), QStringList{u"Exportul e oprit."_s});
        QVERIFY(m_dialoguri.requests.isEmpty());   // no folder asked
        clic(mesaj, u"ok"_s);

        // Neither of the two folders exists, so the choice is accepted but the file has nowhere to
        // go. This failure is met after the server has answered, unlike the one above.
        m_dialoguri.pathAnswers << m_dir.filePath(u"lipsa/adanc"_s);
        QVERIFY(lista_fixture::dinMeniu(lista, randBiblioteca(ecran, u"Triunghiuri și arii"_s), u"Export (cadou)"_s));
        mesaj = test_fixture::dialogDeschis(ecran, u"mesajBiblioteca"_s);
        QVERIFY(mesaj);
        QCOMPARE(mesaj->windowTitle(), u"Nu am putut scrie fișierul"_s);
        QVERIFY(!texte(mesaj, u"textMesaj"_s).value(0).isEmpty());
        QVERIFY(!texte(mesaj, u"textMesaj"_s).value(0).contains(m_dir.filePath(u"lipsa"_s)));   // the error alone
        clic(mesaj, u"ok"_s);

        // A package written by hand, with no version and with two empty questions, still reaches
        // the remapping dialog. Its discipline, chapter and title are the values expected in the
        // request at the end.
        m_dialoguri.pathAnswers << scrieFisierBiblioteca(
            m_dir, u"primit.json"_s,
            R"({"format":"veridan3_chestionar","disciplina_sursa":"Fizică","capitol_sursa":"Optică",)"
            R"("chestionar":{"titlu":"Lentile"},"intrebari":[{},{}]})");
        clic(ecran, u"importa"_s);
        QDialog *remap = test_fixture::dialogDeschis(ecran, u"dialogRemapare"_s);
        QVERIFY(remap);
        QVERIFY(test_fixture::alegeInLista(remap->findChild<QComboBox *>(u"disciplina"_s), u"➕ Disciplină nouă"_s));
        // The fields the choice brings open inside the dialog, not below its scroll edge.
        auto *ultimul = remap->findChild<QLineEdit *>(u"capitolNouDisciplina"_s);
        auto *zona = remap->findChild<QScrollArea *>();
        QVERIFY(ultimul && zona);
        // Being visible is not enough, as a field below the scroll edge is visible to Qt too. Its
        // rectangle is moved into the viewport's coordinates and must fit entirely: in a viewport
        // 400 high, a field 30 high at 380 ends at 410 and fails. Both checks are repeated while
        // the layout settles.
        QTRY_VERIFY(ultimul->isVisible());
        QTRY_VERIFY(ultimul->height() >= ultimul->minimumSizeHint().height()
                    && zona->viewport()->rect().contains(
                        QRect(ultimul->mapTo(zona->viewport(), QPoint(0, 0)), ultimul->size())));
        // Armed just before the confirmation, the step that sends the import.
        server().injectFault(u"import_chestionar"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Pachet necunoscut."})"));
        clic(remap, u"importa"_s);
        QTRY_VERIFY(snackBiblioteca(ecran).contains(u"Eroare import: Pachet necunoscut."_s));
        const QJsonObject trimis = server().last(u"import_chestionar"_s).json.toObject();
        // None of these was typed in the dialog; choosing a new discipline offers the names found
        // in the package.
        QCOMPARE(trimis.value(u"disciplina_noua"_s).toString(), u"Fizică"_s);
        QCOMPARE(trimis.value(u"capitol_noua"_s).toString(), u"Optică"_s);
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Lentile"_s);
        QCOMPARE(numarAfisat(ecran), numar);
    }

    void importRefuzat_data()
    {
        // The rows fail at different steps: the first and last do not parse as JSON, the middle
        // one does but names another format.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("not JSON") << QByteArray("nu e json") << u"Fișier invalid (nu e JSON)."_s;
        QTest::newRow("other format") << QByteArray(R"({"format":"x"})") << u"Nu e un chestionar VERIDAN exportat."_s;
        // No limit of its own: 6 MB of blanks are read, then refused for what they are.
        QTest::newRow("above 5 MB") << QByteArray(6 * 1024 * 1024, ' ') << u"Fișier invalid (nu e JSON)."_s;
    }
    void importRefuzat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mesaj);
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        // Forgets the library's own loading, so that whatever is recorded afterwards was caused by
        // the import.
        server().clearRequests();
        m_dialoguri.pathAnswers << scrieFisierBiblioteca(m_dir, u"refuzat.json"_s, bytes);
        kit::ruleazaFundal(ecran->_importChestionar());
        QVERIFY(QTest::qWaitFor([ecran, mesaj] { return snackBiblioteca(ecran).contains(mesaj); }, 3000));
        // An empty body stands for a request that was not made. The second check is the stricter
        // one: the file is refused even before the disciplines for the remapping dialog are asked
        // for.
        QVERIFY(server().last(u"import_chestionar"_s).body.isEmpty());
        QVERIFY(server().last(u"get_discipline"_s).body.isEmpty());
    }

    void stergere()
    {
        TesteBibliotecaScreen *ecran = deschideBiblioteca();
        QVERIFY(ecran);
        // The size to compare with is read now, as the demo data may have gained a questionnaire
        // from an earlier test.
        const qsizetype inainte = ecran->stare().toate.size();
        QTRY_VERIFY(randBiblioteca(ecran, u"Feedback semestrul I"_s) >= 0);
        // A refusal is told and the list stays as it was.
        server().injectFault(u"delete_chestionar"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Chestionarul are lansari."})"));
        QVERIFY(lista_fixture::dinMeniu(listaBiblioteca(ecran), randBiblioteca(ecran, u"Feedback semestrul I"_s),
                                        u"Sterge"_s));
        QDialog *d = test_fixture::dialogDeschis(ecran, u"confirmaStergere"_s);
        QVERIFY(d);
        clic(d, u"confirma"_s);
        QTRY_VERIFY(snackBiblioteca(ecran).contains(u"Eroare: Chestionarul are lansari."_s));
        QCOMPARE(ecran->stare().toate.size(), inainte);
        QVERIFY(randBiblioteca(ecran, u"Feedback semestrul I"_s) >= 0);
        // The row's menu, by the menu key.
        QVERIFY(lista_fixture::dinMeniu(listaBiblioteca(ecran), randBiblioteca(ecran, u"Feedback semestrul I"_s),
                                        u"Sterge"_s));
        // The dialog is looked up again, since the first one belonged to the refused attempt. The
        // fault was spent there, so this deletion goes through.
        d = test_fixture::dialogDeschis(ecran, u"confirmaStergere"_s);
        QVERIFY(d);
        clic(d, u"confirma"_s);
        // Waits for the size itself and not for the message, because the list changes only after
        // the server has agreed.
        QVERIFY(QTest::qWaitFor([ecran, inainte] { return ecran->stare().toate.size() == inainte - 1; }, 5000));
    }

    // A question of 2,5 points and its options; the title typed meanwhile survives the reloads.
    void editor()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(1);
        QVERIFY(ecran);
        QVERIFY(ecran->findChild<QToolButton *>(u"previzualizarePdf"_s)->isVisible());
        tasteaza(ecran->findChild<QLineEdit *>(u"titlu"_s), u"Titlu nesalvat"_s);
        clic(ecran, u"adaugaIntrebare"_s);
        QDialog *d = test_fixture::dialogDeschis(ecran, u"dialogDetaliu"_s);
        QVERIFY(d);
        auto *enunt = d->findChild<QPlainTextEdit *>(u"enunt"_s);
        enunt->setFocus();
        QTest::keyClicks(enunt, u"Rezolvati x^2 = 4"_s);
        // A decimal comma on purpose: it has to reach the state as 2.5. That value is exact in
        // binary, so the comparison below cannot trip over rounding.
        tasteaza(d->findChild<QLineEdit *>(u"punctaj"_s), u"2,5"_s);
        // Read before the confirmation; the wait needs the old size to see that one question was
        // added.
        const qsizetype inainte = ecran->stare().intrebari.size();
        clic(d, u"confirma"_s);
        QVERIFY(QTest::qWaitFor([ecran, inainte] { return ecran->stare().intrebari.size() == inainte + 1; }, 5000));
        QCOMPARE(ecran->stare().intrebari.last().punctaj_intrebare, 2.5);
        // The added question brings fresh data from the server, and the title that was typed but
        // not saved must not be overwritten by it.
        QCOMPARE(ecran->findChild<QLineEdit *>(u"titlu"_s)->text(), u"Titlu nesalvat"_s);

        // An option for the new question, the last card's.
        clic(ecran, u"adaugaOptiune"_s);
        d = test_fixture::dialogDeschis(ecran, u"dialogDetaliu"_s);
        QVERIFY(d);
        auto *eticheta = d->findChild<QPlainTextEdit *>(u"eticheta"_s);
        eticheta->setFocus();
        QTest::keyClicks(eticheta, u"x = 2"_s);
        auto *corecta = d->findChild<QCheckBox *>(u"corecta"_s);
        corecta->setFocus();
        // Space switches the focused check box as a keyboard user would, and the flag is later
        // read from the state, where it arrives through the server.
        QTest::keyClick(corecta, Qt::Key_Space);
        clic(d, u"confirma"_s);
        // The size is awaited before first() is used below, as first() must not be called on an
        // empty list.
        QVERIFY(QTest::qWaitFor([ecran] { return ecran->stare().intrebari.last().optiuni.size() == 1; }, 5000));
        QVERIFY(ecran->stare().intrebari.last().optiuni.first().este_corecta);
        QTest::qWait(100);   // the redrawn cards settle
        saveScreenshot(top(), u"chestionar_detaliu"_s);
    }

    // Points that read as no number are marked as they are typed and the dialog's save names
    // the field and sends nothing; Esc on it asks first. (A satisfaction score has the same check.)
    void punctajeNecititeSeMarcheaza_data()
    {
        // "optiune" selects which of the two dialogs is opened, "camp" is the object name of the
        // field to spoil, and "eticheta" the caption with which the message has to begin.
        QTest::addColumn<int>("chestionar");
        QTest::addColumn<bool>("optiune");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("punctajul întrebării") << 1 << false << u"punctaj"_s << u"Punctaj"_s;
    }
    void punctajeNecititeSeMarcheaza()
    {
        QFETCH(int, chestionar);
        QFETCH(bool, optiune);
        QFETCH(QString, camp);
        QFETCH(QString, eticheta);
        ChestionarDetaliuScreen *ecran = deschideEditor(chestionar);
        // The questions are checked here because the option branch takes the first of them, which
        // an empty list does not have.
        QVERIFY(ecran && !ecran->stare().intrebari.isEmpty());
        server().clearRequests();
        if (optiune)
            kit::ruleazaFundal(ecran->_addOptiune(ecran->stare().intrebari.first()));
        else
            kit::ruleazaFundal(ecran->_addIntrebare());
        // A guarded pointer, as the dialog may delete itself once it has closed, and the steps
        // below end by leaving it.
        QPointer<QDialog> d = test_fixture::dialogDeschis(ecran, u"dialogDetaliu"_s);
        QVERIFY(d);
        QTest::keyClicks(d->findChild<QPlainTextEdit *>(optiune ? u"eticheta"_s : u"enunt"_s), u"Text"_s);
        auto *edit = d->findChild<QLineEdit *>(camp);
        // Emptied first, so that a value the field may start with does not mix with the typed one.
        // The text is then exactly "2,5x": a readable number followed by something that is not.
        edit->clear();
        QTest::keyClicks(edit, u"2,5x"_s);
        // The mark is read through the accessible description and has to be there from typing
        // alone, before any attempt to save.
        QCOMPARE(edit->accessibleDescription(), u"Introduceți un număr (ex: 2.5)"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(test_fixture::ultimulSnack(d), eticheta + u": Introduceți un număr (ex: 2.5)"_s);
        QVERIFY(d->isVisible());
        // The refused save has to lead back to the field to be corrected, although the click went
        // to another widget.
        QCOMPARE(d->focusWidget(), edit);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, edit));
        // The record was cleared after the editor had loaded, so an empty action means that the
        // refused value was not sent at any point, the leaving by Esc included.
        QVERIFY(server().last(optiune ? u"add_optiune"_s : u"add_intrebare"_s).action.isEmpty());
    }

    // A title typed and not saved: the back arrow asks, and "Salvează" there saves it and leaves.
    void titluNesalvatIntreabaLaPlecare()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(1);
        QVERIFY(ecran);
        auto *titlu = ecran->findChild<QLineEdit *>(u"titlu"_s);
        titlu->setFocus();
        QTest::keyClicks(titlu, u" nou"_s);
        // Read back and not assumed, since where the typed keys land depends on where the cursor
        // stood in the stored title.
        const QString scris = titlu->text();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        // Compares addresses only. The editor may already have been deleted when it leaves the
        // router, so nothing may be read through this pointer from here on.
        QTRY_VERIFY(top() != ecran);
        QCOMPARE(server().last(u"update_chestionar"_s).json.toObject().value(u"titlu"_s).toString(), scris.trimmed());
    }

    // A first load that fails shows the error with its retry, under the bar and beside the
    // floating button; a refused change is told and reloads nothing, a refused question stays
    // in its dialog with what was typed.
    void editorEsecuri()
    {
        // Armed before the editor opens, because its first request is the one that has to fail.
        server().injectFault(u"get_chestionar_detaliu"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Chestionar inexistent."})"));
        ChestionarDetaliuScreen *ecran = deschideEditor(1);
        QVERIFY(ecran);
        QCOMPARE(texte(ecran, u"textEroare"_s), QStringList{u"Eroare: Chestionar inexistent."_s});
        QVERIFY(ecran->findChild<QPushButton *>(u"adaugaIntrebare"_s)->isVisible());
        // With nothing loaded there is nothing to preview, so that button stays hidden until the
        // retry succeeds, while adding a question remains possible.
        QVERIFY(!ecran->findChild<QToolButton *>(u"previzualizarePdf"_s)->isVisible());
        clic(ecran, u"reincearca"_s);
        QTRY_VERIFY(!ecran->stare().loading && !ecran->stare().eroare);
        QTRY_VERIFY(ecran->findChild<QToolButton *>(u"previzualizarePdf"_s)->isVisible());
        // The title as the server has it, taken before typing, for the check that closes this
        // part.
        const QString titluStocat = ecran->findChild<QLineEdit *>(u"titlu"_s)->text();

        tasteaza(ecran->findChild<QLineEdit *>(u"titlu"_s), u"Titlu refuzat"_s);
        server().injectFault(u"update_chestionar"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Titlul e prea lung."})"));
        clic(ecran, u"salveaza"_s);
        QTRY_VERIFY(snackBiblioteca(ecran).contains(u"Eroare: Titlul e prea lung."_s));
        QCOMPARE(ecran->findChild<QLineEdit *>(u"titlu"_s)->text(), u"Titlu refuzat"_s);
        // Guards the check above it: if the stored title were the same as the typed one, a reload
        // that threw the text away would go unnoticed.
        QVERIFY(titluStocat != u"Titlu refuzat"_s);

        const qsizetype intrebari = ecran->stare().intrebari.size();
        // Forgets the editor's own loading, so that a reload after the refusal can be recognised
        // at the end.
        server().clearRequests();
        server().injectFault(u"add_intrebare"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Prea multe intrebari."})"));
        clic(ecran, u"adaugaIntrebare"_s);
        QDialog *d = test_fixture::dialogDeschis(ecran, u"dialogDetaliu"_s);
        QVERIFY(d);
        auto *enunt = d->findChild<QPlainTextEdit *>(u"enunt"_s);
        enunt->setFocus();
        QTest::keyClicks(enunt, u"Cat face 2 + 2?"_s);
        clic(d, u"confirma"_s);
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Prea multe intrebari."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(enunt->toPlainText(), u"Cat face 2 + 2?"_s);
        // Cancelling may delete the dialog or just hide it. The guarded pointer turns null in the
        // first case, so the wait accepts either without touching a deleted object.
        const QPointer<QDialog> dialog(d);
        clic(d, u"anuleaza"_s);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // A reload that was merely queued gets its turn here; without this the check below could
        // be passed too early.
        QCoreApplication::processEvents();
        QVERIFY(server().last(u"get_chestionar_detaliu"_s).body.isEmpty());   // nothing reloaded
        QCOMPARE(ecran->stare().intrebari.size(), intrebari);
    }

    void imagineLimita_data()
    {
        // 200 × 1,024 = 204,800 bytes is the last size that is sent. One byte more is refused,
        // which places the limit exactly, although the message calls it approximate.
        QTest::addColumn<int>("octeti");
        QTest::addColumn<bool>("trimis");
        QTest::newRow("204,800") << 204800 << true;
        QTest::newRow("204,801") << 204801 << false;
    }
    void imagineLimita()
    {
        QFETCH(int, octeti);
        QFETCH(bool, trimis);
        ChestionarDetaliuScreen *ecran = deschideEditor(2);
        QVERIFY(ecran);
        server().clearRequests();
        // The content is one letter repeated and not a picture, so the type expected below has to
        // come from the file's name, with its extension in capitals.
        m_dialoguri.openAnswers << QList<platform::PickedFile>{{m_dir.filePath(u"Poza.PNG"_s), u"Poza.PNG"_s,
                                                               QByteArray(octeti, 'i')}};
        kit::ruleazaFundal(ecran->_uploadImagineOptiune(202, false));
        const QString asteptat = trimis ? u"Imagine opțiune încărcată"_s : u"Max ~200 KB"_s;
        // On failure the messages that did appear are printed, which shows whether the picture was
        // refused, sent or not handled.
        QVERIFY2(QTest::qWaitFor([ecran, asteptat] { return snackBiblioteca(ecran).contains(asteptat); }, 5000),
                 qPrintable(snackBiblioteca(ecran).join(u" | "_s)));
        const QByteArray corp = server().last(u"upload_imagine_optiune"_s).body;
        // Checked in both directions: an accepted picture must reach the server, and a refused one
        // must not, whatever the message says.
        QCOMPARE(!corp.isEmpty(), trimis);
        if (trimis)
            QCOMPARE(QJsonDocument::fromJson(corp).object().value(u"imagine_mime"_s).toString(), u"image/png"_s);
    }

    void inlocuireAnulata()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(2);
        QVERIFY(ecran);
        // With true the upload asks before it replaces the picture. Cancelling that question has
        // to end everything, before a file is even chosen.
        kit::ruleazaFundal(ecran->_uploadImagineIntrebare(101, true));
        QDialog *d = test_fixture::dialogDeschis(ecran, u"dialogDetaliu"_s);
        QVERIFY(d);
        d->findChild<QPushButton *>(u"anuleaza"_s)->click();
        // Waits for the client to be at rest, so that the empty list below is the final result and
        // not one read too soon.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(m_dialoguri.requests.isEmpty());   // no file dialog
    }

    // The answer key with a formula and an SVG, shown in the preview; saved under the reports
    // folder it makes, named after the title and the moment; a file that cannot be written says so.
    void previzualizare()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(2);
        QVERIFY(ecran);
        // The preview is not asked for until the SVG is on the page, so the question's picture has
        // already been fetched. On failure the editor's own error is printed.
        QVERIFY2(QTest::qWaitFor([ecran] { return ecran->findChild<QWidget *>(u"imagineSvg"_s) != nullptr; }, 3000),
                 qPrintable(ecran->stare().eroare.value_or(u"-"_s)));
        QToolButton *pdf = ecran->findChild<QToolButton *>(u"previzualizarePdf"_s);
        clic(ecran, u"previzualizarePdf"_s);
        // Checked right after the click: while the PDF is being made a second click must not start
        // another. Further down the button has to be enabled again, which also shows that the
        // editor is still alive beneath the preview.
        QVERIFY(!pdf->isEnabled());
        // Far longer than the other waits, as laying out and rendering the document is the slowest
        // step here.
        QVERIFY(QTest::qWaitFor([this] { return qobject_cast<ProgresPreviewScreen *>(top()) != nullptr; }, 20000));
        auto *preview = qobject_cast<ProgresPreviewScreen *>(top());
        QCOMPARE(preview->titlu(), u"Previzualizare PDF martor"_s);
        QVERIFY(preview->pageCount() >= 2);
        QVERIFY(pdf->isEnabled());
        saveScreenshot(top(), u"martor_previzualizare"_s);

        // Declared before the guard, so it is destroyed after it: the override is withdrawn first
        // and the folder removed next.
        QTemporaryDir acasa;
        QVERIFY(acasa.isValid());
        platform::setUserFoldersRootForTests(acasa.path());
        // The clock is held still because the file's name contains the moment. Both saves below
        // then aim at the same path.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 5), QTime(8, 30)));
        // Runs on every way out, including an early return from a failed QVERIFY. Without it the
        // later tests would get the fixed clock and a home folder that no longer exists.
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            ceas::setAcumPentruTeste(std::nullopt);
        });
        // Title, date and time joined with underscores: 5 March 2026 at 08:30:00 gives
        // 20260305_083000. The Rapoarte folder is not created by the test, so the save has to make
        // it.
        const QString cale = acasa.filePath(u"Rapoarte/Previzualizare_PDF_martor_20260305_083000.pdf"_s);
        clic(preview, u"salveazaDeschide"_s);
        // A home without Documents: the file by its path.
        QTRY_VERIFY(snackBiblioteca(preview->window()).contains(u"Salvat: "_s + QDir::toNativeSeparators(cale)));
        QFile salvat(cale);
        QVERIFY(salvat.open(QIODevice::ReadOnly));
        QVERIFY(salvat.readAll().startsWith("%PDF-"));
        // Closed before the removal below, since Windows does not delete a file that is still
        // open.
        salvat.close();
        // The same moment's name is taken by a folder: the file cannot be written.
        QVERIFY(QFile::remove(cale));
        QVERIFY(QDir().mkpath(cale));
        clic(preview, u"salveazaDeschide"_s);
        // Only the beginning of the message is matched, as the rest contains a path that differs
        // on every run.
        const auto refuzScriere = [preview] {
            const QStringList mesaje = snackBiblioteca(preview->window());
            return std::any_of(mesaje.cbegin(), mesaje.cend(),
                               [](const QString &t) { return t.startsWith(u"Eroare: Nu se poate scrie fișierul "_s); });
        };
        QTRY_VERIFY2(refuzScriere(), qPrintable(snackBiblioteca(preview->window()).join(u" | "_s)));
    }
    // The question's and the option's menus show both deletions in red, the rest as usual.
    void meniurileEditorului()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(2);
        QVERIFY(ecran);
        // The cards are awaited by number, because the second one is taken by its index below.
        QTRY_VERIFY(ecran->findChildren<QWidget *>(u"cardIntrebare"_s).size() == 2);
        // The second question has a picture, and so has its option "Dreptunghiul".
        QWidget *card = ecran->findChildren<QWidget *>(u"cardIntrebare"_s).value(1);
        const QList<QToolButton *> meniuri = card->findChildren<QToolButton *>(u"meniu"_s);
        QCOMPARE(meniuri.size(), 4);
        // Index 0 is the question's own menu and the options follow, so 2 is the second option.
        // Both have a picture, hence four entries each: edit, replace, and one deletion for the
        // picture and one for the item.
        for (QToolButton *meniu : {meniuri.value(0), meniuri.value(2)}) {
            const QHash<QString, int> rosii = test_fixture::rosuInMeniulButonului(meniu);
            QCOMPARE(rosii.size(), 4);
            QVERIFY2(rosii.value(u"Șterge"_s) > 20, qPrintable(QString::number(rosii.value(u"Șterge"_s))));
            QVERIFY2(rosii.value(u"Șterge imagine"_s) > 20,
                     qPrintable(QString::number(rosii.value(u"Șterge imagine"_s))));
            // As the default is -1, an entry that is missing or renamed fails here instead of
            // passing as one without red.
            QCOMPARE(rosii.value(u"Editează"_s, -1), 0);
            QCOMPARE(rosii.value(u"Înlocuiește imagine"_s, -1), 0);
        }
    }

    // The information line wraps when narrow; a question's kind badge is in the theme's
    // semi-bold; a picture far wider than its card is shown whole inside the card's width.
    void liniaInfoSiImagineLata()
    {
        ChestionarDetaliuScreen *ecran = deschideEditor(2);
        QVERIFY(ecran);
        QTRY_VERIFY(ecran->findChild<QLabel *>(u"tipChestionar"_s));
        auto *tip = ecran->findChild<QLabel *>(u"tipChestionar"_s);
        auto *disciplina = ecran->findChild<QLabel *>(u"disciplina"_s);
        // At the window's full width the parts stand on one line, so their tops agree. This is the
        // starting point for the narrow case that follows.
        QCOMPARE(tip->y(), disciplina->y());
        // Narrower than its three parts, the line takes more height rather than more width.
        QLayout *linie = tip->parentWidget()->layout();
        QVERIFY(linie->hasHeightForWidth());
        // Asks the layout directly instead of resizing the window: the same parts need more height
        // in 200 pixels than in 1000 only if they wrap.
        QVERIFY(linie->heightForWidth(200) > linie->heightForWidth(1000));
        QCOMPARE(ecran->findChild<QLabel *>(u"tipIntrebare"_s)->font().weight(), QFont::DemiBold);

        // A 3000 × 50 picture added to the first option from its menu, by the keys.
        QImage lata(3000, 50, QImage::Format_RGB32);
        // A new QImage of this kind holds undefined pixels until it is filled.
        lata.fill(Qt::darkCyan);
        QByteArray png;
        // The picture is encoded in memory: the buffer writes into the byte array declared before
        // it, which therefore outlives it. The format is named because a device has no file
        // extension to take it from.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        lata.save(&buffer, "PNG");
        m_dialoguri.openAnswers << QList<platform::PickedFile>{{m_dir.filePath(u"Lata.png"_s), u"Lata.png"_s, png}};
        QWidget *card = ecran->findChildren<QWidget *>(u"cardIntrebare"_s).value(0);
        QVERIFY(card);
        QToolButton *meniu = card->findChildren<QToolButton *>(u"meniu"_s).value(1);
        QVERIFY(meniu);
        // A tool button runs its menu in an event loop of its own, so the mouse click further down
        // returns only when the menu has closed. The timer is started before the click and fires
        // inside that loop, where it can press the keys.
        QTimer pas;
        QObject::connect(&pas, &QTimer::timeout, &pas, [&pas] {
            auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // The menu is not open yet: the timer keeps running and tries again 20 ms later.
            if (!m)
                return;
            // Stopped before the keys are sent, because the chosen action may turn the event loop
            // and another tick would type into whatever popup is open by then.
            pas.stop();
            // From a menu with nothing highlighted, three presses reach the third entry, so this
            // depends on the picture entry being there.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Return);
        });
        pas.start(20);
        QTest::mouseClick(meniu, Qt::LeftButton, {}, meniu->rect().center());
        QTRY_VERIFY(snackBiblioteca(ecran).contains(u"Imagine opțiune încărcată"_s));
        // The picture is told from the others by its shape. Scaled to 600 × 10 it still passes, as
        // 600 > 10 × 30, while a picture of ordinary proportions does not. Null means that it has
        // not been drawn yet.
        const auto imagineLata = [ecran]() -> QLabel * {
            for (QLabel *l : ecran->findChildren<QLabel *>(u"imagineIncarcata"_s))
                if (!l->pixmap().isNull() && l->pixmap().width() > l->pixmap().height() * 30)
                    return l;
            return nullptr;
        };
        QTRY_VERIFY(imagineLata());
        QLabel *imagine = imagineLata();
        QVERIFY(imagine->pixmap().width() <= imagine->width());
        // Together with the line above this allows the label's width or one pixel less, which
        // leaves room for rounding. The height is held to the same tolerance: at 900 wide it
        // should be 50 × 900 / 3000 = 15, so 14 to 16 pass.
        QVERIFY(imagine->pixmap().width() >= imagine->width() - 1);
        // Neither cut nor stretched: the height follows the width at the picture's 60 : 1.
        QVERIFY(std::abs(imagine->pixmap().height() - 50.0 * imagine->pixmap().width() / 3000) <= 1);
    }
};

// Builds this test as a program of its own, with its own QApplication, apart from the creation and
// disciplines tests.
QTEST_MAIN(TstTesteBibliotecaScreen)
#include "tst_teste_biblioteca_screen.moc"
