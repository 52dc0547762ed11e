/*
 * Shows one year of the register as a paged table with search, filter chips and buttons for new
 * entries, reservations and printing. A new search, filter or page leads to _incarca, which asks
 * the server for one page, fills RegistruDocumenteModel and fits the row heights; _redraw then
 * sets the visible page and texts from the members. Requests are numbered through m_declansator,
 * so a late reply to an older one is dropped. Opening a row or writing an entry runs as a
 * coroutine that waits for its dialogs and then checks that the panel still exists.
 */
#include "screens/registru/registru_panou.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_document_dialog.h"
#include "screens/registru/registru_form_dialog.h"
#include "screens/registru/registru_printare_dialog.h"
#include "screens/registru/registru_rezerva_dialog.h"
#include "widgets/delegat_celula.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QColor kPanouRosu(0xC6, 0x28, 0x28);
const QColor kPanouAlbastru(0x0D, 0x47, 0xA1);
const QColor kPanouAmbra(0xB2, 0x6A, 0x00);

// Indexed by column, like kPanouLatimi and the cases of _text: a column added or moved must change
// in all three, and in the column numbers that data() tests. The last heading is empty because
// that column holds only the attachment icon.
const char16_t *const kPanouTitluri[] = {u"Nr.", u"Data de intrare", u"Emitent", u"Nr. doc. emitent",
                                         u"Data doc. emitent", u"Conținut pe scurt", u"Compartimentul",
                                         u"Data expedierii", u"Modul de rezolvare", u"Destinatar",
                                         u"Conexare / dosar", u""};
// Pixels per column, 1490 in all, so a narrower view scrolls sideways.
const int kPanouLatimi[] = {70, 90, 170, 110, 90, 280, 150, 90, 110, 170, 120, 40};

// Cancellation wins over reservation: a reserved number that was cancelled no longer waits to be
// completed and is shown as cancelled.
bool rezervatDeCompletat(const DocumentRegistru &d)
{
    return d.rezervat && !d.anulat;
}

const QString kPanouChip = QStringLiteral(
    "QPushButton{background:white;color:#263238;font-weight:normal;min-width:0;min-height:30px;max-height:30px;"
    "border:1px solid #90A4AE;border-radius:15px;padding:0 14px;}"
    "QPushButton:hover{background:#ECEFF1;}"
    "QPushButton:checked{background:#D6E3FF;color:#0D47A1;border-color:#1565C0;font-weight:bold;}");

} // namespace

// The font and the icon are made once here, because the view asks data() for them again whenever
// cells are painted.
RegistruDocumenteModel::RegistruDocumenteModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_bold.setBold(true);
    m_atasat = kit::pictograma(u"attach_file"_s, AppTheme::primary, 18);
}

// Works out all cell texts once per page, so that painting, tooltips and row fitting only read
// them. m_texte must keep the same rows in the same order as m_documente, since data() uses one
// row number for both.
void RegistruDocumenteModel::setDocumente(QList<DocumentRegistru> documente)
{
    beginResetModel();
    m_documente = std::move(documente);
    m_texte.clear();
    m_texte.reserve(m_documente.size());
    for (const DocumentRegistru &d : std::as_const(m_documente)) {
        QStringList texte;
        texte.reserve(kColoane);
        for (int c = 0; c < kColoane; ++c)
            texte.append(_text(d, c));
        m_texte.append(std::move(texte));
    }
    endResetModel();
}

int RegistruDocumenteModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children: a valid parent gives 0, as a flat table model must.
    return parent.isValid() ? 0 : int(m_documente.size());
}

int RegistruDocumenteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColoane;
}

// No range check: the caller must pass a column from 0 to kColoane - 1.
int RegistruDocumenteModel::latime(int coloana)
{
    return kPanouLatimi[coloana];
}

