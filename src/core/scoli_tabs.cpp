/*
 * Reduces records to distinct schools sorted by name, merges two such lists and derives a key from
 * the ids. The id alone decides identity. A school without a name gets a placeholder, which the
 * merge recognises by its prefix.
 */
#include "core/scoli_tabs.h"

#include "core/sortare_ro.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void sorteaza(QList<ScoalaTab> &schools)
{
    // Stable, so schools whose names compare equal keep the order in which they were first met.
    std::stable_sort(schools.begin(), schools.end(), [](const ScoalaTab &a, const ScoalaTab &b) {
        return comparaNumeRo(a.name, b.name) < 0;
    });
}

const QString kPlaceholder = u"Unitatea "_s;

} // namespace

QList<ScoalaTab> scoliDin(const QList<ScoalaRecord> &records)
{
    QList<ScoalaTab> schools;   // insertion order, then sorted
    for (const ScoalaRecord &record : records) {
        if (!record.id || *record.id < 1)
            continue;
        const QString name = record.name.value_or(QString()).trimmed();
        // For one id, the names "", "A" and "B" in turn give "A": an empty name is filled once and
        // then kept.
        auto it = std::find_if(schools.begin(), schools.end(), [&](const ScoalaTab &s) { return s.id == *record.id; });
        if (it == schools.end())
            schools.append({*record.id, name});
        else if (it->name.isEmpty() && !name.isEmpty())
            it->name = name;
    }
    // Done only after all records are read, since a later one may still bring the name.
    for (ScoalaTab &school : schools)
        if (school.name.isEmpty())
            school.name = kPlaceholder + QString::number(school.id);
    sorteaza(schools);
    return schools;
}

QList<ScoalaTab> unesteScoli(const QList<ScoalaTab> &first, const QList<ScoalaTab> &second)
{
    QList<ScoalaTab> schools;
    for (const QList<ScoalaTab> *list : {&first, &second}) {
        for (const ScoalaTab &school : *list) {
            auto it = std::find_if(schools.begin(), schools.end(), [&](const ScoalaTab &s) { return s.id == school.id; });
            if (it == schools.end())
                schools.append(school);
            else if (it->name.startsWith(kPlaceholder) && !school.name.startsWith(kPlaceholder))
                it->name = school.name;
        }
    }
    sorteaza(schools);
    return schools;
}

QString cheieTaburi(const QList<ScoalaTab> &schools)
{
    QStringList ids;
    for (const ScoalaTab &school : schools)
        ids.append(QString::number(school.id));
    // Ids 7 and 12 give "scoli-7-12"; the same ids in another order give another key.
    return u"scoli-"_s + ids.join(u'-');
}
