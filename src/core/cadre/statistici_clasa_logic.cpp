/*
 * Turns a class statistics answer into pupils, filters them by mark count and average, words the
 * results, and tracks which request the screen is waiting for. The JSON passes through the two
 * fromJson readers into a StatisticiRaspuns, which StatisticiClasaStare takes in through primeste
 * and hands out, filtered, through eleviFiltrati. Filter texts become optionals in aplica, where
 * an unreadable one means no filter. The number returned by incepe has to come back with primeste
 * or esueaza, since a stale one changes nothing.
 */
#include "core/cadre/statistici_clasa_logic.h"

#include "foundation/json_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A numeric text goes through the same reader as the typed filter, so "7.5" gives 7.5 while "7,5"
// gives nothing. The finite checks keep NaN and infinity out of later comparisons and rounding.
std::optional<double> numar(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (value.isString())
        return StatisticiClasaLogic::citesteMedie(value.toString());
    return std::nullopt;
}

} // namespace

ElevStatistica ElevStatistica::fromJson(const QJsonObject &json)
{
    ElevStatistica e;
    e.nume = cadre_citire::text(json.value(u"nume"));
    for (const QJsonValue &nota : json.value(u"note").toArray())
        if (!json::isAbsent(nota))
            e.note.append(json::textForm(nota));
    // The count is read from its own key, not taken from the list above, which leaves out absent
    // entries; the two can therefore differ.
    e.nr_note = cadre_citire::intregSau0(json.value(u"nr_note"));
    e.media = numar(json.value(u"media"));
    e.absente_motivate = cadre_citire::intregSau0(json.value(u"absente_motivate"));
    e.absente_nemotivate = cadre_citire::intregSau0(json.value(u"absente_nemotivate"));
    return e;
}

StatisticiRaspuns StatisticiRaspuns::fromJson(const QJsonObject &data)
{
    StatisticiRaspuns r;
    r.disciplina = cadre_citire::text(data.value(u"disciplina"));
    for (const QJsonValue &elev : data.value(u"elevi").toArray())
        if (elev.isObject())
            r.elevi.append(ElevStatistica::fromJson(elev.toObject()));
    return r;
}

// ---- StatisticiClasaLogic

bool StatisticiClasaLogic::trece(const ElevStatistica &elev, const FiltreStatistici &filtre)
{
    // The count must match exactly: a filter of 2 drops a pupil with 3 marks. Both filters have to
    // hold when both are set.
    if (filtre.note && elev.nr_note != *filtre.note)
        return false;
    if (!filtre.media)
        return true;
    // A pupil without an average fails an average filter whatever the comparison, but can still
    // pass when only the count is filtered.
    if (!elev.media)
        return false;
    const double media = *elev.media;
    const double prag = *filtre.media;
    if (filtre.comparatie == u">=")
        return media >= prag;
    // Equality compares whole rounded values: a threshold of 7 accepts averages from 6.5 to just
    // under 7.5, and a threshold of 6.6 acts as 7. The other comparisons use the raw values, so
    // 6.99 fails ">=" 7.
    if (filtre.comparatie == u"=")
        return rotunjit(media) == rotunjit(prag);
    return media <= prag;
}

QList<ElevStatistica> StatisticiClasaLogic::eleviFiltrati(const QList<ElevStatistica> &elevi,
                                                         const FiltreStatistici &filtre)
{
    QList<ElevStatistica> out;
    for (const ElevStatistica &elev : elevi)
        if (trece(elev, filtre))
            out.append(elev);
    return out;
}

double StatisticiClasaLogic::rotunjit(double value)
{
    return std::round(value);
}