QString RegistruDocumenteModel::_text(const DocumentRegistru &d, int coloana) const
{
    using registru::dataRo;
    using registru::textSauGol;
    switch (coloana) {
    case 0: return QString::number(d.numarul);
    case 1: return dataRo(d.data);
    case 2: return rezervatDeCompletat(d) ? u"rezervat — de completat"_s : textSauGol(d.emitent);
    case 3: return textSauGol(d.numarEmitent);
    case 4: return dataRo(d.dataEmitent);
    case 5:
        // A cancelled entry shows its reason in place of its content. A reason of " greșit " gives
        // "ANULAT — greșit"; a missing or blank one gives just "ANULAT".
        if (d.anulat) {
            const QString motiv = d.motivAnulare.value_or(QString()).trimmed();
            return motiv.isEmpty() ? u"ANULAT"_s : u"ANULAT — "_s + motiv;
        }
        return textSauGol(d.continutPeScurt);
    case 6: return textSauGol(d.compartiment);
    case 7: return dataRo(d.dataExpedierii);
    case 8: return textSauGol(d.modRezolvare);
    case 9: return textSauGol(d.destinatarNume);
    case 10: return textSauGol(d.nrDeConexare);
    default: return {};
    }
}

QVariant RegistruDocumenteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_documente.size())
        return {};
    const DocumentRegistru &d = m_documente.at(index.row());
    const int c = index.column();
    // The last column gives no text, so only its icon is drawn there.
    if (role == Qt::DisplayRole)
        return c < kColoane - 1 ? QVariant(m_texte.at(index.row()).at(c)) : QVariant();
    if (role == Qt::ForegroundRole) {
        if (c == 0)
            return d.anulat ? kPanouRosu : kPanouAlbastru;
        if (c == 2 && rezervatDeCompletat(d))
            return kPanouAmbra;
        if (c == 5 && d.anulat)
            return kPanouRosu;
        return {};
    }
    // The whole row gets a faint tint, with an alpha of 13 or 18 out of 255. Cancelled is tested
    // first, so an entry that is both reserved and cancelled turns red, and the second test needs
    // only rezervat.
    if (role == Qt::BackgroundRole) {
        if (d.anulat)
            return QColor(0xC6, 0x28, 0x28, 13);
        if (d.rezervat)
            return QColor(0xB2, 0x6A, 0x00, 18);
        return {};
    }
    if (role == Qt::FontRole && c == 0)
        return m_bold;
    if (role == Qt::TextAlignmentRole && c == 11)
        return int(Qt::AlignCenter);
    if (c == 11 && d.areFisier) {
        if (role == Qt::DecorationRole)
            return m_atasat;
        if (role == Qt::ToolTipRole)
            return u"Are document atașat"_s;
    }
    // Rows show three lines at most, so the tooltip is where a longer text can be read.
    if (role == Qt::ToolTipRole && c != 11)
        return kit::tooltipSimplu(m_texte.at(index.row()).at(c));
    return {};
}

QVariant RegistruDocumenteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColoane)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromUtf16(kPanouTitluri[section]);
    return {};
}

