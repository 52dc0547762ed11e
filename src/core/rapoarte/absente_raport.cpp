/*
 * Filters, formats and exports two absence reports from JSON rows. For the school report, filtrate
 * narrows the rows, which the table model shows and exportScoala writes out. For whole days,
 * zileDin picks a pupil's days, eleviDin attaches them to copies of the pupils under
 * "_zile_filtrate", and zileFiltrate and exportZi read that key back. The functions keep no report
 * state between calls, so filters and rows are passed in each time.
 */
#include "core/rapoarte/absente_raport.h"

#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"

#include <QDateTime>
#include <QFont>
#include <QJsonArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace absente_raport {
namespace {

// stareColor repeats this shade as its own literal, so a change here does not reach it.
const QColor kRosuNemotivate(0xD3, 0x2F, 0x2F);

bool contineCautarea(const QJsonObject &rand, const QString &cautare)
{
    // A blank search lets each row through. Name and CNP are joined by a space and compared in
    // lower case, so "pop 1" finds a name ending in "Pop" whose CNP starts with 1.
    const QString ac = cautare.trimmed().toLower();
    if (ac.isEmpty())
        return true;
    return QString(json::text(rand, u"nume") + u' ' + json::text(rand, u"cnp")).toLower().contains(ac);
}

void scrieAntet(platform::XlsxSheet &foaie, const QStringList &antet)
{
    for (int c = 0; c < antet.size(); ++c)
        foaie.writeText(0, c, antet[c]);
}

QString oraFisier(const QDateTime &acum)
{
    return acum.toString(u"yyyyMMdd_HHmm"_s);
}

} // namespace

int numar(const QJsonObject &rand, QStringView cheie)
{
    const QJsonValue v = rand.value(cheie);
    return v.isDouble() ? static_cast<int>(std::trunc(v.toDouble())) : 0;
}

QString fmtIso(QDate data)
{
    return data.toString(u"yyyy-MM-dd"_s);
}

QString fmtRo(std::optional<QDate> data)
{
    // A date that is present but invalid also gives the dash.
    return data && data->isValid() ? data->toString(u"dd.MM.yyyy"_s) : u"—"_s;
}

QList<QJsonObject> lista(const QJsonObject &obiect, QStringView cheie)
{
    return json::asObjects(obiect.value(cheie));
}

// ---- school absences

QList<QJsonObject> filtrate(const QList<QJsonObject> &randuri, const FiltreScoala &filtre)
{
    QList<QJsonObject> out;
    for (const QJsonObject &rand : randuri) {
        // The class must match exactly, case included. An unset filter passes all classes, while a
        // set but empty text is still compared.
        if (filtre.clasa && json::text(rand, u"clasa") != *filtre.clasa)
            continue;
        // The threshold is inclusive: 5 keeps a row with exactly 5. At the default 0, a row whose
        // count is missing still passes, since numar reads it as 0.
        if (numar(rand, u"nemotivate") < filtre.pragNemotivate)
            continue;
        if (!contineCautarea(rand, filtre.cautare))
            continue;
        out.append(rand);
    }
    return out;
}

