#include "services/word_editor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kFolderName = u"veridan3_scim_temp"_s;

QString &testFolder()
{
    static QString folder;
    return folder;
}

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
    const QString primary = QCoreApplication::applicationDirPath() + u'/' + kFolderName;
    if (QDir().mkpath(primary) && writable(primary))
        return primary;
    const QString fallback = fallbackFolder();
    QDir().mkpath(fallback);
    return fallback;
}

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
    static const QRegularExpression stamped(u"_t\\d+_(\\d{13})\\.docx$"_s, QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int deleted = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const QString path = entry.absoluteFilePath();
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
        if (changedAfterMs / 60000 > 2)
            continue;
        if (QFile::remove(path))
            ++deleted;
    }
    return deleted;
}
