/*
 * Filters, sorts and labels launches, gathers the pupils of a new launch, checks its form, and
 * prepares the edits and result texts of existing ones. The list view flows from the full list
 * through aplicaFiltre, then filtrateUnit for one school, then dataGrupare for the group headings.
 * The current year is taken from the data, as the highest "anull" present, not from the clock.
 * Functions that depend on the present moment take it as an argument, so the same input gives the
 * same result.
 */
#include "core/chestionare/teste_lansare.h"

#include "core/adrese_web.h"
#include "core/grupare_date.h"
#include "foundation/json_util.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace teste {

namespace {

constexpr char16_t kFormatServerLansare[] = u"yyyy-MM-dd HH:mm:ss";

bool inScoalaLansare(const Trimitere &t, int scoala)
{
    return scoala <= 0 || t.unitati_ids.contains(scoala);
}

// Gives nothing for a text that cannot be read, and each caller picks its own fallback: fmtDt
// shows the raw text, aInceput counts the launch as started, expirarePrelungita gives up.
std::optional<QDateTime> dataLansare(const QString &text)
{
    return parseazaData(QVariant(text));
}

} // namespace

QStringList claseAle(const Trimitere &t)
{
    QStringList out;
    if (!t.clase)
        return out;
    for (const QString &bucata : t.clase->split(u','))
        if (const QString c = bucata.trimmed(); !c.isEmpty())
            out << c;
    return out;
}

std::optional<int> anCurent(const QList<Trimitere> &toate)
{
    // Starting from 0 makes an empty list, or one where no launch has a year, end as "no current
    // year".
    int maxim = 0;
    for (const Trimitere &t : toate)
        maxim = std::max(maxim, t.anull);
    return maxim >= 1 ? std::optional<int>(maxim) : std::nullopt;
}

QList<Trimitere> dinAn(const QList<Trimitere> &toate, std::optional<int> an, bool aniiTrecuti, int scoala)
{
    QList<Trimitere> out;
    for (const Trimitere &t : toate) {
        if (!inScoalaLansare(t, scoala))
            continue;
        // With 2024 as the current year, a launch of 2023 shows only under past years and one of
        // 2024 only under the current year. A launch with "anull" 0 passes both tests, so it
        // appears in both views and is not lost.
        if (an && (aniiTrecuti ? t.anull == *an : (t.anull != *an && t.anull != 0)))
            continue;
        out << t;
    }
    return out;
}

QStringList claseDinAn(const QList<Trimitere> &toate, std::optional<int> an, bool aniiTrecuti, int scoala)
{
    // The set answers the duplicate check quickly; the list is kept beside it because a QSet has
    // no order to sort.
    QSet<QString> vazute;
    QStringList out;
    for (const Trimitere &t : dinAn(toate, an, aniiTrecuti, scoala))
        for (const QString &c : claseAle(t))
            if (!vazute.contains(c)) {
                vazute.insert(c);
                out << c;
            }
    std::sort(out.begin(), out.end());
    return out;
}

QList<Trimitere> aplicaFiltre(const QList<Trimitere> &toate, const FiltreLansari &f)
{
    // Taken from the unfiltered list, since the highest year among already filtered launches could
    // be an older one.
    const std::optional<int> an = anCurent(toate);
    const QString cautare = f.cautare.trimmed().toLower();
    // A class that does not occur in the chosen year view is ignored, so a selection left over
    // from the other view does not empty the list.
    const bool filtruClasa = !f.clasa.isEmpty() && claseDinAn(toate, an, f.aniiTrecuti).contains(f.clasa);
    QList<Trimitere> out;
    for (const Trimitere &t : dinAn(toate, an, f.aniiTrecuti)) {
        // Compares whole class names, so "7A" does not bring in a launch for "17A".
        if (filtruClasa && !claseAle(t).contains(f.clasa))
            continue;
        if (!cautare.isEmpty()) {
            // The fields are joined with spaces and searched as one text, so a phrase may run from
            // the end of one field into the next.
            const QString text = t.titlu_afisat + u' ' + t.chestionar_titlu + u' ' + t.nota_profesor.value_or(QString())
                + u' ' + t.clase.value_or(QString());
            if (!text.toLower().contains(cautare))
                continue;
        }
        if ((f.stare == StareFiltru::Active && !t.este_activa) || (f.stare == StareFiltru::Expirate && t.este_activa))
            continue;
        out << t;
    }
    // Any other order leaves the launches as received; "expira" only changes the date that
    // dataGrupare picks. The stable sort keeps the received order among launches with equal
    // counts.
    if (f.ordonare == u"lucrari")
        std::stable_sort(out.begin(), out.end(), [](const Trimitere &a, const Trimitere &b) {
            return a.nr_lucrari_trimise > b.nr_lucrari_trimise;
        });
    return out;
}

