/*
 * Builds the modal dialog that lists a school year's study formations, with the form that edits
 * one and the window that shows its framework plans. _incarca asks the service for the list and
 * then for the sources they can be taken from, puts both in m_stare, and _deseneaza picks the
 * loading, error or content page from that state. Changes go out through _scrie, through the
 * form's own save or through _confirmaPlan, and a reload follows each success. The busy flag set
 * by _seteazaOcupat locks the controls during requests, and the plan window follows it by signal.
 * The methods are coroutines that the dialog may not outlive, so they test a QPointer to it after
 * a wait before touching members.
 */
#include "screens/incadrare/incadrare_formatiuni_dialog.h"

#include "core/api_service.h"
#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"
#include "widgets/dialog_simplu.h"
#include "widgets/bara_taburi.h"
#include "widgets/confirmare.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace incadrare_ui {

namespace {

// These are 0xAARRGGBB values, the form QColor::fromRgba reads, so the leading FF is the opacity
// and a colour without it would come out transparent. They stay plain integers because _snack also
// passes them on in the mesaj signal.
constexpr quint32 kVerdeFormatiuni = 0xFF2E7D32;
constexpr quint32 kRosuFormatiuni = 0xFFB71C1C;
constexpr quint32 kPortocaliuFormatiuni = 0xFFE65100;
constexpr quint32 kBleumarinFormatiuni = 0xFF0D47A1;

// The sources the service offers: the rows made ready before their reply.
constexpr int kRanduriSursaGata = 3;

QLabel *textFormatiuni(const QString &text, const QString &stil, QWidget *parent, const QString &nume = {})
{
    return kit::textSimplu(text, parent, stil, nume);
}

// A text kept to two lines at the label's width, the second cut with "…"; the whole text is
// in the tooltip.
class DouaLiniiFormatiuni final : public QLabel
{
public:
    // The argument is moved into m_intreg in the initializer list, so the body must read m_intreg;
    // text is already moved from by then. The label starts with the whole text, and the first
    // resize cuts it.
    DouaLiniiFormatiuni(QString text, QWidget *parent) : QLabel(parent), m_intreg(std::move(text))
    {
        setWordWrap(true);
        setText(m_intreg);
        setToolTip(kit::tooltipSimplu(m_intreg));
    }

protected:
    // Where the two lines break depends on the width, so the cut is worked out again from m_intreg
    // on every resize. Starting from the text on show would lose words for good once the label had
    // been narrow.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        _taie();
    }

private:
    void _taie()
    {
        // With no width there is nothing to lay lines out in; the text stays as it is until a
        // resize brings a positive width.
        const int latime = contentsRect().width();
        if (latime <= 0)
            return;
        QTextLayout asezare(m_intreg, font());
        asezare.beginLayout();
        // Each line is laid out at its width before the next one starts.
        QTextLine prima = asezare.createLine();
        if (prima.isValid())
            prima.setLineWidth(latime);
        QTextLine aDoua = prima.isValid() ? asezare.createLine() : QTextLine();
        if (aDoua.isValid())
            aDoua.setLineWidth(latime);
        // The text is cut when the second line ends before the text does. With 120 characters, a
        // first line of 50 and a second of 45, the second starts at 50 and ends at 95, which is
        // less than 120, so the text is cut; a text that ends within the second line is left
        // whole.
        const bool taiat = aDoua.isValid() && aDoua.textStart() + aDoua.textLength() < m_intreg.size();
        const int start = aDoua.isValid() ? aDoua.textStart() : 0;
        asezare.endLayout();
        // In the example above, the first 50 characters lose their trailing space and get a hard
        // line break, and everything from character 50 on is elided to one line's width. Eliding
        // the whole rest, not just the 45 characters that fit, is what makes the "…" appear.
        const QString t = taiat ? m_intreg.left(start).trimmed() + u'\n'
                                      + fontMetrics().elidedText(m_intreg.mid(start), Qt::ElideRight, latime)
                                : m_intreg;
        // Setting a label's text updates its geometry, which can lead to another resize and so
        // back here. Skipping an unchanged text ends that round trip.
        if (text() != t)
            setText(t);
    }

    QString m_intreg;
};

// Shared by the banner when it is built and by _arataNelegate when it only changes the count, so
// both give the same sentence.
QString textNelegateFormatiuni(int total)
{
    return QString::number(total)
        + u" rânduri de încadrare poartă denumirea unei formaţiuni, dar nu sunt legate de ea (introduse în aplicaţia "
          u"veche)."_s;
}

QFrame *despartitorFormatiuni(QWidget *parent)
{
    auto *f = kit::linieSeparare(parent);
    return f;
}

QProgressBar *inelFormatiuni(QWidget *parent)
{
    auto *p = new QProgressBar(parent);
    // A range of 0 to 0 puts a QProgressBar in its busy mode, which moves without showing
    // progress.
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedSize(48, 6);
    return p;
}

// The scroll area takes ownership of the content, whatever parent it had before. With a resizable
// widget the content follows the viewport's width, so wrapped texts reflow and do not ask for a
// horizontal scroll bar.
QScrollArea *derulareFormatiuni(QWidget *continut, QWidget *parent)
{
    auto *s = new QScrollArea(parent);
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(continut);
    return s;
}

} // namespace

// ---- the formations dialog

DialogFormatiuni::DialogFormatiuni(int idAn, bool editabil, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_editabil(editabil)
{
    setObjectName(u"dialogFormatiuni"_s);
    setWindowTitle(u"Formaţiuni de studiu"_s);
    setModal(true);
    resize(780, 500);
    auto *col = new QVBoxLayout(this);

    auto *titluR = new QHBoxLayout;
    QLabel *titlu = textFormatiuni(u"Formaţiuni de studiu — pentru studierea planurilor-cadru"_s,
                                   u"font-size: 14pt; font-weight: bold;"_s, this);
    titlu->setWordWrap(false);   // one line: a wrap splits "planurilor-cadru" at its hyphen
    titluR->addWidget(titlu);
    m_contor = new QLabel(this);
    m_contor->setObjectName(u"contor"_s);
    kit::insigna(m_contor, kit::Ton::primar);
    titluR->addWidget(m_contor, 0, Qt::AlignVCenter);
    titluR->addStretch(1);
    m_inel = inelFormatiuni(this);
    m_inel->setObjectName(u"ocupat"_s);
    titluR->addWidget(m_inel);
    col->addLayout(titluR);

    // Three pages share this stack: loading, error and content. The content page is built in full
    // here, though it stays hidden until both replies are in, and _deseneaza alone switches
    // between the pages.
    m_corp = new QStackedWidget(this);
    m_pagIncarcare = new QWidget(m_corp);
    auto *ci = new QVBoxLayout(m_pagIncarcare);
    ci->addStretch(1);
    ci->addWidget(inelFormatiuni(m_pagIncarcare), 0, Qt::AlignCenter);
    ci->addStretch(1);
    m_corp->addWidget(m_pagIncarcare);
    m_textEroare = textFormatiuni({}, u"color: #B71C1C;"_s, m_corp, u"textEroare"_s);
    m_textEroare->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(m_textEroare);
    m_continut = new QWidget(m_corp);
    auto *colContinut = new QVBoxLayout(m_continut);
    colContinut->setContentsMargins(0, 0, 0, 0);
    // The sources' texts and the formations scroll together, as one page.
    auto *pagina = new QWidget(m_continut);
    auto *colPagina = new QVBoxLayout(pagina);
    colPagina->setContentsMargins(0, 0, 0, 0);
    auto *antet = new QWidget(pagina);
    m_colContinut = new QVBoxLayout(antet);
    m_colContinut->setContentsMargins(0, 0, 0, 0);
    colPagina->addWidget(antet);
    m_lista = new kit::ListaCarduri(pagina);
    m_lista->setInaltimeDupaRanduri(true);
    m_lista->setObjectName(u"listaFormatiuni"_s);
    m_lista->setAccessibleName(u"Formaţiuni de studiu"_s);
    // The row number indexes m_stare.formatiuni directly. That holds because _randuri makes one
    // card per formation in the same order, and because cards prepared ahead of the state sit
    // behind the loading page. The formation is copied and handed to the coroutine by value, so a
    // reload that replaces the list does not change the one being worked on.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const QJsonObject f = m_stare.formatiuni.at(rand);
        // Opening a card edits the formation when the dialog is editable and otherwise shows its
        // plans, so a read-only user still gets something useful from it.
        kit::ruleazaFundal(m_editabil ? _dialogEditare(f) : _veziPlanuri(f));
    });
    // The keys are the ones _randuri gives the card buttons, and a key renamed there must be
    // renamed here, because one that matches no branch does nothing. The two that change data are
    // offered only when m_editabil is set.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const QJsonObject f = m_stare.formatiuni.at(rand);
        if (cheie == u"planCadru")
            kit::ruleazaFundal(_veziPlanuri(f));
        else if (cheie == u"modifica")
            kit::ruleazaFundal(_dialogEditare(f));
        else if (cheie == u"sterge")
            kit::ruleazaFundal(_sterge(f));
    });
    // The sources' bar is built while the first request runs and waits on the page, itself
    // hidden until the reply, which only fills it; a reply without sources takes it away.
    m_bara = _baraSurse(antet);
    m_colContinut->addWidget(m_bara);
    // So are its rows, made and styled now (as many as the service offers sources), which
    // the reply only fills: a new widget's style-sheet polish is most of a row's cost.
    for (int i = 0; i < kRanduriSursaGata; ++i)
        m_randuriGata.append(_randGol(m_bara));
    // So does the unlinked rows' banner: the reply only writes its count, or takes it away.
    m_banner = _bannerNelegate(0, antet);
    m_colContinut->addWidget(m_banner);
    colPagina->addWidget(m_lista);
    colPagina->addStretch(1);
    colContinut->addWidget(derulareFormatiuni(pagina, m_continut), 1);
    m_corp->addWidget(m_continut);
    col->addWidget(m_corp, 1);

    auto *actiuni = new QHBoxLayout;
    m_inactive = new QCheckBox(u"şi cele inactive"_s, this);
    m_inactive->setObjectName(u"inactive"_s);
    // The flag goes into m_stare before the reload starts, because _incarca reads it from there
    // when it forms the request.
    connect(m_inactive, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.inclusivInactive = on;
        kit::ruleazaFundal(_incarca());
    });
    actiuni->addWidget(m_inactive);
    actiuni->addStretch(1);
    m_nou = new QPushButton(kit::pictograma(u"add"_s, QColor(0x15, 0x65, 0xC0), 18), u"Formaţiune nouă"_s, this);
    m_nou->setObjectName(u"formatiuneNoua"_s);
    m_nou->setVisible(m_editabil);
    connect(m_nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_dialogEditare(std::nullopt)); });
    actiuni->addWidget(m_nou);
    QDialogButtonBox *subsol = kit::subsolDialog(this);
    actiuni->addWidget(subsol);
    QPushButton *inchide = kit::butonSubsol(subsol, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    connect(inchide, &QPushButton::clicked, this, &QDialog::accept);
    col->addLayout(actiuni);

    // Has to come after the footer is built: _deseneaza ends by calling _seteazaOcupat, which
    // touches m_inactive and m_nou as well as the list and the progress bar.
    _deseneaza();
    // The sources' icons, faces and hints are drawn once while the request runs.
    for (const QString &icon : {u"block"_s, u"hourglass_empty"_s})
        kit::pixmapPictograma(icon, QColor(0x9E, 0x9E, 0x9E), 18);
    kit::incarcaLitere(this);
    kit::ruleazaFundal(_incarca());
}

