#pragma once

#include "widgets/cereri_noi.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What the template and document screens do alike around their lists.
namespace documente_ui {

// A list's newest read into `lista`; an unreadable one keeps what was shown. True when the
// read was the newest and `ecran` still lives: the caller then redraws.
template<typename T>
QCoro::Task<bool> citesteNoua(QObject *ecran, kit::CereriNoi &cereri, QCoro::Task<QList<T>> citire, QList<T> &lista)
{
    auto sarcina = cereri.asteapta(
        ecran, std::move(citire), [&lista](QList<T> primita) { lista = std::move(primita); },
        [](const QString &) {});
    co_return co_await std::move(sarcina);
}

// A flat icon button of a screen's top row (a refresh).
QToolButton *butonPictograma(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                             QWidget *parent);
// A rule under the screen's top rows, then the layout that holds the body; gives the layout.
QVBoxLayout *corpSubLinie(QWidget *ecran, QVBoxLayout *root);

// A form dialog's last rows: the red line of a refused save (`kit::eroareSalvare`), then
// "Anulează" (it closes the dialog) and the action button, at the right.
struct RandSalvare
{
    QPushButton *actiune;
    QLabel *eroare;
};
RandSalvare randSalvare(QDialog *dialog, QVBoxLayout *col, const QString &text, const QString &nume);
// A change the form's fields do not show (a day or a file chosen) counts for its guard of
// unsaved changes.
void marcheazaModificat(QWidget *formular);

// Awaits a form dialog's answer and lets the dialog go (deleted later, while it is still
// there); true when it was accepted.
QCoro::Task<bool> acceptat(QDialog *dialog);
// A save that a form shows while open: the reply's message thrown as its error unless the
// reply is a success.
void refuzCaEroare(const QJsonObject &reply);

// The back office's reply as a note: its message in green on success, else in red. True on
// success (the screen reloads then).
bool arataRaspuns(QWidget *ecran, const QJsonObject &reply, int ms = 4000);

// Asks "Confirmă ștergerea" with `text` and sends `sterge` on "Șterge": its reply, or none when
// declined or when the screen went meanwhile.
QCoro::Task<std::optional<QJsonObject>> stergeConfirmat(QWidget *ecran, QString nume, QString text,
                                                        std::function<QCoro::Task<QJsonObject>()> sterge);

// A finished download saved through `contracte::salveazaDescarcat`; none (it failed) is the
// red "Eroare la descărcare".
QCoro::Task<> salveazaDescarcarea(QWidget *ecran, std::optional<QByteArray> bytes, QString sugerat, QString titlu,
                                  int msSalvat = 4000);

} // namespace documente_ui
