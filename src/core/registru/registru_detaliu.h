#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

struct IstoricDocument;

// The rules of an entry's detail, its attachment and the register's printout, kept apart
// from the dialogs so that tests read them without a window.
namespace registru {

// One history row: the action, when and who; then "Înainte: …" when an old value is shown.
struct LiniiIstoric
{
    QString titlu;
    std::optional<QString> inainte;
};
LiniiIstoric liniiIstoric(const IstoricDocument &item);
QString etichetaActiune(const QString &actiune);

// The reason the cancellation dialog gives back: the typed text (trimmed) for "Alt motiv",
// else the reason chosen; nothing when that leaves no reason.
std::optional<QString> motivAles(const std::optional<QString> &ales, const QString &scris);

// A file checked against the unit's limit before it is sent. Only the size and the first
// five bytes are needed, so a file over the limit is never read whole.
constexpr qint64 kOctetiPeMb = 1024000;
struct VerificareAtasare
{
    int mb = 0;
    qint64 marime = 0;
    bool estePdf = false;

    qint64 limita() const { return qint64(mb) * kOctetiPeMb; }
    bool incape() const { return marime <= limita(); }
    bool acceptat() const { return estePdf && incape(); }
    double umplere() const; // held between 0 and 1
    QString textMarime() const;
    QString textStare() const;
};
bool incepeCuPdf(const QByteArray &inceput);

// The printout's range, as sent and as named in the file.
enum class ModPrintare { Tot, Date, Numere };
struct FiltrePrintare
{
    QJsonObject filtre;
    QString sufix;
};
struct CererePrintare
{
    ModPrintare mod = ModPrintare::Tot;
    int idAnul = 0;
    std::optional<QDate> deLa;
    std::optional<QDate> panaLa;
    QString nrDeLa;
    QString nrPanaLa;
};
// The filters and the name's suffix, or the refusal's message.
struct RezultatFiltre
{
    std::optional<FiltrePrintare> filtre;
    QString refuz;
};
RezultatFiltre filtrePrintare(const CererePrintare &cerere);
// Why a typed "De la nr." or "Până la nr." is no whole number, shown beside the field as it
// is typed; empty for a whole number and for an empty field (which the printout refuses).
QString motivNumarPrintare(const QString &text);
QString numeBazaPrintare(int anul, const QString &sufix);
// The attached file's base name.
QString numeBazaAtasat(int numarul);

} // namespace registru
