/*
 * Combines the cells read from an aSc workbook with the server's analysis of them, keeps the
 * user's choices, and builds the lessons to send for import. The constructor and later calls of
 * `aplicaAnaliza` fill the public maps, which the user's choices then change; `rezolva` looks one
 * class, teacher and discipline up in them. `listaDeLamurit` uses the same maps to find what is
 * still open, while `construieste` walks the cells and turns each one into lessons or into a count
 * of what was left out. Lessons are joined everywhere through the text key of `cheieLectie`, so an
 * analysis must be applied before any of these give a result.
 */
#include "core/orar/import_asc.h"

#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace orar {
namespace {

QList<QJsonObject> listaImportAsc(const QJsonObject &o, const QString &cheie)
{
    QList<QJsonObject> rez;
    for (const QJsonValue &v : o.value(cheie).toArray())
        rez.append(v.toObject());
    return rez;
}

// The flag is accepted both as a JSON true and as a value that `toInt` reads as 1.
bool sigurImportAsc(const QJsonValue &v)
{
    return v.toBool() || toInt(v) == 1;
}

// The short group label: the first word, cut to 20 characters. "ABC DEF" gives "ABC"; a text of
// blanks gives an empty label.
QString scurtImportAsc(const QString &nume)
{
    static const QRegularExpression blanc(u"\\s"_s);
    QString t = nume.trimmed();
    const qsizetype i = t.indexOf(blanc);
    if (i >= 0)
        t = t.left(i);
    return t.size() > 20 ? t.left(20) : t;
}

} // namespace

// The first match is enough, because `construieste` writes one entry per class with all its
// lessons. A class that received nothing has no entry and gives 0.
int ImportConstruit::oreLaClasa(int idClasa) const
{
    for (const QJsonValue &c : clase)
        if (c.toObject().value(u"id_clasa"_s).toInt() == idClasa)
            return static_cast<int>(c.toObject().value(u"sloturi"_s).toArray().size());
    return 0;
}

// The first analysis is applied without keeping anything, so the proposed matches become the
// starting choices.
ImportAscStare::ImportAscStare(AscOrar orar, const QJsonObject &analiza, QSet<int> claseCuPropunere)
    : m_orar(std::move(orar)), m_claseCuPropunere(std::move(claseCuPropunere))
{
    aplicaAnaliza(analiza, false);
}

// The parts go in unchanged, so the analysis must return class, teacher and discipline spelt
// exactly as in the cells; a different spelling makes the lookup in `lectii` miss.
QString ImportAscStare::cheieLectie(const QString &clasa, const QString &profesor, const QString &disciplina)
{
    return clasa + u'|' + profesor + u'|' + disciplina;
}

// The maps are not cleared, so a name the reply leaves out keeps its entry in either mode.
// `lectii`, by contrast, is replaced whole.
void ImportAscStare::aplicaAnaliza(const QJsonObject &raspuns, bool pastreaza)
{
    m_an = raspuns;
    claseUnitate = listaImportAsc(raspuns, u"clase_unitate"_s);
    cadreUnitate = listaImportAsc(raspuns, u"cadre_unitate"_s);
    for (const QJsonObject &c : listaImportAsc(raspuns, u"clase"_s)) {
        const QString nume = json::text(c, u"asc");
        // A name with an empty value is also in the map, so a class the user set to "not imported"
        // is not matched again by the new analysis.
        if (pastreaza && claseMap.contains(nume))
            continue;
        const QJsonValue id = c.value(u"id_clasa"_s);
        // A missing or null id still creates the entry, with no value, so the class is known but
        // not imported.
        claseMap[nume] = id.isUndefined() || id.isNull() ? std::nullopt : std::optional<int>(toInt(id));
    }
    for (const QJsonObject &p : listaImportAsc(raspuns, u"profesori"_s)) {
        const QString nume = json::text(p, u"asc");
        if (pastreaza && profesoriMap.contains(nume))
            continue;
        const QJsonValue cnp = p.value(u"cnp"_s);
        profesoriMap[nume] = cnp.isUndefined() || cnp.isNull() ? std::nullopt : std::optional<QString>(json::textForm(cnp));
    }
    // This has to come before the pruning below, which tests the old choices against the new
    // lessons.
    lectii.clear();
    for (const QJsonObject &l : listaImportAsc(raspuns, u"lectii"_s))
        lectii.insert(cheieLectie(json::text(l, u"clasa"), json::text(l, u"profesor"), json::text(l, u"disciplina")), l);
    // Drops the lesson choices the new analysis no longer supports. A skip (-1) stays while its
    // lesson exists; an option id stays only if the lesson still offers it. With 7 chosen and the
    // options now 5 and 9, the choice goes and the lesson is open again.
    for (auto it = alegeriLectii.begin(); it != alegeriLectii.end();) {
        bool pastrat = lectii.contains(it.key());
        if (pastrat && it.value() != -1) {
            pastrat = false;
            for (const QJsonObject &o : listaImportAsc(lectii.value(it.key()), u"optiuni"_s))
                if (toInt(o.value(u"id_disciplina"_s)) == it.value())
                    pastrat = true;
        }
        // `erase` returns the following element, which is why the loop header does not advance the
        // iterator.
        it = pastrat ? std::next(it) : alegeriLectii.erase(it);
    }
}

