/*
 * Builds the shared parts of the pupil dialogs and runs one request, the fetch of a pupil's whole
 * catalogue. The error line is tied to its dialog only by object name: etichetaEroare sets the
 * name, butoaneConfirmare puts the label above the buttons, and aratEroare finds it again by that
 * name, so no pointer has to be passed around. arataToateNotele keeps a waiting dialog open during
 * the fetch, then hands the text to dialogSumar or reports the failure in a snack bar.
 */
#include "screens/cadre/elev_ui.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/router.h"
#include "screens/cadre/home_cadre_state.h"
#include "widgets/butoane_inchide.h"
#include "widgets/dialog_asteptare.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elev_ui {

QLabel *etichetaEroare(QWidget *dialog)
{
    auto *label = new QLabel(dialog);
    label->setObjectName(u"eroareDialog"_s);
    label->setWordWrap(true);
    kit::ton(label, kit::Ton::eroare);
    label->setStyleSheet(u"font-weight:bold;"_s);
    label->hide();
    return label;
}

QPushButton *butoaneConfirmare(QDialog *dialog, QVBoxLayout *layout, const QString &textOk,
                               std::function<void()> confirma)
{
    auto *buttons = kit::subsolDialog(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = buttons->addButton(textOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"ok"_s);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Nothing is accepted or closed here: `confirma` decides, so the caller can keep the dialog
    // open until its save has succeeded.
    QObject::connect(ok, &QPushButton::clicked, dialog, [ok, confirma = std::move(confirma)] {
        if (ok->isEnabled())
            confirma();
    });
    layout->addWidget(etichetaEroare(dialog));
    layout->addWidget(buttons);
    return ok;
}

bool aratEroare(QWidget *dialog, const QString &text)
{
    // A null dialog and a dialog without the line both give false, which leaves the caller to show
    // the text elsewhere.
    auto *label = dialog ? dialog->findChild<QLabel *>(u"eroareDialog"_s) : nullptr;
    if (!label)
        return false;
    label->setText(text);
    // An empty text hides the line again, so the same call also clears an earlier error.
    label->setVisible(!text.isEmpty());
    dialog->adjustSize();
    return true;
}

kit::SelectorData *campData(QWidget *parent, const QString &format, const QDate &minim, const QDate &maxim,
                            const QDate &start)
{
    kit::SelectorData::Optiuni optiuni;
    optiuni.format = format;
    auto *camp = new kit::SelectorData(LimiteData(minim, maxim), start, optiuni, parent);
    camp->setObjectName(u"data"_s);
    return camp;
}

QDialog *dialogSumar(QWidget *parent, const QString &titlu, const QString &text)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"sumarNote"_s);
    // The dialog frees itself once closed, so a caller must not use the bare pointer past that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(d);
    auto *antet = new QHBoxLayout;
    antet->setSpacing(8);
    auto *icon = new QLabel(d);
    icon->setPixmap(QIcon(u":/assets/icons/scoala.svg"_s).pixmap(24, 24));
    antet->addWidget(icon);
    auto *t = new QLabel(titlu, d);
    t->setObjectName(u"titluSumar"_s);
    QFont tf = t->font();
    tf.setPointSize(16);
    t->setFont(tf);
    antet->addWidget(t, 1);
    layout->addLayout(antet);
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    // Rich text only for the line height; the catalogue text itself goes in escaped, its
    // line breaks and blanks kept as they are.
    auto *continut = new QLabel(u"<div style=\"white-space:pre-wrap; line-height:150%;\">"_s + text.toHtmlEscaped()
                                    + u"</div>"_s,
                                scroll);
    continut->setObjectName(u"textSumar"_s);
    continut->setAccessibleDescription(text);
    continut->setWordWrap(true);
    continut->setTextFormat(Qt::RichText);
    continut->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont cf = continut->font();
    cf.setPointSize(14);
    continut->setFont(cf);
    scroll->setWidget(continut);
    layout->addWidget(scroll, 1);
    kit::butoaneInchide(d, layout);
    d->resize(480, 420);
    // One line, cut with an ellipsis; the whole name stays in the tooltip.
    const QMargins m = layout->contentsMargins();
    // Room left for the title: with margins of 11 on each side, 480 - 11 - 11 - 24 for the icon -
    // 8 of spacing = 426 pixels. The sum needs the resize above to have run, and the cut is made
    // once, so widening the dialog later does not bring the full name back.
    const int loc = d->width() - m.left() - m.right() - 24 - antet->spacing();
    t->setText(t->fontMetrics().elidedText(titlu, Qt::ElideRight, loc));
    t->setToolTip(titlu);
    return d;
}

QCoro::Task<std::optional<QString>> arataToateNotele(QWidget *ecran, int idElev, QString titlu, QString gol)
{
    // The screen can be destroyed while the reply is awaited, so it is watched here and tested
    // before its next use.
    QPointer<QWidget> self(ecran);
    QPointer<QDialog> asteptare = kit::dialogAsteptare(ecran);
    asteptare->open();
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    QJsonObject sumar;
    std::optional<QString> eroare;
    try {
        sumar = co_await api->getStudentAllGrades(idElev);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return std::nullopt;
    if (asteptare)
        asteptare->deleteLater();
    if (eroare) {
        kit::snack(ecran, u"Eroare: "_s + *eroare);
        co_return std::nullopt;
    }
    QString text = rescrieNotare(sumar.value(u"notare"_s).toString());
    if (text.isEmpty())
        text = gol;
    // open() does not block: the task ends with the text while the dialog is still on show.
    dialogSumar(ecran, titlu, text)->open();
    co_return text;
}

} // namespace elev_ui
