/*
 * Holds shared parts of the administration tabs: a record table, the bar and summary widgets
 * around it, and the coroutines that load data and save a workbook. tabel() joins the pieces of
 * the table: ModelRecorduri gives cells and headings, DelegatAdminTabel and AntetAdminTabel paint
 * them, and LatimiAdminTabel shares out the width again when the model or the viewport changes.
 * The model shows the sort mark but does not sort; a heading click reaches the caller, which hands
 * back the rows in their new order. The export coroutines hold the tab by a guarded pointer,
 * because it can be closed while they wait.
 */
#include "screens/administrare/admin_tabel.h"

#include "core/administrare/admin_rapoarte_logic.h"
#include "foundation/api_errors.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/file_dialogs.h"
#include "core/statistici/formulare_statistice.h"
#include "screens/administrare/administrare_tabs.h"
#include "screens/administrare/administrare_ui.h"
#include "widgets/cereri_noi.h"
#include "widgets/delegat_celula.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include "widgets/flow_layout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace admin_tabel {
namespace {

// A pill's text: half-bold, 11 points, in the cell's face.
QFont fontPastila(QFont font)
{
    return kit::fontLaMarime(font, 11, kit::Greutate::semiBold);
}

// A pill's room around its text, both sides together.
constexpr int kPaddingPastila = 16;
// What a pill's column needs around its text: the cell's margins (6 pixels a side), the pill's,
// and a pixel for the text's advance, measured to the nearest pixel: the pill cuts a text that
// passes its room by any fraction.
constexpr int kSpatiuPastila = 12 + kPaddingPastila + 1;
// What a text cell's column needs around its text: the cell's padding and the style's margins.
constexpr int kSpatiuText = 26;
// The line under each cell.
constexpr QColor kLinieRand{0xEE, 0xEE, 0xEE};

// Pills, share bars and a red second line under a text; every other cell as the style draws it.
// Each cell has a grey line under it.
class DelegatAdminTabel final : public kit::DelegatCelula
{
public:
    // The text 6 px in beside the style's margin.
    explicit DelegatAdminTabel(QAbstractItemView *view) : kit::DelegatCelula(view, 6) { setLinieJos(kLinieRand); }

    // The roles are tried in a fixed order: a second line wins over a pill, and a pill over a bar.
    // A cell with none of the three goes to the base class, so the drawing below runs for the
    // special cells alone.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant pastila = index.data(kRolPastila);
        const QVariant bara = index.data(kRolBara);
        const QString retur = index.data(kRolRetur).toString();
        if (!pastila.isValid() && !bara.isValid() && retur.isEmpty()) {
            kit::DelegatCelula::paint(p, option, index);
            return;
        }
        // The cell's ground and icon as the style draws them; its text drawn here.
        QStyleOptionViewItem opt = option;
        // The style gets the option with its text emptied; otherwise it would write the text once
        // more under the one drawn here.
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        p->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), kLinieRand);
        p->save();
        if (!retur.isEmpty()) {
            // The two texts share the cell by halves: in a row of 40 pixels r is 36 high, so the
            // upper text sits on the bottom of the first 18 pixels and the red one hangs from the
            // top of the next 18.
            const QRect r = option.rect.adjusted(6, 2, -6, -2);
            QFont f = kit::fontLaMarime(option.font, 11.5);
            p->setFont(f);
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(QRect(r.left(), r.top(), r.width(), r.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                        QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width()));
            f = kit::fontLaMarime(option.font, 11);
            p->setFont(f);
            p->setPen(QColor(0xB7, 0x1C, 0x1C));
            p->drawText(QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2), Qt::AlignLeft | Qt::AlignTop,
                        QFontMetrics(f).elidedText(retur, Qt::ElideRight, r.width()));
            p->restore();
            return;
        }
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(6, 0, -6, 0);
        if (pastila.isValid()) {
            const QColor c = pastila.value<QColor>();
            const QFont f = fontPastila(option.font);
            const QFontMetrics fm(f);
            // The text is cut before the pill is sized, so a long one is shortened and does not
            // push the pill past the margins. With a text of 50 pixels and a font 14 high, the
            // pill is 66 wide and 20 high, centred on the row.
            const QString taiat = fm.elidedText(text, Qt::ElideRight, r.width() - kPaddingPastila);
            const QRect pill(r.left(), r.center().y() - fm.height() / 2 - 3,
                             fm.horizontalAdvance(taiat) + kPaddingPastila, fm.height() + 6);
            QColor fond = c;
            fond.setAlphaF(0.12f);
            QColor margine = c;
            margine.setAlphaF(0.5f);
            p->setPen(QPen(margine, 1));
            p->setBrush(fond);
            const qreal raza = pill.height() / 2.0;
            p->drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), raza, raza);
            p->setFont(f);
            p->setPen(c);
            p->drawText(pill, Qt::AlignCenter, taiat);
        } else {
            const double parte = std::clamp(bara.toDouble(), 0.0, 1.0);
            const int latimeText = 48;
            // The right 48 pixels are kept for the text, with 8 between. With r 200 wide the track
            // is 144, and a share of 0.25 paints 36 of it green; in a very narrow column the track
            // shrinks to zero, not below.
            const QRectF fundal(r.left(), r.center().y() - 4, std::max(0, r.width() - latimeText - 8), 8);
            QColor rosu(0xB7, 0x1C, 0x1C);
            rosu.setAlphaF(0.15f);
            p->setPen(Qt::NoPen);
            p->setBrush(rosu);
            p->drawRoundedRect(fundal, 4, 4);
            if (parte > 0) {
                p->setBrush(QColor(0x2E, 0x7D, 0x32));
                p->drawRoundedRect(QRectF(fundal.left(), fundal.top(), fundal.width() * parte, 8), 4, 4);
            }
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(QRect(r.right() - latimeText, r.top(), latimeText, r.height()),
                        Qt::AlignRight | Qt::AlignVCenter, text);
        }
        p->restore();
    }
};

