/*
 * Builds a transcript from the raw archive data of one pupil: the header, one school-year row for
 * each class of the level, and the disciplines with their averages by class. proceseaza is the
 * entry and gathers the results of the _calc methods; caDocument then reshapes its result into the
 * flat form of a document. Input is read through checking accessors, where a missing part counts
 * as empty and a part of the wrong type throws an AppError that names the key. The methods are
 * const and keep no intermediate results, so the class history is joined anew for each part that
 * needs it.
 */
#include "core/foi_matricole/fm_brute_processor.h"

#include "foundation/json_util.h"
#include "platform/system/app_error.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Never returns, so the code after a failed type check can rely on the type.
[[noreturn]] void eroareTip(const QString &key, const char16_t *asteptat)
{
    throw AppError(u"Datele din arhivă nu pot fi citite: „%1” nu este %2."_s.arg(key, QString::fromUtf16(asteptat)));
}

// An absent list is an empty one. A single element that is not an object refuses the whole list,
// which lets the callers use toObject on each element without another check.
QJsonArray listaDin(const QJsonValue &v, const QString &key)
{
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        eroareTip(key, u"o listă");
    const QJsonArray a = v.toArray();
    for (const QJsonValue &e : a)
        if (!e.isObject())
            eroareTip(key, u"o listă de obiecte");
    return a;
}

QJsonObject obiectDin(const QJsonValue &v, const QString &key)
{
    if (json::isAbsent(v))
        return {};
    if (!v.isObject())
        eroareTip(key, u"un obiect");
    return v.toObject();
}

// A part of a join key: a missing value is written "null".
QString parteCheie(const QJsonValue &v)
{
    return json::isAbsent(v) ? u"null"_s : json::textForm(v);
}

} // namespace

// The parts and their order must match the keys of "discipline_per_arh", where _calcDiscipline
// looks the archive row up: values 12, 2020, none and 7 give "12|2020|null|7". A key that differs
// raises no error; the row just brings no disciplines.
QString FmBruteProcessor::cheieArhiva(const QJsonObject &rand)
{
    return parteCheie(rand.value(u"id_unit_sc"_s)) + u'|' + parteCheie(rand.value(u"id_an_scol"_s)) + u'|'
        + parteCheie(rand.value(u"id_judetul"_s)) + u'|' + parteCheie(rand.value(u"id_clasa_s"_s));
}

namespace {

using json::text;
QString textTrim(const QJsonObject &o, const QString &key) { return json::textForm(o.value(key)).trimmed(); }

// A number, or text that reads as a whole number.
std::optional<int> intSauText(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The round trip through int lets 7.0 pass as 7 and refuses 7.5.
        if (d == static_cast<double>(static_cast<int>(d)))
            return static_cast<int>(d);
        return std::nullopt;
    }
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    return std::nullopt;
}

// Leading zeros lost in the number are put back, so that each digit stands at its fixed place
// among the 13. A cnp of 0 becomes thirteen zeros.
QString cnpText(qint64 cnp)
{
    return QString::number(cnp).rightJustified(13, u'0');
}

} // namespace

FmBruteProcessor::FmBruteProcessor(QJsonObject brut, NivelFM nivel, std::optional<int> nrRegistru,
                                   std::optional<QString> dataRegistru, QString adeveMatrico)
    : m_brut(std::move(brut)),
      m_nivel(nivel),
      m_nrRegistru(nrRegistru),
      m_dataRegistru(std::move(dataRegistru)),
      m_adeveMatrico(std::move(adeveMatrico))
{
}

// Each call reads and checks m_brut again, so a wrong type is reported when the part is first
// used, not at construction.
QJsonArray FmBruteProcessor::lista(const QString &key) const { return listaDin(m_brut.value(key), key); }
QJsonObject FmBruteProcessor::obiect(const QString &key) const { return obiectDin(m_brut.value(key), key); }

QJsonArray FmBruteProcessor::arhiva() const { return lista(u"arhiva"_s); }
QJsonArray FmBruteProcessor::istoricClase() const { return lista(u"istoric_clase"_s); }
QJsonArray FmBruteProcessor::clasaInfoLookup() const { return lista(u"clasa_info_lookup"_s); }
QJsonObject FmBruteProcessor::dateUnit() const { return obiect(u"date_unitate"_s); }
QJsonObject FmBruteProcessor::datePers() const { return obiect(u"date_personale"_s); }
QJsonObject FmBruteProcessor::numeAct() const { return obiect(u"nume_actualizat"_s); }

