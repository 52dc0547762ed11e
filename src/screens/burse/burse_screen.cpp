#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/burse/burse_logica.h"
#include "core/providers/an_scolar_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

std::optional<UserSession> sesiuneBurse()
{
    return authProvider().state().session;
}

QList<QJsonObject> mapuriBurse(const QJsonValue &lista)
{
    QList<QJsonObject> mapuri;
    for (const QJsonValue &v : lista.toArray())
        mapuri << v.toObject();
    return mapuri;
}

} // namespace

BurseScreen::BurseScreen(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new VeridanAppBar(u"Burse școlare"_s, this));
    m_corp = new QVBoxLayout;
    layout->addLayout(m_corp, 1);
    _reconstruieste();
    // The school years' holder is loaded when the main menu left it empty.
    AnScolarNotifier &ani = anScolarProvider();
    if (ani.state().ani.isEmpty() && !ani.state().isLoading)
        kit::ruleazaFundal(ani.load());
    kit::ruleazaFundal(_initData());
}

BurseScreen::~BurseScreen() = default;

QStringList BurseScreen::etichetaTaburi()
{
    return {u"Burse acordate"_s, u"Absențe (catalog)"_s, u"Date personale"_s, u"Introducere date"_s,
            u"Valori burse"_s,   u"XML Trezorerie"_s,    u"Stat plată"_s,     u"Verificare"_s};
}

QCoro::Task<> BurseScreen::_initData()
{
    QPointer self(this);
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _reconstruieste();
    const std::optional<UserSession> sesiune = sesiuneBurse();
    if (!sesiune) {
        m_stare.incarca = false;
        m_stare.eroare = u"Sesiune expirată."_s;
        _reconstruieste();
        co_return;
    }
    try {
        ArgBurse args{sesiune->idUnitate, sesiune->idJudet, {}, {}, {}, {}, {}, {}};
        const QJsonObject data = co_await ApiService::instance().getBurse(u"ani_luni"_s, args);
        if (!self)
            co_return;
        m_stare.ani = mapuriBurse(data.value(u"ani"_s));
        m_stare.anSelectat = m_stare.ani.isEmpty()
            ? std::nullopt
            : std::optional<int>(m_stare.ani.first().value(u"id_anul"_s).toInt());
        m_stare.incarca = false;
    } catch (...) {
        if (!self)
            co_return;
        m_stare.incarca = false;
        m_stare.eroare = burse::mesajEroare(std::current_exception());
        _reconstruieste();
        co_return;
    }
    _reconstruieste();
    kit::ruleazaFundal(_loadLookups());
    if (m_stare.anSelectat)
        kit::ruleazaFundal(_loadBurse());
}

QCoro::Task<> BurseScreen::_loadLookups()
{
    QPointer self(this);
    try {
        const QJsonObject data = co_await ApiService::instance().getBurse(u"lookups"_s);
        if (!self)
            co_return;
        m_stare.banci = mapuriBurse(data.value(u"banci"_s));
        m_stare.tipuri = mapuriBurse(data.value(u"tip_burse"_s));
        m_stare.facilitati.clear();
        for (const QJsonValue &v : data.value(u"facilitati"_s).toArray())
            m_stare.facilitati.insert(v.toVariant().toString());
    } catch (...) {
        // Without lookups the optional controls stay hidden; nothing to tell the user.
    }
}

QCoro::Task<> BurseScreen::_loadBurse()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = sesiuneBurse();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    const quint64 cerere = ++m_cerereAcordate;
    m_stare.incarcaAcordate = true;
    try {
        ArgBurse args{sesiune->idUnitate, sesiune->idJudet, *m_stare.anSelectat, m_stare.lunaSelectata, {}, {}, {}, {}};
        const QJsonObject data = co_await ApiService::instance().getBurse(u"lista"_s, args);
        if (!self || cerere != m_cerereAcordate)
            co_return;
        m_stare.burseAcordate = mapuriBurse(data.value(u"burse"_s));
        m_stare.totalAcordate = data.value(u"total_valoare"_s).toDouble();
        m_stare.incarcaAcordate = false;
    } catch (...) {
        if (!self || cerere != m_cerereAcordate)
            co_return;
        m_stare.incarcaAcordate = false;
        kit::snack(this, u"Eroare burse: "_s + burse::mesajEroare(std::current_exception()), QColor(0xFFD32F2F));
    }
}

