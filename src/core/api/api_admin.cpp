/*
 * Turns each catalogue-administration call into one named server action and reads the reply down
 * to a list, a number, a JSON object or workbook bytes. Plain reads start from `_getCerere`, and
 * writes list their fields as pairs for `_adminPost`, which keeps that order in the body. A reply
 * is checked before its data is used: `_adminSimplu` serves the plain reads, `_verificat` the
 * writes and the single pupil's record, `_verificaXlsx` the workbooks. The class adds no fields of
 * its own, so calls share nothing here, and a refused reply reaches the caller as an exception
 * from the awaited task.
 */
#include "core/api/api_admin.h"

#include "foundation/json_util.h"

#include <QJsonDocument>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A reply number truncated to an integer; anything else gives 0.
int intTrunchiatAdmin(const QJsonValue &value)
{
    // Numeric text is refused too: "12" gives 0, not 12. NaN and the infinities stop here because
    // they have no integer value.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return 0;
    const double d = std::trunc(value.toDouble());
    // The range is tested while the value is still a double, since casting one that does not fit
    // an `int` is undefined behaviour. So 3.9 gives 3, -3.9 gives -3 and 3000000000 gives 0.
    return d < INT_MIN || d > INT_MAX ? 0 : static_cast<int>(d);
}

} // namespace

QCoro::Task<QJsonObject> ApiAdmin::adminMailuri(net::Query filtre)
{
    co_return co_await _bibGet(u"admin_mailuri"_s, std::move(filtre));
}

QCoro::Task<QByteArray> ApiAdmin::adminMailuriXlsx(net::Query filtre)
{
    // The check runs on the complete bytes once the download has ended. This workbook is given 360
    // seconds, twice what `adminAplicatieXlsx` passes.
    co_return _verificaXlsx(co_await _bibOcteti(u"admin_mailuri_xlsx"_s, std::move(filtre), Utf8Eroare::Inlocuit,
                                                std::chrono::seconds(360)));
}

QCoro::Task<QJsonObject> ApiAdmin::adminAplicatie(net::Query filtre)
{
    co_return co_await _bibGet(u"admin_aplicatie"_s, std::move(filtre));
}

QCoro::Task<QByteArray> ApiAdmin::adminAplicatieXlsx(net::Query filtre)
{
    co_return _verificaXlsx(co_await _bibOcteti(u"admin_aplicatie_xlsx"_s, std::move(filtre),
                                                Utf8Eroare::Inlocuit, std::chrono::seconds(180)));
}

// Passes a workbook through unchanged and turns everything else into an `ApiMesajError`, so it
// never returns bytes that failed the test. An envelope with "message" set to "Acces refuzat"
// throws that text; an HTML page or an empty reply throws the fixed one.
QByteArray ApiAdmin::_verificaXlsx(QByteArray octeti)
{
    if (octeti.startsWith("PK"))
        return octeti;
    // Bytes that are not JSON give a null document here instead of an exception, so they fall
    // through to the fixed text at the end.
    const QJsonDocument doc = QJsonDocument::fromJson(octeti);
    if (doc.isObject()) {
        const QJsonValue message = doc.object().value(u"message"_s);
        // Trimming only decides whether the message is blank; the text thrown keeps its own
        // spaces. A message of spaces alone counts as missing.
        if (!json::isAbsent(message) && !json::textForm(message).trimmed().isEmpty())
            throw ApiMesajError(json::textForm(message));
    }
    throw ApiMesajError(u"Serverul nu a trimis un fișier Excel."_s);
}

// Common path of the writes: it sends the fields and returns the reply unjudged, so each caller
// must still pass it to `_verificat`. The parameters are taken by value because they have to
// outlive the suspension at `co_await`, when a caller's temporaries may be gone.
QCoro::Task<net::HttpReply> ApiAdmin::_adminPost(QString action, QList<std::pair<QString, QJsonValue>> corp,
                                                 net::StatusRule regula)
{
    net::HttpRequest request = _getCerere(std::move(action));
    request.method = net::HttpRequest::Method::Post;
    // The body is built from a list of pairs because a `QJsonObject` sorts its keys and would lose
    // the order the caller wrote them in.
    request.rawBody = json::obiectOrdonat(corp);
    request.rawContentType = "application/json";
    request.statusRule = std::move(regula);
    co_return co_await _trimite(std::move(request));
}

// Only a boolean false fails. A reply without "success", or with it as a number or text, passes
// and its body is returned, so callers must still cope with missing data.
QJsonObject ApiAdmin::_adminSimplu(const net::HttpReply &reply)
{
    const QJsonObject body = _raspunsIntreg(reply);
    const QJsonValue success = body.value(u"success"_s);
    if (success.isBool() && !success.toBool()) {
        const QJsonValue message = body.value(u"message"_s);
        throw ApiMesajError(json::isAbsent(message) ? u"Eroare server"_s : json::textForm(message));
    }
    return body;
}

