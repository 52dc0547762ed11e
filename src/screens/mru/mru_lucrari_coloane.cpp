/*
 * Edits the columns of a work's table. TabColoane fetches the structure when first shown and keeps
 * two forms of it: m_structura as the server sent it and m_coloane as the editable copy. The
 * drawing then picks a progress bar, an error page, the editor or a frozen view. Edits find their
 * column by its cheie, change m_coloane and mark it unsaved until _salveaza() sends the whole list
 * and adopts the reply. The frozen view can just add values to list columns, which are sent
 * straight from ValoriDialog, the dialog the editor also uses for its lists.
 */
#include "screens/mru/mru_lucrari_coloane.h"

#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/lucrari/lucrari_texte.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_ui.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/nota_info.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace lucrari;

namespace {

// Shared by the drag handle and the row list, so that other dragged content is not taken for a
// column. The data is the row's position as decimal text.
const QString kMimeColoana = u"application/x-veridan-coloana"_s;

// Only the handle starts a drag, so that typing in a row's fields never moves it.
class ManerColoana final : public QLabel
{
public:
    // The position is fixed for the handle's lifetime. That holds because adding, moving or
    // deleting a column redraws the rows with new handles.
    ManerColoana(int pozitie, QWidget *parent) : QLabel(parent), m_pozitie(pozitie)
    {
        setObjectName(u"manerColoana"_s);
        setPixmap(kit::pixmapPictograma(u"drag_indicator"_s, QColor(0x75, 0x75, 0x75), 22));
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { m_start = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // The drag starts once the pointer has travelled the platform's start distance, horizontal
        // and vertical added. With a distance of 10, a move of 6 right and 4 down is enough, while
        // 5 and 4 still count as a click.
        if (!(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - m_start).manhattanLength() < QApplication::startDragDistance())
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setData(kMimeColoana, QByteArray::number(m_pozitie));
        drag->setMimeData(mime);
        // The picture under the pointer is the whole row, which is the handle's parent, not the
        // handle alone.
        drag->setPixmap(parentWidget()->grab());
        // Returns when the drag has ended, so the drop and the redraw it causes happen inside this
        // call. Leave no code after it that relies on the handle.
        drag->exec(Qt::MoveAction);
    }

private:
    int m_pozitie;
    QPoint m_start;
};

// The editor's rows; a dropped row goes where it falls among the others.
class ListaColoaneEditor final : public QWidget
{
public:
    // The callback gets the row's old position and its place among the other rows, as dropEvent()
    // counts it.
    ListaColoaneEditor(std::function<void(int, int)> muta, QWidget *parent) : QWidget(parent), m_muta(std::move(muta))
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasFormat(kMimeColoana))
            e->acceptProposedAction();
    }
    // Needs no format check: Qt sends moves to a widget only after it has accepted the entering
    // drag, and dragEnterEvent() accepts just the column format.
    void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
    // The target is the number of other rows whose middle lies above the drop point. With four
    // rows, dropping row 0 between rows 2 and 3 skips row 0 itself and counts rows 1 and 2, so it
    // moves from 0 to 2.
    void dropEvent(QDropEvent *e) override
    {
        const int din = e->mimeData()->data(kMimeColoana).toInt();
        int la = 0;
        int pozitie = 0;
        // Rows are recognised by the object name _randEditabil() gives them, and come in the order
        // they were added, which is what lets pozitie be compared with din.
        for (QWidget *rand : findChildren<QWidget *>(u"randColoana"_s, Qt::FindDirectChildrenOnly)) {
            if (pozitie++ == din)
                continue;
            if (rand->geometry().center().y() < e->position().y())
                ++la;
        }
        e->acceptProposedAction();
        // Comes last, because the move leads to a redraw that replaces this list and its rows.
        m_muta(din, la);
    }

private:
    std::function<void(int, int)> m_muta;
};

} // namespace