_PanouRegistru::_PanouRegistru(RegistruSesiune &sesiune, QWidget *parent) : QWidget(parent), m_sesiune(sesiune)
{
    setObjectName(u"panouRegistru"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    m_stari = new QStackedWidget(this);
    exterior->addWidget(m_stari);

    auto *faraAn = new QWidget(m_stari);
    auto *fl = new QVBoxLayout(faraAn);
    fl->addStretch(1);
    auto *icoana = new QLabel(faraAn);
    icoana->setPixmap(kit::pixmapPictograma(u"event_busy"_s, QColor(0x9E9E9E), 56));
    fl->addWidget(icoana, 0, Qt::AlignHCenter);
    m_faraAn = new QLabel(faraAn);
    m_faraAn->setObjectName(u"faraAn"_s);
    m_faraAn->setWordWrap(true);
    m_faraAn->setAlignment(Qt::AlignCenter);
    fl->addWidget(m_faraAn);
    fl->addStretch(1);
    // Becomes index 0 of m_stari, and the working page added later becomes index 1. _redraw picks
    // them by number, so this order has to stay.
    m_stari->addWidget(faraAn);

    auto *lucru = new QWidget(m_stari);
    auto *l = new QVBoxLayout(lucru);
    l->setContentsMargins(16, 12, 16, 12);
    auto *bara = new QWidget(lucru);
    auto *flux = new kit::FlowLayout(bara, 8);
    m_ani = new QComboBox(bara);
    m_ani->setObjectName(u"anRegistru"_s);
    m_ani->setAccessibleName(u"Anul registrului"_s);
    flux->addWidget(m_ani);
    auto *cautare = new QWidget(bara);
    auto *cl = new QHBoxLayout(cautare);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    m_cauta = new QLineEdit(cautare);
    m_cauta->setObjectName(u"cautaRegistru"_s);
    m_cauta->setPlaceholderText(u"Caută după emitent, conținut sau număr"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x546E7A), 16), QLineEdit::LeadingPosition);
    m_cauta->setFixedWidth(320);
    cl->addWidget(m_cauta);
    m_stergeCautare = new QToolButton(cautare);
    m_stergeCautare->setObjectName(u"stergeCautare"_s);
    m_stergeCautare->setToolTip(u"Șterge căutarea"_s);
    m_stergeCautare->setAutoRaise(true);
    m_stergeCautare->setIcon(kit::pictograma(u"close"_s, QColor(0x546E7A), 16));
    m_stergeCautare->hide();
    cl->addWidget(m_stergeCautare);
    flux->addWidget(cautare);
    m_filtre = new QWidget(bara);
    // Given its parent, the layout installs itself on m_filtre. _redrawFiltre later fetches it
    // through layout() and fills it with chips.
    new QHBoxLayout(m_filtre);
    m_filtre->layout()->setContentsMargins(0, 0, 0, 0);
    flux->addWidget(m_filtre);
    l->addWidget(bara);

    auto *linie = new QHBoxLayout;
    // Keeps its heights per width: showing the table after a reply asks a dozen of them, each
    // a layout of the whole rich text in a plain label.
    m_linie = new kit::TextInfasurat(lucru);
    m_linie->setObjectName(u"liniaNumar"_s);
    // _redraw writes the next number in bold and the reserved count in colour, as markup.
    m_linie->setTextFormat(Qt::RichText);
    // Wraps rather than widen the panel past its pane (and the table with it) in a small window.
    m_linie->setWordWrap(true);
    linie->addWidget(m_linie, 1);
    m_printeaza = new QPushButton(kit::pictograma(u"print"_s, AppTheme::primary, 18), u"Printează / Excel"_s, lucru);
    m_printeaza->setObjectName(u"printeaza"_s);
    kit::varianta(m_printeaza, kit::Varianta::contur);
    linie->addWidget(m_printeaza);
    m_rezerva = new QPushButton(u"Rezervă numere"_s, lucru);
    m_rezerva->setObjectName(u"rezervaNumere"_s);
    kit::varianta(m_rezerva, kit::Varianta::contur);
    linie->addWidget(m_rezerva);
    m_nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Înregistrare nouă"_s, lucru);
    m_nou->setObjectName(u"inregistrareNoua"_s);
    m_nou->setProperty("role", u"primary"_s);
    linie->addWidget(m_nou);
    l->addLayout(linie);

    m_mesaj = new MesajRegistru(lucru);
    l->addWidget(m_mesaj);

    auto *cardTabel = new QFrame(lucru);
    cardTabel->setObjectName(u"cardTabel"_s);
    cardTabel->setProperty("role", u"card"_s);
    auto *cardL = new QVBoxLayout(cardTabel);
    cardL->setContentsMargins(0, 0, 0, 0);
    m_corp = new QStackedWidget(cardTabel);
    cardL->addWidget(m_corp);
    m_model = new RegistruDocumenteModel(this);
    m_tabel = new QTableView(m_corp);
    m_tabel->setObjectName(u"tabelRegistru"_s);
    m_tabel->setModel(m_model);
    m_tabel->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->setWordWrap(true);
    m_tabel->setTextElideMode(Qt::ElideRight);
    // Both bars stay, so the columns do not shift when a page is shorter than the view.
    m_tabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabel->verticalHeader()->hide();
    // _potrivesteRanduri reads this minimum and the maximum below back from the header as the
    // limits for row heights.
    m_tabel->verticalHeader()->setMinimumSectionSize(40);
    m_tabel->verticalHeader()->setMaximumSectionSize(64);
    m_tabel->verticalHeader()->setDefaultSectionSize(48);
    // The registry's own heading look (light blue, black), over the application's dark one.
    m_tabel->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section{background:rgba(175,211,233,0.7);color:black;font-weight:bold;font-size:12px;"
        "padding:4px;border:none;border-right:1px solid rgba(0,0,0,0.08);}"_s);
    // The application's sheet sets the tables' text size, so only a sheet sets this one's: 12.5 px.
    m_tabel->setStyleSheet(u"QTableView{font-size:9.375pt;}"_s);
    // The cells padded by 6 px, wrapped (rows of up to three lines), the row under the pointer tinted.
    auto *celule = new kit::DelegatCelula(m_tabel, 3);
    celule->setSpatiuVertical(2);
    m_tabel->setItemDelegate(celule);
    celule->setFondSub(QColor(0x15, 0x65, 0xC0, 14));
    m_tabel->setIconSize(QSize(18, 18));
    m_tabel->setMouseTracking(true);
    // A heading longer than its column is elided; its tooltip gives it whole.
    for (int c = 0; c < RegistruDocumenteModel::kColoane; ++c)
        m_tabel->setColumnWidth(c, RegistruDocumenteModel::latime(c));
    m_tabel->setCursor(Qt::PointingHandCursor);
    m_corp->addWidget(m_tabel);
    m_gol = new QLabel(m_corp);
    m_gol->setObjectName(u"golRegistru"_s);
    // The message is made from the text typed in the search field, so it must not be read as
    // markup.
    m_gol->setTextFormat(Qt::PlainText);
    m_gol->setWordWrap(true);
    m_gol->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(m_gol);
    m_inelCorp = kit::paginaInel(m_corp);
    m_inelCorp->setObjectName(u"inelRegistru"_s);
    m_corp->addWidget(m_inelCorp);
    l->addWidget(cardTabel, 1);

    auto *pager = new QHBoxLayout;
    pager->addStretch(1);
    m_inelPagina = new kit::InelProgres(16, AppTheme::primary, lucru);
    m_inelPagina->setObjectName(u"seIncarca"_s);
    pager->addWidget(m_inelPagina);
    m_paginaText = new QLabel(lucru);
    m_paginaText->setObjectName(u"paginaText"_s);
    pager->addWidget(m_paginaText);
    m_inapoi = new QToolButton(lucru);
    m_inapoi->setObjectName(u"paginaAnterioara"_s);
    m_inapoi->setToolTip(u"Pagina anterioară"_s);
    m_inapoi->setIcon(kit::pictograma(u"chevron_left"_s, AppTheme::primary, 20));
    pager->addWidget(m_inapoi);
    m_inainte = new QToolButton(lucru);
    m_inainte->setObjectName(u"paginaUrmatoare"_s);
    m_inainte->setToolTip(u"Pagina următoare"_s);
    m_inainte->setIcon(kit::pictograma(u"chevron_right"_s, AppTheme::primary, 20));
    pager->addWidget(m_inainte);
    l->addLayout(pager);
    m_stari->addWidget(lucru);

    m_intarziere = new QTimer(this);
    m_intarziere->setSingleShot(true);
    m_intarziere->setInterval(kIntarziereCautare);
    // A new search may have fewer pages than the old one, so it starts again from the first.
    connect(m_intarziere, &QTimer::timeout, this, [this] { incarca(1); });
    connect(m_cauta, &QLineEdit::textChanged, this, [this] { _laCautare(); });
    connect(m_stergeCautare, &QToolButton::clicked, this, [this] {
        // Without the blocker, clear would set off _laCautare and start the timer, and a second
        // request would follow the one made here. As _laCautare does not run, its work is done by
        // hand: the timer is stopped, which also drops a search still waiting, and the button is
        // hidden.
        const QSignalBlocker blocat(m_cauta);
        m_cauta->clear();
        m_intarziere->stop();
        m_stergeCautare->hide();
        incarca(1);
    });
    // activated comes only from the user's choice, not from the refill in _redrawAni. The index
    // fits ani() because the box is filled in that order.
    connect(m_ani, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < m_sesiune.ani().size())
            m_sesiune.alegeAn(m_sesiune.ani().at(i));
    });
    connect(m_inapoi, &QToolButton::clicked, this, [this] { incarca(m_pagina - 1); });
    connect(m_inainte, &QToolButton::clicked, this, [this] { incarca(m_pagina + 1); });
    connect(m_nou, &QPushButton::clicked, this, [this] {
        if (m_sesiune.anAles())
            nou(*m_sesiune.anAles());
    });
    connect(m_rezerva, &QPushButton::clicked, this, [this] {
        if (!m_sesiune.anAles())
            return;
        auto *dialog = new RegistruRezervaDialog(m_sesiune, *m_sesiune.anAles(), this);
        // open() returns at once, so the dialog has to free itself when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(m_printeaza, &QPushButton::clicked, this, [this] {
        if (!m_sesiune.anAles())
            return;
        auto *dialog = new RegistruPrintareDialog(m_sesiune, *m_sesiune.anAles(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(m_tabel, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 0 && index.row() < m_model->documente().size())
            deschide(m_model->documente().at(index.row()));
    });
    // Enter opens the keyboard's row, as a click does; Tab leaves the table.
    m_tabel->setTabKeyNavigation(false);
    // Return and the keypad's Enter are two different keys in Qt, so each needs its shortcut.
    // WidgetShortcut limits them to the table having the focus, so Enter in the search field does
    // not open a row.
    for (const QKeySequence &tasta : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *scurtatura = new QShortcut(tasta, m_tabel);
        scurtatura->setContext(Qt::WidgetShortcut);
        connect(scurtatura, &QShortcut::activated, this, [this] {
            const int rand = m_tabel->currentIndex().row();
            if (rand >= 0 && rand < m_model->documente().size())
                deschide(m_model->documente().at(rand));
        });
    }
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _laSchimbareSesiune(); });
    // The signal tells only of later changes, so the first fill is called by hand. It comes last
    // because it touches widgets and the timer's neighbours built above.
    _laSchimbareSesiune();
}

