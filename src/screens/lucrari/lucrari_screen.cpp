/*
 * Shows the works of the selected school year in a table, lets the user pick one and opens it by
 * route. Everything visible is drawn by _redeseneaza from m_stare, so a handler changes that state
 * first and then redraws; nothing is read back from the widgets. _load fills the list, selecteaza
 * records the chosen work by its id, and _deschide looks that id up again through _sel before it
 * navigates. Mouse, arrow keys, Enter and the button all end in these same two methods.
 */
#include "screens/lucrari/lucrari_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/lucrari/grila_lucrare.h"
#include "core/lucrari/lucrari_texte.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/prima_afisare.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruListaLucrari{0x15, 0x65, 0xC0};
// Background of a locked row while it is not the selected one; white text goes with it.
const QColor kRosuInchisListaLucrari{0x7B, 0x18, 0x18};

} // namespace

LucrariScreen::LucrariScreen(QWidget *parent) : QWidget(parent)
{
    // The callback has to run after this constructor has finished: _load redraws at once, and
    // _redeseneaza touches widgets that are created further down.
    kit::laPrimaAfisare(this, [this] { _load(); });
    setObjectName(u"lucrariScreen"_s);
    m_bar = new VeridanAppBar(u"Lucrări"_s, this);
    auto *col = kit::coloanaCuBara(this, m_bar);

    m_progres = kit::paginaInel(this);
    col->addWidget(m_progres, 1);

    m_continut = new QWidget(this);
    auto *c = new QVBoxLayout(m_continut);
    c->setContentsMargins(8, 8, 8, 0);

    m_stripEroare = new QWidget(m_continut);
    m_stripEroare->setObjectName(u"stripEroare"_s);
    // Lets this plain container paint the background that its style sheet gives it.
    m_stripEroare->setAttribute(Qt::WA_StyledBackground);
    // The strip in the error red itself, its icon, text and close button white.
    kit::suprafataCuMargine(m_stripEroare, lucrari::kRosu, lucrari::kRosu, 4);
    auto *e = new QHBoxLayout(m_stripEroare);
    auto *pe = new QLabel(m_stripEroare);
    pe->setPixmap(kit::pictograma(u"error"_s, Qt::white, 18).pixmap(18, 18));
    m_textEroare = new QLabel(m_stripEroare);
    m_textEroare->setObjectName(u"textEroare"_s);
    // Plain text keeps any markup in an error message from being interpreted.
    m_textEroare->setTextFormat(Qt::PlainText);
    m_textEroare->setWordWrap(true);
    m_textEroare->setStyleSheet(u"color:white;"_s);
    kit::fontLaMarime(m_textEroare, 12);
    auto *inchide = new QToolButton(m_stripEroare);
    inchide->setObjectName(u"inchideEroarea"_s);
    inchide->setIcon(kit::pictograma(u"close"_s, Qt::white, 18));
    inchide->setToolTip(u"Închide eroarea"_s);
    inchide->setAutoRaise(true);
    e->addWidget(pe);
    e->addWidget(m_textEroare, 1);
    e->addWidget(inchide);
    // Closing the strip drops the message alone; the list and the selection stay as they were.
    connect(inchide, &QToolButton::clicked, this, [this] {
        m_stare.eroare.reset();
        _redeseneaza();
    });
    c->addWidget(m_stripEroare);

    m_stripSelectie = new QWidget(m_continut);
    m_stripSelectie->setObjectName(u"stripSelectie"_s);
    m_stripSelectie->setAttribute(Qt::WA_StyledBackground);
    auto *s = new QHBoxLayout(m_stripSelectie);
    m_pictogramaSelectie = new QLabel(m_stripSelectie);
    m_selectie = new QLabel(m_stripSelectie);
    m_selectie->setObjectName(u"textSelectie"_s);
    m_selectie->setTextFormat(Qt::PlainText);
    s->addWidget(m_pictogramaSelectie);
    s->addWidget(m_selectie, 1);
    c->addWidget(m_stripSelectie);

    m_lista = new QTableWidget(0, 3, m_continut);
    m_lista->setObjectName(u"listaLucrari"_s);
    m_lista->setHorizontalHeaderLabels({u"Data"_s, u"Lucrare"_s, u"Mesaj"_s});
    m_lista->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;padding:4px;"_s, kAlbastruListaLucrari));
    // The first two columns keep the widths set below, 90 and 300, and the message column takes
    // whatever is left.
    m_lista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setColumnWidth(0, 90);
    m_lista->setColumnWidth(1, 300);
    m_lista->verticalHeader()->hide();
    m_lista->setWordWrap(true);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view draws no selection of its own: the highlight is a row background set in
    // _redeseneaza. The current cell still moves with the arrows, which is what the keyboard
    // selection relies on.
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    // From the keyboard: the arrows select, Enter opens, Tab goes on to the buttons.
    m_lista->setFocusPolicy(Qt::StrongFocus);
    m_lista->setTabKeyNavigation(false);
    m_lista->setShowGrid(false);
    // Moving sideways within a row changes the cell but not the row, so it is skipped, as is -1,
    // which means there is no current cell.
    connect(m_lista, &QTableWidget::currentCellChanged, this, [this](int r, int, int anterior, int) {
        if (r >= 0 && r != anterior)
            selecteaza(r);
    });
    for (const QKeySequence &tasta : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *deschide = new QShortcut(tasta, m_lista);
        // Enter acts while the table itself has the focus, so it does not fire when one of the
        // buttons below has it.
        deschide->setContext(Qt::WidgetShortcut);
        connect(deschide, &QShortcut::activated, this, &LucrariScreen::_deschide);
    }
    // Clicking the row that is already current emits no currentCellChanged, so the click selects
    // as well. On a new row both signals arrive and store the same id.
    connect(m_lista, &QTableWidget::cellClicked, this, [this](int r, int) { selecteaza(r); });
    // A double click opens the line even when its first press selected it (the redraw that
    // selection makes would leave the view's own double click unsent).
    m_lista->viewport()->installEventFilter(this);
    c->addWidget(m_lista, 1);
    col->addWidget(m_continut, 1);

    auto *bara = new QHBoxLayout;
    bara->setContentsMargins(8, 8, 8, 8);
    bara->addStretch();
    m_deschide = mru_lucrari::butonPlin(u"Deschid Lucrarea"_s, u"edit"_s, kAlbastruListaLucrari, this);
    m_deschide->setObjectName(u"deschide"_s);
    connect(m_deschide, &QPushButton::clicked, this, &LucrariScreen::_deschide);
    auto *iesire = mru_lucrari::butonPlin(u"Ieșire"_s, u"arrow_back"_s, lucrari::kRosu, this);
    iesire->setObjectName(u"iesireLucrari"_s);
    connect(iesire, &QPushButton::clicked, this, [] { VeridanAppBar::mergiInapoi(); });
    bara->addWidget(m_deschide);
    bara->addWidget(iesire);
    col->addLayout(bara);
    _redeseneaza();
}

