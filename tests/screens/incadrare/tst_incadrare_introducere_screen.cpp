/*
 * Runs a chair-list screen against a demo server and checks what a user would see, what the screen
 * holds in its state and which requests reached the server. A test usually opens a new screen,
 * waits until its list has loaded, works on widgets found by object name, then compares labels,
 * state, recorded requests and collected messages. Server replies are bent with injected faults,
 * or by editing the stored document before the screen opens. The stored document, the request log,
 * the faults and the working unit are shared between tests, so they are put back before each one.
 * Replies arrive through the event loop, which is why most checks after an action retry instead of
 * reading once.
 */
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "incadrare_fixture.h"
#include "support/font_test.h"
#include "core/api_service.h"
#include "screens/incadrare/incadrare_cadru_dialog.h"
#include "screens/incadrare/incadrare_cascada_widget.h"
#include "screens/incadrare/incadrare_catedra_dialog.h"
#include "screens/incadrare/incadrare_selector_cautabil.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/lista_carduri.h"
#include "widgets/card_clic.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/veridan_app_bar.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include <tuple>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using test_fixture::fault;

namespace {

// Titles come in row order, so comparing the whole list checks the sorting as well as the filter.
QStringList numeListaIntro(IncadrareIntroducereScreen *ecran)
{
    return lista_fixture::titluri(ecran->lista());
}

// An empty list gives 0, because rand(0) needs a row to read. No chair used here has the id 0, so
// the two cases stay apart.
int primulIntro(IncadrareIntroducereScreen *ecran)
{
    const kit::ModelCarduri *m = ecran->lista()->model();
    return m->rowCount() == 0 ? 0 : m->rand(0).id.toInt();
}

} // namespace

