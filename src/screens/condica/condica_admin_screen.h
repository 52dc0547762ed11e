/*
 * Declares a widget whose view state sits in a single Stare value, which outside code reads
 * through stare() and cannot change. Handlers that return QCoro::Task<> may suspend and resume
 * later, so a caller can await them; the void ones hand back nothing to wait for.
 */
#pragma once

#include "widgets/cereri_noi.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ButonInterval;
}

// The secretariat's entry into the attendance book for the selected school year: the
// book's teachers, the print period (kept between runs) and the eight entries.
class CondicaAdminScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaAdminScreen)
public:
    explicit CondicaAdminScreen(QWidget *parent = nullptr);
    ~CondicaAdminScreen() override;

    struct Stare
    {
        // True from construction, so a screen that has not loaded yet reads as loading, not as a
        // school without teachers.
        bool incarcare = true;
        std::optional<QString> eroare;
        QList<QJsonObject> cadre;
        // Both dates start null, so isValid() is false until a period is set.
        QDate dStart;
        QDate dStop;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca();
    void _incarcaPerioada();
    void _deschideWizard();
    void _deschideCompletari();
    void _deschideSituatie();
    QCoro::Task<> _interventie();
    QCoro::Task<> _semnaturaManuala();
    void _deschideSarbatori();
    QCoro::Task<> _printeaza();
    void _deschidePrint();

private:
    void _deseneaza();
    void _completareSalvata(int n);
    QCoro::Task<> _actiuneZi(bool interventie);

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_pagini;
    QLabel *m_eroare;
    QLabel *m_antet;
    kit::ButonInterval *m_perioada;
};
