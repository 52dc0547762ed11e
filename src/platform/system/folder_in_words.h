#pragma once

#include <QString>

namespace platform {

// Where a file the program wrote lies, in the words its user knows: "Descărcări", "Documente"
// or "Desktop", with the folders below them ("Documente › Rapoarte"); the home folder as
// "folderul personal"; the temporary folders as "un folder temporar"; any other folder by its
// own name ("folderul Arhiva"). Never a path.
QString folderInWords(const QString &filePath);

// The same with its preposition, for a sentence that goes on ("Salvat în Descărcări — …"):
// "în Documente › Rapoarte", "în folderul personal", "într-un folder temporar".
QString inFolderInWords(const QString &filePath);

// Whether the file lies in the system's or the program's temporary folder (and in no user folder).

bool isInTemporaryFolder(const QString &filePath);

// The notice for a written file: "Salvat în Documente › Rapoarte: carnet.pdf", or "Salvat
// într-un folder temporar: carnet.pdf" (where the system clears files: a screen that only
// writes a file there to open it says so in its own words). `verb` is the notice's first word
// ("Exportat").
QString savedFileMessage(const QString &filePath, const QString &verb = QStringLiteral("Salvat"));

} // namespace platform
