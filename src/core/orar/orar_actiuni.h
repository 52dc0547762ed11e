#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QDateTime;

// The rules behind the builder's long operations, without a window: the generation
// checklist, the validation table, the catalogue differences, the school programme's
// values, the hand-over's two phases, the e-mail counts and the printouts' file names.
namespace orar {

// ---- generation
// An unmet blocking condition forbids generation; "cataloage" stops counting while the
// complete-from-plan flag is set.
bool checklistBlocat(const QList<QJsonObject> &conditii, bool completeazaDinPlan);
// Class entries with a code below 1000 (the pseudo-class and other codes do not count).
int numarClaseReale(const QList<QJsonObject> &clase);
// "<class>: <warning>" for every warning of every summary record, in order.
QStringList liniiAvertismenteGenerare(const QList<QJsonObject> &rezumat);
QString mesajStergereGenerari(const QJsonObject &raspuns, bool siCondica);

// ---- validation and catalogue differences
struct StareValidareText
{
    QString text;
    QRgb culoare;
};
StareValidareText stareValidare(const QJsonValue &stare);

// Class code → its difference records, in the reply's order; a repeated code keeps its
// first place and its last list.
using DiferenteCatalog = QList<std::pair<int, QJsonArray>>;
DiferenteCatalog diferenteDinRaspuns(const QJsonObject &raspuns);
// Empty when there is nothing to say.
QString textBaraDiferente(const DiferenteCatalog &diferente);
// Teacher changes and missing teachers: what "catalog_repara" corrects.
int diferenteReparabile(const QJsonArray &diferente);
struct RandDiferenta
{
    QString icon;
    QRgb culoare;
    QString text;
};
RandDiferenta randDiferenta(const QJsonObject &d);

// ---- school programme
inline const QList<int> kMarginiSus{5, 8, 10, 12, 15, 18, 20, 25, 30, 35, 40};
inline const QList<int> kMarginiJos{10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 35, 40, 45};
inline const QList<double> kMarimiLitera{9.0, 8.5, 8.0, 7.5};
// The nearest allowed value; a tie goes to the one listed first.
int apropiat(int valoare, const QList<int> &permise);
double apropiat(double valoare, const QList<double> &permise);
// The whole text form is an integer numeral ("12", not "12.0", "" or "abc").
std::optional<int> intStrict(const QJsonValue &valoare);

struct StareProgram
{
    QList<QJsonObject> program;
    QList<QJsonObject> clase;
    QStringList structuri;   // first the main building (the empty text)
    int nrProfServiciu = 1;
    int margineSus = 12;
    int margineJos = 22;
    double marimeLitera = 9.0;
};
StareProgram stareProgramDin(const QJsonObject &raspuns);
QJsonObject programNou(int schimb);
// The shift a newly added entry gets: 1 when some entry already has shift 2, else 2.
int schimbProgramNou(const QList<QJsonObject> &program);
// What a numeric field stores for its typed text.
QJsonValue valoareCampNumeric(const QString &text, bool goalPermis);
QString textOraStart(const QJsonObject &program);
int schimbDin(const QJsonValue &v);
QJsonObject corpProgram(const StareProgram &s);

// ---- hand-over and e-mail
// The first reply asks for a confirmation: not loaded and classes already in the book.
bool ceresteConfirmareCondica(const QJsonObject &raspuns);
QString textConfirmareCondica(const QJsonObject &raspuns);
struct RezultatCondica
{
    int incarcate = 0;
    QStringList neincarcate;
    QStringList partiale;
};
RezultatCondica rezultatCondica(const QJsonObject &raspuns);

struct NumaratoareEmail
{
    int profesori = 0;
    int cuEmail = 0;
    int modificati = 0;
    QStringList faraEmail;
};
NumaratoareEmail numaraEmail(const QList<QJsonObject> &profesori);
QString mesajEmailTrimis(const QJsonObject &raspuns);
QStringList liniiEmailEsuate(const QJsonObject &raspuns);

// "2025-09-15 08:05:00" and "2025-09-15T08:05" → "15.09.2025 08:05"; anything else unchanged.
QString fmtDataOra(const QJsonValue &valoare);
// The warnings list as the clipboard gets it.
QString textCopiereAvertismente(const QString &titlu, const QString &anScolar, const QStringList &linii,
                                const QDateTime &acum);

// ---- printouts
// prefix + the year label + ".pdf".
QString numeFisierOrar(const QString &prefix, const QString &anScolar);
// folder/<name without ".pdf", "/" as "-", only what a file system refuses replaced>_<yyyyMMdd_HHmmss>.pdf
QString caleSalvareOrar(const QString &folder, const QString &numeFisier, const QDateTime &acum);

} // namespace orar
