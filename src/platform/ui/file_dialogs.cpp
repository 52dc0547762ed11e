/*
 * Lets the user choose files and folders, reads chosen files whole under a size limit, and
 * completes the names of files to save. The system dialogs come in two forms: direct calls that
 * block until the dialog closes, and coroutines that all go through chooseFiles and resume once it
 * has closed. The fake dialogs take queued answers instead but pass them through the same reading,
 * size and extension functions, so limits and names behave alike in tests. An empty path, list or
 * optional means cancelled; a refused file is reported by throwing AppError.
 */
#include "platform/ui/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/await_dialog.h"

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Takes what stands in the first pair of parentheses, so "Documente Word (*.docx *.doc)" gives
// "*.docx" and "*.doc". A filter without parentheses is itself split at spaces.
QStringList filterPatterns(const QString &filter)
{
    static const QRegularExpression inside(u"\\(([^)]*)\\)"_s);
    const QRegularExpressionMatch match = inside.match(filter);
    return (match.hasMatch() ? match.captured(1) : filter).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

void checkPickedSize(const QString &name, qint64 size, qint64 maxBytes)
{
    // The limit itself is allowed: a file of exactly maxBytes passes and one byte more is refused.
    if (size <= maxBytes)
        return;
    const QLocale ro(QLocale::Romanian, QLocale::Romania);
    // Counts 1024 * 1024 bytes to the MB and keeps one decimal in Romanian form, so 157286400
    // bytes reads "150,0".
    auto mb = [&](qint64 bytes) { return ro.toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1); };
    throw AppError(u"Fișierul „%1” are %2 MB, mai mult decât se poate încărca (cel mult %3 MB)."_s.arg(
        name, mb(size), mb(maxBytes)));
}

PickedFile readPickedFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A missing file measures 0 here, so it passes this check and is refused by open() below with
    // the message that it cannot be opened.
    checkPickedSize(name, info.size(), maxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"Fișierul „%1” nu poate fi deschis."_s.arg(name));
    // In pieces up to one byte past the limit, which tells a file that grew since it was measured.
    PickedFile picked{path, name, {}};
    picked.bytes.reserve(std::min(info.size(), maxBytes));
    // With a limit of 10 bytes and a file that has grown to 15, the first read asks for 11, the
    // loop stops at 11, and the last check refuses the file without the rest being loaded.
    while (picked.bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(std::min<qint64>(1 << 20, maxBytes + 1 - picked.bytes.size()));
        if (piece.isEmpty())
            break;
        picked.bytes += piece;
    }
    // read() gives an empty piece both at the end of the file and on failure. Only error() tells
    // them apart; without this check a half-read file would be returned as whole.
    if (file.error() != QFileDevice::NoError)
        throw AppError(u"Fișierul „%1” nu poate fi citit."_s.arg(picked.name));
    checkPickedSize(name, picked.bytes.size(), maxBytes);
    return picked;
}

QString withFilterExtension(const QString &path, const QString &filter)
{
    // A cancelled dialog must stay an empty path; otherwise the result would be a bare ".docx"
    // that callers take for a chosen file.
    if (path.isEmpty())
        return path;
    QString first;
    const QString name = QFileInfo(path).fileName();
    for (const QString &pattern : filterPatterns(filter)) {
        if (!pattern.startsWith(u"*.") || pattern.contains(u'?') || pattern.mid(2).contains(u'*'))
            continue; // "*" and the like accept anything
        // Keeps the dot, so "*.docx" gives ".docx". All patterns are tried before anything is
        // added: with "(*.docx *.doc)", "raport.DOC" is returned as it is, "raport" becomes
        // "raport.docx" and "raport.txt" becomes "raport.txt.docx".
        const QString extension = pattern.mid(1);
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return path;
        if (first.isEmpty())
            first = extension;
    }
    return first.isEmpty() ? path : path + first;
}

// ---- SystemFileDialogs -------------------------------------------------------------------

std::optional<PickedFile> SystemFileDialogs::openFile(QWidget *parent, const QString &title, const QStringList &filters)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, documentsFolder(), filters.join(u";;"));
    if (path.isEmpty())
        return std::nullopt;
    return readPickedFile(path);
}

QList<PickedFile> SystemFileDialogs::openFiles(QWidget *parent, const QString &title, const QStringList &filters)
{
    QList<PickedFile> picked;
    // One file that cannot be read or is too large throws out of the loop, so the files already
    // read are dropped with it and the caller gets all or none.
    for (const QString &path : QFileDialog::getOpenFileNames(parent, title, documentsFolder(), filters.join(u";;")))
        picked.append(readPickedFile(path));
    return picked;
}

