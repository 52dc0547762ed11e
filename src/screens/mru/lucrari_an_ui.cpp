/*
 * Runs the screens that show a works panel under a choice of school year. On first show
 * _porneste() awaits the subclass's _citeste(), records the outcome in the shared StareLucrariAn
 * and asks for a redraw, where _paginaAn() turns that state into a failure page, a waiting page or
 * the year page. Picks and reloads go through schimbaAnul(), which asks the panel's guard before
 * it changes the state. The screen can be destroyed while a coroutine waits, so guarded pointers
 * are tested before the state is used again. The base class leaves m_layout null; the subclass has
 * to set it.
 */
#include "screens/mru/lucrari_an_ui.h"

#include "core/isj_admin/isj_admin_logic.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/banda_an.h"
#include "widgets/pagini_stare.h"
#include "widgets/prima_afisare.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lucrari_an {

// Returns null when the caller may build the year page. The order of the tests matters: a failure
// wins over everything, and an empty list counts as "no years" only after the start-up has
// answered, since before that the years are simply not read yet.
QWidget *paginaFaraAn(const std::optional<QString> &eroare, bool pornit, bool gata, const AlegereAn &an,
                      std::function<void()> reincearca, QWidget *parinte)
{
    if (eroare)
        return rapoarte_ui::eroareCuReincercare(*eroare, std::move(reincearca), parinte);
    if (pornit && an.fara())
        return rapoarte_ui::eroareCuReincercare(u"Nu există ani școlari pentru acest cont."_s, std::move(reincearca),
                                                parinte);
    if (!pornit || !an.idAles() || !gata)
        return kit::paginaIncarcare(parinte);
    return nullptr;
}

PaginaAn paginaAn(const AlegereAn &an, QObject *ecran, std::function<void(int idAn)> alege,
                  std::function<void()> reincarca, QWidget *parinte)
{
    PaginaAn p;
    p.pagina = new QWidget(parinte);
    p.coloana = new QVBoxLayout(p.pagina);
    p.coloana->setContentsMargins(0, 0, 0, 0);
    p.coloana->setSpacing(0);
    p.banda = new kit::BandaAn(p.pagina);
    QList<kit::BandaAn::Intrare> intrari;
    for (const AlegereAn::Intrare &i : an.intrari())
        intrari.append({i.text, i.id});
    // Filled before the signals are connected, so showing the kept year cannot be mistaken for a
    // pick.
    p.banda->seteaza(intrari, an.idAles());
    // With `ecran` as the context object, Qt drops the connection when the screen is destroyed.
    QObject::connect(p.banda, &kit::BandaAn::anAles, ecran, std::move(alege));
    QObject::connect(p.banda, &kit::BandaAn::reincarcaApasat, ecran, std::move(reincarca));
    p.coloana->addWidget(p.banda);
    p.avertisment = new kit::BandaAvertisment(p.pagina);
    p.avertisment->setText(an._avertisment());
    p.coloana->addWidget(p.avertisment);
    return p;
}

QCoro::Task<> schimbaAnul(QObject *ecran, AlegereAn *an, std::optional<int> idAn,
                          std::function<QCoro::Task<bool>()> garda, std::function<void()> redeseneaza,
                          kit::BandaAn *banda)
{
    QPointer<QObject> self(ecran);
    // A redraw during the wait can replace the strip while the screen lives on, so it is watched
    // separately.
    QPointer<kit::BandaAn> strip(banda);
    // Picking the year already shown does nothing. A reload passes no year and so never stops
    // here.
    if (idAn && an->idAles() == idAn)
        co_return;
    const bool poate = co_await garda();
    if (!self)
        co_return;
    if (!poate) {
        if (strip)
            strip->arataAnul(an->idAles());
        co_return;
    }
    if (idAn)
        an->alege(idAn);
    else
        an->reincarca();
    redeseneaza();
}

} // namespace lucrari_an

EcranLucrariAn::EcranLucrariAn(QWidget *parent) : QWidget(parent)
{
    // _citeste() and _redeseneaza() are pure virtual and cannot run from this constructor. The
    // zero timer starts them from the event loop, and is dropped if the screen goes first.
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { _porneste(); }); });
}

