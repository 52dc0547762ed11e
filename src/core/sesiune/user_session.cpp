/*
 * Turns the data object of a sign-in reply into a session value. The user fields come from the
 * nested user record when there is one, the token from data itself in both cases. Teachers and
 * pupils share one builder and differ only in the account kind it stores; veridan3 accounts have
 * their own, which also reads the mode and the separate names.
 */
#include "core/sesiune/user_session.h"

#include "foundation/json_util.h"
#include "core/sesiune/judete.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonObject userRecord(const QJsonObject &data)
{
    const QJsonValue user = data.value(u"user"_s);
    return user.isObject() ? user.toObject() : data;
}

QString text(const QJsonObject &record, const QString &key)
{
    return json::textForm(record.value(key));
}

int firstInt(const QJsonObject &record, const QString &key, const QString &fallbackKey)
{
    // The second key is tried only when the first is absent; a first value that does not parse
    // gives 0 without looking further.
    const QJsonValue value = record.value(key);
    return UserSession::_toInt(json::isAbsent(value) ? record.value(fallbackKey) : value);
}

// Teachers and pupils: "nume_prenume", else the last and first name joined.
UserSession fromCnpAccount(const QJsonObject &data, const QString &judetCod, UserType tip)
{
    const QJsonObject u = userRecord(data);
    UserSession session;
    session.idUnitate = firstInt(u, u"id_unitate"_s, u"id_unit_sc"_s);
    session.judetCod = judetCod;
    session.judetDenumire = UserSession::_judetDenumire(judetCod);
    session.idJudet = UserSession::_toInt(u.value(u"judet_id"_s));
    session.utilizator = text(u, u"cnp"_s);
    // Trimming drops the joining blank when one of the two names is missing: an empty last name
    // and "Ana" give "Ana".
    session.numePrenume = json::isAbsent(u.value(u"nume_prenume"_s))
        ? QString(text(u, u"nume"_s) + u' ' + text(u, u"prenume"_s)).trimmed()
        : text(u, u"nume_prenume"_s);
    session.token = text(data, u"token"_s);
    session.idAnScolar = UserSession::_toInt(u.value(u"id_an_scolar"_s));
    session.userType = tip;
    return session;
}

} // namespace

int UserSession::_toInt(const QJsonValue &value)
{
    bool ok = false;
    // Text beyond the range of int fails to parse as well, so "99999999999" gives 0.
    const int parsed = json::textForm(value).toInt(&ok);
    return ok ? parsed : 0;
}

QString UserSession::_judetDenumire(const QString &cod)
{
    // The leading :: is needed: inside the class the plain name finds the field judetDenumire, not
    // the free function.
    return ::judetDenumire(cod);
}

UserSession UserSession::fromVeridan3(const QJsonObject &data, const QString &judetCod)
{
    const QJsonObject u = userRecord(data);
    UserSession session;
    session.idUnitate = _toInt(u.value(u"id_unitate"_s));
    session.judetCod = judetCod;
    const QString denumire = text(u, u"judet_denumire"_s);
    // The server's county name wins; the table serves only when that is empty.
    session.judetDenumire = denumire.isEmpty() ? _judetDenumire(judetCod) : denumire;
    session.idJudet = _toInt(u.value(u"judet_id"_s));
    session.utilizator = text(u, u"utilizator"_s);
    session.numePrenume = text(u, u"nume_prenume"_s);
    session.nume = text(u, u"nume"_s);
    session.prenume = text(u, u"prenume"_s);
    session.unitateNume = text(u, u"unitate_nume"_s);
    session.token = text(data, u"token"_s);
    session.idAnScolar = _toInt(u.value(u"id_an_scolar"_s));
    session.userType = UserType::veridan3;
    session.mod = _modFromStr(text(u, u"mod"_s));
    return session;
}

UserSession UserSession::fromCadre(const QJsonObject &data, const QString &judetCod)
{
    return fromCnpAccount(data, judetCod, UserType::cadre);
}

UserSession UserSession::fromElev(const QJsonObject &data, const QString &judetCod)
{
    return fromCnpAccount(data, judetCod, UserType::elev);
}
