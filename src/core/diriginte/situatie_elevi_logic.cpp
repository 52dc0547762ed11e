/*
 * Parses the observations report out of the server's JSON and counts it into one row per pupil.
 * SituatieDate::fromJson builds the records that coloaneSituatie and agregaSituatie then read.
 * Both use ObsSituatie::coloana as the column key and Perioada::contine as the period test, so a
 * column listed by the first finds its counters in the rows of the second. A wrong list shape
 * stops the parsing with AppError, while an unreadable date only leaves a field unset or a module
 * out.
 */
#include "core/diriginte/situatie_elevi_logic.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"
#include "platform/system/app_error.h"

#include <QJsonArray>
#include <QHash>
#include <QJsonObject>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The server writes dates as "yyyy-MM-dd", with or without a time of day.
QDateTime dataIso(const QString &text)
{
    QString t = text.trimmed();
    // Index 10 is the character right after "yyyy-MM-dd", so "2024-03-05 08:30:00" becomes
    // "2024-03-05T08:30:00" before parsing.
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    // The result may be invalid, so callers check isValid() before keeping it.
    return dt;
}

QJsonArray listaSituatie(const QJsonObject &json, const QString &cheie)
{
    const QJsonValue v = json.value(cheie);
    // Absence is tested before the type, so a missing key gives an empty list instead of the error
    // below.
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        throw AppError(u"Răspuns invalid: „%1” nu este o listă."_s.arg(cheie));
    return v.toArray();
}

QJsonObject obiectSituatie(const QJsonValue &v, const QString &cheie)
{
    if (!v.isObject())
        throw AppError(u"Răspuns invalid: o intrare din „%1” nu este un obiect."_s.arg(cheie));
    return v.toObject();
}

QString textSituatie(const QJsonObject &json, QStringView cheie)
{
    return json::textForm(json.value(cheie));
}

} // namespace

ObsElev ObsElev::fromJson(const QJsonObject &json)
{
    ObsElev e;
    e.cnp = textSituatie(json, u"cnp");
    e.nume = textSituatie(json, u"nume");
    e.clasa = textSituatie(json, u"clasa");
    const QJsonValue status = json.value(u"status_elev");
    e.activ = json::isAbsent(status) || json::textForm(status) == u"1"_s;
    return e;
}

ObsSituatie ObsSituatie::fromJson(const QJsonObject &json)
{
    ObsSituatie o;
    o.cnpDestinatar = textSituatie(json, u"elev_cnp");
    // A null kind is a missing one: a message, never a nameless category.
    o.tip = json::isAbsent(json.value(u"tip")) ? u"mesaj"_s : textSituatie(json, u"tip");
    o.emoji = textSituatie(json, u"emoji");
    o.categorie = textSituatie(json, u"categorie");
    o.mesaj = textSituatie(json, u"mesaj");
    o.profesor = textSituatie(json, u"profesor");
    o.disciplina = textSituatie(json, u"disciplina");
    const QDateTime dt = dataIso(textSituatie(json, u"data"));
    if (dt.isValid())
        o.data = dt;
    return o;
}

SituatieDate SituatieDate::fromJson(const QJsonObject &json)
{
    SituatieDate s;
    for (const QJsonValue &v : listaSituatie(json, u"module"_s)) {
        // An entry that is not an object becomes an empty one here and is skipped by the check
        // below, whereas a malformed pupil or observation throws.
        const QJsonObject m = v.toObject();
        bool ok = false;
        const int nr = textSituatie(m, u"nr").trimmed().toInt(&ok);
        const QDateTime start = dataIso(textSituatie(m, u"start"));
        const QDateTime stop = dataIso(textSituatie(m, u"stop"));
        if (ok && start.isValid() && stop.isValid())
            s.module.append({nr, start.date(), stop.date()});
    }
    for (const QJsonValue &v : listaSituatie(json, u"elevi"_s))
        s.elevi.append(ObsElev::fromJson(obiectSituatie(v, u"elevi"_s)));
    for (const QJsonValue &v : listaSituatie(json, u"observatii"_s))
        s.observatii.append(ObsSituatie::fromJson(obiectSituatie(v, u"observatii"_s)));
    return s;
}

QString ObsSituatie::coloana() const
{
    // The "Prof. " prefix keeps a teacher's column apart from a discipline with the same text.
    return disciplina.isEmpty() ? u"Prof. "_s + profesor : disciplina;
}

QString ObsSituatie::autor() const
{
    return disciplina.isEmpty() ? profesor : disciplina + u" · "_s + profesor;
}

Perioada::Perioada(QString cheie, QString eticheta, std::optional<QDate> start, std::optional<QDate> stop)
    : m_cheie(std::move(cheie)), m_eticheta(std::move(eticheta)), m_start(std::move(start)), m_stop(std::move(stop))
{
}

bool Perioada::contine(const std::optional<QDateTime> &data) const
{
    // This must come before the test for a missing date, since the unbounded period also takes
    // undated observations.
    if (!m_start && !m_stop)
        return true;
    if (!data)
        return false;
    const QDate zi = data->date();
    // Both ends are inclusive: a period from 1 to 31 March takes an observation of the 31st at any
    // hour. Each bound is dereferenced only after it is known to exist.
    return !(m_start && zi < *m_start) && !(m_stop && zi > *m_stop);
}

