/*
 * Holds the logic of school transcripts: it reads a document from the server's JSON, builds update
 * payloads for edited rows and computes averages. The school level steers nearly everything,
 * because the names of the id keys and of the mark columns depend on it; a document's level is
 * therefore read first and handed to each record. Marks stay text in the rows and become numbers
 * when an average is computed. The last part reads pupils from the school's own records and
 * formats their name, register number and birth line, with its own quicker readers.
 */
#include "models/transcript_models.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace fm {

std::optional<QString> strOrNull(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    const QString text = json::textForm(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString lower = text.toLower();
    // Placeholders that stand for "no value" in a database export, such as " NULL " or a zero
    // date, become none, so they are not shown or sent back as text.
    if (lower == u"null"_s || lower == u"0000-00-00"_s || lower == u"0000-00-00 00:00:00"_s)
        return std::nullopt;
    return text;
}

// 64 bits are needed because a CNP has 13 digits, far above the largest 32-bit int, 2147483647.
// The parse must take the whole text, otherwise the result is none.
std::optional<qint64> int64OrNone(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    bool ok = false;
    const qint64 n = json::textForm(value).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

qint64 cnpOrZero(const QJsonValue &value)
{
    // A JSON number has no separators to strip, so it skips the CnpValidator step that typed text
    // goes through. Both paths end in 0 when no number can be read.
    if (json::isAbsent(value) || value.isDouble())
        return int64OrNone(value).value_or(0);
    return int64OrNone(CnpValidator::faraSeparatori(json::textForm(value))).value_or(0);
}

// Keeps "missing or unreadable" apart from a real 0; callers that do not need the difference use
// intOr0.
std::optional<int> intOrNone(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    bool ok = false;
    const int n = json::textForm(value).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> numarDinText(const QString &text)
{
    QString t = text;
    // Accepts the decimal comma: "9,50" gives 9.5. Every comma becomes a point, so "1.234,5" turns
    // into "1.234.5" and gives none.
    t.replace(u',', u'.');
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace fm

namespace {

int intOr0(const QJsonValue &v) { return fm::intOrNone(v).value_or(0); }

} // namespace

// --- NivelFM ---------------------------------------------------------------------------

NivelFM NivelFM::dinText(const QString &text)
{
    // The match is exact, with no trimming or case folding. Any other text, the empty one
    // included, means gim.
    if (text == u"primar"_s)
        return primar;
    if (text == u"lic"_s)
        return lic;
    if (text == u"combinat"_s)
        return combinat;
    return gim;
}

// The inverse of dinText for the four levels: dinText(nume()) gives the same level back.
QString NivelFM::nume() const
{
    switch (m_v) {
    case primar: return u"primar"_s;
    case gim: return u"gim"_s;
    case lic: return u"lic"_s;
    case combinat: return u"combinat"_s;
    }
    return u"gim"_s;
}

// The columns run in class order and match coloaneClase index by index, so both lists must change
// together. For primar index 0 is "0_media" and "CP"; combinat has no such class and starts at
// "1_media" and "I". The names double as JSON keys, for reading and for saving.
QStringList NivelFM::coloaneMediiBD() const
{
    switch (m_v) {
    case primar: return {u"0_media"_s, u"1_media"_s, u"2_media"_s, u"3_media"_s, u"4_media"_s};
    case gim: return {u"5_media_numeric"_s, u"6_media_numeric"_s, u"7_media_numeric"_s, u"8_media_numeric"_s};
    case lic:
        return {u"9_media_numeric"_s, u"10_media_numeric"_s, u"11_media_numeric"_s, u"12_media_numeric"_s,
                u"13_media_numeric"_s};
    case combinat:
        return {u"1_media"_s,         u"2_media"_s,         u"3_media"_s,         u"4_media"_s,
                u"5_media_numeric"_s, u"6_media_numeric"_s, u"7_media_numeric"_s, u"8_media_numeric"_s};
    }
    return {};
}

QStringList NivelFM::coloaneClase() const
{
    switch (m_v) {
    case primar: return {u"CP"_s, u"I"_s, u"II"_s, u"III"_s, u"IV"_s};
    case gim: return {u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s};
    case lic: return {u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s, u"XIII"_s};
    case combinat: return {u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s};
    }
    return {};
}

QString NivelFM::subtitlu() const
{
    switch (m_v) {
    case primar: return u"pentru clasele I-IV"_s;
    case gim: return u"pentru clasele V-VIII"_s;
    case lic: return u"pentru clasele IX-XIII"_s;
    case combinat: return u"pentru clasele I-VIII"_s;
    }
    return {};
}

QStringList NivelFM::coloaneMediiBDCu(bool cuXIII) const
{
    // Drops the thirteenth year for lic alone, leaving 4 of 5 columns. coloaneClaseCu uses the
    // same condition, so with the same flag the columns and the class labels stay paired.
    QStringList c = coloaneMediiBD();
    if (m_v == lic && !cuXIII)
        c.removeLast();
    return c;
}

QStringList NivelFM::coloaneClaseCu(bool cuXIII) const
{
    QStringList c = coloaneClase();
    if (m_v == lic && !cuXIII)
        c.removeLast();
    return c;
}

QString NivelFM::subtitluCu(bool cuXIII) const
{
    return m_v == lic && !cuXIII ? u"pentru clasele IX-XII"_s : subtitlu();
}

// Tells whether a column's marks can be averaged. For gim, lic and primar the level alone decides
// and the name is not looked at; combinat mixes both kinds, so "4_media" gives false and
// "5_media_numeric" true.
bool NivelFM::eColoanaNumerica(const QString &coloana) const
{
    switch (m_v) {
    case gim:
    case lic: return true;
    case combinat: return coloana.contains(u"_media_numeric"_s);
    case primar: return false;
    }
    return false;
}

// These keys are for reading replies; the row payloads below send the id under plain "id" at each
// level.
QString NivelFM::cheieIdMaster() const
{
    switch (m_v) {
    case primar: return u"id_catalog_documente_elev_prim"_s;
    case gim: return u"id_catalog_documente_elev"_s;
    case lic: return u"id_catalog_documente_elev_lic"_s;
    case combinat: return u"id_gim"_s;
    }
    return {};
}

QString NivelFM::cheieIdPag1() const
{
    switch (m_v) {
    case primar: return u"id_catalog_documente_elev_fm_pag1_prim"_s;
    case lic: return u"id_catalog_documente_elev_fm_pag1_lic"_s;
    // The combined level shares its row keys with gim here and in cheieIdDisciplina, though its
    // master key is its own.
    case gim:
    case combinat: return u"id_catalog_documente_elev_fm_pag1"_s;
    }
    return {};
}

QString NivelFM::cheieIdDisciplina() const
{
    switch (m_v) {
    case primar: return u"id_catalog_documente_elev_fm_prim"_s;
    case lic: return u"id_catalog_documente_elev_fm_lic"_s;
    case gim:
    case combinat: return u"id_catalog_documente_elev_fm_gim"_s;
    }
    return {};
}

QString NivelFM::cheieDiferente() const
{
    // The server spells the lower-secondary key this way, both ways.
    return m_v == gim ? u"direfente"_s : u"diferente"_s;
}

// None has two meanings here: the column is not in the list, or it is there without a mark. The
// averages treat both as a mark to skip.
std::optional<QString> medieDin(const MediiDisciplina &medii, const QString &coloana)
{
    for (const auto &[cheie, valoare] : medii)
        if (cheie == coloana)
            return valoare;
    return std::nullopt;
}

// --- Records ---------------------------------------------------------------------------

DocumentMaster DocumentMaster::fromJson(const QJsonObject &j, NivelFM nivel)
{
    DocumentMaster m;
    const QJsonValue idLevel = j.value(nivel.cheieIdMaster());
    // "_id" is the fallback when the level's own key is absent. A key that is present but
    // unreadable gives 0 without trying "_id".
    m.id = intOr0(json::isAbsent(idLevel) ? j.value(u"_id"_s) : idLevel);
    m.idJudet = fm::intOrNone(j.value(u"id_judet"_s));
    m.idUnitSc = fm::intOrNone(j.value(u"id_unit_sc"_s));
    m.cnp = fm::int64OrNone(j.value(u"cnp"_s)).value_or(0);
    m.nrRegistru = fm::intOrNone(j.value(u"nr_registru"_s));
    // Sends each text field through strOrNull, so blanks, "null" and zero dates are stored as
    // none.
    const auto s = [&j](const char16_t *key) { return fm::strOrNull(j.value(QString::fromUtf16(key))); };
    m.dataRegistru = s(u"data_registru");
    m.director = s(u"director");
    m.secretar = s(u"secretar");
    m.antet = s(u"antet");
    m.numelePrenumele = s(u"numele_prenumele");
    m.nume = s(u"nume");
    m.prenume = s(u"prenume");
    m.nrMatricol = s(u"nr_matricol");
    m.unitate = s(u"unitate");
    m.minister = s(u"minister");
    m.nationalitatea = s(u"nationalitatea");
    m.dataSiLoculNasterii = s(u"data_si_locul_nasterii");
    m.tata = s(u"tata");
    m.mama = s(u"mama");
    m.adeveMatrico = s(u"adeve_matrico");
    m.mentiuni = s(u"mentiuni");
    m.cnpUnitate = s(u"cnp_unitate");
    m.cif = s(u"cif");
    m.statCp = s(u"stat_cp");
    m.stat1 = s(u"stat_1");
    m.stat2 = s(u"stat_2");
    m.stat3 = s(u"stat_3");
    m.stat4 = s(u"stat_4");
    return m;
}

RandPag1 RandPag1::fromJson(const QJsonObject &j, NivelFM nivel)
{
    RandPag1 r;
    r.id = intOr0(j.value(nivel.cheieIdPag1()));
    r.cnp = fm::int64OrNone(j.value(u"cnp"_s)).value_or(0);
    r.ordine = fm::intOrNone(j.value(u"ordine"_s));
    r.unitatea = fm::strOrNull(j.value(u"unitatea"_s));
    r.matricol = fm::strOrNull(j.value(u"matricol"_s));
    r.anulForma = fm::strOrNull(j.value(u"anul_forma"_s));
    r.anulScolar = fm::strOrNull(j.value(u"anul_scolar"_s));
    r.observatii = fm::strOrNull(j.value(u"observatii"_s));
    r.idUnitSc = fm::intOrNone(j.value(u"id_unit_sc"_s));
    return r;
}

// An unset field in the changes means "keep", so this cannot turn a filled field back into none.
// The id, the cnp and the unit carry over from the original row.
RandPag1 RandPag1::copyWith(const Modificari &m) const
{
    RandPag1 r = *this;
    if (m.ordine)
        r.ordine = m.ordine;
    if (m.unitatea)
        r.unitatea = m.unitatea;
    if (m.matricol)
        r.matricol = m.matricol;
    if (m.anulForma)
        r.anulForma = m.anulForma;
    if (m.anulScolar)
        r.anulScolar = m.anulScolar;
    if (m.observatii)
        r.observatii = m.observatii;
    return r;
}

namespace {

// Writes a missing value as an explicit JSON null, so the key stays in the payload.
QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
QJsonValue orNull(const std::optional<int> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

JsonOrdonat RandPag1::toUpdatePayload() const
{
    JsonOrdonat o = JsonOrdonat::obiect();
    // The id goes out for a row that already has one; a row with id 0 is sent without it. The
    // other fields are written even when none, and cnp and the unit are not part of the payload.
    if (id > 0)
        o.set(u"id"_s, id);
    o.set(u"ordine"_s, orNull(ordine));
    o.set(u"unitatea"_s, orNull(unitatea));
    o.set(u"matricol"_s, orNull(matricol));
    o.set(u"anul_forma"_s, orNull(anulForma));
    o.set(u"anul_scolar"_s, orNull(anulScolar));
    o.set(u"observatii"_s, orNull(observatii));
    return o;
}

RandDisciplina RandDisciplina::fromJson(const QJsonObject &j, NivelFM nivel)
{
    RandDisciplina r;
    r.id = intOr0(j.value(nivel.cheieIdDisciplina()));
    r.cnp = fm::int64OrNone(j.value(u"cnp"_s)).value_or(0);
    r.ordine = fm::intOrNone(j.value(u"ordine"_s));
    r.disciplina = fm::strOrNull(j.value(u"disciplina"_s));
    const QStringList coloane = nivel.coloaneMediiBD();
    // One entry is added for each column of the level, in column order, even when the mark is
    // missing. toUpdatePayload relies on this to send the full set of columns.
    for (const QString &c : coloane)
        r.medii.append({c, fm::strOrNull(j.value(c))});
    r.diferente = fm::strOrNull(j.value(nivel.cheieDiferente()));
    r.idUnitSc = fm::intOrNone(j.value(u"id_unit_sc"_s));
    return r;
}

RandDisciplina RandDisciplina::copyWith(const Modificari &m) const
{
    RandDisciplina r = *this;
    if (m.ordine)
        r.ordine = m.ordine;
    if (m.disciplina)
        r.disciplina = m.disciplina;
    // The marks are replaced as a whole, not merged: to change one, the caller must pass the
    // complete list, or the missing columns also vanish from the payload.
    if (m.medii)
        r.medii = *m.medii;
    if (m.diferente)
        r.diferente = m.diferente;
    return r;
}

// Pass the level the row was read with. The mark columns come from the row itself, but the key of
// the differences depends on this argument.
JsonOrdonat RandDisciplina::toUpdatePayload(NivelFM nivel) const
{
    JsonOrdonat o = JsonOrdonat::obiect();
    if (id > 0)
        o.set(u"id"_s, id);
    o.set(u"ordine"_s, orNull(ordine));
    o.set(u"disciplina"_s, orNull(disciplina));
    for (const auto &[cheie, valoare] : medii)
        o.set(cheie, orNull(valoare));
    o.set(nivel.cheieDiferente(), orNull(diferente));
    return o;
}

MediaReferinta MediaReferinta::fromJson(const QJsonObject &j)
{
    MediaReferinta m;
    // The average may have a comma: "8,75" gives 8.75. Text that is not a number gives 0.
    m.media = fm::numarDinText(json::textForm(j.value(u"media"_s))).value_or(0);
    m.status = json::textForm(j.value(u"status"_s));
    return m;
}

DocumentComplet DocumentComplet::fromJson(const QJsonObject &j)
{
    DocumentComplet d;
    // The level must come first, since the keys of the master and of all the rows are chosen by
    // it.
    d.nivel = NivelFM::dinText(json::textForm(j.value(u"nivel"_s)));
    const QJsonValue ref = j.value(u"medii_ref"_s);
    // The reference averages are optional: another shape is ignored, and an entry is skipped
    // unless its key is a whole number and its value an object. A key "5" is stored under 5.
    if (ref.isObject()) {
        const QJsonObject o = ref.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            const int clasa = it.key().trimmed().toInt(&ok);
            if (ok && it.value().isObject())
                d.mediiRef[clasa] = MediaReferinta::fromJson(it.value().toObject());
        }
    }
    const QJsonValue master = j.value(u"master"_s);
    // The master is required, unlike the lists below, which may be absent. As the document is
    // built in a local, a throw leaves the caller with no half-filled one.
    if (!master.isObject())
        throw AppError(u"Documentul nu are antet."_s);
    d.master = DocumentMaster::fromJson(master.toObject(), d.nivel);
    // An absent list reads as empty, while a wrong shape throws and names the key. Every element
    // is checked before the list is returned, so the loops below can call toObject without
    // testing; on a non-object it would quietly give an empty row.
    const auto lista = [&j](const QString &key) {
        const QJsonValue v = j.value(key);
        if (json::isAbsent(v))
            return QJsonArray();
        if (!v.isArray())
            throw AppError(u"Documentul are o listă „%1” nevalidă."_s.arg(key));
        const QJsonArray a = v.toArray();
        for (const QJsonValue &e : a)
            if (!e.isObject())
                throw AppError(u"Documentul are o listă „%1” nevalidă."_s.arg(key));
        return a;
    };
    const QJsonArray pag1 = lista(u"pag1"_s);
    for (const QJsonValue &e : pag1)
        d.pag1.append(RandPag1::fromJson(e.toObject(), d.nivel));
    const QJsonArray disc = lista(u"discipline"_s);
    for (const QJsonValue &e : disc)
        d.discipline.append(RandDisciplina::fromJson(e.toObject(), d.nivel));
    return d;
}

// The mean of one class column over the disciplines, not rounded. Blank, "-" and unreadable marks
// are left out of both sum and count: "9", "8,50" and "-" give 17.5 / 2 = 8.75. A column that is
// not numeric or has no usable mark gives none.
std::optional<double> DocumentComplet::mediaGeneralaPeClasa(const QString &coloana) const
{
    if (!nivel.eColoanaNumerica(coloana))
        return std::nullopt;
    double suma = 0;
    int numar = 0;
    for (const RandDisciplina &r : discipline) {
        const std::optional<QString> v = medieDin(r.medii, coloana);
        if (!v)
            continue;
        const QString t = v->trimmed();
        if (t.isEmpty() || t == u"-"_s)
            continue;
        const std::optional<double> n = fm::numarDinText(t);
        // Written as a negated test so that a NaN, for which every comparison is false, is skipped
        // along with zero and negative values.
        if (!n || !(*n > 0))
            continue;
        suma += *n;
        ++numar;
    }
    if (numar == 0)
        return std::nullopt;
    return suma / numar;
}

// The mean of the class means, so each class weighs the same however many disciplines it has: 10,
// 10, 10 in one class and 8 in another give (10 + 8) / 2 = 9, not 38 / 4 = 9.5. Classes without a
// mean are not counted. For primar the result is none, and for combinat the classes V to VIII
// count.
std::optional<double> DocumentComplet::mediaGeneralaAniStudii(bool cuXIII) const
{
    double suma = 0;
    int numar = 0;
    const QStringList coloane = nivel.coloaneMediiBDCu(cuXIII);
    for (const QString &c : coloane) {
        if (!nivel.eColoanaNumerica(c))
            continue;
        if (const std::optional<double> m = mediaGeneralaPeClasa(c)) {
            suma += *m;
            ++numar;
        }
    }
    if (numar == 0)
        return std::nullopt;
    return suma / numar;
}

// --- BazaProprieElev ---------------------------------------------------------------------

namespace {

// A page holds thousands of these: each key is found by its Latin-1 name and read in place,
// no value copied out of the object first.
qint64 intBazaProprie(const QJsonObject &j, QLatin1StringView cheie)
{
    const auto it = j.constFind(cheie);
    if (it == j.constEnd())
        return 0;
    const QJsonValue v = *it;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A whole number skips the text conversion. A double holds whole numbers exactly up to
        // 2^53, so the 13 digits of a CNP survive. A fraction such as 12.5 fails the comparison,
        // goes on to the text parse and ends as 0.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return static_cast<qint64>(d);
    }
    if (json::isAbsent(v))
        return 0;
    bool ok = false;
    const qint64 n = json::textForm(v).toLongLong(&ok);
    return ok ? n : 0;
}

// Blank text becomes none. The tests of strOrNull for "null" and zero dates are not made here.
std::optional<QString> textBazaProprie(const QJsonObject &j, QLatin1StringView cheie)
{
    QString text = json::textCamp(j, cheie).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

// Trims again because the fields can also be set without passing through fromJson.
bool areTextBazaProprie(const std::optional<QString> &v)
{
    return v && !v->trimmed().isEmpty();
}

} // namespace

BazaProprieElev BazaProprieElev::fromJson(const QJsonObject &j)
{
    BazaProprieElev e;
    e.idBaza = static_cast<int>(intBazaProprie(j, "id_baza"_L1));
    e.cnp = intBazaProprie(j, "cnp"_L1);
    // The surname and first given name are plain texts, kept untrimmed and possibly empty; the
    // other texts are optional. numeComplet does the trimming for these two.
    e.nume = json::textCamp(j, "nume"_L1);
    e.initialaTatalui = textBazaProprie(j, "initiala_tatalui"_L1);
    e.prenume1 = json::textCamp(j, "prenume1"_L1);
    e.prenume2 = textBazaProprie(j, "prenume2"_L1);
    e.prenume3 = textBazaProprie(j, "prenume3"_L1);
    e.dataNasterii = textBazaProprie(j, "data_nasterii"_L1);
    e.localitateNasterii = textBazaProprie(j, "localitate_nasterii"_L1);
    e.nationalitate = textBazaProprie(j, "nationalitate"_L1);
    e.volumul = textBazaProprie(j, "volumul"_L1);
    e.numarul = textBazaProprie(j, "numarul"_L1);
    e.pagina = textBazaProprie(j, "pagina"_L1);
    e.filiera = textBazaProprie(j, "filiera"_L1);
    e.profil = textBazaProprie(j, "profil"_L1);
    e.specializareCalificare = textBazaProprie(j, "specializare_calificare"_L1);
    e.domeniu = textBazaProprie(j, "domeniu"_L1);
    return e;
}

QString BazaProprieElev::numeComplet() const
{
    QString initiala = initialaTatalui.value_or(QString()).trimmed();
    // Adds the point after the initial unless it is there already: "A" and "A." both give "A.".
    if (!initiala.isEmpty() && !initiala.endsWith(u'.'))
        initiala += u'.';
    QStringList parti{nume, initiala, prenume1};
    if (areTextBazaProprie(prenume2))
        parti.append(*prenume2);
    if (areTextBazaProprie(prenume3))
        parti.append(*prenume3);
    QStringList pline;
    // Blank parts are left out, so a missing initial does not leave two spaces in a row.
    for (const QString &p : std::as_const(parti))
        if (!p.trimmed().isEmpty())
            pline.append(p.trimmed());
    return pline.join(u' ').trimmed();
}

// Volume, number and page joined by slashes: "3", "120", "45" give "3/120/45". A missing part
// leaves no mark, so without the number the result is "3/45"; with none of them it is empty.
QString BazaProprieElev::matricolFormatat() const
{
    QStringList parti;
    for (const auto *v : {&volumul, &numarul, &pagina})
        if (areTextBazaProprie(*v))
            parti.append(**v);
    return parti.join(u'/');
}

QString BazaProprieElev::dataSiLoculNasterii() const
{
    QStringList bucati;
    if (areTextBazaProprie(dataNasterii)) {
        const QStringList parti = dataNasterii->split(u'-');
        // Turns year first into day first: "2008-05-14" becomes "14-05-2008". The number of pieces
        // decides, not their content, and a text that does not split into three is shown as
        // stored.
        bucati.append(parti.size() == 3 ? QStringList{parti[2], parti[1], parti[0]}.join(u'-') : *dataNasterii);
    }
    if (areTextBazaProprie(localitateNasterii))
        bucati.append(*localitateNasterii);
    // The separator appears when both parts are there; with one the result is that part alone,
    // with neither it is empty.
    return bucati.join(u", "_s);
}
