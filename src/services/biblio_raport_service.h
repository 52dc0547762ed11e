#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

namespace pdf {
class Document;
}

// A library report as the server sent it (columns with "k", "e", "w"; rows keyed by "k")
// laid out generically: a landscape table, or a one-sheet workbook. Plain data in, bytes
// out; fit for a pool thread.
class BiblioRaportPdfService
{
public:
    // Throws AppError when the fonts cannot be read or a column's "w" is there but no number.
    static void construieste(pdf::Document &doc, const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                             const QString &subtitlu, const QString &titlu);
    static QByteArray genereaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                                const QString &subtitlu, const QString &titlu);
};

class BiblioRaportExcelService
{
public:
    static QByteArray genereaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                                const QString &titlu);
    // The sheet's name from the title: backslash / * ? : [ ] as blanks, trimmed, "Raport" when
    // nothing is left, at most 31 characters.
    static QString numeFoaie(const QString &titlu);
    // The typed cell: a QString (text), qint64 (whole number) or double (decimal).
    static QVariant _cell(const QString &cheie, const QJsonValue &valoare);
};
