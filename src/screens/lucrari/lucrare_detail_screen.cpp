/*
 * Shows one work's rows in an editable grid, with background saving, a final save and an Excel
 * export. The screen keeps two parallel lists, the rows as JSON and a text buffer per cell; the
 * model paints from them, the delegate makes editors that write back through scrieCelula, and the
 * buffers are copied into the JSON before rows are sent, validated or exported. Moving to another
 * row hands the rows to the save queue, while the final save sends them directly. Code that
 * changes the shared state redraws afterwards, since the widgets hold no state of their own.
 * Coroutines hold a QPointer to the screen and test it after waiting, because the user may have
 * left meanwhile.
 */
#include "screens/lucrari/lucrare_detail_screen.h"

#include "widgets/stil_aplicatie.h"
#include "widgets/inel_progres.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/lucrari/coada_salvare.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/downloads_file.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/alege_data.h"
#include "widgets/bara_ecran.h"
#include "widgets/delegat_celula.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/lista_carduri.h"
#include "widgets/rand_text_lung.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/prima_afisare.h"
#include "widgets/garda_modificari.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using lucrari::ColoanaScoala;
using lucrari::TipColoanaGrila;

namespace {

// A save under way: a small turning ring and its words, in the small grey of the status line.
QWidget *inelCuText(const QString &text, const QColor &culoare, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(new kit::InelProgres(14, culoare, w));
    auto *eticheta = new QLabel(text, w);
    kit::textInCuloare(eticheta, culoare);
    QFont font = eticheta->font();
    font.setPointSize(10);
    eticheta->setFont(font);
    l->addWidget(eticheta);
    return w;
}

const QColor kAlbastruGrila{0x15, 0x65, 0xC0};
const QColor kRosuNotificareGrila{0xD3, 0x2F, 0x2F};

// The kind of editor a column gets; the painting code also uses it to keep validation colours and
// tooltips to text cells.
enum class FelCelula { text, data, lista };

// The list id wins over the declared type: a column with idLista 7 and tip "Data_calendaristica"
// is still a list cell.
FelCelula felCelula(const ColoanaScoala &c)
{
    if (c.idLista > 0)
        return FelCelula::lista;
    if (c.tip == u"Data_calendaristica")
        return FelCelula::data;
    return FelCelula::text;
}

// An empty name means that the type has no icon, and TextCellWidget then adds no trailing action
// until an error needs one.
QString pictogramaTipGrila(TipColoanaGrila tip)
{
    switch (tip) {
    case TipColoanaGrila::numeric:
        return u"pin"_s;
    case TipColoanaGrila::cnp:
        return u"badge"_s;
    case TipColoanaGrila::contBancar:
        return u"account_balance"_s;
    default:
        return {};
    }
}

} // namespace

// The rows as the grid paints them: "#" first, then the work's columns; the texts come from
// the screen's buffers, so a redraw never loses what was typed.
class ModelGrilaLucrare final : public QAbstractTableModel
{
public:
    // Keeps references to the screen's state and navigation, not copies. The screen changes them
    // directly and then calls reincarca or schimbat, so the view has to be told after each change.
    ModelGrilaLucrare(const LucrareDetailScreen::Stare &stare, const lucrari::NavigareGrila &nav, bool readonly,
                      QObject *parent)
        : QAbstractTableModel(parent), m_stare(stare), m_nav(nav), m_readonly(readonly)
    {
    }
    // For changes in the number of rows or columns. A reset makes the view drop its current cell
    // and close an open editor, so callers choose the current cell again and first silence the
    // focus request with _faraReluare.
    void reincarca()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints the whole row after one cell changes. No roles are listed, so the view takes text,
    // colour and tooltip all as changed.
    void schimbat(int r)
    {
        Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    // A valid parent would ask for children of a cell; a flat table has none, hence 0.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_stare.randuri.size());
    }
    // One more than the work's columns, for "#": 5 columns give 6, and the work's column c sits at
    // view column c + 1.
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_stare.coloane.size()) + 1;
    }
    // Here c counts the work's columns, without "#". List cells are read from the JSON row because
    // their buffer entry stays empty; the other editable cells come from the buffer, which holds
    // what is being typed.
    QString text(int r, int c) const
    {
        const ColoanaScoala &col = m_stare.coloane[c];
        if (m_readonly || col.idLista > 0)
            return json::textForm(m_stare.randuri[r].value(lucrari::cheieCelula(col)));
        return m_stare.bufere[r][c];
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Shifts to the work's column index, so "#" becomes -1 and must be dealt with before
        // m_stare.coloane is indexed.
        const int r = index.row();
        const int c = index.column() - 1;
        // With no row chosen the optional is empty and the comparison is false for each row.
        const bool ales = m_nav.selectat == r;
        // Answered before the "#" branch so that the tint and the stripes run across the full row,
        // number included. The chosen row's tint replaces its stripe.
        if (role == Qt::BackgroundRole)
            return ales ? QColor(0x15, 0x65, 0xC0, 31) : r % 2 ? QColor(0xF8, 0xF8, 0xF8) : QColor(Qt::white);
        if (c < 0) {
            if (role == Qt::DisplayRole)
                return r + 1;
            if (role == Qt::ForegroundRole)
                return ales ? kAlbastruGrila : QColor(0, 0, 0, 0x61);
            if (role == Qt::FontRole && ales) {
                QFont f;
                f.setBold(true);
                return f;
            }
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        // The view asks a dozen roles of every cell it paints: only these need the cell's text.
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ForegroundRole && role != Qt::ToolTipRole)
            return {};
        const ColoanaScoala &col = m_stare.coloane[c];
        const QString t = text(r, c);
        // A list cell with no entry of its list (empty too) shows the faint hint.
        const bool faraIntrare = !m_readonly && col.idLista > 0
                                 && (t.trimmed().isEmpty() || !m_stare.liste.value(col.idLista).contains(t.trimmed()));
        // The "..." hint is for display alone: the edit role still returns the stored text, even
        // one that is no longer in the list. A read-only grid shows the stored value as it is.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return faraIntrare && role == Qt::DisplayRole ? u"..."_s : t;
        if (role == Qt::ForegroundRole && faraIntrare)
            return QColor(0, 0, 0, 0x61);
        // The validator runs while painting, so a wrong value loaded from the server turns red
        // before anyone opens its cell. A message for a date column is ignored here, as only text
        // cells take the red.
        if (role == Qt::ForegroundRole && !m_readonly && col.idLista <= 0) {
            const std::optional<QString> m = lucrari::Validator::pentru(lucrari::TipColoanaExt::fromString(col.tip), t);
            if (m && felCelula(col) == FelCelula::text)
                return QColor(0xF4, 0x43, 0x36);
        }
        // The tooltip carries the validator's message, so the reason can be read without opening
        // an editor.
        if (role == Qt::ToolTipRole && !m_readonly && felCelula(col) == FelCelula::text)
            if (const std::optional<QString> m =
                    lucrari::Validator::pentru(lucrari::TipColoanaExt::fromString(col.tip), t))
                return *m;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter | Qt::TextWordWrap);
        if (role != Qt::DisplayRole)
            return {};
        // Section 0 is "#", so section 3 shows the caption of the work's column 2.
        return section == 0 ? u"#"_s : m_stare.coloane[section - 1].descriere;
    }
    // "#" stays selectable so that a click on it can choose the row, but it never becomes
    // editable.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!m_readonly && index.column() > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

