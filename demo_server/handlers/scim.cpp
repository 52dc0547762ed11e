/*
 * Answers the eight "scim_*" actions of the school endpoint from one stored document. Each handler
 * first asks refuzaScim for a refusal and only then goes on, because the helpers behind it read
 * the session without checking it. Template reads pass through templateScim, which applies the
 * unit's saved levels, and gasesteScim then joins a template to its category and the category to
 * its compartment by id. Only setariSalveazaScim writes, and the levels it stores change what the
 * other handlers list, count and find from the next request on.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/xlsx_demo.h"

#include <QJsonArray>
#include <QSet>
#include <QString>

#include <optional>

// The SCIM template library ("scim_*" on the school endpoint) over "scim.json": compartments,
// categories (with sub-categories), templates with their detail, a small DOCX each, and the
// unit's settings for documents kept per unit. A template lists the levels it suits
// ("niveluri", empty for all); once a unit has saved its levels, its lists, counts and
// search show only the templates of those levels. Only school units are served.
namespace demo {
namespace {

QString sc(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocScim = sc(u"scim");

// An empty optional means the request may go on; a value is the 403 that the handler must return
// as it stands. The null test on the session has to come first, since the other two conditions
// dereference it.
std::optional<Reply> refuzaScim(const Request &r)
{
    if (!r.session || r.session->tip != u"veridan3" || r.session->idUnitate <= 0)
        return Reply::fail(sc(u"Modulul SCIM este disponibil doar unităților școlare."), 403);
    return std::nullopt;
}

// The unit id as an object key, since JSON keys are strings: unit 12 is kept under "12". Needs a
// session, so call it only after refuzaScim has let the request through.
QString unitateScim(const Request &r)
{
    return QString::number(r.session->idUnitate);
}

// Each missing step of the path reads as an empty object, so an empty result means that nothing is
// saved for this unit.
QJsonObject setariScim(const Request &r)
{
    return r.store->document(kDocScim).value(sc(u"setari")).toObject().value(unitateScim(r)).toObject();
}

// The templates that suit the unit's saved levels.
QJsonArray templateScim(const Request &r)
{
    // Stays empty when the unit has saved no levels, which turns the filter off below.
    QSet<QString> niveluri;
    for (const QJsonValue &v : setariScim(r).value(sc(u"niveluri")).toArray())
        niveluri.insert(v.toString());
    QJsonArray out;
    for (const QJsonValue &v : r.store->list(kDocScim, sc(u"templateuri"))) {
        const QJsonArray ale = v.toObject().value(sc(u"niveluri")).toArray();
        // Either side being empty already lets the template through; otherwise one shared level is
        // enough. For a unit with levels A and B, a template listing B and C passes, one listing
        // only C is dropped, and one with an empty list passes.
        bool potrivit = niveluri.isEmpty() || ale.isEmpty();
        for (const QJsonValue &n : ale)
            potrivit = potrivit || niveluri.contains(n.toString());
        if (potrivit)
            out.append(v);
    }
    return out;
}

// What a list row carries of a template.
QJsonObject randScim(const QJsonObject &t)
{
    QJsonObject o;
    // A key the template lacks gives an undefined value, and QJsonObject::insert does not store
    // those, so the row simply goes without it.
    for (const char16_t *cheie : {u"id", u"cod", u"denumire", u"tip", u"auto_populare", u"model_oficial",
                                  u"necesita_revizuire", u"are_docx", u"status_implementare",
                                  u"data_ultima_actualizare_legislativa", u"data_actualizare"})
        o.insert(sc(cheie), t.value(sc(cheie)));
    return o;
}

// Linear search that returns the first match, or an empty object when the id is unknown. Callers
// can therefore chain lookups without a test: reading a field of the empty object gives undefined,
// or 0 through toInt().
QJsonObject gasesteScim(const Request &r, const char16_t *colectie, int id)
{
    for (const QJsonValue &v : r.store->list(kDocScim, sc(colectie)))
        if (v.toObject().value(sc(u"id")).toInt() == id)
            return v.toObject();
    return {};
}

// "nr_template" and "nr_auto" of the templates for which `apartine` holds.
template<typename F>
void numaraScim(QJsonObject &o, const QJsonArray &templateuri, F apartine)
{
    int total = 0;
    int automate = 0;
    for (const QJsonValue &v : templateuri) {
        if (!apartine(v.toObject()))
            continue;
        ++total;
        // Only the number 1 counts as automatic. Three templates with 1, 0 and 1 give
        // "nr_template" 3 and "nr_auto" 2.
        automate += v.toObject().value(sc(u"auto_populare")).toInt() == 1 ? 1 : 0;
    }
    o.insert(sc(u"nr_template"), total);
    // With no automatic template the key is not written at all, unlike "nr_template", which is
    // written even as 0.
    if (automate > 0)
        o.insert(sc(u"nr_auto"), automate);
}

// Templates carry only their category, so the compartment has to be reached through it. An unknown
// category gives 0.
int compartimentScim(const Request &r, int categorieId)
{
    return gasesteScim(r, u"categorii", categorieId).value(sc(u"compartiment_id")).toInt();
}

Reply compartimenteScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    // Filtered once, before the loop, so that every compartment is counted over the same set of
    // templates.
    const QJsonArray templateuri = templateScim(r);
    QJsonArray out;
    for (const QJsonValue &v : r.store->list(kDocScim, sc(u"compartimente"))) {
        QJsonObject o = v.toObject();
        const int id = o.value(sc(u"id")).toInt();
        numaraScim(o, templateuri, [&](const QJsonObject &t) {
            return compartimentScim(r, t.value(sc(u"categorie_id")).toInt()) == id;
        });
        out.append(o);
    }
    return Reply::ok(out);
}

Reply categoriiScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    // A missing or non-numeric parameter becomes 0, which then selects just the categories whose
    // own "compartiment_id" reads as 0.
    const int compartiment = r.param(sc(u"compartiment_id")).toInt();
    const QJsonArray templateuri = templateScim(r);
    QJsonArray out;
    for (const QJsonValue &v : r.store->list(kDocScim, sc(u"categorii"))) {
        QJsonObject o = v.toObject();
        if (o.value(sc(u"compartiment_id")).toInt() != compartiment)
            continue;
        const int id = o.value(sc(u"id")).toInt();
        // Counts only the templates filed directly in this category; those of its sub-categories
        // are counted on their own rows and are not added to the parent.
        numaraScim(o, templateuri, [&](const QJsonObject &t) { return t.value(sc(u"categorie_id")).toInt() == id; });
        // Safe to drop only after the filter above has used it; the caller already knows the
        // value, as it asked for it.
        o.remove(sc(u"compartiment_id"));
        // A category with a JSON null parent is sent without the key, so its presence marks a
        // sub-category.
        if (o.value(sc(u"parinte_id")).isNull())
            o.remove(sc(u"parinte_id"));
        out.append(o);
    }
    return Reply::ok(out);
}

Reply listaScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    const int categorie = r.param(sc(u"categorie_id")).toInt();
    QJsonArray out;
    for (const QJsonValue &v : templateScim(r))
        if (v.toObject().value(sc(u"categorie_id")).toInt() == categorie)
            out.append(randScim(v.toObject()));
    return Reply::ok(out);
}

Reply cautareScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    // An empty query is contained in any string, so a search without text returns all the unit's
    // templates, narrowed only by the status if one is given.
    const QString q = r.param(sc(u"q")).trimmed();
    const QString status = r.param(sc(u"status"));
    QJsonArray out;
    for (const QJsonValue &v : templateScim(r)) {
        const QJsonObject t = v.toObject();
        // The status must match exactly, case included, while the text search below ignores case.
        if (!status.isEmpty() && t.value(sc(u"status_implementare")).toString() != status)
            continue;
        bool gasit = false;
        // One matching field is enough. A field that is missing reads as an empty string and can
        // match only an empty query.
        for (const char16_t *cheie : {u"cod", u"denumire", u"descriere"})
            gasit = gasit || t.value(sc(cheie)).toString().contains(q, Qt::CaseInsensitive);
        if (!gasit)
            continue;
        // The names are not stored on the template, so they are joined in two steps. If either
        // lookup finds nothing, its name is undefined and the key is left out of the row.
        const QJsonObject categorie = gasesteScim(r, u"categorii", t.value(sc(u"categorie_id")).toInt());
        const QJsonObject compartiment =
            gasesteScim(r, u"compartimente", categorie.value(sc(u"compartiment_id")).toInt());
        QJsonObject o = randScim(t);
        o.insert(sc(u"compartiment_nume"), compartiment.value(sc(u"nume")));
        o.insert(sc(u"categorie_nume"), categorie.value(sc(u"nume")));
        out.append(o);
    }
    return Reply::ok(out);
}

// The template of the id, when the unit may see it; else the 404 to answer.
std::optional<QJsonObject> templateVizibilScim(const Request &r)
{
    // Searching the filtered list rather than the stored one makes a template of other levels look
    // the same as one that does not exist. The handlers turn the empty result into the 404.
    const int id = r.param(sc(u"template_id")).toInt();
    for (const QJsonValue &v : templateScim(r))
        if (v.toObject().value(sc(u"id")).toInt() == id)
            return v.toObject();
    return std::nullopt;
}

Reply detaliuScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    const std::optional<QJsonObject> t = templateVizibilScim(r);
    if (!t)
        return Reply::fail(sc(u"Template inexistent."), 404);
    QJsonObject o = *t;
    const QJsonObject categorie = gasesteScim(r, u"categorii", o.value(sc(u"categorie_id")).toInt());
    o.insert(sc(u"categorie_nume"), categorie.value(sc(u"nume")));
    // Skips only an explicit JSON null. With the key absent the lookup runs with id 0, and if no
    // category has it, the undefined name is not inserted.
    if (!categorie.value(sc(u"parinte_id")).isNull())
        o.insert(sc(u"parinte_nume"),
                 gasesteScim(r, u"categorii", categorie.value(sc(u"parinte_id")).toInt()).value(sc(u"nume")));
    o.insert(sc(u"compartiment_nume"),
             gasesteScim(r, u"compartimente", categorie.value(sc(u"compartiment_id")).toInt()).value(sc(u"nume")));
    // Dropped at the end because "categorie_id" is still needed above to find the names.
    for (const char16_t *intern : {u"categorie_id", u"niveluri", u"fisier", u"descriere"})
        o.remove(sc(intern));
    return Reply::ok(o);
}

// Builds the package in memory from three parts: the content types, the relationship that points
// to the main document, and the document itself with a single paragraph. The part names, the
// override and the relationship target must keep agreeing, or a word processor cannot find the
// text.
QByteArray docxScim(const QJsonObject &t)
{
    const QString titlu = t.value(sc(u"cod")).toString() + sc(u" — ") + t.value(sc(u"denumire")).toString();
    // The title is pasted into XML, so a bare ampersand or angle bracket would make the document
    // malformed. The bytes are UTF-8 to match the declaration in the part.
    const QByteArray text = titlu.toHtmlEscaped().toUtf8();
    return zipDemo({
        {sc(u"[Content_Types].xml"),
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
        {sc(u"_rels/.rels"),
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {sc(u"word/document.xml"),
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>)"
             + text + "</w:t></w:r></w:p></w:body></w:document>"},
    });
}

Reply descarcaScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    const std::optional<QJsonObject> t = templateVizibilScim(r);
    // A visible template without a document gets the same 404 as an unknown one. The empty
    // optional is tested first, before it is dereferenced.
    if (!t || t->value(sc(u"are_docx")).toInt() != 1)
        return Reply::fail(sc(u"Template inexistent."), 404);
    // A template without a stored file name is sent without Content-Disposition.
    return Reply::bytes(docxScim(*t), "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                        t->value(sc(u"fisier")).toString());
}

Reply setariGetScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    const QJsonObject doc = r.store->document(kDocScim);
    // Saving counts as available unless the document says otherwise. A unit without suggestions
    // gets no "sugestii" key, as its value is undefined.
    QJsonObject data{{sc(u"sugestii"), doc.value(sc(u"sugestii")).toObject().value(unitateScim(r))},
                     {sc(u"disponibil"), doc.value(sc(u"disponibil")).toBool(true)}};
    const QJsonObject setari = setariScim(r);
    // Left out when empty, so the client can tell a unit that has never saved from one that has.
    if (!setari.isEmpty())
        data.insert(sc(u"setari"), setari);
    return Reply::ok(data);
}

Reply setariSalveazaScim(Request &r)
{
    if (auto refuz = refuzaScim(r))
        return *refuz;
    // The whole document is fetched because the whole document is written back; the library's
    // other lists travel along unchanged.
    QJsonObject doc = r.store->document(kDocScim);
    if (!doc.value(sc(u"disponibil")).toBool(true))
        return Reply::fail(sc(u"Salvarea datelor unității nu este încă disponibilă."), 503);
    const QJsonObject body = r.object();
    const QString tip = body.value(sc(u"tip_unitate")).toString();
    if (tip != u"stat" && tip != u"particular")
        return Reply::fail(sc(u"Tipul unității trebuie să fie „stat” sau „particular”."), 422);
    // Built afresh rather than merged, so a save replaces all the unit's earlier settings. Unknown
    // keys of the body are ignored, an omitted text field is stored as an empty string, and levels
    // that are not an array become an empty list, which shows every template again.
    QJsonObject setari{{sc(u"tip_unitate"), tip}, {sc(u"niveluri"), body.value(sc(u"niveluri")).toArray()}};
    for (const char16_t *cheie : {u"director_act_nr", u"director_act_data", u"director_act_emitent",
                                  u"fondator_denumire", u"fondator_cui", u"fondator_sediu",
                                  u"fondator_reprezentant", u"mentiune_autorizare"})
        setari.insert(sc(cheie), body.value(sc(cheie)).toString());
    // Values taken from a QJsonObject are copies, so each level must be put back into its parent
    // before the document is stored. Other units' settings stay as they were.
    QJsonObject toate = doc.value(sc(u"setari")).toObject();
    toate.insert(unitateScim(r), setari);
    doc.insert(sc(u"setari"), toate);
    r.store->setDocument(kDocScim, doc);
    return Reply::json(QJsonObject{{sc(u"success"), true}, {sc(u"message"), sc(u"Datele unității au fost salvate.")}});
}

} // namespace

void registerScimHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, sc(u"scim_compartimente"), compartimenteScim);
    server.on(scoala, sc(u"scim_categorii"), categoriiScim);
    server.on(scoala, sc(u"scim_template_lista"), listaScim);
    server.on(scoala, sc(u"scim_template_search"), cautareScim);
    server.on(scoala, sc(u"scim_template_detaliu"), detaliuScim);
    server.on(scoala, sc(u"scim_template_descarca"), descarcaScim);
    server.on(scoala, sc(u"scim_unitate_setari"), setariGetScim);
    server.on(scoala, sc(u"scim_unitate_setari_salveaza"), setariSalveazaScim);
}

} // namespace demo
