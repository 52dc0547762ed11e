#pragma once

#include <QString>

class QJsonValue;
class QLabel;
class QPushButton;
class QWidget;

namespace incadrare_ui {
// The staff allocation screen's small pieces, shared by its tabs.
QLabel *pastila(const QString &text, quint32 culoare, QWidget *parent);
// An info line: the label and the value, or "necompletat" in red when marked missing.
QLabel *info(const QString &eticheta, const QJsonValue &valoare, bool lipsa, QWidget *parent, const QString &sufix = {});
QPushButton *butonIntro(const QString &icon, const QString &text, quint32 culoare, QWidget *parent);
} // namespace incadrare_ui
