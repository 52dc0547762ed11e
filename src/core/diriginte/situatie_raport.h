#pragma once

// What the pupils' situation view and its council report decide without a window: the
// view's load error texts, the report's dialog values and their defaults, the header texts,
// the school year, and the names and folder of the saved report. Shared by the form
// tutor's tab and the secretary's observations screen.

#include "core/diriginte/situatie_elevi_logic.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class QDateTime;
class QJsonObject;

// The texts of the report's header, as the view's user reads them.
struct SituatieAntet
{
    QString unitate;
    QString diriginte;
    QString anScolar;
    QString denumireClasa;

    bool operator==(const SituatieAntet &) const = default;
};

namespace situatie_raport {

inline const SituatieAntet kAntetGol{};

// ---- the view

// The text shown for a failed load: a connection failure (told by its kind) and an action
// the server does not know yet get fixed texts; anything else its own, without "Exception: ".
QString textEroareIncarcare(const std::exception &eroare);
// The trimmed, non-empty "clasa_denumire" of the maps of the data's "clase".
QStringList numeClase(const QJsonObject &brut);
// The period whose key is `cheie`, else the last one ("Tot anul").
Perioada perioadaAleasa(const QList<Perioada> &perioade, const QString &cheie);
// The thresholds offered beside "Toți elevii" (0).
inline const QList<int> kPraguriNegative{1, 2, 3, 5, 10};

// ---- the report's dialog

// The first of September of the current school year, or the earliest observation's day
// when that is earlier.
QDate inceputAn(const SituatieDate &date, QDate azi);
// A period's first and last day, its missing bounds filled with `inceputAn` and today.
std::pair<QDate, QDate> capete(const Perioada &perioada, const SituatieDate &date, QDate azi);

inline const QStringList kPrezentataIn{QStringLiteral("Consiliul profesoral"), QStringLiteral("Consiliul clasei"),
                                       QStringLiteral("Consiliul de administrație"), QString()};
// The date pickers' range.
inline const QDate kPrimaZi{2019, 1, 1};
inline const QDate kUltimaZi{2040, 1, 1};

struct OptiuniDialog
{
    QDate de;
    QDate panaLa;
    QString prezentataIn = kPrezentataIn.first();
    bool negative = true;
    bool pozitive = true;
    bool mesaje = true;
    std::optional<QString> coloana;
    int minimNegative = 0;
    bool sortareNegative = true;
    bool detaliere = true;
    bool paginaNoua = false;

    // "Generează PDF" needs at least one kind of observation.
    bool poateGenera() const { return negative || pozitive || mesaje; }
    // A start after the end moves the end, and an end before the start moves the start.
    void alegeDe(QDate zi);
    void alegePanaLa(QDate zi);
    // Each pupil on a new page only with the detail per pupil.
    SituatieEleviPdfOptiuni optiuniPdf() const;
};

// The dialog's values at a press of the report button: the shown period's days, the view's
// column when the data has it at all, the view's minimum.
OptiuniDialog optiuniImplicite(const SituatieDate &date, const Perioada &aratata,
                               const std::optional<QString> &coloanaVazuta, int minimVazut, QDate azi);

// ---- the document

// The school year "2024-2025" of a start date: before September it belongs to the year begun
// the autumn before.
QString anScolarDin(QDate start);

struct AntetRaport
{
    QString anScolar;
    QString clasa; // empty: the generator gets "Clasa"
    QString diriginte;
    QString unitate;
};
// The header texts: the class names joined by ", ", else the header's class; without a
// header (its loader failed) only the names; the school year from the start when empty.
AntetRaport antetRaport(const QStringList &clase, const std::optional<SituatieAntet> &antet, QDate start);

// A class label as part of a file name: Romanian letters without marks, lower case, other
// runs as "_", trimmed of "_"; "clasa" when nothing is left.
QString numeFisier(const QString &eticheta);
// "Situația elevilor — <class> — dd.MM.yyyy – dd.MM.yyyy".
QString titluPreview(const QString &clasa, QDate de, QDate panaLa);
// "Situatia_elevilor_<class>_yyyyMMdd-yyyyMMdd".
QString numeBaza(const QString &clasa, QDate de, QDate panaLa);
// Writes the report under Documents/<label made safe> as "<base>_yyyyMMdd_HHmmss.pdf",
// replacing a file of that name; returns the path; throws AppError when it cannot.
QString salveaza(const QString &eticheta, const QString &numeBaza, const QByteArray &pdf, const QDateTime &cand);

} // namespace situatie_raport
