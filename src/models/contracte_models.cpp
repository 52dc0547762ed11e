#include "models/contracte_models.h"

#include "core/api/api_errors.h"
#include "core/json_util.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace contracte_json {
namespace {

// A JSON number as the text the server would have sent ("17", "12.5").
QString textNumarContracte(double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

} // namespace

std::optional<qint64> intreg(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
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
    return value.isDouble() && value.toDouble() == 1.0;
}

std::optional<QString> text(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return textNumarContracte(v.toDouble());
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    throw ApiRaspunsInvalid(u"Câmpul „%1” nu este text."_s.arg(key));
}

QString text(const QJsonObject &json, const QString &key, const QString &implicit)
{
    return text(json, key).value_or(implicit);
}

std::optional<QString> textStrict(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (v.isString())
        return v.toString();
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    throw ApiRaspunsInvalid(u"Câmpul „%1” nu este text."_s.arg(key));
}

QString textStrict(const QJsonObject &json, const QString &key, const QString &implicit)
{
    return textStrict(json, key).value_or(implicit);
}

JsonOrdonat valoare(const std::optional<QString> &value)
{
    return value ? JsonOrdonat(*value) : JsonOrdonat();
}

JsonOrdonat valoare(const std::optional<qint64> &value)
{
    return value ? valoare(*value) : JsonOrdonat();
}

JsonOrdonat valoare(const std::optional<double> &value)
{
    return value ? JsonOrdonat::real(*value) : JsonOrdonat();
}

JsonOrdonat valoare(qint64 value)
{
    return JsonOrdonat(QJsonValue(value));
}

} // namespace contracte_json

namespace {


// The enum whose wire text is exactly the value's text; none otherwise.
template<typename E, size_t N>
std::optional<E> dinTextContracte(const QJsonValue &value, const std::pair<E, const char16_t *> (&tabel)[N])
{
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
    for (const auto &[v, wire] : tabel)
        if (v == e)
            return QString::fromUtf16(wire);
    return {};
}

template<typename E, typename F>
JsonOrdonat enumJsonContracte(const std::optional<E> &e, F toApi)
{
    return e ? JsonOrdonat(toApi(*e)) : JsonOrdonat();
}

const std::pair<GradDidactic, const char16_t *> kGradeDidactice[] = {
    {GradDidactic::debutant, u"debutant"}, {GradDidactic::definitiv, u"definitiv"}, {GradDidactic::gradII, u"II"},
    {GradDidactic::gradI, u"I"},           {GradDidactic::doctor, u"doctor"}};
const std::pair<TipDurata, const char16_t *> kTipuriDurata[] = {{TipDurata::determinata, u"determinata"},
                                                                {TipDurata::nedeterminata, u"nedeterminata"}};
const std::pair<TipNorma, const char16_t *> kTipuriNorma[] = {{TipNorma::partiala, u"partiala"},
                                                              {TipNorma::integrala, u"integrala"}};
const std::pair<TipInspectie, const char16_t *> kTipuriInspectie[] = {
    {TipInspectie::curenta1, u"curenta_1"},
    {TipInspectie::curenta2, u"curenta_2"},
    {TipInspectie::speciala, u"speciala"},
    {TipInspectie::specialaGradIDoctor, u"speciala_grad_I_doctor"}};
const std::pair<GradVizat, const char16_t *> kGradeVizate[] = {
    {GradVizat::gradII, u"II"}, {GradVizat::gradI, u"I"}, {GradVizat::doctor, u"doctor"}};

// The label of a wire value, or the value itself when the table has none.
template<size_t N>
QString etichetaContracte(const QString &valoare, const std::pair<const char16_t *, const char16_t *> (&tabel)[N])
{
    for (const auto &[cheie, eticheta] : tabel)
        if (valoare == QStringView(cheie))
            return QString::fromUtf16(eticheta);
    return valoare;
}

// "id" first, and only when the record has one.
JsonOrdonat corpCuIdContracte(const std::optional<qint64> &id)
{
    JsonOrdonat o = JsonOrdonat::obiect();
    if (id)
        o.set(u"id"_s, contracte_json::valoare(*id));
    return o;
}

} // namespace

