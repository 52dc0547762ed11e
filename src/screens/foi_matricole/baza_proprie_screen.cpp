/*
 * Shows a base of pupils page by page, as a table in a wide window and as cards in a narrow one,
 * with search, add, edit, delete and Excel import. m_stare holds the page, the search text and the
 * busy flag. _incarca turns the first two into a watched list holder, whose changes arrive in
 * _redeseneaza, which fills the model and picks the page of the stack. The actions run as
 * coroutines and call _reincarca after a change, so the list is read again rather than patched in
 * place. _setBusy brackets deletion and import, and no other action starts in between.
 */
#include "screens/foi_matricole/baza_proprie_screen.h"

#include "core/app_theme.h"
#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/foi_matricole/baza_proprie_logica.h"
#include "core/foi_matricole/import_baza_proprie.h"
#include "platform/ui/file_dialogs.h"
#include "screens/foi_matricole/edit_elev_dialog.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "screens/foi_matricole/raport_import_dialog.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/delegat_celula.h"
#include "widgets/bara_ecran.h"
#include "widgets/butoane_tabel.h"
#include "widgets/buton_pictograma.h"
#include "widgets/help_dialog.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruBaza(0x15, 0x65, 0xC0);
const QColor kVerdeSnackBaza(0x4C, 0xAF, 0x50);
const QColor kRosuSnackBaza(0xF4, 0x43, 0x36);

// The values are cast straight to indexes of m_continut, so their order must match the order of
// the addWidget calls in the constructor: loading is 0, error 1, empty 2, table 3, cards 4.
enum class PaginaBaza { Incarcare, Eroare, Gol, Tabel, Carduri };

// The CNP drawn as any cell; a click on it opens its digits in a read-only field, selected,
// ready to be copied.
class DelegatCnp final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *camp = new QLineEdit(parent);
        camp->setObjectName(u"cnpSelectabil"_s);
        camp->setAccessibleName(u"CNP"_s);
        camp->setReadOnly(true);
        camp->setFrame(false);
        // Uses the model's own font for the cell when it gives one, so that the digits do not
        // change shape when the field opens over them.
        camp->setFont(index.data(Qt::FontRole).canConvert<QFont>() ? index.data(Qt::FontRole).value<QFont>()
                                                                    : option.font);
        return camp;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cast holds because createEditor returns nothing but a QLineEdit.
        auto *camp = static_cast<QLineEdit *>(editor);
        camp->setText(index.data().toString());
        camp->selectAll();
    }
    // Deliberately empty: the base class would write the field's text back to the model when the
    // editor closes, and this field exists just for copying.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

QToolButton *butonIconBaza(const QString &nume, const QString &icon, const QColor &culoare, const QString &tooltip,
                           QWidget *parent)
{
    QToolButton *b = kit::butonCuPictograma(icon, culoare, 20, tooltip, nume, parent);
    b->setIconSize(QSize(20, 20));
    return b;
}

// Plain text is forced because some labels carry pupil data or error messages; with Qt's automatic
// detection, a value that looks like markup would be rendered instead of shown as written.
QLabel *textBaza(const QString &text, QWidget *parent, const QString &stil = {})
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

// Builds the question without showing it; _stergeElev sets it to delete itself on close and awaits
// its answer.
QDialog *dialogStergereBaza(const BazaProprieElev &elev, QWidget *parent)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"confirmareStergere"_s);
    d->setWindowTitle(u"Confirmare ștergere"_s);
    d->setModal(true);
    auto *l = new QVBoxLayout(d);
    auto *titlu = textBaza(u"Confirmare ștergere"_s, d, u"font-weight: bold; font-size: 14pt;"_s);
    l->addWidget(titlu);
    auto *text = textBaza(baza_proprie::textConfirmareStergere(elev), d);
    text->setObjectName(u"intrebare"_s);
    text->setWordWrap(true);
    l->addWidget(text);
    l->addWidget(fm_ui::butoaneStergere(QIcon(), u"Șterge"_s, d));
    return d;
}

} // namespace