_PanouRegistru::~_PanouRegistru() = default;

// Runs on every session change. The years and chips are rebuilt each time, but a page is read only
// when m_declansator.verifica returns one for the session's version, the chosen year and the
// current page.
void _PanouRegistru::_laSchimbareSesiune()
{
    _redrawAni();
    _redrawFiltre();
    const std::optional<int> an = m_sesiune.anAles() ? std::optional(m_sesiune.anAles()->idAnul) : std::nullopt;
    if (const std::optional<int> pagina = m_declansator.verifica(m_sesiune.versiune(), an, m_pagina)) {
        // After the current frame, and only while the panel is still there.
        const int p = *pagina;
        QTimer::singleShot(0, this, [this, p] { incarca(p); });
    }
    // Draws at once with what is already known; the read queued above redraws again when it starts
    // and when it ends.
    _redraw();
}

void _PanouRegistru::_redrawAni()
{
    // Clearing and refilling moves the current index several times; listeners of the box should
    // not see those steps.
    const QSignalBlocker blocat(m_ani);
    m_ani->clear();
    int ales = -1;
    for (const AnRegistru &an : m_sesiune.ani()) {
        m_ani->addItem(u"Registrul "_s + QString::number(an.anul) + (an.valid ? QString() : u" (ascuns utilizatorilor)"_s));
        if (m_sesiune.anAles() && m_sesiune.anAles()->idAnul == an.idAnul)
            ales = m_ani->count() - 1;
    }
    // Needed even when ales is -1, because a combo box selects its first item by itself when it is
    // filled. With three years and the second chosen, ales is 1.
    m_ani->setCurrentIndex(ales);
}

