#pragma once

#include <exception>

#include "platform/net/transport_error.h"
#include "platform/system/app_error.h"

class QJsonObject;

// The failures of the server client. Screens catch `AppError` (message, transport and
// `ApiAdaugaExista` alike) and show its message; a malformed reply is not an `AppError`,
// so code that catches only those lets it pass.

// A Romanian text to show as it is: the server's "message" or an operation's fixed text.
class ApiMesajError : public AppError
{
public:
    using AppError::AppError;
};

// The server's own refusal of a request it understood: an ordinary answer (2xx) whose
// "success" is false. Failures of the transport, 401, 404 and 5xx are plain message errors.
class ApiRefuzServer : public ApiMesajError
{
public:
    using ApiMesajError::ApiMesajError;
};

// A reply that brings another record than the one its id asked for. A list's row opens the
// record it shows, so such a reply is never shown and nothing is done on it.
class ApiInregistrareAlta : public ApiMesajError
{
public:
    ApiInregistrareAlta() : ApiMesajError(text()) {}
    static QString text();
};

// Fails with `ApiInregistrareAlta` unless the record received carries the id asked for.
void cereInregistrarea(qint64 cerut, qint64 primit);
// The same for a record read as a map, by its id under `cheie` (a number or a number's text).
// A map without the key passes: not every reply repeats the id it was asked for.
void cereInregistrarea(qint64 cerut, const QJsonObject &primit, const QString &cheie);

// A pupil who is already on a professional-certificate list (HTTP 409 to an add).
class ApiAdaugaExista : public AppError
{
public:
    using AppError::AppError;
};

// The text a screen shows for a failure: an `AppError`'s message, the detail of a
// malformed reply, else the exception's own text.
QString mesajEroare(const std::exception &error);
// The same for a caught exception of any kind ("Eroare necunoscută." when it is not one).
QString mesajEroare(const std::exception_ptr &error);
// A failure's text as a screen shows it: the first "Exception: " removed.
QString faraExceptie(QString text);

// A reply of a shape the operation cannot read.
class ApiRaspunsInvalid : public std::exception
{
public:
    explicit ApiRaspunsInvalid(QString detail) : m_detail(std::move(detail)), m_utf8(m_detail.toUtf8()) {}
    const QString &detail() const noexcept { return m_detail; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_detail;
    QByteArray m_utf8;
};
