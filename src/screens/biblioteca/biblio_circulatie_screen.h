/*
 * Declares the widgets of the loans side of the library: a screen with a tab bar, the tab widgets
 * it can show, and a dialog for editing a set. The tabs share one pattern: each borrows an
 * ApiBiblioteca by reference, keeps what it shows in a nested Stare, and lets callers read that
 * through a const stare(). Work that may wait is declared as a QCoro::Task, so a caller can await
 * it or leave it running while the event loop goes on. The borrowed ApiBiblioteca must outlive the
 * screen, its tabs and the dialog.
 */
#pragma once

#include "core/biblioteca/biblioteca_texte.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;
namespace kit {
class GardaModificari;
class ListaCarduri;
}

// The loans list: chips by state and a search, 350 ms after the last keystroke.
class _TabImprumuturi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_TabImprumuturi)
public:
    // Outside code can read this but not change it, since stare() returns a const reference;
    // changes have to go through the tab's own methods.
    struct Stare
    {
        // A new tab therefore starts on "active" before any chip has been pressed.
        QString filtru = QStringLiteral("active");
        QList<QJsonObject> imprumuturi;
        bool incarca = false;
    };
    explicit _TabImprumuturi(ApiBiblioteca &api, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _reload();
    void alegeFiltru(const QString &filtru);

private:
    void _arata();

    ApiBiblioteca &m_api;
    Stare m_stare;
    QLineEdit *m_cautare = nullptr;
    QList<QPushButton *> m_chipuri;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    // The same type BiblioClientiScreen::_load uses to number its requests, so that a reply
    // overtaken by a newer request can be told apart and dropped.
    biblioteca::UltimaCerere m_cerere;
};

// The desk: a reader, an inventory number typed or scanned, lend and return.
class _TabImprumutRetur final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_TabImprumutRetur)
public:
    static constexpr int kIntarziereSugestii = 300;
    struct Stare
    {
        // Optional, so that having no reader is a state of its own and not confused with an empty
        // JSON object.
        std::optional<QJsonObject> cititor;
        bool ocupat = false;
        QList<QJsonObject> imprumuturi;
        QList<QJsonObject> sugestii;
    };
    explicit _TabImprumutRetur(ApiBiblioteca &api, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    // Asks the timer itself instead of keeping a flag, so the answer cannot drift from what is
    // really scheduled.
    bool sugestieProgramata() const { return m_timer.isActive(); }
    QCoro::Task<> alegeCititor();
    QCoro::Task<> _reloadClient();
    QCoro::Task<> _cautaCarte();
    QCoro::Task<> _imprumuta();
    QCoro::Task<> _returneaza();
    void _alegeInventarSug(int rand);
    // The copy choice; nothing when cancelled.
    QCoro::Task<std::optional<QJsonObject>> _alegeCopie(QString titlu, QList<QJsonObject> copii);

private:
    void _cautaInventar(const QString &text);
    // The text is taken by value because a coroutine copies its value parameters into its frame; a
    // reference could dangle once the task suspends and the caller moves on.
    QCoro::Task<> _sugestii(QString text);
    void _seteazaInventar(const QString &text);
    void _arataSugestii();
    void _ocupat(bool ocupat);
    void _arata();

    ApiBiblioteca &m_api;
    Stare m_stare;
    QLabel *m_numeCititor = nullptr;
    QPushButton *m_alegeCititor = nullptr;
    QLineEdit *m_inventar = nullptr;
    QFrame *m_sugestii = nullptr;   // the box round the list, shown only with suggestions
    kit::ListaCarduri *m_listaSugestii = nullptr;
    QList<QPushButton *> m_actiuni;
    QWidget *m_sectiuneCititor = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    // Kept apart from m_cerereSugestii so that starting one kind of request does not make a reply
    // of the other kind look out of date.
    biblioteca::UltimaCerere m_cerereClient;
    biblioteca::UltimaCerere m_cerereSugestii;
};

// Sets of titles lent together.
class _TabSeturi final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_TabSeturi)
public:
    struct Stare
    {
        QList<QJsonObject> seturi;
        bool incarca = false;
    };
    explicit _TabSeturi(ApiBiblioteca &api, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _reload();
    QCoro::Task<> _editorSet(std::optional<QJsonObject> set);
    // By value for the same reason as other coroutine parameters here: the row it came from may be
    // replaced in m_stare.seturi while the task is suspended.
    QCoro::Task<> _imprumutaSet(QJsonObject set);
    QCoro::Task<> _sterge(QJsonObject set);

private:
    void _arata();

    ApiBiblioteca &m_api;
    Stare m_stare;
    kit::ListaCarduri *m_lista = nullptr;
};

// The editor's dialog: name, description and the titles in their order.
class DialogSetBiblio final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSetBiblio)
public:
    DialogSetBiblio(ApiBiblioteca &api, std::optional<QJsonObject> set, QList<QJsonObject> titluri, QWidget *parent);

    // A reference to the live list: it follows later edits and is valid only while the dialog
    // exists. Copy it to keep the titles longer.
    const QList<QJsonObject> &titluri() const { return m_titluri; }
    void adaugaTitlu(const QJsonObject &titlu);
    void scoateTitlu(int idTitlu);
    QCoro::Task<> salveaza();
    QCoro::Task<> alegeTitlu();

private:
    void _arataTitluri();

    ApiBiblioteca &m_api;
    std::optional<QJsonObject> m_set;
    QList<QJsonObject> m_titluri;
    QLineEdit *m_nume = nullptr;
    QLineEdit *m_descriere = nullptr;
    kit::ListaCarduri *m_listaTitluri = nullptr;
    kit::GardaModificari *m_garda = nullptr;
    bool m_salveaza = false;
};

// Reservations: the active ones or all, honour, cancel, add.
class _TabRezervari final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_TabRezervari)
public:
    struct Stare
    {
        QList<QJsonObject> rezervari;
        bool incarca = false;
        bool toate = false;
    };
    explicit _TabRezervari(ApiBiblioteca &api, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _reload();
    QCoro::Task<> _adauga();
    QCoro::Task<> onoreaza(QJsonObject rezervare);
    QCoro::Task<> anuleaza(QJsonObject rezervare);
    void arataToate(bool toate);

private:
    void _arata();

    ApiBiblioteca &m_api;
    Stare m_stare;
    QPushButton *m_active = nullptr;
    QPushButton *m_toate = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    biblioteca::UltimaCerere m_cerere;
};

// Circulation: four tabs, each built afresh when shown.
class BiblioCirculatieScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioCirculatieScreen)
public:
    explicit BiblioCirculatieScreen(QWidget *parent = nullptr);
    // Takes the ApiBiblioteca from the caller. As m_api is a reference, it has to be bound in the
    // initialiser list of both constructors and cannot be changed later.
    BiblioCirculatieScreen(ApiBiblioteca &api, QWidget *parent);

    QTabBar *taburi() const { return m_taburi; }
    QWidget *tabCurent() const { return m_tab; }

private:
    void _arataTab(int index);

    ApiBiblioteca &m_api;
    QTabBar *m_taburi = nullptr;
    QVBoxLayout *m_corp = nullptr;
    // A QPointer becomes null by itself when the tab widget is destroyed, so tabCurent() then
    // returns null and not a dangling pointer. Callers must allow for null.
    QPointer<QWidget> m_tab;
};
