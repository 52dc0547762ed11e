#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// One canteen invoice on A4 from what the server stores: the banner, the supplier and the
// client, the lines with the server's amounts, the totals and, at the foot of the last page,
// the supplier's name, who drew it up and the note on signatures. Lines that do not fit one
// page go on, with the heading row repeated.
class CantinaFacturaPdf
{
public:
    // Throws AppError when the fonts cannot be loaded or the document cannot be written.
    static QByteArray genereaza(const QJsonObject &factura, const QString &numeComplet, const QJsonArray &linii,
                                const QJsonObject &setari);

    // "dd/MM/yyyy" of a yyyy-MM-dd text; nothing when it is missing or not a date.
    static QString _dataRo(const QJsonValue &value);
    // The rate of the first line: whole without decimals (21), else as the number (5.5); 0
    // without lines or a readable one.
    static QString _cota(const QJsonArray &linii);
};
