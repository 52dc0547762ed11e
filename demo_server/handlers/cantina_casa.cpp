/*
 * Records receipts and payouts of a school unit, numbers them and computes the cash register from
 * them. Every handler starts with cantina_acces::refuz and then keeps to the session's unit.
 * Amounts are parsed into whole bani, added as integers and turned into lei only for storing,
 * answering or messages. Numbers come from numeroteazaCasa, which stores the advanced counter at
 * once, so the save handlers call it after their last check. The list and the register build one
 * IndexCasa per request and join payers and invoices through incasarePublica.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cantina_acces.h"
#include "demo_server/handlers/cantina_bani.h"
#include "demo_server/handlers/cantina_facturi.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QString>

#include <algorithm>
#include <optional>

// The canteen's cash desk on the school endpoint: receipts (cash ones numbered in the unit's
// receipt series), payouts, and the cash register of a period computed from both in whole
// bani. The document "cantina" keeps "incasari", "plati" and the desk's series "serii_casa".
namespace demo {
namespace {

QString cc(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocCasa = cc(u"cantina");

int idCasa(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

bool alUnitatiiCasa(const Request &request, const QJsonObject &o)
{
    return o.value(cc(u"id_unitate")).toInt() == request.session->idUnitate;
}

qint64 baniCasa(const QJsonValue &v)
{
    // Meant for stored amounts, where an unreadable one counts as 0. The save handlers call
    // cantina_bani::bani directly on request values, because there an unreadable amount must be
    // refused.
    return cantina_bani::bani(v).value_or(0);
}

bool dataValidaCasa(const QString &text)
{
    // The fixed length matters because dates are later compared as plain text: "2024-09-30" sorts
    // before "2024-10-01" only with the month and day padded to two digits.
    return QDate::fromString(text, Qt::ISODate).isValid() && text.size() == 10;
}

// The unit's series of the desk of this kind ("chitanta" or "plata"): its index, made when missing.
qsizetype serieCasa(Request &request, QJsonArray &serii, const QString &tip)
{
    // The index is good only for the array passed in. A series made here exists just in that array
    // until the caller stores it.
    for (qsizetype i = 0; i < serii.size(); ++i)
        if (alUnitatiiCasa(request, serii.at(i).toObject()) && serii.at(i).toObject().value(cc(u"tip")).toString() == tip)
            return i;
    // A new series starts at 1, with the prefix "DP" for payouts and "CH" for any other kind.
    serii.append(QJsonObject{{cc(u"id_unitate"), request.session->idUnitate},
                             {cc(u"tip"), tip},
                             {cc(u"serie"), tip == cc(u"plata") ? cc(u"DP") : cc(u"CH")},
                             {cc(u"next_nr"), 1}});
    return serii.size() - 1;
}

// Gives the next number of the unit's series of this kind and moves it on.
std::pair<QString, int> numeroteazaCasa(Request &request, const QString &tip)
{
    QJsonArray serii = request.store->list(kDocCasa, cc(u"serii_casa"));
    const qsizetype i = serieCasa(request, serii, tip);
    QJsonObject s = serii.at(i).toObject();
    // With "next_nr" at 7 the caller gets 7 and 8 is stored. The number is used up from then on,
    // even if the caller saves nothing afterwards.
    const int nr = s.value(cc(u"next_nr")).toInt();
    s.insert(cc(u"next_nr"), nr + 1);
    serii.replace(i, s);
    request.store->setList(kDocCasa, cc(u"serii_casa"), serii);
    return {s.value(cc(u"serie")).toString(), nr};
}

// Either the invoice's summary or the refusal to send back; callers must look at refuz first,
// since rezumat is empty when it is set.
struct FacturaCasa
{
    QJsonObject rezumat;
    std::optional<Reply> refuz;
};

FacturaCasa facturaCasa(const Request &request, int id)
{
    for (const QJsonValue &v : request.store->list(kDocCasa, cc(u"facturi"))) {
        const QJsonObject f = v.toObject();
        if (f.value(cc(u"id_factura")).toInt() != id)
            continue;
        if (!alUnitatiiCasa(request, f))
            return {{}, Reply::fail(cc(u"Factura aparține altei unități."), 403)};
        // The summary is computed from the invoice, and incasareSaveCantina reads its state, the
        // amount still due and its payer.
        return {cantina_facturi::rezumat(request, f), std::nullopt};
    }
    return {{}, Reply::fail(cc(u"Factura nu există."), 404)};
}

// The unit's invoices and payers by id, read once for a whole list of receipts: looking
// them up again for each receipt never ends at a school's volume.
struct IndexCasa
{
    QHash<int, QJsonObject> facturi;
    QHash<int, QJsonObject> clienti;
};

IndexCasa indexCasa(const Request &request)
{
    IndexCasa index;
    const auto adauga = [&request](QHash<int, QJsonObject> &in, const QJsonArray &lista, const QString &cheie) {
        for (const QJsonValue &v : lista) {
            const QJsonObject o = v.toObject();
            const int id = o.value(cheie).toInt();
            // Other units' records never enter the index, so a receipt can't show their names. If
            // an id occurs twice, the first record is kept.
            if (alUnitatiiCasa(request, o) && !in.contains(id))
                in.insert(id, o);
        }
    };
    adauga(index.facturi, request.store->list(kDocCasa, cc(u"facturi")), cc(u"id_factura"));
    // Payers marked as deleted are taken in too, so older receipts go on showing their names.
    adauga(index.clienti, request.store->list(kDocCasa, cc(u"clienti")), cc(u"id_client"));
    return index;
}

// A receipt as the list and the form read it: the payer's name and the invoice's number.
QJsonObject incasarePublica(const IndexCasa &index, QJsonObject i)
{
    // A receipt without an invoice is stored with 0 here; the key is then removed, so the client
    // sees no id rather than a 0.
    const int idFactura = i.value(cc(u"id_factura")).toInt();
    if (idFactura > 0) {
        const QJsonObject f = index.facturi.value(idFactura);
        // If the invoice isn't in the index, the value is undefined and no key is added.
        // registruCasaCantina relies on this when it tests for "f_serie".
        i.insert(cc(u"f_serie"), f.value(cc(u"serie")));
        i.insert(cc(u"f_numar"), f.value(cc(u"numar")));
    } else {
        i.remove(cc(u"id_factura"));
    }
    // Without a known payer the id is dropped, but "client_denumire" is still sent as empty text,
    // so readers can count on the key.
    const QJsonObject client = index.clienti.value(i.value(cc(u"id_client")).toInt());
    if (client.isEmpty())
        i.remove(cc(u"id_client"));
    i.insert(cc(u"client_denumire"), client.value(cc(u"denumire")).toString());
    i.remove(cc(u"id_unitate"));
    return i;
}

Reply incasariCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString canal = body.value(cc(u"canal")).toString();
    const QString deLa = body.value(cc(u"de_la")).toString();
    const QString panaLa = body.value(cc(u"pana_la")).toString();
    const QJsonArray toate = request.store->list(kDocCasa, cc(u"incasari"));
    const IndexCasa index = indexCasa(request);
    QJsonArray out;
    // Newest first.
    for (qsizetype k = toate.size() - 1; k >= 0; --k) {
        // Newest means added last: the order is that of the stored list read backwards, not that
        // of the dates.
        const QJsonObject i = toate.at(k).toObject();
        const QString data = i.value(cc(u"data")).toString();
        if (!alUnitatiiCasa(request, i) || (!canal.isEmpty() && i.value(cc(u"canal")).toString() != canal))
            continue;
        // Both ends of the period are included and an empty end sets no limit. The ISO dates are
        // compared as text, which gives calendar order.
        if ((!deLa.isEmpty() && data < deLa) || (!panaLa.isEmpty() && data > panaLa))
            continue;
        out.append(incasarePublica(index, i));
    }
    return Reply::ok(QJsonObject{{cc(u"incasari"), out}});
}

Reply incasareSaveCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const std::optional<qint64> suma = cantina_bani::bani(body.value(cc(u"suma")));
    // The test is on the rounded amount: "0.004" becomes 0 bani and is refused, while "0.005"
    // becomes 1 ban and passes.
    if (!suma || *suma <= 0)
        return Reply::fail(cc(u"Suma încasării trebuie să fie pozitivă."), 422);
    const QString data = body.value(cc(u"data")).toString().trimmed();
    if (!dataValidaCasa(data))
        return Reply::fail(cc(u"Data încasării nu este validă (AAAA-LL-ZZ)."), 422);
    const QString canal = body.value(cc(u"canal")).toString();
    if (canal != cc(u"numerar") && canal != cc(u"banca"))
        return Reply::fail(cc(u"Canalul încasării nu este acceptat."), 422);

    QJsonArray incasari = request.store->list(kDocCasa, cc(u"incasari"));
    qsizetype index = -1;
    // As with payers, the key's presence makes it an edit, and an id that isn't found is refused
    // instead of creating a receipt.
    if (body.contains(cc(u"id_incasare"))) {
        const int id = idCasa(body.value(cc(u"id_incasare")));
        for (qsizetype k = 0; k < incasari.size(); ++k)
            if (incasari.at(k).toObject().value(cc(u"id_incasare")).toInt() == id) {
                if (!alUnitatiiCasa(request, incasari.at(k).toObject()))
                    return Reply::fail(cc(u"Încasarea aparține altei unități."), 403);
                index = k;
            }
        if (index < 0)
            return Reply::fail(cc(u"Încasarea nu există."), 404);
    }
    // A new receipt starts with just its unit. An edit starts from the stored one, which is how
    // its id, series and number are kept.
    QJsonObject i = index >= 0 ? incasari.at(index).toObject() : QJsonObject{{cc(u"id_unitate"), request.session->idUnitate}};
    const bool numerotata = i.value(cc(u"chitanta_nr")).toInt() > 0;
    // The number has been issued in the cash series and a bank receipt carries none, so the
    // channel can't change any more. The opposite change is allowed, and the receipt is numbered
    // further down.
    if (numerotata && canal != cc(u"numerar"))
        return Reply::fail(cc(u"O chitanță emisă rămâne încasare în numerar."), 409);

    int idClient = idCasa(body.value(cc(u"id_client")));
    // A receipt may have no payer, so only a positive id is checked.
    if (idClient > 0 && cantina_facturi::client(request, idClient).isEmpty())
        return Reply::fail(cc(u"Clientul nu aparține unității."), 403);
    const int idFactura = idCasa(body.value(cc(u"id_factura")));
    if (idFactura > 0) {
        const FacturaCasa f = facturaCasa(request, idFactura);
        if (f.refuz)
            return *f.refuz;
        if (f.rezumat.value(cc(u"stare")).toString() != cc(u"emisa"))
            return Reply::fail(cc(u"Se încasează doar facturi emise."), 409);
        // What is still due, this receipt's own earlier amount put back when it is edited.
        qint64 rest = baniCasa(f.rezumat.value(cc(u"rest")));
        // For an invoice of 100 lei with 60 paid by this receipt, 40 is due; the edit may go up to
        // 40 + 60 = 100. Without this, saving the same receipt unchanged would be refused. If the
        // receipt moves to another invoice, nothing is put back.
        if (index >= 0 && i.value(cc(u"id_factura")).toInt() == idFactura)
            rest += baniCasa(i.value(cc(u"suma")));
        if (*suma > rest)
            return Reply::fail(cc(u"Suma depășește restul de plată al facturii (") + QString::number(rest / 100.0, 'f', 2)
                                   + cc(u" RON)."),
                               422);
        // The invoice's payer fills in when none was sent; one that was sent is kept.
        if (idClient <= 0)
            idClient = f.rezumat.value(cc(u"id_client")).toInt();
    }
    i.insert(cc(u"suma"), cantina_bani::lei(*suma));
    i.insert(cc(u"data"), data);
    i.insert(cc(u"canal"), canal);
    // 0 is stored for "no payer" and likewise for "no invoice"; incasarePublica removes both on
    // reading.
    i.insert(cc(u"id_client"), idClient);
    i.insert(cc(u"id_factura"), idFactura);
    i.insert(cc(u"doc_extern"), body.value(cc(u"doc_extern")).toString().trimmed());
    i.insert(cc(u"observatii"), body.value(cc(u"observatii")).toString().trimmed());
    // The number is taken after the last refusal, because one taken earlier would be lost with a
    // refused request and leave a gap. An edited cash receipt that already has a number keeps it.
    if (canal == cc(u"numerar") && !numerotata) {
        const auto [serie, nr] = numeroteazaCasa(request, cc(u"chitanta"));
        i.insert(cc(u"chitanta_serie"), serie);
        i.insert(cc(u"chitanta_nr"), nr);
    }
    if (index < 0) {
        // The id is separate from the receipt's number: bank receipts have one too, and it doesn't
        // change on edits.
        i.insert(cc(u"id_incasare"), request.store->nextId(cc(u"cantina_incasare"), incasari, cc(u"id_incasare")));
        incasari.append(i);
    } else {
        incasari.replace(index, i);
    }
    request.store->setList(kDocCasa, cc(u"incasari"), incasari);
    QJsonObject data_{{cc(u"id_incasare"), i.value(cc(u"id_incasare"))}};
    // Only cash receipts have a series and number to show, so a bank receipt is answered with its
    // id alone.
    if (canal == cc(u"numerar")) {
        data_.insert(cc(u"chitanta_serie"), i.value(cc(u"chitanta_serie")));
        data_.insert(cc(u"chitanta_nr"), i.value(cc(u"chitanta_nr")));
    }
    return Reply::ok(data_);
}

Reply incasareStergeCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const int id = idCasa(request.object().value(cc(u"id_incasare")));
    QJsonArray incasari = request.store->list(kDocCasa, cc(u"incasari"));
    for (qsizetype k = 0; k < incasari.size(); ++k) {
        const QJsonObject i = incasari.at(k).toObject();
        if (i.value(cc(u"id_incasare")).toInt() != id)
            continue;
        if (!alUnitatiiCasa(request, i))
            return Reply::fail(cc(u"Încasarea aparține altei unități."), 403);
        const int nr = i.value(cc(u"chitanta_nr")).toInt();
        // Bank receipts have no number and skip this block; they can be deleted in any order.
        if (nr > 0) {
            // A receipt number is given back only by the last receipt of the series.
            QJsonArray serii = request.store->list(kDocCasa, cc(u"serii_casa"));
            const qsizetype s = serieCasa(request, serii, cc(u"chitanta"));
            QJsonObject serie = serii.at(s).toObject();
            // With the counter at 8, receipt 7 may go and receipt 5 is refused. If the unit's
            // series is missing, serieCasa makes one at 1, which no positive number can match, so
            // the deletion is refused as well.
            if (serie.value(cc(u"next_nr")).toInt() != nr + 1)
                return Reply::fail(cc(u"Chitanța ") + serie.value(cc(u"serie")).toString() + QLatin1Char(' ')
                                       + QString::number(nr) + cc(u" nu este ultima din serie — nu se poate șterge."),
                                   409);
            // The counter steps back, so the next cash receipt takes this number again and the
            // series has no gap.
            serie.insert(cc(u"next_nr"), nr);
            serii.replace(s, serie);
            request.store->setList(kDocCasa, cc(u"serii_casa"), serii);
        }
        // Removing shifts the later entries down, which does no harm as the loop is left right
        // after.
        incasari.removeAt(k);
        request.store->setList(kDocCasa, cc(u"incasari"), incasari);
        return Reply::ok();
    }
    return Reply::fail(cc(u"Încasarea nu există."), 404);
}

Reply casaPlataSaveCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const std::optional<qint64> suma = cantina_bani::bani(body.value(cc(u"suma")));
    // Payouts are sent and stored as positive amounts; the register gives them their sign.
    if (!suma || *suma <= 0)
        return Reply::fail(cc(u"Suma plății trebuie să fie pozitivă."), 422);
    const QString data = body.value(cc(u"data")).toString().trimmed();
    if (!dataValidaCasa(data))
        return Reply::fail(cc(u"Data plății nu este validă (AAAA-LL-ZZ)."), 422);
    const QString descriere = body.value(cc(u"descriere")).toString().trimmed();
    if (descriere.isEmpty())
        return Reply::fail(cc(u"Descrierea plății este obligatorie."), 422);
    // Taken after the three checks, so a refused payout uses up no number. Each call adds a new
    // payout, since no id is read from the request.
    const auto [serie, nr] = numeroteazaCasa(request, cc(u"plata"));
    QJsonArray plati = request.store->list(kDocCasa, cc(u"plati"));
    const int id = request.store->nextId(cc(u"cantina_plata"), plati, cc(u"id_plata"));
    // Series and number are kept only as one finished text, such as "DP 3", which the register
    // shows unchanged.
    plati.append(QJsonObject{{cc(u"id_plata"), id},
                             {cc(u"id_unitate"), request.session->idUnitate},
                             {cc(u"suma"), cantina_bani::lei(*suma)},
                             {cc(u"data"), data},
                             {cc(u"descriere"), descriere},
                             {cc(u"beneficiar"), body.value(cc(u"beneficiar")).toString().trimmed()},
                             {cc(u"document"), QString(serie + QLatin1Char(' ') + QString::number(nr))}});
    request.store->setList(kDocCasa, cc(u"plati"), plati);
    return Reply::ok(QJsonObject{{cc(u"id_plata"), id}});
}

// One line of the register before the balance is known: the date to sort by, the signed amount to
// add up and the row to send, whose "suma" stays positive.
struct MiscareCasa
{
    QString data;
    qint64 bani = 0;   // signed: out is negative
    QJsonObject public_;
};

Reply registruCasaCantina(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString deLa = body.value(cc(u"de_la")).toString();
    const QString panaLa = body.value(cc(u"pana_la")).toString();
    QList<MiscareCasa> toate;
    const IndexCasa index = indexCasa(request);
    for (const QJsonValue &v : request.store->list(kDocCasa, cc(u"incasari"))) {
        const QJsonObject i = v.toObject();
        // Money received through the bank never passes through the cash desk, so it stays out of
        // the register and its balance.
        if (!alUnitatiiCasa(request, i) || i.value(cc(u"canal")).toString() != cc(u"numerar"))
            continue;
        const QJsonObject p = incasarePublica(index, i);
        QString descriere = cc(u"Încasare");
        if (!p.value(cc(u"client_denumire")).toString().isEmpty())
            descriere += QLatin1Char(' ') + p.value(cc(u"client_denumire")).toString();
        // The invoice is named only when it was found; see the keys left out by incasarePublica.
        if (p.contains(cc(u"f_serie")))
            descriere += cc(u", fact. ") + p.value(cc(u"f_serie")).toString() + QLatin1Char(' ')
                + QString::number(p.value(cc(u"f_numar")).toInt());
        const qint64 b = baniCasa(i.value(cc(u"suma")));
        toate.append({i.value(cc(u"data")).toString(), b,
                      QJsonObject{{cc(u"tip"), cc(u"incasare")},
                                  {cc(u"suma"), cantina_bani::lei(b)},
                                  {cc(u"data"), i.value(cc(u"data"))},
                                  {cc(u"document"), QString(i.value(cc(u"chitanta_serie")).toString() + QLatin1Char(' ')
                                                            + QString::number(i.value(cc(u"chitanta_nr")).toInt()))},
                                  {cc(u"descriere"), descriere}}});
    }
    for (const QJsonValue &v : request.store->list(kDocCasa, cc(u"plati"))) {
        const QJsonObject p = v.toObject();
        if (!alUnitatiiCasa(request, p))
            continue;
        const qint64 b = baniCasa(p.value(cc(u"suma")));
        QString descriere = p.value(cc(u"descriere")).toString();
        if (!p.value(cc(u"beneficiar")).toString().isEmpty())
            descriere += cc(u" — ") + p.value(cc(u"beneficiar")).toString();
        // The minus is only in the amount used for sums. The row shows the positive value, and
        // "tip" tells which way the money went.
        toate.append({p.value(cc(u"data")).toString(), -b,
                      QJsonObject{{cc(u"tip"), cc(u"plata")},
                                  {cc(u"suma"), cantina_bani::lei(b)},
                                  {cc(u"data"), p.value(cc(u"data"))},
                                  {cc(u"document"), p.value(cc(u"document"))},
                                  {cc(u"descriere"), descriere}}});
    }
    // The running balance depends on this order. The sort is stable and receipts were added first,
    // so on the same day they come before payouts, each kind in its stored order.
    std::stable_sort(toate.begin(), toate.end(), [](const MiscareCasa &a, const MiscareCasa &b) { return a.data < b.data; });
    qint64 sold = 0;
    qint64 incasari = 0;
    qint64 plati = 0;
    // Movements before the period make up the opening balance. Without a start date nothing is
    // earlier, so it is 0 and the whole history is listed.
    for (const MiscareCasa &m : std::as_const(toate))
        if (!deLa.isEmpty() && m.data < deLa)
            sold += m.bani;
    const qint64 soldInitial = sold;
    QJsonArray miscari;
    for (const MiscareCasa &m : std::as_const(toate)) {
        // Movements after the end are left out of the rows, the totals and the closing balance
        // alike.
        if ((!deLa.isEmpty() && m.data < deLa) || (!panaLa.isEmpty() && m.data > panaLa))
            continue;
        // Continues from the opening balance. With 100 in and 30 out before the period it is 70;
        // then 50 in and 20 out give rows with 120 and 100.
        sold += m.bani;
        (m.bani >= 0 ? incasari : plati) += m.bani >= 0 ? m.bani : -m.bani;
        QJsonObject o = m.public_;
        o.insert(cc(u"sold"), cantina_bani::lei(sold));
        miscari.append(o);
    }
    // The closing balance comes from the totals, 70 + 50 - 20 = 100 in that case, and equals the
    // last row's "sold". In a period without movements it is the opening balance.
    return Reply::ok(QJsonObject{{cc(u"sold_initial"), cantina_bani::lei(soldInitial)},
                                 {cc(u"total_incasari"), cantina_bani::lei(incasari)},
                                 {cc(u"total_plati"), cantina_bani::lei(plati)},
                                 {cc(u"sold_final"), cantina_bani::lei(soldInitial + incasari - plati)},
                                 {cc(u"miscari"), miscari}});
}

} // namespace

void registerCantinaCasaHandlers(DemoServer &server)
{
    // The same endpoint that registerCantinaHandlers uses for the payers; the two sets of actions
    // differ only by name.
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, cc(u"cantina_incasari"), incasariCantina);
    server.on(scoala, cc(u"cantina_incasare_save"), incasareSaveCantina);
    server.on(scoala, cc(u"cantina_incasare_sterge"), incasareStergeCantina);
    server.on(scoala, cc(u"cantina_registru_casa"), registruCasaCantina);
    server.on(scoala, cc(u"cantina_casa_plata_save"), casaPlataSaveCantina);
}

} // namespace demo
