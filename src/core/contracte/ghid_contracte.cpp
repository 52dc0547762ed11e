/*
 * Reads the guide's chapters from JSON and keeps those built into the application for later calls.
 * Bytes that are not a JSON array give an empty list, not an error.
 */
#include "core/contracte/ghid_contracte.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace contracte {

QList<CapitolGhid> citesteGhid(const QByteArray &json)
{
    QList<CapitolGhid> out;
    QSet<QString> chei;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        CapitolGhid c{o.value(u"cheie"_s).toString(), o.value(u"emoji"_s).toString(), o.value(u"titlu"_s).toString(),
                      o.value(u"text"_s).toString()};
        // An element that is not an object has no key and is dropped here; among duplicates the
        // first wins.
        if (c.cheie.isEmpty() || c.titlu.isEmpty() || chei.contains(c.cheie))
            continue;
        chei.insert(c.cheie);
        out.append(c);
    }
    return out;
}

const QList<CapitolGhid> &capitoleGhid()
{
    // Runs once, at the first call; a failed open leaves the guide empty until the program ends.
    static const QList<CapitolGhid> capitole = [] {
        QFile f(u":/assets/help/contracte_ghid.json"_s);
        return f.open(QIODevice::ReadOnly) ? citesteGhid(f.readAll()) : QList<CapitolGhid>{};
    }();
    return capitole;
}

} // namespace contracte
