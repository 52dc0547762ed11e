#pragma once

#include "widgets/lista_carduri.h"
#include "widgets/lista_pliabila.h"

#include <QColor>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;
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
// The text of a caught failure (an AppError's message or what() of another), as `mesaj`.
QString mesajExceptie(const std::exception_ptr &e);
// Awaits a request and gives the text of its failure as `mesajExceptie` does, whatever it
// threw; nothing when it went through, its reply then in `*raspuns` when one is asked for.
template<typename T>
QCoro::Task<std::optional<QString>> esecCerere(QCoro::Task<T> cerere, T *raspuns = nullptr)
{
    std::exception_ptr eroare;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(cerere);
        } else {
            T primit = co_await std::move(cerere);
            if (raspuns)
                *raspuns = std::move(primit);
        }
    } catch (...) {
        eroare = std::current_exception();
    }
    if (eroare)
        co_return mesajExceptie(eroare);
    co_return std::nullopt;
}
// A units panel's three faces in one stack: loading (0), the red error with "Reîncearcă"
// (1) and the caller's content (2, added by the caller); fills `panou`.
struct StivaPanou
{
    QStackedWidget *stiva;
    QLabel *textEroare;
};
StivaPanou stivaPanou(QWidget *panou, std::function<void()> reincearca);
// Turns such a stack to its loading face, its error (with the text) or the content; true when
// the content shows.
bool aratFata(QStackedWidget *stiva, QLabel *textEroare, bool incarcare, const std::optional<QString> &eroare);
// The year's band over an inspectorate page, in the page's colour, the calendar icon first;
// the caller adds the rest to `rand`.
struct BaraAn
{
    QWidget *bara;
    QHBoxLayout *rand;
};
BaraAn baraAn(const QString &nume, QWidget *parent);
// A drill-down's unit line: its id, the unit's name, then its area, its group and `numarat`
// (what the unit holds: its rows, its chairs) on the grey line.
kit::RandCard cardUnitateDetaliu(const QJsonObject &unitate, const QString &numarat);
// The units search: the hint, a search icon and a clear button; every change is `laSchimbare`.
QLineEdit *cautareUnitati(QWidget *parent, std::function<void(const QString &)> laSchimbare);
// A drill-down's rows under one unit: no row numbers, a 32-high bold heading, rows 28 to 48
// high (two lines at most), 16 between columns, each column as wide as its content but at most
// its entry of `latimiMax` (0: no cap); tall enough for every row, so the dialog scrolls, not
// the table, which scrolls sideways.
QTableView *tabelUnitate(QAbstractItemModel *model, const QString &nume, const QList<int> &latimiMax, QWidget *parent);
// The link under a unit's rows; `deschide` receives the unit's id.
QPushButton *butonDeschideUnitatea(int idUnitSc, std::function<void(int)> deschide, QWidget *parent);
// A detail's flat "Copiază lista…" button.
QPushButton *butonCopiazaLista(const QString &text, std::function<void()> laClic, QWidget *parent);
// A tab's scrolling column with a margin of 12, items at the top; `tab` receives the scroll area.
QVBoxLayout *coloanaTab(QWidget *parent, QWidget **tab, const QString &nume);

// A detail's units as lines under a heading band of columns, each unfolding in place, any
// number open together: its name over its grey line, its figures in the fixed columns, and
// unfolded its body (the caller's) and the button that opens its allocation (`deschide` with
// the unit's id).
class UnitatiCuCorp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnitatiCuCorp)
public:
    using Corp = std::function<QWidget *(QWidget *parent)>;
    struct Unitate
    {
        kit::RandCard rand;
        QList<QWidget *> celule;
        Corp corp;
        bool deschis = false;
    };
    // `coloane`: the band's columns after the free "Unitatea".
    UnitatiCuCorp(const QList<kit::ColoanaBanda> &coloane, std::function<void(int)> deschide, QWidget *parent);
    void seteaza(QList<Unitate> unitati);
    kit::ListaPliabila *lista() const { return m_lista; }
    // The positions of the units shown open.
    QList<int> deschise() const;

private:
    kit::ListaPliabila *m_lista;
    std::function<void(int)> m_deschideUnitatea;
};

} // namespace mru_ui
