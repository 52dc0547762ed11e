/*
 * Shared steps for loading lists by school year: redraw as loading, then yield the year or end the
 * load with a message.
 */
#include "widgets/an_incarcare.h"

#include "core/sesiune/an_scolar_provider.h"
#include "widgets/cereri_noi.h"

using namespace Qt::StringLiterals;

namespace kit {

int anPentruIncarcare(CereriNoi &cereri, bool &incarca, QString &eroare, const std::function<void()> &redeseneaza)
{
    incarca = true;
    eroare.clear();
    redeseneaza();
    const int idAn = anScolarProvider().state().idSelectat;
    // `incarca` stays true on this return: the caller has to clear it once its load ends.
    if (idAn >= 1)
        return idAn;
    cereri.urmatoarea();
    incarca = false;
    eroare = u"Selectați un an școlar din meniul principal."_s;
    redeseneaza();
    return 0;
}

void pastreazaDacaListata(std::optional<QString> &aleasa, const QStringList &listate)
{
    if (aleasa && !listate.contains(*aleasa))
        aleasa.reset();
}

} // namespace kit
