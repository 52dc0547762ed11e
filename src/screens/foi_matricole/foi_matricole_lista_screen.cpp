/*
 * Shows the stored documents of one level as a filtered, paged table and starts what can be done
 * with a row. The chips, the search field and the page buttons write to the list notifier, and
 * each change it reports comes back through `_redeseneaza`, which brings the widgets in line with
 * the state. Rows, their level and their buttons are stored together there, so `_apasat` acts on a
 * row as it was read. From `_apasat` a press either goes to an editor path or starts a coroutine
 * that deletes or prints. These coroutines watch the screen through a QPointer, because it can be
 * destroyed while they wait.
 */
#include "screens/foi_matricole/foi_matricole_lista_screen.h"

#include "core/app_theme.h"
#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "core/foi_matricole/medie_tastata.h"
#include "core/router.h"
#include "screens/foi_matricole/adauga_document_dialog.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "services/foaie_matricola_pdf_service.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/delegat_celula.h"
#include "widgets/delegat_insigna.h"
#include "widgets/bara_ecran.h"
#include "widgets/avertizeaza_diferente_medii.h"
#include "widgets/butoane_tabel.h"
#include "widgets/ecran_widget.h"
#include "widgets/help_dialog.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruFm(0x15, 0x65, 0xC0);
const QColor kVerdeSnackFm(0x4C, 0xAF, 0x50);
const QColor kRosuSnackFm(0xF4, 0x43, 0x36);

// One chip of the document kind filter. `valoare` is what the filter is set to and compared with,
// while `eticheta` is just the text on the chip.
struct TipFiltruFm
{
    QString eticheta;
    // Empty means no restriction by kind.
    std::optional<QString> valoare;
    QColor culoare;
    // The object name of the chip.
    QString nume;
};

// The order here is a rule: `_chipuri` appends its chips in this order and `_redeseneaza` pairs
// chip i with entry i of this list. The list is built at the first call and lives on, so
// references into it stay valid.
const QList<TipFiltruFm> &tipuriFm()
{
    static const QList<TipFiltruFm> tipuri{
        {u"Toate"_s, std::nullopt, QColor(0x61, 0x61, 0x61), u"tip_toate"_s},
        {u"FOAIE MATRICOLĂ"_s, u"FOAIE MATRICOLĂ"_s, QColor(0x19, 0x76, 0xD2), u"tip_foaie"_s},
        {u"ADEVERINȚĂ DE STUDII"_s, u"ADEVERINȚĂ DE STUDII"_s, QColor(0x38, 0x8E, 0x3C), u"tip_adeverinta"_s},
    };
    return tipuri;
}

// The row buttons by name, in their colours.
const QList<std::pair<QString, QColor>> &culoriButoaneRandFm()
{
    // The keys must be spelled as in `butoaneRandFm`, which looks the colours up, and as in
    // `_apasat`, which tells the presses apart by them.
    static const QList<std::pair<QString, QColor>> culori{
        {u"editeaza"_s, kAlbastruFm},
        {u"pdf"_s, QColor(0xE6, 0x4A, 0x19)},
        {u"pdfCuXiii"_s, QColor(0xE6, 0x4A, 0x19)},
        {u"pdfFaraXiii"_s, QColor(0x51, 0x2D, 0xA8)},
        {u"pdfCombinat"_s, QColor(0xE6, 0x4A, 0x19)},
        {u"sterge"_s, QColor(0xD3, 0x2F, 0x2F)}};
    return culori;
}

// The row buttons of a level's rows, left to right.
QList<kit::ActiuneRand> butoaneRandFm(NivelFM nivel)
{
    // Takes the colour from the table above by key. A key without an entry there keeps the colour
    // that a new `ActiuneRand` has.
    const auto buton = [](const QString &cheie, const QString &text, const QString &icon) {
        kit::ActiuneRand b;
        b.cheie = cheie;
        b.text = text;
        b.icon = icon;
        for (const auto &[n, c] : culoriButoaneRandFm())
            if (n == cheie)
                b.culoare = c;
        return b;
    };
    // A combined row can only be printed: it gets neither the edit nor the delete button.
    if (nivel == NivelFM::combinat)
        return {buton(u"pdfCombinat"_s, u"PDF combinat I-VIII"_s, u"picture_as_pdf"_s)};
    QList<kit::ActiuneRand> out{buton(u"editeaza"_s, u"Editează"_s, u"edit"_s)};
    // The lic level offers two PDF buttons, with and without class XIII, so its rows have four
    // buttons where primar and gim have three.
    if (nivel == NivelFM::lic) {
        out.append(buton(u"pdfCuXiii"_s, u"PDF (cu cl. XIII)"_s, u"picture_as_pdf"_s));
        out.append(buton(u"pdfFaraXiii"_s, u"PDF (fără cl. XIII)"_s, u"picture_as_pdf"_s));
    } else {
        out.append(buton(u"pdf"_s, u"PDF"_s, u"picture_as_pdf"_s));
    }
    out.append(buton(u"sterge"_s, u"Șterge"_s, u"delete"_s));
    return out;
}

