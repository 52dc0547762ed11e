/*
 * Turns the server's JSON records into what two administration tabs show and send: dates, state
 * labels, colours, sums, filters, row orders and file names. The tabs work on positions in the
 * loaded list: a search picks positions, a filter drops some, a stable sort orders the rest, and
 * the records themselves stay where they are. IndexRanduri carries that path and keeps the folded
 * texts and sort keys it has already made, so it belongs to one set of rows and a reload needs a
 * new index. The mail and app namespaces add their own columns, searched fields and per-row lists,
 * which run parallel to the rows.
 */
#include "core/administrare/admin_rapoarte_logic.h"

#include "core/format_ro.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace admin_rapoarte {
namespace {

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. A value beyond int becomes 0
// and is not clamped, because casting it would be undefined.
int intTrunchiatRapoarte(double d)
{
    if (!std::isfinite(d))
        return 0;
    // Truncated before the range test, so 2147483647.5 still fits as INT_MAX.
    d = std::trunc(d);
    return d < INT_MIN || d > INT_MAX ? 0 : static_cast<int>(d);
}

// Without repeats, highest first.
QList<int> descrescatorUnic(QList<int> ani)
{
    std::sort(ani.begin(), ani.end(), std::greater<int>());
    // std::unique drops only neighbouring repeats, which is why the sort comes first: 2023, 2024,
    // 2023 becomes 2024, 2023.
    ani.erase(std::unique(ani.begin(), ani.end()), ani.end());
    return ani;
}

// Appends `text` folded as pliazaRo folds it, without its copies: the Latin letters (whose
// lower case is one letter, İ aside) a letter at a time, any other text through pliazaRo.
// A thousand rows are folded for an order's keys and at a search's first key.
void adaugaPliat(QString &out, const QString &text)
{
    // One such character sends the whole text through pliazaRo, since the loop below can write
    // only one character for each it reads.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x250 || c.unicode() == 0x130; })) {
        out += pliazaRo(text);
        return;
    }
    const qsizetype n = out.size();
    // Grown once by the text's own length. Every path through the loop must write exactly one
    // character, or the end of `out` would hold unset characters or be overrun.
    out.resize(n + text.size());
    QChar *d = out.data() + n;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *d++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
            continue;
        }
        // Lowered first, so one case serves both letter sizes. The comma and cedilla forms of s
        // and t fold alike, so a name typed with either is found by the other.
        switch (char16_t(c.toLower().unicode())) {
        case u'ă':
        case u'â': *d++ = u'a'; break;
        case u'î': *d++ = u'i'; break;
        case u'ș':
        case u'ş': *d++ = u's'; break;
        case u'ț':
        case u'ţ': *d++ = u't'; break;
        default: *d++ = c.toLower(); break;
        }
    }
}

QString pliat(const QString &text)
{
    QString out;
    adaugaPliat(out, text);
    return out;
}

// The searched keys by their Latin-1 names, which the row reader takes.
QList<QByteArray> cheiLatin1(const QStringList &chei)
{
    QList<QByteArray> out;
    out.reserve(chei.size());
    for (const QString &c : chei)
        out.append(c.toLatin1());
    return out;
}

// The record's keys joined and folded.
QString pliatePentruCautare(const QJsonObject &record, const QList<QByteArray> &chei)
{
    // The blank put between fields keeps the end of one from running into the start of the next,
    // so "ana" and "bob" do not match "nab". A query that has the blank itself, such as "ana bob",
    // can still span two neighbouring fields, which makes the order of the keys matter.
    const json::CampuriRand campuri(record);
    QString out;
    for (qsizetype i = 0; i < chei.size(); ++i) {
        if (i > 0)
            out += u' ';
        adaugaPliat(out, campuri.text(QLatin1StringView(chei[i])));
    }
    return out;
}

// Whether the record's keys, joined and folded, hold the query already folded and trimmed.
bool potrivestePliat(const QJsonObject &record, const QList<QByteArray> &chei, const QString &query)
{
    // An empty query accepts the record before anything is folded.
    return query.isEmpty() || pliatePentruCautare(record, chei).contains(query);
}

QList<int> cautaPozitii(const QList<QJsonObject> &lista, const QStringList &chei, const QString &cautare)
{
    // The query and the key names are converted once, ahead of the loop. The positions come out
    // ascending, so the view keeps the order of the loaded list.
    const QString query = pliazaRo(cautare).trimmed();
    const QList<QByteArray> latin1 = cheiLatin1(chei);
    QList<int> out;
    for (int i = 0; i < lista.size(); ++i)
        if (potrivestePliat(lista[i], latin1, query))
            out.append(i);
    return out;
}

