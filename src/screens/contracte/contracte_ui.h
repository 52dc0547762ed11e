#pragma once

#include "foundation/api_errors.h"
#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/contracte_service.h"

#include "core/limite_data.h"
#include "widgets/cereri_noi.h"
#include "widgets/pagini_stare.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QStyleOptionViewItem>

#include <functional>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPainter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What the contracts module's sections share on screen.
namespace kit {
class ListaCarduri;
struct GrupCard;
struct RandCard;
} // namespace kit

namespace contracte_ui {

inline const QColor kIndigo{0x3F, 0x51, 0xB5};
inline const QColor kVerde{0x4C, 0xAF, 0x50};
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kPortocaliu{0xFF, 0x98, 0x00};

// A filled, rounded search field with a search icon and a clear button while it holds text.
QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent);
// The round "+" at the bottom right of `gazda`; it keeps its place as `gazda` is resized.
QToolButton *butonPlus(const QString &nume, QWidget *gazda);
// A white icon button of the module's indigo bars; its tooltip is its accessible name.
QToolButton *butonIcon(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent);
// A filter chip: checkable, rounded, bold while chosen.
QToolButton *chip(const QString &text, const QString &nume, QWidget *parent);
// A list section's top: the search field beside a refresh button, F5 refreshing too.
QLineEdit *randCautare(QWidget *ecran, QVBoxLayout *root, const QString &indiciu, const QString &numeCautare,
                       const QString &numeReincarca, std::function<void()> reincarca);
// A horizontally scrolling row of chips (label, key), each telling its key; the chips carry
// their key in the property "cheie".
QList<QToolButton *> randChips(QWidget *ecran, QVBoxLayout *root, const QList<std::pair<QString, QString>> &chips,
                               std::function<void(const QString &)> alege);
// A numbered document's card in a list (contracts, letters, minutes): its places, the
// trailing ones from the right.
inline constexpr int kRandCardDocument = 84;
inline constexpr int kLocPlusCardDocument = 76;   // under the last card, so that the "+" covers none
// A list of such cards: rows of one height, laid out at once however many there are (a taller
// last row made the list measure every row at every keystroke), over a band below the last
// row that the "+" floats over.
class ListaCarduriDocumente final : public QListView
{
public:
    explicit ListaCarduriDocumente(QWidget *parent) : QListView(parent)
    {
        setUniformItemSizes(true);
        setViewportMargins(0, 0, 0, kLocPlusCardDocument);
    }
};
struct LocuriCardDocument
{
    QRect card;
    QRect chip;
    QRect sterge;   // empty unless a draft
    QRect duplica;
};
// `toateEtichetele`: every label the list can show, so that the chip and the icons before it
// keep one column whatever the row's label.
LocuriCardDocument locuriCardDocument(const QRect &rand, const QString &eticheta, bool ciorna, const QFont &font,
                                      const QStringList &toateEtichetele = {});
// The white card, the status's round badge with `icon`, the copy and (drafts) delete icons and
// the status chip; gives the x where the texts start.
int picteazaCardDocument(QPainter *p, const LocuriCardDocument &l, const QColor &culoare, const QString &icon,
                         const QString &eticheta, const QFont &font);

// p->drawText(r, aliniere, elided to r's width) for a card's one-line text, the text shaped
// once rather than by the cut and again by the draw.
void textCardDocument(QPainter *p, const QRect &r, int aliniere, const QString &text);

// A document card's delegate (contracts, letters, minutes): a click on copy, on delete (drafts)
// or elsewhere on the card, the two icons' tooltips and the card's height; the list paints its
// cards and gives their places.
class DelegatCardDocument : public QStyledItemDelegate
{
public:
    std::function<void(int)> laDeschidere;
    std::function<void(int)> laDuplicare;
    std::function<void(int)> laStergere;
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // Where the card of `index` stands in `view` and puts its copy and delete icons, as the
    // view lays it out (a click there is a click on the icon).
    LocuriCardDocument locuriIn(const QAbstractItemView *view, const QModelIndex &index) const;

protected:
    virtual LocuriCardDocument locuri(const QStyleOptionViewItem &option, const QModelIndex &index) const = 0;
    virtual QString textDuplica(const QModelIndex &) const { return QStringLiteral("Duplică"); }
};