// The button has no text, so the tooltip is what tells the user its purpose; `nume` becomes the
// object name.
QToolButton *butonIconFm(const QString &nume, const QString &icon, const QColor &culoare, const QString &tooltip,
                         QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, culoare, 22));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    return b;
}

// The confirmation of a delete that cannot be undone; Accepted deletes.
QDialog *dialogStergereFm(const DocumentMaster &rand, QWidget *parent)
{
    // The kind is used both in the question and on the delete button: a document without one reads
    // "Șterge Document".
    const QString tip = rand.adeveMatrico.value_or(u"Document"_s);
    // The frame and the layout come ready from `fm_ui`; this function fills in the body and the
    // buttons. The dialog is not shown here: `_sterge` makes it delete itself on close and waits
    // for the answer.
    const fm_ui::DialogStergere cap = fm_ui::dialogStergere(u"Ștergere"_s, u"Atenție — ștergere definitivă!"_s, parent);
    QDialog *d = cap.dialog;
    QVBoxLayout *l = cap.layout;
    auto *intrebare = fm_ui::text(u"Sigur vrei să ștergi "_s + tip + u" pentru:"_s, d);
    intrebare->setObjectName(u"intrebare"_s);
    l->addWidget(intrebare);
    // The pupil is shown by name and CNP, so that two pupils of the same name can be told apart
    // before the delete; a missing name shows as "-".
    auto *elev = fm_ui::text(rand.numelePrenumele.value_or(u"-"_s) + u"\nCNP "_s + QString::number(rand.cnp), d);
    elev->setObjectName(u"elevSters"_s);
    kit::suprafata(elev, kit::Suprafata::neutru);
    elev->setStyleSheet(u"font-family:monospace;padding:8px;"_s);
    l->addWidget(elev);
    auto *cascada = fm_ui::text(u"Vor fi șterse DEFINITIV (în cascadă):"_s, d);
    cascada->setStyleSheet(u"font-weight: bold;"_s);
    l->addWidget(cascada);
    for (const QString &linie : {u"documentul din master (date generale, nume, părinți, mențiuni)"_s,
                                 u"rândurile din situația școlară generală (a)"_s,
                                 u"rândurile din situația școlară pe discipline (b) cu toate mediile"_s}) {
        auto *rand1 = new QHBoxLayout;
        auto *mic = new QLabel(d);
        mic->setPixmap(kit::pixmapPictograma(u"delete"_s, QColor(0xD3, 0x2F, 0x2F), 16));
        rand1->addWidget(mic);
        rand1->addWidget(fm_ui::text(linie, d), 1);
        l->addLayout(rand1);
    }
    auto *avertisment = fm_ui::text(u"Operația NU poate fi anulată. Se va putea recrea documentul, dar mediile "
                                     u"editate manual se pierd."_s,
                                     d);
    avertisment->setWordWrap(true);
    kit::suprafata(avertisment, kit::Suprafata::eroare);
    avertisment->setStyleSheet(u"padding:8px;"_s);
    l->addWidget(avertisment);
    l->addWidget(fm_ui::butoaneStergere(kit::pictograma(u"delete"_s, Qt::white, 16), u"Șterge "_s + tip, d));
    return d;
}

} // namespace

