/*
 * Builds one tab with a toolbar, a notice band and a read-only grid over the rows collected for a
 * work, and asks the server for them when it is first shown. A reply goes into m_date and into the
 * model; _redeseneaza then works out what is visible or enabled from m_date, m_incarca, m_eroare
 * and m_exporta. The search box is wired straight to the model and bypasses _redeseneaza. The
 * Excel export is a second path that asks the server for a workbook and leaves the loaded rows
 * alone.
 */
#include "screens/mru/mru_lucrari_date.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/lucrari/date_lucrare.h"
#include "core/lucrari/lucrari_texte.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/delegat_celula.h"
#include "widgets/linie_separare.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/pagini_stare.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;
using namespace lucrari;

TabDate::TabDate(int idLucrare, QString titlu, QWidget *parent)
    : QWidget(parent), m_idLucrare(idLucrare), m_titlu(std::move(titlu)), m_model(new DateLucrareModel(this))
{
    setObjectName(u"tabDate"_s);
    m_pagini = mru_lucrari::paginiTab(this);
    QVBoxLayout *c = m_pagini.c;
    auto *unelte = new QFrame(m_pagini.continut);
    kit::suprafata(unelte, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(unelte);
    m_total = new QLabel(unelte);
    m_total->setObjectName(u"totalDate"_s);
    m_total->setStyleSheet(u"font-weight:bold;"_s);
    h->addWidget(m_total);
    m_cauta = new QLineEdit(unelte);
    m_cauta->setObjectName(u"cautaDate"_s);
    m_cauta->setFixedWidth(300);
    m_cauta->setPlaceholderText(u"Caută (unitate, nume, CNP…)"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    connect(m_cauta, &QLineEdit::textChanged, m_model, &DateLucrareModel::cauta);
    h->addWidget(m_cauta);
    h->addStretch(1);
    m_descarca = mru_lucrari::butonPlin(u"Descarcă Excel (toate rândurile)"_s, u"download"_s, AppTheme::primary, unelte);
    m_descarca->setObjectName(u"descarcaExcel"_s);
    connect(m_descarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_excel()); });
    h->addWidget(m_descarca);
    auto *reincarca = new QToolButton(unelte);
    reincarca->setObjectName(u"reincarcaDate"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 20));
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setAutoRaise(true);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    h->addWidget(reincarca);
    c->addWidget(unelte);
    m_banda = new kit::TextInfasurat(m_pagini.continut);
    m_banda->setObjectName(u"bandaLimita"_s);
    m_banda->setWordWrap(true);
    kit::suprafata(m_banda, kit::Suprafata::info);
    m_banda->setStyleSheet(u"padding:8px;"_s);
    c->addWidget(m_banda);
    auto *sep = kit::linieSeparare(m_pagini.continut);
    c->addWidget(sep);
    // Shares the space below the line with the grid: both have stretch 1, and _redeseneaza shows
    // one of them at a time.
    m_gol = mru_lucrari::textGri(u"Nicio unitate nu a trimis încă date."_s, m_pagini.continut);
    m_gol->setObjectName(u"golDate"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    c->addWidget(m_gol, 1);
    // A view over the model: rows are painted as they scroll into view, never a widget a cell.
    m_grila = new QTableView(m_pagini.continut);
    m_grila->setObjectName(u"grilaDate"_s);
    m_grila->setModel(m_model);
    m_grila->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grila->setSelectionMode(QAbstractItemView::NoSelection);
    m_grila->setWordWrap(true);
    m_grila->setTextElideMode(Qt::ElideRight);
    m_grila->verticalHeader()->hide();
    m_grila->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grila->verticalHeader()->setDefaultSectionSize(36);
    // Fixed mode stops the user from dragging the columns, but setColumnWidth still works, which
    // is how _incarca applies the model's widths.
    m_grila->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grila->horizontalHeader()->setFixedHeight(46);
    kit::antetLaMarime(m_grila->horizontalHeader(), 11.5, u"padding:0 6px;"_s);
    // A work column's full caption, after the pointer has rested on its header.
    kit::tooltipAntetIntarziat(m_grila->horizontalHeader(), 500);
    kit::fontLaMarime(m_grila, 11.5);
    // Rows apart by a light line under each, no lines between the cells.
    m_grila->setShowGrid(false);
    // The cells' text 6 px in, wrapped over the lines the row holds, the last one elided.
    auto *celule = new kit::DelegatCelula(m_grila, 3);
    celule->setLinieJos(QColor(0xEE, 0xEE, 0xEE));
    m_grila->setItemDelegate(celule);
    // A wide or long table shows where it can be scrolled before any is tried.
    m_grila->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grila->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // By default a table view scrolls sideways a whole column at a time, which makes a column
    // wider than the view hard to read to its end.
    m_grila->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    c->addWidget(m_grila, 1);
    // m_incarca starts true and m_date empty, so this first pass hides the content and returns
    // early; the totals wait for a reply.
    _redeseneaza();
}

