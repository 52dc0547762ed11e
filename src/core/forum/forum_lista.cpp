/*
 * Turns the loaded topics into list rows: the school and year test comes first, then the class
 * filter and the search, then the dates and the headings. temeFiltrateDin does the filtering and
 * its copying overloads wrap it; dateTeme prepares sort instants and labels, by which randuri
 * orders and groups. randuriCautate narrows rows already grouped, without sorting them again.
 * Filtered places and rows are pointers into the caller's topic list, so that list has to stay
 * alive and unchanged while they are used. Search texts and dates are kept by topic id, and a
 * topic without an entry still gets a row.
 */
#include "core/forum/forum_lista.h"

#include "platform/system/app_settings.h"

#include <QSet>
#include <QSettings>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace forum_lista {

namespace {

// A saved choice is found by these exact texts, so changing one makes that choice fall back to its
// default.
const QString kCheieAniTrecuti = u"forum_anii_trecuti"_s;
const QString kCheieFiltruClasa = u"forum_filtru_clasa"_s;
const QString kCheieOrdonare = u"forum_ordonare"_s;

bool dinScoalaForum(const ForumTema &tema, std::optional<int> scoala)
{
    return !scoala || tema.idUnitSc == *scoala;
}

QString faraNimicForum(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

SetariForum citesteSetari()
{
    QSettings &s = platform::appSettings();
    SetariForum setari;
    setari.aniTrecuti = s.value(kCheieAniTrecuti, false).toBool();
    bool ok = false;
    const int clasa = s.value(kCheieFiltruClasa).toInt(&ok);
    // A missing or non-numeric value leaves `ok` false, and scrieSetari writes 0 for no filter;
    // both leave the class filter unset.
    if (ok && clasa >= 1)
        setari.filtruClasa = clasa;
    const QVariant ordonare = s.value(kCheieOrdonare);
    // The stored text is not checked here. Whatever differs from kOrdonareCreare works as the
    // activity order in the functions below.
    if (ordonare.isValid())
        setari.ordonare = ordonare.toString();
    return setari;
}

void scrieSetari(const SetariForum &setari)
{
    QSettings &s = platform::appSettings();
    s.setValue(kCheieAniTrecuti, setari.aniTrecuti);
    // Writing 0 rather than skipping the key overwrites a class saved earlier, so that clearing
    // the filter lasts.
    s.setValue(kCheieFiltruClasa, setari.filtruClasa.value_or(0));
    s.setValue(kCheieOrdonare, setari.ordonare);
}

namespace {

// With 2025 as the current year, aniTrecuti off keeps 2025; on, it keeps the selected year, or
// everything but 2025 when none is selected. The selected year has no effect while aniTrecuti is
// off, and an unknown current year lifts the restriction unless a past year is selected.
bool dinAnForum(const ForumTema &t, std::optional<int> scoala, const FiltreForum &filtre)
{
    if (!dinScoalaForum(t, scoala))
        return false;
    if (!filtre.aniTrecuti)
        return !filtre.anCurent || t.anull == *filtre.anCurent;
    if (filtre.anTrecutSelectat)
        return t.anull == *filtre.anTrecutSelectat;
    return !filtre.anCurent || t.anull != *filtre.anCurent;
}

} // namespace

QList<ForumTema> temeDinAn(const QList<ForumTema> &teme, std::optional<int> scoala, const FiltreForum &filtre)
{
    QList<ForumTema> out;
    for (const ForumTema &t : teme)
        if (dinAnForum(t, scoala, filtre))
            out.append(t);
    return out;
}

QList<ClasaForum> claseDinAn(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    QList<ClasaForum> out;
    QSet<int> vazute;
    for (const ForumTema &t : toate) {
        // The set lets a class in once, so the name search below runs once per class. Ids of 0 or
        // less stand for no selectable class.
        if (!dinAnForum(t, scoala, filtre) || t.idClasa <= 0 || vazute.contains(t.idClasa))
            continue;
        vazute.insert(t.idClasa);
        // The name is searched among all topics, so one from another school or year can supply it
        // when this topic has none.
        out.append({t.idClasa, numeClasa(toate, t.idClasa)});
    }
    std::stable_sort(out.begin(), out.end(), [](const ClasaForum &a, const ClasaForum &b) { return a.nume < b.nume; });
    return out;
}

std::optional<int> filtruClasaActiv(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    if (!filtre.filtruClasa)
        return std::nullopt;
    // Checking against the classes on offer keeps a filter left from another school or year from
    // emptying this list.
    for (const ClasaForum &c : claseDinAn(toate, scoala, filtre))
        if (c.id == *filtre.filtruClasa)
            return c.id;
    return std::nullopt;
}

QList<ForumTema> temeFiltrate(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    // With an empty map, a non-empty search builds each text it needs through textCautare.
    return temeFiltrate(toate, scoala, filtre, {});
}

QString textCautare(const ForumTema &t)
{
    const QString nimic;
    // The parts are pointed to, not copied. An absent one points to `nimic`, which must therefore
    // live as long as this array.
    const std::array<const QString *, 5> parti{&t.titlu, t.previzualizare ? &*t.previzualizare : &nimic,
                                               t.numeClasa ? &*t.numeClasa : &nimic, t.elevNume ? &*t.elevNume : &nimic,
                                               t.categorieDenumire ? &*t.categorieDenumire : &nimic};
    // Room for the spaces between parts: five parts take 4, so a title of 6 characters with the
    // rest absent gives 10. Empty parts keep their space, as in the join below.
    qsizetype lungime = qsizetype(parti.size()) - 1;
    for (const QString *p : parti)
        lungime += p->size();
    // Lowered a character at a time as it is copied, which is what the whole string's
    // lowering gives for every character but a surrogate or one lowered into two.
    QString out(lungime, Qt::Uninitialized);
    QChar *scris = out.data();
    bool simplu = true;
    for (const QString *p : parti) {
        if (p != parti.front())
            *scris++ = u' ';
        for (const QChar c : *p) {
            // U+0130 lowers to two code units, which would not fit the length reckoned above, and
            // half a surrogate pair cannot be lowered alone. Either one only marks the result as
            // unusable; the loop still fills the buffer.
            simplu = simplu && !c.isSurrogate() && c.unicode() != 0x0130;
            *scris++ = c.unicode() < 0x80 ? QChar(c.unicode() >= u'A' && c.unicode() <= u'Z' ? c.unicode() + 32 : c.unicode())
                                          : c.toLower();
        }
    }
    if (simplu)
        return out;
    // Lowering the joined text as a whole handles surrogate pairs and changes of length. The parts
    // and their order must match the array above, or the same search would find different things
    // in the two cases.
    return QStringList{t.titlu, faraNimicForum(t.previzualizare), faraNimicForum(t.numeClasa),
                       faraNimicForum(t.elevNume), faraNimicForum(t.categorieDenumire)}
        .join(u' ')
        .toLower();
}

TexteCautare texteCautare(const QList<ForumTema> &teme)
{
    TexteCautare texte;
    texte.reserve(teme.size());
    // Should two topics share an id, the later one's text replaces the earlier one's.
    for (const ForumTema &t : teme)
        texte.insert(t.idTema, textCautare(t));
    return texte;
}

QList<ForumTema> temeFiltrate(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre,
                              const TexteCautare &texte)
{
    const QList<const ForumTema *> alese = temeFiltrateDin(toate, scoala, filtre, texte);
    QList<ForumTema> out;
    out.reserve(alese.size());
    for (const ForumTema *t : alese)
        out.append(*t);
    return out;
}

QList<const ForumTema *> temeFiltrateDin(const QList<ForumTema> &toate, std::optional<int> scoala,
                                         const FiltreForum &filtre, const TexteCautare &texte)
{
    // Resolved once before the loop, because it goes through the whole topic list itself.
    const std::optional<int> clasa = filtruClasaActiv(toate, scoala, filtre);
    // Lowered like the texts it is compared with, so the search ignores case. A search of blanks
    // becomes empty and skips the text test.
    const QString cautare = filtre.cautare.trimmed().toLower();
    QList<const ForumTema *> out;
    for (const ForumTema &t : toate) {
        if (!dinAnForum(t, scoala, filtre) || (clasa && t.idClasa != *clasa))
            continue;
        if (!cautare.isEmpty()) {
            const auto text = texte.constFind(t.idTema);
            if (!(text != texte.cend() ? *text : textCautare(t)).contains(cautare))
                continue;
        }
        out.append(&t);
    }
    return out;
}

QList<int> aniTrecutiDisponibili(const QList<ForumTema> &teme, std::optional<int> anCurent)
{
    QList<int> ani;
    // Years of 0 or less are left out. Topics of 2022, 2024, 2025 and 2024 with 2025 current give
    // 2024, 2022; without a current year, 2025 is listed too.
    for (const ForumTema &t : teme)
        if (t.anull > 0 && (!anCurent || t.anull != *anCurent) && !ani.contains(t.anull))
            ani.append(t.anull);
    std::sort(ani.begin(), ani.end(), std::greater<>());
    return ani;
}

QString numeClasa(const QList<ForumTema> &teme, int idClasa)
{
    // The first topic of the class with a name that is not blank decides, so list order matters if
    // names differ. With none, id 7 gives "Clasa 7".
    for (const ForumTema &t : teme)
        if (t.idClasa == idClasa && t.numeClasa && !t.numeClasa->trimmed().isEmpty())
            return t.numeClasa->trimmed();
    return u"Clasa "_s + QString::number(idClasa);
}

QString numeAn(const QList<ForumTema> &teme, int an)
{
    for (const ForumTema &t : teme)
        if (t.anull == an && t.anScolar && !t.anScolar->isEmpty())
            return *t.anScolar;
    return u"an "_s + QString::number(an);
}

QString etichetaClasa(const QList<ForumTema> &teme, const ForumTema &tema)
{
    // A topic without a real class shows its own class text, perhaps empty, instead of a made-up
    // "Clasa 0".
    return tema.idClasa < 1 ? faraNimicForum(tema.numeClasa) : numeClasa(teme, tema.idClasa);
}

std::optional<QDateTime> dataActivitate(const ForumTema &tema)
{
    // A reply date that cannot be read falls through to the creation date, so the result is empty
    // only when that cannot be read either.
    if (tema.ultimulRaspuns)
        if (const std::optional<QDateTime> d = parseazaData(*tema.ultimulRaspuns))
            return d;
    return parseazaData(tema.creatLa);
}

std::optional<QDateTime> dataOrdonare(const ForumTema &tema, const QString &ordonare)
{
    return ordonare == kOrdonareCreare ? parseazaData(tema.creatLa) : dataActivitate(tema);
}

QString liniaTimp(const ForumTema &tema, const QString &ordonare, const QDateTime &acum)
{
    // A topic without replies shows its creation even in activity order. dateTeme builds the same
    // line in its own way, so a change here has to be made there too.
    if (ordonare == kOrdonareCreare || !tema.ultimulRaspuns)
        return u"creată "_s + oraSauData(parseazaData(tema.creatLa), acum);
    return u"ultima activitate "_s + oraSauData(dataOrdonare(tema, ordonare), acum);
}

QString textRaportari(int numar)
{
    return numar == 1 ? u"1 mesaj raportat de elevi"_s : QString::number(numar) + u" mesaje raportate de elevi"_s;
}

QList<RandGrupat<RandTema>> randuri(const QList<ForumTema> &afisate, const QString &ordonare, const QDateTime &acum)
{
    return randuri(afisate, dateTeme(afisate, ordonare, acum));
}

namespace {

// One moment in three forms that must agree: the day picks the group, the time goes on the card
// and `ms` (since 1970, UTC) sorts.
struct MomentForum
{
    QDate zi;    // local
    QTime ora;   // local
    qint64 ms = 0;
};

// Reads `n` ASCII digits from place `de`; the caller makes sure that they lie within the text.
// "08" gives 0, then 0 × 10 + 8 = 8. After a false return `out` may hold part of the number.
bool cifreForum(QStringView text, qsizetype de, qsizetype n, int &out)
{
    out = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        out = out * 10 + (c - u'0');
    }
    return true;
}

// Reads the server's local times ("2026-03-18 08:15:00") as parseazaData does, converting a
// day's times to instants by the day's one offset from UTC: each local time converted on its
// own asks the C library, which looks at the time zone file again every time.
class CititorMomente
{
public:
    std::optional<MomentForum> citeste(const QString &text)
    {
        int an = 0, luna = 0, zi = 0, h = 0, m = 0, sec = 0;
        // The length test has to come first, since it makes the fixed places below valid to read.
        // Years from 1971 to 2037 take this short way; other texts go to parseazaData.
        if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && (text[10] == u' ' || text[10] == u'T')
            && text[13] == u':' && text[16] == u':' && cifreForum(text, 0, 4, an) && cifreForum(text, 5, 2, luna)
            && cifreForum(text, 8, 2, zi) && cifreForum(text, 11, 2, h) && cifreForum(text, 14, 2, m)
            && cifreForum(text, 17, 2, sec) && an > 1970 && an < 2038 && QDate::isValid(an, luna, zi)
            && QTime::isValid(h, m, sec)) {
            const QDate data(an, luna, zi);
            const int decalaj = _laSfarsit(data);
            // The same offset at the end of the day before: no change of time within the day.
            if (decalaj == _laSfarsit(data.addDays(-1))) {
                const QTime ora(h, m, sec);
                constexpr qint64 kZiua1970 = 2440588;
                // Local time is ahead of UTC by the offset, so the offset is subtracted.
                // 2026-03-18 08:15:00 at +2 hours is 20530 days and 29700 s, less 7200 s:
                // 1773814500 s, or 06:15 UTC.
                const qint64 ms = (data.toJulianDay() - kZiua1970) * 86400000 + ora.msecsSinceStartOfDay()
                    - qint64(decalaj) * 1000;
                return MomentForum{data, ora, ms};
            }
        }
        // Days on which the offset changes also come here, as one offset would be wrong for part
        // of such a day.
        const std::optional<QDateTime> d = parseazaData(text);
        if (!d)
            return std::nullopt;
        // A text that names its own zone can fall on another local day, so the day and time are
        // taken after the conversion.
        const QDateTime local = d->toLocalTime();
        return MomentForum{local.date(), local.time(), d->toMSecsSinceEpoch()};
    }

private:
    int _laSfarsit(const QDate &zi)
    {
        // Kept by day for the life of the reader, so topics of the same day, or of the next one,
        // share the lookup.
        auto it = m_sfarsit.constFind(zi);
        if (it == m_sfarsit.cend())
            it = m_sfarsit.insert(zi, QDateTime(zi, QTime(23, 59, 59)).offsetFromUtc());
        return *it;
    }

    QHash<QDate, int> m_sfarsit;
};

} // namespace