void BurseScreen::alegeAn(int an)
{
    m_stare.anSelectat = an;
    m_stare.lunaSelectata = 0;
    m_stare.burseAcordate.clear();
    m_stare.totalAcordate = 0;
    if (m_luni)
        m_luni->setCurrentIndex(0);
    kit::ruleazaFundal(_loadBurse());
}

void BurseScreen::alegeLuna(int luna)
{
    m_stare.lunaSelectata = luna;
    kit::ruleazaFundal(_loadBurse());
}

void BurseScreen::_iesire()
{
    Router &router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(u"/meniu"_s);
}

QWidget *BurseScreen::_bara()
{
    auto *bara = new QWidget(this);
    auto *rand = new QHBoxLayout(bara);
    rand->addWidget(new QLabel(u"An:"_s, bara));
    m_ani = new QComboBox(bara);
    m_ani->setObjectName(u"burseAn"_s);
    if (m_stare.ani.isEmpty())
        m_ani->addItem(u"—"_s);
    for (const QJsonObject &an : m_stare.ani)
        m_ani->addItem(QString::number(an.value(u"id_anul"_s).toInt()), an.value(u"id_anul"_s).toInt());
    if (m_stare.anSelectat)
        m_ani->setCurrentIndex(std::max(0, m_ani->findData(*m_stare.anSelectat)));
    connect(m_ani, &QComboBox::activated, this, [this](int index) {
        const QVariant an = m_ani->itemData(index);
        if (an.isValid())
            alegeAn(an.toInt());
    });
    rand->addWidget(m_ani);
    rand->addWidget(new QLabel(u"Luna:"_s, bara));
    m_luni = new QComboBox(bara);
    m_luni->setObjectName(u"burseLuna"_s);
    m_luni->addItem(u"Toate"_s, 0);
    for (int luna = 1; luna <= 12; ++luna)
        m_luni->addItem(burse::numeLuna(luna), luna);
    m_luni->setCurrentIndex(m_stare.lunaSelectata);
    connect(m_luni, &QComboBox::activated, this, [this](int index) { alegeLuna(m_luni->itemData(index).toInt()); });
    rand->addWidget(m_luni);
    rand->addStretch(1);
    auto *iesire = new QPushButton(u"Ieșire"_s, bara);
    connect(iesire, &QPushButton::clicked, this, &BurseScreen::_iesire);
    rand->addWidget(iesire);
    return bara;
}

void BurseScreen::_reconstruieste()
{
    if (m_continut) {
        m_continut->hide();
        m_continut->deleteLater();
    }
    m_ani = nullptr;
    m_luni = nullptr;
    m_taburi = nullptr;
    if (m_stare.incarca) {
        m_continut = kit::paginaIncarcare(this);
    } else if (!m_stare.eroare.isEmpty()) {
        kit::PaginaEroare eroare = kit::paginaEroare(this, 48, [this] { kit::ruleazaFundal(_initData()); });
        eroare.text->setText(m_stare.eroare);
        m_continut = eroare.pagina;
    } else {
        m_continut = new QWidget(this);
        auto *col = new QVBoxLayout(m_continut);
        col->addWidget(_bara());
        m_taburi = new QTabBar(m_continut);
        m_taburi->setObjectName(u"burseTaburi"_s);
        m_taburi->setUsesScrollButtons(true);
        m_taburi->setExpanding(false);
        for (const QString &eticheta : etichetaTaburi())
            m_taburi->addTab(eticheta);
        col->addWidget(m_taburi);
        auto *inLucru = new QLabel(u"Această secțiune va fi disponibilă în curând."_s, m_continut);
        inLucru->setAlignment(Qt::AlignCenter);
        inLucru->setStyleSheet(u"color: #757575; margin: 32px;"_s);
        col->addWidget(inLucru, 1);
    }
    m_corp->addWidget(m_continut);
}
