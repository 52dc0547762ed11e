/*
 * Builds the timetable screen once, loads its data from the server into m_stare and fills the
 * widgets from that state. A user action typically starts a coroutine that writes to the server,
 * reads the class or the proposals back and ends in _deseneaza, which draws the view in use. The
 * class grid, the palette and the overview share the same state, so switching views needs no
 * request. The counters m_cerereTot and m_cerereClasa let a late reply be recognised and dropped,
 * while m_stare.incarcariClasa keeps the grid locked during a class load. Widgets must be built
 * before the first draw, since drawing uses them without checks.
 */
#include "screens/orar/creare_orar_screen.h"

#include "core/app_theme.h"
#include "platform/system/background_worker.h"
#include "platform/ui/file_dialogs.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/orar/orar_models.h"
#include "platform/system/app_settings.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/orar/orar_vizual.h"
#include "services/gen_orar_pdf_service.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/linie_separare.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The values are page indexes in m_corp, so their order must follow the order in which the
// constructor adds the pages: first the loading and error pages made by the helper, then the class
// view, then the overview.
enum class PaginaOrar { Incarcare, Eroare, Clasa, Ansamblu };

constexpr QRgb kAlbastruOrar = 0xFF0D47A1;

QLabel *etichetaOrar(const QString &text, QWidget *parent, const QString &stil = {})
{
    auto *l = new QLabel(text, parent);
    // Names and titles come from the server; as plain text, a "<" or "&" in them is shown as typed
    // and not read as markup.
    l->setTextFormat(Qt::PlainText);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

// The class list's buttons: filled or outlined in the colour given, the icon in the text's.
QPushButton *butonLista(const QString &text, const QString &icon, const QColor &culoare, bool plin,
                        const QString &tooltip, QWidget *parent, const QColor &margine = {})
{
    auto *b = new QPushButton(kit::pictograma(icon, QColor(0x42, 0x42, 0x42), 16), text, parent);
    if (plin)
        kit::butonInCuloare(b, culoare);
    else
        kit::conturInCuloare(b, culoare, margine);
    b->setStyleSheet(u"QPushButton{border-radius:4px;padding:5px;}"_s);
    b->setToolTip(tooltip);
    return b;
}

// A band on a background of its own, led by an icon; its row for what follows.
QHBoxLayout *bandaCuIcon(QWidget *banda, const QString &nume, const QMargins &margini, QLabel **icon)
{
    // The name lets a style rule such as #baraAfisate reach the band alone and not the widgets in
    // it; the attribute asks Qt to paint the background that rule gives. The icon label is
    // returned without being placed, so the caller adds it to the row.
    banda->setObjectName(nume);
    banda->setAttribute(Qt::WA_StyledBackground);
    auto *rand = new QHBoxLayout(banda);
    rand->setContentsMargins(margini);
    *icon = new QLabel(banda);
    return rand;
}

} // namespace

CreareOrarScreen::CreareOrarScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"creareOrarScreen"_s);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_cititorAsc = new platform::BackgroundWorker(this);
    m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
    // m_dialoguri is the pointer the import uses; it starts at the screen's own system dialogs and
    // can be redirected through setFileDialogs.
    m_dialoguri = m_dialoguriSistem.get();
    root->addWidget(_buildBaraEcran());

    m_corp = new QStackedWidget(this);
    root->addWidget(m_corp, 1);
    // The callback given to the error page starts the full load again, so an error on opening can
    // be retried from there.
    m_textEroare = kit::paginiIncarcareEroare(m_corp, 48, [this] { kit::ruleazaFundal(_incarcaTot()); }).text;
    m_corp->addWidget(_buildVedereClasa(m_corp));
    m_corp->addWidget(_buildAnsamblu(m_corp));

    // Reading the colours can redraw at once, and so does the start of _incarcaTot, so both must
    // stay after the bar and both views are built.
    _incarcaCulori();
    kit::ruleazaFundal(_incarcaTot());
}

// The app bar: the view switch, the printouts, the school programme, e-mail, teachers, reload.
QWidget *CreareOrarScreen::_buildBaraEcran()
{
    kit::BaraEcran bara = kit::baraEcran(u"Creare Orar — generator din planuri-cadru"_s, this, QColor::fromRgba(kAlbastruOrar));
    m_titlu = bara.titlu;
    // Makes one half of the view switch. The number is the value of m_stare.mod that the button
    // stands for, and it also picks the object name.
    const auto segment = [this, &bara](const QString &text, const QString &icon, int mod) {
        auto *b = new QToolButton(bara.bara);
        b->setObjectName(mod == 0 ? u"modPeClasa"_s : u"modAnsamblu"_s);
        b->setText(text);
        b->setIcon(kit::pictograma(icon, QColor(0x0D, 0x47, 0xA1), 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        // Exclusive among siblings with the same parent: checking one segment unchecks the other.
        // _deseneaza sets both again from m_stare.mod, so the state, not the click, has the last
        // word.
        b->setAutoExclusive(true);
        // On the bar's blue: the chosen segment in its light blue, the other white.
        kit::cipInCuloare(b, QColor(0x42, 0xA5, 0xF5));
        b->setStyleSheet(u"QToolButton{font-size:10pt;}"_s);
        // A full bar squeezes what may shrink: the switch keeps its text.
        b->ensurePolished();
        b->setMinimumSize(b->sizeHint());
        connect(b, &QToolButton::clicked, this, [this, mod] { _setMod(mod); });
        bara.layout->addWidget(b);
        return b;
    };
    bara.layout->addStretch();
    m_peClasa = segment(u"Pe clasă"_s, u"grid_on"_s, 0);
    m_ansamblu = segment(u"Ansamblu"_s, u"dashboard"_s, 1);
    m_peClasa->setChecked(true);
    // One entry per button, as text, tooltip and object name. The name is also the key that picks
    // the icon and the handler in the loop below, so a renamed entry must be renamed there too, or
    // it falls to the last branch and opens the teachers.
    const QList<std::tuple<QString, QString, QString>> butoaneBara{
        {u"Model din planurile-cadru"_s, u"Ce ore TREBUIE să aibă fiecare clasă, conform legii —\nmodel orientativ de orar, generat doar din planurile-cadru.\nDe aici vă inspirați înainte de orarul real."_s, u"modelPlanuri"_s},
        {QString(), u"Programul școlii: ora de început, pauzele,\nschimburile 1/2 și structura fiecărei clase"_s, u"programScoala"_s},
        {QString(), u"Listare PDF"_s, u"listarePdf"_s},
        {QString(), u"Trimite orarul pe email profesorilor"_s, u"emailProfesori"_s},
        {QString(), u"Profesori & culori"_s, u"profesoriCulori"_s}};
    // The clock, PDF, mail and groups actions show the icon set's glyphs (emoji drew in colour and
    // in another size than the bar's other actions); the clock is the bar's lighter blue.
    const QHash<QString, QString> pictograme{{u"programScoala"_s, u"schedule"_s},
                                             {u"listarePdf"_s, u"picture_as_pdf"_s},
                                             {u"emailProfesori"_s, u"mail"_s},
                                             {u"profesoriCulori"_s, u"groups"_s}};
    for (const auto &[text, tooltip, nume] : butoaneBara) {
        QToolButton *b = kit::butonBara(pictograme.contains(nume) ? QString() : text, tooltip, nume, bara.bara);
        if (pictograme.contains(nume)) {
            const QColor culoare = nume == u"programScoala" ? QColor(0xFF1565C0) : QColor(Qt::white);
            b->setIcon(kit::pictograma(pictograme.value(nume), culoare, 22));
            b->setIconSize(QSize(22, 22));
        }
        bara.layout->addWidget(b);
        if (nume == u"modelPlanuri") {
            // Drawn on the app bar's blue, where the theme's variants (made for the page) do not read.
            b->setStyleSheet(u"QToolButton{color:#FFAB91;border:1px solid #FF7043;border-radius:4px;padding:3px 8px;font-size:10pt;}"
                             u"QToolButton:disabled{color:#9E9E9E;border-color:#9E9E9E;}"_s);
            b->setIcon(kit::pictograma(u"menu_book"_s, QColor(0xFF, 0x70, 0x43), 16));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            connect(b, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaPdf(u"informativ"_s)); });
            // Buttons in this list are the ones switched off while the screen is busy.
            m_blocateDeBusy.append(b);
        } else if (nume == u"programScoala") {
            connect(b, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_dialogProgramScoala()); });
            m_blocateDeBusy.append(b);
        } else if (nume == u"listarePdf") {
            auto *meniu = new QMenu(b);
            meniu->setObjectName(u"meniuPdf"_s);
            meniu->addAction(u"Orarul UNITĂȚII — document oficial (antet, nr. înregistrare)"_s, this,
                             [this] { kit::ruleazaFundal(_genereazaPdf(u"unitate"_s)); });
            meniu->addSeparator();
            meniu->addAction(u"Orarul pe CLASE (o pagină/clasă)"_s, this, [this] { kit::ruleazaFundal(_genereazaPdf(u"clase"_s)); });
            meniu->addAction(u"Orarul pe PROFESORI"_s, this, [this] { kit::ruleazaFundal(_genereazaPdf(u"profesori"_s)); });
            b->setMenu(meniu);
            // With this mode a click opens the menu directly; the button has no action of its own.
            b->setPopupMode(QToolButton::InstantPopup);
        } else if (nume == u"emailProfesori") {
            connect(b, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_dialogEmail()); });
            m_blocateDeBusy.append(b);
        } else {
            // Only reads what is loaded, so it stays open to a busy screen.
            connect(b, &QToolButton::clicked, this, [this] { _dialogProfesori(); });
        }
    }
    QToolButton *reincarca = kit::butonBara(QString(), u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 22));
    reincarca->setIconSize(QSize(22, 22));
    // Pressing this again during a load is harmless to the result: the new call raises m_cerereTot
    // and the earlier one stops at its next check.
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarcaTot()); });
    bara.layout->addWidget(reincarca);
    return bara.bara;
}

