/*
 * Loads the ministry templates computed for one school and shows them in three tabs under a bar
 * with the year and a refresh button. The screen is also the host of the MacheteUi it owns, which
 * builds the tabs from rezultate() and calls back here for the details behind a cell or a T4 row.
 * _incarca() writes m_rezultate, m_eroare and m_incarcare, and _redeseneaza() rebuilds the whole
 * tab set from those three fields, once before the request and once after it.
 */
#include "screens/mru/machete_minister_unitate_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/mru_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/prima_afisare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// MacheteUi shows this in a card above the templates.
const QString kIntroUnitate =
    u"Machetele ministerului calculate DOAR din încadrarea unității, exact ca la inspectorat (unde se adună toate "
    "unitățile județului). Clic dreapta pe o celulă → cadrele didactice din care vine cifra (nume, specialitate, "
    "nivelul postului, modul de încadrare). TOTAL 2/3/4: clic dreapta pe rând → tot rândul; TOTAL 4 are și verificarea "
    "cu încadrarea de acum. Totalurile de jos ale fiecărei machete sunt primele, la vedere. Nimic nu se trimite — e "
    "doar verificare."_s;

} // namespace

MacheteMinisterUnitateScreen::MacheteMinisterUnitateScreen(int idAnAles, QWidget *parent, std::function<void()> inchide)
    : QWidget(parent), m_idAn(idAnAles), m_inchide(std::move(inchide))
{
    setObjectName(u"macheteMinisterUnitate"_s);
    // The request waits for the first show and one more turn of the event loop. Until then
    // m_incarcare is true from its initialiser, so the redraw at the end of the constructor
    // already shows the waiting page.
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_incarca()); }); });
    setProperty("role", u"page"_s);
    if (!m_inchide)
        m_inchide = [] { routerProvider().pop(); };
    m_ui = std::make_unique<MacheteUi>(*this, this, kIntroUnitate);
    m_bara = new VeridanAppBar(u"Verificare machete minister"_s, this);
    auto *outer = kit::coloanaCuBara(this, m_bara);
    const mru_ui::BaraAn banda = mru_ui::baraAn(u"baraAn"_s, this);
    QWidget *sus = banda.bara;
    QHBoxLayout *r = banda.rand;
    m_an = mru_ui::text(u"Anul școlar: "_s, sus, {}, u"an"_s);
    m_an->setWordWrap(false);
    r->addWidget(m_an);
    m_mediu = mru_ui::text(QString(), sus, u"color: #757575;"_s, u"mediu"_s);
    r->addWidget(m_mediu);
    m_privata = mru_ui::text(u"unitate privată — nu intră în machetele județului"_s, sus,
                             u"background: #FFE0B2; border-radius: 10px; padding: 2px 8px;"_s, u"unitatePrivata"_s);
    r->addWidget(m_privata);
    // Takes up the free width, which puts the refresh button at the right end of the bar.
    r->addStretch();
    m_reincarca = new QToolButton(sus);
    m_reincarca->setObjectName(u"reincarca"_s);
    // The same bare blue refresh as the reports' "Recalculează".
    m_reincarca->setAutoRaise(true);
    m_reincarca->setIcon(mru_ui::icon(u"refresh"_s, QColor(rapoarte_ui::kAlbastru), 20));
    m_reincarca->setToolTip(u"Recalculează"_s);
    // _redeseneaza() disables the button while a load runs, so a second click cannot start an
    // overlapping one.
    connect(m_reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    r->addWidget(m_reincarca);
    outer->addWidget(sus);
    m_continut = new QVBoxLayout;
    outer->addLayout(m_continut, 1);
    // Has to come last: it writes to the bar, the labels, the button and m_continut, which are all
    // created above.
    _redeseneaza();
}

MacheteMinisterUnitateScreen::~MacheteMinisterUnitateScreen() = default;

const QJsonObject &MacheteMinisterUnitateScreen::rezultate() const
{
    // A reference is returned, so the empty case needs a member that outlives the call; a
    // temporary object would dangle.
    return m_rezultate ? *m_rezultate : m_gol;
}

// The cell is taken by value and the year copied first, so the coroutine reads nothing from the
// screen once it waits.
QCoro::Task<QJsonObject> MacheteMinisterUnitateScreen::incarcaCelula(CelulaMacheta celula)
{
    const int idAn = m_idAn;
    co_return co_await ApiService::instance().incadrareMacheteCelula(idAn, std::move(celula));
}

