/*
 * Shows the global templates grouped by category, with a search field, category chips, a details
 * dialog, download and adding to the user's own library. _incarca sends the search text and has
 * m_templateuri filled, and _construieste redraws the screen from that list, m_loading and
 * m_categorie. Choosing a chip only redraws, while a search asks the service again. A clicked row
 * is turned back into a template by _templateLa and copied into the coroutine that handles it.
 * Adding a template and returning from the management page both end in a new load, so the rows
 * show the current state.
 */
#include "screens/documente_word/template_library_screen.h"

#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/raspuns_acceptat.h"
#include "core/documente_word/generare_document_logic.h"
#include "core/router.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/documente_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "screens/documente_word/template_admin_screen.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;
using contracte::TemplateGlobal;

namespace {

const QColor kMovInchisLib{0x67, 0x3A, 0xB7};

// Adds the template to "Biblioteca mea"; a refusal throws with the server's text.
QCoro::Task<> cloneazaLib(qint64 id)
{
    // The row button and the details dialog both add through here, so each caller has to deal with
    // the exception of a refusal.
    const QJsonObject reply = co_await contracte::TemplatesService::clone(id);
    contracte::cereAcceptat(reply);
}
const QColor kGriLib{0x75, 0x75, 0x75};

// The look of one category. The strings are literals, so the pointers stay valid for the whole
// run. The colour is written with alpha first: 0xFF3F51B5 is opaque, with red 3F, green 51 and
// blue B5.
struct StilCategorieLib
{
    const char16_t *key;
    const char16_t *icon;
    QRgb culoare;
};

// A category missing from this table still works and gets the neutral icon and grey below. The
// leading FF is needed in each row, because the colour is read together with its alpha and 00
// would make it transparent.
const StilCategorieLib kStiluriLib[] = {
    {u"contract", u"description", 0xFF3F51B5},     {u"adeverinta", u"verified_user", 0xFF4CAF50},
    {u"cerere", u"edit_document", 0xFFFF9800},     {u"decizie", u"gavel", 0xFFF44336},
    {u"proces_verbal", u"meeting_room", 0xFF795548}, {u"act_aditional", u"post_add", 0xFF009688},
    {u"declaratie", u"assignment_ind", 0xFF9C27B0}, {u"anexa", u"attach_file", 0xFF607D8B},
    {u"fisa_post", u"badge", 0xFFFF5722},          {u"conventie", u"handshake", 0xFF00BCD4},
    {u"nota_interna", u"sticky_note_2", 0xFFFFC107}, {u"raport", u"summarize", 0xFFE91E63},
    {u"adresa", u"email", 0xFF2196F3},             {u"instiintare", u"campaign", 0xFF673AB7},
    {u"borderou", u"list_alt", 0xFFCDDC39},        {u"catalog", u"menu_book", 0xFF03A9F4},
    {u"regulament", u"rule", 0xFFFF5252},
};

// The comparison is exact, capitals included, so "Contract" does not find "contract". The result
// points into the constant table, or is null for an unknown key, which the callers must test.
const StilCategorieLib *stilLib(const QString &categorie)
{
    for (const StilCategorieLib &s : kStiluriLib)
        if (categorie == QStringView(s.key))
            return &s;
    return nullptr;
}

} // namespace

// For example "cerere" gives "edit_document", and a key outside the table gives "article".
QString TemplateLibraryScreen::_iconPentruCategorie(const QString &categorie)
{
    const StilCategorieLib *s = stilLib(categorie);
    return s ? QString::fromUtf16(s->icon) : u"article"_s;
}

QColor TemplateLibraryScreen::_culoarePentruCategorie(const QString &categorie)
{
    const StilCategorieLib *s = stilLib(categorie);
    return s ? QColor::fromRgba(s->culoare) : QColor(0x9E, 0x9E, 0x9E);
}

QColor TemplateLibraryScreen::_culoareExtensie(const QString &extensie)
{
    return contracte_ui::culoareExtensie(extensie);
}

