/*
 * Builds the accounting home as two tabs, the register of projects and the personal works, and
 * lets a tab change through once the works' leave guard agrees. It supplies its base class with
 * the list of years in _citeste() and the page under them in _redeseneaza(). m_stare.tab is the
 * tab that counts, and the tab widget is made to follow it.
 */
#include "screens/contabilitate/contabilitate_screen.h"

#include "core/api_service.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "screens/mru/lucrari_an_ui.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/pictograme.h"
#include "widgets/veridan_app_bar.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ContabilitateScreen::ContabilitateScreen(QWidget *parent) : EcranLucrariAn(parent)
{
    setObjectName(u"contabilitateScreen"_s);
    m_bara = new VeridanAppBar(u"Contabilitate"_s, this);
    auto *outer = kit::coloanaCuBara(this, m_bara);
    m_taburi = new kit::PaginiTaburi(kit::LocTaburi::bara, this);
    m_taburi->setObjectName(u"taburiContabilitate"_s);
    m_taburi->setIconSize(QSize(20, 20));

    m_proiecte = new ProiectePanou(m_taburi);
    const QColor albastru(rapoarte_ui::kAlbastru);
    m_taburi->addTab(m_proiecte, kit::pictograma(u"account_tree"_s, albastru, 20), u"Proiecte"_s);
    auto *lucrari = new QWidget(m_taburi);
    lucrari->setObjectName(u"tabLucrari"_s);
    m_layout = new QVBoxLayout(lucrari);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The works must stay the second tab: _lucrariInFata() recognises them by index 1.
    m_taburi->addTab(lucrari, kit::pictograma(u"assignment"_s, albastru, 20), u"Lucrări personale"_s);
    connect(m_taburi, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != m_stare.tab)
            schimbaTabul(tab);
    });
    outer->addWidget(m_taburi, 1);
    _redeseneaza();
}

ContabilitateScreen::~ContabilitateScreen() = default;

QCoro::Task<> ContabilitateScreen::_citeste()
{
    // The screen may be destroyed while the request runs; the pointer then turns null and the
    // reply is dropped.
    QPointer<ContabilitateScreen> self(this);
    QList<QJsonObject> ani = co_await ApiService::instance().mruAni();
    if (self)
        m_stare.an.seteazaAni(std::move(ani));
}

QCoro::Task<> ContabilitateScreen::schimbaTabul(int tab)
{
    QPointer<ContabilitateScreen> self(this);
    {
        // The works stay in front until their guard lets them go.
        const QSignalBlocker blocat(m_taburi);
        m_taburi->setCurrentIndex(m_stare.tab);
    }
    // m_stare.tab still holds the tab being left, so _lucrariInFata() answers for that one during
    // the wait. A click from tab 1 to tab 0 puts the bar back on 1, asks, and moves to 0 on a yes.
    const bool poate = co_await _poatePleca();
    if (!self || !poate)
        co_return;
    m_stare.tab = tab;
    const QSignalBlocker blocat(m_taburi);
    m_taburi->setCurrentIndex(tab);
}

void ContabilitateScreen::_redeseneaza()
{
    _paginaAn(true, [this](const lucrari_an::PaginaAn &an) { an.coloana->addWidget(_panouLucrari(an.pagina), 1); });
}
