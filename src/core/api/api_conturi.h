#pragma once

#include "core/api/api_core.h"

// Sign-in, account recovery, the unit's own account, the support message and the
// general reads that several modules share.
class ApiConturi : public virtual ApiCore
{
public:
    // Sign-ins: each stores the county first, so the request already carries "X-Judet",
    // and returns the whole reply; the session holder reads "success", "data", "message".
    QCoro::Task<QJsonObject> loginElev(QString cnp, QString parola, QString judet);
    QCoro::Task<QJsonObject> loginCadre(QString cnp, QString parola, QString judet);
    // modWord is the mode's own name ("isjAdmin" for isjAdmin); it also picks the action.
    QCoro::Task<QJsonObject> loginVeridan3(QString utilizator, QString parola, QString judet, QString modWord);
    static QString loginAction(const QString &modWord);

    // Account recovery from the sign-in screen.
    QCoro::Task<void> recoverPasswordCadreElev(UserType tip, QString email, QString judet);
    QCoro::Task<void> resetPasswordCadreElev(UserType tip, QString email, QString cod, QString parolaNoua,
                                             QString judet);
    QCoro::Task<QJsonObject> parolaRecuperare(QString utilizator, QString judet, QString rol);
    QCoro::Task<void> parolaResetToken(QString utilizator, QString judet, QString cod, QString parolaNoua,
                                       QString rol);

    // The unit's own account.
    QCoro::Task<void> parolaSchimba(QString modWord, QString parolaVeche, QString parolaNoua);
    QCoro::Task<QJsonObject> parolaEmailGet();
    QCoro::Task<void> parolaEmailSet(QString email);

    // The support message; the attachment travels only when both its parts are given.
    QCoro::Task<QJsonObject> trimiteContact(QString nume, QString prenume, QString scoala, QString email,
                                            QString mesaj, std::optional<QString> atasamentNume = std::nullopt,
                                            std::optional<QString> atasamentBase64 = std::nullopt);

    // General reads.
    QCoro::Task<QJsonArray> getAniScolari();
    QCoro::Task<QList<QJsonObject>> getStructuri();
    QCoro::Task<QList<QJsonObject>> getNiveluri();
    QCoro::Task<QJsonArray> getClase(int idAnScolar);
    QCoro::Task<QJsonArray> getCatalogElevi(int idClasaSiiir, int idAnScolar);

private:
    static net::Query _cuJudet(const QString &judet) { return {{QStringLiteral("judet"), judet}}; }
    net::HttpClient *_clientCadreElev(UserType tip) { return tip == UserType::elev ? &elevDio() : &cadreDio(); }
};
