#pragma once

#include <QString>

class QByteArray;

namespace platform {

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
