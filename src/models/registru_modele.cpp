/*
 * Reads the register's JSON replies into records, from years, lists and profiles to pages of
 * documents and accounts. Single values go through `_int`, `_bool`, `_str` and `_text`, which
 * convert leniently and do not throw. Structure is stricter: a list that is not a list, or an
 * element that is not an object, raises `RegistruException` and the whole read stops. Outer
 * records build their inner ones through the same `fromJson` pattern, so one malformed history
 * entry fails the page of documents around it.
 */
#include "models/registru_modele.h"

#include "foundation/registru_errors.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace registru {

// A whole number gives itself and a fraction gives 0. Any other kind is parsed from its text form,
// so "12" gives 12, while null, true and "abc" give 0.
int _int(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // `toInteger` returns the given 0 for a value that is not whole, so 12.5 is compared with
        // 0 and rejected, while a real 0 still matches.
        const qint64 whole = value.toInteger(0);
        return (static_cast<double>(whole) == d) ? static_cast<int>(whole) : 0;
    }
    bool ok = false;
    const int parsed = _text(value).toInt(&ok, 10);
    return ok ? parsed : 0;
}

// True for the boolean true, the number 1 and the text "1". The text "true" and the number 2 are
// false.
bool _bool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1.0;
    return value.isString() && value.toString() == u"1";
}

// None stands only for null or a missing key; an empty text stays a text. Lists and objects become
// compact JSON, so no kind of value is refused.
std::optional<QString> _str(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    if (value.isDouble()) {
        const double d = value.toDouble();
        const qint64 whole = value.toInteger(0);
        // Whole numbers are printed as integers because `QString::number` on a double keeps six
        // significant digits: 1234567 would come out as "1.23457e+06".
        return static_cast<double>(whole) == d ? QString::number(whole) : QString::number(d);
    }
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // Every other kind has returned by now, so the value is an object.
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QString _text(const QJsonValue &value)
{
    return _str(value).value_or(QString());
}

namespace {

// `toObject` alone would turn a wrong kind into an empty object, and the record would fill with
// defaults; the check makes such a reply fail and names its key.
QJsonObject cereObiect(const QJsonValue &value, const QString &cheie)
{
    if (!value.isObject())
        throw RegistruException(u"Răspuns neașteptat de la server (%1)."_s.arg(cheie), 0);
    return value.toObject();
}

} // namespace

} // namespace registru

using namespace registru;

AnRegistru AnRegistru::fromJson(const QJsonObject &json)
{
    AnRegistru an;
    an.idAnul = _int(json.value(u"id_anul"_s));
    an.anul = _int(json.value(u"anul"_s));
    an.valid = _bool(json.value(u"valid"_s));
    an.nrStart = _int(json.value(u"nr_start"_s));
    an.nrNou = _int(json.value(u"nr_nou"_s));
    an.nrDocumente = _int(json.value(u"nr_documente"_s));
    an.rezervate = _int(json.value(u"rezervate"_s));
    return an;
}

ElementLista ElementLista::fromJson(const QJsonObject &json)
{
    return {_int(json.value(u"id"_s)), _text(json.value(u"denumire"_s)), _bool(json.value(u"folosit"_s))};
}

QList<ElementLista> Liste::_lista(const QJsonValue &value)
{
    QList<ElementLista> result;
    // A missing list is treated as an empty one, while a value of another kind is an error.
    if (value.isNull() || value.isUndefined())
        return result;
    if (!value.isArray())
        throw RegistruException(u"Răspuns neașteptat de la server (listă)."_s, 0);
    for (const QJsonValue &item : value.toArray())
        result.append(ElementLista::fromJson(cereObiect(item, u"element"_s)));
    return result;
}

Liste Liste::fromJson(const QJsonObject &json)
{
    Liste liste;
    liste.compartimente = _lista(json.value(u"compartimente"_s));
    liste.modRezolvare = _lista(json.value(u"mod_rezolvare"_s));
    liste.destinatar = _lista(json.value(u"destinatar"_s));
    const QJsonValue motive = json.value(u"motive_anulare"_s);
    // The reasons are plain values, not objects with an id, so they cannot go through `_lista`;
    // the rules for a missing or wrong value are the same.
    if (motive.isArray()) {
        for (const QJsonValue &m : motive.toArray())
            liste.motiveAnulare.append(_text(m));
    } else if (!(motive.isNull() || motive.isUndefined())) {
        throw RegistruException(u"Răspuns neașteptat de la server (motive)."_s, 0);
    }
    return liste;
}

