/*
 * Shows a list of reports beside an options panel and turns the chosen options into a file in the
 * downloads folder. The controls store their choices in m_stare, and the panel is drawn back from
 * that state, with signals blocked where a refill could pass for a user's change. A tap on a tile
 * either opens a separate screen or selects a report, which may also start loading the teachers or
 * the classes it needs. Generating first checks the state, then requests the bytes, verifies,
 * saves and announces them. The loads and the generation are coroutines that may outlive the
 * screen, so after each wait they check that it still exists before touching its members.
 */
#include "screens/rapoarte/rapoarte_secretar_screen.h"
#include "widgets/iesire_pagina.h"

#include "core/api_service.h"
#include "core/bursa_prefs.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "widgets/bara_perioada.h"
#include "screens/rapoarte/rapoarte_ecrane.h"
#include "screens/secretariat/pagina_secretariat.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/trimite_mesaj_dialog.h"
#include "widgets/verificare_camp.h"
#include "widgets/veridan_app_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace rapoarte_secretar;

namespace {

// Makes a round badge of side `marime`. The pictogram takes 11/20 of it in whole pixels: a badge
// of 34 gets a pictogram of 34 * 11 / 20 = 18.
QLabel *badgeHub(const QString &pictograma, const QColor &culoare, int marime, QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setFixedSize(marime, marime);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(kit::pixmapPictograma(pictograma, culoare, marime * 11 / 20));
    kit::cercInCuloare(badge, culoare, marime, false);
    return badge;
}

// Works on its own copy of the colour and returns #AARRGGBB, a form style sheets accept. With alfa
// 0.08 the alpha byte is 20, so the text starts with #14.
QString nuantaHub(QColor culoare, double alfa)
{
    culoare.setAlphaF(alfa);
    return culoare.name(QColor::HexArgb);
}

QPushButton *segmentHub(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(34);
    b->setMinimumWidth(130);
    kit::varianta(b, kit::Varianta::cip);
    b->setStyleSheet(u"QPushButton{min-height:24px;max-height:24px;}"_s);
    return b;
}

// One choice in a row of segments: the caption, the object name by which _deseneazaPanou finds the
// button again, and the value stored in the state when it is clicked. A changed name or value must
// be changed in _deseneazaPanou too.
struct SegmentHub
{
    QString text;
    QString nume;
    QString valoare;
};

// Segments side by side, one of them chosen (the group keeps it so); a click hands its value
// to `alege`.
QHBoxLayout *segmenteHub(const QList<SegmentHub> &segmente, QButtonGroup *grup, QWidget *parent,
                         const std::function<void(const QString &)> &alege)
{
    auto *rand = new QHBoxLayout;
    rand->setSpacing(0);
    for (const SegmentHub &s : segmente) {
        QPushButton *b = segmentHub(s.text, s.nume, parent);
        grup->addButton(b);
        rand->addWidget(b);
        // The callback and the value are copied because the connection outlives this function's
        // arguments. `clicked` is not emitted by setChecked, so a redraw can check a segment
        // without calling `alege`.
        QObject::connect(b, &QPushButton::clicked, grup, [alege, valoare = s.valoare] { alege(valoare); });
    }
    rand->addStretch();
    return rand;
}

const QString kStilEticheta = u"font-weight:bold;font-size:11pt;"_s;
const QString kStilNota = u"color:#757575;font-size:9.5pt;"_s;

} // namespace

// Builds the page in dependency order: the two columns, the layer over them, then the tiles and
// the stored thresholds, and last the first drawing and the class request. _arata needs the tiles,
// the panel's widgets and the layer to exist already.
RapoarteSecretarScreen::RapoarteSecretarScreen(QWidget *parent) : QWidget(parent)
{
    const pagina_secretariat::Pagina pagina =
        pagina_secretariat::construieste(this, u"rapoarteSecretarScreen"_s, u"Rapoarte secretar"_s, 0);
    m_corp = pagina.corp;
    // The function reads m_genereaza when it is called, so it can be handed over here although the
    // button is made later, in _buildPanou. It must be in place before the first _arataPanou,
    // which uses m_locFocus.
    m_locFocus.emplace(m_corp, [this]() -> QWidget * { return m_genereaza; });
    QHBoxLayout *coloane = pagina.coloane;

    auto *stanga = new QFrame(m_corp);
    stanga->setObjectName(u"coloanaRapoarte"_s);
    stanga->setFixedWidth(360);
    kit::suprafata(stanga, kit::Suprafata::alb);
    auto *sl = new QVBoxLayout(stanga);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    sl->addWidget(kit::textSimplu(u"Alege raportul"_s, stanga,
                                  u"background:#ECEFF1;font-weight:bold;font-size:12pt;"
                                  u"padding:10px 14px;"_s));
    auto *zona = new QScrollArea(stanga);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *interior = new QWidget(zona);
    // The layout belongs to `interior`, and _arataLista and _arataSelectia reach the tiles through
    // m_lista->parentWidget(). Moving the layout to another widget would move their search with
    // it.
    m_lista = new QVBoxLayout(interior);
    m_lista->setContentsMargins(0, 0, 0, 0);
    m_lista->setSpacing(0);
    zona->setWidget(interior);
    sl->addWidget(zona, 1);
    coloane->addWidget(stanga);
    coloane->addWidget(_buildPanou(m_corp), 1);

    // The layer over the body while a report is made; the app bar stays usable.
    const pagina_secretariat::Strat strat = pagina_secretariat::strat(m_corp, 300, u"progresGenerare"_s);
    m_strat = strat.strat;
    m_progres = strat.text;

    // A change of school year redraws the panel, because the whole-school line names the selected
    // year.
    anScolarProvider().watch(this, [this](const AnScolarState &) { _arataPanou(); });
    _arataLista();
    _loadPraguriBursa();
    _arata();
    // The returned task is not awaited: a QCoro task starts when called and goes on by itself, so
    // the constructor returns while the classes are still on their way.
    _loadClase();
}