// Builds the widgets from top to bottom and connects the list last, because `_redeseneaza` touches
// the chips, the error line, the pages, the model and the pager, which must exist by then.
FoiMatricoleListaScreen::FoiMatricoleListaScreen(QWidget *parent)
    : QWidget(parent), m_lista(std::make_unique<FmListaNotifier>()),
      m_ecran(std::make_unique<kit::EcranWidget>(this)),
      m_navigare([](const QString &cale) { routerProvider().push(cale); })
{
    setObjectName(u"foiMatricoleListaScreen"_s);
    auto *layout = kit::coloanaCuBara(this, new VeridanAppBar(u"Foi matricole / Adeverințe de studii"_s, this));

    auto *corp = new QWidget(this);
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(16, 8, 16, 8);
    c->addWidget(_chipuri());
    c->addWidget(_bara());

    // The error line stands above the pages and not among them, so a failed load can show its
    // message while the earlier rows stay in view.
    m_eroare = fm_ui::text({}, corp);
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->setWordWrap(true);
    kit::suprafata(m_eroare, kit::Suprafata::eroare);
    m_eroare->setStyleSheet(u"padding:8px;"_s);
    kit::fontLaMarime(m_eroare, 13);
    m_eroare->hide();
    c->addWidget(m_eroare);

    // The order in which pages are added is their index in `_redeseneaza`: 0 is loading, 1 is the
    // empty notice, 2 is the table.
    m_continut = new QStackedWidget(corp);
    m_continut->setObjectName(u"continut"_s);
    m_continut->addWidget(kit::paginaIncarcare(m_continut));
    auto *gol = new QWidget(m_continut);
    gol->setObjectName(u"gol"_s);
    auto *g = new QVBoxLayout(gol);
    // With a stretch of 1 above and 2 below, the notice stands higher than the middle: of 300
    // spare pixels, 100 go above it and 200 below.
    g->addStretch(1);
    auto *iconGol = new QLabel(gol);
    iconGol->setPixmap(kit::pixmapPictograma(u"description"_s, QColor(0x9E, 0x9E, 0x9E), 56));
    iconGol->setAlignment(Qt::AlignCenter);
    g->addWidget(iconGol);
    m_textGol = fm_ui::text({}, gol);
    m_textGol->setObjectName(u"textGol"_s);
    m_textGol->setAlignment(Qt::AlignCenter);
    kit::ton(m_textGol, kit::Ton::secundar);
    kit::fontLaMarime(m_textGol, 14);
    g->addWidget(m_textGol);
    m_indiciuGol = fm_ui::text({}, gol);
    m_indiciuGol->setObjectName(u"indiciuGol"_s);
    m_indiciuGol->setAlignment(Qt::AlignCenter);
    m_indiciuGol->setWordWrap(true);
    kit::ton(m_indiciuGol, kit::Ton::secundar);
    g->addWidget(m_indiciuGol);
    g->addStretch(2);
    m_continut->addWidget(gol);

    m_model = new FmDocumenteModel(this);
    m_tabel = new QTableView(m_continut);
    m_tabel->setObjectName(u"tabel"_s);
    m_tabel->setModel(m_model);
    // A view does not take ownership of its delegate, hence the table as its parent.
    m_tabel->setItemDelegateForColumn(FmDocumenteModel::TipDocument, new kit::DelegatInsigna(m_tabel));
    m_tabel->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->setWordWrap(true);
    m_tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tabel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tabel->verticalHeader()->hide();
    m_tabel->verticalHeader()->setMinimumSectionSize(40);
    m_tabel->verticalHeader()->setDefaultSectionSize(44);
    m_tabel->horizontalHeader()->setFixedHeight(44);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"padding:4px 8px;"_s, AppTheme::primary));
    kit::fontLaMarime(m_tabel->horizontalHeader(), 13, kit::Greutate::bold);
    m_tabel->setColumnWidth(FmDocumenteModel::Nr, 60);
    m_tabel->setColumnWidth(FmDocumenteModel::Data, 100);
    m_tabel->setColumnWidth(FmDocumenteModel::TipDocument, 190);
    m_tabel->setColumnWidth(FmDocumenteModel::Nume, 220);
    m_tabel->setColumnWidth(FmDocumenteModel::Cnp, 130);
    m_tabel->setColumnWidth(FmDocumenteModel::Tata, 180);
    m_tabel->setColumnWidth(FmDocumenteModel::Mama, 180);
    m_tabel->setColumnWidth(FmDocumenteModel::Mentiuni, 260);
    // The cells' text 12 px in, the style's margin included.
    kit::setSpatiuCelule(m_tabel, 9);
    // The callback ignores the row number because the rows shown share one level and so one set of
    // buttons. It reads `m_butoaneRand` when called, so it follows the set that `_redeseneaza`
    // stores.
    auto *butoane = new kit::ButoaneTabel(
        m_tabel, FmDocumenteModel::Actiuni, [this](int) { return m_butoaneRand; }, true);
    connect(butoane, &kit::ButoaneTabel::apasat, this, &FoiMatricoleListaScreen::_apasat);
    m_continut->addWidget(m_tabel);
    c->addWidget(m_continut, 1);
    c->addWidget(_pager());
    layout->addWidget(corp, 1);

    // The watch reports later changes; the direct call after it draws the state the holder has
    // now, without waiting for a change.
    m_lista->watch(this, [this](const FmListaState &s) { _redeseneaza(s); });
    _redeseneaza(m_lista->state());
}

