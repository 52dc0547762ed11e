/*
 * Plays a secretary working with the leave list and the new-leave dialog, against a demo server
 * whose date and the program's clock both stand at 7 October 2025. The helpers read lists through
 * their models and act with real clicks and keys; the tests then compare the screen's state, its
 * snack messages and the recorded requests. One server store lasts for the whole class and init()
 * does not restore it. The slots therefore build on each other in the order they are declared: a
 * leave saved or cancelled by one is still so for the next.
 */
#include "screens/invoiri/invoire_noua_dialog.h"
#include "screens/invoiri/invoiri_screen.h"

#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/outside_tool.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/lista_carduri.h"
#include "widgets/selector_data.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::alegeInLista;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Gathers the labels from the whole tree under root and does not ask whether they are visible, so
// a message that is fading or covered still counts. A test that waits for a message should use a
// text that has not already appeared on the same screen.
QStringList snackuriIs(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(u"snack"_s))
        out.append(l->text());
    return out;
}

// Compares only the beginning, so a test can name the fixed start of a message and leave out
// details that follow. Meant to be polled inside QTRY_VERIFY, since the messages come after a
// server reply.
bool areSnackIs(QWidget *root, const QString &inceput)
{
    for (const QString &t : snackuriIs(root))
        if (t.startsWith(inceput))
            return true;
    return false;
}

// Answers a question box by the object names of its buttons, so the visible wording can change
// freely. A QVERIFY2 that fails in a helper returns from the helper alone: the test is marked as
// failed, but the calling slot goes on.
void confirmaIs(QWidget *root, const QString &nume, bool da)
{
    auto *box = dialogDeschis<QMessageBox>(root, nume);
    QVERIFY2(box, qPrintable(nume));
    for (QAbstractButton *b : box->buttons())
        if (b->objectName() == (da ? u"confirma"_s : u"anuleaza"_s))
            b->click();
}

kit::ListaCarduri *listaIs(QWidget *root)
{
    return lista_fixture::lista(root, u"listaInvoiri"_s);
}

// The rows that carry the button of this key.
QList<int> randuriCuIs(QWidget *root, const QString &cheie)
{
    QList<int> out;
    const kit::ListaCarduri *l = listaIs(root);
    // The numbers are positions in the list as it is now filtered, in ascending order, so first()
    // is the topmost row. They go stale as soon as the list is reloaded or filtered; the tests ask
    // again just before each press.
    for (int i = 0; i < l->model()->rowCount(); ++i)
        if (lista_fixture::actiuni(l, i).contains(cheie))
            out.append(i);
    return out;
}

// Presses an action button inside a row. The row number should come fresh from randuriCuIs() with
// the same key, because the press fails the test if that row does not carry the action.
void apasaIs(QWidget *root, int rand, const QString &cheie)
{
    QVERIFY(lista_fixture::apasaActiune(listaIs(root), rand, cheie));
}

// Reads the status chips from the model in row order, so the result does not depend on which rows
// are scrolled into view.
QStringList chipuriIs(QWidget *root)
{
    QStringList out;
    for (const kit::RandCard &r : listaIs(root)->model()->randuri())
        out.append(r.chip);
    return out;
}

// Picks a row as a person does: a mouse click on it, or (by keys) focus, arrows and Enter.
void alegeRandIs(QListWidget *lista, int rand, bool taste = false)
{
    QListWidgetItem *item = lista->item(rand);
    if (!taste) {
        // visualItemRect() is given in viewport coordinates. For a row scrolled out of sight its
        // centre would lie outside the viewport and the click would miss, so the row is brought
        // into view first.
        lista->scrollToItem(item);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
        return;
    }
    lista->setFocus();
    // Home sets a known start at row 0, then one Down is sent per row: row 2 takes two. The
    // comparison before Enter stops a wrong row from being picked if a key was swallowed or a row
    // skipped.
    QTest::keyClick(lista, Qt::Key_Home);
    for (int pas = 0; pas < rand; ++pas)
        QTest::keyClick(lista, Qt::Key_Down);
    QCOMPARE(lista->currentRow(), rand);
    QTest::keyClick(lista, Qt::Key_Return);
}

