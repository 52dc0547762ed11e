#pragma once

#include "core/api/api_core.h"

#include <optional>

// E-mail to the school's teachers, sent by the server in mailings: the recipients, opening a
// mailing, one send per message and closing it, the test message and the history; and the
// announcements to the pupils and parents of chosen classes. Multipart forms carry every
// value as text and the file part "fisier" only when both its bytes and its name are given.
class ApiCorespondenta : public virtual ApiCore
{
public:
    QCoro::Task<QJsonObject> emailDestinatari(int idAnScolar);
    // The mailing's id, 0 when the reply names none.
    QCoro::Task<int> emailLotStart(QString corp, int idAnScolar, QString subiect, QString tip,
                                   std::optional<QByteArray> bytes = std::nullopt,
                                   std::optional<QString> numeFisier = std::nullopt);
    QCoro::Task<QJsonObject> emailTrimite(int idLot, int idCadre, std::optional<int> idClasa = std::nullopt,
                                          std::optional<QString> clasa = std::nullopt,
                                          std::optional<QString> subiect = std::nullopt,
                                          std::optional<QByteArray> bytes = std::nullopt,
                                          std::optional<QString> numeFisier = std::nullopt);
    QCoro::Task<QJsonObject> emailLotInchide(int idLot);
    QCoro::Task<QJsonObject> emailTest(QString email);
    // The whole unit's history, whatever year is selected.
    QCoro::Task<QJsonArray> emailIstoric();
    QCoro::Task<QJsonArray> emailIstoricDestinatari(int idLot);
    // An attachment as it was sent (recipient 0: the mailing's common one). Any status but 200
    // is read as an envelope; its body must be valid UTF-8.
    QCoro::Task<QByteArray> emailAtasament(int idLot, int idDestinatar);

    QCoro::Task<QJsonObject> informareClase(int idAnScolar);
    QCoro::Task<QJsonObject> informareTrimite(std::optional<QByteArray> bytes, QString continut,
                                              std::optional<QString> numeFisier, int idAnScolar,
                                              QList<int> idClase, QString titlu);
    QCoro::Task<QJsonArray> informareIstoric();

    static constexpr std::chrono::seconds kTimpTrimitere{120};
    static constexpr std::chrono::seconds kTimpInformare{180};

    // [12,15]: the ids as the text of a JSON array, without blanks.
    static QString listaIdJson(const QList<int> &ids);

private:
    QCoro::Task<QJsonObject> _multipart(QString action, QList<net::FormPart> campuri,
                                        const std::optional<QByteArray> &bytes,
                                        const std::optional<QString> &numeFisier,
                                        std::optional<std::chrono::milliseconds> timp);
};
