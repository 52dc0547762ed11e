#pragma once

#include "demo_server/demo_server.h"

#include <QJsonObject>

// What the cash desk's handlers read of the invoices: an invoice as the lists show it, with
// the payer's name and what was collected ("incasat", "rest", "achitat"), and a payer.
namespace demo::cantina_facturi {

QJsonObject rezumat(const Request &request, const QJsonObject &factura);
// The unit's payer of this id; empty when it is not the unit's.
QJsonObject client(const Request &request, int idClient);

} // namespace demo::cantina_facturi
