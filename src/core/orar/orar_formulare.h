#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The timetable builder's small forms without a window: the activities of the norm, the
// catalogue's first page and the unit's teachers.
namespace orar {

// The activity being added or edited.
struct FormActivitate
{
    std::optional<int> id;            // none while adding
    QString denumire;
    QString ore = QStringLiteral("1");
    bool faraClasa = false;
    std::optional<int> clasaPaleta;   // none: every class

    static FormActivitate dinActivitate(const QJsonObject &activitate);
    // The record "activitati_salveaza" takes, or none when the name or the hours are not good.
    std::optional<QJsonObject> inregistrare() const;
};
inline const QString kEroareFormActivitate = QStringLiteral("Completați denumirea și numărul de ore pe săptămână.");

// "3 ore/săpt. · cu clasa: 9 A" under an activity's name; `clase` are the offered classes.
QString numeClasaPt(const QJsonValue &cod, const QList<QJsonObject> &clase);
QString detaliuActivitate(const QJsonObject &activitate, const QList<QJsonObject> &clase);

// A class's first page as the dialog edits it.
struct PrimaPagina
{
    std::optional<int> nivel, filiera, profil, specializare, domeniu;
    QString denumire, director, diriginte, secretar;

    static PrimaPagina initiala(const QJsonObject &header, const QJsonObject &clasa);
    QJsonObject inregistrare(int codClasa) const;
};
// The drop-down's shown id: the current one when some lookup element carries it, else none.
std::optional<int> idAfisat(const std::optional<int> &curent, const QList<QJsonObject> &lookup);

struct ProfesorUnitate
{
    QString cnp;
    QString nume = QStringLiteral("—");
    QStringList discipline;
    int ore = 0;
};
// From the unit proposals' lessons (counted) and the selected class's disciplines (not
// counted), sorted by name in Romanian order.
QList<ProfesorUnitate> profesoriUnitate(const QList<QJsonObject> &propuneri, const QList<QJsonObject> &disciplineClasa);

} // namespace orar
