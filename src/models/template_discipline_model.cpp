/*
 * Reads the server's JSON for discipline templates into records and builds the body of a save
 * request from a template. Loading is lenient with single values, where an unreadable number
 * becomes 0, but strict about the shape of the discipline list, which must hold objects. It also
 * drops blank names and sorts the rest. Saving takes the numbers from the current list order, so
 * the "ordine" stored in an item no longer matters once the list has been rearranged.
 */
#include "models/template_discipline_model.h"

#include "foundation/json_util.h"
#include "platform/system/app_error.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int intTemplate(const QJsonValue &v)
{
    if (json::isAbsent(v))
        return 0;
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString textTemplate(const QJsonValue &v)
{
    return json::isAbsent(v) ? QString() : json::textForm(v);
}

// The level text is matched exactly, without trimming; a missing or unknown one ends as gim in
// NivelFM::dinText.
NivelFM nivelTemplate(const QJsonValue &v)
{
    return NivelFM::dinText(textTemplate(v));
}

} // namespace

TemplateDisciplinaItem TemplateDisciplinaItem::fromJson(const QJsonObject &j)
{
    return {intTemplate(j.value(u"ordine"_s)), textTemplate(j.value(u"disciplina"_s)).trimmed()};
}

JsonOrdonat TemplateDisciplinaItem::toJson() const
{
    JsonOrdonat o = JsonOrdonat::obiect();
    o.set(u"ordine"_s, ordine);
    o.set(u"disciplina"_s, disciplina);
    return o;
}

TemplateDisciplineSummary TemplateDisciplineSummary::fromJson(const QJsonObject &j)
{
    TemplateDisciplineSummary s;
    s.idTemplate = intTemplate(j.value(u"id_template"_s));
    s.denumire = textTemplate(j.value(u"denumire"_s));
    s.nivel = nivelTemplate(j.value(u"nivel"_s));
    s.nrDiscipline = intTemplate(j.value(u"nr_discipline"_s));
    s.dataModificare = json::optionalText(j.value(u"data_modificare"_s));
    return s;
}

TemplateDiscipline TemplateDiscipline::fromJson(const QJsonObject &j)
{
    TemplateDiscipline t;
    const QJsonValue lista = j.value(u"discipline"_s);
    if (!json::isAbsent(lista)) {
        if (!lista.isArray())
            throw AppError(u"Template invalid: \"discipline\" nu este o listă."_s);
        for (const QJsonValue &item : lista.toArray()) {
            if (!item.isObject())
                throw AppError(u"Template invalid: o disciplină nu este un obiect."_s);
            TemplateDisciplinaItem d = TemplateDisciplinaItem::fromJson(item.toObject());
            // The name was trimmed by the item's own fromJson, so this test also drops a name made
            // of spaces.
            if (!d.disciplina.isEmpty())
                t.discipline.append(std::move(d));
        }
    }
    // The sort is stable, so items with equal "ordine" keep the order in which the server sent
    // them. A missing or unreadable "ordine" counts as 0 and comes before 1.
    std::stable_sort(t.discipline.begin(), t.discipline.end(),
                     [](const auto &a, const auto &b) { return a.ordine < b.ordine; });
    t.idTemplate = intTemplate(j.value(u"id_template"_s));
    t.denumire = textTemplate(j.value(u"denumire"_s));
    t.nivel = nivelTemplate(j.value(u"nivel"_s));
    t.dataCreare = json::optionalText(j.value(u"data_creare"_s));
    t.dataModificare = json::optionalText(j.value(u"data_modificare"_s));
    return t;
}

TemplateDiscipline TemplateDiscipline::copyWith(const QString &denumireNoua) const
{
    TemplateDiscipline copie = *this;
    // With id 0, toSavePayload leaves "id_template" out of the request.
    copie.idTemplate = 0;
    copie.denumire = denumireNoua;
    return copie;
}

JsonOrdonat TemplateDiscipline::toSavePayload() const
{
    JsonOrdonat payload = JsonOrdonat::obiect();
    if (idTemplate > 0)
        payload.set(u"id_template"_s, idTemplate);
    payload.set(u"denumire"_s, denumire.trimmed());
    payload.set(u"nivel"_s, nivel.nume());
    JsonOrdonat items = JsonOrdonat::lista();
    // The number is the place in the whole list, blanks included: "A", "", "B" go out as A with 1
    // and B with 3. Their relative order survives a reload, since fromJson sorts by the number.
    for (qsizetype i = 0; i < discipline.size(); ++i) {
        const QString nume = discipline[i].disciplina.trimmed();
        if (!nume.isEmpty())
            items.append(TemplateDisciplinaItem{static_cast<int>(i + 1), nume}.toJson());
    }
    payload.set(u"discipline"_s, std::move(items));
    return payload;
}
