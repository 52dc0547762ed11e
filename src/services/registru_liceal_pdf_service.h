#pragma once

// One volume of the upper-secondary matriculation register: a cover, then two facing pages
// per pupil (identity, BAC and certification exams, acts issued; yearly results for
// classes IX–XIII with track, profile and specialisation).

#include "services/registru_volum.h"

class RegistruLicealPdfService
{
public:
    // Writes into the downloads folder (else the temporary folder) under the caller's file
    // name, made safe. Throws AppError when the fonts cannot be read or the file written.
    static RezultatRegistru genereaza(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                      const QString &numeFisier);
    static QByteArray documentPdf(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                  QStringList *eleviTaiati = nullptr);
};