// Rebuilds the chips from the user's rights and shows or hides the two buttons that depend on
// them. Without a profile, default-constructed rights are used.
void _PanouRegistru::_redrawFiltre()
{
    const DrepturiRegistru d = m_sesiune.profil() ? m_sesiune.profil()->drepturi : DrepturiRegistru{};
    QLayout *l = m_filtre->layout();
    // takeAt hands the item over to the caller, so both the chip and its item must be deleted
    // here. Deleting the chip at once also means that findChildren in alegeFiltru meets only
    // current chips.
    while (QLayoutItem *item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<std::pair<QString, QString>> chips{{u"toate"_s, registru::etichetaToate(d.vedeTot)},
                                             {u"rezervate"_s, u"Rezervate"_s},
                                             {u"anulate"_s, u"Anulate"_s}};
    if (d.vedeTot)
        chips.append({u"ale_mele"_s, u"Introduse de mine"_s});
    for (const auto &[cheie, eticheta] : chips) {
        auto *chip = new QPushButton(eticheta, m_filtre);
        chip->setObjectName(u"filtru_"_s + cheie);
        chip->setCheckable(true);
        chip->setChecked(cheie == m_filtru);
        chip->setStyleSheet(kPanouChip);
        // The lambda needs its own copy: the binding refers to the local list, which is gone by
        // the time the chip is clicked.
        const QString k = cheie;
        connect(chip, &QPushButton::clicked, this, [this, k] { alegeFiltru(k); });
        l->addWidget(chip);
    }
    m_printeaza->setVisible(d.printeaza);
    m_rezerva->setVisible(d.rezerva);
}

void _PanouRegistru::alegeFiltru(const QString &cheie)
{
    m_filtru = cheie;
    // The chips are in no exclusive group, so a click toggles only the clicked one, and a second
    // click on the active chip would uncheck it. Setting each by its name, such as
    // "filtru_anulate", leaves just the chosen one checked.
    for (QPushButton *chip : m_filtre->findChildren<QPushButton *>())
        chip->setChecked(chip->objectName() == u"filtru_"_s + cheie);
    incarca(1);
}

void _PanouRegistru::_laCautare()
{
    m_stergeCautare->setVisible(!m_cauta->text().isEmpty());
    // start on a running timer begins the wait anew, so several keys typed quickly end in one
    // request after the last of them.
    m_intarziere->start();
}

void _PanouRegistru::incarca(int pagina)
{
    // The returned task is dropped on purpose: a QCoro coroutine runs on to its end without its
    // task object.
    _incarca(pagina);
}

// Reads one page of the chosen year and shows it. Rows already shown stay in the model while the
// request runs and also when it fails; they are replaced only by an accepted reply.
QCoro::Task<void> _PanouRegistru::_incarca(int pagina)
{
    if (!m_sesiune.anAles())
        co_return;
    // Copied before the wait, so the reply can be compared with the year chosen by then.
    const int idAnul = m_sesiune.anAles()->idAnul;
    // Each request takes a number. If request 5 starts while 4 still runs, ultima(4) is false when
    // the reply to 4 comes, and that reply changes nothing, not even m_seIncarca, which now
    // belongs to 5.
    const int cerere = m_declansator.incepe();
    m_seIncarca = true;
    m_eroare.reset();
    _redraw();
    // The panel may be destroyed during the wait. After co_await, self must be tested before any
    // member is touched, and that holds in the catch branches too.
    const QPointer<_PanouRegistru> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    // The search text and the filter are copied, as the user may change both while the request
    // runs.
    const QString cauta = m_cauta->text().trimmed();
    const QString stare = m_filtru;
    try {
        const std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)> operatie
            = [cauta, idAnul, pagina, stare](RegistruApi &api) { return api.documente(cauta, idAnul, pagina, stare); };
        const PaginaDocumente raspuns = co_await sesiune.apel<PaginaDocumente>(operatie);
        if (!self || !m_declansator.ultima(cerere))
            co_return; // gone, or a newer request is under way
        m_seIncarca = false;
        // The year may have changed without a newer request having started. Such a reply ends the
        // loading state, but its rows are not shown under the other year.
        if (m_sesiune.anAles() && m_sesiune.anAles()->idAnul == idAnul) {
            m_model->setDocumente(raspuns.documente);
            _potrivesteRanduri();
            m_total = raspuns.total;
            // Takes the page the server reports, not the one asked for, and never goes below 1: a
            // reported 0 becomes 1.
            m_pagina = std::max(1, raspuns.pagina);
            m_nrNou = raspuns.nrNou;
            m_tabel->scrollToTop();
        }
        _redraw();
    } catch (const RegistruException &error) {
        if (!self || !m_declansator.ultima(cerere))
            co_return;
        m_seIncarca = false;
        m_eroare = error.message();
        _redraw();
    } catch (...) {
        // Any other failure must end the loading state as well, or the ring would keep turning and
        // the page buttons would stay disabled.
        if (self && m_declansator.ultima(cerere)) {
            m_seIncarca = false;
            _redraw();
        }
    }
}