// The class view: the list, then the grid, the delete strip and the palette.
QWidget *CreareOrarScreen::_buildVedereClasa(QWidget *parent)
{
    auto *clasa = new QWidget(parent);
    auto *cl = new QHBoxLayout(clasa);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    cl->addWidget(_buildListaClase(clasa));
    auto *despartire = new QFrame(clasa);
    despartire->setObjectName(u"despartireListaGrila"_s);
    despartire->setFrameShape(QFrame::VLine);
    kit::ton(despartire, kit::Ton::linie);
    cl->addWidget(despartire);
    cl->addWidget(_buildGrilaClasa(clasa), 1);
    return clasa;
}

// The class list with the unit-wide actions above it.
QWidget *CreareOrarScreen::_buildListaClase(QWidget *parent)
{
    auto *stanga = new QWidget(parent);
    stanga->setFixedWidth(250);
    kit::suprafata(stanga, kit::Suprafata::alb);
    auto *sl = new QVBoxLayout(stanga);
    sl->addWidget(etichetaOrar(u"Clasele unității"_s, stanga, u"font-weight:bold;"_s));
    // A list-column button that starts its work in the background and is off while the screen is busy.
    auto adaugaActiune = [this, sl](QPushButton *b, const QString &nume, std::function<QCoro::Task<>()> actiune) {
        b->setObjectName(nume);
        // The action is stored in the connection and called anew on each click. The lambdas passed
        // in are not coroutines themselves; they return the task of a member function, so the
        // running work does not depend on their captures.
        connect(b, &QPushButton::clicked, this, [actiune = std::move(actiune)] { kit::ruleazaFundal(actiune()); });
        m_blocateDeBusy.append(b);
        sl->addWidget(b);
    };
    adaugaActiune(butonLista(u"Generează TOT (toate clasele)"_s, u"auto_awesome"_s, QColor(0xE6, 0x51, 0x00), true,
                             u"Generează AUTOMAT propunerile de orar pentru toate\nclasele unității deodată (cele fixate 📌 se păstrează)"_s,
                             stanga),
                  u"genereazaTot"_s, [this] { return _genereaza(true); });
    adaugaActiune(butonLista(u"Importă din aSc Orare…"_s, u"upload"_s, QColor(0x0D, 0x47, 0xA1), false,
                             u"Importă orarul făcut în aSc Orare (aSc Timetables) din\nfișierul Excel exportat de acolo: clasele, profesorii și\ndisciplinele se asociază cu catalogul, cu confirmare în ecran."_s,
                             stanga),
                  u"importAsc"_s, [this] { return _importAsc(); });
    adaugaActiune(butonLista(u"Activități în normă…"_s, u"extension"_s, QColor(0x00, 0x79, 0x6B), false,
                             u"Ore din norma cadrelor care NU sunt în catalog: CDI, ore remediale,\npregătire pentru examene, cercuri… Le definiți aici, apoi le trageți\nîn orar — ajung în condică, dar nu în catalogul tipărit."_s,
                             stanga, QColor(0x4D, 0xB6, 0xAC)),
                  u"activitatiNorma"_s, [this] { return _dialogActivitati(); });
    adaugaActiune(butonLista(u"Șterge TOATE generările"_s, u"cleaning_services"_s, QColor(0xB7, 0x1C, 0x1C), false,
                             u"Șterge propunerile GENERATE la toate clasele (inclusiv\nsloturile fixate 📌) — o iei de la zero.\nOrarul deja ÎNCĂRCAT în condică NU este atins."_s,
                             stanga),
                  u"stergeToate"_s, [this] { return _stergeToateGenerarile(); });
    m_listaClase = new kit::ListaCarduri(stanga);
    m_listaClase->setObjectName(u"listaClase"_s);
    m_listaClase->setAccessibleName(u"Clasele unității"_s);
    // A row's id is the class code put there by _deseneazaListaClase, so the row number is
    // translated through the list's own model and does not have to match m_stare.clase.
    connect(m_listaClase, &kit::ListaCarduri::deschide, this,
            [this](int rand) { _selecteazaClasa(m_listaClase->model()->rand(rand).id.toInt()); });
    // The action's name is ignored because rows carry a single action, the first page. The class
    // object is copied into the coroutine, so a reload of m_stare.clase while the dialog is open
    // does no harm.
    connect(m_listaClase, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        const int cod = m_listaClase->model()->rand(rand).id.toInt();
        for (const QJsonObject &c : std::as_const(m_stare.clase))
            if (orar::toInt(c.value(u"cod_clasa_siiir"_s)) == cod)
                return kit::ruleazaFundal(_dialogPrimaPagina(c));
    });
    sl->addWidget(m_listaClase, 1);
    return stanga;
}

// The chosen class's name, action bar, grid and delete strip, then its palette.
QWidget *CreareOrarScreen::_buildGrilaClasa(QWidget *parent)
{
    auto *dreapta = new QWidget(parent);
    auto *dl = new QVBoxLayout(dreapta);
    dl->setContentsMargins(12, 8, 12, 8);
    m_numeClasa = etichetaOrar(QString(), dreapta, u"font-weight:bold;font-size:13pt;color:#0D47A1;"_s);
    m_numeClasa->setObjectName(u"numeClasa"_s);
    dl->addWidget(_buildBaraActiuni(dreapta));
    dl->addWidget(kit::linieSeparare(dreapta));
    m_modelGrila = new orar::GrilaClasaModel(this);
    m_grila = new orar_ui::VedereOrar(true, dreapta);
    m_grila->setObjectName(u"grilaClasa"_s);
    m_grila->setModel(m_modelGrila);
    // The delegate gets the view as its parent and is destroyed with it; a view does not take
    // ownership through setItemDelegate.
    m_grila->setItemDelegate(new orar_ui::DelegatGrila(m_grila));
    m_grila->verticalHeader()->setDefaultSectionSize(62);
    m_grila->verticalHeader()->setFixedWidth(64);
    m_grila->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;"_s));
    dl->addWidget(m_grila, 1);
    auto *banda = new orar_ui::BandaStergere(dreapta);
    dl->addWidget(banda);
    connect(banda, &orar_ui::BandaStergere::sterge, this, [this](const QJsonObject &l) { kit::ruleazaFundal(_stergeSlot(l)); });
    // The drop is handled as a background task, so the model's signal returns at the first wait
    // instead of holding the drag and drop until the server answers.
    connect(m_modelGrila, &orar::GrilaClasaModel::lasat, this, [this](const QString &zi, int ora, const QJsonObject &p) {
        kit::ruleazaFundal(_dropPeCelula(zi, ora, p));
    });
    connect(m_grila, &orar_ui::VedereOrar::meniuLectie, this,
            [this](const QPoint &g, const QJsonObject &l, const QModelIndex &) { _meniuSlot(g, l); });
    connect(m_grila, &orar_ui::VedereOrar::dubluClicLectie, this,
            [this](const QJsonObject &l) { kit::ruleazaFundal(_comutaFixat(l)); });
    connect(m_grila, &orar_ui::VedereOrar::clicPachet, this, [this](const QModelIndex &index, const QPoint &) {
        // Columns are days and rows are lesson numbers counted from one: row 2 in column 0 is the
        // third lesson of the first day. _dialogPachetSloturi turns the pair back into the same
        // index.
        kit::ruleazaFundal(_dialogPachetSloturi(orar::zileOrar().value(index.column()), index.row() + 1));
    });
    dl->addWidget(kit::linieSeparare(dreapta));
    dl->addWidget(_buildPaleta(dreapta));
    return dreapta;
}

// What may still be placed in the class's grid, with the hours it adds up to.
QWidget *CreareOrarScreen::_buildPaleta(QWidget *parent)
{
    auto *paleta = new QWidget(parent);
    kit::suprafata(paleta, kit::Suprafata::alb);
    auto *pl = new QVBoxLayout(paleta);
    auto *antet = new QHBoxLayout;
    m_titluPaleta = etichetaOrar(QString(), paleta, u"font-weight:600;"_s);
    m_totalOre = etichetaOrar(QString(), paleta, u"color:#757575;"_s);
    m_totalOre->setObjectName(u"totalOre"_s);
    antet->addWidget(kit::cuPictograma(u"palette"_s, AppTheme::primary, 18, m_titluPaleta), 1);
    antet->addWidget(m_totalOre);
    pl->addLayout(antet);
    m_zonaPaleta = new QScrollArea(paleta);
    // 118 is the palette's ceiling and appears again in _deseneazaPaleta, where the minimum height
    // is set; the two must agree, or the palette could ask for more room than it is allowed.
    m_zonaPaleta->setWidgetResizable(true);
    m_zonaPaleta->setFrameShape(QFrame::NoFrame);
    m_zonaPaleta->setMaximumHeight(118);
    m_butoanePaleta = new QWidget(m_zonaPaleta);
    // The flow layout wraps the buttons to the width it gets, which works because the scroll area
    // resizes its inner widget along with itself.
    m_fluxPaleta = new kit::FlowLayout(m_butoanePaleta, 8);
    m_zonaPaleta->setWidget(m_butoanePaleta);
    pl->addWidget(m_zonaPaleta);
    return paleta;
}

// The overview: a note while there are no proposals, else the bands and both tables.
QWidget *CreareOrarScreen::_buildAnsamblu(QWidget *parent)
{
    // Page 0 is the note and page 1 the tables. _deseneazaAnsamblu switches by these numbers, so
    // the order of the two addWidget calls matters.
    m_ansambluStack = new QStackedWidget(parent);
    m_ansambluStack->addWidget(etichetaOrar(u"Nu există propuneri încă — generați din vederea „Pe clasă”."_s, m_ansambluStack,
                                            u"qproperty-alignment:AlignCenter;color:#616161;"_s));
    auto *ans = new QWidget(m_ansambluStack);
    auto *al = new QVBoxLayout(ans);
    al->addWidget(_buildBaraDiferenteCatalog(ans));
    _buildBenziAnsamblu(ans, al);
    // The two tables one under the other, in one area that scrolls both ways.
    auto *zonaTabele = new QScrollArea(ans);
    zonaTabele->setWidgetResizable(true);
    zonaTabele->setFrameShape(QFrame::NoFrame);
    auto *interiorTabele = new QWidget(zonaTabele);
    auto *tabele = new QVBoxLayout(interiorTabele);
    tabele->setContentsMargins(0, 0, 0, 0);
    zonaTabele->setWidget(interiorTabele);
    // The week is cut in two so that the columns stay readable: three days above, two below. The
    // model and the view are returned through the member addresses passed in.
    tabele->addLayout(_buildTabelAnsamblu(ans, {u"luni"_s, u"marti"_s, u"miercuri"_s}, &m_ansamblu1, &m_vedere1,
                                          u"ansambluLuniMiercuri"_s));
    tabele->addSpacing(22);
    tabele->addLayout(
        _buildTabelAnsamblu(ans, {u"joi"_s, u"vineri"_s}, &m_ansamblu2, &m_vedere2, u"ansambluJoiVineri"_s));
    tabele->addStretch();
    al->addWidget(zonaTabele, 1);
    m_ansambluStack->addWidget(ans);
    return m_ansambluStack;
}

