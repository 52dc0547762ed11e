/*
 * Shows one register entry in a dialog, fetched by its id, together with the actions the entry
 * allows. All that is drawn comes from a few members (the entry, an error text, a success text and
 * a busy flag), and _redraw() rebuilds the body from them, so code changes the members first and
 * redraws afterwards. Cancelling the number and deleting the attachment ask the user, then go
 * through _actiune() and _ocupatPana(): busy on, server call, session refresh, reload, busy off.
 * Attaching and editing are left to dialogs of their own, after which the entry is loaded again.
 * The work runs in coroutines that may outlive the dialog, so each holds a QPointer and checks it
 * after a wait before touching a member.
 */
#include "screens/registru/registru_document_dialog.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_atasare_dialog.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_form_dialog.h"
#include "screens/registru/registru_motiv_anulare.h"
#include "widgets/card_pliabil.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDetaliuAmbra(0xB2, 0x6A, 0x00);

// Without a profile in the session the answer is false, so _deschideAtasat() then takes the
// view-only path.
bool poatePrintaDetaliu(const RegistruSesiune &sesiune)
{
    return sesiune.profil() && sesiune.profil()->drepturi.printeaza;
}

} // namespace

// Only the id is taken from the row. The row's other values are not shown while waiting: the
// dialog starts on its waiting page and fills in from the loaded entry.
RegistruDocumentDialog::RegistruDocumentDialog(RegistruSesiune &sesiune, const DocumentRegistru &rand, QWidget *parent)
    : RegistruDocumentDialog(sesiune, rand.idDocument, parent)
{
}