TipPersoana TipPersoanaX::fromApi(const QJsonValue &value)
{
    const QString t = value.isString() ? value.toString() : QString();
    return t.toUpper() == u"PF" ? TipPersoana::pf : TipPersoana::pj;
}
QString TipPersoanaX::toApi(TipPersoana tip) { return tip == TipPersoana::pf ? u"PF"_s : u"PJ"_s; }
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

Abonat Abonat::fromJson(const QJsonObject &j)
{
    Abonat a;
    a.email = contracte_json::text(j, u"email"_s, {});
    a.cif = contracte_json::text(j, u"cif"_s, {});
    a.denumire = contracte_json::text(j, u"denumire"_s, {});
    a.adresa = contracte_json::text(j, u"adresa"_s);
    a.cnpContact = contracte_json::text(j, u"cnp_contact"_s);
    a.numeContact = contracte_json::text(j, u"nume_contact"_s);
    a.telefonContact = contracte_json::text(j, u"telefon_contact"_s);
    a.emailContact = contracte_json::text(j, u"email_contact"_s);
    a.isSuperadmin = contracte_json::flag(j.value(u"is_superadmin"_s));
    a.esteUnitateScolara = contracte_json::flag(j.value(u"este_unitate_scolara"_s));
    a.directorTitlu = contracte_json::text(j, u"director_titlu"_s);
    a.directorNume = contracte_json::text(j, u"director_nume"_s);
    a.secretarSefTitlu = contracte_json::text(j, u"secretar_sef_titlu"_s);
    a.secretarSefNume = contracte_json::text(j, u"secretar_sef_nume"_s);
    return a;
}

JsonOrdonat Abonat::toJson() const
{
    JsonOrdonat o = JsonOrdonat::obiect();
    o.set(u"email"_s, email);
    o.set(u"cif"_s, cif);
    o.set(u"denumire"_s, denumire);
    o.set(u"adresa"_s, contracte_json::valoare(adresa));
    o.set(u"cnp_contact"_s, contracte_json::valoare(cnpContact));
    o.set(u"nume_contact"_s, contracte_json::valoare(numeContact));
    o.set(u"telefon_contact"_s, contracte_json::valoare(telefonContact));
    o.set(u"email_contact"_s, contracte_json::valoare(emailContact));
    return o;
}

Client Client::fromJson(const QJsonObject &j)
{
    Client c;
    c.id = contracte_json::intreg(j.value(u"id"_s));
    c.tipPersoana = TipPersoanaX::fromApi(j.value(u"tip_persoana"_s));
    c.cif = contracte_json::text(j, u"cif"_s);
    c.codClient = contracte_json::text(j, u"cod_client"_s);
    c.regCom = contracte_json::text(j, u"reg_com"_s);
    c.denumire = contracte_json::text(j, u"denumire"_s, {});
    c.adresa = contracte_json::text(j, u"adresa"_s);
    c.localitate = contracte_json::text(j, u"localitate"_s);
    c.judet = contracte_json::text(j, u"judet"_s);
    c.tara = contracte_json::text(j, u"tara"_s);
    c.cnpContact = contracte_json::text(j, u"cnp_contact"_s);
    c.numeContact = contracte_json::text(j, u"nume_contact"_s);
    c.telefon = contracte_json::text(j, u"telefon"_s);
    c.email = contracte_json::text(j, u"email"_s);
    c.banca = contracte_json::text(j, u"banca"_s);
    c.iban = contracte_json::text(j, u"iban"_s);
    c.note = contracte_json::text(j, u"note"_s);
    c.cnp = contracte_json::text(j, u"cnp"_s);
    c.dataNastere = contracte_json::text(j, u"data_nastere"_s);
    c.ciSeria = contracte_json::text(j, u"ci_seria"_s);
    c.ciNumar = contracte_json::text(j, u"ci_numar"_s);
    c.ciEmitent = contracte_json::text(j, u"ci_emitent"_s);
    c.ciDataEliberare = contracte_json::text(j, u"ci_data_eliberare"_s);
    c.nationalitate = contracte_json::text(j, u"nationalitate"_s);
    c.strada = contracte_json::text(j, u"strada"_s);
    c.codPostal = contracte_json::text(j, u"cod_postal"_s);
    c.functie = contracte_json::text(j, u"functie"_s);
    c.cor = contracte_json::text(j, u"cor"_s);
    c.gradDidactic = GradDidacticX::fromApi(j.value(u"grad_didactic"_s));
    c.vechimeInvatamantAni = _asInt(j.value(u"vechime_invatamant_ani"_s));
    c.oreSaptamana = _asDouble(j.value(u"ore_saptamana"_s));
    c.salariuBrut = _asDouble(j.value(u"salariu_brut"_s));
    return c;
}

