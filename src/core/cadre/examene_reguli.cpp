/*
 * Turns the server's exam lists into what a pupil's row shows and allows, and normalises typed
 * re-sit marks. Raw JSON values pass through the tolerant readers (intreg, numar, text) and then
 * into the three row builders, which choose label, colour, subtitle and whether a result can be
 * deleted. Class entries are completed from a reference class that referinta picks beforehand. No
 * state is kept between calls, and unreadable input falls back to an empty or default value
 * instead of throwing.
 */
#include "core/cadre/examene_reguli.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace examene {

// Numbers and numeric text take the same path, so " 7 " reads as 7. Missing and unparseable values
// both give nothing, and callers cannot tell them apart.
std::optional<int> intreg(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    bool ok = false;
    const int parsed = json::textForm(value).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(parsed) : std::nullopt;
}

int intregSau(const QJsonValue &value, int implicit)
{
    return intreg(value).value_or(implicit);
}

// Accepts only a JSON number or text with a decimal point: "7.5" is read, "7,5" is not.
std::optional<double> numar(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

QString text(const QJsonValue &value)
{
    return json::textForm(value);
}

// A missing key or a value that is not an array gives an empty list. Elements that are not objects
// are skipped, so positions may differ from those in the array.
QList<QJsonObject> obiecte(const QJsonObject &data, const QString &cheie)
{
    QList<QJsonObject> out;
    for (const QJsonValue &item : data.value(cheie).toArray())
        if (item.isObject())
            out.append(item.toObject());
    return out;
}

// An empty result marks an unknown id; randCorigent relies on it to show the raw value instead.
QString etichetaCalificativ(int id)
{
    switch (id) {
    case 1: return u"FB"_s;
    case 2: return u"B"_s;
    case 3: return u"S"_s;
    case 4: return u"I"_s;
    default: return {};
    }
}

QColor culoareCalificativ(int id)
{
    switch (id) {
    case 1: return QColor(0x43, 0xA0, 0x47);
    case 2: return QColor(0x1E, 0x88, 0xE5);
    case 3: return QColor(0xF5, 0x7C, 0x00);
    case 4: return QColor(0xE5, 0x39, 0x35);
    default: return kGri;
    }
}

// Text that is not a number takes the failing colour too, as does "4.99"; "5.00" is the first
// passing value.
QColor culoareNota(const QString &nota)
{
    const std::optional<double> valoare = numar(QJsonValue(nota));
    return valoare && *valoare >= 5 ? kVerdeSucces : kRosuEroare;
}

CuloriChip culoriChip(const QColor &culoare, bool selectat)
{
    if (selectat)
        return {culoare, Qt::white};
    QColor spalat = culoare;
    spalat.setAlphaF(0.12f);
    return {spalat, culoare};
}

// Fills either the normalised mark or the error message, never both. A comma counts as the decimal
// point, so "7,5" gives "7.50".
VerificareNota verificaNotaCorigenta(const QString &typed)
{
    const QString nuENumar = u"Introduceți un număr (ex: 5.00)"_s;
    const QString text = QString(typed).replace(u',', u'.').trimmed();
    // Digits with at most one point: worked on as decimal text, so 2.675 rounds to 2.68
    // and not to the 2.67 that its binary value would give.
    static const QRegularExpression forma(u"^([0-9]*)(?:\\.([0-9]*))?$"_s);
    const QRegularExpressionMatch m = forma.match(text);
    // Both halves of the pattern are optional, so a lone point and empty text would match and are
    // refused here. "5." and ".5" go on to the range check.
    if (!m.hasMatch() || text == u"." || text.isEmpty())
        return {{}, nuENumar};
    // With leading zeros gone, the length tells the size: "007" becomes "7", and more than three
    // digits become 1000, out of range, without an int overflow. "0" becomes empty text, which
    // converts to 0 and is refused.
    QString intreaga = m.captured(1);
    while (intreaga.startsWith(u'0'))
        intreaga.remove(0, 1);
    const QString zecimale = m.captured(2);
    const bool fractieNenula = std::any_of(zecimale.cbegin(), zecimale.cend(), [](QChar c) { return c != u'0'; });
    const int parteIntreaga = intreaga.size() > 3 ? 1000 : intreaga.toInt();
    if (parteIntreaga < 1 || parteIntreaga > 10 || (parteIntreaga == 10 && fractieNenula))
        return {{}, u"Nota trebuie să fie între 1.00 și 10.00"_s};
    const auto cifra = [&zecimale](int i) { return i < zecimale.size() ? zecimale.at(i).digitValue() : 0; };
    // Works in whole hundredths, rounding on the third decimal alone: "9.995" gives 900 + 90 + 9 +
    // 1 = 1000, so "10.00". The range was checked before rounding, so "0.999" and "10.001" are
    // refused although they would round into it.
    const int sutimi = parteIntreaga * 100 + cifra(0) * 10 + cifra(1) + (cifra(2) >= 5 ? 1 : 0);
    return {u"%1.%2"_s.arg(sutimi / 100).arg(sutimi % 100, 2, 10, QChar(u'0')), {}};
}

QString numeFaraClasa(const QString &nume)
{
    static const QRegularExpression prefix(u"^\\s*clasa\\s+"_s, QRegularExpression::CaseInsensitiveOption);
    return QString(nume).remove(prefix).trimmed();
}

// Year and school come from the entry when readable, else from the reference; the county always
// comes from the reference. The entry's single id fills both id_clase and numar_clasa, as 0 when
// unreadable.
ClassRoom clasaDinIntrare(const QJsonObject &intrare, const ClassRoom &referinta)
{
    ClassRoom c;
    c.nume_clasa = numeFaraClasa(text(intrare.value(u"nume")));
    c.id_clase = intregSau(intrare.value(u"id_clasa"), 0);
    c.numar_clasa = c.id_clase;
    const std::optional<int> unitate = intreg(intrare.value(u"id_unit_sc"));
    c.id_unit_sc = unitate ? unitate : referinta.id_unit_sc;
    const std::optional<int> an = intreg(intrare.value(u"anull"));
    c.anull = an ? an : referinta.anull;
    c.judet = referinta.judet;
    return c;
}

// Prefers a class that knows both year and school, because clasaDinIntrare borrows these.
// Otherwise the first class serves, possibly with gaps, and an empty list gives nothing.
std::optional<ClassRoom> referinta(const QList<ClassRoom> &clase)
{
    for (const ClassRoom &c : clase)
        if (c.anull && c.id_unit_sc)
            return c;
    if (clase.isEmpty())
        return std::nullopt;
    return clase.first();
}

std::optional<int> ordine(const QJsonObject &disciplina)
{
    return intreg(disciplina.value(u"ordine"));
}

// The first match wins, and an empty object means none. A discipline whose "ordine" is unreadable
// never matches.
QJsonObject disciplinaDupaOrdine(const QList<QJsonObject> &discipline, int valoare)
{
    for (const QJsonObject &d : discipline)
        if (ordine(d) == valoare)
            return d;
    return {};
}

QString etichetaDisciplinaCorigente(const QJsonObject &disciplina)
{
    return text(disciplina.value(u"disciplina")) + u"  ("_s
        + QString::number(intregSau(disciplina.value(u"nr_corigenti"), 0)) + u" corigenți)"_s;
}

RandCorigent randCorigent(const QJsonObject &elev, bool estePrimar)
{
    RandCorigent r;
    const QJsonValue salvat = elev.value(u"nota_corigenta");
    r.rezultat = text(salvat);
    r.totalCorigente = intregSau(elev.value(u"total_corigente"), 1);
    r.poateSterge = !json::isAbsent(salvat);
    r.textInitial = r.poateSterge ? r.rezultat : u"5.00"_s;
    r.calificativSelectat = intreg(QJsonValue(r.rezultat));

    // Repeating the year outranks a saved result, so this return comes before the label is chosen.
    // The fields set above, poateSterge included, stay filled on a blocked row.
    if (cadre_citire::flag(elev.value(u"este_repetent"))) {
        r.tip = TipRand::Blocat;
        r.culoare = kRosuEroare;
        r.subtitlu = u"REPETENT — "_s + QString::number(r.totalCorigente) + u" corigențe"_s;
        return r;
    }
    if (!r.rezultat.isEmpty()) {
        r.tip = TipRand::CuRezultat;
        // For primary classes the saved result is a qualifier id: "2" shows as "B", and an id
        // outside 1 to 4 shows as it came, in grey.
        if (estePrimar) {
            const int id = intregSau(QJsonValue(r.rezultat), 0);
            const QString eticheta = etichetaCalificativ(id);
            r.eticheta = eticheta.isEmpty() ? r.rezultat : eticheta;
            r.culoare = culoareCalificativ(id);
        } else {
            r.eticheta = r.rezultat;
            r.culoare = culoareNota(r.rezultat);
        }
    }
    QStringList parti;
    const QJsonValue media = elev.value(u"media");
    if (!estePrimar && !json::isAbsent(media))
        parti.append(u"Media: "_s + QString::number(numar(media).value_or(0), 'f', 2));
    parti.append(u"Corigențe: "_s + QString::number(r.totalCorigente));
    r.subtitlu = parti.join(u"  •  "_s);
    return r;
}

RandMediePrimar randMediePrimar(const QJsonObject &elev)
{
    RandMediePrimar r;
    // An id outside 1 to 4 still counts as selected and deletable, but leaves medie unset and the
    // row without a label.
    r.selectat = intreg(elev.value(u"medie_id"));
    r.poateSterge = r.selectat.has_value();
    if (r.selectat && *r.selectat >= 1 && *r.selectat <= 4) {
        r.medie = r.selectat;
        r.eticheta = etichetaCalificativ(*r.medie);
        r.culoare = culoareCalificativ(*r.medie);
    }
    for (const QJsonValue &c : elev.value(u"calificative_an").toArray())
        r.calificativeAn.append(text(c));
    r.subtitlu = r.calificativeAn.isEmpty() ? u"Fără calificative în timpul anului"_s
                                            : u"Calificative an: "_s + r.calificativeAn.join(u", "_s);
    return r;
}

RandTeza randTeza(const QJsonObject &elev)
{
    RandTeza r;
    r.areTeza = cadre_citire::flag(elev.value(u"are_teza"));
    r.blocat = cadre_citire::flag(elev.value(u"blocat"));
    r.nota = text(elev.value(u"teza_nota"));
    r.idNota = intreg(elev.value(u"teza_id_nota"));
    // A saved mark outranks the block in the subtitle: a blocked pupil with a mark sees the mark,
    // while the blocat field still carries the block.
    if (r.areTeza) {
        r.subtitlu = u"Teză: "_s + r.nota;
        const QJsonValue fmt = elev.value(u"teza_data_fmt");
        if (fmt.isString() && !fmt.toString().isEmpty())
            r.subtitlu += u"  •  "_s + fmt.toString();
        r.culoareSubtitlu = QColor(0x30, 0x3F, 0x9F);
    } else if (r.blocat) {
        r.subtitlu = u"Blocat administrativ"_s;
        r.culoareSubtitlu = kRosuEroare;
    } else {
        r.subtitlu = u"Fără notă examen"_s;
        r.culoareSubtitlu = kGri;
    }
    return r;
}

QList<GradeValue> valoriNotaTeza(const QList<GradeValue> &scala)
{
    QList<GradeValue> out;
    for (const GradeValue &v : scala)
        if (v.id_nota >= 2 && v.id_nota <= 11)
            out.append(v);
    // Values without "ordine" sort by their id, so ordine 3 comes before a value with only id 5.
    // The stable sort keeps the incoming order for equal keys.
    std::stable_sort(out.begin(), out.end(), [](const GradeValue &a, const GradeValue &b) {
        return a.ordine.value_or(a.id_nota) < b.ordine.value_or(b.id_nota);
    });
    return out;
}

QDate primaZiTeza()
{
    return QDate(2020, 1, 1);
}

QDate dataInitialaTeza(const QJsonObject &elev, const QDate &azi)
{
    const QJsonValue salvata = elev.value(u"teza_data");
    // The saved date counts only together with a saved mark; otherwise the picker starts from
    // today.
    if (!cadre_citire::flag(elev.value(u"are_teza")) || !salvata.isString() || salvata.toString().isEmpty())
        return azi;
    const QString t = salvata.toString().trimmed();
    QDate data = QDate::fromString(t, Qt::ISODate);
    // Second attempt, as date and time, with the space turned into the "T" that the ISO form
    // expects. If this fails too, today is returned.
    if (!data.isValid())
        data = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODate).date();
    return data.isValid() ? data : azi;
}

QString dataTeza(const QDate &data)
{
    // An invalid date gives empty text.
    return data.toString(u"yyyy-MM-dd"_s);
}

} // namespace examene