// The conflicts band with the hand-over of all classes, and the band of the classes shown.
void CreareOrarScreen::_buildBenziAnsamblu(QWidget *ans, QVBoxLayout *al)
{
    auto *banda1 = new QHBoxLayout;
    m_bandaConflicte = new QWidget(ans);
    // The band's colour and icon are left empty here; they depend on whether there are conflicts
    // and are set at each drawing of the overview.
    QHBoxLayout *stare = bandaCuIcon(m_bandaConflicte, u"stareConflicte"_s, QMargins(6, 6, 6, 6), &m_iconConflicte);
    m_iconConflicte->setObjectName(u"iconConflicte"_s);
    stare->addWidget(m_iconConflicte, 0, Qt::AlignTop);
    m_conflicte = etichetaOrar(QString(), m_bandaConflicte);
    m_conflicte->setObjectName(u"bandaConflicte"_s);
    m_conflicte->setWordWrap(true);
    stare->addWidget(m_conflicte, 1);
    banda1->addWidget(m_bandaConflicte, 1);
    m_veziConflicte = new QPushButton(u"Vezi lista"_s, ans);
    m_veziConflicte->setObjectName(u"veziConflicte"_s);
    connect(m_veziConflicte, &QPushButton::clicked, this, [this] {
        // The lines are built at the click, from the occupancy map as it is then, so the dialog
        // agrees with the latest load and not with the moment the screen was built.
        QStringList linii;
        for (const QJsonObject &c : m_stare.mapa.listaConflicte())
            linii.append(json::text(c, u"profesor") + u" — "_s + orar::numeZi(json::text(c, u"ziua")) + u", ora "_s
                         + json::text(c, u"ordine") + u": simultan la "_s + json::text(c, u"clase"));
        auto *d = new orar_ui::DialogConflicte(linii, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
    });
    banda1->addWidget(m_veziConflicte);
    auto *hint = new kit::TextPeRanduri(
        u"Trage o oră pe rândul ei = o muți · pe alt rând = o muți la clasa aceea (cu confirmare)."_s, 2, ans);
    hint->setObjectName(u"indiciuAnsamblu"_s);
    hint->setStyleSheet(u"color:#757575;"_s);
    banda1->addWidget(hint, 1);
    auto *condica = new QPushButton(kit::pictograma(u"cloud_upload"_s, Qt::white, 16), u"Încarcă TOATE clasele în condică"_s, ans);
    kit::varianta(condica, kit::Varianta::plin);
    condica->setObjectName(u"condicaToateAnsamblu"_s);
    connect(condica, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarcaInCondica(true)); });
    m_blocateDeBusy.append(condica);
    banda1->addWidget(condica);
    al->addLayout(banda1);
    m_baraAfisate = new QWidget(ans);
    QHBoxLayout *banda2 = bandaCuIcon(m_baraAfisate, u"baraAfisate"_s, QMargins(8, 4, 8, 4), &m_iconAfisate);
    m_iconAfisate->setObjectName(u"iconAfisate"_s);
    banda2->addWidget(m_iconAfisate);
    m_textAfisate = etichetaOrar(QString(), m_baraAfisate);
    m_textAfisate->setObjectName(u"textAfisate"_s);
    banda2->addWidget(m_textAfisate);
    banda2->addWidget(etichetaOrar(u"· conflictele se calculează în continuare pe toate clasele"_s, m_baraAfisate, u"color:#757575;"_s),
                      1);
    m_aratToate = new QPushButton(kit::pictograma(u"visibility"_s, QColor(0xFF1565C0), 16), u"Arată toate"_s, m_baraAfisate);
    m_aratToate->setObjectName(u"aratToate"_s);
    // Hidden classes live only in m_stare.claseAscunse; emptying the set and drawing again is
    // enough, with no request to the server.
    connect(m_aratToate, &QPushButton::clicked, this, [this] {
        m_stare.claseAscunse.clear();
        _deseneaza();
    });
    banda2->addWidget(m_aratToate);
    auto *alege = new QPushButton(kit::pictograma(u"checklist"_s, QColor(0xFF1565C0), 16), u"Alege clasele"_s, m_baraAfisate);
    alege->setObjectName(u"alegeClasele"_s);
    connect(alege, &QPushButton::clicked, this, [this] {
        auto *d = new orar_ui::DialogClaseAfisate(m_stare.propuneri, m_stare.claseAscunse, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog reports the new set while it is still open, and the tables behind it follow
        // at once.
        connect(d, &orar_ui::DialogClaseAfisate::ascunseSchimbate, this, [this](const QSet<int> &ascunse) {
            m_stare.claseAscunse = ascunse;
            _deseneaza();
        });
        d->open();
    });
    banda2->addWidget(alege);
    al->addWidget(m_baraAfisate);
}

// One of the overview's tables (its days' lessons, a row per class) under its day headings.
QVBoxLayout *CreareOrarScreen::_buildTabelAnsamblu(QWidget *ans, const QStringList &zile, orar::AnsambluModel **model,
                                                   orar_ui::VedereOrar **vedere, const QString &nume)
{
    *model = new orar::AnsambluModel(zile, this);
    *vedere = new orar_ui::VedereOrar(false, ans);
    (*vedere)->setObjectName(nume);
    // Only the table that starts the week has the boxes that hide a class.
    auto *antetClase = new orar_ui::AntetClaseAnsamblu(zile.value(0) == u"luni", *vedere);
    antetClase->setObjectName(u"clase"_s);
    (*vedere)->setVerticalHeader(antetClase);
    (*vedere)->setModel(*model);
    (*vedere)->setItemDelegate(new orar_ui::DelegatAnsamblu(*vedere));
    (*vedere)->verticalHeader()->setFixedWidth(118);
    (*vedere)->verticalHeader()->setDefaultSectionSize(38);
    // Both tables send their drops to the same handler, with the target row's proposal alongside
    // the payload, so a lesson can be carried from one table to the other.
    connect(*model, &orar::AnsambluModel::lasat, this,
            [this](const QJsonObject &pl, const QJsonObject &p, const QString &zi, int ora) {
                _dropAnsamblu(pl, p, zi, ora);
            });
    // The handlers keep the model pointer itself. The parameter model is just the address where
    // the caller wants it stored.
    orar::AnsambluModel *m = *model;
    connect(*vedere, &orar_ui::VedereOrar::meniuLectie, this,
            [this, m](const QPoint &g, const QJsonObject &l, const QModelIndex &index) {
                // The overview shows many proposals at once, so the menu must be told which one
                // the row belongs to; the screen's own selected class may be a different one.
                const QJsonObject p = m->propunere(index.row());
                _meniuSlot(g, l, true, orar::toInt(p.value(u"id"_s)), json::text(p, u"nume_clasa"));
            });
    connect(antetClase, &orar_ui::AntetClaseAnsamblu::scoate, this, [this, m](int rand) {
        // The header reports a row number, which changes as classes are hidden; the class id read
        // from the model at that moment is what gets remembered.
        _comutaClasaAnsamblu(orar::toInt(m->propunere(rand).value(u"id_clasa"_s)));
    });
    // Clicking a class name opens it in the class view.
    connect((*vedere)->verticalHeader(), &QHeaderView::sectionClicked, this, [this, m](int rand) {
        const int id = orar::toInt(m->propunere(rand).value(u"id_clasa"_s));
        // A row without a usable class id opens nothing. Otherwise the class is selected first and
        // the view switched after, so the list already marks the right row when it appears.
        if (id > 0) {
            _selecteazaClasa(id);
            _setMod(0);
        }
    });
    // Day headings over the lesson numbers, as wide as the day's columns.
    auto *coloana = new QVBoxLayout;
    coloana->setSpacing(0);
    auto *zileRand = new QHBoxLayout;
    zileRand->setSpacing(0);
    // The gap equals the width of the class-name header, so the day headings start above the first
    // lesson column. The same 118 enters the table width in _dimensiuniAnsamblu; a change has to
    // be made in all these places.
    zileRand->addSpacing(118);
    for (const QString &zi : zile) {
        QLabel *antet = etichetaOrar(orar::numeZi(zi), ans,
                                     u"background:#0D47A1;color:white;font-weight:bold;qproperty-alignment:AlignCenter;"
                                     u"border-radius:4px;padding:2px;"_s);
        // The headings of both tables are gathered in one list, since their width depends on the
        // window and is set later by _dimensiuniAnsamblu.
        m_antetZile.append(antet);
        zileRand->addWidget(antet);
    }
    zileRand->addStretch();
    coloana->addLayout(zileRand);
    coloana->addWidget(*vedere, 1);
    (*vedere)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (*vedere)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return coloana;
}

// Defined here and not in the class because unique_ptr needs the full type of the system dialogs
// to delete them, and this file includes it.
CreareOrarScreen::~CreareOrarScreen() = default;

// Reads the year selected at the moment of the call. A coroutine that sends several requests for
// one load keeps the value in a local, so that a change of year halfway does not mix two years.
int CreareOrarScreen::_idAn() const
{
    return anScolarProvider().state().idSelectat;
}