JsonOrdonat Client::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"tip_persoana"_s, TipPersoanaX::toApi(tipPersoana));
    o.set(u"cif"_s, contracte_json::valoare(cif));
    o.set(u"cod_client"_s, contracte_json::valoare(codClient));
    o.set(u"reg_com"_s, contracte_json::valoare(regCom));
    o.set(u"denumire"_s, denumire);
    o.set(u"adresa"_s, contracte_json::valoare(adresa));
    o.set(u"localitate"_s, contracte_json::valoare(localitate));
    o.set(u"judet"_s, contracte_json::valoare(judet));
    o.set(u"tara"_s, contracte_json::valoare(tara));
    o.set(u"cnp_contact"_s, contracte_json::valoare(cnpContact));
    o.set(u"nume_contact"_s, contracte_json::valoare(numeContact));
    o.set(u"telefon"_s, contracte_json::valoare(telefon));
    o.set(u"email"_s, contracte_json::valoare(email));
    o.set(u"banca"_s, contracte_json::valoare(banca));
    o.set(u"iban"_s, contracte_json::valoare(iban));
    o.set(u"note"_s, contracte_json::valoare(note));
    o.set(u"cnp"_s, contracte_json::valoare(cnp));
    o.set(u"data_nastere"_s, contracte_json::valoare(dataNastere));
    o.set(u"ci_seria"_s, contracte_json::valoare(ciSeria));
    o.set(u"ci_numar"_s, contracte_json::valoare(ciNumar));
    o.set(u"ci_emitent"_s, contracte_json::valoare(ciEmitent));
    o.set(u"ci_data_eliberare"_s, contracte_json::valoare(ciDataEliberare));
    o.set(u"nationalitate"_s, contracte_json::valoare(nationalitate));
    o.set(u"strada"_s, contracte_json::valoare(strada));
    o.set(u"cod_postal"_s, contracte_json::valoare(codPostal));
    o.set(u"functie"_s, contracte_json::valoare(functie));
    o.set(u"cor"_s, contracte_json::valoare(cor));
    o.set(u"grad_didactic"_s, enumJsonContracte(gradDidactic, GradDidacticX::toApi));
    o.set(u"vechime_invatamant_ani"_s, contracte_json::valoare(vechimeInvatamantAni));
    o.set(u"ore_saptamana"_s, contracte_json::valoare(oreSaptamana));
    o.set(u"salariu_brut"_s, contracte_json::valoare(salariuBrut));
    return o;
}

