#pragma once

#include "screens/mru/lucrari_an_ui.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QTabWidget;
class ProiectePanou;
class VeridanAppBar;

// The accounting service's home: the register of the units' funded projects, and the
// accountant's own works under the inspectorate's year choice. The years concern only the
// works tab: their failure or wait never touches the projects.
class ContabilitateScreen final : public EcranLucrariAn
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContabilitateScreen)
public:
    struct Stare : StareLucrariAn
    {
        int tab = 0;
    };

    explicit ContabilitateScreen(QWidget *parent = nullptr);
    ~ContabilitateScreen() override;

    const Stare &stare() const { return m_stare; }
    VeridanAppBar *bara() const { return m_bara; }
    QTabWidget *taburi() const { return m_taburi; }
    ProiectePanou *proiecte() const { return m_proiecte; }

    // The works' leave guard is asked first when they are in front.
    QCoro::Task<> schimbaTabul(int tab);

private:
    StareLucrariAn &_stareAn() override { return m_stare; }
    QCoro::Task<> _citeste() override;
    bool _lucrariInFata() const override { return m_stare.tab == 1; }
    void _redeseneaza() override;

    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QTabWidget *m_taburi = nullptr;
    ProiectePanou *m_proiecte = nullptr;
};