DialogFormatiuni::~DialogFormatiuni() = default;

// Shows the message over this dialog and also emits it, so whoever opened the dialog can react to
// the same text and colour.
void DialogFormatiuni::_snack(const QString &text, quint32 culoare)
{
    kit::snack(this, text, QColor::fromRgba(culoare));
    Q_EMIT mesaj(text, culoare);
}

// Applies the flag to all controls even when it has not changed, which _deseneaza relies on to
// bring newly built buttons into line. Code that adds a button whose state depends on the busy
// flag must put it in m_butoaneOcupat.
void DialogFormatiuni::_seteazaOcupat(bool ocupat)
{
    m_stare.ocupat = ocupat;
    m_inel->setVisible(ocupat);
    m_inactive->setEnabled(!ocupat);
    m_nou->setEnabled(!ocupat);
    // A button comes back to life only if its activFaraOcupat property says so. In a dialog that
    // is not editable the property is false, and the button stays disabled after the request ends
    // too.
    for (QWidget *w : std::as_const(m_butoaneOcupat))
        w->setEnabled(!ocupat && w->property("activFaraOcupat").toBool());
    m_lista->setEnabled(!ocupat);
    Q_EMIT ocupatSchimbat(ocupat);
}

// Loads in two steps, the list and then the sources, and publishes both to m_stare together at the
// end. If either request fails, the earlier formations and sources stay in m_stare and the error
// page is shown over them.
QCoro::Task<> DialogFormatiuni::_incarca()
{
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _deseneaza();
    QPointer<DialogFormatiuni> self(this);
    // The year and the filter are read before the first wait, so one load works with one set of
    // values even if the check box is changed later.
    const int an = m_idAn;
    const bool inactive = m_stare.inclusivInactive;
    // Numbers the loads, since two can overlap. The number is noted with the cards put in the list
    // (m_randuriListei) and with the formations kept in the state (m_formatiuniDin), and
    // _deseneaza compares the two.
    const int cerere = ++m_cereri;
    try {
        const QJsonObject lista = co_await ApiService::instance().incadrareFormatiuni(an, inactive);
        if (!self)
            co_return;
        // The sources are asked for at once; while they come the list's cards are built and
        // the page is laid out and drawn, so their reply only fills the sources' bar.
        QCoro::Task<QJsonObject> cerereSurse = ApiService::instance().incadrareFormatiuniSurse(an);
        const QJsonArray primite = lista.value(u"formatiuni"_s).toArray();
        QList<QJsonObject> formatiuni;
        formatiuni.reserve(primite.size());
        for (const QJsonValue &v : primite)
            formatiuni.append(v.toObject());
        // Fills the hidden page from the local list, not from m_stare, which still holds the
        // previous load's formations at this point.
        _pregatesteLista(formatiuni, cerere);
        const QJsonObject surse = co_await std::move(cerereSurse);
        if (!self)
            co_return;
        m_stare.formatiuni = std::move(formatiuni);
        m_formatiuniDin = cerere;
        m_stare.surse = surse;
        m_stare.incarcare = false;
    } catch (const std::exception &e) {
        // A failed request can also come back after the dialog is gone, so the error path needs
        // the same test before it writes to m_stare.
        if (!self)
            co_return;
        m_stare.eroare = mesajEroare(e);
        m_stare.incarcare = false;
    }
    // Reached by success and failure alike; the state set above decides which page comes up.
    _deseneaza();
}

// Runs one write with the dialog locked, then reloads, and unlocks only after the fresh list is in
// place. A failure shows the message, unlocks and leaves the list as it was. The action is taken
// by reference and used across a wait, so a caller has to keep it alive until this task ends; the
// callers here hold it in a local variable and await the task.
QCoro::Task<> DialogFormatiuni::_scrie(const Actiune &actiune, std::optional<QString> succes)
{
    QPointer<DialogFormatiuni> self(this);
    _seteazaOcupat(true);
    try {
        const QJsonObject raspuns = co_await actiune();
        Q_UNUSED(raspuns)
        if (!self)
            co_return;
        // Without a success text the reloaded list is the only answer the user sees, as in
        // _leagaTot.
        if (succes)
            _snack(*succes, kVerdeFormatiuni);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuFormatiuni);
        _seteazaOcupat(false);
        co_return;
    }
    co_await _incarca();
    if (self)
        _seteazaOcupat(false);
}

// An empty formation means a new one. The form does the writing itself, so an accepted result
// means the service has already taken the record, and what remains here is the message and the
// reload; _scrie is not used.
QCoro::Task<> DialogFormatiuni::_dialogEditare(std::optional<QJsonObject> formatiune)
{
    QPointer<DialogFormatiuni> self(this);
    auto *d = new _DialogFormatiuneEdit(formatiune, this);
    QPointer<_DialogFormatiuneEdit> dp(d);
    const int an = m_idAn;
    // Saved with the form open: a refusal shows inside it under what was typed.
    d->setSalvare([dp, an]() -> QCoro::Task<> {
        // Reads the record at the moment of saving, since the form fills it only when its save
        // button is clicked. The guarded pointer covers a form that is already gone, and with no
        // record nothing is sent. An exception from the request leaves the task and reaches the
        // form.
        const std::optional<QJsonObject> harta = dp ? dp->rezultat() : std::nullopt;
        if (harta)
            co_await ApiService::instance().incadrareFormatiuneSalveaza(an, *harta);
    });
    const int raspuns = co_await kit::raspunsDialog(d);
    // Must come before the next line: the form is a child of this dialog and is destroyed with it,
    // so with self null the pointer d no longer leads to a live object.
    if (!self)
        co_return;
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    _snack(formatiune ? u"Formaţiune salvată."_s : u"Formaţiune adăugată."_s, kVerdeFormatiuni);
    _seteazaOcupat(true);
    co_await _incarca();
    if (self)
        _seteazaOcupat(false);
}

