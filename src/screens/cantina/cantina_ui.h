#pragma once

#include <QColor>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QProgressBar>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

#include "foundation/api_errors.h"
#include "core/cantina/cantina_inregistrari.h"
#include "core/cantina/cantina_rand.h"
#include "widgets/cereri_noi.h"
#include "widgets/deschide_pagina.h"
#include "widgets/raspuns_dialog.h"

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QToolButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class QWidget;

// The canteen's look over the screen kit: its message colours, the search pause of its
// fields and the modal panel that rises from the bottom.
namespace kit {
class ButonData;
class DialogSimplu;
class GardaModificari;
class VerificareCamp;
struct BaraEcran;
class CardClic;
class DialogSalvare;
class ListaCarduri;
struct RandCard;
}

namespace cantina_ui {

inline const QColor kRosu{0xF4, 0x43, 0x36};        // failures
inline const QColor kVerde{0x4C, 0xAF, 0x50};       // successes
inline const QColor kPortocaliu{0xFF, 0x98, 0x00};  // refusals by the screen's own checks
inline const QColor kGriAlbastru{0x60, 0x7D, 0x8B}; // notices
inline const QColor kAlbastruTile{0x15, 0x65, 0xC0};
inline constexpr char kFundalPagina[] = "#F5F5F5";

void snack(QWidget *host, const QString &text, const QColor &fond);

// The pause after the last keystroke before a search leaves (350 ms, or 300 ms for the
// invoice and product pickers). It belongs to its widget: hiding, closing or destroying the
// widget cancels a pending search.
class PauzaCautare final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PauzaCautare)
public:
    static constexpr int kLista = 350;
    static constexpr int kPicker = 300;

    PauzaCautare(QWidget *owner, int ms, std::function<void()> cauta);

    // Cancels a pending search and starts the pause again.
    void reporneste();
    void anuleaza();
    bool inAsteptare() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *m_timer;
    std::function<void()> m_cauta;
};

// A modal panel along the bottom of the window, 60 % of its height and its whole width.
class PanouModal : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanouModal)
public:
    explicit PanouModal(QWidget *parent);
    // Opens at `procent` of the window's height; a handle along its top edge drags it up to
    // `procentMax`.
    void setInaltimi(int procent, int procentMax);
    // Its height as it is now, between the two shares of the window's height.
    void setInaltime(int inaltime);
    int inaltimeMaxima() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_procent = 60;
    int m_procentMax = 60;
    QWidget *m_maner = nullptr;
};

// A list page or tab over a card list: its loads, of which the newest reply wins, the thin bar
// shown while one runs, and the list. The subclass builds the bar and the list.
class TabLista : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabLista)
public:
    using QWidget::QWidget;

Q_SIGNALS:
    // A load's reply is in and the list redrawn.
    void incarcat();

protected:
    kit::CereriNoi m_cereri;
    QProgressBar *m_progres = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// A picker over a card list searched in its field: the record of the row chosen, the field,
// its searches (the newest reply wins), the thin bar and the list, which the subclass builds.
class PickerLista : public PanouModal
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickerLista)
public:
    using PanouModal::PanouModal;

    const std::optional<QJsonObject> &ales() const { return m_ales; }
    QLineEdit *cautare() const { return m_cautare; }

protected:
    std::optional<QJsonObject> m_ales;
    kit::CereriNoi m_cereri;
    QLineEdit *m_cautare = nullptr;
    QProgressBar *m_progres = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// A thin grey line between rows.
QFrame *despartitor(QWidget *parent);

// A grey hint of a list that is empty, as plain text.
QLabel *indiciuGol(const QString &text, QWidget *parent, const QString &nume);
// The page shown while a form loads: a running bar in its middle, named "seIncarca".
QWidget *paginaSeIncarca(QWidget *parent);
// Pushes a form page; `reincarca` runs when it closed with true (a successful save) while
// `context` lives.
void deschideForm(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> reincarca);

