/*
 * Drives IsjActeComenziScreen through its real widgets against the demo server and checks both
 * what the screen shows and what the server received or stored. The helpers find widgets by object
 * name and go by orders' ids rather than row numbers. One login serves the whole run; before each
 * test the orders document is put back from a saved copy, and faults, recorded requests and opened
 * files are cleared, so tests may change the store freely. Replies and rebuilt rows arrive through
 * the event loop, so a result is usually awaited before plain checks follow it.
 */
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include "support/cale_nescrisa.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/tooltip_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Labels hidden under root are passed over, and the last visible one of that name wins. With none
// visible the result is an empty string, which is why a test can check for "no message" with
// isEmpty().
QString textIsjComenzi(QWidget *root, const QString &nume)
{
    QString text;
    for (QLabel *l : root->findChildren<QLabel *>(nume))
        if (l->isVisibleTo(root))
            text = l->text();
    return text;
}

// The texts of the totals card's lines as shown (a kind the filters leave out keeps its line
// hidden).
QStringList liniiTotalIsjComenzi(QWidget *card, const QString &nume)
{
    // Visibility is asked relative to the card, so the card's own hidden state doesn't count: a
    // hidden card with live lines would still return their texts. The lines come in child order,
    // and the tests compare them in that order.
    QStringList texte;
    for (QLabel *l : card->findChildren<QLabel *>(nume))
        if (l->isVisibleTo(card))
            texte.append(l->text());
    return texte;
}

// Rebuilt rows are shown one event-loop pass later: waits a little for one to be shown.
template<typename T>
T *vizibilIsjComenzi(QWidget *root, const QString &nume)
{
    // Returns at once if a match is already visible, otherwise after up to two seconds. A null
    // result therefore costs the full wait: slow for a check that something is absent, but it
    // gives late rows time to appear.
    T *gasit = nullptr;
    const bool vazut = QTest::qWaitFor([&] {
        for (T *w : root->findChildren<T *>(nume))
            if (w->isVisibleTo(root))
                gasit = w;
        return gasit != nullptr;
    }, 2000);
    return vazut ? gasit : nullptr;
}

// An order's "Blocat ISJ" tick in the orders' table.
constexpr int kColBlocatIsjComenzi = 5;

// An order without a row gives a default cell, so the model is never asked for row -1.
kit::CelulaBife bifaIsjComenzi(IsjActeComenziScreen *e, int id)
{
    const int r = e->tabel()->modelBife()->randCuId(id);
    return r < 0 ? kit::CelulaBife{} : e->tabel()->modelBife()->rand(r).celule.at(kColBlocatIsjComenzi);
}

// Whether the tick can be switched right now. The tests expect false while a change is under way
// and in a county where the lock isn't ready.
bool comutabilaIsjComenzi(IsjActeComenziScreen *e, int id)
{
    return e->tabel()->modelBife()->comutabila(e->tabel()->modelBife()->randCuId(id), kColBlocatIsjComenzi);
}

// Waits for the order's tick to be free, then clicks it.
bool clicIsjComenzi(IsjActeComenziScreen *e, int id)
{
    // A reload may still be rebuilding the table after an earlier change, so the click waits up to
    // five seconds for a shown table and a free tick. A false result means nothing was clicked.
    if (!QTest::qWaitFor([&] { return e->tabel()->isVisible() && comutabilaIsjComenzi(e, id); }, 5000))
        return false;
    kit::TabelBife *t = e->tabel();
    // The row is looked up again by id after the wait, since it may have moved. The click goes to
    // the viewport because item views take their mouse events there, not on the outer widget.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->zonaCelula(t->modelBife()->randCuId(id), kColBlocatIsjComenzi).center());
    return true;
}

// Picks by the exact shown text: "promoția 2026" must not land on "promoția 2026 seral/frecvență
// redusă", which begins the same way. Setting the index emits the same change signal a user's
// choice would.
void alegeIsjComenzi(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    // A failed check returns from this helper only, so the choice stays as it was and the calling
    // test goes on.
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
}

QStringList elementeIsjComenzi(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    return out;
}

} // namespace

