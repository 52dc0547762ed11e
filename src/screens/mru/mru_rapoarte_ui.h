#pragma once

#include "core/rapoarte/raport_tabel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QLayout;
class QVBoxLayout;
class QWidget;
namespace kit {
class TabelRaport;
}

// What the HR and curriculum report viewers share on screen: the catalogue's bands and
// entries, the explanation box, the red error with "Reîncearcă" and saving a server's file.
namespace rapoarte_ui {

inline constexpr unsigned kAlbastru = 0xFF1565C0;

// An inspectorate home's section rail: white with a grey line at its right, the chosen
// section blue and bold, one centred item per icon and label, the first chosen. The screen
// sets its width and follows the choice.
QListWidget *rail(const QList<std::pair<QString, QString>> &sectiuni, QWidget *parent);
inline constexpr unsigned kRosuEroare = 0xFFB71C1C;

// A grey band with its icon and bold title.
QWidget *bandaGrup(const QString &titlu, const QString &pictograma, QWidget *parinte);
// One catalogue entry: title and the grey description under it; the chosen one tinted with
// a bar on its left; `rosu` sets the title red and bold.
QWidget *intrareCatalog(const QJsonObject &descriptor, bool ales, bool rosu, std::function<void()> laClic,
                        QWidget *parinte);
QLabel *casetaExplicatie(const QString &text, QWidget *parinte);
QWidget *eroareCuReincercare(const QString &text, std::function<void()> reincearca, QWidget *parinte);
QLabel *textCentratGri(const QString &text, QWidget *parinte);
// Only the red text, centred (the catalogue's failure: nothing retries).
QLabel *textEroare(const QString &text, QWidget *parinte);

// Asks where to save (the extension added when missing, also in capitals), writes, and shows
// "Salvat: " with "Deschide" for 8 s. Empty when cancelled. Throws when the write fails. The
// chooser is awaited (no nested event loop): the screen may be gone after.
QCoro::Task<QString> salveaza(QWidget *ecran, QByteArray octeti, QString titlu, QString nume, QString extensie);
void mesajRosu(QWidget *ecran, const QString &text);

// The page that takes the place of `vechi` in `layout` (the old one goes once control returns).
void inlocuieste(QVBoxLayout *layout, QWidget *&vechi, QWidget *nou);
// The viewers' search field (300 wide, a search icon) and refresh button ("Recalculează").
QLineEdit *campCautare(const QString &text, const QString &indiciu, QWidget *parinte);
QToolButton *butonRecalculeaza(QWidget *parinte);
QFrame *linieOrizontala(QWidget *parinte);
// The report's title in bold 16 pt.
QLabel *titluRaport(const QString &text, QWidget *parinte);

// The viewer's page while its report loads or after it failed, nullptr once it has come. `lung`:
// the comparison with the plan-frame, which takes a minute or two.
QWidget *paginaStareRaport(bool incarca, const std::optional<QString> &eroare, bool lung,
                           std::function<void()> reincearca, QWidget *parinte);

// A report's page: a column holding the white heading, which already shows the title. The
// caller fills the heading, then `inchide` adds the toolbar line under it and the rule.
struct PaginaRaport
{
    QWidget *pagina = nullptr;
    QVBoxLayout *col = nullptr;
    QWidget *antet = nullptr;
    QVBoxLayout *al = nullptr;

    void inchide(QWidget *linie) const;
};
PaginaRaport paginaRaport(const QString &titlu, QWidget *parinte);
// The toolbar's row count ("3 din 10 rânduri").
QLabel *numarRanduri(QWidget *parinte);
// Shows the visible rows, or the empty text in the table's place, and counts them.
void aratVizibile(kit::TabelRaport *tabel, QLabel *gol, QLabel *numar, const QList<QJsonObject> &coloane,
                  const QList<QJsonObject> &vizibile, const raport_tabel::Filtru &filtru, qsizetype total);

// A report panel's page: the catalogue's failure, its loading page (an empty catalogue), or the
// 300-wide catalogue list, filled by `intrari`, beside the viewer that `vizualizare` gives
// (nullptr: "Alegeți un raport din listă.").
QWidget *paginaCatalog(const std::optional<QString> &eroare, bool gol,
                       const std::function<void(QVBoxLayout *lista, QWidget *interior)> &intrari,
                       const std::function<QWidget *(QWidget *pagina)> &vizualizare, QWidget *parinte);

// The chosen report's viewer, kept across redraws while its identity stays the same.
template<class V>
struct VizualizarePastrata
{
    QPointer<V> viz;
    QString identitate;

    V *pentru(const QString &id, QWidget *pagina, const std::function<V *(QWidget *)> &fabrica)
    {
        if (!viz || identitate != id) {
            if (viz)
                viz->deleteLater();
            viz = fabrica(pagina);
            viz->setObjectName(id);
            identitate = id;
        } else {
            viz->setParent(pagina);
        }
        return viz;
    }
};

} // namespace rapoarte_ui