TabColoane::TabColoane(int idLucrare, std::function<void(bool)> onMurdar, std::function<void()> onSalvat,
                       QWidget *parent)
    : QWidget(parent), m_idLucrare(idLucrare), m_onMurdar(std::move(onMurdar)), m_onSalvat(std::move(onSalvat)),
      m_locFocus(this, [this]() -> QWidget * {
          // The widget offered for the focus is the first column's description field, or the add
          // button when there are no columns. Outside the editor both are missing and the result
          // is null.
          QWidget *primul = findChild<QWidget *>(u"descriereColoana"_s);
          return primul ? primul : m_adauga;
      })
{
    setObjectName(u"tabColoane"_s);
    m_loc = new QVBoxLayout(this);
    m_loc->setContentsMargins(0, 0, 0, 0);
    _redeseneaza();
}

TabColoane::~TabColoane() = default;

// The structure is requested the first time the tab is shown, so a tab that is not opened costs no
// request. Coming back to it later does not reload, which would throw away unsaved edits.
void TabColoane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_primaAfisare, false))
        kit::ruleazaFundal(_incarca());
}

// Also serves to discard edits and to retry after an error: the fetched structure goes through
// _aplica(), which replaces m_coloane and clears the unsaved mark. The id is captured by value so
// that the request itself does not depend on the tab.
QCoro::Task<> TabColoane::_incarca()
{
    return mru_lucrari::incarcaUltimul<QJsonObject>(
        this, m_cerere, m_incarca, m_eroare,
        [id = m_idLucrare] { return ApiService::instance().mruLucrareStructura(id); },
        [this](const QJsonObject &s) { _aplica(s); }, [this] { _redeseneaza(); });
}

// Adopts a structure from the server, after a load and after a save. The call below names its
// namespace because this method hides the free function of the same name.
void TabColoane::_aplica(const QJsonObject &structura)
{
    // Throws before anything changes when the record does not fit.
    QList<ColEdit> coloane = lucrari::_aplica(structura);
    m_coloane = std::move(coloane);
    m_structura = structura;
    // The columns now equal the server's, so nothing is unsaved.
    _seteazaMurdar(false);
}

// Tells the owner only when the state flips, so typing a whole word reports one change and not one
// per letter.
void TabColoane::_seteazaMurdar(bool murdar)
{
    if (murdar == m_murdar)
        return;
    m_murdar = murdar;
    if (m_onMurdar)
        m_onMurdar(murdar);
}

// For edits typed into a field. It updates the bar and leaves the rows alone, since a full redraw
// would replace the field at every keystroke.
void TabColoane::_schimbat()
{
    _seteazaMurdar(true);
    _bara();
}

// The kMaxColoane limit is kept by the button, which _stareBara() disables once it is reached; a
// new caller has to check it separately.
void TabColoane::_adauga()
{
    m_coloane.append(ColEdit::noua());
    _seteazaMurdar(true);
    _redeseneaza();
}

void TabColoane::mutaColoana(int din, int la)
{
    // With three columns the valid positions are 0 to 2; anything else is ignored before the list
    // or the unsaved mark changes.
    if (din < 0 || din >= m_coloane.size())
        return;
    m_coloane = muta(m_coloane, din, la);
    _seteazaMurdar(true);
    _redeseneaza();
}

// The position is good only until the question is asked. After that the column is identified by
// its cheie.
QCoro::Task<> TabColoane::_stergeColoana(int pozitie)
{
    if (pozitie < 0 || pozitie >= m_coloane.size())
        co_return;
    // A copy, because the wait below may see the list change, which would leave a reference
    // dangling.
    const ColEdit c = m_coloane.at(pozitie);
    QPointer<TabColoane> self(this);
    // A column with neither a name nor values goes without a question, as there is nothing to
    // lose.
    if (!c.descriere.trimmed().isEmpty() || !c.valori.isEmpty()) {
        const QString titlu = u"Ștergeți coloana?"_s;
        const QString text = u"„"_s + c.descriere.trimmed() + u"” dispare din lucrare la salvare."_s;
        const QString buton = u"Șterge coloana"_s;
        const bool da = co_await kit::confirmaActiune(this, titlu, text, buton, true);
        if (!self || !da)
            co_return;
    }
    // The list may have changed while the question was open: remove the same column.
    for (qsizetype i = 0; i < m_coloane.size(); ++i)
        if (m_coloane.at(i).cheie == c.cheie) {
            m_coloane.removeAt(i);
            break;
        }
    _seteazaMurdar(true);
    _redeseneaza();
}

