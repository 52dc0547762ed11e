/*
 * Serves two parallel groups of calls, diplome and atestat, from one set of _ov helpers. A public
 * method of either group mostly picks a base address and an error text; the helper builds the
 * request, sends it with _trimite and passes the reply to a function that checks or unpacks it.
 * The groups differ in base address, in some error texts and in how a failed layout save is
 * worded. Import exists for diplome alone; pupil search, adding a pupil and applying the common
 * data exist for atestat alone.
 */
#include "core/api/api_diplome.h"

#include "core/api/corp_ordonat.h"
#include "core/api/overprint_raspuns.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using net::HttpReply;

namespace {

using overprint_raspuns::mapuri;
using overprint_raspuns::mesajServer;
using overprint_raspuns::successAdevarat;
using overprint_raspuns::texte;

// An unset session and an empty one produce the same query, with the year alone, so callers may
// pass on an empty selection unchanged.
net::Query cuSesiune(int idAnScolar, const std::optional<QString> &sesiune)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    if (sesiune && !sesiune->isEmpty())
        query.set({u"sesiunea"_s, *sesiune});
    return query;
}

} // namespace

QString ApiDiplome::mmInCerere(double mm)
{
    return overprint_raspuns::mmInCerere(mm);
}

// ---- shared by the twins

QCoro::Task<ListaOverprint> ApiDiplome::_ovLista(QString base, int idAnScolar, std::optional<QString> sesiune)
{
    net::HttpRequest request = _getCerere(u"lista"_s, cuSesiune(idAnScolar, sesiune), std::move(base));
    const QJsonObject data = overprint_raspuns::date(co_await _trimite(std::move(request)));
    // The rows are read from "diplome" for both groups, atestatLista included.
    co_return ListaOverprint{mapuri(data, u"diplome"_s), texte(data, u"sesiuni"_s)};
}

// `textFix` goes to _verificat next to the reply, which lets the two groups word a failed read
// differently. It is taken by value so that it still exists in the coroutine frame once the send
// resumes.
QCoro::Task<QList<QJsonObject>> ApiDiplome::_ovCampuri(QString base, int id, QString textFix)
{
    net::HttpRequest request = _getCerere(u"campuri_diploma"_s, {{u"id"_s, id}}, std::move(base));
    const QJsonObject body = _verificat(co_await _trimite(std::move(request)), textFix);
    co_return mapuri(_date(body), u"campuri"_s);
}

// Common path of the writes that return nothing: update, template_set, sterge, layout_reset and
// calibrare_set. The body that _verificat returns is dropped; the call is made for its check.
QCoro::Task<> ApiDiplome::_ovPostVerificat(QString base, QString action, QJsonObject body, QString textFix)
{
    net::HttpRequest request = _postCerere(std::move(action), std::move(body), {}, std::move(base));
    _verificat(co_await _trimite(std::move(request)), textFix);
}

QCoro::Task<DateComuneOverprint> ApiDiplome::_ovTemplateGet(QString base, int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"template_get"_s, {{u"id_an_scolar"_s, idAnScolar}}, std::move(base));
    const QJsonObject data = overprint_raspuns::date(co_await _trimite(std::move(request)));
    // "date" is looked up inside the object already unpacked from the reply, next to "campuri",
    // the list of texts.
    co_return DateComuneOverprint{json::object(data.value(u"date"_s), u"date"_s), texte(data, u"campuri"_s)};
}

QCoro::Task<> ApiDiplome::_ovTemplateSet(QString base, int idAnScolar, QJsonObject date)
{
    // The values are nested under "date", not merged with the year, so their keys cannot collide
    // with id_an_scolar.
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"date"_s, date}};
    co_await _ovPostVerificat(std::move(base), u"template_set"_s, std::move(body), u"Eroare salvare date comune."_s);
}

QCoro::Task<> ApiDiplome::_ovSterge(QString base, int id)
{
    QJsonObject body{{u"id"_s, id}};
    co_await _ovPostVerificat(std::move(base), u"sterge"_s, std::move(body), u"Eroare la ștergere."_s);
}