// None and an object are kept apart: without a register the header's number stays empty and the
// school-year rows show "-".
std::optional<QJsonObject> FmBruteProcessor::registru() const
{
    const QJsonValue v = m_brut.value(u"registru_matricol"_s);
    if (json::isAbsent(v))
        return std::nullopt;
    return obiectDin(v, u"registru_matricol"_s);
}

QString FmBruteProcessor::unitatePj() const
{
    const QJsonValue v = m_brut.value(u"unitate_pj"_s);
    if (json::isAbsent(v))
        return {};
    // A number is accepted beside a text, as both have a text form; a list, an object or a boolean
    // is refused.
    if (!v.isString() && !v.isDouble())
        eroareTip(u"unitate_pj"_s, u"un text");
    return json::textForm(v);
}

// JSON numbers are doubles, which hold 13 digits exactly. A missing value gives 0, while a number
// sent as text is refused.
qint64 FmBruteProcessor::cnp() const
{
    const QJsonValue v = m_brut.value(u"cnp"_s);
    if (json::isAbsent(v))
        return 0;
    if (!v.isDouble())
        eroareTip(u"cnp"_s, u"un număr");
    return static_cast<qint64>(v.toDouble());
}

// The order is relied on: it is the order of the rows in _calcPag1, and a class's position here
// leads to its average column in _calcDiscipline.
QList<int> FmBruteProcessor::claseFm() const
{
    switch (m_nivel) {
    case NivelFM::primar: return {0, 1, 2, 3, 4};
    case NivelFM::gim: return {5, 6, 7, 8};
    case NivelFM::lic: return {9, 10, 11, 12, 13};
    case NivelFM::combinat: return {0, 1, 2, 3, 4, 5, 6, 7, 8};
    }
    return {};
}

QJsonObject FmBruteProcessor::proceseaza() const
{
    const QJsonObject nume = numeAct();
    const QJsonObject pers = datePers();
    const QJsonObject unit = dateUnit();
    const std::optional<QJsonObject> reg = registru();

    QStringList prenume;
    for (const QString &k : {u"PRENUME1"_s, u"PRENUME2"_s, u"PRENUME3"_s}) {
        // Blank first names are skipped, so that joining them leaves no double spaces.
        const QString p = textTrim(nume, k);
        if (!p.isEmpty())
            prenume.append(p);
    }
    // Stays empty without a register; otherwise it reads like "nr. 12 / vol. 3 / pag. 45".
    QString nrMatricol;
    if (reg)
        nrMatricol = u"nr. "_s + text(*reg, u"numar"_s) + u" / vol. "_s + text(*reg, u"volumul"_s) + u" / pag. "_s
            + text(*reg, u"pagina"_s);

    QJsonObject master;
    master.insert(u"cnp"_s, static_cast<double>(cnp()));
    // A missing number or date is written as an explicit null, so the key is there in either case.
    master.insert(u"nr_registru"_s, m_nrRegistru ? QJsonValue(*m_nrRegistru) : QJsonValue(QJsonValue::Null));
    master.insert(u"data_registru"_s, m_dataRegistru ? QJsonValue(*m_dataRegistru) : QJsonValue(QJsonValue::Null));
    master.insert(u"adeve_matrico"_s, m_adeveMatrico);
    master.insert(u"numele_prenumele"_s, text(nume, u"nume_prenume"_s));
    master.insert(u"nume"_s, textTrim(nume, u"NUME"_s));
    master.insert(u"prenume"_s, prenume.join(u' '));
    master.insert(u"nr_matricol"_s, nrMatricol);
    master.insert(u"unitate"_s, unitatePj());
    master.insert(u"nationalitatea"_s, text(pers, u"nationalitatea"_s));
    master.insert(u"data_si_locul_nasterii"_s, _calcDataLocNasterii());
    master.insert(u"tata"_s, textTrim(pers, u"tata"_s));
    master.insert(u"mama"_s, textTrim(pers, u"mama"_s));
    for (const QString &k : {u"director"_s, u"secretar"_s, u"antet"_s, u"minister"_s, u"cif"_s})
        master.insert(k, text(unit, k));
    master.insert(u"mentiuni"_s, _calcMentiuni());

    QJsonObject out;
    out.insert(u"master"_s, master);
    out.insert(u"pag1"_s, _calcPag1());
    out.insert(u"discipline"_s, _calcDiscipline());
    return out;
}

