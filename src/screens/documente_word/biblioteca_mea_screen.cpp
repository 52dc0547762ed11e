/*
 * Shows the user's own document templates and, for a school unit, those shared by other schools,
 * as grouped cards with actions. _incarca refills m_templateuri and _construieste draws the
 * current tab from it, so changing tabs needs no new request. A click on a card reaches _actiune
 * as a row and a key; _templateLa turns the row into a template and the matching method does the
 * work. Delete, properties and clone end in _arataRaspuns, which may start a new load. The action
 * coroutines hold the screen by QPointer, because it can be closed while they wait.
 */
#include "screens/documente_word/biblioteca_mea_screen.h"

#include "core/contracte/auth_service.h"
#include "core/documente_word/biblioteca_mea_logic.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/document_din_template.h"
#include "screens/documente_word/documente_ui.h"
#include "screens/documente_word/editare_word.h"
#include "screens/contracte/etichete_contracte.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using contracte::TemplatePersonal;

namespace {

const QColor kGriTextBib{0x75, 0x75, 0x75};
const QColor kAmberBib{0xFF, 0xC1, 0x07};
const QColor kPortocaliuInchisBib{0xE6, 0x51, 0x00};

// The comparison is exact and in lower case: "pdf" gives red, while "PDF", an empty string or any
// other extension falls through to grey.
QColor culoareExtensieBib(const QString &ext)
{
    if (ext == u"pdf")
        return contracte_ui::kRosu;
    if (ext == u"doc")
        return QColor(0x21, 0x96, 0xF3);
    if (ext == u"docx")
        return QColor(0x19, 0x76, 0xD2);
    return QColor(0x9E, 0x9E, 0x9E);
}

} // namespace

BibliotecaMeaScreen::BibliotecaMeaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"bibliotecaMeaScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *sus = new QHBoxLayout;
    sus->setContentsMargins(8, 4, 8, 0);
    // The library's own tab look: indigo, the others lighter indigo, 13 points, bold when chosen.
    kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::pagina);
    aspect.ales = contracte_ui::kIndigo;
    aspect.alte = QColor(0x5C, 0x6B, 0xC0);
    aspect.puncte = 13;
    aspect.greutateAles = QFont::Bold;
    m_taburi = new kit::BaraTaburi(aspect, this);
    m_taburi->setObjectName(u"taburiBiblioteca"_s);

    m_taburi->addTab(kit::pictograma(u"folder"_s, contracte_ui::kIndigo, 18), u"Biblioteca mea"_s);
    // Decided once: a school unit also sees what other schools share.
    if (_eScoala())
        m_taburi->addTab(kit::pictograma(u"school"_s, contracte_ui::kIndigo, 18), u"Bibliotecă școli"_s);
    // The bar takes the row's width, so that the theme's wider tabs are never clipped.
    m_taburi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sus->addWidget(m_taburi, 1);
    auto *reincarca =
        documente_ui::butonPictograma(u"refresh"_s, contracte_ui::kIndigo, u"Reîncarcă"_s, u"reincarcaBiblioteca"_s, this);
    // On the own tab the click starts a load only if m_templateuri holds at least one own
    // template; shared ones do not count. On the second tab it starts one each time.
    connect(reincarca, &QToolButton::clicked, this, [this] {
        // The empty own tab has nothing to pull down.
        const bool golPropriu = m_taburi->currentIndex() == 0
                                && std::none_of(m_templateuri.cbegin(), m_templateuri.cend(),
                                                [](const TemplatePersonal &t) { return t.estePropriu(); });
        if (!golPropriu)
            kit::ruleazaFundal(_incarca());
    });
    sus->addWidget(reincarca);
    root->addLayout(sus);
    m_corp = documente_ui::corpSubLinie(this, root);
    // Both lists are made even when the second tab is absent, because _construieste hides the
    // other tab's list without testing the pointer.
    for (int tab = 0; tab < 2; ++tab) {
        auto *lista = new kit::ListaCarduri(this);
        lista->setObjectName(tab == 0 ? u"listaBiblioteca"_s : u"listaBibliotecaScoli"_s);
        lista->hide();
        root->addWidget(lista, 1);
        // Enter or a click uses the template, as its first button does.
        connect(lista, &kit::ListaCarduri::deschide, this, [this, tab](int rand) { _actiune(tab, rand, u"foloseste"_s); });
        connect(lista, &kit::ListaCarduri::actiune, this,
                [this, tab](int rand, const QString &cheie) { _actiune(tab, rand, cheie); });
        m_liste[tab] = lista;
    }
    // Connected only after the tabs, m_corp and both lists exist: adding the first tab to a
    // QTabBar already changes its current index, and _construieste uses all of them.
    connect(m_taburi, &QTabBar::currentChanged, this, [this] { _construieste(); });
    _construieste();
    kit::ruleazaFundal(_incarca());
}

