#pragma once

#include <QString>

namespace platform {

// Where a file the program wrote lies, in the words its user knows: "Descărcări", "Documente"
// or "Desktop", with the folders below them ("Documente › Rapoarte"); the home folder as
// "folderul personal"; the temporary folders as "un folder temporar"; any other folder by its
// own name ("folderul Arhiva"). Never a path.
QString folderInWords(const QString &filePath);

// Whether the file lies in the system's or the program's temporary folder (and in no user folder).
bool isInTemporaryFolder(const QString &filePath);

// The notice for a written file: `verb` ("Salvat", "Excel salvat"), ": " and the file's full
// native path, so that it can be found wherever it went (a temporary folder included):
// "Salvat: C:\Users\Ana\Downloads\carnet.pdf". Screens show it through the kit
// (kit::anuntaSalvat, kit::deschideSiAnunta), which adds the action that opens it or its folder.
QString savedFileMessage(const QString &filePath, const QString &verb = QStringLiteral("Salvat"));
// A file the program wrote and could not open (no program for its kind): the same notice and
// "Niciun program nu l-a deschis." below it; never a word that says it was opened.
QString notOpenedMessage(const QString &filePath, const QString &verb = QStringLiteral("Salvat"));
// A screen's notice that names Downloads ("Excel salvat în Descărcări: a.xlsx") while the file
// is there; anywhere else the folder's full path takes its place, so it is never said to be in
// Downloads when it is not.
QString savedInFolderMessage(const QString &filePath, const QString &verb);
// The file's full path, and its folder's, as the system writes them.
QString nativeFilePath(const QString &filePath);
QString nativeFolderPath(const QString &filePath);

} // namespace platform