// A search field named `nume`: the hint `indiciu` and a magnifier in `culoare` at its start.
QLineEdit *campCautare(QWidget *parent, const QString &nume, const QString &indiciu, const QColor &culoare);
// A label over a one-line field named `nume`, both added to `into`.
QLineEdit *campEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                         const QString &text = {});
// The same with a date field in its place: typed as yyyy-MM-dd, a calendar inside it.
QLineEdit *campDataEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                             const QString &text = {});
// A day stored as yyyy-MM-dd on the kit's date button named `nume`: dd.MM.yyyy, "Alege data"
// while empty (or stored as no day); the picker opens at the canteen's today.
kit::ButonData *butonData(const QString &nume, const QString &titlu, QWidget *parent);
void arataData(kit::ButonData *buton, const QString &iso);
// The same under its label, both added to `into`.
kit::ButonData *butonDataEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                                   const QString &titlu);
// An edit dialog with "Anulează" and "Salvează" that stays open until the save handed to it
// (`setSalvare`) answers: a check, a refusal or a failed send shows inside it in red and
// keeps what was typed. It stays after closing; the caller deletes it.
kit::DialogSalvare *dialogEditare(const QString &nume, const QString &titlu, QWidget *parent);

// ---- What is typed, and leaving with it unsaved

// Checks `camp` as it is typed with `regula` (one of CantinaValidators'); the reason shows on
// a red line right under it, in the box that holds it. `nume` names it when an action stops
// on it. The field is in its place already.
kit::VerificareCamp *verifica(QLineEdit *camp, const QString &nume, std::function<QString(const QString &)> regula);
// At the start of a dialog's save: when a field checked under `zona` is wrong, the focus goes
// there and the save is refused with its name and reason, which the dialog shows while it
// keeps what was typed.
void refuzaLaGreseala(QWidget *zona);

// The guard of a form page that holds changes while `modificat` says so. "Salvează" in the
// question runs the page's own save (`salveaza`); the page may be left once that save took
// (it closed itself, or `modificat` turned false), and stays, showing why, when it was refused.
kit::GardaModificari *gardaPagina(QWidget *form, std::function<bool()> modificat, std::function<QCoro::Task<>()> salveaza);
// The guard of an edit dialog: its fields against what they held when this was made (or
// `modificat` when given, for what is no field); "Salvează" in the question presses `salveaza`.
kit::GardaModificari *gardaDialog(QDialog *dialog, QAbstractButton *salveaza, std::function<bool()> modificat = {});

// Where the focus is among the cards of a form's lines: the card's place and the field's name.
struct LocFocus
{
    int card = -1;
    QString camp;
};
LocFocus locFocus(QBoxLayout *linii);
// Once the cards are drawn again: back into the card at that place (the last one when fewer
// are left), on the same field, or on `primul` when the field is gone or is the card's delete
// button `sterge`, which is never where the focus lands.
void refaFocus(QBoxLayout *linii, const LocFocus &loc, const QString &primul, const QString &sterge);

// ---- List tabs and form pages

// A list tab's frame: the thin bar, a card list (named `nume`) whose rows the tab fills with
// `randuriCarduri`, and the extended button at the bottom right; the tab answers the list's
// `deschide` and `actiune` signals.
kit::ListaCarduri *cadruListaCarduri(QWidget *tab, const QString &nume, const QString &buton, const QString &numeButon,
                                     QProgressBar **progres, std::function<void()> apasat);
// The extended button at the bottom right of a list (named `nume`, a white `icon` before its
// text), added to `root`; a click runs `apasat` while `ecran` lives.
QPushButton *butonJos(QWidget *ecran, QVBoxLayout *root, const QString &icon, const QString &text, const QString &nume,
                      std::function<void()> apasat);
