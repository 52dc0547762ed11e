#include "widgets/taburi_scoli.h"

#include "core/app_theme.h"
#include "widgets/tooltip_intarziat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoIcon{0x5C, 0x6B, 0xC0};

// The school icon drawn in one colour.
QPixmap iconScoala(int px, const QColor &culoare, qreal dpr)
{
    QPixmap pixmap(QSize(px, px) * dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(u":/assets/icons/scoala.svg"_s).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), culoare);
    painter.end();
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace

QWidget *antetScoala(const QString &name, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"antetScoalaRand"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 6);
    layout->setSpacing(6);
    auto *icon = new QLabel(row);
    icon->setPixmap(iconScoala(18, kIndigoIcon, row->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto *text = new QLabel(name, row);
    text->setObjectName(u"antetScoala"_s);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(u"color: #303F9F; font-size: 12.5pt; font-weight: 600;"_s);
    // At most two lines: the label never grows past them.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 4);
    layout->addWidget(text, 1);
    return row;
}

TaburiScoli::TaburiScoli(QList<ScoalaTab> scoli, Continut continut, std::optional<QColor> banda, QWidget *parent)
    : QWidget(parent), m_continut(std::move(continut))
{
    setObjectName(u"taburiScoli"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_banda = new QWidget(this);
    m_banda->setObjectName(u"bandaScoli"_s);
    m_banda->setAttribute(Qt::WA_StyledBackground);
    auto *bandaLayout = new QHBoxLayout(m_banda);
    bandaLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabBar(m_banda);
    m_tabs->setObjectName(u"tabScoli"_s);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setDrawBase(false);
    bandaLayout->addWidget(m_tabs);
    bandaLayout->addStretch();
    layout->addWidget(m_banda);
    m_pagini = new QStackedWidget(this);
    layout->addWidget(m_pagini, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pagini, &QStackedWidget::setCurrentIndex);

    m_animatie = new QVariantAnimation(this);
    m_animatie->setDuration(200);
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const QColor c = v.value<QColor>();
        m_banda->setStyleSheet(u"#bandaScoli { background: %1; }"_s.arg(c.name()));
    });
    reconstruieste(std::move(scoli), banda);
}

void TaburiScoli::reconstruieste(QList<ScoalaTab> scoli, std::optional<QColor> banda)
{
    const bool cuTaburi = scoli.size() >= 2;
    const QString cheie = cuTaburi ? cheieTaburi(scoli) : QString();
    const int selectat = cheie == m_cheie ? m_tabs->currentIndex() : 0;
    m_cheie = cheie;

    const QSignalBlocker blocker(m_tabs);
    while (m_pagini->count() > 0) {
        QWidget *page = m_pagini->widget(0);
        m_pagini->removeWidget(page);
        page->deleteLater();
    }
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);

    m_banda->setVisible(cuTaburi);
    if (!cuTaburi) {
        m_pagini->addWidget(m_continut(std::nullopt, m_pagini));
        return;
    }
    const QColor text = AppTheme::onPrimaryContainer;
    QColor estompat = text;
    estompat.setAlphaF(0.6);
    // Every tab in the selected one's weight: the bar sizes a tab by its text, and a bolder
    // selected text would be cut at both ends. The bar itself carries the tabs' font, for it
    // shortens a name longer than 230 px by its own font: a smaller one left the drawn text
    // wider than the tab, cut at both ends over the icon.
    m_tabs->setStyleSheet(
        u"QTabBar { font-size: 12pt; font-weight: 600; }"
        "QTabBar::tab { height: 52px; max-width: 230px; padding: 0 12px; background: transparent; border: none;"
        " border-bottom: 3px solid transparent; color: %1; font-size: 12pt; font-weight: 600; }"
        "QTabBar::tab:selected { color: %2; border-bottom-color: %3; }"_s
            .arg(estompat.name(QColor::HexArgb), text.name(), AppTheme::primary.name()));
    m_tabs->setIconSize(QSize(16, 16));
    const QIcon icon(iconScoala(16, text, devicePixelRatioF()));
    for (const ScoalaTab &scoala : scoli) {
        const int index = m_tabs->addTab(icon, scoala.name);
        m_tabs->setTabToolTip(index, kit::tooltipSimplu(scoala.name));
        m_pagini->addWidget(m_continut(scoala.id, m_pagini));
    }
    m_tabs->setCurrentIndex(qBound(0, selectat, m_tabs->count() - 1));
    m_pagini->setCurrentIndex(m_tabs->currentIndex());
    _seteazaBanda(banda.value_or(AppTheme::primaryContainer));
}

int TaburiScoli::tabSelectat() const
{
    return m_tabs->count() > 0 ? m_tabs->currentIndex() : -1;
}

QWidget *TaburiScoli::paginaCurenta() const
{
    return m_pagini->currentWidget();
}

void TaburiScoli::_seteazaBanda(const QColor &culoare)
{
    if (culoare == m_culoare)
        return;
    m_animatie->stop();
    if (!m_culoare.isValid()) {
        m_culoare = culoare;
        m_banda->setStyleSheet(u"#bandaScoli { background: %1; }"_s.arg(culoare.name()));
        return;
    }
    m_animatie->setStartValue(m_culoare);
    m_animatie->setEndValue(culoare);
    m_culoare = culoare;
    m_animatie->start();
}