BibliotecaMeaScreen::~BibliotecaMeaScreen() = default;

// No signed-in subscriber counts as no school. The constructor asks once for the second tab, while
// _editeazaMeta asks when it builds its dialog and again when it saves.
bool BibliotecaMeaScreen::_eScoala() const
{
    const std::optional<Abonat> abonat = contracte::AuthService::abonat();
    return abonat && abonat->esteUnitateScolara;
}

// The loading state is drawn before the wait begins. When citesteNoua answers false the coroutine
// returns without touching another member, so neither m_loading nor the cards change from here.
QCoro::Task<> BibliotecaMeaScreen::_incarca()
{
    m_loading = true;
    _construieste();
    auto sarcina = documente_ui::citesteNoua(this, m_cereri, contracte::TemplateUriService::list(), m_templateuri);
    if (!co_await std::move(sarcina))
        co_return;
    m_loading = false;
    _construieste();
}

// Draws one of three states for the current tab: loading, an empty page or the grouped cards. It
// reads only members and makes no request, so it can be called at any time once the constructor
// has set up the lists.
void BibliotecaMeaScreen::_construieste()
{
    // Removes the empty page an earlier call may have put here; without this a second one would be
    // added beside it.
    kit::goleste(m_corp);
    const bool proprii = m_taburi->currentIndex() == 0;
    // Each tab has its own list, so each comes back where it was left.
    kit::ListaCarduri *lista = m_liste[proprii ? 0 : 1];
    m_liste[proprii ? 1 : 0]->hide();
    if (m_loading) {
        lista->show();
        lista->arataIncarcare();
        return;
    }
    const QList<contracte::GrupTemplate> grupe =
        proprii ? contracte::grupeazaProprii(m_templateuri) : contracte::grupeazaPartajate(m_templateuri);
    if (grupe.isEmpty()) {
        lista->hide();
        m_corp->addWidget(_gol(proprii));
        return;
    }
    lista->show();
    QList<kit::GrupCard> grupuri;
    for (const contracte::GrupTemplate &g : grupe) {
        kit::GrupCard grup;
        // A header's id is a string while a template's id is a number, and _templateLa tells the
        // two apart by that type. A group titled "X" gets "grup:X", so an id changed to a number
        // here would make a header pass for a template.
        grup.antet.id = QString(u"grup:"_s + g.titlu);
        grup.antet.icon = proprii ? u"folder"_s : u"school"_s;
        grup.antet.culoareIcon = proprii ? contracte_ui::kIndigo : kAmberBib;
        grup.antet.titlu = g.titlu;
        grup.antet.titluBold = true;
        // Three templates read "3 template-uri" on the own tab and "3 template-uri partajate" on
        // the schools' tab.
        grup.antet.subtitlu =
            QString::number(g.templateuri.size()) + (proprii ? u" template-uri"_s : u" template-uri partajate"_s);
        grup.randuri.reserve(g.templateuri.size());
        // The groups carry pointers, not copies. _rand copies what the card shows, so no pointer
        // is kept after this call and a later load may replace m_templateuri freely.
        for (const TemplatePersonal *t : g.templateuri)
            grup.randuri.append(_rand(*t, proprii));
        grupuri.append(std::move(grup));
    }
    // Each tab passes its own entry of m_grupuriVazute, so what is remembered about the groups of
    // one tab does not mix with the other's.
    contracte_ui::arataGrupuri(lista, std::move(grupuri), m_grupuriVazute[proprii ? 0 : 1]);
}

