/*
 * Turns correspondence calls into HTTP requests and reads the replies. Calls that may carry an
 * attachment go through _multipart, which posts text fields plus at most one file part; the rest
 * pass a query or a JSON body to _bibGet, _bibPost or _bibOcteti. A mailing spans several calls:
 * emailLotStart yields an id, emailTrimite sends it along with a message and emailLotInchide ends
 * the mailing with that id. The id is what ties these calls together, so the caller has to keep
 * it; nothing is stored here.
 */
#include "core/api/api_corespondenta.h"


using namespace Qt::StringLiterals;

namespace {

const QString kDestinatariCoresp = u"destinatari"_s;

// Sets the name and value alone, leaving the file members untouched. Numbers have to be turned
// into text by the caller.
net::FormPart campText(const QString &nume, const QString &valoare)
{
    net::FormPart camp;
    camp.name = nume;
    camp.value = valoare;
    return camp;
}

} // namespace

// The fields come by value because the file part is appended to them before the list is moved into
// the request. Both optional references are read before the co_await, so nothing after the
// suspension depends on them.
QCoro::Task<QJsonObject> ApiCorespondenta::_multipart(QString action, QList<net::FormPart> campuri,
                                                     const std::optional<QByteArray> &bytes,
                                                     const std::optional<QString> &numeFisier,
                                                     std::optional<std::chrono::milliseconds> timp)
{
    // Presence is tested, not size: a name without bytes adds no part, while a set but empty byte
    // array still adds one.
    if (bytes && numeFisier) {
        net::FormPart fisier;
        fisier.name = u"fisier"_s;
        fisier.fileContent = *bytes;
        fisier.fileName = *numeFisier;
        campuri.append(fisier);
    }
    // The request starts as a plain one for the action; the method has to be switched to Post
    // afterwards.
    net::HttpRequest request = _getCerere(std::move(action));
    request.method = net::HttpRequest::Method::Post;
    request.multipart = std::move(campuri);
    // Lets a reply with an error status reach _bibParse instead of being stopped by the status
    // rule.
    request.statusRule = net::status::any();
    // One value fills both limits: 120 s from emailTrimite, 180 s from informareTrimite.
    // emailLotStart passes nullopt and so names no limit.
    request.sendTimeout = timp;
    request.receiveTimeout = timp;
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiCorespondenta::emailDestinatari(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"email_destinatari"_s, std::move(query));
}

QCoro::Task<int> ApiCorespondenta::emailLotStart(QString corp, int idAnScolar, QString subiect, QString tip,
                                                 std::optional<QByteArray> bytes, std::optional<QString> numeFisier)
{
    QList<net::FormPart> campuri{campText(u"tip"_s, tip), campText(u"id_an_scolar"_s, QString::number(idAnScolar)),
                                 campText(u"subiect"_s, subiect), campText(u"corp"_s, corp)};
    const QJsonObject date =
        co_await _multipart(u"email_lot_start"_s, std::move(campuri), bytes, numeFisier, std::nullopt);
    // A number is truncated to a whole id; anything else is no mailing.
    const QJsonValue id = date.value(u"id_lot"_s);
    // 41.0 gives 41, while a missing key or the string "41" gives 0, so a caller has to test for 0
    // before going on to emailTrimite.
    co_return id.isDouble() ? static_cast<int>(id.toDouble()) : 0;
}

QCoro::Task<QJsonObject> ApiCorespondenta::emailTrimite(int idLot, int idCadre, std::optional<int> idClasa,
                                                        std::optional<QString> clasa, std::optional<QString> subiect,
                                                        std::optional<QByteArray> bytes,
                                                        std::optional<QString> numeFisier)
{
    QList<net::FormPart> campuri{campText(u"id_lot"_s, QString::number(idLot)),
                                 campText(u"id_cadre"_s, QString::number(idCadre))};
    // Unset optionals leave their field out of the form; a set but empty string is still sent, as
    // an empty value.
    if (idClasa)
        campuri.append(campText(u"id_clasa"_s, QString::number(*idClasa)));
    if (clasa)
        campuri.append(campText(u"clasa"_s, *clasa));
    if (subiect)
        campuri.append(campText(u"subiect"_s, *subiect));
    co_return co_await _multipart(u"email_trimite"_s, std::move(campuri), bytes, numeFisier,
                                  std::chrono::milliseconds(kTimpTrimitere));
}

QCoro::Task<QJsonObject> ApiCorespondenta::emailLotInchide(int idLot)
{
    const QJsonObject body{{u"id_lot"_s, idLot}};
    co_return co_await _bibPost(u"email_lot_inchide"_s, body);
}

QCoro::Task<QJsonObject> ApiCorespondenta::emailTest(QString email)
{
    const QJsonObject body{{u"email"_s, email}};
    co_return co_await _bibPost(u"email_test"_s, body);
}

QCoro::Task<QJsonArray> ApiCorespondenta::emailIstoric()
{
    // Year 0 stands for no particular year, which is why the method takes no year from its caller.
    net::Query query{{u"id_an_scolar"_s, 0}};
    const QJsonObject date = co_await _bibGet(u"email_istoric"_s, std::move(query));
    // toArray() turns a missing or non-array "loturi" into an empty array, so neither raises an
    // error at this point.
    co_return date.value(u"loturi"_s).toArray();
}

QCoro::Task<QJsonArray> ApiCorespondenta::emailIstoricDestinatari(int idLot)
{
    net::Query query{{u"id_lot"_s, idLot}};
    const QJsonObject date = co_await _bibGet(u"email_istoric_destinatari"_s, std::move(query));
    co_return date.value(kDestinatariCoresp).toArray();
}

QCoro::Task<QByteArray> ApiCorespondenta::emailAtasament(int idLot, int idDestinatar)
{
    net::Query query{{u"id_lot"_s, idLot}, {u"id_destinatar"_s, idDestinatar}};
    co_return co_await _bibOcteti(u"email_atasament"_s, std::move(query), Utf8Eroare::Strict);
}

QCoro::Task<QJsonObject> ApiCorespondenta::informareClase(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"informare_clase"_s, std::move(query));
}

// join() puts commas between the numbers alone, so a single id 12 gives [12] and an empty list
// gives [], still a valid array.
QString ApiCorespondenta::listaIdJson(const QList<int> &ids)
{
    QStringList parti;
    for (int id : ids)
        parti.append(QString::number(id));
    return u'[' + parti.join(u',') + u']';
}

QCoro::Task<QJsonObject> ApiCorespondenta::informareTrimite(std::optional<QByteArray> bytes, QString continut,
                                                            std::optional<QString> numeFisier, int idAnScolar,
                                                            QList<int> idClase, QString titlu)
{
    // The class ids share one text field, because a form part holds a single string; one request
    // thus covers the whole selection.
    QList<net::FormPart> campuri{campText(u"id_an_scolar"_s, QString::number(idAnScolar)),
                                 campText(u"titlu"_s, titlu), campText(u"continut"_s, continut),
                                 campText(u"id_clase"_s, listaIdJson(idClase))};
    co_return co_await _multipart(u"informare_trimite"_s, std::move(campuri), bytes, numeFisier,
                                  std::chrono::milliseconds(kTimpInformare));
}

QCoro::Task<QJsonArray> ApiCorespondenta::informareIstoric()
{
    net::Query query{{u"id_an_scolar"_s, 0}};
    const QJsonObject date = co_await _bibGet(u"informare_istoric"_s, std::move(query));
    co_return date.value(u"informari"_s).toArray();
}