QString SystemFileDialogs::pickPath(QWidget *parent, const QString &title, const QStringList &filters)
{
    return QFileDialog::getOpenFileName(parent, title, documentsFolder(), filters.join(u";;"));
}

QString SystemFileDialogs::saveAs(QWidget *parent, const QString &title, const QString &suggestedName,
                                  const QStringList &filters)
{
    const QString start = QFileInfo(suggestedName).isAbsolute() ? suggestedName
                                                                 : QDir(documentsFolder()).filePath(suggestedName);
    // Goes in as the preselected filter and comes back as the one the user left selected, which
    // decides the extension added below.
    QString selected = filters.value(0);
    const QString path = QFileDialog::getSaveFileName(parent, title, start, filters.join(u";;"), &selected);
    return withFilterExtension(path, selected);
}

QString SystemFileDialogs::pickFolder(QWidget *parent, const QString &title)
{
    return QFileDialog::getExistingDirectory(parent, title, documentsFolder());
}

// The choices awaited: a file dialog opened with open(), read once it closes and released.

namespace {

// Left as constructed, with no paths, it stands for a cancelled dialog.
struct ChosenFiles
{
    QStringList paths;
    QString filter;
};

// The texts are taken by value because the coroutine is suspended while the dialog is open, and
// references to a caller's strings could dangle by then.
QCoro::Task<ChosenFiles> chooseFiles(QWidget *parent, QString title, QString start, QStringList filters,
                                     QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    // The parent owns the dialog and may delete it during the wait; QPointer then turns null
    // instead of dangling.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, QString(), filters.join(u";;"));
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory) {
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(start);
    } else {
        const QFileInfo info(start);
        // A start that is an existing folder is opened as it is. Otherwise it is split: for
        // "Documents/raport.docx" the dialog opens in "Documents" with "raport.docx" filled in.
        dialog->setDirectory(info.isDir() ? start : info.absolutePath());
        if (!info.isDir())
            dialog->selectFile(info.fileName());
    }
    if (!filters.isEmpty())
        dialog->selectNameFilter(filters.first());
    const int result = co_await awaitDialog(dialog);
    ChosenFiles chosen;
    // The pointer is tested again after the wait, since a dialog destroyed meanwhile has no
    // selection to read.
    if (dialog && result == QDialog::Accepted) {
        chosen.paths = dialog->selectedFiles();
        chosen.filter = dialog->selectedNameFilter();
    }
    // deleteLater() rather than delete, because the coroutine is resumed by the dialog's finished
    // signal and the dialog may still be in the middle of emitting it.
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

} // namespace

