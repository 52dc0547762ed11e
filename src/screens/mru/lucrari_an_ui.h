#pragma once

#include "core/curriculum/alegere_an.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class MruLucrariPanel;
class QObject;
class QVBoxLayout;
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

// What a screen with the works under the year choice holds: the years, the start-up
// failure, and whether the start-up answered.
struct StareLucrariAn
{
    AlegereAn an;
    std::optional<QString> eroare;
    bool pornit = false;
};

// The shell of the accounting and curriculum homes: the years read when first shown (with
// what else the screen needs), the page of the year choice in `m_layout`, the works panel
// under it with its leave guard, and a year picked or reloaded after that guard.
class EcranLucrariAn : public QWidget
{
    Q_OBJECT
public:
    ~EcranLucrariAn() override;

    kit::BandaAn *bandaAn() const;
    kit::BandaAvertisment *bandaAvertisment() const;
    MruLucrariPanel *panouLucrari() const;

    // Each asks the works' leave guard first.
    QCoro::Task<> alegeAnul(int idAn);
    QCoro::Task<> reincarca();

protected:
    explicit EcranLucrariAn(QWidget *parent);

    virtual StareLucrariAn &_stareAn() = 0;
    // The years (`AlegereAn::seteazaAni`) and the screen's own data, set only while it lives.
    virtual QCoro::Task<> _citeste() = 0;
    // After the start-up's page is drawn.
    virtual void _dupaPornire() {}
    virtual bool _lucrariInFata() const = 0;
    virtual void _redeseneaza() = 0;

    QCoro::Task<> _porneste();
    QCoro::Task<bool> _poatePleca();
    // The failure, the wait, or the year strip and warning with what `sub` adds in their column;
    // `gata` says the screen's own data has come.
    void _paginaAn(bool gata, const std::function<void(const lucrari_an::PaginaAn &)> &sub);
    // The works of the chosen year; a copy into another year opens it there.
    MruLucrariPanel *_panouLucrari(QWidget *parinte);

    QVBoxLayout *m_layout = nullptr;

private:
    QWidget *m_continut = nullptr;
    QPointer<kit::BandaAn> m_bandaAn;
    QPointer<kit::BandaAvertisment> m_avertisment;
    QPointer<MruLucrariPanel> m_lucrari;
};
