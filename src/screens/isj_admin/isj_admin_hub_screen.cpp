/*
 * Builds a county administrator's hub of five tabs and does the work behind three of them: yearly
 * works, monthly support-allowance lists and the allowance modules. The tab bar makes a new widget
 * for the tab chosen, once the current one has agreed to go. In those three panels a coroutine
 * awaits the server, stores the reply or the error in members and calls `_redeseneaza`, which
 * rebuilds the page from that state. A panel can be destroyed during a wait, so coroutines that go
 * on to use members first test a QPointer to themselves. The allowance lists also number their
 * requests, to drop replies to an earlier choice.
 */
#include "screens/isj_admin/isj_admin_hub_screen.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "core/mru/ani_inspectorat.h"
#include "platform/system/background_task.h"
#include "platform/system/background_worker.h"
#include "platform/system/standard_folders.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include "screens/isj_admin/isj_admin_screen.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/butoane_tabel.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/model_comutator.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/latime_continut.h"
#include "widgets/tema.h"
#include "widgets/tabel_bife.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/prima_afisare.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using isj_admin::_i;

namespace {

constexpr auto kRosuIsj = "#B71C1C";

// Puts `nou` where the old content stood; the old one goes once its handlers have returned.
void inlocuiesteIsj(QVBoxLayout *layout, QPointer<QWidget> &continut, QWidget *nou)
{
    kit::goleste(layout);
    // `continut` is a QPointer, so it turns null by itself if the widget is destroyed elsewhere;
    // callers use it as "what is on show now".
    continut = nou;
    layout->addWidget(nou, 1);
}

// A support-allowance month as the server names it: the school year's id and the month.
struct LunaAjpisIsj
{
    int idAnull = 0;
    int luna = 0;
    // Both fields must match: the same month number in two school years is two different entries.
    // The panel uses this to find the chosen month again in a fresh list, where the counts may
    // have changed.
    bool operator==(const LunaAjpisIsj &) const = default;
};

// Reduces the server's object to its key, so that comparing two months ignores their counts and
// titles.
LunaAjpisIsj lunaAjpisIsj(const QJsonObject &luna)
{
    return {_i(luna.value(u"id_anull"_s)), _i(luna.value(u"luna"_s))};
}

QWidget *centratIsj(QWidget *parent, const QString &text, const QString &stil)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    auto *t = kit::textSimplu(text, w, stil);
    t->setObjectName(u"mesajCentrat"_s);
    t->setAlignment(Qt::AlignCenter);
    // Equal stretches above and below the text share the spare height, which centres it
    // vertically; the label's own alignment sees to the horizontal.
    l->addStretch(1);
    l->addWidget(t);
    l->addStretch(1);
    return w;
}

// The children's columns: each as wide as its widest text among the first rows (bold heads),
// 14 apart; measured once per reply, not for every row nor at every search keystroke.
QList<kit::ColoanaBife> coloaneEleviIsj(const QList<kit::RandBife> &randuri, const QFont &font)
{
    // The order here is a contract with `randElevIsj`: heading c is measured against cell c of
    // each row, so a column added or moved in one must be added or moved in the other.
    const QStringList capete{u"Blocat"_s,    u"Clasa"_s, u"Numele"_s, u"Prenumele"_s, u"CNP copil"_s,
                             u"Titular"_s,   u"Total"_s, u"Nemot."_s, u"Abandon"_s};
    // A limit on the measuring, not on the rows shown: a text wider than the rest that first
    // appears after row 300 does not widen its column.
    constexpr qsizetype kMostra = 300;
    constexpr int kSpatiuCelula = 24;   // the painted cell's insets
    const QFont cap = kit::fontLaMarime(font, 12, kit::Greutate::bold);
    QFont gros = font;
    gros.setBold(true);
    const QFontMetrics mCap(cap);
    const QFontMetrics mText(font);
    const QFontMetrics mGros(gros);
    QList<kit::ColoanaBife> coloane;
    for (qsizetype c = 0; c < capete.size(); ++c) {
        int latime = mCap.horizontalAdvance(capete.at(c));
        for (qsizetype r = 0; r < std::min(kMostra, randuri.size()); ++r) {
            const kit::CelulaBife &celula = randuri.at(r).celule.at(c);
            // Bold and semi-bold cells are measured with the bold font, the wider of the two
            // cases, so that their text is not cut. With no rows, the heading alone sets the
            // width.
            latime = std::max(latime, (celula.bold || celula.semiBold ? mGros : mText).horizontalAdvance(celula.text));
        }
        // For example, a widest text of 60 px gives a column of 60 + 24 + 14 = 98 px.
        kit::ColoanaBife col{capete.at(c), latime + kSpatiuCelula + 14};
        if (c == 6 || c == 7)
            col.aliniere = Qt::AlignRight;
        coloane.append(col);
    }
    return coloane;
}

// Turns one child's JSON object into a table row of nine cells, in the order of the headings in
// `coloaneEleviIsj`.
kit::RandBife randElevIsj(const QJsonObject &e)
{
    // A JSON `true` is what counts as locked; a missing field, a null or the number 1 shows the
    // child as "Deschis".
    const bool blocat = e.value(u"blocat"_s).isBool() && e.value(u"blocat"_s).toBool();
    kit::RandBife rand;
    rand.id = json::text(e, u"cnp");   // the keyboard's row stays on its child while the search narrows
    kit::CelulaBife stare{blocat ? u"Blocat"_s : u"Deschis"_s};
    stare.culoare = QColor(blocat ? 0xFFD32F2F : 0xFF388E3C);
    stare.semiBold = true;
    kit::CelulaBife nemotivate{json::text(e, u"nemotivate")};
    // One unexcused absence is enough for the red figure; at zero the cell keeps the table's own
    // colour.
    if (_i(e.value(u"nemotivate"_s)) >= 1)
        nemotivate.culoare = QColor(0xFFD32F2F);
    // The joined cells are trimmed because either half may be empty: without a group name, " A"
    // becomes "A".
    rand.celule = {stare,
                   {QString(json::text(e, u"formatiune") + u' ' + json::text(e, u"clasa")).trimmed()},
                   {json::text(e, u"nume")},
                   {json::text(e, u"prenume")},
                   {json::text(e, u"cnp")},
                   {QString(json::text(e, u"nume_t") + u' ' + json::text(e, u"prenume_t")).trimmed()},
                   {json::text(e, u"total")},
                   nemotivate,
                   {json::text(e, u"data_abandon")}};
    return rand;
}

// The county's modules as rows: the lock switch is the cell's check and its padlock the cell's
// icon; the bin is painted by the table's buttons.
class ModelModuleIsj final : public kit::ModelComutator
{
public:
    // The values are column numbers and follow the headings given to the base class; `Blocat` also
    // tells the base which column holds the switch, and `Sterge` is where the delete button is
    // placed.
    enum Coloana { An, Modul, Blocat, Sterge };

    // The model keeps its own copy of the rows. A turned switch goes out through `comuta`, and the
    // shown state changes when the panel has reloaded and built a new model.
    ModelModuleIsj(QJsonArray randuri, std::function<void(int, bool)> comuta, QObject *parent)
        : kit::ModelComutator({u"Anul școlar"_s, u"Modulul"_s, u"Blocat"_s, QString()}, Blocat, std::move(comuta),
                              parent),
          m_randuri(std::move(randuri))
    {
        // Both padlocks are drawn once here, since `data` is asked for them at every repaint.
        m_inchis = kit::pictograma(u"lock"_s, QColor(u"#D32F2F"_s), 16);
        m_deschis = kit::pictograma(u"lock_open"_s, QColor(u"#388E3C"_s), 16);
    }

