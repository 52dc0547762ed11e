/*
 * Builds a question dialog from its title down to its footer, then suspends the coroutine until it
 * is answered. The proceeding button accepts the dialog, and only that result counts as a yes. The
 * `pericol` flag changes the button's colour, its marking and whether Enter may press it.
 */
#include "widgets/confirma_actiune.h"

#include "core/app_theme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

QCoro::Task<bool> confirmaActiune(QWidget *parinte, QString titlu, QString text, QString buton, bool pericol)
{
    auto *dialog = new QDialog(parinte);
    dialog->setObjectName(u"confirmaActiune"_s);
    // The dialog deletes itself once closed, so the code after the wait reads only the awaited
    // result and not the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(dialog);
    l->setContentsMargins(24, 20, 24, 16);
    auto *cap = new QLabel(titlu, dialog);
    cap->setObjectName(u"titlu"_s);
    // Plain text, so that a name holding "<" or "&" is shown as typed and not read as markup.
    cap->setTextFormat(Qt::PlainText);
    cap->setStyleSheet(u"font-size:18px;font-weight:bold;"_s);
    l->addWidget(cap);
    auto *corp = new QLabel(text, dialog);
    corp->setObjectName(u"text"_s);
    corp->setTextFormat(Qt::PlainText);
    corp->setWordWrap(true);
    corp->setMaximumWidth(500);
    l->addWidget(corp);
    l->addSpacing(12);
    const SubsolRenunta subsol = subsolRenunta(dialog);
    QDialogButtonBox *butoane = subsol.subsol;
    auto *da = new QPushButton(buton, dialog);
    da->setObjectName(u"confirma"_s);
    // Enter proceeds, except before a destructive step: that one is a deliberate click.
    da->setAutoDefault(false);
    // Auto-default had to go as well: a QPushButton in a dialog has it on and would become the
    // default on getting the focus, even with `pericol`.
    da->setDefault(!pericol);
    const QColor fond = pericol ? QColor(0xB7, 0x1C, 0x1C) : AppTheme::primary;
    da->setStyleSheet(u"QPushButton{background:%1;color:white;border:none;border-radius:4px;padding:8px 16px;}"_s
                          .arg(fond.name()));
    if (pericol)
        marcheazaDistructiv(da);
    QObject::connect(da, &QPushButton::clicked, dialog, &QDialog::accept);
    butoane->addButton(da, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);
    // A question opens on its declining button, whatever order the footer gives the focus.
    subsol.renunta->setFocus();
    co_return co_await raspunsDialog(dialog) == QDialog::Accepted;
}

} // namespace kit
