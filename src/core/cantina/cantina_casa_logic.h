#pragma once

#include "core/cantina/cantina_rand.h"
#include "core/cantina/zecimal.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The cash desk's rules without a window: the receipts' rows, the receipt form's state,
// invoice fill rule and saved body, the invoice picker's rows, the cash register's summary
// and movements, and the payout's body. Every amount goes through Zecimal.
namespace cantina {

// ---- Receipts

// "12.50 RON · payer" ("—" without a payer).
QString titluIncasare(const QJsonObject &incasare);
// "date · Numerar (CH 3) · fact. CANT 2": the document of a cash receipt is its receipt
// series and number, of a bank one its bank document; the invoice when it has both parts.
QString subtitluIncasare(const QJsonObject &incasare);
bool esteNumerar(const QJsonObject &incasare);
// A receipt's row with each key read once: the title and subtitle above, cash or not, its id.
struct RandIncasare : RandCuId
{
    bool numerar = false;
};
RandIncasare randIncasare(const QJsonObject &incasare);

// What the receipt form keeps beside its four text fields.
struct StareIncasare
{
    QString canal = QStringLiteral("numerar");
    std::optional<int> idClient;
    QString numeClient;
    std::optional<int> idFactura;
    QString etichetaFactura;   // "CANT 2"
    bool saving = false;
};

// The form's four texts as it opens.
struct TexteIncasare
{
    QString suma;
    QString data;
    QString docExtern;
    QString observatii;
};

StareIncasare stareIncasare(const std::optional<QJsonObject> &incasare);
// `azi` fills the date of a receipt that has none.
TexteIncasare texteIncasare(const std::optional<QJsonObject> &incasare, const QString &azi);
// A chosen invoice: linked with its label and payer (the name kept when it has none); an
// empty amount takes its rest (its total when it has no rest) as the server wrote it.
void aplicaFactura(StareIncasare &stare, QString &suma, const QJsonObject &factura);
// Unlinks the invoice; the payer stays.
void dezleagaFactura(StareIncasare &stare);
// The typed amount, commas read as points; 0 when empty or unreadable.
Zecimal sumaIncasare(const QString &text);
// The saved body: "id_incasare" of a stored receipt, the amount, the trimmed date, the
// channel, the payer and invoice when set, the bank document (for both channels) and the
// remarks, trimmed.
QJsonObject corpIncasare(const std::optional<QJsonObject> &incasare, const StareIncasare &stare, const TexteIncasare &texte);
// "Încasare salvată." and, when the reply numbers a receipt, " Chitanță CH 3.".
QString mesajIncasareSalvata(const QJsonObject &raspuns);

// ---- The invoice picker

struct RandFacturaPicker
{
    QString titlu;      // "CANT 2 · payer"
    QString subtitlu;   // "2026-12-01 · total 334.00 RON · încasat 100.00"
    QString rest;       // "Rest: 234.00"
    bool partiala = false;   // collected more than half a ban: the rest in deep orange
};
RandFacturaPicker randFacturaPicker(const QJsonObject &factura);

// ---- The cash register

struct LinieSumar
{
    QString eticheta;
    QString suma;   // "12.00 RON"
    bool bold = false;
};
// The four lines of the summary, "Sold final" in bold.
QList<LinieSumar> liniiSumar(const QJsonObject &registru);

struct RandMiscare
{
    bool incasare = false;
    QString titlu;      // "+12.00 RON · CH 3" or "−5.00 RON"
    QString subtitlu;   // "2026-12-03 · what it was for"
    QString sold;       // "107.00"
};
RandMiscare randMiscare(const QJsonObject &miscare);

// The payout as it is sent: the amount read as typed (0 when unreadable), the three texts
// trimmed; no check here, the server decides.
QJsonObject corpPlata(const QString &descriere, const QString &suma, const QString &beneficiar, const QString &data);

} // namespace cantina
