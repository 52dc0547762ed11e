#pragma once

#include "core/app_theme.h"

#include <QColor>
#include <QLabel>
#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kit {

// A bar's title or second line: it gives up its width to the bar's actions and, when cut,
// ends in "…" with the whole text as its tooltip (a tooltip the screen set stays). A
// wrapping or rich text label is shown as QLabel shows it.
class TitluBara final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitluBara)
public:
    explicit TitluBara(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted now ("…" at its end when the bar is too narrow for it).
    QString textAratat() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool _simplu() const;
    void _potrivesteTooltip();

    QString m_tooltipPus;
};

// Every top bar (this one and VeridanAppBar) is one height, with the back arrow at its
// left and its text actions in one size, never larger than the title.
inline constexpr int kInaltimeBara = 56;
inline constexpr int kPuncteTitluBara = 15;
inline constexpr int kPunctePeBara = 11;

// A screen's own top bar, in the primary colour unless a Part names another: a back arrow
// that returns to the page below and the title; screens add their buttons to `layout`.
// (The school modules' common bar is VeridanAppBar.)
struct BaraEcran
{
    QFrame *bara;
    QHBoxLayout *layout;
    QLabel *titlu;
    QToolButton *inapoi;
};
BaraEcran baraEcran(const QString &titlu, QWidget *parent, const QColor &culoare = AppTheme::primary,
                    int puncte = kPuncteTitluBara, bool bold = true);

// A home's top bar: no back arrow (nothing lies below a home), a title and its second line
// (the user, the unit) in the points a Part gives; the screen adds its buttons to `layout`.
struct BaraAcasa
{
    QFrame *bara;
    QHBoxLayout *layout;
    TitluBara *titlu;
    TitluBara *subtitlu;

    // A white icon button added at the bar's right end, its tooltip also its name for screen readers.
    QToolButton *actiune(const QString &icon, const QString &tooltip, const QString &nume) const;
};
BaraAcasa baraAcasa(const QString &titlu, const QString &subtitlu, QWidget *parent, int puncteTitlu = kPuncteTitluBara,
                    int puncteSubtitlu = 11, const QColor &culoare = AppTheme::primary);

// The text colour on a bar of that colour: white, or dark on a pale one.
QColor textPeBara(const QColor &fond);
// The bars' look for `selector` (their object name) on `fond`.
QString stilBara(const QString &selector, const QColor &fond);
// The back arrow of a bar.
QToolButton *butonInapoi(const QColor &fond, const QString &tooltip, const QString &name, QWidget *parent);
// The bar's row starts with the back arrow and the title after it; while the arrow is
// hidden (a module's first page) the title keeps a home bar's 16 px from the edge.
void titluDupaInapoi(QHBoxLayout *rand, QToolButton *inapoi);

// A flat white button of such a bar, with its tooltip as its accessible name.
QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent);
// An outlined text button of a bar, in the bar's text colour, led by one of the icon set's glyphs.
QToolButton *butonBaraContur(const QString &text, const QString &icon, const QString &name, QWidget *parent,
                             const QColor &fond = AppTheme::primary);
// The same button showing one of the icon set's glyphs (24 px, in the bar's text colour).
QToolButton *butonBaraPictograma(const QString &icon, const QString &tooltip, const QString &name, QWidget *parent,
                                 const QColor &fond = AppTheme::primary);

// A screen's column: its top bar (either kind) flush at the top, no margins or spacing; the
// screen adds its body below.
QVBoxLayout *coloanaCuBara(QWidget *ecran, QWidget *bara);

} // namespace kit
