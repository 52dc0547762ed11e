/*
 * Converts the contract records to and from JSON through tables with one row per field. A fromJson
 * call goes to citeste, which starts from a default record and lets each row's reader fill one
 * member; toJson goes to scrie, which walks the same table and collects the values into an ordered
 * object. The rows are built at compile time from member pointers, so the member's type selects
 * the conversion in contracte_json. Enums pass through their own text tables, and separate label
 * tables serve the texts shown to the user.
 */
#include "models/contracte_models.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace contracte_json {

// Accepts a whole JSON number or a string holding one: 12.0 and "12" give 12, while 12.5, "12x",
// null and a missing key give nothing. Callers decide what nothing means: a default, an empty
// optional or an exception.
std::optional<qint64> intreg(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The bound stays below the largest qint64, about 9.22e18, because casting a double
        // outside that range is undefined. The finite test likewise keeps out infinities and NaN.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toString().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> real(const QJsonValue &value)
{
    return json::real(value);
}

bool flag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    // Missing, null and text values all read as false, including the string "1".
    return value.isDouble() && value.toDouble() == 1.0;
}


std::optional<QString> textStrict(const QJsonObject &json, const QString &key)
{
    return textStrictDin(json.value(key), key);
}

// Separates absent from wrong: null or a missing key gives nothing, while a number, bool, list or
// object throws with the key in the message. Numbers are not turned into text, so a numeric code
// sent without quotes is refused.
std::optional<QString> textStrictDin(const QJsonValue &v, QAnyStringView key)
{
    if (v.isString())
        return v.toString();
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    throw ApiRaspunsInvalid(u"Câmpul „%1” nu este text."_s.arg(key.toString()));
}

QString textStrict(const QJsonObject &json, const QString &key, const QString &implicit)
{
    // The default replaces only a missing or null value; an empty string from the server is kept
    // as empty.
    return textStrict(json, key).value_or(implicit);
}

JsonOrdonat valoare(const std::optional<QString> &value)
{
    // An empty optional becomes a default JsonOrdonat rather than no value, so the caller still
    // has something to store under the key.
    return value ? JsonOrdonat(*value) : JsonOrdonat();
}

JsonOrdonat valoare(const std::optional<qint64> &value)
{
    // The dereferenced value is a plain qint64, so this selects the qint64 overload and does not
    // call itself.
    return value ? valoare(*value) : JsonOrdonat();
}

JsonOrdonat valoare(const std::optional<double> &value)
{
    // Doubles go through JsonOrdonat::real, apart from the whole numbers, so the two kinds keep
    // separate ways of being written.
    return value ? JsonOrdonat::real(*value) : JsonOrdonat();
}

JsonOrdonat valoare(qint64 value)
{
    // QJsonValue has a qint64 constructor, so the number stays whole on its way in.
    return JsonOrdonat(QJsonValue(value));
}

} // namespace contracte_json