// The heading band: white bold 11.5-point headings of up to two lines over the band's ground;
// on one line the long ones ("Adresa de email actuală") were cut.
class AntetAdminTabel final : public QHeaderView
{
public:
    explicit AntetAdminTabel(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // A header made by hand does not report clicks by default, and sorteazaLaClicAntet()
        // depends on them.
        setSectionsClickable(true);
        setFixedHeight(40);
    }

    // Painting and measuring both take the font from here; if they differed, _nevoie() would size
    // the columns for other letters than those drawn.
    QFont fontTitlu() const
    {
        return kit::fontLaMarime(font(), 11.5, kit::Greutate::bold);
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        // CE_HeaderSection gives the ground without a label; the heading is then written over it,
        // broken by liniiAntet() to the width left after 6 pixels a side.
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        const QRect r = rect.adjusted(6, 0, -6, 0);
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const auto aliniere = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).value<Qt::Alignment>();
        const QFont f = fontTitlu();
        p->save();
        p->setFont(f);
        p->setPen(Qt::white);
        p->drawText(r, int(aliniere & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                    liniiAntet(text, QFontMetrics(f), r.width()).join(u'\n'));
        p->restore();
    }
};

// Fixed columns keep their width, or more when their values need it (a CNP); flex columns share
// what is left. When that would cut the flex columns' texts (names, addresses), the fixed
// columns give back the width their headings and values do not use. What the texts need is
// read from the headings' words and the first rows, once a reload.
class LatimiAdminTabel final : public QObject
{
public:
    LatimiAdminTabel(QTableView *view, ModelRecorduri *model)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_model(model)
    {
        view->installEventFilter(this);
        // The viewport has its new width only after the view's own resize: share it out then.
        m_viewport->installEventFilter(this);
        connect(model, &QAbstractItemModel::modelReset, this, [this] { _dinNou(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { _dinNou(); });
        // A new title can need another width. setSortare() sends the same signal, so a change of
        // sort measures the columns again as well.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { _dinNou(); });
        _aplica();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // Compared by address only: the viewport still sends events while the view is destroyed.
        if ((obj == m_view && event->type() == QEvent::Show) || (obj == m_viewport && event->type() == QEvent::Resize))
            _aplica();
        return QObject::eventFilter(obj, event);
    }

private:
    // Measured again now when shown, else when first shown (its sheet's face is set then).
    void _dinNou()
    {
        m_nevoi.clear();
        if (m_view->isVisible())
            _aplica();
    }

    // The width a column's texts take: its heading's longest word (a heading wraps) and its
    // widest value among the first rows, with the cell's padding.
    int _nevoie(int coloana) const
    {
        int w = 0;
        const QFontMetrics antet(static_cast<const AntetAdminTabel *>(m_view->horizontalHeader())->fontTitlu());
        // For "Adresa de email actuală" only the widest of the four words counts, plus 18 pixels,
        // since liniiAntet() can put the others on another line.
        for (const QString &cuvant : m_model->coloane().at(coloana).titlu.split(u' ', Qt::SkipEmptyParts))
            w = std::max(w, antet.horizontalAdvance(cuvant) + 18);
        const QFont fontView = m_view->font();
        const QFontMetrics fmView(fontView);
        const QFontMetrics fmPastila(fontPastila(fontView));
        // The cap bounds the measuring on long tables; a wider value further down is not seen and
        // may be cut with an ellipsis.
        const int randuri = std::min(m_model->rowCount(), 50);
        for (int r = 0; r < randuri; ++r) {
            const QModelIndex i = m_model->index(r, coloana);
            const QString text = i.data(Qt::DisplayRole).toString();
            // A pill and a plain text are measured in different fonts and with different room.
            // Both have to match what the delegate paints, so a change of its margins must be
            // followed in kSpatiuPastila and kSpatiuText.
            if (i.data(kRolPastila).isValid()) {
                w = std::max(w, fmPastila.horizontalAdvance(text) + kSpatiuPastila);
                continue;
            }
            // A cell's own font may set just a weight or a size; resolve() takes the rest from the
            // view's font.
            const QVariant font = i.data(Qt::FontRole);
            const int avans = font.isValid() ? QFontMetrics(font.value<QFont>().resolve(fontView)).horizontalAdvance(text)
                                             : fmView.horizontalAdvance(text);
            w = std::max(w, avans + kSpatiuText + _locIcoana(i.data(Qt::DecorationRole)));
        }
        return w;
    }

    // The width an icon takes beside a cell's text: none without one.
    int _locIcoana(const QVariant &decoratie) const
    {
        if (decoratie.userType() != QMetaType::QIcon)
            return 0;
        const QIcon icoana = decoratie.value<QIcon>();
        if (icoana.isNull())
            return 0;
        const QStyle *stil = m_view->style();
        const int mic = stil->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
        const QSize maxim = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(mic, mic);
        const int margine = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        // The icon is counted at its real size, not above the view's limit, with the style's
        // margin on both sides: 16 pixels and a margin of 3 make 22.
        return std::min(maxim.width(), icoana.actualSize(maxim).width()) + 2 * margine;
    }

    // Works in three passes. The first gives each fixed column its width and adds up what the flex
    // columns need; the second takes spare width from fixed columns while the flex ones fall
    // short; the third sets the sections. Measuring happens only when the column count or the
    // view's font differs from the last time, so a plain resize just shares the width out again.
    void _aplica()
    {
        const QList<Coloana> &coloane = m_model->coloane();
        const int n = int(coloane.size());
        // The view's face is its style sheet's once it is shown: what the texts need is read again.
        if (m_nevoi.size() != n || m_font != m_view->font()) {
            m_font = m_view->font();
            m_nevoi.resize(n);
            for (int i = 0; i < n; ++i)
                m_nevoi[i] = _nevoie(i);
        }
        const QList<int> &nevoi = m_nevoi;
        QList<int> latimi(n, 0);
        int fix = 0, flex = 0, nevoieFlex = 0;
        for (int i = 0; i < n; ++i) {
            const Coloana &c = coloane[i];
            if (c.flex > 0) {
                flex += c.flex;
                nevoieFlex += std::max(60, nevoi[i]);
                continue;
            }
            // A fixed column grows to its need but to no more than twice its set width: set at
            // 100, it becomes 130 for a need of 130 and 200 for a need of 300. One without a
            // heading keeps its set width exactly.
            latimi[i] = c.titlu.isEmpty() ? c.latime : std::max(c.latime, std::min(nevoi[i], 2 * c.latime));
            fix += latimi[i];
        }
        const int vedere = m_view->viewport()->width();
        // The width the flex columns lack, negative when they have room to spare. With a viewport
        // of 600, fixed columns of 300 and a flex need of 350, 50 pixels are missing.
        int lipsa = nevoieFlex - (vedere - fix);
        for (int i = 0; i < n && lipsa > 0; ++i) {
            const Coloana &c = coloane[i];
            if (c.flex > 0 || c.titlu.isEmpty())
                continue;
            // A column gives only what it has beyond its need, and is not taken below 40. If 50
            // are missing, one of 130 that needs 90 gives 40 and the next ones are asked for the
            // last 10.
            const int cedat = std::min(lipsa, std::max(0, latimi[i] - std::max(40, nevoi[i])));
            latimi[i] -= cedat;
            fix -= cedat;
            lipsa -= cedat;
        }
        const int ramas = std::max(0, vedere - fix);
        QHeaderView *antet = m_view->horizontalHeader();
        for (int i = 0; i < n; ++i) {
            const Coloana &c = coloane[i];
            // What is left is divided by flex weight in whole pixels: 301 between weights 1 and 2
            // gives 100 and 200. The floor of 60 holds even when the sections together then pass
            // the viewport.
            antet->resizeSection(i, c.flex > 0 ? std::max(60, flex > 0 ? ramas * c.flex / flex : 0) : latimi[i]);
        }
    }

    QTableView *m_view;
    QObject *m_viewport;
    ModelRecorduri *m_model;
    QList<int> m_nevoi;   // each column's, empty until measured
    QFont m_font;         // the view's, that they were measured in
};

} // namespace

ModelRecorduri::ModelRecorduri(QList<Coloana> coloane, QObject *parent)
    : QAbstractTableModel(parent), m_coloane(std::move(coloane))
{
}

// Both lists change inside one reset, so a view cannot read new records through old positions. The
// reset also makes LatimiAdminTabel measure the columns again.
void ModelRecorduri::setRanduri(QList<QJsonObject> surse, QList<int> pozitii)
{
    beginResetModel();
    m_surse = std::move(surse);
    m_pozitii = std::move(pozitii);
    endResetModel();
}

// Marks the sorted heading and moves no rows; the caller gives the rows in order through
// setRanduri(). All headings are announced, since the old one loses its arrow as the new one gains
// it.
void ModelRecorduri::setSortare(const QString &cheie, bool descrescator)
{
    m_sortare = cheie;
    m_descrescator = descrescator;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_coloane.size()) - 1);
}

