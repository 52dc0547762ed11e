#pragma once

#include "core/api/api_core.h"

#include <optional>

// E-mail to the school's teachers, sent by the server in mailings: the recipients, opening a
// mailing, one send per message and closing it. Multipart forms carry every value as text
// and the file part "fisier" only when both its bytes and its name are given.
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

    static constexpr std::chrono::seconds kTimpTrimitere{120};

private:
    QCoro::Task<QJsonObject> _multipart(QString action, QList<net::FormPart> campuri,
                                        const std::optional<QByteArray> &bytes,
                                        const std::optional<QString> &numeFisier,
                                        std::optional<std::chrono::milliseconds> timp);
};
