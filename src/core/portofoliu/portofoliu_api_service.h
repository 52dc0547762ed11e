#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
struct HttpReply;
class TransportError;
} // namespace net

// Waits and limits of the service and its long syllabus job; tests shorten them.
struct TimpiJobPrograme
{
    std::chrono::milliseconds conectare{15000};
    std::chrono::milliseconds implicit{30000};        // a call that names no limit
    std::chrono::milliseconds primaAsteptare{2000};
    std::chrono::milliseconds asteptare{6000};
    std::chrono::milliseconds termen{780000};
    std::chrono::milliseconds limitaCerere{720000};   // send and receive of the main request
};

// Stops a long job from outside ("Renunță", the picker closing). Copies share one state.
class AnulareJob
{
public:
    void anuleaza() const;
    bool anulat() const { return m_stare->anulat; }

private:
    friend class PortofoliuApiService;
    struct Stare
    {
        bool anulat = false;
        std::function<void()> trezeste;   // ends the wait under way
    };
    std::shared_ptr<Stare> m_stare = std::make_shared<Stare>();
};

// A job stopped by its AnulareJob; callers drop it without a message.
class JobAnulat : public std::exception
{
public:
    const char *what() const noexcept override { return "job anulat"; }
};

// The teacher's portfolio service: one JSON POST per operation to the portfolio script, on a
// client of its own per call, with the identity (county, CNP, token) in the headers only.
// Built from the session and never changed: read it from `portofoliuApiProvider()` at the
// moment of the call. Every failure is an `ApiMesajError` carrying the text to show.
class PortofoliuApiService
{
    Q_DISABLE_COPY_MOVE(PortofoliuApiService)
public:
    using Pas = std::function<void(const QString &pas)>;

    PortofoliuApiService(QString baseUrl, QString judetCod, std::optional<QString> token, std::optional<QString> cnp,
                         TimpiJobPrograme timpi = {});
    ~PortofoliuApiService();

    static constexpr char16_t kScript[] = u"/cataloage/api_cadre/portofoliu_api.php";

    const QString &judet() const { return m_judet; }

    QCoro::Task<QList<QJsonObject>> docsList();
    QCoro::Task<QList<QJsonObject>> templatesList();
    QCoro::Task<QJsonObject> templateGet(QString tipDocument);
    QCoro::Task<QJsonObject> portofoliuStadiu();
    QCoro::Task<QJsonObject> portofoliuStadiuPdf();
    QCoro::Task<QJsonObject> docUpload(QString tip, QString titlu, std::optional<QString> descriere,
                                       QString fisierBase64, QString mime, QString nrInregistrare,
                                       QString dataInregistrare);
    QCoro::Task<QJsonObject> docUpdateMeta(int idDoc, QString nrInregistrare, QString dataInregistrare);
    QCoro::Task<> docDelete(int idDoc);
    QCoro::Task<QJsonObject> opisGenereaza();

    // The keys of "document_genereaza"; the optional ones travel only when given.
    struct CerereDocument
    {
        QString tipDocument;
        std::optional<QString> cnpElev;
        std::optional<QJsonValue> idEleviSiiir;
        QString numeElev;
        QString clasa;
        std::optional<int> numarClasa;
        QString anulScolar;
        QString judetCodElev;
        int idUnitScElev = 0;
        std::optional<int> idDisciplina;
        std::optional<QString> disciplina;
        QString perioada;
        QJsonObject campuriSpecifice;
        // The order its keys go out in (the rest after them), and the same for an object inside it.
        QStringList ordineCampuri;
        QList<std::pair<QString, QStringList>> ordineInterioara;
        std::optional<QString> contextExtra;
    };
    QCoro::Task<QJsonObject> documentGenereaza(CerereDocument cerere);
    // 300 s for a large "_base64" field or a long type, else 180 s.
    static std::chrono::seconds timeoutDocument(const QString &tipDocument, const QJsonObject &campuriSpecifice);

    QCoro::Task<QJsonObject> saptamaniGet(int idUnitSc, QString anScolar);
    QCoro::Task<> saptamaniSet(int idUnitSc, QString anScolar, QJsonObject date);

    QCoro::Task<QJsonObject> programeCauta(QString clasa, QString disciplina);
    QCoro::Task<QJsonObject> programePdf(int id);
    // The long job: {"programa": …, "acopera_clasa": …}. Throws JobAnulat once `anulare` fires.
    QCoro::Task<QJsonObject> programeAdauga(QString idCatalog, QString clasa, Pas pas, AnulareJob anulare);
    QCoro::Task<QJsonObject> programeIncarca(QString base64, QString clasa, QString nume, Pas pas,
                                             AnulareJob anulare);

    // The whole reply when its "success" is true.
    QCoro::Task<QJsonObject> trimiteContact(QString nume, QString prenume, QString scoala, QString email,
                                            QString mesaj, std::optional<QString> atasamentNume,
                                            std::optional<QString> atasamentBase64);

    // The texts of failure handling, tested alone.
    static QString textRaspunsInvalid(const net::HttpReply &reply);
    static QString textEsec(const net::TransportError &error);

private:
    using Perechi = QList<std::pair<QString, QJsonValue>>;
    struct Identitate;

    Identitate _identitate() const;
    // Without a limit: the default one (30 s).
    QCoro::Task<QJsonObject> _post(Perechi corp, std::optional<std::chrono::milliseconds> limita = std::nullopt);
    // The same with the body already written.
    QCoro::Task<QJsonObject> _postCorp(QByteArray corp, std::optional<std::chrono::milliseconds> limita);
    QCoro::Task<QJsonObject> _programeLung(Perechi corp, Pas pas, AnulareJob anulare);

    QString m_baseUrl;
    QString m_judet;
    std::optional<QString> m_token;
    std::optional<QString> m_cnp;
    TimpiJobPrograme m_timpi;
};

// The service of the current session, rebuilt when the session changes.
std::shared_ptr<PortofoliuApiService> portofoliuApiProvider();
// Tests shorten the provider's waits (nothing restores the defaults); the next call rebuilds.
void setTimpiPortofoliuPentruTeste(std::optional<TimpiJobPrograme> timpi);
