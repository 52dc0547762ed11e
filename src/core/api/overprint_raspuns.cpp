/*
 * Reads the replies of the overprint scripts and builds their PDF request. `date` unwraps a
 * reply's "data", from which `lista`, `mapuri`, `texte` and `calibrare` take their values by key.
 * `judecaLayoutSave` works on the whole reply instead, through `successAdevarat`, `mesajServer`
 * and `textulRaspunsului`. No state is kept between calls.
 */
#include "core/api/overprint_raspuns.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using net::HttpReply;

namespace overprint_raspuns {

QJsonObject date(const HttpReply &reply)
{
    if (!reply.isObject())
        throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
    return json::object(reply.object().value(u"data"_s), u"data"_s);
}

QJsonArray lista(const QJsonObject &data, const QString &cheie)
{
    return json::array(data.value(cheie), cheie);
}

QList<QJsonObject> mapuri(const QJsonObject &data, const QString &cheie)
{
    return json::objects(data.value(cheie), cheie);
}

QStringList texte(const QJsonObject &data, const QString &cheie)
{
    QStringList out;
    // A null keeps its place in the result, so ["A", null] gives two texts and positions still
    // match the server's list.
    for (const QJsonValue &item : lista(data, cheie))
        out.append(item.isNull() ? u"null"_s : json::textForm(item));
    return out;
}

CalibrareOverprint calibrare(const QJsonObject &data)
{
    const auto mm = [&](const QString &key) {
        const QJsonValue value = data.value(key);
        return value.isDouble() ? value.toDouble() : 0.0;
    };
    return CalibrareOverprint{mm(u"ox1"_s), mm(u"oy1"_s), mm(u"ox2"_s), mm(u"oy2"_s)};
}

QString textulRaspunsului(const HttpReply &reply)
{
    switch (reply.kind) {
    case HttpReply::BodyKind::Json:
        return json::textForm(reply.json);
    case HttpReply::BodyKind::Text:
        return reply.text;
    case HttpReply::BodyKind::Bytes:
        return QString::fromUtf8(reply.raw);
    case HttpReply::BodyKind::None:
        break;
    }
    return {};
}

bool successAdevarat(const HttpReply &reply)
{
    if (!reply.isObject())
        return false;
    const QJsonValue success = reply.object().value(u"success"_s);
    return success.isBool() && success.toBool();
}

std::optional<QString> mesajServer(const HttpReply &reply)
{
    if (!reply.isObject())
        return std::nullopt;
    return json::optionalText(reply.object(), u"message");
}

void judecaLayoutSave(const HttpReply &reply, const std::optional<QString> &textFix)
{
    if (successAdevarat(reply))
        return;
    if (const auto message = mesajServer(reply))
        throw ApiMesajError(*message);
    if (textFix)
        throw ApiMesajError(*textFix);
    // The status and the start of the body are put in the text because neither the server nor the
    // caller supplied one.
    throw ApiMesajError(u"Răspuns invalid (HTTP "_s + QString::number(reply.status) + u"): "_s
                        + textulRaspunsului(reply).left(250));
}

QString mmInCerere(double mm)
{
    // Negative zero compares equal to 0, so this assignment drops its sign before formatting.
    if (mm == 0)
        mm = 0; // no "-0.0"
    QString text = QString::number(mm, 'f', 6);
    // Trailing zeros go until one digit is left after the point: 1.25 is written "1.250000" and
    // ends as "1.25", while 10 is written "10.000000" and stops at "10.0".
    while (text.endsWith(u'0') && !text.endsWith(u".0"))
        text.chop(1);
    return text;
}

net::HttpRequest cererePdf(QString url, int id, net::QueryItem felul, double ox, double oy, bool fundal,
                           bool caroiaj, bool majuscule)
{
    net::HttpRequest request;
    request.url = std::move(url);
    request.query = net::Query{{u"id"_s, id}, std::move(felul), {u"ox"_s, mmInCerere(ox)},
                               {u"oy"_s, mmInCerere(oy)}};
    if (fundal)
        request.query.set({u"bg"_s, 1});
    if (caroiaj)
        request.query.set({u"grid"_s, 1});
    if (majuscule)
        request.query.set({u"upper"_s, 1});
    request.responseType = net::ResponseType::Bytes;
    // A 404, for instance, comes back as a reply; its body is then bytes like the page itself, so
    // the caller must check the status before using it as a PDF.
    request.statusRule = net::status::below(500);
    request.sendTimeout = 30s;
    request.receiveTimeout = 40s;
    return request;
}

} // namespace overprint_raspuns
