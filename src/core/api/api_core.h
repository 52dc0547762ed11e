#pragma once

#include "foundation/api_errors.h"
#include "foundation/json_ordonat.h"
#include "core/user_type.h"
#include "platform/net/http_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>

// The core of the school server client: the three endpoint clients, the credentials
// that the request hook adds, the request families and the reading shapes of replies.
//
// Operations live in one mixin per module (`class ApiCantina : public virtual ApiCore`),
// each operation one line over a family or a shape, and `ApiService` joins the mixins:
//
//     QCoro::Task<QJsonArray> ApiConturi::getAniScolari()
//     {
//         co_return _dataLista(co_await _trimite(_getCerere(u"an_scolar"_s)), u"ani"_s);
//     }
//
// GCC 12 rejects a braced list (a `net::Query{...}` or a QJsonObject literal) inside a
// `co_await` expression of a coroutine ("array used as initializer"): build the request
// in a statement of its own, then `co_await _trimite(std::move(request))`.
class ApiCore
{
    Q_DISABLE_COPY_MOVE(ApiCore)
public:
    virtual ~ApiCore();

    void setAuth(const QString &token, const QString &judet, UserType tip);
    void clearAuth();
    // The sign-in and recovery operations store the county before they send.
    void setJudet(const QString &judet) { m_judet = judet; }
    const QString &judet() const { return m_judet; }
    std::optional<UserType> userType() const { return m_tip; }
    bool esteAutentificat() const { return !m_token.isEmpty(); }

    // The client of the signed-in account kind (the school client when none is stored).
    net::HttpClient &activeDio();
    net::HttpClient &scoalaDio() { return *m_scoala; }
    net::HttpClient &cadreDio() { return *m_cadre; }
    net::HttpClient &elevDio() { return *m_elev; }

    // The unit on whose behalf an inspectorate user works in staff allocation.
    std::optional<int> idUnitateLucru;

    // The long limits of the inspectorate's file operations; tests shorten them.
    struct LimiteFisiere
    {
        // mruRaportXlsx, to send and to receive.
        std::chrono::milliseconds raportXlsx{std::chrono::seconds(180)};
        // mruLucrareArhiveaza, to receive: the server zips and checks every row first.
        std::chrono::milliseconds arhivare{std::chrono::seconds(900)};
        // mruLucrareArhiva and mruLucrareXlsx, to receive.
        std::chrono::milliseconds arhivaDescarcare{std::chrono::seconds(360)};
        std::chrono::milliseconds dateXlsx{std::chrono::seconds(360)};
        // mruDescarca, to receive.
        std::chrono::milliseconds mruDescarca{std::chrono::seconds(180)};
        // mruRaport, to receive.
        std::chrono::milliseconds mruRaport{std::chrono::seconds(360)};
        // curriculumRaport, to receive.
        std::chrono::milliseconds curriculumRaport{std::chrono::seconds(360)};
        // curriculumRaportFisier, to send and to receive.
        std::chrono::milliseconds curriculumFisier{std::chrono::seconds(180)};
        // contabilitateProiecteSituatieXlsx, to receive.
        std::chrono::milliseconds situatieXlsx{std::chrono::seconds(180)};
    };
    LimiteFisiere limiteFisiere;

    const QString &baseUrl() const { return m_baseUrl; }
    QString scoalaUrl() const;

protected:
    ApiCore();
    explicit ApiCore(QString baseUrl);

    // Families.
    QCoro::Task<QJsonObject> _bibGet(QString action, net::Query extra = {});
    QCoro::Task<QJsonObject> _bibPost(QString action, QJsonObject body);
    static QJsonObject _bibParse(const net::HttpReply &reply);
    // A file whose every status is read: 200 gives the bytes as they came; any other status
    // reads the body as text through `_bibParse` (strict UTF-8, or with replacement
    // characters), and fails with "Eroare server (HTTP n)." when that does not fail itself.
    enum class Utf8Eroare { Strict, Inlocuit };
    QCoro::Task<QByteArray> _bibOcteti(QString action, net::Query query, Utf8Eroare utf8,
                                       std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt);
    // The same reading for any request (a POST, its own limits). With `FaraRefuz` a 200 body
    // that is a JSON envelope whose "success" is exactly false fails with its "message" (or
    // "Eroare server"): the server said no, and that is no file to save.
    enum class La200 { Octeti, FaraRefuz };
    QCoro::Task<QByteArray> _bibFisier(net::HttpRequest request, Utf8Eroare utf8 = Utf8Eroare::Inlocuit,
                                       La200 la200 = La200::Octeti);
    // Fails as `_bibParse` does when the bytes are a JSON object whose "success" is exactly false.
    static void _refuzInOcteti(const QByteArray &octeti);

    QCoro::Task<QJsonObject> _incGet(QString action, int idAnScolar, net::Query extra = {});
    QCoro::Task<QJsonObject> _incPost(QString action, int idAnScolar, QJsonObject body);
    // The same with the body's keys written in `ordine` first (the record's own order).
    QCoro::Task<QJsonObject> _incPost(QString action, int idAnScolar, QJsonObject body, QStringList ordine);
    // Sent with the family's statuses: the reply whose "success" is exactly true; anything
    // else, and a failed transport, ends in `_incArunca`.
    QCoro::Task<net::HttpReply> _incTrimite(net::HttpRequest request);
    [[noreturn]] static void _incArunca(const std::optional<net::HttpReply> &reply,
                                        const net::TransportError *error = nullptr);

