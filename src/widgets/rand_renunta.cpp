/*
 * Builds the button as the dialog's child but the layout without a parent, so the caller has to
 * add the layout to the dialog.
 */
#include "widgets/rand_renunta.h"

#include "widgets/tema.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kit {

RandRenunta randRenunta(QDialog *dialog)
{
    auto *rand = new QHBoxLayout;
    rand->addStretch(1);
    auto *renunta = new QPushButton(u"Renunță"_s, dialog);
    renunta->setObjectName(u"renunta"_s);
    // A button inside a dialog is auto-default unless told otherwise.
    renunta->setAutoDefault(false);
    varianta(renunta, Varianta::text);
    QObject::connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    rand->addWidget(renunta);
    return {rand, renunta};
}

} // namespace kit
