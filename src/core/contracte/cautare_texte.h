#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace contracte {

// The records one of whose texts (`texte(record)`, a QStringList) holds the search, case
// aside; every record for an empty search. The form pickers of contracts, letters and
// minutes filter their clients and categories this way.
template<typename Record, typename Texte>
QList<Record> cuTextCautat(const QList<Record> &toate, const QString &cautare, Texte texte)
{
    const QString q = cautare.toLower();
    if (q.isEmpty())
        return toate;
    QList<Record> out;
    for (const Record &r : toate) {
        const QStringList deCautat = texte(r);
        for (const QString &text : deCautat) {
            if (text.toLower().contains(q)) {
                out.append(r);
                break;
            }
        }
    }
    return out;
}

} // namespace contracte
