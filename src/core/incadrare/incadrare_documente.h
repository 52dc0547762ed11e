#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The allocation documents without widgets: each kind's label, title, description and
// file names, the archive check's verdicts and texts, and the archived PDF's decoding.
namespace incadrare {

struct TipDocument
{
    QString tip;
    QString eticheta;
    QString titlu;
    QString descriere;
    QString prefixExcel;
    bool proiect = false;   // only the project keeps an archive
};
// The four kinds, and "Încadrare" for any other value.
TipDocument tipDocument(const QString &tip);

// "2025-2026" for the year that begins in 2025.
QString aniDocument(int an);
// incadrare_proiect_2025-2026_bc.pdf
QString numePdfDocument(const QString &tip, int an, const QString &judet);
// proiect_de_incadrare_2025-2026_bc.xlsx
QString numeExcelDocument(const QString &tip, int an, const QString &judet);
// arhiva_incadrare_proiect_2024-2025.pdf
QString numePdfArhiva(const QString &tip, const QString &anEticheta);
// Bytes as KB for the messages: rounded (a written file) or truncated (an archive row).
qint64 kbRotunjit(qint64 octeti);

enum class VerdictArhiva { primaGenerare, pareFisa, rescriere };
VerdictArhiva verdictArhiva(const QJsonObject &verificare);
// The overwrite dialog's grey comparison of today's and the archived counts.
QString textComparatieArhiva(const QJsonObject &verificare);

// An archive row: its year ("an_scolar", else "id_an_scolar", else "—"), its kind,
// its subtitle, and the deletion question's first line.
QString anRandArhiva(const QJsonObject &rand);
QString tipRandArhiva(const QJsonObject &rand);
QString subtitluRandArhiva(const QJsonObject &rand);
QString intrebareStergereArhiva(const QJsonObject &rand);

// The archived PDF's Base64, decoded strictly: text that does not decode throws an AppError.
QByteArray decodeazaPdfArhiva(const QString &base64);

} // namespace incadrare