    QJsonObject intrare(int rand) const { return m_randuri.at(rand).toObject(); }

    // A flat table: a valid parent has no children, as Qt expects of a model that is not a tree.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_randuri.size()); }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // No cell is selectable, and the lock column alone can be checked, so the other columns
        // take no toggle from mouse or keyboard.
        return index.column() == Blocat ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_randuri.size())
            return {};
        const QJsonObject e = m_randuri.at(index.row()).toObject();
        switch (index.column()) {
        case An:
        case Modul:
            return role == Qt::DisplayRole ? QVariant(json::text(e, index.column() == An ? u"an_scolar" : u"modul"))
                                           : QVariant();
        case Blocat: {
            // The check and the padlock come from the same test, so the two cannot disagree within
            // a cell.
            const bool blocat = isj_admin::modulBlocat(e);
            if (role == Qt::CheckStateRole)
                return blocat ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DecorationRole)
                return blocat ? m_inchis : m_deschis;
            return {};
        }
        default:
            return {};
        }
    }

private:
    QJsonArray m_randuri;
    QIcon m_inchis;
    QIcon m_deschis;
};

// A month's entry: its title ("Octombrie 2025") semi-bold over its counts, both wrapping
// within the column; the item's text keeps both lines for screen readers.
class DelegatLunaIsj final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style paints the item with its text and icon taken out, which leaves the background,
        // selection and focus frame; the icon and the two texts are then drawn over it by hand.
        // The text has to be copied before it is cleared.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle *stil = opt.widget ? opt.widget->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        opt.icon = QIcon();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool ales = opt.state & QStyle::State_Selected;
        const QRect r = opt.rect.adjusted(kMargine, kMargine, -kMargine, -kMargine);
        index.data(Qt::DecorationRole)
            .value<QIcon>()
            .paint(painter, QRect(r.left(), r.top() + 2, 20, 20), Qt::AlignCenter,
                   ales ? QIcon::Selected : QIcon::Normal);
        // The text starts 24 px right of the icon's left edge: 20 for the icon and 4 for the gap.
        // An item 250 px wide leaves 250 - 8 - 24 = 218 px for the text.
        const QRect t = r.adjusted(20 + kMargine, 0, 0, 0);
        const auto [titlu, linie] = parti(text, opt.font, t.width());
        painter->save();
        painter->setPen(opt.palette.color(ales ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(titlu.font);
        painter->drawText(QRect(t.topLeft(), QSize(t.width(), titlu.inaltime)), Qt::TextWordWrap, titlu.text);
        painter->setFont(linie.font);
        // The counts start where the measured title ends, so a title that wraps onto two lines
        // pushes them down instead of running into them.
        painter->drawText(QRect(QPoint(t.left(), t.top() + titlu.inaltime), QSize(t.width(), linie.inaltime)),
                          Qt::TextWordWrap, linie.text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view's width less its margins, the icon and some room for the scroll bar: 270 - 20 -
        // 16 - 20 = 214. Heights are measured at this width, so it must not exceed the one `paint`
        // gets, or the text would wrap onto more lines than the item has room for. The floor of 40
        // covers a very narrow view.
        const int latime = std::max(40, (option.widget ? option.widget->width() : 270) - 20 - 4 * kMargine - 20);
        const auto [titlu, linie] = parti(index.data().toString(), option.font, latime);
        // At least the icon's height, plus both margins: a title of 17 and counts of 34 make 51 +
        // 8 = 59, while an entry without text still gets 28.
        return {latime, std::max(20, titlu.inaltime + linie.inaltime) + 2 * kMargine};
    }

private:
    static constexpr int kMargine = 4;
    struct Parte
    {
        QString text;
        QFont font;
        int inaltime = 0;
    };
    // Splits the entry at its first line break and measures both parts at the given width.
    // `sizeHint` and `paint` both use it, so what is reserved and what is drawn follow the same
    // rule.
    static std::pair<Parte, Parte> parti(const QString &text, const QFont &font, int latime)
    {
        const qsizetype rupt = text.indexOf(u'\n');
        QFont semiBold = font;
        semiBold.setWeight(QFont::DemiBold);
        // Without a line break the whole text is the title and the second part stays empty, with a
        // height of 0, so no blank line is reserved for it.
        Parte titlu{rupt < 0 ? text : text.left(rupt), semiBold};
        Parte linie{rupt < 0 ? QString() : text.mid(rupt + 1), font};
        for (Parte *p : {&titlu, &linie})
            p->inaltime = p->text.isEmpty() ? 0
                                            : QFontMetrics(p->font)
                                                  .boundingRect(QRect(0, 0, latime, 10000), Qt::TextWordWrap, p->text)
                                                  .height();
        return {titlu, linie};
    }
};

// One value for the whole process, set through `IsjAjpisPanel::setDosarePentruTeste` and read when
// the workbook is about to be written. While it is unset, the platform's folders are used.
std::optional<std::pair<QString, QString>> &dosareTestIsj()
{
    static std::optional<std::pair<QString, QString>> dosare;
    return dosare;
}

} // namespace

// Builds a message strip with a close button. The strip does not remove itself: the button only
// calls `inchide`, and the caller clears its stored message and redraws.
QWidget *_banda(const QString &text, bool ok, std::function<void()> inchide, QWidget *parent)
{
    auto *b = new QFrame(parent);
    b->setObjectName(u"banda"_s);
    b->setProperty("ok", ok);
    // A 1 px edge a shade stronger than the theme's success and error surfaces, corners of 6.
    kit::suprafataCuMargine(b, QColor(ok ? 0xFFE8F5E9 : 0xFFFFEBEE), QColor(ok ? 0xFF81C784 : 0xFFE57373), 6);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(10, 6, 6, 6);
    auto *icon = new QLabel(b);
    icon->setPixmap(kit::pixmapPictograma(ok ? u"check_circle"_s : u"error"_s,
                                          QColor(ok ? u"#2E7D32"_s : u"#C62828"_s), 18));
    l->addWidget(icon);
    auto *t = kit::textSimplu(text, b, u"color:%1;"_s.arg(ok ? u"#1B5E20"_s : u"#B71C1C"_s));
    t->setObjectName(u"bandaText"_s);
    l->addWidget(t, 1);
    auto *x = new QToolButton(b);
    x->setObjectName(u"bandaInchide"_s);
    x->setToolTip(u"Închide"_s);
    x->setAutoRaise(true);
    x->setIcon(kit::pictograma(u"close"_s, QColor(u"#616161"_s), 16));
    // The strip is the connection's context, so the handler goes with it. An empty `inchide` is
    // allowed, and tested because calling an empty std::function throws.
    QObject::connect(x, &QToolButton::clicked, b, [inchide = std::move(inchide)] {
        if (inchide)
            inchide();
    });
    l->addWidget(x);
    return b;
}

// ---- the hub