// Needs the full text of the row and takes the first match. Where two people have the same name,
// the caller has to narrow the list beforehand, as newLeaveWithWarning() does by CNP.
void alegeInListaIs(QListWidget *lista, const QString &text, bool taste = false)
{
    const QList<QListWidgetItem *> gasite = lista->findItems(text, Qt::MatchExactly);
    QVERIFY2(!gasite.isEmpty(), qPrintable(text));
    alegeRandIs(lista, lista->row(gasite.first()), taste);
}

void alegeContineIs(QListWidget *lista, const QString &parte)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text().contains(parte)) {
            // Returns right after the first matching row is clicked, so no later match is picked
            // on top of it. The QFAIL below is reached only when no row contains the text.
            alegeRandIs(lista, i);
            return;
        }
    QFAIL(qPrintable(parte));
}

// Counts the requests with this action since the last clearRequests(), which init() calls before
// each test. It shows both that something was sent once and that nothing was sent at all.
int cereriIs(demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

QStringList itemeIs(QListWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out.append(lista->item(i)->text());
    return out;
}

} // namespace

// The leave list over the stand-in: filters, a new leave with its warning, cancel, a refused
// deletion, the journal and the statement.
class TstInvoiriScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Lives as long as the test object, so it spans all the tests; cleanupTestCase() hands it to
    // the check of the dialogs seen.
    test_fixture::MartorDialoguri m_martorDialoguri;
    // The addresses passed to the replaced opener. init() does not empty this list, so a test that
    // counts its entries has to clear it first.
    QList<QUrl> m_deschise;

    std::unique_ptr<InvoiriScreen> ecranIncarcat()
    {
        auto ecran = std::make_unique<InvoiriScreen>();
        ecran->resize(1000, 800);
        ecran->show();
        // QTRY_VERIFY leaves with a plain return when it fails, which does not compile in a
        // function that returns a pointer; the lambda gives it a void function to leave. After a
        // timeout the screen is still returned, with the test already marked as failed. The store
        // must hold at least one leave, or the wait cannot end well.
        [&] { QTRY_VERIFY(!ecran->stare().invoiri.isEmpty() && !ecran->stare().incarcare); }();
        return ecran;
    }

    // The dialog is a child of the screen, so the caller must not delete it and must not use it
    // once the screen is gone. Tests that expect the dialog to be destroyed on closing keep it in
    // a QPointer, which then turns null.
    InvoireNouaDialog *deschideDialog(InvoiriScreen &ecran)
    {
        apasa(&ecran, u"invoireNoua"_s);
        return dialogDeschis<InvoireNouaDialog>(&ecran, u"invoireNouaDialog"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's clock and the server's day are set to the same date. If they differed, the
        // server could judge a leave as running or not by another day than the one the dialog
        // offers as its start, 07.10.2025.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 10, 7), QTime(10, 0)));
        m_demo.server.store().setAzi(QDate(2025, 10, 7));
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    void cleanupTestCase()
    {
        // Runs after the last test, when all the dialogs have had their chance to open. Then the
        // opener, whose lambda holds this, and the fixed clock are taken back.
        test_fixture::verificaDialoguriVazute(m_martorDialoguri);
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // Expects exactly the two leaves the store starts with, so it has to run before
    // newLeaveWithWarning(), which adds more. Of the two rows the cancelled one offers no
    // "anuleaza", while both offer "sterge", hence the counts 1 and 2.
    void listChipsAndFilters()
    {
        auto ecran = ecranIncarcat();
        QCOMPARE(chipuriIs(ecran.get()), (QStringList{u"în desfășurare"_s, u"anulată"_s}));
        QVERIFY(listaIs(ecran.get())->model()->rand(0).titluSemiBold);
        QVERIFY(!listaIs(ecran.get())->model()->rand(0).titluBold);
        QCOMPARE(ecran->findChild<QLabel *>(u"contor"_s)->text(), u"2 / 2"_s);
        QCOMPARE(randuriCuIs(ecran.get(), u"anuleaza"_s).size(), 1);
        QCOMPARE(randuriCuIs(ecran.get(), u"sterge"_s).size(), 2);
        QVERIFY(!ecran->findChild<QPushButton *>(u"reseteaza"_s)->isVisibleTo(ecran.get()));
        QVERIFY(ecran->findChild<QToolButton *>(u"raportPdf"_s)->isEnabled());
        saveScreenshot(ecran.get(), u"invoiri_lista"_s);

        auto *titular = ecran->findChild<QComboBox *>(u"filtruTitular"_s);
        // Three entries: the one for all titulars and one for each of the two leaves' titulars. An
        // entry is found by its data and then picked by its visible text, because that is what
        // alegeInLista() takes.
        QCOMPARE(titular->count(), 3);
        QCOMPARE(titular->itemText(0), u"Titular: toți"_s);
        QVERIFY(alegeInLista(titular, titular->itemText(titular->findData(u"2810309044566"_s))));
        QCOMPARE(ecran->findChild<QLabel *>(u"contor"_s)->text(), u"1 / 2"_s);
        QVERIFY(ecran->findChild<QPushButton *>(u"reseteaza"_s)->isVisibleTo(ecran.get()));
        // The search is added to the titular filter, so the counter goes from 1 / 2 to 0 / 2. Its
        // second number stays the total, and an empty result shows its own label. The report
        // button still answers then, with a message instead of a PDF.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautare"_s), u"MATE"_s);
        QCOMPARE(ecran->findChild<QLabel *>(u"contor"_s)->text(), u"0 / 2"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"nimicFiltrat"_s)->isVisibleTo(ecran.get()));
        apasa(ecran.get(), u"raportPdf"_s);
        QTRY_VERIFY(areSnackIs(ecran.get(), u"Nicio învoire pentru filtrele alese."_s));

        apasa(ecran.get(), u"reseteaza"_s);
        QCOMPARE(ecran->findChild<QLabel *>(u"contor"_s)->text(), u"2 / 2"_s);
        QVERIFY(ecran->findChild<QLineEdit *>(u"cautare"_s)->text().isEmpty());
        QCOMPARE(titular->currentIndex(), 0);

        // A from date after the leave hides it; the to picker never offers a day before it.
        apasa(ecran.get(), u"deLa"_s);
        auto *picker = dialogDeschis<kit::DialogData>(ecran.get(), u"alegeData"_s);
        QVERIFY(picker);
        picker->camp()->setData(QDate(2025, 10, 11));
        apasa(picker, u"ok"_s);
        QTRY_COMPARE(ecran->findChild<QLabel *>(u"contor"_s)->text(), u"1 / 2"_s);
        QCOMPARE(ecran->findChild<QPushButton *>(u"deLa"_s)->text(), u"De la: 11.10.2025"_s);
        apasa(ecran.get(), u"panaLa"_s);
        // The first picker may still exist, hidden, under the same object name, so findChild()
        // could return the wrong one. The lambda takes the visible picker and is run again on each
        // retry until it has opened.
        QTRY_VERIFY((picker = [&]() -> kit::DialogData * {
                         for (auto *d : ecran->findChildren<kit::DialogData *>(u"alegeData"_s))
                             if (d->isVisible())
                                 return d;
                         return nullptr;
                     }()));
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2025, 10, 11));
        picker->reject();
    }

    // Two context pairs and a manual one (one manual pick already listed), a warning, a reload.
    void newLeaveWithWarning()
    {
        auto ecran = ecranIncarcat();
        InvoireNouaDialog *d = deschideDialog(*ecran);
        QVERIFY(d);
        auto *titulari = d->findChild<QListWidget *>(u"listaTitular"_s);
        QCOMPARE(titulari->count(), 5);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cautaTitular"_s), u"popa"_s);
        QCOMPARE(titulari->count(), 2);   // two POPA ION, told apart by CNP further on
        // Added to the text already there, this makes "popax", which nobody matches. The list then
        // holds one row with an explanation, so its count is 1 and not 0; itemeIs() is used to see
        // the text itself.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cautaTitular"_s), u"x"_s);
        QCOMPARE(itemeIs(titulari), QStringList{u"Niciun cadru găsit în unitate după acest criteriu."_s});
        d->findChild<QLineEdit *>(u"cautaTitular"_s)->clear();
        // The search also takes the digits of a CNP. With the list narrowed this way, only one of
        // the two namesakes is left for the exact match on the next line, and the id 201 in the
        // saved body confirms it was the right one.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cautaTitular"_s), u"1750314"_s);
        alegeInListaIs(titulari, u"POPA ION"_s);
        // The pairs of class and subject arrive with the titular's context in a separate reply, so
        // the checkboxes can be looked up only after this wait.
        QTRY_VERIFY(d->stare().context.has_value());
        QList<QCheckBox *> perechi = d->findChildren<QCheckBox *>(u"pereche"_s);
        QCOMPARE(perechi.size(), 3);
        QVERIFY(!d->findChild<QPushButton *>(u"salveazaInvoirea"_s)->isEnabled());
        perechi.at(0)->click();
        perechi.at(2)->click();

        // Manual: a pair already listed only gets ticked; a new one comes ticked at the end.
        const auto manual = [&](const QString &clasa, const QString &disciplina) {
            apasa(d, u"adaugaManual"_s);
            auto *m = dialogDeschis(d, u"adaugaManualDialog"_s);
            QVERIFY(m);
            auto *c = m->findChild<QComboBox *>(u"clasaManual"_s);
            apasa(m, u"adaugaPereche"_s);   // nothing chosen yet: it stays open
            QVERIFY(m->isVisible());
            // findText() gives -1 for a text that is not in the list, which leaves nothing chosen.
            // The dialog then stays open, as in the step above, and the wait at the end of the
            // lambda reports the wrong text.
            c->setCurrentIndex(c->findText(clasa));
            auto *di = m->findChild<QComboBox *>(u"disciplinaManual"_s);
            di->setCurrentIndex(di->findText(disciplina));
            apasa(m, u"adaugaPereche"_s);
            QTRY_VERIFY(!m->isVisible());
        };
        // This pair was ticked above as 11|301. Choosing it again must neither add a fourth row
        // nor take the tick away.
        manual(u"a V-a A (a V-a A)"_s, u"Matematică"_s);
        QTRY_COMPARE(d->findChildren<QCheckBox *>(u"pereche"_s).size(), 3);
        manual(u"a V-a A (a V-a A)"_s, u"Informatică"_s);
        QTRY_COMPARE(d->findChildren<QCheckBox *>(u"pereche"_s).size(), 4);
        QVERIFY(d->findChildren<QCheckBox *>(u"pereche"_s).last()->isChecked());
        // A key is the class id, a bar and the subject id. The last one, 11|302, is the pair added
        // by hand, and the saved body below has it third, with class a V-a A and subject 302.
        QCOMPARE(d->stare().bifate, (QStringList{u"11|301"_s, u"12|302"_s, u"11|302"_s}));

        auto *inlocuitori = d->findChild<QListWidget *>(u"listaInlocuitor"_s);
        QCOMPARE(inlocuitori->count(), 4);   // the titular is left out
        alegeContineIs(inlocuitori, u"MIHAI"_s);
        QVERIFY(d->stare().inlocuitor.has_value());
        QCOMPARE(d->findChild<QPushButton *>(u"dataStart"_s)->text(), u"De la: 07.10.2025"_s);
        saveScreenshot(d, u"invoire_noua"_s);
        QVERIFY(d->findChild<QPushButton *>(u"salveazaInvoirea"_s)->isEnabled());
        apasa(d, u"salveazaInvoirea"_s);
        // A warning does not stop the save: the leave is stored, the dialog closes and the
        // server's remark is shown in the same message.
        QTRY_VERIFY(areSnackIs(ecran.get(), u"Salvată, cu avertizări: Titularul are deja o învoire"_s));
        const QJsonObject corp = m_demo.server.last(u"invoiri_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"id_cadre_titular"_s).toInt(), 201);
        QCOMPARE(corp.value(u"data_start"_s).toString(), u"2025-10-07"_s);
        const QJsonArray trimise = corp.value(u"perechi"_s).toArray();
        QCOMPARE(trimise.size(), 3);
        QCOMPARE(trimise.at(2).toObject().value(u"denumire_clasa"_s).toString(), u"a V-a A"_s);
        QCOMPARE(trimise.at(2).toObject().value(u"id_disciplina"_s).toInt(), 302);
        // Each pair becomes a leave of its own: the 2 already there and the 3 sent make 5. This
        // holds only while no earlier test has changed the number, and the three new ones stay in
        // the store for the tests that follow.
        QTRY_COMPARE(ecran->stare().invoiri.size(), 5);
        QTRY_VERIFY(!dialogDeschis<InvoireNouaDialog>(ecran.get(), u"invoireNouaDialog"_s));
    }

    // "schimbă" drops the substitute and the ticks; a late context of the old titular is dropped.
    void staleContextIsDropped()
    {
        auto ecran = ecranIncarcat();
        InvoireNouaDialog *d = deschideDialog(*ecran);
        QVERIFY(d);
        // The first titular's context is held back by 600, long enough for the second titular to
        // be chosen and answered before it arrives. The check of incarcareContext below makes sure
        // that the old request is really still on its way.
        m_demo.server.injectFault(u"invoiri_titular_context"_s,
                                  fault(200, R"({"success":true,"data":{"perechi":[{"id_clasa":1,"id_disciplina":1}]}})", 600));
        alegeInListaIs(d->findChild<QListWidget *>(u"listaTitular"_s), u"IONESCU ANDREEA"_s);
        QVERIFY(d->stare().incarcareContext);
        apasa(d, u"titularAlesSchimba"_s);
        QVERIFY(!d->stare().titular);
        alegeInListaIs(d->findChild<QListWidget *>(u"listaTitular"_s), u"DUMITRU ELENA"_s, true);
        QTRY_VERIFY(d->stare().context.has_value());
        // Without this wait the checks could pass merely because the old reply had not come yet.
        // The old context also has one pair, so the size would not tell them apart; the subject's
        // name does, since the injected pair has none.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(d->stare().titular->value(u"numele_prenumele"_s).toString(), u"DUMITRU ELENA"_s);
        QCOMPARE(d->stare().context->perechi.size(), 1);
        QCOMPARE(d->stare().context->perechi.first().value(u"denumire_disciplina"_s).toString(), u"Educație fizică"_s);
        // A tick and a substitute allow the save; "schimbă" on the titular drops both.
        d->findChildren<QCheckBox *>(u"pereche"_s).first()->click();
        alegeInListaIs(d->findChild<QListWidget *>(u"listaInlocuitor"_s), u"POPA ION"_s, true);
        QVERIFY(d->isVisible());   // Enter picked the row and pressed no button
        QVERIFY(d->findChild<QPushButton *>(u"salveazaInvoirea"_s)->isEnabled());
        apasa(d, u"titularAlesSchimba"_s);
        QVERIFY(!d->stare().inlocuitor);
        QVERIFY(d->stare().bifate.isEmpty());
        QVERIFY(!d->findChild<QPushButton *>(u"salveazaInvoirea"_s)->isEnabled());
        d->reject();
    }

    void tooFewTeachersOrAFailedLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        // One teacher is not enough, because a leave needs a titular and a different person as
        // substitute. The screen has to count them itself: the reply is a success in both status
        // and body.
        QTest::newRow("one teacher") << 200 << QByteArray(R"({"success":true,"data":{"cadre":[{"id_cadre":1}]}})")
                                     << u"Este nevoie de cel puțin 2 cadre asociate la clase în unitate."_s;
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Fără drept."})") << u"Fără drept."_s;
    }
    void tooFewTeachersOrAFailedLoad()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        auto ecran = ecranIncarcat();
        m_demo.server.injectFault(u"cadrecat_cadre_asociate"_s, fault(status, body));
        apasa(ecran.get(), u"invoireNoua"_s);
        QTRY_VERIFY(areSnackIs(ecran.get(), mesaj));
        // Searches by type, without a name, so that even a dialog created but not shown would be
        // found. The refusal must come before the dialog is built.
        QVERIFY(!ecran->findChild<InvoireNouaDialog *>());
    }

    // After a refusal the user should be able to correct and send again: the message appears on
    // the screen behind, while the dialog stays open with its tick and an active save button.
    void refusedSaveKeepsTheDialog()
    {
        auto ecran = ecranIncarcat();
        InvoireNouaDialog *d = deschideDialog(*ecran);
        alegeInListaIs(d->findChild<QListWidget *>(u"listaTitular"_s), u"DUMITRU ELENA"_s);
        QTRY_VERIFY(d->stare().context.has_value());
        d->findChildren<QCheckBox *>(u"pereche"_s).first()->click();
        alegeInListaIs(d->findChild<QListWidget *>(u"listaInlocuitor"_s), u"IONESCU ANDREEA"_s);
        m_demo.server.injectFault(u"invoiri_salveaza"_s, fault(200, R"({"success":false,"message":"Perioadă blocată."})"));
        apasa(d, u"salveazaInvoirea"_s);
        QTRY_VERIFY(areSnackIs(ecran.get(), u"Perioadă blocată."_s));
        QVERIFY(d->isVisible());
        QVERIFY(d->findChild<QPushButton *>(u"salveazaInvoirea"_s)->isEnabled());
        QCOMPARE(d->stare().bifate.size(), 1);
        d->reject();
    }

    // A leave begun (a titular chosen) asks before Esc drops it; nothing chosen, Esc closes.
    void escAsksAboutALeaveBegun()
    {
        auto ecran = ecranIncarcat();
        QPointer<InvoireNouaDialog> d = deschideDialog(*ecran);
        QVERIFY(d);
        // Text typed in the search field does not count as a leave begun, so Esc closes the dialog
        // with no question. It is the chosen titular that makes the difference in the second half.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cautaTitular"_s), u"popa"_s);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d);
        QVERIFY(!test_fixture::intrebarePlecare());

        d = deschideDialog(*ecran);
        QVERIFY(d);
        alegeInListaIs(d->findChild<QListWidget *>(u"listaTitular"_s), u"DUMITRU ELENA"_s);
        QTRY_VERIFY(d->stare().context.has_value());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        // The pointer is tested before it is used, because a wrong answer to the question would
        // have destroyed the dialog and left d null.
        QVERIFY(d && d->isVisible());
        QVERIFY(d->stare().titular.has_value());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d);
        QCOMPARE(cereriIs(m_demo.server, u"invoiri_salveaza"_s), 0);
    }

    // Esc and the close button while the save runs: the dialog waits for the answer, then
    // the screen reports it (a success closes the dialog, a refusal keeps the choices).
    void escAndCloseWaitForTheSave_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("ramane");
        QTest::newRow("accepted") << QByteArray(R"({"success":true,"data":{"avertizari":[]}})")
                                  << u"Învoirea a fost salvată."_s << false;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Perioadă blocată."})")
                                 << u"Perioadă blocată."_s << true;
    }
    void escAndCloseWaitForTheSave()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        QFETCH(bool, ramane);
        auto ecran = ecranIncarcat();
        QPointer<InvoireNouaDialog> d = deschideDialog(*ecran);
        QVERIFY(d);
        alegeInListaIs(d->findChild<QListWidget *>(u"listaTitular"_s), u"DUMITRU ELENA"_s);
        QTRY_VERIFY(d->stare().context.has_value());
        d->findChildren<QCheckBox *>(u"pereche"_s).first()->click();
        alegeInListaIs(d->findChild<QListWidget *>(u"listaInlocuitor"_s), u"IONESCU ANDREEA"_s);
        // The reply is held back so that Esc and the close button surely fall while the save is
        // running. The wait for salvare below confirms that it has started before the keys are
        // sent.
        m_demo.server.injectFault(u"invoiri_salveaza"_s, fault(200, raspuns, 1500));
        QCOMPARE(test_fixture::butonEnter(d)->objectName(), u"salveazaInvoirea"_s);
        apasa(d, u"salveazaInvoirea"_s);
        QTRY_VERIFY(d->stare().salvare);
        QTest::keyClick(d, Qt::Key_Escape); // every field is disabled while it saves
        test_fixture::inchideFereastra(d);
        QVERIFY(d && d->isVisible());
        QTRY_VERIFY(areSnackIs(ecran.get(), mesaj));
        // Compared once, without retrying: after a success the dialog must already be destroyed
        // when the message shows, and after a refusal it must still be there. On success d is
        // null, so the checks inside the if apply to the refusal alone.
        QCOMPARE(bool(d), ramane);
        if (ramane) {
            QVERIFY(d->isVisible());
            QCOMPARE(d->stare().bifate.size(), 1);
            d->reject();
        }
    }

    void cancelDeleteAndJournal()
    {
        auto ecran = ecranIncarcat();
        // Declining changes nothing; the deletion under recorded absences is refused.
        apasaIs(ecran.get(), randuriCuIs(ecran.get(), u"sterge"_s).first(), u"sterge"_s);
        confirmaIs(ecran.get(), u"confirmaSterge"_s, false);
        apasaIs(ecran.get(), randuriCuIs(ecran.get(), u"sterge"_s).first(), u"sterge"_s);
        confirmaIs(ecran.get(), u"confirmaSterge"_s, true);
        QTRY_VERIFY(areSnackIs(ecran.get(), u"Înlocuitorul a operat deja absențe"_s));
        // Two presses of the delete button but one request: the declined question sent nothing,
        // and the accepted one was refused by the server.
        QCOMPARE(cereriIs(m_demo.server, u"invoiri_sterge"_s), 1);

        apasaIs(ecran.get(), randuriCuIs(ecran.get(), u"jurnal"_s).first(), u"jurnal"_s);
        QDialog *jurnal = dialogDeschis(ecran.get(), u"jurnalInvoire"_s);
        QVERIFY(jurnal);
        QCOMPARE(jurnal->windowTitle(), u"Jurnal — a V-a A / Matematică"_s);
        kit::ListaCarduri *operatii = lista_fixture::lista(jurnal, u"listaJurnal"_s);
        QVERIFY(operatii);
        const QStringList randuri = lista_fixture::titluri(operatii);
        QCOMPARE(randuri.size(), 2);
        QCOMPARE(randuri.at(0), u"Absență · elev 5130412400012 · 2025-10-07"_s);   // the date as the server wrote it
        QCOMPARE(operatii->model()->rand(0).subtitlu, u"operat de CNP 1790509041047 la 2025-10-07 09:12:40"_s);
        QCOMPARE(operatii->model()->rand(0).icon, u"event_busy"_s);
        QVERIFY(randuri.at(1).startsWith(u"Ștergere · elev"_s));
        QCOMPARE(operatii->model()->rand(1).icon, u"delete"_s);
        QCOMPARE(operatii->model()->rand(1).culoareIcon, QColor(0xC6, 0x28, 0x28));
        saveScreenshot(jurnal, u"invoiri_jurnal"_s);
        // The keyboard reaches the operations.
        QTRY_VERIFY(jurnal->isActiveWindow());
        QVERIFY(lista_fixture::tabPana(jurnal->findChild<QPushButton *>(u"inchideJurnal"_s), operatii->vedere()));
        operatii->setRandCurent(0);
        QTest::keyClick(operatii->vedere(), Qt::Key_Down);
        QCOMPARE(operatii->randCurent(), 1);
        apasa(jurnal, u"inchideJurnal"_s);

        // Counted just before the cancel and compared with active - 1, because the number of
        // running leaves depends on what the earlier tests saved.
        const qsizetype active = randuriCuIs(ecran.get(), u"anuleaza"_s).size();
        apasaIs(ecran.get(), randuriCuIs(ecran.get(), u"anuleaza"_s).first(), u"anuleaza"_s);
        confirmaIs(ecran.get(), u"confirmaAnuleaza"_s, true);
        QTRY_VERIFY(areSnackIs(ecran.get(), u"Învoirea a fost anulată."_s));
        // The list is loaded again after the cancel and may be short or empty for a moment.
        // value(0) then gives an empty text, so the wait goes on, where at(0) would stop the
        // program.
        QTRY_COMPARE(chipuriIs(ecran.get()).value(0), u"anulată"_s);
        QTRY_COMPARE(randuriCuIs(ecran.get(), u"anuleaza"_s).size(), active - 1);
    }

    void emptyJournal()
    {
        auto ecran = ecranIncarcat();
        // By the row's menu, from the keyboard.
        QVERIFY(lista_fixture::dinMeniu(listaIs(ecran.get()), randuriCuIs(ecran.get(), u"jurnal"_s).last(),
                                        u"Jurnal operații"_s));
        QDialog *jurnal = dialogDeschis(ecran.get(), u"jurnalInvoire"_s);
        QVERIFY(jurnal);
        QVERIFY(jurnal->findChild<QLabel *>(u"jurnalGol"_s));
        jurnal->reject();
    }

    // The newest reload wins: an older reply arriving later is dropped.
    void newestReloadWins()
    {
        auto ecran = ecranIncarcat();
        m_demo.server.clearRequests();
        // The first reload is given an empty list, held back until after the second one has its
        // normal answer. If the screen took replies in the order they arrive, the list would end
        // up empty.
        m_demo.server.injectFault(u"invoiri_lista"_s, fault(200, R"({"success":true,"data":{"invoiri":[]}})", 600));
        apasa(ecran.get(), u"reincarca"_s);
        // Waits until the first request has reached the server before the second press. Otherwise
        // it would not be certain that the older reload is the one that gets the delayed reply.
        QTRY_COMPARE(m_demo.server.requests().count(), 1);
        apasa(ecran.get(), u"reincarca"_s);
        QTRY_COMPARE(m_demo.server.requests().count(), 2);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarcare);
        QVERIFY(!ecran->stare().invoiri.isEmpty());
    }

    void statementFollowsTheFilters()
    {
        auto ecran = ecranIncarcat();
        m_deschise.clear();
        auto *status = ecran->findChild<QComboBox *>(u"status"_s);
        QVERIFY(alegeInLista(status, status->itemText(status->findData(u"anulate"_s))));
        apasa(ecran.get(), u"raportPdf"_s);
        // Both conditions are needed: before the work starts pdf is false too, and only the file's
        // path shows that a statement has been made.
        QTRY_VERIFY(!ecran->stare().pdf && !ecran->ultimulFisier().isEmpty());
        const QFileInfo fisier(ecran->ultimulFisier());
        QVERIFY(fisier.fileName().startsWith(u"invoiri_"_s));
        QVERIFY(fisier.fileName().endsWith(u".pdf"_s));
        QCOMPARE(m_deschise.size(), 1);
        QFile f(fisier.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // With "-" for both names, pdftotext reads the PDF from its input and writes the text to
        // its output, so no further file is needed. The content is thus checked by a program
        // independent of the one that made it.
        const outside_tool::Result text = outside_tool::run(u"pdftotext"_s, {u"-"_s, u"-"_s}, f.readAll());
        VERIDAN_CHECK_TOOL(text);
        const QString t = QString::fromUtf8(text.out);
        QVERIFY2(t.contains(u"Filtre aplicate: situația: anulate"_s), qPrintable(t));
        // The total is taken from the screen's own filtered list and not written as a number,
        // because cancelDeleteAndJournal() has cancelled a further leave by now.
        QVERIFY(t.contains(u"Total: "_s + QString::number(ecran->_invoiriFiltrate().size()) + u" învoiri."_s));
        QVERIFY(t.contains(u"ȘCOALA GIMNAZIALĂ NR. 1 DEMO"_s));
    }
};

QTEST_MAIN(TstInvoiriScreen)
#include "tst_invoiri_screen.moc"
