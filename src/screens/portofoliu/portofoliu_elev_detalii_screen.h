#pragma once

#include "screens/portofoliu/portofoliu_sec_ui.h"

// One pupil's digital file by school year and category; read-only, exported whole as a ZIP.
class PortofoliuElevDetaliiScreen final : public PortofoliuDetaliiSec
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuElevDetaliiScreen)
public:
    PortofoliuElevDetaliiScreen(QString cnp, QString nume, QWidget *parent = nullptr);
    ~PortofoliuElevDetaliiScreen() override;

private:
    void _construieste(const QJsonObject &date, QVBoxLayout *layout, QWidget *parent) override;
    void _dupaZip(const QJsonObject &raspuns, qint64 octeti, const QString &cale) override;
    void _nuSePoateDeschide(const QString &url) override;
};