EcranLucrariAn::~EcranLucrariAn() = default;

// Null until a year page has been built, and again once its strip is destroyed; the next two
// accessors work the same way.
kit::BandaAn *EcranLucrariAn::bandaAn() const
{
    return m_bandaAn;
}

kit::BandaAvertisment *EcranLucrariAn::bandaAvertisment() const
{
    return m_avertisment;
}

MruLucrariPanel *EcranLucrariAn::panouLucrari() const
{
    return m_lucrari;
}

QCoro::Task<> EcranLucrariAn::_porneste()
{
    QPointer<EcranLucrariAn> self(this);
    try {
        co_await _citeste();
        if (!self)
            co_return;
        _stareAn().eroare.reset();
        _stareAn().pornit = true;
    } catch (...) {
        if (!self)
            co_return;
        _stareAn().eroare = isj_admin::mesaj(std::current_exception());
    }
    // Both calls are made after a failure as well, so an override of _dupaPornire() cannot assume
    // that the years were read.
    _redeseneaza();
    _dupaPornire();
}

QCoro::Task<bool> EcranLucrariAn::_poatePleca()
{
    // With no works in front there is nothing to guard, and leaving is allowed at once.
    if (!_lucrariInFata() || !m_lucrari)
        co_return true;
    QPointer<MruLucrariPanel> panou = m_lucrari;
    co_return co_await panou->poatePleca();
}

QCoro::Task<> EcranLucrariAn::alegeAnul(int idAn)
{
    auto sarcina = lucrari_an::schimbaAnul(this, &_stareAn().an, idAn, [this] { return _poatePleca(); },
                                           [this] { _redeseneaza(); }, m_bandaAn);
    co_await std::move(sarcina);
}

QCoro::Task<> EcranLucrariAn::reincarca()
{
    // Passing no year is what makes this a reload, even though the chosen year stays the same.
    auto sarcina = lucrari_an::schimbaAnul(this, &_stareAn().an, std::nullopt, [this] { return _poatePleca(); },
                                           [this] { _redeseneaza(); }, m_bandaAn);
    co_await std::move(sarcina);
}

void EcranLucrariAn::_paginaAn(bool gata, const std::function<void(const lucrari_an::PaginaAn &)> &sub)
{
    QPointer<EcranLucrariAn> self(this);
    // A retry first puts the state back to "not started", so the redraw shows the wait instead of
    // the old failure, and only then reads again.
    const auto porneste = [self] {
        if (!self)
            return;
        self->_stareAn().eroare.reset();
        self->_stareAn().pornit = false;
        self->_redeseneaza();
        self->_porneste();
    };
    StareLucrariAn &s = _stareAn();
    QWidget *pagina = lucrari_an::paginaFaraAn(s.eroare, s.pornit, gata, s.an, porneste, this);
    if (!pagina) {
        const lucrari_an::PaginaAn an = lucrari_an::paginaAn(
            s.an, this, [this](int id) { alegeAnul(id); }, [this] { reincarca(); }, this);
        pagina = an.pagina;
        m_bandaAn = an.banda;
        m_avertisment = an.avertisment;
        // Runs after the strip pointers are set and before the page enters m_layout, so the
        // subclass completes a page that is not in place yet.
        sub(an);
    }
    rapoarte_ui::inlocuieste(m_layout, m_continut, pagina);
}

MruLucrariPanel *EcranLucrariAn::_panouLucrari(QWidget *parinte)
{
    // A copy opened in another year changes the state directly and redraws; it does not pass
    // through schimbaAnul().
    MruLucrariPanel::Intrari in = MruLucrariPanel::intrariAn(_stareAn().an, this, [this](int idAn, int idLucrare) {
        _stareAn().an.deschideInAltAn(idAn, idLucrare);
        _redeseneaza();
    });
    // `parinte` owns the panel and m_lucrari only watches it, so once the page is destroyed
    // _poatePleca() finds null and lets the user go.
    m_lucrari = new MruLucrariPanel(std::move(in), parinte);
    m_lucrari->setObjectName(_stareAn().an.identitate(u"lucr"_s));
    return m_lucrari;
}
