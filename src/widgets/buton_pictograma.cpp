/*
 * Builds a flat icon button owned by `parent`, or by the caller when that is null; auto-raise
 * shows its frame only under the pointer.
 */
#include "widgets/buton_pictograma.h"

#include "widgets/pictograme.h"

#include <QColor>
#include <QString>
#include <QToolButton>

namespace kit {

QToolButton *butonCuPictograma(const QString &icon, const QColor &culoare, int marime, const QString &tooltip,
                               const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(pictograma(icon, culoare, marime));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    return b;
}

} // namespace kit