// Qt Test runs the private slots: initTestCase() once, init() before each test and again before
// each data row. The demo server is a member and outlives the screens, which are local to the
// tests and are destroyed when a test returns, even on a failed check.
class TstIncadrareIntroducereScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The server's document as it was after sign-in. Tests add, edit and delete chairs, so init()
    // writes this copy back; without it, counts such as "6 catedre" would depend on the order of
    // the tests.
    QJsonObject m_initial;
    // Filled together with m_culori by the handler in deschide(): entry i of one belongs to entry
    // i of the other, so both must be cleared together.
    QStringList m_mesaje;
    // Message colours as ARGB values, for instance 0xFFB71C1C for the red of a failure.
    QList<quint32> m_culori;

    // Opens a screen and records its messages. An omitted argument reaches the constructor as
    // nullopt, which is not the same as 0: the test without a school year passes 0 on purpose. The
    // caller owns the screen, and destroying it also ends the connection to the message lists.
    std::unique_ptr<IncadrareIntroducereScreen> deschide(std::optional<int> unitate = std::nullopt,
                                                         std::optional<int> an = std::nullopt)
    {
        auto e = std::make_unique<IncadrareIntroducereScreen>(unitate, an);
        // Connected before show(), so a message sent while the screen first loads is caught too.
        // Tests that expect silence rely on this.
        connect(e.get(), &IncadrareIntroducereScreen::mesaj, this, [this](const QString &t, quint32 c) {
            m_mesaje.append(t);
            m_culori.append(c);
        });
        // The screen has to be shown at a real size, since later checks ask for visibility, send
        // mouse clicks and read pixels.
        e->resize(1280, 800);
        e->show();
        return e;
    }
    // Both halves are needed: a screen that has not begun to load, or whose load failed, may also
    // report that it is not loading, but it has no chairs yet. Waiting on this with an empty chair
    // list would therefore time out.
    static bool incarcat(IncadrareIntroducereScreen &e) { return !e.stare().incarcare && !e.stare().catedre.isEmpty(); }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the tests, since none of them can work without the
    // sign-in. The snapshot is taken after it, so restoring the document goes back to the
    // signed-in starting point.
    void initTestCase()
    {
        QVERIFY(incadrare_test::intraCaSecretar());
        m_initial = m_demo.server.store().document(u"incadrare"_s);
    }
    // Clearing the requests makes the counts in a test start at 0, and clearing the faults keeps
    // one that was not used up from answering a request of the next test. The working unit lives
    // in a singleton that outlasts the screen, so the inspectorate test would otherwise leave its
    // 101 behind.
    void init()
    {
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        ApiService::instance().idUnitateLucru.reset();
        m_mesaje.clear();
        m_culori.clear();
    }

    void noYearShowsTheErrorAndSendsNothing()
    {
        // The year is given as 0 here, not left out. The screen must stop before its first chair
        // request, so the count at the end stays 0 and the user still has a button to go back.
        auto e = deschide(std::nullopt, 0);
        QTRY_VERIFY(e->stare().eroare.has_value());
        QCOMPARE(*e->stare().eroare, u"Selectaţi anul şcolar din meniu."_s);
        QCOMPARE(e->findChild<QLabel *>(u"textEroare"_s)->text(), u"Selectaţi anul şcolar din meniu."_s);
        QVERIFY(e->findChild<QPushButton *>(u"inapoi"_s));
        QCOMPARE(cereri(m_demo.server, u"catedre_lista"_s), 0);
    }

    // By keys alone: the arrows pick a chair, Enter opens it, and the opened chair stays the
    // list's row.
    void aChairByKeys()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        kit::ListaCarduri *l = e->lista();
        QVERIFY(l->model()->rowCount() > 1);
        l->vedere()->setFocus();
        // The starting row is set by hand, so that a single Down has a known result: from row 0 to
        // row 1.
        l->setRandCurent(0);
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        // The id of row 1 is taken before Return is pressed. Had the arrow not moved the current
        // row, the screen would open the chair of row 0 and the comparison of ids would fail.
        const int id = l->model()->rand(1).id.toInt();
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        // A detail may be present while another one is still loading, so the wait asks for both:
        // something to show and no load under way.
        QTRY_VERIFY(e->stare().detaliu.has_value() && !e->stare().incarcareDetaliu);
        QCOMPARE(e->stare().selectat, std::optional<int>(id));
        QCOMPARE(l->randCurent(), 1);
        QCOMPARE(l->model()->rand(1).titlu, numeListaIntro(e.get()).at(1));
    }

    void loadFailureRetries()
    {
        // The body is empty, so the message has to be built from the HTTP status alone, hence the
        // "(503)" in it. Nothing clears the fault before the retry: the test relies on the first
        // load having used it up.
        m_demo.server.injectFault(u"lookups"_s, fault(503, QByteArray()));
        auto e = deschide();
        QTRY_VERIFY(e->stare().eroare.has_value());
        QCOMPARE(*e->stare().eroare, u"Eroare la serverul de încadrare (503)."_s);
        e->findChild<QWidget *>(u"paginaEroare"_s)->findChild<QPushButton *>()->click();
        QTRY_VERIFY(incarcat(*e));
    }

    void listsSearchesAndFilters()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        QVERIFY(e->findChild<VeridanAppBar *>());
        QCOMPARE(e->findChild<QLabel *>(u"textStare"_s)->text(), u"Deschisă pentru editare"_s);
        QVERIFY(!e->findChild<QWidget *>(u"verificat"_s)->isHidden());
        QCOMPARE(e->findChild<QLabel *>(u"numarCatedre"_s)->text(), u"6 catedre"_s);
        QCOMPARE(numeListaIntro(e.get()).size(), 6);
        auto *cautare = e->findChild<QLineEdit *>(u"cautare"_s);
        // The clear button sits inside the search field, so it is looked up through the field.
        QToolButton *sterge = incadrare_test::butonInCamp(cautare, u"stergeCautarea"_s);
        QVERIFY(sterge);
        QVERIFY(!sterge->isVisibleTo(e.get()));   // nothing to clear yet
        QTest::keyClicks(cautare, u"stefan"_s);
        // The typed text is in lower case and has no cedilla, yet it must find "ŞTEFAN"; the
        // counter then shows one match out of the full six.
        QCOMPARE(numeListaIntro(e.get()), QStringList{u"ŞTEFAN ANDREI"_s});
        QCOMPARE(e->findChild<QLabel *>(u"contor"_s)->text(), u"1 din 6"_s);
        QTRY_VERIFY(sterge->isVisibleTo(e.get()));
        QCOMPARE(sterge->toolTip(), u"Şterge căutarea"_s);
        QTest::mouseClick(sterge, Qt::LeftButton);
        QCOMPARE(cautare->text(), QString());
        QCOMPARE(numeListaIntro(e.get()).size(), 6);
        QTRY_VERIFY(!sterge->isVisibleTo(e.get()));
        auto *chip = e->findChild<QPushButton *>(u"chipLipsuri"_s);
        // The chip's text starts with its count, so the first word is cut off and read as a
        // number: a text of the form "3 ..." gives 3. A text without a leading number gives 0 and
        // fails the next check.
        const int cuLipsuri = chip->text().section(u' ', 0, 0).toInt();
        // The count must lie strictly between none and all six. At either end, an empty or an
        // unfiltered list could pass for a filtered one.
        QVERIFY(cuLipsuri > 0 && cuLipsuri < 6);
        chip->click();
        QCOMPARE(numeListaIntro(e.get()).size(), cuLipsuri);
        incadrare_test::poza(e.get(), u"incadrare_lista"_s);
    }

    // The order's direction and the missing-data chip redraw their icons each time they are pressed.
    void toggledButtonsRedrawTheirIcons()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // Draws the icon at the size the button uses and returns its pixels. Comparing images
        // shows whether the drawing changed, which comparing QIcon objects would not.
        const auto poza = [](QAbstractButton *b) { return b->icon().pixmap(b->iconSize()).toImage(); };
        auto *directie = e->findChild<QToolButton *>(u"directie"_s);
        auto *chip = e->findChild<QPushButton *>(u"chipLipsuri"_s);
        const QImage crescator = poza(directie);
        const QImage rosu = poza(chip);
        QCOMPARE(directie->toolTip(), u"Crescător — apasă pentru descrescător"_s);
        QTest::mouseClick(directie, Qt::LeftButton);
        QTest::mouseClick(chip, Qt::LeftButton);
        // The tooltip is waited for first, and the icons are read only after it has changed, so
        // they are not compared in the middle of the update.
        QTRY_COMPARE(directie->toolTip(), u"Descrescător — apasă pentru crescător"_s);
        QVERIFY(poza(directie) != crescator);
        QVERIFY(poza(chip) != rosu);
        QTest::mouseClick(directie, Qt::LeftButton);
        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_COMPARE(directie->toolTip(), u"Crescător — apasă pentru descrescător"_s);
        // A second press must bring back exactly the first pictures, which shows that each button
        // goes between two looks and does not collect changes.
        QCOMPARE(poza(directie), crescator);
        QCOMPARE(poza(chip), rosu);
    }

    // Typed as a person types, folded and matched word by word in the fields the chips name.
    void searchAsTyped_data()
    {
        // This column holds the object name of the chip that chooses where to search, not its
        // label; the test passes it straight to findChild().
        QTest::addColumn<QString>("unde");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("gasite");
        const QStringList stefan{u"ŞTEFAN ANDREI"_s};
        QTest::newRow("plain") << u"unde_ambele"_s << u"stefan"_s << stefan;
        QTest::newRow("cedilla capitals") << u"unde_ambele"_s << u"ŞTEFAN"_s << stefan;
        // The typed letter has a comma below and the stored one a cedilla. They are different code
        // points, so this row passes only if folding brings both to the same letter.
        QTest::newRow("comma below") << u"unde_ambele"_s << u"ștefan"_s << stefan;
        // Each word may match in a different field. "ion" is found in IONESCU, but "mat" is
        // nowhere in the name IONESCU MARIA and has to come from the chair. The next row searches
        // the teacher alone with the same text and so finds nothing.
        QTest::newRow("words in both fields") << u"unde_ambele"_s << u"mat ion"_s << QStringList{u"IONESCU MARIA"_s};
        QTest::newRow("teacher only") << u"unde_cadru"_s << u"mat ion"_s << QStringList{};
        // Neither name contains "limba", so both matches come from the chair. The expected names
        // stand in the order in which the list shows them.
        QTest::newRow("chair only") << u"unde_catedră"_s << u"limba"_s
                                    << QStringList{u"DUMITRESCU ION"_s, u"ŞTEFAN ANDREI"_s};
    }
    void searchAsTyped()
    {
        QFETCH(QString, unde);
        QFETCH(QString, text);
        QFETCH(QStringList, gasite);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // The chip is pressed before typing, so the text is searched in the chosen fields from its
        // first letter on.
        QTest::mouseClick(e->findChild<QPushButton *>(unde), Qt::LeftButton);
        test_fixture::tasteaza(e->findChild<QLineEdit *>(u"cautare"_s), text);
        QCOMPARE(numeListaIntro(e.get()), gasite);
        // The counter is shown even when nothing matches: the "teacher only" row expects "0 din
        // 6".
        QCOMPARE(e->findChild<QLabel *>(u"contor"_s)->text(), QString::number(gasite.size()) + u" din 6"_s);
        auto *gol = e->lista()->findChild<QLabel *>(u"textGol"_s);
        // The empty-list text must appear exactly when there are no matches, so rows with matches
        // check that it stays hidden.
        QCOMPARE(gol->isVisible(), gasite.isEmpty());
        if (gasite.isEmpty())
            QCOMPARE(gol->text(), u"Nicio catedră.\nAdăugaţi prima catedră a unităţii."_s);
        // Blanks alone filter nothing and count nothing.
        test_fixture::tasteaza(e->findChild<QLineEdit *>(u"cautare"_s), u"   "_s);
        // All six rows return and the counter hides, so a text of blanks counts as no search at
        // all, not as a search that happens to match everything.
        QCOMPARE(numeListaIntro(e.get()).size(), 6);
        QVERIFY(e->findChild<QLabel *>(u"contor"_s)->isHidden());
    }

    // A chair with missing data names them over its row.
    void missingDataOverTheRow()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        const kit::ModelCarduri *m = e->lista()->model();
        // The list is sorted for display, so a row's index says nothing about its place in the
        // state. Each row is matched to its chair by id.
        for (int i = 0; i < m->rowCount(); ++i) {
            const int id = m->rand(i).id.toInt();
            const auto it = std::find_if(e->stare().catedre.begin(), e->stare().catedre.end(), [id](const QJsonObject &c) {
                return c.value(u"id_cadre_did"_s).toInt() == id;
            });
            QVERIFY(it != e->stare().catedre.end());
            const QJsonArray lipsa = it->value(u"lipsuri"_s).toArray();
            // Nothing missing must mean no tooltip at all, not one with an empty list after
            // "Lipsesc: ".
            if (lipsa.isEmpty()) {
                QVERIFY(m->rand(i).tooltip.isEmpty());
                continue;
            }
            QVERIFY(m->rand(i).tooltip.startsWith(u"Lipsesc: "_s));
            // The server sends short keys, and the tooltip must show them in words: "decizia"
            // becomes "numărul deciziei".
            if (lipsa.contains(u"decizia"_s))
                QVERIFY(m->rand(i).tooltip.contains(u"numărul deciziei"_s));
        }
    }

    void selectingShowsTheDetail()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // This placeholder takes the detail's place as long as no chair is selected.
        QVERIFY(e->findChild<QLabel *>(u"faraSelectie"_s));
        incadrare_test::clicCatedra(e.get(), 502);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        QCOMPARE(e->findChild<QLabel *>(u"numeAntet"_s)->text(), u"IONESCU MARIA"_s);
        // Only the selected chair's name is bold in the list.
        {
            const kit::ModelCarduri *m = e->lista()->model();
            QStringList bold;
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->rand(i).titluBold)
                    bold.append(m->rand(i).titlu);
            // Every bold title is collected and the whole list compared, so a second bold row
            // fails the test just as a missing one does.
            QCOMPARE(bold, QStringList{u"IONESCU MARIA"_s});
        }
        auto *taburi = e->findChild<QTabWidget *>(u"taburi"_s);
        QCOMPARE(taburi->tabText(0), u"Discipline TC (1)"_s);
        QCOMPARE(taburi->tabText(1), u"CDS (1)"_s);
        QCOMPARE(taburi->tabText(2), u"Observaţii post"_s);   // no remarks: red
        QStringList linii = test_fixture::texte(e.get(), u"linieLipsuri"_s);
        QVERIFY(linii.first().startsWith(u"Pentru fişa de încadrare lipsesc: numărul deciziei, data deciziei"_s));
        QVERIFY(linii.contains(u"• statutul postului, viabilitatea — în tabul „Observaţii post\""_s));
        incadrare_test::poza(e.get(), u"incadrare_detaliu"_s);
        incadrare_test::clicCatedra(e.get(), 501);
        // While the detail loads there is no header.
        QTRY_COMPARE(e->findChild<QLabel *>(u"numeAntet"_s) ? e->findChild<QLabel *>(u"numeAntet"_s)->text() : QString(),
                     u"ŞTEFAN ANDREI"_s);
        // The box is not built at all for this chair. A hidden box would still be found and would
        // fail this check.
        QVERIFY(!e->findChild<QWidget *>(u"casetaLipsuri"_s));
        // Chair 501 has remarks, so its tab carries the dot that was absent for chair 502.
        QCOMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Observaţii post ●"_s);
    }

    // The looks the list and the header name: a row's hours in grey over its norm in bold in the
    // norm's colour; the verified badge, its mark and text on green at 15 %; the pills bold
    // 11.5 in their colour; the missing-data box on red at 7 %.
    void listAndHeaderLooks()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // Grabs the whole screen and not just the widget, so that a translucent fill is read as
        // blended with what lies behind it. The mapped point is in logical pixels and the image in
        // device pixels, so the two agree at a device pixel ratio of 1.
        const auto pePagina = [&e](QWidget *w, QPoint p) {
            return e->grab().toImage().pixelColor(w->mapTo(e.get(), p));
        };
        // The colour that results from painting c with opacity a over white. For the green
        // 0xFF2E7D32 at 0.15, the red channel is 46 * 0.15 + 255 * 0.85 = 223.65, rounded to 224.
        const auto peAlb = [](QColor c, double a) {
            return QColor(qRound(c.red() * a + 255 * (1 - a)), qRound(c.green() * a + 255 * (1 - a)),
                          qRound(c.blue() * a + 255 * (1 - a)));
        };
        // Two steps of tolerance per channel absorb the rounding of alpha blending, while a
        // different opacity or base colour still stands out.
        const auto aproape = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
                   && std::abs(a.blue() - b.blue()) <= 2;
        };
        const kit::ModelCarduri *m = e->lista()->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const kit::RandCard &r = m->rand(i);
            // The hours and the norm are two separate texts on the right of the row, so the upper
            // one must not mention the norm.
            QVERIFY2(r.dreapta.endsWith(u" ore"_s) && !r.dreapta.contains(u"normă"_s), qPrintable(r.dreapta));
            QCOMPARE(r.culoareDreapta.rgba(), 0xFF757575u);
            QVERIFY2(r.dreaptaJos.startsWith(u"normă "_s), qPrintable(r.dreaptaJos));
            // The expected colour is worked out from the text that is shown: mid(6) drops "normă "
            // with its space, and the decimal comma becomes a point. "normă 0,5" thus gives 0.5,
            // whose colour culoareNorma() supplies.
            QCOMPARE(r.culoareDreaptaJos.rgba(),
                     incadrare::culoareNorma(QJsonValue(r.dreaptaJos.mid(6).replace(u',', u'.').toDouble())));
        }
        // A screen reader gets its text through this role, so the norm must be there as well as in
        // the painted row.
        QVERIFY(m->data(m->index(0), Qt::AccessibleTextRole).toString().contains(m->rand(0).dreaptaJos));

        auto *insigna = e->findChild<QWidget *>(u"insignaVerificat"_s);
        QVERIFY(insigna && insigna->isVisible());
        QVERIFY(!insigna->findChild<QLabel *>(u"pictograma"_s)->pixmap().isNull());
        QCOMPARE(insigna->toolTip(), e->findChild<QLabel *>(u"verificat"_s)->toolTip());
        // The point lies 3 pixels from the left edge at mid-height, where the fill is expected
        // without the mark or the text over it.
        QVERIFY(aproape(pePagina(insigna, QPoint(3, insigna->height() / 2)), peAlb(QColor(0xFF2E7D32), 0.15)));

        incadrare_test::clicCatedra(e.get(), 502);
        QTRY_VERIFY(e->findChild<QWidget *>(u"casetaLipsuri"_s));
        auto *caseta = e->findChild<QWidget *>(u"casetaLipsuri"_s);
        QTRY_VERIFY(caseta->isVisible());
        // Read near the lower left corner of the box, away from its lines of text.
        QVERIFY(aproape(pePagina(caseta, QPoint(4, caseta->height() - 4)), peAlb(QColor(0xFFB71C1C), 0.07)));
        const QList<QLabel *> pastile = e->findChildren<QLabel *>(u"pastila"_s);
        QVERIFY(!pastile.isEmpty());
        for (QLabel *p : pastile) {
            // A hidden pill is not painted into the grab, so the pixels at its place would belong
            // to something else.
            if (!p->isVisible())
                continue;
            // The helper returns a description of the difference, so an empty string means that
            // size and weight match.
            QCOMPARE(test_fixture::diferaDeMarime(p, 11.5, QFont::Bold), QString());
            // Its fill is its colour at 12 % over what lies beside it.
            const QColor text = p->palette().color(QPalette::WindowText);
            // Three pixels to the left of the pill is its background. The expected fill mixes 12 %
            // of the text colour with 88 % of it: a red of 46 over 255 gives 5.52 + 224.4 =
            // 229.92, rounded to 230.
            const QColor sub = pePagina(p, QPoint(-3, p->height() / 2));
            const QColor asteptat(qRound(text.red() * 0.12 + sub.red() * 0.88),
                                  qRound(text.green() * 0.12 + sub.green() * 0.88),
                                  qRound(text.blue() * 0.12 + sub.blue() * 0.88));
            QVERIFY(aproape(pePagina(p, QPoint(3, p->height() / 2)), asteptat));
        }
    }

    // A full norm the server does not know still reads in hours: "— ore".
    void fullNormWithoutHoursKeepsItsUnit()
    {
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        QJsonArray catedre = doc.value(u"catedre"_s).toArray();
        QJsonObject c = catedre.at(0).toObject();
        // Makes sure the first stored chair is the one opened below. If the demo data were
        // reordered, the test would stop here and not change some other chair.
        QCOMPARE(c.value(u"id_cadre_did"_s).toInt(), 501);
        c.insert(u"ore_norma_completa"_s, 999);
        // JSON objects and arrays are values, so c and catedre are copies. The change has to be
        // put back level by level, chair into array, array into document, document into store, and
        // before the screen opens and reads it.
        catedre.replace(0, c);
        doc.insert(u"catedre"_s, catedre);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 501);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        QLabel *linie = nullptr;
        // Several labels share this object name, so the wanted one is picked by its text; if none
        // has it, the pointer stays null and the check below fails.
        for (QLabel *l : e->findChildren<QLabel *>(u"info"_s))
            if (l->text().contains(u"Normă întreagă"_s))
                linie = l;
        QVERIFY(linie);
        QVERIFY2(linie->text().endsWith(u"— ore"_s), qPrintable(linie->text()));
    }

    // A reply for a chair the user has left behind is dropped.
    void staleDetailIsDropped()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // The reply for the first chair is held back and carries the name "VECHI" (old), which the
        // header would show if the late reply were accepted.
        m_demo.server.injectFault(u"catedra_get"_s,
                                  fault(200, R"({"success":true,"data":{"catedra":{"doar_nume_si_prenume":"VECHI"}}})", 600));
        incadrare_test::clicCatedra(e.get(), 502);
        // Gives the first request time to leave and take the fault. Without the pause, the request
        // for 501 could receive it instead.
        QTest::qWait(50);
        incadrare_test::clicCatedra(e.get(), 501);
        QTRY_COMPARE(e->findChild<QLabel *>(u"numeAntet"_s) ? e->findChild<QLabel *>(u"numeAntet"_s)->text() : QString(),
                     u"ŞTEFAN ANDREI"_s);
        // The header is already right before the late reply comes, so the check counts only when
        // repeated after that reply has arrived.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(e->findChild<QLabel *>(u"numeAntet"_s)->text(), u"ŞTEFAN ANDREI"_s);
        QCOMPARE(*e->stare().selectat, 501);
    }

    // A detail that fails to load: its message in red, the list and the detail shown before stay.
    void detailFailureKeepsWhatIsShown()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 502);
        QTRY_VERIFY(e->stare().detaliu.has_value() && !e->stare().incarcareDetaliu);
        // The detail of 502, kept to compare with after the load of 501 has failed.
        const QJsonObject detaliu = *e->stare().detaliu;
        m_demo.server.injectFault(u"catedra_get"_s, fault(503, QByteArray()));
        incadrare_test::clicCatedra(e.get(), 501);
        // The whole list is compared, so the failure must be reported exactly once.
        QTRY_COMPARE(m_mesaje, QStringList{u"Eroare la serverul de încadrare (503)."_s});
        QCOMPARE(m_culori, QList<quint32>{0xFFB71C1Cu});
        QVERIFY(!e->stare().incarcareDetaliu);
        // The last click was on 501, yet the detail held must still be the complete one of 502,
        // not an empty or partly replaced object.
        QCOMPARE(*e->stare().detaliu, detaliu);
        QCOMPARE(e->stare().catedre.size(), 6);
        QCOMPARE(e->lista()->model()->rowCount(), 6);
    }

    // The formations are only the class dialog's list: a failed load says nothing.
    void formationsFailureIsSilent()
    {
        m_demo.server.injectFault(u"formatiuni_lista"_s, fault(503, QByteArray()));
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // Shows that the list was really asked for; otherwise the silence checked below would
        // prove nothing.
        QTRY_COMPARE(cereri(m_demo.server, u"formatiuni_lista"_s), 1);
        // Waits until the client has no request left open, so the failure has come back before the
        // message list is checked for being empty.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(e->stare().formatiuni.isEmpty());
        QVERIFY(m_mesaje.isEmpty());
        QVERIFY(!e->stare().eroare);
    }

    // A vacant post: the 20-hour norm preset, no decision question, selected and listed first.
    void addsAChairForTheVacantPost()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // Set up against the new chair: sorted by norm in descending order, its norm of 0 belongs
        // at the end, so finding it first can only come from its being pinned.
        e->setOrdine(incadrare::Ordine::norma);
        e->comutaDescrescator();   // a norm of 0 would come last
        e->findChild<QPushButton *>(u"catedraNoua"_s)->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::_DialogCatedra>(e.get(), u"dialogCatedra"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Catedră nouă"_s);
        // A new form cannot be saved until a teacher or the vacant post is chosen, so the button
        // is waited for after the next click.
        QVERIFY(!d->salveaza()->isEnabled());
        QCOMPARE(d->oreNorma()->textAfisat(), u"20 ore"_s);
        d->findChild<QPushButton *>(u"postVacant"_s)->click();
        QTRY_VERIFY(d->salveaza()->isEnabled());
        // Calls the selectors' change handlers directly with the chosen id, without opening their
        // lists. The two selectors of mod() are set in order, the first before the second.
        d->functie()->laSchimbare(1);
        d->nivel()->laSchimbare(3);
        d->mod()->selector(0)->laSchimbare(2);
        d->mod()->selector(1)->laSchimbare(21);
        d->salveaza()->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Catedră adăugată."_s);
        const QJsonObject trimis = m_demo.server.last(u"catedra_salveaza"_s).json.toObject();
        // The vacant post is sent as the teacher with id 1.
        QCOMPARE(trimis.value(u"id_cadre"_s).toInt(), 1);
        // The form showed "20 ore" but sends 2: the field carries the id of a norm, not a number
        // of hours.
        QCOMPARE(trimis.value(u"ore_norma_completa"_s).toInt(), 2);
        QCOMPARE(trimis.value(u"DECIZIA"_s).toString(), QString());
        // A missing chair id is what marks a new chair; the edit test below sends 502 in this
        // field.
        QVERIFY(!trimis.contains(u"id_cadre_did"_s));
        const int id = *e->stare().selectat;
        // The id is the one the server gave, above those of the demo chairs, and the screen has
        // selected it without a click.
        QVERIFY(id > 700);
        QTRY_COMPARE(e->stare().catedre.size(), 7);
        QCOMPARE(primulIntro(e.get()), id);
        e->comutaDescrescator();   // the order changes: no longer pinned
        // Pinning lasts only until the user changes the order; after that the new chair is sorted
        // like the others.
        QVERIFY(!e->stare().filtru.fixat);
    }

    // A teacher without a decision: the question, "Completez acum" keeps the dialog open.
    void decisionQuestionOnEdit()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 502);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        // the header is drawn after the detail arrives
        QTRY_VERIFY(e->findChild<QPushButton *>(u"editeaza"_s));
        e->findChild<QPushButton *>(u"editeaza"_s)->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::_DialogCatedra>(e.get(), u"dialogCatedra"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Modifică catedra"_s);
        QVERIFY(!d->stare().dataEm);   // "0000-00-00" is no date
        d->salveaza()->click();
        // The save stops at the question. This answer sends the user back to the form, with the
        // incomplete decision marked there.
        incadrare_test::raspunde(e.get(), u"decizieIncompleta"_s, u"completez"_s);
        QTRY_VERIFY(!d->eroareDecizie().isEmpty());
        QVERIFY(d->isVisible());
        // The number and the issuer are filled in but the date is not, so the decision is still
        // incomplete and the second save asks the same question again.
        d->decizia()->setText(u"15/2025"_s);
        d->emite()->setText(u"ISJ Demo"_s);
        d->salveaza()->click();
        incadrare_test::raspunde(e.get(), u"decizieIncompleta"_s, u"salveazaAsa"_s);
        QTRY_COMPARE(m_mesaje.value(0), u"Catedră actualizată."_s);
        const QJsonObject trimis = m_demo.server.last(u"catedra_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"id_cadre_did"_s).toInt(), 502);
        QCOMPARE(trimis.value(u"DECIZIA"_s).toString(), u"15/2025"_s);
        // The missing date goes out as an empty string; the "0000-00-00" that was loaded is not
        // sent back.
        QCOMPARE(trimis.value(u"DATA_EM"_s).toString(), QString());
        QCOMPARE(*e->stare().selectat, 502);
        // The detail on screen must hold the saved number too, not only the request.
        QCOMPARE(e->stare().detaliu->value(u"catedra"_s).toObject().value(u"DECIZIA"_s).toString(), u"15/2025"_s);
    }

    // The chair form saves with itself open: held while the stand-in holds the reply, closed
    // with the message on a success; a refusal, an HTTP error or a lock that came meanwhile
    // stays in the form under what was typed, and the form saves again from there.
    void theChairFormWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("accepted") << u"accepted"_s;
        QTest::newRow("refused") << u"refused"_s;
        QTest::newRow("HTTP 500") << u"500"_s;
        QTest::newRow("locked meanwhile") << u"locked"_s;
    }
    void theChairFormWaitsForItsSave()
    {
        QFETCH(QString, raspuns);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 502);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        QTRY_VERIFY(e->findChild<QPushButton *>(u"editeaza"_s));
        QTest::mouseClick(e->findChild<QPushButton *>(u"editeaza"_s), Qt::LeftButton);
        // The dialog may be destroyed once it closes. QPointer then turns null, which is why the
        // later waits accept either a null pointer or a hidden dialog.
        QPointer<incadrare_ui::_DialogCatedra> d =
            test_fixture::dialogDeschis<incadrare_ui::_DialogCatedra>(e.get(), u"dialogCatedra"_s);
        QVERIFY(d);
        test_fixture::tasteaza(d->decizia(), u"15/2025"_s);
        test_fixture::tasteaza(d->emite(), u"ISJ Demo"_s);
        const QString refuz = u"Catedra nu poate fi salvată acum."_s;
        if (raspuns == u"locked"_s) {
            // The lock read by the screen changes after the form opened.
            incadrare_test::seteazaEditabil(m_demo.server, false, u"Tocmai blocată."_s);
            // Only the screen reads the lock again; the form stays open with what was typed. The
            // save must then follow the newer lock, and so it ends without a request.
            awaitVoid(e->_reincarcaLista());
        } else if (raspuns == u"accepted"_s) {
            // The reply is held back so that there is time to look at the form while it is saving.
            m_demo.server.injectFault(u"catedra_salveaza"_s, fault(200, R"({"success":true,"data":{"catedra":{"id_cadre_did":502,"DECIZIA":"15/2025"}}})", 400));
        } else {
            // Both failures carry the same body and differ only in the HTTP status: a refusal
            // comes with 200, an error with 500.
            m_demo.server.injectFault(u"catedra_salveaza"_s,
                                      fault(raspuns == u"500"_s ? 500 : 200,
                                            u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        }
        QTest::mouseClick(d->salveaza(), Qt::LeftButton);
        incadrare_test::raspunde(e.get(), u"decizieIncompleta"_s, u"salveazaAsa"_s);
        if (raspuns == u"locked"_s) {
            QTRY_COMPARE(d->eroareSalvare(), u"Tocmai blocată."_s);
            // The refusal comes from the screen's own reading of the lock, so the server must not
            // have been asked.
            QCOMPARE(cereri(m_demo.server, u"catedra_salveaza"_s), 0);
        } else {
            QTRY_COMPARE(cereri(m_demo.server, u"catedra_salveaza"_s), 1);
            test_fixture::verificaTinutInSalvare(d, d->decizia());
            // A failed check inside the helper returns only from the helper, so this test has to
            // stop by itself or it would go on with a form in the wrong state.
            if (QTest::currentTestFailed())
                return;
            VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        }
        if (raspuns == u"accepted"_s) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_COMPARE(m_mesaje.value(0), u"Catedră actualizată."_s);
            QCOMPARE(e->stare().detaliu->value(u"catedra"_s).toObject().value(u"DECIZIA"_s).toString(), u"15/2025"_s);
            return;
        }
        // The form becomes usable again after a failure, which the second save below depends on.
        QTRY_VERIFY(d->salveaza()->isEnabled());
        QVERIFY(d->isVisible());
        if (raspuns == u"refused"_s)
            QCOMPARE(d->eroareSalvare(), refuz);
        QVERIFY(!d->eroareSalvare().isEmpty());
        QCOMPARE(d->decizia()->text(), u"15/2025"_s);
        QCOMPARE(d->emite()->text(), u"ISJ Demo"_s);
        QVERIFY(m_mesaje.isEmpty());   // the refusal is the form's, not the screen's
        // The server is still locked in this case, so a second save could not succeed and the test
        // ends here.
        if (raspuns == u"locked"_s)
            return;
        // Saved again, now accepted by the stand-in itself.
        m_demo.server.clearFaults();
        QTest::mouseClick(d->salveaza(), Qt::LeftButton);
        incadrare_test::raspunde(e.get(), u"decizieIncompleta"_s, u"salveazaAsa"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_COMPARE(m_mesaje.value(0), u"Catedră actualizată."_s);
        // The text typed before the first attempt is what the second one sends, without being
        // typed again.
        QCOMPARE(m_demo.server.last(u"catedra_salveaza"_s).json.toObject().value(u"DECIZIA"_s).toString(), u"15/2025"_s);
    }

    void deletesWithDependantsThroughTheCompleteDeletion()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 501);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        QTRY_VERIFY(e->findChild<QPushButton *>(u"sterge"_s));
        e->findChild<QPushButton *>(u"sterge"_s)->click();
        incadrare_test::raspunde(e.get(), u"confirma"_s, u"continua"_s);
        // The first request goes out without force and the server turns it down, since this chair
        // has dependants. Waiting for it keeps the test from looking for the second question too
        // early.
        QTRY_COMPARE(cereri(m_demo.server, u"catedra_sterge"_s), 1);
        auto *doi = test_fixture::dialogDeschis<QDialog>(e.get(), u"confirma"_s);
        QVERIFY(doi);
        // Both questions have the same object name, so only the title tells that this is the one
        // about the complete deletion.
        QTRY_COMPARE(doi->windowTitle(), u"Ştergere completă"_s);
        doi->findChild<QAbstractButton *>(u"continua"_s)->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Catedră ştearsă complet."_s);
        // The second request differs from the first by this field, which asks for the dependants
        // to be deleted too.
        QVERIFY(m_demo.server.last(u"catedra_sterge"_s).json.toObject().contains(u"forta"_s));
        QVERIFY(!e->stare().selectat);
        QTRY_COMPARE(e->stare().catedre.size(), 5);
    }

    // Whatever stopped the deletion, its message opens the question of the complete one;
    // declining it leaves the chair, the selection and the detail as they were.
    void deleteFailureOffersTheCompleteDeletion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Are discipline."})")
                                 << u"Are discipline."_s;
        QTest::newRow("500") << 500 << QByteArray(R"({"success":false,"message":"Căzut."})") << u"Căzut."_s;
        // An empty body brings no server message, so the expected text is left empty and the test
        // checks only how the question ends.
        QTest::newRow("401") << 401 << QByteArray() << QString();
    }
    void deleteFailureOffersTheCompleteDeletion()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        incadrare_test::clicCatedra(e.get(), 501);
        QTRY_VERIFY(e->stare().detaliu.has_value() && !e->stare().incarcareDetaliu);
        const QJsonObject detaliu = *e->stare().detaliu;
        m_demo.server.injectFault(u"catedra_sterge"_s, fault(status, body));
        QTRY_VERIFY(e->findChild<QPushButton *>(u"sterge"_s));
        QTest::mouseClick(e->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
        incadrare_test::raspunde(e.get(), u"confirma"_s, u"continua"_s);
        QTRY_COMPARE(cereri(m_demo.server, u"catedra_sterge"_s), 1);
        QMessageBox *doi = nullptr;
        // Looks the dialog up again on each try, because the first question has the same name and
        // may still be found. The pointer is tested before the title, so a try that finds nothing
        // does not read through null.
        QTRY_VERIFY((doi = test_fixture::dialogDeschis<QMessageBox>(e.get(), u"confirma"_s))
                    && doi->windowTitle() == u"Ştergere completă"_s);
        QVERIFY(doi->text().endsWith(u"\n\nŞtergeţi catedra ÎMPREUNĂ cu toate disciplinele, CDS-urile, clasele şi "
                                     u"observaţiile ei? Operaţia nu poate fi anulată."_s));
        if (!mesaj.isEmpty())
            QVERIFY(doi->text().startsWith(mesaj + u"\n\n"_s));
        // The screen must be free again while the question is open; the failed request is over by
        // then.
        QVERIFY(!e->stare().ocupat);
        QTest::mouseClick(doi->findChild<QAbstractButton *>(u"renunta"_s), Qt::LeftButton);
        QTRY_VERIFY(!doi->isVisible());
        // Still one request: declining must not send the forced deletion.
        QCOMPARE(cereri(m_demo.server, u"catedra_sterge"_s), 1);
        QVERIFY(m_mesaje.isEmpty());
        QCOMPARE(e->stare().catedre.size(), 6);
        QCOMPARE(*e->stare().selectat, 501);
        QCOMPARE(*e->stare().detaliu, detaliu);
    }

    void lockedUnitRefusesInOrange()
    {
        incadrare_test::seteazaEditabil(m_demo.server, false, u"Blocată de inspectorat."_s);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        QCOMPARE(e->findChild<QLabel *>(u"textStare"_s)->text(),
                 u"Blocată de inspectorat pentru verificare — doar vizualizare"_s);
        QVERIFY(!e->findChild<QPushButton *>(u"catedraNoua"_s)->isEnabled());
        QCOMPARE(e->findChild<QLabel *>(u"motiv"_s)->text(), u"Blocată de inspectorat."_s);
        // The two writes are called directly, without going through the buttons, to show that each
        // refuses by itself when the unit is locked.
        awaitVoid(e->_stergeCatedra(e->stare().catedre.first()));
        awaitVoid(e->_scrie([] { return ApiService::instance().incadrareCatedraSterge(5, 505); }, u"x"_s));
        QCOMPARE(m_mesaje, (QStringList{u"Blocată de inspectorat."_s, u"Blocată de inspectorat."_s}));
        // Orange marks a refusal made by the screen; the red checked further down marks one that
        // came from the server.
        QCOMPARE(m_culori.first(), 0xFFE65100u);
        // The request in the lambda must not have been started at all, so the server has seen no
        // deletion.
        QCOMPARE(cereri(m_demo.server, u"catedra_sterge"_s), 0);
        // A write the server refuses anyway (the lock came meanwhile) shows its reason in red.
        incadrare_test::seteazaEditabil(m_demo.server, true);
        // The screen has to read the unlocked state first. The lock set right after it is then
        // unknown to the screen, so the write really reaches the server.
        awaitVoid(e->_reincarcaLista());
        incadrare_test::seteazaEditabil(m_demo.server, false, u"Tocmai blocată."_s);
        awaitVoid(e->_scrie([] { return ApiService::instance().incadrareCatedraSterge(5, 505); }, u"x"_s));
        QCOMPARE(m_mesaje.last(), u"Tocmai blocată."_s);
        QCOMPARE(m_culori.last(), 0xFFB71C1Cu);
    }

    // The status line keeps its bold face when the lock comes or goes under an open screen and
    // the user refreshes, and takes the colour a screen opened in that state shows.
    void statusLookFollowsTheLockOnRefresh()
    {
        const auto infatisare = [](IncadrareIntroducereScreen *e) {
            auto *l = e->findChild<QLabel *>(u"textStare"_s);
            // Style sheets are applied when a widget is polished; without this call the colour and
            // font could be those from before the style.
            l->ensurePolished();
            return std::tuple{l->palette().color(l->foregroundRole()), l->font().bold(), l->font().pixelSize()};
        };
        incadrare_test::seteazaEditabil(m_demo.server, false, u"Blocată de inspectorat."_s);
        auto blocat = deschide();
        QTRY_VERIFY(incarcat(*blocat));
        const auto cumBlocat = infatisare(blocat.get());
        // The look has been copied into the tuple, so the locked screen can go before the server's
        // lock changes.
        blocat.reset();
        incadrare_test::seteazaEditabil(m_demo.server, true);
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        const auto cumDeschis = infatisare(e.get());
        QCOMPARE(std::get<1>(cumDeschis), true);
        QCOMPARE(std::get<2>(cumDeschis), 13);
        // If the two looks had the same colour, the loop below could not tell whether the refresh
        // changed anything.
        QVERIFY(std::get<0>(cumDeschis) != std::get<0>(cumBlocat));
        // Locks first and unlocks second, so one open screen goes through both changes and must
        // end with the look it started with.
        for (const bool editabil : {false, true}) {
            if (editabil)
                incadrare_test::seteazaEditabil(m_demo.server, true);
            else
                incadrare_test::seteazaEditabil(m_demo.server, false, u"Blocată de inspectorat."_s);
            QTest::mouseClick(e->findChild<QToolButton *>(u"reimprospateaza"_s), Qt::LeftButton);
            // This may already hold before the refresh has begun, so it does not prove that new
            // data came. The next line therefore keeps retrying the look itself.
            QTRY_VERIFY(incarcat(*e));
            QTRY_VERIFY(infatisare(e.get()) == (editabil ? cumDeschis : cumBlocat));
        }
    }

    void readOnlyInspectorateView()
    {
        // Set before the screen is made, along with the unit passed to it. init() takes it away
        // again before the next test.
        ApiService::instance().idUnitateLucru = 101;
        auto e = deschide(101, 5);
        QTRY_VERIFY(incarcat(*e));
        QVERIFY(!e->findChild<VeridanAppBar *>());
        QCOMPARE(m_demo.server.last(u"catedre_lista"_s).query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        // The unit itself may edit, yet this view may not, so the buttons below are off for a
        // reason other than the lock.
        QCOMPARE(e->findChild<QLabel *>(u"textStare"_s)->text(), u"Vizualizare inspectorat — unitatea poate edita"_s);
        QVERIFY(!e->findChild<QPushButton *>(u"catedraNoua"_s)->isEnabled());
        incadrare_test::clicCatedra(e.get(), 501);
        QTRY_VERIFY(e->stare().detaliu.has_value());
        // The detail's buttons are made after its state, a turn later under load.
        QTRY_VERIFY(e->findChild<QPushButton *>(u"editeaza"_s));
        QVERIFY(!e->findChild<QPushButton *>(u"editeaza"_s)->isEnabled());
        QVERIFY(!e->findChild<QPushButton *>(u"sterge"_s)->isEnabled());
        // Of the detail's buttons checked here, the two that change the chair are off, and the one
        // for personal data stays usable.
        QVERIFY(e->findChild<QPushButton *>(u"datePersonale"_s)->isEnabled());
        incadrare_test::poza(e.get(), u"incadrare_inspectorat"_s);
    }

    void normsDialog()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        e->findChild<QPushButton *>(u"norme"_s)->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"dialogNorme"_s);
        QVERIFY(d);
        kit::ListaCarduri *norme = nullptr;
        // The list is looked up anew on each try, because it may not exist or be visible until the
        // norms have loaded.
        QTRY_VERIFY((norme = lista_fixture::lista(d, u"listaNorme"_s)) && norme->isVisible());
        QCOMPARE(norme->model()->rowCount(), 6);
        QVERIFY(test_fixture::texte(d, u"pastila"_s).value(0).startsWith(u"total "_s));
        // Each row: the name, its CNP line, the norm on the right in the norm's colour.
        for (const kit::RandCard &r : norme->model()->randuri()) {
            QVERIFY(!r.titlu.isEmpty());
            QVERIFY2(r.subtitlu.startsWith(u"CNP "_s), qPrintable(r.subtitlu));
            // The text is parsed as it stands, with a decimal point, unlike the chair list, whose
            // decimal comma has to be replaced first.
            QCOMPARE(r.culoareDreapta.rgba(), incadrare::culoareNorma(QJsonValue(r.dreapta.toDouble())));
        }
        incadrare_test::poza(d, u"incadrare_norme"_s);
        // The keyboard walks the teachers.
        QTRY_VERIFY(d->isActiveWindow());
        // Tabs on from the close button until the list has the focus, which shows that the list
        // can be reached without a mouse. Focus needs an active window, hence the wait before it.
        QVERIFY(lista_fixture::tabPana(d->findChild<QPushButton *>(u"inchide"_s), norme->vedere()));
        norme->setRandCurent(0);
        QTest::keyClick(norme->vedere(), Qt::Key_End);
        // Rows count from 0, so the last of the six is 5.
        QCOMPARE(norme->randCurent(), 5);
        d->close();
    }

    void normsFailureShowsItsMessage()
    {
        auto e = deschide();
        QTRY_VERIFY(incarcat(*e));
        // The refusal comes with HTTP 200, so the dialog has to read the success field and cannot
        // go by the status alone.
        m_demo.server.injectFault(u"norme_unitate"_s, fault(200, R"({"success":false,"message":"Normele nu sunt calculate."})"));
        QTest::mouseClick(e->findChild<QPushButton *>(u"norme"_s), Qt::LeftButton);
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"dialogNorme"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->findChild<QLabel *>(u"eroareNorme"_s));
        QCOMPARE(d->findChild<QLabel *>(u"eroareNorme"_s)->text(), u"Normele nu sunt calculate."_s);
        // Without norms there is no total, so its pill must not appear beside the error.
        QVERIFY(test_fixture::texte(d, u"pastila"_s).isEmpty());
        // Closing may destroy the dialog, so it is watched through a QPointer and a null pointer
        // counts as closed.
        QPointer<QDialog> dialog(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }
};

// Makes the application object and runs the class above. The class is declared in a .cpp file, so
// the code that moc generates for its Q_OBJECT has to be included after it.
QTEST_MAIN(TstIncadrareIntroducereScreen)
#include "tst_incadrare_introducere_screen.moc"
