// The HTTP layer's decoding of a body read as bytes: a body the server declares as JSON is one
// JSON value exactly when Qt reads it as the one element of a list, and then that value; any
// other body is its text. The first byte picks the content type (or the input's first line is
// it); the rest is the body.
#include "../common/fuzz_raspuns.h"

#include "platform/net/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const net::HttpReply reply = fuzz_input::octetiCuTip(
        fuzz_input::split(data, size),
        {"application/json", "application/problem+json; charset=utf-8", "text/html", "text/plain", "", "APPLICATION/JSON"},
        200);

    const net::HttpReply citit = net::decodedBytes(reply);
    fuzz_input::require(citit.raw == reply.raw && citit.status == reply.status);
    QJsonParseError eroare{};
    const QJsonArray lista = QJsonDocument::fromJson("[" + reply.raw + "]", &eroare).array();
    const bool oValoare = eroare.error == QJsonParseError::NoError && lista.size() == 1;
    if (net::declaresJson(reply) && oValoare) {
        fuzz_input::require(citit.kind == net::HttpReply::BodyKind::Json && citit.json == lista.first());
    } else {
        fuzz_input::require(citit.kind == net::HttpReply::BodyKind::Text);
        fuzz_input::require(citit.text == QString::fromUtf8(reply.raw));
    }
    // Decoding again changes nothing: only bytes are decoded.
    const net::HttpReply din_nou = net::decodedBytes(citit);
    fuzz_input::require(din_nou.kind == citit.kind && din_nou.json == citit.json && din_nou.text == citit.text);
    return 0;
}
