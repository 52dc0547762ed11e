/*
 * Builds the teacher-side records from JSON, each fromJson pulling its keys through a few shared
 * readers. The tolerant readers turn odd input into 0, nothing, empty text or false, while
 * textStrict and the id and class checks throw ApiRaspunsInvalid, which abandons the whole record.
 * GrupaMembru reuses Student::fromJson and ClassRoom::fromJson, so a change to either also changes
 * group members. A few methods then derive group ids and display names from the fields read.
 */
#include "models/cadre_models.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace cadre_citire {

std::optional<int> intreg(const QJsonValue &value)
{
    // Absent and unreadable differ: a missing key gives 0, while "abc" or a number too large for
    // int gives nothing.
    if (json::isAbsent(value))
        return 0;
    bool ok = false;
    const int parsed = json::textForm(value).trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return parsed;
}

int intregSau0(const QJsonValue &value)
{
    return intreg(value).value_or(0);
}

QString text(const QJsonValue &value)
{
    return json::textForm(value);
}

std::optional<QString> textStrict(const QJsonValue &value, const QString &cheie)
{
    if (json::isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throw ApiRaspunsInvalid(u"\""_s + cheie + u"\" nu este un text"_s);
    return value.toString();
}

bool flag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    // Text does not count, so "1" and "true" read as false, as does the number 2.
    return value.isDouble() && value.toDouble() == 1.0;
}

} // namespace cadre_citire

using namespace cadre_citire;

ClassRoom ClassRoom::fromJson(const QJsonObject &json)
{
    ClassRoom c;
    c.id_clase = intregSau0(json.value(u"id_clase"));
    // Only a missing or null nume_clasa falls back to litera; an empty string is kept as the name.
    if (auto nume = textStrict(json.value(u"nume_clasa"), u"nume_clasa"_s))
        c.nume_clasa = *nume;
    else
        c.nume_clasa = text(json.value(u"litera"));
    c.id_unit_sc = intreg(json.value(u"id_unit_sc"));
    c.anull = intreg(json.value(u"anull"));
    c.judet = intreg(json.value(u"judet"));
    c.numar_clasa = intreg(json.value(u"numar_clasa"));
    c.numar_elevi = intregSau0(json.value(u"numar_elevi"));
    c.nume_unitate = text(json.value(u"nume_unitate"));
    return c;
}

int ClassRoom::idGrupa() const
{
    // The group id travels negated in numar_clasa: -7 gives 7, while an ordinary class or an unset
    // number gives 0.
    return esteGrupa() ? -*numar_clasa : 0;
}

QString ClassRoom::numeGrupa() const
{
    const QString prefix = QString::fromUtf16(kPrefixGrupa);
    // "Grupă: Robotică" gives "Robotică"; a name without the prefix comes back whole.
    return nume_clasa.startsWith(prefix) ? nume_clasa.mid(prefix.size()) : nume_clasa;
}

Student Student::fromJson(const QJsonObject &json)
{
    Student s;
    s.id_elevi_siiir = intregSau0(json.value(u"id_elevi_siiir"));
    s.cnp = text(json.value(u"cnp"));
    s.nume = text(json.value(u"nume"));
    s.prenume = text(json.value(u"prenume"));
    s.nume_complet = text(json.value(u"nume_complet"));
    // With no ready full name, one is joined from the parts: "Pop", "A" and "Ana" give "Pop A.
    // Ana". A name key present but null still adds an empty part, and so its space.
    if (s.nume_complet.isEmpty()) {
        QStringList parti;
        if (json.contains(u"nume"))
            parti.append(s.nume);
        const QString initiala = text(json.value(u"initiala_tata"));
        if (!initiala.isEmpty())
            parti.append(initiala + u'.');
        if (json.contains(u"prenume"))
            parti.append(s.prenume);
        s.nume_complet = parti.join(u' ');
    }
    s.blocat = flag(json.value(u"blocat"));
    s.calificativ = intregSau0(json.value(u"calificativ"));
    s.id_unit_sc = intreg(json.value(u"id_unit_sc"));
    return s;
}

QString Student::displayName() const
{
    return nume_complet.isEmpty() ? nume + u' ' + prenume : nume_complet;
}