namespace {


// The enum whose wire text is exactly the value's text; none otherwise.
template<typename E, size_t N>
std::optional<E> dinTextContracte(const QJsonValue &value, const std::pair<E, const char16_t *> (&tabel)[N])
{
    // The comparison is exact and case-sensitive: "integrala" is found, "Integrala" is not.
    // Numbers and missing values end as none too, without an exception.
    if (!value.isString())
        return std::nullopt;
    const QString t = value.toString();
    for (const auto &[e, wire] : tabel)
        if (t == QStringView(wire))
            return e;
    return std::nullopt;
}

template<typename E, size_t N>
QString laTextContracte(E e, const std::pair<E, const char16_t *> (&tabel)[N])
{
    // A value without a row gives a null string, so each new enumerator needs a row in its table
    // before it can be written.
    for (const auto &[v, wire] : tabel)
        if (v == e)
            return QString::fromUtf16(wire);
    return {};
}

// Used in both directions, so editing a text here changes what is accepted as well as what is
// sent.
const std::pair<GradDidactic, const char16_t *> kGradeDidactice[] = {
    {GradDidactic::debutant, u"debutant"}, {GradDidactic::definitiv, u"definitiv"}, {GradDidactic::gradII, u"II"},
    {GradDidactic::gradI, u"I"},           {GradDidactic::doctor, u"doctor"}};
const std::pair<TipDurata, const char16_t *> kTipuriDurata[] = {{TipDurata::determinata, u"determinata"},
                                                                {TipDurata::nedeterminata, u"nedeterminata"}};
const std::pair<TipNorma, const char16_t *> kTipuriNorma[] = {{TipNorma::partiala, u"partiala"},
                                                              {TipNorma::integrala, u"integrala"}};
// These texts do not follow from the enumerator names, as speciala_grad_I_doctor shows, so they
// must be spelled out row by row.
const std::pair<TipInspectie, const char16_t *> kTipuriInspectie[] = {
    {TipInspectie::curenta1, u"curenta_1"},
    {TipInspectie::curenta2, u"curenta_2"},
    {TipInspectie::speciala, u"speciala"},
    {TipInspectie::specialaGradIDoctor, u"speciala_grad_I_doctor"}};
// Shares some texts with kGradeDidactice but covers fewer grades: "definitiv" or "debutant" reads
// as none here.
const std::pair<GradVizat, const char16_t *> kGradeVizate[] = {
    {GradVizat::gradII, u"II"}, {GradVizat::gradI, u"I"}, {GradVizat::doctor, u"doctor"}};

// The label of a wire value, or the value itself when the table has none.
template<size_t N>
QString etichetaContracte(const QString &valoare, const std::pair<const char16_t *, const char16_t *> (&tabel)[N])
{
    // Rows are tried in order and the first equal key wins; a value with no row is shown as it
    // came, so a new server value still appears on screen.
    for (const auto &[cheie, eticheta] : tabel)
        if (valoare == QStringView(cheie))
            return QString::fromUtf16(eticheta);
    return valoare;
}

} // namespace

// Unlike the other enums this one has no "none" result. "PF" and "pf" give pf; everything else, a
// missing key and non-text values included, gives pj.
TipPersoana TipPersoanaX::fromApi(const QJsonValue &value)
{
    const QString t = value.isString() ? value.toString() : QString();
    return t.toUpper() == u"PF" ? TipPersoana::pf : TipPersoana::pj;
}
QString TipPersoanaX::toApi(TipPersoana tip) { return tip == TipPersoana::pf ? u"PF"_s : u"PJ"_s; }
// From here on each pair shares one table, so a listed value written by toApi is read back as the
// same enumerator.
std::optional<GradDidactic> GradDidacticX::fromApi(const QJsonValue &value) { return dinTextContracte(value, kGradeDidactice); }
QString GradDidacticX::toApi(GradDidactic grad) { return laTextContracte(grad, kGradeDidactice); }
std::optional<TipDurata> TipDurataX::fromApi(const QJsonValue &value) { return dinTextContracte(value, kTipuriDurata); }
QString TipDurataX::toApi(TipDurata tip) { return laTextContracte(tip, kTipuriDurata); }
std::optional<TipNorma> TipNormaX::fromApi(const QJsonValue &value) { return dinTextContracte(value, kTipuriNorma); }
QString TipNormaX::toApi(TipNorma tip) { return laTextContracte(tip, kTipuriNorma); }
std::optional<TipInspectie> TipInspectieX::fromApi(const QJsonValue &value) { return dinTextContracte(value, kTipuriInspectie); }
QString TipInspectieX::toApi(TipInspectie tip) { return laTextContracte(tip, kTipuriInspectie); }
std::optional<GradVizat> GradVizatX::fromApi(const QJsonValue &value) { return dinTextContracte(value, kGradeVizate); }
QString GradVizatX::toApi(GradVizat grad) { return laTextContracte(grad, kGradeVizate); }

