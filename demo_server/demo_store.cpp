#include "demo_server/demo_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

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

int DemoStore::nextId(const QString &counter)
{
    int &value = m_counters[counter];
    if (value == 0)
        value = 1000;
    return ++value;
}

} // namespace demo
