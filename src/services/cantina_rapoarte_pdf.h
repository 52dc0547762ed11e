#pragma once

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_layout.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class Zecimal;

// The canteen's printed reports, built from the server's records as they came: A4 portrait
// with 2 cm margins in one flow (no page header, footer or number), the unit header, one
// table with a 0.5 pt black grid and its grey heading printed once, and the signatures.
// Every amount is read from its trimmed text with a decimal point (a comma reads as
// nothing, so 0) and every total is exact. Each generator throws AppError when the fonts
// cannot be loaded or the document cannot be written.
class CantinaRapoartePdf
{
public:
    // The regular and the bold Roboto from the assets.
    static pdf::Fonts _fonts();
    // A table cell at 8.5 pt, 4 pt of space across and 2.5 pt up and down.
    static pdf::Cell _cell(const QString &text, pdf::Align a = pdf::Align::Start, bool bold = false);
    // The unit's name, its address and contact lines, the title and "Perioada: … – …".
    static pdf::Node _antet(const QJsonObject &antet, const QString &titlu, const QString &deLa, const QString &panaLa);
    // 24 pt of space, then the two signature columns at the ends of the line.
    static pdf::Node _semnaturi(const QString &stanga, const QString &dreapta, const QString &numeDreapta = {});
    // dd.MM.yyyy, or an empty text when it is not a date.
    static QString _ro(const QJsonValue &data);
    // Two decimals, a point, no grouping.
    static QString _b(const Zecimal &suma);
    // A report's number: nothing when it is missing or does not read.
    static std::optional<Zecimal> _numar(const QJsonValue &value);

    // The recipes with their total cost and cost per portion, dated `data` at both ends.
    static QByteArray retete(const QJsonObject &antet, const QString &data, const QJsonArray &retete);
    // The stock entries of a period with their total.
    static QByteArray intrari(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                              const QString &panaLa);
    // Every raw material's stock, price and value, with the total value.
    static QByteArray stocuri(const QJsonObject &antet, const QString &data, const QJsonArray &randuri);
    // The raw materials with their unit prices.
    static QByteArray materiiPrime(const QJsonObject &antet, const QString &data, const QJsonArray &randuri);
    // The pupils linked to each payer, one table a payer; it prints its own count line in
    // place of a period.
    static QByteArray clientiElevi(const QJsonObject &antet, const QJsonObject &raport);
    // The cash register (14-4-7A) with the server's balances and totals.
    static QByteArray registruCasa(const QJsonObject &antet, const QString &deLa, const QString &panaLa,
                                   const QJsonObject &registru);
    // The issued invoices ("stare" "emisa" only) with what was collected and what is left.
    static QByteArray registruFacturi(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                                      const QString &panaLa);
    // The receipts through the bank with their total.
    static QByteArray registruBanca(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                                    const QString &panaLa);
};
