#pragma once

#include "platform/net/http_types.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The library's reports, labels and settings: the rules that need no window. The server
// computes every report; the client sends the choices and lays out what comes back.
namespace biblioteca {

struct OptiuneRaport
{
    QString valoare;
    QString eticheta;
};

// ---- reports

struct FelRaport
{
    QString cheie;
    QString eticheta;
    QList<OptiuneRaport> sortari;   // without "Implicită", which sends no sort
};
// The nine kinds in the order of the "Raport" drop-down; "fise_catalog" first.
const QList<FelRaport> &feluriRaport();
inline const QString kFise = QStringLiteral("fise_catalog");
// The kind's sort keys; empty for an unknown kind and for the two that have none.
QList<OptiuneRaport> sortariRaport(const QString &tip);

// Which filter groups a kind shows.
bool _showEx(const QString &tip);
bool _showTitlu(const QString &tip);
bool _showStare(const QString &tip);
bool _showData(const QString &tip);
bool _showTipClient(const QString &tip);
bool _eFise(const QString &tip);
bool _areFiltre(const QString &tip);

// The drop-downs' values after their "Toate"/"Toți" entry.
const QList<OptiuneRaport> &materialeRaport();
const QList<OptiuneRaport> &stariRaport();
const QList<OptiuneRaport> &cititoriRaport();

// What the librarian chose; texts as typed.
struct AlegereRaport
{
    QString tip = kFise;
    std::optional<QString> sort;
    std::optional<int> gestiune;
    std::optional<int> locatie;
    std::optional<QString> tipMaterial;
    std::optional<QString> stare;
    std::optional<QString> tipClient;
    QString czu;
    QString dela;
    QString panaLa;
    QString dataDe;
    QString dataLa;
};
// The query in its fixed order: only what the kind shows, texts trimmed and only when not empty.
net::Query _params(const AlegereRaport &a);

struct Raport
{
    QList<QJsonObject> coloane;   // "k", "e", "w"
    QList<QJsonObject> randuri;
    QString titlu;
};
// "coloane", "randuri" and "titlu_raport" of the server's data; absent ones empty.
Raport raportDin(const QJsonObject &data);

inline constexpr int kRanduriPreview = 100;
inline const QString kNicioInregistrare = QStringLiteral("Nicio înregistrare pentru filtrele alese.");
// The preview's bold line: title, count and, past 100 rows, the preview's note.
QString linieRaport(const Raport &r);
QString textFise(int n);
QString subtitluRaport(int n);
// "<kind>_<ms>.pdf" and "<kind>_yyyy-MM-dd.xlsx".
QString numePdfRaport(const QString &tip, qint64 ms);
QString numeXlsxRaport(const QString &tip, const QDate &zi);
// ".xlsx" appended unless the path already ends in it, in any case.
QString cuExtensieXlsx(const QString &cale);

// ---- labels

// A label's width in millimetres for c labels a row: the 194 mm inside the margins, less the
// 2.5 mm gaps, shared.
double latimeEticheta(int coloane);
// 18 mm with the title, 14 mm without.
double inaltimeEticheta(bool cuTitlu);
// "cod_bare" trimmed when not empty, else "inventar" trimmed; empty means no label.
QString codEticheta(const QJsonObject &exemplar);
// Past 22 characters: the first 21 and "…".
QString titluEticheta(const QString &titlu);

// ---- settings

struct CampSetare
{
    enum class Fel { Numar, Text, Sablon };
    QString cheie;
    QString eticheta;
    Fel fel;
};
// The ten settings in the screen's order.
const QList<CampSetare> &campuriSetari();
// Trimmed and read as a whole number; 0 when it is not one.
int numarSetare(const QString &text);
// All ten keys, numbers as integers, texts trimmed; `text(cheie)` gives a field's text.
QJsonObject corpSetari(const std::function<QString(const QString &)> &text);

} // namespace biblioteca