// Opens the value dialog for one column and writes the result back. The column is looked up again
// after the dialog closes, because a pointer into m_coloane does not survive changes to the list.
QCoro::Task<> TabColoane::_editeazaValori(quint64 cheie)
{
    const auto gaseste = [this, cheie]() -> ColEdit * {
        for (ColEdit &c : m_coloane)
            if (c.cheie == cheie)
                return &c;
        return nullptr;
    };
    ColEdit *c = gaseste();
    if (!c)
        co_return;
    QPointer<TabColoane> self(this);
    // No existing values are passed, which puts the dialog in its replacing mode: the text it
    // returns becomes the column's whole list.
    auto *dialog = new ValoriDialog(c->descriere.trimmed(), c->valori, std::nullopt, this);
    QPointer<ValoriDialog> d(dialog);
    co_await kit::raspunsDialog(dialog);
    // The dialog is a child of the tab and may have gone with it, hence the guarded pointer. A
    // vanished dialog counts as cancelled.
    const std::optional<QStringList> valori = d ? d->rezultat() : std::nullopt;
    if (d)
        d->deleteLater();
    if (!self || !valori)
        co_return;
    // If the column was deleted meanwhile, the values have nowhere to go and are dropped.
    if (ColEdit *dupa = gaseste()) {
        dupa->valori = *valori;
        _seteazaMurdar(true);
        _redeseneaza();
    }
}

// Sends the whole column list, in order, and takes over the structure the server returns. On
// failure m_coloane and its unsaved mark stay as they were, so the user can try again.
QCoro::Task<> TabColoane::_salveaza()
{
    // A result above 0 points at a column without a name; the save stops here, before any request,
    // and the message tells which one.
    if (const int fara = primaFaraDenumire(m_coloane); fara > 0) {
        mru_lucrari::_snack(this, mesajFaraDenumire(fara), kPortocaliu);
        co_return;
    }
    QPointer<TabColoane> self(this);
    // Set before the bar is refreshed, so the save and discard buttons are disabled while the
    // request runs and a second save cannot be started from them.
    m_salveaza = true;
    _bara();
    const QJsonArray corp = corpColoane(m_coloane);
    try {
        const QJsonObject s = co_await ApiService::instance().mruLucrareStructuraSalveaza(m_idLucrare, corp);
        if (!self)
            co_return;
        // Throws when the reply does not fit, in which case the catch below reports it like a
        // failed request.
        _aplica(s);
        // Cleared before the redraw, because the new buttons take their state from it.
        m_salveaza = false;
        _redeseneaza();
        mru_lucrari::_snack(this, u"Coloanele au fost salvate."_s, kVerde);
        if (m_onSalvat)
            m_onSalvat();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        mru_lucrari::_snack(this, mru_lucrari::_mesaj(e), kRosu);
    }
    // The success path arrives here as well, after m_onSalvat(), and the owner's code may have
    // closed the tab.
    if (!self)
        co_return;
    m_salveaza = false;
    _bara();
}

