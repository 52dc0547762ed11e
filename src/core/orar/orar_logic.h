#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QSettings;

// The timetable builder's rules, without a window: the readings of the server's records,
// the lesson times, the teacher occupancy and its conflicts, how a dropped lesson joins a
// cell, and the records that the screen sends back.
namespace orar {

// The activities placed without a class live in this class.
inline constexpr int kPseudoClasa = 2000000001;
// What a dragged palette button, lesson chip or overview cell carries (a JSON payload).
inline constexpr char kMimeOrar[] = "application/x-veridan-orar";

// "luni" … "vineri" in the week's order; their display names.
const QStringList &zileOrar();
QString numeZi(const QString &zi);
// Position in the week, -1 outside the five days.
int pozitieZi(const QString &zi);

// The integer rule: the value's text form parsed as a decimal integer, else 0.
int toInt(const QJsonValue &value);
// Lower case, Romanian letters without diacritics, every other run of signs one space.
QString fold(const QString &text);
// 3 → "3", 2.5 → "2,5".
QString fmtOre(double ore);
// A real number read from a JSON number or a text with a decimal point.
std::optional<double> citesteReal(const QJsonValue &value);

// Week parity ("toate" when missing), its badge ("S1", "S2" or empty) and whether two
// parities can fall in the same week.
QString saptA(const QJsonObject &slot);
QString badgeSapt(const QJsonObject &slot);
bool paritatiSeSuprapun(const QString &a, const QString &b);
// 1 for a lesson every week, 0.5 in alternate weeks.
double oreAsezate(const QJsonObject &slot);

// A discipline's short name for small cells (MATE, LLR, EF).
QString abrev(const QString &nume);
// Both names fold to the same non-empty text.
bool numeEgale(const QString &a, const QString &b);

// The 16 teacher colours (ARGB), the colour a CNP gets without a choice, an index wrapped.
const std::array<quint32, 16> &paletaProfesori();
quint32 culoareProfesor(const QString &cheie);
quint32 culoareDinIndex(int index);

// Start and stop of a lesson moved from its number to number k: consecutive hours on the
// same minute, 50 minutes each.
struct OreLectie
{
    QString start;
    QString stop;
};
OreLectie oreDinSlot(const QJsonObject &slot, int k);
// The times of lesson number n in a class, from its first timed lesson.
QString oraStartPt(const QList<QJsonObject> &lectii, int n);
QString oraStopPt(const QList<QJsonObject> &lectii, int n);

// The lessons of one cell, in list order; the grid's rows (at least 8).
QList<QJsonObject> sloturiLa(const QList<QJsonObject> &lectii, const QString &zi, int ora);
int numarRanduri(const QList<QJsonObject> &lectii, int minim = 8);
// The overview's cell width for the width it has.
double latimeCelulaAnsamblu(double latime, int randuri);
inline bool celulaCompacta(double latimeCelula) { return latimeCelula < 70; }
// The day's lessons of a cell sorted as the views draw them.
void sorteazaDupaParitate(QList<QJsonObject> &lectii);
void sorteazaDupaDisciplina(QList<QJsonObject> &lectii);

// Teacher occupancy: teacher CNP | day | lesson number → the lessons held there, built once
// from the unit proposals; lookups by key only.
class MapaOcupare
{
public:
    MapaOcupare() = default;
    explicit MapaOcupare(const QList<QJsonObject> &propuneri);

    static QString cheie(const QJsonObject &slot);
    bool eConflict(const QJsonObject &slot) const;
    QString claseleConflictului(const QJsonObject &slot) const;
    // Conflict entries ("profesor", "ziua", "ordine", "clase"), sorted by day and lesson.
    QList<QJsonObject> listaConflicte() const;
    int chei() const { return static_cast<int>(m_intrari.size()); }

private:
    struct Intrare
    {
        QString numeClasa;
        int idPropunere = 0;
        int idSlot = 0;
        QString sapt;
        QJsonObject slot;
    };
    QHash<QString, qsizetype> m_index;
    QList<QList<Intrare>> m_intrari;
    QList<QString> m_ordine;
};

// How a dropped lesson joins its cell.
enum class FelAlaturare { Singur, Plina, Paralel, Intreaba };
struct Alaturare
{
    FelAlaturare fel = FelAlaturare::Singur;
    QList<QJsonObject> altele;   // the cell's lessons less the dragged one
    QString paritate;            // the new lesson's parity
};
Alaturare alaturare(const QList<QJsonObject> &celula, const QJsonObject &payload, bool pseudoClasa);
// The alternate-weeks answer with one other lesson: whether that one first goes to odd
// weeks, and the new lesson's parity.
struct Bisaptamanal
{
    bool altaDevineImpara = false;
    QString paritate;
};
Bisaptamanal bisaptamanal(const QJsonObject &alta);

// A palette discipline without a 13-character teacher CNP cannot be placed.
bool areCnpValid(const QJsonObject &disciplina);

// The record "slot_salveaza" gets for a drop of this payload on (zi, ora).
QJsonObject inregistrareDrop(const QJsonObject &payload, int idPropunere, const QString &zi, int ora,
                             const OreLectie &ore, const QString &paritate, bool paralel);
// A lesson saved again by the pin and parity actions.
QJsonObject inregistrareSalvare(const QJsonObject &slot, int idPropunere, std::optional<QString> saptamana = {},
                                std::optional<int> fixat = {});
// A lesson moved inside its class in the overview.
QJsonObject inregistrareMutare(const QJsonObject &slot, int idPropunere, const QString &zi, int ora);
// The catalogue discipline of a target class that takes a lesson moved there.
std::optional<QJsonObject> disciplinaPotrivita(const QJsonObject &slot, const QList<QJsonObject> &discipline);
QJsonObject inregistrareIntreClase(const QJsonObject &slot, const QJsonObject &disciplina, int idPropunere,
                                   const QString &zi, int ora);
// A lesson given to a candidate teacher.
QJsonValue idDisciplinaAtribuire(const QJsonObject &slot, const QJsonObject &candidat);
QJsonObject inregistrareAtribuire(const QJsonObject &slot, const QJsonObject &candidat, int idPropunere);
// A flag of the candidate list counts only when it reads 1.
bool flagCandidat(const QJsonObject &candidat, const QString &cheie);

// Teacher colours chosen by hand, kept in the settings under "gen_orar_culori" keyed by a
// salted hash of each CNP, never the CNP itself.
class CuloriProfesori
{
public:
    static constexpr char kCheie[] = "gen_orar_culori";
    static constexpr char kCheieSare[] = "gen_orar_culori_sare";

    // Reads the map; a missing or unreadable setting leaves it as it was.
    bool citeste(QSettings &setari);
    void salveaza(QSettings &setari) const;

    std::optional<int> index(const QString &cnp) const;
    void seteaza(const QString &cnp, int index);
    void sterge(const QString &cnp);
    quint32 culoare(const QString &cnp) const;
    int marime() const { return static_cast<int>(m_harta.size()); }

private:
    QString _cheie(const QString &cnp) const;
    void _asiguraSare(QSettings &setari);

    QByteArray m_sare;
    QHash<QString, int> m_harta;   // hashed CNP → palette index
    mutable QHash<QString, QString> m_cache;
};

} // namespace orar
