/*
 * Turns rows of the pupils' endpoint into plain records and builds the two display texts made from
 * them. Most integers pass through `elev_models::intreg`, which reports a failed parse, so the
 * caller chooses between 0 and none. The record-book line takes its values straight from the
 * object through `json::textForm`, and `numarCarnet` settles its counts at 0.
 */
#include "models/elev_models.h"

#include "foundation/json_util.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace elev_models {

std::optional<int> intreg(const QJsonObject &json, QStringView key)
{
    // `toInt` gives 0 both for "0" and for text it cannot parse; only `ok` tells them apart, so
    // "0" gives 0 and "abc" gives none.
    bool ok = false;
    const int value = json::text(json, key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace elev_models

QString AnScolar::displayName() const
{
    return QString::number(anull) + u" / "_s + QString::number(anull + 1);
}

AnScolar AnScolar::fromJson(const QJsonObject &json)
{
    AnScolar an;
    an.idAnScolar = elev_models::intreg(json, u"id_an_scolar").value_or(0);
    an.anull = elev_models::intreg(json, u"anull").value_or(0);
    return an;
}

QString DetaliiElev::numeComplet() const
{
    QString out = nume + u' ';
    // Without this test an empty initial would leave its point behind, as in "POPESCU . ANA".
    if (!initialaTata.isEmpty())
        out += initialaTata + u". "_s;
    return out + prenume;
}

DetaliiElev DetaliiElev::fromJson(const QJsonObject &json)
{
    DetaliiElev d;
    d.nume = json::text(json, u"nume");
    d.initialaTata = json::text(json, u"initiala_tata");
    d.prenume = json::text(json, u"prenume");
    d.cnpElev = json::text(json, u"cnp_elev");
    d.dataNastere = json::text(json, u"data_nastere");
    d.sex = json::text(json, u"sex");
    d.nationalitate = json::text(json, u"nationalitate");
    d.cetatenie = json::text(json, u"cetatenie");
    d.clasa = json::text(json, u"clasa");
    d.unitate = json::text(json, u"unitate");
    return d;
}

NotaCatalog NotaCatalog::fromJson(const QJsonObject &json)
{
    NotaCatalog n;
    n.disciplina = json::text(json, u"disciplina");
    n.data = json::text(json, u"data");
    n.nota = json::optionalText(json, u"nota");
    n.tip = json::optionalText(json, u"tip");
    // None is kept apart from 0 here, though `esteAbsenta` is false for both.
    n.absenta = elev_models::intreg(json, u"absenta");
    n.motivata = elev_models::intreg(json, u"motivata");
    return n;
}

namespace {

int numarCarnet(const QJsonValue &v)
{
    bool ok = false;
    // A count that does not parse, such as "2.5", becomes 0 and looks the same as a real 0.
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

CarnetEntry CarnetEntry::fromJson(const QJsonObject &json)
{
    CarnetEntry e;
    e.disciplina = json::textForm(json.value(u"discipline_notare"));
    e.note = json::textForm(json.value(u"nota"));
    e.numarAbsente = numarCarnet(json.value(u"numar_absente"));
    e.numarAbsenteMotivate = numarCarnet(json.value(u"numar_absente_motivate"));
    e.media = json::textForm(json.value(u"media_note"));
    e.profesor = json::textForm(json.value(u"profesor"));
    return e;
}
