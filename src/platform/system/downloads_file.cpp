/*
 * Puts finished bytes on disk through one writer, saveToFile, which either replaces the target
 * whole or throws. The other two functions pick the path and ignore the result of mkpath, so a
 * folder that could not be made shows up as that writer's AppError.
 */
#include "platform/system/downloads_file.h"

#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QFileInfo>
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

QString saveUnderFreeName(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    const QFileInfo info(fileName);
    const QString baza = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    constexpr int kIncercariNumeLiber = 20;
    // A name is passed over only when writing it fails; an existing file that can be written is
    // replaced. For "a.b.xlsx" the second try is "a.b_2.xlsx", and the twentieth failure goes to
    // the caller.
    for (int i = 1;; ++i) {
        const QString nume = i == 1 ? fileName : baza + u'_' + QString::number(i) + ext;
        const QString path = QDir(folder).filePath(nume);
        try {
            saveToFile(path, bytes);
            return path;
        } catch (const AppError &) {
            if (i >= kIncercariNumeLiber)
                throw;
        }
    }
}

} // namespace platform
