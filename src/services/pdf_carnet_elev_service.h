#pragma once

// The pupil-side record book: the record book's frame, summary and absences summary, built
// from one line per discipline with the marks as text and the absences as counts.

#include "models/elev_models.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDateTime;

namespace pdf {
class Document;
}

class PdfCarnetElevService
{
public:
    // Throws AppError when the font asset cannot be read.
    static QByteArray genereazaCarnet(const QString &clasa, const QList<CarnetEntry> &intrari,
                                      const QString &numeElev);
    static void compune(pdf::Document &doc, const QString &clasa, const QList<CarnetEntry> &intrari,
                        const QString &numeElev, const QDateTime &generat);

    // The non-empty trimmed lines of a marks text.
    static QStringList parseNoteString(const QString &note);
    // Whether the first mark that decides (a qualifier or a number) is a qualifier.
    static bool detectCalificativ(const QList<CarnetEntry> &intrari);
};