// Builds the parts that last as long as the dialog: title, two-page stack and footer. The body
// stays empty here because _redraw() makes its contents anew each time. _redraw() uses the footer
// buttons, the stack and the body without null checks, so they must all exist before the two calls
// at the end.
RegistruDocumentDialog::RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_idDocument(idDocument)
{
    setObjectName(u"registruDocumentDialog"_s);
    auto *l = new QVBoxLayout(this);
    m_titlu = textRegistru(u"Înregistrare"_s, this, {}, u"titluDocument"_s);
    m_titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(m_titlu);
    // _redraw() picks the pages by index: 0 is the turning circle, 1 the scrolled body. The order
    // of the two addWidget() calls on this stack therefore matters.
    m_stari = new QStackedWidget(this);
    auto *asteptare = new QWidget(m_stari);
    asteptare->setFixedHeight(160);
    auto *a = new QHBoxLayout(asteptare);
    a->addWidget(cercRegistru(asteptare, 36), 0, Qt::AlignCenter);
    m_stari->addWidget(asteptare);
    // The column is 720 wide at least and as wide as the footer, keeping its width beside a scroll bar.
    auto *derulare = kit::zonaDerulata(m_stari);
    derulare->setMinimumWidth(720 + derulare->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, derulare));
    derulare->setMinimumHeight(420);
    m_corp = new QWidget(derulare);
    m_corp->setObjectName(u"corpDocument"_s);
    // _redraw() casts this layout to QVBoxLayout with a static_cast, so another kind of layout
    // here would break it without a compile error.
    new QVBoxLayout(m_corp);
    m_corp->layout()->setContentsMargins(0, 0, 0, 0);
    derulare->setWidget(m_corp);
    m_stari->addWidget(derulare);
    l->addWidget(m_stari, 1);

    m_subsol = new QWidget(this);
    auto *subsol = new QHBoxLayout(m_subsol);
    subsol->setContentsMargins(0, 0, 0, 0);
    m_anuleaza = new QPushButton(kit::pictograma(u"block"_s, kRosuRegistru, 18), u"Anulează numărul"_s, this);
    m_anuleaza->setObjectName(u"anuleazaNumarul"_s);
    kit::varianta(m_anuleaza, kit::Varianta::pericolText);
    // Push buttons in a QDialog are auto-default, which lets Enter press them. Turning that off
    // means Enter cannot start a cancellation while this button has the focus.
    m_anuleaza->setAutoDefault(false);
    // Created without a text: the label depends on whether a file is attached and on the session's
    // size limit, so _redraw() writes it. The same goes for the text and icon of m_modifica.
    m_ataseaza = new QPushButton(kit::pictograma(u"attach_file"_s, AppTheme::primary, 18), QString(), this);
    m_ataseaza->setObjectName(u"ataseaza"_s);
    kit::varianta(m_ataseaza, kit::Varianta::contur);
    m_duplica = new QPushButton(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18), u"Duplică"_s, this);
    m_duplica->setObjectName(u"duplica"_s);
    kit::varianta(m_duplica, kit::Varianta::contur);
    m_duplica->setToolTip(u"Înregistrare nouă cu aceleași date, la numărul următor"_s);
    m_modifica = new QPushButton(this);
    m_modifica->setObjectName(u"modifica"_s);
    m_modifica->setProperty("role", u"primary"_s);
    m_inchide = new QPushButton(u"Închide"_s, this);
    m_inchide->setObjectName(u"inchide"_s);
    m_inchide->setProperty("role", u"flat"_s);
    subsol->addWidget(m_anuleaza);
    // The stretch keeps the cancelling button alone on the left, away from the everyday buttons on
    // the right.
    subsol->addStretch(1);
    for (QPushButton *b : {m_ataseaza, m_duplica, m_modifica, m_inchide})
        subsol->addWidget(b);
    l->addWidget(m_subsol);

    connect(m_anuleaza, &QPushButton::clicked, this, [this] { anuleaza(); });
    connect(m_ataseaza, &QPushButton::clicked, this, [this] { ataseaza(); });
    connect(m_modifica, &QPushButton::clicked, this, [this] { modifica(); });
    // This is the one place where the class accepts itself. The opener can tell a duplicate
    // request by the accepted result or by duplicat() holding the entry; closing with "Închide"
    // leaves duplicat() empty.
    connect(m_duplica, &QPushButton::clicked, this, [this] {
        m_duplicat = m_document;
        accept();
    });
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    // With neither entry nor error present, this first drawing selects the waiting page and hides
    // the four action buttons. The load is started after it and redraws when it ends.
    _redraw();
    _incarca();
}

// Builds a coloured strip with an icon and a text. It is a child of m_corp but is not placed in
// the layout here: the caller must add it, and being in the layout is also what gets it removed at
// the next _redraw().
QWidget *RegistruDocumentDialog::_banda(const QString &icoana, const QString &text, const QColor &culoare,
                                        const QString &nume)
{
    auto *banda = new QFrame(m_corp);
    banda->setObjectName(nume);
    kit::suprafataInCuloare(banda, QColor(culoare));
    auto *l = new QHBoxLayout(banda);
    auto *semn = new QLabel(banda);
    semn->setPixmap(kit::pixmapPictograma(icoana, culoare, 20));
    l->addWidget(semn, 0, Qt::AlignTop);
    auto *t = textRegistru(text, banda, {}, u"textBanda"_s);
    kit::textInCuloare(t, QColor(culoare));
    t->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(t, 1);
    return banda;
}

// Appends one history item to `l`: a title line and, only if liniiIstoric() yields one, a smaller
// line for `inainte`. The labels take their parent from the layout, so `l` must already be
// installed on a widget.
void RegistruDocumentDialog::_istoric(QVBoxLayout *l, const IstoricDocument &item)
{
    const registru::LiniiIstoric linii = registru::liniiIstoric(item);
    auto *titlu = textRegistru(linii.titlu, l->parentWidget(), {}, u"istoricTitlu"_s);
    titlu->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(titlu);
    if (linii.inainte) {
        auto *inainte = textRegistru(*linii.inainte, l->parentWidget(), {}, u"istoricInainte"_s);
        kit::ton(inainte, kit::Ton::secundar);
        inainte->setStyleSheet(u"font-size:9pt;"_s);
        l->addWidget(inainte);
    }
}

