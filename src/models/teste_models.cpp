/*
 * Maps the JSON of questionnaires, their questions, their launches and AI-drafted questions to
 * plain records, and writes classes and drafts back to JSON. Each fromJson starts from a record
 * with default values and fills it key by key through the small readers at the top, which replace
 * bad scalars by a default instead of failing. Stored records and AI drafts follow different
 * rules: the stored ones accept 1 as a true flag and numbers written as text, while the drafts
 * want a JSON true and, for the question score, a JSON number. Nested options and variants go
 * through json::records, the step that can throw.
 */
#include "models/teste_models.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// A whole number from an integer or a decimal text; 0 otherwise. The JSON reader keeps no
// difference between 12.0 and 12, so the real 12.0 reads 12 as it does for the session.
int _toInt(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return 0;
    bool ok = false;
    // The parse must take the whole text, so "12" gives 12 while "12.5" and "12a" give 0. Callers
    // cannot tell such a 0 from a real one.
    const int parsed = json::textForm(value).trimmed().toInt(&ok);
    return ok ? parsed : 0;
}

// A real read from text in the C notation (a point, no comma); nothing when it does not parse.
std::optional<double> realDinText(const QJsonValue &value)
{
    bool ok = false;
    const double parsed = json::textForm(value).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return parsed;
}

// A number as it is, a text parsed, 1.0 for anything else, absent or null.
double _toDouble(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (json::isAbsent(value))
        return 1.0;
    // The fallback is 1.0, not 0, because a question with no readable score counts one point.
    // "2.5" gives 2.5, but "2,5" gives 1.0.
    return realDinText(value).value_or(1.0);
}

// The default stands in for an absent value; a number under the key is taken in its text form.
QString textSau(const QJsonObject &json, const QString &key, const QString &implicit = {})
{
    const QJsonValue value = json.value(key);
    return json::isAbsent(value) ? implicit : json::textForm(value);
}

// The JSON true or the integer 1.
bool flagLarg(const QJsonValue &value)
{
    // A text "1" is false here, since neither JSON type matches.
    return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1.0);
}

// Only the JSON true.
bool flagStrict(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

} // namespace

Chestionar Chestionar::fromJson(const QJsonObject &json)
{
    Chestionar c;
    c.id = _toInt(json.value(u"id"_s));
    c.disciplina = textSau(json, u"disciplina"_s);
    c.capitol = textSau(json, u"capitol"_s);
    c.titlu = textSau(json, u"titlu"_s);
    c.descriere = json::optionalText(json, u"descriere"_s);
    c.creat_la = textSau(json, u"creat_la"_s);
    const QJsonValue nr = json.value(u"nr_intrebari"_s);
    // The second key is read when the first is absent, not when it is unreadable: "nr_intrebari"
    // of "abc" gives 0 even beside a "numar_intrebari" of 7.
    c.nr_intrebari = _toInt(json::isAbsent(nr) ? json.value(u"numar_intrebari"_s) : nr);
    return c;
}

OptiuneDB OptiuneDB::fromJson(const QJsonObject &json)
{
    OptiuneDB o;
    o.id = _toInt(json.value(u"id"_s));
    o.eticheta = textSau(json, u"eticheta"_s);
    o.este_corecta = flagLarg(json.value(u"este_corecta"_s));
    o.are_imagine = flagLarg(json.value(u"are_imagine"_s));
    o.optiune_imagine_mime = json::optionalText(json, u"optiune_imagine_mime"_s);
    o.necesita_text = flagLarg(json.value(u"necesita_text"_s));
    const QJsonValue scor = json.value(u"punctaj_satisfactie"_s);
    // The test keeps "no score" apart from a score: without it _toDouble would turn an absent
    // value into 1.0.
    if (!json::isAbsent(scor))
        o.punctaj_satisfactie = _toDouble(scor);
    o.valoare = json::optionalText(json, u"valoare"_s);
    return o;
}

