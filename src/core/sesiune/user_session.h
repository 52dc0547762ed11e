#pragma once

#include "core/user_type.h"

#include <QString>

class QJsonObject;
class QJsonValue;

// The signed-in user, built once from the "data" object of a successful sign-in reply.
struct UserSession
{
    int idUnitate = 0;
    QString judetCod;        // as the sign-in screen gave it (lower case)
    QString judetDenumire;
    int idJudet = 0;
    QString utilizator;      // the user name; the CNP of a teacher or pupil
    QString numePrenume;
    QString nume;            // veridan3 accounts only
    QString prenume;         // veridan3 accounts only
    QString unitateNume;     // veridan3 accounts only
    QString token;
    int idAnScolar = 0;
    UserType userType = UserType::veridan3;
    Veridan3Mod mod = Veridan3Mod::secretar;

    // Each reads the user record "user" of `data`, or `data` itself when it has none.
    static UserSession fromVeridan3(const QJsonObject &data, const QString &judetCod);
    static UserSession fromCadre(const QJsonObject &data, const QString &judetCod);
    static UserSession fromElev(const QJsonObject &data, const QString &judetCod);

    // The value's text as a whole number: "12" and 12 give 12; "12.0", true or nothing give 0.
    // (The JSON reader keeps no difference between 12.0 and 12, so the number 12.0 gives 12.)
    static int _toInt(const QJsonValue &value);
    static Veridan3Mod _modFromStr(const QString &word) { return veridan3ModFromWire(word); }
    static QString _judetDenumire(const QString &cod);

    bool operator==(const UserSession &) const = default;
};
