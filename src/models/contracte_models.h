#pragma once

#include "foundation/json_ordonat.h"

#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// The contracts back office's records. They are read from its JSON, whose integers come as
// numbers or numeric text and whose flags as true or 1, and written back with the keys in
// the order the back office expects (toJson gives "id" only when the record has one).
//
// Reading rules: a missing or null value takes the field's default; an integer or real that
// is not a number is none; anything but a text or null under a text key (a number, a flag,
// a list, an object) makes the record fail with `ApiRaspunsInvalid`, whose text names the key.

namespace contracte_json {
// The rules above, shared by the letters', minutes', template and document records.
std::optional<qint64> intreg(const QJsonValue &value);
std::optional<double> real(const QJsonValue &value);
bool flag(const QJsonValue &value);
// Text or null only: any other kind, a number included, throws `ApiRaspunsInvalid`.
std::optional<QString> textStrict(const QJsonObject &json, const QString &key);
// The same of a value read under `key` (undefined when missing).
std::optional<QString> textStrictDin(const QJsonValue &v, QAnyStringView key);
QString textStrict(const QJsonObject &json, const QString &key, const QString &implicit);
// For toJson: none as null.
JsonOrdonat valoare(const std::optional<QString> &value);
JsonOrdonat valoare(const std::optional<qint64> &value);
JsonOrdonat valoare(const std::optional<double> &value);
JsonOrdonat valoare(qint64 value);
} // namespace contracte_json

enum class TipPersoana { pf, pj };
enum class GradDidactic { debutant, definitiv, gradII, gradI, doctor };
enum class TipDurata { determinata, nedeterminata };
enum class TipNorma { partiala, integrala };
enum class TipInspectie { curenta1, curenta2, speciala, specialaGradIDoctor };
enum class GradVizat { gradII, gradI, doctor };

namespace TipPersoanaX {
TipPersoana fromApi(const QJsonValue &value);   // "PF" in any case is pf, anything else pj
QString toApi(TipPersoana tip);
} // namespace TipPersoanaX
namespace GradDidacticX {
std::optional<GradDidactic> fromApi(const QJsonValue &value);
QString toApi(GradDidactic grad);
} // namespace GradDidacticX
namespace TipDurataX {
std::optional<TipDurata> fromApi(const QJsonValue &value);
QString toApi(TipDurata tip);
} // namespace TipDurataX
namespace TipNormaX {
std::optional<TipNorma> fromApi(const QJsonValue &value);
QString toApi(TipNorma tip);
} // namespace TipNormaX
namespace TipInspectieX {
std::optional<TipInspectie> fromApi(const QJsonValue &value);
QString toApi(TipInspectie tip);
} // namespace TipInspectieX
namespace GradVizatX {
std::optional<GradVizat> fromApi(const QJsonValue &value);
QString toApi(GradVizat grad);
} // namespace GradVizatX

// The back office's subscriber: a school unit or a firm.
struct Abonat
{
    QString email;
    QString cif;
    QString denumire;
    std::optional<QString> adresa;
    std::optional<QString> cnpContact;
    std::optional<QString> numeContact;
    std::optional<QString> telefonContact;
    std::optional<QString> emailContact;
    bool isSuperadmin = false;
    bool esteUnitateScolara = false;
    std::optional<QString> directorTitlu;
    std::optional<QString> directorNume;
    std::optional<QString> secretarSefTitlu;
    std::optional<QString> secretarSefNume;

    static Abonat fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    bool operator==(const Abonat &) const = default;
};

// A party of contracts, letters and minutes: a firm (pj) or a person (pf).
struct Client
{
    std::optional<qint64> id;
    TipPersoana tipPersoana = TipPersoana::pj;
    std::optional<QString> cif;
    std::optional<QString> codClient;
    std::optional<QString> regCom;
    QString denumire;
    std::optional<QString> adresa;
    std::optional<QString> localitate;
    std::optional<QString> judet;
    std::optional<QString> tara;
    std::optional<QString> cnpContact;
    std::optional<QString> numeContact;
    std::optional<QString> telefon;
    std::optional<QString> email;
    std::optional<QString> banca;
    std::optional<QString> iban;
    std::optional<QString> note;
    std::optional<QString> cnp;
    std::optional<QString> dataNastere;
    std::optional<QString> ciSeria;
    std::optional<QString> ciNumar;
    std::optional<QString> ciEmitent;
    std::optional<QString> ciDataEliberare;
    std::optional<QString> nationalitate;
    std::optional<QString> strada;
    std::optional<QString> codPostal;
    std::optional<QString> functie;
    std::optional<QString> cor;
    std::optional<GradDidactic> gradDidactic;
    std::optional<qint64> vechimeInvatamantAni;
    std::optional<double> oreSaptamana;
    std::optional<double> salariuBrut;

    static Client fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    static std::optional<qint64> _asInt(const QJsonValue &value) { return contracte_json::intreg(value); }
    static std::optional<double> _asDouble(const QJsonValue &value) { return contracte_json::real(value); }
    bool operator==(const Client &) const = default;
};