// Each row as tall as its longest text (three lines at most), once per page read: the lines
// its widest wrapped text takes at its column's width, in the table's line height.
void _PanouRegistru::_potrivesteRanduri()
{
    // The text size comes from a style sheet, which is applied when the widget is polished.
    // Measured before that, font() could still give the old size and the rows would get wrong
    // heights.
    m_tabel->ensurePolished();
    QHeaderView *randuri = m_tabel->verticalHeader();
    const int minim = randuri->minimumSectionSize();
    const int maxim = randuri->maximumSectionSize();
    // The room the style, the delegate and the grid leave beside a text, and above and below it.
    constexpr int kMargini = 2 * (3 + 4) + 1;
    // 8 px above and below together, and 15 px at the sides: a column 120 px wide leaves 105 px
    // for its text.
    constexpr int kSusJos = 2 * 2 + 4;
    const QFontMetrics masura(m_tabel->font());
    for (int r = 0; r < m_model->rowCount(); ++r) {
        int linii = 1;
        // Skips the number and the icon columns, and stops as soon as three lines are reached,
        // since more would not make the row taller.
        for (int c = 1; c < RegistruDocumenteModel::kColoane - 1 && linii < 3; ++c) {
            const QString text = m_model->index(r, c).data(Qt::DisplayRole).toString();
            const int latime = m_tabel->columnWidth(c) - kMargini;
            // A text that fits its column takes one line, so the costlier wrapped measure is left
            // out.
            if (text.isEmpty() || masura.horizontalAdvance(text) <= latime)
                continue;
            // The rectangle is over a million pixels tall, so only the width limits the text.
            const QRect loc = masura.boundingRect(QRect(0, 0, latime, 1 << 20), Qt::TextWordWrap, text);
            // Rounds up to whole lines: with a line spacing of 16, a height of 32 gives 2 lines
            // and 33 gives 3.
            linii = std::max(linii, (loc.height() + masura.lineSpacing() - 1) / masura.lineSpacing());
        }
        // With a line spacing of 16 and limits of 40 and 64, one line needs 24 and is raised to
        // 40, while three lines need 56 and stay so.
        m_tabel->setRowHeight(r, std::clamp(std::min(linii, 3) * masura.lineSpacing() + kSusJos, minim, maxim));
    }
}

