#pragma once

#include "models/forum_models.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
struct HttpReply;
struct HttpRequest;
} // namespace net

// Who calls the forum: taken from the session when the service is built; with nobody
// signed in the requests go with these defaults and an empty "X-Cnp".
struct IdentitateForum
{
    QString judet = QStringLiteral("bc");
    std::optional<QString> cnp;
    QString tip = QStringLiteral("cadru");   // "elev" or "cadru"
    std::optional<QString> token;
};

// One report reason of a topic ("cod" sent, "text" shown).
struct MotivRaportare
{
    QString cod;
    QString text;
    bool operator==(const MotivRaportare &) const = default;
};

// Everything the topic detail shows of one topic.
struct ForumTemaDetaliu
{
    ForumTema tema;
    QList<ForumRaspuns> raspunsuri;
    QList<ForumFisier> fisiereTema;          // the topic's own attachments
    QList<ForumFisier> fisiereRaspunsuri;    // the attachments of replies
    bool poateEditaTema = false;
    QList<ForumRaportare> raportari;
    bool raportareActiva = false;
    QList<MotivRaportare> motiveRaportare;
};

struct TemaCreata
{
    QJsonValue idTema;
    QJsonValue nrParticipanti;
    QString mesaj;
};

struct RaspunsPostat
{
    QJsonValue idRaspuns;
    QString mesaj;
};

// The class forum's client: one request per server action on the forum script, the
// identity in "X-Cnp", "X-Judet", "X-Tip" and the bearer token. Holds nothing but the
// identity; read it from `forumApiProvider()` at the moment of each call.
// Failures: `net::TransportError` (reads and writes), `ApiMesajError` (refused writes and uploads),
// `ApiRaspunsInvalid` (a reply of another shape).
class ForumApiService final
{
    Q_DISABLE_COPY_MOVE(ForumApiService)
public:
    static constexpr char16_t kScript[] = u"/cataloage/api/forum.php";
    static constexpr std::chrono::milliseconds kConectare{15000};
    static constexpr std::chrono::milliseconds kPrimire{30000};
    static constexpr std::chrono::milliseconds kConectareUpload{20000};
    static constexpr std::chrono::milliseconds kTrimitereUpload{120000};
    static constexpr std::chrono::milliseconds kPrimireUpload{120000};

    ForumApiService(QString baseUrl, IdentitateForum identitate);

    const IdentitateForum &identitate() const { return m_id; }
    // "X-Cnp", "X-Judet", "X-Tip" and, with a token, "Authorization".
    QMap<QString, QString> authHeaders() const;

    QCoro::Task<QList<ForumCategorie>> getCategorii();
    QCoro::Task<QList<ForumTema>> getTeme(QString elev, std::optional<int> idCategorie);
    QCoro::Task<ForumTemaDetaliu> getTemaDetaliu(int idTema);
    QCoro::Task<QList<ForumParticipant>> getParticipanti(int idTema);
    QCoro::Task<QList<QJsonObject>> getEleviClasa(int idClasa, int anull);

    QCoro::Task<TemaCreata> creareTema(int idUnitSc, int anull, int idClasa, int idCategorie, QString titlu,
                                       QString continut);
    QCoro::Task<RaspunsPostat> postareRaspuns(int idTema, QString continut);
    QCoro::Task<> editareRaspuns(int idRaspuns, QString continut);
    QCoro::Task<> editareTema(int idTema, QString titlu, QString continut);
    QCoro::Task<> raporteazaRaspuns(int idRaspuns, QString motiv);
    QCoro::Task<> decizieRaportare(int idRaspuns, QString actiune);
    QCoro::Task<QJsonObject> stergeFisier(int idFisier);
    QCoro::Task<> temaControl(int idTema, QString actiune);
    QCoro::Task<> participantControl(int idTema, QString cnpElev, QString actiune);
    QCoro::Task<> adaugaParticipant(int idTema, QString cnpElev, QString numeElev);
    // The file at `cale` as the part "file"; the caller has checked its size and kind.
    QCoro::Task<QJsonObject> uploadFisier(int idTema, QString cale, std::optional<int> idRaspuns = std::nullopt);

    // An attached image's bytes, fetched with the identity headers only from the configured
    // server; any other address fails without a request.
    QCoro::Task<QByteArray> imagine(QString url);

    // The media type of a file by its extension.
    static QString tipMedia(const QString &cale);
    // The file's own name: the last component of the path (after "/" or "\").
    static QString numeFisier(const QString &cale);
    // The new reply's id: a whole number, or a decimal text; none otherwise.
    static std::optional<int> idDin(const QJsonValue &value);

private:
    using PerechiForum = QList<std::pair<QString, QString>>;
    static net::HttpRequest _cerereGet(const QString &action, const PerechiForum &perechi);
    QCoro::Task<QJsonValue> _get(QString action, PerechiForum perechi);
    // A list under `cheie` read from the body's bytes an element at a time; any reply that
    // cannot be read so is read whole, as `_get` reads it.
    template<typename Record>
    QCoro::Task<QList<Record>> _getLista(QString action, PerechiForum perechi, QString cheie);
    QCoro::Task<QJsonValue> _post(QString action, QJsonObject body);
    QCoro::Task<QJsonObject> _postVerificat(QString action, QJsonObject body, QString fallback);
    // `_post` refusing only an answer whose "success" is there and not true (its "error",
    // else "message", else `fallback`); the transport's failures pass unchanged.
    QCoro::Task<QJsonValue> _postScriere(QString action, QJsonObject body, QString fallback);
    QCoro::Task<QJsonValue> _trimite(net::HttpRequest request);
    QCoro::Task<net::HttpReply> _raspuns(net::HttpRequest request);

    QString m_baseUrl;
    IdentitateForum m_id;
};

// The identity the forum names for a session (none: nobody signed in).
struct UserSession;
IdentitateForum identitateForum(const UserSession *session);

// The service of the current session, rebuilt when the session changes.
std::shared_ptr<ForumApiService> forumApiProvider();
