#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/print_pdf.h"
#include "screens/acte_comenzi/acte_comenzi_screen.h"
#include "screens/acte_comenzi/formular_comanda.h"
#include "screens/meniu/meniu_grup_screen.h"
#include "support/cale_nescrisa.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/font_test.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/butoane_tabel.h"
#include "widgets/inel_progres.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// A missing band and a hidden one both give an empty string, so a test can compare the text alone.
QString bandaActe(QWidget *root)
{
    auto *t = root->findChild<QLabel *>(u"bandaText"_s);
    return t && t->isVisibleTo(root) ? t->text() : QString();
}

// Also false when there is no band at all, which is why the tests check the band's text before
// they conclude from this that it is red.
bool bandaOkActe(QWidget *root)
{
    auto *b = root->findChild<QWidget *>(u"banda"_s);
    return b && b->property("ok").toBool();
}

// Answers the open question; gives its text.
QString raspundeActe(QWidget *host, bool da)
{
    QDialog *d = dialogDeschis(host->window(), u"confirmaActiune"_s);
    if (!d)
        return {};
    // Read before the click, since answering closes the dialog and may delete its labels.
    const QString text = d->findChild<QLabel *>(u"text"_s)->text();
    d->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
    return text;
}

void alegePromotiaActe(FormularComanda *f, const QString &text)
{
    // A failed check here leaves just this helper. The calling test goes on, already marked as
    // failed.
    QVERIFY2(test_fixture::alegeInLista(f->findChild<QComboBox *>(u"promotia"_s), text), qPrintable(text));
}

// The row of the order `id` in the table.
int randActe(ActeComenziScreen *e, int id)
{
    // The position in the state's list serves as the table row, so the helpers rely on the table
    // showing the orders in that same order. An unknown id gives -1.
    for (int r = 0; r < e->stare().comenzi.size(); ++r)
        if (e->stare().comenzi.at(r).value(u"id"_s).toInt() == id)
            return r;
    return -1;
}

// Column 4 holds the "Blocat" switch. Without a table, or for an unknown id, the index is invalid;
// reading it gives no data and no flags, so bifat and comutabil both answer false.
QModelIndex celulaBlocat(ActeComenziScreen *e, int id)
{
    return e->tabel() ? e->tabel()->model()->index(randActe(e, id), 4) : QModelIndex();
}

bool bifat(ActeComenziScreen *e, int id)
{
    return celulaBlocat(e, id).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool comutabil(ActeComenziScreen *e, int id)
{
    return celulaBlocat(e, id).flags().testFlag(Qt::ItemIsUserCheckable);
}

// How tall the white letters of a heading section stand, as painted.
int inaltimeScris(QHeaderView *cap, int sectiune)
{
    // Measures what was really painted instead of trusting the font asked for.
    const QImage img = cap->grab().toImage();
    const int x0 = cap->sectionViewportPosition(sectiune);
    // The section's right edge is a light line: left out.
    const int x1 = x0 + cap->sectionSize(sectiune) - 3;
    int sus = -1;
    int jos = -1;
    // The first row with a light pixel sets sus and each later one moves jos, so letters on rows 8
    // to 17 give 17 - 8 + 1 = 10. One light pixel is enough for a row, hence the break. With none
    // at all the answer is 0.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, img.width()); ++x) {
            if (QColor(img.pixel(x, y)).lightness() > 200) {
                if (sus < 0)
                    sus = y;
                jos = y;
                break;
            }
        }
    }
    return sus < 0 ? 0 : jos - sus + 1;
}

void apasaBifa(ActeComenziScreen *e, int id)
{
    lista_fixture::apasaBifaInTabel(e->tabel(), celulaBlocat(e, id));
}

// The row's action `i` (0 edit, 1 delete): whether it may be pressed, and its tooltip.
kit::ActiuneRand actiune(ActeComenziScreen *e, int id, int i)
{
    // Column 5 paints its buttons through a delegate, so there are no button widgets to look up.
    // In the result, a set semn goes with a button that may not be pressed: the tests expect it on
    // locked rows and not on an order in work. An index out of range gives a default value.
    auto *b = qobject_cast<kit::ButoaneTabel *>(e->tabel()->itemDelegateForColumn(5));
    return b ? b->butoane(randActe(e, id)).value(i) : kit::ActiuneRand{};
}

void apasaActiune(ActeComenziScreen *e, int id, int i)
{
    // Index 0 presses edit; any other index presses delete.
    QVERIFY(lista_fixture::apasaInTabel(e->tabel(), randActe(e, id), i == 0 ? u"modifica"_s : u"sterge"_s, 5));
}