// Two undated topics compare as equal, neither before the other. This keeps the ordering valid for
// a sort and lets a stable one leave them in their incoming order.
bool maiNouaDecat(const DataTema &a, const DataTema &b)
{
    if (a.datata && b.datata)
        return a.ms > b.ms;
    return a.datata && !b.datata;
}

DateTeme dateTeme(const QList<ForumTema> &teme, const QString &ordonare, const QDateTime &acum)
{
    const QDate azi = acum.toLocalTime().date();
    const bool creare = ordonare == kOrdonareCreare;
    const QString faraData = etichetaGrupData(std::nullopt, acum);
    CititorMomente cititor;
    // Both caches hold texts worded relative to `azi`, so they must not outlive this call.
    QHash<QDate, QString> etichete;
    QHash<qint64, QString> linii;
    DateTeme date;
    date.reserve(teme.size());
    for (const ForumTema &t : teme) {
        const std::optional<MomentForum> creat = cititor.citeste(t.creatLa);
        const bool cuActivitate = !creare && t.ultimulRaspuns;
        std::optional<MomentForum> activ;
        if (cuActivitate)
            activ = cititor.citeste(*t.ultimulRaspuns);
        const std::optional<MomentForum> &sortare = activ ? activ : creat;
        DataTema d;
        d.eticheta = faraData;
        if (sortare) {
            d.datata = true;
            d.ms = sortare->ms;
            auto eticheta = etichete.constFind(sortare->zi);
            if (eticheta == etichete.cend())
                eticheta = etichete.insert(sortare->zi, etichetaZi(sortare->zi, azi));
            d.eticheta = *eticheta;
        }
        // `sortare` is the creation date when the reply date cannot be read. The line then says
        // "ultima activitate" with the creation time, as liniaTimp does.
        const std::optional<MomentForum> &timp = cuActivitate ? sortare : creat;
        // One line per minute and kind, shared by the topics that show it.
        const qint64 cheie = timp ? ((timp->zi.toJulianDay() * 1440 + timp->ora.hour() * 60 + timp->ora.minute()) * 2
                                     + (cuActivitate ? 1 : 0))
                                  : -1 - (cuActivitate ? 1 : 0);
        auto linie = linii.constFind(cheie);
        if (linie == linii.cend())
            linie = linii.insert(cheie, (cuActivitate ? u"ultima activitate "_s : u"creată "_s)
                                            + (timp ? oraSauData(timp->zi, timp->ora, azi) : QString()));
        d.timp = *linie;
        date.insert(t.idTema, std::move(d));
    }
    return date;
}

