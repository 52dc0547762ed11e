/*
 * Drives the MRU screen, its block tables and its drill-down dialogs with clicks, keys and wheel
 * turns, against a demo server whose replies a test can replace with injected ones. Most tests
 * open a screen that has already received its results, act on widgets found by object name, then
 * compare the screen's state, the widgets' texts and the requests the server recorded. The tests
 * share one server, one fake file dialog, one list of opened paths and the signed-in account;
 * init() resets the first three before each test. The account is set once as mru, so a test that
 * signs in as a school must sign in as mru again before it ends.
 */
#include "screens/mru/mru_screen.h"

#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/machete_minister_unitate_screen.h"
#include "screens/mru/mru_bloc.h"
#include "screens/mru/mru_bloc_model.h"
#include "screens/mru/mru_sursa_detaliu.h"
#include "screens/mru/mru_t4_detaliu.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/banda_an.h"
#include "widgets/card_pliabil.h"
#include "widgets/lista_pliabila.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Searches the whole subtree under root, so nested cards are found too. The result is null when no
// card of that name exists.
kit::CardPliabil *cardMru(QWidget *root, const QString &nume)
{
    return root->findChild<kit::CardPliabil *>(nume);
}

// Titles come in the order in which the band's labels were created, and the comparisons with
// expected column lists depend on that order.
QStringList titluriBanda(kit::ListaPliabila *l)
{
    QStringList t;
    for (QLabel *et : l->banda()->findChildren<QLabel *>(u"titluColoana"_s))
        t.append(et->text());
    return t;
}

// Reads only the lines listed at the moment, so after a search or a filter the result holds just
// the units that are left, in list order.
QStringList titluriLinii(kit::ListaPliabila *l)
{
    QStringList t;
    for (kit::CardPliabil *c : l->linii())
        t.append(c->titlu()->text());
    return t;
}

// A separator is an action as well and would add an empty text, so the sizes compared by the
// callers would count it.
QStringList textMeniu(QMenu *m)
{
    QStringList t;
    for (QAction *a : m->actions())
        t.append(a->text());
    return t;
}

} // namespace