// 0 stands for "no proposal loaded".
int CreareOrarScreen::_idPropunereClasa() const
{
    return m_stare.propunere ? orar::toInt(m_stare.propunere->value(u"id"_s)) : 0;
}

void CreareOrarScreen::_snack(const QString &text, bool err)
{
    // The text also goes out as a signal, so a listener can follow the messages without looking
    // into the snack bar.
    Q_EMIT mesaj(text, err);
    kit::snack(this, text, err ? QColor::fromRgba(0xFFB71C1C) : QColor::fromRgba(0xFF2E7D32), err ? 6000 : 3000);
}

void CreareOrarScreen::_incarcaCulori()
{
    // The redraw is skipped when the store reports that it read nothing to show.
    if (m_stare.culori.citeste(platform::appSettings()))
        _deseneaza();
}

void CreareOrarScreen::_salveazaCulori()
{
    m_stare.culori.salveaza(platform::appSettings());
}

// Takes in a new set of proposals for the whole unit. The teachers' names pass through the same
// formatting that _incarcaClasa applies to the class's lessons, so a name reads alike in both
// views.
void CreareOrarScreen::_propuneriNoi(QList<QJsonObject> propuneri)
{
    for (QJsonObject &p : propuneri) {
        // Qt's JSON values are handed out as copies: the changed lesson has to be put back in the
        // array and the array back in the proposal, or the new names would be lost.
        QJsonArray sloturi = p.value(u"sloturi"_s).toArray();
        for (qsizetype i = 0; i < sloturi.size(); ++i) {
            if (!sloturi[i].isObject())
                continue;
            QJsonObject s = sloturi[i].toObject();
            s.insert(u"nume_profesor"_s, GenOrarPdfService::numeCadru(s.value(u"nume_profesor"_s)));
            sloturi[i] = s;
        }
        p.insert(u"sloturi"_s, sloturi);
    }
    m_stare.propuneri = std::move(propuneri);
    // The occupancy map, from which conflicts are told, must be rebuilt whenever the proposals
    // change. It is built from the member, because the parameter has been moved from by now.
    m_stare.mapa = orar::MapaOcupare(m_stare.propuneri);
}

// Loads the whole screen in sequence: the year's label, the classes, the proposals, then the
// selected class. A failure of the first three brings up the error page.
QCoro::Task<> CreareOrarScreen::_incarcaTot()
{
    QPointer<CreareOrarScreen> self(this);
    // Each call takes the next number, and after each wait it compares it with the counter. If
    // load 4 is waiting when load 5 starts, load 4 finds 5 in the counter and leaves without
    // writing anything.
    const quint64 cerere = ++m_cerereTot;
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    try {
        const int an = _idAn();
        // A missing school year is thrown so that it takes the same road as a failed request and
        // ends on the error page with its own text.
        if (an < 1)
            throw ApiMesajError(u"Selectați anul școlar din meniul principal."_s);
        const QJsonObject cine = co_await ApiService::instance().genOrarWhoami(an);
        if (!self || cerere != m_cerereTot)
            co_return;
        m_stare.anScolar = json::text(cine, u"an_scolar");
        QList<QJsonObject> clase = co_await ApiService::instance().genOrarClase(an);
        if (!self || cerere != m_cerereTot)
            co_return;
        m_stare.clase = std::move(clase);
        QList<QJsonObject> propuneri = co_await ApiService::instance().genOrarPropuneriUnitate(an);
        if (!self || cerere != m_cerereTot)
            co_return;
        _propuneriNoi(std::move(propuneri));
        // A class is chosen here only when there is none yet; a reload keeps the user's selection.
        if (!m_stare.clasaSelectata && !m_stare.clase.isEmpty())
            m_stare.clasaSelectata = orar::toInt(m_stare.clase.first().value(u"cod_clasa_siiir"_s));
        if (m_stare.clasaSelectata) {
            // This call reports its own failures in the snack bar, so one class that cannot be
            // read does not turn the whole screen into an error page.
            co_await _incarcaClasa(*m_stare.clasaSelectata, false);
            if (!self || cerere != m_cerereTot)
                co_return;
        }
        m_stare.loading = false;
        _deseneaza();
        // The comparison with the catalogue starts after the screen has been drawn, so it does not
        // delay the timetable.
        kit::ruleazaFundal(_incarcaDiferenteCatalog());
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        // A failure of an overtaken load is dropped as well: the loading flag and the error text
        // now belong to the newer call.
        if (!self || cerere != m_cerereTot)
            co_return;
        m_stare.loading = false;
        m_stare.eroare = text;
        _deseneaza();
    }
}

// Reads one class: its disciplines, its proposal with the lessons, then the proposals of the whole
// unit, and draws once at the end. With refetchLista the class list is read too, for changes that
// show in it. Errors are reported here and not passed on to the caller.
QCoro::Task<> CreareOrarScreen::_incarcaClasa(int cod, bool refetchLista)
{
    QPointer<CreareOrarScreen> self(this);
    const quint64 cerere = ++m_cerereClasa;
    // A reply for a class no longer selected (or overtaken by a newer load) is dropped; with
    // no class selected (after a generation) the first class is shown as it is.
    const auto stale = [this, self, cerere, cod] {
        // The screen's existence is tested first, because the rest of the condition reads its
        // members.
        return !self || cerere != m_cerereClasa || (m_stare.clasaSelectata && *m_stare.clasaSelectata != cod);
    };
    // A counter and not a flag, because loads can overlap. Two quick selections bring it to 2; the
    // first to finish leaves 1 and the grid stays locked, the second leaves 0 and unlocks it.
    ++m_stare.incarcariClasa;
    m_modelGrila->setBlocat(true);
    // Runs on each way out, be it an early return for a stale reply or an error, so the count
    // cannot stay raised and leave the grid locked.
    auto gata = qScopeGuard([this, self] {
        if (!self)
            return;
        --m_stare.incarcariClasa;
        m_modelGrila->setBlocat(m_stare.incarcariClasa > 0);
    });
    const int an = _idAn();
    try {
        const QJsonObject d = co_await ApiService::instance().genOrarDisciplineClasa(an, cod);
        if (stale())
            co_return;
        // From here on the state is filled step by step. The grid and palette are not redrawn
        // until the end, so the user does not see the new disciplines beside the old lessons.
        m_stare.discipline = json::looseObjects(d.value(u"discipline"_s));
        for (QJsonObject &x : m_stare.discipline)
            if (x.contains(u"nume_profesor"_s))
                x.insert(u"nume_profesor"_s, GenOrarPdfService::numeCadru(x.value(u"nume_profesor"_s)));
        m_stare.lipsa = json::looseObjects(d.value(u"lipsa_in_catalog"_s));
        m_stare.activitati = json::looseObjects(d.value(u"activitati"_s));
        // The proposal has a try of its own: a class whose proposal cannot be read still gets its
        // palette, with an empty grid, instead of failing as a whole.
        try {
            const QJsonObject p = co_await ApiService::instance().genOrarPropunereGet(an, cod);
            if (stale())
                co_return;
            // A null proposal becomes an empty object here and the optional still holds a value.
            // Code that needs a real proposal therefore checks for its "id" as well.
            m_stare.propunere = p.value(u"propunere"_s).toObject();
            QList<QJsonObject> lectii;
            const QJsonObject peZile = p.value(u"pe_zile"_s).toObject();
            // The reply groups the lessons by day; they are flattened into one list in the order
            // of the week, and the per-day lists are not kept.
            for (const QString &zi : orar::zileOrar())
                for (QJsonObject l : json::looseObjects(peZile.value(zi))) {
                    l.insert(u"nume_profesor"_s, GenOrarPdfService::numeCadru(l.value(u"nume_profesor"_s)));
                    lectii.append(l);
                }
            m_stare.lectii = std::move(lectii);
        } catch (...) {
            if (stale())
                co_return;
            m_stare.propunere.reset();
            m_stare.lectii.clear();
        }
        m_stare.randuri = orar::numarRanduri(m_stare.lectii);
        QList<QJsonObject> propuneri = co_await ApiService::instance().genOrarPropuneriUnitate(an);
        // What is read from here on concerns the whole unit and not the class asked for, so a
        // change of selection does not make it useless; it is enough that the screen still exists.
        if (!self)
            co_return;
        _propuneriNoi(std::move(propuneri));
        if (refetchLista) {
            QList<QJsonObject> clase = co_await ApiService::instance().genOrarClase(an);
            if (!self)
                co_return;
            m_stare.clase = std::move(clase);
        }
        _deseneaza();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la încărcarea clasei: "_s + text, true);
    }
}

void CreareOrarScreen::_selecteazaClasa(int cod)
{
    m_stare.clasaSelectata = cod;
    // Drawing before the reply moves the mark in the list and the name above the grid at once. The
    // lessons of the earlier class stay visible until the load ends, which is why the load locks
    // the grid.
    _deseneaza();
    kit::ruleazaFundal(_incarcaClasa(cod, false));
}

void CreareOrarScreen::_setMod(int mod)
{
    // 0 is the class view and 1 the overview. The view coming into use may have been left undrawn
    // since the last change, hence the redraw.
    m_stare.mod = mod;
    _deseneaza();
}

// Refreshes the overview's data and leaves the class's own lessons as they are. Errors are thrown
// to the caller, which words them for the action that failed.
QCoro::Task<> CreareOrarScreen::_reincarcaPropuneri()
{
    QPointer<CreareOrarScreen> self(this);
    QList<QJsonObject> propuneri = co_await ApiService::instance().genOrarPropuneriUnitate(_idAn());
    if (!self)
        co_return;
    _propuneriNoi(std::move(propuneri));
    _deseneaza();
}

// ---- drawing

