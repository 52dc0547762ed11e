/*
 * Reads a timetable workbook exported by aSc Orare and turns it into class-by-hour cells with
 * their teachers. The parser collects the disciplines, the classes and the lessons of the "Ore"
 * sheet, then the day and hour grids, and at last looks up each grid entry among the lessons by
 * class list and discipline. The disciplines must come first, because a grid sheet's name is
 * resolved against them. Class names such as "9 A" may arrive as times, so they are repaired
 * before they enter a key. The same parser can run on a background worker for a coroutine.
 */
#include "core/orar/asc_import_service.h"

#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"
#include "platform/system/background_worker.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Written in the form AscImportService::norm produces, since sheet names are folded before the
// lookup; an entry with diacritics or capitals would never match.
const QSet<QString> kFoiRezervateAsc{u"lista profesorilor"_s, u"ore"_s, u"clase"_s, u"sali de clasa"_s,
                                     u"discipline"_s, u"profesori"_s, u"sarcini orare clase"_s, u"sarcina orara"_s};
// Folded like the sheet names. Grid rows for a day outside this list are skipped.
const QStringList kZileAsc{u"luni"_s, u"marti"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s};

QString oraClasaAsc(int ora)
{
    return QString::number(ora) + u" A"_s;
}

// What a cell reads as: times on a whole hour come back as the class they stood for.
QString textCelulaAsc(const platform::XlsxCell &c)
{
    switch (c.type) {
    case platform::XlsxCellType::Empty:
        return {};
    case platform::XlsxCellType::Text:
        return c.text.trimmed();
    case platform::XlsxCellType::Integer:
        return QString::number(c.toInteger());
    case platform::XlsxCellType::Real: {
        const double v = c.number;
        // A time stored as a plain number is a fraction of a day: 0.375 times 24 is 9, which gives
        // "9 A". The tolerance absorbs floating-point error, and a fraction off the whole hour,
        // such as 0.4 (9.6 hours), stays a number.
        if (v >= 0 && v < 1) {
            const double ore = 24 * v;
            const double h = std::round(ore);
            if (std::abs(h - ore) < 0.000001)
                return oraClasaAsc(static_cast<int>(h));
        }
        QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
        if (t.endsWith(u".0"))
            t.chop(2);
        return t;
    }
    case platform::XlsxCellType::Time:
    case platform::XlsxCellType::DateTime: {
        // The serial's fraction, so that a rounding of the reader cannot move the hour.
        const double fractie = c.number - std::floor(c.number);
        // A serial of 45000.375 leaves 0.375, or 32400 seconds, hence "9 A". The remainder wraps a
        // fraction that rounds up to a full day back to hour 0. A time such as 9:30 leaves 1800
        // seconds over the hour and reads as empty.
        const qint64 secunde = std::llround(fractie * 86400.0) % 86400;
        if (secunde % 3600 != 0)
            return {};
        return oraClasaAsc(static_cast<int>(secunde / 3600));
    }
    default:
        return c.toString().trimmed();
    }
}

using RandAsc = QStringList;

// Empty texts at both ends go, and the row moves left; a row with nothing left is dropped.
// `pastreazaColoane` keeps the texts under the header's columns: every row loses as many
// leading cells as the header had, not its own.
QList<RandAsc> randuriAsc(const platform::XlsxReader &reader, const QString &foaie, bool pastreazaColoane = false)
{
    QList<RandAsc> randuri;
    if (foaie.isEmpty())
        return randuri;
    // Set by the first row that has text, which is taken as the header; -1 means it has not been
    // met yet.
    int decalaj = -1;
    reader.forEachRow(foaie, [&](int, const QList<platform::XlsxCell> &rand) {
        RandAsc texte;
        texte.reserve(rand.size());
        for (const platform::XlsxCell &c : rand)
            texte.append(textCelulaAsc(c));
        while (!texte.isEmpty() && texte.last().isEmpty())
            texte.removeLast();
        if (texte.isEmpty())
            return true;
        qsizetype inceput = 0;
        while (inceput < texte.size() && texte[inceput].isEmpty())
            ++inceput;
        if (pastreazaColoane) {
            // With a header of "", "Profesor", "Clasa" the offset is 1, so a row of "", "", "9 A"
            // becomes "", "9 A" and the class stays in the second column. Trimming the row by its
            // own blanks would have moved it under "Profesor".
            if (decalaj < 0)
                decalaj = static_cast<int>(inceput);
            // Cells left of the header's first column have no column to stand under.
            inceput = decalaj;
            // The min keeps the iterator in range when a row is shorter than the offset; the range
            // is then empty, all_of is true and the row is dropped. Every row kept therefore has
            // at least one cell with text, which lets the parser call first() unchecked.
            if (std::all_of(texte.cbegin() + std::min(inceput, texte.size()), texte.cend(), [](const QString &t) { return t.isEmpty(); }))
                return true;
        }
        randuri.append(texte.mid(inceput));
        return true;
    });
    return randuri;
}

