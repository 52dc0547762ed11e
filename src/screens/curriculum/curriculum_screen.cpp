/*
 * Runs the curriculum screen: a rail with two sections, reports by discipline and personal works,
 * above which a band holds the year and the chosen disciplines. _citeste loads the years and the
 * discipline tree and restores the stored choice, and _dupaPornire opens the picker when there is
 * none. A new choice is first written to the settings and only then put into m_stare. Changes of
 * section or disciplines end in _redeseneaza, which builds the page again from m_stare.
 */
#include "screens/curriculum/curriculum_screen.h"

#include "core/api_service.h"
#include "core/curriculum/discipline_alese.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "screens/curriculum/alege_discipline_dialog.h"
#include "screens/curriculum/curriculum_rapoarte.h"
#include "screens/mru/lucrari_an_ui.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/banda_an.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// setValue alone doesn't show whether the value reached storage; sync writes it out now, so the
// status checked next covers this write too.
bool scrieSetariCurriculum(const QString &cheie, const QStringList &valori)
{
    QSettings &setari = platform::appSettings();
    setari.setValue(cheie, valori);
    setari.sync();
    return setari.status() == QSettings::NoError;
}

} // namespace

CurriculumScreen::CurriculumScreen(QWidget *parent) : CurriculumScreen(Deps{}, parent) {}

CurriculumScreen::CurriculumScreen(Deps deps, QWidget *parent) : EcranLucrariAn(parent), m_deps(std::move(deps))
{
    setObjectName(u"curriculumScreen"_s);
    // A caller may supply its own writer through Deps; the application settings are used when it
    // gives none.
    if (!m_deps.scrieSetari)
        m_deps.scrieSetari = scrieSetariCurriculum;
    m_bara = new VeridanAppBar(titluSectiune(0) + u" — Curriculum"_s, this);
    auto *outer = kit::coloanaCuBara(this, m_bara);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(0);
    outer->addLayout(rand, 1);
    // The order of the entries matters: the row number is used directly as m_stare.sectiune, 0 for
    // reports and 1 for personal works.
    m_rail = rapoarte_ui::rail({{u"menu_book"_s, u"Rapoarte pe\ndiscipline"_s}, {u"assignment"_s, u"Lucrări\npersonale"_s}},
                               this);
    m_rail->setFixedWidth(120);
    // A list with no current row reports -1, which is ignored, as is a return to the section
    // already shown.
    connect(m_rail, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r != m_stare.sectiune)
            schimbaSectiunea(r);
    });
    rand->addWidget(m_rail);
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(0);
    rand->addLayout(m_layout, 1);
    _redeseneaza();
}

CurriculumScreen::~CurriculumScreen() = default;

CurriculumRapoartePanel *CurriculumScreen::panouRapoarte() const
{
    return m_rapoarte;
}

AlegeDisciplineDialog *CurriculumScreen::picker() const
{
    return m_picker;
}

QString CurriculumScreen::titluSectiune(int sectiune)
{
    return sectiune == 1 ? u"Lucrări personale"_s : u"Rapoarte pe discipline"_s;
}

// The key is made from the session's judetCod and utilizator, so the choice is stored per account.
// With no session both parts are empty strings.
QString CurriculumScreen::_cheiePref() const
{
    const std::optional<UserSession> &sesiune = authProvider().state().session;
    return discipline_alese::_cheiePref(sesiune ? sesiune->judetCod : QString(),
                                        sesiune ? sesiune->utilizator : QString());
}

QCoro::Task<> CurriculumScreen::_citeste()
{
    QPointer<CurriculumScreen> self(this);
    // Both at once, then both awaited.
    QCoro::Task<QList<QJsonObject>> cerereAni = ApiService::instance().mruAni();
    // A QCoro task starts running when it is called, so this request is already under way while
    // the first is awaited.
    QCoro::Task<QJsonObject> cerereDiscipline = ApiService::instance().curriculumDiscipline();
    QList<QJsonObject> ani = co_await std::move(cerereAni);
    const QJsonObject discipline = co_await std::move(cerereDiscipline);
    // The screen may have been closed during the waits, so no member is touched before this test.
    if (!self)
        co_return;
    ArboreDiscipline arbore(discipline);
    const QStringList stocate = platform::appSettings().value(_cheiePref()).toStringList();
    // Needs the tree, so it must come before arbore is moved into m_stare. The state is assigned
    // only after both replies, and a failed request leaves the previous one whole.
    QList<int> alese = discipline_alese::dinStocate(stocate, arbore);
    m_stare.an.seteazaAni(std::move(ani));
    m_stare.arbore = std::move(arbore);
    m_stare.alese = std::move(alese);
}

void CurriculumScreen::_dupaPornire()
{
    // The picker opens by itself only when there is a year to report on and no discipline chosen.
    // The zero timer lets the current work finish first, and is dropped if the screen is
    // destroyed.
    if (m_stare.pornit && !m_stare.an.fara() && m_stare.alese.isEmpty())
        QTimer::singleShot(0, this, [this] { _alegeDiscipline(); });
}

// Changes section only if _poatePleca agrees. By then a click has already moved the rail's
// highlight, so on a refusal the row is set back to the section still shown.
QCoro::Task<> CurriculumScreen::schimbaSectiunea(int sectiune)
{
    QPointer<CurriculumScreen> self(this);
    const bool poate = co_await _poatePleca();
    if (!self)
        co_return;
    if (poate) {
        m_stare.sectiune = sectiune;
        m_bara->setTitlu(titluSectiune(sectiune) + u" — Curriculum"_s);
    }
    {
        // Keeps this correction from being reported as a new choice by the user.
        const QSignalBlocker blocat(m_rail);
        m_rail->setCurrentRow(m_stare.sectiune);
    }
    if (poate)
        _redeseneaza();
}

