/*
 * Loads a class's observations, shows them as a filterable table of counts per pupil, opens one
 * pupil's observations in a dialog and produces a PDF report. The loaded data and the filter
 * choices live in members; each choice only stores its value and calls _deseneaza, which
 * aggregates again and rebuilds the bar and the table without a new request. _load and _raportPdf
 * are coroutines, so after a wait they check that the view still exists before they touch it. The
 * delegate in this file paints the figures and finds their tooltips from one shared layout.
 */
#include "screens/diriginte/situatie_elevi_view.h"

#include "core/ceas.h"
#include "core/diriginte/situatie_elevi_model.h"
#include "platform/pdf/imagini_emoji.h"
#include "platform/system/background_task.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/pdf_preview_dialog.h"
#include "screens/diriginte/diriginte_ui.h"
#include "screens/diriginte/raport_consiliu_dialog.h"
#include "services/situatie_elevi_pdf_service.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// These three colours mark the kinds in the table, the filter segments, the totals and the detail
// dialog, so a change here reaches them all.
const QColor kVerdeSituatie{0x2E, 0x7D, 0x32};
const QColor kRosuSituatie{0xC6, 0x28, 0x28};
const QColor kGriSituatie{0x61, 0x61, 0x61};

// The values are cast to page indexes of m_stack, so their order must match the order in which the
// constructor fills it: loading and error first, the data page last.
enum class PaginaSituatie { Incarcare, Eroare, Date };

// The count cells: the three figures side by side in their colours, bold, each with its own
// tooltip. The "Elev" cell: the name (medium, grey and struck through for a pupil who has
// left) and under it the class line in grey 11 points, never struck through.
class CifreDelegateSituatie final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant cifre = index.data(SituatieEleviModel::RolCifre);
        const QString sub = index.data(SituatieEleviModel::RolSubLinie).toString();
        const bool elevCuSub = index.column() == SituatieEleviModel::ColElev && !sub.isEmpty();
        // Cells with neither a class line nor figures go to the standard painting, for example the
        // row number or a name without a class line.
        if (!elevCuSub && (index.column() < SituatieEleviModel::ColTotal || !cifre.isValid())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background and selection, without any text of its own.
        QStyleOptionViewItem fond = option;
        initStyleOption(&fond, index);
        // The name is taken before the text is cleared: the style draws only the background from
        // this option, and the name is drawn by hand further down.
        const QString nume = fond.text;
        fond.text.clear();
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &fond, painter, w);
        // The painter is shared with the cells painted next, so the font and the pen set here must
        // not leak out.
        painter->save();
        if (elevCuSub) {
            const QRect r = option.rect.adjusted(4, 2, -4, -2);
            const QFontMetrics fmNume(fond.font);
            // Built from option.font and not from fond.font: initStyleOption puts the model's own
            // font, with any strike-through, only into the copy, and the class line must not
            // inherit it.
            const QFont mic = kit::fontLaMarime(option.font, 11);
            const QFontMetrics fmSub(mic);
            // Centres the two lines as one block. In a space 40 pixels high, with a name line of
            // 16 and a class line of 14, the block starts (40 - 30) / 2 = 5 pixels below the top.
            const int sus = r.top() + (r.height() - fmNume.height() - fmSub.height()) / 2;
            painter->setFont(fond.font);
            painter->setPen(fond.palette.color(QPalette::Text));
            painter->drawText(QRect(r.left(), sus, r.width(), fmNume.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              fmNume.elidedText(nume, Qt::ElideRight, r.width()));
            painter->setFont(mic);
            painter->setPen(QColor(0x75, 0x75, 0x75));
            painter->drawText(QRect(r.left(), sus + fmNume.height(), r.width(), fmSub.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, fmSub.elidedText(sub, Qt::ElideRight, r.width()));
        } else {
            const QFont f = fontCifre(option, index);
            painter->setFont(f);
            const QColor culori[3]{kVerdeSituatie, kRosuSituatie, kGriSituatie};
            // The places come from the function that helpEvent also uses, so a tooltip belongs to
            // the figure actually drawn under the pointer.
            for (const auto &[fel, numar, loc] : locuriCifre(option, index)) {
                painter->setPen(culori[fel]);
                painter->drawText(loc, Qt::AlignVCenter | Qt::AlignLeft, QString::number(numar));
            }
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == SituatieEleviModel::ColElev && !index.data(SituatieEleviModel::RolSubLinie).toString().isEmpty()) {
            const QFont mic = kit::fontLaMarime(option.font, 11);
            // With a base height of 24 and a class line of 14 the row asks for 24 + 14 + 8 = 46
            // pixels; the limits of 36 and 60 apply only outside that range.
            return {s.width() + 12, std::clamp(s.height() + QFontMetrics(mic).height() + 8, 36, 60)};
        }
        // A base height of 24 gives 32, which is raised to 36, the same minimum the table's
        // vertical header has.
        return {s.width() + 12, std::clamp(s.height() + 8, 36, 52)};
    }

    // A figure's tooltip, by the figure under the pointer.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || index.column() < SituatieEleviModel::ColTotal
            || !index.data(SituatieEleviModel::RolCifre).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        for (const auto &[fel, numar, loc] : locuriCifre(option, index)) {
            if (loc.contains(event->pos())) {
                QToolTip::showText(event->globalPos(), SituatieEleviModel::textCifra(fel, numar), view, loc);
                return true;
            }
        }
        // The pointer is in a count cell but on no figure. A tooltip left from a neighbouring
        // figure is hidden, and returning true keeps the standard tooltip handling out.
        QToolTip::hideText();
        event->ignore();
        return true;
    }

    // One visible figure of a cell: its kind, its value and the rectangle that serves both for
    // drawing and for hit testing.
    struct LocCifra
    {
        int fel;   // 0 positive, 1 negative, 2 messages
        int numar;
        QRect loc;
    };
    // Painting and measuring must both take the font from here; with different fonts the
    // rectangles would no longer fit the digits.
    static QFont fontCifre(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        return kit::fontLaMarime(option.font, index.column() == SituatieEleviModel::ColTotal ? 14 : 13,
                                 kit::Greutate::bold);
    }
    // Where each figure that is not 0 stands in its cell.
    static QList<LocCifra> locuriCifre(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        const QVariantList n = index.data(SituatieEleviModel::RolCifre).toList();
        QList<LocCifra> out;
        // Anything but a list of exactly three counts yields no figures, so the indexes below stay
        // in range.
        if (n.size() != 3)
            return out;
        const QFontMetrics fm(fontCifre(option, index));
        int x = option.rect.left() + 3;
        // A zero takes no room, but the kind stays the index in the list, so the colours do not
        // shift. For 2, 0, 5 with digits 8 pixels wide, the 2 gets 14 pixels from left + 3 and the
        // 5 follows at left + 17 as kind 2.
        for (int i = 0; i < 3; ++i) {
            const int v = n.at(i).toInt();
            if (v == 0)
                continue;
            const int latime = fm.horizontalAdvance(QString::number(v)) + 6;
            out.append({i, v, QRect(x, option.rect.top(), latime, option.rect.height())});
            x += latime;
        }
        return out;
    }
};

