/*
 * Builds the tab where a month's scholarships are entered and runs the server calls behind its
 * buttons. _loadIntro fills m_stare and m_model, and the band, toolbar, summary and table are
 * built anew from these two. A click starts a coroutine that gathers the request, asks for what it
 * still needs, writes, and reloads through _dupaSchimbare, which also marks the other tabs' data
 * as outdated. The screen can be destroyed while a coroutine waits, so a QPointer is checked after
 * a co_await before members are touched. Loads are numbered by m_cerereIntro, and an answer that
 * is not the newest is dropped.
 */
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/burse/burse_intro_model.h"
#include "core/sesiune/auth_provider.h"
#include "screens/burse/burse_dialoguri.h"
#include "widgets/flow_layout.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The parent owns the button; the caller still has to connect it and put it into a layout.
QPushButton *butonIntroBurse(QWidget *parinte, const QString &text, const QString &nume)
{
    auto *b = new QPushButton(text, parinte);
    b->setObjectName(nume);
    return b;
}

// Keeps the order of the ids; an empty list would give an empty array, which _corpBifate rules out
// before calling.
QJsonArray idsJsonIntroBurse(const QList<int> &ids)
{
    QJsonArray lista;
    for (int id : ids)
        lista << id;
    return lista;
}

// The "Nr." heading carries the tick box of all shown rows: ticked when all are, partly when
// some are. A click on it, or Space while the heading has the focus, ticks or unticks them.
class AntetIntroBurse final : public QHeaderView
{
public:
    // A header made by hand is not clickable by default, unlike the one QTableView makes for
    // itself, so without setSectionsClickable a mouse click would not emit sectionClicked.
    explicit AntetIntroBurse(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        // Tab can reach the heading, which Space needs to arrive in keyPressEvent; a mouse click
        // leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(u"Bifează toate rândurile afișate"_s);
    }

    // The box stands 8 pixels from the section's left edge, centred vertically, in the size the
    // current style gives its indicators. In a section 30 high starting at 0 the centre is 14, so
    // a box 16 high begins at 6. Painting and the width calculation both use this rectangle, so
    // they stay in step.
    QRect cutieBifa(const QRect &sectiune) const
    {
        const QSize marime(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                           style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
        return QRect(QPoint(sectiune.left() + 8, sectiune.center().y() - marime.height() / 2), marime);
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        // The heading's text stands right ("Nr."), the box in the room left of it.
        QHeaderView::paintSection(p, rect, logicalIndex);
        // The other headings keep their standard look, and without a model there is no tick state
        // to ask for.
        if (logicalIndex != BurseIntroModel::Nr || !model())
            return;
        QStyleOptionButton cutie;
        cutie.initFrom(this);
        cutie.rect = cutieBifa(rect);
        // The model works out the state from its rows; a model that answers nothing yields the
        // default value, Unchecked, and the box is drawn empty.
        const auto stare = model()->headerData(logicalIndex, orientation(), Qt::CheckStateRole).value<Qt::CheckState>();
        cutie.state |= stare == Qt::Checked          ? QStyle::State_On
                       : stare == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                       : QStyle::State_Off;
        // The heading's sheet leaves the painter clipped to nothing: the section's own room.
        p->save();
        p->setClipRect(rect);
        // A white rim keeps the ticked box apart from the heading's blue.
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawRoundedRect(QRectF(cutie.rect).adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
        // Drawn after the white rim, which would otherwise cover it.
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cutie, p, this);
        p->restore();
    }

    // resizeColumnsToContents asks the header for this size, so the room for the box has to be
    // added here or the text and the box would overlap. A box 16 wide adds 26 pixels: the 8 on its
    // left, itself, and 2 before the text. An empty rectangle is enough for cutieBifa because the
    // width alone is read.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize marime = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (logicalIndex == BurseIntroModel::Nr)
            marime.rwidth() += cutieBifa(QRect()).width() + 10;
        return marime;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Space) {
            // Sends the signal a mouse click on "Nr." sends, whichever section is current, so
            // _tabIntroducere handles both in one place. The key stops here and does not reach the
            // base class.
            Q_EMIT sectionClicked(BurseIntroModel::Nr);
            return;
        }
        QHeaderView::keyPressEvent(event);
    }
};