Subject Subject::fromJson(const QJsonObject &json)
{
    // The braces fill the members in declaration order, so reordering the struct changes what
    // lands where.
    return {intregSau0(json.value(u"id_disciplina")), text(json.value(u"nume_disciplina"))};
}

GradeValue GradeValue::fromJson(const QJsonObject &json)
{
    return {intregSau0(json.value(u"id_nota")), text(json.value(u"nota")), intreg(json.value(u"ordine"))};
}

Grade Grade::fromJson(const QJsonObject &json)
{
    Grade g;
    g.id_note_catalog = intregSau0(json.value(u"id_note_catalog"));
    g.disciplina = textStrict(json.value(u"disciplina"), u"disciplina"_s);
    g.id_nota = intreg(json.value(u"id_nota"));
    g.nota = textStrict(json.value(u"nota"), u"nota"_s);
    g.data = textStrict(json.value(u"data"), u"data"_s).value_or(QString());
    // Called only for its check: the text is dropped, but a value of another type still rejects
    // the record.
    textStrict(json.value(u"data_format"), u"data_format"_s);
    return g;
}

Absence Absence::fromJson(const QJsonObject &json)
{
    Absence a;
    a.id_absenta = intregSau0(json.value(u"id_absenta"));
    a.disciplina = textStrict(json.value(u"disciplina"), u"disciplina"_s);
    a.data = textStrict(json.value(u"data"), u"data"_s).value_or(QString());
    textStrict(json.value(u"data_format"), u"data_format"_s);
    a.motivat = flag(json.value(u"motivat"));
    a.este_azi = flag(json.value(u"este_azi"));
    return a;
}

Observatie Observatie::fromJson(const QJsonObject &json)
{
    Observatie o;
    const QJsonValue id = json.value(u"id");
    // INT_MIN serves as the "not an integer" answer; a real INT_MIN merely takes the text path
    // below and parses there.
    if (id.isDouble() && json::strictInt(id, INT_MIN) != INT_MIN) {
        o.id = json::strictInt(id);
    } else {
        bool ok = false;
        // A missing id has empty text, which does not parse, so it throws here instead of reading
        // 0 as intreg would.
        o.id = json::textForm(id).trimmed().toInt(&ok, 10);
        if (!ok)
            throw ApiRaspunsInvalid(u"\"id\" al observației nu este un număr întreg"_s);
    }
    o.titlu = text(json.value(u"titlu"));
    o.continut = text(json.value(u"continut"));
    o.creat_la = text(json.value(u"creat_la"));
    return o;
}

GrupaVirtuala GrupaVirtuala::fromJson(const QJsonObject &json)
{
    GrupaVirtuala g;
    g.id = intregSau0(json.value(u"id"));
    g.nume = text(json.value(u"nume"));
    const QJsonValue disciplina = json.value(u"id_disciplina");
    // Without this test a missing subject would become 0, since intreg reads absent values as 0;
    // here it stays unset.
    if (!json::isAbsent(disciplina))
        g.id_disciplina = intreg(disciplina);
    g.nume_disciplina = text(json.value(u"nume_disciplina"));
    g.anull = intregSau0(json.value(u"anull"));
    g.nr_elevi = intregSau0(json.value(u"nr_elevi"));
    g.simultan = intreg(json.value(u"simultan")) == 1;
    return g;
}

GrupaMembru GrupaMembru::fromJson(const QJsonObject &json)
{
    GrupaMembru m;
    // The student's keys lie in the same object as the member's, not in a nested one.
    m.elev = Student::fromJson(json);
    const QJsonValue clasa = json.value(u"clasa");
    // A missing class is accepted and reads as an empty object; an explicit null is not, and
    // throws.
    if (!clasa.isUndefined() && !clasa.isObject())
        throw ApiRaspunsInvalid(u"\"clasa\" nu este un obiect"_s);
    m.clasa = ClassRoom::fromJson(clasa.toObject());
    const QJsonValue in = json.value(u"in_clasele_mele");
    // Only a literal false clears it; a missing key, null or 0 leaves it true.
    m.in_clasele_mele = !(in.isBool() && !in.toBool());
    return m;
}