// An unknown column or an unchanged title is left alone; a signal for nothing would have all the
// columns measured again.
void ModelRecorduri::setTitlu(int coloana, const QString &titlu)
{
    if (coloana < 0 || coloana >= m_coloane.size() || m_coloane[coloana].titlu == titlu)
        return;
    m_coloane[coloana].titlu = titlu;
    Q_EMIT headerDataChanged(Qt::Horizontal, coloana, coloana);
}

int ModelRecorduri::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_pozitii.size());
}

int ModelRecorduri::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_coloane.size());
}

// Alignment comes from the column itself; other roles are passed to the column's cell function
// with the record and the row, which is how the pill, bar and second-line roles reach the
// delegate.
QVariant ModelRecorduri::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pozitii.size() || index.column() >= m_coloane.size())
        return {};
    const Coloana &c = m_coloane[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.aliniere);
    if (!c.celula)
        return {};
    QVariant v = c.celula(record(index.row()), index.row(), role);
    if (role == Qt::ForegroundRole && v.canConvert<QColor>())
        return QBrush(v.value<QColor>());
    return v;
}

QVariant ModelRecorduri::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_coloane.size())
        return {};
    const Coloana &c = m_coloane[section];
    if (role == Qt::DisplayRole) {
        // The empty key is ruled out first: while m_sortare is empty, each column that has no sort
        // key would otherwise match it and get an arrow. A column "Nume" sorted downwards reads
        // "Nume ↓".
        if (!c.sortare.isEmpty() && c.sortare == m_sortare)
            return QString(c.titlu + (m_descrescator ? u" ↓"_s : u" ↑"_s));
        return c.titlu;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.aliniere);
    return {};
}