void CurriculumScreen::_alegeDiscipline()
{
    // Nothing can be picked before the tree is loaded, and a second request while a picker is open
    // is ignored.
    if (!m_stare.arbore || m_picker)
        return;
    // The dialog keeps a reference to this tree, not a copy, so m_stare.arbore must not be
    // replaced or cleared while it is open.
    m_picker = new AlegeDisciplineDialog(*m_stare.arbore, m_stare.alese, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<AlegeDisciplineDialog> picker = m_picker;
    // The result code is ignored: a cancelled dialog has no rezultat, and _dupaAlegere returns on
    // that.
    connect(m_picker, &QDialog::finished, this, [this, picker](int) {
        if (picker)
            _dupaAlegere(picker->rezultat());
    });
    m_picker->open();
}

void CurriculumScreen::_dupaAlegere(const std::optional<QList<int>> &rezultat)
{
    if (!rezultat || rezultat->isEmpty())
        return;
    // A set the settings did not take stays unchosen: the next start would not know it.
    if (!m_deps.scrieSetari(_cheiePref(), discipline_alese::deStocat(*rezultat)))
        return;
    m_stare.alese = *rezultat;
    // Queued because this runs inside the dialog's finished signal; the page is rebuilt once that
    // has returned.
    QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
}

// Returns the body for the current section: the works panel, a prompt to choose when no discipline
// is set, or the reports panel.
QWidget *CurriculumScreen::_sectiune(QWidget *parinte)
{
    const AlegereAn &an = m_stare.an;
    if (m_stare.sectiune == 1)
        return _panouLucrari(parinte);
    if (m_stare.alese.isEmpty()) {
        auto *gol = new QWidget(parinte);
        gol->setObjectName(u"faraDiscipline"_s);
        auto *l = new QVBoxLayout(gol);
        l->addStretch(1);
        auto *icon = new QLabel(gol);
        icon->setPixmap(kit::pixmapPictograma(u"account_tree"_s, QColor(0x42, 0x42, 0x42, 0x40), 96));
        l->addWidget(icon, 0, Qt::AlignHCenter);
        l->addWidget(rapoarte_ui::textCentratGri(
            u"Alegeți una sau mai multe discipline: rapoartele arată doar datele lor."_s, gol));
        auto *b = new QPushButton(u"Alegeți disciplinele"_s, gol);
        b->setObjectName(u"alegeDisciplinele"_s);
        connect(b, &QPushButton::clicked, this, [this] { _alegeDiscipline(); });
        l->addWidget(b, 0, Qt::AlignHCenter);
        l->addStretch(1);
        return gol;
    }
    CurriculumRapoartePanel::Intrari in;
    // Dereferenced without a test, so this branch may run only when a year is chosen.
    in.idAn = *an.idAles();
    in.anEticheta = an._anEticheta();
    in.discipline = discipline_alese::sortate(m_stare.alese);
    in.raportInitial = m_stare.raportAles;
    QPointer<CurriculumScreen> self(this);
    // The panel is built anew at each redraw, so the chosen report is remembered in m_stare and
    // handed back through raportInitial. The guarded pointer covers a call made after the screen
    // is gone.
    in.onRaportAles = [self](const QString &cheie) {
        if (self)
            self->m_stare.raportAles = cheie;
    };
    m_rapoarte = new CurriculumRapoartePanel(std::move(in), parinte);
    m_rapoarte->setObjectName(an.identitate(u"rap"_s));
    return m_rapoarte;
}

void CurriculumScreen::_redeseneaza()
{
    // The callback uses m_stare.arbore without testing it, so it must run only when the flag
    // passed here is true.
    _paginaAn(m_stare.arbore.has_value(), [this](const lucrari_an::PaginaAn &an) {
        if (m_stare.sectiune == 0) {
            kit::BandaAn *banda = an.banda;
            // Three names give the button "Disciplinele (3)"; with none it reads "Alegeți
            // disciplinele".
            const QStringList nume = m_stare.arbore->numeAlese(m_stare.alese);
            auto *b = new QPushButton(kit::pictograma(u"account_tree"_s, QColor(rapoarte_ui::kAlbastru), 18),
                                      nume.isEmpty() ? u"Alegeți disciplinele"_s
                                                     : u"Disciplinele ("_s + QString::number(nume.size()) + u')',
                                      banda);
            b->setObjectName(u"butonDiscipline"_s);
            kit::varianta(b, kit::Varianta::tonal);
            b->setStyleSheet(u"QPushButton{border-radius:14px;}"_s);
            connect(b, &QPushButton::clicked, this, [this] { _alegeDiscipline(); });
            banda->extra()->addWidget(b);
            // Two lines at most, the second cut with "…"; the whole list is then its tooltip.
            auto *lista = new kit::TextPeRanduri(nume.join(u", "_s), 2, banda);
            lista->setObjectName(u"numeDiscipline"_s);
            kit::ton(lista, kit::Ton::secundar);
            kit::fontLaMarime(lista, 12);
            banda->extra()->addWidget(lista, 1);
        }
        an.coloana->addWidget(_sectiune(an.pagina), 1);
    });
}
