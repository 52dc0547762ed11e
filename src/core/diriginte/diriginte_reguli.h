#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The form tutor's rules that need no window: how the tabs read the pupils and classes
// of the tutor's scripts, what counts as filled, and the bodies they send back.
namespace diriginte {

// A request body's members in the order they go out (json::PerechiOrdonate).
using CorpOrdonat = QList<std::pair<QString, QJsonValue>>;

// ---- shared by the tabs

// Status 0 ("status_elev", else "STATUS_ELEV", the number or its text) means the pupil has
// left the class; any other number, a text that is not one, or no status means in the class.
bool aIesitDinClasa(const QJsonObject &elev);
// The pupil's "clasa" trimmed; empty when there is no tag to show.
QString etichetaClasa(const QJsonObject &elev);
// The name of the lists: the first present of "nume_complet", "nume_prenume", "nume".
QString numeLista(const QJsonObject &elev);
// The name of the dialogs' titles: "nume", else "nume_complet".
QString numeDialog(const QJsonObject &elev);

// The maps of a list, in order; anything that is not a list gives none.
QList<QJsonObject> claseDin(const QJsonValue &valoare);
// A class's id: its "clasa_siiir" text read as an integer, 0 when it is not one.
int idOf(const QJsonObject &clasa);
// The id the selector shows: `selectat` when a class has it, else the first class's.
int idAfisat(const QList<QJsonObject> &clase, std::optional<int> selectat);
// "a V-a A  (24 elevi)"; "?" when the class gives no count.
QString etichetaSelector(const QJsonObject &clasa);
QString textSelector(int numarClase);

// ---- unexcused absences

// The name: the first present of "nume", "nume_complet", "nume_prenume", "nume_elev".
QString numeElevAbsente(const QJsonObject &elev);
// The absence's id from "id_absenta", else "id", else "id_note_catalog" (0 when it does
// not read as an integer); nothing when it has none of the three.
std::optional<int> idAbsenta(const QJsonObject &absenta);
int idAbsentaSau0(const QJsonObject &absenta);
// "data", else "data_format"; empty when both are absent.
QString dataAbsenta(const QJsonObject &absenta);
// "Selectează tot": the ids of every pupil's flat "absente", in order, each once; the groups
// of "discipline" are not read.
QList<int> toateAbsentele(const QList<QJsonObject> &elevi);
QList<QJsonObject> eleviAbsente(const QJsonObject &raspuns);
// A row under a pupil's heading: a discipline's title (when the server groups the absences
// by discipline), or an absence "Disciplina — data" with its id.
struct RandAbsenta
{
    QString titlu;
    int id = 0;
    bool disciplina = false;
    bool operator==(const RandAbsenta &) const = default;
};
// The pupil's rows in the order shown: each group of "discipline" under its title, else the
// flat "absente".
QList<RandAbsenta> randuriAbsente(const QJsonObject &elev);

enum class Ton { Verde, Portocaliu, Rosu };
struct Mesaj
{
    QString text;
    Ton ton = Ton::Verde;
    int ms = 4000;
    bool operator==(const Mesaj &) const = default;
};
// What the snack bar says after the server answered an excusing of `selectate` absences.
Mesaj mesajMotivare(const QJsonObject &raspuns, int selectate);
// The same when the request failed; `corp` is the failed reply's body when there was one.
Mesaj mesajMotivareEsuata(const std::optional<QJsonValue> &corp);

// ---- addresses

struct CampAdresa
{
    QString cheie;
    QString eticheta;
    QString sectiune;
};
// The sixteen keys in the order of the form and of the body sent.
const QList<CampAdresa> &campuriAdresa();
inline const QString kSectiuneDomiciliu = QStringLiteral("Adresă domiciliu");
inline const QString kSectiuneNastere = QStringLiteral("Date naștere");
inline const QString kSectiuneParinti = QStringLiteral("Părinți");

// A pupil's row: filled ("are_adresa" true, or an "adresa" map with at least one entry),
// and at most two lines under the name: street and number, then the locality.
struct AdresaPeRand
{
    bool completata = false;
    QList<QString> linii;
};
AdresaPeRand adresaPeRand(const QJsonObject &elev);
// The pupil's "adresa" when it is a map, else an empty one.
QJsonObject adresaDe(const QJsonObject &elev);
// "cnp" as received and the sixteen fields trimmed; an empty field clears it on the server.
CorpOrdonat corpAdresa(const QJsonValue &cnp, const QJsonObject &campuri);

// ---- register numbers

bool registruCompletat(const QJsonObject &elev);
QJsonObject registruDe(const QJsonObject &elev);
// "Nr: … · Vol: … · Pag: …" ("-" for a missing value), or "Fără date registru".
QString linieRegistru(const QJsonObject &elev);
// "cnp", "numar", "volumul", "pagina", in this order.
CorpOrdonat corpRegistru(const QJsonValue &cnp, const QString &numar, const QString &volumul, const QString &pagina);

// ---- parents' contacts

bool areEmail(const QJsonObject &elev);
bool primesteEmail(const QJsonObject &elev);
bool emailReturnat(const QJsonObject &elev);
enum class InsignaContact { Activ, CuEmail, Fara };
InsignaContact insignaContact(const QJsonObject &elev);
// A pupil's contact as the list shows it, each key read once (a class's list reads thousands).
struct ContactParinte
{
    QString telefon;    // text form of "telefon"
    QString email;      // text form of "email"; any text counts as an address
    bool primeste = false;
    bool returnat = false;
    InsignaContact insigna() const;
};
ContactParinte contactParinte(const QJsonObject &elev);
// "id_elevi_siiir", "telefon", "email", "primesc_email", in this order.
CorpOrdonat corpContact(const QJsonValue &idElev, const QString &telefon, const QString &email, bool primeste);

// ---- remarks

inline const QString kMarcajAmanat = QStringLiteral(" ...");
inline const QString kMarcajTransferat = QStringLiteral(" ..");
inline const QString kMarcajRepetent = QStringLiteral(" . .");

struct Marcaj
{
    QString marcaj;
    QString cuvant;
    QString explicatie;
};
// The three markers in the order of the sheet.
const QList<Marcaj> &marcaje();

// The marker the text ends with, if any.
std::optional<QString> marcajDin(const QString &text);
// The text without its final run of dots and whitespace.
QString scoateMarcaj(const QString &text);
// A marker button's press: the text with that marker, or without it when it was selected.
QString comutaMarcaj(const QString &text, const QString &marcaj);

// "id_catalog_spec_calif": an integer, or a text holding one; nothing otherwise.
std::optional<int> idSpecializare(const QJsonValue &valoare);
CorpOrdonat corpMentiune(const QJsonValue &idElev, const QString &text, std::optional<int> idSpec);

struct ListaSpecializari
{
    QList<QJsonObject> randuri;   // at most ten
    bool notaPrimele = false;     // the "first 10" note
};
inline constexpr int kSpecializariAfisate = 10;
ListaSpecializari specializariAfisate(const QList<QJsonObject> &toate, const QString &cautare);

} // namespace diriginte
