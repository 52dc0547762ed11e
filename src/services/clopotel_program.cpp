// The bell's settings record, its copy of the calendar and the schedule worked out from them.
#include "services/clopotel_service.h"

#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A blank result marks a record tied to no structure. programAles and _intervaleAlese fall back on
// such records.
QString structuraDeClopotel(const QJsonObject &record)
{
    return json::text(record, u"structura").trimmed();
}

// A missing or unreadable shift counts as shift 1, the same default the settings use.
int schimbDeClopotel(const QJsonObject &record)
{
    return ClopotelService::_int(record.value(u"schimb"_s), 1);
}

// A list member of a calendar record: an array of objects, or nothing when it is not one.
std::optional<QList<QJsonObject>> listaObiecteClopotel(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> lista;
    for (const QJsonValue &item : value.toArray()) {
        // One item that is not an object rejects the whole list, so a caller never works with half
        // of it.
        if (!item.isObject())
            return std::nullopt;
        lista.append(item.toObject());
    }
    return lista;
}

// Compares dates as text, which gives calendar order because yyyy-MM-dd has fixed width with the
// year first. Both ends belong to the period: "2024-09-09" to "2024-10-25" contains each of those
// two days. A period lacking either end contains no day.
bool contineZiuaClopotel(const QJsonObject &perioada, const QString &zi)
{
    const QString start = json::text(perioada, u"start");
    const QString stop = json::text(perioada, u"stop");
    return !start.isEmpty() && !stop.isEmpty() && start <= zi && zi <= stop;
}

// Reading helpers of the settings record: a member of the wrong kind leaves the field alone.
void citesteTextClopotel(const QJsonObject &json, QStringView cheie, QString &camp, bool absentGoleste)
{
    const QJsonValue value = json.value(cheie);
    // With absentGoleste a missing member empties the field; without it the field keeps what it
    // had. A present value is taken in its text form.
    if (json::isAbsent(value)) {
        if (absentGoleste)
            camp.clear();
        return;
    }
    camp = json::textForm(value);
}

// A missing member sets the default. A number is cut to its whole part, so 2.9 becomes 2, while a
// text or a number outside the int range leaves the field as it was.
void citesteIntClopotel(const QJsonObject &json, QStringView cheie, int &camp, int implicit)
{
    const QJsonValue value = json.value(cheie);
    if (json::isAbsent(value))
        camp = implicit;
    else if (const auto n = ClopotelService::_trunchiat(value, INT_MIN, INT_MAX))
        camp = static_cast<int>(*n);
}

// A present number is held between 0 and 1, so 1.4 becomes 1.0. A missing member sets the default
// and any other kind changes nothing.
void citesteVolumClopotel(const QJsonObject &json, QStringView cheie, double &camp, double implicit)
{
    const QJsonValue value = json.value(cheie);
    if (json::isAbsent(value))
        camp = implicit;
    else if (value.isDouble())
        camp = std::clamp(value.toDouble(), 0.0, 1.0);
}

// Only a JSON true counts. A missing member, 1 or "true" all read as false, so a flag left out of
// the record is switched off.
bool esteTrueClopotel(const QJsonObject &json, QStringView cheie)
{
    const QJsonValue value = json.value(cheie);
    return value.isBool() && value.toBool();
}

} // namespace

// ---- formats and readings

QString ClopotelService::hhmm(int minut)
{
    // Minutes since midnight as two-digit hour and minute: 485 gives "08:05".
    return u"%1:%2"_s.arg(minut / 60, 2, 10, QChar(u'0')).arg(minut % 60, 2, 10, QChar(u'0'));
}

// The same form as the calendar's periods and setari.nuSunaData, which are compared with it as
// text. Changing it would break those comparisons.
QString ClopotelService::zi(const QDate &data)
{
    return data.toString(u"yyyy-MM-dd"_s);
}

// Minutes since midnight from H:MM or HH:MM: "8:05" gives 485. "8:5" does not match the pattern,
// and "24:00" matches but is refused by the hour limit.
std::optional<int> ClopotelService::_minute(const QString &text)
{
    static const QRegularExpression forma(u"^(\\d{1,2}):(\\d{2})$"_s);
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int ora = m.captured(1).toInt();
    const int minut = m.captured(2).toInt();
    if (ora > 23 || minut > 59)
        return std::nullopt;
    return ora * 60 + minut;
}

