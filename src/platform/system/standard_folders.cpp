#include "platform/system/standard_folders.h"
#include "platform/system/probed_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

std::optional<QString> &userFoldersTestRoot()
{
    static std::optional<QString> root;
    return root;
}

// Where the user's own folders are looked for: the system's places (empty), or a folder
// that stands in for the home folder in tests. In Qt's test mode that is a temporary folder
// of the process with its own Documents, Downloads and Desktop, removed when it ends.
QString userFoldersRoot()
{
    if (userFoldersTestRoot())
        return *userFoldersTestRoot();
    if (!QStandardPaths::isTestModeEnabled())
        return {};
    static QTemporaryDir process(QDir::tempPath() + u"/veridan3-test-home-XXXXXX"_s);
    static const bool made = [] {
        QDir root(process.path());
        return root.mkpath(u"Documents"_s) && root.mkpath(u"Downloads"_s) && root.mkpath(u"Desktop"_s);
    }();
    Q_UNUSED(made);
    return process.path();
}

QString userFolderLocation(QStandardPaths::StandardLocation location, const QString &name)
{
    const QString root = userFoldersRoot();
    if (root.isEmpty())
        return QStandardPaths::writableLocation(location);
    return QDir(root).filePath(name);
}

QString existingOrHome(QStandardPaths::StandardLocation location, const QString &name)
{
    const QString path = userFolderLocation(location, name);
    if (!path.isEmpty() && QDir(path).exists())
        return QDir::cleanPath(path);
    return userProfileFolder();
}

} // namespace

void setUserFoldersRootForTests(std::optional<QString> root)
{
    userFoldersTestRoot() = std::move(root);
}

QString temporaryFolder()
{
    // Tests: a folder inside their own home, so that nothing a test writes, nor its fallbacks,
    // lands in the temporary folder the machine's other processes share.
    if (const QString root = userFoldersRoot(); !root.isEmpty()) {
        const QString folder = QDir(root).filePath(u"tmp"_s);
        if (QDir().mkpath(folder))
            return QDir::cleanPath(folder);
    }
    return QDir::cleanPath(QDir::tempPath());
}

QString privateTemporaryFolder()
{
    const QString folder = QDir(temporaryFolder()).filePath(u"VERIDAN"_s);
    QDir().mkpath(folder);
    // Also a folder left by an earlier version with the system's default rights.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString documentsFolder()
{
    return existingOrHome(QStandardPaths::DocumentsLocation, u"Documents"_s);
}

QString downloadsFolder()
{
    return existingOrHome(QStandardPaths::DownloadLocation, u"Downloads"_s);
}

QString desktopFolder()
{
    return existingOrHome(QStandardPaths::DesktopLocation, u"Desktop"_s);
}

bool hasDownloadsFolder()
{
    const QString path = userFolderLocation(QStandardPaths::DownloadLocation, u"Downloads"_s);
    return !path.isEmpty() && QDir(path).exists();
}

QString downloadsOrTemporaryFolder()
{
    if (hasDownloadsFolder())
        return QDir::cleanPath(userFolderLocation(QStandardPaths::DownloadLocation, u"Downloads"_s));
    // Downloads are lists of pupils and staff: never loose where every account can read them.
    return privateTemporaryFolder();
}

QString downloadsOrDocumentsFolder()
{
    const QString path = userFolderLocation(QStandardPaths::DownloadLocation, u"Downloads"_s);
    if (!path.isEmpty() && QDir(path).exists())
        return QDir::cleanPath(path);
    return documentsFolder();
}

QString downloadsMadeOrTemporaryFolder()
{
    const QString path = userFolderLocation(QStandardPaths::DownloadLocation, u"Downloads"_s);
    if (!path.isEmpty() && QDir().mkpath(path))
        return QDir::cleanPath(path);
    return privateTemporaryFolder();
}

QString probedDownloadsOrDocumentsFolder(bool *inDownloads)
{
    const QString path = userFolderLocation(QStandardPaths::DownloadLocation, u"Downloads"_s);
    bool ok = !path.isEmpty() && QDir(path).exists();
    if (ok) {
        QFile probe(QDir(path).filePath(u".wt_"_s + QString::number(QDateTime::currentMSecsSinceEpoch())));
        ok = probe.open(QIODevice::NewOnly) && probe.write("x") == 1;
        probe.close();
        ok = probe.remove() && ok;
    }
    if (inDownloads)
        *inDownloads = ok;
    return ok ? QDir::cleanPath(path) : documentsFolder();
}

QString programFolder()
{
    const QString root = userFoldersRoot();
    return root.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(root).filePath(u"program"_s);
}

QString probedProgramSubfolder(const QString &name)
{
    const QString program = programFolder();
    if (program.isEmpty())
        return {};
    const QString beside = QDir(program).filePath(name);
    if (!QDir().mkpath(beside))
        return {};
    QFile probe(QDir(beside).filePath(u".write_test_"_s + QString::number(QDateTime::currentMSecsSinceEpoch())));
    bool ok = probe.open(QIODevice::NewOnly) && probe.write("ok") == 2;
    probe.close();
    ok = probe.remove() && ok;
    return ok ? QDir::cleanPath(beside) : QString();
}


QString applicationDataFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

QString userProfileFolder()
{
    if (const QString root = userFoldersRoot(); !root.isEmpty())
        return QDir::cleanPath(root);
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
