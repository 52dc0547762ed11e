#pragma once

#include "foundation/api_errors.h"
#include "models/cadre_models.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class QJsonValue;

// The rules of the exam-mark screens (re-examinations, primary averages, thesis marks)
// that do not need a window: reading the scripts' entries, checking a typed mark, the
// qualifier labels and colours, which pupils are locked and when a result may be deleted.
namespace examene {

inline const QColor kVerdeSucces{0x38, 0x8E, 0x3C};
inline const QColor kRosuEroare{0xD3, 0x2F, 0x2F};
inline const QColor kGri{0x9E, 0x9E, 0x9E};

// ---- the scripts' entries: numbers arrive as JSON numbers or as text

// The value's text form parsed as a decimal integer; nothing when absent, null or unreadable.
std::optional<int> intreg(const QJsonValue &value);
int intregSau(const QJsonValue &value, int implicit);
// The value's text form parsed as a number; nothing when absent, null or unreadable.
std::optional<double> numar(const QJsonValue &value);
// The value's text form; empty when absent or null.
QString text(const QJsonValue &value);
// The entries of a list under `cheie` that are objects; empty when absent.
QList<QJsonObject> obiecte(const QJsonObject &data, const QString &cheie);

// The text shown for a failed call: the error's message, never its kind.
inline QString textEroare(const std::exception &error) { return mesajEroare(error); }

// ---- primary qualifiers: 1 FB, 2 B, 3 S, 4 I

// The label of a qualifier id; empty for any other id.
QString etichetaCalificativ(int id);
// Its colour; grey for any other id.
QColor culoareCalificativ(int id);
// A numeric result: green when it reads as a number of at least 5, red otherwise.
QColor culoareNota(const QString &nota);

// A choice chip's colours: the selected one is filled, the others are a light wash.
struct CuloriChip
{
    QColor fond;
    QColor text;
};
CuloriChip culoriChip(const QColor &culoare, bool selectat);

// ---- the re-examination mark typed in the dialog

// What the mark field accepts as typed.
inline constexpr char16_t kCaractereNota[] = u"[0-9.,]*";

// The typed text checked on "Salvează": a number from 1 to 10, written back with exactly
// two decimals (rounded half up), or the message that the field shows.
struct VerificareNota
{
    QString valoare;   // e.g. "6.50"; empty when refused
    QString eroare;    // empty when accepted
    bool ok() const { return eroare.isEmpty(); }
};
VerificareNota verificaNotaCorigenta(const QString &text);

// ---- the classes of the exam scripts

// "Clasa a V-a A" → "a V-a A", so that the selector's own "Clasa " is not doubled.
QString numeFaraClasa(const QString &nume);
// A class entry ("id_clasa", "nume", "id_unit_sc", "anull") as a class; what it lacks is
// taken from the teacher's class of the same school.
ClassRoom clasaDinIntrare(const QJsonObject &intrare, const ClassRoom &referinta);
// The class whose year and school the class list is asked with: the first that has both,
// else the first; none when the teacher has no class.
std::optional<ClassRoom> referinta(const QList<ClassRoom> &clase);

// ---- discipline entries ("ordine" is the column in the class catalogue)

std::optional<int> ordine(const QJsonObject &disciplina);
// The first entry of that column; an empty object when none.
QJsonObject disciplinaDupaOrdine(const QList<QJsonObject> &discipline, int ordine);
// "Limba engleză  (2 corigenți)".
QString etichetaDisciplinaCorigente(const QJsonObject &disciplina);

// ---- a re-examination row

enum class TipRand { Blocat, CuRezultat, FaraRezultat };

struct RandCorigent
{
    TipRand tip = TipRand::FaraRezultat;
    QString eticheta;      // the saved result as shown
    QColor culoare;        // its colour
    QString subtitlu;      // under the name
    int totalCorigente = 1;
    QString rezultat;      // "nota_corigenta" as text
    bool poateSterge = false;   // a result is saved ("nota_corigenta" is not null)
    QString textInitial;   // what the mark dialog starts with
    std::optional<int> calificativSelectat;   // the chip selected in the sheet
};
RandCorigent randCorigent(const QJsonObject &elev, bool estePrimar);

// ---- a primary-average row

struct RandMediePrimar
{
    std::optional<int> medie;   // the saved qualifier, 1 to 4
    QString eticheta;
    QColor culoare;
    QStringList calificativeAn;
    QString subtitlu;           // "Calificative an: ..." or "Fără calificative în timpul anului"
    std::optional<int> selectat;   // "medie_id" read as an integer, whatever it is
    bool poateSterge = false;
};
RandMediePrimar randMediePrimar(const QJsonObject &elev);

// ---- a thesis row and its sheet

struct RandTeza
{
    bool areTeza = false;
    bool blocat = false;        // no sheet opens
    QString nota;               // "teza_nota"
    std::optional<int> idNota;  // "teza_id_nota"
    QString subtitlu;
    QColor culoareSubtitlu;
};
RandTeza randTeza(const QJsonObject &elev);

// The marks a thesis can take: scale entries 2 to 11, by their place in the scale
// (an entry without a place sorts by its id).
QList<GradeValue> valoriNotaTeza(const QList<GradeValue> &scala);
// The first day the date picker offers.
QDate primaZiTeza();
// The sheet's starting date: the saved thesis date when it reads as a date, else today.
QDate dataInitialaTeza(const QJsonObject &elev, const QDate &azi);
// yyyy-MM-dd, as the script wants it.
QString dataTeza(const QDate &data);

} // namespace examene