    QCoro::Task<QJsonObject> _genOrarGet(QString action, int idAnScolar, net::Query extra = {});
    QCoro::Task<QJsonObject> _genOrarPost(QString action, int idAnScolar, QJsonObject body);
    static QJsonObject _genOrarRaspuns(const net::HttpReply &reply);

    using CerereFn = std::function<QCoro::Task<net::HttpReply>()>;
    QCoro::Task<net::HttpReply> _rmlReq(CerereFn cerere);

    // Direct requests: built here, sent through the school client unless another is given.
    static net::HttpRequest _getCerere(QString action, net::Query extra = {}, QString url = {});
    static net::HttpRequest _postCerere(QString action, QJsonObject body, net::Query extra = {}, QString url = {});
    // The same with a body whose keys go out in the order they were set.
    static net::HttpRequest _postCerere(QString action, const JsonOrdonat &body, net::Query extra = {}, QString url = {});
    QCoro::Task<net::HttpReply> _trimite(net::HttpRequest request, net::HttpClient *client = nullptr);

    // A reply's "success" is exactly true: the only value that makes a write done.
    static bool _succes(const QJsonObject &body);
    // The server's "message" when the body has one (of any kind but null), else `altfel`.
    static QString _mesajSau(const QJsonObject &body, const QString &altfel);

    // Reading shapes of direct operations.
    enum class DacaNuEObiect { TextFix, RaspunsInvalid };
    // tested: "success" must be exactly true; gives the whole body.
    static QJsonObject _verificat(const net::HttpReply &reply, const QString &textFix,
                                  DacaNuEObiect nuEObiect = DacaNuEObiect::RaspunsInvalid);
    // "data" of a body as a map: empty when missing or null, malformed when not an object.
    static QJsonObject _date(const QJsonObject &body);
    // plain: a key of "data"; a body without "data" is malformed.
    static QJsonArray _dataLista(const net::HttpReply &reply, const QString &cheie);
    static QList<QJsonObject> _dataListaMapuri(const net::HttpReply &reply, const QString &cheie);
    static QJsonObject _dataMap(const net::HttpReply &reply);
    // whole reply: the body as a map.
    static QJsonObject _raspunsIntreg(const net::HttpReply &reply, bool golDacaNuEObiect = false);
    // The body, unless it is not an object or its "success" is exactly false: then the
    // server's "message" (trimmed), or `textRefuz` when it has none.
    static QJsonObject _corpNerefuzat(const net::HttpReply &reply, const QString &textRefuz);

    // File checks of byte downloads.
    static QByteArray _verificaPdf(const net::HttpReply &reply);
    // A server document: a PDF or a workbook ("%PDF" or "PK"), whichever was asked for.
    static QByteArray _verificaPdfSauXlsx(const net::HttpReply &reply);
    struct FisierNumit
    {
        QString nume;
        QByteArray continut;
    };
    static FisierNumit _fisierNumit(const net::HttpReply &reply, int idTemplate);

    // Shared status rules.
    static net::StatusRule _incOptiuni();
    static net::StatusRule _condicaOpt();
    net::Query _incUnit() const;

    // Area scripts beside the school endpoint.
    QString _script(QStringView path) const;
    QString _catalogPdfBase() const { return _script(u"catalog_pdf.php"); }
    QString _catalogRapoarteBase() const { return _catalogPdfBase(); }
    QString _catalogPdfCheckBase() const { return _script(u"catalog_pdf_check.php"); }
    QString _burseBase() const { return _script(u"burse/burse_api.php"); }
    QString _burseExportBase() const { return _script(u"burse/burse_pdf.php"); }
    QString _burseXmlBase() const { return _script(u"burse/burse_xml.php"); }
    QString _incadrareBase() const { return _script(u"incadrare/incadrare_api.php"); }
    QString _incadrarePdfBase() const { return _script(u"incadrare_pdf.php"); }
    QString _incadrareDetaliatBase() const { return _script(u"incadrare_pdf_detaliat.php"); }
    QString _genOrarBase() const { return _script(u"gen_orar/gen_orar_api.php"); }
    QString _condicaPontajBase() const { return _script(u"condica_electronica/condica_pontaj_pdf.php"); }
    QString _condicaSecretarBase() const { return _script(u"condica_electronica/condica_secretar_api.php"); }
    QString _condicaSecretarPdfBase() const { return _script(u"condica_electronica/condica_secretar_pdf.php"); }
    QString _condicaAdminBase() const { return _script(u"condica_electronica/condica_admin_api.php"); }
    QString _condicaPdfBase() const { return _script(u"condica_pdf.php"); }
    QString _diplomeBase() const { return _script(u"diplome/diplome_api.php"); }
    QString _diplomePdfBase() const { return _script(u"diplome/diplome_pdf.php"); }
    QString _atestatBase() const { return _script(u"atestat_profesional/atestat_profesional_api.php"); }
    QString _atestatPdfBase() const { return _script(u"atestat_profesional/atestat_profesional_pdf.php"); }
    QString _registruGimnazialBase() const { return _script(u"registru_gimnazial/api_registru_gimnazial.php"); }
    QString _registruLicealBase() const { return _script(u"registru_liceal/api_registru_liceal.php"); }
    QString _clBase(const QString &tip) const;
    QString _clPdfBase(const QString &tip) const;

private:
    std::unique_ptr<net::HttpClient> _createDio(const QString &endpointUrl);

    QString m_baseUrl;
    QString m_token;
    QString m_judet;
    std::optional<UserType> m_tip;
    std::unique_ptr<net::HttpClient> m_scoala;
    std::unique_ptr<net::HttpClient> m_cadre;
    std::unique_ptr<net::HttpClient> m_elev;
};