QCoro::Task<std::optional<PickedFile>> SystemFileDialogs::openFileAsync(QWidget *parent, QString title,
                                                                        QStringList filters)
{
    const ChosenFiles chosen = co_await chooseFiles(parent, title, documentsFolder(), filters,
                                                    QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    if (chosen.paths.isEmpty())
        co_return std::nullopt;
    // Reading happens after the wait, so an AppError from here reaches the caller when it awaits
    // the task.
    co_return readPickedFile(chosen.paths.first());
}

QCoro::Task<QString> SystemFileDialogs::pickPathAsync(QWidget *parent, QString title, QStringList filters)
{
    const ChosenFiles chosen = co_await chooseFiles(parent, title, documentsFolder(), filters,
                                                    QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    // value(0) on an empty list gives an empty string, which is the cancelled answer.
    co_return chosen.paths.value(0);
}

QCoro::Task<QString> SystemFileDialogs::saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                                    QStringList filters)
{
    const QString start = QFileInfo(suggestedName).isAbsolute() ? suggestedName
                                                                 : QDir(documentsFolder()).filePath(suggestedName);
    const ChosenFiles chosen =
        co_await chooseFiles(parent, title, start, filters, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    // When the dialog reports no selected filter, the first one supplies the extension, as it was
    // the one preselected.
    co_return withFilterExtension(chosen.paths.value(0), chosen.filter.isEmpty() ? filters.value(0) : chosen.filter);
}

QCoro::Task<QString> SystemFileDialogs::pickFolderAsync(QWidget *parent, QString title)
{
    const ChosenFiles chosen = co_await chooseFiles(parent, title, documentsFolder(), {}, QFileDialog::Directory,
                                                    QFileDialog::AcceptOpen);
    co_return chosen.paths.value(0);
}

// ---- FileDialogs: the awaited choices through the direct ones --------------------------

QCoro::Task<std::optional<PickedFile>> FileDialogs::openFileAsync(QWidget *parent, QString title, QStringList filters)
{
    // Calls the virtual openFile, so a subclass that overrides only the direct calls still answers
    // here, blocking if its direct call blocks.
    co_return openFile(parent, title, filters);
}

QCoro::Task<QString> FileDialogs::pickPathAsync(QWidget *parent, QString title, QStringList filters)
{
    co_return pickPath(parent, title, filters);
}

QCoro::Task<QString> FileDialogs::saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                              QStringList filters)
{
    co_return saveAs(parent, title, suggestedName, filters);
}

QCoro::Task<QString> FileDialogs::pickFolderAsync(QWidget *parent, QString title)
{
    co_return pickFolder(parent, title);
}

// ---- FakeFileDialogs ---------------------------------------------------------------------

namespace {

// An answer given as a path is read as the system's dialog reads it; one given as bytes
// passes the same size check.
PickedFile readFakeAnswer(PickedFile answer)
{
    // Bytes win over the path: an answer that has both is not read from disk.
    if (answer.bytes.isEmpty() && !answer.path.isEmpty())
        return readPickedFile(answer.path);
    checkPickedSize(answer.name, answer.bytes.size());
    return answer;
}

} // namespace

std::optional<PickedFile> FakeFileDialogs::openFile(QWidget *, const QString &title, const QStringList &filters)
{
    // Recorded before the answer is taken or checked, so a file refused by a throw still leaves
    // its request, and markAwaited() can find it as the last one.
    requests.append({Request::OpenFile, title, {}, filters});
    const QList<PickedFile> answer = openAnswers.isEmpty() ? QList<PickedFile>() : openAnswers.takeFirst();
    if (answer.isEmpty())
        return std::nullopt;
    // Only the first file of the queued entry is used; the whole entry is consumed, even when this
    // throws.
    return readFakeAnswer(answer.first());
}

QList<PickedFile> FakeFileDialogs::openFiles(QWidget *, const QString &title, const QStringList &filters)
{
    requests.append({Request::OpenFiles, title, {}, filters});
    QList<PickedFile> answer = openAnswers.isEmpty() ? QList<PickedFile>() : openAnswers.takeFirst();
    for (PickedFile &file : answer)
        file = readFakeAnswer(std::move(file));
    return answer;
}

QString FakeFileDialogs::pickPath(QWidget *, const QString &title, const QStringList &filters)
{
    requests.append({Request::PickPath, title, {}, filters});
    // pickPath, saveAs and pickFolder draw on the same queue, so a test must fill it in the order
    // the calls will come.
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

QString FakeFileDialogs::saveAs(QWidget *, const QString &title, const QString &suggestedName,
                                const QStringList &filters)
{
    requests.append({Request::SaveAs, title, suggestedName, filters});
    const QString answer = pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
    // No filter can be chosen here, so the first one counts: "contract" with "(*.docx *.doc)"
    // becomes "contract.docx".
    return withFilterExtension(answer, filters.value(0));
}

QString FakeFileDialogs::pickFolder(QWidget *, const QString &title)
{
    requests.append({Request::PickFolder, title, {}, {}});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

void FakeFileDialogs::markAwaited()
{
    // Marks the newest request, so it must run straight after the direct call that added it,
    // before another is recorded.
    if (!requests.isEmpty())
        requests.last().awaited = true;
}

QCoro::Task<std::optional<PickedFile>> FakeFileDialogs::openFileAsync(QWidget *parent, QString title,
                                                                      QStringList filters)
{
    std::optional<PickedFile> answer;
    try {
        answer = openFile(parent, title, filters);
    } catch (...) {
        markAwaited(); // a refused file was asked for the same way
        throw;
    }
    markAwaited();
    co_return answer;
}

QCoro::Task<QString> FakeFileDialogs::pickPathAsync(QWidget *parent, QString title, QStringList filters)
{
    const QString answer = pickPath(parent, title, filters);
    // Must follow pickPath, which adds the request to be marked; called earlier, it would mark the
    // previous one.
    markAwaited();
    co_return answer;
}

QCoro::Task<QString> FakeFileDialogs::saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                                  QStringList filters)
{
    const QString answer = saveAs(parent, title, suggestedName, filters);
    markAwaited();
    co_return answer;
}

QCoro::Task<QString> FakeFileDialogs::pickFolderAsync(QWidget *parent, QString title)
{
    const QString answer = pickFolder(parent, title);
    markAwaited();
    co_return answer;
}

} // namespace platform