// Brings title, body, footer and focus in line with the members. It runs on load, at the start and
// at the end of an action, and it destroys every widget of the body, so no pointer to one of them
// may be kept across a call. Whatever must survive, such as the open state of the history, lives
// in a member.
void RegistruDocumentDialog::_redraw()
{
    const std::optional<DocumentRegistru> &d = m_document;
    m_titlu->setText(d ? u"Nr. "_s + QString::number(d->numarul) + u" din "_s + registru::dataRo(d->data)
                       : u"Înregistrare"_s);
    setWindowTitle(m_titlu->text());
    // Has to be read before the loop below: once the body's widgets are taken out, the place of
    // the focus can no longer be found. It stays empty when the focus is outside the body, for
    // instance in the footer.
    const std::optional<LocFocus> focusCorp = m_corp->isAncestorOf(focusWidget()) ? locFocus(this) : std::nullopt;
    auto *l = static_cast<QVBoxLayout *>(m_corp->layout());
    // Out of the tree at once (a button may be the one being clicked), freed later.
    while (QLayoutItem *item = l->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and deleting the item does not delete
        // its widget, hence the two separate releases. A stretch has an item but no widget.
        delete item;
    }
    if (!d) {
        // A first load that failed has no entry to show, so the body holds just the error and page
        // 1 is selected. With no error either, the load is still running and page 0 stays.
        if (m_eroare) {
            auto *eroare = new MesajRegistru(m_corp);
            eroare->setObjectName(u"eroareDocument"_s);
            eroare->arata(m_eroare);
            l->addWidget(eroare);
            l->addStretch(1);
        }
        m_stari->setCurrentIndex(m_eroare ? 1 : 0);
    } else {
        m_stari->setCurrentIndex(1);
        // Cancelled is tested first, so an entry that is both cancelled and reserved gets only the
        // red strip. The reason follows the colon when there is one; a missing or empty reason
        // leaves plain "Număr anulat".
        if (d->anulat) {
            QString text = u"Număr anulat"_s;
            if (d->motivAnulare && !d->motivAnulare->isEmpty())
                text += u": "_s + *d->motivAnulare;
            l->addWidget(_banda(u"block"_s, text, kRosuRegistru, u"bandaAnulat"_s));
        } else if (d->rezervat) {
            l->addWidget(_banda(u"bookmark"_s,
                                d->poateModifica
                                    ? u"Număr rezervat, încă necompletat. Completați-l sau anulați-l dacă nu îl mai folosiți."_s
                                    : u"Număr rezervat, încă necompletat. Îl completează secretarul-șef."_s,
                                kDetaliuAmbra, u"bandaRezervat"_s));
        }
        auto *tabel = new QWidget(m_corp);
        tabel->setObjectName(u"randuriDocument"_s);
        auto *g = new QGridLayout(tabel);
        g->setColumnMinimumWidth(0, 230);
        g->setColumnStretch(1, 1);
        // Label and finished text for each line of the table, in display order; the grid row is
        // counted along in `r`. A new line needs only a new pair here.
        const std::pair<const char16_t *, QString> randuri[] = {
            {u"Nr. de înregistrare", QString::number(d->numarul)},
            {u"Data de intrare", registru::dataRo(d->data)},
            {u"Emitent", registru::textSauGol(d->emitent)},
            {u"Nr. document emitent", registru::textSauGol(d->numarEmitent)},
            {u"Data document emitent", registru::dataRo(d->dataEmitent)},
            {u"Conținut pe scurt", registru::textSauGol(d->continutPeScurt)},
            {u"Compartimentul", registru::textSauGol(d->compartiment)},
            {u"Data expedierii", registru::dataRo(d->dataExpedierii)},
            {u"Modul de rezolvare", registru::textSauGol(d->modRezolvare)},
            {u"Destinatar", registru::textSauGol(d->destinatarNume)},
            {u"Nr. conexare / indicativ dosar", registru::textSauGol(d->nrDeConexare)},
            {u"Introdus de", registru::textSauGol(d->utilizatorNume)},
        };
        int r = 0;
        for (const auto &[eticheta, valoare] : randuri) {
            auto *e = textRegistru(QString::fromUtf16(eticheta), tabel, {}, u"etichetaRand"_s);
            e->setFixedWidth(230);
            kit::ton(e, kit::Ton::secundar);
            auto *v = textRegistru(valoare, tabel, {}, u"valoareRand"_s);
            // Lets the user select a value with mouse or keyboard and copy it, which a plain label
            // does not allow.
            v->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            g->addWidget(e, r, 0, Qt::AlignTop);
            g->addWidget(v, r, 1);
            ++r;
        }
        l->addWidget(tabel);
        // Tells users who may not edit whom to turn to. A cancelled entry gets no such note,
        // whatever the rights on it.
        if (!d->anulat && !d->poateModifica) {
            auto *nota = textRegistru(u"Pentru o corectură sau o anulare, adresați-vă secretarului-șef."_s, m_corp, {},
                                     u"notaSecretar"_s);
            kit::ton(nota, kit::Ton::secundar);
            nota->setStyleSheet(u"font-size:9pt;"_s);
            l->addWidget(nota);
        }
        if (d->areFisier) {
            auto *randFisier = new QWidget(m_corp);
            auto *fisiere = new QHBoxLayout(randFisier);
            fisiere->setContentsMargins(0, 0, 0, 0);
            auto *deschide = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, kRosuRegistru, 18),
                                             u"Deschide documentul atașat"_s, randFisier);
            deschide->setObjectName(u"deschideAtasat"_s);
            kit::varianta(deschide, kit::Varianta::contur);
            // The buttons in the body are new after each drawing, so they take the busy state as
            // they are made. The footer's buttons last and get theirs further down.
            deschide->setEnabled(!m_ocupat);
            connect(deschide, &QPushButton::clicked, this, [this] { deschideAtasat(); });
            fisiere->addWidget(deschide);
            if (d->poateStergeFisier) {
                auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, kRosuRegistru, 18), u"Șterge documentul"_s,
                                               randFisier);
                sterge->setObjectName(u"stergeDocumentul"_s);
                kit::varianta(sterge, kit::Varianta::pericolText);
                sterge->setAutoDefault(false);
                sterge->setEnabled(!m_ocupat);
                connect(sterge, &QPushButton::clicked, this, [this] { stergeFisier(); });
                fisiere->addWidget(sterge);
            }
            fisiere->addStretch(1);
            l->addWidget(randFisier);
        }
        // Error and success have separate members and separate messages, so both can show at once:
        // if an action succeeds but the reload after it fails, the old entry stays with the
        // success text and the load error.
        auto *eroare = new MesajRegistru(m_corp);
        eroare->setObjectName(u"eroareDocument"_s);
        eroare->arata(m_eroare);
        l->addWidget(eroare);
        auto *succes = new MesajRegistru(m_corp);
        succes->setObjectName(u"succesDocument"_s);
        succes->arata(m_succes, true);
        l->addWidget(succes);
        if (!d->istoric.isEmpty()) {
            // The builder below captures its own copy of the list, so it does not depend on
            // m_document, which a reload replaces.
            const QList<IstoricDocument> istoric = d->istoric;
            auto *card = new kit::CardPliabil(
                u"Istoric ("_s + QString::number(istoric.size()) + u')', QString(),
                [this, istoric](QWidget *parent) {
                    auto *corp = new QWidget(parent);
                    corp->setObjectName(u"istoricCorp"_s);
                    auto *li = new QVBoxLayout(corp);
                    li->setSpacing(2);
                    for (const IstoricDocument &item : istoric)
                        _istoric(li, item);
                    return corp;
                },
                m_deschisIstoric, m_corp);
            card->setObjectName(u"istoric"_s);
            // The card is thrown away at the next drawing, so its state is noted in the dialog and
            // passed to the new card. Otherwise an opened history would fold up after each action.
            connect(card, &kit::CardPliabil::comutat, this, [this](bool deschis) { m_deschisIstoric = deschis; });
            l->addWidget(card);
        }
        l->addStretch(1);
    }
    // Cancel, attach and edit follow the permission flags that came with the entry, while
    // duplicating is decided here: neither a cancelled nor a merely reserved number can be copied.
    // Without an entry all four are hidden and "Închide" alone remains.
    m_anuleaza->setVisible(d && d->poateAnula);
    m_ataseaza->setVisible(d && d->poateAtasa);
    m_duplica->setVisible(d && !d->anulat && !d->rezervat);
    m_modifica->setVisible(d && d->poateModifica);
    // "Închide" is left out on purpose of this list: it stays enabled during work and can hold the
    // focus then.
    for (QPushButton *b : {m_anuleaza, m_ataseaza, m_duplica, m_modifica})
        b->setEnabled(!m_ocupat);
    if (d) {
        QString ataseaza = d->areFisier ? u"Înlocuiește PDF-ul"_s : u"Atașează PDF"_s;
        // With a limit of 20 and no file yet the label reads "Atașează PDF (max. 20 MB)"; without
        // a profile the part in brackets is dropped. The label must be set before the footer's
        // width is measured below.
        if (const std::optional<Profil> &p = m_sesiune.profil())
            ataseaza += u" (max. "_s + QString::number(p->unitate.mbFisier) + u" MB)"_s;
        m_ataseaza->setText(ataseaza);
        // A reserved number still waits for its data, so the same button invites to complete it.
        // Once cancelled, it is no longer treated as one to complete.
        const bool completeaza = d->rezervat && !d->anulat;
        m_modifica->setText(completeaza ? u"Completează"_s : u"Modifică"_s);
        m_modifica->setIcon(kit::pictograma(completeaza ? u"edit_note"_s : u"edit"_s, Qt::white, 18));
    }
    // The buttons' own minimum is the theme's least width, below their text: the footer keeps
    // every label whole and the dialog widens to it.
    m_subsol->setMinimumWidth(m_subsol->sizeHint().width());
    // A control rebuilt or turned off hands its focus down the chain, where "Anulează
    // numărul" or "Șterge documentul" may wait: the focus goes where the user was instead.
    if (m_ocupat)
        m_inchide->setFocus(Qt::OtherFocusReason);
    else if (m_focusDeRevenit)
        _focusPe(std::exchange(m_focusDeRevenit, std::nullopt));
    else if (focusCorp)
        _focusPe(focusCorp);
}

