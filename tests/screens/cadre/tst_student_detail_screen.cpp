/*
 * Drives the real pupil detail page and its dialogs against an in-process demo server on a fixed
 * day. Setup signs the teacher in and loads the subjects, grade scale, classes and pupils that the
 * cases share; before each case injected faults and the request log are cleared. A case opens a
 * page, acts on it by clicks and keys, then compares the page's state, its messages and the
 * recorded requests. Saved records outlive a case, so cases either undo their writes or rely on
 * running in declaration order.
 */
#include "app/startup.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/student_detail_logic.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "screens/cadre/discipline_management_screen.h"
#include "screens/cadre/elev_absenta_dialog.h"
#include "screens/cadre/elev_nota_dialog.h"
#include "widgets/progres_preview_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"
#include "widgets/selector_data.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QStandardPaths>
#include <QScrollArea>
#include <QContextMenuEvent>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Closes the connection without an answer. Three times covers repeated sends, since one dropped
// try followed by a successful one would show no error; what is left over is removed by
// clearFaults().
demo::Fault conexiuneInchisa()
{
    demo::Fault f;
    f.drop = true;
    f.times = 3;   // the network layer may send again
    return f;
}

// The messages shown over a widget, each with the colour it is drawn in.
QStringList snackuri(QWidget *host, const QColor &culoare = {})
{
    QStringList out;
    // Only direct children count, so a message over a dialog is not taken for one over the page.
    // The colour is looked up as text in the style sheet, such as #f44336 for the red; an invalid
    // colour, the default, accepts every message.
    for (QLabel *l : host->findChildren<QLabel *>(u"snack"_s, Qt::FindDirectChildrenOnly))
        if (!culoare.isValid() || l->styleSheet().contains(culoare.name()))
            out.append(l->text());
    return out;
}

const QColor kRosu(0xF4, 0x43, 0x36);
const QColor kVerde(0x4C, 0xAF, 0x50);

using test_fixture::texte;

// The check macros return only from the function they stand in. A failure here is recorded, but
// the calling case goes on to its next line.
void alegeInComboElev(QComboBox *combo, const QString &text)
{
    QVERIFY2(test_fixture::alegeInLista(combo, text), qPrintable(text));
}

QStringList itemi(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// await() needs a value.
QCoro::Task<bool> gata(QCoro::Task<> task)
{
    // The value is reached only if the task ends without throwing, so a failed call never looks
    // like a finished one.
    co_await std::move(task);
    co_return true;
}

// The day the cases stand on, on the client's clock and the stand-in's alike.
const QDate kAziDetaliuElev(2026, 12, 15);

// Today in the form used in requests and replies, unlike the day-first forms shown in the dialogs.
QString azi()
{
    return kAziDetaliuElev.toString(u"yyyy-MM-dd"_s);
}

} // namespace

// The pupil detail against the stand-in, with the demo teacher signed in: what it shows,
// each write through its dialog and a reload, refusals, lost connections and late replies.
class TstStudentDetailScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Filled once in initTestCase() and only read afterwards. Every page gets its pupil, class and
    // lists from these members, so changing one in a case would change the input of the cases
    // after it.
    QList<Subject> m_subjects;
    QList<GradeValue> m_valori;
    ClassRoom m_clasa5;
    ClassRoom m_clasa6;
    Student m_ana;      // a V-a A, marks
    Student m_matei;    // a V-a A, marks
    Student m_andrei;   // a V-a A, marks
    Student m_elena;    // a VI-a A, qualifiers
    Student m_stefan;   // a VI-a A, marks

    demo::DemoServer &server() { return fixture.server; }

    // The last write of an action (a reload follows every write).
    demo::RecordedRequest scriere(const QString &action)
    {
        // Searched from the newest back, skipping GET, because the reload after a write uses the
        // same action name. Without a match an empty request comes back, and callers test its
        // empty action to show that nothing was written.
        const QList<demo::RecordedRequest> all = server().requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->action == action && it->method != "GET")
                return *it;
        return {};
    }
    // Counts requests of any method, so for grades and absences the loads are included along with
    // the writes.
    int numar(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : server().requests())
            n += r.action == action;
        return n;
    }

    // Opens the page with the full grade scale. The optional id is the discipline that the add
    // dialogs preselect, as when the page is reached from a work group.
    std::unique_ptr<StudentDetailScreen> deschide(const Student &elev, const ClassRoom &clasa,
                                                  std::optional<int> implicit = std::nullopt)
    {
        return deschideCu(elev, clasa, m_valori, implicit);
    }
    std::unique_ptr<StudentDetailScreen> deschideCu(const Student &elev, const ClassRoom &clasa,
                                                    const QList<GradeValue> &valori,
                                                    std::optional<int> implicit = std::nullopt)
    {
        // Waits up to five seconds for the grades and absences to load or fail. A timeout is not
        // reported here; the case's own checks then fail. Observations and disciplines are not
        // waited for, so cases that need them use the retrying checks.
        auto screen = std::make_unique<StudentDetailScreen>(elev, clasa, m_subjects, valori, implicit);
        screen->resize(720, 900);
        screen->show();
        const StudentDetailScreen *s = screen.get();
        [[maybe_unused]] const bool gata = QTest::qWaitFor([s] { return !s->stare().loading(); }, 5000);
        return screen;
    }

    // Widgets are found by object name, so a renamed object makes these lookups return null. The
    // names are part of what the page must keep.
    static QTabWidget *taburi(QWidget *s) { return s->findChild<QTabWidget *>(u"taburi"_s); }
    static QPushButton *fab(QWidget *s) { return s->findChild<QPushButton *>(u"fab"_s); }
    static void reincarca(QWidget *s) { s->findChild<QToolButton *>(u"reincarca"_s)->click(); }

    template<typename Dialog>
    static Dialog *dialog(QWidget *s, const QString &name = {})
    {
        // A closed dialog can remain a child until it is destroyed, so hidden ones are passed
        // over. Null means that none is open.
        for (Dialog *d : s->findChildren<Dialog *>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    }

    static kit::ListaCarduri *note(QWidget *s) { return lista_fixture::lista(s, u"listaNote"_s); }
    static kit::ListaCarduri *absente(QWidget *s) { return lista_fixture::lista(s, u"listaAbsente"_s); }
    // The row of this record, or null.
    static const kit::RandCard *randCu(kit::ListaCarduri *l, int id)
    {
        // A negative row means that no record has this id. The pointer leads into the model's own
        // row, so it should be read before the list loads again.
        const int i = l->model()->randCuId(id);
        return i < 0 ? nullptr : &l->model()->rand(i);
    }
    static void arataTab(QWidget *s, int tab)
    {
        // Clicks the tab itself instead of setting the index, so the page reacts as it does to the
        // teacher, including the change of the floating button.
        QTabBar *bara = taburi(s)->tabBar();
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(tab).center());
        QCOMPARE(taburi(s)->currentIndex(), tab);
    }
    // A grade's menu entry ("Editează", "Șterge") chosen by the menu key.
    static void dinMeniuNota(QWidget *s, int rand, const QString &text)
    {
        // The grades must be on show before their list can take the menu key. A row of -1, for a
        // record that was not found, is stopped by the check below.
        arataTab(s, 0);
        QVERIFY(rand >= 0);
        QVERIFY(lista_fixture::dinMeniu(note(s), rand, text));
    }
    static int randNota(QWidget *s, int id) { return note(s)->model()->randCuId(id); }

    static void confirma(QWidget *s, const QString &text)
    {
        // Checks the question's wording before agreeing to it. The click only starts the deletion;
        // callers must wait for the message or the changed list.
        QDialog *c = dialog<QDialog>(s, u"confirmare"_s);
        QVERIFY(c);
        QCOMPARE(c->findChild<QLabel *>(u"textConfirmare"_s)->text(), text);
        c->findChild<QPushButton *>(u"sterge"_s)->click();
    }

