/*
 * Shows a table whose cells are ticks, drop-down choices, links or text, with room for one widget
 * under one row. The model holds the rows, given as a list or made one by one on first use; the
 * delegate paints them and opens the combo box; the view turns clicks and keys into signals. A
 * tick or choice is not written into its row: the screen hears the signal and calls `setRanduri`
 * again. A refill finds the current row and the widget's row by id, since row numbers may shift.
 * The model also keeps the widget's height, so that painting leaves it free.
 */
#include "widgets/tabel_bife.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr int kBifaTabel = 16;
const QColor kDungaTabel{0xF5, 0xF7, 0xFA};
// Alpha 26 of 255 is about a tenth, so a row's own ground or stripe still shows through the
// selection.
const QColor kSelectieTabel{21, 101, 192, 26};

// The + 1 makes up for QRect::center() rounding down on an even size. In a cell 44 high from 0,
// the centre is 21 and the box starts at 21 - 8 + 1 = 14, which leaves 14 px above and 14 below.
QRect zonaBifaTabel(const QRect &celula)
{
    return QRect(celula.center().x() - kBifaTabel / 2 + 1, celula.center().y() - kBifaTabel / 2 + 1, kBifaTabel,
                 kBifaTabel);
}

} // namespace

// ---- model

ModelBife::ModelBife(QList<ColoanaBife> coloane, QObject *parent)
    : QAbstractTableModel(parent), m_coloane(std::move(coloane))
{
}

int ModelBife::rowCount(const QModelIndex &parent) const
{
    // `m_fa` decides which store is in use: with it set, the slots count, built or not; without
    // it, the plain list does. A valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(m_fa ? m_facute.size() : size_t(m_randuri.size()));
}

int ModelBife::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_coloane.size());
}

QVariant ModelBife::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_coloane.size())
        return {};
    // With rows made on demand, asking for any role of a cell builds its whole row.
    const RandBife &r = rand(index.row());
    const ColoanaBife &col = m_coloane.at(index.column());
    static const CelulaBife kGoala;
    // A row may carry fewer cells than there are columns; the missing ones read as one shared
    // blank cell.
    const CelulaBife &c = index.column() < r.celule.size() ? r.celule.at(index.column()) : kGoala;
    switch (role) {
    case Qt::DisplayRole:
        return col.bifa ? QVariant() : QVariant(c.text);
    case Qt::CheckStateRole:
        return col.bifa ? QVariant(c.bifat ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::AccessibleTextRole:
        // A cell with nothing to tick must not be read out as "nu", which would announce an
        // unticked box.
        if (col.bifa && c.goala)
            return QString();
        if (col.bifa)
            return QString(col.titlu + (c.bifat ? u": da"_s : u": nu"_s) + (c.inLucru ? u", se salvează"_s : QString()));
        // The painter replaces the text with a ring while the work runs, so the spoken text
        // changes with it.
        if (c.inLucru)
            return u"se salvează"_s;
        return c.subtext.isEmpty() ? c.text : QString(c.text + u", "_s + c.subtext);
    case Qt::ToolTipRole:
        return c.tooltip.isEmpty() ? QVariant() : QVariant(tooltipSimplu(c.tooltip));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.aliniere | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return r.culoareText.isValid() ? QVariant(r.culoareText) : QVariant();
    case Qt::BackgroundRole:
        // The nearest ground wins: the cell's, then the row's, then the stripe. Without either
        // colour, row 0 is white and row 1 striped.
        if (c.fond.isValid())
            return c.fond;
        return r.fond.isValid() ? r.fond : (index.row() % 2 ? kDungaTabel : QColor(Qt::white));
    case RolId:
        return r.id;
    case RolInLucru:
        return c.inLucru;
    case RolSubtext:
        return c.subtext;
    default:
        return {};
    }
}

