/*
 * Works out what the invoice list, the invoice form and the e-invoice download show and send. For
 * the list, each record becomes a row through randFacturaSingura, and the ids that other rows
 * reverse then decide which rows may still be reversed. The form keeps quantities and prices as
 * typed text, and the amounts are parsed from it again at each call, so totals follow the edits.
 * Rates are read by one helper that reports an unreadable value, which leaves the fallback to its
 * callers. A downloaded document must pass the Base64 and XML checks in order before its bytes are
 * handed over.
 */
#include "core/cantina/cantina_factura_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/system/document_names.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace cantina {

namespace {

// Turns a decimal comma into a point, "1,5" into "1.5", on a copy; the caller's text stays as
// typed.
QString faraVirgule(const QString &text)
{
    return QString(text).replace(u',', u'.');
}

// A rate read as a number from its text form; nothing when missing or not a number.
std::optional<Zecimal> cotaCitita(const QJsonValue &v)
{
    // Null, booleans and missing keys stop here, so they can't pass for a rate of 0.
    if (!v.isDouble() && !v.isString())
        return std::nullopt;
    const QString t = faraVirgule(json::textForm(v).trimmed());
    bool ok = false;
    // The double only tells whether the text is a number; the rate returned is read from the text
    // itself.
    t.toDouble(&ok);
    return ok ? std::optional<Zecimal>(Zecimal::citeste(t)) : std::nullopt;
}

} // namespace

QString stareFactura(const QJsonObject &factura)
{
    const QString s = json::text(factura, u"stare");
    return s.isEmpty() ? u"ciorna"_s : s;
}

QColor _stareColor(const QString &stare)
{
    if (stare == u"emisa")
        return QColor(0x4C, 0xAF, 0x50);
    if (stare == u"anulata")
        return QColor(0xF4, 0x43, 0x36);
    return QColor(0xFF, 0x98, 0x00);
}

namespace {

// The row without the list's reversals, and the id it reverses itself, if any.
RandFactura randFacturaSingura(const QJsonObject &factura, std::optional<int> *storneaza)
{
    const json::CampuriRand campuri(factura);
    RandFactura r;
    r.id = campuri.valoare("id_factura"_L1);
    const QString serie = campuri.text("serie"_L1);
    const QString numar = campuri.text("numar"_L1);
    const QString client = campuri.text("client_denumire"_L1);
    r.titlu = (!serie.isEmpty() && !numar.isEmpty() ? serie + u' ' + numar : u"(ciornă)"_s) + u" · "_s
        + (client.isEmpty() ? u"—"_s : client);

    QString stare = campuri.text("stare"_L1);
    r.stare = stare.isEmpty() ? u"ciorna"_s : std::move(stare);
    const QJsonValue stornata = campuri.valoare("id_factura_stornata"_L1);
    // A value that is present marks a reversal even when idIntreg can't read it; in that case no
    // id is reported and no other row loses its offer.
    const bool stornare = !json::isAbsent(stornata);
    if (storneaza)
        *storneaza = idIntreg(stornata);
    QString plata;
    if (r.stare == u"emisa") {
        const QJsonValue achitat = campuri.valoare("achitat"_L1);
        // Only the JSON number 1 counts as paid; true or a text "1" goes on to the test of the
        // collected sum. An issued invoice that is neither paid nor above that threshold gets no
        // payment mark.
        if (achitat.isDouble() && achitat.toDouble() == 1)
            plata = u" · achitată"_s;
        else if (Zecimal::dinJson(campuri.valoare("incasat"_L1)) > Zecimal(5, 3))
            plata = u" · rest "_s + _bani(campuri.valoare("rest"_L1));
    }
    r.subtitlu = dataRo(campuri.sir("data_factura"_L1)) + u" · "_s + _bani(campuri.valoare("total"_L1)) + u" RON"_s
        + (stornare ? u" · STORNO"_s : QString()) + plata;
    // Not final: the callers still clear it when another loaded row reverses this invoice.
    r.seStorneaza = r.stare == u"emisa" && !stornare;
    return r;
}

bool esteStornata(const RandFactura &r, const QSet<int> &stornate)
{
    // A row without a readable id can't be matched, so it counts as not reversed.
    const std::optional<int> id = idIntreg(r.id);
    return id && stornate.contains(*id);
}

} // namespace

