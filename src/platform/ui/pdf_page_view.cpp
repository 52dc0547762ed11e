/*
 * Shows a PDF held in memory as a scrolling column of pages. The bytes go into a buffer, the
 * document reads from that buffer and the view draws the document, so all three must live and be
 * replaced in step. Zoom state is kept in the view alone; the methods here read it back or change
 * it and then emit zoomChanged.
 */
#include "platform/ui/pdf_page_view.h"

#include "platform/ui/pdf_preview_logic.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace platform {

PdfPageView::PdfPageView(QWidget *parent)
    : QWidget(parent), m_buffer(new QBuffer(this)), m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    m_view->setObjectName(u"pdfView"_s);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &PdfPageView::currentPageChanged);
}

PdfPageView::~PdfPageView()
{
    // The view reads the document while it goes; detach it first.
    m_view->setDocument(nullptr);
}

bool PdfPageView::load(const QByteArray &pdf)
{
    // The document reads from the buffer, so it is closed first; the buffer must be closed too
    // before setData() can replace its contents.
    m_document->close();
    m_buffer->close();
    m_buffer->setData(pdf);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    // Loading from a device returns no result, so success is read from the document's status.
    return isReady();
}

bool PdfPageView::isReady() const
{
    return m_document->status() == QPdfDocument::Status::Ready;
}

int PdfPageView::pageCount() const
{
    return m_document->pageCount();
}

int PdfPageView::currentPage() const
{
    return m_view->pageNavigator()->currentPage();
}

qreal PdfPageView::zoomFactor() const
{
    // In the fit modes the view's stored factor is not the scale on screen, so 1.0 stands in;
    // zoomIn() after a fit therefore steps from 1.0.
    return m_view->zoomMode() == QPdfView::ZoomMode::Custom ? m_view->zoomFactor() : 1.0;
}

bool PdfPageView::fitsWidth() const
{
    return m_view->zoomMode() == QPdfView::ZoomMode::FitToWidth;
}

bool PdfPageView::fitsPage() const
{
    return m_view->zoomMode() == QPdfView::ZoomMode::FitInView;
}

void PdfPageView::setZoomFactor(qreal factor)
{
    // The view applies a factor only in Custom mode, so setting one ends either fit mode.
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(factor);
    Q_EMIT zoomChanged();
}

void PdfPageView::zoomIn()
{
    setZoomFactor(PdfPreviewLogic::zoomIn(zoomFactor()));
}

void PdfPageView::zoomOut()
{
    setZoomFactor(PdfPreviewLogic::zoomOut(zoomFactor()));
}

void PdfPageView::fitToWidth()
{
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    Q_EMIT zoomChanged();
}

void PdfPageView::fitToPage()
{
    m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    Q_EMIT zoomChanged();
}

} // namespace platform
