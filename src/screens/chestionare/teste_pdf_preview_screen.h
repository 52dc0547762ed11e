#pragma once

#include "widgets/pagina_pdf.h"

#include <QString>

namespace teste {

// A saved launch document shown page by page over the results screen, with one button that
// opens the file in the system's PDF application. The file is read once, when the page is
// built, and never changed or removed here.
class PdfPreviewScreen final : public kit::PaginaPdf
{
    Q_OBJECT
public:
    PdfPreviewScreen(const QString &cale, const QString &titlu, QWidget *parent);

    const QString &cale() const { return m_cale; }
    void _openExternal();

private:
    QString m_cale;
};

} // namespace teste
