#pragma once

#include "demo_server/demo_server.h"
#include "widgets/snack_bar.h"
#include "support/snack_fixture.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

// What the library screens' tests read back: the last message bar, and a request's query.
namespace biblio_fixture {

inline QString ultimulMesaj(QWidget *host)
{
    return test_fixture::ultimulSnack(host);
}

// "key=value" in the order sent, without "action".
inline QStringList cheiCerere(const demo::RecordedRequest &r)
{
    QStringList out;
    for (const auto &[k, v] : r.query.queryItems(QUrl::FullyDecoded))
        if (k != u"action")
            out.append(k + u'=' + v);
    return out;
}

} // namespace biblio_fixture
