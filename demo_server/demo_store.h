#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace demo {

// The stand-in's records: every ":/demo/<name>.json" file loaded at start into memory,
// where handlers read and change them; each start begins from a fresh copy.
class DemoStore
{
public:
    DemoStore();

    QJsonObject document(const QString &name) const { return m_documents.value(name); }
    void setDocument(const QString &name, const QJsonObject &document) { m_documents.insert(name, document); }

    // A list kept under a key of a document.
    QJsonArray list(const QString &name, const QString &key) const;
    void setList(const QString &name, const QString &key, const QJsonArray &items);
    int nextId(const QString &counter);

private:
    QHash<QString, QJsonObject> m_documents;
    QHash<QString, int> m_counters;
};

} // namespace demo
