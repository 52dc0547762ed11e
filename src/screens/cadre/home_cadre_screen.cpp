/*
 * Draws the teacher's home page from one state object, m_stare, which the network coroutines fill
 * in and the drawing code reads. Each coroutine keeps its replies in locals, checks after its last
 * wait that the screen still exists, writes the state and then redraws. A full redraw empties the
 * scrolling column and builds the profile, tutor card, module tiles and class grids again, so
 * cards are throwaway while the stack, the column and the message banner live as long as the
 * screen. Clicks on cards go through the opening methods, which emit deschis before handing a
 * screen builder to kit::deschide.
 */
#include "screens/cadre/home_cadre_screen.h"

#include "core/app_theme.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_constants.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/corigente_screen.h"
#include "screens/cadre/discipline_management_screen.h"
#include "screens/cadre/grupa_detail_screen.h"
#include "screens/cadre/grupe_virtuale_screen.h"
#include "screens/cadre/home_cadre_state.h"
#include "screens/cadre/medie_primar_screen.h"
#include "screens/cadre/nota_teza_screen.h"
#include "screens/chestionare/chestionare_screen.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"
#include "screens/diriginte/condica_orar_screen.h"
#include "screens/diriginte/diriginte_screen.h"
#include "screens/forum/forum_screen.h"
#include "screens/portofoliu/portofoliu_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/comutator.h"
#include "widgets/butoane_inchide.h"
#include "widgets/card_clic.h"
#include "widgets/cereri_cont.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialoguri_cont.h"
#include "widgets/pagina_in_lucru.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values are positions in m_stack, so they must follow the order in which the constructor adds
// its pages.
struct PaginaHomeCadre
{
    enum : int { Incarcare, Eroare, Continut };
};

// A card of the classes grid: as wide as its column, its width 1.6 times its height.
class CardGrila final : public kit::CardClic
{
public:
    using kit::CardClic::CardClic;

protected:
    // The grid gives the width; the height follows it (the scroll area ignores height-for-width).
    void resizeEvent(QResizeEvent *event) override
    {
        // setFixedHeight resizes the card and so brings this handler back; the comparison ends the
        // second pass. A card 240 px wide gets 240 / 1.6 = 150 px of height.
        kit::CardClic::resizeEvent(event);
        const int inaltime = qRound(width() / 1.6);
        if (height() != inaltime)
            setFixedHeight(inaltime);
    }
};

// Turns a caught exception into the text for the error page.
QString mesaj(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null for other exception types instead of throwing,
    // so those fall through to what(), read as UTF-8.
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->message();
    return QString::fromUtf8(error.what());
}

// The banner's text and link icon when it opens a link.
const QColor kIndigoBanda(0xFF283593);
// The account actions' icons: the recovery e-mail blue, the password orange.
const QColor kAlbastruCont(0xFF2196F3);
const QColor kPortocaliuCont(0xFFFF9800);

// An account action of the about dialog: a quiet button led by its own coloured icon (set after
// the look, which would tint it).
QPushButton *randCont(const QString &nume, const QString &icon, const QColor &culoare, const QString &text,
                      QWidget *parent)
{
    auto *buton = new QPushButton(text, parent);
    buton->setObjectName(nume);
    kit::varianta(buton, kit::Varianta::text);
    buton->setIcon(kit::pictograma(icon, culoare, 20));
    return buton;
}

// The size is in points. culoare may be a colour name or a #RRGGBB string, as QColor parses both;
// left empty, the label keeps the colour it inherits.
QLabel *eticheta(const QString &text, int pt, bool bold, QWidget *parent, const QString &culoare = {})
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(pt);
    font.setBold(bold);
    label->setFont(font);
    if (!culoare.isEmpty())
        kit::textInCuloare(label, QColor(culoare));
    return label;
}

// One line of the module table in _deseneaza. The key does double duty: it selects the visibility
// switch and, on a click, the screen that _deschide opens.
struct Tile
{
    QString key;   // empty: no switch
    QString titlu;
    QString subtitlu;
    // Adds the "AI" badge after the title.
    bool ai = false;
    QString icon;   // the module's, from the icon set
};

// The chevron at a row's end, from the icon set (a "›" glyph was drawn at 8 px).
QLabel *sageataHomeCadre(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, QColor(0x75, 0x75, 0x75), 24));
    return l;
}

} // namespace

