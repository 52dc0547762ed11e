/*
 * Turns a file's path into the words or native path that notices show. Paths are first made
 * absolute and clean, then the file's parent folder is compared with the user's folders, the
 * temporary folders and the home, in that order, and the first match gives the wording. The order
 * matters because these places can lie inside one another. Nothing is kept between calls.
 */
#include "platform/system/folder_in_words.h"

#include "platform/system/standard_folders.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Works on the text of the path: a relative one is taken from the current directory and "." and
// ".." are folded, but links are not resolved.
QString cleanAbsoluteForWords(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folders of `folder` below `root` ("Rapoarte/2026"), or nullopt when it is not inside.
std::optional<QStringList> foldersBelowForWords(const QString &folder, const QString &root)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // An empty list means the root itself, which callers must tell apart from nullopt, meaning
    // outside.
    const QString r = cleanAbsoluteForWords(root);
    if (folder.compare(r, cs) == 0)
        return QStringList();
    // The added slash keeps "/home/ana/Documents2" from counting as inside "/home/ana/Documents";
    // a root such as "/" already ends in one.
    if (!folder.startsWith(r.endsWith(u'/') ? r : r + u'/', cs))
        return std::nullopt;
    return QDir(r).relativeFilePath(folder).split(u'/', Qt::SkipEmptyParts);
}

std::optional<QString> userFolderInWords(const QString &folder)
{
    const QString profile = cleanAbsoluteForWords(userProfileFolder());
    // A user folder the system does not name falls back to the home: it is not that folder.
    const QList<std::pair<QString, QString>> named{
        {downloadsFolder(), u"Descărcări"_s}, {desktopFolder(), u"Desktop"_s}, {documentsFolder(), u"Documente"_s}};
    for (const auto &[root, name] : named) {
        // Without this skip, a missing Downloads folder would make every file under the home read
        // as "Descărcări".
        if (cleanAbsoluteForWords(root) == profile)
            continue;
        if (const std::optional<QStringList> sub = foldersBelowForWords(folder, root))
            return (QStringList{name} + *sub).join(u" › "_s);
    }
    return std::nullopt;
}

} // namespace

bool isInTemporaryFolder(const QString &filePath)
{
    const QString folder = QFileInfo(cleanAbsoluteForWords(filePath)).absolutePath();
    if (userFolderInWords(folder))
        return false;
    if (foldersBelowForWords(folder, temporaryFolder()))
        return true;
    // The system's temporary folder, unless it is the home's (a test's home lies inside it).
    return !foldersBelowForWords(folder, userProfileFolder()) && foldersBelowForWords(folder, QDir::tempPath());
}

QString folderInWords(const QString &filePath)
{
    const QString folder = QFileInfo(cleanAbsoluteForWords(filePath)).absolutePath();
    if (const std::optional<QString> user = userFolderInWords(folder))
        return *user;
    if (isInTemporaryFolder(filePath))
        return u"un folder temporar"_s;
    // Equal only for a file directly in the home: a deeper folder gives a non-empty list and one
    // outside gives nullopt.
    if (foldersBelowForWords(folder, userProfileFolder()) == QStringList())
        return u"folderul personal"_s;
    // A file system root has no last name, so its native path is shown instead.
    const QString name = QDir(folder).dirName();
    return u"folderul "_s + (name.isEmpty() ? QDir::toNativeSeparators(folder) : name);
}

QString nativeFilePath(const QString &filePath)
{
    return QDir::toNativeSeparators(cleanAbsoluteForWords(filePath));
}

QString nativeFolderPath(const QString &filePath)
{
    return QDir::toNativeSeparators(QFileInfo(cleanAbsoluteForWords(filePath)).absolutePath());
}

QString savedFileMessage(const QString &filePath, const QString &verb)
{
    return verb + u": "_s + nativeFilePath(filePath);
}

QString savedInFolderMessage(const QString &filePath, const QString &verb)
{
    // Only a file directly in Downloads matches; one in a sub-folder reads "Descărcări › x" and so
    // gets its full folder path.
    const QString folder = folderInWords(filePath) == u"Descărcări" ? u"Descărcări"_s : nativeFolderPath(filePath);
    return verb + u" în "_s + folder + u": "_s + QFileInfo(filePath).fileName();
}

QString notOpenedMessage(const QString &filePath, const QString &verb)
{
    return savedFileMessage(filePath, verb) + u"\nNiciun program nu l-a deschis."_s;
}

} // namespace platform