// Asks first, with a text that depends on how many allocation rows are linked to the formation. A
// missing nr_clase counts as 0 and gives the sentence that nothing is linked, while 3 gives the
// one saying that those 3 rows stay and lose only the link.
QCoro::Task<> DialogFormatiuni::_sterge(QJsonObject formatiune)
{
    QPointer<DialogFormatiuni> self(this);
    const int legate = intSauNul(formatiune.value(u"nr_clase"_s)).value_or(0);
    QString text = u"Ştergeţi „"_s + json::text(formatiune, u"denumire") + u"\"?\n\n"_s;
    text += legate < 1 ? u"Nu există rânduri de încadrare legate de această formaţiune."_s
                       : u"Cele "_s + QString::number(legate)
            + u" rânduri din încadrare NU se şterg — rămân cu denumirea actuală, doar legătura cu formaţiunea dispare."_s;
    const bool da = co_await kit::confirma(this, u"confirmaSterge"_s, u"Ştergere formaţiune"_s, text, u"Şterge"_s,
                                           u"Renunţă"_s, QColor::fromRgba(kRosuFormatiuni));
    // self is tested first, because the dialog can be destroyed while the question is open,
    // whatever the answer was.
    if (!self || !da)
        co_return;
    const int an = m_idAn;
    const int id = intSauNul(formatiune.value(u"id_formatiune"_s)).value_or(0);
    // The lambda is itself a coroutine and reads its captures through the closure object, so the
    // closure must outlive the request. Keeping it in a named local of this coroutine, which
    // awaits _scrie, ensures that.
    const Actiune sterge = [an, id]() -> QCoro::Task<QJsonObject> {
        co_return co_await ApiService::instance().incadrareFormatiuneSterge(an, id);
    };
    co_await _scrie(sterge, u"Formaţiune ştearsă."_s);
}

// The count in the question comes from the formations on show, while the request carries just the
// year. The number is therefore what the last load knew, and the service settles which rows are
// linked.
QCoro::Task<> DialogFormatiuni::_leagaTot()
{
    QPointer<DialogFormatiuni> self(this);
    const QString text = u"Există "_s + QString::number(incadrare::totalNelegate(m_stare.formatiuni))
        + u" rânduri de încadrare care poartă denumirea unei formaţiuni, dar nu sunt legate de ea — de obicei "
          u"introduse în aplicaţia veche.\n\nLegarea NU schimbă nimic din încadrare: nici orele, nici denumirile, "
          u"nici normele. Doar stabileşte corespondenţa, ca planul-cadru şi verificările să funcţioneze şi pentru ele."_s;
    const bool da = co_await kit::confirma(this, u"confirmaLeaga"_s, u"Legare rânduri de încadrare"_s, text,
                                           u"Leagă"_s, u"Renunţă"_s);
    if (!self || !da)
        co_return;
    const int an = m_idAn;
    const Actiune leaga = [an]() -> QCoro::Task<QJsonObject> {
        co_return co_await ApiService::instance().incadrareFormatiuniLeaga(an);
    };
    co_await _scrie(leaga);
}

// Fetches the plans first and opens the window afterwards, so a failed request shows a message
// over this dialog and no empty window. An empty list of plans still opens it, and the window has
// a text for that case.
QCoro::Task<> DialogFormatiuni::_veziPlanuri(QJsonObject formatiune)
{
    QPointer<DialogFormatiuni> self(this);
    _seteazaOcupat(true);
    QList<QJsonObject> planuri;
    try {
        const int an = m_idAn;
        const int id = intSauNul(formatiune.value(u"id_formatiune"_s)).value_or(0);
        const QJsonObject r = co_await ApiService::instance().incadrareFormatiunePlan(an, id);
        if (!self)
            co_return;
        for (const QJsonValue &v : r.value(u"planuri"_s).toArray())
            planuri.append(v.toObject());
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuFormatiuni);
        _seteazaOcupat(false);
        co_return;
    }
    // Unlocked before the window is built, since its plan selector reads the busy flag when
    // created and would start out disabled.
    _seteazaOcupat(false);
    auto *d = new _DialogPlanuri(this, formatiune, planuri);
    // The window deletes itself on closing. That suits this case because nothing is read from it
    // after the wait; the edit form and the take-over preview are deleted by hand instead.
    d->setAttribute(Qt::WA_DeleteOnClose);
    co_await kit::raspunsDialog(d);
}

// Called from the plan window to fix the chosen plan for the formation. It does not go through
// _scrie, because the window has to close between the successful reply and the reload.
QCoro::Task<> DialogFormatiuni::_confirmaPlan(QJsonObject formatiune, int idPlan, QDialog *vizualizare)
{
    QPointer<DialogFormatiuni> self(this);
    QPointer<QDialog> viewer(vizualizare);
    _seteazaOcupat(true);
    // The plan's window waits for the answer too.
    const kit::GardaSalvare garda(this);
    const kit::GardaSalvare gardaPlan(viewer);
    try {
        const int an = m_idAn;
        // Just the two identifiers are sent, not the rest of the formation, so the plan is the one
        // value this request carries for it.
        const QJsonObject corp{{u"id_formatiune"_s, intSauNul(formatiune.value(u"id_formatiune"_s)).value_or(0)},
                               {u"id_pc_plan"_s, idPlan}};
        const QJsonObject raspuns = co_await ApiService::instance().incadrareFormatiuneSalveaza(an, corp);
        Q_UNUSED(raspuns)
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuFormatiuni);
        _seteazaOcupat(false);
        co_return;
    }
    _seteazaOcupat(false);
    // The user may have closed the window during the request, hence the test. It is closed on
    // success because it shows the plans as fetched before the confirmation; after a failure it
    // stays open and another choice can be made.
    if (viewer)
        viewer->accept();
    _snack(u"Planul-cadru a fost confirmat pentru „"_s + json::text(formatiune, u"denumire") + u"\"."_s,
           kVerdeFormatiuni);
    co_await _incarca();
}

