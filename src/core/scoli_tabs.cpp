#include "core/scoli_tabs.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Romanian order: each letter with a diacritic sorts after its base letter.
QString cheieRo(const QString &text)
{
    QString key;
    for (const QChar c : text.trimmed().toUpper()) {
        switch (c.unicode()) {
        case 0x0102: key += u"A~"_s; break;            // Ă
        case 0x00C2: key += u"A~~"_s; break;           // Â
        case 0x00CE: key += u"I~"_s; break;            // Î
        case 0x0218: case 0x015E: key += u"S~"_s; break; // Ș Ş
        case 0x021A: case 0x0162: key += u"T~"_s; break; // Ț Ţ
        default: key += c;
        }
    }
    return key;
}

void sorteaza(QList<ScoalaTab> &schools)
{
    std::stable_sort(schools.begin(), schools.end(), [](const ScoalaTab &a, const ScoalaTab &b) {
        return cheieRo(a.name).compare(cheieRo(b.name)) < 0;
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
        auto it = std::find_if(schools.begin(), schools.end(), [&](const ScoalaTab &s) { return s.id == *record.id; });
        if (it == schools.end())
            schools.append({*record.id, name});
        else if (it->name.isEmpty() && !name.isEmpty())
            it->name = name;
    }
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
    return u"scoli-"_s + ids.join(u'-');
}