QList<RandGrupat<RandTema>> randuri(const QList<ForumTema> &afisate, const DateTeme &date)
{
    QList<const ForumTema *> locuri;
    locuri.reserve(afisate.size());
    // Pointers to the caller's elements, not to copies: the returned rows refer to `afisate`
    // itself.
    for (const ForumTema &t : afisate)
        locuri.append(&t);
    return randuri(locuri, date);
}

QList<RandGrupat<RandTema>> randuri(const QList<const ForumTema *> &afisate, const DateTeme &date)
{
    // Stands in for topics missing from `date`. The empty `acum` does no harm, because
    // etichetaGrupData does not read it when there is no date.
    static const DataTema faraData{false, 0, etichetaGrupData(std::nullopt, QDateTime()), {}};
    using Pereche = std::pair<const ForumTema *, const DataTema *>;
    QList<Pereche> fixate;
    QList<Pereche> celelalte;
    celelalte.reserve(afisate.size());
    for (const ForumTema *t : afisate) {
        const auto d = date.constFind(t->idTema);
        // The pair points into `date`, which stays unchanged here, so the labels are not copied
        // for sorting.
        const Pereche p{t, d == date.cend() ? &faraData : &*d};
        (t->fixat ? fixate : celelalte).append(p);
    }
    // Pinned topics are sorted apart and get no date headings; those with equal instants keep
    // their incoming order.
    std::stable_sort(fixate.begin(), fixate.end(),
                     [](const Pereche &a, const Pereche &b) { return maiNouaDecat(*a.second, *b.second); });
    QList<RandGrupat<RandTema>> datate = randuriPeGrupe<ForumTema, RandTema, DataTema>(
        std::move(celelalte), [](const ForumTema &t, const DataTema &) { return RandTema{&t}; });
    if (fixate.isEmpty())
        return datate;
    QList<RandGrupat<RandTema>> out;
    // The extra place is for the "Fixate" heading, which carries the number of pinned topics.
    out.reserve(fixate.size() + 1 + datate.size());
    out.append(antetGrupData(u"Fixate"_s, static_cast<int>(fixate.size())));
    for (const Pereche &p : fixate)
        out.append(RandTema{p.first});
    out.append(std::move(datate));
    return out;
}