// Each discipline's averages move from the nested "medii" object to the row itself: a row with
// "medii" holding column c and value 9 becomes a row with c = 9. take removes the nested object at
// the same time. An average under a key the row already has would replace that value.
QJsonObject FmBruteProcessor::caDocument(const QJsonObject &rezultat, NivelFM nivel)
{
    QJsonArray discipline;
    const QJsonArray randuri = rezultat.value(u"discipline"_s).toArray();
    for (const QJsonValue &v : randuri) {
        QJsonObject rand = v.toObject();
        const QJsonObject medii = rand.take(u"medii"_s).toObject();
        for (auto it = medii.begin(); it != medii.end(); ++it)
            rand.insert(it.key(), it.value());
        discipline.append(rand);
    }
    QJsonObject doc;
    doc.insert(u"nivel"_s, nivel.nume());
    doc.insert(u"master"_s, rezultat.value(u"master"_s));
    doc.insert(u"pag1"_s, rezultat.value(u"pag1"_s));
    doc.insert(u"discipline"_s, discipline);
    return doc;
}

// The birth date is read from the digits of the cnp: the first gives the century, then come two
// each for year, month and day. Digits starting 2980315 give "15.03.1998". The place follows after
// a comma when there is one. The digits are copied as they are, with no check that they name a
// real day.
QString FmBruteProcessor::_calcDataLocNasterii() const
{
    const QString c = cnpText(cnp());
    QString secol;
    switch (c.at(0).unicode()) {
    case u'1':
    case u'2':
    case u'7':
    case u'8':
    case u'9': secol = u"19"_s; break;
    case u'3':
    case u'4': secol = u"18"_s; break;
    case u'5':
    case u'6': secol = u"20"_s; break;
    // A first digit of 0, as in a missing cnp, has no century; the date is then left out and only
    // the place remains.
    default: break;
    }
    QStringList parti;
    if (!secol.isEmpty() && c.size() >= 7)
        parti.append(c.mid(5, 2) + u'.' + c.mid(3, 2) + u'.' + secol + c.mid(1, 2));
    const QString loc = text(datePers(), u"locul_nasterii"_s);
    if (!loc.isEmpty())
        parti.append(loc);
    return parti.join(u", "_s);
}

// Reads the class from the start of its name, in any letter case: "VII B" gives 7, "XA" gives 10,
// "0A" gives 0. No name, an empty one, or one with no known prefix gives none.
std::optional<int> FmBruteProcessor::_clasaFmDinNumeClasa(const std::optional<QString> &numeClasa)
{
    if (!numeClasa)
        return std::nullopt;
    const QString n = numeClasa->toUpper().trimmed();
    // Where one prefix begins another, the longer comes first, so "XII" is tried before "XI" and
    // "X".
    static const QList<std::pair<QString, int>> prefixe{
        {u"XIII"_s, 13}, {u"XII"_s, 12}, {u"XI"_s, 11}, {u"IX"_s, 9}, {u"X"_s, 10}, {u"VIII"_s, 8}, {u"VII"_s, 7},
        {u"VI"_s, 6},    {u"V"_s, 5},    {u"IV"_s, 4},  {u"III"_s, 3}, {u"II"_s, 2}, {u"I"_s, 1},     {u"P"_s, 0},
        {u"0"_s, 0}};
    for (const auto &[prefix, clasa] : prefixe) {
        if (!n.startsWith(prefix))
            continue;
        if (n.size() == prefix.size())
            return clasa;
        const QChar next = n.at(prefix.size());
        // A prefix counts only when the numeral ends there. "XIV" matches "XI", but the V after it
        // refuses it, "X" is refused by the I, and the result is none instead of a wrong class.
        if (next != u'I' && next != u'V' && next != u'X' && next != u'P' && !next.isDigit())
            return clasa;
    }
    return std::nullopt;
}