// Only held matches are sent: a class or teacher without a value is left out of the maps, not sent
// as null.
QJsonObject ImportAscStare::cerereAnaliza(bool reanaliza) const
{
    QJsonArray triplete;
    for (const QJsonObject &t : m_orar.tripleteUnice())
        triplete.append(t);
    QJsonObject cerere{{u"clase"_s, QJsonArray::fromStringList(m_orar.clase)},
                       {u"profesori"_s, QJsonArray::fromStringList(m_orar.profesori)},
                       {u"lectii"_s, triplete}};
    if (reanaliza) {
        QJsonObject clase, profesori;
        for (auto it = claseMap.cbegin(); it != claseMap.cend(); ++it)
            if (it.value())
                clase.insert(it.key(), *it.value());
        for (auto it = profesoriMap.cbegin(); it != profesoriMap.cend(); ++it)
            if (it.value())
                profesori.insert(it.key(), *it.value());
        cerere.insert(u"clase_map"_s, clase);
        cerere.insert(u"profesori_map"_s, profesori);
    }
    return cerere;
}

// Counts from the stored reply, so the user's later choices do not change the number until another
// analysis is applied.
int ImportAscStare::nesigure(const QString &cheie) const
{
    int n = 0;
    for (const QJsonObject &e : listaImportAsc(m_an, cheie))
        if (!sigurImportAsc(e.value(u"sigur"_s)))
            ++n;
    return n;
}

int ImportAscStare::celuleClasa(const QString &clasaAsc) const
{
    int n = 0;
    for (const AscCelula &c : m_orar.celule)
        if (c.clasa == clasaAsc)
            ++n;
    return n;
}

// Ambiguous cells come first, one entry each, then the lessons that still need a decision. A
// lesson gets a single entry however many cells it fills: three cells of one class with the same
// teacher and discipline give one entry with `nrCelule` 3.
QList<IntrareDeLamurit> ImportAscStare::listaDeLamurit() const
{
    QList<IntrareDeLamurit> lista;
    for (const AscCelula &c : m_orar.celule)
        if (c.tip == u"ambiguu")
            lista.append({c, {}, {}, 0});
    QSet<QString> vazute;
    for (const AscCelula &c : m_orar.celule) {
        // `value` gives an empty optional for an unknown class too, so unknown and unmatched
        // classes are both passed over; `construieste` imports neither.
        if (!claseMap.value(c.clasa) || c.tip == u"fara_sarcina")
            continue;
        for (const QString &p : c.profesori) {
            const QString k = cheieLectie(c.clasa, p, c.disciplina);
            if (vazute.contains(k))
                continue;
            vazute.insert(k);
            const auto it = lectii.constFind(k);
            if (it == lectii.cend())
                continue;
            const QString stare = json::text(*it, u"stare");
            // The first two states are resolved by `rezolva` without a choice, so there is nothing
            // to ask about them.
            if (stare == u"ok" || stare == u"activitate" || stare == u"clasa_necunoscuta")
                continue;
            // A shared cell may name teachers who do not belong to this class. Those are not put
            // to the user, and `construieste` only counts them in `comunSarite`.
            if (c.tip == u"comun" && (stare == u"lipsa" || stare == u"profesor_necunoscut"))
                continue;
            int nr = 0;
            for (const AscCelula &d : m_orar.celule)
                if (d.clasa == c.clasa && d.disciplina == c.disciplina && d.profesori.contains(p))
                    ++nr;
            lista.append({std::nullopt, k, *it, nr});
        }
    }
    return lista;
}