RapoarteSecretarScreen::~RapoarteSecretarScreen() = default;

void RapoarteSecretarScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layer is given the body's rectangle by hand, so it has to follow each resize here;
    // otherwise it would cover the old area while a report is made.
    m_strat->setGeometry(m_corp->rect());
}

// Drops the message while the screen is not visible, so a load that fails late does not speak up
// over another page.
void RapoarteSecretarScreen::_snack(const QString &text, const QColor &culoare)
{
    if (isVisible())
        kit::snack(this, text, culoare);
}

// ---- the panel

QWidget *RapoarteSecretarScreen::_buildPanou(QWidget *parent)
{
    // All sections are made here once, and _deseneazaPanou later shows, hides and fills them for
    // the selected report. The options sit in a scroll area that takes the free height, while the
    // footer stays outside it, so the generate button remains in reach in a low window.
    auto *exterior = new QWidget(parent);
    auto *el = new QVBoxLayout(exterior);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(0);
    auto *zona = new QScrollArea(exterior);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panou = new QWidget(zona);
    auto *pl = new QVBoxLayout(panou);
    pl->setContentsMargins(24, 20, 24, 20);
    pl->setSpacing(10);
    zona->setWidget(panou);
    el->addWidget(zona, 1);

    auto *cap = new QHBoxLayout;
    m_badge = new QLabel(panou);
    cap->addWidget(m_badge);
    m_titlu = kit::textSimplu(QString(), panou, u"font-size:17pt;font-weight:bold;"_s);
    m_titlu->setObjectName(u"titluRaport"_s);
    cap->addWidget(m_titlu, 1);
    pl->addLayout(cap);
    m_descriere = kit::textSimplu(QString(), panou);
    m_descriere->setObjectName(u"descriereRaport"_s);
    pl->addWidget(m_descriere);
    m_notaFinal = kit::textSimplu(u"Date complete după încheierea mediilor / catalogul final de an."_s, panou,
                                  u"color:#5D4037;font-size:9.5pt;font-style:italic;"_s);
    pl->addWidget(m_notaFinal);

    m_sectiuneScoala = new QWidget(panou);
    auto *ss = new QVBoxLayout(m_sectiuneScoala);
    ss->setContentsMargins(0, 0, 0, 0);
    ss->setSpacing(2);
    m_toataScoala = new QCheckBox(m_sectiuneScoala);
    m_toataScoala->setObjectName(u"toataScoala"_s);
    m_toataScoala->setStyleSheet(u"font-weight:600;"_s);
    // `toggled` is also emitted by setChecked, unlike `clicked`. That is why _deseneazaPanou
    // blocks this box's signals while it sets the check mark; without that a redraw could start
    // another one inside itself.
    connect(m_toataScoala, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.toataScoala = on;
        _arataPanou();
    });
    ss->addWidget(m_toataScoala);
    m_subtitluScoala = kit::textSimplu(QString(), m_sectiuneScoala, kStilNota);
    ss->addWidget(m_subtitluScoala);
    pl->addWidget(m_sectiuneScoala);

    m_etichetaClasa = kit::textSimplu(QString(), panou, kStilEticheta);
    pl->addWidget(m_etichetaClasa);
    m_claseLoading = new QProgressBar(panou);
    m_claseLoading->setObjectName(u"claseLoading"_s);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator without a percentage.
    m_claseLoading->setRange(0, 0);
    m_claseLoading->setTextVisible(false);
    m_claseLoading->setFixedHeight(4);
    pl->addWidget(m_claseLoading);
    m_faraCorigenti = kit::textSimplu(u"Nu există clase cu corigenți (1–2) în anul selectat."_s, panou,
                                      u"background:#FFF3E0;border:1px solid #FFB74D;border-radius:6px;padding:10px;"_s);
    m_faraCorigenti->setObjectName(u"faraCorigenti"_s);
    pl->addWidget(m_faraCorigenti);
    m_clasa = new QComboBox(panou);
    m_clasa->setObjectName(u"comboClasa"_s);
    m_clasa->setPlaceholderText(u"Selectează clasa"_s);
    m_clasa->setMinimumWidth(320);
    // `activated` comes from the user's choice and not from setCurrentIndex. The row number is
    // used directly as an index into claseInUz(), which holds because _umpleClase adds one row per
    // class in the same order and puts no heading row first.
    connect(m_clasa, &QComboBox::activated, this, [this](int index) {
        const QList<QJsonObject> &lista = m_stare.claseInUz();
        // The bounds are checked against the list in use now, which switches between all classes
        // and those with failed subjects depending on the report.
        if (index >= 0 && index < lista.size())
            m_stare.clasa = lista[index];
    });
    pl->addWidget(m_clasa, 0, Qt::AlignLeft);
    m_liniaUnitate = kit::textSimplu(QString(), panou, u"font-size:10.5pt;"_s);
    m_liniaUnitate->setObjectName(u"liniaUnitate"_s);
    pl->addWidget(kit::casetaCuPictograma(u"domain"_s, QColor(0x54, 0x6E, 0x7A), 20, m_liniaUnitate,
                                          kit::Suprafata::neutru));

    m_sectiuneCadre = new QWidget(panou);
    auto *sc = new QVBoxLayout(m_sectiuneCadre);
    sc->setContentsMargins(0, 6, 0, 0);
    sc->addWidget(kit::textSimplu(u"Analiză per cadru didactic (opțional)"_s, m_sectiuneCadre, kStilEticheta));
    m_cadreLoading = new QProgressBar(m_sectiuneCadre);
    m_cadreLoading->setObjectName(u"cadreLoading"_s);
    m_cadreLoading->setRange(0, 0);
    m_cadreLoading->setTextVisible(false);
    m_cadreLoading->setFixedHeight(4);
    sc->addWidget(m_cadreLoading);
    m_cadru = new QComboBox(m_sectiuneCadre);
    m_cadru->setObjectName(u"comboCadru"_s);
    m_cadru->setMinimumWidth(320);
    m_cadru->setMaximumWidth(460);
    // Keeps the box's size from following the longest name; together with the widths above it
    // stays between 320 and 460 pixels whatever the list holds.
    m_cadru->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_cadru, &QComboBox::activated, this, [this](int index) {
        // The first row carries no CNP and stands for the whole school, so choosing it clears the
        // teacher. The redraw after it is needed because the note under the box depends on this
        // choice.
        const QString cnp = m_cadru->itemData(index).toString();
        if (cnp.isEmpty())
            m_stare.cadru.reset();
        else
            m_stare.cadru = cnp;
        _arataPanou();
    });
    sc->addWidget(m_cadru, 0, Qt::AlignLeft);
    m_notaCadru = kit::textSimplu(QString(), m_sectiuneCadre, kStilNota);
    sc->addWidget(m_notaCadru);
    pl->addWidget(m_sectiuneCadre);

    m_sectiuneMoment = new QWidget(panou);
    auto *sm = new QVBoxLayout(m_sectiuneMoment);
    sm->setContentsMargins(0, 6, 0, 0);
    sm->addWidget(kit::textSimplu(u"Momentul situației"_s, m_sectiuneMoment, kStilEticheta));
    m_moment = new QButtonGroup(this);
    // The values "cursuri" and "an" are the ones _deseneazaPanou compares m_stare.moment with,
    // both to check a segment and to pick the explanation below.
    sm->addLayout(segmenteHub({{u"Final de cursuri"_s, u"momentCursuri"_s, u"cursuri"_s},
                               {u"Sfârșit de an"_s, u"momentAn"_s, u"an"_s}},
                              m_moment, m_sectiuneMoment, [this](const QString &moment) {
                                  m_stare.moment = moment;
                                  _arataPanou();
                              }));
    m_notaMoment = kit::textSimplu(QString(), m_sectiuneMoment, kStilNota);
    sm->addWidget(m_notaMoment);
    pl->addWidget(m_sectiuneMoment);

    m_sectiunePraguri = new QWidget(panou);
    auto *sp = new QVBoxLayout(m_sectiunePraguri);
    sp->setContentsMargins(0, 6, 0, 0);
    sp->addWidget(kit::textSimplu(u"Condiții (cumulative)"_s, m_sectiunePraguri, kStilEticheta));
    auto *campuri = new QHBoxLayout;
    // Builds one threshold column and returns its field, so both thresholds behave alike.
    // `memoreaza` receives a number when the text can be read as one; it updates the state for the
    // next request and the stored preference for the next opening.
    const auto camp = [this, campuri](const QString &eticheta, const QString &nota, const QString &nume,
                                      std::function<void(int)> memoreaza) {
        auto *col = new QVBoxLayout;
        col->addWidget(kit::textSimplu(eticheta, m_sectiunePraguri, u"font-size:10pt;"_s));
        auto *edit = new QLineEdit(m_sectiunePraguri);
        edit->setObjectName(nume);
        edit->setFixedWidth(110);
        // Runs on each edit, not on leaving the field: typing 12 stores 1 and then 12. The
        // callback is copied into the connection because `camp` has returned long before the user
        // types.
        connect(edit, &QLineEdit::textChanged, this, [memoreaza](const QString &text) {
            if (const std::optional<int> prag = BursaPrefs::citestePrag(text))
                memoreaza(*prag);
        });
        // A text that is no whole number keeps the last threshold: it is only marked, and the
        // report goes with the last one stored.
        new kit::VerificareCamp(edit, eticheta, [](const QString &text) {
            // An empty field gets no error text, so someone clearing it to type another number is
            // not warned halfway.
            return text.trimmed().isEmpty() || BursaPrefs::citestePrag(text) ? QString()
                                                                              : u"Introduceți un număr întreg, 0 sau mai mare."_s;
        });
        col->addWidget(edit);
        col->addWidget(kit::textSimplu(nota, m_sectiunePraguri, kStilNota));
        campuri->addLayout(col);
        return edit;
    };
    _ctrlPragCorig = camp(u"Corigențe"_s, u"exact"_s, u"pragCorig"_s, [this](int prag) {
        m_stare.pragCorig = prag;
        BursaPrefs::setPragCorig(prag);
    });
    _ctrlPragAbs = camp(u"Absențe nemot."_s, u"cel puțin"_s, u"pragAbs"_s, [this](int prag) {
        m_stare.pragAbs = prag;
        BursaPrefs::setPragAbs(prag);
    });
    campuri->addStretch();
    sp->addLayout(campuri);
    sp->addWidget(
        kit::textSimplu(u"Elevii cu EXACT atâtea corigențe ȘI cel puțin atâtea absențe nemotivate. Valorile se "
                        u"memorează local până la o nouă modificare."_s,
                        m_sectiunePraguri, kStilNota));
    pl->addWidget(m_sectiunePraguri);

    pl->addWidget(kit::textSimplu(u"Format"_s, panou, kStilEticheta));
    // This line and the format section below exclude each other: the selected report's doarPdf
    // decides which of the two is visible.
    m_doarPdf = new QLabel(panou);
    m_doarPdf->setObjectName(u"doarPdf"_s);
    m_doarPdf->setText(u"Document oficial — doar PDF"_s);
    pl->addWidget(kit::cuPictograma(u"picture_as_pdf"_s, QColor(0xD3, 0x2F, 0x2F), 20, m_doarPdf));
    m_sectiuneFormat = new QWidget(panou);
    auto *sf = new QVBoxLayout(m_sectiuneFormat);
    sf->setContentsMargins(0, 0, 0, 0);
    m_format = new QButtonGroup(this);
    sf->addLayout(segmenteHub({{u"Excel"_s, u"formatXlsx"_s, u"xlsx"_s}, {u"PDF"_s, u"formatPdf"_s, u"pdf"_s}}, m_format,
                              m_sectiuneFormat, [this](const QString &format) {
                                  m_stare.format = format;
                                  _arataPanou();
                              }));
    sf->addWidget(
        kit::textSimplu(u"Excel: date și note ca valori reale → respectă setările regionale (RO: 06.06.2026, 9,50) "
                        u"și permite filtre/sortări."_s,
                        m_sectiuneFormat, kStilNota));
    pl->addWidget(m_sectiuneFormat);
    pl->addStretch(1);

    auto *subsol = new QFrame(exterior);
    subsol->setObjectName(u"subsolRaport"_s);
    kit::suprafata(subsol, kit::Suprafata::alb);
    auto *fl = new QHBoxLayout(subsol);
    fl->setContentsMargins(24, 10, 24, 10);
    m_genereaza = new QPushButton(subsol);
    m_genereaza->setObjectName(u"genereaza"_s);
    m_genereaza->setFixedHeight(46);
    connect(m_genereaza, &QPushButton::clicked, this, &RapoarteSecretarScreen::_genereazaApasat);
    fl->addWidget(m_genereaza, 1);
    auto *iesire = new QPushButton(u"Ieșire"_s, subsol);
    iesire->setObjectName(u"iesireEcran"_s);
    iesire->setFixedHeight(46);
    kit::ton(iesire, kit::Ton::secundar);
    iesire->setStyleSheet(u"QPushButton{font-size:11pt;}"_s);
    kit::laIesire(iesire);
    fl->addWidget(iesire);
    el->addWidget(subsol);
    return exterior;
}