namespace {

// Each record is read and written through one table of its fields, in the order the back
// office expects them written: the member's type gives the reading rule (the header's), a
// text's or a whole number's default is the record's own.
namespace campuri_contracte {

// A text field read as text only (letters and minutes), or as text or number.
template<typename R>
struct Camp
{
    // A bare pointer to a literal, so that a row can be constexpr; it is turned into a QString
    // each time the row is used.
    const char16_t *cheie;
    // Receives the whole object rather than one value, so each reader looks up its key itself and
    // settles what a missing one means.
    void (*citeste)(R &r, const QJsonObject &j, const QString &cheie);
    // Nothing for an id the record has not got yet; a null function: read only (the
    // server's joined texts, the subscriber's own settings).
    std::optional<JsonOrdonat> (*scrie)(const R &r);
};

// Left undefined on purpose of the specialization below: a row built from anything but a member
// pointer does not compile.
template<typename>
struct Membru;
// Splits a member pointer type into its two halves: for QString R::* the Record is R and the Tip
// is QString.
template<typename R, typename T>
struct Membru<T R::*>
{
    using Record = R;
    using Tip = T;
};
// Lets a row name only the member, as in camp<&A::email>; the record type follows from the
// pointer, so a member of another record cannot slip into a table.
template<auto M>
using RecordDe = typename Membru<decltype(M)>::Record;
template<auto M>
using TipDe = typename Membru<decltype(M)>::Tip;

// Tells scrieEnum at compile time whether the member has to be tested for a value before it is
// written.
template<typename>
constexpr bool kEsteOptional = false;
template<typename T>
constexpr bool kEsteOptional<std::optional<T>> = true;

// The reading rule follows the member's type, so changing a field's type in the struct also
// changes how odd input is treated. Plain texts and whole numbers keep the record's default when
// the key is missing, optionals become empty, and a bool becomes false even if its default is
// true. A plain qint64 given "12x" keeps its default, while a text field given 12 throws.
template<auto M>
void citesteCamp(RecordDe<M> &r, const QJsonObject &j, const QString &cheie)
{
    using T = TipDe<M>;
    if constexpr (std::is_same_v<T, QString>)
        r.*M = contracte_json::textStrict(j, cheie, r.*M);
    else if constexpr (std::is_same_v<T, std::optional<QString>>)
        r.*M = contracte_json::textStrict(j, cheie);
    else if constexpr (std::is_same_v<T, bool>)
        r.*M = contracte_json::flag(j.value(cheie));
    else if constexpr (std::is_same_v<T, qint64>)
        r.*M = contracte_json::intreg(j.value(cheie)).value_or(r.*M);
    else if constexpr (std::is_same_v<T, std::optional<qint64>>)
        r.*M = contracte_json::intreg(j.value(cheie));
    else {
        // The condition depends on T, so a field of an unsupported type stops the build instead of
        // being read as a real.
        static_assert(std::is_same_v<T, std::optional<double>>);
        r.*M = contracte_json::real(j.value(cheie));
    }
}

// The result always holds a value, so a row using this writer puts its key in the output even when
// the member is an empty optional.
template<auto M>
std::optional<JsonOrdonat> scrieCamp(const RecordDe<M> &r)
{
    // QString and bool are wrapped directly. Among the valoare overloads above a bool would
    // convert to qint64 and be written as 1 or 0.
    if constexpr (std::is_same_v<TipDe<M>, QString> || std::is_same_v<TipDe<M>, bool>)
        return JsonOrdonat(r.*M);
    else
        return contracte_json::valoare(r.*M);
}

// The member is baked into the two functions as a template argument, so plain function pointers
// are enough and nothing is captured.
template<auto M>
constexpr Camp<RecordDe<M>> camp(const char16_t *cheie)
{
    return {cheie, &citesteCamp<M>, &scrieCamp<M>};
}

// The null writer makes scrie skip the row, so the field is filled from the server but is not sent
// back with the record.
template<auto M>
constexpr Camp<RecordDe<M>> doarCitit(const char16_t *cheie)
{
    return {cheie, &citesteCamp<M>, nullptr};
}

// "id" first, and only when the record has one.
template<auto M>
std::optional<JsonOrdonat> scrieId(const RecordDe<M> &r)
{
    // Returning no value drops the key altogether, where camp would have written it empty. M must
    // be an optional, since it is tested and dereferenced.
    return r.*M ? std::optional<JsonOrdonat>(contracte_json::valoare(*(r.*M))) : std::nullopt;
}

// Reading follows the ordinary rule for the member's type; only writing is special.
template<auto M>
constexpr Camp<RecordDe<M>> id()
{
    return {u"id", &citesteCamp<M>, &scrieId<M>};
}

// An enum through its wire texts; an optional one is none (null) when the text is unknown.
template<auto M, auto DinApi, auto LaApi>
void citesteEnum(RecordDe<M> &r, const QJsonObject &j, const QString &cheie)
{
    // The result type of DinApi has to suit the member: TipPersoanaX::fromApi gives a plain enum,
    // the other fromApi functions an optional.
    r.*M = DinApi(j.value(cheie));
}

template<auto M, auto DinApi, auto LaApi>
std::optional<JsonOrdonat> scrieEnum(const RecordDe<M> &r)
{
    // An empty optional still writes its key, with a default JsonOrdonat, unlike an id without a
    // value, which is left out.
    if constexpr (kEsteOptional<TipDe<M>>)
        return r.*M ? JsonOrdonat(LaApi(*(r.*M))) : JsonOrdonat();
    else
        return JsonOrdonat(LaApi(r.*M));
}

template<auto M, auto DinApi, auto LaApi>
constexpr Camp<RecordDe<M>> enumeratie(const char16_t *cheie)
{
    return {cheie, &citesteEnum<M, DinApi, LaApi>, &scrieEnum<M, DinApi, LaApi>};
}

// A whole number without which the record cannot be read.
template<auto M>
void citesteObligatoriu(RecordDe<M> &r, const QJsonObject &j, const QString &cheie)
{
    // 7 and "7" are accepted alike; a missing key, null, 7.5 and "abc" all throw, and the record
    // is not built at all.
    const std::optional<qint64> n = contracte_json::intreg(j.value(cheie));
    if (!n)
        throw ApiRaspunsInvalid(u"Câmpul „%1” lipsește sau nu este un număr întreg."_s.arg(cheie));
    r.*M = *n;
}

// Only reading is stricter than with camp; the value is written in the ordinary way.
template<auto M>
constexpr Camp<RecordDe<M>> obligatoriu(const char16_t *cheie)
{
    return {cheie, &citesteObligatoriu<M>, &scrieCamp<M>};
}

// A real that may be missing or null, but not of another kind.
template<auto M>
void citesteRealStrict(RecordDe<M> &r, const QJsonObject &j, const QString &cheie)
{
    const QJsonValue v = j.value(cheie);
    // Returning here leaves the member as the fresh record had it.
    if (v.isNull() || v.isUndefined())
        return;
    r.*M = contracte_json::real(v);
    // Something was present but json::real could not read it, so it is refused. With camp the same
    // value would silently leave the member empty.
    if (!(r.*M))
        throw ApiRaspunsInvalid(u"Câmpul „%1” nu este un număr."_s.arg(cheie));
}

template<auto M>
constexpr Camp<RecordDe<M>> realStrict(const char16_t *cheie)
{
    return {cheie, &citesteRealStrict<M>, &scrieCamp<M>};
}

// Fills the fields in table order. The first reader that throws ends the whole read, and the
// caller gets the exception rather than a partly filled record. Keys that have no row are ignored.
template<typename R, size_t N>
R citeste(const QJsonObject &j, const Camp<R> (&campuri)[N])
{
    // Must hold the struct's own defaults before the loop, because citesteCamp takes the fallback
    // for texts and whole numbers from the record itself.
    R r;
    for (const Camp<R> &c : campuri)
        c.citeste(r, j, QString::fromUtf16(c.cheie));
    return r;
}

// The order of the rows is the order of the set calls, so moving a row in a table changes the
// written object.
template<typename R, size_t N>
JsonOrdonat scrie(const R &r, const Camp<R> (&campuri)[N])
{
    JsonOrdonat o = JsonOrdonat::obiect();
    for (const Camp<R> &c : campuri) {
        // Read-only rows carry a null function pointer, which must not be called.
        if (!c.scrie)
            continue;
        // No value means "leave the key out"; a default JsonOrdonat is still a value and is
        // stored.
        if (std::optional<JsonOrdonat> v = c.scrie(r))
            o.set(QString::fromUtf16(c.cheie), std::move(*v));
    }
    return o;
}

using A = Abonat;
// The subscriber has no id row. The last six rows are only read, so an object made by toJson and
// read again loses the school's head and secretary details and both flags.
constexpr Camp<A> kAbonat[] = {
    camp<&A::email>(u"email"),
    camp<&A::cif>(u"cif"),
    camp<&A::denumire>(u"denumire"),
    camp<&A::adresa>(u"adresa"),
    camp<&A::cnpContact>(u"cnp_contact"),
    camp<&A::numeContact>(u"nume_contact"),
    camp<&A::telefonContact>(u"telefon_contact"),
    camp<&A::emailContact>(u"email_contact"),
    doarCitit<&A::isSuperadmin>(u"is_superadmin"),
    doarCitit<&A::esteUnitateScolara>(u"este_unitate_scolara"),
    doarCitit<&A::directorTitlu>(u"director_titlu"),
    doarCitit<&A::directorNume>(u"director_nume"),
    doarCitit<&A::secretarSefTitlu>(u"secretar_sef_titlu"),
    doarCitit<&A::secretarSefNume>(u"secretar_sef_nume"),
};

using Cl = Client;
// One table serves both kinds of client: the company and the personal rows are all written,
// whatever tip_persoana says.
constexpr Camp<Cl> kClient[] = {
    id<&Cl::id>(),
    enumeratie<&Cl::tipPersoana, TipPersoanaX::fromApi, TipPersoanaX::toApi>(u"tip_persoana"),
    camp<&Cl::cif>(u"cif"),
    camp<&Cl::codClient>(u"cod_client"),
    camp<&Cl::regCom>(u"reg_com"),
    camp<&Cl::denumire>(u"denumire"),
    camp<&Cl::adresa>(u"adresa"),
    camp<&Cl::localitate>(u"localitate"),
    camp<&Cl::judet>(u"judet"),
    camp<&Cl::tara>(u"tara"),
    camp<&Cl::cnpContact>(u"cnp_contact"),
    camp<&Cl::numeContact>(u"nume_contact"),
    camp<&Cl::telefon>(u"telefon"),
    camp<&Cl::email>(u"email"),
    camp<&Cl::banca>(u"banca"),
    camp<&Cl::iban>(u"iban"),
    camp<&Cl::note>(u"note"),
    camp<&Cl::cnp>(u"cnp"),
    camp<&Cl::dataNastere>(u"data_nastere"),
    camp<&Cl::ciSeria>(u"ci_seria"),
    camp<&Cl::ciNumar>(u"ci_numar"),
    camp<&Cl::ciEmitent>(u"ci_emitent"),
    camp<&Cl::ciDataEliberare>(u"ci_data_eliberare"),
    camp<&Cl::nationalitate>(u"nationalitate"),
    camp<&Cl::strada>(u"strada"),
    camp<&Cl::codPostal>(u"cod_postal"),
    camp<&Cl::functie>(u"functie"),
    camp<&Cl::cor>(u"cor"),
    enumeratie<&Cl::gradDidactic, GradDidacticX::fromApi, GradDidacticX::toApi>(u"grad_didactic"),
    camp<&Cl::vechimeInvatamantAni>(u"vechime_invatamant_ani"),
    camp<&Cl::oreSaptamana>(u"ore_saptamana"),
    camp<&Cl::salariuBrut>(u"salariu_brut"),
};

using Co = Contract;
// No row depends on the category, so the employment and inspection fields are written for every
// contract, empty where they do not apply. The last three rows are texts joined by the server and
// are only read.
constexpr Camp<Co> kContract[] = {
    id<&Co::id>(),
    camp<&Co::clientId>(u"client_id"),
    camp<&Co::categorieId>(u"categorie_id"),
    camp<&Co::numarContract>(u"numar_contract"),
    camp<&Co::titlu>(u"titlu"),
    camp<&Co::dataInregistrare>(u"data_inregistrare"),
    camp<&Co::dataInceput>(u"data_inceput"),
    camp<&Co::dataSfarsit>(u"data_sfarsit"),
    camp<&Co::tipPeriodicitate>(u"tip_periodicitate"),
    camp<&Co::regenerareAutomata>(u"regenerare_automata"),
    camp<&Co::lunaRegenerare>(u"luna_regenerare"),
    camp<&Co::anRegenerare>(u"an_regenerare"),
    camp<&Co::valoareTotala>(u"valoare_totala"),
    camp<&Co::moneda>(u"moneda"),
    camp<&Co::status>(u"status"),
    camp<&Co::observatii>(u"observatii"),
    camp<&Co::aplicaSemnatura>(u"aplica_semnatura"),
    camp<&Co::nrRegistruGeneral>(u"nr_registru_general"),
    camp<&Co::dataInregistrareRegistru>(u"data_inregistrare_registru"),
    enumeratie<&Co::tipDurata, TipDurataX::fromApi, TipDurataX::toApi>(u"tip_durata"),
    enumeratie<&Co::tipNorma, TipNormaX::fromApi, TipNormaX::toApi>(u"tip_norma"),
    camp<&Co::oreSaptamana>(u"ore_saptamana"),
    camp<&Co::salariuBrut>(u"salariu_brut"),
    camp<&Co::sporRural>(u"spor_rural"),
    camp<&Co::sporSuprasolicitare>(u"spor_suprasolicitare"),
    camp<&Co::indemnizatieDirigentieProc>(u"indemnizatie_dirigentie_proc"),
    camp<&Co::normaHrana>(u"norma_hrana"),
    camp<&Co::locMuncaSecundar>(u"loc_munca_secundar"),
    camp<&Co::concediuZile>(u"concediu_zile"),
    camp<&Co::cadruInspectatId>(u"cadru_inspectat_id"),
    enumeratie<&Co::tipInspectie, TipInspectieX::fromApi, TipInspectieX::toApi>(u"tip_inspectie"),
    enumeratie<&Co::gradVizat, GradVizatX::fromApi, GradVizatX::toApi>(u"grad_vizat"),
    camp<&Co::sesiuneExamen>(u"sesiune_examen"),
    camp<&Co::nrOreInspectie>(u"nr_ore_inspectie"),
    camp<&Co::tarifOrar>(u"tarif_orar"),
    doarCitit<&Co::clientDenumire>(u"client_denumire"),
    doarCitit<&Co::categorieTip>(u"categorie_tip"),
    doarCitit<&Co::categorieObiect>(u"categorie_obiect"),
};

using Cat = CategorieContract;
// All rows are written, and a category not yet saved differs only by lacking "id".
constexpr Camp<Cat> kCategorie[] = {
    id<&Cat::id>(),
    camp<&Cat::tip>(u"tip"),
    camp<&Cat::obiect>(u"obiect"),
    camp<&Cat::descriere>(u"descriere"),
    camp<&Cat::partajatUnitatiScolare>(u"partajat_unitati_scolare"),
};

using Mod = ModulContract;
// Shows the order at work: a new module writes titlu, continut, ordine and categorie_id, in that
// order and without "id"; a saved one has "id" in front.
constexpr Camp<Mod> kModul[] = {
    id<&Mod::id>(),
    camp<&Mod::titlu>(u"titlu"),
    camp<&Mod::continut>(u"continut"),
    camp<&Mod::ordine>(u"ordine"),
    camp<&Mod::categorieId>(u"categorie_id"),
};

using S = Serviciu;
// pret_unitar is an ordinary row, so an unreadable price does not throw the way a strict real
// would.
constexpr Camp<S> kServiciu[] = {
    id<&S::id>(),
    camp<&S::denumire>(u"denumire"),
    camp<&S::descriere>(u"descriere"),
    camp<&S::unitateMasura>(u"unitate_masura"),
    camp<&S::pretUnitar>(u"pret_unitar"),
    camp<&S::moneda>(u"moneda"),
};

using D = DocumentConex;
// A document cannot be read without its contract: a missing or non-whole contract_id throws, while
// the other fields follow the ordinary rules for their types.
constexpr Camp<D> kDocument[] = {
    id<&D::id>(),
    obligatoriu<&D::contractId>(u"contract_id"),
    camp<&D::tipDocument>(u"tip_document"),
    camp<&D::titlu>(u"titlu"),
    camp<&D::numarDocument>(u"numar_document"),
    camp<&D::dataDocument>(u"data_document"),
    camp<&D::continut>(u"continut"),
    camp<&D::fisierUrl>(u"fisier_url"),
    camp<&D::fisierNume>(u"fisier_nume"),
    camp<&D::status>(u"status"),
};

using Adr = Adresa;
// client_id is an ordinary row here, so a letter without a client can still be read, unlike the
// minutes below.
constexpr Camp<Adr> kAdresa[] = {
    id<&Adr::id>(),
    camp<&Adr::clientId>(u"client_id"),
    camp<&Adr::categorieId>(u"categorie_id"),
    camp<&Adr::numarAdresa>(u"numar_adresa"),
    camp<&Adr::subiect>(u"subiect"),
    camp<&Adr::dataAdresa>(u"data_adresa"),
    camp<&Adr::destinatar>(u"destinatar"),
    camp<&Adr::status>(u"status"),
    camp<&Adr::observatii>(u"observatii"),
    camp<&Adr::aplicaSemnatura>(u"aplica_semnatura"),
    doarCitit<&Adr::clientDenumire>(u"client_denumire"),
    doarCitit<&Adr::categorieTip>(u"categorie_tip"),
    doarCitit<&Adr::categorieObiect>(u"categorie_obiect"),
};

using Pv = ProcesVerbal;
// Stricter than the other tables in two places: client_id must be a whole number, and
// valoare_totala may be absent but not of another kind. contract_id stays an ordinary row. The
// five joined texts at the end are only read.
constexpr Camp<Pv> kProcesVerbal[] = {
    id<&Pv::id>(),
    obligatoriu<&Pv::clientId>(u"client_id"),
    camp<&Pv::categorieId>(u"categorie_id"),
    camp<&Pv::contractId>(u"contract_id"),
    camp<&Pv::numarPv>(u"numar_pv"),
    camp<&Pv::titlu>(u"titlu"),
    camp<&Pv::dataPv>(u"data_pv"),
    camp<&Pv::perioadaReferintaLuna>(u"perioada_referinta_luna"),
    camp<&Pv::perioadaReferintaAn>(u"perioada_referinta_an"),
    realStrict<&Pv::valoareTotala>(u"valoare_totala"),
    camp<&Pv::moneda>(u"moneda"),
    camp<&Pv::status>(u"status"),
    camp<&Pv::observatii>(u"observatii"),
    camp<&Pv::aplicaSemnatura>(u"aplica_semnatura"),
    doarCitit<&Pv::clientDenumire>(u"client_denumire"),
    doarCitit<&Pv::categorieTip>(u"categorie_tip"),
    doarCitit<&Pv::categorieObiect>(u"categorie_obiect"),
    doarCitit<&Pv::contractNumar>(u"contract_numar"),
    doarCitit<&Pv::contractTitlu>(u"contract_titlu"),
};

} // namespace campuri_contracte

} // namespace

