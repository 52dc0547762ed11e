#include "platform/ui/desktop_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

UrlOpener &testOpener()
{
    static UrlOpener opener;
    return opener;
}

// A path the program wrote is absolute, local and names a file that is there; anything else
// (a link, a relative name, a folder, a name read from a reply) is refused.
bool isOwnExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.exists() && info.isFile();
}

} // namespace

bool openWithDefaultHandler(const QUrl &url)
{
    if (testOpener())
        return testOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool openFileWithDefaultHandler(const QString &path)
{
    if (!isOwnExistingFile(path))
        return false;
    return openWithDefaultHandler(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QStringList explorerSelectArguments(const QString &path)
{
    return {u"/select,"_s, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())};
}

bool showInFolder(const QString &path)
{
    if (!isOwnExistingFile(path))
        return false;
#ifdef Q_OS_WIN
    if (!testOpener())
        return QProcess::startDetached(u"explorer.exe"_s, explorerSelectArguments(path));
#endif
    return openWithDefaultHandler(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void setUrlOpenerForTests(UrlOpener opener)
{
    testOpener() = std::move(opener);
}

} // namespace platform
