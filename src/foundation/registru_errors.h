#pragma once

#include "platform/system/app_error.h"

#include <QJsonObject>

#include <optional>

// The one failure of every registry operation; its message is shown unchanged.
class RegistruException : public AppError
{
public:
    RegistruException(QString message, int status, std::optional<QJsonObject> data = std::nullopt);

    int status() const { return m_status; }        // 0: no usable reply
    const std::optional<QJsonObject> &data() const { return m_data; }
    // 403 with "schimba_parola" exactly true in the data.
    bool trebuieParolaNoua() const;

private:
    int m_status;
    std::optional<QJsonObject> m_data;
};
