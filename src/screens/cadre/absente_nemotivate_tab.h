#pragma once

#include "screens/cadre/diriginte_ui.h"

#include <QJsonObject>
#include <QList>

class QCheckBox;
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
    QWidget *_cardElev(const QJsonObject &elev, QWidget *parent);
    QCheckBox *_randAbsenta(const QString &eticheta, int id, QWidget *parent);
    void _comuta(int id, bool bifat);
    void _actualizeazaSelectia();

    QJsonObject m_raspuns;
    QList<int> m_selectie;
    QList<QCheckBox *> m_casute;
    QLabel *m_nrSelectate = nullptr;
    QPushButton *m_butonMotiveaza = nullptr;
};
