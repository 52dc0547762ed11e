#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

// The teacher's disciplines and the class statistics.

namespace demo {
using namespace cadre_demo;

void registerCadreStatisticiHandlers(DemoServer &server)
{
    const QString cadre = QString::fromUtf16(kCadre);
    server.on(cadre, s(u"discipline"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        if (r.method != "GET")
            return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"data"), QJsonObject{}}});
        QJsonArray out;
        for (const QJsonValue &d : lista(r, u"discipline"))
            out.append(QJsonObject{{s(u"id"), d.toObject().value(s(u"id_disciplina"))},
                                   {s(u"denumire"), d.toObject().value(s(u"nume_disciplina"))}, {s(u"valid"), 1}});
        return Reply::ok(QJsonObject{{s(u"discipline"), out}});
    });
    server.on(cadre, s(u"statistici_clasa"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        if (!predaLaClasa(r, intParam(r, u"numar_clasa")))
            return interzis();
        return Reply::ok(QJsonObject{{s(u"numar_elevi"), eleviClasei(r, intParam(r, u"numar_clasa")).size()}});
    });
}

} // namespace demo
