#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The panels of the HR service screen's sections, built from the values the screen hands
// them. The reports and works panels come from their own module: their factories are here
// so that plugging them in does not touch the screen.
namespace mru_sectiuni {

struct ParamIncadrari
{
    int idAn = 0;
    std::optional<int> idUnitate;
    bool anterior = false;
};

struct ParamRapoarte
{
    int idAn = 0;
    std::optional<QString> raportInitial;
    std::function<void(const QString &cheie)> laRaportAles;
    QString anEticheta;
    std::function<void(int idUnitSc)> deschideUnitatea;
};

struct ParamLucrari
{
    int idAn = 0;
    QString anEticheta;
    bool doarCitire = false;
    std::optional<int> idAnCurent;
    QString anCurentEticheta;
    std::optional<int> idLucrareInitiala;
    std::function<void(int idAn, int idLucrare)> deschideInAltAn;
};

QWidget *panouIncadrari(const ParamIncadrari &p, QWidget *parent);
QWidget *panouBlocare(int idAn, bool anterior, QWidget *parent);
QWidget *panouRapoarte(const ParamRapoarte &p, QWidget *parent);
QWidget *panouLucrari(const ParamLucrari &p, QWidget *parent);

} // namespace mru_sectiuni
