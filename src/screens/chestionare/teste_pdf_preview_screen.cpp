/*
 * Feeds a PDF file from disk to the base page while the object is being built, either as bytes to
 * draw or as an error text in their place, and keeps just the path for opening it externally.
 */
#include "screens/chestionare/teste_pdf_preview_screen.h"

#include "core/app_theme.h"
#include "platform/system/desktop_opener.h"

#include <QFile>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace teste {

PdfPreviewScreen::PdfPreviewScreen(const QString &cale, const QString &titlu, QWidget *parent)
    : kit::PaginaPdf(titlu, AppTheme::primary, parent), m_cale(cale)
{
    setObjectName(u"testePdfPreview"_s);
    // Added before the file is read, so the button is there even when reading fails below.
    QToolButton *extern_ = adaugaButon(u"deschideExtern"_s, u"open_in_new"_s, u"Deschide extern"_s);
    connect(extern_, &QToolButton::clicked, this, &PdfPreviewScreen::_openExternal);
    QFile file(m_cale);
    if (!file.open(QIODevice::ReadOnly)) {
        arataEroare(u"Fișierul nu poate fi citit: "_s + file.errorString());
        return;
    }
    arataPdf(file.readAll(), u"Fișierul nu este un document PDF care să poată fi afișat."_s);
}

void PdfPreviewScreen::_openExternal()
{
    // The page stays open; a failure to hand the file over is not reported.
    platform::openFileWithDefaultHandler(m_cale);
}

} // namespace teste
