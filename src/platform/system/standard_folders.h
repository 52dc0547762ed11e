#pragma once

class QString;

namespace platform {

// The folders the program saves to and offers in its dialogs. Each returns an existing
// folder: when the system names none, or the one it names is missing, the user's home.
QString temporaryFolder();
QString documentsFolder();
QString downloadsFolder();
QString desktopFolder();
// The program's own data folder, created when missing.
QString applicationDataFolder();
// The user's profile folder as the environment gives it (USERPROFILE on Windows, HOME
// elsewhere), else the home folder Qt knows.
QString userProfileFolder();

} // namespace platform