// The keyboard's card outlined, while the list has the focus.
void conturCardDocument(QPainter *p, const QStyleOptionViewItem &option, const QRect &card);
// Where a painted card's texts went: their left edge, the title's top and its width.
struct TitluCardDocument
{
    int stanga;
    int y;
    int latime;
};
// A document card painted whole: the frame as `picteazaCardDocument`, the keyboard's outline,
// the bold title (`rezervaTitlu` px kept free after it) and the two grey lines under it.
TitluCardDocument picteazaCardCuTexte(QPainter *p, const QStyleOptionViewItem &option, const LocuriCardDocument &l,
                                      const QColor &culoare, const QString &icon, const QString &eticheta,
                                      const QString &titlu, int rezervaTitlu, const QString &linie2,
                                      const QString &linie3);
// Such a list worked by keys: Enter opens the keyboard's card; the menu key (or Shift+F10)
// offers its copy and, for a draft, its deletion, named as their icons' tooltips.
struct TasteCardDocument
{
    std::function<void(int)> deschide;
    std::function<void(int)> duplica;
    std::function<void(int)> sterge;
    std::function<bool(int)> ciorna;
    std::function<QString(int)> textDuplica;
};
void tasteCarduriDocument(QListView *lista, TasteCardDocument taste);

// A list of painted cards named `nume`: no frame, nothing selected, scrolled by the pixel,
// no horizontal bar, the pointer tracked for the hovered card, no background of its own.
void pregatesteListaCarduri(QListView *lista, const QString &nume);

// Keeps any floating button at the bottom right of `gazda` (an extended "Gestionare").
void tineLaColt(QWidget *buton, QWidget *gazda);
// A section's centred one-line message ("Niciun rezultat"); plain text.
QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent);

// A row's badge with a file's extension in capitals, on a light tint of its colour.
void insignaExtensie(kit::RandCard &rand, const QString &extensie, const QColor &culoare);

// The template libraries' folding groups: a group shows unfolded the first time it is listed
// (its id goes into `vazute`), and keeps the fold it was given after that.
void arataGrupuri(kit::ListaCarduri *lista, QList<kit::GrupCard> grupuri, QStringList &vazute);

// A section's list with its states: the loading page, the error page with "Reîncearcă" (which
// runs `reincearca`), the page shown when there are no rows, and the card list.
class PaginiLista final : public kit::PaginiStare
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaginiLista)
public:
    PaginiLista(QWidget *gol, std::function<void()> reincearca, QWidget *parent, bool inel = false);

    kit::ListaCarduri *lista() const { return m_lista; }
    QWidget *gol() const { return m_gol; }
    void arataIncarcare() { arata(true, std::nullopt); }
    void arataEroare(const QString &text) { arata(false, text); }
    // The rows, or the empty page when there are none.
    void arataRanduri(QList<kit::RandCard> randuri);

private:
    QWidget *m_gol;
    kit::ListaCarduri *m_lista;
};

// A section's row: the icon on the indigo's pale disc, the bold title, the grey subtitle and
// one pencil whose key is `cheieEdit`.
kit::RandCard randEditabil(QVariant id, const QString &icon, QString titlu, QString subtitlu, const QString &cheieEdit);

// A date line: its label, the day in `format` (or `gol` while unset) and a calendar icon; a
// tap opens the picker inside `limite` on the day (or on `startGol()` while unset). A day
// outside the limits stays as it is until another is picked.
class LinieData final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinieData)
public:
    LinieData(QString eticheta, LimiteData limite, std::optional<QDate> data, QString format, QWidget *parent);

    std::optional<QDate> data() const { return m_data; }
    void setData(std::optional<QDate> data);
    void setGol(QString gol);
    // Where the picker opens while no day is set (today unless told otherwise).
    void setStartGol(std::function<QDate()> start) { m_startGol = std::move(start); }
    QCoro::Task<> _alege();

Q_SIGNALS:
    void schimbata(QDate data);

private:
    void _arata();

    QString m_eticheta;
    LimiteData m_limite;
    std::optional<QDate> m_data;
    QString m_format;
    QString m_gol;
    std::function<QDate()> m_startGol;
};

