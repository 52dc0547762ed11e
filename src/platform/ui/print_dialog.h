#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The system print dialog as a seam: the document is asked for only once the user has
// confirmed (building a long PDF for a cancelled dialog is wasted), then printed at 100 %.
class PrintDialog
{
public:
    enum class Outcome { Printed, Cancelled, Failed };
    using Document = std::function<QByteArray()>;
    using Done = std::function<void(Outcome)>;

    virtual ~PrintDialog() = default;
    // Opens the dialog without blocking; `done` runs once, and not at all when `parent` is gone.
    // A document that throws reaches `done` as Failed.
    virtual void print(QWidget *parent, const QString &jobName, Document document, Done done) = 0;
};

class SystemPrintDialog final : public PrintDialog
{
public:
    void print(QWidget *parent, const QString &jobName, Document document, Done done) override;
};

// Confirms (or cancels, when `confirm` is off) at once and keeps what would have been printed.
class FakePrintDialog final : public PrintDialog
{
public:
    struct Job
    {
        QString name;
        QByteArray pdf;
    };

    bool confirm = true;
    int opened = 0;
    QList<Job> jobs;

    void print(QWidget *parent, const QString &jobName, Document document, Done done) override;
};

// The dialog the program prints through; tests put a fake in its place (nullptr restores it).
PrintDialog &printDialog();
void setPrintDialogForTests(PrintDialog *dialog);

} // namespace platform