// The rows' keys for a column: the class, a blank and the folded name for the class (the order a
// tab opens in), read through one set of keys; any other a row at a time by `cheie`.
QList<CheieRand> cheiRanduri(const QList<QJsonObject> &randuri, const QString &coloana, bool peClasa,
                             CheieRand (*cheie)(const QJsonObject &, const QString &))
{
    QList<CheieRand> out;
    out.reserve(randuri.size());
    // `cheie` is called only on this branch, so callers that pass true for `peClasa` may pass a
    // null pointer.
    if (!peClasa) {
        for (const QJsonObject &r : randuri)
            out.append(cheie(r, coloana));
        return out;
    }
    // The order here fixes the indexes used below: 0 is the class, 1 the name.
    const json::CheiRand chei{"clasa"_L1, "nume"_L1};
    for (const QJsonObject &r : randuri) {
        const json::CampuriRand campuri(r);
        const QString clasa = campuri.text(chei, 0);
        const QString nume = campuri.text(chei, 1);
        QString text;
        text.reserve(clasa.size() + 1 + nume.size());
        // The class goes in as it is and only the name is folded: "9 A" with "Ștefan" gives "9 A
        // stefan". The comparison is by characters, so "10 A" comes before "9 A".
        text += clasa;
        text += u' ';
        adaugaPliat(text, nume);
        out.append({0, std::move(text)});
    }
    return out;
}

} // namespace

namespace {

// A whole number of a member read in place (without the copy value() makes of it) or of a value.
template<typename Valoare>
int intDinMembru(const Valoare &v)
{
    // Numeric text counts as a number: " 12.7 " gives 12. Text that does not parse, and any other
    // type, gives 0.
    switch (v.type()) {
    case QJsonValue::Double: return intTrunchiatRapoarte(v.toDouble());
    case QJsonValue::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? intTrunchiatRapoarte(d) : 0;
    }
    default: return 0;
    }
}

} // namespace

int _n(const QJsonObject &record, QStringView key)
{
    const auto it = record.constFind(key);
    return it == record.constEnd() ? 0 : intDinMembru(*it);
}

