/*
 * Reads the class forum's JSON objects into records, strict about texts and lenient about numbers
 * and flags. Small records look up each key through the helpers at the top, which throw
 * `ApiRaspunsInvalid` when a text key holds another type. A topic has many more keys, so
 * `ValoriTema` first gathers its values in one walk and then offers the same checks by enumerator.
 * Both paths share `_toInt`, so an integer follows the same rules in a topic as in a reply or a
 * file.
 */
#include "models/forum_models.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Checks without returning anything, so a reader can also reject a wrong type under a key whose
// value it does not keep. Missing and null pass.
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

// The lenient counterpart of `textForum`: a number is turned into text instead of failing the
// reply. The default replaces only a missing or null value, so an empty text stays empty.
QString caTextForum(const QJsonObject &json, const QString &cheie, const QString &implicit = {})
{
    const QJsonValue value = json.value(cheie);
    return json::isAbsent(value) ? implicit : json::textForm(value);
}

QList<QString> listaTexteForum(const QJsonObject &json, const QString &cheie)
{
    QList<QString> out;
    // Items go through `json::textForm`, so an item that is not a text does not by itself fail the
    // record.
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
        // The range test must come before the cast, because converting an out-of-range double to
        // int is undefined behaviour. Written as a negation, it also turns NaN away, since every
        // comparison with NaN is false.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            return 0;
        const int i = static_cast<int>(d);
        // Casting back exposes a fraction: 57.5 becomes 57, and 57.0 differs from 57.5, so the
        // result is 0 and not a rounded 57.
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
    // The text "1" is not accepted here, unlike in `_toInt`, which does read numeric text.
    return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1.0);
}

} // namespace forum_models

ForumCategorie ForumCategorie::fromJson(const QJsonObject &json)
{
    // The description is not stored, but a wrong type under its key still fails the record.
    cereText(json, u"descriere"_s);
    return {intForum(json, u"id_categorie"_s), textForum(json, u"denumire"_s)};
}

namespace {

// The keys a topic reads, found in one walk over its object: looking up each of them on its
// own cost more than parsing the object.
enum class CheieTema {
    // Each enumerator is an index into `kCheiTema`, so both must keep the same order. `numar` is
    // no key: it stays last and gives the array its size.
    autorTip, profesor, idTema, idUnitSc, anull, idClasa, categorieDenumire, categorie, titlu, previzualizare,
    continut, autorCnp, autorNume, creatLa, fixat, blocat, nrRaspunsuri, ultimulRaspuns, numeClasa, elevNume,
    anScolar, numeUnitate, nrRaportariNoi, numar
};
// Too many texts would not compile, but a missing one would leave an empty entry at the end, so a
// new key has to be added in both places.
constexpr std::array<QLatin1StringView, static_cast<size_t>(CheieTema::numar)> kCheiTema{
    "autor_tip"_L1,    "profesor"_L1,        "id_tema"_L1,         "id_unit_sc"_L1,   "anull"_L1,
    "id_clasa"_L1,     "categorie_denumire"_L1, "categorie"_L1,    "titlu"_L1,        "previzualizare"_L1,
    "continut"_L1,     "autor_cnp"_L1,       "autor_nume"_L1,      "creat_la"_L1,     "fixat"_L1,
    "blocat"_L1,       "nr_raspunsuri"_L1,   "ultimul_raspuns"_L1, "nume_clasa"_L1,   "elev_nume"_L1,
    "an_scolar"_L1,    "nume_unitate"_L1,    "nr_raportari_noi"_L1};

// A topic's values by key, each as QJsonObject::value gives it (undefined when missing).
class ValoriTema
{
public:
    explicit ValoriTema(const QJsonObject &json)
    {
        // Built on the first topic and reused for all later ones; it maps a key's text to its
        // index, so the walk below needs one hash lookup per entry.
        static const QHash<QString, int> locuri = [] {
            QHash<QString, int> out;
            for (size_t i = 0; i < kCheiTema.size(); ++i)
                out.insert(QString(kCheiTema[i]), static_cast<int>(i));
            return out;
        }();
        // A default `QJsonValue` is null, so the fill is what lets a missing key read as
        // undefined.
        m_valori.fill(QJsonValue(QJsonValue::Undefined));
        for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
            const auto loc = locuri.constFind(it.key());
            // Keys a topic does not use are skipped, and the first entry under a key wins over any
            // later one.
            if (loc != locuri.cend() && !m_vazut[static_cast<size_t>(*loc)]) {
                m_vazut[static_cast<size_t>(*loc)] = true;
                m_valori[static_cast<size_t>(*loc)] = it.value();
            }
        }
    }