QString foaieAsc(const QStringList &foi, const QString &nume)
{
    // Returns the name as the workbook spells it, because the reader is asked for the sheet by
    // that name. No match gives an empty name, which randuriAsc turns into no rows.
    const QString cautat = AscImportService::norm(nume);
    for (const QString &f : foi)
        if (AscImportService::norm(f) == cautat)
            return f;
    return {};
}

QString textLaAsc(const RandAsc &rand, int idx)
{
    // An index of -1, which idxAsc gives for an absent column, reads as empty text, as does a cell
    // past the end of a row.
    return idx >= 0 && idx < rand.size() ? rand[idx] : QString();
}

int idxAsc(const RandAsc &antet, const QStringList &nume)
{
    // The leftmost matching header cell wins, whatever the order of the names. A prefix is enough,
    // so "Ore" also accepts "Ore pe săptămână".
    for (qsizetype i = 0; i < antet.size(); ++i) {
        const QString h = AscImportService::norm(antet[i]);
        for (const QString &n : nume) {
            const QString nn = AscImportService::norm(n);
            if (h == nn || h.startsWith(nn))
                return static_cast<int>(i);
        }
    }
    return -1;
}

QStringList parti(const QString &text, bool repara)
{
    QStringList rez;
    for (const QString &p : text.split(u',')) {
        // Each piece of a list is repaired alone, so "9:00, 10:00" gives "9 A" and "10 A". Blank
        // pieces, as after a trailing comma, are left out.
        const QString t = repara ? AscImportService::fixClasa(p) : p.trimmed();
        if (!t.isEmpty())
            rez.append(t);
    }
    return rez;
}

void adaugaUnic(QStringList &lista, const QString &v)
{
    // Keeps the order of first appearance, which a set would lose.
    if (!lista.contains(v))
        lista.append(v);
}

} // namespace

QString AscCelula::cheie() const
{
    return clasa + u'|' + ziua + u'|' + QString::number(ora) + u'|' + disciplina;
}

QJsonObject AscCelula::toJson() const
{
    return QJsonObject{{u"clasa"_s, clasa},
                       {u"ziua"_s, ziua},
                       {u"ora"_s, ora},
                       {u"disciplina"_s, disciplina},
                       {u"tip"_s, tip},
                       {u"profesori"_s, QJsonArray::fromStringList(profesori)},
                       {u"clase_comune"_s, QJsonArray::fromStringList(claseComune)},
                       {u"saptamana"_s, saptamana}};
}

QList<QJsonObject> AscOrar::tripleteUnice() const
{
    QList<QJsonObject> rez;
    QSet<QString> vazute;
    for (const AscCelula &c : celule)
        for (const QString &p : c.profesori) {
            // A class taught the same discipline by the same teacher in four hours gives one
            // triple. Cells without teachers give none, and the week plays no part in the key.
            const QString k = c.clasa + u'|' + p + u'|' + c.disciplina;
            if (vazute.contains(k))
                continue;
            vazute.insert(k);
            rez.append(QJsonObject{{u"clasa"_s, c.clasa}, {u"profesor"_s, p}, {u"disciplina"_s, c.disciplina}});
        }
    return rez;
}