QLabel *textSituatie(const QString &text, QWidget *parent, int puncte = 10, const QString &stil = {})
{
    auto *l = new QLabel(text, parent);
    // Plain text keeps Qt from reading a name or a subject that contains markup characters as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(l, puncte);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

QString hexSituatie(const QColor &c)
{
    return c.name();
}

QColor culoareTip(const QString &tip)
{
    // Any type other than the two named ones, an empty one included, is shown in grey like a
    // message.
    return tip == u"pozitiv"_s ? kVerdeSituatie : tip == u"negativ"_s ? kRosuSituatie : kGriSituatie;
}

// A small ring turning on the report button while the report is made.
QIcon inelProgres(int unghi)
{
    QPixmap p(18, 18);
    // A new pixmap has undefined content, so it is cleared before the arc is drawn on it.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree and anticlockwise, so the minus sign makes the ring
    // turn clockwise as the angle grows. At 30 degrees the arc starts at -480 and spans 270 * 16 =
    // 4320, three quarters of a circle.
    painter.drawArc(QRectF(2, 2, 14, 14), -unghi * 16, 270 * 16);
    return QIcon(p);
}

} // namespace

// Builds the row of coloured figures outside the table. It returns null when all three counts are
// zero, so the caller must test the result before adding it to a layout.
QWidget *cifreSituatie(const Numarare &n, QWidget *parent, int marime)
{
    if (n.total() == 0)
        return nullptr;
    auto *w = new QWidget(parent);
    w->setObjectName(u"cifreSituatie"_s);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const std::pair<int, std::pair<QColor, QString>> parti[3]{{n.pozitive, {kVerdeSituatie, u" pozitive"_s}},
                                                            {n.negative, {kRosuSituatie, u" negative"_s}},
                                                            {n.mesaje, {kGriSituatie, u" mesaje"_s}}};
    // Only the kinds that occur get a label: counts of 3, 0 and 1 give two labels, a green 3 and a
    // grey 1.
    for (const auto &[v, fel] : parti) {
        if (v == 0)
            continue;
        auto *l = new QLabel(QString::number(v), w);
        kit::textInCuloare(l, QColor(hexSituatie(fel.first)));
        l->setStyleSheet(u"font-weight:bold;font-size:%1px;padding:0 3px;"_s.arg(marime));
        l->setToolTip(QString::number(v) + fel.second);
        h->addWidget(l);
    }
    return w;
}