IntrebareDB IntrebareDB::fromJson(const QJsonObject &json)
{
    IntrebareDB q;
    q.id = _toInt(json.value(u"id"_s));
    q.enunt = textSau(json, u"enunt"_s);
    q.tip_intrebare = textSau(json, u"tip_intrebare"_s, u"radio"_s);
    q.ordinea = _toInt(json.value(u"ordinea"_s));
    q.punctaj_intrebare = _toDouble(json.value(u"punctaj_intrebare"_s));
    q.are_imagine = flagLarg(json.value(u"are_imagine"_s));
    q.enunt_imagine_mime = json::optionalText(json, u"enunt_imagine_mime"_s);
    // Unlike the scalars above, a value here that is not a list of objects throws, and no question
    // is returned.
    q.optiuni = json::records<OptiuneDB>(json.value(u"optiuni"_s), u"optiuni"_s);
    return q;
}

Trimitere Trimitere::fromJson(const QJsonObject &json)
{
    Trimitere t;
    t.id = _toInt(json.value(u"id"_s));
    t.chestionar_id = _toInt(json.value(u"chestionar_id"_s));
    t.titlu_afisat = textSau(json, u"titlu_afisat"_s);
    t.nota_profesor = json::optionalText(json, u"nota_profesor"_s);
    t.incepe_la = textSau(json, u"incepe_la"_s);
    t.expira_la = textSau(json, u"expira_la"_s);
    t.parola = json::optionalText(json, u"parola"_s);
    t.creat_la = textSau(json, u"creat_la"_s);
    t.chestionar_titlu = textSau(json, u"chestionar_titlu"_s);
    t.tip_chestionar = textSau(json, u"tip_chestionar"_s, QString::fromUtf16(kTipTest));
    t.nr_destinatari = _toInt(json.value(u"nr_destinatari"_s));
    t.nr_lucrari_trimise = _toInt(json.value(u"nr_lucrari_trimise"_s));
    t.este_activa = flagLarg(json.value(u"este_activa"_s));
    t.pdf_martor = json::optionalText(json, u"pdf_martor"_s);
    t.clase = json::optionalText(json, u"clase"_s);
    t.anull = _toInt(json.value(u"anull"_s));
    t.an_scolar = json::optionalText(json, u"an_scolar"_s);
    // An empty text splits into one empty piece, which reads as 0 and is dropped, so an absent key
    // gives an empty list. "12, 7,,x" gives 12 and 7: _toInt trims the spaces and turns the other
    // pieces into 0. Order and duplicates are kept.
    for (const QString &bucata : textSau(json, u"unitati_ids"_s).split(u','))
        if (const int id = _toInt(QJsonValue(bucata)); id > 0)
            t.unitati_ids.append(id);
    t.unitati_nume = textSau(json, u"unitati_nume"_s);
    return t;
}

// The tick "selectata" is left at false, so a reloaded list has nothing selected and the caller
// must carry over earlier ticks.
ClasaLansare ClasaLansare::fromJson(const QJsonObject &json)
{
    ClasaLansare c;
    c.id_clase = _toInt(json.value(u"id_clase"_s));
    c.anull = _toInt(json.value(u"anull"_s));
    c.id_unit_sc = _toInt(json.value(u"id_unit_sc"_s));
    c.id_judet = _toInt(json.value(u"id_judet"_s));
    c.id_clasa = _toInt(json.value(u"id_clasa"_s));
    c.nume_clasa = textSau(json, u"nume_clasa"_s);
    c.nr_elevi = _toInt(json.value(u"nr_elevi"_s));
    c.nume_unitate = textSau(json, u"nume_unitate"_s);
    return c;
}