// Builds the lasting widgets first and starts the loads last, because the loads draw into m_stack,
// m_corp and the banner.
HomeCadreScreen::HomeCadreScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"homeCadreScreen"_s);
    m_stare.module = home_cadre::switchuriImplicite();

    const std::optional<UserSession> &session = authProvider().state().session;
    // Without a session the name stays empty, and the bar shows "Cadru didactic" in its place.
    const QString numeComplet = session ? session->numePrenume : QString();
    const kit::BaraAcasa bara = kit::baraAcasa(u"Lumora — "_s + (session ? session->judetDenumire : QString()),
                                               numeComplet.isEmpty() ? u"Cadru didactic"_s : numeComplet, this, 14, 12);
    // The bar's actions as on every other bar: the icon set's white glyphs, named by their tooltip
    // (the platform's standard icons came in pale boxes with dark glyphs).
    connect(bara.actiune(u"info_outline"_s, u"Despre"_s, u"despre"_s), &QToolButton::clicked, this,
            &HomeCadreScreen::showAboutDialog);
    connect(bara.actiune(u"refresh"_s, u"Reîmprospătare"_s, u"reimprospatare"_s), &QToolButton::clicked, this,
            &HomeCadreScreen::reimprospateaza);
    connect(bara.actiune(u"logout"_s, u"Deconectare"_s, u"deconectare"_s), &QToolButton::clicked, this,
            &HomeCadreScreen::confirmLogout);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    auto *incarcare = new QWidget(m_stack);
    auto *li = new QVBoxLayout(incarcare);
    auto *progres = new QProgressBar(incarcare);
    // An equal minimum and maximum make QProgressBar show a busy animation with no percentage.
    progres->setRange(0, 0);
    progres->setMaximumWidth(200);
    li->addWidget(progres, 0, Qt::AlignCenter);
    m_stack->addWidget(incarcare);

    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 48);
    m_eroare = eroare.text;
    // Retry repeats only the class load, since that is the one load here that sets m_stare.eroare.
    connect(eroare.reincearca, &QPushButton::clicked, this, &HomeCadreScreen::loadClasses);
    m_stack->addWidget(eroare.pagina);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(u"listaHome"_s);
    // Lets the content widget follow the width of the viewport, which the column's cards and grids
    // then share.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    m_corp = new QVBoxLayout(continut);
    m_corp->setContentsMargins(16, 16, 16, 16);
    m_corp->setSpacing(16);
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);
    root->addWidget(m_stack, 1);

    // The banner sits under the stack and outside the scroll area, so it stays in place while the
    // cards scroll and outlives every rebuild of the column.
    m_banda = new kit::CardClic(this);
    m_banda->setObjectName(u"bandaMesaj"_s);
    m_banda->setFixedHeight(42);
    kit::suprafataCuMargine(m_banda, QColor(0xFFE8EAF6), QColor(0xFFC5CAE9), 0, true);
    auto *bl = new QHBoxLayout(m_banda);
    bl->setContentsMargins(16, 0, 16, 0);
    bl->setSpacing(0);
    auto *megafon = new QLabel(m_banda);
    megafon->setPixmap(kit::pixmapPictograma(u"campaign"_s, QColor(0xFF5C6BC0), 22));
    bl->addWidget(megafon);
    bl->addSpacing(10);
    m_bandaText = eticheta(QString(), 15, false, m_banda);
    m_bandaText->setObjectName(u"textBanda"_s);
    bl->addWidget(m_bandaText, 1);
    m_bandaLink = new QLabel(m_banda);
    m_bandaLink->setObjectName(u"iconLinkBanda"_s);
    m_bandaLink->setPixmap(kit::pixmapPictograma(u"open_in_new"_s, kIndigoBanda, 18));
    m_bandaLink->setContentsMargins(8, 0, 0, 0);
    m_bandaLink->hide();
    bl->addWidget(m_bandaLink);
    // The cast holds because m_banda was created as a CardClic just above. The handler reads
    // m_stare.banda at the moment of the click, so a newer message needs no new handler.
    static_cast<kit::CardClic *>(m_banda)->onClick = [this] {
        if (!m_stare.banda || m_stare.banda->link.isEmpty())
            return;
        const QUrl url(m_stare.banda->link);
        // Only web links are handed to the desktop; a link with another scheme, such as file: or
        // mailto:, does nothing when clicked.
        if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
            QDesktopServices::openUrl(url);
    };
    // Stays hidden until _loadMesajCadre brings a message.
    m_banda->hide();
    root->addWidget(m_banda);

    // The five loads of the opening, none waiting for another.
    m_stare.module = home_cadre::citesteSwitchuri();
    // A QCoro task runs at once up to its first real wait, so this call has already set the
    // loading flag and drawn before it returns.
    loadClasses();
    kit::ruleazaFundal(_checkDiriginte());
    kit::ruleazaFundal(_checkPlataCuOra());
    kit::ruleazaFundal(_loadMesajCadre());
    _deseneaza();
}

// Repeats the class, tutor and message loads. The hourly-pay answer and the module switches keep
// the values they already have in m_stare.
void HomeCadreScreen::reimprospateaza()
{
    loadClasses();
    kit::ruleazaFundal(_checkDiriginte());
    kit::ruleazaFundal(_loadMesajCadre());
}