// A deletion asked first ("Nu", a red "Da, șterge"), then sent; true when the back office
// deleted it, after the green `succes` (none when empty). A refusal shows its message (or "Eroare") in red.
QCoro::Task<bool> stergeDupaConfirmare(QWidget *ecran, QString nume, QString titlu, QString intrebare, QString succes,
                                       std::function<QCoro::Task<QJsonObject>()> sterge);

// A duplicate sent and told on `ecran`: a failure or refusal in red, else the green `succes`
// and, once it has gone, `faraModule` when the source's modules were not carried over; true
// when the duplicate was made (the list then reloads).
QCoro::Task<bool> anuntaDuplicare(QWidget *ecran, QCoro::Task<contracte::RezultatDuplicare> duplicare, QString succes,
                                  QString faraModule);

// A section's list read: its records and the refusal's reason, or the text of what the
// reading threw (the list then stays as it was).
template<typename T>
struct CitireLista
{
    std::optional<contracte::Lista<T>> lista;
    QString exceptie;

    // The back office gave the list (it may be empty).
    bool citita() const { return lista && !lista->eroare; }

    // Into a section's state: the records, or the refusal shown with "Reîncearcă".
    void aplica(QList<T> &toate, std::optional<QString> &eroare) const
    {
        if (!lista)
            return;
        eroare = lista->eroare;
        if (!lista->eroare)
            toate = lista->items;
    }
};

template<typename T>
QCoro::Task<CitireLista<T>> citesteLista(QCoro::Task<contracte::Lista<T>> (*citire)())
{
    CitireLista<T> out;
    try {
        out.lista = co_await citire();
    } catch (const std::exception &e) {
        out.exceptie = mesajEroare(e);
    }
    co_return out;
}

// What the contract, letter and minutes forms read before they are built, both asked at once.
struct ListeFormular
{
    CitireLista<Client> clienti;
    CitireLista<CategorieContract> categorii;

    // The lists read into the form's own; one whose reading threw stays as it was.
    void pastreaza(QList<Client> &spreClienti, QList<CategorieContract> &spreCategorii) const;
    // The first reading's failure, or empty.
    QString exceptie() const { return !clienti.exceptie.isEmpty() ? clienti.exceptie : categorii.exceptie; }
};
QCoro::Task<ListeFormular> citesteListeFormular();
// A form's failed reading shown in red as "Eroare încărcare date: …"; nothing when `exceptie` is empty.
void arataEroareIncarcare(QWidget *ecran, const QString &exceptie);

// How a form's save ended. `plecat`: the screen went meanwhile, and its caller touches nothing.
enum class Salvare { primita, refuzata, plecat };
// A form's save sent: once the back office took it the green `succes` goes on the window (the
// page closes); its refusal's message (or "Eroare") or what the request threw stays in red on
// `ecran`. `saving`, the form's own, is lowered when it ends while `ecran` lives.
QCoro::Task<Salvare> trimiteFormular(QWidget *ecran, std::function<QCoro::Task<QJsonObject>()> trimitere,
                                     QString succes, bool &saving);

// A section's load of its list, the newest only: `loading` raised and `arata` run first; the
// reply of the newest request (while `ecran` lives) goes into `toate`, or its refusal into
// `eroare` (shown with "Reîncearcă"). A reading that throws keeps the previous list and gives
// its text in `exceptie`; `curenta` is false when the reply was dropped, and then the caller
// touches nothing.
struct IncarcareSectiune
{
    bool curenta = false;
    QString exceptie;
};

template<typename T>
QCoro::Task<IncarcareSectiune> incarcaSectiune(QObject *ecran, kit::CereriNoi &cereri,
                                               QCoro::Task<contracte::Lista<T>> (*citire)(), bool &loading,
                                               QList<T> &toate, std::optional<QString> &eroare,
                                               std::function<void()> arata)
{
    loading = true;
    arata();
    IncarcareSectiune out;
    auto sarcina = cereri.asteapta(
        ecran, citire(),
        [&toate, &eroare](contracte::Lista<T> lista) {
            eroare = lista.eroare;
            if (!lista.eroare)
                toate = std::move(lista.items);
        },
        [&out](const QString &text) { out.exceptie = text; });
    out.curenta = co_await std::move(sarcina);
    if (out.curenta)
        loading = false;
    co_return out;
}

} // namespace contracte_ui
