/*
 * Exercises the allocation screen's dialogs and fields in-process against a demo server. One
 * signed-in session serves the whole class, and the stored document, request log and injected
 * faults are put back before each test. The tests drive widgets by clicks, keys or direct calls to
 * their handlers, then check both what the widget shows and what the server recorded as sent.
 * Answers come asynchronously, so checks that depend on one wait with the retrying macros, and
 * delayed or refused replies are injected where a busy or failed state has to be seen. Callbacks
 * write into local optionals, which show whether a choice was reported.
 */
#include "screens/incadrare/incadrare_cadru_dialog.h"
#include "screens/incadrare/incadrare_cascada_widget.h"
#include "screens/incadrare/incadrare_catedra_dialog.h"
#include "screens/incadrare/incadrare_selector_cautabil.h"
#include "incadrare_fixture.h"
#include "core/api_service.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/font_test.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/text_simplu.h"

#include <algorithm>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using namespace incadrare_ui;

namespace {

// Gives rows with ids from 1 to n, so an expected id is the name's position plus one: "Limba
// franceză" is 2 and "Matematică" is 3. The list holds ten names, so n must not exceed 10, or
// nume.at(i) goes out of range.
QList<QJsonObject> randuriDialog(int n)
{
    static const QStringList nume{u"Limba engleză"_s, u"Limba franceză"_s, u"Matematică"_s, u"Ştiinţe"_s,
                                  u"Ștefan"_s, u"Sport"_s, u"Istorie"_s, u"Geografie"_s, u"Chimie"_s, u"Fizică"_s};
    QList<QJsonObject> out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{u"id"_s, i + 1}, {u"text"_s, nume.at(i)}});
    return out;
}

// Returns the texts in the order shown, or nothing when the list is hidden, as opposed to merely
// empty. mid(3) drops the three characters that precede the name in each item, so comparisons see
// the name alone.
QStringList listate(_DialogAlegere *d)
{
    QStringList out;
    if (d->lista()->isHidden())
        return out;
    for (int i = 0; i < d->lista()->count(); ++i)
        out.append(d->lista()->item(i)->text().mid(3));
    return out;
}

} // namespace