QStringList claseDistincte(const QList<QJsonObject> &randuri)
{
    QStringList clase;
    for (const QJsonObject &rand : randuri) {
        const QString clasa = json::text(rand, u"clasa");
        if (!clasa.isEmpty() && !clase.contains(clasa))
            clase.append(clasa);
    }
    // Code-point order, as the server's names come; not the Romanian collation.
    std::sort(clase.begin(), clase.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return clase;
}

QString numeFisierScoala(int idAnScolar, const QDateTime &acum)
{
    // The time stops at minutes, so two exports within the same minute get the same name.
    return u"Absente_toti_elevii_"_s + QString::number(idAnScolar) + u'_' + oraFisier(acum) + u".xlsx"_s;
}

QByteArray exportScoala(const QList<QJsonObject> &randuri)
{
    platform::XlsxWriter carte;
    platform::XlsxSheet foaie = carte.addSheet(u"Absențe"_s);
    scrieAntet(foaie, {u"Nr."_s, u"Clasa"_s, u"Numele și prenumele"_s, u"CNP"_s, u"Total absențe"_s,
                       u"Motivate"_s, u"Nemotivate"_s});
    for (int i = 0; i < randuri.size(); ++i) {
        const QJsonObject &r = randuri[i];
        // Row 0 holds the header, so the first item lands on row 1, and the same number serves as
        // its "Nr.".
        const int rand = i + 1;
        foaie.writeInteger(rand, 0, rand);
        foaie.writeText(rand, 1, json::text(r, u"clasa"));
        foaie.writeText(rand, 2, json::text(r, u"nume"));
        foaie.writeText(rand, 3, json::text(r, u"cnp"));
        foaie.writeInteger(rand, 4, numar(r, u"total"));
        foaie.writeInteger(rand, 5, numar(r, u"motivate"));
        foaie.writeInteger(rand, 6, numar(r, u"nemotivate"));
    }
    return carte.toBytes();
}

int AbsenteScoalaModel::columnCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has no columns.
    return parent.isValid() ? 0 : NB_COLUMNS;
}

QVariant AbsenteScoalaModel::data(const QModelIndex &index, int role) const
{
    const QJsonObject *rand = randLa(index);
    if (!rand)
        return {};
    const QJsonObject &r = *rand;
    const int col = index.column();
    if (role == Qt::DisplayRole) {
        switch (col) {
        // The number is the position in the rows now shown, so it restarts from 1 after filtering.
        case Nr: return index.row() + 1;
        case Clasa: return json::text(r, u"clasa");
        case Nume: return json::text(r, u"nume");
        case Cnp: return json::text(r, u"cnp");
        case Total: return numar(r, u"total");
        case Motivate: return numar(r, u"motivate");
        case Nemotivate: return numar(r, u"nemotivate");
        default: return {};
        }
    }
    // Relies on the enum order: the count columns come last, from Total onwards. A text column
    // added after Total would be right-aligned too.
    if (role == Qt::TextAlignmentRole && col >= Total)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (col == Nemotivate && role == Qt::FontRole) {
        QFont f;
        f.setWeight(QFont::DemiBold);
        return f;
    }
    // Red starts at 1; a zero keeps the view's colour, though it is still semi-bold.
    if (col == Nemotivate && role == Qt::ForegroundRole && numar(r, u"nemotivate") >= 1)
        return kRosuNemotivate;
    return {};
}

QVariant AbsenteScoalaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the Column enum, as section is used directly as the index; value()
    // gives an empty text past the end.
    static const QStringList antet{u"Nr."_s,   u"Clasa"_s,    u"Numele și prenumele"_s, u"CNP"_s,
                                   u"Total"_s, u"Motivate"_s, u"Nemotivate"_s};
    return antet.value(section);
}

// ---- whole-day absences

QList<QJsonObject> claseFiltrate(const QList<QJsonObject> &clase, const std::optional<QString> &clasa)
{
    if (!clasa)
        return clase;
    QList<QJsonObject> out;
    for (const QJsonObject &c : clase)
        if (json::text(c, u"clasa") == *clasa)
            out.append(c);
    return out;
}

QList<QJsonObject> zileDin(const QJsonObject &elev, const QString &tip)
{
    QList<QJsonObject> zile = lista(elev, u"zile");
    // "toate" returns the days untouched, whatever their state; the other kinds go through the
    // comparison below.
    if (tip == u"toate")
        return zile;
    QList<QJsonObject> out;
    for (const QJsonObject &zi : zile) {
        const QString stare = json::text(zi, u"stare");
        if (stare == tip || stare == u"mixt")
            out.append(zi);
    }
    return out;
}

