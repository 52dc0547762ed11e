/*
 * Answers the accounting requests from one JSON document, in which units hold projects, projects
 * hold contracts, and the nomenclatures sit beside them. A handler that changes something edits
 * its own copy and writes it back whole as the last step, so a refusal leaves the store as it was.
 * Ids for new entries come from one counter kept in the document. Saving or deleting a contract
 * also adjusts the usage counts that later decide whether a nomenclature value may be deleted. At
 * registration each handler is wrapped in the same access check.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/xlsx_demo.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The inspectorate's accounting service (data/contabilitate.json): the register of the
// units' funded projects with every change kept, the refusals a real server gives (a unit
// with projects, a project with contracts, a contract with amounts, a value in use), and
// the financial situations worked out from the register's contracts for each period.
namespace demo {
namespace {

const QString kDocContabilitate = u"contabilitate"_s;

QJsonObject docContabilitate(const Request &r)
{
    return r.store->document(kDocContabilitate);
}

void salveazaContabilitate(Request &r, const QJsonObject &doc)
{
    r.store->setDocument(kDocContabilitate, doc);
}

// Lets `f` run only for an accounting session with no unit of its own, in the county the document
// names (letter case ignored); any other request gets a 403. The null test must stay first,
// because the tests after it read through the session pointer. `f` is captured by value since the
// returned handler outlives this call.
Handler doarContabilitate(Reply (*f)(Request &))
{
    return [f](Request &r) {
        const Session *s = r.session;
        if (!s || s->tip != u"veridan3" || s->mod != u"contabilitate" || s->idUnitate != 0
            || s->judet.compare(docContabilitate(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
            return Reply::fail(u"Doar serviciul de contabilitate al județului are acces."_s, 403);
        return f(r);
    };
}

// Reads a whole number sent either as text or as a number: "12" and 12 both give 12. A missing
// member, null or text that is no number gives 0, which the handlers take as "new entry" for an id
// and as "nothing chosen" for a contract's choice.
int intContabilitate(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// True for the text "1" and the number 1 only; a JSON true does not count, nor does a missing
// member.
bool daContabilitate(const QJsonValue &v)
{
    return (v.isString() && v.toString() == u"1") || (v.isDouble() && v.toInt() == 1);
}

// Works out the next id without reserving it: the caller must store it in `ultimul_id` before
// saving, or the next new entry gets the same one. Units, projects, contracts and values share
// this counter. A document without it starts at 1001.
int idNouContabilitate(const QJsonObject &doc)
{
    return doc.value(u"ultimul_id"_s).toInt(1000) + 1;
}

// The order the server writes its nomenclatures in (not the keys' alphabetical one); a list
// it does not name comes after them.
const QStringList &ordineNomenclatoare()
{
    static const QStringList ordine{u"fond"_s, u"agent"_s, u"acord"_s, u"componenta"_s, u"reforma"_s};
    return ordine;
}

QByteArray jsonCompact(const QJsonValue &v)
{
    // A document holds an object or an array: a lone value is written as the one element.
    const QByteArray lista = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of the one-element array, so ["fond"] becomes "fond" with its quotes
    // and escapes kept.
    return lista.mid(1, lista.size() - 2);
}

// Sends the document without its periods, county and id counter, which are removed from this copy
// only. The body is put together as text because the order of the nomenclatures has to survive,
// and a QJsonObject sorts its keys.
Reply registruContabilitate(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    doc.remove(u"perioade"_s);
    doc.remove(u"judet"_s);
    doc.remove(u"ultimul_id"_s);
    if (!doc.value(u"nomenclatoare"_s).isObject())
        return Reply::ok(doc);
    // QJsonObject would write the nomenclatures sorted: they are written member by member.
    const QJsonObject nomenclatoare = doc.take(u"nomenclatoare"_s).toObject();
    QStringList chei;
    // The fixed order goes first and the object's own keys after it; the test drops names the
    // document lacks and those already taken. With the keys acord, coordonator and fond the result
    // is fond, acord, coordonator.
    for (const QString &k : ordineNomenclatoare() + nomenclatoare.keys())
        if (nomenclatoare.contains(k) && !chei.contains(k))
            chei.append(k);
    QByteArray membri;
    for (const QString &k : std::as_const(chei))
        membri += (membri.isEmpty() ? "" : ",") + jsonCompact(k) + ':' + jsonCompact(nomenclatoare.value(k));
    QByteArray date = jsonCompact(doc);
    // Reopens the object by dropping its closing brace, so that one more member can follow:
    // {"a":1} becomes {"a":1 and then {"a":1,"nomenclatoare":{...}}. The comma is left out when no
    // other member remains, as {, would not be valid JSON.
    date.chop(1);
    date += QByteArray(doc.isEmpty() ? "" : ",") + "\"nomenclatoare\":{" + membri + "}}";
    Reply reply;
    reply.body = "{\"success\":true,\"data\":" + date + '}';
    return reply;
}

// ---- units

Reply unitateSalveaza(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const QJsonObject corp = r.object();
    const int id = intContabilitate(corp.value(u"id"_s));
    QJsonArray unitati = doc.value(u"unitati"_s).toArray();
    // An id of 0 adds a unit by moving it from `unitati_de_ales` to `unitati`. The body only says
    // which one, through `id_unit_sc`; the name comes from the stored entry. A unit that is not
    // waiting in that list, for instance because it was already added, is refused.
    if (id == 0) {
        const int idUnitSc = intContabilitate(corp.value(u"id_unit_sc"_s));
        QJsonArray deAles = doc.value(u"unitati_de_ales"_s).toArray();
        for (qsizetype i = 0; i < deAles.size(); ++i) {
            const QJsonObject u = deAles.at(i).toObject();
            if (intContabilitate(u.value(u"id_unit_sc"_s)) != idUnitSc)
                continue;
            const int nou = idNouContabilitate(doc);
            unitati.append(QJsonObject{{u"id"_s, nou}, {u"id_unit_sc"_s, idUnitSc}, {u"unitate"_s, u.value(u"unitate"_s)},
                                       {u"valid"_s, u"1"_s}, {u"proiecte"_s, QJsonArray{}}});
            // Shifts the later elements down, which does not disturb the loop because the function
            // returns in this same turn.
            deAles.removeAt(i);
            doc.insert(u"ultimul_id"_s, nou);
            doc.insert(u"unitati"_s, unitati);
            doc.insert(u"unitati_de_ales"_s, deAles);
            salveazaContabilitate(r, doc);
            return Reply::ok(QJsonObject{{u"id"_s, QString::number(nou)}});
        }
        return Reply::fail(u"Unitatea nu poate fi adăugată."_s);
    }
    for (qsizetype i = 0; i < unitati.size(); ++i) {
        QJsonObject u = unitati.at(i).toObject();
        if (intContabilitate(u.value(u"id"_s)) != id)
            continue;
        // For a unit already in the register only `valid` can change. It is stored as the text "1"
        // or "0", and whatever does not read as 1 becomes "0".
        u.insert(u"valid"_s, QString::number(intContabilitate(corp.value(u"valid"_s)) == 1 ? 1 : 0));
        unitati.replace(i, u);
        doc.insert(u"unitati"_s, unitati);
        salveazaContabilitate(r, doc);
        return Reply::ok(QJsonObject{{u"id"_s, id}});
    }
    return Reply::fail(u"Unitatea nu există."_s);
}

Reply unitateSterge(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const int id = intContabilitate(r.object().value(u"id"_s));
    QJsonArray unitati = doc.value(u"unitati"_s).toArray();
    for (qsizetype i = 0; i < unitati.size(); ++i) {
        const QJsonObject u = unitati.at(i).toObject();
        if (intContabilitate(u.value(u"id"_s)) != id)
            continue;
        // Projects live inside the unit object, so removing the unit would take them and their
        // contracts with it.
        if (!u.value(u"proiecte"_s).toArray().isEmpty())
            return Reply::fail(u"Unitatea are proiecte: se poate doar face invalidă."_s);
        unitati.removeAt(i);
        QJsonArray deAles = doc.value(u"unitati_de_ales"_s).toArray();
        // The unit goes back among those that can be chosen, keeping only its `id_unit_sc` and
        // name. Adding it again therefore gives it a new register id.
        deAles.append(QJsonObject{{u"id_unit_sc"_s, u.value(u"id_unit_sc"_s)}, {u"unitate"_s, u.value(u"unitate"_s)}});
        doc.insert(u"unitati"_s, unitati);
        doc.insert(u"unitati_de_ales"_s, deAles);
        salveazaContabilitate(r, doc);
        return Reply::ok();
    }
    return Reply::fail(u"Unitatea nu există."_s);
}

// ---- projects and contracts, walked in place

// Calls `f` on every project (with its unit) until it answers true; the document is
// written back when it did.
template<typename F>
bool peProiecte(QJsonObject &doc, F f)
{
    // `f` runs once per unit and receives that unit's whole project array, so it searches the
    // array itself. Qt's JSON values are copies, hence the changed array is put back into the
    // unit, the unit into the list and the list into `doc`. When `f` answers false, its changes to
    // the copies are lost. Only `doc` in memory is updated: the caller still has to save it.
    QJsonArray unitati = doc.value(u"unitati"_s).toArray();
    for (qsizetype i = 0; i < unitati.size(); ++i) {
        QJsonObject u = unitati.at(i).toObject();
        QJsonArray proiecte = u.value(u"proiecte"_s).toArray();
        if (f(u, proiecte)) {
            u.insert(u"proiecte"_s, proiecte);
            unitati.replace(i, u);
            doc.insert(u"unitati"_s, unitati);
            return true;
        }
    }
    return false;
}

// Adds a project when the id is 0, otherwise edits the one with that id in whichever unit holds
// it. The name and the dates are checked before the walk, so the lambda only has to find the
// place.
Reply proiectSalveaza(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const QJsonObject corp = r.object();
    const int id = intContabilitate(corp.value(u"id"_s));
    if (corp.value(u"denumire"_s).toString().trimmed().isEmpty())
        return Reply::fail(u"Denumirea proiectului lipsește."_s);
    const QString start = corp.value(u"data_start"_s).toString();
    const QString stop = corp.value(u"data_stop"_s).toString();
    // The dates are compared as text, which agrees with the calendar when they are written year
    // first with padded months and days. A project with either end left open skips the check.
    if (!start.isEmpty() && !stop.isEmpty() && stop < start)
        return Reply::fail(u"Data stop este înaintea datei de start."_s);
    int rezultat = id;
    const bool gasit = peProiecte(doc, [&](QJsonObject &u, QJsonArray &proiecte) {
        if (id == 0) {
            // A new project finds its unit by `id_unit_sc`, not by the register id that
            // `unitateSalveaza` gave the unit.
            if (intContabilitate(u.value(u"id_unit_sc"_s)) != intContabilitate(corp.value(u"id_unit_sc"_s)))
                return false;
            rezultat = idNouContabilitate(doc);
            proiecte.append(QJsonObject{{u"id"_s, rezultat}, {u"denumire"_s, corp.value(u"denumire"_s)},
                                        {u"data_start"_s, start}, {u"data_stop"_s, stop},
                                        {u"valid"_s, QString::number(intContabilitate(corp.value(u"valid"_s)))},
                                        {u"contracte"_s, QJsonArray{}}});
            return true;
        }
        for (qsizetype j = 0; j < proiecte.size(); ++j) {
            QJsonObject p = proiecte.at(j).toObject();
            if (intContabilitate(p.value(u"id"_s)) != id)
                continue;
            // The members are set on a copy of the stored project, so its id and its contracts
            // survive the edit. The unit sent in the body plays no part here: an edit does not
            // move a project.
            p.insert(u"denumire"_s, corp.value(u"denumire"_s));
            p.insert(u"data_start"_s, start);
            p.insert(u"data_stop"_s, stop);
            p.insert(u"valid"_s, QString::number(intContabilitate(corp.value(u"valid"_s))));
            proiecte.replace(j, p);
            return true;
        }
        return false;
    });
    if (!gasit)
        return Reply::fail(id == 0 ? u"Unitatea nu este în listă."_s : u"Proiectul nu există."_s);
    // The counter moves only when an id was handed out. On an edit `rezultat` is the old id, and
    // storing it would turn the counter back and lead to repeated ids.
    if (id == 0)
        doc.insert(u"ultimul_id"_s, rezultat);
    salveazaContabilitate(r, doc);
    return Reply::ok(QJsonObject{{u"id"_s, rezultat}});
}

Reply proiectSterge(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const int id = intContabilitate(r.object().value(u"id"_s));
    QString refuz;
    const bool gasit = peProiecte(doc, [&](QJsonObject &, QJsonArray &proiecte) {
        for (qsizetype j = 0; j < proiecte.size(); ++j) {
            if (intContabilitate(proiecte.at(j).toObject().value(u"id"_s)) != id)
                continue;
            if (!proiecte.at(j).toObject().value(u"contracte"_s).toArray().isEmpty()) {
                refuz = u"Proiectul are contracte: se poate doar face invalid."_s;
                // False keeps `peProiecte` from writing anything back, but it also makes it go on
                // to the next units, so the reason has to be carried out in `refuz`.
                return false;
            }
            proiecte.removeAt(j);
            return true;
        }
        return false;
    });
    // Must come before the test of `gasit`, which is false for a refused project too and would
    // report it as missing.
    if (!refuz.isEmpty())
        return Reply::fail(refuz);
    if (!gasit)
        return Reply::fail(u"Proiectul nu există."_s);
    salveazaContabilitate(r, doc);
    return Reply::ok();
}

// Each name serves twice: as the contract's member holding the chosen value's id and as the key of
// the nomenclature that value belongs to.
const QStringList &cheiContabilitate()
{
    static const QStringList chei{u"fond"_s, u"coordonator"_s, u"agent"_s, u"acord"_s, u"componenta"_s, u"reforma"_s};
    return chei;
}

// A contract's choices counted in the nomenclatures' "folosit" (the coordinators carry none).
void numaraFolosite(QJsonObject &doc, const QJsonObject &contract, int pas)
{
    // Adds `pas`, 1 or -1, to the count of every value the contract refers to. A choice of 0 is
    // skipped, so an empty contract changes nothing.
    QJsonObject nomenclatoare = doc.value(u"nomenclatoare"_s).toObject();
    for (const QString &k : cheiContabilitate()) {
        const int id = intContabilitate(contract.value(k));
        QJsonObject lista = nomenclatoare.value(k).toObject();
        QJsonArray valori = lista.value(u"valori"_s).toArray();
        for (qsizetype i = 0; id != 0 && i < valori.size(); ++i) {
            QJsonObject v = valori.at(i).toObject();
            if (intContabilitate(v.value(u"id"_s)) != id)
                continue;
            // The floor of 0 keeps a count that was already too low in the document from going
            // negative.
            v.insert(u"folosit"_s, std::max(0, v.value(u"folosit"_s).toInt() + pas));
            valori.replace(i, v);
        }
        // Without this test a nomenclature the document lacks would be created here with an empty
        // list.
        if (nomenclatoare.contains(k)) {
            lista.insert(u"valori"_s, valori);
            nomenclatoare.insert(k, lista);
        }
    }
    doc.insert(u"nomenclatoare"_s, nomenclatoare);
}

// Adds a contract to the project named by `id_denumire_proiect` when the id is 0, otherwise
// replaces the contract with that id wherever it is. The old version is kept aside so that the
// usage counts can follow the change.
Reply contractSalveaza(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const QJsonObject corp = r.object();
    const int id = intContabilitate(corp.value(u"id"_s));
    const int idProiect = intContabilitate(corp.value(u"id_denumire_proiect"_s));
    if (corp.value(u"contract"_s).toString().trimmed().isEmpty())
        return Reply::fail(u"Numărul contractului lipsește."_s);
    // The contract is stored as it was sent, apart from the members set below. An edit replaces
    // the stored object whole, so a member missing from the body is lost. The project's id is
    // dropped because the contract's place in the document already tells it.
    QJsonObject nou = corp;
    nou.remove(u"id_denumire_proiect"_s);
    nou.insert(u"valid"_s, QString::number(intContabilitate(corp.value(u"valid"_s))));
    int rezultat = id;
    QJsonObject vechi;
    const bool gasit = peProiecte(doc, [&](QJsonObject &, QJsonArray &proiecte) {
        for (qsizetype j = 0; j < proiecte.size(); ++j) {
            QJsonObject p = proiecte.at(j).toObject();
            QJsonArray contracte = p.value(u"contracte"_s).toArray();
            bool schimbat = false;
            // The project's id matters only for a new contract; an edited one stays in the project
            // where it is found.
            if (id == 0 && intContabilitate(p.value(u"id"_s)) == idProiect) {
                rezultat = idNouContabilitate(doc);
                nou.insert(u"id"_s, rezultat);
                nou.insert(u"are_sume"_s, 0);
                contracte.append(nou);
                schimbat = true;
            }
            for (qsizetype k = 0; id != 0 && k < contracte.size(); ++k) {
                const QJsonObject c = contracte.at(k).toObject();
                if (intContabilitate(c.value(u"id"_s)) != id)
                    continue;
                vechi = c;
                // Whether amounts were entered is carried over from the stored contract, not taken
                // from the body, because `contractSterge` relies on it to refuse a deletion.
                nou.insert(u"are_sume"_s, c.value(u"are_sume"_s));
                contracte.replace(k, nou);
                schimbat = true;
            }
            if (schimbat) {
                p.insert(u"contracte"_s, contracte);
                proiecte.replace(j, p);
                return true;
            }
        }
        return false;
    });
    if (!gasit)
        return Reply::fail(id == 0 ? u"Proiectul nu există."_s : u"Contractul nu există."_s);
    if (id == 0)
        doc.insert(u"ultimul_id"_s, rezultat);
    // The old choices are counted down before the new ones are counted up. Moving from value 3 to
    // value 5 lowers 3 and raises 5, while a choice left as it was goes, say, from 2 to 1 and back
    // to 2. For a new contract `vechi` is empty and the first call has no effect.
    numaraFolosite(doc, vechi, -1);
    numaraFolosite(doc, nou, 1);
    salveazaContabilitate(r, doc);
    return Reply::ok(QJsonObject{{u"id"_s, QString::number(rezultat)}});
}

Reply contractSterge(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const int id = intContabilitate(r.object().value(u"id"_s));
    QString refuz;
    QJsonObject sters;
    const bool gasit = peProiecte(doc, [&](QJsonObject &, QJsonArray &proiecte) {
        for (qsizetype j = 0; j < proiecte.size(); ++j) {
            QJsonObject p = proiecte.at(j).toObject();
            QJsonArray contracte = p.value(u"contracte"_s).toArray();
            for (qsizetype k = 0; k < contracte.size(); ++k) {
                const QJsonObject c = contracte.at(k).toObject();
                if (intContabilitate(c.value(u"id"_s)) != id)
                    continue;
                // Checked before anything is removed; as in `proiectSterge`, the reason leaves the
                // walk through `refuz` and is tested ahead of `gasit`.
                if (daContabilitate(c.value(u"are_sume"_s))) {
                    refuz = u"Unitatea a introdus sume pe acest contract: se poate doar face invalid."_s;
                    return false;
                }
                // Kept because `numaraFolosite` needs the contract's choices after it has left the
                // document.
                sters = c;
                contracte.removeAt(k);
                p.insert(u"contracte"_s, contracte);
                proiecte.replace(j, p);
                return true;
            }
        }
        return false;
    });
    if (!refuz.isEmpty())
        return Reply::fail(refuz);
    if (!gasit)
        return Reply::fail(u"Contractul nu există."_s);
    numaraFolosite(doc, sters, -1);
    salveazaContabilitate(r, doc);
    return Reply::ok();
}

// ---- nomenclature values

Reply valoareSalveaza(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const QJsonObject corp = r.object();
    const QString cheie = corp.value(u"lista"_s).toString();
    const int id = intContabilitate(corp.value(u"id"_s));
    QJsonObject nomenclatoare = doc.value(u"nomenclatoare"_s).toObject();
    // A value can only be added to a nomenclature that exists; an unknown name does not create
    // one.
    if (!nomenclatoare.contains(cheie))
        return Reply::fail(u"Lista „"_s + cheie + u"” nu există."_s);
    const QString denumire = corp.value(u"denumire"_s).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(u"Denumirea lipsește."_s);
    QJsonObject lista = nomenclatoare.value(cheie).toObject();
    QJsonArray valori = lista.value(u"valori"_s).toArray();
    for (const QJsonValue &v : std::as_const(valori)) {
        // The value being edited is left out of the comparison, so it can keep its name or change
        // only its letter case. A new value has id 0 and is compared with the whole list: "Fond A"
        // is refused if "fond a" is there.
        if (intContabilitate(v.toObject().value(u"id"_s)) != id
            && v.toObject().value(u"denumire"_s).toString().compare(denumire, Qt::CaseInsensitive) == 0)
            return Reply::fail(u"Valoarea „"_s + denumire + u"” există deja în listă."_s);
    }
    const QString valid = QString::number(intContabilitate(corp.value(u"valid"_s)) == 1 ? 1 : 0);
    int rezultat = id;
    if (id == 0) {
        rezultat = idNouContabilitate(doc);
        valori.append(QJsonObject{{u"id"_s, rezultat}, {u"denumire"_s, denumire}, {u"valid"_s, valid}, {u"folosit"_s, 0}});
        doc.insert(u"ultimul_id"_s, rezultat);
    } else {
        qsizetype i = 0;
        // The body is empty on purpose: the loop stops with `i` at the wanted value, or at the
        // list's size when no value has that id.
        for (; i < valori.size() && intContabilitate(valori.at(i).toObject().value(u"id"_s)) != id; ++i) {
        }
        if (i == valori.size())
            return Reply::fail(u"Valoarea nu există."_s);
        // Starts from the stored value so that its `folosit` count is kept through a rename.
        QJsonObject v = valori.at(i).toObject();
        v.insert(u"denumire"_s, denumire);
        v.insert(u"valid"_s, valid);
        valori.replace(i, v);
    }
    lista.insert(u"valori"_s, valori);
    nomenclatoare.insert(cheie, lista);
    doc.insert(u"nomenclatoare"_s, nomenclatoare);
    salveazaContabilitate(r, doc);
    return Reply::ok(QJsonObject{{u"id"_s, rezultat}});
}

// An unknown list name reads as an empty list here, so it ends in the same refusal as an unknown
// id.
Reply valoareSterge(Request &r)
{
    QJsonObject doc = docContabilitate(r);
    const QJsonObject corp = r.object();
    const QString cheie = corp.value(u"lista"_s).toString();
    const int id = intContabilitate(corp.value(u"id"_s));
    QJsonObject nomenclatoare = doc.value(u"nomenclatoare"_s).toObject();
    QJsonObject lista = nomenclatoare.value(cheie).toObject();
    QJsonArray valori = lista.value(u"valori"_s).toArray();
    for (qsizetype i = 0; i < valori.size(); ++i) {
        const QJsonObject v = valori.at(i).toObject();
        if (intContabilitate(v.value(u"id"_s)) != id)
            continue;
        // The count is the one `numaraFolosite` keeps; deleting a value still in use would leave
        // contracts pointing to an id that no longer exists.
        if (intContabilitate(v.value(u"folosit"_s)) > 0)
            return Reply::fail(u"Valoarea „"_s + v.value(u"denumire"_s).toString()
                               + u"” este folosită în contracte și nu se poate șterge."_s);
        valori.removeAt(i);
        lista.insert(u"valori"_s, valori);
        nomenclatoare.insert(cheie, lista);
        doc.insert(u"nomenclatoare"_s, nomenclatoare);
        salveazaContabilitate(r, doc);
        return Reply::ok();
    }
    return Reply::fail(u"Valoarea nu există."_s);
}

// ---- situations

Reply perioadeContabilitate(Request &r)
{
    // Sends the member that `registruContabilitate` leaves out of its own reply.
    return Reply::ok(docContabilitate(r).value(u"perioade"_s));
}

// The columns of a situation: the unit, the project and the contract, the amounts in two
// groups, and the check of the unit's figures.
QJsonArray coloaneSituatie()
{
    // A width of 0 and an empty group mean "not given", and the member is then left out of the
    // column.
    const auto col = [](const QString &k, const QString &t, int w, const QString &g, const QString &tip) {
        QJsonObject c{{u"k"_s, k}, {u"t"_s, t}, {u"tip"_s, tip}};
        if (w > 0)
            c.insert(u"w"_s, w);
        if (!g.isEmpty())
            c.insert(u"g"_s, g);
        return c;
    };
    // The first name of each column is also a member of the rows built in `situatieContabilitate`,
    // so the two have to be changed together. Columns under one heading carry the same group text.
    return QJsonArray{col(u"unitate"_s, u"Unitatea"_s, 240, {}, u"text"_s),
                      col(u"proiect"_s, u"Proiectul"_s, 220, {}, u"text"_s),
                      col(u"contract"_s, u"Contractul"_s, 0, {}, u"text"_s),
                      col(u"buget"_s, u"Buget aprobat"_s, 150, u"Sume aprobate"_s, u"nr"_s),
                      col(u"cofinantare"_s, u"Cofinanțare"_s, 130, u"Sume aprobate"_s, u"nr"_s),
                      col(u"platit"_s, u"Plăți efectuate"_s, 150, u"Execuție"_s, u"nr"_s),
                      col(u"diferenta"_s, u"Diferență"_s, 140, u"Execuție"_s, u"nr"_s),
                      col(u"test"_s, u"Verificare"_s, 100, {}, u"text"_s)};
}

// Builds one row per contract, numbered across all units and projects, and replies with JSON or
// with a spreadsheet made from the same columns and rows. The figures are computed on each request
// and nothing is stored, so the same register and period give the same result.
Reply situatieContabilitate(Request &r, bool xlsx)
{
    const QString tip = r.query.queryItemValue(u"tip"_s);
    const int an = r.query.queryItemValue(u"anul"_s).toInt();
    // Only the quarterly situation reads `trimestru`; the others read `luna`. A missing parameter
    // gives 0, which adds nothing to the amounts and leaves the title without a suffix.
    const int sub = r.query.queryItemValue(tip == u"trimestru" ? u"trimestru"_s : u"luna"_s).toInt();
    static const QStringList tipuri{u"trimestru"_s, u"luna_estimare"_s, u"luna_executie"_s, u"executii_an"_s};
    if (!tipuri.contains(tip) || an == 0)
        return Reply::fail(u"Perioada cerută nu este validă."_s);
    QJsonArray randuri;
    int n = 0;
    // The position in `tipuri` gives both the multiplier of the amounts, from 1 for "trimestru" to
    // 4 for "executii_an", and the title picked from `titluri` below. The two lists must therefore
    // keep the same order.
    const int factor = tipuri.indexOf(tip) + 1;
    for (const QJsonValue &uv : docContabilitate(r).value(u"unitati"_s).toArray()) {
        const QJsonObject u = uv.toObject();
        for (const QJsonValue &pv : u.value(u"proiecte"_s).toArray()) {
            for (const QJsonValue &cv : pv.toObject().value(u"contracte"_s).toArray()) {
                ++n;
                // Amounts from the contract and the period: one large, one negative difference.
                const double buget = (n == 1 ? 12345678.9 : 25000.0 * n) * factor + sub * 100;
                // Odd contracts are paid at 75% of the budget and even ones at 110%, which makes
                // the even ones overspent. For the second contract in quarter 3 the budget is
                // 25000 * 2 * 1 + 300 = 50300, the payment 55330.005 and the difference -5030.005,
                // so the row says "GREȘIT".
                const double platit = buget * (n % 2 ? 0.75 : 1.1) + 0.005;
                randuri.append(QJsonObject{{u"unitate"_s, u.value(u"unitate"_s)},
                                           {u"proiect"_s, pv.toObject().value(u"denumire"_s)},
                                           {u"contract"_s, cv.toObject().value(u"contract"_s)},
                                           {u"buget"_s, buget},
                                           {u"cofinantare"_s, buget * 0.02},
                                           {u"platit"_s, platit},
                                           {u"diferenta"_s, buget - platit},
                                           {u"test"_s, platit > buget ? u"GREȘIT"_s : u"CORECT"_s}});
            }
        }
    }
    static const QStringList titluri{u"Estimare trimestrială"_s, u"Estimare lunară"_s, u"Execuție lunară"_s,
                                     u"Execuții pe lunile anului"_s};
    QString titlu = titluri.at(factor - 1) + u' ' + QString::number(an);
    // Quarter 2 of the year 2030 gives "Estimare trimestrială 2030-2". The yearly situation gets
    // no suffix even when a month was sent.
    if (sub > 0 && tip != u"executii_an")
        titlu += u'-' + QString::number(sub);
    const QJsonArray coloane = coloaneSituatie();
    if (xlsx) {
        // Amounts stay numbers, so that the sheet sums them, all with two decimals.
        const QList<QJsonArray> linii = QList<QJsonArray>{{titlu}} + randuriTabel(coloane, randuri);
        return Reply::bytes(xlsxCelule(linii, coloaneCuZecimale(coloane)), kTipXlsxDemo, u"situatie.xlsx"_s);
    }
    return Reply::ok(QJsonObject{{u"titlu"_s, titlu},
                                 {u"explicatie"_s, u"Sumele trimise de unități pentru contractele lor de finanțare."_s},
                                 {u"coloane"_s, coloane},
                                 {u"randuri"_s, randuri}});
}

Reply situatieJson(Request &r)
{
    return situatieContabilitate(r, false);
}

Reply situatieXlsx(Request &r)
{
    return situatieContabilitate(r, true);
}

} // namespace

// Registers every action under the one school path, with a name made of "contabilitate_proiecte"
// and a suffix; the empty suffix is the register itself. Going through `pe` is what puts the
// access check on a handler, so a new action should be added the same way.
void registerContabilitateHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    const auto pe = [&](const QString &actiune, Reply (*f)(Request &)) {
        server.on(scoala, u"contabilitate_proiecte"_s + actiune, doarContabilitate(f));
    };
    pe({}, registruContabilitate);
    pe(u"_unitate_salveaza"_s, unitateSalveaza);
    pe(u"_unitate_sterge"_s, unitateSterge);
    pe(u"_proiect_salveaza"_s, proiectSalveaza);
    pe(u"_proiect_sterge"_s, proiectSterge);
    pe(u"_contract_salveaza"_s, contractSalveaza);
    pe(u"_contract_sterge"_s, contractSterge);
    pe(u"_nomenclator_salveaza"_s, valoareSalveaza);
    pe(u"_nomenclator_sterge"_s, valoareSterge);
    pe(u"_perioade"_s, perioadeContabilitate);
    pe(u"_situatie"_s, situatieJson);
    pe(u"_situatie_xlsx"_s, situatieXlsx);
}

} // namespace demo
