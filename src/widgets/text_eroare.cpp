/*
 * Builds error labels; the centred variant changes only the alignment of the plain one, so both
 * share format, wrapping and tone.
 */
#include "widgets/text_eroare.h"

#include "widgets/tema.h"

#include <QLabel>

namespace kit {

QLabel *textEroare(const QString &nume, QWidget *parent, const QString &text)
{
    // With a null parent the caller owns the label.
    auto *eticheta = new QLabel(text, parent);
    eticheta->setObjectName(nume);
    // The default, AutoText, would render text that looks like markup as rich text.
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setWordWrap(true);
    ton(eticheta, Ton::eroare);
    return eticheta;
}

QLabel *textEroareCentrat(const QString &nume, QWidget *parent, const QString &text)
{
    QLabel *eticheta = textEroare(nume, parent, text);
    eticheta->setAlignment(Qt::AlignCenter);
    return eticheta;
}

} // namespace kit
