#include "screens/mru/lucrari_an_ui.h"

#include "core/curriculum/alegere_an.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/banda_an.h"
#include "widgets/pagini_stare.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lucrari_an {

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
    p.banda->seteaza(intrari, an.idAles());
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
    QPointer<kit::BandaAn> strip(banda);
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