// Picks the candidate with the most weekly hours. Starting at -1 lets one without recorded hours,
// taken as 0, still win, and the strict comparison keeps the first on a tie: A 2, B 4, C 4 gives
// B. A cell without teachers gives an empty text.
QString ImportAscStare::profImplicit(const AscCelula &celula) const
{
    QString ales;
    int maxim = -1;
    for (const QString &p : celula.profesori) {
        const int ore = celula.oreCandidat.value(p, 0);
        if (ore > maxim) {
            maxim = ore;
            ales = p;
        }
    }
    return ales;
}

QString ImportAscStare::profAles(const AscCelula &celula) const
{
    const auto it = alegeriAmbigue.constFind(celula.cheie());
    return it != alegeriAmbigue.cend() ? *it : profImplicit(celula);
}

// Gives the discipline and teacher to import, from the lesson itself when its state is settled,
// otherwise from the option the user chose. The result is empty when the lesson is unknown,
// nothing was chosen, the choice is to skip, or the chosen id is not among the options.
std::optional<QJsonObject> ImportAscStare::rezolva(const QString &clasa, const QString &profesor, const QString &disciplina) const
{
    const QString k = cheieLectie(clasa, profesor, disciplina);
    const auto it = lectii.constFind(k);
    if (it == lectii.cend())
        return std::nullopt;
    const QJsonObject &l = *it;
    // Lessons and options hold the discipline's name under different keys, hence the parameter. A
    // missing `id_pc_disciplina` is written as null, since an undefined value would leave the key
    // out of the object.
    const auto rezolvare = [](const QJsonObject &o, QStringView cheieDisciplina) {
        return QJsonObject{{u"id_disciplina"_s, toInt(o.value(u"id_disciplina"_s))},
                           {u"cnp_profesor"_s, json::text(o, u"cnp_profesor")},
                           {u"denumire_disciplina"_s, json::text(o, cheieDisciplina)},
                           {u"nume_profesor"_s, json::text(o, u"nume_profesor")},
                           {u"id_pc_disciplina"_s, o.value(u"id_pc_disciplina"_s).isUndefined()
                                                       ? QJsonValue(QJsonValue::Null) : o.value(u"id_pc_disciplina"_s)}};
    };
    const QString stare = json::text(l, u"stare");
    if (stare == u"ok" || stare == u"activitate")
        return rezolvare(l, u"denumire_disciplina");
    // No choice and an explicit skip both read as -1 here and end the same way.
    const int alegere = alegeriLectii.value(k, -1);
    if (alegere == -1)
        return std::nullopt;
    for (const QJsonObject &o : listaImportAsc(l, u"optiuni"_s)) {
        bool ok = false;
        // The id is read through its text form, and one that is not an integer compares as 0.
        const int id = json::textForm(o.value(u"id_disciplina"_s)).toInt(&ok);
        if ((ok ? id : 0) == alegere)
            return rezolvare(o, u"disciplina");
    }
    return std::nullopt;
}

// Each cell takes one path: class not imported, no teaching load, or lessons. The class is tested
// first, so a cell without a load in an unmatched class counts only in `clasaNeimportata`. The
// number `ore` counts lessons, not cells: a cell split between two resolved teachers adds 2, both
// with the same day and hour.
ImportConstruit ImportAscStare::construieste() const
{
    ImportConstruit rez;
    // A QHash has no stable order, so this list remembers the classes in the order of their first
    // lesson.
    QList<int> ordine;
    QHash<int, QJsonArray> sloturi;
    for (const AscCelula &c : m_orar.celule) {
        const std::optional<int> idClasa = claseMap.value(c.clasa);
        if (!idClasa) {
            ++rez.clasaNeimportata;
            continue;
        }
        if (c.tip == u"fara_sarcina") {
            ++rez.faraSarcina;
            continue;
        }
        // An ambiguous cell is reduced to one teacher, the user's or the default; the other kinds
        // keep all of theirs.
        const QStringList profesori = c.tip == u"ambiguu" ? QStringList{profAles(c)} : c.profesori;
        QList<QJsonObject> pastrate;
        for (const QString &p : profesori) {
            const std::optional<QJsonObject> r = rezolva(c.clasa, p, c.disciplina);
            if (!r) {
                // A shared cell's failed teacher is only counted; for the other kinds the failure
                // is also listed by name for the user.
                if (c.tip == u"comun") {
                    ++rez.comunSarite;
                } else {
                    ++rez.nerezolvateNr;
                    rez.nerezolvate.append(c.clasa + u", "_s + c.ziua + u" ora "_s + QString::number(c.ora) + u": "_s
                                           + c.disciplina + u" ("_s + p + u')');
                }
                continue;
            }
            // Two names in the cell may resolve to the same discipline and teacher. Keeping both
            // would double the lesson and turn a whole-class hour into groups.
            const bool dublura = std::any_of(pastrate.cbegin(), pastrate.cend(), [&](const QJsonObject &k) {
                return k.value(u"id_disciplina"_s) == r->value(u"id_disciplina"_s)
                    && k.value(u"cnp_profesor"_s) == r->value(u"cnp_profesor"_s);
            });
            if (!dublura)
                pastrate.append(*r);
        }
        // Runs only after all teachers are resolved, because the final number of lessons decides
        // the group: null for one, each teacher's short name for several.
        for (const QJsonObject &r : pastrate) {
            QJsonObject lectie{{u"ziua"_s, c.ziua}, {u"ordine_ora"_s, c.ora}};
            for (auto it = r.begin(); it != r.end(); ++it)
                lectie.insert(it.key(), it.value());
            lectie.insert(u"grupa"_s, pastrate.size() == 1 ? QJsonValue(QJsonValue::Null)
                                                          : QJsonValue(scurtImportAsc(json::text(r, u"nume_profesor"))));
            lectie.insert(u"saptamana"_s, c.saptamana);
            if (!sloturi.contains(*idClasa))
                ordine.append(*idClasa);
            sloturi[*idClasa].append(lectie);
            ++rez.ore;
        }
    }
    for (int id : ordine)
        rez.clase.append(QJsonObject{{u"id_clasa"_s, id}, {u"sloturi"_s, sloturi.value(id)}});
    return rez;
}

