/*
 * Turns a class's catalogue rows, one JSON object for each mark or absence, into the forms a
 * record-book report needs. The small readers for dates, excuses, teacher names and averages are
 * shared by the filters, the workbook and the table, so these show a row in the same way.
 * Per-pupil totals come from a pass over the rows, and the two PDF inputs then join them by CNP
 * with a second set of pupil objects that holds the averages. Apart from the table model, the
 * functions keep no state: they take lists by reference and return new ones, so today's date and
 * the module list must be passed in.
 */
#include "core/rapoarte/carnet_raport.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"
#include "platform/docs/xlsx_writer.h"

#include <QColor>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace carnet_raport {

std::optional<QDate> parseData(const QJsonObject &rand)
{
    // A longer text such as "2024-10-05T08:30" is accepted because the part after the day is cut
    // off. "2024-02-30" passes the length test but gives an invalid date, so it ends as no date.
    const QString data = json::text(rand, u"data");
    if (data.size() < 10)
        return std::nullopt;
    const QDate zi = QDate::fromString(data.left(10), u"yyyy-MM-dd"_s);
    return zi.isValid() ? std::optional<QDate>(zi) : std::nullopt;
}

bool motivata(const QJsonObject &rand)
{
    // The type is tested before the value, so a number or a text is never converted into an
    // excuse.
    const QJsonValue v = rand.value(u"motivat"_s);
    return v.isBool() && v.toBool();
}

QString fmtData(const QJsonObject &rand)
{
    const std::optional<QDate> zi = parseData(rand);
    return zi ? zi->toString(u"dd.MM.yyyy"_s) : json::text(rand, u"data");
}

QString profNume(const QJsonObject &rand)
{
    QStringList parti;
    for (const QString &p : {json::text(rand, u"prof_nume").trimmed(), json::text(rand, u"prof_prenume").trimmed()})
        if (!p.isEmpty())
            parti.append(p);
    return parti.join(u' ');
}

QString fmtMedie(const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return QString();
    if (valoare.isDouble()) {
        const double v = valoare.toDouble();
        // Exactly zero is written without decimals, while 8.5 becomes "8,50" and 0.001 becomes
        // "0,00". 'f' formatting always writes a point, whatever the locale, so replacing it is
        // enough.
        return v == 0 ? u"0"_s : QString::number(v, 'f', 2).replace(u'.', u',');
    }
    return json::textForm(valoare);
}

QList<ElevSumar> studentSummary(const QList<QJsonObject> &randuri)
{
    // Working data of one pupil: the totals to return, plus the disciplines and numeric marks
    // needed to finish them after the last row.
    struct Acum
    {
        ElevSumar e;
        QSet<QString> discipline;
        QMap<QString, QList<double>> notePerDisc;
    };
    QList<Acum> elevi;
    // Maps a CNP to its index in `elevi`. An index stays right when the list grows, which a
    // pointer to an element might not.
    QHash<QString, qsizetype> pozitie;
    for (const QJsonObject &r : randuri) {
        const QString cnp = json::text(r, u"cnp");
        auto it = pozitie.constFind(cnp);
        if (it == pozitie.constEnd()) {
            // The first row met for a CNP supplies the name and class; later rows with another
            // spelling do not change them.
            Acum a;
            a.e.cnp = cnp;
            a.e.nume = json::text(r, u"nume");
            a.e.clasa = json::text(r, u"clasa");
            it = pozitie.insert(cnp, elevi.size());
            elevi.append(a);
        }
        Acum &a = elevi[*it];
        const QString tip = json::text(r, u"tip");
        const QJsonValue nota = r.value(u"nota"_s);
        // A mark row without a value is left out of every count. Disciplines are collected here
        // alone, so one in which the pupil has absences but no marks does not raise
        // `nrDiscipline`.
        if (tip == u"nota" && !json::isAbsent(nota)) {
            ++a.e.note;
            const QString disc = json::text(r, u"disciplina");
            a.discipline.insert(disc);
            // A mark sent as text still counts in `note` and `discipline`, but stays out of the
            // mean.
            if (nota.isDouble())
                a.notePerDisc[disc].append(nota.toDouble());
        } else if (tip == u"absenta") {
            ++a.e.abs;
            if (motivata(r))
                ++a.e.mot;
            else
                ++a.e.nem;
        }
    }
    QList<ElevSumar> rezultat;
    for (Acum &a : elevi) {
        for (const QList<double> &note : std::as_const(a.notePerDisc)) {
            if (note.isEmpty())
                continue;
            // Marks 4, 4 and 5 give 4.33, plus 0.5 is 4.83, floor 4, so the discipline counts as
            // failed. Marks 4 and 5 give 4.5, then 5.0, floor 5, so it does not.
            double suma = 0;
            for (double n : note)
                suma += n;
            // Rounded half up to a whole mark: 4.50 passes, 4.4999 fails.
            if (std::floor(suma / note.size() + 0.5) < 5)
                ++a.e.corigente;
        }
        a.e.nrDiscipline = static_cast<int>(a.discipline.size());
        rezultat.append(a.e);
    }
    // The stable sort keeps pupils whose names compare equal in the order in which their first
    // rows came.
    std::stable_sort(rezultat.begin(), rezultat.end(),
                     [](const ElevSumar &x, const ElevSumar &y) { return comparaNumeRo(x.nume, y.nume) < 0; });
    return rezultat;
}