struct Contract
{
    std::optional<qint64> id;
    qint64 clientId = 0;
    std::optional<qint64> categorieId;
    QString numarContract;
    QString titlu;
    std::optional<QString> dataInregistrare;
    QString dataInceput;
    std::optional<QString> dataSfarsit;
    QString tipPeriodicitate = QStringLiteral("anual");
    bool regenerareAutomata = false;
    std::optional<qint64> lunaRegenerare;
    std::optional<qint64> anRegenerare;
    std::optional<double> valoareTotala;
    QString moneda = QStringLiteral("RON");
    QString status = QStringLiteral("draft");
    std::optional<QString> observatii;
    bool aplicaSemnatura = false;
    std::optional<QString> nrRegistruGeneral;
    std::optional<QString> dataInregistrareRegistru;
    std::optional<TipDurata> tipDurata;
    std::optional<TipNorma> tipNorma;
    std::optional<double> oreSaptamana;
    std::optional<double> salariuBrut;
    std::optional<double> sporRural;
    std::optional<double> sporSuprasolicitare;
    std::optional<double> indemnizatieDirigentieProc;
    std::optional<double> normaHrana;
    std::optional<QString> locMuncaSecundar;
    std::optional<qint64> concediuZile;
    std::optional<qint64> cadruInspectatId;
    std::optional<TipInspectie> tipInspectie;
    std::optional<GradVizat> gradVizat;
    std::optional<QString> sesiuneExamen;
    std::optional<qint64> nrOreInspectie;
    std::optional<double> tarifOrar;
    // Joined by the server; never written back.
    std::optional<QString> clientDenumire;
    std::optional<QString> categorieTip;
    std::optional<QString> categorieObiect;

    static Contract fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    // "Ciornă", "Activ", "Expirat", "Reziliat", "Suspendat", any other word as it is.
    static QString statusLabel(const QString &status);
    QString statusLabel() const { return statusLabel(status); }
    bool operator==(const Contract &) const = default;
};

struct CategorieContract
{
    std::optional<qint64> id;
    QString tip;
    std::optional<QString> obiect;
    std::optional<QString> descriere;
    bool partajatUnitatiScolare = false;

    static CategorieContract fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    // "tip — obiect", or the type alone.
    QString toString() const;
    bool esteCIM() const;
    bool esteContractServiciiMetodist() const;
    bool operator==(const CategorieContract &) const = default;
};

// A text module (clause) whose text may hold {{name}} placeholders.
struct ModulContract
{
    std::optional<qint64> id;
    QString titlu;
    QString continut;
    qint64 ordine = 0;
    std::optional<qint64> categorieId;

    static ModulContract fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    bool operator==(const ModulContract &) const = default;
};

struct Serviciu
{
    std::optional<qint64> id;
    QString denumire;
    std::optional<QString> descriere;
    std::optional<QString> unitateMasura;
    std::optional<double> pretUnitar;
    QString moneda = QStringLiteral("RON");

    static Serviciu fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    bool operator==(const Serviciu &) const = default;
};

// A document attached to a contract; a record without a usable "contract_id" cannot be read.
struct DocumentConex
{
    std::optional<qint64> id;
    qint64 contractId = 0;
    QString tipDocument;
    QString titlu;
    std::optional<QString> numarDocument;
    std::optional<QString> dataDocument;
    std::optional<QString> continut;
    std::optional<QString> fisierUrl;
    std::optional<QString> fisierNume;
    QString status = QStringLiteral("draft");

    static DocumentConex fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    QString tipLabel() const;
    bool operator==(const DocumentConex &) const = default;
};

// An official letter to a client or another recipient.
struct Adresa
{
    std::optional<qint64> id;
    std::optional<qint64> clientId;
    std::optional<qint64> categorieId;
    QString numarAdresa;
    QString subiect;
    QString dataAdresa;
    std::optional<QString> destinatar;
    QString status = QStringLiteral("draft");
    std::optional<QString> observatii;
    bool aplicaSemnatura = false;
    // Joined by the server; never written back.
    std::optional<QString> clientDenumire;
    std::optional<QString> categorieTip;
    std::optional<QString> categorieObiect;

    static Adresa fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    // "Ciornă", "Trimisă", "Arhivată", any other word as it is.
    static QString statusLabel(const QString &status);
    bool operator==(const Adresa &) const = default;
};

// Minutes for a client, maybe of a contract and a reference month. A record without a whole
// "client_id", or whose value is there but not a number, cannot be read.
struct ProcesVerbal
{
    std::optional<qint64> id;
    qint64 clientId = 0;
    std::optional<qint64> categorieId;
    std::optional<qint64> contractId;
    QString numarPv;
    QString titlu;
    QString dataPv;
    std::optional<qint64> perioadaReferintaLuna;
    std::optional<qint64> perioadaReferintaAn;
    std::optional<double> valoareTotala;
    QString moneda = QStringLiteral("RON");
    QString status = QStringLiteral("draft");
    std::optional<QString> observatii;
    bool aplicaSemnatura = false;
    // Joined by the server; never written back.
    std::optional<QString> clientDenumire;
    std::optional<QString> categorieTip;
    std::optional<QString> categorieObiect;
    std::optional<QString> contractNumar;
    std::optional<QString> contractTitlu;

    static ProcesVerbal fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
    // "Ciornă", "Finalizat", "Trimis", any other word as it is.
    static QString statusLabel(const QString &status);
    bool operator==(const ProcesVerbal &) const = default;
};
