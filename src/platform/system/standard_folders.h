#pragma once

#include <QString>

#include <optional>

namespace platform {

// The folders the program saves to and offers in its dialogs. Each returns an existing
// folder: when the system names none, or the one it names is missing, the user's home.
// The system's temporary folder; in tests, "tmp" inside the test's home (see below).
QString temporaryFolder();
// The program's own folder inside the temporary one ("VERIDAN"), for documents with personal
// data that are written to be opened: made when missing and kept readable by its owner only
// (others on the machine cannot list or read it). Cleared of old files at start-up.
QString privateTemporaryFolder();
QString documentsFolder();
QString downloadsFolder();
QString desktopFolder();
// Where the program saves what the user asked to download: the downloads folder when the
// system names one that exists, else the private temporary folder (never the home, the
// program's folder or the shared temporary one).
QString downloadsOrTemporaryFolder();
// The downloads folder when the system names one that exists, else the documents folder.
QString downloadsOrDocumentsFolder();
// The downloads folder the system names, made with its parents when missing; the private
// temporary folder when the system names none or it cannot be made.
QString downloadsMadeOrTemporaryFolder();
// Whether the system names a downloads folder that exists.
bool hasDownloadsFolder();
// The program's own data folder, created when missing.
QString applicationDataFolder();
// The user's profile folder as the environment gives it (USERPROFILE on Windows, HOME
// elsewhere), else the home folder Qt knows.
QString userProfileFolder();

// Tests: the user's folders (Documents, Downloads, Desktop and the profile itself) answer
// from inside `root` instead of where the user keeps files, as the system would if `root`
// were the home folder: "root/Documents" when it exists, else `root`. Without a call, Qt's
// test mode already gives each process a temporary home of this kind; an empty `root` asks
// for the system's folders again (to test how the system names them), and std::nullopt
// restores that default. The temporary folder follows the same root, and so does the program's
// own folder ("root/program") where a document is saved beside the program.
void setUserFoldersRootForTests(std::optional<QString> root);

} // namespace platform