// Fills the first line word by word and puts everything left on the second; each line is elided if
// it is still too wide. If "Adresa de" fits and "Adresa de email" does not, the lines are "Adresa
// de" and "email actuală". An empty text gives one empty line.
QStringList liniiAntet(const QString &text, const QFontMetrics &fm, int latime)
{
    const QStringList cuvinte = text.split(u' ', Qt::SkipEmptyParts);
    QString prima;
    qsizetype i = 0;
    for (; i < cuvinte.size(); ++i) {
        const QString cuUrmatorul = prima.isEmpty() ? cuvinte.at(i) : prima + u' ' + cuvinte.at(i);
        // The first word is taken whatever its width; otherwise a long one would leave the first
        // line empty.
        if (!prima.isEmpty() && fm.horizontalAdvance(cuUrmatorul) > latime)
            break;
        prima = cuUrmatorul;
    }
    QStringList linii{fm.elidedText(prima, Qt::ElideRight, latime)};
    if (i < cuvinte.size())
        linii.append(fm.elidedText(cuvinte.mid(i).join(u' '), Qt::ElideRight, latime));
    return linii;
}

// The view takes over the model by becoming its parent, so the caller must not delete the model
// itself.
QTableView *tabel(ModelRecorduri *model, int inaltimeRand, int tooltipMs, const QString &nume, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(nume);
    // This header has to be in place before LatimiAdminTabel is made, which casts the view's
    // header to this type.
    view->setHorizontalHeader(new AntetAdminTabel(view));
    view->setModel(model);
    model->setParent(view);
    view->setItemDelegate(new DelegatAdminTabel(view));
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setShowGrid(false);
    view->setWordWrap(true);
    view->setTextElideMode(Qt::ElideRight);
    view->setAlternatingRowColors(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(inaltimeRand);
    QHeaderView *h = view->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setHighlightSections(false);
    h->setSectionsClickable(true);
    view->setStyleSheet(u"QTableView{background:white;alternate-background-color:#F5F7FA;border:none;font-size:12px;}"
                        u"QHeaderView::section{background:#0D47A1;color:white;font-weight:bold;font-size:11.5px;"
                        u"border:none;padding:0 6px;}"_s);
    new LatimiAdminTabel(view, model);
    kit::tooltipIntarziat(view, tooltipMs);
    return view;
}

namespace {

// Enter and Return on the view open its current row; the view itself does nothing with them.
class EnterDeschide final : public QObject
{
public:
    EnterDeschide(QTableView *view, std::function<void(int)> deschide) : QObject(view), m_deschide(std::move(deschide)) {}

    // Returning true keeps the key from the view once the row has been opened; everything else,
    // also Enter without a current row, goes on to the view.
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int tasta = static_cast<QKeyEvent *>(event)->key();
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        const QModelIndex curent = static_cast<QTableView *>(obj)->currentIndex();
        if (!curent.isValid())
            return false;
        m_deschide(curent.row());
        return true;
    }

private:
    std::function<void(int)> m_deschide;
};

} // namespace