// Builds the parts that stay for the life of the screen; the chips, the empty page and the cards
// are left to _construieste.
TemplateLibraryScreen::TemplateLibraryScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"templateLibraryScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);

    auto *info = new QFrame(this);
    info->setObjectName(u"infoBiblioteca"_s);
    kit::suprafata(info, kit::Suprafata::info);
    auto *il = new QHBoxLayout(info);
    il->addWidget(contracte_ui::iconita(u"info"_s, contracte_ui::kIndigo, 24, info), 0, Qt::AlignTop);
    auto *it = new QVBoxLayout;
    it->addWidget(contracte_ui::eticheta(u"Bibliotecă globală de template-uri"_s, u"font-weight:bold;color:#1A237E;"_s, info));
    auto *explicatie = contracte_ui::eticheta(
        u"Aici găsești toate modelele disponibile. Pentru a folosi unul, apasă pe „Adaugă în biblioteca mea\" — îl "
        "găsești apoi în „Biblioteca mea\", unde poți să-l generezi cu antet, director și secretar completate automat."_s,
        u"font-size:9pt;"_s, info);
    explicatie->setWordWrap(true);
    it->addWidget(explicatie);
    il->addLayout(it, 1);
    root->addWidget(info);

    auto *rand = new QHBoxLayout;
    m_cautare = contracte_ui::campCautare(u"Caută în bibliotecă (denumire, tags, descriere)..."_s,
                                          u"cautareBiblioteca"_s, this);
    rand->addWidget(m_cautare, 1);
    auto *reincarca = documente_ui::butonPictograma(u"refresh"_s, contracte_ui::kIndigo, u"Reîncarcă"_s,
                                                    u"reincarcaBibliotecaGlobala"_s, this);
    rand->addWidget(reincarca);
    root->addLayout(rand);
    // The refresh button and Enter do the same: both send what the field holds now, so a refresh
    // keeps the current search.
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_incarca()); });
    // Typing only redraws; the field's clear button loads the whole library again (its signal
    // may come before the field empties itself).
    kit::laGolire(m_cautare, this, [this] {
        // Emptied before the load because _incarca reads the field: with "gdpr" still in it, the
        // request would search for that again.
        m_cautare->clear();
        kit::ruleazaFundal(_incarca());
    });

    auto *chipsScroll = new QScrollArea(this);
    chipsScroll->setObjectName(u"chipsBiblioteca"_s);
    // Enough for a chip of 32 pixels and the layout margins of 4 above and below, 40 in all, with
    // 4 to spare.
    chipsScroll->setFixedHeight(44);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip scrolls with the wheel; a bar would take the chips' height.
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setWidgetResizable(true);
    m_chips = chipsScroll;
    auto *chipsCorp = new QWidget(chipsScroll);
    m_chipsLayout = new QHBoxLayout(chipsCorp);
    m_chipsLayout->setContentsMargins(0, 4, 0, 4);
    chipsScroll->setWidget(chipsCorp);
    root->addWidget(chipsScroll);

    m_corp = documente_ui::corpSubLinie(this, root);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaBibliotecaGlobala"_s);
    root->addWidget(m_lista, 1);
    // Headings are rows too, and for those _templateLa gives null, so nothing opens. The coroutine
    // takes a copy, since the pointer leads into m_templateuri, which a reload can replace.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (const TemplateGlobal *t = _templateLa(rand))
            kit::ruleazaFundal(_arataDetalii(*t));
    });
    // The third key, "deja", matches neither branch, so that mark on a template already added does
    // nothing.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const TemplateGlobal *t = _templateLa(rand);
        if (t && cheie == u"descarca")
            kit::ruleazaFundal(_descarca(*t));
        else if (t && cheie == u"adauga")
            kit::ruleazaFundal(_adaugaInBibliotecaMea(*t));
    });

    m_gestionare = new QToolButton(this);
    m_gestionare->setObjectName(u"gestionareBiblioteca"_s);
    m_gestionare->setText(u"Gestionare"_s);
    m_gestionare->setIcon(kit::pictograma(u"admin_panel_settings"_s, Qt::white, 20));
    m_gestionare->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    kit::butonInCuloare(m_gestionare, QColor(0x673AB7));
    m_gestionare->setStyleSheet(u"QToolButton{border-radius:20px;}"_s);
    // The button is in no layout, so it needs a size of its own before it is placed in the corner.
    m_gestionare->adjustSize();
    contracte_ui::tineLaColt(m_gestionare, this);
    connect(m_gestionare, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_gestionare()); });

    // Must stay after the widgets above are made, as it uses the button, the chip strip, the body
    // layout and the list without testing them.
    _construieste();
    kit::ruleazaFundal(_incarca());
}

