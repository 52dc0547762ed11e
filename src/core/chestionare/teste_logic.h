#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the questionnaire screens that need no window.
namespace teste {

// The level texts offered to the AI, in order.
QStringList niveluri();
inline constexpr char16_t kNivelImplicit[] = u"Clasa a VI-a";

// Whether "Salveaza chestionarul" may be pressed: a discipline, a title that is not blank,
// manual mode or at least one generated question, and no save under way.
bool poateSalva(bool areDisciplina, const QString &titlu, bool modAi, qsizetype intrebariGenerate, bool seSalveaza);

// Which service drafts and saves a questionnaire of this type.
enum class Serviciu { Chestionare, Satisfactie };
Serviciu serviciuPentru(const QString &tipChestionar);

// A variant's badge: "A" to "H" by position (from 0), then its number from 1 (the ninth is 9).
QString literaVarianta(qsizetype index);
// "UNIC" for "radio", "MULTI" for any other kind.
QString insignaTip(const QString &tipIntrebare);

// The green text after a save.
QString mesajSalvat(int id, bool modAi, qsizetype intrebariTrimise);

// "N capitol" with "e" unless N is 1.
QString numarCapitole(qsizetype numar);
// A discipline's or chapter's id: an integer as it is, a decimal text read; nothing else.
std::optional<int> idInregistrare(const QJsonValue &id);

} // namespace teste