// "Închide" gets the focus first and is thus the result whenever the second step does not run.
// After "Anulează numărul" was pressed, for example, the saved place names that button, is
// refused, and a further key press meets "Închide" instead.
void RegistruDocumentDialog::_focusPe(const std::optional<LocFocus> &loc)
{
    m_inchide->setFocus(Qt::OtherFocusReason);
    if (loc && loc->control != m_anuleaza->objectName() && loc->control != u"stergeDocumentul")
        focusInapoi(this, *loc, m_inchide);
}

// Fetches the entry and redraws. On success m_document is replaced; on a registry error the former
// entry, if there was one, is kept and the error text is set. That error is caught here, so a
// caller waiting on this load does not see an exception from it.
QCoro::Task<void> RegistruDocumentDialog::_incarca()
{
    const QPointer<RegistruDocumentDialog> self(this);
    // Session and id are copied to locals so that the request does not need the dialog while it is
    // under way. After the wait, members may be touched only once `self` has been checked.
    RegistruSesiune &sesiune = m_sesiune;
    const int id = m_idDocument;
    try {
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
            = [id](RegistruApi &api) { return api.document(id); };
        DocumentRegistru d = co_await sesiune.apel<DocumentRegistru>(operatie);
        if (!self)
            co_return;
        m_document = std::move(d);
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        m_eroare = error.message();
    }
    // Counts finished loads, failed ones included. A load whose dialog is gone has returned before
    // this point.
    ++m_incarcari;
    _redraw();
}

