#include "platform/ui/desktop_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {
namespace {

UrlOpener &testOpener()
{
    static UrlOpener opener;
    return opener;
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
    return openWithDefaultHandler(QUrl::fromLocalFile(path));
}

void setUrlOpenerForTests(UrlOpener opener)
{
    testOpener() = std::move(opener);
}

} // namespace platform