private:
    // Both belong to the screen that creates this model, and the model never writes to them.
    const LucrareDetailScreen::Stare &m_stare;
    const lucrari::NavigareGrila &m_nav;
    bool m_readonly;
};

namespace {

// The editors exist only in the cell being edited; every change goes straight to the screen.
class DelegatGrilaLucrare final : public kit::DelegatCelula
{
public:
    // The cells keep the style's own 3 px inset, not the theme's 12 px beside it.
    DelegatGrilaLucrare(QTableView *grila, LucrareDetailScreen *ecran) : kit::DelegatCelula(grila, 0), m_ecran(ecran) {}

    // Builds the editor for the column's kind and fills it here. Its callbacks keep r and c as
    // they were at opening, so an editor must not live on after rows are removed; the model reset
    // that follows an addition or a removal closes it. The QPointer covers a callback that arrives
    // when the screen is gone.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int r = index.row();
        const int c = index.column() - 1;
        if (c < 0)
            return nullptr;
        const ColoanaScoala &col = m_ecran->stare().coloane[c];
        QPointer<LucrareDetailScreen> ecran(m_ecran);
        switch (felCelula(col)) {
        case FelCelula::lista: {
            auto *cb = new QComboBox(parent);
            cb->setObjectName(u"listaCelula"_s);
            // The empty first entry is how the user clears a list cell, and it moves the real
            // entries to index 1 and up.
            cb->addItem(QString());
            cb->addItems(m_ecran->stare().liste.value(col.idLista));
            // Read from the JSON row, since the buffers hold nothing for list columns.
            const QString v = json::textForm(m_ecran->stare().randuri[r].value(lucrari::cheieCelula(col))).trimmed();
            const int i = v.isEmpty() ? -1 : cb->findText(v, Qt::MatchExactly);
            // With entries A and B the combo holds "", A, B: a stored "B" selects 2, while a
            // stored "C" is not found and gives -1, which shows the placeholder.
            cb->setCurrentIndex(i > 0 ? i : -1);
            cb->setPlaceholderText(u"..."_s);
            kit::fontLaMarime(cb, 11);
            // The entries' list is a window of its own, which takes no font from the cell.
            kit::fontLaMarime(cb->view(), 11);
            // The activated signal comes from the user's choice and not from setCurrentIndex, so
            // opening the editor does not mark the work as changed. Index 0, the empty entry,
            // writes an empty text.
            QObject::connect(cb, &QComboBox::activated, cb, [ecran, cb, r, c](int i) {
                if (ecran)
                    ecran->scrieCelula(r, c, i <= 0 ? QString() : cb->itemText(i));
            });
            return cb;
        }
        case FelCelula::data: {
            auto *d = new DateCellWidget(parent);
            d->setObjectName(u"dataCelula"_s);
            d->setData(m_ecran->stare().bufere[r][c]);
            d->laAlegere = [ecran, r, c] {
                if (ecran)
                    ecran->_pickDate(r, c);
            };
            d->laGolire = [ecran, r, c] {
                if (ecran)
                    ecran->scrieCelula(r, c, QString());
            };
            // Lets the screen see Enter and the arrows in this editor. The list editor gets no
            // such filter, so there these keys reach the combo box itself.
            d->installEventFilter(m_ecran);
            return d;
        }
        case FelCelula::text:
            break;
        }
        // The row number is passed counted from 1, as the "#" column shows it, because it goes
        // into the messages.
        auto *t = new TextCellWidget(lucrari::TipColoanaExt::fromString(col.tip), col.descriere, r + 1, parent);
        t->setObjectName(u"textCelula"_s);
        t->setText(m_ecran->stare().bufere[r][c]);
        // Checks the value at opening, so a cell that is already wrong shows its message before
        // the first key.
        t->arataMesaj(t->verifica());
        // The textEdited signal is not sent by setText, so filling the editor does not count as a
        // change. Each keystroke updates the message first and then goes to the screen's buffers.
        QObject::connect(t, &QLineEdit::textEdited, t, [ecran, t, r, c](const QString &text) {
            t->arataMesaj(t->verifica());
            if (ecran)
                ecran->scrieCelula(r, c, text);
        });
        // TextCellWidget calls this when the cell is left with a failing value; a valid cell lets
        // the focus go.
        t->laPierdereFocus = [ecran, r, c] {
            if (ecran)
                ecran->_cerereReluareFocus(r, c);
        };
        t->installEventFilter(m_ecran);
        return t;
    }
    // Left empty because createEditor already set the text. While the user types, scrieCelula
    // emits dataChanged for the row, and writing the model's value back into the open editor would
    // disturb the text and the cursor.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    // The chosen row's number stands after a 4 px bar in the grid's blue.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        kit::DelegatCelula::paint(painter, option, index);
        if (index.column() == 0 && m_ecran->navigare().selectat == index.row())
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), 4, option.rect.height()), kAlbastruGrila);
    }
    // The whole cell: the base class shifts a line edit by the text margin.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
    // Left empty because the editors write each change through scrieCelula as it happens, so
    // closing one has nothing left to commit.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

protected:
    // The screen's own filter on the editor sees Enter and the arrows first.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Returning false hands the key to the next filter, the screen's, which moves between
        // cells. The usual delegate handling of Enter commits and closes the editor, which would
        // compete with that move.
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down)
                return false;
        }
        return kit::DelegatCelula::eventFilter(object, event);
    }

private:
    LucrareDetailScreen *m_ecran;
};

// A dialog's title after its icon, both on one line.
QHBoxLayout *titluCuPictograma(const QString &icon, const QColor &culoare, QLabel *titlu)
{
    // The icon label takes its parent from the title, so the title must already have one. The
    // layout itself has no parent until the caller adds it to another layout.
    auto *rand = new QHBoxLayout;
    rand->setSpacing(8);
    auto *semn = new QLabel(titlu->parentWidget());
    semn->setObjectName(u"pictogramaTitlu"_s);
    semn->setProperty("pictograma", icon);
    semn->setPixmap(kit::pixmapPictograma(icon, culoare, 24));
    rand->addWidget(semn);
    rand->addWidget(titlu, 1);
    return rand;
}

// An information dialog's one button, bold at the right: it closes the dialog.
void butonAcceptLucrare(QDialog *d, QVBoxLayout *l, const QString &text, const QString &nume)
{
    auto *ok = new QPushButton(text, d);
    ok->setObjectName(nume);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    // Both dialogs that use this button set WA_DeleteOnClose, so accepting also destroys the
    // dialog.
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignRight);
}

} // namespace

// The filter is installed as the line edit's validator and limits what can be typed; verifica
// judges the finished value and gives the message. nrRand is counted from 1.
TextCellWidget::TextCellWidget(TipColoanaGrila tip, QString descriere, int nrRand, QWidget *parent)
    : QLineEdit(parent), m_tip(tip), m_descriere(std::move(descriere)), m_nrRand(nrRand)
{
    kit::fontLaMarime(this, 12);
    setFrame(false);
    setValidator(new lucrari::FiltruCelula(tip, this));
    const QString p = pictogramaTipGrila(tip);
    if (!p.isEmpty())
        m_pictograma = addAction(kit::pictograma(p, QColor(0, 0, 0, 0x42), 13), QLineEdit::TrailingPosition);
    // Gives the editor its plain blue underline; the stylesheet is set nowhere else.
    arataMesaj(std::nullopt);
}

