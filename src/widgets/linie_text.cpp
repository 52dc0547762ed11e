#include "widgets/linie_text.h"

#include <QFont>
#include <QTextOption>

namespace kit {

QTextLine asezaPeOLinie(QTextLayout &asezare, const QString &text, const QFont &font, Qt::LayoutDirection directie)
{
    asezare.setText(text);
    asezare.setFont(font);
    QTextOption optiune;
    optiune.setTextDirection(directie);
    optiune.setAlignment(Qt::AlignLeft);
    asezare.setTextOption(optiune);
    asezare.setCacheEnabled(true);
    asezare.beginLayout();
    QTextLine linie = asezare.createLine();
    if (linie.isValid()) {
        linie.setLineWidth(0x01000000);
        linie.setPosition(QPointF(0, 0));
    }
    asezare.endLayout();
    return linie;
}

} // namespace kit
