#pragma once

#include "core/mru/ani_inspectorat.h"

#include <QString>

#include <optional>

// The year choice of an inspectorate service screen: the years as listed, the chosen one,
// the reload counter and the work to select next. The embedded panel is identified by its
// kind ("lucr" or "rap"), the year and the counter: another identity makes it anew.
class AlegereAn
{
public:
    void seteazaAni(QList<QJsonObject> ani);
    const AniInspectorat &ani() const { return m_ani; }
    bool fara() const { return m_ani.gol(); }

    std::optional<int> idAles() const { return m_idAles; }
    // A pick in the list: the work to select is forgotten.
    void alege(std::optional<int> id);
    // "Reîncarcă": the same year again, the work to select kept.
    void reincarca() { ++m_contor; }
    // A copied work that lives in another year.
    void deschideInAltAn(int idAn, int idLucrare);
    int contor() const { return m_contor; }
    std::optional<int> lucrareInitiala() const { return m_lucrareInitiala; }

    QJsonObject _anAles() const { return m_ani.ales(m_idAles); }
    QJsonObject _anCurent() const { return m_ani.curent(); }
    QString _anEticheta() const { return m_ani.eticheta(m_idAles); }
    bool _anterior() const { return m_ani.anterior(m_idAles); }
    QString _avertisment() const { return m_ani.avertisment(m_idAles); }

    // The list's entries: "an_scolar" shown, "id_an_scolar" as the value.
    struct Intrare
    {
        QString text;
        int id = 0;
    };
    QList<Intrare> intrari() const;
    // "rap-14-0": empty while no year is chosen.
    QString identitate(const QString &tip) const;

private:
    AniInspectorat m_ani;
    std::optional<int> m_idAles;
    int m_contor = 0;
    std::optional<int> m_lucrareInitiala;
};