private slots:
    void initTestCase()
    {
        // Paths and both clocks are set before the sign-in and the first request, so nothing is
        // stored in real folders and client and server agree on the day. Otherwise limits such as
        // "not after today" could differ between them.
        QStandardPaths::setTestModeEnabled(true);
        ceas::setAcumPentruTeste(QDateTime(kAziDetaliuElev, QTime(10, 0)));
        server().store().setAzi(kAziDetaliuElev);
        startup::applyTheme(*qApp);
        // Shortens the long press to 60 ms, so the cases that hold a chip down do not wait for the
        // platform's usual time.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(60);
        // The sign-in comes before the calls below, which load the lists as this teacher.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        m_subjects = await(api->getSubjects());
        m_valori = await(api->getGradeValues());
        QCOMPARE(m_subjects.size(), 2);
        // Classes and pupils are picked by their fixed demo ids and not by position, so a
        // different order in the replies does no harm. The copies stay valid after the reply's
        // lists are gone.
        for (const ClassRoom &c : await(api->getClasses())) {
            if (c.numar_clasa == 5011)
                m_clasa5 = c;
            if (c.numar_clasa == 5012)
                m_clasa6 = c;
        }
        for (const Student &e : await(api->getStudents(m_clasa5))) {
            if (e.id_elevi_siiir == 1)
                m_ana = e;
            if (e.id_elevi_siiir == 2)
                m_matei = e;
            if (e.id_elevi_siiir == 5)
                m_andrei = e;
        }
        for (const Student &e : await(api->getStudents(m_clasa6))) {
            if (e.id_elevi_siiir == 6)
                m_elena = e;
            if (e.id_elevi_siiir == 3)
                m_stefan = e;
        }
        // Both grading modes are needed later: one pupil must take qualifiers and another marks. A
        // pupil that was not found would remain an empty record.
        QVERIFY(m_elena.cuCalificative());
        QVERIFY(!m_ana.cuCalificative());
    }

    void init()
    {
        // A fault that the last case did not use up would hit this one, and its old requests would
        // spoil the counts and the searches for the last write.
        server().clearFaults();
        server().clearRequests();
    }

    void cleanup()
    {
        // The router is shared by all cases. Pages pushed by a case, even one that stopped
        // halfway, are removed so that the next one starts from the root.
        while (routerProvider().canPop())
            routerProvider().pop();
    }

    void showsTheFourTabs()
    {
        const auto screen = deschide(m_ana, m_clasa5);
        QTabWidget *tabs = taburi(screen.get());
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), u"Note (6)"_s);   // with the thesis
        QCOMPARE(tabs->tabText(1), u"Absențe (2)"_s);
        // The observations arrive apart from the grades and absences that deschide() waits for, so
        // this label may change a little later.
        QTRY_COMPARE(tabs->tabText(2), u"Observații (2)"_s);
        QCOMPARE(tabs->tabText(3), u"Fișa progres"_s);
        QCOMPARE(screen->findChild<QLabel *>(u"titlu"_s)->text(), u"GEORGESCU M. ANA"_s);
        // Grades in the server's order: value, discipline, date as dd/MM/yyyy.
        const kit::RandCard &prima = note(screen.get())->model()->rand(0);
        // The row is made from three fields: the grade's text as its badge, the discipline as
        // title and the server's ISO date turned day first, so 2026-10-12 reads 12/10/2026.
        QCOMPARE(prima.insigna, u"10"_s);
        QCOMPARE(prima.titlu, u"Limba engleză"_s);
        QCOMPARE(prima.subtitlu, u"12/10/2026"_s);
        QVERIFY(prima.actiuni.isEmpty());   // its edit and delete are in its menu
        QCOMPARE(prima.actiuniMeniu.size(), 2);
        QCOMPARE(prima.actiuniMeniu.at(0).text, u"Editează"_s);
        QCOMPARE(prima.actiuniMeniu.at(1).text, u"Șterge"_s);
        const kit::ModelCarduri *abs = absente(screen.get())->model();
        QCOMPARE(abs->rowCount(), 2);
        for (const kit::RandCard &r : abs->randuri()) {
            QCOMPARE(r.linii.size(), 1);   // under the date
            QCOMPARE(r.linii.first().text, u"Motivată"_s);
            QCOMPARE(QColor(r.linii.first().culoare.qt()), kVerde);
            QCOMPARE(r.insigna, u"✓"_s);
        }
        // The demo school lets absences be entered on any day: every absence can go.
        QVERIFY(screen->stare().dataLibera());
        for (const kit::RandCard &r : abs->randuri())
            QCOMPARE(r.actiuni.size(), 1);
        // The floating button belongs to the first two tabs and changes its text with them. On the
        // observations and progress tabs it is hidden, and coming back must bring both the button
        // and its first text back.
        QCOMPARE(fab(screen.get())->text(), u"Adaugă notă"_s);
        QVERIFY(fab(screen.get())->isVisible());
        saveScreenshot(screen.get(), u"elev_note"_s);

        arataTab(screen.get(), 1);
        QCOMPARE(fab(screen.get())->text(), u"Adaugă absență"_s);
        saveScreenshot(screen.get(), u"elev_absente"_s);
        arataTab(screen.get(), 2);
        QVERIFY(!fab(screen.get())->isVisible());
        QTRY_COMPARE(lista_fixture::lista(screen.get(), u"listaObservatii"_s)->model()->rowCount(), 2);
        saveScreenshot(screen.get(), u"elev_observatii"_s);
        arataTab(screen.get(), 3);
        QVERIFY(!fab(screen.get())->isVisible());
        arataTab(screen.get(), 0);
        QVERIFY(fab(screen.get())->isVisible());
        QCOMPARE(fab(screen.get())->text(), u"Adaugă notă"_s);
    }

    void qualifierMode()
    {
        const auto screen = deschide(m_elena, m_clasa6);
        // Three is the count before addQualifier() saves one more for this pupil, so this case has
        // to run first.
        QCOMPARE(taburi(screen.get())->tabText(0), u"Calificative (3)"_s);
        QCOMPARE(fab(screen.get())->text(), u"Adaugă calificativ"_s);
        fab(screen.get())->click();
        auto *d = dialog<ElevNotaDialog>(screen.get());
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă calificativ"_s);
        // These are the five values with ids 12 to 16. No mark may appear among them, and the
        // order is that of the grade scale.
        QCOMPARE(itemi(d->findChild<QComboBox *>(u"nota"_s)), (QStringList{u"FB"_s, u"B"_s, u"S"_s, u"I"_s, u"ABS"_s}));
        d->reject();

        // Editing starts from the stored value, while the add dialog starts with nothing chosen.
        dinMeniuNota(screen.get(), 0, u"Editează"_s);
        d = dialog<ElevNotaDialog>(screen.get());
        QCOMPARE(d->windowTitle(), u"Editează calificativ"_s);
        QCOMPARE(d->findChild<QComboBox *>(u"nota"_s)->currentText(), u"FB"_s);
        d->reject();
    }

    void addEditDeleteGrade()
    {
        const auto screen = deschide(m_matei, m_clasa5);
        // The count is taken from the page and not fixed, so grades that other cases left for this
        // pupil do not matter.
        const int inainte = int(screen->stare().grades().size());
        fab(screen.get())->click();
        auto *d = dialog<ElevNotaDialog>(screen.get());
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă notă"_s);
        auto *ok = d->findChild<QPushButton *>(u"ok"_s);
        QVERIFY(!ok->isEnabled());   // from a class nothing is chosen
        // The marks 1 to 10, with ids 2 to 11. The confirm button needs both a discipline and a
        // value, so it stays disabled after the first choice alone.
        QCOMPARE(itemi(d->findChild<QComboBox *>(u"nota"_s)).size(), 10);
        alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba franceză"_s);
        QVERIFY(!ok->isEnabled());
        alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"8"_s);
        QVERIFY(ok->isEnabled());
        auto *campData = d->findChild<kit::SelectorData *>(u"data"_s);
        QCOMPARE(campData->camp()->text(), kAziDetaliuElev.toString(u"dd/MM/yyyy"_s));
        // The lower limit is the fixed one for grades, not the start of the school year used for
        // absences.
        QCOMPARE(campData->limite().prima(), QDate(2020, 1, 1));
        // A day the field cannot read keeps the dialog from going on.
        test_fixture::tasteaza(campData->camp(), u"31/02/2026"_s);
        QVERIFY(!ok->isEnabled());
        test_fixture::tasteaza(campData->camp(), kAziDetaliuElev.toString(u"dd/MM/yyyy"_s));
        QVERIFY(ok->isEnabled());
        saveScreenshot(d, u"elev_nota_dialog"_s);
        // The guarded pointer turns null when the dialog is destroyed, which marks the end of a
        // successful write. The plain pointer must not be used after that.
        QPointer<ElevNotaDialog> guard(d);
        ok->click();
        QTRY_VERIFY(!guard);
        QTRY_COMPARE(screen->stare().grades().size(), inainte + 1);
        QVERIFY(snackuri(screen.get(), kVerde).contains(u"Notă adăugată cu succes"_s));
        // The request carries ids and not the shown texts: French is 22 and the mark 8 goes out as
        // 9. The date is sent in ISO form, and 15 December falls in semester 1.
        const QJsonObject body = scriere(u"grades"_s).json.toObject();
        QCOMPARE(body.value(u"disciplina"_s), QJsonValue(22));
        QCOMPARE(body.value(u"nota"_s), QJsonValue(9));
        QCOMPARE(body.value(u"id_elevi_siiir"_s), QJsonValue(2));
        QCOMPARE(body.value(u"data"_s).toString(), azi());
        QCOMPARE(body.value(u"semestrul"_s), QJsonValue(1));
        const Grade noua = screen->stare().grades().last();
        QCOMPARE(noua.nota, u"8"_s);
        QCOMPARE(noua.disciplina, u"Limba franceză"_s);

        // Edit: the value and the date change, the discipline stays.
        dinMeniuNota(screen.get(), randNota(screen.get(), noua.id_note_catalog), u"Editează"_s);
        d = dialog<ElevNotaDialog>(screen.get());
        QCOMPARE(d->windowTitle(), u"Editează nota"_s);
        // In edit mode the discipline is a plain label, so only the value and the date can change.
        QCOMPARE(d->findChild<QLabel *>(u"disciplinaFixa"_s)->text(), u"Disciplină: Limba franceză"_s);
        QCOMPARE(d->findChild<QComboBox *>(u"nota"_s)->currentText(), u"8"_s);
        alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"10"_s);
        test_fixture::tasteaza(d->findChild<kit::SelectorData *>(u"data"_s)->camp(), u"01/10/2026"_s);
        guard = d;
        d->findChild<QPushButton *>(u"ok"_s)->click();
        QTRY_VERIFY(!guard);
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Notă actualizată"_s));
        // Reloads are GET requests and are skipped, so the newest write is the edit. The record's
        // id travels in the query and the new values in the body: mark 10 as 11, and 01/10/2026 as
        // 2026-10-01.
        const demo::RecordedRequest put = scriere(u"grades"_s);
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.query.queryItemValue(u"id"_s), QString::number(noua.id_note_catalog));
        QCOMPARE(put.json.toObject().value(u"nota"_s), QJsonValue(11));
        QCOMPARE(put.json.toObject().value(u"data"_s).toString(), u"2026-10-01"_s);

        // A fresh screen reads what was saved.
        {
            // A second page has no memory of the edit, so what it shows must come from the server.
            // The block destroys it before the first page is used again.
            const auto again = deschide(m_matei, m_clasa5);
            const kit::RandCard *rand = randCu(note(again.get()), noua.id_note_catalog);
            QVERIFY(rand);
            QCOMPARE(rand->insigna, u"10"_s);
            QCOMPARE(rand->subtitlu, u"01/10/2026"_s);
        }

        // The success message can come before the reload has ended. The menu waits for that, since
        // a reload replaces the rows and the one found could change under the click.
        QTRY_VERIFY(!screen->stare().loading());
        dinMeniuNota(screen.get(), randNota(screen.get(), noua.id_note_catalog), u"Șterge"_s);
        confirma(screen.get(), u"Ștergeți nota 10 de la Limba franceză?"_s);
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Notă ștearsă"_s));
        QCOMPARE(scriere(u"grades"_s).method, QByteArray("DELETE"));
        QTRY_COMPARE(screen->stare().grades().size(), inainte);
        // One more reload shows that the record is gone on the server and was not just taken out
        // of the page's list.
        reincarca(screen.get());
        QTRY_VERIFY(!screen->stare().loading());
        QVERIFY(!randCu(note(screen.get()), noua.id_note_catalog));
    }

    // A grade or an absence chosen and not yet added: Esc asks first, and staying keeps it;
    // an untouched dialog closes at once.
    void escOnAChangedDialogAsks_data()
    {
        // Each row names the tab whose floating button opens the dialog and the action that must
        // not be written.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("notă") << 0 << u"grades"_s;
        QTest::newRow("absență") << 1 << u"absences"_s;
    }
    void escOnAChangedDialogAsks()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        const auto screen = deschide(m_andrei, m_clasa5);
        arataTab(screen.get(), tab);
        fab(screen.get())->click();
        // Escape may destroy the dialog, so it is held by a guarded pointer and both gone and
        // hidden count as closed.
        QPointer<QDialog> d;
        QTRY_VERIFY((d = dialog<QDialog>(screen.get())));
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());

        fab(screen.get())->click();
        QTRY_VERIFY((d = dialog<QDialog>(screen.get())));
        alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba franceză"_s);
        // The absence dialog has no value to choose, so the discipline alone is its change.
        if (tab == 0)
            alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"7"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, d));
        // An empty action means that no write of this kind was recorded: neither asking nor
        // leaving sent anything.
        QVERIFY(scriere(actiune).action.isEmpty());
    }

    // Enter on a delete's question keeps the record: no button of it is the default, and
    // "Anulează" closes it.
    void enterOnADeleteQuestionKeeps()
    {
        const auto screen = deschide(m_matei, m_clasa5);
        QVERIFY(!screen->stare().grades().isEmpty());
        // Copied, since the list it comes from may be replaced while the question is open. Its id
        // is compared again at the end.
        const Grade nota = screen->stare().grades().first();
        dinMeniuNota(screen.get(), randNota(screen.get(), nota.id_note_catalog), u"Șterge"_s);
        QPointer<QDialog> c;
        QTRY_VERIFY((c = dialog<QDialog>(screen.get(), u"confirmare"_s)));
        QVERIFY(!c->findChild<QPushButton *>(u"sterge"_s)->isDefault());
        QTest::keyClick(c, Qt::Key_Return);
        // Waits for the client to fall quiet before judging. Checked at once, a delete that was
        // still on its way would go unnoticed.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(c && c->isVisible());
        // The same question can be left by its cancel button, which must destroy the dialog and
        // also send nothing.
        QTest::mouseClick(c->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!c);
        QVERIFY(scriere(u"grades"_s).action.isEmpty());
        QCOMPARE(screen->stare().grades().first().id_note_catalog, nota.id_note_catalog);
    }

    void addQualifier()
    {
        const auto screen = deschide(m_elena, m_clasa6);
        // Measured first because the new qualifier is never removed and stays with this pupil
        // after the case.
        const int inainte = int(screen->stare().grades().size());
        fab(screen.get())->click();
        auto *d = dialog<ElevNotaDialog>(screen.get());
        alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba franceză"_s);
        alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"FB"_s);
        d->findChild<QPushButton *>(u"ok"_s)->click();
        QTRY_COMPARE(screen->stare().grades().size(), inainte + 1);
        // Also in qualifier mode the message speaks of a grade.
        QVERIFY(snackuri(screen.get(), kVerde).contains(u"Notă adăugată cu succes"_s));
        // The qualifier is sent as its id on the common scale, where FB is 12.
        QCOMPARE(scriere(u"grades"_s).json.toObject().value(u"nota"_s), QJsonValue(12));
        const auto again = deschide(m_elena, m_clasa6);
        QCOMPARE(again->stare().grades().last().nota, u"FB"_s);
        QCOMPARE(note(again.get())->model()->randuri().last().insigna, u"FB"_s);
    }

    void refusedWriteKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("ce");
        QTest::addColumn<QString>("action");
        QTest::addColumn<demo::Fault>("defect");
        QTest::addColumn<QString>("mesaj");   // empty: any text after the prefix

        // A refusal arrives as HTTP 200 with success false and a message to show. The server error
        // has status 500 and no message, so only the prefix and the presence of some text can be
        // checked for it.
        const demo::Fault refuz = fault(200, R"({"success": false, "message": "Catalogul este închis."})");
        const demo::Fault status = fault(500, R"({"success": false})");
        QTest::newRow("grade refused") << u"nota"_s << u"grades"_s << refuz << u"Eroare: Catalogul este închis."_s;
        QTest::newRow("grade, server error") << u"nota"_s << u"grades"_s << status << QString();
        QTest::newRow("grade, connection lost") << u"nota"_s << u"grades"_s << conexiuneInchisa() << QString();
        QTest::newRow("absence refused") << u"absenta"_s << u"absences"_s << refuz << u"Eroare: Catalogul este închis."_s;
        QTest::newRow("absence, connection lost") << u"absenta"_s << u"absences"_s << conexiuneInchisa() << QString();
        // The observation dialog shows the server's message as it is, without the "Eroare: "
        // prefix that the grade and absence dialogs put before it.
        QTest::newRow("observation refused") << u"mesaj"_s << u"add_observatie"_s << refuz
                                             << u"Catalogul este închis."_s;
        QTest::newRow("observation, connection lost") << u"mesaj"_s << u"add_observatie"_s << conexiuneInchisa()
                                                      << QString();
    }
    void refusedWriteKeepsTheDialog()
    {
        QFETCH(QString, ce);
        QFETCH(QString, action);
        QFETCH(demo::Fault, defect);
        QFETCH(QString, mesaj);
        const auto screen = deschide(m_stefan, m_clasa6);
        // These counts hide the list helpers of the same names for the rest of the case.
        const int note = int(screen->stare().grades().size());
        const int absente = int(screen->stare().absences().size());

        QDialog *d = nullptr;
        if (ce == u"nota"_s) {
            fab(screen.get())->click();
            d = dialog<ElevNotaDialog>(screen.get());
            alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba engleză"_s);
            alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"7"_s);
        } else if (ce == u"absenta"_s) {
            arataTab(screen.get(), 1);
            fab(screen.get())->click();
            d = dialog<ElevAbsentaDialog>(screen.get());
            alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba franceză"_s);
            // Yesterday is typed because the field starts at today. A dialog that lost its input
            // and went back to its start would then be noticed.
            test_fixture::tasteaza(d->findChild<kit::SelectorData *>(u"data"_s)->camp(), kAziDetaliuElev.addDays(-1).toString(u"dd.MM.yyyy"_s));
        } else {
            arataTab(screen.get(), 2);
            // The chip is held down until the message dialog is there and released only
            // afterwards. A quick click would send the observation at once instead of asking for a
            // message.
            QTest::mousePress(screen->findChildren<QPushButton *>(u"rapida"_s).at(9), Qt::LeftButton);
            QTRY_VERIFY(dialog<QDialog>(screen.get(), u"mesajDialog"_s));
            QTest::mouseRelease(screen->findChildren<QPushButton *>(u"rapida"_s).at(9), Qt::LeftButton);
            d = dialog<QDialog>(screen.get(), u"mesajDialog"_s);
            d->findChild<QPlainTextEdit *>(u"mesaj"_s)->setPlainText(u"Atent toată ora"_s);
        }
        QVERIFY(d);
        QPointer<QDialog> guard(d);
        // Injected only now, with the page loaded and the dialog filled in, so it strikes the
        // write and not the opening requests.
        server().injectFault(action, defect);
        const int cereri = int(server().requests().size());
        QPushButton *trimite = d->findChild<QPushButton *>(ce == u"mesaj"_s ? u"trimite"_s : u"ok"_s);
        trimite->click();
        auto *eroare = d->findChild<QLabel *>(u"eroareDialog"_s);
        QTRY_VERIFY_WITH_TIMEOUT(eroare->isVisible(), 5000);
        // At least one more request must have gone out. This tells a server's refusal from an
        // error raised before anything was sent.
        QVERIFY(server().requests().size() > cereri);
        const QString shown = eroare->text();
        // "Eroare: " has 8 characters, so a longer text means that a reason follows the prefix.
        // For an observation any text will do.
        if (mesaj.isEmpty())
            QVERIFY2(shown.size() > (ce == u"mesaj"_s ? 0 : 8) && (ce == u"mesaj"_s || shown.startsWith(u"Eroare: "_s)),
                     qPrintable(shown));
        else
            QCOMPARE(shown, mesaj);
        saveScreenshot(d, u"elev_refuz_"_s + ce);
        // Open, usable and as the teacher left it; no success anywhere.
        QVERIFY(guard && guard->isVisible() && guard->isEnabled());
        // Success may show neither over the page nor over the dialog.
        QVERIFY(snackuri(screen.get(), kVerde).isEmpty());
        QVERIFY(snackuri(d).isEmpty());
        if (ce == u"nota"_s) {
            QCOMPARE(d->findChild<QComboBox *>(u"disciplina"_s)->currentText(), u"Limba engleză"_s);
            QCOMPARE(d->findChild<QComboBox *>(u"nota"_s)->currentText(), u"7"_s);
        } else if (ce == u"absenta"_s) {
            QCOMPARE(d->findChild<kit::SelectorData *>(u"data"_s)->data(), std::optional(kAziDetaliuElev.addDays(-1)));
        } else {
            QCOMPARE(d->findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText(), u"Atent toată ora"_s);
        }
        // A refused write must not add a row in advance: both counts are still those from before
        // the dialog.
        QCOMPARE(screen->stare().grades().size(), note);
        QCOMPARE(screen->stare().absences().size(), absente);

        // The same input goes through once the server takes it.
        server().clearFaults();
        // Nothing is typed again. The second press works only if the dialog kept its values and
        // enabled its button after the refusal.
        trimite->click();
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
        QTRY_VERIFY(!snackuri(screen.get(), kVerde).isEmpty());
        if (ce == u"nota"_s) {
            QTRY_COMPARE(screen->stare().grades().size(), note + 1);
        } else if (ce == u"absenta"_s) {
            QTRY_COMPARE(screen->stare().absences().size(), absente + 1);
            // The second try must still carry the day typed before the refusal, now in ISO form.
            QCOMPARE(scriere(u"absences"_s).json.toObject().value(u"data"_s).toString(),
                     kAziDetaliuElev.addDays(-1).toString(u"yyyy-MM-dd"_s));
            // Clean up for the next rows: the stand-in refuses a second absence on one day.
            const Absence a = screen->stare().absences().last();
            QVERIFY(await(gata(cadreApiProvider()->deleteAbsence(a.id_absenta))));
        } else {
            QCOMPARE(server().last(u"add_observatie"_s).json.toObject().value(u"mesaj"_s).toString(),
                     u"Atent toată ora"_s);
            // The last green message is read, made from the chip's emoji and name and the note
            // that a message went along.
            QCOMPARE(snackuri(screen.get(), kVerde).last(), u"\U0001F440 Atent trimis cu mesaj"_s);
        }
    }

    // While the stand-in holds a pupil's write, Esc and the close button leave its dialog
    // open; the outcome is shown whichever way it ends.
    void aWriteHoldsItsDialog_data()
    {
        QTest::addColumn<QString>("ce");
        QTest::addColumn<int>("raspuns");
        // Each dialog is tried with the three outcomes, so its hold must end after a success, a
        // refusal and a server error alike.
        for (const QString &ce : {u"nota"_s, u"mesaj"_s}) {
            QTest::newRow(qPrintable(ce + u" accepted"_s)) << ce << int(test_fixture::Raspuns::Acceptat);
            QTest::newRow(qPrintable(ce + u" refused"_s)) << ce << int(test_fixture::Raspuns::Refuzat);
            QTest::newRow(qPrintable(ce + u" HTTP 500"_s)) << ce << int(test_fixture::Raspuns::Http500);
        }
    }
    void aWriteHoldsItsDialog()
    {
        QFETCH(QString, ce);
        QFETCH(int, raspuns);
        const auto r = test_fixture::Raspuns(raspuns);
        const auto screen = deschide(m_stefan, m_clasa6);
        const int note = int(screen->stare().grades().size());
        QDialog *d = nullptr;
        QWidget *camp = nullptr;
        if (ce == u"nota"_s) {
            fab(screen.get())->click();
            d = dialog<ElevNotaDialog>(screen.get());
            alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba engleză"_s);
            alegeInComboElev(d->findChild<QComboBox *>(u"nota"_s), u"8"_s);
            // Remembered so that the hold check can use the field that was being filled in.
            camp = d->findChild<QComboBox *>(u"nota"_s);
        } else {
            arataTab(screen.get(), 2);
            QTest::mousePress(screen->findChildren<QPushButton *>(u"rapida"_s).at(9), Qt::LeftButton);
            QTRY_VERIFY(dialog<QDialog>(screen.get(), u"mesajDialog"_s));
            QTest::mouseRelease(screen->findChildren<QPushButton *>(u"rapida"_s).at(9), Qt::LeftButton);
            d = dialog<QDialog>(screen.get(), u"mesajDialog"_s);
            auto *mesaj = d->findChild<QPlainTextEdit *>(u"mesaj"_s);
            // The text goes in by real key presses, so the field needs the focus first.
            mesaj->setFocus();
            QTest::keyClicks(mesaj, u"Atent la ora"_s);
            camp = mesaj;
        }
        QVERIFY(d);
        QPointer<QDialog> guard(d);
        const QString action = ce == u"nota"_s ? u"grades"_s : u"add_observatie"_s;
        // Each answer is held back by 400 ms. That leaves a stretch in which the write is running
        // and attempts to close the dialog can be made.
        server().injectFault(action, r == test_fixture::Raspuns::Acceptat ? test_fixture::raspunsLent(400)
                                     : r == test_fixture::Raspuns::Refuzat
                                         ? fault(200, R"({"success": false, "message": "Catalogul este închis."})", 400)
                                         : fault(500, R"({"success": false})", 400));
        const int cereri = server().count(action);
        d->findChild<QPushButton *>(ce == u"mesaj"_s ? u"trimite"_s : u"ok"_s)->click();
        // The attempts to close start only when the request has reached the server. Earlier, the
        // dialog might not be saving yet and the check would prove nothing.
        QTRY_COMPARE(server().count(action), cereri + 1);
        // A dialog may disable its fields while saving. A disabled field cannot take keys, so null
        // is passed in its place.
        test_fixture::verificaTinutInSalvare(d, camp->isEnabled() ? camp : nullptr);
        // A failed check inside the helper leaves only the helper, so the case has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        // Lets the held answer arrive before the outcome is judged.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        if (r == test_fixture::Raspuns::Acceptat) {
            QTRY_VERIFY(!guard || !guard->isVisible());
            QTRY_VERIFY(!snackuri(screen.get(), kVerde).isEmpty());
            if (ce == u"nota"_s)
                QTRY_COMPARE(screen->stare().grades().size(), note + 1);
            return;
        }
        // After a refusal or a server error the dialog is released: it shows the reason, takes
        // input again, and the page has gained neither a grade nor a success message.
        auto *eroare = d->findChild<QLabel *>(u"eroareDialog"_s);
        QTRY_VERIFY(eroare->isVisible());
        if (r == test_fixture::Raspuns::Refuzat)
            QVERIFY(eroare->text().contains(u"Catalogul este închis."_s));
        QVERIFY(guard && guard->isVisible() && guard->isEnabled());
        QVERIFY(snackuri(screen.get(), kVerde).isEmpty());
        QCOMPARE(screen->stare().grades().size(), note);
        d->reject();
    }

    void editWithNothingToOffer()
    {
        // The class detail could not load its grading scale: the dialog still opens and asks.
        const auto screen = deschideCu(m_ana, m_clasa5, {});
        // The grade itself loads normally; only the scale handed to the page is empty. With
        // nothing to offer there is no preset, so the box stays at index -1 and shows its
        // placeholder, and confirming is not possible.
        dinMeniuNota(screen.get(), 0, u"Editează"_s);
        auto *d = dialog<ElevNotaDialog>(screen.get());
        QVERIFY(d);
        auto *nota = d->findChild<QComboBox *>(u"nota"_s);
        QCOMPARE(nota->count(), 0);
        QCOMPARE(nota->currentIndex(), -1);
        QVERIFY(!nota->placeholderText().isEmpty());
        QVERIFY(!d->findChild<QPushButton *>(u"ok"_s)->isEnabled());
        d->reject();

        // A grade whose value is not offered starts at the first offered one.
        server().injectFault(u"grades"_s, fault(200, R"({"success": true, "data": {"grades": [
            {"id_note_catalog": 9, "disciplina": "Limba engleză", "id_nota": 14, "nota": "S", "data": "ieri"}]}})"));
        const auto odd = deschide(m_ana, m_clasa5);
        QCOMPARE(note(odd.get())->model()->rand(0).subtitlu, u"ieri"_s);
        dinMeniuNota(odd.get(), 0, u"Editează"_s);
        d = dialog<ElevNotaDialog>(odd.get());
        // The edit falls back twice: to the first offered value, id 2 with the text 1, and to
        // today. Both are valid, so the dialog can be confirmed straight away.
        QCOMPARE(d->findChild<QComboBox *>(u"nota"_s)->currentText(), u"1"_s);
        QCOMPARE(d->findChild<kit::SelectorData *>(u"data"_s)->data(), std::optional(kAziDetaliuElev));
        QVERIFY(d->findChild<QPushButton *>(u"ok"_s)->isEnabled());
        d->reject();
    }

    void defaultDiscipline_data()
    {
        QTest::addColumn<std::optional<int>>("implicit");
        QTest::addColumn<QString>("aleasa");
        // An id that is not among the teacher's two subjects behaves as if no discipline had been
        // given, and the teacher has to choose.
        QTest::newRow("from a class") << std::optional<int>() << QString();
        QTest::newRow("from a work group") << std::optional<int>(22) << u"Limba franceză"_s;
        QTest::newRow("group discipline not taught") << std::optional<int>(99) << QString();
    }
    void defaultDiscipline()
    {
        QFETCH(std::optional<int>, implicit);
        QFETCH(QString, aleasa);
        // Both add dialogs of one page must take the same default.
        const auto screen = deschide(m_ana, m_clasa5, implicit);
        fab(screen.get())->click();
        auto *nota = dialog<ElevNotaDialog>(screen.get());
        QCOMPARE(nota->findChild<QComboBox *>(u"disciplina"_s)->currentText(), aleasa);
        nota->reject();
        arataTab(screen.get(), 1);
        fab(screen.get())->click();
        auto *abs = dialog<ElevAbsentaDialog>(screen.get());
        QCOMPARE(abs->findChild<QComboBox *>(u"disciplina"_s)->currentText(), aleasa);
        // The date already holds today, so a preselected discipline completes an absence. Without
        // one the button stays disabled.
        QCOMPARE(abs->findChild<QPushButton *>(u"ok"_s)->isEnabled(), !aleasa.isEmpty());
        abs->reject();
    }

    void absenceOnAnyDay()
    {
        const auto screen = deschide(m_andrei, m_clasa5);
        const int inainte = int(screen->stare().absences().size());
        arataTab(screen.get(), 1);
        fab(screen.get())->click();
        auto *d = dialog<ElevAbsentaDialog>(screen.get());
        // The school of the demo data allows any date, so the dialog asks for one.
        // absenceOfTodayOnly() covers the other wording.
        QCOMPARE(d->findChild<QLabel *>(u"info"_s)->text(), u"Alege disciplina și data absenței."_s);
        auto *data = d->findChild<kit::SelectorData *>(u"data"_s);
        QVERIFY(data);
        // This dialog writes dates with dots, while the grade dialog uses slashes.
        QCOMPARE(data->camp()->text(), kAziDetaliuElev.toString(u"dd.MM.yyyy"_s));
        // The range ends today and begins on a 1 September. For 15 December 2026 that is 1
        // September of the same year.
        QCOMPARE(data->limite().ultima(), kAziDetaliuElev);
        QCOMPARE(data->limite().prima().day(), 1);
        QCOMPARE(data->limite().prima().month(), 9);
        alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba franceză"_s);
        // A day after today is refused where it is typed.
        test_fixture::tasteaza(data->camp(), kAziDetaliuElev.addDays(1).toString(u"dd.MM.yyyy"_s));
        QVERIFY(!d->findChild<QPushButton *>(u"ok"_s)->isEnabled());
        // A valid day after the refused one also shows that the field recovers. Two days back
        // keeps the result apart from the preset today.
        test_fixture::tasteaza(data->camp(), kAziDetaliuElev.addDays(-2).toString(u"dd.MM.yyyy"_s));
        d->findChild<QPushButton *>(u"ok"_s)->click();
        QTRY_COMPARE(screen->stare().absences().size(), inainte + 1);
        QVERIFY(snackuri(screen.get(), kVerde).contains(u"Absență adăugată"_s));
        const QJsonObject body = scriere(u"absences"_s).json.toObject();
        QCOMPARE(body.value(u"data"_s).toString(), kAziDetaliuElev.addDays(-2).toString(u"yyyy-MM-dd"_s));
        QCOMPARE(body.value(u"disciplina"_s), QJsonValue(22));
        const Absence noua = screen->stare().absences().last();
        // A new absence starts without an excuse, so its row must read so and in red, unlike the
        // green excused ones.
        QVERIFY(!noua.motivat);
        kit::ListaCarduri *lista = absente(screen.get());
        const int rand = lista->model()->randCuId(noua.id_absenta);
        QVERIFY(rand >= 0);
        QCOMPARE(lista->model()->rand(rand).linii.first().text, u"Nemotivată"_s);
        QCOMPARE(QColor(lista->model()->rand(rand).linii.first().culoare.qt()), kRosu);

        // The row's delete button, clicked.
        arataTab(screen.get(), 1);
        // The row is scrolled into view first, because its rectangle is relative to the visible
        // part of the list and a click outside that part would miss it.
        lista->vedere()->scrollTo(lista->model()->index(rand));
        const QRect zona = lista->vedere()->visualRect(lista->model()->index(rand));
        // The button is an area of the row and not a widget of its own, so the click goes to the
        // list's viewport at the place the delegate works out from the row's rectangle.
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(zona, 1, 0).center());
        confirma(screen.get(), u"Ștergeți absența de la Limba franceză?"_s);
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Absență ștearsă"_s));
        QCOMPARE(scriere(u"absences"_s).query.queryItemValue(u"id"_s), QString::number(noua.id_absenta));
        QTRY_COMPARE(screen->stare().absences().size(), inainte);
        // A fresh page confirms the deletion on the server and leaves the pupil's absences as they
        // were at the start.
        const auto again = deschide(m_andrei, m_clasa5);
        QVERIFY(!randCu(absente(again.get()), noua.id_absenta));
    }

    void absenceOfTodayOnly()
    {
        // A school without the free-date setting: no date row, no date sent, only today's absence deletable.
        server().injectFault(u"absences"_s, fault(200, R"({"success": true, "data": {"intro_absent_oricand": 0,
            "absences": [{"id_absenta": 1, "disciplina": "Limba engleză", "data": "2026-11-02", "motivat": 1},
                         {"id_absenta": 2, "data": "2026-12-15", "motivat": 0, "este_azi": true}]}})"));
        const auto screen = deschide(m_matei, m_clasa5);
        // The free-date flag comes with the absences reply. With it off, the older absence 1 has
        // no delete action, while absence 2, marked as of today, keeps one.
        QVERIFY(!screen->stare().dataLibera());
        QVERIFY(randCu(absente(screen.get()), 1)->actiuni.isEmpty());
        QCOMPARE(randCu(absente(screen.get()), 2)->actiuni.size(), 1);
        // This record came without a discipline, so the general word takes its place in the title.
        QCOMPARE(randCu(absente(screen.get()), 2)->titlu,
                 u"Disciplină"_s);
        arataTab(screen.get(), 1);
        fab(screen.get())->click();
        auto *d = dialog<ElevAbsentaDialog>(screen.get());
        QCOMPARE(d->findChild<QLabel *>(u"info"_s)->text(), u"Absența va fi înregistrată cu data de azi."_s);
        QVERIFY(!d->findChild<kit::SelectorData *>());
        alegeInComboElev(d->findChild<QComboBox *>(u"disciplina"_s), u"Limba engleză"_s);
        d->findChild<QPushButton *>(u"ok"_s)->click();
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Absență adăugată"_s));
        const QJsonObject body = scriere(u"absences"_s).json.toObject();
        // The date is left out altogether and the server sets the day, so the client cannot name
        // another one.
        QVERIFY(!body.contains(u"data"_s));
        // The reload reads the stand-in again, where the absence is of today.
        QTRY_VERIFY(!screen->stare().loading());
        const Absence noua = screen->stare().absences().last();
        // The server's own day was fixed in initTestCase(), so its record must carry the same date
        // as the client's clock.
        QCOMPARE(noua.data, azi());
        QVERIFY(noua.este_azi);
        // Removed through the API, since the server refuses a second absence on the same day and a
        // leftover could block a later write for this pupil.
        QVERIFY(await(gata(cadreApiProvider()->deleteAbsence(noua.id_absenta))));
    }

    void failedLoadShowsRetry()
    {
        // Only the absences fail while the grades are answered, yet the page as a whole must show
        // its error.
        server().injectFault(u"absences"_s, conexiuneInchisa());
        const auto screen = deschide(m_ana, m_clasa5);
        QVERIFY(screen->stare().eroare());
        auto *stack = screen->findChild<QStackedWidget *>();
        // Index 1 is the error view with its retry button; index 2, checked after the retry, is
        // the view with the tabs.
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(!screen->findChild<QLabel *>(u"textEroare"_s)->text().isEmpty());
        QVERIFY(fab(screen.get())->isVisible());   // the floating button stays usable
        // Disciplines are requested only after a successful load, so none may have been asked for
        // yet.
        QVERIFY(server().last(u"discipline"_s).action.isEmpty());   // no discipline load behind the error
        server().clearFaults();
        screen->findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->stare().loading() && !screen->stare().eroare(), 5000);
        QCOMPARE(stack->currentIndex(), 2);
        QCOMPARE(screen->stare().grades().size(), 6);
    }

    void lateRepliesNeverReplaceNewerOnes()
    {
        // The first load's grades come late and hold an old list; the reload answers first.
        server().injectFault(u"grades"_s, fault(200, R"({"success": true, "data": {"grades": [
            {"id_note_catalog": 1, "disciplina": "Veche", "nota": "2", "data": "2020-01-01"}]}})", 200));
        // The observations get the same slow, old answer, since they load apart from the grades
        // and drop late replies by a ticket of their own.
        server().injectFault(u"get_observatii"_s, fault(200, R"({"success": true, "data": [
            {"id": 1, "titlu": "Veche", "continut": "", "creat_la": ""}]})", 200));
        // Built directly, because deschide() would wait for the first load to end, and this case
        // needs it still running when the reload starts.
        StudentDetailScreen screen(m_ana, m_clasa5, m_subjects, m_valori);
        screen.show();
        // Both first requests have reached the stand-in (and taken the slow answers) before the reload.
        QTRY_VERIFY(numar(u"grades"_s) == 1 && numar(u"get_observatii"_s) == 1);
        // The slow answers are already taken by the first requests, so these two get the real data
        // at once and finish first.
        reincarca(&screen);
        screen.reincarcaObservatii();
        QTRY_VERIFY_WITH_TIMEOUT(!screen.stare().loading(), 5000);
        QCOMPARE(screen.stare().grades().size(), 6);
        QTRY_COMPARE(screen.stare().observatii().size(), 2);
        // The old answers have to arrive before the checks are repeated. Otherwise the case would
        // pass without their ever having been offered to the page.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // Exactly two grade requests were made, so the six grades come from the reload and not
        // from a third try.
        QCOMPARE(numar(u"grades"_s), 2);
        QCOMPARE(screen.stare().grades().size(), 6);
        QCOMPARE(screen.stare().grades().first().nota, u"10"_s);
        QVERIFY(!screen.stare().loading());
        QCOMPARE(screen.stare().observatii().size(), 2);
        QVERIFY(!texte(&screen, u"disciplina"_s).contains(u"Veche"_s));
    }

    void closingWhileRequestsRun()
    {
        // Replies that come after the page has gone change nothing (the sanitizers watch).
        for (const QString &action : {u"grades"_s, u"get_observatii"_s, u"student_all_grades"_s, u"add_observatie"_s})
            server().injectFault(action, fault(200, R"({"success": true, "data": {}})", 80));
        // Held by a pointer so that the page can be destroyed in the middle of the case.
        auto screen = std::make_unique<StudentDetailScreen>(m_ana, m_clasa5, m_subjects, m_valori);
        screen->show();
        screen->findChild<QToolButton *>(u"vizualizareNote"_s)->click();
        QTest::mouseClick(screen->findChildren<QPushButton *>(u"rapida"_s).first(), Qt::LeftButton);
        // Waits until both actions have reached the server. A page destroyed before that might
        // never have sent them.
        QTRY_VERIFY(numar(u"add_observatie"_s) == 1 && numar(u"student_all_grades"_s) == 1);
        screen.reset();
        // The case stays alive until the answers have come, because a reply that used the
        // destroyed page would do its harm only then.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QVERIFY(server().requests().size() >= 4);
    }

    // From the keyboard: Space sends a chip at once, Shift+Enter and the menu key ask for the
    // message first. The chips scroll with the list; the send button's icon shows on its fill.
    void quickObservationsByKeyboard()
    {
        const auto screen = deschide(m_elena, m_clasa6);
        // This pupil starts with one observation. The case takes back the one it sends, and
        // quickObservations() below starts from the same count.
        QTRY_COMPARE(screen->stare().observatii().size(), 1);
        arataTab(screen.get(), 2);
        screen->activateWindow();
        // Keyboard focus works only in the active window, so the focus on the chip cannot be
        // relied on before this.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        const QList<QPushButton *> chips = screen->findChildren<QPushButton *>(u"rapida"_s);
        // The last of the sixteen chips, 0 to 15, with the text Felicitari.
        QPushButton *chip = chips.at(15);
        chip->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), chip);
        for (const auto &[tasta, mod] : {std::pair{Qt::Key_Return, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            const int cereri = numar(u"add_observatie"_s);
            if (tasta == Qt::Key_Menu) {
                // Qt delivers the menu key as a context menu event with the keyboard as its
                // reason. It is sent directly, so the case does not depend on how the platform
                // turns the key into that event.
                QContextMenuEvent meniu(QContextMenuEvent::Keyboard, QPoint(4, 4), chip->mapToGlobal(QPoint(4, 4)));
                QCoreApplication::sendEvent(chip, &meniu);
            } else {
                QTest::keyClick(chip, tasta, mod);
            }
            QTRY_VERIFY(dialog<QDialog>(screen.get(), u"mesajDialog"_s));
            QDialog *d = dialog<QDialog>(screen.get(), u"mesajDialog"_s);
            QCOMPARE(d->windowTitle(), u"\U0001F44F Felicitari"_s);
            QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
            // Asking for the message and cancelling must send nothing. The count is compared once
            // the client has fallen quiet.
            QVERIFY(test_fixture::clientInactiv(server()));
            QCOMPARE(numar(u"add_observatie"_s), cereri);
        }
        // The dialog took the focus, so it is given back to the chip before the next key.
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"\U0001F44F Felicitari trimis"_s));
        QTRY_COMPARE(screen->stare().observatii().size(), 2);
        // Leaves the pupil as the other cases expect.
        QVERIFY(lista_fixture::dinMeniu(lista_fixture::lista(screen.get(), u"listaObservatii"_s), 0, u"Șterge"_s));
        QTest::mouseClick(dialog<QDialog>(screen.get(), u"confirmare"_s)->findChild<QPushButton *>(u"sterge"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(screen->stare().observatii().size(), 1);

        auto *zona = screen->findChild<QScrollArea *>(u"zonaObservatii"_s);
        QVERIFY(zona);
        // The chips and the list share one scrolled widget, so they move together instead of the
        // list scrolling below fixed chips.
        QVERIFY(zona->widget()->isAncestorOf(chip));
        QVERIFY(zona->widget()->isAncestorOf(lista_fixture::lista(screen.get(), u"listaObservatii"_s)));

        auto *trimite = screen->findChild<QToolButton *>(u"trimiteText"_s);
        const QImage icon = trimite->icon().pixmap(24, 24).toImage();
        const QColor fond(0x15, 0x65, 0xC0);
        int vazute = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                // Counts pixels that are more than half opaque and stand out from the button's
                // fill. Red and green are compared: white differs by 234 + 154 = 388 and counts,
                // while the fill gives 0 and black 122, which do not.
                vazute += c.alpha() > 128 && qAbs(c.red() - fond.red()) + qAbs(c.green() - fond.green()) > 200;
            }
        QVERIFY(vazute > 20);
    }

    void quickObservations()
    {
        const auto screen = deschide(m_elena, m_clasa6);
        // Starts with one observation, sends two and deletes one, so the pupil is left with two.
        // Cases that expect one must run before this.
        QTRY_COMPARE(screen->stare().observatii().size(), 1);
        arataTab(screen.get(), 2);
        const QList<QPushButton *> chips = screen->findChildren<QPushButton *>(u"rapida"_s);
        QCOMPARE(chips.size(), 16);

        // A short click sends at once and with an empty message; only holding the chip asks for
        // one.
        QTest::mouseClick(chips.at(0), Qt::LeftButton);
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"\U0001F634 Neatent trimis"_s));
        const QJsonObject body = server().last(u"add_observatie"_s).json.toObject();
        QCOMPARE(body.value(u"categorie"_s).toString(), u"Neatent"_s);
        QCOMPARE(body.value(u"emoji"_s).toString(), u"\U0001F634"_s);
        QCOMPARE(body.value(u"tip"_s).toString(), u"negativ"_s);
        QCOMPARE(body.value(u"mesaj"_s).toString(), QString());
        QCOMPARE(body.value(u"elev_cnp"_s).toString(), m_elena.cnp);
        QCOMPARE(body.value(u"elev_nume"_s).toString(), u"MUNTEANU D. ELENA"_s);
        // The class goes out by its class number, 5012, because that number is positive.
        QCOMPARE(body.value(u"id_clasa"_s), QJsonValue(5012));
        QCOMPARE(body.value(u"id_unit_sc"_s), QJsonValue(101));
        QCOMPARE(body.value(u"anull"_s), QJsonValue(5));
        QTRY_COMPARE(screen->stare().observatii().size(), 2);
        QCOMPARE(taburi(screen.get())->tabText(2), u"Observații (2)"_s);
        // The server's list has the newest observation first, with the emoji and the category
        // joined into its title.
        QCOMPARE(screen->stare().observatii().first().titlu, u"\U0001F634 Neatent"_s);

        // A long press asks for a message; "Anulează" sends nothing.
        const int cereri = numar(u"add_observatie"_s);
        // Held until the dialog shows and then released. The release must not count as a click as
        // well, which the unchanged count below confirms.
        QTest::mousePress(chips.at(15), Qt::LeftButton);
        QTRY_VERIFY(dialog<QDialog>(screen.get(), u"mesajDialog"_s));
        QTest::mouseRelease(chips.at(15), Qt::LeftButton);
        QDialog *d = dialog<QDialog>(screen.get(), u"mesajDialog"_s);
        QCOMPARE(d->windowTitle(), u"\U0001F44F Felicitari"_s);
        d->findChild<QPushButton *>(u"anuleaza"_s)->click();
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(numar(u"add_observatie"_s), cereri);

        // An empty message is sent as it is.
        QTest::mousePress(chips.at(15), Qt::LeftButton);
        QTRY_VERIFY(dialog<QDialog>(screen.get(), u"mesajDialog"_s));
        QTest::mouseRelease(chips.at(15), Qt::LeftButton);
        dialog<QDialog>(screen.get(), u"mesajDialog"_s)->findChild<QPushButton *>(u"trimite"_s)->click();
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"\U0001F44F Felicitari trimis cu mesaj"_s));
        // The success text says that a message went along although the message is empty: it
        // depends on the way the observation was sent and not on its content.
        QCOMPARE(server().last(u"add_observatie"_s).json.toObject().value(u"mesaj"_s).toString(), QString());
        QTRY_COMPARE(screen->stare().observatii().size(), 3);
        saveScreenshot(screen.get(), u"elev_observatii_trimise"_s);

        // Delete the first one through its confirmation.
        const Observatie prima = screen->stare().observatii().first();
        kit::ListaCarduri *obs = lista_fixture::lista(screen.get(), u"listaObservatii"_s);
        QCOMPARE(lista_fixture::titluri(obs).first(), prima.titlu);
        // By keys: the menu key on the first row, "Șterge".
        QVERIFY(lista_fixture::dinMeniu(obs, 0, u"Șterge"_s));
        QDialog *c = dialog<QDialog>(screen.get(), u"confirmare"_s);
        QCOMPARE(c->windowTitle(), u"Șterge observația?"_s);
        QCOMPARE(c->findChild<QLabel *>(u"textConfirmare"_s)->text(), prima.titlu);
        c->findChild<QPushButton *>(u"sterge"_s)->click();
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Observație ștearsă"_s));
        // The id travels in the body here, while grades and absences are deleted by an id in the
        // query.
        QCOMPARE(server().last(u"delete_observatie"_s).json.toObject().value(u"observatie_id"_s), QJsonValue(prima.id));
        QTRY_COMPARE(screen->stare().observatii().size(), 2);
        const auto again = deschide(m_elena, m_clasa6);
        QTRY_COMPARE(again->stare().observatii().size(), 2);
        QVERIFY(again->stare().observatii().first().id != prima.id);
    }

    void freeTextObservation()
    {
        const auto screen = deschide(m_andrei, m_clasa5);
        arataTab(screen.get(), 2);
        kit::ListaCarduri *obs = lista_fixture::lista(screen.get(), u"listaObservatii"_s);
        // This pupil has no observations at first, so the list shows its empty text.
        QTRY_VERIFY(obs->findChild<QLabel *>(u"textGol"_s)->isVisible());
        QCOMPARE(obs->findChild<QLabel *>(u"textGol"_s)->text(), u"Nicio observație trimisă"_s);
        auto *intrare = screen->findChild<QLineEdit *>(u"intrareObservatie"_s);
        const int cereri = numar(u"add_observatie"_s);
        // Blank text is ignored both by Enter and by the button: no request goes out and no
        // message appears.
        QTest::keyClicks(intrare, u"   "_s);
        QTest::keyClick(intrare, Qt::Key_Return);
        screen->findChild<QToolButton *>(u"trimiteText"_s)->click();
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(numar(u"add_observatie"_s), cereri);
        QVERIFY(snackuri(screen.get()).isEmpty());

        test_fixture::tasteaza(intrare, u"  Lucrează bine în echipă "_s);
        // The refusal carries no message, so the page shows its general text. The input keeps what
        // was typed, spaces included, so that it can be sent again.
        server().injectFault(u"add_observatie"_s, fault(200, R"({"success": false})"));
        QTest::keyClick(intrare, Qt::Key_Return);
        QTRY_VERIFY(snackuri(screen.get(), kRosu).contains(u"Eroare server"_s));
        QCOMPARE(intrare->text(), u"  Lucrează bine în echipă "_s);

        // The fault was used up by the first try, so the same text now goes through and the field
        // is emptied only after this success.
        screen->findChild<QToolButton *>(u"trimiteText"_s)->click();
        QTRY_VERIFY(snackuri(screen.get(), kVerde).contains(u"Observație trimisă"_s));
        QVERIFY(intrare->text().isEmpty());
        const QJsonObject body = server().last(u"add_observatie"_s).json.toObject();
        // Free text is trimmed and sent as the category, with no emoji and the neutral type.
        QCOMPARE(body.value(u"categorie"_s).toString(), u"Lucrează bine în echipă"_s);
        QCOMPARE(body.value(u"emoji"_s).toString(), QString());
        QCOMPARE(body.value(u"tip"_s).toString(), u"neutru"_s);
        QTRY_COMPARE(screen->stare().observatii().size(), 1);
        QTRY_COMPARE(lista_fixture::titluri(obs), QStringList{u"Lucrează bine în echipă"_s});
        QVERIFY(lista_fixture::subtitluri(obs).isEmpty());   // empty content: title and date only
        // With no content the one line left below the title is the date.
        QCOMPARE(obs->model()->rand(0).linii.size(), 1);
    }

    void wholeCatalogue_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Line breaks written as tags become real ones and the non-breaking space an ordinary one,
        // so a<br><br>b turns into a, an empty line and b.
        QTest::newRow("breaks and spaces") << QByteArray(R"({"success": true, "data": {"notare": "a<br><br>b<br>c&nbsp;d "}})")
                                           << u"a\n\nb\nc d"_s;
        QTest::newRow("nothing") << QByteArray(R"({"success": true, "data": {}})") << u"Nu există note înregistrate."_s;
        // An empty body means that no fault is injected and the demo server's own answer is shown.
        QTest::newRow("from the stand-in") << QByteArray() << u"Limba engleză: 10 (12.10.2026)"_s;
    }
    void wholeCatalogue()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const auto screen = deschide(m_ana, m_clasa5);
        if (!body.isEmpty())
            server().injectFault(u"student_all_grades"_s, fault(200, body));
        // The spy is in place before the click, so the signal cannot be missed.
        QSignalSpy shown(screen.get(), &StudentDetailScreen::sumarAfisat);
        screen->findChild<QToolButton *>(u"vizualizareNote"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 5000);
        // Only the beginning is compared, because the demo catalogue goes on after its first
        // entry.
        QVERIFY(shown.at(0).at(0).toString().startsWith(expected));
        QDialog *d = dialog<QDialog>(screen.get(), u"sumarNote"_s);
        QCOMPARE(d->windowTitle(), u"Note - GEORGESCU M. ANA"_s);
        // The waiting dialog may close a moment after the result opens.
        QTRY_VERIFY(!dialog<QDialog>(screen.get(), u"progresSumar"_s));
        if (body.isEmpty())
            saveScreenshot(d, u"elev_catalog"_s);
        d->close();
    }

    void wholeCatalogueFailure()
    {
        const auto screen = deschide(m_ana, m_clasa5);
        server().injectFault(u"student_all_grades"_s, conexiuneInchisa());
        screen->findChild<QToolButton *>(u"vizualizareNote"_s)->click();
        // Messages of any colour are awaited, since this error is shown in the default one and a
        // search for red would wait in vain.
        QTRY_VERIFY_WITH_TIMEOUT(!snackuri(screen.get()).isEmpty(), 5000);
        QVERIFY(snackuri(screen.get()).first().startsWith(u"Eroare: "_s));
        QVERIFY(snackuri(screen.get(), kRosu).isEmpty());   // the default colour
        // The waiting dialog must also go away after a failure, or it would stay over a page that
        // has nothing more to expect.
        QTRY_VERIFY(!dialog<QDialog>(screen.get(), u"progresSumar"_s));
        QVERIFY(!dialog<QDialog>(screen.get(), u"sumarNote"_s));
    }

    void progressSheet()
    {
        QTemporaryDir folder;
        QList<QUrl> deschise;
        // Takes the place of the desktop's opener, so no outside program starts and the addresses
        // can be compared. It refers to a local list and is therefore removed again before the
        // case ends.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        const auto screen = deschide(m_ana, m_clasa5);
        screen->setFolderFise(folder.path());
        // The disciplines load once, after the first load, whichever tab shows.
        QTRY_VERIFY(screen->stare().disciplineIncarcate());
        QCOMPARE(server().last(u"discipline"_s).method, QByteArray("GET"));
        arataTab(screen.get(), 3);
        // Asked straight from the API to learn what the cards should show, in the same order.
        const QList<QJsonObject> discipline = await(cadreApiProvider()->getDiscipline());
        QVERIFY(!discipline.isEmpty());
        QTRY_COMPARE(screen->findChildren<QWidget *>(u"cardDisciplina"_s).size(), discipline.size());
        QCOMPARE(screen->findChildren<QLabel *>(u"numeDisciplina"_s).first()->text(),
                 discipline.first().value(u"denumire"_s).toString());
        QCOMPARE(texte(screen.get(), u"stareDisciplina"_s).first(), u"Activ în catalog"_s);
        saveScreenshot(screen.get(), u"elev_progres"_s);

        // The pages are counted relative to this, since only the growth of the router's stack
        // matters.
        const qsizetype pagini = routerProvider().stack().size();
        screen->findChildren<QPushButton *>(u"fisa"_s).first()->click();
        QVERIFY(snackuri(screen.get()).contains(u"Se generează fișa de progres..."_s));
        // The preview is pushed when the sheet's data has arrived, not at the click, so this has
        // to wait.
        QTRY_COMPARE_WITH_TIMEOUT(routerProvider().stack().size(), pagini + 1, 5000);
        const QUrlQuery q = server().last(u"student_progress"_s).query;
        QCOMPARE(q.queryItemValue(u"id_elevi_siiir"_s), u"1"_s);
        QCOMPARE(q.queryItemValue(u"id_disciplina"_s), QString::number(elev_detaliu::idDisciplina(discipline.first())));

        // The route builds its page on request. It gets no parent here, so the unique pointer owns
        // it and destroys it at the end.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        auto *preview = qobject_cast<ProgresPreviewScreen *>(pagina.get());
        QVERIFY(preview);
        const QString numeD = discipline.first().value(u"denumire"_s).toString();
        QCOMPARE(preview->titlu(), u"Fișa progres — "_s + numeD);
        // The sheet must be readable as a document with at least one page before it is shown and
        // saved.
        QTRY_VERIFY(preview->pageCount() >= 1);
        preview->resize(720, 900);
        preview->show();
        QTest::qWait(50);
        saveScreenshot(preview, u"elev_fisa_progres"_s);

        QSignalSpy salvat(preview, &ProgresPreviewScreen::salvat);
        QTest::mouseClick(preview->findChild<QToolButton *>(u"salveazaDeschide"_s), Qt::LeftButton);
        // Saving is finished when the click returns, so the signal needs no waiting.
        QCOMPARE(salvat.count(), 1);
        const QString cale = salvat.at(0).at(0).toString();
        const QString nume = QFileInfo(cale).fileName();
        // The clock stands at 10:00 of the fixed day.
        QCOMPARE(numeD, u"Limba engleză"_s);
        // The title is made fit for a file name: each run of characters outside the plain set
        // becomes one underscore, so ș, the dash with its spaces and the final ă give one each.
        // The last stands before the stamp's own underscore, hence two.
        QCOMPARE(nume, u"Fi_a_progres_Limba_englez__20261215_100000.pdf"_s);
        QFile file(QDir::fromNativeSeparators(cale));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        // Wherever the sheet went (here the test's temporary home), the notice names its path.
        QVERIFY(snackuri(preview, kVerde).contains(u"Salvat: "_s + cale));
        // Saving also opens the file, exactly once and from the very path that the notice names.
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(QDir::toNativeSeparators(deschise.first().toLocalFile()), cale);
        platform::setUrlOpenerForTests({});
    }

    // The sheet cannot be written (its folder would stand under a file): "Eroare: " in red on the
    // preview, which stays open; nothing is opened.
    void progressSheetThatCannotBeSaved()
    {
        QTemporaryDir temp;
        QFile blocaj(temp.filePath(u"fisier"_s));
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        // Built directly with a few bytes, because the case ends at the failed save and needs
        // neither the detail page nor a readable document.
        ProgresPreviewScreen preview(QByteArray("%PDF-1.4\n"), u"Fișa progres — Istorie"_s, nullptr,
                                     temp.filePath(u"fisier/Rapoarte"_s));
        preview.resize(720, 900);
        preview.show();
        QSignalSpy salvat(&preview, &ProgresPreviewScreen::salvat);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"salveazaDeschide"_s), Qt::LeftButton);
        QTRY_VERIFY(!snackuri(&preview, kRosu).isEmpty());
        QVERIFY2(snackuri(&preview, kRosu).first().startsWith(u"Eroare: "_s), qPrintable(snackuri(&preview).first()));
        QVERIFY(snackuri(&preview, kVerde).isEmpty());
        // Neither the saved signal nor a green message may follow, and the opener is not called
        // for a file that does not exist.
        QCOMPARE(salvat.count(), 0);
        QVERIFY(deschise.isEmpty());
        QVERIFY(preview.isVisible());
        platform::setUrlOpenerForTests({});
    }

    void progressSheetLateAndFailed()
    {
        // Four disciplines with mixed values: ids as text, as a number and not numeric at all, and
        // an active flag that is text in the last one.
        server().injectFault(u"discipline"_s, fault(200, R"({"success": true, "data": {"discipline": [
            {"id": "21", "denumire": "Engleză", "valid": 1}, {"id": 22, "denumire": "Franceză", "valid": 1},
            {"id": "x", "denumire": "Desen", "valid": 1}, {"id": 23, "denumire": "Istorie", "valid": "1"}]}})"));
        const auto screen = deschide(m_ana, m_clasa5);
        arataTab(screen.get(), 3);
        // Three sheet buttons for four disciplines: the flag "1" as text does not count as active,
        // so the last one is shown as inactive and without a button.
        QTRY_COMPARE(screen->findChildren<QPushButton *>(u"fisa"_s).size(), 3);
        QCOMPARE(texte(screen.get(), u"stareDisciplina"_s).last(), u"Inactiv (nu apare la notare)"_s);
        const QList<QPushButton *> fise = screen->findChildren<QPushButton *>(u"fisa"_s);

        // Two presses: each sheet opens its own preview, the late first one over the second.
        const qsizetype pagini = routerProvider().stack().size();
        server().injectFault(u"student_progress"_s, fault(200, R"({"success": true, "data": {"note": []}})", 250));
        QTest::mouseClick(fise.at(0), Qt::LeftButton);
        // The slow answer goes to the first request that comes. Waiting for it here makes sure
        // that the first discipline gets it and not the second.
        QTRY_COMPARE(numar(u"student_progress"_s), 1);
        QTest::mouseClick(fise.at(1), Qt::LeftButton);
        // The second sheet answers at once and is pushed first. The late first one is not dropped,
        // unlike an old load of the lists, and lands on top as the second new page.
        QTRY_COMPARE_WITH_TIMEOUT(routerProvider().stack().size(), pagini + 1, 5000);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QTRY_COMPARE_WITH_TIMEOUT(routerProvider().stack().size(), pagini + 2, 5000);
        QStringList titluri;
        // Read from the bottom up, so the order of the titles is the order in which the pages were
        // opened.
        for (qsizetype i = pagini; i < pagini + 2; ++i) {
            std::unique_ptr<QWidget> pagina(routerProvider().stack().at(i).direct(nullptr));
            titluri.append(qobject_cast<ProgresPreviewScreen *>(pagina.get())->titlu());
        }
        QCOMPARE(titluri, (QStringList{u"Fișa progres — Franceză"_s, u"Fișa progres — Engleză"_s}));
        // Both previews are taken off, so the last check can show that the failed sheet added no
        // page.
        routerProvider().pop();
        routerProvider().pop();

        // An id that is not a number asks for 0, which the stand-in does not know.
        fise.at(2)->click();
        QTRY_VERIFY_WITH_TIMEOUT(snackuri(screen.get(), kRosu).contains(u"Eroare: Disciplina nu există."_s), 5000);
        QCOMPARE(server().last(u"student_progress"_s).query.queryItemValue(u"id_disciplina"_s), u"0"_s);
        QCOMPARE(routerProvider().stack().size(), pagini);
    }

    void noDisciplines()
    {
        // A reply with success false counts as an empty list and not as an error: the load is
        // finished and the tab shows its empty text.
        server().injectFault(u"discipline"_s, fault(200, R"({"success": false})"));
        const auto screen = deschide(m_ana, m_clasa5);
        arataTab(screen.get(), 3);
        QTRY_VERIFY(screen->stare().disciplineIncarcate());
        QCOMPARE(texte(screen.get(), u"golDiscipline"_s),
                 QStringList{u"Nu aveți discipline configurate.\nApăsați rotița pentru a adăuga."_s});
        // A reload of the grades asks nothing more of the disciplines.
        int cereri = 0;
        for (const demo::RecordedRequest &r : server().requests())
            cereri += r.action == u"discipline"_s;
        // Once loaded, the disciplines are asked for again only on request, so their count must
        // not change when the grades reload.
        reincarca(screen.get());
        QTRY_VERIFY(!screen->stare().loading());
        int dupa = 0;
        for (const demo::RecordedRequest &r : server().requests())
            dupa += r.action == u"discipline"_s;
        QCOMPARE(dupa, cereri);

        // Here the reload is asked for by its own button. A lost connection is an error and shown
        // in red, the waiting mark must end, and the empty text stays in place.
        server().injectFault(u"discipline"_s, conexiuneInchisa());
        screen->findChild<QToolButton *>(u"reincarcaDiscipline"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!snackuri(screen.get(), kRosu).isEmpty(), 5000);
        QVERIFY(snackuri(screen.get(), kRosu).first().startsWith(u"Eroare încărcare discipline: "_s));
        QTRY_VERIFY(!screen->stare().disciplineLoading());
        QVERIFY(screen->findChild<QLabel *>(u"golDiscipline"_s));

        // The cog opens the discipline list, whose changes reload this tab.
        const qsizetype pagini = routerProvider().stack().size();
        screen->findChild<QToolButton *>(u"gestioneazaDiscipline"_s)->click();
        // The page is pushed during the click, so the stack can be compared without waiting.
        QCOMPARE(routerProvider().stack().size(), pagini + 1);
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        QVERIFY(qobject_cast<DisciplineManagementScreen *>(pagina.get()));
    }
};

// Widgets need a full application object, which this main function creates before initTestCase()
// applies the theme to it.
QTEST_MAIN(TstStudentDetailScreen)
#include "tst_student_detail_screen.moc"
