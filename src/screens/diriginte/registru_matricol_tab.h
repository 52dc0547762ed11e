#pragma once

#include "screens/diriginte/diriginte_ui.h"

// "Matricol": each pupil's entry in the matriculation register (number, volume, page).
class RegistruMatricolTab final : public diriginte_ui::TabListaElevi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegistruMatricolTab)
public:
    explicit RegistruMatricolTab(QWidget *parent = nullptr);

    void editeaza(const QJsonObject &elev) override;

protected:
    QCoro::Task<QList<QJsonObject>> _citeste() override;
    QWidget *_antet(QWidget *parent) override;
    kit::RandCard _rand(const QJsonObject &elev) const override;
};
