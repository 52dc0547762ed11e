/*
 * Builds dialog footers as button boxes owned by the dialog, so that labels, object names and the
 * closing of the dialog are set in one place. The overloads and `subsolRenunta` start from a box
 * parented to the dialog, and screens add further buttons by role through `butonSubsol`.
 */
#include "widgets/subsol_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kit {

QDialogButtonBox *subsolDialog(QWidget *dialog)
{
    return new QDialogButtonBox(dialog);
}

QDialogButtonBox *subsolDialog(QDialogButtonBox::StandardButtons butoane, QWidget *dialog)
{
    auto *cutie = new QDialogButtonBox(butoane, dialog);
    static const std::pair<QDialogButtonBox::StandardButton, QString> texte[] = {
        {QDialogButtonBox::Ok, u"OK"_s},        {QDialogButtonBox::Cancel, u"Anulează"_s},
        {QDialogButtonBox::Close, u"Închide"_s}, {QDialogButtonBox::Save, u"Salvează"_s},
        {QDialogButtonBox::Yes, u"Da"_s},        {QDialogButtonBox::No, u"Nu"_s},
        {QDialogButtonBox::Apply, u"Aplică"_s},  {QDialogButtonBox::Discard, u"Renunță"_s},
    };
    // button() gives null for a standard button the box was not asked for, so one table serves any
    // combination. A standard button outside the table keeps Qt's own text.
    for (const auto &[tip, text] : texte)
        if (QPushButton *b = cutie->button(tip))
            b->setText(text);
    return cutie;
}

QDialogButtonBox *subsolDialog(QWidget *dialog, QBoxLayout *layout)
{
    QDialogButtonBox *cutie = subsolDialog(dialog);
    layout->addWidget(cutie);
    return cutie;
}

QPushButton *butonSubsol(QDialogButtonBox *subsol, const QString &text, QDialogButtonBox::ButtonRole rol,
                         const QString &nume)
{
    QPushButton *b = subsol->addButton(text, rol);
    if (!nume.isEmpty())
        b->setObjectName(nume);
    return b;
}

SubsolRenunta subsolRenunta(QDialog *dialog)
{
    QDialogButtonBox *subsol = subsolDialog(dialog);
    QPushButton *renunta = butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    // Only rejection is wired; a screen that adds an accepting button connects `accepted` itself.
    QObject::connect(subsol, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return {subsol, renunta};
}

} // namespace kit