void Numarare::adauga(const ObsSituatie &obs)
{
    // Every observation raises exactly one counter, so total() equals the number of calls made on
    // a fresh object.
    if (obs.tip == u"pozitiv"_s)
        ++pozitive;
    else if (obs.tip == u"negativ"_s)
        ++negative;
    else
        ++mesaje;
}

Numarare RandSituatie::peColoana(const QString &coloana) const
{
    for (const auto &[nume, numarare] : peColoane)
        if (nume == coloana)
            return numarare;
    return {};
}

QList<Perioada> perioadeSituatie(const QList<ModulPerioada> &module, const QDateTime &acum)
{
    const QDate azi = acum.toLocalTime().date();
    QList<Perioada> out;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: on a Wednesday, addDays(1 - 3) goes back
    // two days to Monday, and on a Monday it adds nothing.
    out.append(Perioada(u"saptamana"_s, u"Săptămâna aceasta"_s, azi.addDays(1 - azi.dayOfWeek()), azi));
    out.append(Perioada(u"luna"_s, u"Luna aceasta"_s, QDate(azi.year(), azi.month(), 1), azi));
    for (const ModulPerioada &m : module)
        out.append(Perioada(u"modul"_s + QString::number(m.nr), u"Modulul "_s + QString::number(m.nr), m.start, m.stop));
    out.append(Perioada(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt));
    return out;
}

QStringList coloaneSituatie(const SituatieDate &date, const std::optional<Perioada> &perioada)
{
    QStringList out;
    for (const ObsSituatie &o : date.observatii) {
        if (perioada && !perioada->contine(o.data))
            continue;
        const QString c = o.coloana();
        if (!out.contains(c))
            out.append(c);
    }
    // Names that compare equal keep the order in which they were first met.
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return comparaNumeRo(a, b) < 0; });
    return out;
}

QList<RandSituatie> agregaSituatie(const SituatieDate &date, const FiltruSituatie &filtru)
{
    QList<RandSituatie> randuri;
    // Maps a pupil's cnp to a position in `randuri`. The positions hold only while no row is
    // removed or moved, which is why filtering and sorting wait until all observations are
    // distributed.
    QHash<QString, qsizetype> index;
    for (const ObsElev &e : date.elevi) {
        RandSituatie r;
        r.elev = e;
        // A pupil listed twice: the later record, in the earlier place.
        if (const auto it = index.constFind(e.cnp); it != index.constEnd()) {
            randuri[*it] = r;
        } else {
            index.insert(e.cnp, randuri.size());
            randuri.append(r);
        }
    }
    for (const ObsSituatie &o : date.observatii) {
        const auto it = index.constFind(o.cnpDestinatar);
        // Observations addressed to someone outside the pupil list are dropped without an error.
        if (it == index.constEnd() || !filtru.perioada.contine(o.data))
            continue;
        const QString coloana = o.coloana();
        if (filtru.coloana && coloana != *filtru.coloana)
            continue;
        RandSituatie &r = randuri[*it];
        // Counted before the type filter, so the threshold and the sort still work when another
        // type is shown: with the type "pozitiv", a pupil with 3 negatives has `negative` 3 but
        // total.negative 0.
        if (o.tip == u"negativ"_s)
            ++r.negative;
        if (filtru.tip != u"toate"_s && filtru.tip != o.tip)
            continue;
        // The total, the column counters and the list are all filled past the same tests, so
        // total.total() matches the size of `observatii`.
        r.total.adauga(o);
        auto col = std::find_if(r.peColoane.begin(), r.peColoane.end(), [&](const auto &p) { return p.first == coloana; });
        // insert() may move the list's storage, so `col` has to take the iterator it returns.
        if (col == r.peColoane.end())
            col = r.peColoane.insert(r.peColoane.end(), {coloana, Numarare()});
        col->second.adauga(o);
        r.observatii.append(o);
    }
    // A minimum of 2 keeps pupils with 2 or more negatives; 0 keeps every listed pupil, even one
    // without observations.
    randuri.removeIf([&](const RandSituatie &r) { return r.negative < filtru.minimNegative; });
    for (RandSituatie &r : randuri)
        std::stable_sort(r.observatii.begin(), r.observatii.end(), [](const ObsSituatie &a, const ObsSituatie &b) {
            // Undated observations count as the earliest moment: last, newest first.
            if (!a.data || !b.data)
                return a.data.has_value() && !b.data.has_value();
            // Equal moments compare false both ways, so the stable sort leaves them in the order
            // of the data.
            return *a.data > *b.data;
        });
    // Pupils with the same number of negatives stay in the order of the data.
    if (filtru.sortareNegative)
        std::stable_sort(randuri.begin(), randuri.end(),
                         [](const RandSituatie &a, const RandSituatie &b) { return a.negative > b.negative; });
    return randuri;
}
