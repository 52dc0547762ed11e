#pragma once

// The two class documents of the record-book report: the pupils' averages by discipline and
// the per-pupil summary, A4 landscape, without a footer. Records in (texts as the screen
// shows them), PDF bytes out; no file, no server.

#include "core/rapoarte/carnet_raport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdf {
class Document;
}

class CarnetRaportPdfService
{
public:
    // Throw AppError when the font assets cannot be read or the document cannot be written.
    static QByteArray genereazaMedii(const CarnetMediiPdf &date);
    static QByteArray genereazaSumar(const CarnetSumarPdf &date);
    // The same documents laid into `doc` (tests read their layout); the tables are tagged "tabel".
    static void compuneMedii(pdf::Document &doc, const CarnetMediiPdf &date);
    static void compuneSumar(pdf::Document &doc, const CarnetSumarPdf &date);
    // "Generat de VERIDAN SOFTWARE — " and the maker's web address, a build setting.
    static QString credit();
};