// Expects a body that has already been checked. A missing or non-numeric "randuri" gives 0, the
// same as a write that changed nothing.
int ApiAdmin::_randuri(const QJsonObject &body)
{
    return intTrunchiatAdmin(_date(body).value(u"randuri"_s));
}

// ---- plain reads

QCoro::Task<QList<QJsonObject>> ApiAdmin::adminClase(int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"admin_clase"_s, {{u"id_an_scolar"_s, idAnScolar}});
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // Called only for its exception; the returned body is dropped. It must come before the list is
    // read, or a refusal could pass for a year without classes.
    _adminSimplu(reply);
    co_return json::objects(_dataMap(reply).value(u"clase"_s), u"clase"_s);
}

QCoro::Task<QList<QJsonObject>> ApiAdmin::adminElevi(int idAnScolar, int idClasa)
{
    net::HttpRequest request = _getCerere(u"admin_elevi"_s, {{u"id_an_scolar"_s, idAnScolar}, {u"id_clasa"_s, idClasa}});
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // Same order as in `adminClase`: a refusal has to throw before "elevi" is looked up.
    _adminSimplu(reply);
    co_return json::objects(_dataMap(reply).value(u"elevi"_s), u"elevi"_s);
}

QCoro::Task<QList<QJsonObject>> ApiAdmin::adminMotiveIesire()
{
    const QJsonObject body = _adminSimplu(co_await _trimite(_getCerere(u"admin_motive_iesire"_s)));
    co_return json::objects(_date(body).value(u"motive"_s), u"motive"_s);
}

QCoro::Task<int> ApiAdmin::adminGetSetari()
{
    const QJsonObject body = _adminSimplu(co_await _trimite(_getCerere(u"admin_get_setari"_s)));
    const QJsonValue value = _date(body).value(u"intro_absent_oricand"_s);
    // Tested before the type, because an absent value is not a number either and would otherwise
    // throw below. Absent means 0, while text such as "1" is an invalid reply.
    if (json::isAbsent(value))
        co_return 0;
    if (!value.isDouble())
        throw ApiRaspunsInvalid(u"\"intro_absent_oricand\" nu este un număr"_s);
    co_return intTrunchiatAdmin(value);
}

// ---- tested writes

QCoro::Task<int> ApiAdmin::adminBlocatSet(int idEleviSiiir, bool blocat, int idAnScolar)
{
    // Pupil 512 locked in year 7 goes out as id_elevi_siiir 512, blocat 1, id_an_scolar 7. In the
    // signature `blocat` stands between two integers, and since `int` and `bool` convert silently,
    // swapped arguments would still compile.
    QList<std::pair<QString, QJsonValue>> corp{
        {u"id_elevi_siiir"_s, idEleviSiiir}, {u"blocat"_s, blocat ? 1 : 0}, {u"id_an_scolar"_s, idAnScolar}};
    co_return _randuri(_verificat(co_await _adminPost(u"admin_blocat_set"_s, std::move(corp)), u"Eroare blocaj."_s));
}

QCoro::Task<int> ApiAdmin::adminBlocatClasa(int idAnScolar, int idClasa, bool blocat)
{
    QList<std::pair<QString, QJsonValue>> corp{
        {u"id_an_scolar"_s, idAnScolar}, {u"id_clasa"_s, idClasa}, {u"blocat"_s, blocat ? 1 : 0}};
    // One request covers the whole class, so the number returned can be above 1, unlike a loop
    // over `adminBlocatSet`.
    const net::HttpReply reply = co_await _adminPost(u"admin_blocat_clasa"_s, std::move(corp));
    co_return _randuri(_verificat(reply, u"Eroare blocaj clasă."_s));
}

QCoro::Task<QJsonObject> ApiAdmin::adminElevGet(int idEleviSiiir)
{
    net::HttpRequest request = _getCerere(u"admin_elev_get"_s, {{u"id_elevi_siiir"_s, idEleviSiiir}});
    // A single record is checked by `_verificat`, as the writes are, and not by `_adminSimplu`;
    // only its data part is returned.
    co_return _date(_verificat(co_await _trimite(std::move(request)), u"Eroare la citire."_s));
}

QCoro::Task<void> ApiAdmin::adminElevDateSet(int idEleviSiiir, QString cnp, QString nume, QString initialaTatalui,
                                             QString prenume1, QString prenume2, QString prenume3,
                                             std::optional<QString> emailCorespondenta,
                                             std::optional<bool> primescEmail)
{
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir}, {u"cnp"_s, cnp},
                                               {u"nume"_s, nume}, {u"initiala_tatalui"_s, initialaTatalui},
                                               {u"prenume1"_s, prenume1}, {u"prenume2"_s, prenume2},
                                               {u"prenume3"_s, prenume3}};
    // Unset and empty differ: `std::nullopt` leaves the key out of the body, while an empty string
    // sends it with an empty value.
    if (emailCorespondenta)
        corp.append({u"email_corespondenta"_s, *emailCorespondenta});
    // The same holds for the switch: false is sent as 0, and only an unset value leaves the key
    // out.
    if (primescEmail)
        corp.append({u"primesc_email"_s, *primescEmail ? 1 : 0});
    // The wide status rule lets a reply with an error status, such as 422, come back from
    // `_trimite` so that `_verificat` can read its body.
    const net::HttpReply reply =
        co_await _adminPost(u"admin_elev_date_set"_s, std::move(corp), net::status::below(600));
    _verificat(reply, u"Eroare la salvare date."_s, DacaNuEObiect::TextFix);
}

