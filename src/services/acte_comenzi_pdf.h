#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdf {
class Document;
}

// The unit's orders of study documents as an A4 portrait table for printing: the unit's
// name and the title on every page, the heading row repeated, no footer. The inspectorate's
// lock is not printed.
class ActeComenziPdf
{
public:
    // The print job's name.
    static QString numeDocument();
    // One printed row: position, promotion, kind, number and "da"/"nu" for "Blocat".
    static QStringList rand(const QJsonObject &comanda, int pozitie);
    static void compune(pdf::Document &doc, const QString &unitate, const QList<QJsonObject> &comenzi);
    // Throws AppError when the fonts cannot be read or the document cannot be written.
    static QByteArray pdf(const QString &unitate, const QList<QJsonObject> &comenzi);
};
