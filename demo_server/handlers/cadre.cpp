/*
 * Serves a demo of a teacher's gradebook: account, classes, pupils, grades, absences, progress and
 * notes on pupils. Registration ties action names to handlers, and a request first passes a
 * refusal check, then checks on the pupil, class or discipline, and only then touches data.
 * Handlers share no variables; their common state is the request's store and session. A change is
 * made on a local copy of a whole JSON list and takes effect when that list is saved, so an early
 * return leaves stored rows as they were. Helpers add display fields to copies of the rows just
 * before they are sent.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/cont_sesiune.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The teachers' endpoint and the teacher scripts beside it, answered from cadre_catalog.json
// (the form tutor's own scripts are in cadre_diriginte.cpp).
// The teacher is the one of the token; a request naming another teacher ("X-Cnp") or a
// class the teacher does not teach is refused with 403.

namespace demo {
namespace {
using namespace cadre_demo;

// ---- teachers' endpoint

Reply profilCadru(Request &r)
{
    // A filled optional is the finished refusal and is returned as it stands; an empty one lets
    // the handler go on. The check has to come before any read of the account.
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    // An index of 0 or more means the account was found in the stored list and can be written
    // back. With a negative index the session's own account is used for reading and nothing is
    // saved.
    ContSesiune c = contSesiune(r, s(u"cadre"));
    const QJsonObject &cont = c.i >= 0 ? c.cont : r.session->cont;
    if (r.method == "PUT") {
        const QString email = r.param(s(u"email")).trimmed();
        // The only test on the address is that the trimmed text holds an @, so an empty or missing
        // value is refused here too.
        if (!email.contains(u'@'))
            return Reply::fail(s(u"Adresa de email nu este validă."));
        if (c.i >= 0) {
            c.cont.insert(s(u"email"), email);
            c.salveaza(r);
        }
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Email actualizat cu succes")}});
    }
    return Reply::ok(QJsonObject{{s(u"cnp"), r.session->cnp}, {s(u"nume"), cont.value(s(u"nume"))},
                                 {s(u"prenume"), cont.value(s(u"prenume"))}, {s(u"email"), cont.value(s(u"email"))}});
}

Reply schimbaParolaCadru(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    ContSesiune c = contSesiune(r, s(u"cadre"));
    const QJsonObject &cont = c.i >= 0 ? c.cont : r.session->cont;
    // The old password is compared before the insert below, which overwrites the same field. The
    // comparison is exact and, unlike the email, the text is not trimmed.
    if (r.param(s(u"parola_veche")) != cont.value(s(u"parola")).toString())
        return Reply::fail(s(u"Parola actuală nu este corectă."));
    if (c.i >= 0) {
        c.cont.insert(s(u"parola"), r.param(s(u"parola_noua")));
        c.salveaza(r);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Parola a fost schimbată cu succes")}});
}

Reply clase(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    // The catalogue document belongs to one teacher, named in its "profesor" field. Another
    // teacher who is logged in gets a successful reply with an empty list, not an error.
    if (r.session->cnp != r.store->document(kDoc).value(s(u"profesor")).toString())
        return Reply::ok(QJsonObject{{s(u"classes"), QJsonArray()}});
    // The classes, then one row per work group as it stands now (a group made or
    // renamed in the work groups' screen shows on the home at the next load).
    QJsonArray out;
    // A work group row carries only the id of its school unit, so unit names are collected from
    // the classes first and looked up for the groups afterwards. This is why the class loop must
    // run before the group loop.
    QHash<int, QString> numeUnitate;
    for (const QJsonValue &c : lista(r, u"clase")) {
        const QJsonObject clasa = c.toObject();
        // Positive numbers are real classes. Negative ones stand for work groups, which are built
        // fresh below, so a stored row with such a number would show a group twice.
        if (clasa.value(s(u"numar_clasa")).toInt() <= 0)
            continue;
        numeUnitate.insert(clasa.value(s(u"id_unit_sc")).toInt(), clasa.value(s(u"nume_unitate")).toString());
        QJsonObject afisata = clasa;
        // The count is taken from the pupils at each request and replaces any count stored in the
        // class row. The insert works on a copy, so the stored class does not change.
        afisata.insert(s(u"numar_elevi"), scoala::numarEleviActivi(*r.store, clasa.value(s(u"numar_clasa")).toInt()));
        out.append(afisata);
    }
    for (const QJsonValue &g : grupeProfesorului(r)) {
        const QJsonObject grupa = g.toObject();
        const int unitate = grupa.value(s(u"id_unit_sc")).toInt();
        // A group is sent in the shape of a class, with its id negated as the class number: group
        // 7 becomes numar_clasa -7. elevi() turns the sign back, so the two must change together.
        // A unit that no listed class belongs to gets an empty name.
        out.append(QJsonObject{{s(u"id_clase"), 0}, {s(u"nume_clasa"), QString(s(u"Grupă: ") + grupa.value(s(u"nume")).toString())},
                               {s(u"id_unit_sc"), unitate}, {s(u"anull"), grupa.value(s(u"anull"))}, {s(u"judet"), 99},
                               {s(u"numar_clasa"), -grupa.value(s(u"id")).toInt()},
                               {s(u"numar_elevi"), static_cast<int>(grupa.value(s(u"membri")).toArray().size())},
                               {s(u"nume_unitate"), numeUnitate.value(unitate)}});
    }
    return Reply::ok(QJsonObject{{s(u"classes"), out}});
}

Reply elevi(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int numar = intParam(r, u"numar_clasa");
    // A negative number asks for a work group: -7 looks for group 7. Only this teacher's groups
    // are searched, and an id not among them gives an empty list instead of a refusal.
    if (numar < 0) {
        const int idGrupa = -numar;
        QJsonArray out;
        for (const QJsonValue &g : grupeProfesorului(r))
            if (g.toObject().value(s(u"id")).toInt() == idGrupa)
                for (const QJsonValue &id : g.toObject().value(s(u"membri")).toArray())
                    out.append(elevDupaId(r, id.toInt()));
        return Reply::ok(QJsonObject{{s(u"students"), out}});
    }
    if (!predaLaClasa(r, numar))
        return interzis();
    return Reply::ok(QJsonObject{{s(u"students"), eleviClasei(r, numar)}});
}

// ---- grades, absences, progress

QString dataAfisata(const QString &iso)
{
    // Only the first ten characters are parsed, so a time after the date does no harm: "2024-03-05
    // 10:00:00" gives "05.03.2024". Text that is not a date comes back unchanged, and empty text
    // stays empty.
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(s(u"dd.MM.yyyy")) : iso;
}

// The item is taken by value, so the stored row keeps its shape. The ISO text stays in "data" and
// the readable form is added beside it.
QJsonObject cuDataFormat(QJsonObject item)
{
    item.insert(s(u"data_format"), dataAfisata(item.value(s(u"data")).toString()));
    return item;
}

// The record of a list with this id and its place, or -1.
qsizetype pozitie(const QJsonArray &items, const char16_t *idKey, int id)
{
    // The first match wins. The place returned holds only for this same array and only until a row
    // is added or removed, so callers use it at once. A row without the key counts as id 0.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).toObject().value(s(idKey)).toInt() == id)
            return i;
    return -1;
}

// A discipline counts as taught when its id yields a name, so an unknown id is refused by the same
// test.
bool predaDisciplina(const Request &r, int idDisciplina)
{
    return !numeDisciplina(r, idDisciplina).isEmpty();
}

// A pupil graded with qualifiers gets the qualifier entries (12 to 16), any other the marks (2 to 11).
std::optional<Reply> refuzaValoarea(const Request &r, int idElev, int idNota)
{
    // The scale follows the pupil, not the request: id 11 passes for a pupil with marks and fails
    // for one with qualifiers, and id 12 does the reverse. A missing value reads as 0 and fails on
    // both scales.
    const bool calificative = elevDupaId(r, idElev).value(s(u"calificativ")).toInt() == 1;
    const bool potrivita = calificative ? (idNota >= 12 && idNota <= 16) : (idNota >= 2 && idNota <= 11);
    if (!potrivita)
        return Reply::fail(calificative ? s(u"Elevul este evaluat cu calificative.")
                                        : s(u"Notă invalidă."));
    return std::nullopt;
}

std::optional<Reply> refuzaData(const QJsonValue &data)
{
    // A missing or non-text value turns into an empty string, which is no valid date, so callers
    // need no separate test for a date that was left out.
    if (!QDate::fromString(data.toString(), Qt::ISODate).isValid())
        return Reply::fail(s(u"Data nu este validă."));
    return std::nullopt;
}

QString textNota(const Request &r, int idNota)
{
    // The text is looked up from the id, so a client cannot send a text that disagrees with it. An
    // id absent from the list gives an empty string.
    for (const QJsonValue &v : lista(r, u"grade_values"))
        if (v.toObject().value(s(u"id_nota")).toInt() == idNota)
            return v.toObject().value(s(u"nota")).toString();
    return {};
}

bool absenteOricand(const Request &r)
{
    return r.store->document(kDoc).value(s(u"intro_absent_oricand")).toInt() == 1;
}

QJsonObject absentaAfisata(const Request &r, QJsonObject a)
{
    // The whole stored text is compared with the store's current day in ISO form. The flag is
    // worked out on a copy for each reply and is also what the delete branch of absente() relies
    // on.
    a.insert(s(u"este_azi"), a.value(s(u"data")).toString() == r.store->azi().toString(Qt::ISODate));
    return cuDataFormat(a);
}

// One handler covers the whole life of a grade: GET lists a pupil's grades, PUT and DELETE act on
// a grade by its id, and any other method adds one.
Reply note(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    if (r.method == "GET") {
        const int id = intParam(r, u"id_elevi_siiir");
        if (!elevAlProfesorului(r, id))
            return interzis();
        QJsonArray out;
        for (const QJsonValue &n : aleElevului(r, u"note", id))
            out.append(cuDataFormat(n.toObject()));
        return Reply::ok(QJsonObject{{s(u"grades"), out}});
    }
    QJsonArray items = lista(r, u"note");
    if (r.method == "DELETE" || r.method == "PUT") {
        const qsizetype at = pozitie(items, u"id_note_catalog", intParam(r, u"id"));
        if (at < 0)
            return Reply::fail(s(u"Nota nu există."));
        QJsonObject nota = items.at(at).toObject();
        // The pupil is read from the stored grade and not from the request, so the permission
        // check below concerns the pupil whose grade is really changed.
        const int idElev = nota.value(s(u"id_elevi_siiir")).toInt();
        if (!elevAlProfesorului(r, idElev))
            return interzis();
        if (r.method == "DELETE") {
            items.removeAt(at);
        } else {
            // A change touches the value, its text and the date; the pupil, the discipline and the
            // grade's id stay. Both checks run before the first insert, and the new value is
            // tested against the scale of the grade's own pupil.
            const QJsonObject body = r.object();
            const int idNota = body.value(s(u"nota")).toInt();
            if (auto refuz = refuzaValoarea(r, idElev, idNota))
                return *refuz;
            if (auto refuz = refuzaData(body.value(s(u"data"))))
                return *refuz;
            nota.insert(s(u"id_nota"), idNota);
            nota.insert(s(u"nota"), textNota(r, idNota));
            nota.insert(s(u"data"), body.value(s(u"data")));
            items.replace(at, nota);
        }
        // Removal and change meet here: both altered only the local list, and this call writes it
        // back.
        salveaza(r, u"note", items);
        return Reply::ok();
    }
    const QJsonObject body = r.object();
    const int idElev = body.value(s(u"id_elevi_siiir")).toInt();
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    // In the request "disciplina" and "nota" are numeric ids, while in a stored grade the same two
    // keys hold display text and the ids sit in id_disciplina and id_nota.
    const int idDisciplina = body.value(s(u"disciplina")).toInt();
    if (!predaDisciplina(r, idDisciplina))
        return Reply::fail(s(u"Nu predați această disciplină."));
    const int idNota = body.value(s(u"nota")).toInt();
    if (auto refuz = refuzaValoarea(r, idElev, idNota))
        return *refuz;
    if (auto refuz = refuzaData(body.value(s(u"data"))))
        return *refuz;
    // The id is chosen with the current list at hand, before the new row joins it. It is returned
    // to the client, which needs it to change or delete this grade later.
    const int id = r.store->nextId(s(u"note"), items, s(u"id_note_catalog"));
    items.append(QJsonObject{{s(u"id_note_catalog"), id}, {s(u"id_elevi_siiir"), idElev},
                             {s(u"id_disciplina"), idDisciplina}, {s(u"disciplina"), numeDisciplina(r, idDisciplina)},
                             {s(u"id_nota"), idNota}, {s(u"nota"), textNota(r, idNota)},
                             {s(u"data"), body.value(s(u"data"))}});
    salveaza(r, u"note", items);
    return Reply::ok(QJsonObject{{s(u"id_note_catalog"), id}});
}

Reply absente(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    if (r.method == "GET") {
        const int id = intParam(r, u"id_elevi_siiir");
        if (!elevAlProfesorului(r, id))
            return interzis();
        // The teacher's disciplines only: the school's other absences are their teachers'.
        QJsonArray items;
        int motivate = 0;
        for (const QJsonValue &a : aleElevului(r, u"absente", id)) {
            if (!predaDisciplina(r, a.toObject().value(s(u"id_disciplina")).toInt()))
                continue;
            // "motivat" is summed as a number, so the totals hold as long as it is 0 or 1: five
            // absences with two excused give motivate 2 and nemotivate 3. Rows skipped above enter
            // neither figure.
            motivate += a.toObject().value(s(u"motivat")).toInt();
            items.append(absentaAfisata(r, a.toObject()));
        }
        return Reply::ok(QJsonObject{{s(u"absences"), items}, {s(u"total"), items.size()},
                                     {s(u"motivate"), motivate}, {s(u"nemotivate"), items.size() - motivate},
                                     {s(u"intro_absent_oricand"), absenteOricand(r) ? 1 : 0}});
    }
    QJsonArray items = lista(r, u"absente");
    if (r.method == "DELETE") {
        const qsizetype at = pozitie(items, u"id_absenta", intParam(r, u"id"));
        if (at < 0)
            return Reply::fail(s(u"Absența nu există."));
        // The copy is made for its este_azi flag, tested below; the list that is saved keeps its
        // rows without the added fields.
        const QJsonObject absenta = absentaAfisata(r, items.at(at).toObject());
        if (!elevAlProfesorului(r, absenta.value(s(u"id_elevi_siiir")).toInt())
            || !predaDisciplina(r, absenta.value(s(u"id_disciplina")).toInt()))
            return interzis();
        // With the school's setting off, an absence can be removed only while its date is the
        // store's current day. With it on, the date does not matter.
        if (!absenta.value(s(u"este_azi")).toBool() && !absenteOricand(r))
            return Reply::fail(s(u"Absența se poate șterge doar în ziua în care a fost înregistrată."));
        items.removeAt(at);
        salveaza(r, u"absente", items);
        return Reply::ok();
    }
    const QJsonObject body = r.object();
    const int idElev = body.value(s(u"id_elevi_siiir")).toInt();
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    const int idDisciplina = body.value(s(u"disciplina")).toInt();
    if (!predaDisciplina(r, idDisciplina))
        return Reply::fail(s(u"Nu predați această disciplină."));
    // Without the school's setting an absence is always of today.
    QString data = r.store->azi().toString(Qt::ISODate);
    // A date is taken from the request only when the setting is on and the field is present. With
    // the setting on and no date sent, today stands; with it off, a date that was sent is ignored
    // without an error.
    if (absenteOricand(r) && body.contains(s(u"data"))) {
        if (auto refuz = refuzaData(body.value(s(u"data"))))
            return *refuz;
        data = body.value(s(u"data")).toString();
    }
    // One absence is allowed per pupil, discipline and day. The search must come after the date is
    // settled, since it compares that final text with the stored one.
    for (const QJsonValue &a : items) {
        const QJsonObject o = a.toObject();
        if (o.value(s(u"id_elevi_siiir")).toInt() == idElev && o.value(s(u"id_disciplina")).toInt() == idDisciplina
            && o.value(s(u"data")).toString() == data)
            return Reply::fail(s(u"Elevul are deja o absență la această disciplină în ziua aleasă."));
    }
    const int id = r.store->nextId(s(u"absente"), items, s(u"id_absenta"));
    // A new absence starts as not excused, whatever the request says.
    items.append(QJsonObject{{s(u"id_absenta"), id}, {s(u"id_elevi_siiir"), idElev}, {s(u"id_disciplina"), idDisciplina},
                             {s(u"disciplina"), numeDisciplina(r, idDisciplina)}, {s(u"data"), data},
                             {s(u"motivat"), 0}});
    salveaza(r, u"absente", items);
    return Reply::ok(QJsonObject{{s(u"id_absenta"), id}});
}

QString numeElev(const QJsonObject &elev)
{
    // The father's initial gets a full stop and is left out when empty, so no stray dot or double
    // space appears: parts A, B and C give "A B. C", and without B they give "A C".
    QStringList parti{elev.value(s(u"nume")).toString()};
    if (!elev.value(s(u"initiala_tata")).toString().isEmpty())
        parti.append(elev.value(s(u"initiala_tata")).toString() + u'.');
    parti.append(elev.value(s(u"prenume")).toString());
    return parti.join(u' ');
}

QString numeClasa(const Request &r, int numarClasa)
{
    for (const QJsonValue &c : lista(r, u"clase"))
        if (c.toObject().value(s(u"numar_clasa")).toInt() == numarClasa)
            return c.toObject().value(s(u"nume_clasa")).toString();
    return {};
}

Reply progres(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int idElev = intParam(r, u"id_elevi_siiir");
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    const int idDisciplina = intParam(r, u"id_disciplina");
    // The teacher's own disciplines may be newer than the catalogue's.
    QString disciplina = numeDisciplina(r, idDisciplina);
    // The second list is used only when the teacher's list gave no name, and the first name found
    // ends the search. Its ids go through QVariant because QJsonValue::toInt() gives 0 for a
    // number kept as text, while the variant converts both forms.
    for (const QJsonValue &d : r.store->list(s(u"cadre_statistici"), s(u"discipline")))
        if (disciplina.isEmpty() && d.toObject().value(s(u"id")).toVariant().toInt() == idDisciplina)
            disciplina = d.toObject().value(s(u"denumire")).toString();
    // An id of 0 or less is refused even if a name was found, since a missing or unreadable id in
    // a row reads as 0 and could match by accident.
    if (idDisciplina <= 0 || disciplina.isEmpty())
        return Reply::fail(s(u"Disciplina nu există."));
    QJsonArray note;
    // Rows are chosen by discipline id, not by name, so a renamed discipline keeps its older
    // grades and absences.
    for (const QJsonValue &v : aleElevului(r, u"note", idElev))
        if (v.toObject().value(s(u"id_disciplina")).toInt() == idDisciplina)
            note.append(cuDataFormat(v.toObject()));
    QJsonArray abs;
    for (const QJsonValue &v : aleElevului(r, u"absente", idElev))
        if (v.toObject().value(s(u"id_disciplina")).toInt() == idDisciplina)
            abs.append(cuDataFormat(v.toObject()));
    const QJsonObject elev = elevDupaId(r, idElev);
    return Reply::ok(QJsonObject{{s(u"elev"), numeElev(elev)},
                                 {s(u"clasa"), numeClasa(r, elev.value(s(u"numar_clasa")).toInt())},
                                 {s(u"disciplina"), disciplina}, {s(u"note"), note},
                                 {s(u"absente"), abs}});
}

// The whole catalogue as the server writes it: one line a discipline, then the absences.
Reply toateNotele(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int id = intParam(r, u"id_elevi_siiir");
    if (!elevAlProfesorului(r, id))
        return interzis();
    // QHash keeps no order, so this list remembers the disciplines in the order they first appear
    // among the grades, and the lines are written from it.
    QStringList discipline;
    QHash<QString, QStringList> pe;
    for (const QJsonValue &v : aleElevului(r, u"note", id)) {
        const QJsonObject n = v.toObject();
        const QString disciplina = n.value(s(u"disciplina")).toString();
        if (!pe.contains(disciplina))
            discipline.append(disciplina);
        // Each grade becomes its text with the date in brackets, such as "9 (05.03.2024)"; grades
        // of one discipline are later joined with commas. Grouping here is by name, not by id.
        pe[disciplina].append(n.value(s(u"nota")).toString() + s(u" (") + dataAfisata(n.value(s(u"data")).toString())
                              + u')');
    }
    QStringList linii;
    for (const QString &d : discipline)
        linii.append(d + s(u":&nbsp;") + pe.value(d).join(s(u", ")));
    // Absences are counted across all disciplines here, whereas absente() counts only the
    // teacher's own.
    const QJsonArray abs = aleElevului(r, u"absente", id);
    // Empty text is sent only when there are neither grades nor absences. With grades alone, the
    // closing line still appears and shows 0 absences.
    if (linii.isEmpty() && abs.isEmpty())
        return Reply::ok(QJsonObject{{s(u"notare"), QString()}});
    int motivate = 0;
    for (const QJsonValue &a : abs)
        motivate += a.toObject().value(s(u"motivat")).toInt();
    QString notare = linii.join(s(u"<br>"));
    // The result is HTML, so breaks and fixed spaces are written as markup. Three absences with
    // one excused end the text with "3 (1 motivate)".
    notare += s(u"<br><br>Absențe:&nbsp;") + QString::number(abs.size()) + s(u" (") + QString::number(motivate)
        + s(u" motivate)");
    return Reply::ok(QJsonObject{{s(u"notare"), notare}});
}

void registerEndpoint(DemoServer &server)
{
    const QString cadre = QString::fromUtf16(kCadre);
    // Routes are chosen by action name alone; a handler that serves several methods looks at
    // r.method itself.
    server.on(cadre, s(u"classes"), clase);
    server.on(cadre, s(u"students"), elevi);
    server.on(cadre, s(u"grades"), note);
    server.on(cadre, s(u"absences"), absente);
    server.on(cadre, s(u"student_all_grades"), toateNotele);
    // These two lists are sent just as stored, so short lambdas with the usual refusal check are
    // enough.
    server.on(cadre, s(u"subjects"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return Reply::ok(QJsonObject{{s(u"subjects"), lista(r, u"discipline")}});
    });
    server.on(cadre, s(u"grade_values"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return Reply::ok(QJsonObject{{s(u"grade_values"), lista(r, u"grade_values")}});
    });
    server.on(cadre, s(u"student_progress"), progres);
    server.on(cadre, s(u"profile"), profilCadru);
    server.on(cadre, s(u"change_password"), schimbaParolaCadru);
}

// ---- scripts

bool elevulProfesorului(const Request &r, const QString &cnp)
{
    // The first pupil with this cnp decides the answer through his class. An unknown cnp gives
    // false, so the caller refuses it in the same way as a pupil of another class.
    for (const QJsonValue &e : lista(r, u"elevi"))
        if (e.toObject().value(s(u"cnp")).toString() == cnp)
            return predaLaClasa(r, e.toObject().value(s(u"numar_clasa")).toInt());
    return false;
}

Reply observatii(Request &r)
{
    if (auto refuz = refuzaInAfaraCatalogului(r))
        return *refuz;
    // The action picks the branch: reading and deleting return early, and what remains below is
    // the adding of a note.
    if (r.action == s(u"get_observatii")) {
        // The teacher's own, newest first; the tutor sees every teacher's.
        const QJsonArray items = scoala::observatii(*r.store);
        // Notes are matched to their author by this catalogue name, and adding stores the same
        // name in "profesor". Both must use the same source, or a teacher would not see the notes
        // just written.
        const QString autor = scoala::numeProfesorCatalog(*r.store);
        QJsonArray out;
        // New notes are appended at the end, so walking backwards puts the newest first without
        // sorting by date.
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            const QJsonObject o = items.at(i).toObject();
            if (o.value(s(u"elev_cnp")).toString() != r.param(s(u"elev_cnp")) || o.value(s(u"profesor")).toString() != autor)
                continue;
            const QString emoji = o.value(s(u"emoji")).toString();
            const QString categorie = o.value(s(u"categorie")).toString();
            // The reply uses other keys than the stored note: "mesaj" is sent as "continut", and
            // the title is made from emoji and category, with no leading space when the emoji is
            // empty.
            QJsonObject afisata{{s(u"id"), o.value(s(u"id"))}, {s(u"elev_cnp"), o.value(s(u"elev_cnp"))},
                                {s(u"titlu"), emoji.isEmpty() ? categorie : emoji + u' ' + categorie},
                                {s(u"continut"), o.value(s(u"mesaj"))},
                                {s(u"creat_la"), scoala::momentObservatie(*r.store, o)}};
            // The type and the class are sent only when the note has them, so the client sees a
            // missing key instead of an empty type.
            if (!o.value(s(u"tip")).toString().isEmpty())
                afisata.insert(s(u"tip"), o.value(s(u"tip")));
            if (o.contains(s(u"id_clasa")))
                afisata.insert(s(u"id_clasa"), o.value(s(u"id_clasa")));
            out.append(afisata);
        }
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"data"), out}});
    }
    if (r.action == s(u"delete_observatie"))
        return stergeDupaId(r, u"observatii", u"id", intParam(r, u"observatie_id"))
            ? Reply::ok() : Reply::fail(s(u"Observația nu există."));
    const QJsonObject body = r.object();
    const QString cnp = body.value(s(u"elev_cnp")).toString();
    if (!elevulProfesorului(r, cnp))
        return Reply::fail(s(u"Elevul nu este în clasele dumneavoastră."));
    // The category is the required part and becomes the title, so one made only of spaces is
    // refused. The message itself may be empty.
    const QString categorie = body.value(s(u"categorie")).toString().trimmed();
    if (categorie.isEmpty())
        return Reply::fail(s(u"Observația nu are text."));
    QJsonArray items = lista(r, u"observatii");
    // When the request has no id_clasa, its value is undefined and QJsonObject drops the key; the
    // contains() test in the reading branch depends on this. A missing "tip", however, is stored
    // as empty text.
    items.append(QJsonObject{{s(u"id"), scoala::idObservatieNoua(*r.store)}, {s(u"elev_cnp"), cnp},
                             {s(u"tip"), body.value(s(u"tip")).toString()}, {s(u"emoji"), body.value(s(u"emoji")).toString()},
                             {s(u"categorie"), categorie}, {s(u"mesaj"), body.value(s(u"mesaj")).toString()},
                             {s(u"profesor"), scoala::numeProfesorCatalog(*r.store)},
                             {s(u"disciplina"), numeDisciplina(r, body.value(s(u"id_disciplina")).toInt())},
                             {s(u"id_clasa"), body.value(s(u"id_clasa"))},
                             {s(u"creat_la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))}});
    salveaza(r, u"observatii", items);
    return Reply::ok();
}

void registerScripts(DemoServer &server)
{
    // The three actions share one handler, which tells them apart by r.action. An action added
    // here without its own branch there would be treated as adding a note.
    for (const char16_t *action : {u"get_observatii", u"add_observatie", u"delete_observatie"})
        server.on(cadreScript(u"observatii.php"), s(action), observatii);

    server.on(cadreScript(u"mesaj_cadre.php"), QString(), [](Request &r) {
        return Reply::ok(r.store->document(kDoc).value(s(u"mesaj")));
    });
}

} // namespace

// The one function visible outside the anonymous namespace; a handler written above is reachable
// only if one of these two calls registers it.
void registerCadreHandlers(DemoServer &server)
{
    registerEndpoint(server);
    registerScripts(server);
}

} // namespace demo