IsjAdminHubScreen::IsjAdminHubScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"isjAdminHubScreen"_s);
    m_bara = new VeridanAppBar(u"Inspectorat — administrator ISJ"_s, this);
    QVBoxLayout *l = kit::coloanaCuBara(this, m_bara);
    m_taburi = new kit::BaraTaburi(kit::LocTaburi::bara, this);
    m_taburi->setObjectName(u"taburiIsjAdmin"_s);

    // The position in this list is the index that `_arata` switches on, so a tab moved here must
    // be moved there too.
    const std::pair<QString, QString> taburi[] = {{u"Utilizatori ISJ"_s, u"manage_accounts"_s},
                                                  {u"Lucrări personale"_s, u"assignment"_s},
                                                  {u"Alocații AJPIS"_s, u"child_care"_s},
                                                  {u"Alocații (module)"_s, u"view_module"_s},
                                                  {u"Comenzi acte de studii"_s, u"inventory"_s}};
    for (const auto &[text, icon] : taburi)
        m_taburi->addTab(kit::pictograma(icon, QColor(u"#1565C0"_s), 18), text);
    l->addWidget(m_taburi);
    m_zona = new QVBoxLayout;
    m_zona->setContentsMargins(0, 0, 0, 0);
    l->addLayout(m_zona, 1);
    // The first page is put in place before the signal is connected: the bar already made its
    // first tab current while the tabs were being added, and that must not start a change of tab.
    _arata(0);
    connect(m_taburi, &QTabBar::currentChanged, this, [this](int index) { _schimbaTab(index); });
}

IsjAdminHubScreen::~IsjAdminHubScreen() = default;

// Runs after the bar has already moved. It asks the content on show whether it may be left, then
// either builds the new tab or moves the bar back.
QCoro::Task<> IsjAdminHubScreen::_schimbaTab(int index)
{
    if (m_schimba || index == m_tab)
        co_return;
    QPointer<IsjAdminHubScreen> self(this);
    // What the tab holds unsaved is asked about before it goes (a work's columns with their
    // own question).
    if (m_continut) {
        const bool poate = co_await kit::intreabaPlecareDin(m_continut);
        if (!self)
            co_return;
        if (!poate) {
            // Moving the bar back emits `currentChanged` again; the flag makes that nested call
            // return at once, so the user is not asked a second time.
            m_schimba = true;
            m_taburi->setCurrentIndex(m_tab);
            m_schimba = false;
            co_return;
        }
    }
    // The bar is read again instead of using `index`, because it may have moved on while the
    // question was open.
    _arata(m_taburi->currentIndex());
}

// The tab's widget is made anew each time, so what a tab held in its widgets or members does not
// survive a visit to another tab.
void IsjAdminHubScreen::_arata(int index)
{
    m_tab = index;
    QWidget *nou = nullptr;
    switch (index) {
    case 0: nou = new IsjAdminScreen(this); break;
    case 1: nou = new IsjLucrariPanel(this); break;
    case 2: nou = new IsjAjpisPanel(this); break;
    case 3: nou = new IsjAlocModulePanel(this); break;
    default: nou = new IsjActeComenziScreen(this); break;
    }
    inlocuiesteIsj(m_zona, m_continut, nou);
}

// ---- works tab

IsjLucrariPanel::IsjLucrariPanel(QWidget *parent) : QWidget(parent)
{
    // The years are asked for from this callback, not in the constructor; until they come, the
    // redraw below finds neither a year nor an error and shows the loading page.
    kit::laPrimaAfisare(this, [this] { _porneste(); });
    setObjectName(u"IsjLucrariPanel"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    _redeseneaza();
}

IsjLucrariPanel::~IsjLucrariPanel() = default;

MruLucrariPanel *IsjLucrariPanel::panou() const
{
    return m_panou;
}

// Names the works panel that belongs on show: year 7 with the counter at 2 gives "lucr-7-2".
// `_redeseneaza` keeps the existing panel while this text is unchanged, so raising `m_contor` is
// the way to force a new one for the same year. Without a year it is empty.
QString IsjLucrariPanel::identitate() const
{
    return m_idAles ? u"lucr-"_s + QString::number(*m_idAles) + u'-' + QString::number(m_contor) : QString();
}

QCoro::Task<bool> IsjLucrariPanel::poatePleca()
{
    if (!m_panou)
        co_return true;
    // No member is used after this wait, so the answer can be returned without a check on this
    // object; callers that go on to use their own members make that check themselves.
    QPointer<MruLucrariPanel> panou(m_panou);
    co_return co_await panou->poatePleca();
}

QCoro::Task<> IsjLucrariPanel::_porneste()
{
    QPointer<IsjLucrariPanel> self(this);
    try {
        QList<QJsonObject> ani = co_await ApiService::instance().mruAni();
        if (!self)
            co_return;
        // Built before the next line moves the list away, since `ani` has no dependable content
        // after the move.
        const AniInspectorat lista(ani);
        m_ani = std::move(ani);
        m_idAles = lista.idStart();
        // Separates "loaded, but no year to start with" from "still loading"; in both cases
        // `m_idAles` is empty, and `_redeseneaza` picks a different page for each.
        m_incarcat = true;
        m_eroare.clear();
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = isj_admin::mesaj(std::current_exception());
    }
    _redeseneaza();
}

// `index` is a position in `m_ani`, which the combo box lists in the same order. The year's id is
// taken before the wait, so the choice does not depend on the list staying the same.
QCoro::Task<> IsjLucrariPanel::_alegeAn(int index)
{
    QPointer<IsjLucrariPanel> self(this);
    if (index < 0 || index >= m_ani.size())
        co_return;
    const std::optional<int> id = AniInspectorat::id(m_ani.at(index));
    if (id == m_idAles)
        co_return;
    const bool poate = co_await poatePleca();
    if (!self)
        co_return;
    if (poate) {
        m_idAles = id;
        // The starting work belonged to a jump into another year; kept, it would be handed to the
        // panel of a year picked by hand.
        m_lucrareInitiala.reset();
    }
    // Needed after a refusal too: the combo box already shows the new year, and the redraw puts it
    // back to `m_idAles`. The identity has not changed then, so the panel stays with its unsaved
    // edits.
    _redeseneaza();
}

QCoro::Task<> IsjLucrariPanel::_reincarca()
{
    QPointer<IsjLucrariPanel> self(this);
    const bool poate = co_await poatePleca();
    if (!self || !poate)
        co_return;
    // The year stays the same, so without a new counter value the redraw would keep the old panel
    // and nothing would be fetched again. `m_lucrareInitiala` is left as it is, so the new panel
    // gets the same starting work.
    ++m_contor;
    _redeseneaza();
}

// Called by the works panel to show a given work in a given year. The counter goes up so that a
// new panel is made even if the year is the one already on show.
void IsjLucrariPanel::_deschideInAltAn(int idAn, int idLucrare)
{
    m_idAles = idAn;
    m_lucrareInitiala = idLucrare;
    ++m_contor;
    // The panel that asked is still on the stack of its own call.
    QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
}

// Picks the page from the state in a fixed order: an error first, then "loaded without a year",
// then loading, and last the year strip with the works panel. All but the last do without
// `m_idAles`, which may be empty there.
void IsjLucrariPanel::_redeseneaza()
{
    auto *pagina = new QWidget(this);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!m_eroare.isEmpty()) {
        const kit::PaginaEroare e = kit::paginaEroare(pagina, 0, [this] {
            // The error is cleared before the redraw, which would otherwise draw the error page
            // again; the user sees the loading page while the new request runs.
            m_eroare.clear();
            _redeseneaza();
            _porneste();
        });
        e.text->setObjectName(u"eroareAni"_s);
        e.text->setText(m_eroare);
        e.text->setStyleSheet(u"color:%1;"_s.arg(QLatin1String(kRosuIsj)));
        e.reincearca->setObjectName(u"reincearcaAni"_s);
        e.reincearca->setIcon(kit::pictograma(u"refresh"_s, QColor(u"#1565C0"_s), 18));
        col->addWidget(e.pagina, 1);
    } else if (m_incarcat && !m_idAles) {
        col->addWidget(centratIsj(pagina, u"Nu există ani școlari disponibili."_s, u"color:#757575;"_s));
    } else if (!m_idAles) {
        col->addWidget(kit::paginaIncarcare(pagina));
    } else {
        const AniInspectorat ani(m_ani);
        auto *strip = new QFrame(pagina);
        strip->setObjectName(u"bandaAn"_s);
        kit::suprafata(strip, kit::Suprafata::pagina);
        auto *sl = new QHBoxLayout(strip);
        sl->setContentsMargins(12, 6, 12, 6);
        auto *icon = new QLabel(strip);
        icon->setPixmap(kit::pixmapPictograma(u"calendar_month"_s, QColor(u"#455A64"_s), 20));
        sl->addWidget(icon);
        sl->addWidget(new QLabel(u"Anul școlar: "_s, strip));
        auto *combo = new QComboBox(strip);
        combo->setObjectName(u"anScolar"_s);
        for (const QJsonObject &an : m_ani) {
            // One entry per element of `m_ani`, in order and with none skipped, because `_alegeAn`
            // uses the combo's position as an index into that list.
            combo->addItem(json::text(an, u"an_scolar"), AniInspectorat::id(an).value_or(0));
            if (AniInspectorat::id(an) == m_idAles)
                combo->setCurrentIndex(combo->count() - 1);
        }
        // `activated` comes from the user's choice, not from `setCurrentIndex`, so building the
        // page does not look like a change of year.
        connect(combo, &QComboBox::activated, this, [this](int index) { _alegeAn(index); });
        sl->addWidget(combo);
        auto *reincarca = new QToolButton(strip);
        reincarca->setObjectName(u"reincarcaLucrari"_s);
        reincarca->setToolTip(u"Reîncarcă"_s);
        reincarca->setAutoRaise(true);
        reincarca->setIcon(kit::pictograma(u"refresh"_s, QColor(u"#1565C0"_s), 20));
        connect(reincarca, &QToolButton::clicked, this, [this] { _reincarca(); });
        sl->addWidget(reincarca);
        sl->addStretch(1);
        col->addWidget(strip);
        const QString avertisment = ani.avertisment(m_idAles);
        if (!avertisment.isEmpty()) {
            auto *av = kit::textSimplu(avertisment, pagina, u"background:#FFECB3;color:#3E2723;padding:8px 12px;"_s);
            av->setObjectName(u"avertismentAn"_s);
            kit::fontLaMarime(av, 12.5);
            col->addWidget(av);
        }
        // The same identity keeps the panel; another one (year, reload, a copy elsewhere) makes it anew.
        if (m_panou && m_identitatePanou == identitate()) {
            // Reparenting moves the live panel into the new page with everything typed in it. Qt
            // hides a widget when its parent changes, hence the `show()` further down.
            m_panou->setParent(pagina);
        } else {
            MruLucrariPanel::Intrari in;
            in.idAn = *m_idAles;
            in.anEticheta = ani.eticheta(m_idAles);
            in.doarCitire = ani.anterior(m_idAles);
            in.idAnCurent = ani.idCurent();
            in.anCurentEticheta = ani.etichetaCurent();
            in.idLucrareInitiala = m_lucrareInitiala;
            QPointer<IsjLucrariPanel> self(this);
            // The callback lives inside the panel and may be called after this widget is gone, so
            // it carries a guarded pointer instead of `this`.
            in.deschideInAltAn = [self](int idAn, int idLucrare) {
                if (self)
                    self->_deschideInAltAn(idAn, idLucrare);
            };
            // Deleted later, not at once, because the old panel may have started this redraw and
            // still have a handler running.
            if (m_panou)
                m_panou->deleteLater();
            m_panou = new MruLucrariPanel(std::move(in), pagina);
            // Stored together with the new panel: the next redraw compares against it to decide
            // whether the panel can stay.
            m_identitatePanou = identitate();
            m_panou->setObjectName(m_identitatePanou);
        }
        col->addWidget(m_panou, 1);
        m_panou->show();
    }
    // The kept panel must not go with the old page.
    inlocuiesteIsj(m_layout, m_continut, pagina);
}

