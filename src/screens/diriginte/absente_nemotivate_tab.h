#pragma once

#include "screens/diriginte/diriginte_ui.h"

#include <QJsonObject>
#include <QList>

class QVBoxLayout;

namespace kit {
struct GrupCard;
class ListaCarduri;
}
class QLabel;
class QPushButton;

// "Motivare Absențe": the pupils of the tutor's class with unexcused absences; the tutor
// ticks any of them, across pupils, and excuses them with one request.
class AbsenteNemotivateTab final : public diriginte_ui::TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsenteNemotivateTab)
public:
    explicit AbsenteNemotivateTab(QWidget *parent = nullptr);

    kit::ListaCarduri *lista() const { return m_lista; }
    // The ticked ids, in the order they were ticked.
    const QList<int> &selectie() const { return m_selectie; }
    void selecteazaTot();
    void deselecteaza();
    void motiveaza();

Q_SIGNALS:
    void motivareTerminata();

protected:
    QCoro::Task<> _load() override;

private:
    QCoro::Task<> _motiveaza();
    void _deseneaza();
    QList<kit::GrupCard> _grupuri() const;
    void _comuta(int id, bool bifat);
    void _actualizeazaSelectia();

    QJsonObject m_raspuns;
    QList<int> m_selectie;
    QVBoxLayout *m_antet = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QLabel *m_nrSelectate = nullptr;
    QPushButton *m_butonMotiveaza = nullptr;
};