BazaProprieScreen::BazaProprieScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"bazaProprieScreen"_s);
    // The import talks to m_dialogs, a plain pointer; m_dialogeSistem is what owns the object and
    // keeps it alive as long as the screen.
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();
    auto *layout = kit::coloanaCuBara(this, new VeridanAppBar(u"Baza proprie de elevi"_s, this));
    layout->addWidget(_buildToolbar());

    m_continut = new QStackedWidget(this);
    m_continut->setObjectName(u"continut"_s);
    // The order in which pages are added from here on fixes their indexes, see PaginaBaza.
    m_continut->addWidget(kit::paginaIncarcare(m_continut));
    m_eroare = textBaza({}, m_continut, u"color: #C62828; font-size: 12pt;"_s);
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    m_continut->addWidget(m_eroare);
    m_continut->addWidget(_buildEmpty());

    m_model = new BazaProprieModel(this);
    m_tabel = new QTableView(m_continut);
    m_tabel->setObjectName(u"tabel"_s);
    m_tabel->setModel(m_model);
    m_tabel->setSelectionMode(QAbstractItemView::NoSelection);
    // Only the CNP opens a field, by a click or F2, and the field only reads.
    m_tabel->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tabel->setItemDelegateForColumn(BazaProprieModel::Cnp, new DelegatCnp(m_tabel));
    // A click is not among the edit triggers set above, so the field is opened by hand, and just
    // for the CNP column.
    connect(m_tabel, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == BazaProprieModel::Cnp)
            m_tabel->edit(index);
    });
    m_tabel->setTextElideMode(Qt::ElideNone);
    m_tabel->verticalHeader()->hide();
    m_tabel->verticalHeader()->setDefaultSectionSize(38);
    // The widths set below add up to 1070 px; in a wider view the last column takes what remains.
    m_tabel->horizontalHeader()->setStretchLastSection(true);
    // Its heading is tinted with the primary colour rather than filled with it.
    m_tabel->horizontalHeader()->setStyleSheet(
        kit::foaieAntet(u"font-weight:bold;padding:4px 8px;color:%1;border-right:1px solid rgba(0,0,0,0.08);"_s.arg(
                            AppTheme::onPrimaryContainer.name()),
                        AppTheme::primaryContainer));
    const QList<std::pair<int, int>> latimi{{BazaProprieModel::Actiuni, 90}, {BazaProprieModel::Cnp, 140},
                                            {BazaProprieModel::Nume, 150},   {BazaProprieModel::Tata, 60},
                                            {BazaProprieModel::Prenume, 180}, {BazaProprieModel::DataNasterii, 100},
                                            {BazaProprieModel::LocNasterii, 150}, {BazaProprieModel::Nationalitate, 90},
                                            {BazaProprieModel::Matricol, 110}};
    for (const auto &[coloana, latime] : latimi)
        m_tabel->setColumnWidth(coloana, latime);
    // The cells' text 12 px in, the style's margin included.
    kit::setSpatiuCelule(m_tabel, 9);
    m_butoaneTabel = new kit::ButoaneTabel(
        m_tabel, BazaProprieModel::Actiuni,
        [](int) {
            return QList<kit::ActiuneRand>{{u"editeaza"_s, u"edit"_s, u"Editează"_s, kAlbastruBaza},
                                           {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xD3, 0x2F, 0x2F)}};
        },
        false);
    connect(m_butoaneTabel, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &cheie) {
        // The row is checked again because the model may have been refilled with a shorter page
        // since the buttons were laid out. With 3 pupils left, rows 0 to 2 pass and row 3 is
        // ignored.
        if (rand < 0 || rand >= m_model->rowCount())
            return;
        if (cheie == u"editeaza")
            _editeazaElev(m_model->elev(rand));
        else
            _stergeElev(m_model->elev(rand));
    });
    m_continut->addWidget(m_tabel);

    m_carduri = new kit::ListaCarduri(m_continut);
    m_carduri->setObjectName(u"carduri"_s);
    m_carduri->setAccessibleName(u"Elevi"_s);
    // A card's row is also the model's row, since _redeseneaza gives both the same list in the
    // same order. The pupil is returned as a copy, so a later refill of the model does not touch
    // it.
    const auto elev = [this](int rand) { return m_model->elev(rand); };
    connect(m_carduri, &kit::ListaCarduri::deschide, this, [this, elev](int rand) { _editeazaElev(elev(rand)); });
    connect(m_carduri, &kit::ListaCarduri::actiune, this, [this, elev](int rand, const QString &cheie) {
        if (cheie == u"editeaza")
            _editeazaElev(elev(rand));
        else
            _stergeElev(elev(rand));
    });
    m_continut->addWidget(m_carduri);
    layout->addWidget(m_continut, 1);
    layout->addWidget(_buildPaginare());

    // Must come last: loading redraws at once, and that touches the cards, the stack, the pager
    // and the toolbar buttons created above.
    _incarca();
}

