#pragma once

// The bulk matriculation register: one register entry per pupil and page, A4 landscape,
// grouped by cycle (primary, lower secondary, upper secondary).

#include "models/transcript_models.h"

#include <QList>
#include <QString>

class RegistruMatricolPdfService
{
public:
    // Writes the PDF into the downloads folder (the temporary folder when there is none)
    // under the caller's file name, made safe; returns the file. Throws AppError.
    static QString genereaza(const QString &anScolar, const QList<RegistruElevPdf> &elevi, const QString &numeFisier,
                             const QString &numeUnitate);
    static QByteArray documentPdf(const QString &anScolar, const QList<RegistruElevPdf> &elevi,
                                  const QString &numeUnitate, int *pagini = nullptr);
};