// A printer that refuses the job.
class TiparRefuzatActe final : public platform::PrintDialog
{
public:
    // The document is built first and its result dropped, so what the screen reports is the
    // refused job and not a document that could not be made. The outcome is given before print
    // returns, and aFailedPrintIsShownInRed relies on that.
    void print(QWidget *, const QString &, Document document, Done done) override
    {
        document();
        done(Outcome::Failed);
    }
};

} // namespace

// The unit's orders against the stand-in (unit 101: order 1 in work, 2 sent, 3 locked by the
// inspectorate).
class TstActeComenziScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The stored orders as they stood before the first test; init writes them back each time.
    QJsonObject m_doc;
    // Takes the place of the print dialog and keeps the jobs, so the tests can look at the PDF
    // that would have been printed.
    platform::FakePrintDialog m_tipar;
    // The local paths handed to the desktop opener, in order.
    QStringList m_deschise;

    // Opens the screen and waits for the first load to end and for the button that adds an order.
    // After a timeout the test is marked as failed, but the screen is still returned, so the
    // caller always gets an object.
    std::unique_ptr<ActeComenziScreen> deschide()
    {
        auto e = std::make_unique<ActeComenziScreen>();
        e->resize(1100, 700);
        e->show();
        // QTRY_VERIFY leaves its function with a plain return, which would not compile in one that
        // returns a pointer; the small lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(!e->stare().incarcare); }();
        [&] { QTRY_VERIFY(e->findChild<QPushButton *>(u"comandaNoua"_s)); }();
        return e;
    }
    // Waits up to ten seconds for a widget of that name that is visible inside root. Visibility is
    // part of the search because a hidden widget may bear the same name, as the table may after a
    // failed load. The result is null, with a warning, when none shows up.
    template<typename T>
    T *gasesteActe(QWidget *root, const QString &nume)
    {
        T *gasit = nullptr;
        const bool vazut = QTest::qWaitFor([&] {
            // Cleared on each pass, since a widget found earlier may have been deleted while the
            // wait ran the event loop.
            gasit = nullptr;
            for (T *w : root->findChildren<T *>(nume))
                if (w->isVisibleTo(root))
                    gasit = w;
            return gasit != nullptr;
        }, 10000);
        if (!vazut)
            qWarning("%s is not shown", qPrintable(nume));
        return gasit;
    }
    FormularComanda *formular(QWidget *root) { return dialogDeschis<FormularComanda>(root, u"formularComanda"_s); }
    // Reads the order from the server's store and not from the screen, so a test sees what was
    // really saved. A deleted order gives an empty object.
    QJsonObject comandaStocata(int id)
    {
        for (const QJsonValue &v : m_demo.server.store().document(u"acte_comenzi"_s).value(u"comenzi"_s).toArray())
            if (v.toObject().value(u"id"_s).toInt() == id)
                return v.toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        m_doc = m_demo.server.store().document(u"acte_comenzi"_s);
        platform::setPrintDialogForTests(&m_tipar);
        // Each request to open a file is reported as a success and just its path is kept, so no
        // program starts during the tests.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    // The fake dialog is a member and the opener holds `this`, so both are taken back before the
    // object goes. The folders' root is reset here too, because a check that fails midway leaves
    // exportNamesTheFolderReallyUsed before its own reset.
    void cleanupTestCase()
    {
        platform::setPrintDialogForTests(nullptr);
        platform::setUrlOpenerForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
    }
    void init()
    {
        // Tests add, change, delete and unlock orders in this store. Without the snapshot put
        // back, the next test would not find its three orders.
        m_demo.server.store().setDocument(u"acte_comenzi"_s, m_doc);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_tipar.jobs.clear();
        m_deschise.clear();
    }
    // Some tests hold a reply back, so one may still be on its way when a test ends early; it
    // belongs to this test and not to the next.
    void cleanup() { VERIDAN_AWAIT_LATE_REPLIES(m_demo.server); }

    void theGroupMenuPushesTheScreen()
    {
        // The menu does not build the page itself but pushes a function that does. The lambda
        // keeps that function, and the test calls it to get the page. It is declared before the
        // menu because the lambda refers to it.
        std::function<QWidget *(QWidget *)> construieste;
        MeniuGrupScreen::Deps deps;
        deps.pushPage = [&construieste](std::function<QWidget *(QWidget *)> b) { construieste = std::move(b); };
        deps.push = [](const QString &, const QVariant &) {};
        deps.back = [] {};
        MeniuGrupScreen meniu(u"isj"_s, std::move(deps), nullptr);
        meniu.show();
        test_fixture::apasa(&meniu, u"menu_acte_comenzi"_s);
        QVERIFY(construieste);
        // Built without a parent, so the test owns the page and deletes it.
        std::unique_ptr<QWidget> pagina(construieste(nullptr));
        QVERIFY(qobject_cast<ActeComenziScreen *>(pagina.get()));
        QCOMPARE(pagina->findChild<VeridanAppBar *>()->titlu(), u"Acte de studii — comenzi"_s);
    }

    void rowsFollowTheirState()
    {
        auto e = deschide();
        QCOMPARE(m_demo.server.count(u"actecom_lista"_s), 1);
        QCOMPARE(e->stare().comenzi.size(), 3);
        QVERIFY(e->findChild<QLabel *>(u"numarComenzi"_s)->text().startsWith(u"3 comenzi · bifați „Blocat”"_s));
        QTableView *t = e->tabel();
        QVERIFY(t);
        // Reads the model and not the painted cell, so columns cut short on screen still compare
        // in full.
        const auto celula = [t](int r, int c) { return t->model()->index(r, c).data().toString(); };
        QCOMPARE(celula(0, 0), u"1"_s);
        QCOMPARE(celula(0, 1), u"2026"_s);
        QCOMPARE(celula(2, 2), u"Diplomă de absolvire a învățământului gimnazial"_s);

        // In work: all usable; sent: only the switch; locked by the inspectorate: nothing.
        QVERIFY(!actiune(e.get(), 1, 0).semn);
        QVERIFY(!bifat(e.get(), 1));
        QVERIFY(comutabil(e.get(), 2));
        QVERIFY(bifat(e.get(), 2));
        QVERIFY(actiune(e.get(), 2, 1).semn);
        // A blocked button explains itself: the text says what to do first, and it differs from
        // the one for an order locked by the inspectorate.
        QCOMPARE(actiune(e.get(), 2, 1).text, u"Blocată — scoateți bifa ca s-o ștergeți"_s);
        QVERIFY(bifat(e.get(), 3));
        QVERIFY(!comutabil(e.get(), 3));
        QCOMPARE(celulaBlocat(e.get(), 3).data().toString(), u"blocată de ISJ"_s);
        QCOMPARE(celulaBlocat(e.get(), 3).data(Qt::ToolTipRole).toString(),
                 u"Blocată de inspectorat: nu se mai poate schimba. Pentru o corectură, contactați inspectoratul."_s);
        // Its whole text fits in the column, beside the switch.
        QFont f = t->font();
        // The model may set only some properties of the font, so the table's own font fills in the
        // others, as it does when the cell is painted.
        f = celulaBlocat(e.get(), 3).data(Qt::FontRole).value<QFont>().resolve(f);
        QVERIFY(t->columnWidth(4) >= QFontMetrics(f).horizontalAdvance(u"blocată de ISJ"_s)
                                         + t->style()->pixelMetric(QStyle::PM_IndicatorWidth));
        // In 12 px semi-bold; the heads in 13 px bold, the height their letters take.
        QCOMPARE(QFontInfo(f).pixelSize(), 12);
        QCOMPARE(f.weight(), QFont::DemiBold);
        QFont cap = t->font();
        cap.setPixelSize(13);
        cap.setBold(true);
        const QString promotia = t->model()->headerData(1, Qt::Horizontal).toString();
        // tightBoundingRect measures the ink of the letters and not the line height, which is what
        // inaltimeScris counts in pixels.
        QCOMPARE(inaltimeScris(t->horizontalHeader(), 1), QFontMetrics(cap).tightBoundingRect(promotia).height());
        // The heading band in the orders' blue.
        const QImage banda = t->horizontalHeader()->viewport()->grab().toImage();
        // The sample is taken two pixels inside the section's corner, where no letter stands. A
        // grabbed picture is in device pixels, so the point is scaled: at a ratio of 2, an offset
        // of 2 becomes 4.
        QCOMPARE(banda.pixelColor(QPoint(t->horizontalHeader()->sectionViewportPosition(1) + 2, 2) * banda.devicePixelRatio()),
                 QColor(0xFF1565C0));
        QVERIFY(actiune(e.get(), 3, 0).semn);
        QCOMPARE(actiune(e.get(), 3, 0).text, u"Blocată de inspectorat"_s);
        // Only the inspectorate's lock puts words in this column; an order the unit itself has
        // sent shows just the ticked switch and its padlock.
        QVERIFY(!celulaBlocat(e.get(), 2).data().isValid());
        // The padlock: closed for the sent order, open for the one in work.
        QVERIFY(celulaBlocat(e.get(), 1).data(Qt::DecorationRole).isValid());
        QVERIFY(celulaBlocat(e.get(), 2).data(Qt::DecorationRole).isValid());
        // Order 3 has the words in place of a padlock.
        QVERIFY(!celulaBlocat(e.get(), 3).data(Qt::DecorationRole).isValid());
        saveScreenshot(e.get(), u"acte_comenzi"_s);
    }

    void addingChecksTheFormInOrder()
    {
        auto e = deschide();
        e->findChild<QPushButton *>(u"comandaNoua"_s)->click();
        FormularComanda *f = formular(e.get());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Comandă nouă de acte de studii"_s);
        auto *salveaza = f->findChild<QPushButton *>(u"salveaza"_s);
        // The form is still empty, so three things are wrong, yet just the first is reported. Each
        // correction below brings up the next message: promotion, then kind, then number.
        salveaza->click();
        QCOMPARE(f->eroare(), u"Alegeți promoția."_s);
        alegePromotiaActe(f, u"2025"_s);
        // Part of a name is not a choice.
        f->findChild<QLineEdit *>(u"tip"_s)->setText(u"Foaie"_s);
        salveaza->click();
        QCOMPARE(f->eroare(), u"Alegeți tipul actului de studii din listă."_s);
        f->findChild<QLineEdit *>(u"tip"_s)->setText(u"foaie matricolă"_s);
        // The typed name is matched without regard to capitals, so "foaie matricolă" selects kind
        // 3.
        QCOMPARE(f->tip(), 3);
        salveaza->click();
        QCOMPARE(f->eroare(), u"Numărul de acte trebuie să fie un număr întreg, de la 1 în sus."_s);
        auto *nr = f->findChild<QLineEdit *>(u"numarul"_s);
        // The field drops the letter and the hyphen as they are typed and takes no more than five
        // digits, so 1a2-345678 ends as 12345.
        QTest::keyClicks(nr, u"1a2-345678"_s);
        QCOMPARE(nr->text(), u"12345"_s);
        // Digits alone are not enough: 000 fits the field but is less than 1, so saving is refused
        // with the same message.
        nr->setText(u"000"_s);
        salveaza->click();
        QCOMPARE(f->eroare(), u"Numărul de acte trebuie să fie un număr întreg, de la 1 în sus."_s);
        // None of the refused attempts may have reached the server.
        QCOMPARE(m_demo.server.count(u"actecom_salveaza"_s), 0);
        nr->setText(u"40"_s);
        salveaza->click();
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda a fost adăugată."_s);
        // Id 0 stands for a new order. The promotion and the kind travel as ids, so the chosen
        // year 2025 is sent as 1; the number goes as a number, not as text.
        QCOMPARE(m_demo.server.last(u"actecom_salveaza"_s).json.toObject(),
                 (QJsonObject{{u"id"_s, 0}, {u"promotia"_s, 1}, {u"tip"_s, 3}, {u"numarul"_s, 40}}));
        QCOMPARE(e->stare().comenzi.size(), 4);
        // The form must be deleted, not just hidden, and that may happen after the band has
        // appeared.
        QTRY_VERIFY(e->findChildren<FormularComanda *>().isEmpty());
        QVERIFY(e->findChild<QLabel *>(u"numarComenzi"_s)->text().startsWith(u"4 comenzi"_s));
    }

    void editingKeepsOnlyAKindOfTheList()
    {
        auto e = deschide();
        apasaActiune(e.get(), 1, 0);
        FormularComanda *f = formular(e.get());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Modifică comanda"_s);
        QCOMPARE(f->findChild<QComboBox *>(u"promotia"_s)->currentText(), u"2026"_s);
        auto *tip = f->findChild<QLineEdit *>(u"tip"_s);
        QCOMPARE(tip->text(), u"Diplomă de absolvire a învățământului gimnazial"_s);
        QCOMPARE(f->findChild<QLineEdit *>(u"numarul"_s)->text(), u"58"_s);
        // Another kind's name typed halfway: the earlier kind is not saved behind it.
        tip->setText(u"Diplomă de bac"_s);
        f->findChild<QPushButton *>(u"salveaza"_s)->click();
        QCOMPARE(f->eroare(), u"Alegeți tipul actului de studii din listă."_s);
        tip->setText(u"Diplomă de bacalaureat"_s);
        // A failed save keeps the dialog open with what was typed.
        m_demo.server.injectFault(u"actecom_salveaza"_s,
                                  fault(200, R"({"success":false,"message":"Serverul nu a salvat."})"));
        f->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(f->eroare(), u"Serverul nu a salvat."_s);
        QVERIFY(f->isVisible());
        QVERIFY(f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(tip->text(), u"Diplomă de bacalaureat"_s);
        // The fault answered one request and is used up, so the same click now reaches the store.
        // The form was neither closed nor filled in again in between.
        f->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda a fost modificată."_s);
        // Kind 2 is the corrected name; a form that had kept its earlier choice would have stored
        // the former kind.
        QCOMPARE(comandaStocata(1).value(u"id_tip"_s).toInt(), 2);
        QCOMPARE(m_demo.server.last(u"actecom_salveaza"_s).json.toObject().value(u"id"_s).toInt(), 1);
    }

    // The form waits for its save: Esc and the close button are refused while the stand-in
    // holds the reply; a success closes it with its message, a refusal keeps what was typed.
    void theFormWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theFormWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        auto e = deschide();
        apasaActiune(e.get(), 1, 0);
        // A successful save may delete the form, and then this pointer turns null instead of
        // dangling.
        QPointer<FormularComanda> f = formular(e.get());
        QVERIFY(f);
        auto *nr = f->findChild<QLineEdit *>(u"numarul"_s);
        test_fixture::tasteaza(nr, u"61"_s);
        // The last argument holds the reply back, which leaves time to look at the form while its
        // save is under way.
        m_demo.server.injectFault(u"actecom_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Serverul nu a salvat."})", 400));
        auto *salveaza = f->findChild<QPushButton *>(u"salveaza"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // The server counts a request when it arrives, before it replies, so from here on the form
        // is known to be waiting.
        QTRY_COMPARE(m_demo.server.count(u"actecom_salveaza"_s), 1);
        // The turning ring in place of "Salvează" while the save runs.
        QVERIFY(salveaza->text().isEmpty());
        QVERIFY(salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s, Qt::FindDirectChildrenOnly));
        test_fixture::verificaTinutInSalvare(f, nr);
        // The helper's checks fail inside the helper and do not end this function, so the test has
        // to stop by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            // The pointer is tested first because the form may already be gone.
            QTRY_VERIFY(!f || !f->isVisible());
            QTRY_COMPARE(bandaActe(e.get()), u"Comanda a fost modificată."_s);
            return;
        }
        QTRY_COMPARE(f->eroare(), u"Serverul nu a salvat."_s);
        QVERIFY(f->isVisible());
        QCOMPARE(nr->text(), u"61"_s);
        QVERIFY(salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        QVERIFY(!salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s, Qt::FindDirectChildrenOnly));
        // After a refusal the form stays open with its typed number, so the test closes it.
        f->reject();
    }

    // By keys: Tab reaches the table, Enter on a row in work edits it; on a locked row it does nothing.
    void enterEditsTheKeyboardsRow()
    {
        auto e = deschide();
        // Focus and key events need an active window, so this comes before any use of the
        // keyboard.
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        QTRY_VERIFY(e->tabel() && e->tabel()->isVisible());
        QVERIFY(lista_fixture::tabPana(e->findChild<QPushButton *>(u"comandaNoua"_s), e->tabel()));
        QTableView *t = e->tabel();
        // The orders come as 1 (in work), 2 (sent), 3 (locked by the inspectorate).
        QCOMPARE(randActe(e.get(), 3), 2);
        // Starts from the first cell wherever Tab left the current one, so two steps down land on
        // row 2, the locked order.
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->currentIndex().row(), 2);
        QTest::keyClick(t, Qt::Key_Return);
        // Checked before looking for a form, so that nothing Enter set off is still pending when
        // the list of forms is found empty.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(e->findChildren<FormularComanda *>().isEmpty());
        QTest::keyClick(t, Qt::Key_Up);
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(t->currentIndex().row(), 0);
        QTest::keyClick(t, Qt::Key_Return);
        FormularComanda *f = formular(e.get());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Modifică comanda"_s);
        QCOMPARE(f->findChild<QLineEdit *>(u"numarul"_s)->text(), u"58"_s);
        f->reject();
    }

    void cancellingTheFormChangesNothing()
    {
        auto e = deschide();
        apasaActiune(e.get(), 1, 0);
        FormularComanda *f = formular(e.get());
        QVERIFY(f);
        f->findChild<QPushButton *>(u"renunta"_s)->click();
        QTRY_VERIFY(e->findChildren<FormularComanda *>().isEmpty());
        QCOMPARE(m_demo.server.count(u"actecom_salveaza"_s), 0);
        // Still the one request made on opening: closing the form without saving does not load the
        // list again.
        QCOMPARE(m_demo.server.count(u"actecom_lista"_s), 1);
        QVERIFY(bandaActe(e.get()).isEmpty());
    }

    // Esc on an order's form with a changed number asks first; "Salvează" there saves the
    // order and closes it. Untouched, Esc closes at once.
    void escOnAChangedOrderAsks()
    {
        auto e = deschide();
        apasaActiune(e.get(), 1, 0);
        QPointer<FormularComanda> f = formular(e.get());
        QVERIFY(f);
        auto *nr = f->findChild<QLineEdit *>(u"numarul"_s);
        // Nothing was typed, so the form must go without a question.
        QTest::keyClick(nr, Qt::Key_Escape);
        QTRY_VERIFY(!f || !f->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());

        apasaActiune(e.get(), 1, 0);
        // The reopened form is a new object, so both the form and its field have to be looked up
        // again.
        f = formular(e.get());
        QVERIFY(f);
        nr = f->findChild<QLineEdit *>(u"numarul"_s);
        test_fixture::tasteaza(nr, u"75"_s);
        QTest::keyClick(nr, Qt::Key_Escape);
        // The first answer is to stay: the form remains and keeps 75, and a second Esc asks again.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(f && f->isVisible());
        QCOMPARE(nr->text(), u"75"_s);
        QTest::keyClick(nr, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda a fost modificată."_s);
        QCOMPARE(m_demo.server.last(u"actecom_salveaza"_s).json.toObject().value(u"numarul"_s).toInt(), 75);
    }

    void deletingAsksFirst()
    {
        auto e = deschide();
        apasaActiune(e.get(), 1, 1);
        // The question names the promotion, the kind and the number of documents, so that the user
        // can tell which order is meant. The answer here is no.
        QCOMPARE(raspundeActe(e.get(), false),
                 u"Promoția 2026 — Diplomă de absolvire a învățământului gimnazial, 58 acte."_s);
        // A request just set off would not be counted yet, so the client must be idle before the
        // count of 0 means anything.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"actecom_sterge"_s), 0);
        apasaActiune(e.get(), 1, 1);
        raspundeActe(e.get(), true);
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda a fost ștearsă."_s);
        QCOMPARE(e->stare().comenzi.size(), 2);
        QVERIFY(comandaStocata(1).isEmpty());
    }

    void aRefusedDeleteIsShownInRed()
    {
        auto e = deschide();
        // The refusal comes with HTTP status 200 and success set to false, so the screen has to
        // read the body to notice it.
        m_demo.server.injectFault(u"actecom_sterge"_s,
                                  fault(200, R"({"success":false,"message":"Comanda nu mai există."})"));
        apasaActiune(e.get(), 1, 1);
        raspundeActe(e.get(), true);
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda nu mai există."_s);
        QTRY_VERIFY(!bandaOkActe(e.get()));
    }

    void tickingBlocatClearsTheBandAndHoldsTheRow()
    {
        auto e = deschide();
        // Puts an old message in the band, so that its disappearance after the click can be seen.
        e->_arata(u"vechi"_s);
        // The reply is held back so that the frozen row can be observed before the answer arrives.
        m_demo.server.injectFault(u"actecom_blocat"_s, fault(200, R"({"success":true,"data":{}})", 400));
        apasaBifa(e.get(), 1);
        // At once: no band, the row frozen; the others stay usable.
        QVERIFY(bandaActe(e.get()).isEmpty());
        QVERIFY(e->stare().ocupate.contains(1));
        QTRY_VERIFY(!comutabil(e.get(), 1));
        QVERIFY(actiune(e.get(), 1, 0).semn);
        QVERIFY(comutabil(e.get(), 2));
        QTRY_COMPARE(bandaActe(e.get()),
                     u"Comanda 2026 — Diplomă de absolvire a învățământului gimnazial este blocată."_s);
        QVERIFY(e->stare().ocupate.isEmpty());
        // One request from opening the screen and one from the reload that follows a successful
        // switch.
        QCOMPARE(m_demo.server.count(u"actecom_lista"_s), 2);

        // Unticking the sent one, for real this time, by keys: Space on its switch.
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        QTableView *t = e->tabel();
        t->setFocus();
        QVERIFY(t->hasFocus());
        // Starts from the top left cell. Order 2 is on row 1 and the switch in column 4, so one
        // step down and four to the right reach it.
        t->setCurrentIndex(t->model()->index(0, 0));
        for (int r = 0; r < randActe(e.get(), 2); ++r)
            QTest::keyClick(t, Qt::Key_Down);
        for (int c = 0; c < 4; ++c)
            QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(t->currentIndex(), celulaBlocat(e.get(), 2));
        QTest::keyClick(t, Qt::Key_Space);
        QTRY_COMPARE(bandaActe(e.get()),
                     u"Comanda 2026 — Foaie matricolă este deblocată; acum se poate modifica."_s);
        QVERIFY(!comandaStocata(2).value(u"blocat"_s).toBool());
        QTRY_VERIFY(!actiune(e.get(), 2, 0).semn);
        // The reload kept the keyboard's cell and the focus.
        QTRY_VERIFY(e->tabel() && e->tabel()->hasFocus());
        QCOMPARE(e->tabel()->currentIndex(), celulaBlocat(e.get(), 2));
    }

    void aRefusedTickIsShownInRedAndReleasesTheRow()
    {
        auto e = deschide();
        m_demo.server.injectFault(
            u"actecom_blocat"_s,
            fault(200, R"({"success":false,"message":"Comanda este blocată de inspectorat și nu se mai poate schimba."})"));
        apasaBifa(e.get(), 2);
        QTRY_COMPARE(bandaActe(e.get()), u"Comanda este blocată de inspectorat și nu se mai poate schimba."_s);
        QTRY_VERIFY(!bandaOkActe(e.get()));
        QVERIFY(e->stare().ocupate.isEmpty());
        // Order 2 was sent, so the click tried to untick it. After the refusal it must show as
        // ticked again and be usable, not stay frozen.
        QTRY_VERIFY(bifat(e.get(), 2) && comutabil(e.get(), 2));
    }

    void printsTheListThroughTheDialog()
    {
        auto e = deschide();
        e->findChild<QPushButton *>(u"tiparire"_s)->click();
        // Compared without waiting: the job must have been handed over by the time the click
        // returns.
        QCOMPARE(m_tipar.jobs.size(), 1);
        QCOMPARE(m_tipar.jobs.first().name, u"Acte_de_studiu_comenzi"_s);
        QCOMPARE(platform::pdfPageCount(m_tipar.jobs.first().pdf), 1);
        QVERIFY(bandaActe(e.get()).isEmpty());
    }

    void aFailedPrintIsShownInRed()
    {
        auto e = deschide();
        TiparRefuzatActe refuz;
        platform::setPrintDialogForTests(&refuz);
        e->findChild<QPushButton *>(u"tiparire"_s)->click();
        // Put back at once, because refuz is a local object and its address must not stay
        // registered after the test. The refusal has already been given by then.
        platform::setPrintDialogForTests(&m_tipar);
        QTRY_COMPARE(bandaActe(e.get()), u"Lista nu s-a putut tipări."_s);
        QTRY_VERIFY(!bandaOkActe(e.get()));
    }

    // The workbook goes to Downloads, else to the program's temporary folder; the outcome stands
    // in the screen's band, naming the folder the file is really in, and the file opens.
    void exportNamesTheFolderReallyUsed()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        // Points the user's folders at a temporary home, so the export does not write among the
        // real downloads.
        platform::setUserFoldersRootForTests(acasa.path());
        auto e = deschide();
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        QTRY_COMPARE(bandaActe(e.get()), u"Excel salvat în Descărcări: Acte_de_studiu_comenzi.xlsx."_s);
        QVERIFY(bandaOkActe(e.get()));
        // The outcome belongs in the band alone, not in a snack bar as well.
        QVERIFY(e->findChildren<kit::SnackBar *>().isEmpty());
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/Acte_de_studiu_comenzi.xlsx"_s);
        QCOMPARE(m_deschise, QStringList{cale});
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromFile(cale).readSheet(u"Comenzi"_s);
        // The heading and three orders. Row 0 is the heading, so cell (2, 4) below is the "Blocat"
        // value of order 2.
        QCOMPARE(foaie.rows.size(), 4);
        QCOMPARE(foaie.cell(2, 4).text, u"da"_s);
        // Locked by the inspectorate only: "nu".
        QCOMPARE(foaie.cell(3, 4).text, u"nu"_s);

        // Without a downloads folder: the temporary folder, named by its path, never "Descărcări".
        QVERIFY(QDir(QDir(acasa.path()).filePath(u"Downloads"_s)).removeRecursively());
        m_deschise.clear();
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        const QString temp = platform::privateTemporaryFolder();
        QTRY_COMPARE(bandaActe(e.get()),
                     u"Excel salvat în "_s + QDir::toNativeSeparators(temp) + u": Acte_de_studiu_comenzi.xlsx."_s);
        QVERIFY(bandaOkActe(e.get()));
        const QString inTemp = QDir(temp).filePath(u"Acte_de_studiu_comenzi.xlsx"_s);
        QCOMPARE(m_deschise, QStringList{inTemp});
        // This copy lies outside the test's own temporary home, so nothing else here would remove
        // it.
        QVERIFY(QFile::remove(inTemp));
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // A workbook that cannot be written (a folder stands where the file goes): the band says so
    // in red with the path, and nothing is opened.
    void anUnwritableWorkbookSaysSo()
    {
        QTemporaryDir acasa;
        const test_fixture::DescarcariBlocate blocate(acasa.path(), u"Acte_de_studiu_comenzi.xlsx"_s);
        // Makes sure the obstacle is in place; without it the export could succeed and the test
        // would prove nothing.
        QVERIFY(blocate.gata());
        auto e = deschide();
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        QTRY_COMPARE(bandaActe(e.get()),
                     u"Fișierul Excel nu s-a putut salva: Fișierul nu a putut fi scris: "_s + blocate.cale);
        QVERIFY(!bandaOkActe(e.get()));
        QVERIFY(m_deschise.isEmpty());
    }

    void aFailedLoadReplacesTheTable()
    {
        auto e = deschide();
        // Injected after the first load has succeeded, so it meets the next request for the list,
        // the one that follows the save below.
        m_demo.server.injectFault(u"actecom_lista"_s,
                                  fault(200, R"({"success":false,"message":"Lista nu e disponibilă."})"));
        apasaActiune(e.get(), 1, 0);
        FormularComanda *f = formular(e.get());
        QVERIFY(f);
        test_fixture::tasteaza(f->findChild<QLineEdit *>(u"numarul"_s), u"59"_s);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        auto *mesaj = gasesteActe<QLabel>(e.get(), u"mesajEroare"_s);
        QVERIFY(mesaj);
        QCOMPARE(mesaj->text(), u"Lista nu e disponibilă."_s);
        // The helper answers with an empty string when the size is as expected; otherwise its text
        // shows up in the failure message.
        QCOMPARE(test_fixture::diferaDeMarime(mesaj, 15), QString());
        QVERIFY(!e->findChild<QTableView *>(u"tabelComenzi"_s) ||
                !e->findChild<QTableView *>(u"tabelComenzi"_s)->isVisibleTo(e.get()));
        // The fault has been used up, so trying again loads the list, brings the table back and
        // clears the error.
        gasesteActe<QPushButton>(e.get(), u"incearcaDinNou"_s)->click();
        QTRY_VERIFY(gasesteActe<QTableView>(e.get(), u"tabelComenzi"_s));
        QVERIFY(e->stare().eroare.isEmpty());
    }

    void emptyListsDisableTheButtons()
    {
        QJsonObject doc = m_doc;
        // Kinds and orders are emptied together, so the checks cover all three buttons at once and
        // do not tell which list disables which.
        doc.insert(u"tipuri"_s, QJsonArray());
        doc.insert(u"comenzi"_s, QJsonArray());
        m_demo.server.store().setDocument(u"acte_comenzi"_s, doc);
        auto e = deschide();
        QVERIFY(!e->findChild<QPushButton *>(u"comandaNoua"_s)->isEnabled());
        QVERIFY(!e->findChild<QPushButton *>(u"exportExcel"_s)->isEnabled());
        QVERIFY(!e->findChild<QPushButton *>(u"tiparire"_s)->isEnabled());
        QCOMPARE(e->findChild<QLabel *>(u"faraComenzi"_s)->text(),
                 u"Unitatea nu are încă nicio comandă de acte de studii. Apăsați „Comandă nouă\"."_s);
        QVERIFY(e->findChild<QLabel *>(u"numarComenzi"_s)->text().startsWith(u"0 comenzi"_s));
    }

private:
};

QTEST_MAIN(TstActeComenziScreen)
#include "tst_acte_comenzi_screen.moc"