// Draws the tiles and the panel together, for when another report is selected. A changed option
// needs just _arataPanou, since the tiles do not depend on it.
void RapoarteSecretarScreen::_arata()
{
    _arataSelectia();
    _arataPanou();
}

// The way to redraw the panel after any change of state. Calling _deseneazaPanou directly would
// skip the handling of the focus around it.
void RapoarteSecretarScreen::_arataPanou()
{
    // Disabling the pressed generate button would hand the focus on to "Ieșire": the screen
    // keeps it while the report runs and gives it back to the button after.
    m_locFocus->inainte();
    _deseneazaPanou();
    m_locFocus->dupa(m_stare.generating);
}

// Sets the whole panel from m_stare and the selected report, whatever it showed before, so callers
// change the state first and then redraw. It runs often and must not cause changes of state
// itself.
void RapoarteSecretarScreen::_deseneazaPanou()
{
    const _Raport &r = m_stare.raportSelectat();
    const bool scoala = m_stare.scoala();
    const bool corigente = m_stare.corigente();
    // The title was created as a child of the panel, so its parent is the widget in which the
    // segment buttons are looked up below.
    QWidget *panou = m_titlu->parentWidget();

    m_badge->setPixmap(kit::pixmapPictograma(r.pictograma, r.culoare, 26));
    m_badge->setFixedSize(46, 46);
    m_badge->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(m_badge, r.culoare, 46, false);
    m_titlu->setText(r.titlu);
    m_descriere->setText(r.descriere);
    kit::suprafataInCuloare(m_descriere, QColor(r.culoare));
    m_descriere->setStyleSheet(u"padding:10px;font-size:10.5pt;"_s);
    m_notaFinal->setVisible(r.grup == u"final");

    // The whole-school box is offered just for reports that can be made both ways; for the others
    // the report's own domain settles it.
    m_sectiuneScoala->setVisible(r.domeniu == u"ambele");
    {
        // Without the blocker setChecked would emit `toggled` when the value differs, and its
        // handler would redraw the panel in the middle of this drawing.
        const QSignalBlocker blocat(m_toataScoala);
        m_toataScoala->setChecked(m_stare.toataScoala);
    }
    m_toataScoala->setText(corigente ? u"Toate clasele cu corigenți (într-un fișier)"_s
                                     : u"Toată școala (toate clasele într-un fișier)"_s);
    m_subtitluScoala->setText(corigente ? u"Catalogul cuprinde toate clasele care au corigenți, grupate I→XIII."_s
                                        : u"Adaugă coloana „Clasa\" și pune toți elevii la un loc, cu filtre."_s);

    // Of the busy bar, the notice, the class box and the unit line, exactly one is shown. A
    // whole-school report shows the line; otherwise loading shows the bar, a failed-subjects
    // report with an empty list shows the notice, and the rest show the box. For example, a class
    // report with its list loaded gives scoala false and incarca false, so the box appears.
    const bool incarca = m_stare.claseInUzLoading();
    m_etichetaClasa->setVisible(!scoala);
    m_etichetaClasa->setText(corigente ? u"Clasa (doar cele cu corigenți)"_s : u"Clasa"_s);
    m_claseLoading->setVisible(!scoala && incarca);
    m_faraCorigenti->setVisible(!scoala && !incarca && corigente && m_stare.claseCorig.isEmpty());
    m_clasa->setVisible(!scoala && !incarca && !(corigente && m_stare.claseCorig.isEmpty()));
    _umpleClase();
    m_liniaUnitate->setVisible(scoala);
    // The count is the size of the list of all classes, so it follows what _loadClase has brought.
    m_liniaUnitate->setText(u"Raport pe toată unitatea ("_s + QString::number(m_stare.clase.size())
                            + u" clase)  •  An: "_s + anScolarProvider().state().labelSelectat());

    // The teacher section belongs to this one report key. Its loading bar and its box swap places
    // while the teachers are on their way.
    const bool ritm = r.cheie == u"ritmicitate";
    m_sectiuneCadre->setVisible(ritm);
    m_cadreLoading->setVisible(ritm && m_stare.cadreLoading);
    m_cadru->setVisible(ritm && !m_stare.cadreLoading);
    _umpleCadre();
    m_notaCadru->setText(m_stare.cadru ? u"Se va genera ANALIZA cadrului selectat (per clasă × disciplină) cu grafice "
                                         u"și verdicte."_s
                                       : u"Selectează un cadru pentru o analiză individuală cu grafice (note pe modul, "
                                         u"ritm, scor, alerte)."_s);

    m_sectiuneMoment->setVisible(r.cuMoment);
    // The lookup is by the object names given in _buildPanou and the result is used unchecked, so
    // the names must match. The group ignores unchecking its checked button; going from "cursuri"
    // to "an", the first call does nothing and the second checks "an", which releases the other.
    panou->findChild<QPushButton *>(u"momentCursuri"_s)->setChecked(m_stare.moment == u"cursuri");
    panou->findChild<QPushButton *>(u"momentAn"_s)->setChecked(m_stare.moment == u"an");
    m_notaMoment->setText(m_stare.moment == u"an"
                              ? u"Sfârșit de an: după corigențe — corigenții deveniți promovați (au luat) sau repetenți "
                                u"(au picat / nu s-au prezentat)."_s
                              : u"Final de cursuri: elevii cu 1–2 medii sub 5 apar ca CORIGENȚI (înainte de examenele de "
                                u"corigență)."_s);

    m_sectiunePraguri->setVisible(r.cuPraguri);

    m_doarPdf->setVisible(r.doarPdf);
    m_sectiuneFormat->setVisible(!r.doarPdf);
    // Any format other than "pdf" is drawn as Excel, so one of the two segments is checked
    // whatever the state holds.
    panou->findChild<QPushButton *>(u"formatXlsx"_s)->setChecked(m_stare.format != u"pdf");
    panou->findChild<QPushButton *>(u"formatPdf"_s)->setChecked(m_stare.format == u"pdf");

    const bool pdf = m_stare.format == u"pdf";
    // The button is disabled for the length of a run, and _genereazaApasat tests the same flag, so
    // a second report cannot start over the first.
    m_genereaza->setEnabled(!m_stare.generating);
    m_genereaza->setText(m_stare.generating ? u"Se generează..."_s : u"Generează și descarcă"_s);
    kit::inelInButon(m_genereaza, m_stare.generating, 18, Qt::white);
    // The icon is put back when no report is running; during a run the button shows the progress
    // ring instead.
    if (!m_stare.generating)
        m_genereaza->setIcon(kit::pictograma(pdf ? u"picture_as_pdf"_s : u"download"_s, Qt::white, 20));
    kit::butonInCuloare(m_genereaza, QColor(r.culoare));
    m_genereaza->setStyleSheet(u"font-size:12pt;"_s);

    m_progres->setText(m_stare.progres);
    // Sized again before it is shown, since the body may have changed since the last resize of the
    // screen, then raised above its siblings so that it covers them.
    m_strat->setGeometry(m_corp->rect());
    m_strat->setVisible(m_stare.generating);
    m_strat->raise();
}

