#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

ProgramStarter &testStarter()
{
    static ProgramStarter starter;
    return starter;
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
    const bool explorer = testStarter() || !testOpener();
#else
    const bool explorer = bool(testStarter());
#endif
    if (explorer) {
        const ProgramStart start = explorerSelectCommand(path);
        return startDetachedProgram(start.program, start.arguments);
    }
    return openWithDefaultHandler(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

ProgramStart explorerSelectCommand(const QString &path)
{
    // Only a drive or network path counts; anything else falls back to the usual folder.
    static const QRegularExpression absolut(u"^([A-Za-z]:/|//)"_s);
    QString root = qEnvironmentVariable("SystemRoot").replace(u'\\', u'/');
    if (!absolut.match(root).hasMatch())
        root = u"C:/Windows"_s;
    while (root.endsWith(u'/'))
        root.chop(1);
    return {QDir::toNativeSeparators(root + u"/explorer.exe"_s), explorerSelectArguments(path)};
}

bool startDetachedProgram(const QString &program, const QStringList &arguments)
{
    if (testStarter())
        return testStarter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void setProgramStarterForTests(ProgramStarter starter)
{
    testStarter() = std::move(starter);
}

void setUrlOpenerForTests(UrlOpener opener)
{
    testOpener() = std::move(opener);
}

} // namespace platform
