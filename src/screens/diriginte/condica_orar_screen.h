#pragma once

#include "core/diriginte/condica_orar.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

// The class's weekly timetable as the secretariat loaded it into the attendance book,
// read-only, Monday to Friday, with its export as a one-page PDF grid.
class CondicaOrarScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaOrarScreen)
public:
    explicit CondicaOrarScreen(QWidget *parent = nullptr);

    struct Stare
    {
        bool loading = true;
        std::optional<QString> eroare;
        std::optional<CondicaOrar> orar;
    };
    const Stare &stare() const { return m_stare; }
    int ziSelectata() const;
    void selecteazaZi(int index);

    void incarca();
    void exportaPdf();
    // The path of the last file written.
    const QString &ultimulFisier() const { return m_ultimulFisier; }

Q_SIGNALS:
    void incarcat();
    void exportTerminat();

private:
    QCoro::Task<> _incarca();
    void _buildBody();
    QWidget *_buildZi(const QString &zi, QWidget *parent);
    QWidget *_slotCard(const CondicaSlot &slot, QWidget *parent);

    Stare m_stare;
    quint64 m_cerere = 0;
    QString m_ultimulFisier;
    QToolButton *m_pdf = nullptr;
    QToolButton *m_reincarca = nullptr;
    QTabBar *m_zile = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QVBoxLayout *m_continut = nullptr;
    QStackedWidget *m_paginiZile = nullptr;
};
