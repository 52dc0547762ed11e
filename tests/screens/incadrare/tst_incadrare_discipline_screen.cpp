/*
 * Runs the disciplines, classes and post remarks tabs of a chair, with their dialogs, against a
 * demo server held in the test process. A typical test opens the screen on one chair, works
 * widgets found by object name, then checks both the JSON or query the server received and what
 * the screen shows once it has read the chair again. The tests share one server, so its document,
 * request log and faults are put back before each of them. Messages the screen emits are collected
 * with their colours, and writes are awaited through them because replies arrive asynchronously.
 */
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "incadrare_fixture.h"
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "screens/incadrare/incadrare_cascada_widget.h"
#include "screens/incadrare/incadrare_clasa_dialog.h"
#include "screens/incadrare/incadrare_selector_cautabil.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "support/screenshot.h"
#include "widgets/lista_carduri.h"
#include "widgets/card_clic.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using test_fixture::fault;

namespace {

// Index 0 is the common disciplines tab, 1 the CDS tab and 2 the post remarks. The callers use the
// result without a check, so it must be asked of a screen that already has its "taburi" widget.
QWidget *tabDisc(QWidget *ecran, int index)
{
    auto *t = ecran->findChild<QTabWidget *>(u"taburi"_s);
    return t ? t->widget(index) : nullptr;
}

// Chooses the entry with this value as a user would (the activation reaches the dialog).
void alegeDisc(QComboBox *c, const QVariant &valoare)
{
    // A QVERIFY that fails here leaves only this helper, and the calling test runs on; the failure
    // is still recorded against that test.
    QVERIFY(c);
    const int i = c->findData(valoare);
    QVERIFY2(i >= 0, qPrintable(valoare.toString()));
    // Setting the index from code emits currentIndexChanged but not activated, which Qt keeps for
    // a user's choice, so activated is emitted by hand.
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// Reads the year chips as text in one comparable list, with a star after a checked one: years 1
// and 3 with the first chosen give "anul 1*", "anul 3".
QStringList chipuriDisc(QWidget *d)
{
    QStringList out;
    for (auto *b : d->findChildren<QPushButton *>(u"chipAn"_s))
        out.append(b->text() + (b->isChecked() ? u"*"_s : QString()));
    return out;
}

} // namespace

// Holds the demo server for the whole run and what the current test has heard from its screen.
// Record ids in the demo data nest, which helps when reading the expected JSON: chair 502 has
// discipline 5021, whose first class is 50211.
class TstIncadrareDisciplineScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The server's "incadrare" document as it stood before the first test; init() writes it back
    // so that adds and deletes do not add up.
    QJsonObject m_initial;
    // Texts of the screen's messages in order of arrival. m_culori grows in the same slot, so
    // equal indexes belong to the same message.
    QStringList m_mesaje;
    QList<quint32> m_culori;

    // Opens the screen on one chair and returns it once the chair's detail is loaded, or nullptr
    // when either wait runs out, so callers must check it before use. Giving a unit also passes 5
    // as the second constructor argument; without one both stay empty. The caller owns the screen,
    // and its dialogs must not be touched after it is gone.
    std::unique_ptr<IncadrareIntroducereScreen> deschideCatedra(int id, std::optional<int> unitate = std::nullopt)
    {
        auto e = std::make_unique<IncadrareIntroducereScreen>(unitate, unitate ? std::optional<int>(5) : std::nullopt);
        // Connected before show(), so a message sent while the screen is still loading is recorded
        // too.
        connect(e.get(), &IncadrareIntroducereScreen::mesaj, this, [this](const QString &t, quint32 c) {
            m_mesaje.append(t);
            m_culori.append(c);
        });
        e->resize(1280, 800);
        e->show();
        // Two waits are needed: the click below needs a loaded list with rows in it, and the
        // detail is requested only after that click. Each may take up to 20 seconds.
        if (!QTest::qWaitFor([&e] { return !e->stare().incarcare && !e->stare().catedre.isEmpty(); }, 20000))
            return nullptr;
        incadrare_test::clicCatedra(e.get(), id);
        if (!QTest::qWaitFor([&e] { return e->stare().detaliu.has_value() && !e->stare().incarcareDetaliu; }, 20000))
            return nullptr;
        return e;
    }

    // Clicks the first "adaugaClasa" button of the common disciplines tab, so with several
    // disciplines the class would go to the first one found.
    incadrare_ui::_DialogClasa *dialogClasaNou(IncadrareIntroducereScreen *e)
    {
        tabDisc(e, 0)->findChild<QPushButton *>(u"adaugaClasa"_s)->click();
        return test_fixture::dialogDeschis<incadrare_ui::_DialogClasa>(e, u"dialogClasa"_s);
    }

