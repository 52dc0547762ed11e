#pragma once

// Moved beside the other system facilities, so that layers without widgets open files too.
#include "platform/system/desktop_opener.h"
