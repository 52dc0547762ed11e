/*
 * Shows the global template library grouped by category, with search, category chips, details,
 * download and copying into the user's own library. _incarca fetches the templates for the search
 * text into m_templateuri, and _construieste redraws from m_templateuri, m_categorie and
 * m_loading; choosing a chip only redraws, with no request. The details dialog ends in the same
 * _descarca and _adaugaInBibliotecaMea that the row buttons use. The coroutines check a QPointer
 * before using the screen again after a wait, because it can be destroyed meanwhile.
 */
#include "screens/contracte/template_library_screen.h"

#include "core/contracte/auth_service.h"
#include "core/contracte/generare_document_logic.h"
#include "core/router.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/etichete_contracte.h"
#include "screens/contracte/file_picker_helper.h"
#include "screens/contracte/template_admin_screen.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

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

// The same colour as #673AB7 in the "Gestionare" style sheet, and kGriLib matches the #757575 of
// the row texts. The values are written separately, so a change of shade has to be made in both
// places.
const QColor kMovInchisLib{0x67, 0x3A, 0xB7};
const QColor kGriLib{0x75, 0x75, 0x75};

// The strings are raw pointers to zero-terminated literals, which live as long as the program, so
// an entry owns nothing.
struct StilCategorieLib
{
    const char16_t *key;
    const char16_t *icon;
    QRgb culoare;
};

// Maps a category key to its icon and colour. Colours are written as AARRGGBB, and the leading FF
// is needed: fromRgba keeps the alpha, so 0x003F51B5 would be fully transparent.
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

const StilCategorieLib *stilLib(const QString &categorie)
{
    // The comparison is exact and case-sensitive: "contract" finds the first entry, while
    // "Contract" finds none and gives nullptr. Callers must handle that null.
    for (const StilCategorieLib &s : kStiluriLib)
        if (categorie == QStringView(s.key))
            return &s;
    return nullptr;
}

QToolButton *butonLib(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                      QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setToolTip(tooltip);
    b->setIcon(kit::pictograma(icon, culoare, 20));
    b->setAutoRaise(true);
    return b;
}

} // namespace

QString TemplateLibraryScreen::_iconPentruCategorie(const QString &categorie)
{
    const StilCategorieLib *s = stilLib(categorie);
    // An unknown category gets the general "article" icon, so a new key from the back office still
    // draws; _culoarePentruCategorie pairs it with grey.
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

// Builds the fixed frame of the screen: info box, search row, chip strip, body and the floating
// button. The chips and the body are left empty here, and _construieste fills them.
TemplateLibraryScreen::TemplateLibraryScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"templateLibraryScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);

    auto *info = new QFrame(this);
    info->setObjectName(u"infoBiblioteca"_s);
    info->setStyleSheet(u"QFrame#infoBiblioteca{background:#E8EAF6;border:1px solid #9FA8DA;border-radius:8px;}"_s);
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
    // Reload keeps the search text, because _incarca reads the field itself.
    auto *reincarca = butonLib(u"refresh"_s, contracte_ui::kIndigo, u"Reîncarcă"_s, u"reincarcaBibliotecaGlobala"_s, this);
    rand->addWidget(reincarca);
    root->addLayout(rand);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    // The search goes to the service only on Enter, not on each key press.
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_incarca()); });
    // Typing only redraws; the clear button (or erasing all) loads the whole library again.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            kit::ruleazaFundal(_incarca());
    });

    auto *chipsScroll = new QScrollArea(this);
    chipsScroll->setObjectName(u"chipsBiblioteca"_s);
    chipsScroll->setFixedHeight(44);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip scrolls with the wheel; a bar would take the chips' height.
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the inner widget take the strip's width, so the stretch after the last chip keeps the
    // chips to the left.
    chipsScroll->setWidgetResizable(true);
    m_chips = chipsScroll;
    auto *chipsCorp = new QWidget(chipsScroll);
    m_chipsLayout = new QHBoxLayout(chipsCorp);
    m_chipsLayout->setContentsMargins(0, 4, 0, 4);
    chipsScroll->setWidget(chipsCorp);
    root->addWidget(chipsScroll);

    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    kit::ton(linie, kit::Ton::linie);
    root->addWidget(linie);
    // Only this layout's contents are replaced between draws; it holds the loading page, the empty
    // page or the list.
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);

    m_gestionare = new QToolButton(this);
    m_gestionare->setObjectName(u"gestionareBiblioteca"_s);
    m_gestionare->setText(u"Gestionare"_s);
    m_gestionare->setIcon(kit::pictograma(u"admin_panel_settings"_s, Qt::white, 20));
    m_gestionare->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_gestionare->setStyleSheet(u"QToolButton{background:#673AB7;color:white;border-radius:20px;padding:10px 18px;"
                                "font-weight:bold;}"_s);
    // The button is in no layout, so nothing else gives it a size; it must be sized after its
    // text, icon and style are set.
    m_gestionare->adjustSize();
    contracte_ui::tineLaColt(m_gestionare, this);
    connect(m_gestionare, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_gestionare()); });

    // Needs the members created above: the button, the chip strip and its layout, and the body.
    // _incarca also reads m_cautare, so both calls stay at the end.
    _construieste();
    kit::ruleazaFundal(_incarca());
}