QString AscImportService::norm(const QString &text)
{
    const QString t = text.toLower().trimmed();
    QString rez;
    rez.reserve(t.size());
    // Remembers that a separator was passed but writes nothing yet. The space is added only before
    // the next good character, so runs shrink to one space and none is left at either end:
    // "Ore/săptămână" becomes "ore saptamana".
    bool blanc = false;
    for (QChar ch : t) {
        switch (ch.unicode()) {
        case 0x0103: case 0x00E2: ch = u'a'; break;              // ă â
        case 0x00EE: ch = u'i'; break;                            // î
        case 0x0219: case 0x015F: ch = u's'; break;               // ș ş
        case 0x021B: case 0x0163: ch = u't'; break;               // ț ţ
        case 0x00E9: case 0x00E8: ch = u'e'; break;               // é è
        case 0x00F6: ch = u'o'; break;
        case 0x00FC: ch = u'u'; break;
        default: break;
        }
        // Letters not folded above and outside a-z count as separators too, so two names differing
        // only in such letters can become equal.
        const bool bun = (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
        if (bun) {
            if (blanc && !rez.isEmpty())
                rez.append(u' ');
            blanc = false;
            rez.append(ch);
        } else {
            blanc = true;
        }
    }
    return rez;
}

QString AscImportService::fixClasa(const QString &text)
{
    // Only a whole hour is a class: "9:00" and "09:00:00" both become "9 A", while "9:30" comes
    // back as it was, trimmed.
    static const QRegularExpression ora(u"^(\\d{1,2}):00(:00)?$"_s);
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = ora.match(t);
    if (m.hasMatch())
        return oraClasaAsc(m.captured(1).toInt());
    return t;
}

QString AscImportService::saptamanaDin(const QString &ciclu)
{
    // The word boundaries keep the "a" inside "saptamana" and the "para" inside "impara" from
    // matching. "Săptămâna A" folds to "saptamana a" and is odd through its last word.
    static const QRegularExpression impara(u"\\b(a|1|impar|impara)\\b"_s);
    static const QRegularExpression para(u"\\b(b|2|par|para)\\b"_s);
    const QString n = norm(ciclu);
    // "toate" is tested before the single weeks, so it wins over any other word in the cell. Empty
    // and unrecognised cycles also mean every week.
    if (n.isEmpty() || n.contains(u"toate"))
        return u"toate"_s;
    if (impara.match(n).hasMatch())
        return u"impara"_s;
    if (para.match(n).hasMatch())
        return u"para"_s;
    return u"toate"_s;
}

QString AscImportService::foaieCatreDisciplina(const QString &foaie, const QStringList &discipline)
{
    QString n = foaie.trimmed();
    if (n.endsWith(u'.'))
        n.chop(1);
    if (discipline.contains(n))
        return n;
    // Excel does not allow "/" in sheet names, so a discipline containing one can only appear
    // there with another character.
    QString cuBara = n;
    cuBara.replace(u'-', u'/');
    if (discipline.contains(cuBara))
        return cuBara;
    QString b = n;
    // Handles sheet names that were cut short or numbered. "Educatie fizica si sport2" loses its
    // digit and is cut to "Educatie fizica si s", which is accepted only if exactly one discipline
    // starts with it. Stems under 8 characters skip this step, being too short to tell disciplines
    // apart.
    while (!b.isEmpty() && b.back().isDigit())
        b.chop(1);
    if (b.size() >= 20)
        b = b.left(20);
    if (b.size() >= 8) {
        const auto cuInceput = std::count_if(discipline.cbegin(), discipline.cend(), [&](const QString &d) { return d.startsWith(b); });
        if (cuInceput == 1)
            return *std::find_if(discipline.cbegin(), discipline.cend(), [&](const QString &d) { return d.startsWith(b); });
    }
    // The last attempt ignores case, diacritics and punctuation, but keeps the digits. Two
    // disciplines that fold alike give no answer, and the caller then skips the sheet with a
    // warning.
    const QString nn = norm(n);
    QString gasita;
    int cate = 0;
    for (const QString &d : discipline)
        if (norm(d) == nn) {
            if (cate == 0)
                gasita = d;
            ++cate;
        }
    return cate == 1 ? gasita : QString();
}

int AscImportService::nivelDin(const QString &clasa)
{
    static const QRegularExpression spatiu(u"\\s+"_s);
    bool ok = false;
    // "10 B" gives 10. A class whose first word is not a number, "10B" included, gets 99 and sorts
    // after levels 0 to 98.
    const int n = clasa.section(spatiu, 0, 0).toInt(&ok);
    return ok ? n : 99;
}

AscOrar AscImportService::parse(const QByteArray &bytes)
{
    const platform::XlsxReader reader = platform::XlsxReader::fromBytes(bytes);
    const QStringList foi = reader.sheetNames();
    if (foi.isEmpty())
        throw AppError(u"Fișier Excel gol sau corupt."_s);

    AscOrar orar;
    const QList<RandAsc> randDiscipline = randuriAsc(reader, foaieAsc(foi, u"Discipline"_s));
    if (randDiscipline.isEmpty())
        throw AppError(u"Lipsește foaia „Discipline” — nu pare un export aSc Orare."_s);
    QStringList discipline;
    // The first row is the header. Rows have lost their leading blanks, so first() is the leftmost
    // text.
    for (qsizetype i = 1; i < randDiscipline.size(); ++i)
        discipline.append(randDiscipline[i].first());

    // This sheet may be absent: classes found in the lessons are added to the same list further
    // down.
    const QList<RandAsc> randClase = randuriAsc(reader, foaieAsc(foi, u"Clase"_s));
    for (qsizetype i = 1; i < randClase.size(); ++i) {
        const QString c = fixClasa(randClase[i].first());
        if (!c.isEmpty())
            adaugaUnic(orar.clase, c);
    }

    // Column positions are kept here, because an empty cell at the start of a lesson row must not
    // shift the others under the wrong header.
    const QList<RandAsc> randOre = randuriAsc(reader, foaieAsc(foi, u"Ore"_s), true);
    if (randOre.isEmpty())
        throw AppError(u"Lipsește foaia „Ore” (sarcinile profesorilor)."_s);
    const RandAsc &antet = randOre.first();
    const int colProf = idxAsc(antet, {u"Profesor"_s});
    const int colClasa = idxAsc(antet, {u"Clasa"_s, u"Clasă"_s});
    const int colDisc = idxAsc(antet, {u"Disciplina"_s, u"Disciplină"_s});
    const int colOre = idxAsc(antet, {u"Ore/săptămână"_s, u"Ore/saptamana"_s, u"Ore"_s});
    const int colCiclu = idxAsc(antet, {u"Ciclu"_s});
    // Only these three columns are required. Without the hours column each lesson counts as 1
    // hour, and without the cycle it applies to every week.
    if (colProf < 0 || colClasa < 0 || colDisc < 0)
        throw AppError(u"Foaia „Ore” nu are coloanele Profesor / Clasa / Disciplina."_s);
    QSet<QString> profesori;
    QHash<QString, QList<AscLectie>> sarcini;
    int lectii = 0;
    for (qsizetype i = 1; i < randOre.size(); ++i) {
        const RandAsc &r = randOre[i];
        const QString textProf = textLaAsc(r, colProf);
        const QString textClase = fixClasa(textLaAsc(r, colClasa));
        const QString disciplina = textLaAsc(r, colDisc);
        if (textProf.isEmpty() || textClase.isEmpty() || disciplina.isEmpty())
            continue;
        bool ok = false;
        // Only the whole part counts: "2,5" becomes "2.5", then "2". Text that does not start with
        // a whole number falls back to 1.
        int ore = textLaAsc(r, colOre).replace(u',', u'.').section(u'.', 0, 0).toInt(&ok);
        if (!ok)
            ore = 1;
        AscLectie l{parti(textProf, false), disciplina, ore, saptamanaDin(textLaAsc(r, colCiclu))};
        const QStringList clase = parti(textClase, true);
        for (const QString &p : l.profesori)
            profesori.insert(p);
        // The grid entries build the same key, so the class order and spelling must agree on both
        // sides: "9 A,9 B" and "9 B,9 A" are different keys. Several lessons may share one key,
        // which is why it holds a list.
        sarcini[clase.join(u',') + u'|' + disciplina].append(l);
        for (const QString &c : clase)
            adaugaUnic(orar.clase, c);
        ++lectii;
    }
    if (lectii == 0)
        throw AppError(u"Foaia „Ore” nu conține nicio lecție."_s);

    struct CheieGrila
    {
        QStringList clase;
        QString zi;
        int ora;
        QString disciplina;
    };
    QList<CheieGrila> grila;
    // Shared by all grid sheets, so an entry repeated in another column or on a second sheet of
    // the same discipline is taken once.
    QSet<QString> cheiVazute;
    int foiCitite = 0;
    for (const QString &foaie : foi) {
        if (kFoiRezervateAsc.contains(norm(foaie)))
            continue;
        const QList<RandAsc> randuri = randuriAsc(reader, foaie);
        if (randuri.isEmpty())
            continue;
        qsizetype rAntet = -1;
        // The header may sit below a few title rows, so the first five rows with text are tried.
        // Sheets without a "Ziua" cell there are passed over without a warning.
        for (qsizetype i = 0; i < std::min<qsizetype>(5, randuri.size()); ++i)
            if (randuri[i].size() >= 2 && norm(randuri[i].first()) == u"ziua") {
                rAntet = i;
                break;
            }
        if (rAntet < 0)
            continue;
        const QString disciplina = foaieCatreDisciplina(foaie, discipline);
        if (disciplina.isEmpty()) {
            orar.avertismente.append(u"Foaia „"_s + foaie + u"” nu corespunde niciunei discipline din foaia „Discipline” — sărită."_s);
            continue;
        }
        ++foiCitite;
        for (qsizetype i = rAntet + 1; i < randuri.size(); ++i) {
            const RandAsc &r = randuri[i];
            // A useful row has the day, the hour and at least one class cell. Day and hour are
            // read from the first two positions, so a row without its day fails the day check
            // below.
            if (r.size() < 3)
                continue;
            const QString zi = norm(r[0]);
            bool ok = false;
            const int ora = r[1].toInt(&ok);
            if (!kZileAsc.contains(zi) || !ok)
                continue;
            for (qsizetype j = 2; j < r.size(); ++j) {
                if (r[j].isEmpty())
                    continue;
                const QStringList clase = parti(r[j], true);
                if (clase.isEmpty())
                    continue;
                const QString k = clase.join(u',') + u'|' + zi + u'|' + QString::number(ora) + u'|' + disciplina;
                if (cheiVazute.contains(k))
                    continue;
                cheiVazute.insert(k);
                grila.append({clase, zi, ora, disciplina});
            }
        }
    }
    if (foiCitite == 0)
        throw AppError(u"Nu am găsit nicio foaie de disciplină cu grila Ziua × Ora."_s);

    int simple = 0, peGrupe = 0, comune = 0, ambigue = 0, faraSarcina = 0;
    for (const CheieGrila &g : grila) {
        // A key with no lesson gives an empty list, which is handled as its own case below.
        const QList<AscLectie> sl = sarcini.value(g.clase.join(u',') + u'|' + g.disciplina);
        // All cells of an entry take the week of the first matching lesson, even when later ones
        // differ.
        const QString sapt = sl.isEmpty() ? u"toate"_s : sl.first().saptamana;
        const QStringList comuneCelula = g.clase.size() >= 2 ? g.clase : QStringList();
        const auto celula = [&](const QString &clasa, const QString &tip, const QStringList &prof) {
            AscCelula c;
            c.clasa = clasa;
            c.ziua = g.zi;
            c.ora = g.ora;
            c.disciplina = g.disciplina;
            c.tip = tip;
            c.profesori = prof;
            c.claseComune = comuneCelula;
            c.saptamana = sapt;
            return c;
        };
        QStringList toti;
        for (const AscLectie &l : sl)
            for (const QString &p : l.profesori)
                adaugaUnic(toti, p);
        if (sl.isEmpty()) {
            // The hour stays in the timetable without teachers instead of vanishing. Each entry
            // raises exactly one of the five counters, so they add up to the size of grila.
            ++faraSarcina;
            for (const QString &c : g.clase)
                orar.celule.append(celula(c, u"fara_sarcina"_s, {}));
        } else if (g.clase.size() >= 2) {
            // Counted once per entry although a cell is made for each class: "9 A,9 B" adds 1 here
            // and 2 cells, each naming both classes in claseComune.
            ++comune;
            for (const QString &c : g.clase)
                orar.celule.append(celula(c, u"comun"_s, toti));
        } else {
            // Names are sorted before joining, so the same teachers written in another order count
            // as one set.
            QSet<QString> seturi;
            for (const AscLectie &l : sl) {
                QStringList p = l.profesori;
                std::sort(p.begin(), p.end());
                seturi.insert(p.join(u','));
            }
            if (seturi.size() == 1) {
                const QStringList &prof = sl.first().profesori;
                if (prof.size() < 2)
                    ++simple;
                else
                    ++peGrupe;
                orar.celule.append(celula(g.clase.first(), prof.size() < 2 ? u"simplu"_s : u"grupe"_s, prof));
            } else {
                // Different teacher sets fit the same class and discipline, and the grid does not
                // say which one holds this hour. The cell lists them all with their summed hours:
                // a teacher with lessons of 2 and 1 hours gets 3.
                ++ambigue;
                AscCelula c = celula(g.clase.first(), u"ambiguu"_s, toti);
                for (const AscLectie &l : sl)
                    for (const QString &p : l.profesori)
                        c.oreCandidat[p] += l.ore;
                orar.celule.append(c);
            }
        }
    }
    // Put in front, so the totals come before the warnings about skipped sheets.
    orar.avertismente.prepend(u"Ore citite: "_s + QString::number(grila.size()) + u" (simple "_s + QString::number(simple)
                              + u", pe grupe "_s + QString::number(peGrupe) + u", comune mai multor clase "_s
                              + QString::number(comune) + u", ambigue "_s + QString::number(ambigue)
                              + u", fără sarcină în „Ore” "_s + QString::number(faraSarcina) + u")."_s);

    // The level is compared as a number, which puts "2 A" before "10 A"; as plain text "10 A"
    // would come first.
    std::stable_sort(orar.clase.begin(), orar.clase.end(), [](const QString &a, const QString &b) {
        const int na = nivelDin(a), nb = nivelDin(b);
        return na != nb ? na < nb : a < b;
    });
    orar.profesori = QStringList(profesori.cbegin(), profesori.cend());
    // The set gives its names in no fixed order, so sorting is what makes the result repeatable.
    std::sort(orar.profesori.begin(), orar.profesori.end());
    return orar;
}

QCoro::Task<AscOrar> AscImportService::parseInIsolate(platform::BackgroundWorker &worker, QByteArray bytes)
{
    // The promise lives in the worker's callbacks: when the worker drops them (cancelled,
    // or gone with its screen) the promise is destroyed and the future ends without a result.
    struct Rezultat
    {
        std::optional<AscOrar> orar;
        QString eroare;
    };
    // Shared between this coroutine and the callbacks, so it stays alive whichever of them ends
    // first.
    auto rezultat = std::make_shared<Rezultat>();
    auto promisiune = std::make_shared<QPromise<void>>();
    QFuture<void> viitor = promisiune->future();
    promisiune->start();
    // The cancel token is not consulted, so a parse that has begun runs to its end.
    worker.run([bytes](const platform::CancelToken &) { return AscImportService::parse(bytes); },
               [promisiune, rezultat](AscOrar orar) {
                   // The value must be stored before finish(), which is what lets the waiting
                   // coroutine go on and read it.
                   rezultat->orar = std::move(orar);
                   promisiune->finish();
               },
               [promisiune, rezultat](const QString &mesaj) {
                   rezultat->eroare = mesaj;
                   promisiune->finish();
               });
    // Drops this function's own hold on the promise, leaving it to the callbacks. If it were kept,
    // dropped callbacks would not destroy the promise and the wait below would never end.
    promisiune.reset();
    co_await qCoro(viitor).waitForFinished();
    // No value means either a reported error, whose text is passed on, or callbacks dropped before
    // running, which leave both fields empty and give the "stopped" message.
    if (!rezultat->orar)
        throw AppError(rezultat->eroare.isEmpty() ? u"Citirea fișierului a fost oprită."_s : rezultat->eroare);
    co_return std::move(*rezultat->orar);
}
