#pragma once

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

class QDialog;
class QWidget;
class Router;

namespace kit {

// What an editor (a page, a tab, a form or a dialog) knows of its edits, so that leaving it
// asks first: the back arrow, the home button, another menu, sign-out and closing the window
// (through the router's leave guard), and Esc or the title bar's close on a dialog. Made as a
// child of the editor; the guards are found there.
class GardaModificari final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GardaModificari)
public:
    // `modificat` tells whether the editor holds changes not yet saved.
    GardaModificari(QWidget *editor, std::function<bool()> modificat);
    // An editor whose fields are its edits: it holds changes while any field under it (a line,
    // a text, a choice, a tick, a number, a date) differs from what it held at the last
    // `marcheazaSalvat`. Fields marked with `farGarda` (a search or filter) do not count.
    static GardaModificari *dupaCampuri(QWidget *editor);

    QWidget *editor() const { return m_editor; }
    bool modificat() const;
    // After a load or a save: what the editor holds now is what is saved.
    void marcheazaSalvat();
    // A change that no field shows (a day picked on a button, a row added or taken out): it
    // counts until the next `marcheazaSalvat`.
    void marcheazaModificat() { m_schimbat = true; }
    // The user chose to leave without saving: nothing counts until the next `marcheazaSalvat`.
    void elibereaza() { m_eliberata = true; }

    // "Salvează" in the question runs this; false or a throw (its text is shown) keeps the
    // editor where it is. Without a save the question offers only leaving or staying.
    void setSalvare(std::function<QCoro::Task<bool>()> salveaza) { m_salvare = std::move(salveaza); }
    // A dialog's own save button: "Salvează" presses it, and the dialog closes itself once its
    // save succeeds (it stays open with a refusal shown).
    void setButonSalvare(QAbstractButton *buton);
    // The editor's own question in place of the common one: true leaves without saving.
    void setIntrebare(std::function<QCoro::Task<bool>()> intrebare) { m_intrebare = std::move(intrebare); }

    bool areSalvare() const { return bool(m_salvare) || m_buton; }
    bool areIntrebare() const { return bool(m_intrebare); }
    QCoro::Task<bool> intreabaPropriu() const { return m_intrebare(); }
    // Runs the save; true when the editor may be left.
    QCoro::Task<bool> salveaza();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList _instantaneu() const;
    void _intreabaInchidere();

    QPointer<QWidget> m_editor;
    std::function<bool()> m_modificat;
    std::function<QCoro::Task<bool>()> m_salvare;
    std::function<QCoro::Task<bool>()> m_intrebare;
    QPointer<QAbstractButton> m_buton;
    QStringList m_salvat;
    bool m_dupaCampuri = false;
    bool m_eliberata = false;
    bool m_schimbat = false;
    bool m_inchideAprobat = false;
};

// A field whose changes are no edit (a search, a filter, a chosen year).
void farGarda(QWidget *camp);

// The guards under `zone` that hold changes, dialogs' guards left out (each dialog asks for
// itself).
QList<GardaModificari *> gardiModificate(const QList<QWidget *> &zone);

// The common question about unsaved changes, or the editor's own: true when they may be left
// (saved, or given up). Only one question is open at a time; a second call meanwhile answers no.
QCoro::Task<bool> intreabaPlecare(QWidget *parinte, QList<QPointer<GardaModificari>> gardi);

// The question for the editors under `zona` that hold changes (its dialogs' left out): true at
// once when none does, else as `intreabaPlecare`.
QCoro::Task<bool> intreabaPlecareDin(QWidget *zona);

// Saves the editors of `gardi` one after another; false at the first that does not save.
QCoro::Task<bool> salveazaToate(QList<QPointer<GardaModificari>> gardi);

// Makes `router` ask before its pages leave: `pagina` gives the page of a router key.
void pazestePagini(Router &router, std::function<QWidget *(quint64 cheie)> pagina);

// Runs `actiune` once every page on the router's stack may be left (at once when nothing is
// unsaved): for leaving that the router does not do itself, such as signing out.
void dupaPlecare(std::function<void()> actiune);

} // namespace kit
