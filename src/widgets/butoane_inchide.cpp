/*
 * Builds a dialog's foot row, where the single button carries the reject role, so pressing it
 * makes the box emit rejected and the dialog close.
 */
#include "widgets/butoane_inchide.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>

using namespace Qt::StringLiterals;

namespace kit {

QDialogButtonBox *butoaneInchide(QDialog *dialog, QBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace kit
