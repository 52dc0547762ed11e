/*
 * Shared pieces for screens that list documents and for their form dialogs: layout helpers, a save
 * row, and coroutines that wait for an answer and then act on it. The coroutines hold the screen
 * or dialog in a QPointer across a wait where they need it afterwards, since either can be
 * destroyed meanwhile. Replies from the back office are judged by the same strict test of their
 * success field, whether the outcome is thrown into a form or shown as a note.
 */
#include "screens/documente_word/documente_ui.h"

#include "platform/system/app_error.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/file_picker_helper.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documente_ui {

QToolButton *butonPictograma(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                             QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setToolTip(tooltip);
    b->setIcon(kit::pictograma(icon, culoare, 20));
    // Auto-raise leaves the button flat until the mouse is over it.
    b->setAutoRaise(true);
    return b;
}

QVBoxLayout *corpSubLinie(QWidget *ecran, QVBoxLayout *root)
{
    auto *linie = kit::linieSeparare(ecran);
    root->addWidget(linie);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the body the height left under the rows above it; root takes
    // ownership of the layout.
    root->addLayout(corp, 1);
    return corp;
}

void marcheazaModificat(QWidget *formular)
{
    // A null form, or one without a guard among its descendants, is left alone.
    if (auto *garda = formular ? formular->findChild<kit::GardaModificari *>() : nullptr)
        garda->marcheazaModificat();
}

RandSalvare randSalvare(QDialog *dialog, QVBoxLayout *col, const QString &text, const QString &nume)
{
    QLabel *eroare = kit::eroareSalvare(dialog);
    col->addWidget(eroare);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, col);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *actiune = kit::butonSubsol(butoane, text, QDialogButtonBox::AcceptRole, nume);
    // Only the cancel button is connected here; the action button goes back to the caller, who
    // decides what a click does before the dialog may close.
    QObject::connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    return {actiune, eroare};
}

QCoro::Task<bool> acceptat(QDialog *dialog)
{
    QPointer<QDialog> viu(dialog);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (viu)
        viu->deleteLater();
    co_return rezultat == QDialog::Accepted;
}

void refuzCaEroare(const QJsonObject &reply)
{
    // Only a JSON true passes: a missing field, the number 1 or the text "true" all end in the
    // throw.
    if (reply.value(u"success"_s) != QJsonValue(true))
        throw AppError(reply.value(u"message"_s).toString());
}

bool arataRaspuns(QWidget *ecran, const QJsonObject &reply, int ms)
{
    const bool ok = reply.value(u"success"_s) == QJsonValue(true);
    kit::snack(ecran, reply.value(u"message"_s).toString(), ok ? contracte_ui::kVerde : contracte_ui::kRosu, ms);
    return ok;
}

QCoro::Task<std::optional<QJsonObject>> stergeConfirmat(QWidget *ecran, QString nume, QString text,
                                                        std::function<QCoro::Task<QJsonObject>()> sterge)
{
    QPointer<QWidget> viu(ecran);
    const bool da = co_await kit::confirma(ecran, std::move(nume), u"Confirmă ștergerea"_s, std::move(text),
                                           u"Șterge"_s, u"Anulează"_s, contracte_ui::kRosu);
    // Declining and losing the screen give the same empty result, and in both cases the request is
    // not sent.
    if (!viu || !da)
        co_return std::nullopt;
    // The callback was taken by value, so it and what it captured stay alive in the coroutine
    // while the request runs.
    const QJsonObject reply = co_await sterge();
    // The request has already been answered here, so an empty result does not prove that nothing
    // was deleted; it only tells the caller that there is no screen left to update.
    if (!viu)
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<> salveazaDescarcarea(QWidget *ecran, std::optional<QByteArray> bytes, QString sugerat, QString titlu,
                                  int msSalvat)
{
    // Only a missing value counts as a failed download; a present but empty array goes on to the
    // save.
    if (!bytes) {
        kit::snack(ecran, u"Eroare la descărcare"_s, contracte_ui::kRosu);
        co_return;
    }
    co_await contracte::salveazaDescarcat(ecran, std::move(*bytes), std::move(sugerat), std::move(titlu), msSalvat);
}

} // namespace documente_ui