Contract Contract::fromJson(const QJsonObject &j)
{
    Contract c;
    c.id = contracte_json::intreg(j.value(u"id"_s));
    c.clientId = contracte_json::intreg(j.value(u"client_id"_s)).value_or(0);
    c.categorieId = contracte_json::intreg(j.value(u"categorie_id"_s));
    c.numarContract = contracte_json::text(j, u"numar_contract"_s, {});
    c.titlu = contracte_json::text(j, u"titlu"_s, {});
    c.dataInregistrare = contracte_json::text(j, u"data_inregistrare"_s);
    c.dataInceput = contracte_json::text(j, u"data_inceput"_s, {});
    c.dataSfarsit = contracte_json::text(j, u"data_sfarsit"_s);
    c.tipPeriodicitate = contracte_json::text(j, u"tip_periodicitate"_s, u"anual"_s);
    c.regenerareAutomata = contracte_json::flag(j.value(u"regenerare_automata"_s));
    c.lunaRegenerare = contracte_json::intreg(j.value(u"luna_regenerare"_s));
    c.anRegenerare = contracte_json::intreg(j.value(u"an_regenerare"_s));
    c.valoareTotala = contracte_json::real(j.value(u"valoare_totala"_s));
    c.moneda = contracte_json::text(j, u"moneda"_s, u"RON"_s);
    c.status = contracte_json::text(j, u"status"_s, u"draft"_s);
    c.observatii = contracte_json::text(j, u"observatii"_s);
    c.aplicaSemnatura = contracte_json::flag(j.value(u"aplica_semnatura"_s));
    c.nrRegistruGeneral = contracte_json::text(j, u"nr_registru_general"_s);
    c.dataInregistrareRegistru = contracte_json::text(j, u"data_inregistrare_registru"_s);
    c.tipDurata = TipDurataX::fromApi(j.value(u"tip_durata"_s));
    c.tipNorma = TipNormaX::fromApi(j.value(u"tip_norma"_s));
    c.oreSaptamana = contracte_json::real(j.value(u"ore_saptamana"_s));
    c.salariuBrut = contracte_json::real(j.value(u"salariu_brut"_s));
    c.sporRural = contracte_json::real(j.value(u"spor_rural"_s));
    c.sporSuprasolicitare = contracte_json::real(j.value(u"spor_suprasolicitare"_s));
    c.indemnizatieDirigentieProc = contracte_json::real(j.value(u"indemnizatie_dirigentie_proc"_s));
    c.normaHrana = contracte_json::real(j.value(u"norma_hrana"_s));
    c.locMuncaSecundar = contracte_json::text(j, u"loc_munca_secundar"_s);
    c.concediuZile = contracte_json::intreg(j.value(u"concediu_zile"_s));
    c.cadruInspectatId = contracte_json::intreg(j.value(u"cadru_inspectat_id"_s));
    c.tipInspectie = TipInspectieX::fromApi(j.value(u"tip_inspectie"_s));
    c.gradVizat = GradVizatX::fromApi(j.value(u"grad_vizat"_s));
    c.sesiuneExamen = contracte_json::text(j, u"sesiune_examen"_s);
    c.nrOreInspectie = contracte_json::intreg(j.value(u"nr_ore_inspectie"_s));
    c.tarifOrar = contracte_json::real(j.value(u"tarif_orar"_s));
    c.clientDenumire = contracte_json::text(j, u"client_denumire"_s);
    c.categorieTip = contracte_json::text(j, u"categorie_tip"_s);
    c.categorieObiect = contracte_json::text(j, u"categorie_obiect"_s);
    return c;
}

JsonOrdonat Contract::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"client_id"_s, contracte_json::valoare(clientId));
    o.set(u"categorie_id"_s, contracte_json::valoare(categorieId));
    o.set(u"numar_contract"_s, numarContract);
    o.set(u"titlu"_s, titlu);
    o.set(u"data_inregistrare"_s, contracte_json::valoare(dataInregistrare));
    o.set(u"data_inceput"_s, dataInceput);
    o.set(u"data_sfarsit"_s, contracte_json::valoare(dataSfarsit));
    o.set(u"tip_periodicitate"_s, tipPeriodicitate);
    o.set(u"regenerare_automata"_s, regenerareAutomata);
    o.set(u"luna_regenerare"_s, contracte_json::valoare(lunaRegenerare));
    o.set(u"an_regenerare"_s, contracte_json::valoare(anRegenerare));
    o.set(u"valoare_totala"_s, contracte_json::valoare(valoareTotala));
    o.set(u"moneda"_s, moneda);
    o.set(u"status"_s, status);
    o.set(u"observatii"_s, contracte_json::valoare(observatii));
    o.set(u"aplica_semnatura"_s, aplicaSemnatura);
    o.set(u"nr_registru_general"_s, contracte_json::valoare(nrRegistruGeneral));
    o.set(u"data_inregistrare_registru"_s, contracte_json::valoare(dataInregistrareRegistru));
    o.set(u"tip_durata"_s, enumJsonContracte(tipDurata, TipDurataX::toApi));
    o.set(u"tip_norma"_s, enumJsonContracte(tipNorma, TipNormaX::toApi));
    o.set(u"ore_saptamana"_s, contracte_json::valoare(oreSaptamana));
    o.set(u"salariu_brut"_s, contracte_json::valoare(salariuBrut));
    o.set(u"spor_rural"_s, contracte_json::valoare(sporRural));
    o.set(u"spor_suprasolicitare"_s, contracte_json::valoare(sporSuprasolicitare));
    o.set(u"indemnizatie_dirigentie_proc"_s, contracte_json::valoare(indemnizatieDirigentieProc));
    o.set(u"norma_hrana"_s, contracte_json::valoare(normaHrana));
    o.set(u"loc_munca_secundar"_s, contracte_json::valoare(locMuncaSecundar));
    o.set(u"concediu_zile"_s, contracte_json::valoare(concediuZile));
    o.set(u"cadru_inspectat_id"_s, contracte_json::valoare(cadruInspectatId));
    o.set(u"tip_inspectie"_s, enumJsonContracte(tipInspectie, TipInspectieX::toApi));
    o.set(u"grad_vizat"_s, enumJsonContracte(gradVizat, GradVizatX::toApi));
    o.set(u"sesiune_examen"_s, contracte_json::valoare(sesiuneExamen));
    o.set(u"nr_ore_inspectie"_s, contracte_json::valoare(nrOreInspectie));
    o.set(u"tarif_orar"_s, contracte_json::valoare(tarifOrar));
    return o;
}

