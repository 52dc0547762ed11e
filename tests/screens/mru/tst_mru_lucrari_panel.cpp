/*
 * Works the panel of works with clicks and keys against the demo server, and checks both what the
 * widgets show and which requests were sent. A method opens a host through deschide or
 * deschideAn5, which wait for the list to load, then reaches a tab through tab<T>, which also
 * switches the detail to it. Replies are bent by a fault set for one action: a refusal, an HTTP
 * error, or a delay that keeps a save running while its busy state is examined. init restores the
 * document and clears faults, requests and dialog answers, so only the session carries over.
 */
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/lucrari/date_lucrare.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_lucrari_coloane.h"
#include "screens/mru/mru_lucrari_date.h"
#include "screens/mru/mru_lucrari_detaliu.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_lucrari_unitati.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/tooltip_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/loc_focus.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// The newest strip's text on the host's window.
QString snackLucrari(QWidget *host)
{
    // Strips are looked up on the top-level window, so any widget inside the host will do as the
    // argument.
    return test_fixture::ultimulSnack(host->window());
}

// Answers the open question; gives its text.
QString raspundeLucrari(QWidget *host, bool da)
{
    // With no question open the result is an empty string, so a caller that compares the text also
    // notices that the question is missing.
    QDialog *d = dialogDeschis(host->window(), u"confirmaActiune"_s);
    if (!d)
        return {};
    // Read before the click, which closes the dialog and may destroy its label.
    const QString text = d->findChild<QLabel *>(u"text"_s)->text();
    d->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
    return text;
}

// Takes a work's id and looks its row up at the moment of the click, so tests do not depend on the
// order of the list. A failed wait returns from this helper alone, and the calling test goes on to
// its own next check.
void clicRandLucrare(MruLucrariPanel *panel, int id)
{
    QTRY_VERIFY(panel->lista()->isVisible() && panel->lista()->model()->randCuId(id) >= 0);
    lista_fixture::clic(panel->lista(), panel->lista()->model()->randCuId(id));
}

// The names come out in the fixed order of the list below, not in layout order, and expected lists
// must follow it. A name is given once even if several buttons bear it, and hidden ones are passed
// over.
QStringList butoaneStareLucrare(QWidget *tab)
{
    QStringList out;
    for (const QString &n : {u"faVizibila"_s, u"blocheaza"_s, u"arhiveaza"_s, u"deblocheaza"_s, u"descarcaArhiva"_s,
                             u"stergeLucrarea"_s, u"duplicaLucrarea"_s})
        for (QPushButton *b : tab->findChildren<QPushButton *>(n))
            if (b->isVisibleTo(tab) && !out.contains(n))
                out << n;
    return out;
}

// The shown widget of this name (a rebuilt view's old one waits hidden for its deletion).
template<typename T>
T *vizibilLucrari(QWidget *root, const QString &nume)
{
    // The last visible match wins, and null means that there is none. Tests rely on that null to
    // wait for a widget to come or to go, and call this anew at each use because views are
    // rebuilt.
    T *gasit = nullptr;
    for (T *w : root->findChildren<T *>(nume))
        if (w->isVisibleTo(root))
            gasit = w;
    return gasit;
}

int nrRanduriLucrari(MruLucrariPanel *panel)
{
    // A hidden list counts as 0 rows, whatever its model still holds.
    return panel->lista()->isVisible() ? panel->lista()->model()->rowCount() : 0;
}

} // namespace