TabDate::~TabDate() = default;

void TabDate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reads the flag and clears it in one step: a show event also arrives on a later return to the
    // tab, and that must not load again.
    if (std::exchange(m_primaAfisare, false))
        kit::ruleazaFundal(_incarca());
}

QCoro::Task<> TabDate::_incarca()
{
    // Not a coroutine itself: it hands back the helper's task. The id is copied into the request
    // lambda, so making the request does not read the tab.
    return mru_lucrari::incarcaUltimul<QJsonObject>(
        this, m_cerere, m_incarca, m_eroare,
        [id = m_idLucrare] { return ApiService::instance().mruLucrareDate(id); },
        [this](const QJsonObject &date) {
            m_date = date;
            // The model gets its data before the widths are set, because the loop asks it for both
            // the column count and the width of column i.
            m_model->seteaza(date);
            for (int i = 0; i < m_model->columnCount(); ++i)
                m_grila->setColumnWidth(i, m_model->latime(i));
        },
        [this] { _redeseneaza(); });
}

QCoro::Task<> TabDate::_excel()
{
    // The tab can be closed while the download runs, so self is tested after the await and before
    // a member is written.
    QPointer<TabDate> self(this);
    m_exporta = true;
    _redeseneaza();
    QCoro::Task<> descarcare = mru_lucrari::descarcaExcel(
        this, [id = m_idLucrare] { return ApiService::instance().mruLucrareXlsx(id); },
        numeFisierDate(m_idLucrare, m_titlu));
    co_await std::move(descarcare);
    if (!self)
        co_return;
    m_exporta = false;
    _redeseneaza();
}

void TabDate::_redeseneaza()
{
    const bool eroare = m_pagini.arata(m_incarca, m_eroare, [this] { kit::ruleazaFundal(_incarca()); });
    // m_date outlives a reload, since nothing clears it, so its presence alone does not mean the
    // page may be shown.
    m_pagini.continut->setVisible(!m_incarca && !eroare && m_date);
    if (!m_date)
        return;
    m_total->setText(totalDate(*m_date));
    // Two separate facts from the reply: total_randuri enables the export, while the randuri array
    // below decides between the grid and the empty notice. A total of 0 keeps the button off.
    m_descarca->setEnabled(!m_exporta && intLucrare(m_date->value(u"total_randuri"_s)) != 0);
    kit::inelInButon(m_descarca, m_exporta, 16, Qt::white);
    const std::optional<QString> banda = bandaLimita(*m_date);
    m_banda->setVisible(banda.has_value());
    m_banda->setText(banda.value_or(QString()));
    const bool faraRanduri = m_date->value(u"randuri"_s).toArray().isEmpty();
    m_gol->setVisible(faraRanduri);
    m_grila->setVisible(!faraRanduri);
}
