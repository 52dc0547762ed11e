#pragma once

// One volume of the primary and lower-secondary matriculation register: a cover, then two
// facing pages per pupil (identity and acts issued; yearly results for classes I–VIII).

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct RezultatRegistru
{
    QString fisier;
    // Pupils ("nume prenume") whose page content did not fit even with smaller text and was
    // cut; every pupil keeps exactly two pages, since the volume's numbering relies on it.
    QStringList eleviTaiati;
};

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
