/*
 * Answers six actions that read and change one JSON document of the store, four for a school
 * account and two for the county administrator. Registration wraps each handler in a role guard,
 * so the bodies use `r.session` without testing it. A writing handler takes a copy of the
 * document, runs its checks, edits the order list in that copy, puts the list back and saves the
 * whole, so a refusal on the way leaves the store as it was. Two flags on each order decide what
 * is allowed: `blocat`, set by the school, and `blocat_isj`, set by the inspectorate.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QHash>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

// Orders of blank study documents (data/acte_comenzi.json): each school keeps its own, the
// county's inspectorate administrator sees and locks them all. Every rule of a state is
// checked here too, so a stale screen cannot change a sent or locked order.
namespace demo {
namespace {

const QString kDocActe = u"acte_comenzi"_s;

// Returns a copy: edits to it reach the store only through `salveazaActe`.
QJsonObject docActe(const Request &r)
{
    return r.store->document(kDocActe);
}

void salveazaActe(Request &r, const QJsonObject &doc)
{
    r.store->setDocument(kDocActe, doc);
}

// Reads 12 and "12" alike as 12. A missing value, null or text that is no number gives 0, which
// `salveazaComandaActe` takes as "no id yet".
int intActe(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Only a JSON true counts; a missing key or a value of another type reads as false.
bool adevaratActe(const QJsonObject &o, const QString &cheie)
{
    return o.value(cheie).toBool(false);
}

// The first record with this id wins; an unknown id gives an empty text, not a failure.
QString textDupaIdActe(const QJsonObject &doc, const QString &lista, int id, const QString &cheie)
{
    for (const QJsonValue &v : doc.value(lista).toArray())
        if (intActe(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(cheie).toString();
    return {};
}

bool existaActe(const QJsonObject &doc, const QString &lista, int id)
{
    for (const QJsonValue &v : doc.value(lista).toArray())
        if (intActe(v.toObject().value(u"id"_s)) == id)
            return true;
    return false;
}

// An order as the lists send it: the promotion's and the kind's texts beside their ids.
QJsonObject afisareActe(const QJsonObject &doc, QJsonObject c)
{
    // `c` is a copy, so these texts go into the reply and not into the stored order.
    c.insert(u"promotia"_s, textDupaIdActe(doc, u"promotii"_s, intActe(c.value(u"id_promotia"_s)), u"promotia"_s));
    c.insert(u"tip"_s, textDupaIdActe(doc, u"tipuri"_s, intActe(c.value(u"id_tip"_s)), u"denumire"_s));
    return c;
}

// Wraps `f` so that it runs only for a veridan3 session with a unit above 0; the inspectorate's 0
// is refused with 403.
Handler doarScoalaActe(Reply (*f)(Request &))
{
    return [f](Request &r) {
        const Session *s = r.session;
        if (!s || s->tip != u"veridan3" || s->idUnitate <= 0)
            return Reply::fail(u"Doar o unitate școlară își poate comanda acte de studii."_s, 403);
        return f(r);
    };
}

Handler doarIsjActe(Reply (*f)(Request &))
{
    return [f](Request &r) {
        const Session *s = r.session;
        // Besides the mode and unit 0, the account's county must be the one named in the document,
        // letter case ignored. The document is read again on each request.
        if (!s || s->tip != u"veridan3" || s->mod != u"isjAdmin" || s->idUnitate != 0
            || s->judet.compare(docActe(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
            return Reply::fail(u"Doar administratorul ISJ al județului are acces."_s, 403);
        return f(r);
    };
}

Reply listaActe(Request &r)
{
    const QJsonObject doc = docActe(r);
    QJsonArray comenzi;
    for (const QJsonValue &v : doc.value(u"comenzi"_s).toArray()) {
        QJsonObject c = v.toObject();
        if (intActe(c.value(u"id_unit_sc"_s)) != r.session->idUnitate)
            continue;
        // Every order that gets here is of the caller's own unit, so the field would tell the
        // client nothing new.
        c.remove(u"id_unit_sc"_s);
        comenzi.append(afisareActe(doc, c));
    }
    return Reply::ok(QJsonObject{{u"comenzi"_s, comenzi},
                                 {u"promotii"_s, doc.value(u"promotii"_s)},
                                 {u"tipuri"_s, doc.value(u"tipuri"_s)}});
}

// Finds the unit's own order; a failure reply when it is missing, another unit's, or in a
// state that forbids the change.
enum class SchimbareActe { modificare, bifa };

// Returns nullopt when the change is allowed. The order of the tests matters: ownership comes
// before the flags, so another unit learns nothing of an order's state.
std::optional<Reply> verificaActe(const QJsonObject &c, const Request &r, SchimbareActe schimbare)
{
    // Callers pass an empty object when the id was not found. Without this test first, its missing
    // unit would read as 0 and be reported as another unit's order.
    if (c.isEmpty())
        return Reply::fail(u"Comanda nu mai există."_s);
    if (intActe(c.value(u"id_unit_sc"_s)) != r.session->idUnitate)
        return Reply::fail(u"Comanda aparține altei unități."_s, 403);
    if (adevaratActe(c, u"blocat_isj"_s))
        return Reply::fail(u"Comanda este blocată de inspectorat și nu se mai poate schimba."_s);
    // Changing the tick itself skips this test; otherwise a school could not take back an order it
    // had sent.
    if (schimbare == SchimbareActe::modificare && adevaratActe(c, u"blocat"_s))
        return Reply::fail(u"Comanda este trimisă la ISJ: scoateți bifa „Blocat” ca s-o schimbați."_s);
    return std::nullopt;
}

qsizetype pozitieActe(const QJsonArray &comenzi, int id)
{
    for (qsizetype i = 0; i < comenzi.size(); ++i)
        if (intActe(comenzi.at(i).toObject().value(u"id"_s)) == id)
            return i;
    return -1;
}

// Creates an order when the id is 0 or missing, and otherwise changes the one with that id, after
// the same checks of promotion, kind and number.
Reply salveazaComandaActe(Request &r)
{
    const QJsonObject b = r.object();
    const int id = intActe(b.value(u"id"_s));
    const int promotia = intActe(b.value(u"promotia"_s));
    const int tip = intActe(b.value(u"tip"_s));
    const int numarul = intActe(b.value(u"numarul"_s));
    QJsonObject doc = docActe(r);
    if (!existaActe(doc, u"promotii"_s, promotia))
        return Reply::fail(u"Promoția nu există."_s);
    if (!existaActe(doc, u"tipuri"_s, tip))
        return Reply::fail(u"Tipul actului de studii nu există."_s);
    if (numarul < 1)
        return Reply::fail(u"Numărul de acte trebuie să fie cel puțin 1."_s);
    QJsonArray comenzi = doc.value(u"comenzi"_s).toArray();
    int idNou = id;
    if (id == 0) {
        // Starts at 1 instead of the store's default 1001. With ids 3 and 7 held, the first new
        // one is 8; if 8 is then deleted, the next is 9, since the store remembers the last id
        // given.
        idNou = r.store->nextId(u"acte_comenzi"_s, comenzi, u"id"_s, 1);
        comenzi.append(QJsonObject{{u"id"_s, idNou},
                                   {u"id_unit_sc"_s, r.session->idUnitate},
                                   {u"id_promotia"_s, promotia},
                                   {u"id_tip"_s, tip},
                                   {u"numarul"_s, numarul},
                                   {u"blocat"_s, false},
                                   {u"blocat_isj"_s, false}});
    } else {
        const qsizetype i = pozitieActe(comenzi, id);
        QJsonObject c = i < 0 ? QJsonObject() : comenzi.at(i).toObject();
        // Also refuses the empty object made for position -1, so `replace` below gets a valid
        // index.
        if (std::optional<Reply> refuz = verificaActe(c, r, SchimbareActe::modificare))
            return *refuz;
        c.insert(u"id_promotia"_s, promotia);
        c.insert(u"id_tip"_s, tip);
        c.insert(u"numarul"_s, numarul);
        comenzi.replace(i, c);
    }
    doc.insert(u"comenzi"_s, comenzi);
    salveazaActe(r, doc);
    return Reply::ok(QJsonObject{{u"id"_s, idNou}});
}

Reply stergeComandaActe(Request &r)
{
    const int id = intActe(r.object().value(u"id"_s));
    QJsonObject doc = docActe(r);
    QJsonArray comenzi = doc.value(u"comenzi"_s).toArray();
    const qsizetype i = pozitieActe(comenzi, id);
    // A sent order has to be unticked before it can be deleted, as before any other change.
    if (std::optional<Reply> refuz =
            verificaActe(i < 0 ? QJsonObject() : comenzi.at(i).toObject(), r, SchimbareActe::modificare))
        return *refuz;
    comenzi.removeAt(i);
    doc.insert(u"comenzi"_s, comenzi);
    salveazaActe(r, doc);
    return Reply::ok(QJsonObject{{u"sters"_s, id}});
}

Reply blocatComandaActe(Request &r)
{
    const QJsonObject b = r.object();
    // Demands a real boolean, since a missing or mistyped value would read as false below and
    // quietly untick the order.
    if (!b.value(u"blocat"_s).isBool())
        return Reply::fail(u"„blocat” trebuie să fie true sau false."_s);
    const int id = intActe(b.value(u"id"_s));
    QJsonObject doc = docActe(r);
    QJsonArray comenzi = doc.value(u"comenzi"_s).toArray();
    const qsizetype i = pozitieActe(comenzi, id);
    QJsonObject c = i < 0 ? QJsonObject() : comenzi.at(i).toObject();
    if (std::optional<Reply> refuz = verificaActe(c, r, SchimbareActe::bifa))
        return *refuz;
    c.insert(u"blocat"_s, b.value(u"blocat"_s).toBool());
    comenzi.replace(i, c);
    doc.insert(u"comenzi"_s, comenzi);
    salveazaActe(r, doc);
    return Reply::ok(QJsonObject{{u"id"_s, id}, {u"blocat"_s, c.value(u"blocat"_s)}});
}

// The units of the administrator's county, by id, with their names.
QHash<int, QString> unitatiJudetActe(const QJsonObject &doc, const QString &judet)
{
    // Serves the callers both as a filter by county and as a source of names.
    QHash<int, QString> unitati;
    for (const QJsonValue &v : doc.value(u"unitati"_s).toArray()) {
        const QJsonObject u = v.toObject();
        if (u.value(u"judet"_s).toString().compare(judet, Qt::CaseInsensitive) == 0)
            unitati.insert(intActe(u.value(u"id"_s)), u.value(u"nume"_s).toString());
    }
    return unitati;
}

Reply isjListaActe(Request &r)
{
    const QJsonObject doc = docActe(r);
    const QHash<int, QString> unitati = unitatiJudetActe(doc, r.session->judet);
    QJsonArray comenzi;
    for (const QJsonValue &v : doc.value(u"comenzi"_s).toArray()) {
        QJsonObject c = v.toObject();
        const int unitate = intActe(c.value(u"id_unit_sc"_s));
        if (!unitati.contains(unitate))
            continue;
        c.insert(u"unitate"_s, unitati.value(unitate));
        comenzi.append(afisareActe(doc, c));
    }
    // A missing `blocare_isj` counts as true, the same default `isjBlocheazaActe` uses, so the
    // list and the refusal agree.
    return Reply::ok(QJsonObject{{u"comenzi"_s, comenzi}, {u"blocare_isj"_s, doc.value(u"blocare_isj"_s).toBool(true)}});
}

Reply isjBlocheazaActe(Request &r)
{
    const QJsonObject b = r.object();
    QJsonObject doc = docActe(r);
    if (!doc.value(u"blocare_isj"_s).toBool(true))
        return Reply::fail(u"Blocarea de către inspectorat nu este pregătită pe acest județ."_s);
    if (!b.value(u"blocat_isj"_s).isBool() || !b.value(u"ids"_s).isArray())
        return Reply::fail(u"Cererea trebuie să aibă „ids” și „blocat_isj” (true sau false)."_s);
    const bool valoare = b.value(u"blocat_isj"_s).toBool();
    // Repeated ids collapse: [4, "4", 9] becomes {4, 9}.
    QSet<int> ids;
    for (const QJsonValue &v : b.value(u"ids"_s).toArray())
        ids.insert(intActe(v));
    const QHash<int, QString> unitati = unitatiJudetActe(doc, r.session->judet);
    QJsonArray comenzi = doc.value(u"comenzi"_s).toArray();
    int schimbate = 0;
    for (qsizetype i = 0; i < comenzi.size(); ++i) {
        QJsonObject c = comenzi.at(i).toObject();
        // Orders not asked for, of another county or already in the wanted state are passed over
        // without an error. Locking 4, 9 and 30, with 4 already locked and 30 outside the county,
        // changes only 9 and answers 1. The school's own `blocat` is not looked at.
        if (!ids.contains(intActe(c.value(u"id"_s))) || !unitati.contains(intActe(c.value(u"id_unit_sc"_s)))
            || adevaratActe(c, u"blocat_isj"_s) == valoare)
            continue;
        c.insert(u"blocat_isj"_s, valoare);
        comenzi.replace(i, c);
        ++schimbate;
    }
    doc.insert(u"comenzi"_s, comenzi);
    salveazaActe(r, doc);
    return Reply::ok(QJsonObject{{u"schimbate"_s, schimbate}});
}

} // namespace

// All six share one path and differ by action. A new handler needs one of the two guards here,
// because the route's default access does not check the role.
void registerActeComenziHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"actecom_lista"_s, doarScoalaActe(listaActe));
    server.on(scoala, u"actecom_salveaza"_s, doarScoalaActe(salveazaComandaActe));
    server.on(scoala, u"actecom_sterge"_s, doarScoalaActe(stergeComandaActe));
    server.on(scoala, u"actecom_blocat"_s, doarScoalaActe(blocatComandaActe));
    server.on(scoala, u"isj_admin_actecom_lista"_s, doarIsjActe(isjListaActe));
    server.on(scoala, u"isj_admin_actecom_blocheaza"_s, doarIsjActe(isjBlocheazaActe));
}

} // namespace demo