TemplateLibraryScreen::~TemplateLibraryScreen() = default;

// Reads the library for the current search text. A blank field is sent as no query, so "   " asks
// for the whole list just as an empty field does.
QCoro::Task<> TemplateLibraryScreen::_incarca()
{
    QPointer<TemplateLibraryScreen> self(this);
    // Numbers the request so that only the latest one may change the screen. If request 1 is still
    // waiting when Enter starts request 2, m_cerere is 2; the reply to 1 no longer matches and is
    // dropped, whichever arrives first.
    const int cerere = ++m_cerere;
    m_loading = true;
    // Draws the loading page before the wait. The chips stay visible if templates from an earlier
    // read are still held.
    _construieste();
    const QString text = m_cautare->text().trimmed();
    const std::optional<QString> q = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    std::optional<QList<TemplateGlobal>> lista;
    try {
        lista = co_await contracte::TemplatesService::list(q);
    } catch (const std::exception &) {
        // An unreadable list keeps what was shown.
    }
    // An outdated request must not clear m_loading either, since the newer one is still running
    // and will do it.
    if (!self || cerere != m_cerere)
        co_return;
    // After a failed read lista is still empty and the old templates remain. A successful read
    // with no results does replace them and leads to the empty page.
    if (lista)
        m_templateuri = *lista;
    m_loading = false;
    _construieste();
}

// Works on the templates already held. std::nullopt means all categories.
void TemplateLibraryScreen::alegeCategoria(const std::optional<QString> &categorie)
{
    m_categorie = categorie;
    _construieste();
}

