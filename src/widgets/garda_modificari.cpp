/*
 * Decides whether editors holding unsaved edits may be left, asking the user first. Router
 * departures and closing an editor's window both end in one coroutine: it runs the editors' own
 * questions, then shows one shared dialog for the rest and releases or saves them. Guards are
 * children of their editors and are held through QPointer across waits, because either can be
 * destroyed while a question is open. Two file-level variables keep a second question from opening
 * meanwhile.
 */
#include "widgets/garda_modificari.h"

#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "core/router.h"
#include "widgets/dialog_simplu.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr const char *kFarGarda = "kitFarGarda";

// Results of the shared question's buttons; whatever is neither `pleaca` nor `salveaza` counts as
// staying.
enum Raspuns { ramai = 0, pleaca = 1, salveaza = 2 };

bool doarCitire(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return l->isReadOnly();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return t->isReadOnly();
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->isReadOnly();
    return false;
}

// A field the user edits: it has a value of its own (Qt's user property), sits in the
// editor's window (not in a popup or another dialog) and outside a list's cell editors.
bool esteCamp(const QWidget *w, const QWidget *editor)
{
    if (w->property(kFarGarda).toBool() || w->window() != editor->window() || doarCitire(w))
        return false;
    // A scroll bar's value is a user property too, so without this mere scrolling would count as
    // an edit.
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->isCheckable())
        return false;
    // A mark on a container between the field and the editor takes out the fields beneath it. The
    // editor's own mark is not looked at.
    for (const QWidget *p = w->parentWidget(); p && p != editor; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || p->property(kFarGarda).toBool())
            return false;
    }
    return w->metaObject()->userProperty().isValid();
}

// The question open now: a second press meanwhile asks nothing more.
bool intrebarePropriuDeschisa = false;
// Cleared by itself when the dialog is destroyed; a dialog already hidden but not yet deleted does
// not block the next question.
QPointer<QDialog> intrebareDeschisa;

} // namespace

GardaModificari::GardaModificari(QWidget *editor, std::function<bool()> modificat)
    : QObject(editor), m_editor(editor), m_modificat(std::move(modificat))
{
    setObjectName(u"gardaModificari"_s);
    // Decided once, here: the editor must already be a window for Esc and close to be caught. A
    // page inside a window relies on the router's guard instead.
    if (editor->isWindow())
        editor->installEventFilter(this);
}

GardaModificari *GardaModificari::dupaCampuri(QWidget *editor)
{
    auto *garda = new GardaModificari(editor, {});
    garda->m_dupaCampuri = true;
    // The baseline is taken at once, so fields added afterwards read as a change until
    // `marcheazaSalvat`.
    garda->m_salvat = garda->_instantaneu();
    return garda;
}

QStringList GardaModificari::_instantaneu() const
{
    QStringList valori;
    if (!m_editor)
        return valori;
    const QList<QWidget *> campuri = m_editor->findChildren<QWidget *>();
    for (const QWidget *w : campuri) {
        if (!esteCamp(w, m_editor))
            continue;
        // One entry per field, in child order: ticking a box turns "QCheckBox=false" into
        // "QCheckBox=true". The lists are compared whole, so a field added or removed is a
        // difference as well.
        valori.append(QString::fromLatin1(w->metaObject()->className()) + u'='
                      + w->metaObject()->userProperty().read(w).toString());
    }
    return valori;
}

bool GardaModificari::modificat() const
{
    // The order matters: a release outranks a manual mark, and a manual mark outranks the
    // comparison or the callback.
    if (m_eliberata || !m_editor)
        return false;
    if (m_schimbat)
        return true;
    if (m_dupaCampuri)
        return _instantaneu() != m_salvat;
    return m_modificat && m_modificat();
}

void GardaModificari::marcheazaSalvat()
{
    m_eliberata = false;
    m_schimbat = false;
    // With a callback there is no baseline here; the caller's own state must stop reporting
    // changes.
    if (m_dupaCampuri)
        m_salvat = _instantaneu();
}