// The filter sits on the viewport, which receives the mouse events, so the position can go to
// indexAt unconverted. Below the last row indexAt gives row -1 and the event passes on. The row is
// selected before _deschide, which opens whatever m_stare holds; returning true stops the view
// from handling the double click too.
bool LucrariScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lista->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int r = m_lista->indexAt(mouse->position().toPoint()).row();
        if (mouse->button() == Qt::LeftButton && r >= 0) {
            selecteaza(r);
            _deschide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> LucrariScreen::_load()
{
    m_stare.loading = true;
    m_stare.eroare.reset();
    _redeseneaza();
    const int an = anScolarProvider().state().idSelectat;
    // Both callbacks just store their result, the list or the error text; the redraw after the
    // wait shows either one. A failed load leaves the previous list in place.
    auto sarcina = m_cereri.asteapta(
        this, apiServiceProvider().getLucrari(an),
        [this](QList<QJsonObject> lucrari) { m_stare.lucrari = std::move(lucrari); },
        [this](const QString &eroare) { m_stare.eroare = eroare; });
    // On false the coroutine ends here without touching the screen again.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loading = false;
    _redeseneaza();
}

// Has three outcomes: no value when nothing is selected, the work itself when its id is found, and
// an empty object when the selected id is not in the current list.
std::optional<QJsonObject> LucrariScreen::_sel() const
{
    if (!m_stare.selectat)
        return std::nullopt;
    for (const QJsonObject &l : m_stare.lucrari)
        if (l.value(u"id_lucrari0"_s).toInt() == *m_stare.selectat)
            return l;
    return QJsonObject{};
}

void LucrariScreen::selecteaza(int rand)
{
    if (rand < 0 || rand >= m_stare.lucrari.size())
        return;
    // Keeping the id rather than the row number lets the highlight follow the work if a later load
    // returns the list in another order.
    m_stare.selectat = m_stare.lucrari[rand].value(u"id_lucrari0"_s).toInt();
    _redeseneaza();
}

void LucrariScreen::_deschide()
{
    const std::optional<QJsonObject> sel = _sel();
    // Opening needs a work that is really in the list, so the empty object counts as no selection
    // here.
    if (!sel || sel->isEmpty())
        return;
    const int id = sel->value(u"id_lucrari0"_s).toInt();
    // The path carries the id, for example /lucrari/42 for id 42, while the title and the
    // read-only flag travel beside it. A locked work is therefore opened for reading.
    const QVariantMap extra{{u"titlu"_s, json::textForm(sel->value(u"lucrare"_s))},
                            {u"readonly"_s, lucrari::esteBlocatScoala(sel->value(u"blocat"_s))}};
    routerProvider().push(u"/lucrari/"_s + QString::number(id), extra);
}

void LucrariScreen::_redeseneaza()
{
    m_progres->setVisible(m_stare.loading);
    m_continut->setVisible(!m_stare.loading);
    m_stripEroare->setVisible(m_stare.eroare.has_value());
    m_textEroare->setText(m_stare.eroare.value_or(QString()));

    const std::optional<QJsonObject> sel = _sel();
    const bool blocat = sel && lucrari::esteBlocatScoala(sel->value(u"blocat"_s));
    const QString autor = sel ? json::textForm(sel->value(u"autor"_s)) : QString();
    m_selectie->setText(autor.isEmpty() ? u"Selectați o lucrare"_s
                        : blocat        ? u"Lucrare blocată (citire) — postată de: "_s + autor
                                        : u"Lucrare postată de: "_s + autor);
    m_pictogramaSelectie->setPixmap(
        kit::pictograma(blocat ? u"lock"_s : u"info"_s, blocat ? QColor(0xFF, 0x57, 0x22) : kAlbastruListaLucrari, 18)
            .pixmap(18, 18));
    // The selector matches the object name given in the constructor, so the two must change
    // together. It also keeps the border on the strip itself and off its labels.
    m_stripSelectie->setStyleSheet(
        blocat ? u"QWidget#stripSelectie{background:#FFF3E0;border:1px solid #FF9800;border-radius:4px;}"
                 "QLabel{color:#FF5722;font-weight:bold;border:none;}"_s
               : u"QWidget#stripSelectie{background:#F5F5F5;border:1px solid #E0E0E0;border-radius:4px;}"
                 "QLabel{color:#DD000000;font-weight:bold;border:none;}"_s);
    m_deschide->setEnabled(sel.has_value());
    m_deschide->setText(blocat ? u"Vizualizez Lucrarea"_s : u"Deschid Lucrarea"_s);
    m_deschide->setIcon(kit::pictograma(blocat ? u"visibility"_s : u"edit"_s, Qt::white, 18));

    m_lista->setRowCount(int(m_stare.lucrari.size()));
    const QFont bold = kit::fontLaMarime(m_lista->font(), 12, kit::Greutate::bold);
    for (int r = 0; r < m_stare.lucrari.size(); ++r) {
        const QJsonObject &l = m_stare.lucrari[r];
        const bool b = lucrari::esteBlocatScoala(l.value(u"blocat"_s));
        const bool ales = m_stare.selectat && l.value(u"id_lucrari0"_s).toInt() == *m_stare.selectat;
        // Selection wins over the lock, and the lock over the striping. A selected locked row gets
        // the translucent blue (alpha 38 of 255, about 15%), an unselected locked one the dark
        // red, and the others alternate: row 0 white, row 1 light grey.
        QColor fond = ales ? QColor(0x15, 0x65, 0xC0, 38) : b ? kRosuInchisListaLucrari : (r % 2 ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white));
        // White is readable on the dark red alone, so a locked row goes back to dark text once it
        // is selected; its lock icon turns from white to orange for the same reason.
        const QColor text = b && !ales ? QColor(Qt::white) : QColor(0, 0, 0, 0xDD);
        auto *data = new QTableWidgetItem(json::textForm(l.value(u"data"_s)));
        // The date cell stays blue with white text whatever the row's state, which is why it is
        // left out of the loop below.
        data->setBackground(kAlbastruListaLucrari);
        data->setForeground(Qt::white);
        data->setFont(bold);
        auto *titlu = new QTableWidgetItem(json::textForm(l.value(u"lucrare"_s)));
        if (b)
            titlu->setIcon(kit::pictograma(u"lock"_s, ales ? QColor(0xFF, 0x57, 0x22) : QColor(Qt::white), 14));
        auto *mesaj = new QTableWidgetItem(lucrari::mesajLucrare(l));
        for (QTableWidgetItem *it : {titlu, mesaj}) {
            it->setBackground(fond);
            it->setForeground(text);
            it->setFont(bold);
        }
        // The table takes ownership of the new items and deletes those they replace, so rebuilding
        // them on every redraw leaks nothing.
        m_lista->setItem(r, 0, data);
        m_lista->setItem(r, 1, titlu);
        m_lista->setItem(r, 2, mesaj);
    }
    // Comes last because the heights depend on the wrapped texts and the bold font set above.
    m_lista->resizeRowsToContents();
}
