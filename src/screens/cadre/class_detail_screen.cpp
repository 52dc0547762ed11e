/*
 * Shows the pupils of one class as cards and opens a pupil's page, a pupil's grades or the class
 * statistics from them. _loadData fetches pupils, subjects and grades into m_stare, and _deseneaza
 * turns that state into one of the pages of m_stack, so the widgets hold no data of their own. Row
 * numbers sent by the list are indexes into m_stare.elevi, which is why a change to that list must
 * be followed by a redraw before control returns to the event loop.
 */
#include "screens/cadre/class_detail_screen.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/lista_cu_note.h"
#include "screens/cadre/elev_ui.h"
#include "screens/cadre/grupe_ui.h"
#include "screens/cadre/home_cadre_state.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/deschide_pagina.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Indexes into m_stack, so their order must match the order in which the constructor adds the
// pages.
enum Pagina { Incarcare, Eroare, Gol, Lista };

} // namespace

// The first load starts at the end of the constructor, because _deseneaza needs the stack, the
// error label and the list to exist.
ClassDetailScreen::ClassDetailScreen(ClassRoom clasa, QWidget *parent) : QWidget(parent), m_clasa(std::move(clasa))
{
    setObjectName(u"classDetailScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    const kit::BaraEcran bara = kit::baraEcran(u"Clasa "_s + m_clasa.nume_clasa, this);
    QWidget *bar = bara.bara;
    QHBoxLayout *barLayout = bara.layout;
    // An icon of the bar whose text is its tooltip.
    const auto butonBara = [this, bar, barLayout](const QString &nume, const QString &text, const QString &icon,
                                                  void (ClassDetailScreen::*apasat)()) {
        auto *b = new QToolButton(bar);
        b->setObjectName(nume);
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(kit::pictograma(icon, Qt::white, 22));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(b, &QToolButton::clicked, this, apasat);
        barLayout->addWidget(b);
    };
    butonBara(u"statistici"_s, u"Statistici clasă"_s, u"bar_chart"_s, &ClassDetailScreen::_deschideStatistici);
    butonBara(u"reincarca"_s, u"Reîncarcă"_s, u"refresh"_s, &ClassDetailScreen::reincarca);
    root->addWidget(bar);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);

    m_stack->addWidget(kit::paginaIncarcare(m_stack, u"Se încarcă elevii..."_s));

    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    m_eroare = eroare.text;
    connect(eroare.reincearca, &QPushButton::clicked, this, &ClassDetailScreen::reincarca);
    m_stack->addWidget(eroare.pagina);

    auto *gol = new QLabel(u"Nu sunt elevi în această clasă"_s, m_stack);
    gol->setObjectName(u"gol"_s);
    gol->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(gol);

    m_lista = new kit::ListaCarduri(m_stack);
    m_lista->setObjectName(u"listaElevi"_s);
    m_lista->setAccessibleName(u"Elevi"_s);
    m_lista->setContentsMargins(16, 16, 16, 100);
    // A blocked pupil has a row like the others, and this test is what keeps a click on it from
    // opening the page.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const Student &elev = m_stare.elevi.at(rand);
        if (!elev.blocat)
            _deschideElev(elev);
    });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        // The pupil is copied into the coroutine, so a reload that replaces m_stare.elevi during
        // the wait does not affect it. The lambda has no captures because it is gone before the
        // coroutine ends.
        [](QPointer<ClassDetailScreen> self, Student e) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_showStudentAllGrades(std::move(e));
            } catch (...) {
            }
        }(this, m_stare.elevi.at(rand));
    });
    m_stack->addWidget(m_lista);

    reincarca();
}

void ClassDetailScreen::reincarca()
{
    kit::ruleazaFundal(_loadData());
}