// Mouse and keys have different lifetimes: the click connection ends with context, while the key
// filter lives as long as the view. What deschide captures must therefore stay valid until the
// view is gone.
void laRandDeschis(QTableView *view, QObject *context, std::function<void(int rand)> deschide)
{
    QObject::connect(view, &QTableView::clicked, context, [deschide](const QModelIndex &index) {
        if (index.isValid())
            deschide(index.row());
    });
    view->installEventFilter(new EnterDeschide(view, deschide));
}

void sorteazaLaClicAntet(QTableView *view, ModelRecorduri *model, QObject *context,
                         std::function<void(const QString &)> sorteaza)
{
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, context,
                     [model, sorteaza = std::move(sorteaza)](int col) {
                         // value() gives an empty column for an index out of range, so such a
                         // click, like one on a column without a sort key, does nothing.
                         const QString cheie = model->coloane().value(col).sortare;
                         if (!cheie.isEmpty())
                             sorteaza(cheie);
                     });
}

QLabel *eticheta(const QString &text, const QColor &culoare, QWidget *parent)
{
    QLabel *l = kit::textSimplu(text, parent, QString(), u"chipRezumat"_s);
    l->setWordWrap(false);
    // The text in its colour, semi-bold, on a faint tint with a clearer edge and rounded ends.
    kit::fontLaMarime(l, 12, kit::Greutate::semiBold);
    l->setContentsMargins(8, 2, 8, 2);
    // The font and the margins are set before this, because the height they give decides the
    // radius: half of it rounded up, so 21 gives 11.
    kit::suprafataInCuloare(l, culoare, (l->sizeHint().height() + 1) / 2, culoare, 0.10, 0.45);
    return l;
}

EticheteRezumat::EticheteRezumat(QWidget *rand, const QList<QColor> &culori) : m_rand(rand)
{
    _fa(culori);
}

// Replaces the whole set of labels. m_culori and m_etichete stay in step, one colour for each
// label, which arata() relies on. The row widget needs its layout already, as randRezumat() gives
// it.
void EticheteRezumat::_fa(const QList<QColor> &culori)
{
    for (QLabel *l : std::as_const(m_etichete)) {
        l->hide();
        m_rand->layout()->removeWidget(l);
        l->deleteLater();
    }
    m_etichete.clear();
    m_culori = culori;
    for (const QColor &c : culori) {
        QLabel *l = eticheta(QString(), c, m_rand);
        l->hide();
        m_rand->layout()->addWidget(l);
        // Styled now, not in the frame that first shows it.
        l->ensurePolished();
        m_etichete.append(l);
    }
}

// Reuses the labels when the wanted colours occur among theirs in the same order. With labels
// green, orange, red and wanted green, red, locuri becomes 0, -1, 1: the first shows text 0, the
// second hides, the third shows text 1.
void EticheteRezumat::arata(const QStringList &texte, const QList<QColor> &culori)
{
    QList<int> locuri(m_etichete.size(), -1);
    qsizetype j = 0;
    for (qsizetype i = 0; i < culori.size(); ++i) {
        while (j < m_culori.size() && m_culori[j] != culori[i])
            ++j;
        if (j == m_culori.size()) {
            // A colour missing or out of order rebuilds the labels from the wanted list; the
            // second call then matches each one directly, so it goes no deeper.
            _fa(culori);
            arata(texte, culori);
            return;
        }
        locuri[j++] = int(i);
    }
    for (qsizetype k = 0; k < m_etichete.size(); ++k) {
        QLabel *l = m_etichete[k];
        l->setText(locuri[k] >= 0 ? texte.value(locuri[k]) : QString());
        l->setVisible(locuri[k] >= 0);
    }
}

QToolButton *optiune(const QString &text, const QString &icon, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(text);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!icon.isEmpty())
        b->setIcon(kit::pictograma(icon, QColor(0x15, 0x65, 0xC0), 18));
    kit::varianta(b, kit::Varianta::cip);
    return b;
}

QToolButton *butonIcon(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, QColor(0x15, 0x65, 0xC0), 20));
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