SituatieEleviView::SituatieEleviView(IncarcatorDate date, IncarcatorAntet antet, QString eticheta, QWidget *parent)
    : QWidget(parent)
    , m_incarcatorDate(std::move(date))
    , m_incarcatorAntet(std::move(antet))
    , m_eticheta(std::move(eticheta))
{
    setObjectName(u"situatieEleviView"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);
    // Adds its pages before the data page below, which fixes the indexes used by PaginaSituatie;
    // the callback starts a new load.
    m_textEroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { _reincarcaFundal(); }).text;

    auto *date2 = new QWidget(m_stack);
    auto *v = new QVBoxLayout(date2);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_locBara = new QVBoxLayout;
    v->addLayout(m_locBara);
    m_corp = new QStackedWidget(date2);
    m_model = new SituatieEleviModel(this);
    m_tabel = new QTableView(m_corp);
    m_tabel->setObjectName(u"tabelSituatie"_s);
    m_tabel->setModel(m_model);
    // The table does not take ownership of a delegate, so the table is also given as its parent to
    // have it deleted.
    m_tabel->setItemDelegate(new CifreDelegateSituatie(m_tabel));
    m_tabel->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabel->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->setWordWrap(true);
    m_tabel->verticalHeader()->hide();
    m_tabel->verticalHeader()->setMinimumSectionSize(36);
    m_tabel->verticalHeader()->setDefaultSectionSize(44);
    m_tabel->horizontalHeader()->setFixedHeight(44);
    m_tabel->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"padding:2px 9px;font-size:12px;font-weight:600;"_s));
    m_tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabel->setShowGrid(false);
    // A click on a row, or Enter on the current one, opens the pupil's detail.
    connect(m_tabel, &QTableView::clicked, this, [this](const QModelIndex &index) { _detaliiRand(index); });
    // Lets eventFilter see the key presses before the table handles them.
    m_tabel->installEventFilter(this);
    m_corp->addWidget(m_tabel);
    m_gol = textSituatie(QString(), m_corp, 11, u"color:#616161;"_s);
    m_gol->setObjectName(u"faraElevi"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    m_gol->setWordWrap(true);
    m_corp->addWidget(m_gol);
    v->addWidget(m_corp, 1);
    m_stack->addWidget(date2);

    m_inel = new QTimer(this);
    m_inel->setInterval(80);
    // A step of 30 degrees every 80 milliseconds makes a full turn in 12 ticks, about one second.
    // The button is read from the member at each tick, because every redraw of the bar replaces
    // it.
    connect(m_inel, &QTimer::timeout, this, [this] {
        m_unghiInel = (m_unghiInel + 30) % 360;
        if (m_butonRaport)
            m_butonRaport->setIcon(inelProgres(m_unghiInel));
    });

    _reincarcaFundal();
}

SituatieEleviView::~SituatieEleviView() = default;

// Starts a load without waiting for it; the constructor, the error page and the reload button all
// come through here.
void SituatieEleviView::_reincarcaFundal()
{
    // The view is passed as a parameter, not captured: a parameter is copied into the coroutine's
    // frame, while the captures of this temporary lambda would be gone after the first suspension.
    // The catch keeps an exception from leaving a task that nobody awaits.
    [](QPointer<SituatieEleviView> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_load();
        } catch (...) {
        }
    }(this);
}

QCoro::Task<> SituatieEleviView::_load()
{
    // Each load takes the next number, and after the wait only the newest may write its result. If
    // a reload starts while load 1 is waiting, m_cerere becomes 2 and the answer to load 1 finds 1
    // != 2 and leaves.
    const quint64 cerere = ++m_cerere;
    m_incarcare = true;
    m_eroare.reset();
    _deseneaza();
    // Taken before the first wait, because the view may be destroyed while the request is running
    // and its members must not be read then.
    QPointer<SituatieEleviView> self(this);
    try {
        QJsonObject brut = co_await m_incarcatorDate();
        if (!self || cerere != m_cerere)
            co_return;
        // Parsed into a local first, so an exception here leaves the previous data in the members
        // whole. The class names are read from the raw object before it is moved away.
        SituatieDate date = SituatieDate::fromJson(brut);
        m_clase = situatie_raport::numeClase(brut);
        m_brut = std::move(brut);
        m_situatie = std::move(date);
    } catch (const std::exception &e) {
        if (!self || cerere != m_cerere)
            co_return;
        m_eroare = situatie_raport::textEroareIncarcare(e);
    }
    // Reached after success and after an error alike; an outdated load has already returned, so it
    // cannot end the loading state of a newer one.
    m_incarcare = false;
    _deseneaza();
    Q_EMIT incarcat();
}