// Sends the identifying numbers alone; the names, the pupil count and the tick stay on this side.
JsonOrdonat ClasaLansare::toJson() const
{
    JsonOrdonat out = JsonOrdonat::obiect();
    out.set(u"id_clase"_s, id_clase);
    out.set(u"id_clasa"_s, id_clasa);
    out.set(u"anull"_s, anull);
    out.set(u"id_unit_sc"_s, id_unit_sc);
    out.set(u"id_judet"_s, id_judet);
    return out;
}

VariantaAI VariantaAI::fromJson(const QJsonObject &json)
{
    VariantaAI v;
    v.text = textSau(json, u"text"_s);
    // Drafts take a flag as set on a JSON true alone, so a 1 here reads as false, unlike in
    // OptiuneDB.
    v.are_formula = flagStrict(json.value(u"are_formula"_s));
    v.formula_latex = textSau(json, u"formula_latex"_s);
    v.este_corecta = flagStrict(json.value(u"este_corecta"_s));
    const QJsonValue scor = json.value(u"punctaj_satisfactie"_s);
    // Three outcomes: a number is taken as it is, a text is parsed, and an absent or unparsable
    // value leaves no score. _toDouble would not do, as it would invent 1.0 for the last case.
    if (scor.isDouble())
        v.punctaj_satisfactie = scor.toDouble();
    else if (!json::isAbsent(scor))
        v.punctaj_satisfactie = realDinText(scor);
    return v;
}

JsonOrdonat VariantaAI::toJson() const
{
    JsonOrdonat out = JsonOrdonat::obiect();
    out.set(u"text"_s, text);
    out.set(u"are_formula"_s, are_formula);
    out.set(u"formula_latex"_s, formula_latex);
    out.set(u"este_corecta"_s, este_corecta);
    // Leaving the key out lets fromJson read "no score" again. JsonOrdonat::real marks the value
    // as a real, so a whole score is not written as an integer.
    if (punctaj_satisfactie)
        out.set(u"punctaj_satisfactie"_s, JsonOrdonat::real(*punctaj_satisfactie));
    return out;
}

IntrebareAI IntrebareAI::fromJson(const QJsonObject &json)
{
    IntrebareAI q;
    q.enunt = textSau(json, u"enunt"_s);
    q.are_formula = flagStrict(json.value(u"are_formula"_s));
    q.formula_latex = textSau(json, u"formula_latex"_s);
    q.necesita_diagrama = flagStrict(json.value(u"necesita_diagrama"_s));
    q.descriere_diagrama = textSau(json, u"descriere_diagrama"_s);
    q.svg_diagrama = textSau(json, u"svg_diagrama"_s);
    q.tip_intrebare = textSau(json, u"tip_intrebare"_s, u"radio"_s);
    const QJsonValue punctaj = json.value(u"punctaj"_s);
    // A score sent as text is not parsed here: "2" gives 1.0, while the number 2 gives 2.0.
    q.punctaj = punctaj.isDouble() ? punctaj.toDouble() : 1.0;
    q.variante = json::records<VariantaAI>(json.value(u"variante"_s), u"variante"_s);
    return q;
}

JsonOrdonat IntrebareAI::toJson() const
{
    JsonOrdonat out = JsonOrdonat::obiect();
    out.set(u"enunt"_s, enunt);
    out.set(u"are_formula"_s, are_formula);
    out.set(u"formula_latex"_s, formula_latex);
    out.set(u"necesita_diagrama"_s, necesita_diagrama);
    out.set(u"descriere_diagrama"_s, descriere_diagrama);
    out.set(u"svg_diagrama"_s, svg_diagrama);
    out.set(u"tip_intrebare"_s, tip_intrebare);
    out.set(u"punctaj"_s, JsonOrdonat::real(punctaj));
    // The list is filled first and then moved into the object, so it must not be used after the
    // set below. With no variants the key is still written, with an empty list.
    JsonOrdonat lista = JsonOrdonat::lista();
    for (const VariantaAI &v : variante)
        lista.append(v.toJson());
    out.set(u"variante"_s, std::move(lista));
    return out;
}
