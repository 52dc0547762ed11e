#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace contracte {

// The user's folders where the module saves its PDF and Word documents. Desktop and
// Documents are the folders the system names (a moved Desktop is followed; tests get the
// temporary home of the test mode); the home-based paths are the fallback. Opening a
// saved file is the screens' business (platform::openFileWithDefaultHandler).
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

    // The system's folder when it names one that is not the profile itself, else the fallback.
    static QString _alege(const QString &numit, const QString &profil, const QString &fallback);
};

} // namespace contracte
