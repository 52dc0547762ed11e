#pragma once

#include <QString>

#include <optional>

class QByteArray;
class QDateTime;

// The SCIM side's hand-over of templates to the word processor. Its temporary copies are
// named "<name>_t<id>_<13-digit ms stamp>.docx", so a clean-up can tell its own files.
// Programs are found and started through platform/system/word_processors.h and
// file_manager.h, whose probe and starter tests replace; the default application through
// desktop_opener.h.
class WordEditor
{
public:
    // The temporary folder, created when missing: beside the program when it can be
    // written there, else in the user's documents.
    static QString getTempDir();

    // The file name of a copy: the name with \ / : * ? " < > | turned into "_", then each run
    // of white space into one "_", then "_t", the id, "_", the stamp and ".docx".
    static QString numeFisierTemporar(int idTemplate, const QString &nume, qint64 msSinceEpoch);
    // Writes the bytes into the temporary folder under that name (stamped now), replacing a
    // file of the same name; gives its full path. Throws `AppError` when it cannot be written.
    static QString writeTempFile(int idTemplate, const QString &nume, const QByteArray &continut);

    // Word, else LibreOffice, else the default application: the name of the one that took
    // the file ("Microsoft Word", "LibreOffice", "aplicația implicită"), or nothing.
    static std::optional<QString> openBest(const QString &path);
    static bool wordInstalled();
    static bool openInWord(const QString &path);
    static bool libreOfficeInstalled();
    static bool openInLibreOffice(const QString &path);
    static bool openWithDefault(const QString &path);
    static QString _findWordOnWindows();
    static QString _findLibreOfficeOnWindows();

    // Deletes the copies that are at least 7 days old and were never changed after they
    // were written (modified at most 2 whole minutes after their stamp); lock files ("~$")
    // and files of other names stay. Returns the count; never fails.
    static int cleanupOldDocxFiles();
    static int cleanupOldDocxFiles(const QString &folder, const QDateTime &now);

    // Tests: use this folder in place of the program's (empty restores it).
    static void setTempDirForTests(const QString &folder);
};