// A list screen's body below its filters: the thin bar (named "progres", into `progres`) and a
// card list named `nume` within the side margins, stretching.
kit::ListaCarduri *listaSubFiltre(QWidget *screen, QVBoxLayout *root, const QString &nume, const QString &accesibil,
                                  QProgressBar **progres);
// A filter's choices named `nume`: "Toate" (no value) and then `optiuni` (text, value); picking
// one runs `ales` with its value.
QComboBox *filtruOptiuni(QWidget *parent, const QString &nume, const QList<QPair<QString, QString>> &optiuni,
                         std::function<void(const QString &valoare)> ales);
// A picker's close button ("inchidePicker"), its cross in `culoare`, at the end of `sus`.
void butonInchidePicker(QDialog *picker, QHBoxLayout *sus, const QColor &culoare);
// A picker's card list named `nume`: a click on a row or Enter on it runs `alege` with the
// row while the picker lives.
kit::ListaCarduri *listaPicker(QWidget *picker, const QString &nume, const QString &accesibil,
                               std::function<void(int rand)> alege);
// A list row as a card: the icon in its colour, a bold title, a grey subtitle, and when
// `cheieStergere` is given a red delete button.
kit::RandCard cardLista(const QString &icon, const QColor &culoare, QString titlu, QString subtitlu,
                        const QString &cheieStergere = {});
// The same from a record's row, the card's id the record's.
kit::RandCard cardLista(const QString &icon, const QColor &culoare, const cantina::RandCuId &rand,
                        const QString &cheieStergere = {});
// Fills a card list from the records (or shows the empty hint).
void randuriCarduri(kit::ListaCarduri *lista, const cantina::Inregistrari &inregistrari, const QString &gol,
                    const std::function<kit::RandCard(const QJsonObject &)> &rand);
// The same, each row's id the record's value at `cheieId`.
void randuriCarduri(kit::ListaCarduri *lista, const cantina::Inregistrari &inregistrari, const QString &gol,
                    const QString &cheieId, const std::function<kit::RandCard(const QJsonObject &)> &rand);
QPushButton *butonSalvare(const QString &text, QWidget *parent);
// A text button with a plus icon, named "adaugaLinie".
QPushButton *butonText(const QString &text, QWidget *parent);
QLabel *titluSectiune(const QString &text, QWidget *parent);
// The page of a form whose load failed: its text ("textEroare") and "Reîncearcă" ("reincearca").
QWidget *paginaEroareForm(QWidget *parent, std::function<void()> reincearca);
// A form page's column (`root`, no margins) with its bar at the top, the title named
// "titluForm"; the caller adds the bar's own actions.
kit::BaraEcran baraForm(QWidget *form, const QString &titlu, QVBoxLayout **root);
// A form's scrolling page, at most `latime` wide; `continut` gets its column (whose parent
// widget is the page).
QScrollArea *derulareForm(QWidget *parent, QVBoxLayout **continut, int latime = 760, int margineSus = 16,
                          int spatiu = 6);
// A form's three pages: loading, the failed load with "Reîncearcă", and its scrolling content.
struct PaginiForm
{
    QStackedWidget *pagini = nullptr;
    QWidget *eroare = nullptr;
    QScrollArea *continut = nullptr;
    QVBoxLayout *campuri = nullptr;
};
PaginiForm paginiForm(QWidget *form, QVBoxLayout *root, std::function<void()> reincearca);
void arataPagina(QStackedWidget *pagini, bool loading, bool esuat);
// A failed load: its text on the error page and in red.
void esecIncarcare(QWidget *form, QWidget *paginaEroare, const std::exception_ptr &eroare);

// What a failed list load shows: its message in red, or nothing (a picker's search).
enum class EsecLista { inRosu, tacut };

