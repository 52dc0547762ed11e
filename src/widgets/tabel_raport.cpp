/*
 * Shows a report's JSON rows in a read-only table whose columns come as JSON too, with an optional
 * leading button column for the row's unit. The nested model keeps the rows as they came and works
 * out texts, tooltips, icons and colours when the view asks. `seteaza` replaces columns, rows and
 * sort state together, resets the model, then sets the widths and puts the current cell back.
 * Pointer and keyboard share one marked row, kept in the model so that its background role can
 * paint it. Clicks and keys end in the callbacks of the options; sorting is only asked for there,
 * and the rows keep the order they are given.
 */
#include "widgets/tabel_raport.h"

#include "foundation/json_util.h"
#include "core/rapoarte/raport_tabel.h"
#include "widgets/pictograme.h"
#include "widgets/tooltip_intarziat.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

const QString kTextUnitateRaport = u"Deschide încadrarea unității"_s;

} // namespace

// Counts columns in the view's numbering, where the unit's column, if there is one, comes first. A
// null from `coloana` therefore stands for that leading column, and the roles branch on it.
class TabelRaport::Model final : public QAbstractTableModel
{
public:
    explicit Model(const Optiuni &optiuni, QObject *parent) : QAbstractTableModel(parent), m_optiuni(optiuni) {}

    QList<QJsonObject> coloane;
    QList<QJsonObject> randuri;
    // The "k" of the column the rows are sorted by, matched by key to give its heading an arrow
    // and its cells semi-bold; with none, no column gets either.
    std::optional<QString> sortare;
    bool descrescator = false;
    // A row number, not a record: it means nothing once the rows are replaced, so `seteaza` clears
    // it.
    std::optional<int> marcat;

