#pragma once

#include "core/curriculum/alegere_an.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QTabWidget;
class QVBoxLayout;
class MruLucrariPanel;
class ProiectePanou;
class VeridanAppBar;
namespace kit {
class BandaAn;
class BandaAvertisment;
}

// The accounting service's home: the register of the units' funded projects, and the
// accountant's own works under the inspectorate's year choice. The years concern only the
// works tab: their failure or wait never touches the projects.
class ContabilitateScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContabilitateScreen)
public:
    struct Stare
    {
        AlegereAn an;
        std::optional<QString> eroare;
        bool pornit = false;
        int tab = 0;
    };

    explicit ContabilitateScreen(QWidget *parent = nullptr);
    ~ContabilitateScreen() override;

    const Stare &stare() const { return m_stare; }
    VeridanAppBar *bara() const { return m_bara; }
    QTabWidget *taburi() const { return m_taburi; }
    ProiectePanou *proiecte() const { return m_proiecte; }
    kit::BandaAn *bandaAn() const;
    kit::BandaAvertisment *bandaAvertisment() const;
    MruLucrariPanel *panouLucrari() const;

    // What the user does; each asks the works' leave guard first where it applies.
    QCoro::Task<> schimbaTabul(int tab);
    QCoro::Task<> alegeAnul(int idAn);
    QCoro::Task<> reincarca();

private:
    QCoro::Task<> _porneste();
    QCoro::Task<bool> _poatePleca();
    void _lucrari();

    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QTabWidget *m_taburi = nullptr;
    ProiectePanou *m_proiecte = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    QPointer<kit::BandaAn> m_bandaAn;
    QPointer<kit::BandaAvertisment> m_avertisment;
    QPointer<MruLucrariPanel> m_lucrari;
};
