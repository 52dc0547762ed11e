#pragma once

#include <QString>

#include <functional>

class QAction;
class QJsonValue;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace incadrare_ui {
// The staff allocation screen's small pieces, shared by its tabs.
// A pill: the text bold in the colour, on the colour at 12 %; corners and inner margins as given.
QLabel *pastila(const QString &text, quint32 culoare, QWidget *parent, int raza = 8, int laterala = 8,
                int verticala = 2);
// An info line: the label and the value, or "necompletat" in red when marked missing.
QLabel *info(const QString &eticheta, const QJsonValue &valoare, bool lipsa, QWidget *parent, const QString &sufix = {});
QPushButton *butonIntro(const QString &icon, const QString &text, quint32 culoare, QWidget *parent);
// A search field's clear control: shown while the field holds text, it empties the field.
QAction *stergereCautare(QLineEdit *camp);
// A list whose row is chosen by a click or by Enter (`alege` gets the row); Down in `camp`
// (may be null) moves into the list.
void alegereDinLista(QListWidget *lista, QLineEdit *camp, std::function<void(int)> alege);
} // namespace incadrare_ui
