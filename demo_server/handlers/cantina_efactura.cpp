/*
 * Turns one issued invoice, its payer and the unit's settings into a UBL XML document held in
 * memory. xml() drives everything: it declares the namespaces, then writes header, the two
 * parties, payment account, VAT totals, overall totals and lines, in that order, through a
 * ScriitorEf that shares its stream writer with it. The lines are walked twice, first to add up
 * the totals and then to be written. Amounts are handled as whole bani and become text only in
 * sumaEf. Each line must already carry valoare_fara_tva and valoare_tva, which calculataFact adds
 * before the call.
 */
#include "demo_server/handlers/cantina_efactura.h"

#include "demo_server/handlers/cantina_bani.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QXmlStreamWriter>

namespace demo::cantina_efactura {

// The resource is read and decoded once, on the first call, and the result is kept for the life of
// the process. If the file can't be opened the prefix stays empty from then on, so the first call
// must come after the resource is registered.
const QString &ublXsd()
{
    static const QString prefix = [] {
        QFile in(QStringLiteral(":/demo/efactura_ubl.json"));
        if (!in.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray codat =
            QJsonDocument::fromJson(in.readAll()).object().value(QStringLiteral("xsd_base64")).toString().toLatin1();
        return QString::fromLatin1(QByteArray::fromBase64(codat));
    }();
    return prefix;
}

namespace {

// Built on first use: the resource with the prefix is registered by a static of its own.
QString nsInvoiceEf() { return ublXsd() + QStringLiteral("Invoice-2"); }
QString nsCacEf() { return ublXsd() + QStringLiteral("CommonAggregateComponents-2"); }
QString nsCbcEf() { return ublXsd() + QStringLiteral("CommonBasicComponents-2"); }
const QString kCiusRo = QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1");

// Gives a field as text whether it is stored as a string or a number. Fifteen significant digits
// hide binary noise: 0.1 + 0.2 comes out as "0.3", and 12.0 as "12". A missing key gives an empty
// string, which xml() uses to leave out optional elements.
QString txtEf(const QJsonObject &o, const char16_t *cheie)
{
    const QJsonValue v = o.value(QString::fromUtf16(cheie));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

// Whole bani as "12.34" (with a sign).
QString sumaEf(qint64 bani)
{
    // The sign is split off first because integer division would lose it for small amounts: -5
    // gives a = 5, then "-", 0 and "05", so "-0.05".
    const qint64 a = bani < 0 ? -bani : bani;
    return QStringLiteral("%1%2.%3").arg(bani < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// A value that can't be read as an amount counts as 0. VAT rates go through here too, as
// hundredths of a percent.
qint64 baniEf(const QJsonValue &v)
{
    return cantina_bani::bani(v).value_or(0);
}

// The unit codes of UN/ECE Recommendation 20 for the canteen's usual units.
QString codUnitateEf(const QString &um)
{
    const QString u = um.trimmed().toLower();
    if (u == QStringLiteral("kg"))
        return QStringLiteral("KGM");
    if (u == QStringLiteral("l") || u == QStringLiteral("litru"))
        return QStringLiteral("LTR");
    if (u == QStringLiteral("buc"))
        return QStringLiteral("H87");
    // Any other unit, an empty one included, falls back to this code, so unitCode is not left
    // blank.
    return QStringLiteral("C62");
}

// "S" for a standard rate, "Z" for 0 %.
QString categorieEf(qint64 cotaSutimi)
{
    return cotaSutimi == 0 ? QStringLiteral("Z") : QStringLiteral("S");
}

// Pairs each cac() with one sfarsit(), which closes whichever element was opened last; a missing
// or extra call shifts the nesting of all that follows. The byte array must outlive the writer.
class ScriitorEf
{
public:
    explicit ScriitorEf(QByteArray *out) : w(out) { w.setAutoFormatting(true); }

    void cbc(const QString &nume, const QString &valoare) { w.writeTextElement(nsCbcEf(), nume, valoare); }
    void suma(const QString &nume, qint64 bani)
    {
        // The attribute has to be written straight after the start tag, before the text closes
        // that tag.
        w.writeStartElement(nsCbcEf(), nume);
        w.writeAttribute(QStringLiteral("currencyID"), QStringLiteral("RON"));
        w.writeCharacters(sumaEf(bani));
        w.writeEndElement();
    }
    void cac(const QString &nume) { w.writeStartElement(nsCacEf(), nume); }
    void sfarsit() { w.writeEndElement(); }
    void schemaTva()
    {
        cac(QStringLiteral("TaxScheme"));
        cbc(QStringLiteral("ID"), QStringLiteral("VAT"));
        sfarsit();
    }
    void categorie(const QString &element, qint64 cotaSutimi)
    {
        cac(element);
        cbc(QStringLiteral("ID"), categorieEf(cotaSutimi));
        // The rate is in hundredths, so the amount formatter fits it: 1900 becomes "19.00".
        cbc(QStringLiteral("Percent"), sumaEf(cotaSutimi));
        schemaTva();
        sfarsit();
    }
    void parte(const QString &element, const QString &nume, const QString &id, const QString &strada,
               const QString &oras, const QString &judet)
    {
        cac(element);
        cac(QStringLiteral("Party"));
        cac(QStringLiteral("PostalAddress"));
        cbc(QStringLiteral("StreetName"), strada);
        cbc(QStringLiteral("CityName"), oras);
        cbc(QStringLiteral("CountrySubentity"), judet);
        cac(QStringLiteral("Country"));
        cbc(QStringLiteral("IdentificationCode"), QStringLiteral("RO"));
        sfarsit();
        sfarsit();
        // Only an identifier with the RO prefix gets a tax scheme: "RO123" does, while "123" or a
        // personal number appears just under PartyLegalEntity.
        if (id.startsWith(QStringLiteral("RO"), Qt::CaseInsensitive)) {
            cac(QStringLiteral("PartyTaxScheme"));
            cbc(QStringLiteral("CompanyID"), id);
            schemaTva();
            sfarsit();
        }
        cac(QStringLiteral("PartyLegalEntity"));
        cbc(QStringLiteral("RegistrationName"), nume);
        cbc(QStringLiteral("CompanyID"), id);
        sfarsit();
        sfarsit();
        sfarsit();
    }

    QXmlStreamWriter w;
};

} // namespace

QByteArray xml(const QJsonObject &factura, const QJsonObject &client, const QJsonObject &setari)
{
    QByteArray out;
    ScriitorEf s(&out);
    QXmlStreamWriter &w = s.w;
    w.writeStartDocument();
    // Declarations made before the start element attach to it, so the root carries all three
    // namespaces and the elements inside reuse the cac and cbc prefixes.
    w.writeDefaultNamespace(nsInvoiceEf());
    w.writeNamespace(nsCacEf(), QStringLiteral("cac"));
    w.writeNamespace(nsCbcEf(), QStringLiteral("cbc"));
    w.writeStartElement(nsInvoiceEf(), QStringLiteral("Invoice"));
    s.cbc(QStringLiteral("CustomizationID"), kCiusRo);
    s.cbc(QStringLiteral("ID"), txtEf(factura, u"serie") + txtEf(factura, u"numar"));
    s.cbc(QStringLiteral("IssueDate"), txtEf(factura, u"data_factura"));
    // A reversal is stored with an empty due date, so it has no DueDate element.
    if (!txtEf(factura, u"data_scadenta").isEmpty())
        s.cbc(QStringLiteral("DueDate"), txtEf(factura, u"data_scadenta"));
    s.cbc(QStringLiteral("InvoiceTypeCode"), QStringLiteral("380"));
    if (!txtEf(factura, u"observatii").isEmpty())
        s.cbc(QStringLiteral("Note"), txtEf(factura, u"observatii"));
    s.cbc(QStringLiteral("DocumentCurrencyCode"), QStringLiteral("RON"));

    s.parte(QStringLiteral("AccountingSupplierParty"), txtEf(setari, u"furnizor_denumire"), txtEf(setari, u"furnizor_cui"),
            txtEf(setari, u"furnizor_adresa"), txtEf(setari, u"furnizor_oras"), txtEf(setari, u"furnizor_judet"));
    const bool pj = txtEf(client, u"tip") == QStringLiteral("PJ");
    // A payer's record holds one address line: its town and county are the unit's.
    const QString oras = txtEf(client, u"localitate").isEmpty() ? txtEf(setari, u"furnizor_oras") : txtEf(client, u"localitate");
    const QString judet = txtEf(client, u"judet").isEmpty() ? txtEf(setari, u"furnizor_judet") : txtEf(client, u"judet");
    s.parte(QStringLiteral("AccountingCustomerParty"), txtEf(client, u"denumire"),
            pj ? txtEf(client, u"cui") : txtEf(client, u"cnp"), txtEf(client, u"adresa"), oras, judet);

    if (!txtEf(setari, u"furnizor_iban").isEmpty()) {
        s.cac(QStringLiteral("PaymentMeans"));
        s.cbc(QStringLiteral("PaymentMeansCode"), QStringLiteral("42"));
        s.cac(QStringLiteral("PayeeFinancialAccount"));
        s.cbc(QStringLiteral("ID"), txtEf(setari, u"furnizor_iban"));
        s.sfarsit();
        s.sfarsit();
    }

    const QJsonArray linii = factura.value(QStringLiteral("linii")).toArray();
    // The map keeps its keys sorted, so the subtotals come out by ascending rate whatever the
    // order of the lines.
    QMap<qint64, std::pair<qint64, qint64>> peCota;   // rate in hundredths: base, VAT
    qint64 fara = 0;
    qint64 tva = 0;
    for (const QJsonValue &v : linii) {
        const QJsonObject l = v.toObject();
        auto &sub = peCota[baniEf(l.value(QStringLiteral("cota_tva")))];
        sub.first += baniEf(l.value(QStringLiteral("valoare_fara_tva")));
        sub.second += baniEf(l.value(QStringLiteral("valoare_tva")));
        fara += baniEf(l.value(QStringLiteral("valoare_fara_tva")));
        tva += baniEf(l.value(QStringLiteral("valoare_tva")));
    }
    // VAT is the sum of the lines' already rounded VAT, not base times rate worked out again, so
    // the subtotals add up to the total to the last ban.
    s.cac(QStringLiteral("TaxTotal"));
    s.suma(QStringLiteral("TaxAmount"), tva);
    for (auto it = peCota.cbegin(); it != peCota.cend(); ++it) {
        s.cac(QStringLiteral("TaxSubtotal"));
        s.suma(QStringLiteral("TaxableAmount"), it.value().first);
        s.suma(QStringLiteral("TaxAmount"), it.value().second);
        s.categorie(QStringLiteral("TaxCategory"), it.key());
        s.sfarsit();
    }
    s.sfarsit();

    s.cac(QStringLiteral("LegalMonetaryTotal"));
    s.suma(QStringLiteral("LineExtensionAmount"), fara);
    s.suma(QStringLiteral("TaxExclusiveAmount"), fara);
    s.suma(QStringLiteral("TaxInclusiveAmount"), fara + tva);
    s.suma(QStringLiteral("PayableAmount"), fara + tva);
    s.sfarsit();

    // UBL wants the lines after the totals, hence this second pass over the same array.
    int nr = 0;
    for (const QJsonValue &v : linii) {
        const QJsonObject l = v.toObject();
        s.cac(QStringLiteral("InvoiceLine"));
        s.cbc(QStringLiteral("ID"), QString::number(++nr));
        // Written by hand because cbc() takes no attributes.
        w.writeStartElement(nsCbcEf(), QStringLiteral("InvoicedQuantity"));
        w.writeAttribute(QStringLiteral("unitCode"), codUnitateEf(txtEf(l, u"um")));
        w.writeCharacters(txtEf(l, u"cantitate"));
        w.writeEndElement();
        s.suma(QStringLiteral("LineExtensionAmount"), baniEf(l.value(QStringLiteral("valoare_fara_tva"))));
        s.cac(QStringLiteral("Item"));
        s.cbc(QStringLiteral("Name"), txtEf(l, u"denumire"));
        s.categorie(QStringLiteral("ClassifiedTaxCategory"), baniEf(l.value(QStringLiteral("cota_tva"))));
        s.sfarsit();
        s.cac(QStringLiteral("Price"));
        s.suma(QStringLiteral("PriceAmount"), baniEf(l.value(QStringLiteral("pret_unitar"))));
        s.sfarsit();
        s.sfarsit();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

} // namespace demo::cantina_efactura
