#pragma once

#include "platform/system/app_error.h"

// A workbook or archive that cannot be read or written. The message is meant for the user.
class DocumentError : public AppError
{
public:
    using AppError::AppError;
};
