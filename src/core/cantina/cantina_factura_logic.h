#pragma once

#include "core/cantina/zecimal.h"

#include <QByteArray>
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The invoices' rules without a window: the list's rows, an invoice line's amounts, the
// form's totals and saved body, the series and rate drop-downs, the PDF's name and the
// checks of a downloaded e-invoice.
namespace cantina {

// ---- The list

// A missing state counts as a draft.
QString stareFactura(const QJsonObject &factura);
// "emisa" green, "anulata" red, anything else orange.
QColor _stareColor(const QString &stare);
// "(ciornă)" without a series or a number, else "SERIE NR"; then " · " and the payer.
QString titluFactura(const QJsonObject &factura);
// Date · total RON[ · STORNO][ · achitată | · rest …] (the payment mark for issued ones only).
QString subtitluFactura(const QJsonObject &factura);
bool esteStornare(const QJsonObject &factura);
// "Stornează" is offered for an issued invoice that reverses none and that no loaded row
// already reverses; "Șterge" always.
QStringList actiuniFactura(const QJsonObject &factura, const QJsonArray &toate);
// The same against the ids the loaded rows reverse, found once for a whole list
// (`facturiStornate`): looking them up per row made a 5,000-invoice list quadratic.
QStringList actiuniFactura(const QJsonObject &factura, const QSet<int> &stornate);
QSet<int> facturiStornate(const QJsonArray &toate);
// One invoice's row with each of its keys read once, as the functions above give it: a list
// of thousands reads them at every reply.
struct RandFactura
{
    QJsonValue id;              // "id_factura"
    QString titlu;
    QString subtitlu;
    QString stare;
    bool seStorneaza = false;   // "Stornează" is offered
};
RandFactura randFactura(const QJsonObject &factura, const QSet<int> &stornate);
// The rows of a whole list in its order, the reversed ids found in the same pass.
QList<RandFactura> randuriFacturi(const QJsonArray &toate);

// ---- The form

// One line as the form keeps it: the four texts as typed and the line's own rate.
struct _Linie
{
    QString denumire;
    QString um;
    QString cantitate = QStringLiteral("1");
    QString pretUnitar;
    Zecimal cotaTva = Zecimal::intreg(21);
    std::optional<int> idElev;
    std::optional<int> idProdus;

    Zecimal vfara() const;
    Zecimal vtva() const;
};

// A stored line as the form opens it: missing quantity 1 and price 0; the line's own rate
// (the invoice's when it has none readable), so that a re-save never rewrites it.
_Linie linieDinServer(const QJsonObject &linie, const Zecimal &cotaFactura);
// A product chosen for a line: its name (kept when missing), unit, price and id; the rate
// stays the invoice's.
void aplicaProdus(_Linie &linie, const QJsonObject &produs, const Zecimal &cotaFactura);
// A price as the form writes it from a product: the shortest form with a decimal point.
QString pretDinProdus(const QJsonValue &pret);

Zecimal _totFara(const QList<_Linie> &linii);
Zecimal _totTva(const QList<_Linie> &linii);
// "= 30.25 RON (TVA 5.25)".
QString rezultatLinie(const _Linie &linie);

// The settings' "tva_implicit" read as a number; 21 when missing or not a number.
Zecimal cotaImplicita(const QJsonObject &setari);
// The first stored line's rate, which the drop-down shows; nothing without a readable one.
std::optional<Zecimal> cotaPrimaLinie(const QJsonArray &linii);
// The rates the form offers, in their order.
QList<int> coteOferite();

// The "Serie" entries: active series, and the chosen one even when inactive, in list order.
struct IntrareSerie
{
    QString text;   // "CANT (urm. 12)"
    QString serie;
};
QList<IntrareSerie> intrariSerii(const QJsonArray &serii, const QString &aleasa);

// The saved body, keys in the order the server reads them.
QJsonObject corpFactura(std::optional<int> idFactura, int idClient, const QString &stare, const QString &serie,
                        const QString &dataFactura, const QString &dataScadenta, const QString &observatii,
                        const QList<_Linie> &linii);
// "Factură salvată", " SERIE NR" when the reply has both, then ".".
QString mesajSalvare(const QJsonObject &raspuns);

// "Factura_<serie>_<numar or id>.pdf", every character other than an ASCII letter, digit,
// "_" or "-" turned into "_".
QString numePdfFactura(const QJsonObject &factura, int idFactura);

// ---- The e-invoice download

struct XmlDescarcat
{
    QString fisier;     // safe to create; "efactura.xml" when the server's is unusable
    QByteArray bytes;
    QString eroare;     // empty when the document may be written
};
// The reply of "cantina_factura_xml": Base64 that decodes, bytes that are well-formed XML.
XmlDescarcat xmlDinRaspuns(const QJsonObject &raspuns);
// The chosen path with ".xml" added unless it already ends so, in any case.
QString cuExtensieXml(const QString &cale);

} // namespace cantina