std::optional<int> StatisticiClasaLogic::citesteNote(const QString &text)
{
    bool ok = false;
    // Empty text, "2.5" and numbers beyond the int range all fail the conversion, which leaves the
    // filter unset.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> StatisticiClasaLogic::citesteMedie(const QString &text)
{
    // QString::toDouble reads only the point as the decimal separator; a comma fails.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FiltreStatistici StatisticiClasaLogic::aplica(const QString &note, const QString &media, const QString &comparatie)
{
    FiltreStatistici f;
    f.note = citesteNote(note);
    f.media = citesteMedie(media);
    f.comparatie = comparatie;
    return f;
}

QString StatisticiClasaLogic::textPrag(double value)
{
    // The 'f' form avoids an exponent; 5 comes out as "5" and gets its ".0" below, while 7.25
    // stays as it is.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString StatisticiClasaLogic::textMedie(double value)
{
    return QString::number(value, 'f', 2);
}

QString StatisticiClasaLogic::textFiltre(const FiltreStatistici &filtre)
{
    QStringList parti;
    if (filtre.note)
        parti.append(u"Note: "_s + QString::number(*filtre.note));
    if (filtre.media)
        parti.append(u"Media "_s + filtre.comparatie + u' ' + textPrag(*filtre.media));
    return parti.join(u" | "_s);
}

QString StatisticiClasaLogic::textNumarare(qsizetype afisati, qsizetype total)
{
    return QString::number(afisati) + u" / "_s + QString::number(total) + u" elevi"_s;
}

QColor StatisticiClasaLogic::culoareMedie(double media)
{
    // The tests run from the highest band down and each bound belongs to the band above it: 9
    // takes the first colour, 8.99 the second.
    if (media >= 9)
        return QColor(0x4C, 0xAF, 0x50);
    if (media >= 7)
        return QColor(0x21, 0x96, 0xF3);
    if (media >= 5)
        return QColor(0xFF, 0x98, 0x00);
    return QColor(0xF4, 0x43, 0x36);
}

QString StatisticiClasaLogic::textAbsente(const ElevStatistica &elev)
{
    if (elev.totalAbsente() < 1)
        return u"Fără absențe"_s;
    return u"Absențe: %1 (motivate: %2, nemotivate: %3)"_s.arg(elev.totalAbsente())
        .arg(elev.absente_motivate)
        .arg(elev.absente_nemotivate);
}

QColor StatisticiClasaLogic::culoareTextAbsente(const ElevStatistica &elev)
{
    return elev.absente_nemotivate >= 1 ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x75, 0x75, 0x75);
}

// ---- StatisticiClasaStare

const QString StatisticiClasaStare::kMesajEroare =
    u"Nu s-au putut încărca statisticile. Verificați conexiunea la internet."_s;

quint64 StatisticiClasaStare::incepe(const Subject &disciplina)
{
    m_loading = true;
    m_eroare.reset();
    m_selectata = disciplina;
    // After two calls the counter is 2, so a late answer carrying 1 is refused and cannot end the
    // loading of the newer request.
    return ++m_cerere;
}

bool StatisticiClasaStare::primeste(quint64 cerere, const StatisticiRaspuns &raspuns)
{
    // The second test matters when no discipline is chosen: 0 before the first incepe, or the
    // value left by inapoiLaDiscipline, would otherwise match the counter.
    if (cerere != m_cerere || !m_selectata)
        return false;
    m_numeDisciplina = raspuns.disciplina;
    m_elevi = raspuns.elevi;
    m_loading = false;
    return true;
}

bool StatisticiClasaStare::esueaza(quint64 cerere)
{
    if (cerere != m_cerere || !m_selectata)
        return false;
    // Pupils from an earlier answer stay in m_elevi; the next incepe clears the error.
    m_eroare = kMesajEroare;
    m_loading = false;
    return true;
}

void StatisticiClasaStare::inapoiLaDiscipline()
{
    ++m_cerere;   // an answer still under way belongs to the view just left
    m_selectata.reset();
    m_elevi.reset();
    m_loading = false;
    m_eroare.reset();
    reseteazaFiltre();
}

void StatisticiClasaStare::reseteazaFiltre()
{
    m_filtre.note.reset();
    m_filtre.media.reset();
}

QString StatisticiClasaStare::titlu(const QString &numeClasa) const
{
    if (!m_selectata)
        return u"Statistici "_s + numeClasa;
    return u"Statistici — "_s + m_numeDisciplina;
}

QList<ElevStatistica> StatisticiClasaStare::eleviFiltrati() const
{
    // No answer yet and an answer without pupils both give an empty list here; elevi() tells them
    // apart.
    return m_elevi ? StatisticiClasaLogic::eleviFiltrati(*m_elevi, m_filtre) : QList<ElevStatistica>{};
}