BazaProprieScreen::~BazaProprieScreen() = default;

QWidget *BazaProprieScreen::_buildToolbar()
{
    auto *bara = new QWidget(this);
    bara->setObjectName(u"toolbar"_s);
    bara->setAutoFillBackground(true);
    kit::suprafata(bara, kit::Suprafata::alb);
    m_bara = new QBoxLayout(QBoxLayout::LeftToRight, bara);
    m_bara->setContentsMargins(12, 8, 12, 8);
    m_cautare = new QLineEdit(bara);
    m_cautare->setObjectName(u"cautare"_s);
    m_cautare->setPlaceholderText(u"Caută nume, prenume, CNP…"_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    m_cautare->setClearButtonEnabled(true);
    // Runs at each change of the text. " pop " searches for "pop", while an empty or all-blank
    // field becomes nullopt, meaning no search. The page goes back to 1 because a narrower result
    // may not reach the page shown now.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString t = text.trimmed();
        m_stare.cautare = t.isEmpty() ? std::nullopt : std::optional<QString>(t);
        m_stare.pagina = 1;
        _incarca();
    });
    m_bara->addWidget(m_cautare);

    auto *butoane = new QHBoxLayout;
    m_import = new QPushButton(kit::pictograma(u"upload_file"_s, Qt::white, 18), u"Importă din Excel"_s, bara);
    m_import->setObjectName(u"importExcel"_s);
    kit::varianta(m_import, kit::Varianta::plin);
    connect(m_import, &QPushButton::clicked, this, [this] { _importDinExcel(); });
    m_adauga = new QPushButton(kit::pictograma(u"person_add"_s, kAlbastruBaza, 18), u"Adaugă elev"_s, bara);
    m_adauga->setObjectName(u"adaugaElev"_s);
    kit::varianta(m_adauga, kit::Varianta::contur);
    connect(m_adauga, &QPushButton::clicked, this, [this] { _adaugaManual(); });
    // The help and reload icons are one pair in the bar, so they share the bar's icon colour.
    const QColor culoareIcon(0x42, 0x42, 0x42);
    auto *ghid = butonIconBaza(u"ghid"_s, u"help"_s, culoareIcon, u"Ghid: Baza proprie + format Excel"_s, bara);
    connect(ghid, &QToolButton::clicked, this, [this] {
        HelpDialog::show(this, u"assets/help/baza_proprie.md"_s, u"Ghid: Baza proprie elevi"_s);
    });
    auto *reincarca = butonIconBaza(u"reincarca"_s, u"refresh"_s, culoareIcon, u"Reîncarcă"_s, bara);
    connect(reincarca, &QToolButton::clicked, this, [this] { _reincarca(); });
    m_ocupat = new QProgressBar(bara);
    m_ocupat->setObjectName(u"ocupat"_s);
    // An empty range makes Qt draw a moving indicator, as the length of the work is not known.
    m_ocupat->setRange(0, 0);
    m_ocupat->setTextVisible(false);
    m_ocupat->setFixedSize(60, 6);
    m_ocupat->hide();
    butoane->addWidget(m_import);
    butoane->addWidget(m_adauga);
    butoane->addWidget(ghid);
    butoane->addWidget(reincarca);
    butoane->addWidget(m_ocupat);
    butoane->addStretch(1);
    m_bara->addLayout(butoane, 1);
    return bara;
}

QWidget *BazaProprieScreen::_buildEmpty()
{
    auto *gol = new QWidget(m_continut);
    gol->setObjectName(u"gol"_s);
    auto *v = new QVBoxLayout(gol);
    v->addStretch(1);
    auto *icon = new QLabel(gol);
    icon->setPixmap(kit::pixmapPictograma(u"inbox"_s, QColor(0x9E, 0x9E, 0x9E), 56));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    // Left blank here; _redeseneaza fills it in, as the wording depends on whether a search is
    // active.
    m_textGol = textBaza({}, gol, u"font-size: 14pt; color: #616161;"_s);
    m_textGol->setObjectName(u"textGol"_s);
    m_textGol->setAlignment(Qt::AlignCenter);
    v->addWidget(m_textGol);
    m_indiciuGol = textBaza(u"Importă din Excel (raport SIIIR 400) sau adaugă manual."_s, gol, u"color: #9E9E9E;"_s);
    m_indiciuGol->setObjectName(u"indiciuGol"_s);
    m_indiciuGol->setAlignment(Qt::AlignCenter);
    v->addWidget(m_indiciuGol);
    v->addStretch(2);
    return gol;
}