// ---- support-allowance lists

IsjAjpisPanel::IsjAjpisPanel(QWidget *parent) : QWidget(parent), m_worker(new platform::BackgroundWorker(this))
{
    // The months are requested from this callback; until the reply comes, `m_stare.luni` is unset
    // and the redraw below shows the loading page.
    kit::laPrimaAfisare(this, [this] { _incarcaLuni(); });
    setObjectName(u"IsjAjpisPanel"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 12, 12, 12);
    _redeseneaza();
}

IsjAjpisPanel::~IsjAjpisPanel() = default;

// The pair holds the preferred folder and the fallback, in the order `_anexa2` passes them on;
// std::nullopt brings back the platform's folders.
void IsjAjpisPanel::setDosarePentruTeste(std::optional<std::pair<QString, QString>> dosare)
{
    dosareTestIsj() = std::move(dosare);
}

// Only stores the message. It appears at the next `_redeseneaza`, so a caller that wants it seen
// must redraw afterwards.
void IsjAjpisPanel::_arataBanda(const QString &text, bool ok)
{
    m_stare.banda = text;
    m_stare.bandaOk = ok;
}

// Loads the months, and loads them again after a lock change. A month already chosen is looked up
// in the new list by its key; if none is chosen or it has gone, the first month is opened.
QCoro::Task<> IsjAjpisPanel::_incarcaLuni()
{
    QPointer<IsjAjpisPanel> self(this);
    try {
        QJsonArray luni = co_await ApiService::instance().isjAdminAjpisLuni();
        if (!self)
            co_return;
        m_stare.luni = luni;
        m_stare.eroare.clear();
        if (m_stare.luna) {
            std::optional<QJsonObject> gasita;
            for (const QJsonValue &v : luni) {
                const QJsonObject l = v.toObject();
                if (lunaAjpisIsj(l) == lunaAjpisIsj(*m_stare.luna))
                    gasita = l;
            }
            // The fresh object replaces the old one, so the heading shows the new counts; a month
            // no longer listed leaves the choice empty.
            m_stare.luna = gasita;
        }
        _redeseneaza();
        if (!m_stare.luna && !luni.isEmpty()) {
            QJsonObject prima = luni.first().toObject();
            // Awaited, so whoever waits for this method also waits for the first month's units.
            co_await _alegeLuna(std::move(prima));
        }
    } catch (...) {
        if (!self)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
        _redeseneaza();
    }
}

// Opens a month: everything that belonged to the previous one is dropped before the request, and
// the loading page stands in until the units arrive. The parameter is a copy, as the coroutine
// outlives the caller's object.
QCoro::Task<> IsjAjpisPanel::_alegeLuna(QJsonObject luna)
{
    QPointer<IsjAjpisPanel> self(this);
    m_stare.luna = luna;
    m_stare.unitati.reset();
    m_stare.unitate.reset();
    m_stare.elevi.reset();
    m_stare.cautare.clear();
    // Each request takes a number. If October gets 1 and November 2, October's late reply finds 1
    // against 2 and is discarded, and so is its late error.
    const int cerere = ++m_cerereLuna;
    // Raised as well, so that children still being fetched for a unit of the previous month do not
    // land in this one.
    ++m_cerereUnitate;
    _redeseneaza();
    try {
        const LunaAjpisIsj cheie = lunaAjpisIsj(luna);
        QJsonArray unitati = co_await ApiService::instance().isjAdminAjpisUnitati(cheie.idAnull, cheie.luna);
        // Kept only when it answers the month still chosen.
        if (!self || cerere != m_cerereLuna)
            co_return;
        m_stare.unitati = unitati;
    } catch (...) {
        if (!self || cerere != m_cerereLuna)
            co_return;
        _arataBanda(isj_admin::mesaj(std::current_exception()), false);
    }
    _redeseneaza();
}

