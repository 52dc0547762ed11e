#pragma once

#include "core/lucrari/lucrari_texte.h"

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class FileDialogs;
}

// What the works screens share: the message strip, saving a downloaded file, the state
// pill and the small look of their cards and buttons.
namespace mru_lucrari {

// The save dialogs of the works screens; tests put their own in.
platform::FileDialogs &dialoguri();
void setDialoguriPentruTeste(platform::FileDialogs *dialoguri);

// A failure as the works screens show it: its message without the first "Exception: ".
QString _mesaj(const std::exception &e);

// A message strip on the window of `ecran`: 5 s, or with "Deschide" until used or closed.
void _snack(QWidget *ecran, const QString &text, const QColor &fond = {});
void _snackDeschide(QWidget *ecran, const QString &text, const QString &cale);
// Asks where to save `octeti` under the proposed name; written whole (an older file stays
// when writing fails, which throws). Cancelled: nothing, no message.
// Asks where to save (awaited, no nested event loop) and writes; the screen may be gone after.
QCoro::Task<> _salveazaFisier(QWidget *ecran, QByteArray octeti, QString nume, QString ext = QStringLiteral("xlsx"));

QLabel *_eticheta(const lucrari::StareLucrare &stare, double marime, QWidget *parinte);
QPushButton *butonPlin(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte);
QPushButton *butonContur(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte);
// A centred red error text with "Reîncearcă".
QWidget *paginaEroareLucrari(QWidget *parinte, const QString &text, std::function<void()> reincearca);
QLabel *textGri(const QString &text, QWidget *parinte);

} // namespace mru_lucrari