// Redraws the chips and the body from the current state. It can be called at any time after the
// constructor's widgets exist, and ends early for the loading and empty pages.
void TemplateLibraryScreen::_construieste()
{
    // Asked at every draw: the subscriber may change under the screen.
    m_gestionare->setVisible(contracte::esteSuperadmin(contracte::AuthService::abonat()));
    // The body's widgets are created later than the button, so it is raised to stay above them.
    m_gestionare->raise();

    kit::goleste(m_chipsLayout);
    // The strip depends on the whole list, not on the chosen category, so choosing a category
    // can't hide the chips needed to leave it.
    m_chips->setVisible(!m_templateuri.isEmpty());
    // Makes one chip. The checked state comes from m_categorie at each redraw, so the button's own
    // toggle is never the source of truth.
    const auto chip = [this](const QString &text, bool ales, const QString &nume, std::function<void()> onClick) {
        auto *b = new QPushButton(text, m_chips);
        b->setObjectName(nume);
        b->setCheckable(true);
        b->setChecked(ales);
        b->setFixedHeight(32);
        b->setStyleSheet(u"QPushButton{border:1px solid #BDBDBD;border-radius:14px;padding:2px 12px;min-height:0;background:white;color:#1A237E;}"
                         "QPushButton:checked{background:#C5CAE9;border-color:#3F51B5;color:#1A237E;}"_s);
        connect(b, &QPushButton::clicked, this, std::move(onClick));
        m_chipsLayout->addWidget(b);
    };
    chip(u"Toate"_s, !m_categorie, u"chipToate"_s, [this] { alegeCategoria(std::nullopt); });
    // The key is captured by value because the loop variable is gone by the time of the click.
    // Pressing the chosen chip again passes std::nullopt and returns to all categories: with
    // "cerere" chosen, a second press on it clears the filter.
    for (const QString &key : contracte::categoriiChips(m_templateuri))
        chip(contracte::labelTipDocument(key), m_categorie == key, u"chip_"_s + key, [this, key] {
            alegeCategoria(m_categorie == key ? std::nullopt : std::optional<QString>(key));
        });
    m_chipsLayout->addStretch(1);

    kit::goleste(m_corp);
    // Tested before the empty list, so the first load doesn't claim that the library has no
    // templates.
    if (m_loading) {
        m_corp->addWidget(kit::paginaIncarcare(this));
        return;
    }
    if (m_templateuri.isEmpty()) {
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
        // One stretch above and two below put the message a little over the middle of the page.
        l->addStretch(2);
        m_corp->addWidget(gol);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"listaBibliotecaGlobala"_s);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *l = new QVBoxLayout(lista);
    // The 72 pixels at the bottom let the last section scroll clear of the floating button.
    l->setContentsMargins(0, 8, 8, 72);
    l->setSpacing(10);
    // m_categorie is applied here, while m_templateuri keeps the full result, so another chip
    // needs no new read.
    for (const contracte::GrupGlobal &g : contracte::grupatPeCategorie(m_templateuri, m_categorie))
        l->addWidget(_sectiuneCategorie(g.categorie, g.label, g.templateuri, lista));
    l->addStretch(1);
    scroll->setWidget(lista);
    m_corp->addWidget(scroll);
}

// Makes the foldable card of one category. Its rows are built by a function passed to the card,
// which returns their container.
QWidget *TemplateLibraryScreen::_sectiuneCategorie(const QString &categorie, const QString &label,
                                                   const QList<TemplateGlobal> &templateuri, QWidget *parent)
{
    // The function captures its own copy of the list, so it doesn't depend on m_templateuri, which
    // a reload replaces. QList shares its data, so the copy is cheap.
    auto *card = new kit::CardPliabil(
        label, contracte::numarTemplateuri(templateuri.size()),
        [this, templateuri](QWidget *p) {
            auto *corp = new QWidget(p);
            auto *cl = new QVBoxLayout(corp);
            cl->setContentsMargins(0, 0, 0, 0);
            cl->setSpacing(0);
            for (const TemplateGlobal &t : templateuri)
                cl->addWidget(_tileTemplate(t, corp));
            return corp;
        },
        true, parent);
    card->setObjectName(u"sectiuneCategorie"_s);
    // Stored as a property because all the sections share one object name; this is what tells them
    // apart.
    card->setProperty("categorie", categorie);
    card->titlu()->setStyleSheet(u"font-weight:bold;"_s);
    card->titlu()->parentWidget()->layout()->setContentsMargins(8, 4, 8, 4);
    // Index 0 puts the category icon before the title. The cast makes this conditional: if the
    // card's header had another kind of layout, the section would simply have no icon.
    if (auto *antet = qobject_cast<QHBoxLayout *>(card->titlu()->parentWidget()->layout()))
        antet->insertWidget(0, contracte_ui::iconita(_iconPentruCategorie(categorie), _culoarePentruCategorie(categorie), 22, card));
    return card;
}