TemplateLibraryScreen::~TemplateLibraryScreen() = default;

// The text is read once at the start, so typing during the request does not change it. "  gdpr "
// is sent as "gdpr", and a blank field sends no search at all.
QCoro::Task<> TemplateLibraryScreen::_incarca()
{
    m_loading = true;
    _construieste();
    const QString text = m_cautare->text().trimmed();
    const std::optional<QString> q = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    auto sarcina = documente_ui::citesteNoua(this, m_cereri, contracte::TemplatesService::list(q), m_templateuri);
    // On false the coroutine leaves m_loading and the drawing as they are; only a true result
    // switches from the waiting state to the cards.
    if (!co_await std::move(sarcina))
        co_return;
    m_loading = false;
    _construieste();
}

// An empty value means all categories. No request is sent: the filter works on the templates
// already loaded.
void TemplateLibraryScreen::alegeCategoria(const std::optional<QString> &categorie)
{
    m_categorie = categorie;
    _construieste();
}

// Redraws everything that depends on the loaded list, the chosen category or the account. _incarca
// calls it before and after the request; in the first call m_templateuri still holds the former
// list, so its chips stay while the cards give way to the waiting state.
void TemplateLibraryScreen::_construieste()
{
    // Asked at every draw: the subscriber may change under the screen.
    m_gestionare->setVisible(contracte::esteSuperadmin(contracte::AuthService::abonat()));
    m_gestionare->raise();

    m_chips->setVisible(!m_templateuri.isEmpty());
    // The strip is built again only when the categories change: a reply or a chosen chip
    // otherwise only moves the check, and the screen keeps its layout.
    const QStringList categorii = contracte::categoriiChips(m_templateuri);
    // The count test is for the first draw: an empty library gives no categories, which equals the
    // initial empty list, and "Toate" would otherwise not be made.
    if (categorii != m_categoriiChips || m_chipsLayout->count() == 0) {
        m_categoriiChips = categorii;
        kit::goleste(m_chipsLayout);
        // A click toggles the checkable button by itself, but the redraw that follows sets the
        // check again from m_categorie, which alone decides.
        const auto chip = [this](const QString &text, const QString &nume, std::function<void()> onClick) {
            // Made in the strip's body, where the layout puts it: moving each chip there cost
            // it its style sheet worked out twice.
            auto *b = new QPushButton(text, m_chipsLayout->parentWidget());
            b->setObjectName(nume);
            b->setCheckable(true);
            b->setFixedHeight(32);
            kit::varianta(b, kit::Varianta::cip);
            b->setStyleSheet(u"QPushButton{border-radius:14px;min-height:0;}"_s);
            connect(b, &QPushButton::clicked, this, std::move(onClick));
            m_chipsLayout->addWidget(b);
        };
        chip(u"Toate"_s, u"chipToate"_s, [this] { alegeCategoria(std::nullopt); });
        for (const QString &key : categorii)
            chip(contracte::labelTipDocument(key), u"chip_"_s + key, [this, key] {
                // A second click on the chosen chip clears the filter: with "raport" chosen,
                // clicking it shows all again. Only m_categorie changes, so the categories stay
                // equal and the strip is not rebuilt while the clicked button is still handling
                // its click.
                alegeCategoria(m_categorie == key ? std::nullopt : std::optional<QString>(key));
            });
        m_chipsLayout->addStretch(1);
    }
    // Chip 0 is "Toate" and chip i stands for category i - 1: with cerere and raport, raport sits
    // at 2 and reads entry 1. The stretch at the end has no widget, so the cast gives null and it
    // is skipped.
    for (int i = 0; i < m_chipsLayout->count(); ++i)
        if (auto *b = qobject_cast<QPushButton *>(m_chipsLayout->itemAt(i)->widget()))
            b->setChecked(i == 0 ? !m_categorie : m_categorie == m_categoriiChips.value(i - 1));

    // Takes away the empty page of an earlier draw, which would otherwise stay beside the list or
    // be added a second time.
    kit::goleste(m_corp);
    // An empty list during a load is not yet an answer, so the message waits until m_loading is
    // false.
    if (!m_loading && m_templateuri.isEmpty()) {
        m_lista->hide();
        auto *gol = new QWidget(this);
        gol->setObjectName(u"golBibliotecaGlobala"_s);
        auto *l = new QVBoxLayout(gol);
        l->addStretch(1);
        auto *ic = contracte_ui::iconita(u"folder_open"_s, QColor(0xBD, 0xBD, 0xBD), 72, gol);
        ic->setAlignment(Qt::AlignCenter);
        l->addWidget(ic);
        auto *t = contracte_ui::eticheta(u"Niciun template în bibliotecă"_s, u"color:#757575;font-size:13pt;"_s, gol);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        l->addStretch(2);
        m_corp->addWidget(gol);
        return;
    }
    // Undoes the hide() of an earlier empty draw, before both the waiting state and the cards.
    m_lista->show();
    if (m_loading) {
        m_lista->arataIncarcare();
        return;
    }
    // One folding heading a category, its templates under it.
    QList<kit::GrupCard> grupuri;
    // The groups hold pointers to templates, so the cards take what they need inside this loop,
    // before the list can change.
    for (const contracte::GrupGlobal &g : contracte::grupatPeCategorie(m_templateuri, m_categorie)) {
        kit::GrupCard grup;
        // A heading has a text id such as "categorie:cerere" while a template row has its number;
        // _templateLa tells the two apart by that type.
        grup.antet.id = QString(u"categorie:"_s + g.categorie);
        grup.antet.icon = _iconPentruCategorie(g.categorie);
        grup.antet.culoareIcon = _culoarePentruCategorie(g.categorie);
        grup.antet.titlu = g.label;
        grup.antet.titluBold = true;
        grup.antet.subtitlu = contracte::numarTemplateuri(g.templateuri.size());
        grup.randuri.reserve(g.templateuri.size());
        for (const TemplateGlobal *t : g.templateuri)
            _randTemplate(grup.randuri.emplaceBack(), *t);
        grupuri.append(std::move(grup));
    }
    contracte_ui::arataGrupuri(m_lista, std::move(grupuri), m_grupuriVazute);
}

