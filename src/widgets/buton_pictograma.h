#pragma once

class QColor;
class QString;
class QToolButton;
class QWidget;

namespace kit {

// A flat tool button that shows only an icon (`marime` px, in `culoare`); its tooltip is also
// its name for screen readers, `nume` its object name.
QToolButton *butonCuPictograma(const QString &icon, const QColor &culoare, int marime, const QString &tooltip,
                               const QString &nume, QWidget *parent);

} // namespace kit
