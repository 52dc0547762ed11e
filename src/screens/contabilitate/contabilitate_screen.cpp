#include "screens/contabilitate/contabilitate_screen.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "screens/mru/lucrari_an_ui.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/banda_an.h"
#include "widgets/pictograme.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/prima_afisare.h"

#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ContabilitateScreen::ContabilitateScreen(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { _porneste(); }); });
    setObjectName(u"contabilitateScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bara = new VeridanAppBar(u"Contabilitate"_s, this);
    outer->addWidget(m_bara);
    m_taburi = new QTabWidget(this);
    m_taburi->setObjectName(u"taburiContabilitate"_s);
    m_taburi->setDocumentMode(true);
    m_taburi->setIconSize(QSize(20, 20));
    m_proiecte = new ProiectePanou(m_taburi);
    const QColor albastru(rapoarte_ui::kAlbastru);
    m_taburi->addTab(m_proiecte, kit::pictograma(u"account_tree"_s, albastru, 20), u"Proiecte"_s);
    auto *lucrari = new QWidget(m_taburi);
    lucrari->setObjectName(u"tabLucrari"_s);
    m_layout = new QVBoxLayout(lucrari);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_taburi->addTab(lucrari, kit::pictograma(u"assignment"_s, albastru, 20), u"Lucrări personale"_s);
    connect(m_taburi, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != m_stare.tab)
            schimbaTabul(tab);
    });
    outer->addWidget(m_taburi, 1);
    _lucrari();
}

ContabilitateScreen::~ContabilitateScreen() = default;

kit::BandaAn *ContabilitateScreen::bandaAn() const
{
    return m_bandaAn;
}

kit::BandaAvertisment *ContabilitateScreen::bandaAvertisment() const
{
    return m_avertisment;
}

MruLucrariPanel *ContabilitateScreen::panouLucrari() const
{
    return m_lucrari;
}

QCoro::Task<> ContabilitateScreen::_porneste()
{
    QPointer<ContabilitateScreen> self(this);
    try {
        QList<QJsonObject> ani = co_await ApiService::instance().mruAni();
        if (!self)
            co_return;
        m_stare.an.seteazaAni(std::move(ani));
        m_stare.eroare.reset();
        m_stare.pornit = true;
    } catch (...) {
        if (!self)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
    }
    _lucrari();
}

QCoro::Task<bool> ContabilitateScreen::_poatePleca()
{
    if (m_stare.tab != 1 || !m_lucrari)
        co_return true;
    QPointer<MruLucrariPanel> panou = m_lucrari;
    co_return co_await panou->poatePleca();
}

QCoro::Task<> ContabilitateScreen::schimbaTabul(int tab)
{
    QPointer<ContabilitateScreen> self(this);
    {
        // The works stay in front until their guard lets them go.
        const QSignalBlocker blocat(m_taburi);
        m_taburi->setCurrentIndex(m_stare.tab);
    }
    const bool poate = co_await _poatePleca();
    if (!self || !poate)
        co_return;
    m_stare.tab = tab;
    const QSignalBlocker blocat(m_taburi);
    m_taburi->setCurrentIndex(tab);
}

QCoro::Task<> ContabilitateScreen::alegeAnul(int idAn)
{
    auto sarcina = lucrari_an::schimbaAnul(this, &m_stare.an, idAn, [this] { return _poatePleca(); },
                                     [this] { _lucrari(); }, m_bandaAn);
    co_await std::move(sarcina);
}

QCoro::Task<> ContabilitateScreen::reincarca()
{
    auto sarcina = lucrari_an::schimbaAnul(this, &m_stare.an, std::nullopt, [this] { return _poatePleca(); },
                                     [this] { _lucrari(); }, m_bandaAn);
    co_await std::move(sarcina);
}

void ContabilitateScreen::_lucrari()
{
    QWidget *pagina = nullptr;
    QPointer<ContabilitateScreen> self(this);
    const auto porneste = [self] {
        if (!self)
            return;
        self->m_stare.eroare.reset();
        self->m_stare.pornit = false;
        self->_lucrari();
        self->_porneste();
    };
    pagina = lucrari_an::paginaFaraAn(m_stare.eroare, m_stare.pornit, true, m_stare.an, porneste, this);
    if (!pagina) {
        const lucrari_an::PaginaAn an = lucrari_an::paginaAn(
            m_stare.an, this, [this](int id) { alegeAnul(id); }, [this] { reincarca(); }, this);
        pagina = an.pagina;
        m_bandaAn = an.banda;
        m_avertisment = an.avertisment;
        MruLucrariPanel::Intrari in = MruLucrariPanel::intrariAn(m_stare.an, this, [this](int idAn, int idLucrare) {
            m_stare.an.deschideInAltAn(idAn, idLucrare);
            _lucrari();
        });
        m_lucrari = new MruLucrariPanel(std::move(in), pagina);
        m_lucrari->setObjectName(m_stare.an.identitate(u"lucr"_s));
        an.coloana->addWidget(m_lucrari, 1);
    }
    rapoarte_ui::inlocuieste(m_layout, m_continut, pagina);
}
