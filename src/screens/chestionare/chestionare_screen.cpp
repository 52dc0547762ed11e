/*
 * Builds the teacher's page for tests and questionnaires: a title bar with two actions above a
 * strip of three tabs. All the building happens in the constructor; afterwards two connections
 * remain, the gear that opens the disciplines and chapters as a page of their own, and the tab
 * change that tells the launches screen when a different tab is on show.
 */
#include "screens/chestionare/chestionare_screen.h"

#include "screens/chestionare/teste_biblioteca_screen.h"
#include "screens/chestionare/teste_creare_screen.h"
#include "screens/chestionare/teste_discipline_screen.h"
#include "screens/chestionare/teste_lansare_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/deschide_pagina.h"
#include "widgets/pictograme.h"
#include "widgets/report_ai_action.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChestionareScreen::ChestionareScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"chestionareScreen"_s);

    kit::BaraEcran bara = kit::baraEcran(u"Chestionare"_s, this);
    bara.layout->addWidget(new ReportAiAction(u"Chestionare AI"_s, bara.bara));
    auto *setari = new QToolButton(bara.bara);
    setari->setObjectName(u"disciplineCapitole"_s);
    setari->setIcon(kit::pictograma(u"settings"_s, Qt::white, 22));
    setari->setToolTip(u"Discipline & Capitole"_s);
    setari->setAccessibleName(u"Discipline & Capitole"_s);
    setari->setAutoRaise(true);
    setari->setCursor(Qt::PointingHandCursor);
    // The lambda captures nothing of this page: kit::deschide hands the new screen its parent.
    connect(setari, &QToolButton::clicked, this,
            [] { kit::deschide([](QWidget *parent) { return new TesteDisciplineScreen(parent); }); });
    bara.layout->addWidget(setari);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    // The strip continues the bar; each tab's icon stands over its 12-point label.
    kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::bara);
    aspect.iconSus = true;
    aspect.puncte = 12;
    m_taburi = new kit::PaginiTaburi(aspect, this);
    m_taburi->setObjectName(u"taburiChestionare"_s);
    m_taburi->tabBar()->setExpanding(true);
    m_taburi->setIconSize(QSize(20, 20));

    m_taburi->addTab(new TesteCreareScreen(true, m_taburi), kit::pictograma(u"add_circle_outline"_s, Qt::white, 20),
                     u"Creare"_s);
    m_taburi->addTab(new TesteBibliotecaScreen(m_taburi), kit::pictograma(u"local_library"_s, Qt::white, 20),
                     u"Bibliotecă"_s);
    auto *lansare = new TesteLansareScreen(m_taburi);
    // The index comes from addTab, so the comparison below still holds if a tab is put in before
    // this one.
    const int tabLansare = m_taburi->addTab(lansare, kit::pictograma(u"send"_s, Qt::white, 20), u"Lansare"_s);
    // The launches start again each time their tab is chosen.
    connect(m_taburi, &QTabWidget::currentChanged, lansare, [lansare, tabLansare](int index) {
        // Moving between the other two tabs calls lasa() as well, so it must bear repeated calls.
        // The connection is made after the tabs are added, so the first tab becoming current
        // during the building does not reach it.
        if (index != tabLansare)
            lansare->lasa();
    });
    root->addWidget(m_taburi, 1);
}