// Refills the box from the list in use and finds the chosen class again. With the signals blocked,
// clearing and adding rows is not reported as a change of selection.
void RapoarteSecretarScreen::_umpleClase()
{
    const QSignalBlocker blocat(m_clasa);
    m_clasa->clear();
    const bool corigente = m_stare.corigente();
    // Stays -1 when the chosen class is not in this list or none is chosen; the box then shows its
    // placeholder text.
    int ales = -1;
    const QList<QJsonObject> &lista = m_stare.claseInUz();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject &c = lista[i];
        QString text = json::text(c, u"denumire_clasa");
        if (corigente) {
            // The failed-subjects list adds the number of pupils to the name, such as "(3
            // corigenți)"; a missing number is written as 0.
            const QString numar = json::text(c, u"nr_corigenti");
            text += u"  ("_s + (numar.isEmpty() ? u"0"_s : numar) + u" corigenți)"_s;
        }
        m_clasa->addItem(text);
        // Classes are matched by their identifier, not by position or name, because the two lists
        // hold different objects and the same class can stand on different rows.
        if (m_stare.clasa && json::text(*m_stare.clasa, u"id_clasa_siiir") == json::text(c, u"id_clasa_siiir"))
            ales = static_cast<int>(i);
    }
    m_clasa->setCurrentIndex(ales);
}

