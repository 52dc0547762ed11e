#include "app/router_view.h"
#include "core/forum/forum_api_provider.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/multipart.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/forum/forum_creare_tema_screen.h"
#include "screens/forum/forum_screen.h"
#include "screens/forum/forum_tema_detail_screen.h"
#include "screens/forum/forum_ui.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"

#include <algorithm>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Compared as text with what the notices' style sheets contain, so the case of the hex digits
// matters.
const QString kRosuSnackForum = u"#c62828"_s;
const QString kVerdeSnackForum = u"#2e7d32"_s;

// The messages shown on `host`, each with its colour: "<colour> <text>".
QStringList snackuriForum(QWidget *host)
{
    QStringList out;
    for (kit::SnackBar *bar : host->findChildren<kit::SnackBar *>()) {
        const QString stil = bar->styleSheet();
        // The searched text is 12 characters long with '#' as the last, so i + 11 points at the
        // '#' and 7 characters take the whole colour: "background:#c62828" gives "#c62828".
        const qsizetype i = stil.indexOf(u"background:#"_s);
        out.append(stil.mid(i + 11, 7) + u' ' + bar->text());
    }
    return out;
}

// The reply field now shown (a redraw leaves the old one until the event loop deletes it).
// Types into a text box as a person does, letters outside ASCII as an input method sends them.
void scrie(QPlainTextEdit *camp, const QString &text)
{
    camp->setFocus();
    for (const QChar c : text) {
        // Key clicks take a plain char, which cannot hold a letter such as ș (U+0219). Those
        // letters go as an event with an unknown key and the letter as its text.
        if (c.unicode() < 128)
            QTest::keyClick(camp, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, camp, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The row of a reply whose text holds `text` (the reply's text stands under its date).
int randCuText(const kit::ListaCarduri *lista, const QString &text)
{
    // Searches all the lines of each row and gives the first match, or -1 when no reply holds the
    // text.
    for (int i = 0; i < lista->model()->randuri().size(); ++i)
        for (const kit::LinieCard &l : lista->model()->rand(i).linii)
            if (l.text.contains(text))
                return i;
    return -1;
}

// Several fields may carry this name for a moment after a redraw, and the visible one counts. Null
// means that no reply can be written, as on a locked topic or after a failed load.
QPlainTextEdit *campRaspuns(QWidget *root)
{
    for (QPlainTextEdit *camp : root->findChildren<QPlainTextEdit *>(u"textRaspuns"_s))
        if (camp->isVisible())
            return camp;
    return nullptr;
}

// The topics' titles in the lists under `root`, headings left out, and their further lines.
QStringList titluriTemeForum(QWidget *root)
{
    // Gathers from every list under `root`: given one school's page it returns that school's
    // topics, given the whole screen it returns those of all the tabs.
    QStringList out;
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaTeme"_s))
        for (const kit::RandCard &r : l->model()->randuri())
            if (!r.titluSectiune)
                out.append(r.titlu);
    return out;
}

QStringList liniiTemeForum(QWidget *root)
{
    // Headings are not skipped here, so any lines they carried would be returned too.
    QStringList out;
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaTeme"_s))
        for (const kit::RandCard &r : l->model()->randuri())
            for (const kit::LinieCard &linie : r.linii)
                out.append(linie.text);
    return out;
}

// The list shown now, or null while the topic has none. A reload may put a new list in place of
// the old, so a pointer obtained before an action should not be trusted after it.
kit::ListaCarduri *contributii(QWidget *root)
{
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaContributii"_s))
        if (l->isVisible())
            return l;
    return nullptr;
}

// The titles of the contributions' rows whose id starts with `tip` ("autor:", "raspuns:", "fisier:").
QStringList titluriContributii(QWidget *root, const QString &tip)
{
    QStringList out;
    if (kit::ListaCarduri *l = contributii(root))
        for (const kit::RandCard &r : l->model()->randuri())
            if (r.id.toString().startsWith(tip))
                out.append(r.titlu);
    return out;
}

// The reported replies' headers (their bold title).
QStringList anteteRaportate(QWidget *root)
{
    QStringList out;
    // A reply's usual title is its date. A bold title on a reply row is the moderation header
    // instead, such as "Raportat de 1 elev" or "Ascuns pentru elevi".
    if (kit::ListaCarduri *l = contributii(root))
        for (const kit::RandCard &r : l->model()->randuri())
            if (r.id.toString().startsWith(u"raspuns:") && r.titluBold)
                out.append(r.titlu);
    return out;
}

// The rows that carry the button of this key.
QList<int> randuriCuActiune(kit::ListaCarduri *l, const QString &cheie)
{
    QList<int> out;
    // A null list fails the loop's condition at once and gives an empty result, so callers may
    // pass contributii() unchecked.
    for (int i = 0; l && i < l->model()->rowCount(); ++i)
        if (lista_fixture::actiuni(l, i).contains(cheie))
            out.append(i);
    return out;
}

} // namespace

// The forum's screens offscreen against the stand-in: the teacher's list with two schools,
// creating a topic, moderating one, the pupil's view and report, participants and the viewer.
class TstForumScreens final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    std::unique_ptr<RouterView> m_view;
    // Holds the files picked in the tests and is removed with its contents when the test object
    // goes.
    QTemporaryDir m_dir;
    // Stands in for the system's file dialogs. Paths put in pathAnswers are handed out and used
    // up, an empty one meaning that the user cancelled.
    platform::FakeFileDialogs m_dialogs;

    demo::DemoServer &server() { return fixture.server; }
    QWidget *top() { return m_view->currentWidget(); }

    void intra(const QString &cnp, UserType tip)
    {
        QVERIFY(await(authProvider().loginDirect(cnp, u"demo1234"_s, u"dd"_s, tip)));
    }

    // Pushes the topic list as a teacher or a pupil sees it and waits up to 8 seconds for its
    // first load. The screen is returned even if that time runs out, so a test that depends on the
    // data checks it or polls.
    ForumScreen *lista(bool modElev)
    {
        routerProvider().pushPage([modElev](QWidget *parent) { return new ForumScreen(modElev, false, parent); });
        auto *ecran = qobject_cast<ForumScreen *>(top());
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 8000);
        return ecran;
    }

    // As lista(), for one topic. A load that failed also counts as ended, and
    // detaliuIncarcareEsuata relies on that.
    ForumTemaDetailScreen *detaliu(int idTema, bool modElev)
    {
        routerProvider().pushPage(
            [idTema, modElev](QWidget *parent) { return new ForumTemaDetailScreen(idTema, modElev, parent); });
        auto *ecran = qobject_cast<ForumTemaDetailScreen *>(top());
        if (ecran) {
            // Set before the wait, so that no click made later can open a native file dialog and
            // block the run.
            ecran->setFileDialogs(&m_dialogs);
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 8000);
        }
        return ecran;
    }

    // Writes a file that looks like a PNG by its first eight bytes; the 64 bytes after them are
    // filler, not an image. The length is passed explicitly to QByteArray, and an empty path comes
    // back when the file cannot be written.
    QString png(const QString &nume)
    {
        QFile f(m_dir.filePath(nume));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'x'));
        return f.fileName();
    }

    // Counts the requests of one action since the last clearRequests(), so a test can prove that
    // something was not sent.
    int cereri(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : server().requests())
            n += r.action == action ? 1 : 0;
        return n;
    }

    // Participants' rows have the pupil's CNP as their id, which stays the same when a reload
    // changes the row's position. It gives -1 for a missing pupil or a null list.
    static int randParticipant(kit::ListaCarduri *lista, const QString &cnp)
    {
        return lista ? lista->model()->randCuId(cnp) : -1;
    }

    ParticipantiScreen *participanti()
    {
        routerProvider().pushPage([](QWidget *parent) { return new ParticipantiScreen(1, 11, 5, parent); });
        auto *ecran = qobject_cast<ParticipantiScreen *>(top());
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 8000);
        return ecran;
    }

    // The new-topic form opened from the teacher's list, loaded.
    ForumCreareTemaScreen *formularTemaNoua()
    {
        // The form opens through the list's own button, so the list lies under it and is what the
        // user returns to after saving or leaving.
        ForumScreen *ecran = lista(false);
        if (!ecran)
            return nullptr;
        test_fixture::apasa(ecran, u"temaNoua"_s);
        ForumCreareTemaScreen *form = nullptr;
        // The form is looked up on every poll, because the top page changes only once the click
        // has been handled. The result can be null or still loading, so callers check both.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([&form, this] {
            form = qobject_cast<ForumCreareTemaScreen *>(top());
            return form && !form->stare().loading;
        }, 8000);
        return form;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // One view serves all the tests, with init() bringing it back to its first page between
        // them.
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(1000, 800);
        m_view->show();
    }

    // Destroyed here and not with the other members: those go in reverse order, which would take
    // m_dialogs away while detail screens in the view still point to it.
    void cleanupTestCase() { m_view.reset(); }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
        // Tests create topics, hide replies and remove participants, yet the others count on the
        // demo data. Emptying the stored document discards those changes.
        server().store().setDocument(u"forum"_s, {});
        m_dialogs.pathAnswers.clear();
        // Has to come before the pops: a form or reply with unsaved typing asks before it is left,
        // and that question would keep its page in place.
        test_fixture::renuntaLaModificari(m_view.get());
        while (routerProvider().canPop())
            routerProvider().pop();
        QCoreApplication::processEvents();
        // The teacher is the default user. Tests for a pupil log in again themselves, before they
        // push a page.
        intra(u"2810309044566"_s, UserType::cadre);
    }

    void profesorulVedeDouaScoli()
    {
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        auto *taburi = ecran->findChild<TaburiScoli *>();
        QVERIFY(taburi);
        QCOMPARE(taburi->tabBar()->count(), 2);
        // A school's name may take two lines on its tab.
        QCOMPARE(taburi->tabBar()->tabText(0).replace(u'\n', u' '), u"Liceul Tehnologic Demo"_s);
        saveScreenshot(m_view.get(), u"forum_lista_profesor"_s);
        // The first school's page: its own count, the pinned topic first.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        // Tab 1 belongs to the school whose topics the test knows; the page is read after the
        // click, when it has become the current one.
        QWidget *pagina = taburi->paginaCurenta();
        QTRY_COMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"3 teme"_s});
        QCOMPARE(titluriTemeForum(pagina).first(), u"Tema pentru acasă — fracții"_s);
        QVERIFY(liniiTemeForum(pagina).contains(u"1 mesaj raportat de elevi"_s));
        // Only the reported topic's card carries the orange border.
        {
            auto *l = pagina->findChild<kit::ListaCarduri *>(u"listaTeme"_s);
            // Counts the bordered cards as well as checking them, since the comparisons inside the
            // loop would pass unnoticed if no card had a border.
            int conturate = 0;
            for (int i = 0; i < l->model()->rowCount(); ++i) {
                const kit::RandCard &r = l->model()->rand(i);
                if (r.contur.isValid()) {
                    ++conturate;
                    QCOMPARE(r.contur, QColor(0xFF, 0xA7, 0x26));
                    QCOMPARE(r.linii.last().text, u"1 mesaj raportat de elevi"_s);
                    QCOMPARE(r.linii.last().icon, u"flag"_s);
                }
            }
            QCOMPARE(conturate, 1);
            // Each card's reply count stands in bold over its word.
            const kit::RandCard &prima = l->model()->rand(1);
            // Row 0 is a heading, so the first topic's card is row 1. Its reply count is the
            // card's single badge, with a line break between number and word.
            QVERIFY(prima.pastile);
            QCOMPARE(prima.insigne.size(), 1);
            QVERIFY(prima.insigne.first().text.endsWith(u"\nrăsp."_s));
        }
        // Past years: the topic of last year only.
        test_fixture::apasa(pagina, u"chipAniTrecuti"_s);
        // The tabs and their page are looked up again on each poll, because choosing another year
        // redraws them and the earlier `pagina` may be gone.
        QTRY_COMPARE(titluriTemeForum(ecran->findChild<TaburiScoli *>()->paginaCurenta()),
                     QStringList{u"Recapitulare de vară"_s});
        test_fixture::apasa(ecran->findChild<TaburiScoli *>()->paginaCurenta(), u"chipAnCurent"_s);
    }

    // The teacher's classes are asked beside the topics; when they fail the list still shows,
    // with no error, its year and school tabs taken from the topics.
    void claseleEsuateNuOprescTemele()
    {
        // Injected before the screen is pushed, as the classes are requested while it loads.
        server().injectFault(u"classes"_s, test_fixture::fault(500, R"({"message":"Catalog indisponibil"})"));
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        QVERIFY(!ecran->stare().eroare);
        QVERIFY(!titluriTemeForum(ecran).isEmpty());
        auto *taburi = ecran->findChild<TaburiScoli *>();
        QVERIFY(taburi);
        // Both schools still have their tab, although the request that names the teacher's classes
        // gave nothing.
        QCOMPARE(taburi->tabBar()->count(), 2);
    }

    // A redraw takes each topic's card from the page it replaces, as it was; another order
    // makes them anew, with that order's time line.
    void redesenareaPastreazaCardurile()
    {
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        auto *taburi = ecran->findChild<TaburiScoli *>();
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        QTRY_COMPARE(test_fixture::texte(taburi->paginaCurenta(), u"numarTeme"_s), QStringList{u"3 teme"_s});
        const QStringList titluri = titluriTemeForum(taburi->paginaCurenta());
        const QStringList linii = liniiTemeForum(taburi->paginaCurenta());
        // True when a line starts with the given words. The time line says "ultima activitate" or
        // "creată" depending on the order chosen, which shows which order drew the cards.
        const auto cuInceput = [](const QStringList &l, const QString &inceput) {
            return std::any_of(l.cbegin(), l.cend(), [&](const QString &t) { return t.startsWith(inceput); });
        };
        QVERIFY(cuInceput(linii, u"ultima activitate "_s));

        QWidget *inainte = taburi->paginaCurenta();
        test_fixture::apasa(inainte, u"chipAnCurent"_s);
        // A different page object proves that the redraw took place. Without this wait the two
        // comparisons below could read the old page and pass for no reason.
        QTRY_VERIFY(taburi->paginaCurenta() != inainte);
        QCOMPARE(titluriTemeForum(taburi->paginaCurenta()), titluri);
        QCOMPARE(liniiTemeForum(taburi->paginaCurenta()), linii);

        // An order chosen from its menu ("După data creării", then back, which the settings
        // keep for the next tests).
        const auto ordoneaza = [ecran](int actiune) {
            // Entry 0 orders by last activity and entry 1 by creation date. The action is
            // triggered directly, without opening the menu.
            ecran->findChild<QMenu *>(u"meniuOrdonare"_s)->actions().at(actiune)->trigger();
        };
        ordoneaza(1);
        QTRY_VERIFY(!cuInceput(liniiTemeForum(taburi->paginaCurenta()), u"ultima activitate "_s));
        QVERIFY(cuInceput(liniiTemeForum(taburi->paginaCurenta()), u"creată "_s));
        QCOMPARE(titluriTemeForum(taburi->paginaCurenta()).size(), titluri.size());
        // Puts the stored order back, and the cards must return to exactly the lines they had at
        // the start.
        ordoneaza(0);
        QTRY_COMPARE(liniiTemeForum(taburi->paginaCurenta()), linii);
    }

    // Typing in the search narrows the school's topics as typed, in any case: the headings
    // stay only over topics kept and count those; the count follows, every tab's field shows
    // the text, and clearing it brings every topic back.
    void cautareaRestrangeTemele()
    {
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        auto *taburi = ecran->findChild<TaburiScoli *>();
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        QWidget *pagina = taburi->paginaCurenta();
        QTRY_COMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"3 teme"_s});
        const QStringList toate = titluriTemeForum(pagina);
        auto *camp = pagina->findChild<QLineEdit *>(u"cautare"_s);
        auto *l = pagina->findChild<kit::ListaCarduri *>(u"listaTeme"_s);
        // The rows as shown; each heading must count the topics under it, whether the search
        // kept every row or not.
        const auto randuri = [l] {
            // Gives each row as "title | right-hand text" and adds "wrong count" after a heading
            // whose number is off. The outer loop still visits every topic, so the result is the
            // complete list as shown.
            QStringList out;
            const QList<kit::RandCard> &rs = l->model()->randuri();
            for (qsizetype i = 0; i < rs.size(); ++i) {
                out.append(rs.at(i).titlu + u" | "_s + rs.at(i).dreapta);
                if (!rs.at(i).titluSectiune)
                    continue;
                qsizetype sub = 0;
                // Counts the rows up to the next heading or the end. A heading at 0 with topics at
                // 1 and 2 and another heading at 3 gives sub = 2, so its right-hand text must be
                // "2".
                while (i + 1 + sub < rs.size() && !rs.at(i + 1 + sub).titluSectiune)
                    ++sub;
                if (rs.at(i).dreapta != QString::number(sub))
                    out.append(u"wrong count"_s);
            }
            return out;
        };
        const QStringList inainte = randuri();
        QVERIFY(!inainte.contains(u"wrong count"_s));
        camp->setFocus();
        // Capitals, and a piece that stops inside a word: the search ignores case and matches any
        // part of the title. It ends just before the ă, so it says nothing about letters with
        // marks.
        QTest::keyClicks(camp, u"PENTRU ACAS"_s);
        QTRY_COMPARE(titluriTemeForum(pagina), QStringList{u"Tema pentru acasă — fracții"_s});
        QCOMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"1 teme"_s});
        // One heading and its one topic. The other headings left together with their topics.
        QCOMPARE(l->model()->rowCount(), 2);
        QVERIFY(l->model()->rand(0).titluSectiune);
        QCOMPARE(l->model()->rand(0).dreapta, u"1"_s);
        // All the tabs share one search text, so the field of the school not shown must hold it
        // too.
        for (QLineEdit *c : ecran->findChildren<QLineEdit *>(u"cautare"_s))
            QCOMPARE(c->text(), u"PENTRU ACAS"_s);
        QTest::keyClicks(camp, u"x"_s);
        // With no match the heading goes as well, leaving no row at all.
        QTRY_COMPARE(l->model()->rowCount(), 0);
        QCOMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"0 teme"_s});
        camp->selectAll();
        QTest::keyClick(camp, Qt::Key_Backspace);
        QTRY_COMPARE(titluriTemeForum(pagina), toate);
        QCOMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"3 teme"_s});
        // Compares headings, counts and order with the rows from before the search, not just the
        // titles.
        QCOMPARE(randuri(), inainte);
        // Blanks alone keep every row too.
        QTest::keyClicks(camp, u"  "_s);
        QCOMPARE(randuri(), inainte);
        QCOMPARE(test_fixture::texte(pagina, u"numarTeme"_s), QStringList{u"3 teme"_s});
    }

    // The topics list by keys: Tab from the search reaches the first topic (past its date
    // group's heading), Enter opens it; a failed list read shows the error with a retry that
    // reads it again.
    void listaLaTasteSiEsec()
    {
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        QWidget *pagina = ecran->findChild<TaburiScoli *>()->paginaCurenta();
        auto *l = pagina->findChild<kit::ListaCarduri *>(u"listaTeme"_s);
        QVERIFY(l);
        QTRY_VERIFY(l->model()->rowCount() > 1);
        QCOMPARE(l->model()->rand(0).titluSectiune, true);   // the first date group's heading
        QVERIFY(lista_fixture::tabPana(pagina->findChild<QLineEdit *>(u"cautare"_s), l->vedere()));
        // The keyboard's row starts at 1, as a heading cannot be opened.
        QCOMPARE(l->randCurent(), 1);
        const int id = l->model()->rand(1).id.toInt();
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);
        // The id asked for must be the one of the row Enter was pressed on, which ties the
        // keyboard's row to the right topic.
        QTRY_COMPARE(server().last(u"tema_detaliu"_s).query.queryItemValue(u"id"_s).toInt(), id);
        routerProvider().pop();
        // Going back shows the same list screen, not a new one, so the pointer is still good for
        // the second half of the test.
        QTRY_COMPARE(top(), ecran);

        server().injectFault(u"teme_lista"_s, test_fixture::fault(500, R"({"success":false,"message":"Forum oprit."})"));
        ecran->reincarca();
        QAbstractButton *reincearca = nullptr;
        // The assignment inside the condition runs on every poll, so the button is found as soon
        // as the error is drawn; visibility is checked because it may exist hidden.
        QTRY_VERIFY((reincearca = ecran->findChild<QAbstractButton *>(u"reincearca"_s)) && reincearca->isVisible());
        QVERIFY(!ecran->stare().loading && ecran->stare().eroare);
        QTest::mouseClick(reincearca, Qt::LeftButton);
        // The fault answered one request, so the retry reaches the real handler and clears the
        // error.
        QTRY_VERIFY(!ecran->stare().loading && !ecran->stare().eroare);
        QTRY_VERIFY(!titluriTemeForum(ecran).isEmpty());
    }

    void elevulVedeDoarClasaSa()
    {
        intra(u"6090315047891"_s, UserType::elev);
        ForumScreen *ecran = lista(true);
        QVERIFY(ecran);
        // The controls for opening a topic and for searching a pupil must be absent from the
        // pupil's screen, not just disabled.
        QVERIFY(!ecran->findChild<QAbstractButton *>(u"temaNoua"_s));
        QVERIFY(!ecran->findChild<QToolButton *>(u"cautaElev"_s));
        const QStringList titluri = titluriTemeForum(ecran);
        QCOMPARE(titluri, (QStringList{u"Tema pentru acasă — fracții"_s, u"Lectura de vacanță"_s}));
        // The reported-message count belongs to the teacher's cards; on the pupil's cards it would
        // give a report away.
        QVERIFY(liniiTemeForum(ecran).filter(u"raportat"_s).isEmpty());
    }

    void temaNouaSiValidare()
    {
        auto *form = formularTemaNoua();
        QVERIFY(form && !form->stare().loading);
        auto *clasa = form->findChild<QComboBox *>(u"clasa"_s);
        QCOMPARE(clasa->itemText(0), u"a V-a A — Școala Gimnazială Nr. 1 Demo"_s);
        // The field itself stops at 300 characters, so a longer title cannot reach the request.
        QCOMPARE(form->findChild<QLineEdit *>(u"titlu"_s)->maxLength(), 300);
        // Nothing is filled in yet, and the first complaint is about the class. The title is
        // checked next, and the content after it, as temaNouaEsecuri shows.
        test_fixture::apasa(form, u"deschideTema"_s);
        QTRY_VERIFY(snackuriForum(form).join(u'|').contains(u"Selectați clasa"_s));
        QVERIFY(test_fixture::alegeInLista(clasa, clasa->itemText(0)));
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"titlu"_s), u"   "_s);
        test_fixture::apasa(form, u"deschideTema"_s);
        QTRY_VERIFY(snackuriForum(form).join(u'|').contains(u"Introduceți titlul"_s));
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"titlu"_s), u"  Vizită la muzeu  "_s);
        QTest::keyClicks(form->findChild<QPlainTextEdit *>(u"continut"_s), u"Joi la 10."_s);
        test_fixture::apasa(form, u"deschideTema"_s);
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        // The question already quotes the title without the blanks typed around it, the same form
        // that is sent.
        QVERIFY(intrebare->text().startsWith(u"Creați tema \"Vizită la muzeu\" pentru clasa a V-a A?"_s));
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(qobject_cast<ForumScreen *>(top()));
        const QJsonObject body = server().last(u"tema_creare"_s).json.toObject();
        QCOMPARE(body.value(u"titlu"_s).toString(), u"Vizită la muzeu"_s);
        QCOMPARE(body.value(u"continut"_s).toString(), u"Joi la 10."_s);
        QCOMPARE(body.value(u"id_clasa"_s).toInt(), 11);
        // The test never picks a category, so this is the one the form chose by itself.
        QCOMPARE(body.value(u"id_categorie"_s).toInt(), 1);
        // The list reloaded after the form answered true.
        QTRY_VERIFY(titluriTemeForum(top()).contains(u"Vizită la muzeu"_s));
    }

    // A title typed and not opened as a topic: the back arrow asks; staying keeps it, leaving
    // sends nothing.
    void temaNouaNetrimisaIntreabaLaPlecare()
    {
        auto *form = formularTemaNoua();
        QVERIFY(form && !form->stare().loading);
        auto *titlu = form->findChild<QLineEdit *>(u"titlu"_s);
        titlu->setFocus();
        QTest::keyClicks(titlu, u"Excursie"_s);
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        // The first press of the back arrow must change nothing: same page on top, same text in
        // the field.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(top(), form);
        QCOMPARE(titlu->text(), u"Excursie"_s);
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(qobject_cast<ForumScreen *>(top()));
        // With no such request recorded, last() returns an empty one, so an empty action means
        // that nothing was sent.
        QVERIFY(server().last(u"tema_creare"_s).action.isEmpty());
    }

    // A failed load offers "Reîncearcă"; blank text is refused before any question; a
    // dismissed confirmation sends nothing; a refused creation keeps the form as typed.
    void temaNouaEsecuri()
    {
        ForumScreen *ecran = lista(false);
        QVERIFY(ecran);
        // Injected between the list and the form, which is why this test does not use
        // formularTemaNoua(): that helper leaves no room for it.
        server().injectFault(u"categorii"_s, test_fixture::fault(503, R"({"error":"ocupat"})"));
        test_fixture::apasa(ecran, u"temaNoua"_s);
        ForumCreareTemaScreen *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<ForumCreareTemaScreen *>(top())) && !form->stare().loading);
        QCOMPARE(test_fixture::texte(form, u"textEroare"_s),
                 QStringList{u"Nu s-au putut încărca datele. Verificați conexiunea la internet."_s});
        test_fixture::apasa(form, u"reincearca"_s);
        QTRY_VERIFY(!form->stare().loading && !form->stare().eroare);

        QVERIFY(test_fixture::alegeInLista(form->findChild<QComboBox *>(u"clasa"_s), u"a V-a A — Școala Gimnazială Nr. 1 Demo"_s));
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"titlu"_s), u"Excursie"_s);
        auto *continut = form->findChild<QPlainTextEdit *>(u"continut"_s);
        continut->setFocus();
        // Blanks are typed on purpose: the content counts as empty, and the text typed later lands
        // after them.
        QTest::keyClicks(continut, u"   "_s);
        test_fixture::apasa(form, u"deschideTema"_s);
        QTRY_VERIFY(snackuriForum(form).join(u'|').contains(u"Introduceți conținutul"_s));
        QVERIFY(!form->findChild<QMessageBox *>(u"confirmareCreare"_s));

        QTest::keyClicks(continut, u"Vineri."_s);
        test_fixture::apasa(form, u"deschideTema"_s);
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        QTest::keyClick(intrebare, Qt::Key_Escape);
        QTRY_VERIFY(!intrebare->isVisible());
        // Dismissing the question with Esc must count as a no.
        QCOMPARE(cereri(u"tema_creare"_s), 0);

        demo::Fault refuz = test_fixture::fault(200, R"({"success":false,"message":"Clasa este arhivată."})");
        // Held for 400 ms, so that the saving state lasts long enough to be seen by the checks
        // below.
        refuz.stallMs = 400;
        server().injectFault(u"tema_creare"_s, refuz);
        test_fixture::apasa(form, u"deschideTema"_s);
        intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        // While it saves, the button turns its ring beside "Se creează...".
        auto *deschide = form->findChild<QPushButton *>(u"deschideTema"_s);
        QTRY_COMPARE(deschide->text(), u"Se creează..."_s);
        QVERIFY(deschide->findChild<QWidget *>(u"inelProgres"_s)
                && deschide->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        QTRY_VERIFY(snackuriForum(form).join(u'|').contains(u"Eroare: Clasa este arhivată."_s));
        QTRY_VERIFY(!form->stare().seSalveaza);
        // The ring may be deleted or just hidden once the save ends, and either is accepted.
        QVERIFY(!deschide->findChild<QWidget *>(u"inelProgres"_s)
                || !deschide->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        QCOMPARE(top(), form);
        QCOMPARE(form->findChild<QLineEdit *>(u"titlu"_s)->text(), u"Excursie"_s);
        // Three blanks and then "Vineri.": the form keeps the text exactly as typed, and a refusal
        // does not tidy it.
        QCOMPARE(continut->toPlainText(), u"   Vineri."_s);
        QVERIFY(form->findChild<QPushButton *>(u"deschideTema"_s)->isEnabled());
    }

    // A title typed with markup is shown as typed, in the list and in its tooltip.
    void titlulCuMarcajSeVedeCaText()
    {
        auto *form = formularTemaNoua();
        QVERIFY(form && !form->stare().loading);
        auto *clasa = form->findChild<QComboBox *>(u"clasa"_s);
        QVERIFY(test_fixture::alegeInLista(clasa, clasa->itemText(0)));
        // Contains both a formatting tag and an image tag, so any place that took the title for
        // rich text would change it.
        const QString titlu = u"<b>Teza</b> <img src=x>"_s;
        QTest::keyClicks(form->findChild<QLineEdit *>(u"titlu"_s), titlu);
        QTest::keyClicks(form->findChild<QPlainTextEdit *>(u"continut"_s), u"Joi."_s);
        test_fixture::apasa(form, u"deschideTema"_s);
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(qobject_cast<ForumScreen *>(top()));
        QTRY_VERIFY(titluriTemeForum(top()).contains(titlu));
        // The title is known to be listed from the wait above, so at least one row reaches the
        // comparison with the tooltip.
        for (kit::ListaCarduri *l : top()->findChildren<kit::ListaCarduri *>(u"listaTeme"_s))
            for (const kit::RandCard &r : l->model()->randuri())
                if (r.titlu == titlu)
                    QCOMPARE(r.tooltip, titlu);
    }

    void moderareaProfesorului()
    {
        // Topic 1 holds one reported reply. The test hides it, shows it again and then tries to
        // edit the topic, so each part starts from the state the one before it left.
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        QCOMPARE(test_fixture::texte(ecran, u"textBanner"_s),
                 QStringList{u"Un mesaj a fost raportat de elevi și așteaptă decizia ta (primul în listă)."_s});
        // The reported author's group first, whatever the name.
        QCOMPARE(titluriContributii(ecran, u"autor:"_s).first(), u"Vasile Matei"_s);
        QCOMPARE(anteteRaportate(ecran), QStringList{u"Raportat de 1 elev"_s});
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        // The list is a view of painted rows: no widget a reply.
        QVERIFY(lista->findChildren<QLabel *>().size() <= 2);
        const QList<int> raportate = randuriCuActiune(lista, u"decizie_ascunde"_s);
        QCOMPARE(raportate.size(), 1);
        QCOMPARE(lista_fixture::actiuni(lista, raportate.first()),
                 (QStringList{u"decizie_ignora"_s, u"decizie_ascunde"_s, u"decizie_exclude"_s}));
        // The reported author's group is outlined in orange; the others are not.
        QCOMPARE(lista->model()->rand(0).contur, QColor(0xEF, 0x6C, 0x00));
        // Looks at the author rows alone: the replies and files between them have ids with other
        // prefixes.
        for (int i = 1; i < lista->model()->rowCount(); ++i)
            if (lista->model()->rand(i).id.toString().startsWith(u"autor:"))
                QVERIFY(!lista->model()->rand(i).contur.isValid());
        saveScreenshot(m_view.get(), u"forum_detaliu_profesor"_s);
        demo::Fault lent;
        // With `handler` set the request is really carried out and only its reply is delayed,
        // which is why the header can change to "Ascuns pentru elevi" afterwards.
        lent.handler = true;
        lent.stallMs = 400;
        server().injectFault(u"raportare_decizie"_s, lent);
        QVERIFY(lista_fixture::apasaActiune(lista, raportate.first(), u"decizie_ascunde"_s));
        // While the decision goes, the reply turns a ring in place of its buttons.
        QTRY_VERIFY(contributii(ecran) && [&] {
            for (const kit::RandCard &r : contributii(ecran)->model()->randuri())
                if (r.inel && r.actiuni.isEmpty() && r.id.toString().startsWith(u"raspuns:"))
                    return true;
            return false;
        }());
        // The new header shows that the reload after the decision has been drawn, with the reply
        // still in the teacher's list.
        QTRY_COMPARE(anteteRaportate(ecran), QStringList{u"Ascuns pentru elevi"_s});
        QTRY_VERIFY(snackuriForum(ecran).contains(kVerdeSnackForum + u" Mesajul nu mai este vizibil pentru elevi."_s));
        QVERIFY(ecran->findChildren<QWidget *>(u"bannerRaportari"_s).isEmpty());

        // From the keyboard: the hidden reply's menu brings it back, and the keyboard stays on it.
        lista = contributii(ecran);
        QVERIFY(lista);
        // value(0, -1) gives -1 for an empty result, so a missing button fails the check below
        // instead of reading past the end of the list.
        const int ascuns = randuriCuActiune(lista, u"decizie_reafiseaza"_s).value(0, -1);
        QVERIFY(ascuns >= 0);
        // The reply is remembered by its id, because the reload can give it another row.
        const QVariant idAscuns = lista->model()->rand(ascuns).id;
        QVERIFY(lista_fixture::dinMeniu(lista, ascuns, u"Reafișează"_s));
        // Waits for both the decision and the reload that follows it, and then for the changed
        // header. The keyboard's row is settled only when all of it is done.
        QTRY_VERIFY(!ecran->stare().loading && !ecran->stare().inDecizie && contributii(ecran)
                    && anteteRaportate(ecran) != QStringList{u"Ascuns pentru elevi"_s});
        QCOMPARE(server().last(u"raportare_decizie"_s).json.toObject().value(u"actiune"_s).toString(), u"reafiseaza"_s);
        lista = contributii(ecran);
        QCOMPARE(lista->model()->rand(lista->randCurent()).id, idAscuns);
        // Asks the window which widget holds its focus, not whether the list has it now, so the
        // answer does not depend on the window being active.
        QCOMPARE(lista->vedere()->window()->focusWidget(), lista->vedere());

        // The stand-in refuses to edit a topic that has replies: the refusal shows inside the
        // dialog, which keeps what was typed; never the success word.
        ecran->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(u"editeaza"_s)->trigger();
        // A QPointer, as the dialog may be deleted once it closes at the end of the test.
        QPointer<QDialog> dialog = test_fixture::dialogDeschis(ecran, u"dialogEditareTema"_s);
        QVERIFY(dialog);
        auto *titlu = dialog->findChild<QLineEdit *>(u"titlu"_s);
        titlu->setFocus();
        titlu->selectAll();
        QTest::keyClicks(titlu, u"Alt titlu"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(test_fixture::textAfisat(dialog, u"Tema are răspunsuri și nu mai poate fi modificată."_s));
        QVERIFY(dialog->isVisible());
        QCOMPARE(titlu->text(), u"Alt titlu"_s);
        // The word for success must not appear anywhere, even though the server did answer the
        // request.
        QVERIFY(!snackuriForum(ecran).join(u'|').contains(u"Temă actualizată"_s));
        // What was typed is still unsaved: Esc asks, and leaving closes the dialog.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        // Closed may mean hidden or already deleted; the pointer is tested before it is used.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // A pupil edits her own reply: the dialog waits for the save; a refusal keeps the typing
    // under the server's text, the next save closes it and the topic shows the new text.
    void editingAReplyWaitsForItsSave()
    {
        intra(u"6090315047891"_s, UserType::elev);
        ForumTemaDetailScreen *ecran = detaliu(1, true);
        QVERIFY(ecran);
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        const QList<int> ale = randuriCuActiune(lista, u"editeazaRaspuns"_s);
        // Her topic holds a single reply of her own, and nobody else's offers the edit button to
        // her.
        QCOMPARE(ale.size(), 1);
        QVERIFY(lista_fixture::apasaActiune(lista, ale.first(), u"editeazaRaspuns"_s));
        QPointer<QDialog> dialog = test_fixture::dialogDeschis(ecran, u"dialogEditareRaspuns"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QPlainTextEdit *>(u"continut"_s);
        camp->setFocus();
        camp->selectAll();
        QTest::keyClicks(camp, u"Am refacut exercitiul"_s);
        // The refusal comes after 400 ms, so the test can try to close the dialog while the save
        // is pending.
        server().injectFault(u"raspuns_editare"_s,
                             test_fixture::fault(200, R"({"success": false, "message": "Nu acum."})", 400));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Waits for the request to arrive before testing the hold; earlier, the dialog might not
        // be saving yet.
        QTRY_COMPARE(server().count(u"raspuns_editare"_s), 1);
        test_fixture::verificaTinutInSalvare(dialog, camp);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QTRY_VERIFY(test_fixture::textAfisat(dialog, u"Nu acum."_s));
        QVERIFY(dialog->isVisible());
        // The typed text survives the refusal, so the second save below needs no new typing.
        QCOMPARE(camp->toPlainText(), u"Am refacut exercitiul"_s);
        server().clearFaults();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(server().last(u"raspuns_editare"_s).json.toObject().value(u"continut"_s).toString(),
                 u"Am refacut exercitiul"_s);
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Răspuns actualizat"_s));
        // The row is searched for by its new text, which proves that the topic was read again and
        // not only that the dialog closed.
        QTRY_VERIFY(!ecran->stare().loading && contributii(ecran)
                    && randCuText(contributii(ecran), u"Am refacut exercitiul"_s) >= 0);
    }

    void pinSiLacatRefuzateInRosu_data()
    {
        // The column holds the object name of the menu entry, which the test uses to find the
        // action to trigger.
        QTest::addColumn<QString>("actiune");
        QTest::newRow("pin") << u"pin"_s;
        QTest::newRow("lock") << u"lock"_s;
    }
    void pinSiLacatRefuzateInRosu()
    {
        QFETCH(QString, actiune);
        ForumTemaDetailScreen *ecran = detaliu(3, false);
        QVERIFY(ecran);
        // This refusal has its text under "error", where others use "message"; the notice must
        // show it all the same.
        server().injectFault(u"tema_control"_s,
                             test_fixture::fault(200, R"({"success": false, "error": "Tema nu poate fi modificată acum."})"));
        ecran->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(actiune)->trigger();
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Tema nu poate fi modificată acum."_s));
        // Then it works: the lock hides the reply row and the topic's upload.
        ecran->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(actiune)->trigger();
        // Loading is tested first, so the topic's details are read only after the reload has
        // ended.
        QTRY_VERIFY(!ecran->stare().loading && (actiune == u"lock" ? ecran->stare().detaliu->tema.blocat
                                                                   : ecran->stare().detaliu->tema.fixat));
        if (actiune == u"lock") {
            // The whole reply row goes, not only its Send button, and the menu entry turns into
            // its opposite.
            QVERIFY(!campRaspuns(ecran));
            QVERIFY(!ecran->findChild<QAbstractButton *>(u"incarcaLaTema"_s));
            QCOMPARE(ecran->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(u"lock"_s)->text(),
                     u"Deblochează"_s);
        } else {
            QVERIFY(ecran->findChild<QLabel *>(u"semnFixat"_s));
            // Pinned: the entry undoes it.
            const QAction *pin = ecran->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(u"pin"_s);
            QCOMPARE(pin->text(), u"Anulează fixare"_s);
            // The pin drawn in outline, where the unpinned topic's entry shows it filled.
            const QImage desenat = pin->icon().pixmap(18).toImage().convertToFormat(QImage::Format_ARGB32);
            // Both pictures are drawn at 18 pixels and brought to the same format, so the
            // comparison is of pixels and not of how they are stored.
            QCOMPARE(desenat, kit::pictograma(u"push_pin_outlined"_s, Qt::black, 18)
                                  .pixmap(18)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32));
            // The filled pin must differ, or the check above would also pass if both names drew
            // the same picture.
            QVERIFY(desenat
                    != kit::pictograma(u"push_pin"_s, Qt::black, 18)
                           .pixmap(18)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32));
        }
    }

    // A refused post uploads nothing: the failure shows, text and attachment stay.
    void postareRefuzataNuIncarcaFisierul()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        // Answers the one file dialog that the attach button opens.
        m_dialogs.pathAnswers = {png(u"fisa.png"_s)};
        test_fixture::apasa(ecran, u"ataseaza"_s);
        QTRY_COMPARE(test_fixture::texte(ecran, u"numeAtasament"_s), QStringList{u"fisa.png"_s});
        QTRY_VERIFY(campRaspuns(ecran));
        scrie(campRaspuns(ecran), u"Vedeți fișa"_s);
        server().injectFault(u"raspuns_postare"_s, test_fixture::fault(200, R"({"success": false, "error": "Nu acum."})"));
        test_fixture::apasa(ecran, u"trimite"_s);
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Nu acum."_s));
        // The reply is posted first and the file follows it, so a refused post has to stop before
        // the upload.
        QCOMPARE(cereri(u"fisier_upload"_s), 0);
        QTRY_VERIFY(!ecran->stare().seTrimite);
        // The full path is kept, which lets the second attempt send the same file without picking
        // it again.
        QCOMPARE(ecran->stare().atasament, m_dir.filePath(u"fisa.png"_s));
        QTRY_VERIFY(campRaspuns(ecran));
        // The field may have been redrawn by the failure, so it is looked up again and must still
        // hold the text, letters outside ASCII included.
        QCOMPARE(campRaspuns(ecran)->toPlainText(), u"Vedeți fișa"_s);
        QCOMPARE(server().last(u"raspuns_postare"_s).json.toObject().value(u"continut"_s).toString(), u"Vedeți fișa"_s);
        // Sent again: the reply, then its file, then "Trimis".
        test_fixture::apasa(ecran, u"trimite"_s);
        QTRY_VERIFY(snackuriForum(ecran).contains(kVerdeSnackForum + u" Trimis"_s));
        QCOMPARE(cereri(u"fisier_upload"_s), 1);
        // The attachment is cleared after its upload, so another press of Send cannot send it
        // twice.
        QVERIFY(!ecran->stare().atasament);
        // What was sent is gone from the box: nothing is left to send twice or to ask about.
        QTRY_VERIFY(campRaspuns(ecran));
        QCOMPARE(campRaspuns(ecran)->toPlainText(), QString());
    }

    // An answer that says nothing of "success" is done: the post shows "Trimis" and empties
    // the field, an edit of a reply closes its dialog with the green notice.
    void scrieriFaraSuccessSuntFacute()
    {
        intra(u"6090315047891"_s, UserType::elev);
        ForumTemaDetailScreen *ecran = detaliu(1, true);
        QVERIFY(ecran);
        QTRY_VERIFY(campRaspuns(ecran));
        QPlainTextEdit *camp = campRaspuns(ecran);
        // The height with a single line of text, the measure for the checks on growth below.
        const int unRand = camp->height();
        camp->setFocus();
        scrie(camp, u"Am terminat"_s);
        // Five more lines make six in all, more than the field is allowed to show.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(camp, Qt::Key_Return);
            scrie(camp, u"încă un rând"_s);
        }
        // The field grew to four lines, and no further.
        QTRY_VERIFY(camp->height() > 3 * (unRand - 14));
        QVERIFY(camp->height() < 5 * (unRand - 14) + 14);
        // Valid JSON with no "success" key: only an explicit refusal counts as a failure.
        server().injectFault(u"raspuns_postare"_s, test_fixture::fault(200, R"({"mesaj": "ok"})"));
        test_fixture::apasa(ecran, u"trimite"_s);
        QTRY_VERIFY(snackuriForum(ecran).contains(kVerdeSnackForum + u" Trimis"_s));
        QTRY_VERIFY(campRaspuns(ecran));
        QCOMPARE(campRaspuns(ecran)->toPlainText(), QString());

        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        const QList<int> ale = randuriCuActiune(lista, u"editeazaRaspuns"_s);
        // She has several replies by now, counting the one just posted, so the test takes the
        // first and does not ask for exactly one.
        QVERIFY(!ale.isEmpty());
        // The reply's row: its date first, its text under it whole, never cut to a line.
        const kit::RandCard &rand = lista->model()->rand(ale.first());
        QVERIFY2(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"_s).match(rand.titlu).hasMatch(),
                 qPrintable(rand.titlu));
        QCOMPARE(rand.linii.size(), 1);
        QCOMPARE(rand.linii.first().randuriMaxime, 0);
        QVERIFY(rand.tooltip.isEmpty());
        QVERIFY(lista_fixture::apasaActiune(lista, ale.first(), u"editeazaRaspuns"_s));
        QPointer<QDialog> dialog = test_fixture::dialogDeschis(ecran, u"dialogEditareRaspuns"_s);
        QVERIFY(dialog);
        auto *text = dialog->findChild<QPlainTextEdit *>(u"continut"_s);
        // Typing starts at the end, so the words are added to the old text and do not replace it.
        text->moveCursor(QTextCursor::End);
        scrie(text, u" (refăcut)"_s);
        // Even an empty object counts as done, the barest answer that is still JSON.
        server().injectFault(u"raspuns_editare"_s, test_fixture::fault(200, "{}"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Răspuns actualizat"_s));
    }

    void fisierPreaMareRefuzat()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        QFile f(m_dir.filePath(u"mare.png"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 1.5 MB is 1,572,864 bytes, and this file has 1,572,865, signature included: one byte
        // over. Divided by 1024 that is 1536.001, which the notice rounds to 1536.0 KB.
        f.write(QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(1572865 - 8, 'x'));
        // Closed before it is picked, so the bytes still buffered are on disk and the size read is
        // the real one.
        f.close();
        m_dialogs.pathAnswers = {f.fileName()};
        test_fixture::apasa(ecran, u"incarcaLaTema"_s);
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Fișierul depășește limita de 1,5 MB (1536.0 KB)"_s));
        // The size is checked before anything is sent, and the screen does not stay in its sending
        // state.
        QCOMPARE(cereri(u"fisier_upload"_s), 0);
        QVERIFY(!ecran->stare().seTrimite);
    }

    // A picked file that cannot be read: the reply's picker says its choice failed, the topic's
    // upload gives the refusal alone; neither keeps or sends the file.
    void fisierNecititRefuzat()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        // This file is never created; its path alone stands for one deleted between the choice and
        // the reading.
        const QString lipsa = m_dir.filePath(u"sters.png"_s);
        m_dialogs.pathAnswers = {lipsa};
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"ataseaza"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Eroare selectare fișier: Fișierul nu poate fi citit."_s));
        QVERIFY(!ecran->stare().atasament);
        // The first answer has been used up by the reply's picker, so the topic's upload needs its
        // own.
        m_dialogs.pathAnswers = {lipsa};
        test_fixture::apasa(ecran, u"incarcaLaTema"_s);
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Fișierul nu poate fi citit."_s));
        QCOMPARE(cereri(u"fisier_upload"_s), 0);
    }

    // A failed load shows its text in place of the topic until the refresh button loads it.
    void detaliuIncarcareEsuata()
    {
        server().injectFault(u"tema_detaliu"_s, test_fixture::fault(503, R"({"success": false, "error": "Forum indisponibil"})"));
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        // The helper returns when loading ends, whether it went well or not, so the error is
        // already set here.
        QVERIFY(ecran->stare().eroare);
        QCOMPARE(test_fixture::texte(ecran, u"eroareTema"_s), QStringList{*ecran->stare().eroare});
        QVERIFY(!ecran->stare().eroare->isEmpty());
        // None of the topic's parts may show beside the error: no list, no reply field and no
        // menu.
        QVERIFY(!contributii(ecran));
        QVERIFY(!campRaspuns(ecran));
        QVERIFY(!ecran->findChild<QToolButton *>(u"meniuTema"_s)->isVisible());
        server().clearFaults();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().loading && contributii(ecran));
        // A later success must remove both the stored error and its text on the screen.
        QVERIFY(!ecran->stare().eroare);
        QVERIFY(test_fixture::texte(ecran, u"eroareTema"_s).isEmpty());
        QVERIFY(ecran->findChild<QToolButton *>(u"meniuTema"_s)->isVisible());
        QTRY_VERIFY(campRaspuns(ecran));
    }

    // A reload's failure that answers after a newer reload is dropped: the topic the newer one
    // read stays, with no error over it.
    void detaliuEsecVechiIgnorat()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran && contributii(ecran));
        // Forgets the read made when the screen opened, so the two reloads below are counted from
        // zero.
        server().clearRequests();
        server().injectFault(u"tema_detaliu"_s,
                             test_fixture::fault(503, R"({"success": false, "error": "Forum indisponibil"})", 300));
        auto *reincarca = ecran->findChild<QToolButton *>(u"reincarca"_s);
        QTest::mouseClick(reincarca, Qt::LeftButton);
        // The first reload must already hold the injected failure before the second click.
        // Otherwise the second request could take it, and the order under test would be lost.
        QTRY_COMPARE(server().pendingStalls(), 1);
        QTest::mouseClick(reincarca, Qt::LeftButton);
        QTRY_COMPARE(cereri(u"tema_detaliu"_s), 2);
        // The old failure has to arrive before the checks, since a test that ended sooner would
        // never see whether it was dropped.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QTRY_VERIFY(!ecran->stare().loading);
        QVERIFY(!ecran->stare().eroare);
        QVERIFY(test_fixture::texte(ecran, u"eroareTema"_s).isEmpty());
        QVERIFY(contributii(ecran));
    }

    // A file with no text is uploaded to the topic, without a reply id; the topic's own upload
    // refused by the server shows its text in red and leaves the screen as it was.
    void atasamentFaraTextSiIncarcareRefuzata()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        m_dialogs.pathAnswers = {png(u"schema.png"_s)};
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"ataseaza"_s), Qt::LeftButton);
        QTRY_COMPARE(test_fixture::texte(ecran, u"numeAtasament"_s), QStringList{u"schema.png"_s});
        QTRY_VERIFY(campRaspuns(ecran));
        // With a file attached the text becomes optional, and the field says so. Once the file is
        // sent, the usual hint returns.
        QCOMPARE(campRaspuns(ecran)->placeholderText(), u"Scrie un răspuns (opțional)..."_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriForum(ecran).contains(kVerdeSnackForum + u" Trimis"_s));
        // No empty reply is posted to carry the file; the upload goes alone.
        QCOMPARE(cereri(u"raspuns_postare"_s), 0);
        QCOMPARE(cereri(u"fisier_upload"_s), 1);
        {
            const demo::RecordedRequest r = server().last(u"fisier_upload"_s);
            // The upload is a multipart form, so its fields have to be split out with the boundary
            // from the Content-Type header before one can be looked for.
            const QList<demo::FormField> form = demo::parseMultipart(r.body, r.header("Content-Type"));
            QVERIFY(!demo::formText(form, u"id_raspuns"_s));
        }
        QVERIFY(!ecran->stare().atasament);
        QTRY_VERIFY(!ecran->stare().loading && campRaspuns(ecran));
        QCOMPARE(campRaspuns(ecran)->placeholderText(), u"Scrie un răspuns..."_s);

        // From here on the counts concern the topic's own upload, not the reply's attachment.
        server().clearRequests();
        server().injectFault(u"fisier_upload"_s, test_fixture::fault(200, R"({"success": false, "error": "Spațiu epuizat."})"));
        m_dialogs.pathAnswers = {png(u"alta.png"_s)};
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"incarcaLaTema"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriForum(ecran).contains(kRosuSnackForum + u" Spațiu epuizat."_s));
        QTRY_VERIFY(!ecran->stare().seTrimite);
        // Nothing was added to the topic, so a refused upload does not read it again.
        QCOMPARE(cereri(u"tema_detaliu"_s), 0);
        QVERIFY(!snackuriForum(ecran).join(u'|').contains(u"Fișier încărcat"_s));
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"incarcaLaTema"_s)
                    && ecran->findChild<QPushButton *>(u"incarcaLaTema"_s)->isEnabled());

        // A cancelled dialog starts nothing and leaves the button enabled.
        server().clearFaults();
        server().clearRequests();
        // An empty path is what a cancelled dialog returns.
        m_dialogs.pathAnswers = {QString()};
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"incarcaLaTema"_s), Qt::LeftButton);
        // The answer being used up proves that the dialog was really asked, so the two checks
        // after it are not passed by a click that did nothing.
        QTRY_VERIFY(m_dialogs.pathAnswers.isEmpty());
        QCOMPARE(cereri(u"fisier_upload"_s), 0);
        QVERIFY(!ecran->stare().seTrimite);
    }

    // A document the system cannot open: its address goes to the clipboard, with the notice.
    void fisierNedeschisMergeInClipboard_data()
    {
        QTest::addColumn<bool>("deschis");
        QTest::newRow("opened") << true;
        QTest::newRow("not opened") << false;
    }
    void fisierNedeschisMergeInClipboard()
    {
        QFETCH(bool, deschis);
        QList<QUrl> cerute;
        // Takes the place of the system's opener: it notes each address asked for and answers as
        // the data row says, so no outside program starts.
        platform::setUrlOpenerForTests([&cerute, deschis](const QUrl &url) {
            cerute.append(url);
            return deschis;
        });
        // A known text, so an unchanged clipboard can be told from one that was overwritten.
        QGuiApplication::clipboard()->setText(u"altceva"_s);
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        kit::CardClic *rand = nullptr;
        // Rows of an earlier drawing may still exist, so the row must be visible as well as carry
        // the file's name.
        for (kit::CardClic *c : ecran->findChildren<kit::CardClic *>(u"randFisier"_s))
            if (c->isVisible() && test_fixture::textAfisat(c, u"Fise_fractii.pdf"_s))
                rand = c;
        QVERIFY(rand);
        QTest::mouseClick(rand, Qt::LeftButton);
        // The opener refers to this test's local list, so it is taken out as soon as the click has
        // used it.
        platform::setUrlOpenerForTests({});
        QCOMPARE(cerute.size(), 1);
        QVERIFY(cerute.first().scheme().startsWith(u"http"_s));
        const QString aviz = u"Nu s-a putut deschide automat. URL copiat în clipboard."_s;
        if (deschis) {
            // When the file opens, there is neither a notice nor a change to the clipboard.
            QVERIFY(!snackuriForum(ecran).join(u'|').contains(aviz));
            QCOMPARE(QGuiApplication::clipboard()->text(), u"altceva"_s);
        } else {
            QTRY_VERIFY(snackuriForum(ecran).contains(forum_ui::kPortocaliuForum.name() + u' ' + aviz));
            QCOMPARE(QGuiApplication::clipboard()->text(), cerute.first().toString());
        }
    }

    void elevulRaporteaza_data()
    {
        QTest::addColumn<int>("idTema");
        QTest::addColumn<QStringList>("motive");
        // Topic 1 has reasons of its own; motiveleImplicite covers the built-in ones.
        QTest::newRow("topic's own reasons") << 1 << QStringList{u"Jignește un coleg"_s, u"Răspuns copiat"_s, u"Altceva"_s};
    }
    void elevulRaporteaza()
    {
        QFETCH(int, idTema);
        intra(u"6090315047891"_s, UserType::elev);
        ForumTemaDetailScreen *ecran = detaliu(idTema, true);
        QVERIFY(ecran);
        // The moderation menu exists in the pupil's screen but stays hidden, so visibility is what
        // is checked.
        QVERIFY(!ecran->findChild<QToolButton *>(u"meniuTema"_s)->isVisible());
        // Only the classmate's reply carries the flag: not the teacher's, not her own.
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        const QList<int> steaguri = randuriCuActiune(lista, u"raporteaza"_s);
        QCOMPARE(steaguri.size(), 1);
        QCOMPARE(lista->model()->rand(steaguri.first()).id, QVariant(u"raspuns:3"_s));
        saveScreenshot(m_view.get(), u"forum_detaliu_elev"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, steaguri.first(), u"raporteaza"_s));
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogRaportare"_s);
        QVERIFY(dialog);
        QStringList texte;
        for (QRadioButton *r : dialog->findChildren<QRadioButton *>())
            texte.append(r->text());
        // QTEST compares with the "motive" column of the current data row, order included.
        QTEST(texte, "motive");
        auto *trimite = dialog->findChild<QAbstractButton *>(u"trimiteProfesorului"_s);
        // Nothing can be sent until a reason is chosen; none is chosen in advance.
        QVERIFY(!trimite->isEnabled());
        dialog->findChildren<QRadioButton *>().first()->click();
        QVERIFY(trimite->isEnabled());
        trimite->click();
        QTRY_VERIFY(snackuriForum(ecran).contains(
            kVerdeSnackForum + u" Am trimis mesajul profesorului. Nu îl mai vezi în discuție."_s));
        QVERIFY(contributii(ecran));
        QCOMPARE(contributii(ecran)->model()->randCuId(u"raspuns:3"_s), -1);
        // One read in all, the one that opened the topic: the reported reply is taken out of the
        // list on the spot, without a reload.
        QCOMPARE(cereri(u"tema_detaliu"_s), 1);
    }

    // The report holds through its sending: Esc and the close button wait while the stand-in
    // holds the reply; a success closes it with the message, a refusal or an HTTP error keeps
    // the reason chosen under the dialog's text.
    void theReportWaitsForItsAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        // The status matters for the two failures alone; the accepted case always answers 200.
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void theReportWaitsForItsAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        intra(u"6090315047891"_s, UserType::elev);
        ForumTemaDetailScreen *ecran = detaliu(5, true);
        QVERIFY(ecran);
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        QVERIFY(lista_fixture::apasaActiune(lista, randuriCuActiune(lista, u"raporteaza"_s).first(), u"raporteaza"_s));
        QPointer<QDialog> dialog = test_fixture::dialogDeschis(ecran, u"dialogRaportare"_s);
        QVERIFY(dialog);
        QRadioButton *motiv = dialog->findChildren<QRadioButton *>().first();
        motiv->setFocus();
        // Space chooses the reason from the keyboard and leaves the focus on it, where the helper
        // then tries its keys.
        QTest::keyClick(motiv, Qt::Key_Space);
        QVERIFY(motiv->isChecked());
        server().injectFault(u"raspuns_raporteaza"_s,
                             acceptat ? test_fixture::fault(200, R"({"success": true})", 400)
                                      : test_fixture::fault(status, R"({"success": false})", 400));
        // Taken just before the click, so the wait below sees this one report arrive.
        const int inainte = server().count(u"raspuns_raporteaza"_s);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"trimiteProfesorului"_s), Qt::LeftButton);
        QTRY_COMPARE(server().count(u"raspuns_raporteaza"_s), inainte + 1);
        test_fixture::verificaTinutInSalvare(dialog, motiv);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(server());
        if (acceptat) {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Am trimis mesajul profesorului."_s));
            return;
        }
        // Both failures give the same text of the dialog's own, since neither reply brings a
        // message.
        QTRY_COMPARE(test_fixture::texte(dialog, u"eroareRaportare"_s),
                     QStringList{u"Raportarea nu a putut fi trimisă acum. Încearcă din nou peste câteva minute."_s});
        QVERIFY(dialog->isVisible());
        QVERIFY(motiv->isChecked());
        // The button works again, so the pupil can retry with the reason already chosen.
        QVERIFY(dialog->findChild<QAbstractButton *>(u"trimiteProfesorului"_s)->isEnabled());
        dialog->reject();
    }

    void motiveleImplicite()
    {
        // Topic 5 brings no reasons of its own; Ana reports Matei's reply there.
        intra(u"6090315047891"_s, UserType::elev);
        ForumTemaDetailScreen *ecran = detaliu(5, true);
        QVERIFY(ecran);
        // From the keyboard: the reply's menu offers the report.
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        QCOMPARE(randuriCuActiune(lista, u"raporteaza"_s).size(), 1);
        QVERIFY(lista_fixture::dinMeniu(lista, randuriCuActiune(lista, u"raporteaza"_s).first(), u"Raportează mesajul"_s));
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogRaportare"_s);
        QVERIFY(dialog);
        QStringList texte;
        for (QRadioButton *r : dialog->findChildren<QRadioButton *>())
            texte.append(r->text());
        QCOMPARE(texte, (QStringList{u"Jignește sau batjocorește"_s, u"Limbaj sau imagine nepotrivită"_s,
                                     u"Spam / fără legătură cu tema"_s, u"Altceva"_s}));
        // A refusal keeps the dialog open with the message inside it.
        server().injectFault(u"raspuns_raporteaza"_s, test_fixture::fault(200, R"({"success": false})"));
        // The last reason is taken here, where elevulRaporteaza takes the first, so both ends of
        // the list are shown to enable sending.
        dialog->findChildren<QRadioButton *>().last()->click();
        dialog->findChild<QAbstractButton *>(u"trimiteProfesorului"_s)->click();
        QTRY_COMPARE(test_fixture::texte(dialog, u"eroareRaportare"_s),
                     QStringList{u"Raportarea nu a putut fi trimisă acum. Încearcă din nou peste câteva minute."_s});
        // The dialog is still open, so the test closes it before init() starts to pop pages.
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }

    // The switch follows the state as loaded: Dinu (deactivated) by a click on it, Matei
    // (active) from the keyboard by the row's menu; each ends with a reload. A refusal shows
    // in red and changes nothing.
    void participantiComutate()
    {
        ParticipantiScreen *ecran = participanti();
        QVERIFY(ecran);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran, u"listaParticipanti"_s);
        QVERIFY(lista);
        QCOMPARE(test_fixture::texte(ecran, u"titlu"_s).value(0), u"Participanți (4)"_s);
        const int dinu = randParticipant(lista, u"5091203044567"_s);
        QVERIFY(dinu >= 0);
        // The state stands in the subtitle and in the crossed-out name. The name is semi-bold, not
        // bold.
        QCOMPARE(lista->model()->rand(dinu).subtitlu, u"Dezactivat"_s);
        QVERIFY(lista->model()->rand(dinu).titluTaiat);
        QVERIFY(lista->model()->rand(dinu).titluSemiBold && !lista->model()->rand(dinu).titluBold);
        saveScreenshot(m_view.get(), u"forum_participanti"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, dinu, u"comuta"_s));
        // The request names the opposite of the state shown: a deactivated pupil is sent as
        // "activeaza".
        QTRY_COMPARE(server().last(u"participant_control"_s).json.toObject().value(u"actiune"_s).toString(),
                     u"activeaza"_s);
        QCOMPARE(server().last(u"participant_control"_s).json.toObject().value(u"cnp_elev"_s).toString(),
                 u"5091203044567"_s);
        // The row is found again by CNP on each poll, because the reload may move it.
        QTRY_VERIFY(!ecran->stare().loading
                    && lista->model()->rand(randParticipant(lista, u"5091203044567"_s)).subtitlu == u"Activ"_s);

        const int matei = randParticipant(lista, u"5081112043216"_s);
        QVERIFY(matei >= 0);
        QVERIFY(lista_fixture::dinMeniu(lista, matei, u"Dezactivează"_s));
        QTRY_COMPARE(server().last(u"participant_control"_s).json.toObject().value(u"actiune"_s).toString(),
                     u"dezactiveaza"_s);
        QTRY_VERIFY(!ecran->stare().loading
                    && lista->model()->rand(randParticipant(lista, u"5081112043216"_s)).subtitlu == u"Dezactivat"_s);

        server().injectFault(u"participant_control"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Tema este arhivată."})"));
        // Counted before the refused switch: an equal count after the notice shows that no reload
        // followed.
        const int cereriLista = cereri(u"participanti_lista"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, randParticipant(lista, u"5081112043216"_s), u"comuta"_s));
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Tema este arhivată."_s));
        QCOMPARE(cereri(u"participanti_lista"_s), cereriLista);
        // Matei was deactivated just above. The refused click asked to activate him, so the row
        // must still say "Dezactivat".
        QCOMPARE(lista->model()->rand(randParticipant(lista, u"5081112043216"_s)).subtitlu, u"Dezactivat"_s);
    }

    // A failed load shows its text in place of the list; the refresh button loads again.
    void participantiIncarcareEsuata()
    {
        // Injected before the screen opens, so that its very first read fails.
        server().injectFault(u"participanti_lista"_s, test_fixture::fault(503, R"({"error":"Serverul e ocupat."})"));
        ParticipantiScreen *ecran = participanti();
        QVERIFY(ecran);
        QTRY_VERIFY(ecran->findChild<QWidget *>(u"eroareLista"_s)->isVisible());
        QCOMPARE(test_fixture::texte(ecran, u"eroareLista"_s).value(0), *ecran->stare().eroare);
        QVERIFY(!ecran->stare().eroare->isEmpty());
        // The title counts the pupils held in the state, which is none after a failed read.
        QCOMPARE(test_fixture::texte(ecran, u"titlu"_s).value(0), u"Participanți (0)"_s);
        test_fixture::apasa(ecran, u"reincarca"_s);
        // The single fault is spent, so the refresh gets the topic's four participants.
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().participanti.size() == 4);
        QVERIFY(!ecran->findChild<QWidget *>(u"eroareLista"_s)->isVisible());
    }

    // "Adaugă" offers the class's pupils who are not in the topic; a failed read of the class
    // opens no dialog; with everyone in, a notice and no dialog.
    void participantiAdaugate()
    {
        ParticipantiScreen *ecran = participanti();
        QVERIFY(ecran);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran, u"listaParticipanti"_s);
        QVERIFY(lista);
        // The name is read while he is still listed, to compare later with the one the dialog
        // offers.
        const QString numeMatei = lista->model()->rand(randParticipant(lista, u"5081112043216"_s)).titlu;
        test_fixture::apasa(ecran, u"adauga"_s);
        // All the pupils of the class already take part, so there is nobody to offer.
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Toți elevii clasei sunt deja adăugați"_s));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogAdaugaParticipant"_s));

        server().injectFault(u"elevi_clasa"_s, test_fixture::fault(403, R"({"error":"Nu predați la această clasă."})"));
        test_fixture::apasa(ecran, u"adauga"_s);
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u" Eroare: "_s));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogAdaugaParticipant"_s));

        // Matei leaves the topic on the server; the reloaded list no longer holds him.
        QJsonObject doc = server().store().document(u"forum"_s);
        // Keeps everyone except the pair of topic 1 and Matei: he may take part in other topics,
        // and those entries must not be lost.
        QJsonArray ramasi;
        for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
            if (!(p.toObject().value(u"id_tema"_s).toInt() == 1
                  && p.toObject().value(u"elev_cnp"_s).toString() == u"5081112043216"))
                ramasi.append(p);
        doc.insert(u"participanti"_s, ramasi);
        // The store is changed behind the screen's back, so the screen still shows four pupils
        // until the refresh below.
        server().store().setDocument(u"forum"_s, doc);
        test_fixture::apasa(ecran, u"reincarca"_s);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().participanti.size() == 3);
        test_fixture::apasa(ecran, u"adauga"_s);
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogAdaugaParticipant"_s);
        QVERIFY(dialog);
        auto *elevi = dialog->findChild<QListWidget *>(u"eleviClasa"_s);
        // The offer is the class minus the participants, which leaves exactly the pupil just
        // removed.
        QCOMPARE(elevi->count(), 1);
        QCOMPARE(elevi->item(0)->text(), numeMatei);
        elevi->setFocus();
        elevi->setCurrentRow(0);
        // Enter on a name adds the pupil at once; the dialog has no separate save step here.
        QTest::keyClick(elevi, Qt::Key_Return);
        QTRY_VERIFY(snackuriForum(ecran).join(u'|').contains(u"Participant adăugat"_s));
        QCOMPARE(server().last(u"participant_adauga"_s).json.toObject().value(u"cnp_elev"_s).toString(),
                 u"5081112043216"_s);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().participanti.size() == 4);
        QVERIFY(randParticipant(lista, u"5081112043216"_s) >= 0);
    }

    void vizualizatorul()
    {
        ForumTemaDetailScreen *ecran = detaliu(1, false);
        QVERIFY(ecran);
        // A pupil's picture shows in its row once fetched; Enter on the row opens it.
        kit::ListaCarduri *lista = contributii(ecran);
        QVERIFY(lista);
        const int rand = lista_fixture::rand(lista, u"rezolvare_ex3.png"_s);
        QVERIFY(rand >= 0);
        // The row keeps 220 pixels for the picture before it is fetched, so its arrival does not
        // push the rows below.
        QCOMPARE(lista->model()->rand(rand).inaltimeImagine, 220);
        // The list is asked for on each poll, as the picture's arrival may redraw it. For the same
        // reason it is read once more afterwards.
        QTRY_VERIFY(!contributii(ecran)->model()->rand(rand).imagine.isNull());
        lista = contributii(ecran);
        lista->vedere()->setFocus();
        lista->setRandCurent(rand);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ImageViewerScreen *>(top()));
        auto *viewer = qobject_cast<ImageViewerScreen *>(top());
        // The zoom is tried only on a loaded picture.
        QTRY_VERIFY(viewer->findChild<forum_ui::ImagineForum *>()->incarcata());
        QTest::mouseDClick(viewer->vedere(), Qt::LeftButton, {}, QPoint(100, 40));
        QTRY_VERIFY(!viewer->animatieInCurs());
        // The point under the cursor stays in place: the shift is the point times (1 - 2.5), so
        // (100, 40) gives (-150, -60). Check on x: 100 * 2.5 - 150 = 100.
        QCOMPARE(viewer->transformare(), TransformareZoom(2.5, QPointF(-150, -60)));
        saveScreenshot(m_view.get(), u"forum_vizualizator"_s);
        // Double-clicked at another point on purpose: the way back does not depend on the place,
        // it returns to no zoom and no shift.
        QTest::mouseDClick(viewer->vedere(), Qt::LeftButton, {}, QPoint(300, 200));
        QTRY_VERIFY(!viewer->animatieInCurs());
        QCOMPARE(viewer->transformare(), TransformareZoom());
    }
};

QTEST_MAIN(TstForumScreens)
#include "tst_forum_screens.moc"
