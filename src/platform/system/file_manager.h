#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The program that selects a file: %SystemRoot%\explorer.exe by its absolute path (never
// looked up along PATH), with "/select," and the native path as two arguments; `showInFolder`
// starts it directly, never through a shell.
struct ProgramStart
{
    QString program;
    QStringList arguments;
};
ProgramStart explorerSelectCommand(const QString &path);

// Starts a program by its path as a detached process with these arguments, never through a
// shell; the program outlives ours. False when it could not be started.
bool startDetachedProgram(const QString &program, const QStringList &arguments);

// Tests replace what starts a program; an empty function restores the real one.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProgramStarterForTests(ProgramStarter starter);

} // namespace platform
