/*
 * Answers the form tutor's requests by joining two sources: the school's records, read through the
 * scoala helpers, and the tutor's own document. Each handler starts with a refusal check; those
 * that list or change pupils then work on elevi(), which builds the joined pupils. A save finds
 * its pupil with elevDeScris, changes the joined object and hands it to scrieElev, which splits it
 * back between the two places. The functions after the inner namespace work from the store without
 * a request, so whoever calls them has to check access first.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/situatie_observatii.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QDate>
#include <QMap>
#include <QSet>

#include <algorithm>


// The form tutor's scripts: the tutor's class "a V-a A" (with "simultan" set, also "a II-a B")
// from cadre_diriginte.json; from the school's records (scoala_comuna.h) its roster, absences,
// grades, observations and timetable, and the parents' e-mail, its notification flag and the
// remark, which the catalogue administration shows and edits too; and what only the tutor
// keeps by pupil: address, register entry, phone, bounced mail, specialisation. The tutor is
// the teacher of the token; a teacher of the unit who is not the tutor is refused with
// "success" false, and a pupil or an absence outside the tutor's classes with 403. Every save
// is kept.

namespace demo {
namespace {
namespace diriginte_demo {

using cadre_demo::s;

const QString kDocDiriginte = QStringLiteral("cadre_diriginte");

QJsonObject document(const Request &r)
{
    return r.store->document(kDocDiriginte);
}

// Uses the session without testing it, so refuzaStrain has to run first, as it does in refuza and
// verifica.
bool esteDiriginte(const Request &r)
{
    return r.session->cnp == document(r).value(s(u"profesor")).toString();
}

// The tutor's classes: the first, and with "simultan" the simultaneous one too.
QList<QJsonObject> clase(const Request &r)
{
    return claseDiriginteDemo(*r.store);
}

// Searches only the tutor's classes; a class outside them gives an empty name.
QString numeClasa(const Request &r, int siiir)
{
    for (const QJsonObject &c : clase(r))
        if (c.value(s(u"clasa_siiir")).toInt() == siiir)
            return c.value(s(u"clasa_denumire")).toString();
    return {};
}

// What only the tutor keeps of a pupil (address, register, contacts, remarks), by its id.
QJsonObject propriu(const Request &r, int idElev)
{
    // An empty object is a normal result: it means that the tutor has saved nothing yet for this
    // pupil.
    for (const QJsonValue &e : document(r).value(s(u"elevi")).toArray())
        if (e.toObject().value(s(u"id_elevi_siiir")).toInt() == idElev)
            return e.toObject();
    return {};
}

// The tutor's keys of what the pupil's school record keeps for every module, with the record's.
const QList<std::pair<QString, QString>> &campuriComune()
{
    // In each pair the first key is the tutor's and the second the school record's: "email" here
    // is "email_corespondenta" there, while the other two have the same name on both sides.
    static const QList<std::pair<QString, QString>> campuri{{s(u"email"), s(u"email_corespondenta")},
                                                            {s(u"primesc_email"), s(u"primesc_email")},
                                                            {s(u"mentiuni"), s(u"mentiuni")}};
    return campuri;
}

// Takes the school record's key and fixes the type: a number for "primesc_email", text for the
// rest. A missing field reads as 0 or as empty text, both when it is shown and when scrieElev
// compares, so its absence alone does not look like a change.
QJsonValue valoareComuna(const QJsonObject &comun, const QString &cheie)
{
    return cheie == u"primesc_email" ? QJsonValue(comun.value(cheie).toInt()) : QJsonValue(comun.value(cheie).toString());
}

// The pupil as the tutor sees it: the school's record and the tutor's own fields.
QJsonObject elevAfisat(const Request &r, const QJsonObject &comun)
{
    const int id = comun.value(s(u"id_elevi_siiir")).toInt();
    // The tutor's own fields go in first and the school's values are written over them, so where
    // both hold a key the school record wins.
    QJsonObject elev = propriu(r, id);
    for (const auto &[alTutorelui, alScolii] : campuriComune())
        elev.insert(alTutorelui, valoareComuna(comun, alScolii));
    elev.insert(s(u"id_elevi_siiir"), id);
    elev.insert(s(u"clasa_siiir"), comun.value(s(u"numar_clasa")));
    elev.insert(s(u"cnp"), comun.value(s(u"cnp")));
    elev.insert(s(u"nume"), scoala::nume(comun));
    elev.insert(s(u"nume_complet"), scoala::numeComplet(comun));
    // A record without a status is shown with 1.
    elev.insert(s(u"status_elev"), comun.contains(s(u"status_elev")) ? comun.value(s(u"status_elev")) : QJsonValue(1));
    return elev;
}

// The rosters of the tutor's classes, in the order of the classes.
QList<QJsonObject> elevi(const Request &r)
{
    // Pupils who left the class are kept here, unlike in cadre_demo::eleviClasei, which filters on
    // scoala::activ; the lists carry "status_elev" to tell them apart.
    QList<QJsonObject> out;
    for (const QJsonObject &c : clase(r))
        for (const QJsonObject &e : scoala::eleviClasei(*r.store, c.value(s(u"clasa_siiir")).toInt()))
            out.append(elevAfisat(r, e));
    return out;
}

// These ids mark the limit of what the tutor may touch; motiveaza passes them along with each
// absence.
QList<int> idElevi(const Request &r)
{
    QList<int> ids;
    for (const QJsonObject &e : elevi(r))
        ids.append(e.value(s(u"id_elevi_siiir")).toInt());
    return ids;
}

// The tutor's pupil whose `cheie` is `valoare`, when there is one.
std::optional<QJsonObject> elevAl(const Request &r, const QString &cheie, const QJsonValue &valoare)
{
    // Both sides are compared as text, so an id sent as 12 or as "12" finds the same pupil. An
    // empty text matches nobody: a body without the key cannot pick a pupil whose own field is
    // empty.
    const QString text = valoare.toVariant().toString();
    for (const QJsonObject &e : elevi(r))
        if (!text.isEmpty() && e.value(cheie).toVariant().toString() == text)
            return e;
    return std::nullopt;
}

// The pupil a save names by `cheie` of its body, when it is one of the tutor's.
std::optional<QJsonObject> elevDeScris(const Request &r, const char16_t *cheie)
{
    return elevAl(r, s(cheie), r.object().value(s(cheie)));
}

// Keeps the tutor's own fields of the pupil, and on the school's record what it shares (only
// what changed, so a record without them stays so); the rest of the record is not the tutor's.
void scrieElev(Request &r, const QJsonObject &elev)
{
    // The object must be the whole joined pupil from elevAfisat with the changes made on it,
    // because it replaces the tutor's kept record; a field left out of it would be lost. The
    // names, CNP, class and status belong to the school's record and are taken out before keeping.
    QJsonObject propriu = elev;
    for (const char16_t *comun : {u"clasa_siiir", u"cnp", u"nume", u"nume_complet", u"status_elev"})
        propriu.remove(s(comun));
    const int id = elev.value(s(u"id_elevi_siiir")).toInt();
    const QJsonObject comun = scoala::elev(*r.store, id);
    QJsonObject schimbate;
    for (const auto &[alTutorelui, alScolii] : campuriComune()) {
        // Only a real difference is sent to the school's record. If that record has no
        // "primesc_email" and the tutor saves 0, both sides read 0 and the key is not added;
        // saving 1 adds it.
        if (elev.contains(alTutorelui) && elev.value(alTutorelui) != valoareComuna(comun, alScolii))
            schimbate.insert(alScolii, elev.value(alTutorelui));
        // Shared fields are kept in one place only, the school's record, so the tutor's document
        // cannot hold an older copy of them.
        propriu.remove(alTutorelui);
    }
    if (!schimbate.isEmpty())
        scoala::scrieElev(*r.store, id, schimbate);
    // Replaces the pupil's entry when there is one and appends it otherwise; -1 stands for not
    // found. The rest of the document, such as the classes and the specialisations, is written
    // back as it was read.
    QJsonObject doc = document(r);
    QJsonArray toti = doc.value(s(u"elevi")).toArray();
    qsizetype at = -1;
    for (qsizetype i = 0; i < toti.size(); ++i)
        if (toti.at(i).toObject().value(s(u"id_elevi_siiir")) == propriu.value(s(u"id_elevi_siiir")))
            at = i;
    if (at < 0)
        toti.append(propriu);
    else
        toti.replace(at, propriu);
    doc.insert(s(u"elevi"), toti);
    r.store->setDocument(kDocDiriginte, doc);
}

// The pupil as the lists show it: the keys of its record, and its class's name when the
// tutor leads more than one class.
QJsonObject afisat(const Request &r, QJsonObject elev, std::initializer_list<const char16_t *> chei)
{
    QJsonObject out;
    for (const char16_t *cheie : {u"id_elevi_siiir", u"cnp", u"nume", u"nume_complet", u"status_elev"})
        out.insert(s(cheie), elev.value(s(cheie)));
    // The keys asked for are added only when the pupil has them, so a pupil with no saved address
    // comes without "adresa" rather than with an empty one.
    for (const char16_t *cheie : chei)
        if (elev.contains(s(cheie)))
            out.insert(s(cheie), elev.value(s(cheie)));
    if (clase(r).size() > 1)
        out.insert(s(u"clasa"), numeClasa(r, elev.value(s(u"clasa_siiir")).toInt()));
    return out;
}

// Scope first: a teacher signed in for the catalogue's county and unit; then the tutor.
std::optional<Reply> refuza(const Request &r)
{
    // The order matters: refuzaStrain shows that there is a session, and the lines after it read
    // the session directly.
    if (auto refuz = cadre_demo::refuzaStrain(r))
        return refuz;
    const QJsonObject catalog = r.store->document(cadre_demo::kDoc);
    if (r.session->judet.compare(catalog.value(s(u"judet")).toString(), Qt::CaseInsensitive) != 0
        || r.session->idUnitate != catalog.value(s(u"id_unit_sc")).toInt())
        return Reply::fail(s(u"Nu aveți acces la elevii acestei clase."), 403);
    // This refusal names no status, unlike the 403 above; refuzaAltaClasa tells the two apart by
    // that.
    if (!esteDiriginte(r))
        return Reply::fail(s(u"Nu sunteți diriginte la nicio clasă."));
    return std::nullopt;
}

Reply elevStrain()
{
    return Reply::fail(s(u"Elevul nu este în clasa dumneavoastră."), 403);
}

Reply succes(const QString &mesaj)
{
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), mesaj}});
}

// ---- the form tutor and the absences

Reply verifica(Request &r)
{
    // Only the teacher check is made, not refuza, because a teacher who is no tutor is a normal
    // case here and gets "is_diriginte" false instead of a refusal.
    if (auto refuz = cadre_demo::refuzaStrain(r))
        return *refuz;
    if (!esteDiriginte(r))
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"is_diriginte"), false}});
    QJsonArray lista;
    for (QJsonObject c : clase(r)) {
        c.remove(s(u"simultana"));
        // Counts active pupils only, so the number can be smaller than the roster, which also
        // holds those who left.
        c.insert(s(u"nr_elevi"), scoala::numarEleviActivi(*r.store, c.value(s(u"clasa_siiir")).toInt()));
        lista.append(c);
    }
    // The first class is repeated at the top level beside the full list in "clase". The tutor's
    // document must give at least one class, since first() needs an element.
    const QJsonObject prima = lista.first().toObject();
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"is_diriginte"), true},
                                   {s(u"clasa_denumire"), prima.value(s(u"clasa_denumire"))},
                                   {s(u"clasa_siiir"), prima.value(s(u"clasa_siiir"))},
                                   {s(u"id_unit_sc"), prima.value(s(u"id_unit_sc"))},
                                   {s(u"anull"), prima.value(s(u"anull"))}, {s(u"clase"), lista}});
}

Reply absenteNemotivate(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    // Ids of pupils whose absences are given only as the flat list; their "discipline" comes out
    // empty.
    const QJsonArray doarPlate = document(r).value(s(u"doar_plate")).toArray();
    QJsonArray lista;
    int total = 0;
    for (const QJsonObject &elev : elevi(r)) {
        QJsonArray plate;
        // QHash keeps no order, so the disciplines are also noted in the order in which they first
        // appear, and the groups are written out in that order.
        QStringList ordine;
        QHash<QString, QJsonArray> grupe;
        for (const QJsonObject &a : scoala::absenteElevului(*r.store, elev.value(s(u"id_elevi_siiir")).toInt())) {
            if (scoala::motivata(a))
                continue;
            // The date is sent twice, as kept and for display: "2025-03-07" also goes as
            // "07.03.2025". A text that is no ISO date gives an empty display form.
            QJsonObject afisata{{s(u"id_absenta"), a.value(s(u"id_absenta"))}, {s(u"disciplina"), a.value(s(u"disciplina"))},
                                {s(u"data"), a.value(s(u"data"))},
                                {s(u"data_format"), QDate::fromString(a.value(s(u"data")).toString(), Qt::ISODate)
                                                        .toString(s(u"dd.MM.yyyy"))}};
            // Each absence goes both into the flat list and into its discipline's group. Two at
            // one discipline and one at another give three flat entries, two groups and 3 more in
            // the total.
            plate.append(afisata);
            const QString disciplina = a.value(s(u"disciplina")).toString();
            if (!grupe.contains(disciplina))
                ordine.append(disciplina);
            grupe[disciplina].append(afisata);
        }
        // Pupils with nothing left to excuse do not appear in the answer.
        if (plate.isEmpty())
            continue;
        total += int(plate.size());
        QJsonArray discipline;
        if (!doarPlate.contains(elev.value(s(u"id_elevi_siiir"))))
            for (const QString &d : ordine)
                discipline.append(QJsonObject{{s(u"disciplina"), d}, {s(u"absente"), grupe.value(d)}});
        QJsonObject rand = afisat(r, elev, {});
        rand.insert(s(u"total_absente"), plate.size());
        rand.insert(s(u"absente"), plate);
        rand.insert(s(u"discipline"), discipline);
        lista.append(rand);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"total_absente_nemotivate"), total}, {s(u"elevi"), lista}});
}

Reply motiveaza(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QList<int> aleClasei = idElevi(r);
    int motivate = 0;
    int refuzate = 0;
    // Each absence is decided on its own: a false result is counted as refused and the loop goes
    // on, so one bad id does not stop the others. An entry that is not a number is tried as 0.
    for (const QJsonValue &id : r.object().value(s(u"absente")).toArray())
        scoala::motiveaza(*r.store, id.toInt(), aleClasei) ? ++motivate : ++refuzate;
    // With two excused and one refused the text is "2 absențe motivate; 1 nu au putut fi
    // motivate"; the second half appears only when something was refused. "success" stays true in
    // both cases, so the caller has to read "refuzate".
    QString mesaj = QString::number(motivate) + s(u" absențe motivate");
    if (refuzate > 0)
        mesaj += s(u"; ") + QString::number(refuzate) + s(u" nu au putut fi motivate");
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), mesaj}, {s(u"refuzate"), refuzate}});
}

Reply eleviClasa(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    QJsonArray lista;
    for (const QJsonObject &e : elevi(r)) {
        QJsonObject rand = afisat(r, e, {});
        rand.insert(s(u"nume_prenume"), e.value(s(u"nume")));
        // afisat names the class only for a tutor with several classes; this list gives it in
        // every row, so it is filled in here for the single class.
        if (!rand.contains(s(u"clasa")))
            rand.insert(s(u"clasa"), numeClasa(r, e.value(s(u"clasa_siiir")).toInt()));
        lista.append(rand);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"elevi"), lista}});
}

// ---- addresses, register numbers, contacts

Reply listaDate(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    QJsonArray lista;
    for (const QJsonObject &e : elevi(r)) {
        // One handler serves three actions with the same rows and different fields; an action
        // other than "adrese" and "registru" gets the contact fields.
        if (r.action == s(u"adrese"))
            lista.append(afisat(r, e, {u"are_adresa", u"adresa", u"localitate"}));
        else if (r.action == s(u"registru"))
            lista.append(afisat(r, e, {u"are_registru", u"registru"}));
        else
            lista.append(afisat(r, e, {u"telefon", u"email", u"primesc_email", u"email_returnat"}));
    }
    return Reply::ok(QJsonObject{{s(u"elevi"), lista}});
}

// The address fields that a save accepts; other keys of the body are ignored, and a new field has
// to be added here to be kept.
const QStringList &cheiAdresa()
{
    static const QStringList chei{s(u"judet"), s(u"localitate"), s(u"mediu"), s(u"strada"), s(u"numar"), s(u"bloc"),
                                  s(u"scara"), s(u"etaj"), s(u"apartament"), s(u"cod_postal"), s(u"locul_nasterii"),
                                  s(u"judet_sector_nasterii"), s(u"mama"), s(u"nume_mama"), s(u"tata"), s(u"nume_tata")};
    return chei;
}

Reply salveazaAdresa(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"cnp");
    if (!gasit)
        return elevStrain();
    QJsonObject &elev = *gasit;
    // The address is built anew rather than merged: a field missing from the body is stored as
    // empty text and wipes the earlier value, so the client has to send them all.
    QJsonObject adresa;
    bool completata = false;
    for (const QString &cheie : cheiAdresa()) {
        adresa.insert(cheie, body.value(cheie).toString());
        // One filled field is enough for "are_adresa"; saving the form with all of them empty sets
        // it back to false.
        completata = completata || !body.value(cheie).toString().isEmpty();
    }
    elev.insert(s(u"adresa"), adresa);
    elev.insert(s(u"are_adresa"), completata);
    // The locality is now inside "adresa"; leaving the separate key would let the list show an old
    // one beside the new address.
    elev.remove(s(u"localitate"));
    scrieElev(r, elev);
    return succes(s(u"Adresa a fost salvată."));
}

Reply salveazaRegistru(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"cnp");
    if (!gasit)
        return elevStrain();
    QJsonObject &elev = *gasit;
    // Numbers and pages are counted from 1: 0 is what an empty field sends.
    if (body.value(s(u"numar")).toInt() < 0 || body.value(s(u"pagina")).toInt() < 0)
        return Reply::fail(s(u"Numărul și pagina nu pot fi negative."));
    // The entry is replaced as a whole, and it counts as present only with a number above 0, so
    // sending 0 clears the mark even if a page is given.
    elev.insert(s(u"registru"), QJsonObject{{s(u"numar"), body.value(s(u"numar"))}, {s(u"volumul"), body.value(s(u"volumul"))},
                                            {s(u"pagina"), body.value(s(u"pagina"))}});
    elev.insert(s(u"are_registru"), body.value(s(u"numar")).toInt() > 0);
    scrieElev(r, elev);
    return succes(s(u"Registrul a fost salvat."));
}

Reply salveazaContact(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    // The pupil is named by id here, while the address and register saves use the CNP.
    auto gasit = elevDeScris(r, u"id_elevi_siiir");
    if (!gasit)
        return elevStrain();
    QJsonObject &elev = *gasit;
    const QString email = body.value(s(u"email")).toString();
    // An empty address is accepted and clears the kept one; otherwise the only test is that it has
    // an "@".
    if (!email.isEmpty() && !email.contains(u'@'))
        return Reply::fail(s(u"Adresa de email nu este validă."), 422);
    // This has to come before the new address is put in below, because it compares with the old
    // one. Saving the same address again keeps its bounce mark.
    if (elev.value(s(u"email")).toString() != email)
        elev.insert(s(u"email_returnat"), 0);   // a new address has not bounced yet
    elev.insert(s(u"telefon"), body.value(s(u"telefon")));
    elev.insert(s(u"email"), email);
    // The flag is brought to exactly 1 or 0; a missing value or another number, such as 2, becomes
    // 0.
    elev.insert(s(u"primesc_email"), body.value(s(u"primesc_email")).toInt() == 1 ? 1 : 0);
    scrieElev(r, elev);
    return succes(s(u"Datele de contact au fost salvate."));
}

// ---- remarks

Reply mentiuni(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    // Two actions only read and return early; what follows them is the save, reached by "save".
    if (r.action == s(u"spec_lista"))
        return Reply::ok(QJsonObject{{s(u"specializari"), document(r).value(s(u"specializari"))}});
    if (r.action == s(u"lista")) {
        QJsonArray lista;
        for (const QJsonObject &e : elevi(r))
            lista.append(afisat(r, e, {u"mentiuni", u"id_catalog_spec_calif", u"spec_nume"}));
        return Reply::ok(QJsonObject{{s(u"elevi"), lista}});
    }
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"id_elevi_siiir");
    if (!gasit)
        return elevStrain();
    QJsonObject &elev = *gasit;
    const QJsonValue spec = body.value(s(u"id_catalog_spec_calif"));
    QString numeSpec;
    // The name is looked up in the tutor's list and kept with the id, so the listing needs no
    // second search. An id without a name there is refused before anything is written.
    if (spec.toInt() > 0) {
        for (const QJsonValue &v : document(r).value(s(u"specializari")).toArray())
            if (v.toObject().value(s(u"id")).toInt() == spec.toInt())
                numeSpec = v.toObject().value(s(u"nume")).toString();
        if (numeSpec.isEmpty())
            return Reply::fail(s(u"Specializarea aleasă nu există."));
    }
    elev.insert(s(u"mentiuni"), body.value(s(u"mentiuni")).toString());
    // No choice, or an id of 0 or less, clears both the id and the name. They are set to null
    // instead of removed, so the keys still appear in the list.
    elev.insert(s(u"id_catalog_spec_calif"), spec.toInt() > 0 ? QJsonValue(spec.toInt()) : QJsonValue(QJsonValue::Null));
    elev.insert(s(u"spec_nume"), numeSpec.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(numeSpec));
    scrieElev(r, elev);
    return succes(s(u"Mențiunea a fost salvată."));
}

// ---- the record book and the pupils' situation: the tutor's classes only, 403 otherwise

std::optional<Reply> refuzaAltaClasa(const Request &r)
{
    // Turns the refusal for a teacher who is no tutor, which refuza gives with status 200, into a
    // 403 with the same message; refusals with another status pass unchanged.
    if (auto refuz = refuza(r))
        return refuz->status != 200 ? refuz : Reply::fail(s(u"Nu sunteți diriginte la nicio clasă."), 403);
    return std::nullopt;
}

// Only the first ten characters are read, so a moment such as "2025-03-07 10:15" also works and
// gives "07.03.2025"; a text that is no date gives an empty string.
QString dataPunct(const QString &iso)
{
    return QDate::fromString(iso.left(10), Qt::ISODate).toString(s(u"dd.MM.yyyy"));
}

// The pupil's marks and absences of the school's records, grouped by discipline in alphabetical order, each with its teacher and average.
Reply carnetElev(Request &r)
{
    if (auto refuz = refuzaAltaClasa(r))
        return *refuz;
    const int id = cadre_demo::intParam(r, u"id_elevi_siiir");
    // The id is searched among the tutor's pupils before marks are read, so the id alone opens
    // nobody else's record. A missing parameter is 0 and goes through the same search.
    const std::optional<QJsonObject> elev = elevAl(r, s(u"id_elevi_siiir"), id);
    if (!elev)
        return elevStrain();
    // QMap keeps its keys sorted, which gives the order of the answer. The pair holds the marks
    // first and the absences second; a discipline with absences only still gets its entry, with an
    // empty list of marks.
    QMap<QString, std::pair<QJsonArray, QJsonArray>> peDiscipline;
    // The full mark records are kept beside the shortened ones that are shown, because
    // scoala::medie works on the records.
    QHash<QString, QList<QJsonObject>> notePeDiscipline;
    for (const QJsonObject &n : scoala::noteElevului(*r.store, id)) {
        notePeDiscipline[n.value(s(u"disciplina")).toString()].append(n);
        peDiscipline[n.value(s(u"disciplina")).toString()].first.append(
            QJsonObject{{s(u"nota"), n.value(s(u"nota"))}, {s(u"data"), n.value(s(u"data"))},
                        {s(u"data_format"), dataPunct(n.value(s(u"data")).toString())}});
    }
    for (const QJsonObject &a : scoala::absenteElevului(*r.store, id))
        peDiscipline[a.value(s(u"disciplina")).toString()].second.append(
            QJsonObject{{s(u"motivat"), a.value(s(u"motivat"))}, {s(u"data"), a.value(s(u"data"))},
                        {s(u"data_format"), dataPunct(a.value(s(u"data")).toString())}});
    QJsonArray discipline;
    for (auto it = peDiscipline.begin(); it != peDiscipline.end(); ++it) {
        QJsonObject d{{s(u"disciplina"), it.key()}, {s(u"note"), it->first}, {s(u"absente"), it->second},
                      {s(u"profesor"), scoala::profesorulDisciplinei(*r.store, it.key())}};
        const double medie = scoala::medie(notePeDiscipline.value(it.key()));
        // A negative result means there is no average; the key is then left out, so the client
        // does not show a false mark.
        if (medie >= 0)
            d.insert(s(u"medie"), medie);
        discipline.append(d);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"nume_elev"), elev->value(s(u"nume"))},
                                   {s(u"discipline"), discipline}});
}

// The observations the teachers sent to the tutor's pupils.
Reply observatiiSituatie(Request &r)
{
    if (auto refuz = refuzaAltaClasa(r))
        return *refuz;
    // Only the tutor's own classes are passed on, which is what limits the pupils and observations
    // in the answer.
    QList<std::pair<int, QString>> ale;
    for (const QJsonObject &c : clase(r))
        ale.append({c.value(s(u"clasa_siiir")).toInt(), c.value(s(u"clasa_denumire")).toString()});
    return Reply::ok(situatieObservatiiDemo(*r.store, ale));
}

// ---- the class timetable

Reply orar(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    // The timetable is that of the first class only, even when the tutor also leads the
    // simultaneous one.
    const QJsonObject clasa = clase(r).first();
    // The class's week as the secretariat loaded it into the attendance book.
    const QJsonObject zile = scoala::orarCondica(*r.store, clasa.value(s(u"clasa_siiir")).toInt());
    QJsonObject peZile;
    int total = 0;
    // The five days are written in this order and under these keys even when the records have
    // nothing for one; such a day comes as an empty list. Each slot is also marked with its day,
    // so it can be read apart from its group.
    for (const char16_t *zi : {u"luni", u"marti", u"miercuri", u"joi", u"vineri"}) {
        QJsonArray sloturi;
        for (const QJsonValue &v : zile.value(s(zi)).toArray()) {
            QJsonObject slot = v.toObject();
            slot.insert(s(u"ziua"), s(zi));
            sloturi.append(slot);
        }
        total += int(sloturi.size());
        peZile.insert(s(zi), sloturi);
    }
    return Reply::ok(QJsonObject{{s(u"pe_zile"), peZile}, {s(u"nume_clasa"), clasa.value(s(u"clasa_denumire"))},
                                 {s(u"total"), total}, {s(u"id_clasa"), clasa.value(s(u"clasa_siiir"))}});
}

} // namespace diriginte_demo
} // namespace

// Works in two passes: it first gathers the pupils of the given classes with their CNPs, then
// keeps the observations whose CNP is in that set. With no classes the set is empty and no
// observation passes. No access is checked here, so the caller must pass only classes that the
// user may see.
QJsonObject situatieObservatiiDemo(const DemoStore &store, const QList<std::pair<int, QString>> &clase)
{
    using cadre_demo::s;
    QSet<QString> cnpuri;
    QJsonArray elevi;
    for (const auto &[id, denumire] : clase) {
        for (const QJsonObject &e : scoala::eleviClasei(store, id)) {
            cnpuri.insert(e.value(s(u"cnp")).toString());
            // The status goes out as text, "1" for an active pupil and "0" for one who left; those
            // who left stay in the list, and so do their observations.
            elevi.append(QJsonObject{{s(u"cnp"), e.value(s(u"cnp"))}, {s(u"nume"), scoala::nume(e)},
                                     {s(u"clasa"), denumire},
                                     {s(u"status_elev"), QString::number(scoala::activ(e) ? 1 : 0)}});
        }
    }
    QJsonArray observatii;
    for (const QJsonValue &v : scoala::observatii(store)) {
        const QJsonObject o = v.toObject();
        if (!cnpuri.contains(o.value(s(u"elev_cnp")).toString()))
            continue;
        QJsonObject afisata;
        // Only these fields are copied, so anything else kept on an observation stays out of the
        // answer.
        for (const char16_t *cheie : {u"elev_cnp", u"tip", u"emoji", u"categorie", u"mesaj", u"profesor", u"disciplina"})
            afisata.insert(s(cheie), o.value(s(cheie)));
        const QString moment = scoala::momentObservatie(store, o);
        // The key "data" is left out when the moment of the observation is not known, rather than
        // sent empty.
        if (!moment.isEmpty())
            afisata.insert(s(u"data"), moment);
        observatii.append(afisata);
    }
    QJsonArray claseSituatie;
    for (const auto &[id, denumire] : clase)
        claseSituatie.append(QJsonObject{{s(u"clasa_siiir"), id}, {s(u"clasa_denumire"), denumire}});
    return QJsonObject{{s(u"elevi"), elevi}, {s(u"observatii"), observatii},
                       {s(u"module"), store.document(diriginte_demo::kDocDiriginte).value(s(u"module_situatie"))},
                       {s(u"clase"), claseSituatie}};
}

// The one place that decides which classes the tutor leads; the handlers above reach it through
// clase(). A class marked "simultana" counts only while the document's "simultan" is true, so that
// single switch changes rosters, checks and timetable together.
QList<QJsonObject> claseDiriginteDemo(const DemoStore &store)
{
    using cadre_demo::s;
    const QJsonObject doc = store.document(diriginte_demo::kDocDiriginte);
    QList<QJsonObject> out;
    for (const QJsonValue &v : doc.value(s(u"clase")).toArray()) {
        QJsonObject c = v.toObject();
        if (c.value(s(u"simultana")).toBool() && !doc.value(s(u"simultan")).toBool())
            continue;
        // The school's records give the current name; the one written in the tutor's document
        // remains only when they have none.
        const QString nume = scoala::numeClasa(store, c.value(s(u"clasa_siiir")).toInt());
        if (!nume.isEmpty())
            c.insert(s(u"clasa_denumire"), nume);
        out.append(c);
    }
    return out;
}

// Gives the tutor's name, family name first, in two steps: the class must be one the tutor leads
// now, then the tutor's CNP is searched among the teachers' accounts. The result is empty when
// either step finds nothing.
QString diriginteleDemo(const DemoStore &store, int clasaSiiir)
{
    using cadre_demo::s;
    const QList<QJsonObject> conduse = claseDiriginteDemo(store);
    if (std::none_of(conduse.begin(), conduse.end(),
                     [clasaSiiir](const QJsonObject &c) { return c.value(s(u"clasa_siiir")).toInt() == clasaSiiir; }))
        return {};
    const QString cnp = store.document(diriginte_demo::kDocDiriginte).value(s(u"profesor")).toString();
    for (const QJsonValue &v : store.list(s(u"conturi"), s(u"cadre"))) {
        const QJsonObject cont = v.toObject();
        if (cont.value(s(u"cnp")).toString() == cnp)
            return cont.value(s(u"nume")).toString() + u' ' + cont.value(s(u"prenume")).toString();
    }
    return {};
}

void registerCadreDiriginteHandlers(DemoServer &server)
{
    using namespace diriginte_demo;
    using cadre_demo::cadreScript;
    server.on(cadreScript(u"diriginte.php"), QString(), verifica);
    server.on(cadreScript(u"absente_nemotivate.php"), QString(), absenteNemotivate);
    server.on(cadreScript(u"motiveaza_absenta.php"), QString(), motiveaza);
    server.on(cadreScript(u"elevi_clasa.php"), QString(), eleviClasa);
    const QString dirDate = cadreScript(u"diriginte_date.php");
    // The action's name chooses the fields inside listaDate, so a new action added here also needs
    // its branch there, or it would get the contact fields.
    for (const char16_t *action : {u"adrese", u"registru", u"contacte"})
        server.on(dirDate, s(action), listaDate);
    server.on(dirDate, s(u"adresa"), salveazaAdresa);
    server.on(dirDate, s(u"registru_save"), salveazaRegistru);
    server.on(dirDate, s(u"contact_save"), salveazaContact);
    server.on(dirDate, s(u"observatii"), observatiiSituatie);
    server.on(cadreScript(u"carnet_elev.php"), QString(), carnetElev);
    for (const char16_t *action : {u"spec_lista", u"lista", u"save"})
        server.on(cadreScript(u"mentiuni_elev.php"), s(action), mentiuni);
    // The timetable belongs to another script folder, so its path is made with scriptPath and not
    // with cadreScript.
    server.on(scriptPath(u"condica_electronica/condica_orar_api.php"), s(u"lista"), orar);
}

} // namespace demo