// Refills the teachers' box under a first row that means the whole school. Each teacher's row
// carries the CNP as its data, which is what the state stores and what finds the row again.
void RapoarteSecretarScreen::_umpleCadre()
{
    const QSignalBlocker blocat(m_cadru);
    m_cadru->clear();
    m_cadru->addItem(u"— Toți (sumar pe școală) —"_s, QString());
    for (const QJsonObject &c : m_stare.cadre) {
        const QString nume = json::text(c, u"nume");
        // Names of up to 48 characters stay whole. One of 49 is cut to its first 47 plus the
        // ellipsis, so no row is longer than 48.
        m_cadru->addItem(nume.size() > 48 ? nume.left(47) + u'…' : nume, json::text(c, u"cnp"));
    }
    // findData gives -1 for a teacher who is not in the list, for instance before the list has
    // arrived; the first row is shown then.
    const int ales = m_stare.cadru ? m_cadru->findData(*m_stare.cadru) : 0;
    m_cadru->setCurrentIndex(ales < 0 ? 0 : ales);
}

// ---- the list of reports

void RapoarteSecretarScreen::_arataLista()
{
    // Appends the groups, the request tile and a closing stretch without clearing what is there.
    // It is meant to run once, from the constructor; a second call would double the list.
    QWidget *interior = m_lista->parentWidget();
    for (const _Grup &g : grupuri())
        m_lista->addWidget(_buildGrup(g, interior));
    m_lista->addWidget(_buildCereRaport(interior));
    m_lista->addStretch(1);
}

