/*
 * Moves a four-page stack between busy, error, empty and list as loads start and finish. A load
 * runs in _loadData, which writes its outcome into m_stare and then calls _deseneaza, where the
 * page is chosen from that state. Drawing also rebuilds m_membruRand, which leads from a clicked
 * row back to a place in m_stare.membri, so the members, the rows and the map have to change
 * together. A save in the members editor comes back as a signal that starts the same reload, while
 * the pupil's own screen is handed the lists already loaded.
 */
#include "screens/cadre/grupa_detail_screen.h"

#include "widgets/pictograme.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/grupa_detail_logic.h"
#include "core/cadre/grupe_virtuale_logic.h"
#include "core/cadre/lista_cu_note.h"
#include "screens/cadre/elev_ui.h"
#include "screens/cadre/grupa_membri_editor_screen.h"
#include "screens/cadre/grupe_ui.h"
#include "screens/cadre/home_cadre_state.h"
#include "screens/cadre/student_detail_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/deschide_pagina.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace grupe_ui;

namespace {

// The values are used as stack indexes, so they must follow the order of the addWidget calls in
// the constructor: busy 0, error 1, empty 2, list 3.
enum PaginaGrupaDetail { IncarcareGrupa, EroareGrupa, GolGrupa, ListaGrupa };   // the first two as grupe_ui expects them

} // namespace

GrupaDetailScreen::GrupaDetailScreen(GrupaVirtuala grupa, QWidget *parent) : QWidget(parent), m_grupa(std::move(grupa))
{
    setObjectName(u"grupaDetailScreen"_s);
    // Reads m_grupa and not the parameter, which the initialiser list has already moved from.
    const kit::BaraEcran bara = kit::baraEcran(u"Grupa: "_s + m_grupa.nume, this);
    auto *icoana = new QLabel(bara.bara);
    icoana->setPixmap(kit::pixmapPictograma(u"groups"_s, Qt::white, 24));
    // Inserting at the title's own index pushes the title one place on, so the icon stands before
    // it.
    bara.layout->insertWidget(bara.layout->indexOf(bara.titlu), icoana);
    QToolButton *membri = kit::butonBaraPictograma(u"group_add"_s, u"Adaugă / scoate elevi"_s, u"editeazaMembri"_s, bara.bara);
    connect(membri, &QToolButton::clicked, this, &GrupaDetailScreen::editeazaMembri);
    bara.layout->addWidget(membri);
    QToolButton *reload = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reload, &QToolButton::clicked, this, &GrupaDetailScreen::reincarca);
    bara.layout->addWidget(reload);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaInel(m_stack, u"Se încarcă elevii grupei..."_s));
    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    m_eroare = eroare.text;
    kit::ton(m_eroare, kit::Ton::eroare);
    connect(eroare.reincearca, &QPushButton::clicked, this, &GrupaDetailScreen::reincarca);
    m_stack->addWidget(eroare.pagina);

    auto *gol = new QWidget(m_stack);
    auto *gl = new QVBoxLayout(gol);
    gl->addStretch();
    QLabel *faraElevi = eticheta(u"Grupa nu are încă elevi."_s, gol);
    faraElevi->setObjectName(u"gol"_s);
    gl->addWidget(faraElevi, 0, Qt::AlignCenter);
    auto *alege = new QPushButton(kit::pictograma(u"group_add"_s, Qt::white, 18), u"Alege elevii"_s, gol);
    alege->setObjectName(u"alegeElevii"_s);
    kit::varianta(alege, kit::Varianta::succes);
    connect(alege, &QPushButton::clicked, this, &GrupaDetailScreen::editeazaMembri);
    gl->addWidget(alege, 0, Qt::AlignCenter);
    gl->addStretch();
    m_stack->addWidget(gol);

    auto *pagina = new QWidget(m_stack);
    auto *pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(16, 12, 16, 0);
    m_linieSus = eticheta(QString(), pagina, 9, false, u"grey"_s);
    m_linieSus->setObjectName(u"linieSus"_s);
    pl->addWidget(m_linieSus);
    m_lista = new kit::ListaCarduri(pagina);
    m_lista->setObjectName(u"listaMembri"_s);
    m_lista->setAccessibleName(u"Elevii grupei"_s);
    // A row outside the map gives -1, the same value a class heading holds, so one test turns both
    // away. A disabled pupil's row is refused here as well, since the list may still report a
    // click on it.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const int i = m_membruRand.value(rand, -1);
        if (i >= 0 && !grupa_detail::dezactivat(m_stare.membri.at(i)))
            _deschideElev(m_stare.membri.at(i));
    });
    // The action's name is ignored because _rand gives a row at most one action.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        const int i = m_membruRand.value(rand, -1);
        if (i < 0)
            return;
        // A copy, because the grades are shown by a coroutine that can outlast this call, and a
        // reload meanwhile replaces m_stare.membri.
        const Student elev = m_stare.membri.at(i).elev;
        kit::ruleazaFundal(_showStudentAllGrades(elev));
    });
    pl->addWidget(m_lista, 1);
    m_stack->addWidget(pagina);

    // Has to come last: the load draws the busy page before it first waits, and that drawing needs
    // the stack and its labels in place.
    reincarca();
}

