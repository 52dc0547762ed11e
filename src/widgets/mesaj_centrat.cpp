/*
 * Makes labels in the secondary tone, either a centred line with an object name or a plain text
 * that may carry its caller's sheet.
 */
#include "widgets/mesaj_centrat.h"

#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QLabel>

namespace kit {

QLabel *mesajCentrat(const QString &text, const QString &nume, QWidget *parent)
{
    auto *eticheta = new QLabel(text, parent);
    eticheta->setObjectName(nume);
    eticheta->setAlignment(Qt::AlignCenter);
    ton(eticheta, Ton::secundar);
    return eticheta;
}

QLabel *textSecundar(const QString &text, QWidget *parent, const QString &stil)
{
    QLabel *eticheta = textSimplu(text, parent);
    // The tone clears the label's sheet: the caller's comes after it.
    ton(eticheta, Ton::secundar);
    // Without a sheet from the caller the label stays as the tone left it.
    if (!stil.isEmpty())
        eticheta->setStyleSheet(stil);
    return eticheta;
}

} // namespace kit
