/*
 * Searches the unit's teachers and turns each JSON row into a card that leads to that teacher's
 * portfolio. The base class is configured with the texts, the query function and the two functions
 * for the count and the note; this class supplies the card and the reaction to opening it. Both
 * read the same row, so the CNP and name on the card are the ones handed to the details route.
 */
#include "screens/portofoliu/portofoliu_cadre_search_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "widgets/lista_carduri.h"

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

PortofoliuCadreSearchScreen::PortofoliuCadreSearchScreen(QWidget *parent)
    : PortofoliuCautareSec(
          {u"Verificare portofolii cadre"_s, u"Gestionare instituțională portofolii"_s,
           u"Conform art. 7 lit. b) din OMEC 3858/2026. Vezi portofoliul fiecărui cadru didactic din unitate: documente proprii (CV, plan managerial, etc.) și documente generate pentru elevi (ca diriginte sau profesor). Export ZIP complet pentru inspecție."_s,
           u"Caută cadru (nume sau CNP)"_s, u"Niciun cadru găsit pentru „"_s,
           u"Niciun cadru didactic din unitate nu are documente în portofoliul digital."_s, u"cadre"_s,
           u"person_off"_s},
          {[](QString q) { return ApiService::instance().getCadreLista(std::move(q)); }, textNumarCadre, notaCapCadre},
          parent)
{
    setObjectName(u"portofoliuCadreSearchScreen"_s);
}

PortofoliuCadreSearchScreen::~PortofoliuCadreSearchScreen() = default;

// Builds the card from the row alone and changes no state. A teacher may be both manager and form
// teacher: the icon and its colour then follow the manager role, while the extra lines show both.
kit::RandCard PortofoliuCadreSearchScreen::_rand(const QJsonObject &rand) const
{
    const bool conducere = rand.value(u"este_conducere"_s) == QJsonValue(true);
    const bool diriginte = rand.value(u"este_diriginte"_s) == QJsonValue(true);
    kit::RandCard r;
    r.id = json::text(rand, u"cnp");
    // Order matters: management is tested before form teacher, and a person with neither role gets
    // the plain icon. The colour two lines below must follow the same order.
    r.icon = conducere ? u"star"_s : diriginte ? u"school"_s : u"person"_s;
    r.culoareIcon = Qt::white;
    r.fondIcon = conducere ? QColor(0xFF, 0xB3, 0x00) : diriginte ? QColor(0x00, 0x89, 0x7B) : QColor(0x39, 0x49, 0xAB);
    r.titlu = numeCadru(rand);
    r.titluSemiBold = true;
    r.linii.append({linieCnpCadru(rand), QColor(0x55, 0x55, 0x55), true});
    const QString clasa = json::text(rand, u"clasa_diriginte");
    // A form teacher without a class name keeps the icon but gets no line, which would otherwise
    // end after the colon.
    if (diriginte && !clasa.isEmpty())
        r.linii.append({u"Diriginte: "_s + clasa, QColor(0x00, 0x79, 0x6B)});
    if (conducere)
        r.linii.append({u"Funcție de conducere"_s, QColor(0xFF, 0x8F, 0x00)});
    // The counters are read leniently as integers and printed again, so the three badges show
    // numbers whatever form the JSON value had.
    const auto numar = [&rand](const char16_t *cheie) { return QString::number(json::looseInt(rand.value(cheie))); };
    r.insigne = {{u"Propriu: "_s + numar(u"nr_propriu"), QColor(0x39, 0x49, 0xAB)},
                 {u"Pt elevi: "_s + numar(u"nr_pentru_elevi"), QColor(0x00, 0x89, 0x7B)},
                 {u"Total: "_s + numar(u"nr_total"), QColor(0x5E, 0x35, 0xB1)}};
    r.sageata = true;
    r.cautare = r.titlu;
    return r;
}

// The route is built from the CNP, which identifies the teacher, and from the display name, so the
// details page has a title before its own data arrives.
void PortofoliuCadreSearchScreen::_deschide(const QJsonObject &rand)
{
    routerProvider().push(rutaDetalii(u"/secretariat-cadre/detalii"_s, json::text(rand, u"cnp"), numeCadru(rand)));
}
