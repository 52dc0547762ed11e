#include "models/forum_models.h"

#include "core/api/api_errors.h"
#include "core/json_util.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

void cereText(const QJsonObject &json, const QString &cheie)
{
    const QJsonValue value = json.value(cheie);
    if (!json::isAbsent(value) && !value.isString())
        throw ApiRaspunsInvalid(u"\""_s + cheie + u"\" nu este text"_s);
}

QString textForum(const QJsonObject &json, const QString &cheie, const QString &implicit = {})
{
    cereText(json, cheie);
    const QJsonValue value = json.value(cheie);
    return value.isString() ? value.toString() : implicit;
}

std::optional<QString> textSauNimicForum(const QJsonObject &json, const QString &cheie)
{
    cereText(json, cheie);
    const QJsonValue value = json.value(cheie);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QString caTextForum(const QJsonObject &json, const QString &cheie, const QString &implicit = {})
{
    const QJsonValue value = json.value(cheie);
    return json::isAbsent(value) ? implicit : json::textForm(value);
}

QList<QString> listaTexteForum(const QJsonObject &json, const QString &cheie)
{
    QList<QString> out;
    for (const QJsonValue &item : json::array(json.value(cheie), cheie))
        out.append(json::textForm(item));
    return out;
}

int intForum(const QJsonObject &json, const QString &cheie)
{
    return forum_models::_toInt(json.value(cheie));
}

} // namespace

namespace forum_models {

int _toInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            return 0;
        const int i = static_cast<int>(d);
        return static_cast<double>(i) == d ? i : 0;
    }
    if (!value.isString())
        return 0;
    bool ok = false;
    const int parsed = value.toString().trimmed().toInt(&ok, 10);
    return ok ? parsed : 0;
}

bool flag(const QJsonValue &value)
{
    return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1.0);
}

} // namespace forum_models

ForumCategorie ForumCategorie::fromJson(const QJsonObject &json)
{
    cereText(json, u"descriere"_s);
    return {intForum(json, u"id_categorie"_s), textForum(json, u"denumire"_s)};
}

ForumTema ForumTema::fromJson(const QJsonObject &json)
{
    cereText(json, u"autor_tip"_s);
    cereText(json, u"profesor"_s);
    ForumTema t;
    t.idTema = intForum(json, u"id_tema"_s);
    t.idUnitSc = intForum(json, u"id_unit_sc"_s);
    t.anull = intForum(json, u"anull"_s);
    t.idClasa = intForum(json, u"id_clasa"_s);
    t.categorieDenumire = textSauNimicForum(json, u"categorie_denumire"_s);
    if (!t.categorieDenumire)
        t.categorieDenumire = textSauNimicForum(json, u"categorie"_s);
    else
        cereText(json, u"categorie"_s);
    t.titlu = textForum(json, u"titlu"_s);
    t.previzualizare = textSauNimicForum(json, u"previzualizare"_s);
    t.continut = textSauNimicForum(json, u"continut"_s);
    t.autorCnp = caTextForum(json, u"autor_cnp"_s);
    const std::optional<QString> autor = textSauNimicForum(json, u"autor_nume"_s);
    t.autorNume = autor ? *autor : textForum(json, u"profesor"_s);
    t.creatLa = textForum(json, u"creat_la"_s);
    t.fixat = forum_models::flag(json.value(u"fixat"_s));
    t.blocat = forum_models::flag(json.value(u"blocat"_s));
    t.nrRaspunsuri = intForum(json, u"nr_raspunsuri"_s);
    t.ultimulRaspuns = textSauNimicForum(json, u"ultimul_raspuns"_s);
    t.numeClasa = textSauNimicForum(json, u"nume_clasa"_s);
    t.elevNume = textSauNimicForum(json, u"elev_nume"_s);
    t.anScolar = textSauNimicForum(json, u"an_scolar"_s);
    t.numeUnitate = textSauNimicForum(json, u"nume_unitate"_s);
    t.nrRaportariNoi = intForum(json, u"nr_raportari_noi"_s);
    return t;
}

ForumRaspuns ForumRaspuns::fromJson(const QJsonObject &json)
{
    cereText(json, u"titlu_tema"_s);
    ForumRaspuns r;
    r.idRaspuns = intForum(json, u"id_raspuns"_s);
    r.autorCnp = caTextForum(json, u"autor_cnp"_s);
    r.autorNume = textForum(json, u"autor_nume"_s);
    r.autorTip = textForum(json, u"autor_tip"_s, u"elev"_s);
    r.continut = textForum(json, u"continut"_s);
    r.creatLa = textForum(json, u"creat_la"_s);
    return r;
}

ForumFisier ForumFisier::fromJson(const QJsonObject &json)
{
    cereText(json, u"creat_la"_s);
    ForumFisier f;
    f.idFisier = intForum(json, u"id_fisier"_s);
    if (json.contains(u"id_raspuns"_s))
        f.idRaspuns = intForum(json, u"id_raspuns"_s);
    f.autorCnp = caTextForum(json, u"autor_cnp"_s);
    f.autorTip = textForum(json, u"autor_tip"_s);
    const std::optional<QString> original = textSauNimicForum(json, u"nume_original"_s);
    f.numeFisier = original ? *original : textForum(json, u"nume_fisier"_s);
    f.urlDownload = textForum(json, u"url_download"_s);
    f.mimeType = textForum(json, u"mime_type"_s);
    f.dimensiune = intForum(json, u"dimensiune"_s);
    return f;
}

QString ForumFisier::dimensiuneText() const
{
    if (dimensiune < 1024)
        return QString::number(dimensiune) + u" B"_s;
    if (dimensiune < 1048576)
        return QString::number(dimensiune / 1024.0, 'f', 1) + u" KB"_s;
    return QString::number(dimensiune / 1048576.0, 'f', 1) + u" MB"_s;
}

ForumRaportare ForumRaportare::fromJson(const QJsonObject &json)
{
    ForumRaportare r;
    r.idRaspuns = intForum(json, u"id_raspuns"_s);
    r.nr = intForum(json, u"nr"_s);
    r.stare = caTextForum(json, u"stare"_s, u"nou"_s);
    r.motive = listaTexteForum(json, u"motive"_s);
    r.raportatDe = listaTexteForum(json, u"raportat_de"_s);
    return r;
}

ForumParticipant ForumParticipant::fromJson(const QJsonObject &json)
{
    cereText(json, u"adaugat_la"_s);
    return {caTextForum(json, u"elev_cnp"_s), textForum(json, u"elev_nume"_s),
            forum_models::flag(json.value(u"activ"_s))};
}