// Builds the page for a tab without groups. The caller places it in m_corp, from where the next
// _construieste clears it.
QWidget *BibliotecaMeaScreen::_gol(bool proprii)
{
    auto *gol = new QWidget(this);
    gol->setObjectName(proprii ? u"golBibliotecaMea"_s : u"golBibliotecaScoli"_s);
    auto *l = new QVBoxLayout(gol);
    l->addStretch(1);
    auto *ic = new QLabel(gol);
    ic->setAlignment(Qt::AlignCenter);
    ic->setPixmap(proprii ? kit::pixmapPictograma(u"folder_special"_s, QColor(0xBD, 0xBD, 0xBD), 72)
                          : kit::pixmapPictograma(u"school"_s, QColor(0xFF, 0xD5, 0x4F), 72));
    l->addWidget(ic);
    auto *titlu = contracte_ui::eticheta(
        proprii ? u"Biblioteca ta e goală"_s : u"Nicio școală nu a partajat încă template-uri"_s,
        u"font-size:14pt;font-weight:bold;"_s, gol);
    titlu->setAlignment(Qt::AlignCenter);
    l->addWidget(titlu);
    auto *text = contracte_ui::eticheta(
        proprii ? u"Mergi la „Bibliotecă\" și apasă „Adaugă în biblioteca mea\" pe template-urile care îți trebuie.\n\n"
                  "Pentru template-uri noi care lipsesc, trimite o solicitare prin formularul de contact din meniul principal VERIDAN3."_s
                : u"Când alte unități școlare abonate vor bifa „Partajat cu alte școli\" pe template-urile lor, le vei vedea aici."_s,
        u"color:#757575;"_s, gol);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    l->addWidget(text);
    // Two parts of the free height go below and one above, so the text sits over the middle: of
    // 300 spare pixels, 100 are above and 200 below.
    l->addStretch(2);
    return gol;
}

// Turns one template into a card. Contract-like types get the orange look and a badge naming their
// kind, the others a badge for their file extension. The buttons depend on the tab alone, not on
// the type.
kit::RandCard BibliotecaMeaScreen::_rand(const TemplatePersonal &t, bool propriu)
{
    const bool contractLike = contracte::esteContractLike(t.tip);
    kit::RandCard r;
    r.id = t.id;
    if (contractLike) {
        r.insigna = u"📋"_s;
        r.textInsigna = kPortocaliuInchisBib;
        r.fondInsigna = QColor(0xFF, 0xCC, 0x80);
        r.fond = QColor(0xFF, 0xF3, 0xE0);
        r.culoareTitlu = kPortocaliuInchisBib;
        // The two kinds' badges, shared by every row of their kind; each says why it is there.
        static const QString deCeContract =
            u"Generarea acestui template necesită SELECȚIA unui client/cadru din lista Clienți"_s;
        // An alpha of 38 out of 255 is about 15 % opacity, so the badge's ground is a pale tint of
        // its own text colour.
        static const QList<kit::InsignaCard> insignaContract{
            {u"CONTRACT"_s, QColor(0xE6, 0x51, 0x00, 38), kPortocaliuInchisBib, {}, deCeContract}};
        static const QList<kit::InsignaCard> insignaAct{
            {u"ACT ADIȚIONAL"_s, QColor(0xE6, 0x51, 0x00, 38), kPortocaliuInchisBib, {}, deCeContract}};
        // The choice is between "contract" and everything else that esteContractLike accepts, so a
        // further contract-like type would show the ACT ADIȚIONAL badge until it gets its own case
        // here.
        r.insigne = t.tip == u"contract" ? insignaContract : insignaAct;
    } else {
        const QString extensie = t.extensie();
        contracte_ui::insignaExtensie(r, extensie, culoareExtensieBib(extensie));
        r.insignaRotunda = false;
    }
    // Shown on the own tab only, as the other tab holds nothing but shared templates. A shared
    // contract of one's own carries two badges, CONTRACT and Partajat.
    if (propriu && t.partajatUnitatiScolare) {
        kit::InsignaCard partajat{u"Partajat"_s, QColor(0xFF, 0x8F, 0x00, 38), QColor(0xFF, 0x8F, 0x00), {},
                                  u"Acest template e vizibil tuturor unităților școlare abonate"_s, u"school"_s};
        partajat.culoareIcon = QColor(0xFF, 0xC1, 0x07);
        // r.insigne may still share its data with one of the static lists above; QList copies on
        // write, so this append changes this card alone.
        r.insigne.append(std::move(partajat));
    }
    // Badges with icons and tooltips of their own are drawn as wrapping badges.
    r.insigneInfasurate = !r.insigne.isEmpty();
    r.titlu = t.denumire;
    if (t.descriere && !t.descriere->isEmpty())
        r.subtitlu = *t.descriere;
    if (const QString fisier = contracte::linieFisierTemplate(t); !fisier.isEmpty())
        r.linii.append({fisier, kGriTextBib});
    // One set of buttons a tab for every row: shared, not built again for each of thousands.
    static const QList<kit::ActiuneRand> actiuniProprii{
        {u"foloseste"_s, u"add_circle"_s, u"Folosește (creează document)"_s, contracte_ui::kVerde},
        {u"word"_s, u"description"_s, u"Editează în Word"_s, contracte_ui::kIndigo},
        {u"descarca"_s, u"download"_s, u"Descarcă"_s, kGriTextBib}};
    // The first string of each entry is the key that _actiune compares. A key renamed here needs
    // the same change there, otherwise the button does nothing.
    static const QList<kit::ActiuneRand> meniuPropriu{
        {u"proprietati"_s, u"edit"_s, u"Proprietăți generale"_s, contracte_ui::kIndigo},
        {u"sterge"_s, u"delete"_s, u"Șterge"_s, contracte_ui::kRosu}};
    static const QList<kit::ActiuneRand> actiuniPartajate{
        {u"foloseste"_s, u"add_circle"_s, u"Folosește (creează document)"_s, contracte_ui::kVerde},
        {u"descarca"_s, u"download"_s, u"Descarcă"_s, kGriTextBib},
        {u"cloneaza"_s, u"content_copy"_s, u"Clonează în biblioteca mea (pentru editare)"_s, contracte_ui::kIndigo}};
    r.actiuni = propriu ? actiuniProprii : actiuniPartajate;
    if (propriu)
        r.actiuniMeniu = meniuPropriu;
    return r;
}