QCoro::Task<void> ApiAdmin::adminContEmailSet(int idEleviSiiir, QString email)
{
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir}, {u"email"_s, email}};
    // The task carries no value, so a failure can show itself only as an exception; a caller that
    // does not await the task will not see it.
    _verificat(co_await _adminPost(u"admin_cont_email_set"_s, std::move(corp)), u"Eroare la salvare email."_s);
}

QCoro::Task<void> ApiAdmin::adminContResetParola(int idEleviSiiir)
{
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir}};
    _verificat(co_await _adminPost(u"admin_cont_reset_parola"_s, std::move(corp)), u"Eroare la resetare parolă."_s);
}

QCoro::Task<void> ApiAdmin::adminSetAbsentOricand(bool oricand)
{
    // The value is written under "valoare", while `adminGetSetari` reads its number under
    // "intro_absent_oricand"; the two keys are not interchangeable.
    QList<std::pair<QString, QJsonValue>> corp{{u"valoare"_s, oricand ? 1 : 0}};
    _verificat(co_await _adminPost(u"admin_set_absent_oricand"_s, std::move(corp)), u"Eroare la salvare."_s);
}

QCoro::Task<int> ApiAdmin::adminElevIntrare(int idAnScolar, int idClasa, QString cnp, QString nume,
                                            QString initialaTatalui, QString prenume1, QString prenume2,
                                            QString prenume3, QString dataIntrarii, QString mentiuni)
{
    QList<std::pair<QString, QJsonValue>> corp{
        {u"id_an_scolar"_s, idAnScolar}, {u"id_clasa"_s, idClasa},       {u"cnp"_s, cnp},
        {u"nume"_s, nume},               {u"initiala_tatalui"_s, initialaTatalui},
        {u"prenume1"_s, prenume1},       {u"prenume2"_s, prenume2},       {u"prenume3"_s, prenume3},
        {u"data_intrarii"_s, dataIntrarii}, {u"mentiuni"_s, mentiuni}};
    const net::HttpReply reply =
        co_await _adminPost(u"admin_elev_intrare"_s, std::move(corp), net::status::below(600));
    // The body is checked before the id is taken, so a 0 returned below means a reply that passed
    // the check but held no usable number.
    const QJsonObject body = _verificat(reply, u"Eroare la adăugare elev."_s);
    co_return intTrunchiatAdmin(_date(body).value(u"id_elevi_siiir"_s));
}

QCoro::Task<void> ApiAdmin::adminElevIesire(int idEleviSiiir, int motivulIesirii, QString dataIesirii,
                                            QString mentiuni)
{
    // Here the exit date comes before the mentions in the signature, the reverse of
    // `adminElevMentiuni`. Both are `QString`, so the compiler will not notice a swap.
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir},
                                               {u"motivul_iesirii"_s, motivulIesirii},
                                               {u"data_iesirii"_s, dataIesirii},
                                               {u"mentiuni"_s, mentiuni}};
    _verificat(co_await _adminPost(u"admin_elev_iesire"_s, std::move(corp)), u"Eroare la ieșire elev."_s);
}

QCoro::Task<void> ApiAdmin::adminElevSterge(int idEleviSiiir)
{
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir}};
    _verificat(co_await _adminPost(u"admin_elev_sterge"_s, std::move(corp)), u"Eroare la ștergere."_s);
}

QCoro::Task<void> ApiAdmin::adminElevMentiuni(int idEleviSiiir, QString mentiuni, QString dataIesirii,
                                              QString dataIntrarii, int motivulIesirii, int statusElev)
{
    // The body order differs from the parameter order: the state comes second and the entry date
    // before the exit date. Each value is tied to its key here, so reordering the parameters alone
    // would silently change what existing callers send.
    QList<std::pair<QString, QJsonValue>> corp{{u"id_elevi_siiir"_s, idEleviSiiir}, {u"mentiuni"_s, mentiuni},
                                               {u"status_elev"_s, statusElev}, {u"data_intrarii"_s, dataIntrarii},
                                               {u"data_iesirii"_s, dataIesirii},
                                               {u"motivul_iesirii"_s, motivulIesirii}};
    _verificat(co_await _adminPost(u"admin_elev_mentiuni"_s, std::move(corp)), u"Eroare la salvare."_s);
}
