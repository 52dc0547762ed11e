/*
 * Runs a report viewer's cycle of loading, filtering and redrawing over the state that a derived
 * class supplies through `_stareRaport()`. `_incarca` rebuilds the page when a load starts and
 * again when it ends, whereas a search or a heading click changes only the filter and refreshes
 * the existing table. The table, count and empty-text pointers belong to the current page alone.
 */
#include "screens/mru/vizualizare_raport.h"

#include "core/isj_admin/isj_admin_logic.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rapoarte_ui {

VizualizareRaport::VizualizareRaport(bool cuPrag, bool lung, QWidget *parent)
    : QWidget(parent), m_lung(lung), m_cache(cuPrag)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

VizualizareRaport::~VizualizareRaport() = default;

QCoro::Task<> VizualizareRaport::_incarca()
{
    QPointer<VizualizareRaport> self(this);
    _stareRaport().incarca = true;
    _stareRaport().eroare.reset();
    // Counts loads as they start, so failed ones are included.
    ++m_incarcari;
    _construieste();
    try {
        QJsonObject raport = co_await _citesteRaport();
        if (!self)
            co_return;
        StareRaport &stare = _stareRaport();
        stare.coloane = raport_tabel::mapuri(raport.value(u"coloane"_s));
        stare.randuri = raport_tabel::mapuri(raport.value(u"randuri"_s));
        // Moved only after the columns and rows have been read out of it.
        stare.raport = std::move(raport);
        // Emptied before `_raportPrimit`, so that an override asking for the visible rows gets
        // them from the new report.
        m_cache.goleste();
        _raportPrimit();
        stare.incarca = false;
    } catch (...) {
        if (!self)
            co_return;
        _stareRaport().incarca = false;
        // The columns and rows of an earlier report stay in the state; only the load flag and the
        // error change.
        _stareRaport().eroare = isj_admin::mesaj(std::current_exception());
    }
    _construieste();
}

const QList<QJsonObject> &VizualizareRaport::_vizibile()
{
    const StareRaport &stare = _stareRaport();
    return m_cache.vizibile(stare.randuri, stare.coloane, stare.filtru);
}

void VizualizareRaport::cauta(const QString &text)
{
    _stareRaport().filtru.cautare = text;
    _actualizeazaTabel();
}

void VizualizareRaport::_cap(const QString &cheie)
{
    raport_tabel::comutaSortare(_stareRaport().filtru, _stareRaport().coloane, cheie);
    _actualizeazaTabel();
}

void VizualizareRaport::_construieste()
{
    // Cleared before the old page goes, so that nothing reaches its widgets through these
    // pointers. They stay null on the loading and error pages.
    m_tabel = nullptr;
    m_numar = nullptr;
    m_gol = nullptr;
    _uitaPagina();
    const StareRaport &stare = _stareRaport();
    // A null result means there is neither a loading nor an error page to show, so the report's
    // own page is built.
    QWidget *pagina = paginaStareRaport(stare.incarca, stare.eroare, m_lung, [this] { _incarca(); }, this);
    if (!pagina)
        pagina = _paginaRaport();
    inlocuieste(m_layout, m_continut, pagina);
    if (m_tabel)
        _actualizeazaTabel();
}

void VizualizareRaport::_actualizeazaTabel()
{
    if (!m_tabel)
        return;
    const StareRaport &stare = _stareRaport();
    const QList<QJsonObject> &vizibile = _vizibile();
    // With 3 of 10 rows matching, this gets those 3 rows and the total 10, and the file buttons
    // are told there are rows; with no match they are told there are none.
    aratVizibile(m_tabel, m_gol, m_numar, stare.coloane, vizibile, stare.filtru, stare.randuri.size());
    _activeazaFisiere(!vizibile.isEmpty());
}

QLineEdit *VizualizareRaport::_campCautare(const QString &indiciu, QWidget *linie)
{
    QLineEdit *camp = campCautare(_stareRaport().filtru.cautare, indiciu, linie);
    // Connected after the field has received the kept search text, so restoring that text does not
    // start a search.
    connect(camp, &QLineEdit::textChanged, this, [this](const QString &t) { cauta(t); });
    return camp;
}

QToolButton *VizualizareRaport::_butonRecalculeaza(QWidget *linie)
{
    QToolButton *refa = butonRecalculeaza(linie);
    connect(refa, &QToolButton::clicked, this, [this] { _incarca(); });
    return refa;
}

QWidget *VizualizareRaport::_puneTabel(const PaginaRaport &p, kit::TabelRaport::Optiuni optiuni, const QString &textGol)
{
    // Replaces any `laCap` the caller had set, so heading clicks always go through `_cap`.
    optiuni.laCap = [this](const QString &k) { _cap(k); };
    m_tabel = new kit::TabelRaport(std::move(optiuni), p.pagina);
    p.col->addWidget(m_tabel, 1);
    m_gol = textCentratGri(textGol, p.pagina);
    p.col->addWidget(m_gol, 1);
    return p.pagina;
}

} // namespace rapoarte_ui
