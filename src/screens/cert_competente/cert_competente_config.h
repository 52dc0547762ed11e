#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One certificate subtype: its code travels as "subtip" and picks the server script.
struct CertSubtip
{
    QString code;
    QString title;
};

// One category of competence certificate, as the hub shows it.
struct CertCategorie
{
    QString code;
    QString title;
    QString description;
    QString icon; // Material Icons name
    QColor colour;
    QList<CertSubtip> subtypes; // never empty; the first is where a list starts
};

namespace cert_competente_config {

// The three categories, in the hub's order.
const QList<CertCategorie> &categorii();

} // namespace cert_competente_config
