#pragma once

// One volume of the primary and lower-secondary matriculation register: a cover, then two
// facing pages per pupil (identity and acts issued; yearly results for classes I–VIII).

#include "services/registru_volum.h"

class RegistruGimnazialPdfService
{
public:
    // Writes into the downloads folder (else the temporary folder) under the caller's file
    // name, made safe. Throws AppError when the fonts cannot be read or the file written.
    static RezultatRegistru genereaza(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                      const QString &numeFisier);
    static QByteArray documentPdf(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                  QStringList *eleviTaiati = nullptr);
};