// Fills a row already placed in its group. The id written here is what _templateLa later looks up,
// so it must stay the template's number.
void TemplateLibraryScreen::_randTemplate(kit::RandCard &r, const TemplateGlobal &t)
{
    r.id = t.id;
    const QString extensie = t.extensie();
    contracte_ui::insignaExtensie(r, extensie, _culoareExtensie(extensie));
    r.titlu = t.denumire;
    // A missing description and an empty one are treated alike: the subtitle is left unset.
    if (t.descriere && !t.descriere->isEmpty())
        r.subtitlu = *t.descriere;
    // One grey line: downloads, size and, for an official model, its verified source in green.
    kit::LinieCard &linie = r.linii.emplaceBack();
    linie.text = QString::number(t.downloads);
    linie.culoare = kGriLib;
    linie.icon = u"download"_s;
    linie.piese.reserve(t.sursaOficiala ? 2 : 1);
    linie.piese.append({u"data_usage"_s, t.dimensiuneFormatata(), {}});
    if (t.sursaOficiala)
        linie.piese.append({u"verified"_s, *t.sursaOficiala, QColor(0x38, 0x8E, 0x3C)});
    // Two sets of buttons for every row: shared, not built again for each of thousands.
    static const QList<kit::ActiuneRand> deAdaugat{
        {u"descarca"_s, u"download"_s, u"Descarcă"_s, kGriLib},
        {u"adauga"_s, u"library_add"_s, u"Adaugă în biblioteca mea (editabil)"_s, kMovInchisLib}};
    static const QList<kit::ActiuneRand> adaugat{
        {u"descarca"_s, u"download"_s, u"Descarcă"_s, kGriLib},
        {u"deja"_s, u"check_circle"_s, u"Deja în biblioteca ta"_s, contracte_ui::kVerde, true}};
    // QList shares its data on assignment, so a row costs no copy of the buttons as long as nobody
    // changes its list.
    r.actiuni = t.dejaClonat ? adaugat : deAdaugat;
}

