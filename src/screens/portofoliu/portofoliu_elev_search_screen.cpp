/*
 * Searches the school's pupils by name or CNP and lists them as cards leading to their documents.
 * The constructor gives the base class its texts, the search request and two helpers for the count
 * and the heading note. Each result object goes through _rand to become a card, and _deschide acts
 * on the same kind of object when one is opened. Both read nr_documente_portofoliu, so their tests
 * must stay in step.
 */
#include "screens/portofoliu/portofoliu_elev_search_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "widgets/lista_carduri.h"

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

PortofoliuElevSearchScreen::PortofoliuElevSearchScreen(QWidget *parent)
    : PortofoliuCautareSec(
          {u"Portofoliu digital al elevului"_s, u"Dosarul digital al elevului"_s,
           u"La transferul sau plecarea elevului, secretara are obligația de a-i preda dosarul cu toate documentele generate sau uploadate de cadrele didactice. Caută elevul după nume sau CNP, apoi vezi și exportă întregul portofoliu ca arhivă ZIP."_s,
           u"Caută elev (nume sau CNP)"_s, u"Niciun elev găsit pentru „"_s, u"Nu există elevi înregistrați în unitate."_s,
           u"elevi"_s, u"search_off"_s},
          {[](QString q) { return ApiService::instance().searchEleviPortofoliuSec(std::move(q)); }, textNumarElevi, notaCapElevi},
          parent)
{
    setObjectName(u"portofoliuElevSearchScreen"_s);
}

PortofoliuElevSearchScreen::~PortofoliuElevSearchScreen() = default;

kit::RandCard PortofoliuElevSearchScreen::_rand(const QJsonObject &rand) const
{
    // The count decides the whole look: 3 gives a blue folder and a blue chip with white text,
    // while 0 gives a grey folder_off, a grey title and a grey chip.
    const int n = json::looseInt(rand.value(u"nr_documente_portofoliu"_s));
    kit::RandCard r;
    r.id = json::text(rand, u"cnp");
    r.icon = n > 0 ? u"folder"_s : u"folder_off"_s;
    r.culoareIcon = Qt::white;
    r.fondIcon = n > 0 ? QColor(0x39, 0x49, 0xAB) : QColor(0xBD, 0xBD, 0xBD);
    r.titlu = numeElev(rand);
    r.titluSemiBold = true;
    // Set only for pupils without documents; otherwise the card keeps its default title colour.
    if (n <= 0)
        r.culoareTitlu = QColor(0x9E, 0x9E, 0x9E);
    r.linii.append({u"CNP: "_s + json::text(rand, u"cnp"), QColor(0x55, 0x55, 0x55), true});
    if (const QString inscriere = linieInscriere(rand); !inscriere.isEmpty())
        r.linii.append({inscriere, QColor(0x66, 0x66, 0x66)});
    r.chip = textDocs(n);
    r.fondChip = n > 0 ? QColor(0x39, 0x49, 0xAB) : QColor(0xE0, 0xE0, 0xE0);
    r.textChip = n > 0 ? QColor(Qt::white) : QColor(0x42, 0x42, 0x42);
    return r;
}

void PortofoliuElevSearchScreen::_deschide(const QJsonObject &rand)
{
    // Same threshold as in _rand, so a greyed card shows the message instead of opening. The route
    // carries the cnp and the name, the two values the detail screen is constructed from.
    if (json::looseInt(rand.value(u"nr_documente_portofoliu"_s)) > 0)
        routerProvider().push(
            rutaDetalii(u"/secretariat-portofoliu-elev/detalii"_s, json::text(rand, u"cnp"), numeElev(rand)));
    else
        _snack(u"Acest elev nu are documente în portofoliu."_s, {}, 4000);
}