// `lucru` is taken by value for a reason: a lambda that is a coroutine reads its captures from the
// closure object, so the closure must live until the work has ended. The copy in this coroutine's
// frame ensures that.
QCoro::Task<void> RegistruDocumentDialog::_ocupatPana(std::function<QCoro::Task<void>()> lucru)
{
    const QPointer<RegistruDocumentDialog> self(this);
    // Must come before the _redraw() below, which moves the focus to "Închide" as soon as the
    // dialog is busy.
    m_focusDeRevenit = locFocus(this);
    m_ocupat = true;
    m_eroare.reset();
    _redraw();
    try {
        co_await lucru();
    } catch (const RegistruException &error) {
        if (self)
            m_eroare = error.message();
    }
    // Reached after success and after a registry error alike. The work may have taken longer than
    // the dialog lived, so this check stands before the busy flag is cleared.
    if (!self)
        co_return;
    m_ocupat = false;
    _redraw();
}

// Common path of the actions that change the entry on the server. If `apel` throws, the remaining
// steps of the work are skipped: the session is not refreshed, no success text is set, and
// _ocupatPana() shows the error.
QCoro::Task<void> RegistruDocumentDialog::_actiune(std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> apel,
                                                   QString succes)
{
    // Cleared before the first busy drawing, so the success text of an earlier action is not shown
    // beside the new one.
    m_succes.reset();
    const QPointer<RegistruDocumentDialog> self(this);
    const std::function<QCoro::Task<void>()> lucru = [this, self, &sesiune = m_sesiune, apel,
                                                      succes]() -> QCoro::Task<void> {
        co_await sesiune.apel<DocumentRegistru>(apel);
        // Runs before `self` is checked: the change is already made on the server, so the session
        // has to hear of it even if this dialog has gone. That is why the session is captured by
        // its own reference.
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        // Set before the reload, because the reload draws and should already show it.
        m_succes = succes;
        co_await _incarca();
    };
    co_await _ocupatPana(lucru);
}

