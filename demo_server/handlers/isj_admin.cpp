/*
 * Serves the county inspectorate administrator from one JSON document: accounts, monthly allowance
 * lists and allowance modules. Requests pass through doarIsjAdmin, which checks the session before
 * the handler runs. Reading handlers work their answers out of the document afresh; writing
 * handlers take a copy, change the nested arrays, put these back level by level and save the
 * document as a whole, so an early failure leaves the stored data as it was. Ids and flags may be
 * text or numbers, which is why comparisons mostly go through intIsjAdmin.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

// The inspectorate administrator: the inspectorate's accounts, the units' monthly
// support-allowance lists (counts worked out from the children kept in data/isj_admin.json)
// with their locks, and the allowance modules. Passwords are never kept or sent back: an
// account only remembers that one was set.
namespace demo {
namespace {

const QString kDocIsjAdmin = u"isj_admin"_s;

// Returned by value: edits stay in the caller's copy until salveazaIsjAdmin is called.
QJsonObject docIsjAdmin(const Request &r)
{
    return r.store->document(kDocIsjAdmin);
}

void salveazaIsjAdmin(Request &r, const QJsonObject &doc)
{
    r.store->setDocument(kDocIsjAdmin, doc);
}

// Wraps a handler so that it runs only for a session of the right type and module, bound to no
// unit (idUnitate 0) and to the county named in the document, letter case aside. The test is made
// on each request, since both the session and the document are read inside the lambda.
Handler doarIsjAdmin(Reply (*f)(Request &))
{
    return [f](Request &r) {
        const Session *s = r.session;
        if (!s || s->tip != u"veridan3" || s->mod != u"isjAdmin" || s->idUnitate != 0
            || s->judet.compare(docIsjAdmin(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
            return Reply::fail(u"Doar administratorul ISJ al județului are acces."_s, 403);
        return f(r);
    };
}

// Reads 12 and "12" alike. Missing, null or unreadable values give 0, which callers treat as "no
// id".
int intIsjAdmin(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// ---- accounts

Reply utilizatoriIsjAdmin(Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : docIsjAdmin(r).value(u"utilizatori"_s).toArray()) {
        QJsonObject c = v.toObject();
        // Removed from the copy being sent; the stored account keeps its marker.
        c.remove(u"are_parola"_s);
        out.append(c);
    }
    return Reply::ok(QJsonObject{{u"utilizatori"_s, out}});
}

// Brings a flag to the text form used in the accounts: 1 and "1" give "1", anything else "0". A
// JSON true also gives "0", because toInt converts numbers only.
QString flagIsjAdmin(const QJsonValue &v)
{
    return intIsjAdmin(v) == 1 ? u"1"_s : u"0"_s;
}

// Creates an account when the id is 0 or missing, otherwise updates the one with that id. The
// listed fields are replaced from the request, so a caller must send them all: an omitted text
// becomes empty and an omitted flag "0".
Reply salveazaContIsjAdmin(Request &r)
{
    const QJsonObject b = r.object();
    const int id = intIsjAdmin(b.value(u"id_users2"_s));
    const QString user = b.value(u"userul2"_s).toString().trimmed();
    if (user.isEmpty())
        return Reply::fail(u"Numele de utilizator lipsește."_s);
    QJsonObject doc = docIsjAdmin(r);
    QJsonArray conturi = doc.value(u"utilizatori"_s).toArray();
    qsizetype poz = -1;
    for (qsizetype i = 0; i < conturi.size(); ++i) {
        const QJsonObject c = conturi.at(i).toObject();
        const int idC = intIsjAdmin(c.value(u"id_users2"_s));
        // The account being edited is left out of the name check, so it can keep its name or
        // change its case from "ana" to "Ana". On any other account the same name in any case is a
        // duplicate.
        if (idC == id && id != 0)
            poz = i;
        else if (c.value(u"userul2"_s).toString().compare(user, Qt::CaseInsensitive) == 0)
            return Reply::fail(u"Există deja un cont cu acest utilizator."_s);
    }
    if (id != 0 && poz < 0)
        return Reply::fail(u"Contul nu există."_s);
    QJsonObject c = poz >= 0 ? conturi.at(poz).toObject() : QJsonObject{};
    const QString parola = b.value(u"parola"_s).toString();
    // The built-in account is known by its stored flag, not by its name. Its name is compared
    // exactly, so even a change of case is refused, and it cannot be made invalid; its other
    // fields remain editable.
    if (poz >= 0 && c.value(u"este_admin"_s).toString() == u"1") {
        if (user != c.value(u"userul2"_s).toString())
            return Reply::fail(u"Contul „admin” nu se redenumește."_s);
        if (flagIsjAdmin(b.value(u"valid"_s)) != u"1")
            return Reply::fail(u"Contul „admin” rămâne valid."_s);
    }
    if (poz < 0 && parola.size() < 6)
        return Reply::fail(u"Parola trebuie să aibă cel puțin 6 caractere."_s);
    if (poz < 0) {
        // The id is kept as text, and "este_admin" is set here and never taken from the request,
        // so a saved account cannot become the built-in one.
        c.insert(u"id_users2"_s, QString::number(r.store->nextId(u"isj_utilizatori"_s, conturi, u"id_users2"_s, 1)));
        c.insert(u"este_admin"_s, u"0"_s);
    }
    c.insert(u"userul2"_s, user);
    for (const QString &k : {u"numele"_s, u"prenumele"_s, u"telefon"_s, u"email"_s})
        c.insert(k, b.value(k).toString());
    for (const QString &k : {u"valid"_s, u"mru"_s, u"curriculum"_s, u"conta"_s})
        c.insert(k, flagIsjAdmin(b.value(k)));
    // The text of the password goes no further than this test. On an update an empty one leaves
    // the marker as it was.
    if (!parola.isEmpty())
        c.insert(u"are_parola"_s, true);
    if (poz >= 0)
        conturi.replace(poz, c);
    else
        conturi.append(c);
    doc.insert(u"utilizatori"_s, conturi);
    salveazaIsjAdmin(r, doc);
    return Reply::ok(QJsonObject{{u"id_users2"_s, c.value(u"id_users2"_s)}});
}

// ---- support-allowance lists

struct Cifre
{
    // Totals for one group of children, a month or a unit within a month; numaraIsjAdmin adds one
    // child at a time.
    int copii = 0;
    int completati = 0;
    int blocati = 0;
    int nemotivate = 0;
    // Distinct unit codes: three children with codes A, A and B count as 2 schools.
    QSet<QString> scoli;
};

void numaraIsjAdmin(Cifre &c, const QJsonObject &e)
{
    ++c.copii;
    // Only an explicit null means not filled in; a total of 0 counts as completed. The negated
    // test adds 1 or 0.
    c.completati += !e.value(u"total"_s).isNull();
    c.blocati += e.value(u"blocat"_s).toBool();
    c.nemotivate += e.value(u"nemotivate"_s).toInt();
    c.scoli.insert(e.value(u"cod"_s).toString());
}

// Puts the counts over a copy of the month or unit, replacing stored keys of the same name.
// "blocati" goes out as text while the others are numbers; the number of schools is left to
// luniIsjAdmin.
QJsonObject cuCifre(QJsonObject o, const Cifre &c)
{
    o.insert(u"copii"_s, c.copii);
    o.insert(u"completati"_s, c.completati);
    o.insert(u"blocati"_s, QString::number(c.blocati));
    o.insert(u"nemotivate"_s, c.nemotivate);
    return o;
}

// Fits both the children and the rows of "luni", since both carry "id_anull" and "luna", as text
// or as numbers.
bool dinLunaIsjAdmin(const QJsonObject &e, int idAnull, int luna)
{
    return intIsjAdmin(e.value(u"id_anull"_s)) == idAnull && intIsjAdmin(e.value(u"luna"_s)) == luna;
}

Reply luniIsjAdmin(Request &r)
{
    const QJsonObject doc = docIsjAdmin(r);
    QJsonArray out;
    for (const QJsonValue &v : doc.value(u"luni"_s).toArray()) {
        const QJsonObject l = v.toObject();
        Cifre c;
        // Walks all the children again for each month. A month without children is still listed,
        // with zeros, unlike the units in unitatiIsjAdmin.
        for (const QJsonValue &e : doc.value(u"elevi"_s).toArray())
            if (dinLunaIsjAdmin(e.toObject(), intIsjAdmin(l.value(u"id_anull"_s)), intIsjAdmin(l.value(u"luna"_s))))
                numaraIsjAdmin(c, e.toObject());
        QJsonObject o = cuCifre(l, c);
        o.insert(u"scoli"_s, int(c.scoli.size()));
        out.append(o);
    }
    return Reply::ok(QJsonObject{{u"luni"_s, out}});
}

Reply unitatiIsjAdmin(Request &r)
{
    const QJsonObject doc = docIsjAdmin(r);
    const int idAnull = r.query.queryItemValue(u"id_anull"_s).toInt();
    const int luna = r.query.queryItemValue(u"luna"_s).toInt();
    QJsonArray out;
    for (const QJsonValue &u : doc.value(u"unitati"_s).toArray()) {
        const QJsonObject unit = u.toObject();
        Cifre c;
        for (const QJsonValue &v : doc.value(u"elevi"_s).toArray()) {
            const QJsonObject e = v.toObject();
            // The codes are compared as JSON values, so type and case must agree.
            if (dinLunaIsjAdmin(e, idAnull, luna) && e.value(u"cod"_s) == unit.value(u"cod"_s))
                numaraIsjAdmin(c, e);
        }
        // A unit with no child in the chosen month is left out of the answer.
        if (c.copii == 0)
            continue;
        QJsonObject o = cuCifre(unit, c);
        // A unit without an account here comes with no id at all.
        if (intIsjAdmin(unit.value(u"id_unit_sc"_s)) == 0)
            o.remove(u"id_unit_sc"_s);
        out.append(o);
    }
    return Reply::ok(QJsonObject{{u"unitati"_s, out}});
}

// Lists the children of one month, either for one unit or, with "anexa2" set to 1, for the whole
// county. In the county list each child also gets its unit's name and the month's text, because
// the rows then come from several units.
Reply eleviIsjAdmin(Request &r)
{
    const QJsonObject doc = docIsjAdmin(r);
    const int idAnull = r.query.queryItemValue(u"id_anull"_s).toInt();
    const int luna = r.query.queryItemValue(u"luna"_s).toInt();
    const bool anexa = r.query.queryItemValue(u"anexa2"_s) == u"1";
    const int idUnit = r.query.queryItemValue(u"id_unit_sc"_s).toInt();
    const QString cod = r.query.queryItemValue(u"cod"_s);
    if (!anexa && idUnit <= 0 && cod.isEmpty())
        return Reply::fail(u"Alegeți unitatea."_s);
    // Stays empty if the month is not in "luni"; otherwise it joins the name and the year, such as
    // "martie 2024".
    QString lunaText;
    for (const QJsonValue &v : doc.value(u"luni"_s).toArray())
        if (dinLunaIsjAdmin(v.toObject(), idAnull, luna))
            lunaText = v.toObject().value(u"denumire"_s).toString() + u' ' + v.toObject().value(u"anul"_s).toString();
    QHash<QString, QString> numeUnitati;
    for (const QJsonValue &u : doc.value(u"unitati"_s).toArray())
        numeUnitati.insert(u.toObject().value(u"cod"_s).toString(), u.toObject().value(u"unitate"_s).toString());
    QJsonArray out;
    for (const QJsonValue &v : doc.value(u"elevi"_s).toArray()) {
        QJsonObject e = v.toObject();
        if (!dinLunaIsjAdmin(e, idAnull, luna))
            continue;
        // The unit id takes precedence: with id 12 and a code both given, only the id is compared.
        // The code serves the units that have no id.
        if (!anexa && (idUnit > 0 ? intIsjAdmin(e.value(u"id_unit_sc"_s)) != idUnit : e.value(u"cod"_s) != cod))
            continue;
        if (anexa) {
            e.insert(u"unitate"_s, numeUnitati.value(e.value(u"cod"_s).toString()));
            e.insert(u"luna_text"_s, lunaText);
        }
        out.append(e);
    }
    return Reply::ok(QJsonObject{{u"elevi"_s, out}});
}

// Locks or unlocks a month's list, for one unit or for the whole county, by setting the flag on
// each child concerned.
Reply blocheazaIsjAdmin(Request &r)
{
    const QJsonObject b = r.object();
    // A strict type test, since toBool would turn a text or a number into false and unlock the
    // list.
    if (!b.value(u"blocat"_s).isBool())
        return Reply::fail(u"„blocat” trebuie să fie true sau false."_s);
    const bool blocat = b.value(u"blocat"_s).toBool();
    const int idAnull = intIsjAdmin(b.value(u"id_anull"_s));
    const int luna = intIsjAdmin(b.value(u"luna"_s));
    // Leaving the key out means all units. A key that is present but unreadable gives 0, not "no
    // filter", so it does not widen the change to the whole month.
    const std::optional<int> unit =
        b.contains(u"id_unit_sc"_s) ? std::optional<int>(intIsjAdmin(b.value(u"id_unit_sc"_s))) : std::nullopt;
    QJsonObject doc = docIsjAdmin(r);
    QJsonArray elevi = doc.value(u"elevi"_s).toArray();
    int schimbate = 0;
    for (qsizetype i = 0; i < elevi.size(); ++i) {
        QJsonObject e = elevi.at(i).toObject();
        if (!dinLunaIsjAdmin(e, idAnull, luna) || (unit && intIsjAdmin(e.value(u"id_unit_sc"_s)) != *unit))
            continue;
        // Children already in the wanted state are not counted, so repeating the same call answers
        // "0".
        if (e.value(u"blocat"_s).toBool() == blocat)
            continue;
        e.insert(u"blocat"_s, blocat);
        elevi.replace(i, e);
        ++schimbate;
    }
    doc.insert(u"elevi"_s, elevi);
    salveazaIsjAdmin(r, doc);
    return Reply::ok(QJsonObject{{u"schimbate"_s, QString::number(schimbate)}});
}

// ---- allowance modules

Reply alocListaIsjAdmin(Request &r)
{
    return Reply::ok(docIsjAdmin(r).value(u"aloc"_s).toObject());
}

// Finds the label by id. An empty result means not found, which alocSalveazaIsjAdmin uses to
// refuse an unknown year or module.
QString etichetaAlocIsjAdmin(const QJsonArray &lista, int id, const QString &cheie)
{
    for (const QJsonValue &v : lista)
        if (intIsjAdmin(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(cheie).toString();
    return {};
}

Reply alocSalveazaIsjAdmin(Request &r)
{
    const QJsonObject b = r.object();
    if (!b.value(u"blocat"_s).isBool())
        return Reply::fail(u"„blocat” trebuie să fie true sau false."_s);
    QJsonObject doc = docIsjAdmin(r);
    QJsonObject aloc = doc.value(u"aloc"_s).toObject();
    QJsonArray randuri = aloc.value(u"randuri"_s).toArray();
    const int id = intIsjAdmin(b.value(u"id"_s));
    const int an = intIsjAdmin(b.value(u"anull"_s));
    const int modul = intIsjAdmin(b.value(u"semestrul"_s));
    // Id 0 adds a row. Any other id changes just the lock of an existing row; the year and module
    // sent along are then ignored.
    if (id == 0) {
        const QString anText = etichetaAlocIsjAdmin(aloc.value(u"ani"_s).toArray(), an, u"an_scolar"_s);
        const QString modulText = etichetaAlocIsjAdmin(aloc.value(u"module"_s).toArray(), modul, u"denumire"_s);
        if (anText.isEmpty() || modulText.isEmpty())
            return Reply::fail(u"Anul sau modulul nu există."_s);
        // A year and module pair may appear once. With year 5 and module 2 listed, "5" and "2" are
        // refused as well, since both sides are read as numbers.
        for (const QJsonValue &v : randuri) {
            const QJsonObject o = v.toObject();
            if (intIsjAdmin(o.value(u"anull"_s)) == an && intIsjAdmin(o.value(u"semestrul"_s)) == modul)
                return Reply::fail(u"Modulul este deja în listă."_s);
        }
        // The labels are copied into the row, so a later change in "ani" or "module" does not
        // reach it. The year and module are kept as text, while "blocat" keeps the boolean checked
        // above.
        randuri.append(QJsonObject{{u"id"_s, r.store->nextId(u"isj_promotii"_s, randuri, u"id"_s, 1)}, {u"anull"_s, QString::number(an)},
                                   {u"semestrul"_s, QString::number(modul)}, {u"an_scolar"_s, anText},
                                   {u"modul"_s, modulText}, {u"blocat"_s, b.value(u"blocat"_s)}});
    } else {
        bool gasit = false;
        for (qsizetype i = 0; i < randuri.size(); ++i) {
            QJsonObject o = randuri.at(i).toObject();
            if (intIsjAdmin(o.value(u"id"_s)) != id)
                continue;
            o.insert(u"blocat"_s, b.value(u"blocat"_s));
            randuri.replace(i, o);
            gasit = true;
        }
        if (!gasit)
            return Reply::fail(u"Modulul nu mai este în listă."_s);
    }
    // Each level is a copy, so the rows go back into "aloc" and "aloc" into the document before
    // saving; skipping either step would lose the change.
    aloc.insert(u"randuri"_s, randuri);
    doc.insert(u"aloc"_s, aloc);
    salveazaIsjAdmin(r, doc);
    return Reply::ok(QJsonObject{{u"ok"_s, true}});
}

Reply alocStergeIsjAdmin(Request &r)
{
    const int id = intIsjAdmin(r.object().value(u"id"_s));
    QJsonObject doc = docIsjAdmin(r);
    QJsonObject aloc = doc.value(u"aloc"_s).toObject();
    // Collects the rows that stay instead of removing in place. If none matched, the handler fails
    // before saving and the stored list is unchanged.
    QJsonArray randuri;
    bool gasit = false;
    for (const QJsonValue &v : aloc.value(u"randuri"_s).toArray()) {
        if (intIsjAdmin(v.toObject().value(u"id"_s)) == id)
            gasit = true;
        else
            randuri.append(v);
    }
    if (!gasit)
        return Reply::fail(u"Modulul nu mai este în listă."_s);
    aloc.insert(u"randuri"_s, randuri);
    doc.insert(u"aloc"_s, aloc);
    salveazaIsjAdmin(r, doc);
    return Reply::ok(QJsonObject{{u"sters"_s, id}});
}

} // namespace

// Access is granted here, action by action: a handler registered without doarIsjAdmin would run
// with no check of the session, as the handlers make none themselves.
void registerIsjAdminHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"isj_admin_utilizatori"_s, doarIsjAdmin(utilizatoriIsjAdmin));
    server.on(scoala, u"isj_admin_salveaza"_s, doarIsjAdmin(salveazaContIsjAdmin));
    server.on(scoala, u"isj_admin_ajpis_luni"_s, doarIsjAdmin(luniIsjAdmin));
    server.on(scoala, u"isj_admin_ajpis_unitati"_s, doarIsjAdmin(unitatiIsjAdmin));
    server.on(scoala, u"isj_admin_ajpis_elevi"_s, doarIsjAdmin(eleviIsjAdmin));
    server.on(scoala, u"isj_admin_ajpis_blocheaza"_s, doarIsjAdmin(blocheazaIsjAdmin));
    server.on(scoala, u"isj_admin_aloc_lista"_s, doarIsjAdmin(alocListaIsjAdmin));
    server.on(scoala, u"isj_admin_aloc_salveaza"_s, doarIsjAdmin(alocSalveazaIsjAdmin));
    server.on(scoala, u"isj_admin_aloc_sterge"_s, doarIsjAdmin(alocStergeIsjAdmin));
}

} // namespace demo