// Sets the whole view from the members and the session and asks the server for nothing, so it can
// be called after any change of state.
void _PanouRegistru::_redraw()
{
    const std::optional<AnRegistru> &an = m_sesiune.anAles();
    const DrepturiRegistru d = m_sesiune.profil() ? m_sesiune.profil()->drepturi : DrepturiRegistru{};
    if (!an) {
        m_faraAn->setText(d.administreaza
                              ? u"Registrul nu are încă un an deschis. Deschideți-l din secțiunea „Ani”."_s
                              : u"Registrul nu are încă un an deschis. Cereți secretarului-șef al unității să deschidă anul."_s);
        m_stari->setCurrentIndex(0);
        return;
    }
    m_stari->setCurrentIndex(1);
    // The number from the last page read is preferred; until one of at least 1 has come, the
    // year's own is used. With m_nrNou 0 and an->nrNou 58, the line says 58.
    const int urmator = m_nrNou >= 1 ? m_nrNou : an->nrNou;
    QString linie = u"Următorul număr: <b>%1</b>   ·   %2 înregistrări"_s.arg(urmator).arg(m_total);
    if (m_filtru != u"toate")
        linie += u" în filtru"_s;
    if (an->rezervate > 0)
        linie += u"   ·   <span style=\"color:#B26A00\">%1 rezervate necompletate</span>"_s.arg(an->rezervate);
    m_linie->setText(linie);
    m_mesaj->arata(m_eroare);
    // Rows come first: while another page loads, the old one stays visible and only the small ring
    // by the pager turns. The large ring appears only when there are no rows to show.
    if (m_model->rowCount() > 0) {
        m_corp->setCurrentWidget(m_tabel);
    } else if (m_seIncarca) {
        m_corp->setCurrentWidget(m_inelCorp);
    } else {
        m_gol->setText(registru::textFaraRanduri(m_cauta->text(), m_filtru));
        m_corp->setCurrentWidget(m_gol);
    }
    const int pagini = registru::nrPagini(m_total);
    m_inelPagina->setVisible(m_seIncarca);
    m_paginaText->setText(u"Pagina %1 din %2"_s.arg(m_pagina).arg(pagini));
    // Both buttons are off during a read, because m_pagina changes only with the reply and a
    // second click would count from the old page. On page 3 of 3, only the way back is enabled.
    m_inapoi->setEnabled(m_pagina >= 2 && !m_seIncarca);
    m_inainte->setEnabled(m_pagina < pagini && !m_seIncarca);
}

