/*
 * Shows a block's rows as two table views over one MruBlocModel: the left view hides the category
 * columns and the right one hides the fixed columns, so row, label and total stay in place while
 * the categories scroll sideways. The constructor makes just the folding card and hands it _corp
 * as the builder of its body, so the model, the views and the bar stay null until _corp has run.
 * _reafiseaza then picks the rows, fills the model and sets the heights. The vertical bars follow
 * each other through _sincronizeaza, and copy and drill-down requests leave through the callbacks
 * in Param.
 */
#include "screens/mru/mru_bloc.h"

#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "screens/mru/mru_bloc_model.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/card_pliabil.h"
#include "widgets/meniu_actiuni.h"
#include "widgets/tema.h"
#include "screens/mru/mru_ui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Both halves are made here with the same row height, heading height and scroll mode, since any
// difference would put the rows of one view out of line with those of the other.
QTableView *vedereBloc(MruBlocModel *model, QWidget *parent, const QString &nume)
{
    auto *v = new QTableView(parent);
    v->setObjectName(nume);
    v->setModel(model);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // _reafiseaza compares the row count times this height with the visible area, so rows must not
    // resize to their contents.
    v->verticalHeader()->setDefaultSectionSize(machete::kInaltimeRand);
    v->horizontalHeader()->setFixedHeight(72);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A narrow padding: with the style's margins "Rând" did not fit its 48-wide column.
    v->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:11pt;padding:0 2px;"_s));
    // The hidden bar still holds the scroll position; _corp ties it to the other view's bar and to
    // the separate visible one.
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(true);
    // Without tracking, `entered` would fire only with a mouse button pressed, and the row tint
    // would not follow the pointer.
    v->setMouseTracking(true);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->setFrameShape(QFrame::NoFrame);
    return v;
}

// The categories' heading: each category's number and label across its two columns (up to
// three lines), over a darker strip with "urban" and "rural". Each section paints its half of
// the shared label, clipped to itself, so a category split by the scroll edge still reads.
class AntetCategoriiBloc final : public QHeaderView
{
public:
    explicit AntetCategoriiBloc(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // This heading replaces the one vedereBloc has set up, so its height and resize mode are
        // given again; 72 must match the left view's heading, or the rows start at different
        // heights.
        setFixedHeight(72);
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        static constexpr int kBanda = 22;
        const auto cm = MruBlocModel::categorieColoana(logicalIndex);
        const QStringList parti = model()->headerData(logicalIndex, Qt::Horizontal).toString().split(u'\n');
        // A fixed column has no category, and a heading without a line break lacks the area's
        // name; neither is painted here. The model's text has the form "1. label", a line break,
        // then "urban" or "rural".
        if (!rect.isValid() || !cm || parti.size() < 2)
            return;
        painter->save();
        painter->setClipRect(rect);
        painter->fillRect(rect, QColor(0x0D, 0x47, 0xA1));
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(11);
        painter->setFont(f);
        painter->setPen(Qt::white);
        const int w = rect.width();
        // Both halves work out the same rectangle, which needs the two columns to be equally wide.
        // With 86-wide sections, the urban one at 172 starts there and the rural one at 258 goes
        // back 86, so both lay the text out over 172 wide from 172 and the clip keeps each one's
        // half.
        const QRect eticheta(cm->second == 1 ? rect.left() : rect.left() - w, rect.top(), 2 * w,
                             rect.height() - kBanda);
        painter->drawText(eticheta.adjusted(8, 2, -8, -2), Qt::AlignCenter | Qt::TextWordWrap, parti.first());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: for a section from
        // 0 with height 72, bottom is 71 and the strip starts at 50, leaving exactly 22.
        const QRect banda(rect.left(), rect.bottom() - kBanda + 1, w, kBanda);
        painter->fillRect(banda, QColor(0x0A, 0x36, 0x7A));
        painter->drawText(banda.adjusted(8, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, parti.at(1));
        // Only the urban half draws the line, so it parts one category from the next and not the
        // two areas of one category.
        if (cm->second == 1) {
            painter->setPen(QColor(0x90, 0xCA, 0xF9));
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
        }
        painter->restore();
    }
};

} // namespace

