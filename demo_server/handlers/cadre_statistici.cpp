/*
 * Lets a teacher read and change a list of own disciplines, and computes a row of grades and
 * absences for each pupil of a class or group. Both handlers begin with refuzaStrain. discipline
 * edits an array taken from the store and writes it back with setList once the checks have passed,
 * so a refusal changes nothing. statistici settles the discipline's name, gathers the pupils
 * through eleviDeStatistici and has statisticaElev work out each row on request, so no result is
 * stored that could go stale.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

// The teacher's own disciplines (kept in cadre_statistici.json, changed by the writes) and
// the class statistics, computed from the catalogue's pupils, grades and absences.

namespace demo {
namespace {
using namespace cadre_demo;

const QString kDocDiscipline = QStringLiteral("cadre_statistici");

bool alProfesorului(const Request &r)
{
    // The document holds a single list, which belongs to the teacher whose CNP stands under
    // "profesor".
    return r.session->cnp == r.store->document(kDoc).value(s(u"profesor")).toString();
}

QJsonArray disciplineProprii(const Request &r)
{
    return r.store->list(kDocDiscipline, s(u"discipline"));
}

int idDe(const QJsonObject &d)
{
    // An id may be stored as a number or as text; text that isn't a number gives 0.
    const QJsonValue id = d.value(s(u"id"));
    return id.isString() ? id.toString().toInt() : id.toInt();
}

qsizetype pozitia(const QJsonArray &items, int id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (idDe(items.at(i).toObject()) == id)
            return i;
    return -1;
}

bool areNote(const Request &r, int idDisciplina)
{
    for (const QJsonValue &n : lista(r, u"note"))
        if (n.toObject().value(s(u"id_disciplina")).toInt() == idDisciplina)
            return true;
    return false;
}

bool numeFolosit(const QJsonArray &items, const QString &nume, int exceptId)
{
    // A rename passes the discipline's own id as exceptId, so keeping its name or changing only
    // the letter case is no clash.
    for (const QJsonValue &d : items)
        if (idDe(d.toObject()) != exceptId
            && d.toObject().value(s(u"denumire")).toString().compare(nume, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Reply discipline(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    // Any other account sees an empty list on reading and gets "not found" on every write, without
    // touching the list.
    if (!alProfesorului(r))
        return r.method == "GET" ? Reply::ok(QJsonObject{{s(u"discipline"), QJsonArray()}})
                                 : Reply::fail(s(u"Disciplina nu există."));
    QJsonArray items = disciplineProprii(r);
    if (r.method == "GET")
        return Reply::ok(QJsonObject{{s(u"discipline"), items}});

    const QJsonObject body = r.object();
    if (r.method == "POST") {
        const QString nume = body.value(s(u"denumire")).toString().trimmed();
        if (nume.isEmpty())
            return Reply::fail(s(u"Denumirea disciplinei este obligatorie."));
        if (numeFolosit(items, nume, 0))
            return Reply::fail(s(u"Există deja o disciplină cu această denumire."));
        const int id = r.store->nextId(s(u"discipline_proprii"), items, s(u"id"));
        items.append(QJsonObject{{s(u"id"), id}, {s(u"denumire"), nume}, {s(u"valid"), 1}});
        r.store->setList(kDocDiscipline, s(u"discipline"), items);
        return Reply::ok(QJsonObject{{s(u"id"), id}});
    }

    // GET and POST have returned by now. DELETE removes the entry, and any other method is handled
    // as an edit.
    const int id = intParam(r, u"id");
    const qsizetype i = pozitia(items, id);
    if (i < 0)
        return Reply::fail(s(u"Disciplina nu există."));
    if (r.method == "DELETE") {
        // Deleting a discipline that grades refer to by id would leave those grades pointing at
        // nothing.
        if (areNote(r, id))
            return Reply::fail(s(u"Disciplina are note în catalog și nu poate fi ștearsă."));
        items.removeAt(i);
    } else {
        // The edit works on a copy, so when "valid" is refused the new name set just before is
        // dropped with it.
        QJsonObject d = items.at(i).toObject();
        if (body.contains(s(u"denumire"))) {
            const QString nume = body.value(s(u"denumire")).toString().trimmed();
            if (nume.isEmpty())
                return Reply::fail(s(u"Denumirea disciplinei este obligatorie."));
            if (numeFolosit(items, nume, id))
                return Reply::fail(s(u"Există deja o disciplină cu această denumire."));
            d.insert(s(u"denumire"), nume);
        }
        if (body.contains(s(u"valid"))) {
            // The default of -1 makes a value of the wrong type, such as the text "1", fail the
            // check below instead of passing as 0.
            const int valid = body.value(s(u"valid")).toInt(-1);
            if (valid != 0 && valid != 1)
                return Reply::fail(s(u"Valoare invalidă pentru \"valid\"."));
            d.insert(s(u"valid"), valid);
        }
        items.replace(i, d);
    }
    r.store->setList(kDocDiscipline, s(u"discipline"), items);
    return Reply::ok();
}

// ---- statistics

QJsonArray eleviDeStatistici(const Request &r, int numarClasa)
{
    // A negative number stands for a group: -7 takes the members of the group with id 7, while 0
    // and above is a class number.
    if (numarClasa >= 0)
        return eleviClasei(r, numarClasa);
    QJsonArray out;
    for (const QJsonValue &g : lista(r, u"grupe"))
        if (g.toObject().value(s(u"id")).toInt() == -numarClasa)
            for (const QJsonValue &id : g.toObject().value(s(u"membri")).toArray())
                out.append(elevDupaId(r, id.toInt()));
    return out;
}

QString numeElev(const QJsonObject &e)
{
    // The father's initial gets a full stop, so "I" becomes "I."; an empty one is left out
    // together with its blank.
    QStringList parti{e.value(s(u"nume")).toString()};
    if (!e.value(s(u"initiala_tata")).toString().isEmpty())
        parti.append(e.value(s(u"initiala_tata")).toString() + u'.');
    parti.append(e.value(s(u"prenume")).toString());
    return parti.join(u' ');
}

// Records written without the discipline's id are matched by its catalogue name.
bool aDisciplinei(const QJsonObject &item, int idDisciplina, const QString &numeCatalog)
{
    // When the id is there it alone decides, even if the name would say otherwise.
    if (item.contains(s(u"id_disciplina")))
        return item.value(s(u"id_disciplina")).toInt() == idDisciplina;
    // An unknown discipline has an empty catalogue name; without the first test it would match
    // every record that has neither id nor name.
    return !numeCatalog.isEmpty() && item.value(s(u"disciplina")).toString() == numeCatalog;
}

QJsonObject statisticaElev(const Request &r, const QJsonObject &elev, int idDisciplina)
{
    // Records are matched by the catalogue's name, also when statistici shows the name from the
    // teacher's own list.
    const QString numeCatalog = numeDisciplina(r, idDisciplina);
    const int idElev = elev.value(s(u"id_elevi_siiir")).toInt();
    QJsonArray note;
    double suma = 0;
    int numerice = 0;
    for (const QJsonValue &v : aleElevului(r, u"note", idElev)) {
        const QJsonObject n = v.toObject();
        if (!aDisciplinei(n, idDisciplina, numeCatalog))
            continue;
        const QString text = n.value(s(u"nota")).toString();
        note.append(text);
        bool ok = false;
        // A grade that isn't a whole number stays in "note" and counts in "nr_note", but doesn't
        // enter the average.
        const int valoare = text.toInt(&ok);
        if (ok) {
            suma += valoare;
            ++numerice;
        }
    }
    int motivate = 0;
    int nemotivate = 0;
    for (const QJsonValue &v : aleElevului(r, u"absente", idElev)) {
        const QJsonObject a = v.toObject();
        if (!aDisciplinei(a, idDisciplina, numeCatalog))
            continue;
        (a.value(s(u"motivat")).toInt() == 1 ? motivate : nemotivate) += 1;
    }
    QJsonObject out{{s(u"nume"), numeElev(elev)}, {s(u"note"), note}, {s(u"nr_note"), note.size()},
                    {s(u"absente_motivate"), motivate}, {s(u"absente_nemotivate"), nemotivate}};
    // Two decimals: 9, 10 and 10 give 29 / 3 = 9.666…, times 100 rounds to 967, so 9.67. With no
    // numeric grade the average is null, which also avoids dividing by zero.
    out.insert(s(u"media"), numerice ? QJsonValue(std::round(suma / numerice * 100) / 100) : QJsonValue());
    return out;
}

Reply statistici(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int numar = intParam(r, u"numar_clasa");
    if (numar >= 0 && !predaLaClasa(r, numar))
        return interzis();
    const int idDisciplina = intParam(r, u"id_disciplina");
    QString nume = numeDisciplina(r, idDisciplina);
    const QJsonArray proprii = disciplineProprii(r);
    // The teacher's own list wins over the catalogue for the name shown. The request fails only
    // when neither knows the id.
    if (const qsizetype i = pozitia(proprii, idDisciplina); i >= 0)
        nume = proprii.at(i).toObject().value(s(u"denumire")).toString();
    if (nume.isEmpty())
        return Reply::fail(s(u"Disciplina nu există."));
    QJsonArray elevi;
    for (const QJsonValue &e : eleviDeStatistici(r, numar))
        elevi.append(statisticaElev(r, e.toObject(), idDisciplina));
    return Reply::ok(QJsonObject{{s(u"disciplina"), nume}, {s(u"elevi"), elevi}});
}

} // namespace

void registerCadreStatisticiHandlers(DemoServer &server)
{
    const QString cadre = QString::fromUtf16(kCadre);
    // The four operations on disciplines share this one action; the handler tells them apart by
    // the HTTP method.
    server.on(cadre, s(u"discipline"), discipline);
    server.on(cadre, s(u"statistici_clasa"), statistici);
}

} // namespace demo
