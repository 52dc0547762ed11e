#pragma once

#include "core/diriginte/diriginte_reguli.h"
#include "screens/diriginte/diriginte_ui.h"
#include "widgets/lista_carduri.h"

#include <QJsonObject>
#include <QList>

class QVBoxLayout;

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
    QList<kit::RandCard> _randuri(const QJsonObject &elev) const;
    void _comuta(int id, bool bifat);
    void _actualizeazaSelectia();

    // What the reply gives the tab: each pupil's heading read once, their absences kept as
    // the reply gave them, for the rows of the pupils opened and for "Selectează tot".
    struct ElevAbsente
    {
        kit::RandCard antet;
        QJsonObject elev;
    };
    void _citeste(const QJsonObject &raspuns);

    QList<ElevAbsente> m_elevi;
    QString m_total;            // "total_absente_nemotivate" as shown
    QList<int> m_selectie;
    QVBoxLayout *m_antet = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QLabel *m_nrSelectate = nullptr;
    QPushButton *m_butonMotiveaza = nullptr;
};
