#pragma once

#include "models/cadre_models.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// A pupil in the chosen set, with the class the teacher chose him from.
struct ElevAles
{
    QString nume;
    QString clasa;   // may be empty
    bool operator==(const ElevAles &) const = default;
};

// The members editor's choice, apart from its widgets: the classes offered, the pupils of
// each class as they arrive, and the chosen set in the order ids were first put in.
//
// A pupils' reply is kept under the key of the class that asked for it, whichever class is
// selected when it arrives, so no class is fetched twice while the screen lives.
class AlegereMembri
{
public:
    explicit AlegereMembri(GrupaVirtuala grupa);

    // The class's identity for this screen: "anull|id_unit_sc|numar_clasa"; an absent
    // value is a value of its own.
    static QString cheie(const ClassRoom &clasa);
    // The classes of the group's year when there are any, else all of them, of every school.
    static QList<ClassRoom> claseEligibile(const QList<ClassRoom> &clase, int anullGrupa);

    // After the first load: the offered classes and the group's current members.
    void porneste(const QList<ClassRoom> &clase, const QList<GrupaMembru> &membri);

    const GrupaVirtuala &grupa() const { return m_grupa; }
    const QList<ClassRoom> &clase() const { return m_clase; }
    const std::optional<ClassRoom> &selectata() const { return m_selectata; }
    bool esteSelectata(const ClassRoom &clasa) const;

    // Selects a class; returns its key when its pupils must be fetched (neither cached nor
    // already on their way).
    std::optional<QString> selecteaza(const ClassRoom &clasa);
    // The selected class's pupils are on their way.
    bool eleviSeIncarca() const;
    // Both return whether the reply is for the class selected now.
    bool primesteElevi(const QString &cheieClasa, const QList<Student> &elevi);
    // The class stays uncached, so choosing it again asks again.
    bool primesteEsec(const QString &cheieClasa);

    // The cached pupils of the selected class; empty when none is selected or not cached.
    QList<Student> eleviClasa() const;
    int nrAlesiInClasa(const ClassRoom &clasa) const;

    void comuta(const Student &elev, bool ales);
    // Every pupil of the selected class but the blocked ones.
    void toateDinClasa(bool alege);
    void scoate(int idElev);

    bool esteAles(int idElev) const;
    qsizetype nrAlesi() const { return m_alesi.size(); }
    // What a save sends, in the set's order.
    QList<int> idAlesi() const;
    // The chips: by class name, then by name, both by character codes.
    QList<std::pair<int, ElevAles>> cipuri() const;

private:
    void _pune(int idElev, ElevAles elev);

    GrupaVirtuala m_grupa;
    QList<ClassRoom> m_clase;
    std::optional<ClassRoom> m_selectata;
    QHash<QString, QList<Student>> m_cache;
    QList<std::pair<int, ElevAles>> m_alesi;
    QSet<QString> m_inCurs;   // keys of the classes whose fetch is under way
};
