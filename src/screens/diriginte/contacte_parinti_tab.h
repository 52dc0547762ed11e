#pragma once

#include "screens/diriginte/diriginte_ui.h"

// "Contact Părinți": the parent's phone and e-mail, whether notifications go by e-mail and
// whether mail to that address came back.
class ContacteParintiTab final : public diriginte_ui::TabListaElevi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContacteParintiTab)
public:
    explicit ContacteParintiTab(QWidget *parent = nullptr);

    void editeaza(const QJsonObject &elev) override;

protected:
    QCoro::Task<QList<QJsonObject>> _citeste() override;
    QWidget *_antet(QWidget *parent) override;
    kit::RandCard _rand(const QJsonObject &elev) const override;
    // The rows, counting the header's figures on the way.
    QList<kit::RandCard> _randuri() override;

private:
    kit::RandCard _randContact(const QJsonObject &elev, const diriginte::ContactParinte &contact) const;

    int m_cuEmail = 0;
    int m_active = 0;
};
