/*
 * Passes Word documents to an editor on the desktop through temporary files. writeTempFile picks a
 * folder with getTempDir, builds a stamped name and writes the bytes; openBest then tries Word,
 * LibreOffice and the system's default program in that order. cleanupOldDocxFiles later removes
 * old files that were not edited, telling them by the stamp in the name. The name builder and the
 * cleanup pattern therefore have to change together.
 */
#include "core/documente_word/word_editor.h"

#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/system/standard_folders.h"
#include "platform/system/word_processors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kFolderName = u"veridan3_scim_temp"_s;

// One shared slot for the setter and getTempDir; an empty text means no override.
QString &testFolder()
{
    static QString folder;
    return folder;
}

// Tests by doing: the folder passes only if a file can be created, written and deleted in it. The
// time in the name keeps the probe clear of existing files.
bool writable(const QString &folder)
{
    QFile probe(folder + u"/.write_test_"_s + QString::number(QDateTime::currentMSecsSinceEpoch()));
    if (!probe.open(QIODevice::WriteOnly) || probe.write("ok") != 2)
        return false;
    probe.close();
    return probe.remove();
}

QString fallbackFolder()
{
    // HOME wins when it is set and not empty, on Windows too; USERPROFILE is only the second
    // choice.
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        home = qEnvironmentVariable("USERPROFILE");
    return home + u"/Documents/"_s + kFolderName;
}

} // namespace

void WordEditor::setTempDirForTests(const QString &folder)
{
    testFolder() = folder;
}

QString WordEditor::getTempDir()
{
    if (!testFolder().isEmpty()) {
        QDir().mkpath(testFolder());
        return testFolder();
    }
    // Beside the program, as installs expect; in Qt's test mode inside the process's own home,
    // so that a test run leaves nothing beside the test programs.
    const QString primary = (QStandardPaths::isTestModeEnabled() ? platform::userProfileFolder()
                                                                 : QCoreApplication::applicationDirPath())
                            + u'/' + kFolderName;
    if (QDir().mkpath(primary) && writable(primary))
        return primary;
    const QString fallback = fallbackFolder();
    // The result is not checked here; if the folder cannot be made, writeTempFile fails to open
    // its file and throws.
    QDir().mkpath(fallback);
    return fallback;
}

// Each forbidden character becomes its own underscore, while a run of spaces becomes one.
// "Contract: 2024/A" with id 7 and time 1700000000000 gives
// "Contract__2024_A_t7_1700000000000.docx".
QString WordEditor::numeFisierTemporar(int idTemplate, const QString &nume, qint64 msSinceEpoch)
{
    static const QRegularExpression interzise(uR"([\\/:*?"<>|])"_s);
    static const QRegularExpression spatii(u"\\s+"_s);
    QString curat = nume;
    curat.replace(interzise, u"_"_s).replace(spatii, u"_"_s);
    return curat + u"_t"_s + QString::number(idTemplate) + u'_' + QString::number(msSinceEpoch) + u".docx"_s;
}

QString WordEditor::writeTempFile(int idTemplate, const QString &nume, const QByteArray &continut)
{
    const QString cale =
        getTempDir() + u'/' + numeFisierTemporar(idTemplate, nume, QDateTime::currentMSecsSinceEpoch());
    // QSaveFile puts the data under the final name only on commit, so a failed write leaves no
    // half-written document there.
    QSaveFile out(cale);
    if (!out.open(QIODevice::WriteOnly) || out.write(continut) != continut.size() || !out.commit())
        throw AppError(u"Nu am putut scrie fișierul "_s + QDir::toNativeSeparators(cale));
    return cale;
}

// A program that is installed but fails to start does not end the search; the next one is tried.
// The result is a name for display, or no value when all three fail.
std::optional<QString> WordEditor::openBest(const QString &path)
{
    if (wordInstalled() && openInWord(path))
        return u"Microsoft Word"_s;
    if (libreOfficeInstalled() && openInLibreOffice(path))
        return u"LibreOffice"_s;
    if (openWithDefault(path))
        return u"aplicația implicită"_s;
    return std::nullopt;
}

QString WordEditor::_findWordOnWindows()
{
    return platform::firstExistingProgram(platform::wordExecutables());
}

QString WordEditor::_findLibreOfficeOnWindows()
{
    return platform::firstExistingProgram(platform::libreOfficeExecutables());
}

bool WordEditor::wordInstalled()
{
    return !_findWordOnWindows().isEmpty();
}

bool WordEditor::libreOfficeInstalled()
{
    return !_findLibreOfficeOnWindows().isEmpty();
}

bool WordEditor::openInWord(const QString &path)
{
    const QString word = _findWordOnWindows();
    return !word.isEmpty() && platform::startDetachedProgram(word, {QDir::toNativeSeparators(path)});
}

bool WordEditor::openInLibreOffice(const QString &path)
{
    const QString soffice = _findLibreOfficeOnWindows();
    return !soffice.isEmpty()
           && platform::startDetachedProgram(soffice, {u"--writer"_s, QDir::toNativeSeparators(path)});
}

bool WordEditor::openWithDefault(const QString &path)
{
    return platform::openFileWithDefaultHandler(path);
}

// Swallows every exception and reports 0, so a failed cleanup cannot disturb the caller.
int WordEditor::cleanupOldDocxFiles()
{
    try {
        return cleanupOldDocxFiles(getTempDir(), QDateTime::currentDateTimeUtc());
    } catch (...) {
        return 0;
    }
}

int WordEditor::cleanupOldDocxFiles(const QString &folder, const QDateTime &now)
{
    // Accepts exactly 13 digits, the length of current millisecond times, and matches at the end
    // of the path, so folder names play no part.
    static const QRegularExpression stamped(u"_t\\d+_(\\d{13})\\.docx$"_s, QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    // QDir takes an empty path as the current directory, so without this test the sweep would run
    // there.
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int deleted = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Links are skipped because their modification time would be that of the target.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const QString path = entry.absoluteFilePath();
        // Names starting with "~$" are the lock files Word keeps beside an open document.
        if (!path.toLower().endsWith(u".docx"_s) || entry.fileName().startsWith(u"~$"_s))
            continue;
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            continue;
        const qint64 ageMs = modified.msecsTo(now);
        // Whole days, truncated: a time in the future is less than 7 days old too.
        if (ageMs < 7LL * 24 * 3600 * 1000)
            continue;
        const QRegularExpressionMatch match = stamped.match(path);
        if (!match.hasMatch())
            continue;
        const qint64 stamp = match.captured(1).toLongLong();
        // Whole minutes truncated towards zero: up to 2:59.999 after the stamp still counts as unchanged.
        const qint64 changedAfterMs = modified.toMSecsSinceEpoch() - stamp;
        // Changed 179999 ms after the stamp gives 2 and the file may go; 180000 ms gives 3 and it
        // is kept as edited.
        if (changedAfterMs / 60000 > 2)
            continue;
        // A file that cannot be removed, for example one still in use, is not counted and stays
        // for a later sweep.
        if (QFile::remove(path))
            ++deleted;
    }
    return deleted;
}