// Defined here and not in the header, where `EcranApelant` is only declared: the unique_ptr needs
// the complete type to destroy it.
FoiMatricoleListaScreen::~FoiMatricoleListaScreen() = default;

void FoiMatricoleListaScreen::setEcranApelant(std::unique_ptr<EcranApelant> ecran)
{
    // The earlier object is destroyed at once. `_pdfCombinat` reads `m_ecran` at its last step, so
    // a PDF already under way opens through the new one.
    m_ecran = std::move(ecran);
}

// Builds both chip rows and remembers the chips in `m_chipuriNivel` and `m_chipuriTip`. Colours
// and check marks are left to `_redeseneaza`, which derives them from the state.
QWidget *FoiMatricoleListaScreen::_chipuri()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *niveluri = new QHBoxLayout;
    for (NivelFM::Valoare n : {NivelFM::primar, NivelFM::gim, NivelFM::lic, NivelFM::combinat}) {
        auto *chip = new QPushButton(fm_lista::eticheta(n), w);
        // `_redeseneaza` recognises the chosen level's chip by this name, so both places must
        // build it in the same way.
        chip->setObjectName(u"nivel_"_s + NivelFM(n).nume());
        chip->setCheckable(true);
        // The signal is `clicked` and not `toggled`: `setChecked` in `_redeseneaza` does not emit
        // it, so redrawing cannot set the level again.
        connect(chip, &QPushButton::clicked, this, [this, n] { m_lista->setNivel(n); });
        niveluri->addWidget(chip);
        m_chipuriNivel.append(chip);
    }
    niveluri->addStretch(1);
    v->addLayout(niveluri);
    auto *tipuri = new QHBoxLayout;
    tipuri->addWidget(new QLabel(u"Tip:"_s, w));
    for (const TipFiltruFm &t : tipuriFm()) {
        auto *chip = new QPushButton(t.eticheta, w);
        chip->setObjectName(t.nume);
        chip->setCheckable(true);
        // The value is copied into the lambda; an empty one takes the filter off.
        connect(chip, &QPushButton::clicked, this, [this, valoare = t.valoare] { m_lista->setTipFiltru(valoare); });
        tipuri->addWidget(chip);
        m_chipuriTip.append(chip);
    }
    tipuri->addStretch(1);
    v->addLayout(tipuri);
    return w;
}