// Space ticks or unticks the row that has the focus, as a click on it does.
class TabelIntroBurse final : public QTableView
{
public:
    using QTableView::QTableView;
    // Gets the row of the focused cell. While it is empty, Space goes on to the table's normal
    // handling.
    std::function<void(int)> laComutare;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The table runs without selection, so the current index is what tells which row has the
        // focus; it is invalid until a cell has been entered.
        if (event->key() == Qt::Key_Space && currentIndex().isValid() && laComutare) {
            laComutare(currentIndex().row());
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

} // namespace

// Reads m_stare and m_model once, while building, so a later change shows when the band is built
// again. m_stare.zileLuna decides its form: empty means the month is not open and gives the days
// field with "Deschide luna"; a value gives the actions of an open month. The year button stands
// in both.
QWidget *BurseScreen::_bandaLuna(QWidget *parinte)
{
    auto *banda = new QWidget(parinte);
    banda->setObjectName(u"bandaLuna"_s);
    banda->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(banda, kit::Suprafata::neutru);
    auto *col = new QVBoxLayout(banda);
    auto *antet = new QLabel(banda);
    // Plain text: the "&" is a word here, not a shortcut's mark.
    antet->setTextFormat(Qt::PlainText);
    antet->setText(u"DESCHIDERE luni & ani calendaristici · zile lucrătoare · recalculare"_s);
    kit::ton(antet, kit::Ton::secundar);
    kit::fontLaMarime(antet, 12, kit::Greutate::semiBold);
    col->addWidget(antet);
    auto *randuri = new QWidget(banda);
    auto *flux = new kit::FlowLayout(randuri, 8);
    col->addWidget(randuri);
    // Ties a button to a member coroutine and lets it run in the background. With the screen as
    // the context object, the connection ends when the screen does.
    const auto actiune = [this](QPushButton *b, QCoro::Task<> (BurseScreen::*op)()) {
        connect(b, &QPushButton::clicked, this, [this, op] { kit::ruleazaFundal((this->*op)()); });
    };

    auto *luna = new QComboBox(randuri);
    luna->setObjectName(u"burseLunaIntro"_s);
    // Each entry carries its month number as data, so month l stands at index l - 1; the starting
    // index below relies on that order.
    for (int l = 1; l <= 12; ++l)
        luna->addItem(burse::numeLuna(l), l);
    // The height is read once, after the months were added, and reused for the labels of this row.
    const auto laMijloc = [inaltime = luna->sizeHint().height()](QLabel *eticheta) {
        return burse_ui::laMijlocRand(eticheta, inaltime);
    };
    flux->addWidget(laMijloc(new QLabel(u"Luna:"_s, randuri)));
    luna->setCurrentIndex(m_stare.lunaIntro - 1);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so building
    // the band starts no load.
    connect(luna, &QComboBox::activated, this, [this, luna](int index) { alegeLunaIntro(luna->itemData(index).toInt()); });
    flux->addWidget(luna);
    if (!m_stare.zileLuna) {
        auto *zile = new QLineEdit(m_stare.campZile, randuri);
        zile->setObjectName(u"burseZile"_s);
        zile->setPlaceholderText(u"Zile lucrătoare"_s);
        // The hint shapes on-screen keyboards and does not refuse letters; _deschideLuna checks
        // the number.
        zile->setInputMethodHints(Qt::ImhDigitsOnly);
        zile->setFixedWidth(130);
        // The typed text is kept in the state at each keystroke: it survives a rebuild of the
        // band, and _deschideLuna reads it from there and not from the widget.
        connect(zile, &QLineEdit::textChanged, this, [this](const QString &text) { m_stare.campZile = text; });
        flux->addWidget(zile);
        auto *stare = new QLabel(u"Luna nu e deschisă"_s, randuri);
        stare->setObjectName(u"stareLuna"_s);
        kit::ton(stare, kit::Ton::avertisment);
        flux->addWidget(laMijloc(stare));
        QPushButton *deschide = butonIntroBurse(randuri, u"Deschide luna"_s, u"deschideLuna"_s);
        actiune(deschide, &BurseScreen::_deschideLuna);
        flux->addWidget(deschide);
    } else {
        auto *stare = new QLabel(u"Lună deschisă · %1 zile lucrătoare"_s.arg(*m_stare.zileLuna), randuri);
        stare->setObjectName(u"stareLuna"_s);
        kit::ton(stare, kit::Ton::succes);
        stare->setStyleSheet(u"font-weight: 600;"_s);
        flux->addWidget(laMijloc(stare));
        QPushButton *modifica = butonIntroBurse(randuri, u"Modifică zilele lucrătoare"_s, u"modificaZile"_s);
        actiune(modifica, &BurseScreen::_modificaZile);
        flux->addWidget(modifica);
        if (m_stare.facilitati.contains(u"luna_recalc_valori"_s)) {
            QPushButton *recalc = butonIntroBurse(randuri, u"Recalculează valorile lunii"_s, u"recalcValori"_s);
            // Looks at all rows of the month, not just those the filters show, because the
            // recalculation concerns the whole month.
            recalc->setEnabled(!m_model->randuri().isEmpty());
            actiune(recalc, &BurseScreen::_recalcValoriLuna);
            flux->addWidget(recalc);
        }
        // Besides the facility, the server's ultima_deschisa flag from the last load has to be
        // set.
        if (m_stare.facilitati.contains(u"luna_anuleaza"_s) && m_stare.ultimaDeschisa) {
            QPushButton *anuleaza = butonIntroBurse(randuri, u"Anulează deschiderea lunii"_s, u"anuleazaLuna"_s);
            actiune(anuleaza, &BurseScreen::_anuleazaLuna);
            flux->addWidget(anuleaza);
        }
    }
    QPushButton *an = butonIntroBurse(randuri, u"Adaugă an"_s, u"adaugaAn"_s);
    actiune(an, &BurseScreen::_adaugaAn);
    flux->addWidget(an);
    return banda;
}

// Replaces the whole toolbar with one made from the model's present rows, filters and ticks, then
// rewrites the summary. Counts in the button texts are fixed at this moment, so a change of ticks
// needs another call.
void BurseScreen::_reconstruiesteUnelte()
{
    // Nothing to rebuild until _tabIntroducere has made the holder.
    if (!m_unelte)
        return;
    const auto vechi = m_unelte->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The rebuild can be running inside a signal of one of these widgets, so deleting it at once
    // would pull the sender away under its own signal. deleteLater waits for the event loop, and
    // hiding keeps the old row from showing beside the new one until then.
    for (QWidget *w : vechi) {
        w->hide();
        w->deleteLater();
    }
    auto *rand = new QWidget(m_unelte);
    auto *flux = new kit::FlowLayout(rand, 8);
    m_unelte->layout()->addWidget(rand);
    const QList<QJsonObject> &randuri = m_model->randuri();
    const burse::FiltreIntro filtre = m_model->filtre();

    auto *tip = new QComboBox(rand);
    tip->setObjectName(u"filtruTip"_s);
    tip->setToolTip(u"Tip bursă"_s);
    // Carries no data: its invalid QVariant is what the handler below turns into "no filter".
    tip->addItem(u"Toate tipurile"_s);
    for (const burse::AlegereTip &a : burse::alegeriTip(randuri))
        tip->addItem(a.denumire, a.id);
    // A type missing from the rows makes findData return -1, and the box falls back to the first
    // entry, all types.
    if (filtre.tip)
        tip->setCurrentIndex(std::max(0, tip->findData(*filtre.tip)));
    // Starts from the model's filters as they are at the click, so the class filter is kept. The
    // whole tab is rebuilt because a filter can change whether there is a table at all.
    connect(tip, &QComboBox::activated, this, [this, tip](int index) {
        burse::FiltreIntro f = m_model->filtre();
        const QVariant id = tip->itemData(index);
        f.tip = id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
        m_model->setFiltre(f);
        _reconstruiesteTab();
    });
    flux->addWidget(tip);
    auto *clasa = new QComboBox(rand);
    clasa->setObjectName(u"filtruClasa"_s);
    clasa->setToolTip(u"Clasă"_s);
    clasa->addItem(u"Toate clasele"_s);
    for (const QString &eticheta : burse::alegeriClasa(randuri))
        clasa->addItem(eticheta, eticheta);
    // As with the type, a class not found shows as "Toate clasele".
    if (filtre.clasa)
        clasa->setCurrentIndex(std::max(0, clasa->findData(*filtre.clasa)));
    connect(clasa, &QComboBox::activated, this, [this, clasa](int index) {
        burse::FiltreIntro f = m_model->filtre();
        const QVariant eticheta = clasa->itemData(index);
        f.clasa = eticheta.isValid() ? std::optional<QString>(eticheta.toString()) : std::nullopt;
        m_model->setFiltre(f);
        _reconstruiesteTab();
    });
    flux->addWidget(clasa);

    QPushButton *tot = butonIntroBurse(rand, u"Selectează tot (filtrat)"_s, u"selecteazaTot"_s);
    tot->setEnabled(!m_model->afisate().isEmpty());
    // The same model method as the tick box in the "Nr." heading, so both act on the shown rows in
    // the same way.
    connect(tot, &QPushButton::clicked, m_model, &BurseIntroModel::comutaAfisate);
    flux->addWidget(tot);
    QPushButton *bursier = butonIntroBurse(rand, u"Adaugă bursier"_s, u"adaugaBursier"_s);
    connect(bursier, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaBursa()); });
    flux->addWidget(bursier);
    const bool mutari = m_stare.facilitati.contains(u"clasa_muta"_s);
    if (mutari && !randuri.isEmpty()) {
        // With a class filter set, the button names that class.
        const QString text = filtre.clasa ? u"Redenumește clasa „"_s + *filtre.clasa + u"”"_s : u"Redenumește o clasă"_s;
        QPushButton *redenumeste = butonIntroBurse(rand, text, u"redenumesteClasa"_s);
        connect(redenumeste, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_redenumesteClasa()); });
        flux->addWidget(redenumeste);
    }
    // The count of ticked rows; the bulk buttons exist when it is above zero, and with 3 ticked
    // they end in " (3)".
    const qsizetype n = m_model->bifate().size();
    if (n > 0) {
        const QString numar = u" (%1)"_s.arg(n);
        if (mutari) {
            QPushButton *muta = butonIntroBurse(rand, u"Mută în altă clasă"_s + numar, u"mutaClasa"_s);
            // The ids are read at the click, not when the button is made.
            connect(muta, &QPushButton::clicked, this,
                    [this] { kit::ruleazaFundal(_mutaClasa(m_model->idsBifate())); });
            flux->addWidget(muta);
        }
        QPushButton *zile = butonIntroBurse(rand, u"Zile"_s + numar, u"bulkZile"_s);
        connect(zile, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_bulkSetZile()); });
        flux->addWidget(zile);
        QPushButton *valoare = butonIntroBurse(rand, u"Valoare"_s + numar, u"bulkValoare"_s);
        connect(valoare, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_bulkValoare()); });
        flux->addWidget(valoare);
        QPushButton *sterge = butonIntroBurse(rand, u"Șterge"_s + numar, u"bulkSterge"_s);
        kit::ton(sterge, kit::Ton::eroare);
        connect(sterge, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_bulkSterge()); });
        flux->addWidget(sterge);
    }
    // The number of shown rows and their total follow the filters, while n counts the ticked rows.
    if (m_rezumat)
        m_rezumat->setText(burse::textRezumat(int(m_model->afisate().size()), m_stare.lunaIntro,
                                              m_stare.anSelectat.value_or(0), m_model->totalAfisat(), int(n)));
}