void GrupaDetailScreen::reincarca()
{
    kit::ruleazaFundal(_loadData());
}

QCoro::Task<> GrupaDetailScreen::_loadData()
{
    // Taken before the wait so that the newest request wins: if refresh is pressed twice and the
    // first reply arrives last, that reply no longer matches and is dropped.
    const int cerere = m_cereri.urmatoarea();
    m_stare.loading = true;
    m_stare.eroare.reset();
    // Shows the busy page at once; the members of the previous load stay in m_stare meanwhile.
    _deseneaza();
    // The screen can be closed during the wait, so it is reached afterwards only through this
    // guarded pointer. The shared pointer below keeps the service alive for the same stretch, as
    // the task is given a plain reference to it.
    QPointer<GrupaDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();

    auto sarcina = cadre::cuDisciplineSiNote(*api, api->getGrupaMembri(m_grupa.id));
    cadre::ListaCuNote<GrupaMembru> date = co_await std::move(sarcina);

    // `self` is tested first because m_cereri belongs to the screen. An overtaken load leaves
    // `loading` as it is: the newer one has set it and will clear it.
    if (!self || !m_cereri.eUltima(cerere))
        co_return;
    // On failure the three lists keep what they held before; only the error is stored.
    if (date.eroare) {
        m_stare.eroare = date.eroare;
    } else {
        m_stare.membri = std::move(date.lista);
        m_stare.discipline = std::move(date.discipline);
        m_stare.note = std::move(date.note);
    }
    m_stare.loading = false;
    _deseneaza();
    Q_EMIT incarcat();
}