    // A new class of chair 502 named freely: the dialog, with `nume` typed in its free name.
    incadrare_ui::_DialogClasa *clasaCuNumeLiber(IncadrareIntroducereScreen *e, const QString &nume)
    {
        // A null screen is accepted and gives a null dialog, which lets a test check the dialog
        // alone after deschideCatedra.
        auto *d = e ? dialogClasaNou(e) : nullptr;
        if (!d)
            return nullptr;
        // The free-name field is looked up only after its link is clicked. The name goes in key by
        // key, so the dialog sees the same edits as from a user, including the restart of its
        // reading pause.
        QTest::mouseClick(d->findChild<QPushButton *>(u"linkText"_s), Qt::LeftButton);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"textClasa"_s), nume);
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(incadrare_test::intraCaSecretar());
        // Taken once, before any test writes, since each later reset copies from it.
        m_initial = m_demo.server.store().document(u"incadrare"_s);
    }
    void init()
    {
        // Without this the counts the tests spell out, such as "14 ore · 3 clase", would depend on
        // which tests ran earlier.
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        m_demo.server.clearRequests();
        // A fault left unused by one test would otherwise answer a request of the next.
        m_demo.server.clearFaults();
        // The working unit lives in a singleton and outlasts the screen; the read-only test sets
        // it to 101, which would carry over into later tests.
        ApiService::instance().idUnitateLucru.reset();
        m_mesaje.clear();
        m_culori.clear();
    }

    // Chair 502 shows filled tabs and chair 505 empty ones. The empty case matters for more than
    // its text: a tab with no disciplines must still offer the button that adds the first.
    void tabsShowDisciplinesAndClasses()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        QWidget *tc = tabDisc(e.get(), 0);
        QCOMPARE(test_fixture::texte(tc, u"numeDisciplina"_s), QStringList{u"Matematică"_s});
        QCOMPARE(test_fixture::texte(tc, u"subtitluDisciplina"_s), QStringList{u"14 ore · 3 clase"_s});
        QCOMPARE(test_fixture::texte(tc, u"numeClasa"_s), (QStringList{u"V A"_s, u"VI A"_s, u"VII A"_s}));
        // Only the first class line is compared; value(0) yields an empty string on an empty list,
        // so a missing line fails the comparison instead of crashing.
        QCOMPARE(test_fixture::texte(tc, u"detaliiClasa"_s).value(0),
                 u"Şcoala Gimnazială Nr. 1 Demo · Română · cod 1001"_s);
        QWidget *cds = tabDisc(e.get(), 1);
        QCOMPARE(test_fixture::texte(cds, u"numeDisciplina"_s), QStringList{u"Educaţie financiară"_s});
        // Chair 502 starts without post remarks, which is why the third tab carries the warning.
        QVERIFY(tabDisc(e.get(), 2)->findChild<QWidget *>(u"avertizareObs"_s));
        incadrare_test::poza(e.get(), u"incadrare_discipline"_s);

        // The second screen is opened before the assignment destroys the first, so for a moment
        // both exist.
        e = deschideCatedra(505);
        QVERIFY(e);
        QCOMPARE(test_fixture::texte(tabDisc(e.get(), 0), u"faraDiscipline"_s),
                 QStringList{u"Nicio disciplină de trunchi comun."_s});
        QCOMPARE(test_fixture::texte(tabDisc(e.get(), 1), u"faraDiscipline"_s), QStringList{u"Niciun CDS."_s});
        QVERIFY(tabDisc(e.get(), 1)->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isEnabled());
    }

    // Picks a discipline level by level, from the top classification down to discipline 105.
    // Saving must stay disabled until the last level is chosen, and must be disabled again when a
    // higher level changes under it.
    void addsATcDisciplineThroughTheLevels()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        tabDisc(e.get(), 0)->findChild<QPushButton *>(u"adaugaDisciplina"_s)->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::_DialogDisciplina>(e.get(), u"dialogDisciplina"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Disciplină nouă"_s);
        QVERIFY(!d->salveaza()->isEnabled());
        d->cascada()->selector(0)->laSchimbare(2);
        d->cascada()->selector(1)->laSchimbare(22);
        d->cascada()->selector(2)->laSchimbare(105);
        QVERIFY(d->salveaza()->isEnabled());
        // Another primary classification drops the discipline again.
        d->cascada()->selector(0)->laSchimbare(1);
        QVERIFY(!d->salveaza()->isEnabled());
        // Going back to the first value does not bring the lower choices back, so all three levels
        // are picked again.
        d->cascada()->selector(0)->laSchimbare(2);
        d->cascada()->selector(1)->laSchimbare(22);
        d->cascada()->selector(2)->laSchimbare(105);
        d->findChild<QCheckBox *>(u"titular"_s)->setChecked(true);
        d->salveaza()->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Adăugat."_s);
        const QJsonObject trimis = m_demo.server.last(u"curs_salveaza"_s).json.toObject();
        // The whole object is compared, so an extra field would fail as surely as a wrong one.
        // "tit" comes from the checkbox ticked above.
        QCOMPARE(trimis, (QJsonObject{{u"id_cadre_did"_s, 502}, {u"id_disciplina"_s, 105}, {u"tit"_s, true}}));
        // The count in the tab title goes from 1 to 2, Matematică plus the new Fizică, and proves
        // the chair was read again after the save.
        QTRY_COMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(0), u"Discipline TC (2)"_s);
        QVERIFY(test_fixture::texte(tabDisc(e.get(), 0), u"numeDisciplina"_s).contains(u"Fizică"_s));
    }

    void addsACdsThroughTheDirectSearch()
    {
        auto e = deschideCatedra(501);
        QVERIFY(e);
        tabDisc(e.get(), 1)->findChild<QPushButton *>(u"adaugaDisciplina"_s)->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::_DialogDisciplina>(e.get(), u"dialogDisciplina"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"CDS nou"_s);
        // Swaps the level-by-level choice for one search field; the field is looked up after the
        // switch.
        d->cascada()->comutaDirect()->click();
        auto *camp = d->findChild<QLineEdit *>(u"cautaDisciplina"_s);
        QVERIFY(camp);
        auto *sugestii = d->findChild<QListWidget *>(u"sugestii"_s);
        // One letter is too short to search, so the list stays hidden. With "ec" added the text is
        // "lec", which matches a single discipline.
        QTest::keyClicks(camp, u"l"_s);
        QVERIFY(sugestii->isHidden());
        QTest::keyClicks(camp, u"ec"_s);
        QCOMPARE(sugestii->count(), 1);
        QCOMPARE(sugestii->item(0)->text(), u"Lectură şi abilităţi de viaţă"_s);
        QCOMPARE(sugestii->size(), QSize(440, 260));
        incadrare_test::poza(d, u"incadrare_dialog_cds"_s);
        // By keys: Down from the field into the list, Enter takes the line and saves nothing yet.
        QTest::keyClick(camp, Qt::Key_Down);
        QCOMPARE(sugestii->currentRow(), 0);
        QTest::keyClick(sugestii, Qt::Key_Return);
        QCOMPARE(camp->text(), u"Lectură şi abilităţi de viaţă"_s);
        QVERIFY(sugestii->isHidden());
        QVERIFY(d->isVisible());
        // Return must only take the suggestion. If the key also reached the dialog's save button,
        // a request would already be counted here.
        QCOMPARE(incadrare_test::cereri(m_demo.server, u"cds_salveaza"_s), 0);
        QVERIFY(d->salveaza()->isEnabled());
        d->findChild<QLineEdit *>(u"normaCds"_s)->setText(u"1,5"_s);
        d->salveaza()->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Adăugat."_s);
        const QJsonObject trimis = m_demo.server.last(u"cds_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"id_disciplina"_s).toInt(), 110);
        // The comma typed as the decimal sign is sent as a point, and the value travels as a
        // string, not as a JSON number.
        QCOMPARE(trimis.value(u"CDS_ORE_NORMA_1"_s), QJsonValue(u"1.5"_s));
        QTRY_COMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(1), u"CDS (1)"_s);
    }

    void deletesADisciplineWithItsClasses()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        tabDisc(e.get(), 0)->findChild<QToolButton *>(u"stergeDisciplina"_s)->click();
        auto *q = test_fixture::dialogDeschis<QMessageBox>(e.get(), u"confirma"_s);
        QVERIFY(q);
        // The question counts the classes that go with the discipline, 3 for this chair, so the
        // user knows the extent before confirming.
        QCOMPARE(q->text(), u"Ştergeţi „Matematică\" împreună cu cele 3 clase ale ei?"_s);
        q->findChild<QPushButton *>(u"continua"_s)->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Şters."_s);
        const QJsonObject trimis = m_demo.server.last(u"curs_sterge"_s).json.toObject();
        // "forta" is 1 because the discipline still has classes; the confirmation just given
        // covers them.
        QCOMPARE(trimis, (QJsonObject{{u"id_curs"_s, 5021}, {u"forta"_s, 1}}));
        QTRY_COMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(0), u"Discipline TC (0)"_s);
        QTRY_COMPARE(e->stare().catedre.size(), 6);
    }

    // Unlike a discipline, a class is deleted without a question. The first delete button belongs
    // to V A, whose 5 hours account for the drop from 14 hours in 3 classes to 9 in 2.
    void deletesAClassAtOnce()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        tabDisc(e.get(), 0)->findChild<QToolButton *>(u"stergeClasa"_s)->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Clasă ştearsă."_s);
        QCOMPARE(m_demo.server.last(u"clasa_sterge"_s).json.toObject(), (QJsonObject{{u"id_clase"_s, 50211}}));
        QTRY_COMPARE(test_fixture::texte(tabDisc(e.get(), 0), u"subtitluDisciplina"_s),
                     QStringList{u"9 ore · 2 clase"_s});
    }

    // A write the server refuses, or that never reaches it, shows its message in red and keeps
    // the detail and the list as they were; a reply without a chair keeps the detail too, yet
    // the list is read again after it.
    void tabWritesThatBringNoNewDetail_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<quint32>("culoare");
        // A refusal comes with HTTP status 200 and success false, so it has to be recognised from
        // the body; the message inside is shown as it is.
        const QByteArray refuz(R"({"success":false,"message":"Clasa are ore în orar."})");
        QTest::newRow("class refused") << u"stergeClasa"_s << u"clasa_sterge"_s << 200 << refuz
                                       << u"Clasa are ore în orar."_s << 0xFFB71C1Cu;
        // With status 503 and no body there is no server text to show, so the expected message is
        // the screen's own and carries the status code.
        QTest::newRow("class, server down") << u"stergeClasa"_s << u"clasa_sterge"_s << 503 << QByteArray()
                                            << u"Eroare la serverul de încadrare (503)."_s << 0xFFB71C1Cu;
        QTest::newRow("discipline refused") << u"stergeDisciplina"_s << u"curs_sterge"_s << 200 << refuz
                                            << u"Clasa are ore în orar."_s << 0xFFB71C1Cu;
        // The write worked but its reply holds no chair to display. This is the only row expecting
        // the green colour, and the test body uses that colour to tell a success from a failure.
        QTest::newRow("class, reply without chair")
            << u"stergeClasa"_s << u"clasa_sterge"_s << 200 << QByteArray(R"({"success":true,"data":{}})")
            << u"Clasă ştearsă."_s << 0xFF2E7D32u;
    }
    void tabWritesThatBringNoNewDetail()
    {
        QFETCH(QString, buton);
        QFETCH(QString, actiune);
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        QFETCH(quint32, culoare);
        auto e = deschideCatedra(502);
        QVERIFY(e);
        // A copy, not a reference, since the state it is compared with may be replaced while the
        // write runs.
        const QJsonObject detaliu = *e->stare().detaliu;
        // Opening the screen has already read the list, so later reads are counted from this
        // figure and not from zero.
        const int liste = cereri(m_demo.server, u"catedre_lista"_s);
        // Injected after the screen is open, so it meets the click below and none of the loading
        // requests.
        m_demo.server.injectFault(actiune, fault(status, raspuns));
        QTest::mouseClick(tabDisc(e.get(), 0)->findChild<QToolButton *>(buton), Qt::LeftButton);
        // Only the discipline delete asks first; waiting for the question in the class rows would
        // fail.
        if (buton == u"stergeDisciplina")
            incadrare_test::raspunde(e.get(), u"confirma"_s, u"continua"_s);
        // Comparing the full list also rules out a second message, such as an error followed by a
        // success.
        QTRY_COMPARE(m_mesaje, QStringList{mesaj});
        QCOMPARE(m_culori, QList<quint32>{culoare});
        QCOMPARE(cereri(m_demo.server, actiune), 1);
        QVERIFY(!e->stare().ocupat);
        QCOMPARE(*e->stare().detaliu, detaliu);
        const bool reusit = culoare == 0xFF2E7D32u;
        // Only the success row expects one more read of the list; the failed writes must leave the
        // count as it was.
        QTRY_COMPARE(cereri(m_demo.server, u"catedre_lista"_s), liste + (reusit ? 1 : 0));
        QWidget *tc = tabDisc(e.get(), 0);
        QCOMPARE(test_fixture::texte(tc, u"numeClasa"_s), (QStringList{u"V A"_s, u"VI A"_s, u"VII A"_s}));
        // The button must be usable again after the write, so that a refused delete can be tried
        // once more.
        QVERIFY(tc->findChild<QToolButton *>(buton)->isEnabled());
    }

    // Follows a new class from an empty dialog to the saved row. The plan is requested as soon as
    // year and letter make a name, while saving waits for the hours and the structure as well.
    void addsAClassAsYearAndLetter()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        auto *d = dialogClasaNou(e.get());
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Clasă nouă"_s);
        QVERIFY(d->findChild<QWidget *>(u"invitatiePlan"_s));
        // With no class named there is nothing to look up, so the dialog shows an invitation and
        // sends no request.
        QCOMPARE(cereri(m_demo.server, u"plan_cadru"_s), 0);
        // The information mark is drawn beside the text (the font has no "ⓘ").
        auto *lipsa = d->findChild<QFrame *>(u"maiLipseste"_s);
        QVERIFY(lipsa && !lipsa->isHidden());
        QVERIFY(!lipsa->findChild<QLabel *>(u"semnInfo"_s)->pixmap().isNull());
        QCOMPARE(lipsa->findChild<QLabel *>(u"text"_s)->text(), u"Mai lipseşte: clasa, orele pe săptămână, structura."_s);

        alegeDisc(d->findChild<QComboBox *>(u"anStudiu"_s), u"V"_s);
        alegeDisc(d->findChild<QComboBox *>(u"litera"_s), u"A"_s);
        QCOMPARE(d->stare().litera, u"V A"_s);
        QTRY_VERIFY(d->findChild<incadrare_ui::_PlanCadruView *>());
        // The space in "V A" is encoded in the query, so the value has to be fully decoded before
        // it is compared.
        QCOMPARE(m_demo.server.last(u"plan_cadru"_s).query.queryItemValue(u"clasa"_s, QUrl::FullyDecoded), u"V A"_s);
        QCOMPARE(d->findChild<QLabel *>(u"titluPlan"_s)->text(), u"OMENCS nr. 3590/2016"_s);
        // This field filters while typing: the "x" never enters the text and "4,5" remains. The
        // hours in the post remarks dialog behave differently and accept whatever is typed.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"ore"_s), u"4,5x"_s);
        QCOMPARE(d->stare().ore, u"4,5"_s);
        // Class and hours are set, yet the structure is still missing, so saving stays off until
        // the next choice.
        QVERIFY(!d->salveaza()->isEnabled());
        alegeDisc(d->findChild<QComboBox *>(u"structura"_s), 1);
        QVERIFY(d->salveaza()->isEnabled());
        incadrare_test::poza(d, u"incadrare_dialog_clasa"_s);
        d->salveaza()->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Clasă adăugată."_s);
        const QJsonObject trimis = m_demo.server.last(u"clasa_salveaza"_s).json.toObject();
        // "limba" and "siiir" were not touched in the dialog, so their values here are its
        // defaults; "cds" is false because the class was added from the common disciplines tab.
        QCOMPARE(trimis, (QJsonObject{{u"cds"_s, false}, {u"id_curs"_s, 5021}, {u"litera"_s, u"V A"_s}, {u"ore_tc"_s, u"4.5"_s},
                                      {u"id_structuri"_s, 1}, {u"limba"_s, 1}, {u"siiir"_s, 0}}));
        // 14 hours plus 4.5 gives 18.50, written with two decimals because the sum is no longer
        // whole, and 3 classes become 4.
        QTRY_COMPARE(test_fixture::texte(tabDisc(e.get(), 0), u"subtitluDisciplina"_s),
                     QStringList{u"18.50 ore · 4 clase"_s});
    }

    // Typing a simultaneous name: the chips after the pause, a request per chosen year.
    void simultaneousNameTypedFreely()
    {
        auto e = deschideCatedra(502);
        auto *d = clasaCuNumeLiber(e.get(), u"I+III A"_s);
        QVERIFY(d);
        // Right after the last key the pause is still running and nothing has been read, hence no
        // chips yet.
        QVERIFY(d->timer()->isActive());
        QVERIFY(chipuriDisc(d).isEmpty());
        // The Roman numerals in "I+III A" become years 1 and 3, and the first is chosen by itself,
        // so one plan is requested without a click.
        QTRY_COMPARE(chipuriDisc(d), (QStringList{u"anul 1*"_s, u"anul 3"_s}));
        QTRY_COMPARE(m_demo.server.last(u"plan_cadru"_s).query.queryItemValue(u"an_studiu"_s), u"1"_s);
        d->findChildren<QPushButton *>(u"chipAn"_s).at(1)->click();
        QTRY_COMPARE(m_demo.server.last(u"plan_cadru"_s).query.queryItemValue(u"an_studiu"_s), u"3"_s);
        QTRY_COMPARE(chipuriDisc(d), (QStringList{u"anul 1"_s, u"anul 3*"_s}));
        // The simultaneous link reads the name into its rows.
        d->findChild<QPushButton *>(u"linkSimultan"_s)->click();
        // One row for each year read from the name, and the name built back from the rows is the
        // same "I+III A".
        QCOMPARE(d->findChildren<QComboBox *>(u"anSimultan"_s).size(), 2);
        QVERIFY(d->findChild<QPushButton *>(u"incaUnAn"_s));
        QCOMPARE(d->findChild<QLabel *>(u"numeSimultan"_s)->text(), u"I+III A"_s);
        d->findChild<QPushButton *>(u"incaUnAn"_s)->click();
        // Three years are the limit: with the third row in place the button that adds another
        // disappears.
        QCOMPARE(d->findChildren<QPushButton *>(u"scoateAnul"_s).size(), 3);
        QVERIFY(!d->findChild<QPushButton *>(u"incaUnAn"_s));
        d->reject();
        QVERIFY(!d->timer()->isActive());
    }

    // Enter in the free name re-reads it at once and leaves the dialog open, even with nothing
    // missing for a save.
    void enterInTheFreeNameOnlyRereads()
    {
        auto e = deschideCatedra(502);
        auto *d = clasaCuNumeLiber(e.get(), u"V A"_s);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(u"textClasa"_s);
        // With the hours typed the dialog is nearer to a complete form, where a Return passed on
        // to it could trigger the save.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"ore"_s), u"4"_s);
        camp->setFocus();
        // Drops any plan request the typing may already have caused, so the single one counted
        // below comes from the Return key.
        m_demo.server.clearRequests();
        QTest::keyClick(camp, Qt::Key_Return);
        // Return must stop the pause as well; left running, it would end later and ask for the
        // same plan a second time.
        QVERIFY(!d->timer()->isActive());
        QTRY_COMPARE(m_demo.server.count(u"plan_cadru"_s), 1);
        QVERIFY(d->isVisible());
        QCOMPARE(m_demo.server.count(u"clasa_salveaza"_s), 0);
        d->reject();
    }

    void classFromAFormationAndTheNurseryNote()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        // Formations are held apart from the chair's detail, so deschideCatedra returning does not
        // mean that they are there.
        QTRY_COMPARE(e->stare().formatiuni.size(), 7);
        auto *d = dialogClasaNou(e.get());
        QVERIFY(d);
        d->findChild<QPushButton *>(u"linkFormatiune"_s)->click();
        auto *f = d->findChild<QComboBox *>(u"formatiune"_s);
        QCOMPARE(f->itemText(1), u"V/VI B  (simultan 5+6)"_s);
        // Chosen by its data value, 2, which differs from its row, 1. The choice fills in both the
        // class name and its code, and the years 5 and 6 become chips.
        alegeDisc(f, 2);
        QCOMPARE(d->stare().litera, u"V/VI B"_s);
        QCOMPARE(d->stare().cod, u"1002"_s);
        QTRY_COMPARE(chipuriDisc(d), (QStringList{u"anul 5*"_s, u"anul 6"_s}));
        // The class code goes along with the plan request, so the lookup is not by name alone.
        QTRY_COMPARE(m_demo.server.last(u"plan_cadru"_s).query.queryItemValue(u"cod_clasa"_s), u"1002"_s);

        d->findChild<QPushButton *>(u"linkAnLitera"_s)->click();
        // Nursery groups have no framework plan, so the panel holds a note where a plan would be.
        alegeDisc(d->findChild<QComboBox *>(u"anStudiu"_s), u"Grupa mică"_s);
        auto *nota = d->findChild<QLabel *>(u"textNotaPlan"_s);
        QVERIFY(nota);
        QVERIFY(nota->text().startsWith(u"La creșă și la grădiniță nu se aplică"_s));
        // A heading of the year list chooses nothing.
        auto *an = d->findChild<QComboBox *>(u"anStudiu"_s);
        // Closed, the list shows the label alone; the age stays with the option in the list.
        QCOMPARE(an->currentText(), u"Grupa mică"_s);
        QCOMPARE(an->currentData(Qt::UserRole + 1).toString(), u"3–4 ani"_s);
        // Headings sit in the same list as the years and are told apart by data beginning with a
        // null character, which no real year name has.
        QVERIFY(an->itemData(14).toString().startsWith(QChar(0)));
        d->reject();
    }

    // Only the newest plan request is applied; a late answer for an older name is dropped.
    void olderPlanReplyIsDropped()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        auto *d = dialogClasaNou(e.get());
        QVERIFY(d);
        m_demo.server.injectFault(
            u"plan_cadru"_s,
            fault(200, R"({"success":true,"data":{"plan":{"emitent":"VECHI","numar":"1","an_act":"1"}}})", 500));
        alegeDisc(d->findChild<QComboBox *>(u"anStudiu"_s), u"V"_s);
        // Lets the request for V leave and take the delayed answer before IX is chosen; otherwise
        // the fault could land on the newer request.
        QTest::qWait(50);
        alegeDisc(d->findChild<QComboBox *>(u"anStudiu"_s), u"IX"_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"titluPlan"_s));
        QCOMPARE(d->findChild<QLabel *>(u"titluPlan"_s)->text(), u"OMECT nr. 5347/2009"_s);
        // The first title check passes before the late answer is in. Only after waiting for it
        // does the second check show that it was dropped.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(d->findChild<QLabel *>(u"titluPlan"_s)->text(), u"OMECT nr. 5347/2009"_s);
        // A failure shows in the panel and does not block saving.
        m_demo.server.injectFault(u"plan_cadru"_s, fault(503, QByteArray()));
        alegeDisc(d->findChild<QComboBox *>(u"anStudiu"_s), u"VI"_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"textEroarePlan"_s));
        QVERIFY(d->findChild<QLabel *>(u"textEroarePlan"_s)->text().startsWith(u"Nu am putut lua planul-cadru:\n"_s));
        d->reject();
    }

    void planDialogComparesTheClass()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        tabDisc(e.get(), 0)->findChild<QToolButton *>(u"planClasa"_s)->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"dialogPlanCadru"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Plan-cadru — clasa V A"_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"totalRepartizat"_s));
        // The comparison is asked by the class code, 1001, the one shown in the detail line of V
        // A.
        QCOMPARE(m_demo.server.last(u"compara_clasa"_s).query.queryItemValue(u"cod_clasa"_s), u"1001"_s);
        // The state of each mark is read from its "stare" property, since marks may be icons with
        // no text. The demo class must yield both a met and a missing line, or the dialog's two
        // main cases would go unseen.
        QStringList stari;
        for (auto *m : d->findChildren<QLabel *>(u"marca"_s)) {
            stari.append(m->property("stare").toString());
            // A mark drawn as an icon says its meaning to a pointer and a screen reader alike.
            if (!m->pixmap().isNull()) {
                QVERIFY2(!m->toolTip().isEmpty(), qPrintable(m->property("stare").toString()));
                QCOMPARE(m->accessibleName(), m->toolTip());
            }
        }
        QVERIFY(stari.contains(u"ok"_s));
        QVERIFY(stari.contains(u"lipsa"_s));
        for (auto *o : d->findChildren<QLabel *>(u"oreRepartizate"_s))
            QVERIFY(o->toolTip().startsWith(u"Ore repartizate"_s));
        // Common lines carry no type label; a "TC" on them would be noise.
        QVERIFY(!test_fixture::texte(d, u"tipPlan"_s).contains(u"TC"_s));
        QVERIFY(d->findChild<QLabel *>(u"totalPlan"_s)->text().startsWith(u"Plan: "_s));
        incadrare_test::poza(d, u"incadrare_plan_cadru"_s);
        d->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_VERIFY(!d->isVisible());
    }

    void postRemarksFilledAndDeleted()
    {
        auto e = deschideCatedra(502);
        QVERIFY(e);
        QWidget *tab = tabDisc(e.get(), 2);
        // There is nothing to delete until remarks exist, so the button is absent, not merely
        // disabled.
        QVERIFY(!tab->findChild<QPushButton *>(u"stergeObs"_s));
        QVERIFY(test_fixture::texte(tab, u"textAvertizareObs"_s).value(0).startsWith(u"Catedra nu are observaţii de post."_s));
        tab->findChild<QPushButton *>(u"completeazaObs"_s)->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::_DialogObsPost>(e.get(), u"dialogObsPost"_s);
        QVERIFY(d);
        // Saving with the two required choices empty keeps the dialog open and shows an error
        // under each.
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(d->isVisible());
        QVERIFY(!d->findChild<QLabel *>(u"erStatut"_s)->isHidden());
        QVERIFY(!d->findChild<QLabel *>(u"erViabilitate"_s)->isHidden());
        alegeDisc(d->findChild<QComboBox *>(u"statut"_s), 2);
        alegeDisc(d->findChild<QComboBox *>(u"viabilitate"_s), 3);
        // Typing is not filtered, but a plainly mistyped figure is marked and saves nothing.
        auto *oreTc = d->findChild<QLineEdit *>(u"oreTc"_s);
        auto *salveaza = d->findChild<QPushButton *>(u"salveaza"_s);
        // A second decimal point and a trailing letter, each after a part that would be a number
        // by itself, so reading only the beginning of the text is not enough.
        for (const QString &gresit : {u"1.2."_s, u"2,5a"_s}) {
            oreTc->clear();
            QTest::keyClicks(oreTc, gresit);
            QCOMPARE(oreTc->text(), gresit);
            QVERIFY(d->findChild<QLabel *>(u"oreTc_eroare"_s)->isVisible());
            QTest::mouseClick(salveaza, Qt::LeftButton);
            // The message names the field and repeats the text, so the user can find the mistake
            // in a long form.
            QCOMPARE(test_fixture::ultimulSnack(d), u"Ore TC: „"_s + gresit + u"” nu este un număr."_s);
            QCOMPARE(m_demo.server.count(u"obs_post_salveaza"_s), 0);
        }
        oreTc->clear();
        QTest::keyClicks(oreTc, u"2,5"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"oreOpt"_s), u"dupa caz"_s);   // words go as typed
        alegeDisc(d->findChild<QComboBox *>(u"aziz_seminar_teo"_s), u"DA"_s);
        incadrare_test::poza(d, u"incadrare_dialog_obs"_s);
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(m_mesaje.value(0), u"Observaţii post salvate."_s);
        const QJsonObject trimis = m_demo.server.last(u"obs_post_salveaza"_s).json.toObject();
        // The whole form is sent, 23 keys, although only a few fields were filled in.
        QCOMPARE(trimis.size(), 23);
        QCOMPARE(trimis.value(u"ore_tc"_s), QJsonValue(u"2.5"_s));
        // Only figures are normalised: "2,5" is sent as "2.5", while words in a neighbouring hours
        // field go unchanged.
        QCOMPARE(trimis.value(u"ore_opt"_s), QJsonValue(u"dupa caz"_s));
        QCOMPARE(trimis.value(u"aziz_seminar_teo"_s), QJsonValue(u"DA"_s));
        QCOMPARE(trimis.value(u"id_statut"_s), QJsonValue(2));
        QTRY_COMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Observaţii post ●"_s);
        // Fetched again because the tab's content was renewed by the save, and the old pointer may
        // no longer be the page on show.
        tab = tabDisc(e.get(), 2);
        QVERIFY(!tab->findChild<QWidget *>(u"avertizareObs"_s));
        const QStringList linii = test_fixture::texte(tab, u"info"_s);
        // The remark shows the label of the chosen viability, "5 ani", and not the value 3 that
        // was picked in the list.
        QVERIFY(std::any_of(linii.begin(), linii.end(),
                            [](const QString &l) { return l.contains(u"Viabilitate: "_s) && l.endsWith(u"5 ani"_s); }));

        tab->findChild<QPushButton *>(u"stergeObs"_s)->click();
        incadrare_test::raspunde(e.get(), u"confirma"_s, u"continua"_s);
        // Index 1, because the message of the save before it is still at index 0.
        QTRY_COMPARE(m_mesaje.value(1), u"Observaţii şterse."_s);
        QTRY_COMPARE(e->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Observaţii post"_s);
    }

    // The course, CDS and post remarks dialogs save with themselves open: held while the
    // stand-in holds the reply, closed with the message and the tab read again on a success,
    // open with what was typed under the refusal otherwise.
    void theDialogsSaveWhileOpen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        for (const QString &d : {u"course"_s, u"CDS"_s, u"class"_s, u"post remarks"_s})
            test_fixture::randuriSalvare(d);
    }
    void theDialogsSaveWhileOpen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        // Chair 501 starts with no CDS, so the added one is its first; the other dialogs use chair
        // 502.
        auto e = deschideCatedra(dialog == u"CDS"_s ? 501 : 502);
        QVERIFY(e);
        // Becomes null if the dialog is deleted as it closes, where a plain pointer would be left
        // dangling.
        QPointer<QDialog> d;
        // The edited widget, handed to the shared save check so that it can look at the input
        // while the save is held and after a refusal. Each branch sets it along with the action
        // and the success message.
        QWidget *camp = nullptr;
        QString actiune, succes;
        if (dialog == u"post remarks"_s) {
            tabDisc(e.get(), 2)->findChild<QPushButton *>(u"completeazaObs"_s)->click();
            d = test_fixture::dialogDeschis<incadrare_ui::_DialogObsPost>(e.get(), u"dialogObsPost"_s);
            QVERIFY(d);
            alegeDisc(d->findChild<QComboBox *>(u"statut"_s), 2);
            alegeDisc(d->findChild<QComboBox *>(u"viabilitate"_s), 3);
            auto *ore = d->findChild<QLineEdit *>(u"oreTc"_s);
            test_fixture::tasteaza(ore, u"2,5"_s);
            camp = ore;
            actiune = u"obs_post_salveaza"_s;
            succes = u"Observaţii post salvate."_s;
        } else if (dialog == u"class"_s) {
            auto *dc = dialogClasaNou(e.get());
            QVERIFY(dc);
            d = dc;
            alegeDisc(dc->findChild<QComboBox *>(u"anStudiu"_s), u"V"_s);
            alegeDisc(dc->findChild<QComboBox *>(u"litera"_s), u"A"_s);
            // The plan's read ends before the save starts.
            QTRY_VERIFY(dc->findChild<incadrare_ui::_PlanCadruView *>());
            auto *ore = dc->findChild<QLineEdit *>(u"ore"_s);
            test_fixture::tasteaza(ore, u"4,5"_s);
            alegeDisc(dc->findChild<QComboBox *>(u"structura"_s), 1);
            QVERIFY(dc->salveaza()->isEnabled());
            camp = ore;
            actiune = u"clasa_salveaza"_s;
            succes = u"Clasă adăugată."_s;
        } else {
            const bool cds = dialog == u"CDS"_s;
            tabDisc(e.get(), cds ? 1 : 0)->findChild<QPushButton *>(u"adaugaDisciplina"_s)->click();
            auto *dd = test_fixture::dialogDeschis<incadrare_ui::_DialogDisciplina>(e.get(), u"dialogDisciplina"_s);
            QVERIFY(dd);
            d = dd;
            QTest::mouseClick(dd->cascada()->comutaDirect(), Qt::LeftButton);
            auto *cauta = dd->findChild<QLineEdit *>(u"cautaDisciplina"_s);
            QVERIFY(cauta);
            cauta->setFocus();
            QTest::keyClicks(cauta, cds ? u"lec"_s : u"fiz"_s);
            auto *sugestii = dd->findChild<QListWidget *>(u"sugestii"_s);
            QTRY_VERIFY(sugestii->count() > 0);
            // Item views take mouse events on their viewport, so the click goes there, at the
            // middle of the first suggestion.
            QTest::mouseClick(sugestii->viewport(), Qt::LeftButton, {}, sugestii->visualItemRect(sugestii->item(0)).center());
            QTRY_VERIFY(dd->salveaza()->isEnabled());
            if (cds) {
                auto *norma = dd->findChild<QLineEdit *>(u"normaCds"_s);
                test_fixture::tasteaza(norma, u"1,5"_s);
                camp = norma;
            } else {
                camp = dd->findChild<QCheckBox *>(u"titular"_s);
                // Clicked near the left edge, on the box itself, because a checkbox stretched
                // wider than its label does not react to clicks in the empty part.
                QTest::mouseClick(camp, Qt::LeftButton, {}, QPoint(8, camp->height() / 2));
            }
            actiune = cds ? u"cds_salveaza"_s : u"curs_salveaza"_s;
            succes = u"Adăugat."_s;
        }
        // Counted just before the save, so the reads made while opening the screen do not pass for
        // the one that must follow.
        const int citiri = incadrare_test::cereri(m_demo.server, u"catedre_lista"_s);
        test_fixture::salveazaTinut(m_demo.server, d, camp, actiune, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        });
        // A failed check inside the helper returns only from the helper. Going on would compare a
        // request that may never have been sent.
        if (QTest::currentTestFailed())
            return;
        const QJsonObject trimis = m_demo.server.last(actiune).json.toObject();
        if (dialog == u"post remarks"_s)
            QCOMPARE(trimis.value(u"ore_tc"_s), QJsonValue(u"2.5"_s));
        else if (dialog == u"class"_s)
            QCOMPARE(trimis.value(u"ore_tc"_s), QJsonValue(u"4.5"_s));
        else if (dialog == u"CDS"_s)
            QCOMPARE(trimis.value(u"CDS_ORE_NORMA_1"_s), QJsonValue(u"1.5"_s));
        else
            QCOMPARE(trimis.value(u"tit"_s), QJsonValue(true));
        // The success message is expected whichever reply the row began with, so by this point the
        // save has gone through in every row.
        QTRY_COMPARE(m_mesaje.value(0), succes);
        QCOMPARE(m_mesaje.size(), 1);   // a refusal was the dialog's, not the screen's
        QTRY_VERIFY(incadrare_test::cereri(m_demo.server, u"catedre_lista"_s) > citiri);
    }

    void readOnlyViewOpensOnlyPlans()
    {
        // The working unit is set before the screen opens and matches the unit given to it, as
        // both take part in the read-only view.
        ApiService::instance().idUnitateLucru = 101;
        auto e = deschideCatedra(502, 101);
        QVERIFY(e);
        QWidget *tc = tabDisc(e.get(), 0);
        QVERIFY(!tc->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isEnabled());
        QVERIFY(!tc->findChild<QToolButton *>(u"editeazaDisciplina"_s)->isEnabled());
        QVERIFY(!tc->findChild<QToolButton *>(u"stergeClasa"_s)->isEnabled());
        QVERIFY(!tc->findChild<QPushButton *>(u"adaugaClasa"_s)->isEnabled());
        QVERIFY(!tabDisc(e.get(), 2)->findChild<QPushButton *>(u"completeazaObs"_s)->isEnabled());
        // A plan only reads data, so its button stays enabled while everything that writes is off.
        auto *plan = tc->findChild<QToolButton *>(u"planClasa"_s);
        QVERIFY(plan->isEnabled());
        plan->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"dialogPlanCadru"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->findChild<incadrare_ui::_PlanCadruView *>());
        // The comparison must name the viewed unit, 101, or the server could not tell whose class
        // is meant.
        QCOMPARE(m_demo.server.last(u"compara_clasa"_s).query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        d->reject();
    }

    // A class, discipline or chair of another unit is refused, also when named directly.
    void standInRefusesAnotherUnitsRecords()
    {
        // Runs one API call to its end and turns the outcome into text: the error message if it
        // threw, an empty string if it passed. An empty result therefore means the request was
        // accepted.
        const auto refuz = [](QCoro::Task<QJsonObject> &&t) {
            try {
                await(std::move(t));
            } catch (const std::exception &e) {
                return mesajEroare(e);
            }
            return QString();
        };
        // The calls below skip the screen, which would never offer another unit's records, so the
        // refusals tested are the server's own.
        ApiService &api = ApiService::instance();
        QCOMPARE(refuz(api.incadrareClasaSterge(5, 60111)), u"Clasa nu aparţine unităţii dvs."_s);
        QCOMPARE(refuz(api.incadrareCursSterge(5, 6011)), u"Disciplina nu aparţine unităţii dvs."_s);
        QCOMPARE(refuz(api.incadrareObsPostSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 601}, {u"id_statut"_s, 1}})),
                 u"Catedra nu aparţine unităţii dvs."_s);
        // The counterpart to the refusals: discipline 5022 belongs to chair 502, so the same kind
        // of write is accepted and the rule is shown not to refuse everything.
        QCOMPARE(refuz(api.incadrareCdsSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 502}, {u"id_disciplina"_s, 109},
                                                               {u"id_cds"_s, 5022}})),
                 QString());
        // A discipline with classes goes only with "forta"; the API always sends it.
        QCOMPARE(refuz(api.incadrareCdsSterge(5, 5022)), QString());
        QCOMPARE(m_demo.server.last(u"cds_sterge"_s).json.toObject().value(u"forta"_s), QJsonValue(1));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstIncadrareDisciplineScreen)
#include "tst_incadrare_discipline_screen.moc"
