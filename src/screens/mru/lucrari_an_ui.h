#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class AlegereAn;
class QObject;
class QVBoxLayout;
class QWidget;
namespace kit {
class BandaAn;
class BandaAvertisment;
}

// The page of an inspectorate service's year choice, shared by the screens that embed the
// works panel under it.
namespace lucrari_an {

// While no year can be shown: the start-up failure or "no years", each with "Reîncearcă",
// or the wait. Nothing once `gata` and a year is chosen.
QWidget *paginaFaraAn(const std::optional<QString> &eroare, bool pornit, bool gata, const AlegereAn &an,
                      std::function<void()> reincearca, QWidget *parinte);

// A column with the year strip (the chosen year in its list, a pick and "Reîncarcă" handed
// to the screen while `ecran` lives) and the year's warning; the screen adds what goes under.
struct PaginaAn
{
    QWidget *pagina = nullptr;
    QVBoxLayout *coloana = nullptr;
    kit::BandaAn *banda = nullptr;
    kit::BandaAvertisment *avertisment = nullptr;
};
PaginaAn paginaAn(const AlegereAn &an, QObject *ecran, std::function<void(int idAn)> alege,
                  std::function<void()> reincarca, QWidget *parinte);

// A year picked (or, without one, "Reîncarcă") once the works' guard lets the panel go;
// `an` belongs to `ecran` and is touched only while it lives. A refused pick leaves the
// panel with its unsaved edits and only shows the kept year in `banda` again.
QCoro::Task<> schimbaAnul(QObject *ecran, AlegereAn *an, std::optional<int> idAn,
                          std::function<QCoro::Task<bool>()> garda, std::function<void()> redeseneaza,
                          kit::BandaAn *banda);

} // namespace lucrari_an