// A class the analysis did not list is shown by its id, such as "#12".
QString ImportAscStare::numeClasaUnitate(int idClasa) const
{
    for (const QJsonObject &c : claseUnitate)
        if (toInt(c.value(u"id_clasa"_s)) == idClasa)
            return json::text(c, u"nume_clasa");
    return u"#"_s + QString::number(idClasa);
}

// Only classes that receive lessons count as having a proposal to be replaced. The paragraphs on
// replacement and on unresolved hours appear only when their number is at least 1, and teachers
// skipped in shared cells are not mentioned.
QString ImportAscStare::textConfirmare(const ImportConstruit &c) const
{
    int cuPropunere = 0;
    for (const QJsonValue &v : c.clase)
        if (m_claseCuPropunere.contains(v.toObject().value(u"id_clasa"_s).toInt()))
            ++cuPropunere;
    QString t = u"Se importă "_s + QString::number(c.ore) + u" ore la "_s + QString::number(c.clase.size()) + u" clase."_s;
    if (cuPropunere >= 1)
        t += u"\n\n"_s + QString::number(cuPropunere)
            + u" clase au deja o propunere de orar — va fi ÎNLOCUITĂ complet (inclusiv orele fixate 📌)."_s;
    if (c.nerezolvateNr >= 1)
        t += u"\n\n"_s + QString::number(c.nerezolvateNr) + u" ore rămân neimportate (nerezolvate în tabul „De lămurit”)."_s;
    return t + u"\n\nOrarul deja încărcat în condică NU este atins."_s;
}

// Failed classes get a line but do not enter the totals. A class imported without warnings or
// skipped hours enters the totals but gets no line.
ImportAscStare::Raport ImportAscStare::raport(const QList<QJsonObject> &rezumat)
{
    Raport r;
    for (const QJsonObject &c : rezumat) {
        const QString nume = json::text(c, u"nume_clasa");
        // Only a JSON true is a success; a missing flag or the number 1 is reported as an error.
        if (c.value(u"ok"_s) != QJsonValue(true)) {
            r.linii.append(nume + u": EROARE — "_s + json::text(c, u"mesaj"));
            continue;
        }
        ++r.clase;
        r.ore += toInt(c.value(u"ore"_s));
        QStringList avertismente;
        for (const QJsonValue &a : c.value(u"avertismente"_s).toArray())
            avertismente.append(json::textForm(a));
        bool ok = false;
        int sarite = json::textForm(c.value(u"sarite"_s)).toInt(&ok);
        if (!ok)
            sarite = 0;
        if (avertismente.isEmpty() && sarite <= 0)
            continue;
        QString linie = nume + u": "_s + json::text(c, u"ore") + u" ore importate"_s;
        if (sarite >= 1)
            linie += u", "_s + QString::number(sarite) + u" sărite"_s;
        if (!avertismente.isEmpty())
            linie += u" — "_s + avertismente.join(u"; "_s);
        r.linii.append(linie);
    }
    return r;
}

} // namespace orar
