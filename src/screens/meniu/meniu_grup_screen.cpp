/*
 * Builds a page of module buttons for one group, the inspectorate's or the school's. The
 * constructor gives the empty navigation and screen functions a default, builds the bar and the
 * column, then draws. After that, a notice from the year notifier or a new wording redraws through
 * _rebuild, which empties the column and fills it again from a local list of sections. The
 * selected year decides which buttons are active, while the wording decides some labels and which
 * entries are hidden. A press runs the closure stored with its entry, which goes out through
 * m_deps.
 */
#include "screens/meniu/meniu_grup_screen.h"

#include "widgets/pictograme.h"


#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/acte_comenzi/acte_comenzi_screen.h"
#include "screens/administrare/clopotel_screen.h"
#include "screens/ajpis/ajpis_screen.h"
#include "screens/meniu/menu_btn.h"
#include "screens/mru/machete_minister_unitate_screen.h"
#include "widgets/reguli_tastatura.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// Material palette shades used by the entries.
const QColor kGrupVerde(0x2E, 0x7D, 0x32);
const QColor kGrupRosu(0xB7, 0x1C, 0x1C);
const QColor kGrupAlbastru(0x15, 0x65, 0xC0);
const QColor kGrupPortocaliu(0xE6, 0x51, 0x00);
const QColor kGrupTeal(0x00, 0x96, 0x88);
const QColor kGrupTeal700(0x00, 0x79, 0x6B);
const QColor kGrupIndigoMeniu(0x3F, 0x51, 0xB5);
const QColor kGrupMaro(0x79, 0x55, 0x48);
const QColor kGrupDeepPurple(0x67, 0x3A, 0xB7);
const QColor kGrupPink700(0xC2, 0x18, 0x5B);
const QColor kGrupDeepOrange700(0xE6, 0x4A, 0x19);
const QColor kGrupDeepOrange(0xFF, 0x57, 0x22);
const QColor kGrupCyan800(0x00, 0x83, 0x8F);
const QColor kGrupBlueGrey700(0x45, 0x5A, 0x64);
const QColor kGrupBlueGrey(0x60, 0x7D, 0x8B);
// The same shade as kGrupVerde under a second name; changing one leaves the entries that use the
// other as they were.
const QColor kGrupGreen800(0x2E, 0x7D, 0x32);
const QColor kGrupGreen(0x4C, 0xAF, 0x50);

// One button. The key serves to hide it through the wording, so an entry with an empty key cannot
// be hidden. cuAn marks an entry that needs a selected school year, and actiune runs on a press.
struct Intrare
{
    QString label;
    QString icon;
    QColor culoare;
    QString cheie;
    bool cuAn = false;
    std::function<void()> actiune;
};

// A run of entries under one heading. An empty title draws no heading at all, and culoare then
// goes unused, since it colours just the heading's bar, text and line.
struct Sectiune
{
    QString titlu;
    QColor culoare;
    QList<Intrare> intrari;
};

} // namespace

MeniuGrupScreen::MeniuGrupScreen(QString grup, QWidget *parent) : MeniuGrupScreen(std::move(grup), Deps{}, parent) {}

// m_ani is declared before m_deps in the class, so deps.ani is read before deps is moved from;
// keep that order. The notifier is held by reference and not owned, so one passed in must outlive
// the screen.
MeniuGrupScreen::MeniuGrupScreen(QString grup, Deps deps, QWidget *parent)
    : QWidget(parent), m_grup(std::move(grup)), m_ani(deps.ani ? *deps.ani : anScolarProvider()), m_deps(std::move(deps))
{
    setObjectName(u"meniuGrupScreen"_s);
    setProperty("role", u"page"_s);
    // From here on the function members of m_deps can be called without a check, because those
    // left empty get a default now. setEtichete replaces the wording alone and so cannot empty
    // them again.
    if (!m_deps.push)
        m_deps.push = [](const QString &path, const QVariant &extra) { routerProvider().push(path, extra); };
    if (!m_deps.pushPage)
        m_deps.pushPage = [](std::function<QWidget *(QWidget *)> build) { routerProvider().pushPage(std::move(build)); };
    if (!m_deps.back)
        m_deps.back = [] { routerProvider().pop(); };
    if (!m_deps.ajpis)
        m_deps.ajpis = [](QWidget *parent) -> QWidget * { return new AjpisScreen(parent); };
    if (!m_deps.acteComenzi)
        m_deps.acteComenzi = [](QWidget *parent) -> QWidget * { return new ActeComenziScreen(parent); };
    if (!m_deps.clopotel)
        m_deps.clopotel = [](QWidget *parent) -> QWidget * { return new ClopotelScreen(parent); };
    if (!m_deps.macheteMinister)
        m_deps.macheteMinister = [](int idAn, QWidget *parent) -> QWidget * {
            return new MacheteMinisterUnitateScreen(idAn, parent);
        };

    // The kit's bar; its back arrow returns to the main menu the way the group was opened.
    const kit::BaraEcran bara =
        kit::baraEcran(esteIsj() ? u"Inspectoratul Școlar Județean"_s : u"Administrare Lumora"_s, this);
    // A null receiver and slot match every connection of this signal, so a handler already
    // attached to the arrow cannot run next to m_deps.back and leave the page twice.
    disconnect(bara.inapoi, &QToolButton::clicked, nullptr, nullptr);
    connect(bara.inapoi, &QToolButton::clicked, this, [this] { m_deps.back(); });
    m_titlu = bara.titlu;
    auto *outer = kit::coloanaCuBara(this, bara.bara);

    const ColoanaMeniu pagina = coloanaMeniu(outer, this);
    m_corp = pagina.coloana;
    m_coloana = pagina.layout;

    // Later year changes arrive through this callback; the direct call after it draws the page at
    // once, without waiting for a change.
    m_ani.watch(this, [this](const AnScolarState &) { _rebuild(); });
    _rebuild();
}