// Finds the template behind a row by its id, not by its position, since header rows shift the
// positions. A header id such as "grup:X" gives nullopt, a row with id 7 gives the template whose
// id is 7, and an id no longer in m_templateuri gives nullopt. The result is a copy, so it stays
// valid when a load replaces the list.
std::optional<TemplatePersonal> BibliotecaMeaScreen::_templateLa(int tab, int rand) const
{
    const QVariant id = m_liste[tab]->model()->rand(rand).id;
    if (id.typeId() == QMetaType::QString)
        return std::nullopt;
    for (const TemplatePersonal &t : m_templateuri)
        if (t.id == id.toLongLong())
            return t;
    return std::nullopt;
}

// Runs the action named by the key; an unknown key or a header row does nothing. The coroutines
// take the template by value because they go on after this method returns and its local copy is
// gone; a reference parameter would dangle at their first wait.
void BibliotecaMeaScreen::_actiune(int tab, int rand, const QString &cheie)
{
    const std::optional<TemplatePersonal> t = _templateLa(tab, rand);
    if (!t)
        return;
    if (cheie == u"foloseste")
        _foloseste(*t);
    else if (cheie == u"word")
        kit::ruleazaFundal(_editeaza(*t));
    else if (cheie == u"descarca")
        kit::ruleazaFundal(_descarca(*t));
    else if (cheie == u"proprietati")
        kit::ruleazaFundal(_editeazaMeta(*t));
    else if (cheie == u"sterge")
        kit::ruleazaFundal(_sterge(*t));
    else if (cheie == u"cloneaza")
        kit::ruleazaFundal(_cloneaza(*t));
}

// Common end of delete, properties and clone: the reply is shown, and the list is loaded again
// only if arataRaspuns returns true. The load is started here and not waited for.
void BibliotecaMeaScreen::_arataRaspuns(const QJsonObject &reply)
{
    if (documente_ui::arataRaspuns(this, reply))
        kit::ruleazaFundal(_incarca());
}

QCoro::Task<> BibliotecaMeaScreen::_descarca(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await contracte::TemplateUriService::download(t.id);
    } catch (const std::exception &) {
        co_return;   // a failed transport ends the action quietly
    }
    // The screen may have been closed during the download, and the dialog below needs it as its
    // parent.
    if (!self)
        co_return;
    co_await documente_ui::salveazaDescarcarea(this, std::move(bytes), t.fisierNume.value_or(u"template.docx"_s),
                                               u"Salvează template-ul"_s);
}

QCoro::Task<> BibliotecaMeaScreen::_sterge(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    const QString text = u"Ștergi template-ul \""_s + t.denumire + u"\" din biblioteca ta?"_s;
    const qint64 id = t.id;
    // Handed over as a function, not as a running task: a QCoro task starts as soon as it is
    // called, so calling deleteTemplate here would send the request before the user had confirmed.
    std::function<QCoro::Task<QJsonObject>()> sterge = [id] {
        return contracte::TemplateUriService::deleteTemplate(id);
    };
    const std::optional<QJsonObject> reply =
        co_await documente_ui::stergeConfirmat(this, u"confirmaStergereTemplate"_s, text, std::move(sterge));
    // An empty reply means there is nothing to show, and the list stays as it is.
    if (self && reply)
        self->_arataRaspuns(*reply);
}