// Makes a group's tinted heading and, under it, the tiles of the reports that name this group. The
// reports keep the order of the catalogue.
QWidget *RapoarteSecretarScreen::_buildGrup(const _Grup &grup, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *antet = new QFrame(w);
    antet->setObjectName(u"antetGrup"_s);
    // The selector names this one frame. QLabel derives from QFrame, so a plain QFrame rule would
    // also tint the labels inside, one tint over another.
    antet->setStyleSheet(u"QFrame#antetGrup{background:%1;}"_s.arg(nuantaHub(grup.culoare, 0.08)));
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(antet);
    icon->setPixmap(kit::pixmapPictograma(grup.pictograma, grup.culoare, 22));
    al->addWidget(icon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(
        kit::textSimplu(grup.titlu, antet, u"font-weight:bold;font-size:11pt;color:%1;"_s.arg(grup.culoare.name())));
    texte->addWidget(kit::textSimplu(grup.descriere, antet, u"color:#757575;font-size:8.5pt;"_s));
    al->addLayout(texte, 1);
    l->addWidget(antet);
    // A report is placed by comparing its group with the group's key, so a catalogue entry whose
    // group matches none of the groups gets no tile.
    for (const _Raport &r : catalog())
        if (r.grup == grup.cheie)
            l->addWidget(_buildReportTile(r, w));
    auto *linie = kit::linieSeparare(w);
    l->addWidget(linie);
    return w;
}

QWidget *RapoarteSecretarScreen::_buildReportTile(const _Raport &raport, QWidget *parent)
{
    auto *tile = new kit::CardClic(parent);
    tile->setObjectName(u"tile"_s);
    // The tile carries its report's key as a property, from which _arataSelectia finds the report
    // again when it restyles the list.
    tile->setProperty("cheie", raport.cheie);
    tile->setCursor(Qt::PointingHandCursor);
    auto *l = new QHBoxLayout(tile);
    l->setContentsMargins(12, 8, 12, 8);
    l->addWidget(badgeHub(raport.pictograma, raport.culoare, 34, tile));
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    auto *titlu = kit::textSimplu(raport.titlu, tile);
    titlu->setObjectName(u"titluTile"_s);
    texte->addWidget(titlu);
    if (raport.domeniu == u"scoala")
        texte->addWidget(kit::textSimplu(u"toată școala"_s, tile, u"color:#9E9E9E;font-size:8.5pt;"_s));
    l->addLayout(texte, 1);
    auto *semn = new QLabel(tile);
    semn->setObjectName(u"semnTile"_s);
    // The sign is chosen once: an arrow for a report with its own screen, a check for one made in
    // the panel. Whether it is visible is decided later, in _arataSelectia.
    if (raport.deschideEcran)
        semn->setPixmap(kit::pixmapPictograma(u"open_in_new"_s, QColor(0x9E, 0x9E, 0x9E), 18));
    else
        semn->setPixmap(kit::pixmapPictograma(u"check_circle"_s, raport.culoare, 20));
    l->addWidget(semn);
    const QString cheie = raport.cheie;
    tile->onClick = [this, cheie] { _tap(cheie); };
    return tile;
}

// Restyles the existing tiles instead of rebuilding them. They are found by the object name
// "tile", which leaves out the request tile with its own name and fixed style.
void RapoarteSecretarScreen::_arataSelectia()
{
    for (auto *tile : m_lista->parentWidget()->findChildren<kit::CardClic *>(u"tile"_s)) {
        // The key was set from the catalogue in _buildReportTile, so the report is expected to be
        // found and is used without a null check.
        const _Raport *r = raport(tile->property("cheie").toString());
        // A report that opens its own screen is not drawn as selected, since tapping it leaves the
        // panel's report as it was.
        const bool ales = !r->deschideEcran && r->cheie == m_stare.raport;
        tile->setProperty("selectat", ales);
        // In style sheets a class inside a namespace is written with -- in place of ::, so
        // kit--CardClic means kit::CardClic. The rule breaks if the class is renamed or moved.
        tile->setStyleSheet(ales ? u"kit--CardClic{background:%1;border-left:4px solid %2;}"_s.arg(
                                       nuantaHub(r->culoare, 0.12), r->culoare.name())
                                 : u"kit--CardClic{background:white;}kit--CardClic:hover{background:#F5F5F5;}"_s);
        tile->findChild<QLabel *>(u"titluTile"_s)
            ->setStyleSheet(u"font-weight:bold;font-size:10.5pt;color:%1;"_s.arg(ales ? r->culoare.name()
                                                                                      : u"#212121"_s));
        // A selected report shows its check mark; one with its own screen keeps its arrow all the
        // time.
        tile->findChild<QLabel *>(u"semnTile"_s)->setVisible(ales || r->deschideEcran);
    }
}

QWidget *RapoarteSecretarScreen::_buildCereRaport(QWidget *parent)
{
    auto *tile = new kit::CardClic(parent);
    tile->setObjectName(u"cereRaport"_s);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(u"kit--CardClic{background:#FAFAFA;}kit--CardClic:hover{background:#F0F0F0;}"_s);
    auto *l = new QHBoxLayout(tile);
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(badgeHub(u"add_comment"_s, QColor(0x00, 0x79, 0x6B), 34, tile));
    auto *texte = new QVBoxLayout;
    texte->addWidget(kit::textSimplu(u"Ai nevoie de alt raport?"_s, tile, u"font-weight:bold;font-size:10.5pt;"_s));
    texte->addWidget(kit::textSimplu(u"Cere-ne tipul de raport de care ai nevoie — îl adăugăm."_s, tile,
                                     u"color:#757575;font-size:9pt;"_s));
    l->addLayout(texte, 1);
    auto *chevron = new QLabel(tile);
    chevron->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, QColor(0x9E, 0x9E, 0x9E), 22));
    l->addWidget(chevron);
    tile->onClick = [this] { _cereRaport(); };
    return tile;
}

