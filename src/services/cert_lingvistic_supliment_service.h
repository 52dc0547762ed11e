#pragma once

// The descriptive supplement of a language or digital competence certificate, built here
// (not by the server): page 1 with the holder's identification and level, page 2 with the
// chapter III grid (or the official scanned page when the unit has no grid).

#include "platform/pdf/pdf_layout.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class EcranApelant;
namespace pdf {
class Document;
}

class CertLingvisticSuplimentService
{
public:
    // Writes "Supliment_lingvistic_<name>_<yyyyMMdd_HHmmss>.pdf" into `_folderTemporar()` and
    // opens it while the screen is shown; returns the file. Throws AppError when building or
    // writing fails.
    static QString genereazaSiPreview(const std::optional<QJsonObject> &cap3, const QJsonObject &certificat,
                                      const QList<QJsonObject> &competente, EcranApelant *ecran, bool majuscule);
    static QByteArray genereaza(const std::optional<QJsonObject> &cap3, const QJsonObject &certificat,
                                const QList<QJsonObject> &competente, bool majuscule);
    // The document before it is written (tests read its pages).
    static void compune(pdf::Document &doc, const std::optional<QJsonObject> &cap3, const QJsonObject &certificat,
                        const QList<QJsonObject> &competente, bool majuscule);

    // Helpers, public for the tests.
    static pdf::Node _pagina1(const QJsonObject &certificat, const QList<QJsonObject> &competente, bool majuscule);
    static pdf::Node _pagina3Grid(const QJsonObject &grila);
    static pdf::Node _cell(const QString &text, bool bold, bool centrat);
    static pdf::Node _cnpCasete(const QString &cnp);
    static pdf::Node _cifCasete(const QString &cif);
    static QString _cifPad(const QString &cif);
    static QString _digits(const QString &text);
    static QString _numeComplet(const QJsonObject &certificat);
    // The downloads folder when a probe file can be written and removed there, else documents.
    static QString _folderTemporar();
    // "Supliment_lingvistic_" + name part + "_" + stamp + ".pdf".
    static QString numeFisier(const QJsonObject &certificat, const QDateTime &cand);
    // Year's last two digits, month and day of a yyyy-mm-dd text; all empty otherwise.
    struct DataEliberare
    {
        QString an2;
        QString luna;
        QString zi;
    };
    static DataEliberare dataEliberarii(const QString &text);
    // Page 2 holds the grid only when it has rows and column headings.
    static bool areGrila(const std::optional<QJsonObject> &cap3);
};
