/*
 * Answers the canteen stock actions: each handler first asks cantina_acces::refuz whether to stop,
 * then reads lists from one store document, checks the body against them and builds a reply. A
 * handler that changes data works on a local array and hands it back with a single setList once
 * its checks have passed, so a refusal leaves the store as it was. Records point to each other by
 * numeric id, and names, stocks and costs are resolved through those ids at read time. Quantities
 * are reckoned in thousandths and prices in bani, both as integers, and turned into client values
 * only at the edges.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cantina_acces.h"
#include "demo_server/handlers/cantina_bani.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QString>

#include <optional>
#include <variant>

// The canteen's stock on the school endpoint: suppliers (deleted ones kept, marked, for the
// entries that name them), ingredients with the stock they were set up with, in thousandths,
// entries that add to it, recipes costed from the reference prices and productions that take
// from it. An ingredient's stock, an entry's total and a recipe's costs are computed from
// those records on each read. Money is kept in whole bani. Every record names its unit.
namespace demo {
namespace {

// Products of thousandths, bani and portions can outgrow 64 bits, so sums are built in 128. The
// __extension__ mark keeps pedantic builds from complaining about the non-standard type.
__extension__ typedef __int128 MareStoc;

QString cst(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The store document that holds the five lists used here: furnizori, ingrediente, intrari, retete
// and productii.
const QString kDocStoc = cst(u"cantina_stoc");

// Takes an id sent as text or as a number, so "12" and 12 name the same record. Anything that is
// not a whole number becomes 0.
int idStoc(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// A record with no id_unitate reads as unit 0, so it does not match an account whose unit has
// another number.
bool alUnitatiiStoc(const Request &request, const QJsonObject &o)
{
    return o.value(cst(u"id_unitate")).toInt() == request.session->idUnitate;
}

// Rounded half away from zero.
qint64 imparteStoc(MareStoc a, MareStoc b)
{
    // The sign is set aside and the division done on magnitudes, because integer division
    // truncates toward zero and adding half would round negatives the wrong way. The divisor must
    // not be 0.
    const bool negativ = (a < 0) != (b < 0);
    MareStoc aa = a < 0 ? -a : a;
    const MareStoc bb = b < 0 ? -b : b;
    // Adding half the divisor before dividing does the rounding: 2500 / 1000 gives (2500 + 500) /
    // 1000 = 3, and -2500 / 1000 gives -3 once the sign is back.
    const MareStoc q = (aa + bb / 2) / bb;
    // Only the quotient is narrowed, so the operands may exceed 64 bits but the result has to fit
    // in them.
    return static_cast<qint64>(negativ ? -q : q);
}

// Thousandths become the decimal number that is stored in lines and sent to the client: 1250 gives
// 1.25. Sums are not made on this form; miimiStoc brings it back to an integer first.
QJsonValue cantitateStoc(qint64 miimi)
{
    return QJsonValue(static_cast<double>(miimi) / 1000.0);
}

// A value that cannot be read counts as 0, which suits stored lines that were checked when saved.
// Input that must be refused instead goes through cantina_bani::fix directly, as in liniiStoc.
qint64 miimiStoc(const QJsonValue &v)
{
    return cantina_bani::fix(v, 3).value_or(0);
}

// An unreadable or absent price counts as 0 bani and raises no refusal.
qint64 baniStoc(const QJsonValue &v)
{
    return cantina_bani::bani(v).value_or(0);
}

// The index of a record of the account's unit in `lista` by its id key; missing: 404,
// another unit's: 403.
std::variant<qsizetype, Reply> gasesteStoc(const Request &request, const QJsonArray &lista, const QString &cheie, int id,
                                           const QString &ce)
{
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject o = lista.at(i).toObject();
        // The first record with the id settles the outcome, since each branch below leaves the
        // loop.
        if (idStoc(o.value(cheie)) != id)
            continue;
        // The unit is tested before the deleted mark, so another unit's record answers 403 even
        // when it is deleted, while the unit's own deleted record answers 404.
        if (!alUnitatiiStoc(request, o))
            return Reply::fail(ce + cst(u" aparține altei unități."), 403);
        if (o.value(cst(u"sters")).toBool())
            break;
        // The index is good only for the array that was searched, and only until that array has
        // elements added or removed.
        return i;
    }
    return Reply::fail(ce + cst(u" nu există."), 404);
}

// For a save: the index of the record the body names by `cheie`, -1 for a new one, or a refusal.
std::variant<qsizetype, Reply> indexSalvareStoc(const Request &request, const QJsonArray &lista, const QString &cheie,
                                                const QString &ce)
{
    const QJsonObject body = request.object();
    // What makes a save a new record is the absence of the key, not its value. A key sent as null
    // or 0 is looked up as id 0 instead of creating a record.
    if (!body.contains(cheie))
        return qsizetype(-1);
    return gasesteStoc(request, lista, cheie, idStoc(body.value(cheie)), ce);
}

// Puts the record in its unit, at `index` or, for a new one, at the end under a new id; gives the id.
int pastreazaStoc(Request &request, QJsonArray &lista, qsizetype index, QJsonObject o, const QString &cheie)
{
    // The unit comes from the session on each save and overwrites whatever the object held, so a
    // body cannot place a record in another unit.
    o.insert(cst(u"id_unitate"), request.session->idUnitate);
    if (index >= 0) {
        // The object was started from the stored record, so it still carries its id and keeps its
        // place in the list. Callers must build it that way, or the id would be lost here.
        lista.replace(index, o);
        return o.value(cheie).toInt();
    }
    // The key is part of the name passed to nextId, for example cantina_stoc_id_furnizor, so each
    // kind of record has its own name there. The list goes along as well.
    const int id = request.store->nextId(QString(cst(u"cantina_stoc_") + cheie), lista, cheie);
    o.insert(cheie, id);
    // This changes only the caller's array; the caller still has to pass it to setList for the
    // record to be kept.
    lista.append(o);
    return id;
}

// Works on its own copy of the object, so dropping the internal keys does not touch the stored
// record.
QJsonObject publicStoc(QJsonObject o)
{
    o.remove(cst(u"id_unitate"));
    o.remove(cst(u"sters"));
    return o;
}

// One field containing the text is enough, whatever the case. A missing field reads as empty and
// cannot match a non-empty text; callers skip the call when the search is empty, which means no
// filter.
bool potrivesteStoc(const QJsonObject &o, const QStringList &chei, const QString &q)
{
    for (const QString &k : chei)
        if (o.value(k).toString().contains(q, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- Suppliers

Reply furnizoriStoc(Request &request)
{
    // The guard comes before any read of the store: when it yields a reply, that reply goes out
    // and nothing else runs. The other handlers open the same way.
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString q = body.value(cst(u"q")).toString().trimmed();
    const QString tip = body.value(cst(u"tip")).toString();
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocStoc, cst(u"furnizori"))) {
        const QJsonObject f = v.toObject();
        if (!alUnitatiiStoc(request, f) || f.value(cst(u"sters")).toBool())
            continue;
        // Anything other than PF counts as PJ, the same rule the save uses, so a record without a
        // type is still found under PJ.
        const QString tipF = f.value(cst(u"tip")).toString() == cst(u"PF") ? cst(u"PF") : cst(u"PJ");
        // An empty type means both kinds; a type that is neither PF nor PJ matches no supplier.
        if (!tip.isEmpty() && tipF != tip)
            continue;
        if (!q.isEmpty() && !potrivesteStoc(f, {cst(u"denumire"), cst(u"cui"), cst(u"nume"), cst(u"prenume"), cst(u"cnp")}, q))
            continue;
        out.append(publicStoc(f));
    }
    return Reply::ok(QJsonObject{{cst(u"furnizori"), out}});
}

// Creates or rewrites a supplier. The type decides which name is required: nume for PF, denumire
// for PJ.
Reply furnizorSaveStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray furnizori = request.store->list(kDocStoc, cst(u"furnizori"));
    const auto gasit = indexSalvareStoc(request, furnizori, cst(u"id_furnizor"), cst(u"Furnizorul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    const QString tip = body.value(cst(u"tip")).toString() == cst(u"PF") ? cst(u"PF") : cst(u"PJ");
    // An edit starts from the stored object so that the id and any keys not listed below survive.
    QJsonObject f = index >= 0 ? furnizori.at(index).toObject() : QJsonObject();
    // The text fields are replaced as a set: one missing from the body is saved as empty, also on
    // an edit, so a client has to send them all and not just the changed ones.
    for (const QString &k : {cst(u"denumire"), cst(u"adresa"), cst(u"cnp"), cst(u"nume"), cst(u"prenume"), cst(u"cui"),
                             cst(u"nr_reg_com"), cst(u"cod_caen"), cst(u"contact_nume"), cst(u"iban"), cst(u"banca")})
        f.insert(k, body.value(k).toString().trimmed());
    if (tip == cst(u"PF")) {
        if (f.value(cst(u"nume")).toString().isEmpty())
            return Reply::fail(cst(u"Numele furnizorului persoană fizică este obligatoriu."));
        // A PF supplier without a denumire gets one built from nume and prenume, because lists and
        // entries show the denumire. The trim removes the trailing space when prenume is empty.
        if (f.value(cst(u"denumire")).toString().isEmpty())
            f.insert(cst(u"denumire"),
                     QString(f.value(cst(u"nume")).toString() + QLatin1Char(' ') + f.value(cst(u"prenume")).toString())
                         .trimmed());
    } else if (f.value(cst(u"denumire")).toString().isEmpty()) {
        return Reply::fail(cst(u"Denumirea furnizorului este obligatorie."));
    }
    f.insert(cst(u"tip"), tip);
    const int id = pastreazaStoc(request, furnizori, index, f, cst(u"id_furnizor"));
    request.store->setList(kDocStoc, cst(u"furnizori"), furnizori);
    return Reply::ok(QJsonObject{{cst(u"id_furnizor"), id}});
}

// Marks the supplier instead of removing it, so numeFurnizoriStoc can still give its name to old
// entries. A second delete answers 404, since gasesteStoc treats a marked record as missing.
Reply furnizorDelStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray furnizori = request.store->list(kDocStoc, cst(u"furnizori"));
    const auto gasit = gasesteStoc(request, furnizori, cst(u"id_furnizor"),
                                   idStoc(request.object().value(cst(u"id_furnizor"))), cst(u"Furnizorul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype i = std::get<qsizetype>(gasit);
    QJsonObject f = furnizori.at(i).toObject();
    f.insert(cst(u"sters"), true);
    furnizori.replace(i, f);
    request.store->setList(kDocStoc, cst(u"furnizori"), furnizori);
    return Reply::ok();
}

// ---- Ingredients

// What the unit's entries brought and its productions took, per ingredient, in one pass.
QHash<int, qint64> miscariStoc(const Request &request)
{
    // Holds thousandths keyed by ingredient id, as the net of both lists. Entries of 2.5 and 1
    // with a production of 0.75 leave 2500 + 1000 - 750 = 2750.
    QHash<int, qint64> miscari;
    // The same walk serves both lists; the caller names the array inside each record and gives the
    // sign, plus for what comes in and minus for what goes out.
    const auto aduna = [&](const QString &lista, const QString &linii, int semn) {
        for (const QJsonValue &v : request.store->list(kDocStoc, lista)) {
            if (!alUnitatiiStoc(request, v.toObject()))
                continue;
            // The hash creates a missing ingredient at 0 on first access, so the sum needs no
            // separate first step.
            for (const QJsonValue &l : v.toObject().value(linii).toArray())
                miscari[idStoc(l.toObject().value(cst(u"id_ingredient")))] += semn * miimiStoc(l.toObject().value(cst(u"cantitate")));
        }
    };
    aduna(cst(u"intrari"), cst(u"linii"), 1);
    aduna(cst(u"productii"), cst(u"consum"), -1);   // stock may fall below 0
    return miscari;
}

// Turns a stored ingredient into the client's form. The movements are passed in so that a list of
// ingredients needs a single walk over entries and productions.
QJsonObject ingredientPublic(QJsonObject i, const QHash<int, qint64> &miscari)
{
    // An ingredient with no movements gets 0 from the hash and shows its initial stock. With 1000
    // initial and 2750 net, the client sees 3.75.
    const qint64 stoc = i.value(cst(u"stoc_initial_miimi")).toInteger() + miscari.value(idStoc(i.value(cst(u"id_ingredient"))));
    i.insert(cst(u"stoc_curent"), cantitateStoc(stoc));
    // The initial stock is an internal figure; the client gets only the computed one.
    i.remove(cst(u"stoc_initial_miimi"));
    return publicStoc(i);
}

Reply ingredienteStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QString q = request.object().value(cst(u"q")).toString().trimmed();
    // Computed once before the loop; calling it per ingredient would reread all entries and
    // productions each time.
    const QHash<int, qint64> miscari = miscariStoc(request);
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocStoc, cst(u"ingrediente"))) {
        const QJsonObject i = v.toObject();
        if (!alUnitatiiStoc(request, i) || (!q.isEmpty() && !potrivesteStoc(i, {cst(u"denumire")}, q)))
            continue;
        out.append(ingredientPublic(i, miscari));
    }
    return Reply::ok(QJsonObject{{cst(u"ingrediente"), out}});
}

Reply ingredientSaveStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray lista = request.store->list(kDocStoc, cst(u"ingrediente"));
    const auto gasit = indexSalvareStoc(request, lista, cst(u"id_ingredient"), cst(u"Ingredientul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    const QString denumire = body.value(cst(u"denumire")).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(cst(u"Denumirea ingredientului este obligatorie."));
    // Starting from the stored object keeps stoc_initial_miimi through an edit. Without it the
    // ingredient would lose its initial quantity, and its current stock would shift.
    QJsonObject i = index >= 0 ? lista.at(index).toObject() : QJsonObject();
    i.insert(cst(u"denumire"), denumire);
    i.insert(cst(u"um"), body.value(cst(u"um")).toString().trimmed());
    // The price passes through whole bani and back, so what is stored already has the precision
    // the cost sums use.
    i.insert(cst(u"pret_referinta"), cantina_bani::lei(baniStoc(body.value(cst(u"pret_referinta")))));
    if (index < 0)   // the only time the client sets a stock: the initial one
        i.insert(cst(u"stoc_initial_miimi"), miimiStoc(body.value(cst(u"stoc_curent"))));
    const int id = pastreazaStoc(request, lista, index, i, cst(u"id_ingredient"));
    request.store->setList(kDocStoc, cst(u"ingrediente"), lista);
    return Reply::ok(QJsonObject{{cst(u"id_ingredient"), id}});
}

// Looks for the ingredient in the linii of each record. It fits entries and recipes, which share
// that shape; productions keep their lines under consum instead.
bool foloseste(const QJsonArray &inregistrari, int idIngredient)
{
    for (const QJsonValue &v : inregistrari)
        for (const QJsonValue &l : v.toObject().value(cst(u"linii")).toArray())
            if (idStoc(l.toObject().value(cst(u"id_ingredient"))) == idIngredient)
                return true;
    return false;
}

// Removes the record outright, unlike a supplier, so it is refused while an entry or a recipe
// names the ingredient: their lines hold only the id and take name, unit and reference price from
// this list.
Reply ingredientStergeStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray lista = request.store->list(kDocStoc, cst(u"ingrediente"));
    const int id = idStoc(request.object().value(cst(u"id_ingredient")));
    const auto gasit = gasesteStoc(request, lista, cst(u"id_ingredient"), id, cst(u"Ingredientul"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    if (foloseste(request.store->list(kDocStoc, cst(u"intrari")), id))
        return Reply::fail(cst(u"Ingredientul apare în intrări de stoc și nu poate fi șters."));
    if (foloseste(request.store->list(kDocStoc, cst(u"retete")), id))
        return Reply::fail(cst(u"Ingredientul apare într-o rețetă și nu poate fi șters."));
    // The index is still valid because the array has not changed since gasesteStoc searched it.
    lista.removeAt(std::get<qsizetype>(gasit));
    request.store->setList(kDocStoc, cst(u"ingrediente"), lista);
    return Reply::ok();
}

// Gives two answers at once: the pointer is null when the ingredient may not be used, and gasit
// tells why, empty for an unknown id and filled for another unit's. The pointer refers to the
// caller's gasit and lives no longer than it.
const QJsonObject *ingredientAl(const Request &request, const QJsonArray &ingrediente, int id, QJsonObject &gasit)
{
    for (const QJsonValue &v : ingrediente)
        if (idStoc(v.toObject().value(cst(u"id_ingredient"))) == id) {
            gasit = v.toObject();
            return alUnitatiiStoc(request, gasit) ? &gasit : nullptr;
        }
    gasit = {};
    return nullptr;
}

// The lines of a body with their quantities checked and their ingredients the unit's own;
// a refusal otherwise.
std::variant<QJsonArray, Reply> liniiStoc(const Request &request, const QJsonArray &ingrediente, const QJsonArray &linii,
                                          bool cuPret)
{
    // Stops at the first bad line and returns its refusal, so callers never get a partial list. An
    // empty input gives an empty list, which an entry refuses and a recipe accepts.
    QJsonArray out;
    for (const QJsonValue &v : linii) {
        const QJsonObject l = v.toObject();
        QJsonObject ing;
        if (!ingredientAl(request, ingrediente, idStoc(l.value(cst(u"id_ingredient"))), ing))
            return Reply::fail(ing.isEmpty() ? cst(u"Ingredientul nu există.") : cst(u"Ingredientul aparține altei unități."),
                               ing.isEmpty() ? 404 : 403);
        // Read without the fallback to 0, and checked after conversion to thousandths, so both an
        // unreadable quantity and one that comes to 0 are refused.
        const std::optional<qint64> cant = cantina_bani::fix(l.value(cst(u"cantitate")), 3);
        if (!cant || *cant <= 0)
            return Reply::fail(cst(u"Cantitatea trebuie să fie un număr pozitiv."), 422);
        // Each line is rebuilt from known keys, with the id as a number, so extra keys sent by the
        // client are not stored.
        QJsonObject linie{{cst(u"id_ingredient"), idStoc(l.value(cst(u"id_ingredient")))},
                          {cst(u"cantitate"), cantitateStoc(*cant)}};
        // Only entry lines keep a price, the one paid. Recipe lines have none, because their cost
        // follows the ingredient's reference price.
        if (cuPret)
            linie.insert(cst(u"pret_unitar"), cantina_bani::lei(baniStoc(l.value(cst(u"pret_unitar")))));
        out.append(linie);
    }
    return out;
}

// A line as the client reads it: with the ingredient's name and unit.
QJsonObject liniePublica(const QJsonArray &ingrediente, QJsonObject linie)
{
    // If the ingredient is not in the list, the line goes out without name and unit instead of
    // being dropped.
    for (const QJsonValue &v : ingrediente)
        if (idStoc(v.toObject().value(cst(u"id_ingredient"))) == idStoc(linie.value(cst(u"id_ingredient")))) {
            linie.insert(cst(u"denumire"), v.toObject().value(cst(u"denumire")));
            linie.insert(cst(u"um"), v.toObject().value(cst(u"um")));
        }
    return linie;
}

// ---- Entries

// The suppliers' names by id, read once for a whole list (the first supplier of an id wins).
QHash<int, QString> numeFurnizoriStoc(const Request &request)
{
    // Deleted suppliers are included on purpose of the lookup: entries that name them still need
    // the name.
    QHash<int, QString> nume;
    for (const QJsonValue &v : request.store->list(kDocStoc, cst(u"furnizori"))) {
        const QJsonObject f = v.toObject();
        const int id = f.value(cst(u"id_furnizor")).toInt();
        if (!nume.contains(id))
            nume.insert(id, f.value(cst(u"denumire")).toString());
    }
    return nume;
}

// The entry's total in bani from its lines.
QJsonValue totalIntrareStoc(const QJsonObject &intrare)
{
    // Thousandths times bani gives thousandths of a ban, and rounding happens once, at the end.
    // Two lines of 1.5 at 233 bani sum to 699000, so 699 bani; rounding each line's 349.5 first
    // would give 700.
    MareStoc suma = 0;
    for (const QJsonValue &l : intrare.value(cst(u"linii")).toArray())
        suma += static_cast<MareStoc>(miimiStoc(l.toObject().value(cst(u"cantitate"))))
            * baniStoc(l.toObject().value(cst(u"pret_unitar")));
    return cantina_bani::lei(imparteStoc(suma, 1000));
}

// The supplier's present name wins over the text saved on the entry, so a rename shows on old
// entries too. The text is used when the entry has no supplier id or the id is not found.
QString numeFurnizorStoc(const QHash<int, QString> &furnizori, const QJsonObject &intrare)
{
    if (intrare.contains(cst(u"id_furnizor"))) {
        const auto it = furnizori.constFind(intrare.value(cst(u"id_furnizor")).toInt());
        if (it != furnizori.cend())
            return *it;
    }
    return intrare.value(cst(u"furnizor")).toString();
}

Reply intrariStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QString deLa = body.value(cst(u"de_la")).toString();
    const QString panaLa = body.value(cst(u"pana_la")).toString();
    const QHash<int, QString> furnizori = numeFurnizoriStoc(request);
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocStoc, cst(u"intrari"))) {
        const QJsonObject i = v.toObject();
        const QString data = i.value(cst(u"data")).toString();
        // Both ends of the period are included and an empty end is open. Dates are compared as
        // text, which matches calendar order for the year-month-day form with leading zeros.
        if (!alUnitatiiStoc(request, i) || (!deLa.isEmpty() && data < deLa) || (!panaLa.isEmpty() && data > panaLa))
            continue;
        out.append(QJsonObject{{cst(u"id_intrare"), i.value(cst(u"id_intrare"))},
                               {cst(u"data"), data},
                               {cst(u"document"), i.value(cst(u"document"))},
                               {cst(u"furnizor"), numeFurnizorStoc(furnizori, i)},
                               {cst(u"total"), totalIntrareStoc(i)}});
    }
    return Reply::ok(QJsonObject{{cst(u"intrari"), out}});
}

Reply intrareGetStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonArray intrari = request.store->list(kDocStoc, cst(u"intrari"));
    const auto gasit = gasesteStoc(request, intrari, cst(u"id_intrare"),
                                   idStoc(request.object().value(cst(u"id_intrare"))), cst(u"Intrarea"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const QJsonObject i = intrari.at(std::get<qsizetype>(gasit)).toObject();
    const QJsonArray ingrediente = request.store->list(kDocStoc, cst(u"ingrediente"));
    QJsonArray linii;
    for (const QJsonValue &l : i.value(cst(u"linii")).toArray())
        linii.append(liniePublica(ingrediente, l.toObject()));
    QJsonObject antet{{cst(u"data"), i.value(cst(u"data"))},
                      {cst(u"document"), i.value(cst(u"document"))},
                      {cst(u"furnizor_nume"), numeFurnizorStoc(numeFurnizoriStoc(request), i)}};
    // The id is sent only when the entry has one; an entry with just a typed supplier name goes
    // out without the key.
    if (i.contains(cst(u"id_furnizor")))
        antet.insert(cst(u"id_furnizor"), i.value(cst(u"id_furnizor")));
    return Reply::ok(QJsonObject{{cst(u"intrare"), antet}, {cst(u"linii"), linii}});
}

// Creates or rewrites an entry. No stock figure is adjusted here: replacing the lines is enough,
// since miscariStoc sums whatever lines are stored.
Reply intrareSaveStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray intrari = request.store->list(kDocStoc, cst(u"intrari"));
    const QJsonArray ingrediente = request.store->list(kDocStoc, cst(u"ingrediente"));
    const auto gasit = indexSalvareStoc(request, intrari, cst(u"id_intrare"), cst(u"Intrarea"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    // True asks for the unit price on each line, which totalIntrareStoc needs later.
    const auto linii = liniiStoc(request, ingrediente, body.value(cst(u"linii")).toArray(), true);
    if (const Reply *refuz = std::get_if<Reply>(&linii))
        return *refuz;
    const QJsonArray noi = std::get<QJsonArray>(linii);
    if (noi.isEmpty())
        return Reply::fail(cst(u"Intrarea nu are nicio linie."), 422);
    QJsonObject i = index >= 0 ? intrari.at(index).toObject() : QJsonObject();
    // Must be worked out before the old id is removed just below, as it compares the stored
    // supplier with the one in the body.
    const bool acelasiFurnizor = index >= 0 && i.value(cst(u"id_furnizor")).toInt() == idStoc(body.value(cst(u"id_furnizor")));
    // Cleared first so that a body without a supplier id unlinks the entry; otherwise the old link
    // would stay and its name would hide the typed one.
    i.remove(cst(u"id_furnizor"));
    // A deleted supplier stays on the entries that already name it.
    if (body.contains(cst(u"id_furnizor")) && !acelasiFurnizor) {
        // A supplier newly put on the entry must exist, belong to the unit and not be deleted.
        // This runs only when the supplier changes, as gasesteStoc would answer 404 for a deleted
        // one already there.
        const auto furnizor = gasesteStoc(request, request.store->list(kDocStoc, cst(u"furnizori")), cst(u"id_furnizor"),
                                          idStoc(body.value(cst(u"id_furnizor"))), cst(u"Furnizorul"));
        if (const Reply *refuz = std::get_if<Reply>(&furnizor))
            return *refuz;
    }
    if (body.contains(cst(u"id_furnizor")))
        i.insert(cst(u"id_furnizor"), idStoc(body.value(cst(u"id_furnizor"))));
    i.insert(cst(u"data"), body.value(cst(u"data")).toString().trimmed());
    // The typed name is kept beside the id as the fallback that numeFurnizorStoc reads.
    i.insert(cst(u"furnizor"), body.value(cst(u"furnizor")).toString().trimmed());
    i.insert(cst(u"document"), body.value(cst(u"document")).toString().trimmed());
    i.insert(cst(u"linii"), noi);
    const int id = pastreazaStoc(request, intrari, index, i, cst(u"id_intrare"));
    request.store->setList(kDocStoc, cst(u"intrari"), intrari);
    return Reply::ok(QJsonObject{{cst(u"id_intrare"), id}});
}

// Removing the entry also takes its quantities out of the stock at the next read, which can leave
// an ingredient below 0 if they were already used.
Reply intrareStergeStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    QJsonArray intrari = request.store->list(kDocStoc, cst(u"intrari"));
    const auto gasit = gasesteStoc(request, intrari, cst(u"id_intrare"),
                                   idStoc(request.object().value(cst(u"id_intrare"))), cst(u"Intrarea"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    intrari.removeAt(std::get<qsizetype>(gasit));
    request.store->setList(kDocStoc, cst(u"intrari"), intrari);
    return Reply::ok();
}

// ---- Recipes and production

qint64 pretReferintaBani(const QJsonArray &ingrediente, int id)
{
    for (const QJsonValue &v : ingrediente)
        if (idStoc(v.toObject().value(cst(u"id_ingredient"))) == id)
            return baniStoc(v.toObject().value(cst(u"pret_referinta")));
    return 0;
}

// The recipe's cost in bani for `portii` portions out of its base ones, from today's prices.
qint64 costStoc(const QJsonArray &ingrediente, const QJsonObject &reteta, qint64 portii)
{
    // At least 1, because the value becomes a divisor below; a stored recipe without base portions
    // would otherwise divide by 0.
    const qint64 baza = std::max<qint64>(1, reteta.value(cst(u"portii_baza")).toInteger());
    MareStoc suma = 0;
    for (const QJsonValue &v : reteta.value(cst(u"linii")).toArray()) {
        const QJsonObject l = v.toObject();
        // Portions are multiplied in before any division, so no fraction is lost on the way. For
        // 10 portions of a base of 4, with 0.5 of an ingredient at 1200 bani: 500 * 1200 * 10 =
        // 6000000.
        suma += static_cast<MareStoc>(miimiStoc(l.value(cst(u"cantitate"))))
            * pretReferintaBani(ingrediente, idStoc(l.value(cst(u"id_ingredient")))) * portii;
    }
    // The divisor undoes both scales, base portions and thousandths, in one rounding. The 6000000
    // above divided by 4 * 1000 gives 1500 bani.
    return imparteStoc(suma, static_cast<MareStoc>(baza) * 1000);
}

// The two costs are rounded separately, so the portion cost times the base may miss the total:
// 1000 bani over 3 portions gives 333 each, which makes 999.
QJsonObject costuriReteta(const QJsonArray &ingrediente, const QJsonObject &reteta)
{
    const qint64 baza = std::max<qint64>(1, reteta.value(cst(u"portii_baza")).toInteger());
    return QJsonObject{{cst(u"cost_total"), cantina_bani::lei(costStoc(ingrediente, reteta, baza))},
                       {cst(u"cost_portie"), cantina_bani::lei(costStoc(ingrediente, reteta, 1))}};
}

Reply reteteStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    // Read once and shared by all the recipes in the loop, so their costs rest on the same prices.
    const QJsonArray ingrediente = request.store->list(kDocStoc, cst(u"ingrediente"));
    QJsonArray out;
    for (const QJsonValue &v : request.store->list(kDocStoc, cst(u"retete"))) {
        const QJsonObject r = v.toObject();
        if (!alUnitatiiStoc(request, r))
            continue;
        QJsonObject rand = costuriReteta(ingrediente, r);
        rand.insert(cst(u"id_reteta"), r.value(cst(u"id_reteta")));
        rand.insert(cst(u"denumire"), r.value(cst(u"denumire")));
        rand.insert(cst(u"portii_baza"), r.value(cst(u"portii_baza")));
        out.append(rand);
    }
    return Reply::ok(QJsonObject{{cst(u"retete"), out}});
}

Reply retetaGetStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonArray retete = request.store->list(kDocStoc, cst(u"retete"));
    const auto gasit = gasesteStoc(request, retete, cst(u"id_reteta"), idStoc(request.object().value(cst(u"id_reteta"))),
                                   cst(u"Rețeta"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const QJsonObject r = retete.at(std::get<qsizetype>(gasit)).toObject();
    const QJsonArray ingrediente = request.store->list(kDocStoc, cst(u"ingrediente"));
    QJsonArray linii;
    for (const QJsonValue &l : r.value(cst(u"linii")).toArray())
        linii.append(liniePublica(ingrediente, l.toObject()));
    QJsonObject rasp = costuriReteta(ingrediente, r);
    rasp.insert(cst(u"reteta"), QJsonObject{{cst(u"denumire"), r.value(cst(u"denumire"))},
                                            {cst(u"portii_baza"), r.value(cst(u"portii_baza"))},
                                            {cst(u"observatii"), r.value(cst(u"observatii"))}});
    rasp.insert(cst(u"linii"), linii);
    return Reply::ok(rasp);
}

Reply retetaSaveStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    QJsonArray retete = request.store->list(kDocStoc, cst(u"retete"));
    const QJsonArray ingrediente = request.store->list(kDocStoc, cst(u"ingrediente"));
    const auto gasit = indexSalvareStoc(request, retete, cst(u"id_reteta"), cst(u"Rețeta"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qsizetype index = std::get<qsizetype>(gasit);
    const QString denumire = body.value(cst(u"denumire")).toString().trimmed();
    if (denumire.isEmpty())
        return Reply::fail(cst(u"Denumirea rețetei este obligatorie."));
    // Only a whole JSON number passes: text or a fraction such as 3.5 reads as 0 and is refused.
    const int baza = body.value(cst(u"portii_baza")).toInt();
    if (baza <= 0)
        return Reply::fail(cst(u"Porțiile de bază trebuie să fie cel puțin 1."), 422);
    // False leaves prices out of the lines, so a recipe's cost moves with the ingredients'
    // reference prices.
    const auto linii = liniiStoc(request, ingrediente, body.value(cst(u"linii")).toArray(), false);
    if (const Reply *refuz = std::get_if<Reply>(&linii))
        return *refuz;
    QJsonObject r = index >= 0 ? retete.at(index).toObject() : QJsonObject();
    r.insert(cst(u"denumire"), denumire);
    r.insert(cst(u"portii_baza"), baza);
    r.insert(cst(u"observatii"), body.value(cst(u"observatii")).toString().trimmed());
    r.insert(cst(u"linii"), std::get<QJsonArray>(linii));
    const int id = pastreazaStoc(request, retete, index, r, cst(u"id_reteta"));
    request.store->setList(kDocStoc, cst(u"retete"), retete);
    return Reply::ok(QJsonObject{{cst(u"id_reteta"), id}});
}

// Records a production of a recipe: scales its lines to the portions asked, fixes the cost and
// appends the result. The stock drops because miscariStoc subtracts the consum stored here.
Reply retetaProduceStoc(Request &request)
{
    if (auto r = cantina_acces::refuz(request))
        return *r;
    const QJsonObject body = request.object();
    const QJsonArray retete = request.store->list(kDocStoc, cst(u"retete"));
    const auto gasit = gasesteStoc(request, retete, cst(u"id_reteta"), idStoc(body.value(cst(u"id_reteta"))),
                                   cst(u"Rețeta"));
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    const qint64 portii = body.value(cst(u"portii")).toInteger();
    if (portii <= 0)
        return Reply::fail(cst(u"Numărul de porții trebuie să fie pozitiv."), 422);
    const QString data = body.value(cst(u"data")).toString();
    // The length is checked as well as the date, so text with a time after the day is refused.
    // Exactly ten characters with a real calendar day get through.
    if (data.size() != 10 || !QDate::fromString(data, Qt::ISODate).isValid())
        return Reply::fail(cst(u"Data producției trebuie să fie AAAA-LL-ZZ."), 422);
    const QJsonObject reteta = retete.at(std::get<qsizetype>(gasit)).toObject();
    const qint64 baza = std::max<qint64>(1, reteta.value(cst(u"portii_baza")).toInteger());
    const qint64 cost = costStoc(request.store->list(kDocStoc, cst(u"ingrediente")), reteta, portii);
    QJsonArray consum;
    for (const QJsonValue &v : reteta.value(cst(u"linii")).toArray()) {
        const QJsonObject l = v.toObject();
        // Each ingredient is rounded to thousandths on its own: 0.1 for a base of 3 and 1 portion
        // gives 100 / 3 = 33, so 0.033. The cost above is taken from the unrounded amounts.
        const qint64 miimi = imparteStoc(static_cast<MareStoc>(miimiStoc(l.value(cst(u"cantitate")))) * portii, baza);
        // The scaled quantities are copied into the production, so a later edit of the recipe does
        // not change what past productions took from stock.
        consum.append(QJsonObject{{cst(u"id_ingredient"), l.value(cst(u"id_ingredient"))},
                                  {cst(u"cantitate"), cantitateStoc(miimi)}});
    }
    // The cost is the production's own, at the day's reference prices.
    QJsonArray productii = request.store->list(kDocStoc, cst(u"productii"));
    // Built in place without pastreazaStoc, so the unit has to be set here by hand; without it
    // miscariStoc would skip the production. It gets no id of its own.
    productii.append(QJsonObject{{cst(u"id_unitate"), request.session->idUnitate},
                                 {cst(u"id_reteta"), reteta.value(cst(u"id_reteta"))},
                                 {cst(u"portii"), portii},
                                 {cst(u"data"), data},
                                 {cst(u"cost_total"), cantina_bani::lei(cost)},
                                 {cst(u"consum"), consum}});
    request.store->setList(kDocStoc, cst(u"productii"), productii);
    return Reply::ok(QJsonObject{{cst(u"portii"), portii}, {cst(u"cost_total"), cantina_bani::lei(cost)}});
}

} // namespace

// The one function visible outside this unit. It ties each action name on the school endpoint to
// its handler, and a new handler answers nothing until it has a line here.
void registerCantinaStocHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, cst(u"cantina_furnizori"), furnizoriStoc);
    server.on(scoala, cst(u"cantina_furnizor_save"), furnizorSaveStoc);
    server.on(scoala, cst(u"cantina_furnizor_del"), furnizorDelStoc);
    server.on(scoala, cst(u"cantina_ingrediente"), ingredienteStoc);
    server.on(scoala, cst(u"cantina_ingredient_save"), ingredientSaveStoc);
    server.on(scoala, cst(u"cantina_ingredient_sterge"), ingredientStergeStoc);
    server.on(scoala, cst(u"cantina_intrari"), intrariStoc);
    server.on(scoala, cst(u"cantina_intrare_get"), intrareGetStoc);
    server.on(scoala, cst(u"cantina_intrare_save"), intrareSaveStoc);
    server.on(scoala, cst(u"cantina_intrare_sterge"), intrareStergeStoc);
    server.on(scoala, cst(u"cantina_retete"), reteteStoc);
    server.on(scoala, cst(u"cantina_reteta_get"), retetaGetStoc);
    server.on(scoala, cst(u"cantina_reteta_save"), retetaSaveStoc);
    server.on(scoala, cst(u"cantina_reteta_produce"), retetaProduceStoc);
}

} // namespace demo