// Joins each history row with its entry in "clasa_info_lookup" by anull, id_clasa and id_unit_sc,
// and adds the class number and four descriptions. Rows without an entry are kept, and the order
// of the history is unchanged, which matters to callers that take the first row of a year or
// class.
QJsonArray FmBruteProcessor::_istoricImbogatit() const
{
    QHash<QString, QJsonObject> descrieri;
    const QJsonArray info = clasaInfoLookup();
    for (const QJsonValue &v : info) {
        const QJsonObject o = v.toObject();
        // When two entries share a key, the later one replaces the earlier.
        descrieri.insert(parteCheie(o.value(u"anull"_s)) + u'|' + parteCheie(o.value(u"id_clasa"_s)) + u'|'
                             + parteCheie(o.value(u"id_unit_sc"_s)),
                         o);
    }
    QJsonArray out;
    const QJsonArray istoric = istoricClase();
    for (const QJsonValue &v : istoric) {
        QJsonObject rand = v.toObject();
        const QString cheie = parteCheie(rand.value(u"anull"_s)) + u'|' + parteCheie(rand.value(u"id_clasa"_s)) + u'|'
            + parteCheie(rand.value(u"id_unit_sc"_s));
        const auto it = descrieri.constFind(cheie);
        const bool gasit = it != descrieri.constEnd();
        std::optional<int> clasa;
        if (gasit)
            clasa = intSauText(it->value(u"clasa_fm"_s));
        // The name decides both when no entry was found and when the entry's own class is not a
        // whole number.
        if (!clasa) {
            const QJsonValue nume = rand.value(u"NUME_CLASA"_s);
            clasa = _clasaFmDinNumeClasa(json::isAbsent(nume) ? std::nullopt
                                                              : std::optional<QString>(json::textForm(nume)));
        }
        rand.insert(u"clasa_fm"_s, clasa ? QJsonValue(*clasa) : QJsonValue(QJsonValue::Null));
        for (const QString &k : {u"filiera"_s, u"profil"_s, u"specializare"_s, u"domeniu"_s}) {
            const QJsonValue d = gasit ? it->value(k) : QJsonValue();
            // The four keys are written in each row, null when unknown, and replace whatever the
            // history row had under them.
            rand.insert(k, json::isAbsent(d) ? QJsonValue(QJsonValue::Null) : QJsonValue(json::textForm(d)));
        }
        out.append(rand);
    }
    return out;
}

// Lists the mentions of the level's years, one for each year, in the form "2018-2019 - text :
// 2019-2020 - text", or "-" when there are none.
QString FmBruteProcessor::_calcMentiuni() const
{
    const QList<int> clase = claseFm();
    QSet<int> ani;
    QList<_MentiuneEntry> intrari;
    const QJsonArray istoric = _istoricImbogatit();
    for (const QJsonValue &v : istoric) {
        const QJsonObject r = v.toObject();
        const std::optional<int> clasa = intSauText(r.value(u"clasa_fm"_s));
        // Classes outside the level are skipped before the year is marked, so they do not use up a
        // year that also has a class of the level.
        if (!clasa || !clase.contains(*clasa))
            continue;
        const std::optional<int> anull = intSauText(r.value(u"anull"_s));
        if (!anull || ani.contains(*anull))
            continue;
        // The year is marked before its mention is read: the first row of a year stands for it,
        // even if its mention is blank or "-".
        ani.insert(*anull);
        const QString mentiune = textTrim(r, u"mentiuni"_s);
        if (mentiune.isEmpty() || mentiune == u"-"_s)
            continue;
        const QJsonValue eticheta = r.value(u"an_scolar"_s);
        // The year's number stands in when the row has no "an_scolar" label.
        intrari.append({*anull, json::isAbsent(eticheta) ? QString::number(*anull) : json::textForm(eticheta),
                        mentiune});
    }
    if (intrari.isEmpty())
        return u"-"_s;
    // Sorted by the year's number, not by the label, which is free text.
    std::stable_sort(intrari.begin(), intrari.end(),
                     [](const _MentiuneEntry &a, const _MentiuneEntry &b) { return a.anull < b.anull; });
    QStringList parti;
    for (const _MentiuneEntry &e : intrari)
        parti.append(e.eticheta + u" - "_s + e.mentiune);
    return parti.join(u" : "_s);
}

