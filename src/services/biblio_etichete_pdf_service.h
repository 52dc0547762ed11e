#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace pdf {
class Document;
}

// The barcode labels: one per copy that has a code, c to a row of fixed-width boxes on A4,
// each a Code 128 of the code with the code under it and, optionally, the shortened title.
class BiblioEtichetePdfService
{
public:
    // Throws AppError when the font cannot be read, or naming the copy's inventory number when
    // its code cannot be written in Code 128: a sheet with a label missing its bars is never made.
    static void construieste(pdf::Document &doc, const QList<QJsonObject> &exemplare, int coloane, bool cuTitlu,
                             double inaltimeMm);
    static QByteArray genereaza(const QList<QJsonObject> &exemplare, int coloane, bool cuTitlu, double inaltimeMm);
};
