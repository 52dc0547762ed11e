#include "screens/meniu/menu_btn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kMarimeEticheta = 12.5;
constexpr qreal kMarimeMinima = 8;
constexpr int kMargine = 6;

} // namespace

MenuBtn::MenuBtn(const QString &label, const QString &icon, const QColor &culoare, bool enabled,
                 const QString &cheieMeniu, QWidget *parent)
    : QPushButton(QString(label).replace(u"&"_s, u"&&"_s), parent), m_label(label), m_cheie(cheieMeniu)
{
    setObjectName(cheieMeniu.isEmpty() ? u"menuBtn"_s : u"menu_"_s + cheieMeniu);
    setAccessibleName(QString(label).replace(u'\n', u' '));
    setProperty("icon", icon); // drawn once the icon set lands; emoji glyphs are missing on many PCs
    setEnabled(enabled);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height goes in the sheet as well: the application's sheet sets a smaller minimum at polish time.
    setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 8px; padding: %2px; min-width: 0;"
                  " min-height: %3px; max-height: %3px; font-size: %4pt; font-weight: bold; }"
                  " QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }"_s.arg(culoare.name())
                      .arg(kMargine)
                      .arg(kInaltime - 2 * kMargine)
                      .arg(kMarimeEticheta));
}

// A label too wide for a narrow entry is drawn smaller rather than cut at both ends.
QFont MenuBtn::_fontPotrivit() const
{
    QFont f = font();
    f.setBold(true);
    const qreal latime = width() - 2 * kMargine;
    for (qreal marime = kMarimeEticheta; marime >= kMarimeMinima; marime -= 0.5) {
        f.setPointSizeF(marime);
        const QFontMetricsF metrics(f);
        qreal maxim = 0;
        for (const QString &linie : m_label.split(u'\n'))
            maxim = std::max(maxim, metrics.horizontalAdvance(linie));
        if (maxim <= latime)
            break;
    }
    return f;
}

// The label is fitted to whatever width the row gives, so only the height is asked for.
QSize MenuBtn::sizeHint() const
{
    return {0, kInaltime};
}

QSize MenuBtn::minimumSizeHint() const
{
    return {0, kInaltime};
}

qreal MenuBtn::marimeEticheta() const
{
    return _fontPotrivit().pointSizeF();
}

void MenuBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setFont(_fontPotrivit());
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(kMargine, kMargine, -kMargine, -kMargine), Qt::AlignCenter, m_label);
}