QList<Modul> module(const QList<QJsonObject> &intrari)
{
    QList<Modul> lista;
    for (const QJsonObject &m : intrari) {
        // `ok` starts false and must be true together with both dates, so a text that is no number
        // cannot enter the list as module 0.
        bool ok = false;
        const int nr = json::text(m, u"nr").toInt(&ok);
        const QDate start = QDate::fromString(json::text(m, u"start").left(10), u"yyyy-MM-dd"_s);
        const QDate stop = QDate::fromString(json::text(m, u"stop").left(10), u"yyyy-MM-dd"_s);
        if (ok && start.isValid() && stop.isValid())
            lista.append({nr, start, stop});
    }
    return lista;
}

std::optional<std::pair<QDate, QDate>> perioada(const QString &cheie, const QList<Modul> &module, QDate azi)
{
    if (cheie == u"luna_trecuta") {
        // Going through the first of the month avoids the uneven month lengths and also crosses
        // the year: 15 January 2024 gives 1 December 2023, and adding 31 - 1 days gives 31
        // December.
        const QDate prima = QDate(azi.year(), azi.month(), 1).addMonths(-1);
        return std::pair{prima, prima.addDays(prima.daysInMonth() - 1)};
    }
    // The current month ends today, not on its last day.
    if (cheie == u"luna_aceasta")
        return std::pair{QDate(azi.year(), azi.month(), 1), azi};
    if (cheie.startsWith(u"modul")) {
        bool ok = false;
        // "modul" has five letters, so "modul3" leaves "3". When the rest is no number, `ok` stays
        // false and no module matches.
        const int nr = cheie.mid(5).toInt(&ok);
        // The end is cut to today while a module is still running; a finished one keeps its own
        // end. The first module with the number wins.
        for (const Modul &m : module)
            if (ok && m.nr == nr)
                return std::pair{m.start, m.stop > azi ? azi : m.stop};
    }
    return std::nullopt;
}

QString cheieDupaModule(const QString &cheie, const QList<Modul> &module)
{
    // Keys that do not name a module do not depend on the list and pass unchanged. For the others
    // the number is read as in `perioada`, so a key kept here will also find its module there. The
    // fallback is a key whose bounds need nothing but today's date.
    if (!cheie.startsWith(u"modul"))
        return cheie;
    bool ok = false;
    const int nr = cheie.mid(5).toInt(&ok);
    for (const Modul &m : module)
        if (ok && m.nr == nr)
            return cheie;
    return u"luna_trecuta"_s;
}

