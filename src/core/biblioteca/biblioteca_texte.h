#pragma once

#include "foundation/api_errors.h"

#include <QJsonObject>
#include <QList>
#include <QRgb>
#include <QString>

#include <initializer_list>
#include <optional>

// The library screens' texts and rules that need no window: labels, one-line summaries,
// state colours, the inventory number typed at the desk and the school-year choice.
namespace biblioteca {

inline constexpr QRgb kRosuCirculatie = 0xFFB71C1C;
inline constexpr QRgb kRosuStandard = 0xFFF44336;
inline constexpr QRgb kVerde = 0xFF2E7D32;
inline constexpr QRgb kPortocaliu = 0xFFE65100;
inline constexpr QRgb kAlbastru = 0xFF1565C0;
inline constexpr QRgb kGri = 0xFF9E9E9E;

// The parts of a summary line are joined with this.
inline const QString kSeparator = QStringLiteral("  ·  ");
// A missing inventory number or date.
inline const QString kLipsa = QStringLiteral("—");

// The parts that are not empty joined by `separator`, in one allocation (a single part is
// returned as it is).
QString unesteNegoale(std::initializer_list<QString> parti, QStringView separator);
// A key's text ("" when missing), or "—" when it is missing or empty.
QString textSauLinie(const QJsonObject &rand, const QString &cheie);
// A key read as a whole number: numbers truncated, numeric texts read, else the fallback.
int numar(const QJsonObject &rand, const QString &cheie, int implicit = 0);
// The same two readers by a Latin-1 key: the parsed keys compare faster with it than with a
// UTF-16 one, and the lists read a few keys of each of thousands of rows.
QString textRand(const QJsonObject &rand, QLatin1StringView cheie);
int numar(const QJsonObject &rand, QLatin1StringView cheie, int implicit = 0);

// Pickers' row labels.
QString etichetaTitlu(const QJsonObject &titlu);
QString etichetaClient(const QJsonObject &client);

// Loans: the effective state ("stare_efectiva" before "stare"), the tile's colour and line.
QString stareImprumut(const QJsonObject &imprumut);
bool esteReturnat(const QJsonObject &imprumut);
QRgb culoareImprumut(const QJsonObject &imprumut);
QString liniaImprumut(const QJsonObject &imprumut);
// The same from the state read once (a list of thousands reads it once per loan).
QRgb culoareStareImprumut(const QString &stare);
QString liniaImprumut(const QJsonObject &imprumut, const QString &stare);
QString textStergeImprumut(const QJsonObject &imprumut);

// The loans list's chips: label, filter value and the "stare" sent (empty: none).
struct ChipImprumuturi
{
    QString eticheta;
    QString filtru;
    QString stareTrimisa;
};
const QList<ChipImprumuturi> &chipuriImprumuturi();
QString stareTrimisa(const QString &filtru);

// The desk: the inventory number typed or scanned, blanks around it allowed.
std::optional<int> inventarDinText(const QString &text);
// Free on the shelf, not written off, and not for the reading room only.
bool copieDisponibila(const QJsonObject &exemplar);
// A suggestion is green when on the shelf and not written off (the regime plays no part).
bool sugestieVerde(const QJsonObject &exemplar);
QString liniaSugestie(const QJsonObject &exemplar);
QString detaliuSugestie(const QJsonObject &exemplar);
QList<QJsonObject> copiiDisponibile(const QJsonObject &titluGet);

// Sets.
QString liniaSet(const QJsonObject &set);
struct MesajSet
{
    QString text;
    bool partial = false;   // orange: some titles had no free copy
};
MesajSet mesajImprumutSet(const QJsonObject &raspuns, const QString &numeClient);

// Reservations.
QString liniaRezervare(const QJsonObject &rezervare);
bool rezervareOnorabila(const QJsonObject &rezervare);

// Readers.
QString subtitluClient(const QJsonObject &client);
QString subtitluRoster(const QJsonObject &intrare);
QString etichetaAn(const QJsonObject &an);
struct AlegereAn
{
    int idAnScolar = 0;
    QList<QJsonObject> ani;   // highest id first
};
// From the session's year: the current one when marked, else the newest when the chosen id
// is not in the list.
AlegereAn alegeAn(int idSesiune, const QList<QJsonObject> &ani);

// The newest request of a list: an older reply is dropped when it arrives late.
class UltimaCerere
{
public:
    int porneste() { return ++m_ultima; }
    bool eCurenta(int bilet) const { return bilet == m_ultima; }

private:
    int m_ultima = 0;
};

} // namespace biblioteca