QCoro::Task<> ClassDetailScreen::_loadData()
{
    // Pressing refresh during a load starts a second one. The number taken here lets the earlier
    // answer be recognised and dropped, whichever arrives first.
    const int cerere = m_cereri.urmatoarea();
    m_stare.loading = true;
    m_stare.eroare.reset();
    // Draws the loading state before the request is sent. The earlier lists stay in m_stare
    // meanwhile.
    _deseneaza();
    QPointer<ClassDetailScreen> self(this);
    // The helper receives the service by reference, so this copy of the shared pointer keeps it
    // alive until the calls have finished.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();

    // The three calls run together; any failure drops the others' results.
    auto sarcina = cadre::cuDisciplineSiNote(*api, api->getStudents(m_clasa));
    cadre::ListaCuNote<Student> date = co_await std::move(sarcina);

    // A superseded load leaves without clearing `loading`, which by then belongs to the newer one.
    if (!self || !m_cereri.eUltima(cerere))
        co_return;
    // On an error the three lists keep their previous contents, and on success they are replaced
    // together, so pupils, subjects and grades come from the same load.
    if (date.eroare) {
        m_stare.eroare = date.eroare;
    } else {
        m_stare.elevi = std::move(date.lista);
        m_stare.discipline = std::move(date.discipline);
        m_stare.note = std::move(date.note);
    }
    m_stare.loading = false;
    _deseneaza();
}

void ClassDetailScreen::_deseneaza()
{
    // Loading and errors take precedence over the lists, which may still hold the pupils of an
    // earlier load.
    if (kit::incarcareSauEroare(m_stack, m_stare.loading, m_stare.eroare, m_eroare))
        return;
    if (m_stare.elevi.isEmpty()) {
        // Empties the hidden list as well, so it keeps no rows that have no pupil behind them.
        m_lista->setRanduri({});
        m_stack->setCurrentIndex(Gol);
        return;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.elevi.size());
    // The badge counts from 1 while the row index counts from 0: the pupil at index 0 shows "1".
    // Blocked pupils take a number too.
    for (int i = 0; i < m_stare.elevi.size(); ++i)
        randuri.append(_rand(m_stare.elevi.at(i), i + 1));
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_stack->setCurrentIndex(Lista);
}

kit::RandCard ClassDetailScreen::_rand(const Student &elev, int pozitie)
{
    kit::RandCard r;
    r.id = elev.id_elevi_siiir;
    r.insigna = QString::number(pozitie);
    r.titlu = elev.displayName();
    if (elev.blocat) {
        // Shown in its place, but not opened.
        r.fondInsigna = QColor(0xFFFFDAD6);
        r.textInsigna = QColor(0xFFBA1A1A);
        r.titluTaiat = true;
        r.subtitlu = u"Blocat de administrator"_s;
        r.culoareSubtitlu = QColor(0xFFBA1A1A);
    } else {
        // The grades action is added for unblocked pupils alone, and the actiune handler relies on
        // that, as it does not test `blocat` itself.
        r.actiuni.append({u"note"_s, u"visibility"_s, u"Vizualizare note"_s, QColor(0xFF1565C0)});
        r.sageata = true;
    }
    return r;
}

// The pupil is taken by value because the coroutine frame must own it across the wait. If no text
// comes back, sumarAfisat is not emitted.
QCoro::Task<> ClassDetailScreen::_showStudentAllGrades(Student elev)
{
    QPointer<ClassDetailScreen> self(this);
    const std::optional<QString> text = co_await elev_ui::arataToateNotele(
        this, elev.id_elevi_siiir, elev.displayName(), u"Nu există note înregistrate pentru acest elev."_s);
    if (self && text)
        Q_EMIT sumarAfisat(*text);
}

void ClassDetailScreen::_deschideElev(const Student &elev)
{
    Q_EMIT elevDeschis(elev);
    // The builder captures copies, so a later reload here does not change what the opened page was
    // given.
    kit::deschide([elev, clasa = m_clasa, discipline = m_stare.discipline, note = m_stare.note](QWidget *parent) {
        return new StudentDetailScreen(elev, clasa, discipline, note, std::nullopt, parent);
    });
}

void ClassDetailScreen::_deschideStatistici()
{
    // The bar's buttons work during loading too. Before the first load has succeeded the subject
    // list is empty, and both the signal and the page receive it that way.
    Q_EMIT statisticiDeschise(m_stare.discipline);
    kit::deschide([clasa = m_clasa, discipline = m_stare.discipline](QWidget *parent) {
        return new StatisticiClasaScreen(clasa, discipline, parent);
    });
}