// Opens a unit's children within the chosen month. `m_stare.elevi` is emptied first, which makes
// the table area show its loading page until the reply comes.
QCoro::Task<> IsjAjpisPanel::_alegeUnitate(QJsonObject unitate)
{
    QPointer<IsjAjpisPanel> self(this);
    if (!m_stare.luna)
        co_return;
    m_stare.unitate = unitate;
    m_stare.elevi.reset();
    const int cerere = ++m_cerereUnitate;
    const int cerereLuna = m_cerereLuna;
    _redeseneaza();
    try {
        const LunaAjpisIsj cheie = lunaAjpisIsj(*m_stare.luna);
        const int idUnit = _i(unitate.value(u"id_unit_sc"_s));
        // A unit with id 0 has no number to be found by, so its code goes along instead; a unit
        // with id 12 is sent as 12 with an empty code.
        QString cod = idUnit == 0 ? json::text(unitate, u"cod") : QString();
        QJsonArray elevi = co_await ApiService::instance().isjAdminAjpisElevi(cheie.idAnull, cheie.luna, idUnit, cod);
        // The reply is kept only if neither the unit nor the month has changed since; going back
        // to the list of units raises the unit counter too.
        if (!self || cerere != m_cerereUnitate || cerereLuna != m_cerereLuna)
            co_return;
        m_stare.elevi = elevi;
    } catch (...) {
        if (!self || cerere != m_cerereUnitate || cerereLuna != m_cerereLuna)
            co_return;
        _arataBanda(isj_admin::mesaj(std::current_exception()), false);
    }
    _redeseneaza();
}

// Locks or unlocks one unit's month, or the whole month when `idUnitSc` is empty. Only the whole
// month asks for confirmation. `ocupat` keeps a second change or an export from starting while the
// server works.
QCoro::Task<> IsjAjpisPanel::_blocheaza(bool blocat, std::optional<int> idUnitSc)
{
    QPointer<IsjAjpisPanel> self(this);
    if (!m_stare.luna || m_stare.ocupat)
        co_return;
    // A copy, because another month may be chosen during the waits below; the question and the
    // request must be about the same month.
    const QJsonObject luna = *m_stare.luna;
    if (!idUnitSc) {
        QString titlu = blocat ? u"Blocați toată luna?"_s : u"Deblocați toată luna?"_s;
        QString text = isj_admin::intrebareLuna(luna, blocat);
        QString buton = blocat ? u"Blochează"_s : u"Deblochează"_s;
        const bool da = co_await kit::confirmaActiune(this, std::move(titlu), std::move(text), std::move(buton), blocat);
        if (!self || !da)
            co_return;
    }
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        const LunaAjpisIsj cheie = lunaAjpisIsj(luna);
        const int schimbate
            = co_await ApiService::instance().isjAdminAjpisBlocheaza(cheie.idAnull, cheie.luna, blocat, idUnitSc);
        if (!self)
            co_return;
        // The months come first, for their new counts, then the chosen month is opened again for
        // its units. That second step also closes an open unit and clears the search.
        co_await _incarcaLuni();
        if (!self)
            co_return;
        if (m_stare.luna) {
            // Copied out before the call, which writes to `m_stare.luna` itself.
            QJsonObject aleasa = *m_stare.luna;
            co_await _alegeLuna(std::move(aleasa));
            if (!self)
                co_return;
        }
        // Set after the reloads, with the number the server returned: 12 changed rows read
        // "Blocate: 12 rânduri."
        _arataBanda((blocat ? u"Blocate: "_s : u"Deblocate: "_s) + QString::number(schimbate) + u" rânduri."_s, true);
    } catch (...) {
        if (!self)
            co_return;
        _arataBanda(isj_admin::mesaj(std::current_exception()), false);
    }
    // Success and failure both arrive here, so the buttons are freed in either case; the returns
    // taken while busy happen when the panel no longer exists.
    m_stare.ocupat = false;
    _redeseneaza();
}

// Fetches the children of the month, builds the workbook and opens the written file. It shares
// `ocupat` with the locking, so the two do not run at once.
QCoro::Task<> IsjAjpisPanel::_anexa2()
{
    QPointer<IsjAjpisPanel> self(this);
    if (!m_stare.luna || m_stare.ocupat)
        co_return;
    const QJsonObject luna = *m_stare.luna;
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        const LunaAjpisIsj cheie = lunaAjpisIsj(luna);
        QString faraCod;
        QJsonArray elevi
            = co_await ApiService::instance().isjAdminAjpisElevi(cheie.idAnull, cheie.luna, -1, faraCod, true);
        if (!self)
            co_return;
        // The first folder is Downloads, or empty on a platform without one; the second is the
        // private temporary folder. The argument of `value_or` is worked out even when test
        // folders are set.
        const auto dosare = dosareTestIsj().value_or(
            std::pair<QString, QString>{platform::hasDownloadsFolder() ? platform::downloadsFolder() : QString(),
                                        platform::privateTemporaryFolder()});
        const QString nume = isj_admin::numeFisierAnexa(luna);
        // The workbook of a whole county month is built and written off the UI thread.
        auto job = [elevi, dosare, nume]() -> QString {
            const QByteArray octeti = isj_admin::anexa2(elevi);
            return isj_admin::scrieAnexa(isj_admin::dosarAnexa(dosare.first, dosare.second), nume, octeti);
        };
        const QString cale = co_await platform::inWorker(*m_worker, std::move(job));
        if (!self)
            co_return;
        // The callback may run after the panel is gone, so it holds its own guarded pointer.
        QPointer<IsjAjpisPanel> panou(this);
        kit::deschideSiAnunta(
            this, cale,
            {.text = isj_admin::mesajAnexa(cale, int(elevi.size())), .inBanda = [panou](const QString &text, bool ok) {
                 if (panou)
                     panou->_arataBanda(text, ok);
             }});
    } catch (...) {
        if (!self)
            co_return;
        _arataBanda(isj_admin::mesaj(std::current_exception()), false);
    }
    m_stare.ocupat = false;
    _redeseneaza();
}