// Edits type, name, description and, for a school unit, sharing. The save runs while the dialog is
// open, and only an accepted dialog passes the server's reply on to _arataRaspuns.
QCoro::Task<> BibliotecaMeaScreen::_editeazaMeta(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"proprietatiDialog"_s);
    d->setWindowTitle(u"Proprietățile generale ale documentului"_s);
    d->setMinimumWidth(520);
    auto *l = new QVBoxLayout(d);
    auto *antet = new QHBoxLayout;
    auto *ic = new QLabel(d);
    ic->setPixmap(kit::pixmapPictograma(u"description"_s, contracte_ui::kIndigo, 24));
    antet->addWidget(ic);
    antet->addWidget(contracte_ui::eticheta(u"Proprietățile generale ale documentului"_s,
                                            u"font-size:14pt;font-weight:bold;"_s, d),
                     1);
    l->addLayout(antet);
    l->addWidget(contracte_ui::eticheta(u"Tip"_s, u"color:#616161;"_s, d));
    auto *tip = new QComboBox(d);
    tip->setObjectName(u"tipTemplate"_s);
    for (const auto &[key, label] : contracte::tipuriBibliotecaMea())
        tip->addItem(label, key);
    tip->setCurrentIndex(tip->findData(t.tip));   // a type outside the table leaves it unselected
    l->addWidget(tip);
    l->addWidget(contracte_ui::eticheta(u"Denumire"_s, u"color:#616161;"_s, d));
    auto *denumire = new QLineEdit(t.denumire, d);
    denumire->setObjectName(u"denumireTemplate"_s);
    l->addWidget(denumire);
    l->addWidget(contracte_ui::eticheta(u"Descriere"_s, u"color:#616161;"_s, d));
    auto *descriere = new QPlainTextEdit(t.descriere.value_or(QString()), d);
    descriere->setObjectName(u"descriereTemplate"_s);
    // Room for three lines plus 14 pixels: with a line spacing of 16 the height is 16 * 3 + 14 =
    // 62.
    descriere->setFixedHeight(descriere->fontMetrics().lineSpacing() * 3 + 14);
    l->addWidget(descriere);
    // Stays nullptr when the user is not a school unit, so the save handler tests it before
    // reading the box.
    QCheckBox *partajat = nullptr;
    if (_eScoala()) {
        auto *linie = new QFrame(d);
        linie->setFrameShape(QFrame::HLine);
        l->addWidget(linie);
        partajat = new QCheckBox(u"Partajat cu alte unități școlare"_s, d);
        partajat->setIcon(kit::pictograma(u"school"_s, QColor(0xFF, 0x8F, 0x00), 18));
        partajat->setObjectName(u"partajatTemplate"_s);
        partajat->setChecked(t.partajatUnitatiScolare);
        l->addWidget(partajat);
        auto *nota = contracte_ui::eticheta(
            u"Implicit DEZACTIVAT. Activează doar dacă vrei ca alte școli abonate să vadă acest "
            "template (îl pot clona, dar nu-l pot modifica)."_s,
            u"color:#757575;font-size:9pt;"_s, d);
        nota->setWordWrap(true);
        l->addWidget(nota);
    }
    const documente_ui::RandSalvare jos = documente_ui::randSalvare(d, l, u"Salvează"_s, u"salveaza"_s);
    QPushButton *salveaza = jos.actiune;
    QLabel *eroare = jos.eroare;
    salveaza->setDefault(true);
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(salveaza);
    QPointer<QDialog> pd(d);
    // Carries the reply from the save to the code after the dialog. It is shared because the click
    // handler, the save task and this coroutine each need it and end at different times.
    auto reply = std::make_shared<QJsonObject>();
    // Saved with the dialog open: a refusal shows inside it under what was typed.
    connect(salveaza, &QPushButton::clicked, d, [self, pd, salveaza, eroare, tip, denumire, descriere, partajat, t, reply] {
        if (!self || !pd)
            return;
        // With no type selected the index is -1 and the template keeps its old type, so saving
        // another field does not blank a type missing from the table.
        const QString tipAles = tip->currentIndex() >= 0 ? tip->currentData().toString() : t.tip;
        const QString nume = denumire->text().trimmed();
        const QString desc = descriere->toPlainText().trimmed();
        // Asked again now: the sharing key goes out for a school unit only.
        const std::optional<bool> share = self->_eScoala() && partajat ? std::optional<bool>(partajat->isChecked())
                                                                       : std::nullopt;
        const qint64 id = t.id;
        // It captures copies and no widget, so it can finish even if the dialog goes away. A
        // coroutine lambda reads its captures from the lambda object, which must outlive it; that
        // is why scrie is moved on below and not left as a local of this handler.
        std::function<QCoro::Task<>()> scrie = [id, tipAles, nume, desc, share, reply]() -> QCoro::Task<> {
            *reply = co_await contracte::TemplateUriService::update(id, tipAles, nume, desc, share);
            documente_ui::refuzCaEroare(*reply);
        };
        kit::ruleazaFundal(kit::salveazaDeschis(pd, salveaza, eroare, std::move(scrie)));
    });
    // The coroutine waits here while the dialog is open; a cancelled dialog leaves the list
    // untouched.
    const bool salvat = co_await documente_ui::acceptat(d);
    if (self && salvat)
        self->_arataRaspuns(*reply);
}

