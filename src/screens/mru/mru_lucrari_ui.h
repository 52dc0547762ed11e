#pragma once

#include "core/lucrari/lucrari_texte.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace platform {
class FileDialogs;
}

// What the works screens share: the message strip, saving a downloaded file, the state
// pill and the small look of their cards and buttons.
namespace mru_lucrari {

// The light amber of the works screens' notice bands.
inline const QColor kGalbenPal{0xFF, 0xF8, 0xE1};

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

// The state's icon and label in its colour on a rounded box of its tint.
QWidget *_eticheta(const lucrari::StareLucrare &stare, double marime, QWidget *parinte);
QPushButton *butonPlin(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte);
QPushButton *butonContur(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte);
// The outlined look of `butonContur` on a button made elsewhere.
void inContur(QPushButton *b, const QString &pictograma, const QColor &culoare);
// The kit's error page with its text in red and an outlined "Reîncearcă".
QWidget *paginaEroareLucrari(QWidget *parinte, const QString &text, std::function<void()> reincearca);
QLabel *textGri(const QString &text, QWidget *parinte);

// A work tab's three pages, one over the other in `tab`: loading, the error and the content.
struct PaginiTab
{
    QWidget *incarcare = nullptr;
    QWidget *eroarePagina = nullptr;
    QVBoxLayout *eroareLoc = nullptr;
    QWidget *continut = nullptr;
    // The content's column, empty.
    QVBoxLayout *c = nullptr;

    // Shows the loading page or the error (with "Reîncearcă"); true when the error shows.
    bool arata(bool incarca, const QString &eroare, std::function<void()> reincearca) const;
};
PaginiTab paginiTab(QWidget *tab);

// Loads a tab's record: only the newest reply counts, and only while the tab lives. A failure,
// also one of `aplica` (a record that does not fit), leaves its message in `eroare`.
template<class T>
QCoro::Task<> incarcaUltimul(QWidget *tab, int &cerere, bool &incarca, QString &eroare,
                             std::function<QCoro::Task<T>()> cere, std::function<void(const T &)> aplica,
                             std::function<void()> redeseneaza)
{
    const QPointer<QWidget> self(tab);
    const int aceasta = ++cerere;
    incarca = true;
    eroare.clear();
    redeseneaza();
    try {
        const T raspuns = co_await cere();
        if (!self || aceasta != cerere)
            co_return;
        aplica(raspuns);
        incarca = false;
        redeseneaza();
    } catch (const std::exception &e) {
        if (!self || aceasta != cerere)
            co_return;
        incarca = false;
        eroare = _mesaj(e);
        redeseneaza();
    }
}

// Downloads a workbook and asks where to save it; a failure shows in red as "Excel: …".
QCoro::Task<> descarcaExcel(QWidget *ecran, std::function<QCoro::Task<QByteArray>()> cere, QString nume);

} // namespace mru_lucrari