QCoro::Task<> ApiDiplome::_ovLayoutReset(QString base, int fata)
{
    QJsonObject body{{u"fata"_s, fata}};
    co_await _ovPostVerificat(std::move(base), u"layout_reset"_s, std::move(body), u"Eroare reset layout."_s);
}

QCoro::Task<LayoutFata> ApiDiplome::_ovLayoutGet(QString base, int fata)
{
    net::HttpRequest request = _getCerere(u"layout_get"_s, {{u"fata"_s, fata}}, std::move(base));
    const QJsonObject data = overprint_raspuns::date(co_await _trimite(std::move(request)));
    co_return LayoutFata{mapuri(data, u"tipuri"_s), mapuri(data, u"instante"_s)};
}

// Keeps the key order of the fields as the caller built them, which a QJsonObject would lose by
// sorting. That is why this save does not go through _ovPostVerificat, whose body is a
// QJsonObject.
QCoro::Task<> ApiDiplome::_ovLayoutSave(QString base, int fata, QList<JsonOrdonat> campuri, FallbackLayout fallback)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"fata"_s, fata);
    body.set(u"campuri"_s, JsonOrdonat::lista(std::move(campuri)));
    net::HttpRequest request = cuCorpOrdonat(_getCerere(u"layout_save"_s, {}, std::move(base)), body);
    // Lets 4xx and 5xx replies through to judecaLayoutSave, which then has the whole reply to
    // judge.
    request.statusRule = net::status::below(600);
    const HttpReply reply = co_await _trimite(std::move(request));
    // TextFix supplies a fixed sentence for a failed save; RaspunsInvalidHttp supplies none and
    // leaves the wording to judecaLayoutSave.
    overprint_raspuns::judecaLayoutSave(reply, fallback == FallbackLayout::TextFix
                                                   ? std::optional<QString>(u"Eroare salvare layout."_s)
                                                   : std::nullopt);
}

QCoro::Task<CalibrareOverprint> ApiDiplome::_ovCalibrareGet(QString base)
{
    net::HttpRequest request = _getCerere(u"calibrare_get"_s, {}, std::move(base));
    co_return overprint_raspuns::calibrare(overprint_raspuns::date(co_await _trimite(std::move(request))));
}

QCoro::Task<> ApiDiplome::_ovCalibrareSet(QString base, CalibrareOverprint c)
{
    // The four offsets travel together in one save. To change one, a caller has to carry over the
    // other three, for example from _ovCalibrareGet.
    QJsonObject body{{u"ox1"_s, c.ox1}, {u"oy1"_s, c.oy1}, {u"ox2"_s, c.ox2}, {u"oy2"_s, c.oy2}};
    co_await _ovPostVerificat(std::move(base), u"calibrare_set"_s, std::move(body), u"Eroare salvare calibrare."_s);
}

// The reply is a document, not JSON, so it goes to _verificaPdf instead of the readers used by the
// other helpers. `base` must be one of the PDF addresses, which are separate from those of the
// data calls.
QCoro::Task<QByteArray> ApiDiplome::_ovPdf(QString base, CererePdfOverprint cerere)
{
    net::HttpRequest request = overprint_raspuns::cererePdf(std::move(base), cerere.id, {u"fata"_s, cerere.fata}, cerere.ox,
                                                           cerere.oy, cerere.fundal, cerere.caroiaj, cerere.majuscule);
    co_return _verificaPdf(co_await _trimite(std::move(request)));
}

// ---- diplomas

QCoro::Task<ListaOverprint> ApiDiplome::diplomeLista(int idAnScolar, std::optional<QString> sesiune)
{
    co_return co_await _ovLista(_diplomeBase(), idAnScolar, std::move(sesiune));
}