QString Contract::statusLabel() const
{
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"},       {u"activ", u"Activ"},         {u"expirat", u"Expirat"},
        {u"reziliat", u"Reziliat"}, {u"suspendat", u"Suspendat"}};
    return etichetaContracte(status, etichete);
}

CategorieContract CategorieContract::fromJson(const QJsonObject &j)
{
    CategorieContract c;
    c.id = contracte_json::intreg(j.value(u"id"_s));
    c.tip = contracte_json::text(j, u"tip"_s, {});
    c.obiect = contracte_json::text(j, u"obiect"_s);
    c.descriere = contracte_json::text(j, u"descriere"_s);
    c.partajatUnitatiScolare = contracte_json::flag(j.value(u"partajat_unitati_scolare"_s));
    return c;
}

JsonOrdonat CategorieContract::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"tip"_s, tip);
    o.set(u"obiect"_s, contracte_json::valoare(obiect));
    o.set(u"descriere"_s, contracte_json::valoare(descriere));
    o.set(u"partajat_unitati_scolare"_s, partajatUnitatiScolare);
    return o;
}

QString CategorieContract::toString() const
{
    return obiect ? QString(tip + u" — "_s + *obiect) : tip;
}

bool CategorieContract::esteCIM() const
{
    return tip.toLower().startsWith(u"individual de munca"_s);
}

bool CategorieContract::esteContractServiciiMetodist() const
{
    return tip.toLower().startsWith(u"civil furnizare servicii"_s)
           || (obiect && obiect->toLower().contains(u"inspec"_s));
}

ModulContract ModulContract::fromJson(const QJsonObject &j)
{
    ModulContract m;
    m.id = contracte_json::intreg(j.value(u"id"_s));
    m.titlu = contracte_json::text(j, u"titlu"_s, {});
    m.continut = contracte_json::text(j, u"continut"_s, {});
    m.ordine = contracte_json::intreg(j.value(u"ordine"_s)).value_or(0);
    m.categorieId = contracte_json::intreg(j.value(u"categorie_id"_s));
    return m;
}

JsonOrdonat ModulContract::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"titlu"_s, titlu);
    o.set(u"continut"_s, continut);
    o.set(u"ordine"_s, contracte_json::valoare(ordine));
    o.set(u"categorie_id"_s, contracte_json::valoare(categorieId));
    return o;
}

Serviciu Serviciu::fromJson(const QJsonObject &j)
{
    Serviciu s;
    s.id = contracte_json::intreg(j.value(u"id"_s));
    s.denumire = contracte_json::text(j, u"denumire"_s, {});
    s.descriere = contracte_json::text(j, u"descriere"_s);
    s.unitateMasura = contracte_json::text(j, u"unitate_masura"_s);
    s.pretUnitar = contracte_json::real(j.value(u"pret_unitar"_s));
    s.moneda = contracte_json::text(j, u"moneda"_s, u"RON"_s);
    return s;
}