void IsjAjpisPanel::_redeseneaza()
{
    QWidget *nou = nullptr;
    // A load error fills the page only when there is no list yet; after a failed reload the
    // earlier months stay on show.
    if (!m_stare.eroare.isEmpty() && !m_stare.luni) {
        nou = centratIsj(this, m_stare.eroare, u"color:%1;"_s.arg(QLatin1String(kRosuIsj)));
    } else if (!m_stare.luni) {
        nou = kit::paginaIncarcare(this);
    } else if (m_stare.luni->isEmpty()) {
        nou = centratIsj(this,
                         u"Nu sunt încă liste AJPIS în acest județ. Listele se încarcă din fișierele AJPIS (Admin "
                         "Catalog → AJPIS)."_s,
                         u"color:#757575;"_s);
    } else {
        nou = new QWidget(this);
        auto *row = new QHBoxLayout(nou);
        row->setContentsMargins(0, 0, 0, 0);
        auto *stanga = new QWidget(nou);
        // The same 270 that the delegate falls back on when it has no view to measure.
        stanga->setFixedWidth(270);
        auto *sl = new QVBoxLayout(stanga);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->addWidget(kit::textSimplu(u"Lunile"_s, stanga, u"font-weight:bold;font-size:13pt;"_s));
        auto *lista = new QListWidget(stanga);
        lista->setObjectName(u"luniAjpis"_s);
        lista->setIconSize(QSize(20, 20));
        lista->setWordWrap(true);
        lista->setTextElideMode(Qt::ElideNone);
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lista->setItemDelegate(new DelegatLunaIsj(lista));
        for (const QJsonValue &v : *m_stare.luni) {
            const QJsonObject l = v.toObject();
            const QString linie = json::text(l, u"copii") + u" copii · "_s + json::text(l, u"scoli")
                                  + u" școli · completați "_s + json::text(l, u"completati") + u" · blocați "_s
                                  + json::text(l, u"blocati");
            const bool blocata = isj_admin::blocatComplet(l);
            // On the chosen month's blue the icon turns white, as its text does.
            const QString numeIcon = blocata ? u"lock"_s : u"calendar_month"_s;
            QIcon icon;
            icon.addPixmap(kit::pixmapPictograma(numeIcon, QColor(blocata ? u"#D32F2F"_s : u"#546E7A"_s), 20));
            // The delegate asks for this pixmap through QIcon::Selected when it paints the chosen
            // entry.
            icon.addPixmap(kit::pixmapPictograma(numeIcon, Qt::white, 20), QIcon::Selected);
            auto *item = new QListWidgetItem(icon, isj_admin::textLuna(l) + u'\n' + linie, lista);
            item->setData(Qt::UserRole + 1, blocata);
            // The list is built anew at each redraw, so the selection has to be restored by key.
            // This does not reopen the month, because the handler below listens to clicks and not
            // to changes of selection.
            if (m_stare.luna && lunaAjpisIsj(l) == lunaAjpisIsj(*m_stare.luna))
                lista->setCurrentItem(item);
        }
        connect(lista, &QListWidget::itemClicked, this, [this, lista](QListWidgetItem *item) {
            // The list's rows follow `m_stare.luni` one for one, so the row is the index of the
            // month; the bounds are tested before it is used.
            const int r = lista->row(item);
            if (m_stare.luni && r >= 0 && r < m_stare.luni->size())
                _alegeLuna(m_stare.luni->at(r).toObject());
        });
        sl->addWidget(lista, 1);
        row->addWidget(stanga);
        row->addWidget(m_stare.luna ? _panouLuna(nou) : new QWidget(nou), 1);
    }
    inlocuiesteIsj(m_layout, m_continut, nou);
}

QWidget *IsjAjpisPanel::_panouLuna(QWidget *parent)
{
    // Valid only while a month is chosen; `_redeseneaza` tests that before calling here.
    const QJsonObject &luna = *m_stare.luna;
    auto *p = new QWidget(parent);
    auto *col = new QVBoxLayout(p);
    col->setContentsMargins(8, 0, 0, 0);
    auto *sus = new QWidget(p);
    auto *flow = new kit::FlowLayout(sus, 8);
    auto *titlu = kit::textSimplu(isj_admin::textLuna(luna) + u" — "_s + json::text(luna, u"copii") + u" copii, "_s
                              + json::text(luna, u"nemotivate") + u" absențe nemotivate"_s,
                          sus);
    kit::fontLaMarime(titlu, 15, kit::Greutate::bold);
    titlu->setObjectName(u"titluLuna"_s);
    titlu->setWordWrap(false);
    flow->addWidget(titlu);
    auto *blocheaza = new QPushButton(kit::pictograma(u"lock"_s, Qt::white, 18), u"Blochează toată luna"_s, sus);
    blocheaza->setObjectName(u"blocheazaLuna"_s);
    kit::varianta(blocheaza, kit::Varianta::pericol);
    auto *deblocheaza = new QPushButton(kit::pictograma(u"lock_open"_s, QColor(u"#37474F"_s), 18),
                                        u"Deblochează luna"_s, sus);
    deblocheaza->setObjectName(u"deblocheazaLuna"_s);
    kit::varianta(deblocheaza, kit::Varianta::contur);
    auto *anexa = new QPushButton(u"ANEXA 2 (Excel)"_s, sus);
    anexa->setObjectName(u"anexa2"_s);
    kit::varianta(anexa, kit::Varianta::succes);
    for (QPushButton *b : {blocheaza, deblocheaza, anexa}) {
        // Off while a lock change or an export runs. Both start with a redraw after setting
        // `ocupat` and end with another after clearing it.
        b->setEnabled(!m_stare.ocupat);
        flow->addWidget(b);
    }
    connect(blocheaza, &QPushButton::clicked, this, [this] { _blocheaza(true, std::nullopt); });
    connect(deblocheaza, &QPushButton::clicked, this, [this] { _blocheaza(false, std::nullopt); });
    connect(anexa, &QPushButton::clicked, this, [this] { _anexa2(); });
    col->addWidget(sus);
    if (!m_stare.banda.isEmpty()) {
        QPointer<IsjAjpisPanel> self(this);
        col->addWidget(_banda(m_stare.banda, m_stare.bandaOk, [self] {
            if (!self)
                return;
            self->m_stare.banda.clear();
            // The click comes from a button on the page that the redraw replaces, so the redraw
            // waits until the click has been handled.
            QMetaObject::invokeMethod(self, [self] { if (self) self->_redeseneaza(); }, Qt::QueuedConnection);
        }, p));
    }
    // Three stages of the same month: units still awaited, units listed, and one unit opened with
    // its children.
    if (!m_stare.unitati)
        col->addWidget(kit::paginaIncarcare(p), 1);
    else if (!m_stare.unitate)
        col->addWidget(_tabelUnitati(p), 1);
    else
        col->addWidget(_tabelElevi(p), 1);
    return p;
}

QWidget *IsjAjpisPanel::_tabelUnitati(QWidget *parent)
{
    // The county's units, one painted row each: a click or Enter opens a unit's children, a
    // click or Space on "Blocat ISJ" locks or unlocks its month.
    // The name takes what the counts leave, so the lock's switch stays in sight beside the months.
    auto *t = new kit::TabelBife({{u"Unitatea"_s, 0},
                                  {u"Copii"_s, 90, Qt::AlignRight},
                                  {u"Completați"_s, 110, Qt::AlignRight},
                                  {u"Nemotivate"_s, 110, Qt::AlignRight},
                                  {u"Blocați"_s, 90, Qt::AlignRight},
                                  {u"Blocat ISJ"_s, 120, Qt::AlignHCenter, true}},
                                 parent);
    t->setObjectName(u"tabelUnitati"_s);
    t->setAccessibleName(u"Unități"_s);
    t->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:12.5px;padding:4px 8px;"_s));
    const QJsonArray &unitati = *m_stare.unitati;
    QList<kit::RandBife> randuri;
    randuri.reserve(unitati.size());
    for (qsizetype r = 0; r < unitati.size(); ++r) {
        const QJsonObject u = unitati.at(r).toObject();
        const int id = _i(u.value(u"id_unit_sc"_s));
        kit::RandBife rand;
        // The row's id is its place in `m_stare.unitati`, the index that the handlers below look
        // up.
        rand.id = int(r);
        kit::CelulaBife nume{json::text(u, u"unitate") + (id == 0 ? u" (fără VERIDAN)"_s : QString())};
        if (id == 0)
            nume.culoare = QColor(0, 0, 0, 0x73);
        rand.celule.append(nume);
        // In the order of the four count columns above; a key moved here would put its figures
        // under another heading.
        for (const char16_t *k : {u"copii", u"completati", u"nemotivate", u"blocati"})
            rand.celule.append(kit::CelulaBife{json::text(u, k)});
        kit::CelulaBife blocat;
        // A unit with id 0 is shown unchecked whatever its counts say.
        blocat.bifat = id != 0 && isj_admin::blocatComplet(u);
        // A unit outside the system has nothing to lock.
        blocat.blocata = id == 0 || m_stare.ocupat;
        rand.celule.append(blocat);
        randuri.append(std::move(rand));
    }
    t->setRanduri(std::move(randuri));
    // Queued, both: the page drawn next replaces this table, which is still in its own event.
    connect(t, &kit::TabelBife::bifaCeruta, this, [this](int r, int, bool bifat) {
        QMetaObject::invokeMethod(this, [this, r, bifat] {
            // The bounds are tested again here because the call is queued: the units may have been
            // reloaded or dropped since the click.
            if (m_stare.unitati && r >= 0 && r < m_stare.unitati->size())
                _blocheaza(bifat, _i(m_stare.unitati->at(r).toObject().value(u"id_unit_sc"_s)));
        }, Qt::QueuedConnection);
    });
    const auto deschide = [this](int r) {
        QMetaObject::invokeMethod(this, [this, r] {
            if (m_stare.unitati && r >= 0 && r < m_stare.unitati->size())
                _alegeUnitate(m_stare.unitati->at(r).toObject());
        }, Qt::QueuedConnection);
    };
    connect(t, &kit::TabelBife::deschide, this, deschide);
    connect(t, &QTableView::clicked, this, [deschide](const QModelIndex &i) {
        // Column 5 is the lock switch; a click there changes the lock and must not open the unit
        // as well. The number follows the column list at the top of this method.
        if (i.column() != 5)
            deschide(i.row());
    });
    return t;
}