// Asks for a reason and then cancels the number. Nothing happens without a loaded entry or while
// other work runs.
QCoro::Task<void> RegistruDocumentDialog::_anuleaza()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    // Without loaded lists the dialog simply gets no reasons to offer.
    const QStringList motive = m_sesiune.liste() ? m_sesiune.liste()->motiveAnulare : QStringList();
    auto *dialog = new _MotivAnulare(motive, m_document->areFisier, this);
    const std::optional<QString> motiv = co_await rezultatDialogRegistru(dialog, &_MotivAnulare::motiv);
    // An empty `motiv` means the question was left without an answer. `self` must be tested first,
    // since m_ocupat is a member, and the busy flag is tested again because other work may have
    // begun while the question was open.
    if (!self || !motiv || m_ocupat)
        co_return;
    const int id = m_idDocument;
    const QString text = *motiv;
    const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
        = [id, text](RegistruApi &api) { return api.anuleaza(id, text); };
    const QString succes = u"Numărul a fost anulat."_s;
    co_await _actiune(operatie, succes);
}

// Same course as _anuleaza(), with a yes-or-no question in place of the reason. The texts are
// built before the wait, while the entry is known to be there.
QCoro::Task<void> RegistruDocumentDialog::_stergeFisier()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const QString text = u"Documentul atașat la nr. "_s + QString::number(m_document->numarul)
                         + u" se șterge definitiv de pe server și nu mai poate fi recuperat. Continuați?"_s;
    const QString eticheta = u"Șterge definitiv"_s;
    const QString titlu = u"Șterge documentul atașat"_s;
    const bool da = co_await confirmaRegistru(this, eticheta, text, titlu, true);
    if (!self || !da || m_ocupat)
        co_return;
    const int id = m_idDocument;
    const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
        = [id](RegistruApi &api) { return api.stergeFisier(id); };
    const QString succes = u"Documentul atașat a fost șters definitiv."_s;
    co_await _actiune(operatie, succes);
}

