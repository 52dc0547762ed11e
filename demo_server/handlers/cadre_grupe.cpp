#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

// The teacher's work groups: pupils gathered from several classes under one discipline.

namespace demo {
namespace {
using namespace cadre_demo;

Reply grupe(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    QJsonArray items = lista(r, u"grupe");
    const QString action = r.action;
    if (action == s(u"lista")) {
        QJsonArray out;
        for (const QJsonValue &g : items) {
            QJsonObject grupa = g.toObject();
            grupa.insert(s(u"nr_elevi"), grupa.value(s(u"membri")).toArray().size());
            grupa.remove(s(u"membri"));
            out.append(grupa);
        }
        return Reply::ok(QJsonObject{{s(u"grupe"), out}});
    }
    const int id = intParam(r, u"id");
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).toObject().value(s(u"id")).toInt() == id)
            at = i;
    if (action == s(u"save")) {
        const QString nume = r.param(s(u"nume")).trimmed();
        if (nume.isEmpty())
            return Reply::fail(s(u"Numele grupei este obligatoriu."), 422);
        QJsonObject grupa = at >= 0 ? items.at(at).toObject() : QJsonObject{{s(u"id"), r.store->nextId(s(u"grupe"))},
                                                                             {s(u"membri"), QJsonArray()}, {s(u"anull"), 5}};
        grupa.insert(s(u"nume"), nume);
        grupa.insert(s(u"id_disciplina"), r.object().value(s(u"id_disciplina")));
        if (r.object().contains(s(u"simultan")))
            grupa.insert(s(u"simultan"), r.object().value(s(u"simultan")));
        at >= 0 ? items.replace(at, grupa) : items.append(grupa);
        salveaza(r, u"grupe", items);
        return Reply::ok(QJsonObject{{s(u"id"), QString::number(grupa.value(s(u"id")).toInt())}});
    }
    if (at < 0)
        return Reply::fail(s(u"Grupa nu există."), 404);
    QJsonObject grupa = items.at(at).toObject();
    if (action == s(u"delete")) {
        items.removeAt(at);
        salveaza(r, u"grupe", items);
        return Reply::ok();
    }
    if (action == s(u"membri")) {
        QJsonArray out;
        for (const QJsonValue &idElev : grupa.value(s(u"membri")).toArray()) {
            QJsonObject elev = elevDupaId(r, idElev.toInt());
            for (const QJsonValue &c : lista(r, u"clase"))
                if (c.toObject().value(s(u"numar_clasa")) == elev.value(s(u"numar_clasa")))
                    elev.insert(s(u"clasa"), c);
            elev.insert(s(u"in_clasele_mele"), true);
            out.append(elev);
        }
        return Reply::ok(QJsonObject{{s(u"elevi"), out}});
    }
    // membri_set: every pupil must be of one of the teacher's classes.
    QJsonArray respinse;
    QJsonArray acceptati;
    for (const QJsonValue &idElev : r.object().value(s(u"id_elevi_siiir")).toArray()) {
        if (elevAlProfesorului(r, idElev.toInt()))
            acceptati.append(idElev);
        else
            respinse.append(QJsonObject{{s(u"id_elevi_siiir"), idElev}, {s(u"motiv"), s(u"elev din altă clasă")}});
    }
    if (!respinse.isEmpty())
        return Reply::json(QJsonObject{{s(u"success"), false}, {s(u"message"), s(u"Unii elevi nu au fost adăugați")},
                                       {s(u"data"), QJsonObject{{s(u"respinse"), respinse}}}}, 422);
    grupa.insert(s(u"membri"), acceptati);
    items.replace(at, grupa);
    salveaza(r, u"grupe", items);
    return Reply::ok(QJsonObject{{s(u"nr_elevi"), acceptati.size()}});
}

} // namespace

void registerCadreGrupeHandlers(DemoServer &server)
{
    for (const char16_t *action : {u"lista", u"membri", u"save", u"delete", u"membri_set"})
        server.on(cadreScript(u"grupe_virtuale.php"), s(action), grupe);
}

} // namespace demo
