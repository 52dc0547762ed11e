/*
 * Drives dialogs with real key and mouse events to pin down what Enter, Esc and the close button
 * do in them. Helpers build a plain dialog, a save dialog and a save that stays suspended until
 * the test releases it, so the state during a save can be examined. The cases open a dialog, wait
 * until it is exposed, send input and then read the `finished` code, the awaited answer or the
 * value handed over. Expected results sit in data rows, where -1 stands for a dialog that stays
 * open.
 */
#include "widgets/regula_dialog.h"

#include "app/startup.h"
#include "foundation/api_errors.h"
#include "support/dialog_fixture.h"
#include "widgets/alege_data.h"
#include "widgets/confirma_actiune.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialoguri_cont.h"
#include "widgets/selector_data.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// A dialog with one field, a declining and a proceeding button in a plain row, built the way
// many screens build theirs; which of them the code marks default is the case's choice.
struct DialogSimplu
{
    // Turns null when the dialog deletes itself on closing. The three raw pointers below are its
    // children and dangle from then on.
    QPointer<QDialog> dialog;
    QLineEdit *camp = nullptr;
    QPushButton *anuleaza = nullptr;
    QPushButton *salveaza = nullptr;
};

DialogSimplu dialogSimplu(const QString &textRenunta, bool implicitSalveaza, bool implicitAnuleaza)
{
    DialogSimplu s;
    s.dialog = new QDialog;
    s.dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *col = new QVBoxLayout(s.dialog);
    s.camp = new QLineEdit(s.dialog);
    col->addWidget(s.camp);
    auto *rand = new QHBoxLayout;
    s.anuleaza = new QPushButton(textRenunta, s.dialog);
    s.salveaza = new QPushButton(u"Salvează"_s, s.dialog);
    rand->addWidget(s.anuleaza);
    rand->addWidget(s.salveaza);
    col->addLayout(rand);
    QObject::connect(s.anuleaza, &QPushButton::clicked, s.dialog, &QDialog::reject);
    QObject::connect(s.salveaza, &QPushButton::clicked, s.dialog, &QDialog::accept);
    // The order matters when both flags are true: a dialog has one default button, so the
    // declining one, marked last, takes the default from the proceeding one.
    s.salveaza->setDefault(implicitSalveaza);
    s.anuleaza->setDefault(implicitAnuleaza);
    return s;
}

// A save the test answers when it chooses (`deschide`): it records what it was given.
class SalvareTinuta final : public QObject
{
    Q_OBJECT
public:
    // Gains one entry per save started, so its size also counts the saves.
    QStringList primite;
    // Empty means that the save succeeds; otherwise this is the text it fails with.
    QString refuz;
    void deschide() { Q_EMIT deschisa(); }
Q_SIGNALS:
    void deschisa();
};

// The returned lambda is a coroutine whose captures live in the closure, not in the coroutine
// frame. The stored function, the `SalvareTinuta` and the field must therefore all stay alive
// until the save ends.
std::function<QCoro::Task<>()> salvareTinuta(SalvareTinuta &s, QLineEdit *camp)
{
    return [&s, camp]() -> QCoro::Task<> {
        // Recorded before the first suspension, so a test can check it right after the key that
        // starts the save.
        s.primite.append(camp->text());
        co_await qCoro(&s, &SalvareTinuta::deschisa);
        // Read only after the signal, so the outcome is settled when the save is released, not
        // when it starts.
        if (!s.refuz.isEmpty())
            throw ApiMesajError(s.refuz);
    };
}

// `camp` is an output: it receives the new field, which the dialog owns as its child.
kit::DialogSalvare *dialogSalvare(QLineEdit *&camp)
{
    auto *d = new kit::DialogSalvare(u"Editare"_s, 300, nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    camp = new QLineEdit(d);
    camp->setObjectName(u"nume"_s);
    d->continut()->addWidget(camp);
    return d;
}

void arata(QDialog *d, QWidget *focus)
{
    // `open()` returns at once instead of running a nested event loop as `exec()` would, which
    // leaves the test free to send the keys itself.
    d->open();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    focus->setFocus();
}

} // namespace

class TestRegulaDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startup::applyTheme(*qApp); }

    // Plain dialogs: Enter goes to the proceeding button the code marked, never to a declining
    // one, and to nothing when nothing proceeds; focus on a declining button does not move it.
    void enterInPlainDialog_data()
    {
        QTest::addColumn<QString>("renunta");
        QTest::addColumn<bool>("implicitSalveaza");
        QTest::addColumn<bool>("implicitAnuleaza");
        QTest::addColumn<bool>("focusPeRenunta");
        QTest::addColumn<int>("rezultat"); // -1: still open
        QTest::newRow("proceeding marked") << u"Anulează"_s << true << false << false << int(QDialog::Accepted);
        QTest::newRow("nothing marked") << u"Anulează"_s << false << false << false << -1;
        QTest::newRow("declining marked") << u"Renunță"_s << false << true << false << -1;
        QTest::newRow("declining in the first person") << u"Renunț"_s << false << true << false << -1;
        // Both flags are set and the declining button is marked last. The -1 shows that Enter does
        // not fall back to the proceeding button once its mark has been taken away.
        QTest::newRow("declining marked after") << u"Închide"_s << true << true << false << -1;
        // The ampersand marks a mnemonic, so this row also covers a label whose raw text differs
        // from the word shown.
        QTest::newRow("focus on the declining") << u"&Nu"_s << true << false << true << int(QDialog::Accepted);
    }
    void enterInPlainDialog()
    {
        QFETCH(QString, renunta);
        QFETCH(bool, implicitSalveaza);
        QFETCH(bool, implicitAnuleaza);
        QFETCH(bool, focusPeRenunta);
        QFETCH(int, rezultat);
        DialogSimplu s = dialogSimplu(renunta, implicitSalveaza, implicitAnuleaza);
        QSignalSpy gata(s.dialog.data(), &QDialog::finished);
        arata(s.dialog, focusPeRenunta ? static_cast<QWidget *>(s.anuleaza) : s.camp);
        // Checked once the dialog is exposed. It holds also in the rows where the builder marked
        // this very button, so the mark must be gone by then.
        QVERIFY(!s.anuleaza->isDefault());
        // Push buttons inside a dialog are auto-default unless told otherwise, and such a button
        // would take over Enter on receiving the focus.
        QVERIFY(!s.anuleaza->autoDefault());
        QTest::keyClick(focusPeRenunta ? static_cast<QWidget *>(s.anuleaza) : s.camp, Qt::Key_Return);
        if (rezultat < 0) {
            QVERIFY(s.dialog && s.dialog->isVisible());
            QCOMPARE(gata.count(), 0);
            // The dialog was never closed, so delete-on-close has not fired and the test frees it
            // by hand.
            delete s.dialog;
            return;
        }
        // Compared without waiting: the key event itself must finish the dialog. The spy keeps its
        // own record, readable even after the dialog is gone.
        QCOMPARE(gata.count(), 1);
        QCOMPARE(gata.first().first().toInt(), rezultat);
    }

    // A button box: its accept role is the default, a reject role never; Esc declines.
    void buttonBoxRoles()
    {
        auto *d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        auto *col = new QVBoxLayout(d);
        auto *camp = new QLineEdit(d);
        col->addWidget(camp);
        auto *cutie = new QDialogButtonBox(d);
        QPushButton *inchide = cutie->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
        QPushButton *aplica = cutie->addButton(u"Aplică"_s, QDialogButtonBox::AcceptRole);
        // Marks the declining button on purpose, so that the checks below prove the role outweighs
        // the mark.
        inchide->setDefault(true);
        col->addWidget(cutie);
        QObject::connect(cutie, &QDialogButtonBox::accepted, d, &QDialog::accept);
        QObject::connect(cutie, &QDialogButtonBox::rejected, d, &QDialog::reject);
        arata(d, camp);
        QCOMPARE(test_fixture::butonEnter(d), aplica);
        QVERIFY(kit::butonDeRenuntare(inchide));
        QVERIFY(!kit::butonDeRenuntare(aplica));
        QSignalSpy gata(d, &QDialog::finished);
        QTest::keyClick(camp, Qt::Key_Escape);
        QCOMPARE(gata.count(), 1);
        QCOMPARE(gata.first().first().toInt(), int(QDialog::Rejected));
    }

    // A destructive step in the accept role (a delete question built on a button box) is never
    // the default, marked by the code or not: Enter in the dialog deletes nothing.
    void destructiveAcceptIsNeverDefault_data()
    {
        QTest::addColumn<bool>("marcat");
        // `QDialogButtonBox` promotes its first accept button to default on showing when no button
        // is marked, so even this row has a default to be taken away.
        QTest::newRow("alone in the accept role") << false;
        QTest::newRow("marked default by the code") << true;
    }
    void destructiveAcceptIsNeverDefault()
    {
        QFETCH(bool, marcat);
        auto *d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        auto *col = new QVBoxLayout(d);
        auto *camp = new QLineEdit(d);
        col->addWidget(camp);
        auto *cutie = new QDialogButtonBox(d);
        cutie->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
        QPushButton *sterge = cutie->addButton(u"Șterge"_s, QDialogButtonBox::AcceptRole);
        // The danger variant is what sets this button apart from the ordinary accept button in
        // `buttonBoxRoles`, which does become the default.
        kit::varianta(sterge, kit::Varianta::pericol);
        if (marcat)
            sterge->setDefault(true);
        col->addWidget(cutie);
        QObject::connect(cutie, &QDialogButtonBox::accepted, d, &QDialog::accept);
        QObject::connect(cutie, &QDialogButtonBox::rejected, d, &QDialog::reject);
        QSignalSpy gata(d, &QDialog::finished);
        arata(d, camp);
        QVERIFY(!sterge->isDefault());
        QVERIFY(!sterge->autoDefault());
        QTest::keyClick(camp, Qt::Key_Return);
        // No `finished` at all means that Enter neither deleted nor declined.
        QCOMPARE(gata.count(), 0);
        QVERIFY(d->isVisible());
        delete d;
    }

    // The save dialog: Enter saves what was typed, Esc sends nothing.
    void saveDialogKeys_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<bool>("trimis");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }
    void saveDialogKeys()
    {
        QFETCH(int, tasta);
        QFETCH(bool, trimis);
        QLineEdit *camp = nullptr;
        QPointer<kit::DialogSalvare> d = dialogSalvare(camp);
        SalvareTinuta salvare;
        d->setSalvare(salvareTinuta(salvare, camp));
        arata(d, camp);
        QTest::keyClicks(camp, u"Ana"_s);
        QSignalSpy gata(d.data(), &QDialog::finished);
        // The keypad's Enter is a separate key code and arrives with the keypad modifier, so it is
        // sent as a keyboard would send it.
        QTest::keyClick(camp, Qt::Key(tasta), tasta == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Checked without waiting, since the save has to start within the key event itself. For
        // Esc the list must stay empty although "Ana" was typed.
        QCOMPARE(salvare.primite, trimis ? QStringList{u"Ana"_s} : QStringList{});
        if (!trimis) {
            QCOMPARE(gata.count(), 1);
            QCOMPARE(gata.first().first().toInt(), int(QDialog::Rejected));
            return;
        }
        // The save is suspended until `deschide()`, which makes the running state visible here.
        QVERIFY(d->salveazaAcum());
        salvare.deschide();
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(gata.first().first().toInt(), int(QDialog::Accepted));
    }

    // While the save runs, Esc and the close button are refused and "Anulează" is off; the
    // dialog then reports the answer: closes on success, keeps the typed text on a refusal.
    void escAndCloseWaitForTheSave_data()
    {
        QTest::addColumn<bool>("inchidere"); // the close button, else Esc
        // Doubles as the outcome of the case: an empty text means that the save is accepted.
        QTest::addColumn<QString>("refuz");
        QTest::newRow("Esc, accepted") << false << QString();
        QTest::newRow("Esc, refused") << false << u"Numele există deja."_s;
        QTest::newRow("close button, accepted") << true << QString();
        QTest::newRow("close button, refused") << true << u"Numele există deja."_s;
    }
    void escAndCloseWaitForTheSave()
    {
        QFETCH(bool, inchidere);
        QFETCH(QString, refuz);
        QLineEdit *camp = nullptr;
        QPointer<kit::DialogSalvare> d = dialogSalvare(camp);
        SalvareTinuta salvare;
        salvare.refuz = refuz;
        d->setSalvare(salvareTinuta(salvare, camp));
        arata(d, camp);
        QTest::keyClicks(camp, u"Ana"_s);
        QSignalSpy gata(d.data(), &QDialog::finished);
        QTest::keyClick(camp, Qt::Key_Return);
        // Proves that a save is under way before the attempts to close; otherwise a refused Esc
        // would show nothing.
        QCOMPARE(salvare.primite.size(), 1);
        // Found by its object name, so renaming the button in the dialog breaks this lookup.
        auto *anuleaza = d->findChild<QPushButton *>(u"anuleaza"_s);
        QVERIFY(!anuleaza->isEnabled());
        if (inchidere)
            test_fixture::inchideFereastra(d);
        else
            QTest::keyClick(camp, Qt::Key_Escape);
        // The pointer is tested first because a dialog that had closed would delete itself and
        // leave it null.
        QVERIFY(d && d->isVisible());
        QCOMPARE(gata.count(), 0);
        QTest::keyClick(camp, Qt::Key_Return); // a second Enter sends nothing more
        QCOMPARE(salvare.primite.size(), 1);
        salvare.deschide();
        if (refuz.isEmpty()) {
            QTRY_COMPARE(gata.count(), 1);
            QCOMPARE(gata.first().first().toInt(), int(QDialog::Accepted));
            return;
        }
        // The text thrown by the save must reach the dialog unchanged. The wait allows for the
        // coroutine to resume and report.
        QTRY_COMPARE(d->eroare(), refuz);
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), u"Ana"_s);
        QVERIFY(anuleaza->isEnabled());
        // Still no `finished`, so the earlier attempt to close was dropped, not put off until the
        // save ended.
        QCOMPARE(gata.count(), 0);
        // With the save over, Esc and the close button decline again.
        if (inchidere)
            test_fixture::inchideFereastra(d);
        else
            QTest::keyClick(camp, Qt::Key_Escape);
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(gata.first().first().toInt(), int(QDialog::Rejected));
    }

    // The day dialog: Enter picks the typed day, does nothing while the text is no day; Esc
    // declines.
    void dayDialogKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tasta");
        QTest::addColumn<QDate>("aleasa"); // invalid: none
        QTest::addColumn<bool>("deschis");
        // The day lies inside the limits of 1 September 2025 to 31 August 2026 used below, so
        // Enter emits it and closes the dialog.
        QTest::newRow("Enter, a day") << u"15.03.2026"_s << int(Qt::Key_Return) << QDate(2026, 3, 15) << false;
        // February 2026 has 28 days, so this text is no date: nothing is emitted and the dialog
        // stays open.
        QTest::newRow("Enter, no day") << u"31.02.2026"_s << int(Qt::Key_Return) << QDate() << true;
        // The typed day is valid, so the missing signal is due to Esc alone.
        QTest::newRow("Esc") << u"15.03.2026"_s << int(Qt::Key_Escape) << QDate() << false;
    }
    void dayDialogKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, tasta);
        QFETCH(QDate, aleasa);
        QFETCH(bool, deschis);
        // The starting day, 10 January 2026, differs from the typed one, so a picked 15 March can
        // only come from the keys.
        QPointer<kit::DialogData> d =
            new kit::DialogData(u"Ziua"_s, LimiteData{QDate(2025, 9, 1), QDate(2026, 8, 31)}, QDate(2026, 1, 10), nullptr);
        QSignalSpy ales(d.data(), &kit::DialogData::aleasa);
        auto *camp = d->camp()->findChild<QLineEdit *>();
        QVERIFY(camp);
        arata(d, camp);
        // Selects the text already in the field, so that typing replaces it instead of adding to
        // it.
        camp->selectAll();
        QTest::keyClicks(camp, text);
        QTest::keyClick(camp, Qt::Key(tasta));
        QCOMPARE(ales.count(), aleasa.isValid() ? 1 : 0);
        if (aleasa.isValid())
            QCOMPARE(ales.first().first().toDate(), aleasa);
        // A deleted dialog and a hidden one both count as closed.
        QCOMPARE(bool(d && d->isVisible()), deschis);
        // Frees the dialog in the row that leaves it open; where the pointer is already null,
        // deleting it does nothing.
        delete d;
    }

    // The question dialogs: Enter proceeds where a step can be undone, does nothing before a
    // destructive one, and never declines; Esc declines.
    void questionKeys_data()
    {
        // Chooses the function called below: 1 and 2 share one call that differs only in its
        // danger flag, while 3 is the call of 0 with a red colour added.
        QTest::addColumn<int>("fel"); // 0: confirma, 1: confirmaActiune, 2: confirmaActiune with danger, 3: confirma in red
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("raspuns"); // -1: still open, 0: no, 1: yes
        QTest::newRow("question, Enter") << 0 << int(Qt::Key_Return) << 1;
        QTest::newRow("question, Esc") << 0 << int(Qt::Key_Escape) << 0;
        QTest::newRow("action, Enter") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("action, Esc") << 1 << int(Qt::Key_Escape) << 0;
        QTest::newRow("destructive, Enter") << 2 << int(Qt::Key_Return) << -1;
        QTest::newRow("destructive, Esc") << 2 << int(Qt::Key_Escape) << 0;
        QTest::newRow("red question, Enter") << 3 << int(Qt::Key_Return) << -1;
        QTest::newRow("red question, Esc") << 3 << int(Qt::Key_Escape) << 0;
    }
    void questionKeys()
    {
        QFETCH(int, fel);
        QFETCH(int, tasta);
        QFETCH(int, raspuns);
        QWidget ecran;
        ecran.show();
        // The coroutine holds its own share, so the place it writes to survives even if a failed
        // check ends this function early.
        const auto raspunsPrimit = std::make_shared<std::optional<bool>>();
        const std::optional<bool> &da = *raspunsPrimit;
        // The lambda captures nothing and takes its data as parameters. Its closure is a temporary
        // that dies with this statement while the coroutine is still suspended, whereas parameters
        // are copied into the coroutine frame.
        [](QWidget *ecran, int fel, std::shared_ptr<std::optional<bool>> da) -> QCoro::Task<> {
            // Two statements: GCC loses a co_await written in an operand of ?: in optimised builds.
            if (fel == 0)
                *da = co_await kit::confirma(ecran, u"intrebare"_s, u"Titlu"_s, u"Text"_s, u"Da"_s, u"Nu"_s);
            else if (fel == 3)
                *da = co_await kit::confirma(ecran, u"intrebare"_s, u"Titlu"_s, u"Text"_s, u"Șterge"_s, u"Nu"_s,
                                             QColor(0xC6, 0x28, 0x28));
            else
                *da = co_await kit::confirmaActiune(ecran, u"Titlu"_s, u"Text"_s, u"Șterge"_s, fel == 2);
        }(&ecran, fel, raspunsPrimit);
        QDialog *d = nullptr;
        // The macro evaluates its expression repeatedly, so the assignment inside looks for the
        // dialog again until one is found.
        QTRY_VERIFY((d = test_fixture::dialogActiv()));
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Keys go where a keyboard would send them: to the focused child, or to the dialog itself
        // when no child has the focus.
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key(tasta));
        if (raspuns < 0) {
            QVERIFY(d->isVisible());
            // Enter has given no answer at all, which is different from answering no.
            QVERIFY(!da);
            ecran.close(); // the dialog goes with its screen and answers no
            delete d;
            // Waits for the coroutine to finish with a no, so it is not left suspended when the
            // test returns.
            QTRY_COMPARE(da, std::optional<bool>(false));
            return;
        }
        // Only 0 and 1 get here, as the -1 rows returned above: 1 expects true and 0 expects
        // false.
        QTRY_COMPARE(da, std::optional<bool>(raspuns == 1));
    }

    // A question of a named width keeps it whatever its text: a short one does not shrink the
    // box, a long one wraps inside it, and both buttons stay in view and answer.
    void questionOfAWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("confirmat");
        QTest::newRow("short, confirmed") << u"Anulezi?"_s << true;
        // Four copies of the sentence are much too long for a single line of the box, so the label
        // has to wrap.
        QTest::newRow("long, declined")
            << QString(u"Se anulează completarea pentru Popescu Ion, 03.03.2026 – 07.03.2026, concediu de odihnă. "_s)
                   .repeated(4)
            << false;
    }
    void questionOfAWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, confirmat);
        QWidget ecran;
        // Much wider than the 460 asked for below, so the screen's size is not what limits the
        // box.
        ecran.resize(1200, 800);
        ecran.show();
        const auto raspunsPrimit = std::make_shared<std::optional<bool>>();
        const std::optional<bool> &da = *raspunsPrimit;
        [](QWidget *ecran, QString text, std::shared_ptr<std::optional<bool>> da) -> QCoro::Task<> {
            *da = co_await kit::confirma(ecran, u"intrebare"_s, u"Anulare"_s, text, u"Anulează"_s, u"Renunță"_s,
                                         QColor(0xC6, 0x28, 0x28), true, 460);
        }(&ecran, text, raspunsPrimit);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = test_fixture::dialogActiv()));
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QTRY_COMPARE(d->width(), 460);
        // This is the name `QMessageBox` gives its text label, so the lookup relies on the
        // question being built on that class.
        auto *eticheta = d->findChild<QLabel *>(u"qt_msgbox_label"_s);
        QVERIFY(eticheta);
        // `QRect::right()` is the last column inside the rectangle. In a box 460 wide the columns
        // run from 0 to 459, so 459 is the largest value that passes.
        QVERIFY(eticheta->geometry().right() < d->width());
        QVERIFY(eticheta->geometry().bottom() < d->height());
        QCOMPARE(eticheta->text(), text);
        auto *ok = d->findChild<QPushButton *>(u"confirma"_s);
        auto *nu = d->findChild<QPushButton *>(u"anuleaza"_s);
        for (QPushButton *b : {ok, nu}) {
            QVERIFY(b && b->isVisible());
            // A button's own position is relative to its direct parent, so its corner is mapped
            // into the dialog's coordinates before the two rectangles are compared.
            const QRect r(b->mapTo(d, QPoint(0, 0)), b->size());
            QVERIFY2(d->rect().contains(r), qPrintable(QString::number(r.right())));
        }
        QTest::mouseClick(confirmat ? ok : nu, Qt::LeftButton);
        QTRY_COMPARE(da, std::optional<bool>(confirmat));
    }

    // The account dialogs: Enter in a field hands over what was typed, Esc nothing.
    void accountDialogKeys_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<QString>("predat");
        QTest::newRow("Enter") << int(Qt::Key_Return) << u"ana@scoala.ro"_s;
        // `primit` starts empty, so an empty expectation means that the address typed was not
        // handed over.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << QString();
    }
    void accountDialogKeys()
    {
        QFETCH(int, tasta);
        QFETCH(QString, predat);
        QString primit;
        // The callback writes to a local by reference, so the dialog must not outlive this
        // function; the delete at the end sees to that.
        QPointer<QDialog> d = kit::dialogEmailRecuperare(nullptr, QString(), [&](QString e) { primit = e; });
        auto *camp = d->findChild<QLineEdit *>();
        arata(d, camp);
        QTest::keyClicks(camp, u"ana@scoala.ro"_s);
        QTest::keyClick(camp, Qt::Key(tasta));
        // Compared without waiting: the address must be handed over during the key event.
        QCOMPARE(primit, predat);
        // Either ending will do, since the dialog may be deleted on closing or merely hidden.
        QTRY_VERIFY(!d || !d->isVisible());
        delete d;
    }
};

QTEST_MAIN(TestRegulaDialog)
#include "tst_regula_dialog.moc"