void CreareOrarScreen::_deseneaza()
{
    m_titlu->setText(u"Creare Orar — generator din planuri-cadru"_s
                     + (m_stare.anScolar.isEmpty() ? QString() : u"  ·  "_s + m_stare.anScolar));
    m_peClasa->setChecked(m_stare.mod == 0);
    m_ansamblu->setChecked(m_stare.mod == 1);
    // When this returns true the loading or error page is up, and the views are left alone until
    // there is something to show.
    if (!kit::incarcareSauEroare(m_corp, m_stare.loading, m_stare.eroare, m_textEroare)) {
        // Only the view in use is filled; the other one catches up when _setMod redraws.
        if (m_stare.mod == 0) {
            _deseneazaListaClase();
            QString nume;
            for (const QJsonObject &c : std::as_const(m_stare.clase))
                if (m_stare.clasaSelectata && orar::toInt(c.value(u"cod_clasa_siiir"_s)) == *m_stare.clasaSelectata)
                    nume = json::text(c, u"denumire_clasa");
            m_numeClasa->setText(nume);
            // The pseudo-class is not generated from a plan, so the button is hidden for it. With
            // no class selected the comparison is true and the button stays.
            m_genValid->setVisible(m_stare.clasaSelectata != orar::kPseudoClasa);
            m_condicaClasa->setText(m_stare.clasaSelectata == orar::kPseudoClasa
                                        ? u"Încarcă aceste activități în condică"_s
                                        : u"Încarcă ACEASTĂ clasă în condică"_s);
            // The model gets a pointer to the occupancy map. The map is a member whose content is
            // replaced in place, so the pointer stays good across loads.
            m_modelGrila->seteaza(m_stare.lectii, m_stare.randuri,
                                  {&m_stare.mapa, [this](const QString &cnp) { return _culoare(cnp); }});
            // Remembers which proposal the drawn lessons belong to. _salveazaSlot puts this number
            // in its record, so it must be set together with the lessons.
            m_propunereGrila = _idPropunereClasa();
            _deseneazaPaleta();
            m_corp->setCurrentIndex(int(PaginaOrar::Clasa));
        } else {
            _deseneazaAnsamblu();
            m_corp->setCurrentIndex(int(PaginaOrar::Ansamblu));
        }
    }
    // The bar of catalogue differences is handled outside the branch above, so it also follows the
    // state while a page is loading.
    const QString textDiferente = orar::textBaraDiferente(m_stare.diferenteCatalog);
    m_textDiferente->setText(textDiferente);
    m_baraDiferente->setVisible(!textDiferente.isEmpty());
    _actualizeazaBusy();
    // Emitted last, when the widgets already show the new state.
    Q_EMIT redesenat();
}

void CreareOrarScreen::_deseneazaListaClase()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.clase.size());
    int ales = -1;
    for (const QJsonObject &c : std::as_const(m_stare.clase)) {
        const int cod = orar::toInt(c.value(u"cod_clasa_siiir"_s));
        const bool pseudo = cod == orar::kPseudoClasa;
        const QJsonObject p = c.value(u"propunere"_s).toObject();
        const QString status = json::text(p, u"status");
        const QString nr = json::text(p, u"nr_sloturi");
        QString textStatus = u"fără propunere"_s;
        // Left invalid when there is no known status; that later means a grey subtitle and no dot
        // at the right. With status "generat" and 28 lessons the row reads "generat (28 ore)" with
        // a blue dot.
        QColor culoare;
        if (status == u"generat") {
            textStatus = u"generat ("_s + nr + u" ore)"_s;
            culoare = QColor(0xFF42A5F5);
        } else if (status == u"modificat") {
            textStatus = u"modificat ("_s + nr + u" ore)"_s;
            culoare = QColor(0xFFE65100);
        } else if (status == u"incarcat") {
            textStatus = u"încărcat în condică"_s;
            culoare = QColor(0xFF2E7D32);
        }
        // The pseudo-class gets its own wording unless it is already in the register: with 3
        // lessons and status "modificat" it reads "3 ore puse — de încărcat în condică", and with
        // none it explains what the row is for.
        if (pseudo && status != u"incarcat")
            textStatus = orar::toInt(p.value(u"nr_sloturi"_s)) < 1
                ? u"CDI și alte ore fără clasă"_s
                : QString(nr + u" ore puse"_s + (status == u"modificat" ? u" — de încărcat în condică"_s : QString()));
        kit::RandCard r;
        r.id = cod;
        // The row is not in the list yet, so the current size is the index it is about to get.
        if (m_stare.clasaSelectata == cod)
            ales = static_cast<int>(randuri.size());
        const QString denumire = json::text(c, u"denumire_clasa");
        r.titlu = denumire.isEmpty() ? u"?"_s : denumire;
        // The search text is the real name, so the "?" shown for a nameless class is not something
        // to search by.
        r.cautare = denumire;
        r.titluSemiBold = true;
        if (pseudo) {
            r.culoareTitlu = QColor(0xFF00695C);
            r.icon = u"extension"_s;
            r.culoareIcon = QColor(0xFF00796B);
        }
        r.subtitlu = textStatus;
        r.culoareSubtitlu = culoare.isValid() ? culoare : QColor(0xFF9E9E9E);
        const int areHeader = orar::toInt(c.value(u"are_header"_s));
        const bool faraCatalog = areHeader == 0;
        // The warning is kept for classes that have a catalogue, are in year 9 or above and lack
        // both fields. Year 10 with both empty is warned about; filling in either one removes the
        // warning, and so does year 8.
        const bool faraFiliera = !faraCatalog && orar::toInt(c.value(u"nivel"_s)) >= 9
            && json::text(c, u"filiera").isEmpty() && json::text(c, u"specializare").isEmpty();
        const auto avertisment = [&r](const QString &text, QRgb culoare) {
            kit::LinieCard linie{text, culoare};
            linie.greutate = QFont::DemiBold;
            r.linii.append(linie);
        };
        if (faraCatalog)
            avertisment(u"⚠ fără catalog — creați prima pagină (✎)"_s, 0xFFE65100);
        if (faraFiliera)
            avertisment(u"⚠ liceu fără filieră/specializare (✎)"_s, 0xFFB71C1C);
        // Without a catalogue the specialisation is left out, since the row already asks for the
        // first page to be created.
        if (!faraCatalog && !json::text(c, u"specializare").isEmpty())
            r.linii.append({json::text(c, u"specializare"), QColor(0xFF757575)});
        if (!json::text(c, u"structura_nume").isEmpty())
            r.linii.append({u"🏫 "_s + json::text(c, u"structura_nume"), QColor(0xFF546E7A)});
        const int oreCondica = orar::toInt(c.value(u"ore_condica_existente"_s));
        if (oreCondica > 0)
            r.linii.append({pseudo ? QString(QString::number(oreCondica) + u" ore în condică"_s)
                                   : QString(u"diriginte: "_s + QString::number(oreCondica) + u" ore în condică"_s),
                            QColor(0xFF757575)});
        if (culoare.isValid()) {
            r.dreapta = u"●"_s;
            r.culoareDreapta = culoare;
        }
        // The pseudo-class has no catalogue, hence no first page to edit. The pencil turns orange
        // when one of the two warnings above is shown, to lead the eye to where it is solved.
        if (!pseudo)
            r.actiuni.append({u"primaPagina"_s, u"edit"_s, u"Prima pagină catalog\n(an de studiu, filieră, profil, specializare)"_s,
                              faraCatalog || faraFiliera ? QColor(0xFFE65100) : QColor(0xFF9E9E9E)});
        randuri.append(std::move(r));
    }
    // The list is handed over whole, so the rows do not have to be matched with the earlier ones.
    m_listaClase->setRanduri(std::move(randuri));
    m_listaClase->arataRanduri();
    // The class shown in the grid is the list's chosen row.
    if (ales >= 0 && m_listaClase->randCurent() != ales)
        m_listaClase->setRandCurent(ales);
}

