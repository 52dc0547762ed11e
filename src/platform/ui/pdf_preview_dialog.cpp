#include "platform/ui/pdf_preview_dialog.h"

#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/pdf_page_view.h"
#include "platform/ui/pdf_preview_logic.h"
#include "platform/ui/print_pdf.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Entries of the zoom list after the two fitting modes.
const QList<qreal> kZoomChoices{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr int kFitWidth = 0;
constexpr int kFitPage = 1;

} // namespace

PdfPreviewDialog::PdfPreviewDialog(const QByteArray &pdf, const QString &suggestedFileName, QWidget *parent,
                                   FileDialogs *dialogs)
    : QDialog(parent)
    , m_logic(std::make_unique<PdfPreviewLogic>(pdf, suggestedFileName))
    , m_ownDialogs(dialogs ? nullptr : std::make_unique<SystemFileDialogs>())
    , m_dialogs(dialogs ? dialogs : m_ownDialogs.get())
    , m_pages(new PdfPageView(this))
    , m_zoom(new QComboBox(this))
    , m_page(new QLabel(this))
{
    setWindowTitle(m_logic->fileName());
    setUp(nullptr);
}

PdfPreviewDialog::PdfPreviewDialog(const QByteArray &pdf, const QString &title, PageAction action, QWidget *parent)
    : QDialog(parent)
    , m_logic(std::make_unique<PdfPreviewLogic>(pdf, title))
    , m_dialogs(nullptr)
    , m_pages(new PdfPageView(this))
    , m_zoom(new QComboBox(this))
    , m_page(new QLabel(this))
{
    setWindowTitle(title);
    setUp(&action);
}

void PdfPreviewDialog::setUp(const PageAction *action)
{
    resize(900, 1000);

    const bool citit = m_pages->load(m_logic->pdf());

    auto *printButton = new QPushButton(u"Printează"_s, this);
    auto *saveButton = new QPushButton(u"Salvează"_s, this);
    auto *openButton = new QPushButton(u"Deschide"_s, this);
    auto *closeButton = new QPushButton(u"Închide"_s, this);
    auto *zoomOut = new QPushButton(u"−"_s, this);
    auto *zoomIn = new QPushButton(u"+"_s, this);
    printButton->setObjectName(u"printeaza"_s);
    saveButton->setObjectName(u"salveaza"_s);
    openButton->setObjectName(u"deschide"_s);
    closeButton->setObjectName(u"inchide"_s);
    zoomOut->setObjectName(u"micsoreaza"_s);
    zoomIn->setObjectName(u"mareste"_s);
    m_zoom->setObjectName(u"zoom"_s);
    m_page->setObjectName(u"pagina"_s);
    zoomOut->setToolTip(u"Micșorează"_s);
    zoomIn->setToolTip(u"Mărește"_s);
    printButton->setToolTip(u"Printează la 100 %, fără potrivire la pagină"_s);
    openButton->setToolTip(u"Deschide documentul cu aplicația implicită"_s);
    m_zoom->setToolTip(u"Zoom"_s);
    m_zoom->addItem(u"Lățimea paginii"_s);
    m_zoom->addItem(u"Pagina întreagă"_s);
    for (qreal z : kZoomChoices)
        m_zoom->addItem(PdfPreviewLogic::zoomLabel(z));

    auto *bar = new QHBoxLayout;
    bar->addWidget(printButton);
    bar->addWidget(saveButton);
    bar->addWidget(openButton);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"Zoom:"_s, this));
    bar->addWidget(zoomOut);
    bar->addWidget(m_zoom);
    bar->addWidget(zoomIn);
    bar->addSpacing(16);
    bar->addWidget(m_page);
    bar->addStretch();
    if (action) {
        // A preview that only shows pages: printing and saving are the caller's action.
        printButton->hide();
        saveButton->hide();
        openButton->hide();
        auto *actionButton = new QPushButton(action->text, this);
        actionButton->setObjectName(u"actiune"_s);
        actionButton->setToolTip(action->toolTip);
        actionButton->setDefault(true);
        connect(actionButton, &QPushButton::clicked, this, [this, run = action->run] {
            if (run)
                run(this);
        });
        bar->addWidget(actionButton);
    }
    bar->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);

    connect(printButton, &QPushButton::clicked, this, &PdfPreviewDialog::print);
    connect(saveButton, &QPushButton::clicked, this, &PdfPreviewDialog::save);
    connect(openButton, &QPushButton::clicked, this, &PdfPreviewDialog::openExternally);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(PdfPreviewLogic::zoomIn(zoomFactor())); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(PdfPreviewLogic::zoomOut(zoomFactor())); });
    connect(m_zoom, &QComboBox::activated, this, &PdfPreviewDialog::chooseZoom);
    connect(m_pages, &PdfPageView::currentPageChanged, this, &PdfPreviewDialog::updatePageLabel);
    updatePageLabel();

    if (!citit) {
        printButton->setEnabled(false);
        m_page->setText(u"Documentul nu poate fi afișat."_s);
    }
}

PdfPreviewDialog::~PdfPreviewDialog() = default;

int PdfPreviewDialog::pageCount() const
{
    return m_pages->pageCount();
}

qreal PdfPreviewDialog::zoomFactor() const
{
    // A fitting mode has no factor of its own; steps continue from 100 %.
    return m_pages->zoomFactor();
}

void PdfPreviewDialog::setZoom(qreal factor)
{
    m_pages->setZoomFactor(factor);
    const qsizetype index = kZoomChoices.indexOf(factor);
    if (index >= 0) {
        m_zoom->setCurrentIndex(int(index) + 2);
    } else {
        m_zoom->setCurrentIndex(-1);
        m_zoom->setPlaceholderText(PdfPreviewLogic::zoomLabel(factor));
    }
}

void PdfPreviewDialog::chooseZoom(int index)
{
    if (index == kFitWidth)
        m_pages->fitToWidth();
    else if (index == kFitPage)
        m_pages->fitToPage();
    else if (index >= 2 && index - 2 < kZoomChoices.size())
        setZoom(kZoomChoices[index - 2]);
}

void PdfPreviewDialog::updatePageLabel()
{
    m_page->setText(PdfPreviewLogic::pageLabel(m_pages->currentPage(), m_pages->pageCount()));
}

void PdfPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_logic->fileName());
    printer.setFromTo(1, std::max(1, m_pages->pageCount()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Printează"_s);
    dialog.setMinMax(1, std::max(1, m_pages->pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printPdf(m_logic->pdf(), &printer))
        showError(u"Documentul nu a putut fi trimis la imprimantă."_s);
}

void PdfPreviewDialog::save()
{
    const QString path = m_dialogs->saveAs(this, u"Salvează documentul"_s, m_logic->defaultSavePath(),
                                           {u"Documente PDF (*.pdf)"_s});
    if (path.isEmpty())
        return;
    try {
        m_logic->saveTo(path);
    } catch (const AppError &e) {
        showError(e.message());
    }
}

void PdfPreviewDialog::openExternally()
{
    try {
        m_logic->openWithDefaultApplication();
    } catch (const AppError &e) {
        showError(e.message());
    }
}

void PdfPreviewDialog::showError(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(u"eroare"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace platform
