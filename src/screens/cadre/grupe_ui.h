#pragma once

#include <QString>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// Pieces the work-group screens share.
namespace grupe_ui {

inline const QString kVerdeInchis = QStringLiteral("#2E7D32");
inline const QString kChihlimbar = QStringLiteral("#FF8F00");
inline const QString kRosuEroare = QStringLiteral("#BA1A1A");

QLabel *eticheta(const QString &text, QWidget *parent, int puncte = 0, bool bold = false,
                 const QString &culoare = {});
// A scrolling page of cards added to `stack`; returns the layout the cards go into.
QVBoxLayout *paginaLista(QStackedWidget *stack);

// A circle of the given diameter with a white icon in its middle.
QLabel *cercPictograma(const QString &icon, int diametru, const QString &fond, QWidget *parent);

} // namespace grupe_ui
