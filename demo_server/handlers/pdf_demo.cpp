/*
 * Builds a one-page PDF in memory by folding the lines to ASCII, writing them into one text
 * stream, wrapping that in five numbered objects, and turning the byte offsets noted on the way
 * into the cross-reference table.
 */
#include "demo_server/handlers/pdf_demo.h"

#include "demo_server/handlers/cadre_clase_unitate.h"

#include <QList>

namespace demo {

namespace {

// Parentheses and the backslash have a meaning inside PDF strings, so they become spaces, as does
// whatever is still outside ASCII after the folding.
QString asciiPdfDemo(const QString &text)
{
    QString out;
    for (QChar c : unitate_demo::faraDiacritice(text))
        out += c.unicode() < 128 && c != u'(' && c != u')' && c != u'\\' ? c : u' ';
    return out;
}

} // namespace

QByteArray pdfLinii(const QStringList &linii, double latime, double inaltime)
{
    QByteArray text = "BT /F1 16 Tf 50 " + QByteArray::number(inaltime - 62, 'f', 0) + " Td 22 TL";
    for (const QString &l : linii)
        text += " (" + asciiPdfDemo(l).toLatin1() + ") '";
    text += " ET";
    const QList<QByteArray> obiecte{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(latime, 'f', 2) + " "
            + QByteArray::number(inaltime, 'f', 2) + "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> pozitii;
    for (qsizetype i = 0; i < obiecte.size(); ++i) {
        // Object i is written as number i + 1, which references such as 5 0 R depend on; its
        // offset must be taken before the object is appended.
        pozitii.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiecte[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(obiecte.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : pozitii)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(obiecte.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace demo