QWidget *IsjAjpisPanel::_tabelElevi(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto *sus = new QHBoxLayout;
    auto *inapoi = new QPushButton(kit::pictograma(u"arrow_back"_s, QColor(u"#1565C0"_s), 18), u"Toate școlile"_s, w);
    inapoi->setObjectName(u"toateScolile"_s);
    inapoi->setFlat(true);
    connect(inapoi, &QPushButton::clicked, this, [this] {
        // Leaves the unit: its children and the search go too, and the raised counter makes a
        // reply still under way count as out of date.
        m_stare.unitate.reset();
        m_stare.elevi.reset();
        m_stare.cautare.clear();
        ++m_cerereUnitate;
        QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
    });
    sus->addWidget(inapoi);
    sus->addWidget(kit::textSimplu(json::text(*m_stare.unitate, u"unitate"), w, u"font-weight:bold;"_s), 1);
    // The search text comes from the state, so it survives a redraw. It is set before the signal
    // is connected and so does not trigger a refill.
    auto *cauta = new QLineEdit(m_stare.cautare, w);
    cauta->setObjectName(u"cautaCopil"_s);
    cauta->setPlaceholderText(u"Caută copil / CNP / clasă"_s);
    cauta->setFixedWidth(240);
    connect(cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        // Refills the rows alone. A full redraw would replace this very field and take the cursor
        // from the user in mid-word.
        _umpleElevi();
    });
    sus->addWidget(cauta);
    col->addLayout(sus);
    // The loading page, then one table per unit's reply.
    auto *zona = new QStackedWidget(w);
    zona->addWidget(kit::paginaIncarcare(zona));
    m_zonaElevi = zona;
    // The previous table belongs to the page being replaced. Were the pointer kept, `_umpleElevi`
    // would fill or delete that table instead of making one for this page.
    m_tabelElevi = nullptr;
    col->addWidget(zona, 1);
    _umpleElevi();
    return w;
}

// Brings the children's area in line with the state: the loading page without a reply, otherwise
// the table with the rows that match the search. It runs when the page is built and at each change
// of the search text.
void IsjAjpisPanel::_umpleElevi()
{
    if (!m_zonaElevi)
        return;
    if (!m_stare.elevi) {
        // The table goes with the reply it was measured for, so the next reply gets column widths
        // of its own. Deleting a null pointer is harmless.
        delete m_tabelElevi;
        m_zonaElevi->setCurrentIndex(0);
        return;
    }
    const QJsonArray elevi = isj_admin::cautaElevi(*m_stare.elevi, m_stare.cautare);
    QList<kit::RandBife> randuri;
    randuri.reserve(elevi.size());
    for (const QJsonValue &e : elevi)
        randuri.append(randElevIsj(e.toObject()));
    // One table per unit's reply: a search keystroke only refills its rows.
    if (!m_tabelElevi) {
        // Widths come from the rows that pass the search at this moment and then stay fixed, so
        // the columns do not jump as the search narrows. The rows are read here before they are
        // moved into the table below.
        m_tabelElevi = new kit::TabelBife(coloaneEleviIsj(randuri, m_zonaElevi->font()), m_zonaElevi);
        m_tabelElevi->setObjectName(u"tabelElevi"_s);
        m_tabelElevi->setAccessibleName(u"Copii"_s);
        m_tabelElevi->horizontalHeader()->setStyleSheet(
            kit::foaieAntet(u"font-weight:bold;font-size:12px;padding:4px;"_s));
        m_zonaElevi->setCurrentIndex(m_zonaElevi->addWidget(m_tabelElevi));
    }
    m_tabelElevi->setRanduri(std::move(randuri));
}

// ---- allowance modules

IsjAlocModulePanel::IsjAlocModulePanel(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { _incarca(); });
    setObjectName(u"IsjAlocModulePanel"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    _redeseneaza();
}

IsjAlocModulePanel::~IsjAlocModulePanel() = default;

// Fetches years, modules and rows in one reply. A failure leaves `m_raspuns` untouched: with an
// earlier reply the error stands above the old list, without one it fills the page.
QCoro::Task<> IsjAlocModulePanel::_incarca()
{
    QPointer<IsjAlocModulePanel> self(this);
    try {
        QJsonObject r = co_await ApiService::instance().isjAdminAlocLista();
        if (!self)
            co_return;
        m_raspuns = r;
    } catch (...) {
        if (!self)
            co_return;
        m_banda = isj_admin::mesaj(std::current_exception());
        m_bandaOk = false;
    }
    _redeseneaza();
}

// Not a coroutine itself: it makes the request and hands its task on to `_schimba`, which takes
// care of waiting, reloading and reporting.
QCoro::Task<> IsjAlocModulePanel::_salveaza(QJsonObject intrare, QString mesaj)
{
    return _schimba(ApiService::instance().isjAdminAlocSalveaza(std::move(intrare)), std::move(mesaj));
}

// A change the server makes, then the list again, then the outcome on the band.
QCoro::Task<> IsjAlocModulePanel::_schimba(QCoro::Task<QJsonObject> cerere, QString mesaj)
{
    QPointer<IsjAlocModulePanel> self(this);
    try {
        // The reply's content is not used; what matters is whether the request throws.
        co_await std::move(cerere);
        if (!self)
            co_return;
        co_await _incarca();
        if (!self)
            co_return;
        m_banda = mesaj;
        m_bandaOk = true;
    } catch (...) {
        if (!self)
            co_return;
        // After a failure the list is not fetched again; the redraw below builds the table from
        // the last reply, so a switch shows the state it had before.
        m_banda = isj_admin::mesaj(std::current_exception());
        m_bandaOk = false;
    }
    _redeseneaza();
}

// Takes the entry by value, since the table it came from may be replaced while the question is
// open.
QCoro::Task<> IsjAlocModulePanel::_sterge(QJsonObject intrare)
{
    QPointer<IsjAlocModulePanel> self(this);
    QString titlu = u"Ștergeți modulul?"_s;
    QString text = isj_admin::textStergereModul(intrare);
    QString buton = u"Șterge"_s;
    const bool da = co_await kit::confirmaActiune(this, std::move(titlu), std::move(text), std::move(buton), true);
    if (!self || !da)
        co_return;
    // The request is made after the answer, so a refusal sends nothing to the server.
    QCoro::Task<QJsonObject> stergere = ApiService::instance().isjAdminAlocSterge(_i(intrare.value(u"id"_s)));
    co_await _schimba(std::move(stergere), u"Modulul a fost șters."_s);
}

