#include "widgets/text_simplu.h"

#include <QLabel>

namespace kit {

QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!stil.isEmpty())
        label->setStyleSheet(stil);
    if (!nume.isEmpty())
        label->setObjectName(nume);
    return label;
}

} // namespace kit
