#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The schools met in a list of records, for showing a teacher's lists one school at a time.
struct ScoalaTab
{
    int id = 0;        // at least 1
    QString name;      // never empty

    bool operator==(const ScoalaTab &) const = default;
};

// One record's school as the caller reads it: the id (nothing or below 1: no school) and the name.
struct ScoalaRecord
{
    std::optional<int> id;
    std::optional<QString> name;
};

// The schools of the records, each id once, named by the first record that names it
// ("Unitatea <id>" when none does), sorted by name in Romanian order.
QList<ScoalaTab> scoliDin(const QList<ScoalaRecord> &records);

template<typename Record>
QList<ScoalaTab> scoliDin(const QList<Record> &records, const std::function<std::optional<int>(const Record &)> &id,
                          const std::function<std::optional<QString>(const Record &)> &name)
{
    QList<ScoalaRecord> out;
    out.reserve(records.size());
    for (const Record &record : records)
        out.append({id(record), name(record)});
    return scoliDin(out);
}

// The union of two lists of schools: a placeholder name gives way to a proper one.
QList<ScoalaTab> unesteScoli(const QList<ScoalaTab> &first, const QList<ScoalaTab> &second);

// The key of the tab set: "scoli-" and the ids joined with "-".
QString cheieTaburi(const QList<ScoalaTab> &schools);
