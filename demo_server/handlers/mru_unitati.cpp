/*
 * Serves and edits the county's register of units from one JSON document in which units,
 * structures and accounts are separate maps keyed by the unit's id as text. doarRegistru settles
 * the account and the requested unit before a handler body runs. A save copies the document,
 * validates while editing the copy and calls setDocument at the end, so a refusal on the way
 * leaves the stored register as it was. Changes to a unit also go through
 * actualizeazaListaRegistru, which carries name, code, area and validity into the HR service's
 * document; structure and account saves don't touch that one.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// The inspectorate's register of the county's units (data/mru_unitati.json): each unit's
// record, its SIIIR structures and its school account. The unit list of the HR service
// (mru_machete's "unitati_judet") follows every save. Passwords are kept only as salted
// hashes and never written back in a reply, except the one-time password of a new unit.
namespace demo {
namespace {

const QString kDocRegistru = u"mru_unitati"_s;
const QString kDocJudetRegistru = u"mru_machete"_s;

QJsonObject docRegistru(const Request &r)
{
    return r.store->document(kDocRegistru);
}

int intRegistru(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// A flag sent as 1/0 or as a JSON boolean.
std::optional<bool> flagRegistru(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    // Text is refused, so "1" gives no value here although intRegistru would read it as 1; callers
    // answer an empty result with a refusal instead of assuming a default.
    if (v.isDouble() && (v.toInt() == 0 || v.toInt() == 1))
        return v.toInt() == 1;
    return std::nullopt;
}

QString hashParolaRegistru(const QString &sare, const QString &parola)
{
    // The salt goes in front, the joined text is hashed as UTF-8 and the digest is kept as 64 hex
    // digits. Stored hashes match only a computation in this same order, so changing it would make
    // the existing passwords unverifiable.
    return QString::fromLatin1(
        QCryptographicHash::hash((sare + parola).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString aleatoriuRegistru(int lungime)
{
    // No look-alike letters: the password is read out to the school.
    static const QString semne = u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"_s;
    QString t;
    // bounded() excludes its upper limit, so the index stays inside the alphabet. The characters
    // come from the system generator, as the result serves for passwords and for salts.
    for (int i = 0; i < lungime; ++i)
        t.append(semne.at(QRandomGenerator::system()->bounded(static_cast<int>(semne.size()))));
    return t;
}

// Only the county's mru account.
std::optional<Reply> refuzRegistru(const Request &r)
{
    const Session *s = r.session;
    const QString judet = r.store->document(kDocJudetRegistru).value(u"judet"_s).toString();
    if (!s || s->tip != u"veridan3" || s->mod != u"mru" || s->idUnitate != 0
        || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Doar serviciul MRU al județului are acces."_s, 403);
    return std::nullopt;
}

bool unitateJudetRegistru(const Request &r, int id)
{
    // Membership is having a record: id 15 belongs to the county when "unitati" has the key "15",
    // whether the unit is valid or not.
    return docRegistru(r).value(u"unitati"_s).toObject().contains(QString::number(id));
}

int idCerutRegistru(const Request &r)
{
    // A value in the query wins over one in the body; with neither, the result is 0.
    if (r.query.hasQueryItem(u"id_unit_sc"_s))
        return r.query.queryItemValue(u"id_unit_sc"_s).toInt();
    return intRegistru(r.object().value(u"id_unit_sc"_s));
}

// The mru account, and a unit of its county (0 only where `nou` allows it).
Handler doarRegistru(Reply (*f)(Request &), bool nou = false)
{
    return [f, nou](Request &r) {
        if (auto refuz = refuzRegistru(r))
            return *refuz;
        const int id = idCerutRegistru(r);
        // With nou set, id 0 passes without a record, which is how a unit not yet created gets
        // through; a missing or unreadable id also reads as 0. Without nou, 0 is looked up in the
        // register like another id.
        if (!(nou && id == 0) && !unitateJudetRegistru(r, id))
            return Reply::fail(u"Unitatea nu este a județului."_s, 403);
        return f(r);
    };
}

bool inListaRegistru(const QJsonObject &doc, const QString &lista, const QJsonValue &id)
{
    // The id sent must be a JSON number, while the list's own ids may be text or numbers: 2
    // matches a stored "2", but "2" in the request is refused. The callers rely on this when they
    // later take toInt of the value.
    if (!id.isDouble())
        return false;
    for (const QJsonValue &v : doc.value(lista).toArray()) {
        if (intRegistru(v.toObject().value(u"id"_s)) == id.toInt())
            return true;
    }
    return false;
}

int catedreCurenteRegistru(const Request &r, int unitate)
{
    // The current year is the one whose an_curent is the text "1"; if several carry it, the last
    // one wins. With none marked, an stays 0 and only chairs whose year reads as 0 are counted.
    int an = 0;
    for (const QJsonValue &v : r.store->document(kDocJudetRegistru).value(u"ani"_s).toArray()) {
        if (v.toObject().value(u"an_curent"_s).toString() == u"1")
            an = intRegistru(v.toObject().value(u"id_an_scolar"_s));
    }
    int n = 0;
    for (const QJsonValue &v : r.store->list(u"incadrare"_s, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intRegistru(c.value(u"id_unit_sc"_s)) == unitate && intRegistru(c.value(u"id_an_scolar"_s)) == an)
            ++n;
    }
    return n;
}

// The HR service's unit list after a change of the record.
void actualizeazaListaRegistru(Request &r, int id, const QJsonObject &rec)
{
    const QJsonObject doc = docRegistru(r);
    // The record holds the area as an id, the HR list as a lower-case word: with id 1 named Urban
    // in "mediu", 1 becomes "urban". An id not found there leaves the text empty.
    QString mediu;
    for (const QJsonValue &v : doc.value(u"mediu"_s).toArray()) {
        if (intRegistru(v.toObject().value(u"id"_s)) == intRegistru(rec.value(u"mediul"_s)))
            mediu = v.toObject().value(u"nume"_s).toString().toLower();
    }
    QJsonObject judet = r.store->document(kDocJudetRegistru);
    QJsonArray unitati = judet.value(u"unitati_judet"_s).toArray();
    // A new row starts with just its id. When the unit is already listed its row is taken over
    // instead, so fields not set below survive the save and the row keeps its place.
    QJsonObject rand{{u"id_unit_sc"_s, id}};
    qsizetype loc = -1;
    for (qsizetype i = 0; i < unitati.size(); ++i) {
        if (intRegistru(unitati.at(i).toObject().value(u"id_unit_sc"_s)) == id) {
            rand = unitati.at(i).toObject();
            loc = i;
        }
    }
    rand.insert(u"unitate"_s, rec.value(u"UNITATEA_PJ"_s));
    rand.insert(u"siiir"_s, rec.value(u"siiir"_s));
    rand.insert(u"mediu"_s, mediu);
    rand.insert(u"valid"_s, intRegistru(rec.value(u"valid"_s)));
    if (loc < 0)
        unitati.append(rand);
    else
        unitati.replace(loc, rand);
    judet.insert(u"unitati_judet"_s, unitati);
    r.store->setDocument(kDocJudetRegistru, judet);
}

QJsonArray structuriRegistru(const QJsonObject &doc, int id)
{
    return doc.value(u"structuri"_s).toObject().value(QString::number(id)).toArray();
}

void scrieStructuriRegistru(QJsonObject &doc, int id, const QJsonArray &structuri)
{
    // Changes only the caller's copy; the caller still has to store it with setDocument. An empty
    // array is written as well and replaces the earlier list.
    QJsonObject toate = doc.value(u"structuri"_s).toObject();
    toate.insert(QString::number(id), structuri);
    doc.insert(u"structuri"_s, toate);
}

// ---- the unit

Reply unitateGetRegistru(Request &r)
{
    const QJsonObject doc = docRegistru(r);
    const int id = idCerutRegistru(r);
    QJsonObject unitate;
    int total = 0;
    int valide = 0;
    // Id 0 asks about a unit not yet created: the reply then has an empty record and zero counts,
    // but still the two lists to choose from.
    if (id > 0) {
        unitate = doc.value(u"unitati"_s).toObject().value(QString::number(id)).toObject();
        for (const QJsonValue &v : structuriRegistru(doc, id)) {
            ++total;
            if (intRegistru(v.toObject().value(u"valid"_s)) == 1)
                ++valide;
        }
    }
    const QJsonObject numar{{u"structuri"_s, total},
                            {u"structuri_valide"_s, valide},
                            {u"catedre"_s, id > 0 ? catedreCurenteRegistru(r, id) : 0}};
    return Reply::ok(QJsonObject{{u"unitate"_s, unitate},
                                 {u"numar"_s, numar},
                                 {u"mediu"_s, doc.value(u"mediu"_s)},
                                 {u"finantare"_s, doc.value(u"finantare"_s)}});
}

Reply unitateSalveazaRegistru(Request &r)
{
    const QJsonObject corp = r.object();
    QJsonObject doc = docRegistru(r);
    const int id = intRegistru(corp.value(u"id_unit_sc"_s));
    static const QStringList texte{u"UNITATEA_PJ"_s, u"sirues"_s, u"siiir"_s, u"adresa"_s,
                                   u"telefon"_s,     u"email"_s,  u"www"_s};
    QJsonObject unitati = doc.value(u"unitati"_s).toObject();
    QJsonObject rec = unitati.value(QString::number(id)).toObject();
    // rec starts from the stored record, so keys outside this list, such as valid, are carried
    // over. Values are trimmed before they are kept, so a name made of blanks ends up empty and
    // fails the check after the loop.
    for (const QString &k : texte) {
        if (!corp.value(k).isString())
            return Reply::fail(u"Lipsește câmpul "_s + k + u'.');
        rec.insert(k, corp.value(k).toString().trimmed());
    }
    if (rec.value(u"UNITATEA_PJ"_s).toString().isEmpty() || rec.value(u"siiir"_s).toString().isEmpty())
        return Reply::fail(u"Denumirea și codul SIIIR sunt obligatorii."_s);
    if (!inListaRegistru(doc, u"mediu"_s, corp.value(u"mediul"_s))
        || !inListaRegistru(doc, u"finantare"_s, corp.value(u"finantare"_s)))
        return Reply::fail(u"Mediul sau forma de finanțare nu există."_s);
    rec.insert(u"mediul"_s, corp.value(u"mediul"_s).toInt());
    rec.insert(u"finantare"_s, corp.value(u"finantare"_s).toInt());
    QJsonObject raspuns{{u"creata"_s, false}, {u"id_unit_sc"_s, id}};
    int idNou = id;
    if (id == 0) {
        // The register keys its units by id; the volume's units are there too.
        qint64 maxim = 0;
        // The keys are compared as numbers, since as text "9" would come after "10": with keys
        // "9", "10" and "340" maxim is 340.
        for (const QString &cheie : unitati.keys())
            maxim = std::max(maxim, cheie.toLongLong());
        idNou = r.store->nextId(u"mru_unitate"_s, maxim, 200);
        rec.insert(u"valid"_s, 1);
        const QString judet = r.store->document(kDocJudetRegistru).value(u"judet"_s).toString();
        const QString userul = judet + QString::number(idNou);
        const QString parola = aleatoriuRegistru(10);
        const QString sare = aleatoriuRegistru(12);
        QJsonObject conturi = doc.value(u"conturi"_s).toObject();
        // The account gets the hash and the salt, while the clear password goes to raspuns alone.
        // The fields of cheiContRegistru are filled in even where empty, so userGetRegistru finds
        // them as text rather than undefined.
        conturi.insert(QString::number(idNou),
                       QJsonObject{{u"userul"_s, userul},
                                   {u"numele"_s, QString()},
                                   {u"prenumele"_s, QString()},
                                   {u"telefon"_s, QString()},
                                   {u"email"_s, rec.value(u"email"_s)},
                                   {u"localitate_unitate"_s, QString()},
                                   {u"siruta_unitate"_s, QString()},
                                   {u"sirues_unitate"_s, rec.value(u"sirues"_s)},
                                   {u"valid"_s, 1},
                                   {u"uat"_s, QJsonValue::Null},
                                   {u"sare"_s, sare},
                                   {u"parola_hash"_s, hashParolaRegistru(sare, parola)},
                                   {u"schimba_parola"_s, true}});
        doc.insert(u"conturi"_s, conturi);
        scrieStructuriRegistru(doc, idNou, QJsonArray{});
        raspuns = QJsonObject{{u"creata"_s, true}, {u"id_unit_sc"_s, idNou}, {u"userul"_s, userul},
                              {u"parola"_s, parola}};
    }
    // New and existing units meet here. Unit, account and structures sit in the same doc, so one
    // setDocument stores them together; the HR list is in a second document and is written
    // afterwards.
    unitati.insert(QString::number(idNou), rec);
    doc.insert(u"unitati"_s, unitati);
    r.store->setDocument(kDocRegistru, doc);
    actualizeazaListaRegistru(r, idNou, rec);
    return Reply::ok(raspuns);
}

// Invalidation takes every structure along; reactivation brings the invalid ones back only
// when asked to.
Reply unitateValidRegistru(Request &r)
{
    const QJsonObject corp = r.object();
    const std::optional<bool> valid = flagRegistru(corp.value(u"valid"_s));
    const std::optional<bool> cuStructuri = flagRegistru(corp.value(u"structuri"_s));
    if (!valid || !cuStructuri)
        return Reply::fail(u"Cerere incompletă."_s);
    const int id = intRegistru(corp.value(u"id_unit_sc"_s));
    QJsonObject doc = docRegistru(r);
    QJsonObject unitati = doc.value(u"unitati"_s).toObject();
    QJsonObject rec = unitati.value(QString::number(id)).toObject();
    rec.insert(u"valid"_s, *valid ? 1 : 0);
    unitati.insert(QString::number(id), rec);
    doc.insert(u"unitati"_s, unitati);
    int schimbate = 0;
    QJsonArray structuri = structuriRegistru(doc, id);
    if (!*valid || *cuStructuri) {
        for (qsizetype i = 0; i < structuri.size(); ++i) {
            QJsonObject s = structuri.at(i).toObject();
            // Structures already in the wanted state are skipped, so the reply counts real
            // changes: invalidating a unit whose structures are 1, 0, 1 gives 2. Reactivating it
            // with the structures flag set then turns all three to 1, including the one that was 0
            // before.
            if ((intRegistru(s.value(u"valid"_s)) == 1) == *valid)
                continue;
            s.insert(u"valid"_s, *valid ? 1 : 0);
            structuri.replace(i, s);
            ++schimbate;
        }
    }
    scrieStructuriRegistru(doc, id, structuri);
    r.store->setDocument(kDocRegistru, doc);
    actualizeazaListaRegistru(r, id, rec);
    return Reply::ok(QJsonObject{{u"structuri_schimbate"_s, schimbate}});
}

// ---- the structures

bool unitateValidaRegistru(const QJsonObject &doc, int id)
{
    return intRegistru(doc.value(u"unitati"_s).toObject().value(QString::number(id)).toObject().value(u"valid"_s))
           == 1;
}

Reply structuriGetRegistru(Request &r)
{
    const QJsonObject doc = docRegistru(r);
    const int id = idCerutRegistru(r);
    QJsonObject d{{u"structuri"_s, structuriRegistru(doc, id)},
                  {u"unitate_valida"_s, unitateValidaRegistru(doc, id)}};
    for (const QString &k : {u"statut"_s, u"mod_functionare"_s, u"forma_de_finantare"_s, u"forma_de_proprietate"_s})
        d.insert(k, doc.value(k));
    return Reply::ok(d);
}

Reply structuraSalveazaRegistru(Request &r)
{
    const QJsonObject corp = r.object();
    QJsonObject doc = docRegistru(r);
    const int id = intRegistru(corp.value(u"id_unit_sc"_s));
    int isStructuri = intRegistru(corp.value(u"is_structuri"_s));
    QJsonArray structuri = structuriRegistru(doc, id);
    qsizetype loc = -1;
    for (qsizetype i = 0; i < structuri.size(); ++i) {
        if (intRegistru(structuri.at(i).toObject().value(u"is_structuri"_s)) == isStructuri)
            loc = i;
    }
    // An id of 0 asks for a new structure. Another id must be found among this unit's own
    // structures, so a structure of a different unit can't be edited through this one.
    if (isStructuri != 0 && loc < 0)
        return Reply::fail(u"Structura nu este a unității."_s);
    QJsonObject s = loc >= 0 ? structuri.at(loc).toObject() : QJsonObject{};
    for (const QString &k : {u"Cod_siiir"_s, u"Denumire"_s, u"Localitate"_s, u"Localitate_superioara"_s,
                             u"Strada"_s, u"Numar"_s}) {
        if (!corp.value(k).isString())
            return Reply::fail(u"Lipsește câmpul "_s + k + u'.');
        s.insert(k, corp.value(k).toString().trimmed());
    }
    if (s.value(u"Denumire"_s).toString().isEmpty() || s.value(u"Cod_siiir"_s).toString().isEmpty())
        return Reply::fail(u"Denumirea și codul SIIIR sunt obligatorii."_s);
    const std::pair<QString, QString> liste[] = {{u"Statut"_s, u"statut"_s},
                                                 {u"Mod_functionare"_s, u"mod_functionare"_s},
                                                 {u"Forma_de_finantare"_s, u"forma_de_finantare"_s},
                                                 {u"Forma_de_proprietate"_s, u"forma_de_proprietate"_s}};
    for (const auto &[cheie, lista] : liste) {
        if (!inListaRegistru(doc, lista, corp.value(cheie)))
            return Reply::fail(u"Alegeți o valoare pentru "_s + cheie + u'.');
        s.insert(cheie, corp.value(cheie).toInt());
    }
    const std::optional<bool> valid = flagRegistru(corp.value(u"valid"_s));
    if (!valid)
        return Reply::fail(u"Cerere incompletă."_s);
    s.insert(u"valid"_s, *valid ? 1 : 0);
    // The new id is drawn after the last check, so a refused request asks for none. The whole map
    // of structures is passed, not this unit's array alone, and the id is then put in the record,
    // where later edits look for it.
    if (loc < 0) {
        isStructuri = r.store->nextId(u"mru_structura"_s, doc.value(u"structuri"_s), u"is_structuri"_s, 100);
        s.insert(u"is_structuri"_s, isStructuri);
        structuri.append(s);
    } else {
        structuri.replace(loc, s);
    }
    scrieStructuriRegistru(doc, id, structuri);
    r.store->setDocument(kDocRegistru, doc);
    return Reply::ok(QJsonObject{{u"is_structuri"_s, isStructuri}});
}

Reply structuraValidRegistru(Request &r)
{
    const QJsonObject corp = r.object();
    QJsonObject doc = docRegistru(r);
    const int id = intRegistru(corp.value(u"id_unit_sc"_s));
    const int isStructuri = intRegistru(corp.value(u"is_structuri"_s));
    const std::optional<bool> valid = flagRegistru(corp.value(u"valid"_s));
    if (!valid)
        return Reply::fail(u"Cerere incompletă."_s);
    // The refusal concerns reactivation alone; a structure can be invalidated whatever the state
    // of its unit.
    if (*valid && !unitateValidaRegistru(doc, id))
        return Reply::fail(u"Unitatea este invalidă: reactivați întâi unitatea."_s);
    QJsonArray structuri = structuriRegistru(doc, id);
    for (qsizetype i = 0; i < structuri.size(); ++i) {
        QJsonObject s = structuri.at(i).toObject();
        // The store is written inside the loop at the first match, so falling out of the loop
        // means the id is not among this unit's structures and nothing was changed.
        if (intRegistru(s.value(u"is_structuri"_s)) != isStructuri)
            continue;
        s.insert(u"valid"_s, *valid ? 1 : 0);
        structuri.replace(i, s);
        scrieStructuriRegistru(doc, id, structuri);
        r.store->setDocument(kDocRegistru, doc);
        return Reply::ok(QJsonObject{{u"valid"_s, *valid}});
    }
    return Reply::fail(u"Structura nu este a unității."_s);
}

// ---- the school account

const QStringList &cheiContRegistru()
{
    // Shared by reading and saving: a key added here is shown in the reply and becomes a required
    // text in the save. sare and parola_hash are not in the list, which keeps them out of
    // userGetRegistru's reply.
    static const QStringList chei{u"userul"_s,  u"numele"_s, u"prenumele"_s, u"telefon"_s,
                                  u"email"_s,   u"localitate_unitate"_s,      u"siruta_unitate"_s,
                                  u"sirues_unitate"_s};
    return chei;
}

Reply userGetRegistru(Request &r)
{
    const QJsonObject doc = docRegistru(r);
    const QJsonObject cont = doc.value(u"conturi"_s).toObject().value(QString::number(idCerutRegistru(r))).toObject();
    QJsonObject d{{u"uat"_s, doc.value(u"uat"_s)}};
    // Without an account the reply has no "user" at all, just the uat list to choose from.
    if (!cont.isEmpty()) {
        QJsonObject user;
        for (const QString &k : cheiContRegistru())
            user.insert(k, cont.value(k));
        user.insert(u"valid"_s, cont.value(u"valid"_s));
        user.insert(u"uat"_s, cont.value(u"uat"_s));
        d.insert(u"user"_s, user);
    }
    return Reply::ok(d);
}

Reply userSalveazaRegistru(Request &r)
{
    const QJsonObject corp = r.object();
    QJsonObject doc = docRegistru(r);
    const QString id = QString::number(intRegistru(corp.value(u"id_unit_sc"_s)));
    QJsonObject conturi = doc.value(u"conturi"_s).toObject();
    const bool exista = conturi.contains(id);
    QJsonObject cont = conturi.value(id).toObject();
    for (const QString &k : cheiContRegistru()) {
        if (!corp.value(k).isString())
            return Reply::fail(u"Lipsește câmpul "_s + k + u'.');
        cont.insert(k, corp.value(k).toString().trimmed());
    }
    if (cont.value(u"userul"_s).toString().isEmpty())
        return Reply::fail(u"Utilizatorul este obligatoriu."_s);
    const QString parola = corp.value(u"parola_noua"_s).toString();
    // The length is counted on the trimmed text, so " ab " is 2 characters long and refused, while
    // blanks alone pass this test and are dealt with below.
    if (!parola.trimmed().isEmpty() && parola.trimmed().size() < 4)
        return Reply::fail(u"Parola are minimum 4 caractere."_s);
    if (!exista && parola.trimmed().isEmpty())
        return Reply::fail(u"Contul nou are nevoie de o parolă."_s);
    // Blanks alone keep the password, as the empty text does.
    if (!parola.trimmed().isEmpty()) {
        // A fresh salt comes with each new password, so the same password saved twice gives
        // different hashes.
        const QString sare = aleatoriuRegistru(12);
        cont.insert(u"sare"_s, sare);
        cont.insert(u"parola_hash"_s, hashParolaRegistru(sare, parola));
    }
    const std::optional<bool> valid = flagRegistru(corp.value(u"valid"_s));
    if (!valid)
        return Reply::fail(u"Cerere incompletă."_s);
    cont.insert(u"valid"_s, *valid ? 1 : 0);
    const QJsonValue uat = corp.value(u"uat"_s);
    // null is a valid answer and is stored as such; a missing key is undefined, not null, so it is
    // refused together with text and booleans.
    if (!uat.isNull() && !uat.isDouble())
        return Reply::fail(u"UAT invalid."_s);
    cont.insert(u"uat"_s, uat);
    conturi.insert(id, cont);
    doc.insert(u"conturi"_s, conturi);
    r.store->setDocument(kDocRegistru, doc);
    return Reply::ok(QJsonObject{});
}

} // namespace

void registerMruUnitatiHandlers(DemoServer &server)
{
    // The argument true lets id 0 through for the two actions that make sense without an existing
    // unit: reading an empty record and creating one. The others need a unit in the register, so
    // structure and account actions come after the unit has been saved.
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"mru_unitate_get"_s, doarRegistru(unitateGetRegistru, true));
    server.on(scoala, u"mru_unitate_salveaza"_s, doarRegistru(unitateSalveazaRegistru, true));
    server.on(scoala, u"mru_unitate_valid"_s, doarRegistru(unitateValidRegistru));
    server.on(scoala, u"mru_structuri"_s, doarRegistru(structuriGetRegistru));
    server.on(scoala, u"mru_structura_salveaza"_s, doarRegistru(structuraSalveazaRegistru));
    server.on(scoala, u"mru_structura_valid"_s, doarRegistru(structuraValidRegistru));
    server.on(scoala, u"mru_user_get"_s, doarRegistru(userGetRegistru));
    server.on(scoala, u"mru_user_salveaza"_s, doarRegistru(userSalveazaRegistru));
}

} // namespace demo