QList<Trimitere> filtrateUnit(const QList<Trimitere> &filtrate, int scoala)
{
    QList<Trimitere> out;
    for (const Trimitere &t : filtrate)
        if (inScoalaLansare(t, scoala))
            out << t;
    return out;
}

std::optional<QDateTime> dataGrupare(const Trimitere &t, const QString &ordonare)
{
    return dataLansare(ordonare == u"expira" ? t.expira_la : t.creat_la);
}

QString fmtDt(const QString &text)
{
    const std::optional<QDateTime> d = dataLansare(text);
    return d ? d->toString(u"dd.MM.yyyy HH:mm"_s) : text;
}

QString numeAn(const QList<Trimitere> &toate, int anull)
{
    for (const Trimitere &t : toate)
        if (t.anull == anull && t.an_scolar && !t.an_scolar->isEmpty())
            return *t.an_scolar;
    return u"an "_s + QString::number(anull);
}

QList<JsonOrdonat> totiEleviiSelectati(const QList<ClasaLansare> &clase, const QHash<int, QList<ElevLansare>> &elevi)
{
    QList<JsonOrdonat> out;
    QSet<QString> cnpuri;
    // The walk follows the class list and not the hash, whose order is unspecified; otherwise the
    // class that wins for a shared pupil could vary.
    for (const ClasaLansare &c : clase) {
        if (!c.selectata)
            continue;
        // A ticked class whose pupils are not in the hash yields an empty list and adds nobody.
        for (const ElevLansare &e : elevi.value(c.id_clasa)) {
            const QString cnp = json::text(e.date, u"cnp");
            // A CNP is recorded only once its pupil is accepted. A pupil unticked in the first
            // class but ticked in the second is therefore still sent, with the second class's
            // data. Pupils without a CNP are dropped, as they could not be told apart.
            if (!e.selectat || cnp.isEmpty() || cnpuri.contains(cnp))
                continue;
            cnpuri.insert(cnp);
            const QJsonValue clasa = e.date.value(u"clasa");
            JsonOrdonat o = JsonOrdonat::obiect();
            o.set(u"cnp"_s, cnp);
            o.set(u"nume_prenume"_s, JsonOrdonat(e.date.value(u"nume_prenume")));
            // The pupil's own class is preferred; the name of the ticked class fills in only when
            // the server sent none.
            o.set(u"clasa"_s, json::isAbsent(clasa) ? JsonOrdonat(c.nume_clasa) : JsonOrdonat(clasa));
            o.set(u"anull"_s, QString::number(c.anull));
            out << o;
        }
    }
    return out;
}

bool antetScoalaLa(const QList<ClasaLansare> &clase, qsizetype index)
{
    QSet<int> scoli;
    for (const ClasaLansare &c : clase)
        scoli.insert(c.id_unit_sc);
    // Headers are pointless with a single school, so all classes are counted before looking at the
    // position.
    if (scoli.size() < 2 || index < 0 || index >= clase.size())
        return false;
    // Looks only at the previous class, so the list must keep each school's classes together, or a
    // header would be repeated.
    return index == 0 || clase[index].id_unit_sc != clase[index - 1].id_unit_sc;
}

QList<ClasaLansare> sorteazaClase(QList<ClasaLansare> clase)
{
    std::stable_sort(clase.begin(), clase.end(), [](const ClasaLansare &a, const ClasaLansare &b) {
        if (a.nume_unitate != b.nume_unitate)
            return a.nume_unitate < b.nume_unitate;
        return a.nume_clasa < b.nume_clasa;
    });
    return clase;
}

// Returns at the first failure, so the user sees one message at a time. Nobody selected is
// reported only after a class is ticked, because without a class there can be no pupils.
std::optional<QString> verificaLansare(bool areChestionar, const QString &titlu, bool areClasa,
                                       qsizetype eleviSelectati, const QDateTime &inceput, const QDateTime &sfarsit)
{
    if (!areChestionar)
        return u"Selectează un chestionar"_s;
    if (titlu.trimmed().isEmpty())
        return u"Titlul afișat este obligatoriu"_s;
    if (!areClasa)
        return u"Selectează cel puțin o clasă"_s;
    if (eleviSelectati == 0)
        return u"Niciun elev selectat"_s;
    if (sfarsit < inceput)
        return QString::fromUtf16(kSfarsitInainteDeStart);
    return std::nullopt;
}

QList<int> minutePrelungire()
{
    return {5, 10, 15, 20, 30, 45, 60};
}

