/*
 * Builds the small pieces that the dialogs and editors here share: plain-text labels, footers, the
 * delete confirmation, heading rows, the add-row button and a focus that can wait. The functions
 * keep no state between calls. Widgets made here hang on the Qt parent passed in, directly or
 * through the new dialog, so the returned pointers are for further wiring and not for deleting.
 */
#include "screens/foi_matricole/fm_butoane.h"

#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fm_ui {

QLabel *text(const QString &continut, QWidget *parent)
{
    auto *l = new QLabel(continut, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

ButoaneDialog butoaneDialog(const QString &textSalvare, QDialog *dialog)
{
    ButoaneDialog b;
    const kit::SubsolRenunta rb = kit::subsolRenunta(dialog);
    b.subsol = rb.subsol;
    b.renunta = rb.renunta;
    // No click handler is connected to the save button here, unlike the two buttons in
    // butoaneStergere: whoever asks for this footer has to connect what a click saves.
    b.salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), textSalvare, dialog);
    b.salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(b.salveaza, kit::Varianta::succes);
    b.subsol->addButton(b.salveaza, QDialogButtonBox::AcceptRole);
    return b;
}

QDialogButtonBox *butoaneStergere(const QIcon &icon, const QString &textSterge, QDialog *dialog)
{
    QDialogButtonBox *butoane = kit::subsolDialog(dialog);
    QPushButton *renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renuntaStergere"_s);
    QPushButton *sterge = kit::butonSubsol(butoane, textSterge, QDialogButtonBox::AcceptRole, u"confirmaStergere"_s);
    sterge->setIcon(icon);
    kit::varianta(sterge, kit::Varianta::pericol);
    QObject::connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(sterge, &QPushButton::clicked, dialog, &QDialog::accept);
    return butoane;
}

DialogStergere dialogStergere(const QString &titluFereastra, const QString &titlu, QWidget *parent)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"confirmareStergere"_s);
    d->setModal(true);
    d->setWindowTitle(titluFereastra);
    // Installed on the dialog itself, so what a caller later adds to the returned layout lands
    // below the sign and the title and becomes a child of the dialog.
    auto *l = new QVBoxLayout(d);
    auto *icon = new QLabel(d);
    icon->setPixmap(kit::pixmapPictograma(u"warning"_s, QColor(0xD3, 0x2F, 0x2F), 40));
    icon->setAlignment(Qt::AlignCenter);
    l->addWidget(icon);
    auto *eticheta = text(titlu, d);
    eticheta->setAlignment(Qt::AlignCenter);
    kit::ton(eticheta, kit::Ton::eroare);
    eticheta->setStyleSheet(u"font-weight: bold;font-size: 14pt;"_s);
    l->addWidget(eticheta);
    return {d, l};
}

void arataSalvarea(QPushButton *salveaza, bool saving)
{
    kit::inelInButon(salveaza, saving, 16, Qt::white);
}

QLabel *antetDialog(QVBoxLayout *layout, const QString &icon, const QColor &culoare, int marime, const QString &titlu,
                    QWidget *dialog)
{
    auto *antet = new QHBoxLayout;
    auto *imagine = new QLabel(dialog);
    imagine->setPixmap(kit::pixmapPictograma(icon, culoare, marime));
    auto *text = new QLabel(titlu, dialog);
    text->setObjectName(u"titlu"_s);
    text->setStyleSheet(u"font-weight: bold; font-size: 15pt;"_s);
    antet->addWidget(imagine);
    antet->addWidget(text, 1);
    layout->addLayout(antet);
    return text;
}

QPushButton *butonAdaugaRand(const QString &text, const QString &nume, QWidget *parent)
{
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor(0x15, 0x65, 0xC0), 18), text, parent);
    adauga->setObjectName(nume);
    adauga->setFlat(true);
    return adauga;
}

void focusCandAfisat(QWidget *w)
{
    if (w->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With `w` as the timer's context, the call is dropped if `w` is destroyed before the loop
    // turns, for example by another redraw of its table, and the lambda never runs on a dead
    // pointer.
    QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

} // namespace fm_ui