// Pupils without an absence get no entry, so callers must read with a default, as `filtered` does
// with `value`, which returns 0.
QMap<QString, int> absPerCnp(const QList<QJsonObject> &randuri)
{
    QMap<QString, int> numar;
    for (const QJsonObject &r : randuri)
        if (json::text(r, u"tip") == u"absenta")
            ++numar[json::text(r, u"cnp")];
    return numar;
}

namespace {
// An empty or non-numeric text means no limit, not a limit of 0.
std::optional<int> carnetLimita(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

// Keeps the rows that pass every active filter, in their original order. Texts are prepared once
// before the loop, and an empty one switches its filter off. Name and teacher match a part of the
// text regardless of case, CNP matches a part, and the discipline must be equal.
QList<QJsonObject> filtered(const QList<QJsonObject> &randuri, const Filtre &f)
{
    const QString nume = f.nume.trimmed().toLower();
    const QString cnp = f.cnp.trimmed();
    const QString prof = f.profesor.trimmed().toLower();
    const std::optional<int> min = carnetLimita(f.absMin);
    const std::optional<int> max = carnetLimita(f.absMax);
    // Absences are counted over all incoming rows, before any other filter. With a minimum of 10,
    // a pupil with 12 absences keeps his rows even if the chosen dates cover two of them. The
    // count is skipped when neither limit is set.
    const QMap<QString, int> abs = (min || max) ? absPerCnp(randuri) : QMap<QString, int>();
    QList<QJsonObject> rezultat;
    for (const QJsonObject &r : randuri) {
        if (f.tip != u"toate" && json::text(r, u"tip") != f.tip)
            continue;
        if (!nume.isEmpty() && !json::text(r, u"nume").toLower().contains(nume))
            continue;
        if (!cnp.isEmpty() && !json::text(r, u"cnp").contains(cnp))
            continue;
        if (!prof.isEmpty() && !profNume(r).toLower().contains(prof) && !json::text(r, u"prof_cnp").contains(prof))
            continue;
        if (f.materie && !f.materie->isEmpty() && json::text(r, u"disciplina") != *f.materie)
            continue;
        if (f.dataDe || f.dataPana) {
            const std::optional<QDate> zi = parseData(r);
            // Both bounds are inclusive. A row without a readable date is dropped as soon as
            // either bound is set, since it cannot be placed.
            if (!zi || (f.dataDe && *zi < *f.dataDe) || (f.dataPana && *zi > *f.dataPana))
                continue;
        }
        if (min || max) {
            // A pupil with no absences reads as 0 here, so he passes a maximum alone but fails a
            // minimum of 1.
            const int n = abs.value(json::text(r, u"cnp"));
            if ((min && n < *min) || (max && n > *max))
                continue;
        }
        rezultat.append(r);
    }
    return rezultat;
}

QStringList materiiDistinct(const QList<QJsonObject> &randuri)
{
    QSet<QString> set;
    for (const QJsonObject &r : randuri) {
        const QString d = json::text(r, u"disciplina");
        if (!d.isEmpty())
            set.insert(d);
    }
    QStringList lista(set.begin(), set.end());
    // Sorts by character code, so names that begin with "Ș" come after those with "Z", unlike the
    // pupil names in `studentSummary`.
    std::sort(lista.begin(), lista.end());
    return lista;
}

QJsonArray grupeCarnet(const QList<QJsonObject> &randuri, const QString &cnp)
{
    QMap<QString, std::pair<QJsonArray, QJsonArray>> grupe;  // by name: plain character order
    for (const QJsonObject &r : randuri) {
        if (json::text(r, u"cnp") != cnp)
            continue;
        const QString disc = r.contains(u"disciplina"_s) && !json::isAbsent(r.value(u"disciplina"_s))
            ? json::text(r, u"disciplina")
            : u"Necunoscută"_s;
        // The group is created before the row type is looked at, so a discipline whose rows add
        // neither a mark nor an absence still appears, with two empty lists.
        auto &g = grupe[disc];
        const QString tip = json::text(r, u"tip");
        const QJsonValue nota = r.value(u"nota"_s);
        if (tip == u"nota" && !json::isAbsent(nota)) {
            QString text = json::textForm(nota);
            // JSON numbers are doubles; a whole mark is written through an integer so that 9
            // appears as "9" with no decimals.
            if (nota.isDouble() && nota.toDouble() == std::floor(nota.toDouble()))
                text = QString::number(static_cast<qint64>(nota.toDouble()));
            g.first.append(QJsonObject{{u"nota"_s, text}, {u"data"_s, json::text(r, u"data")}});
        } else if (tip == u"absenta") {
            g.second.append(QJsonObject{{u"data"_s, json::text(r, u"data")},
                                        {u"motivat"_s, motivata(r)}});
        }
    }
    QJsonArray lista;
    for (auto it = grupe.cbegin(); it != grupe.cend(); ++it)
        lista.append(QJsonObject{{u"disciplina"_s, it.key()}, {u"note"_s, it->first}, {u"absente"_s, it->second}});
    return lista;
}

QByteArray exportExcel(const QList<QJsonObject> &randuri)
{
    platform::XlsxWriter carte;
    platform::XlsxSheet foaie = carte.addSheet(u"Note și absențe"_s);
    const QStringList antet{u"Clasa"_s,  u"Numele și prenumele"_s, u"CNP"_s,  u"Disciplina"_s,
                            u"Tip"_s,    u"Nota"_s,                u"Data"_s, u"Motivat"_s,
                            u"Nume profesor"_s, u"Prenume profesor"_s, u"CNP profesor"_s};
    for (int c = 0; c < antet.size(); ++c)
        foaie.writeText(0, c, antet[c]);
    for (int i = 0; i < randuri.size(); ++i) {
        const QJsonObject &r = randuri[i];
        // Row 0 holds the headings, so the row with index i goes to sheet row i + 1. The column
        // numbers below must follow the order of `antet`.
        const int rand = i + 1;
        const bool absenta = json::text(r, u"tip") == u"absenta";
        foaie.writeText(rand, 0, json::text(r, u"clasa"));
        foaie.writeText(rand, 1, json::text(r, u"nume"));
        foaie.writeText(rand, 2, json::text(r, u"cnp"));
        foaie.writeText(rand, 3, json::text(r, u"disciplina"));
        foaie.writeText(rand, 4, absenta ? u"Absență"_s : u"Notă"_s);
        const QJsonValue nota = r.value(u"nota"_s);
        // Whole marks become integer cells and others real cells, so that both can be calculated
        // with. The bound of 1e15 keeps the conversion to qint64 in range and within the whole
        // numbers a double holds exactly.
        if (nota.isDouble() && nota.toDouble() == std::floor(nota.toDouble()) && std::abs(nota.toDouble()) < 1e15)
            foaie.writeInteger(rand, 5, static_cast<qint64>(nota.toDouble()));
        else if (nota.isDouble())
            foaie.writeReal(rand, 5, nota.toDouble());
        else
            foaie.writeText(rand, 5, json::textForm(nota));
        foaie.writeText(rand, 6, fmtData(r));
        foaie.writeText(rand, 7, absenta ? (motivata(r) ? u"Motivată"_s : u"Nemotivată"_s)
                                         : QString());
        foaie.writeText(rand, 8, json::text(r, u"prof_nume"));
        foaie.writeText(rand, 9, json::text(r, u"prof_prenume"));
        foaie.writeText(rand, 10, json::text(r, u"prof_cnp"));
    }
    return carte.toBytes();
}

CarnetMediiPdf mediiPdf(const QList<ElevSumar> &sumar, const QHash<QString, QJsonObject> &elevi,
                        const QMap<int, QString> &discipline, const QString &clasa, const QString &anScolar)
{
    CarnetMediiPdf date{clasa, anScolar, {}, {}};
    // The numbers of the named disciplines, filled in step with `date.discipline`. If 1 and 4 are
    // named, the headings sit at 0 and 1 and the averages are read under "1" and "4", so each
    // pupil's list lines up with the headings.
    QList<int> folosite;
    for (int n = 1; n <= 25; ++n) {
        const QString nume = discipline.value(n).trimmed();
        if (!nume.isEmpty()) {
            folosite.append(n);
            date.discipline.append(nume);
        }
    }
    for (const ElevSumar &e : sumar) {
        // A pupil with no entry in `elevi` gives an empty object, so he keeps his row and has
        // empty averages.
        const QJsonObject elev = elevi.value(e.cnp);
        const QJsonObject medii = elev.value(u"medii"_s).toObject();
        CarnetMediiPdf::Elev rand{e.nume, {}, fmtMedie(elev.value(u"media_generala"_s)), e.cnp};
        for (int n : std::as_const(folosite))
            rand.medii.append(fmtMedie(medii.value(QString::number(n))));
        date.elevi.append(rand);
    }
    return date;
}

// Joins counts and average by CNP and keeps the order of `sumar`. The values are set by position,
// so their order must match the fields of `CarnetSumarPdf::Elev`.
CarnetSumarPdf sumarPdf(const QList<ElevSumar> &sumar, const QHash<QString, QJsonObject> &elevi,
                        const QString &clasa, const QString &anScolar)
{
    CarnetSumarPdf date{clasa, anScolar, {}};
    for (const ElevSumar &e : sumar)
        date.elevi.append({e.nume, e.nrDiscipline, e.note, e.abs, e.mot, e.nem, e.corigente,
                           fmtMedie(elevi.value(e.cnp).value(u"media_generala"_s)), e.cnp});
    return date;
}

int CarnetDetaliuModel::columnCount(const QModelIndex &parent) const
{
    // A table has no child cells, so a valid parent must report 0 columns.
    return parent.isValid() ? 0 : NB_COLUMNS;
}

QVariant CarnetDetaliuModel::data(const QModelIndex &index, int role) const
{
    const QJsonObject *rand = randLa(index);
    if (!rand)
        return {};
    const QJsonObject &r = *rand;
    const bool absenta = json::text(r, u"tip") == u"absenta";
    // Colour and weight for the type column are answered before the display-only exit below, which
    // would otherwise swallow these roles.
    if (index.column() == Tip) {
        if (role == Qt::ForegroundRole)
            return absenta ? QColor(0xFF, 0x57, 0x22) : QColor(0x3F, 0x51, 0xB5);
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(QFont::DemiBold);
            return f;
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Clasa: return json::text(r, u"clasa");
    case Elev: return json::text(r, u"nume");
    case Cnp: return json::text(r, u"cnp");
    case Disciplina: return json::text(r, u"disciplina");
    case Tip: return absenta ? u"Absență"_s : u"Notă"_s;
    case Nota: return json::text(r, u"nota");
    case Data: return fmtData(r);
    case Motivat:
        return absenta ? (motivata(r) ? u"Motivată"_s : u"Nemotivată"_s) : QString();
    case Profesor: return profNume(r);
    case CnpProfesor: return json::text(r, u"prof_cnp");
    default: return {};
    }
}

QVariant CarnetDetaliuModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order must match the `Column` enum, since the section number is the index. `value`
    // returns an empty text for a section outside the list.
    static const QStringList antet{u"Clasa"_s, u"Elev"_s,  u"CNP"_s,     u"Disciplina"_s, u"Tip"_s,
                                   u"Nota"_s,  u"Data"_s,  u"Motivat"_s, u"Profesor"_s,   u"CNP profesor"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return antet.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString parteNume(const QString &text)
{
    QString rezultat = text;
    // Works on a copy, one UTF-16 unit at a time, so the length is kept: "9 Ș" becomes "9__".
    for (QChar &c : rezultat) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (!ascii)
            c = u'_';
    }
    return rezultat;
}

QString clasaFaraPrefix(const QString &denumire)
{
    // The prefix with its blank has six characters: "Clasa 9 A" gives "9 A". A name without it
    // returns untouched, not even trimmed.
    if (denumire.startsWith(u"Clasa ") || denumire.startsWith(u"clasa "))
        return denumire.mid(6).trimmed();
    return denumire;
}

} // namespace carnet_raport
