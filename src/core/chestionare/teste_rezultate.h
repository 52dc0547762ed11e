#pragma once

#include <QJsonValue>
#include <QRgb>
#include <QString>

// What the results of a launch show, shared by the results rows and the marks summary.
namespace teste {

// A pupil's paper state, by the text form of "status": its label and colour.
struct StareLucrare
{
    QString eticheta;
    QRgb culoare = 0;
};
StareLucrare stareLucrare(const QJsonValue &status);

// The band of a value on the 1-5 scale, from 0 (below 1.5) to 4 (4.5 and above); the
// report's and the workbook's colours are read by it.
int treaptaLikert(double valoare);

} // namespace teste