// Builds the tab in one of three forms: a busy bar while a load runs, the table when rows are
// shown, or a hint when there are none. The month band, toolbar and summary are present in all
// three.
QWidget *BurseScreen::_tabIntroducere(QWidget *parinte)
{
    auto *tab = new QWidget(parinte);
    tab->setObjectName(u"tabIntroducere"_s);
    auto *col = new QVBoxLayout(tab);
    col->addWidget(_bandaLuna(tab));
    m_unelte = new QWidget(tab);
    m_unelte->setObjectName(u"unelteIntro"_s);
    auto *unelteCol = new QVBoxLayout(m_unelte);
    unelteCol->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_unelte);
    m_rezumat = new QLabel(tab);
    m_rezumat->setObjectName(u"rezumatIntro"_s);
    m_rezumat->setStyleSheet(u"font-weight: bold;"_s);
    col->addWidget(m_rezumat);
    // Has to come after m_unelte and m_rezumat are set, since it fills both.
    _reconstruiesteUnelte();

    if (m_stare.incarcaIntro) {
        auto *spinner = new QProgressBar(tab);
        spinner->setObjectName(u"incarcaIntro"_s);
        // A range of 0 to 0 makes Qt show an endless busy bar.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(200);
        col->addWidget(spinner, 1, Qt::AlignCenter);
    } else if (!m_model->afisate().isEmpty()) {
        auto *tabel = new TabelIntroBurse(tab);
        tabel->setObjectName(u"tabelIntro"_s);
        auto *antet = new AntetIntroBurse(tabel);
        antet->setObjectName(u"antetIntro"_s);
        tabel->setHorizontalHeader(antet);
        // The header's sections exist from here on; the resize mode and the widths below are set
        // per section and need them.
        tabel->setModel(m_model);
        tabel->laComutare = [this](int rand) { m_model->comuta(rand); };
        // paintSection draws the tick state itself, so the heading must be repainted when ticks
        // change. The header paints on its viewport, hence the update goes there.
        connect(m_model, &BurseIntroModel::bifateSchimbate, antet, [antet] { antet->viewport()->update(); });
        // Ticks in the model take the place of a selection.
        tabel->setSelectionMode(QAbstractItemView::NoSelection);
        tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabel->verticalHeader()->hide();
        tabel->setAlternatingRowColors(true);
        tabel->horizontalHeader()->setStretchLastSection(false);
        tabel->horizontalHeader()->setSectionResizeMode(BurseIntroModel::Nume, QHeaderView::Stretch);
        tabel->resizeColumnsToContents();
        // Runs after the columns were fitted, or it would be overwritten: a fitted width of 40
        // becomes 64, one of 90 stays.
        tabel->setColumnWidth(BurseIntroModel::Nr, std::max(64, tabel->columnWidth(BurseIntroModel::Nr)));
        // A click on whichever cell ticks or unticks its row.
        connect(tabel, &QTableView::clicked, m_model, [this](const QModelIndex &index) { m_model->comuta(index.row()); });
        connect(antet, &QHeaderView::sectionClicked, m_model, [this](int sectiune) {
            if (sectiune == BurseIntroModel::Nr)
                m_model->comutaAfisate();
        });
        col->addWidget(tabel, 1);
    } else {
        col->addWidget(
            _info(u"Nicio bursă în această lună.\n\nDeschide luna (copiază automat din luna precedentă) sau adaugă bursieri manual."_s,
                  tab),
            1);
    }
    return tab;
}