// Finds the template by id and not by row number, because headings and the category filter shift
// the rows against m_templateuri. Null means a heading or an id no longer in the list. The pointer
// holds only until m_templateuri is next changed, so callers use it at once.
const TemplateGlobal *TemplateLibraryScreen::_templateLa(int rand) const
{
    const QVariant id = m_lista->model()->rand(rand).id;
    // Without this test a heading's text would convert to 0 and could match a template with that
    // id.
    if (id.typeId() == QMetaType::QString)
        return nullptr;
    for (const TemplateGlobal &t : m_templateuri)
        if (t.id == id.toLongLong())
            return &t;
    return nullptr;
}

// Shows the details and waits for the dialog to close, then acts on its result code. The template
// is taken by value because the list may be loaded again while the dialog is open.
QCoro::Task<> TemplateLibraryScreen::_arataDetalii(TemplateGlobal t)
{
    QPointer<TemplateLibraryScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"detaliiTemplate"_s);
    d->setWindowTitle(t.denumire);
    d->setFixedWidth(500);
    auto *l = new QVBoxLayout(d);
    auto *antet = new QHBoxLayout;
    antet->addWidget(contracte_ui::iconita(_iconPentruCategorie(t.categorie), _culoarePentruCategorie(t.categorie), 24, d));
    auto *titlu = contracte_ui::eticheta(t.denumire, u"font-size:12pt;font-weight:bold;"_s, d);
    titlu->setWordWrap(true);
    antet->addWidget(titlu, 1);
    l->addLayout(antet);
    const auto detaliuRand = [d, l](const QString &nume, const QString &valoare) {
        // The label shows HTML, so both texts are escaped; a value such as "a<b" would otherwise
        // be read as a tag. Giving both to one arg() call also keeps a "%2" inside the name from
        // being replaced by the value.
        auto *r = new QLabel(u"<b>%1:</b> %2"_s.arg(nume.toHtmlEscaped(), valoare.toHtmlEscaped()), d);
        r->setObjectName(u"detaliuRand"_s);
        r->setWordWrap(true);
        l->addWidget(r);
    };
    detaliuRand(u"Categorie"_s, t.categorieLabel());
    detaliuRand(u"Fișier"_s, t.fisierNume);
    detaliuRand(u"Dimensiune"_s, t.dimensiuneFormatata());
    if (t.sursaOficiala)
        detaliuRand(u"Sursă oficială"_s, *t.sursaOficiala);
    if (t.tags && !t.tags->isEmpty())
        detaliuRand(u"Etichete"_s, *t.tags);
    detaliuRand(u"Descărcări"_s, QString::number(t.downloads));
    if (t.descriere && !t.descriere->isEmpty()) {
        l->addWidget(contracte_ui::eticheta(u"Descriere:"_s, u"font-weight:bold;"_s, d));
        auto *desc = contracte_ui::eticheta(*t.descriere, QString(), d);
        desc->setWordWrap(true);
        l->addWidget(desc);
    }
    QDialogButtonBox *butoane = kit::subsolDialog(d);
    QPushButton *inchide = kit::butonSubsol(butoane, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    // One button has the accept role in either case: this one when the template is already added,
    // otherwise the add button made below.
    QPushButton *descarca = kit::butonSubsol(butoane, u"Descarcă"_s,
                                             t.dejaClonat ? QDialogButtonBox::AcceptRole : QDialogButtonBox::ActionRole,
                                             u"descarcaDetalii"_s);
    descarca->setIcon(kit::pictograma(u"download"_s, t.dejaClonat ? QColor(Qt::white) : AppTheme::primary, 18));
    // Must differ from the dialog's own codes, Rejected (0) and Accepted (1), because the code
    // after the wait tells the three endings apart by number.
    enum : int { kDescarcaLib = 10 };
    if (!t.dejaClonat) {
        QPushButton *adauga =
            kit::butonSubsol(butoane, u"Adaugă în biblioteca mea"_s, QDialogButtonBox::AcceptRole, u"adaugaDetalii"_s);
        adauga->setIcon(kit::pictograma(u"library_add"_s, Qt::white, 18));
        // Added with the details open: a refusal shows inside them; the dialog accepts once added.
        QLabel *eroare = kit::eroareSalvare(d);
        l->addWidget(eroare);
        QPointer<QPushButton> pa(adauga);
        // Only the id is captured for the request, and the button is passed through a QPointer,
        // which turns null if the button is destroyed.
        connect(adauga, &QPushButton::clicked, d, [d, pa, eroare, id = t.id] {
            kit::ruleazaFundal(kit::salveazaDeschis(d, pa.data(), eroare, [id]() -> QCoro::Task<> { co_await cloneazaLib(id); }));
        });
    }
    l->addWidget(butoane);
    connect(inchide, &QPushButton::clicked, d, &QDialog::reject);
    // Ignored while an add is running, since closing the dialog then would hide its outcome. The
    // download itself starts only after the dialog has closed.
    connect(descarca, &QPushButton::clicked, d, [d] {
        if (!kit::salvareInCurs(d))
            d->done(kDescarcaLib);
    });
    QPointer<QDialog> pd(d);
    const int r = co_await kit::raspunsDialog(d);
    // The dialog is a child of the screen and may already be gone with it, hence the QPointer. The
    // result is a plain number and stays usable.
    if (pd)
        pd->deleteLater();
    if (!self)
        co_return;
    // On Accepted the template has already been added inside the dialog, so only _adaugat follows;
    // going through _adaugaInBibliotecaMea would send the request twice.
    if (r == kDescarcaLib)
        co_await _descarca(t);
    else if (r == QDialog::Accepted)
        co_await _adaugat();
}

