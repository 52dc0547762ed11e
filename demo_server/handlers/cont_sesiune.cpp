/*
 * Finds the session's account by `cnp` and `judet` in one of the store's lists, and writes a
 * changed account back with that whole list.
 */
#include "demo_server/handlers/cont_sesiune.h"

#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"

using namespace Qt::StringLiterals;

namespace demo {

void ContSesiune::salveaza(Request &r)
{
    // Needs the `i` of a successful search: -1 is no index to replace.
    conturi.replace(i, cont);
    r.store->setList(u"conturi"_s, fel, conturi);
}

ContSesiune contSesiune(const Request &r, const QString &fel)
{
    ContSesiune c;
    c.fel = fel;
    c.conturi = r.store->list(u"conturi"_s, fel);
    for (qsizetype i = 0; i < c.conturi.size() && c.i < 0; ++i) {
        const QJsonObject cont = c.conturi.at(i).toObject();
        if (cont.value(u"cnp"_s).toString() == r.session->cnp && cont.value(u"judet"_s).toString() == r.session->judet) {
            c.i = i;
            c.cont = cont;
        }
    }
    return c;
}

} // namespace demo