ComutatorScop comutatorScop(const QString &numeClasa, QWidget *parent, std::function<void(bool)> alege)
{
    ComutatorScop c;
    c.widget = new QWidget(parent);
    auto *s = new QHBoxLayout(c.widget);
    s->setContentsMargins(0, 0, 0, 0);
    // Two chips of one choice, apart as every chip row (touching, they read as one button).
    s->setSpacing(6);
    c.clasa = optiune(numeClasa.isEmpty() ? u"Clasa (alegeți sus)"_s : numeClasa, u"groups"_s, u"scopClasa"_s, c.widget);
    c.unitate = optiune(u"Toată unitatea"_s, u"apartment"_s, u"scopUnitate"_s, c.widget);
    auto *grup = new QButtonGroup(c.widget);
    grup->addButton(c.clasa);
    grup->addButton(c.unitate);
    s->addWidget(c.clasa);
    s->addWidget(c.unitate);
    // clicked is sent for the user's clicks and not for setChecked(), so arata() can set the chips
    // without calling alege.
    QObject::connect(c.clasa, &QToolButton::clicked, c.widget, [alege] { alege(false); });
    QObject::connect(c.unitate, &QToolButton::clicked, c.widget, [alege] { alege(true); });
    return c;
}

void ComutatorScop::arata(bool loading, bool areClasa, bool toataUnitatea) const
{
    clasa->setEnabled(!loading && areClasa);
    unitate->setEnabled(!loading);
    // Qt does not let the checked button of an exclusive group be unchecked directly; checking the
    // other one does it. Setting both therefore gives the right pair for either value.
    clasa->setChecked(!toataUnitatea);
    unitate->setChecked(toataUnitatea);
}

ButoaneBara adaugaButoaneBara(QLayout *layout, QWidget *bara, const ActiuniBara &actiuni)
{
    ButoaneBara b;
    b.excel = new QToolButton(bara);
    b.excel->setObjectName(u"excel"_s);
    b.excel->setText(u"Excel"_s);
    b.excel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The theme's outlined and text looks, as tall as the drop-downs beside them (they were
    // the platform's grey boxes of half that height).
    kit::varianta(b.excel, kit::Varianta::contur);
    b.excel->setMinimumHeight(40);
    layout->addWidget(b.excel);
    b.reincarca = butonIcon(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara);
    layout->addWidget(b.reincarca);
    b.legenda = new QToolButton(bara);
    b.legenda->setObjectName(u"ceInseamna"_s);
    b.legenda->setText(u"Ce înseamnă stările?"_s);
    kit::varianta(b.legenda, kit::Varianta::text);
    b.legenda->setMinimumHeight(40);
    layout->addWidget(b.legenda);
    QObject::connect(b.excel, &QToolButton::clicked, bara, actiuni.excel);
    QObject::connect(b.reincarca, &QToolButton::clicked, bara, actiuni.reincarca);
    QObject::connect(b.legenda, &QToolButton::clicked, bara, actiuni.legenda);
    return b;
}

void arataButoaneBara(const ButoaneBara &butoane, bool loading, bool exporting, bool areDate, bool areStari)
{
    butoane.excel->setEnabled(!exporting && !loading && areDate);
    if (!exporting)
        butoane.excel->setIcon(kit::pictograma(u"download"_s, QColor(0x2E, 0x7D, 0x32), 18));
    kit::inelInButon(butoane.excel, exporting, 16, QColor(0x2E, 0x7D, 0x32));
    butoane.reincarca->setEnabled(!loading);
    butoane.legenda->setEnabled(areStari);
}

// butoane must have room for as many pointers as nume has entries, and the layout must already sit
// on a widget, which becomes the buttons' parent. The names are object names; the texts start
// empty and are left to the caller.
void vederi(QToolButton **butoane, const QStringList &nume, QHBoxLayout *layout, std::function<void(int)> alege)
{
    QWidget *bara = layout->parentWidget();
    auto *grup = new QButtonGroup(bara);
    for (int i = 0; i < nume.size(); ++i) {
        butoane[i] = optiune(QString(), QString(), nume.at(i), bara);
        grup->addButton(butoane[i]);
        QObject::connect(butoane[i], &QToolButton::clicked, bara, [alege, i] { alege(i); });
        layout->addWidget(butoane[i]);
    }
}

// The bars' and the summary's inset from the window's edges.
constexpr int kMargineBara = 8;

// The summary and the progress bar go into layout; the bar with the view buttons is only made, and
// the caller places it.
SubBara subBara(QVBoxLayout *layout, QWidget *tab, QToolButton **butoane, const QStringList &nume,
                std::function<void(int)> alege)
{
    SubBara b;
    b.rezumat = randRezumat(tab);
    layout->addWidget(b.rezumat);
    b.progres = baraOcupat(tab);
    layout->addWidget(b.progres);
    b.bara = new QWidget(tab);
    b.layout = new QHBoxLayout(b.bara);
    b.layout->setContentsMargins(kMargineBara, 4, kMargineBara, 4);
    vederi(butoane, nume, b.layout, std::move(alege));
    return b;
}

