#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The inspectorate's school years as the server lists them ("mru_ani"), in its order, and
// the choices every inspectorate service makes of them: the current, start and chosen
// year, past years, the year's warning and its label.
class AniInspectorat
{
public:
    AniInspectorat() = default;
    explicit AniInspectorat(QList<QJsonObject> ani) : m_ani(std::move(ani)) {}

    const QList<QJsonObject> &ani() const { return m_ani; }
    bool gol() const { return m_ani.isEmpty(); }

    // "id_an_scolar" read as an integer from its text; none when it is not one.
    static std::optional<int> id(const QJsonObject &an);

    // The first record marked "an_curent" "1"; an empty record when none is.
    QJsonObject curent() const;
    std::optional<int> idCurent() const { return id(curent()); }
    QString etichetaCurent() const;
    // Where a service starts: the current year, else the first, else none.
    std::optional<int> idStart() const;

    // The record of a chosen id; an empty record when none matches.
    QJsonObject ales(std::optional<int> idAles) const;
    bool anterior(std::optional<int> idAles) const;
    // The server's warning for the year, only when it has a non-empty one.
    QString avertisment(std::optional<int> idAles) const;
    // The year's name: the label of a reply held for it when given, else the short label,
    // else the list's label.
    QString eticheta(std::optional<int> idAles, const QString &dinRaspuns = {}) const;

private:
    QList<QJsonObject> m_ani;
};