namespace ccm = campuri_contracte;

// For this and the pairs below, toJson does not give back the object that was read: keys without a
// row and read-only fields are gone.
Abonat Abonat::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kAbonat); }
JsonOrdonat Abonat::toJson() const { return ccm::scrie(*this, ccm::kAbonat); }

Client Client::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kClient); }
JsonOrdonat Client::toJson() const { return ccm::scrie(*this, ccm::kClient); }

Contract Contract::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kContract); }
JsonOrdonat Contract::toJson() const { return ccm::scrie(*this, ccm::kContract); }

// Takes the text rather than a record, so a status can be labelled without having a contract at
// hand.
QString Contract::statusLabel(const QString &status)
{
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"},       {u"activ", u"Activ"},         {u"expirat", u"Expirat"},
        {u"reziliat", u"Reziliat"}, {u"suspendat", u"Suspendat"}};
    return etichetaContracte(status, etichete);
}

CategorieContract CategorieContract::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kCategorie); }
JsonOrdonat CategorieContract::toJson() const { return ccm::scrie(*this, ccm::kCategorie); }

QString CategorieContract::toString() const
{
    // The QString(...) makes both branches one type even where Qt's string builder gives + another
    // result. An obiect that is present but empty still adds the dash.
    return obiect ? QString(tip + u" — "_s + *obiect) : tip;
}

