#pragma once

#include "widgets/cereri_noi.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

// The book over the hub's period: its records (signatures, interventions) and its fills
// (absences, leave, the unit's holidays), with one teacher's fill cancelled from here.
class SituatieCondicaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieCondicaScreen)
public:
    SituatieCondicaScreen(int idAnScolar, QString dataStart, QString dataStop, QWidget *parent = nullptr);
    ~SituatieCondicaScreen() override;

    QCoro::Task<> _load();
    QCoro::Task<> _anuleazaMotivare(QJsonObject rand, QString cine);
    QString _num(const QString &cnp) const;
    std::optional<QString> _vacanta(const QJsonValue &zi) const;
    kit::ListaCarduri *lista() const { return m_lista; }

private:
    void _deseneaza();

    int m_idAn;
    QString m_de;
    QString m_pana;
    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    QList<QJsonObject> m_inregistrari;
    QList<QJsonObject> m_motivari;
    QHash<QString, QString> m_nume;   // a teacher's name by CNP
    QJsonObject m_zileVacanta;
    kit::CereriNoi m_cereri;

    QStackedWidget *m_pagini;
    QLabel *m_eroareText;
    QLabel *m_vacanta;
    kit::ListaCarduri *m_lista;
    // Each row's fill that may be cancelled, and whose it is.
    QList<std::optional<std::pair<QJsonObject, QString>>> m_anulari;
};
