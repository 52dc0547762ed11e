#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonValue;

// The registry's replies as small immutable records, built once from one JSON object.
// A value of the wrong shape where an object or a list is required throws RegistruException.
namespace registru {

// Conversions shared by the records.
int _int(const QJsonValue &value);           // integer or decimal text; else 0
bool _bool(const QJsonValue &value);         // true, 1 or "1"
std::optional<QString> _str(const QJsonValue &value);
QString _text(const QJsonValue &value);      // _str, empty when absent

} // namespace registru

struct AnRegistru
{
    int idAnul = 0;
    int anul = 0;
    bool valid = false;
    int nrStart = 0;
    int nrNou = 0;
    int nrDocumente = 0;
    int rezervate = 0;

    static AnRegistru fromJson(const QJsonObject &json);
};

struct ElementLista
{
    int id = 0;
    QString denumire;
    bool folosit = false;

    static ElementLista fromJson(const QJsonObject &json);
};

struct Liste
{
    QList<ElementLista> compartimente;
    QList<ElementLista> modRezolvare;
    QList<ElementLista> destinatar;
    QStringList motiveAnulare;

    static Liste fromJson(const QJsonObject &json);
    static QList<ElementLista> _lista(const QJsonValue &value);
};

struct DrepturiRegistru
{
    bool vedeTot = false;
    bool rezerva = false;
    bool modifica = false;
    bool anuleaza = false;
    bool printeaza = false;
    bool administreaza = false;

    static DrepturiRegistru fromJson(const QJsonValue &drepturi, bool implicit);
};

struct Unitate
{
    QString denumire;
    int mbFisier = 0;

    static Unitate fromJson(const QJsonObject &json);
};

struct Profil
{
    int idUsers = 0;
    QString email;
    QString nume;
    QString prenume;
    bool secretar = false;
    QString rolNume;
    DrepturiRegistru drepturi;
    bool demo = false;
    Unitate unitate;

    QString numeComplet() const;
    static Profil fromJson(const QJsonObject &json);
};

struct IstoricDocument
{
    QString actiune;
    QString la;
    QString cine;
    QJsonObject dateVechi; // the values before the change

    static IstoricDocument fromJson(const QJsonObject &json);
};

struct DocumentRegistru
{
    int idDocument = 0;
    int idAnul = 0;
    int numarul = 0;
    std::optional<QString> data;
    std::optional<QString> emitent;
    std::optional<QString> numarEmitent;
    std::optional<QString> dataEmitent;
    std::optional<QString> continutPeScurt;
    int compartmentul = 0; // list ids: 1 is "not filled"
    QString compartiment;
    std::optional<QString> dataExpedierii;
    int modulDeRezolvare = 0;
    QString modRezolvare;
    int destinatar = 0;
    QString destinatarNume;
    std::optional<QString> nrDeConexare;
    bool anulat = false;
    bool rezervat = false;
    std::optional<QString> motivAnulare;
    QString utilizatorNume;
    bool areFisier = false;
    bool poateModifica = false;
    bool poateAnula = false;
    bool poateAtasa = false;
    bool poateStergeFisier = false;
    QList<IstoricDocument> istoric;

    static DocumentRegistru fromJson(const QJsonObject &json);
};

struct PaginaDocumente
{
    int total = 0;
    int pagina = 0;
    int nrNou = 0; // "nr_nou" inside "an"
    QList<DocumentRegistru> documente;

    static PaginaDocumente fromJson(const QJsonObject &json);
};

// One account slot of the registry, or an old account without one.
struct ContRegistru
{
    QString rol; // "secretar" for the chief secretary
    QString rolNume;
    std::optional<int> idUsers; // none on a free slot
    bool activat = false;
    QString email;
    QString nume;
    QString prenume;
    QString telefon;
    bool valid = false;
    bool parolaTemporara = false;
    std::optional<QString> ultimaLogare;
    std::optional<QString> ultimaAplicatie;
    int nrDocumente = 0;

    QString numeComplet() const;
    bool esteSecretarSef() const { return rol == u"secretar"; }
    static ContRegistru fromJson(const QJsonObject &json);
};

// The reply of "registru_conturi".
struct ConturiRegistru
{
    QList<ContRegistru> conturi;
    QList<ContRegistru> faraRol;

    static ConturiRegistru fromJson(const QJsonObject &json);
};

// The reply of "registru_cont_salveaza".
struct ContSalvat
{
    QString mesaj;
    std::optional<QString> parolaTemporara;
};