// A plain entry point for the retry button and the callbacks, which don't await the task.
void HomeCadreScreen::loadClasses()
{
    kit::ruleazaFundal(_loadClasses());
}

// Loads the classes, then the groups. A failure of the first ends in the error page, while a
// failure of the second only leaves the group list empty.
QCoro::Task<> HomeCadreScreen::_loadClasses()
{
    // Numbers this load so that, when several overlap, only the newest may write the state.
    const int cerere = m_cereriClase.urmatoarea();
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    // The teacher can leave the screen during a wait. The guarded pointer turns null when the
    // widget is destroyed, which a bare this could not show.
    QPointer<HomeCadreScreen> self(this);
    // The local shared_ptr lives in the coroutine's frame and keeps the service alive across both
    // waits.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    QList<ClassRoom> clase;
    QList<GrupaVirtuala> grupe;
    // Held in a local, not written to m_stare at once, so that an overtaken load can't replace the
    // newer one's result with its own error.
    std::optional<QString> eroare;
    try {
        clase = co_await api->getClasses(true);
        // The inner try keeps the classes already received when just the groups request fails.
        try {
            grupe = co_await api->getGrupeVirtuale();
        } catch (const std::exception &) {
            grupe.clear();   // the cards still come from the class rows
        }
    } catch (const std::exception &x) {
        eroare = mesaj(x);
    }
    // The null check must come first, as m_cereriClase belongs to the screen. If refresh is
    // pressed twice and the first reply comes late, it stops here; loading is left as it is,
    // because the second load clears it.
    if (!self || !m_cereriClase.eUltima(cerere))
        co_return;
    if (eroare) {
        // The earlier classes and groups stay in the state after a failure; the error page is
        // shown over them until a later load succeeds.
        m_stare.eroare = eroare;
    } else {
        m_stare.clase = std::move(clase);
        m_stare.grupe = std::move(grupe);
    }
    // Must be cleared before drawing, since _deseneaza returns early while loading is set.
    m_stare.loading = false;
    _deseneaza();
    // Sent after the redraw, on success and on failure alike, but not for a load that was
    // overtaken.
    Q_EMIT incarcat();
}

// Asks first whether the teacher is a form tutor and requests the absences only after a yes. Any
// other answer leaves the state as it was.
QCoro::Task<> HomeCadreScreen::_checkDiriginte()
{
    QPointer<HomeCadreScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const QJsonObject raspuns = co_await api->checkDiriginte();
    // A missing key gives an undefined value, which is not a bool. So only a JSON true passes, and
    // 1 or "true" counts as no.
    const QJsonValue este = raspuns.value(u"is_diriginte"_s);
    if (!este.isBool() || !este.toBool())
        co_return;
    const QJsonObject absente = co_await api->getAbsenteNemotivate();
    // One check is enough for both waits, because between them the code uses only its own locals.
    if (!self)
        co_return;
    m_stare.diriginte = true;
    // Going through QVariant accepts a number as well as a string, so 8 becomes "8"; toString() on
    // the JSON value itself would give an empty text for a number.
    m_stare.clasaDiriginte = raspuns.value(u"clasa_denumire"_s).toVariant().toString();
    // A missing or non-numeric total counts as 0, which draws the green card.
    m_stare.absenteNemotivate = absente.value(u"total_absente_nemotivate"_s).toInt(0);
    _deseneaza();
}

QCoro::Task<> HomeCadreScreen::_checkPlataCuOra()
{
    QPointer<HomeCadreScreen> self(this);
    const bool are = co_await ApiService::instance().condicaArePlataCuOra();
    // An unchanged answer skips the redraw, which would otherwise rebuild the whole column for
    // nothing.
    if (!self || are == m_stare.plataCuOra)
        co_return;
    m_stare.plataCuOra = are;
    _deseneaza();
}

QCoro::Task<> HomeCadreScreen::_loadMesajCadre()
{
    QPointer<HomeCadreScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const std::optional<MesajCadre> mesajCadre = co_await api->getMesajCadre();
    if (!self)
        co_return;
    // An empty optional is stored too, so a message that has been withdrawn disappears at the next
    // refresh.
    m_stare.banda = mesajCadre;
    // Only the banner needs drawing here, as it is not part of the column that _deseneaza
    // rebuilds.
    _deseneazaBanda();
}