// `implicit` fills in for each right the server does not mention. Anything but an object reads as
// an empty one, so every right then takes the default. A key that is present decides by its value,
// even when null: with `implicit` true, {"anuleaza": 0} grants everything except `anuleaza`.
DrepturiRegistru DrepturiRegistru::fromJson(const QJsonValue &drepturi, bool implicit)
{
    const QJsonObject o = drepturi.toObject();
    auto drept = [&](const QString &cheie) { return o.contains(cheie) ? _bool(o.value(cheie)) : implicit; };
    DrepturiRegistru d;
    d.vedeTot = drept(u"vede_tot"_s);
    d.rezerva = drept(u"rezerva"_s);
    d.modifica = drept(u"modifica"_s);
    d.anuleaza = drept(u"anuleaza"_s);
    d.printeaza = drept(u"printeaza"_s);
    d.administreaza = drept(u"administreaza"_s);
    return d;
}

Unitate Unitate::fromJson(const QJsonObject &json)
{
    return {_text(json.value(u"denumire"_s)), _int(json.value(u"mb_fisier"_s))};
}

QString Profil::numeComplet() const
{
    // Trimming removes the joining space when either name is empty.
    return QString(nume + u' ' + prenume).trimmed();
}

Profil Profil::fromJson(const QJsonObject &json)
{
    Profil p;
    p.idUsers = _int(json.value(u"id_users"_s));
    p.email = _text(json.value(u"email"_s));
    p.nume = _text(json.value(u"nume"_s));
    p.prenume = _text(json.value(u"prenume"_s));
    p.secretar = _bool(json.value(u"secretar"_s));
    // `secretar` must already be read, since it chooses the fallback role name here and the
    // default for the rights below. An empty "rol_nume" is kept, as only none triggers the
    // fallback.
    p.rolNume = _str(json.value(u"rol_nume"_s)).value_or(p.secretar ? u"Secretar-șef"_s : u"Utilizator"_s);
    p.drepturi = DrepturiRegistru::fromJson(json.value(u"drepturi"_s), p.secretar);
    p.demo = _bool(json.value(u"demo"_s));
    // The unit is required: a profile without it throws, unlike the rights, which may be missing.
    p.unitate = Unitate::fromJson(cereObiect(json.value(u"unitate"_s), u"unitate"_s));
    return p;
}

namespace {

// A list of records: missing or null is empty, anything but a list of objects fails.
template<typename T>
QList<T> listaRegistru(const QJsonValue &value, const QString &cheie)
{
    QList<T> result;
    if (value.isNull() || value.isUndefined())
        return result;
    if (!value.isArray())
        throw RegistruException(u"Răspuns neașteptat de la server (%1)."_s.arg(cheie), 0);
    // One item that is not an object discards the whole list; nothing is skipped quietly.
    for (const QJsonValue &item : value.toArray())
        result.append(T::fromJson(registru::cereObiect(item, cheie)));
    return result;
}

} // namespace

IstoricDocument IstoricDocument::fromJson(const QJsonObject &json)
{
    // Old data that is missing or not an object becomes an empty object and does not fail the
    // entry.
    return {_text(json.value(u"actiune"_s)), _text(json.value(u"la"_s)), _text(json.value(u"cine"_s)),
            json.value(u"date_vechi"_s).toObject()};
}

