#pragma once

#include "core/portofoliu/reguli_documente.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The portfolio home's fixed knowledge and its list rules, without widgets: the five sections
// and the types they hold, the upload types, the filters and sorting of the teacher's
// documents, the texts of the cards and of the status, and the scanned-file checks.
namespace portofoliu {

struct SectiuneCatalog
{
    QString cod;        // "a" … "e"
    QString titlu;
    QString culoare;    // "#RRGGBB"
};

struct TipCatalog
{
    QString cod;
    QString sectiune;
    QString pictograma;   // a Material Icons name
};

struct TipUpload
{
    QString cod;
    QString eticheta;
};

const QList<SectiuneCatalog> &sectiuniCatalog();
const QList<TipCatalog> &tipuriCatalog();
std::optional<TipCatalog> tipCatalog(const QString &cod);
// The plain document icon for a code no section lists.
QString pictogramaTip(const QString &cod);
// The five upload-only types have no editable HTML version.
bool areVariantaHtml(const QString &cod);
const QList<TipUpload> &tipuriUpload();
QString etichetaUpload(const QString &cod);

// Colour band of a percentage: red below 40, orange 40–69, green from 70.
enum class NivelProcent { Rosu, Portocaliu, Verde };
NivelProcent nivelProcent(int procent);
QString culoareNivel(NivelProcent nivel);

// ---- templates

struct GrupSabloane
{
    SectiuneCatalog sectiune;
    QList<QJsonObject> sabloane;
    bool deschis = false;
};
// The sections with the templates they hold, in the catalogue's order, kept to those that
// match the search (name or code, any case); empty sections are left out.
QList<GrupSabloane> grupeazaSabloane(const QList<QJsonObject> &sabloane, const QString &cautare);
// "AI · Doar: V,VI · Clasa ta: a V-a A".
QString faptteSablon(const QJsonObject &sablon, bool diriginte, const QString &clasaDiriginte);
bool sablonBlocat(const QString &cod, bool diriginte);

// ---- the teacher's documents

struct FiltreDocumente
{
    QString cautare;
    QString tip;      // empty: any
    QString clasa;
    QString an;
    QString sortare = QStringLiteral("data_desc");   // data_asc, nume_asc, clasa_asc
};
QList<QJsonObject> filtreazaSiSorteaza(const QList<QJsonObject> &documente, const FiltreDocumente &filtre);
// The distinct non-empty values of a key, in plain character order.
QStringList valoriDistincte(const QList<QJsonObject> &documente, const QString &cheie);

QString denumireTip(const QString &tip, const QList<QJsonObject> &sabloane);
QString linieElev(const QJsonObject &doc);            // empty when there is no pupil
QString linieAnDataMarime(const QJsonObject &doc);
QString linieInregistrare(const QJsonObject &doc);    // empty when nothing is registered
// The editable form of a PDF address: a final ".pdf" (any case) becomes "_editabil.html".
QString adresaHtmlEditabil(const QString &calePdf);

// "2026-03-05" and "2026-03-05 14:20:00" give "05.03.2026"; none and "0000-00-00"
// "__.__.____"; any other text stays as it is.
QString _formatDataDB(const std::optional<QString> &data);

// ---- the status

QString linieStareTip(const QJsonObject &tip);   // "2 docs · 2026-05-04", "OBLIG · lipsește", "RECOMANDAT"
bool implementat(const QJsonValue &valoare);     // true or the number 1

// ---- scanned files

inline constexpr qint64 kMaxScan = 2097152;   // the limit itself passes
QString mimeScan(const QString &numeFisier);
QString textPreaMareScan(qint64 octeti);
// Only the size refuses a scan before its content is read.
std::optional<QString> refuzScanMetadate(qint64 octeti);

} // namespace portofoliu
