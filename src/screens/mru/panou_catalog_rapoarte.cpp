#include "screens/mru/panou_catalog_rapoarte.h"

#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/prima_afisare.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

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
    QPointer<PanouCatalogRapoarte> self(this);
    return intrareCatalog(descriptor, m_stare.ales == cheie, rosu,
                          [self, cheie] {
                              if (self)
                                  self->alege(cheie);
                          },
                          interior);
}

void PanouCatalogRapoarte::_redeseneaza()
{
    QWidget *pagina = paginaCatalog(
        m_stare.eroare, m_stare.catalog.isEmpty(),
        [this](QVBoxLayout *lista, QWidget *interior) { _adaugaIntrari(lista, interior); },
        [this](QWidget *p) { return _vizualizare(p); }, this);
    inlocuieste(m_layout, m_continut, pagina);
}

} // namespace rapoarte_ui
