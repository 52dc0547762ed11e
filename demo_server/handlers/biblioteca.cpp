/*
 * Runs a school unit's library: catalogue, readers, loans, sets, reservations, digital files and
 * reports. Each action passes through one wrapper that checks the session and loads the unit's
 * records into a working copy for that request. The handler reads lists from that copy and writes
 * changed ones back through it. Ids sent by the client go through a shared lookup that yields a
 * list position or a refusal. Whether a copy is out is worked out from the open loans. Lists are
 * values, so an edit counts only once it is written back.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/multipart.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

// The school library on the school endpoint, from "biblioteca.json": each unit keeps its own
// titles, copies, readers, loans, sets, reservations and settings. A loan names its copy,
// title and reader by id; whether a copy is out and the names a loan shows are read from
// those records on each request. Ids are unique across the
// units, so an id of another unit is told apart from a missing one and refused with 403.
// Due dates and overdue days follow the store's clock, which tests set.
namespace demo {
namespace {

QString sb(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocBiblio = QStringLiteral("biblioteca");

// Lower case without the Romanian diacritics, for the "q" searches.
QString pliazaBiblio(const QString &text)
{
    // Lowering the case first means the table needs only small letters. It covers both the comma
    // and the cedilla forms of s and t, so "Țară" typed either way becomes "tara".
    QString r = text.toLower();
    const std::pair<char16_t, char16_t> inlocuiri[] = {{u'ă', u'a'}, {u'â', u'a'}, {u'î', u'i'}, {u'ș', u's'},
                                                       {u'ş', u's'}, {u'ț', u't'}, {u'ţ', u't'}};
    for (const auto &[din, in] : inlocuiri)
        r.replace(QChar(din), QChar(in));
    return r;
}

// True when the folded query is part of at least one field. A blank query matches everything, so
// the listings can call this without testing for a search first.
bool contineBiblio(const QStringList &campuri, const QString &q)
{
    const QString cautat = pliazaBiblio(q.trimmed());
    if (cautat.isEmpty())
        return true;
    for (const QString &c : campuri)
        if (pliazaBiblio(c).contains(cautat))
            return true;
    return false;
}

// A number loses its fraction (3.9 gives 3) and text is trimmed before parsing. Null, missing and
// unreadable values give 0, which the save handlers take to mean that no id was sent.
int intBiblio(const QJsonValue &v)
{
    if (v.isDouble())
        return static_cast<int>(v.toDouble());
    return v.toString().trimmed().toInt();
}

// The year-first form with fixed widths sorts as text in date order, which the report's date
// filter and sorting depend on.
QString ziBiblio(const QDate &d)
{
    return d.toString(sb(u"yyyy-MM-dd"));
}

// One unit's records, read and written back whole.
struct UnitateBiblio
{
    // Held by reference, so this object may be used only while its request is being handled.
    Request &request;
    QString cheie;
    // The unit's records as read at construction, kept in step by scrie, so a later read in the
    // same request sees what was just written.
    QJsonObject date;

    explicit UnitateBiblio(Request &r) : request(r), cheie(QString::number(r.session->idUnitate))
    {
        // A unit with no records yet gives an empty object, and its lists then read as empty
        // arrays.
        date = r.store->document(kDocBiblio).value(sb(u"unitati")).toObject().value(cheie).toObject();
    }
    QJsonArray lista(const QString &nume) const { return date.value(nume).toArray(); }
    // A new id for the list `nume`, above every unit's records of it: ids are the county's.
    int idNou(const char16_t *contor, const char16_t *nume, const char16_t *cheieId) const
    {
        QJsonArray toate{date.value(sb(nume))};
        for (const QJsonValue &unitate : request.store->document(kDocBiblio).value(sb(u"unitati")).toObject())
            toate.append(unitate.toObject().value(sb(nume)));
        return request.store->nextId(sb(contor), toate, sb(cheieId));
    }
    // Updates the working copy first, then reads the document again, replaces only this unit's
    // part and stores it. Other units and the shared parts of the document go back unchanged.
    void scrie(const QString &nume, const QJsonArray &valori)
    {
        date.insert(nume, valori);
        QJsonObject doc = request.store->document(kDocBiblio);
        QJsonObject unitati = doc.value(sb(u"unitati")).toObject();
        unitati.insert(cheie, date);
        doc.insert(sb(u"unitati"), unitati);
        request.store->setDocument(kDocBiblio, doc);
    }
    // Position of the first record with that id in this unit's list, or -1. It holds only until
    // the list gains or loses a record.
    int gaseste(const QString &nume, const QString &cheieId, int id) const
    {
        const QJsonArray l = lista(nume);
        for (int i = 0; i < l.size(); ++i)
            if (intBiblio(l.at(i).toObject().value(cheieId)) == id)
                return i;
        return -1;
    }
    // The id is some other unit's.
    bool altaUnitate(const QString &nume, const QString &cheieId, int id) const
    {
        const QJsonObject unitati = request.store->document(kDocBiblio).value(sb(u"unitati")).toObject();
        for (auto it = unitati.begin(); it != unitati.end(); ++it) {
            // The unit's own records are skipped, as gaseste has already searched them.
            if (it.key() == cheie)
                continue;
            for (const QJsonValue &v : it.value().toObject().value(nume).toArray())
                if (intBiblio(v.toObject().value(cheieId)) == id)
                    return true;
        }
        return false;
    }
    QJsonObject setari() const { return date.value(sb(u"setari")).toObject(); }
    // Same write path as scrie, but for the settings, which are one object and not a list.
    void scrieSetari(const QJsonObject &setari)
    {
        date.insert(sb(u"setari"), setari);
        QJsonObject doc = request.store->document(kDocBiblio);
        QJsonObject unitati = doc.value(sb(u"unitati")).toObject();
        unitati.insert(cheie, date);
        doc.insert(sb(u"unitati"), unitati);
        request.store->setDocument(kDocBiblio, doc);
    }
};

Reply refuzAltaUnitate()
{
    return Reply::fail(sb(u"Înregistrarea aparține altei unități."), 403);
}

// Looks an id up in this unit; a reply when it is another unit's or missing.
std::optional<Reply> cautaId(const UnitateBiblio &u, const QString &lista, const QString &cheieId, int id,
                             const QString &lipsa, int *index)
{
    *index = u.gaseste(lista, cheieId, id);
    // The unit's own list is tried first, and other units are scanned only on a miss. On a refusal
    // *index stays at -1, so callers must return the reply before using it.
    if (*index >= 0)
        return std::nullopt;
    if (u.altaUnitate(lista, cheieId, id))
        return refuzAltaUnitate();
    return Reply::fail(lipsa);
}

Reply faraModBiblio()
{
    return Reply::fail(sb(u"Biblioteca este disponibilă doar în modul bibliotecă al unității."), 403);
}

template<typename F>
Handler biblio(F f)
{
    // The session test comes before UnitateBiblio is built, because its constructor reads the
    // session's unit. A new working copy is made for each request, so nothing carries over between
    // requests.
    return [f](Request &request) -> Reply {
        const Session &s = *request.session;
        if (s.tip != sb(u"veridan3") || s.mod != sb(u"biblioteca") || s.idUnitate <= 0)
            return faraModBiblio();
        UnitateBiblio u(request);
        return f(u);
    };
}

QJsonObject titluDupaId(const UnitateBiblio &u, int id)
{
    const int i = u.gaseste(sb(u"titluri"), sb(u"id_titlu"), id);
    // An unknown id gives an empty object, so callers can read a field straight from the result
    // and get an empty name.
    return i >= 0 ? u.lista(sb(u"titluri")).at(i).toObject() : QJsonObject{};
}

// A copy is out while a loan not yet returned holds it: that is the loans' record, so the
// copy's own state never says it and a loan or a return writes only the loan.
QJsonArray exemplareAfisate(const UnitateBiblio &u)
{
    // Ids of the copies held by a loan in any state other than "returnat".
    QSet<int> scoase;
    for (const QJsonValue &v : u.lista(sb(u"imprumuturi")))
        if (v.toObject().value(sb(u"stare")).toString() != sb(u"returnat"))
            scoase.insert(intBiblio(v.toObject().value(sb(u"id_exemplar"))));
    // The changes are made on a copy of the list for display; the stored state is not touched.
    // Writing this list back would turn a derived state into a stored one.
    QJsonArray rez = u.lista(sb(u"exemplare"));
    for (qsizetype i = 0; i < rez.size(); ++i) {
        QJsonObject e = rez.at(i).toObject();
        if (scoase.contains(intBiblio(e.value(sb(u"id_exemplar"))))) {
            e.insert(sb(u"stare"), sb(u"imprumutat"));
            rez.replace(i, e);
        }
    }
    return rez;
}

// The names a loan or a reservation shows, read from the titles and readers they name.
struct NumeBiblio
{
    QHash<int, QJsonValue> titluri;
    QHash<int, QJsonValue> clienti;

    // Both tables are filled once, so a listing resolves each row with two hash lookups instead of
    // searching titles and readers again for every loan.
    explicit NumeBiblio(const UnitateBiblio &u)
    {
        for (const QJsonValue &v : u.lista(sb(u"titluri")))
            titluri.insert(intBiblio(v.toObject().value(sb(u"id_titlu"))), v.toObject().value(sb(u"titlu")));
        for (const QJsonValue &v : u.lista(sb(u"clienti")))
            clienti.insert(intBiblio(v.toObject().value(sb(u"id_client"))), v.toObject().value(sb(u"nume_complet")));
    }
    QJsonObject cuNume(QJsonObject o) const
    {
        // An id with no record gives a null name, and the row is still shown.
        o.insert(sb(u"denumire_titlu"), titluri.value(intBiblio(o.value(sb(u"id_titlu")))));
        o.insert(sb(u"nume_client"), clienti.value(intBiblio(o.value(sb(u"id_client")))));
        return o;
    }
};

// The copies that can be lent, per title, in one pass over the copies.
QHash<int, int> disponibileDupaTitlu(const UnitateBiblio &u)
{
    QHash<int, int> n;
    // Works on the effective states, so a lent copy does not count. Withdrawn copies and those for
    // the reading room are left out too, the same rules that imprumutaCopie enforces.
    for (const QJsonValue &v : exemplareAfisate(u)) {
        const QJsonObject e = v.toObject();
        if (e.value(sb(u"stare")).toString() == sb(u"disponibil") && intBiblio(e.value(sb(u"casat"))) == 0
            && e.value(sb(u"regim")).toString() != sb(u"sala_lectura"))
            ++n[intBiblio(e.value(sb(u"id_titlu")))];
    }
    return n;
}

// The loan as listed: the names, the effective state and the day difference against the clock.
QJsonObject imprumutAfisat(const UnitateBiblio &u, const NumeBiblio &nume, QJsonObject imp)
{
    imp = nume.cuNume(imp);
    const QDate azi = u.request.store->azi();
    const QDate scadenta = QDate::fromString(imp.value(sb(u"data_scadenta")).toString(), sb(u"yyyy-MM-dd"));
    const QString stare = imp.value(sb(u"stare")).toString();
    QString efectiva = stare;
    int zile = 0;
    // A loan due on 10 March seen on 13 March gives 3 days and "intarziat"; seen on 8 March it
    // gives -2, reported as 2 with the state unchanged. The due day itself is not late. A returned
    // loan or an unreadable date gives 0 days.
    if (stare != sb(u"returnat") && scadenta.isValid()) {
        zile = int(scadenta.daysTo(azi));
        if (zile > 0)
            efectiva = sb(u"intarziat");
        else
            zile = -zile;
    }
    imp.insert(sb(u"stare_efectiva"), efectiva);
    imp.insert(sb(u"zile_diferenta"), zile);
    return imp;
}

Reply titluri(UnitateBiblio &u)
{
    const QString q = u.request.param(sb(u"q"));
    const QString tip = u.request.param(sb(u"tip"));
    // Copies counted in one pass: a school's catalogue holds thousands of titles.
    QHash<int, std::pair<int, int>> numarate;   // id_titlu -> (copies, available)
    // Every copy of a title adds to the first number; only one that can be lent now adds to the
    // second. A title with five copies, one lent and one for the reading room, shows 5 and 3.
    for (const QJsonValue &v : exemplareAfisate(u)) {
        const QJsonObject e = v.toObject();
        std::pair<int, int> &n = numarate[intBiblio(e.value(sb(u"id_titlu")))];
        ++n.first;
        if (e.value(sb(u"stare")).toString() == sb(u"disponibil") && intBiblio(e.value(sb(u"casat"))) == 0
            && e.value(sb(u"regim")).toString() != sb(u"sala_lectura"))
            ++n.second;
    }
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"titluri"))) {
        QJsonObject t = v.toObject();
        if (!tip.isEmpty() && t.value(sb(u"tip")).toString() != tip)
            continue;
        if (!contineBiblio({t.value(sb(u"titlu")).toString(), t.value(sb(u"autorul")).toString(),
                            t.value(sb(u"isbn")).toString(), t.value(sb(u"cota")).toString()}, q))
            continue;
        // A title without copies has no entry and reads as the pair (0, 0).
        const std::pair<int, int> n = numarate.value(intBiblio(t.value(sb(u"id_titlu"))));
        t.insert(sb(u"nr_exemplare"), n.first);
        t.insert(sb(u"nr_disponibile"), n.second);
        rez.append(t);
    }
    return Reply::ok(QJsonObject{{sb(u"titluri"), rez}});
}

Reply titluGet(UnitateBiblio &u)
{
    const int id = u.request.param(sb(u"id_titlu")).toInt();
    int i = -1;
    if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), id, sb(u"Titlu inexistent."), &i))
        return *r;
    // The copies come from exemplareAfisate, so a lent one shows as "imprumutat" next to its
    // title.
    QJsonArray copii;
    for (const QJsonValue &e : exemplareAfisate(u))
        if (intBiblio(e.toObject().value(sb(u"id_titlu"))) == id)
            copii.append(e);
    return Reply::ok(QJsonObject{{sb(u"titlu"), u.lista(sb(u"titluri")).at(i)}, {sb(u"exemplare"), copii}});
}

Reply exemplarCauta(UnitateBiblio &u)
{
    const QString q = u.request.param(sb(u"q")).trimmed();
    QJsonArray rez;
    for (const QJsonValue &v : exemplareAfisate(u)) {
        QJsonObject e = v.toObject();
        const QString titlu = titluDupaId(u, intBiblio(e.value(sb(u"id_titlu")))).value(sb(u"titlu")).toString();
        const QString inv = QString::number(intBiblio(e.value(sb(u"inventar"))));
        // The inventory number is matched from its start, so "12" finds 12 and 120 but not 312;
        // title and barcode match anywhere. An empty query passes for each copy.
        if (!inv.startsWith(q) && !contineBiblio({titlu, e.value(sb(u"cod_bare")).toString()}, q))
            continue;
        e.insert(sb(u"titlu"), titlu);
        rez.append(e);
        // Stops at 20 matches, in list order, to keep a broad search short.
        if (rez.size() >= 20)
            break;
    }
    return Reply::ok(QJsonObject{{sb(u"exemplare"), rez}});
}

Reply clienti(UnitateBiblio &u)
{
    const QString q = u.request.param(sb(u"q"));
    const QString tip = u.request.param(sb(u"tip"));
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"clienti"))) {
        const QJsonObject c = v.toObject();
        if (!tip.isEmpty() && c.value(sb(u"tip")).toString() != tip)
            continue;
        // Readers are searched by full name and "cnp"; the "tip" filter above needs an exact
        // match.
        if (contineBiblio({c.value(sb(u"nume_complet")).toString(), c.value(sb(u"cnp")).toString()}, q))
            rez.append(c);
    }
    return Reply::ok(QJsonObject{{sb(u"clienti"), rez}});
}

// Creates a reader when "id_client" is missing or 0 and otherwise edits the one with that id.
// Either way the name is checked and the full name rebuilt before anything is written.
Reply clientSave(UnitateBiblio &u)
{
    QJsonObject corp = u.request.object();
    // The action's name travels in the same body and would otherwise be stored as a field of the
    // reader.
    corp.remove(sb(u"action"));
    QJsonArray l = u.lista(sb(u"clienti"));
    const QString nume = corp.value(sb(u"nume")).toString().trimmed();
    if (nume.isEmpty())
        return Reply::fail(sb(u"Numele cititorului este obligatoriu."));
    // Derived here so that the stored full name follows from the two parts; the outer trim removes
    // the space left when there is no first name.
    corp.insert(sb(u"nume_complet"), QString(nume + u' ' + corp.value(sb(u"prenume")).toString()).trimmed());
    int id = intBiblio(corp.value(sb(u"id_client")));
    if (id > 0) {
        int i = -1;
        if (auto r = cautaId(u, sb(u"clienti"), sb(u"id_client"), id, sb(u"Cititor inexistent."), &i))
            return *r;
        QJsonObject c = l.at(i).toObject();
        // Fields are merged over the stored reader, so those the body leaves out are kept.
        for (auto it = corp.begin(); it != corp.end(); ++it)
            c.insert(it.key(), it.value());
        l.replace(i, c);
    } else {
        id = u.idNou(u"bib_client", u"clienti", u"id_client");
        corp.insert(sb(u"id_client"), id);
        // A new reader always gets a "clasa" field, empty when none was sent.
        if (!corp.contains(sb(u"clasa")))
            corp.insert(sb(u"clasa"), QString());
        l.append(corp);
    }
    u.scrie(sb(u"clienti"), l);
    return Reply::ok(QJsonObject{{sb(u"id_client"), id}});
}

bool cititorCuCnp(const UnitateBiblio &u, const QString &cnp)
{
    for (const QJsonValue &v : u.lista(sb(u"clienti")))
        if (v.toObject().value(sb(u"cnp")).toString() == cnp)
            return true;
    return false;
}

// The unit's pupils of a school year (their class's year) or its teachers.
QJsonArray rosterBiblio(const UnitateBiblio &u, const QString &tip, int idAn)
{
    QJsonArray rez;
    const int idUnitate = u.request.session->idUnitate;
    // Teachers come from a document of their own and are picked by unit alone; the school year
    // plays no part for them. Any other "tip" falls through to the pupils.
    if (tip == sb(u"cadru")) {
        for (const QJsonValue &v : u.request.store->document(sb(u"cadre_clase")).value(sb(u"cadre")).toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value(sb(u"id_unitate")).toInt() != idUnitate)
                continue;
            const QString nume = c.value(sb(u"NUMELE")).toString();
            const QString prenume = c.value(sb(u"PRENUMELE")).toString();
            rez.append(QJsonObject{{sb(u"nume"), nume},
                                   {sb(u"prenume"), prenume},
                                   {sb(u"nume_complet"), QString(nume + u' ' + prenume)},
                                   {sb(u"detaliu"), c.value(sb(u"discipline_definite")).toString()},
                                   {sb(u"cnp"), c.value(sb(u"cnp")).toString()},
                                   {sb(u"email"), c.value(sb(u"EMAIL")).toString()},
                                   {sb(u"clasa"), QString()}});
        }
        return rez;
    }
    const QJsonObject clase = scoala::unitate(*u.request.store);
    // The shared school data describes one unit, so for a session of any other unit the pupil list
    // is empty.
    if (clase.value(sb(u"id_unitate")).toInt() != idUnitate)
        return rez;
    // Classes of the chosen year, by id. A pupil whose class is not among them belongs to another
    // year and is skipped below, as is one who is not active.
    QHash<int, QString> claseAn;
    for (const QJsonValue &v : clase.value(sb(u"clase")).toArray())
        if (v.toObject().value(sb(u"id_an_scolar")).toInt() == idAn)
            claseAn.insert(v.toObject().value(sb(u"id_clasa_siiir")).toInt(), v.toObject().value(sb(u"denumire")).toString());
    for (const QJsonValue &v : clase.value(sb(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        const int clasa = e.value(sb(u"id_clasa_siiir")).toInt();
        if (!claseAn.contains(clasa) || !e.value(sb(u"activ")).toBool())
            continue;
        const QString nume = e.value(sb(u"nume")).toString();
        const QString prenume = e.value(sb(u"prenume")).toString();
        // Pupil rows carry no "email" key, unlike teacher rows; inroleaza turns the missing value
        // into an empty string.
        rez.append(QJsonObject{{sb(u"nume"), nume},
                               {sb(u"prenume"), prenume},
                               {sb(u"nume_complet"), QString(nume + u' ' + prenume)},
                               {sb(u"detaliu"), QString(sb(u"Clasa ") + claseAn.value(clasa))},
                               {sb(u"cnp"), e.value(sb(u"cnp")).toString()},
                               {sb(u"clasa"), claseAn.value(clasa)}});
    }
    return rez;
}

Reply rosterCauta(UnitateBiblio &u)
{
    const QString tip = u.request.param(sb(u"tip"));
    const QString q = u.request.param(sb(u"q"));
    QJsonArray rez;
    for (const QJsonValue &v : rosterBiblio(u, tip, u.request.param(sb(u"id_an_scolar")).toInt())) {
        QJsonObject p = v.toObject();
        if (!contineBiblio({p.value(sb(u"nume_complet")).toString(), p.value(sb(u"cnp")).toString()}, q))
            continue;
        // Tells the client who is a reader already, using the same test by "cnp" that inroleaza
        // uses to refuse a second enrolment.
        p.insert(sb(u"inrolat"), cititorCuCnp(u, p.value(sb(u"cnp")).toString()) ? 1 : 0);
        rez.append(p);
    }
    return Reply::ok(QJsonObject{{sb(u"roster"), rez}});
}

// Makes a reader out of a person in the roster. The client sends only the kind, the "cnp" and the
// year; the names and the class are taken from the roster, so they match the school's records.
Reply inroleaza(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    const QString tip = corp.value(sb(u"tip")).toString();
    const QString cnp = corp.value(sb(u"cnp")).toString();
    // Tested before the roster search, so enrolling someone twice is refused even if they have
    // since left the chosen year.
    if (cititorCuCnp(u, cnp))
        return Reply::fail(sb(u"Persoana este deja cititor al bibliotecii."));
    for (const QJsonValue &v : rosterBiblio(u, tip, intBiblio(corp.value(sb(u"id_an_scolar"))))) {
        const QJsonObject p = v.toObject();
        if (p.value(sb(u"cnp")).toString() != cnp)
            continue;
        QJsonArray l = u.lista(sb(u"clienti"));
        l.append(QJsonObject{{sb(u"id_client"), u.idNou(u"bib_client", u"clienti", u"id_client")},
                             {sb(u"tip"), tip},
                             {sb(u"nume"), p.value(sb(u"nume"))},
                             {sb(u"prenume"), p.value(sb(u"prenume"))},
                             {sb(u"nume_complet"), p.value(sb(u"nume_complet"))},
                             {sb(u"cnp"), cnp},
                             {sb(u"clasa"), p.value(sb(u"clasa"))},
                             {sb(u"email"), p.value(sb(u"email")).toString()},
                             {sb(u"telefon"), QString()},
                             {sb(u"adresa"), QString()}});
        u.scrie(sb(u"clienti"), l);
        // Returning at the first match means one reader is added per call; reaching the end of the
        // loop means that the person is not in the roster.
        return Reply::ok();
    }
    return Reply::fail(sb(u"Persoana nu se află în catalogul unității pentru anul ales."));
}

Reply imprumuturi(UnitateBiblio &u)
{
    const QString stare = u.request.param(sb(u"stare"));
    const int idClient = u.request.param(sb(u"id_client")).toInt();
    const QString q = u.request.param(sb(u"q"));
    // An unknown or foreign reader is refused here instead of giving an empty list that would look
    // like a reader without loans.
    if (idClient > 0) {
        int i = -1;
        if (auto r = cautaId(u, sb(u"clienti"), sb(u"id_client"), idClient, sb(u"Cititor inexistent."), &i))
            return *r;
    }
    const NumeBiblio nume(u);
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"imprumuturi"))) {
        // The names and the effective state have to be added first, since the filters below test
        // these derived fields.
        const QJsonObject imp = imprumutAfisat(u, nume, v.toObject());
        const QString efectiva = imp.value(sb(u"stare_efectiva")).toString();
        // Without a state the list shows what is still out. "toate" adds the returned loans, and
        // any other value must equal the effective state, so "activ" leaves out the overdue ones,
        // which count as "intarziat".
        if (stare.isEmpty() && efectiva == sb(u"returnat"))
            continue;
        if (!stare.isEmpty() && stare != sb(u"toate") && efectiva != stare)
            continue;
        if (idClient > 0 && intBiblio(imp.value(sb(u"id_client"))) != idClient)
            continue;
        if (!contineBiblio({imp.value(sb(u"denumire_titlu")).toString(), imp.value(sb(u"nume_client")).toString()}, q))
            continue;
        rez.append(imp);
    }
    return Reply::ok(QJsonObject{{sb(u"imprumuturi"), rez}});
}

// Lends one copy by its inventory number, under the loan rules; the refusal's text otherwise.
std::optional<QString> imprumutaCopie(UnitateBiblio &u, const QJsonObject &client, int inventar, bool cuLimita)
{
    // Taken with the effective states, so a copy held by an open loan fails the "disponibil" test
    // below even though its own record may say otherwise.
    const QJsonArray exemplare = exemplareAfisate(u);
    int ie = -1;
    for (int i = 0; i < exemplare.size(); ++i)
        if (intBiblio(exemplare.at(i).toObject().value(sb(u"inventar"))) == inventar)
            ie = i;
    const QString inv = QString::number(inventar);
    if (ie < 0)
        return sb(u"Nu există exemplarul cu nr. de inventar ") + inv + u'.';
    const QJsonObject e = exemplare.at(ie).toObject();
    // The lasting reasons are tested before the passing one, so a withdrawn copy is reported as
    // withdrawn and not merely as unavailable.
    if (intBiblio(e.value(sb(u"casat"))) != 0)
        return sb(u"Exemplarul ") + inv + sb(u" este casat.");
    if (e.value(sb(u"regim")).toString() == sb(u"sala_lectura"))
        return sb(u"Exemplarul ") + inv + sb(u" se consultă doar în sala de lectură.");
    if (e.value(sb(u"stare")).toString() != sb(u"disponibil"))
        return sb(u"Exemplarul ") + inv + sb(u" nu este disponibil (") + e.value(sb(u"stare")).toString() + sb(u").");
    const bool cadru = client.value(sb(u"tip")).toString() == sb(u"cadru");
    const QJsonObject setari = u.setari();
    const int idClient = intBiblio(client.value(sb(u"id_client")));
    // Set loans pass false and skip the limit. A missing setting gives 3: a reader with two open
    // loans gets a third, and the next is refused.
    if (cuLimita) {
        const int limita = setari.value(cadru ? sb(u"max_imprumuturi_cadru") : sb(u"max_imprumuturi_elev")).toInt(3);
        // Overdue loans count as well, because their stored state is not "returnat".
        int active = 0;
        for (const QJsonValue &v : u.lista(sb(u"imprumuturi")))
            if (intBiblio(v.toObject().value(sb(u"id_client"))) == idClient
                && v.toObject().value(sb(u"stare")).toString() != sb(u"returnat"))
                ++active;
        if (active >= limita)
            return sb(u"Cititorul a atins limita de ") + QString::number(limita) + sb(u" împrumuturi active.");
    }
    // The loan period depends on the kind of reader and is 14 days when the setting is missing: a
    // loan on 1 March is then due on 15 March.
    const int zile = setari.value(cadru ? sb(u"zile_imprumut_cadru") : sb(u"zile_imprumut_elev")).toInt(14);
    const QDate azi = u.request.store->azi();
    const int idTitlu = intBiblio(e.value(sb(u"id_titlu")));
    QJsonArray imp = u.lista(sb(u"imprumuturi"));
    // The new loan goes at the end of the list, where imprumutNou picks it up. It keeps the
    // inventory number so that retur can find it from the copy alone.
    imp.append(QJsonObject{{sb(u"id_imprumut"), u.idNou(u"bib_imprumut", u"imprumuturi", u"id_imprumut")},
                           {sb(u"id_exemplar"), e.value(sb(u"id_exemplar"))},
                           {sb(u"id_titlu"), idTitlu},
                           {sb(u"id_client"), idClient},
                           {sb(u"inventar"), inventar},
                           {sb(u"data_imprumut"), ziBiblio(azi)},
                           {sb(u"data_scadenta"), ziBiblio(azi.addDays(zile))},
                           {sb(u"data_retur"), QJsonValue()},
                           {sb(u"prelungiri"), 0},
                           {sb(u"stare"), sb(u"activ")}});
    // Only the loan is written. The working copy changes with it, so a further call in the same
    // request already sees this copy as out.
    u.scrie(sb(u"imprumuturi"), imp);
    return std::nullopt;
}

Reply imprumutNou(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    int ic = -1;
    if (auto r = cautaId(u, sb(u"clienti"), sb(u"id_client"), intBiblio(corp.value(sb(u"id_client"))),
                         sb(u"Cititor inexistent."), &ic))
        return *r;
    // An empty result means that the loan was made; a text is the reason for refusing, passed on
    // as it is.
    if (auto refuz = imprumutaCopie(u, u.lista(sb(u"clienti")).at(ic).toObject(), intBiblio(corp.value(sb(u"inventar"))), true))
        return Reply::fail(*refuz);
    // The loan just added is the last in the list, and the reply shows it in the same form as the
    // listing.
    return Reply::ok(imprumutAfisat(u, NumeBiblio(u), u.lista(sb(u"imprumuturi")).last().toObject()));
}

// A copy marked lent by hand (or saved back so while out) is on the shelf again once a loan
// of it ends.
void elibereazaCopie(UnitateBiblio &u, const QJsonValue &idExemplar)
{
    QJsonArray exemplare = u.lista(sb(u"exemplare"));
    const int i = u.gaseste(sb(u"exemplare"), sb(u"id_exemplar"), intBiblio(idExemplar));
    // Reads the stored state and not the derived one. Only "imprumutat" is reset; any other state
    // set on the copy in the meantime stays.
    if (i < 0 || exemplare.at(i).toObject().value(sb(u"stare")).toString() != sb(u"imprumutat"))
        return;
    QJsonObject e = exemplare.at(i).toObject();
    e.insert(sb(u"stare"), sb(u"disponibil"));
    exemplare.replace(i, e);
    u.scrie(sb(u"exemplare"), exemplare);
}

// Ends a loan named by its own id or by the copy's inventory number. It then frees the copy's
// stored state and reports the first active reservation on the same title.
Reply retur(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    QJsonArray imp = u.lista(sb(u"imprumuturi"));
    int i = -1;
    if (corp.contains(sb(u"id_imprumut"))) {
        if (auto r = cautaId(u, sb(u"imprumuturi"), sb(u"id_imprumut"), intBiblio(corp.value(sb(u"id_imprumut"))),
                             sb(u"Împrumut inexistent."), &i))
            return *r;
    } else {
        const int inventar = intBiblio(corp.value(sb(u"inventar")));
        // A copy may have many past loans under the same inventory number, so only those not yet
        // returned are considered.
        for (int k = 0; k < imp.size(); ++k)
            if (intBiblio(imp.at(k).toObject().value(sb(u"inventar"))) == inventar
                && imp.at(k).toObject().value(sb(u"stare")).toString() != sb(u"returnat"))
                i = k;
        if (i < 0)
            return Reply::fail(sb(u"Nu există un împrumut activ pentru inv. ") + QString::number(inventar) + u'.');
    }
    QJsonObject l = imp.at(i).toObject();
    // Needed for the path by loan id, which also finds closed loans; a second return would
    // overwrite the first return date.
    if (l.value(sb(u"stare")).toString() == sb(u"returnat"))
        return Reply::fail(sb(u"Împrumutul este deja returnat."));
    l.insert(sb(u"stare"), sb(u"returnat"));
    l.insert(sb(u"data_retur"), ziBiblio(u.request.store->azi()));
    imp.replace(i, l);
    u.scrie(sb(u"imprumuturi"), imp);
    elibereazaCopie(u, l.value(sb(u"id_exemplar")));
    // Stays null when nobody waits for the title. The reservation is only reported, not changed:
    // it remains active until it is honoured or cancelled.
    QJsonValue trezita;
    for (const QJsonValue &v : u.lista(sb(u"rezervari"))) {
        const QJsonObject r = v.toObject();
        if (intBiblio(r.value(sb(u"id_titlu"))) == intBiblio(l.value(sb(u"id_titlu")))
            && r.value(sb(u"stare")).toString() == sb(u"activa")) {
            trezita = QJsonObject{{sb(u"id_rezervare"), r.value(sb(u"id_rezervare"))},
                                  {sb(u"nume_client"), NumeBiblio(u).cuNume(r).value(sb(u"nume_client"))}};
            // The first active one in list order wins; new reservations are appended, so that is
            // the earliest added.
            break;
        }
    }
    return Reply::ok(QJsonObject{{sb(u"id_imprumut"), l.value(sb(u"id_imprumut"))}, {sb(u"rezervare_trezita"), trezita}});
}

Reply prelungire(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"imprumuturi"), sb(u"id_imprumut"), intBiblio(u.request.object().value(sb(u"id_imprumut"))),
                         sb(u"Împrumut inexistent."), &i))
        return *r;
    QJsonArray imp = u.lista(sb(u"imprumuturi"));
    QJsonObject l = imp.at(i).toObject();
    if (l.value(sb(u"stare")).toString() == sb(u"returnat"))
        return Reply::fail(sb(u"Un împrumut returnat nu se mai prelungește."));
    // Two extensions at most; the counter is raised below together with the due date.
    if (l.value(sb(u"prelungiri")).toInt() >= 2)
        return Reply::fail(sb(u"Împrumutul a fost deja prelungit de 2 ori."));
    const QDate scadenta = QDate::fromString(l.value(sb(u"data_scadenta")).toString(), sb(u"yyyy-MM-dd"));
    // Extends from the later of the due date and today, so an overdue loan still gains a full
    // week. Due on 1 March and extended on 5 March, it becomes due on 12 March; due on 10 March,
    // it moves to 17 March.
    const QDate baza = qMax(scadenta, u.request.store->azi());
    l.insert(sb(u"data_scadenta"), ziBiblio(baza.addDays(7)));
    l.insert(sb(u"prelungiri"), l.value(sb(u"prelungiri")).toInt() + 1);
    imp.replace(i, l);
    u.scrie(sb(u"imprumuturi"), imp);
    return Reply::ok();
}

Reply imprumutSterge(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"imprumuturi"), sb(u"id_imprumut"), intBiblio(u.request.object().value(sb(u"id_imprumut"))),
                         sb(u"Împrumut inexistent."), &i))
        return *r;
    QJsonArray imp = u.lista(sb(u"imprumuturi"));
    // Kept aside before the removal, since the copy's id and the loan's state are needed after it.
    const QJsonObject l = imp.at(i).toObject();
    imp.removeAt(i);
    u.scrie(sb(u"imprumuturi"), imp);
    // Deleting a loan already returned must not touch the copy, which may be out on a newer loan
    // by then.
    if (l.value(sb(u"stare")).toString() != sb(u"returnat"))
        elibereazaCopie(u, l.value(sb(u"id_exemplar")));
    return Reply::ok();
}

Reply seturi(UnitateBiblio &u)
{
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"seturi"))) {
        QJsonObject s = v.toObject();
        // The listing carries only the number of titles in place of their ids; setGet gives the
        // titles themselves.
        s.insert(sb(u"nr_titluri"), s.value(sb(u"titluri")).toArray().size());
        s.remove(sb(u"titluri"));
        rez.append(s);
    }
    return Reply::ok(QJsonObject{{sb(u"seturi"), rez}});
}

Reply setGet(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"seturi"), sb(u"id_set"), u.request.param(sb(u"id_set")).toInt(), sb(u"Set inexistent."), &i))
        return *r;
    QJsonObject s = u.lista(sb(u"seturi")).at(i).toObject();
    QJsonArray titluri;
    // Ids are replaced by whole title records in the reply. The order of the set is kept, and an
    // id without a title gives an empty object.
    for (const QJsonValue &id : s.value(sb(u"titluri")).toArray())
        titluri.append(titluDupaId(u, intBiblio(id)));
    s.insert(sb(u"titluri"), titluri);
    return Reply::ok(s);
}

Reply setSave(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    const QString nume = corp.value(sb(u"nume")).toString().trimmed();
    if (nume.isEmpty())
        return Reply::fail(sb(u"Numele setului e obligatoriu."));
    // Each title is checked before the set is written, so one bad id refuses the whole save. The
    // ids are stored as numbers, whichever form the client sent.
    QJsonArray titluri;
    for (const QJsonValue &id : corp.value(sb(u"titluri")).toArray()) {
        int it = -1;
        if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), intBiblio(id), sb(u"Titlu inexistent."), &it))
            return *r;
        titluri.append(intBiblio(id));
    }
    QJsonArray l = u.lista(sb(u"seturi"));
    int id = intBiblio(corp.value(sb(u"id_set")));
    // Built from the body alone and not merged with the stored set: a description or a title list
    // left out of an edit is saved as empty.
    QJsonObject s{{sb(u"nume"), nume}, {sb(u"descriere"), corp.value(sb(u"descriere")).toString()}, {sb(u"titluri"), titluri}};
    if (id > 0) {
        int i = -1;
        if (auto r = cautaId(u, sb(u"seturi"), sb(u"id_set"), id, sb(u"Set inexistent."), &i))
            return *r;
        s.insert(sb(u"id_set"), id);
        l.replace(i, s);
    } else {
        id = u.idNou(u"bib_set", u"seturi", u"id_set");
        s.insert(sb(u"id_set"), id);
        l.append(s);
    }
    u.scrie(sb(u"seturi"), l);
    return Reply::ok(QJsonObject{{sb(u"id_set"), id}});
}

Reply setDel(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"seturi"), sb(u"id_set"), intBiblio(u.request.object().value(sb(u"id_set"))),
                         sb(u"Set inexistent."), &i))
        return *r;
    QJsonArray l = u.lista(sb(u"seturi"));
    l.removeAt(i);
    // Only the grouping goes. Loans made through the set do not refer to it and stay open.
    u.scrie(sb(u"seturi"), l);
    return Reply::ok();
}

// The inventory number of a copy free for loan of the title; 0 when none.
int copieLibera(const UnitateBiblio &u, int idTitlu)
{
    for (const QJsonValue &v : exemplareAfisate(u)) {
        const QJsonObject e = v.toObject();
        // The same conditions that imprumutaCopie tests, so a number found here is one it accepts,
        // apart from the reader's limit.
        if (intBiblio(e.value(sb(u"id_titlu"))) == idTitlu && e.value(sb(u"stare")).toString() == sb(u"disponibil")
            && intBiblio(e.value(sb(u"casat"))) == 0 && e.value(sb(u"regim")).toString() != sb(u"sala_lectura"))
            return intBiblio(e.value(sb(u"inventar")));
    }
    // Zero can mean "none" because exemplarSave accepts inventory numbers from 1 up.
    return 0;
}

// A set is lent whole when it can be: the textbooks of a class go together, outside the limit.
Reply imprumutSet(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    int is = -1;
    int ic = -1;
    if (auto r = cautaId(u, sb(u"seturi"), sb(u"id_set"), intBiblio(corp.value(sb(u"id_set"))), sb(u"Set inexistent."), &is))
        return *r;
    if (auto r = cautaId(u, sb(u"clienti"), sb(u"id_client"), intBiblio(corp.value(sb(u"id_client"))),
                         sb(u"Cititor inexistent."), &ic))
        return *r;
    const QJsonObject client = u.lista(sb(u"clienti")).at(ic).toObject();
    int imprumutate = 0;
    QJsonArray lipsa;
    for (const QJsonValue &id : u.lista(sb(u"seturi")).at(is).toObject().value(sb(u"titluri")).toArray()) {
        // Searched anew for each title, after the previous loan was written, so a title listed
        // twice in the set gets two different copies.
        const int inventar = copieLibera(u, intBiblio(id));
        // imprumutaCopie returns a value only when it refuses, so the negation means that the loan
        // was made.
        if (inventar > 0 && !imprumutaCopie(u, client, inventar, false))
            ++imprumutate;
        else
            lipsa.append(titluDupaId(u, intBiblio(id)).value(sb(u"titlu")));
    }
    return Reply::ok(QJsonObject{{sb(u"imprumutate"), imprumutate}, {sb(u"lipsa"), lipsa}});
}

Reply rezervari(UnitateBiblio &u)
{
    const QString stare = u.request.param(sb(u"stare"));
    // Counted once per request for all titles; a title with no free copy has no entry and reads as
    // 0.
    const QHash<int, int> disponibile = disponibileDupaTitlu(u);
    const NumeBiblio nume(u);
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"rezervari"))) {
        QJsonObject r = nume.cuNume(v.toObject());
        const bool activa = r.value(sb(u"stare")).toString() == sb(u"activa");
        // Any "stare" other than "toate", including none, limits the list to active reservations.
        if (stare != sb(u"toate") && !activa)
            continue;
        const int disp = disponibile.value(intBiblio(r.value(sb(u"id_titlu"))));
        r.insert(sb(u"disp"), disp);
        // "disponibila" exists only in the reply; the stored state stays "activa", which
        // rezervareOnoreaza requires. With one free copy, each reader waiting for that title is
        // shown as able to collect it.
        if (activa && disp > 0)
            r.insert(sb(u"stare"), sb(u"disponibila"));
        rez.append(r);
    }
    return Reply::ok(QJsonObject{{sb(u"rezervari"), rez}});
}

// Adds an active reservation dated by the store's clock, after checking that the reader and the
// title are both this unit's.
Reply rezervareNou(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    int ic = -1;
    int it = -1;
    if (auto r = cautaId(u, sb(u"clienti"), sb(u"id_client"), intBiblio(corp.value(sb(u"id_client"))),
                         sb(u"Cititor inexistent."), &ic))
        return *r;
    if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), intBiblio(corp.value(sb(u"id_titlu"))), sb(u"Titlu inexistent."), &it))
        return *r;
    const QJsonObject client = u.lista(sb(u"clienti")).at(ic).toObject();
    const QJsonObject titlu = u.lista(sb(u"titluri")).at(it).toObject();
    // One active reservation per reader and title. Honoured and cancelled ones do not count, so
    // the reader may reserve the same title again later.
    for (const QJsonValue &v : u.lista(sb(u"rezervari")))
        if (v.toObject().value(sb(u"id_client")) == client.value(sb(u"id_client"))
            && v.toObject().value(sb(u"id_titlu")) == titlu.value(sb(u"id_titlu"))
            && v.toObject().value(sb(u"stare")).toString() == sb(u"activa"))
            return Reply::fail(sb(u"Cititorul are deja o rezervare activă pe acest titlu."));
    const int id = u.idNou(u"bib_rezervare", u"rezervari", u"id_rezervare");
    QJsonArray l = u.lista(sb(u"rezervari"));
    l.append(QJsonObject{{sb(u"id_rezervare"), id},
                         {sb(u"id_client"), client.value(sb(u"id_client"))},
                         {sb(u"id_titlu"), titlu.value(sb(u"id_titlu"))},
                         {sb(u"data_rezervare"), ziBiblio(u.request.store->azi())},
                         {sb(u"stare"), sb(u"activa")}});
    u.scrie(sb(u"rezervari"), l);
    return Reply::ok(QJsonObject{{sb(u"id_rezervare"), id}});
}

// The index must come from the current reservations list, since no id is checked here.
void schimbaStareRezervare(UnitateBiblio &u, int i, const QString &stare)
{
    QJsonArray l = u.lista(sb(u"rezervari"));
    QJsonObject r = l.at(i).toObject();
    r.insert(sb(u"stare"), stare);
    l.replace(i, r);
    u.scrie(sb(u"rezervari"), l);
}

Reply rezervareOnoreaza(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"rezervari"), sb(u"id_rezervare"), intBiblio(u.request.object().value(sb(u"id_rezervare"))),
                         sb(u"Rezervare inexistentă."), &i))
        return *r;
    const QJsonObject rez = u.lista(sb(u"rezervari")).at(i).toObject();
    // An honoured or cancelled reservation must not produce another loan.
    if (rez.value(sb(u"stare")).toString() != sb(u"activa"))
        return Reply::fail(sb(u"Rezervarea nu mai este activă."));
    const int inventar = copieLibera(u, intBiblio(rez.value(sb(u"id_titlu"))));
    if (inventar <= 0)
        return Reply::fail(sb(u"Nicio copie disponibilă pentru această rezervare."));
    const int ic = u.gaseste(sb(u"clienti"), sb(u"id_client"), intBiblio(rez.value(sb(u"id_client"))));
    if (ic < 0)
        return Reply::fail(sb(u"Cititor inexistent."));
    // The usual loan limit applies. A refusal returns before the state is changed, so the
    // reservation stays active and can be tried again.
    if (auto refuz = imprumutaCopie(u, u.lista(sb(u"clienti")).at(ic).toObject(), inventar, true))
        return Reply::fail(*refuz);
    // Written only after the loan exists. The index found earlier is still right because lending
    // changes only the loans list.
    schimbaStareRezervare(u, i, sb(u"onorata"));
    return Reply::ok(QJsonObject{{sb(u"inventar"), inventar}});
}

Reply rezervareAnuleaza(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"rezervari"), sb(u"id_rezervare"), intBiblio(u.request.object().value(sb(u"id_rezervare"))),
                         sb(u"Rezervare inexistentă."), &i))
        return *r;
    schimbaStareRezervare(u, i, sb(u"anulata"));
    return Reply::ok();
}

Reply setariBiblio(UnitateBiblio &u)
{
    return Reply::ok(QJsonObject{{sb(u"setari"), u.setari()}});
}

// ---- catalogue editing

const QStringList &campuriTitluDemo()
{
    // The only fields titluSave takes from a body. The title's id is not among them, so an edit
    // cannot renumber a title.
    static const QStringList campuri{sb(u"titlu"),      sb(u"autorul"), sb(u"editura"),  sb(u"locul_aparitiei"),
                                     sb(u"anul_aparitiei"), sb(u"isbn"), sb(u"issn"), sb(u"descriere_fizica"),
                                     sb(u"colectie"),   sb(u"limba"),   sb(u"subiecte"), sb(u"cota"),
                                     sb(u"rezumat"),    sb(u"tip"),     sb(u"vizibil")};
    return campuri;
}

// A title of the unit with the same title and author, case and diacritics aside; -1 when none.
int titluSimilar(const UnitateBiblio &u, const QString &titlu, const QString &autor)
{
    const QJsonArray l = u.lista(sb(u"titluri"));
    for (int i = 0; i < l.size(); ++i) {
        const QJsonObject t = l.at(i).toObject();
        // Surrounding spaces, case and diacritics are ignored, so "Pădurea " and "PADUREA" by the
        // same author count as the same title.
        if (pliazaBiblio(t.value(sb(u"titlu")).toString().trimmed()) == pliazaBiblio(titlu.trimmed())
            && pliazaBiblio(t.value(sb(u"autorul")).toString().trimmed()) == pliazaBiblio(autor.trimmed()))
            return i;
    }
    return -1;
}

// Creates or edits a title. A new one that resembles an existing title is not saved at first: the
// reply points to the existing one, and the client repeats the call with "force" set to 1 to add
// it anyway.
Reply titluSave(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    const QString nume = corp.value(sb(u"titlu")).toString().trimmed();
    if (nume.isEmpty())
        return Reply::fail(sb(u"Titlul e obligatoriu."));
    QJsonArray l = u.lista(sb(u"titluri"));
    int id = intBiblio(corp.value(sb(u"id_titlu")));
    int i = -1;
    if (id > 0) {
        if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), id, sb(u"Titlu inexistent."), &i))
            return *r;
    } else if (intBiblio(corp.value(sb(u"force"))) != 1) {
        // Reached only for a new title, so an edit is not compared with itself.
        const int dublura = titluSimilar(u, nume, corp.value(sb(u"autorul")).toString());
        if (dublura >= 0) {
            const QJsonObject t = l.at(dublura).toObject();
            return Reply::ok(QJsonObject{{sb(u"duplicat"), true},
                                         {sb(u"id_existent"), t.value(sb(u"id_titlu"))},
                                         {sb(u"titlu_existent"), t.value(sb(u"titlu"))},
                                         {sb(u"autor_existent"), t.value(sb(u"autorul"))}});
        }
    }
    QJsonObject t = i >= 0 ? l.at(i).toObject() : QJsonObject{};
    // Only the fields present in the body are written, so a partial edit keeps the rest.
    for (const QString &cheie : campuriTitluDemo())
        if (corp.contains(cheie))
            t.insert(cheie, corp.value(cheie));
    if (i >= 0) {
        l.replace(i, t);
    } else {
        id = u.idNou(u"bib_titlu", u"titluri", u"id_titlu");
        t.insert(sb(u"id_titlu"), id);
        l.append(t);
    }
    u.scrie(sb(u"titluri"), l);
    return Reply::ok(QJsonObject{{sb(u"duplicat"), false}, {sb(u"id_titlu"), id}});
}

// A small three-level classification, the same for every unit.
Reply czu(UnitateBiblio &u)
{
    const QString q = u.request.param(sb(u"q"));
    QJsonArray rez;
    // Read from the top of the document, beside the units, and not from this unit's records.
    for (const QJsonValue &v : u.request.store->document(kDocBiblio).value(sb(u"czu")).toArray()) {
        const QJsonObject c = v.toObject();
        if (contineBiblio({c.value(sb(u"cod")).toString(), c.value(sb(u"denumire")).toString()}, q))
            rez.append(c);
    }
    return Reply::ok(QJsonObject{{sb(u"czu"), rez}});
}

// One above the highest number in use. Gaps are not filled: with 1, 2 and 7 the next is 8, and an
// empty list gives 1.
int inventarLiber(const UnitateBiblio &u)
{
    int maxim = 0;
    for (const QJsonValue &v : u.lista(sb(u"exemplare")))
        maxim = qMax(maxim, intBiblio(v.toObject().value(sb(u"inventar"))));
    return maxim + 1;
}

Reply nextInventar(UnitateBiblio &u)
{
    // Only a suggestion; nothing is set aside, so exemplarSave checks the number again when the
    // copy is saved.
    return Reply::ok(QJsonObject{{sb(u"inventar"), inventarLiber(u)}});
}

// A fund or location id of the copy: null, or one of this unit's.
std::optional<Reply> verificaReferinta(const UnitateBiblio &u, const QJsonValue &v, const QString &lista,
                                       const QString &cheie, const QString &lipsa)
{
    // A copy may have no fund or location, so null and a missing key both pass.
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    int i = -1;
    return cautaId(u, lista, cheie, intBiblio(v), lipsa, &i);
}

// Creates or edits a copy. The title, the fund, the location and the inventory number are checked
// before the record is built, so a refusal leaves the list unchanged.
Reply exemplarSave(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    int it = -1;
    if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), intBiblio(corp.value(sb(u"id_titlu"))),
                         sb(u"Titlu inexistent."), &it))
        return *r;
    if (auto r = verificaReferinta(u, corp.value(sb(u"id_gestiune")), sb(u"gestiuni"), sb(u"id_gestiune"),
                                   sb(u"Gestiune inexistentă.")))
        return *r;
    if (auto r = verificaReferinta(u, corp.value(sb(u"id_locatie")), sb(u"locatii"), sb(u"id_locatie"),
                                   sb(u"Locație inexistentă.")))
        return *r;
    QJsonArray l = u.lista(sb(u"exemplare"));
    int id = intBiblio(corp.value(sb(u"id_exemplar")));
    int i = -1;
    if (id > 0)
        if (auto r = cautaId(u, sb(u"exemplare"), sb(u"id_exemplar"), id, sb(u"Exemplar inexistent."), &i))
            return *r;
    // Going through a variant accepts the number as JSON text or as a JSON number; a missing value
    // becomes empty text.
    const QString textInv = corp.value(sb(u"inventar")).toVariant().toString().trimmed();
    bool numeric = false;
    // A blank number takes the next free one. Otherwise the text must be a whole number of at
    // least 1, so "12a" and "0" are refused.
    int inventar = textInv.isEmpty() ? inventarLiber(u) : textInv.toInt(&numeric);
    if (!textInv.isEmpty() && (!numeric || inventar < 1))
        return Reply::fail(sb(u"Numărul de inventar nu este valid."));
    // Inventory numbers are unique within the unit, because loans and returns find a copy by them.
    // Skipping position i lets an edited copy keep its own number; for a new copy i is -1 and
    // nothing is skipped.
    for (int k = 0; k < l.size(); ++k)
        if (k != i && intBiblio(l.at(k).toObject().value(sb(u"inventar"))) == inventar)
            return Reply::fail(sb(u"Numărul de inventar ") + QString::number(inventar) + sb(u" este deja folosit."));
    QJsonObject e = i >= 0 ? l.at(i).toObject() : QJsonObject{};
    for (const char16_t *cheie : {u"id_titlu", u"cod_bare", u"id_gestiune", u"id_locatie", u"regim", u"stare", u"pret",
                                  u"data_intrarii", u"document_intrare"})
        if (corp.contains(sb(cheie)))
            e.insert(sb(cheie), corp.value(sb(cheie)));
    // Stored as a number even if the client sent text, replacing the value copied by the loop
    // above.
    e.insert(sb(u"id_titlu"), intBiblio(corp.value(sb(u"id_titlu"))));
    e.insert(sb(u"inventar"), inventar);
    // Derived from the state on each save, so the flag and the state agree; the lending checks
    // read the flag.
    e.insert(sb(u"casat"), e.value(sb(u"stare")).toString() == sb(u"casat") ? 1 : 0);
    if (i >= 0) {
        l.replace(i, e);
    } else {
        id = u.idNou(u"bib_exemplar", u"exemplare", u"id_exemplar");
        e.insert(sb(u"id_exemplar"), id);
        l.append(e);
    }
    u.scrie(sb(u"exemplare"), l);
    return Reply::ok(QJsonObject{{sb(u"id_exemplar"), id}});
}

Reply exemplarDel(UnitateBiblio &u)
{
    const int id = intBiblio(u.request.object().value(sb(u"id_exemplar")));
    int i = -1;
    if (auto r = cautaId(u, sb(u"exemplare"), sb(u"id_exemplar"), id, sb(u"Exemplar inexistent."), &i))
        return *r;
    // An open loan must keep its copy, so the copy has to be returned first. Returned loans do not
    // block the deletion and keep the old copy's id.
    for (const QJsonValue &v : u.lista(sb(u"imprumuturi")))
        if (intBiblio(v.toObject().value(sb(u"id_exemplar"))) == id
            && v.toObject().value(sb(u"stare")).toString() != sb(u"returnat"))
            return Reply::fail(sb(u"Exemplarul este împrumutat; returnează-l întâi."));
    QJsonArray l = u.lista(sb(u"exemplare"));
    l.removeAt(i);
    u.scrie(sb(u"exemplare"), l);
    return Reply::ok();
}

// ---- funds and locations: the same record rules, each on its own list

struct FelEvidenta
{
    // Name of the unit's list, used also as the key of that list in the reply.
    const char16_t *lista;
    // Names the id both in the record itself and in the copies that refer to it; stergeEvidenta
    // relies on that.
    const char16_t *cheieId;
    // Name of the counter handed to idNou when a record is added.
    const char16_t *contor;
    // The text fields that a save writes; keys of the body outside this list are ignored.
    QList<const char16_t *> campuri;
    const char16_t *obligatoriu;   // a field that must not be blank, or nullptr
    // Reply text when the id is not found.
    const char16_t *lipsa;
    // Reply text when copies still refer to the record.
    const char16_t *folosit;
};

const FelEvidenta kGestiuni{u"gestiuni", u"id_gestiune", u"bib_gestiune", {u"gestiune", u"responsabil"},
                            u"gestiune", u"Gestiune inexistentă.",
                            u"Gestiunea are exemplare; mută-le în altă gestiune înainte de ștergere."};
const FelEvidenta kLocatii{u"locatii", u"id_locatie", u"bib_locatie", {u"camera", u"raft", u"polita", u"fata", u"obs"},
                           nullptr, u"Locație inexistentă.",
                           u"Locația are exemplare; mută-le în altă locație înainte de ștergere."};

Reply listaEvidenta(UnitateBiblio &u, const FelEvidenta &fel)
{
    return Reply::ok(QJsonObject{{sb(fel.lista), u.lista(sb(fel.lista))}});
}

// Creates or edits a fund or a location, as described by fel. Without an id in the body a new
// record is appended with a new id.
Reply salveazaEvidenta(UnitateBiblio &u, const FelEvidenta &fel)
{
    const QJsonObject corp = u.request.object();
    if (fel.obligatoriu && corp.value(sb(fel.obligatoriu)).toString().trimmed().isEmpty())
        return Reply::fail(sb(u"Denumirea e obligatorie."));
    QJsonArray l = u.lista(sb(fel.lista));
    int id = intBiblio(corp.value(sb(fel.cheieId)));
    int i = -1;
    if (id > 0)
        if (auto r = cautaId(u, sb(fel.lista), sb(fel.cheieId), id, sb(fel.lipsa), &i))
            return *r;
    QJsonObject rec = i >= 0 ? l.at(i).toObject() : QJsonObject{};
    // Every field of the kind is written, so one left out of the body is blanked, unlike the
    // partial edits of titles and copies.
    for (const char16_t *camp : fel.campuri)
        rec.insert(sb(camp), corp.value(sb(camp)).toString().trimmed());
    if (i >= 0) {
        l.replace(i, rec);
    } else {
        id = u.idNou(fel.contor, fel.lista, fel.cheieId);
        rec.insert(sb(fel.cheieId), id);
        l.append(rec);
    }
    u.scrie(sb(fel.lista), l);
    return Reply::ok(QJsonObject{{sb(fel.cheieId), id}});
}

Reply stergeEvidenta(UnitateBiblio &u, const FelEvidenta &fel)
{
    const int id = intBiblio(u.request.object().value(sb(fel.cheieId)));
    int i = -1;
    if (auto r = cautaId(u, sb(fel.lista), sb(fel.cheieId), id, sb(fel.lipsa), &i))
        return *r;
    // A record still named by a copy is refused, since deleting it would leave that copy pointing
    // at nothing. Copies with a null id are passed over first, because intBiblio would read null
    // as 0.
    for (const QJsonValue &v : u.lista(sb(u"exemplare")))
        if (!v.toObject().value(sb(fel.cheieId)).isNull() && intBiblio(v.toObject().value(sb(fel.cheieId))) == id)
            return Reply::fail(sb(fel.folosit));
    QJsonArray l = u.lista(sb(fel.lista));
    l.removeAt(i);
    u.scrie(sb(fel.lista), l);
    return Reply::ok();
}

// These wrappers fix the kind so that each action has the one-argument form the route table needs.
Reply gestiuni(UnitateBiblio &u) { return listaEvidenta(u, kGestiuni); }
Reply gestiuneSave(UnitateBiblio &u) { return salveazaEvidenta(u, kGestiuni); }
Reply gestiuneDel(UnitateBiblio &u) { return stergeEvidenta(u, kGestiuni); }
Reply locatii(UnitateBiblio &u) { return listaEvidenta(u, kLocatii); }
Reply locatieSave(UnitateBiblio &u) { return salveazaEvidenta(u, kLocatii); }
Reply locatieDel(UnitateBiblio &u) { return stergeEvidenta(u, kLocatii); }

// ---- digital files and their access codes (only the name, extension and size are kept)

Reply fisiere(UnitateBiblio &u)
{
    const int idTitlu = u.request.param(sb(u"id_titlu")).toInt();
    int it = -1;
    if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), idTitlu, sb(u"Titlu inexistent."), &it))
        return *r;
    QJsonArray rez;
    for (const QJsonValue &v : u.lista(sb(u"fisiere"))) {
        QJsonObject f = v.toObject();
        if (intBiblio(f.value(sb(u"id_titlu"))) != idTitlu)
            continue;
        // Counts the access codes that name this file, so the client can show how many exist
        // without loading them.
        int coduri = 0;
        for (const QJsonValue &c : u.lista(sb(u"coduri")))
            coduri += intBiblio(c.toObject().value(sb(u"id_fisier"))) == intBiblio(f.value(sb(u"id_fisier"))) ? 1 : 0;
        f.insert(sb(u"nr_coduri"), coduri);
        rez.append(f);
    }
    return Reply::ok(QJsonObject{{sb(u"fisiere"), rez}, {sb(u"upload_permis"), true}});
}

Reply fisierUpload(UnitateBiblio &u)
{
    // The upload comes as a multipart form and not as JSON, so the title's id and the name are
    // read from form fields.
    const QList<FormField> form = parseMultipart(u.request.body, u.request.header("Content-Type"));
    const FormField *fisier = formFile(form, sb(u"fisier"));
    // A "fisier" field without a file name is plain form text and not an upload, and is refused.
    if (!fisier || !fisier->fileName)
        return Reply::fail(sb(u"Lipsește fișierul."));
    int it = -1;
    // A missing or unreadable title id becomes 0 and goes through the usual lookup.
    if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), formText(form, sb(u"id_titlu")).value_or(QString()).toInt(),
                         sb(u"Titlu inexistent."), &it))
        return *r;
    // A blank display name falls back to the uploaded file's own name.
    QString denumire = formText(form, sb(u"denumire")).value_or(QString()).trimmed();
    if (denumire.isEmpty())
        denumire = *fisier->fileName;
    // The extension is what follows the last dot of the chosen name: "Manual.PDF" gives "pdf". A
    // name without a dot, or with its only dot in front, gives an empty extension.
    const int punct = denumire.lastIndexOf(u'.');
    const int id = u.idNou(u"bib_fisier", u"fisiere", u"id_fisier");
    const QJsonObject f{{sb(u"id_fisier"), id},
                        {sb(u"id_titlu"), u.lista(sb(u"titluri")).at(it).toObject().value(sb(u"id_titlu"))},
                        {sb(u"denumire"), denumire},
                        {sb(u"extensie"), punct > 0 ? denumire.mid(punct + 1).toLower() : QString()},
                        {sb(u"marime_bytes"), double(fisier->value.size())}};
    QJsonArray l = u.lista(sb(u"fisiere"));
    l.append(f);
    u.scrie(sb(u"fisiere"), l);
    return Reply::ok(f);
}

Reply fisierDel(UnitateBiblio &u)
{
    const int id = intBiblio(u.request.object().value(sb(u"id_fisier")));
    int i = -1;
    if (auto r = cautaId(u, sb(u"fisiere"), sb(u"id_fisier"), id, sb(u"Fișier inexistent."), &i))
        return *r;
    QJsonArray l = u.lista(sb(u"fisiere"));
    l.removeAt(i);
    u.scrie(sb(u"fisiere"), l);
    // The file's access codes go with it, so no code is left that names a missing file.
    QJsonArray coduri;
    for (const QJsonValue &c : u.lista(sb(u"coduri")))
        if (intBiblio(c.toObject().value(sb(u"id_fisier"))) != id)
            coduri.append(c);
    u.scrie(sb(u"coduri"), coduri);
    return Reply::ok();
}

Reply coduriAcces(UnitateBiblio &u)
{
    const int id = u.request.param(sb(u"id_fisier")).toInt();
    int i = -1;
    if (auto r = cautaId(u, sb(u"fisiere"), sb(u"id_fisier"), id, sb(u"Fișier inexistent."), &i))
        return *r;
    QJsonArray rez;
    for (const QJsonValue &c : u.lista(sb(u"coduri")))
        if (intBiblio(c.toObject().value(sb(u"id_fisier"))) == id)
            rez.append(c);
    return Reply::ok(QJsonObject{{sb(u"coduri"), rez}});
}

// Eight letters and digits without the look-alikes (0/O, 1/I).
QString codNouBiblio()
{
    static const QString litere = sb(u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString cod;
    for (int k = 0; k < 8; ++k) {
        // A dash after the fourth character splits the code into two groups, as in "ABCD-2345"; it
        // comes in addition to the eight drawn characters.
        if (k == 4)
            cod += u'-';
        cod += litere.at(int(QRandomGenerator::global()->bounded(litere.size())));
    }
    return cod;
}

Reply codAccesNou(UnitateBiblio &u)
{
    const QJsonObject corp = u.request.object();
    const int idFisier = intBiblio(corp.value(sb(u"id_fisier")));
    int i = -1;
    if (auto r = cautaId(u, sb(u"fisiere"), sb(u"id_fisier"), idFisier, sb(u"Fișier inexistent."), &i))
        return *r;
    // A missing or unreadable value reads as 0 and is refused by the test below.
    const int zile = intBiblio(corp.value(sb(u"zile_valabil")));
    if (zile < 1)
        return Reply::fail(sb(u"Valabilitatea trebuie să fie de cel puțin o zi."));
    QJsonObject c{{sb(u"id_cod"), u.idNou(u"bib_cod", u"coduri", u"id_cod")},
                  {sb(u"id_fisier"), idFisier},
                  {sb(u"cod"), codNouBiblio()},
                  {sb(u"valabil_pana"), ziBiblio(u.request.store->azi().addDays(zile))},
                  {sb(u"nr_accesari"), 0}};
    // The two optional limits are stored only when sent, so their absence can be told apart from a
    // limit of 0.
    for (const char16_t *cheie : {u"durata_min", u"max_accesari"})
        if (corp.contains(sb(cheie)))
            c.insert(sb(cheie), intBiblio(corp.value(sb(cheie))));
    QJsonArray l = u.lista(sb(u"coduri"));
    l.append(c);
    u.scrie(sb(u"coduri"), l);
    return Reply::ok(QJsonObject{{sb(u"cod"), c.value(sb(u"cod"))}, {sb(u"id_cod"), c.value(sb(u"id_cod"))}});
}

Reply codAccesRevoke(UnitateBiblio &u)
{
    int i = -1;
    if (auto r = cautaId(u, sb(u"coduri"), sb(u"id_cod"), intBiblio(u.request.object().value(sb(u"id_cod"))),
                         sb(u"Cod inexistent."), &i))
        return *r;
    QJsonArray l = u.lista(sb(u"coduri"));
    // Revoking removes the record altogether; no revoked state is kept.
    l.removeAt(i);
    u.scrie(sb(u"coduri"), l);
    return Reply::ok();
}

// ---- settings, labels and reports

Reply setariSetBiblio(UnitateBiblio &u)
{
    QJsonObject setari = u.setari();
    const QJsonObject corp = u.request.object();
    // Merged key by key, so a form that sends only some settings leaves the others as they were.
    for (auto it = corp.begin(); it != corp.end(); ++it)
        setari.insert(it.key(), it.value());
    u.scrieSetari(setari);
    return Reply::ok();
}

// A copy with its title's name, for the labels.
Reply exemplareEtichete(UnitateBiblio &u)
{
    const QString idText = u.request.param(sb(u"id_titlu"));
    const QString delaText = u.request.param(sb(u"dela"));
    const QString panaText = u.request.param(sb(u"pana_la"));
    // A title id takes precedence: when it is given, the inventory bounds are ignored. Without it
    // at least one bound is needed, so that a bare call does not return the whole library.
    const int idTitlu = idText.toInt();
    if (idTitlu > 0) {
        int i = -1;
        if (auto r = cautaId(u, sb(u"titluri"), sb(u"id_titlu"), idTitlu, sb(u"Titlu inexistent."), &i))
            return *r;
    } else if (delaText.isEmpty() && panaText.isEmpty()) {
        return Reply::fail(sb(u"Alege un titlu sau un interval de inventar."));
    }
    QList<QJsonObject> rez;
    for (const QJsonValue &v : exemplareAfisate(u)) {
        QJsonObject e = v.toObject();
        const int inv = intBiblio(e.value(sb(u"inventar")));
        if (idTitlu > 0 && intBiblio(e.value(sb(u"id_titlu"))) != idTitlu)
            continue;
        // Both ends are included and each is optional: "dela" 100 alone takes every copy from 100
        // up, and with "pana_la" 120 it stops after 120.
        if (idTitlu <= 0 && ((!delaText.isEmpty() && inv < delaText.toInt()) || (!panaText.isEmpty() && inv > panaText.toInt())))
            continue;
        e.insert(sb(u"titlu"), titluDupaId(u, intBiblio(e.value(sb(u"id_titlu")))).value(sb(u"titlu")));
        rez.append(e);
    }
    // Labels come out in inventory order, compared as numbers so that 9 precedes 10.
    std::sort(rez.begin(), rez.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return intBiblio(a.value(sb(u"inventar"))) < intBiblio(b.value(sb(u"inventar")));
    });
    QJsonArray l;
    for (const QJsonObject &e : rez)
        l.append(e);
    return Reply::ok(QJsonObject{{sb(u"exemplare"), l}});
}

// Describes one report column: the row field it shows and its heading. "w" is sent only when it
// differs from 1.
QJsonObject colRap(const char16_t *k, const char16_t *e, double w = 1)
{
    QJsonObject c{{sb(u"k"), sb(k)}, {sb(u"e"), sb(e)}};
    if (w != 1)
        c.insert(sb(u"w"), w);
    return c;
}

// Gives numbers and text alike as text, so one comparison can sort either; null and missing values
// become empty.
QString textRap(const QJsonObject &o, const QString &k)
{
    const QJsonValue v = o.value(k);
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

// The CZU class of a mark: the longest code the mark starts with, and its parent.
std::pair<QString, QString> clasaCzu(const UnitateBiblio &u, const QString &cota)
{
    QJsonObject best;
    QJsonObject parinte;
    for (const QJsonValue &v : u.request.store->document(kDocBiblio).value(sb(u"czu")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString cod = c.value(sb(u"cod")).toString();
        // Only a longer code replaces the best one, and the one replaced becomes the parent. With
        // 8, 82 and 821 listed in that order, the mark "821.1" ends at 821 with parent 82. This
        // relies on a class being listed after the one above it.
        if (cota.startsWith(cod) && cod.size() > best.value(sb(u"cod")).toString().size()) {
            parinte = best;
            best = c;
        }
    }
    return {best.value(sb(u"denumire")).toString(), parinte.value(sb(u"denumire")).toString()};
}

// Every copy joined with its title, fund and location.
QList<QJsonObject> copiiRap(const UnitateBiblio &u)
{
    QHash<int, QString> gestiuni;
    for (const QJsonValue &g : u.lista(sb(u"gestiuni")))
        gestiuni.insert(intBiblio(g.toObject().value(sb(u"id_gestiune"))), g.toObject().value(sb(u"gestiune")).toString());
    QHash<int, QString> locatii;
    for (const QJsonValue &lv : u.lista(sb(u"locatii"))) {
        const QJsonObject l = lv.toObject();
        QStringList parti;
        // Blank parts are left out, so a location with only a room and a shelf reads as those two
        // joined by a dot.
        for (const char16_t *k : {u"camera", u"raft", u"polita", u"fata"})
            if (!l.value(sb(k)).toString().isEmpty())
                parti.append(l.value(sb(k)).toString());
        locatii.insert(intBiblio(l.value(sb(u"id_locatie"))), parti.join(sb(u" · ")));
    }
    QList<QJsonObject> rez;
    for (const QJsonValue &v : exemplareAfisate(u)) {
        const QJsonObject e = v.toObject();
        // Starts from the title's fields and lays the copy's over them, so the copy's value wins
        // where both have the same key.
        QJsonObject r = titluDupaId(u, intBiblio(e.value(sb(u"id_titlu"))));
        for (auto it = e.begin(); it != e.end(); ++it)
            r.insert(it.key(), it.value());
        r.insert(sb(u"gestiune"), gestiuni.value(intBiblio(e.value(sb(u"id_gestiune")))));
        r.insert(sb(u"locatie"), locatii.value(intBiblio(e.value(sb(u"id_locatie")))));
        // Needs the mark, which is a field of the title, so it runs after the two records are
        // joined.
        const auto [denumire, master] = clasaCzu(u, r.value(sb(u"cota")).toString());
        r.insert(sb(u"cota_denumire"), denumire);
        r.insert(sb(u"cota_master"), master);
        rez.append(r);
    }
    return rez;
}

bool filtruCopie(const Request &req, const QJsonObject &r)
{
    const QString g = req.param(sb(u"gestiune"));
    const QString l = req.param(sb(u"locatie"));
    const QString czu = req.param(sb(u"czu"));
    const QString mat = req.param(sb(u"tip_material"));
    const QString dela = req.param(sb(u"dela"));
    const QString pana = req.param(sb(u"pana_la"));
    const int inv = intBiblio(r.value(sb(u"inventar")));
    // An empty parameter puts no limit on the rows. The classification is matched by its start, so
    // "82" takes in "821.1", and the inventory bounds include both ends.
    return (g.isEmpty() || intBiblio(r.value(sb(u"id_gestiune"))) == g.toInt())
        && (l.isEmpty() || intBiblio(r.value(sb(u"id_locatie"))) == l.toInt())
        && (czu.isEmpty() || r.value(sb(u"cota")).toString().startsWith(czu))
        && (mat.isEmpty() || r.value(sb(u"tip")).toString() == mat) && (dela.isEmpty() || inv >= dela.toInt())
        && (pana.isEmpty() || inv <= pana.toInt());
}

void sorteazaRap(QList<QJsonObject> &randuri, const QString &cheie, bool numeric)
{
    if (cheie.isEmpty())
        return;
    // A stable sort keeps rows with equal keys in the order they had. Numbers need the numeric
    // mode because as text "10" comes before "9".
    std::stable_sort(randuri.begin(), randuri.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        if (numeric)
            return a.value(cheie).toDouble() < b.value(cheie).toDouble();
        return pliazaBiblio(textRap(a, cheie)) < pliazaBiblio(textRap(b, cheie));
    });
}

// Report rows by kind; sort keys of the request name fields of the rows.
Reply raportBiblio(UnitateBiblio &u)
{
    // Each branch picks the rows, the title and the columns for its report kinds; the common end
    // only wraps them. Rows may hold more fields than the columns name, so a sort key need not be
    // a visible column.
    const Request &req = u.request;
    const QString tip = req.param(sb(u"tip"));
    const QString sort = req.param(sb(u"sort"));
    QJsonArray coloane;
    QList<QJsonObject> randuri;
    QString titlu;
    // Maps the request's short sort names to row fields; a name not listed here is used as a field
    // name directly.
    const QHash<QString, QString> campSortare{{sb(u"autor"), sb(u"autorul")}, {sb(u"data"), sb(u"data_intrarii")},
                                              {sb(u"cititor"), sb(u"nume_client")}, {sb(u"scadenta"), sb(u"data_scadenta")},
                                              {sb(u"nume"), sb(u"nume_complet")}};
    const QString camp = campSortare.value(sort, sort);
    if (tip == sb(u"fise_catalog") || tip == sb(u"registru_inventar") || tip == sb(u"necirculate")) {
        // Copies that appear in any loan, returned or not. "necirculate" keeps the others, that
        // is, copies with no loan on record.
        QSet<int> circulate;
        for (const QJsonValue &v : u.lista(sb(u"imprumuturi")))
            circulate.insert(intBiblio(v.toObject().value(sb(u"id_exemplar"))));
        for (const QJsonObject &r : copiiRap(u))
            if (filtruCopie(req, r) && (tip != sb(u"necirculate") || !circulate.contains(intBiblio(r.value(sb(u"id_exemplar"))))))
                randuri.append(r);
        // Without a sort key the rows go by inventory number, compared as numbers; other keys are
        // compared as text.
        sorteazaRap(randuri, sort.isEmpty() ? sb(u"inventar") : camp, sort.isEmpty() || sort == sb(u"inventar"));
        titlu = tip == sb(u"fise_catalog") ? sb(u"Fișe de catalog")
              : tip == sb(u"necirculate")  ? sb(u"Cărți necirculate")
                                           : sb(u"Registru inventar");
        coloane = {colRap(u"inventar", u"Nr. inv.", 0.8), colRap(u"data_intrarii", u"Data intrării"),
                   colRap(u"autorul", u"Autor", 2), colRap(u"titlu", u"Titlu", 3), colRap(u"cota", u"CZU"),
                   colRap(u"gestiune", u"Gestiune", 1.5), colRap(u"pret", u"Preț", 0.7)};
    } else if (tip == sb(u"catalog_autor") || tip == sb(u"catalog_domenii")) {
        const QString czu = req.param(sb(u"czu"));
        const QString mat = req.param(sb(u"tip_material"));
        // One row per title and not per copy, so a title without copies is listed with 0.
        for (const QJsonValue &v : u.lista(sb(u"titluri"))) {
            QJsonObject t = v.toObject();
            if ((!czu.isEmpty() && !t.value(sb(u"cota")).toString().startsWith(czu))
                || (!mat.isEmpty() && t.value(sb(u"tip")).toString() != mat))
                continue;
            int n = 0;
            // Counts from the stored list, since only the number of copies matters here and not
            // whether they are out.
            for (const QJsonValue &e : u.lista(sb(u"exemplare")))
                n += intBiblio(e.toObject().value(sb(u"id_titlu"))) == intBiblio(t.value(sb(u"id_titlu"))) ? 1 : 0;
            t.insert(sb(u"nr_exemplare"), n);
            randuri.append(t);
        }
        // The two catalogues share their rows and differ in the default order: by author, or by
        // classification mark.
        sorteazaRap(randuri, sort.isEmpty() ? (tip == sb(u"catalog_autor") ? sb(u"autorul") : sb(u"cota")) : camp, false);
        titlu = tip == sb(u"catalog_autor") ? sb(u"Catalog alfabetic pe autor") : sb(u"Catalog pe domenii (CZU)");
        coloane = {colRap(u"autorul", u"Autor", 2), colRap(u"titlu", u"Titlu", 3), colRap(u"cota", u"CZU"),
                   colRap(u"editura", u"Editura", 1.5), colRap(u"anul_aparitiei", u"Anul", 0.6),
                   colRap(u"nr_exemplare", u"Ex.", 0.5)};
    } else if (tip == sb(u"imprumuturi") || tip == sb(u"top_imprumutate")) {
        const QString stare = req.param(sb(u"stare"));
        const QString de = req.param(sb(u"data_de"));
        const QString la = req.param(sb(u"data_la"));
        const NumeBiblio nume(u);
        QList<QJsonObject> imp;
        for (const QJsonValue &v : u.lista(sb(u"imprumuturi"))) {
            const QJsonObject i = imprumutAfisat(u, nume, v.toObject());
            const QString zi = i.value(sb(u"data_imprumut")).toString();
            // Dates are compared as text, which works because they are stored year first; both
            // ends are included.
            if ((!de.isEmpty() && zi < de) || (!la.isEmpty() && zi > la))
                continue;
            // Tests the effective state, so "intarziat" selects the overdue loans although no loan
            // is stored with that state.
            if (!stare.isEmpty() && i.value(sb(u"stare_efectiva")).toString() != stare)
                continue;
            imp.append(i);
        }
        if (tip == sb(u"imprumuturi")) {
            randuri = imp;
            // "data" is handled apart because the shared map turns it into the copy's entry date,
            // a field that loans do not have; here it means the day of the loan.
            sorteazaRap(randuri, sort.isEmpty() ? sb(u"data_scadenta") : (sort == sb(u"data") ? sb(u"data_imprumut") : camp), false);
            titlu = sb(u"Împrumuturi / Restanțieri");
            coloane = {colRap(u"nume_client", u"Cititor", 2), colRap(u"denumire_titlu", u"Titlu", 3),
                       colRap(u"inventar", u"Nr. inv.", 0.8), colRap(u"data_imprumut", u"Împrumutat"),
                       colRap(u"data_scadenta", u"Scadență"), colRap(u"stare_efectiva", u"Stare")};
        } else {
            // Loans are counted per title after the date and state filters, so the ranking covers
            // only the chosen period.
            QHash<int, int> numar;
            for (const QJsonObject &i : imp)
                ++numar[intBiblio(i.value(sb(u"id_titlu")))];
            for (auto it = numar.begin(); it != numar.end(); ++it) {
                QJsonObject t = titluDupaId(u, it.key());
                t.insert(sb(u"nr_imprumuturi"), it.value());
                randuri.append(t);
            }
            // Highest count first. The counts come out of a hash and the sort is not stable, so
            // titles with equal counts have no fixed order.
            std::sort(randuri.begin(), randuri.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return intBiblio(a.value(sb(u"nr_imprumuturi"))) > intBiblio(b.value(sb(u"nr_imprumuturi")));
            });
            titlu = sb(u"Top împrumutate");
            coloane = {colRap(u"titlu", u"Titlu", 3), colRap(u"autorul", u"Autor", 2),
                       colRap(u"nr_imprumuturi", u"Împrumuturi")};
        }
    } else if (tip == sb(u"cititori")) {
        const QString tc = req.param(sb(u"tip_client"));
        for (const QJsonValue &v : u.lista(sb(u"clienti")))
            if (tc.isEmpty() || v.toObject().value(sb(u"tip")).toString() == tc)
                randuri.append(v.toObject());
        sorteazaRap(randuri, sort.isEmpty() ? sb(u"nume_complet") : camp, false);
        titlu = sb(u"Cititori");
        coloane = {colRap(u"nume_complet", u"Nume", 2), colRap(u"tip", u"Tip"), colRap(u"clasa", u"Clasa"),
                   colRap(u"cnp", u"CNP", 1.4), colRap(u"telefon", u"Telefon", 1.2), colRap(u"email", u"Email", 2)};
    } else if (tip == sb(u"fond_gestiune")) {
        // One row per fund, with its number of copies and the sum of their prices. Funds without
        // copies show 0, and copies without a fund appear in no row.
        for (const QJsonValue &gv : u.lista(sb(u"gestiuni"))) {
            const QJsonObject g = gv.toObject();
            int n = 0;
            double valoare = 0;
            for (const QJsonValue &e : u.lista(sb(u"exemplare")))
                if (intBiblio(e.toObject().value(sb(u"id_gestiune"))) == intBiblio(g.value(sb(u"id_gestiune")))) {
                    ++n;
                    valoare += e.toObject().value(sb(u"pret")).toDouble();
                }
            randuri.append(QJsonObject{{sb(u"gestiune"), g.value(sb(u"gestiune"))},
                                       {sb(u"nr_exemplare"), n},
                                       {sb(u"valoare"), QString::number(valoare, 'f', 2)}});
        }
        titlu = sb(u"Fond pe gestiune (valoare)");
        coloane = {colRap(u"gestiune", u"Gestiune", 3), colRap(u"nr_exemplare", u"Exemplare"),
                   colRap(u"valoare", u"Valoare (lei)")};
    } else {
        return Reply::fail(sb(u"Tip de raport necunoscut."));
    }
    QJsonArray rez;
    for (const QJsonObject &r : randuri)
        rez.append(r);
    return Reply::ok(QJsonObject{{sb(u"coloane"), coloane}, {sb(u"randuri"), rez}, {sb(u"titlu_raport"), titlu}});
}

} // namespace

void registerBibliotecaHandlers(DemoServer &server)
{
    const QString cale = QString::fromUtf16(kScoala);
    // The handlers share one signature, so a new action needs only a function and a row here.
    const std::pair<const char16_t *, Reply (*)(UnitateBiblio &)> rute[] = {
        {u"biblio_titluri", titluri},
        {u"biblio_titlu_get", titluGet},
        {u"biblio_exemplar_cauta", exemplarCauta},
        {u"biblio_clienti", clienti},
        {u"biblio_client_save", clientSave},
        {u"biblio_roster_cauta", rosterCauta},
        {u"biblio_client_inroleaza", inroleaza},
        {u"biblio_imprumuturi", imprumuturi},
        {u"biblio_imprumut_nou", imprumutNou},
        {u"biblio_retur", retur},
        {u"biblio_prelungire", prelungire},
        {u"biblio_imprumut_sterge", imprumutSterge},
        {u"biblio_seturi", seturi},
        {u"biblio_set_get", setGet},
        {u"biblio_set_save", setSave},
        {u"biblio_set_del", setDel},
        {u"biblio_imprumut_set", imprumutSet},
        {u"biblio_rezervari", rezervari},
        {u"biblio_rezervare_nou", rezervareNou},
        {u"biblio_rezervare_onoreaza", rezervareOnoreaza},
        {u"biblio_rezervare_anuleaza", rezervareAnuleaza},
        {u"biblio_setari", setariBiblio},
        {u"biblio_setari_set", setariSetBiblio},
        {u"biblio_exemplare_etichete", exemplareEtichete},
        {u"biblio_raport", raportBiblio},
        {u"biblio_titlu_save", titluSave},
        {u"biblio_czu", czu},
        {u"biblio_next_inventar", nextInventar},
        {u"biblio_exemplar_save", exemplarSave},
        {u"biblio_exemplar_del", exemplarDel},
        {u"biblio_gestiuni", gestiuni},
        {u"biblio_gestiune_save", gestiuneSave},
        {u"biblio_gestiune_del", gestiuneDel},
        {u"biblio_locatii", locatii},
        {u"biblio_locatie_save", locatieSave},
        {u"biblio_locatie_del", locatieDel},
        {u"biblio_fisiere", fisiere},
        {u"biblio_fisier_upload", fisierUpload},
        {u"biblio_fisier_del", fisierDel},
        {u"biblio_coduri_acces", coduriAcces},
        {u"biblio_cod_acces_nou", codAccesNou},
        {u"biblio_cod_acces_revoke", codAccesRevoke},
    };
    // Each function is wrapped by biblio on registration, so none of them runs without the session
    // check and a loaded unit.
    for (const auto &[actiune, f] : rute)
        server.on(cale, sb(actiune), biblio(f));
}

} // namespace demo