MruBloc::MruBloc(Param p, QWidget *parent) : QWidget(parent), m_p(std::move(p))
{
    setObjectName(u"mruBloc"_s);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const QString titlu = m_p.totaluriMachetei ? json::text(m_p.bloc, u"titlu") : machete::titluBloc(m_p.bloc);
    const QString subtitlu =
        m_p.totaluriMachetei ? machete::subtitluTotaluri(m_p.randuri) : machete::subtitluBloc(m_p.randuri);
    m_card = new kit::CardPliabil(titlu, subtitlu, [this](QWidget *parinte) { return _corp(parinte); }, false, this);
    if (m_p.totaluriMachetei) {
        m_card->setStyleSheet(u"#cardPliabil { background: #FFF8E1; border: 1px solid #E0E0E0; border-radius: 6px; }"_s);
        kit::fontLaMarime(m_card->titlu(), 13, kit::Greutate::bold);
    } else {
        kit::fontLaMarime(m_card->titlu(), 13);
        m_card->setStyleSheet(u"#cardPliabil { border: 1px solid #E0E0E0; border-radius: 6px; }"_s);
        auto *copiaza = new QPushButton(mru_ui::icon(u"content_copy"_s), machete::etichetaCopiere(m_p.bloc));
        copiaza->setObjectName(u"copiazaBloc"_s);
        copiaza->setFlat(true);
        // The copied text is the block's own "tsv" from the reply, not what the table shows, so
        // the switch for rows with 0 does not change it. It also works while the card is folded.
        connect(copiaza, &QPushButton::clicked, this, [this] {
            if (m_p.copiaza)
                m_p.copiaza(json::text(m_p.bloc, u"tsv"), machete::locCopiere(m_p.bloc, m_p.foaie));
        });
        m_card->setCapat(copiaza);
        m_card->setFaraSageata(true);
    }
    m_card->subtitlu()->setStyleSheet(QString());
    kit::ton(m_card->subtitlu(), kit::Ton::secundar);
    kit::fontLaMarime(m_card->subtitlu(), 11.5);
    col->addWidget(m_card);
    m_card->setDeschis(m_p.deschis);
}

MruBloc::~MruBloc() = default;

