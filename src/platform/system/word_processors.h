#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Where Microsoft Word is installed by its standard set-ups, in the order they are tried:
// Office 16 click-to-run (64-bit, 32-bit), Office 16 (64-bit, 32-bit), Office 15 (64-bit,
// 32-bit). Launchers that leave a folder out take the first ones.
const QStringList &wordExecutables();
// LibreOffice's "soffice.exe": the 64-bit, then the 32-bit folder.
const QStringList &libreOfficeExecutables();

// Whether a program file is there; tests replace the probe.
bool programExists(const QString &path);
// The first of `paths` that exists, or empty.
QString firstExistingProgram(const QStringList &paths);

// Tests answer "is it installed" themselves; an empty function restores the real probe.
using ProgramProbe = std::function<bool(const QString &path)>;
void setProgramProbeForTests(ProgramProbe probe);

} // namespace platform
