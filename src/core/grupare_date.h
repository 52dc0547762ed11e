#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

// Lists laid out in date groups, newest first, with a header row before each group:
// "Astăzi", "Ieri", the other days of this month, this year's months, earlier years,
// and "Fără dată" last.

// A date-time from a value or an ISO text ("2025-03-01", "2025-03-01 14:05:00",
// "2025-03-01T14:05:00Z"); nothing for null, blanks or anything else.
std::optional<QDateTime> parseazaData(const QVariant &valoare);
// The group label of a date as seen from `acum`.
QString etichetaGrupData(const std::optional<QDateTime> &data, const QDateTime &acum);
// The short time stamp of an item inside a group: "14:05" this month, else "3 martie, 14:05"
// (with the year when it is not the current one).
QString oraSauData(const std::optional<QDateTime> &data);
QString oraSauData(const std::optional<QDateTime> &data, const QDateTime &acum);

// A group's header row: the label (shown in capitals) and the group's size.
struct AntetGrupData
{
    QString eticheta;
    std::optional<int> numar;

    QString text() const { return eticheta.toUpper(); }
    bool operator==(const AntetGrupData &) const = default;
};
inline AntetGrupData antetGrupData(const QString &eticheta, std::optional<int> numar = std::nullopt)
{
    return {eticheta, numar};
}

template<typename Row>
using RandGrupat = std::variant<AntetGrupData, Row>;

// The display rows: a header before each group, then the rows `construieste` makes.
template<typename Item, typename Row>
QList<RandGrupat<Row>> listaGrupataPeDate(
    const QList<Item> &items, const std::function<std::optional<QDateTime>(const Item &)> &dataLui,
    const std::function<Row(const Item &, const std::optional<QDateTime> &)> &construieste,
    const QDateTime &acum = QDateTime::currentDateTime())
{
    struct Pereche
    {
        const Item *item;
        std::optional<QDateTime> data;
        QString eticheta;
        qint64 ms = 0;   // compared instead of the dates (each comparison of local times converts them)
    };
    QList<Pereche> perechi;
    perechi.reserve(items.size());
    for (const Item &item : items) {
        std::optional<QDateTime> data = dataLui(item);
        const qint64 ms = data ? data->toMSecsSinceEpoch() : 0;
        perechi.append({&item, std::move(data), {}, ms});
    }
    std::stable_sort(perechi.begin(), perechi.end(), [](const Pereche &a, const Pereche &b) {
        if (a.data && b.data)
            return a.ms > b.ms;
        return a.data.has_value() && !b.data.has_value();
    });
    QHash<QString, int> numar;
    for (Pereche &p : perechi) {
        p.eticheta = etichetaGrupData(p.data, acum);
        ++numar[p.eticheta];
    }
    QList<RandGrupat<Row>> randuri;
    randuri.reserve(perechi.size() + numar.size());   // growing would move every row again and again
    for (qsizetype i = 0; i < perechi.size(); ++i) {
        const Pereche &p = perechi[i];
        if (i == 0 || perechi[i - 1].eticheta != p.eticheta)
            randuri.append(antetGrupData(p.eticheta, numar.value(p.eticheta)));
        randuri.append(construieste(*p.item, p.data));
    }
    return randuri;
}