QList<QJsonObject> eleviDin(const QJsonObject &clasa, const QString &cautare, const QString &tip)
{
    QList<QJsonObject> out;
    // The pupil is taken by value, so inserting the key below leaves the caller's class object
    // unchanged.
    for (QJsonObject elev : lista(clasa, u"elevi")) {
        if (!contineCautarea(elev, cautare))
            continue;
        const QList<QJsonObject> zile = zileDin(elev, tip);
        // A pupil with no day left under the kind filter is dropped, so each one returned has at
        // least one day.
        if (zile.isEmpty())
            continue;
        QJsonArray filtrate;
        for (const QJsonObject &zi : zile)
            filtrate.append(zi);
        elev.insert(u"_zile_filtrate"_s, filtrate);
        out.append(elev);
    }
    return out;
}

int zileFiltrate(const QList<QJsonObject> &elevi)
{
    // Counts only pupils that came through eleviDin; one without "_zile_filtrate" adds 0.
    int total = 0;
    for (const QJsonObject &elev : elevi)
        total += static_cast<int>(elev.value(u"_zile_filtrate"_s).toArray().size());
    return total;
}

QString stareText(const QString &stare)
{
    if (stare == u"motivat" || stare == u"nemotivat")
        return stare;
    // Anything but the two exact states lands here, an empty or unknown one included; stareColor
    // falls back to orange in the same way.
    return u"parțial motivat"_s;
}

QColor stareColor(const QString &stare)
{
    if (stare == u"motivat")
        return QColor(0x38, 0x8E, 0x3C);
    if (stare == u"nemotivat")
        return QColor(0xD3, 0x2F, 0x2F);
    return QColor(0xEF, 0x6C, 0x00);
}

