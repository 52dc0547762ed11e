#pragma once

#include "screens/diriginte/diriginte_ui.h"

// "Adrese": whether each pupil's home address is on record, and one dialog for the address,
// the place of birth and the parents' names.
class AdreseEleviTab final : public diriginte_ui::TabListaElevi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdreseEleviTab)
public:
    explicit AdreseEleviTab(QWidget *parent = nullptr);

    void editeaza(const QJsonObject &elev) override;

protected:
    QCoro::Task<QList<QJsonObject>> _citeste() override;
    QWidget *_antet(QWidget *parent) override;
    kit::RandCard _rand(const QJsonObject &elev) const override;
    QList<kit::RandCard> _randuri() override;

private:
    kit::RandCard _randCu(const QJsonObject &elev, const diriginte::AdresaPeRand &adresa) const;

    int m_completate = 0;   // of the rows made last
};