// Gives one row for each class of the level, also for classes the pupil has no history for; lic
// thus always has five rows, numbered 1 to 5, with "-" in the missing places.
QJsonArray FmBruteProcessor::_calcPag1() const
{
    QHash<int, QJsonObject> primul;
    const QJsonArray istoric = _istoricImbogatit();
    for (const QJsonValue &v : istoric) {
        const QJsonObject r = v.toObject();
        const std::optional<int> clasa = intSauText(r.value(u"clasa_fm"_s));
        // The first history row of a class is kept; later ones for the same class, as after a
        // repeated year, are not shown.
        if (clasa && !primul.contains(*clasa))
            primul.insert(*clasa, r);
    }
    const std::optional<QJsonObject> reg = registru();
    // One register reference, such as "12 /vol. 3 /pag. 45", serves all rows, since it belongs to
    // the pupil and not to a class.
    const QString referinta = reg ? text(*reg, u"numar"_s) + u" /vol. "_s + text(*reg, u"volumul"_s) + u" /pag. "_s
            + text(*reg, u"pagina"_s)
                                  : u"-"_s;
    const auto sauLinie = [](const QJsonObject *r, const QString &key) {
        if (!r || json::isAbsent(r->value(key)))
            return u"-"_s;
        return json::textForm(r->value(key));
    };
    QJsonArray out;
    int ordine = 0;
    const QList<int> clase = claseFm();
    for (int clasa : clase) {
        const auto it = primul.constFind(clasa);
        // Points into primul, which must not change while the rows are built; null means no
        // history for this class.
        const QJsonObject *r = it != primul.constEnd() ? &*it : nullptr;
        const QString forma = r ? text(*r, u"TIP_FORMATIUNE"_s) : QString();
        const QString unitate = r ? text(*r, u"DENUMIRE_UNITATE_PJ"_s) : QString();
        QStringList obs;
        if (r) {
            const std::pair<const char16_t *, QString> etichete[] = {{u"Filiera ", u"filiera"_s},
                                                                     {u"Profil ", u"profil"_s},
                                                                     {u"Specializare/Calificare ", u"specializare"_s},
                                                                     {u"Domeniul ", u"domeniu"_s}};
            for (const auto &[eticheta, key] : etichete) {
                // Empty descriptions are left out with their label, so the remarks hold only
                // filled parts, joined by commas.
                const QString val = text(*r, key);
                if (!val.isEmpty())
                    obs.append(QString::fromUtf16(eticheta) + val);
            }
        }
        QJsonObject rand;
        rand.insert(u"ordine"_s, ++ordine);
        rand.insert(u"anul_scolar"_s, sauLinie(r, u"an_scolar"_s));
        rand.insert(u"anul_forma"_s, forma.isEmpty() ? u"-"_s : forma + u", ZI"_s);
        // The register reference appears only beside a named unit, so a class without history does
        // not seem registered.
        rand.insert(u"matricol"_s, unitate.isEmpty() ? u"-"_s : referinta);
        rand.insert(u"unitatea"_s, sauLinie(r, u"DENUMIRE_UNITATE_PJ"_s));
        rand.insert(u"observatii"_s, obs.join(u", "_s));
        out.append(rand);
    }
    return out;
}

// Makes the key under which spellings of one discipline meet: the forms of Ș and Ț with comma and
// with cedilla both become S and T, so "ŞTIINŢE" and "ȘTIINȚE" give "STIINTE". Other letters keep
// their case, so the caller must uppercase the text first.
QString FmBruteProcessor::_normalizeazaDiacritice(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'Ă':
        case u'Â':
        case u'ă':
        case u'â': out += u'A'; break;
        case u'Î':
        case u'î': out += u'I'; break;
        case u'Ș':
        case u'ș':
        case u'Ş':
        case u'ş': out += u'S'; break;
        case u'Ț':
        case u'ț':
        case u'Ţ':
        case u'ţ': out += u'T'; break;
        default: out += c;
        }
    }
    return out;
}

// Measures how fully a name is spelled; _calcDiscipline uses it to choose between spellings with
// the same key.
int FmBruteProcessor::numarDiacritice(const QString &text)
{
    static const QString diacritice = u"ĂÂÎȘȚăâîșțŞŢşţ"_s;
    int n = 0;
    for (QChar c : text)
        n += diacritice.contains(c);
    return n;
}

