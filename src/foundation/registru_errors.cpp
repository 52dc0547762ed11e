/*
 * Carries the status and optional data of a failed registry operation, and derives from the two
 * whether a new password is demanded.
 */
#include "foundation/registru_errors.h"

using namespace Qt::StringLiterals;

RegistruException::RegistruException(QString message, int status, std::optional<QJsonObject> data)
    : AppError(std::move(message)), m_status(status), m_data(std::move(data))
{
}

bool RegistruException::trebuieParolaNoua() const
{
    // Also guards the dereference of m_data below, which may be empty.
    if (m_status != 403 || !m_data)
        return false;
    const QJsonValue flag = m_data->value(u"schimba_parola"_s);
    return flag.isBool() && flag.toBool();
}