DocumentRegistru DocumentRegistru::fromJson(const QJsonObject &json)
{
    DocumentRegistru d;
    d.idDocument = _int(json.value(u"id_document"_s));
    d.idAnul = _int(json.value(u"id_anul"_s));
    d.numarul = _int(json.value(u"numarul"_s));
    // Fields read with `_str` keep none apart from an empty text; those read with `_text` merge
    // the two.
    d.data = _str(json.value(u"data"_s));
    d.emitent = _str(json.value(u"emitent"_s));
    d.numarEmitent = _str(json.value(u"numar_emitent"_s));
    d.dataEmitent = _str(json.value(u"data_emitent"_s));
    d.continutPeScurt = _str(json.value(u"continut_pe_scurt"_s));
    // The two similar keys are different values: "compartmentul" is read as a number and
    // "compartiment" as a text. The same split holds for "modul_de_rezolvare" and "mod_rezolvare".
    d.compartmentul = _int(json.value(u"compartmentul"_s));
    d.compartiment = _text(json.value(u"compartiment"_s));
    d.dataExpedierii = _str(json.value(u"data_expedierii"_s));
    d.modulDeRezolvare = _int(json.value(u"modul_de_rezolvare"_s));
    d.modRezolvare = _text(json.value(u"mod_rezolvare"_s));
    d.destinatar = _int(json.value(u"destinatar"_s));
    d.destinatarNume = _text(json.value(u"destinatar_nume"_s));
    d.nrDeConexare = _str(json.value(u"nr_de_conexare"_s));
    d.anulat = _bool(json.value(u"anulat"_s));
    d.rezervat = _bool(json.value(u"rezervat"_s));
    d.motivAnulare = _str(json.value(u"motiv_anulare"_s));
    d.utilizatorNume = _text(json.value(u"utilizator_nume"_s));
    d.areFisier = _bool(json.value(u"are_fisier"_s));
    d.poateModifica = _bool(json.value(u"poate_modifica"_s));
    d.poateAnula = _bool(json.value(u"poate_anula"_s));
    d.poateAtasa = _bool(json.value(u"poate_atasa"_s));
    d.poateStergeFisier = _bool(json.value(u"poate_sterge_fisier"_s));
    d.istoric = listaRegistru<IstoricDocument>(json.value(u"istoric"_s), u"istoric"_s);
    return d;
}

PaginaDocumente PaginaDocumente::fromJson(const QJsonObject &json)
{
    PaginaDocumente p;
    p.total = _int(json.value(u"total"_s));
    p.pagina = _int(json.value(u"pagina"_s));
    const QJsonValue an = json.value(u"an"_s);
    // The year is optional, and without it `nrNou` keeps its initial value. When it is there it
    // must be an object, or the page fails.
    if (!(an.isNull() || an.isUndefined()))
        p.nrNou = _int(registru::cereObiect(an, u"an"_s).value(u"nr_nou"_s));
    p.documente = listaRegistru<DocumentRegistru>(json.value(u"documente"_s), u"documente"_s);
    return p;
}

QString ContRegistru::numeComplet() const
{
    return QString(nume + u' ' + prenume).trimmed();
}

ContRegistru ContRegistru::fromJson(const QJsonObject &json)
{
    ContRegistru c;
    c.rol = _text(json.value(u"rol"_s));
    c.rolNume = _text(json.value(u"rol_nume"_s));
    const QJsonValue id = json.value(u"id_users"_s);
    // `_int` would turn a missing id into 0, so the test is what keeps an account without a user
    // at none.
    if (!(id.isNull() || id.isUndefined()))
        c.idUsers = _int(id);
    // Without the key, an account counts as activated when it has a user id, so `idUsers` has to
    // be set before this line.
    c.activat = json.contains(u"activat"_s) ? _bool(json.value(u"activat"_s)) : c.idUsers.has_value();
    c.email = _text(json.value(u"email"_s));
    c.nume = _text(json.value(u"nume"_s));
    c.prenume = _text(json.value(u"prenume"_s));
    c.telefon = _text(json.value(u"telefon"_s));
    c.valid = _bool(json.value(u"valid"_s));
    c.parolaTemporara = _bool(json.value(u"parola_temporara"_s));
    c.ultimaLogare = _str(json.value(u"ultima_logare"_s));
    c.ultimaAplicatie = _str(json.value(u"ultima_aplicatie"_s));
    c.nrDocumente = _int(json.value(u"nr_documente"_s));
    return c;
}

ConturiRegistru ConturiRegistru::fromJson(const QJsonObject &json)
{
    // Both lists hold the same kind of record, and either may be missing, which gives an empty
    // list.
    return {listaRegistru<ContRegistru>(json.value(u"conturi"_s), u"conturi"_s),
            listaRegistru<ContRegistru>(json.value(u"fara_rol"_s), u"fara_rol"_s)};
}