FiltruAles filtruAles(const QString &numeText, const QString &sfatAnulare, const QString &numeAnulare,
                      std::function<void()> anuleaza, QWidget *parent)
{
    FiltruAles f;
    f.widget = new QWidget(parent);
    auto *l = new QHBoxLayout(f.widget);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    f.text = new QToolButton(f.widget);
    f.text->setObjectName(numeText);
    kit::insignaInCuloare(f.text, QColor(0x15, 0x65, 0xC0));
    l->addWidget(f.text);
    QToolButton *anulare = butonIcon(u"cancel"_s, sfatAnulare, numeAnulare, f.widget);
    QObject::connect(anulare, &QToolButton::clicked, f.widget, std::move(anuleaza));
    l->addWidget(anulare);
    return f;
}

QLineEdit *cautare(const QString &sugestie, std::function<void(const QString &)> laText, QWidget *parent)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(u"cautare"_s);
    camp->setFixedWidth(260);
    camp->setClearButtonEnabled(true);
    if (!sugestie.isEmpty())
        camp->setPlaceholderText(sugestie);
    camp->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    // textChanged comes for every change, also from the clear button or from code, so a setText()
    // runs laText too. parent is the context of the connection and must not be null.
    QObject::connect(camp, &QLineEdit::textChanged, parent, std::move(laText));
    return camp;
}

PaginaEroare paginaEroare(QWidget *parent, std::function<void()> reincearca)
{
    const kit::PaginaEroare e = kit::paginaEroare(parent, 0, std::move(reincearca));
    e.text->setObjectName(u"eroare"_s);
    e.text->setStyleSheet(u"color:#B71C1C;"_s);
    admin_ui::inContur(e.reincearca, u"reincearca"_s, u"refresh"_s, QColor(0x15, 0x65, 0xC0));
    return {e.pagina, e.text};
}

CorpVederi corpVederi(QWidget *parent, std::function<void()> reincearca)
{
    CorpVederi corp;
    corp.stiva = new QStackedWidget(parent);
    corp.stiva->setObjectName(u"corp"_s);
    const PaginaEroare eroare = paginaEroare(corp.stiva, std::move(reincearca));
    corp.eroare = eroare.text;
    // The error page must be the first one added: arata() counts on index 0 for it and on the
    // views from 1 on, in the order the caller adds them.
    corp.stiva->addWidget(eroare.pagina);
    return corp;
}

bool CorpVederi::arata(const std::optional<QString> &textEroare, int vedere) const
{
    // It is the presence of a text that counts, so an empty one still shows the error page. The
    // result tells the caller whether a view is on show.
    if (textEroare) {
        eroare->setText(*textEroare);
        stiva->setCurrentIndex(0);
        return false;
    }
    stiva->setCurrentIndex(1 + vedere);
    return true;
}

// A click on the sorted column turns the direction round; another column starts in the direction
// asked for its first click. Only the two values change here: the rows and the heading's arrow are
// the caller's to update.
void sorteaza(QString &sortare, bool &descrescator, const QString &coloana, bool descrescatorLaPrimulClic)
{
    if (coloana == sortare) {
        descrescator = !descrescator;
    } else {
        sortare = coloana;
        descrescator = descrescatorLaPrimulClic;
    }
}

kit::FlowLayout *fluxBara(QWidget *bara)
{
    auto *flux = new kit::FlowLayout(bara, 6);
    flux->setContentsMargins(kMargineBara, 4, kMargineBara, 4);
    return flux;
}

QWidget *randRezumat(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"rezumat"_s);
    auto *flux = new kit::FlowLayout(w, 6);
    flux->setContentsMargins(kMargineBara, 0, kMargineBara, 0);
    return w;
}

QProgressBar *baraOcupat(QWidget *parent)
{
    auto *p = new QProgressBar(parent);
    p->setObjectName(u"progres"_s);
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedHeight(3);
    // Hidden, it keeps its room: what lies under it does not move up when a load ends, nor down
    // at the next, and the table is not laid out and painted again for it.
    QSizePolicy politica = p->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    p->setSizePolicy(politica);
    return p;
}

