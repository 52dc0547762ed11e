/*
 * Serves a contracts back office from one JSON document in the store, along with the unit data
 * that the school endpoint hands to it. A main session is first traded for a back-office session
 * that carries the subscriber record; a wrapper then looks that session up on each call and passes
 * the record to the action. The actions read whole lists from the store, change a copy and write
 * the list back, so nothing is kept until the final setList or setDocument. Helpers that can
 * refuse return either a value or a ready Reply, which the caller must return at once.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>

// The contracts back office under "/contracte_admin/api" and the four school-endpoint actions
// the module uses. The bridge trades a main session for a "contracte" session of the
// account's subscriber (from "contracte.json"); every record carries its "abonat_id" and a
// subscriber reaches only its own.
namespace demo {
namespace {

QString ct(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocContracte = ct(u"contracte");

QString caleContracte(const char16_t *script)
{
    return ct(u"/contracte_admin/api/") + QString::fromUtf16(script);
}

// Ids arrive as JSON numbers or as text, so 12 and "12" both give 12 and can be compared. A
// missing value or text that is not a number gives 0.
qint64 idContracte(const QJsonValue &v)
{
    return v.isString() ? v.toString().toLongLong() : static_cast<qint64>(v.toDouble());
}

// The subscriber record of a "contracte" session, or the JSON 401.
std::variant<QJsonObject, Reply> abonatSesiune(const DemoServer &server, const Request &request)
{
    const QByteArray bearer = request.header("Authorization");
    const QString token = bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString();
    const Session *s = server.session(token);
    // Main sessions are looked up through the same server.session call, so the type test is what
    // keeps a main token from opening the back office.
    if (!s || s->tip != ct(u"contracte"))
        return Reply::fail(ct(u"Neautorizat: token contracte lipsă sau expirat."), 401);
    // This is the record bridgeContracte put into the session when it opened, not a fresh read
    // from the store.
    return s->cont;
}

Reply bridgeContracte(DemoServer &server, Request &request)
{
    const QByteArray bearer = request.header("Authorization");
    const Session *main = server.session(bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString());
    const QString judet = request.object().value(ct(u"judet")).toString();
    // The county in the body must match the session's, ignoring case, and an empty one is refused
    // even if the session's is empty as well.
    if (!main || main->tip != ct(u"veridan3") || judet.isEmpty() || main->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(ct(u"Sesiune VERIDAN3 invalidă pentru acest județ."), 403);
    for (const QJsonValue &v : request.store->list(kDocContracte, ct(u"abonati"))) {
        QJsonObject abonat = v.toObject();
        // Only the session's county is lowered here, so "abonati" must hold it in lower case: a
        // session with "AB" finds a record with "ab".
        if (abonat.value(ct(u"judet")).toString() != main->judet.toLower()
            || abonat.value(ct(u"id_unitate")).toInt() != main->idUnitate)
            continue;
        Session s;
        s.tip = ct(u"contracte");
        s.judet = main->judet;
        s.idUnitate = main->idUnitate;
        // The session gets the full record before the two lookup keys are removed from the copy
        // that goes back to the client.
        s.cont = abonat;
        const QString token = server.openSession(s).token;
        abonat.remove(ct(u"judet"));
        abonat.remove(ct(u"id_unitate"));
        return Reply::ok(QJsonObject{{ct(u"token"), token}, {ct(u"abonat"), abonat}});
    }
    return Reply::fail(ct(u"Unitatea nu are abonament la serviciul Contracte."), 403);
}

// The index of a record of the subscriber: missing 404, another subscriber's 403.
std::variant<qsizetype, Reply> alAbonatului(const QJsonArray &items, qint64 id, qint64 abonatId)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject o = items.at(i).toObject();
        if (idContracte(o.value(ct(u"id"))) != id)
            continue;
        // The first record with the id decides the answer. Ids must therefore be unique across all
        // subscribers of a collection, not just within one; otherwise a foreign record placed
        // earlier would hide the subscriber's own behind a 403.
        if (idContracte(o.value(ct(u"abonat_id"))) != abonatId)
            return Reply::fail(ct(u"Înregistrarea aparține altui abonat."), 403);
        return i;
    }
    return Reply::fail(ct(u"Înregistrarea nu există."), 404);
}

qint64 abonatId(const QJsonObject &abonat)
{
    return idContracte(abonat.value(ct(u"id")));
}

QJsonArray aleAbonatului(const Request &request, const QString &colectie, qint64 abonat)
{
    // Filters a collection for reading only. The result's positions differ from those in the
    // stored list, so code that replaces or removes a record must take its index from alAbonatului
    // on the full list.
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocContracte, colectie))
        if (idContracte(v.toObject().value(ct(u"abonat_id"))) == abonat)
            out.append(v);
    return out;
}

// A contract of the subscriber named by "contract_id" (query or body), or a refusal.
std::optional<Reply> refuzContract(const Request &request, qint64 abonat, qint64 *contractId)
{
    *contractId = request.param(ct(u"contract_id")).toLongLong();
    // The id is written out before this check, so callers may use it only when nullopt comes back.
    // Text that is not a number becomes 0 and is looked up like any other id.
    const auto found = alAbonatului(request.store->list(kDocContracte, ct(u"contracte")), *contractId, abonat);
    if (const Reply *r = std::get_if<Reply>(&found))
        return *r;
    return std::nullopt;
}

// The clients and categories by id, read once for a whole list.
struct NumeContracte
{
    // Keyed by the id as idContracte reads it; if two records share an id, the later one replaces
    // the earlier.
    QHash<qint64, QJsonObject> clienti;
    QHash<qint64, QJsonObject> categorii;
};

NumeContracte numeContracte(const Request &request)
{
    NumeContracte out;
    for (const QJsonValue &c : request.store->list(kDocContracte, ct(u"clienti")))
        out.clienti.insert(idContracte(c.toObject().value(ct(u"id"))), c.toObject());
    for (const QJsonValue &c : request.store->list(kDocContracte, ct(u"categorii")))
        out.categorii.insert(idContracte(c.toObject().value(ct(u"id"))), c.toObject());
    return out;
}

// Adds the names to a copy at read time, so a renamed client shows up in the next list without
// touching the contract. When the client or category no longer exists, its keys are not added and
// the contract is still listed.
QJsonObject cuNumeContracte(const NumeContracte &nume, QJsonObject contract)
{
    const auto client = nume.clienti.constFind(idContracte(contract.value(ct(u"client_id"))));
    if (client != nume.clienti.constEnd())
        contract.insert(ct(u"client_denumire"), client->value(ct(u"denumire")));
    const auto categorie = nume.categorii.constFind(idContracte(contract.value(ct(u"categorie_id"))));
    if (categorie != nume.categorii.constEnd()) {
        contract.insert(ct(u"categorie_tip"), categorie->value(ct(u"tip")));
        contract.insert(ct(u"categorie_obiect"), categorie->value(ct(u"obiect")));
    }
    return contract;
}

// list, add, update and delete of one collection, each record as the client sent it.
Reply crudContracte(Request &request, const QString &colectie, const QJsonObject &abonat)
{
    // The caller's subscriber id marks new records and limits the others. "list" and "add" return
    // early; "update" and "delete" share the lookup by the body's "id" and the single write at the
    // end.
    const qint64 ab = abonatId(abonat);
    QJsonArray items = request.store->list(kDocContracte, colectie);
    const QString action = request.action;
    if (action == u"list") {
        QJsonArray out;
        const QString filtruContract = request.query.queryItemValue(ct(u"contract_id"));
        if (colectie == u"documente") {
            // Documents are listed per contract, so the contract must exist and belong to the
            // subscriber before anything is read. For the other collections "contract_id" is just
            // an optional filter.
            qint64 contractId = 0;
            if (const std::optional<Reply> refuz = refuzContract(request, ab, &contractId))
                return *refuz;
        }
        // Only contracts show names, so the other collections skip reading clients and categories.
        const NumeContracte nume = colectie == u"contracte" ? numeContracte(request) : NumeContracte();
        for (const QJsonValue &v : aleAbonatului(request, colectie, ab)) {
            const QJsonObject o = v.toObject();
            // The stored id is normalised and then compared as text: a stored 7 or "7" matches the
            // query "7", but "07" matches nothing.
            if (!filtruContract.isEmpty() && QString::number(idContracte(o.value(ct(u"contract_id")))) != filtruContract)
                continue;
            out.append(colectie == u"contracte" ? cuNumeContracte(nume, o) : o);
        }
        return Reply::ok(out);
    }
    const QJsonObject body = request.object();
    if (action == u"add") {
        QJsonObject nou = body;
        // syncCadreContracte asks for client ids under this same name, "contracte_clienti". Both
        // places must keep building it alike so that new clients draw on one sequence.
        const qint64 id = request.store->nextId(ct(u"contracte_") + colectie, items, ct(u"id"));
        // These three go in after the body was copied, so whatever the client sent for "id",
        // "abonat_id" or "activ" is overwritten.
        nou.insert(ct(u"id"), id);
        nou.insert(ct(u"abonat_id"), ab);
        nou.insert(ct(u"activ"), 1);
        items.append(nou);
        request.store->setList(kDocContracte, colectie, items);
        return Reply::ok(QJsonObject{{ct(u"id"), id}});
    }
    const auto found = alAbonatului(items, idContracte(body.value(ct(u"id"))), ab);
    if (const Reply *r = std::get_if<Reply>(&found))
        return *r;
    const qsizetype i = std::get<qsizetype>(found);
    if (action == u"update") {
        // "refuza_update" (tests switch it on) refuses a contract's update after a content save.
        if (colectie == u"contracte" && request.store->document(kDocContracte).value(ct(u"refuza_update")).toBool())
            return Reply::fail(ct(u"Contractul nu a putut fi actualizat."), 500);
        // The update merges: keys absent from the body keep their stored value, and a key sent as
        // null is stored as null rather than removed.
        QJsonObject o = items.at(i).toObject();
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            o.insert(it.key(), it.value());
        // Set again after the merge, because the body may carry its own "abonat_id" and would
        // otherwise move the record to another subscriber.
        o.insert(ct(u"abonat_id"), ab);
        items.replace(i, o);
    } else {
        // Reached for whatever is not list, add or update; the registration below routes only
        // "delete" here. A new action needs its own branch before this one, or it would remove the
        // record.
        items.removeAt(i);
    }
    request.store->setList(kDocContracte, colectie, items);
    return Reply::ok();
}

// The staff of the school endpoint as natural-person clients; a CNP already there is kept.
Reply syncCadreContracte(Request &request, const QJsonObject &abonat)
{
    const qint64 ab = abonatId(abonat);
    QJsonArray clienti = request.store->list(kDocContracte, ct(u"clienti"));
    int inserate = 0;
    int existau = 0;
    QJsonArray erori;
    for (const QJsonValue &v : request.object().value(ct(u"cadre")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString cnp = c.value(ct(u"cnp")).toString();
        // Only the length is tested. A bad row is reported by name and skipped, and the remaining
        // rows are still processed.
        if (cnp.size() != 13) {
            erori.append(QString(ct(u"CNP lipsă sau invalid: ") + c.value(ct(u"nume")).toString()));
            continue;
        }
        // A client holding the CNP only as its contact's counts as present too.
        bool exista = false;
        // The loop searches the list that is growing, so a CNP repeated within one request is
        // inserted once. Three rows, two sharing a CNP and one with 12 characters, give "inserate"
        // 1, "existau" 1 and one entry in "erori" when the CNP is new.
        for (const QJsonValue &k : clienti)
            exista = exista || (idContracte(k.toObject().value(ct(u"abonat_id"))) == ab
                                && (k.toObject().value(ct(u"cnp")).toString() == cnp
                                    || k.toObject().value(ct(u"cnp_contact")).toString() == cnp));
        if (exista) {
            ++existau;
            continue;
        }
        // The trim removes the joining space when either part is missing, so "Pop" with no first
        // name stays "Pop".
        const QString nume = QString(c.value(ct(u"nume")).toString() + u' ' + c.value(ct(u"prenume")).toString()).trimmed();
        // Starts from the whole staff row so its other fields carry over; the two name parts give
        // way to the joined name, which serves as both client and contact name.
        QJsonObject client = c;
        client.remove(ct(u"nume"));
        client.remove(ct(u"prenume"));
        client.insert(ct(u"id"), request.store->nextId(ct(u"contracte_clienti"), clienti, ct(u"id")));
        client.insert(ct(u"abonat_id"), ab);
        client.insert(ct(u"tip_persoana"), ct(u"PF"));
        client.insert(ct(u"denumire"), nume);
        client.insert(ct(u"nume_contact"), nume);
        client.insert(ct(u"cnp_contact"), cnp);
        client.insert(ct(u"activ"), 1);
        clienti.append(client);
        ++inserate;
    }
    request.store->setList(kDocContracte, ct(u"clienti"), clienti);
    return Reply::ok(QJsonObject{{ct(u"inserate"), inserate}, {ct(u"existau"), existau}, {ct(u"erori"), erori}});
}

// Only PNG or JPEG bytes, as Base64.
bool imagineValidaContracte(const QString &base64)
{
    // Decoding is strict, so a data URL prefix such as "data:image/png;base64," makes the image
    // invalid: its colon is not a Base64 character. The minimum of 8 bytes is the length of the
    // PNG signature, and it applies to JPEG too. Only the leading bytes are compared; the picture
    // itself is not decoded.
    const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.size() < 8)
        return false;
    return bytes.decoded.startsWith("\x89PNG\r\n\x1a\n") || bytes.decoded.startsWith("\xFF\xD8\xFF");
}

Reply imaginiContracte(Request &request, const QJsonObject &abonat)
{
    const qint64 ab = abonatId(abonat);
    const QString action = request.action;
    // The action name carries both choices: its ending picks the image and its beginning picks the
    // operation. "upload_semnatura" writes "semnatura", while "delete_stampila" removes
    // "stampila".
    const QString cheie = action.endsWith(u"semnatura") ? ct(u"semnatura") : ct(u"stampila");
    QJsonArray imagini = request.store->list(kDocContracte, ct(u"imagini"));
    qsizetype index = -1;
    for (qsizetype i = 0; i < imagini.size(); ++i)
        if (idContracte(imagini.at(i).toObject().value(ct(u"abonat_id"))) == ab)
            index = i;
    // One row per subscriber holds both images, so changing one must start from the existing row
    // to keep the other. A subscriber without a row gets a new one, which is appended only after a
    // successful upload, since a delete with nothing stored stops at the 404.
    QJsonObject rand = index >= 0 ? imagini.at(index).toObject() : QJsonObject{{ct(u"abonat_id"), ab}};
    // An image that was not uploaded is answered as null in a successful reply, not as an error.
    if (action.startsWith(u"get_"))
        return Reply::ok(QJsonObject{{ct(u"imagine"), rand.value(cheie).isString() ? rand.value(cheie) : QJsonValue()}});
    if (action.startsWith(u"upload_")) {
        const QString imagine = request.object().value(ct(u"imagine")).toString();
        if (!imagineValidaContracte(imagine))
            return Reply::fail(ct(u"Imagine invalidă: se acceptă doar PNG sau JPEG."), 400);
        rand.insert(cheie, imagine);
    } else {
        if (!rand.value(cheie).isString())
            return Reply::fail(ct(u"Nu există o imagine de șters."), 404);
        rand.remove(cheie);
    }
    if (index >= 0)
        imagini.replace(index, rand);
    else
        imagini.append(rand);
    request.store->setList(kDocContracte, ct(u"imagini"), imagini);
    return Reply::ok();
}

Reply moduleContract(Request &request, const QJsonObject &abonat)
{
    qint64 contractId = 0;
    if (const std::optional<Reply> refuz = refuzContract(request, abonatId(abonat), &contractId))
        return *refuz;
    // Each link ties a contract to a module by "contract_id" and "modul_id".
    QJsonArray legaturi = request.store->list(kDocContracte, ct(u"contract_module"));
    if (request.action == u"get_module") {
        const QJsonArray module = request.store->list(kDocContracte, ct(u"module"));
        QJsonArray out;
        for (const QJsonValue &l : legaturi) {
            if (idContracte(l.toObject().value(ct(u"contract_id"))) != contractId)
                continue;
            QJsonObject rand = l.toObject();
            for (const QJsonValue &m : module)
                if (idContracte(m.toObject().value(ct(u"id"))) == idContracte(rand.value(ct(u"modul_id")))) {
                    // The title and text come from the module's current record and replace any the
                    // link holds. If the module is gone, the link is still listed with just its
                    // own fields.
                    rand.insert(ct(u"titlu"), m.toObject().value(ct(u"titlu")));
                    rand.insert(ct(u"continut"), m.toObject().value(ct(u"continut")));
                }
            out.append(rand);
        }
        return Reply::ok(out);
    }
    // "refuza_set_module" (tests switch it on) refuses the write, as a back office that failed.
    if (request.store->document(kDocContracte).value(ct(u"refuza_set_module")).toBool())
        return Reply::fail(ct(u"Modulele nu au putut fi salvate."), 500);
    // Setting replaces the contract's whole selection: links of other contracts are kept, then the
    // sent ones are appended. With links for contracts 5, 5 and 8, sending one module for 5 leaves
    // 8 and 5; sending an empty list removes all links of 5.
    QJsonArray rest;
    for (const QJsonValue &l : legaturi)
        if (idContracte(l.toObject().value(ct(u"contract_id"))) != contractId)
            rest.append(l);
    for (const QJsonValue &m : request.object().value(ct(u"module")).toArray()) {
        QJsonObject rand = m.toObject();
        // Overwrites a "contract_id" inside the sent item, so links can be written only for the
        // contract that was checked above.
        rand.insert(ct(u"contract_id"), contractId);
        rest.append(rand);
    }
    request.store->setList(kDocContracte, ct(u"contract_module"), rest);
    return Reply::ok();
}

Reply continutContract(Request &request, const QJsonObject &abonat)
{
    qint64 contractId = 0;
    if (const std::optional<Reply> refuz = refuzContract(request, abonatId(abonat), &contractId))
        return *refuz;
    QJsonArray continut = request.store->list(kDocContracte, ct(u"continut"));
    qsizetype index = -1;
    for (qsizetype i = 0; i < continut.size(); ++i)
        if (idContracte(continut.at(i).toObject().value(ct(u"contract_id"))) == contractId)
            index = i;
    // A contract with nothing saved yet answers null, which is not a failure.
    if (request.action == u"get_content")
        return Reply::ok(index >= 0 ? continut.at(index).toObject().value(ct(u"continut")) : QJsonValue());
    // Built anew with just these two keys, so a save replaces the former content entirely instead
    // of merging into it.
    const QJsonObject rand{{ct(u"contract_id"), contractId}, {ct(u"continut"), request.object().value(ct(u"continut"))}};
    if (index >= 0)
        continut.replace(index, rand);
    else
        continut.append(rand);
    request.store->setList(kDocContracte, ct(u"continut"), continut);
    return Reply::ok();
}

// The demo school's identity where its unit record leaves a key out (what the secretary
// saved stays hers).
void cuIdentitateaScolii(QJsonObject &unitate, const ScoalaIdentitate &sc)
{
    // Fills one part of the record, creating the part if it is missing. The test is on the key's
    // presence, not its value: a "telefon" saved as an empty string stays empty, and only an
    // absent one receives the school's number.
    const auto completeaza = [&unitate](const char16_t *parte, std::initializer_list<std::pair<const char16_t *, QString>> chei) {
        QJsonObject o = unitate.value(ct(parte)).toObject();
        for (const auto &[cheie, valoare] : chei)
            if (!o.contains(ct(cheie)))
                o.insert(ct(cheie), valoare);
        unitate.insert(ct(parte), o);
    };
    completeaza(u"raw", {{u"UNITATEA_PJ", sc.denumire}, {u"cif", sc.cif}, {u"adresa", sc.adresa},
                         {u"telefon", sc.telefon}, {u"email", sc.email}});
    // The same values go in under two spellings, such as "CIF" and "cif_scoala". A change to one
    // identity field has to reach both keys, as each is filled separately.
    completeaza(u"documente", {{u"UNITATEA_PJ", sc.denumire}, {u"CIF", sc.cif}, {u"ADRESA", sc.adresa},
                               {u"TELEFON", sc.telefon}, {u"EMAIL", sc.email}, {u"DIRECTOR", sc.director},
                               {u"SECRETAR_SEF", sc.secretarSef}, {u"nume_scoala", sc.denumire},
                               {u"cif_scoala", sc.cif}, {u"adresa_scoala", sc.adresa},
                               {u"telefon_scoala", sc.telefon}, {u"email_scoala", sc.email},
                               {u"director_nume", sc.director}, {u"secretar_sef_nume", sc.secretarSef}});
}

// The unit's data on the school endpoint, for a school unit's own main session only.
std::variant<QJsonObject, Reply> unitateContracte(const Request &request)
{
    // Needs a session on the request, as the pointer is dereferenced without a test. The actions
    // that call this are registered without Access::Public.
    const Session &s = *request.session;
    const QJsonObject unitati = request.store->document(kDocContracte).value(ct(u"unitati")).toObject();
    if (s.tip != ct(u"veridan3") || !unitati.contains(QString::number(s.idUnitate)))
        return Reply::fail(ct(u"Datele unității sunt disponibile doar unităților școlare."), 403);
    // Units are keyed by their number as text, so unit 12 is found under "12". The identity is
    // filled into this copy, and reading alone stores nothing.
    QJsonObject unitate = unitati.value(QString::number(s.idUnitate)).toObject();
    if (esteScoala(*request.store, s.idUnitate))
        cuIdentitateaScolii(unitate, identitateScoala(*request.store));
    return unitate;
}

void scrieUnitateContracte(const Request &request, const QJsonObject &unitate)
{
    // JSON values are copies, so each level has to be put back into its parent: the unit into
    // "unitati", that into the document, and the document into the store. The document's other
    // keys pass through unchanged.
    QJsonObject doc = request.store->document(kDocContracte);
    QJsonObject unitati = doc.value(ct(u"unitati")).toObject();
    unitati.insert(QString::number(request.session->idUnitate), unitate);
    doc.insert(ct(u"unitati"), unitati);
    request.store->setDocument(kDocContracte, doc);
}


} // namespace

// The templates and documents scripts (contracte_documente.cpp) and the letters and minutes
// (adrese_pv.cpp) share the bridge's session.
void registerContracteDocumenteHandlers(DemoServer &server);
void registerAdresePvHandlers(DemoServer &server);

void registerContracteHandlers(DemoServer &server)
{
    registerContracteDocumenteHandlers(server);
    registerAdresePvHandlers(server);
    DemoServer *srv = &server;
    // Every back-office action needs the bridge's token; its own check answers JSON 401.
    auto cuAbonat = [srv](std::function<Reply(Request &, const QJsonObject &)> actiune) {
        // The handler runs long after this function has returned, so it holds its own copy of the
        // action and a pointer to the server, which must still exist then. The subscriber is
        // looked up again on each request.
        return [srv, actiune](Request &request) {
            auto abonat = abonatSesiune(*srv, request);
            if (Reply *r = std::get_if<Reply>(&abonat))
                return *r;
            return actiune(request, std::get<QJsonObject>(abonat));
        };
    };
    // Public as well, because bridgeContracte checks the main session itself and answers its own
    // 403.
    server.on(caleContracte(u"auth.php"), ct(u"login_from_veridan3"),
              [srv](Request &request) { return bridgeContracte(*srv, request); }, Access::Public);
    for (const char16_t *a : {u"get_semnatura", u"get_stampila", u"upload_semnatura", u"upload_stampila",
                              u"delete_semnatura", u"delete_stampila"})
        server.on(caleContracte(u"auth.php"), ct(a), cuAbonat(imaginiContracte), Access::Public);

    const std::pair<const char16_t *, const char16_t *> colectii[] = {
        {u"categorii.php", u"categorii"}, {u"clienti.php", u"clienti"}, {u"contracte.php", u"contracte"},
        {u"servicii.php", u"servicii"},   {u"module.php", u"module"},   {u"documente.php", u"documente"}};
    for (const auto &[script, colectie] : colectii) {
        // Copied into each handler below, since the loop variable does not outlive its iteration.
        const QString nume = ct(colectie);
        for (const char16_t *a : {u"list", u"add", u"update", u"delete"})
            server.on(caleContracte(script), ct(a),
                      cuAbonat([nume](Request &r, const QJsonObject &ab) { return crudContracte(r, nume, ab); }),
                      Access::Public);
    }
    server.on(caleContracte(u"clienti.php"), ct(u"sync_cadre_pf"), cuAbonat(syncCadreContracte), Access::Public);
    for (const char16_t *a : {u"get_module", u"set_module"})
        server.on(caleContracte(u"contracte.php"), ct(a), cuAbonat(moduleContract), Access::Public);
    for (const char16_t *a : {u"get_content", u"save_content"})
        server.on(caleContracte(u"contracte.php"), ct(a), cuAbonat(continutContract), Access::Public);

    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, ct(u"date_unitate_raw"), [](Request &request) {
        auto u = unitateContracte(request);
        if (Reply *r = std::get_if<Reply>(&u))
            return *r;
        return Reply::ok(std::get<QJsonObject>(u).value(ct(u"raw")));
    });
    server.on(scoala, ct(u"date_unitate_update"), [](Request &request) {
        auto u = unitateContracte(request);
        if (Reply *r = std::get_if<Reply>(&u))
            return *r;
        QJsonObject unitate = std::get<QJsonObject>(u);
        QJsonObject raw = unitate.value(ct(u"raw")).toObject();
        const QJsonObject body = request.object();
        // "action" names the request and is not unit data, so it is kept out of the stored record.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            if (it.key() != u"action")
                raw.insert(it.key(), it.value());
        unitate.insert(ct(u"raw"), raw);
        // Writes back the record as unitateContracte returned it, so identity keys filled in for
        // the demo school are stored from then on and count as present at the next read.
        scrieUnitateContracte(request, unitate);
        return Reply::ok(raw);
    });
    server.on(scoala, ct(u"date_unitate_pentru_documente"), [](Request &request) {
        auto u = unitateContracte(request);
        if (Reply *r = std::get_if<Reply>(&u))
            return *r;
        return Reply::ok(std::get<QJsonObject>(u).value(ct(u"documente")));
    });
    server.on(scoala, ct(u"cadre_pentru_contracte"), [](Request &request) {
        auto u = unitateContracte(request);
        if (Reply *r = std::get_if<Reply>(&u))
            return *r;
        // "fara_cadre" (tests switch it on) answers as a school without staff.
        const bool faraCadre = request.store->document(kDocContracte).value(ct(u"fara_cadre")).toBool();
        // An empty array, not null, stands for no staff, so the reply keeps the same shape.
        const QJsonValue cadre = faraCadre ? QJsonValue(QJsonArray()) : std::get<QJsonObject>(u).value(ct(u"cadre"));
        return Reply::ok(QJsonObject{{ct(u"cadre"), cadre}});
    });
}

} // namespace demo
