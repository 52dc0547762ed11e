#pragma once

#include "foundation/api_errors.h"
#include "models/cadre_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

class QJsonValue;

// The rules of the teacher's work-group list and its form, apart from the widgets.
namespace grupe_logic {

// The list screen's data after a load.
struct ListaGrupe
{
    QList<GrupaVirtuala> grupe;
    bool simultanDisponibil = false;
    QList<QJsonObject> claseDiriginte;   // as the server sends them
};

// Reads the "lista" data; a "grupe" that is not a list of objects throws.
ListaGrupe citesteLista(const QJsonObject &data);
// Only a value whose text reads as the integer 1 ("1" or 1).
bool simultanDisponibil(const QJsonValue &value);
// "clasa_denumire", else "clasa_siiir".
QString numeClasaDiriginte(const QJsonObject &clasa);
QString etichetaClaseDiriginte(const QList<QJsonObject> &clase);
// The sum of "nr_elevi"; a count that does not read as an integer adds 0.
int totalEleviDiriginte(const QList<QJsonObject> &clase);

// The line under a group's name on its card.
QString subtitluGrupa(const GrupaVirtuala &grupa);
QString textStergere(const GrupaVirtuala &grupa);

// What a save sends.
struct CerereSalvare
{
    std::optional<int> id;              // none: a new group
    std::optional<int> idDisciplina;
    QString nume;                       // trimmed
    std::optional<bool> simultan;       // only when the form offers the choice

    bool operator==(const CerereSalvare &) const = default;
};

// The group form's state, made afresh each time the form opens.
class FormularGrupa
{
public:
    static constexpr int kLungimeNume = 120;

    FormularGrupa(std::optional<GrupaVirtuala> grupa, const QList<Subject> &discipline, const ListaGrupe &lista);

    bool nou() const { return !m_grupa.has_value(); }
    const std::optional<GrupaVirtuala> &grupa() const { return m_grupa; }
    const QList<Subject> &discipline() const { return m_discipline; }

    const QString &nume() const { return m_nume; }
    void setNume(const QString &nume) { m_nume = nume; }
    std::optional<int> idDisciplina() const { return m_idDisciplina; }
    void setIdDisciplina(std::optional<int> id) { m_idDisciplina = id; }
    bool simultan() const { return m_simultan; }
    // Ticking with a blank name names the group after the tutor classes.
    void setSimultan(bool bifat);

    bool simultanOferit() const { return m_simultanOferit; }
    const QString &etichetaClase() const { return m_etichetaClase; }
    int totalElevi() const { return m_totalElevi; }
    QString subtitluSimultan() const;

    bool poateSalva() const { return !m_nume.trimmed().isEmpty(); }
    CerereSalvare cerere() const;

private:
    std::optional<GrupaVirtuala> m_grupa;
    QList<Subject> m_discipline;
    QString m_nume;
    std::optional<int> m_idDisciplina;
    bool m_simultan = false;
    bool m_simultanOferit = false;
    QString m_etichetaClase;
    int m_totalElevi = 0;
};

// What follows a successful save: a message, or the members editor of the new group.
struct UrmareSalvare
{
    enum class Tip { Mesaj, Membri };
    Tip tip = Tip::Mesaj;
    QString mesaj;
    GrupaVirtuala grupa;
};
UrmareSalvare urmareSalvare(const CerereSalvare &cerere, int idSalvat, const QList<GrupaVirtuala> &reincarcate);

// The text a screen shows for a failure: the message of an `AppError`, never a kind.
using ::mesajEroare;

} // namespace grupe_logic