// The month is stored first because _loadIntro reads it from the state. The ticks are cleared here
// too, since _loadIntro returns before its own clearing when no one is signed in or no year is
// selected.
void BurseScreen::alegeLunaIntro(int luna)
{
    m_stare.lunaIntro = luna;
    m_model->golesteBifate();
    kit::ruleazaFundal(_loadIntro());
}

// Loads the selected month's list and rebuilds the tab twice when it is the one in view: at the
// start for the busy bar and at the end for the result. Signed out or without a year it changes
// nothing.
QCoro::Task<> BurseScreen::_loadIntro()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    // If March is asked for as request 5 and April as request 6, March's late answer finds 6 in
    // the counter and is dropped, whatever the order of arrival.
    const quint64 cerere = ++m_cerereIntro;
    m_stare.incarcaIntro = true;
    m_model->golesteBifate();
    if (m_stare.tab == TabIntro)
        _reconstruiesteTab();
    try {
        ArgBurse args{sesiune->idUnitate, sesiune->idJudet, *m_stare.anSelectat, m_stare.lunaIntro, {}, {}, {}, {}};
        const QJsonObject data = co_await ApiService::instance().getBurse(u"lista"_s, args);
        // The pointer is tested first, because the counter belongs to the screen and cannot be
        // read once that is gone.
        if (!self || cerere != m_cerereIntro)
            co_return;
        QList<QJsonObject> randuri;
        for (const QJsonValue &v : data.value(u"burse"_s).toArray())
            randuri << v.toObject();
        // No number in the answer means the month is not open, which _bandaLuna turns into the
        // opening form.
        m_stare.zileLuna = burse::intValoare(data.value(u"zile_lucratoare"_s));
        m_stare.ultimaDeschisa = data.value(u"ultima_deschisa"_s).toBool();
        m_stare.campZile = m_stare.zileLuna ? QString::number(*m_stare.zileLuna) : QString();
        // The filters are fitted to the new rows and set before them, so the model already has
        // them when the rows arrive.
        m_model->setFiltre(burse::filtrePastrate(m_model->filtre(), randuri));
        m_model->setRanduri(randuri);
        m_stare.incarcaIntro = false;
    } catch (...) {
        // The failure of an outdated request shows no message and leaves the loading flag to the
        // newer one.
        if (!self || cerere != m_cerereIntro)
            co_return;
        m_stare.incarcaIntro = false;
        _snack(u"Eroare: "_s + burse::mesajEroare(std::current_exception()));
    }
    if (m_stare.tab == TabIntro)
        _reconstruiesteTab();
}