// Each archive row holds values by position, and its list in "discipline_per_arh" says which
// discipline and class each position stands for. Values are grouped by the name without
// diacritics, so one discipline collects its averages over several years in one row.
QJsonArray FmBruteProcessor::_calcDiscipline() const
{
    const QList<int> clase = claseFm();
    const QStringList coloane = m_nivel.coloaneMediiBD();
    // Lines up classes and columns at their last element. With five classes and four columns the
    // shift is -1: the first class has no column and the second goes to column 0.
    const qsizetype decalaj = coloane.size() - clase.size();
    QStringList chei; // first met, first listed before sorting
    QHash<QString, QJsonObject> medii;
    QHash<QString, int> ordini;
    QHash<QString, QString> nume;

    const QJsonObject perArh = obiect(u"discipline_per_arh"_s);
    const QJsonArray randuri = arhiva();
    for (const QJsonValue &va : randuri) {
        const QJsonObject a = va.toObject();
        const QString cheieArh = cheieArhiva(a);
        const QJsonArray discipline = listaDin(perArh.value(cheieArh), u"discipline_per_arh"_s);
        for (const QJsonValue &vd : discipline) {
            const QJsonObject d = vd.toObject();
            const std::optional<int> pozitie = intSauText(d.value(u"ordine"_s));
            const QString clasaText = textTrim(d, u"clasa_fm"_s);
            const QString denumire = textTrim(d, u"disciplina"_s);
            // Only positions 1 to 25 are read; an entry without a readable position or a name
            // cannot be placed and is skipped.
            if (!pozitie || *pozitie < 1 || *pozitie > 25 || denumire.isEmpty())
                continue;
            const qsizetype locClasa = [&] {
                // Classes are compared as text, so "7" is found but "07" is not. A class outside
                // the level gives -1 and is skipped.
                for (qsizetype i = 0; i < clase.size(); ++i)
                    if (QString::number(clase[i]) == clasaText)
                        return i;
                return qsizetype(-1);
            }();
            if (locClasa < 0)
                continue;
            const QString p = QString::number(*pozitie);
            // The key's spelling changes with the position: 9 reads "corigenta9", 10 reads
            // "corigent10". A value found there takes precedence; "media9" or "media10" is read
            // only when it is blank.
            QString valoare = textTrim(a, (*pozitie <= 9 ? u"corigenta"_s : u"corigent"_s) + p);
            if (valoare.isEmpty())
                valoare = textTrim(a, u"media"_s + p);
            if (valoare.isEmpty())
                continue;
            const QString sus = denumire.toUpper();
            const QString cheie = _normalizeazaDiacritice(sus);
            // The discipline is registered before the column is checked, so one met only for a
            // class without a column still gets a row, with no averages.
            if (!medii.contains(cheie)) {
                medii.insert(cheie, QJsonObject());
                chei.append(cheie);
            }
            const qsizetype coloana = locClasa + decalaj;
            if (coloana < 0)
                continue;
            // A later archive row for the same discipline and class replaces the earlier value.
            medii[cheie].insert(coloane[coloana], valoare);
            // The first position that brought a placed average stays the discipline's order, even
            // if other years list it elsewhere.
            if (!ordini.contains(cheie))
                ordini.insert(cheie, *pozitie);
            const auto n = nume.constFind(cheie);
            // The spelling with more diacritics is shown: "MATEMATICĂ" replaces "MATEMATICA", as 1
            // > 0. On a tie the first one met stays.
            if (n == nume.constEnd() || numarDiacritice(sus) > numarDiacritice(*n))
                nume.insert(cheie, sus);
        }
    }
    // 999 lies above any valid position, so disciplines without an order go last. Equal orders,
    // possible when years number disciplines differently, keep the order in which they were first
    // met.
    std::stable_sort(chei.begin(), chei.end(), [&ordini](const QString &a, const QString &b) {
        return ordini.value(a, 999) < ordini.value(b, 999);
    });
    QJsonArray out;
    for (const QString &cheie : chei) {
        QJsonObject rand;
        rand.insert(u"ordine"_s, ordini.value(cheie, 0));
        // A discipline that never reached a column has no stored spelling and shows its key
        // instead.
        rand.insert(u"disciplina"_s, nume.value(cheie, cheie));
        rand.insert(u"medii"_s, medii.value(cheie));
        rand.insert(u"diferente"_s, QJsonValue(QJsonValue::Null));
        out.append(rand);
    }
    return out;
}
