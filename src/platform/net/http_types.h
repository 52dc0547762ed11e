#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace net {

// One query item; numbers travel as decimal text and yes/no values as 1 or 0.
struct QueryItem
{
    QueryItem(QString k, QString v) : key(std::move(k)), value(std::move(v)) {}
    QueryItem(QString k, const char16_t *v) : key(std::move(k)), value(QString::fromUtf16(v)) {}
    QueryItem(QString k, int v) : key(std::move(k)), value(QString::number(v)) {}
    QueryItem(QString k, qint64 v) : key(std::move(k)), value(QString::number(v)) {}
    QueryItem(QString k, bool v) : key(std::move(k)), value(v ? QStringLiteral("1") : QStringLiteral("0")) {}

    QString key;
    QString value;
};

// Query items in order; a later key replaces an earlier one of the same name in place.
class Query
{
public:
    Query() = default;
    Query(std::initializer_list<QueryItem> items);

    Query &set(const QueryItem &item);
    Query &merge(const Query &other);
    const QList<QueryItem> &items() const { return m_items; }
    std::optional<QString> value(const QString &key) const;
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<QueryItem> m_items;
};

// Which statuses a request accepts; a reply without a status is passed as 0.
using StatusRule = std::function<bool(int status)>;
namespace status {
StatusRule success();             // 200 to 299
StatusRule any();                 // every status, and none
StatusRule below(int limit);      // 1 to limit-1; a reply without a status is refused
StatusRule allBut(int refused);   // every status except one; a reply without a status is refused
} // namespace status

enum class ResponseType { Auto, Text, Bytes };

struct FormPart
{
    QString name;
    QString value;              // a text field, or
    QByteArray fileContent;     // a file, with
    QString fileName;
    QByteArray contentType;
};

struct HttpRequest
{
    enum class Method { Get, Post, Put, Delete };

    Method method = Method::Get;
    QString url;                       // empty: the client's own address; else a full address
    Query query;
    std::optional<QJsonValue> json;    // sent as the JSON body
    std::optional<QByteArray> rawBody; // sent as given, with rawContentType
    QByteArray rawContentType;
    QList<FormPart> multipart;         // sent as multipart/form-data when not empty
    QList<std::pair<QByteArray, QByteArray>> headers;
    ResponseType responseType = ResponseType::Auto;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // A limit on the whole request, beside the phases' own; it fails as the phase it stopped.
    std::optional<std::chrono::milliseconds> totalTimeout;
    StatusRule statusRule;             // empty: the client's rule
};

// A reply as the client read it. A body the server declares as JSON arrives decoded;
// any other body arrives as text, or as bytes when the request asked for bytes.
struct HttpReply
{
    enum class BodyKind { None, Json, Text, Bytes };

    int status = 0;
    BodyKind kind = BodyKind::None;
    QJsonValue json;
    QString text;
    QByteArray raw;
    QList<std::pair<QByteArray, QByteArray>> headers;

    bool isObject() const { return kind == BodyKind::Json && json.isObject(); }
    QJsonObject object() const;
    QByteArray header(const QByteArray &name) const;
};

} // namespace net
