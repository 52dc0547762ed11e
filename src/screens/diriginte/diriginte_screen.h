#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTabBar;
class QVBoxLayout;

namespace kit {
class BaraTaburi;
}

// The form tutor's class screen: nine tabs under the "Diriginte" bar. A tab's page is built
// when it is shown and dropped when the tutor moves on, unless its entry keeps it alive
// while hidden; a reply for a dropped page finds no page and is ignored.
class DiriginteScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiriginteScreen)
public:
    // One tab of the strip. Adding a tab is one entry in `taburi()`.
    struct Tab
    {
        QString eticheta;
        QString icon;                                   // a Material Icons name
        std::function<QWidget *(QWidget *parent)> creeaza;
        bool pastreazaAscuns = false;                   // kept while another tab is shown
    };
    static const QList<Tab> &taburi();

    explicit DiriginteScreen(QWidget *parent = nullptr);
    // The frame over other tabs (tests).
    DiriginteScreen(QList<Tab> taburi, QWidget *parent);

    int tabCurent() const { return m_curent; }
    void selecteaza(int index);
    // The page of the selected tab.
    QWidget *pagina() const { return m_pagini.value(m_curent); }
    QTabBar *bara() const;

Q_SIGNALS:
    void tabSchimbat(int index);

private:
    QList<Tab> m_taburi;
    kit::BaraTaburi *m_strip = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QList<QPointer<QWidget>> m_pagini;
    int m_curent = -1;
};
