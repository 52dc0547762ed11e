#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

// The workbook of a satisfaction launch, every figure computed here from the raw answers:
// "Dashboard" (first and active), "Raspunsuri", "Statistici", "Per clasa", "Comentarii".
// Stateless.
class SatisfactieExcelService final
{
public:
    // Writes Documents/Rapoarte/<base cleaned to ASCII>_<stamp>.xlsx once the workbook is
    // encoded; returns the path. Throws AppError for input of a wrong kind, "Eroare la
    // generarea Excel" when it cannot be encoded, or a folder or file that cannot be written.
    static QCoro::Task<QString> genereaza(QJsonObject date, QString numeBaza);
    // The workbook's bytes, generated at `moment`.
    static QByteArray xlsx(const QJsonObject &date, const QDateTime &moment);

    // The fill of a score on the 1-5 scale, "#RRGGBB" (below is strictly less).
    static QString _culoareHexPentruScor(double scor);
};