// Runs a list's request: the loading flag and bar, the newest reply only, a failure keeping
// the old list. Once the flag is down, `gata` runs (the tab's redraw and its signal).
template<typename Tab, typename Lista, typename Cerere>
QCoro::Task<> incarcaLista(Tab *tab, Lista &lista, bool &loading, kit::CereriNoi &cereri, QProgressBar *progres,
                           Cerere cerere, std::function<void()> gata, EsecLista esec = EsecLista::inRosu)
{
    loading = true;
    progres->show();
    auto sarcina = cereri.asteapta(
        tab, cerere(), [&lista](auto rezultat) { lista = std::move(rezultat); },
        [tab, esec](const QString &text) {
            if (esec == EsecLista::inRosu)
                snack(tab, text, kRosu);
        });
    if (!co_await std::move(sarcina))
        co_return;
    loading = false;
    gata();
}

// A picker's one load: the list on success; a failure leaves it empty without a message.
// While the picker lives the loading flag goes down and `gata` runs (its redraw and signal).
template<typename Picker, typename Cerere>
QCoro::Task<> incarcaPicker(Picker *picker, QJsonArray &lista, bool &loading, Cerere cerere, std::function<void()> gata)
{
    QPointer<Picker> self(picker);
    try {
        QJsonArray rezultat = co_await cerere();
        if (!self)
            co_return;
        lista = std::move(rezultat);
    } catch (...) {
        if (!self)
            co_return;
    }
    loading = false;
    gata();
}

// A tab whose state is its one list and the loading flag, both read by its owner and tests.
class TabRanduri : public TabLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabRanduri)
public:
    struct Stare
    {
        cantina::Inregistrari randuri;
        bool loading = false;
    };

    using TabLista::TabLista;

    const Stare &stare() const { return m_stare; }
    QJsonObject inregistrare(int index) const { return m_stare.randuri.at(index).toObject(); }

protected:
    // The list's load through incarcaLista: `redraw` runs once the reply is in, then incarcat().
    template<typename Cerere>
    QCoro::Task<> incarcaRanduri(Cerere cerere, std::function<void()> redraw)
    {
        return incarcaIn(m_stare.randuri, std::move(cerere), std::move(redraw));
    }
    // The same into `lista`, what the reply's rows are read into (`redraw` takes them over).
    template<typename Lista, typename Cerere>
    QCoro::Task<> incarcaIn(Lista &lista, Cerere cerere, std::function<void()> redraw)
    {
        return incarcaLista(this, lista, m_stare.loading, m_cereri, m_progres, std::move(cerere),
                            [this, redraw = std::move(redraw)] {
                                redraw();
                                Q_EMIT incarcat();
                            });
    }

    Stare m_stare;
};

// Sends a row's change at once (a deletion), then reloads the list; a failure in red. The
// request's arguments travel in the lambda by value; `operatieTerminata` closes the run.
template<typename Tab, typename Cerere>
QCoro::Task<> trimiteSiReincarca(Tab *tab, Cerere cerere)
{
    QPointer<Tab> self(tab);
    try {
        co_await cerere();
        if (!self)
            co_return;
        co_await tab->_load();
    } catch (...) {
        if (self)
            snack(tab, mesajEroare(std::current_exception()), kRosu);
    }
    if (self)
        Q_EMIT tab->operatieTerminata();
}

// Sends a form page's save with the page open. Once the back office took it, `saving` goes
// down, `gata` runs with the reply (the green message, the form's signal) and the page closes
// with true, so the list behind it reloads. A failure goes to `esec` and the form stays: true
// then, and the caller puts the form back (its `saving` down, its button); false when the page
// closed or is gone.
template<typename Form, typename T>
QCoro::Task<bool> trimiteForm(Form *form, bool &saving, QCoro::Task<T> trimitere,
                              std::type_identity_t<std::function<void(const T &)>> gata,
                              std::function<void(const std::exception_ptr &)> esec)
{
    QPointer<Form> self(form);
    try {
        const T raspuns = co_await std::move(trimitere);
        if (!self)
            co_return false;
        saving = false;
        gata(raspuns);
        kit::inchidePagina(form, true);
        co_return false;
    } catch (...) {
        if (!self)
            co_return false;
        esec(std::current_exception());
    }
    co_return true;
}

