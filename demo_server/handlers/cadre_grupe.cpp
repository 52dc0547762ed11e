/*
 * Answers the list, save, delete and membership actions on a teacher's groups through one handler.
 * grupe applies the catalogue's refusal, takes the teacher's groups as an array, finds the one
 * asked for and branches on the action. Changes are made in that array and reach the store only
 * through salveaza, so a refused request leaves the stored groups as they were. A group keeps bare
 * pupil ids under "membri"; the pupils' records are looked up when the members are asked for.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

// The teacher's work groups: pupils gathered from several classes under one discipline.
// The groups live in the catalogue document, where the pupils' list of a group reads
// them too; cadre_grupe.json adds a group with a pupil who has left the teacher's
// classes and the simultaneous-teaching switch.

namespace demo {
namespace {
using namespace cadre_demo;

const QString kGrupeDoc = QStringLiteral("cadre_grupe");

// A pupil of the teacher's classes, else one who has left them (with his own class).
QJsonObject elevOricare(const Request &r, int idElev)
{
    QJsonObject elev = elevDupaId(r, idElev);
    if (!elev.isEmpty()) {
        // "clasa" becomes the whole class entry whose number matches; without a match the pupil
        // goes out as found.
        for (const QJsonValue &c : lista(r, u"clase"))
            if (c.toObject().value(s(u"numar_clasa")) == elev.value(s(u"numar_clasa")))
                elev.insert(s(u"clasa"), c);
        return elev;
    }
    for (const QJsonValue &e : r.store->document(kGrupeDoc).value(s(u"elevi_plecati")).toArray())
        if (e.toObject().value(s(u"id_elevi_siiir")).toInt() == idElev)
            return e.toObject();
    // The empty object tells membri to leave this id out.
    return {};
}

// The form tutor's classes as the list sends them, counts as text the way the server does.
QJsonArray claseDiriginte(const Request &r)
{
    const QJsonObject diriginte = r.store->document(kDoc).value(s(u"diriginte")).toObject();
    if (diriginte.isEmpty())
        return {};
    const int numar = diriginte.value(s(u"numar_clasa")).toInt();
    return QJsonArray{QJsonObject{{s(u"clasa_denumire"), diriginte.value(s(u"clasa_denumire"))},
                                  {s(u"clasa_siiir"), QString::number(numar)},
                                  {s(u"nr_elevi"), QString::number(eleviClasei(r, numar).size())}}};
}

QJsonArray idEleviClaselorDiriginte(const Request &r)
{
    QJsonArray ids;
    const int numar = r.store->document(kDoc).value(s(u"diriginte")).toObject().value(s(u"numar_clasa")).toInt();
    for (const QJsonValue &e : eleviClasei(r, numar))
        ids.append(e.toObject().value(s(u"id_elevi_siiir")));
    return ids;
}

Reply listaGrupe(Request &r, const QJsonArray &items)
{
    QJsonArray out;
    for (const QJsonValue &g : items) {
        QJsonObject grupa = g.toObject();
        // The count has to be taken before "membri" is removed on the next line.
        grupa.insert(s(u"nr_elevi"), grupa.value(s(u"membri")).toArray().size());
        grupa.remove(s(u"membri"));
        out.append(grupa);
    }
    return Reply::ok(QJsonObject{{s(u"grupe"), out},
                                 {s(u"simultan_disponibil"), r.store->document(kGrupeDoc).value(s(u"simultan_disponibil"))},
                                 {s(u"clase_diriginte"), claseDiriginte(r)}});
}

Reply salveazaGrupa(Request &r, QJsonArray items, qsizetype at)
{
    const QString nume = r.param(s(u"nume")).trimmed();
    if (nume.isEmpty())
        return Reply::fail(s(u"Numele grupei este obligatoriu."), 422);
    // Only an explicit null means a group without a discipline. A missing key reads as undefined,
    // not null, so it goes through the lookup as id 0.
    const QJsonValue idDisciplina = r.object().value(s(u"id_disciplina"));
    const QString numeDisc = idDisciplina.isNull() ? QString() : numeDisciplina(r, idDisciplina.toInt());
    if (!idDisciplina.isNull() && numeDisc.isEmpty())
        return Reply::fail(s(u"Disciplina nu este a dumneavoastră."), 422);
    const bool nou = at < 0;
    // A negative index means a new group, which starts without members; otherwise the stored group
    // is the base, so its id and members survive the edit.
    QJsonObject grupa = nou ? QJsonObject{{s(u"id"), r.store->nextId(s(u"grupe"), items, s(u"id"))}, {s(u"membri"), QJsonArray()},
                                          {s(u"anull"), 5}, {s(u"simultan"), 0}}
                            : items.at(at).toObject();
    grupa.insert(s(u"nume"), nume);
    grupa.insert(s(u"id_disciplina"), idDisciplina);
    grupa.insert(s(u"nume_disciplina"), numeDisc);
    // An edit that doesn't send "simultan" keeps the stored value, and turning it on later doesn't
    // refill the members.
    if (r.object().contains(s(u"simultan"))) {
        const int simultan = r.object().value(s(u"simultan")).toInt();
        grupa.insert(s(u"simultan"), simultan);
        // A new simultaneous group holds every pupil of the tutor's classes.
        if (nou && simultan == 1)
            grupa.insert(s(u"membri"), idEleviClaselorDiriginte(r));
    }
    nou ? items.append(grupa) : items.replace(at, grupa);
    salveaza(r, u"grupe", items);
    // The id is stored as a number but answered as text.
    return Reply::ok(QJsonObject{{s(u"id"), QString::number(grupa.value(s(u"id")).toInt())}});
}

Reply membri(Request &r, const QJsonObject &grupa)
{
    QJsonArray out;
    for (const QJsonValue &idElev : grupa.value(s(u"membri")).toArray()) {
        QJsonObject elev = elevOricare(r, idElev.toInt());
        // An id found neither among the pupils nor among those who left is skipped, so fewer
        // pupils may come back than the list's "nr_elevi", which counts ids.
        if (elev.isEmpty())
            continue;
        elev.insert(s(u"in_clasele_mele"), predaLaClasa(r, elev.value(s(u"numar_clasa")).toInt()));
        out.append(elev);
    }
    return Reply::ok(QJsonObject{{s(u"elevi"), out}});
}

Reply grupe(Request &r)
{
    if (auto refuz = refuzaInAfaraCatalogului(r))
        return *refuz;
    QJsonArray items = grupeProfesorului(r);
    const QString action = r.action;
    if (action == s(u"lista"))
        return listaGrupe(r, items);
    const int id = intParam(r, u"id");
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).toObject().value(s(u"id")).toInt() == id)
            at = i;
    if (action == s(u"save")) {
        // Without this check an unknown id would reach salveazaGrupa with a negative index and
        // create a new group.
        if (r.object().contains(s(u"id")) && at < 0)
            return Reply::fail(s(u"Grupa nu există."), 404);
        return salveazaGrupa(r, items, at);
    }
    if (at < 0)
        return Reply::fail(s(u"Grupa nu există."), 404);
    QJsonObject grupa = items.at(at).toObject();
    if (action == s(u"delete")) {
        items.removeAt(at);
        salveaza(r, u"grupe", items);
        return Reply::ok();
    }
    if (action == s(u"membri"))
        return membri(r, grupa);
    // membri_set: every pupil must be of one of the teacher's classes.
    QJsonArray respinse;
    QJsonArray acceptati;
    // All or nothing: with ids 4 and 9 sent and 9 refused, 4 isn't saved either and "respinse"
    // names 9.
    for (const QJsonValue &idElev : r.object().value(s(u"id_elevi_siiir")).toArray()) {
        if (elevAlProfesorului(r, idElev.toInt()))
            acceptati.append(idElev);
        else
            respinse.append(QJsonObject{{s(u"id_elevi_siiir"), idElev}, {s(u"motiv"), s(u"elev din altă clasă")}});
    }
    if (!respinse.isEmpty())
        return Reply::json(QJsonObject{{s(u"success"), false}, {s(u"message"), s(u"Unii elevi nu au fost adăugați")},
                                       {s(u"data"), QJsonObject{{s(u"respinse"), respinse}}}}, 422);
    // The list sent replaces the old one, so an empty or missing list leaves the group without
    // members.
    grupa.insert(s(u"membri"), acceptati);
    items.replace(at, grupa);
    salveaza(r, u"grupe", items);
    return Reply::ok(QJsonObject{{s(u"nr_elevi"), acceptati.size()}});
}

} // namespace

void registerCadreGrupeHandlers(DemoServer &server)
{
    // The five actions share one function, where "membri_set" is what remains after the other
    // branches; a new action needs its own branch before that point.
    for (const char16_t *action : {u"lista", u"membri", u"save", u"delete", u"membri_set"})
        server.on(cadreScript(u"grupe_virtuale.php"), s(action), grupe);
}

} // namespace demo
