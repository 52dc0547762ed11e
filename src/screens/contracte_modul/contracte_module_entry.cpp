/*
 * Keeps a waiting page, an error card and a dashboard in one stacked layout and signs in before
 * the dashboard is built. The first show starts _bridgeLogin, and the card's retry button runs the
 * same coroutine again. The coroutine only sets m_loading and m_eroare, then calls _arata, which
 * picks the page from those two fields.
 */
#include "screens/contracte_modul/contracte_module_entry.h"
#include "widgets/iesire_pagina.h"

#include "foundation/api_errors.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/sesiune/auth_provider.h"
#include "screens/contracte_modul/dashboard_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoEntry(0x3F, 0x51, 0xB5);

} // namespace

ContracteModuleEntry::ContracteModuleEntry(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"contracteModuleEntry"_s);
    m_stiva = new QStackedLayout(this);
    m_incarcare = kit::paginaInel(this, u"Conectare la serviciul Contracte..."_s);
    m_incarcare->setObjectName(u"incarcareContracte"_s);
    m_stiva->addWidget(m_incarcare);

    m_card = new QWidget(this);
    m_card->setObjectName(u"cardEroareContracte"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_card, kit::Suprafata::pagina);
    auto *l = new QVBoxLayout(m_card);
    l->setContentsMargins(0, 0, 0, 0);
    kit::BaraEcran bara = kit::baraEcran(u"Modul Contracte"_s, m_card, kIndigoEntry);
    // Back to the page below, or to the menu when the entry was opened without one.
    QObject::disconnect(bara.inapoi, &QToolButton::clicked, nullptr, nullptr);
    // The disconnect above drops whatever was already connected to the click, so this is the one
    // way out that the button triggers.
    kit::laIesire(bara.inapoi);
    l->addWidget(bara.bara);
    // The kit's error page, narrowed, with this module's icon and heading above the text.
    const kit::PaginaEroare eroare = kit::paginaEroare(m_card, 0, [this] { kit::ruleazaFundal(_bridgeLogin()); });
    eroare.pagina->setMaximumWidth(480);
    auto *lc = qobject_cast<QVBoxLayout *>(eroare.pagina->layout());
    lc->setSpacing(12);
    auto *icon = new QLabel(eroare.pagina);
    icon->setPixmap(kit::pixmapPictograma(u"error_outline"_s, QColor(0xB7, 0x1C, 0x1C), 48));
    icon->setAlignment(Qt::AlignCenter);
    icon->setMinimumHeight(56);
    // Position 1 puts the icon after the page's first layout item and pushes the rest down; the
    // heading then goes in at 2, right under the icon.
    lc->insertWidget(1, icon);
    auto *titlu = new QLabel(u"Nu m-am putut conecta la serviciul Contracte"_s, eroare.pagina);
    titlu->setObjectName(u"titluEroareContracte"_s);
    titlu->setAlignment(Qt::AlignCenter);
    titlu->setWordWrap(true);
    titlu->setStyleSheet(u"font-size:16px;font-weight:bold;"_s);
    lc->insertWidget(2, titlu);
    m_textEroare = eroare.text;
    m_textEroare->setObjectName(u"textEroareContracte"_s);
    kit::ton(m_textEroare, kit::Ton::normal);
    eroare.reincearca->setObjectName(u"reincearcaContracte"_s);
    kit::butonInCuloare(eroare.reincearca, QColor(0x3F51B5));
    l->addWidget(eroare.pagina, 1, Qt::AlignHCenter);
    m_stiva->addWidget(m_card);
    m_stiva->setCurrentWidget(m_incarcare);
}

void ContracteModuleEntry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pornit)
        return;
    // Set before the timer fires, so hiding and showing the widget again cannot start a second
    // sign-in.
    m_pornit = true;
    // The zero timer lets the show event finish first. With this as its context object, the call
    // is dropped if the widget is destroyed before then.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_bridgeLogin()); });
}

QCoro::Task<> ContracteModuleEntry::_bridgeLogin()
{
    // The widget may be destroyed while the coroutine is suspended; this pointer then turns null
    // and is checked before any member is used again.
    QPointer<ContracteModuleEntry> self(this);
    const std::optional<UserSession> session = authProvider().state().session;
    contracte::ContracteAdminService &admin = contracte::ContracteAdminService::_instance();
    if (!session) {
        m_loading = false;
        m_eroare = u"Sesiune VERIDAN3 lipsă"_s;
        _arata();
        co_return;
    }
    // A token already held for this session leads straight to the dashboard, without the waiting
    // page.
    if (admin.areTokenPentru(session->token)) {
        m_loading = false;
        m_eroare.reset();
        _arata();
        co_return;
    }
    m_loading = true;
    m_eroare.reset();
    _arata();
    // The message stays in a local until the check on self, since writing m_eroare directly from
    // the handler could touch a destroyed widget.
    std::optional<QString> eroare;
    try {
        co_await admin.ensureLoggedIn(session->token, session->judetCod);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return;
    m_loading = false;
    m_eroare = eroare;
    _arata();
}

// Loading takes precedence over an error, and the dashboard appears only when neither holds. It is
// built on the first success and reused afterwards.
void ContracteModuleEntry::_arata()
{
    if (m_loading) {
        m_stiva->setCurrentWidget(m_incarcare);
        return;
    }
    if (m_eroare) {
        m_textEroare->setText(*m_eroare);
        m_stiva->setCurrentWidget(m_card);
        return;
    }
    if (!m_dashboard) {
        m_dashboard = new DashboardScreen(this);
        m_stiva->addWidget(m_dashboard);
    }
    m_stiva->setCurrentWidget(m_dashboard);
}