void SituatieEleviView::alegePerioada(const QString &cheie)
{
    // Only the key is kept. _deseneaza and _detaliiRand turn it into a period when they need one,
    // from a list computed at that moment.
    m_cheiePerioada = cheie;
    _deseneaza();
}

void SituatieEleviView::alegeTip(const QString &tip)
{
    m_tip = tip;
    _deseneaza();
}

void SituatieEleviView::alegeColoana(std::optional<QString> coloana)
{
    // No value means all subjects.
    m_coloana = std::move(coloana);
    _deseneaza();
}

void SituatieEleviView::alegeMinNegative(int minim)
{
    // Zero means no threshold, so it also selects the text shown for an empty class.
    m_minNegative = minim;
    _deseneaza();
}

void SituatieEleviView::alegeDupaNegative(bool da)
{
    m_dupaNegative = da;
    _deseneaza();
}

// Redraws the whole view from the members and can be called after any change of state. Loading is
// tested first, then the error, so older data that is still held does not show through either of
// them.
void SituatieEleviView::_deseneaza()
{
    if (m_incarcare) {
        m_stack->setCurrentIndex(int(PaginaSituatie::Incarcare));
        return;
    }
    if (m_eroare || !m_situatie) {
        m_textEroare->setText(m_eroare.value_or(QString()));
        m_stack->setCurrentIndex(int(PaginaSituatie::Eroare));
        return;
    }
    // Computed again at each redraw, as the list depends on the current time as well as on the
    // modules.
    const QList<Perioada> perioade = perioadeSituatie(m_situatie->module, ceas::acum());
    const Perioada perioada = situatie_raport::perioadaAleasa(perioade, m_cheiePerioada);
    const QStringList coloane = coloaneSituatie(*m_situatie, perioada);
    // A column the period does not have is dropped, not kept as an empty filter.
    if (m_coloana && !coloane.contains(*m_coloana))
        m_coloana.reset();
    // Built only after the check above may have reset the column, so the filter, the bar and the
    // table columns agree.
    const FiltruSituatie filtru{perioada, m_tip, m_coloana, m_minNegative, m_dupaNegative};
    QList<RandSituatie> randuri = agregaSituatie(*m_situatie, filtru);
    // Summed from the filtered rows, so pupils left out by the threshold do not count in the bar's
    // totals.
    Numarare totaluri;
    for (const RandSituatie &r : randuri) {
        totaluri.pozitive += r.total.pozitive;
        totaluri.negative += r.total.negative;
        totaluri.mesaje += r.total.mesaje;
    }

    // The old bar is removed and a new one built from the current choices, which is why the bar's
    // widgets keep no state of their own.
    kit::goleste(m_locBara);
    m_locBara->addWidget(_bara(perioade, perioada, coloane, totaluri, m_stack->widget(int(PaginaSituatie::Date))));

    // Asked before the rows are moved into the model on the next line; afterwards the list no
    // longer tells whether there were any.
    const bool areRanduri = !randuri.isEmpty();
    // With a subject chosen the table has that single subject column; otherwise it has one for
    // each subject of the period.
    m_model->seteaza(std::move(randuri), m_coloana ? QStringList{*m_coloana} : coloane);
    if (areRanduri) {
        QHeaderView *antet = m_tabel->horizontalHeader();
        antet->resizeSection(SituatieEleviModel::ColNr, 48);
        antet->resizeSection(SituatieEleviModel::ColElev, 240);
        antet->resizeSection(SituatieEleviModel::ColTotal, 90);
        // The number of subject columns changes with the period and the filter, so the widths are
        // set again after each change of the model.
        for (int c = SituatieEleviModel::NrColoaneFixe; c < m_model->columnCount(); ++c)
            antet->resizeSection(c, 110);
        // Must come after the widths are set, since the height of wrapped text depends on them.
        m_tabel->resizeRowsToContents();
        m_corp->setCurrentWidget(m_tabel);
    } else {
        // Without a threshold an empty table means that there are no pupils; with one it means
        // that nobody reaches it, and the text names the number.
        m_gol->setText(m_minNegative == 0 ? u"Nu există elevi în clasă."_s
                                          : u"Niciun elev nu are cel puțin "_s + QString::number(m_minNegative)
                                                + u" observații negative în perioada aleasă."_s);
        m_corp->setCurrentWidget(m_gol);
    }
    m_stack->setCurrentIndex(int(PaginaSituatie::Date));
}

