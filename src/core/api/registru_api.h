#pragma once

#include "foundation/registru_errors.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

struct AnRegistru;
struct ContSalvat;
struct ConturiRegistru;
struct DocumentRegistru;
struct Liste;
struct PaginaDocumente;

namespace net {
class HttpClient;
struct HttpReply;
struct HttpRequest;
} // namespace net

// The registry's transport: its own token, its own reply check, no county header.
class RegistruClient
{
    Q_DISABLE_COPY_MOVE(RegistruClient)
public:
    // An empty base address takes the server's configured one.
    explicit RegistruClient(QString baseUrl = {});
    ~RegistruClient();

    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    const std::optional<QString> &token() const { return m_token; }
    QString endpoint() const;
    // The whole-exchange limit of a JSON action (60 s); tests shorten it.
    void setLimitaPentruTeste(std::chrono::milliseconds limita) { m_limitaJson = limita; }

    QCoro::Task<QJsonValue> post(QString action, QJsonObject body = {});
    QCoro::Task<std::pair<QString, QJsonValue>> postCuMesaj(QString action, QJsonObject body);
    // A document made by the server: its bytes on status 200 with a content type that begins
    // with `tip`; any other reply is read as an envelope, and a passing one is still a failure.
    QCoro::Task<QByteArray> descarca(QString action, QJsonObject body, QString tip = QStringLiteral("application/pdf"));
    // One file as a multipart form: the fields in order, then the part "fisier".
    QCoro::Task<QJsonValue> incarcaPdf(QList<std::pair<QString, QString>> campuri, QByteArray octeti,
                                       QString numeFisier);
    // The limit of downloads and uploads (180 s); tests shorten it.
    void setLimitaFisierePentruTeste(std::chrono::milliseconds limita) { m_limitaFisiere = limita; }

    QList<std::pair<QByteArray, QByteArray>> _antet() const;
    static QJsonObject _verifica(const net::HttpReply &reply);
    static QJsonValue _raspuns(const net::HttpReply &reply);
    // The rule of `descarca` on a reply already received.
    static QByteArray _document(const net::HttpReply &reply, const QString &tip);

private:
    QCoro::Task<net::HttpReply> _trimite(net::HttpRequest request, std::chrono::milliseconds limita);

    QString m_endpoint;
    std::unique_ptr<net::HttpClient> m_http;
    std::optional<QString> m_token;
    std::chrono::milliseconds m_limitaJson;
    std::chrono::milliseconds m_limitaFisiere;
};

// One operation per registry action that the session and the sign-in screen need.
class RegistruApi
{
public:
    explicit RegistruApi(RegistruClient &client) : m_client(client) {}

    RegistruClient &client() { return m_client; }

    QCoro::Task<QJsonObject> login(QString email, QString parola);
    QCoro::Task<std::pair<QList<AnRegistru>, std::optional<int>>> ani();
    QCoro::Task<Liste> liste();
    QCoro::Task<QJsonObject> schimbaParola(QString parolaVeche, QString parolaNoua);
    QCoro::Task<void> cereCodResetare(QString email);
    QCoro::Task<void> reseteazaParola(QString email, QString cod, QString parolaNoua);
    // "stare": "toate", "rezervate", "anulate" or "ale_mele"; pages count from 1.
    QCoro::Task<PaginaDocumente> documente(QString cauta, int idAnul, int pagina, QString stare);
    QCoro::Task<DocumentRegistru> adauga(QJsonObject intrare);
    // Sends a copy of the entry with "id_document" set in it.
    QCoro::Task<DocumentRegistru> modifica(int idDocument, QJsonObject intrare);
    QCoro::Task<QList<int>> rezerva(int idAnul, int cate);
    // The entry of that id, as the server returns it.
    QCoro::Task<DocumentRegistru> document(int idDocument);
    QCoro::Task<DocumentRegistru> anuleaza(int idDocument, QString motiv);
    QCoro::Task<DocumentRegistru> incarca(int idDocument, QByteArray pdf);
    QCoro::Task<QByteArray> fisier(int idDocument);
    QCoro::Task<DocumentRegistru> stergeFisier(int idDocument);
    // The filters of the printout: "id_anul" and a range of dates or of numbers.
    QCoro::Task<QByteArray> pdf(QJsonObject filtre);
    QCoro::Task<QByteArray> excel(QJsonObject filtre);
    QCoro::Task<ConturiRegistru> conturi();
    // The account form's body; keeps the reply's message and a non-empty temporary password.
    QCoro::Task<ContSalvat> salveazaCont(QJsonObject cont);
    QCoro::Task<QString> reseteazaParolaUtilizator(int idUsers);
    // "tip": "compartimente", "mod_rezolvare" or "destinatar"; id 0 adds an element.
    QCoro::Task<void> stergeDinLista(QString tip, int id);
    QCoro::Task<void> salveazaInLista(QString tip, QString denumire, int id);
    QCoro::Task<void> salveazaAn(int idAnul, bool valid);
    QCoro::Task<void> deschideAn(int anul, int nrStart);

    // The reply's data as a map; anything but an object fails.
    static QJsonObject _m(const QJsonValue &data);

private:
    RegistruClient &m_client;
};
