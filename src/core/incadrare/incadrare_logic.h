#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The staff allocation's rules without widgets: reading ids, the CNP check of its forms,
// the choosers' folding, word match and order, the cascade deduction, the chair list's
// filter and order, the display rules and the chair dialog's start values and record.
namespace incadrare {

// An id from any wire value: a number truncated toward zero; a text trimmed and read as a
// whole or decimal number (truncated); anything else, and an empty text, none.
std::optional<int> intSauNul(const QJsonValue &value);

// The allocation forms' own CNP check (not the system-wide one): none when accepted. "1" and
// "2" pass, being the CNPs of the county's fictive vacant and reserved posts.
std::optional<QString> validareCnp(const QString &text);

// Folded for search and sorting: lower case, the Romanian and a few other accented
// letters as plain ones; everything else unchanged.
QString textNormalizat(const QString &text);
QString textNormalizat(const QJsonValue &value);
// Every word of the query occurs in the text, both folded; no words match every text.
bool potrivesteCuvinte(const QString &text, const QString &query);
// A copy sorted by the folded "text" (code-unit order), stable.
QList<QJsonObject> ordonatAlfabetic(const QList<QJsonObject> &rows);

// ---- cascade

struct NivelCascada
{
    QString titlu;
    QList<QJsonObject> randuri;
};

struct LantCascada
{
    QList<std::optional<int>> sel;
    bool orfan = false;
};

using RanduriNiveluri = QList<QList<QJsonObject>>;
LantCascada deduLant(const RanduriNiveluri &niveluri, std::optional<int> valoare);
std::optional<QJsonObject> randPe(const RanduriNiveluri &niveluri, int nivel, std::optional<int> id);
QList<QJsonObject> optiuniNivel(const RanduriNiveluri &niveluri, const QList<std::optional<int>> &sel, int nivel);

// ---- lookups

// A named list of the lookups record, each row a map; missing gives empty.
QList<QJsonObject> lk(const QJsonObject &lookups, const QString &cheie);
// The id of the first full-norm row of 20 hours, or none.
std::optional<int> implicit20(const QJsonObject &lookups);
// The completion note of a dialog: the server's text when it has one, else the built-in.
QString notaCompletare(const QJsonObject &lookups, const QString &cheie);

// ---- display rules

// Hours and norms read through their text as decimals; unreadable (a comma too) is 0.
double zecimal(const QJsonValue &value);
// "18", "0.50", "1.06".
QString fmt(const QJsonValue &value);
// The norm's colour as ARGB.
quint32 culoareNorma(const QJsonValue &norma);
// "dd.MM.yyyy", or empty for an empty, unreadable or "0000…" date.
QString dataRo(const QJsonValue &value);
// The value of an info line: "—" for an empty text or "null".
QString valoareInfo(const QJsonValue &value);
// A chair's "lipsuri" as texts, and their labels joined by ", ".
QStringList lipsuri(const QJsonObject &catedra);
QString etichetaLipsa(const QString &cheie);
QString textLipsuri(const QStringList &chei);
// No post remarks, or no status or viability above 0.
bool obsIncomplet(const std::optional<QJsonObject> &obs);
// Writes allowed: never in the inspectorate's view, else only "editabil" the boolean true.
bool editabil(bool vedereInspectorat, const QJsonObject &stare);

// A person record or chair row of a fictive post ("post_vacant"/"post_rezervat" true).
bool estePost(const QJsonObject &record);
// "POST VACANT", "POST REZERVAT", else the name ("doar_nume_si_prenume", then
// "numele_prenumele" when `cuNumeleIntreg`), else `gol`.
QString numeAfisat(const QJsonObject &record, bool cuNumeleIntreg, const QString &gol);

// ---- chair list

enum class UndeCaut { ambele, cadru, catedra };
enum class Ordine { cadru, catedra, norma };

struct FiltruCatedre
{
    QString cautare;
    UndeCaut unde = UndeCaut::ambele;
    Ordine ordine = Ordine::cadru;
    bool descrescator = false;
    std::optional<int> fixat;
    bool doarLipsuri = false;
};

QList<QJsonObject> catedreFiltrate(const QList<QJsonObject> &catedre, const FiltruCatedre &filtru);

// ---- chair dialog

struct StareDialogCatedra
{
    bool editare = false;
    QJsonValue idCadreDid;                  // the edited chair's own (null when it lacks one)
    std::optional<QJsonObject> cadruAles;
    std::optional<int> idFuncDidactica;
    std::optional<int> idModIncadrare;
    std::optional<int> idNivelInvPost;
    std::optional<int> oreNormaCompleta;
    bool functieConducere = false;
    QString decizia;
    QString emite;
    QString dirig;
    QString mentiuni;
    std::optional<QDate> dataEm;
    bool incercat = false;

    bool fictiv() const { return cadruAles && estePost(*cadruAles); }
    std::optional<int> idCadre() const;
    // The function, the level or the mode is missing: the save does not close.
    bool lipsesteObligatoriu() const;
    // For a teacher: the decision items still empty, in the confirmation's words.
    QStringList lipsuriDecizie() const;
    // The map to save.
    QJsonObject inregistrare() const;
};

StareDialogCatedra stareDialogCatedra(const std::optional<QJsonObject> &catedra, const QJsonObject &lookups);

// ---- persons

// The fictive post chosen from a "posturi" list: the first row flagged true whose CNP is
// "1" (vacant) or "2" (reserved).
std::optional<QJsonObject> postFictiv(const QList<QJsonObject> &randuri, bool vacant);

struct StartCadruNou
{
    QString nume;
    QString cnp;
};
// A search text of digits only goes to the CNP, anything else in capitals to the name.
StartCadruNou startCadruNou(const QString &textCautat);

// The personal-data form's keys in the order they are sent.
const QStringList &cheiTextDatePersonale();
const QStringList &cheiAlegereDatePersonale();

} // namespace incadrare
