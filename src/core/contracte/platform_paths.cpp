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

QString PlatformPaths::_alege(const QString &numit, const QString &profil, const QString &fallback)
{
    if (!numit.isEmpty() && QDir::cleanPath(numit) != QDir::cleanPath(profil))
        return numit;
    return fallback;
}

QString PlatformPaths::desktopDir()
{
    return _alege(platform::desktopFolder(), platform::userProfileFolder(), homeDir() + u"\\Desktop"_s);
}

QString PlatformPaths::documentsDir()
{
    return _alege(platform::documentsFolder(), platform::userProfileFolder(), homeDir() + u"\\Documents"_s);
}

QString PlatformPaths::desktopFile(const QString &name)
{
    return QDir(desktopDir()).filePath(name);
}

QString PlatformPaths::ensureDesktop()
{
    const QString dir = desktopDir();
    QDir().mkpath(dir);
    return dir;
}

} // namespace contracte