QVariant ModelBife::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_coloane.size())
        return {};
    const ColoanaBife &c = m_coloane.at(section);
    // A heading with an icon gives its title as tooltip and accessible text and an empty display
    // text, so the words are not drawn beside the icon. Roles not handled here, such as alignment,
    // go on to the common answers below.
    if (!c.iconTitlu.isEmpty()) {
        if (role == Qt::DecorationRole)
            return pictograma(c.iconTitlu, Qt::white, 16);
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return c.titlu;
        if (role == Qt::DisplayRole)
            return QString();
    }
    if (role == Qt::DisplayRole)
        return c.titlu;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_coloane.at(section).aliniere | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ModelBife::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The view refuses to edit an index without this flag, so `_alege` depends on it to open the
    // combo box.
    return alegibila(index.row(), index.column()) ? f | Qt::ItemIsEditable : f;
}

// Clearing `m_fa` is what sends `rowCount`, `rand` and `idRand` back to the list. The reset also
// drops the view's current index, which `TabelBife::_reumple` then restores. `m_randSub` is a row
// number and may mean another row after the refill, so it is forgotten until the view sets it
// again.
void ModelBife::setRanduri(QList<RandBife> randuri)
{
    beginResetModel();
    m_randuri = std::move(randuri);
    m_fa = {};
    m_id = {};
    m_facute.clear();
    m_randSub = -1;
    endResetModel();
}

// Makes `numar` empty slots, none for a negative number, and calls neither function yet. `id` must
// give the same id that `fa` puts in the row, because `idRand` uses one or the other depending on
// whether the row is built.
void ModelBife::setRanduri(int numar, std::function<RandBife(int)> fa, std::function<QVariant(int)> id)
{
    beginResetModel();
    m_randuri.clear();
    m_fa = std::move(fa);
    m_id = std::move(id);
    m_facute.clear();
    // Cleared before it is resized: resizing alone would keep rows built by the previous function.
    m_facute.resize(size_t(std::max(numar, 0)));
    m_randSub = -1;
    endResetModel();
}

// `fa` runs once per row between two refills, and the row is then kept. The reference is good
// until the next `setRanduri`, so don't hold it across a signal whose handler may refill. `rand`
// must be in range.
const RandBife &ModelBife::rand(int rand) const
{
    if (!m_fa)
        return m_randuri.at(rand);
    std::unique_ptr<RandBife> &facut = m_facute.at(size_t(rand));
    if (!facut)
        facut = std::make_unique<RandBife>(m_fa(rand));
    return *facut;
}

// Asks `m_id` about a row not yet built, so that a search by id through a long list does not build
// the rows it passes.
QVariant ModelBife::idRand(int rand) const
{
    if (!m_fa)
        return m_randuri.at(rand).id;
    const std::unique_ptr<RandBife> &facut = m_facute.at(size_t(rand));
    return facut ? facut->id : m_id(rand);
}

int ModelBife::randCuId(const QVariant &id) const
{
    // An invalid id means "no row". Without this check it would match the first row that has no id
    // of its own.
    if (!id.isValid())
        return -1;
    // A linear search; where ids repeat, the first row wins.
    for (int i = 0; i < rowCount(); ++i)
        if (idRand(i) == id)
            return i;
    return -1;
}

bool ModelBife::comutabila(int rand, int coloana) const
{
    // The range is checked before `this->rand(rand)`, which indexes its store directly.
    if (rand < 0 || rand >= rowCount() || coloana < 0 || coloana >= m_coloane.size()
        || !m_coloane.at(coloana).bifa)
        return false;
    const QList<CelulaBife> &c = this->rand(rand).celule;
    // A cell missing from a short row cannot be toggled. Callers rely on this check to read the
    // cell with at() afterwards.
    return coloana < c.size() && !c.at(coloana).blocata && !c.at(coloana).inLucru && !c.at(coloana).goala;
}

// Stores the list without telling the views. An empty list makes the column's cells stop opening a
// combo box, as `alegibila` then refuses them.
void ModelBife::setVariante(int coloana, QList<VariantaBife> variante)
{
    if (coloana >= 0 && coloana < m_coloane.size())
        m_coloane[coloana].variante = std::move(variante);
}