// The other tabs are invalidated after the reload has ended, and if the screen is gone by then
// nothing is touched.
QCoro::Task<> BurseScreen::_dupaSchimbare()
{
    QPointer self(this);
    co_await _loadIntro();
    if (self)
        _invalideazaAlteTaburi();
}

// The body shared by the bulk actions: unit, county and ticked ids. The year and month are left
// out, since the ids name the rows. A missing base body gives the same message as having nothing
// ticked.
std::optional<QJsonObject> BurseScreen::_corpBifate()
{
    const std::optional<QJsonObject> baza = _corpLuna();
    const QList<int> ids = m_model->idsBifate();
    if (!baza || ids.isEmpty()) {
        _snack(u"Selectează cel puțin un elev."_s);
        return std::nullopt;
    }
    return QJsonObject{{u"id_unitate"_s, baza->value(u"id_unitate"_s)},
                       {u"id_judet"_s, baza->value(u"id_judet"_s)},
                       {u"ids"_s, idsJsonIntroBurse(ids)}};
}

// The parameters are taken by value because the coroutine goes on after the caller's expression
// has ended. The list is reloaded whether or not an answer came, so the screen shows what the
// server holds even after a failed operation; the caller learns of the failure from the empty
// result.
QCoro::Task<std::optional<QJsonObject>> BurseScreen::_lungSiReincarca(QString actiune, QJsonObject corp,
                                                                      QString textOcupat)
{
    QPointer self(this);
    const auto op = [actiune, corp] { return ApiService::instance().bursePost(actiune, corp, TimpiBurse::curent().lung); };
    const std::optional<QJsonObject> raspuns = co_await _ruleazaLung(textOcupat, op);
    if (!self)
        co_return std::nullopt;
    co_await _dupaSchimbare();
    if (!self)
        co_return std::nullopt;
    co_return raspuns;
}

