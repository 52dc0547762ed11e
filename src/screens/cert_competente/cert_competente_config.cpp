/*
 * Builds the fixed table of competence-certificate categories. The hub draws one card per entry
 * and passes the chosen entry on, so its codes reach screen choice, widget names and server calls.
 */
#include "screens/cert_competente/cert_competente_config.h"

using namespace Qt::StringLiterals;

namespace cert_competente_config {

const QList<CertCategorie> &categorii()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. List order is card order, and the first subtype of an entry is the one its list opens
    // with.
    static const QList<CertCategorie> table{
        {u"lingvistic"_s,
         u"Competențe lingvistice"_s,
         u"Certificat de competență lingvistică (comunicare orală în limba română) + limbă străină"_s,
         u"record_voice_over"_s,
         QColor::fromRgba(0xFF1565C0),
         {{u"oral_ro"_s, u"Comunicare orală — limba română"_s}, {u"strain"_s, u"Limbă de circulație internațională"_s}}},
        {u"digital"_s,
         u"Competențe digitale"_s,
         u"Certificat de competențe digitale + supliment (nivel + puncte/100)"_s,
         u"computer"_s,
         QColor::fromRgba(0xFF2E7D32),
         {{u"digital"_s, u"Competențe digitale"_s}}},
        {u"profesional"_s,
         u"Competențe profesionale"_s,
         u"Atestat de competențe profesionale (filieră tehnologică) + situația la examen"_s,
         u"engineering"_s,
         QColor::fromRgba(0xFF6A1B9A),
         {{u"profesional"_s, u"Atestat profesional"_s}}},
    };
    return table;
}

} // namespace cert_competente_config