QWidget *BazaProprieScreen::_buildPaginare()
{
    m_pager = new QWidget(this);
    m_pager->setObjectName(u"pager"_s);
    kit::suprafata(m_pager, kit::Suprafata::alb);
    m_pager->setAttribute(Qt::WA_StyledBackground);
    auto *h = new QHBoxLayout(m_pager);
    h->setContentsMargins(12, 4, 12, 4);
    m_textPager = textBaza({}, m_pager);
    m_textPager->setObjectName(u"textPager"_s);
    h->addWidget(m_textPager);
    h->addStretch(1);
    m_anterioara = butonIconBaza(u"paginaAnterioara"_s, u"chevron_left"_s, QColor(0x42, 0x42, 0x42), u"Pagina anterioară"_s, m_pager);
    m_urmatoare = butonIconBaza(u"paginaUrmatoare"_s, u"chevron_right"_s, QColor(0x42, 0x42, 0x42), u"Pagina următoare"_s, m_pager);
    connect(m_anterioara, &QToolButton::clicked, this, [this] {
        m_stare.pagina = std::max(1, m_stare.pagina - 1);
        _incarca();
    });
    // No upper limit is needed here: _redeseneaza disables this button on the last page and hides
    // the whole pager while a list loads.
    connect(m_urmatoare, &QToolButton::clicked, this, [this] {
        ++m_stare.pagina;
        _incarca();
    });
    h->addWidget(m_anterioara);
    h->addWidget(m_urmatoare);
    // Starts hidden, and _redeseneaza shows it once a list with enough pupils has arrived.
    m_pager->hide();
    return m_pager;
}

// Points the screen at the list for the current page and search. Call it after changing either one
// in m_stare; to read the same list again, use _reincarca.
void BazaProprieScreen::_incarca()
{
    // Another page or another search starts at its top; a reload of the same keeps the place.
    m_carduri->vedere()->scrollToTop();
    // The holder of the previous page or search is let go first, so that its late answer does not
    // trigger a redraw of the new one.
    if (m_holder)
        disconnect(m_holder.get(), nullptr, this, nullptr);
    m_holder = bazaProprieListaProvider().watch({m_stare.pagina, m_stare.cautare.value_or(QString())});
    m_holder->watch(this, [this](const auto &) { _redeseneaza(); });
    // Draws the holder's present state right away, whether still loading or already filled,
    // instead of waiting for its next change.
    _redeseneaza();
}

// Goes through the provider and leaves m_stare and m_holder alone, so the user stays on the same
// page and search. The redraw comes through the watch set up in _incarca.
void BazaProprieScreen::_reincarca()
{
    bazaProprieListaProvider().invalidateAll();
}

// Applies the flag to everything that shows it. _redeseneaza also calls it with the unchanged
// value, so that newly loaded rows take on the current state, for instance when a reload lands
// while an import report is still open.
void BazaProprieScreen::_setBusy(bool busy)
{
    m_stare.busy = busy;
    m_import->setEnabled(!busy);
    m_adauga->setEnabled(!busy);
    m_ocupat->setVisible(busy);
    m_butoaneTabel->setActive(!busy);
    // The cards' buttons turn grey; the actions themselves wait while busy.
    _buildResponsiveLista();
}

void BazaProprieScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool lat = width() >= kLatimeTabel;
    m_bara->setDirection(lat ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth sets the minimum as well as the maximum. In the narrow layout that raises the
    // minimum to QWIDGETSIZE_MAX, so it has to go back to 0 below, or the field would demand that
    // width instead of stretching to the one available.
    m_cautare->setFixedWidth(lat ? 320 : QWIDGETSIZE_MAX);
    if (lat)
        m_cautare->setMinimumWidth(320);
    else
        m_cautare->setMinimumWidth(0);
    _buildResponsiveLista();
}

