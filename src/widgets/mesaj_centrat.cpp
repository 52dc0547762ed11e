#include "widgets/mesaj_centrat.h"

#include "widgets/tema.h"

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

} // namespace kit