namespace {

// The server's text of a moment, trimmed, with "T" between its day and its time.
QString textMoment(const QJsonValue &value)
{
    QString text = json::isAbsent(value) ? QString() : json::textForm(value).trimmed();
    // Searched after the trim, so the blank found is the one between day and time: "2024-09-01
    // 08:30:00" becomes "2024-09-01T08:30:00". Only the first blank is replaced.
    const qsizetype blanc = text.indexOf(u' ');
    if (blanc >= 0)
        text[blanc] = u'T';
    return text;
}

std::optional<QDateTime> momentDin(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

std::optional<QDateTime> dataServer(const QJsonValue &value)
{
    return momentDin(textMoment(value));
}

std::optional<QDate> ziServer(const QJsonValue &value)
{
    const QString text = textMoment(value);
    // A day, or a day and a time of the hours 0-23, is its own day: read by hand, without the
    // clock's zone that a moment is made in. A paint reads one for every row in sight.
    if (const QDate zi = format_ro::ziIsoCuOra(text); zi.isValid())
        return zi;
    // What the quick reading refuses gets the full parse. Hour 24 is such a case: Qt reads it as
    // midnight at the start of the next day, so the day differs from the one written.
    const std::optional<QDateTime> m = momentDin(text);
    return m ? std::optional<QDate>(m->date()) : std::nullopt;
}

QString _ymd(QDate zi)
{
    return zi.toString(u"yyyy-MM-dd"_s);
}

QString _ro(QDate zi)
{
    return format_ro::data(zi);
}

QString _dataOra(const QJsonValue &value)
{
    // Seconds are dropped and the hour runs 00-23. A value that does not read gives an empty text,
    // which linieRetur relies on to leave the date out.
    const auto moment = dataServer(value);
    return moment ? _ro(moment->date()) + u' ' + moment->time().toString(u"HH:mm"_s) : QString();
}

QString _data(const QJsonValue &value)
{
    const auto zi = ziServer(value);
    return zi ? _ro(*zi) : QString();
}

namespace {

QString acumZiRapoarte(QDate zi, QDate azi)
{
    // Counts calendar days, not hours: the 1st seen from the 4th is "acum 3 zile". A day after
    // `azi` gives a negative count and also reads as "azi".
    const qint64 zile = zi.daysTo(azi);
    if (zile <= 0)
        return u"azi"_s;
    if (zile == 1)
        return u"ieri"_s;
    return u"acum "_s + QString::number(zile) + u" zile"_s;
}

} // namespace

QString _acum(const QJsonValue &value, QDate azi)
{
    const auto zi = ziServer(value);
    return zi ? acumZiRapoarte(*zi, azi) : QString();
}

QString cuXlsx(const QString &cale)
{
    return cale.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? cale : cale + u".xlsx"_s;
}

bool potriveste(const QJsonObject &record, const QStringList &chei, const QString &cautare)
{
    // Folds the query and converts the keys at every call. For whole lists cautaPozitii and
    // IndexRanduri do that once.
    return potrivestePliat(record, cheiLatin1(chei), pliazaRo(cautare).trimmed());
}

// Only stores its arguments. Folding waits for the first search and each column's keys for the
// first sort by it.
IndexRanduri::IndexRanduri(const QList<QJsonObject> &randuri, const QStringList &cautate, Chei chei)
    : m_randuri(randuri), m_cautate(cautate), m_faChei(std::move(chei))
{
}

QList<int> IndexRanduri::cauta(const QString &cautare) const
{
    const QString query = pliazaRo(cautare).trimmed();
    QList<int> out;
    out.reserve(m_randuri.size());
    // An empty query takes every row and leaves the folded texts unmade, so opening a tab without
    // a search costs no folding.
    if (query.isEmpty()) {
        for (int i = 0; i < m_randuri.size(); ++i)
            out.append(i);
        return out;
    }
    // Folded at the first search, not when the rows land.
    if (m_pliate.size() != m_randuri.size()) {
        m_pliate.clear();
        m_pliate.reserve(m_randuri.size());
        const QList<QByteArray> chei = cheiLatin1(m_cautate);
        for (const QJsonObject &r : m_randuri)
            m_pliate.append(pliatePentruCautare(r, chei));
    }
    for (int i = 0; i < m_pliate.size(); ++i)
        if (m_pliate[i].contains(query))
            out.append(i);
    return out;
}

QList<int> IndexRanduri::sorteaza(const QList<int> &pozitii, const QString &coloana, bool descrescator) const
{
    // Keys are made for all rows, not just those in `pozitii`, because they are looked up by row
    // position and must serve later searches too.
    auto it = m_chei.find(coloana);
    if (it == m_chei.end())   // an index made empty has no key maker
        it = m_chei.insert(coloana, m_randuri.isEmpty() ? QList<CheieRand>() : m_faChei(m_randuri, coloana));
    const QList<CheieRand> &chei = *it;
    QList<int> out = pozitii;
    // Descending swaps the operands and does not reverse the result, so rows with equal keys keep
    // their incoming order in both directions.
    std::stable_sort(out.begin(), out.end(), [&chei, descrescator](int a, int b) {
        return descrescator ? chei[b] < chei[a] : chei[a] < chei[b];
    });
    return out;
}

// ---------------------------------------------------------------- e-mail log
namespace mail {

const QString kSortNume = u"nume"_s;
const QString kSortClasa = u"clasa"_s;
const QString kSortTrimise = u"trimise"_s;
const QString kSortNetrimise = u"netrimise"_s;
const QString kSortUltima = u"ultima"_s;
const QString kSortModificari = u"modificari"_s;

int _anScolarAzi(QDate azi)
{
    // A school year goes by the year it starts in: 31 August 2024 still gives 2023, 1 September
    // 2024 gives 2024.
    return azi.month() >= 9 ? azi.year() : azi.year() - 1;
}

QList<int> _aniScolari(QDate azi, const QList<QJsonObject> &ani)
{
    // Today's school year goes in first, so the result is never empty, even without records.
    QList<int> out{_anScolarAzi(azi)};
    for (const QJsonObject &an : ani) {
        const QJsonValue v = an.value(u"an"_s);
        bool ok = false;
        int y = 0;
        if (v.isDouble()) {
            // A number with a fraction is refused, not truncated, and text must be a plain whole
            // number. A number too large for int turns into 0 and fails the test against 2000
            // below.
            ok = std::floor(v.toDouble()) == v.toDouble();
            y = ok ? intTrunchiatRapoarte(v.toDouble()) : 0;
        } else if (v.isString()) {
            y = v.toString().trimmed().toInt(&ok);
        }
        if (ok && y > 2000)
            out.append(y);
    }
    return descrescatorUnic(out);
}

QList<int> _aniCalendaristici(QDate azi, const QList<int> &aniScolari)
{
    QList<int> out{azi.year()};
    for (int y : aniScolari) {
        out.append(y);
        // A school year touches two calendar years, and the second is offered only once it has
        // begun. In October 2024, the school years 2024 and 2023 give 2024 and 2023, without 2025.
        if (y + 1 <= azi.year())
            out.append(y + 1);
    }
    return descrescatorUnic(out);
}

std::pair<QDate, QDate> _interval(const Perioada &perioada, const QDateTime &acum)
{
    // "sc:2024" gives 1 September 2024 to 31 August 2025, "cal:2024" the whole of 2024, and both
    // ignore `de` and `pana`. A year that does not parse falls through to the picked ends.
    const QString &v = perioada.valoare;
    bool ok = false;
    if (v.startsWith(u"sc:"_s)) {
        const int y = v.mid(3).toInt(&ok);
        if (ok)
            return {QDate(y, 9, 1), QDate(y + 1, 8, 31)};
    } else if (v.startsWith(u"cal:"_s)) {
        const int y = v.mid(4).toInt(&ok);
        if (ok)
            return {QDate(y, 1, 1), QDate(y, 12, 31)};
    }
    // 2592000 seconds are 30 days of 86400. Each end falls back separately, so a period with only
    // `de` still runs up to today.
    return {perioada.de.value_or(acum.addSecs(-2592000).date()), perioada.pana.value_or(acum.date())};
}

QList<Optiune> optiuniPerioada(const QList<int> &aniScolari, const QList<int> &aniCalendaristici,
                               const Perioada &perioada)
{
    QList<Optiune> out;
    // The values written here are the ones _interval takes apart, so the prefixes must stay the
    // same in both. For 2024 the text shows 2024-2025 and the value is "sc:2024".
    for (int y : aniScolari)
        out.append({u"An școlar "_s + QString::number(y) + u'-' + QString::number(y + 1) + u" · sept.–aug."_s,
                    u"sc:"_s + QString::number(y)});
    for (int c : aniCalendaristici)
        out.append({u"An calendaristic "_s + QString::number(c) + u" · ian.–dec."_s, u"cal:"_s + QString::number(c)});
    // The dates appear only when both ends are picked. The value stays "int", which has neither
    // prefix and so leads _interval to the ends.
    const bool ales = perioada.de && perioada.pana;
    out.append({ales ? u"Interval: "_s + _ro(*perioada.de) + u" – "_s + _ro(*perioada.pana) : u"Interval ales…"_s,
                u"int"_s});
    return out;
}

net::Query _filtre(const Filtru &filtru, const QDateTime &acum)
{
    const auto [de, pana] = _interval(filtru.perioada, acum);
    // The whole unit takes precedence over a chosen class and sends 0, as does having no class
    // chosen. `cnp` is sent whenever it is set, `stare` only when it is not empty.
    net::Query q{{u"id_an_scolar"_s, filtru.idAn},
                 {u"de_la"_s, _ymd(de)},
                 {u"pana_la"_s, _ymd(pana)},
                 {u"id_clasa"_s, filtru.toataUnitatea ? 0 : filtru.idClasa.value_or(0)}};
    if (filtru.cnp)
        q.set({u"cnp"_s, *filtru.cnp});
    if (!filtru.stare.isEmpty())
        q.set({u"stare"_s, filtru.stare});
    return q;
}

QString etichetaStare(int cod)
{
    // Code 3 has no text of its own and shares the default with unknown codes.
    switch (cod) {
    case 0: return u"În așteptare"_s;
    case 1: return u"Trimis"_s;
    case 2: return u"Netrimis (eroare)"_s;
    case 4: return u"Returnat: adresa nu există"_s;
    case 5: return u"Returnat: nelivrat"_s;
    default: return u"Netrimis"_s;
    }
}

QColor culoareStare(int cod)
{
    // Failed, returned and unknown codes share one red. The three colours are also written out in
    // _chip, so a change belongs in both.
    switch (cod) {
    case 0: return QColor(0xFF, 0x8F, 0x00);
    case 1: return QColor(0x2E, 0x7D, 0x32);
    default: return QColor(0xB7, 0x1C, 0x1C);
    }
}

int codStare(const QJsonObject &email)
{
    // A record without the member gives 0, which etichetaStare shows as waiting.
    return _n(email, u"trimis");
}

namespace {

// Only an absent, null or empty text is no address: any other value reads as some text.
template<typename Valoare>
bool faraAdresaIn(const Valoare &email)
{
    switch (email.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return true;
    // Nothing is trimmed, so a text of blanks counts as an address.
    case QJsonValue::String: return email.toString().isEmpty();
    default: return false;
    }
}

} // namespace

bool faraAdresa(const QJsonObject &elev)
{
    // The missing key is handled here, as there is no member to pass on. adunaElev applies the
    // same rule, so the filter and the count of pupils agree.
    const auto it = elev.constFind(QLatin1StringView("email"));
    return it == elev.constEnd() || faraAdresaIn(*it);
}

int netrimiseElev(const QJsonObject &elev)
{
    // Failed and returned e-mails together. The sums keep them apart, so the column sorted by this
    // figure can exceed a pupil's share of the "Netrimise" label.
    return _n(elev, u"t2") + _n(elev, u"t3") + _n(elev, u"t4") + _n(elev, u"t5");
}

namespace {

// What the sums read of each pupil: the counts of the e-mails by state, then the address.
json::CheiRand cheiSume()
{
    // adunaElev reads these by position, 0 to 7, so a key moved or inserted here shifts its sums.
    return json::CheiRand{"t0"_L1, "t1"_L1, "t2"_L1, "t3"_L1, "t4"_L1, "t5"_L1, "fara_adresa"_L1, "email"_L1};
}

// Adds a pupil's e-mails to the sums; whether the pupil has no address.
bool adunaElev(Sume &s, const QJsonObject &e, const json::CheiRand &chei)
{
    const json::CampuriRand campuri(e);
    // An absent count adds 0. A pupil with t1 = 3, t2 = 1 and t4 = 2 adds 3 to `trimise`, 1 to
    // `netrimise` and 2 to `returnate`. `elevi` is left alone, and the callers set it from the
    // list's size.
    const auto n = [&](qsizetype i) {
        const std::optional<QJsonValueConstRef> v = campuri.membru(chei, i);
        return v ? intDinMembru(*v) : 0;
    };
    s.asteptare += n(0);
    s.trimise += n(1);
    s.netrimise += n(2) + n(3);
    s.returnate += n(4) + n(5);
    s.faraAdresaMail += n(6);
    const std::optional<QJsonValueConstRef> email = campuri.membru(chei, 7);
    const bool fara = !email || faraAdresaIn(*email);
    // Counts pupils, while `faraAdresaMail` above adds up a count held by each record.
    s.eleviFaraAdresa += fara ? 1 : 0;
    return fara;
}

} // namespace

Sume sume(const QList<QJsonObject> &elevi)
{
    Sume s;
    const json::CheiRand chei = cheiSume();
    for (const QJsonObject &e : elevi)
        adunaElev(s, e, chei);
    s.elevi = static_cast<int>(elevi.size());
    return s;
}

QList<Eticheta> _chip(const Sume &s)
{
    const QColor gri(0x60, 0x7D, 0x8B);
    const QColor rosu(0xB7, 0x1C, 0x1C);
    QList<Eticheta> out;
    // The total adds the four states only. `faraAdresaMail` appears inside the "Netrimise" label
    // and is not added again: 10 sent, 2 failed, 1 returned and 3 waiting make 16.
    out.append({u"Emailuri: "_s + QString::number(s.trimise + s.netrimise + s.returnate + s.asteptare), gri});
    out.append({u"Trimise: "_s + QString::number(s.trimise), QColor(0x2E, 0x7D, 0x32)});
    QString netrimise = u"Netrimise: "_s + QString::number(s.netrimise);
    if (s.faraAdresaMail >= 1)
        netrimise += u" (fără adresă: "_s + QString::number(s.faraAdresaMail) + u')';
    out.append({netrimise, rosu});
    // The returned and waiting labels disappear at zero, while the others are always present.
    if (s.returnate > 0)
        out.append({u"Returnate: "_s + QString::number(s.returnate), rosu});
    if (s.asteptare > 0)
        out.append({u"În așteptare: "_s + QString::number(s.asteptare), QColor(0xFF, 0x8F, 0x00)});
    out.append({u"Elevi: "_s + QString::number(s.elevi) + u" · fără adresă: "_s + QString::number(s.eleviFaraAdresa),
                gri});
    return out;
}

namespace {

CheieRand cheieMail(const QJsonObject &r, const QString &coloana)
{
    if (coloana == kSortNume)
        return {0, pliat(json::CampuriRand(r).text("nume"_L1))};
    if (coloana == kSortTrimise)
        return {_n(r, u"t1"), {}};
    if (coloana == kSortNetrimise)
        return {netrimiseElev(r), {}};
    // Compared as text, which follows time as long as the stamps are written year first in one
    // form.
    if (coloana == kSortUltima)
        return {0, json::text(r, u"ultima")};
    if (coloana == kSortModificari)
        return {_n(r, u"modificari"), {}};
    // The class column and any unknown one end here. With true for `peClasa` the null key maker is
    // never called, and the one row gives one key.
    return cheiRanduri({r}, coloana, true, nullptr).constFirst();
}

QList<CheieRand> cheiMail(const QList<QJsonObject> &randuri, const QString &coloana)
{
    // These names must match the columns cheieMail handles itself. One added there alone would
    // make `inainte` order by it while a whole list still went by class and name.
    const bool peClasa = coloana != kSortNume && coloana != kSortTrimise && coloana != kSortNetrimise
                         && coloana != kSortUltima && coloana != kSortModificari;
    return cheiRanduri(randuri, coloana, peClasa, cheieMail);
}

} // namespace

bool inainte(const QJsonObject &a, const QJsonObject &b, const QString &coloana)
{
    return cheieMail(a, coloana) < cheieMail(b, coloana);
}

bool descrescatorLaPrimulClic(const QString &coloana)
{
    // Class and name start ascending, every other column with its highest or latest value first.
    return coloana != kSortClasa && coloana != kSortNume;
}

IndexElevi indexElevi(const QList<QJsonObject> &elevi)
{
    IndexElevi x{IndexRanduri(elevi, {u"nume"_s, u"cnp"_s, u"email"_s, u"clasa"_s}, cheiMail), {}, {}};
    x.faraAdresa.reserve(elevi.size());
    const json::CheiRand chei = cheiSume();
    // One pass fills both the sums and the flags, with one flag for each row at the row's
    // position. peElevi looks them up by that position.
    for (const QJsonObject &e : elevi)
        x.faraAdresa.append(adunaElev(x.sume, e, chei));
    x.sume.elevi = static_cast<int>(elevi.size());
    return x;
}

QList<int> peElevi(const IndexElevi &index, const QString &cautare, bool doarFaraAdresa, const QString &coloana,
                   bool descrescator)
{
    // Filtering comes before sorting, so fewer rows are sorted. The flags are read by position in
    // the loaded list, not by place in the result.
    QList<int> pozitii = index.randuri.cauta(cautare);
    if (doarFaraAdresa)
        pozitii.removeIf([&index](int i) { return !index.faraAdresa[i]; });
    return index.randuri.sorteaza(pozitii, coloana, descrescator);
}

QList<int> peElevi(const QList<QJsonObject> &elevi, const QString &cautare, bool doarFaraAdresa,
                   const QString &coloana, bool descrescator)
{
    // Builds an index for this one call, so nothing is kept for the next. A view that searches
    // repeatedly should hold the index and use the other overload.
    return peElevi(indexElevi(elevi), cautare, doarFaraAdresa, coloana, descrescator);
}

QList<int> emailuri(const QList<QJsonObject> &emailuri, const QString &cautare)
{
    return cautaPozitii(emailuri, {u"nume"_s, u"cnp"_s, u"mail"_s, u"mesaj"_s, u"clasa"_s}, cautare);
}

QList<int> modificari(const QList<QJsonObject> &modificari, const QString &cautare)
{
    return cautaPozitii(modificari,
                        {u"nume"_s, u"cnp"_s, u"camp_eticheta"_s, u"veche"_s, u"noua"_s, u"autor"_s, u"clasa"_s},
                        cautare);
}

QString linieRetur(const QJsonObject &email)
{
    // The reason alone decides whether there is a line. With a readable date it is "Returnat la
    // 05.09.2024 08:30: motiv", without one "Returnat: motiv".
    const QString motiv = json::text(email, u"retur_motiv").trimmed();
    if (motiv.isEmpty())
        return {};
    QString linie = u"Returnat"_s;
    const QString cand = _dataOra(email.value(u"retur_data"_s));
    if (!cand.isEmpty())
        linie += u" la "_s + cand;
    return linie + u": "_s + motiv;
}

QString numeFisier(QDate de, QDate pana, bool elevAles, bool toataUnitatea)
{
    // A chosen pupil takes precedence over the whole unit in the name.
    const QString cuvant = elevAles ? u"elev"_s : toataUnitatea ? u"unitate"_s : u"clasa"_s;
    return u"Emailuri_parinti_"_s + _ymd(de).remove(u'-') + u'_' + _ymd(pana).remove(u'-') + u'_' + cuvant
           + u".xlsx"_s;
}

} // namespace mail

// ---------------------------------------------------------------- pupil-app use
namespace app {

// The order is also the ascending order of the "stare" column, because cheieAplicatie sorts by the
// index in this list.
const QStringList kCoduri{u"activ"_s, u"inactiv"_s, u"cont"_s, u"neactivat"_s, u"fara_cont"_s};

QColor _culoare(const QString &cod)
{
    if (cod == u"activ")
        return QColor(0x2E, 0x7D, 0x32);
    if (cod == u"inactiv")
        return QColor(0xFF, 0x8F, 0x00);
    if (cod == u"cont")
        return QColor(0x19, 0x76, 0xD2);
    if (cod == u"neactivat")
        return QColor(0xB7, 0x1C, 0x1C);
    return QColor(0x60, 0x7D, 0x8B);
}

QString stare(const QJsonObject &elev)
{
    return json::CampuriRand(elev).text("stare"_L1);
}

QString _eticheta(const QHash<QString, QJsonObject> &stari, const QString &cod)
{
    const auto it = stari.constFind(cod);
    const QString eticheta = it == stari.cend() ? QString() : json::text(*it, u"eticheta");
    // An empty label counts as missing, so the code is shown and never a blank.
    return eticheta.isEmpty() ? cod : eticheta;
}

QHash<QString, QJsonObject> hartaStari(const QList<QJsonObject> &stari)
{
    QHash<QString, QJsonObject> out;
    for (const QJsonObject &s : stari) {
        const QJsonValue cod = s.value(u"cod"_s);
        // When a code repeats, the last record replaces the earlier ones. A record without a code
        // is kept under the empty text.
        out.insert(json::isAbsent(cod) ? QString() : json::textForm(cod), s);
    }
    return out;
}

int pragZile(const QJsonObject &data)
{
    const QJsonValue v = data.value(u"prag_zile"_s);
    // The default of 30 applies when the member is neither number nor text. Text that does not
    // parse goes through _n and gives 0.
    return v.isDouble() || v.isString() ? _n(data, u"prag_zile") : 30;
}

int numar(const QList<QJsonObject> &elevi, const QString &cod)
{
    return static_cast<int>(std::count_if(elevi.begin(), elevi.end(),
                                          [&cod](const QJsonObject &e) { return stare(e) == cod; }));
}

namespace {

int procentDin(int activi, qsizetype toti)
{
    // No pupils gives 0 and avoids dividing by zero. 100.0 keeps the division real: 1 of 8 is
    // 12.5, rounded to 13.
    return toti == 0 ? 0 : static_cast<int>(std::lround(activi * 100.0 / static_cast<double>(toti)));
}

} // namespace

int procentActivi(const QList<QJsonObject> &elevi)
{
    return procentDin(numar(elevi, u"activ"_s), elevi.size());
}

int IndexElevi::procentActivi() const
{
    return procentDin(numar(u"activ"_s), stari.size());
}

bool inClasa(const QJsonObject &elev, const QString &clasa)
{
    // Whole names are compared, so "19 A, 10 B" holds "10 B" but not "9 A", which a plain text
    // search would find.
    return json::text(elev, u"clasa").split(u", "_s).contains(clasa);
}

namespace {

CheieRand cheieAplicatie(const QJsonObject &e, const QString &coloana)
{
    if (coloana == u"nume")
        return {0, pliat(json::CampuriRand(e).text("nume"_L1))};
    if (coloana == u"stare")
        return {static_cast<int>(kCoduri.indexOf(stare(e))), {}};
    if (coloana == u"ultima")
        return {0, json::text(e, u"ultima_activitate")};
    return cheiRanduri({e}, coloana, true, nullptr).constFirst();
}

QList<CheieRand> cheiAplicatie(const QList<QJsonObject> &randuri, const QString &coloana)
{
    // The three names must match those cheieAplicatie handles, as any other column gets the class
    // and name order.
    return cheiRanduri(randuri, coloana, coloana != u"nume" && coloana != u"stare" && coloana != u"ultima",
                       cheieAplicatie);
}

} // namespace

bool inainte(const QJsonObject &a, const QJsonObject &b, const QString &coloana)
{
    return cheieAplicatie(a, coloana) < cheieAplicatie(b, coloana);
}

IndexElevi indexElevi(const QList<QJsonObject> &elevi)
{
    IndexElevi x{IndexRanduri(elevi, {u"nume"_s, u"cnp"_s, u"clasa"_s, u"telefon"_s, u"email"_s}, cheiAplicatie),
                 {}, {}};
    x.stari.reserve(elevi.size());
    const json::CheiRand chei{"stare"_L1};
    for (const QJsonObject &e : elevi) {
        // Appended for every row, so the list stays parallel to the rows. A code seen for the
        // first time starts its count from 0.
        x.stari.append(json::CampuriRand(e).text(chei, 0));
        ++x.numere[x.stari.last()];
    }
    return x;
}

QList<int> peElevi(const IndexElevi &index, const std::optional<QString> &clasa, const QSet<QString> &stari,
                   const QString &cautare, const QString &coloana, bool descrescator)
{
    QList<int> pozitii = index.randuri.cauta(cautare);
    pozitii.removeIf([&](int i) {
        // A row must pass both filters. An unset class or an empty set of states filters nothing,
        // so with neither given the search alone decides.
        return (clasa && !inClasa(index.randuri.record(i), *clasa)) || (!stari.isEmpty() && !stari.contains(index.stari[i]));
    });
    return index.randuri.sorteaza(pozitii, coloana, descrescator);
}

QList<int> peElevi(const QList<QJsonObject> &elevi, const std::optional<QString> &clasa,
                   const QSet<QString> &stari, const QString &cautare, const QString &coloana, bool descrescator)
{
    return peElevi(indexElevi(elevi), clasa, stari, cautare, coloana, descrescator);
}

QString tooltipStare(const QJsonObject &elev, const QHash<QString, QJsonObject> &stari)
{
    QStringList linii;
    const auto it = stari.constFind(stare(elev));
    if (it != stari.cend())
        linii.append(json::text(*it, u"explicatie"));
    // The password line appears only for a pupil with an account. Any figure other than 1 for
    // `parola_schimbata` reads as still the initial one.
    if (_n(elev, u"are_cont") == 1)
        linii.append(u"Parola: "_s + (_n(elev, u"parola_schimbata") == 1 ? u"schimbată"_s : u"cea inițială"_s));
    // The total is shown only when it says more than the active count: 1 active of 3 adds a line
    // with 3, while 2 of 2 adds none.
    if (_n(elev, u"telefoane_active") < _n(elev, u"telefoane"))
        linii.append(u"Telefoane înregistrate în total: "_s + QString::number(_n(elev, u"telefoane")));
    // An empty explanation would otherwise leave a blank line in the tooltip.
    linii.removeAll(QString());
    return linii.join(u'\n');
}

QString textUltima(const QJsonObject &elev, QDate azi)
{
    // Read once: a paint asks for it on every row in sight.
    const auto zi = ziServer(elev.value(u"ultima_activitate"_s));
    if (!zi)
        return {};
    // Both halves come from the same day, for example "01.09.2024 · acum 3 zile" seen on 4
    // September.
    return _ro(*zi) + u" · "_s + acumZiRapoarte(*zi, azi);
}

QString tooltipUltima(const QJsonObject &elev, QDate azi)
{
    QStringList linii;
    // The order here is the order of the lines. A date that is absent or does not read drops its
    // own line and leaves the others.
    const std::pair<const char16_t *, QString> date[] = {
        {u"ultima", u"Aplicația deschisă ultima dată: "_s},
        {u"ultima_logare_aplicatie", u"Ultima intrare din aplicație: "_s},
        {u"ultima_logare_web", u"Ultima intrare pe web: "_s},
    };
    for (const auto &[cheie, text] : date) {
        if (const auto zi = ziServer(elev.value(QStringView(cheie))))
            linii.append(text + _ro(*zi) + u" ("_s + acumZiRapoarte(*zi, azi) + u')');
    }
    if (_n(elev, u"nr_logari") > 0)
        linii.append(u"Intrări în cont din 6 oct. 2026: "_s + QString::number(_n(elev, u"nr_logari")));
    return linii.join(u'\n');
}

QString numeFisier(bool toataUnitatea)
{
    return toataUnitatea ? u"Aplicatia_elevi_unitate.xlsx"_s : u"Aplicatia_elevi_clasa.xlsx"_s;
}

} // namespace app

} // namespace admin_rapoarte
