/*
 * Runs the dialogs and follow-up work around a record list: inform, confirm a deletion, read
 * fields for editing, save and reload. Dialogs are opened without blocking, so their answers
 * arrive through signals, and the asynchronous steps are coroutines. A screen can be destroyed
 * during any wait, so each coroutine holds it through a QPointer and checks that pointer before
 * touching the screen or reloading. Failures caught here end as a red snack bar.
 */
#include "screens/overprint/overprint_ui.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "screens/overprint/dialog_date_overprint.h"
#include "widgets/cereri_noi.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <exception>

using namespace Qt::StringLiterals;

namespace overprint_ui {

namespace {

const QColor kVerdeOverprintUi(0xFF4CAF50);
const QColor kRosuOverprintUi(0xFFF44336);

// One try covers both steps, so a reload that fails is reported like a failed deletion. The
// parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> stergeApoiReincarca(QPointer<QWidget> ecran, std::function<QCoro::Task<>()> sterge,
                                  std::function<QCoro::Task<>()> reincarca)
{
    try {
        co_await sterge();
        if (ecran)
            co_await reincarca();
    } catch (const std::exception &error) {
        if (ecran)
            kit::snack(ecran, mesajEroare(error), kRosuOverprintUi);
    }
}

} // namespace

void informare(QWidget *parent, const QString &titlu, const QString &text, const QString &nume)
{
    auto *box = new QMessageBox(QMessageBox::Information, titlu, text, QMessageBox::NoButton, parent);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(u"Închide"_s, QMessageBox::AcceptRole);
    box->open();
}

void confirmaStergere(QWidget *parent, const QString &titlu, const QJsonObject &d, const QString &nume,
                      std::function<void()> sterge)
{
    auto *box = new QMessageBox(QMessageBox::Question, titlu,
                                json::text(d, u"nume") + u' ' + json::text(d, u"prenume") + u" ("_s
                                    + json::text(d, u"cnp") + u')',
                                QMessageBox::NoButton, parent);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *renunta = box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *da = box->addButton(u"Șterge"_s, QMessageBox::DestructiveRole);
    kit::varianta(da, kit::Varianta::pericol);
    // Comparing the clicked button, not the result code, makes Escape or closing the window count
    // as a refusal. With `parent` as context, the handler is dropped when the parent dies.
    QObject::connect(box, &QMessageBox::finished, parent, [box, da, sterge = std::move(sterge)](int) {
        if (box->clickedButton() == da)
            sterge();
    });
    box->open();
    // Space on the first focus declines: only a click or a Tab reaches "Șterge".
    renunta->setFocus(Qt::OtherFocusReason);
}

void stergeSiReincarca(QWidget *ecran, const QString &titlu, const QJsonObject &inregistrare, const QString &nume,
                       std::function<QCoro::Task<>()> sterge, std::function<QCoro::Task<>()> reincarca)
{
    confirmaStergere(ecran, titlu, inregistrare, nume,
                     [ecran, sterge = std::move(sterge), reincarca = std::move(reincarca)] {
                         // The coroutine gets its own copies of both functions, since this lambda
                         // goes away with the dialog while the deletion may still be running.
                         stergeApoiReincarca(ecran, sterge, reincarca);
                     });
}

QCoro::Task<std::optional<QList<QJsonObject>>> campuriPentruDialog(QWidget *ecran, QCoro::Task<QList<QJsonObject>> citire)
{
    const QPointer<QWidget> self(ecran);
    QList<QJsonObject> campuri;
    try {
        campuri = co_await std::move(citire);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(ecran, mesajEroare(error), kRosuOverprintUi);
        co_return std::nullopt;
    }
    // The read may finish after the user has moved to another page; opening a dialog over a hidden
    // screen would surprise them, so the fields are discarded.
    if (!self || !ecran->isVisible())
        co_return std::nullopt;
    co_return campuri;
}

QCoro::Task<> salveazaSiReincarca(QWidget *ecran, QPointer<DialogDateOverprint> dialog,
                                  std::function<QCoro::Task<>()> operatie, std::function<QCoro::Task<>()> reincarca)
{
    const QPointer<QWidget> self(ecran);
    // The result is tested together with `self` after the wait: without a completed save there is
    // neither a message nor a reload.
    const bool salvat = co_await salveazaDinDialog(dialog, std::move(operatie));
    if (!salvat || !self)
        co_return;
    kit::snack(ecran, u"Salvat."_s, kVerdeOverprintUi);
    co_await reincarca();
}

} // namespace overprint_ui