QCoro::Task<std::optional<QJsonObject>> BurseScreen::_confirmaSiLung(QString intrebare, QString actiune,
                                                                     QJsonObject corp, QString textOcupat)
{
    // A refusal and a failed operation both come back empty, so callers show a result just when
    // there is one.
    QPointer self(this);
    const bool da = co_await _confirm(intrebare);
    if (!self || !da)
        co_return std::nullopt;
    co_return co_await _lungSiReincarca(actiune, corp, textOcupat);
}

// One write followed by a reload, with the screen marked busy across both. `succes` makes the
// message from the server's reply; on a refusal the prefix and the error are shown and nothing is
// reloaded.
QCoro::Task<> BurseScreen::_scrieSiReincarca(QString actiune, QJsonObject campuri,
                                             std::function<QString(const QJsonObject &)> succes,
                                             QString prefixEroare,
                                             std::optional<std::chrono::milliseconds> asteptare)
{
    QPointer self(this);
    _setOcupat(true);
    const RaspunsScriere raspuns = co_await _scrie(actiune, campuri, asteptare);
    if (!self)
        co_return;
    if (raspuns.data) {
        _snack(succes(*raspuns.data), true);
        co_await _dupaSchimbare();
        if (!self)
            co_return;
    } else {
        _snack(prefixEroare + raspuns.eroare);
    }
    _setOcupat(false);
}