// Builds one row: extension badge, name with details, then the actions. Clicking the row opens the
// details, while its tool buttons act directly.
QWidget *TemplateLibraryScreen::_tileTemplate(const TemplateGlobal &t, QWidget *parent)
{
    auto *rand = new kit::CardClic(parent);
    rand->setObjectName(u"randTemplateGlobal"_s);
    rand->setProperty("templateId", t.id);
    rand->setCursor(Qt::PointingHandCursor);
    // The template is captured by value, as in the button handlers below, so a click works on the
    // data this row was drawn from.
    rand->onClick = [this, t] { kit::ruleazaFundal(_arataDetalii(t)); };
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(8, 6, 4, 6);
    const QColor c = _culoareExtensie(t.extensie());
    // The extension's colour is used twice: the text takes it in full and the background at alpha
    // 38 of 255, about 15 percent. For #3F51B5 the style reads rgba(63,81,181,38) with the text in
    // #3f51b5.
    auto *badge = contracte_ui::eticheta(t.extensie().toUpper(),
                          u"background:rgba(%1,%2,%3,38);color:%4;border-radius:20px;font-size:8pt;font-weight:bold;"_s
                              .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.name()),
                          rand);
    badge->setObjectName(u"badgeExtensie"_s);
    // A 40 by 40 box with the 20 pixel radius above gives a circle; the two numbers must change
    // together.
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    l->addWidget(badge);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto *nume = contracte_ui::eticheta(t.denumire, u"font-weight:500;"_s, rand);
    nume->setObjectName(u"numeTemplateGlobal"_s);
    texte->addWidget(nume);
    if (t.descriere && !t.descriere->isEmpty())
        texte->addWidget(new contracte_ui::EtichetaTaiata(*t.descriere, QString(), rand));
    auto *info = new QHBoxLayout;
    info->setSpacing(4);
    info->addWidget(contracte_ui::iconita(u"download"_s, kGriLib, 14, rand));
    info->addWidget(contracte_ui::eticheta(QString::number(t.downloads), u"color:#757575;font-size:9pt;"_s, rand));
    info->addSpacing(8);
    info->addWidget(contracte_ui::iconita(u"data_usage"_s, kGriLib, 14, rand));
    info->addWidget(contracte_ui::eticheta(t.dimensiuneFormatata(), u"color:#757575;font-size:9pt;"_s, rand));
    // With a source, its label takes the free width; without one, a stretch does, so the counters
    // stay on the left in both cases.
    if (t.sursaOficiala) {
        info->addSpacing(8);
        auto *v = contracte_ui::iconita(u"verified"_s, QColor(0x38, 0x8E, 0x3C), 14, rand);
        v->setObjectName(u"sursaOficiala"_s);
        info->addWidget(v);
        info->addWidget(new contracte_ui::EtichetaTaiata(*t.sursaOficiala, u"color:#388E3C;font-size:9pt;"_s, rand), 1);
    } else {
        info->addStretch(1);
    }
    texte->addLayout(info);
    l->addLayout(texte, 1);
    auto *descarca = butonLib(u"download"_s, kGriLib, u"Descarcă"_s, u"descarcaGlobal"_s, rand);
    connect(descarca, &QToolButton::clicked, this, [this, t] { kit::ruleazaFundal(_descarca(t)); });
    l->addWidget(descarca);
    // A template already copied shows a check mark in place of the add button, so the row offers
    // no second copy.
    if (t.dejaClonat) {
        auto *bifa = contracte_ui::iconita(u"check_circle"_s, contracte_ui::kVerde, 22, rand);
        bifa->setObjectName(u"dejaInBiblioteca"_s);
        bifa->setToolTip(u"Deja în biblioteca ta"_s);
        l->addWidget(bifa);
    } else {
        auto *adauga = butonLib(u"library_add"_s, kMovInchisLib, u"Adaugă în biblioteca mea (editabil)"_s,
                                u"adaugaInBiblioteca"_s, rand);
        connect(adauga, &QToolButton::clicked, this, [this, t] { kit::ruleazaFundal(_adaugaInBibliotecaMea(t)); });
        l->addWidget(adauga);
    }
    return rand;
}

