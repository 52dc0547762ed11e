#pragma once

#include "demo_server/demo_server.h"
#include "platform/net/http_client.h"
#include "support/demo_fixture.h"

#include <QJsonObject>
#include <QString>

// What the canteen's stand-in tests share: a session of a given kind and unit, and a POST
// of one action to the school endpoint that accepts every status.
namespace cantina_stand_in {

inline QString token(DemoFixture &fixture, const QString &tip, int unitate, const QString &cnp = {})
{
    demo::Session session;
    session.tip = tip;
    session.judet = QStringLiteral("dd");
    session.idUnitate = unitate;
    session.cnp = cnp;
    session.mod = tip == u"veridan3" ? QStringLiteral("cantina") : QString();
    return fixture.server.openSession(session).token;
}

inline net::HttpReply cere(DemoFixture &fixture, const QString &token, const QString &action, const QJsonObject &body = {})
{
    net::HttpClient client({.baseUrl = fixture.server.baseUrl() + QStringLiteral("/cataloage/api/veridan3/api.php"),
                            .statusRule = [](int) { return true; }});
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.query.set({QStringLiteral("action"), action});
    request.json = body;
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"X-Judet", "dd"}};
    return await(client.send(request));
}

} // namespace cantina_stand_in