// Keeps the message for mesaj(), which the screen reads when it brings the focus back, and
// switches the underline, tooltip and icon together. No message means a valid cell.
void TextCellWidget::arataMesaj(const std::optional<QString> &mesaj)
{
    m_mesaj = mesaj;
    setStyleSheet(mesaj ? u"QLineEdit{border:none;border-bottom:1.5px solid #F44336;background:white;}"_s
                        : u"QLineEdit{border:none;border-bottom:1.5px solid #1565C0;background:white;}"_s);
    setToolTip(kit::tooltipSimplu(mesaj.value_or(QString())));
    if (m_pictograma) {
        const QString p = pictogramaTipGrila(m_tip);
        m_pictograma->setIcon(mesaj ? kit::pictograma(u"error"_s, QColor(0xF4, 0x43, 0x36), 13)
                                    : kit::pictograma(p, QColor(0, 0, 0, 0x42), 13));
    } else if (mesaj) {
        // Types without an icon of their own get the action at their first error. It then stays,
        // and later calls only change its icon, so errors do not pile up icons.
        m_pictograma = addAction(kit::pictograma(u"error"_s, QColor(0xF4, 0x43, 0x36), 13), QLineEdit::TrailingPosition);
    }
    if (m_pictograma)
        m_pictograma->setToolTip(kit::tooltipSimplu(mesaj.value_or(QString())));
}

// For row 3 and a column named Cod the text starts with: Rând 3, „Cod": and the validator's
// message follows.
QString TextCellWidget::textNotificare(const QString &mesaj) const
{
    return u"Rând "_s + QString::number(m_nrRand) + u", „"_s + m_descriere + u"\": "_s + mesaj;
}

void TextCellWidget::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window (a dialog, the picker) taking the focus is not leaving the cell.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Checks again on leaving, and asks for the focus back only when the value fails. The callback
    // does not move the focus itself; the screen does that later, from a timer.
    const std::optional<QString> m = verifica();
    arataMesaj(m);
    if (m && laPierdereFocus)
        laPierdereFocus();
}

// Read-only to the keyboard: the text changes through setData alone, from the picker or the clear
// button, so no partly typed date can get in.
DateCellWidget::DateCellWidget(QWidget *parent) : QLineEdit(parent)
{
    kit::fontLaMarime(this, 12);
    setFrame(false);
    setReadOnly(true);
    setPlaceholderText(u"ZZ.LL.AAAA"_s);
    setStyleSheet(u"QLineEdit{border:none;border-bottom:1.5px solid #1565C0;background:white;}"_s);
    m_goleste = addAction(kit::pictograma(u"close"_s, QColor(0, 0, 0, 0x8A), 13), QLineEdit::TrailingPosition);
    m_goleste->setObjectName(u"golesteData"_s);
    QAction *calendar = addAction(kit::pictograma(u"calendar_today"_s, QColor(0, 0, 0, 0x42), 13),
                                  QLineEdit::TrailingPosition);
    connect(m_goleste, &QAction::triggered, this, [this] {
        // Empties the editor itself first, because the grid does not write model values back into
        // an open editor.
        setData(QString());
        if (laGolire)
            laGolire();
    });
    connect(calendar, &QAction::triggered, this, [this] {
        if (laAlegere)
            laAlegere();
    });
}

// Changes what is shown without calling laAlegere or laGolire, so the screen can use it without
// starting another write. The clear button is visible only while there is a text to clear.
void DateCellWidget::setData(const QString &text)
{
    // The hint "ZZ.LL.AAAA" smaller while empty than the date.
    kit::fontLaMarime(this, text.isEmpty() ? 11 : 12);
    setText(text);
    m_goleste->setVisible(!text.trimmed().isEmpty());
}

// A press anywhere in the field opens the picker, as typing is not possible here.
void DateCellWidget::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (laAlegere)
        laAlegere();
}