void CreareOrarScreen::_deseneazaPaleta()
{
    const bool pseudo = m_stare.clasaSelectata == orar::kPseudoClasa;
    m_titluPaleta->setText(pseudo ? u"Activități fără clasă — trage un buton la ziua și ora dorite, apoi alege cadrul"_s
                                  : u"Disciplinele clasei — trage un buton în orar ca să adaugi o oră"_s);
    m_totalOre->setText(u"total ore în orar: "_s + QString::number(m_stare.lectii.size()));
    // The buttons are rebuilt at each drawing, since their texts, colours and number depend on
    // what is already placed.
    kit::goleste(m_fluxPaleta);
    // Hours already placed, added up by discipline in one pass, so the loop below does not have to
    // walk the lessons again for each button.
    QHash<int, double> peDisciplina;
    for (const QJsonObject &l : std::as_const(m_stare.lectii))
        peDisciplina[orar::toInt(l.value(u"id_disciplina"_s))] += orar::oreAsezate(l);
    for (const QJsonObject &x : std::as_const(m_stare.discipline)) {
        const double asezate = peDisciplina.value(orar::toInt(x.value(u"id_disciplina"_s)));
        const std::optional<double> tinta = orar::citesteReal(x.value(u"ore_plan"_s));
        // A discipline counts as complete when the placed hours reach the plan: 2 of 2 is
        // complete, 1.5 of 2 is not. With no target in the plan it is not complete whatever is
        // placed. Complete buttons are paler but can still be dragged.
        const bool complet = tinta && asezate >= *tinta;
        const QString disciplina = json::text(x, u"disciplina");
        const QString prof = json::text(x, u"nume_profesor");
        // The payload's "tip" tells _dropPeCelula what was dragged, and the second key holds the
        // entry itself. The three kinds of button differ in both.
        auto *b = new orar_ui::ButonPaleta(QJsonObject{{u"tip"_s, u"paleta"_s}, {u"disciplina"_s, x}}, QString(), m_butoanePaleta);
        b->setObjectName(u"paleta"_s);
        QColor c = QColor::fromRgba(_culoare(json::text(x, u"cnp_profesor")));
        if (complet)
            c.setAlphaF(0.45f);
        kit::butonInCuloare(b, QColor(c));
        b->setDouaRanduri(disciplina.isEmpty() ? u"?"_s : disciplina, prof.isEmpty() ? u"—"_s : prof,
                          orar::fmtOre(asezate) + (tinta ? QString(u"/"_s + orar::fmtOre(*tinta)) : QString()) + u" ore"_s);
        b->setToolTip((tinta ? QString(u"Plan-cadru: "_s + orar::fmtOre(*tinta) + u" ore/săptămână. Plasate: "_s + orar::fmtOre(asezate) + u"."_s)
                             : QString(u"Fără țintă din plan (nemapat) — plasate: "_s + orar::fmtOre(asezate) + u"."_s))
                      + u"\nClic dreapta: schimbă culoarea profesorului"_s);
        // The discipline is captured by value, because the list it comes from is replaced at the
        // next load while the button may still be on screen.
        connect(b, &orar_ui::ButonPaleta::clicDreapta, this, [this, x] {
            kit::ruleazaFundal(_alegeCuloare(json::text(x, u"cnp_profesor"), json::text(x, u"nume_profesor")));
        });
        m_fluxPaleta->addWidget(b);
    }
    for (const QJsonObject &y : std::as_const(m_stare.lipsa)) {
        double asezate = 0;
        const int idPc = orar::toInt(y.value(u"id_pc_disciplina"_s));
        // Without an id from the plan there is nothing to match by; comparing zeros would count
        // lessons that have no such id either.
        if (idPc > 0)
            for (const QJsonObject &l : std::as_const(m_stare.lectii))
                if (orar::toInt(l.value(u"id_pc_disciplina"_s)) == idPc)
                    asezate += orar::oreAsezate(l);
        // If the target cannot be read as a number, the label falls back on the text the server
        // sent.
        const std::optional<double> tinta = orar::citesteReal(y.value(u"ore"_s));
        const bool complet = tinta && asezate >= *tinta;
        auto *b = new orar_ui::ButonPaleta(QJsonObject{{u"tip"_s, u"lipsa"_s}, {u"lipsa"_s, y}},
                                           json::text(y, u"denumire") + u" — lipsește din catalog ("_s + orar::fmtOre(asezate)
                                               + u"/"_s + (tinta ? orar::fmtOre(*tinta) : json::text(y, u"ore")) + u" ore)"_s,
                                           m_butoanePaleta);
        b->setObjectName(u"lipsa"_s);
        b->setIcon(kit::pictograma(u"drag_indicator"_s, QColor(0xFF9E9E9E), 16));
        // Two shades tell the state apart: a complete entry gets the lighter grey and a fainter
        // red border, with opacity 51 of 255 (a fifth) instead of 102.
        b->setStyleSheet(u"QPushButton{background:%1;color:#424242;border:1px solid rgba(183,28,28,%2);border-radius:8px;padding:7px 10px;}"_s
                             .arg(complet ? u"#EEEEEE"_s : u"#BDBDBD"_s, complet ? u"51"_s : u"102"_s));
        b->setToolTip(u"Disciplina e în planul-cadru dar NU există în catalogul clasei.\nO puteți trage în orar: intră fără cadru, apoi alegeți cadrul din listă\n(clic dreapta pe oră → „Atribuie cadru…\").\nCând dirigintele o adaugă în catalog, apare aici ca disciplină obișnuită."_s);
        m_fluxPaleta->addWidget(b);
    }
    for (const QJsonObject &z : std::as_const(m_stare.activitati)) {
        QString nume = json::text(z, u"denumire");
        if (nume.isEmpty())
            nume = u"?"_s;
        double asezate = 0;
        // Activities are matched with their lessons by name, after both names go through the same
        // folding, and only among lessons whose source is "activitate"; a discipline of the same
        // name is not counted.
        for (const QJsonObject &l : std::as_const(m_stare.lectii))
            if (json::text(l, u"sursa") == u"activitate" && orar::fold(json::text(l, u"denumire_disciplina")) == orar::fold(nume))
                asezate += orar::oreAsezate(l);
        const std::optional<double> tinta = orar::citesteReal(z.value(u"ore_saptamana"_s));
        auto *b = new orar_ui::ButonPaleta(QJsonObject{{u"tip"_s, u"activitate"_s}, {u"activitate"_s, z}},
                                           nume + u" ("_s + orar::fmtOre(asezate)
                                               + (tinta ? QString(u"/"_s + orar::fmtOre(*tinta)) : QString()) + u" ore)"_s,
                                           m_butoanePaleta);
        b->setObjectName(u"activitate"_s);
        b->setIcon(kit::pictograma(u"drag_indicator"_s, QColor(0xFF00796B), 16));
        b->setStyleSheet(u"QPushButton{background:#E0F2F1;color:#004D40;font-weight:bold;border:1px solid #4DB6AC;"
                         u"border-radius:8px;padding:7px 10px;text-align:left;}"_s);
        b->setToolTip(u"Activitate în norma cadrelor, în afara catalogului.\nTrageți-o în orar, apoi alegeți cadrul. La „Încarcă în condică\" ajunge în\ncondică sub numele ei — cadrul o semnează ca pe orice oră. Nu apare în catalog."_s);
        m_fluxPaleta->addWidget(b);
    }
    // For the pseudo-class, activities are the thing to be placed, so an empty list gets a hint on
    // where to define them.
    if (pseudo && m_stare.activitati.isEmpty())
        m_fluxPaleta->addWidget(etichetaOrar(u"Nicio activitate fără clasă definită — folosiți „Activități în normă…\" din stânga."_s,
                                             m_butoanePaleta, u"color:#757575;"_s));
    // The grid gives way to the palette up to its limit, so a second row of buttons is seen
    // whole rather than by its tops; past the limit the palette scrolls.
    const int latime = std::max(m_zonaPaleta->viewport()->width(), 200);
    // The minimum follows the height the buttons need at this width, up to the ceiling: 74 gives
    // 74, while 190 gives 118 and scrolling. The width is taken as at least 200, since before the
    // first layout the viewport can still be very narrow.
    m_zonaPaleta->setMinimumHeight(std::min(118, m_fluxPaleta->heightForWidth(latime)));
}

// Filters what is shown, keeping the order. Conflicts and column counts are taken from
// m_stare.propuneri instead, so hiding a class does not alter them.
QList<QJsonObject> CreareOrarScreen::_propuneriAfisate() const
{
    QList<QJsonObject> r;
    for (const QJsonObject &p : m_stare.propuneri)
        if (!m_stare.claseAscunse.contains(orar::toInt(p.value(u"id_clasa"_s))))
            r.append(p);
    return r;
}

void CreareOrarScreen::_comutaClasaAnsamblu(int idClasa)
{
    // This only hides. A class comes back through the "Arată toate" button or the dialog that
    // picks the classes.
    m_stare.claseAscunse.insert(idClasa);
    _deseneaza();
}

QString CreareOrarScreen::_numeClasaPropunere(int idPropunere) const
{
    // The fallback text covers a proposal that is no longer loaded as well as one without a class
    // name, so the messages that use it stay readable.
    for (const QJsonObject &p : m_stare.propuneri)
        if (orar::toInt(p.value(u"id"_s)) == idPropunere) {
            const QString n = json::text(p, u"nume_clasa");
            return n.isEmpty() ? u"altă clasă"_s : n;
        }
    return u"altă clasă"_s;
}

// Fits both tables to the window: one cell width for both, day headings to match, then a fixed
// size for each table. It reads the models' row and column counts, so it must run after they are
// filled.
void CreareOrarScreen::_dimensiuniAnsamblu()
{
    // The first model speaks for both, since they are given the same number of lessons per day.
    const int randuri = m_ansamblu1->randuri();
    const double celula = orar::latimeCelulaAnsamblu(width() - 24, randuri);   // the body less its margins
    for (orar_ui::VedereOrar *v : {m_vedere1, m_vedere2}) {
        v->horizontalHeader()->setDefaultSectionSize(static_cast<int>(celula));
        static_cast<orar_ui::DelegatAnsamblu *>(v->itemDelegate())->compact = orar::celulaCompacta(celula);
        v->viewport()->update();
    }
    for (QLabel *antet : std::as_const(m_antetZile))
        antet->setFixedWidth(static_cast<int>(celula) * randuri);
    // Each table as tall and wide as its rows and cells: the area around them scrolls.
    for (orar_ui::VedereOrar *v : {m_vedere1, m_vedere2}) {
        const int coloane = v->model()->columnCount();
        // With 24 columns of 31 the table is 118 + 744 wide plus the frame, and 20 classes make
        // 760 below the header. 38 is the row height set when the table was built. The views have
        // no scroll bars of their own, so anything short of the full size would be cut off.
        v->setFixedSize(118 + coloane * static_cast<int>(celula) + 2 * v->frameWidth(),
                        v->horizontalHeader()->sizeHint().height() + v->model()->rowCount() * 38 + 2 * v->frameWidth());
    }
    // The parent here is the widget inside the scroll area, to which the tables passed when their
    // layout was added. Activating its layout applies the new sizes at once.
    if (QLayout *l = m_vedere1->parentWidget()->layout())
        l->activate();
}

void CreareOrarScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In the class view, or with no proposals, there are no tables on display to fit; they are
    // measured again when the overview is next drawn.
    if (m_stare.mod == 1 && !m_stare.propuneri.isEmpty())
        _dimensiuniAnsamblu();
}

