#pragma once

#include "core/scoli_tabs.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QTabBar;
class QVariantAnimation;

// The header line of one school's section: the school icon and the name, indigo.
QWidget *antetScoala(const QString &name, QWidget *parent);

// A teacher's list one school at a time: one tab per school over a coloured band. With
// fewer than two schools only the caller's unfiltered view is shown, without tabs.
class TaburiScoli final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaburiScoli)
public:
    // The content of one school (an id) or of all schools (no id).
    using Continut = std::function<QWidget *(std::optional<int> idScoala, QWidget *parent)>;

    TaburiScoli(QList<ScoalaTab> scoli, Continut continut, std::optional<QColor> banda = std::nullopt,
                QWidget *parent = nullptr);

    // Builds every page again; the same schools in the same order keep the selected tab.
    void reconstruieste(QList<ScoalaTab> scoli, std::optional<QColor> banda = std::nullopt);

    const QString &cheie() const { return m_cheie; }
    int tabSelectat() const;
    // The page shown now (the unfiltered view when there are no tabs).
    QWidget *paginaCurenta() const;
    QTabBar *tabBar() const { return m_tabs; }

private:
    void _seteazaBanda(const QColor &culoare);

    Continut m_continut;
    QString m_cheie;
    QWidget *m_banda = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QVariantAnimation *m_animatie = nullptr;
    QColor m_culoare;
};
