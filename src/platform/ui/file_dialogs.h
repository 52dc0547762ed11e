#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace platform {

struct PickedFile
{
    QString path;
    QString name; // the file name without its folder
    QByteArray bytes;
};

// Filters are Qt's "Registre de calcul (*.xlsx)" form, the first one preselected.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Nothing when the user cancels. Throws `AppError` when a chosen file cannot be read or is
    // larger than `kPickedFileLimit`.
    virtual std::optional<PickedFile> openFile(QWidget *parent, const QString &title, const QStringList &filters) = 0;
    virtual QList<PickedFile> openFiles(QWidget *parent, const QString &title, const QStringList &filters) = 0;
    // The chosen file's path without reading it, so that its size can be checked first;
    // empty when cancelled.
    virtual QString pickPath(QWidget *parent, const QString &title, const QStringList &filters) = 0;
    // The path to write, with the chosen filter's extension added when the user typed none;
    // empty when cancelled. A suggested name without a folder starts in the documents folder.
    virtual QString saveAs(QWidget *parent, const QString &title, const QString &suggestedName,
                           const QStringList &filters) = 0;
    // Empty when cancelled.
    virtual QString pickFolder(QWidget *parent, const QString &title) = 0;

    // The same choices awaited from a coroutine: the dialog is opened with open() and no
    // event loop runs inside the call; a dialog gone with its parent answers as cancelled.
    // By default they answer through the calls above (the fakes answer at once).
    virtual QCoro::Task<std::optional<PickedFile>> openFileAsync(QWidget *parent, QString title, QStringList filters);
    virtual QCoro::Task<QString> pickPathAsync(QWidget *parent, QString title, QStringList filters);
    virtual QCoro::Task<QString> saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                             QStringList filters);
    virtual QCoro::Task<QString> pickFolderAsync(QWidget *parent, QString title);
};

// The system's own dialogs.
class SystemFileDialogs final : public FileDialogs
{
public:
    std::optional<PickedFile> openFile(QWidget *parent, const QString &title, const QStringList &filters) override;
    QList<PickedFile> openFiles(QWidget *parent, const QString &title, const QStringList &filters) override;
    QString pickPath(QWidget *parent, const QString &title, const QStringList &filters) override;
    QString saveAs(QWidget *parent, const QString &title, const QString &suggestedName,
                   const QStringList &filters) override;
    QString pickFolder(QWidget *parent, const QString &title) override;

    QCoro::Task<std::optional<PickedFile>> openFileAsync(QWidget *parent, QString title, QStringList filters) override;
    QCoro::Task<QString> pickPathAsync(QWidget *parent, QString title, QStringList filters) override;
    QCoro::Task<QString> saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                     QStringList filters) override;
    QCoro::Task<QString> pickFolderAsync(QWidget *parent, QString title) override;
};

// Answers from a queue the test fills, and remembers what was asked. An empty queue answers
// as if the user cancelled. An open answer with a path and no bytes is read from that path,
// and every open answer is held to `kPickedFileLimit`, as the system's dialogs are.
class FakeFileDialogs final : public FileDialogs
{
public:
    struct Request
    {
        enum Kind { OpenFile, OpenFiles, SaveAs, PickFolder, PickPath } kind;
        QString title;
        QString suggestedName;
        QStringList filters;
        // Asked through an awaited call, so a coroutine ran no nested event loop for it.
        bool awaited = false;
    };

    QList<QList<PickedFile>> openAnswers; // one entry per openFile/openFiles call
    QStringList pathAnswers;              // one entry per saveAs/pickFolder/pickPath call
    QList<Request> requests;

    std::optional<PickedFile> openFile(QWidget *parent, const QString &title, const QStringList &filters) override;
    QList<PickedFile> openFiles(QWidget *parent, const QString &title, const QStringList &filters) override;
    QString pickPath(QWidget *parent, const QString &title, const QStringList &filters) override;
    QString saveAs(QWidget *parent, const QString &title, const QString &suggestedName,
                   const QStringList &filters) override;
    QString pickFolder(QWidget *parent, const QString &title) override;

    QCoro::Task<std::optional<PickedFile>> openFileAsync(QWidget *parent, QString title, QStringList filters) override;
    QCoro::Task<QString> pickPathAsync(QWidget *parent, QString title, QStringList filters) override;
    QCoro::Task<QString> saveAsAsync(QWidget *parent, QString title, QString suggestedName,
                                     QStringList filters) override;
    QCoro::Task<QString> pickFolderAsync(QWidget *parent, QString title) override;

private:
    void markAwaited();
};

// The largest file a picker reads whole unless its caller says otherwise.
inline constexpr qint64 kPickedFileLimit = 100LL * 1024 * 1024;

// Reads a chosen file whole; throws `AppError` with the file's name when it cannot, or when
// it holds more than `maxBytes` (its size is taken from the file system first, so a larger
// file is never loaded).
PickedFile readPickedFile(const QString &path, qint64 maxBytes = kPickedFileLimit);
// Throws the refusal `readPickedFile` gives for a file of `size` bytes past `maxBytes`.
void checkPickedSize(const QString &name, qint64 size, qint64 maxBytes = kPickedFileLimit);
// Adds the first extension of `filter` ("Documente Word (*.docx *.doc)" gives ".docx") when
// `path` ends in none of the filter's extensions.
QString withFilterExtension(const QString &path, const QString &filter);

} // namespace platform
