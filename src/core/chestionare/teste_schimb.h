#pragma once

#include "foundation/json_ordonat.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

// The questionnaire exchange file: its name, its reading on import and the remapping's rule.
namespace teste {

inline constexpr char16_t kFormatSchimb[] = u"veridan3_chestionar";

// "Chestionar_", the title's safe form, "_", yyyyMMdd_HHmmss, ".json".
QString numeFisierSchimb(const QString &titlu, const QDateTime &cand);

// The file's object in its own order, or the refusal's text to show.
std::variant<JsonOrdonat, QString> citesteFisierSchimb(const QByteArray &bytes);

// The grey line of the remapping dialog: "Din: disciplina / capitol  ·  N întrebări".
QString linieSursa(const JsonOrdonat &fisier);
// A text member of the file ("" when missing or not text).
QString textSchimb(const JsonOrdonat &obiect, const QString &cheie);
// The default title: the file's "chestionar"."titlu", else "Chestionar importat".
QString titluImplicit(const JsonOrdonat &fisier);

// What the remapping dialog holds when "Importă" is pressed.
struct AlegereRemapare
{
    enum class Fel { Nimic, Nou, Existent };
    Fel disciplina = Fel::Nimic;
    int disciplinaId = 0;
    Fel capitol = Fel::Nimic;
    int capitolId = 0;
    QString titlu;
    QString disciplinaNoua;
    QString capitolNou;
};

struct MapareImport
{
    std::optional<int> disciplina_id;
    std::optional<QString> disciplina_noua;
    std::optional<int> capitol_id;
    std::optional<QString> capitol_noua;
    std::optional<QString> titlu;   // trimmed; absent when empty
    bool operator==(const MapareImport &) const = default;
};
// The mapping, or nothing while the choice is incomplete ("Importă" then does nothing).
std::optional<MapareImport> mapareImport(const AlegereRemapare &alegere);

} // namespace teste
