/*
 * Serves the canteen's invoicing actions from JSON lists in the request's store. Each handler
 * first asks cantina_acces::refuz, then checks that the records belong to the session's unit, then
 * validates the body, and only then writes a whole list back. Invoices are stored with bare lines;
 * calculataFact adds the amounts on the way out, for summaries, details and the e-invoice alike.
 * Numbers come from the series list through numeroteazaFact, used by both issuing and reversal,
 * while deleting the last invoice of a series gives its number back.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cantina_acces.h"
#include "demo_server/handlers/cantina_bani.h"
#include "demo_server/handlers/cantina_efactura.h"
#include "demo_server/handlers/cantina_facturi.h"
#include "demo_server/handlers/handlers.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <optional>

// The canteen's invoices on the school endpoint: settings and series (read here), banks,
// products, invoices with their numbering, deletion, reversal and e-invoice. Amounts are
// kept in whole bani and written back as lei; an invoice's line amounts and totals are
// computed from its lines on each read; receipts are read for what was collected.
namespace demo {
namespace {

QString cf(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocFacturi = cf(u"cantina");

// Request bodies may carry an id as 12 or as "12"; both give 12. A missing id or text that is no
// number gives 0.
int idFact(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Reads request.session directly, so a session must exist; the handlers run their access check
// before reaching this.
bool alUnitatiiFact(const Request &request, const QJsonObject &o)
{
    return o.value(cf(u"id_unitate")).toInt() == request.session->idUnitate;
}

// Returns a filtered copy in store order. Its positions don't match those of the stored list, and
// writing it back with setList would drop the other units' records, so the handlers that modify a
// list start from the full one.
QJsonArray aleUnitatiiFact(const Request &request, const QString &cheie)
{
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocFacturi, cheie))
        if (alUnitatiiFact(request, v.toObject()))
            out.append(v);
    return out;
}

// Works on its own copy, so the stored record keeps its unit id and only the reply loses it.
QJsonObject faraUnitateFact(QJsonObject o)
{
    o.remove(cf(u"id_unitate"));
    return o;
}

// A unit with no settings yet gets an empty object, which callers treat as blank fields rather
// than as a failure.
QJsonObject setariFact(const Request &request)
{
    const QJsonArray toate = aleUnitatiiFact(request, cf(u"setari"));
    return toate.isEmpty() ? QJsonObject() : faraUnitateFact(toate.first().toObject());
}

// An empty object means that the payer doesn't exist or belongs to another unit;
// facturaSaveCantina relies on this to refuse the payer. The record found still holds its
// id_unitate.
QJsonObject clientFact(const Request &request, int idClient)
{
    for (const QJsonValue &v : request.store->list(kDocFacturi, cf(u"clienti")))
        if (v.toObject().value(cf(u"id_client")).toInt() == idClient && alUnitatiiFact(request, v.toObject()))
            return v.toObject();
    return {};
}

// Reads quantities and VAT rates as well as money: all three are kept as hundredths, so 2.5 kg is
// 250. Unreadable input counts as 0.
qint64 baniFact(const QJsonValue &v)
{
    return cantina_bani::bani(v).value_or(0);
}

// Half away from zero, for products of hundredths.
qint64 rotunjesteFact(qint64 numarator, qint64 numitor)
{
    // Integer division cuts towards zero, so the half is added to the absolute value and the sign
    // put back at the end. With a divisor of 100, 150 gives 2 and -150 gives -2, which makes a
    // reversal cancel its invoice exactly. The divisor must be positive.
    const qint64 a = numarator < 0 ? -numarator : numarator;
    const qint64 r = (a + numitor / 2) / numitor;
    return numarator < 0 ? -r : r;
}

// A line as stored: quantity, price and VAT rate as read from the typed texts; its amounts
// are the invoice's derived figures, computed on each read.
QJsonObject linieStocata(const QJsonObject &l)
{
    // Builds the line from these fields alone, so any amounts sent by the client are dropped.
    // Quantities keep two decimals, and a line with no product or pupil gets id 0.
    return QJsonObject{{cf(u"denumire"), l.value(cf(u"denumire")).toString().trimmed()},
                       {cf(u"um"), l.value(cf(u"um")).toString().trimmed()},
                       {cf(u"cantitate"), cantina_bani::lei(baniFact(l.value(cf(u"cantitate"))))},   // hundredths
                       {cf(u"pret_unitar"), cantina_bani::lei(baniFact(l.value(cf(u"pret_unitar"))))},
                       {cf(u"cota_tva"), cantina_bani::lei(baniFact(l.value(cf(u"cota_tva"))))},
                       {cf(u"id_elev_siiir"), idFact(l.value(cf(u"id_elev_siiir")))},
                       {cf(u"id_produs"), idFact(l.value(cf(u"id_produs")))}};
}

// The invoice with its lines' amounts and its totals, in bani from the stored lines.
QJsonObject calculataFact(QJsonObject f)
{
    // Totals are sums of the rounded line amounts, so the list, the detail view and the e-invoice
    // show the same figures for the same lines.
    qint64 totalFara = 0;
    qint64 totalTva = 0;
    QJsonArray linii = f.value(cf(u"linii")).toArray();
    for (qsizetype i = 0; i < linii.size(); ++i) {
        QJsonObject l = linii.at(i).toObject();
        // Hundredths times hundredths are ten-thousandths, hence the division by 100 to reach
        // bani. A quantity of 2.50 at 3.33 lei gives 250 * 333 = 83250, which rounds to 833 bani.
        const qint64 fara = rotunjesteFact(baniFact(l.value(cf(u"cantitate"))) * baniFact(l.value(cf(u"pret_unitar"))), 100);
        // The rate is in hundredths of a percent, so the divisor is 100 * 100. For 833 bani at 9
        // %, 833 * 900 = 749700 gives 75 bani.
        const qint64 tva = rotunjesteFact(fara * baniFact(l.value(cf(u"cota_tva"))), 10000);
        l.insert(cf(u"valoare_fara_tva"), cantina_bani::lei(fara));
        l.insert(cf(u"valoare_tva"), cantina_bani::lei(tva));
        // The object taken from the array is a copy, so it has to be put back for the new amounts
        // to stay.
        linii.replace(i, l);
        totalFara += fara;
        totalTva += tva;
    }
    f.insert(cf(u"linii"), linii);
    f.insert(cf(u"total_fara_tva"), cantina_bani::lei(totalFara));
    f.insert(cf(u"total_tva"), cantina_bani::lei(totalTva));
    f.insert(cf(u"total"), cantina_bani::lei(totalFara + totalTva));
    return f;
}

// What the summaries read of the unit's receipts and payers, gathered in one pass: reading
// them again for each invoice never ends at a school's volume.
struct IndexFact
{
    // Sum of the receipts in bani; an invoice with no receipts has no entry and reads as 0.
    QHash<int, qint64> incasat;         // by invoice
    QHash<int, QJsonValue> clienti;     // the payer's name, by payer
};

// Walks the receipts and the payers once each. Build it once before a loop over invoices and pass
// it to rezumatFact.
IndexFact indexFact(const Request &request)
{
    IndexFact index;
    for (const QJsonValue &v : aleUnitatiiFact(request, cf(u"incasari")))
        index.incasat[v.toObject().value(cf(u"id_factura")).toInt()] += baniFact(v.toObject().value(cf(u"suma")));
    for (const QJsonValue &v : request.store->list(kDocFacturi, cf(u"clienti"))) {
        const QJsonObject c = v.toObject();
        const int id = c.value(cf(u"id_client")).toInt();
        // The first record of an id wins, the same one that clientFact would return.
        if (alUnitatiiFact(request, c) && !index.clienti.contains(id))
            index.clienti.insert(id, c.value(cf(u"denumire")));
    }
    return index;
}

// The summary as the list shows it: the payer's name and what was collected.
QJsonObject rezumatFact(const QJsonObject &f, const IndexFact &index)
{
    QJsonObject o = faraUnitateFact(calculataFact(f));
    o.remove(cf(u"linii"));
    // Inserting an undefined value removes the key, so an invoice with an unknown payer has no
    // client_denumire at all instead of an empty one.
    o.insert(cf(u"client_denumire"), index.clienti.value(f.value(cf(u"id_client")).toInt(), QJsonValue(QJsonValue::Undefined)));
    const qint64 incasat = index.incasat.value(f.value(cf(u"id_factura")).toInt());
    const qint64 total = baniFact(o.value(cf(u"total")));
    o.insert(cf(u"incasat"), cantina_bani::lei(incasat));
    // May go below zero when more was collected than is due.
    o.insert(cf(u"rest"), cantina_bani::lei(total - incasat));
    // The total > 0 test keeps reversals and zero invoices out: a total of -5000 with nothing
    // collected would otherwise pass, since 0 >= -5000. A total of 5000 with 5000 collected gives
    // 1.
    o.insert(cf(u"achitat"), total > 0 && incasat >= total ? 1 : 0);
    return o;
}

// Gathers the whole index for a single invoice, which suits one lookup; inside a loop use the
// overload that takes a ready index.
QJsonObject rezumatFact(const Request &request, const QJsonObject &f)
{
    return rezumatFact(f, indexFact(request));
}

// The invoice with its payer's data, as the form and the PDF read it.
QJsonObject detaliuFact(const Request &request, const QJsonObject &f)
{
    // The summary has no lines, so a caller that needs them takes them from calculataFact. If the
    // payer isn't found, the fields below are undefined and their keys stay out.
    QJsonObject o = rezumatFact(request, f);
    const QJsonObject c = clientFact(request, f.value(cf(u"id_client")).toInt());
    o.insert(cf(u"client_tip"), c.value(cf(u"tip")));
    o.insert(cf(u"client_cui"), c.value(cf(u"cui")));
    o.insert(cf(u"client_cnp"), c.value(cf(u"cnp")));
    o.insert(cf(u"client_reg_com"), c.value(cf(u"nr_reg_com")));
    o.insert(cf(u"client_adresa"), c.value(cf(u"adresa")));
    return o;
}

// Carries the full invoice list, the position of the one found and the refusal, if any. After
// gasesteFact either refuz is set or index is valid, so test refuz before calling factura(). The
// list is a copy: changes reach the store only through setList.
struct GasitFact
{
    QJsonArray facturi;
    qsizetype index = -1;
    std::optional<Reply> refuz;
    QJsonObject factura() const { return facturi.at(index).toObject(); }
};

// Searches the invoices of all units, so that another unit's invoice is answered with 403 and only
// an unknown id with 404.
GasitFact gasesteFact(const Request &request, int id)
{
    GasitFact g;
    g.facturi = request.store->list(kDocFacturi, cf(u"facturi"));
    for (qsizetype i = 0; i < g.facturi.size(); ++i) {
        const QJsonObject f = g.facturi.at(i).toObject();
        if (f.value(cf(u"id_factura")).toInt() != id)
            continue;
        if (!alUnitatiiFact(request, f)) {
            g.refuz = Reply::fail(cf(u"Factura aparține altei unități."), 403);
            return g;
        }
        g.index = i;
        return g;
    }
    g.refuz = Reply::fail(cf(u"Factura nu există."), 404);
    return g;
}

// The index of the unit's series of this name; -1 when it has none.
qsizetype serieFact(const Request &request, const QJsonArray &serii, const QString &serie)
{
    for (qsizetype i = 0; i < serii.size(); ++i)
        if (alUnitatiiFact(request, serii.at(i).toObject()) && serii.at(i).toObject().value(cf(u"serie")).toString() == serie)
            return i;
    return -1;
}

// Gives the series' next number and moves it on; nothing for a missing or inactive series.
std::optional<int> numeroteazaFact(Request &request, const QString &serie)
{
    QJsonArray serii = request.store->list(kDocFacturi, cf(u"serii"));
    const qsizetype i = serieFact(request, serii, serie);
    // Both cases return before the store is touched, so a refused request uses up no number.
    if (i < 0 || serii.at(i).toObject().value(cf(u"activ")).toInt() != 1)
        return std::nullopt;
    QJsonObject s = serii.at(i).toObject();
    const int nr = s.value(cf(u"next_nr")).toInt();
    s.insert(cf(u"next_nr"), nr + 1);
    serii.replace(i, s);
    // The counter is saved at once: with next_nr at 7 the caller gets 7 and the store holds 8.
    // Call this after every other check, because a later refusal would leave a gap in the series.
    request.store->setList(kDocFacturi, cf(u"serii"), serii);
    return nr;
}

Reply setariCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    return Reply::ok(QJsonObject{{cf(u"setari"), setariFact(request)}});
}

Reply seriiCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray out;
    // Inactive series are listed too, with their activ flag.
    for (const QJsonValue &v : aleUnitatiiFact(request, cf(u"serii")))
        out.append(faraUnitateFact(v.toObject()));
    return Reply::ok(QJsonObject{{cf(u"serii"), out}});
}

Reply banciCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    // The bank list is common to all units, so it isn't filtered.
    return Reply::ok(QJsonObject{{cf(u"banci"), request.store->list(kDocFacturi, cf(u"banci"))}});
}

Reply bancaCerereCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QString banca = request.object().value(cf(u"banca")).toString().trimmed();
    if (banca.isEmpty())
        return Reply::fail(cf(u"Numele băncii lipsește."), 422);
    // Requests are simply appended, so asking twice for the same bank leaves two entries.
    QJsonArray cereri = request.store->list(kDocFacturi, cf(u"cereri_banci"));
    cereri.append(QJsonObject{{cf(u"id_unitate"), request.session->idUnitate}, {cf(u"banca"), banca}});
    request.store->setList(kDocFacturi, cf(u"cereri_banci"), cereri);
    return Reply::ok();
}

// The products that the unit's issued invoices sell, read in one pass: asking per product
// copies every invoice once for each product, which at a school's volume never ends.
QSet<int> produseFacturate(const Request &request)
{
    QSet<int> out;
    for (const QJsonValue &v : request.store->list(kDocFacturi, cf(u"facturi"))) {
        const QJsonObject f = v.toObject();
        // Drafts don't count, so a product that appears only on drafts can still be changed or
        // deleted.
        if (!alUnitatiiFact(request, f) || f.value(cf(u"stare")).toString() != cf(u"emisa"))
            continue;
        for (const QJsonValue &l : f.value(cf(u"linii")).toArray())
            out.insert(l.toObject().value(cf(u"id_produs")).toInt());
    }
    return out;
}

// Whether an issued invoice of the unit sells this product.
bool produsFacturat(const Request &request, int idProdus)
{
    return produseFacturate(request).contains(idProdus);
}

Reply produseCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QString q = request.object().value(cf(u"q")).toString().trimmed();
    // Read before the loop so that each product costs one set lookup rather than a pass over the
    // invoices.
    const QSet<int> facturate = produseFacturate(request);
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocFacturi, cf(u"produse"))) {
        if (!alUnitatiiFact(request, v.toObject()))
            continue;
        QJsonObject p = faraUnitateFact(v.toObject());
        if (!q.isEmpty() && !p.value(cf(u"denumire")).toString().contains(q, Qt::CaseInsensitive))
            continue;
        p.insert(cf(u"facturat"), facturate.contains(p.value(cf(u"id_produs")).toInt()) ? 1 : 0);
        out.append(p);
    }
    return Reply::ok(QJsonObject{{cf(u"produse"), out}});
}

Reply produsSaveCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString denumire = body.value(cf(u"denumire")).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(cf(u"Denumirea produsului este obligatorie."), 422);
    QJsonArray produse = request.store->list(kDocFacturi, cf(u"produse"));
    qsizetype index = -1;
    // An id of 0, a negative one or an unreadable one means a new product, just like a missing
    // key.
    if (body.contains(cf(u"id_produs")) && idFact(body.value(cf(u"id_produs"))) > 0) {
        const int id = idFact(body.value(cf(u"id_produs")));
        for (qsizetype i = 0; i < produse.size(); ++i)
            if (produse.at(i).toObject().value(cf(u"id_produs")).toInt() == id) {
                if (!alUnitatiiFact(request, produse.at(i).toObject()))
                    return Reply::fail(cf(u"Produsul aparține altei unități."), 403);
                index = i;
            }
        if (index < 0)
            return Reply::fail(cf(u"Produsul nu există."), 404);
        // The edit is refused once an issued invoice sells the product; drafts don't block it.
        if (produsFacturat(request, id))
            return Reply::fail(cf(u"Produs facturat — nu mai poate fi modificat."), 409);
    }
    // The record is built anew rather than merged, so a field missing from the body is saved as
    // empty or zero, not kept from the old record.
    QJsonObject p{{cf(u"id_unitate"), request.session->idUnitate},
                  {cf(u"denumire"), denumire},
                  {cf(u"um"), body.value(cf(u"um")).toString().trimmed()},
                  {cf(u"pret"), cantina_bani::lei(baniFact(body.value(cf(u"pret"))))},
                  {cf(u"cota_tva"), cantina_bani::lei(baniFact(body.value(cf(u"cota_tva"))))}};
    if (index < 0) {
        p.insert(cf(u"id_produs"), request.store->nextId(cf(u"cantina_produs"), produse, cf(u"id_produs")));
        produse.append(p);
    } else {
        p.insert(cf(u"id_produs"), produse.at(index).toObject().value(cf(u"id_produs")));
        produse.replace(index, p);
    }
    request.store->setList(kDocFacturi, cf(u"produse"), produse);
    QJsonObject data = faraUnitateFact(p);
    // No lookup is needed here: an edited product has just passed the produsFacturat check, and a
    // new one has only now received its id.
    data.insert(cf(u"facturat"), 0);
    return Reply::ok(data);
}

Reply facturiCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString stare = body.value(cf(u"stare")).toString();
    const QString deLa = body.value(cf(u"de_la")).toString();
    const QString panaLa = body.value(cf(u"pana_la")).toString();
    const QString q = body.value(cf(u"q")).toString().trimmed();
    // Only a JSON true switches this filter on; 1 or "true" reads as false.
    const bool doarNeincasate = body.value(cf(u"doar_neincasate")).toBool();
    QJsonArray out;
    const QJsonArray toate = aleUnitatiiFact(request, cf(u"facturi"));
    const IndexFact index = indexFact(request);
    // Newest first, as the server lists them.
    for (qsizetype i = toate.size() - 1; i >= 0; --i) {
        const QJsonObject f = rezumatFact(toate.at(i).toObject(), index);
        const QString data = f.value(cf(u"data_factura")).toString();
        if (!stare.isEmpty() && f.value(cf(u"stare")).toString() != stare)
            continue;
        // Dates are compared as text, which is right only for year-month-day: "2024-02-10" sorts
        // before "2024-03-01". Both ends are included, and an invoice with no date drops out as
        // soon as de_la is given.
        if ((!deLa.isEmpty() && data < deLa) || (!panaLa.isEmpty() && data > panaLa))
            continue;
        // Matches part of the payer's name or of series and number joined without a space, so
        // "CT1" finds CT12.
        if (!q.isEmpty()
            && !(f.value(cf(u"client_denumire")).toString().contains(q, Qt::CaseInsensitive)
                 || QString(f.value(cf(u"serie")).toString() + QString::number(f.value(cf(u"numar")).toInt())).contains(q, Qt::CaseInsensitive)))
            continue;
        // Drafts and anything with nothing left to collect are skipped; a reversal goes too, as
        // its remainder is negative.
        if (doarNeincasate && (f.value(cf(u"stare")).toString() != cf(u"emisa") || baniFact(f.value(cf(u"rest"))) <= 0))
            continue;
        out.append(f);
    }
    return Reply::ok(QJsonObject{{cf(u"facturi"), out}});
}

Reply facturaGetCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const GasitFact g = gasesteFact(request, idFact(request.object().value(cf(u"id_factura"))));
    if (g.refuz)
        return *g.refuz;
    const QJsonObject f = g.factura();
    // The lines travel beside the invoice, not inside it, because the summary part of detaliuFact
    // removes them.
    return Reply::ok(QJsonObject{{cf(u"factura"), detaliuFact(request, f)},
                                 {cf(u"linii"), calculataFact(f).value(cf(u"linii"))}});
}

// Creates or edits an invoice and issues it when asked. From the stored state, a draft may stay a
// draft or become issued, an issued invoice may only stay issued, and any other state is closed to
// editing. All refusals but the one for the series come before the number is taken, and the
// invoice list is written last.
Reply facturaSaveCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString stare = body.value(cf(u"stare")).toString();
    if (stare != cf(u"ciorna") && stare != cf(u"emisa"))
        return Reply::fail(cf(u"Starea facturii nu este acceptată."), 422);
    const int idClient = idFact(body.value(cf(u"id_client")));
    if (clientFact(request, idClient).isEmpty())
        return Reply::fail(cf(u"Clientul nu aparține unității."), 403);
    const QString serie = body.value(cf(u"serie")).toString().trimmed();

    GasitFact g;
    QJsonObject f;
    if (body.contains(cf(u"id_factura"))) {
        g = gasesteFact(request, idFact(body.value(cf(u"id_factura"))));
        if (g.refuz)
            return *g.refuz;
        // Editing starts from the stored record, so the unit, number and any link to a reversed
        // invoice survive unless set again below.
        f = g.factura();
        if (f.value(cf(u"stare")).toString() == cf(u"emisa")) {
            // An issued invoice keeps its number: it never goes back to a draft or to another series.
            if (stare != cf(u"emisa"))
                return Reply::fail(cf(u"O factură emisă nu mai poate redeveni ciornă."), 409);
            if (serie != f.value(cf(u"serie")).toString())
                return Reply::fail(cf(u"Seria unei facturi emise nu se schimbă."), 409);
        } else if (f.value(cf(u"stare")).toString() != cf(u"ciorna")) {
            return Reply::fail(cf(u"Factura nu mai poate fi modificată."), 409);
        }
    } else {
        g.facturi = request.store->list(kDocFacturi, cf(u"facturi"));
        // g.index stays -1 for a new invoice, which later selects append over replace.
        f.insert(cf(u"id_unitate"), request.session->idUnitate);
    }
    QJsonArray linii;
    for (const QJsonValue &v : body.value(cf(u"linii")).toArray())
        linii.append(linieStocata(v.toObject()));
    if (stare == cf(u"emisa") && linii.isEmpty())
        return Reply::fail(cf(u"O factură emisă are cel puțin o linie."), 422);
    // The number is taken only on the step to issued. Saving an issued invoice again skips this
    // and keeps its number, and a draft saved here is given neither series nor number.
    if (stare == cf(u"emisa") && f.value(cf(u"stare")).toString() != cf(u"emisa")) {
        const std::optional<int> nr = numeroteazaFact(request, serie);
        if (!nr)
            return Reply::fail(cf(u"Seria „") + serie + cf(u"\" nu există sau nu este activă."), 422);
        f.insert(cf(u"serie"), serie);
        f.insert(cf(u"numar"), *nr);
    }
    f.insert(cf(u"id_client"), idClient);
    f.insert(cf(u"stare"), stare);
    // These three are overwritten on each save: a key missing from the body clears the stored
    // text.
    for (const QString &k : {cf(u"data_factura"), cf(u"data_scadenta"), cf(u"observatii")})
        f.insert(k, body.value(k).toString().trimmed());
    f.insert(cf(u"linii"), linii);
    if (g.index < 0) {
        f.insert(cf(u"id_factura"), request.store->nextId(cf(u"cantina_factura"), g.facturi, cf(u"id_factura")));
        g.facturi.append(f);
    } else {
        g.facturi.replace(g.index, f);
    }
    request.store->setList(kDocFacturi, cf(u"facturi"), g.facturi);
    QJsonObject data{{cf(u"id_factura"), f.value(cf(u"id_factura"))}};
    // Only an issued invoice has a series and number to report; a draft's reply holds just its id.
    if (stare == cf(u"emisa")) {
        data.insert(cf(u"serie"), f.value(cf(u"serie")));
        data.insert(cf(u"numar"), f.value(cf(u"numar")));
    }
    return Reply::ok(data);
}

// Removes a draft freely, but an issued invoice only while it is the last of its series, so that
// no gap appears in the numbering.
Reply facturaStergeCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    GasitFact g = gasesteFact(request, idFact(request.object().value(cf(u"id_factura"))));
    if (g.refuz)
        return *g.refuz;
    const QJsonObject f = g.factura();
    if (f.value(cf(u"stare")).toString() == cf(u"emisa")) {
        QJsonArray serii = request.store->list(kDocFacturi, cf(u"serii"));
        const qsizetype i = serieFact(request, serii, f.value(cf(u"serie")).toString());
        const int nr = f.value(cf(u"numar")).toInt();
        // Last in series means that the counter stands right after it: number 7 can go while
        // next_nr is 8, but not once 8 has been issued and next_nr is 9. A series that no longer
        // exists also refuses.
        if (i < 0 || serii.at(i).toObject().value(cf(u"next_nr")).toInt() != nr + 1)
            return Reply::fail(cf(u"Factura nu este ultima din seria ") + f.value(cf(u"serie")).toString()
                                   + cf(u" — folosește stornarea."),
                               409);
        // The number is given again to the next invoice of the series.
        QJsonObject s = serii.at(i).toObject();
        s.insert(cf(u"next_nr"), nr);
        serii.replace(i, s);
        request.store->setList(kDocFacturi, cf(u"serii"), serii);
    }
    g.facturi.removeAt(g.index);
    request.store->setList(kDocFacturi, cf(u"facturi"), g.facturi);
    return Reply::ok();
}

// Reverses an issued invoice by adding a new one in the same series with negated quantities. The
// original isn't changed; the link lives only in the new invoice's id_factura_stornata.
Reply facturaStornoCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    GasitFact g = gasesteFact(request, idFact(request.object().value(cf(u"id_factura"))));
    if (g.refuz)
        return *g.refuz;
    const QJsonObject f = g.factura();
    const int id = f.value(cf(u"id_factura")).toInt();
    if (f.value(cf(u"stare")).toString() != cf(u"emisa"))
        return Reply::fail(cf(u"Doar o factură emisă se poate storna."), 409);
    // Both tests are needed: a missing key reads as undefined, not as null, and either one means
    // an ordinary invoice.
    if (!f.value(cf(u"id_factura_stornata")).isNull() && !f.value(cf(u"id_factura_stornata")).isUndefined())
        return Reply::fail(cf(u"O factură de stornare nu se mai stornează."), 409);
    // Since the original carries no mark, an earlier reversal is found by scanning for one that
    // points to it. Deleting that reversal makes the original reversible again.
    for (const QJsonValue &v : std::as_const(g.facturi))
        if (v.toObject().value(cf(u"id_factura_stornata")).toInt() == id && alUnitatiiFact(request, v.toObject()))
            return Reply::fail(cf(u"Factura este deja stornată."), 409);
    const QString serie = f.value(cf(u"serie")).toString();
    // Comes after all the checks on the invoice, as the counter moves as soon as this succeeds.
    const std::optional<int> nr = numeroteazaFact(request, serie);
    if (!nr)
        return Reply::fail(cf(u"Seria „") + serie + cf(u"\" nu există sau nu este activă."), 422);
    // The copy keeps the payer, unit, series and issued state; what differs is replaced below,
    // while f still holds the old number for the note.
    QJsonObject s = f;
    QJsonArray linii;
    for (const QJsonValue &v : f.value(cf(u"linii")).toArray()) {
        QJsonObject l = linieStocata(v.toObject());
        // Only the quantity changes sign and the price stays as it was, so calculataFact yields
        // negative amounts: -2.00 at 5.00 lei gives -10.00.
        l.insert(cf(u"cantitate"), cantina_bani::lei(-baniFact(l.value(cf(u"cantitate")))));
        linii.append(l);
    }
    s.insert(cf(u"linii"), linii);
    s.insert(cf(u"numar"), *nr);
    s.insert(cf(u"data_factura"), request.store->azi().toString(Qt::ISODate));
    s.insert(cf(u"data_scadenta"), QString());
    const QString observatii = cf(u"Stornare factura ") + serie + QLatin1Char(' ') + QString::number(f.value(cf(u"numar")).toInt());
    s.insert(cf(u"observatii"), observatii);
    s.insert(cf(u"id_factura_stornata"), id);
    s.insert(cf(u"id_factura"), request.store->nextId(cf(u"cantina_factura"), g.facturi, cf(u"id_factura")));
    g.facturi.append(s);
    request.store->setList(kDocFacturi, cf(u"facturi"), g.facturi);
    return Reply::ok(QJsonObject{{cf(u"id_factura"), s.value(cf(u"id_factura"))}, {cf(u"serie"), serie}, {cf(u"numar"), *nr}});
}

Reply facturaXmlCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const GasitFact g = gasesteFact(request, idFact(request.object().value(cf(u"id_factura"))));
    if (g.refuz)
        return *g.refuz;
    const QJsonObject f = g.factura();
    if (f.value(cf(u"stare")).toString() != cf(u"emisa"))
        return Reply::fail(cf(u"e-Factura se generează doar pentru facturi emise."), 409);
    // Stored lines hold no amounts, so the invoice has to pass through calculataFact before the
    // XML is built.
    const QByteArray xml = cantina_efactura::xml(calculataFact(f), clientFact(request, f.value(cf(u"id_client")).toInt()), setariFact(request));
    const QString fisier = cf(u"efactura_") + f.value(cf(u"serie")).toString() + QLatin1Char('_')
        + QString::number(f.value(cf(u"numar")).toInt()) + cf(u".xml");
    // Base64 lets the XML bytes travel unchanged inside the JSON reply. Series CT with number 12
    // gives the name efactura_CT_12.xml.
    return Reply::ok(QJsonObject{{cf(u"fisier"), fisier}, {cf(u"xml_base64"), QString::fromLatin1(xml.toBase64())}});
}


// The same IBAN rules as the client's form, so that a body sent past it is refused alike.
std::optional<QString> ibanRefuzFact(const QString &text)
{
    // Any Unicode blank, as the client reads it: a pasted IBAN is grouped by no-break spaces.
    QString t;
    // Returns the refusal text, or nothing when the IBAN is accepted. The checks run on a copy
    // without blanks and in capitals, so grouping and lower case don't matter.
    for (const QChar c : text)
        if (!c.isSpace())
            t.append(c);
    t = t.toUpper();
    // No IBAN is acceptable: the settings may be saved without one, and the e-invoice then leaves
    // out its payment block.
    if (t.isEmpty())
        return std::nullopt;
    // Past this point the text holds only A to Z and 0 to 9, which the letter arithmetic below
    // depends on.
    if (!QRegularExpression(cf(u"^[A-Z]{2}[0-9]{2}[A-Z0-9]+$")).match(t).hasMatch())
        return cf(u"IBAN invalid (format).");
    if (t.size() < 15 || t.size() > 34)
        return cf(u"IBAN: lungime invalidă.");
    if (t.startsWith(cf(u"RO")) && t.size() != 24)
        return cf(u"IBAN RO trebuie să aibă 24 de caractere (are ") + QString::number(t.size()) + cf(u").");
    int rest = 0;
    // The standard IBAN check: the first four characters move to the end, letters become numbers
    // from A = 10 to Z = 35, and the whole number must leave 1 when divided by 97.
    const QString mutat = t.mid(4) + t.left(4);
    for (const QChar c : mutat) {
        const QString cifre = c.isDigit() ? QString(c) : QString::number(c.unicode() - u'A' + 10);
        // The remainder is taken digit by digit, as the full number would overflow an int. With
        // rest = 5, the letter R is 27: 5 becomes 52, then 527 % 97 = 42.
        for (const QChar d : cifre)
            rest = (rest * 10 + (d.unicode() - u'0')) % 97;
    }
    if (rest != 1)
        return cf(u"IBAN invalid (cifra de control nu corespunde).");
    return std::nullopt;
}

Reply setariSetCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    // A body without the IBAN key reads as empty and passes, so a partial save isn't blocked here.
    if (const std::optional<QString> refuz = ibanRefuzFact(body.value(cf(u"furnizor_iban")).toString()))
        return Reply::fail(*refuz, 422);
    QJsonArray setari = request.store->list(kDocFacturi, cf(u"setari"));
    qsizetype index = -1;
    for (qsizetype i = 0; i < setari.size(); ++i)
        if (alUnitatiiFact(request, setari.at(i).toObject()))
            index = i;
    QJsonObject s = index >= 0 ? setari.at(index).toObject() : QJsonObject{{cf(u"id_unitate"), request.session->idUnitate}};
    // Only these keys are accepted, and only those present in the body are written. Unlike an
    // invoice save, a missing key keeps its stored value, while an empty string clears it.
    for (const QString &k : {cf(u"furnizor_denumire"), cf(u"furnizor_cui"), cf(u"furnizor_adresa"), cf(u"furnizor_judet"),
                             cf(u"furnizor_oras"), cf(u"furnizor_iban"), cf(u"furnizor_banca"), cf(u"tva_implicit")})
        if (body.contains(k))
            s.insert(k, body.value(k).toString().trimmed());
    if (index < 0)
        setari.append(s);
    else
        setari.replace(index, s);
    request.store->setList(kDocFacturi, cf(u"setari"), setari);
    return Reply::ok();
}

// The highest number the unit issued in a series of these letters (0 when none).
int ultimulEmisFact(const Request &request, const QString &serie)
{
    // Looks at the invoices, not at the series counter, and goes by the series' letters, so it
    // also covers a series that was renamed or entered anew. Reversals count, drafts don't.
    int max = 0;
    for (const QJsonValue &v : aleUnitatiiFact(request, cf(u"facturi"))) {
        const QJsonObject f = v.toObject();
        if (f.value(cf(u"serie")).toString() == serie && f.value(cf(u"stare")).toString() != cf(u"ciorna"))
            max = std::max(max, f.value(cf(u"numar")).toInt());
    }
    return max;
}

Reply serieSaveCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString serie = body.value(cf(u"serie")).toString().trimmed();
    if (serie.isEmpty())
        return Reply::fail(cf(u"Seria e obligatorie."), 422);
    QJsonArray serii = request.store->list(kDocFacturi, cf(u"serii"));
    qsizetype index = -1;
    // Having the key at all means an edit: unlike for products, an id of 0 isn't taken as a new
    // record but searched for like any other.
    if (body.contains(cf(u"id_serie"))) {
        const int id = idFact(body.value(cf(u"id_serie")));
        for (qsizetype i = 0; i < serii.size(); ++i)
            if (serii.at(i).toObject().value(cf(u"id_serie")).toInt() == id) {
                if (!alUnitatiiFact(request, serii.at(i).toObject()))
                    return Reply::fail(cf(u"Seria aparține altei unități."), 403);
                index = i;
            }
        if (index < 0)
            return Reply::fail(cf(u"Seria nu există."), 404);
    }
    // A unit can't have two series of the same name, since invoices refer to a series by name.
    // Finding the series being edited is fine and lets it be saved under its own name.
    const qsizetype aceeasi = serieFact(request, serii, serie);
    if (aceeasi >= 0 && aceeasi != index)
        return Reply::fail(cf(u"Seria „") + serie + cf(u"\" există deja."), 409);
    const int nr = idFact(body.value(cf(u"next_nr")));
    const int emis = ultimulEmisFact(request, serie);
    // Keeps numbers from being given twice: if 7 is the highest issued, 8 is the lowest accepted.
    // A new series may start from 1, and a missing next_nr reads as 0 and is refused.
    if (nr < 1 || nr <= emis)
        return Reply::fail(cf(u"Următorul număr din seria ") + serie + cf(u" trebuie să fie peste ultimul emis (")
                               + QString::number(emis) + cf(u")."),
                           422);
    const QJsonValue activ = body.value(cf(u"activ"));
    // activ is taken as JSON true or the number 1; anything else, a missing key included, stores 0
    // and stops the series from giving numbers.
    QJsonObject s{{cf(u"id_unitate"), request.session->idUnitate},
                  {cf(u"serie"), serie},
                  {cf(u"next_nr"), nr},
                  {cf(u"activ"), (activ.isBool() ? activ.toBool() : activ.toInt() == 1) ? 1 : 0}};
    int id = 0;
    if (index < 0) {
        id = request.store->nextId(cf(u"cantina_serie"), serii, cf(u"id_serie"));
        s.insert(cf(u"id_serie"), id);
        serii.append(s);
    } else {
        // The id is carried over from the stored record, because s was built without one.
        id = serii.at(index).toObject().value(cf(u"id_serie")).toInt();
        s.insert(cf(u"id_serie"), id);
        serii.replace(index, s);
    }
    request.store->setList(kDocFacturi, cf(u"serii"), serii);
    return Reply::ok(QJsonObject{{cf(u"id_serie"), id}});
}

// Deletes a product that no issued invoice sells. Draft lines that use it keep their own copy of
// its name, unit, price and rate.
Reply produsStergeCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const int id = idFact(request.object().value(cf(u"id_produs")));
    QJsonArray produse = request.store->list(kDocFacturi, cf(u"produse"));
    for (qsizetype i = 0; i < produse.size(); ++i) {
        if (produse.at(i).toObject().value(cf(u"id_produs")).toInt() != id)
            continue;
        if (!alUnitatiiFact(request, produse.at(i).toObject()))
            return Reply::fail(cf(u"Produsul aparține altei unități."), 403);
        if (produsFacturat(request, id))
            return Reply::fail(cf(u"Produs facturat — nu poate fi șters."), 409);
        // Removing inside the loop is fine because the handler returns right after, so the shifted
        // positions aren't used.
        produse.removeAt(i);
        request.store->setList(kDocFacturi, cf(u"produse"), produse);
        return Reply::ok();
    }
    // Reached only when the loop met no product with this id.
    return Reply::fail(cf(u"Produsul nu există."), 404);
}

} // namespace

namespace cantina_facturi {

// Gathers all receipts and payers again on each call, so it is meant for one invoice at a time.
QJsonObject rezumat(const Request &request, const QJsonObject &factura)
{
    return rezumatFact(request, factura);
}

// Gives the stored record as it is, unit id included, or an empty object when the payer isn't the
// unit's.
QJsonObject client(const Request &request, int idClient)
{
    return clientFact(request, idClient);
}

} // namespace cantina_facturi

namespace {
} // namespace

// Binds each action name on the school endpoint to its handler; a handler that isn't listed here
// can't be reached by a request.
void registerCantinaFacturiHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, cf(u"cantina_setari"), setariCantina);
    server.on(scoala, cf(u"cantina_serii"), seriiCantina);
    server.on(scoala, cf(u"cantina_setari_set"), setariSetCantina);
    server.on(scoala, cf(u"cantina_serie_save"), serieSaveCantina);
    server.on(scoala, cf(u"cantina_produs_sterge"), produsStergeCantina);
    server.on(scoala, cf(u"cantina_banci"), banciCantina);
    server.on(scoala, cf(u"cantina_banca_cerere"), bancaCerereCantina);
    server.on(scoala, cf(u"cantina_produse"), produseCantina);
    server.on(scoala, cf(u"cantina_produs_save"), produsSaveCantina);
    server.on(scoala, cf(u"cantina_facturi"), facturiCantina);
    server.on(scoala, cf(u"cantina_factura_get"), facturaGetCantina);
    server.on(scoala, cf(u"cantina_factura_save"), facturaSaveCantina);
    server.on(scoala, cf(u"cantina_factura_sterge"), facturaStergeCantina);
    server.on(scoala, cf(u"cantina_factura_storno"), facturaStornoCantina);
    server.on(scoala, cf(u"cantina_factura_xml"), facturaXmlCantina);
}

} // namespace demo