// The file travels as base64 text inside the JSON body, which makes it about a third larger: 3 MB
// become 4 MB. The sending and receiving limits are both raised to 120 seconds for this call.
QCoro::Task<QJsonObject> ApiDiplome::diplomeImport(QString fisierBase64, int idAnScolar, QString sesiune)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"sesiunea"_s, sesiune}, {u"fisier_base64"_s, fisierBase64}};
    net::HttpRequest request = _postCerere(u"import"_s, std::move(body), {}, _diplomeBase());
    request.sendTimeout = 120s;
    request.receiveTimeout = 120s;
    // The reply is checked as a whole first; its data part is taken from the checked body.
    co_return _date(_verificat(co_await _trimite(std::move(request)), u"Eroare la import."_s));
}

QCoro::Task<QList<QJsonObject>> ApiDiplome::diplomeCampuriDiploma(int id)
{
    co_return co_await _ovCampuri(_diplomeBase(), id, u"Eroare la citirea câmpurilor."_s);
}

// The record is the entire body and nothing is added to it, so whatever identifies the row must
// already be inside.
QCoro::Task<> ApiDiplome::diplomeUpdate(QJsonObject inregistrare)
{
    co_await _ovPostVerificat(_diplomeBase(), u"update"_s, std::move(inregistrare), u"Eroare la salvare."_s);
}

QCoro::Task<> ApiDiplome::diplomeSterge(int id)
{
    co_await _ovSterge(_diplomeBase(), id);
}

QCoro::Task<DateComuneOverprint> ApiDiplome::diplomeTemplateGet(int idAnScolar)
{
    co_return co_await _ovTemplateGet(_diplomeBase(), idAnScolar);
}

QCoro::Task<> ApiDiplome::diplomeTemplateSet(int idAnScolar, QJsonObject date)
{
    co_await _ovTemplateSet(_diplomeBase(), idAnScolar, std::move(date));
}

QCoro::Task<LayoutFata> ApiDiplome::diplomeLayoutGet(int fata)
{
    co_return co_await _ovLayoutGet(_diplomeBase(), fata);
}

// Differs from atestatLayoutSave in more than the base: no fixed sentence is supplied for a failed
// save.
QCoro::Task<> ApiDiplome::diplomeLayoutSave(int fata, QList<JsonOrdonat> campuri)
{
    co_await _ovLayoutSave(_diplomeBase(), fata, std::move(campuri), FallbackLayout::RaspunsInvalidHttp);
}

QCoro::Task<> ApiDiplome::diplomeLayoutReset(int fata)
{
    co_await _ovLayoutReset(_diplomeBase(), fata);
}

QCoro::Task<CalibrareOverprint> ApiDiplome::diplomeCalibrareGet()
{
    co_return co_await _ovCalibrareGet(_diplomeBase());
}

QCoro::Task<> ApiDiplome::diplomeCalibrareSet(CalibrareOverprint calibrare)
{
    co_await _ovCalibrareSet(_diplomeBase(), calibrare);
}

// Uses the PDF address of this group, not the _diplomeBase() of its other calls.
QCoro::Task<QByteArray> ApiDiplome::diplomaPdfBytes(CererePdfOverprint cerere)
{
    co_return co_await _ovPdf(_diplomePdfBase(), cerere);
}

// ---- professional certificates

QCoro::Task<ListaOverprint> ApiDiplome::atestatLista(int idAnScolar, std::optional<QString> sesiune)
{
    co_return co_await _ovLista(_atestatBase(), idAnScolar, std::move(sesiune));
}

QCoro::Task<QList<QJsonObject>> ApiDiplome::atestatCampuri(int id)
{
    co_return co_await _ovCampuri(_atestatBase(), id, u"Eroare câmpuri."_s);
}

// The text is sent as given, with no trimming or minimum length, so such limits belong to the
// caller.
QCoro::Task<QList<QJsonObject>> ApiDiplome::atestatCautaElev(QString text)
{
    net::HttpRequest request = _getCerere(u"cauta_elev"_s, {{u"q"_s, text}}, _atestatBase());
    const QJsonObject body = _verificat(co_await _trimite(std::move(request)), u"Eroare căutare."_s);
    co_return mapuri(_date(body), u"elevi"_s);
}

