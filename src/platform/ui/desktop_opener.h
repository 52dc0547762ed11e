#pragma once

#include <functional>

class QString;
class QUrl;

namespace platform {

// Opens a file or a link with the operating system's default handler, never through a shell.
// Returns false when no handler could be started.
bool openWithDefaultHandler(const QUrl &url);
bool openFileWithDefaultHandler(const QString &path);

// Tests replace the opener so nothing is launched; an empty function restores the real one.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpenerForTests(UrlOpener opener);

} // namespace platform
