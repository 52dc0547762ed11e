#pragma once

#include <QString>

namespace platform {

// The downloads folder only when a probe file (".wt_" and the time in ms, holding "x") can be
// written and removed there, else the documents folder; `inDownloads` tells which one it is.
QString probedDownloadsOrDocumentsFolder(bool *inDownloads = nullptr);

// The sub-folder `name` of the folder that holds the running program, made when missing, when
// a probe file (".write_test_" and the time in ms, holding "ok") can be written and removed in
// it; else that sub-folder of the documents folder, made when missing (a failure there shows
// when the caller writes). `besideProgram` tells which one it is. In tests the program's folder
// is "program" inside the user folders' root (see standard_folders.h).
QString programOrDocumentsSubfolder(const QString &name, bool *besideProgram = nullptr);

// The folder that holds the running program ("program" inside the user folders' root in tests).
QString programFolder();

// The folder `name` beside the running program, made when missing, when the same probe file
// can be written and removed there; else empty.
QString probedProgramSubfolder(const QString &name);

} // namespace platform
