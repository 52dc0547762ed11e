#include "platform/ui/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"

using namespace Qt::StringLiterals;

namespace platform {
namespace {

QStringList filterPatterns(const QString &filter)
{
    static const QRegularExpression inside(u"\\(([^)]*)\\)"_s);
    const QRegularExpressionMatch match = inside.match(filter);
    return (match.hasMatch() ? match.captured(1) : filter).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

PickedFile readPickedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"Fișierul „%1” nu poate fi deschis."_s.arg(QFileInfo(path).fileName()));
    PickedFile picked{path, QFileInfo(path).fileName(), file.readAll()};
    if (file.error() != QFileDevice::NoError)
        throw AppError(u"Fișierul „%1” nu poate fi citit."_s.arg(picked.name));
    return picked;
}

QString withFilterExtension(const QString &path, const QString &filter)
{
    if (path.isEmpty())
        return path;
    QString first;
    const QString name = QFileInfo(path).fileName();
    for (const QString &pattern : filterPatterns(filter)) {
        if (!pattern.startsWith(u"*.") || pattern.contains(u'?') || pattern.mid(2).contains(u'*'))
            continue; // "*" and the like accept anything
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
    QString selected = filters.value(0);
    const QString path = QFileDialog::getSaveFileName(parent, title, start, filters.join(u";;"), &selected);
    return withFilterExtension(path, selected);
}

QString SystemFileDialogs::pickFolder(QWidget *parent, const QString &title)
{
    return QFileDialog::getExistingDirectory(parent, title, documentsFolder());
}

// ---- FakeFileDialogs ---------------------------------------------------------------------

std::optional<PickedFile> FakeFileDialogs::openFile(QWidget *, const QString &title, const QStringList &filters)
{
    requests.append({Request::OpenFile, title, {}, filters});
    const QList<PickedFile> answer = openAnswers.isEmpty() ? QList<PickedFile>() : openAnswers.takeFirst();
    if (answer.isEmpty())
        return std::nullopt;
    return answer.first();
}

QList<PickedFile> FakeFileDialogs::openFiles(QWidget *, const QString &title, const QStringList &filters)
{
    requests.append({Request::OpenFiles, title, {}, filters});
    return openAnswers.isEmpty() ? QList<PickedFile>() : openAnswers.takeFirst();
}

QString FakeFileDialogs::pickPath(QWidget *, const QString &title, const QStringList &filters)
{
    requests.append({Request::PickPath, title, {}, filters});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

QString FakeFileDialogs::saveAs(QWidget *, const QString &title, const QString &suggestedName,
                                const QStringList &filters)
{
    requests.append({Request::SaveAs, title, suggestedName, filters});
    const QString answer = pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
    return withFilterExtension(answer, filters.value(0));
}

QString FakeFileDialogs::pickFolder(QWidget *, const QString &title)
{
    requests.append({Request::PickFolder, title, {}, {}});
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

} // namespace platform
