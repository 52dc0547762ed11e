#pragma once

#include "core/diriginte/statistici_diriginte.h"
#include "screens/diriginte/diriginte_ui.h"

#include <optional>

class CarnetRaportScreen;

// The form tutor's "Statistici": the secretary's record-book report embedded with the class
// fixed to the tutor's class (chosen among several when he leads more), built anew when the
// class changes.
class StatisticiTab final : public diriginte_ui::TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticiTab)
public:
    explicit StatisticiTab(QWidget *parent = nullptr);

    const std::optional<statistici_diriginte::ClasaRaport> &clasa() const { return m_clasa; }
    CarnetRaportScreen *raport() const;
    void alegeClasa(int id);

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();

    std::optional<int> m_idClasaAleasa;
    std::optional<statistici_diriginte::ClasaRaport> m_clasa;
};
