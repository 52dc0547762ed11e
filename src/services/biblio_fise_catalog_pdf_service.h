#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace pdf {
class Document;
class Node;
} // namespace pdf

// The catalogue cards: one card per copy, 138 mm high, two to an A4 sheet with a dashed
// cutting line between them, in the order of the rows. Plain data in, bytes out.
class BiblioFiseCatalogPdfService
{
public:
    static constexpr double kInaltimeFisa = 138.0 * 72.0 / 25.4;

    // Throws AppError when the fonts cannot be read.
    static void construieste(pdf::Document &doc, const QList<QJsonObject> &randuri);
    static QByteArray genereaza(const QList<QJsonObject> &randuri);
    // One row's card, `latime` points wide.
    static pdf::Node _fisa(const QJsonObject &rand, double latime);
};