void CreareOrarScreen::_deseneazaAnsamblu()
{
    if (m_stare.propuneri.isEmpty()) {
        m_ansambluStack->setCurrentIndex(0);
        return;
    }
    m_ansambluStack->setCurrentIndex(1);
    // Conflicts come from the map of all proposals, so a hidden class still counts, as the text in
    // the band below says.
    const QList<QJsonObject> conflicte = m_stare.mapa.listaConflicte();
    const QColor culoareBanda = conflicte.isEmpty() ? QColor(0xFF2E7D32) : QColor(0xFFB71C1C);
    const QString pictogramaBanda = conflicte.isEmpty() ? u"check_circle"_s : u"warning"_s;
    kit::suprafataInCuloare(m_bandaConflicte, culoareBanda, 4);
    m_iconConflicte->setPixmap(kit::pixmapPictograma(pictogramaBanda, culoareBanda, 18));
    // A pixmap does not tell which icon it was drawn from, so the name is kept beside it as a
    // property.
    m_iconConflicte->setProperty("pictograma", pictogramaBanda);
    if (conflicte.isEmpty()) {
        m_conflicte->setText(u"Niciun conflict — niciun cadru nu are ore simultan la două clase."_s);
        m_conflicte->setStyleSheet(u"color:#2E7D32;"_s);
    } else {
        m_conflicte->setText(QString::number(conflicte.size())
                             + u" conflicte: un cadru didactic are ore în același timp la clase diferite (celulele cu chenar roșu)."_s);
        m_conflicte->setStyleSheet(u"color:#B71C1C;font-weight:600;"_s);
    }
    m_veziConflicte->setVisible(!conflicte.isEmpty());
    // At least 8 lessons a day, more if some class needs them. Hidden classes are counted too, so
    // the columns do not change in number when a class is hidden or shown.
    int randuri = 8;
    for (const QJsonObject &p : std::as_const(m_stare.propuneri))
        randuri = std::max(randuri, orar::numarRanduri(json::looseObjects(p.value(u"sloturi"_s))));
    const QList<QJsonObject> afisate = _propuneriAfisate();
    const qsizetype t = m_stare.propuneri.size();
    // With 12 classes of which 2 are hidden, h is 2 and the text says 10 of 12; 0 means that no
    // filter is in force.
    const qsizetype h = t - afisate.size();
    // A filter in force is said in orange on amber; all classes shown, in grey.
    m_textAfisate->setText(h > 0 ? u"Se afișează %1 din %2 clase"_s.arg(t - h).arg(t) : u"Se afișează toate cele %1 clase"_s.arg(t));
    m_textAfisate->setStyleSheet(h > 0 ? u"color:#E65100;font-weight:600;"_s : u"color:#757575;"_s);
    m_baraAfisate->setStyleSheet(h > 0 ? u"#baraAfisate{background:rgba(255,193,7,33);}"_s : u"#baraAfisate{background:#F5F5F5;}"_s);
    m_iconAfisate->setPixmap(h > 0 ? kit::pixmapPictograma(u"filter_alt"_s, QColor(0xFFE65100), 18)
                                   : kit::pixmapPictograma(u"filter_alt_outlined"_s, QColor(0xFF9E9E9E), 18));
    m_aratToate->setVisible(h > 0);
    const orar::ContextOrar context{&m_stare.mapa, [this](const QString &cnp) { return _culoare(cnp); }};
    m_ansamblu1->seteaza(afisate, randuri, context);
    m_ansamblu2->seteaza(afisate, randuri, context);
    // Comes last because the sizes depend on the rows and columns just set.
    _dimensiuniAnsamblu();
}

// ---- lesson actions

