#pragma once

#include <QWidget>

class QBuffer;
class QPdfDocument;
class QPdfView;

namespace platform {

// The pages of a PDF held in memory, scrolling, with zoom and nothing else: a screen
// embeds it where a document is only to be looked at, and the preview dialog puts its
// actions around it.
class PdfPageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PdfPageView)

public:
    explicit PdfPageView(QWidget *parent = nullptr);
    ~PdfPageView() override;

    // Replaces the document shown; false when the bytes are not a readable PDF.
    bool load(const QByteArray &pdf);
    bool isReady() const;
    int pageCount() const;
    int currentPage() const;

    // The factor in use; the fitting modes have none of their own and count as 100 %.
    qreal zoomFactor() const;
    bool fitsWidth() const;
    bool fitsPage() const;
    void setZoomFactor(qreal factor);
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitToPage();

    QPdfView *view() const { return m_view; }

Q_SIGNALS:
    void currentPageChanged(int page);
    void zoomChanged();

private:
    QBuffer *m_buffer;
    QPdfDocument *m_document;
    QPdfView *m_view;
};

} // namespace platform
