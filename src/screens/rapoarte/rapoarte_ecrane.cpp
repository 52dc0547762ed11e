/*
 * Turns a tile's key into a newly built report screen and has the router push it. The builder
 * given to the router calls pagina, which searches a small table and falls back to the record-book
 * screen.
 */
#include "screens/rapoarte/rapoarte_ecrane.h"

#include "core/router.h"
#include "screens/rapoarte/absente_scoala_screen.h"
#include "screens/rapoarte/absente_zi_intreaga_screen.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "screens/rapoarte/registru_matricol_screen.h"
#include "screens/rapoarte/situatie_elevi_secretar_screen.h"

#include <QList>

#include <functional>

using namespace Qt::StringLiterals;

namespace rapoarte_ecrane {
namespace {

struct EcranRaport
{
    QString cheie;
    std::function<QWidget *(QWidget *)> construieste;
};

const QList<EcranRaport> &ecraneRaport()
{
    // Built on the first call and then shared. A screen is constructed when its function runs, so
    // the table itself holds no widgets.
    static const QList<EcranRaport> tabel{
        {u"absente_scoala"_s, [](QWidget *p) -> QWidget * { return new AbsenteScoalaScreen(p); }},
        {u"absente_zi_intreaga"_s, [](QWidget *p) -> QWidget * { return new AbsenteZiIntreagaScreen(p); }},
        {u"situatie_observatii"_s, [](QWidget *p) -> QWidget * { return new SituatieEleviSecretarScreen(p); }},
        {u"registru_matricol"_s, [](QWidget *p) -> QWidget * { return new RegistruMatricolScreen(p); }},
    };
    return tabel;
}

} // namespace

QWidget *pagina(const QString &cheie, QWidget *parent)
{
    for (const EcranRaport &e : ecraneRaport())
        if (e.cheie == cheie)
            return e.construieste(parent);
    return new CarnetRaportScreen(CarnetRaportParams{}, parent);
}

void deschide(const QString &cheie)
{
    // The key is captured by value, so the builder does not depend on the caller's string still
    // being there when it runs.
    routerProvider().pushPage([cheie](QWidget *parent) { return pagina(cheie, parent); });
}

} // namespace rapoarte_ecrane