// The HR service screen against the stand-in: years, templates, downloads, the block tables
// and the drill-downs; and a school's own check.
class TstMruScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Stands in for the real file dialogs. A test queues the paths to hand out in pathAnswers and
    // reads from requests what the screen asked for, including the suggested file name.
    platform::FakeFileDialogs m_dialoguri;
    QTemporaryDir m_dir;
    // Local paths the screen asked the desktop to open, filled by the opener installed in
    // initTestCase().
    QStringList m_deschise;

    // Gives a shown screen whose first results have arrived, so the tests can look up cards and
    // buttons at once. A test that needs another first reply must inject it before calling this,
    // because the screen starts loading by itself.
    std::unique_ptr<MruScreen> ecranGata()
    {
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        // On failure the QTRY macros run a bare "return;", which does not compile in a function
        // returning a pointer. The lambda gives them a void function to leave; the failure is
        // still recorded, and the screen is returned either way.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value(), 10000); }();
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sign-in is awaited before any screen is built, since the screens' requests are made
        // under this account.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        // Replaces the desktop opener, so that opening a saved file starts no outside program and
        // only records its path. Returning true reports the opening as done.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    // The installed opener captures this object, so it is taken out before the object goes away.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // A failed check leaves its test function at once, skipping any clean-up written further
        // down. Clearing here, before each test, keeps its faults, recorded requests and queued
        // answers from reaching the next one.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
        m_deschise.clear();
    }

    void startsOnTheCurrentYearWithItsTemplates()
    {
        auto e = ecranGata();
        QCOMPARE(e->stare().idAles, 5);
        // The label holds a slash, which matters later: the zip's suggested name is made from it.
        QCOMPARE(e->anEticheta(), u"2025/2026"_s);
        auto *taburi = e->findChild<QTabWidget *>(u"taburiMachete"_s);
        QCOMPARE(taburi->count(), 6);
        QCOMPARE(taburi->tabText(2), u"Lipsuri"_s);
        QVERIFY(cardMru(e.get(), u"fisier_T1"_s)->deschis());
        QVERIFY(!cardMru(e.get(), u"fisier_T2"_s)->deschis());
        // corp() stays null until a card is first unfolded, so code that reads a card's content
        // has to unfold it first.
        QVERIFY(!cardMru(e.get(), u"fisier_T2"_s)->corp());   // folded cards build nothing
        QVERIFY(test_fixture::clicAntetCard(cardMru(e.get(), u"fisier_T5"_s)));
        QVERIFY(cardMru(e.get(), u"fisier_T5"_s)->deschis());
        QVERIFY(e->findChild<QLabel *>(u"faraFoi"_s));
        // 31 names are folded at first, 2 unfolded; the unknown group is in no card.
        QVERIFY(!cardMru(e.get(), u"faraAuxiliar"_s)->deschis());
        QVERIFY(cardMru(e.get(), u"faraNedidactic"_s)->deschis());
        QVERIFY(cardMru(e.get(), u"grup_CL"_s)->titlu()->text().endsWith(u" — 2 unități"_s));
        // An unfolded card's names stand one a line in one text.
        auto *nedidactic = cardMru(e.get(), u"faraNedidactic"_s)->corp()->findChild<QLabel *>(u"liniiUnitati"_s);
        QVERIFY(nedidactic);
        // The expected count is read from the demo store and not written here, so the fixture can
        // gain or lose units without breaking the test. Names are joined by line breaks: three
        // names hold two breaks and split into three parts.
        QCOMPARE(nedidactic->text().split(u'\n').size(),
                 m_demo.server.store().document(u"mru_machete"_s).value(u"rezultate"_s).toObject()
                     .value(u"lipsuri"_s).toObject().value(u"fara_nedidactic"_s).toArray().size());
        QVERIFY(e->findChild<QWidget *>(u"normeIndisponibile"_s));
        saveScreenshot(e.get(), u"mru_machete"_s);
    }

    void aControlTileShowsItsStateBeforeTheLabelAndItsValueAtTheEnd()
    {
        auto e = ecranGata();
        auto *taburi = e->findChild<QTabWidget *>(u"taburiMachete"_s);
        // Clicks the middle of the second tab's own rectangle, as a user would, so the change of
        // page goes through the tab bar.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        QTRY_COMPARE(taburi->currentIndex(), 1);
        auto *card = e->findChild<kit::CardPliabil *>(u"control_ok"_s);
        QVERIFY(card);
        auto *stare = card->findChild<QLabel *>(u"stareControl"_s);
        // Waits until the label is really on screen, because positions read before the layout has
        // run would not mean anything.
        QTRY_VERIFY(stare && stare->isVisible());
        // A widget's own x() is relative to its direct parent. Mapping both labels to the card
        // gives two numbers that can be compared even if their parents differ.
        const int xStare = stare->mapTo(card, QPoint()).x();
        const int xTitlu = card->titlu()->mapTo(card, QPoint()).x();
        QVERIFY2(xStare < xTitlu, qPrintable(QString::number(xStare) + u" >= "_s + QString::number(xTitlu)));
    }

    void aReplyForAYearNoLongerChosenIsDropped()
    {
        auto e = ecranGata();
        // The label "vechi" marks the reply meant for year 3. If that reply were accepted after
        // year 6 is chosen, the year label checked at the end would show it.
        m_demo.server.injectFault(u"mru_rezultate"_s, fault(200, R"({"success":true,"data":{"an_scolar":"vechi"}})", 800));
        QVERIFY(test_fixture::alegeValoareInLista(e->findChild<QComboBox *>(u"ani"_s), 3));
        // Choosing another year empties the results at once, before any reply, so figures of the
        // former year never stand under the new one.
        QVERIFY(!e->stare().rezultate);
        // The request for year 6 must get the server's normal reply, so the injected one is
        // withdrawn before the second choice.
        m_demo.server.clearFaults();
        QVERIFY(test_fixture::alegeValoareInLista(e->findChild<QComboBox *>(u"ani"_s), 6));
        QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value() && !e->stare().incarcare, 10000);
        // Without this wait the checks below could pass simply because the outdated reply had not
        // arrived yet.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(e->stare().idAles, 6);
        QCOMPARE(e->anEticheta(), u"2026-2027"_s);
        auto *avertisment = e->findChild<kit::BandaAvertisment *>();
        QVERIFY(avertisment->isVisible());
        QCOMPARE(avertisment->text(), u"Anul 2026-2027 nu este încă închis: încadrările unităților sunt provizorii."_s);
    }

    void downloadsAWorkbookAndTheZip()
    {
        auto e = ecranGata();
        auto *t2 = e->findChild<QPushButton *>(u"descarca_T2"_s);
        auto *t1 = e->findChild<QPushButton *>(u"descarca_T1"_s);
        auto *zip = e->findChild<QPushButton *>(u"descarcaZip"_s);
        QVERIFY(t2 && t1 && zip->isEnabled());
        // The upper-case extension checks that letter case is ignored: T2.XLSX must be kept and
        // not become T2.XLSX.xlsx.
        const QString cale = m_dir.filePath(u"T2.XLSX"_s);
        // Answers are used up in order: the first path goes to the workbook, the second to the
        // zip. The second has no extension on purpose, so that the screen has to add it.
        m_dialoguri.pathAnswers = {cale, m_dir.filePath(u"toate"_s)};
        m_demo.server.injectFault(u"mru_descarca"_s, fault(200, "PK\x03\x04 stand-in", 600));
        t2->click();
        // click() runs its handlers before it returns, so the checks from here on see the download
        // while it is still running.
        QVERIFY(t2->property("descarca").toBool());
        // One download runs at a time: the other buttons are disabled meanwhile, but only the one
        // that was clicked carries the "descarca" mark.
        QVERIFY(!t1->isEnabled() && !zip->isEnabled() && !zip->property("descarca").toBool());
        // The turning ring stands only in the running file's button.
        QVERIFY(t2->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!t1->findChild<QWidget *>(u"inelProgres"_s) && !zip->findChild<QWidget *>(u"inelProgres"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!e->stare().descarcare, 10000);
        QVERIFY(QFile::exists(cale));   // already .XLSX: kept as chosen
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"T2_total2.xlsx"_s);
        m_demo.server.clearFaults();

        // The ring may outlive the end of the download by a turn of the event loop, so its removal
        // is awaited and not checked at once.
        QTRY_VERIFY(!t2->findChild<QWidget *>(u"inelProgres"_s));
        zip->click();
        QVERIFY(zip->findChild<QWidget *>(u"inelProgres"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!e->stare().descarcare, 10000);
        // Workbooks and the zip share one endpoint. Leaving out the "fisier" parameter is what
        // asks for all the templates together.
        QVERIFY(!m_demo.server.last(u"mru_descarca"_s).query.hasQueryItem(u"fisier"_s));
        // The year's "/" makes no folder in the suggested name, and ".zip" is added.
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Machete_normare_2025_2026_completate.zip"_s);
        QVERIFY(QFile::exists(m_dir.filePath(u"toate.zip"_s)));
        // Children are kept in creation order, so the last bar is the newest one; the workbook's
        // download may have left its own bar before it.
        auto *bar = e->findChildren<kit::SnackBar *>().last();
        QCOMPARE(bar->text(), u"Salvat: "_s + QDir::toNativeSeparators(m_dir.filePath(u"toate.zip"_s)));

        // The bar's button goes through the opener set in initTestCase(). The list holds exactly
        // one path, so saving alone, as for T2.XLSX, opened nothing.
        bar->buton()->click();
        QCOMPARE(m_deschise, QStringList{m_dir.filePath(u"toate.zip"_s)});
    }

    // Each row pairs a year label with the file name it must give. Every refused character becomes
    // one underscore and the rest stays: in "2025: final" only the colon changes, which gives
    // "2025_ final" with its blank.
    void theZipNameKeepsTheYearLabelAsWritten_data()
    {
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("nume");
        QTest::newRow("blanks and dots kept") << u"2025 - 2026 rev.2"_s
                                              << u"Machete_normare_2025 - 2026 rev.2_completate.zip"_s;
        QTest::newRow("a folder separator") << u"2025\\2026"_s << u"Machete_normare_2025_2026_completate.zip"_s;
        QTest::newRow("a refused character") << u"2025: final"_s << u"Machete_normare_2025_ final_completate.zip"_s;
    }
    void theZipNameKeepsTheYearLabelAsWritten()
    {
        QFETCH(QString, eticheta);
        QFETCH(QString, nume);
        // The reply carries a year label and no templates at all. That is enough for the screen to
        // count as loaded and for the zip button to be enabled.
        const QByteArray raspuns = QJsonDocument(QJsonObject{
            {u"success"_s, true}, {u"data"_s, QJsonObject{{u"an_scolar"_s, eticheta}}}}).toJson(QJsonDocument::Compact);
        // Injected before the screen is built, because the first results are requested as soon as
        // it opens.
        m_demo.server.injectFault(u"mru_rezultate"_s, fault(200, raspuns));
        auto e = ecranGata();
        m_demo.server.clearFaults();
        m_dialoguri.pathAnswers = {QString()};
        auto *zip = e->findChild<QPushButton *>(u"descarcaZip"_s);
        QTRY_VERIFY(zip->isEnabled());
        zip->click();
        QTRY_VERIFY_WITH_TIMEOUT(!e->stare().descarcare, 10000);
        // The name is read from the request the fake dialog recorded, so the test does not depend
        // on a file being written.
        QCOMPARE(m_dialoguri.requests.last().suggestedName, nume);
    }

    void yearsThatCannotBeLoadedLeaveNothingToCompute()
    {
        m_demo.server.injectFault(u"mru_ani"_s, fault(500, R"({"success":false,"message":"Anii nu se pot citi."})"));
        // Built by hand and not with ecranGata(), which waits for results that cannot come here.
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        QTRY_VERIFY_WITH_TIMEOUT(e->findChild<QLabel *>(u"eroare"_s), 10000);
        QCOMPARE(e->findChild<QLabel *>(u"eroare"_s)->text(), u"Anii nu se pot citi."_s);
        // With no list of years there is no chosen year, and the loading state must end too, or
        // the screen would seem to be working forever.
        QVERIFY(!e->stare().idAles && !e->stare().incarcare);
        QVERIFY(!e->findChild<QPushButton *>(u"descarcaZip"_s)->isEnabled());
        m_demo.server.clearFaults();
        QTest::mouseClick(e->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        // Computing needs a chosen year, so the click sends no request for results. The count
        // covers the whole test, as init() cleared the recorded requests, so it also shows that
        // opening the screen sent none.
        QCOMPARE(m_demo.server.count(u"mru_rezultate"_s), 0);
        QCOMPARE(e->findChild<QLabel *>(u"eroare"_s)->text(), u"Anii nu se pot citi."_s);
    }

    void failedTemplatesShowTheirMessageAndComputeAgain()
    {
        // The reply has status 200, yet its body says success:false. The body decides, so this
        // must be treated as a failure just like an error status.
        m_demo.server.injectFault(u"mru_rezultate"_s,
                                  fault(200, R"({"success":false,"message":"Calculul nu a reușit."})"));
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        QTRY_VERIFY_WITH_TIMEOUT(e->findChild<QLabel *>(u"eroare"_s), 10000);
        QCOMPARE(e->findChild<QLabel *>(u"eroare"_s)->text(), u"Calculul nu a reușit."_s);
        // A failure leaves neither results nor a running load; the zip button below depends on
        // results being there.
        QVERIFY(!e->stare().rezultate && !e->stare().incarcare);
        QVERIFY(!e->findChild<QPushButton *>(u"descarcaZip"_s)->isEnabled());
        // The top bar stays usable: a new computation brings the templates.
        m_demo.server.clearFaults();
        QTest::mouseClick(e->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        // Results alone are not enough: the load must be over as well before the tabs and buttons
        // are compared.
        QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value() && !e->stare().incarcare, 10000);
        QTRY_VERIFY(!e->findChild<QLabel *>(u"eroare"_s));
        QCOMPARE(e->findChild<QTabWidget *>(u"taburiMachete"_s)->count(), 6);
        QVERIFY(e->findChild<QPushButton *>(u"descarcaZip"_s)->isEnabled());
    }

    void aFailedDownloadWritesNothing()
    {
        auto e = ecranGata();
        m_demo.server.injectFault(u"mru_descarca"_s, fault(500, R"({"success":false,"message":"Indisponibil."})"));
        e->findChild<QPushButton *>(u"descarca_T1"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!e->stare().descarcare, 10000);
        // The path is asked for only after the content has arrived, so a failed download never
        // brings up the save dialog and leaves no empty file behind.
        QVERIFY(m_dialoguri.requests.isEmpty());
        QCOMPARE(e->findChildren<kit::SnackBar *>().last()->text(), u"Descărcarea nu a reușit: Indisponibil."_s);
    }

    void blockTablesScrollTogetherAndOfferTheirMenu()
    {
        auto e = ecranGata();
        e->resize(1400, 420);
        QVERIFY(test_fixture::clicAntetCard(cardMru(e.get(), u"fisier_T4"_s)));
        QVERIFY(cardMru(e.get(), u"fisier_T4"_s)->deschis());
        QList<MruBloc *> blocuri;
        // Picks the T4 blocks whose title speaks of TOTAL 4. The totals card is left out by name,
        // because it offers no menu and is looked up separately further down.
        for (MruBloc *b : e->findChildren<MruBloc *>()) {
            if (b->objectName() != u"tot_T4"
                && b->card()->titlu()->text().contains(u"TOTAL 4"_s))
                blocuri.append(b);
        }
        QVERIFY(!blocuri.isEmpty());
        MruBloc *b = blocuri.first();
        QVERIFY(test_fixture::clicAntetCard(b->card()));
        QVERIFY(b->card()->deschis());
        // The tables of a block exist only once its card is unfolded, so stanga() is null until
        // then.
        QTRY_VERIFY(b->stanga());
        // The last two arguments choose the cell: 2 and 1 give the entry "2. Învățători — urban".
        // With both left out, as below, the menu has two entries in place of three. Asking for the
        // second menu must not destroy this one, which is still measured afterwards.
        QMenu *celula = b->meniu(QPoint(), 0, 2, 1);
        QCOMPARE(textMeniu(celula).size(), 3);
        QVERIFY(textMeniu(celula).at(0).startsWith(u"Celula „2. Învățători — urban”"_s));
        QCOMPARE(textMeniu(b->meniu(QPoint(), 0, std::nullopt, std::nullopt)).size(), 2);
        // Tall entries with their icons at 18, as the block's header sizes its texts.
        for (QAction *a : celula->actions())
            QCOMPARE(celula->actionGeometry(a).height(), 48);
        QCOMPARE(celula->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, celula), 18);
        // Applies the size and weight to the font the label already has. The two are equal only if
        // nothing changes, that is, if the label had that size and weight before.
        QCOMPARE(b->card()->titlu()->font(), kit::fontLaMarime(b->card()->titlu()->font(), 13, kit::Greutate::normal));
        QCOMPARE(b->card()->subtitlu()->font(), kit::fontLaMarime(b->card()->subtitlu()->font(), 11.5));
        auto *tot = e->findChild<MruBloc *>(u"tot_T4"_s);
        QVERIFY(tot);
        QCOMPARE(tot->card()->titlu()->font(), kit::fontLaMarime(tot->card()->titlu()->font(), 13, kit::Greutate::bold));

        // A block of T1 has no check entry; the totals card has no menu.
        for (MruBloc *x : e->findChildren<MruBloc *>(u"tot_T1"_s))
            QVERIFY(!x->meniu(QPoint(), 0, 1, 1));

    }

    void bothPartsScrollTogether()
    {
        // The block is built alone from hand-made rows, with no screen and no server, so the
        // height and the number of rows are known exactly.
        MruBloc::Param p;
        p.categorii = {u"A"_s, u"B"_s};
        for (int r = 1; r <= 20; ++r)
            p.randuri.append(QJsonObject{{u"rand"_s, r}, {u"total"_s, r}, {u"urban"_s, QJsonArray{1, 2}},
                                         {u"rural"_s, QJsonArray{3, 4}}});
        p.deschis = true;
        QWidget fereastra;
        fereastra.resize(900, 300);
        auto *b = new MruBloc(p, &fereastra);
        fereastra.show();
        // A scroll bar cuts any value above its maximum, so there must be room for the positions
        // set below.
        QTRY_VERIFY(b->stanga()->verticalScrollBar()->maximum() > 100);
        QCOMPARE(b->stanga()->height(), 72 + 200);
        // The right part is taller by exactly its horizontal scroll bar, so the bar takes no room
        // from the rows. With a bar of 15 the heights would be 272 and 287, and both row areas
        // would still be equal.
        QCOMPARE(b->dreapta()->height(), 72 + 200 + b->dreapta()->horizontalScrollBar()->sizeHint().height());
        // Both rows' areas are as tall, so they scroll over one range and the last rows stay in line.
        QCOMPARE(b->stanga()->viewport()->height(), b->dreapta()->viewport()->height());
        QCOMPARE(b->stanga()->verticalScrollBar()->maximum(), b->dreapta()->verticalScrollBar()->maximum());
        QVERIFY(b->derulare()->isVisible());
        // The two tables and the separate bar form one group. Each of the three is moved in turn,
        // since a link that works from one side may be missing from another.
        b->stanga()->verticalScrollBar()->setValue(90);
        QCOMPARE(b->dreapta()->verticalScrollBar()->value(), 90);
        QCOMPARE(b->derulare()->value(), 90);
        b->dreapta()->verticalScrollBar()->setValue(40);
        QCOMPARE(b->stanga()->verticalScrollBar()->value(), 40);
        b->derulare()->setValue(120);
        QCOMPARE(b->dreapta()->verticalScrollBar()->value(), 120);
        // Scrolled to the end with the wheel over the categories: the frozen part follows to the
        // same last row.
        for (int i = 0; i < 20; ++i) {
            // An angle of -120 is one wheel notch downwards, and twenty of them are meant to run
            // past the end. The event is sent to the viewport, as that is the widget that receives
            // the wheel in a scroll area.
            QWheelEvent roata(QPointF(50, 100), b->dreapta()->viewport()->mapToGlobal(QPointF(50, 100)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(b->dreapta()->viewport(), &roata);
        }
        QTRY_COMPARE(b->dreapta()->verticalScrollBar()->value(), b->dreapta()->verticalScrollBar()->maximum());
        QCOMPARE(b->stanga()->verticalScrollBar()->value(), b->dreapta()->verticalScrollBar()->value());
        // Equal scroll values do not prove equal rows if the row heights differ. Asking each table
        // which row lies on its last visible pixel does.
        QCOMPARE(b->stanga()->rowAt(b->stanga()->viewport()->height() - 1),
                 b->dreapta()->rowAt(b->dreapta()->viewport()->height() - 1));
    }

    void aBlockOfZerosAndItsToggle()
    {
        MruBloc::Param p;
        p.bloc = QJsonObject{{u"de_la_rand"_s, 1}, {u"la_rand"_s, 2}, {u"de_la"_s, u"D"_s}, {u"la"_s, u"I"_s}};
        p.categorii = {u"A"_s};
        // Zero comes in two forms, the number 0 and the text "0", and both must count as no data.
        // The second row also lacks its urban and rural lists, which must be accepted.
        p.randuri = {QJsonObject{{u"rand"_s, 1}, {u"total"_s, 0}, {u"urban"_s, QJsonArray{0}}, {u"rural"_s, QJsonArray{}}},
                     QJsonObject{{u"rand"_s, 2}, {u"total"_s, u"0"_s}}};
        p.deschis = true;
        MruBloc b(p);
        b.show();
        // Both rows are zero and hidden at first, so the block shows a notice where the rows would
        // be.
        QVERIFY(b.findChild<QLabel *>(u"blocGol"_s)->isVisible());
        // The button names what the next click will do, not what is shown now, so its text changes
        // with each click.
        QCOMPARE(b.comutator()->text(), u"Arată și rândurile cu 0"_s);
        b.comutator()->click();
        QCOMPARE(b.comutator()->text(), u"Arată doar rândurile cu date"_s);
        QCOMPARE(b.model()->rowCount(), 2);
        // A zero that is present in the list shows as a dot. The next column belongs to "rural",
        // whose list is empty, so it has no value and stays blank.
        QCOMPARE(b.model()->index(0, MruBlocModel::NB_FIXE).data().toString(), u"·"_s);
        QCOMPARE(b.model()->index(0, MruBlocModel::NB_FIXE + 1).data().toString(), QString());   // short list
        QVERIFY(!b.meniu(QPoint(), 0, 1, 1));   // no callbacks, no menu
    }

    void theDrillDownsSearchCopyAndOpenAUnit()
    {
        auto e = ecranGata();
        // Opens the dialog directly, without going through the block's menu. The number 60 must
        // reach the server as the "rand" parameter.
        e->machete().detaliuT4(60);
        auto *t4 = qobject_cast<MruT4Detaliu *>(e->machete().dialog());
        QTRY_VERIFY_WITH_TIMEOUT(t4->incarcat(), 10000);
        QCOMPARE(m_demo.server.last(u"mru_t4_detaliu"_s).query.queryItemValue(u"rand"_s), u"60"_s);
        t4->filtru()->click();
        // The copied text follows the filter: units that are not listed are not copied either. The
        // difference is staffing less template, 1,50 - 3 = -1,50, written with a decimal comma.
        QVERIFY(t4->tsv().contains(u"Școala Gimnazială Nr. 5 Demo\turban\t3\t1,50\t-1,50\n"_s));
        QVERIFY(!t4->tsv().contains(u"Liceul Teoretic Demo"_s));
        // The units as lines under the band's columns, their figures right under the titles.
        kit::ListaPliabila *unitati = t4->unitati()->lista();
        QCOMPARE(titluriBanda(unitati), (QStringList{u"Unitatea"_s, u"Machetă"_s, u"Încadrare"_s, u"Diferență"_s}));
        QCOMPARE(titluriLinii(unitati), (QStringList{u"Școala Gimnazială Nr. 1 Demo"_s, u"Grădinița Nr. 3 Demo"_s,
                                                     u"Școala Gimnazială Nr. 5 Demo"_s}));
        kit::CardPliabil *nr5 = unitati->linii().at(2);
        QCOMPARE(nr5->subtitlu()->text(), u"urban · CL · 1 catedre"_s);
        const QList<QLabel *> titluri = unitati->banda()->findChildren<QLabel *>(u"titluColoana"_s);
        // Object names of a line's figures, in column order without the first column. Figure k
        // therefore belongs under title k + 1, as title 0 is the unit's name.
        const QList<std::pair<QString, QString>> celule{
            {u"macheta"_s, u"3"_s}, {u"incadrare"_s, u"1,50"_s}, {u"diferenta"_s, u"-1,50"_s}};
        for (qsizetype k = 0; k < celule.size(); ++k) {
            auto *celula = nr5->findChild<QLabel *>(celule.at(k).first);
            QVERIFY2(celula, qPrintable(celule.at(k).first));
            QCOMPARE(celula->text(), celule.at(k).second);
            // Labels and titles have different parents, so both are mapped to the list before
            // comparing. The retry gives the layout time to settle.
            QTRY_COMPARE(celula->mapTo(unitati, QPoint()).x(), titluri.at(k + 1)->mapTo(unitati, QPoint()).x());
            QCOMPARE(celula->width(), titluri.at(k + 1)->width());
        }
        // A surplus is written with its plus sign, and a difference as small as 0,01 is enough to
        // keep a unit in the filtered list.
        QCOMPARE(unitati->linii().at(0)->findChild<QLabel *>(u"diferenta"_s)->text(), u"+0,01"_s);
        // The table of posts is made only when its line is opened; none may exist yet.
        QVERIFY(!t4->findChild<QTableView *>(u"catedre"_s));

        // Keys: Down to a line, Enter opens it in place; Up and Enter opens another beside it.
        unitati->linii().at(0)->sageata()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), nr5->sageata());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(t4->unitati()->deschise(), QList<int>{2});
        QTableView *catedre = nr5->findChild<QTableView *>(u"catedre"_s);
        QVERIFY(catedre && catedre->isVisible());
        QCOMPARE(catedre->horizontalHeader()->height(), 32);
        QVERIFY(catedre->rowHeight(0) >= 28 && catedre->rowHeight(0) <= 48);
        QVERIFY(nr5->findChild<QPushButton *>(u"deschideUnitatea"_s)->isVisible());
        QCOMPARE(nr5->findChild<QLabel *>(u"categorieUnitate"_s)->text(), u"Profesori: 3 / 1,50"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(t4->unitati()->deschise(), (QList<int>{1, 2}));
        QCOMPARE(t4->findChildren<QTableView *>(u"catedre"_s).size(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(t4->unitati()->deschise(), QList<int>{2});
        // A click on a line's header opens it too.
        QTest::mouseClick(unitati->linii().at(0)->titlu(), Qt::LeftButton);
        QCOMPARE(t4->unitati()->deschise(), (QList<int>{0, 2}));
        saveScreenshot(e.get(), u"mru_t4"_s);
        // A search that lists nothing says so in place of the lines.
        test_fixture::tasteaza(t4->cautare(), u"nu există"_s);
        QTRY_VERIFY(unitati->linii().isEmpty());
        QVERIFY(unitati->textGol()->isVisible());
        QCOMPARE(unitati->textGol()->text(), u"Nicio unitate."_s);
        QTest::keyClick(t4, Qt::Key_Escape);
        // dialog() gives null once the dialog is closed, so the next one can be opened and fetched
        // the same way.
        QTRY_VERIFY(!e->machete().dialog());

        // The last value of the cell, 2, is the one that arrives at the server as "mediu".
        e->machete().sursa(CelulaMacheta{u"T1"_s, u"CL.2"_s, 10, 1, std::nullopt, 2});
        auto *s = qobject_cast<MruSursaDetaliu *>(e->machete().dialog());
        QTRY_VERIFY_WITH_TIMEOUT(s->incarcat(), 10000);
        QCOMPARE(m_demo.server.last(u"mru_celula_detaliu"_s).query.queryItemValue(u"mediu"_s), u"2"_s);
        // People matched in two units: both open at once; a unit matched by its name stays folded.
        kit::ListaPliabila *surse = s->unitati()->lista();
        QCOMPARE(titluriBanda(surse), (QStringList{u"Unitatea"_s, u"Valoare"_s}));
        QTest::keyClicks(s->cautare(), u"an"_s);
        QCOMPARE(titluriLinii(surse), (QStringList{u"Școala Gimnazială Nr. 1 Demo"_s, u"Școala Gimnazială Nr. 2 Demo"_s}));
        QCOMPARE(s->unitati()->deschise(), (QList<int>{0, 1}));
        QCOMPARE(s->findChildren<QTableView *>(u"randuriSursa"_s).size(), 2);
        // Numeric headings to the right; "mod" a size smaller; names semi-bold.
        const QAbstractItemModel *oameni = s->findChild<QTableView *>(u"randuriSursa"_s)->model();
        // The role may also carry a vertical alignment, so only the right-hand flag is kept for
        // the comparison.
        QCOMPARE(oameni->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        QCOMPARE(oameni->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::Alignment());
        const auto font = [oameni](int k) { return oameni->index(0, k).data(Qt::FontRole).value<QFont>(); };
        // A QFont gives -1 for the unit it was not set in. For fonts set in pixels both point
        // sizes are -1 and the first comparison is false, so the second one decides.
        QVERIFY(font(2).pointSizeF() < font(1).pointSizeF() || font(2).pixelSize() < font(1).pixelSize());
        QCOMPARE(font(0).weight(), QFont::DemiBold);
        QCOMPARE(font(1).weight(), QFont::Normal);
        s->cautare()->clear();
        QTest::keyClicks(s->cautare(), u"nr. 2"_s);
        QCOMPARE(titluriLinii(surse), QStringList{u"Școala Gimnazială Nr. 2 Demo"_s});
        QCOMPARE(s->unitati()->deschise(), QList<int>{0});   // the only one listed
        s->cautare()->clear();
        QTest::keyClicks(s->cautare(), u"demo"_s);
        QCOMPARE(surse->linii().size(), 3);
        // All three units match by their names and none is the only one listed, so all stay
        // folded.
        QVERIFY(s->unitati()->deschise().isEmpty());
        s->cautare()->clear();
        QTest::keyClicks(s->cautare(), u"vlad"_s);
        // The search picks units, not rows: one matching person lists the unit, and then everybody
        // in it is copied, while people of units that are not listed are left out.
        QVERIFY(s->tsv().contains(u"Enache Ioana"_s));   // every row of the listed unit
        QVERIFY(!s->tsv().contains(u"Ionescu"_s));
        QVERIFY(s->tsv().contains(u"\t18\t1\n"_s));
        const QList<QPushButton *> deschide = s->findChildren<QPushButton *>(u"deschideUnitatea"_s);
        QCOMPARE(deschide.size(), 1);   // listed for a person: unfolded
        // The button closes the dialog, moves the screen to its second section and hands over the
        // unit to preselect there, 102.
        deschide.first()->click();
        QTRY_VERIFY(!e->machete().dialog());
        QCOMPARE(e->stare().sectiune, 1);
        QCOMPARE(e->stare().unitatePreselectata, 102);
        QVERIFY(e->findChild<QWidget *>(u"panouIncadrari"_s));
        QCOMPARE(e->findChild<VeridanAppBar *>()->titlu(), u"Încadrările unităților — serviciul MRU"_s);
    }

    // A failed drill-down shows only its message: the TOTAL 4 check closes by a click outside
    // it, the source detail by its close button.
    void aFailedDrillDownShowsItsMessage()
    {
        auto e = ecranGata();
        m_demo.server.injectFault(u"mru_t4_detaliu"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Rândul nu există."})"));
        e->machete().detaliuT4(60);
        // A closed dialog is deleted, and a QPointer then turns null by itself. The wait below
        // relies on that; a plain pointer would be left dangling.
        QPointer<MruDialog> t4 = e->machete().dialog();
        // The server's text begins with "Exception: ", which is cut off before the message is
        // shown.
        QTRY_COMPARE_WITH_TIMEOUT(t4->eroare(), u"Rândul nu există."_s, 10000);
        QCOMPARE(t4->findChild<QLabel *>(u"eroareDialog"_s)->text(), u"Rândul nu există."_s);
        QVERIFY(!t4->findChild<QWidget *>(u"inchide"_s));
        // The dialog widget reaches beyond its visible panel, so a point near its corner counts as
        // a click outside the panel.
        QTest::mouseClick(t4, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!t4);

        m_demo.server.injectFault(u"mru_celula_detaliu"_s,
                                  fault(200, R"({"success":false,"message":"Celula nu are sursă."})"));
        e->machete().sursa(CelulaMacheta{u"T1"_s, u"CL.2"_s, 10, 1, std::nullopt, 2});
        QPointer<MruDialog> s = e->machete().dialog();
        QTRY_COMPARE_WITH_TIMEOUT(s->eroare(), u"Celula nu are sursă."_s, 10000);
        QWidget *inchide = s->findChild<QWidget *>(u"inchide"_s);
        QVERIFY(inchide && inchide->isVisible());
        QTest::mouseClick(inchide, Qt::LeftButton);
        QTRY_VERIFY(!s);
        // Failed drill-downs must leave the screen behind them in the section where it was.
        QCOMPARE(e->stare().sectiune, 0);
    }

    // The school's check: a failed computation in red in place of the tabs; "Recalculează" again.
    void aSchoolsFailedCheckRetries()
    {
        // The school's check runs under a school account, so the shared sign-in is changed here
        // and put back at the end of the test.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        m_demo.server.injectFault(u"machete_mec"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Încadrarea lipsește."})"));
        MacheteMinisterUnitateScreen e(5, nullptr, [] {});
        e.resize(1200, 800);
        e.show();
        QTRY_VERIFY_WITH_TIMEOUT(!e.incarcare(), 10000);
        QCOMPARE(e.findChild<QLabel *>(u"eroare"_s)->text(), u"Încadrarea lipsește."_s);
        // The tab bar stays over the message, only its first tab usable.
        auto *bara = e.findChild<QTabWidget *>(u"taburiMachete"_s);
        QVERIFY(bara && bara->isVisible());
        QCOMPARE(bara->count(), 3);
        QCOMPARE(bara->tabText(2), u"Explicații"_s);
        // Without results only the first tab has something to show, the message itself; the others
        // are enabled again by a successful computation.
        QVERIFY(bara->isTabEnabled(0) && !bara->isTabEnabled(1) && !bara->isTabEnabled(2));
        QVERIFY(bara->isAncestorOf(e.findChild<QLabel *>(u"eroare"_s)));
        QCOMPARE(e.findChild<VeridanAppBar *>()->titlu(), u"Verificare machete minister"_s);
        m_demo.server.clearFaults();
        auto *reincarca = e.findChild<QAbstractButton *>(u"reincarca"_s);
        QVERIFY(reincarca->isEnabled());
        QTest::mouseClick(reincarca, Qt::LeftButton);
        // The message must be gone and the computation finished at the same moment; the message
        // alone could disappear as soon as the new attempt starts.
        QTRY_VERIFY_WITH_TIMEOUT(!e.findChild<QLabel *>(u"eroare"_s) && !e.incarcare(), 10000);
        QTRY_VERIFY(e.findChild<QTabWidget *>(u"taburiMachete"_s)->isTabEnabled(2));
        // The school's name is added to the title after a successful computation; after the
        // failure above the title stood without it.
        QCOMPARE(e.findChild<VeridanAppBar *>()->titlu(), u"Verificare machete minister — Școala Gimnazială Nr. 1 Demo"_s);
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
    }

    void aSchoolChecksItsOwnTemplates()
    {
        bool inchis = false;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        MacheteMinisterUnitateScreen e(5, nullptr, [&inchis] { inchis = true; });
        e.resize(1200, 800);
        e.show();
        QTRY_VERIFY_WITH_TIMEOUT(!e.incarcare(), 10000);
        QCOMPARE(e.findChild<VeridanAppBar *>()->titlu(), u"Verificare machete minister — Școala Gimnazială Nr. 1 Demo"_s);
        QCOMPARE(e.findChild<QTabWidget *>()->count(), 3);
        // A school sees the same templates and drill-downs as the service, but gets no download
        // buttons.
        QVERIFY(!e.findChild<QPushButton *>(u"descarca_T1"_s));
        e.machete().detaliuT4(60);
        // dialog() is asked again at each retry and tested for null first, so the wait holds even
        // if the dialog is not there yet.
        QTRY_VERIFY_WITH_TIMEOUT(e.machete().dialog() && e.machete().dialog()->incarcat(), 10000);
        QTest::mouseClick(e.machete().dialog()->findChildren<QPushButton *>(u"copiazaLista"_s).first(), Qt::LeftButton);
        // Columns are separated by tabs and the heading row comes first, which is what lets a
        // spreadsheet split the pasted text into cells.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"Unitatea\tMediu"_s));
        // The notice shows on the dialog, where it is seen, not on the screen under it.
        const auto mesaje = [](QWidget *w) {
            // Bars that are hidden can remain as children, so only the visible ones count as
            // shown.
            QStringList out;
            for (kit::SnackBar *bar : w->findChildren<kit::SnackBar *>())
                if (bar->isVisible())
                    out << bar->text();
            return out;
        };
        QTRY_COMPARE(mesaje(e.machete().dialog()), QStringList{u"Lista a fost copiată (se poate lipi în Excel)."_s});
        // Searching from the screen also reaches the bars inside the dialog. A visible bar is
        // therefore accepted only when the dialog contains it.
        for (kit::SnackBar *bar : e.findChildren<kit::SnackBar *>())
            QVERIFY(!bar->isVisible() || e.machete().dialog()->isAncestorOf(bar));
        saveScreenshot(&e, u"mru_unitate"_s);
        // Restores the account that initTestCase() set, on which the service's own tests depend.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        Q_UNUSED(inchis)
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code has to be included at the end, after the class is complete.
QTEST_MAIN(TstMruScreen)
#include "tst_mru_screen.moc"
