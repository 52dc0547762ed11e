#pragma once

#include <QString>

#include <exception>

// The root of the failures the program raises on purpose. Screens catch `AppError`
// in one place and show `message()` as it is (never with a technical prefix).
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
