#pragma once

#include <QStringList>

#include <functional>

class QUrl;

namespace platform {

// Opens a file or a link with the operating system's default handler, never through a shell.
// Returns false when no handler could be started.
bool openWithDefaultHandler(const QUrl &url);
// Only for a file the program wrote itself: the path must name an existing local file
// (never a text that came from a server); false otherwise, without starting anything.
bool openFileWithDefaultHandler(const QString &path);

// Shows the file in its folder: Explorer with the file selected on Windows, the folder opened
// with the default handler elsewhere. The same rule as above: an existing local file only.
bool showInFolder(const QString &path);
// Explorer's arguments for selecting a file: "/select," and the native path, two arguments.
QStringList explorerSelectArguments(const QString &path);

// Tests replace the opener so nothing is launched; an empty function restores the real one.
// It also receives the folder that "show in folder" opens.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpenerForTests(UrlOpener opener);

} // namespace platform