// Fetches the attached PDF and shows it. It uses _ocupatPana() directly rather than _actiune(),
// because reading changes nothing: no session refresh, no reload and no success text are needed.
QCoro::Task<void> RegistruDocumentDialog::_deschideAtasat()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    const int id = m_idDocument;
    const int numarul = m_document->numarul;
    const std::function<QCoro::Task<void>()> lucru = [this, self, &sesiune = m_sesiune, id,
                                                      numarul]() -> QCoro::Task<void> {
        const std::function<QCoro::Task<QByteArray>(RegistruApi &)> operatie
            = [id](RegistruApi &api) { return api.fisier(id); };
        const QByteArray pdf = co_await sesiune.apel<QByteArray>(operatie);
        if (!self)
            co_return;
        const QString baza = registru::numeBazaAtasat(numarul);
        // The right to print decides the way: with it the bytes are handed to
        // deschidePdfRegistru() and the work is over; without it they go to the viewing page
        // below.
        if (poatePrintaDetaliu(sesiune)) {
            deschidePdfRegistru(this, pdf, baza);
            co_return;
        }
        // Only viewed: no copy of it is written anywhere. The page lies under the window's
        // dialogs, so this one steps aside until the page is closed.
        const QString titlu = u"Nr. "_s + QString::number(numarul) + u" — documentul atașat"_s;
        hide();
        // This wait is part of the busy work, so the dialog stays busy as long as the page is open
        // and the other actions are refused. It may also be destroyed meanwhile, hence the check
        // before show().
        co_await arataPdfRegistru(pdf, titlu, baza, false);
        if (self)
            show();
    };
    co_await _ocupatPana(lucru);
}

QCoro::Task<void> RegistruDocumentDialog::_ataseaza()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    // Noted before the attaching dialog opens, since the message below has to tell a replacement
    // from a first attachment and the reload changes areFisier.
    const bool aveaFisier = m_document->areFisier;
    auto *dialog = new RegistruAtasareDialog(m_sesiune, *m_document, this);
    const std::optional<DocumentRegistru> rezultat = co_await rezultatDialogRegistru(dialog, &RegistruAtasareDialog::rezultat);
    // An empty result leaves the dialog as it was, with its earlier messages. Otherwise the entry
    // returned is not used for drawing: the reload brings the full state, permissions included.
    if (!self || !rezultat)
        co_return;
    m_eroare.reset();
    m_succes = aveaFisier ? u"Documentul a fost înlocuit; cel vechi a fost șters."_s : u"Documentul a fost atașat."_s;
    co_await _incarca();
}

// Opens the form on the current entry, with no source to copy from; completing a reserved number
// takes this path too. The saved entry serves only as a sign of success, and the reload then
// supplies what is shown.
QCoro::Task<void> RegistruDocumentDialog::_modifica()
{
    if (!m_document || m_ocupat)
        co_return;
    const QPointer<RegistruDocumentDialog> self(this);
    auto *form = new RegistruFormDialog(m_sesiune, m_document->idAnul, m_document, std::nullopt, this);
    const std::optional<DocumentRegistru> salvat = co_await rezultatDialogRegistru(form, &RegistruFormDialog::rezultat);
    if (!self || !salvat)
        co_return;
    m_succes = u"Modificările au fost salvate."_s;
    co_await _incarca();
}
