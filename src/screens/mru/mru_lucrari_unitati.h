#pragma once

#include "core/lucrari/unitati_lucrare.h"

#include "screens/mru/mru_lucrari_ui.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class UnitatiVizibileModel;

// The county's units towards a work: who has not filled it yet and who has, by funding, with
// the list to copy for a chat group or to download as the server's workbook.
class TabUnitati final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabUnitati)
public:
    TabUnitati(int idLucrare, QString titlu, QWidget *parent = nullptr);
    ~TabUnitati() override;

    bool incarca() const { return m_incarca; }
    bool exporta() const { return m_exporta; }
    lucrari::SegmentUnitati segment() const { return m_segment; }
    QList<QJsonObject> vizibile() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _incarca();
    QCoro::Task<> _excel();
    void _copiaza();
    void _redeseneaza();
    void _numara();

    int m_idLucrare;
    QString m_titlu;
    QList<QJsonObject> m_unitati;
    bool m_incarca = true;
    QString m_eroare;
    lucrari::SegmentUnitati m_segment = lucrari::SegmentUnitati::NuAu;
    QSet<QString> m_categorii;
    QString m_cautare;
    bool m_exporta = false;
    bool m_vizibila = true;
    bool m_primaAfisare = true;
    int m_cerere = 0;
    // The segment and chip counts change only with a reply or the segment, not with a search.
    bool m_numarate = false;
    lucrari::SegmentUnitati m_segmentNumarat = lucrari::SegmentUnitati::NuAu;
    int m_nrNuAu = 0;
    QList<int> m_nrCategorii;

    UnitatiVizibileModel *m_model = nullptr;
    mru_lucrari::PaginiTab m_pagini;
    QPushButton *m_nuAu = nullptr;
    QPushButton *m_au = nullptr;
    QToolButton *m_reincarca = nullptr;
    QList<QPushButton *> m_chipuri;
    QPushButton *m_copiaza = nullptr;
    QPushButton *m_excel = nullptr;
    QWidget *m_linie = nullptr;
    QLabel *m_banda = nullptr;
    QLabel *m_gol = nullptr;
    QTableView *m_lista = nullptr;
};
