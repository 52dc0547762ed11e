/*
 * Keeps a school unit's canteen payers with the pupils linked to them, searches the unit's pupils
 * and stores proposals. Every handler calls refuzCantina first and then keeps to the session's
 * unit. Handlers of a single payer find it through clientAlUnitatii, whose result is an index into
 * the array passed to it, so the same array must be used afterwards. A payer holds only pupil ids;
 * names, CNPs and classes are joined in from "elevi" on reading. Writers change their array and
 * store it whole with setList as the last step.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cantina_acces.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QString>

#include <optional>
#include <variant>

// The canteen on the school endpoint: payers with their linked pupils, the unit's pupil
// search and the proposals, from "cantina.json". The pupils are the catalogue's, under its
// ids, names, CNPs and classes. Every record names its unit; only a school unit's own
// account reaches them.
namespace demo {
namespace {

QString cs(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocCantina = cs(u"cantina");

int idCantina(const QJsonValue &v)
{
    // Ids arrive as numbers or as text; anything unreadable becomes 0.
    return v.isString() ? v.toString().toInt() : v.toInt();
}

std::optional<Reply> refuzCantina(const Request &request)
{
    return cantina_acces::refuz(request);
}

bool potrivesteCantina(const QJsonObject &o, const QStringList &chei, const QString &q)
{
    // An empty q is contained in every text and would match everything, so both callers deal with
    // a blank query themselves.
    for (const QString &k : chei)
        if (o.value(k).toString().contains(q, Qt::CaseInsensitive))
            return true;
    return false;
}

QJsonObject elevCatalog(const Request &request, int idElev)
{
    // The unit isn't looked at here; a caller that must keep to its own pupils compares
    // "id_unitate" itself, as clientSaveCantina does.
    for (const QJsonValue &v : request.store->list(kDocCantina, cs(u"elevi")))
        if (v.toObject().value(cs(u"id_elev_siiir")).toInt() == idElev)
            return v.toObject();
    return {};
}

// The payer as the client sees it: without the unit, the deletion mark or the raw links.
QJsonObject clientPublic(QJsonObject client)
{
    // The links are counted before they are removed. clientGetCantina later puts the full pupil
    // entries back under the same key.
    client.insert(cs(u"nr_elevi"), client.value(cs(u"elevi")).toArray().size());
    client.remove(cs(u"elevi"));
    client.remove(cs(u"id_unitate"));
    client.remove(cs(u"sters"));
    return client;
}

// "nume", "initiala" and "prenume", those not empty, joined by a blank.
QString numePersoanaCantina(const QJsonObject &o)
{
    QStringList parti;
    for (const QString &k : {cs(u"nume"), cs(u"initiala"), cs(u"prenume")})
        if (!o.value(k).toString().isEmpty())
            parti.append(o.value(k).toString());
    return parti.join(QLatin1Char(' '));
}

// A payer's linked pupils as the catalogue names them.
QJsonArray eleviClientCantina(const Request &request, const QJsonObject &client)
{
    QJsonArray elevi;
    for (const QJsonValue &id : client.value(cs(u"elevi")).toArray()) {
        // A link whose pupil isn't found still gives a row with its id and an empty name. The CNP
        // and class keys are then absent, because inserting an undefined value into a QJsonObject
        // adds no key.
        const QJsonObject e = elevCatalog(request, id.toInt());
        elevi.append(QJsonObject{{cs(u"id_elev_siiir"), id.toInt()},
                                 {cs(u"elev_cnp"), e.value(cs(u"cnp"))},
                                 {cs(u"elev_nume"), numePersoanaCantina(e)},
                                 {cs(u"elev_clasa"), e.value(cs(u"clasa"))}});
    }
    return elevi;
}

// The index of a payer of the account's unit, or a refusal (missing: 404, another unit: 403).
std::variant<qsizetype, Reply> clientAlUnitatii(const Request &request, const QJsonArray &clienti, int id)
{
    for (qsizetype i = 0; i < clienti.size(); ++i) {
        const QJsonObject c = clienti.at(i).toObject();
        if (c.value(cs(u"id_client")).toInt() != id)
            continue;
        // The unit is compared before the deletion mark, so another unit's payer answers 403
        // whether deleted or not.
        if (c.value(cs(u"id_unitate")).toInt() != request.session->idUnitate)
            return Reply::fail(cs(u"Clientul aparține altei unități."), 403);
        // Leaving the loop leads to the 404 below: a deleted payer looks the same as one that
        // never existed.
        if (c.value(cs(u"sters")).toBool())
            break;
        return i;
    }
    return Reply::fail(cs(u"Clientul nu există."), 404);
}

Reply clientiCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QJsonObject body = request.object();
    // An empty q or "tip" means no filter. "tip" must match exactly, while q may be any part of a
    // name, the CNP or the tax id.
    const QString q = body.value(cs(u"q")).toString().trimmed();
    const QString tip = body.value(cs(u"tip")).toString();
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocCantina, cs(u"clienti"))) {
        const QJsonObject c = v.toObject();
        if (c.value(cs(u"id_unitate")).toInt() != request.session->idUnitate || c.value(cs(u"sters")).toBool())
            continue;
        if (!tip.isEmpty() && c.value(cs(u"tip")).toString() != tip)
            continue;
        if (!q.isEmpty()
            && !potrivesteCantina(c, {cs(u"denumire"), cs(u"nume"), cs(u"prenume"), cs(u"cnp"), cs(u"cui")}, q))
            continue;
        out.append(clientPublic(c));
    }
    return Reply::ok(QJsonObject{{cs(u"clienti"), out}});
}

Reply clientGetCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QJsonArray clienti = request.store->list(kDocCantina, cs(u"clienti"));
    const auto gasit = clientAlUnitatii(request, clienti, idCantina(request.object().value(cs(u"id_client"))));
    // The variant holds either the index or a ready refusal; the refusal must be ruled out before
    // std::get asks for the index, which would otherwise throw.
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const QJsonObject c = clienti.at(std::get<qsizetype>(gasit)).toObject();
    QJsonObject data = clientPublic(c);
    data.insert(cs(u"elevi"), eleviClientCantina(request, c));
    return Reply::ok(data);
}

// The pupils linked to each payer of the unit (or to the one asked for): its kind, the
// name it is known by, its CNP or tax id and the pupils with their class and CNP.
Reply raportClientiEleviCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QJsonArray clienti = request.store->list(kDocCantina, cs(u"clienti"));
    const QJsonValue cerut = request.object().value(cs(u"id_client"));
    // Indexes into clienti, filled by either branch, so the report below is built the same way for
    // one payer and for the whole unit.
    QList<qsizetype> alesi;
    // A missing, zero or unreadable id asks for the whole unit. A positive one has to belong to
    // the unit, or the report is refused rather than sent empty.
    if (!cerut.isUndefined() && idCantina(cerut) > 0) {
        const auto gasit = clientAlUnitatii(request, clienti, idCantina(cerut));
        if (const Reply *refuz = std::get_if<Reply>(&gasit))
            return *refuz;
        alesi.append(std::get<qsizetype>(gasit));
    } else {
        for (qsizetype i = 0; i < clienti.size(); ++i) {
            const QJsonObject c = clienti.at(i).toObject();
            if (c.value(cs(u"id_unitate")).toInt() == request.session->idUnitate && !c.value(cs(u"sters")).toBool())
                alesi.append(i);
        }
    }
    QJsonArray out;
    int totalElevi = 0;
    for (qsizetype i : alesi) {
        const QJsonObject c = clienti.at(i).toObject();
        // Any kind other than "PJ" is reported as "PF". The kind decides both the name's source
        // and the identifier: "denumire" with "cui", or the person's name parts with "cnp".
        const bool pj = c.value(cs(u"tip")).toString() == cs(u"PJ");
        const QString nume = pj ? c.value(cs(u"denumire")).toString() : numePersoanaCantina(c);
        const QJsonArray elevi = eleviClientCantina(request, c);
        // Links are counted, not distinct pupils: a pupil linked to two payers adds 2 to the
        // total.
        totalElevi += int(elevi.size());
        out.append(QJsonObject{{cs(u"id_client"), c.value(cs(u"id_client"))},
                               {cs(u"tip"), pj ? cs(u"PJ") : cs(u"PF")},
                               {cs(u"nume_afisat"), nume},
                               {cs(u"identificator"), c.value(pj ? cs(u"cui") : cs(u"cnp"))},
                               {cs(u"elevi"), elevi}});
    }
    return Reply::ok(QJsonObject{{cs(u"clienti"), out},
                                 {cs(u"total_clienti"), int(out.size())},
                                 {cs(u"total_elevi"), totalElevi}});
}

Reply clientSaveCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray clienti = request.store->list(kDocCantina, cs(u"clienti"));
    qsizetype index = -1;
    // The mere presence of the key makes this an edit, so an id of 0 or an unknown one is refused
    // and doesn't create a payer.
    if (body.contains(cs(u"id_client"))) {
        const auto gasit = clientAlUnitatii(request, clienti, idCantina(body.value(cs(u"id_client"))));
        if (const Reply *refuz = std::get_if<Reply>(&gasit))
            return *refuz;
        index = std::get<qsizetype>(gasit);
    }
    const QString tip = body.value(cs(u"tip")).toString() == cs(u"PJ") ? cs(u"PJ") : cs(u"PF");
    QJsonArray legaturi;
    // All links are checked before anything is changed. An unknown pupil and one of another unit
    // get the same refusal, and a single one stops the whole save.
    for (const QJsonValue &v : body.value(cs(u"elevi")).toArray()) {
        const int idElev = idCantina(v.toObject().value(cs(u"id_elev_siiir")));
        const QJsonObject e = elevCatalog(request, idElev);
        if (e.isEmpty() || e.value(cs(u"id_unitate")).toInt() != request.session->idUnitate)
            return Reply::fail(cs(u"Elevul nu aparține unității."), 403);
        // A pupil sent twice is linked once, which keeps "nr_elevi" and the report's total right.
        if (!legaturi.contains(idElev))
            legaturi.append(idElev);
    }
    // An edit starts from the stored record, so keys outside the list below are carried over.
    QJsonObject c = index >= 0 ? clienti.at(index).toObject() : QJsonObject();
    // Every field listed is overwritten, and one missing from the request becomes empty text. An
    // edit therefore has to send the whole form, not just what changed.
    for (const QString &k : {cs(u"denumire"), cs(u"adresa"), cs(u"cnp"), cs(u"nume"), cs(u"initiala"), cs(u"prenume"),
                             cs(u"act_tip"), cs(u"act_serie"), cs(u"act_nr"), cs(u"act_emitent"), cs(u"act_data"),
                             cs(u"cui"), cs(u"nr_reg_com"), cs(u"reg_com_data"), cs(u"cod_caen"), cs(u"contact_nume"),
                             cs(u"contact_act_serie"), cs(u"contact_act_nr")})
        c.insert(k, body.value(k).toString().trimmed());
    // For a person "denumire" is built from the name parts and replaces whatever was sent. It must
    // happen before the check below, which then fails only if all three parts, or the address, are
    // empty.
    if (tip == cs(u"PF")) {
        QStringList nume;
        for (const QString &k : {cs(u"nume"), cs(u"initiala"), cs(u"prenume")})
            if (!c.value(k).toString().isEmpty())
                nume.append(c.value(k).toString());
        c.insert(cs(u"denumire"), nume.join(QLatin1Char(' ')));
    }
    if (c.value(cs(u"denumire")).toString().isEmpty() || c.value(cs(u"adresa")).toString().isEmpty())
        return Reply::fail(cs(u"Denumirea și adresa sunt obligatorii."));
    c.insert(cs(u"tip"), tip);
    c.insert(cs(u"elevi"), legaturi);
    // The unit comes from the session, not from the request, so a payer can't be saved under
    // another unit.
    c.insert(cs(u"id_unitate"), request.session->idUnitate);
    // An edited payer keeps its id; for a new one this reads 0 and is replaced by the next free
    // id.
    int id = c.value(cs(u"id_client")).toInt();
    if (index < 0) {
        id = request.store->nextId(cs(u"cantina_client"), clienti, cs(u"id_client"));
        c.insert(cs(u"id_client"), id);
        clienti.append(c);
    } else {
        clienti.replace(index, c);
    }
    request.store->setList(kDocCantina, cs(u"clienti"), clienti);
    return Reply::ok(QJsonObject{{cs(u"id_client"), id}});
}

Reply clientDelCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    QJsonArray clienti = request.store->list(kDocCantina, cs(u"clienti"));
    const auto gasit = clientAlUnitatii(request, clienti, idCantina(request.object().value(cs(u"id_client"))));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    // Kept for the invoices that name it, out of every list.
    const qsizetype i = std::get<qsizetype>(gasit);
    QJsonObject c = clienti.at(i).toObject();
    // The record stays in the array with its id. clientAlUnitatii and the lists of payers pass
    // over it by this mark, while code that looks up ids directly can still find its name.
    c.insert(cs(u"sters"), true);
    clienti.replace(i, c);
    request.store->setList(kDocCantina, cs(u"clienti"), clienti);
    return Reply::ok();
}

Reply eleviCautaCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QString q = request.object().value(cs(u"q")).toString().trimmed();
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocCantina, cs(u"elevi"))) {
        QJsonObject e = v.toObject();
        if (e.value(cs(u"id_unitate")).toInt() != request.session->idUnitate)
            continue;
        // Surname and first name are joined so that a query may run across both, such as the end
        // of one and the start of the other.
        const QString complet = e.value(cs(u"nume")).toString() + QLatin1Char(' ') + e.value(cs(u"prenume")).toString();
        // A query under two characters finds nothing, which keeps an empty search box from
        // returning every pupil of the unit.
        if (q.size() < 2 || !(complet.contains(q, Qt::CaseInsensitive) || e.value(cs(u"cnp")).toString().contains(q)
                              || potrivesteCantina(e, {cs(u"prenume")}, q)))
            continue;
        e.remove(cs(u"id_unitate"));
        out.append(e);
    }
    return Reply::ok(QJsonObject{{cs(u"elevi"), out}});
}

Reply propunereCantina(Request &request)
{
    if (auto r = refuzCantina(request))
        return *r;
    const QJsonObject body = request.object();
    const QString mesaj = body.value(cs(u"mesaj")).toString().trimmed();
    // The message is tested after trimming, so blanks alone are refused; the subject may be empty.
    if (mesaj.isEmpty())
        return Reply::fail(cs(u"Mesajul propunerii este gol."), 422);
    QJsonArray propuneri = request.store->list(kDocCantina, cs(u"propuneri"));
    // A proposal gets no id of its own; it is only added at the end of the list, marked with its
    // unit.
    propuneri.append(QJsonObject{{cs(u"id_unitate"), request.session->idUnitate},
                                 {cs(u"subiect"), body.value(cs(u"subiect")).toString()},
                                 {cs(u"mesaj"), mesaj}});
    request.store->setList(kDocCantina, cs(u"propuneri"), propuneri);
    return Reply::ok();
}

} // namespace

void registerCantinaHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    // Here the request is told apart by the action's name, and reading or writing doesn't depend
    // on the HTTP method.
    server.on(scoala, cs(u"cantina_clienti"), clientiCantina);
    server.on(scoala, cs(u"cantina_client_get"), clientGetCantina);
    server.on(scoala, cs(u"cantina_client_save"), clientSaveCantina);
    server.on(scoala, cs(u"cantina_client_del"), clientDelCantina);
    server.on(scoala, cs(u"cantina_elevi_cauta"), eleviCautaCantina);
    server.on(scoala, cs(u"cantina_raport_clienti_elevi"), raportClientiEleviCantina);
    server.on(scoala, cs(u"cantina_propunere"), propunereCantina);
}

} // namespace demo