// Builds the card's body. The signals are connected before the closing _reafiseaza, so the range
// set by the first rows already reaches the visible bar.
QWidget *MruBloc::_corp(QWidget *parent)
{
    auto *corp = new QWidget(parent);
    auto *col = new QVBoxLayout(corp);
    col->setContentsMargins(8, 0, 8, 8);
    const int cuDate = machete::randuriCuDate(m_p.randuri);
    // The switch is made only when some row has no data, and never for the template's totals;
    // m_comutator may therefore stay null, which _reafiseaza checks.
    if (!m_p.totaluriMachetei && cuDate < m_p.randuri.size()) {
        m_comutator = new QPushButton(corp);
        m_comutator->setObjectName(u"comutaZero"_s);
        m_comutator->setFlat(true);
        connect(m_comutator, &QPushButton::clicked, this, [this] {
            m_cuZero = !m_cuZero;
            _reafiseaza();
        });
        col->addWidget(m_comutator, 0, Qt::AlignLeft);
    }
    m_gol = new QLabel(u"Toate rândurile blocului sunt 0."_s, corp);
    m_gol->setObjectName(u"blocGol"_s);
    col->addWidget(m_gol);

    m_tabel = new QWidget(corp);
    auto *rand = new QHBoxLayout(m_tabel);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(0);
    m_model = new MruBlocModel(m_p.categorii, this);
    m_stanga = vedereBloc(m_model, m_tabel, u"blocStanga"_s);
    m_dreapta = vedereBloc(m_model, m_tabel, u"blocDreapta"_s);
    // A table keeps its column widths and hidden columns in its horizontal heading, so the heading
    // must be replaced before the loop below sets them.
    m_dreapta->setHorizontalHeader(new AntetCategoriiBloc(m_dreapta));
    m_stanga->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept on even when all categories fit, because _reafiseaza always adds the bar's height to
    // this view.
    m_dreapta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_stanga->setColumnHidden(c, c >= MruBlocModel::NB_FIXE);
        m_dreapta->setColumnHidden(c, c < MruBlocModel::NB_FIXE);
        if (c >= MruBlocModel::NB_FIXE)
            m_dreapta->setColumnWidth(c, kLatimeCategorie / 2);
    }
    m_stanga->setColumnWidth(MruBlocModel::ColRand, 48);
    m_stanga->setColumnWidth(MruBlocModel::ColEticheta, 290);
    m_stanga->setColumnWidth(MruBlocModel::ColTotal, 80);
    // The three widths above add up to kLatimeFixa: 48 + 290 + 80 = 418. Change a column and the
    // constant together, or the frozen part gets cut or shows a gap.
    m_stanga->setFixedWidth(kLatimeFixa);
    m_stanga->setStyleSheet(u"QTableView { border-right: 1.5px solid #BDBDBD; }"_s);
    rand->addWidget(m_stanga, 0, Qt::AlignTop);
    // No wider than its categories: a card wider than the table leaves its room after the bar,
    // not as a blank band inside the table.
    m_dreapta->setMaximumWidth(int(m_p.categorii.size()) * kLatimeCategorie + 2 * m_dreapta->frameWidth());
    rand->addWidget(m_dreapta, 1, Qt::AlignTop);
    // The one visible vertical bar follows the frozen part.
    m_derulare = new QScrollBar(Qt::Vertical, m_tabel);
    m_derulare->setObjectName(u"derulareBloc"_s);
    rand->addWidget(m_derulare);
    rand->addStretch(0);
    QScrollBar *vs = m_stanga->verticalScrollBar();
    QScrollBar *vd = m_dreapta->verticalScrollBar();
    // Either view can be scrolled by the wheel, so each one's bar passes its value on to the
    // other.
    connect(vs, &QScrollBar::valueChanged, this, [this, vs, vd] { _sincronizeaza(vs, vd); });
    connect(vd, &QScrollBar::valueChanged, this, [this, vs, vd] { _sincronizeaza(vd, vs); });
    connect(vs, &QScrollBar::rangeChanged, m_derulare, [this](int min, int max) {
        m_derulare->setRange(min, max);
        m_derulare->setVisible(max > min);
    });
    // The visible bar is tied to the left view both ways; this ends by itself, since setting a
    // value the bar already has emits nothing. The right view follows through the left one.
    connect(vs, &QScrollBar::valueChanged, m_derulare, &QScrollBar::setValue);
    connect(m_derulare, &QScrollBar::valueChanged, vs, &QScrollBar::setValue);
    for (QTableView *v : {m_stanga, m_dreapta}) {
        connect(v, &QTableView::entered, this, [this](const QModelIndex &i) { m_model->setActiv(i.row()); });
        // Leave events arrive at the viewport, not at the table, so the filter goes there.
        v->viewport()->installEventFilter(this);
        connect(v, &QTableView::customContextMenuRequested, this, [this, v](const QPoint &pos) { _meniuLa(v, pos); });
    }
    col->addWidget(m_tabel);
    _reafiseaza();
    return corp;
}

// Runs when the body is built, when the switch is pressed and at each show. The model is reset
// each time, which also clears the tinted row.
void MruBloc::_reafiseaza()
{
    const QList<QJsonObject> afisate = machete::randuriAfisate(m_p.randuri, m_cuZero, m_p.totaluriMachetei);
    m_model->setRanduri(afisate);
    if (m_comutator)
        m_comutator->setText(m_cuZero ? u"Arată doar rândurile cu date"_s : u"Arată și rândurile cu 0"_s);
    m_gol->setVisible(afisate.isEmpty());
    m_tabel->setVisible(!afisate.isEmpty());
    const int fereastra = window() ? window()->height() : 800;
    const int h = machete::inaltimeZona(fereastra, int(afisate.size()));
    // The heading band, the rows' area and the horizontal bar under the categories.
    const int bara = m_dreapta->horizontalScrollBar()->sizeHint().height();
    // The frozen part has no bar of its own: its rows' area is as tall as the categories', so
    // both scroll over the same range and stay in line down to the last row.
    m_stanga->setFixedHeight(72 + h);
    m_dreapta->setFixedHeight(72 + h + bara);
    // Set here as well as on rangeChanged, which stays silent when new rows leave the range as it
    // was.
    m_derulare->setVisible(int(afisate.size()) * machete::kInaltimeRand > h);
}

