/*
 * Keeps the state of a tab over one work's collected rows: the last reply, the loading and export
 * flags and the error text, which _redeseneaza turns into what the widgets show. Showing the tab
 * for the first time starts the load.
 */
#pragma once

#include "screens/mru/mru_lucrari_ui.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace lucrari {
class DateLucrareModel;
}

// The rows the units have sent for a work, searched in one read-only grid, and the whole
// table as the server's workbook.
class TabDate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabDate)
public:
    TabDate(int idLucrare, QString titlu, QWidget *parent = nullptr);
    ~TabDate() override;

    bool incarca() const { return m_incarca; }
    bool exporta() const { return m_exporta; }
    const lucrari::DateLucrareModel *model() const { return m_model; }
    QTableView *grila() const { return m_grila; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _incarca();
    QCoro::Task<> _excel();
    void _redeseneaza();

    int m_idLucrare;
    QString m_titlu;
    // Empty until the first reply; a reload replaces it and does not clear it first.
    std::optional<QJsonObject> m_date;
    // True from construction, so the tab counts as loading before its first request.
    bool m_incarca = true;
    QString m_eroare;
    bool m_exporta = false;
    bool m_primaAfisare = true;
    int m_cerere = 0;

    lucrari::DateLucrareModel *m_model = nullptr;
    mru_lucrari::PaginiTab m_pagini;
    QLabel *m_total = nullptr;
    QLineEdit *m_cauta = nullptr;
    QPushButton *m_descarca = nullptr;
    QLabel *m_banda = nullptr;
    QLabel *m_gol = nullptr;
    QTableView *m_grila = nullptr;
};