// Fits the message to the current width. It runs when a message arrives and again at every resize,
// always starting from the full text in m_stare, so a widened window gets back the words cut
// earlier.
void HomeCadreScreen::_deseneazaBanda()
{
    m_banda->setVisible(m_stare.banda.has_value());
    if (!m_stare.banda)
        return;
    const bool cuLink = !m_stare.banda->link.isEmpty();
    // The underline and weight are set before measuring, as a heavier font is wider and the cut
    // below must be worked out with the font that is drawn.
    QFont font = m_bandaText->font();
    font.setUnderline(cuLink);
    font.setWeight(QFont::Medium);
    m_bandaText->setFont(font);
    m_bandaLink->setVisible(cuLink);
    // What the side margins, the megaphone and its gap (16 + 22 + 10 + 16) and the link's icon leave.
    const int rest = width() - 64 - (cuLink ? 8 + 18 : 0);
    // At a width of 800 px with a link, 800 - 64 - 26 leaves 710 px for the text. The floor of 100
    // keeps a readable start on a very narrow screen, or before the first layout.
    m_bandaText->setText(QFontMetrics(font).elidedText(m_stare.banda->text, Qt::ElideRight, std::max(100, rest)));
    kit::textInCuloare(m_bandaText, cuLink ? kIndigoBanda : QColor(0xFF37474F));
    m_banda->setCursor(cuLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Carries the whole message, since the label may show a shortened one.
    m_banda->setToolTip(kit::tooltipSimplu(m_stare.banda->text));
}

// Rebuilds the cards only when the new width changes the number of columns, not at every pixel of
// a drag.
void HomeCadreScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The 32 px are the column's left and right margins of 16. Both latime and m_latimeGrila hold
    // a number of columns here, not a width in pixels.
    const int latime = home_cadre::coloaneGrila(width() - 32);
    // While loading there are no cards to lay out. The count is then left unrecorded, but the draw
    // that ends the load works out its own columns in _grila.
    if (latime != m_latimeGrila && !m_stare.loading) {
        m_latimeGrila = latime;
        _deseneaza();
    }
    _deseneazaBanda();
}