// The table's height depends on the window's, so it is worked out again at each show; a card never
// unfolded has no model and nothing to size.
void MruBloc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_model)
        _reafiseaza();
}

// Setting `la` emits its own valueChanged, which calls back here with the bars swapped; the flag
// stops that call. If `la` has a shorter range and clamps 40 to 30, the flag also keeps the 30
// from being written back to `de`.
void MruBloc::_sincronizeaza(QScrollBar *de, QScrollBar *la)
{
    if (m_sincronizare || de->value() == la->value())
        return;
    m_sincronizare = true;
    la->setValue(de->value());
    m_sincronizare = false;
}

bool MruBloc::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::Leave && m_model
        && (obj == m_stanga->viewport() || obj == m_dreapta->viewport())) {
        // `entered` tells only of cells reached, so without this the last row would stay tinted
        // after the pointer has left.
        m_model->setActiv(std::nullopt);
    }
    return QWidget::eventFilter(obj, event);
}

void MruBloc::_meniuLa(QTableView *view, const QPoint &pos)
{
    const QModelIndex i = view->indexAt(pos);
    if (!i.isValid())
        return;
    std::optional<int> cat;
    std::optional<int> mediu;
    // Hidden columns keep their model numbers, so the column means the same in both views: 5 gives
    // category 2, urban, while 0 to 2 leave both values empty and the menu offers only whole-row
    // actions.
    if (const auto cm = MruBlocModel::categorieColoana(i.column())) {
        cat = cm->first;
        mediu = cm->second;
    }
    if (QMenu *m = meniu(view->viewport()->mapToGlobal(pos), i.row(), cat, mediu))
        m->popup(view->viewport()->mapToGlobal(pos));
}

// Returns null when the host gave no drill-down or the position is outside the rows shown.
// Otherwise the caller pops the menu up, and it deletes itself on closing.
QMenu *MruBloc::meniu(const QPoint &global, int pozitie, std::optional<int> cat, std::optional<int> mediu)
{
    Q_UNUSED(global)
    if (!m_p.sursa && !m_p.detaliuT4)
        return nullptr;
    if (!m_model || pozitie < 0 || pozitie >= m_model->rowCount())
        return nullptr;
    // The actions carry the row's number from its JSON, not its position, so they stay right even
    // if the rows shown change while the menu is open.
    const int rand = machete::numar(m_model->rand(pozitie).value(u"rand"_s));
    auto *m = new kit::MeniuActiuni(this);
    m->setIntrari(48, 18);
    m->setObjectName(u"meniuBloc"_s);
    m->setAttribute(Qt::WA_DeleteOnClose);
    const QString nr = QString::number(rand);
    if (m_p.sursa && cat && mediu) {
        // Categories count from 1 and the list from 0; a number outside the list gives an empty
        // label instead of a bad access.
        const QString eticheta = *cat >= 1 && *cat <= m_p.categorii.size() ? m_p.categorii.at(*cat - 1) : QString();
        const QString text = u"Celula „"_s + QString::number(*cat) + u". "_s + eticheta + u" — "_s
                             + (*mediu == 1 ? u"urban"_s : u"rural"_s) + u"”: unitățile și cadrele didactice"_s;
        connect(m->addAction(mru_ui::icon(u"grid_on"_s), text), &QAction::triggered, this,
                [this, rand, cat, mediu] { m_p.sursa(rand, cat, mediu); });
    }
    if (m_p.sursa) {
        connect(m->addAction(mru_ui::icon(u"groups"_s),
                             u"Rândul "_s + nr + u": unitățile și cadrele didactice (toate coloanele)"_s),
                &QAction::triggered, this, [this, rand] { m_p.sursa(rand, std::nullopt, std::nullopt); });
    }
    if (m_p.detaliuT4) {
        connect(m->addAction(mru_ui::icon(u"checklist"_s),
                             u"Rândul "_s + nr + u": verificare cu încadrarea de acum (machetă / încadrare)"_s),
                &QAction::triggered, this, [this, rand] { m_p.detaliuT4(rand); });
    }
    return m;
}