// Builds the filter bar: the period chips, then the other filters with the reload and report
// buttons, then the totals. It reads the choices from the members, and its signals call the
// methods that store a new choice and redraw.
QWidget *SituatieEleviView::_bara(const QList<Perioada> &perioade, const Perioada &aratata,
                                  const QStringList &coloane, const Numarare &totaluri, QWidget *parent)
{
    auto *bara = new QFrame(parent);
    bara->setObjectName(u"baraSituatie"_s);
    kit::suprafata(bara, kit::Suprafata::pagina);
    auto *v = new QVBoxLayout(bara);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(6);

    auto *rand1 = new QWidget(bara);
    auto *f1 = new kit::FlowLayout(rand1, 6);
    auto *lp = textSituatie(u"Perioada:"_s, rand1);
    QFont fp = lp->font();
    fp.setWeight(QFont::DemiBold);
    lp->setFont(fp);
    f1->addWidget(lp);
    for (const Perioada &p : perioade) {
        auto *chip = new QPushButton(p.eticheta(), rand1);
        chip->setObjectName(u"chipPerioada"_s);
        chip->setProperty("cheie", p.cheie());
        chip->setCheckable(true);
        // Compared with the period actually shown rather than with the stored key, so the checked
        // chip matches the table.
        chip->setChecked(p.cheie() == aratata.cheie());
        kit::varianta(chip, kit::Varianta::cip);
        connect(chip, &QPushButton::clicked, this, [this, cheie = p.cheie()] { alegePerioada(cheie); });
        f1->addWidget(chip);
    }
    v->addWidget(rand1);

    auto *rand2 = new QWidget(bara);
    auto *f2 = new kit::FlowLayout(rand2, 6);
    auto *tipuri = new QWidget(rand2);
    auto *th = new QHBoxLayout(tipuri);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(0);
    // A button group is exclusive by default, so checking one segment releases the others.
    auto *grup = new QButtonGroup(tipuri);
    const struct
    {
        QString tip, text, icon;
        QColor culoare;
    } segmente[]{{u"toate"_s, u"Toate"_s, QString(), {}},
                 {u"negativ"_s, u"Negative"_s, u"thumb_down"_s, kRosuSituatie},
                 {u"pozitiv"_s, u"Pozitive"_s, u"thumb_up"_s, kVerdeSituatie},
                 {u"mesaj"_s, u"Mesaje"_s, u"chat_bubble_outline"_s, kGriSituatie}};
    for (const auto &s : segmente) {
        auto *b = new QToolButton(tipuri);
        b->setObjectName(u"tip_"_s + s.tip);
        b->setText(s.text);
        if (!s.icon.isEmpty())
            b->setIcon(kit::pictograma(s.icon, s.culoare, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setChecked(m_tip == s.tip);
        kit::varianta(b, kit::Varianta::cip);
        // One height in the row: the segments stand as tall as the drop-downs beside them (a
        // chip alone keeps the theme's lower height).
        b->setFixedHeight(40);
        grup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, tip = s.tip] { alegeTip(tip); });
        th->addWidget(b);
    }
    f2->addWidget(tipuri);

    auto *coloana = new QComboBox(rand2);
    coloana->setObjectName(u"coloana"_s);
    coloana->setPlaceholderText(u"Toate disciplinele"_s);
    coloana->addItem(u"Toate disciplinele"_s);
    for (const QString &c : coloane)
        coloana->addItem(c, c);
    // findData returns -1 for a subject that is not in the list, and the maximum turns that into
    // entry 0, all subjects.
    coloana->setCurrentIndex(m_coloana ? std::max(0, coloana->findData(*m_coloana)) : 0);
    connect(coloana, &QComboBox::activated, this, [this, coloana](int index) {
        // The first entry was added without data, so its value is invalid and becomes an empty
        // optional; the others carry the subject's name.
        const QVariant d = coloana->itemData(index);
        // Deferred: the choice rebuilds the bar that holds this drop-down.
        QTimer::singleShot(0, this, [this, d] { alegeColoana(d.isValid() ? std::optional<QString>(d.toString())
                                                                          : std::nullopt); });
    });
    f2->addWidget(coloana);

    auto *minim = new QComboBox(rand2);
    minim->setObjectName(u"minNegative"_s);
    minim->addItem(u"Toți elevii"_s, 0);
    for (int prag : situatie_raport::kPraguriNegative)
        minim->addItem(u"Cel puțin "_s + QString::number(prag) + u" negative"_s, prag);
    // A threshold that is not among the entries shows as the first one, all pupils.
    minim->setCurrentIndex(std::max(0, minim->findData(m_minNegative)));
    connect(minim, &QComboBox::activated, this, [this, minim](int index) {
        // The value is read now and captured by copy, so the deferred call does not need the
        // drop-down any more.
        const int v2 = minim->itemData(index).toInt();
        QTimer::singleShot(0, this, [this, v2] { alegeMinNegative(v2); });
    });
    f2->addWidget(minim);

    auto *ordine = new QComboBox(rand2);
    ordine->setObjectName(u"ordine"_s);
    // The entries carry the very value that alegeDupaNegative takes, so the handler does not
    // depend on their positions.
    ordine->addItem(u"Ordine alfabetică"_s, false);
    ordine->addItem(u"Cele mai multe negative întâi"_s, true);
    ordine->setCurrentIndex(m_dupaNegative ? 1 : 0);
    connect(ordine, &QComboBox::activated, this, [this, ordine](int index) {
        const bool da = ordine->itemData(index).toBool();
        QTimer::singleShot(0, this, [this, da] { alegeDupaNegative(da); });
    });
    f2->addWidget(ordine);

    QToolButton *reincarca = diriginte_ui::butonReincarca(rand2);
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setFixedSize(40, 40);
    connect(reincarca, &QToolButton::clicked, this, [this] { _reincarcaFundal(); });
    f2->addWidget(reincarca);

    auto *raport = new QPushButton(u"Raport PDF pentru consiliu"_s, rand2);
    raport->setObjectName(u"raportPdf"_s);
    kit::varianta(raport, kit::Varianta::plin);
    // The member is set before the update, which works on it. A bar rebuilt while a report is
    // being made thus gets a disabled button with the ring at its current angle.
    m_butonRaport = raport;
    _actualizeazaButonRaport();
    // The periods and the shown period are captured by value, so the report starts from what this
    // bar displays.
    connect(raport, &QPushButton::clicked, this, [this, perioade, aratata] {
        [](QPointer<SituatieEleviView> self, QList<Perioada> p, Perioada a) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_raportPdf(std::move(p), std::move(a));
            } catch (...) {
            }
        }(this, perioade, aratata);
    });
    f2->addWidget(raport);
    v->addWidget(rand2);

    auto *rand3 = new QWidget(bara);
    auto *f3 = new kit::FlowLayout(rand3, 6);
    f3->addWidget(diriginte_ui::statChip(u"thumb_up"_s, u"Pozitive"_s, QString::number(totaluri.pozitive),
                                         kVerdeSituatie, rand3));
    f3->addWidget(diriginte_ui::statChip(u"thumb_down"_s, u"Negative"_s, QString::number(totaluri.negative),
                                         kRosuSituatie, rand3));
    f3->addWidget(diriginte_ui::statChip(u"chat_bubble_outline"_s, u"Mesaje"_s, QString::number(totaluri.mesaje),
                                         kGriSituatie, rand3));
    auto *indiciu = textSituatie(u"Observațiile trimise de profesori elevilor clasei („Sugestii și feedback\"). "
                                 u"Clic pe un elev pentru detalii."_s,
                                 rand3, 12, u"color:#757575;"_s);
    indiciu->setWordWrap(true);
    f3->addWidget(indiciu);
    v->addWidget(rand3);
    return bara;
}