JsonOrdonat Serviciu::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"denumire"_s, denumire);
    o.set(u"descriere"_s, contracte_json::valoare(descriere));
    o.set(u"unitate_masura"_s, contracte_json::valoare(unitateMasura));
    o.set(u"pret_unitar"_s, contracte_json::valoare(pretUnitar));
    o.set(u"moneda"_s, moneda);
    return o;
}

DocumentConex DocumentConex::fromJson(const QJsonObject &j)
{
    DocumentConex d;
    d.id = contracte_json::intreg(j.value(u"id"_s));
    const QJsonValue contract = j.value(u"contract_id"_s);
    const std::optional<qint64> contractId = contract.isDouble() || contract.isString() ? contracte_json::intreg(contract) : std::nullopt;
    if (!contractId)
        throw ApiRaspunsInvalid(u"Câmpul „contract_id” lipsește sau nu este un număr întreg."_s);
    d.contractId = *contractId;
    d.tipDocument = contracte_json::text(j, u"tip_document"_s, {});
    d.titlu = contracte_json::text(j, u"titlu"_s, {});
    d.numarDocument = contracte_json::text(j, u"numar_document"_s);
    d.dataDocument = contracte_json::text(j, u"data_document"_s);
    d.continut = contracte_json::text(j, u"continut"_s);
    d.fisierUrl = contracte_json::text(j, u"fisier_url"_s);
    d.fisierNume = contracte_json::text(j, u"fisier_nume"_s);
    d.status = contracte_json::text(j, u"status"_s, u"draft"_s);
    return d;
}

JsonOrdonat DocumentConex::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"contract_id"_s, contracte_json::valoare(contractId));
    o.set(u"tip_document"_s, tipDocument);
    o.set(u"titlu"_s, titlu);
    o.set(u"numar_document"_s, contracte_json::valoare(numarDocument));
    o.set(u"data_document"_s, contracte_json::valoare(dataDocument));
    o.set(u"continut"_s, contracte_json::valoare(continut));
    o.set(u"fisier_url"_s, contracte_json::valoare(fisierUrl));
    o.set(u"fisier_nume"_s, contracte_json::valoare(fisierNume));
    o.set(u"status"_s, status);
    return o;
}

QString DocumentConex::tipLabel() const
{
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"proces_verbal", u"Proces verbal"}, {u"act_aditional", u"Act adițional"}, {u"declaratie", u"Declarație"},
        {u"anexa", u"Anexă"},                 {u"alt_document", u"Alt document"}};
    return etichetaContracte(tipDocument, etichete);
}

Adresa Adresa::fromJson(const QJsonObject &j)
{
    Adresa a;
    a.id = contracte_json::intreg(j.value(u"id"_s));
    a.clientId = contracte_json::intreg(j.value(u"client_id"_s));
    a.categorieId = contracte_json::intreg(j.value(u"categorie_id"_s));
    a.numarAdresa = contracte_json::textStrict(j, u"numar_adresa"_s, {});
    a.subiect = contracte_json::textStrict(j, u"subiect"_s, {});
    a.dataAdresa = contracte_json::textStrict(j, u"data_adresa"_s, {});
    a.destinatar = contracte_json::textStrict(j, u"destinatar"_s);
    a.status = contracte_json::textStrict(j, u"status"_s, u"draft"_s);
    a.observatii = contracte_json::textStrict(j, u"observatii"_s);
    a.aplicaSemnatura = contracte_json::flag(j.value(u"aplica_semnatura"_s));
    a.clientDenumire = contracte_json::textStrict(j, u"client_denumire"_s);
    a.categorieTip = contracte_json::textStrict(j, u"categorie_tip"_s);
    a.categorieObiect = contracte_json::textStrict(j, u"categorie_obiect"_s);
    return a;
}

JsonOrdonat Adresa::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"client_id"_s, contracte_json::valoare(clientId));
    o.set(u"categorie_id"_s, contracte_json::valoare(categorieId));
    o.set(u"numar_adresa"_s, numarAdresa);
    o.set(u"subiect"_s, subiect);
    o.set(u"data_adresa"_s, dataAdresa);
    o.set(u"destinatar"_s, contracte_json::valoare(destinatar));
    o.set(u"status"_s, status);
    o.set(u"observatii"_s, contracte_json::valoare(observatii));
    o.set(u"aplica_semnatura"_s, aplicaSemnatura);
    return o;
}

