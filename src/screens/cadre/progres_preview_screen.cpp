/*
 * Shows an in-memory PDF as a scrolling column of pages fitted to the width and, on request,
 * writes the same bytes to disk and opens them. The constructor chains m_pdf, a read-only buffer
 * over it, the document and the view. The save button leads to _saveAndOpen, which announces the
 * written path through salvat.
 */
#include "screens/cadre/progres_preview_screen.h"

#include "core/cadre/student_detail_logic.h"
#include "core/router.h"
#include "platform/system/app_error.h"
#include "platform/ui/desktop_opener.h"
#include "screens/cadre/cadre_ui.h"
#include "screens/cadre/elev_ui.h"

#include <QBuffer>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ProgresPreviewScreen::ProgresPreviewScreen(QByteArray pdf, QString titlu, QWidget *parent, QString folder)
    : QWidget(parent), m_pdf(std::move(pdf)), m_titlu(std::move(titlu)), m_folder(std::move(folder))
{
    setObjectName(u"progresPreviewScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    const elev_ui::Bara sus = elev_ui::bara(this, m_titlu, 14, false);
    QFrame *bar = sus.bara;
    QHBoxLayout *bl = sus.layout;
    auto *salveaza = new QToolButton(bar);
    salveaza->setObjectName(u"salveazaDeschide"_s);
    salveaza->setToolTip(u"Salvează și deschide"_s);
    salveaza->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(salveaza, &QToolButton::clicked, this, &ProgresPreviewScreen::_saveAndOpen);
    bl->addWidget(salveaza);
    root->addWidget(bar);

    // QBuffer keeps a pointer to m_pdf and the document reads through the buffer, so m_pdf must
    // stay unchanged while the document is open.
    m_buffer = new QBuffer(&m_pdf, this);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = new QPdfDocument(this);
    m_document->load(m_buffer);
    auto *view = new QPdfView(this);
    view->setObjectName(u"paginiPdf"_s);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setDocument(m_document);
    root->addWidget(view, 1);
}

ProgresPreviewScreen::~ProgresPreviewScreen()
{
    // Members such as m_pdf are destroyed right after this body, but child objects only later, in
    // the base destructor. Closing here stops the document from reading bytes that are gone.
    m_document->close();
}

int ProgresPreviewScreen::pageCount() const
{
    return m_document->pageCount();
}

void ProgresPreviewScreen::_saveAndOpen()
{
    try {
        const QDateTime acum = QDateTime::currentDateTime();
        // If saving throws AppError, the green message, salvat and the opening are all skipped.
        const QString cale = m_folder.isEmpty() ? elev_detaliu::salveazaFisa(m_pdf, m_titlu, acum)
                                                : elev_detaliu::salveazaFisa(m_pdf, m_titlu, m_folder, acum);
        cadre_ui::snack(this, u"Salvat: "_s + cale, cadre_ui::kVerde, 3000);
        Q_EMIT salvat(cale);
        // Handing the file over is all that is asked; its result is not examined.
        platform::openFileWithDefaultHandler(cale);
    } catch (const AppError &e) {
        cadre_ui::snack(this, u"Eroare: "_s + e.message(), cadre_ui::kRosu);
    }
}
