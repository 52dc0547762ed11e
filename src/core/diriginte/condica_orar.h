#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One lesson of the class timetable as the attendance book holds it.
struct CondicaSlot
{
    QString oraStart;   // "08:00"; a longer text is cut to its first five characters
    QString oraStop;
    std::optional<QString> disciplina;
    std::optional<QString> numeProfesor;
    std::optional<QString> grupa;
    bool participareObligatorie = true;

    static CondicaSlot fromJson(const QJsonObject &json);
    // "08:00-08:50": the row of the printed grid.
    QString interval() const { return oraStart + u'-' + oraStop; }
};

// The class's week, Monday to Friday, in the server's order within each day.
struct CondicaOrar
{
    std::optional<QString> numeClasa;
    QList<std::pair<QString, QList<CondicaSlot>>> peZile;   // always the five weekdays, in order
    int total = 0;

    // Throws ApiRaspunsInvalid when "pe_zile", a day or a slot is not of its kind.
    static CondicaOrar fromJson(const QJsonObject &data);
    QList<CondicaSlot> zi(const QString &cheie) const;
};

namespace condica {

// "luni", "marti", "miercuri", "joi", "vineri".
const QStringList &zile();
QString etichetaZi(const QString &cheie);
// The circle of a slot's card: the hour before the first ":" of the start, "?" when empty.
QString oraCerc(const CondicaSlot &slot);

// The grid's rows: each distinct range once, ordered as texts (character by character, so an
// unpadded 8:00 comes after 10:00).
QStringList intervale(const CondicaOrar &orar);
// The discipline of the day's first slot with that range; nothing for none or no discipline.
std::optional<QString> disciplinaLa(const CondicaOrar &orar, const QString &interval, const QString &zi);

// "orar_" + the class name with every character outside a–z, A–Z, 0–9 as "_" + ".pdf";
// "clasa" when the class has no name.
QString numeFisier(const std::optional<QString> &numeClasa);
// The first year of the school year of `azi`: September on starts a new one.
int anScolarDe(const QDate &azi);

} // namespace condica