// Brings the button in line with m_generare, so it must be called after each change of that flag
// and each time the button is replaced. The timer runs only while a report is being made.
void SituatieEleviView::_actualizeazaButonRaport()
{
    if (!m_butonRaport)
        return;
    m_butonRaport->setEnabled(!m_generare);
    if (m_generare) {
        m_butonRaport->setIcon(inelProgres(m_unghiInel));
        m_inel->start();
    } else {
        m_inel->stop();
        m_butonRaport->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
    }
}

bool SituatieEleviView::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_tabel && event->type() == QEvent::KeyPress) {
        const int tasta = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter. Without a
        // current row the key goes on to the table.
        if ((tasta == Qt::Key_Return || tasta == Qt::Key_Enter) && m_tabel->currentIndex().isValid()) {
            _detaliiRand(m_tabel->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void SituatieEleviView::_detaliiRand(const QModelIndex &index)
{
    // The row is checked against the model's present list, and the data must be loaded, since both
    // are read below.
    if (!index.isValid() || !m_situatie || index.row() >= m_model->randuri().size())
        return;
    const QList<Perioada> perioade = perioadeSituatie(m_situatie->module, ceas::acum());
    _detalii(m_model->randuri().at(index.row()), situatie_raport::perioadaAleasa(perioade, m_cheiePerioada));
}

// Shows one pupil's observations for the given period. The returned pointer is valid only until
// the dialog closes, because the dialog then deletes itself.
QDialog *SituatieEleviView::_detalii(const RandSituatie &rand, const Perioada &perioada)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"detaliiElev"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(rand.elev.nume);
    auto *v = new QVBoxLayout(dialog);
    v->addWidget(diriginte_ui::titluDialog(rand.elev.nume, dialog, 14));
    auto *sub = new QHBoxLayout;
    QString linie = perioada.eticheta();
    if (m_coloana)
        linie += u" · "_s + *m_coloana;
    sub->addWidget(textSituatie(linie + u"  "_s, dialog, 13, u"color:#757575;"_s));
    // Null when the pupil has no observations to count; the line then holds only the period and
    // the subject.
    if (QWidget *cifre = cifreSituatie(rand.total, dialog))
        sub->addWidget(cifre);
    sub->addStretch();
    v->addLayout(sub);

    // A row per observation; the message is broken into lines, as the card cuts a long line.
    auto *lista = new kit::ListaCarduri(dialog);
    lista->setObjectName(u"observatiiElev"_s);
    lista->setFixedSize(620, 460);
    // Narrower than the list's 620 pixels, which leaves 120 for the rest of the card beside the
    // message.
    constexpr int kLatimeMesaj = 500;
    QList<kit::RandCard> randuri;
    randuri.reserve(rand.observatii.size());
    for (qsizetype i = 0; i < rand.observatii.size(); ++i) {
        const ObsSituatie &o = rand.observatii.at(i);
        kit::RandCard r;
        r.id = QVariant::fromValue(i);
        // An observation without an emoji gets the message icon, so each card has something in the
        // icon's place.
        if (o.emoji.isEmpty()) {
            r.icon = u"chat_bubble_outline"_s;
            r.culoareIcon = kGriSituatie;
        } else {
            r.textIcon = o.emoji;
            r.fondIcon = QColor(0xF5, 0xF5, 0xF5);
        }
        r.titlu = o.categorie;
        r.culoareTitlu = culoareTip(o.tip);
        r.titluBold = true;
        if (!o.mesaj.isEmpty())
            for (const QString &linie : kit::randuriLaLatime(o.mesaj, dialog->font(), kLatimeMesaj))
                r.linii.append({linie, QColor(0x21, 0x21, 0x21)});
        // The date (nothing when undated), the separator and the author.
        const QString data = o.data ? o.data->toString(u"dd.MM.yyyy HH:mm"_s) : QString();
        r.linii.append({data + u" · "_s + o.autor(), QColor(0x75, 0x75, 0x75)});
        randuri.append(std::move(r));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri(u"Nicio observație în perioada aleasă."_s);
    v->addWidget(lista);
    auto *butoane = kit::subsolDialog(dialog);
    butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole)->setObjectName(u"inchide"_s);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    v->addWidget(butoane);
    // open() returns at once and does not block, so the dialog must live on the heap and not in
    // this function.
    dialog->open();
    return dialog;
}

// Asks for the options, fetches the header, makes the PDF in the background and shows the preview.
// The periods are taken by value, so they live in the coroutine's frame across the waits.
QCoro::Task<> SituatieEleviView::_raportPdf(QList<Perioada> perioade, Perioada perioada)
{
    // Without data there is nothing to report, and while one report is being made a second is not
    // started.
    if (!m_situatie || m_generare)
        co_return;
    QPointer<SituatieEleviView> self(this);
    const QDate azi = ceas::azi();
    // A copy, because a reload during the waits can replace m_situatie; the dialog and the PDF
    // then still work on the same data.
    const SituatieDate date = *m_situatie;
    // The defaults follow the filters now set in the view. The subjects are asked for without a
    // period, since the dialog lets the dates be changed.
    auto *dialog = new RaportConsiliuDialog(
        situatie_raport::optiuniImplicite(date, perioada, m_coloana, m_minNegative, azi), perioade, date,
        coloaneSituatie(date, std::nullopt), this);
    // The dialog is a child of the view and can disappear with it during the wait, so both
    // pointers are tested afterwards.
    QPointer<RaportConsiliuDialog> d(dialog);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self || !d) {
        co_return;
    }
    // optiuni() returns a reference into the dialog, so the options are copied before the dialog
    // is handed over for deletion.
    const situatie_raport::OptiuniDialog optiuni = d->optiuni();
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;

    // Set only once the options are accepted; a cancelled dialog returns above and leaves the
    // button as it was.
    m_generare = true;
    _actualizeazaButonRaport();
    try {
        std::optional<SituatieAntet> antet;
        // A separate try, so a failed header request does not end in the outer catch, which gives
        // up the report.
        try {
            antet = co_await m_incarcatorAntet(m_brut);
        } catch (...) {
            antet.reset(); // the report goes on without a header
        }
        if (!self)
            co_return;
        const situatie_raport::AntetRaport cap = situatie_raport::antetRaport(m_clase, antet, optiuni.de);
        // The images are prepared before the background work starts and go into it as plain bytes.
        const QHash<QString, QByteArray> imagini = pdf::imaginiEmoji(SituatieEleviPdfService::emojiNecesare(date));
        const SituatieEleviPdfOptiuni pdfOptiuni = optiuni.optiuniPdf();
        // The lambda captures copies and not the view, so the work can finish even if the view is
        // closed meanwhile.
        auto lucru = platform::inBackground([cap, date, imagini, pdfOptiuni] {
            // An empty class name is replaced here only for the document; the file name and the
            // preview's title are built from the original value.
            return SituatieEleviPdfService::genereaza(cap.anScolar, cap.clasa.isEmpty() ? u"Clasa"_s : cap.clasa, date,
                                                      cap.diriginte, imagini, pdfOptiuni, cap.unitate);
        });
        const QByteArray bytes = co_await std::move(lucru);
        if (!self)
            co_return;
        const QString baza = situatie_raport::numeBaza(cap.clasa, optiuni.de, optiuni.panaLa);
        // The preview can call this later, so it holds a guarded pointer to the view and its own
        // copy of the file name and the bytes.
        platform::PdfPreviewDialog::PageAction actiune{
            u"Deschide PDF — salvare / tipărire"_s, u"Salvează documentul și îl deschide cu aplicația implicită"_s,
            [self, baza, bytes](platform::PdfPreviewDialog *preview) {
                if (self)
                    self->_salveazaSiDeschide(preview, baza, bytes);
            }};
        auto *preview = new platform::PdfPreviewDialog(
            bytes, situatie_raport::titluPreview(cap.clasa, optiuni.de, optiuni.panaLa), std::move(actiune), this);
        preview->setObjectName(u"previzualizareSituatie"_s);
        // The icon is set only if the button is found by its object name, so the preview also
        // works without one.
        if (auto *b = preview->findChild<QPushButton *>(u"actiune"_s))
            b->setIcon(kit::pictograma(u"open_in_new"_s, QColor(0x21, 0x21, 0x21), 18));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        m_previzualizare = preview;
        // Waits until the preview is closed. m_generare is cleared only after that, so the report
        // button stays disabled while the preview is open. The preview deletes itself on closing
        // and is not used after this line.
        co_await kit::raspunsDialog(preview);
    } catch (...) {
        // Failures of the generation or of the preview end here; the view may be gone by then, and
        // in that case there is nowhere to show the message.
        if (self)
            kit::snack(this, u"Raportul nu a putut fi generat. Încercați din nou."_s, diriginte_ui::kRosu, 4000);
    }
    if (!self)
        co_return;
    // Success and failure both come through here, so the button is released in either case. The
    // signal therefore tells that the attempt has ended, not that a PDF exists, and it is not sent
    // after a cancelled options dialog.
    m_generare = false;
    _actualizeazaButonRaport();
    Q_EMIT raportTerminat();
}

// Runs when the preview's action is pressed. Its messages are attached to the preview, the window
// the user has in front at that moment.
void SituatieEleviView::_salveazaSiDeschide(platform::PdfPreviewDialog *preview, const QString &numeBaza,
                                            const QByteArray &pdf)
{
    // Declared outside the try because the opening below needs the path; a failed save returns
    // before it is used.
    QString cale;
    try {
        cale = situatie_raport::salveaza(m_eticheta, numeBaza, pdf, ceas::acum());
    } catch (...) {
        kit::snack(preview, u"PDF-ul nu a putut fi salvat. Încercați din nou."_s, diriginte_ui::kRosu, 4000);
        return;
    }
    // Opened only once it is written; a failure to open keeps the saved file.
    kit::deschideSiAnunta(preview, cale,
                          {.fond = diriginte_ui::kVerde,
                           .nedeschis = u"PDF-ul a fost salvat în "_s + platform::nativeFolderPath(cale)
                                        + u", dar nu a putut fi deschis: "_s + QFileInfo(cale).fileName(),
                           .fondNedeschis = diriginte_ui::kRosu});

}
