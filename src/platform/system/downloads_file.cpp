#include "platform/system/downloads_file.h"

#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace platform {

QString saveToDownloads(const QString &fileName, const QByteArray &bytes)
{
    const QString folder = downloadsOrTemporaryFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    saveToFile(path, bytes);
    return path;
}

void saveToFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(u"Fișierul nu a putut fi scris: "_s + path);
}

} // namespace platform