void BazaProprieScreen::_redeseneaza()
{
    const StareAsync<BazaProprieLista> &s = m_holder->state();
    // Hidden up front so that the loading, error and empty branches can return early without
    // leaving a pager behind.
    m_pager->hide();
    if (s.loading) {
        m_continut->setCurrentIndex(static_cast<int>(PaginaBaza::Incarcare));
        return;
    }
    if (s.eroare) {
        m_eroare->setText(u"Eroare încărcare: "_s + *s.eroare);
        m_continut->setCurrentIndex(static_cast<int>(PaginaBaza::Eroare));
        return;
    }
    // Relies on the holder having a value whenever it is neither loading nor in error.
    const BazaProprieLista &lista = *s.valoare;
    if (lista.elevi.isEmpty()) {
        m_textGol->setText(baza_proprie::textGol(m_stare.cautare));
        // The advice to import or add pupils makes sense for an empty base, not for a search that
        // found nothing.
        m_indiciuGol->setVisible(!m_stare.cautare);
        m_continut->setCurrentIndex(static_cast<int>(PaginaBaza::Gol));
        return;
    }
    _buildDataTable(lista.elevi);
    // Forces the cards to be rebuilt. The busy flag is usually the same before and after a page
    // change, so without the reset _buildResponsiveLista would find false equal to false and keep
    // the cards of the previous page.
    m_carduriOcupat.reset();
    _buildResponsiveLista();
    const int pagini = baza_proprie::numarPagini(lista.total);
    m_pager->setVisible(baza_proprie::arataPager(lista.total));
    m_textPager->setText(baza_proprie::textPager(lista.total, m_stare.pagina));
    // With 3 pages, page 1 enables just the next button, page 2 both, and page 3 just the previous
    // one.
    m_anterioara->setEnabled(m_stare.pagina >= 2);
    m_urmatoare->setEnabled(m_stare.pagina < pagini);
    _setBusy(m_stare.busy);
    // The pager and its text take their places under the table now: layouts left to their
    // posted requests may come after a frame already pending (the loading bar's), which then
    // paints the table a second time.
    m_pager->layout()->activate();
    layout()->activate();
}

// Chooses between table and cards by the current width, and is called on resize, on busy changes
// and on redraw. It returns early when there are no pupils to show, so a resize does not replace
// the loading or empty page with a blank list.
void BazaProprieScreen::_buildResponsiveLista()
{
    if (!m_holder || m_holder->state().loading || !m_holder->state().valoare
        || m_holder->state().valoare->elevi.isEmpty())
        return;
    const bool carduri = width() < kLatimeTabel;
    // Cards are built when first needed and again when the busy flag they were drawn with differs.
    // An empty m_carduriOcupat differs from both true and false, so it always leads to a build,
    // while resizing within the narrow range costs nothing.
    if (carduri && m_carduriOcupat != m_stare.busy) {
        _buildCardList(m_holder->state().valoare->elevi);
        m_carduriOcupat = m_stare.busy;
    }
    m_continut->setCurrentIndex(static_cast<int>(carduri ? PaginaBaza::Carduri : PaginaBaza::Tabel));
}

void BazaProprieScreen::_buildDataTable(const QList<BazaProprieElev> &elevi)
{
    m_model->setElevi(elevi);
}

void BazaProprieScreen::_buildCardList(const QList<BazaProprieElev> &elevi)
{
    const QColor gri(0xFFBDBDBD);
    const QColor mov(0xFF6A1B9A);
    QList<kit::RandCard> randuri;
    randuri.reserve(elevi.size());
    for (const BazaProprieElev &elev : elevi) {
        kit::RandCard r;
        r.id = elev.idBaza;
        r.titlu = elev.numeComplet();
        r.titluBold = true;
        r.linii.append({u"CNP: "_s + QString::number(elev.cnp), QColor(0xFF757575), true});
        // Adds a line just when there is a value, so a pupil without a nationality gets no bare
        // "Naționalitate: " label.
        const auto linie = [&r](const QString &eticheta, const QString &text, const QColor &culoare, bool fixa) {
            if (!text.isEmpty())
                r.linii.append({eticheta + text, culoare, fixa});
        };
        linie(u"Născut(ă): "_s, elev.dataSiLoculNasterii(), QColor(0xFF424242), false);
        linie(u"Naționalitate: "_s, elev.nationalitate.value_or(QString()), QColor(0xFF424242), false);
        linie(u"Inițială tată: "_s, elev.initialaTatalui.value_or(QString()), QColor(0xFF424242), false);
        linie(u"Matricol: "_s, elev.matricolFormatat(), mov, true);
        // Grey is appearance only; the busy checks at the start of _editeazaElev and _stergeElev
        // are what stop the action.
        r.actiuni = {{u"editeaza"_s, u"edit"_s, u"Editează"_s, m_stare.busy ? gri : kAlbastruBaza},
                     {u"sterge"_s, u"delete"_s, u"Șterge"_s, m_stare.busy ? gri : QColor(0xFFD32F2F)}};
        randuri.append(std::move(r));
    }
    m_carduri->setRanduri(std::move(randuri));
    m_carduri->arataRanduri();
}

