#pragma once

#include "core/api/api_rapoarte.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The secretary's reports hub without its window: the catalogue of reports, the rules of a
// tile tap, the request of a report and the check of the bytes that come back.
namespace rapoarte_secretar {

// One report of the catalogue; a screen tile (`deschideEcran`) opens a page of its own.
struct _Raport
{
    QString cheie;
    QString titlu;
    QString descriere;
    QString domeniu;    // "clasa", "scoala" or "ambele"
    QString pictograma;
    QColor culoare;
    QString grup;       // "final", "anual" or "corigente"
    bool deschideEcran = false;
    bool doarPdf = false;
    bool cuMoment = false;
    bool cuPraguri = false;
};

struct _Grup
{
    QString cheie;
    QString titlu;
    QString descriere;
    QString pictograma;
    QColor culoare;
};

// The sixteen reports in the order shown, and the three groups.
const QList<_Raport> &catalog();
const QList<_Grup> &grupuri();
// A report of the catalogue by its key; null for any other key.
const _Raport *raport(QStringView cheie);

// What the hub holds while it is shown.
struct Stare
{
    QList<QJsonObject> clase;
    bool claseLoading = true;
    QString raport = QStringLiteral("toti_elevii");
    std::optional<QJsonObject> clasa;
    bool toataScoala = false;
    QString format = QStringLiteral("xlsx");
    QString moment = QStringLiteral("cursuri");
    int pragCorig = 2;
    int pragAbs = 20;
    bool generating = false;
    QString progres;
    QList<QJsonObject> claseCorig;
    bool claseCorigLoading = false;
    bool claseCorigLoaded = false;
    QList<QJsonObject> cadre;
    bool cadreLoading = false;
    bool cadreLoaded = false;
    std::optional<QString> cadru;   // the chosen teacher's CNP

    const _Raport &raportSelectat() const;
    // Whole-unit mode (`_scoala`): "scoala" always, "ambele" by the switch, "clasa" never.
    bool scoala() const;
    bool corigente() const { return raportSelectat().grup == u"corigente"; }
    // The class list in use: the classes with failing pupils for the "corigente" group.
    const QList<QJsonObject> &claseInUz() const { return corigente() ? claseCorig : clase; }
    bool claseInUzLoading() const { return corigente() ? claseCorigLoading : claseLoading; }
};

// What a tap on a selectable tile asks to load afterwards.
enum class DeIncarcat { Nimic, ClaseCorig, Cadre };

// The tile-tap rules in one update; a screen tile or an unknown key changes nothing.
DeIncarcat selecteaza(Stare &stare, QStringView cheie);

// "Raport_<key>_<subject>_<year id>.<pdf|xlsx>".
QString numeFisier(const QString &cheie, const QString &subiect, int idAnScolar, const QString &format);

// One report request, ready to send.
struct CerereRaport
{
    QString cheie;
    QString format;
    std::optional<int> pragAbs;
    std::optional<int> pragCorig;
    OptiuniRaport optiuni;
    QString numeFisier;
};

// Either a request or the message that stops it (and its colour).
struct Pregatire
{
    std::optional<CerereRaport> cerere;
    QString mesaj;
    QColor culoare;
};
Pregatire pregateste(const Stare &stare, bool areSesiune, int idAnScolar);

// The reply's bytes, checked before anything is written: an empty reply, or the script's
// refusal sent with HTTP 200 (a JSON object with "error", or with "success" false), is never
// saved; anything else is the file, as it came.
struct VerificareBytes
{
    bool bun = false;
    QString mesaj;
    QColor culoare;
};
VerificareBytes verificaBytes(const QByteArray &bytes);

// The colours of the hub's messages.
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kPortocaliu{0xFF, 0x98, 0x00};
inline const QColor kVerde{0x2E, 0x7D, 0x32};
inline const QColor kGriAlbastru{0x60, 0x7D, 0x8B};

} // namespace rapoarte_secretar