QWidget *FoiMatricoleListaScreen::_bara()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 4, 0, 4);
    m_cautare = new QLineEdit(w);
    m_cautare->setObjectName(u"cautare"_s);
    m_cautare->setPlaceholderText(u"Caută după nume, CNP sau nr. registru..."_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    m_cautare->setClearButtonEnabled(true);
    // The text flows one way, from the field to the notifier. `_redeseneaza` never writes the
    // field, so a reply that arrives while the user types cannot move the caret or undo letters.
    // The clear button comes through here too, as an empty text.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) { m_lista->setQuery(text); });
    h->addWidget(m_cautare, 1);

    m_adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă document"_s, w);
    m_adauga->setObjectName(u"adaugaDocument"_s);
    kit::varianta(m_adauga, kit::Varianta::succes);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on after its
    // object is gone.
    connect(m_adauga, &QPushButton::clicked, this, [this] { _adaugaDocument(); });
    h->addWidget(m_adauga);

    auto *date = butonIconFm(u"dateUnitate"_s, u"school"_s, kAlbastruFm,
                             u"Date unitate (director, secretar, antet, minister, CIF)"_s, w);
    connect(date, &QToolButton::clicked, this, [this] { DateUnitateDialog::deschide(this); });
    auto *templates = butonIconFm(u"templates"_s, u"list"_s, QColor(0xE6, 0x51, 0x00),
                                  u"Manager templates discipline (pentru școli fără catalog VERIDAN)"_s, w);
    // `m_navigare` is read at the click, so a function given later through `setNavigare` is the
    // one used.
    connect(templates, &QToolButton::clicked, this, [this] { m_navigare(u"/foi-matricole/templates"_s); });
    auto *baza = butonIconFm(
        u"bazaProprie"_s, u"people"_s, QColor(0x51, 0x2D, 0xA8),
        u"Baza proprie de elevi (import Excel SIIIR raport 400 — pentru școli fără catalog VERIDAN)"_s, w);
    connect(baza, &QToolButton::clicked, this, [this] { m_navigare(u"/foi-matricole/baza-proprie"_s); });
    auto *ghid = butonIconFm(u"ghid"_s, u"help"_s, QColor(0x51, 0x2D, 0xA8),
                             u"Ghid: cum funcționează templates discipline"_s, w);
    connect(ghid, &QToolButton::clicked, this, [this] {
        HelpDialog::show(this, u"assets/help/templates_discipline.md"_s, u"Ghid: Templates discipline"_s);
    });
    auto *reimprospateaza =
        butonIconFm(u"reimprospateaza"_s, u"refresh"_s, QColor(0x42, 0x42, 0x42), u"Reîmprospătează"_s, w);
    connect(reimprospateaza, &QToolButton::clicked, this, [this] { m_lista->incarca(); });
    for (QToolButton *b : {date, templates, baza, ghid, reimprospateaza})
        h->addWidget(b);
    return w;
}

QWidget *FoiMatricoleListaScreen::_pager()
{
    // The page buttons hold no page number of their own. Each computes its target from the state
    // at the moment of the click: on page 3 of 7 the four lead to 1, 2, 4 and 7. The targets are
    // not clamped here; `_redeseneaza` disables the buttons that would leave the range.
    m_pager = new QWidget(this);
    m_pager->setObjectName(u"pager"_s);
    auto *h = new QHBoxLayout(m_pager);
    h->setContentsMargins(0, 4, 0, 0);
    m_interval = fm_ui::text({}, m_pager);
    m_interval->setObjectName(u"interval"_s);
    m_interval->setMinimumWidth(160);
    h->addWidget(m_interval);
    h->addStretch(1);
    // Icon-only page buttons are named by their tooltips (for the pointer and a screen reader).
    auto buton = [this](const QString &nume, const QString &icon, const QString &tooltip,
                        std::function<int(const FmListaState &)> tinta) {
        // `tinta` is copied into the connection because the parameter is gone once this helper
        // returns.
        auto *b = butonIconFm(nume, icon, QColor(0x42, 0x42, 0x42), tooltip, m_pager);
        connect(b, &QToolButton::clicked, this, [this, tinta] { m_lista->setPage(tinta(m_lista->state())); });
        return b;
    };
    m_prima = buton(u"primaPagina"_s, u"first_page"_s, u"Prima pagină"_s, [](const FmListaState &) { return 1; });
    m_anterioara = buton(u"paginaAnterioara"_s, u"chevron_left"_s, u"Pagina anterioară"_s, [](const FmListaState &s) { return s.page - 1; });
    m_pagina = fm_ui::text({}, m_pager);
    m_pagina->setObjectName(u"pagina"_s);
    m_urmatoare = buton(u"paginaUrmatoare"_s, u"chevron_right"_s, u"Pagina următoare"_s, [](const FmListaState &s) { return s.page + 1; });
    m_ultima = buton(u"ultimaPagina"_s, u"last_page"_s, u"Ultima pagină"_s, [](const FmListaState &s) { return s.numarPagini(); });
    h->addWidget(m_prima);
    h->addWidget(m_anterioara);
    h->addWidget(m_pagina);
    h->addWidget(m_urmatoare);
    h->addWidget(m_ultima);
    return m_pager;
}