std::optional<qint64> ClopotelService::_trunchiat(const QJsonValue &value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = std::trunc(value.toDouble());
    // The range is tested before the cast, because converting a double that does not fit the
    // integer type is undefined behaviour.
    if (!std::isfinite(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// Goes through the text form, so the number 50 and the text "50" both give 50. Text such as "50
// min" gives the default.
int ClopotelService::_int(const QJsonValue &value, int implicit)
{
    bool ok = false;
    const int n = json::textForm(value).toInt(&ok, 10);
    return ok ? n : implicit;
}

// Accepts both kinds of separator, even mixed. With none, both searches give -1 and the whole path
// is returned; a path ending in a separator gives an empty name.
QString ClopotelService::numeFisier(const QString &path)
{
    const qsizetype taietura = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(taietura + 1);
}

// ---- settings record

void ClopotelService::_dinJson(const QJsonObject &json)
{
    // Updates the live settings in place, so a field that a reader leaves alone keeps its earlier
    // value. _laJson writes the same keys, and the two must be changed together.
    ClopotelSetari &s = setari;
    s.activ = esteTrueClopotel(json, u"activ");
    citesteTextClopotel(json, u"structura", s.structura, true);
    citesteIntClopotel(json, u"schimb", s.schimb, 1);
    // A missing sound keeps the current one, unlike the other text members, which are emptied.
    citesteTextClopotel(json, u"sunet_ora", s.sunetOra, false);
    citesteTextClopotel(json, u"sunet_pauza", s.sunetPauza, false);
    citesteTextClopotel(json, u"sunet_avertizare", s.sunetAvertizare, false);
    citesteIntClopotel(json, u"avertizare_min", s.avertizareMin, 2);
    s.avertizarePrimaOra = esteTrueClopotel(json, u"avertizare_prima_ora");
    citesteVolumClopotel(json, u"volum", s.volum, 1.0);
    citesteTextClopotel(json, u"nu_suna_data", s.nuSunaData, true);

    const QJsonValue corecturi = json.value(u"corecturi");
    if (json::isAbsent(corecturi)) {
        s.corecturi.clear();
    } else if (corecturi.isObject()) {
        const QJsonObject obiect = corecturi.toObject();
        // Corrections are taken all or none: one value that is not text keeps the earlier map
        // whole, so old and new corrections never mix.
        const bool toateText = std::all_of(obiect.begin(), obiect.end(), [](const QJsonValue &v) { return v.isString(); });
        if (toateText) {
            s.corecturi.clear();
            for (auto it = obiect.begin(); it != obiect.end(); ++it)
                s.corecturi.insert(it.key(), it.value().toString());
        }
    }

    s.muzicaActiv = esteTrueClopotel(json, u"muzica_activ");
    s.muzicaDoarPauzaMare = esteTrueClopotel(json, u"muzica_doar_pauza_mare");
    citesteVolumClopotel(json, u"muzica_volum", s.muzicaVolum, 0.6);
    citesteTextClopotel(json, u"muzica_folder", s.muzicaFolder, true);
    citesteTextClopotel(json, u"muzica_ultima", s.muzicaUltima, true);
    s.muzicaAmestecat = esteTrueClopotel(json, u"muzica_amestecat");

    // Missing empties the list and an array replaces it. A value of another kind leaves it
    // untouched.
    const QJsonValue redate = json.value(u"muzica_redate");
    if (json::isAbsent(redate)) {
        s.muzicaRedate.clear();
    } else if (redate.isArray()) {
        s.muzicaRedate.clear();
        for (const QJsonValue &item : redate.toArray())
            s.muzicaRedate.append(json::textForm(item));
    }
}

// The counterpart of _dinJson. Member order does not matter here, since _scrieSetari sets the
// order of the saved text.
QJsonObject ClopotelService::_laJson() const
{
    const ClopotelSetari &s = setari;
    QJsonObject corecturi;
    for (auto it = s.corecturi.begin(); it != s.corecturi.end(); ++it)
        corecturi.insert(it.key(), it.value());
    return QJsonObject{
        {u"activ"_s, s.activ},
        {u"structura"_s, s.structura},
        {u"schimb"_s, s.schimb},
        {u"sunet_ora"_s, s.sunetOra},
        {u"sunet_pauza"_s, s.sunetPauza},
        {u"sunet_avertizare"_s, s.sunetAvertizare},
        {u"avertizare_min"_s, s.avertizareMin},
        {u"avertizare_prima_ora"_s, s.avertizarePrimaOra},
        {u"volum"_s, s.volum},
        {u"nu_suna_data"_s, s.nuSunaData},
        {u"corecturi"_s, corecturi},
        {u"muzica_activ"_s, s.muzicaActiv},
        {u"muzica_doar_pauza_mare"_s, s.muzicaDoarPauzaMare},
        {u"muzica_volum"_s, s.muzicaVolum},
        {u"muzica_folder"_s, s.muzicaFolder},
        {u"muzica_ultima"_s, s.muzicaUltima},
        {u"muzica_amestecat"_s, s.muzicaAmestecat},
        {u"muzica_redate"_s, QJsonArray::fromStringList(s.muzicaRedate)},
    };
}

namespace {

// The record as text in the order of its members, the volumes as reals (Qt sorts the keys and
// writes a volume of 1.0 as 1).
QString textInOrdineClopotel(const QJsonObject &json, const QStringList &ordine, const QStringList &reale = {})
{
    JsonOrdonat record = JsonOrdonat::obiect();
    // Only the keys in ordine are written; a member of json not named there is silently dropped.
    for (const QString &cheie : ordine)
        record.set(cheie, reale.contains(cheie) ? JsonOrdonat::real(json.value(cheie).toDouble())
                                                : JsonOrdonat(json.value(cheie)));
    return QString::fromUtf8(record.scrie());
}

} // namespace

void ClopotelService::_scrieSetari()
{
    // A new setting has to be added here as well as in _laJson and _dinJson, or it will not be
    // saved. A volume must also be named in the list of reals below.
    static const QStringList ordine{
        u"activ"_s, u"structura"_s, u"schimb"_s, u"sunet_ora"_s, u"sunet_pauza"_s, u"sunet_avertizare"_s,
        u"avertizare_min"_s, u"avertizare_prima_ora"_s, u"volum"_s, u"nu_suna_data"_s, u"corecturi"_s,
        u"muzica_activ"_s, u"muzica_doar_pauza_mare"_s, u"muzica_volum"_s, u"muzica_folder"_s, u"muzica_ultima"_s,
        u"muzica_amestecat"_s, u"muzica_redate"_s};
    QSettings &store = _setari();
    store.setValue(kCheieSetari, textInOrdineClopotel(_laJson(), ordine, {u"volum"_s, u"muzica_volum"_s}));
    store.sync();
}

// ---- calendar

void ClopotelService::_calendarDinJson(const QJsonObject &json)
{
    // Each list is judged alone: one that is missing or faulty keeps its current content while the
    // others are replaced. actualizeazaCalendar is stricter and takes all or nothing.
    const std::pair<QStringView, QList<QJsonObject> *> liste[] = {
        {u"program", &m_program}, {u"module", &m_module}, {u"zile_libere", &m_zileLibere}, {u"interval_zile", &m_intervalZile}};
    for (const auto &[cheie, lista] : liste) {
        if (auto citita = listaObiecteClopotel(json.value(cheie)))
            *lista = std::move(*citita);
    }
    m_actualizatLa = json::text(json, u"actualizat_la");
}

QJsonObject ClopotelService::_calendarLaJson() const
{
    return QJsonObject{{u"program"_s, json::arrayOf(m_program)},
                       {u"module"_s, json::arrayOf(m_module)},
                       {u"zile_libere"_s, json::arrayOf(m_zileLibere)},
                       {u"interval_zile"_s, json::arrayOf(m_intervalZile)},
                       {u"actualizat_la"_s, m_actualizatLa}};
}

// Takes over a fresh calendar, stores it and announces it. The data is passed by value so that the
// coroutine owns its copy.
QCoro::Task<> ClopotelService::actualizeazaCalendar(QJsonObject data)
{
    // Read all four lists before replacing any: a faulty reply leaves memory and store as they were.
    QList<QJsonObject> citite[4];
    const QStringView chei[] = {u"program", u"module", u"zile_libere", u"interval_zile"};
    for (int i = 0; i < 4; ++i) {
        // A missing list is accepted and ends up empty, replacing the old one. A value that is
        // present but is not a list of objects raises the error.
        const QJsonValue value = data.value(chei[i]);
        if (json::isAbsent(value))
            continue;
        auto lista = listaObiecteClopotel(value);
        if (!lista)
            throw AppError(u"Programul primit nu se poate citi („"_s + chei[i].toString() + u"” nu este o listă)."_s);
        citite[i] = std::move(*lista);
    }
    m_program = std::move(citite[0]);
    m_module = std::move(citite[1]);
    m_zileLibere = std::move(citite[2]);
    m_intervalZile = std::move(citite[3]);
    m_actualizatLa = _acum().toString(u"dd.MM.yyyy HH:mm"_s);
    QSettings &store = _setari();
    static const QStringList ordine{u"program"_s, u"module"_s, u"zile_libere"_s, u"interval_zile"_s, u"actualizat_la"_s};
    store.setValue(kCheieCalendar, textInOrdineClopotel(_calendarLaJson(), ordine));
    store.sync();
    // Sent last, so a listener that reads the schedule already finds the new lists in memory and
    // in the store.
    Q_EMIT schimbat();
    co_return;
}

// ---- programme

std::optional<QJsonObject> ClopotelService::programAles() const
{
    // First choice: the programme of the chosen structure and shift. The first match wins if there
    // are several.
    for (const QJsonObject &p : m_program)
        if (structuraDeClopotel(p) == setari.structura && schimbDeClopotel(p) == setari.schimb)
            return p;
    // Otherwise a programme without a structure serves, but only for the same shift. A programme
    // of another structure is never borrowed.
    for (const QJsonObject &p : m_program)
        if (structuraDeClopotel(p).isEmpty() && schimbDeClopotel(p) == setari.schimb)
            return p;
    return std::nullopt;
}

// Day intervals of the chosen shift. The structure's own records replace those without a structure
// completely; the two sets are not merged.
QList<QJsonObject> ClopotelService::_intervaleAlese() const
{
    QList<QJsonObject> proprii;
    QList<QJsonObject> sediu;
    for (const QJsonObject &i : m_intervalZile) {
        if (schimbDeClopotel(i) != setari.schimb)
            continue;
        if (structuraDeClopotel(i) == setari.structura)
            proprii.append(i);
        // When the chosen structure is itself empty, a record lands in both lists. Only one list
        // is returned, so nothing is doubled.
        if (structuraDeClopotel(i).isEmpty())
            sediu.append(i);
    }
    return proprii.isEmpty() ? sediu : proprii;
}

// The distinct pairs of structure and shift found in the programmes, sorted. Two programmes for
// the same pair give one entry.
QList<VariantaClopotel> ClopotelService::variante() const
{
    QList<VariantaClopotel> lista;
    for (const QJsonObject &p : m_program) {
        const VariantaClopotel v{structuraDeClopotel(p), schimbDeClopotel(p)};
        if (!lista.contains(v))
            lista.append(v);
    }
    std::sort(lista.begin(), lista.end());
    return lista;
}

// The lesson after which the long break comes; 0 means there is none, or no programme was found.
int ClopotelService::pauzaMareDupaOra() const
{
    const auto program = programAles();
    return program ? _int(program->value(u"pauza_mare_dupa_ora"_s), 0) : 0;
}

// Works out the lessons by running a clock forward from the start time, adding a lesson and then a
// break at each step. Single bells can then be replaced by the corrections from the settings.
QList<OraClopotel> ClopotelService::ore() const
{
    const auto program = programAles();
    if (!program)
        return {};
    const QJsonObject &p = *program;
    QString oraStart = json::text(p, u"ora_start");
    if (json::isAbsent(p.value(u"ora_start"_s)))
        oraStart = u"08:00"_s;
    // The parts are read separately: an unreadable hour becomes 8 and an unreadable or missing
    // minute becomes 0. "7" therefore starts at 07:00.
    const QStringList bucati = oraStart.split(u':');
    bool ok = false;
    int ora = bucati.value(0).toInt(&ok, 10);
    if (!ok)
        ora = 8;
    int minut = bucati.size() > 1 ? bucati.at(1).toInt(&ok, 10) : 0;
    if (!ok)
        minut = 0;
    int curent = ora * 60 + minut;

    // Each default is applied first and the limits after it, so a stored lesson length of 90 is
    // used as 60 and a missing one as 50.
    const int durata = std::clamp(_int(p.value(u"durata_ora"_s), 50), 30, 60);
    const int pauza = std::clamp(_int(p.value(u"pauza_min"_s), 10), 0, 30);
    const int pauzaMareDupa = _int(p.value(u"pauza_mare_dupa_ora"_s), 0);
    const int pauzaMare = std::clamp(_int(p.value(u"pauza_mare_min"_s), 20), 0, 40);
    const int numar = std::clamp(_int(p.value(u"nr_ore_max"_s), 7), 4, 12);

    // Corrections are keyed by lesson and end: "o3s" is the start of lesson 3 and "o3f" its
    // finish. One that _minute cannot read is ignored and the calculated time stays.
    auto corectura = [this](int n, QChar capat) {
        const auto it = setari.corecturi.constFind(u"o"_s + QString::number(n) + capat);
        return it == setari.corecturi.cend() ? std::nullopt : _minute(*it);
    };
    QList<OraClopotel> lista;
    for (int n = 1; n <= numar; ++n) {
        OraClopotel o;
        // A correction changes this bell only and does not move the running clock. With 50-minute
        // lessons from 08:00 and 10-minute breaks, finishing lesson 1 at 08:45 still leaves lesson
        // 2 at 09:00.
        o.start = corectura(n, u's').value_or(curent);
        curent += durata;
        o.sfarsit = corectura(n, u'f').value_or(curent);
        lista.append(o);
        // The long break replaces the usual one and is not added to it. From 08:00 with lessons of
        // 50, breaks of 10 and a long break of 20 after lesson 3, lesson 4 starts at 11:10.
        curent += (pauzaMareDupa > 0 && pauzaMareDupa == n) ? pauzaMare : pauza;
    }
    return lista;
}

// The span from the earliest start to the latest stop among the day's intervals: 08:00-12:00 and
// 13:00-15:00 give 480 to 900, with the gap ignored. Days are numbered as in QDate, Monday being
// 1, so the default 0 matches none.
std::optional<IntervalZiClopotel> ClopotelService::intervalZi(int ziSaptamana) const
{
    std::optional<int> prima;
    std::optional<int> ultima;
    for (const QJsonObject &i : _intervaleAlese()) {
        if (_int(i.value(u"zi"_s), 0) != ziSaptamana)
            continue;
        const auto start = _minute(json::text(i, u"start"));
        const auto stop = _minute(json::text(i, u"stop"));
        if (!start || !stop)
            continue;
        prima = prima ? std::min(*prima, *start) : *start;
        ultima = ultima ? std::max(*ultima, *stop) : *stop;
    }
    // No readable interval, or a span without length, counts as a day without lessons.
    if (prima && ultima && *prima < *ultima)
        return IntervalZiClopotel{*prima, *ultima};
    return std::nullopt;
}

// The reason why the day stays silent, or nothing when the bells ring. The first test that applies
// gives the text, so a free day that falls on a Saturday is reported as a weekend.
std::optional<QString> ClopotelService::motivFaraSunet(const QDate &data) const
{
    if (data.dayOfWeek() >= 6)
        return u"weekend"_s;
    const QString cheie = zi(data);
    // The setting holds a single date, so the stop ends by itself when the day changes.
    if (setari.nuSunaData == cheie)
        return u"oprit pentru azi"_s;
    for (const QJsonObject &liber : m_zileLibere) {
        if (contineZiuaClopotel(liber, cheie)) {
            const QString motiv = json::text(liber, u"motiv");
            return motiv.isEmpty() ? u"zi liberă"_s : u"zi liberă — "_s + motiv;
        }
    }
    // A day outside all modules is a holiday. With no modules at all the test is skipped,
    // otherwise an empty calendar would silence every day.
    if (!m_module.isEmpty()
        && std::none_of(m_module.begin(), m_module.end(), [&](const QJsonObject &m) { return contineZiuaClopotel(m, cheie); }))
        return u"vacanță"_s;
    if (!programAles())
        return u"lipsește programul școlii"_s;
    // The timetable can silence a day only when there is one; without it the programme rings in
    // full.
    if (areOrar() && !intervalZi(data.dayOfWeek()))
        return u"nu sunt ore în orar în această zi"_s;
    return std::nullopt;
}

// The day's bells in time order. It starts from the same test that supplies the reason for
// silence, so a day with a reason has no events.
QList<EvenimentClopotel> ClopotelService::evenimente(const QDate &data) const
{
    if (motivFaraSunet(data))
        return {};
    const QList<OraClopotel> toate = ore();
    QList<std::pair<int, OraClopotel>> pastrate;   // (number in the programme, lesson)
    const auto span = areOrar() ? intervalZi(data.dayOfWeek()) : std::nullopt;
    for (int i = 0; i < toate.size(); ++i) {
        const OraClopotel &o = toate.at(i);
        // Keeps the lessons that overlap the day's span; touching an end is not enough. With a
        // span of 540 to 720, a lesson from 480 to 530 is dropped and one from 540 to 590 stays.
        if (span && !(o.start < span->ultima && o.sfarsit > span->prima))
            continue;
        // The number from the programme is kept, so if lesson 1 is dropped the first bell still
        // announces lesson 2.
        pastrate.append({i + 1, o});
    }

    QList<EvenimentClopotel> lista;
    const int w = setari.avertizareMin;
    for (int k = 0; k < pastrate.size(); ++k) {
        const auto &[n, o] = pastrate.at(k);
        const QString nr = QString::number(n);
        if (w > 0 && (k > 0 || setari.avertizarePrimaOra)) {
            // The warning must fall inside the break before the lesson. In a 10-minute break a
            // warning of 10 is left out, as it would coincide with the bell that ends the previous
            // lesson. The first lesson has no break before it, so 999 stands in as a wide gap.
            const int gol = k == 0 ? 999 : o.start - pastrate.at(k - 1).second.sfarsit;
            if (w < gol)
                lista.append({o.start - w, u"avertizare"_s,
                              u"Avertizare — ora "_s + nr + u" începe în "_s + QString::number(w) + u" min"_s});
        }
        lista.append({o.start, u"ora"_s, k == 0 ? u"Începe ora "_s + nr : u"Sfârșitul pauzei — începe ora "_s + nr});
        lista.append({o.sfarsit, u"pauza"_s,
                      k == pastrate.size() - 1 ? u"Sfârșitul ultimei ore"_s : u"Începe pauza după ora "_s + nr});
    }
    // Corrections can put times out of order, hence the sort. It must be stable: with a break of
    // 0, the end of one lesson and the start of the next share a minute and have to stay in that
    // order.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const EvenimentClopotel &a, const EvenimentClopotel &b) { return a.minut < b.minut; });
    return lista;
}

// Looks through today and the next 14 days and returns the first bell later than now. A longer
// silent stretch gives nothing.
std::optional<UrmatorulSunet> ClopotelService::urmatorul() const
{
    const QDateTime acum = _acum();
    for (int d = 0; d < 15; ++d) {
        const QDate data = acum.date().addDays(d);
        for (const EvenimentClopotel &e : evenimente(data)) {
            const QDateTime moment(data, QTime(e.minut / 60, e.minut % 60));
            // Strictly later, so a bell due at this very moment is passed over and the one after
            // it is returned.
            if (moment > acum)
                return UrmatorulSunet{moment, e.text};
        }
    }
    return std::nullopt;
}
