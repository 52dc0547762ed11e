#pragma once

#include "models/cadre_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

// One pupil of a class's statistics, as the server computes them.
struct ElevStatistica
{
    QString nume;
    QStringList note;                 // each mark as its text, in the server's order
    int nr_note = 0;
    std::optional<double> media;      // none when the pupil has no average
    int absente_motivate = 0;
    int absente_nemotivate = 0;

    // Counts go through the integer rule; an average is a number or a numeric text.
    static ElevStatistica fromJson(const QJsonObject &json);
    int totalAbsente() const { return absente_motivate + absente_nemotivate; }
    bool operator==(const ElevStatistica &) const = default;
};

// The data of one statistics answer; elements of "elevi" that are not objects are skipped.
struct StatisticiRaspuns
{
    QString disciplina;
    QList<ElevStatistica> elevi;

    static StatisticiRaspuns fromJson(const QJsonObject &data);
};

// The two filters of the screen and the comparison ("<=", "=" or ">=") of the average.
struct FiltreStatistici
{
    std::optional<int> note;
    std::optional<double> media;
    QString comparatie = QStringLiteral("<=");

    bool active() const { return note.has_value() || media.has_value(); }
    bool operator==(const FiltreStatistici &) const = default;
};

// What the class statistics compute: which pupils pass, the band's texts, the colours
// and how typed filter values are read. No widgets.
class StatisticiClasaLogic final
{
public:
    static bool trece(const ElevStatistica &elev, const FiltreStatistici &filtre);
    static QList<ElevStatistica> eleviFiltrati(const QList<ElevStatistica> &elevi, const FiltreStatistici &filtre);

    // Halves away from zero: 6.5 gives 7, -6.5 gives -7.
    static double rotunjit(double value);

    // "Aplică": a text that is not an integer (or a decimal with a point) gives nothing.
    static std::optional<int> citesteNote(const QString &text);
    static std::optional<double> citesteMedie(const QString &text);
    static FiltreStatistici aplica(const QString &note, const QString &media, const QString &comparatie);

    // The shortest text that reads back as the same number, with at least one decimal.
    static QString textPrag(double value);
    // Exactly two decimals.
    static QString textMedie(double value);
    // "Note: 2 | Media <= 5.0"; empty when no filter is set.
    static QString textFiltre(const FiltreStatistici &filtre);
    // "3 / 10 elevi"
    static QString textNumarare(qsizetype afisati, qsizetype total);

    static QColor culoareMedie(double media);

    static QString textAbsente(const ElevStatistica &elev);
    static QColor culoareTextAbsente(const ElevStatistica &elev);
    static bool areAbsente(const ElevStatistica &elev) { return elev.totalAbsente() >= 1; }
};

// The state of the class statistics screen: the chosen discipline, the last answer, the
// filters and a request counter, so that only the newest request's answer is shown.
class StatisticiClasaStare final
{
public:
    const std::optional<Subject> &disciplinaSelectata() const { return m_selectata; }
    const QString &numeDisciplina() const { return m_numeDisciplina; }
    const std::optional<QList<ElevStatistica>> &elevi() const { return m_elevi; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    const FiltreStatistici &filtre() const { return m_filtre; }

    // Starts a request for the discipline and returns its number.
    quint64 incepe(const Subject &disciplina);
    // The answer of a request; false when a newer request or a return to the list made it stale.
    bool primeste(quint64 cerere, const StatisticiRaspuns &raspuns);
    bool esueaza(quint64 cerere);
    // Back to the discipline list: the pupils and both filters go, the comparison stays.
    void inapoiLaDiscipline();
    void seteazaFiltre(FiltreStatistici filtre) { m_filtre = std::move(filtre); }
    // Both filters unset; the comparison stays.
    void reseteazaFiltre();

    QString titlu(const QString &numeClasa) const;
    QList<ElevStatistica> eleviFiltrati() const;
    qsizetype totalElevi() const { return m_elevi ? m_elevi->size() : 0; }

    static const QString kMesajEroare;

private:
    std::optional<Subject> m_selectata;
    QString m_numeDisciplina;
    std::optional<QList<ElevStatistica>> m_elevi;
    bool m_loading = false;
    std::optional<QString> m_eroare;
    FiltreStatistici m_filtre;
    quint64 m_cerere = 0;
};
