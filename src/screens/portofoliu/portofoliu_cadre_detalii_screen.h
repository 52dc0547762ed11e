#pragma once

#include "screens/portofoliu/portofoliu_sec_ui.h"

// One teacher's portfolio grouped by section, role, pupil, year and discipline; read-only,
// exported whole as a ZIP.
class PortofoliuCadreDetaliiScreen final : public PortofoliuDetaliiSec
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuCadreDetaliiScreen)
public:
    PortofoliuCadreDetaliiScreen(QString cnp, QString nume, QWidget *parent = nullptr);
    ~PortofoliuCadreDetaliiScreen() override;

private:
    void _construieste(const QJsonObject &date, QVBoxLayout *layout, QWidget *parent) override;
    void _dupaZip(const QJsonObject &raspuns, qint64 octeti, const QString &cale) override;
    void _nuSePoateDeschide(const QString &url) override;
};
