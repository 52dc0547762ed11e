#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace contracte {

// The contracts module's launcher: a temporary copy of a downloaded file under the user's
// Documents folder, opened in Word (its standard install paths), LibreOffice or the default
// application. Programs start detached with the path as their only argument, never through
// a shell. The SCIM screen's launcher is another class with other folders.
class WordEditor
{
public:
    // What touches the system, replaceable in tests; an empty member keeps the real one.
    struct Hooks
    {
        std::function<bool(const QString &path)> exists;
        std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
        std::function<bool(const QString &path)> openDefault;
    };
    static void setHooksForTests(Hooks hooks);

    static const QStringList &wordPaths();
    static QString libreOfficePath();
    static QString tempFolder();
    // "contracte_edit_<id>_<ms>.<ext>": the extension from the record's name, "docx" without one.
    static QString tempFileName(qint64 id, const QString &fileName, qint64 msSinceEpoch);

    // Throws `AppError` when the extension is not a document's ("Tipul fișierului nu poate fi
    // deschis: .hta") or when the folder or the file cannot be written.
    static QString writeTempFile(qint64 id, const QString &fileName, const QByteArray &bytes);
    static bool wordInstalled();
    // False when Word is not installed; throws `AppError` when it cannot be started.
    static bool openInWord(const QString &path);
    static bool libreOfficeInstalled();
    static bool openInLibreOffice(const QString &path);
    static bool openWithDefault(const QString &path);
    static std::optional<QByteArray> readBytes(const QString &path);
    // Milliseconds since 1970 of the last change; 0 when it cannot be read.
    static qint64 lastModified(const QString &path);
    static void cleanup(const QString &path);
};

} // namespace contracte
