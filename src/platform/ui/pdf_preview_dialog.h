#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;

namespace platform {

class FileDialogs;
class PdfPageView;
class PdfPreviewLogic;

// Shows a PDF held in memory: pages, zoom, print through the system dialog at 100 %,
// save under the suggested name, open a copy with the default application.
class PdfPreviewDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PdfPreviewDialog)

public:
    // `dialogs` (not owned) serves "Salvează"; null uses the system's dialogs.
    PdfPreviewDialog(const QByteArray &pdf, const QString &suggestedFileName, QWidget *parent = nullptr,
                     FileDialogs *dialogs = nullptr);

    // The caller's one action of a preview that only shows the pages.
    struct PageAction
    {
        QString text;
        QString toolTip;
        std::function<void(PdfPreviewDialog *preview)> run;
    };
    // Pages and zoom only: no print, save or open buttons; `action` beside "Închide".
    PdfPreviewDialog(const QByteArray &pdf, const QString &title, PageAction action, QWidget *parent);
    ~PdfPreviewDialog() override;

    int pageCount() const;
    qreal zoomFactor() const;

private:
    void setUp(const PageAction *action);
    void print();
    void save();
    void openExternally();
    void setZoom(qreal factor);
    void chooseZoom(int index);
    void updatePageLabel();
    void showError(const QString &message);

    std::unique_ptr<PdfPreviewLogic> m_logic;
    std::unique_ptr<FileDialogs> m_ownDialogs;
    FileDialogs *m_dialogs;
    PdfPageView *m_pages;
    QComboBox *m_zoom;
    QLabel *m_page;
};

} // namespace platform