MeniuGrupScreen::~MeniuGrupScreen() = default;

// Labels and visibility are worked out while the buttons are being built, so new wording shows
// only after a full rebuild.
void MeniuGrupScreen::setEtichete(MeniuEtichete etichete)
{
    m_deps.etichete = std::move(etichete);
    _rebuild();
}

void MeniuGrupScreen::_rebuild()
{
    // A named local, so that it lives until the method returns and spans both the emptying and the
    // refilling of the column.
    const kit::FocusPastrat focus(this);
    // The code below only appends, so without this step each redraw would add a second set of
    // entries under the first.
    kit::goleste(m_coloana);

    // An id of 0 or less counts as no year selected.
    const bool areAn = m_ani.state().idSelectat > 0;
    const MeniuEtichete &e = m_deps.etichete;
    // Makes the action of an entry that opens a route. Path and extra are captured by value
    // because the closure runs long after this method has returned; m_deps.push itself is looked
    // up at the press.
    auto push = [this](const QString &path, const QVariant &extra = {}) {
        return [this, path, extra] { m_deps.push(path, extra); };
    };
    // The four print entries share one route and differ in the "tip" value alone:
    // incadrare(u"incadrare_fisa"_s) pushes /incadrare with {tip: incadrare_fisa}.
    auto incadrare = [push](const QString &tip) { return push(u"/incadrare"_s, QVariantMap{{u"tip"_s, tip}}); };
    // Makes the action of an entry that opens a widget and not a route. The builder is copied, so
    // the page is created at the press and not while the menu is drawn.
    auto direct = [this](std::function<QWidget *(QWidget *)> build) {
        return [this, build] { m_deps.pushPage(build); };
    };

    QList<Sectiune> sectiuni;
    // The inspectorate group is a single section with no title, hence no heading; its nine entries
    // fill three rows.
    if (esteIsj()) {
        sectiuni = {{QString(), kGrupVerde,
                     {{u"Lucrări"_s, u"assignment"_s, kGrupVerde, u"lucrari"_s, true, push(u"/lucrari"_s)},
                      {u"Încadrare\nIntroducere date"_s, u"edit_note"_s, kGrupRosu, u"incadrare"_s, true, push(u"/incadrare-introducere"_s)},
                      {u"Print\nRaport detaliat"_s, u"fact_check"_s, kGrupAlbastru, u"incadrare_raport"_s, true, incadrare(u"incadrare_detaliat"_s)},
                      {u"Print\nFișă de Încadrare"_s, u"print"_s, kGrupAlbastru, u"incadrare_fisa"_s, true, incadrare(u"incadrare_fisa"_s)},
                      {u"Print\nProiect de Încadrare"_s, u"print"_s, kGrupAlbastru, u"incadrare_proiect"_s, true, incadrare(u"incadrare_proiect"_s)},
                      {u"Print\nVacante - Rezervate"_s, u"print"_s, kGrupAlbastru, u"incadrare_vacante"_s, true, incadrare(u"incadrare_vacante"_s)},
                      {u"Verificare\nmachete minister"_s, u"table_chart_outlined"_s, kGrupTeal700, u"incadrare_machete"_s, true,
                       [this] {
                           // The year selected at the moment of the press.
                           const int id = m_ani.state().idSelectat;
                           // Builder and id are copied into locals so that the closure given to
                           // pushPage does not use this screen, and a later change of year does
                           // not alter the page being opened.
                           auto build = m_deps.macheteMinister;
                           m_deps.pushPage([build, id](QWidget *parent) { return build(id, parent); });
                       }},
                      {u"Alocații de sprijin\nAJPIS"_s, u"family_restroom"_s, kGrupIndigoMeniu, u"ajpis"_s, false, direct(m_deps.ajpis)},
                      {u"Acte de studii\nComenzi"_s, u"inventory_outlined"_s, kGrupMaro, u"acte_comenzi"_s, false, direct(m_deps.acteComenzi)}}}};
    } else {
        // Tenant words are joined into some labels here. With the default wording the staff entry
        // reads "Cadre didactice", then "la clase (notare + diriginte)" on its second line:
        // textMajuscula raises the first letter of "cadre didactice", and text gives the other two
        // words.
        sectiuni = {
            {u"Catalog & rapoarte"_s, kGrupVerde,
             {{u"Generare\nCataloage PDF & Web"_s, u"picture_as_pdf"_s, kGrupVerde, u"cataloage_pdf"_s, true, push(u"/cataloage"_s)},
              {u"Statistici la sfârșit\nde "_s + e.text(u"an_scolar.sg"_s), u"bar_chart"_s, kGrupDeepPurple, u"statistici"_s, true,
               push(u"/situatii-statistice"_s)},
              {u"Rapoarte secretar\nExcel & PDF din catalog"_s, u"table_chart"_s, kGrupTeal700, u"rapoarte_secretar"_s, true,
               push(u"/rapoarte-secretar"_s)},
              {e.textMajuscula(u"cadru.pl"_s) + u"\nla "_s + e.text(u"clasa.pl"_s) + u" (notare + "_s
                   + e.text(u"diriginte.sg"_s) + u')',
               u"groups"_s, kGrupIndigoMeniu, u"cadre_la_clase"_s, true, push(u"/cadre-la-clase"_s)},
              {u"Informare "_s + e.text(u"elev.pl"_s) + u" & părinți\n(aplicația smartphone)"_s, u"campaign"_s, kGrupPink700,
               u"informare_elevi"_s, true, push(u"/informare-elevi"_s)},
              {u"Cataloagele claselor\nGenerare + încadrare (secretar)"_s, u"menu_book"_s, kGrupDeepOrange700,
               u"cataloage_clase"_s, true, push(u"/an-studiu-cataloage"_s)}}},
            {u"Registre matricole & foi matricole"_s, kGrupMaro,
             {{u"Foi Matricole\nAdeverințe de studii"_s, u"school"_s, kGrupPortocaliu, u"foi_matricole"_s, false, push(u"/foi-matricole"_s)},
              {u"Registru matricol\nliceal (IX–XIII)"_s, u"menu_book"_s, kGrupIndigoMeniu, u"registru_liceal"_s, false, push(u"/registru-liceal"_s)},
              {u"Registru matricol\nprimar + gimnazial (CP–VIII)"_s, u"menu_book"_s, kGrupMaro, u"registru_gimnazial"_s, false,
               push(u"/registru-gimnazial"_s)}}},
            {u"Acte de studii & documente elev"_s, kGrupDeepPurple,
             {{u"Diplome\nBacalaureat"_s, u"workspace_premium"_s, kGrupMaro, u"diplome_bac"_s, true, push(u"/diplome-bac"_s)},
              {u"Certificate de\ncompetențe"_s, u"verified"_s, kGrupTeal, u"certificate"_s, true, push(u"/certificate-competente"_s)},
              {u"Secretariat\nAdeverință "_s + e.text(u"elev.sg"_s) + u" / Situație școlară"_s, u"badge"_s, kGrupAlbastru,
               u"secretariat_documente"_s, true, push(u"/secretariat-documente"_s)},
              {u"Portofoliul digital al elevului\nDosar transfer / plecare"_s, u"folder_shared"_s, kGrupIndigoMeniu, u"portofoliu_elev"_s,
               false, push(u"/secretariat-portofoliu-elev"_s)}}},
            {u"Prezență & personal"_s, kGrupTeal,
             {{u"Condică electronică\nAdministrare (secretar)"_s, u"event_note"_s, kGrupTeal, u"condica"_s, true, push(u"/condica-admin"_s)},
              {u"Pontaj plata cu ora\nDin orele marcate 💰 în orar"_s, u"payments"_s, kGrupTeal700, u"pontaj_plata_cu_ora"_s, true,
               push(u"/pontaj-plata-cu-ora"_s)},
              {u"Creare Orar\nGenerator din planuri-cadru"_s, u"calendar_month"_s, kGrupCyan800, u"orar"_s, true, push(u"/creare-orar"_s)},
              {u"Verificare portofolii cadre\nOMEC 3858/2026"_s, u"verified_user"_s, kGrupDeepPurple, u"portofolii_cadre"_s, false,
               push(u"/secretariat-cadre"_s)},
              {u"Învoiri cadre\n(înlocuitor doar absențe)"_s, u"event_busy"_s, kGrupDeepOrange, u"invoiri"_s, true, push(u"/invoiri-cadre"_s)},
              {u"Clopoțelul școlii\n(pauze — stația de amplificare)"_s, u"notifications_active"_s, kGrupBlueGrey700, u"clopotel"_s, false,
               direct(m_deps.clopotel)}}},
            {u"Burse & contul meu"_s, kGrupGreen,
             {{u"Burse școlare\nconectate la catalog"_s, u"savings"_s, kGrupGreen800, QString(), false, push(u"/burse"_s)},
              {u"Contul meu\nParolă & recuperare"_s, u"account_circle"_s, kGrupBlueGrey, u"cont"_s, false, push(u"/parole-acces"_s)}}}};
    }

    // Explains why some buttons are inactive. It needs no code to take it away: selecting a year
    // triggers a rebuild, which empties the column and then skips this block.
    if (!areAn) {
        auto *hint = new QLabel(u"Selectează un an școlar din meniul principal pentru a activa toate funcțiile."_s, m_corp);
        hint->setObjectName(u"hintAn"_s);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        kit::ton(hint, kit::Ton::eroare);
        hint->setStyleSheet(u"font-weight: 600;"_s);
        m_coloana->addWidget(hint);
        m_coloana->addSpacing(16);
    }
    // Order in the list is order on the page, for sections and for the entries within them.
    for (const Sectiune &s : sectiuni) {
        if (!s.titlu.isEmpty()) {
            m_coloana->addSpacing(10);
            auto *antet = new QWidget(m_corp);
            antet->setObjectName(u"antetSectiune"_s);
            auto *row = new QHBoxLayout(antet);
            row->setContentsMargins(0, 0, 0, 0);
            auto *bara = new QFrame(antet);
            bara->setFixedSize(5, 22);
            bara->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(s.culoare.name()));
            row->addWidget(bara);
            row->addSpacing(8);
            auto *titlu = new QLabel(s.titlu, antet);
            kit::textInCuloare(titlu, QColor(s.culoare));
            titlu->setStyleSheet(u"font-size:17pt;font-weight:bold;"_s);
            row->addWidget(titlu);
            row->addSpacing(10);
            auto *linie = new QFrame(antet);
            linie->setFixedHeight(1);
            QColor c = s.culoare;
            // The line takes the section's colour at 35% opacity. The HexArgb form is needed
            // because the default name() drops the alpha: 2E7D32 becomes #592e7d32, where 59 is
            // 0.35 of 255 in hexadecimal.
            c.setAlphaF(0.35f);
            linie->setStyleSheet(u"background: %1;"_s.arg(c.name(QColor::HexArgb)));
            // A stretch of 1 lets the line take the width left over by the bar and the title.
            row->addWidget(linie, 1);
            m_coloana->addWidget(antet);
            m_coloana->addSpacing(8);
        }
        // Three entries to a row. A section of four gives i = 0 with entries 0 to 2, then i = 3
        // with entry 3 and two blank slots.
        for (qsizetype i = 0; i < s.intrari.size(); i += 3) {
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            // Runs to i + 3 even past the end of the list, so the size check inside must come
            // before at(j).
            for (qsizetype j = i; j < i + 3; ++j) {
                if (j >= s.intrari.size()) {
                    // a blank slot keeps the entries of a section equally wide
                    auto *gol = new QWidget(m_corp);
                    // Ignored drops the blank's own width hint, leaving the equal stretch factors
                    // to share out the row.
                    gol->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                    row->addWidget(gol, 1);
                    continue;
                }
                const Intrare &in = s.intrari.at(j);
                // The fourth argument is true for an entry that needs no year, or for any entry
                // once a year is selected. Without a year "Clopoțelul școlii" gets true and
                // "Lucrări" gets false.
                auto *b = new MenuBtn(in.label, in.icon, in.culoare, !in.cuAn || areAn, in.cheie, m_corp);
                // Only the scholarships entry has no key, so it gets a fixed object name. A second
                // entry without a key would end up with the same name.
                if (in.cheie.isEmpty())
                    b->setObjectName(u"menu_burse"_s);
                // A hidden entry stays in the row (so a rebuild frees it) but takes no room.
                b->setVisible(!e.eAscuns(in.cheie));
                // connect stores its own copy of the action, which matters because the sections
                // are local to this method and gone before a press can come.
                connect(b, &QPushButton::clicked, this, in.actiune);
                row->addWidget(b, 1);
            }
            m_coloana->addLayout(row);
            m_coloana->addSpacing(12);
        }
    }
}
