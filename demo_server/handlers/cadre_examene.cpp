#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

// Re-examination marks, primary averages and thesis marks.

namespace demo {
using namespace cadre_demo;

void registerCadreExameneHandlers(DemoServer &server)
{
    for (const char16_t *script : {u"corigente.php", u"medie_primar.php", u"nota_teza.php"})
        for (const char16_t *action : {u"clase", u"clase_primar", u"discipline", u"lista", u"save", u"delete"})
            server.on(cadreScript(script), s(action), [](Request &r) {
                if (auto refuz = refuzaStrain(r))
                    return *refuz;
                if (r.param(s(u"id_clasa")).toInt() > 0 && !predaLaClasa(r, r.param(s(u"id_clasa")).toInt()))
                    return interzis();
                return Reply::ok(QJsonObject{{s(u"clase"), QJsonArray()}, {s(u"elevi"), QJsonArray()}});
            });
}

} // namespace demo
