/*
 * Declares the services screen, which keeps its list, loading flag and error together in Stare, so
 * that drawing depends on one state that callers can read but not change through stare().
 */
#pragma once

#include "models/contracte_models.h"
#include "widgets/cereri_noi.h"

#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QToolButton;
namespace contracte_ui {
class PaginiLista;
} // namespace contracte_ui
namespace kit {
class DialogSalvare;
} // namespace kit

// The dashboard's "Servicii": the billable services with their unit and price, and their form.
class ServiciiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiciiScreen)
public:
    explicit ServiciiScreen(QWidget *parent = nullptr);
    ~ServiciiScreen() override;

    struct Stare
    {
        QList<Serviciu> servicii;
        // Starts as true so the first draw, made before any read, shows loading and not an empty
        // list.
        bool loading = true;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca();
    kit::DialogSalvare *_formular(std::optional<Serviciu> serviciu);

private:
    void _construiesteLista();

    Stare m_stare;
    kit::CereriNoi m_cereri;
    contracte_ui::PaginiLista *m_pagini = nullptr;
    QToolButton *m_plus = nullptr;
};