// Shows the details and then runs the action chosen there. The template is taken by value because
// the coroutine still needs it after the wait, when a reference to the caller's object could
// dangle.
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
        // The label is rich text because of its bold tags, so name and value are escaped: "A<B"
        // appears as typed. The two-argument arg fills both places in one pass, so a "%1" inside
        // the name isn't replaced.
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
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *inchide = new QPushButton(u"Închide"_s, d);
    inchide->setObjectName(u"inchide"_s);
    auto *descarca = new QPushButton(kit::pictograma(u"download"_s, contracte_ui::kIndigo, 18), u"Descarcă"_s, d);
    descarca->setObjectName(u"descarcaDetalii"_s);
    butoane->addWidget(inchide);
    butoane->addWidget(descarca);
    // The dialog's result codes. They start at 10 to stay apart from QDialog's own Rejected (0)
    // and Accepted (1), so closing with Esc or "Închide" matches no action below.
    enum : int { kDescarcaLib = 10, kAdaugaLib = 11 };
    if (!t.dejaClonat) {
        auto *adauga = new QPushButton(kit::pictograma(u"library_add"_s, kMovInchisLib, 18), u"Adaugă în biblioteca mea"_s, d);
        adauga->setObjectName(u"adaugaDetalii"_s);
        butoane->addWidget(adauga);
        // The button only ends the dialog with a code; the copying starts after the wait, once the
        // dialog is closed.
        connect(adauga, &QPushButton::clicked, d, [d] { d->done(kAdaugaLib); });
    }
    l->addLayout(butoane);
    connect(inchide, &QPushButton::clicked, d, &QDialog::reject);
    connect(descarca, &QPushButton::clicked, d, [d] { d->done(kDescarcaLib); });
    // The dialog is a child of the screen, so it may be destroyed along with it during the wait.
    // Without this pointer the deleteLater below could act on a dead object.
    QPointer<QDialog> pd(d);
    const int r = co_await kit::raspunsDialog(d);
    if (pd)
        pd->deleteLater();
    if (!self)
        co_return;
    // Any other result, such as 0, ends the coroutine with nothing done.
    if (r == kDescarcaLib)
        co_await _descarca(t);
    else if (r == kAdaugaLib)
        co_await _adaugaInBibliotecaMea(t);
}

// Asks the service to copy the template, then reloads the library, so that the row is redrawn from
// the new dejaClonat value.
QCoro::Task<> TemplateLibraryScreen::_adaugaInBibliotecaMea(TemplateGlobal t)
{
    QPointer<TemplateLibraryScreen> self(this);
    const QJsonObject reply = co_await contracte::TemplatesService::clone(t.id);
    if (!self)
        co_return;
    // Only a JSON true is success; a missing key or the string "true" goes to the red message,
    // with "Eroare" when the reply brings no text.
    if (reply.value(u"success"_s) == QJsonValue(true)) {
        kit::snack(this, u"Adăugat — vezi în \"Biblioteca mea\" și poți edita în Word"_s, contracte_ui::kVerde, 3000);
        // The reload uses the text now in the search field and keeps the chosen category.
        co_await _incarca();
    } else {
        const QString mesaj = reply.value(u"message"_s).toString();
        kit::snack(this, mesaj.isEmpty() ? u"Eroare"_s : mesaj, contracte_ui::kRosu, 3000);
    }
}

// Fetches the file's bytes and passes them on for saving under the template's own file name. The
// download count shown in the row stays as it was until the next reload.
QCoro::Task<> TemplateLibraryScreen::_descarca(TemplateGlobal t)
{
    QPointer<TemplateLibraryScreen> self(this);
    kit::snack(this, u"Se descarcă..."_s, QColor(), 1000);
    const std::optional<QByteArray> bytes = co_await contracte::TemplatesService::download(t.id);
    if (!self)
        co_return;
    // Tests for an absent result, not an empty one: a file of zero bytes still goes on to be
    // saved.
    if (!bytes) {
        kit::snack(this, u"Eroare la descărcare"_s, contracte_ui::kRosu);
        co_return;
    }
    // A write that fails is reported in red there, never as "Salvat: ".
    co_await contracte::salveazaDescarcat(this, *bytes, t.fisierNume, u"Salvează template-ul"_s);
}

// Opens the administration page and waits until it gives its result. The value itself isn't used:
// the library is reloaded whatever it is, since templates may have changed there.
QCoro::Task<> TemplateLibraryScreen::_gestionare()
{
    QPointer<TemplateLibraryScreen> self(this);
    Router &router = routerProvider();
    // The key returned for the pushed page ties the wait below to that page.
    const quint64 cheie = router.pushPage([](QWidget *parinte) { return new TemplateAdminScreen(parinte); });
    const PageResult r = co_await router.resultOf(cheie);
    Q_UNUSED(r);
    if (!self)
        co_return;
    co_await _incarca();
}
