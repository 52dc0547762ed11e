#pragma once

// The progress sheet of one pupil in one discipline: counts, a bar chart of the marks,
// the marks and the absences in their order. Records in, Base64 text of the PDF out.
// Throws AppError when the font asset cannot be read or the document cannot be written.

#include <QJsonArray>
#include <QString>

namespace pdf {
class Document;
}

class PdfProgresService
{
public:
    // `absente`: [{"motivat","data_format"}]; `note`: [{"nota","data_format"}] in the order to show.
    // `calificative`: the discipline is graded with qualifiers (FB, B, S, I, Ins).
    static QString genereazaFisaProgres(const QJsonArray &absente, const QString &clasa, const QString &disciplina,
                                        const QString &numeElev, bool calificative, const QJsonArray &note,
                                        const QString &profesor);
    // The same document laid into `doc` (tests read its layout).
    static void compune(pdf::Document &doc, const QJsonArray &absente, const QString &clasa,
                        const QString &disciplina, const QString &numeElev, bool calificative,
                        const QJsonArray &note, const QString &profesor);

    // A mark's place on the chart and whether its bar is a passing one.
    struct Valoare
    {
        qreal valoare = 0;
        bool trece = false;
    };
    static Valoare valoareGrafic(const QString &nota, bool calificative);
};
