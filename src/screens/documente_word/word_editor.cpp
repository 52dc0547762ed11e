/*
 * Writes a downloaded document to a temporary file, hands it to an external program and reads it
 * back later. The steps are separate static calls: the caller takes the path from writeTempFile(),
 * passes it to one of the open functions, and can then compare lastModified(), fetch the content
 * with readBytes() and delete the file with cleanup(). Existence checks and program starts go
 * through one process-wide set of hooks, which tests can replace.
 */
#include "screens/documente_word/word_editor.h"

#include "core/contracte/platform_paths.h"
#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/document_names.h"
#include "platform/system/file_manager.h"
#include "platform/system/word_processors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

WordEditor::Hooks &hooksWordEditor()
{
    // Built on first use and shared by the whole process, so hooks set by one test stay until they
    // are replaced.
    static WordEditor::Hooks hooks;
    return hooks;
}

bool existaWordEditor(const QString &path)
{
    if (hooksWordEditor().exists)
        return hooksWordEditor().exists(path);
    return platform::programExists(path);
}

bool pornesteWordEditor(const QString &program, const QString &path)
{
    // The path is one list element, so a folder name with spaces still arrives as a single
    // argument.
    const QStringList argumente{QDir::toNativeSeparators(path)};
    if (hooksWordEditor().startDetached)
        return hooksWordEditor().startDetached(program, argumente);
    return platform::startDetachedProgram(program, argumente);
}

// The last "."-separated piece of the server's name, lower case; anything in it but ASCII
// letters and digits becomes "_", so that no separator, drive or stream name reaches the path.
QString extensieWordEditor(const QString &fileName)
{
    // "raport.final.DOCX" gives "docx", "a.b/c" gives "b_c" and "raport" gives "docx". A name
    // ending in a dot gives an empty extension, not the default.
    const qsizetype punct = fileName.lastIndexOf(u'.');
    if (punct < 0)
        return u"docx"_s;
    QString ext = fileName.mid(punct + 1).toLower();
    for (QChar &c : ext)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9'))
            c = u'_';
    return ext;
}

} // namespace

void WordEditor::setHooksForTests(Hooks hooks)
{
    // Replaces the whole set; passing a default-built Hooks brings the real system calls back.
    hooksWordEditor() = std::move(hooks);
}

const QStringList &WordEditor::wordPaths()
{
    // Without the 32-bit Office 2013 folder.
    static const QStringList paths = platform::wordExecutables().mid(0, 5);
    return paths;
}

QString WordEditor::libreOfficePath()
{
    // The platform's list must not be empty, since constFirst() has no fallback.
    return platform::libreOfficeExecutables().constFirst();
}

QString WordEditor::tempFolder()
{
    return QDir(PlatformPaths::documentsDir()).filePath(u"contracte_admin_edit"_s);
}

QString WordEditor::tempFileName(qint64 id, const QString &fileName, qint64 msSinceEpoch)
{
    // Id 7, stamp 1000 and "Cerere.docx" give "contracte_edit_7_1000.docx". The cleaned extension
    // cannot hold a "%", so it cannot disturb the placeholders.
    return u"contracte_edit_%1_%2.%3"_s.arg(id).arg(msSinceEpoch).arg(extensieWordEditor(fileName));
}

QString WordEditor::writeTempFile(qint64 id, const QString &fileName, const QByteArray &bytes)
{
    // Only the id, the stamp and the extension make the name; the extension must be a
    // document's, so that a shared "x.hta" is never handed to the system.
    const QString nume = tempFileName(id, fileName, QDateTime::currentMSecsSinceEpoch());
    if (!platform::isOpenableDocument(nume))
        throw AppError(u"Tipul fișierului nu poate fi deschis: ."_s + extensieWordEditor(fileName));
    const QString folder = tempFolder();
    if (!QDir().mkpath(folder))
        throw AppError(u"Nu am putut crea dosarul "_s + QDir::toNativeSeparators(folder));
    const QString cale = QDir(folder).filePath(nume);
    // QSaveFile puts the content in place only at commit(), so a failed or short write leaves no
    // partial document at this path.
    QSaveFile out(cale);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw AppError(u"Nu am putut scrie fișierul "_s + QDir::toNativeSeparators(cale));
    return cale;
}

bool WordEditor::wordInstalled()
{
    for (const QString &p : wordPaths())
        if (existaWordEditor(p))
            return true;
    return false;
}

bool WordEditor::openInWord(const QString &path)
{
    if (!wordInstalled())
        return false;
    for (const QString &p : wordPaths()) {
        if (!existaWordEditor(p))
            continue;
        // The first installed path decides: if it fails to start, the later ones are not tried.
        if (!pornesteWordEditor(p, path))
            throw AppError(u"Nu am putut porni Microsoft Word."_s);
        return true;
    }
    // Reached only if the program disappears between the two existence checks.
    return false;
}

bool WordEditor::libreOfficeInstalled()
{
    return existaWordEditor(libreOfficePath());
}

bool WordEditor::openInLibreOffice(const QString &path)
{
    if (!libreOfficeInstalled() || !QFileInfo::exists(path))
        return false;
    if (!pornesteWordEditor(libreOfficePath(), path))
        throw AppError(u"Nu am putut porni LibreOffice."_s);
    return true;
}

bool WordEditor::openWithDefault(const QString &path)
{
    if (hooksWordEditor().openDefault)
        return hooksWordEditor().openDefault(path);
    return platform::openFileWithDefaultHandler(path);
}

std::optional<QByteArray> WordEditor::readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, which is distinct from nullopt for one that cannot be
    // opened.
    return f.readAll();
}

qint64 WordEditor::lastModified(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    const QDateTime t = info.lastModified();
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

void WordEditor::cleanup(const QString &path)
{
    // The result is dropped on purpose of the signature: a missing file, or one that cannot be
    // deleted, raises no error.
    QFile::remove(path);
}

} // namespace contracte