RandFactura randFactura(const QJsonObject &factura, const QSet<int> &stornate)
{
    // No id is collected here, because the caller brings the finished set. titluFactura and
    // subtitluFactura pass an empty one, since they use only the texts, which don't depend on it.
    RandFactura r = randFacturaSingura(factura, nullptr);
    r.seStorneaza = r.seStorneaza && !esteStornata(r, stornate);
    return r;
}

QList<RandFactura> randuriFacturi(const QJsonArray &toate)
{
    QList<RandFactura> randuri;
    randuri.reserve(toate.size());
    QSet<int> stornate;
    for (const QJsonValue &v : toate) {
        std::optional<int> storneaza;
        randuri.append(randFacturaSingura(v.toObject(), &storneaza));
        if (storneaza)
            stornate.insert(*storneaza);
    }
    // Needs the complete set, as a reversal may stand before or after its invoice in the list. If
    // invoice 8 reverses the issued invoice 5, the set is {5}: row 5 loses the offer here, and row
    // 8 never had it, being a reversal itself.
    if (!stornate.isEmpty())
        for (RandFactura &r : randuri)
            r.seStorneaza = r.seStorneaza && !esteStornata(r, stornate);
    return randuri;
}

QString titluFactura(const QJsonObject &factura)
{
    return randFactura(factura, {}).titlu;
}

bool esteStornare(const QJsonObject &factura)
{
    return !json::isAbsent(factura.value(u"id_factura_stornata"_s));
}

QString subtitluFactura(const QJsonObject &factura)
{
    return randFactura(factura, {}).subtitlu;
}

QSet<int> facturiStornate(const QJsonArray &toate)
{
    QSet<int> ids;
    for (const QJsonValue &v : toate)
        if (const std::optional<int> id = idIntreg(v.toObject().value(u"id_factura_stornata"_s)))
            ids.insert(*id);
    return ids;
}

QStringList actiuniFactura(const QJsonObject &factura, const QJsonArray &toate)
{
    return actiuniFactura(factura, facturiStornate(toate));
}

QStringList actiuniFactura(const QJsonObject &factura, const QSet<int> &stornate)
{
    if (randFactura(factura, stornate).seStorneaza)
        return {u"storno"_s, u"sterge"_s};
    return {u"sterge"_s};
}

Zecimal _Linie::vfara() const
{
    // Quantity "2" and unit price "12.50" give 25, before tax.
    return Zecimal::citeste(cantitate) * Zecimal::citeste(pretUnitar);
}

Zecimal _Linie::vtva() const
{
    // Uses the line's own rate, not the invoice's: a net amount of 25 at 21 gives 5.25.
    return vfara().procent(cotaTva);
}

_Linie linieDinServer(const QJsonObject &linie, const Zecimal &cotaFactura)
{
    _Linie l;
    l.denumire = json::text(linie, u"denumire");
    l.um = json::text(linie, u"um");
    const QString cant = _num(linie.value(u"cantitate"_s));
    const QString pret = _num(linie.value(u"pret_unitar"_s));
    // Only an empty text takes the default; any other stored value is kept as _num wrote it.
    l.cantitate = cant.isEmpty() ? u"1"_s : cant;
    l.pretUnitar = pret.isEmpty() ? u"0"_s : pret;
    // A stored rate of 0 is readable and stays 0; the invoice's rate steps in only when the line
    // has no number.
    l.cotaTva = cotaCitita(linie.value(u"cota_tva"_s)).value_or(cotaFactura);
    l.idElev = idIntreg(linie.value(u"id_elev_siiir"_s));
    // A typed line is stored with product 0: it stays typed, not locked as a product's.
    const std::optional<int> produs = idIntreg(linie.value(u"id_produs"_s));
    if (produs && *produs > 0)
        l.idProdus = produs;
    return l;
}