void IsjAlocModulePanel::_redeseneaza()
{
    // A switch turned from the keyboard keeps the keyboard on its cell after the reload.
    // (A table that has yet to take the focus, a second redraw coming first, passes it on.)
    const QModelIndex curent = m_tabel ? m_tabel->currentIndex() : QModelIndex();
    // The old table either has the focus or was about to get it; in both cases the new table
    // should take it over.
    const bool aveaFocus = m_tabel && (m_tabel->hasFocus() || m_focusInAsteptare);
    // Set again further down only if there are rows, so a page without a table leaves it null.
    m_tabel = nullptr;
    m_focusInAsteptare = false;
    QWidget *nou = nullptr;
    if (!m_raspuns) {
        // Without a reply there is no page to put a strip on, so the stored message is shown
        // alone, in the middle.
        nou = m_banda.isEmpty() ? kit::paginaIncarcare(this)
                                : centratIsj(this, m_banda, u"color:%1;"_s.arg(QLatin1String(kRosuIsj)));
        inlocuiesteIsj(m_layout, m_continut, nou);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(12, 12, 12, 12);
    col->setAlignment(Qt::AlignTop);
    col->addWidget(kit::textSimplu(u"Modulele în care școlile pot completa alocațiile de sprijin (ca în Calvero). „Blocat” = "
                           "școlile nu mai pot adăuga sau modifica persoane în acel modul."_s,
                           pagina, u"color:#757575;"_s));
    auto *rand = new QWidget(pagina);
    auto *flow = new kit::FlowLayout(rand, 8);
    auto *ani = new QComboBox(rand);
    ani->setObjectName(u"alocAn"_s);
    ani->setPlaceholderText(u"Anul școlar"_s);
    // Named also once an entry hides the placeholder.
    ani->setToolTip(u"Anul școlar"_s);
    ani->setAccessibleName(u"Anul școlar"_s);
    for (const QJsonValue &v : m_raspuns->value(u"ani"_s).toArray())
        ani->addItem(json::text(v.toObject(), u"an_scolar"), _i(v.toObject().value(u"id"_s)));
    // Index -1 shows the placeholder; it is used when nothing is chosen, and `findData` also
    // returns it for a year the server no longer lists.
    ani->setCurrentIndex(m_an ? ani->findData(*m_an) : -1);
    auto *module = new QComboBox(rand);
    module->setObjectName(u"alocModul"_s);
    module->setPlaceholderText(u"Modulul"_s);
    module->setToolTip(u"Modulul"_s);
    module->setAccessibleName(u"Modulul"_s);
    for (const QJsonValue &v : m_raspuns->value(u"module"_s).toArray())
        module->addItem(u"Modulul "_s + json::text(v.toObject(), u"denumire"), _i(v.toObject().value(u"id"_s)));
    module->setCurrentIndex(m_modul ? module->findData(*m_modul) : -1);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor(u"#1565C0"_s), 18), u"Adaugă modulul"_s, rand);
    adauga->setObjectName(u"adaugaModul"_s);
    adauga->setEnabled(m_an && m_modul);
    connect(ani, &QComboBox::activated, this, [this, ani](int i) {
        // The choice is kept in a member because both combo boxes are made anew at each redraw,
        // which restores them from `m_an` and `m_modul` and decides whether the add button is
        // enabled.
        m_an = ani->itemData(i).toInt();
        QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
    });
    connect(module, &QComboBox::activated, this, [this, module](int i) {
        m_modul = module->itemData(i).toInt();
        QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
    });
    connect(adauga, &QPushButton::clicked, this, [this] {
        if (m_an && m_modul)
            _salveaza(isj_admin::corpModulNou(*m_an, *m_modul), u"Modulul a fost adăugat (deschis)."_s);
    });
    flow->addWidget(ani);
    flow->addWidget(module);
    flow->addWidget(adauga);
    col->addWidget(rand);
    if (!m_banda.isEmpty()) {
        QPointer<IsjAlocModulePanel> self(this);
        col->addWidget(_banda(m_banda, m_bandaOk, [self] {
            if (!self)
                return;
            self->m_banda.clear();
            QMetaObject::invokeMethod(self, [self] { if (self) self->_redeseneaza(); }, Qt::QueuedConnection);
        }, pagina));
    }
    const QJsonArray randuri = m_raspuns->value(u"randuri"_s).toArray();
    if (randuri.isEmpty()) {
        auto *gol = kit::textSimplu(u"Nu există module."_s, pagina, u"color:rgba(0,0,0,0.45);"_s);
        gol->setObjectName(u"faraModule"_s);
        col->addWidget(gol);
    } else {
        auto *t = new QTableView(pagina);
        t->setObjectName(u"tabelModule"_s);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(36);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        // Tab leaves the table for the next control instead of walking through its cells.
        t->setTabKeyNavigation(false);
        t->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:10pt;padding:4px;"_s));
        QPointer<IsjAlocModulePanel> self(this);
        // The callback holds its own copy of the rows, so row r means the entry on show in this
        // table even if a newer reply has arrived. The guard covers a panel destroyed before the
        // table.
        auto *model = new ModelModuleIsj(randuri, [self, randuri](int r, bool on) {
            if (!self || r < 0 || r >= randuri.size())
                return;
            const QJsonObject e = randuri.at(r).toObject();
            self->_salveaza(isj_admin::corpComutareModul(e, on), isj_admin::mesajComutareModul(e, on));
        }, t);
        t->setModel(model);
        auto *butoane = new kit::ButoaneTabel(t, ModelModuleIsj::Sterge, [](int) {
            return QList<kit::ActiuneRand>{{u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(u"#B71C1C"_s)}};
        }, false);
        connect(butoane, &kit::ButoaneTabel::apasat, this, [this, model](int r, const QString &) {
            if (r >= 0 && r < model->rowCount())
                _sterge(model->intrare(r));
        });
        // The same cell becomes current again if its row still exists: after deleting the last of
        // four rows, row 3 is beyond the remaining three and no cell is set.
        if (curent.isValid() && curent.row() < model->rowCount())
            t->setCurrentIndex(model->index(curent.row(), curent.column()));
        m_tabel = t;
        // The figures keep their own widths; what is left goes to the bin's column, so the
        // heading band still spans the page.
        kit::coloaneCaContinutul(t, ModelModuleIsj::Sterge);
        // As tall as its rows: the page scrolls, and no empty white pane stands under a short list.
        t->ensurePolished();
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Heading, rows and frame added up: a heading of 30 px, five rows and a 1 px frame make 30
        // + 180 + 2 = 212. The 36 must equal the default section size set above, as the scroll
        // bars are off and a shorter table would hide rows.
        t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + 36 * int(randuri.size()) + 2 * t->frameWidth());
        col->addWidget(t);
    }
    col->addStretch(1);
    scroll->setWidget(pagina);
    inlocuiesteIsj(m_layout, m_continut, scroll);
    if (m_tabel && aveaFocus) {
        // After the page is shown (queued by the layout just before).
        m_focusInAsteptare = true;
        // The table is the timer's context, so the call is dropped if the table is destroyed
        // first. A table that is not visible returns without clearing the flag, which may by then
        // belong to the table that replaced it.
        QTimer::singleShot(0, m_tabel, [this, t = m_tabel.data()] {
            if (!t->isVisible())
                return;
            t->setFocus(Qt::OtherFocusReason);
            m_focusInAsteptare = false;
        });
    }
}