QCoro::Task<QJsonObject> MacheteMinisterUnitateScreen::incarcaT4(int rand)
{
    const int idAn = m_idAn;
    co_return co_await ApiService::instance().incadrareMacheteT4(idAn, rand);
}

// The id is ignored, because this screen covers a single school and has no other one to open.
void MacheteMinisterUnitateScreen::deschideUnitatea(int)
{
    // The dialog that asked is already closed: back to the group menu.
    m_inchide();
}

QCoro::Task<> MacheteMinisterUnitateScreen::_incarca()
{
    // The user can leave during the request. The answer is therefore kept in locals and moved to
    // the members only once the screen is known to be alive.
    QPointer<MacheteMinisterUnitateScreen> eu(this);
    m_incarcare = true;
    m_eroare.clear();
    // Shows the waiting page and disables the refresh button before the request starts.
    _redeseneaza();
    const int idAn = m_idAn;
    QString eroare;
    QJsonObject rez;
    bool ok = false;
    try {
        rez = co_await ApiService::instance().incadrareMachete(idAn);
        ok = true;
    } catch (...) {
        eroare = mru_ui::mesajExceptie(std::current_exception());
    }
    if (!eu)
        co_return;
    // A failure leaves the previous results in place: the title and bar still describe the last
    // good answer, while the tabs show the error.
    if (ok)
        m_rezultate = rez;
    else
        m_eroare = eroare;
    // Cleared before the redraw, which would otherwise draw the waiting page again and keep the
    // button disabled.
    m_incarcare = false;
    _redeseneaza();
}

void MacheteMinisterUnitateScreen::_redeseneaza()
{
    const QString unitate = m_rezultate ? json::text(*m_rezultate, u"unitate") : QString();
    m_bara->setTitlu(u"Verificare machete minister"_s + (m_rezultate ? u" — "_s + unitate : QString()));
    m_an->setText(u"Anul școlar: "_s + (m_rezultate ? json::text(*m_rezultate, u"an_scolar") : QString()));
    m_mediu->setText(m_rezultate ? u"   ·   "_s + json::text(*m_rezultate, u"mediu") : QString());
    // Only a JSON true shows the label; a missing field, 1 or "true" leaves it hidden.
    m_privata->setVisible(m_rezultate && m_rezultate->value(u"unitate_privata"_s) == QJsonValue(true));
    m_reincarca->setEnabled(!m_incarcare);
    kit::goleste(m_continut);
    auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
    taburi->setObjectName(u"taburiMachete"_s);
    m_continut->addWidget(taburi, 1);
    const QList<std::pair<QString, QString>> nume{
        {u"grid_view"_s, u"Machete"_s}, {u"checklist"_s, u"Controale"_s}, {u"info"_s, u"Explicații"_s}};
    // While loading or after a failure the bar stays, its tabs disabled over the state.
    QWidget *stare = nullptr;
    // Loading is tested before the error, so a retry shows the wait. If neither holds, `stare`
    // stays null and the real tabs are built.
    if (m_incarcare) {
        stare = kit::paginaIncarcare(taburi, u"Se calculează machetele unității…"_s);
    } else if (!m_eroare.isEmpty()) {
        auto *l = mru_ui::text(m_eroare, taburi, u"color: #B71C1C;"_s, u"eroare"_s);
        l->setAlignment(Qt::AlignCenter);
        stare = l;
    }
    if (stare) {
        // The state page goes into the first tab, the only enabled one; tabs 1 and 2 get blank
        // widgets so that the bar keeps its three titles.
        for (qsizetype i = 0; i < nume.size(); ++i) {
            taburi->addTab(i == 0 ? stare : new QWidget(taburi), mru_ui::icon(nume.at(i).first), nume.at(i).second);
            taburi->setTabEnabled(int(i), i == 0);
        }
        return;
    }
    // Reached only after a successful load, since a failed one leaves a message in m_eroare and
    // returns above.
    taburi->addTab(m_ui->tabMachete(taburi), mru_ui::icon(nume.at(0).first), nume.at(0).second);
    taburi->addTab(m_ui->tabControale(taburi), mru_ui::icon(nume.at(1).first), nume.at(1).second);
    taburi->addTab(m_ui->tabExplicatii(taburi), mru_ui::icon(nume.at(2).first), nume.at(2).second);
}