QString pretDinProdus(const QJsonValue &pret)
{
    // A whole price gets ".0" added: 12 becomes "12.0", while 12.5 stays "12.5".
    const QString t = Zecimal::dinJson(pret).textScurt();
    return t.contains(u'.') ? t : t + u".0"_s;
}

void aplicaProdus(_Linie &linie, const QJsonObject &produs, const Zecimal &cotaFactura)
{
    // Only the name survives when the product lacks it. The unit, price, rate and product id are
    // overwritten either way, while the quantity and the linked pupil stay as they were.
    if (!json::isAbsent(produs.value(u"denumire"_s)))
        linie.denumire = json::text(produs, u"denumire");
    linie.um = json::text(produs, u"um");
    linie.pretUnitar = pretDinProdus(produs.value(u"pret"_s));
    linie.cotaTva = cotaFactura;
    linie.idProdus = idIntreg(produs.value(u"id_produs"_s));
}

Zecimal _totFara(const QList<_Linie> &linii)
{
    Zecimal s;
    for (const _Linie &l : linii)
        s += l.vfara();
    return s;
}

Zecimal _totTva(const QList<_Linie> &linii)
{
    Zecimal s;
    // Tax is added line by line because each line may have its own rate: 100 at 21 and 100 at 9
    // give 30, which no single rate on the 200 total is needed for.
    for (const _Linie &l : linii)
        s += l.vtva();
    return s;
}

QString rezultatLinie(const _Linie &linie)
{
    return u"= "_s + _bani(linie.vfara() + linie.vtva()) + u" RON (TVA "_s + _bani(linie.vtva()) + u')';
}

Zecimal cotaImplicita(const QJsonObject &setari)
{
    return cotaCitita(setari.value(u"tva_implicit"_s)).value_or(Zecimal::intreg(21));
}

std::optional<Zecimal> cotaPrimaLinie(const QJsonArray &linii)
{
    return linii.isEmpty() ? std::nullopt : cotaCitita(linii.first().toObject().value(u"cota_tva"_s));
}

QList<int> coteOferite()
{
    return {21, 11, 9, 5, 0};
}

QList<IntrareSerie> intrariSerii(const QJsonArray &serii, const QString &aleasa)
{
    QList<IntrareSerie> out;
    for (const QJsonValue &v : serii) {
        const QJsonObject s = v.toObject();
        const QString serie = json::text(s, u"serie");
        const QJsonValue activ = s.value(u"activ"_s);
        // Active means the JSON number 1; true or a text "1" counts as inactive.
        const bool esteActiva = activ.isDouble() && activ.toDouble() == 1;
        // Keeping the chosen series lets an invoice on a series since made inactive still show it.
        // The isEmpty test matters when nothing is chosen: without it, an inactive entry with no
        // name would equal the empty choice and be listed.
        if (!esteActiva && (aleasa.isEmpty() || serie != aleasa))
            continue;
        out.append({serie + u" (urm. "_s + json::text(s, u"next_nr") + u')', serie});
    }
    return out;
}

