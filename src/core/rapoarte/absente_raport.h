#pragma once

#include "core/model_randuri_json.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QDateTime;

// The two absence reports of the secretary without their windows: the server counts, these
// only filter, draw from and export what it sent.
namespace absente_raport {

// A count of a row: a JSON number truncated to a whole number; anything else 0.
int numar(const QJsonObject &rand, QStringView cheie);
// yyyy-MM-dd, as the server takes dates.
QString fmtIso(QDate data);
// dd.MM.yyyy, or "—" for no date.
QString fmtRo(std::optional<QDate> data);
// A list of objects under a key of a reply; empty when missing, null or not a list.
QList<QJsonObject> lista(const QJsonObject &obiect, QStringView cheie);

// ---- school absences

struct FiltreScoala
{
    QString cautare;
    std::optional<QString> clasa;
    int pragNemotivate = 0;
};

// The rows that pass the class, threshold and search filters, in the reply's order.
QList<QJsonObject> filtrate(const QList<QJsonObject> &randuri, const FiltreScoala &filtre);
// The distinct non-empty "clasa" texts, in code-point order.
QStringList claseDistincte(const QList<QJsonObject> &randuri);
// "Absente_toti_elevii_<id>_<yyyyMMdd>_<HHmm>.xlsx".
QString numeFisierScoala(int idAnScolar, const QDateTime &acum);
// The workbook of the filtered rows: one sheet "Absențe", typed cells.
QByteArray exportScoala(const QList<QJsonObject> &randuri);

// The table of the filtered rows.
class AbsenteScoalaModel final : public ModelRanduriJson
{
    Q_OBJECT
public:
    enum Column { Nr, Clasa, Nume, Cnp, Total, Motivate, Nemotivate, NB_COLUMNS };

    explicit AbsenteScoalaModel(QObject *parent = nullptr) : ModelRanduriJson(parent) {}

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// ---- whole-day absences

// Classes whose "clasa" is the class filter (every class without one).
QList<QJsonObject> claseFiltrate(const QList<QJsonObject> &clase, const std::optional<QString> &clasa);
// A pupil's days under the kind filter; a partly motivated day ("mixt") stays for both kinds.
QList<QJsonObject> zileDin(const QJsonObject &elev, const QString &tip);
// A class's pupils that pass the search and keep a day, each a copy with "_zile_filtrate".
QList<QJsonObject> eleviDin(const QJsonObject &clasa, const QString &cautare, const QString &tip);
int zileFiltrate(const QList<QJsonObject> &elevi);

QString stareText(const QString &stare);
QColor stareColor(const QString &stare);
// "luni, 7 octombrie" for a date; any other text unchanged.
QString ziRo(const QString &data);

// The default period of a school year starting in `an`: 1 September to 31 August, narrowed
// by the modules when any start and stop read as dates, the end capped at today and never
// before the start.
std::pair<QDate, QDate> limiteAn(int an, const QList<QJsonObject> &module, QDate azi);

// After a load: every class with a pupil left when 3 or fewer have one, else none.
QSet<QString> claseDeschise(const QList<QJsonObject> &clase, const QString &cautare, const QString &tip);

// "Absenti_ziua_intreaga_<id>_<yyyyMMdd>_<HHmm>.xlsx".
QString numeFisierZi(int idAnScolar, const QDateTime &acum);
// The workbook of the filtered classes: "Zile întregi" (one row a day) and "Sumar pe clase";
// `zile` gets the number of day rows.
QByteArray exportZi(const QList<QJsonObject> &clase, const QString &cautare, const QString &tip, int *zile);

} // namespace absente_raport