void GrupaDetailScreen::_deseneaza()
{
    // True means the busy or error page has been put up, and the rows and their map are left
    // untouched.
    if (kit::incarcareSauEroare(m_stack, m_stare.loading, m_stare.eroare, m_eroare))
        return;
    if (m_stare.membri.isEmpty()) {
        // Rows and map are emptied together, so that no row is left leading to a member who is
        // gone.
        m_lista->setRanduri({});
        m_membruRand.clear();
        m_stack->setCurrentIndex(GolGrupa);
        return;
    }
    m_linieSus->setText(grupa_detail::linieSus(m_grupa, m_stare.membri.size()));
    // Each model row's member (its place in `membri`), -1 for a class heading.
    QList<kit::RandCard> randuri;
    // Two pupils in one class and a third in another give the rows heading, 1, 2, heading, 3 and
    // the map -1, 0, 1, -1, 2; a click on row 4 then opens membri[2].
    m_membruRand.clear();
    const QList<grupa_detail::Rand> lista = grupa_detail::randuri(m_stare.membri);
    for (const grupa_detail::Rand &rand : lista) {
        // The heading comes with the first pupil below it in the same entry, so such an entry adds
        // two rows and must add two places to the map.
        if (rand.antet) {
            kit::RandCard antet;
            antet.titluSectiune = true;
            antet.icon = u"class"_s;
            antet.culoareTitlu = QColor(0xFF757575);
            antet.titlu = *rand.antet;
            randuri.append(antet);
            m_membruRand.append(-1);
        }
        randuri.append(_rand(rand.membru, rand.numar));
        // `numar` counts from 1 across the whole group, so less one it is the place in `membri`.
        // This holds only while randuri() numbers the pupils in the order of that list.
        m_membruRand.append(rand.numar - 1);
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_stack->setCurrentIndex(ListaGrupa);
}

kit::RandCard GrupaDetailScreen::_rand(const GrupaMembru &membru, int numar)
{
    const bool dezactivat = grupa_detail::dezactivat(membru);
    kit::RandCard r;
    r.id = membru.elev.id_elevi_siiir;
    r.insigna = QString::number(numar);
    r.fondInsigna = dezactivat ? QColor(0xFFFFDAD6) : QColor(0xFFE8F5E9);
    r.textInsigna = dezactivat ? QColor(kRosuEroare) : QColor(kVerdeInchis);
    r.titlu = membru.elev.displayName();
    r.titluTaiat = membru.elev.blocat;
    r.subtitlu = u"Clasa "_s + membru.clasa.nume_clasa;
    // The two reasons are tested apart, so a pupil with both gets two red lines; only a blocked
    // one has the name struck through.
    if (membru.elev.blocat)
        r.linii.append({u"Blocat de administrator"_s, QColor(kRosuEroare)});
    if (!membru.in_clasele_mele)
        r.linii.append({u"Nu mai predați la clasa acestui elev"_s, QColor(kRosuEroare)});
    // Without the action and the arrow the row offers nothing to open, in step with the click
    // handler, which refuses the same pupils.
    if (!dezactivat) {
        r.actiuni.append({u"vizualizareNote"_s, u"visibility"_s, u"Vizualizare note"_s, QColor(0xFF1565C0)});
        r.sageata = true;
    }
    return r;
}

// Takes the pupil by value so that the coroutine owns its copy across the wait.
QCoro::Task<> GrupaDetailScreen::_showStudentAllGrades(Student elev)
{
    QPointer<GrupaDetailScreen> self(this);
    const std::optional<QString> text = co_await elev_ui::arataToateNotele(
        this, elev.id_elevi_siiir, elev.displayName(), u"Nu există note înregistrate pentru acest elev."_s);
    // Nothing is sent when no text came back or the screen was closed in the meantime.
    if (self && text)
        Q_EMIT sumarAfisat(*text);
}

void GrupaDetailScreen::editeazaMembri()
{
    QPointer<GrupaDetailScreen> self(this);
    const GrupaVirtuala grupa = m_grupa;
    // The builder works from a copy of the group and a guarded pointer, so it does not depend on
    // this screen still being there when it runs.
    kit::deschide([self, grupa](QWidget *parent) -> QWidget * {
        auto *editor = new GrupaMembriEditorScreen(grupa, parent);
        // With the screen as receiver, the connection ends by itself if the screen is destroyed
        // before the editor.
        if (self)
            connect(editor, &GrupaMembriEditorScreen::salvat, self.data(), &GrupaDetailScreen::reincarca);
        return editor;
    });
}

void GrupaDetailScreen::_deschideElev(const GrupaMembru &membru)
{
    // Sent before the page is opened. The builder below then captures copies, so a later reload
    // here does not change the lists it passes on.
    Q_EMIT elevDeschis(membru.elev, membru.clasa, m_grupa.id_disciplina);
    // The pupil's own class: grades and absences land in its catalogue.
    kit::deschide([elev = membru.elev, clasa = membru.clasa, discipline = m_stare.discipline,
                        note = m_stare.note, implicita = m_grupa.id_disciplina](QWidget *parent) {
        return new StudentDetailScreen(elev, clasa, discipline, note, implicita, parent);
    });
}
