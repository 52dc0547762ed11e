#include "widgets/taburi_scoli.h"

#include "core/app_theme.h"
#include "widgets/lista_carduri.h"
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
constexpr int kSpatiuIconTab = 6;
constexpr int kLatimeMaxTab = 230;
constexpr int kPaddingTab = 12;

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

// The school icon with a transparent strip on its right.
QPixmap iconCuSpatiu(const QPixmap &icon, int spatiu)
{
    const qreal dpr = icon.devicePixelRatio();
    QPixmap pixmap(QSize(int((icon.width() / dpr + spatiu) * dpr), icon.height()));
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(dpr);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, icon);
    return pixmap;
}

// A school's name on its tab: whole on one line when it fits, else on two, the second cut with
// "…" (the tab's tooltip has it whole).
QString textTabScoala(const QString &nume, const QFont &font, int latime)
{
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(nume) <= latime)
        return nume;
    const QStringList randuri = kit::randuriLaLatime(nume, font, latime);
    const QString primul = fm.elidedText(randuri.value(0), Qt::ElideRight, latime);
    const QString restul = randuri.mid(1).join(u' ');
    if (restul.isEmpty())
        return primul;
    return primul + u'\n' + fm.elidedText(restul, Qt::ElideRight, latime);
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
    // The names are cut to the tab's width beforehand, on up to two lines.
    m_tabs->setElideMode(Qt::ElideNone);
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
    // Every tab in the selected one's weight, and that font is the bar's own: the bar measures
    // and shortens a tab's text in its own font, so a font given to the tabs alone was drawn
    // wider than measured and lost its last letters.
    QFont font = m_tabs->font();
    font.setPointSize(12);
    font.setWeight(QFont::DemiBold);
    m_tabs->setFont(font);
    m_tabs->setStyleSheet(
        u"QTabBar::tab { height: 52px; max-width: %4px; padding: 0 %5px; background: transparent; border: none;"
        " border-bottom: 3px solid transparent; color: %1; }"
        "QTabBar::tab:selected { color: %2; border-bottom-color: %3; }"_s
            .arg(estompat.name(QColor::HexArgb), text.name(), AppTheme::primary.name())
            .arg(kLatimeMaxTab)
            .arg(kPaddingTab));
    // The icon carries its gap before the text on its right (the bar puts none).
    m_tabs->setIconSize(QSize(16 + kSpatiuIconTab, 16));
    const QIcon icon(iconCuSpatiu(iconScoala(16, text, devicePixelRatioF()), kSpatiuIconTab));
    // What a tab leaves its text: its padding, the icon and its gap, and a few pixels that the
    // style keeps around a label with an icon.
    const int latimeText = kLatimeMaxTab - 2 * kPaddingTab - (16 + kSpatiuIconTab) - 8;
    for (const ScoalaTab &scoala : scoli) {
        const int index = m_tabs->addTab(icon, textTabScoala(scoala.name, font, latimeText));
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
