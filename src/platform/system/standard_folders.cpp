#include "platform/system/standard_folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

QString existingOrHome(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (!path.isEmpty() && QDir(path).exists())
        return QDir::cleanPath(path);
    return userProfileFolder();
}

} // namespace

QString temporaryFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString documentsFolder()
{
    return existingOrHome(QStandardPaths::DocumentsLocation);
}

QString downloadsFolder()
{
    return existingOrHome(QStandardPaths::DownloadLocation);
}

QString desktopFolder()
{
    return existingOrHome(QStandardPaths::DesktopLocation);
}

QString applicationDataFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

QString userProfileFolder()
{
#ifdef Q_OS_WIN
    const QString fromEnvironment = qEnvironmentVariable("USERPROFILE");
#else
    const QString fromEnvironment = qEnvironmentVariable("HOME");
#endif
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QDir::homePath());
}

} // namespace platform
