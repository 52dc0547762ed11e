// Shared by the targets of the request layers' reply shapes: a reply as the client hands it
// over. The first byte picks the status and whether the body comes as JSON (as the client
// decodes it when the server declares JSON), as text or as bytes; the rest is the body.
#pragma once

#include "fuzz_input.h"

#include "foundation/api_errors.h"
#include "platform/net/http_types.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <initializer_list>
#include <iterator>
#include <utility>

namespace fuzz_input {

inline net::HttpReply raspuns(const Input &input)
{
    static constexpr int statusuri[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 500, 502, 0};
    net::HttpReply reply;
    reply.status = statusuri[(input.mode >> 2) % std::size(statusuri)];
    reply.raw = input.rest;
    switch (input.mode & 3) {
    case 0: {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson("[" + input.rest + "]", &error);
        if (error.error == QJsonParseError::NoError && doc.array().size() == 1) {
            reply.kind = net::HttpReply::BodyKind::Json;
            reply.json = doc.array().first();
            break;
        }
        [[fallthrough]];
    }
    case 1:
        reply.kind = net::HttpReply::BodyKind::Text;
        reply.text = QString::fromUtf8(input.rest);
        break;
    case 2:
        reply.kind = net::HttpReply::BodyKind::Bytes;
        break;
    default:
        reply.kind = net::HttpReply::BodyKind::None;
        reply.raw.clear();
    }
    reply.headers.append({"Content-Disposition", input.rest.left(80)});
    return reply;
}

// The input and the reply built from it.
struct CuRaspuns
{
    Input input;
    net::HttpReply r;
};
inline CuRaspuns cuRaspuns(const uint8_t *data, size_t size)
{
    Input input = split(data, size);
    net::HttpReply r = raspuns(input);
    return {std::move(input), std::move(r)};
}

// A body read as bytes and its declared content type: one of `tipuri` picked by the first
// byte's bits above the lowest, or, when that bit is set, the input's first line.
inline net::HttpReply octetiCuTip(const Input &input, std::initializer_list<const char *> tipuri, int status)
{
    net::HttpReply reply;
    reply.status = status;
    reply.kind = net::HttpReply::BodyKind::Bytes;
    reply.raw = input.rest;
    QByteArray tip = *(tipuri.begin() + (input.mode >> 1) % tipuri.size());
    if (input.wholeFile) {
        const qsizetype rand = input.rest.indexOf('\n');
        tip = input.rest.left(rand < 0 ? 0 : rand);
        reply.raw = input.rest.mid(rand + 1);
    }
    reply.headers.append({"Content-Type", tip});
    return reply;
}

// Runs one reading: it reads the reply or fails with one of the client's own exceptions.
template<typename Fn>
void citeste(Fn &&fn)
{
    try {
        fn();
    } catch (const AppError &) {
    } catch (const ApiRaspunsInvalid &) {
    }
}

} // namespace fuzz_input