void _PanouRegistru::deschide(const DocumentRegistru &document)
{
    _deschide(document);
}

// Takes the row by value: the caller passes a reference into the model's list, which a reload may
// replace while the dialog is open.
QCoro::Task<void> _PanouRegistru::_deschide(DocumentRegistru rand)
{
    const QPointer<_PanouRegistru> self(this);
    auto *dialog = new RegistruDocumentDialog(m_sesiune, rand, this);
    const std::optional<DocumentRegistru> duplicat = co_await rezultatDialogRegistru(dialog, &RegistruDocumentDialog::duplicat);
    // self is tested first, so m_sesiune is not reached through a destroyed panel. The year is
    // read again after the wait, so the copy goes into the year chosen now, not the one chosen
    // when the dialog opened.
    if (self && duplicat && m_sesiune.anAles())
        nou(*m_sesiune.anAles(), duplicat);
}

void _PanouRegistru::nou(const AnRegistru &an, std::optional<DocumentRegistru> sursa)
{
    _nou(an, std::move(sursa));
}

// Repeats form, number, form for as long as the user asks for copies. Saving 58 and asking for a
// copy opens a form with 58 as its source; if that is saved as 59, the next copy starts from 59.
// Both arguments are held by value, since the coroutine outlives the call.
QCoro::Task<void> _PanouRegistru::_nou(AnRegistru an, std::optional<DocumentRegistru> sursa)
{
    const QPointer<_PanouRegistru> self(this);
    while (self) {
        // No document is passed, which makes the form write a new entry; sursa only says which one
        // it copies, if any.
        auto *form = new RegistruFormDialog(m_sesiune, an.idAnul, std::nullopt, sursa, this);
        const std::optional<DocumentRegistru> salvat = co_await rezultatDialogRegistru(form, &RegistruFormDialog::rezultat);
        // An empty result means that the form was closed without an entry saved, and this ends the
        // loop.
        if (!self || !salvat)
            co_return;
        const bool duplica = co_await arataNumarulRegistru(this, *salvat);
        if (!self || !duplica)
            co_return;
        sursa = salvat;
    }
}
