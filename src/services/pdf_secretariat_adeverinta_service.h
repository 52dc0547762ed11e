#pragma once

// The certificate (adeverință) the secretariat issues to a pupil: enrolled in a class, in a
// school year, at a level, for a stated purpose. One A4 page.

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

class EcranApelant;

class PdfSecretariatAdeverintaService
{
public:
    // Writes "ADEVERINTA_<name>_<time>.pdf" into "veridan3_secretariat" beside the program
    // (the documents folder's when that cannot be written) and opens it while the screen is
    // shown; returns the file.
    // Throws AppError when building or writing fails.
    static QString genereazaSiPreview(EcranApelant *ecran, std::optional<QDate> data, const QJsonObject &elev,
                                      bool frecventa, const QString &textFrecventa, std::optional<qint64> nrInregistrare,
                                      const QString &scop);
    static QByteArray _genereaza(std::optional<QDate> data, const QJsonObject &elev, bool frecventa,
                                 const QString &textFrecventa, std::optional<qint64> nrInregistrare, const QString &scop);
    // "liceal", "gimnazial", "primar" from the class name, "zi" when nothing matches.
    static QString _detecteazaNivel(const QString &numeClasa);
    static QString _folderTemporar();
};
