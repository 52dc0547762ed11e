/*
 * Builds small widgets with a common look for the work-group screens. The functions keep no state,
 * and the parent passed in owns what they create.
 */
#include "screens/cadre/grupe_ui.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace grupe_ui {

// The 100 pixel bottom margin lets the last card scroll clear of a button floating over the page,
// as GrupeVirtualeScreen has.
QVBoxLayout *paginaLista(QStackedWidget *stack)
{
    auto *scroll = new QScrollArea(stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    auto *lista = new QVBoxLayout(continut);
    lista->setContentsMargins(16, 12, 16, 100);
    lista->setSpacing(8);
    scroll->setWidget(continut);
    stack->addWidget(scroll);
    return lista;
}


// A size of 0 keeps the inherited font size and an empty colour the inherited colour. Plain text
// keeps markup in a group's name from being interpreted.
QLabel *eticheta(const QString &text, QWidget *parent, int puncte, bool bold, const QString &culoare)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    if (puncte > 0)
        font.setPointSize(puncte);
    font.setBold(bold);
    label->setFont(font);
    if (!culoare.isEmpty())
        kit::textInCuloare(label, QColor(culoare));
    return label;
}

QLabel *cercPictograma(const QString &icon, int diametru, const QString &fond, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The icon takes half the diameter, so a circle of 40 holds an icon of 20.
    label->setPixmap(kit::pixmapPictograma(icon, Qt::white, diametru / 2));
    label->setFixedSize(diametru, diametru);
    label->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(label, QColor(fond), diametru);
    return label;
}

} // namespace grupe_ui
