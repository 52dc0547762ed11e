#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The stand-in's e-invoice of one issued canteen invoice: UBL 2.1 in the national CIUS-RO
// profile, UTF-8, every value written through the XML writer.
namespace demo::cantina_efactura {

// `factura` as the stand-in stores it (lines under "linii", amounts in lei), the payer's
// record and the unit's canteen settings.
QByteArray xml(const QJsonObject &factura, const QJsonObject &client, const QJsonObject &setari);

// The prefix of UBL 2.1's schema namespaces, kept base64-encoded with the demo data
// (efactura_ubl.json) so that it stays byte for byte as registered: readers match it exactly.
const QString &ublXsd();

} // namespace demo::cantina_efactura
