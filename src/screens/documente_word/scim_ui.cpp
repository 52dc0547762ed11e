/*
 * Builds the top and the bottom of an edit dialog, leaving the middle to the caller. cadruDialog
 * comes first, since it creates the column that butoaneSalvare later appends to; fields go in
 * between.
 */
#include "screens/documente_word/scim_ui.h"

#include "widgets/subsol_dialog.h"
#include "widgets/text_simplu.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace scim_ui {

QVBoxLayout *cadruDialog(QDialog *dialog, const QString &nume, const QString &icon, const QString &titlu)
{
    dialog->setObjectName(nume);
    dialog->setWindowTitle(titlu);
    dialog->setModal(true);
    // Closing deletes the dialog, and rejecting it does too, so it must be created with new and
    // its child pointers not used afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(600);
    auto *col = new QVBoxLayout(dialog);
    auto *rand = new QHBoxLayout;
    auto *pictograma = new QLabel(dialog);
    pictograma->setPixmap(kit::pixmapPictograma(icon, QColor(0xFF1565C0), 22));
    rand->addWidget(pictograma);
    // Stretch 1 gives the title the spare width, while the icon keeps its own.
    rand->addWidget(kit::textSimplu(titlu, dialog, u"font-size:16px;font-weight:bold;"_s), 1);
    col->addLayout(rand);
    return col;
}

Butoane butoaneSalvare(QDialog *dialog, QVBoxLayout *col)
{
    auto *butoane = kit::subsolDialog(dialog);
    QPushButton *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    auto *salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează"_s, dialog);
    salveaza->setObjectName(u"salveaza"_s);
    kit::butonInCuloare(salveaza, QColor(0xFF1565C0));
    // Only the cancel button is wired here; the caller connects the returned salveaza, whose
    // clicks don't reach the box's accepted signal.
    QObject::connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    // The filled button stands beside the box, not in it: the box's buttons take the text look.
    auto *rand = new QHBoxLayout;
    // The leading stretch takes the free space and pushes both buttons to the end of the row.
    rand->addStretch(1);
    rand->addWidget(butoane);
    rand->addWidget(salveaza);
    col->addLayout(rand);
    return {renunta, salveaza};
}

} // namespace scim_ui
