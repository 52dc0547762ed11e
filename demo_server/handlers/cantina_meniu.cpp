/*
 * Answers the canteen menu requests by reading whole JSON lists from the store, working on copies
 * and, for changes, writing the whole list back with setList. Every handler first asks
 * cantina_acces for a refusal, and those that take a record's id then look it up through one
 * shared search that also checks the unit. A save is checked in full before its setList, so a
 * refused request leaves the stored lists as they were. Prices live in their own list and menus
 * keep only component ids, so current prices and menu totals are worked out at each read and shift
 * when a price is saved or deleted.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cantina_acces.h"
#include "demo_server/handlers/cantina_bani.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>
#include <variant>

// The canteen's menus on the school endpoint: the component catalogue, each component's
// prices by date of application (the current one is the latest by date), the dated menus
// that link components and may keep the board decision as a PDF, and the unit header of
// the printed documents. Money is kept in whole bani; every record names its unit.
namespace demo {
namespace {

// Turns a UTF-16 literal into a QString, reading up to its terminating zero, so the argument must
// be zero-terminated. Keys and Romanian messages pass through here, which keeps their diacritics
// intact.
QString cm(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The store document that holds this code's four lists: "componente", "preturi", "meniuri" and
// "antete". Renaming it would cut the handlers off from the data already kept under this key.
const QString kDocMeniu = cm(u"cantina_meniu");
// Upper limit for an attached PDF in decoded bytes, 2 * 1024 * 1024. The base64 text in the
// request may be about a third longer: a file of exactly this size takes 2796204 characters.
constexpr qsizetype kMaxActMeniu = 2097152;

// Accepts an id sent as a JSON number or as text, so 12 and "12" both give 12. QJsonValue::toInt
// alone would give 0 for the text form. Missing values and text that is not a number also end as
// 0, which the callers then look up like any other id.
int idMeniuDin(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Compares the record's unit with the session's, so request.session must be set before the call.
// Lists hold the records of all units together, which makes this the test that separates them.
bool alUnitatiiMeniu(const Request &request, const QJsonObject &o)
{
    return o.value(cm(u"id_unitate")).toInt() == request.session->idUnitate;
}

// The length check and the parse work together: ten characters keep out longer ISO forms such as a
// date with a time, and the parse rejects impossible days such as 2023-02-29. The fixed width
// matters later, because dates are sorted and filtered as plain text.
bool dataValidaMeniu(const QString &t)
{
    return t.size() == 10 && QDate::fromString(t, Qt::ISODate).isValid();
}

// The index of the unit's record by its id; missing: 404, another unit's: 403.
std::variant<qsizetype, Reply> gasesteMeniu(const Request &request, const QJsonArray &lista, const QString &cheie, int id,
                                            const QString &ce)
{
    // The scan stops at the first record with this id, and that record alone decides between
    // index, 403 and 404. The index is valid only for the list passed in, so callers that go on to
    // change a record must use that same copy. `ce` is the subject of the message, as in
    // "Componenta nu există."
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject o = lista.at(i).toObject();
        if (idMeniuDin(o.value(cheie)) != id)
            continue;
        if (!alUnitatiiMeniu(request, o))
            return Reply::fail(ce + cm(u" aparține altei unități."), 403);
        return i;
    }
    return Reply::fail(ce + cm(u" nu există."), 404);
}

// For a save: the index of the record the body names by `cheie`, -1 for a new one, or a refusal.
std::variant<qsizetype, Reply> indexSalvareMeniu(const Request &request, const QJsonArray &lista, const QString &cheie,
                                                 const QString &ce)
{
    const QJsonObject body = request.object();
    // The presence of the key decides, not its value: a body with "id_meniu": 0 or null counts as
    // an edit of record 0 and goes through the lookup, while a body without the key creates a
    // record.
    if (!body.contains(cheie))
        return qsizetype(-1);
    return gasesteMeniu(request, lista, cheie, idMeniuDin(body.value(cheie)), ce);
}

// Puts the record in its unit, at `index` or, for a new one, at the end under a new id of
// `contor`; gives the id.
int pastreazaMeniu(Request &request, QJsonArray &lista, qsizetype index, QJsonObject o, const QString &cheie,
                   const QString &contor)
{
    // The unit always comes from the session and overwrites whatever the record held, so a request
    // cannot choose it. Only the caller's copy of the list changes here; the caller must still
    // pass it to setList for the change to last.
    o.insert(cm(u"id_unitate"), request.session->idUnitate);
    if (index >= 0) {
        lista.replace(index, o);
        return o.value(cheie).toInt();
    }
    // A new id is taken before the record is appended, with the list and its key handed over
    // together with the counter's name. The id is then written into the record, since later
    // lookups go by that key and not by position.
    const int id = request.store->nextId(contor, lista, cheie);
    o.insert(cheie, id);
    lista.append(o);
    return id;
}

// The component's prices, newest date first (a later entry first on the same date).
QList<QJsonObject> preturiComponentei(const QJsonArray &preturi, int idComponenta)
{
    // Filters by component only, with no unit check, so callers must pass a component that they
    // have already matched to the unit.
    QList<QJsonObject> out;
    for (const QJsonValue &v : preturi) {
        const QJsonObject p = v.toObject();
        if (p.value(cm(u"id_componenta")).toInt() == idComponenta)
            out.append(p);
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString da = a.value(cm(u"data_aplicare")).toString();
        const QString db = b.value(cm(u"data_aplicare")).toString();
        // Text comparison orders the dates correctly because they are all YYYY-MM-DD. On equal
        // dates the higher id wins: prices 5 and 7, both dated 2024-01-01, come out as 7, then 5.
        // Without this second key std::sort could leave them in either order and the current price
        // would be uncertain.
        return da != db ? da > db : a.value(cm(u"id_cpret")).toInt() > b.value(cm(u"id_cpret")).toInt();
    });
    return out;
}

// Takes the head of the sorted list, so the latest date wins without being compared with today: a
// price dated next month already counts as current. An empty result means that the component has
// no price, which differs from a price of 0.
std::optional<qint64> pretCurentBani(const QJsonArray &preturi, int idComponenta)
{
    const QList<QJsonObject> p = preturiComponentei(preturi, idComponenta);
    if (p.isEmpty())
        return std::nullopt;
    return p.first().value(cm(u"pret_bani")).toInteger();
}

// Builds the catalogue row from chosen fields, so the unit id stays out of the reply. A component
// with no price has no "pret_curent" key at all, which lets the reader tell it from one that costs
// nothing.
QJsonObject componentaPublica(const QJsonObject &c, const QJsonArray &preturi)
{
    QJsonObject o{{cm(u"id_componenta"), c.value(cm(u"id_componenta"))},
                  {cm(u"denumire"), c.value(cm(u"denumire"))},
                  {cm(u"um"), c.value(cm(u"um"))}};
    if (const std::optional<qint64> pret = pretCurentBani(preturi, c.value(cm(u"id_componenta")).toInt()))
        o.insert(cm(u"pret_curent"), cantina_bani::lei(*pret));
    return o;
}

// The menu's total in bani from its components' current prices.
qint64 totalMeniuBani(const QJsonObject &meniu, const QJsonArray &preturi)
{
    // Adds in whole bani, so no rounding builds up; conversion to lei is left to the caller. A
    // component without a price adds 0: prices of 450 and 1200 bani and one missing give 1650. The
    // menu's own date plays no part, so an old menu is totalled at current prices too.
    qint64 total = 0;
    for (const QJsonValue &v : meniu.value(cm(u"componente")).toArray())
        total += pretCurentBani(preturi, v.toInt()).value_or(0);
    return total;
}

// Gives the PDF bytes of the menu's decision, or an empty array when none is attached. A menu
// flagged "act_demo" has its PDF built on each call from the decision number, and the flag is
// tested before any stored file; other menus have their stored base64 decoded.
QByteArray actMeniu(const QJsonObject &meniu)
{
    if (meniu.value(cm(u"act_demo")).toBool())
        return pdfLinii({QStringLiteral("Hotararea Consiliului de Administratie nr. ") + meniu.value(cm(u"ca_nr")).toString(),
                         QStringLiteral("Se aproba preturile meniului cantinei.")});
    return QByteArray::fromBase64(meniu.value(cm(u"act_base64")).toString().toLatin1());
}

// ---- Components and prices

Reply componenteMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    // The price list is loaded once and shared by all the rows, as each row searches it for its
    // own component.
    const QJsonArray preturi = request.store->list(kDocMeniu, cm(u"preturi"));
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocMeniu, cm(u"componente"))) {
        const QJsonObject c = v.toObject();
        if (alUnitatiiMeniu(request, c))
            out.append(componentaPublica(c, preturi));
    }
    return Reply::ok(QJsonObject{{cm(u"componente"), out}});
}

// Creates or edits a catalogue component. The name is required, while the unit of measure "um" may
// be blank; because both are always written, an edit that leaves out "um" clears it.
Reply componentaSaveMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray componente = request.store->list(kDocMeniu, cm(u"componente"));
    const auto gasit = indexSalvareMeniu(request, componente, cm(u"id_componenta"), cm(u"Componenta"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    const QString denumire = body.value(cm(u"denumire")).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(cm(u"Denumirea e obligatorie."), 422);
    // An edit starts from the stored record, so its id and any other fields survive; a new one
    // starts empty and receives its id in pastreazaMeniu.
    QJsonObject c = index >= 0 ? componente.at(index).toObject() : QJsonObject();
    c.insert(cm(u"denumire"), denumire);
    c.insert(cm(u"um"), body.value(cm(u"um")).toString().trimmed());
    const int id = pastreazaMeniu(request, componente, index, c, cm(u"id_componenta"), cm(u"cantina_meniu_componenta"));
    request.store->setList(kDocMeniu, cm(u"componente"), componente);
    return Reply::ok(QJsonObject{{cm(u"id_componenta"), id}});
}

// Gives the price history of one component, newest first, so the first row is the price in force.
// The component is looked up first, which turns a wrong id into a refusal instead of an empty
// list.
Reply preturiMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const int id = idMeniuDin(request.object().value(cm(u"id_componenta")));
    const auto gasit = gasesteMeniu(request, request.store->list(kDocMeniu, cm(u"componente")), cm(u"id_componenta"), id,
                                    cm(u"Componenta"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    QJsonArray out;
    for (const QJsonObject &p : preturiComponentei(request.store->list(kDocMeniu, cm(u"preturi")), id))
        out.append(QJsonObject{{cm(u"id_cpret"), p.value(cm(u"id_cpret"))},
                               {cm(u"pret"), cantina_bani::lei(p.value(cm(u"pret_bani")).toInteger())},
                               {cm(u"data_aplicare"), p.value(cm(u"data_aplicare"))}});
    return Reply::ok(QJsonObject{{cm(u"preturi"), out}});
}

// Adds or edits a dated price. The component must belong to the unit even when an existing price
// is named, and the price is then checked for the unit separately.
Reply pretSaveMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const int idComponenta = idMeniuDin(body.value(cm(u"id_componenta")));
    const auto componenta = gasesteMeniu(request, request.store->list(kDocMeniu, cm(u"componente")), cm(u"id_componenta"),
                                         idComponenta, cm(u"Componenta"));
    if (const Reply *refuz = std::get_if<Reply>(&componenta))
        return *refuz;
    QJsonArray preturi = request.store->list(kDocMeniu, cm(u"preturi"));
    const auto gasit = indexSalvareMeniu(request, preturi, cm(u"id_cpret"), cm(u"Prețul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    // A price stays with its component: editing price 8 of component 3 with "id_componenta": 4 in
    // the body is refused, so one component's history cannot lose an entry to another.
    if (index >= 0 && preturi.at(index).toObject().value(cm(u"id_componenta")).toInt() != idComponenta)
        return Reply::fail(cm(u"Prețul aparține altei componente."), 422);
    const std::optional<qint64> bani = cantina_bani::bani(body.value(cm(u"pret")));
    // The conversion gives no value for an amount it cannot read, so that is tested before the
    // dereference. Zero is accepted; negative amounts are not.
    if (!bani || *bani < 0)
        return Reply::fail(cm(u"Prețul nu este valid."), 422);
    const QString data = body.value(cm(u"data_aplicare")).toString().trimmed();
    if (!dataValidaMeniu(data))
        return Reply::fail(cm(u"Data aplicării trebuie să fie AAAA-LL-ZZ."), 422);
    QJsonObject p = index >= 0 ? preturi.at(index).toObject() : QJsonObject();
    p.insert(cm(u"id_componenta"), idComponenta);
    p.insert(cm(u"pret_bani"), *bani);
    p.insert(cm(u"data_aplicare"), data);
    const int id = pastreazaMeniu(request, preturi, index, p, cm(u"id_cpret"), cm(u"cantina_meniu_pret"));
    request.store->setList(kDocMeniu, cm(u"preturi"), preturi);
    return Reply::ok(QJsonObject{{cm(u"id_cpret"), id}});
}

// Removes one price. If it was the newest, the next newest becomes current at the next read; if it
// was the only one, the component is left without a price and adds 0 to its menus.
Reply pretStergeMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray preturi = request.store->list(kDocMeniu, cm(u"preturi"));
    const auto gasit = gasesteMeniu(request, preturi, cm(u"id_cpret"), idMeniuDin(request.object().value(cm(u"id_cpret"))),
                                    cm(u"Prețul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    preturi.removeAt(std::get<qsizetype>(gasit));
    request.store->setList(kDocMeniu, cm(u"preturi"), preturi);
    return Reply::ok();
}

// ---- Menus

Reply meniuriMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString deLa = body.value(cm(u"de_la")).toString();
    const QString panaLa = body.value(cm(u"pana_la")).toString();
    const QJsonArray preturi = request.store->list(kDocMeniu, cm(u"preturi"));
    QList<QJsonObject> alese;
    for (const QJsonValue &v : request.store->list(kDocMeniu, cm(u"meniuri"))) {
        const QJsonObject m = v.toObject();
        const QString data = m.value(cm(u"data")).toString();
        // Both ends of the range are included, and an empty or missing bound leaves that side
        // open. The comparison is on text, which follows the calendar only for bounds in the
        // stored form: "2024-03-09" comes before "2024-03-10", but "2024-3-9" would sort after
        // both.
        if (!alUnitatiiMeniu(request, m) || (!deLa.isEmpty() && data < deLa) || (!panaLa.isEmpty() && data > panaLa))
            continue;
        alese.append(m);
    }
    // The newest day first; one day's menus in the order they were made.
    std::stable_sort(alese.begin(), alese.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(cm(u"data")).toString() > b.value(cm(u"data")).toString();
    });
    QJsonArray out;
    for (const QJsonObject &m : alese)
        out.append(QJsonObject{{cm(u"id_meniu"), m.value(cm(u"id_meniu"))},
                               {cm(u"data"), m.value(cm(u"data"))},
                               {cm(u"titlu"), m.value(cm(u"titlu"))},
                               {cm(u"nr_componente"), m.value(cm(u"componente")).toArray().size()},
                               {cm(u"total"), cantina_bani::lei(totalMeniuBani(m, preturi))}});
    return Reply::ok(QJsonObject{{cm(u"meniuri"), out}});
}

// Gives one menu in full: its fields, a row for each linked component with name and current price,
// and the total. The PDF itself is not sent, only whether there is one; meniuActMeniu delivers the
// content.
Reply meniuGetMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonArray meniuri = request.store->list(kDocMeniu, cm(u"meniuri"));
    const auto gasit = gasesteMeniu(request, meniuri, cm(u"id_meniu"), idMeniuDin(request.object().value(cm(u"id_meniu"))),
                                    cm(u"Meniul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const QJsonObject m = meniuri.at(std::get<qsizetype>(gasit)).toObject();
    const QJsonArray preturi = request.store->list(kDocMeniu, cm(u"preturi"));
    const QJsonArray catalog = request.store->list(kDocMeniu, cm(u"componente"));
    QJsonArray componente;
    // The outer loop runs over the menu's links, so rows keep the order saved with the menu and
    // not that of the catalogue. A link whose id has no match in the catalogue gives no row.
    for (const QJsonValue &v : m.value(cm(u"componente")).toArray()) {
        for (const QJsonValue &c : catalog) {
            const QJsonObject co = c.toObject();
            if (co.value(cm(u"id_componenta")).toInt() != v.toInt())
                continue;
            QJsonObject rand{{cm(u"id_componenta"), v.toInt()}, {cm(u"denumire"), co.value(cm(u"denumire"))},
                             {cm(u"um"), co.value(cm(u"um"))}};
            if (const std::optional<qint64> pret = pretCurentBani(preturi, v.toInt()))
                rand.insert(cm(u"pret"), cantina_bani::lei(*pret));
            componente.append(rand);
        }
    }
    // Asking actMeniu covers both the stored and the generated PDF, so this answer agrees with
    // what meniuActMeniu would deliver. It goes out as the number 1 or 0, not as a JSON boolean.
    const bool areAct = !actMeniu(m).isEmpty();
    const QJsonObject meniu{{cm(u"id_meniu"), m.value(cm(u"id_meniu"))}, {cm(u"titlu"), m.value(cm(u"titlu"))},
                            {cm(u"continut"), m.value(cm(u"continut"))}, {cm(u"data"), m.value(cm(u"data"))},
                            {cm(u"ca_nr"), m.value(cm(u"ca_nr"))},       {cm(u"ca_data"), m.value(cm(u"ca_data"))},
                            {cm(u"are_act"), areAct ? 1 : 0}};
    return Reply::ok(QJsonObject{{cm(u"meniu"), meniu},
                                 {cm(u"componente"), componente},
                                 {cm(u"total"), cantina_bani::lei(totalMeniuBani(m, preturi))}});
}

// Creates or edits a menu. The menu's date is required and the decision's date may be blank, but
// if given it must be valid. The component links are replaced as a whole by those in the body, so
// a body without "componente" leaves the menu with none.
Reply meniuSaveMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray meniuri = request.store->list(kDocMeniu, cm(u"meniuri"));
    const auto gasit = indexSalvareMeniu(request, meniuri, cm(u"id_meniu"), cm(u"Meniul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    const QString data = body.value(cm(u"data")).toString().trimmed();
    if (!dataValidaMeniu(data))
        return Reply::fail(cm(u"Data meniului trebuie să fie AAAA-LL-ZZ."), 422);
    const QString caData = body.value(cm(u"ca_data")).toString().trimmed();
    if (!caData.isEmpty() && !dataValidaMeniu(caData))
        return Reply::fail(cm(u"Data hotărârii CA trebuie să fie AAAA-LL-ZZ."), 422);
    const QJsonArray catalog = request.store->list(kDocMeniu, cm(u"componente"));
    QJsonArray ids;
    QSet<int> vazute;
    for (const QJsonValue &v : body.value(cm(u"componente")).toArray()) {
        const int id = idMeniuDin(v);
        // One unknown component or one of another unit refuses the whole save, with that lookup's
        // own 404 or 403, so a menu is not stored with part of its links.
        const auto componenta = gasesteMeniu(request, catalog, cm(u"id_componenta"), id, cm(u"Componenta"));
        if (const Reply *refuz = std::get_if<Reply>(&componenta))
            return *refuz;
        // Repeated ids are dropped and the first position is kept: 3, 5, 3 becomes 3, 5. A
        // component therefore counts once in the total.
        if (!vazute.contains(id))
            ids.append(id);
        vazute.insert(id);
    }
    QJsonObject m = index >= 0 ? meniuri.at(index).toObject() : QJsonObject();
    // A body without this key keeps the attachment already stored, so a menu's text can be edited
    // without sending the file again. An empty value does not remove it: it decodes to no bytes,
    // fails the PDF test and refuses the save.
    if (body.contains(cm(u"act_base64"))) {
        const QByteArray act = QByteArray::fromBase64(body.value(cm(u"act_base64")).toString().toLatin1());
        // Size and type are judged on the decoded bytes. The type test looks only at the opening
        // "%PDF-" marker; the rest of the content is not examined.
        if (act.size() > kMaxActMeniu)
            return Reply::fail(cm(u"ACT peste 2 MB."), 413);
        if (!act.startsWith("%PDF-"))
            return Reply::fail(cm(u"ACT-ul trebuie să fie un fișier PDF."), 422);
        m.insert(cm(u"act_base64"), body.value(cm(u"act_base64")));
        m.insert(cm(u"act_nume"), body.value(cm(u"act_nume")).toString());
        // The flag has to go once a real file is attached, because actMeniu tests it first and
        // would go on giving the generated PDF.
        m.remove(cm(u"act_demo"));
    }
    m.insert(cm(u"data"), data);
    m.insert(cm(u"titlu"), body.value(cm(u"titlu")).toString().trimmed());
    // The body's field is called "observatii" but the record and meniuGetMeniu call it "continut",
    // so a client must map the name when it sends back what it read.
    m.insert(cm(u"continut"), body.value(cm(u"observatii")).toString().trimmed());
    m.insert(cm(u"ca_nr"), body.value(cm(u"ca_nr")).toString().trimmed());
    m.insert(cm(u"ca_data"), caData);
    m.insert(cm(u"componente"), ids);
    const int id = pastreazaMeniu(request, meniuri, index, m, cm(u"id_meniu"), cm(u"cantina_meniu"));
    request.store->setList(kDocMeniu, cm(u"meniuri"), meniuri);
    return Reply::ok(QJsonObject{{cm(u"id_meniu"), id}});
}

Reply meniuStergeMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray meniuri = request.store->list(kDocMeniu, cm(u"meniuri"));
    const auto gasit = gasesteMeniu(request, meniuri, cm(u"id_meniu"), idMeniuDin(request.object().value(cm(u"id_meniu"))),
                                    cm(u"Meniul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    // The links go with the menu; the components stay in the catalogue.
    meniuri.removeAt(std::get<qsizetype>(gasit));
    request.store->setList(kDocMeniu, cm(u"meniuri"), meniuri);
    return Reply::ok();
}

// Delivers the decision's PDF as base64 with its file name. A menu without one gets a 404 of its
// own, with a message that differs from the one for a missing menu. The name is an empty string
// when none is stored.
Reply meniuActMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonArray meniuri = request.store->list(kDocMeniu, cm(u"meniuri"));
    const auto gasit = gasesteMeniu(request, meniuri, cm(u"id_meniu"), idMeniuDin(request.object().value(cm(u"id_meniu"))),
                                    cm(u"Meniul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const QJsonObject m = meniuri.at(std::get<qsizetype>(gasit)).toObject();
    const QByteArray act = actMeniu(m);
    if (act.isEmpty())
        return Reply::fail(cm(u"Meniul nu are ACT atașat."), 404);
    return Reply::ok(QJsonObject{{cm(u"continut_base64"), QString::fromLatin1(act.toBase64())},
                                 {cm(u"fisier"), m.value(cm(u"act_nume")).toString()}});
}

// Builds the unit's header for printed documents. A unit with no stored header still gets a
// successful reply, with an empty object or, for the school, the identity fields alone.
Reply antetMeniu(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonObject antet;
    // The loop does not stop at a match, so if a unit had several headers the last would be used.
    // The unit id is then taken out, as the reply carries only what is printed.
    for (const QJsonValue &v : request.store->list(kDocMeniu, cm(u"antete")))
        if (alUnitatiiMeniu(request, v.toObject()))
            antet = v.toObject();
    antet.remove(cm(u"id_unitate"));
    // The school's own name, address, fiscal code and director head its canteen's reports;
    // the canteen keeps only its own telephone and e-mail.
    if (esteScoala(*request.store, request.session->idUnitate)) {
        // These four inserts replace any values of the same name in the stored header, so they
        // must come after it is loaded. Its other fields pass through unchanged, and for other
        // units the stored header is used as it is.
        const ScoalaIdentitate sc = identitateScoala(*request.store);
        antet.insert(cm(u"denumire"), sc.denumire);
        antet.insert(cm(u"adresa"), sc.adresa);
        antet.insert(cm(u"cif"), sc.cif);
        antet.insert(cm(u"director"), sc.directorCuTitlu());
    }
    return Reply::ok(QJsonObject{{cm(u"antet"), antet}});
}

} // namespace

// Binds each action name to its handler on the school endpoint. The handlers are local to this
// source file, so a new one cannot be reached until it is added here; the names are what clients
// send, and changing one breaks their calls.
void registerCantinaMeniuHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, cm(u"cantina_componente"), componenteMeniu);
    server.on(scoala, cm(u"cantina_componenta_save"), componentaSaveMeniu);
    server.on(scoala, cm(u"cantina_componenta_preturi"), preturiMeniu);
    server.on(scoala, cm(u"cantina_componenta_pret_save"), pretSaveMeniu);
    server.on(scoala, cm(u"cantina_componenta_pret_sterge"), pretStergeMeniu);
    server.on(scoala, cm(u"cantina_meniuri"), meniuriMeniu);
    server.on(scoala, cm(u"cantina_meniu_get"), meniuGetMeniu);
    server.on(scoala, cm(u"cantina_meniu_save"), meniuSaveMeniu);
    server.on(scoala, cm(u"cantina_meniu_sterge"), meniuStergeMeniu);
    server.on(scoala, cm(u"cantina_meniu_act"), meniuActMeniu);
    server.on(scoala, cm(u"cantina_antet"), antetMeniu);
}

} // namespace demo