// Test functions share m_demo, its session and its server, so a test that alters the stored
// document or injects a reply relies on init() to undo it for the next one.
class TstIncadrareDialoguri : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The allocation document as it stood right after sign-in. Tests that need other data change a
    // copy of it; init() writes this one back.
    QJsonObject m_initial;
    // The lookup lists taken once from m_initial and handed to the dialogs, which therefore need
    // no request of their own to get them here.
    QJsonObject m_lookups;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed QVERIFY here makes Qt Test skip the test functions, so none of them runs
        // without a session or with another school year selected.
        QVERIFY(incadrare_test::intraCaSecretar());
        m_initial = m_demo.server.store().document(u"incadrare"_s);
        m_lookups = m_initial.value(u"lookups"_s).toObject();
    }
    // Qt Test calls this before each test function. Clearing the recorded requests is what lets a
    // test expect an exact count, such as one "cadre_lista", whatever ran earlier.
    void init()
    {
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        m_demo.server.clearRequests();
        // Drops a reply that an earlier test injected but never used up, which would otherwise
        // answer the wrong request here.
        m_demo.server.clearFaults();
    }

    // Tries both sides of the limit: with 8 rows the dialog has no filter, with 9 it has one.
    void selectorFiltersAboveEightRows()
    {
        SelectorCautabil s(u"Disciplina"_s);
        // Two levels of optional tell three cases apart: outer empty means the callback never ran,
        // inner empty means the value was cleared, and a number is the chosen id.
        std::optional<std::optional<int>> raport;
        s.laSchimbare = [&raport](std::optional<int> v) { raport = v; };
        s.seteaza(randuriDialog(8), 3, true, {}, {}, true);
        s.show();
        QCOMPARE(s.textAfisat(), u"Matematică"_s);
        s.deschide();
        QVERIFY(s.dialog());
        QVERIFY(!s.dialog()->filtru());
        s.dialog()->reject();
        QVERIFY(!raport);   // cancelling reports nothing

        // The ninth row is what brings the filter; the selected id stays 3.
        s.seteaza(randuriDialog(9), 3, true, {}, {}, true);
        s.deschide();
        _DialogAlegere *d = s.dialog();
        QVERIFY(d->filtru());
        QCOMPARE(d->numar(), u"9 opţiuni"_s);
        // Alphabetical on the folded texts: cedilla Ş and comma Ș sort as s, among the S rows
        // ("sport" < "stefan" < "stiinte").
        QCOMPARE(listate(d).mid(6, 3), (QStringList{u"Sport"_s, u"Ștefan"_s, u"Ştiinţe"_s}));
        // The words typed are matched separately and in either order: "eng" and "lim" both occur
        // in "Limba engleză", while "Limba franceză" lacks "eng".
        d->filtru()->setText(u"eng lim"_s);
        QCOMPARE(listate(d), QStringList{u"Limba engleză"_s});
        QCOMPARE(d->numar(), u"1 din 9"_s);
        // Typed without diacritics, the text still finds the cedilla spelling.
        d->filtru()->setText(u"stiinte"_s);
        QCOMPARE(listate(d), QStringList{u"Ştiinţe"_s});
        // Blanks alone count as no filter, so the label goes back to the plain total instead of "9
        // din 9".
        d->filtru()->setText(u"   "_s);
        QCOMPARE(d->numar(), u"9 opţiuni"_s);
        // With no match the dialog shows its "nimic" label and keeps counting against the full
        // total.
        d->filtru()->setText(u"xyz"_s);
        QVERIFY(!d->findChild<QLabel *>(u"nimic"_s)->isHidden());
        QCOMPARE(d->numar(), u"0 din 9"_s);
        d->filtru()->setText(u"mat"_s);
        // The index is a position in the filtered list: row 0 is now "Matematică", id 3, whereas
        // unfiltered it would be "Chimie", id 9. The choice is reported even though 3 was already
        // selected.
        d->alege(0);
        QCOMPARE(raport, std::optional<std::optional<int>>(3));
        // The choice ended the previous dialog, so the selector is opened again and dialog() read
        // afresh before the clear button is pressed.
        s.deschide();
        s.dialog()->findChild<QPushButton *>(u"golesteDialog"_s)->click();
        // The inner std::optional<int>() makes an engaged outer value holding nothing, meaning
        // "cleared". A bare std::nullopt would mean that the callback never ran.
        QCOMPARE(raport, std::optional<std::optional<int>>(std::optional<int>()));
    }

    // A row is chosen by keys as by a click: Down from the filter into the list, then Enter.
    // Enter chooses only the row; it never presses "Goleşte" as well.
    void choiceDialogByKeys()
    {
        SelectorCautabil s(u"Disciplina"_s);
        std::optional<std::optional<int>> raport;
        s.laSchimbare = [&raport](std::optional<int> v) { raport = v; };
        s.seteaza(randuriDialog(9), 3, true, {}, {}, true);
        s.show();
        s.deschide();
        _DialogAlegere *d = s.dialog();
        // Both fragments must match, which leaves one row; its id is 2.
        QTest::keyClicks(d->filtru(), u"lim fr"_s);
        QCOMPARE(listate(d), QStringList{u"Limba franceză"_s});
        QTest::keyClick(d->filtru(), Qt::Key_Down);
        // Down from the filter lands on the first remaining row, so Enter has a current row to
        // choose.
        QCOMPARE(d->lista()->currentRow(), 0);
        QTest::keyClick(d->lista(), Qt::Key_Return);
        QCOMPARE(raport, std::optional<std::optional<int>>(2));
        QCOMPARE(d->result(), int(QDialog::Accepted));

        // Emptied so that the 2 reported above cannot pass for the answer of the second dialog.
        raport.reset();
        // Three rows bring no filter, so here the keys go straight to the list.
        s.seteaza(randuriDialog(3), 3, true, {}, {}, true);
        s.deschide();
        d = s.dialog();
        QVERIFY(!d->filtru());
        // Id 3 is selected, so Home is needed to move to the first row, "Limba engleză", id 1.
        // Key_Enter is the keypad's key, where the first half used Key_Return.
        QTest::keyClick(d->lista(), Qt::Key_Home);
        QTest::keyClick(d->lista(), Qt::Key_Enter);
        QCOMPARE(raport, std::optional<std::optional<int>>(1));
    }

    // An inactive selector hides its clear control although it holds the value 1, and deschide()
    // does nothing: no dialog is created.
    void disabledSelectorCannotOpen()
    {
        SelectorCautabil s(u"X"_s);
        s.seteaza(randuriDialog(3), 1, false);
        QVERIFY(s.goleste()->isHidden());
        s.deschide();
        QVERIFY(!s.dialog());
    }

    // No choice reads as a light grey "—" in italics, with or without an error; a long value,
    // note or error takes two lines at most, the last cut with "…".
    void selectorLooks()
    {
        // In a form's column, as the dialogs hold it.
        QWidget forma;
        auto *col = new QVBoxLayout(&forma);
        auto *sel = new SelectorCautabil(u"Disciplina"_s, &forma);
        SelectorCautabil &s = *sel;
        col->addWidget(sel);
        // The stretch takes the column's spare height, so the field keeps the height its own text
        // needs and the comparison at the end means something.
        col->addStretch(1);
        // A width of 260 makes the long texts below wrap well past two lines.
        forma.resize(260, 400);
        forma.show();
        const auto gol = [&s] {
            // The style's font and palette reach a label only when it is polished, so they are
            // read after forcing that.
            s.valoareAfisata()->ensurePolished();
            return s.valoareAfisata()->text() == u"—"_s && s.valoareAfisata()->font().italic()
                   && s.valoareAfisata()->palette().color(QPalette::WindowText) == QColor(0xBD, 0xBD, 0xBD);
        };
        s.seteaza(randuriDialog(3), std::nullopt);
        QVERIFY(gol());
        s.seteaza(randuriDialog(3), std::nullopt, true, {}, u"Obligatoriu"_s);
        QVERIFY(gol());
        QVERIFY(!s.eroare().isEmpty());
        s.seteaza(randuriDialog(3), 3);
        s.valoareAfisata()->ensurePolished();
        QVERIFY(!s.valoareAfisata()->font().italic());
        // The field's height with a one-line value, the baseline for the growth checked last.
        const int oLinie = s.camp()->height();

        const QString lung = u"Limba şi literatura română pentru minorităţile naţionale, curriculum adaptat "
                             u"pentru clasele cu predare în limba maternă, învăţământ gimnazial"_s;
        const QString eroareLunga = u"Obligatoriu — fără el catedra nu apare în fişa de încadrare — alege întâi "
                                    u"„Categorie mod de încadrare\" şi apoi modul, din lista judeţului"_s;
        // The same long text serves as value and as note, with a long error beside them, so all
        // three labels have to cut.
        s.seteaza({QJsonObject{{u"id"_s, 1}, {u"text"_s, lung}}}, 1, true, lung, eroareLunga);
        QCOMPARE(s.textAfisat(), lung);
        for (kit::TextPeRanduri *t : {s.valoareAfisata(), s.findChild<kit::TextPeRanduri *>(u"ajutor"_s),
                                      s.findChild<kit::TextPeRanduri *>(u"eroare"_s)}) {
            // One line break means exactly two lines. The wait is needed because the cut depends
            // on the width the label gets once the layout has run.
            QTRY_COMPARE(t->text().count(u'\n'), 1);
            QVERIFY2(t->text().endsWith(u"…"_s), qPrintable(t->text()));
            // What the cut hides stays readable: the tooltip carries the whole text.
            QCOMPARE(t->toolTip(), t->textIntreg());
        }
        // Two lines of value must make the field itself taller, not just the label inside it.
        QTRY_VERIFY(s.camp()->height() > oLinie);
    }

    // Under a style that activates a row on a single click, one click chooses once and the
    // field hears it once.
    void singleClickStyleChoosesOnce()
    {
        // Stands in for a platform whose item views activate on one click, so the test gives the
        // same result on any desktop.
        class UnClic final : public QProxyStyle
        {
        public:
            int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *ret) const override
            {
                // With this hint a view emits activated along with clicked for the same press. A
                // choice made on both signals without a guard would be reported twice.
                if (hint == SH_ItemView_ActivateItemOnSingleClick)
                    return 1;
                return QProxyStyle::styleHint(hint, option, widget, ret);
            }
        };
        // Declared before the selector so that it is destroyed after it: setStyle() takes no
        // ownership, and the list must not outlive its style.
        UnClic stil;
        SelectorCautabil s(u"Disciplina"_s);
        QList<std::optional<int>> raport;
        s.laSchimbare = [&raport](std::optional<int> v) { raport.append(v); };
        s.seteaza(randuriDialog(3), std::nullopt);
        s.show();
        QTest::mouseClick(s.camp(), Qt::LeftButton);
        // A QPointer becomes null when the dialog is deleted, which is how the test sees further
        // down that it is gone.
        QPointer<_DialogAlegere> d = s.dialog();
        QVERIFY(d);
        d->lista()->setStyle(&stil);
        // The row's rectangle is read only once the window is on screen, when the list has been
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QRect rand = d->lista()->visualItemRect(d->lista()->item(1));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list widget around it.
        QTest::mouseClick(d->lista()->viewport(), Qt::LeftButton, {}, rand.center());
        // The three rows sort as ids 1, 2, 3, so item 1 is id 2. Comparing the whole list also
        // catches a second report.
        QCOMPARE(raport, (QList<std::optional<int>>{2}));
        QTRY_VERIFY(!d);
        QVERIFY(!s.dialog());
        // Counted again after the event loop has run and the dialog is deleted, in case a second
        // report was only queued.
        QCOMPARE(raport.size(), 1);
    }

    // The owner echoing the chooser's own choice re-deduces nothing; a new value does.
    void cascadeRededucesOnlyNewValues()
    {
        // Two levels, where the lower one's rows belong to a row of the upper. The chooser's value
        // is the id picked on the last level.
        const QList<incadrare::NivelCascada> niveluri{{u"Categorie"_s, incadrare::lk(m_lookups, u"categorii_mod_incadrare"_s)},
                                                      {u"Mod *"_s, incadrare::lk(m_lookups, u"moduri_incadrare"_s)}};
        std::optional<int> ultim;
        CascadaCombo c(niveluri, 12, [&ultim](std::optional<int> v) { ultim = v; });
        // Only 12 was given; the category 1 above it is worked out from the lookup rows.
        QCOMPARE(c.sel(), (QList<std::optional<int>>{1, 12}));
        QCOMPARE(c.selector(1)->textAfisat(), u"Titular detaşat"_s);
        // Calling laSchimbare stands for a choice in that selector's dialog. A new category makes
        // the old mode invalid, so the lower level empties: {1, 12} becomes {2, none}.
        c.selector(0)->laSchimbare(2);
        QCOMPARE(c.sel(), (QList<std::optional<int>>{2, std::nullopt}));
        QVERIFY(!ultim);
        c.setValoare(std::nullopt);   // the echo
        // The owner handing back "no value" must not wipe the category just picked, or the user
        // could never reach the second step.
        QCOMPARE(c.sel().first(), std::optional<int>(2));
        c.selector(1)->laSchimbare(21);
        // Echoing 21, the value the chooser has just reported, leaves {2, 21} as it is.
        c.setValoare(21);
        QCOMPARE(c.sel(), (QList<std::optional<int>>{2, 21}));
        c.setValoare(31);   // a value from elsewhere
        // 31 was not chosen here, so the levels are worked out afresh and the category moves from
        // 2 to 3.
        QCOMPARE(c.sel(), (QList<std::optional<int>>{3, 31}));
        // Without a category there is nothing to choose a mode from, so the lower selector turns
        // inactive and its note says what to pick first.
        c.selector(0)->laSchimbare(std::nullopt);
        QVERIFY(!c.selector(1)->activ());
        QCOMPARE(c.selector(1)->ajutor(), u"Alege întâi „Categorie\""_s);
        c.setEroare(u"Obligatoriu"_s);
        // The error lands on the last level, joined to the hint with a dash, and the hint's first
        // letter becomes lower case.
        QCOMPARE(c.selector(1)->eroare(), u"Obligatoriu — alege întâi „Categorie\""_s);
    }

    // Row 5 on the second level names no parent, so no first-level choice can be worked out for
    // it. Given a factory for a direct search field, the chooser switches to that; without one, it
    // still shows the value and keeps the selector usable.
    void orphanOpensTheDirectSearch()
    {
        const QList<incadrare::NivelCascada> niveluri{{u"A"_s, {QJsonObject{{u"id"_s, 1}, {u"text"_s, u"a"_s}}}},
                                                      {u"B"_s, {QJsonObject{{u"id"_s, 5}, {u"text"_s, u"orfan"_s}}}}};
        CascadaCombo cuDirect(niveluri, 5, {}, [](QWidget *p) { return new QLineEdit(p); });
        QVERIFY(cuDirect.direct());
        CascadaCombo fara(niveluri, 5, {});
        QVERIFY(!fara.direct());
        QCOMPARE(fara.selector(1)->textAfisat(), u"orfan"_s);
        QVERIFY(fara.selector(1)->activ());
    }

    // One search per pause in typing; a single character asks nothing.
    void searchFieldDebounces()
    {
        std::optional<QJsonObject> ales;
        // The callback only notes what was chosen. The field shows a person as selected when its
        // owner passes one to setSelectat(), which this test never does.
        CautaCadruField f(5, m_lookups, std::nullopt, [&ales](std::optional<QJsonObject> r) { ales = r; }, nullptr);
        f.show();
        QLineEdit *camp = f.cautare();
        QTest::keyClicks(camp, u"  s"_s);
        // The blanks are not counted: "  s" is one character, too short to start the timer.
        QVERIFY(!f.temporizator()->isActive());
        QTest::keyClicks(camp, u"tef "_s);
        QVERIFY(f.temporizator()->isActive());
        QTRY_VERIFY(f.arataRezultate());
        // The four keys typed after that make one request, sent once the typing pauses.
        QCOMPARE(cereri(m_demo.server, u"cadre_lista"_s), 1);
        // The field holds "  stef ", and the query is sent trimmed.
        QCOMPARE(m_demo.server.last(u"cadre_lista"_s).query.queryItemValue(u"q"_s), u"stef"_s);
        QCOMPARE(f.gasite().size(), 1);
        kit::ListaCarduri *l = f.listaRezultate();
        QCOMPARE(l->model()->rowCount(), 1);
        QVERIFY(l->model()->rand(0).titlu.contains(u"ANDREI"_s));
        QVERIFY(l->model()->rand(0).subtitlu.startsWith(u"CNP "_s));
        // Select all, then a key, replaces the text as a user would, leaving the single character
        // "x".
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, u"x"_s);
        // Falling back to one character hides the old hits at once and starts no search, so the
        // count stays at 1.
        QVERIFY(!f.arataRezultate());
        QVERIFY(!f.temporizator()->isActive());
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereri(m_demo.server, u"cadre_lista"_s), 1);
        // The text is now "xzzz". A search with no hits still opens the results panel, which shows
        // its empty message and the line for adding a person.
        QTest::keyClicks(camp, u"zzz"_s);
        QTRY_VERIFY(f.arataRezultate());
        QCOMPARE(l->model()->rowCount(), 0);
        QCOMPARE(f.findChild<QLabel *>(u"textGol"_s)->text(), u"Nicio persoană găsită în judeţ."_s);
        // The panel's last line in its two looks: the action bold green, the reason small grey.
        auto *adauga = f.findChild<kit::CardClic *>(u"adaugaNou"_s);
        QVERIFY(adauga && adauga->isVisible());
        auto *titlu = adauga->findChild<QLabel *>(u"adaugaNouTitlu"_s);
        auto *motiv = adauga->findChild<QLabel *>(u"adaugaNouMotiv"_s);
        QCOMPARE(titlu->text(), u"Adaugă un cadru didactic nou…"_s);
        QCOMPARE(motiv->text(), u"Dacă persoana nu există în baza judeţului"_s);
        // diferaDeMarime returns a description of the mismatch, so an empty string is the passing
        // result and a failure prints what differs.
        QCOMPARE(test_fixture::diferaDeMarime(titlu, 13, QFont::Bold), QString());
        QCOMPARE(test_fixture::diferaDeMarime(motiv, 11), QString());
        QCOMPARE(titlu->palette().color(QPalette::WindowText), QColor(0xFF2E7D32));
        QVERIFY(motiv->palette().color(QPalette::WindowText) != titlu->palette().color(QPalette::WindowText));
        // Searching, emptying and finding nothing must not report a choice.
        QVERIFY(!ales);
        // From the search field, Tab reaches the hits; Enter chooses the keyboard's row.
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, u"stef"_s);
        QTRY_COMPARE(l->model()->rowCount(), 1);
        // Goes by Tab from the field to the list, so the test fails if the list drops out of the
        // focus order.
        QVERIFY(lista_fixture::tabPana(camp, l->vedere()));
        QTest::keyClick(l->vedere(), Qt::Key_Home);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        // Checked without waiting: choosing a hit reports the row already held and asks the server
        // nothing.
        QVERIFY(ales);
        QCOMPARE(ales->value(u"doar_nume_si_prenume"_s).toString(), u"ŞTEFAN ANDREI"_s);
    }

    // The field's end: the ring while a search runs, then the clear control, which empties the
    // field and the hits; the field takes the focus whenever the search shows again.
    void searchFieldRingClearAndFocus()
    {
        std::optional<QJsonObject> ales;
        CautaCadruField f(5, m_lookups, std::nullopt, [&ales](std::optional<QJsonObject> r) { ales = r; }, nullptr);
        f.show();
        // A widget has focus only in the active window, so the focus checks would be meaningless
        // before this.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTRY_VERIFY(f.cautare()->hasFocus());
        QToolButton *sterge = incadrare_test::butonInCamp(f.cautare(), u"stergeCautarea"_s);
        QVERIFY(sterge);
        auto *inel = f.cautare()->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(inel);
        // Before anything is typed, neither the ring nor the clear control shows.
        QVERIFY(!sterge->isVisible() && !inel->isVisible());
        m_demo.server.injectFault(u"cadre_lista"_s, test_fixture::fault(
            200, R"({"success":true,"data":[{"id_cadre":10,"CNP":"1900228040051","doar_nume_si_prenume":"ŞTEFAN ANDREI"}]})",
            400));
        // The reply injected above is held back, which keeps the ring on screen long enough to be
        // seen.
        QTest::keyClicks(f.cautare(), u"stef"_s);
        QTRY_VERIFY(inel->isVisible());
        // Ring and clear control share the field's end, so the second waits until the first has
        // gone.
        QVERIFY(!sterge->isVisible());
        QTRY_VERIFY(f.arataRezultate());
        QVERIFY(!inel->isVisible());
        QTRY_VERIFY(sterge->isVisible());
        QCOMPARE(sterge->toolTip(), u"Şterge căutarea"_s);
        QTest::mouseClick(sterge, Qt::LeftButton);
        QCOMPARE(f.cautare()->text(), QString());
        QVERIFY(!f.arataRezultate());
        QTRY_VERIFY(!sterge->isVisible());

        QTest::mouseClick(f.findChild<QPushButton *>(u"postVacant"_s), Qt::LeftButton);
        QTRY_VERIFY(ales);
        // The owner's part: the field reports a choice, and the card appears when the choice is
        // passed back.
        f.setSelectat(ales);
        // Focus is first moved to the card's button; otherwise the last check could pass merely
        // because the search field had never lost it.
        f.findChild<QPushButton *>(u"schimba"_s)->setFocus();
        f.setSelectat(std::nullopt);
        QTRY_VERIFY(f.cautare()->hasFocus());
    }

    // A slow search's answer, come after a newer one's, never replaces its hits.
    void staleSearchIsDropped()
    {
        // An injected reply answers one request. The search for "io" takes the slow one, with
        // "VECHI", while the next search is answered from the store.
        CautaCadruField f(5, m_lookups, std::nullopt, {}, nullptr);
        f.show();
        m_demo.server.injectFault(u"cadre_lista"_s, test_fixture::fault(
            200, R"({"success":true,"data":[{"id_cadre":99,"CNP":"x","doar_nume_si_prenume":"VECHI"}]})", 600));
        QTest::keyClicks(f.cautare(), u"io"_s);
        // The first search must have reached the server before typing goes on. Without this wait
        // the debounce would merge both parts into one request and nothing could arrive late.
        QTRY_COMPARE(cereri(m_demo.server, u"cadre_lista"_s), 1);
        QTest::keyClicks(f.cautare(), u"nescu"_s);
        QTRY_COMPARE(lista_fixture::titluri(f.listaRezultate()), QStringList{u"IONESCU MARIA"_s});
        QCOMPARE(m_demo.server.last(u"cadre_lista"_s).query.queryItemValue(u"q"_s), u"ionescu"_s);
        // Waits until the held reply has been sent too; the comparison above ran before it and
        // proves only that the newer hits came.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // The late answer has now arrived, and the list still holds the hits for the text in the
        // field.
        QCOMPARE(lista_fixture::titluri(f.listaRezultate()), QStringList{u"IONESCU MARIA"_s});
        QCOMPARE(f.gasite().size(), 1);
    }

    // The two fictive posts are ordinary records known by their CNP: the reserved one has CNP 2,
    // the vacant one CNP 1. Their buttons ask the server for the record, hence the waits before
    // each choice is read.
    void fictivePostsAndCard()
    {
        std::optional<QJsonObject> ales;
        CautaCadruField f(5, m_lookups, std::nullopt, [&ales](std::optional<QJsonObject> r) { ales = r; }, nullptr);
        f.show();
        QTest::mouseClick(f.findChild<QPushButton *>(u"postRezervat"_s), Qt::LeftButton);
        QTRY_VERIFY(ales);
        QCOMPARE(ales->value(u"CNP"_s).toString(), u"2"_s);
        f.setSelectat(ales);
        // A fictive post has no personal data to edit, so its card hides that button.
        QVERIFY(f.findChild<QToolButton *>(u"editeazaDate"_s)->isHidden());
        QCOMPARE(f.findChild<QLabel *>(u"cardNume"_s)->text(), u"POST REZERVAT"_s);
        QVERIFY(!f.findChild<QLabel *>(u"cardIcon"_s)->pixmap().isNull());
        QTest::mouseClick(f.findChild<QPushButton *>(u"schimba"_s), Qt::LeftButton);
        // Changing the person reports "none" through the callback. The search returns once the
        // owner passes that back, as the next line does.
        QVERIFY(!ales);
        f.setSelectat(std::nullopt);

        // The post is the county's first row of CNP 1, whatever its flags; without one nothing
        // is chosen and the county is told so.
        m_demo.server.injectFault(u"cadre_lista"_s, test_fixture::fault(
            200, R"({"success":true,"data":[{"id_cadre":3,"CNP":"3"},{"id_cadre":1,"CNP":"1","post_vacant":1},
                     {"id_cadre":4,"CNP":"1","post_vacant":true}]})"));
        QTest::mouseClick(f.findChild<QPushButton *>(u"postVacant"_s), Qt::LeftButton);
        QTRY_VERIFY(ales);
        // Row 3 is passed over for its CNP, and row 1 comes before row 4, which also has CNP 1.
        // Its flag is the number 1 and not true, which must make no difference.
        QCOMPARE(ales->value(u"id_cadre"_s).toInt(), 1);
        f.setSelectat(std::nullopt);
        m_demo.server.injectFault(u"cadre_lista"_s, test_fixture::fault(
            200, R"({"success":true,"data":[{"id_cadre":3,"CNP":"3"}]})"));
        // A marker value: had the callback run with a record or with nothing, the marker would be
        // gone by the last check.
        ales = QJsonObject{{u"nimic"_s, 1}};
        QTest::mouseClick(f.findChild<QPushButton *>(u"postVacant"_s), Qt::LeftButton);
        QTRY_VERIFY(test_fixture::texte(&f, u"snack"_s)
                        .contains(u"Judeţul nu are încă definit postul VACANT (cadru fictiv cu CNP 1)."_s));
        QCOMPARE(ales->value(u"nimic"_s).toInt(), 1);
    }

    // The save button depends only on a person being chosen. The other required fields are checked
    // on saving, and each shows its own error while the dialog stays open.
    void chairDialogChecks()
    {
        _DialogCatedra d(std::nullopt, m_lookups, 5, nullptr);
        d.show();
        // Its title inside it, where no window frame draws it.
        const QList<QLabel *> etichete = d.findChildren<QLabel *>();
        QVERIFY(std::any_of(etichete.begin(), etichete.end(),
                            [](QLabel *l) { return l->isVisible() && l->text() == u"Catedră nouă"_s; }));
        QVERIFY(!d.salveaza()->isEnabled());
        // Chooses a person directly, without going through a search.
        d.cautaCadru()->_selecteaza(QJsonObject{{u"id_cadre"_s, 10}, {u"CNP"_s, u"x"_s}});
        QVERIFY(d.salveaza()->isEnabled());
        // Runs the save handler to its end, so the errors are in place when they are read.
        awaitVoid(d._laSalvare());
        QVERIFY(d.isVisible());
        QCOMPARE(d.functie()->eroare(), u"Obligatoriu"_s);
        QCOMPARE(d.nivel()->eroare(), u"Obligatoriu"_s);
        // Two texts joined: the reason the mode is required, then the cascade's hint, since no
        // category has been chosen yet.
        QCOMPARE(d.mod()->selector(1)->eroare(),
                 u"Obligatoriu — fără el catedra nu apare în fişa de încadrare — alege întâi „Categorie mod de încadrare\""_s);
        d.functie()->laSchimbare(1);
        // Choosing a value clears that field's error at once, without another save.
        QCOMPARE(d.functie()->eroare(), QString());
        // Giving up the person disables saving again.
        d.cautaCadru()->findChild<QPushButton *>(u"schimba"_s)->click();
        QVERIFY(!d.salveaza()->isEnabled());
    }

    // The note comes from the lookups, under "note_completare" and then "catedra". A blank text
    // gives a null pointer instead of an empty box, so a caller must expect null.
    void chairDialogNote()
    {
        QJsonObject lk = m_lookups;
        lk.insert(u"note_completare"_s, QJsonObject{{u"catedra"_s, u"Nota unităţii"_s}});
        _DialogCatedra d(std::nullopt, lk, 5, nullptr);
        QCOMPARE(d.findChild<QLabel *>(u"textNota"_s)->text(), u"Nota unităţii"_s);
        QVERIFY(!_casetaNota(u"  "_s, nullptr));
    }

    // The new-person form opens from the search's last line with what was typed, checks the
    // names and the CNP before asking, and hands the person it added back to the search.
    void newTeacherDialog()
    {
        std::optional<QJsonObject> ales;
        QWidget gazda;
        auto *f = new CautaCadruField(5, m_lookups, std::nullopt, [&ales](std::optional<QJsonObject> r) { ales = r; },
                                      &gazda);
        (new QVBoxLayout(&gazda))->addWidget(f);
        gazda.resize(700, 600);
        gazda.show();
        // Types the text, waits for the results panel and opens the form from its last line. It
        // returns null if the results never show, so callers check the pointer before using it.
        const auto deschideNou = [&](const QString &cautat) -> DialogCadruNou * {
            test_fixture::tasteaza(f->cautare(), cautat);
            // Also waits for the running search to end, so the panel clicked belongs to this text
            // and not to the previous one.
            if (!QTest::qWaitFor([f] { return f->arataRezultate() && !f->seCauta(); })) {
                return nullptr;
            }
            QTest::mouseClick(f->findChild<kit::CardClic *>(u"adaugaNou"_s), Qt::LeftButton);
            return test_fixture::dialogDeschis<DialogCadruNou>(f, u"dialogCadruNou"_s);
        };
        DialogCadruNou *cifre = deschideNou(u"28103"_s);
        QVERIFY(cifre);
        // Digits are taken as the beginning of a CNP and fill that field; the name stays empty.
        QCOMPARE(cifre->findChild<QLineEdit *>(u"cnp"_s)->text(), u"28103"_s);
        QCOMPARE(cifre->findChild<QLineEdit *>(u"nume"_s)->text(), QString());
        QTest::mouseClick(cifre->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        // Waits for the cancelled form to be gone, so that the next lookup by the same object name
        // finds the new one.
        QTRY_VERIFY(!f->findChild<DialogCadruNou *>(u"dialogCadruNou"_s));
        QVERIFY(!ales);

        DialogCadruNou *d = deschideNou(u"mărgărit"_s);
        QVERIFY(d);
        // Letters are taken as the surname, put in capitals with their diacritics kept.
        QCOMPARE(d->findChild<QLineEdit *>(u"nume"_s)->text(), u"MĂRGĂRIT"_s);
        auto *adauga = d->findChild<QPushButton *>(u"adauga"_s);
        QTest::mouseClick(adauga, Qt::LeftButton);
        // The first name is still empty, which stops the addition before the CNP is looked at.
        QCOMPARE(d->mesajEroare(), u"Numele şi prenumele sunt obligatorii."_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"prenume"_s), u"ANA"_s);
        // Twelve digits, one short: the line under the field keeps its general note, and the
        // length is refused only when "Adaugă" is pressed.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnp"_s), u"281030904456"_s);
        QCOMPARE(d->eroareCnp(), u"Se verifică cifra de control, ca în aplicaţia PHP"_s);
        QTest::mouseClick(adauga, Qt::LeftButton);
        QCOMPARE(d->mesajEroare(), u"CNP-ul trebuie să aibă exact 13 cifre."_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // Neither refused attempt may have reached the server.
        QCOMPARE(cereri(m_demo.server, u"cadru_adauga"_s), 0);
        QLineEdit *cnp = d->findChild<QLineEdit *>(u"cnp"_s);
        QTest::keyClick(cnp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cnp, u"1900228040051"_s);
        QTest::mouseClick(adauga, Qt::LeftButton);
        QTRY_VERIFY(ales);
        // The county had no such CNP, so the record is new. The second half enters the same CNP
        // and gets true.
        QCOMPARE(ales->value(u"existent"_s), QJsonValue(false));
        // A level of studies left unchosen is absent from the request rather than sent as zero or
        // empty.
        QVERIFY(!m_demo.server.last(u"cadru_adauga"_s).json.toObject().contains(u"NIVELUL_STUDIILOR"_s));

        // An existing person's CNP: the county's record is chosen and the user told so.
        f->setSelectat(std::nullopt);
        // Emptied so that the wait below cannot be satisfied by the first person.
        ales.reset();
        DialogCadruNou *din = deschideNou(u"xyz"_s);
        QVERIFY(din);
        QTest::keyClicks(din->findChild<QLineEdit *>(u"prenume"_s), u"Y"_s);
        QTest::keyClicks(din->findChild<QLineEdit *>(u"cnp"_s), u"1900228040051"_s);
        auto *nivel = din->findChild<QComboBox *>(u"nivelStudii"_s);
        // Two presses of Down move from entry 0 to entry 2, whose id, also 2, is what the request
        // carries.
        QTest::keyClick(nivel, Qt::Key_Down);
        QTest::keyClick(nivel, Qt::Key_Down);
        QCOMPARE(nivel->currentIndex(), 2);
        QTest::mouseClick(din->findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        QTRY_VERIFY(ales);
        QCOMPARE(ales->value(u"existent"_s), QJsonValue(true));
        QCOMPARE(m_demo.server.last(u"cadru_adauga"_s).json.toObject().value(u"NIVELUL_STUDIILOR"_s).toInt(), 2);
        QTRY_VERIFY(test_fixture::texte(&gazda, u"snack"_s).contains(u"Persoana exista deja în judeţ — a fost selectată."_s));
    }

    // Loads person 12, changes two fields and a list, saves, and reads the request back from the
    // server's log.
    void personalDataEditsAndSaves()
    {
        DialogDatePersonale d(5, 12, m_lookups, true, nullptr);
        d.show();
        // The form fills when the record arrives, so no field can be read before that.
        QTRY_VERIFY(!d.seIncarca());
        QCOMPARE(d.camp(u"NUMELE"_s)->text(), u"POPA"_s);
        // Filling the fields from the record must not count as a change by the user.
        QVERIFY(!d.modificat());
        QCOMPARE(d.taburi()->tabText(1), u"Specializări (0)"_s);
        // The phone's hint is a line under the field, not a placeholder that typing hides.
        QCOMPARE(d.findChild<QLabel *>(u"ajutorTelefon"_s)->text(), u"Fără prefixul de ţară, ex. 722123456"_s);
        QCOMPARE(d.camp(u"TEL_MOBIL"_s)->placeholderText(), QString());
        d.camp(u"EMAIL"_s)->setText(u"ana@demo.ro"_s);
        QVERIFY(d.modificat());
        d.camp(u"CNP"_s)->setText(m_initial.value(u"persoane"_s).toArray().at(4).toObject().value(u"CNP"_s).toString());
        // Entry 0 is the "no choice" entry; it is sent as an empty string, not left out.
        d.alegere(u"jud_dom"_s)->setCurrentIndex(0);
        awaitVoid(d._salveazaDate());
        QCOMPARE(d.mesajEroare(), QString());
        // A successful save makes the saved values the new reference, so the form counts as
        // unchanged again.
        QVERIFY(!d.modificat());
        const QJsonObject trimis = m_demo.server.last(u"cadru_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"id_cadre"_s).toInt(), 12);
        QCOMPARE(trimis.value(u"EMAIL"_s).toString(), u"ana@demo.ro"_s);
        QCOMPARE(trimis.value(u"NIVELUL_STUDIILOR"_s).toString(), u"3"_s);
        QCOMPARE(trimis.value(u"jud_dom"_s).toString(), QString());
        // The request carries the whole form, 37 keys, not just the edited fields. Adding or
        // removing a field on the form changes this number.
        QCOMPARE(trimis.size(), 1 + 28 + 8);
        incadrare_test::poza(&d, u"incadrare_date_personale"_s);
    }

    // Loading shows a ring where the content will be; a save, a small ring beside the title.
    // The specialisations sit under a divider, one from the next, the university line at 11 px.
    void personalDataBusyAndSpecialisations()
    {
        // A second specialisation for the person, so that two rows meet.
        QJsonObject doc = m_initial;
        QJsonArray persoane = doc.value(u"persoane"_s).toArray();
        for (qsizetype i = 0; i < persoane.size(); ++i) {
            QJsonObject p = persoane.at(i).toObject();
            if (p.value(u"id_cadre"_s).toInt() != 10)
                continue;
            QJsonArray spec = p.value(u"specializari"_s).toArray();
            spec.append(QJsonObject{{u"id_specializari"_s, 101}, {u"specializarea"_s, u"Fizică"_s},
                                    {u"universitatea"_s, u"Universitatea Demo"_s}});
            // Qt's JSON values are copies, so a change has to be written back at each level: the
            // list into the person, the person into the array, the array into the document.
            p.insert(u"specializari"_s, spec);
            persoane.replace(i, p);
        }
        doc.insert(u"persoane"_s, persoane);
        // Must come before the dialog is created, since it reads the person from the store.
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
        m_demo.server.injectFault(u"cadru_get"_s, test_fixture::raspunsLent(400));
        DialogDatePersonale d(5, 10, m_lookups, true, nullptr);
        d.show();
        auto *incarcare = d.findChild<QWidget *>(u"incarcareDate"_s);
        auto *inelSalvare = d.findChild<QWidget *>(u"inelSalvare"_s);
        QVERIFY(incarcare && inelSalvare);
        QTRY_VERIFY(incarcare->isVisible());
        QVERIFY(incarcare->findChild<kit::InelProgres *>());
        // While loading, only the large ring shows; the tabs wait for the data.
        QVERIFY(!d.taburi()->isVisible() && !inelSalvare->isVisible());
        QTRY_VERIFY(!d.seIncarca());
        QVERIFY(!incarcare->isVisible() && !inelSalvare->isVisible());
        QVERIFY(d.taburi()->isVisible());

        const QList<QWidget *> randuri = d.findChildren<QWidget *>(u"randSpec"_s);
        // Compared with the dialog's own list first, then with 2: the one specialisation the
        // person had plus the one added above.
        QCOMPARE(randuri.size(), d.specializari().size());
        QCOMPARE(randuri.size(), 2);
        auto *univ = randuri.first()->findChild<QLabel *>(u"universitateSpec"_s);
        QVERIFY(univ);
        QVERIFY(univ->text().startsWith(u"Universitatea Demo · "_s));
        QCOMPARE(test_fixture::diferaDeMarime(univ, 11), QString());
        // A divider between each two rows.
        QWidget *lista = randuri.first()->parentWidget();
        // Direct children only, because QLabel is itself a QFrame and a recursive search would
        // count the labels inside the rows. Two rows give one divider.
        QCOMPARE(lista->findChildren<QFrame *>(Qt::FindDirectChildrenOnly).size(), randuri.size() - 1);

        // The save is slowed as well, so its small ring can be seen while the tabs stay in view.
        m_demo.server.injectFault(u"cadru_salveaza"_s, test_fixture::raspunsLent(400));
        QTest::keyClicks(d.camp(u"EMAIL"_s), u"x"_s);
        QTest::mouseClick(d.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(inelSalvare->isVisible());
        QVERIFY(!incarcare->isVisible());
        QVERIFY(d.taburi()->isVisible());
        QTRY_VERIFY(!inelSalvare->isVisible());
        // One click makes one request, even with the answer held back.
        QCOMPARE(cereri(m_demo.server, u"cadru_salveaza"_s), 1);
    }

    // "1" and "2" are the fictive posts' CNPs: both forms take them as typed and send them.
    void fictiveCnpsAreAccepted()
    {
        QWidget gazda;
        DialogCadruNou nou(5, m_lookups, u"popescu"_s, &gazda);
        nou.show();
        QTest::keyClicks(nou.findChild<QLineEdit *>(u"prenume"_s), u"ION"_s);
        QTest::keyClicks(nou.findChild<QLineEdit *>(u"cnp"_s), u"1"_s);
        // A single digit passes where twelve were refused: "1" is exempt from the rule of 13
        // digits, and the field keeps its usual note.
        QCOMPARE(nou.eroareCnp(), u"Se verifică cifra de control, ca în aplicaţia PHP"_s);
        QTest::mouseClick(nou.findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(m_demo.server, u"cadru_adauga"_s), 1);
        QCOMPARE(m_demo.server.last(u"cadru_adauga"_s).json.toObject().value(u"CNP"_s).toString(), u"1"_s);

        DialogDatePersonale d(5, 12, m_lookups, true, nullptr);
        d.show();
        QTRY_VERIFY(!d.seIncarca());
        QLineEdit *cnp = d.camp(u"CNP"_s);
        // The loaded CNP is selected first so that the typed "2" replaces it instead of being
        // appended.
        cnp->selectAll();
        QTest::keyClicks(cnp, u"2"_s);
        QCOMPARE(d.findChild<QLabel *>(u"eroareCnp"_s)->text(), u"Se propagă în catalog la schimbare"_s);
        QTest::mouseClick(d.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(m_demo.server, u"cadru_salveaza"_s), 1);
        QCOMPARE(m_demo.server.last(u"cadru_salveaza"_s).json.toObject().value(u"CNP"_s).toString(), u"2"_s);
        QCOMPARE(d.mesajEroare(), QString());
    }

    // While the addition runs "Adaugă" shows the ring in place of its text; Esc still closes the
    // form, and the late answer is dropped (the person is added on the server all the same).
    void newTeacherClosesWhileAdding()
    {
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        // The dialog lives on the heap behind a QPointer so that the test can tell whether closing
        // it also deleted it.
        QPointer<DialogCadruNou> d = new DialogCadruNou(5, m_lookups, u"popescu"_s, &gazda);
        QSignalSpy raspuns(d.data(), &QDialog::finished);
        // open() returns at once, unlike exec(), so the test can go on driving the form.
        d->open();
        QTest::keyClicks(d->findChild<QLineEdit *>(u"prenume"_s), u"ION"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnp"_s), u"1900228040051"_s);
        m_demo.server.injectFault(u"cadru_adauga"_s, test_fixture::raspunsLent(800));
        auto *adauga = d->findChild<QPushButton *>(u"adauga"_s);
        QTest::mouseClick(adauga, Qt::LeftButton);
        // The server is now holding the addition, which is the state the following checks need.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        QCOMPARE(adauga->text(), QString());
        QVERIFY(!adauga->isEnabled());
        auto *inel = adauga->findChild<kit::InelProgres *>(u"inelProgres"_s);
        QVERIFY(inel && inel->isVisible());
        QTest::keyClick(d->findChild<QLineEdit *>(u"cnp"_s), Qt::Key_Escape);
        // The form holds typed data, so Esc first asks about leaving; this answers to leave
        // without saving.
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(raspuns.size(), 1);
        QCOMPARE(raspuns.at(0).at(0).toInt(), int(QDialog::Rejected));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // Lets the late answer travel through the event loop to the dialog before the checks that
        // it changed nothing.
        QCoreApplication::processEvents();
        // Closing only hides the dialog, so rezultat() can still be read; the test deletes it
        // itself at the end.
        QVERIFY(d);
        QVERIFY(!d->rezultat());
        QCOMPARE(raspuns.size(), 1);   // not accepted after the fact
        QCOMPARE(cereri(m_demo.server, u"cadru_adauga"_s), 1);
        delete d;
    }

    // A refused addition keeps the dialog open with what was typed and the server's message,
    // and the user can try again.
    void newTeacherRefusalKeepsWhatWasTyped()
    {
        QWidget gazda;
        DialogCadruNou d(5, m_lookups, u"popescu"_s, &gazda);
        d.show();
        QTest::keyClicks(d.findChild<QLineEdit *>(u"prenume"_s), u"ION"_s);
        QTest::keyClicks(d.findChild<QLineEdit *>(u"cnp"_s), u"1900228040051"_s);
        m_demo.server.injectFault(u"cadru_adauga"_s, test_fixture::fault(
            200, R"({"success":false,"message":"Nu aveţi drept de adăugare în judeţ."})"));
        QTest::mouseClick(d.findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        // The refusal comes with HTTP status 200 and success set to false, so the failure is read
        // from the body, not from the status.
        QTRY_COMPARE(d.mesajEroare(), u"Nu aveţi drept de adăugare în judeţ."_s);
        QVERIFY(d.isVisible());
        QVERIFY(!d.rezultat());
        QCOMPARE(d.findChild<QLineEdit *>(u"nume"_s)->text(), u"POPESCU"_s);
        QCOMPARE(d.findChild<QLineEdit *>(u"prenume"_s)->text(), u"ION"_s);
        // Both buttons work again, since a refusal must leave a way to retry as well as to give
        // up.
        QVERIFY(d.findChild<QPushButton *>(u"adauga"_s)->isEnabled());
        QVERIFY(d.findChild<QPushButton *>(u"renunta"_s)->isEnabled());
        // The injected refusal is used up, so the same data, pressed again, is accepted by the
        // store. That makes two requests in all.
        QTest::mouseClick(d.findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        QTRY_VERIFY(d.rezultat().has_value());
        QCOMPARE(cereri(m_demo.server, u"cadru_adauga"_s), 2);
    }

    // A failed load leaves the form empty under its message and the dialog closes with nothing;
    // a refused save keeps what was typed, still unsaved.
    void personalDataFailures()
    {
        {
            m_demo.server.injectFault(u"cadru_get"_s, test_fixture::fault(
                200, R"({"success":false,"message":"Persoana nu mai există."})"));
            DialogDatePersonale d(5, 12, m_lookups, true, nullptr);
            d.show();
            // Loading ends on a failure too; otherwise the ring would turn for ever and the
            // message stay hidden.
            QTRY_VERIFY(!d.seIncarca());
            QCOMPARE(d.mesajEroare(), u"Persoana nu mai există."_s);
            QCOMPARE(d.camp(u"NUMELE"_s)->text(), QString());
            // Nothing was loaded or changed, so the dialog closes without asking.
            QTest::mouseClick(d.findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
            QTRY_VERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(!d.rezultat());
        }
        // This dialog's load gets the stored record, as the injected failure was spent on the
        // first.
        DialogDatePersonale d(5, 12, m_lookups, true, nullptr);
        d.show();
        QTRY_VERIFY(!d.seIncarca());
        QLineEdit *email = d.camp(u"EMAIL"_s);
        // The address already stored is kept, because the typed keys are added after it.
        const QString inainte = email->text();
        email->setFocus();
        QTest::keyClicks(email, u"x@demo.ro"_s);
        QVERIFY(d.modificat());
        m_demo.server.injectFault(u"cadru_salveaza"_s, test_fixture::fault(
            200, R"({"success":false,"message":"CNP-ul aparţine altei persoane."})"));
        QTest::mouseClick(d.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(d.mesajEroare(), u"CNP-ul aparţine altei persoane."_s);
        QCOMPARE(email->text(), inainte + u"x@demo.ro"_s);
        // The refused save must not mark the form as saved, or closing would lose the typed text
        // without a question.
        QVERIFY(d.modificat());
        QVERIFY(d.isVisible());
        QVERIFY(d.findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(cereri(m_demo.server, u"cadru_salveaza"_s), 1);
    }

    // Saving needs some text that is not blank; here the faculty alone is enough, and blanks
    // disable it again. The result uses 0 for a list left on "—".
    void specialisationDialog()
    {
        _DialogSpecializare nou(m_lookups, std::nullopt, nullptr);
        QCOMPARE(nou.windowTitle(), u"Specializare nouă"_s);
        QVERIFY(!nou.salveaza()->isEnabled());
        nou.findChild<QLineEdit *>(u"facultatea"_s)->setText(u"Litere"_s);
        QVERIFY(nou.salveaza()->isEnabled());
        nou.findChild<QLineEdit *>(u"facultatea"_s)->setText(u"  "_s);
        QVERIFY(!nou.salveaza()->isEnabled());
        QCOMPARE(nou.rezultat().value(u"forma_de_invatamant"_s), QJsonValue(0));
        // A new entry has no id key at all, while an edited one returns the id it came with.
        QVERIFY(!nou.rezultat().contains(u"id_specializari"_s));
        _DialogSpecializare ed(m_lookups, QJsonObject{{u"id_specializari"_s, u"7"_s}, {u"tip_invatamant"_s, u"2"_s}}, nullptr);
        // The id comes back unchanged, still the text "7", while the list's value "2" comes back
        // as the number 2.
        QCOMPARE(ed.rezultat().value(u"id_specializari"_s), QJsonValue(u"7"_s));
        QCOMPARE(ed.rezultat().value(u"tip_invatamant"_s), QJsonValue(2));
        QVERIFY(ed.findChild<QLineEdit *>(u"anul"_s)->maxLength() == 4);
        // An id that no row has starts on "—" and is sent as none.
        _DialogSpecializare necunoscut(m_lookups, QJsonObject{{u"forma_de_invatamant"_s, 999}}, nullptr);
        QCOMPARE(necunoscut.findChild<QComboBox *>(u"formaInv"_s)->currentText(), u"—"_s);
        // An id missing from the lookups is not carried through: 999 in, 0 out.
        QCOMPARE(necunoscut.rezultat().value(u"forma_de_invatamant"_s), QJsonValue(0));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp; without it the class's meta-object code
// would be missing at link time.
QTEST_MAIN(TstIncadrareDialoguri)
#include "tst_incadrare_dialoguri.moc"
