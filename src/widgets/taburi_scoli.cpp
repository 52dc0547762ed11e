#include "widgets/taburi_scoli.h"

#include "core/app_theme.h"
#include "widgets/bara_taburi.h"
#include "widgets/lista_carduri.h"
#include "widgets/tooltip_intarziat.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoIcon{0x5C, 0x6B, 0xC0};
// A tab's widest and what the kit's tab bar puts around its label: the padding on each side and
// the gap after the icon.
constexpr int kLatimeMaxTab = 230;
constexpr int kPaddingTab = 16;
constexpr int kSpatiuIconTab = 8;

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

// A school's name on at most two lines, the second cut with "…" at the width it is given;
// the whole name is its tooltip when it is cut.
class NumeDouaRanduri final : public QLabel
{
public:
    NumeDouaRanduri(QString nume, QWidget *parent) : QLabel(nume, parent), m_nume(std::move(nume))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        _taie();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            _taie();
    }

private:
    void _taie()
    {
        const QString taiat = textTabScoala(m_nume, font(), qMax(1, contentsRect().width()));
        if (taiat != text())
            setText(taiat);
        setToolTip(taiat == m_nume ? QString() : kit::tooltipSimplu(m_nume));
    }

    QString m_nume;
};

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
    auto *text = new NumeDouaRanduri(name, row);
    text->setObjectName(u"antetScoala"_s);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(u"color: #303F9F; font-size: 12.5pt; font-weight: 600;"_s);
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
    // The schools' own look on the band: the chosen name in the band's text colour, 12-point
    // semi-bold, the others at 60 % in regular weight, the line in the primary colour.
    kit::AspectTaburi aspect;
    aspect.ales = AppTheme::onPrimaryContainer;
    aspect.alte = AppTheme::onPrimaryContainer;
    aspect.alte.setAlphaF(0.6);
    aspect.dezactivat = aspect.alte;
    aspect.linie = AppTheme::primary;
    aspect.puncte = 12;
    auto *tabs = new kit::BaraTaburi(aspect, m_banda);
    tabs->setZonaTaste(this);
    m_tabs = tabs;
    m_tabs->setObjectName(u"tabScoli"_s);

    // The names are cut to the tab's width beforehand, on up to two lines.
    m_tabs->setElideMode(Qt::ElideNone);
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
    // Names are cut in the chosen tab's weight, the one the bar measures every tab in.
    QFont font = m_tabs->font();
    font.setWeight(QFont::DemiBold);
    m_tabs->setIconSize(QSize(16, 16));
    const QIcon icon(iconScoala(16, text, devicePixelRatioF()));
    // What a tab leaves its text: its padding, the icon and its gap, and the bar's two pixels of slack.
    const int latimeText = kLatimeMaxTab - 2 * kPaddingTab - 16 - kSpatiuIconTab - 2;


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