QCoro::Task<> BazaProprieScreen::_adaugaManual()
{
    if (m_stare.busy)
        co_return;
    co_await _deschideDialog(std::nullopt);
}

// The pupil is taken by value because the coroutine outlives the call that started it, and a
// reference into the caller would dangle after the first suspension.
QCoro::Task<> BazaProprieScreen::_editeazaElev(BazaProprieElev elev)
{
    if (m_stare.busy)
        co_return;
    co_await _deschideDialog(std::move(elev));
}

// Shared by adding and editing: nullopt opens the dialog for a new pupil, a value opens it for
// that one.
QCoro::Task<> BazaProprieScreen::_deschideDialog(std::optional<BazaProprieElev> elev)
{
    // The screen can be destroyed while the dialog is open, and the coroutine would still resume.
    // The guarded pointer turns null in that case, so it is tested before any member is used.
    QPointer<BazaProprieScreen> self(this);
    auto *dialog = new EditElevDialog(std::move(elev), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (self && raspuns == QDialog::Accepted)
        _reincarca();
}

QCoro::Task<> BazaProprieScreen::_stergeElev(BazaProprieElev elev)
{
    if (m_stare.busy)
        co_return;
    QPointer<BazaProprieScreen> self(this);
    QDialog *dialog = dialogStergereBaza(elev, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // Busy is tested a second time because it was not set while the question was open, and other
    // work may have begun meanwhile.
    if (!self || raspuns != QDialog::Accepted || m_stare.busy)
        co_return;
    _setBusy(true);
    try {
        // There are two ways to fail: a false answer, reported as a failed deletion, and an
        // exception, reported with its message. Both go on to the _setBusy(false) at the end.
        const bool sters = co_await ApiService::instance().fmBazaSterge(elev.idBaza);
        if (!self)
            co_return;
        if (sters) {
            _reincarca();
            kit::snack(this, u"Elev șters: "_s + elev.numeComplet(), kVerdeSnackBaza);
        } else {
            // Not confirmed: the pupil stays listed, and the user is told so.
            kit::snack(this, u"Ștergere eșuată"_s, kRosuSnackBaza);
        }
    } catch (const std::exception &e) {
        // The request may also fail after the screen is gone, so the guard comes before the
        // message here too.
        if (!self)
            co_return;
        kit::snack(this, u"Eroare ștergere: "_s + mesajEroare(e), kRosuSnackBaza);
    }
    _setBusy(false);
}

// Picks a file, reads the pupils from it, sends them to the service and shows a report. Busy stays
// on from before the file picker until the report is closed, which keeps a second import or a
// deletion from starting in between.
QCoro::Task<> BazaProprieScreen::_importDinExcel()
{
    if (m_stare.busy)
        co_return;
    QPointer<BazaProprieScreen> self(this);
    _setBusy(true);
    try {
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        const std::optional<platform::PickedFile> ales =
            co_await m_dialogs->openFileAsync(this, u"Selectează fișierul Excel cu elevi (raport SIIIR 400)"_s, filtre);
        if (!self)
            co_return;
        // A cancelled picker gives no file; the import is then skipped without a message and busy
        // is simply cleared.
        if (ales) {
            const QByteArray continut = ales->bytes;
            const ImportBazaProprie::Rezultat rezultat = ImportBazaProprie::citeste(continut);
            QJsonObject data;
            // When no pupil could be read, nothing is sent and data stays an empty object. The
            // report still opens, so the user sees the reading errors.
            if (!rezultat.elevi.isEmpty()) {
                data = co_await ApiService::instance().fmBazaImport(rezultat.elevi);
                if (!self)
                    co_return;
            }
            // Reloads before the report is shown, so the list behind it can refresh while the user
            // reads.
            _reincarca();
            auto *raport = new RaportImportDialog(RaportImportBaza::din(data), rezultat.erori, this);
            raport->setAttribute(Qt::WA_DeleteOnClose);
            co_await kit::raspunsDialog(raport);
            if (!self)
                co_return;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        kit::snack(this, u"Eroare import: "_s + mesajEroare(e), kRosuSnackBaza);
    }
    // Reached after success, cancellation and error alike. The early returns above skip it just
    // when the screen no longer exists.
    _setBusy(false);
}
