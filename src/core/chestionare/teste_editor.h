#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The questionnaire editor's rules that need no window: question kinds, Likert badges,
// the numbers typed in its dialogs, and the image upload's checks.
namespace teste {

struct TipIntrebare
{
    QString cheie;
    QString oferit;   // the drop-down's text
};
// The five kinds the drop-downs offer, in order.
const QList<TipIntrebare> &tipuriIntrebare();
QString _tipLabel(const QString &tip);
QColor _tipColor(const QString &tip);

QColor likertColor(int n);
// The score rounded to a whole number, halves away from zero (4.5 gives 5, -2.5 gives -3).
int likertNumar(double scor);

// A decimal typed with a point or a comma ("2,5" is 2.5), blanks around it ignored.
std::optional<double> citesteZecimal(const QString &text);
// Why a typed points or score field holds no number ("2,5x", "doi"); empty when it reads as
// one, and for an empty field (it keeps its default).
QString motivZecimal(const QString &text);
// At least one digit after the point: 1 reads 1.0, 2.5 reads 2.5.
QString zecimalAfisat(double valoare);

// The points of a question dialog: typed, else 1 on add, else the current points on edit.
double punctajDinCamp(const QString &text, double implicit);
// A satisfaction score field: empty clears it; a text that is not a number keeps `actual`
// on edit (nothing on add).
std::optional<double> scorDinCamp(const QString &text, std::optional<double> actual);

// What an option dialog closes with; nothing while "Adaugă"/"Salvează" may not close it.
struct OptiuneDialog
{
    QString eticheta;
    bool esteCorecta = false;
    bool necesitaText = false;
    std::optional<double> punctajSatisfactie;
    std::optional<QString> valoare;
    bool operator==(const OptiuneDialog &) const = default;
};
struct CampuriOptiune
{
    QString eticheta;
    bool esteCorecta = false;
    bool necesitaText = false;
    QString scor;
    QString valoare;
};
// `editare`: the label is required whatever the kind; on add a "text" or "numeric" option
// falls back to its value, then to "-". `scorActual` is the option's own score on edit.
std::optional<OptiuneDialog> optiuneDinDialog(const CampuriOptiune &campuri, const QString &tipIntrebare,
                                              bool editare, std::optional<double> scorActual = std::nullopt);

inline constexpr qint64 kMaxImagine = 204800;
// By the name alone, lower-cased: ".png" and ".gif" as they are, everything else JPEG.
QString mimeImagine(const QString &numeFisier);

} // namespace teste
