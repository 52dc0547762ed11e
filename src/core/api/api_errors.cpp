/*
 * Turns exceptions into text for display and removes an "Exception: " marker from a message; the
 * exception_ptr overload rethrows and relies on the reference overload.
 */
#include "core/api/api_errors.h"

using namespace Qt::StringLiterals;

QString mesajEroare(const std::exception &error)
{
    // The specific types come first; what() is the fallback for the rest.
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->message();
    if (const auto *invalid = dynamic_cast<const ApiRaspunsInvalid *>(&error))
        return u"Răspuns invalid de la server: "_s + invalid->detail();
    return QString::fromUtf8(error.what());
}

QString mesajEroare(const std::exception_ptr &error)
{
    try {
        // The pointer must not be null, as std::rethrow_exception requires.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return mesajEroare(e);
    } catch (...) {
    }
    return u"Eroare necunoscută."_s;
}

QString faraExceptie(QString text)
{
    const qsizetype at = text.indexOf(u"Exception: "_s);
    // 11 is the length of "Exception: ". One occurrence is removed, the first.
    if (at >= 0)
        text.remove(at, 11);
    return text;
}
