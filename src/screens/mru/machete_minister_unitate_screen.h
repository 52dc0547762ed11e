#pragma once

#include "screens/mru/machete_ui.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class VeridanAppBar;

// A school's check of the ministry templates computed from its own allocation alone, for
// the year chosen in the shell; nothing is sent from it.
class MacheteMinisterUnitateScreen final : public QWidget, public MacheteGazda
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacheteMinisterUnitateScreen)
public:
    // `inchide` leaves the screen (the router's pop when empty).
    MacheteMinisterUnitateScreen(int idAnAles, QWidget *parent = nullptr, std::function<void()> inchide = {});
    ~MacheteMinisterUnitateScreen() override;

    bool incarcare() const { return m_incarcare; }
    MacheteUi &machete() { return *m_ui; }

    const QJsonObject &rezultate() const override;
    QCoro::Task<QJsonObject> incarcaCelula(CelulaMacheta celula) override;
    QCoro::Task<QJsonObject> incarcaT4(int rand) override;
    void deschideUnitatea(int idUnitSc) override;

private:
    QCoro::Task<> _incarca();
    void _redeseneaza();

    int m_idAn;
    std::function<void()> m_inchide;
    std::unique_ptr<MacheteUi> m_ui;
    std::optional<QJsonObject> m_rezultate;
    QJsonObject m_gol;
    bool m_incarcare = true;
    QString m_eroare;
    VeridanAppBar *m_bara = nullptr;
    QLabel *m_an = nullptr;
    QLabel *m_mediu = nullptr;
    QLabel *m_privata = nullptr;
    QToolButton *m_reincarca = nullptr;
    QVBoxLayout *m_continut = nullptr;
};
