#pragma once

#include "core/contracte/pregatire_text.h"
#include "platform/pdf/pdf_document.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A numbered document's PDF: A4, 50 pt margins, its heading from the second page, "Pagina n
// din N" on every page, the modules and the two signature columns.
namespace contracte {

// The 170 × 85 place of the signature and the stamp, clipped: the stamp within 85 × 85 at its
// corner, the signature within 100 × 50 at (30, 18) over it. Only the images given.
pdf::Node casetaSemnaturaStampila(const std::optional<QByteArray> &semnatura,
                                  const std::optional<QByteArray> &stampila);

struct DocumentPdf
{
    QString titlu = QStringLiteral("Contract prestări servicii informatice");
    QString antet = QStringLiteral("Contract nr. ");   // before the number, from page 2
    QString numar;
    QString data;                                      // dd.MM.yyyy
    QList<QJsonObject> module;                         // "titlu", "continut"
    Semnatari semnatari;
    std::optional<QByteArray> semnatura;
    std::optional<QByteArray> stampila;
    std::optional<pdf::Fonts> fonturi;                 // none: the layer's own
};

// Fills `doc` with the document (tests lay it out; `toPdf` writes it).
void construiestePdf(pdf::Document &doc, const DocumentPdf &d);
QByteArray genereazaPdf(const DocumentPdf &d);

// The preview's faces, from the assets; none when the regular one cannot be read. A bold
// face that cannot be read leaves bold text in the regular one.
std::optional<pdf::Fonts> fonturiDocument();

} // namespace contracte
