#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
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
// The same two from a local day (and time) already read, against the local day `azi`: a list
// of thousands of rows reads each text once instead of converting every date to local time.
QString etichetaZi(const QDate &zi, const QDate &azi);
QString oraSauData(const QDate &zi, const QTime &ora, const QDate &azi);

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

// A row's date worked out before grouping: the date, its instant and its group's label.
struct DataGrupata
{
    std::optional<QDateTime> data;
    qint64 ms = 0;   // compared instead of the dates (each comparison of local times converts them)
    QString eticheta;
};
inline DataGrupata dataGrupata(std::optional<QDateTime> data, const QDateTime &acum)
{
    const qint64 ms = data ? data->toMSecsSinceEpoch() : 0;
    QString eticheta = etichetaGrupData(data, acum);
    return {std::move(data), ms, std::move(eticheta)};
}

// Newest first, undated last.
inline bool maiNouaDecat(const DataGrupata &a, const DataGrupata &b)
{
    if (a.data && b.data)
        return a.ms > b.ms;
    return a.data.has_value() && !b.data.has_value();
}

// The display rows of items each with a date record `Data` worked out before: newest first by
// `maiNouaDecat`, a header before each run of one `eticheta` with that label's count.
template<typename Item, typename Row, typename Data, typename Construieste>
QList<RandGrupat<Row>> randuriPeGrupe(QList<std::pair<const Item *, const Data *>> perechi,
                                      const Construieste &construieste)
{
    using Pereche = std::pair<const Item *, const Data *>;
    std::stable_sort(perechi.begin(), perechi.end(),
                     [](const Pereche &a, const Pereche &b) { return maiNouaDecat(*a.second, *b.second); });
    QHash<QString, int> numar;
    for (const Pereche &p : perechi)
        ++numar[p.second->eticheta];
    QList<RandGrupat<Row>> randuri;
    randuri.reserve(perechi.size() + numar.size());   // growing would move every row again and again
    for (qsizetype i = 0; i < perechi.size(); ++i) {
        const Pereche &p = perechi[i];
        if (i == 0 || perechi[i - 1].second->eticheta != p.second->eticheta)
            randuri.append(antetGrupData(p.second->eticheta, numar.value(p.second->eticheta)));
        randuri.append(construieste(*p.first, *p.second));
    }
    return randuri;
}

// The display rows of items whose dates were worked out before (a list refiltered at each
// keystroke keeps them): newest first, undated last, a header before each group.
template<typename Item, typename Row>
QList<RandGrupat<Row>> listaGrupataDinDate(
    QList<std::pair<const Item *, const DataGrupata *>> perechi,
    const std::function<Row(const Item &, const std::optional<QDateTime> &)> &construieste)
{
    return randuriPeGrupe<Item, Row, DataGrupata>(
        std::move(perechi), [&construieste](const Item &item, const DataGrupata &d) { return construieste(item, d.data); });
}

// The display rows: a header before each group, then the rows `construieste` makes.
template<typename Item, typename Row>
QList<RandGrupat<Row>> listaGrupataPeDate(
    const QList<Item> &items, const std::function<std::optional<QDateTime>(const Item &)> &dataLui,
    const std::function<Row(const Item &, const std::optional<QDateTime> &)> &construieste,
    const QDateTime &acum = QDateTime::currentDateTime())
{
    QList<DataGrupata> date;
    date.reserve(items.size());
    for (const Item &item : items)
        date.append(dataGrupata(dataLui(item), acum));
    QList<std::pair<const Item *, const DataGrupata *>> perechi;
    perechi.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        perechi.append({&items[i], &date[i]});
    return listaGrupataDinDate<Item, Row>(std::move(perechi), construieste);
}