// ---- taps and requests

void RapoarteSecretarScreen::_tap(const QString &cheie)
{
    const _Raport *r = raport(cheie);
    if (!r)
        return;
    // The state stays untouched here, so on the way back the panel still shows the report and
    // options chosen before.
    if (r->deschideEcran) {
        rapoarte_ecrane::deschide(cheie);
        return;
    }
    // selecteaza updates the state and tells what this report still lacks. Drawing comes before
    // the request, so the tap has a visible effect at once and does not wait for the reply.
    const DeIncarcat urmeaza = selecteaza(m_stare, cheie);
    _arata();
    if (urmeaza == DeIncarcat::Cadre)
        _ensureCadre();
    else if (urmeaza == DeIncarcat::ClaseCorig)
        _ensureClaseCorig();
}

void RapoarteSecretarScreen::_cereRaport()
{
    TrimiteMesajDialog::Options options;
    options.dinCadre = false;
    options.mesaj = u"Cerere raport nou (Rapoarte secretar):\n\nDescrieți raportul de care aveți nevoie (ce coloane, pe "
                    u"ce perioadă, pe clasă sau pe toată școala):\n\n"_s;
    auto *dialog = new TrimiteMesajDialog(options, this);
    // open() returns at once, so the dialog is made on the heap and deletes itself when closed. A
    // local dialog would be gone as soon as this method ended.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(u"trimiteMesajDialog"_s);
    dialog->open();
}

// Brings the stored thresholds into the state and into the two fields, so both agree from the
// start.
void RapoarteSecretarScreen::_loadPraguriBursa()
{
    m_stare.pragCorig = BursaPrefs::getPragCorig();
    m_stare.pragAbs = BursaPrefs::getPragAbs();
    // setText emits `textChanged`, whose handler would write the values just read straight back to
    // the preferences. The blockers hold until the method ends.
    const QSignalBlocker a(_ctrlPragCorig);
    const QSignalBlocker b(_ctrlPragAbs);
    _ctrlPragCorig->setText(QString::number(m_stare.pragCorig));
    _ctrlPragAbs->setText(QString::number(m_stare.pragAbs));
}

// Loads the classes of the selected year. The reply is gathered in local variables and moved into
// the state after the check that the screen still exists.
QCoro::Task<> RapoarteSecretarScreen::_loadClase()
{
    QPointer<RapoarteSecretarScreen> self(this);
    m_stare.claseLoading = true;
    QList<QJsonObject> clase;
    QString eroare;
    try {
        const QJsonArray primite = co_await ApiService::instance().getClase(anScolarProvider().state().idSelectat);
        for (const QJsonValue &c : primite)
            clase.append(c.toObject());
    } catch (const std::exception &e) {
        // The failure is kept as text and reported after the common steps below, so the loading
        // flag is cleared and the panel redrawn in both cases.
        eroare = mesajEroare(e);
    }
    // The page may be closed during the wait. `self` is then null, and touching any member, even
    // the flag, would use a destroyed object.
    if (!self)
        co_return;
    m_stare.claseLoading = false;
    // A failed load leaves the earlier list in place instead of emptying it.
    if (eroare.isEmpty())
        m_stare.clase = clase;
    _arataPanou();
    if (!eroare.isEmpty())
        _snack(u"Eroare încărcare clase: "_s + eroare, kRosu);
}

QCoro::Task<> RapoarteSecretarScreen::_ensureClaseCorig()
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // Nothing is requested when the list is present, on its way, or there is no session to take
    // the county and unit from. After a failure the loaded flag is still false, so a later call
    // tries again.
    if (m_stare.claseCorigLoaded || m_stare.claseCorigLoading || !sesiune)
        co_return;
    auto cerere = ApiService::instance().getCorigenteClase(anScolarProvider().state().idSelectat, sesiune->idJudet,
                                                           sesiune->idUnitate);
    auto sarcina = _incarcaPanou(std::move(cerere), &m_stare.claseCorigLoading, [this](QList<QJsonObject> primite) {
        QList<QJsonObject> clase;
        // The reply names the fields differently. They are renamed to those of the general class
        // list, so _umpleClase and the choice of a class can treat both lists alike.
        for (const QJsonObject &c : primite)
            clase.append(QJsonObject{{u"id_clasa_siiir"_s, c.value(u"cod"_s)},
                                     {u"denumire_clasa"_s, c.value(u"denumire"_s)},
                                     {u"nr_corigenti"_s, c.value(u"nr_corigenti"_s)}});
        m_stare.claseCorig = clase;
        // Set on success even if the list is empty: an empty answer is a valid one and leads to
        // the notice instead of another request.
        m_stare.claseCorigLoaded = true;
    }, u"Eroare încărcare clase cu corigenți: "_s);
    // The screen's members are not used after this wait, so there is no check of its existence
    // here; _incarcaPanou does its own.
    co_await std::move(sarcina);
}