QCoro::Task<> BibliotecaMeaScreen::_cloneaza(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    QString text = u"Vei face o copie locală a template-ului \""_s + t.denumire + u'"';
    // For a template "Cerere" from "Școala A" the sentence reads: Vei face o copie locală a
    // template-ului "Cerere" (partajat de "Școala A"). Without a source name the part in brackets
    // is left out.
    if (t.sursaDenumire)
        text += u" (partajat de \""_s + *t.sursaDenumire + u"\")"_s;
    text += u".\n\nDupă clonare îl poți edita liber în biblioteca ta. Modificările NU afectează originalul."_s;
    const bool da = co_await kit::confirma(this, u"confirmaClonare"_s, u"Clonează template"_s, text, u"Clonează"_s,
                                           u"Anulează"_s);
    if (!self || !da)
        co_return;
    const QJsonObject reply = co_await contracte::TemplateUriService::cloneShared(t.id);
    if (!self)
        co_return;
    self->_arataRaspuns(reply);
    // Only a JSON true counts; the string "true" or the number 1 does not. The switch comes after
    // _arataRaspuns so that a load it started has already set m_loading, and the own tab opens in
    // its loading state, not with the list from before the clone.
    if (reply.value(u"success"_s) == QJsonValue(true))
        self->m_taburi->setCurrentIndex(0);
}

// Only fills in the request: the file, the texts of the dialogs and the service to use. The
// editing itself runs in editeazaInWord, to which the request is moved.
QCoro::Task<> BibliotecaMeaScreen::_editeaza(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    const QString fisier = t.fisierNume.value_or(u"template.docx"_s);
    contracte::CerereEditareWord cerere;
    cerere.id = t.id;
    cerere.fisierNume = fisier;
    cerere.texte.titluWordLipsa = u"Microsoft Word nu e instalat"_s;
    cerere.texte.textWordLipsa =
        u"Pentru o experiență completă de editare, instalează Microsoft Word.\n\n"
        "Alternativ, poți deschide fișierul cu LibreOffice (dacă e instalat) sau cu app-ul default asociat."_s;
    cerere.texte.antet = u"Template: "_s + t.denumire;
    cerere.texte.instructiuni = {u"1. Editează fișierul în Word"_s, u"2. Apasă Ctrl+S în Word ca să salvezi"_s,
                                 u"3. Revino aici și apasă \"Salvează în aplicație\""_s, u"4. Închide Word după"_s};
    cerere.texte.redeschide = u"Redeschide în Word"_s;
    cerere.texte.salvat = u"Modificările au fost salvate în aplicație"_s;
    cerere.texte.arataCale = true;
    cerere.texte.eroareCitire = u"Eroare la citirea fișierului"_s;
    contracte::prinServiciu<contracte::TemplateUriService>(cerere);
    // Captures the guarded pointer and not this, because the callback belongs to the request and
    // may be called after the screen is closed.
    cerere.reincarca = [self] {
        if (self)
            kit::ruleazaFundal(self->_incarca());
    };
    const QPointer<QWidget> ecran(this);
    co_await contracte::editeazaInWord(ecran, std::move(cerere));
}

void BibliotecaMeaScreen::_foloseste(const TemplatePersonal &t)
{
    // Every use, from either tab, passes the same m_ocupatFoloseste, so they all share one state;
    // a local variable here would give each click its own.
    kit::ruleazaFundal(contracte::folosesteTemplate(QPointer<QWidget>(this), t, m_ocupatFoloseste));
}