QCoro::Task<bool> CreareOrarScreen::_asteaptaClasa()
{
    QPointer<CreareOrarScreen> self(this);
    const std::optional<int> clasa = m_stare.clasaSelectata;
    // Looks again every 30 ms until no class load is left. The screen is tested before the counter
    // on each turn, since it may have been closed during the pause.
    while (self && m_stare.incarcariClasa > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    // False also when another class was selected during the wait: what the caller was about to do
    // concerned the earlier one.
    co_return self && m_stare.clasaSelectata == clasa;
}

// The common frame of the lesson changes: write, reload the class, report an error with the
// caller's prefix. The function object is taken by value and so lives in this coroutine's frame; a
// coroutine lambda reads its captures from that object for as long as it runs.
QCoro::Task<> CreareOrarScreen::_schimbaSlot(std::function<QCoro::Task<>()> scrie, QString prefixEroare)
{
    QPointer<CreareOrarScreen> self(this);
    try {
        co_await scrie();
        // Reloads the class selected now, which may differ from the one at the start of the write.
        if (self && m_stare.clasaSelectata)
            co_await _incarcaClasa(*m_stare.clasaSelectata, false);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(prefixEroare + text, true);
    }
}

QCoro::Task<> CreareOrarScreen::_stergeSlot(QJsonObject lectie)
{
    // This is a plain function that returns a task, so its parameters are gone when it returns.
    // The id is therefore captured by value and not read later from the lesson.
    return _schimbaSlot([this, id = orar::toInt(lectie.value(u"id"_s))] {
        return ApiService::instance().genOrarSlotSterge(_idAn(), id);
    }, u"Eroare la ștergere: "_s);
}

// Saves a lesson again with a new week parity or a new pinned state. An empty optional is how a
// caller says that it does not set that field.
QCoro::Task<> CreareOrarScreen::_salveazaSlot(QJsonObject lectie, std::optional<QString> paritate, std::optional<int> fixat)
{
    // The record names the proposal the lesson was shown in, taken when the action is chosen.
    const QJsonObject rec = orar::inregistrareSalvare(lectie, m_propunereGrila, paritate, fixat);
    return _schimbaSlot([this, rec]() -> QCoro::Task<> { co_await ApiService::instance().genOrarSlotSalveaza(_idAn(), rec); },
                        u"Eroare: "_s);
}

QCoro::Task<> CreareOrarScreen::_comutaFixat(QJsonObject lectie)
{
    // A toggle: 1 becomes 0, and anything else, a missing value included, becomes 1.
    return _salveazaSlot(lectie, std::nullopt, orar::toInt(lectie.value(u"fixat"_s)) == 1 ? 0 : 1);
}

QCoro::Task<> CreareOrarScreen::_seteazaSaptamana(QJsonObject lectie, QString paritate)
{
    return _salveazaSlot(lectie, paritate, std::nullopt);
}

QCoro::Task<> CreareOrarScreen::_comutaPlataCuOra(QJsonObject lectie, bool dinAnsamblu)
{
    QPointer<CreareOrarScreen> self(this);
    // The new state is worked out from the lesson as it was shown when the menu was opened.
    const bool nou = orar::toInt(lectie.value(u"plata_cu_ora"_s)) != 1;
    try {
        co_await ApiService::instance().genOrarSlotPlataCuOra(_idAn(), orar::toInt(lectie.value(u"id"_s)), nou);
        if (!self)
            co_return;
        // The overview needs just the proposals; from the class view the class is reloaded, which
        // brings the proposals along.
        if (dinAnsamblu)
            co_await _reincarcaPropuneri();
        else
            co_await _incarcaClasa(m_stare.clasaSelectata.value_or(0), false);
        if (!self)
            co_return;
        _snack(nou ? u"💰 Ora e marcată „plata cu ora\". Se copiază în condică la „Încarcă în condică\"."_s
                   : u"Marcajul „plata cu ora\" a fost scos."_s);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare: "_s + text, true);
    }
}

QCoro::Task<> CreareOrarScreen::_dialogAtribuieCadru(QJsonObject lectie, int idPropunere)
{
    QPointer<CreareOrarScreen> self(this);
    const int id = orar::toInt(lectie.value(u"id"_s));
    // An id that is not positive ends the call without waiting. Otherwise a load in progress is
    // let finish first, and the call stops if the selection has changed by then.
    if (id <= 0 || !co_await _asteaptaClasa())
        co_return;
    _setBusy(true);
    QJsonObject raspuns;
    // The catch block does not return, so that busy is lifted in one place for both outcomes; this
    // flag then tells them apart.
    bool citit = false;
    try {
        raspuns = co_await ApiService::instance().genOrarCadrePentruSlot(_idAn(), id);
        citit = true;
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Nu am putut citi lista cadrelor: "_s + text, true);
    }
    if (!self)
        co_return;
    _setBusy(false);
    if (!citit)
        co_return;
    if (raspuns.value(u"cadre"_s).toArray().isEmpty()) {
        _snack(u"Unitatea nu are cadre în repartiție (cadre_cat) — nu am ce propune."_s, true);
        co_return;
    }
    QPointer<orar_ui::DialogAtribuire> dialog = new orar_ui::DialogAtribuire(raspuns, this);
    const int an = _idAn();
    // Saved with the list open: a refusal shows inside it and another teacher can be chosen.
    dialog->setSalvare([self, dialog, lectie, idPropunere, an]() -> QCoro::Task<> {
        // With no teacher chosen there is nothing to save; the exception ends the save before any
        // request is sent.
        if (!dialog || !dialog->ales)
            throw kit::SalvareOprita{};
        const QJsonObject rec = orar::inregistrareAtribuire(lectie, *dialog->ales, idPropunere);
        // Busy while saving, so generation or hand-over can't start over a half-made assignment.
        if (self)
            self->_setBusy(true);
        // The error is caught here to lift busy first, then thrown again with a prefix so that the
        // dialog can show it.
        try {
            co_await ApiService::instance().genOrarSlotSalveaza(an, rec);
        } catch (const std::exception &e) {
            if (self)
                self->_setBusy(false);
            throw AppError(u"Eroare la atribuire: "_s + mesajEroare(e));
        }
        if (self)
            self->_setBusy(false);
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // Copied out before the dialog is released, because the closing message needs the teacher's
    // name.
    const std::optional<QJsonObject> ales = dialog ? dialog->ales : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted || !ales)
        co_return;
    // The reload is the class's own loading, not a busy screen.
    try {
        if (m_stare.clasaSelectata)
            co_await _incarcaClasa(*m_stare.clasaSelectata, true); // the list too: the class's hand-over state changes
        if (self)
            _snack(json::text(*ales, u"nume") + u" a preluat ora."_s);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(text, true);
    }
}

QCoro::Task<> CreareOrarScreen::_alegeCuloare(QString cnp, QString nume)
{
    QPointer<CreareOrarScreen> self(this);
    // Colours are stored by CNP, so a lesson without a teacher has nothing to attach one to.
    if (cnp.isEmpty())
        co_return;
    QPointer<orar_ui::DialogCuloare> dialog = new orar_ui::DialogCuloare(nume, _culoare(cnp), this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // Three meanings share one number: 0 and above is a chosen colour, -1 removes the teacher's
    // own colour, and -2 marks a cancelled or vanished dialog, which changes nothing.
    const int index = dialog && rezultat == QDialog::Accepted ? dialog->index : -2;
    if (dialog)
        dialog->deleteLater();
    if (!self || index < -1)
        co_return;
    if (index >= 0)
        m_stare.culori.seteaza(cnp, index);
    else
        m_stare.culori.sterge(cnp);
    _deseneaza();
    _salveazaCulori();
}

QCoro::Task<> CreareOrarScreen::_dialogPachetSloturi(QString zi, int ora)
{
    QPointer<CreareOrarScreen> self(this);
    // The cell keeps a pack's lessons sorted by discipline.
    const QList<QJsonObject> lectii = m_modelGrila->lectiiCelula(m_modelGrila->index(ora - 1, orar::pozitieZi(zi)));
    if (lectii.isEmpty())
        co_return;
    // The lessons of a pack share the cell, so the first one's times serve for the title. left(5)
    // keeps hours and minutes: "08:00:00" becomes "08:00".
    const QJsonObject &prima = lectii.first();
    const QString titlu = orar::numeZi(zi) + u" · ora "_s + QString::number(ora) + u" ("_s
        + json::text(prima, u"ora_start").left(5) + u"–"_s + json::text(prima, u"ora_stop").left(5) + u") — "_s
        + QString::number(lectii.size()) + u" ore în paralel"_s;
    QList<kit::RandCard> randuri;
    for (const QJsonObject &l : lectii) {
        const bool conflict = m_stare.mapa.eConflict(l);
        const QString badge = orar::badgeSapt(l);
        const QString disciplina = json::text(l, u"denumire_disciplina");
        const QString prof = json::text(l, u"nume_profesor");
        kit::RandCard r;
        // Rows are added in the order of lectii, one for each lesson, which is what lets the
        // dialog's answer be used as an index further down.
        r.id = orar::toInt(l.value(u"id"_s));
        r.bara = QColor::fromRgba(_culoare(json::text(l, u"cnp_profesor")));
        r.titlu = (badge.isEmpty() ? QString() : badge + u" · "_s) + (disciplina.isEmpty() ? u"?"_s : disciplina);
        r.titluSemiBold = true;
        r.marimeTitlu = 13.5;
        r.subtitlu = (prof.isEmpty() ? u"—"_s : prof)
            + (conflict ? u"  ⚠ e simultan la "_s + m_stare.mapa.claseleConflictului(l) : QString());
        r.culoareSubtitlu = QColor::fromRgba(conflict ? 0xFFB71C1C : 0xFF757575);
        r.dreapta = QString(orar::toInt(l.value(u"plata_cu_ora"_s)) == 1 ? u"💰 "_s : QString())
            + (orar::toInt(l.value(u"fixat"_s)) == 1 ? u"📌"_s : QString());
        r.culoareDreapta = QColor(0xFF424242);
        r.fond = QColor(0xFFF5F5F5);
        if (conflict)
            r.contur = QColor(0xFFB71C1C);
        kit::ActiuneRand puncte{u"actiuni"_s, u"more_vert"_s, QString(), 0xFF757575u};
        puncte.semn = true;
        r.actiuni.append(puncte);
        randuri.append(r);
    }
    QPointer<orar_ui::DialogPachet> dialog = new orar_ui::DialogPachet(titlu, randuri, this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || !dialog)
        co_return;
    // Both answers are copied before the dialog is released. A dialog that is gone has no answer
    // to give, which ends the call above.
    const int ales = dialog->ales;
    const std::optional<QPoint> pozitie = dialog->pozitie;
    dialog->deleteLater();
    // The index is checked against the list copied before the dialog opened, so it points to the
    // row that was shown even if the grid was reloaded meanwhile.
    if (rezultat != QDialog::Accepted || ales < 0 || ales >= lectii.size())
        co_return;
    _meniuSlot(pozitie.value_or(mapToGlobal(QPoint(0, 0))), lectii.at(ales));
}

QCoro::Task<bool> CreareOrarScreen::_confirma(QString titlu, QString corp, bool danger)
{
    QPointer<CreareOrarScreen> self(this);
    QPointer<orar_ui::DialogConfirmare> dialog = new orar_ui::DialogConfirmare(titlu, corp, danger, this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // True only for an explicit acceptance on a screen that still exists, so a caller may go on
    // using its members after a yes.
    co_return self && rezultat == QDialog::Accepted;
}

// Builds the menu of one lesson for either view. The last three arguments matter to the overview,
// where the lesson's proposal cannot be taken from the selected class.
void CreareOrarScreen::_meniuSlot(const QPoint &global, const QJsonObject &l, bool dinAnsamblu, int idPropunere,
                                  const QString &numeClasa)
{
    auto *meniu = new orar_ui::MeniuSlot(this);
    meniu->setObjectName(u"meniuSlot"_s);
    // popup() does not wait for a choice, so the menu has to delete itself once it closes.
    meniu->setAttribute(Qt::WA_DeleteOnClose);
    const QString prof = json::text(l, u"nume_profesor");
    const bool plata = orar::toInt(l.value(u"plata_cu_ora"_s)) == 1;
    orar_ui::antetMeniuSlot(meniu, prof.isEmpty() ? u"—"_s : prof, json::text(l, u"denumire_disciplina"),
                            orar::numeZi(json::text(l, u"ziua")) + u" · ora "_s + json::text(l, u"ordine_ora") + u" · "_s
                                + json::text(l, u"ora_start").left(5) + u"–"_s + json::text(l, u"ora_stop").left(5)
                                + (numeClasa.isEmpty() ? QString() : u" · "_s + numeClasa),
                            plata);
    meniu->addSeparator();
    const QPointer<CreareOrarScreen> self(this);
    // Each action carries a short key as its data, by which it can be found whatever its text
    // says. The menu is the connection's context, so the handlers disappear with it. They copy the
    // lesson, which may be replaced in m_stare while the menu is open.
    const auto actiune = [meniu](const QIcon &icon, const QString &text, const QString &valoare, auto fn) {
        QAction *a = meniu->addAction(icon, text);
        a->setData(valoare);
        QObject::connect(a, &QAction::triggered, meniu, fn);
        return a;
    };
    actiune(kit::pictograma(plata ? u"money_off"_s : u"payments"_s, plata ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x00, 0x79, 0x6B), 18),
            plata ? u"Scoate marcajul „plata cu ora\""_s : u"Marchează „plata cu ora\" 💰"_s, u"plata"_s,
            [this, l, dinAnsamblu] { kit::ruleazaFundal(_comutaPlataCuOra(l, dinAnsamblu)); });
    // Whether the lesson has a teacher is judged by the CNP and not by the name; blanks alone
    // count as none.
    const bool areCadru = !json::text(l, u"cnp_profesor").trimmed().isEmpty();
    actiune(kit::pictograma(areCadru ? u"swap_horiz"_s : u"person_add"_s, QColor::fromRgba(areCadru ? 0xFF1565C0 : 0xFFB71C1C), 18),
            areCadru ? u"Schimbă cadrul…"_s : u"Atribuie cadru…"_s, u"cadru"_s, [this, l, dinAnsamblu, idPropunere] {
                // In the class view the proposal is looked up when the action is chosen; in the
                // overview it is the one of the row on which the menu was opened.
                kit::ruleazaFundal(_dialogAtribuieCadru(l, dinAnsamblu ? idPropunere : _idPropunereClasa()));
            });
    actiune(kit::pictograma(u"palette"_s, QColor::fromRgba(_culoare(json::text(l, u"cnp_profesor"))), 18),
            u"Schimbă culoarea profesorului"_s, u"culoare"_s, [this, l] {
                kit::ruleazaFundal(_alegeCuloare(json::text(l, u"cnp_profesor"), json::text(l, u"nume_profesor")));
            });
    // Week, pinning and deletion are offered in the class view alone: their code saves into the
    // proposal drawn in the grid and then reloads the selected class, neither of which need be the
    // overview row's.
    if (!dinAnsamblu) {
        meniu->addSeparator();
        const QString curenta = orar::saptA(l);
        const QFont fontParitate = kit::fontLaMarime(meniu->font(), 13);
        // The first text of each pair is the parity that gets saved, and it is also compared with
        // the lesson's current one to mark the chosen entry.
        for (const auto &[p, text] : {std::pair{u"toate"_s, u"În fiecare săptămână"_s},
                                      std::pair{u"impara"_s, u"S1 — o dată la 2 săpt. (impară)"_s},
                                      std::pair{u"para"_s, u"S2 — o dată la 2 săpt. (pară)"_s}})
            actiune(kit::pictograma(curenta == p ? u"radio_button_checked"_s : u"radio_button_unchecked"_s,
                                    curenta == p ? QColor(0x15, 0x65, 0xC0) : QColor(0x9E, 0x9E, 0x9E), 18),
                    text, u"sapt:"_s + p, [this, l, p] { kit::ruleazaFundal(_seteazaSaptamana(l, p)); })
                ->setFont(fontParitate);
        meniu->addSeparator();
        const bool fixat = orar::toInt(l.value(u"fixat"_s)) == 1;
        actiune(kit::pictograma(u"push_pin"_s, QColor(0x61, 0x61, 0x61), 18), fixat ? u"Eliberează (nu mai e fixat)"_s : u"Fixează 📌"_s,
                u"fixeaza"_s, [this, l] { kit::ruleazaFundal(_comutaFixat(l)); });
        // The colour is attached as a property of the action, for the menu to use when it draws
        // the text.
        actiune(kit::pictograma(u"delete"_s, QColor::fromRgba(0xFFB71C1C), 18), u"Șterge ora"_s, u"sterge"_s,
                [this, l] { kit::ruleazaFundal(_stergeSlot(l)); })
            ->setProperty("culoareText", QColor(0xFFB71C1C));
    } else {
        actiune(kit::pictograma(u"open_in_new"_s, QColor(0x61, 0x61, 0x61), 18), u"Deschide clasa (editare)"_s, u"deschide"_s,
                [this, idPropunere] {
                    // The class is looked up when the action is chosen, among the proposals loaded
                    // then. If the proposal is no longer there the id stays 0 and nothing is
                    // opened.
                    int idClasa = 0;
                    for (const QJsonObject &p : std::as_const(m_stare.propuneri))
                        if (orar::toInt(p.value(u"id"_s)) == idPropunere)
                            idClasa = orar::toInt(p.value(u"id_clasa"_s));
                    if (idClasa < 1)
                        return;
                    _selecteazaClasa(idClasa);
                    _setMod(0);
                });
    }
    meniu->popup(global);
}
