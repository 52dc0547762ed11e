/*
 * Fills the descriptors from which the layout editor and the print screen take their server calls,
 * texts and record readers. Diplomas and professional certificates start from one common
 * descriptor and add what is their own; the competence certificates build theirs from the
 * defaults, with the subtype captured by the server calls. The stored functions are only wrappers:
 * building a descriptor sends nothing, and a request starts when a screen calls one.
 */
#include "screens/overprint/overprint_kind.h"

#include "core/api_service.h"
#include "core/cert_competente/cert_editare.h"
#include "core/cert_competente/cert_valori.h"
#include "core/cert_prefs.h"
#include "core/overprint/diplome_prefs.h"
#include "core/overprint/valori_exemplu.h"
#include "core/overprint/valori_verificate.h"

using namespace Qt::StringLiterals;

namespace {

// Gives a Qt resource path: folder "diplome" and face 1 make
// ":/assets/diplome/form_fata1_land.jpg".
QString imagineOverprint(const QString &folder, int fata)
{
    return u":/assets/"_s + folder + u"/form_fata"_s + QString::number(fata) + u"_land.jpg"_s;
}

// What the diploma and the professional certificate share.
OverprintKind overprintDiplomeComun()
{
    // Incomplete on purpose: the server calls, face functions and titles are still unset, and
    // calling an empty std::function throws, so each caller must fill them. `fete` keeps its
    // default of 2, and `textFaraFundal` stays empty, which leaves the editor's blank page without
    // a text.
    OverprintKind k;
    k.indiciuEditor = u"Apasă un câmp ca să-l adaugi pe tipizat. Trage bulina ca să-l poziționezi. × pe bulina "
                      u"selectată = îl ștergi. DUBLU-CLIC pe câmp (plasat sau din listă) = îți arată valoarea "
                      u"din înregistrarea curentă."_s;
    k.textReset = u"Se șterge așezarea personalizată pentru această față și se revine la pozițiile implicite."_s;
    k.textMajuscule = u"🔠 MAJUSCULE: PORNIT (setat la import). Toate textele se tipăresc cu litere mari."_s;
    k.notaExport = u"Exportul salvează în Descărcări și deschide PDF-ul (pt verificare/arhivă). ATENȚIE: dacă "
                   u"tipărești din vizualizator, alege „Mărime reală / 100%\", NU „Fit\"."_s;
    k.avertismentFundal = u"🧪 „Fundal formular\" e PORNIT → PDF de TEST (cu formular) ca să verifici așezarea. "
                          u"Pentru tipărire pe tipizatul real, OPREȘTE fundalul."_s;
    k.valoare = [](const QJsonObject &r, const QString &camp) { return overprint::valoareCurenta(r, camp); };
    k.greseala = [](const QJsonObject &r) { return overprint::gresealaInregistrare(r); };
    // Wrapped in a function so that the flag is read when a screen asks for it, not when the
    // descriptor is built.
    k.majuscule = [] { return DiplomePrefs::getMajuscule(); };
    return k;
}

} // namespace

// Adds the diploma's endpoints, images and names to the common part. The service instance is
// looked up inside each call, so the descriptor holds no reference to it.
OverprintKind diplomaKind()
{
    OverprintKind k = overprintDiplomeComun();
    k.layoutGet = [](int fata) { return ApiService::instance().diplomeLayoutGet(fata); };
    k.layoutSave = [](int fata, QList<JsonOrdonat> c) { return ApiService::instance().diplomeLayoutSave(fata, std::move(c)); };
    k.layoutReset = [](int fata) { return ApiService::instance().diplomeLayoutReset(fata); };
    k.calibrareGet = [] { return ApiService::instance().diplomeCalibrareGet(); };
    k.calibrareSet = [](CalibrareOverprint c) { return ApiService::instance().diplomeCalibrareSet(c); };
    k.pdfBytes = [](CererePdfOverprint c) { return ApiService::instance().diplomaPdfBytes(c); };
    k.descriereFata = [](int fata) {
        // Whatever is not face 1 gets the exam text, which is enough for a form of two faces.
        return fata == 1 ? u"Date personale (diplomă + cotor)"_s : u"Situația examenului (probe + medii)"_s;
    };
    k.imagineFata = [](int fata) { return imagineOverprint(u"diplome"_s, fata); };
    k.titluTiparire = u"Tipărire diplomă — "_s;
    k.titluEditor = u"Editor așezare diplomă"_s;
    // The face number is put after it, as in "Diploma_fata1".
    k.prefixJob = u"Diploma_fata"_s;
    k.prefixExport = u"diploma"_s;
    k.implicitExport = u"diploma"_s;
    k.indiciuEroare = u"Verifică: ai urcat diplome_pdf.php + form_fata1/2.jpg pe server?"_s;
    return k;
}