    // How far the data columns are shifted in the view: with a unit key, view column 3 is
    // `coloane[2]`; without one it is `coloane[3]`.
    int primaDate() const { return m_optiuni.cheieUnitate ? 1 : 0; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(randuri.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(coloane.size()) + primaDate();
    }

    // The row's unit id, or nothing when there is no unit key, the row is out of range, or the
    // value gives no number of at least 1. An id of 12 comes back as 12, while 0 leaves the cell
    // without a button.
    std::optional<int> unitate(int rand) const
    {
        if (!m_optiuni.cheieUnitate || rand < 0 || rand >= randuri.size())
            return std::nullopt;
        const std::optional<double> id = raport_tabel::numar(randuri.at(rand).value(*m_optiuni.cheieUnitate));
        if (!id || *id < 1)
            return std::nullopt;
        return int(*id);
    }

    // The pointer leads into `coloane`, so it must not be kept past the next `seteaza`.
    const QJsonObject *coloana(int c) const
    {
        const int i = c - primaDate();
        return i >= 0 && i < coloane.size() ? &coloane.at(i) : nullptr;
    }

    // Looks the value up in the row by the column's "k". A key the row lacks reaches the formatter
    // as an undefined value; the unit's column and indexes out of range give an empty text.
    QString text(int r, int c) const
    {
        const QJsonObject *col = coloana(c);
        if (!col || r < 0 || r >= randuri.size())
            return {};
        return raport_tabel::celula(*col, randuri.at(r).value(json::text(*col, u"k")), m_optiuni.zecNr);
    }

    QString tooltip(int r, int c) const
    {
        const QJsonObject *col = coloana(c);
        if (!col)
            return unitate(r) ? kTextUnitateRaport : QString();
        if (json::text(*col, u"tip") != u"text")
            return {};
        const QString t = text(r, c);
        // Only a text longer than 40 characters is repeated as a tooltip: 40 give none, 41 do.
        return t.size() > kLungTooltip ? t : QString();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row();
        const int c = index.column();
        const QJsonObject *col = coloana(c);
        switch (role) {
        case Qt::DisplayRole: return text(r, c);
        case Qt::ToolTipRole: {
            const QString t = tooltip(r, c);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        // The unit's cell reads as its button does; the others as they show.
        case Qt::AccessibleTextRole:
            if (!col)
                return unitate(r) ? QVariant(kTextUnitateRaport) : QVariant();
            return {};
        case Qt::DecorationRole:
            if (!col && unitate(r))
                return pictograma(u"open_in_new"_s, QColor(0xFF1565C0), 18);
            return {};
        case Qt::TextAlignmentRole:
            if (!col)
                return int(Qt::AlignCenter);
            return int((raport_tabel::laStanga(*col) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Tested before the stripes, so the mark covers both the white and the grey rows.
            if (marcat == r)
                return QColor(0xFFFFECB3);
            return r % 2 ? QColor(0xFFF5F7FA) : QColor(Qt::white);
        case Qt::FontRole:
            if (col && sortare && json::text(*col, u"k") == *sortare) {
                // Only the weight is set on this font; the delegate takes its other attributes
                // from the view's font.
                QFont f;
                f.setWeight(QFont::DemiBold);
                return f;
            }
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        const QJsonObject *col = coloana(section);
        if (role == Qt::DisplayRole) {
            if (!col)
                return QString();
            QString t = json::text(*col, u"t");
            if (sortare && json::text(*col, u"k") == *sortare)
                t += descrescator ? u" ↓"_s : u" ↑"_s;
            return t;
        }
        if (role == Qt::DecorationRole && !col)
            return pictograma(u"open_in_new"_s, Qt::white, 18);
        if (role == Qt::TextAlignmentRole && col)
            return int((raport_tabel::laStanga(*col) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        return {};
    }

    // The fields above are plain and emit nothing when assigned, so the view learns of new
    // contents through this reset.
    void reseteaza() { beginResetModel(); endResetModel(); }

private:
    // A reference to the view's own options, not a copy: `m_optiuni` must stay declared before
    // `m_model` in the view, so that it is built first.
    const Optiuni &m_optiuni;
};

TabelRaport::TabelRaport(Optiuni optiuni, QWidget *parent)
    : QTableView(parent), m_optiuni(std::move(optiuni)), m_model(new Model(m_optiuni, this))
{
    setObjectName(u"tabelRaport"_s);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // From the keyboard: the arrows move the current cell, Enter does what its click does,
    // Space presses the unit's button, Ctrl+Enter sorts by the cell's column; Tab leaves.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    // Without tracking, `entered` would come only while a mouse button is held, and the row under
    // the pointer would not be marked.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kInaltimeRand);
    // Fixed stops the user from dragging the widths; `setColumnWidth` in `seteaza` still works.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(kInaltimeCap);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(u"QTableView{border:none;background:white;margin-left:%1px;}"
                  "QTableView::item{border-bottom:1px solid #EEEEEE;padding:0 6px;}"
                  "QHeaderView::section{background:#0D47A1;color:white;font-weight:bold;border:none;"
                  "padding:0 6px;}"
                  // The heading row runs the table's whole width, also past the last column.
                  "QHeaderView{background:#0D47A1;border:none;}"_s.arg(m_optiuni.inset));
    tooltipIntarziat(this, 600);
    connect(this, &QTableView::entered, this, [this](const QModelIndex &index) {
        // Moving between cells of the same row changes nothing, so it costs no repaint.
        if (m_model->marcat == index.row())
            return;
        m_model->marcat = index.row();
        viewport()->update();
    });
    // The unit's heading has no column behind it, so a click there asks for nothing. The arrow
    // does not move here either: it follows the sort state given to `seteaza`.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QJsonObject *col = m_model->coloana(section);
        if (col && m_optiuni.laCap)
            m_optiuni.laCap(json::text(*col, u"k"));
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) { apasa(index.row(), index.column()); });
}

void TabelRaport::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The keyboard's row shows as the pointer's does.
    if (current.isValid() && current.row() != previous.row() && hasFocus()) {
        m_model->marcat = current.row();
        viewport()->update();
    }
}

// Gives the keys a cell to start from when none is current; a cell that is already current keeps
// its place, and an empty table gets none.
void TabelRaport::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

void TabelRaport::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex curent = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries its own modifier; only the others count.
    const Qt::KeyboardModifiers mod = event->modifiers() & ~Qt::KeypadModifier;
    if (curent.isValid() && enter && mod == Qt::ControlModifier) {
        if (const QJsonObject *col = m_model->coloana(curent.column()); col && m_optiuni.laCap)
            m_optiuni.laCap(json::text(*col, u"k"));
        // Ctrl+Enter ends here even on the unit's column, where there is nothing to sort by, so it
        // never counts as a plain Enter.
        return;
    }
    // Space presses the unit's button, so only where there is one.
    const bool spatiu = event->key() == Qt::Key_Space && curent.column() == 0 && m_model->unitate(curent.row());
    if (curent.isValid() && ((enter && mod == Qt::NoModifier) || spatiu)) {
        apasa(curent.row(), curent.column());
        return;
    }
    QTableView::keyPressEvent(event);
}

TabelRaport::~TabelRaport() = default;

bool TabelRaport::viewportEvent(QEvent *event)
{
    // Clears the mark whoever set it, the keyboard included, when the pointer leaves the viewport.
    if (event->type() == QEvent::Leave && m_model->marcat) {
        m_model->marcat.reset();
        viewport()->update();
    }
    return QTableView::viewportEvent(event);
}

void TabelRaport::seteaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                          const std::optional<QString> &sortare, bool descrescator)
{
    // A search or a sort keeps the keyboard's place: the same row and column, as far as they go.
    const QModelIndex curent = currentIndex();
    m_model->coloane = coloane;
    m_model->randuri = randuri;
    m_model->sortare = sortare;
    m_model->descrescator = descrescator;
    m_model->marcat.reset();
    m_model->reseteaza();
    // Widths come after the reset, once the header has the sections of the new columns.
    const int prima = m_model->primaDate();
    if (prima)
        setColumnWidth(0, kColoanaUnitate);
    for (int i = 0; i < coloane.size(); ++i)
        setColumnWidth(i + prima, raport_tabel::latime(coloane.at(i)));
    // Clamped to the new size: from row 9, a refill with 4 rows lands on row 3. As the reset left
    // no current cell, this counts as a change of row, and a focused table marks it again.
    if (curent.isValid() && m_model->rowCount() > 0 && m_model->columnCount() > 0)
        setCurrentIndex(m_model->index(std::min(curent.row(), m_model->rowCount() - 1),
                                       std::min(curent.column(), m_model->columnCount() - 1)));
}

int TabelRaport::latimeTotala() const
{
    // Starts from the unit's column or from the inset, not from both: data columns of 100 and 60
    // give 204 with a unit key, and 176 without one at an inset of 16.
    int w = m_optiuni.cheieUnitate ? kColoanaUnitate : m_optiuni.inset;
    for (const QJsonObject &c : std::as_const(m_model->coloane))
        w += raport_tabel::latime(c);
    return w;
}

QString TabelRaport::textCelula(int rand, int coloana) const
{
    // Takes the column's place among the data columns, 0 being the first, unlike `apasa`, which
    // counts the view's columns.
    return m_model->text(rand, coloana + m_model->primaDate());
}

QString TabelRaport::tooltipCelula(int rand, int coloana) const
{
    return m_model->tooltip(rand, coloana + m_model->primaDate());
}

std::optional<int> TabelRaport::unitateRand(int rand) const
{
    return m_model->unitate(rand);
}

QString TabelRaport::textCap(int coloana) const
{
    return m_model->headerData(coloana + m_model->primaDate(), Qt::Horizontal, Qt::DisplayRole).toString();
}

std::optional<int> TabelRaport::randMarcat() const
{
    return m_model->marcat;
}

void TabelRaport::apasa(int rand, int coloana)
{
    // Mouse, keyboard and outside callers all come through here, so the row is checked before it
    // is used.
    if (rand < 0 || rand >= m_model->randuri.size())
        return;
    // The unit's cell is its button only where the row has a unit; an empty one is the row's.
    if (m_optiuni.cheieUnitate && coloana == 0) {
        if (const std::optional<int> id = m_model->unitate(rand)) {
            if (m_optiuni.laUnitate)
                m_optiuni.laUnitate(*id);
            // A unit's button keeps its click even when no `laUnitate` is set; it does not fall
            // through to the row's action.
            return;
        }
    }
    if (m_optiuni.laRand)
        m_optiuni.laRand(m_model->randuri.at(rand));
}

} // namespace kit