// Brings the widgets in line with the state `s`. It runs at each change, so the costly parts, the
// chip colours and the table rows, are guarded by comparisons with what was shown before.
void FoiMatricoleListaScreen::_redeseneaza(const FmListaState &s)
{
    // A chip's colours are a style sheet each: set again only when the chosen level or kind
    // changes, not with every search keystroke or reply.
    const std::pair<NivelFM, std::optional<QString>> alese{s.nivel, s.tipFiltru};
    // `m_chipuriAlese` is empty before the first drawing, and an empty optional differs from any
    // pair, so the first pass always colours the chips.
    const bool recoloreaza = m_chipuriAlese != alese;
    m_chipuriAlese = alese;
    for (QPushButton *chip : std::as_const(m_chipuriNivel)) {
        const bool selectat = chip->objectName() == u"nivel_"_s + s.nivel.nume();
        chip->setChecked(selectat);
        if (recoloreaza)
            kit::cipInCuloare(chip, kAlbastruFm, selectat);
    }
    for (qsizetype i = 0; i < m_chipuriTip.size(); ++i) {
        const TipFiltruFm &t = tipuriFm().at(i);
        // Two empty optionals compare equal, which is how the "Toate" chip becomes the chosen one
        // when no filter is set.
        const bool selectat = t.valoare == s.tipFiltru;
        m_chipuriTip[i]->setChecked(selectat);
        if (recoloreaza)
            kit::cipInCuloare(m_chipuriTip[i], t.culoare, selectat, true);
    }
    // Documents are not added at the combined level.
    m_adauga->setVisible(s.nivel != NivelFM::combinat);

    m_eroare->setVisible(s.error.has_value());
    m_eroare->setText(s.error.value_or(QString()));

    // The rows (and the level their buttons act on) are set when other rows arrive, not on
    // every change of the state.
    auto iduri = [](const QList<DocumentMaster> &rows) {
        QList<int> ids;
        for (const DocumentMaster &m : rows)
            ids.append(m.id);
        return ids;
    };
    const FmListaState &inainte = m_lista->previous();
    // Other rows are recognised by their number, their level or their ids in order. The last
    // condition covers a finished reload: after an edit the ids can be the same 20 as before while
    // a name or a date is new, and comparing ids alone would leave the old text in the table.
    if (m_model->rowCount() != s.rows.size() || inainte.nivel != s.nivel || iduri(inainte.rows) != iduri(s.rows)
        || (inainte.loading && !s.loading)) {
        m_model->setRanduri(s.rows);
        // Stored together with the rows and their buttons; `_apasat` relies on this level
        // belonging to the rows on screen.
        m_nivelRanduri = s.nivel;
        m_butoaneRand = butoaneRandFm(s.nivel);
        // The level decides the row's buttons: one at the combined level, up to four elsewhere.
        m_tabel->resizeColumnToContents(FmDocumenteModel::Actiuni);
    }
    if (s.rows.isEmpty()) {
        // The loading page appears only when there are no rows to show; a reload over existing
        // rows leaves the table in place.
        m_continut->setCurrentIndex(s.loading ? 0 : 1);
        m_textGol->setText(fm_lista::textGol(s));
        m_indiciuGol->setText(fm_lista::indiciuGol(s));
        // The hint is shown just when nothing is searched for; an empty search result has the
        // notice alone.
        m_indiciuGol->setVisible(s.query.isEmpty());
    } else {
        m_continut->setCurrentIndex(2);
    }

    m_pager->setVisible(s.total > 0);
    m_interval->setText(fm_lista::interval(s));
    m_pagina->setText(fm_lista::textPagina(s));
    // With a single page both comparisons fail, 1 > 1 and 1 < 1, so the four buttons are disabled.
    m_prima->setEnabled(s.page > 1);
    m_anterioara->setEnabled(s.page > 1);
    m_urmatoare->setEnabled(s.page < s.numarPagini());
    m_ultima->setEnabled(s.page < s.numarPagini());
}