QString ziRo(const QString &data)
{
    const QDate d = QDate::fromString(data, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        return data;
    static const QStringList zile{u"luni"_s, u"marți"_s, u"miercuri"_s, u"joi"_s,
                                  u"vineri"_s, u"sâmbătă"_s, u"duminică"_s};
    static const QStringList luni{u"ianuarie"_s, u"februarie"_s, u"martie"_s,    u"aprilie"_s,
                                  u"mai"_s,      u"iunie"_s,     u"iulie"_s,      u"august"_s,
                                  u"septembrie"_s, u"octombrie"_s, u"noiembrie"_s, u"decembrie"_s};
    // dayOfWeek() runs from 1 for Monday and month() from 1, hence the two subtractions:
    // 2024-10-07 takes zile[0] and luni[9], giving "luni, 7 octombrie".
    return zile[d.dayOfWeek() - 1] + u", "_s + QString::number(d.day()) + u' ' + luni[d.month() - 1];
}

std::pair<QDate, QDate> limiteAn(int an, const QList<QJsonObject> &module, QDate azi)
{
    QDate start(an, 9, 1);
    QDate stop(an + 1, 8, 31);
    QDate primul, ultimul;
    for (const QJsonObject &m : module) {
        const QDate s = QDate::fromString(json::text(m, u"start"), u"yyyy-MM-dd"_s);
        const QDate e = QDate::fromString(json::text(m, u"stop"), u"yyyy-MM-dd"_s);
        // Modules may come in any order: the earliest start and the latest stop are tracked
        // separately, and a date that does not parse is skipped.
        if (s.isValid() && (!primul.isValid() || s < primul))
            primul = s;
        if (e.isValid() && (!ultimul.isValid() || e > ultimul))
            ultimul = e;
    }
    // Both ends must be known, else the September to August default stays whole.
    if (primul.isValid() && ultimul.isValid()) {
        start = primul;
        stop = ultimul;
    }
    // The cap must come before the floor. For an = 2025 and today 2025-08-20, the end drops to
    // 2025-08-20, then rises to the start, 2025-09-01, leaving a one-day period instead of a
    // reversed one.
    if (stop > azi)
        stop = azi;
    if (stop < start)
        stop = start;
    return {start, stop};
}

QSet<QString> claseDeschise(const QList<QJsonObject> &clase, const QString &cautare, const QString &tip)
{
    QSet<QString> cu;
    for (const QJsonObject &c : clase)
        if (!eleviDin(c, cautare, tip).isEmpty())
            cu.insert(json::text(c, u"cod"));
    // The codes form a set, so classes sharing a "cod" count once. With 3 all are returned, with 4
    // none.
    return cu.size() <= 3 ? cu : QSet<QString>{};
}

QString numeFisierZi(int idAnScolar, const QDateTime &acum)
{
    return u"Absenti_ziua_intreaga_"_s + QString::number(idAnScolar) + u'_' + oraFisier(acum) + u".xlsx"_s;
}

QByteArray exportZi(const QList<QJsonObject> &clase, const QString &cautare, const QString &tip, int *zile)
{
    platform::XlsxWriter carte;
    platform::XlsxSheet foaie = carte.addSheet(u"Zile întregi"_s);
    scrieAntet(foaie, {u"Nr."_s, u"Clasa"_s, u"Numele și prenumele"_s, u"CNP"_s, u"Data"_s, u"Ziua"_s,
                       u"Ore în orar"_s, u"Absențe"_s, u"Stare"_s});
    platform::XlsxSheet sumar = carte.addSheet(u"Sumar pe clase"_s);
    scrieAntet(sumar, {u"Clasa"_s, u"Elevi în clasă"_s, u"Zile de curs în interval"_s,
                       u"Elevi cu cel puțin o zi întreagă"_s, u"Elevi absenți toată perioada"_s,
                       u"Total zile întregi"_s});
    int rand = 0;
    int randSumar = 0;
    for (const QJsonObject &clasa : clase) {
        const QList<QJsonObject> elevi = eleviDin(clasa, cautare, tip);
        for (const QJsonObject &elev : elevi) {
            for (const QJsonValue &v : elev.value(u"_zile_filtrate"_s).toArray()) {
                const QJsonObject zi = v.toObject();
                // Runs on across pupils and classes, so it is the sheet row, the "Nr." and finally
                // the total handed back.
                ++rand;
                const QString data = json::text(zi, u"data");
                foaie.writeInteger(rand, 0, rand);
                foaie.writeText(rand, 1, json::text(clasa, u"clasa"));
                foaie.writeText(rand, 2, json::text(elev, u"nume"));
                foaie.writeText(rand, 3, json::text(elev, u"cnp"));
                foaie.writeText(rand, 4, data);
                // Keeps the part before the comma: "luni, 7 octombrie" becomes "luni". A text that
                // is not a date comes back from ziRo unchanged and is cut the same way.
                foaie.writeText(rand, 5, ziRo(data).section(u',', 0, 0));
                foaie.writeInteger(rand, 6, numar(zi, u"ore"));
                foaie.writeInteger(rand, 7, numar(zi, u"absente"));
                foaie.writeText(rand, 8, stareText(json::text(zi, u"stare")));
            }
        }
        // Each class passed in gets a summary row, even when the filters leave it no pupils and so
        // no day rows.
        ++randSumar;
        sumar.writeText(randSumar, 0, json::text(clasa, u"clasa"));
        sumar.writeInteger(randSumar, 1, numar(clasa, u"nr_elevi"));
        sumar.writeInteger(randSumar, 2, numar(clasa, u"zile_curs"));
        // This column and the last count what the filters left, while the others repeat the
        // server's figures and do not move with the search or kind.
        sumar.writeInteger(randSumar, 3, elevi.size());
        sumar.writeInteger(randSumar, 4, numar(clasa, u"nr_elevi_toata_perioada"));
        sumar.writeInteger(randSumar, 5, zileFiltrate(elevi));
    }
    // The caller may pass null when the count is not needed.
    if (zile)
        *zile = rand;
    return carte.toBytes();
}

} // namespace absente_raport
