#pragma once

// The class timetable on one A4 landscape page: the weekdays across, the lesson times down,
// the grid filling the height left under the title. Records in, PDF bytes out.

#include <QByteArray>
#include <QDate>
#include <QString>

struct CondicaOrar;

namespace pdf {
class Document;
}

class CondicaOrarPdfService
{
public:
    // `azi` gives the school year in the subtitle. Throws AppError when the font cannot be loaded.
    static QByteArray genereaza(const CondicaOrar &orar, const QDate &azi);
    // The same page laid into `doc` (tests read its layout); the grid is tagged "grila".
    static void compune(pdf::Document &doc, const CondicaOrar &orar, const QDate &azi);
    // The foot's line, a build setting.
    static QString credit();
};
