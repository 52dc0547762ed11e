/*
 * Parses a class's weekly timetable and derives from it what the grid and the printed file need.
 * Every parsed timetable holds all five weekdays in a fixed order, so readers need not handle a
 * missing day. A slot's interval text is the key that joins the parts: intervale collects the
 * distinct ones as rows, and disciplinaLa finds a cell by day and the same text. Values of the
 * wrong container kind throw, while odd scalar values fall back to defaults.
 */
#include "core/diriginte/condica_orar.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString ora(const QJsonValue &v)
{
    // Seconds are dropped: "08:00:00" gives "08:00".
    const QString text = json::textForm(v);
    return text.size() >= 5 ? text.left(5) : text;
}

} // namespace

CondicaSlot CondicaSlot::fromJson(const QJsonObject &json)
{
    CondicaSlot slot;
    slot.oraStart = ora(json.value(u"ora_start"_s));
    slot.oraStop = ora(json.value(u"ora_stop"_s));
    slot.disciplina = json::optionalText(json, u"disciplina"_s);
    slot.numeProfesor = json::optionalText(json, u"nume_profesor"_s);
    slot.grupa = json::optionalText(json, u"grupa"_s);
    const QJsonValue p = json.value(u"participare_obligatorie"_s);
    if (!json::isAbsent(p)) {
        // INT_MIN stands for "not an integer" and sends the value to the text reading. The number
        // 0 and the text "0" both give false, text that is no number counts as 1 and gives true,
        // and an absent value keeps the default true.
        int valoare = json::strictInt(p, INT_MIN);
        if (valoare == INT_MIN) {
            bool ok = false;
            valoare = json::textForm(p).toInt(&ok);
            if (!ok)
                valoare = 1;
        }
        slot.participareObligatorie = valoare == 1;
    }
    return slot;
}

CondicaOrar CondicaOrar::fromJson(const QJsonObject &data)
{
    CondicaOrar orar;
    orar.numeClasa = json::optionalText(data, u"nume_clasa"_s);
    const QJsonValue total = data.value(u"total"_s);
    orar.total = json::strictInt(total, INT_MIN);
    // A total that cannot be read as an integer ends as 0.
    if (orar.total == INT_MIN)
        orar.total = json::textForm(total).toInt();
    const QJsonValue pe = data.value(u"pe_zile"_s);
    if (!json::isAbsent(pe) && !pe.isObject())
        throw ApiRaspunsInvalid(u"\"pe_zile\" nu este un obiect"_s);
    const QJsonObject zile = pe.toObject();
    // Walking the fixed list instead of the reply's keys sets the order and ignores other keys. A
    // missing or null day is still appended, with no slots.
    for (const QString &zi : condica::zile()) {
        const QJsonValue lista = zile.value(zi);
        if (!json::isAbsent(lista) && !lista.isArray())
            throw ApiRaspunsInvalid(u"ziua \""_s + zi + u"\" nu este o listă"_s);
        QList<CondicaSlot> sloturi;
        for (const QJsonValue &s : lista.toArray()) {
            if (!s.isObject())
                throw ApiRaspunsInvalid(u"o oră din \""_s + zi + u"\" nu este un obiect"_s);
            sloturi.append(CondicaSlot::fromJson(s.toObject()));
        }
        orar.peZile.append({zi, sloturi});
    }
    return orar;
}

QList<CondicaSlot> CondicaOrar::zi(const QString &cheie) const
{
    for (const auto &[zi, sloturi] : peZile)
        if (zi == cheie)
            return sloturi;
    // An unknown key looks the same as a day without lessons.
    return {};
}

namespace condica {

const QStringList &zile()
{
    static const QStringList lista{u"luni"_s, u"marti"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s};
    return lista;
}

QString etichetaZi(const QString &cheie)
{
    // Matched to zile() by position, so both lists must keep the same length and order.
    static const QStringList etichete{u"Luni"_s, u"Marți"_s, u"Miercuri"_s, u"Joi"_s, u"Vineri"_s};
    const qsizetype i = zile().indexOf(cheie);
    return i < 0 ? cheie : etichete.at(i);
}

QString oraCerc(const CondicaSlot &slot)
{
    // "08:00" gives "08".
    return slot.oraStart.isEmpty() ? u"?"_s : slot.oraStart.section(u':', 0, 0);
}

QStringList intervale(const CondicaOrar &orar)
{
    QStringList out;
    for (const auto &[zi, sloturi] : orar.peZile)
        for (const CondicaSlot &s : sloturi)
            if (!out.contains(s.interval()))
                out.append(s.interval());
    // As texts, character by character, as the server's tutors read it: an unpadded 8:00
    // then sorts after 10:00.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<QString> disciplinaLa(const CondicaOrar &orar, const QString &interval, const QString &zi)
{
    // The first slot with the range settles the answer: if it has no discipline the result is
    // empty, even when a later slot of the same range has one.
    for (const CondicaSlot &s : orar.zi(zi))
        if (s.interval() == interval)
            return s.disciplina;
    return std::nullopt;
}

QString numeFisier(const std::optional<QString> &numeClasa)
{
    QString nume = numeClasa.value_or(u"clasa"_s);
    // Each character is replaced on its own, so "IX-a B" gives "orar_IX_a_B.pdf".
    for (QChar &c : nume)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            c = u'_';
    return u"orar_"_s + nume + u".pdf"_s;
}

int anScolarDe(const QDate &azi)
{
    // August 2024 gives 2023 and September 2024 gives 2024.
    return azi.month() >= 9 ? azi.year() : azi.year() - 1;
}

} // namespace condica
