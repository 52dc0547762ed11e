/*
 * Records the volume's number of forum topics in a document of its own and reads it back, giving 0
 * where the number is absent.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

const QString kDocVolumForum = u"forum_volum"_s;

} // namespace

void volumForum(DemoStore &store, int n)
{
    store.setDocument(kDocVolumForum, QJsonObject{{u"teme"_s, n}});
}

int temeVolumForum(const DemoStore &store)
{
    return store.document(kDocVolumForum).value(u"teme"_s).toInt();
}

} // namespace demo
