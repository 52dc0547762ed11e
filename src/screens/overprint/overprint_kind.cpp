#include "screens/overprint/overprint_kind.h"

#include "core/api_service.h"

using namespace Qt::StringLiterals;

namespace {

QString imagineOverprint(const QString &folder, int fata)
{
    return u":/assets/"_s + folder + u"/form_fata"_s + QString::number(fata) + u"_land.jpg"_s;
}

} // namespace

OverprintKind diplomaKind()
{
    OverprintKind k;
    k.layoutGet = [](int fata) { return ApiService::instance().diplomeLayoutGet(fata); };
    k.layoutSave = [](int fata, QList<QJsonObject> c) { return ApiService::instance().diplomeLayoutSave(fata, std::move(c)); };
    k.layoutReset = [](int fata) { return ApiService::instance().diplomeLayoutReset(fata); };
    k.calibrareGet = [] { return ApiService::instance().diplomeCalibrareGet(); };
    k.calibrareSet = [](CalibrareOverprint c) { return ApiService::instance().diplomeCalibrareSet(c); };
    k.pdfBytes = [](CererePdfOverprint c) { return ApiService::instance().diplomaPdfBytes(c); };
    k.descriereFata = [](int fata) {
        return fata == 1 ? u"Date personale (diplomă + cotor)"_s : u"Situația examenului (probe + medii)"_s;
    };
    k.imagineFata = [](int fata) { return imagineOverprint(u"diplome"_s, fata); };
    k.titluTiparire = u"Tipărire diplomă — "_s;
    k.titluEditor = u"Editor așezare diplomă"_s;
    k.prefixJob = u"Diploma_fata"_s;
    k.prefixExport = u"diploma"_s;
    k.implicitExport = u"diploma"_s;
    k.indiciuEroare = u"Verifică: ai urcat diplome_pdf.php + form_fata1/2.jpg pe server?"_s;
    return k;
}

OverprintKind atestatKind()
{
    OverprintKind k;
    k.layoutGet = [](int fata) { return ApiService::instance().atestatLayoutGet(fata); };
    k.layoutSave = [](int fata, QList<QJsonObject> c) { return ApiService::instance().atestatLayoutSave(fata, std::move(c)); };
    k.layoutReset = [](int fata) { return ApiService::instance().atestatLayoutReset(fata); };
    k.calibrareGet = [] { return ApiService::instance().atestatCalibrareGet(); };
    k.calibrareSet = [](CalibrareOverprint c) { return ApiService::instance().atestatCalibrareSet(c); };
    k.pdfBytes = [](CererePdfOverprint c) { return ApiService::instance().atestatPdfBytes(c); };
    k.descriereFata = [](int fata) {
        return fata == 1 ? u"Atestatul (față + cotor)"_s : u"Situația la examen (probe + media)"_s;
    };
    k.imagineFata = [](int fata) { return imagineOverprint(u"atestat"_s, fata); };
    k.titluTiparire = u"Tipărire atestat — "_s;
    k.titluEditor = u"Editor așezare diplomă"_s;
    k.prefixJob = u"Atestat_fata"_s;
    k.prefixExport = u"atestat"_s;
    k.implicitExport = u"atestat"_s;
    k.indiciuEroare = u"Verifică: ai urcat atestat_profesional_pdf.php + form_fata1/2.jpg pe server?"_s;
    return k;
}
