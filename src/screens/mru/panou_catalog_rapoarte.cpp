/*
 * Takes a report catalogue panel through one load and its later redraws. The first show schedules
 * `_incarcaCatalog`, which leaves either the entries or an error message in `m_stare` and then
 * calls `_redeseneaza`. A choice goes through `alege`, which records the key, tells the callback
 * and queues the same redraw. The page is always rebuilt whole from `m_stare`, so the state has to
 * be set before a redraw is asked for.
 */
#include "screens/mru/panou_catalog_rapoarte.h"

#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/prima_afisare.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rapoarte_ui {

PanouCatalogRapoarte::PanouCatalogRapoarte(std::optional<QString> raportInitial,
                                           std::function<void(const QString &)> onRaportAles, QWidget *parent)
    : QWidget(parent), m_onRaportAles(std::move(onRaportAles))
{
    m_stare.ales = std::move(raportInitial);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The catalogue is read once, when the panel is first shown.
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { _incarcaCatalog(); }); });
}

PanouCatalogRapoarte::~PanouCatalogRapoarte() = default;

QCoro::Task<> PanouCatalogRapoarte::_incarcaCatalog()
{
    // The panel may be deleted while the read is awaited, so `self` is tested before any member is
    // touched, in the failure branch as well.
    QPointer<PanouCatalogRapoarte> self(this);
    try {
        QList<QJsonObject> catalog = co_await _citesteCatalog();
        if (!self)
            co_return;
        m_stare.catalog = std::move(catalog);
    } catch (...) {
        if (!self)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
    }
    _redeseneaza();
}

void PanouCatalogRapoarte::alege(const QString &cheie)
{
    m_stare.ales = cheie;
    if (m_onRaportAles)
        m_onRaportAles(cheie);
    // Called from an entry's click: the list is rebuilt once the click has returned.
    QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
}

QWidget *PanouCatalogRapoarte::_intrare(const QJsonObject &descriptor, bool rosu, QWidget *interior)
{
    const QString cheie = json::text(descriptor, u"cheie");
    // The click handler keeps a guarded pointer and its own copy of the key, so it depends neither
    // on the panel outliving the entry nor on the descriptor.
    QPointer<PanouCatalogRapoarte> self(this);
    return intrareCatalog(descriptor, m_stare.ales == cheie, rosu,
                          [self, cheie] {
                              if (self)
                                  self->alege(cheie);
                          },
                          interior);
}

QWidget *PanouCatalogRapoarte::_intrareAleasa() const
{
    // Finds the entry by object name: a chosen key `abc` is looked up as `raport_abc`. With
    // nothing chosen, or no such entry on the page, the result is nullptr.
    return m_stare.ales ? findChild<QWidget *>(u"raport_"_s + *m_stare.ales) : nullptr;
}

void PanouCatalogRapoarte::_redeseneaza()
{
    const auto lista = [](QWidget *pagina) {
        return pagina ? pagina->findChild<QScrollArea *>(u"_lista"_s, Qt::FindDirectChildrenOnly) : nullptr;
    };
    // The offset has to be read before the old page is replaced below. On the first redraw
    // `m_continut` is null, so there is no old list and the offset is 0, which needs no scrolling
    // back.
    const QScrollArea *vechi = lista(m_continut);
    const int derulare = vechi ? vechi->verticalScrollBar()->value() : 0;
    m_loc.inainte();
    QWidget *pagina = paginaCatalog(
        m_stare.eroare, m_stare.catalog.isEmpty(),
        [this](QVBoxLayout *lista, QWidget *interior) { _adaugaIntrari(lista, interior); },
        [this](QWidget *p) { return _vizualizare(p); }, this);
    inlocuieste(m_layout, m_continut, pagina);
    // The rebuilt list takes its height once laid out: scrolled back there after that.
    if (QPointer<QScrollArea> noua = lista(pagina); noua && derulare > 0)
        QMetaObject::invokeMethod(
            noua, [noua, derulare] { noua->verticalScrollBar()->setValue(derulare); }, Qt::QueuedConnection);
    m_loc.dupa();
}

} // namespace rapoarte_ui
