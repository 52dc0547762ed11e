/*
 * Serves the school-side administration actions of the demo server: classes, pupils and their
 * accounts, two generated reports and the unit's own account. Handlers that change data read a
 * whole JSON list or document from the store, edit their copy and write it back whole, so nothing
 * is kept until that last step. Catalogue handlers are registered through admVerificat, whose
 * check guarantees the session they then dereference, while the own-account handlers test the
 * session themselves. Pupils are read through admElevi, which completes the records on first use.
 * The reports compute their rows from each pupil's position and the store's current day, so the
 * same data on the same day gives the same rows.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QJsonArray>
#include <QString>

#include <algorithm>

// Catalogue administration on the teacher side's catalogue document (cadre_catalog.json),
// so that a lock or the absence rule set here reaches the demo teacher; the exit reasons and
// the pupils' administration data come from administrare.json, joined on first use. The own
// account (password and recovery address per working mode) lives in conturi.json.
namespace demo {
namespace {

// Reads up to the terminating zero, so it takes only terminated UTF-16 text such as u"" literals.
// This keeps the Romanian letters of the messages intact.
QString sa(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kAdmCatalog = QStringLiteral("cadre_catalog");
const QString kAdmDoc = QStringLiteral("administrare");

// A missing or non-numeric parameter gives 0. The lookups below therefore treat 0 as "no id" and
// refuse it.
int admInt(const Request &r, const char16_t *key)
{
    return r.param(sa(key)).toInt();
}

// Returns the full pupil list of the catalogue, all units included. The first call also merges the
// administration fields into the records and saves the result, which is why it needs a writable
// request.
QJsonArray admElevi(Request &r)
{
    QJsonObject extra = r.store->document(kAdmDoc);
    QJsonArray elevi = r.store->list(kAdmCatalog, sa(u"elevi"));
    // The stored flag makes the merge happen once. Merging again on a later call would put the
    // initial values back over whatever the handlers have changed since.
    if (!extra.value(sa(u"unite")).toBool()) {
        const QJsonObject date = extra.value(sa(u"elevi")).toObject();
        for (qsizetype i = 0; i < elevi.size(); ++i) {
            QJsonObject e = elevi.at(i).toObject();
            // The extra fields are keyed by the pupil's id written as text, so the pupil with id 7
            // takes the object under "7". A pupil without an entry gets an empty object and stays
            // as it is.
            const QJsonObject adaos = date.value(QString::number(e.value(sa(u"id_elevi_siiir")).toInt())).toObject();
            for (auto it = adaos.begin(); it != adaos.end(); ++it)
                e.insert(it.key(), it.value());
            elevi.replace(i, e);
        }
        // The merged list is stored before the flag, so the flag never stands for a merge that has
        // not been written.
        r.store->setList(kAdmCatalog, sa(u"elevi"), elevi);
        extra.insert(sa(u"unite"), true);
        r.store->setDocument(kAdmDoc, extra);
    }
    return elevi;
}

// Replaces the stored list, so it has to be given the complete array from admElevi. A list
// filtered by class or unit would drop all the other pupils.
void admSalveaza(Request &r, const QJsonArray &elevi)
{
    r.store->setList(kAdmCatalog, sa(u"elevi"), elevi);
}

// Only the unit's own school accounts, signed in for its county.
std::optional<Reply> admRefuza(const Request &r)
{
    // An empty result means "go on". Once it has passed, the session exists and its unit number is
    // above 0, so a record without id_unit_sc, read as 0, can never match the unit in the lookups
    // below.
    const QJsonObject doc = r.store->document(kAdmCatalog);
    const Session *session = r.session;
    if (!session || session->tip != sa(u"veridan3") || session->idUnitate <= 0
        || session->judet.compare(doc.value(sa(u"judet")).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(sa(u"Nu aveți acces la catalogul acestei unități."), 403);
    return std::nullopt;
}

// One answer both for an id that does not exist and for one that belongs to another unit.
Reply admInterzis()
{
    return Reply::fail(sa(u"Clasa sau elevul nu aparține unității dvs."), 403);
}

// Finds a class by number within the session's unit. An empty object stands for unknown, foreign
// or zero numbers, and callers test it with isEmpty(). It dereferences the session, so admRefuza
// must have passed first.
QJsonObject admClasa(const Request &r, int numarClasa)
{
    for (const QJsonValue &c : r.store->list(kAdmCatalog, sa(u"clase"))) {
        const QJsonObject clasa = c.toObject();
        if (clasa.value(sa(u"numar_clasa")).toInt() == numarClasa && numarClasa > 0
            && clasa.value(sa(u"id_unit_sc")).toInt() == r.session->idUnitate)
            return clasa;
    }
    return {};
}

// Gives the pupil's index in the array passed in, or -1 when the id is not positive, unknown or of
// another unit. The index fits that same array only while no element is added or removed.
qsizetype admPozitie(const QJsonArray &elevi, const Request &r, int id)
{
    for (qsizetype i = 0; i < elevi.size(); ++i) {
        const QJsonObject e = elevi.at(i).toObject();
        if (e.value(sa(u"id_elevi_siiir")).toInt() == id && id > 0
            && e.value(sa(u"id_unit_sc")).toInt() == r.session->idUnitate)
            return i;
    }
    return -1;
}

// A record without status_elev counts as active; only an explicit 0 marks a pupil who has left.
bool admActiv(const QJsonObject &e)
{
    return e.value(sa(u"status_elev")).toInt(1) != 0;
}

// Counts the entries of a catalogue list, such as grades or absences, that carry this pupil's id.
// Each call walks the whole list.
int admNumara(const Request &r, const char16_t *lista, int id)
{
    int n = 0;
    for (const QJsonValue &v : r.store->list(kAdmCatalog, sa(lista)))
        n += v.toObject().value(sa(u"id_elevi_siiir")).toInt() == id ? 1 : 0;
    return n;
}

// Empty text means the reason id is not in the list. admIesire relies on that to validate the
// reason it receives.
QString admMotiv(const Request &r, int id)
{
    for (const QJsonValue &m : r.store->list(kAdmDoc, sa(u"motive")))
        if (m.toObject().value(sa(u"id")).toInt() == id)
            return m.toObject().value(sa(u"denumire")).toString();
    return {};
}

// Always returns exactly three strings, because callers index 0 to 2 without checking the size.
QStringList admPrenume(const QJsonObject &e)
{
    // The separate fields win as soon as prenume1 exists; the joined name is split only for
    // records that were never saved with separate names.
    if (e.contains(sa(u"prenume1")))
        return {e.value(sa(u"prenume1")).toString(), e.value(sa(u"prenume2")).toString(),
                e.value(sa(u"prenume3")).toString()};
    // One name gives that name and two empty strings. With four names, "A B C D" gives "A", "B"
    // and "C D", so nothing is lost past the third place.
    QStringList parti = e.value(sa(u"prenume")).toString().split(u' ', Qt::SkipEmptyParts);
    while (parti.size() < 3)
        parti.append(QString());
    return {parti[0], parti[1], QStringList(parti.mid(2)).join(u' ')};
}

// The 13 digits, a real birth date and the control digit.
bool admCnpValid(const QString &cnp)
{
    // The length comes first because the fixed positions read below need all 13 characters.
    if (cnp.size() != 13)
        return false;
    // isDigit() also accepts digits of other scripts, so the code point is limited to ASCII as
    // well.
    for (const QChar c : cnp)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    const int sex = cnp.at(0).digitValue();
    if (sex == 0)
        return false;
    // The first digit chooses the century: 1 and 2 give 1900, 3 and 4 give 1800, and 5 to 9 give
    // 2000. A number starting with 6100223 is thus read as 23 February 2010.
    const int secol = (sex == 1 || sex == 2) ? 1900 : (sex == 3 || sex == 4) ? 1800 : 2000;
    if (!QDate(secol + cnp.mid(1, 2).toInt(), cnp.mid(3, 2).toInt(), cnp.mid(5, 2).toInt()).isValid())
        return false;
    // One weight for each of the first 12 digits, kept as characters and turned into numbers by
    // subtracting '0'.
    static const char cheie[] = "279146358279";
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += cnp.at(i).digitValue() * (cheie[i] - '0');
    // A remainder of 10 does not fit in one digit and is replaced by 1. For 6100223040011 the
    // products add up to 12+7+8+12+9+32+9 = 89, and 89 % 11 = 1, which equals the last digit.
    const int rest = suma % 11;
    return cnp.at(12).digitValue() == (rest == 10 ? 1 : rest);
}

// The pupil's own account (conturi.json), by CNP in the session's county.
qsizetype admCont(const Request &r, const QJsonArray &conturi, const QString &cnp)
{
    // The county is compared without regard to case. An empty CNP never matches, so a pupil
    // without one is not tied to an account that also lacks it. The result is -1 when there is no
    // account.
    for (qsizetype i = 0; i < conturi.size(); ++i) {
        const QJsonObject c = conturi.at(i).toObject();
        if (c.value(sa(u"cnp")).toString() == cnp && !cnp.isEmpty()
            && c.value(sa(u"judet")).toString().compare(r.session->judet, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Builds the pupil's row for the class table. Defaults are filled in here, so the client gets
// status 1 and lock 0 even when the record has neither field.
QJsonObject admRand(const Request &r, const QJsonObject &e)
{
    // The full name is put together from the three given names, and simplified() removes the gaps
    // that empty ones would leave.
    const QStringList prenume = admPrenume(e);
    QJsonObject rand{{sa(u"id_elevi_siiir"), e.value(sa(u"id_elevi_siiir"))},
                     {sa(u"nume_complet"),
                      QString(e.value(sa(u"nume")).toString() + u' ' + QStringList(prenume).join(u' ').simplified())},
                     {sa(u"status_elev"), e.value(sa(u"status_elev")).toInt(1)},
                     {sa(u"blocat"), e.value(sa(u"blocat")).toInt()},
                     {sa(u"mentiuni"), e.value(sa(u"mentiuni")).toString()},
                     {sa(u"data_intrarii"), e.value(sa(u"data_intrarii"))},
                     {sa(u"data_iesirii"), e.value(sa(u"data_iesirii"))},
                     {sa(u"nr_note"), admNumara(r, u"note", e.value(sa(u"id_elevi_siiir")).toInt())}};
    // A missing or zero reason goes out as JSON null with an empty text, so the client never sees
    // 0 as if it were a reason id.
    const int motiv = e.value(sa(u"motivul_iesirii")).toInt();
    rand.insert(sa(u"motivul_iesirii"), motiv > 0 ? QJsonValue(motiv) : QJsonValue());
    rand.insert(sa(u"motiv_iesire_text"), motiv > 0 ? admMotiv(r, motiv) : QString());
    // The two e-mail fields are sent only if the record has an address field, which lets the
    // client tell "not recorded" from "empty".
    if (e.contains(sa(u"email_corespondenta"))) {
        rand.insert(sa(u"email_corespondenta"), e.value(sa(u"email_corespondenta")));
        rand.insert(sa(u"primesc_email"), e.value(sa(u"primesc_email")).toInt());
    }
    return rand;
}

// Checks the calendar as well as the form: 2024-02-30 is refused, and so is an empty text.
bool admDataValida(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate).isValid();
}

// Lists the unit's classes for the requested school year, each with its number of active pupils.
Reply admClase(Request &r)
{
    const int an = admInt(r, u"id_an_scolar");
    const QJsonArray elevi = admElevi(r);
    QJsonArray clase;
    for (const QJsonValue &c : r.store->list(kAdmCatalog, sa(u"clase"))) {
        const QJsonObject clasa = c.toObject();
        const int numar = clasa.value(sa(u"numar_clasa")).toInt();
        // The year has to match exactly. A request without id_an_scolar asks for year 0 and so
        // lists only classes that have no year.
        if (numar <= 0 || clasa.value(sa(u"anull")).toInt() != an
            || clasa.value(sa(u"id_unit_sc")).toInt() != r.session->idUnitate)
            continue;
        int n = 0;
        // Pupils who left keep their class number, so they have to be excluded here by status.
        for (const QJsonValue &e : elevi)
            n += e.toObject().value(sa(u"numar_clasa")).toInt() == numar && admActiv(e.toObject()) ? 1 : 0;
        clase.append(QJsonObject{{sa(u"id_clasa"), numar},
                                 {sa(u"denumire_clasa"), clasa.value(sa(u"nume_clasa"))},
                                 {sa(u"nr_elevi"), n}});
    }
    return Reply::ok(QJsonObject{{sa(u"clase"), clase}});
}

// Returns all pupils of the class, including those who left, whose rows carry status 0 and the
// exit data.
Reply admEleviClasei(Request &r)
{
    const QJsonObject clasa = admClasa(r, admInt(r, u"id_clasa"));
    if (clasa.isEmpty())
        return admInterzis();
    QJsonArray out;
    // A class of the unit asked for under a different year is not refused; the answer is a
    // successful empty list.
    if (clasa.value(sa(u"anull")).toInt() == admInt(r, u"id_an_scolar"))
        for (const QJsonValue &e : admElevi(r))
            if (e.toObject().value(sa(u"numar_clasa")).toInt() == clasa.value(sa(u"numar_clasa")).toInt())
                out.append(admRand(r, e.toObject()));
    return Reply::ok(QJsonObject{{sa(u"elevi"), out}});
}

// Locks or unlocks one pupil and reports how many rows really changed.
Reply admBlocatSet(Request &r)
{
    QJsonArray elevi = admElevi(r);
    const qsizetype at = admPozitie(elevi, r, admInt(r, u"id_elevi_siiir"));
    if (at < 0)
        return admInterzis();
    QJsonObject e = elevi.at(at).toObject();
    // Only the value 1 locks; any other value, or none, unlocks.
    const int blocat = admInt(r, u"blocat") == 1 ? 1 : 0;
    // Has to be worked out before the new value is written. Locking a pupil who is already locked
    // gives 0, and a missing field counts as unlocked, so unlocking such a pupil gives 0 too.
    const int schimbate = e.value(sa(u"blocat")).toInt() == blocat ? 0 : 1;
    e.insert(sa(u"blocat"), blocat);
    elevi.replace(at, e);
    admSalveaza(r, elevi);
    return Reply::ok(QJsonObject{{sa(u"randuri"), schimbate}});
}

// Class-wide form of admBlocatSet. It returns the number of pupils whose lock changed, not the
// size of the class: in a class of 20 with 5 already locked, locking gives 15.
Reply admBlocatClasa(Request &r)
{
    const QJsonObject clasa = admClasa(r, admInt(r, u"id_clasa"));
    if (clasa.isEmpty())
        return admInterzis();
    const int blocat = admInt(r, u"blocat") == 1 ? 1 : 0;
    QJsonArray elevi = admElevi(r);
    int schimbate = 0;
    for (qsizetype i = 0; i < elevi.size(); ++i) {
        QJsonObject e = elevi.at(i).toObject();
        // The number in the class record was already checked against the unit by admClasa, so
        // comparing class numbers is enough here.
        if (e.value(sa(u"numar_clasa")).toInt() != clasa.value(sa(u"numar_clasa")).toInt()
            || e.value(sa(u"blocat")).toInt() == blocat)
            continue;
        e.insert(sa(u"blocat"), blocat);
        elevi.replace(i, e);
        ++schimbate;
    }
    admSalveaza(r, elevi);
    return Reply::ok(QJsonObject{{sa(u"randuri"), schimbate}});
}

// Returns the data of the pupil's edit form. The father's initial is stored as initiala_tata but
// travels as initiala_tatalui; admScrieNume does the reverse translation.
Reply admElevGet(Request &r)
{
    const QJsonArray elevi = admElevi(r);
    const qsizetype at = admPozitie(elevi, r, admInt(r, u"id_elevi_siiir"));
    if (at < 0)
        return admInterzis();
    const QJsonObject e = elevi.at(at).toObject();
    const QStringList prenume = admPrenume(e);
    // The account is found through the pupil's CNP. The reply carries only whether it exists and
    // its address, and a pupil without an account still gets a "cont" object with exista false.
    const QJsonArray conturi = r.store->list(sa(u"conturi"), sa(u"elevi"));
    const qsizetype cont = admCont(r, conturi, e.value(sa(u"cnp")).toString());
    QJsonObject data{{sa(u"cnp"), e.value(sa(u"cnp"))},
                     {sa(u"nume"), e.value(sa(u"nume"))},
                     {sa(u"initiala_tatalui"), e.value(sa(u"initiala_tata"))},
                     {sa(u"prenume1"), prenume[0]},
                     {sa(u"prenume2"), prenume[1]},
                     {sa(u"prenume3"), prenume[2]},
                     {sa(u"cont"), cont < 0 ? QJsonObject{{sa(u"exista"), false}}
                                            : QJsonObject{{sa(u"exista"), true},
                                                          {sa(u"email"), conturi.at(cont).toObject().value(sa(u"email"))}}}};
    if (e.contains(sa(u"email_corespondenta"))) {
        data.insert(sa(u"email_corespondenta"), e.value(sa(u"email_corespondenta")));
        data.insert(sa(u"primesc_email"), e.value(sa(u"primesc_email")).toInt());
    }
    return Reply::ok(data);
}

// The names as the teacher side reads them, beside the three given names of the record.
void admScrieNume(QJsonObject &e, const QJsonObject &body)
{
    // Both name forms are written together because they have different readers: admPrenume prefers
    // the three separate fields, while admEleviRaport uses the joined one. Fields missing from the
    // body are stored as empty text.
    const QStringList prenume{body.value(sa(u"prenume1")).toString(), body.value(sa(u"prenume2")).toString(),
                              body.value(sa(u"prenume3")).toString()};
    e.insert(sa(u"cnp"), body.value(sa(u"cnp")).toString());
    e.insert(sa(u"nume"), body.value(sa(u"nume")).toString());
    e.insert(sa(u"initiala_tata"), body.value(sa(u"initiala_tatalui")).toString());
    e.insert(sa(u"prenume1"), prenume[0]);
    e.insert(sa(u"prenume2"), prenume[1]);
    e.insert(sa(u"prenume3"), prenume[2]);
    // Joining "A", "" and "B" leaves a double space, which simplified() reduces to "A B".
    e.insert(sa(u"prenume"), prenume.join(u' ').simplified());
}

// Shared by the edit and the enrolment of a pupil; an empty result means the identity is accepted.
// The required fields are tested first, so an empty CNP gets the "required" message and not the
// one about the control digit.
std::optional<Reply> admRefuzaIdentitatea(const QJsonObject &body)
{
    if (body.value(sa(u"cnp")).toString().isEmpty() || body.value(sa(u"nume")).toString().isEmpty()
        || body.value(sa(u"prenume1")).toString().isEmpty())
        return Reply::fail(sa(u"CNP-ul, numele și primul prenume sunt obligatorii."), 422);
    if (!admCnpValid(body.value(sa(u"cnp")).toString()))
        return Reply::fail(sa(u"CNP invalid: cifra de control nu corespunde."), 422);
    return std::nullopt;
}

// Saves the edited identity. All checks come before the first write, so a refused request leaves
// both the pupil and the account as they were.
Reply admElevDateSet(Request &r)
{
    const QJsonObject body = r.object();
    QJsonArray elevi = admElevi(r);
    const qsizetype at = admPozitie(elevi, r, body.value(sa(u"id_elevi_siiir")).toInt());
    if (at < 0)
        return admInterzis();
    if (auto refuz = admRefuzaIdentitatea(body))
        return *refuz;
    QJsonObject e = elevi.at(at).toObject();
    // Kept before admScrieNume overwrites it, since the account can still be found only under the
    // old CNP.
    const QString cnpVechi = e.value(sa(u"cnp")).toString();
    admScrieNume(e, body);
    // The e-mail fields change only when the request carries the address, so a form without them
    // does not erase what is stored.
    if (body.contains(sa(u"email_corespondenta"))) {
        e.insert(sa(u"email_corespondenta"), body.value(sa(u"email_corespondenta")).toString());
        e.insert(sa(u"primesc_email"), body.value(sa(u"primesc_email")).toInt());
    }
    elevi.replace(at, e);
    admSalveaza(r, elevi);
    // The account follows a corrected CNP, as the server's trigger does.
    QJsonArray conturi = r.store->list(sa(u"conturi"), sa(u"elevi"));
    const qsizetype cont = admCont(r, conturi, cnpVechi);
    // A pupil without an account is a normal case: the pupil's data stay saved and the request
    // succeeds.
    if (cont >= 0) {
        QJsonObject c = conturi.at(cont).toObject();
        c.insert(sa(u"cnp"), e.value(sa(u"cnp")));
        conturi.replace(cont, c);
        r.store->setList(sa(u"conturi"), sa(u"elevi"), conturi);
    }
    return Reply::ok();
}

// Serves two actions: with resetParola it puts back the default password, otherwise it sets the
// account's address. The request names the pupil, and the account follows from the pupil's CNP.
Reply admContSchimba(Request &r, bool resetParola)
{
    const QJsonArray elevi = admElevi(r);
    // This lookup proves that the pupil belongs to the unit. The account records are matched by
    // CNP and county only, so the unit has to be checked here.
    const qsizetype at = admPozitie(elevi, r, admInt(r, u"id_elevi_siiir"));
    if (at < 0)
        return admInterzis();
    QJsonArray conturi = r.store->list(sa(u"conturi"), sa(u"elevi"));
    const qsizetype cont = admCont(r, conturi, elevi.at(at).toObject().value(sa(u"cnp")).toString());
    if (cont < 0)
        return Reply::fail(sa(u"Elevul nu are cont pentru acest CNP."));
    QJsonObject c = conturi.at(cont).toObject();
    if (resetParola) {
        // The default password of new pupil accounts.
        c.insert(sa(u"parola"), sa(u"9898"));
    } else {
        const QString email = r.param(sa(u"email")).trimmed();
        // An empty address is accepted and clears the stored one; any other text needs at least an
        // @.
        if (!email.isEmpty() && !email.contains(u'@'))
            return Reply::fail(sa(u"Adresa de e-mail nu este validă."));
        c.insert(sa(u"email"), email);
    }
    conturi.replace(cont, c);
    r.store->setList(sa(u"conturi"), sa(u"elevi"), conturi);
    return Reply::ok();
}

// Enrols a new pupil in one of the unit's classes and returns the new id.
Reply admIntrare(Request &r)
{
    const QJsonObject body = r.object();
    const QJsonObject clasa = admClasa(r, body.value(sa(u"id_clasa")).toInt());
    // The class must belong to the unit and also to the school year named in the request.
    if (clasa.isEmpty() || clasa.value(sa(u"anull")).toInt() != body.value(sa(u"id_an_scolar")).toInt())
        return admInterzis();
    if (auto refuz = admRefuzaIdentitatea(body))
        return *refuz;
    if (!admDataValida(body.value(sa(u"data_intrarii")).toString()))
        return Reply::fail(sa(u"Data intrării nu este validă."), 422);
    QJsonArray elevi = admElevi(r);
    const int numar = clasa.value(sa(u"numar_clasa")).toInt();
    // The duplicate test covers this class alone, so the same CNP may stand in another class.
    // Pupils who left the class count as well, because their records remain in the list.
    for (const QJsonValue &v : elevi) {
        const QJsonObject e = v.toObject();
        if (e.value(sa(u"numar_clasa")).toInt() == numar && e.value(sa(u"cnp")).toString() == body.value(sa(u"cnp")).toString())
            return Reply::fail(sa(u"Un elev cu acest CNP există deja în clasă."), 409);
    }
    const int id = r.store->nextId(sa(u"elevi_siiir"), elevi, sa(u"id_elevi_siiir"));
    // The unit number comes from the session and not from the request. Without it admPozitie would
    // never find the new pupil again.
    QJsonObject e{{sa(u"id_elevi_siiir"), id}, {sa(u"numar_clasa"), numar}, {sa(u"blocat"), 0},
                  {sa(u"calificativ"), 0}, {sa(u"id_unit_sc"), r.session->idUnitate}, {sa(u"status_elev"), 1},
                  {sa(u"data_intrarii"), body.value(sa(u"data_intrarii"))},
                  {sa(u"mentiuni"), body.value(sa(u"mentiuni")).toString()}};
    // Adds the CNP and both name forms, which the object above does not hold yet.
    admScrieNume(e, body);
    elevi.append(e);
    admSalveaza(r, elevi);
    return Reply::ok(QJsonObject{{sa(u"id_elevi_siiir"), id}});
}

// Marks a pupil as having left. The record stays in the list with status 0, so grades and absences
// still have their pupil.
Reply admIesire(Request &r)
{
    const QJsonObject body = r.object();
    QJsonArray elevi = admElevi(r);
    const qsizetype at = admPozitie(elevi, r, body.value(sa(u"id_elevi_siiir")).toInt());
    if (at < 0)
        return admInterzis();
    const int motiv = body.value(sa(u"motivul_iesirii")).toInt();
    // Also refuses a missing reason, which is read as 0, as long as the list has no named entry
    // with that id.
    if (admMotiv(r, motiv).isEmpty())
        return Reply::fail(sa(u"Motivul ieșirii nu este valid."));
    if (!admDataValida(body.value(sa(u"data_iesirii")).toString()))
        return Reply::fail(sa(u"Data ieșirii nu este validă."));
    QJsonObject e = elevi.at(at).toObject();
    e.insert(sa(u"status_elev"), 0);
    e.insert(sa(u"motivul_iesirii"), motiv);
    e.insert(sa(u"data_iesirii"), body.value(sa(u"data_iesirii")));
    // The remarks are replaced, not added to; a request without them leaves an empty text.
    e.insert(sa(u"mentiuni"), body.value(sa(u"mentiuni")).toString());
    elevi.replace(at, e);
    admSalveaza(r, elevi);
    return Reply::ok();
}

// Removes the record for good, which is allowed only while no grade or absence refers to the
// pupil's id. A pupil with entries has to go through admIesire.
Reply admSterge(Request &r)
{
    QJsonArray elevi = admElevi(r);
    const int id = admInt(r, u"id_elevi_siiir");
    const qsizetype at = admPozitie(elevi, r, id);
    if (at < 0)
        return admInterzis();
    if (admNumara(r, u"note", id) > 0 || admNumara(r, u"absente", id) > 0)
        return Reply::fail(sa(u"Elevul are note sau absențe în catalog și nu poate fi șters. Folosiți „Scoate” (ieșire)."));
    // The index is still right because the array has not changed since admPozitie looked it up.
    elevi.removeAt(at);
    admSalveaza(r, elevi);
    return Reply::ok();
}

// Corrects the entry and exit data together. Every field is overwritten from the request, so the
// client has to send the complete set.
Reply admMentiuni(Request &r)
{
    const QJsonObject body = r.object();
    QJsonArray elevi = admElevi(r);
    const qsizetype at = admPozitie(elevi, r, body.value(sa(u"id_elevi_siiir")).toInt());
    if (at < 0)
        return admInterzis();
    QJsonObject e = elevi.at(at).toObject();
    // An empty date is stored as null, which removes it. An invalid one returns at once; only the
    // local copy has been touched by then, so nothing is half saved.
    for (const char16_t *cheie : {u"data_intrarii", u"data_iesirii"}) {
        const QString data = body.value(sa(cheie)).toString();
        if (!data.isEmpty() && !admDataValida(data))
            return Reply::fail(sa(u"Data nu este validă."));
        e.insert(sa(cheie), data.isEmpty() ? QJsonValue() : QJsonValue(data));
    }
    const int motiv = body.value(sa(u"motivul_iesirii")).toInt();
    e.insert(sa(u"motivul_iesirii"), motiv > 0 ? QJsonValue(motiv) : QJsonValue());
    e.insert(sa(u"mentiuni"), body.value(sa(u"mentiuni")).toString());
    // The request has to carry status_elev: a missing value is read as 0 and marks the pupil as
    // gone, while admActiv takes a record without the field as active.
    e.insert(sa(u"status_elev"), body.value(sa(u"status_elev")).toInt() == 0 ? 0 : 1);
    elevi.replace(at, e);
    admSalveaza(r, elevi);
    return Reply::ok();
}

// ---- own account: each working mode has its password and recovery address

qsizetype admContUnitate(const Request &r, QJsonArray &conturi)
{
    // Fills the caller's array and returns an index into that same array, so the caller can edit
    // the element and store the list. User name and county must both match; -1 means there is no
    // such account.
    conturi = r.store->list(sa(u"conturi"), sa(u"veridan3"));
    const QString utilizator = r.session->cont.value(sa(u"utilizator")).toString();
    for (qsizetype i = 0; i < conturi.size(); ++i) {
        const QJsonObject c = conturi.at(i).toObject();
        if (c.value(sa(u"utilizator")).toString() == utilizator
            && c.value(sa(u"judet")).toString().compare(r.session->judet, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Reads a value kept per working mode, with the shared one as fallback. With a shared value "x"
// and an own value "y" for mode A, mode A gives "y" and mode B gives "x".
QString admDupaMod(const QJsonObject &cont, const char16_t *perMod, const char16_t *comun, const QString &mod)
{
    const QJsonValue propriu = cont.value(sa(perMod)).toObject().value(mod);
    // The test is for a string and not for a filled one, so an empty own value still wins over the
    // shared one.
    return propriu.isString() ? propriu.toString() : cont.value(sa(comun)).toString();
}

// Changes the password of the current working mode only; the shared password and those of the
// other modes stay as they are.
Reply admParolaSchimba(Request &r)
{
    if (!r.session || r.session->tip != sa(u"veridan3"))
        return Reply::fail(sa(u"Acces interzis."), 403);
    const QString mod = r.param(sa(u"mod"));
    // The mode sent must be the one the session was opened with, so a session cannot change the
    // password of another mode.
    if (mod != r.session->mod)
        return Reply::fail(sa(u"Rolul cerut nu este cel al sesiunii."), 403);
    QJsonArray conturi;
    const qsizetype at = admContUnitate(r, conturi);
    if (at < 0)
        return Reply::fail(sa(u"Contul nu există."));
    QJsonObject cont = conturi.at(at).toObject();
    // Until a mode has its own password, the old one is compared with the shared password.
    if (r.param(sa(u"parola_veche")) != admDupaMod(cont, u"parole", u"parola", mod))
        return Reply::fail(sa(u"Parola veche nu este corectă."));
    if (r.param(sa(u"parola_noua")).size() < 6)
        return Reply::fail(sa(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
    // Missing on the first change, in which case this is an empty object. From then on the mode
    // has its own entry and no longer follows the shared password.
    QJsonObject parole = cont.value(sa(u"parole")).toObject();
    parole.insert(mod, r.param(sa(u"parola_noua")));
    cont.insert(sa(u"parole"), parole);
    conturi.replace(at, cont);
    r.store->setList(sa(u"conturi"), sa(u"veridan3"), conturi);
    return Reply::ok();
}

Reply admParolaEmail(Request &r)
{
    if (!r.session || r.session->tip != sa(u"veridan3"))
        return Reply::fail(sa(u"Acces interzis."), 403);
    QJsonArray conturi;
    const qsizetype at = admContUnitate(r, conturi);
    // If the account is not in the store, the copy held by the session is used, so reading still
    // gives an answer where the two setters refuse.
    const QJsonObject cont = at < 0 ? r.session->cont : conturi.at(at).toObject();
    return Reply::ok(QJsonObject{
        {sa(u"email_recuperare"), admDupaMod(cont, u"emailuri_recuperare", u"email_recuperare", r.session->mod)},
        {sa(u"email_unitate"), cont.value(sa(u"email_unitate"))}});
}

Reply admParolaEmailSet(Request &r)
{
    if (!r.session || r.session->tip != sa(u"veridan3"))
        return Reply::fail(sa(u"Acces interzis."), 403);
    const QString email = r.param(sa(u"email")).trimmed();
    // Empty is allowed and means that no recovery address is wanted.
    if (!email.isEmpty() && !email.contains(u'@'))
        return Reply::fail(sa(u"Adresa de e-mail nu este validă."));
    QJsonArray conturi;
    const qsizetype at = admContUnitate(r, conturi);
    if (at < 0)
        return Reply::fail(sa(u"Contul nu există."));
    QJsonObject cont = conturi.at(at).toObject();
    QJsonObject emailuri = cont.value(sa(u"emailuri_recuperare")).toObject();
    // Clearing stores an empty text under the mode. admDupaMod then returns that empty text and
    // does not fall back to the shared address.
    emailuri.insert(r.session->mod, email);
    cont.insert(sa(u"emailuri_recuperare"), emailuri);
    conturi.replace(at, cont);
    r.store->setList(sa(u"conturi"), sa(u"veridan3"), conturi);
    return Reply::ok();
}

// Every catalogue action checks the account first.
Handler admVerificat(Reply (*handler)(Request &))
{
    // The handler is a plain function pointer, so it accepts functions and lambdas without
    // captures; a lambda that captures would not compile here. The pointer is copied into the
    // returned closure.
    return [handler](Request &r) {
        if (auto refuz = admRefuza(r))
            return *refuz;
        return handler(r);
    };
}

// ---- the parents' e-mail log and the pupil-app use, built from the unit's pupils

struct AdmElevRaport
{
    // The full pupil record, for the fields that the reports read only now and then.
    QJsonObject e;
    QString nume;
    // Empty when the class number has no entry in the class list.
    QString clasa;
    // Empty when the pupil has no address. admMailuri then gives all of the pupil's messages code
    // 3.
    QString email;
};

// The unit's pupils of a class (0: the whole unit), with one pupil who left the class.
QList<AdmElevRaport> admEleviRaport(Request &r, int numarClasa)
{
    // Class names are collected once, so each pupil needs only a hash lookup.
    QHash<int, QString> numeClase;
    for (const QJsonValue &c : r.store->list(kAdmCatalog, sa(u"clase")))
        numeClase.insert(c.toObject().value(sa(u"numar_clasa")).toInt(), c.toObject().value(sa(u"nume_clasa")).toString());
    QJsonArray elevi = admElevi(r);
    // The additional pupil exists only in this local copy and is never saved, so the other
    // handlers do not see it. It shows up for the whole unit or for class 5011.
    elevi.append(QJsonObject{{sa(u"id_elevi_siiir"), 90}, {sa(u"numar_clasa"), 5011}, {sa(u"cnp"), sa(u"6100223040011")},
                             {sa(u"nume"), sa(u"IONESCU")}, {sa(u"prenume"), sa(u"CARMEN")}, {sa(u"status_elev"), 0},
                             {sa(u"id_unit_sc"), r.session->idUnitate},
                             {sa(u"email_corespondenta"), sa(u"ionescu.familia@demo.ro")}});
    QList<AdmElevRaport> out;
    for (const QJsonValue &v : elevi) {
        const QJsonObject e = v.toObject();
        const int numar = e.value(sa(u"numar_clasa")).toInt();
        // The unit is always checked; the class is compared only when one was asked for.
        if (e.value(sa(u"id_unit_sc")).toInt() != r.session->idUnitate || (numarClasa > 0 && numar != numarClasa))
            continue;
        out.append({e, QString(e.value(sa(u"nume")).toString() + u' ' + e.value(sa(u"prenume")).toString()),
                    numeClase.value(numar), e.value(sa(u"email_corespondenta")).toString()});
    }
    return out;
}

// Class filter check for the reports. 0, which is also what a missing parameter gives, means the
// whole unit and passes; any other number must be a class of the unit.
std::optional<Reply> admClasaStraina(const Request &r)
{
    const int clasa = admInt(r, u"id_clasa");
    if (clasa != 0 && admClasa(r, clasa).isEmpty())
        return admInterzis();
    return std::nullopt;
}

// Hour 8 on 5 March 2024 gives "2024-03-05 08:15:00". The fixed width and the year-first order
// make text order equal to time order, which admMailuri uses for its maximum and its sorting.
QString admMoment(const QDate &zi, int ora)
{
    return zi.toString(sa(u"yyyy-MM-dd")) + QString::asprintf(" %02d:15:00", ora);
}

// Tells whether a message code fits the requested filter. Empty text takes all codes, the two
// words take a pair each, and otherwise the text must be the code itself, such as "1"; unknown
// words match nothing.
bool admInGrup(int cod, const QString &stare)
{
    if (stare.isEmpty())
        return true;
    if (stare == u"netrimis")
        return cod == 2 || cod == 3;
    if (stare == u"returnat")
        return cod == 4 || cod == 5;
    return stare == QString::number(cod);
}

// Builds the e-mail log: up to four messages per pupil, counts per code, the latest messages and
// the address changes. Date, hour, type and code follow from the pupil's position i and the
// message number k.
Reply admMailuri(Request &r)
{
    if (auto refuz = admClasaStraina(r))
        return *refuz;
    const QDate de = QDate::fromString(r.param(sa(u"de_la")), Qt::ISODate);
    const QDate pana = QDate::fromString(r.param(sa(u"pana_la")), Qt::ISODate);
    const QString cnp = r.param(sa(u"cnp"));
    const QString stare = r.param(sa(u"stare"));
    const QDate azi = r.store->azi();
    const QStringList tipuri{sa(u"Notă nouă"), sa(u"Absență"), sa(u"Motivare"), sa(u"Mesaj profesor")};
    QJsonArray elevi, emailuri, modificari;
    int total = 0, totalModificari = 0, index = 0;
    for (const AdmElevRaport &p : admEleviRaport(r, admInt(r, u"id_clasa"))) {
        // The position advances before the CNP filter, so a pupil gets the same messages in a
        // filtered request as in the full list of the same class.
        const int i = index++;
        const QString cnpElev = p.e.value(sa(u"cnp")).toString();
        if (!cnp.isEmpty() && cnpElev != cnp)
            continue;
        int t[6] = {0, 0, 0, 0, 0, 0};
        int faraAdresa = 0;
        QString ultima;
        for (int k = 0; k < 4; ++k) {
            // For i = 2 and k = 1 the message lies 2*3 + 1*5 = 11 days back and its code below is
            // (2 + 2) % 6 = 4.
            const QDate zi = azi.addDays(-(i * 3 + k * 5));
            // A missing or unreadable limit leaves that side of the period open; both limits are
            // inclusive.
            if (!zi.isValid() || (de.isValid() && zi < de) || (pana.isValid() && zi > pana))
                continue;
            const int cod = p.email.isEmpty() ? 3 : (i + k * 2) % 6;
            if (!admInGrup(cod, stare))
                continue;
            // Counting starts after both filters, so the counts and the total describe only the
            // messages that match the request.
            ++t[cod];
            ++total;
            faraAdresa += p.email.isEmpty() ? 1 : 0;
            const QString timp = admMoment(zi, 8 + k);
            // Any time is greater than the initial empty text, so the first accepted message
            // always sets it.
            ultima = std::max(ultima, timp);
            QJsonObject mail{{sa(u"timp"), timp}, {sa(u"nume"), p.nume}, {sa(u"cnp"), cnpElev}, {sa(u"clasa"), p.clasa},
                             {sa(u"tip"), tipuri[k]}, {sa(u"mail"), p.email}, {sa(u"trimis"), cod},
                             {sa(u"mesaj"), QString(sa(u"Stimate părinte, vă informăm despre situația școlară a "
                                                          u"elevului ") + p.nume + u'.')}};
            mail.insert(sa(u"retur_motiv"), cod == 4 ? sa(u"Adresa nu există (550 5.1.1)")
                                            : cod == 5 ? sa(u"Căsuța poștală este plină") : QString());
            // The return is placed at hour 20 of the same day, later than the sending hours 8 to
            // 11.
            if (cod == 4)
                mail.insert(sa(u"retur_data"), admMoment(zi, 20));
            emailuri.append(mail);
        }
        int nrModificari = 0;
        // Only pupils at even positions have an address change, dated i + 2 days back. Positions
        // divisible by 4 name the class teacher as author, the other even ones the parent.
        if (i % 2 == 0) {
            const QDate zi = azi.addDays(-(i + 2));
            // The same period test as for messages, written as a condition to keep. The state
            // filter has no effect on address changes.
            if ((!de.isValid() || zi >= de) && (!pana.isValid() || zi <= pana)) {
                const bool diriginte = i % 4 == 0;
                modificari.append(QJsonObject{
                    {sa(u"moment"), admMoment(zi, 12)}, {sa(u"nume"), p.nume}, {sa(u"cnp"), cnpElev},
                    {sa(u"clasa"), p.clasa}, {sa(u"camp_eticheta"), sa(u"Adresa de email")},
                    {sa(u"veche"), QString(sa(u"vechi.") + p.email)}, {sa(u"noua"), p.email},
                    {sa(u"autor"), diriginte ? sa(u"POPESCU MARIA (diriginte)") : sa(u"Părinte (aplicație)")},
                    {sa(u"autor_tip"), diriginte ? sa(u"diriginte") : sa(u"parinte")},
                    {sa(u"autor_cnp"), diriginte ? sa(u"2800101040017") : QString()},
                    {sa(u"sursa"), diriginte ? sa(u"Catalog, date personale") : sa(u"Aplicația elevi")},
                    {sa(u"verificat"), diriginte ? 1 : 0}});
                ++nrModificari;
                ++totalModificari;
            }
        }
        QJsonObject elev{{sa(u"nume"), p.nume}, {sa(u"cnp"), cnpElev}, {sa(u"clasa"), p.clasa},
                         {sa(u"primesc_email"), p.e.value(sa(u"primesc_email")).toInt()},
                         {sa(u"adresa_returnata"), t[4] > 0 ? 1 : 0},
                         {sa(u"status_elev"), p.e.value(sa(u"status_elev")).toInt(1)}, {sa(u"fara_adresa"), faraAdresa},
                         {sa(u"ultima"), ultima.isEmpty() ? QJsonValue() : QJsonValue(ultima)},
                         {sa(u"modificari"), nrModificari}};
        if (!p.email.isEmpty())
            elev.insert(sa(u"email"), p.email);
        // The counts go out under the keys t0 to t5, one for each code. A pupil without any
        // matching message still gets a row, with zeros.
        for (int c = 0; c < 6; ++c)
            elev.insert(u't' + QString::number(c), t[c]);
        elevi.append(elev);
    }
    // Limits only the list of messages; "total" keeps the full number, so the client can say how
    // many are not shown.
    const int limita = 12;
    QList<QJsonObject> toate;
    for (const QJsonValue &m : emailuri)
        toate.append(m.toObject());
    // Newest first. The sort is stable, so messages with the same time stay in pupil order.
    std::stable_sort(toate.begin(), toate.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(sa(u"timp")).toString() > b.value(sa(u"timp")).toString();
    });
    QJsonArray recente;
    for (qsizetype i = 0; i < toate.size() && i < limita; ++i)
        recente.append(toate[i]);
    // Keeps the first three in pupil order, while totalModificari still holds the full number.
    while (modificari.size() > 3)
        modificari.removeLast();
    // The position in this list and in the next one is the message code, so both must keep the
    // order of the codes 0 to 5.
    const QStringList etichete{sa(u"În așteptare"), sa(u"Trimis"), sa(u"Netrimis (eroare)"), sa(u"Netrimis"),
                               sa(u"Returnat: adresa nu există"), sa(u"Returnat: nelivrat")};
    const QStringList explicatii{
        sa(u"Emailul așteaptă la rând să fie trimis."), sa(u"Serverul de email a preluat mesajul."),
        sa(u"Trimiterea a eșuat; se reîncearcă automat."), sa(u"Elevul nu are adresă sau informările sunt oprite."),
        sa(u"Serverul destinatarului a răspuns că adresa nu există."),
        sa(u"Mesajul s-a întors nelivrat (căsuță plină sau refuz).")};
    QJsonArray stari;
    for (int c = 0; c < 6; ++c)
        stari.append(QJsonObject{{sa(u"eticheta"), etichete[c]}, {sa(u"explicatie"), explicatii[c]}});
    // History counts as switched on when the document has no such field. When it is off, both the
    // list and its total are emptied, so they agree.
    const bool istoric = r.store->document(kAdmDoc).value(sa(u"istoric_activ")).toBool(true);
    return Reply::ok(QJsonObject{
        {sa(u"elevi"), elevi}, {sa(u"emailuri"), recente}, {sa(u"total"), total}, {sa(u"limita"), limita},
        {sa(u"perioada"), QString(de.toString(sa(u"dd.MM.yyyy")) + sa(u" – ") + pana.toString(sa(u"dd.MM.yyyy")))},
        {sa(u"stari"), stari}, {sa(u"modificari"), istoric ? modificari : QJsonArray()},
        {sa(u"modificari_total"), istoric ? totalModificari : 0}, {sa(u"istoric_activ"), istoric}});
}

// Builds the report on the use of the pupils' application, with one row per active pupil and
// counters per class. All values follow from the pupil's position.
Reply admAplicatie(Request &r)
{
    if (auto refuz = admClasaStraina(r))
        return *refuz;
    const QStringList coduri{sa(u"activ"), sa(u"inactiv"), sa(u"cont"), sa(u"neactivat"), sa(u"fara_cont")};
    const QDate azi = r.store->azi();
    QJsonArray elevi;
    QMap<QString, QJsonObject> clase;
    // The map orders classes by name, so this list remembers the order in which they first appear,
    // and the reply uses it.
    QStringList ordine;
    int index = 0;
    for (const AdmElevRaport &p : admEleviRaport(r, admInt(r, u"id_clasa"))) {
        // Pupils who left are skipped before the position advances, so they do not shift the
        // states of the others.
        if (p.e.value(sa(u"status_elev")).toInt(1) == 0)
            continue;
        const int i = index++;
        // The five states repeat: position 3 gives "neactivat" and position 5 is "activ" again.
        const QString cod = coduri[i % coduri.size()];
        const bool cuCont = cod != u"fara_cont";
        QJsonObject elev{{sa(u"nume"), p.nume}, {sa(u"cnp"), p.e.value(sa(u"cnp"))}, {sa(u"clasa"), p.clasa},
                         {sa(u"stare"), cod}, {sa(u"are_cont"), cuCont ? 1 : 0},
                         {sa(u"parola_schimbata"), i % 2}, {sa(u"telefoane_active"), cod == u"activ" ? 1 + i % 2 : 0},
                         {sa(u"telefoane"), cod == u"activ" || cod == u"inactiv" ? 2 : 0},
                         {sa(u"nr_logari"), cuCont && cod != u"neactivat" ? 3 + i : 0},
                         {sa(u"telefon"), QString(sa(u"07210000") + QString::number(10 + i))}};
        if (!p.email.isEmpty())
            elev.insert(sa(u"email"), p.email);
        // Only the two states that have used the application get activity times. The active pupil
        // at position 5 was last seen 5 days ago, the inactive one at position 1 was seen 45 + 1 =
        // 46 days ago.
        if (cod == u"activ" || cod == u"inactiv") {
            const QString moment = admMoment(azi.addDays(cod == u"activ" ? -i : -45 - i), 18);
            elev.insert(sa(u"ultima_activitate"), moment);
            elev.insert(sa(u"ultima"), moment);
            elev.insert(sa(u"ultima_logare_aplicatie"), admMoment(azi.addDays(-50), 9));
            if (i % 2 == 0)
                elev.insert(sa(u"ultima_logare_web"), admMoment(azi.addDays(-60), 10));
        }
        elevi.append(elev);
        // The first pupil of a class creates its counters, all at 0, so the reply has every state
        // even when no pupil is in it.
        if (!clase.contains(p.clasa)) {
            ordine.append(p.clasa);
            QJsonObject c{{sa(u"clasa"), p.clasa}, {sa(u"elevi"), 0}};
            for (const QString &k : coduri)
                c.insert(k, 0);
            clase.insert(p.clasa, c);
        }
        // The reference points into the map, so the two increments below change the stored
        // counters directly.
        QJsonObject &c = clase[p.clasa];
        c.insert(sa(u"elevi"), c.value(sa(u"elevi")).toInt() + 1);
        c.insert(cod, c.value(cod).toInt() + 1);
    }
    QJsonArray listaClase;
    for (const QString &c : ordine)
        listaClase.append(clase.value(c));
    const QStringList etichete{sa(u"Activ"), sa(u"Inactiv"), sa(u"Doar cont"), sa(u"Neactivat"), sa(u"Fără cont")};
    const QStringList explicatii{
        sa(u"A deschis aplicația în ultimele 30 de zile."), sa(u"A folosit aplicația, dar nu în ultimele 30 de zile."),
        sa(u"A intrat în cont, fără aplicația pe telefon."), sa(u"Are cont, dar nu a intrat niciodată."),
        sa(u"Elevul nu are cont în aplicație.")};
    QJsonArray stari;
    // The three lists are read by the same index, so a new state needs an entry in each, at the
    // same place.
    for (int c = 0; c < coduri.size(); ++c)
        stari.append(QJsonObject{{sa(u"cod"), coduri[c]}, {sa(u"eticheta"), etichete[c]}, {sa(u"explicatie"), explicatii[c]}});
    // The threshold sent along is the same 30 days that the explanations above mention.
    return Reply::ok(QJsonObject{{sa(u"elevi"), elevi}, {sa(u"clase"), listaClase}, {sa(u"stari"), stari},
                                 {sa(u"prag_zile"), 30}});
}

// The workbooks: a small real one kept with the stand-in's data.
Reply admXlsx(Request &r, const QString &nume)
{
    // The requested class is checked as in the report on screen, though the file's content does
    // not depend on it. Every request gets the same bytes from the Qt resource; only the file name
    // differs.
    if (auto refuz = admClasaStraina(r))
        return *refuz;
    QFile f(sa(u":/demo/raport_demo.xlsx"));
    if (!f.open(QIODevice::ReadOnly))
        return Reply::fail(sa(u"Fișierul nu a putut fi generat."), 500);
    return Reply::bytes(f.readAll(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", nume);
}

} // namespace

// Ties each action name to its handler under the school endpoint. A new catalogue action has to go
// through admVerificat too, because the helpers above dereference the session without testing it.
void registerAdministrareHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, sa(u"admin_clase"), admVerificat(admClase));
    server.on(scoala, sa(u"admin_elevi"), admVerificat(admEleviClasei));
    server.on(scoala, sa(u"admin_motive_iesire"), admVerificat([](Request &r) {
        return Reply::ok(QJsonObject{{sa(u"motive"), r.store->list(kAdmDoc, sa(u"motive"))}});
    }));
    server.on(scoala, sa(u"admin_blocat_set"), admVerificat(admBlocatSet));
    server.on(scoala, sa(u"admin_blocat_clasa"), admVerificat(admBlocatClasa));
    server.on(scoala, sa(u"admin_elev_get"), admVerificat(admElevGet));
    server.on(scoala, sa(u"admin_elev_date_set"), admVerificat(admElevDateSet));
    server.on(scoala, sa(u"admin_cont_email_set"), admVerificat([](Request &r) { return admContSchimba(r, false); }));
    server.on(scoala, sa(u"admin_cont_reset_parola"), admVerificat([](Request &r) { return admContSchimba(r, true); }));
    // The absence rule is a field of the catalogue document itself; while it is missing, the
    // answer is 0.
    server.on(scoala, sa(u"admin_get_setari"), admVerificat([](Request &r) {
        const int valoare = r.store->document(kAdmCatalog).value(sa(u"intro_absent_oricand")).toInt();
        return Reply::ok(QJsonObject{{sa(u"intro_absent_oricand"), valoare}});
    }));
    server.on(scoala, sa(u"admin_set_absent_oricand"), admVerificat([](Request &r) {
        // The whole document is read and written back, so everything else in it survives. Only the
        // value 1 switches the rule on.
        QJsonObject doc = r.store->document(kAdmCatalog);
        doc.insert(sa(u"intro_absent_oricand"), admInt(r, u"valoare") == 1 ? 1 : 0);
        r.store->setDocument(kAdmCatalog, doc);
        return Reply::ok();
    }));
    server.on(scoala, sa(u"admin_elev_intrare"), admVerificat(admIntrare));
    server.on(scoala, sa(u"admin_elev_iesire"), admVerificat(admIesire));
    server.on(scoala, sa(u"admin_elev_sterge"), admVerificat(admSterge));
    server.on(scoala, sa(u"admin_elev_mentiuni"), admVerificat(admMentiuni));

    server.on(scoala, sa(u"admin_mailuri"), admVerificat(admMailuri));
    server.on(scoala, sa(u"admin_aplicatie"), admVerificat(admAplicatie));
    server.on(scoala, sa(u"admin_mailuri_xlsx"), admVerificat([](Request &r) {
        return admXlsx(r, sa(u"Emailuri_parinti.xlsx"));
    }));
    server.on(scoala, sa(u"admin_aplicatie_xlsx"), admVerificat([](Request &r) {
        return admXlsx(r, sa(u"Aplicatia_elevi.xlsx"));
    }));

    // Registered without admVerificat, so these three work for an account of any county and not
    // just the catalogue's. Each therefore checks the session and its type on its own.
    server.on(scoala, sa(u"parola_schimba"), admParolaSchimba);
    server.on(scoala, sa(u"parola_email"), admParolaEmail);
    server.on(scoala, sa(u"parola_email_set"), admParolaEmailSet);
}

} // namespace demo
