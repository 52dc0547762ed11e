/*
 * Builds the pieces the attendance-book screens have in common: picker bounds, scrolling pages and
 * the save row of edit dialogs. The builders return layouts or buttons for the caller to fill and
 * connect, and arataSalvare later takes the same buttons to show whether a save is running.
 */
#include "screens/condica/condica_ui.h"

#include "widgets/coloana_derulata.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace condica_ui {

LimiteData limite()
{
    return LimiteData(QDate(2023, 1, 1), QDate(2030, 1, 1));
}

QVBoxLayout *formDerulat(QDialog *dialog, QVBoxLayout **root, QWidget **pagina)
{
    *root = new QVBoxLayout(dialog);
    auto *scroll = new QScrollArea(dialog);
    // Lets the page follow the dialog's width instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(*pagina);
    scroll->setWidget(*pagina);
    (*root)->addWidget(scroll, 1);
    return l;
}


QVBoxLayout *paginaLista(QStackedWidget *stiva)
{
    auto *pagina = new QWidget(stiva);
    auto *l = new QVBoxLayout(pagina);
    // The outer margins are zero and the 12 pixels are handed to the scrolled column instead.
    l->setContentsMargins(0, 0, 0, 0);
    stiva->addWidget(pagina);
    return kit::coloanaDerulata(l, pagina, {12, 12, 12, 12});
}

ButoaneSalvare butoaneSalvare(QDialog *dialog, const QString &textRenunta, const QString &numeRenunta)
{
    ButoaneSalvare b;
    // The row has no parent yet; the caller must add it to the dialog's layout.
    b.rand = new QHBoxLayout;
    b.rand->addStretch(1);
    b.renunta = new QPushButton(textRenunta, dialog);
    b.renunta->setObjectName(numeRenunta);
    QObject::connect(b.renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    b.rand->addWidget(b.renunta);
    b.salveaza = new QPushButton(kit::pictograma(QStringLiteral("save"), Qt::white, 18), QStringLiteral("Salvează"), dialog);
    b.salveaza->setObjectName(QStringLiteral("salveaza"));
    kit::varianta(b.salveaza, kit::Varianta::plin);
    b.rand->addWidget(b.salveaza);
    return b;
}

void arataSalvare(const ButoaneSalvare &butoane, bool salvare, bool textInLucru)
{
    butoane.renunta->setEnabled(!salvare);
    butoane.salveaza->setEnabled(!salvare);
    // Set on every call, so a call with salvare false also restores the plain label.
    butoane.salveaza->setText(salvare && textInLucru ? QStringLiteral("Se salvează...") : QStringLiteral("Salvează"));
    kit::inelInButon(butoane.salveaza, salvare, 16, Qt::white);
}

} // namespace condica_ui