QString Adresa::statusLabel(const QString &status)
{
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"}, {u"trimisa", u"Trimisă"}, {u"arhivata", u"Arhivată"}};
    return etichetaContracte(status, etichete);
}

ProcesVerbal ProcesVerbal::fromJson(const QJsonObject &j)
{
    ProcesVerbal p;
    p.id = contracte_json::intreg(j.value(u"id"_s));
    const std::optional<qint64> client = contracte_json::intreg(j.value(u"client_id"_s));
    if (!client)
        throw ApiRaspunsInvalid(u"Câmpul „client_id” lipsește sau nu este un număr întreg."_s);
    p.clientId = *client;
    p.categorieId = contracte_json::intreg(j.value(u"categorie_id"_s));
    p.contractId = contracte_json::intreg(j.value(u"contract_id"_s));
    p.numarPv = contracte_json::textStrict(j, u"numar_pv"_s, {});
    p.titlu = contracte_json::textStrict(j, u"titlu"_s, {});
    p.dataPv = contracte_json::textStrict(j, u"data_pv"_s, {});
    p.perioadaReferintaLuna = contracte_json::intreg(j.value(u"perioada_referinta_luna"_s));
    p.perioadaReferintaAn = contracte_json::intreg(j.value(u"perioada_referinta_an"_s));
    const QJsonValue valoare = j.value(u"valoare_totala"_s);
    if (!valoare.isNull() && !valoare.isUndefined()) {
        p.valoareTotala = contracte_json::real(valoare);
        if (!p.valoareTotala)
            throw ApiRaspunsInvalid(u"Câmpul „valoare_totala” nu este un număr."_s);
    }
    p.moneda = contracte_json::textStrict(j, u"moneda"_s, u"RON"_s);
    p.status = contracte_json::textStrict(j, u"status"_s, u"draft"_s);
    p.observatii = contracte_json::textStrict(j, u"observatii"_s);
    p.aplicaSemnatura = contracte_json::flag(j.value(u"aplica_semnatura"_s));
    p.clientDenumire = contracte_json::textStrict(j, u"client_denumire"_s);
    p.categorieTip = contracte_json::textStrict(j, u"categorie_tip"_s);
    p.categorieObiect = contracte_json::textStrict(j, u"categorie_obiect"_s);
    p.contractNumar = contracte_json::textStrict(j, u"contract_numar"_s);
    p.contractTitlu = contracte_json::textStrict(j, u"contract_titlu"_s);
    return p;
}

JsonOrdonat ProcesVerbal::toJson() const
{
    JsonOrdonat o = corpCuIdContracte(id);
    o.set(u"client_id"_s, contracte_json::valoare(clientId));
    o.set(u"categorie_id"_s, contracte_json::valoare(categorieId));
    o.set(u"contract_id"_s, contracte_json::valoare(contractId));
    o.set(u"numar_pv"_s, numarPv);
    o.set(u"titlu"_s, titlu);
    o.set(u"data_pv"_s, dataPv);
    o.set(u"perioada_referinta_luna"_s, contracte_json::valoare(perioadaReferintaLuna));
    o.set(u"perioada_referinta_an"_s, contracte_json::valoare(perioadaReferintaAn));
    o.set(u"valoare_totala"_s, contracte_json::valoare(valoareTotala));
    o.set(u"moneda"_s, moneda);
    o.set(u"status"_s, status);
    o.set(u"observatii"_s, contracte_json::valoare(observatii));
    o.set(u"aplica_semnatura"_s, aplicaSemnatura);
    return o;
}

QString ProcesVerbal::statusLabel(const QString &status)
{
    static const std::pair<const char16_t *, const char16_t *> etichete[] = {
        {u"draft", u"Ciornă"}, {u"finalizat", u"Finalizat"}, {u"trimis", u"Trimis"}};
    return etichetaContracte(status, etichete);
}
