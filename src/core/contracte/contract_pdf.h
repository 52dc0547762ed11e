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

// The box when a switch is on and its image is there, else 40 pt of space.
pdf::Node locSemnatura(const Semnatari &s, const std::optional<QByteArray> &semnatura,
                       const std::optional<QByteArray> &stampila);
// The provider's column (its heading, the box or the space, a 150 pt line) beside the
// beneficiary's ("BENEFICIAR,", name and function, a line), `subTitlu` under each heading and
// `inainteLinie` above the beneficiary's line; kept on one page.
pdf::Node coloaneSemnatari(const Semnatari &s, const std::optional<QByteArray> &semnatura,
                           const std::optional<QByteArray> &stampila, qreal subTitlu, qreal inainteLinie);
// `antet` at the right of every page but the first, 10 pt above the text.
void antetDinPagina2(pdf::Flow &flow, const QString &antet);
// "Pagina n din N" at the right of every page, 10 pt below the text.
void subsolPagini(pdf::Flow &flow);
// The document's title and, when loaded, the preview's faces.
void incepePdf(pdf::Document &doc, const QString &titlu, const std::optional<pdf::Fonts> &fonturi);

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
