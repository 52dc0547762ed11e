/*
 * Talks to the server about competence certificates: their list, import, pupil matching, shared
 * data, supplement, print layout, calibration and PDF. The subtype runs through each call,
 * choosing the script address by `_clBase` (or `_clPdfBase` for the PDF) and travelling as
 * "subtip". Reads mostly unwrap their reply with `ovr::date` and then pick typed parts out of it;
 * writes mostly go through the two private helpers, which check the reply against a fixed error
 * text and either drop or return its data. Bodies whose key order matters are built as
 * `JsonOrdonat`.
 */
#include "core/api/api_cert_competente.h"

#include "core/api/corp_ordonat.h"
#include "core/api/overprint_raspuns.h"
#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using net::HttpReply;
namespace ovr = overprint_raspuns;

namespace {

// The query shared by the requests that need no other parameter, the POSTs included: their subtype
// goes in the address, beside the body.
net::Query subtipCert(const QString &subtip)
{
    return net::Query{{u"subtip"_s, subtip}};
}

// Adds the session filter only when there is something to filter by: no value and an empty string
// give the same request, one without "sesiunea".
void sesiuneCert(net::Query &query, const std::optional<QString> &sesiune)
{
    if (sesiune && !sesiune->isEmpty())
        query.set({u"sesiunea"_s, *sesiune});
}

// An object under `cheie` copied, or nothing for any other kind of value.
std::optional<QJsonObject> obiectCert(const QJsonObject &data, const QString &cheie)
{
    // An empty object still counts as present: {} gives an engaged optional, while null, a list or
    // a missing key give `nullopt`.
    const QJsonValue value = data.value(cheie);
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

// A map that may be missing or null, but is malformed when of another kind.
QJsonObject mapCert(const QJsonObject &data, const QString &cheie)
{
    return json::object(data.value(cheie), cheie);
}

} // namespace

// A write whose result is nothing: once "success" is true it succeeded, whatever "data" holds
// (an empty PHP array comes as []).
QCoro::Task<> ApiCertCompetente::_clPostVerificat(QString subtip, QString action, QJsonObject body, QString textFix)
{
    // `subtip` is not moved here, unlike `action` and `body`, because two arguments of the same
    // call read it and their order of evaluation is not fixed.
    net::HttpRequest request = _postCerere(std::move(action), std::move(body), subtipCert(subtip), _clBase(subtip));
    // `_date` is left out on purpose: it would read "data", which a write of this kind does not
    // need.
    _verificat(co_await _trimite(std::move(request)), textFix);
}

// The same request and check as `_clPostVerificat`, for writes whose "data" the caller needs.
QCoro::Task<QJsonObject> ApiCertCompetente::_clDateVerificate(QString subtip, QString action, QJsonObject body,
                                                              QString textFix)
{
    net::HttpRequest request = _postCerere(std::move(action), std::move(body), subtipCert(subtip), _clBase(subtip));
    co_return _date(_verificat(co_await _trimite(std::move(request)), textFix));
}

QCoro::Task<ListaCertificate> ApiCertCompetente::certLingLista(int idAnScolar, QString subtip,
                                                               std::optional<QString> sesiune)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}, {u"subtip"_s, subtip}};
    // The session is added before the query is moved into the request; afterwards `query` no
    // longer holds the parameters.
    sesiuneCert(query, sesiune);
    net::HttpRequest request = _getCerere(u"lista"_s, std::move(query), _clBase(subtip));
    const QJsonObject data = ovr::date(co_await _trimite(std::move(request)));
    co_return ListaCertificate{ovr::mapuri(data, u"certificate"_s), ovr::texte(data, u"campuri_print"_s),
                               ovr::texte(data, u"sesiuni"_s)};
}

QCoro::Task<QJsonObject> ApiCertCompetente::certLingImport(QString fisierBase64, int idAnScolar, QString sesiune,
                                                           QString subtip)
{
    // The subtype goes twice for an import, in the body and in the query.
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"subtip"_s, subtip}, {u"sesiunea"_s, sesiune},
                     {u"fisier_base64"_s, fisierBase64}};
    net::HttpRequest request = _postCerere(u"import"_s, std::move(body), subtipCert(subtip), _clBase(subtip));
    // The import carries a whole file as base64 text, about a third larger than the file itself,
    // so both directions get two minutes. Setting these limits is also why the request is built
    // here and not by `_clDateVerificate`.
    request.sendTimeout = 120s;
    request.receiveTimeout = 120s;
    co_return _date(_verificat(co_await _trimite(std::move(request)), u"Eroare la import."_s));
}

