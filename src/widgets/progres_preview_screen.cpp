/*
 * Shows PDF bytes held in memory under a title bar with a save button. The bytes stay in the
 * screen after the page view has loaded them, because each press of the button hands them to the
 * save again. The save gives back a path, which is announced through the signal and then passed on
 * to be opened, while an AppError raised along the way ends as a red message.
 */
#include "widgets/progres_preview_screen.h"

#include "core/app_theme.h"

#include "core/cadre/student_detail_logic.h"
#include "core/ceas.h"
#include "core/router.h"
#include "platform/system/app_error.h"
#include "platform/ui/pdf_page_view.h"
#include "widgets/bara_ecran.h"
#include "widgets/snack_bar.h"
#include "widgets/text_simplu.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The fallback for the file name reads the member, since the parameter has already been moved
// from; this relies on m_titlu being declared before m_numeFisier.
ProgresPreviewScreen::ProgresPreviewScreen(QByteArray pdf, QString titlu, QWidget *parent, QString folder,
                                           QString numeFisier)
    : QWidget(parent), m_pdf(std::move(pdf)), m_titlu(std::move(titlu)), m_folder(std::move(folder)),
      m_numeFisier(numeFisier.isEmpty() ? m_titlu : std::move(numeFisier))
{
    setObjectName(u"progresPreviewScreen"_s);

    // The title's size is the callers' own; its weight and the button are the bars' own.
    const kit::BaraEcran sus = kit::baraEcran(m_titlu, this, AppTheme::primary, 14);
    QFrame *bar = sus.bara;
    QHBoxLayout *bl = sus.layout;
    QToolButton *salveaza = kit::butonBaraPictograma(u"save"_s, u"Salvează și deschide"_s, u"salveazaDeschide"_s, bar);
    connect(salveaza, &QToolButton::clicked, this, &ProgresPreviewScreen::_saveAndOpen);
    bl->addWidget(salveaza);
    auto *root = kit::coloanaCuBara(this, bar);

    m_pagini = new platform::PdfPageView(this);
    m_pagini->setObjectName(u"paginiPdf"_s);
    m_pagini->load(m_pdf);
    root->addWidget(m_pagini, 1);
}

ProgresPreviewScreen::~ProgresPreviewScreen() = default;

int ProgresPreviewScreen::pageCount() const
{
    return m_pagini->pageCount();
}

void ProgresPreviewScreen::_saveAndOpen()
{
    try {
        const QDateTime acum = ceas::acum();
        const QString cale = m_folder.isEmpty() ? elev_detaliu::salveazaFisa(m_pdf, m_numeFisier, acum)
                                                : elev_detaliu::salveazaFisa(m_pdf, m_numeFisier, m_folder, acum);
        // Reached only when the save did not throw, and sent before the opening, so a listener has
        // the path whatever the opening does.
        Q_EMIT salvat(cale);
        // Handing the file over is all that is asked; its result is not examined.
        kit::deschideSiAnunta(this, cale, {.fond = kit::kVerde, .ms = 3000, .spuneNedeschis = false});
    } catch (const AppError &e) {
        // Other exception types are not caught here and leave the slot.
        kit::snack(this, u"Eroare: "_s + e.message(), kit::kRosu);
    }
}
