#pragma once

// What the class-catalogue screens decide without a window, on both sides: the form tutor's
// catalogue tab and its two forms, the secretariat's year-of-study list, its header
// uniformising, the catalogue editor and its column proposals.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace catalog_ordine {

// A request body's members in the order they go out (json::PerechiOrdonate).
using CorpOrdonat = QList<std::pair<QString, QJsonValue>>;

// ---- reading the wire

// A whole number: an integer as it is, anything else read from its text; 0 otherwise.
int ai(const QJsonValue &value);
// The same, but none for a missing value, the empty text, or a text that is not a number.
std::optional<int> aiN(const QJsonValue &value);
// The server's yes: the boolean true or the number 1.
bool flagDa(const QJsonValue &value);
// The text form of a value; empty for a missing one.
QString text(const QJsonObject &o, const QString &cheie);

// ---- years of study (a header's "nivel_studiu", a column's "clasa_fm")

struct AnStudiu
{
    int valoare;
    QString eticheta;
};
// 0 "Clasa pregătitoare" … 13 "Clasa a XIII-a (seral)", in this order.
const QList<AnStudiu> &aniStudiu();
std::optional<QString> etichetaAn(std::optional<int> an);
bool eAnStudiu(std::optional<int> an);

// ---- the secretariat's list of the year's catalogues

// "are_catalog" 0 or "0" is a class without one; anything else, a missing key too, has one.
bool areCatalog(const QJsonObject &rand);
bool eBlocat(const QJsonObject &rand);
// The header's year, else the disciplines' common one; none unless it is a year of the table.
std::optional<int> anAfisat(const QJsonObject &rand);
// Columns present, every one with a year, all the same year.
bool disciplineComplete(const QJsonObject &rand);
// The suggested year when it is one of the table.
std::optional<int> anSugerat(const QJsonObject &rand);
// "N coloană/coloane fără note/absențe — verifică asocierile"; nothing for none.
std::optional<QString> textColoaneGoale(const QJsonObject &rand);
QString textDiscipline(const QJsonObject &rand);

struct Mesaj
{
    QString text;
    enum class Ton { Verde, Portocaliu, PortocaliuInchis, Rosu } ton = Ton::Verde;
    bool operator==(const Mesaj &) const = default;
};
Mesaj mesajBlocareToate(const QJsonObject &raspuns, bool blocat);
Mesaj mesajBlocare(const QJsonObject &raspuns, bool blocat);
QString mesajAuto(const QJsonObject &raspuns);

// ---- header uniformising

struct CampUniform
{
    QString cheie;
    QString eticheta;
};
const QList<CampUniform> &campuriUniforme();
// The line under a field: one variant "identic peste tot", none "gol peste tot", both
// green; more "⚠ N variante diferite în cataloage" in dark orange.
struct LinieVariante
{
    QString text;
    bool avertisment = false;
};
LinieVariante linieVariante(const QJsonObject &campuri, const QString &cheie);
QString majoritar(const QJsonObject &campuri, const QString &cheie);
// Only the ticked fields, each trimmed (an empty text is a value).
QJsonObject valoriUniforme(const QList<std::pair<QString, std::optional<QString>>> &campuri);
QString mesajUniformizare(const QJsonObject &raspuns, int trimise, int nrCataloage);

// ---- columns (both sides)

// The tutor's side knows column 25 only as the number 25; the editor reads the text too.
enum class Citire { Stricta, Ingaduitoare };
bool eColoana25(const QJsonObject &coloana, Citire citire);
// The count of grades and absences is shown for a column other than 25 whose year is not 0.
bool arataNumarare(const QJsonObject &coloana, Citire citire);
bool coloanaGoala(const QJsonObject &coloana, Citire citire);

enum class Avertisment25 { Niciunul, Lipseste, NuEPurtare };
Avertisment25 regula25(const QJsonArray &coloane);

// The class card's problems, in order, for the " · " line.
QStringList problemeClasa(const QJsonObject &clasa);
// The class list's button for headers of all classes; nothing when every class has one.
std::optional<QString> textButonAntetToate(const QList<QJsonObject> &clase);
QString liniaClasei(const QJsonObject &clasa);
// The take-over's explanation, or the default one.
QString mesajBlocareDiriginte(const QJsonObject &catalog);
// The text of a failure without a leading "Exception:".
QString msgEroare(const QString &text);

// ---- the search fold and the searches