QCoro::Task<QList<QJsonObject>> ApiCertCompetente::certLingCautaElev(QString text, QString subtip)
{
    net::HttpRequest request =
        _getCerere(u"cauta_elev"_s, net::Query{{u"q"_s, text}, {u"subtip"_s, subtip}}, _clBase(subtip));
    // The matches come from "elevi" in the reply's data, one map for each.
    co_return ovr::mapuri(ovr::date(co_await _trimite(std::move(request))), u"elevi"_s);
}

QCoro::Task<QJsonObject> ApiCertCompetente::certLingResolveMatch(int id, QString cnp, QString subtip)
{
    QJsonObject body{{u"id"_s, id}, {u"cnp"_s, cnp}};
    // `subtip` can be moved at this point because the helper derives both the query and the
    // address from its own copy.
    co_return co_await _clDateVerificate(std::move(subtip), u"resolve_match"_s, std::move(body), u"Eroare legare elev."_s);
}

QCoro::Task<> ApiCertCompetente::certLingUpdate(QJsonObject inregistrare, QString subtip)
{
    co_await _clPostVerificat(std::move(subtip), u"update"_s, std::move(inregistrare), u"Eroare la salvare."_s);
}

QCoro::Task<> ApiCertCompetente::certLingSterge(int id, QString subtip)
{
    QJsonObject body{{u"id"_s, id}};
    co_await _clPostVerificat(std::move(subtip), u"sterge"_s, std::move(body), u"Eroare la ștergere."_s);
}

QCoro::Task<DateComuneOverprint> ApiCertCompetente::certLingTemplateGet(int idAnScolar, QString subtip)
{
    net::HttpRequest request = _getCerere(
        u"template_get"_s, net::Query{{u"id_an_scolar"_s, idAnScolar}, {u"subtip"_s, subtip}}, _clBase(subtip));
    const QJsonObject data = ovr::date(co_await _trimite(std::move(request)));
    // The shared data and the field names are read separately: when "date" is missing, null or a
    // list, the caller gets an empty object and still receives the names.
    co_return DateComuneOverprint{obiectCert(data, u"date"_s).value_or(QJsonObject()), ovr::texte(data, u"campuri"_s)};
}

QCoro::Task<> ApiCertCompetente::certLingTemplateSet(int idAnScolar, QString subtip, QJsonObject date)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"date"_s, date}};
    co_await _clPostVerificat(std::move(subtip), u"template_set"_s, std::move(body), u"Eroare salvare date comune."_s);
}

// Applies the year's shared data to its certificates, or to those of one session, and returns the
// number the server gives under "randuri".
QCoro::Task<int> ApiCertCompetente::certLingTemplateApply(int idAnScolar, QString subtip,
                                                          std::optional<QString> sesiune)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}};
    // The same rule as in `sesiuneCert`, but for the body: an empty session is left out and not
    // sent as "".
    if (sesiune && !sesiune->isEmpty())
        body.insert(u"sesiunea"_s, *sesiune);
    const QJsonObject data = co_await _clDateVerificate(std::move(subtip), u"template_apply"_s, std::move(body),
                                                        u"Eroare aplicare date comune."_s);
    co_return json::truncatedInt(data.value(u"randuri"_s), u"randuri"_s);
}

QCoro::Task<DateSupliment> ApiCertCompetente::certLingSuplimentData(int id, QString subtip)
{
    net::HttpRequest request =
        _getCerere(u"supliment_data"_s, net::Query{{u"id"_s, id}, {u"subtip"_s, subtip}}, _clBase(subtip));
    const QJsonObject data = _date(_verificat(co_await _trimite(std::move(request)), u"Eroare supliment."_s));
    // The parts are read with different strictness. "certificat" and "unitate" go through
    // `mapCert`, so a list or a number there is an error, while "cap3" goes through `obiectCert`,
    // so any value that is not an object simply means there is no grid.
    co_return DateSupliment{mapCert(data, u"certificat"_s), ovr::mapuri(data, u"competente"_s),
                            mapCert(data, u"unitate"_s), obiectCert(data, u"cap3"_s)};
}

