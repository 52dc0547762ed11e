#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The county reports of the inspectorate's HR and curriculum services, as both viewers read
// them: columns ("k", "t", "tip", "w") and rows are the server's maps; what is decided here
// is how rows are filtered, searched, sorted and written, what an export sends and how its
// file is named.
namespace raport_tabel {

// Lower case with the Romanian letters folded (ă â î ș ş ț ţ → a a i s s t t); nothing gives "".
QString fara(const QString &text);
QString fara(const QJsonValue &valoare);
// A number as it is, else its text form read with a decimal point (a comma is not one).
std::optional<double> numar(const QJsonValue &valoare);
// At most `zec` decimals, a comma for the point, no trailing zeros; a value that does not
// read as a number is given back as its text.
QString nr(const QJsonValue &valoare, int zec = 2);
// An ISO date or date-time as dd.MM.yyyy; any other value as its text.
QString data(const QJsonValue &valoare);
// A cell by the column's "tip"; "nr" with at most `zecNr` decimals (4 for HR, 2 for curriculum).
QString celula(const QJsonObject &coloana, const QJsonValue &valoare, int zecNr);
bool laStanga(const QJsonObject &coloana);
bool numeric(const QJsonObject &coloana);
int latime(const QJsonObject &coloana);
QList<QJsonObject> mapuri(const QJsonValue &lista);

// The threshold of a report ("prag"): "sens" "<=" keeps values at most the threshold.
struct Prag
{
    QString k;
    QString t;
    bool celMult = false;
    std::optional<double> implicit;
};
std::optional<Prag> prag(const QJsonValue &valoare);
// What the threshold field sets: its trimmed text with a comma read as a point.
std::optional<double> pragDinText(const QString &text);
// A row whose value under "k" does not read as a number never passes.
bool treceDePrag(const Prag &prag, double prg, const QJsonObject &rand);

struct Filtru
{
    QString cautare;
    std::optional<Prag> prag;
    std::optional<double> valoarePrag;
    std::optional<QString> sortare;
    bool descrescator = false;
};

// The visible rows: threshold, then the words in the "text" columns, then the sort (on a copy).
QList<QJsonObject> calculeazaVizibile(const QList<QJsonObject> &randuri, const QList<QJsonObject> &coloane,
                                      const Filtru &filtru);
// A click on a heading: the sorted column flips, another one starts descending when numeric.
void comutaSortare(Filtru &filtru, const QList<QJsonObject> &coloane, const QString &cheie);

// The visible rows kept until what they depend on changes. The HR viewer keys the threshold
// too; the curriculum viewer has none.
class CacheVizibile
{
public:
    explicit CacheVizibile(bool cuPrag) : m_cuPrag(cuPrag) {}
    QString cheie(const Filtru &filtru, qsizetype randuri) const;
    const QList<QJsonObject> &vizibile(const QList<QJsonObject> &randuri, const QList<QJsonObject> &coloane,
                                       const Filtru &filtru);
    void goleste();
    int calcule() const { return m_calcule; }

private:
    bool m_cuPrag;
    bool m_are = false;
    QString m_cheie;
    QList<QJsonObject> m_randuri;
    int m_calcule = 0;
};

// The HR export: "titlu", "subtitlu", "coloane" and each visible row reduced to the columns' keys.
QJsonObject corpExportMru(const QJsonObject &raport, const QList<QJsonObject> &vizibile, const QString &anEticheta,
                          const Filtru &filtru);
// The curriculum file: the report's parts, the whole visible rows, "filtru" only while searching.
QJsonObject corpFisierCurriculum(const QJsonObject &raport, const QString &titluDescriptor,
                                 const QList<QJsonObject> &vizibile, const QString &anEticheta,
                                 const QString &cautare);
// The title kept to letters, digits, spaces, "_" and "-", spaces as "_", then "_", the year
// label as given but for what a file system refuses (its "/" never becomes a folder) and the
// extension.
QString numeSugerat(const QString &titlu, const QString &anEticheta, const QString &extensie);

// A teacher's chairs summed: all, base norm and hourly-paid ("plata cu ora"), chairs and units.
struct SumeNorma
{
    double total = 0;
    double baza = 0;
    double plataCuOra = 0;
    int catedre = 0;
    int unitati = 0;
};
SumeNorma sumeNorma(const QList<QJsonObject> &catedre);
QString textSume(const SumeNorma &sume);

} // namespace raport_tabel