    // The reference points into this object and lives no longer than it. `numar` must not be
    // passed, as it lies one past the end.
    const QJsonValue &operator[](CheieTema c) const { return m_valori[static_cast<size_t>(c)]; }

    void cereText(CheieTema c) const
    {
        const QJsonValue &value = (*this)[c];
        if (!json::isAbsent(value) && !value.isString())
            throw ApiRaspunsInvalid(u"\""_s + kCheiTema[static_cast<size_t>(c)] + u"\" nu este text"_s);
    }
    QString text(CheieTema c) const
    {
        cereText(c);
        const QJsonValue &value = (*this)[c];
        return value.isString() ? value.toString() : QString();
    }
    std::optional<QString> textSauNimic(CheieTema c) const
    {
        cereText(c);
        const QJsonValue &value = (*this)[c];
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    int intreg(CheieTema c) const { return forum_models::_toInt((*this)[c]); }

private:
    std::array<QJsonValue, kCheiTema.size()> m_valori;
    std::array<bool, kCheiTema.size()> m_vazut{};
};

} // namespace

ForumTema ForumTema::fromJson(const QJsonObject &json)
{
    using C = CheieTema;
    const ValoriTema v(json);
    // The author type is checked but not kept. `profesor` is checked here because it is read
    // further down only when "autor_nume" is missing, and a wrong type must fail the topic in
    // either case.
    v.cereText(C::autorTip);
    v.cereText(C::profesor);
    ForumTema t;
    t.idTema = v.intreg(C::idTema);
    t.idUnitSc = v.intreg(C::idUnitSc);
    t.anull = v.intreg(C::anull);
    t.idClasa = v.intreg(C::idClasa);
    t.categorieDenumire = v.textSauNimic(C::categorieDenumire);
    // "categorie" stands in only when "categorie_denumire" is missing or null; an empty text
    // counts as present. The other branch still checks the unused key's type, so the outcome does
    // not depend on which key is filled.
    if (!t.categorieDenumire)
        t.categorieDenumire = v.textSauNimic(C::categorie);
    else
        v.cereText(C::categorie);
    t.titlu = v.text(C::titlu);
    t.previzualizare = v.textSauNimic(C::previzualizare);
    t.continut = v.textSauNimic(C::continut);
    // The one text of a topic that may also come as a number, so it skips the strict check.
    t.autorCnp = json::isAbsent(v[C::autorCnp]) ? QString() : json::textForm(v[C::autorCnp]);
    const std::optional<QString> autor = v.textSauNimic(C::autorNume);
    t.autorNume = autor ? *autor : v.text(C::profesor);
    t.creatLa = v.text(C::creatLa);
    t.fixat = forum_models::flag(v[C::fixat]);
    t.blocat = forum_models::flag(v[C::blocat]);
    t.nrRaspunsuri = v.intreg(C::nrRaspunsuri);
    t.ultimulRaspuns = v.textSauNimic(C::ultimulRaspuns);
    t.numeClasa = v.textSauNimic(C::numeClasa);
    t.elevNume = v.textSauNimic(C::elevNume);
    t.anScolar = v.textSauNimic(C::anScolar);
    t.numeUnitate = v.textSauNimic(C::numeUnitate);
    t.nrRaportariNoi = v.intreg(C::nrRaportariNoi);
    return t;
}

ForumRaspuns ForumRaspuns::fromJson(const QJsonObject &json)
{
    cereText(json, u"titlu_tema"_s);
    ForumRaspuns r;
    r.idRaspuns = intForum(json, u"id_raspuns"_s);
    r.autorCnp = caTextForum(json, u"autor_cnp"_s);
    r.autorNume = textForum(json, u"autor_nume"_s);
    // The default also covers an explicit null, which would otherwise leave the field empty.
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
    // The original name is preferred, even when empty. "nume_fisier" is read, and so type-checked,
    // only when the original is missing or null.
    const std::optional<QString> original = textSauNimicForum(json, u"nume_original"_s);
    f.numeFisier = original ? *original : textForum(json, u"nume_fisier"_s);
    f.urlDownload = textForum(json, u"url_download"_s);
    f.mimeType = textForum(json, u"mime_type"_s);
    f.dimensiune = intForum(json, u"dimensiune"_s);
    return f;
}

QString ForumFisier::dimensiuneText() const
{
    // Units are powers of 1024: 1023 gives "1023 B", 1536 gives "1.5 KB" and 2621440 gives "2.5
    // MB". The divisors are real numbers because an integer division would lose the decimal.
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
    // A report without a state counts as new, which is what `esteNoua` tests for.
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