QCoro::Task<LayoutFata> ApiCertCompetente::certLingLayoutGet(QString subtip)
{
    net::HttpRequest request = _getCerere(u"layout_get"_s, subtipCert(subtip), _clBase(subtip));
    const QJsonObject data = ovr::date(co_await _trimite(std::move(request)));
    co_return LayoutFata{ovr::mapuri(data, u"tipuri"_s), ovr::mapuri(data, u"instante"_s)};
}

// The fields arrive already ordered, each as its own `JsonOrdonat`; they are wrapped in a list
// under "campuri" and sent as they stand.
QCoro::Task<> ApiCertCompetente::certLingLayoutSave(QString subtip, QList<JsonOrdonat> campuri)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"campuri"_s, JsonOrdonat::lista(std::move(campuri)));
    net::HttpRequest request = cuCorpOrdonat(_getCerere(u"layout_save"_s, subtipCert(subtip), _clBase(subtip)), body);
    // Client and server errors up to 599 are let through as replies, so that `judecaLayoutSave`
    // judges the outcome from the reply itself and not the transport from its status.
    request.statusRule = net::status::below(600);
    ovr::judecaLayoutSave(co_await _trimite(std::move(request)), std::nullopt);
}

QCoro::Task<> ApiCertCompetente::certLingLayoutReset(QString subtip)
{
    // The body is empty because the subtype in the query already says which layout to reset.
    co_await _clPostVerificat(std::move(subtip), u"layout_reset"_s, QJsonObject(), u"Eroare reset layout."_s);
}

QCoro::Task<std::optional<QJsonObject>> ApiCertCompetente::certLingCap3Get(QString subtip)
{
    net::HttpRequest request = _getCerere(u"cap3_get"_s, subtipCert(subtip), _clBase(subtip));
    const QJsonObject data = ovr::date(co_await _trimite(std::move(request)));
    // `nullopt` means the reply held no grid object; a grid stored as {} comes back as an empty
    // object, so the caller can tell the two apart.
    co_return obiectCert(data, u"grila"_s);
}

// The grid is taken as `JsonOrdonat` and nested whole under "grila", because passing it through a
// `QJsonObject` would sort its keys.
QCoro::Task<> ApiCertCompetente::certLingCap3Set(QString subtip, JsonOrdonat grila)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"grila"_s, std::move(grila));
    net::HttpRequest request = cuCorpOrdonat(_getCerere(u"cap3_set"_s, subtipCert(subtip), _clBase(subtip)), body);
    _verificat(co_await _trimite(std::move(request)), u"Eroare salvare CAP III."_s);
}

QCoro::Task<CalibrareOverprint> ApiCertCompetente::certLingCalibrareGet(QString subtip)
{
    net::HttpRequest request = _getCerere(u"calibrare_get"_s, subtipCert(subtip), _clBase(subtip));
    co_return ovr::calibrare(ovr::date(co_await _trimite(std::move(request))));
}

QCoro::Task<> ApiCertCompetente::certLingCalibrareSet(QString subtip, double ox, double oy)
{
    // Shifts of 1.5 and -2 go as ox1 = 1.5, oy1 = -2, ox2 = 0, oy2 = 0: all four keys are present
    // in each save.
    QJsonObject body{{u"ox1"_s, ox}, {u"oy1"_s, oy}, {u"ox2"_s, 0.0}, {u"oy2"_s, 0.0}};
    co_await _clPostVerificat(std::move(subtip), u"calibrare_set"_s, std::move(body), u"Eroare salvare calibrare."_s);
}

// `cerere` is held by value, so its fields stay valid while the task is suspended, even if the
// caller's own copy is gone.
QCoro::Task<QByteArray> ApiCertCompetente::certLingPdfBytes(CererePdfCertificat cerere, QString subtip)
{
    QString url = _clPdfBase(subtip);
    // The PDF script has its own address, and the subtype is passed along as an extra parameter
    // beside the certificate's id, the shifts and the three drawing flags.
    net::HttpRequest request = ovr::cererePdf(std::move(url), cerere.id, {u"subtip"_s, subtip}, cerere.ox, cerere.oy,
                                              cerere.fundal, cerere.caroiaj, cerere.majuscule);
    co_return _verificaPdf(co_await _trimite(std::move(request)));
}