std::optional<QString> expirarePrelungita(const QString &expiraLa, int minute)
{
    const std::optional<QDateTime> d = dataLansare(expiraLa);
    if (!d)
        return std::nullopt;
    // Counts from the stored expiry, not from now, and carries over midnight: 23:55 plus 10
    // minutes is 00:05 the next day. Widening to qint64 before multiplying avoids an int overflow.
    return d->addSecs(qint64(minute) * 60).toString(QString::fromUtf16(kFormatServerLansare));
}

bool aInceput(const QString &incepeLa, const QDateTime &acum)
{
    const std::optional<QDateTime> d = dataLansare(incepeLa);
    // A start equal to `acum` does not count as started yet.
    return !d || *d < acum;
}

std::optional<QString> verificaEditare(const EditareLansare &e)
{
    // Once the launch has started, campuriEditare leaves both dates out, so they are not checked
    // either.
    if (!e.inceputa && e.sfarsit < e.inceput)
        return QString::fromUtf16(kSfarsitInainteDeStart);
    return std::nullopt;
}

JsonOrdonat campuriEditare(const EditareLansare &e)
{
    JsonOrdonat o = JsonOrdonat::obiect();
    // The three texts are included even when blank, as empty strings, unlike the dates, whose keys
    // are missing after the start.
    o.set(u"titlu_afisat"_s, e.titlu.trimmed());
    o.set(u"nota_profesor"_s, e.nota.trimmed());
    o.set(u"parola"_s, e.parola.trimmed());
    if (!e.inceputa) {
        o.set(u"incepe_la"_s, e.inceput.toString(QString::fromUtf16(kFormatServerLansare)));
        o.set(u"expira_la"_s, e.sfarsit.toString(QString::fromUtf16(kFormatServerLansare)));
    }
    return o;
}

bool modSatisfactie(const Trimitere &t)
{
    return t.tip_chestionar == QStringView(kTipSatisfactie);
}

QString titluAfisat(const Trimitere &t)
{
    return t.titlu_afisat.isEmpty() ? t.chestionar_titlu : t.titlu_afisat;
}

qsizetype lucrariTrimise(const QJsonArray &rezultate)
{
    qsizetype n = 0;
    // The comparison adds 1 or 0; an entry that is not an object reads as an empty one and counts
    // 0.
    for (const QJsonValue &r : rezultate)
        n += r.toObject().value(u"status").toString() == u"trimisa";
    return n;
}

QString textClase(const QJsonArray &rezultate)
{
    QStringList clase;
    for (const QJsonValue &r : rezultate) {
        const QString c = json::text(r.toObject(), u"clasa");
        if (!c.isEmpty() && !clase.contains(c))
            clase << c;
    }
    return clase.isEmpty() ? u"—"_s : clase.join(u", "_s);
}

QString textMarime(qint64 octeti)
{
    if (octeti < 1024)
        return QString::number(std::max<qint64>(0, octeti)) + u" B"_s;
    // The unit is chosen before rounding: 1536 bytes give "1.5 KB", while one byte under a
    // megabyte still reads "1024.0 KB".
    if (octeti < 1024 * 1024)
        return QString::number(double(octeti) / 1024, 'f', 1) + u" KB"_s;
    return QString::number(double(octeti) / (1024 * 1024), 'f', 1) + u" MB"_s;
}

QString numeDinCale(const QString &cale)
{
    // lastIndexOf gives -1 when the character is missing, so the larger index is the last
    // separator of either kind. A path ending in a separator yields an empty name.
    const qsizetype i = std::max(cale.lastIndexOf(u'/'), cale.lastIndexOf(u'\\'));
    return i < 0 ? cale : cale.mid(i + 1);
}

bool linkDeschisDeSistem(const QString &link)
{
    return adrese_web::adresaWeb(link).has_value();
}

QList<Chestionar> chestionareDeLansat(const QList<Chestionar> &toate, const QString &cautare,
                                      const QString &disciplina)
{
    const QString q = cautare.trimmed().toLower();
    QList<Chestionar> out;
    for (const Chestionar &c : toate) {
        // Questionnaires with no questions are left out before any filter, so no search can bring
        // them back.
        if (c.nr_intrebari <= 0)
            continue;
        const QString text = c.titlu + u' ' + c.disciplina + u' ' + c.capitol + u' ' + c.descriere.value_or(QString());
        if (!q.isEmpty() && !text.toLower().contains(q))
            continue;
        if (!disciplina.isEmpty() && c.disciplina != disciplina)
            continue;
        out.append(c);
    }
    return out;
}

QString fmtDate(const QString &text)
{
    const std::optional<QDateTime> d = parseazaData(QVariant(text));
    return d ? d->toString(u"dd.MM.yyyy"_s) : text;
}

} // namespace teste