// The works panel hosted in a plain widget, against the stand-in: the list and its search,
// new works and copies, the leave guard, and a work's detail through its tabs.
class TstMruLucrariPanel : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The works document as it stood at the start. Tests add works, change columns or lower limits
    // in the server's copy, and init writes this one back before the next method.
    QJsonObject m_docInitial;
    // A test puts the path to be chosen into pathAnswers before the click that asks for it, and
    // afterwards reads the suggested file name from requests.
    platform::FakeFileDialogs m_dialoguri;
    // Holds the files the tests save and is removed with this object. Its subfolder "lipsa" is not
    // created, so writing to a path below it fails.
    QTemporaryDir m_dir;
    QStringList m_deschise;
    // Owns the panel through the parent link, so resetting it destroys both. A panel pointer
    // returned by deschide is dead after a reset or after the next call of deschide.
    std::unique_ptr<QWidget> m_gazda;

    // Shows a new panel in a fresh host and returns once its list is no longer loading, whether
    // the load succeeded or failed.
    MruLucrariPanel *deschide(MruLucrariPanel::Intrari intrari)
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(1300, 800);
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *panel = new MruLucrariPanel(std::move(intrari), m_gazda.get());
        l->addWidget(panel);
        m_gazda->show();
        // On failure QTRY_VERIFY executes a return without a value, which a function returning a
        // pointer cannot contain; the lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(!panel->stare().incarca); }();
        return panel;
    }
    // Opens year 5, which has six works in the demo document; the tests use its ids 1 to 6. A
    // given initiala names the work to select at the start, and an id that is not in the year
    // selects nothing.
    MruLucrariPanel *deschideAn5(std::optional<int> initiala = std::nullopt)
    {
        MruLucrariPanel::Intrari i;
        i.idAn = 5;
        i.anEticheta = u"2025-2026"_s;
        i.idLucrareInitiala = initiala;
        return deschide(std::move(i));
    }
    // Switches the detail to a tab and gives its content as T: 0 is the work itself, 1 its
    // columns, 2 the data and 3 the units. Null means that no work is selected or that the content
    // is of another type. The detail stays on that tab afterwards, which matters to checks of
    // tabCurent.
    template<typename T>
    static T *tab(MruLucrariPanel *panel, int index)
    {
        LucrareDetaliu *d = panel->detaliu();
        if (!d)
            return nullptr;
        d->aratTab(index);
        return qobject_cast<T *>(d->continut(index));
    }
    // Qt's JSON objects and arrays are values, so the longer array has to be put back into the
    // document and the document back into the store. A panel sees the new work only if this runs
    // before it loads its list.
    void adaugaLucrareStore(const QJsonObject &lucrare)
    {
        QJsonObject doc = m_demo.server.store().document(u"lucrari"_s);
        QJsonArray l = doc.value(u"lucrari"_s).toArray();
        l.append(lucrare);
        doc.insert(u"lucrari"_s, l);
        m_demo.server.store().setDocument(u"lucrari"_s, doc);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        m_docInitial = m_demo.server.store().document(u"lucrari"_s);
        // This hook and the next are global and reach into this object, so cleanupTestCase
        // withdraws both before the object goes.
        mru_lucrari::setDialoguriPentruTeste(&m_dialoguri);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        mru_lucrari::setDialoguriPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
        // Repeated here in case the method that fixes the clock stops at a failed check before it
        // gives the clock back.
        ceas::setAcumPentruTeste(std::nullopt);
    }
    // Runs before each method and each data row. Request counts thus start from zero, and no fault
    // or unused dialog answer of the previous test is left over.
    void init()
    {
        m_demo.server.store().setDocument(u"lucrari"_s, m_docInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
        m_deschise.clear();
    }
    // Runs even after a failed test, so no panel is left to send requests into the next one.
    void cleanup() { m_gazda.reset(); }

    void searchShowsOnlyAboveSixWorks()
    {
        MruLucrariPanel *panel = deschideAn5();
        QCOMPARE(panel->stare().lucrari.size(), 6);
        QVERIFY(!panel->findChild<QLineEdit *>(u"cautaLucrarea"_s)->isVisible());
        m_gazda.reset();
        // A seventh work brings out the search field. Its name is written without diacritics, and
        // the search for "situație școlară" further down has to count 2 rows, so both spellings
        // must be treated alike.
        adaugaLucrareStore(QJsonObject{{u"id_lucrari0"_s, 99}, {u"proprietar"_s, u"mru"_s}, {u"id_an_scolar"_s, 5},
                                       {u"lucrare"_s, u"Situatie scolara"_s}, {u"vizibil"_s, 0}, {u"blocat"_s, 0},
                                       {u"creata"_s, u"2025-10-09 10:00:00"_s}, {u"coloane"_s, QJsonArray()}});
        panel = deschideAn5(1);
        auto *cauta = panel->findChild<QLineEdit *>(u"cautaLucrarea"_s);
        QVERIFY(cauta->isVisible());
        cauta->setFocus();
        // Blanks around the text and capital letters must not matter: "  SALARII " still finds one
        // row.
        QTest::keyClicks(cauta, u"  SALARII "_s);
        QTRY_COMPARE(nrRanduriLucrari(panel), 1);
        // Letters with diacritics are not typed by the test keyboard; they are pasted.
        cauta->setText(u"situație școlară"_s);
        QTRY_COMPARE(nrRanduriLucrari(panel), 2);
        QTest::keyClick(cauta, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cauta, u"salarii octombrie"_s);
        // Both words occur in the name of work 1, "Necesar salarii luna OCTOMBRIE 2026", but with
        // "luna" between them. The search thus looks for the text as one run and not word by word,
        // and finds nothing.
        QTRY_COMPARE(nrRanduriLucrari(panel), 0);
        // The chosen work stays in the detail while the search hides its row.
        QVERIFY(panel->detaliu());
        QCOMPARE(panel->detaliu()->lucrare().value(u"id_lucrari0"_s).toInt(), 1);
    }

    // A locked work waiting for its archive brings the purple note over the list; the detail's
    // state pill leads with the state's icon.
    void theArchiveNoteAndTheStatePill()
    {
        // Work 2 is the locked work that units have filled in, the state in which archiving is
        // offered.
        MruLucrariPanel *panel = deschideAn5(2);
        auto *nota = panel->findChild<QFrame *>(u"notaArhivare"_s);
        QVERIFY(nota && nota->isVisibleTo(panel));
        QVERIFY(nota->findChild<QLabel *>(u"text"_s)->text().startsWith(u"Arhivați lucrările încheiate: "_s));
        QVERIFY(nota->findChild<QLabel *>(u"text"_s)->text().endsWith(u" (fila „Lucrarea” → „Arhivează lucrarea”)."_s));
        QVERIFY(!nota->findChild<QLabel *>(u"semnInfo"_s)->pixmap().isNull());
        auto *pastila = panel->detaliu()->findChild<QFrame *>(u"etichetaStare"_s);
        QVERIFY(pastila);
        QCOMPARE(pastila->findChild<QLabel *>(u"textStare"_s)->text(), u"Blocată"_s);
        QCOMPARE(pastila->findChild<QLabel *>(u"iconStare"_s)->pixmap().height(), 14);
    }

    void emptyAndPastYears()
    {
        MruLucrariPanel::Intrari i;
        i.idAn = 3;
        i.anEticheta = u"2023-2024"_s;
        i.doarCitire = true;
        MruLucrariPanel *panel = deschide(i);
        QCOMPARE(panel->findChild<QLabel *>(u"mesajDreapta"_s)->text(), u"Nu aveți lucrări în anul școlar 2023-2024."_s);
        // In a read-only year the button is not created at all, so the lookup gives null; a merely
        // hidden button would fail here.
        QVERIFY(!panel->findChild<QPushButton *>(u"lucrareNoua"_s));
        // A first work that is not in the year's list selects nothing.
        panel = deschideAn5(42);
        QVERIFY(!panel->stare().selectat);
        QCOMPARE(panel->findChild<QLabel *>(u"mesajDreapta"_s)->text(), u"Alegeți o lucrare din listă."_s);
    }

    void newWorkOpensOnItsColumns()
    {
        MruLucrariPanel *panel = deschideAn5();
        panel->findChild<QPushButton *>(u"lucrareNoua"_s)->click();
        auto *dialog = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"creeaza"_s)->click();
        QCOMPARE(dialog->findChild<QLabel *>(u"eroareDialog"_s)->text(), u"Scrieți denumirea lucrării."_s);
        // An empty name is stopped in the dialog, before any request.
        QCOMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), 0);
        dialog->findChild<QLineEdit *>(u"numeLucrareNoua"_s)->setText(u" Necesar burse "_s);
        dialog->findChild<QPushButton *>(u"creeaza"_s)->click();
        QTRY_VERIFY(panel->detaliu() && panel->detaliu()->lucrare().value(u"lucrare"_s) == u" Necesar burse "_s);
        const QJsonObject corp = m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject();
        // The name goes out with its blanks just as typed, an empty message is sent too, and
        // id_lucrare is 0 because the work does not exist yet.
        QCOMPARE(corp, (QJsonObject{{u"id_lucrare"_s, 0}, {u"id_an_scolar"_s, 5}, {u"lucrare"_s, u" Necesar burse "_s},
                                    {u"mesaj"_s, u""_s}}));
        // A work without columns opens on their tab; a copy, which already has them, opens on tab
        // 0, as the duplicating test checks.
        QCOMPARE(panel->detaliu()->tabCurent(), int(LucrareDetaliu::TabColoaneIdx));
    }

    // The new work's dialog waits for its save: Esc and the close button are refused while the
    // stand-in holds the reply; a success opens the work, a refusal keeps the name typed.
    void aNewWorkWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void aNewWorkWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        MruLucrariPanel *panel = deschideAn5();
        // Taken before the save: an accepted work must lead to exactly one more request for the
        // list, a refused one to none.
        const int inainte = m_demo.server.count(u"mru_lucrari"_s);
        QTest::mouseClick(panel->findChild<QPushButton *>(u"lucrareNoua"_s), Qt::LeftButton);
        // The dialog may be destroyed once its work is accepted. QPointer then turns null, and the
        // waits below accept either that or a hidden dialog as closed.
        QPointer<LucrareNouaDialog> dialog = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->modeleIncarcate());
        auto *nume = dialog->findChild<QLineEdit *>(u"numeLucrareNoua"_s);
        auto *contor = dialog->findChild<QLabel *>(u"contorDenumire"_s);
        QCOMPARE(contor->text(), u"0/245"_s);
        test_fixture::tasteaza(nume, u"Necesar burse"_s);
        // "Necesar burse" has 7 + 1 + 5 = 13 characters of the 245 allowed.
        QCOMPARE(contor->text(), u"13/245"_s);
        // The last argument holds the reply back, which leaves time to see the ring and to try
        // closing the dialog while the save is still running.
        m_demo.server.injectFault(u"mru_lucrare_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{"id_lucrare":4}})", 400)
                                           : fault(200, R"({"success":false,"message":"Denumire folosită deja."})", 400));
        auto *creeaza = dialog->findChild<QPushButton *>(u"creeaza"_s);
        QTest::mouseClick(creeaza, Qt::LeftButton);
        // While it runs a white ring stands in the plus icon.
        QVERIFY(creeaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QTRY_COMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(dialog, nume);
        // A check that fails inside the helper returns only from the helper, so the test has to
        // stop itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QTRY_COMPARE(m_demo.server.count(u"mru_lucrari"_s), inainte + 1);
            return;
        }
        QTRY_COMPARE(dialog->findChild<QLabel *>(u"eroareDialog"_s)->text(), u"Denumire folosită deja."_s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(nume->text(), u"Necesar burse"_s);
        QVERIFY(dialog->findChild<QPushButton *>(u"creeaza"_s)->isEnabled());
        QVERIFY(!creeaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        // A refusal has changed nothing on the server, so the list is not asked for again.
        QCOMPARE(m_demo.server.count(u"mru_lucrari"_s), inainte);
        dialog->reject();
    }

    // Models that fail to load leave only adding the columns one by one, and the work is still made.
    void aFailedModelsLoadOffersOnlyOwnColumns()
    {
        MruLucrariPanel *panel = deschideAn5();
        // Set before the dialog opens, because opening it is what asks for the models.
        m_demo.server.injectFault(u"mru_lucrari_modele"_s, fault(500, R"({"success":false,"message":"Căzut."})"));
        QTest::mouseClick(panel->findChild<QPushButton *>(u"lucrareNoua"_s), Qt::LeftButton);
        QPointer<LucrareNouaDialog> dialog = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
        QVERIFY(dialog);
        // modeleIncarcate turns true after a failed load as well, so this wait ends and the dialog
        // stays usable.
        QTRY_VERIFY(dialog->modeleIncarcate());
        auto *modele = dialog->findChild<QComboBox *>(u"modeleLucrare"_s);
        QCOMPARE(modele->count(), 1);
        QCOMPARE(modele->itemText(0), u"Le adaug eu, una câte una"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"numeLucrareNoua"_s), u"Necesar burse"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"creeaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"lucrare"_s).toString(), u"Necesar burse"_s);
        // With no model chosen neither key may appear in the request at all, not even as zero; a
        // copy sends the id of its source under "model".
        QVERIFY(!corp.contains(u"id_model"_s) && !corp.contains(u"model"_s));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void duplicatesWithinTheYear()
    {
        MruLucrariPanel *panel = deschideAn5(1);
        // The panel asks for the list again after a copy, so the count is taken before the dialog
        // opens.
        const int inainte = m_demo.server.count(u"mru_lucrari"_s);
        auto *tabL = tab<TabLucrarea>(panel, 0);
        QVERIFY(tabL);
        tabL->findChild<QPushButton *>(u"duplicaLucrarea"_s)->click();
        auto *dialog = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Duplică lucrarea — anul școlar 2025-2026"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"numeLucrareNoua"_s)->text(),
                 u"Necesar salarii luna OCTOMBRIE 2026 (copie)"_s);
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"mesajLucrareNoua"_s)->toPlainText(),
                 u"Completați până la 10.10.\nMulțumim."_s);
        QTRY_VERIFY(dialog->modeleIncarcate());
        // The preselected model is the copied work itself, id 1. The same id goes out as "model",
        // and the copy then reports 6 columns without any having been entered.
        QCOMPARE(dialog->findChild<QComboBox *>(u"modeleLucrare"_s)->currentData().toInt(), 1);
        dialog->findChild<QPushButton *>(u"creeaza"_s)->click();
        // The higher count shows that the list was asked for again, and the wait after it that the
        // reply has been taken in. Only then does the detail belong to the copy.
        QTRY_COMPARE(m_demo.server.count(u"mru_lucrari"_s), inainte + 1);
        QTRY_VERIFY(!panel->stare().incarca);
        QCOMPARE(m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject().value(u"model"_s).toInt(), 1);
        QVERIFY(panel->detaliu());
        QCOMPARE(panel->detaliu()->lucrare().value(u"lucrare"_s).toString(),
                 u"Necesar salarii luna OCTOMBRIE 2026 (copie)"_s);
        QCOMPARE(panel->detaliu()->tabCurent(), 0);
        QCOMPARE(panel->detaliu()->lucrare().value(u"nr_coloane"_s).toInt(), 6);
    }

    // Copies a work from year 4, shown read-only, into the current year 5. This panel lists year 4
    // and so cannot show the copy; it hands the year and the new id to deschideInAltAn and leaves
    // its own list as it is, hence the unchanged count at the end.
    void duplicatesIntoTheCurrentYear()
    {
        std::optional<std::pair<int, int>> deschis;
        MruLucrariPanel::Intrari i;
        i.idAn = 4;
        i.anEticheta = u"2024-2025"_s;
        i.doarCitire = true;
        i.idAnCurent = 5;
        i.anCurentEticheta = u"2025-2026"_s;
        i.idLucrareInitiala = 7;
        i.deschideInAltAn = [&](int an, int id) { deschis = {an, id}; };
        MruLucrariPanel *panel = deschide(i);
        const int inainte = m_demo.server.count(u"mru_lucrari"_s);
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"duplicaLucrarea"_s)->click();
        auto *dialog = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Duplică lucrarea — anul școlar 2025-2026"_s);
        // Unlike a copy within the same year, this name gets no "(copie)" at its end.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"numeLucrareNoua"_s)->text(), u"Necesar salarii luna IUNIE 2025"_s);
        dialog->findChild<QPushButton *>(u"creeaza"_s)->click();
        QTRY_VERIFY(deschis.has_value());
        QCOMPARE(deschis->first, 5);
        // The server picks the new id, so only a lower bound is checked.
        QVERIFY(deschis->second > 14);
        QCOMPARE(m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject().value(u"id_an_scolar"_s).toInt(), 5);
        QCOMPARE(m_demo.server.count(u"mru_lucrari"_s), inainte);
    }

    // Unsaved columns: another row asks first; "Renunță" keeps all, the red button drops them.
    void leaveGuardAsksBeforeDroppingColumns()
    {
        MruLucrariPanel *panel = deschideAn5(4);
        // With nothing unsaved the panel agrees without a question; otherwise this wait would need
        // somebody to answer one.
        QVERIFY(await(panel->poatePleca()));
        auto *col = tab<TabColoane>(panel, LucrareDetaliu::TabColoaneIdx);
        QVERIFY(col);
        QTRY_VERIFY(!col->incarca());
        col->findChild<QPushButton *>(u"adaugaColoana"_s)->click();
        // An added column counts as a change even while it is empty.
        QVERIFY(panel->stare().murdar);
        clicRandLucrare(panel, 3);
        QCOMPARE(raspundeLucrari(m_gazda.get(), false),
                 u"Ați modificat coloanele lucrării, dar nu le-ați salvat. Renunțați la aceste modificări?"_s);
        QTRY_VERIFY(!m_gazda->window()->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(*panel->stare().selectat, 4);
        // After staying, the column that was added must still be in the editor.
        QCOMPARE(col->coloane().size(), 1);
        // The list's row stays the work the detail shows.
        QTRY_COMPARE(panel->lista()->randCurent(), panel->lista()->model()->randCuId(4));
        // By keys: the row above, Enter, and the guard asks the same.
        panel->lista()->vedere()->setFocus();
        // The test assumes no order of rows: it moves up or down according to where the row of
        // work 3 stands. The limit of 10 steps makes a list that ignores the keys fail at the
        // check below instead of looping for ever.
        const int sus = panel->lista()->model()->randCuId(3);
        for (int i = 0; i < 10 && panel->lista()->randCurent() != sus; ++i)
            QTest::keyClick(panel->lista()->vedere(), panel->lista()->randCurent() > sus ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(panel->lista()->randCurent(), sus);
        // The arrows only move the current row; Enter opens the work, and that is where the guard
        // steps in.
        QTest::keyClick(panel->lista()->vedere(), Qt::Key_Return);
        raspundeLucrari(m_gazda.get(), true);
        QTRY_COMPARE(*panel->stare().selectat, 3);
        QVERIFY(!panel->stare().murdar);
    }

    // A name typed in the work's tab and not saved: another work asks the common question
    // (the columns' own one is not asked); staying keeps it, leaving drops it, saving sends it.
    void anUnsavedNameAsksBeforeAnotherWork_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("stay") << u"ramaiPePagina"_s;
        QTest::newRow("leave") << u"iesiFaraSalvare"_s;
        QTest::newRow("save") << u"salveazaSiPleaca"_s;
    }
    void anUnsavedNameAsksBeforeAnotherWork()
    {
        QFETCH(QString, raspuns);
        MruLucrariPanel *panel = deschideAn5(3);
        auto *tabL = tab<TabLucrarea>(panel, 0);
        QVERIFY(tabL);
        auto *nume = tabL->findChild<QLineEdit *>(u"numeLucrare"_s);
        test_fixture::tasteaza(nume, u"Personal nedidactic 2026"_s);
        clicRandLucrare(panel, 4);
        QTRY_VERIFY(test_fixture::intrebarePlecare());
        // This dialog belongs to unsaved columns, and only the name has changed here.
        QVERIFY(!m_gazda->findChild<QDialog *>(u"confirmaActiune"_s));
        QVERIFY(test_fixture::raspundeLaPlecare(raspuns));
        if (raspuns == u"ramaiPePagina") {
            // The click moved the list's row to work 4, so staying has to bring it back to 3;
            // otherwise list and detail would show different works.
            QTRY_COMPARE(panel->lista()->randCurent(), panel->lista()->model()->randCuId(3));
            QCOMPARE(*panel->stare().selectat, 3);
            QCOMPARE(nume->text(), u"Personal nedidactic 2026"_s);
            return;
        }
        QTRY_COMPARE(*panel->stare().selectat, 4);
        // Work 4 is selected only after the answer has been carried out, so the number of saves
        // can be read without waiting: one for saving, none for leaving.
        QCOMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), raspuns == u"salveazaSiPleaca" ? 1 : 0);
        if (raspuns == u"salveazaSiPleaca")
            QCOMPARE(m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject().value(u"lucrare"_s).toString(),
                     u"Personal nedidactic 2026"_s);
    }

    // Columns and a name both unsaved: the columns' question, then the common one, each once.
    void columnsAndANameAskEachTheirOwnQuestionOnce()
    {
        MruLucrariPanel *panel = deschideAn5(4);
        auto *col = tab<TabColoane>(panel, LucrareDetaliu::TabColoaneIdx);
        QTRY_VERIFY(!col->incarca());
        col->findChild<QPushButton *>(u"adaugaColoana"_s)->click();
        auto *tabL = tab<TabLucrarea>(panel, 0);
        test_fixture::tasteaza(tabL->findChild<QLineEdit *>(u"numeLucrare"_s), u"Lucrare cu nume"_s);
        clicRandLucrare(panel, 3);
        QVERIFY(dialogDeschis(m_gazda.get(), u"confirmaActiune"_s));
        // The two questions must not stand open together: the common one may come only once the
        // columns' question has been answered.
        QVERIFY(!test_fixture::intrebarePlecare());
        raspundeLucrari(m_gazda.get(), true);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_COMPARE(*panel->stare().selectat, 3);
        // Neither question may return after its answer, and dropping both changes must send
        // nothing.
        QVERIFY(!m_gazda->findChild<QDialog *>(u"confirmaActiune"_s));
        QVERIFY(!test_fixture::intrebarePlecare());
        QCOMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), 0);
    }

    // Esc on the new-work and value-list dialogs: asked only when something was typed (a
    // copy's columns chosen by themselves once the models load are no change).
    void theDialogsAskOnEscOnlyWithAChange_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("tastat");
        QTest::newRow("new work, untouched") << u"nou"_s << false;
        QTest::newRow("new work, a name typed") << u"nou"_s << true;
        QTest::newRow("copy, untouched") << u"copie"_s << false;
        QTest::newRow("copy, its name changed") << u"copie"_s << true;
        QTest::newRow("values, typed") << u"valori"_s << true;
    }
    void theDialogsAskOnEscOnlyWithAChange()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, tastat);
        // Work 3 is a draft, so its columns can still be edited, which the values case needs; the
        // copy is made from work 1.
        MruLucrariPanel *panel = deschideAn5(dialog == u"copie" ? 1 : 3);
        QPointer<QDialog> d;
        QWidget *camp = nullptr;
        if (dialog == u"valori") {
            auto *col = tab<TabColoane>(panel, LucrareDetaliu::TabColoaneIdx);
            QTRY_VERIFY(!col->incarca());
            auto *tip = vizibilLucrari<QComboBox>(col, u"tipColoana"_s);
            // The button for the values exists only for a column whose type is a list, so the type
            // is changed first and the button awaited.
            QVERIFY(test_fixture::alegeInLista(tip, u"Listă de valori"_s));
            QTRY_VERIFY(vizibilLucrari<QPushButton>(col, u"valoriColoana"_s));
            vizibilLucrari<QPushButton>(col, u"valoriColoana"_s)->click();
            d = dialogDeschis(m_gazda.get(), u"valoriDialog"_s);
            QVERIFY(d);
            camp = d->findChild<QPlainTextEdit *>(u"textValori"_s);
            QTest::keyClicks(camp, u"Clasa a IX-a"_s);
        } else {
            if (dialog == u"nou")
                panel->findChild<QPushButton *>(u"lucrareNoua"_s)->click();
            else
                tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"duplicaLucrarea"_s)->click();
            auto *n = dialogDeschis<LucrareNouaDialog>(m_gazda.get(), u"lucrareNouaDialog"_s);
            QVERIFY(n);
            // A copy chooses its columns once the models have arrived. Pressing Esc earlier would
            // miss the case in which that choice is wrongly taken for a change by the user.
            QTRY_VERIFY(n->modeleIncarcate());
            d = n;
            camp = n->findChild<QLineEdit *>(u"numeLucrareNoua"_s);
            if (tastat)
                QTest::keyClicks(camp, u" bis"_s);
        }
        QTest::keyClick(camp, Qt::Key_Escape);
        // An untouched dialog closes at the first Esc, without any question.
        if (!tastat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QVERIFY(!test_fixture::intrebarePlecare());
            return;
        }
        // Staying must leave the dialog open and its change in place, so the second Esc has to ask
        // again; only the answer to that one closes it.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(u"mru_lucrare_salveaza"_s), 0);
    }

    // After a save the focus is back in the tab, never on "Șterge lucrarea" nor on a column's
    // bin: Space there deletes nothing.
    void theFocusAfterASaveIsNeverOnADelete_data()
    {
        QTest::addColumn<int>("fila");
        QTest::newRow("name and message") << 0;
        QTest::newRow("columns") << int(LucrareDetaliu::TabColoaneIdx);
    }
    void theFocusAfterASaveIsNeverOnADelete()
    {
        QFETCH(int, fila);
        MruLucrariPanel *panel = deschideAn5(3);
        // The two tabs have different types, so the common checks below work on their QWidget
        // base.
        QWidget *t = nullptr;
        if (fila == 0) {
            auto *tabL = tab<TabLucrarea>(panel, 0);
            t = tabL;
            test_fixture::tasteaza(tabL->findChild<QLineEdit *>(u"numeLucrare"_s), u"Personal nedidactic 2026"_s);
            QTest::mouseClick(tabL->findChild<QPushButton *>(u"salveazaLucrarea"_s), Qt::LeftButton);
            QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Lucrarea a fost salvată."_s);
            // The strip alone does not mark the end of the save, so the tab's own busy state is
            // awaited too.
            QTRY_VERIFY(!tabL->ocupat());
        } else {
            auto *col = tab<TabColoane>(panel, fila);
            t = col;
            QTRY_VERIFY(!col->incarca());
            test_fixture::tasteaza(vizibilLucrari<QLineEdit>(col, u"descriereColoana"_s), u"Funcția"_s);
            QTest::mouseClick(vizibilLucrari<QPushButton>(col, u"salveazaColoanele"_s), Qt::LeftButton);
            QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Coloanele au fost salvate."_s);
            QTRY_VERIFY(!col->salveaza());
        }
        // A save may be followed by a reload that rebuilds widgets and moves the focus, so the
        // focus is judged only when no request is running any more.
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        const auto focus = [this] { return m_gazda->window()->focusWidget(); };
        QTRY_VERIFY(focus() && t->isAncestorOf(focus()));
        // Tested in two ways: by the mark that destructive controls carry, and by the names of the
        // two delete buttons.
        QVERIFY2(!kit::distructiv(focus()), qPrintable(focus()->objectName()));
        QVERIFY(focus()->objectName() != u"stergeLucrarea" && focus()->objectName() != u"stergeColoana");
        const int coloane = fila == 0 ? 0 : qobject_cast<TabColoane *>(t)->coloane().size();
        // Space presses a focused button. Had a delete control held the focus, a question would
        // open, a column would vanish or a delete request would go out; the checks below cover all
        // three.
        QTest::keyClick(focus(), Qt::Key_Space);
        QVERIFY(!m_gazda->findChild<QDialog *>(u"confirmaActiune"_s));
        if (fila != 0)
            QCOMPARE(qobject_cast<TabColoane *>(t)->coloane().size(), coloane);
        QCOMPARE(m_demo.server.count(u"mru_lucrare_sterge"_s), 0);
    }

    void stateButtonsFollowTheWork_data()
    {
        // The buttons must be listed in the order butoaneStareLucrare gives. Only the draft can be
        // deleted, and a locked work offers archiving only if units have filled it in: work 2 has
        // the button and the purple note, work 5 has neither.
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("butoane");
        QTest::addColumn<bool>("notaGri");
        QTest::addColumn<bool>("notaMov");
        QTest::newRow("open") << 1 << QStringList{u"blocheaza"_s, u"duplicaLucrarea"_s} << true << false;
        QTest::newRow("locked, filled") << 2
                                        << QStringList{u"arhiveaza"_s, u"deblocheaza"_s, u"duplicaLucrarea"_s}
                                        << true << true;
        QTest::newRow("draft") << 3 << QStringList{u"faVizibila"_s, u"stergeLucrarea"_s, u"duplicaLucrarea"_s} << false
                               << false;
        QTest::newRow("locked, unfilled") << 5 << QStringList{u"deblocheaza"_s, u"duplicaLucrarea"_s} << false << false;
        QTest::newRow("archived") << 6 << QStringList{u"descarcaArhiva"_s, u"duplicaLucrarea"_s} << false << false;
    }
    void stateButtonsFollowTheWork()
    {
        QFETCH(int, id);
        QFETCH(QStringList, butoane);
        QFETCH(bool, notaGri);
        QFETCH(bool, notaMov);
        MruLucrariPanel *panel = deschideAn5(id);
        auto *t = tab<TabLucrarea>(panel, 0);
        QVERIFY(t);
        QCOMPARE(butoaneStareLucrare(t), butoane);
        // Both notes exist in every state and are merely hidden, so their visibility is what tells
        // the states apart.
        QCOMPARE(t->findChild<QLabel *>(u"notaGri"_s)->isVisibleTo(t), notaGri);
        QCOMPARE(t->findChild<QLabel *>(u"notaMov"_s)->isVisibleTo(t), notaMov);
        saveScreenshot(m_gazda.get(), u"mru_lucrari_lucrarea_%1"_s.arg(id));
    }

    void anArchivedWorkShowsItsNoticeAndSize()
    {
        MruLucrariPanel *panel = deschideAn5(6);
        QStringList pescurt;
        // Each summary label keeps its caption in the "eticheta" property. Joining the two as
        // "caption=text" ties the checked size to the caption Arhiva.
        for (QLabel *l : tab<TabLucrarea>(panel, 0)->findChildren<QLabel *>(u"pescurt"_s))
            pescurt << l->property("eticheta").toString() + u'=' + l->text();
        QVERIFY(pescurt.contains(u"Arhiva=3 KB (Excel, .zip)"_s));
        QVERIFY(!pescurt.join(u'|').contains(u"Au completat"_s));
        // An archived work has the archive page in place of its data and its units, so both tabs
        // must give the same type.
        QVERIFY(tab<TabArhivata>(panel, 2));
        QVERIFY(tab<TabArhivata>(panel, 3));
        // The archive's bytes go where the user says, with ".zip" added.
        const QString cale = m_dir.filePath(u"arhiva"_s);
        m_dialoguri.pathAnswers << cale;
        tab<TabArhivata>(panel, 3)->findChild<QPushButton *>(u"descarcaArhiva"_s)->click();
        QTRY_VERIFY(QFile::exists(cale + u".zip"_s));
        // The suggestion joins the work's id with its name in lower case, with underscores between
        // the words.
        QCOMPARE(m_dialoguri.requests.constLast().suggestedName,
                 u"Arhiva_Lucrare_6_norme_didactice_septembrie.zip"_s);
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Salvat: "_s + QDir::toNativeSeparators(cale + u".zip"_s));
    }

    // The download does not run through the state changes, but waits with them while one runs;
    // an archive that cannot be written says so.
    void theArchiveWaitsForABusyWork()
    {
        MruLucrariPanel *panel = deschideAn5(6);
        auto *t = tab<TabLucrarea>(panel, 0);
        auto *nume = t->findChild<QLineEdit *>(u"numeLucrare"_s);
        // The save button works only after a real change, so the name gets a few more letters at
        // its end.
        nume->setFocus();
        QTest::keyClick(nume, Qt::Key_End);
        QTest::keyClicks(nume, u" nou"_s);
        // The delay keeps the tab busy long enough to find the download button disabled.
        m_demo.server.injectFault(u"mru_lucrare_salveaza"_s, fault(200, R"({"success":true,"data":{}})", 800));
        QTest::mouseClick(t->findChild<QPushButton *>(u"salveazaLucrarea"_s), Qt::LeftButton);
        QTRY_VERIFY(t->ocupat());
        // The button is looked up again at every check, because the tab rebuilds its buttons and a
        // pointer kept from before could be the old, hidden one.
        QTRY_VERIFY(vizibilLucrari<QPushButton>(t, u"descarcaArhiva"_s)
                    && !vizibilLucrari<QPushButton>(t, u"descarcaArhiva"_s)->isEnabled());
        QTRY_VERIFY(!t->ocupat());
        QTRY_VERIFY(vizibilLucrari<QPushButton>(t, u"descarcaArhiva"_s)
                    && vizibilLucrari<QPushButton>(t, u"descarcaArhiva"_s)->isEnabled());
        // The folder does not exist, so the download succeeds and it is the writing of the file
        // that fails.
        const QString faraDosar = m_dir.filePath(u"lipsa/arhiva.zip"_s);
        m_dialoguri.pathAnswers << faraDosar;
        QTest::mouseClick(vizibilLucrari<QPushButton>(t, u"descarcaArhiva"_s), Qt::LeftButton);
        // Only the beginning is compared, since the rest depends on the reason the write failed.
        QTRY_VERIFY(snackLucrari(m_gazda.get()).startsWith(u"Arhiva: "_s));
        QVERIFY(!QFile::exists(faraDosar));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void aNonZipArchiveIsReportedAndNothingSaved()
    {
        MruLucrariPanel *panel = deschideAn5(6);
        const QString cale = m_dir.filePath(u"nu.zip"_s);
        m_dialoguri.pathAnswers << cale;
        // The status is 200 but the body is JSON, so only the content can show that this is no
        // archive.
        m_demo.server.injectFault(u"mru_lucrare_arhiva"_s, fault(200, R"({"success":false,"message":"Lipsă."})"));
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"descarcaArhiva"_s)->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Arhiva: Lipsă."_s);
        QVERIFY(!QFile::exists(cale));
        // No file dialog was opened: the reply is examined before the user is asked for a place.
        // The path queued above stays unused until init clears it.
        QVERIFY(m_dialoguri.requests.isEmpty());
    }

    // Walks through what stops a work from being made visible: no columns, an unsaved name,
    // unsaved columns. Each refusal says what to do first and shows the tab where it is done, and
    // the server gets no request to change the state.
    void visibilityNeedsItsSteps()
    {
        // Work 4 is a draft without any columns.
        MruLucrariPanel *panel = deschideAn5(4);
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"faVizibila"_s)->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Adăugați întâi coloanele lucrării."_s);
        QCOMPARE(panel->detaliu()->tabCurent(), 1);
        m_gazda.reset();

        panel = deschideAn5(3);
        auto *t = tab<TabLucrarea>(panel, 0);
        auto *salveaza = t->findChild<QPushButton *>(u"salveazaLucrarea"_s);
        // Blanks around the same name are no change; another name is.
        auto *nume = t->findChild<QLineEdit *>(u"numeLucrare"_s);
        nume->setFocus();
        QTest::keyClick(nume, Qt::Key_Home);
        QTest::keyClicks(nume, u"  "_s);
        QTest::keyClick(nume, Qt::Key_End);
        QTest::keyClicks(nume, u"  "_s);
        // The comparison with the saved name leaves out blanks at both ends, so the two added at
        // each side do not turn saving on.
        QVERIFY(!salveaza->isEnabled());
        QTest::keyClick(nume, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nume, u"Personal nedidactic"_s);
        QVERIFY(salveaza->isEnabled());
        t->findChild<QPushButton *>(u"faVizibila"_s)->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Salvați întâi denumirea și mesajul."_s);
        QCOMPARE(panel->detaliu()->tabCurent(), 0);
        QCOMPARE(m_demo.server.count(u"mru_lucrare_stare"_s), 0);

        auto *col = tab<TabColoane>(panel, 1);
        QTRY_VERIFY(!col->incarca());
        col->findChild<QPushButton *>(u"adaugaColoana"_s)->click();
        panel->detaliu()->aratTab(0);
        t->findChild<QPushButton *>(u"faVizibila"_s)->click();
        // The name typed earlier is still unsaved here as well, so this message also shows that
        // the columns are checked before the name.
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Salvați întâi coloanele (fila „Coloane”)."_s);
        QCOMPARE(panel->detaliu()->tabCurent(), 1);
    }

    void makingVisibleRemakesTheDetail()
    {
        MruLucrariPanel *panel = deschideAn5(3);
        // A QPointer turns null when its object is destroyed. Waiting for that proves that the
        // detail was built anew and not changed in place, so no pointer into the old one may be
        // used afterwards.
        QPointer<LucrareDetaliu> vechi = panel->detaliu();
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"faVizibila"_s)->click();
        raspundeLucrari(m_gazda.get(), true);
        QTRY_VERIFY(!vechi);
        QTRY_VERIFY(panel->detaliu() && panel->detaliu()->lucrare().value(u"vizibil"_s).toInt() == 1);
        QCOMPARE(m_demo.server.last(u"mru_lucrare_stare"_s).json.toObject().value(u"valoare"_s).toInt(), 1);
        // The tab is fetched again through the panel, since the one clicked above went with the
        // old detail.
        QTRY_COMPARE(butoaneStareLucrare(tab<TabLucrarea>(panel, 0)), (QStringList{u"blocheaza"_s, u"duplicaLucrarea"_s}));
    }

    void lockingAsksAndUnlockingDoesNot()
    {
        MruLucrariPanel *panel = deschideAn5(1);
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"blocheaza"_s)->click();
        // Declining must leave the work open. The question is seen to close first, so that a
        // request sent by mistake would already have been counted.
        raspundeLucrari(m_gazda.get(), false);
        QTRY_VERIFY(!m_gazda->window()->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(m_demo.server.count(u"mru_lucrare_stare"_s), 0);
        m_gazda.reset();
        // Work 5 is locked and has no data, so unlocking is the only change of state it offers.
        panel = deschideAn5(5);
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"deblocheaza"_s)->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Lucrarea a fost deblocată: unitățile pot completa din nou."_s);
        QVERIFY(!m_gazda->window()->findChild<QDialog *>(u"confirmaActiune"_s));
    }

    // A refused state change: its message on red, the work's buttons as they were, free again.
    void aRefusedLockKeepsTheWork()
    {
        MruLucrariPanel *panel = deschideAn5(1);
        auto *t = tab<TabLucrarea>(panel, 0);
        const QStringList inainte = butoaneStareLucrare(t);
        const int liste = m_demo.server.count(u"mru_lucrari"_s);
        // The server's text begins with "Exception: ", a prefix that must not reach the user: the
        // strip shows only "Lucrarea e folosită."
        m_demo.server.injectFault(u"mru_lucrare_stare"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Lucrarea e folosită."})"));
        QTest::mouseClick(vizibilLucrari<QPushButton>(t, u"blocheaza"_s), Qt::LeftButton);
        // The wording does not matter here; a non-empty result proves that the question was there
        // to be answered.
        QVERIFY(!raspundeLucrari(m_gazda.get(), true).isEmpty());
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Lucrarea e folosită."_s);
        QTRY_VERIFY(!t->ocupat());
        QTRY_COMPARE(butoaneStareLucrare(t), inainte);   // the rebuilt buttons show once laid out
        QVERIFY(vizibilLucrari<QPushButton>(t, u"blocheaza"_s)->isEnabled());
        QCOMPARE(m_demo.server.count(u"mru_lucrari"_s), liste);   // no reload after a failure
    }

    // Each tab's failed load: the message and "Reîncearcă", which loads the tab again.
    void aTabsFailedLoadRetries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("columns") << 1 << u"mru_lucrare_structura"_s;
        QTest::newRow("data") << 2 << u"mru_lucrare_date"_s;
        QTest::newRow("units") << 3 << u"mru_lucrare_unitati"_s;
    }
    void aTabsFailedLoadRetries()
    {
        QFETCH(int, index);
        QFETCH(QString, actiune);
        MruLucrariPanel *panel = deschideAn5(1);
        // Set before the tab is shown, because showing it is what starts its load. The prefix
        // "Exception: " must again be missing from the message.
        m_demo.server.injectFault(actiune, fault(200, R"({"success":false,"message":"Exception: Serverul e ocupat."})"));
        LucrareDetaliu *d = panel->detaliu();
        d->aratTab(index);
        QWidget *continut = d->continut(index);
        QLabel *eroare = nullptr;
        // The assignment inside the condition fetches the label again at each attempt, as it
        // appears only when the failed reply has come in.
        QTRY_VERIFY((eroare = vizibilLucrari<QLabel>(continut, u"eroareLucrari"_s)) != nullptr);
        QCOMPARE(eroare->text(), u"Serverul e ocupat."_s);
        // Read once the error is on screen, so the failed request is already counted and the retry
        // must add exactly one.
        const int cereri = m_demo.server.count(actiune);
        m_demo.server.clearFaults();
        QTest::mouseClick(vizibilLucrari<QPushButton>(continut, u"reincearca"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(actiune), cereri + 1);
        QTRY_VERIFY(!vizibilLucrari<QLabel>(continut, u"eroareLucrari"_s));
    }

    // The list's failed load with nothing listed: the message and "Reîncearcă".
    void aFailedListRetries()
    {
        // The panel asks for its list as soon as it opens, so here the fault has to be in place
        // before deschideAn5.
        m_demo.server.injectFault(u"mru_lucrari"_s, fault(200, R"({"success":false,"message":"Anul e închis."})"));
        MruLucrariPanel *panel = deschideAn5();
        QLabel *eroare = nullptr;
        QTRY_VERIFY((eroare = vizibilLucrari<QLabel>(panel, u"eroareLucrari"_s)) != nullptr);
        QCOMPARE(eroare->text(), u"Anul e închis."_s);
        m_demo.server.clearFaults();
        QTest::mouseClick(vizibilLucrari<QPushButton>(panel, u"reincearca"_s), Qt::LeftButton);
        QTRY_COMPARE(panel->stare().lucrari.size(), 6);
        QTRY_VERIFY(!vizibilLucrari<QLabel>(panel, u"eroareLucrari"_s));
    }

    // Archiving may take long: the buttons wait, disabled, and the UI loop stays free.
    void archivesUnderAStall()
    {
        MruLucrariPanel *panel = deschideAn5(2);
        auto *t = tab<TabLucrarea>(panel, 0);
        // A locked work waiting for its archive says so in purple.
        auto *nota = t->findChild<QLabel *>(u"notaMov"_s);
        QVERIFY(nota->isVisibleTo(t));
        // Colours from a style sheet reach the palette when the widget is polished; without this
        // call the default colour could be read.
        nota->ensurePolished();
        QCOMPARE(nota->palette().color(nota->foregroundRole()), QColor(0x6A, 0x1B, 0x9A));
        // The delay stands for a slow archiving. The numbers in the reply, 3 rows and 2 units,
        // come back in the strip's text.
        m_demo.server.injectFault(u"mru_lucrare_arhiveaza"_s,
                                  fault(200, R"({"success":true,"data":{"randuri":3,"unitati":2}})", 1500));
        t->findChild<QPushButton *>(u"arhiveaza"_s)->click();
        raspundeLucrari(m_gazda.get(), true);
        QTRY_VERIFY(t->ocupat());
        QVERIFY(t->findChild<QProgressBar *>(u"ocupatLucrare"_s));
        // Buttons left over from a rebuilt view are hidden and say nothing about the present
        // state, so only visible ones are checked.
        for (QPushButton *b : t->findChildren<QPushButton *>(u"duplicaLucrarea"_s))
            if (b->isVisibleTo(t))
                QVERIFY(!b->isEnabled());
        // The limit of 10 seconds leaves ample room for the delayed reply on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(snackLucrari(m_gazda.get()),
                                  u"Lucrarea a fost arhivată: 3 rânduri de la 2 unități sunt în arhivă."_s, 10000);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void deletingADraftClearsTheSelection()
    {
        MruLucrariPanel *panel = deschideAn5(3);
        tab<TabLucrarea>(panel, 0)->findChild<QPushButton *>(u"stergeLucrarea"_s)->click();
        // The question names the work, so the user can see which one is about to go.
        QCOMPARE(raspundeLucrari(m_gazda.get(), true),
                 u"„Personal nedidactic — ciornă” va fi ștearsă împreună cu coloanele și listele ei. Operația nu se "
                 "poate anula."_s);
        QTRY_VERIFY(!panel->stare().selectat);
        QTRY_COMPARE(panel->stare().lucrari.size(), 5);
    }

    void columnsLimitCaptionsAndOrder()
    {
        QJsonObject doc = m_docInitial;
        QJsonArray lucrari = doc.value(u"lucrari"_s).toArray();
        QJsonArray multe;
        // Makes 149 named columns with ids 5001 to 5149, one short of the limit, so that a single
        // click reaches 150 and must turn the add button off.
        for (int i = 1; i <= 149; ++i)
            multe.append(QJsonObject{{u"id_baza0"_s, 5000 + i}, {u"descriere"_s, u"C%1"_s.arg(i)}, {u"tip"_s, u"Text"_s},
                                     {u"valori"_s, QJsonArray()}, {u"ordine"_s, i}});
        // The JSON values are copies: the work at position 3, opened below as id 4, is changed and
        // then put back step by step up to the store.
        QJsonObject l4 = lucrari.at(3).toObject();
        l4.insert(u"coloane"_s, multe);
        lucrari.replace(3, l4);
        doc.insert(u"lucrari"_s, lucrari);
        m_demo.server.store().setDocument(u"lucrari"_s, doc);
        MruLucrariPanel *panel = deschideAn5(4);
        auto *col = tab<TabColoane>(panel, 1);
        QTRY_VERIFY(!col->incarca());
        // A lambda and not a pointer, because the editor rebuilds its view after a change and each
        // use needs the button shown at that moment.
        auto adauga = [&] { return vizibilLucrari<QPushButton>(col, u"adaugaColoana"_s); };
        QTRY_VERIFY(adauga() && adauga()->isEnabled());
        adauga()->click();
        QTRY_COMPARE(col->coloane().size(), 150);
        QTRY_VERIFY(adauga() && !adauga()->isEnabled());
        vizibilLucrari<QPushButton>(col, u"salveazaColoanele"_s)->click();
        // The new column has no name, so the save stops before any request. The message counts
        // from 1: index 149 is number 150.
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Coloana nr. 150 nu are denumire."_s);
        QCOMPARE(m_demo.server.count(u"mru_lucrare_structura_salveaza"_s), 0);
        // The empty new column goes without a question; the first then moves to the end.
        vizibilLucrari<QToolButton>(col, u"stergeColoana"_s)->click();
        QTRY_COMPARE(col->coloane().size(), 149);
        QTRY_VERIFY(adauga() && adauga()->isEnabled());
        // Positions count from 0, so C1 goes from the first place to the last one, 148, and C2
        // becomes the first.
        col->mutaColoana(0, 148);
        QCOMPARE(col->coloane().constLast().descriere, u"C1"_s);
        saveScreenshot(m_gazda.get(), u"mru_lucrari_editor"_s);
        QTRY_VERIFY(vizibilLucrari<QPushButton>(col, u"salveazaColoanele"_s));
        // A refused save keeps the edits: a white ring stands in the icon while it runs.
        auto *salveaza = vizibilLucrari<QPushButton>(col, u"salveazaColoanele"_s);
        m_demo.server.injectFault(u"mru_lucrare_structura_salveaza"_s,
                                  fault(200, R"({"success":false,"message":"Structură refuzată."})", 400));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Structură refuzată."_s);
        QTRY_VERIFY(salveaza->isEnabled());
        QVERIFY(!salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        // After the refusal the editor must be just as before it: still changed, with 149 columns
        // in the new order, so that saving can simply be tried again.
        QVERIFY(col->murdar());
        QCOMPARE(col->coloane().size(), 149);
        QCOMPARE(col->coloane().constLast().descriere, u"C1"_s);
        // The injected refusal served for one reply only, so this second click gets the server's
        // own answer without clearFaults.
        vizibilLucrari<QPushButton>(col, u"salveazaColoanele"_s)->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Coloanele au fost salvate."_s);
        const QJsonArray trimise =
            m_demo.server.last(u"mru_lucrare_structura_salveaza"_s).json.toObject().value(u"coloane"_s).toArray();
        // The order travels as the position in the array: C2 comes first, and C1 arrives at index
        // 148 with its id 5001, which shows that moving a column does not make it a new one.
        QCOMPARE(trimise.size(), 149);
        QCOMPARE(trimise.at(0).toObject().value(u"descriere"_s).toString(), u"C2"_s);
        QCOMPARE(trimise.at(148).toObject().value(u"id_baza0"_s).toInt(), 5001);
        QVERIFY(!col->murdar());
        QVERIFY(!panel->stare().murdar);
        // The panel reloads, so that the tab label counts the saved columns.
        QTRY_COMPARE(panel->detaliu()->bara()->tabText(1), u"Coloane (149)"_s);
    }

    void frozenListsTakeAppends()
    {
        // Work 1 is visible to the units, so its existing columns are frozen and its lists can
        // only grow.
        MruLucrariPanel *panel = deschideAn5(1);
        auto *col = tab<TabColoane>(panel, 1);
        QTRY_VERIFY(!col->incarca());
        auto *banda = col->findChild<QFrame *>(u"bandaInghetat"_s);
        QVERIFY(banda->findChild<QLabel *>(u"text"_s)->text().startsWith(u"Lucrarea este vizibilă unităților. Coloanele"_s));
        QVERIFY(!banda->findChild<QLabel *>(u"semnInfo"_s)->pixmap().isNull());
        // Each frozen column shows its type's icon before its label.
        QTRY_VERIFY(vizibilLucrari<QLabel>(col, u"tipInghetat"_s));
        QVERIFY(!vizibilLucrari<QLabel>(col, u"iconTip"_s)->pixmap().isNull());
        QTRY_VERIFY(vizibilLucrari<QPushButton>(col, u"adaugaValori"_s));
        vizibilLucrari<QPushButton>(col, u"adaugaValori"_s)->click();
        auto *dialog = dialogDeschis<ValoriDialog>(m_gazda.get(), u"valoriDialog"_s);
        QVERIFY(dialog);
        auto *adauga = dialog->findChild<QPushButton *>(u"gataValori"_s);
        dialog->findChild<QPlainTextEdit *>(u"textValori"_s)->setPlainText(u"PROFESOR\ninvatator"_s);
        // Both lines count as values the list already has, so there is nothing to add and the
        // button stays off. In the next text only Secretar is new, which is enough to turn it on
        // and gives the count of 1.
        QVERIFY(!adauga->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>(u"contorValori"_s)->text(),
                 u"0 valori noi · 2 existente sau dublate — nu se adaugă"_s);
        dialog->findChild<QPlainTextEdit *>(u"textValori"_s)->setPlainText(u"PROFESOR\nSecretar"_s);
        adauga->click();
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Am adăugat 1 valori."_s);
        QTRY_VERIFY(vizibilLucrari<QLabel>(col, u"valoriInghetate"_s)
                    && vizibilLucrari<QLabel>(col, u"valoriInghetate"_s)->text().endsWith(u"Secretar"_s));
        saveScreenshot(m_gazda.get(), u"mru_lucrari_inghetat"_s);
        // Appended values are saved by their own dialog, so the column editor has nothing left to
        // save.
        QVERIFY(!col->murdar());
        // A long list shows three lines, the last cut with "…"; the whole list is its tooltip.
        QTest::mouseClick(vizibilLucrari<QPushButton>(col, u"adaugaValori"_s), Qt::LeftButton);
        dialog = dialogDeschis<ValoriDialog>(m_gazda.get(), u"valoriDialog"_s);
        QVERIFY(dialog);
        auto *text = dialog->findChild<QPlainTextEdit *>(u"textValori"_s);
        text->setFocus();
        // Each value is followed by Return, so the text ends in an empty line; the count of 40
        // reported below shows that this line is not taken for a value.
        for (int i = 1; i <= 40; ++i) {
            QTest::keyClicks(text, u"Functie didactica auxiliara %1"_s.arg(i));
            QTest::keyClick(text, Qt::Key_Return);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"gataValori"_s), Qt::LeftButton);
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Am adăugat 40 valori."_s);
        // textIntreg keeps the whole list while text gives what is drawn, so the added values are
        // looked for in the former and the cut in the latter.
        QTRY_VERIFY(vizibilLucrari<kit::TextPeRanduri>(col, u"valoriInghetate"_s)
                    && vizibilLucrari<kit::TextPeRanduri>(col, u"valoriInghetate"_s)->textIntreg().endsWith(u"auxiliara 40"_s));
        auto *valori = vizibilLucrari<kit::TextPeRanduri>(col, u"valoriInghetate"_s);
        QTRY_VERIFY(valori->text().endsWith(u"…"_s));
        // Three lines contain at most two line breaks.
        QVERIFY(valori->text().count(u'\n') <= 2);
        QCOMPARE(valori->toolTip(), valori->textIntreg());
    }

    // Values appended to a frozen list are added with the dialog open: held while the stand-in
    // holds the reply, the typed values kept under a refusal or an HTTP error, listed once
    // accepted.
    void appendsWaitForTheirSave_data()
    {
        // The rows come from a shared helper, so these two columns have to match what it adds in
        // order and type. Only raspuns is fetched by the test.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"list add"_s);
    }
    void appendsWaitForTheirSave()
    {
        QFETCH(int, raspuns);
        MruLucrariPanel *panel = deschideAn5(1);
        auto *col = tab<TabColoane>(panel, 1);
        QTRY_VERIFY(!col->incarca());
        QTRY_VERIFY(vizibilLucrari<QPushButton>(col, u"adaugaValori"_s));
        QTest::mouseClick(vizibilLucrari<QPushButton>(col, u"adaugaValori"_s), Qt::LeftButton);
        QPointer<ValoriDialog> dialog = dialogDeschis<ValoriDialog>(m_gazda.get(), u"valoriDialog"_s);
        QVERIFY(dialog);
        auto *text = dialog->findChild<QPlainTextEdit *>(u"textValori"_s);
        text->setFocus();
        QTest::keyClicks(text, u"Secretar"_s);
        // The click is handed over as a lambda, which leaves its moment to the helper, since the
        // reply must be arranged before the save starts.
        test_fixture::salveazaTinut(m_demo.server, dialog, text, u"mru_lucrare_lista_adauga"_s, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"gataValori"_s), Qt::LeftButton);
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.last(u"mru_lucrare_lista_adauga"_s).json.toObject().value(u"valori"_s).toArray(),
                 QJsonArray{u"Secretar"_s});
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Am adăugat 1 valori."_s);
        QTRY_VERIFY(vizibilLucrari<QLabel>(col, u"valoriInghetate"_s)
                    && vizibilLucrari<QLabel>(col, u"valoriInghetate"_s)->text().endsWith(u"Secretar"_s));
    }

    void dataBandAndSearch()
    {
        QJsonObject doc = m_docInitial;
        // Lowers the limit of rows sent to the screen to 4. Work 1 has 10 rows, so the band has to
        // appear and the total must still say 10 while the model holds 4.
        doc.insert(u"limita"_s, 4);
        m_demo.server.store().setDocument(u"lucrari"_s, doc);
        MruLucrariPanel *panel = deschideAn5(1);
        auto *date = tab<TabDate>(panel, 2);
        QVERIFY(date);
        QTRY_VERIFY(!date->incarca());
        QCOMPARE(date->findChild<QLabel *>(u"bandaLimita"_s)->text(),
                 u"Pe ecran sunt primele 4 de rânduri (în ordinea unităților); fișierul Excel le cuprinde pe toate cele 10."_s);
        QCOMPARE(date->findChild<QLabel *>(u"totalDate"_s)->text(), u"10 rânduri trimise de 5 unități"_s);
        QCOMPARE(date->model()->rowCount(), 4);
        // The search filters the rows already loaded and sends nothing, which is why its result
        // can be checked without waiting: 2 of the 4 rows remain.
        QTest::keyClicks(date->findChild<QLineEdit *>(u"cautaDate"_s), u"9961100102"_s);
        QCOMPARE(date->model()->rowCount(), 2);
        QCOMPARE(date->grila()->columnWidth(0), 300);
        // Both scroll bars stay on screen; rows are set apart by a line, not a grid.
        QCOMPARE(date->grila()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(date->grila()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!date->grila()->showGrid());
        saveScreenshot(m_gazda.get(), u"mru_lucrari_date"_s);
        // The whole table comes as the server's workbook; a white ring stands in the icon meanwhile.
        auto *descarca = date->findChild<QPushButton *>(u"descarcaExcel"_s);
        const QString cale = m_dir.filePath(u"date.xlsx"_s);
        m_dialoguri.pathAnswers << cale;
        // The body begins like a ZIP container, the format behind .xlsx, and the delay leaves time
        // to see the ring and the disabled button.
        m_demo.server.injectFault(u"mru_lucrare_xlsx"_s, fault(200, "PK\x03\x04xlsx", 400));
        QTest::mouseClick(descarca, Qt::LeftButton);
        QTRY_VERIFY(descarca->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!descarca->isEnabled());
        QTRY_VERIFY(QFile::exists(cale));
        // The file name is made from the id and the name: work 1, "Necesar salarii luna OCTOMBRIE
        // 2026", gives "Lucrare_1_necesar_salarii_luna_octombrie_2026.xlsx".
        QCOMPARE(m_dialoguri.requests.constLast().suggestedName,
                 u"Lucrare_1_necesar_salarii_luna_octombrie_2026.xlsx"_s);
        QTRY_VERIFY(!date->exporta());
        QVERIFY(!descarca->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!descarca->icon().isNull());
        // A refused workbook and a file that cannot be written each say so, and leave no file.
        m_demo.server.injectFault(u"mru_lucrare_xlsx"_s, fault(500, R"({"success":false,"message":"Căzut."})"));
        QTest::mouseClick(descarca, Qt::LeftButton);
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Excel: Căzut."_s);
        // The button is disabled during an export, so the next click would be lost without this
        // wait.
        QTRY_VERIFY(!date->exporta());
        const QString faraDosar = m_dir.filePath(u"lipsa/date.xlsx"_s);
        m_dialoguri.pathAnswers << faraDosar;
        QTest::mouseClick(descarca, Qt::LeftButton);
        // The previous strip begins with "Excel: " too, so its exact text is ruled out; otherwise
        // the wait could end on the old message.
        QTRY_VERIFY(snackLucrari(m_gazda.get()).startsWith(u"Excel: "_s)
                    && snackLucrari(m_gazda.get()) != u"Excel: Căzut."_s);
        QVERIFY(!QFile::exists(faraDosar));
        QTRY_VERIFY(!date->exporta());
    }

    // The headings bold at 11.5 px, a size the band's sheet leaves to the heading's own face; a
    // work column's full caption shows once the pointer has rested on its heading, not at once.
    void dataHeadingsShowTheirCaptionsAfterAPause()
    {
        MruLucrariPanel *panel = deschideAn5(1);
        auto *date = tab<TabDate>(panel, 2);
        QVERIFY(date);
        QTRY_VERIFY(!date->incarca());
        QHeaderView *antet = date->grila()->horizontalHeader();
        QVERIFY(antet->font().bold());
        QCOMPARE(antet->font().pointSizeF(), kit::fontLaMarime(QFont(), 11.5).pointSizeF());
        QVERIFY(!antet->styleSheet().contains(u"font-size"_s));

        // Gives the centre of a heading in the viewport's coordinates, with scrolling taken into
        // account, which is what the mouse moves and the help event below expect.
        const auto centru = [antet](int s) {
            return QPoint(antet->sectionViewportPosition(s) + antet->sectionSize(s) / 2, antet->height() / 2);
        };
        const int s = lucrari::DateLucrareModel::PrimaColoanaLucrare;
        const QString titlu = date->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        QVERIFY(!titlu.isEmpty());
        QToolTip::hideText();
        // The pointer first rests on another heading, so that the later move to s is a real change
        // of heading.
        QTest::mouseMove(antet->viewport(), centru(lucrari::DateLucrareModel::Unitate));
        // Sends the tooltip request that Qt would otherwise make by itself. It must show nothing,
        // because the heading's own pause decides when the caption appears.
        QHelpEvent cerere(QEvent::ToolTip, centru(s), antet->viewport()->mapToGlobal(centru(s)));
        QApplication::sendEvent(antet->viewport(), &cerere);
        QVERIFY(!QToolTip::isVisible());
        QElapsedTimer ceas;
        // Started before the move, so the time measured covers the whole pause and cannot come out
        // too short.
        ceas.start();
        QTest::mouseMove(antet->viewport(), centru(s));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(ceas.elapsed() >= 500, qPrintable(QString::number(ceas.elapsed())));
        QCOMPARE(test_fixture::tooltipVazut(QToolTip::text()), titlu);
        QToolTip::hideText();
    }

    // The rows arrive with each column at the width the data gives it.
    void dataColumnsTakeTheirWidths()
    {
        QWidget gazda;
        gazda.resize(1000, 700);
        auto *l = new QVBoxLayout(&gazda);
        // The tab is built directly, without panel or detail: the work's id and name are all it is
        // given, and it loads its rows itself.
        auto *date = new TabDate(1, u"Necesar salarii"_s, &gazda);
        l->addWidget(date);
        gazda.show();
        QTRY_VERIFY(!date->incarca() && date->grila()->isVisible());
        // Makes sure that the loop below has more than one column to compare.
        QVERIFY(date->model()->columnCount() > 1);
        for (int i = 0; i < date->model()->columnCount(); ++i)
            QCOMPARE(date->grila()->columnWidth(i), date->model()->latime(i));
    }

    void unitsChipsCountsCopyAndWorkbook()
    {
        // The copied list and the report carry the time they were made, so the clock is fixed: 5
        // March 2026, 9:07 appears as "05.03.2026, ora 09:07", with leading zeros.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        MruLucrariPanel *panel = deschideAn5(1);
        auto *u = tab<TabUnitati>(panel, 3);
        QVERIFY(u);
        QTRY_VERIFY(!u->incarca());
        QCOMPARE(u->findChild<QPushButton *>(u"segmentNuAu"_s)->text(), u"Nu au completat (7)"_s);
        QCOMPARE(u->findChild<QPushButton *>(u"segmentAu"_s)->text(), u"Au completat (5)"_s);
        QCOMPARE(u->findChild<QPushButton *>(u"chip_stat"_s)->text(), u"De stat (3)"_s);
        // A unit of no category counts in the segment but is never listed; without any chip nothing is.
        const auto listate = [u] {
            QStringList n;
            for (const QJsonObject &o : u->vizibile())
                n << o.value(u"unitate"_s).toString();
            return n;
        };
        QVERIFY(!listate().contains(u"Centrul Școlar de Educație Incluzivă Demo"_s));
        // The three chips start switched on, so one click on each turns them all off.
        for (const QString &c : {u"chip_stat"_s, u"chip_me"_s, u"chip_privat"_s})
            QTest::mouseClick(u->findChild<QPushButton *>(c), Qt::LeftButton);
        QCOMPARE(u->vizibile().size(), 0);
        QVERIFY(!u->findChild<QPushButton *>(u"copiazaLista"_s)->isEnabled());
        QTest::mouseClick(u->findChild<QPushButton *>(u"chip_stat"_s), Qt::LeftButton);
        QTest::keyClicks(u->findChild<QLineEdit *>(u"cautaUnitatea"_s), u"SATU"_s);
        // The chip counts its units without regard to the search: it still says 3 while the list
        // is down to 1.
        QCOMPARE(u->findChild<QPushButton *>(u"chip_stat"_s)->text(), u"De stat (3)"_s);
        QCOMPARE(u->vizibile().size(), 1);
        u->findChild<QLineEdit *>(u"cautaUnitatea"_s)->clear();
        saveScreenshot(m_gazda.get(), u"mru_lucrari_unitati"_s);
        // Only the chip for state units is on at this point, so 3 of the 7 units that have not
        // completed are copied, numbered from 1.
        QTest::mouseClick(u->findChild<QPushButton *>(u"copiazaLista"_s), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"*Necesar salarii luna OCTOMBRIE 2026*\nUnități care NU au completat (3) — situația la 05.03.2026, "
                 "ora 09:07:\n1. Școala Gimnazială Satu Nou Demo\n2. Grădinița cu Program Prelungit Demo\n3. Școala "
                 "Primară Valea Demo"_s);
        QCOMPARE(snackLucrari(m_gazda.get()), u"Lista (3 unități) a fost copiată — lipiți-o în grupul de WhatsApp."_s);

        QTest::mouseClick(u->findChild<QPushButton *>(u"segmentAu"_s), Qt::LeftButton);
        // The chips count the segment shown.
        QCOMPARE(u->findChild<QPushButton *>(u"chip_stat"_s)->text(), u"De stat (3)"_s);
        QCOMPARE(u->findChild<QPushButton *>(u"chip_me"_s)->text(), u"ME — CCD, palate, cluburi (1)"_s);
        QCOMPARE(u->findChild<QPushButton *>(u"chip_privat"_s)->text(), u"Particulare (1)"_s);
        // Rows alternate white and 0xFFF5F7FA.
        auto *grila = u->findChild<QTableView *>(u"listaUnitati"_s);
        QCOMPARE(grila->model()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
        QCOMPARE(grila->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xF5, 0xF7, 0xFA));
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK\x03\x04xlsx", 400));
        const QString cale = m_dir.filePath(u"au"_s);
        m_dialoguri.pathAnswers << cale;
        auto *excel = u->findChild<QPushButton *>(u"excelUnitati"_s);
        QTest::mouseClick(excel, Qt::LeftButton);
        // While it runs the button is disabled and a ring stands in its icon.
        QTRY_VERIFY(excel->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!excel->isEnabled());
        // The chosen path had no extension, so ".xlsx" has been added to it.
        QTRY_VERIFY(QFile::exists(cale + u".xlsx"_s));
        QTRY_VERIFY(!excel->findChild<kit::InelProgres *>(u"inelProgres"_s) && excel->isEnabled());
        const QJsonObject corp = m_demo.server.last(u"mru_raport_xlsx"_s).json.toObject();
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Unități care au completat — Necesar salarii luna OCTOMBRIE 2026"_s);
        QCOMPARE(corp.value(u"subtitlu"_s).toString(), u"situația la 05.03.2026, ora 09:07"_s);
        QCOMPARE(corp.value(u"coloane"_s).toArray().size(), 7);
        // The report holds the rows on screen and not the whole segment: 5 units have completed,
        // but with only the state chip on 3 are sent.
        QCOMPARE(corp.value(u"randuri"_s).toArray().size(), 3);
        QCOMPARE(m_dialoguri.requests.constLast().suggestedName,
                 u"Au_completat_necesar_salarii_luna_octombrie_2026.xlsx"_s);
        // A file that cannot be written is a failure, not "Salvat".
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK\x03\x04xlsx"));
        const QString faraDosar = m_dir.filePath(u"lipsa/au"_s);
        m_dialoguri.pathAnswers << faraDosar;
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_VERIFY(snackLucrari(m_gazda.get()).startsWith(u"Excel: "_s));
        QVERIFY(!QFile::exists(faraDosar + u".xlsx"_s));
        QTRY_VERIFY(excel->isEnabled());
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(500, R"({"success":false,"message":"Căzut."})"));
        // Waits until the failed export has fully ended, so that the next click starts a new one.
        QTRY_VERIFY(!u->exporta());
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_COMPARE(snackLucrari(m_gazda.get()), u"Excel: Căzut."_s);
        // The fixed time applies to the whole program, so it is given back as soon as the texts
        // have been compared.
        ceas::setAcumPentruTeste(std::nullopt);
    }
};

QTEST_MAIN(TstMruLucrariPanel)
#include "tst_mru_lucrari_panel.moc"
