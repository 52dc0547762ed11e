#pragma once

#include "core/condica/condica_logica.h"
#include "widgets/cereri_noi.h"

#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
}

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
    kit::ListaCarduri *lista() const { return m_carduri; }
    bool anulare() const { return m_anulare; }
    QCoro::Task<> _load();
    QCoro::Task<> _anuleaza(QList<QJsonObject> randuri, bool intreaga);

    static constexpr int kLot = 4;

private:
    void _deseneaza();
    void _deseneazaProgres();
    void _randuriOperatie(const condica_admin::Operatie &op, QList<kit::RandCard> &randuri);
    void _actiune(int rand, const QString &cheie);

    // What a list row cancels: an operation's rows a search leaves (`operatie` its key, for
    // unfolding), or one teacher's row.
    struct RandCompletari
    {
        QList<QJsonObject> randuri;
        bool intreaga = false;
        QString operatie;
    };

    int m_idAn;
    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    QList<condica_admin::Operatie> m_operatii;
    QString m_cautare;
    bool m_anulare = false;
    int m_gata = 0;
    int m_total = 0;
    kit::CereriNoi m_cereri;

    QToolButton *m_reincarca;
    QWidget *m_progresBox;
    QProgressBar *m_progres;
    QLabel *m_progresText;
    QStackedWidget *m_pagini;
    QLabel *m_eroareText;
    QLabel *m_gol;
    kit::ListaCarduri *m_carduri;
    QList<RandCompletari> m_randuri;
    QSet<QString> m_deschise;   // the unfolded operations, by their first row's id
};
