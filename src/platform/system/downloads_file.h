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

} // namespace platform