// Asks the server for the effect of an action by sending the same fields with simulare set to 1,
// and reloads nothing. The fields are a copy: the caller's object stays without the mark and can
// be sent again for the real operation.
QCoro::Task<std::optional<QJsonObject>> BurseScreen::_simuleaza(QString actiune, QJsonObject campuri)
{
    QPointer self(this);
    campuri.insert(u"simulare"_s, 1);
    _setOcupat(true);
    const RaspunsScriere efect = co_await _scrie(actiune, campuri);
    if (!self)
        co_return std::nullopt;
    _setOcupat(false);
    if (!efect.data)
        _snack(efect.eroare);
    co_return efect.data;
}

QCoro::Task<> BurseScreen::_bulkTrimite(QString actiune, QJsonObject campuri, QString succes, bool lung)
{
    // Without the long timeout the choice is left to _scrie.
    const std::optional<std::chrono::milliseconds> asteptare =
        lung ? std::optional(TimpiBurse::curent().lung) : std::nullopt;
    const std::function<QString(const QJsonObject &)> mesaj = [succes](const QJsonObject &) { return succes; };
    const QString prefix = u"Eroare: "_s;
    co_await _scrieSiReincarca(actiune, campuri, mesaj, prefix, asteptare);
}

QCoro::Task<> BurseScreen::_bulkSterge()
{
    QPointer self(this);
    // The ids are fixed before the question, so the deletion concerns the rows that were ticked
    // when it was asked.
    const std::optional<QJsonObject> campuri = _corpBifate();
    if (!campuri)
        co_return;
    const QString intrebare = burse::confirmareStergere(int(m_model->bifate().size()), m_stare.lunaIntro);
    const bool da = co_await _confirm(intrebare);
    if (!self || !da)
        co_return;
    co_await _bulkTrimite(u"burse_sterge"_s, *campuri, u"Șters."_s, false);
}

QCoro::Task<> BurseScreen::_bulkValoare()
{
    QPointer self(this);
    std::optional<QJsonObject> campuri = _corpBifate();
    if (!campuri)
        co_return;
    burse_ui::CerereCamp cerere;
    cerere.nume = u"dialogValoare"_s;
    cerere.titlu = u"Valoare manuală — %1 selectați"_s.arg(m_model->bifate().size());
    cerere.eticheta = u"Valoare (lei)"_s;
    cerere.nota = u"Se marchează „corecție manuală\" — valoarea nu se mai recalculează automat."_s;
    cerere.ok = u"Aplică"_s;
    cerere.zecimal = true;
    const std::optional<QString> text = co_await burse_ui::cereCamp(this, cerere);
    if (!self || !text)
        co_return;
    const burse::ValoareTastata valoare = burse::valoareTastata(*text);
    // An empty field closes without a write or a message; a text that is no amount gets the
    // message below.
    if (valoare.gol)
        co_return;
    if (!valoare.valoare) {
        _snack(u"Valoare invalidă."_s);
        co_return;
    }
    campuri->insert(u"valoare"_s, *valoare.valoare);
    co_await _bulkTrimite(u"burse_set_valoare"_s, *campuri, u"Valoare manuală setată."_s, false);
}

QCoro::Task<> BurseScreen::_bulkSetZile()
{
    QPointer self(this);
    std::optional<QJsonObject> campuri = _corpBifate();
    if (!campuri)
        co_return;
    burse_ui::CerereCamp cerere;
    cerere.nume = u"dialogZile"_s;
    cerere.titlu = u"Zile de școlarizare — %1 selectați"_s.arg(m_model->bifate().size());
    cerere.eticheta = u"Număr zile"_s;
    cerere.ok = u"Aplică"_s;
    cerere.numeric = true;
    const std::optional<QString> text = co_await burse_ui::cereCamp(this, cerere);
    if (!self || !text)
        co_return;
    const std::optional<int> zile = burse::intTastat(*text);
    // A text that is no number ends quietly, while 0 or 32 gets the range message.
    if (!zile)
        co_return;
    if (*zile < 1 || *zile > 31) {
        _snack(u"Zile invalide (1..31)."_s);
        co_return;
    }
    campuri->insert(u"zile"_s, *zile);
    // Uses the long timeout, as the values are recalculated in the same request.
    co_await _bulkTrimite(u"burse_set_zile"_s, *campuri, u"Zile actualizate + valoare recalculată."_s, true);
}