// Rebuilds the whole column from m_stare, so whoever changes the state just calls it again. While
// loading or after an error it stops at the matching page and leaves the column alone.
void HomeCadreScreen::_deseneaza()
{
    if (kit::incarcareSauEroare(m_stack, m_stare.loading, m_stare.eroare, m_eroare))
        return;
    // Everything below is created anew, so no pointer to a card, tile or grid may be kept from one
    // draw to the next.
    kit::goleste(m_corp);
    QWidget *parent = m_corp->parentWidget();

    // Profile card.
    auto *profil = new QFrame(parent);
    profil->setObjectName(u"profil"_s);
    kit::suprafata(profil, kit::Suprafata::card);
    auto *pl = new QHBoxLayout(profil);
    const std::optional<UserSession> &session = authProvider().state().session;
    const QString nume = session ? session->numePrenume : QString();
    // The avatar shows the first letter of the name in upper case, or "?" when there is no name.
    auto *avatar = eticheta(nume.isEmpty() ? u"?"_s : nume.left(1).toUpper(), 24, true, profil);
    avatar->setFixedSize(56, 56);
    avatar->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(avatar, QColor(0xFF1976D2), 56);
    pl->addWidget(avatar);
    auto *pt = new QVBoxLayout;
    pt->addWidget(eticheta(nume, 18, true, profil));
    auto *alocate = eticheta(QString::number(m_stare.clase.size()) + u" clase alocate"_s, 13, false, profil, u"grey"_s);
    alocate->setObjectName(u"claseAlocate"_s);
    pt->addWidget(alocate);
    pl->addLayout(pt, 1);
    m_corp->addWidget(profil);

    // Form tutor's card.
    if (m_stare.diriginte) {
        auto *card = new kit::CardClic(parent);
        card->setObjectName(u"cardDiriginte"_s);
        // With 0 unexcused absences the card and its icon are green; from 1 upwards both take the
        // warning colours.
        const bool fara = m_stare.absenteNemotivate < 1;
        card->setProperty("verde", fara);
        kit::suprafata(card, fara ? kit::Suprafata::succes : kit::Suprafata::avertisment);
        auto *cl = new QHBoxLayout(card);
        auto *iconTutor = new QLabel(card);
        iconTutor->setPixmap(kit::pixmapPictograma(u"supervisor_account"_s, fara ? QColor(0xFF388E3C) : QColor(0xFFF57C00), 24));
        cl->addWidget(iconTutor);
        auto *ct = new QVBoxLayout;
        ct->addWidget(eticheta(u"Diriginte — "_s + m_stare.clasaDiriginte, 12, true, card));
        auto *sub = eticheta(home_cadre::subtitluTutor(m_stare.absenteNemotivate), 11, false, card);
        sub->setObjectName(u"subtitluDiriginte"_s);
        ct->addWidget(sub);
        cl->addLayout(ct, 1);
        cl->addWidget(sageataHomeCadre(card));
        // The class name is read from m_stare when the card is clicked, not when it is drawn.
        card->onClick = [this] { _deschide(u"diriginte"_s, u"Diriginte — "_s + m_stare.clasaDiriginte); };
        m_corp->addWidget(card);
    }

    // Module tiles: forum and questionnaires share a line.
    const QList<Tile> tiles{
        {u"show_forum"_s, u"Forum Discuții"_s, u"Deschide teme de discuție cu elevii"_s, false, u"forum"_s},
        {u"show_chestionare"_s, u"Chestionare"_s, u"Creează manual sau generează cu AI"_s, true, u"quiz"_s},
        {u"show_portofoliu"_s, u"Portofoliu Cadru Didactic"_s, u"PII + Orientare cls VIII + Documente scanate (Lege 198/2023)"_s, true, u"work"_s},
        {u"show_discipline"_s, u"Disciplinele mele"_s, u"Gestionare discipline folosite la notare (adaugă, editează, activează)"_s, false, u"menu_book"_s},
        {u"show_nota_teza"_s, u"Notă examen anual"_s, u"Introducere notă teză (50% din media finală, clase V–XII)"_s, false, u"edit_note"_s},
        {u"show_medie_primar"_s, u"Medii anuale (primar)"_s, u"Calificativ anual FB/B/S/I la clasele I–IV"_s, false, u"star"_s},
        {u"show_corigente"_s, u"Corigențe"_s, u"Notă de corigență — doar elevii corigenți (3+ = repetent)"_s, false, u"assignment_late"_s},
        {u"show_condica_orar"_s, u"Orar clasă (condică)"_s, u"Construiește orarul clasei tale (luni–vineri)"_s, false, u"calendar_month"_s},
        {u"show_grupe"_s, u"Grupe de lucru"_s, u"Grupe proprii cu elevi din mai multe clase (ex. Engleză avansați) — notare și absențe fără să cauți prin clase"_s, false, u"groups"_s},
        {QString(), u"Fișa mea — plata cu ora"_s, u"Fișa lunară a orelor în regim de plata cu ora — de tipărit și semnat"_s, false, u"receipt_long"_s},
    };
    // Created by the first of the two tiles that is visible. When one is switched off, the other
    // fills the line alone; when both are, no empty line is left. The two must stay neighbours in
    // the table, because the second joins the line where the first was placed.
    QHBoxLayout *linieComuna = nullptr;
    for (const Tile &tile : tiles) {
        // A tile without a key has no switch to consult and depends on the hourly-pay answer
        // instead.
        bool vizibil = tile.key.isEmpty() ? m_stare.plataCuOra : _modul(tile.key);
        // The class timetable needs both its switch and the tutor role, so it can't appear before
        // _checkDiriginte has had a yes.
        if (tile.key == u"show_condica_orar")
            vizibil = vizibil && m_stare.diriginte;
        if (!vizibil)
            continue;
        QWidget *w = _tile(tile.key, tile.titlu, tile.subtitlu, tile.ai, tile.icon);
        if (tile.key == u"show_forum" || tile.key == u"show_chestionare") {
            if (!linieComuna) {
                linieComuna = new QHBoxLayout;
                linieComuna->setSpacing(8);
                m_corp->addLayout(linieComuna);
            }
            linieComuna->addWidget(w, 1);
        } else {
            m_corp->addWidget(w);
        }
    }

    // Classes.
    const bool cuGrupe = _modul(u"show_grupe"_s);
    // The title and the list below get the same cuGrupe, so the heading matches whether groups are
    // among the cards.
    auto *titlu = eticheta(home_cadre::titluClase(m_stare.clase, cuGrupe), 16, true, parent);
    titlu->setObjectName(u"titluClase"_s);
    m_corp->addWidget(titlu);
    const QList<ClassRoom> afisate = home_cadre::claseAfisate(m_stare.clase, cuGrupe);
    if (afisate.isEmpty()) {
        auto *gol = eticheta(u"Nu aveți clase alocate."_s, 12, false, parent, u"grey"_s);
        gol->setObjectName(u"faraClase"_s);
        gol->setAlignment(Qt::AlignCenter);
        gol->setMinimumHeight(60);
        kit::suprafata(gol, kit::Suprafata::card);
        m_corp->addWidget(gol);
    } else {
        for (const home_cadre::Sectiune &sectiune : home_cadre::sectiuni(afisate)) {
            // A section without a school gets its grid with no header above it.
            if (sectiune.scoala)
                m_corp->addWidget(antetScoala(sectiune.scoala->name, parent));
            m_corp->addWidget(_grila(sectiune.clase));
        }
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_corp->addStretch();
    // The page is switched last, once the column is complete.
    m_stack->setCurrentIndex(PaginaHomeCadre::Continut);
}

// Builds one module row: icon, title with an optional badge, wrapped subtitle and chevron. The
// caller places it in the column or in the shared line.
QWidget *HomeCadreScreen::_tile(const QString &key, const QString &titlu, const QString &subtitlu, bool ai,
                                const QString &icon)
{
    auto *tile = new kit::CardClic(m_corp->parentWidget());
    tile->setObjectName(u"tile"_s);
    tile->setProperty("titlu", titlu);
    tile->setCursor(Qt::PointingHandCursor);
    kit::suprafata(tile, kit::Suprafata::card);
    auto *l = new QHBoxLayout(tile);
    auto *semn = new QLabel(tile);
    semn->setObjectName(u"iconModul"_s);
    semn->setPixmap(kit::pixmapPictograma(icon, AppTheme::primary, 28));
    l->addWidget(semn);
    l->addSpacing(8);
    auto *texte = new QVBoxLayout;
    auto *linie = new QHBoxLayout;
    linie->addWidget(eticheta(titlu, 12, true, tile));
    if (ai) {
        // The sparkle and "AI" in purple on light purple: modules that draft with AI.
        const QColor mov(0xFF6A1B9A);
        auto *badge = new QWidget(tile);
        badge->setObjectName(u"insignaAi"_s);
        kit::suprafataInCuloare(badge, QColor(0xFFCE93D8), 6, mov);
        auto *bl = new QHBoxLayout(badge);
        bl->setContentsMargins(6, 1, 6, 1);
        bl->setSpacing(2);
        auto *scanteie = new QLabel(badge);
        scanteie->setPixmap(kit::pixmapPictograma(u"auto_awesome"_s, mov, 12));
        bl->addWidget(scanteie);
        auto *text = eticheta(u"AI"_s, 10, true, badge);
        kit::textInCuloare(text, mov);
        bl->addWidget(text);
        linie->addSpacing(8);
        linie->addWidget(badge);
    }
    linie->addStretch();
    texte->addLayout(linie);
    auto *sub = eticheta(subtitlu, 11, false, tile);
    sub->setWordWrap(true);
    texte->addWidget(sub);
    l->addLayout(texte, 1);
    l->addWidget(sageataHomeCadre(tile));
    // Key and title are captured by value, because the references point into the table local to
    // _deseneaza, which is gone by the time of a click.
    tile->onClick = [this, key, titlu] { _deschide(key, titlu); };
    return tile;
}

// Lays out one section's rows as cards, with a group's card in blue and a class's in the plain
// look. The width is read at drawing time, which is why resizeEvent redraws when the column count
// changes.
QWidget *HomeCadreScreen::_grila(const QList<ClassRoom> &rows)
{
    auto *grila = new QWidget(m_corp->parentWidget());
    grila->setObjectName(u"grilaClase"_s);
    auto *layout = new QGridLayout(grila);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Must be at least 1, as it divides the card's index below.
    const int coloane = home_cadre::coloaneGrila(width() - 32);
    grila->setProperty("coloane", coloane);
    for (int i = 0; i < rows.size(); ++i) {
        // A copy, which the click handlers copy again, so a card doesn't depend on the list it was
        // drawn from.
        const ClassRoom row = rows.at(i);
        auto *card = new CardGrila(grila);
        card->setCursor(Qt::PointingHandCursor);
        // A floor for the first layout only; once CardGrila fixes a height from its width, that
        // replaces this minimum.
        card->setMinimumHeight(90);
        auto *cl = new QVBoxLayout(card);
        cl->setAlignment(Qt::AlignCenter);
        if (row.esteGrupa()) {
            card->setObjectName(u"cardGrupa"_s);
            // Light blue: a group among the classes.
            kit::suprafataCuMargine(card, QColor(0xFFE1F5FE), QColor(0xFF81D4FA), 12);
            auto *antet = new QHBoxLayout;
            antet->setSpacing(4);
            auto *grupuri = new QLabel(card);
            grupuri->setPixmap(kit::pixmapPictograma(u"groups"_s, QColor(0xFF0277BD), 14));
            antet->addWidget(grupuri);
            QLabel *eticGrupa = eticheta(u"GRUPĂ"_s, 10, true, card, u"#0277BD"_s);
            QFont spatiat = eticGrupa->font();
            spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            eticGrupa->setFont(spatiat);
            antet->addWidget(eticGrupa);
            cl->addLayout(antet);
            cl->setAlignment(antet, Qt::AlignCenter);
            auto *nume = eticheta(row.numeGrupa(), 15, true, card, u"#01579B"_s);
            nume->setWordWrap(true);
            nume->setAlignment(Qt::AlignCenter);
            // At most two lines.
            nume->setMaximumHeight(nume->fontMetrics().lineSpacing() * 2 + 2);
            cl->addWidget(nume);
            card->onClick = [this, row] { _deschideGrupa(row); };
        } else {
            card->setObjectName(u"cardClasa"_s);
            kit::suprafata(card, kit::Suprafata::card);
            cl->addWidget(eticheta(row.nume_clasa, 22, true, card, u"#1565C0"_s), 0, Qt::AlignCenter);
            card->onClick = [this, row] { _deschideClasa(row); };
        }
        cl->addSpacing(4);
        cl->addWidget(eticheta(QString::number(row.numar_elevi) + u" elevi"_s, 12, false, card, u"grey"_s), 0,
                      Qt::AlignCenter);
        card->setProperty("nume", row.esteGrupa() ? row.numeGrupa() : row.nume_clasa);
        // Fills the grid row by row: with 3 columns, card 7 goes to row 7 / 3 = 2 and column 7 % 3
        // = 1, both counted from 0.
        layout->addWidget(card, i / coloane, i % coloane);
    }
    // Equal stretch also holds the place of empty columns. A section with 2 classes in 3 columns
    // keeps cards a third wide, and so as tall as in the full sections.
    for (int c = 0; c < coloane; ++c)
        layout->setColumnStretch(c, 1);
    return grila;
}

// Opens the screen behind a tile or the tutor card. The signal goes out first, so listeners learn
// of the choice before the screen is built.
void HomeCadreScreen::_deschide(const QString &ce, const QString &titlu)
{
    Q_EMIT deschis(ce);
    using Ecran = std::function<QWidget *(QWidget *)>;
    // Built once, at the first call, and shared from then on, so its lambdas must not capture
    // anything of this screen. The parent comes in as an argument.
    static const QHash<QString, Ecran> ecrane{
        {u"show_discipline"_s, [](QWidget *parent) { return new DisciplineManagementScreen({}, parent); }},
        {u"show_nota_teza"_s, [](QWidget *parent) { return new NotaTezaScreen(parent); }},
        {u"show_medie_primar"_s, [](QWidget *parent) { return new MediePrimarScreen(parent); }},
        {u"show_corigente"_s, [](QWidget *parent) { return new CorigenteScreen(parent); }},
        {u"show_grupe"_s, [](QWidget *parent) { return new GrupeVirtualeScreen(parent); }},
        {u"diriginte"_s, [](QWidget *parent) { return new DiriginteScreen(parent); }},
        {u"show_condica_orar"_s, [](QWidget *parent) { return new CondicaOrarScreen(parent); }},
        {u"show_chestionare"_s, [](QWidget *parent) { return new ChestionareScreen(parent); }},
        {u"show_forum"_s, [](QWidget *parent) { return new ForumScreen(false, false, parent); }},
        {u"show_portofoliu"_s, [](QWidget *parent) { return new PortofoliuScreen(parent); }},
        // The hourly-pay tile is shown by the server's answer, not by a module key.
        {QString(), [](QWidget *parent) { return new FisaPlataCuOraCadruScreen(parent); }},
    };
    // A key absent from the table opens a placeholder page under the tile's title, so a new tile
    // works before its screen is registered here.
    auto build = ecrane.value(ce, [titlu](QWidget *parent) { return kit::paginaInLucru(titlu, parent); });
    if (ce == u"show_grupe")   // the work groups' screen may have changed the groups
        kit::deschide(std::move(build), this, [this] { loadClasses(); });
    else
        kit::deschide(std::move(build));
}

// The row is captured by value: the reference belongs to the card's click handler, and a redraw
// may remove that card.
void HomeCadreScreen::_deschideClasa(const ClassRoom &row)
{
    Q_EMIT deschis(u"clasa:"_s + row.nume_clasa);
    kit::deschide([row](QWidget *parent) { return new ClassDetailScreen(row, parent); });
}

// Finds the group behind a card among m_stare.grupe. After a failed groups request that list is
// empty, and grupaPentru has only the row to work from. The classes are loaded again through the
// callback.
void HomeCadreScreen::_deschideGrupa(const ClassRoom &row)
{
    const GrupaVirtuala grupa = home_cadre::grupaPentru(row, m_stare.grupe);
    // A group with id 12 named Avansati is announced as "grupa:12:Avansati".
    Q_EMIT deschis(u"grupa:"_s + QString::number(grupa.id) + u':' + grupa.nume);
    kit::deschide([grupa](QWidget *parent) { return new GrupaDetailScreen(grupa, parent); }, this,
                       [this] { loadClasses(); });
}

// Writes the stored switch and the copy in memory together, then redraws, so the tiles change
// behind the open dialog while the constructor of a later home screen reads the same value.
void HomeCadreScreen::setModuleVisibility(const QString &key, bool value)
{
    home_cadre::scrieSwitch(key, value);
    m_stare.module.insert(key, value);
    _deseneaza();
}

// ---- dialogs

void HomeCadreScreen::showAboutDialog()
{
    const std::optional<UserSession> session = authProvider().state().session;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"despreDialog"_s);
    // The dialog is created on the heap and opened without waiting, so it has to delete itself
    // when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Despre aplicație"_s);
    auto *l = new QVBoxLayout(dialog);
    QWidget *titlu = kit::cuPictograma(u"school"_s, AppTheme::primary, 24, eticheta(u"Despre aplicație"_s, 14, true, dialog));
    titlu->layout()->setSpacing(8);
    l->addWidget(titlu);
    l->addWidget(eticheta(u"Lumora — Cadre Didactice"_s, 12, true, dialog));
    l->addSpacing(8);
    l->addWidget(new QLabel(u"Județ: "_s + (session ? session->judetDenumire : u"-"_s), dialog));
    l->addWidget(new QLabel(u"Versiune: "_s + AppConstants::version, dialog));
    l->addSpacing(16);
    // Adds a divider at the current end of the layout, so the place of each call decides where the
    // line appears.
    const auto linie = [dialog, l] {
        auto *divider = new QFrame(dialog);
        divider->setFrameShape(QFrame::HLine);
        l->addWidget(divider);
    };
    linie();
    l->addWidget(eticheta(u"Cont"_s, 14, true, dialog));
    auto *email = randCont(u"randEmail"_s, u"email"_s, kAlbastruCont, u"Email recuperare parolă"_s, dialog);
    connect(email, &QPushButton::clicked, this, [this, dialog] {
        // The dialog closes before the next one opens, so the two don't stack. Deletion on close
        // is deferred by Qt, which lets this handler finish first.
        dialog->close();
        showEditEmailDialog();
    });
    l->addWidget(email);
    auto *parola = randCont(u"randParola"_s, u"lock_reset"_s, kPortocaliuCont, u"Schimbă parola"_s, dialog);
    connect(parola, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        showChangePasswordDialog();
    });
    l->addWidget(parola);
    linie();
    l->addWidget(eticheta(u"Module vizibile"_s, 14, true, dialog));
    QPointer<HomeCadreScreen> self(this);
    for (const home_cadre::ModulSwitch &s : home_cadre::switchuri()) {
        // The same condition as for the tile: without the tutor role this switch would have no
        // visible effect.
        if (s.key == u"show_condica_orar" && !m_stare.diriginte)
            continue;
        // A compact row: the module's name and its switch.
        auto *rand = new QHBoxLayout;
        auto *nume = new QLabel(s.eticheta, dialog);
        rand->addWidget(nume, 1);
        auto *box = new kit::Comutator(dialog);
        box->setObjectName(s.key);
        box->setToolTip(s.eticheta);
        box->setAccessibleName(s.eticheta);
        nume->setBuddy(box);
        // Set before the signal is connected; otherwise filling in the initial state would count
        // as a change, save the switch and redraw the page.
        box->setChecked(_modul(s.key));
        // A copy for the handler, because s refers to a list that may not outlast the loop.
        const QString key = s.key;
        connect(box, &QCheckBox::toggled, this, [self, key](bool on) {
            if (self)
                self->setModuleVisibility(key, on);
        });
        rand->addWidget(box);
        l->addLayout(rand);
    }
    kit::butoaneInchide(dialog, l);
    // open() makes the dialog window-modal and returns at once, without a nested event loop.
    dialog->open();
}

namespace {

// Reports the outcome of an account dialog as a snack bar on the home screen, green for success
// and red for failure.
void arataRaspunsCont(QWidget *ecran, const QString &text, bool ok)
{
    kit::snack(ecran, text, ok ? kit::kVerde : kit::kRosu);
}

} // namespace

// The shared dialog receives its requests, a callback for the outcome and the same orange icon as
// the row that opened it.
void HomeCadreScreen::showChangePasswordDialog()
{
    kit::schimbaParolaCont(this, kit::cereriCont(cadreApiProvider()),
                           [this](const QString &text, bool ok) { arataRaspunsCont(this, text, ok); },
                           kit::pictograma(u"lock_reset"_s, kPortocaliuCont, 24));
}

// Works like the password dialog, with the recovery e-mail's blue icon.
void HomeCadreScreen::showEditEmailDialog()
{
    kit::emailRecuperareCont(this, kit::cereriCont(cadreApiProvider()),
                             [this](const QString &text, bool ok) { arataRaspunsCont(this, text, ok); },
                             kit::pictograma(u"email"_s, kAlbastruCont, 24));
}

void HomeCadreScreen::confirmLogout()
{
    kit::dialogDeconectare(this);
}
