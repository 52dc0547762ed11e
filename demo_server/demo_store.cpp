#include "demo_server/demo_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace demo {

DemoStore::DemoStore()
{
    const QDir dir(QStringLiteral(":/demo"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &file : files) {
        QFile in(dir.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll());
        m_documents.insert(file.chopped(5), doc.object());
    }
}

QJsonArray DemoStore::list(const QString &name, const QString &key) const
{
    return m_documents.value(name).value(key).toArray();
}

void DemoStore::setList(const QString &name, const QString &key, const QJsonArray &items)
{
    QJsonObject document = m_documents.value(name);
    document.insert(key, items);
    m_documents.insert(name, document);
}

qint64 idMaxim(const QJsonValue &where, const QString &key)
{
    qint64 maxim = 0;
    if (where.isArray()) {
        for (const QJsonValue &v : where.toArray())
            maxim = std::max(maxim, idMaxim(v, key));
    } else if (where.isObject()) {
        const QJsonObject o = where.toObject();
        // A record of the kind: what it nests is of other kinds.
        if (const auto it = o.constFind(key); it != o.constEnd())
            return it->isString() ? it->toString().toLongLong() : it->toInteger();
        for (const QJsonValue &v : o)
            if (v.isArray() || v.isObject())
                maxim = std::max(maxim, idMaxim(v, key));
    }
    return maxim;
}

int DemoStore::nextId(const QString &kind, qint64 held, int first)
{
    // The kind's last id is kept too, so that a deleted record's id is not given again.
    int &last = m_counters[kind];
    last = int(std::max<qint64>({qint64(last) + 1, held + 1, first}));
    return last;
}

} // namespace demo
