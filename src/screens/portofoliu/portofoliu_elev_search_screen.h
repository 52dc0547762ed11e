#pragma once

#include "screens/portofoliu/portofoliu_sec_ui.h"

// The unit's pupils with the number of documents in each pupil's file, found by name or CNP.
class PortofoliuElevSearchScreen final : public PortofoliuCautareSec
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuElevSearchScreen)
public:
    explicit PortofoliuElevSearchScreen(QWidget *parent = nullptr);
    ~PortofoliuElevSearchScreen() override;

private:
    kit::RandCard _rand(const QJsonObject &rand) const override;
    void _deschide(const QJsonObject &rand) override;
};