void FoiMatricoleListaScreen::_apasat(int rand, const QString &cheie)
{
    // The row number comes from the button layer, so it is checked against the model before a row
    // is read.
    if (rand < 0 || rand >= m_model->rowCount())
        return;
    // A copy, together with its level: the model may be refilled while the coroutine started below
    // is still waiting.
    const DocumentMaster r = m_model->rand(rand);
    const NivelFM nivel = m_nivelRanduri;
    if (cheie == u"pdfCombinat")
        _pdfCombinat(r.cnp);
    else if (cheie == u"editeaza")
        m_navigare(fm_lista::caleEditor(r.id, nivel));
    else if (cheie == u"pdf" || cheie == u"pdfCuXiii")
        m_navigare(fm_lista::caleEditor(r.id, nivel, true, false));
    else if (cheie == u"pdfFaraXiii")
        m_navigare(fm_lista::caleEditor(r.id, nivel, true, true));
    else if (cheie == u"sterge")
        _sterge(r, nivel);
}

// `nivel` is the level the row was read at, never a later tab's.
QCoro::Task<> FoiMatricoleListaScreen::_sterge(DocumentMaster rand, NivelFM nivel)
{
    // The row and the level are taken by value, so they live in the coroutine's frame; references
    // to the locals of `_apasat` would dangle after the first wait. From here on `this` may be
    // used after a wait only once `self` has been checked.
    QPointer<FoiMatricoleListaScreen> self(this);
    try {
        QDialog *dialog = dialogStergereFm(rand, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const int raspuns = co_await kit::raspunsDialog(dialog);
        // Anything but an explicit confirmation ends here, before the server is called.
        if (!self || raspuns != QDialog::Accepted)
            co_return;
        const bool sters = co_await ApiService::instance().fmSterge(rand.id, nivel.nume());
        if (!self)
            co_return;
        // The list is read again only after a confirmed delete. A refusal by the server and an
        // exception each have their own message and leave the rows as they are.
        if (sters) {
            kit::snack(this, u"Document șters"_s, kVerdeSnackFm);
            m_lista->incarca();
        } else {
            kit::snack(this, u"Ștergere eșuată"_s, kRosuSnackFm);
        }
    } catch (const std::exception &e) {
        if (self)
            kit::snack(this, u"Eroare ștergere: "_s + mesajEroare(e), kRosuSnackFm);
    }
}

QCoro::Task<> FoiMatricoleListaScreen::_adaugaDocument()
{
    QPointer<FoiMatricoleListaScreen> self(this);
    // The dialog gets the level chosen at the time of the click, even if another chip is pressed
    // before it closes.
    auto *dialog = new AdaugaDocumentDialog(m_lista->state().nivel, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // Reloads only after an accepted dialog; cancelling changes nothing in the list.
    if (self && raspuns == QDialog::Accepted)
        m_lista->incarca();
}

// Prints the combined document of one pupil, found by CNP and not by a document id. The steps run
// from fetching and building, through the check for wrong averages, to the user's answer on
// differing averages; each can stop the rest, so the PDF is generated only at the end.
QCoro::Task<> FoiMatricoleListaScreen::_pdfCombinat(qint64 cnp)
{
    QPointer<FoiMatricoleListaScreen> self(this);
    try {
        // Shown before the request, so that the user sees the press was taken while the data is on
        // its way.
        kit::snack(this, u"Se generează PDF combinat I-VIII..."_s, QColor(), 2000);
        const QJsonObject data = co_await ApiService::instance().fmObtineCombinat(cnp);
        if (!self)
            co_return;
        const DocumentComplet doc = FoaieMatricolaPdfService::construiesteDocumentCombinatPublic(data);
        if (!self)
            co_return;
        // An official document is printed only from averages that read as such (a typed "1O" is
        // no average): the first wrong one is named.
        if (const std::optional<medie_fm::Greseala> g = medie_fm::primaGreseala(doc.discipline, doc.nivel)) {
            kit::snack(this, u"PDF-ul nu a fost generat: "_s + g->mesaj, kRosuSnackFm);
            co_return;
        }
        // Differences do not block the printing as a wrong average does: the user sees them and
        // decides whether to go on.
        const QList<DiferentaMedie> diferente = FoaieMatricolaPdfService::verificaDiferenteMedii(doc);
        const bool continua = co_await avertizeazaDiferenteMedii(this, diferente);
        if (!self || !continua)
            co_return;
        FoaieMatricolaPdfService::genereazaSiPreview(m_ecran.get(), doc);
    } catch (const std::exception &e) {
        if (self)
            kit::snack(this, u"Eroare PDF combinat: "_s + mesajEroare(e), kRosuSnackFm);
    }
}
