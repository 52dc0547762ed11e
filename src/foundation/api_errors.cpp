/*
 * Turns failures into text for the screen and checks that a reply carries the record that was
 * asked for.
 */
#include "foundation/api_errors.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

QString mesajEroare(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->message();
    // Its `what()` holds the bare detail, so the type is tested here to put the explanation in
    // front.
    if (const auto *invalid = dynamic_cast<const ApiRaspunsInvalid *>(&error))
        return u"Răspuns invalid de la server: "_s + invalid->detail();
    return QString::fromUtf8(error.what());
}

// Rethrows to recover the type, then leaves the wording to the overload above. The pointer must
// hold an exception.
QString mesajEroare(const std::exception_ptr &error)
{
    try {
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
    // 11 is the length of "Exception: ", counting the space.
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

QString ApiInregistrareAlta::text()
{
    return u"Înregistrarea primită nu este cea cerută."_s;
}

void cereInregistrarea(qint64 cerut, qint64 primit)
{
    if (primit != cerut)
        throw ApiInregistrareAlta();
}

void cereInregistrarea(qint64 cerut, const QJsonObject &primit, const QString &cheie)
{
    const QJsonValue id = primit.value(cheie);
    if (id.isUndefined() || id.isNull())
        return;
    // For a text id `toLongLong` overwrites this flag: " 42 " matches 42, while "abc" fails. A
    // boolean, list or object leaves it false and is refused.
    bool numar = id.isDouble();
    const qint64 valoare = id.isString() ? id.toString().trimmed().toLongLong(&numar) : id.toInteger();
    if (!numar || valoare != cerut)
        throw ApiInregistrareAlta();
}