// The same set of members as diplomaKind, served by the certificate's own endpoints. A function
// newly required of the descriptor has to be set in both, or once in the common part.
OverprintKind atestatKind()
{
    OverprintKind k = overprintDiplomeComun();
    k.layoutGet = [](int fata) { return ApiService::instance().atestatLayoutGet(fata); };
    k.layoutSave = [](int fata, QList<JsonOrdonat> c) { return ApiService::instance().atestatLayoutSave(fata, std::move(c)); };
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

// Does not start from the common descriptor, because its record readers, capitals flag and texts
// differ. What is not set here keeps the struct's default: `notaExport` stays empty, so no note
// appears under the export button.
OverprintKind certLingvisticKind(const QString &subtip)
{
    OverprintKind k;
    // The face number is accepted only to fit the signature and then dropped, since the form has
    // one face. `subtip` is captured by value because the function outlives the reference passed
    // in.
    k.layoutGet = [subtip](int) { return ApiService::instance().certLingLayoutGet(subtip); };
    k.layoutSave = [subtip](int, QList<JsonOrdonat> c) { return ApiService::instance().certLingLayoutSave(subtip, std::move(c)); };
    k.layoutReset = [subtip](int) { return ApiService::instance().certLingLayoutReset(subtip); };
    k.calibrareGet = [subtip] { return ApiService::instance().certLingCalibrareGet(subtip); };
    // Only the first offset pair goes to the server; the rest of the calibration has no use on a
    // single face.
    k.calibrareSet = [subtip](CalibrareOverprint c) {
        return ApiService::instance().certLingCalibrareSet(subtip, c.ox1, c.oy1);
    };
    // The request is rebuilt for this endpoint without its face number. The braces fill the target
    // by position (id, two offsets, background, grid, capitals), so the order here must follow
    // that type's own.
    k.pdfBytes = [subtip](CererePdfOverprint c) {
        return ApiService::instance().certLingPdfBytes({c.id, c.ox, c.oy, c.fundal, c.caroiaj, c.majuscule}, subtip);
    };
    // With one face the editor hides its face buttons.
    k.fete = 1;
    k.descriereFata = [](int) { return QString(); };
    // Subtype "oral_ro" asks for "form_oral_ro_land.jpg"; caleImagine turns that name into the
    // path.
    k.imagineFata = [subtip](int) { return cert_valori::caleImagine(u"form_"_s + subtip + u"_land.jpg"_s); };
    // Drawn in the middle of the white page when the image cannot be loaded.
    k.textFaraFundal = u"Fundal indisponibil pentru acest subtip\n(form_<subtip>_land.jpg)"_s;
    k.titluTiparire = u"Tipărire certificat — "_s;
    k.titluEditor = u"Editor așezare certificat"_s;
    k.prefixJob = u"Certificat_lingvistic"_s;
    k.prefixExport = u"certificat"_s;
    k.implicitExport = u"certificat"_s;
    k.indiciuEroare = u"Verifică: ai urcat folderul cert_lingvistic/ + form_oral_ro.jpg pe server?"_s;
    k.indiciuEditor = u"Apasă un câmp ca să-l adaugi pe tipizat. Trage bulina ca să-l poziționezi. × pe bulina "
                      u"selectată = îl ștergi. DUBLU-CLIC = îți arată valoarea din înregistrarea curentă."_s;
    k.textReset = u"Se șterge așezarea personalizată și se revine la pozițiile implicite."_s;
    k.textMajuscule = u"🔠 MAJUSCULE: PORNIT. Toate textele se tipăresc cu litere mari."_s;
    k.avertismentFundal = u"🧪 „Fundal formular\" e PORNIT → PDF de TEST (cu formular) ca să verifici așezarea. "
                          u"Pentru tipizatul real, OPREȘTE fundalul."_s;
    k.valoare = [](const QJsonObject &r, const QString &camp) { return cert_valori::valoareCurenta(r, camp); };
    // The check depends on the subtype too, unlike the diploma's, which sees only the record.
    k.greseala = [subtip](const QJsonObject &r) { return cert_editare::gresealaCertificat(r, subtip); };
    k.majuscule = [] { return CertPrefs::getUpperCertificat(); };
    k.exportCuCopie = true;
    // These replace the descriptor's default ranges. The style panel uses them in both directions,
    // from stored value to slider step and back.
    k.glisorMarime = cert_valori::kGlisorMarime;
    k.glisorLatime = cert_valori::kGlisorLatime;
    k.glisorPas = cert_valori::kGlisorPas;
    return k;
}