// Adds values to a list column whose structure is frozen. The column comes by value, since the
// card whose button started this can be redrawn while the dialog is open.
QCoro::Task<> TabColoane::_adaugaValori(QJsonObject coloana)
{
    // Handed to the dialog so that values already in the list are left out of the new ones and
    // counted for the user.
    QStringList existente;
    for (const QJsonValue &v : coloana.value(u"valori"_s).toArray())
        existente.append(json::textForm(v));
    QPointer<TabColoane> self(this);
    auto *dialog = new ValoriDialog(json::textForm(coloana.value(u"descriere"_s)), {}, existente, this);
    QPointer<ValoriDialog> d(dialog);
    const int idBaza = intLucrare(coloana.value(u"id_baza0"_s));
    const int idLucrare = m_idLucrare;
    // Shared between the dialog's save step and this coroutine, so the reply has a valid place
    // whichever of the two ends first.
    auto raspuns = std::make_shared<std::optional<QJsonObject>>();
    // Added with the dialog open: a refusal shows inside it with the typed values kept.
    dialog->setSalvare([d, idLucrare, idBaza, raspuns]() -> QCoro::Task<> {
        const std::optional<QStringList> valori = d ? d->rezultat() : std::nullopt;
        // With nothing to add no request is sent and raspuns stays empty, which the check after
        // the dialog treats as no change.
        if (!valori || valori->isEmpty())
            co_return;
        const QStringList noi = *valori;
        const QJsonObject r = co_await ApiService::instance().mruLucrareListaAdauga(idLucrare, idBaza, noi);
        raspuns->emplace(r);
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (d)
        d->deleteLater();
    if (!self || rezultat != QDialog::Accepted || !raspuns->has_value())
        co_return;
    const QJsonObject r = **raspuns;
    // The frozen view is drawn from m_structura, so replacing it is enough for the new values to
    // appear.
    m_structura = r.value(u"structura"_s).toObject();
    _redeseneaza();
    // The count added decides the colour of the message: green from 1 up, the default when
    // everything typed already existed.
    const int a = intLucrare(r.value(u"adaugate"_s));
    mru_lucrari::_snack(this, mesajAdaugate(a, intLucrare(r.value(u"existau"_s))), a > 0 ? kVerde : QColor());
}

void TabColoane::_redeseneaza()
{
    // Must run while the old widgets still stand, since the place of the focus can be read only
    // from them; dupa() then looks for it among the new ones.
    m_locFocus.inainte();
    _deseneaza();
    m_locFocus.dupa(m_salveaza);
}

void TabColoane::_deseneaza()
{
    kit::goleste(m_loc);
    // The emptied layout took these widgets with it. The loading and error pages do not create new
    // ones, and the null values are what _stareBara() tests for.
    m_adauga = m_renunta = m_salveazaBtn = nullptr;
    m_nesalvate = nullptr;
    // The order matters: a running load hides an earlier error, and an error hides a structure
    // left from before.
    if (m_incarca) {
        auto *w = new QWidget(this);
        auto *l = new QVBoxLayout(w);
        auto *b = new QProgressBar(w);
        // An empty range makes the bar show activity without a percentage.
        b->setRange(0, 0);
        b->setFixedWidth(200);
        l->addWidget(b, 0, Qt::AlignCenter);
        m_loc->addWidget(w);
        return;
    }
    if (!m_eroare.isEmpty()) {
        m_loc->addWidget(mru_lucrari::paginaEroareLucrari(this, m_eroare, [this] { kit::ruleazaFundal(_incarca()); }));
        return;
    }
    m_loc->addWidget(m_structura && _editabila(*m_structura) ? _editor() : _inghetat());
}

void TabColoane::_bara()
{
    // A save disables the button in use.
    m_locFocus.inainte();
    _stareBara();
    m_locFocus.dupa(m_salveaza);
}

// Applies the column count, the unsaved mark and the running save to the bar. Saving is possible
// with unsaved changes and no save under way; discarding is hidden when there is nothing to
// discard. Outside the editor the pointers are null and nothing happens.
void TabColoane::_stareBara()
{
    if (m_adauga)
        m_adauga->setEnabled(m_coloane.size() < kMaxColoane);
    if (m_renunta) {
        m_renunta->setVisible(m_murdar);
        m_renunta->setEnabled(!m_salveaza);
    }
    if (m_salveazaBtn) {
        m_salveazaBtn->setEnabled(m_murdar && !m_salveaza);
        kit::inelInButon(m_salveazaBtn, m_salveaza, 16, Qt::white);
    }
    if (m_nesalvate)
        m_nesalvate->setVisible(m_murdar);
}

// The view for a structure that can no longer be edited. Its cards are drawn straight from
// m_structura, with the server's reason at the top.
QWidget *TabColoane::_inghetat()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"coloaneInghetate"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *w = new QWidget(scroll);
    auto *v = new QVBoxLayout(w);
    QFrame *banda = kit::notaInfo(json::textForm(m_structura->value(u"motiv"_s))
                                      + u" Coloanele nu se mai pot modifica: unitățile completează deja pe ele. În "
                                        "coloanele de tip „Listă de valori” puteți adăuga valori noi."_s,
                                  w, mru_lucrari::kGalbenPal, QColor(0xFF, 0x8F, 0x00), u"bandaInghetat"_s, {}, u"lock"_s);
    v->addWidget(banda);
    for (const QJsonValue &val : m_structura->value(u"coloane"_s).toArray()) {
        const QJsonObject c = val.toObject();
        auto *card = new QFrame(w);
        card->setObjectName(u"coloanaInghetata"_s);
        kit::suprafata(card, kit::Suprafata::card);
        auto *h = new QHBoxLayout(card);
        auto *nr = new QLabel(json::textForm(c.value(u"ordine"_s)) + u"."_s, card);
        kit::ton(nr, kit::Ton::secundar);
        nr->setStyleSheet(u"font-weight:bold;"_s);
        h->addWidget(nr);
        auto *cv = new QVBoxLayout;
        auto *d = new QLabel(json::textForm(c.value(u"descriere"_s)), card);
        // Plain text, because a label left to guess could render a description containing tags as
        // markup.
        d->setTextFormat(Qt::PlainText);
        d->setStyleSheet(u"font-weight:600;"_s);
        cv->addWidget(d);
        const TipColoana tip = tipColoana(c.value(u"tip"_s).toString());
        auto *randTip = new QHBoxLayout;
        randTip->setSpacing(6);
        auto *iconTip = new QLabel(card);
        iconTip->setObjectName(u"iconTip"_s);
        iconTip->setPixmap(kit::pixmapPictograma(tip.pictograma, QColor(0x75, 0x75, 0x75), 16));
        randTip->addWidget(iconTip);
        auto *t = new QLabel(card);
        t->setObjectName(u"tipInghetat"_s);
        t->setTextFormat(Qt::PlainText);
        t->setText(tip.eticheta);
        randTip->addWidget(t, 1);
        cv->addLayout(randTip);
        // List columns are the one type that still accepts a change here, so the values and their
        // button appear for them alone.
        if (c.value(u"tip"_s).toString() == u"Lista"_s) {
            QStringList valori;
            for (const QJsonValue &x : c.value(u"valori"_s).toArray())
                valori << json::textForm(x);
            auto *lv = new kit::TextPeRanduri(valori.join(u"  ·  "_s), 3, card);
            lv->setObjectName(u"valoriInghetate"_s);
            lv->setInaltimeDupaText(true);
            kit::ton(lv, kit::Ton::secundar);
            cv->addWidget(lv);
            auto *b = mru_lucrari::butonContur(u"Adaugă valori"_s, u"playlist_add"_s, AppTheme::primary, card);
            b->setObjectName(u"adaugaValori"_s);
            // The button keeps its own copy of the column. After values are added the view is
            // redrawn, so the next click starts from the updated list.
            connect(b, &QPushButton::clicked, this, [this, c] { kit::ruleazaFundal(_adaugaValori(c)); });
            cv->addWidget(b, 0, Qt::AlignLeft);
        }
        h->addLayout(cv, 1);
        v->addWidget(card);
    }
    v->addStretch(1);
    scroll->setWidget(w);
    return scroll;
}

// Builds the button bar, the unsaved notice and either a hint or the draggable rows. Everything is
// made anew from m_coloane, so edits must be stored there before a redraw.
QWidget *TabColoane::_editor()
{
    auto *w = new QWidget(this);
    w->setObjectName(u"editorColoane"_s);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bara = new QFrame(w);
    kit::suprafata(bara, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(bara);
    h->addWidget(mru_lucrari::textGri(
                     u"Ordinea de aici este ordinea coloanelor din tabelul pe care îl completează unitățile. Trageți de "
                     "iconița din stânga rândului ca să mutați o coloană. La „Listă de valori”, unitatea alege dintr-o "
                     "listă pe care o scrieți aici."_s,
                     bara),
                 1);
    m_adauga = mru_lucrari::butonContur(u"Adaugă coloană"_s, u"add"_s, AppTheme::primary, bara);
    m_adauga->setObjectName(u"adaugaColoana"_s);
    connect(m_adauga, &QPushButton::clicked, this, &TabColoane::_adauga);
    h->addWidget(m_adauga);
    m_renunta = new QPushButton(u"Renunță la modificări"_s, bara);
    m_renunta->setObjectName(u"renuntaModificari"_s);
    m_renunta->setFlat(true);
    // Discarding is a reload: the server's structure takes the place of the edited columns.
    connect(m_renunta, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    h->addWidget(m_renunta);
    m_salveazaBtn = mru_lucrari::butonPlin(u"Salvează coloanele"_s, u"save"_s, AppTheme::primary, bara);
    m_salveazaBtn->setObjectName(u"salveazaColoanele"_s);
    connect(m_salveazaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    h->addWidget(m_salveazaBtn);
    v->addWidget(bara);
    m_nesalvate = new QLabel(u"Modificări nesalvate."_s, w);
    m_nesalvate->setObjectName(u"modificariNesalvate"_s);
    kit::suprafataCuMargine(m_nesalvate, mru_lucrari::kGalbenPal, mru_lucrari::kGalbenPal, 0);
    kit::textInCuloare(m_nesalvate, QColor(0x5D, 0x40, 0x37));
    m_nesalvate->setContentsMargins(8, 8, 8, 8);
    v->addWidget(m_nesalvate);
    if (m_coloane.isEmpty()) {
        auto *gol = mru_lucrari::textGri(u"Nicio coloană încă. Apăsați „Adaugă coloană”."_s, w);
        gol->setObjectName(u"niciOColoana"_s);
        gol->setAlignment(Qt::AlignCenter);
        v->addWidget(gol, 1);
    } else {
        auto *scroll = new QScrollArea(w);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The rows must be direct children of this widget, as its drop handling looks for them
        // there.
        auto *lista = new ListaColoaneEditor([this](int din, int la) { mutaColoana(din, la); }, scroll);
        lista->setObjectName(u"listaColoane"_s);
        auto *lv = new QVBoxLayout(lista);
        for (int i = 0; i < m_coloane.size(); ++i)
            lv->addWidget(_randEditabil(i));
        // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
        lv->addStretch(1);
        scroll->setWidget(lista);
        v->addWidget(scroll, 1);
    }
    // Runs once the buttons and the notice exist, giving them their first enabled and visible
    // state.
    _bara();
    return w;
}

// Builds one row. Its handlers capture the column's cheie, because a position or the reference c
// would stop being right once the list changes.
QWidget *TabColoane::_randEditabil(int pozitie)
{
    const ColEdit &c = m_coloane.at(pozitie);
    const quint64 cheie = c.cheie;
    // Has no parent yet; the layout of the list in _editor() takes it over.
    auto *card = new QFrame;
    card->setObjectName(u"randColoana"_s);
    card->setProperty("cheie", cheie);
    kit::suprafata(card, kit::Suprafata::card);
    auto *h = new QHBoxLayout(card);
    h->addWidget(new ManerColoana(pozitie, card));
    auto *nr = new QLabel(QString::number(pozitie + 1) + u"."_s, card);
    kit::ton(nr, kit::Ton::secundar);
    nr->setStyleSheet(u"font-weight:bold;"_s);
    h->addWidget(nr);
    // The row's controls are found again by their column after a redraw.
    const QString rand = u"-"_s + QString::number(cheie);
    auto *camp = new QLineEdit(c.descriere, card);
    camp->setObjectName(u"descriereColoana"_s);
    // Column key 12 gives "descriere-12"; the prefix separates this field from the type box and
    // the values button of the same row.
    camp->setProperty("locFocus", QString(u"descriere"_s + rand));
    camp->setPlaceholderText(u"Denumirea coloanei (ce vede unitatea în capul tabelului)"_s);
    camp->setMaxLength(kMaxDescriere);
    // Fires for the user's typing and not for text set by code, so filling the field during a
    // redraw does not mark the columns as changed.
    connect(camp, &QLineEdit::textEdited, this, [this, cheie](const QString &t) {
        for (ColEdit &e : m_coloane)
            if (e.cheie == cheie)
                e.descriere = t;
        _schimbat();
    });
    h->addWidget(camp, 1);
    auto *tip = new QComboBox(card);
    tip->setObjectName(u"tipColoana"_s);
    tip->setProperty("locFocus", QString(u"tip"_s + rand));
    tip->setFixedWidth(245);
    for (const TipColoana &t : tipuriColoana())
        tip->addItem(kit::pictograma(t.pictograma, AppTheme::primary, 18), t.eticheta, t.cheie);
    // A type missing from the list gives -1, raised to 0, so the first entry is displayed. The
    // column keeps its stored type until the user picks another.
    tip->setCurrentIndex(std::max(0, tip->findData(c.tip)));
    // Reacts to a pick by the user; the index set just above does not trigger it.
    connect(tip, &QComboBox::activated, this, [this, cheie, tip](int i) {
        for (ColEdit &e : m_coloane)
            if (e.cheie == cheie)
                e.tip = tip->itemData(i).toString();
        _seteazaMurdar(true);
        // The values button comes and goes with the type: redraw after this handler.
        QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
    });
    h->addWidget(tip);
    // Changing the type leaves the values in the column, so going to another type and back to the
    // list shows them again.
    if (c.tip == u"Lista"_s) {
        auto *valori = new QPushButton(kit::pictograma(u"list"_s, AppTheme::primary, 18),
                                       c.valori.isEmpty() ? u"Valori: niciuna"_s
                                                          : u"Valori ("_s + QString::number(c.valori.size()) + u")"_s,
                                       card);
        valori->setObjectName(u"valoriColoana"_s);
        valori->setProperty("locFocus", QString(u"valori"_s + rand));
        // An empty list is flagged in the error tone, since the unit would have nothing to choose
        // from.
        if (c.valori.isEmpty())
            kit::ton(valori, kit::Ton::eroare);
        connect(valori, &QPushButton::clicked, this, [this, cheie] { kit::ruleazaFundal(_editeazaValori(cheie)); });
        h->addWidget(valori);
    }
    auto *sterge = new QToolButton(card);
    sterge->setObjectName(u"stergeColoana"_s);
    sterge->setIcon(kit::pictograma(u"delete"_s, kRosu, 20));
    sterge->setToolTip(u"Șterge coloana"_s);
    sterge->setAutoRaise(true);
    kit::varianta(sterge, kit::Varianta::pericolText);
    // Finds where the column stands now. It returns right after starting the deletion, which may
    // already have removed an entry from the list being walked.
    connect(sterge, &QToolButton::clicked, this, [this, cheie] {
        for (int i = 0; i < m_coloane.size(); ++i)
            if (m_coloane.at(i).cheie == cheie) {
                kit::ruleazaFundal(_stergeColoana(i));
                return;
            }
    });
    h->addWidget(sterge);
    return card;
}

// ---- the value-list dialog

ValoriDialog::ValoriDialog(const QString &titlu, const QStringList &initiale, std::optional<QStringList> existente,
                           QWidget *parent)
    : kit::DialogSalvabil(parent), m_existente(std::move(existente))
{
    setObjectName(u"valoriDialog"_s);
    setModal(true);
    // The presence of existing values, even an empty list, selects the adding mode. It changes the
    // title, the hint, the button and the rule for when the button is enabled.
    const bool adaugare = m_existente.has_value();
    setWindowTitle(adaugare ? u"Valori noi în lista „"_s + titlu + u"”"_s
                            : u"Lista de valori — „"_s + titlu + u"”"_s);
    auto *v = new QVBoxLayout(this);
    auto *t = new QLabel(windowTitle(), this);
    t->setObjectName(u"titluValori"_s);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(u"font-weight:bold;font-size:15px;"_s);
    v->addWidget(t);
    v->addWidget(mru_lucrari::textGri(
        adaugare ? u"Scrieți câte o valoare pe rând. Valorile existente rămân; cele care există deja nu se dublează."_s
                 : u"Scrieți câte o valoare pe rând, în ordinea în care vreți să apară. Puteți lipi o coloană copiată "
                   "din Excel."_s,
        this));
    // One value per line, the same form the hint asks for and _valori() reads back.
    m_text = new QPlainTextEdit(initiale.join(u'\n'), this);
    m_text->setObjectName(u"textValori"_s);
    m_text->setPlaceholderText(u"ex.\nClasa a IX-a\nClasa a X-a\nClasa a XI-a"_s);
    m_text->setFixedSize(560, 430);
    v->addWidget(m_text);
    m_contor = new QLabel(this);
    m_contor->setObjectName(u"contorValori"_s);
    v->addWidget(m_contor);
    QDialogButtonBox *butoane = kit::subsolRenunta(this).subsol;
    m_gata = mru_lucrari::butonPlin(adaugare ? u"Adaugă"_s : u"Gata"_s, u"check"_s, AppTheme::primary, this);
    m_gata->setObjectName(u"gataValori"_s);
    m_gata->setAutoDefault(false);
    connect(m_gata, &QPushButton::clicked, this, [this] {
        // Stored before the dialog is accepted, because the save step given through setSalvare()
        // reads it, as do the callers. Leaving by the cancel button does not set it.
        m_rezultat = _valori().valori;
        accept();
    });
    butoane->addButton(m_gata, QDialogButtonBox::AcceptRole);
    QLabel *eroare = kit::eroareSalvare(this);
    v->addWidget(eroare);
    // Ties the save step to this button and to the label where a refusal is shown, so the dialog
    // can stay open with the text intact.
    setLocSalvare(m_gata, eroare);
    v->addWidget(butoane);
    connect(m_text, &QPlainTextEdit::textChanged, this, &ValoriDialog::_redeseneaza);
    m_text->setFocus();
    // The starting text was set before the change signal was connected, so the counter and button
    // need this first call.
    _redeseneaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_gata);
}

ValoriDialog::~ValoriDialog() = default;

// Turns the text into the final values. The counter and the result both come from here, so the
// number shown matches what is handed over.
ValoriNormalizate ValoriDialog::_valori() const
{
    return lucrari::_valori(m_text->toPlainText(), m_existente);
}

// Runs at every change of the text. Five values kept and two repeated read "5 valori · 2 dublate —
// se păstrează o singură dată", in the warning tone; without repeats the second part is left out.
void ValoriDialog::_redeseneaza()
{
    const bool adaugare = m_existente.has_value();
    const ValoriNormalizate v = _valori();
    QString text = QString::number(v.valori.size()) + (adaugare ? u" valori noi"_s : u" valori"_s);
    if (v.dublate >= 1)
        text += u" · "_s + QString::number(v.dublate) + u" "_s
            + (adaugare ? u"existente sau dublate — nu se adaugă"_s : u"dublate — se păstrează o singură dată"_s);
    m_contor->setText(text);
    kit::ton(m_contor, v.dublate == 0 ? kit::Ton::secundar : kit::Ton::avertisment);
    // Adding needs at least one new value. When editing a column's list an empty text is accepted,
    // which is how the list is cleared.
    m_gata->setEnabled(!adaugare || !v.valori.isEmpty());
}
