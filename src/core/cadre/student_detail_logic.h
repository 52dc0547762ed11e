#pragma once

#include "foundation/api_errors.h"
#include "models/cadre_models.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

class QDateTime;
struct AbsenteSumar;

// The pupil detail's rules, apart from its widgets: what the dialogs offer, their date
// limits, which rows may be deleted, the progress sheet's inputs and file name.
namespace elev_detaliu {

// Ids 12 to 16 in qualifier mode, 2 to 11 otherwise; order kept.
QList<GradeValue> valoriOferite(const QList<GradeValue> &toate, bool calificative);
// The first subject with the default id; nothing without an id or a match.
std::optional<Subject> subiectImplicit(const QList<Subject> &subjects, std::optional<int> idDisciplina);

// A server date shown as dd/MM/yyyy; empty stays empty, a text that is no date stays as it is.
QString formatDate(const QString &data);
QDate citesteData(const QString &data);

struct Interval
{
    QDate minim;
    QDate maxim;
};
// Grades: 1 January 2020 through today.
Interval limiteNota(const QDate &azi);
// Absences: the first day of the school year (1 September) through today.
Interval limiteAbsenta(const QDate &azi);

// The edit dialog's starting point: the grade's date, or today when it does not parse;
// the offered value with the grade's id, else the first one, else none (nothing to offer).
QDate dataEditare(const Grade &nota, const QDate &azi);
std::optional<int> valoareEditare(const QList<GradeValue> &oferite, const Grade &nota);

bool poateStergeAbsenta(const Absence &absenta, bool dataLibera);

QString titluTabNote(bool calificative, int numar);
QString textConfirmareNota(const Grade &nota);
QString textConfirmareAbsenta(const Absence &absenta);
QString disciplinaAfisata(const std::optional<QString> &disciplina);

// The text of a failure as the screens show it: never a technical prefix.
using ::mesajEroare;

// ---- observations

struct ObservatieRapida
{
    QString emoji;
    QString text;
    QString tip;   // "negativ" or "pozitiv"
};
// The 16 quick entries, in the order they are shown.
const QList<ObservatieRapida> &observatiiRapide();

// The class an observation is filed under: "numar_clasa" when it is 1 or more, else "id_clase".
int idClasaForum(const ClassRoom &clasa);

// ---- progress tab

// A teacher discipline's id: a number, or a text holding one; 0 otherwise.
int idDisciplina(const QJsonObject &disciplina);
QString numeDisciplina(const QJsonObject &disciplina);
// Active only when "valid" is the number 1.
bool disciplinaActiva(const QJsonObject &disciplina);

struct IntrariFisa
{
    QString elev;
    QString clasa;
    QString disciplina;
    QJsonArray note;
    QJsonArray absente;
    bool calificative = false;
};
// The generator's inputs from a progress reply, each text falling back to the screen's own.
IntrariFisa intrariFisa(const QJsonObject &progres, const Student &elev, const ClassRoom &clasa,
                        const QString &numeCard);

QString titluFisa(const QString &numeCard);
// The title cleaned to ASCII letters, digits, "_" and "-" (other runs become one "_"),
// then "_", the time stamp and the extension (".pdf" unless given).
QString numeFisierFisa(const QString &titlu, const QDateTime &cand, const QString &extensie = QStringLiteral(".pdf"));
// Writes the sheet into "Rapoarte" under the documents folder; returns the file's path.
// Throws AppError when the folder or the file cannot be written.
QString salveazaFisa(const QByteArray &pdf, const QString &titlu, const QDateTime &cand);
// The folder is made with its parents when missing; any document, by its extension.
QString salveazaFisa(const QByteArray &pdf, const QString &titlu, const QString &folder, const QDateTime &cand,
                     const QString &extensie = QStringLiteral(".pdf"));

// ---- state

// What the screen shows, with a counter per kind of load so that an older reply that
// arrives after a newer request is dropped.
class StudentDetailState
{
public:
    using Bilet = quint64;

    const QList<Grade> &grades() const { return m_grades; }
    const QList<Absence> &absences() const { return m_absences; }
    bool dataLibera() const { return m_dataLibera; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    const QList<Observatie> &observatii() const { return m_observatii; }
    const QList<QJsonObject> &discipline() const { return m_discipline; }
    bool disciplineLoading() const { return m_disciplineLoading; }
    bool disciplineIncarcate() const { return m_disciplineIncarcate; }

    Bilet incepeIncarcare();
    // False for a stale ticket: nothing changed.
    bool aplicaIncarcare(Bilet bilet, QList<Grade> grades, const AbsenteSumar &sumar);
    bool aplicaEroare(Bilet bilet, QString mesaj);

    Bilet incepeObservatii();
    bool aplicaObservatii(Bilet bilet, QList<Observatie> observatii);

    // The first load of the disciplines waits for a successful load of grades and absences.
    bool trebuieDiscipline() const;
    Bilet incepeDiscipline();
    bool aplicaDiscipline(Bilet bilet, QList<QJsonObject> discipline);
    // Clears the flag and marks the list as loaded once; false for a stale ticket.
    bool terminaDiscipline(Bilet bilet);

private:
    QList<Grade> m_grades;
    QList<Absence> m_absences;
    bool m_dataLibera = false;
    bool m_loading = true;
    std::optional<QString> m_eroare;
    QList<Observatie> m_observatii;
    QList<QJsonObject> m_discipline;
    bool m_disciplineLoading = false;
    bool m_disciplineIncarcate = false;
    Bilet m_incarcare = 0;
    Bilet m_obs = 0;
    Bilet m_disc = 0;
};

} // namespace elev_detaliu
