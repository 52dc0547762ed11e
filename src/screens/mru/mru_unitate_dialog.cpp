/*
 * Lays a dimmed overlay with a centred panel over the parent window and keeps three tabs for one
 * unit. The data tab is built once, while the other two tabs are hosts whose page _paginiUnitate
 * swaps when creata brings an id. The data tab reports back through salvat and creata, which mark
 * the dialog as changed, and rezultat turns that mark into the id sent with inchis. The user's
 * ways out pass through _cereInchidere, which settles unsaved edits before close(), and closeEvent
 * does the reporting.
 */
#include "screens/mru/mru_unitate_dialog.h"

#include "core/app_theme.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_cont.h"
#include "screens/mru/mru_unitate_date.h"
#include "screens/mru/mru_unitate_structuri.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Gives a tab host with an empty layout. _paginiUnitate and pagina() rely on item 0 of that layout
// being the current page.
QWidget *gazdaTabUnitate(QTabWidget *taburi)
{
    auto *g = new QWidget(taburi);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    return g;
}

} // namespace

MruUnitateDialog::MruUnitateDialog(std::optional<int> idUnitateSc, QWidget *fereastra, bool inchidereAfara)
    : QWidget(fereastra), m_id(idUnitateSc), m_inchidereAfara(inchidereAfara)
{
    setObjectName(u"mruUnitateDialog"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_panou = new QFrame(this);
    m_panou->setObjectName(u"panouUnitate"_s);
    m_panou->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_panou, kit::Suprafata::card);
    auto *col = new QVBoxLayout(m_panou);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *cap = new QHBoxLayout;
    cap->setContentsMargins(20, 12, 10, 6);
    m_titlu = mru_ui::text({}, m_panou, u"font-size:18px;font-weight:bold;"_s, u"titluUnitate"_s);
    cap->addWidget(m_titlu, 1);
    auto *x = new QToolButton(m_panou);
    x->setObjectName(u"inchide"_s);
    x->setAutoRaise(true);
    x->setIcon(mru_ui::icon(u"close"_s));
    x->setToolTip(u"Închide"_s);
    connect(x, &QToolButton::clicked, this, &MruUnitateDialog::_cereInchidere);
    cap->addWidget(x);
    col->addLayout(cap);

    m_taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, m_panou);
    m_taburi->setObjectName(u"taburiUnitate"_s);

    // The tab's callbacks hold a QPointer, so one that runs after the dialog is destroyed does
    // nothing.
    QPointer<MruUnitateDialog> eu(this);
    m_date = new TabDateUnitate(
        m_id.value_or(0),
        [eu] {
            if (eu)
                eu->salvat();
        },
        [eu](int id) {
            if (eu)
                eu->creata(id);
        },
        m_taburi);
    m_gazdaStructuri = gazdaTabUnitate(m_taburi);
    m_gazdaCont = gazdaTabUnitate(m_taburi);
    m_taburi->addTab(m_date, mru_ui::icon(u"apartment"_s, AppTheme::primary), u"Date unitate"_s);
    m_taburi->addTab(m_gazdaStructuri, mru_ui::icon(u"account_tree"_s, AppTheme::primary), u"Structuri"_s);
    m_taburi->addTab(m_gazdaCont, mru_ui::icon(u"manage_accounts"_s, AppTheme::primary), u"Contul unității"_s);
    col->addWidget(m_taburi, 1);
    // Runs after the title and both hosts exist, because it writes to all three.
    _paginiUnitate();

    // The overlay is in no layout of the window, so it follows the window's size through this
    // filter. The window must not be null: it is used here and in _aseaza.
    fereastra->installEventFilter(this);
    _aseaza();
    // A child added to a window that is already visible stays hidden until shown. Raising puts it
    // above its siblings, and the focus brings Escape to keyPressEvent.
    show();
    raise();
    setFocus();
}

MruUnitateDialog::~MruUnitateDialog()
{
    // The pointer is null when pazestePagina was not called or the guard is already destroyed, and
    // deleting null does nothing.
    delete m_gardaPagina;
}

bool MruUnitateDialog::modificat() const
{
    return !_gardi().isEmpty();
}

void MruUnitateDialog::pazestePagina(QWidget *deschizator)
{
    QPointer<MruUnitateDialog> eu(this);
    // The edits are looked up when the guard asks, not when it is set up, and a destroyed dialog
    // counts as having none.
    m_gardaPagina = new kit::GardaModificari(deschizator, [eu] { return eu && eu->modificat(); });
    m_gardaPagina->setSalvare([eu]() -> QCoro::Task<bool> {
        // The list holds QPointers because a tab's guard can be destroyed while the saves are
        // awaited.
        QList<QPointer<kit::GardaModificari>> gardi;
        if (eu)
            gardi = eu->_gardi();
        co_return co_await kit::salveazaToate(std::move(gardi));
    });
}

