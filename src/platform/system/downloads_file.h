#pragma once

#include <QString>

class QByteArray;

namespace platform {

// Where a written document goes: one rule for every module, so that one person's files are
// found in one place per kind. A screen with a fixed place of its own (the registry's
// "Registru" folder, the contracts' Desktop, a module's folder under Documents) keeps it.
// - A report, workbook or server file the user asked to download or export, with no place
//   chosen: Downloads, else the program's private temporary folder (`saveToDownloads`).
// - A document written only to be opened at once (a generated PDF to read or print, a server's
//   PDF): the private temporary folder (`privateTemporaryFolder`).
// - A document kept from a preview ("Salvează și deschide"): the module's sub-folder of
//   Documents (`personalDocumentFolder`).
// - A place chosen in a save dialog: that place.
// Wherever it went, the notice names the file by its full path (`savedFileMessage`, shown with
// its action by kit::anuntaSalvat or kit::deschideSiAnunta); a file is said to be open only
// once its program took it.

// Writes a report or workbook the user asked for into `downloadsOrTemporaryFolder()`,
// replacing a file of the same name; the folder is made when missing. Returns the path;
// throws an `AppError` naming the path when the file cannot be written.
QString saveToDownloads(const QString &fileName, const QByteArray &bytes);
// Writes `bytes` to `path` whole or not at all (an older file stays when the write fails);
// throws an `AppError` naming the path.
void saveToFile(const QString &path, const QByteArray &bytes);
// A fixed name in `folder` (made when missing): when that file cannot be written (open in
// another program), "name_2.ext", "name_3.ext" … beside it. Returns the path written;
// throws the last failure when none could be.
QString saveUnderFreeName(const QString &folder, const QString &fileName, const QByteArray &bytes);
} // namespace platform
