/*
 * Implements the fm_ operations over lists held in one stored JSON document. A handler first
 * passes refuzaFm, then works on a copy of a list, and changes last only once salveazaFm writes
 * the whole list back. Documents are stored with neutral keys such as "id" and "diferente";
 * masterFm, randuriFm and disciplineFm give them the level's names on the way out, and the writing
 * handlers turn the differences key back. Positions found in one read of a list are reused on the
 * next, so no write may come between. Archive records are completed with current marks and unit
 * data in the reply, without being saved.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <optional>
#include <variant>

// Transcripts and certificates of studies of the signed-in unit: documents per level with
// their school-year and discipline rows, the catalogue pupils with their raw archive
// records, the own pupil base, the discipline templates and the unit's document data.
// Everything is kept per unit of the token; a record of another unit answers 403.

namespace demo {
namespace {

const QString kDocFm = QStringLiteral("foi_matricole");

QString sFm(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The server names its tables per level; the combined list borrows the lower-secondary ones.
QString cheieMasterFm(const QString &nivel)
{
    if (nivel == u"primar")
        return sFm(u"id_catalog_documente_elev_prim");
    if (nivel == u"lic")
        return sFm(u"id_catalog_documente_elev_lic");
    // Every level other than the two above ends here, unknown ones included, so callers that
    // accept a level from outside should validate it or find a document by it first.
    return sFm(u"id_catalog_documente_elev");
}

QString cheiePag1Fm(const QString &nivel)
{
    if (nivel == u"primar")
        return sFm(u"id_catalog_documente_elev_fm_pag1_prim");
    if (nivel == u"lic")
        return sFm(u"id_catalog_documente_elev_fm_pag1_lic");
    return sFm(u"id_catalog_documente_elev_fm_pag1");
}

QString cheieDisciplinaFm(const QString &nivel)
{
    if (nivel == u"primar")
        return sFm(u"id_catalog_documente_elev_fm_prim");
    if (nivel == u"lic")
        return sFm(u"id_catalog_documente_elev_fm_lic");
    // Unlike the two key helpers above, the fallback name here has a suffix of its own.
    return sFm(u"id_catalog_documente_elev_fm_gim");
}

// Lower-secondary rows use the spelling "direfente" in requests and replies, while stored rows use
// "diferente". The same helper serves both directions, so the two stay in step; altering the text
// changes the keys clients exchange.
QString cheieDiferenteFm(const QString &nivel)
{
    return nivel == u"gim" ? sFm(u"direfente") : sFm(u"diferente");
}

// The level key helpers treat an unknown level as "gim", so this check is what keeps a mistyped
// level from being listed or stored under those names.
bool nivelValidFm(const QString &nivel)
{
    return nivel == u"primar" || nivel == u"gim" || nivel == u"lic";
}

QJsonArray listaFm(const Request &r, const char16_t *key)
{
    return r.store->list(kDocFm, sFm(key));
}

// Replaces the whole list under the key, so items must hold every unit's entries and not a
// filtered selection.
void salveazaFm(Request &r, const char16_t *key, const QJsonArray &items)
{
    r.store->setList(kDocFm, sFm(key), items);
}

// Gives 0 without a session. After refuzaFm has passed, the value is positive, which the ownership
// comparisons rely on.
int unitFm(const Request &r)
{
    return r.session ? r.session->idUnitate : 0;
}

// Accepts an id or CNP sent as a number or as text: 12 and " 12 " both give 12, while unreadable
// text, null and a missing value give 0. A 13-digit CNP does not fit in 32 bits but is held
// exactly by a double, whose integers are exact up to 2^53.
qint64 intFm(const QJsonValue &v)
{
    if (v.isDouble())
        return static_cast<qint64>(v.toDouble());
    return v.toString().trimmed().toLongLong();
}

qint64 paramIntFm(const Request &r, const char16_t *key)
{
    return r.param(sFm(key)).trimmed().toLongLong();
}

// Only school units of the school accounts work with transcripts.
std::optional<Reply> refuzaFm(const Request &r)
{
    // All three conditions matter: a session of the right type without a positive unit id is
    // refused too, because records are matched by that id.
    if (!r.session || r.session->tip != u"veridan3" || r.session->idUnitate <= 0)
        return Reply::fail(sFm(u"Acces permis doar secretariatului unei unități."), 403);
    return std::nullopt;
}

Reply interzisFm()
{
    return Reply::fail(sFm(u"Documentul aparține altei unități."), 403);
}

bool potrivesteFm(const QJsonObject &master, const QString &q, const QString &tip)
{
    // The type must match exactly, whereas the text search below is a case-insensitive substring
    // test; an empty filter lets everything through.
    if (!tip.isEmpty() && master.value(sFm(u"adeve_matrico")).toString() != tip)
        return false;
    if (q.isEmpty())
        return true;
    // Name, CNP and register number are joined into one text, so a single query searches them all:
    // "45" finds register number 145 as well as a CNP containing 45.
    const QString text = master.value(sFm(u"numele_prenumele")).toString() + u' '
                         + QString::number(intFm(master.value(sFm(u"cnp")))) + u' '
                         + QString::number(intFm(master.value(sFm(u"nr_registru"))));
    return text.contains(q, Qt::CaseInsensitive);
}

// The id lives on the document and not in its header, so it is copied in here twice: under the
// level's own key and under "_id", which is the same at all levels. Either replaces a header field
// of that name.
QJsonObject masterFm(const QJsonObject &doc, const QString &nivel)
{
    QJsonObject master = doc.value(sFm(u"master")).toObject();
    master.insert(cheieMasterFm(nivel), doc.value(sFm(u"id")));
    master.insert(sFm(u"_id"), doc.value(sFm(u"id")));
    return master;
}

// The header a document is printed from: what the document leaves empty of the unit's data
// (director, secretary, heading, ministry, fiscal code) comes from the unit's document data,
// so that every transcript of the demo school is signed by the people it names elsewhere.
QJsonObject masterTiparFm(const Request &r, const QJsonObject &doc, const QString &nivel)
{
    QJsonObject master = masterFm(doc, nivel);
    // The fallback data belongs to the demo school, so another unit's header is returned as
    // stored.
    if (!esteScoala(*r.store, unitFm(r)))
        return master;
    const QJsonObject date = dateUnitateDocumente(*r.store);
    // Walks the unit's fields, not the header's, so a field the header lacks altogether is filled
    // in as well. Text of spaces counts as empty. The merged header goes into the reply only and
    // is not saved.
    for (auto it = date.begin(); it != date.end(); ++it)
        if (master.value(it.key()).toString().trimmed().isEmpty())
            master.insert(it.key(), it.value());
    return master;
}

QJsonArray randuriFm(const QJsonObject &doc, const QString &nivel)
{
    QJsonArray out;
    for (const QJsonValue &v : doc.value(sFm(u"pag1")).toArray()) {
        QJsonObject row = v.toObject();
        // take() removes the neutral "id" while handing over its value, so the row leaves with the
        // level's key alone.
        row.insert(cheiePag1Fm(nivel), row.take(sFm(u"id")));
        out.append(row);
    }
    return out;
}

QJsonArray disciplineFm(const QJsonObject &doc, const QString &nivel)
{
    QJsonArray out;
    for (const QJsonValue &v : doc.value(sFm(u"discipline")).toArray()) {
        QJsonObject row = v.toObject();
        row.insert(cheieDisciplinaFm(nivel), row.take(sFm(u"id")));
        // For "gim" this renames the key, for other levels it puts the value back under the same
        // name. A row without differences yields an undefined value, whose insertion leaves the
        // key out.
        row.insert(cheieDiferenteFm(nivel), row.take(sFm(u"diferente")));
        out.append(row);
    }
    return out;
}

// Returns the index in the list given, or -1. Indexes refer to the full list of all units, not to
// a filtered one.
qsizetype pozitieDocFm(const QJsonArray &docs, qint64 id)
{
    for (qsizetype i = 0; i < docs.size(); ++i)
        if (intFm(docs.at(i).toObject().value(sFm(u"id"))) == id)
            return i;
    return -1;
}

// The document of this unit and level, or the refusal.
std::variant<qsizetype, Reply> gasesteDocFm(const Request &r, qint64 id, const QString &nivel)
{
    const QJsonArray docs = listaFm(r, u"documente");
    // The index stays usable on a fresh read of the list only while nobody has written it in
    // between. The checks run from existence to unit to level, so another unit's document answers
    // 403 even when the level is wrong too.
    const qsizetype i = pozitieDocFm(docs, id);
    if (i < 0)
        return Reply::fail(sFm(u"Documentul nu există."), 404);
    const QJsonObject doc = docs.at(i).toObject();
    if (doc.value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
        return interzisFm();
    if (doc.value(sFm(u"nivel")).toString() != nivel)
        return Reply::fail(sFm(u"Documentul nu există la acest nivel."), 404);
    return i;
}

QJsonObject pagina(const QJsonArray &rows, int page, int perPage)
{
    QJsonArray bucata;
    // Page 2 of 120 rows at 50 per page copies indexes 50 to 99 and reports a total of 120; page 4
    // starts at 150 and is empty with the same total. The product is computed as qsizetype so
    // that, where that type is wider, a large page number does not overflow int.
    for (qsizetype i = qsizetype(page - 1) * perPage; i < rows.size() && i < qsizetype(page) * perPage; ++i)
        if (i >= 0)
            bucata.append(rows.at(i));
    return {{sFm(u"rows"), bucata}, {sFm(u"total"), static_cast<int>(rows.size())}};
}

int perPageFm(const Request &r, int implicit)
{
    const int n = r.param(sFm(u"per_page")).toInt();
    // A missing, unreadable, zero or negative value gives the default of the calling list.
    return n > 0 ? n : implicit;
}

// The result holds copies, so changing them does not touch the store; a writer has to find the
// position in the full list again, as actualizeazaRanduri does.
QList<QJsonObject> documenteUnitateFm(const Request &r, const QString &nivel)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : listaFm(r, u"documente")) {
        const QJsonObject doc = v.toObject();
        if (doc.value(sFm(u"id_unit_sc")).toInt() == unitFm(r) && doc.value(sFm(u"nivel")).toString() == nivel)
            out.append(doc);
    }
    return out;
}

// Returns the first match. insertBrut refuses a second document for the same pupil, unit and
// level, which is what lets a CNP stand for one document here.
std::optional<QJsonObject> documentElevFm(const Request &r, const QString &nivel, qint64 cnp)
{
    for (const QJsonObject &doc : documenteUnitateFm(r, nivel))
        if (intFm(doc.value(sFm(u"master")).toObject().value(sFm(u"cnp"))) == cnp)
            return doc;
    return std::nullopt;
}

// ---- documents

Reply listaDocumente(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString nivel = r.param(sFm(u"nivel"));
    if (!nivelValidFm(nivel))
        return Reply::fail(sFm(u"Nivel invalid."), 400);
    QJsonArray rows;
    // Filtering comes before paging, so the total counts the matches and not all documents of the
    // level.
    for (const QJsonObject &doc : documenteUnitateFm(r, nivel)) {
        const QJsonObject master = masterFm(doc, nivel);
        if (potrivesteFm(master, r.param(sFm(u"q")).trimmed(), r.param(sFm(u"tip"))))
            rows.append(master);
    }
    return Reply::ok(pagina(rows, std::max(1, r.param(sFm(u"page")).toInt()), perPageFm(r, 50)));
}

Reply listaCombinata(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    QJsonArray rows;
    // Walks the lower-secondary documents and keeps those whose pupil also has a primary one. The
    // lookup scans the unit's documents again for each pupil, so the work grows with the square of
    // their number.
    for (const QJsonObject &doc : documenteUnitateFm(r, sFm(u"gim"))) {
        const qint64 cnp = intFm(doc.value(sFm(u"master")).toObject().value(sFm(u"cnp")));
        if (!documentElevFm(r, sFm(u"primar"), cnp))
            continue;
        QJsonObject master = masterFm(doc, sFm(u"gim"));
        // The header already has the id under the level's key and "_id"; this adds the name
        // particular to the combined list.
        master.insert(sFm(u"id_gim"), doc.value(sFm(u"id")));
        if (potrivesteFm(master, r.param(sFm(u"q")).trimmed(), r.param(sFm(u"tip"))))
            rows.append(master);
    }
    return Reply::ok(pagina(rows, std::max(1, r.param(sFm(u"page")).toInt()), perPageFm(r, 50)));
}

Reply obtine(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString nivel = r.param(sFm(u"nivel"));
    const auto gasit = gasesteDocFm(r, paramIntFm(r, u"id"), nivel);
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    // Nothing was written since the lookup, so the index still points at the same document.
    const QJsonObject doc = listaFm(r, u"documente").at(std::get<qsizetype>(gasit)).toObject();
    return Reply::ok(QJsonObject{{sFm(u"nivel"), nivel},
                                 {sFm(u"master"), masterTiparFm(r, doc, nivel)},
                                 {sFm(u"pag1"), randuriFm(doc, nivel)},
                                 {sFm(u"discipline"), disciplineFm(doc, nivel)},
                                 {sFm(u"medii_ref"), doc.value(sFm(u"medii_ref"))}});
}

Reply obtineCombinat(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const qint64 cnp = paramIntFm(r, u"cnp");
    const auto prim = documentElevFm(r, sFm(u"primar"), cnp);
    const auto gim = documentElevFm(r, sFm(u"gim"), cnp);
    if (!prim || !gim)
        return Reply::fail(sFm(u"Elevul nu are documente la ambele niveluri."));
    // The header and reference averages come from the lower-secondary document. The rows of each
    // level are sent separately, since their id and differences keys have different names.
    return Reply::ok(QJsonObject{{sFm(u"master"), masterTiparFm(r, *gim, sFm(u"gim"))},
                                 {sFm(u"pag1_prim"), randuriFm(*prim, sFm(u"primar"))},
                                 {sFm(u"pag1_gim"), randuriFm(*gim, sFm(u"gim"))},
                                 {sFm(u"disc_prim"), disciplineFm(*prim, sFm(u"primar"))},
                                 {sFm(u"disc_gim"), disciplineFm(*gim, sFm(u"gim"))},
                                 {sFm(u"medii_ref"), gim->value(sFm(u"medii_ref"))}});
}

Reply sterge(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString nivel = r.param(sFm(u"nivel"));
    // The lookup refuses another unit's document and a wrong level before anything is removed.
    const auto gasit = gasesteDocFm(r, paramIntFm(r, u"id"), nivel);
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    // The header goes with its school-year and discipline rows.
    QJsonArray docs = listaFm(r, u"documente");
    docs.removeAt(std::get<qsizetype>(gasit));
    salveazaFm(r, u"documente", docs);
    return Reply::json(QJsonObject{{sFm(u"success"), true}, {sFm(u"message"), sFm(u"Document șters.")}});
}

Reply actualizeazaMaster(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    const QString nivel = body.value(sFm(u"nivel")).toString();
    const auto gasit = gasesteDocFm(r, intFm(body.value(sFm(u"id"))), nivel);
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    QJsonArray docs = listaFm(r, u"documente");
    QJsonObject doc = docs.at(std::get<qsizetype>(gasit)).toObject();
    QJsonObject master = doc.value(sFm(u"master")).toObject();
    // Merges field by field: header fields the body does not name keep their values. The four
    // excluded keys either select the document or tie it to its pupil and unit, so an edit cannot
    // move it to another CNP or unit.
    for (auto it = body.constBegin(); it != body.constEnd(); ++it)
        if (it.key() != u"id" && it.key() != u"nivel" && it.key() != u"cnp" && it.key() != u"id_unit_sc")
            master.insert(it.key(), it.value());
    doc.insert(sFm(u"master"), master);
    docs.replace(std::get<qsizetype>(gasit), doc);
    salveazaFm(r, u"documente", docs);
    return Reply::ok(QJsonObject{{sFm(u"actualizat"), true}});
}

// A new row's id, above every school-year and discipline row of every document.
int idRandFm(Request &r, const QJsonArray &docs)
{
    QJsonArray randuri;
    for (const QJsonValue &d : docs) {
        randuri.append(d.toObject().value(sFm(u"pag1")));
        randuri.append(d.toObject().value(sFm(u"discipline")));
    }
    return r.store->nextId(sFm(u"fm_randuri"), randuri, sFm(u"id"), 100001);
}

// School-year or discipline rows of one pupil's document: new rows get ids, listed ids go.
Reply actualizeazaRanduri(Request &r, const char16_t *cheieLista)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    const QString nivel = body.value(sFm(u"nivel")).toString();
    // Stricter than intFm, which also reads text: a CNP sent as a string is refused here with 400
    // even if its digits are right.
    if (!body.value(sFm(u"cnp")).isDouble())
        return Reply::fail(sFm(u"CNP-ul trebuie trimis ca număr."), 400);
    const auto doc0 = documentElevFm(r, nivel, intFm(body.value(sFm(u"cnp"))));
    if (!doc0)
        return Reply::fail(sFm(u"Documentul nu există."), 404);
    QJsonArray docs = listaFm(r, u"documente");
    // The lookup above returned a copy, so the document's place in the full list is found again by
    // its id for the replacement below.
    const qsizetype poz = pozitieDocFm(docs, intFm(doc0->value(sFm(u"id"))));
    QJsonObject doc = docs.at(poz).toObject();
    QJsonArray randuri = doc.value(sFm(cheieLista)).toArray();
    QList<qint64> sterse;
    for (const QJsonValue &v : body.value(sFm(u"sterge_ids")).toArray())
        sterse.append(intFm(v));
    // Goes backwards so that a removal does not shift rows still to be visited. Deletion also
    // precedes the updates: a row named in both lists is gone by then and comes back as a new one
    // with a new id.
    for (qsizetype i = randuri.size() - 1; i >= 0; --i)
        if (sterse.contains(intFm(randuri.at(i).toObject().value(sFm(u"id")))))
            randuri.removeAt(i);
    int inserate = 0;
    int actualizate = 0;
    // Comparing through QStringView compares the characters; the bare pointers could differ for
    // equal text.
    const bool discipline = QStringView(cheieLista) == u"discipline";
    for (const QJsonValue &v : body.value(sFm(u"randuri")).toArray()) {
        QJsonObject rand = v.toObject();
        // Renamed only when sent, so an update without this key leaves the stored differences as
        // they are.
        if (discipline && rand.contains(cheieDiferenteFm(nivel)))
            rand.insert(sFm(u"diferente"), rand.take(cheieDiferenteFm(nivel)));
        const qint64 id = intFm(rand.value(sFm(u"id")));
        qsizetype gasit = -1;
        // The test for a positive id keeps rows sent without one from matching anything; they, and
        // rows whose id is not in this document, take the insert branch.
        for (qsizetype i = 0; i < randuri.size(); ++i)
            if (id > 0 && intFm(randuri.at(i).toObject().value(sFm(u"id"))) == id)
                gasit = i;
        if (gasit >= 0) {
            QJsonObject vechi = randuri.at(gasit).toObject();
            // Only the fields sent are overwritten; the rest of the stored row survives a partial
            // update.
            for (auto it = rand.constBegin(); it != rand.constEnd(); ++it)
                vechi.insert(it.key(), it.value());
            randuri.replace(gasit, vechi);
            ++actualizate;
        } else {
            // These three are set after the client's fields, so an id, CNP or unit sent with a new
            // row is replaced by the server's values.
            rand.insert(sFm(u"id"), idRandFm(r, docs));
            rand.insert(sFm(u"cnp"), body.value(sFm(u"cnp")));
            rand.insert(sFm(u"id_unit_sc"), unitFm(r));
            randuri.append(rand);
            ++inserate;
        }
    }
    // The rows are nested in the document and the document in the list, so both levels are put
    // back before the save; until then all changes are in local copies.
    doc.insert(sFm(cheieLista), randuri);
    docs.replace(poz, doc);
    salveazaFm(r, u"documente", docs);
    return Reply::ok(QJsonObject{{sFm(u"inserate"), inserate},
                                 {sFm(u"actualizate"), actualizate},
                                 {sFm(u"sterse"), static_cast<int>(sterse.size())}});
}

Reply insertBrut(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    const QString nivel = body.value(sFm(u"nivel")).toString();
    if (!nivelValidFm(nivel))
        return Reply::fail(sFm(u"Nivel invalid."), 400);
    QJsonObject master = body.value(sFm(u"master")).toObject();
    const qint64 cnp = intFm(master.value(sFm(u"cnp")));
    if (cnp <= 0)
        return Reply::fail(sFm(u"CNP lipsă."), 400);
    // Keeps a pupil to one document per unit and level. The actualizeaza handlers, not this one,
    // change a document that exists.
    if (documentElevFm(r, nivel, cnp))
        return Reply::fail(sFm(u"Elevul are deja un document la acest nivel."), 409);
    // The unit comes from the session and replaces whatever the body's header claims.
    master.insert(sFm(u"id_unit_sc"), unitFm(r));
    QJsonArray docs = listaFm(r, u"documente");
    const int id = r.store->nextId(sFm(u"fm_documente"), docs, sFm(u"id"), 2001);
    // Prepares incoming rows for storage: the level's differences key becomes the neutral one, and
    // id, CNP and unit are overwritten with server values. The flag is off for school-year rows,
    // which keep their keys.
    auto cuIduri = [&](const QJsonArray &rows, bool discipline) {
        QJsonArray out;
        for (const QJsonValue &v : rows) {
            QJsonObject row = v.toObject();
            if (discipline && row.contains(cheieDiferenteFm(nivel)))
                row.insert(sFm(u"diferente"), row.take(cheieDiferenteFm(nivel)));
            row.insert(sFm(u"id"), idRandFm(r, docs));
            row.insert(sFm(u"cnp"), cnp);
            row.insert(sFm(u"id_unit_sc"), unitFm(r));
            out.append(row);
        }
        return out;
    };
    // The new id and level sit beside the header, where gasesteDocFm looks for them; masterFm
    // copies the id into the header when the document is read.
    docs.append(QJsonObject{{sFm(u"id"), id},
                            {sFm(u"nivel"), nivel},
                            {sFm(u"id_unit_sc"), unitFm(r)},
                            {sFm(u"master"), master},
                            {sFm(u"pag1"), cuIduri(body.value(sFm(u"pag1")).toArray(), false)},
                            {sFm(u"discipline"), cuIduri(body.value(sFm(u"discipline")).toArray(), true)},
                            {sFm(u"medii_ref"), QJsonObject()}});
    salveazaFm(r, u"documente", docs);
    return Reply::ok(QJsonObject{{sFm(u"id"), id}, {sFm(u"nivel"), nivel}});
}

// ---- catalogue pupils

QList<QJsonObject> eleviCatalogFm(const Request &r)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : listaFm(r, u"elevi_catalog"))
        if (v.toObject().value(sFm(u"id_unit_sc")).toInt() == unitFm(r))
            out.append(v.toObject());
    return out;
}

Reply cautaElev(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString q = r.param(sFm(u"q")).trimmed();
    QJsonArray gasiti;
    // A query under two characters after trimming is answered with an empty list and not an error.
    if (q.size() >= 2) {
        for (QJsonObject elev : eleviCatalogFm(r)) {
            const QString text = elev.value(sFm(u"nume")).toString() + u' ' + elev.value(sFm(u"prenume1")).toString()
                                 + u' ' + QString::number(intFm(elev.value(sFm(u"cnp"))));
            if (text.contains(q, Qt::CaseInsensitive)) {
                // The raw archive record is left out of search hits; bruteData hands it out for
                // one chosen pupil.
                elev.remove(sFm(u"brut"));
                elev.remove(sFm(u"id_unit_sc"));
                elev.insert(sFm(u"id_unit_sc"), unitFm(r));
                gasiti.append(elev);
            }
        }
    }
    return Reply::ok(gasiti);
}

// An average as the archive writes it: "9", "8,67".
QString medieArhivaFm(double medie)
{
    // Two fixed decimals guarantee a point, which stops the loop below. 10 becomes "10.00", then
    // "10.", then "10", so its own zero survives; 8.666 becomes "8.67" and finally "8,67".
    QString text = QString::number(medie, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

// A pupil of the school's records: the archive's newest year is the current one, its
// averages those of the pupil's marks now, so that a mark given in the catalogue reaches
// the transcript's import. The conduct mark (25) stays the archive's.
QJsonValue cuAnulCurentFm(const Request &r, const QJsonValue &arhivat)
{
    QJsonObject brut = arhivat.toObject();
    const QJsonObject elev = scoala::elevDupaCnp(*r.store, QString::number(intFm(brut.value(sFm(u"cnp")))));
    QJsonArray arhiva = brut.value(sFm(u"arhiva")).toArray();
    // A pupil unknown to the school's records, or a record without archive years, is returned
    // exactly as it came. This also covers a value that is not an object, since its CNP reads as
    // 0.
    if (elev.isEmpty() || arhiva.isEmpty())
        return arhivat;
    // Finds the row with the greatest year id rather than trusting the archive's order. The strict
    // comparison keeps the first of equal years.
    qsizetype curent = 0;
    for (qsizetype i = 1; i < arhiva.size(); ++i)
        if (arhiva.at(i).toObject().value(sFm(u"id_an_scol")).toInt()
            > arhiva.at(curent).toObject().value(sFm(u"id_an_scol")).toInt())
            curent = i;
    QJsonObject rand = arhiva.at(curent).toObject();
    // The four ids joined by bars, such as "12|24|3|7", form the key of this row's discipline
    // list. The order must match the stored keys, or the old list is not found and a second one is
    // added beside it.
    const QString cheie = QStringList{QString::number(rand.value(sFm(u"id_unit_sc")).toInt()),
                                      QString::number(rand.value(sFm(u"id_an_scol")).toInt()),
                                      QString::number(rand.value(sFm(u"id_judetul")).toInt()),
                                      QString::number(rand.value(sFm(u"id_clasa_s")).toInt())}
                              .join(u'|');
    QJsonObject perArh = brut.value(sFm(u"discipline_per_arh")).toObject();
    const QJsonArray vechi = perArh.value(cheie).toArray();
    // Taken from the old list's first entry before that list is replaced, and then given to each
    // new discipline; null when there was none.
    const QJsonValue clasaFm = vechi.isEmpty() ? QJsonValue() : vechi.first().toObject().value(sFm(u"clasa_fm"));
    // Old averages go first: if the pupil now has fewer disciplines than the archive, leftover
    // numbers would point at none. keys() returns a separate list, so removing during the loop
    // does not disturb it.
    for (const QString &k : rand.keys())
        if ((k.startsWith(u"media") && k != u"media25") || k.startsWith(u"corigent"))
            rand.remove(k);
    // The map sorts disciplines by name, and that order decides which number each gets below.
    QMap<QString, QList<QJsonObject>> peDiscipline;
    for (const QJsonObject &n : scoala::noteElevului(*r.store, elev.value(sFm(u"id_elevi_siiir")).toInt()))
        peDiscipline[n.value(sFm(u"disciplina")).toString()].append(n);
    QJsonArray discipline;
    int ordine = 0;
    for (auto it = peDiscipline.cbegin(); it != peDiscipline.cend(); ++it) {
        const double medie = scoala::medie(it.value());
        // A negative average means there is nothing to write. Skipping before the counter moves
        // keeps the numbers without gaps: if the second of three disciplines is skipped, the
        // others become 1 and 2.
        if (medie < 0)
            continue;
        ++ordine;
        // The same number names the average and is stored as the discipline's "ordine"; that
        // pairing is the only link between the two, so they must be written together.
        rand.insert(sFm(u"media") + QString::number(ordine), medieArhivaFm(medie));
        discipline.append(QJsonObject{{sFm(u"ordine"), ordine}, {sFm(u"clasa_fm"), clasaFm}, {sFm(u"disciplina"), it.key()}});
    }
    arhiva.replace(curent, rand);
    perArh.insert(cheie, discipline);
    brut.insert(sFm(u"arhiva"), arhiva);
    brut.insert(sFm(u"discipline_per_arh"), perArh);
    return brut;
}

// The unit's data as it stands now (the unit data dialog's row over the school's identity), as
// the server fills it into every archive record it hands out.
QJsonValue cuDateleUnitatiiFm(const Request &r, const QJsonValue &brut)
{
    // A value that is not an object is passed through, so a pupil without a raw record does not
    // gain one holding only unit data.
    if (!brut.isObject() || !esteScoala(*r.store, unitFm(r)))
        return brut;
    QJsonObject o = brut.toObject();
    o.insert(sFm(u"date_unitate"), dateUnitateDocumente(*r.store));
    return o;
}

Reply bruteData(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const qint64 cnp = paramIntFm(r, u"cnp");
    // The unit's catalogue pupils are searched before the registers. On a hit the unit data is
    // added first and the current year refreshed on that copy, so the reply carries both while the
    // store keeps the original.
    for (const QJsonObject &elev : eleviCatalogFm(r))
        if (intFm(elev.value(sFm(u"cnp"))) == cnp)
            return Reply::ok(cuAnulCurentFm(r, cuDateleUnitatiiFm(r, elev.value(sFm(u"brut")))));
    // The matriculation registers' pupils (demo_server/handlers/registru_matricol.cpp).
    const QJsonValue registru = r.store->document(sFm(u"registru_arhive")).value(QString::number(cnp));
    // A CNP absent from the registers gives an undefined value, which fails this test and leads to
    // the refusal below.
    if (registru.isObject())
        return Reply::ok(cuAnulCurentFm(r, cuDateleUnitatiiFm(r, registru)));
    // As the real server: a pupil without an archive is a refusal with status 200.
    return Reply::fail(sFm(u"Elevul nu are date în arhiva catalogului."));
}

// ---- templates

Reply templateLista(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString nivel = r.param(sFm(u"nivel"));
    QJsonArray out;
    for (const QJsonValue &v : listaFm(r, u"templates")) {
        QJsonObject t = v.toObject();
        // Without a level parameter the unit's templates of all levels are listed.
        if (t.value(sFm(u"id_unit_sc")).toInt() != unitFm(r) || (!nivel.isEmpty() && t.value(sFm(u"nivel")) != nivel))
            continue;
        // take() removes the discipline list and its length takes its place, so a template with 14
        // disciplines shows 14 here; templateObtine sends the list itself.
        t.insert(sFm(u"nr_discipline"), static_cast<int>(t.take(sFm(u"discipline")).toArray().size()));
        t.remove(sFm(u"id_unit_sc"));
        out.append(t);
    }
    return Reply::ok(QJsonObject{{sFm(u"templates"), out}});
}

qsizetype pozitieTemplateFm(const QJsonArray &items, qint64 id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (intFm(items.at(i).toObject().value(sFm(u"id_template"))) == id)
            return i;
    return -1;
}

Reply templateObtine(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonArray items = listaFm(r, u"templates");
    const qsizetype i = pozitieTemplateFm(items, paramIntFm(r, u"id_template"));
    if (i < 0)
        return Reply::fail(sFm(u"Template-ul nu există."), 404);
    QJsonObject t = items.at(i).toObject();
    // Reading the unit with take() also drops it from the copy, so the reply does not contain it.
    if (t.take(sFm(u"id_unit_sc")).toInt() != unitFm(r))
        return interzisFm();
    return Reply::ok(t);
}

Reply templateSalveaza(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    const QString denumire = body.value(sFm(u"denumire")).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(sFm(u"Denumirea template-ului este obligatorie."), 400);
    QJsonArray items = listaFm(r, u"templates");
    const QString acum = QDateTime::currentDateTime().toString(sFm(u"yyyy-MM-dd HH:mm:ss"));
    // Built from the body alone, so an edit replaces the template and does not merge into it: a
    // discipline list left out of the body is not carried over from the old version.
    QJsonObject t{{sFm(u"denumire"), denumire},
                  {sFm(u"nivel"), body.value(sFm(u"nivel"))},
                  {sFm(u"discipline"), body.value(sFm(u"discipline"))},
                  {sFm(u"id_unit_sc"), unitFm(r)},
                  {sFm(u"data_modificare"), acum}};
    // The presence of the key, not its value, chooses between edit and insert. An unknown id is
    // therefore answered with 404 and does not create a template.
    if (body.contains(sFm(u"id_template"))) {
        const qsizetype i = pozitieTemplateFm(items, intFm(body.value(sFm(u"id_template"))));
        if (i < 0)
            return Reply::fail(sFm(u"Template-ul nu există."), 404);
        const QJsonObject vechi = items.at(i).toObject();
        if (vechi.value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
            return interzisFm();
        // Only the id and the creation time survive from the old version; the modification time is
        // already the new one.
        t.insert(sFm(u"id_template"), vechi.value(sFm(u"id_template")));
        t.insert(sFm(u"data_creare"), vechi.value(sFm(u"data_creare")));
        items.replace(i, t);
    } else {
        t.insert(sFm(u"id_template"), r.store->nextId(sFm(u"fm_templates"), items, sFm(u"id_template"), 101));
        t.insert(sFm(u"data_creare"), acum);
        items.append(t);
    }
    salveazaFm(r, u"templates", items);
    return Reply::ok(QJsonObject{{sFm(u"id_template"), t.value(sFm(u"id_template"))}});
}

Reply templateSterge(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    QJsonArray items = listaFm(r, u"templates");
    const qsizetype i = pozitieTemplateFm(items, intFm(r.object().value(sFm(u"id_template"))));
    // Here a missing template is reported as success false in an ordinary JSON reply, unlike the
    // 404 of the read and save handlers.
    if (i < 0)
        return Reply::json(QJsonObject{{sFm(u"success"), false}, {sFm(u"message"), sFm(u"Template-ul nu există.")}});
    if (items.at(i).toObject().value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
        return interzisFm();
    items.removeAt(i);
    salveazaFm(r, u"templates", items);
    return Reply::json(QJsonObject{{sFm(u"success"), true}});
}

// ---- own pupil base

bool cnpValidFm(const QString &cnp)
{
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    // The caller formats the CNP from a number, so leading zeros are already lost and such a value
    // fails on length; a text starting with zero is refused as well.
    if (cnp.size() != 13 || cnp.front() == u'0')
        return false;
    int suma = 0;
    for (int i = 0; i < 13; ++i)
        if (!cnp.at(i).isDigit())
            return false;
    // The first twelve digits are weighted and summed, and the remainder by 11 must equal the
    // thirteenth. For 1000000000002 the sum is 2, which matches. For 5000000000001 the sum is 10,
    // and remainder 10 counts as 1, which matches too.
    for (int i = 0; i < 12; ++i)
        suma += cnp.at(i).digitValue() * ponderi[i];
    int control = suma % 11;
    if (control == 10)
        control = 1;
    return control == cnp.at(12).digitValue();
}

// yyyy-MM-dd is kept; dd-MM-yyyy and dd.MM.yyyy are accepted and stored as yyyy-MM-dd.
std::optional<QString> dataNasteriiFm(const QJsonValue &v)
{
    const QString text = v.toString().trimmed();
    // An empty text inside the optional means no date was given, which is allowed; an empty
    // optional, returned at the end, means a date was given but could not be read.
    if (text.isEmpty())
        return QString();
    for (const QString &format : {sFm(u"yyyy-MM-dd"), sFm(u"dd-MM-yyyy"), sFm(u"dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d.toString(sFm(u"yyyy-MM-dd"));
    }
    return std::nullopt;
}

// These are the fields elevBazaFm copies from a request. Others are ignored, so a body cannot set
// the record's id or unit; the CNP and birth date are checked and stored apart from this list.
const QStringList &campuriBazaFm()
{
    static const QStringList campuri{sFm(u"nume"), sFm(u"initiala_tatalui"), sFm(u"prenume1"), sFm(u"prenume2"),
                                     sFm(u"prenume3"), sFm(u"localitate_nasterii"), sFm(u"nationalitate"),
                                     sFm(u"volumul"), sFm(u"numarul"), sFm(u"pagina"), sFm(u"filiera"),
                                     sFm(u"profil"), sFm(u"specializare_calificare"), sFm(u"domeniu")};
    return campuri;
}

// The record from a body, or the reason it is refused.
std::variant<QJsonObject, QString> elevBazaFm(const QJsonObject &body, QJsonObject elev)
{
    // An edit carries no CNP: the stored one stays.
    const qint64 cnpNou = body.contains(sFm(u"cnp")) ? intFm(body.value(sFm(u"cnp"))) : intFm(elev.value(sFm(u"cnp")));
    const QString cnp = QString::number(cnpNou);
    if (!cnpValidFm(cnp))
        return sFm(u"CNP invalid.");
    // The body itself must bring both names, on an edit as well: names already stored do not
    // satisfy the check.
    if (body.value(sFm(u"nume")).toString().trimmed().isEmpty()
        || body.value(sFm(u"prenume1")).toString().trimmed().isEmpty())
        return sFm(u"Numele și prenumele sunt obligatorii.");
    const std::optional<QString> data = dataNasteriiFm(body.value(sFm(u"data_nasterii")));
    if (!data)
        return sFm(u"Data nașterii invalidă.");
    elev.insert(sFm(u"cnp"), cnpNou);
    // Fields missing from the body keep the value of the record passed in, which is what makes an
    // edit partial.
    for (const QString &camp : campuriBazaFm())
        if (body.contains(camp))
            elev.insert(camp, body.value(camp));
    // A blank or absent birth date is stored as null, on an edit too, unlike the fields above.
    elev.insert(sFm(u"data_nasterii"), data->isEmpty() ? QJsonValue() : QJsonValue(*data));
    elev.insert(sFm(u"data_modificare"), QDateTime::currentDateTime().toString(sFm(u"yyyy-MM-dd HH:mm:ss")));
    return elev;
}

// Uniqueness holds within one unit; two units may have the same pupil. Creation and import pass 0
// as the id to leave out, an edit passes its own record's id.
bool cnpInBazaFm(const Request &r, qint64 cnp, qint64 exceptId)
{
    for (const QJsonValue &v : listaFm(r, u"baza_proprie")) {
        const QJsonObject e = v.toObject();
        if (e.value(sFm(u"id_unit_sc")).toInt() == unitFm(r) && intFm(e.value(sFm(u"cnp"))) == cnp
            && intFm(e.value(sFm(u"id_baza"))) != exceptId)
            return true;
    }
    return false;
}

// Applies the unit and text filters shared by the paged list and the quick search; an empty query
// returns all the unit's pupils.
QJsonArray bazaUnitateFm(const Request &r, const QString &q)
{
    QJsonArray out;
    for (const QJsonValue &v : listaFm(r, u"baza_proprie")) {
        const QJsonObject e = v.toObject();
        if (e.value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
            continue;
        const QString text = e.value(sFm(u"nume")).toString() + u' ' + e.value(sFm(u"prenume1")).toString() + u' '
                             + QString::number(intFm(e.value(sFm(u"cnp"))));
        if (q.isEmpty() || text.contains(q, Qt::CaseInsensitive))
            out.append(e);
    }
    return out;
}

Reply bazaLista(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    QJsonObject data = pagina(bazaUnitateFm(r, r.param(sFm(u"q")).trimmed()),
                              std::max(1, r.param(sFm(u"page")).toInt()), perPageFm(r, 100));
    // The real server sends the count as text.
    data.insert(sFm(u"total"), QString::number(data.value(sFm(u"total")).toInt()));
    return Reply::ok(data);
}

Reply bazaCauta(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QString q = r.param(sFm(u"q")).trimmed();
    QJsonArray rows;
    // The quick search needs two characters and returns at most 20 rows, without saying how many
    // more there are.
    if (q.size() >= 2) {
        const QJsonArray gasiti = bazaUnitateFm(r, q);
        for (qsizetype i = 0; i < gasiti.size() && i < 20; ++i)
            rows.append(gasiti.at(i));
    }
    return Reply::ok(QJsonObject{{sFm(u"rows"), rows}});
}

Reply bazaCreeaza(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    // Runs before the field checks, so a pupil already in the base gets 409 even when the rest of
    // the body is invalid.
    if (cnpInBazaFm(r, intFm(body.value(sFm(u"cnp"))), 0))
        return Reply::fail(sFm(u"Elevul există deja în baza proprie."), 409);
    const int id = r.store->nextId(sFm(u"fm_baza"), listaFm(r, u"baza_proprie"), sFm(u"id_baza"), 9001);
    // Carries the fields the server decides. elevBazaFm fills in the rest on its own copy and
    // returns either the finished record or the reason for refusal, so nothing is saved before
    // validation passes.
    QJsonObject nou{{sFm(u"id_baza"), id},
                    {sFm(u"id_judet"), 0},
                    {sFm(u"id_unit_sc"), unitFm(r)},
                    {sFm(u"data_creare"), QDateTime::currentDateTime().toString(sFm(u"yyyy-MM-dd HH:mm:ss"))}};
    auto elev = elevBazaFm(body, nou);
    if (const QString *motiv = std::get_if<QString>(&elev))
        return Reply::fail(*motiv, 400);
    QJsonArray items = listaFm(r, u"baza_proprie");
    items.append(std::get<QJsonObject>(elev));
    salveazaFm(r, u"baza_proprie", items);
    return Reply::ok(QJsonObject{{sFm(u"id_baza"), id}});
}

qsizetype pozitieBazaFm(const QJsonArray &items, qint64 id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (intFm(items.at(i).toObject().value(sFm(u"id_baza"))) == id)
            return i;
    return -1;
}

Reply bazaEditeaza(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    QJsonArray items = listaFm(r, u"baza_proprie");
    const qint64 id = intFm(body.value(sFm(u"id_baza")));
    const qsizetype i = pozitieBazaFm(items, id);
    if (i < 0)
        return Reply::fail(sFm(u"Elevul nu există în baza proprie."), 404);
    if (items.at(i).toObject().value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
        return interzisFm();
    // Needed only when the body brings a CNP. Leaving out the record's own id lets a client send
    // the unchanged CNP back without a conflict.
    if (body.contains(sFm(u"cnp")) && cnpInBazaFm(r, intFm(body.value(sFm(u"cnp"))), id))
        return Reply::fail(sFm(u"Alt elev are deja acest CNP."), 409);
    // The stored record is the starting point, so its id, unit and creation time pass through the
    // edit unchanged.
    auto elev = elevBazaFm(body, items.at(i).toObject());
    if (const QString *motiv = std::get_if<QString>(&elev))
        return Reply::fail(*motiv, 400);
    items.replace(i, std::get<QJsonObject>(elev));
    salveazaFm(r, u"baza_proprie", items);
    return Reply::ok(QJsonObject{{sFm(u"id_baza"), id}});
}

Reply bazaSterge(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    QJsonArray items = listaFm(r, u"baza_proprie");
    const qsizetype i = pozitieBazaFm(items, intFm(r.object().value(sFm(u"id_baza"))));
    if (i < 0)
        return Reply::json(QJsonObject{{sFm(u"success"), false}, {sFm(u"message"), sFm(u"Elevul nu există.")}});
    // Ownership is checked after existence and before the removal, so the entry of another unit
    // stays in the list.
    if (items.at(i).toObject().value(sFm(u"id_unit_sc")).toInt() != unitFm(r))
        return interzisFm();
    items.removeAt(i);
    salveazaFm(r, u"baza_proprie", items);
    return Reply::json(QJsonObject{{sFm(u"success"), true}});
}

Reply bazaImport(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    int imported = 0;
    int skipped = 0;
    QJsonArray errors;
    // Each pupil stands alone: a duplicate or invalid entry is counted and the loop goes on. Given
    // one new valid pupil, the same pupil again and one with a bad CNP, the reply has imported 1,
    // skipped 1 and one error.
    for (const QJsonValue &v : r.object().value(sFm(u"elevi")).toArray()) {
        const QJsonObject body = v.toObject();
        const qint64 cnp = intFm(body.value(sFm(u"cnp")));
        if (cnpInBazaFm(r, cnp, 0)) {
            ++skipped;
            continue;
        }
        QJsonObject nou{{sFm(u"id_baza"), r.store->nextId(sFm(u"fm_baza"), listaFm(r, u"baza_proprie"), sFm(u"id_baza"), 9001)},
                        {sFm(u"id_judet"), 0},
                        {sFm(u"id_unit_sc"), unitFm(r)}};
        auto elev = elevBazaFm(body, nou);
        if (const QString *motiv = std::get_if<QString>(&elev)) {
            // Returns the CNP as it was sent, so the client can find the entry that failed.
            errors.append(QJsonObject{{sFm(u"cnp"), body.value(sFm(u"cnp"))}, {sFm(u"eroare"), *motiv}});
            continue;
        }
        // The list is read and saved for every pupil, so the duplicate check sees those added
        // earlier in the same request. Saving once after the loop would let repeated CNPs through.
        QJsonArray items = listaFm(r, u"baza_proprie");
        items.append(std::get<QJsonObject>(elev));
        salveazaFm(r, u"baza_proprie", items);
        ++imported;
    }
    return Reply::ok(QJsonObject{{sFm(u"imported"), imported}, {sFm(u"skipped"), skipped}, {sFm(u"errors"), errors}});
}

// ---- the unit's document data

Reply dateUnitateGet(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    for (const QJsonValue &v : listaFm(r, u"date_unitate")) {
        QJsonObject row = v.toObject();
        // take() reads the unit and removes it from the copy, so the reply holds the document data
        // alone. A unit with nothing saved yet gets an empty object and not an error.
        if (row.take(sFm(u"id_unit_sc")).toInt() == unitFm(r))
            return Reply::ok(row);
    }
    return Reply::ok(QJsonObject());
}

Reply dateUnitateSave(Request &r)
{
    if (auto refuz = refuzaFm(r))
        return *refuz;
    const QJsonObject body = r.object();
    QJsonObject row{{sFm(u"id_unit_sc"), unitFm(r)}};
    // All five fields must be sent as text. An empty text is accepted, a missing field, null or
    // number is refused with its name in the message, and nothing is saved until every check has
    // passed.
    for (const char16_t *cheie : {u"director", u"secretar", u"antet", u"minister", u"cif"}) {
        if (!body.value(sFm(cheie)).isString())
            return Reply::fail(sFm(u"Câmpul „") + sFm(cheie) + sFm(u"” lipsește."), 400);
        row.insert(sFm(cheie), body.value(sFm(cheie)));
    }
    if (row.value(sFm(u"cif")).toString().size() > 10)
        return Reply::fail(sFm(u"CIF-ul are cel mult 10 caractere."), 400);
    QJsonArray rows = listaFm(r, u"date_unitate");
    // Keeps one row per unit: an existing row is replaced whole and reported as "update";
    // otherwise the row is appended and reported as "insert".
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).toObject().value(sFm(u"id_unit_sc")).toInt() == unitFm(r)) {
            rows.replace(i, row);
            salveazaFm(r, u"date_unitate", rows);
            return Reply::ok(QJsonObject{{sFm(u"mod"), sFm(u"update")}});
        }
    }
    rows.append(row);
    salveazaFm(r, u"date_unitate", rows);
    return Reply::ok(QJsonObject{{sFm(u"mod"), sFm(u"insert")}});
}

} // namespace

// Binds the operations to their handlers under the school endpoint. No guard is wrapped around
// them here: each handler calls refuzaFm itself, so a newly registered one must do the same before
// it uses the session's unit.
void registerFoiMatricoleHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, sFm(u"fm_lista"), listaDocumente);
    server.on(scoala, sFm(u"fm_lista_combinata"), listaCombinata);
    server.on(scoala, sFm(u"fm_obtine"), obtine);
    server.on(scoala, sFm(u"fm_obtine_combinat"), obtineCombinat);
    server.on(scoala, sFm(u"fm_sterge"), sterge);
    server.on(scoala, sFm(u"fm_actualizeaza_master"), actualizeazaMaster);
    // Both row operations share one function; the lambdas supply the name of the list, since a
    // handler receives only the request.
    server.on(scoala, sFm(u"fm_actualizeaza_pag1"), [](Request &r) { return actualizeazaRanduri(r, u"pag1"); });
    server.on(scoala, sFm(u"fm_actualizeaza_discipline"),
              [](Request &r) { return actualizeazaRanduri(r, u"discipline"); });
    server.on(scoala, sFm(u"fm_insert_brut"), insertBrut);
    server.on(scoala, sFm(u"fm_cauta_elev"), cautaElev);
    server.on(scoala, sFm(u"fm_brute_data"), bruteData);
    server.on(scoala, sFm(u"fm_template_lista"), templateLista);
    server.on(scoala, sFm(u"fm_template_obtine"), templateObtine);
    server.on(scoala, sFm(u"fm_template_salveaza"), templateSalveaza);
    server.on(scoala, sFm(u"fm_template_sterge"), templateSterge);
    server.on(scoala, sFm(u"fm_baza_lista"), bazaLista);
    server.on(scoala, sFm(u"fm_baza_cauta"), bazaCauta);
    server.on(scoala, sFm(u"fm_baza_creeaza"), bazaCreeaza);
    server.on(scoala, sFm(u"fm_baza_editeaza"), bazaEditeaza);
    server.on(scoala, sFm(u"fm_baza_sterge"), bazaSterge);
    server.on(scoala, sFm(u"fm_baza_import"), bazaImport);
    server.on(scoala, sFm(u"fm_date_suplimentare_get"), dateUnitateGet);
    server.on(scoala, sFm(u"fm_date_suplimentare_save"), dateUnitateSave);
}

} // namespace demo
