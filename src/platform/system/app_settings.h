#pragma once

#include <memory>

class QSettings;
class QString;

namespace platform {

// The one settings file of the application (an INI file in the user's configuration folder).
// Each module owns its keys; everything goes through this accessor so tests can point it elsewhere.
QSettings &appSettings();

// Tests and tools: use this file instead of the user's one (an empty path restores the default).
void setAppSettingsFile(const QString &path);

} // namespace platform
