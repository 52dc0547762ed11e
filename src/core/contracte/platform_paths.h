#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace contracte {

// The user's folders where the module saves its PDF and Word documents: "Desktop" and
// "Documents" inside the user's profile folder (USERPROFILE on Windows; tests get the
// temporary home of the test mode). Opening a saved file is the screens' business
// (platform::openFileWithDefaultHandler).
class PlatformPaths
{
public:
    // "USERPROFILE", else "HOMEDRIVE" ("C:") followed by "HOMEPATH" ("\").
    static QString homeDir(const QProcessEnvironment &env);
    static QString homeDir() { return homeDir(QProcessEnvironment::systemEnvironment()); }
    static QString desktopDir();
    static QString documentsDir();
    static QString desktopFile(const QString &name);
    // Makes the desktop folder when missing; returns it.
    static QString ensureDesktop();

    // `nume` inside the home folder `acasa`, with the system's separators.
    static QString inAcasa(const QString &acasa, const QString &nume);
};

} // namespace contracte