QString normCautare(const QString &text);
// Every word of the query somewhere in the candidate; a query of no word matches all.
bool potriveste(const QString &candidat, const QString &cautare);
inline constexpr int kMaxSugestii = 40;
// The tutor's suggestions: from 2 trimmed characters, every match, in order.
QList<QJsonObject> sugestiiProfesorDiriginte(const QJsonArray &cadreDiscipline, const QString &cautare);
QStringList sugestiiDisciplinaDiriginte(const QStringList &discipline, const QString &cautare);
// The editor's: the teacher by every word, the discipline as one piece; at most 40.
QList<QJsonObject> sugestiiProfesorEditor(const QJsonArray &cadreDiscipline, const QString &cautare);
QStringList sugestiiDisciplinaEditor(const QStringList &discipline, const QString &cautare);
QStringList texteDin(const QJsonValue &lista);

// ---- the tutor's header form

inline const QStringList &cheiTextAntet()
{
    static const QStringList chei{QStringLiteral("denumire_minister"), QStringLiteral("unitatea_de_invatamant"),
                                  QStringLiteral("localitatea"), QStringLiteral("judet"),
                                  QStringLiteral("denumire_clasa"), QStringLiteral("nivel_inv"),
                                  QStringLiteral("anul_scolar"), QStringLiteral("director"),
                                  QStringLiteral("diriginte"), QStringLiteral("secretar")};
    return chei;
}
struct FormAntet
{
    QMap<QString, QString> texte;
    std::optional<int> nivel, filiera, profil, specializare, domeniu;
    QJsonValue idCatalog;    // undefined when the header has none
    QJsonValue siiir;        // undefined when the tutor info has none
};
FormAntet formAntet(const std::optional<QJsonObject> &header, const QJsonObject &info);
// The ten texts, the classification and level, the catalogue's id, the unit's code, in this order.
CorpOrdonat corpAntet(const FormAntet &form, bool toate);
// The tutor info a class's form gets: the record's, with the list's "prefill" when it has none.
QJsonObject infoPentruAntet(const QJsonObject &catalog, const QJsonObject &infoLista);

// ---- the tutor's column form

struct FormColoana
{
    QString numar;
    std::optional<QString> pereche;
    QString profesor;
    QString disciStandard;
    QString cds;
};
FormColoana formColoana(const std::optional<QJsonObject> &coloana);
// In the order the server reads a column: catalogue, number, pairing, names, the column's id.
CorpOrdonat corpColoana(const FormColoana &form, const QJsonObject &header,
                                  const std::optional<QJsonObject> &coloana);

// ---- the editor

// A column number of 1 to 25 from its text; none otherwise.
std::optional<int> numarColoana(const QString &text);
// The refusal when another column than the one edited holds this number.
std::optional<QString> coloanaOcupata(const QJsonArray &coloane, int numar, const std::optional<QJsonObject> &editata);
QJsonObject corpColoanaEditor(int idCatalog, int numar, const std::optional<QString> &pereche, const QString &profesor,
                              const QString &disciStandard, const QString &cds);
struct AntetEditor
{
    QMap<QString, QString> texte;
    std::optional<int> nivel, filiera, profil, specializare, domeniu;
};
const QStringList &cheiTextEditor();
AntetEditor antetEditor(const QJsonObject &header);
QJsonObject corpAntetEditor(int idCatalog, const AntetEditor &antet);
// The name of an id in a lookup list; "#" and the id when it is not there; empty for none or 0.
QString numeLookup(const QJsonObject &lookups, const QString &lista, const QString &cheieId, const QString &cheieNume,
                   std::optional<int> id);
QString mesajStergereEditor(const QJsonObject &coloana);

// ---- column proposals

struct Cerinte
{
    std::optional<int> an;
    bool liceu = false;
    bool clasificare = false;
    bool poateCere() const { return an.has_value() && (!liceu || clasificare); }
};
Cerinte cerinte(const std::optional<QJsonObject> &header);

struct RandRevizie
{
    bool bifat = false;
    int ales = -1;
    QString numar;
    QString disciplina;
};
QList<RandRevizie> revizie(const QJsonArray &randuri);
QList<QJsonObject> candidati(const QJsonObject &rand);
QString textCandidat(const QJsonObject &candidat);
bool eRandCds(const QJsonObject &rand);

// One ticked row, in order: its body to write, or the error recorded instead.
struct Scriere
{
    int numar = 0;
    QString disciplinaPlan;
    std::optional<QJsonObject> corp;
    std::optional<QString> eroare;
};
QList<Scriere> scrieri(const QJsonArray &randuri, const QList<RandRevizie> &revizie, int idCatalog,
                       const QJsonArray &coloane);
QString eroareScriere(const Scriere &scriere, const QString &mesaj);
Mesaj mesajScrieri(int scrise, const QStringList &erori);

} // namespace catalog_ordine