// Only records the row and height for painting; the section itself is resized by
// `TabelBife::_aseazaSub`, which keeps the two in step.
void ModelBife::setSub(int rand, int inaltime)
{
    m_randSub = rand;
    m_inaltimeSub = inaltime;
}

bool ModelBife::alegibila(int rand, int coloana) const
{
    if (rand < 0 || rand >= rowCount() || coloana < 0 || coloana >= m_coloane.size()
        || m_coloane.at(coloana).variante.isEmpty())
        return false;
    const QList<CelulaBife> &c = this->rand(rand).celule;
    return coloana < c.size() && !c.at(coloana).blocata && !c.at(coloana).inLucru && !c.at(coloana).goala;
}

// ---- view

TabelBife::TabelBife(QList<ColoanaBife> coloane, QWidget *parent)
    : QTableView(parent), m_model(new ModelBife(coloane, this))
{
    // The model comes first: the header has no sections to size until the view has its columns.
    setModel(m_model);
    auto *delegat = new DelegatBife(m_model, this);
    setItemDelegate(delegat);
    connect(delegat, &DelegatBife::ales, this, &TabelBife::alegereCeruta);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor by itself; `_alege` calls edit() directly, which these
    // triggers do not restrict.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Scrolling per pixel also makes the scroll bar's value a pixel offset, which `_reumple` saves
    // and sets back.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // This is also the base height `_aseazaSub` works from when it adds room for the widget under
    // a row.
    verticalHeader()->setDefaultSectionSize(44);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Columns with a positive width stay fixed at it; those with zero or less share the width left
    // over.
    for (qsizetype c = 0; c < coloane.size(); ++c) {
        const int latime = coloane.at(c).latime;
        if (latime > 0) {
            horizontalHeader()->setSectionResizeMode(static_cast<int>(c), QHeaderView::Fixed);
            horizontalHeader()->resizeSection(static_cast<int>(c), latime);
        } else {
            horizontalHeader()->setSectionResizeMode(static_cast<int>(c), QHeaderView::Stretch);
        }
    }
}

void TabelBife::setRanduri(QList<RandBife> randuri)
{
    _reumple([&] { m_model->setRanduri(std::move(randuri)); });
}

void TabelBife::setRanduri(int numar, std::function<RandBife(int)> fa, std::function<QVariant(int)> id)
{
    _reumple([&] { m_model->setRanduri(numar, std::move(fa), std::move(id)); });
}