bool CategorieContract::esteCIM() const
{
    // Only the start is compared, ignoring case: "Individual de munca pe durata determinata"
    // matches. The letters must be plain, as "muncă" with its diacritic differs from "munca".
    return tip.toLower().startsWith(u"individual de munca"_s);
}

bool CategorieContract::esteContractServiciiMetodist() const
{
    // Either sign is enough, the beginning of tip or "inspec" anywhere in obiect, as in
    // "Inspecție" or "inspector". This does not exclude esteCIM: a category with a fitting tip and
    // such an obiect satisfies both.
    return tip.toLower().startsWith(u"civil furnizare servicii"_s)
           || (obiect && obiect->toLower().contains(u"inspec"_s));
}

ModulContract ModulContract::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kModul); }
JsonOrdonat ModulContract::toJson() const { return ccm::scrie(*this, ccm::kModul); }

Serviciu Serviciu::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kServiciu); }
JsonOrdonat Serviciu::toJson() const { return ccm::scrie(*this, ccm::kServiciu); }

DocumentConex DocumentConex::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kDocument); }
JsonOrdonat DocumentConex::toJson() const { return ccm::scrie(*this, ccm::kDocument); }

QString DocumentConex::tipLabel() const
{
    // Keys are the stored tip_document texts, so "act_aditional" gives "Act adițional" and a kind
    // not listed appears as stored.
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"proces_verbal", u"Proces verbal"}, {u"act_aditional", u"Act adițional"}, {u"declaratie", u"Declarație"},
        {u"anexa", u"Anexă"},                 {u"alt_document", u"Alt document"}};
    return etichetaContracte(tipDocument, etichete);
}

Adresa Adresa::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kAdresa); }
JsonOrdonat Adresa::toJson() const { return ccm::scrie(*this, ccm::kAdresa); }

QString Adresa::statusLabel(const QString &status)
{
    // Letters have their own set of states; a contract status such as "activ" has no row and would
    // come back unchanged.
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"}, {u"trimisa", u"Trimisă"}, {u"arhivata", u"Arhivată"}};
    return etichetaContracte(status, etichete);
}

ProcesVerbal ProcesVerbal::fromJson(const QJsonObject &j) { return ccm::citeste(j, ccm::kProcesVerbal); }
JsonOrdonat ProcesVerbal::toJson() const { return ccm::scrie(*this, ccm::kProcesVerbal); }

QString ProcesVerbal::statusLabel(const QString &status)
{
    // "finalizat" gives "Finalizat". The keys here are compared exactly, so "Finalizat" as a
    // stored value finds no row and is returned as it is.
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"}, {u"finalizat", u"Finalizat"}, {u"trimis", u"Trimis"}};
    return etichetaContracte(status, etichete);
}