// A form page's save whose reply holds the message shown in green over the window once it is
// taken; a failure shows in red on the page, then `saving` goes down and `refacere` puts the
// page back. `salvareTerminata` closes every run.
template<typename Form>
QCoro::Task<> salveazaCuMesaj(Form *form, bool &saving, QCoro::Task<QJsonObject> trimitere,
                              QString (*mesaj)(const QJsonObject &raspuns), std::function<void()> refacere)
{
    auto sarcina = trimiteForm(
        form, saving, std::move(trimitere),
        [form, mesaj](const QJsonObject &r) {
            snack(form->window(), mesaj(r), kVerde);
            Q_EMIT form->salvareTerminata();
        },
        [form](const std::exception_ptr &e) { snack(form, mesajEroare(e), kRosu); });
    if (!co_await std::move(sarcina))
        co_return;
    saving = false;
    refacere();
    Q_EMIT form->salvareTerminata();
}

// Opens a picker over `ecran` and waits for it: what it chose, or nothing when it closed
// without a choice or `ecran` is gone.
template<typename Picker>
QCoro::Task<std::remove_cvref_t<decltype(std::declval<Picker &>().ales())>> alegeDin(QWidget *ecran, Picker *picker)
{
    QPointer<QWidget> self(ecran);
    const int r = co_await kit::raspunsDialog(picker);
    if (!self)
        co_return std::nullopt;
    auto ales = r == QDialog::Accepted ? picker->ales() : std::nullopt;
    picker->deleteLater();
    co_return ales;
}

// A question before a step that cannot be undone (a deletion, a reversal), named `nume`: `da`
// ("confirma") in red and `nu` ("anuleaza"). `da` is never the default: Enter does not take
// it, it is a deliberate click. True only for `da`; `icon` replaces the question mark.
QCoro::Task<bool> confirmaPericol(QWidget *ecran, QString nume, QString titlu, QString text, QString da, QString nu,
                                  QPixmap icon = {});
// The question before a row's deletion, named "confirmaStergere": "Șterge" in red or "Anulează".
QCoro::Task<bool> confirmaStergerea(QWidget *ecran, QString titlu, QString text);

// Deletes a list's row once the question above is answered "Șterge": the request, the green
// `sters` when given, then the list loads again; a failure in red keeps the list as it is.
template<typename Ecran, typename Cerere>
QCoro::Task<> stergeDupaIntrebare(Ecran *ecran, QString titlu, QString text, Cerere cerere, QString sters = {})
{
    QPointer<Ecran> self(ecran);
    auto intrebare = confirmaStergerea(ecran, std::move(titlu), std::move(text));
    const bool da = co_await std::move(intrebare);
    if (!self || !da)
        co_return;
    try {
        co_await cerere();
        if (!self)
            co_return;
        if (!sters.isEmpty())
            snack(ecran, sters, kVerde);
    } catch (...) {
        if (self)
            snack(ecran, mesajEroare(std::current_exception()), kRosu);
        co_return;
    }
    co_await ecran->_load();
}

// Waits for a dialog over `ecran`: true when it closed accepted while `ecran` lives. The
// dialog is deleted later then.
QCoro::Task<bool> dialogAcceptat(QWidget *ecran, QDialog *dialog);

// Waits for a tab's edit dialog; once it saved, reloads the tab (a failure in red) and
// `operatieTerminata` closes the run. A dialog closed without saving ends it quietly.
template<typename Tab>
QCoro::Task<> reincarcaDupaDialog(Tab *tab, QDialog *dialog)
{
    if (!co_await dialogAcceptat(tab, dialog))
        co_return;
    // The dialog has saved already: only the reload is left.
    auto reincarca = trimiteSiReincarca(tab, []() -> QCoro::Task<> { co_return; });
    co_await std::move(reincarca);
}

} // namespace cantina_ui
