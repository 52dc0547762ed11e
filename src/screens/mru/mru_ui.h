#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the HR service's views share.
namespace mru_ui {

inline constexpr QColor kRosu{0xB7, 0x1C, 0x1C};
QIcon icon(const QString &nume, const QColor &culoare = QColor(0x42, 0x42, 0x42), int marime = 18);
// A plain-text label that wraps, with an optional style and object name.
QLabel *text(const QString &t, QWidget *parent, const QString &stil = {}, const QString &nume = {});
// A light card (a framed box) with the text, for intros and notices.
QWidget *cardInfo(const QString &text, const QColor &fond, QWidget *parent, const QString &nume = {});
// A failure's text without the first "Exception: ".
QString mesaj(const QString &eroare);

} // namespace mru_ui
