#pragma once

// Moved beside the other system facilities, so that layers without widgets start programs too.
#include "platform/system/file_manager.h"