// The county's orders against the stand-in: eight orders of three units of county "dd"
// (sent, unsent and locked ones; order 8 has no number), the other county's left out.
class TstIsjActeComenzi : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The orders document as it was right after login. It is the reference init() restores; a test
    // that needs other data edits a copy and never this one.
    QJsonObject m_doc;
    // Local paths handed to the URL opener, in order, recorded instead of being opened on the
    // desktop.
    QStringList m_deschise;

    // Opens the screen at its wide size and waits for the summary line, so the caller starts with
    // a loaded list. The caller owns the screen, which is destroyed when the test returns, even
    // early on a failed check.
    std::unique_ptr<IsjActeComenziScreen> deschide()
    {
        auto e = std::make_unique<IsjActeComenziScreen>();
        e->resize(1400, 800);
        e->show();
        // QTRY_VERIFY contains a bare return, which can't compile in a function that returns a
        // value; the void lambda gives it somewhere to return from. If the wait fails, the failure
        // is recorded and the screen is still handed back.
        [&] { QTRY_VERIFY(vizibilIsjComenzi<QLabel>(e.get(), u"rezumat"_s)); }();
        return e;
    }
    // Reads the order from the server's store, not from the screen, so it shows whether a change
    // really arrived. An unknown id gives an empty object.
    QJsonObject comandaIsj(int id)
    {
        for (const QJsonValue &v : m_demo.server.store().document(u"acte_comenzi"_s).value(u"comenzi"_s).toArray())
            if (v.toObject().value(u"id"_s).toInt() == id)
                return v.toObject();
        return {};
    }
    // Null when no such button becomes visible within the two-second wait, which is how a missing
    // button is checked.
    QPushButton *buton(QWidget *e, const QString &nume) { return vizibilIsjComenzi<QPushButton>(e, nume); }
    // Answers the open question with yes or no and returns its wording. No dialog gives an empty
    // string, so the caller's comparison with the expected question fails.
    QString raspunde(QWidget *e, bool da)
    {
        QDialog *d = dialogDeschis(e->window(), u"confirmaActiune"_s);
        if (!d)
            return {};
        // Read before the click, because the answer closes the dialog and its label may go with
        // it.
        const QString text = d->findChild<QLabel *>(u"text"_s)->text();
        d->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One login for the whole run; the screens opened by the tests use this session.
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        m_doc = m_demo.server.store().document(u"acte_comenzi"_s);
        // Returning true tells the caller that the file was opened, the case the export messages
        // treat as success.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The opener captures this object, so it must not stay installed after the tests. The
        // folders root is cleared here too, because the export test skips its own reset if a check
        // fails midway.
        platform::setUrlOpenerForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
    }
    void init()
    {
        // Runs before each test. Without it an unused fault could answer the next test's request,
        // and the request counts (0 locks, 2 list loads) would include earlier tests.
        m_demo.server.store().setDocument(u"acte_comenzi"_s, m_doc);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
    }
    void cleanup() { VERIDAN_AWAIT_LATE_REPLIES(m_demo.server); }

    void showsCountsChoicesAndTotals()
    {
        auto e = deschide();
        // Of the eight orders, three are sent and not yet locked, two are already locked, and the
        // remaining three are counted by neither bulk button.
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"8 comenzi · 3 unități · 464 acte"_s);
        QTRY_COMPARE(buton(e.get(), u"blocheazaAfisate"_s)->text(), u"Blochează ISJ comenzile trimise afișate (3)"_s);
        QTRY_COMPARE(buton(e.get(), u"deblocheazaAfisate"_s)->text(), u"Deblochează ISJ cele afișate (2)"_s);
        QTRY_VERIFY(textIsjComenzi(e.get(), u"nota"_s).startsWith(u"„Trimisă” = unitatea a bifat „Blocat”"_s));
        QCOMPARE(elementeIsjComenzi(e->findChild<QComboBox *>(u"filtruPromotia"_s)),
                 (QStringList{u"toate promoțiile"_s, u"promoția 2026 seral/frecvență redusă"_s, u"promoția 2026"_s,
                              u"promoția 2025"_s}));
        const QStringList tipuri = elementeIsjComenzi(e->findChild<QComboBox *>(u"filtruTip"_s));
        // Six entries: the "all kinds" choice at index 0, then five kinds, one for each line of
        // the totals card.
        QCOMPARE(tipuri.size(), 6);
        QCOMPARE(tipuri.at(0), u"toate tipurile de acte"_s);
        QVERIFY(tipuri.at(1).startsWith(u"Certificat de calificare"_s));
        QCOMPARE(tipuri.at(5), u"Foaie matricolă"_s);
        QCOMPARE(e->findChild<QComboBox *>(u"filtruTip"_s)->width(), 340);
        QCOMPARE(elementeIsjComenzi(e->findChild<QComboBox *>(u"filtruStare"_s)).size(), 4);
        auto *card = vizibilIsjComenzi<QWidget>(e.get(), u"totaluri"_s);
        QCOMPARE(card->width(), 340);
        // The lines add up to the summary's figure: 300 + 62 + 60 + 27 + 15 = 464.
        QCOMPARE(liniiTotalIsjComenzi(card, u"totalActe"_s), (QStringList{u"300"_s, u"62"_s, u"60"_s, u"27"_s, u"15"_s}));
        const kit::ModelBife *t = e->tabel()->modelBife();
        QVERIFY(e->tabel()->isVisible());
        QCOMPARE(t->rowCount(), 8);
        // Column 4 is the order's state: a sent order has both text and icon, one still in work
        // has text only.
        QCOMPARE(t->rand(t->randCuId(2)).celule.at(4).text, u"trimisă"_s);
        QCOMPARE(t->rand(0).celule.at(4).text, u"în lucru"_s);
        QCOMPARE(t->rand(t->randCuId(2)).celule.at(4).icoana, u"check_circle"_s);
        QVERIFY(t->rand(0).celule.at(4).icoana.isEmpty());
        // Order 5 starts out locked and its tick stays switchable, so a lock can be taken back;
        // oneSwitchChangesWithoutAsking relies on this.
        QVERIFY(bifaIsjComenzi(e.get(), 5).bifat);
        QVERIFY(comutabilaIsjComenzi(e.get(), 5));
        saveScreenshot(e.get(), u"isj_acte_comenzi"_s);
    }

    // In a small window the controls wrap and the totals go under the table, so that nothing
    // runs past the tab's edge; with room again the card returns to the table's right.
    void aNarrowTabKeepsEverythingInside()
    {
        auto e = deschide();
        auto *card = vizibilIsjComenzi<QWidget>(e.get(), u"totaluri"_s);
        // Maps each widget's corner into the screen's coordinates, since widgets with different
        // parents can't be compared by their own x().
        const auto pozitie = [&e](QWidget *w) { return w->mapTo(e.get(), QPoint(0, 0)); };
        // In whole pixels, being greater than the table's right edge minus one means the card
        // starts at or after x + width, with no overlap.
        QVERIFY(pozitie(card).x() > pozitie(e->tabel()).x() + e->tabel()->width() - 1);
        QCOMPARE(card->width(), 340);
        // Rows as tall as their wrapped texts, 40 to 60: a row of one or two lines stays at 40,
        // one whose kind or promotion takes three grows.
        const auto inaltimi = [&e] {
            QList<int> h;
            for (int r = 0; r < e->tabel()->modelBife()->rowCount(); ++r)
                h.append(e->tabel()->verticalHeader()->sectionSize(r));
            return h;
        };
        const auto intre = [](const QList<int> &h) {
            return std::all_of(h.cbegin(), h.cend(), [](int x) { return x >= 40 && x <= 60; });
        };
        const QList<int> late = inaltimi();
        QVERIFY2(intre(late), qPrintable(QString::number(late.first())));
        // Both a 40-pixel row and a taller one must exist, otherwise the range check would also
        // pass with a single fixed height for all rows.
        QVERIFY(late.contains(40));
        QVERIFY(std::any_of(late.cbegin(), late.cend(), [](int x) { return x > 40; }));
        e->resize(980, 700);
        // At 980 wide the card still stands to the right of the table, only narrower: 340 becomes
        // 260, and column 2 gives up the same 80 pixels, from 300 to 220.
        QTRY_COMPARE(card->width(), 260);
        // Narrower columns: still within 40 and 60.
        QVERIFY(intre(inaltimi()));
        QVERIFY(pozitie(card).x() >= pozitie(e->tabel()).x() + e->tabel()->width());
        QCOMPARE(e->tabel()->horizontalHeader()->sectionSize(2), 220);
        // The layouts' combined minimum has to fit as well, or the screen could not really shrink
        // to 980 with its contents intact.
        QVERIFY(e->minimumSizeHint().width() <= 980);
        // Checks the right edge of each visible widget, with one pixel of tolerance. Direct
        // children of scroll areas are left out because their area clips them, and so are widgets
        // that belong to another window, whose position says nothing about this tab.
        for (QWidget *w : e->findChildren<QWidget *>())
            if (w->isVisibleTo(e.get()) && !qobject_cast<QWidget *>(w->parent())->inherits("QAbstractScrollArea")
                && w->window() == e.get())
                QVERIFY2(pozitie(w).x() + w->width() <= e->width() + 1, qPrintable(w->objectName()));
        saveScreenshot(e.get(), u"isj_acte_comenzi_ingust"_s);
        e->resize(1400, 800);
        QTRY_COMPARE(card->width(), 340);
        // Growing back must restore the wide sizes exactly, so the narrow layout leaves nothing
        // behind.
        QCOMPARE(e->tabel()->horizontalHeader()->sectionSize(2), 300);
    }

    void filtersNarrowTheListAndItsSums()
    {
        auto e = deschide();
        auto *cautare = e->findChild<QLineEdit *>(u"cautaUnitatea"_s);
        // Typed in capitals although the unit's name is "Liceul ...", so the search has to ignore
        // case.
        QTest::keyClicks(cautare, u"LICEUL"_s);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"3 comenzi · 1 unități · 132 acte"_s);
        QCOMPARE(e->tabel()->modelBife()->rowCount(), 3);
        // The field itself stays while the list redraws under it.
        QCOMPARE(e->findChild<QLineEdit *>(u"cautaUnitatea"_s), cautare);
        QCOMPARE(cautare->text(), u"LICEUL"_s);
        // Diacritics do count: "national" finds nothing, while "național" below finds two orders.
        // The empty result also disables the export, as there would be nothing to write.
        test_fixture::tasteaza(cautare, u"colegiul national"_s);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"faraComenzi"_s), u"Nicio comandă pentru filtrele alese."_s);
        QVERIFY(!buton(e.get(), u"excelIsj"_s)->isEnabled());
        test_fixture::tasteaza(cautare, u"colegiul național"_s);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"2 comenzi · 1 unități · 210 acte"_s);
        cautare->clear();
        QTRY_COMPARE(e->tabel()->modelBife()->rowCount(), 8);
        // With the search cleared, the first row is again the first order in the screen's state,
        // so filtering did not reorder the list.
        QCOMPARE(e->tabel()->modelBife()->rand(0).celule.at(0).text,
                 e->stare().comenzi->at(0).value(u"unitate"_s).toString());
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruPromotia"_s), u"promoția 2026"_s);
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruStare"_s), u"trimise de unități, neblocate de ISJ"_s);
        // The two filters combine. All three sent and unlocked orders belong to promotion 2026, so
        // the count equals the bulk lock's 3, and none of them is locked, which leaves the unlock
        // button at 0 and disabled.
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"3 comenzi · 3 unități · 297 acte"_s);
        QTRY_COMPARE(buton(e.get(), u"deblocheazaAfisate"_s)->text(), u"Deblochează ISJ cele afișate (0)"_s);
        QVERIFY(!buton(e.get(), u"deblocheazaAfisate"_s)->isEnabled());
        // The totals follow: a kind left out loses its line, and gets it back with its figures.
        auto *card = e->findChild<QWidget *>(u"totaluri"_s);
        // The lines under the current promotion and state filters, kept to compare with once the
        // kind filter is lifted again.
        const QStringList tipuri = liniiTotalIsjComenzi(card, u"totalTip"_s);
        const QStringList acte = liniiTotalIsjComenzi(card, u"totalActe"_s);
        QVERIFY(tipuri.size() > 1);
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruTip"_s), u"Foaie matricolă"_s);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"1 comenzi · 1 unități · 60 acte"_s);
        QCOMPARE(liniiTotalIsjComenzi(card, u"totalTip"_s), QStringList{u"Foaie matricolă"_s});
        QCOMPARE(liniiTotalIsjComenzi(card, u"totalActe"_s), QStringList{u"60"_s});
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruTip"_s), u"toate tipurile de acte"_s);
        QTRY_COMPARE(liniiTotalIsjComenzi(card, u"totalTip"_s), tipuri);
        QCOMPARE(liniiTotalIsjComenzi(card, u"totalActe"_s), acte);
    }

    void bulkLockAsksAndSendsTheIdsItCounted()
    {
        auto e = deschide();
        buton(e.get(), u"blocheazaAfisate"_s)->click();
        // The first round declines: the question must name the count shown on the button, and no
        // lock request may follow.
        QCOMPARE(raspunde(e.get(), false),
                 u"Blocați 3 comenzi? Unitățile nu le vor mai putea modifica, debloca sau șterge."_s);
        // Checked before the count, so that zero means nothing was sent rather than a request that
        // had not arrived yet.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"isj_admin_actecom_blocheaza"_s), 0);

        buton(e.get(), u"blocheazaAfisate"_s)->click();
        QDialog *d = dialogDeschis(e->window(), u"confirmaActiune"_s);
        QVERIFY(d);
        // The list narrows while the question is open: the three counted are still the ones sent.
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruPromotia"_s), u"promoția 2025"_s);
        d->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Am blocat 3 comenzi."_s);
        // Orders 2, 4 and 7 are the ones counted when the question opened. All are of promotion
        // 2026, so none is on display under the 2025 filter, yet all three are sent.
        QCOMPARE(m_demo.server.last(u"isj_admin_actecom_blocheaza"_s).json.toObject(),
                 (QJsonObject{{u"ids"_s, QJsonArray{2, 4, 7}}, {u"blocat_isj"_s, true}}));
        QVERIFY(comandaIsj(7).value(u"blocat_isj"_s).toBool());
        // The chosen filter survives the reload that follows the change.
        QCOMPARE(e->findChild<QComboBox *>(u"filtruPromotia"_s)->currentText(), u"promoția 2025"_s);

        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruPromotia"_s), u"toate promoțiile"_s);
        // The three locked orders have moved across: 3 - 3 = 0 left to lock and 2 + 3 = 5 to
        // unlock.
        QTRY_COMPARE(buton(e.get(), u"blocheazaAfisate"_s)->text(), u"Blochează ISJ comenzile trimise afișate (0)"_s);
        QVERIFY(!buton(e.get(), u"blocheazaAfisate"_s)->isEnabled());
        buton(e.get(), u"deblocheazaAfisate"_s)->click();
        QCOMPARE(raspunde(e.get(), true),
                 u"Deblocați 5 comenzi? Unitățile își vor putea scoate bifa „Blocat” și le vor putea corecta."_s);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Am deblocat 5 comenzi."_s);
    }

    void oneSwitchChangesWithoutAsking()
    {
        auto e = deschide();
        // Any state may be locked one at a time, one in work too.
        m_demo.server.injectFault(u"isj_admin_actecom_blocheaza"_s,
                                  fault(200, R"({"success":true,"data":{"schimbate":"1"}})", 300));
        // The answer injected above gives its count as the text "1"; the message must still read
        // it as one order. The next test sends the count as a number.
        QVERIFY(clicIsjComenzi(e.get(), 1));
        // Busy: the refresh, the bulk buttons and the switches wait; the workbook does not.
        QTRY_VERIFY(!e->findChild<QToolButton *>(u"reincarca"_s)->isEnabled());
        // These checks run straight away, without waiting, because they only hold while the answer
        // is still pending.
        QVERIFY(!comutabilaIsjComenzi(e.get(), 2));
        QVERIFY(!buton(e.get(), u"blocheazaAfisate"_s)->isEnabled());
        QVERIFY(buton(e.get(), u"excelIsj"_s)->isEnabled());
        // One order takes the singular "comandă"; the other counts tested, 0, 3 and 5, take
        // "comenzi".
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Am blocat 1 comandă."_s);
        QVERIFY(e->window()->findChildren<QDialog *>(u"confirmaActiune"_s).isEmpty());
        QCOMPARE(m_demo.server.last(u"isj_admin_actecom_blocheaza"_s).json.toObject().value(u"ids"_s).toArray(),
                 QJsonArray{1});
        QVERIFY(e->findChild<QToolButton *>(u"reincarca"_s)->isEnabled());

        // By keys: the order made current, Space unlocks it; it stays the current row.
        QTRY_VERIFY(comutabilaIsjComenzi(e.get(), 5));
        e->tabel()->setFocus();
        e->tabel()->setRandCurent(e->tabel()->modelBife()->randCuId(5));
        // Order 5 starts locked, so switching it sends an unlock. The store is checked first, then
        // the tick on the screen.
        QTest::keyClick(e->tabel(), Qt::Key_Space);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Am deblocat 1 comandă."_s);
        QVERIFY(!comandaIsj(5).value(u"blocat_isj"_s).toBool());
        QTRY_VERIFY(!bifaIsjComenzi(e.get(), 5).bifat);
        // Both sides are read after the change, so the check holds even if the reload gave the
        // order another row number.
        QCOMPARE(e->tabel()->randCurent(), e->tabel()->modelBife()->randCuId(5));
    }

    void theMessageCountsWhatTheServerChanged()
    {
        auto e = deschide();
        m_demo.server.injectFault(u"isj_admin_actecom_blocheaza"_s,
                                  fault(200, R"({"success":true,"data":{"schimbate":0}})"));
        // One order is asked for and the server reports 0 changed: the message must take its count
        // from the answer, not from the ids sent.
        QVERIFY(clicIsjComenzi(e.get(), 2));
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Am blocat 0 comenzi."_s);
        m_demo.server.injectFault(u"isj_admin_actecom_blocheaza"_s,
                                  fault(200, R"({"success":false,"message":"Nu s-a putut bloca."})"));
        // The helper waits for the tick to be free again, so this click can't fall into the
        // previous request.
        QVERIFY(clicIsjComenzi(e.get(), 2));
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), u"Nu s-a putut bloca."_s);
        // A refusal shows the server's own text, marked as not ok, and the screen leaves its busy
        // state just as after a success.
        QVERIFY(!vizibilIsjComenzi<QLabel>(e.get(), u"mesaj"_s)->property("ok").toBool());
        QVERIFY(e->findChild<QToolButton *>(u"reincarca"_s)->isEnabled());
    }

    // A type a unit typed is the filter's item tooltip as the characters it is, never markup.
    void aTypesTooltipIsPlainText()
    {
        // Qt shows a tooltip as rich text when it looks like markup, and this text does; passed on
        // unchanged it would lose its tags on display.
        const QString tip = u"<b>Diplomă</b> <img src=\"file:///etc/passwd\">"_s;
        QJsonObject doc = m_doc;
        QJsonArray tipuri = doc.value(u"tipuri"_s).toArray();
        // JSON values are taken out as copies, so the changed kind has to be put back level by
        // level: into the array, then into the document. m_doc itself stays as it was.
        QJsonObject primul = tipuri.at(0).toObject();
        primul.insert(u"denumire"_s, tip);
        tipuri.replace(0, primul);
        doc.insert(u"tipuri"_s, tipuri);
        m_demo.server.store().setDocument(u"acte_comenzi"_s, doc);
        auto e = deschide();
        auto *filtru = e->findChild<QComboBox *>(u"filtruTip"_s);
        // Greater than 0, because index 0 is the "all kinds" choice.
        QTRY_VERIFY(filtru->findText(tip) > 0);
        QCOMPARE(test_fixture::tooltipVazut(filtru->itemData(filtru->findText(tip), Qt::ToolTipRole).toString()), tip);
    }

    void aCountyWithoutTheLockShowsTheHint()
    {
        QJsonObject doc = m_doc;
        // This flag alone turns the lock off: both bulk buttons go, the ticks can't be switched,
        // the note explains why, and the export stays available.
        doc.insert(u"blocare_isj"_s, false);
        m_demo.server.store().setDocument(u"acte_comenzi"_s, doc);
        auto e = deschide();
        // Each of these two checks takes the helper's full two seconds, as the buttons must not
        // turn up late either.
        QVERIFY(!buton(e.get(), u"blocheazaAfisate"_s));
        QVERIFY(!buton(e.get(), u"deblocheazaAfisate"_s));
        QVERIFY(buton(e.get(), u"excelIsj"_s)->isEnabled());
        QTRY_COMPARE(textIsjComenzi(e.get(), u"nota"_s),
                 u"Blocarea de către inspectorat nu este încă pregătită pe acest județ; centralizarea se vede, "
                 "blocarea o fac deocamdată doar unitățile."_s);
        // Goes through all the rows, so order 5, locked in the data, can't be unlocked here
        // either.
        for (int r = 0; r < e->tabel()->modelBife()->rowCount(); ++r)
            QVERIFY(!e->tabel()->modelBife()->comutabila(r, kColBlocatIsjComenzi));
        saveScreenshot(e.get(), u"isj_acte_comenzi_fara_blocare"_s);
    }

    // A county with no orders yet shows the empty text and no totals card, not a card of blank
    // lines; once orders arrive the card holds one line per kind and nothing more.
    void anEmptyCountyHasNoTotalsUntilOrdersArrive()
    {
        QJsonObject gol = m_doc;
        gol.insert(u"comenzi"_s, QJsonArray());
        m_demo.server.store().setDocument(u"acte_comenzi"_s, gol);
        auto e = deschide();
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"0 comenzi · 0 unități · 0 acte"_s);
        QVERIFY(vizibilIsjComenzi<QLabel>(e.get(), u"faraComenzi"_s));
        // Found with plain findChild, because the card exists while hidden and the visible-only
        // helper would return null.
        auto *card = e->findChild<QWidget *>(u"totaluri"_s);
        QVERIFY(!card->isVisibleTo(e.get()));
        // The lines are judged relative to the card, so these checks would catch blank lines
        // waiting inside it even though the card itself is hidden.
        QVERIFY(liniiTotalIsjComenzi(card, u"totalTip"_s).isEmpty());
        QVERIFY(liniiTotalIsjComenzi(card, u"totalActe"_s).isEmpty());
        // The orders arrive on the server while the screen is open; only the refresh brings them
        // in.
        m_demo.server.store().setDocument(u"acte_comenzi"_s, m_doc);
        auto *reincarca = e->findChild<QToolButton *>(u"reincarca"_s);
        QTest::mouseClick(reincarca, Qt::LeftButton);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"8 comenzi · 3 unități · 464 acte"_s);
        QTRY_VERIFY(card->isVisibleTo(e.get()));
        const QStringList tipuri = liniiTotalIsjComenzi(card, u"totalTip"_s);
        QCOMPARE(liniiTotalIsjComenzi(card, u"totalActe"_s), (QStringList{u"300"_s, u"62"_s, u"60"_s, u"27"_s, u"15"_s}));
        // Five lines for five kinds and none of them blank: nothing is left over from the time the
        // card was empty.
        QCOMPARE(tipuri.size(), 5);
        QVERIFY(!tipuri.contains(QString()));
    }

    void aFailedReloadKeepsTheListSilently()
    {
        auto e = deschide();
        // Injected after the screen has loaded, so the failure falls on the refresh and not on the
        // first load.
        m_demo.server.injectFault(u"isj_admin_actecom_lista"_s,
                                  fault(200, R"({"success":false,"message":"Serverul e ocupat."})"));
        e->findChild<QToolButton *>(u"reincarca"_s)->click();
        // The first load plus the refresh make two.
        QTRY_COMPARE(m_demo.server.count(u"isj_admin_actecom_lista"_s), 2);
        // The count shows only that the server got the request; the pause lets its answer reach
        // the screen before checking that nothing changed.
        QTest::qWait(50);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"8 comenzi · 3 unități · 464 acte"_s);
        QTRY_VERIFY(textIsjComenzi(e.get(), u"mesaj"_s).isEmpty());
        QVERIFY(!vizibilIsjComenzi<QLabel>(e.get(), u"mesajEroare"_s));
    }

    void aFailedFirstLoadOffersARetry()
    {
        // The fault has to be in place before the screen asks for its list. The screen is built
        // here by hand because deschide() would wait for a summary, while this test expects an
        // error.
        m_demo.server.injectFault(u"isj_admin_actecom_lista"_s,
                                  fault(200, R"({"success":false,"message":"Serverul e ocupat."})"));
        auto e = std::make_unique<IsjActeComenziScreen>();
        e->resize(1200, 700);
        e->show();
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesajEroare"_s), u"Serverul e ocupat."_s);
        // The injected answer serves a single request, so the retry gets the real list.
        buton(e.get(), u"incearcaDinNou"_s)->click();
        QTRY_COMPARE(textIsjComenzi(e.get(), u"rezumat"_s), u"8 comenzi · 3 unități · 464 acte"_s);
    }

    // A workbook that cannot be written (a folder stands where the file goes): the message line
    // says so in red with the path, and nothing is opened.
    void anUnwritableWorkbookSaysSo()
    {
        // Declared before the blocking object, so it is destroyed after it and the folder still
        // exists while that object cleans up.
        QTemporaryDir acasa;
        const test_fixture::DescarcariBlocate blocate(acasa.path(), u"Comenzi_acte_de_studii.xlsx"_s);
        QVERIFY(blocate.gata());
        auto e = deschide();
        m_deschise.clear();
        QTest::mouseClick(buton(e.get(), u"excelIsj"_s), Qt::LeftButton);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s),
                     u"Fișierul Excel nu s-a putut salva: Fișierul nu a putut fi scris: "_s + blocate.cale);
        // The outcome belongs in the tab's own message line, marked as not ok; a snack bar as well
        // would report it twice.
        QVERIFY(!e->findChild<QLabel *>(u"mesaj"_s)->property("ok").toBool());
        QVERIFY(e->findChildren<kit::SnackBar *>().isEmpty());
        QVERIFY(m_deschise.isEmpty());
    }

    void exportWritesBothSheetsNamedByThePromotion()
    {
        QTemporaryDir acasa;
        // The folder is made under a temporary root, so the export writes there and not into the
        // real user's Downloads.
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        auto e = deschide();
        QTest::mouseClick(buton(e.get(), u"excelIsj"_s), Qt::LeftButton);
        // The outcome in the tab's message line, green, not in the window's message bar.
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s),
                     u"Excel salvat în Descărcări: Comenzi_acte_de_studii.xlsx (8 comenzi)."_s);
        QVERIFY(e->findChild<QLabel *>(u"mesaj"_s)->property("ok").toBool());
        QVERIFY(e->findChildren<kit::SnackBar *>().isEmpty());
        alegeIsjComenzi(e->findChild<QComboBox *>(u"filtruPromotia"_s), u"promoția 2026 seral/frecvență redusă"_s);
        QTRY_VERIFY(textIsjComenzi(e.get(), u"rezumat"_s).startsWith(u"1 comenzi"_s));
        QTest::mouseClick(buton(e.get(), u"excelIsj"_s), Qt::LeftButton);
        // The promotion's text becomes part of the file name: spaces and the slash turn into
        // underscores, as a slash would mean a subfolder, while the diacritics stay.
        const QString nume = u"Comenzi_acte_de_studii_2026_seral_frecvență_redusă.xlsx"_s;
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s),
                     u"Excel salvat în Descărcări: "_s + nume + u" (1 comenzi)."_s);
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/"_s + nume);
        // The file opened must be the very one just saved.
        QCOMPARE(m_deschise.last(), cale);
        const platform::XlsxReader r = platform::XlsxReader::fromFile(cale);
        QCOMPARE(r.sheetNames(), (QStringList{u"Comenzi"_s, u"Totaluri pe tip"_s}));
        const platform::XlsxSheetData s = r.readSheet(u"Comenzi"_s);
        // The heading row plus the one order left by the filter; row and column numbers start at
        // 0, so the order is row 1.
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.cell(1, 1).text, u"Liceul Tehnologic „Ion Creangă” Demo"_s);
        QCOMPARE(s.cell(1, 4).toInteger(), 15);
        QCOMPARE(s.cell(1, 5).text, u"nu"_s);
        const platform::XlsxSheetData t = r.readSheet(u"Totaluri pe tip"_s);
        QCOMPARE(t.cell(1, 0).text, u"Certificat de competențe profesionale"_s);
        // The same 15 as in the order's own row, since the totals sheet sums only the filtered
        // orders.
        QCOMPARE(t.cell(1, 2).toInteger(), 15);

        // Without Downloads the message names the temporary folder by its path.
        QVERIFY(QDir(QDir(acasa.path()).filePath(u"Downloads"_s)).removeRecursively());
        const QString temp = QDir(platform::privateTemporaryFolder()).filePath(nume);
        QTest::mouseClick(buton(e.get(), u"excelIsj"_s), Qt::LeftButton);
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s),
                     u"Excel salvat în "_s + QDir::toNativeSeparators(platform::privateTemporaryFolder()) + u": "_s
                         + nume + u" (1 comenzi)."_s);
        QCOMPARE(m_deschise.last(), temp);
        // No program opens it: said in red in the same line, with the file's path.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(buton(e.get(), u"excelIsj"_s), Qt::LeftButton);
        // The file was saved but nothing opened it, so the message gives its path and is marked as
        // not ok.
        QTRY_COMPARE(textIsjComenzi(e.get(), u"mesaj"_s), platform::notOpenedMessage(temp));
        QVERIFY(!e->findChild<QLabel *>(u"mesaj"_s)->property("ok").toBool());
        QVERIFY(e->findChildren<kit::SnackBar *>().isEmpty());
        // Cleans up the fallback copy; remove() succeeding also proves that the file was really
        // written there.
        QVERIFY(QFile::remove(temp));
        // The recording opener goes back in place for the tests that run after this one.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });

        // Reset before acasa goes out of scope, since its folder is deleted then and the root
        // would point at nothing.
        platform::setUserFoldersRootForTests(std::nullopt);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a .cpp file, so the moc output has to be included after it for its meta-object to be
// built.
QTEST_MAIN(TstIsjActeComenzi)
#include "tst_isj_acte_comenzi.moc"