// Works in two passes over the same source. The first request, with the flag set to true, gives
// the figures for a preview, and only when the preview is accepted does the second go out without
// the flag, through _scrie. The code and name are taken by value because they are needed long
// after the click that started this.
QCoro::Task<> DialogFormatiuni::_preia(QString cod, QString nume)
{
    QPointer<DialogFormatiuni> self(this);
    _seteazaOcupat(true);
    incadrare::PreluareSimulata p;
    try {
        const int an = m_idAn;
        const QJsonObject r = co_await ApiService::instance().incadrareFormatiuniPreia(an, cod, true);
        if (!self)
            co_return;
        p = incadrare::preluareSimulata(r);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuFormatiuni);
        _seteazaOcupat(false);
        co_return;
    }
    // The request is over, so the dialog is unlocked while the preview is open; _scrie locks it
    // again if the user goes on.
    _seteazaOcupat(false);

    auto *d = new QDialog(this);
    d->setObjectName(u"previzualizarePreluare"_s);
    d->setWindowTitle(u"Preluare din: "_s + nume);
    d->resize(520, 400);
    auto *col = new QVBoxLayout(d);
    col->addWidget(textFormatiuni(u"Preluare din: "_s + nume, u"font-size: 13pt; font-weight: bold;"_s, d));
    col->addWidget(textFormatiuni(incadrare::textRezumatPreluare(p), u"font-weight: bold;"_s, d, u"rezumat"_s));
    col->addWidget(textFormatiuni(
        u"Se scriu ca formaţiuni ale anului — lista din spate. Încadrarea NU se modifică: nu se adaugă catedre, "
        u"discipline sau ore. Singura atingere a încadrării e legarea claselor cu acelaşi nume de formaţiunea lor, şi "
        u"doar acolo unde legătura lipseşte."_s,
        u"color: #757575;"_s, d));
    // A card per formation to add: a school's whole list of classes can come at once.
    auto *lista = new kit::ListaCarduri(d);
    lista->setObjectName(u"listaPreluare"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(p.adaugate.size());
    for (const QJsonObject &f : p.adaugate) {
        kit::RandCard card;
        // A card's id here is its position, 0 for the first, since randuri.size() is read before
        // the card is appended.
        card.id = QVariant::fromValue(randuri.size());
        const QString titlu = json::text(f, u"denumire");
        card.titlu = titlu.isEmpty() ? u"—"_s : titlu;
        card.titluBold = true;
        card.subtitlu = incadrare::descriere(f);
        card.culoareSubtitlu = QColor(0xFF616161);
        randuri.append(std::move(card));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri(u"Nu e nimic nou de preluat."_s);
    col->addWidget(lista, 1);
    // At most two lines, cut with an ellipsis.
    const auto douaLinii = [d](const QString &text, const QString &stil, const QString &numeObiect) {
        auto *l = new DouaLiniiFormatiuni(text, d);
        l->setObjectName(numeObiect);
        l->setStyleSheet(stil);
        return l;
    };
    // Each of the two notes appears only when it has names to give, so a source with nothing
    // skipped or ignored shows just the list.
    if (!p.sarite.isEmpty())
        col->addWidget(douaLinii(u"Se sar (există deja): "_s + p.sarite.join(u", "_s), u"color: #757575;"_s,
                                 u"sarite"_s));
    if (!p.ignorate.isEmpty())
        col->addWidget(douaLinii(u"Ignorate, nu sunt clase (nu au an de studiu): "_s + p.ignorate.join(u", "_s),
                                 u"color: #E65100;"_s, u"ignorate"_s));
    auto *butoane = kit::subsolDialog(d);
    butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    QPushButton *adauga = butoane->addButton(u"Adaugă "_s + QString::number(p.adaugate.size()),
                                             QDialogButtonBox::AcceptRole);
    adauga->setObjectName(u"adauga"_s);
    // With nothing to add the button reads 0 and is disabled, so the preview can be read and
    // closed but no empty take-over is started.
    adauga->setEnabled(!p.adaugate.isEmpty());
    connect(butoane, &QDialogButtonBox::accepted, d, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    col->addWidget(butoane);
    const int raspuns = co_await kit::raspunsDialog(d);
    // As with the edit form, the preview is a child of this dialog, so it may be touched only if
    // the dialog still exists.
    if (!self)
        co_return;
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    const int an = m_idAn;
    const Actiune preia = [an, cod]() -> QCoro::Task<QJsonObject> {
        co_return co_await ApiService::instance().incadrareFormatiuniPreia(an, cod);
    };
    co_await _scrie(preia, u"Formaţiunile au fost preluate."_s);
}

// Brings the widgets into line with m_stare and can be called at any time, as parts that have not
// changed are left standing. Loading wins over an error, and an error over content. The two early
// exits skip the header and the list, whose old contents stay hidden behind the current page.
void DialogFormatiuni::_deseneaza()
{
    // The counter is hidden while loading and on an error, because m_stare.formatiuni then still
    // holds the result of an earlier load.
    m_contor->setVisible(!m_stare.incarcare && !m_stare.eroare && !m_stare.formatiuni.isEmpty());
    m_contor->setText(QString::number(m_stare.formatiuni.size()));
    if (m_stare.incarcare) {
        m_corp->setCurrentWidget(m_pagIncarcare);
        _seteazaOcupat(m_stare.ocupat);
        return;
    }
    if (m_stare.eroare) {
        m_textEroare->setText(*m_stare.eroare);
        m_corp->setCurrentWidget(m_textEroare);
        _seteazaOcupat(m_stare.ocupat);
        return;
    }
    // Above the list: the sources' bar and the unlinked rows' banner, or the empty page, each
    // built when what it shows changes, not on every draw.
    QWidget *antet = m_colContinut->parentWidget();
    const QJsonObject surse = m_stare.surse.value_or(QJsonObject());
    // The comparison covers the whole reply, so any changed field rebuilds the rows.
    // m_surseDesenate has no value before the first content draw, so that draw goes in even when
    // the reply is an empty object; otherwise the bar built ahead would stay with no rows.
    if (!m_surseDesenate || *m_surseDesenate != surse) {
        m_surseDesenate = surse;
        const QJsonArray lista = surse.value(u"surse"_s).toArray();
        if (lista.isEmpty()) {
            _scoate(m_bara);
        } else {
            // A bar built again is shown at once; the standing one shows with its page (showing
            // it again would lay it out before its rows are in).
            const bool noua = !m_bara;
            if (noua) {
                m_bara = _baraSurse(antet);
                m_colContinut->insertWidget(0, m_bara);
            }
            _umpleSurse(lista, surse.value(u"fara_catalog"_s).toBool());
            if (noua)
                m_bara->show();
        }
        // The empty page words its hint from the sources' fara_catalog flag when it is built.
        // Taking it away here makes the code below build it again with the hint that fits the new
        // reply.
        _scoate(m_golPagina);
    }
    _arataNelegate(incadrare::totalNelegate(m_stare.formatiuni));
    const bool gol = m_stare.formatiuni.isEmpty();
    // The empty page and the list stand in for each other. The page is built once and kept through
    // later draws for as long as there are no formations and the sources stay the same.
    if (!gol) {
        _scoate(m_golPagina);
    } else if (!m_golPagina) {
        m_golPagina = _gol(antet);
        m_colContinut->addWidget(m_golPagina);
    }
    m_lista->setVisible(!gol);
    // The cards were built while the sources were asked for, unless a later load has put its
    // own in the list since.
    if (m_randuriListei != m_formatiuniDin) {
        m_lista->setRanduri(_randuri(m_stare.formatiuni));
        m_lista->arataRanduri();
    }
    m_randuriListei = m_formatiuniDin;
    m_corp->setCurrentWidget(m_continut);
    // The rows or banner may have just been built and do not know the busy state yet, so the
    // current flag is applied once more.
    _seteazaOcupat(m_stare.ocupat);
}

// Covers three cases: no unlinked rows removes the banner, a standing banner gets a new count, and
// a missing one is built. m_textNelegate points into the banner, so it may be used only while
// m_banner is set.
void DialogFormatiuni::_arataNelegate(int nelegate)
{
    if (nelegate < 1) {
        _scoate(m_banner);
    } else if (m_banner) {
        m_textNelegate->setText(textNelegateFormatiuni(nelegate));
    } else {
        m_banner = _bannerNelegate(nelegate, m_colContinut->parentWidget());
        // The banner belongs right under the sources' bar: position 1 when the bar is there,
        // position 0 when it has been taken away.
        m_colContinut->insertWidget(m_bara ? 1 : 0, m_banner);
    }
}

// The content page stays behind the loading page until the sources come: what it will show of
// the formations goes in now, and the page is laid out and drawn once off screen at its size,
// so that the sources' reply measures and draws again only the bar it fills.
void DialogFormatiuni::_pregatesteLista(const QList<QJsonObject> &formatiuni, int cerere)
{
    m_lista->setRanduri(_randuri(formatiuni));
    m_lista->arataRanduri();
    m_lista->setVisible(!formatiuni.isEmpty());
    // Notes which load these cards belong to, so _deseneaza can tell whether they match the
    // formations that end up in the state.
    m_randuriListei = cerere;
    _arataNelegate(incadrare::totalNelegate(formatiuni));
    // A dialog not yet on screen, or a stack with no size, gives no real dimensions to lay out at,
    // so the preparation stops with the cards in place.
    if (!isVisible() || m_corp->size().isEmpty())
        return;
    // A QStackedWidget sizes just its current page, and this one is hidden, so it has to be given
    // its future size by hand before the layout is activated.
    m_continut->resize(m_corp->size());
    m_continut->layout()->activate();
    // The picture is thrown away. Rendering is done for its side effects: the widgets get styled,
    // laid out and painted once before they are needed.
    QImage foaie(m_continut->size(), QImage::Format_RGB32);
    m_continut->render(&foaie);
}

// Builds the bar without any source rows; _umpleSurse adds those. The two groups of hint labels
// are kept in members that point into this bar, so building a new bar redirects them to its own
// labels.
QWidget *DialogFormatiuni::_baraSurse(QWidget *parent)
{
    auto *bara = new QFrame(parent);
    bara->setObjectName(u"baraSurse"_s);
    kit::suprafata(bara, kit::Suprafata::neutru);
    auto *col = new QVBoxLayout(bara);
    auto *info = new QFrame(bara);
    info->setObjectName(u"infoSurse"_s);
    kit::suprafata(info, kit::Suprafata::info);
    auto *ci = new QVBoxLayout(info);
    ci->addWidget(textFormatiuni(u"De aici aduceţi formaţiunile de studiu ale şcolii — din anii precedenţi sau din "
                                 u"alte surse — CA SĂ PUTEŢI STUDIA PLANURILE-CADRU la fiecare clasă."_s,
                                 {}, info));
    ci->addWidget(textFormatiuni(u"Formaţiunea spune ce filieră, profil şi specializare are clasa; fără ea, la liceu "
                                 u"aplicaţia nu poate şti care dintre zecile de planuri-cadru i se aplică şi vi le "
                                 u"cere de fiecare dată din listă."_s,
                                 {}, info));
    col->addWidget(info);
    col->addWidget(textFormatiuni(u"Preia formaţiunile din:"_s, u"font-weight: bold;"_s, bara));
    // Both pairs of hints stand ready; the reply shows the one that fits the unit (a hidden
    // one takes no room in the column).
    const QString gri = u"color: #757575; font-size: 9pt;"_s;
    m_indiciiFaraCatalog = {
        textFormatiuni(u"Unitatea nu are Lumora, deci sursele care citesc cataloagele rămân goale în "
                       u"orice an — nu e o defecţiune şi nu aveţi nimic de reparat."_s,
                       gri, bara),
        textFormatiuni(u"Drumul normal aici: introduceţi clasele în încadrare, apoi „Denumirile din "
                       u"încadrare\" le aduce ca formaţiuni. Specializarea o completaţi O SINGURĂ DATĂ "
                       u"pe clasă (creionul din dreapta) — de la anul, promovarea urcă formaţiunile cu "
                       u"specializare cu tot."_s,
                       gri, bara)};
    m_indiciiCatalog = {
        textFormatiuni(u"Sursele acoperă cele două momente ale anului. În FEBRUARIE, când faceţi "
                       u"proiectul pentru anul următor, SIIIR-ul şi cataloagele acelui an încă nu există "
                       u"— funcţionează doar „anul precedent, avansat cu un an\". DIN SEPTEMBRIE, pe "
                       u"anul curent, SIIIR-ul şi cataloagele sunt cele mai bune, pentru că aduc şi "
                       u"filiera/profilul/specializarea."_s,
                       gri, bara),
        textFormatiuni(u"Preluaţi întâi sursa cea mai bogată: formaţiunile care există deja se SAR, nu "
                       u"se suprascriu. „Denumirile din încadrare\" aduc doar numele, fără specializare "
                       u"— folosiţi-le la final, ca plasă."_s,
                       gri, bara)};
    for (QLabel *l : m_indiciiFaraCatalog)
        col->addWidget(l);
    for (QLabel *l : m_indiciiCatalog)
        col->addWidget(l);
    // Rows of an earlier bar go with that bar, so a new one starts with an empty list and
    // _umpleSurse does not try to remove rows that are not its own.
    m_randuriSurse.clear();
    return bara;
}

// Fits the standing bar to a reply: shows one group of hints, takes out the rows of the previous
// reply and adds one row per source, in the order received. It needs m_bara to exist, which
// _deseneaza sees to before calling.
void DialogFormatiuni::_umpleSurse(const QJsonArray &surse, bool faraCatalog)
{
    for (QLabel *l : m_indiciiFaraCatalog)
        l->setVisible(faraCatalog);
    for (QLabel *l : m_indiciiCatalog)
        l->setVisible(!faraCatalog);
    // The object name goes to the first hint of the group on show and is cleared on the other, so
    // a lookup by name finds the visible label.
    m_indiciiFaraCatalog[0]->setObjectName(faraCatalog ? u"indiciuSurse"_s : QString());
    m_indiciiCatalog[0]->setObjectName(faraCatalog ? QString() : u"indiciuSurse"_s);
    // Going through _scoate also drops the old rows' buttons from m_butoaneOcupat, which deleting
    // the rows alone would not do.
    for (QPointer<QWidget> &rand : m_randuriSurse)
        _scoate(rand);
    m_randuriSurse.clear();
    auto *col = static_cast<QVBoxLayout *>(m_bara->layout());
    for (const QJsonValue &v : surse) {
        QWidget *rand = _randSursa(v.toObject(), m_bara);
        col->addWidget(rand);
        // Needed because _randGol hides the row explicitly, and an explicitly hidden widget does
        // not appear together with its parent.
        rand->show();
        m_randuriSurse.append(rand);
    }
}

// Makes a row that holds the parts for both kinds of source, before it is known which kind will be
// needed. _randSursa later fills one half and deletes the other.
DialogFormatiuni::RandSursa DialogFormatiuni::_randGol(QWidget *parent)
{
    RandSursa g;
    g.rand = new QWidget(parent);
    // Hidden so that an unfilled row takes no room in the bar and does not show both halves.
    g.rand->hide();
    auto *r = new QHBoxLayout(g.rand);
    r->setContentsMargins(0, 0, 0, 0);
    // Both kinds of source: one that has nothing to take over (an icon and its grey name) and
    // one that has (its button); the filled row keeps its own kind and its note's colour.
    g.stanga = new QWidget(g.rand);
    // The same fixed width as the button below, so the notes of both kinds of row start at the
    // same distance from the left.
    g.stanga->setFixedWidth(330);
    auto *rs = new QHBoxLayout(g.stanga);
    rs->setContentsMargins(8, 2, 0, 2);
    g.icon = new QLabel(g.stanga);
    rs->addWidget(g.icon);
    g.nume = textFormatiuni({}, u"color: #9E9E9E;"_s, g.stanga);
    rs->addWidget(g.nume, 1);
    r->addWidget(g.stanga);
    g.buton = new QPushButton(g.rand);
    g.buton->setFixedWidth(330);
    g.buton->setStyleSheet(u"text-align: left; padding: 4px 8px;"_s);
    r->addWidget(g.buton);
    g.notaStinsa = textFormatiuni({}, u"color: #BDBDBD; font-size: 9pt;"_s, g.rand);
    r->addWidget(g.notaStinsa, 1);
    g.nota = textFormatiuni({}, u"color: #757575; font-size: 9pt;"_s, g.rand);
    r->addWidget(g.nota, 1);
    // Has the row and its children styled now, while the request runs, and not when the reply
    // comes.
    g.rand->ensurePolished();
    return g;
}

// Turns a source into a row, from the rows made in advance as long as there are any. With three
// ready rows and five sources, the first three are filled and the last two are built on the spot.
QWidget *DialogFormatiuni::_randSursa(const QJsonObject &sursa, QWidget *parent)
{
    RandSursa g;
    // Goes past entries whose row pointer is null and stops at the first one that still has a
    // widget.
    while (!m_randuriGata.isEmpty() && !g.rand)
        g = m_randuriGata.takeFirst();
    // A ready row may still belong to a bar that has been replaced and is waiting to be deleted.
    // Such a row would disappear with its old bar, so a new one is built for the bar being filled.
    if (!g.rand || g.rand->parentWidget() != parent)
        g = _randGol(parent);
    g.rand->setObjectName(u"sursa_"_s + json::text(sursa, u"cod"));
    const int nr = intSauNul(sursa.value(u"nr"_s)).value_or(0);
    const QString nume = json::text(sursa, u"nume");
    const QString nota = json::text(sursa, u"nota");
    // A source with no formations gets no button, just its name with "(0)", its note and an icon.
    // The reasons fara_catalog and tabela_lipsa show the blocked icon and any other reason the
    // hourglass. With nr 12, the source gets a button ending in "(12)", with a star when it is
    // recommended.
    if (nr < 1) {
        const QString motiv = json::text(sursa, u"motiv");
        const bool blocat = motiv == u"fara_catalog" || motiv == u"tabela_lipsa";
        g.icon->setObjectName(blocat ? u"blocat"_s : u"asteptare"_s);
        g.icon->setPixmap(kit::pixmapPictograma(blocat ? u"block"_s : u"hourglass_empty"_s, QColor(0x9E, 0x9E, 0x9E), 18));
        g.nume->setObjectName(u"numeSursa"_s);
        g.nume->setText(nume + u" (0)"_s);
        g.notaStinsa->setObjectName(u"nota"_s);
        g.notaStinsa->setText(nota);
        // The unused half can be deleted at once: its button has no connection yet and is not in
        // m_butoaneOcupat. Deleting a widget also takes it out of the row's layout.
        delete g.buton;
        delete g.nota;
    } else {
        const bool recomandat = sursa.value(u"recomandat"_s).toBool();
        g.buton->setIcon(recomandat ? kit::pictograma(u"star"_s, QColor(0x15, 0x65, 0xC0), 18)
                                    : kit::pictograma(u"download"_s, QColor(0x42, 0x42, 0x42), 18));
        g.buton->setObjectName(u"preia"_s);
        g.buton->setText(nume + u" ("_s + QString::number(nr) + u')');
        // Records whether the button may be used when nothing is running. It is not disabled here;
        // the _seteazaOcupat call at the end of _deseneaza reads the property and applies it.
        g.buton->setProperty("activFaraOcupat", m_editabil);
        m_butoaneOcupat.append(g.buton);
        const QString cod = json::text(sursa, u"cod");
        // Code and name are captured by value, since the source object is gone by the time of the
        // click.
        connect(g.buton, &QPushButton::clicked, this, [this, cod, nume] { kit::ruleazaFundal(_preia(cod, nume)); });
        g.nota->setObjectName(u"nota"_s);
        g.nota->setText(nota);
        // Deletes the icon and the grey name too, which are children of this widget.
        delete g.stanga;
        delete g.notaStinsa;
    }
    return g.rand;
}

// Each call points m_textNelegate at the label of the new banner. The constructor calls it with 0
// just to have the banner ready; the real count arrives through _arataNelegate.
QWidget *DialogFormatiuni::_bannerNelegate(int total, QWidget *parent)
{
    auto *b = new QFrame(parent);
    b->setObjectName(u"bannerNelegate"_s);
    kit::suprafata(b, kit::Suprafata::avertisment);
    auto *r = new QHBoxLayout(b);
    auto *icon = new QLabel(b);
    icon->setPixmap(kit::pixmapPictograma(u"link_off"_s, QColor::fromRgba(kPortocaliuFormatiuni), 22));
    r->addWidget(icon);
    m_textNelegate = textFormatiuni(textNelegateFormatiuni(total), {}, b, u"textNelegate"_s);
    r->addWidget(m_textNelegate, 1);
    auto *leaga = new QPushButton(u"Leagă-le"_s, b);
    leaga->setObjectName(u"leaga"_s);
    kit::ton(leaga, kit::Ton::avertisment);
    // The banner itself is also shown in a read-only dialog, as information, but its button then
    // stays disabled.
    leaga->setProperty("activFaraOcupat", m_editabil);
    m_butoaneOcupat.append(leaga);
    connect(leaga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_leagaTot()); });
    r->addWidget(leaga);
    return b;
}

