/*
 * Serves three PHP-style endpoints by loading a list from the store, changing it in memory and
 * writing the whole list back. The registration at the end wraps each handler, so the session is
 * resolved first and the handler receives the subscriber's account. Inside a handler the order of
 * branches matters: reads and cloning return early, the ownership or superadmin check stands
 * before the remaining writes, and the last branch serves whichever registered action is left. The
 * endpoints share one store document, and cloning from the global library adds to the list that
 * "templateuri.php" reads.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

// The back office's Word templates and documents: "templateuri.php" (the subscriber's own
// templates and those other school units share), "templates_global.php" (the library that a
// superadmin keeps) and "documente_mele.php". Records live in "contracte_documente.json" with
// their file as Base64; downloads are plain GETs with the token in the query.
namespace demo {
namespace {

// Literals are UTF-16 and null-terminated, so letters such as ș do not depend on the compiler's
// narrow character set.
QString cd(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// kDocCd names the store document and the three below name lists inside it. The list names also go
// to nextId, so each list asks for its ids under its own name.
const QString kDocCd = cd(u"contracte_documente");
const QString kTplCd = cd(u"templateuri");
const QString kGlobalCd = cd(u"templates_global");
const QString kDocumenteCd = cd(u"documente");

QString caleCd(const char16_t *script)
{
    return cd(u"/contracte_admin/api/") + QString::fromUtf16(script);
}

// Ids arrive either as JSON numbers or as text, and both must compare equal: 12 and "12" both give
// 12. A missing value, null or non-numeric text gives 0 instead of an error.
qint64 idCd(const QJsonValue &v)
{
    return v.isString() ? v.toString().toLongLong() : static_cast<qint64>(v.toDouble());
}

// Accepts JSON true or the number 1, as flags may be stored either way. Anything else is false,
// including the text "1" and the number 2.
bool flagCd(const QJsonValue &v)
{
    return v.toBool() || v.toInt() == 1;
}

// The subscriber of a "contracte" session: the bearer header, or for downloads the query's
// "token". Anything else is the JSON 401.
std::variant<QJsonObject, Reply> abonatCd(const DemoServer &server, const Request &request, bool dinQuery)
{
    QString token;
    if (dinQuery) {
        // Full decoding turns percent escapes back into characters, so the token compares equal to
        // the one that was issued.
        token = request.query.queryItemValue(cd(u"token"), QUrl::FullyDecoded);
    } else {
        const QByteArray bearer = request.header("Authorization");
        // The prefix with its space is 7 characters, hence mid(7). A header in any other form
        // leaves the token empty.
        token = bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString();
    }
    const Session *s = server.session(token);
    // A live session of another kind, such as a teacher's, is refused just like a missing one.
    if (!s || s->tip != cd(u"contracte"))
        return Reply::fail(cd(u"Neautorizat: token contracte lipsă sau expirat."), 401);
    // The account comes from the session, not from a fresh read of the "abonati" list.
    return s->cont;
}

// Scans the accounts and gives the first match. An unknown id gives an empty object, whose flags
// all read as false, so a template with no known owner never counts as shared.
QJsonObject abonatDupaIdCd(const Request &request, qint64 id)
{
    for (const QJsonValue &v : request.store->list(cd(u"contracte"), cd(u"abonati")))
        if (idCd(v.toObject().value(cd(u"id"))) == id)
            return v.toObject();
    return {};
}

// What a listed record shows: everything but its file.
QJsonObject faraFisierCd(QJsonObject o)
{
    // The object was passed by value, so only this copy loses the content. The file's name and
    // size stay for the listing.
    o.remove(cd(u"fisier_base64"));
    return o;
}

// The position holds only for the array that was searched, and only until an item is removed from
// it.
std::optional<qsizetype> indexCd(const QJsonArray &items, qint64 id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (idCd(items.at(i).toObject().value(cd(u"id"))) == id)
            return i;
    return std::nullopt;
}

// A stored file from a JSON body, or a refusal when the Base64 is not valid.
std::optional<Reply> puneFisierCd(const QJsonObject &body, QJsonObject &record)
{
    // The strict option makes an illegal character fail the decoding; without it Qt would skip
    // such characters and store a damaged file.
    const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
        body.value(cd(u"fisier_base64")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || body.value(cd(u"fisier_nume")).toString().isEmpty())
        return Reply::fail(cd(u"Fișierul lipsește sau nu este Base64 valid."));
    // The record is first touched here, after the checks, so a refusal leaves it as it was.
    record.insert(cd(u"fisier_nume"), body.value(cd(u"fisier_nume")));
    record.insert(cd(u"fisier_base64"), QString::fromLatin1((*bytes).toBase64()));
    // The size is that of the decoded bytes, not of the text: "SGVsbG8=" has 8 characters but is
    // stored with size 5.
    record.insert(cd(u"fisier_dimensiune"), static_cast<qint64>((*bytes).size()));
    record.insert(cd(u"updated_at"), QDate::currentDate().toString(Qt::ISODate));
    return std::nullopt;
}

// A write's envelope with its message, as the back office answers.
Reply okCd(const QString &message, const QJsonValue &data = QJsonObject{})
{
    // With no data given, the envelope still carries "data" as an empty object, so its shape is
    // the same for every write.
    return Reply::json(QJsonObject{{cd(u"success"), true}, {cd(u"message"), message}, {cd(u"data"), data}});
}

// Turns the stored text back into bytes and sends them under the stored file name, with a neutral
// type that fits any kind of document.
Reply fisierCd(const QJsonObject &record)
{
    const QByteArray bytes = QByteArray::fromBase64(record.value(cd(u"fisier_base64")).toString().toLatin1());
    return Reply::bytes(bytes, "application/octet-stream", record.value(cd(u"fisier_nume")).toString());
}

bool eScoalaCd(const QJsonObject &abonat)
{
    return flagCd(abonat.value(cd(u"este_unitate_scolara")));
}

// A template another school unit shares, seen by a school unit.
bool partajatCuCd(const Request &request, const QJsonObject &tpl, const QJsonObject &abonat)
{
    const qint64 proprietar = idCd(tpl.value(cd(u"abonat_id")));
    // The cheap tests come first, since the last one scans the accounts to learn whether the owner
    // is a school unit too. An owner is never its own audience: viewer 5 and owner 5 give false
    // even with the flag set.
    return eScoalaCd(abonat) && proprietar != idCd(abonat.value(cd(u"id")))
           && flagCd(tpl.value(cd(u"partajat_unitati_scolare"))) && eScoalaCd(abonatDupaIdCd(request, proprietar));
}

// The subscriber's own record of a collection: 404 missing, 403 another's.
std::variant<qsizetype, Reply> alMeuCd(const QJsonArray &items, qint64 id, const QJsonObject &abonat)
{
    const std::optional<qsizetype> i = indexCd(items, id);
    if (!i)
        return Reply::fail(cd(u"Înregistrarea nu există."), 404);
    // Existence is tested before ownership, because the owner can only be read from a record that
    // was found.
    if (idCd(items.at(*i).toObject().value(cd(u"abonat_id"))) != idCd(abonat.value(cd(u"id"))))
        return Reply::fail(cd(u"Înregistrarea aparține altui abonat."), 403);
    // The index belongs to the array passed in, so the caller must apply it to that same array
    // before changing it.
    return *i;
}

// Besides its own templates, a subscriber can list, download and clone those shared with it;
// delete, update and upload_blob work on its own records only.
Reply templateuriCd(Request &request, const QJsonObject &abonat)
{
    // This is a local array: no change to it reaches the store until setList is called.
    QJsonArray items = request.store->list(kDocCd, kTplCd);
    const qint64 eu = idCd(abonat.value(cd(u"id")));
    const QJsonObject body = request.object();
    const QString a = request.action;
    if (a == u"list") {
        QJsonArray out;
        for (const QJsonValue &v : items) {
            QJsonObject t = faraFisierCd(v.toObject());
            if (idCd(t.value(cd(u"abonat_id"))) == eu) {
                // The "sursa" keys are added to the reply's copy only and are not saved with the
                // template.
                t.insert(cd(u"sursa"), cd(u"propriu"));
            } else if (partajatCuCd(request, t, abonat)) {
                const QJsonObject proprietar = abonatDupaIdCd(request, idCd(t.value(cd(u"abonat_id"))));
                t.insert(cd(u"sursa"), cd(u"partajat"));
                t.insert(cd(u"sursa_denumire"), proprietar.value(cd(u"denumire")));
                t.insert(cd(u"partajat_de_abonat_id"), proprietar.value(cd(u"id")));
            } else {
                continue;
            }
            out.append(t);
        }
        return Reply::ok(out);
    }
    if (a == u"download") {
        // A download is a GET without a JSON body, so its id comes from the query. Text that is
        // not a number becomes 0.
        const std::optional<qsizetype> i = indexCd(items, request.query.queryItemValue(cd(u"id")).toLongLong());
        if (!i)
            return Reply::fail(cd(u"Template inexistent."), 404);
        const QJsonObject t = items.at(*i).toObject();
        if (idCd(t.value(cd(u"abonat_id"))) != eu && !partajatCuCd(request, t, abonat))
            return Reply::fail(cd(u"Template-ul aparține altui abonat."), 403);
        return fisierCd(t);
    }
    if (a == u"clone_shared") {
        const std::optional<qsizetype> i = indexCd(items, idCd(body.value(cd(u"id_template_partajat"))));
        if (!i)
            return Reply::fail(cd(u"Template inexistent."), 404);
        // The clone takes every field, file included, so later edits or deletion by the owner do
        // not affect it. A "template_global_id" is carried along too, which makes the global list
        // mark that template as already cloned.
        QJsonObject copie = items.at(*i).toObject();
        if (!partajatCuCd(request, copie, abonat))
            return Reply::fail(cd(u"Template-ul nu este partajat cu unitatea ta."), 403);
        copie.insert(cd(u"id"), request.store->nextId(kTplCd, items, cd(u"id")));
        // Without a new owner the copy would still belong to the sharing unit, and without the
        // reset below it would at once be shared onward in the cloner's name.
        copie.insert(cd(u"abonat_id"), eu);
        copie.insert(cd(u"partajat_unitati_scolare"), 0);
        items.append(copie);
        request.store->setList(kDocCd, kTplCd, items);
        return okCd(cd(u"Template clonat în biblioteca ta."), QJsonObject{{cd(u"id"), copie.value(cd(u"id"))}});
    }
    // From here on the actions change an existing record, so one ownership check covers them all.
    const auto gasit = alMeuCd(items, idCd(body.value(cd(u"id"))), abonat);
    if (const Reply *r = std::get_if<Reply>(&gasit))
        return *r;
    const qsizetype i = std::get<qsizetype>(gasit);
    QJsonObject t = items.at(i).toObject();
    if (a == u"delete") {
        items.removeAt(i);
        request.store->setList(kDocCd, kTplCd, items);
        return okCd(cd(u"Template șters."));
    }
    if (a == u"update") {
        // These three keys are replaced together: one left out of the body is removed from the
        // record, because inserting an undefined value into a QJsonObject erases the key.
        for (const char16_t *k : {u"tip", u"denumire", u"descriere"})
            t.insert(cd(k), body.value(cd(k)));
        // Only a school unit may share; the key is kept when a firm leaves it out.
        if (body.contains(cd(u"partajat_unitati_scolare")) && eScoalaCd(abonat))
            t.insert(cd(u"partajat_unitati_scolare"), flagCd(body.value(cd(u"partajat_unitati_scolare"))) ? 1 : 0);
    } else if (a == u"upload_blob") {
        // A refusal returns before setList, so the stored template keeps its old file.
        if (const std::optional<Reply> r = puneFisierCd(body, t))
            return *r;
    }
    items.replace(i, t);
    request.store->setList(kDocCd, kTplCd, items);
    return okCd(a == u"update" ? cd(u"Template actualizat.") : cd(u"Fișier înlocuit."), QJsonObject{{cd(u"id"), t.value(cd(u"id"))}});
}

// Listing, downloading and cloning are open to every subscriber of the back office; upload, update
// and delete pass the superadmin check further down.
Reply globalCd(Request &request, const QJsonObject &abonat)
{
    QJsonArray items = request.store->list(kDocCd, kGlobalCd);
    const qint64 eu = idCd(abonat.value(cd(u"id")));
    const QJsonObject body = request.object();
    const QString a = request.action;
    // Holds the templates of all subscribers, not just the caller's: the list branch filters it by
    // owner, while cloning needs it whole to get the next id and to write it back.
    const QJsonArray ale = request.store->list(kDocCd, kTplCd);
    if (a == u"list") {
        const QString q = request.query.queryItemValue(cd(u"q"), QUrl::FullyDecoded).trimmed();
        // The subscriber's clones read once: one pass over them for every global template
        // kept a school-sized library waiting for half a minute.
        QSet<qint64> clonate;
        for (const QJsonValue &p : ale)
            if (idCd(p.toObject().value(cd(u"abonat_id"))) == eu)
                clonate.insert(idCd(p.toObject().value(cd(u"template_global_id"))));
        QJsonArray out;
        for (const QJsonValue &v : items) {
            QJsonObject t = faraFisierCd(v.toObject());
            // The spaces keep the end of one field from running into the next. With "Contract" and
            // "Anual", a search for "tan" finds nothing, while "contract anual" matches across
            // both.
            const QString text = t.value(cd(u"denumire")).toString() + u' ' + t.value(cd(u"descriere")).toString()
                                 + u' ' + t.value(cd(u"tags")).toString();
            if (!q.isEmpty() && !text.contains(q, Qt::CaseInsensitive))
                continue;
            t.insert(cd(u"deja_clonat"), clonate.contains(idCd(t.value(cd(u"id")))));
            out.append(t);
        }
        return Reply::ok(out);
    }
    if (a == u"download" || a == u"clone") {
        // The two actions share the lookup but not the place of the id: the query for a download,
        // the body for a clone.
        const qint64 id = a == u"download" ? request.query.queryItemValue(cd(u"id")).toLongLong() : idCd(body.value(cd(u"id")));
        const std::optional<qsizetype> i = indexCd(items, id);
        if (!i)
            return Reply::fail(cd(u"Template inexistent."), 404);
        QJsonObject t = items.at(*i).toObject();
        if (a == u"download") {
            // The counter is saved before the file is sent. A record without one counts from 0, so
            // its first download stores 1.
            t.insert(cd(u"downloads"), t.value(cd(u"downloads")).toInt() + 1);
            items.replace(*i, t);
            request.store->setList(kDocCd, kGlobalCd, items);
            return fisierCd(t);
        }
        QJsonArray tpl = ale;
        // The clone stores "categorie" as "tip" and keeps the global id, from which the list
        // branch works out "deja_clonat". It holds its own copy of the file, so removing the
        // global template leaves it usable.
        QJsonObject copie{{cd(u"id"), request.store->nextId(kTplCd, ale, cd(u"id"))},
                          {cd(u"abonat_id"), eu},
                          {cd(u"template_global_id"), t.value(cd(u"id"))},
                          {cd(u"template_global_denumire"), t.value(cd(u"denumire"))},
                          {cd(u"tip"), t.value(cd(u"categorie"))},
                          {cd(u"denumire"), t.value(cd(u"denumire"))},
                          {cd(u"descriere"), t.value(cd(u"descriere"))},
                          {cd(u"fisier_nume"), t.value(cd(u"fisier_nume"))},
                          {cd(u"fisier_dimensiune"), t.value(cd(u"fisier_dimensiune"))},
                          {cd(u"fisier_base64"), t.value(cd(u"fisier_base64"))},
                          {cd(u"partajat_unitati_scolare"), 0}};
        tpl.append(copie);
        request.store->setList(kDocCd, kTplCd, tpl);
        return okCd(cd(u"Template adăugat în biblioteca ta."), QJsonObject{{cd(u"id"), copie.value(cd(u"id"))}});
    }
    // Everything that changes the library by hand lies below this line. The download counter and
    // cloning were handled above, since ordinary subscribers need them.
    if (!flagCd(abonat.value(cd(u"is_superadmin"))))
        return Reply::fail(cd(u"Doar un superadmin poate modifica biblioteca globală."), 403);
    if (a == u"upload") {
        QJsonObject t{{cd(u"id"), request.store->nextId(kGlobalCd, items, cd(u"id"))}, {cd(u"downloads"), 0}};
        for (const char16_t *k : {u"categorie", u"denumire", u"descriere", u"sursa_oficiala", u"tags"})
            t.insert(cd(k), body.value(cd(k)));
        // The file is checked before the append, so a refused upload adds no record.
        if (const std::optional<Reply> r = puneFisierCd(body, t))
            return *r;
        items.append(t);
        request.store->setList(kDocCd, kGlobalCd, items);
        return okCd(cd(u"Template încărcat."), QJsonObject{{cd(u"id"), t.value(cd(u"id"))}});
    }
    const std::optional<qsizetype> i = indexCd(items, idCd(body.value(cd(u"id"))));
    if (!i)
        return Reply::fail(cd(u"Template inexistent."), 404);
    if (a == u"delete") {
        items.removeAt(*i);
    } else {
        QJsonObject t = items.at(*i).toObject();
        // Only the keys present in the body are replaced, so a partial update keeps the rest.
        for (const char16_t *k : {u"categorie", u"denumire", u"descriere", u"sursa_oficiala", u"tags"})
            if (body.contains(cd(k)))
                t.insert(cd(k), body.value(cd(k)));
        // The file is optional in an update, but once sent it must come with its name, or the
        // whole update is refused and nothing is saved.
        if (body.contains(cd(u"fisier_base64")))
            if (const std::optional<Reply> r = puneFisierCd(body, t))
                return *r;
        items.replace(*i, t);
    }
    request.store->setList(kDocCd, kGlobalCd, items);
    return okCd(a == u"delete" ? cd(u"Template șters.") : cd(u"Template actualizat."));
}

// Filters add up: a document must pass each one that is given, and an empty or absent parameter
// does not filter.
bool potrivesteDocumentCd(const QJsonObject &d, const Request &request)
{
    const auto q = [&request](const char16_t *k) { return request.query.queryItemValue(cd(k), QUrl::FullyDecoded); };
    if (!q(u"tip").isEmpty() && d.value(cd(u"tip")).toString() != q(u"tip"))
        return false;
    const QString text = q(u"q").trimmed();
    if (!text.isEmpty()) {
        QString tot;
        // The fields are joined with spaces into one text, so a single search covers all five.
        for (const char16_t *k : {u"titlu", u"numar_document", u"observatii", u"fisier_nume", u"template_denumire"})
            tot += d.value(cd(k)).toString() + u' ';
        if (!tot.contains(text, Qt::CaseInsensitive))
            return false;
    }
    // Dates are compared as text, which follows the calendar for the year-month-day form:
    // "2024-03-09" sorts before "2024-03-10". Both bounds are inclusive, and a document without a
    // date drops out as soon as either bound is set.
    const QString data = d.value(cd(u"data_document")).toString();
    if (!q(u"data_start").isEmpty() && (data.isEmpty() || data < q(u"data_start")))
        return false;
    if (!q(u"data_end").isEmpty() && (data.isEmpty() || data > q(u"data_end")))
        return false;
    return true;
}

// Documents are private: every branch either filters by the caller's id, stamps it on a new record
// or checks it through alMeuCd.
Reply documenteCd(Request &request, const QJsonObject &abonat)
{
    QJsonArray items = request.store->list(kDocCd, kDocumenteCd);
    const qint64 eu = idCd(abonat.value(cd(u"id")));
    const QJsonObject body = request.object();
    const QString a = request.action;
    if (a == u"list") {
        QJsonArray out;
        for (const QJsonValue &v : items)
            if (idCd(v.toObject().value(cd(u"abonat_id"))) == eu && potrivesteDocumentCd(v.toObject(), request))
                out.append(faraFisierCd(v.toObject()));
        return Reply::ok(out);
    }
    if (a == u"upload") {
        QJsonObject d{{cd(u"id"), request.store->nextId(kDocumenteCd, items, cd(u"id"))}, {cd(u"abonat_id"), eu},
                      {cd(u"created_at"), QDate::currentDate().toString(Qt::ISODate)}};
        // Only these keys are copied from the body, so a client cannot set the owner, the id or
        // the creation date.
        for (const char16_t *k : {u"tip", u"titlu", u"numar_document", u"data_document", u"observatii", u"status",
                                  u"template_global_id", u"template_denumire"})
            if (body.contains(cd(k)))
                d.insert(cd(k), body.value(cd(k)));
        if (const std::optional<Reply> r = puneFisierCd(body, d))
            return *r;
        items.append(d);
        request.store->setList(kDocCd, kDocumenteCd, items);
        QJsonObject reply{{cd(u"success"), true}, {cd(u"message"), cd(u"Document încărcat.")},
                          {cd(u"data"), QJsonObject{{cd(u"id"), d.value(cd(u"id"))}}}};
        return Reply::json(reply);
    }
    const qint64 id = a == u"download" ? request.query.queryItemValue(cd(u"id")).toLongLong() : idCd(body.value(cd(u"id")));
    const auto gasit = alMeuCd(items, id, abonat);
    if (const Reply *r = std::get_if<Reply>(&gasit))
        return *r;
    const qsizetype i = std::get<qsizetype>(gasit);
    QJsonObject d = items.at(i).toObject();
    if (a == u"download")
        return fisierCd(d);
    if (a == u"delete") {
        // A finalised document must first get another status through "update"; only then does the
        // deletion go through.
        if (d.value(cd(u"status")).toString() == u"finalizat")
            return Reply::fail(cd(u"Documentul e Salvat: fă-l Nesalvat înainte de a-l șterge."));
        items.removeAt(i);
        request.store->setList(kDocCd, kDocumenteCd, items);
        return okCd(cd(u"Document șters."));
    }
    QString mesaj = cd(u"Document actualizat.");
    if (a == u"update") {
        // The two template keys accepted at upload are absent here, so a document's link to its
        // template stays as first recorded.
        for (const char16_t *k : {u"tip", u"titlu", u"numar_document", u"data_document", u"observatii", u"status"})
            if (body.contains(cd(k)))
                d.insert(cd(k), body.value(cd(k)));
        if (body.contains(cd(u"fisier_base64")))
            if (const std::optional<Reply> r = puneFisierCd(body, d))
                return *r;
    } else {
        // This is "upload_blob", where the file is the whole point and therefore required, unlike
        // in the update above.
        if (const std::optional<Reply> r = puneFisierCd(body, d))
            return *r;
        mesaj = cd(u"Fișier înlocuit.");
    }
    items.replace(i, d);
    request.store->setList(kDocCd, kDocumenteCd, items);
    return okCd(mesaj, QJsonObject{{cd(u"id"), id}});
}

} // namespace

void registerContracteDocumenteHandlers(DemoServer &server)
{
    // The handlers run after this function has returned, so they capture the pointer by value; the
    // server must outlive them.
    DemoServer *srv = &server;
    using Actiune = Reply (*)(Request &, const QJsonObject &);
    const auto inregistreaza = [srv](const QString &cale, const QString &action, Actiune actiune) {
        // Only "download" takes its token from the query; a bearer header on such a request is not
        // read.
        const bool dinQuery = action == u"download";
        // Registered as public because the wrapper makes its own check: abonatCd must yield an
        // account before the handler runs.
        srv->on(cale, action, [srv, actiune, dinQuery](Request &request) {
            auto abonat = abonatCd(*srv, request, dinQuery);
            if (Reply *r = std::get_if<Reply>(&abonat))
                return *r;
            return actiune(request, std::get<QJsonObject>(abonat));
        }, Access::Public);
    };
    // A name added to one of these lists needs its own branch in the handler. Without one it falls
    // through to the last branch: here the record would be saved again and answered as a replaced
    // file.
    for (const char16_t *a : {u"list", u"update", u"delete", u"upload_blob", u"clone_shared", u"download"})
        inregistreaza(caleCd(u"templateuri.php"), cd(a), templateuriCd);
    for (const char16_t *a : {u"list", u"upload", u"update", u"delete", u"clone", u"download"})
        inregistreaza(caleCd(u"templates_global.php"), cd(a), globalCd);
    for (const char16_t *a : {u"list", u"upload", u"update", u"upload_blob", u"delete", u"download"})
        inregistreaza(caleCd(u"documente_mele.php"), cd(a), documenteCd);
}

} // namespace demo
