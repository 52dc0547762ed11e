#pragma once

#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

// The unit's legal holidays of a school year: listed, added from a name and a range of
// days, deleted.
class SarbatoriScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SarbatoriScreen)
public:
    explicit SarbatoriScreen(int idAnScolar, QWidget *parent = nullptr);
    ~SarbatoriScreen() override;

    const QList<QJsonObject> &sarbatori() const { return m_sarbatori; }
    kit::ListaCarduri *lista() const { return m_lista; }
    QCoro::Task<> _load();
    QCoro::Task<> _adauga();
    QCoro::Task<> _sterge(int id);

private:
    void _deseneaza();

    int m_idAn;
    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    QList<QJsonObject> m_sarbatori;
    kit::CereriNoi m_cereri;

    QStackedWidget *m_pagini;
    QLabel *m_mesaj;
    kit::ListaCarduri *m_lista;
};
