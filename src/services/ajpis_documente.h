#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdf {
class Document;
}

// The month's support-allowance list as a landscape PDF table and as a one-sheet workbook,
// over every row in the server's order (the screen's search plays no part).
class AjpisDocumente
{
public:
    struct Date
    {
        QString unitate;
        int idAnull = 0;
        QString anul; // the year record's label, empty when the record is missing
        int luna = 0;
        QList<QJsonObject> randuri;
    };

    // "ianuarie" … "decembrie"; empty outside 1 to 12.
    static QString numeLuna(int luna);
    // "octombrie — anul școlar 2025-2026".
    static QString titluLuna(const Date &date);
    // The eleven texts of a row: the two counts, the date as dd.MM.yyyy, then the names and CNPs.
    static QStringList rand(const QJsonObject &rand);
    // "AJPIS_octombrie_5", the print job's name and the workbook's stem.
    static QString numeDocument(const Date &date);

    static void compunePdf(pdf::Document &doc, const Date &date);
    // Throws AppError when the fonts cannot be read.
    static QByteArray pdf(const Date &date);
    // Empty when the workbook could not be encoded.
    static QByteArray xlsx(const Date &date);
};