// The id, column and scroll value are read before `umple`, because the reset clears the current
// index. Going by id keeps the choice on the same record: if it was on row 3 and a row is inserted
// above, it returns on row 4. If the id is gone, no row is made current.
void TabelBife::_reumple(const std::function<void()> &umple)
{
    const QModelIndex curent = currentIndex();
    const QVariant id = curent.isValid() ? m_model->idRand(curent.row()) : QVariant();
    const int coloana = curent.isValid() ? curent.column() : 0;
    const int derulare = verticalScrollBar()->value();
    umple();
    // The layout a reset leaves for later runs now: left to the next paint, it would ask for a
    // second paint of the whole list from inside the first.
    executeDelayedItemsLayout();
    _aseazaSub();
    verticalScrollBar()->setValue(derulare);
    const int rand = m_model->randCuId(id);
    if (rand >= 0)
        selectionModel()->setCurrentIndex(m_model->index(rand, coloana),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int TabelBife::randCurent() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TabelBife::setRandCurent(int rand)
{
    // A row out of range is ignored and the current selection stays as it was.
    if (rand < 0 || rand >= m_model->rowCount())
        return;
    const int coloana = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(m_model->index(rand, coloana),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(currentIndex());
}

QRect TabelBife::zonaCelula(int rand, int coloana)
{
    const QModelIndex i = m_model->index(rand, coloana);
    // Scrolled before measuring, since visualRect is in viewport coordinates and would be out of
    // date after a scroll. The room of a widget under the row is then taken off the bottom.
    scrollTo(i);
    return visualRect(i).adjusted(0, 0, 0, -m_model->inaltimeSub(rand));
}

// The view takes the widget over: it becomes a child of the viewport, and it is deleted when
// another one, or null, replaces it. The same widget may be passed again with another id to move
// it.
void TabelBife::setSubRand(const QVariant &id, QWidget *widget)
{
    if (m_sub && m_sub != widget) {
        m_sub->hide();
        m_sub->deleteLater();
    }
    m_sub = widget;
    m_idSub = widget ? id : QVariant();
    if (widget) {
        widget->setParent(viewport());
        // A click on the line is not a click on the row's cells below it.
        widget->setAttribute(Qt::WA_NoMousePropagation);
    }
    _aseazaSub();
}

// Places the widget under the row that has `m_idSub`, and makes that row taller to hold it. It
// runs after refills, scrolls and geometry updates, so it must give the same result when nothing
// has changed.
void TabelBife::_aseazaSub()
{
    // Resizing a section can lead back here through `updateGeometries`; the flag stops that
    // recursion.
    if (m_aseazaSub)
        return;
    m_aseazaSub = true;
    const int rand = m_sub ? m_model->randCuId(m_idSub) : -1;
    const int baza = verticalHeader()->defaultSectionSize();
    // A refill may keep the sizes of its rows: the row the line left gets its own back.
    if (m_randSub >= 0 && m_randSub != rand && m_randSub < m_model->rowCount())
        verticalHeader()->resizeSection(m_randSub, baza);
    m_randSub = rand;
    // With no such row in the list the widget is hidden but kept, along with its id, so it returns
    // if a later refill brings the row back.
    if (rand < 0) {
        m_model->setSub(-1, 0);
        if (m_sub)
            m_sub->hide();
    } else {
        const int latime = viewport()->width();
        // A widget whose height depends on its width is measured at the full viewport width, the
        // width it is given below.
        const int inaltime = m_sub->hasHeightForWidth() ? m_sub->heightForWidth(latime) : m_sub->sizeHint().height();
        m_model->setSub(rand, inaltime);
        // For a widget 60 px high the row becomes 44 + 60 = 104 px, and the widget sits 44 px
        // below the row's top. An unchanged size is not set again, which avoids another layout.
        if (verticalHeader()->sectionSize(rand) != baza + inaltime)
            verticalHeader()->resizeSection(rand, baza + inaltime);
        m_sub->setGeometry(0, rowViewportPosition(rand) + baza, latime, inaltime);
        m_sub->show();
    }
    m_aseazaSub = false;
}

void TabelBife::updateGeometries()
{
    QTableView::updateGeometries();
    _aseazaSub();
}

void TabelBife::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The position is worked out afresh from the row and not shifted by `dy`, so it is right
    // wherever the scroll has left the widget.
    _aseazaSub();
}

void TabelBife::_comuta(int rand, int coloana)
{
    if (!m_model->comutabila(rand, coloana))
        return;
    // Sends the state asked for, the opposite of the one shown. The cell changes when the screen
    // refills the row.
    Q_EMIT bifaCeruta(rand, coloana, !m_model->rand(rand).celule.at(coloana).bifat);
}

void TabelBife::_alege(const QModelIndex &index)
{
    if (m_model->alegibila(index.row(), index.column()))
        edit(index);
}

void TabelBife::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex curent = currentIndex();
    // Enter on the numeric keypad arrives with KeypadModifier, so that counts as no modifier.
    const bool faraMod = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const bool alegere = curent.isValid() && !m_model->coloane().at(curent.column()).variante.isEmpty();
    // Comes before the general Enter branch, so that in a column of choices Enter opens the list
    // and not the row. The key is taken even where the cell is blocked, and then nothing happens.
    if (alegere && faraMod
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2)) {
        event->accept();
        _alege(curent);
        return;
    }
    if (event->key() == Qt::Key_Space && faraMod) {
        event->accept();
        if (!curent.isValid())
            return;
        int coloana = curent.column();
        // Off a tick column, Space goes to the first tick in the row that can be changed: with
        // text, a blocked tick and a free tick, it toggles the third column. On a tick column it
        // stays with that cell, and `_comuta` ignores it if blocked.
        if (!m_model->coloane().at(coloana).bifa) {
            coloana = -1;
            for (int c = 0; c < m_model->columnCount() && coloana < 0; ++c)
                if (m_model->comutabila(curent.row(), c))
                    coloana = c;
        }
        if (coloana >= 0)
            _comuta(curent.row(), coloana);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && faraMod) {
        // Taken here so that a dialog's default button does not take it as well.
        event->accept();
        if (curent.isValid())
            Q_EMIT deschide(curent.row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void TabelBife::mousePressEvent(QMouseEvent *event)
{
    // Remembers the cell under the press, so that a release over another cell does nothing. A
    // persistent index turns invalid on a model reset, so a refill between press and release also
    // cancels the click.
    m_apasat = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                 : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void TabelBife::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !i.isValid() || i != m_apasat)
        return;
    // Cleared before any signal goes out, so one press cannot count for two releases.
    m_apasat = QPersistentModelIndex();
    const ColoanaBife &col = m_model->coloane().at(i.column());
    if (col.bifa)
        _comuta(i.row(), i.column());
    else if (!col.variante.isEmpty())
        _alege(i);
    else if (col.legatura && !(i.column() < m_model->rand(i.row()).celule.size()
                                 && m_model->rand(i.row()).celule.at(i.column()).blocata))
        Q_EMIT legatura(i.row(), i.column());
}

void TabelBife::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // A second click on a tick is a second change, not an opening.
    if (event->button() == Qt::LeftButton && i.isValid() && !m_model->coloane().at(i.column()).bifa
        && !m_model->coloane().at(i.column()).legatura && m_model->coloane().at(i.column()).variante.isEmpty()) {
        Q_EMIT deschide(i.row());
        return;
    }
    // Treated as a fresh press, so the release that follows acts on the cell again. In the branch
    // above `m_apasat` stays unset, and the release after an opening does nothing.
    mousePressEvent(event);
}

// ---- delegate

DelegatBife::DelegatBife(const ModelBife *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{
}

DelegatBife::~DelegatBife() = default;

namespace {

// A text broken at its words into at most `maxim` lines of `latime`, the last one elided.
QStringList randuriTabelBife(const QString &text, const QFont &font, int latime, int maxim)
{
    QStringList linii;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    // `maxim` must be at least 1. With 2, the layout breaks off the first line, and the second
    // takes all the remaining text, elided if it is too wide. Shorter text ends the loop when
    // createLine has nothing left.
    while (true) {
        QTextLine linie = layout.createLine();
        if (!linie.isValid())
            break;
        linie.setLineWidth(latime);
        if (linii.size() == maxim - 1) {
            linii.append(QFontMetrics(font).elidedText(text.mid(start).simplified(), Qt::ElideRight, latime));
            break;
        }
        linii.append(text.mid(linie.textStart(), linie.textLength()).trimmed());
        start = linie.textStart() + linie.textLength();
    }
    layout.endLayout();
    return linii;
}

} // namespace

// The cut is measured with the painter's font, so callers set font and pen first. Lines already
// cut by `randuriTabelBife` are passed with `elideaza` false.
void DelegatBife::_text(QPainter *painter, const QRect &loc, Qt::Alignment aliniere, const QString &text,
                        bool elideaza) const
{
    if (text.isEmpty() || painter->pen().style() == Qt::NoPen)
        return;
    painter->drawText(loc, int(aliniere | Qt::AlignVCenter),
                      elideaza ? QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, loc.width()) : text);
}

// A tick box drawn once per look and pixel ratio, then copied into each cell: antialiased
// rounded shapes cost more than the rest of a row's painting.
const QPixmap &DelegatBife::_bifa(const QColor &umplut, const QColor &contur, qreal raport) const
{
    // The key holds all that changes the picture, alpha included, so a dimmed tick has its own
    // entry. An unset colour counts as 0: an empty blocked box at ratio 1 is "0:ffbdbdbd:1".
    const QString cheie = QString::number(umplut.isValid() ? umplut.rgba() : 0, 16) + u':'
                          + QString::number(contur.isValid() ? contur.rgba() : 0, 16) + u':' + QString::number(raport);
    auto it = m_bife.constFind(cheie);
    if (it != m_bife.cend())
        return *it;
    // Sized in device pixels, 24 by 24 at a ratio of 1.5. With the ratio set on the pixmap, the
    // drawing below still works in units of 16.
    QPixmap pm(QSize(kBifaTabel, kBifaTabel) * raport);
    pm.setDevicePixelRatio(raport);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect b(0, 0, kBifaTabel, kBifaTabel);
    if (umplut.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(umplut);
        p.drawRoundedRect(b, 2, 2);
        QPainterPath semn;
        // With the box running from 0 to 15 and its centre at 7, the mark goes from (3.5, 7.5)
        // down to (6.5, 11.5) and up to (12, 4).
        semn.moveTo(b.left() + 3.5, b.center().y() + 0.5);
        semn.lineTo(b.left() + 6.5, b.bottom() - 3.5);
        semn.lineTo(b.right() - 3, b.top() + 4);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(semn);
    } else {
        p.setPen(QPen(contur, 1.5));
        p.setBrush(Qt::white);
        // Inset by half the 1.5 px pen, so the outline is not clipped at the pixmap's edge.
        p.drawRoundedRect(QRectF(b).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
    // Painting ends before the pixmap is copied into the cache; a copy made while a painter is
    // active would have to duplicate its pixels.
    p.end();
    return *m_bife.insert(cheie, pm);
}

void DelegatBife::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The whole section, including the room of a widget under the row. Grounds and divider use it,
    // while the content, field edge and focus frame use the shorter `r`.
    const QRect randIntreg = option.rect;
    painter->fillRect(randIntreg, index.data(Qt::BackgroundRole).value<QColor>());
    if (option.state & QStyle::State_Selected)
        painter->fillRect(randIntreg, kSelectieTabel);
    // A line under the row (`TabelBife::setSubRand`) takes the bottom of its room.
    const QRect r = randIntreg.adjusted(0, 0, 0, -m_model->inaltimeSub(index.row()));
    const ColoanaBife &col = m_model->coloane().at(index.column());
    const RandBife &rand = m_model->rand(index.row());
    static const CelulaBife kCelulaGoalaBife;
    const CelulaBife &c = index.column() < rand.celule.size() ? rand.celule.at(index.column()) : kCelulaGoalaBife;
    const bool activ = option.state & QStyle::State_Enabled;
    if (col.bifa && c.goala) {
        // nothing to tick on this row
    } else if (col.bifa) {
        const QRect b = zonaBifaTabel(r);
        QColor culoare = col.culoareBifa;
        if (c.blocata || !activ)
            culoare.setAlphaF(0.45);
        if (c.inLucru) {
            painter->setPen(QPen(col.culoareBifa, 2.2, Qt::SolidLine, Qt::RoundCap));
            // Angles are in sixteenths of a degree, and negative ones run clockwise: the ring
            // starts at the top and covers three quarters. It replaces the box, so neither state
            // is shown while saving.
            painter->drawArc(b.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
        } else {
            const QColor contur = c.bifat               ? QColor()
                                  : c.blocata || !activ ? QColor(0xBD, 0xBD, 0xBD)
                                                        : QColor(0x75, 0x75, 0x75);
            painter->drawPixmap(b.topLeft(), _bifa(c.bifat ? culoare : QColor(), contur,
                                                   painter->device() ? painter->device()->devicePixelRatioF() : 1.0));
        }
    } else {
        const bool alegere = !col.variante.isEmpty();
        // Text keeps 12 px from each side, or 30 px on the right in a column of choices. The arrow
        // is centred 18 px from the right edge and 5 px wide either way, so it stays clear of the
        // text.
        QRect t = r.adjusted(12, 0, alegere ? -30 : -12, 0);
        if (alegere && !c.goala) {
            // The drop-down's field edge and arrow, greyed while it cannot open.
            painter->setPen(QPen(c.blocata || !activ ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xBD, 0xBD, 0xBD), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(r).adjusted(4.5, 4.5, -4.5, -4.5), 4, 4);
            const QPointF v(r.right() - 18, r.center().y() + 2);
            QPainterPath sageata;
            sageata.moveTo(v.x() - 5, v.y() - 3);
            sageata.lineTo(v.x(), v.y() + 2);
            sageata.lineTo(v.x() + 5, v.y() - 3);
            painter->setPen(QPen(c.blocata || !activ ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x61, 0x61, 0x61), 1.6,
                                 Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(sageata);
        }
        // The cell's colour wins over the row's, and the row's over the palette's. A link below
        // skips the row's colour, so it stays blue in a coloured row.
        QColor culoare = c.culoare.isValid()           ? c.culoare
                         : rand.culoareText.isValid() ? rand.culoareText
                                                      : option.palette.color(QPalette::Text);
        QFont f = option.font;
        f.setBold(c.bold);
        if (c.semiBold && !c.bold)
            f.setWeight(QFont::DemiBold);
        if (col.legatura) {
            culoare = c.culoare.isValid() ? c.culoare : QColor(0x15, 0x65, 0xC0);
            if (c.blocata)
                culoare = QColor(0xBD, 0xBD, 0xBD);
            f.setUnderline(option.state & QStyle::State_MouseOver);
        }
        painter->setFont(f);
        painter->setPen(culoare);
        const Qt::Alignment a = col.aliniere;
        if (!c.icoanaInainte.isEmpty()) {
            constexpr int kIcoanaInainte = 18;
            const QPixmap semn = kit::pixmapPictograma(
                c.icoanaInainte, c.culoareIcoana.isValid() ? c.culoareIcoana : culoare, kIcoanaInainte);
            painter->drawPixmap(
                QRect(t.left(), t.center().y() - kIcoanaInainte / 2 + 1, kIcoanaInainte, kIcoanaInainte), semn);
            // The icon and its gap take 18 + 6 = 24 px, so text that began 12 px into the cell now
            // begins at 36.
            t.setLeft(t.left() + kIcoanaInainte + 6);
        }
        // One kind of content is drawn, in this order: the ring, an icon, several lines, one line,
        // then text over subtext. A cell with an icon in `icoana` therefore does not show its
        // text.
        if (c.inLucru) {
            // A text cell whose work runs: the ring in its place.
            const QRect b = zonaBifaTabel(t);
            painter->setPen(QPen(QColor(0x15, 0x65, 0xC0), 2.2, Qt::SolidLine, Qt::RoundCap));
            painter->drawArc(b.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
        } else if (!c.icoana.isEmpty()) {
            const QPixmap semn = kit::pixmapPictograma(c.icoana, culoare, 20);
            QRect loc(QPoint(), semn.deviceIndependentSize().toSize());
            const int x = a & Qt::AlignHCenter ? t.center().x() - loc.width() / 2
                          : a & Qt::AlignRight ? t.right() - loc.width()
                                               : t.left();
            loc.moveTopLeft(QPoint(x, t.center().y() - loc.height() / 2));
            painter->drawPixmap(loc, semn);
        } else if (c.subtext.isEmpty() && col.randuri > 1) {
            const QStringList linii = randuriTabelBife(c.text, f, t.width(), col.randuri);
            const QFontMetrics fm(f);
            // Centres the block by the lines actually made: two lines of 16 px in a cell of 44
            // start 6 px down.
            const int sus = t.top() + (t.height() - fm.lineSpacing() * int(linii.size())) / 2;
            for (qsizetype i = 0; i < linii.size(); ++i)
                _text(painter, QRect(t.left(), sus + fm.lineSpacing() * int(i), t.width(), fm.lineSpacing()), a,
                      linii.at(i), false);
        } else if (c.subtext.isEmpty()) {
            _text(painter, t, a, c.text);
        } else {
            QFont mic = f;
            if (c.marimeSubtext > 0)
                mic = kit::fontLaMarime(f, c.marimeSubtext, c.subtextSemiBold ? Greutate::semiBold : Greutate::normal);
            else
                mic.setPointSizeF(9);
            const QFontMetrics fm(f);
            const QFontMetrics fmMic(mic);
            // Both lines are centred as one block: heights of 15 and 12 in a cell of 44 put the
            // text at 8 and the subtext at 23.
            const int sus = r.top() + (r.height() - fm.height() - fmMic.height()) / 2;
            _text(painter, QRect(t.left(), sus, t.width(), fm.height()), a, c.text);
            painter->setFont(mic);
            painter->setPen(c.culoareSubtext.isValid() ? c.culoareSubtext : QColor(0x75, 0x75, 0x75));
            _text(painter, QRect(t.left(), sus + fm.height(), t.width(), fmMic.height()), a, c.subtext);
        }
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(QColor(0x15, 0x65, 0xC0), 1));
        painter->setBrush(Qt::NoBrush);
        // The half pixel puts the 1 px pen on whole pixels. In a row 44 high without a widget, the
        // lower edge falls on pixel row 42 and leaves row 43 to the divider.
        painter->drawRect(QRectF(r).adjusted(0.5, 0.5, -1.5, -1.5));
    }
    // The divider as a pixel row: an antialiased line cost more than the cell's text.
    painter->fillRect(QRect(randIntreg.left(), randIntreg.bottom(), randIntreg.width(), 1), QColor(0xEE, 0xEE, 0xEE));
    painter->restore();
}

QWidget *DelegatBife::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ColoanaBife &col = m_model->coloane().at(index.column());
    if (col.variante.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *alegere = new QComboBox(parent);
    alegere->setObjectName(u"alegereTabel"_s);
    alegere->setAccessibleName(col.titlu);
    for (const VariantaBife &v : col.variante)
        alegere->addItem(v.text, v.valoare);
    const int rand = index.row();
    const int coloana = index.column();
    auto *self = const_cast<DelegatBife *>(this);
    // `activated` also comes when the user picks the entry already chosen, hence the comparison:
    // the list closes and `ales` is not sent. The row and column are those the editor was opened
    // for.
    connect(alegere, &QComboBox::activated, self, [self, alegere, rand, coloana](int i) {
        const QVariant valoare = alegere->itemData(i);
        const QVariant inainte = alegere->property("valoareInitiala");
        // Both values are read before this, as closing lets the view dispose of the combo box.
        // `ales` goes out last, so a handler may refill the table with the editor already closed.
        Q_EMIT self->closeEditor(alegere, QAbstractItemDelegate::NoHint);
        if (valoare != inainte)
            Q_EMIT self->ales(rand, coloana, valoare);
    });
    // Opened at once: the click or the key that made the editor meant the list.
    QTimer::singleShot(0, alegere, [alegere] {
        // The view shows the editor after createEditor returns, so the popup waits for the event
        // loop. With the combo box as the timer's context, the call is dropped if the box is
        // destroyed first.
        if (alegere->isVisible())
            alegere->showPopup();
    });
    return alegere;
}

void DelegatBife::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *alegere = qobject_cast<QComboBox *>(editor);
    if (!alegere) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const RandBife &rand = m_model->rand(index.row());
    const QVariant valoare = index.column() < rand.celule.size() ? rand.celule.at(index.column()).valoare : QVariant();
    // Kept on the editor for the comparison made when an entry is activated.
    alegere->setProperty("valoareInitiala", valoare);
    // If no entry has the cell's value the box shows no choice, and picking any entry then counts
    // as a change. Where values repeat, the first entry is taken.
    int curenta = -1;
    for (int i = 0; i < alegere->count() && curenta < 0; ++i)
        if (alegere->itemData(i) == valoare)
            curenta = i;
    alegere->setCurrentIndex(curenta);
}

void DelegatBife::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A choice reaches the screen as `ales`; the rows change only when the screen refills them.
    if (!qobject_cast<QComboBox *>(editor))
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace kit
