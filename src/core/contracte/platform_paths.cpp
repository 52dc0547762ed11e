/*
 * Builds the paths of the profile's Desktop and Documents folders and of files in them. These
 * start from platform::userProfileFolder(), while homeDir works only from the environment it is
 * given.
 */
#include "core/contracte/platform_paths.h"

#include "platform/system/standard_folders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace contracte {

QString PlatformPaths::homeDir(const QProcessEnvironment &env)
{
    if (env.contains(u"USERPROFILE"_s))
        return env.value(u"USERPROFILE"_s);
    return env.value(u"HOMEDRIVE"_s, u"C:"_s) + env.value(u"HOMEPATH"_s, u"\\"_s);
}

QString PlatformPaths::inAcasa(const QString &acasa, const QString &nume)
{
    return QDir::toNativeSeparators(QDir(acasa).filePath(nume));
}

QString PlatformPaths::desktopDir()
{
    return inAcasa(platform::userProfileFolder(), u"Desktop"_s);
}

QString PlatformPaths::documentsDir()
{
    return inAcasa(platform::userProfileFolder(), u"Documents"_s);
}

QString PlatformPaths::desktopFile(const QString &name)
{
    return QDir(desktopDir()).filePath(name);
}

QString PlatformPaths::ensureDesktop()
{
    const QString dir = desktopDir();
    // mkpath also succeeds when the folder is already there. Its result is not looked at, so a
    // failure shows only when a file is opened in it.
    QDir().mkpath(dir);
    return dir;
}

} // namespace contracte
