#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The scholarships screen's rules without widgets: failure texts, amounts and month names,
// the data-entry filters, the confirmation and result texts of the month and class
// operations, and the checks of the class and pupil dialogs.
namespace burse {

// ---- shared texts

// The text a failure shows: a transport failure's body "message" (a map, or UTF-8 JSON
// bytes), else the time-out or connection advice; any other failure without "Exception: ".
QString mesajEroare(const std::exception_ptr &error);
inline constexpr char16_t kTextTimeout[] =
    u"Serverul n-a răspuns la timp. Dacă era o recalculare sau o mutare, alege din nou luna peste un minut ca să vezi rezultatul.";
inline constexpr char16_t kTextFaraLegatura[] =
    u"Serverul nu a răspuns. Verifică legătura la internet și încearcă din nou.";

// 250.00 lei; a missing or unreadable amount counts as 0.
QString lei(double suma);
QString lei(const QJsonValue &suma);
// "Ianuarie".."Decembrie" for 1..12, empty otherwise.
QString numeLuna(int luna);
// "Septembrie 2025".
QString lunaAn(int an, int luna);
QString fmtRo(std::optional<QDate> data);
QString fmtApi(const QDate &data);

// ---- rows

// A value read as text and parsed as an integer; nothing when missing or not one.
std::optional<int> intValoare(const QJsonValue &valoare);
// A key read as text and parsed as an integer (0 when it is not one).
int intText(const QJsonObject &rand, const QString &cheie);
std::optional<int> intTextOpt(const QJsonObject &rand, const QString &cheie);
// A key read as text and parsed as a real number (0 when it is not one).
double realText(const QJsonObject &rand, const QString &cheie);
// The non-blank "numele", "prenumele1", "prenumele2" joined; else "nume_prenume"; else "—".
QString elevNume(const QJsonObject &rand);
// The row's "clasa_eticheta", "—" when missing.
QString eticheta(const QJsonObject &rand);
bool esteManual(const QJsonObject &rand);
int numarManuale(const QList<QJsonObject> &randuri);

// Class labels in school order: by the leading number, numbered before unnumbered, ties by text.
int comparaClase(const QString &a, const QString &b);
void sorteazaClase(QStringList &etichete);

struct ClasaLitera
{
    QString clasa;
    QString litera;
};
// label → (class number, letter) of the month's rows; a later row replaces an earlier one.
struct TabelClase
{
    QHash<QString, ClasaLitera> perEticheta;
    QStringList etichete() const;   // in comparaClase order
};
TabelClase tabelClase(const QList<QJsonObject> &randuri);

// ---- data-entry filters

struct FiltreIntro
{
    std::optional<int> tip;
    std::optional<QString> clasa;
};
bool randVizibil(const QJsonObject &rand, const FiltreIntro &filtre);
struct AlegereTip
{
    int id = 0;
    QString denumire;
};
// Types in the order their ids first occur; rows without a numeric id offer none.
QList<AlegereTip> alegeriTip(const QList<QJsonObject> &randuri);
// Distinct labels other than empty and "—", sorted by text.
QStringList alegeriClasa(const QList<QJsonObject> &randuri);
// A filter survives a reload only when some row still carries it.
FiltreIntro filtrePastrate(const FiltreIntro &filtre, const QList<QJsonObject> &randuri);
QString textRezumat(int afisate, int luna, int an, double total, int selectati);

// ---- month operations

// A whole number from the typed text, when it is one.
std::optional<int> intTastat(const QString &text);
QString confirmareDeschidere(int luna, int an, int zile);
QString mesajDeschisa(const QJsonObject &raspuns);
QString confirmareAnulare(int luna, int an, const QJsonObject &simulare);
QString mesajAnulata(int luna, int an, const QJsonObject &raspuns);
QString confirmareRecalculare(int luna, int an, int automate, int manuale);
QStringList liniiRecalculare(const QJsonObject &raspuns);
QString notaModificaZile(int manuale);
QStringList liniiModificaZile(const QJsonObject &raspuns);
QString confirmareStergere(int selectati, int luna);
// The manual value typed: a decimal comma accepted; nothing when empty, invalid when not a
// number or below 0.
struct ValoareTastata
{
    bool gol = false;
    std::optional<double> valoare;
};
ValoareTastata valoareTastata(const QString &text);

// ---- class moves

// The class dialog's check: nothing when it may close, else the error text.
std::optional<QString> aplica(const QString &clasa, const QString &litera);
// Why a typed class is none ("0" … "14"); empty for a class or an empty text.
QString motivClasa(const QString &clasa);
// Why a typed manual value is none; empty for a value or an empty text.
QString motivValoare(const QString &text);
struct SimulareMutare
{
    int elevi = 0;
    int burseLuna = 0;
    QStringList claseVechi;
    QList<std::pair<int, int>> luniUrmatoare;   // month, scholarships still in the old class
};
SimulareMutare simulareMutare(const QJsonObject &raspuns);
QString titluDialogClasa(const std::optional<QString> &redenumire);
QString antetDialogClasa(const SimulareMutare &sim, const QString &lunaAn, bool redenumire);
QString textLuniUrmatoare(const SimulareMutare &sim);
// The per-class options of the rename chooser, in comparaClase order.
struct OptiuneRedenumire
{
    QString eticheta;
    QString text;
};
QList<OptiuneRedenumire> optiuniRedenumire(const QList<QJsonObject> &randuri);
QList<int> idsClasa(const QList<QJsonObject> &randuri, const QString &eticheta);
struct RezultatMutare
{
    bool nimic = false;        // nothing changed: a green bar with `linie`
    QString linie;
    QString atentie;           // set when the totals moved by 0.005 lei or more: the result dialog
};
RezultatMutare rezultatMutare(const QJsonObject &raspuns);

} // namespace burse