LucrareDetailScreen::LucrareDetailScreen(int idLucrare, QString titlu, bool readonly, QWidget *parent)
    : QWidget(parent), m_idLucrare(idLucrare), m_titlu(std::move(titlu)), m_readonly(readonly)
{
    // Loading waits for the first showing, so a screen that is built but never shown sends no
    // request.
    kit::laPrimaAfisare(this, [this] { _load(); });
    setObjectName(u"lucrareDetailScreen"_s);
    // A copy for the queue's sender, which therefore does not need to read the screen.
    const int idLucrareTrimis = m_idLucrare;
    m_coada = new lucrari::CoadaSalvare(
        [idLucrareTrimis](QList<QJsonObject> randuri) -> QCoro::Task<> {
            // The session is looked up at each save, not once at construction, and the unit is
            // copied out before the wait, so the reference is not used after the coroutine
            // resumes. Without a session the unit is 0.
            const std::optional<UserSession> &s = authProvider().state().session;
            const int unitate = s ? s->idUnitate : 0;
            co_await apiServiceProvider().saveLucrareDate(idLucrareTrimis, unitate, std::move(randuri));
        },
        this);
    // The queue reports its own progress and failures, and the redraw turns them into the status
    // line and the state of the save button.
    connect(m_coada, &lucrari::CoadaSalvare::schimbat, this, &LucrareDetailScreen::_redeseneaza);
    m_model = new ModelGrilaLucrare(m_stare, m_nav, m_readonly, this);

    m_bar = new VeridanAppBar(u"Lucrare — "_s + m_titlu, this);
    QPointer<LucrareDetailScreen> self(this);
    auto *garda = new kit::GardaModificari(this, [self] { return self && !self->m_readonly && self->m_coada->nesalvate(); });
    // Uses the same question as the exit button. If the screen is already gone there is nothing
    // left to protect, so leaving is allowed.
    garda->setIntrebare([self]() -> QCoro::Task<bool> {
        if (!self)
            co_return true;
        co_return co_await self->poatePleca();
    });
    auto *col = kit::coloanaCuBara(this, m_bar);

    // The ring, the error label and the content share one column, and _redeseneaza shows exactly
    // one of them at a time.
    m_progres = kit::paginaInel(this);
    col->addWidget(m_progres, 1);
    m_eroare = new QLabel(this);
    m_eroare->setObjectName(u"eroareIncarcare"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    // The error comes from outside the screen, so it is shown as plain text and markup in it is
    // not interpreted.
    m_eroare->setTextFormat(Qt::PlainText);
    kit::ton(m_eroare, kit::Ton::eroare);
    col->addWidget(m_eroare, 1);

    m_continut = new QWidget(this);
    auto *c = new QVBoxLayout(m_continut);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    if (m_readonly) {
        auto *banner = new QLabel(u"Lucrare blocată — vizualizare doar citire"_s, m_continut);
        banner->setObjectName(u"bannerCitire"_s);
        kit::textInCuloare(banner, QColor(0xFF, 0x57, 0x22));
        banner->setStyleSheet(u"font-weight:bold;"_s);
        c->addWidget(kit::casetaCuPictograma(u"lock"_s, QColor(0xFF, 0x57, 0x22), 18, banner,
                                             kit::Suprafata::avertisment));
    }
    auto *stare = new QWidget(m_continut);
    stare->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(stare, kit::Suprafata::pagina);
    auto *sl = new QHBoxLayout(stare);
    sl->setContentsMargins(8, 4, 8, 4);
    m_textStare = new QLabel(stare);
    m_textStare->setObjectName(u"textStare"_s);
    kit::ton(m_textStare, kit::Ton::secundar);
    m_textStare->setStyleSheet(u"font-size:10pt;"_s);
    m_autoSalvare = inelCuText(u"salvare automată..."_s, QColor(0x60, 0x7D, 0x8B), stare);
    m_autoSalvare->setObjectName(u"autoSalvare"_s);
    m_eroareSalvare = new QLabel(stare);
    m_eroareSalvare->setObjectName(u"eroareAutoSalvare"_s);
    m_eroareSalvare->setTextFormat(Qt::PlainText);
    kit::ton(m_eroareSalvare, kit::Ton::eroare);
    m_eroareSalvare->setStyleSheet(u"font-size:10pt;font-weight:bold;"_s);
    sl->addWidget(m_textStare);
    sl->addWidget(m_autoSalvare);
    sl->addWidget(m_eroareSalvare);
    sl->addStretch();
    if (!m_readonly) {
        auto *hint = new QLabel(u"↑↓ = navigare rânduri  •  Tab / Enter = câmpul următor"_s, stare);
        hint->setObjectName(u"hintTastatura"_s);
        kit::ton(hint, kit::Ton::secundar);
        hint->setStyleSheet(u"font-size:10pt;"_s);
        sl->addWidget(hint);
    }
    c->addWidget(stare);

    // The selected row's band: the grid's blue at 7 %, a 4 px bar of it on the left and a line
    // of it at 25 % under it; the row's badge, then the first four columns, caption over value.
    m_context = new QWidget(m_continut);
    m_context->setObjectName(u"bannerContext"_s);
    m_context->setAttribute(Qt::WA_StyledBackground);
    m_context->setStyleSheet(u"QWidget#bannerContext{background:rgba(21,101,192,18);border:none;"
                             "border-left:4px solid #1565C0;border-bottom:1px solid rgba(21,101,192,64);}"_s);
    auto *cl = new QHBoxLayout(m_context);
    cl->setContentsMargins(10, 6, 10, 6);
    cl->setSpacing(16);
    m_insignaRand = new QLabel(m_context);
    m_insignaRand->setObjectName(u"insignaRand"_s);
    kit::insignaInCuloare(m_insignaRand, Qt::white, kAlbastruGrila, kit::Greutate::bold, 12, 4);
    cl->addWidget(m_insignaRand, 0, Qt::AlignVCenter);
    // Makes four empty caption and value pairs; _redeseneaza fills them for the chosen row and
    // hides those past the last column, so a work with two columns shows two.
    for (int i = 0; i < 4; ++i) {
        auto *camp = new QWidget(m_context);
        auto *v = new QVBoxLayout(camp);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(1);
        auto *eticheta = new kit::TextPeRanduri(QString(), 1, camp);
        eticheta->setObjectName(u"etichetaContext"_s);
        QFont fe = kit::fontLaMarime(eticheta->font(), 9, kit::Greutate::bold);
        fe.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        eticheta->setFont(fe);
        eticheta->setStyleSheet(u"color:rgba(21,101,192,179);"_s);
        auto *valoare = new kit::TextPeRanduri(QString(), 1, camp);
        valoare->setObjectName(u"valoareContext"_s);
        QFont fv = kit::fontLaMarime(valoare->font(), 12);
        fv.setWeight(QFont::Medium);
        valoare->setFont(fv);
        v->addWidget(eticheta);
        v->addWidget(valoare);
        cl->addWidget(camp, 1);
        m_campuriContext.append({camp, eticheta, valoare});
    }
    c->addWidget(m_context);

    m_faraColoane = new QLabel(u"Nicio coloană configurată."_s, m_continut);
    m_faraColoane->setAlignment(Qt::AlignCenter);
    c->addWidget(m_faraColoane, 1);

    m_grila = new QTableView(m_continut);
    m_grila->setObjectName(u"grilaLucrare"_s);
    m_grila->setModel(m_model);
    m_grila->setItemDelegate(new DelegatGrilaLucrare(m_grila, this));
    m_grila->verticalHeader()->hide();
    // The cells' type, painted and edited alike, with room for the editor's line.
    kit::fontLaMarime(m_grila, 12);
    m_grila->verticalHeader()->setDefaultSectionSize(38);
    kit::antetLaMarime(m_grila->horizontalHeader(), 11, u"padding:4px;"_s, kAlbastruGrila);
    // A long caption wraps over as many lines as it needs (`_inaltimeAntet`), never cut.
    m_grila->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    // The chosen row lives in m_nav.selectat and is drawn by the model and the delegate. The
    // view's own selection would be a second, differing highlight.
    m_grila->setSelectionMode(QAbstractItemView::NoSelection);
    m_grila->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grila->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grila->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grila->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // CurrentChanged opens an editor as soon as a cell becomes current. _moveFocusToRowCol counts
    // on this: it sets the current cell and then looks for the editor.
    m_grila->setEditTriggers(m_readonly ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                                              | QAbstractItemView::DoubleClicked);
    // With this off, Tab pressed on the grid itself takes the focus to the next widget and does
    // not walk the cells.
    m_grila->setTabKeyNavigation(false);
    // Catches the arrows when the grid has the focus and no editor is open.
    m_grila->installEventFilter(this);
    m_grila->setWordWrap(true);
    // A click on "#" gives c = -1: the row is still chosen, but the current column stays as it
    // was.
    connect(m_grila, &QTableView::clicked, this, [this](const QModelIndex &i) {
        const int c = i.column() - 1;
        if (c >= 0)
            m_nav.coloanaCurenta = c;
        _selectRowSafe(i.row());
        // The first tap on a date cell opens the picker too, not only a tap in its editor.
        if (!m_readonly && c >= 0 && c < m_stare.coloane.size() && felCelula(m_stare.coloane[c]) == FelCelula::data)
            _pickDate(i.row(), c);
    });
    c->addWidget(m_grila, 1);

    auto *bara = new QHBoxLayout;
    bara->setContentsMargins(8, 8, 8, 8);
    // Its own gap: a nested row takes the grid column's zero spacing otherwise.
    bara->setSpacing(8);
    // In a read-only screen these buttons are never made, so their pointers stay null and
    // _redeseneaza tests them first.
    if (!m_readonly) {
        m_adaug = mru_lucrari::butonPlin(u"Adaug"_s, u"add"_s, lucrari::kVerde, m_continut);
        m_adaug->setObjectName(u"adaug"_s);
        connect(m_adaug, &QPushButton::clicked, this, &LucrareDetailScreen::_adaugaRand);
        m_sterg = mru_lucrari::butonPlin(u"Șterg"_s, u"delete"_s, lucrari::kRosu, m_continut);
        m_sterg->setObjectName(u"sterg"_s);
        connect(m_sterg, &QPushButton::clicked, this, &LucrareDetailScreen::_stergeRand);
        bara->addWidget(m_adaug);
        bara->addWidget(m_sterg);
    }
    m_export = mru_lucrari::butonPlin(u"Export XLS"_s, u"table_chart"_s, QColor(0x38, 0x8E, 0x3C), m_continut);
    m_export->setObjectName(u"exportXls"_s);
    connect(m_export, &QPushButton::clicked, this, &LucrareDetailScreen::_exportXls);
    bara->addWidget(m_export);
    bara->addStretch();
    if (!m_readonly) {
        m_seSalveaza = inelCuText(u"Se salvează..."_s, QColor(0x75, 0x75, 0x75), m_continut);
        m_salvare = mru_lucrari::butonPlin(u"Salvare și Ieșire"_s, u"save"_s, kAlbastruGrila, m_continut);
        m_salvare->setObjectName(u"salvareSiIesire"_s);
        connect(m_salvare, &QPushButton::clicked, this, &LucrareDetailScreen::salveazaSiIese);
        bara->addWidget(m_seSalveaza);
        bara->addWidget(m_salvare);
    }
    m_iesire = mru_lucrari::butonPlin(m_readonly ? u"Închide"_s : u"Ieșire"_s, u"close"_s, lucrari::kRosu, m_continut);
    m_iesire->setObjectName(u"iesireGrila"_s);
    connect(m_iesire, &QPushButton::clicked, this, [this] {
        // The pointer is a parameter and not a capture: the lambda object dies at the end of this
        // statement, while parameters are kept in the coroutine's own frame until it ends.
        [](QPointer<LucrareDetailScreen> ecran) -> QCoro::Task<> {
            const bool pleaca = co_await ecran->poatePleca();
            // The question may stay open for long, so the screen is tested again before it is
            // closed.
            if (ecran && pleaca)
                ecran->_iese();
        }(QPointer<LucrareDetailScreen>(this));
    });
    bara->addWidget(m_iesire);
    c->addLayout(bara);
    col->addWidget(m_continut, 1);
    // Comes last because the redraw touches widgets created all through this constructor.
    _redeseneaza();
}

LucrareDetailScreen::~LucrareDetailScreen()
{
    // The open editor goes while the screen is still whole: its focus loss asks nothing.
    m_inchis = true;
    // Deleted by hand, before the members go. Left to the base class, the grid would be destroyed
    // after m_stare and m_nav, which its model, delegate and editors read.
    delete m_grila;
}

// Fetches the structure, then the lists its columns need, then the rows, and applies them together
// at the end. A failure at any step leaves the earlier data untouched and shows the error page, so
// a half-loaded grid never appears.
QCoro::Task<> LucrareDetailScreen::_load()
{
    QPointer<LucrareDetailScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.reset();
    _redeseneaza();
    const std::optional<UserSession> &s = authProvider().state().session;
    // Copied before the first wait, so a session that changes during the load does not mix units
    // or leave a stale reference.
    const int unitate = s ? s->idUnitate : 0;
    const int id = m_idLucrare;
    try {
        const QJsonObject structura = co_await apiServiceProvider().getLucrareStructura(id);
        if (!self)
            co_return;
        const QList<ColoanaScoala> coloane = lucrari::vedereScoala(structura);
        QHash<int, QStringList> liste;
        for (const int idLista : lucrari::listeDeIncarcat(coloane)) {
            // The lists are fetched one after another, and the screen is tested after each because
            // it may close between two answers.
            QStringList valori = co_await apiServiceProvider().getListele(idLista);
            if (!self)
                co_return;
            liste.insert(idLista, std::move(valori));
        }
        const QList<QJsonObject> rows = co_await apiServiceProvider().getLucrareDate(id, unitate);
        if (!self)
            co_return;
        aplicaIncarcarea(coloane, std::move(liste), rows);
    } catch (...) {
        if (!self)
            co_return;
        // The loading flag must fall before the redraw, or the ring would hide the error page.
        m_stare.loading = false;
        m_stare.eroare = mesajEroare(std::current_exception());
        _redeseneaza();
        _showError(u"Eroare la încărcare"_s, *m_stare.eroare);
    }
}

// Replaces the whole state in a fixed order: columns before rows, since each row's buffers are
// built from the columns; the navigation's limits before the model reset; the widths after it,
// when the view knows its new sections.
void LucrareDetailScreen::aplicaIncarcarea(const QList<ColoanaScoala> &coloane, QHash<int, QStringList> liste,
                                           const QList<QJsonObject> &rows)
{
    m_stare.coloane = coloane;
    m_stare.liste = std::move(liste);
    m_stare.randuri.clear();
    m_stare.bufere.clear();
    for (const QJsonObject &r : rows)
        _appendRowControllers(lucrari::redenumesteChei(r));
    m_nav.setColoane(m_stare.coloane);
    m_nav.setNrRanduri(int(m_stare.randuri.size()));
    m_stare.loading = false;
    m_stare.eroare.reset();
    m_model->reincarca();
    // View column c + 1 is the work's column c. List columns get 160 px and the others 140 px.
    for (int c = 0; c < m_stare.coloane.size(); ++c)
        m_grila->setColumnWidth(c + 1, m_stare.coloane[c].idLista > 0 ? 160 : 140);
    m_grila->setColumnWidth(0, 42);
    // Has to follow the widths, because captions wrap according to them.
    _inaltimeAntet();
    _redeseneaza();
}

// Measures each caption wrapped to its column's width and makes the header as tall as the tallest.
// A 140 px column leaves 131 px for the text; if the tallest caption needs 32 px, the header gets
// at least 40.
void LucrareDetailScreen::_inaltimeAntet()
{
    QHeaderView *antet = m_grila->horizontalHeader();
    const QFontMetrics fm(antet->font());
    int inalt = fm.height();
    // Starts at 1 because "#" is a single line, already covered by the font's height.
    for (int s = 1; s < m_model->columnCount(); ++s) {
        // The section's room inside its 4 px padding and its 1 px line.
        const QRect loc(0, 0, std::max(1, antet->sectionSize(s) - 9), 0);
        inalt = std::max(inalt, fm.boundingRect(loc, Qt::AlignCenter | Qt::TextWordWrap,
                                                m_model->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString()).height());
    }
    antet->setMinimumHeight(inalt + 8);
}

// Copies the buffers into the rows first, so the result includes what is still being typed.
QList<QJsonObject> LucrareDetailScreen::randuriDeTrimis()
{
    _syncControllersToData();
    return m_stare.randuri;
}

// Adds to randuri and bufere together, which keeps a row at the same index in both. A list column
// gets an empty placeholder so that the buffer index stays the column index: text, list, date may
// give "a", "", "01.02.2024".
void LucrareDetailScreen::_appendRowControllers(const QJsonObject &rand)
{
    QStringList bufere;
    for (const ColoanaScoala &c : m_stare.coloane)
        bufere.append(c.idLista > 0 ? QString() : json::textForm(rand.value(lucrari::cheieCelula(c))));
    m_stare.randuri.append(rand);
    m_stare.bufere.append(bufere);
}

// List columns are skipped: their buffer is an empty placeholder, and copying it would wipe the
// chosen entry from the row.
void LucrareDetailScreen::_syncControllersToData()
{
    for (int r = 0; r < m_stare.randuri.size(); ++r)
        for (int c = 0; c < m_stare.coloane.size(); ++c)
            if (m_stare.coloane[c].idLista <= 0)
                m_stare.randuri[r].insert(lucrari::cheieCelula(m_stare.coloane[c]), m_stare.bufere[r][c]);
}

// The way in for cell edits from the editors and the date picker. It updates the buffer and the
// JSON row, marks the work as changed and chooses the row, but sends nothing itself; sending
// happens when the chosen row changes or at a save.
void LucrareDetailScreen::scrieCelula(int r, int c, const QString &text)
{
    // A callback can come after the table has changed, for instance from a picker, so indexes out
    // of range are ignored.
    if (r < 0 || r >= m_stare.randuri.size() || c < 0 || c >= m_stare.coloane.size())
        return;
    const ColoanaScoala &col = m_stare.coloane[c];
    if (col.idLista <= 0)
        m_stare.bufere[r][c] = text;
    m_stare.randuri[r].insert(lucrari::cheieCelula(col), text);
    m_coada->marcheazaModificare();
    m_model->schimbat(r);
    _selectRowSafe(r);
}

// Puts off the change of row to the next turn of the event loop, so the click or edit in progress
// ends first. The row is compared only then, so several calls for the same row save once.
void LucrareDetailScreen::_selectRowSafe(int r)
{
    QPointer<LucrareDetailScreen> self(this);
    QTimer::singleShot(0, this, [self, r] {
        if (!self || !self->isVisible() || self->m_nav.selectat == r)
            return;
        // Runs before the new row is recorded, so leaving a row is what sends its changes.
        self->_autoSaveRow();
        self->m_nav.selectat = r;
        self->_redeseneaza();
    });
}

// Sends all the rows, not just the one being left. Nothing goes out while the final save runs,
// which keeps the two from overlapping, nor when the table is empty.
void LucrareDetailScreen::_autoSaveRow()
{
    if (m_readonly || m_stare.saving || m_stare.randuri.isEmpty())
        return;
    _syncControllersToData();
    m_coada->trimite(m_stare.randuri);
}

// Returns true when the key was used. On false the event filter lets the key go on to the widget
// that received it.
bool LucrareDetailScreen::_handleGridKey(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const lucrari::NavigareGrila::Mutare m = m_nav.sageata(key == Qt::Key_Down);
    if (!m.tratat)
        return false;
    _autoSaveRow();
    // The texts and buttons follow the new row before the focus moves and an editor opens.
    _redeseneaza();
    _moveFocusToRowCol(m.rand, m.coloana);
    return true;
}

// Brings a cell into view and puts the focus in its editor. With c = -1, or in a read-only screen,
// there is no editor to open, so it scrolls to the row and gives the focus to the grid.
void LucrareDetailScreen::_moveFocusToRowCol(int r, int c)
{
    if (c < 0 || m_readonly) {
        if (r >= 0)
            m_grila->scrollTo(m_model->index(r, 0));
        m_grila->setFocus();
        return;
    }
    const QModelIndex i = m_model->index(r, c + 1);
    m_grila->setCurrentIndex(i);
    m_grila->scrollTo(i);
    // Making the cell current normally opens its editor already. If the cell was current before,
    // nothing was triggered, and edit() opens one.
    if (QWidget *e = editorCelula(r, c))
        e->setFocus();
    else
        m_grila->edit(i);
}

void LucrareDetailScreen::_moveToNextCell(int r, int c)
{
    const lucrari::NavigareGrila::Mutare m = m_nav.urmatoareaCelula(r, c);
    if (m.autoSalvare)
        _autoSaveRow();
    _redeseneaza();
    // A negative column means that there is no next cell: clearing the current cell closes the
    // editor and the grid keeps the keyboard.
    if (m.coloana < 0) {
        m_grila->setCurrentIndex({});
        m_grila->setFocus();
        return;
    }
    _moveFocusToRowCol(m.rand, m.coloana);
}

void LucrareDetailScreen::_adaugaRand()
{
    if (m_readonly)
        return;
    _syncControllersToData();
    QJsonObject rand;
    // Each column gets its key with an empty text, so the new row has the same keys as the others
    // when it is sent.
    for (const ColoanaScoala &c : m_stare.coloane)
        rand.insert(lucrari::cheieCelula(c), QString());
    const int r = int(m_stare.randuri.size());
    // Must come before the reset, which closes the open editor and makes it lose the focus.
    _faraReluare();
    _appendRowControllers(rand);
    m_model->reincarca();
    // The navigation learns the new count before the last row is chosen: with 4 rows before, the
    // count becomes 5 and the chosen index 4.
    m_nav.setNrRanduri(r + 1);
    m_nav.selectat = r;
    m_coada->marcheazaModificare();
    _redeseneaza();
    QPointer<LucrareDetailScreen> self(this);
    // Waits one turn of the event loop, so the view has taken in the reset before its scroll range
    // is measured.
    QTimer::singleShot(0, this, [self, r] {
        if (!self)
            return;
        // Runs at once or when the glide ends. The row is checked again because it can be deleted
        // during the 220 ms.
        const auto focus = [self, r] {
            const int prima = self ? self->m_nav.primaFocalizabila() : -1;
            if (prima >= 0 && r < self->m_stare.randuri.size()) {
                self->m_nav.coloanaCurenta = prima;
                self->_moveFocusToRowCol(r, prima);
            }
        };
        // The end of the range as the new row's layout makes it, then glided to from here.
        QScrollBar *bara = self->m_grila->verticalScrollBar();
        const int acum = bara->value();
        self->m_grila->scrollToBottom();
        const int capat = bara->value();
        // Already at the end, or not visible: there is nothing to glide over, so the focus moves
        // at once.
        if (capat == acum || !self->m_grila->isVisible())
            return focus();
        bara->setValue(acum);
        auto *alunecare = new QPropertyAnimation(bara, "value", bara);
        alunecare->setObjectName(u"derulareRandNou"_s);
        alunecare->setDuration(220);
        alunecare->setEasingCurve(QEasingCurve::OutCubic);
        alunecare->setEndValue(capat);
        // The screen is the connection's context, so the callback is dropped if the screen goes
        // before the glide ends.
        QObject::connect(alunecare, &QPropertyAnimation::finished, self, focus);
        alunecare->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Does nothing without a valid chosen row. The steps depend on their order: the editor is closed,
// then the row leaves both lists, and then the model and the navigation are told.
void LucrareDetailScreen::_stergeRand()
{
    if (m_readonly || !m_nav.selectat || *m_nav.selectat < 0 || *m_nav.selectat >= m_stare.randuri.size())
        return;
    const int r = *m_nav.selectat;
    _faraReluare();
    // Closes the editor while its row still exists; its callbacks hold the row index, which would
    // point at the next row after the removal.
    m_grila->setCurrentIndex({});
    m_stare.randuri.removeAt(r);
    m_stare.bufere.removeAt(r);
    m_model->reincarca();
    // The new count comes first, as dupaStergere chooses the row to stay on from what is left.
    m_nav.setNrRanduri(int(m_stare.randuri.size()));
    m_nav.dupaStergere();
    // Marks the work as changed but sends nothing yet; the removal goes out with the next save.
    m_coada->marcheazaModificare();
    _redeseneaza();
    m_grila->setFocus();
}

// Raises m_reiaFocus for one turn of the event loop, during which _cerereReluareFocus ignores
// requests. Call it before the change that closes the editor.
void LucrareDetailScreen::_faraReluare()
{
    // The editor closed by a rebuilt table is not the user leaving an invalid cell.
    m_reiaFocus = true;
    QPointer<LucrareDetailScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_reiaFocus = false;
    });
}

// Opens the picker for a date cell and writes the choice back like a typed edit. Closing the
// picker without a choice leaves the cell alone.
QCoro::Task<> LucrareDetailScreen::_pickDate(int r, int c)
{
    QPointer<LucrareDetailScreen> self(this);
    if (r >= m_stare.bufere.size())
        co_return;
    const QDate start = lucrari::dataDeStart(m_stare.bufere[r][c], QDate::currentDate());
    const LimiteData limite(lucrari::kDataMinimaGrila, lucrari::kDataMaximaGrila);
    const QString titlu = u"Alegeți data"_s;
    const std::optional<QDate> ales = co_await kit::alegeZi(this, titlu, limite, start);
    // Rows may have been deleted while the picker was open, so the index is checked again after
    // the wait.
    if (!self || !ales || r >= self->m_stare.bufere.size())
        co_return;
    const QString text = lucrari::textData(*ales);
    // The editor may be open or not. If it is, it needs the text directly, since the model never
    // refreshes an open editor.
    if (auto *d = qobject_cast<DateCellWidget *>(self->editorCelula(r, c)))
        d->setData(text);
    self->scrieCelula(r, c, text);
}

// Finds the open editor among the viewport's direct children. This works because an editor is
// looked for in the current cell alone; any other cell gets null. The visibility test passes over
// an editor that is closed but not yet deleted.
QWidget *LucrareDetailScreen::editorCelula(int r, int c) const
{
    const QModelIndex i = m_model->index(r, c + 1);
    if (m_grila->currentIndex() != i)
        return nullptr;
    for (QWidget *w : m_grila->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            return w;
    return nullptr;
}

// Brings the user back to a cell left with a failing value and shows why. m_reiaFocus stays raised
// from the request until 150 ms after the return, so the focus losses caused by the return start
// no second one.
void LucrareDetailScreen::_cerereReluareFocus(int r, int c)
{
    // One cell takes the focus back at a time: two invalid cells cannot pull it back and forth.
    if (m_reiaFocus || m_readonly || m_inchis)
        return;
    m_reiaFocus = true;
    QPointer<LucrareDetailScreen> self(this);
    // Waits until the current focus change is over; moving the focus inside it would clash with
    // the widget just receiving it.
    QTimer::singleShot(0, this, [self, r, c] {
        if (!self)
            return;
        // The row was deleted meanwhile. The flag has to be lowered here, or no later cell could
        // ask for the focus.
        if (r >= self->m_stare.randuri.size()) {
            self->m_reiaFocus = false;
            return;
        }
        self->m_nav.coloanaCurenta = c;
        self->_moveFocusToRowCol(r, c);
        auto *cell = qobject_cast<TextCellWidget *>(self->editorCelula(r, c));
        if (cell && cell->mesaj()) {
            // The notice stays until dismissed and can outlive the editor, so its button tests the
            // pointer first.
            QPointer<TextCellWidget> pc(cell);
            kit::snack(self->window(), cell->textNotificare(*cell->mesaj()),
                       kit::SnackBar::Actiune{u"OK"_s,
                                              [pc] {
                                                  if (pc)
                                                      pc->setFocus();
                                              },
                                              QColor(0xFFFFEB3B)},
                       kRosuNotificareGrila, kit::SnackBar::kPersistent);
        }
        // Lowered with a delay, so the focus events that follow the return and the notice are
        // still ignored.
        QTimer::singleShot(150, self, [self] {
            if (self)
                self->m_reiaFocus = false;
        });
    });
}

// Serves the grid and the text and date editors. Arrows change the row in any of them; Enter moves
// to the next cell from an editor only, and on the grid itself it takes the usual path.
bool LucrareDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !m_stare.randuri.isEmpty())
        return _handleGridKey(key);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != m_grila) {
        const QModelIndex i = m_grila->currentIndex();
        // With no current cell there is nowhere to move from, so the key is swallowed.
        if (!i.isValid())
            return true;
        if (auto *t = qobject_cast<TextCellWidget *>(watched)) {
            const std::optional<QString> m = t->verifica();
            t->arataMesaj(m);
            // A failing value holds Enter back: the message is shown for 5 seconds and the cursor
            // stays in the cell. Date editors skip this check.
            if (m) {
                kit::snack(window(), t->textNotificare(*m), kRosuNotificareGrila, 5000);
                return true;
            }
        }
        _moveToNextCell(i.row(), i.column() - 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Derives the visibility, texts and button states from m_stare, m_nav and the queue. It changes
// none of them, so it can be called after any change, in any number.
void LucrareDetailScreen::_redeseneaza()
{
    if (m_inchis)
        return;
    const bool gata = !m_stare.loading && !m_stare.eroare;
    m_progres->setVisible(m_stare.loading);
    m_eroare->setVisible(!m_stare.loading && m_stare.eroare.has_value());
    m_eroare->setText(m_stare.eroare.value_or(QString()));
    m_continut->setVisible(gata);
    const int n = int(m_stare.randuri.size());
    // With 12 rows and selectat = 2 this gives "12 înregistrări • Rândul 3 din 12 selectat". The
    // bounds test drops the second half if the chosen index is past the end.
    QString t = QString::number(n) + u" înregistrări"_s;
    if (m_nav.selectat && *m_nav.selectat < n)
        t += u" • Rândul "_s + QString::number(*m_nav.selectat + 1) + u" din "_s + QString::number(n) + u" selectat"_s;
    m_textStare->setText(t);
    m_autoSalvare->setVisible(m_coada->activa());
    m_eroareSalvare->setVisible(m_coada->eroare().has_value());
    m_eroareSalvare->setText(u"Salvarea automată a eșuat: "_s + m_coada->eroare().value_or(QString()));

    const bool context = m_nav.selectat && !m_stare.coloane.isEmpty() && *m_nav.selectat < n;
    m_context->setVisible(context);
    if (context) {
        const int r = *m_nav.selectat;
        m_insignaRand->setText(u"Rând "_s + QString::number(r + 1));
        for (int c = 0; c < m_campuriContext.size(); ++c) {
            const CampContext &camp = m_campuriContext.at(c);
            camp.camp->setVisible(c < m_stare.coloane.size());
            if (c >= m_stare.coloane.size())
                continue;
            // Taken through the model, so the band shows the same buffered text as the grid,
            // keystroke by keystroke.
            const QString v = m_model->text(r, c);
            camp.eticheta->setTextIntreg(m_stare.coloane[c].descriere);
            camp.valoare->setTextIntreg(v.isEmpty() ? u"—"_s : v);
            camp.valoare->setStyleSheet(v.isEmpty() ? u"color:rgba(0,0,0,66);"_s : u"color:rgba(0,0,0,221);"_s);
        }
    }
    m_faraColoane->setVisible(m_stare.coloane.isEmpty());
    m_grila->setVisible(!m_stare.coloane.isEmpty());
    if (m_sterg)
        m_sterg->setEnabled(m_nav.selectat.has_value());
    if (m_salvare) {
        // Either kind of save swaps the button for the ring, so the final save cannot be started
        // twice or during a background one.
        const bool ocupat = m_stare.saving || m_coada->activa();
        m_salvare->setVisible(!ocupat);
        m_seSalveaza->setVisible(ocupat);
    }
    // The chosen row's colours come from m_nav, and a change there sends no model signal, so the
    // repaint is asked for here.
    m_grila->viewport()->update();
}

// Returns at once, as open() does not wait, and the dialog deletes itself when closed. The text
// sits in a read-only editor so that a long message can be scrolled and copied.
void LucrareDetailScreen::_showError(const QString &titlu, const QString &text)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogEroareGrila"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    d->setModal(true);
    auto *l = new QVBoxLayout(d);
    auto *cap = new QLabel(titlu, d);
    cap->setObjectName(u"titlu"_s);
    kit::ton(cap, kit::Ton::eroare);
    cap->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    l->addLayout(titluCuPictograma(u"error"_s, QColor(0xFFD32F2F), cap));
    auto *corp = new QPlainTextEdit(text, d);
    corp->setObjectName(u"text"_s);
    corp->setReadOnly(true);
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    corp->setFont(kit::fontLaMarime(mono, 13));
    l->addWidget(corp);
    butonAcceptLucrare(d, l, u"OK"_s, u"ok"_s);
    d->resize(520, 300);
    d->open();
}

// Shows one card or more lines per failing cell, with their number above, and like _showError does
// not wait for the answer.
void LucrareDetailScreen::_showValidationErrors(const QStringList &mesaje)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogValidare"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(u"Date invalide — salvarea este blocată"_s);
    d->setModal(true);
    auto *l = new QVBoxLayout(d);
    auto *cap = new QLabel(u"Date invalide — salvarea este blocată"_s, d);
    cap->setObjectName(u"titlu"_s);
    kit::ton(cap, kit::Ton::avertisment);
    cap->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    l->addLayout(titluCuPictograma(u"warning"_s, QColor(0xFFEF6C00), cap));
    auto *numar = new QLabel(QString::number(mesaje.size()) + u" câmp(uri) de corectat:"_s, d);
    numar->setObjectName(u"numarMesaje"_s);
    numar->setStyleSheet(u"font-weight:bold;"_s);
    l->addWidget(numar);
    // A row per invalid cell: a pasted sheet can bring hundreds. A card cuts its title, so a
    // long message goes on in the card's further lines.
    auto *lista = new kit::ListaCarduri(d);
    lista->setObjectName(u"mesajeValidare"_s);
    lista->setAccessibleName(numar->text());
    lista->setMinimumWidth(500);
    const QFont font = lista->vedere()->font();
    QList<kit::RandCard> randuri;
    randuri.reserve(mesaje.size());
    for (const QString &m : mesaje) {
        kit::RandCard r = kit::randTextLung(m, font, 400);
        // The id is the card's position, taken before it is appended: the first is 0.
        r.id = static_cast<int>(randuri.size());
        r.icon = u"error"_s;
        r.culoareIcon = QColor(0xFFD32F2F);
        randuri.append(std::move(r));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    l->addWidget(lista, 1);
    butonAcceptLucrare(d, l, u"Înțeles — corectez datele"_s, u"inteles"_s);
    d->resize(560, 360);
    d->open();
}

// Checks, sends, then closes. The screen closes only after the server has accepted the rows; a
// validation message or a failed request keeps it open with the data in place.
QCoro::Task<> LucrareDetailScreen::salveazaSiIese()
{
    QPointer<LucrareDetailScreen> self(this);
    // Validation reads the JSON rows, so the buffers must be copied in first.
    _syncControllersToData();
    const QStringList mesaje = lucrari::validateAll(m_stare.coloane, m_stare.randuri);
    if (!mesaje.isEmpty()) {
        _showValidationErrors(mesaje);
        co_return;
    }
    if (m_readonly) {
        _iese();
        co_return;
    }
    // A save is already on its way, so a second one is not started beside it.
    if (m_stare.saving || m_coada->activa())
        co_return;
    // Also stops _autoSaveRow for as long as the request lasts.
    m_stare.saving = true;
    _redeseneaza();
    const std::optional<UserSession> &s = authProvider().state().session;
    const int unitate = s ? s->idUnitate : 0;
    const int id = m_idLucrare;
    // A copy is sent, so after a failure the rows are still here to be corrected and sent again.
    QList<QJsonObject> randuri = m_stare.randuri;
    try {
        co_await apiServiceProvider().saveLucrareDate(id, unitate, std::move(randuri));
    } catch (...) {
        if (!self)
            co_return;
        // Cleared before the redraw so that the button comes back and the user can retry.
        m_stare.saving = false;
        _redeseneaza();
        QString text = mesajEroare(std::current_exception());
        // Removes the 11 characters of the prefix: "Exception: timeout" is shown as "timeout".
        if (text.startsWith(u"Exception: "_s))
            text = text.mid(11);
        _showError(u"Eroare la salvare"_s, text);
        co_return;
    }
    if (!self)
        co_return;
    m_stare.saving = false;
    // Tells the queue that its changes are saved before the page closes, because the leave guard
    // asks the queue for unsaved changes on the way out.
    m_coada->confirmaTot();
    _redeseneaza();
    _iese();
}

QCoro::Task<> LucrareDetailScreen::_exportXls()
{
    QPointer<LucrareDetailScreen> self(this);
    _syncControllersToData();
    // A workbook never carries a value typed wrong: the first such cell is named.
    if (!m_readonly) {
        const QStringList mesaje = lucrari::validateAll(m_stare.coloane, m_stare.randuri);
        if (!mesaje.isEmpty()) {
            // Names the first problem and counts the others: 3 messages end in "(și încă 2)".
            QString text = u"Exportul nu pornește. "_s + mesaje.first();
            if (mesaje.size() > 1)
                text += u" (și încă "_s + QString::number(mesaje.size() - 1) + u")"_s;
            kit::snack(window(), text, kRosuNotificareGrila, 6000);
            co_return;
        }
    }
    try {
        // The workbook is built before the place is asked for, so the file holds the rows as they
        // were at the click. An empty result ends the export quietly.
        const QByteArray octeti = lucrari::xlsxGrila(m_stare.coloane, m_stare.randuri);
        if (octeti.isEmpty())
            co_return;
        const QString nume = lucrari::numeFisierExport(m_titlu, QDateTime::currentDateTime());
        QString cale;
        // The inner try separates a failing dialog from a failing write: the first picks a folder
        // by itself, the second reaches the outer handler and is reported.
        try {
            const QStringList filtre{u"Registru Excel (*.xlsx)"_s};
            cale = co_await mru_lucrari::dialoguri().saveAsAsync(this, u"Salvează fișierul Excel"_s, nume, filtre);
        } catch (...) {
            // Only a failing dialog layer falls back to a folder chosen without asking.
            cale = lucrari::caleRezerva({platform::documentsFolder(), platform::downloadsFolder(),
                                         platform::privateTemporaryFolder()},
                                        nume);
        }
        // An empty path means that the dialog was cancelled, and nothing is written.
        if (!self || cale.isEmpty())
            co_return;
        // The user may have typed a name without the extension, so it is settled before writing.
        cale = lucrari::cuExtensieXlsx(cale);
        platform::saveToFile(cale, octeti);
        // Above all when no dialog asked for the place: said where it went.
        kit::deschideSiAnunta(this, cale);
    } catch (...) {
        if (self)
            _showError(u"Eroare export XLS"_s, mesajEroare(std::current_exception()));
    }
    co_return;
}

// Answers true when the screen may close. A read-only screen or one with nothing unsaved is not
// asked about; otherwise the user's reply decides. The exit button and the leave guard both rely
// on it.
QCoro::Task<bool> LucrareDetailScreen::poatePleca()
{
    if (m_readonly || !m_coada->nesalvate())
        co_return true;
    const QString nume = u"confirmaIesire"_s;
    const QString titlu = u"Modificări nesalvate"_s;
    const QString text = u"Modificările nesalvate se pierd. Ieșiți?"_s;
    const QString da = u"Ieșire fără salvare"_s;
    const QString nu = u"Renunță"_s;
    co_return co_await kit::confirma(this, nume, titlu, text, da, nu, lucrari::kRosu);
}

// Closes the page without asking, so callers settle saving or confirmation first. If inchidePagina
// reports that it closed nothing, the app bar's back step is used instead.
void LucrareDetailScreen::_iese()
{
    if (!kit::inchidePagina(this, {}))
        VeridanAppBar::mergiInapoi();
}