// Shows the dialog without blocking and returns it while it is open. It deletes itself on closing,
// so a caller that keeps the pointer should guard it.
QDialog *legenda(const QString &titlu, const QString &intro, const QList<RandLegenda> &randuri, QWidget *parent)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"legenda"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    d->resize(620, 520);
    auto *root = new QVBoxLayout(d);
    root->addWidget(kit::textSimplu(titlu, d, u"font-size:16pt;font-weight:600;"_s));
    auto *zona = new QScrollArea(d);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    auto *col = new QVBoxLayout(interior);
    col->addWidget(kit::textSimplu(intro, interior, u"color:#616161;font-size:13pt;"_s, u"introLegenda"_s));
    for (const RandLegenda &r : randuri) {
        auto *rand = new QWidget(interior);
        rand->setObjectName(u"randLegenda"_s);
        auto *h = new QHBoxLayout(rand);
        h->setContentsMargins(0, 8, 0, 0);
        if (!r.cod.isEmpty()) {
            QLabel *cod = kit::textSimplu(r.cod, rand, u"font-weight:bold;font-size:15pt;"_s, u"codLegenda"_s);
            cod->setFixedWidth(28);
            h->addWidget(cod, 0, Qt::AlignTop);
        }
        auto *v = new QVBoxLayout;
        v->addWidget(kit::textSimplu(r.eticheta, rand, u"font-weight:bold;color:%1;"_s.arg(r.culoare.name()),
                                    u"etichetaLegenda"_s));
        v->addWidget(kit::textSimplu(r.explicatie, rand, u"font-size:13pt;"_s, u"explicatieLegenda"_s));
        h->addLayout(v, 1);
        col->addWidget(rand);
    }
    col->addStretch(1);
    zona->setWidget(interior);
    root->addWidget(zona, 1);
    auto *box = kit::subsolDialog(d);
    QPushButton *ok = box->addButton(u"Am înțeles"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"amInteles"_s);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    root->addWidget(box);
    d->open();
    return d;
}

namespace {

// Fetches the bytes first and asks for a place only then, so a failed request does not open the
// file dialog. numePropus is called after the answer too, so the name follows the state at that
// moment.
QCoro::Task<> salveazaXlsxAdmin(TabAdmin *tab, platform::FileDialogs *dialoguri,
                                std::function<QCoro::Task<QByteArray>()> cerere, std::function<QString()> numePropus)
{
    QPointer<TabAdmin> self(tab);
    try {
        const QByteArray octeti = co_await cerere();
        if (!self)
            co_return;
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        QString cale = co_await dialoguri->saveAsAsync(tab, u"Salvează"_s, numePropus(), filtre);
        if (!self || cale.isEmpty())
            co_return;
        cale = admin_rapoarte::cuXlsx(cale);
        platform::saveToFile(cale, octeti);
        const kit::SnackBar *bara = kit::anuntaSalvat(tab, cale, {.fond = admin_ui::kVerde});
        Q_EMIT tab->mesaj(bara->text());
    } catch (const std::exception &e) {
        if (self)
            tab->_snack(u"Excel: "_s + faraExceptie(mesajEroare(e)), QColor(0xB7, 0x1C, 0x1C));
    }
}

} // namespace

// The load starts from the event loop, after the caller has returned, so a tab can ask for it in
// its constructor. The tab is the timer's context, so destroying it first cancels the load.
void incarcaLaPornire(TabAdmin *tab, std::function<QCoro::Task<>()> incarca)
{
    QPointer self(tab);
    QTimer::singleShot(0, tab, [self, incarca = std::move(incarca)] {
        if (!self)
            return;
        kit::ruleazaFundal(incarca());
    });
}

// loading and eroare are references that are used again after the wait, so they must live as long
// as the tab. The previous error is cleared and the screen redrawn before the request is awaited.
QCoro::Task<> incarca(TabAdmin *tab, kit::CereriNoi &cereri, bool &loading, std::optional<QString> &eroare,
                      std::function<void()> redraw, QCoro::Task<QJsonObject> cerere,
                      std::function<void(const QJsonObject &)> citeste)
{
    loading = true;
    eroare.reset();
    redraw();
    // A failure's text as the server's message, without the exception's name.
    auto sarcina = cereri.asteapta(tab, std::move(cerere), citeste,
                                   [&eroare](const QString &text) { eroare = faraExceptie(text); });
    // On false nothing more is touched here, neither loading nor the screen, and incarcat is not
    // sent.
    if (!co_await std::move(sarcina))
        co_return;
    loading = false;
    redraw();
    Q_EMIT tab->incarcat();
}

// ocupat(true) is matched by ocupat(false) also when the user cancels or the request fails with a
// standard exception, since the inner coroutine ends normally then. If the tab is gone, the second
// call is left out.
QCoro::Task<> salveazaXlsx(TabAdmin *tab, platform::FileDialogs *dialoguri, std::function<void(bool)> ocupat,
                           std::function<QCoro::Task<QByteArray>()> cerere, std::function<QString()> numePropus)
{
    QPointer<TabAdmin> self(tab);
    ocupat(true);
    co_await salveazaXlsxAdmin(tab, dialoguri, std::move(cerere), std::move(numePropus));
    if (self)
        ocupat(false);
}

} // namespace admin_tabel
