#pragma once

#include <QString>

class QDateTime;

// The SCIM side's hand-over of templates to the word processor. Its temporary copies are
// named "<name>_t<id>_<13-digit ms stamp>.docx", so a clean-up can tell its own files.
class WordEditor
{
public:
    // The temporary folder, created when missing: beside the program when it can be
    // written there, else in the user's documents.
    static QString getTempDir();

    // Deletes the copies that are at least 7 days old and were never changed after they
    // were written (modified at most 2 whole minutes after their stamp); lock files ("~$")
    // and files of other names stay. Returns the count; never fails.
    static int cleanupOldDocxFiles();
    static int cleanupOldDocxFiles(const QString &folder, const QDateTime &now);

    // Tests: use this folder in place of the program's (empty restores it).
    static void setTempDirForTests(const QString &folder);
};
