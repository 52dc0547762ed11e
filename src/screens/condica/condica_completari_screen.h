#pragma once

#include "core/condica/condica_logica.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Every fill the wizard wrote in the year, grouped into operations (newest first), with
// the cancellation of a whole operation, of the rows a search leaves, or of one teacher.
class CompletariScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompletariScreen)
public:
    explicit CompletariScreen(int idAnScolar, QWidget *parent = nullptr);
    ~CompletariScreen() override;

    const QList<condica_admin::Operatie> &operatii() const { return m_operatii; }
    bool anulare() const { return m_anulare; }
    QCoro::Task<> _load();
    QCoro::Task<> _anuleaza(QList<QJsonObject> randuri, bool intreaga);

    static constexpr int kLot = 4;

private:
    void _deseneaza();
    void _deseneazaProgres();
    QWidget *_cardOperatie(const condica_admin::Operatie &op, QWidget *parent);

    int m_idAn;
    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    QList<condica_admin::Operatie> m_operatii;
    QString m_cautare;
    bool m_anulare = false;
    int m_gata = 0;
    int m_total = 0;
    int m_cerere = 0;

    QToolButton *m_reincarca;
    QWidget *m_progresBox;
    QProgressBar *m_progres;
    QLabel *m_progresText;
    QStackedWidget *m_pagini;
    QLabel *m_eroareText;
    QLabel *m_gol;
    QVBoxLayout *m_lista;
};