QJsonObject corpFactura(std::optional<int> idFactura, int idClient, const QString &stare, const QString &serie,
                        const QString &dataFactura, const QString &dataScadenta, const QString &observatii,
                        const QList<_Linie> &linii)
{
    QJsonObject corp;
    // Without an id the key is left out altogether, unlike the line ids below, which are sent as
    // 0.
    if (idFactura)
        corp.insert(u"id_factura"_s, *idFactura);
    corp.insert(u"id_client"_s, idClient);
    corp.insert(u"stare"_s, stare);
    corp.insert(u"serie"_s, serie);
    corp.insert(u"data_factura"_s, dataFactura.trimmed());
    corp.insert(u"data_scadenta"_s, dataScadenta.trimmed());
    corp.insert(u"observatii"_s, observatii.trimmed());
    QJsonArray randuri;
    // Quantity and price go out as text with a decimal point, the rate as Zecimal's own JSON
    // value. A line with no pupil or product sends 0 for it, and linieDinServer reads product 0
    // back as a typed line.
    for (const _Linie &l : linii)
        randuri.append(QJsonObject{{u"denumire"_s, l.denumire.trimmed()},
                                   {u"um"_s, l.um.trimmed()},
                                   {u"cantitate"_s, faraVirgule(l.cantitate)},
                                   {u"pret_unitar"_s, faraVirgule(l.pretUnitar)},
                                   {u"cota_tva"_s, l.cotaTva.json()},
                                   {u"id_elev_siiir"_s, l.idElev.value_or(0)},
                                   {u"id_produs"_s, l.idProdus.value_or(0)}});
    corp.insert(u"linii"_s, randuri);
    return corp;
}

QString mesajSalvare(const QJsonObject &raspuns)
{
    QString t = u"Factură salvată"_s;
    if (!json::isAbsent(raspuns.value(u"serie"_s)) && !json::isAbsent(raspuns.value(u"numar"_s)))
        t += u' ' + json::text(raspuns, u"serie") + u' ' + json::text(raspuns, u"numar");
    return t + u'.';
}

QString numePdfFactura(const QJsonObject &factura, int idFactura)
{
    const QString numar = json::isAbsent(factura.value(u"numar"_s)) ? QString::number(idFactura)
                                                                   : json::text(factura, u"numar");
    const QString baza = u"Factura_"_s + json::text(factura, u"serie") + u'_' + numar;
    // The extension is added after the cleaning, which would turn its dot into "_". Series "A/B"
    // with number 7 gives "Factura_A_B_7.pdf".
    return numeCurat(baza, PunctInNume::Inlocuit) + u".pdf"_s;
}

XmlDescarcat xmlDinRaspuns(const QJsonObject &raspuns)
{
    // Each failed check sets eroare and returns at once; bytes is filled only after the last
    // check, so it stays empty whenever there is an error.
    XmlDescarcat out;
    out.fisier = platform::safeServerFileName(json::text(raspuns, u"fisier"), u"efactura.xml"_s);
    const QJsonValue b64 = raspuns.value(u"xml_base64"_s);
    if (!b64.isString() || b64.toString().trimmed().isEmpty()) {
        out.eroare = u"Serverul nu a trimis documentul e-Factura."_s;
        return out;
    }
    // Without this option Qt skips characters that are not Base64 and decodes the rest into
    // altered bytes. Since it also refuses white space, the text is trimmed first, or a final line
    // break would fail a good document.
    const auto decodat = QByteArray::fromBase64Encoding(b64.toString().trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decodat || decodat.decoded.isEmpty()) {
        out.eroare = u"Documentul e-Factura primit nu se poate decoda."_s;
        return out;
    }
    // Reads to the end because an error can sit late in the document, such as a closing tag lost
    // to a cut-off transfer. The flag also requires at least one element.
    QXmlStreamReader xml(decodat.decoded);
    bool areRadacina = false;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            areRadacina = true;
    if (xml.hasError() || !areRadacina) {
        out.eroare = u"Documentul e-Factura primit nu este XML valid."_s;
        return out;
    }
    out.bytes = decodat.decoded;
    return out;
}

QString cuExtensieXml(const QString &cale)
{
    // "factura.XML" stays as it is, and "factura.pdf" becomes "factura.pdf.xml".
    return cale.endsWith(u".xml"_s, Qt::CaseInsensitive) ? cale : cale + u".xml"_s;
}

} // namespace cantina