QCoro::Task<> RapoarteSecretarScreen::_ensureCadre()
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // The same rule as for the classes with failed subjects: one successful load serves the
    // screen, a running one is not doubled, and a failed one may be repeated.
    if (m_stare.cadreLoaded || m_stare.cadreLoading || !sesiune)
        co_return;
    auto cerere = ApiService::instance().getRapoarteCadre(anScolarProvider().state().idSelectat, sesiune->idJudet,
                                                          sesiune->idUnitate);
    auto sarcina = _incarcaPanou(std::move(cerere), &m_stare.cadreLoading, [this](QList<QJsonObject> primite) {
        // Stored as received, since _umpleCadre reads the reply's own fields "nume" and "cnp".
        m_stare.cadre = std::move(primite);
        m_stare.cadreLoaded = true;
    }, u"Eroare încărcare cadre: "_s);
    co_await std::move(sarcina);
}

// The shared course of both on-demand loads: raise the flag, draw, wait, lower the flag, hand over
// the data, draw again, report a failure. The request, callback and text are taken by value
// because references could dangle across the wait. `seIncarca` points into this screen's state, so
// it is valid as long as the screen is.
QCoro::Task<> RapoarteSecretarScreen::_incarcaPanou(QCoro::Task<QList<QJsonObject>> cerere, bool *seIncarca,
                                                    std::function<void(QList<QJsonObject>)> primeste,
                                                    QString textEroare)
{
    QPointer<RapoarteSecretarScreen> self(this);
    *seIncarca = true;
    // Drawn before the wait so the busy bar shows. The flag is already up by then, and a second
    // tap meanwhile is turned away by the caller's guard.
    _arataPanou();
    QList<QJsonObject> primite;
    QString eroare;
    try {
        primite = co_await std::move(cerere);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    // Comes before both the flag and `primeste`, because the pointer and the callback reach into
    // the screen.
    if (!self)
        co_return;
    *seIncarca = false;
    // The callback runs on success alone, and before the redraw, which then already shows the new
    // list.
    if (eroare.isEmpty())
        primeste(std::move(primite));
    _arataPanou();
    if (!eroare.isEmpty())
        _snack(textEroare + eroare, kRosu);
}

// The flag is tested here as well as in the button's enabled state. _genereaza raises it before
// its first wait, so a further press finds it set.
void RapoarteSecretarScreen::_genereazaApasat()
{
    if (!m_stare.generating)
        kit::ruleazaFundal(_genereaza());
}

// Makes the report from the state as it was when the button was pressed, saves it, and then opens
// and announces it if the screen is still there and visible.
QCoro::Task<> RapoarteSecretarScreen::_genereaza()
{
    QPointer<RapoarteSecretarScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    const int idAn = anScolarProvider().state().idSelectat;
    // pregateste either gives a request or says why not, with the message's colour. It must refuse
    // when there is no session, because `sesiune` is dereferenced below without another check.
    const Pregatire pregatire = pregateste(m_stare, sesiune.has_value(), idAn);
    if (!pregatire.cerere) {
        _snack(pregatire.mesaj, pregatire.culoare);
        co_return;
    }
    // The request is a copy, and the year was read above, so changes made during the wait do not
    // affect the report or its file name.
    const CerereRaport cerere = *pregatire.cerere;
    m_stare.generating = true;
    m_stare.progres = u"Se generează raportul..."_s;
    _arataPanou();
    // The file is written even when the screen closes meanwhile; only the messages need it.
    const std::function<bool(const QString &, QString *)> deschizatorAles = deschizator;
    QString mesaj;
    QColor culoare;
    QString cale;
    try {
        const QByteArray bytes = co_await ApiService::instance().getRaportBytes(
            cerere.format, idAn, sesiune->idJudet, sesiune->idUnitate, cerere.pragAbs, cerere.pragCorig,
            cerere.cheie, cerere.optiuni);
        // A reply can arrive without being a usable report. It is checked before saving, so in
        // that case a message is shown and no file is written.
        const VerificareBytes verificare = verificaBytes(bytes);
        if (!verificare.bun) {
            mesaj = verificare.mesaj;
            culoare = verificare.culoare;
        } else {
            cale = QDir(platform::downloadsMadeOrTemporaryFolder()).filePath(cerere.numeFisier);
            platform::saveToFile(cale, bytes);
        }
    } catch (const std::exception &e) {
        // Catches failures of the request and of the saving alike, so both end in the same message
        // and the state below is reset in either case.
        mesaj = u"Eroare generare raport: "_s + mesajEroare(e);
        culoare = kRosu;
    }
    if (!self)
        co_return;
    // Reset before any message, for success and failure alike; left raised, the flag would keep
    // the layer up and the button disabled.
    m_stare.generating = false;
    m_stare.progres.clear();
    _arataPanou();
    // A text here means the report was refused or failed. Past this point `cale` names a file that
    // has been written.
    if (!mesaj.isEmpty()) {
        _snack(mesaj, culoare);
        co_return;
    }
    // With another page on top the file stays saved, but it is neither opened nor announced.
    if (!isVisible())
        co_return;
    kit::deschideSiAnunta(this, cale,
                          {.text = u"Raport salvat: "_s + cerere.numeFisier,
                           .fond = kVerde,
                           .nedeschis = u"Salvat în "_s + platform::nativeFolderPath(cale)
                                        + u". Deschide-l manual dacă nu s-a deschis."_s,
                           .fondNedeschis = kGriAlbastru,
                           .deschizator = rapoarte_ecrane::faraMotiv(deschizatorAles)});
}