// Adds straight from the row. With no dialog to hold the error text, a refusal or a failed request
// is shown as a red message over the screen.
QCoro::Task<> TemplateLibraryScreen::_adaugaInBibliotecaMea(TemplateGlobal t)
{
    QPointer<TemplateLibraryScreen> self(this);
    try {
        co_await cloneazaLib(t.id);
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), contracte_ui::kRosu, 3000);
        // Ends here on failure, so the success message below is not shown. The waiting call stands
        // outside the handler because C++ allows no co_await inside a catch block.
        co_return;
    }
    if (self)
        co_await _adaugat();
}

// Common end of both ways of adding. The load renews dejaClonat, which decides whether a row
// offers the add button or the mark. Callers check that the screen still exists before calling, as
// this uses it at once.
QCoro::Task<> TemplateLibraryScreen::_adaugat()
{
    kit::snack(this, u"Adăugat — vezi în \"Biblioteca mea\" și poți edita în Word"_s, contracte_ui::kVerde, 3000);
    co_await _incarca();
}

// Fetches the file first and saves it afterwards, with the stored file name passed along. The list
// is not loaded again, so the download count on the card stays as it was until the next load.
QCoro::Task<> TemplateLibraryScreen::_descarca(TemplateGlobal t)
{
    QPointer<TemplateLibraryScreen> self(this);
    kit::snack(this, u"Se descarcă..."_s, QColor(), 1000);
    std::optional<QByteArray> bytes = co_await contracte::TemplatesService::download(t.id);
    // If the screen went away during the download, the bytes are dropped and no save is started.
    if (!self)
        co_return;
    // A write that fails is reported in red there, never as "Salvat: ".
    co_await documente_ui::salveazaDescarcarea(this, std::move(bytes), t.fisierNume, u"Salvează template-ul"_s, 2000);
}

// Opens the management page and waits until it closes. Its result is not looked at: the list is
// loaded again in any case, since templates may have been added, edited or deleted there.
QCoro::Task<> TemplateLibraryScreen::_gestionare()
{
    QPointer<TemplateLibraryScreen> self(this);
    Router &router = routerProvider();
    // The page gets its parent from the router and not from this screen; the returned key is what
    // resultOf waits on.
    const quint64 cheie = router.pushPage([](QWidget *parinte) { return new TemplateAdminScreen(parinte); });
    const PageResult r = co_await router.resultOf(cheie);
    Q_UNUSED(r);
    if (!self)
        co_return;
    co_await _incarca();
}
