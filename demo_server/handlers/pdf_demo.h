#pragma once

#include <QByteArray>
#include <QStringList>

namespace demo {

// A one-page PDF with these lines in Helvetica (ASCII: diacritics dropped), as the real
// scripts' printouts stand in for; the page size in points (A4 portrait by default).
QByteArray pdfLinii(const QStringList &linii, double latime = 595, double inaltime = 842);

} // namespace demo
