/*
 * Query keeps its items in a flat list in insertion order; the constructor and merge both go
 * through set, so a key appears once. The status functions build the predicates that judge a
 * reply's status, with 0 standing for no status.
 */
#include "platform/net/http_types.h"

namespace net {

Query::Query(std::initializer_list<QueryItem> items)
{
    for (const QueryItem &item : items)
        set(item);
}

Query &Query::set(const QueryItem &item)
{
    // The search is linear and case-sensitive: setting a=1, b=2 and then a=3 leaves a=3, b=2.
    for (QueryItem &existing : m_items) {
        if (existing.key == item.key) {
            existing.value = item.value;
            return *this;
        }
    }
    m_items.append(item);
    return *this;
}

Query &Query::merge(const Query &other)
{
    for (const QueryItem &item : other.m_items)
        set(item);
    return *this;
}

std::optional<QString> Query::value(const QString &key) const
{
    for (const QueryItem &item : m_items) {
        if (item.key == key)
            return item.value;
    }
    return std::nullopt;
}

namespace status {
StatusRule success()
{
    return [](int s) { return s >= 200 && s <= 299; };
}
StatusRule any()
{
    return [](int) { return true; };
}
StatusRule below(int limit)
{
    return [limit](int s) { return s > 0 && s < limit; };
}
StatusRule allBut(int refused)
{
    return [refused](int s) { return s > 0 && s != refused; };
}
} // namespace status

QJsonObject HttpReply::object() const
{
    return json.toObject();
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    // HTTP header names ignore case. The first match wins when a name is repeated, and a missing
    // name gives an empty array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace net
