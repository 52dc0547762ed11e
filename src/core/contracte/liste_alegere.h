#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the form pickers of contracts, letters and minutes share over their lists of clients,
// categories and contracts.
namespace contracte {

// The record of that id, or none (no id, or none of the list has it).
template<typename Record>
std::optional<Record> dupaId(const QList<Record> &lista, const std::optional<qint64> &id)
{
    if (!id)
        return std::nullopt;
    for (const Record &r : lista)
        if (r.id == id)
            return r;
    return std::nullopt;
}

// The records one of whose texts (`texte(record)`, a QStringList) holds the search, case
// aside; every record for an empty search.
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
