/*
 * Shows a PDF held in memory and, on the press of its one button, writes it to disk and opens it
 * with the system's application. The constructor builds the bar and loads the bytes into the page
 * view, while the widget keeps its own copy of them for saving. Saving and opening share one error
 * path that ends in a snack bar.
 */
#include "screens/condica/condica_pdf_preview.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/pdf_page_view.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/veridan_app_bar.h"

#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QPdfView>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CondicaPdfPreview::CondicaPdfPreview(QByteArray pdf, QString titlu, QWidget *parent, QString textButon,
                                     QString bazaFisier)
    : QWidget(parent), m_pdf(std::move(pdf)), m_titlu(std::move(titlu)), m_baza(std::move(bazaFisier))
{
    setObjectName(u"condicaPdfPreview"_s);
    const kit::BaraEcran sus = kit::baraComuna(m_titlu, this);
    QToolButton *deschide = kit::butonBaraContur(textButon, u"open_in_new"_s, u"deschidePdf"_s, sus.bara);
    connect(deschide, &QToolButton::clicked, this, &CondicaPdfPreview::_saveAndOpen);
    sus.layout->addWidget(deschide);
    auto *root = kit::coloanaCuBara(this, sus.bara);

    // The page view is a child of this widget, so Qt deletes it along with the widget.
    m_pagini = new platform::PdfPageView(this);
    m_pagini->setObjectName(u"paginiPdf"_s);
    m_pagini->load(m_pdf);
    m_pagini->fitToWidth();
    root->addWidget(m_pagini, 1);
}

CondicaPdfPreview::~CondicaPdfPreview() = default;

int CondicaPdfPreview::pageCount() const
{
    return m_pagini->pageCount();
}

void CondicaPdfPreview::_saveAndOpen()
{
    try {
        const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Condica"_s);
        // The time in the name goes down to the second, so saves made in different seconds get
        // different files.
        const QString cale =
            QDir(folder).filePath(m_baza + u'_' + ceas::acum().toString(u"yyyyMMdd_HHmmss"_s) + u".pdf"_s);
        platform::saveToFile(cale, m_pdf);
        // Reached only when the write did not throw, so a listener gets the path of a file already
        // written.
        Q_EMIT salvat(cale);
        // What the system's opener reports is not examined.
        kit::deschideSiAnunta(this, cale, {.fond = condica_ui::kVerdeCd, .spuneNedeschis = false});
    } catch (...) {
        kit::snack(this, u"Eroare: "_s + mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}