QList<QPointer<kit::GardaModificari>> MruUnitateDialog::_gardi() const
{
    QList<QPointer<kit::GardaModificari>> gardi;
    for (kit::GardaModificari *g : kit::gardiModificate({const_cast<MruUnitateDialog *>(this)}))
        gardi.append(g);
    return gardi;
}

void MruUnitateDialog::_cereInchidere()
{
    if (!modificat()) {
        close();
        return;
    }
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    kit::ruleazaFundal([](QPointer<MruUnitateDialog> eu) -> QCoro::Task<> {
        const bool poate = co_await kit::intreabaPlecareDin(eu);
        // The dialog may have been destroyed while the question was open.
        if (eu && poate)
            eu->close();
    }(this));
}

std::optional<int> MruUnitateDialog::rezultat() const
{
    // Opened on unit 7 and closed without a save, this gives nullopt; after salvat it gives 7. A
    // new unit for which creata(12) ran gives 12.
    return m_schimbat ? m_id : std::nullopt;
}

QWidget *MruUnitateDialog::pagina(int tab) const
{
    QWidget *g = tab == 1 ? m_gazdaStructuri : m_gazdaCont;
    QLayoutItem *item = g->layout()->itemAt(0);
    return item ? item->widget() : nullptr;
}

void MruUnitateDialog::salvat()
{
    m_schimbat = true;
}

void MruUnitateDialog::creata(int idUnitateSc)
{
    // Set before _paginiUnitate, which reads m_id for the title, the keys and the new pages.
    m_id = idUnitateSc;
    m_schimbat = true;
    _paginiUnitate();
}

// Pages keyed by kind and id: a new id gives fresh pages that load for it when first shown.
void MruUnitateDialog::_paginiUnitate()
{
    m_titlu->setText(m_id ? u"Unitatea de învățământ"_s : u"Unitate de învățământ nouă"_s);
    const auto pune = [this](QWidget *gazda, const QString &cheie, auto fabrica) {
        QWidget *vechi = gazda->layout()->count() ? gazda->layout()->itemAt(0)->widget() : nullptr;
        // An unchanged key keeps the page with what it has loaded. When a new unit gets id 12, the
        // key goes from "faraUnitateStructuri" to "s12" and the notice gives way to the real tab.
        if (vechi && vechi->objectName() == cheie)
            return;
        if (vechi) {
            // Taken out of the layout at once so that the new page becomes item 0. deleteLater
            // then keeps the old one alive until control is back in the event loop.
            gazda->layout()->removeWidget(vechi);
            vechi->hide();
            vechi->deleteLater();
        }
        QWidget *nou = nullptr;
        if (m_id) {
            nou = fabrica(gazda);
        } else {
            QLabel *l = mru_ui::text(u"Salvați întâi datele unității (fila „Date unitate”)."_s, gazda,
                                     u"color:#757575;"_s);
            l->setAlignment(Qt::AlignCenter);
            nou = l;
        }
        // The name doubles as the key that the next call compares.
        nou->setObjectName(cheie);
        gazda->layout()->addWidget(nou);
    };
    const QString id = m_id ? QString::number(*m_id) : QString();
    pune(m_gazdaStructuri, m_id ? u"s"_s + id : u"faraUnitateStructuri"_s,
         [this](QWidget *g) -> QWidget * { return new TabStructuri(*m_id, g); });
    pune(m_gazdaCont, m_id ? u"c"_s + id : u"faraUnitateCont"_s,
         [this](QWidget *g) -> QWidget * { return new TabContUnitate(*m_id, g); });
}

void MruUnitateDialog::_aseaza()
{
    QWidget *f = parentWidget();
    setGeometry(f->rect());
    // Leaves at least 24 pixels on each side while the window has room. In a 1000 by 600 window
    // the panel is 860 by 552 at (70, 24); below 48 pixels the size stops at 0 instead of going
    // negative.
    const int latime = std::max(0, std::min(860, width() - 48));
    const int inaltime = std::max(0, std::min(640, height() - 48));
    m_panou->setGeometry((width() - latime) / 2, (height() - inaltime) / 2, latime, inaltime);
}

bool MruUnitateDialog::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == parentWidget() && event->type() == QEvent::Resize)
        _aseaza();
    return QWidget::eventFilter(obj, event);
}

// The flag is set before the signal goes out, so a slot that closes the dialog again causes no
// second report.
void MruUnitateDialog::closeEvent(QCloseEvent *event)
{
    // Every way out reports, so a save is never followed by a stale list; the creation box
    // with the one-time password goes with the dialog.
    if (!std::exchange(m_raportat, true))
        Q_EMIT inchis(rezultat());
    QWidget::closeEvent(event);
}

void MruUnitateDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        _cereInchidere();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The base handler is not called, so the press stays accepted and does not travel on to the window
// beneath. Presses that the panel's children ignore arrive here too, which is why the position is
// checked.
void MruUnitateDialog::mousePressEvent(QMouseEvent *event)
{
    if (m_inchidereAfara && !m_panou->geometry().contains(event->position().toPoint()))
        _cereInchidere();
}

void MruUnitateDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 90));
}