// Takes a part of the header away (its buttons leave the busy set with it); a click
// handler of one of its buttons may still run, so it goes later.
void DialogFormatiuni::_scoate(QPointer<QWidget> &parte)
{
    if (!parte)
        return;
    // m_butoaneOcupat holds pointers that _seteazaOcupat follows on each call, so buttons about to
    // be deleted must leave it first. findChildren searches all levels, so taking away the whole
    // bar covers the buttons in its rows.
    for (QPushButton *b : parte->findChildren<QPushButton *>())
        m_butoaneOcupat.removeAll(b);
    parte->hide();
    // Finds the bar, the banner and the empty page, which sit in this layout. A source row sits in
    // the bar's own layout, and there it is the change of parent on the next line that takes it
    // out.
    m_colContinut->removeWidget(parte);
    parte->setParent(nullptr);
    parte->deleteLater();
    // The deletion happens later, and until then a QPointer would still be set. Clearing it now
    // makes the tests on m_bara, m_banner and m_golPagina see the part as gone within the same
    // draw.
    parte = nullptr;
}

// Gives one card per formation in the order received. That order is a rule to keep: the list's
// signals report a row number, and the constructor's handlers use it as an index into the
// formations.
QList<kit::RandCard> DialogFormatiuni::_randuri(const QList<QJsonObject> &formatiuni) const
{
    // Every card offers the same buttons: one list, shared.
    QList<kit::ActiuneRand> actiuni{
        {u"planCadru"_s, u"menu_book"_s, u"Planul-cadru"_s, QColor::fromRgba(kBleumarinFormatiuni)}};
    if (m_editabil) {
        actiuni.append({u"modifica"_s, u"edit"_s, u"Modifică"_s, QColor(0xFF616161)});
        actiuni.append({u"sterge"_s, u"delete"_s, u"Şterge"_s, QColor::fromRgba(kRosuFormatiuni)});
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(formatiuni.size());
    for (const QJsonObject &f : formatiuni) {
        kit::RandCard r;
        r.id = f.value(u"id_formatiune"_s).toVariant();
        const QString titlu = json::text(f, u"denumire");
        r.titlu = titlu.isEmpty() ? u"—"_s : titlu;
        r.titluSemiBold = true;
        r.subtitlu = incadrare::descriere(f);
        r.culoareSubtitlu = QColor(0xFF616161);
        for (const incadrare::EtichetaStare &e : incadrare::eticheteStare(f)) {
            const QColor c = QColor::fromRgba(e.culoare);
            QColor fond = c;
            // The badge has the state's colour for its text and the same colour at 15% opacity,
            // about 38 of 255, as its background.
            fond.setAlphaF(0.15f);
            r.insigne.append({e.text, fond, c});
        }
        r.actiuni = actiuni;
        randuri.append(std::move(r));
    }
    return randuri;
}

// Builds the page shown when the year has no formations: a column 470 pixels wide, held in the
// middle by a stretch on either side.
QWidget *DialogFormatiuni::_gol(QWidget *parent)
{
    auto *gol = new QWidget(parent);
    gol->setObjectName(u"gol"_s);
    auto *exterior = new QHBoxLayout(gol);
    auto *interior = new QWidget(gol);
    interior->setFixedWidth(470);
    auto *col = new QVBoxLayout(interior);
    auto *icon = new QLabel(interior);
    icon->setPixmap(kit::pixmapPictograma(u"groups"_s, QColor(0x9E, 0x9E, 0x9E), 48));
    col->addWidget(icon, 0, Qt::AlignHCenter);
    const auto centrat = [&](const QString &t, const QString &stil, const QString &nume = {}) {
        auto *l = textFormatiuni(t, stil, interior, nume);
        l->setAlignment(Qt::AlignHCenter);
        col->addWidget(l);
        return l;
    };
    centrat(u"Nu există formaţiuni pentru acest an şcolar."_s, u"font-weight: bold;"_s);
    kit::fontLaMarime(
        centrat(u"Aduceţi aici formaţiunile de studiu ale şcolii — din anii precedenţi sau din alte surse — CA SĂ PUTEŢI "
                u"STUDIA PLANURILE-CADRU la fiecare clasă."_s,
                {}),
        12, kit::Greutate::semiBold);
    const QString gri = u"color: #757575;"_s;
    centrat(u"O formaţiune este CLASA ca entitate — un singur rând pe an, care ţine filiera, profilul şi SPECIALIZAREA "
            u"ei. La încadrare introduceţi doar clasa şi disciplina, deci nimic nu spune că „IX A\" e "
            u"matematică-informatică şi „IX B\" e vocaţional. De aici o află aplicaţia şi alege planul-cadru potrivit.\n"
            u"La primar şi gimnaziu există un singur plan pe an de studiu, deci formaţiunile sunt opţionale; la liceu "
            u"sunt necesare."_s,
            gri);
    // Read once, at build time, so the hint does not follow a later change by itself; _deseneaza
    // drops the page when the sources change. With no sources loaded the general hint is used.
    const bool faraCatalog = m_stare.surse && m_stare.surse->value(u"fara_catalog"_s).toBool();
    centrat(faraCatalog
                ? u"Unitatea nu are Lumora — nu aveţi de unde prelua automat, şi e în regulă. Introduceţi clasele în "
                  u"încadrare, apoi preluaţi „Denumirile din încadrare\"; sau adăugaţi-le direct cu „Adaugă "
                  u"formaţiune\". Specializarea se scrie o singură dată pe clasă, iar la anul promovarea o urcă singură."_s
                : u"Încadrarea se face pentru anul următor, când SIIIR-ul şi cataloagele acelui an încă nu există. Cel "
                  u"mai simplu este să preluaţi formaţiunile din anul precedent şi să le avansaţi cu un an — clasele "
                  u"terminale ies singure, iar clasele de intrare se adaugă manual."_s,
            gri, u"indiciuGol"_s);
    exterior->addStretch(1);
    exterior->addWidget(interior);
    exterior->addStretch(1);
    return gol;
}

// ---- the edit form

_DialogFormatiuneEdit::_DialogFormatiuneEdit(std::optional<QJsonObject> formatiune, QWidget *parent)
    : kit::DialogSalvabil(parent), m_form(incadrare::FormularFormatiune::din(formatiune))
{
    // The form's values live in m_form, and the input fields only write into it. The record to
    // save is taken from there on the click, and the caller reads it through rezultat().
    setObjectName(u"dialogFormatiuneEdit"_s);
    setWindowTitle(formatiune ? u"Modifică formaţiunea"_s : u"Formaţiune nouă"_s);
    setModal(true);
    auto *exterior = new QVBoxLayout(this);
    exterior->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *corp = new QWidget(this);
    corp->setFixedWidth(520);
    auto *col = new QVBoxLayout(corp);
    struct CampFormatiune
    {
        QString cheie;
        QString eticheta;
        QString indiciu;
        int latime;   // 0: stretches
    };
    // Adds one row of labelled fields, each tied to its key in m_form. A field with a width, such
    // as 110, keeps it, while fields with 0 share the rest of the row. The lambda captures the
    // constructor's locals by reference, so it must not be kept for later use.
    const auto rand = [&](const QList<CampFormatiune> &campuri) {
        auto *r = new QHBoxLayout;
        for (const CampFormatiune &c : campuri) {
            auto *cc = new QVBoxLayout;
            cc->setSpacing(1);
            cc->addWidget(textFormatiuni(c.eticheta, u"color: #616161; font-size: 9pt;"_s, corp));
            // The starting text is given to the field before the signal is connected, so filling
            // the form does not count as typing.
            auto *e = new QLineEdit(m_form.text(c.cheie), corp);
            e->setObjectName(c.cheie);
            e->setPlaceholderText(c.indiciu);
            if (c.latime > 0)
                e->setFixedWidth(c.latime);
            // A copy of its own, because the field description belongs to a temporary list that is
            // gone when the user types.
            const QString cheie = c.cheie;
            connect(e, &QLineEdit::textChanged, this, [this, cheie](const QString &t) {
                m_form.texte.insert(cheie, t);
                _actualizeaza();
            });
            // Keeps the key with its field so that camp can find it; the calls to camp further
            // down work because their rows have been added by then.
            m_campuri.append({c.cheie, e});
            cc->addWidget(e);
            r->addLayout(cc, c.latime > 0 ? 0 : 1);
        }
        col->addLayout(r);
    };
    const QString notaStil = u"color: #757575; font-size: 9pt;"_s;
    rand({{u"tip_formatiune"_s, u"Tip"_s, u"ex. Clasa"_s, 110}, {u"nume_clasa"_s, u"Nume clasă"_s, u"ex. a IX-a B"_s, 0}});
    m_previzualizare = textFormatiuni({}, notaStil, corp, u"previzualizare"_s);
    col->addWidget(m_previzualizare);
    rand({{u"ani_studiu"_s, u"Ani de studiu"_s, u"auto — ex. 1+3+4"_s, 110}, {u"forma"_s, u"Forma"_s, u"zi / seral / FR"_s, 0}});
    col->addWidget(textFormatiuni(u"Se completează singur din denumire. La clasele simultane treceţi toţi anii (\u201E1+3+4\") "
                                  u"— planul-cadru se consultă separat pentru fiecare."_s,
                                  notaStil, corp));
    rand({{u"alternativa"_s, u"Alternativă educaţională"_s, u"Waldorf, Step by Step"_s, 0},
          {u"limba"_s, u"Limba de predare"_s, {}, 150}});
    col->addWidget(textFormatiuni(u"Alternativa contează: planurile-cadru obişnuite o exclud, deci o clasă Waldorf sau "
                                  u"Step by Step fără ea ar primi planul greşit."_s,
                                  notaStil, corp));
    col->addWidget(despartitorFormatiuni(corp));
    col->addWidget(textFormatiuni(u"Specializarea (numai la liceu / profesional)"_s, u"font-weight: bold; font-size: 9pt;"_s,
                                  corp));
    rand({{u"filiera"_s, u"Filiera"_s, u"teoretică / tehnologică / vocaţională"_s, 0}});
    rand({{u"profil"_s, u"Profil"_s, {}, 0}});
    rand({{u"specializare"_s, u"Specializare / calificare"_s, {}, 0}});
    rand({{u"domeniu"_s, u"Domeniu"_s, {}, 0}});
    col->addWidget(despartitorFormatiuni(corp));
    rand({{u"intensiv"_s, u"Intensiv"_s, {}, 0}, {u"bilingv"_s, u"Bilingv"_s, {}, 0}, {u"dual"_s, u"Dual"_s, {}, 0}});
    rand({{u"efectiv"_s, u"Nr. elevi"_s, {}, 110}, {u"cod_clasa_siiir"_s, u"Cod clasă (lumora)"_s, u"opţional"_s, 0}});
    // This is a hint for input methods, such as an on-screen keyboard showing digits. It does not
    // filter or check what reaches the field.
    for (const char16_t *numeric : {u"efectiv", u"cod_clasa_siiir"})
        camp(QString::fromUtf16(numeric))->setInputMethodHints(Qt::ImhDigitsOnly);
    rand({{u"observatii"_s, u"Observaţii"_s, {}, 0}});
    auto *activ = new QCheckBox(u"Formaţiune activă"_s, corp);
    activ->setObjectName(u"activ"_s);
    activ->setChecked(m_form.activ);
    connect(activ, &QCheckBox::toggled, this, [this](bool on) { m_form.activ = on; });
    col->addWidget(activ);
    col->addWidget(textFormatiuni(u"Dezactivată, nu mai apare în lista de alegere a clasei, dar rândurile de încadrare "
                                  u"existente rămân neatinse."_s,
                                  notaStil, corp));
    exterior->addWidget(derulareFormatiuni(corp, this), 1);
    QLabel *eroare = kit::eroareSalvare(this);
    exterior->addWidget(eroare);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setDefault(true);
    // Tells the base class which button and which error label belong to saving, so both have to
    // exist by this point.
    setLocSalvare(m_salveaza, eroare);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Saving hangs on the button's own click, and the button box has just its rejection connected.
    // Connecting its accepted signal as well would start a second save for one click. The record
    // is stored before accept, because the save action set by _dialogEditare reads it.
    connect(m_salveaza, &QPushButton::clicked, this, [this] {
        if (!m_form.poateSalva())
            return;
        m_rezultat = m_form.inregistrare();
        accept();
    });
    exterior->addWidget(butoane);
    resize(560, 620);
    camp(u"nume_clasa"_s)->setFocus();
    // Puts the preview and the save button into their first state, since no field has signalled a
    // change yet.
    _actualizeaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

_DialogFormatiuneEdit::~_DialogFormatiuneEdit() = default;

// Returns null for a key that was not passed to rand in the constructor, so a caller that uses the
// result directly must give a key from those rows.
QLineEdit *_DialogFormatiuneEdit::camp(const QString &cheie) const
{
    for (const auto &[k, e] : m_campuri)
        if (k == cheie)
            return e;
    return nullptr;
}

// Runs after each edit in a text field. The name in the preview comes from m_form.denumire(), and
// the save button follows the same poateSalva test that the click repeats.
void _DialogFormatiuneEdit::_actualizeaza()
{
    const QString d = m_form.denumire();
    m_previzualizare->setText(d.isEmpty() ? u"Denumirea completă apare aici (se scrie identic în încadrare)."_s
                                          : u"În încadrare va apărea: „"_s + d + u'"');
    m_salveaza->setEnabled(m_form.poateSalva());
}

// ---- the plan viewer

_DialogPlanuri::_DialogPlanuri(DialogFormatiuni *formatiuni, QJsonObject formatiune, QList<QJsonObject> planuri)
    : QDialog(formatiuni), m_formatiuni(formatiuni), m_formatiune(std::move(formatiune))
{
    setObjectName(u"dialogPlanuri"_s);
    // Uses the member, not the parameter: formatiune was moved into m_formatiune in the
    // initializer list and no longer holds the name.
    setWindowTitle(u"Plan-cadru — "_s + json::text(m_formatiune, u"denumire"));
    resize(620, 460);
    auto *col = new QVBoxLayout(this);
    col->addWidget(textFormatiuni(u"Plan-cadru — "_s + json::text(m_formatiune, u"denumire"),
                                  u"font-size: 13pt; font-weight: bold;"_s, this));
    if (planuri.isEmpty()) {
        auto *l = textFormatiuni(u"Nu s-a putut determina niciun plan-cadru."_s, {}, this, u"faraPlan"_s);
        l->setAlignment(Qt::AlignCenter);
        col->addWidget(l, 1);
    } else {
        auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
        taburi->setObjectName(u"taburi"_s);

        // With a single plan the tab bar is hidden, as there is nothing to switch between, and
        // _rezumatPlan is told so because the choice to offer a plan selector also depends on it.
        const bool una = planuri.size() == 1;
        for (const QJsonObject &p : planuri)
            taburi->addTab(derulareFormatiuni(_rezumatPlan(p, una, taburi), taburi), incadrare::etichetaTabPlan(p));
        taburi->tabBar()->setVisible(!una);
        col->addWidget(taburi, 1);
    }
    QPushButton *inchide =
        kit::butonSubsol(kit::subsolDialog(this, col), u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
}

_DialogPlanuri::~_DialogPlanuri() = default;

// Builds one tab in one of two shapes. With no allocated rows it is a message, plus a selector if
// one is offered. Otherwise it runs from the act and the plan's origin through the totals and the
// selector to the rows, each of the first three appearing only when the entry has it.
QWidget *_DialogPlanuri::_rezumatPlan(const QJsonObject &intrare, bool oSinguraIntrare, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"rezumatPlan"_s);
    auto *col = new QVBoxLayout(w);
    const bool selector = incadrare::oferaSelectorPlan(intrare, oSinguraIntrare);
    const QJsonArray candidati = intrare.value(u"candidati"_s).toArray();
    const QJsonArray alocari = intrare.value(u"alocari"_s).toArray();
    const QJsonValue plan = intrare.value(u"plan"_s);
    if (alocari.isEmpty()) {
        const QString mesaj = json::text(intrare, u"mesaj");
        // The service's own message is used when the entry has one that is not absent, and the
        // general sentence otherwise.
        auto *l = textFormatiuni(intrare.contains(u"mesaj"_s) && !json::isAbsent(intrare.value(u"mesaj"_s))
                                     ? mesaj
                                     : u"Nu există plan-cadru încărcat."_s,
                                 {}, w, u"mesajPlan"_s);
        l->setAlignment(Qt::AlignCenter);
        col->addWidget(l);
        // No plan is in force here, so the selector starts with nothing chosen.
        if (selector)
            col->addWidget(_selectorPlan(candidati, std::nullopt, w));
        col->addStretch(1);
        return w;
    }
    if (plan.isObject()) {
        auto *r = new QHBoxLayout;
        r->addWidget(textFormatiuni(incadrare::textAct(intrare), u"font-weight: bold;"_s, w, u"act"_s), 1);
        r->addWidget(textFormatiuni(incadrare::textOriginePlan(intrare), u"color: #757575; font-size: 9pt;"_s, w,
                                    u"origine"_s));
        col->addLayout(r);
    }
    if (intrare.value(u"totaluri"_s).isObject())
        col->addWidget(_bandaTotaluri(intrare.value(u"totaluri"_s).toObject(), w));
    // The selector starts on the plan in force, if the entry has one with an id, which lets
    // _selectorPlan compare the user's choice with it.
    if (selector)
        col->addWidget(_selectorPlan(candidati, plan.isObject() ? intSauNul(plan.toObject().value(u"id"_s))
                                                                : std::nullopt,
                                     w));
    // Separators go between rows, so the first gets none: 5 rows have 4 separators.
    for (qsizetype i = 0; i < alocari.size(); ++i) {
        if (i > 0)
            col->addWidget(despartitorFormatiuni(w));
        const incadrare::RandAlocare a = incadrare::randAlocare(alocari.at(i).toObject());
        auto *rand = new QWidget(w);
        rand->setObjectName(u"alocare"_s);
        auto *r = new QHBoxLayout(rand);
        r->setContentsMargins(2, 2, 2, 2);
        // Rows left to choice are set apart from fixed ones by an icon and grey italic text.
        if (a.laAlegere) {
            auto *icon = new QLabel(rand);
            icon->setPixmap(kit::pixmapPictograma(u"tune"_s, QColor(0x9E, 0x9E, 0x9E), 16));
            r->addWidget(icon);
        }
        auto *texte = new QVBoxLayout;
        texte->setSpacing(0);
        texte->addWidget(textFormatiuni(a.titlu, a.laAlegere ? u"font-style: italic; color: #757575;"_s : QString(),
                                        rand, u"titlu"_s));
        if (!a.subtitlu.isEmpty())
            texte->addWidget(textFormatiuni(a.subtitlu, u"color: #757575; font-size: 9pt;"_s, rand, u"subtitlu"_s));
        r->addLayout(texte, 1);
        r->addWidget(textFormatiuni(a.ore, u"font-weight: bold;"_s, rand, u"ore"_s));
        col->addWidget(rand);
    }
    col->addStretch(1);
    return w;
}

// The texts come ready-made from incadrare::bandaTotaluri; the band just lays them out, with the
// second line left out when it is empty.
QWidget *_DialogPlanuri::_bandaTotaluri(const QJsonObject &totaluri, QWidget *parent)
{
    const incadrare::BandaTotaluri b = incadrare::bandaTotaluri(totaluri);
    auto *f = new QFrame(parent);
    f->setObjectName(u"bandaTotaluri"_s);
    kit::suprafata(f, kit::Suprafata::info);
    auto *col = new QVBoxLayout(f);
    col->addWidget(textFormatiuni(b.linie, u"font-weight: bold;"_s, f, u"linieTotaluri"_s));
    if (!b.notaCds.isEmpty())
        col->addWidget(textFormatiuni(b.notaCds, u"color: #757575; font-size: 9pt;"_s, f, u"notaCds"_s));
    return f;
}

// Offers the candidate plans and a button that confirms the one picked. Picking alone changes
// nothing outside this widget; the choice is sent when the button is pressed, through the
// formations dialog's _confirmaPlan.
QWidget *_DialogPlanuri::_selectorPlan(const QJsonArray &candidati, std::optional<int> initial, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"selectorPlan"_s);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 4, 0, 4);
    col->addWidget(textFormatiuni(u"Planul-cadru al clasei"_s, u"color: #616161; font-size: 9pt;"_s, w));
    auto *r = new QHBoxLayout;
    auto *combo = new QComboBox(w);
    combo->setObjectName(u"planClasa"_s);
    // Keeps the box from growing to its longest entry, as plan names could otherwise push the
    // window wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(30);
    for (const QJsonValue &v : candidati) {
        const QJsonObject c = v.toObject();
        const QString text = incadrare::textCandidat(c);
        // The entry is cut at 360 pixels and the full text goes into its tooltip. The plan's id
        // travels as item data, and that is what later gets confirmed, not the position in the
        // list.
        combo->addItem(combo->fontMetrics().elidedText(text, Qt::ElideRight, 360), intSauNul(c.value(u"id"_s)).value_or(0));
        combo->setItemData(combo->count() - 1, kit::tooltipSimplu(text), Qt::ToolTipRole);
    }
    // Index -1 leaves the box with no selection. findData gives the same -1 when the plan in force
    // is not among the candidates, so the box does not show another plan in its place.
    combo->setCurrentIndex(initial ? combo->findData(*initial) : -1);
    r->addWidget(combo, 1);
    auto *confirma = new QPushButton(u"Confirmă"_s, w);
    confirma->setObjectName(u"confirmaPlan"_s);
    r->addWidget(confirma);
    col->addLayout(r);
    // The choice must outlive this function and be seen by several lambdas, hence the shared
    // pointer. It is optional so that "nothing picked yet" differs from any id.
    auto curent = std::make_shared<std::optional<int>>(initial);
    // Sets both controls from the busy flag and the choice. A formations dialog that no longer
    // exists counts as busy, so nothing can be confirmed without it. With plan 12 in force and 15
    // picked, poateConfirmaPlan gets 15 and 12 and decides whether the button is enabled.
    const auto actualizeaza = [this, combo, confirma, curent, initial] {
        const bool ocupat = !m_formatiuni || m_formatiuni->stare().ocupat;
        combo->setEnabled(!ocupat);
        confirma->setEnabled(incadrare::poateConfirmaPlan(ocupat, *curent, initial));
    };
    // activated is sent for a choice made by the user and not for setCurrentIndex, so the starting
    // selection above does not pass through here.
    connect(combo, &QComboBox::activated, this, [combo, curent, actualizeaza](int i) {
        *curent = combo->itemData(i).toInt();
        actualizeaza();
    });
    // With the button as context, the connection ends when the button is destroyed, so the lambda
    // is not called with dead controls by a formations dialog that lives on.
    if (m_formatiuni)
        connect(m_formatiuni.data(), &DialogFormatiuni::ocupatSchimbat, confirma, actualizeaza);
    connect(confirma, &QPushButton::clicked, this, [this, curent] {
        // Both tests are needed: the dialog pointer may have become null, and the inner optional
        // is dereferenced in the call. This window is passed along so that _confirmaPlan can close
        // it on success.
        if (m_formatiuni && *curent)
            kit::ruleazaFundal(m_formatiuni->_confirmaPlan(m_formatiune, **curent, this));
    });
    // Neither signal has fired yet, so the first state is set by hand.
    actualizeaza();
    return w;
}

} // namespace incadrare_ui
