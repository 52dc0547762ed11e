/*
 * Clears aged files out of one folder without descending into it; a file that cannot be removed is
 * skipped and not counted.
 */
#include "platform/system/old_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

int removeFilesOlderThan(const QString &folder, std::chrono::seconds age)
{
    // QDir takes an empty path as the current directory, whose files would then be removed.
    if (folder.isEmpty())
        return 0;
    const QDateTime limita = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    int sterse = 0;
    const QFileInfoList fisiere = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &f : fisiere)
        if (f.lastModified().toUTC() < limita && QFile::remove(f.absoluteFilePath()))
            ++sterse;
    return sterse;
}

} // namespace platform
