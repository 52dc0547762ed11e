/*
 * Answers the staff allocation requests from one JSON document, kDocInc, held by the request's
 * store. Registration wraps the API handlers so that contextIncadrare first settles the session's
 * rights and the unit, then hands both request and context to the handler. Chair and person writes
 * check the unit's lock, check that the record belongs to the caller, change a copy of the list
 * and put the whole list back. Hours, norms, texts and missing-data codes are worked out again for
 * each reply rather than stored with the chair. The two document scripts do their own access
 * checks, and a school's project PDF also updates the archive.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/incadrare_comun.h"
#include "demo_server/handlers/pdf_demo.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The staff allocation on its area script: the county's persons (with the two fictive
// posts), each unit's chairs with their disciplines and post remarks, and each unit's lock
// state, kept in memory. The unit comes from the token; an inspectorate account of the
// county reads one unit through "id_unit_sc" and writes nothing.
namespace demo {
namespace incadrare {

// Reads an integer however the JSON carries it. Fractions are cut, so 12.7 and "12.7" both give
// 12; null, a missing key or unreadable text gives 0, which is why callers treat ids of 0 or less
// as not chosen.
int intInc(const QJsonValue &v)
{
    if (v.isDouble())
        return int(v.toDouble());
    // Booleans need their own branch: toString() on a JSON boolean returns an empty string, so
    // true would otherwise read as 0.
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    return int(v.toString().trimmed().toDouble());
}

// Makes text comparable without case or Romanian diacritics: "Ştiinţe" becomes "stiinte". Both the
// query and the searched text must go through it.
QString foldInc(QString t)
{
    // The two strings are parallel: the character at position p of the first is replaced by the
    // one at p of the second, so they must keep equal length. Both the comma and the cedilla forms
    // of s and t are listed, in lower case because the text is lowered first.
    static const QString din = u"ăâîșşțţ"_s;
    static const QString in = u"aaisstt"_s;
    t = t.toLower();
    for (QChar &c : t) {
        const qsizetype p = din.indexOf(c);
        if (p >= 0)
            c = in.at(p);
    }
    return t;
}

// A unit of the county's register (the HR service's list).
bool unitateJudetInc(const Request &r, int unitate)
{
    // The register sits in another document than the allocation. If the document or the list is
    // empty the loop finds nothing, and the unit is refused.
    for (const QJsonValue &v : r.store->document(u"mru_machete"_s).value(u"unitati_judet"_s).toArray()) {
        if (intInc(v.toObject().value(u"id_unit_sc"_s)) == unitate)
            return true;
    }
    return false;
}

std::optional<Reply> contextIncadrare(const Request &r, bool scriere, ContextInc *ctx)
{
    const Session *s = r.session;
    const QString judet = r.store->document(kDocInc).value(u"judet"_s).toString();
    // The null test must stay first, as the other two conditions read through the pointer. The
    // session's county has to match the one the allocation document was made for, ignoring case.
    if (!s || s->tip != u"veridan3" || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveţi acces la încadrarea acestui judeţ."_s, 403);
    // A positive idUnitate marks a school account; sessions without one continue below as the
    // inspectorate.
    if (s->idUnitate > 0) {
        // A school works on its own unit whatever the query names.
        ctx->unitate = s->idUnitate;
        return std::nullopt;
    }
    // Writes are refused before the unit is looked at, so an inspectorate write gets this answer
    // even when the query names no unit.
    if (scriere)
        return Reply::fail(u"Inspectoratul vede încadrarea unităţii doar pentru citire."_s, 403);
    ctx->inspectorat = true;
    // toInt gives 0 for a missing or non-numeric value, so both end in the "choose the unit"
    // refusal below rather than in a search for unit 0.
    ctx->unitate = r.query.queryItemValue(u"id_unit_sc"_s).toInt();
    if (ctx->unitate <= 0)
        return Reply::fail(u"Alegeţi unitatea."_s, 403);
    if (!unitateJudetInc(r, ctx->unitate))
        return Reply::fail(u"Unitatea nu aparţine judeţului dvs."_s, 403);
    return std::nullopt;
}

// Returns a copy. Changes made to it, or to objects taken from it, do not reach the store until
// the list is passed to salveazaInc.
QJsonArray listaInc(const Request &r, const QString &cheie)
{
    return r.store->list(kDocInc, cheie);
}

// Replaces the complete list under the key, so the caller must pass all its rows, including those
// of other units or counties.
void salveazaInc(Request &r, const QString &cheie, const QJsonArray &lista)
{
    r.store->setList(kDocInc, cheie, lista);
}

// States are keyed by the unit number as text, for example "12" for unit 12. A unit without an
// entry gets a closed state, so it stays read-only until one is stored.
QJsonObject stareInc(const Request &r, int unitate)
{
    const QJsonObject stari = r.store->document(kDocInc).value(u"stari"_s).toObject();
    const QJsonValue s = stari.value(QString::number(unitate));
    if (s.isObject())
        return s.toObject();
    return QJsonObject{{u"editabil"_s, false}, {u"motiv"_s, u"Încadrarea nu este deschisă."_s}, {u"blocat"_s, 0},
                       {u"verificat"_s, 0}, {u"an_incadrare_deschisa"_s, 0}};
}

// A write of a locked unit: refused with the lock's reason.
std::optional<Reply> blocatInc(const Request &r, int unitate)
{
    const QJsonObject stare = stareInc(r, unitate);
    // toBool accepts just a JSON true: a stored 1 or "1" reads as false and leaves the unit
    // locked. The "blocat" and "verificat" numbers play no part in this decision.
    if (stare.value(u"editabil"_s).toBool())
        return std::nullopt;
    const QString motiv = stare.value(u"motiv"_s).toString();
    return Reply::fail(motiv.isEmpty() ? u"Încadrarea nu este deschisă."_s : motiv);
}

// Position of the first person with this id, or -1. The position is tied to the list it was found
// in, so it must not be kept across a change that adds or removes rows.
int indexPersoanaInc(const QJsonArray &persoane, int id)
{
    for (int i = 0; i < persoane.size(); ++i)
        if (intInc(persoane.at(i).toObject().value(u"id_cadre"_s)) == id)
            return i;
    return -1;
}

// Same contract as indexPersoanaInc, for chairs: first match or -1, valid while the list keeps its
// order.
int indexCatedraInc(const QJsonArray &catedre, int id)
{
    for (int i = 0; i < catedre.size(); ++i)
        if (intInc(catedre.at(i).toObject().value(u"id_cadre_did"_s)) == id)
            return i;
    return -1;
}

// Turns an id into the label of the given lookup list. An unknown id, or an unknown list, gives an
// empty string, which salveazaDisciplinaInc uses as its test for a valid discipline.
QString textRandInc(const QJsonObject &lookups, const QString &lista, int id)
{
    for (const QJsonValue &v : lookups.value(lista).toArray())
        if (intInc(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(u"text"_s).toString();
    return {};
}

// Returns -1 for an unknown id, because 0 is a meaningful value: catedraCompletaInc treats a row
// with 0 hours differently from no row at all.
double oreNormaInc(const QJsonObject &lookups, int id)
{
    for (const QJsonValue &v : lookups.value(u"ore_norma_completa"_s).toArray())
        if (intInc(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(u"ore"_s).toDouble();
    return -1;
}

// Tells a fictive post from a real person. Posts live in the same "persoane" list, so code that
// handles personal data has to ask this first.
bool estePostInc(const QJsonObject &p)
{
    return p.value(u"post_vacant"_s).toBool() || p.value(u"post_rezervat"_s).toBool();
}

// Like intInc but keeps the fraction, so "1.5" gives 1.5. Text is read with a decimal point
// whatever the locale: "1,5" fails to parse and gives 0.
double numarInc(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : v.toString().trimmed().toDouble();
}

// A discipline's hours: its classes' when it has any, else the hours it was stored with.
double oreDisciplinaInc(const QJsonObject &d)
{
    const QJsonArray clase = d.value(u"clase_lista"_s).toArray();
    // The stored "ore" counts just while there are no classes. With classes of 4 and 3 hours the
    // result is 7 even if "ore" says 5, and removing the last class brings the 5 back.
    if (clase.isEmpty())
        return numarInc(d.value(u"ore"_s));
    double s = 0;
    for (const QJsonValue &c : clase)
        s += numarInc(c.toObject().value(u"ore_tc"_s));
    return s;
}

// Adds up one list of a chair, "curs" or "cds"; an empty list gives 0.
double sumaOreInc(const QJsonArray &randuri)
{
    double s = 0;
    for (const QJsonValue &v : randuri)
        s += oreDisciplinaInc(v.toObject());
    return s;
}

QString numeComplet(const QJsonObject &p)
{
    const QString nume = p.value(u"NUMELE"_s).toString() + u' ' + p.value(u"I_TATA"_s).toString() + u' '
        + p.value(u"PRENUMELE"_s).toString();
    // simplified() trims the ends and collapses inner spaces, so a missing I_TATA leaves no double
    // space and an empty person gives an empty name.
    return nume.simplified();
}

// Name without I_TATA. Its result is stored as "doar_nume_si_prenume", the text cadreListaInc
// searches, so it has to be recomputed whenever either name changes.
QString numeScurtInc(const QJsonObject &p)
{
    const QString nume = p.value(u"NUMELE"_s).toString() + u' ' + p.value(u"PRENUMELE"_s).toString();
    return nume.simplified();
}

// The chair with everything the server derives: holder, hours, norm, missing data.
QJsonObject catedraCompletaInc(const Request &r, const QJsonObject &c)
{
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    const QJsonArray persoane = listaInc(r, u"persoane"_s);
    const int idx = indexPersoanaInc(persoane, intInc(c.value(u"id_cadre"_s)));
    // A chair whose person is not found goes on with an empty object: the name is blank, both post
    // flags are false, and the checks for a real person below apply to it.
    const QJsonObject p = idx >= 0 ? persoane.at(idx).toObject() : QJsonObject{};
    QJsonObject o = c;
    // The nested lists are taken off this copy because the row carries totals; detaliuInc sends
    // the lists beside it. The calculations below therefore read from c, not from o.
    o.remove(u"curs"_s);
    o.remove(u"cds"_s);
    o.remove(u"obs_post"_s);
    o.insert(u"post_vacant"_s, p.value(u"post_vacant"_s).toBool());
    o.insert(u"post_rezervat"_s, p.value(u"post_rezervat"_s).toBool());
    o.insert(u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s));
    o.insert(u"numele_prenumele"_s, numeComplet(p));
    o.insert(u"CNP"_s, p.value(u"CNP"_s));
    // Totals come from the disciplines at the time of the reply, so a class change shows in the
    // norm without any stored total to update.
    const double tc = sumaOreInc(c.value(u"curs"_s).toArray());
    const double cds = sumaOreInc(c.value(u"cds"_s).toArray());
    o.insert(u"ore_tc"_s, tc);
    o.insert(u"ore_cds"_s, cds);
    o.insert(u"total_ore"_s, tc + cds);
    // Three outcomes matter here: a positive number of hours, 0 for a norm without hours, and -1
    // when the chosen id has no row.
    const double normaIntreaga = oreNormaInc(lookups, intInc(c.value(u"ore_norma_completa"_s)));
    double norma = 0;
    // The norm is rounded to two decimals: 12 course hours and 2 CDS hours against 18 give 14 / 18
    // = 0.777..., stored in the reply as 0.78. Testing for more than 0 also keeps the division
    // away from 0 and -1. A 0-hour norm counts as 1 for a leading function; the remaining cases
    // give 0.
    if (normaIntreaga > 0)
        norma = std::round((tc + cds) / normaIntreaga * 100.0) / 100.0;
    else if (normaIntreaga == 0 && intInc(c.value(u"functie_de_conducere"_s)) == 1)
        norma = 1;
    o.insert(u"norma"_s, norma);
    // Null says that no norm row was found, which keeps it apart from a real 0.
    o.insert(u"ore_norma_intreaga"_s, normaIntreaga >= 0 ? QJsonValue(normaIntreaga) : QJsonValue());
    o.insert(u"functie_didactica"_s, textRandInc(lookups, u"functii_didactice"_s, intInc(c.value(u"id_FUNC_DIDACTICA"_s))));
    o.insert(u"mod_incadrare"_s, textRandInc(lookups, u"moduri_incadrare"_s, intInc(c.value(u"id_MOD_INCADRARE"_s))));
    o.insert(u"nivel_inv"_s, textRandInc(lookups, u"niveluri_inv"_s, intInc(c.value(u"id_nivel_inv_post"_s))));

    // Short codes for what still has to be filled in. They are informative: catedraSalveazaInc
    // stores a chair that has them.
    QJsonArray lipsuri;
    if (intInc(c.value(u"id_MOD_INCADRARE"_s)) <= 0)
        lipsuri.append(u"mod"_s);
    if (intInc(c.value(u"id_FUNC_DIDACTICA"_s)) <= 0)
        lipsuri.append(u"functie"_s);
    if (intInc(c.value(u"id_nivel_inv_post"_s)) <= 0)
        lipsuri.append(u"nivel"_s);
    // A fictive post has no decision and no studies, so these four checks apply to real persons
    // alone.
    if (!estePostInc(p)) {
        if (c.value(u"DECIZIA"_s).toString().trimmed().isEmpty())
            lipsuri.append(u"decizia"_s);
        const QString data = c.value(u"DATA_EM"_s).toString();
        // A date made of zeros, such as "0000-00-00", counts as missing, just like an empty one.
        if (data.isEmpty() || data.startsWith(u"0000"))
            lipsuri.append(u"data"_s);
        if (c.value(u"EMITE_DECIZIA"_s).toString().trimmed().isEmpty())
            lipsuri.append(u"emitent"_s);
        if (p.value(u"specializari"_s).toArray().isEmpty())
            lipsuri.append(u"studii"_s);
    }
    // Without post remarks this is an empty object, both ids read as 0, and both "statut" and
    // "viabilitate" are reported.
    const QJsonObject obs = c.value(u"obs_post"_s).toObject();
    if (intInc(obs.value(u"id_statut"_s)) <= 0)
        lipsuri.append(u"statut"_s);
    if (intInc(obs.value(u"viabilitate"_s)) <= 0)
        lipsuri.append(u"viabilitate"_s);
    o.insert(u"lipsuri"_s, lipsuri);
    return o;
}

// The disciplines as the detail shows them: hours worked out, classes with their texts.
QJsonArray disciplineDetaliuInc(const Request &r, const QJsonArray &lista, bool cds)
{
    // Works on copies, so the hours and label texts added here go into the reply and are not
    // written back to the chair.
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    QJsonArray out;
    for (const QJsonValue &v : lista) {
        QJsonObject d = v.toObject();
        // The two lists carry their worked-out hours under different keys. For CDS this is
        // CDS_ORE_PLATA_ORA_1; CDS_ORE_NORMA_1 is a separate value that comes from the saved form.
        d.insert(cds ? u"CDS_ORE_PLATA_ORA_1"_s : u"ORE_NORMA"_s, oreDisciplinaInc(d));
        QJsonArray clase;
        for (const QJsonValue &cv : d.value(u"clase_lista"_s).toArray()) {
            QJsonObject c = cv.toObject();
            c.insert(u"structura"_s, textRandInc(lookups, u"structuri"_s, intInc(c.value(u"id_structuri"_s))));
            c.insert(u"limba_predare"_s, textRandInc(lookups, u"limbi_predare"_s, intInc(c.value(u"limba"_s))));
            clase.append(c);
        }
        // The changed classes must be put back explicitly: the loop edits copies, not the array
        // inside d.
        d.insert(u"clase_lista"_s, clase);
        out.append(d);
    }
    return out;
}

// The common reply of the chair reads and writes. It works from the chair passed in, so a write
// handler can hand over its changed copy, while person and lookup data are read from the store.
QJsonObject detaliuInc(const Request &r, const QJsonObject &c)
{
    QJsonObject d{{u"catedra"_s, catedraCompletaInc(r, c)},
                  {u"curs"_s, disciplineDetaliuInc(r, c.value(u"curs"_s).toArray(), false)},
                  {u"cds"_s, disciplineDetaliuInc(r, c.value(u"cds"_s).toArray(), true)}};
    // The key is left out when the chair has no remarks, instead of being sent empty.
    if (c.value(u"obs_post"_s).isObject())
        d.insert(u"obs_post"_s, c.value(u"obs_post"_s));
    return d;
}

// A chair of the context's unit and year, or the refusal.
std::optional<Reply> catedraUnitateInc(const Request &r, const ContextInc &ctx, int id, int *index)
{
    // An unknown id and a chair of another unit get different refusals. *index is written before
    // the checks, so after a refusal it may be -1 or point at another unit's chair; use it only
    // when the result is empty.
    const QJsonArray catedre = listaInc(r, u"catedre"_s);
    *index = indexCatedraInc(catedre, id);
    if (*index < 0)
        return Reply::fail(u"Catedra nu există."_s);
    if (intInc(catedre.at(*index).toObject().value(u"id_unit_sc"_s)) != ctx.unitate)
        return Reply::fail(u"Catedra nu aparţine unităţii dvs."_s, 403);
    return std::nullopt;
}

// A person of the session's county, or the refusal.
std::optional<Reply> persoanaJudetInc(const Request &r, int id, int *index)
{
    // As in catedraUnitateInc, *index is usable only when no refusal comes back. The county test
    // needs a session, which contextIncadrare has already ensured.
    const QJsonArray persoane = listaInc(r, u"persoane"_s);
    *index = indexPersoanaInc(persoane, id);
    if (*index < 0)
        return Reply::fail(u"Persoana nu există."_s);
    const QString judet = persoane.at(*index).toObject().value(u"judet"_s).toString();
    if (judet.compare(r.session->judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Persoana nu aparţine judeţului dvs."_s, 403);
    return std::nullopt;
}

// Prepares a person for sending. The county is dropped from the copy, since it serves the access
// checks; cadruSalveazaInc in turn ignores one that is sent.
QJsonObject persoanaRaspunsInc(const Request &r, const QJsonObject &p)
{
    QJsonObject o = p;
    o.remove(u"judet"_s);
    // The set counts units, not chairs: two chairs at unit 5 and one at unit 8 give nr_unitati 2.
    // Chairs of all units and school years are scanned, not just those of the caller.
    QSet<int> unitati;
    const int id = intInc(p.value(u"id_cadre"_s));
    for (const QJsonValue &v : listaInc(r, u"catedre"_s))
        if (intInc(v.toObject().value(u"id_cadre"_s)) == id)
            unitati.insert(intInc(v.toObject().value(u"id_unit_sc"_s)));
    o.insert(u"nr_unitati"_s, int(unitati.size()));
    o.insert(u"numele_prenumele"_s, numeComplet(p));
    // The reply has this list even when the stored person lacks it.
    if (!o.contains(u"specializari"_s))
        o.insert(u"specializari"_s, QJsonArray{});
    return o;
}

// The context is unused but has to stay in the signature, because the wrappers in
// registerIncadrareHandlers accept one function type.
Reply lookupsInc(Request &r, const ContextInc &)
{
    return Reply::ok(r.store->document(kDocInc).value(u"lookups"_s).toObject());
}

Reply catedreListaInc(Request &r, const ContextInc &ctx)
{
    // A missing or unreadable year becomes 0, so the reply then lists just the chairs whose own
    // year reads as 0; it is not an error.
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    QJsonArray randuri;
    for (const QJsonValue &v : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) == ctx.unitate && intInc(c.value(u"id_an_scolar"_s)) == an)
            randuri.append(catedraCompletaInc(r, c));
    }
    // The lock state travels with the rows, and for a unit without a stored state it is the closed
    // default from stareInc.
    return Reply::ok(QJsonObject{{u"stare"_s, stareInc(r, ctx.unitate)}, {u"catedre"_s, randuri}});
}

Reply catedraGetInc(Request &r, const ContextInc &ctx)
{
    int i = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, r.param(u"id_cadre_did"_s).toInt(), &i))
        return *refuz;
    // The list is read a second time, but i still fits because nothing is written between the
    // check and this line.
    return Reply::ok(detaliuInc(r, listaInc(r, u"catedre"_s).at(i).toObject()));
}

// Creates or updates a chair, depending on whether the body has "id_cadre_did". The lock, the
// person and the chair are checked before anything is changed, so a refusal leaves the list as it
// was.
Reply catedraSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int ip = -1;
    // The position ip is not used further; the call is there to make sure the person exists and
    // belongs to the session's county.
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &ip))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    QJsonObject c;
    int i = -1;
    if (b.contains(u"id_cadre_did"_s)) {
        if (auto refuz = catedraUnitateInc(r, ctx, intInc(b.value(u"id_cadre_did"_s)), &i))
            return *refuz;
        c = catedre.at(i).toObject();
    } else {
        // A new chair takes its unit from the context and its year from the query, not from the
        // body. On an update both keep their stored values.
        c = QJsonObject{{u"id_cadre_did"_s, r.store->nextId(u"incadrare_catedra"_s, catedre, u"id_cadre_did"_s, 1701)},
                        {u"id_unit_sc"_s, ctx.unitate},
                        {u"id_an_scolar"_s, r.query.queryItemValue(u"id_an_scolar"_s).toInt()},
                        {u"catedra_completa"_s, u""_s}, {u"curs"_s, QJsonArray{}}, {u"cds"_s, QJsonArray{}}};
    }
    // These fields are overwritten on each save: one that is absent from the body becomes 0. The
    // caller must send the complete form, not just the changed fields.
    for (const QString &k : {u"id_cadre"_s, u"id_FUNC_DIDACTICA"_s, u"id_MOD_INCADRARE"_s, u"id_nivel_inv_post"_s,
                             u"ore_norma_completa"_s, u"functie_de_conducere"_s})
        c.insert(k, intInc(b.value(k)));
    // The same holds for the texts: a missing key, or a value that is not a JSON string, is stored
    // as empty text.
    for (const QString &k : {u"DECIZIA"_s, u"EMITE_DECIZIA"_s, u"CLASA_DIRIGINTE"_s, u"MENTIUNI_SPECIALE"_s, u"DATA_EM"_s})
        c.insert(k, b.value(k).toString());
    // i is still -1 for a new chair, which is appended; otherwise the row is replaced in place and
    // the list order is kept.
    if (i >= 0)
        catedre.replace(i, c);
    else
        catedre.append(c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// Deletes a chair of the caller's unit. Its disciplines, classes and remarks are nested inside it,
// so they go with it and need no separate clean-up.
Reply catedraStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    int i = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, intInc(r.object().value(u"id_cadre_did"_s)), &i))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    const QJsonObject c = catedre.at(i).toObject();
    const bool areDependente = !c.value(u"curs"_s).toArray().isEmpty() || !c.value(u"cds"_s).toArray().isEmpty()
        || c.value(u"obs_post"_s).isObject();
    // A chair with content needs "forta" equal to 1; through intInc, 1, "1" and true all pass. An
    // empty chair is deleted without it.
    if (areDependente && intInc(r.object().value(u"forta"_s)) != 1)
        return Reply::fail(u"Catedra are discipline, CDS sau observaţii de post şi nu poate fi ştearsă."_s);
    catedre.removeAt(i);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok();
}

Reply normeInc(Request &r, const ContextInc &ctx)
{
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    QJsonArray norme;
    double total = 0;
    for (const QJsonValue &v : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) != ctx.unitate || intInc(c.value(u"id_an_scolar"_s)) != an)
            continue;
        const QJsonObject o = catedraCompletaInc(r, c);
        // Adds the already rounded norms, so the total agrees with the rows shown: three chairs of
        // 14 / 18 give 0.78 each and 2.34 in all, where summing first would give 2.33.
        total += o.value(u"norma"_s).toDouble();
        norme.append(QJsonObject{{u"numele_prenumele"_s, o.value(u"numele_prenumele"_s)},
                                 {u"CNP"_s, o.value(u"CNP"_s)}, {u"norma"_s, o.value(u"norma"_s)}});
    }
    // The total is sent as text with two decimals, for example "2.00", while each row's norm stays
    // a number.
    return Reply::ok(QJsonObject{{u"norme"_s, norme}, {u"total_norme"_s, QString::number(total, 'f', 2)}});
}

Reply cadreListaInc(Request &r, const ContextInc &)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    // The query is folded and split into words, so their order does not matter. An empty query
    // gives no words, and then each person who passes the other filters matches.
    const QStringList cuvinte = foldInc(r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded)).split(blancuri, Qt::SkipEmptyParts);
    const bool posturi = r.query.queryItemValue(u"posturi"_s) == u"1";
    QJsonArray out;
    for (const QJsonValue &v : listaInc(r, u"persoane"_s)) {
        const QJsonObject p = v.toObject();
        if (p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) != 0)
            continue;
        // Fictive posts stay out of the results unless the request says posturi=1.
        if (estePostInc(p) && !posturi)
            continue;
        // Name and CNP are joined into one text, so a word may be part of either. Each word must
        // be found somewhere in it: "pop 19" needs both pieces.
        const QString unde = foldInc(p.value(u"doar_nume_si_prenume"_s).toString() + u' ' + p.value(u"CNP"_s).toString());
        bool ok = true;
        for (const QString &c : cuvinte)
            ok = ok && unde.contains(c);
        if (!ok)
            continue;
        QJsonObject rand{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, p.value(u"CNP"_s)},
                         {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)}};
        // The post flags are copied when the record has them, so ordinary persons usually come
        // without these keys.
        for (const QString &k : {u"post_vacant"_s, u"post_rezervat"_s})
            if (p.contains(k))
                rand.insert(k, p.value(k));
        out.append(rand);
        // The cap is tested after a match is added, so it limits results, not records scanned. The
        // first 50 in stored order are returned.
        if (out.size() >= 50)
            break;
    }
    return Reply::json(QJsonObject{{u"success"_s, true}, {u"data"_s, out}});
}

// Reads one person, who must belong to the session's county though not necessarily to the caller's
// unit.
Reply cadruGetInc(Request &r, const ContextInc &)
{
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, r.param(u"id_cadre"_s).toInt(), &i))
        return *refuz;
    return Reply::ok(persoanaRaspunsInc(r, listaInc(r, u"persoane"_s).at(i).toObject()));
}

// Updates the personal data of an existing person. Unlike the chair save this is a merge: a key
// that is absent from the body keeps its stored value.
Reply cadruSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &i))
        return *refuz;
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    QJsonObject p = persoane.at(i).toObject();
    // Vacant and reserved posts are shared records of the list; writing a name into one would
    // change it for all the chairs that point to it.
    if (estePostInc(p))
        return Reply::fail(u"Posturile fictive nu au date personale."_s);
    // Three keys are held back: the id identifies the record, "specializari" is maintained by its
    // own handlers, and "judet" decides who may reach the person. The other keys are stored as
    // they come.
    for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != u"id_cadre" && it.key() != u"specializari" && it.key() != u"judet")
            p.insert(it.key(), it.value());
    // Must follow the merge. It then uses the new names and also replaces any short name the body
    // brought along.
    p.insert(u"doar_nume_si_prenume"_s, numeScurtInc(p));
    persoane.replace(i, p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(persoanaRaspunsInc(r, p));
}

Reply cadruAdaugaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    // The CNP has to arrive as text: a JSON number gives an empty string here and is refused
    // below.
    const QString cnp = b.value(u"CNP"_s).toString().trimmed();
    static const QRegularExpression treisprezece(u"^[0-9]{13}$"_s);
    // Checks the form alone, thirteen digits from start to end; no control digit is worked out.
    if (!treisprezece.match(cnp).hasMatch())
        return Reply::fail(u"CNP-ul trebuie să aibă exact 13 cifre."_s);
    if (b.value(u"NUMELE"_s).toString().trimmed().isEmpty() || b.value(u"PRENUMELE"_s).toString().trimmed().isEmpty())
        return Reply::fail(u"Numele şi prenumele sunt obligatorii."_s);
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    // Adding the same CNP twice in one county does not make a second person. The existing id is
    // returned with "existent" true, nothing is written, and the other submitted fields are
    // ignored. The same CNP in another county does not count as a duplicate.
    for (const QJsonValue &v : persoane) {
        const QJsonObject p = v.toObject();
        if (p.value(u"CNP"_s).toString() == cnp
            && p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) == 0) {
            return Reply::ok(QJsonObject{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, cnp},
                                         {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)},
                                         {u"existent"_s, true}});
        }
    }
    // The county comes from the session, so a new person can be reached by the account that adds
    // it.
    QJsonObject p{{u"id_cadre"_s, r.store->nextId(u"incadrare_persoana"_s, persoane, u"id_cadre"_s, 3001)},
                  {u"CNP"_s, cnp},
                  {u"NUMELE"_s, b.value(u"NUMELE"_s).toString().trimmed()},
                  {u"I_TATA"_s, b.value(u"I_TATA"_s).toString().trimmed()},
                  {u"PRENUMELE"_s, b.value(u"PRENUMELE"_s).toString().trimmed()},
                  {u"judet"_s, r.session->judet.toLower()},
                  {u"specializari"_s, QJsonArray{}}};
    if (b.contains(u"NIVELUL_STUDIILOR"_s))
        p.insert(u"NIVELUL_STUDIILOR"_s, intInc(b.value(u"NIVELUL_STUDIILOR"_s)));
    // Has to come before the append, because the list stores a copy of p as it is at that moment.
    p.insert(u"doar_nume_si_prenume"_s, numeScurtInc(p));
    persoane.append(p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(QJsonObject{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, cnp},
                                 {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)},
                                 {u"existent"_s, false}});
}

// Adds or replaces one study record of a person. The reply holds the person's whole list, not just
// the changed record.
Reply specSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &i))
        return *refuz;
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    QJsonObject p = persoane.at(i).toObject();
    QJsonArray spec = p.value(u"specializari"_s).toArray();
    // The stored record is the body itself without the person's id. On an update it replaces the
    // old record completely, so fields left out of the body are lost.
    QJsonObject rand = b;
    rand.remove(u"id_cadre"_s);
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    // The labels are looked up from the ids here and overwrite any text sent; an id without a
    // lookup row leaves an empty label.
    rand.insert(u"forma_text"_s, textRandInc(lookups, u"forma_inv_absolvita"_s, intInc(b.value(u"forma_de_invatamant"_s))));
    rand.insert(u"tip_text"_s, textRandInc(lookups, u"forma_finantare"_s, intInc(b.value(u"tip_invatamant"_s))));
    int j = -1;
    // With an id the record must already be in this person's list. An id belonging to someone else
    // is reported as not existing.
    if (b.contains(u"id_specializari"_s)) {
        for (int k = 0; k < spec.size(); ++k)
            if (intInc(spec.at(k).toObject().value(u"id_specializari"_s)) == intInc(b.value(u"id_specializari"_s)))
                j = k;
        if (j < 0)
            return Reply::fail(u"Specializarea nu există."_s);
        spec.replace(j, rand);
    } else {
        // The new id is requested over the complete persons list. specStergeInc finds a record by
        // its id alone, so ids have to differ between persons too.
        rand.insert(u"id_specializari"_s, r.store->nextId(u"incadrare_spec"_s, persoane, u"id_specializari"_s, 1501));
        spec.append(rand);
    }
    p.insert(u"specializari"_s, spec);
    persoane.replace(i, p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(QJsonObject{{u"specializari"_s, spec}});
}

// The body names no person, so all persons are searched for the record's id.
Reply specStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const int id = intInc(r.object().value(u"id_specializari"_s));
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    for (int i = 0; i < persoane.size(); ++i) {
        QJsonObject p = persoane.at(i).toObject();
        QJsonArray spec = p.value(u"specializari"_s).toArray();
        for (int k = 0; k < spec.size(); ++k) {
            if (intInc(spec.at(k).toObject().value(u"id_specializari"_s)) != id)
                continue;
            // The county is known only once the owner is found, so the access check sits here,
            // before the first change.
            if (p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) != 0)
                return Reply::fail(u"Persoana nu aparţine judeţului dvs."_s, 403);
            spec.removeAt(k);
            p.insert(u"specializari"_s, spec);
            persoane.replace(i, p);
            salveazaInc(r, u"persoane"_s, persoane);
            return Reply::ok(QJsonObject{{u"specializari"_s, spec}});
        }
    }
    return Reply::fail(u"Specializarea nu există."_s);
}


// ---- disciplines, classes and post remarks

// Where a discipline record lives: the chair's index and the record's index in "curs"/"cds".
struct LocDisciplinaInc
{
    // The indexes stay -1 until gasesteDisciplinaInc fills them. They describe the list as it was
    // read then and go stale once chairs or disciplines are added or removed.
    int catedra = -1;
    int disciplina = -1;
    QString lista;
};

// Finds a discipline by id over the chairs of all units, then checks the unit, so a foreign record
// is refused differently from an unknown one. The list and key must match: "curs" with "id_curs",
// "cds" with "id_cds". *loc is written on success alone.
std::optional<Reply> gasesteDisciplinaInc(const Request &r, const ContextInc &ctx, const QString &lista,
                                          const QString &cheie, int id, LocDisciplinaInc *loc)
{
    const QJsonArray catedre = listaInc(r, u"catedre"_s);
    for (int i = 0; i < catedre.size(); ++i) {
        const QJsonArray d = catedre.at(i).toObject().value(lista).toArray();
        for (int j = 0; j < d.size(); ++j) {
            if (intInc(d.at(j).toObject().value(cheie)) != id)
                continue;
            if (intInc(catedre.at(i).toObject().value(u"id_unit_sc"_s)) != ctx.unitate)
                return Reply::fail(u"Disciplina nu aparţine unităţii dvs."_s, 403);
            *loc = {i, j, lista};
            return std::nullopt;
        }
    }
    return Reply::fail(u"Disciplina nu există."_s);
}

// One implementation for both lists of a chair; the flag picks the list, its id key and the fields
// that differ.
Reply salveazaDisciplinaInc(Request &r, const ContextInc &ctx, bool cds)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    const QString lista = cds ? u"cds"_s : u"curs"_s;
    const QString cheie = cds ? u"id_cds"_s : u"id_curs"_s;
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    const int idDisc = intInc(b.value(u"id_disciplina"_s));
    // The stored name is taken from the lookup, not from the body. An id of 0 or one without a row
    // gives an empty name and ends in the refusal.
    const QString nume = textRandInc(lookups, u"discipline"_s, idDisc);
    if (nume.isEmpty())
        return Reply::fail(u"Alegeţi disciplina."_s);
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    int ic = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, intInc(b.value(u"id_cadre_did"_s)), &ic))
        return *refuz;
    QJsonObject c = catedre.at(ic).toObject();
    QJsonArray d = c.value(lista).toArray();
    QJsonObject rec;
    int j = -1;
    if (b.contains(cheie)) {
        LocDisciplinaInc loc;
        if (auto refuz = gasesteDisciplinaInc(r, ctx, lista, cheie, intInc(b.value(cheie)), &loc))
            return *refuz;
        // Needed because the position found is applied to the list of chair ic. If the record sat
        // in another chair, the same position here would hit a different discipline or none.
        if (loc.catedra != ic)
            return Reply::fail(u"Disciplina nu aparţine catedrei."_s);
        j = loc.disciplina;
        rec = d.at(j).toObject();
    } else {
        // A new record has neither classes nor "ore", so it counts 0 hours until a class is added.
        rec = QJsonObject{{cheie, r.store->nextId(u"incadrare_disciplina"_s, catedre, cheie, 9001)}, {u"clase_lista"_s, QJsonArray{}}};
    }
    rec.insert(u"disciplina"_s, nume);
    rec.insert(u"tit"_s, intInc(b.value(u"tit"_s)));
    if (cds) {
        // The discipline id is kept as text for CDS, 14 becoming "14", and as a number under
        // "id_disciplina" for course disciplines.
        rec.insert(u"CDS_OPTIONAL"_s, QString::number(idDisc));
        rec.insert(u"CDS_ORE_NORMA_1"_s, numarInc(b.value(u"CDS_ORE_NORMA_1"_s)));
    } else {
        rec.insert(u"id_disciplina"_s, idDisc);
    }
    if (j >= 0)
        d.replace(j, rec);
    else
        d.append(rec);
    // JSON objects and arrays are taken out by value, so the change is carried back level by
    // level: record into list, list into chair, chair into "catedre". Leaving out a step would
    // lose the edit.
    c.insert(lista, d);
    catedre.replace(ic, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// Counterpart of salveazaDisciplinaInc for both lists. The chair is not named in the request; it
// follows from where the record is found.
Reply stergeDisciplinaInc(Request &r, const ContextInc &ctx, bool cds)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QString lista = cds ? u"cds"_s : u"curs"_s;
    const QString cheie = cds ? u"id_cds"_s : u"id_curs"_s;
    LocDisciplinaInc loc;
    if (auto refuz = gasesteDisciplinaInc(r, ctx, lista, cheie, intInc(r.object().value(cheie)), &loc))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    QJsonObject c = catedre.at(loc.catedra).toObject();
    QJsonArray d = c.value(lista).toArray();
    const bool areClase = !d.at(loc.disciplina).toObject().value(u"clase_lista"_s).toArray().isEmpty();
    // Classes would disappear with their discipline, so one that has any needs "forta" 1, the same
    // rule as for deleting a chair.
    if (areClase && intInc(r.object().value(u"forta"_s)) != 1)
        return Reply::fail(u"Disciplina are clase şi nu poate fi ştearsă."_s);
    d.removeAt(loc.disciplina);
    c.insert(lista, d);
    catedre.replace(loc.catedra, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// These four fix the list flag and so give the shared functions the signature that the
// registration wrappers expect.
Reply cursSalveazaInc(Request &r, const ContextInc &ctx) { return salveazaDisciplinaInc(r, ctx, false); }
Reply cdsSalveazaInc(Request &r, const ContextInc &ctx) { return salveazaDisciplinaInc(r, ctx, true); }
Reply cursStergeInc(Request &r, const ContextInc &ctx) { return stergeDisciplinaInc(r, ctx, false); }
Reply cdsStergeInc(Request &r, const ContextInc &ctx) { return stergeDisciplinaInc(r, ctx, true); }

// A class row by id: chair, list, discipline and class indexes.
bool gasesteClasaInc(const QJsonArray &catedre, int id, int *ic, QString *lista, int *jd, int *jc)
{
    // Searches both lists of all chairs, so an "id_clase" must be unique across courses and CDS.
    // The outputs are set together, just before returning true. The unit is not checked here;
    // callers compare it themselves before writing.
    for (int i = 0; i < catedre.size(); ++i) {
        for (const QString &l : {u"curs"_s, u"cds"_s}) {
            const QJsonArray d = catedre.at(i).toObject().value(l).toArray();
            for (int j = 0; j < d.size(); ++j) {
                const QJsonArray clase = d.at(j).toObject().value(u"clase_lista"_s).toArray();
                for (int k = 0; k < clase.size(); ++k) {
                    if (intInc(clase.at(k).toObject().value(u"id_clase"_s)) == id) {
                        *ic = i;
                        *lista = l;
                        *jd = j;
                        *jc = k;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Adds a class to a discipline or changes an existing one. From the first class on, the
// discipline's hours come from its classes instead of its stored "ore".
Reply clasaSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    const QString litera = b.value(u"litera"_s).toString().trimmed();
    if (litera.isEmpty())
        return Reply::fail(u"Clasa nu are denumire."_s);
    // Rejects 0, negative and unreadable hours alike; text such as "1,5" reads as 0 and is refused
    // too.
    if (numarInc(b.value(u"ore_tc"_s)) <= 0)
        return Reply::fail(u"Orele pe săptămână trebuie să fie mai mari decât 0."_s);
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    int ic = -1;
    int jd = -1;
    int jc = -1;
    QString lista;
    // For an existing class its own id settles the position, and any discipline named in the body
    // is ignored, so a save cannot move a class to another discipline.
    if (b.contains(u"id_clase"_s)) {
        if (!gasesteClasaInc(catedre, intInc(b.value(u"id_clase"_s)), &ic, &lista, &jd, &jc))
            return Reply::fail(u"Clasa nu există."_s);
        if (intInc(catedre.at(ic).toObject().value(u"id_unit_sc"_s)) != ctx.unitate)
            return Reply::fail(u"Clasa nu aparţine unităţii dvs."_s, 403);
    } else {
        // "cds" comes as 1/0 or as a boolean.
        const bool cds = intInc(b.value(u"cds"_s)) == 1;
        lista = cds ? u"cds"_s : u"curs"_s;
        const QString cheie = cds ? u"id_cds"_s : u"id_curs"_s;
        LocDisciplinaInc loc;
        if (auto refuz = gasesteDisciplinaInc(r, ctx, lista, cheie, intInc(b.value(cheie)), &loc))
            return *refuz;
        ic = loc.catedra;
        jd = loc.disciplina;
    }
    QJsonObject c = catedre.at(ic).toObject();
    QJsonArray d = c.value(lista).toArray();
    QJsonObject disc = d.at(jd).toObject();
    QJsonArray clase = disc.value(u"clase_lista"_s).toArray();
    // jc is still -1 for a new class, which starts with nothing but its id. An existing row is the
    // base of an update, so keys not touched below survive.
    QJsonObject rand = jc >= 0 ? clase.at(jc).toObject()
                               : QJsonObject{{u"id_clase"_s, r.store->nextId(u"incadrare_clasa"_s, catedre, u"id_clase"_s, 91001)}};
    rand.insert(u"litera"_s, litera);
    rand.insert(u"ore_tc"_s, numarInc(b.value(u"ore_tc"_s)));
    // Absent values become 0 on an update as well, so the form has to send all three.
    for (const QString &k : {u"id_structuri"_s, u"limba"_s, u"siiir"_s})
        rand.insert(k, intInc(b.value(k)));
    // The link to a formation is the exception: leaving the key out removes it, instead of storing
    // 0 or keeping the old link.
    if (b.contains(u"id_formatiune"_s))
        rand.insert(u"id_formatiune"_s, intInc(b.value(u"id_formatiune"_s)));
    else
        rand.remove(u"id_formatiune"_s);
    if (jc >= 0)
        clase.replace(jc, rand);
    else
        clase.append(rand);
    // Four levels are written back from the inside out: classes, discipline, list, chair. Each
    // step stores a copy, so the order cannot be changed.
    disc.insert(u"clase_lista"_s, clase);
    d.replace(jd, disc);
    c.insert(lista, d);
    catedre.replace(ic, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// Deletes one class without asking for "forta", as nothing hangs below it. When it was the last
// one, the discipline falls back to its stored "ore".
Reply clasaStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    int ic = -1;
    int jd = -1;
    int jc = -1;
    QString lista;
    if (!gasesteClasaInc(catedre, intInc(r.object().value(u"id_clase"_s)), &ic, &lista, &jd, &jc))
        return Reply::fail(u"Clasa nu există."_s);
    if (intInc(catedre.at(ic).toObject().value(u"id_unit_sc"_s)) != ctx.unitate)
        return Reply::fail(u"Clasa nu aparţine unităţii dvs."_s, 403);
    QJsonObject c = catedre.at(ic).toObject();
    QJsonArray d = c.value(lista).toArray();
    QJsonObject disc = d.at(jd).toObject();
    QJsonArray clase = disc.value(u"clase_lista"_s).toArray();
    clase.removeAt(jc);
    disc.insert(u"clase_lista"_s, clase);
    d.replace(jd, disc);
    c.insert(lista, d);
    catedre.replace(ic, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// The text fields of the post remarks. Each key serves both to read the body and to store the
// value, so changing a spelling here would lose that field. The list is built once, and the
// reference stays valid afterwards.
const QStringList &cheiObsInc()
{
    static const QStringList chei{u"ore_tc"_s, u"ore_opt"_s, u"proba_pract"_s, u"detalii"_s, u"perioada"_s,
                                  u"complet"_s, u"transferabil"_s, u"sedinta_pub"_s, u"inspectie_clasa"_s,
                                  u"probe_ex_orale"_s, u"aviz_culte"_s, u"aviz_alternativa"_s, u"aviz_unitate"_s,
                                  u"aziz_seminar_teo"_s, u"aviz_igp_arr"_s, u"aviz_ed_speciala"_s, u"aviz_hiv"_s,
                                  u"aviz_pedag"_s, u"aviz_nevaz"_s, u"aviz_particulari"_s};
    return chei;
}

// Builds the remarks anew and replaces the former object as a whole. Fields absent from the body
// therefore do not keep their old value.
Reply obsPostSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int ic = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, intInc(b.value(u"id_cadre_did"_s)), &ic))
        return *refuz;
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    const int statut = intInc(b.value(u"id_statut"_s));
    const int viab = intInc(b.value(u"viabilitate"_s));
    QJsonObject obs{{u"id_cadre_did"_s, intInc(b.value(u"id_cadre_did"_s))}, {u"id_statut"_s, statut},
                    {u"statut_text"_s, textRandInc(lookups, u"statut_post"_s, statut)}, {u"viabilitate"_s, viab}};
    // The number of years is copied from the lookup row of the chosen viability. If no row
    // matches, the key is simply not set.
    for (const QJsonValue &v : lookups.value(u"viabilitate_ani"_s).toArray())
        if (intInc(v.toObject().value(u"id"_s)) == viab)
            obs.insert(u"viabilitate_ani"_s, v.toObject().value(u"ani"_s));
    // Values are kept as text; a number or a boolean in the body ends up as an empty string, like
    // a missing key.
    for (const QString &k : cheiObsInc())
        obs.insert(k, b.value(k).toString());
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    QJsonObject c = catedre.at(ic).toObject();
    c.insert(u"obs_post"_s, obs);
    catedre.replace(ic, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// Succeeds even if the chair has no remarks, as removing an absent key does nothing. Afterwards
// "statut" and "viabilitate" appear among the chair's missing data again.
Reply obsPostStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    int ic = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, intInc(r.object().value(u"id_cadre_did"_s)), &ic))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    QJsonObject c = catedre.at(ic).toObject();
    c.remove(u"obs_post"_s);
    catedre.replace(ic, c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

// ---- framework plans

// The year a class name starts with: 0 for the preparatory class, 1..13, else none.
std::optional<int> anDinClasaInc(const QString &clasa)
{
    // The position gives the year: index + 1, so "I" is 1 and "XIII" is 13. Each numeral in the
    // pattern below must also be in this list, or indexOf would return -1 and the year would come
    // out as 0.
    static const QStringList numerale{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s,
                                      u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s, u"XIII"_s};
    // Accepts an optional leading "A" and then a numeral not followed by another letter. "a VII-a
    // B" is raised to upper case and gives 7; "Vest" gives nothing, because E follows the V. The
    // lookahead also keeps "XI" from being taken as X.
    static const QRegularExpression inceput(u"^(?:A\\s+)?(XIII|XII|XI|IX|VIII|VII|VI|IV|III|II|I|V|X)(?![A-Z])"_s);
    const QString t = clasa.trimmed().toUpper();
    if (t.startsWith(u"PREG"_s))
        return 0;
    const QRegularExpressionMatch m = inceput.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    return int(numerale.indexOf(m.captured(1))) + 1;
}

// A demo plan for a year: primary and lower-secondary years share their acts.
QJsonObject planDemoInc(int an)
{
    // Builds one plan row. The minimum and maximum are weekly hours, compared with the allocated
    // ones in comparaClasaInc.
    const auto rand = [](const QString &nume, const QString &aria, const QString &tip, double mn, double mx) {
        return QJsonObject{{u"denumire"_s, nume}, {u"aria"_s, aria}, {u"tip"_s, tip}, {u"ore_min"_s, mn},
                           {u"ore_max"_s, mx}};
    };
    QJsonObject plan;
    QJsonArray alocari;
    // Years 0 to 4 take the primary plan, 5 to 8 the lower-secondary one, and higher years the
    // last. The range is not checked here: planPentruInc lets just 0 to 12 through.
    if (an <= 4) {
        plan = {{u"emitent"_s, u"OMEN"_s}, {u"numar"_s, u"3371"_s}, {u"an_act"_s, u"2013"_s},
                {u"anexa"_s, u"1"_s}, {u"nivel"_s, u"Primar"_s}};
        alocari = {rand(u"Comunicare în limba română"_s, u"Limbă şi comunicare"_s, u"TC"_s, an == 0 ? 5 : 7, an == 0 ? 5 : 7),
                   rand(u"Matematică"_s, u"Matematică şi ştiinţe"_s, u"TC"_s, 3, 4),
                   rand(u"Educaţie fizică"_s, u"Educaţie fizică"_s, u"TC"_s, 2, 2),
                   rand(u"Curriculum la decizia şcolii"_s, u"CDŞ"_s, u"CD"_s, 0, 1)};
    } else if (an <= 8) {
        plan = {{u"emitent"_s, u"OMENCS"_s}, {u"numar"_s, u"3590"_s}, {u"an_act"_s, u"2016"_s},
                {u"anexa"_s, u"2"_s}, {u"nivel"_s, u"Gimnazial"_s}};
        // Two rows depend on the year: Romanian has 5 hours in year 8 and 4 before, and history
        // has a minimum of 1 in year 5 and 2 after. For year 5 the rows add up to 14 at least and
        // 16.5 at most.
        alocari = {rand(u"Limba şi literatura română"_s, u"Limbă şi comunicare"_s, u"TC"_s, an == 8 ? 5 : 4, an == 8 ? 5 : 4),
                   rand(u"Limba engleză"_s, u"Limbă şi comunicare"_s, u"TC"_s, 2, 2),
                   rand(u"Limba franceză"_s, u"Limbă şi comunicare"_s, u"TC"_s, 2, 2),
                   rand(u"Matematică"_s, u"Matematică şi ştiinţe"_s, u"TC"_s, 4, 4),
                   rand(u"Istorie"_s, u"Om şi societate"_s, u"TC"_s, an == 5 ? 1 : 2, 2),
                   rand(u"Geografie"_s, u"Om şi societate"_s, u"TC"_s, 1, 1),
                   rand(u"Curriculum la decizia şcolii"_s, u"CDŞ"_s, u"CD"_s, 0, 1.5)};
    } else {
        plan = {{u"emitent"_s, u"OMECT"_s}, {u"numar"_s, u"5347"_s}, {u"an_act"_s, u"2009"_s}, {u"anexa"_s, u""_s},
                {u"nivel"_s, u"Liceal"_s}, {u"filiera"_s, u"Teoretică"_s}, {u"profil"_s, u"Real"_s},
                {u"specializare"_s, u"Matematică-informatică"_s}};
        alocari = {rand(u"Limba şi literatura română"_s, u"Limbă şi comunicare"_s, u"TC"_s, 3, 4),
                   rand(u"Matematică"_s, u"Matematică şi ştiinţe"_s, u"TC"_s, 4, 4),
                   rand(u"Geografie"_s, u"Om şi societate"_s, u"TC"_s, 1, 2)};
    }
    return QJsonObject{{u"plan"_s, plan}, {u"alocari"_s, alocari}, {u"an_studiu"_s, an}};
}

// The plan a request names, or the answer without one.
QJsonObject planPentruInc(const QString &clasa, const QString &anText)
{
    // Nursery groups are sorted out first and get an explanation; the other cases without a plan
    // return just a null "plan".
    if (clasa.trimmed().toLower().startsWith(u"grupa"_s))
        return QJsonObject{{u"plan"_s, QJsonValue()}, {u"prescolar"_s, true},
                           {u"mesaj"_s, u"Grupele de creşă şi grădiniţă nu au plan-cadru pe discipline."_s}};
    bool ok = false;
    int an = anText.toInt(&ok);
    // A readable year wins over the class name. Without one, as when comparaClasaInc passes an
    // empty text, the year is taken from the name.
    if (!ok) {
        const std::optional<int> dinNume = anDinClasaInc(clasa);
        if (!dinNume)
            return QJsonObject{{u"plan"_s, QJsonValue()}};
        an = *dinNume;
    }
    // "XIII" is recognised as 13 by the name reader but falls outside this range, so it gets no
    // plan.
    if (an < 0 || an > 12)
        return QJsonObject{{u"plan"_s, QJsonValue()}};
    return planDemoInc(an);
}

// Returns the plan alone. FullyDecoded matters for class names, which may hold spaces or letters
// that arrive percent-encoded.
Reply planCadruInc(Request &r, const ContextInc &)
{
    return Reply::ok(planPentruInc(r.query.queryItemValue(u"clasa"_s, QUrl::FullyDecoded),
                                   r.query.queryItemValue(u"an_studiu"_s)));
}

// The class's allocated hours per discipline, across the unit's chairs, against its plan.
Reply comparaClasaInc(Request &r, const ContextInc &ctx)
{
    const QString clasa = r.query.queryItemValue(u"clasa"_s, QUrl::FullyDecoded).trimmed();
    const int cod = r.query.queryItemValue(u"cod_clasa"_s).toInt();
    QJsonObject raspuns = planPentruInc(clasa, {});
    // Without a plan there is nothing to compare, so the answer goes out as it is, with no
    // "comparatie" key.
    if (!raspuns.value(u"plan"_s).isObject())
        return Reply::ok(raspuns);
    // A list of pairs rather than a hash keeps the order in which disciplines are met, and with it
    // the order of the rows outside the plan.
    QList<std::pair<QString, double>> alocat;
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    for (const QJsonValue &cv : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = cv.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) != ctx.unitate || intInc(c.value(u"id_an_scolar"_s)) != an)
            continue;
        for (const QString &l : {u"curs"_s, u"cds"_s}) {
            for (const QJsonValue &dv : c.value(l).toArray()) {
                const QJsonObject d = dv.toObject();
                for (const QJsonValue &k : d.value(u"clase_lista"_s).toArray()) {
                    const QJsonObject cl = k.toObject();
                    // A positive code decides alone, whatever the class is called. Otherwise the
                    // trimmed names must be equal, including case.
                    const bool aceeasi = cod > 0 ? intInc(cl.value(u"siiir"_s)) == cod
                                                 : cl.value(u"litera"_s).toString().trimmed() == clasa;
                    if (!aceeasi)
                        continue;
                    // All CDS disciplines are added together under one name, which must be spelled
                    // exactly like the plan row in planDemoInc; otherwise their hours would land
                    // outside the plan.
                    const QString nume = l == u"cds" ? u"Curriculum la decizia şcolii"_s : d.value(u"disciplina"_s).toString();
                    auto it = std::find_if(alocat.begin(), alocat.end(), [&](const auto &p) { return p.first == nume; });
                    if (it == alocat.end())
                        alocat.append({nume, numarInc(cl.value(u"ore_tc"_s))});
                    else
                        it->second += numarInc(cl.value(u"ore_tc"_s));
                }
            }
        }
    }
    QJsonArray linii;
    double minT = 0;
    double maxT = 0;
    double rep = 0;
    QStringList inPlan;
    for (const QJsonValue &v : raspuns.value(u"alocari"_s).toArray()) {
        const QJsonObject a = v.toObject();
        const QString nume = a.value(u"denumire"_s).toString();
        inPlan.append(nume);
        const double mn = a.value(u"ore_min"_s).toDouble();
        const double mx = a.value(u"ore_max"_s).toDouble();
        minT += mn;
        maxT += mx;
        auto it = std::find_if(alocat.begin(), alocat.end(), [&](const auto &p) { return p.first == nume; });
        // A discipline nobody teaches counts as 0 hours but still gets its row.
        const double ore = it == alocat.end() ? 0 : it->second;
        rep += ore;
        // With a plan of 4 to 4 hours, 0 gives "lipsa", 3 "sub", 4 "ok" and 5 "peste". Where the
        // minimum is 0, having no hours is "ok", so optional rows are not reported as missing.
        QString stare = u"ok"_s;
        if (ore == 0 && mn > 0)
            stare = u"lipsa"_s;
        else if (ore < mn)
            stare = u"sub"_s;
        else if (ore > mx)
            stare = u"peste"_s;
        linii.append(QJsonObject{{u"disciplina"_s, nume}, {u"tip"_s, a.value(u"tip"_s)}, {u"ore_min"_s, mn},
                                 {u"ore_max"_s, mx}, {u"ore_repartizate"_s, ore}, {u"stare"_s, stare}});
    }
    QJsonArray inAfara;
    for (const auto &p : alocat) {
        // What the plan does not know is listed apart, but its hours still join the total.
        // total_repartizat thus covers all hours allocated to the class, not just those in the
        // plan.
        if (!inPlan.contains(p.first)) {
            inAfara.append(QJsonObject{{u"disciplina"_s, p.first}, {u"ore"_s, p.second}});
            rep += p.second;
        }
    }
    raspuns.insert(u"comparatie"_s, QJsonObject{{u"linii"_s, linii}, {u"total_plan_min"_s, minT},
                                                 {u"total_plan_max"_s, maxT}, {u"total_repartizat"_s, rep},
                                                 {u"in_afara_planului"_s, inAfara}});
    return Reply::ok(raspuns);
}

// ---- formations of study (their handlers: incadrare_formatiuni.cpp)

QJsonObject documentInc(const Request &r)
{
    return r.store->document(kDocInc);
}

// Changes one top-level key by reading the document, altering the copy and storing it whole, so
// the other keys are kept. A value derived from an older read overwrites whatever that key holds
// now.
void seteazaCheieInc(Request &r, const QString &cheie, const QJsonValue &valoare)
{
    QJsonObject doc = documentInc(r);
    doc.insert(cheie, valoare);
    r.store->setDocument(kDocInc, doc);
}
// ---- archive of allocation projects

QJsonArray arhivaUnitateInc(const Request &r, int unitate)
{
    // The archive is an object keyed by the unit number as text; a unit without an entry gives an
    // empty list.
    return documentInc(r).value(u"arhiva"_s).toObject().value(QString::number(unitate)).toArray();
}

void salveazaArhivaInc(Request &r, int unitate, const QJsonArray &lista)
{
    // The complete object is read again first, so that replacing one unit's list leaves the other
    // units' archives in place.
    QJsonObject toate = documentInc(r).value(u"arhiva"_s).toObject();
    toate.insert(QString::number(unitate), lista);
    seteazaCheieInc(r, u"arhiva"_s, toate);
}

// Position of the year's row, or -1. arhiveazaProiectInc keeps one row per year, so the first
// match is enough.
int indexArhivaAnInc(const QJsonArray &lista, int an)
{
    for (int i = 0; i < lista.size(); ++i)
        if (intInc(lista.at(i).toObject().value(u"id_an_scolar"_s)) == an)
            return i;
    return -1;
}

// Returns vacant posts first, then reserved ones, for one unit and year. It counts chairs, not
// persons: the vacant post held by three chairs gives 3. A chair whose person is missing adds to
// neither.
std::pair<int, int> posturiFictiveInc(const Request &r, int unitate, int an)
{
    int vacante = 0;
    int rezervate = 0;
    const QJsonArray persoane = listaInc(r, u"persoane"_s);
    for (const QJsonValue &v : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) != unitate || intInc(c.value(u"id_an_scolar"_s)) != an)
            continue;
        const int idx = indexPersoanaInc(persoane, intInc(c.value(u"id_cadre"_s)));
        const QJsonObject p = idx >= 0 ? persoane.at(idx).toObject() : QJsonObject{};
        vacante += p.value(u"post_vacant"_s).toBool() ? 1 : 0;
        rezervate += p.value(u"post_rezervat"_s).toBool() ? 1 : 0;
    }
    return {vacante, rezervate};
}

Reply arhivaVerificaInc(Request &r, const ContextInc &ctx)
{
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    const QJsonArray lista = arhivaUnitateInc(r, ctx.unitate);
    const int i = indexArhivaAnInc(lista, an);
    const auto [vacante, rezervate] = posturiFictiveInc(r, ctx.unitate, an);
    // A verdict set for the demo overrides the one the archive gives.
    QString verdict = documentInc(r).value(u"arhiva_verdict"_s).toString();
    // The data alone lead to two verdicts, by whether the year already has a row. "pare_fisa" can
    // come just from the stored override, and an unknown override gets the last message below.
    if (verdict.isEmpty())
        verdict = i < 0 ? u"prima_generare"_s : u"rescriere"_s;
    QString mesaj;
    if (verdict == u"prima_generare")
        mesaj = u"Nu există încă un proiect arhivat pentru acest an."_s;
    else if (verdict == u"pare_fisa")
        mesaj = u"Încadrarea nu mai are posturi vacante sau rezervate: pare deja lucrată pentru fişa de încadrare."_s;
    else
        mesaj = u"Pentru acest an există deja un proiect arhivat."_s;
    QJsonObject raspuns{{u"verdict"_s, verdict}, {u"mesaj"_s, mesaj},
                        {u"acum"_s, QJsonObject{{u"vacante"_s, vacante}, {u"rezervate"_s, rezervate}}}};
    // The archived counts are sent beside the current ones, but only if the row has them; a row
    // without "nr_vacante" leaves the key out.
    if (i >= 0 && lista.at(i).toObject().contains(u"nr_vacante"_s)) {
        const QJsonObject rand = lista.at(i).toObject();
        raspuns.insert(u"arhiva"_s, QJsonObject{{u"nr_vacante"_s, rand.value(u"nr_vacante"_s)},
                                                {u"nr_rezervate"_s, rand.value(u"nr_rezervate"_s)}});
    }
    return Reply::ok(raspuns);
}

Reply arhivaListaInc(Request &r, const ContextInc &ctx)
{
    return Reply::ok(QJsonObject{{u"arhiva"_s, arhivaUnitateInc(r, ctx.unitate)}});
}

// The document is made from the archive row when asked for, as the archive keeps data about the
// project and not its bytes.
QByteArray pdfArhivaInc(const QJsonObject &rand)
{
    return pdfLinii({u"PROIECT DE INCADRARE (arhivat)"_s, u"Anul scolar "_s + rand.value(u"an_scolar"_s).toString(),
                     u"Generat la "_s + rand.value(u"generat_la"_s).toString()});
}

Reply arhivaPdfInc(Request &r, const ContextInc &ctx)
{
    const QJsonArray lista = arhivaUnitateInc(r, ctx.unitate);
    // The year is read from "id_an_scolar_cerut", a different key than in the other archive
    // requests.
    const int i = indexArhivaAnInc(lista, r.query.queryItemValue(u"id_an_scolar_cerut"_s).toInt());
    if (i < 0)
        return Reply::fail(u"Nu există document arhivat pentru anul cerut."_s);
    // The PDF travels inside the JSON reply as base64 text, unlike the document scripts, which
    // return the raw bytes.
    return Reply::ok(QJsonObject{
        {u"pdf_base64"_s, QString::fromLatin1(pdfArhivaInc(lista.at(i).toObject()).toBase64())}});
}

Reply arhivaStergeInc(Request &r, const ContextInc &ctx)
{
    const int id = intInc(r.object().value(u"id"_s));
    const QJsonObject toate = documentInc(r).value(u"arhiva"_s).toObject();
    // All units are searched, so that a row of another unit can be told apart from one that does
    // not exist. The loop runs over a copy and returns right after saving, so the change does not
    // disturb it.
    for (auto it = toate.begin(); it != toate.end(); ++it) {
        QJsonArray lista = it.value().toArray();
        for (int i = 0; i < lista.size(); ++i) {
            if (intInc(lista.at(i).toObject().value(u"id"_s)) != id)
                continue;
            if (it.key().toInt() != ctx.unitate)
                return Reply::fail(u"Documentul nu aparţine unităţii dvs."_s, 403);
            lista.removeAt(i);
            salveazaArhivaInc(r, ctx.unitate, lista);
            return Reply::ok();
        }
    }
    return Reply::fail(u"Documentul nu există în arhivă."_s);
}

// A generated project is archived: one row per year, rewritten by every generation.
void arhiveazaProiectInc(Request &r, int unitate, int an, qint64 octeti)
{
    // Called by documentScriptInc. Generating again updates the year's row, so the archive does
    // not grow with repeated prints.
    QJsonArray lista = arhivaUnitateInc(r, unitate);
    const int i = indexArhivaAnInc(lista, an);
    const QString acum = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm"_s);
    const auto [vacante, rezervate] = posturiFictiveInc(r, unitate, an);
    // "prima_generare" is set on the new row alone and survives later generations. The id is
    // requested over the archives of all units, because arhivaStergeInc looks a row up by id
    // without knowing the unit.
    QJsonObject rand = i >= 0 ? lista.at(i).toObject()
                              : QJsonObject{{u"id"_s, r.store->nextId(u"incadrare_arhiva"_s, documentInc(r).value(u"arhiva"_s), u"id"_s, 1101)},
                                            {u"id_an_scolar"_s, an}, {u"tip"_s, u"incadrare_proiect"_s},
                                            {u"prima_generare"_s, acum}, {u"nr_generari"_s, 0}};
    // The label follows from the year id: 5 gives "2025/2026". An existing label is kept.
    if (!rand.contains(u"an_scolar"_s))
        rand.insert(u"an_scolar"_s, QString(QString::number(2020 + an) + u'/' + QString::number(2021 + an)));
    rand.insert(u"generat_la"_s, acum);
    // A new row starts at 0, so the first generation stores 1 and each later one adds 1.
    rand.insert(u"nr_generari"_s, intInc(rand.value(u"nr_generari"_s)) + 1);
    rand.insert(u"octeti"_s, octeti);
    // These counts record the allocation as it is at this generation; arhivaVerificaInc later
    // returns them next to the current ones.
    rand.insert(u"nr_vacante"_s, vacante);
    rand.insert(u"nr_rezervate"_s, rezervate);
    // A new year goes to the front of the list, while a rewritten one keeps its place.
    if (i >= 0)
        lista.replace(i, rand);
    else
        lista.prepend(rand);
    salveazaArhivaInc(r, unitate, lista);
}

// Reads a file from the program's Qt resources. If it cannot be opened the result is an empty
// array, not an error, and the caller sends it on as it is.
QByteArray fisierDemoInc(const QString &nume)
{
    QFile f(u":/demo/"_s + nume);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both document scripts: the unit and county must be the token's.
Reply documentScriptInc(Request &r, bool detaliat)
{
    // This path does not pass through contextIncadrare, so session, unit and county are checked
    // here. Refusals carry an "error" key.
    const Session *s = r.session;
    const QString judet = documentInc(r).value(u"judet"_s).toString();
    // A school prints its own unit; the county's HR service any unit of the county.
    const bool mru = s && s->idUnitate <= 0 && s->mod == u"mru";
    if (!s || s->tip != u"veridan3" || (s->idUnitate <= 0 && !mru))
        return Reply::json(QJsonObject{{u"error"_s, u"Acces interzis."_s}}, 403);
    const int unitate = r.query.queryItemValue(u"id_unitate"_s).toInt();
    // An HR account needs a unit from the county's register, a school exactly its own. In both
    // cases the county in the query, the one in the session and the one of the document must
    // agree.
    if ((mru ? !unitateJudetInc(r, unitate) : unitate != s->idUnitate)
        || r.query.queryItemValue(u"judet"_s).compare(s->judet, Qt::CaseInsensitive) != 0
        || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::json(QJsonObject{{u"error"_s, u"Unitatea sau judeţul nu sunt ale contului."_s}}, 403);
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    if (an <= 0)
        return Reply::json(QJsonObject{{u"error"_s, u"Anul şcolar lipseşte."_s}});
    // The detailed script fixes its own type and ignores the one in the query, so it can never
    // trigger the archiving below.
    const QString tip = detaliat ? u"incadrare_detaliat"_s : r.query.queryItemValue(u"tip"_s);
    const bool xlsx = r.query.queryItemValue(u"format"_s) == u"xlsx";
    const QByteArray fisier = fisierDemoInc(xlsx ? u"raport_demo.xlsx"_s : u"raport_demo.pdf"_s);
    // Archived are just project PDFs printed by a school. An xlsx export or a print by the HR
    // service leaves the archive unchanged, so reading a unit does not alter its history.
    if (tip == u"incadrare_proiect" && !xlsx && !mru)
        arhiveazaProiectInc(r, s->idUnitate, an, fisier.size());
    return Reply::bytes(fisier, xlsx ? QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
                                     : QByteArray("application/pdf"));
}

// Adapters that fix the flag, so that both scripts can be registered as plain handlers taking just
// the request.
Reply documentIncadrareInc(Request &r) { return documentScriptInc(r, false); }
Reply documentDetaliatInc(Request &r) { return documentScriptInc(r, true); }

} // namespace incadrare

using namespace incadrare;

// Binds the actions of the area script to their handlers. The choice between citire and scriere is
// what keeps the inspectorate out of a write, so a new action that changes data belongs under
// scriere.
void registerIncadrareHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"incadrare/incadrare_api.php");
    // Wraps a read handler. The inner lambda captures the function pointer by value, so it stays
    // usable after this function returns, and a fresh context is made for each request.
    const auto citire = [](Reply (*f)(Request &, const ContextInc &)) {
        return [f](Request &r) {
            ContextInc ctx;
            if (auto refuz = contextIncadrare(r, false, &ctx))
                return *refuz;
            return f(r, ctx);
        };
    };
    // The same wrapper with the write flag set: contextIncadrare then refuses sessions without a
    // unit before the handler runs.
    const auto scriere = [](Reply (*f)(Request &, const ContextInc &)) {
        return [f](Request &r) {
            ContextInc ctx;
            if (auto refuz = contextIncadrare(r, true, &ctx))
                return *refuz;
            return f(r, ctx);
        };
    };
    server.on(cale, u"lookups"_s, citire(lookupsInc));
    server.on(cale, u"catedre_lista"_s, citire(catedreListaInc));
    server.on(cale, u"catedra_get"_s, citire(catedraGetInc));
    server.on(cale, u"norme_unitate"_s, citire(normeInc));
    server.on(cale, u"formatiuni_lista"_s, citire(formatiuniListaInc));
    server.on(cale, u"formatiuni_surse"_s, citire(formatiuniSurseInc));
    server.on(cale, u"formatiune_plan"_s, citire(formatiunePlanInc));
    server.on(cale, u"formatiune_salveaza"_s, scriere(formatiuneSalveazaInc));
    server.on(cale, u"formatiune_sterge"_s, scriere(formatiuneStergeInc));
    server.on(cale, u"formatiuni_leaga"_s, scriere(formatiuniLeagaInc));
    // The preview reads; the confirmed take-over checks the write rights itself.
    server.on(cale, u"formatiuni_preia"_s, citire(formatiuniPreiaInc));
    server.on(cale, u"arhiva_verifica"_s, citire(arhivaVerificaInc));
    server.on(cale, u"arhiva_lista"_s, citire(arhivaListaInc));
    server.on(cale, u"arhiva_pdf"_s, citire(arhivaPdfInc));
    server.on(cale, u"arhiva_sterge"_s, scriere(arhivaStergeInc));
    // The document scripts have paths of their own and an empty action. They are registered
    // without a wrapper, since documentScriptInc checks access itself.
    server.on(scriptPath(u"incadrare_pdf.php"), QString(), documentIncadrareInc);
    server.on(scriptPath(u"incadrare_pdf_detaliat.php"), QString(), documentDetaliatInc);
    server.on(cale, u"cadre_lista"_s, citire(cadreListaInc));
    server.on(cale, u"cadru_get"_s, citire(cadruGetInc));
    server.on(cale, u"catedra_salveaza"_s, scriere(catedraSalveazaInc));
    server.on(cale, u"catedra_sterge"_s, scriere(catedraStergeInc));
    server.on(cale, u"cadru_salveaza"_s, scriere(cadruSalveazaInc));
    server.on(cale, u"cadru_adauga"_s, scriere(cadruAdaugaInc));
    server.on(cale, u"spec_salveaza"_s, scriere(specSalveazaInc));
    server.on(cale, u"spec_sterge"_s, scriere(specStergeInc));
    server.on(cale, u"curs_salveaza"_s, scriere(cursSalveazaInc));
    server.on(cale, u"curs_sterge"_s, scriere(cursStergeInc));
    server.on(cale, u"cds_salveaza"_s, scriere(cdsSalveazaInc));
    server.on(cale, u"cds_sterge"_s, scriere(cdsStergeInc));
    server.on(cale, u"clasa_salveaza"_s, scriere(clasaSalveazaInc));
    server.on(cale, u"clasa_sterge"_s, scriere(clasaStergeInc));
    server.on(cale, u"obs_post_salveaza"_s, scriere(obsPostSalveazaInc));
    server.on(cale, u"obs_post_sterge"_s, scriere(obsPostStergeInc));
    server.on(cale, u"plan_cadru"_s, citire(planCadruInc));
    server.on(cale, u"compara_clasa"_s, citire(comparaClasaInc));
}

} // namespace demo