void GardaModificari::setButonSalvare(QAbstractButton *buton)
{
    m_buton = buton;
}

QCoro::Task<bool> GardaModificari::salveaza()
{
    if (m_buton) {
        // The dialog's own save runs with it open and closes it when it succeeds.
        if (m_buton->isEnabled())
            m_buton->click();
        // False even after the press: the dialog closes itself, so the waiting code must not close
        // it too.
        co_return false;
    }
    if (!m_salvare)
        co_return false;
    QPointer<GardaModificari> self(this);
    // A copy, so that the callable and what it captured outlive the guard if that is destroyed
    // during the wait.
    const std::function<QCoro::Task<bool>()> salvare = m_salvare;
    try {
        const bool salvat = co_await salvare();
        if (self && salvat)
            self->elibereaza();
        co_return salvat;
    } catch (...) {
        if (self && self->m_editor)
            snack(self->m_editor->window(), mesajEroare(std::current_exception()), AppTheme::error);
    }
    co_return false;
}

bool GardaModificari::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        // A dialog shown again asks afresh, even though its last close was approved.
        if (event->type() == QEvent::Show)
            m_inchideAprobat = false;
        const bool esc = event->type() == QEvent::KeyPress
                      && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                      && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
        const bool inchide = event->type() == QEvent::Close && m_editor->isVisible();
        if ((esc || inchide) && !m_inchideAprobat && modificat()) {
            // Ignoring the event makes a close fail, and returning true keeps the editor from
            // seeing it. The question runs on its own and closes the editor later if allowed.
            event->ignore();
            _intreabaInchidere();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GardaModificari::_intreabaInchidere()
{
    // The guard goes in as a parameter, not a capture: parameters live in the coroutine's frame,
    // while the lambda object is gone after this statement.
    ruleazaFundal([](QPointer<GardaModificari> self) -> QCoro::Task<> {
        const QList<QPointer<GardaModificari>> gardi{self};
        const bool poate = co_await intreabaPlecare(self->m_editor, gardi);
        if (!self || !poate)
            co_return;
        auto *dialog = qobject_cast<QDialog *>(self->m_editor.data());
        // Set before closing, because `close()` sends a Close event back through `eventFilter`,
        // which would otherwise be free to ask again.
        self->m_inchideAprobat = true;
        if (dialog)
            dialog->reject();
        else if (self->m_editor)
            self->m_editor->close();
    }(QPointer<GardaModificari>(this)));
}

void farGarda(QWidget *camp)
{
    camp->setProperty(kFarGarda, true);
}

QList<GardaModificari *> gardiModificate(const QList<QWidget *> &zone)
{
    QList<GardaModificari *> gardi;
    for (const QWidget *zona : zone) {
        if (!zona)
            continue;
        const QList<GardaModificari *> toate = zona->findChildren<GardaModificari *>();
        for (GardaModificari *g : toate) {
            if (g->editor() && g->editor()->window() == zona->window() && g->modificat())
                gardi.append(g);
        }
    }
    return gardi;
}

// `gardi` is taken by value so that the list lives in the coroutine's frame through each wait.
QCoro::Task<bool> intreabaPlecare(QWidget *parinte, QList<QPointer<GardaModificari>> gardi)
{
    if (intrebarePropriuDeschisa || (intrebareDeschisa && intrebareDeschisa->isVisible()))
        co_return false;
    const QPointer<QWidget> parinteViu(parinte);
    // An editor of its own question asks it alone.
    for (const QPointer<GardaModificari> &g : std::as_const(gardi)) {
        // Not tested for changes here: the callers in this file pass guards already found
        // modified.
        if (g && g->areIntrebare()) {
            intrebarePropriuDeschisa = true;
            const bool da = co_await g->intreabaPropriu();
            intrebarePropriuDeschisa = false;
            if (!da)
                co_return false;
            if (g)
                g->elibereaza();
        }
    }
    QList<QPointer<GardaModificari>> comune;
    bool toateSalveaza = true;
    for (const QPointer<GardaModificari> &g : std::as_const(gardi)) {
        // Changes are checked again, since the waits above leave time for a save or a release.
        if (g && !g->areIntrebare() && g->modificat()) {
            comune.append(g);
            // One guard without a save takes the save button away for all: with two editors, one
            // of them unable to save, the dialog offers only staying or leaving.
            toateSalveaza = toateSalveaza && g->areSalvare();
        }
    }
    if (comune.isEmpty())
        co_return true;
    if (!parinteViu)
        co_return false;

    auto *dialog = new DialogSimplu(u"intrebareModificariNesalvate"_s, u"Modificări nesalvate"_s, parinte, 460);
    const QString text = toateSalveaza
                             ? u"Ați făcut modificări care nu sunt salvate. Le salvați înainte de a pleca?"_s
                             : u"Ați făcut modificări care nu sunt salvate. Dacă plecați, ele se pierd."_s;
    dialog->continut()->addWidget(textSimplu(text, dialog));
    QPushButton *ramaiB = dialog->buton(u"Rămâi"_s, u"ramaiPePagina"_s, ramai);
    QPushButton *pleacaB = dialog->buton(u"Ieși fără salvare"_s, u"iesiFaraSalvare"_s, pleaca);
    varianta(pleacaB, Varianta::pericolText);
    // Enter must not throw edits away, so the default is staying, or saving when that is offered.
    QPushButton *implicit = ramaiB;
    if (toateSalveaza)
        implicit = dialog->buton(u"Salvează"_s, u"salveazaSiPleaca"_s, salveaza, true);
    implicit->setDefault(true);
    implicit->setFocus();

    intrebareDeschisa = dialog;
    const int raspuns = co_await raspunsDialog(dialog);
    if (raspuns == pleaca) {
        for (const QPointer<GardaModificari> &g : std::as_const(comune)) {
            if (g)
                g->elibereaza();
        }
        co_return true;
    }
    if (raspuns != salveaza)
        co_return false;
    co_return co_await salveazaToate(comune);
}

QCoro::Task<bool> intreabaPlecareDin(QWidget *zona)
{
    QList<QPointer<GardaModificari>> gardi;
    for (GardaModificari *g : gardiModificate({zona}))
        gardi.append(g);
    if (gardi.isEmpty())
        co_return true;
    co_return co_await intreabaPlecare(zona, std::move(gardi));
}

QCoro::Task<bool> salveazaToate(QList<QPointer<GardaModificari>> gardi)
{
    for (const QPointer<GardaModificari> &g : std::as_const(gardi)) {
        if (!g)
            continue;
        // One at a time, stopping at the first failure: if the second of three fails, the first
        // stays saved, the third is not tried and the answer is false.
        const bool salvat = co_await g->salveaza();
        if (!salvat)
            co_return false;
    }
    co_return true;
}

void pazestePagini(Router &router, std::function<QWidget *(quint64 cheie)> pagina)
{
    // True lets the router leave at once. False holds it back, and `reia` is called later if the
    // user agrees.
    router.setGardaPlecare([pagina = std::move(pagina)](const QList<quint64> &chei, std::function<void()> reia) {
        QList<QWidget *> zone;
        for (quint64 cheie : chei)
            zone.append(pagina(cheie));
        const QList<GardaModificari *> modificate = gardiModificate(zone);
        if (modificate.isEmpty())
            return true;
        QList<QPointer<GardaModificari>> gardi;
        for (GardaModificari *g : modificate)
            gardi.append(g);
        QWidget *parinte = modificate.first()->editor()->window();
        ruleazaFundal([](QWidget *parinte, QList<QPointer<GardaModificari>> gardi,
                         std::function<void()> reia) -> QCoro::Task<> {
            const bool poate = co_await intreabaPlecare(parinte, gardi);
            if (poate)
                reia();
        }(parinte, gardi, std::move(reia)));
        return false;
    });
}

void dupaPlecare(std::function<void()> actiune)
{
    // The action runs here only on a true answer, which the guard above gives when no page holds
    // changes.
    if (routerProvider().potPleca(actiune))
        actiune();
}

} // namespace kit
