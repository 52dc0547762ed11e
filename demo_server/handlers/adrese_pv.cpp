/*
 * Keeps a subscriber's letters and minutes, their attached modules and their saved content in JSON
 * collections, with one set of functions for both document kinds. registerAdresePvHandlers binds
 * each script and action to a wrapper that first turns the bearer token into a subscriber id and
 * then calls the function for that action with it. The functions find a record through a lookup
 * that also checks its owner, edit a copy of the collection and write it back whole. What differs
 * between the two kinds sits in a small table of collection and key names.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <optional>
#include <variant>

// The back office's letters and minutes: "adrese.php" and "procese_verbale.php" (the records,
// their attached modules and their saved content) and the two module libraries
// "module_adresa.php" and "module_pv.php". Records live in "adrese_pv.json", each with its
// "abonat_id"; the names of clients, categories and contracts are joined from "contracte.json".
namespace demo {
namespace {

QString ap(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocAp = ap(u"adrese_pv");

QString caleAp(const QString &script)
{
    return ap(u"/contracte_admin/api/") + script;
}

// Ids are accepted as JSON text or numbers, so "12" and 12 name the same record. Null, a missing
// value and unreadable text all come out as 0.
qint64 idAp(const QJsonValue &v)
{
    return v.isString() ? v.toString().toLongLong() : static_cast<qint64>(v.toDouble());
}

// Yields the account object of the session behind the bearer token, or a 401 reply. The routes
// below are registered with Access::Public, so this check is what ties a request to a subscriber.
std::variant<QJsonObject, Reply> abonatAp(const DemoServer &server, const Request &request)
{
    const QByteArray bearer = request.header("Authorization");
    // mid(7) drops the seven characters of "Bearer "; a header without that prefix gives an empty
    // token.
    const QString token = bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString();
    const Session *s = server.session(token);
    if (!s || s->tip != ap(u"contracte"))
        return Reply::fail(ap(u"Neautorizat: token contracte lipsă sau expirat."), 401);
    return s->cont;
}

// The index of the subscriber's record: missing 404, another subscriber's 403.
std::variant<qsizetype, Reply> indexAp(const QJsonArray &items, qint64 id, qint64 abonat)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject o = items.at(i).toObject();
        if (idAp(o.value(ap(u"id"))) != id)
            continue;
        // The owner is looked at only once the id matches, which is what separates the 403 from
        // the 404 after the loop.
        if (idAp(o.value(ap(u"abonat_id"))) != abonat)
            return Reply::fail(ap(u"Înregistrarea aparține altui abonat."), 403);
        return i;
    }
    return Reply::fail(ap(u"Înregistrarea nu există."), 404);
}

// One document kind: its collection, the key naming one document, its links and content.
struct TipDocumentAp
{
    QString colectie;
    QString cheie;
    QString legaturi;
    QString continut;
    QString biblioteca;
};

// A back-office collection by id, read once for a whole list.
QHash<qint64, QJsonObject> dupaIdAp(const Request &request, const char16_t *colectie)
{
    QHash<qint64, QJsonObject> out;
    for (const QJsonValue &v : request.store->list(ap(u"contracte"), ap(colectie)))
        out.insert(idAp(v.toObject().value(ap(u"id"))), v.toObject());
    return out;
}

// Copies fields from the record that o's key points at, as pairs of source field and target field.
// A null key or an id with no record leaves o as it was, so the list still shows the row, just
// without the joined names.
void alaturaAp(QJsonObject &o, const QHash<qint64, QJsonObject> &dupaId, const QString &cheieId,
             const std::initializer_list<std::pair<const char16_t *, const char16_t *>> &campuri)
{
    if (o.value(cheieId).isNull())
        return;
    const auto gasit = dupaId.constFind(idAp(o.value(cheieId)));
    if (gasit == dupaId.constEnd())
        return;
    for (const auto &[sursa, tinta] : campuri)
        o.insert(ap(tinta), gasit->value(ap(sursa)));
}

struct NumeAp
{
    QHash<qint64, QJsonObject> clienti;
    QHash<qint64, QJsonObject> categorii;
    QHash<qint64, QJsonObject> contracte;
};

QJsonObject cuNumeAp(const NumeAp &nume, QJsonObject o)
{
    alaturaAp(o, nume.clienti, ap(u"client_id"), {{u"denumire", u"client_denumire"}});
    alaturaAp(o, nume.categorii, ap(u"categorie_id"), {{u"tip", u"categorie_tip"}, {u"obiect", u"categorie_obiect"}});
    // Only a record with a "numar_pv" field gets the contract's number and title; others keep
    // their own fields.
    if (o.contains(ap(u"numar_pv")))
        alaturaAp(o, nume.contracte, ap(u"contract_id"),
                {{u"numar_contract", u"contract_numar"}, {u"titlu", u"contract_titlu"}});
    return o;
}

// list, add, update and delete; a record is kept as the client sent it. With `alaturate`
// the list joins the names.
Reply crudAp(Request &request, const QString &colectie, qint64 abonat, bool alaturate)
{
    QJsonArray items = request.store->list(kDocAp, colectie);
    if (request.action == u"list") {
        QJsonArray out;
        NumeAp nume;
        // The three lookup tables are built only for a list that joins names; the module libraries
        // pass false and skip that work.
        if (alaturate)
            nume = {dupaIdAp(request, u"clienti"), dupaIdAp(request, u"categorii"), dupaIdAp(request, u"contracte")};
        for (const QJsonValue &v : items)
            if (idAp(v.toObject().value(ap(u"abonat_id"))) == abonat)
                out.append(alaturate ? cuNumeAp(nume, v.toObject()) : v.toObject());
        return Reply::ok(out);
    }
    const QJsonObject body = request.object();
    if (request.action == u"add") {
        QJsonObject nou = body;
        const qint64 id = request.store->nextId(ap(u"adrese_pv_") + colectie, items, ap(u"id"));
        // The id and the owner go in after the body is copied, so values the client sent under
        // these two keys are overwritten.
        nou.insert(ap(u"id"), id);
        nou.insert(ap(u"abonat_id"), abonat);
        items.append(nou);
        request.store->setList(kDocAp, colectie, items);
        return Reply::ok(QJsonObject{{ap(u"id"), id}});
    }
    // Update and delete share this lookup, so neither can reach a record of another subscriber.
    const auto found = indexAp(items, idAp(body.value(ap(u"id"))), abonat);
    if (const Reply *r = std::get_if<Reply>(&found))
        return *r;
    const qsizetype i = std::get<qsizetype>(found);
    if (request.action == u"update") {
        // "refuza_update" (tests switch it on) refuses a record's update after a content save.
        if (alaturate && request.store->document(kDocAp).value(ap(u"refuza_update")).toBool())
            return Reply::fail(ap(u"Înregistrarea nu a putut fi actualizată."), 500);
        QJsonObject o = items.at(i).toObject();
        // An update merges: keys in the body replace the stored ones, and keys the body leaves out
        // keep their old value.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            o.insert(it.key(), it.value());
        // Set again after the merge, because the body may carry its own "abonat_id" and the record
        // must stay with its subscriber.
        o.insert(ap(u"abonat_id"), abonat);
        items.replace(i, o);
    } else {
        items.removeAt(i);
    }
    request.store->setList(kDocAp, colectie, items);
    return Reply::ok();
}

// "get_module" and "set_module" of a document of the subscriber.
Reply moduleAp(Request &request, const TipDocumentAp &tip, qint64 abonat)
{
    const qint64 id = request.param(tip.cheie).toLongLong();
    // The document's ownership is settled before its links are read or written, since the link
    // rows carry only the document's id.
    const auto found = indexAp(request.store->list(kDocAp, tip.colectie), id, abonat);
    if (const Reply *r = std::get_if<Reply>(&found))
        return *r;
    const QJsonArray legaturi = request.store->list(kDocAp, tip.legaturi);
    if (request.action == u"get_module") {
        const QJsonArray biblioteca = request.store->list(kDocAp, tip.biblioteca);
        QJsonArray out;
        for (const QJsonValue &l : legaturi) {
            if (idAp(l.toObject().value(tip.cheie)) != id)
                continue;
            QJsonObject rand = l.toObject();
            // Older links name their module by "id" alone.
            const qint64 modul = idAp(rand.contains(ap(u"modul_id")) ? rand.value(ap(u"modul_id")) : rand.value(ap(u"id")));
            // Title and content are taken from the library at each read, so an edited module shows
            // its new text in the documents that use it. A link whose module is not found is still
            // returned, with its own fields.
            for (const QJsonValue &m : biblioteca)
                if (idAp(m.toObject().value(ap(u"id"))) == modul) {
                    rand.insert(ap(u"titlu"), m.toObject().value(ap(u"titlu")));
                    rand.insert(ap(u"continut"), m.toObject().value(ap(u"continut")));
                }
            out.append(rand);
        }
        return Reply::ok(out);
    }
    // "refuza_set_module" (tests switch it on) refuses the write, as a back office that failed.
    if (request.store->document(kDocAp).value(ap(u"refuza_set_module")).toBool())
        return Reply::fail(ap(u"Modulele nu au putut fi salvate."), 500);
    // Saving replaces the document's whole set of links. With links for documents 1, 1 and 2,
    // saving three modules for document 1 leaves four rows: the one of document 2 and the three
    // new ones. An empty "module" array therefore detaches everything.
    QJsonArray rest;
    for (const QJsonValue &l : legaturi)
        if (idAp(l.toObject().value(tip.cheie)) != id)
            rest.append(l);
    for (const QJsonValue &m : request.object().value(ap(u"module")).toArray()) {
        QJsonObject rand = m.toObject();
        // Overwrites any document id within the module row, so each link belongs to the document
        // that was checked above.
        rand.insert(tip.cheie, id);
        rest.append(rand);
    }
    request.store->setList(kDocAp, tip.legaturi, rest);
    return Reply::ok();
}

// "get_content" and "save_content": the entries kept verbatim.
Reply continutAp(Request &request, const TipDocumentAp &tip, qint64 abonat)
{
    const qint64 id = request.param(tip.cheie).toLongLong();
    const auto found = indexAp(request.store->list(kDocAp, tip.colectie), id, abonat);
    if (const Reply *r = std::get_if<Reply>(&found))
        return *r;
    QJsonArray continut = request.store->list(kDocAp, tip.continut);
    // Position of the document's content row, or -1 while nothing has been saved; a read then
    // answers null and a save appends a row instead of replacing one.
    qsizetype index = -1;
    for (qsizetype i = 0; i < continut.size(); ++i)
        if (idAp(continut.at(i).toObject().value(tip.cheie)) == id)
            index = i;
    if (request.action == u"get_content")
        return Reply::ok(index >= 0 ? continut.at(index).toObject().value(ap(u"continut")) : QJsonValue());
    const QJsonObject rand{{tip.cheie, id}, {ap(u"continut"), request.object().value(ap(u"continut"))}};
    if (index >= 0)
        continut.replace(index, rand);
    else
        continut.append(rand);
    request.store->setList(kDocAp, tip.continut, continut);
    return Reply::ok();
}

} // namespace

void registerAdresePvHandlers(DemoServer &server)
{
    DemoServer *srv = &server;
    // Wraps an action so that it runs only with a valid subscriber and receives that subscriber's
    // id. The returned handler keeps the server pointer, so the server has to outlive the
    // handlers.
    auto cuAbonat = [srv](std::function<Reply(Request &, qint64)> actiune) {
        return [srv, actiune](Request &request) {
            auto abonat = abonatAp(*srv, request);
            if (Reply *r = std::get_if<Reply>(&abonat))
                return *r;
            return actiune(request, idAp(std::get<QJsonObject>(abonat).value(ap(u"id"))));
        };
    };
    const TipDocumentAp tipuri[] = {
        {ap(u"adrese"), ap(u"adresa_id"), ap(u"adresa_module"), ap(u"adresa_continut"), ap(u"module_adresa")},
        {ap(u"procese_verbale"), ap(u"pv_id"), ap(u"pv_module"), ap(u"pv_continut"), ap(u"module_pv")}};
    for (const TipDocumentAp &tip : tipuri) {
        const QString script = caleAp(tip.colectie + ap(u".php"));
        for (const char16_t *a : {u"list", u"add", u"update", u"delete"}) {
            // Copied into a local so that the handler owns its string: the table is a local array
            // and is gone when this function returns.
            const QString colectie = tip.colectie;
            server.on(script, ap(a), cuAbonat([colectie](Request &r, qint64 ab) { return crudAp(r, colectie, ab, true); }),
                      Access::Public);
            const QString biblioteca = tip.biblioteca;
            server.on(caleAp(biblioteca + ap(u".php")), ap(a),
                      cuAbonat([biblioteca](Request &r, qint64 ab) { return crudAp(r, biblioteca, ab, false); }),
                      Access::Public);
        }
        for (const char16_t *a : {u"get_module", u"set_module"})
            server.on(script, ap(a), cuAbonat([tip](Request &r, qint64 ab) { return moduleAp(r, tip, ab); }),
                      Access::Public);
        for (const char16_t *a : {u"get_content", u"save_content"})
            server.on(script, ap(a), cuAbonat([tip](Request &r, qint64 ab) { return continutAp(r, tip, ab); }),
                      Access::Public);
    }
}

} // namespace demo