QList<RandPastrat> randuriCautate(const QList<RandGrupat<RandTema>> &grupate, const QString &cautare,
                                  const TexteCautare &texte)
{
    return randuriCautate(grupate, cautare, texteGrupate(grupate, texte));
}

QStringList texteGrupate(const QList<RandGrupat<RandTema>> &grupate, const TexteCautare &texte)
{
    QStringList out;
    out.reserve(grupate.size());
    for (const RandGrupat<RandTema> &r : grupate) {
        if (const auto *rand = std::get_if<RandTema>(&r)) {
            const auto text = texte.constFind(rand->tema->idTema);
            out.append(text != texte.cend() ? *text : textCautare(*rand->tema));
        } else {
            out.append(QString());
        }
    }
    return out;
}

// A heading is written only when the first topic under it is kept. For heading, a, b, heading, c,
// a search matching b alone gives place 0 with the number 1, then place 2; the second heading is
// dropped.
QList<RandPastrat> randuriCautate(const QList<RandGrupat<RandTema>> &grupate, const QString &cautare,
                                  const QStringList &texteGrupate)
{
    // The texts are in lower case already: the search is folded once, not each text per key.
    const QString cautat = cautare.trimmed().toLower();
    QList<RandPastrat> out;
    out.reserve(grupate.size());
    qsizetype antet = -1;      // the heading over the rows that follow
    qsizetype pusAntet = -1;   // its place in `out`, once a topic under it is kept
    for (qsizetype i = 0; i < grupate.size(); ++i) {
        if (std::holds_alternative<AntetGrupData>(grupate.at(i))) {
            antet = i;
            pusAntet = -1;
            continue;
        }
        // The texts are read by place, so they must come from this very grouping; a list from
        // another one would match the wrong rows or run short.
        if (!cautat.isEmpty() && !texteGrupate.at(i).contains(cautat))
            continue;
        if (antet >= 0 && pusAntet < 0) {
            pusAntet = out.size();
            // A heading without a number stays without one; the others are counted anew from 0.
            const bool numarat = std::get<AntetGrupData>(grupate.at(antet)).numar.has_value();
            out.append({antet, numarat ? std::optional<int>(0) : std::nullopt});
        }
        // The heading is reached by its place, since appending may move the elements and leave a
        // pointer to it dangling.
        if (pusAntet >= 0 && out[pusAntet].numar)
            ++*out[pusAntet].numar;
        out.append({i, std::nullopt});
    }
    return out;
}

QString textListaGoala(const FiltreForum &filtre, const QString &cautareElev, std::optional<int> filtruCategorie,
                       bool filtruClasaActivPus, bool modElev)
{
    // Tested before the role, so that pupils and teachers alike are told of the filters when these
    // may have hidden topics. Looking at past years counts as a filter.
    if (!filtre.cautare.trimmed().isEmpty() || !cautareElev.isEmpty() || filtruCategorie || filtruClasaActivPus
        || filtre.aniTrecuti)
        return u"Nicio temă nu corespunde filtrelor."_s;
    if (modElev)
        return u"Nu există teme de discuție în anul curent."_s;
    return u"Nu aveți teme la această școală în anul curent.\nApăsați + pentru a deschide o temă nouă."_s;
}

} // namespace forum_lista