// Judges the reply itself instead of calling _verificat, because a duplicate has to surface as its
// own exception type.
QCoro::Task<QJsonObject> ApiDiplome::atestatAdauga(QString cnp, int idAnScolar, QString sesiune)
{
    QJsonObject body{{u"cnp"_s, cnp}, {u"id_an_scolar"_s, idAnScolar}, {u"sesiunea"_s, sesiune}};
    net::HttpRequest request = _postCerere(u"adauga"_s, std::move(body), {}, _atestatBase());
    // Lets the 409 and other 4xx replies come back for the checks below; statuses from 500 up fall
    // outside the rule.
    request.statusRule = net::status::below(500);
    const HttpReply reply = co_await _trimite(std::move(request));
    // The success flag is tested before the status, so the status matters only for a reply that
    // does not report success.
    if (successAdevarat(reply))
        co_return _date(reply.object());
    // The server's own message is preferred and the fixed text fills in when there is none. Both
    // exceptions below carry the result.
    const QString message = mesajServer(reply).value_or(u"Eroare la adăugare."_s);
    // The separate type lets a caller tell a pupil already present from other failures without
    // comparing texts.
    if (reply.status == 409)
        throw ApiAdaugaExista(message);
    throw ApiMesajError(message);
}

// Returns the number the server gives under "randuri" in the data part, cut to a whole number.
QCoro::Task<int> ApiDiplome::atestatTemplateApply(int idAnScolar, std::optional<QString> sesiune)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}};
    // Same rule as in cuSesiune, applied to a JSON body: an empty session is left out, not sent as
    // an empty string.
    if (sesiune && !sesiune->isEmpty())
        body.insert(u"sesiunea"_s, *sesiune);
    net::HttpRequest request = _postCerere(u"template_apply"_s, std::move(body), {}, _atestatBase());
    const QJsonObject raspuns = _verificat(co_await _trimite(std::move(request)), u"Eroare aplicare date comune."_s);
    co_return json::truncatedInt(_date(raspuns).value(u"randuri"_s), u"randuri"_s);
}

QCoro::Task<> ApiDiplome::atestatUpdate(QJsonObject inregistrare)
{
    co_await _ovPostVerificat(_atestatBase(), u"update"_s, std::move(inregistrare), u"Eroare la salvare."_s);
}

QCoro::Task<> ApiDiplome::atestatSterge(int id)
{
    co_await _ovSterge(_atestatBase(), id);
}

QCoro::Task<DateComuneOverprint> ApiDiplome::atestatTemplateGet(int idAnScolar)
{
    co_return co_await _ovTemplateGet(_atestatBase(), idAnScolar);
}

QCoro::Task<> ApiDiplome::atestatTemplateSet(int idAnScolar, QJsonObject date)
{
    co_await _ovTemplateSet(_atestatBase(), idAnScolar, std::move(date));
}

QCoro::Task<LayoutFata> ApiDiplome::atestatLayoutGet(int fata)
{
    co_return co_await _ovLayoutGet(_atestatBase(), fata);
}

// Supplies the fixed sentence for a failed save, unlike its diplome counterpart.
QCoro::Task<> ApiDiplome::atestatLayoutSave(int fata, QList<JsonOrdonat> campuri)
{
    co_await _ovLayoutSave(_atestatBase(), fata, std::move(campuri), FallbackLayout::TextFix);
}

QCoro::Task<> ApiDiplome::atestatLayoutReset(int fata)
{
    co_await _ovLayoutReset(_atestatBase(), fata);
}

QCoro::Task<CalibrareOverprint> ApiDiplome::atestatCalibrareGet()
{
    co_return co_await _ovCalibrareGet(_atestatBase());
}

QCoro::Task<> ApiDiplome::atestatCalibrareSet(CalibrareOverprint calibrare)
{
    co_await _ovCalibrareSet(_atestatBase(), calibrare);
}

QCoro::Task<QByteArray> ApiDiplome::atestatPdfBytes(CererePdfOverprint cerere)
{
    co_return co_await _ovPdf(_atestatPdfBase(), cerere);
}
