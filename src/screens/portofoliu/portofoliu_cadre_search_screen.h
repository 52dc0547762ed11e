#pragma once

#include "screens/portofoliu/portofoliu_sec_ui.h"

// The unit's teachers with the counts of their portfolio documents, found by name or CNP.
class PortofoliuCadreSearchScreen final : public PortofoliuCautareSec
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuCadreSearchScreen)
public:
    explicit PortofoliuCadreSearchScreen(QWidget *parent = nullptr);
    ~PortofoliuCadreSearchScreen() override;

private:
    kit::RandCard _rand(const QJsonObject &rand) const override;
    void _deschide(const QJsonObject &rand) override;
};
