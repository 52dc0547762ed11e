#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A chair's disciplines and classes without widgets: the class dialog's name recognition,
// composition, missing items, record and plan request, the framework-plan view's lines,
// the post remarks' start values and record, the discipline dialog's body and question.
namespace incadrare {

// ---- year options and class names

struct OptiuneAn
{
    QString denumire;
    QString eticheta;
    QString detaliu;
    QString grup;
    std::optional<int> an;   // 0..13; none for groups without a plan (kindergarten, crèche)
    QString nota;

    // The options of the "ani_studiu" rows: first of each name, NUL headings skipped;
    // the built-in list when none is left.
    static QList<OptiuneAn> din(const QList<QJsonObject> &randuri);
};
QList<OptiuneAn> optiuniAnRezerva();

// "I".."XIII" for 1..13; empty otherwise.
QString numeralRoman(int an);
// Trimmed, single blanks, upper case, Romanian letters plain: what class names compare by.
QString normDenumire(const QString &text);
// The years a class name holds ("V A + VI A" gives 5, 6; "PREG/I" gives 0, 1).
QList<int> aniDinDenumire(const QString &nume);

struct PartiSimultan
{
    QList<std::optional<int>> ani;
    QList<std::optional<QChar>> litere;
};
// Two or three years joined by "+", "/" or "&", each with an optional letter; none otherwise.
std::optional<PartiSimultan> potrivesteSimultan(const QString &nume);

struct AnLitera
{
    std::optional<QString> an;   // the option's denumire
    std::optional<QChar> litera;
};
// An empty name, or an option's name alone or followed by one letter; none otherwise.
std::optional<AnLitera> potrivesteAnLitera(const QString &nume, const QList<OptiuneAn> &optiuni);

// The first language whose folded name holds "roman".
std::optional<int> limbaImplicita(const QList<QJsonObject> &limbi);

QString compuneDenumire(const QString &denumire, std::optional<QChar> litera);
QString compuneSimultan(const PartiSimultan &parti);

// ---- the class dialog's state

enum class ModClasa { formatiune, anLitera, simultan, text };

struct CererePlan
{
    QString clasa;
    int codClasa = 0;                 // sent only above 0
    std::optional<int> anStudiu;      // sent only when set
};

struct StareDialogClasa
{
    std::optional<QJsonObject> rand;  // the edited class, none for a new one
    int idDisciplina = 0;             // "id_curs" or "id_cds"
    bool cds = false;
    QList<QJsonObject> structuri;
    QList<QJsonObject> limbi;
    QList<QJsonObject> formatiuni;
    QList<OptiuneAn> optiuni;

    QString litera;
    QString ore;
    QString cod;
    std::optional<int> idStructuri;
    std::optional<int> limba;
    std::optional<int> idFormatiune;
    ModClasa mod = ModClasa::anLitera;
    std::optional<QString> anAles;
    std::optional<QChar> literaAleasa;
    PartiSimultan sim{{std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}};
    QList<int> aniClasa;
    std::optional<int> anStudiu;

    std::optional<QJsonObject> plan;
    bool seIncarcaPlan = false;
    std::optional<QString> eroarePlan;
    std::optional<QString> notaPlan;

    const OptiuneAn *optiuneAleasa() const;
    // The missing items in the order "Mai lipseşte" names them.
    QStringList lipsuri() const;
    // The record the dialog closes with.
    QJsonObject inregistrare() const;

    // The plan state for a new request; the request to send, or none (blank name, or a
    // group whose note stands in for a plan).
    std::optional<CererePlan> cerePlan();

    // The user's steps; each tells whether the plan is to be asked again.
    bool linkMod(ModClasa nou);
    bool alegeFormatiune(int idFormatiune);
    bool aplicaAnLitera();
    bool aplicaSimultan();
    bool reciteste();
};

StareDialogClasa stareDialogClasa(const std::optional<QJsonObject> &rand, int idDisciplina, bool cds,
                                  const QList<QJsonObject> &structuri, const QList<QJsonObject> &limbi,
                                  const QList<QJsonObject> &formatiuni, const QList<QJsonObject> &aniStudiu);

// A formation's "ani_studiu" ("5+6") as years; unreadable and negative parts dropped.
QList<int> aniFormatiune(const QJsonValue &aniStudiu);
// How a formation is listed: its name, with "  (simultan 5+6)" for one of several years.
QString textFormatiune(const QJsonObject &formatiune);

// ---- framework-plan view

struct LiniePlan
{
    QString disciplina;
    QString tip;
    QJsonValue oreMin;
    QJsonValue oreMax;
    std::optional<double> oreRepartizate;   // only when present and numeric
    QString stare;
};

// The comparison's "linii" when it has any, else the plan's "alocari".
QList<LiniePlan> liniiPlan(const QJsonObject &raspuns);
// Point, one decimal only when not whole: 4, 4.5.
QString fPlan(const QJsonValue &valoare);
// "2" when min equals max, else "1–2".
QString orePlan(const LiniePlan &linie);
// The type shown beside a discipline: none for empty and "TC".
bool tipAfisat(const QString &tip);

enum class MarcaPlan { ok, lipsa, sub, peste, alta, nimic };
MarcaPlan marcaPlan(const QString &stare);
quint32 culoareMarca(MarcaPlan marca);   // ARGB; 0 for transparent and none
// What a mark says, for its tooltip and a screen reader; empty for none and an unknown state.
QString descriereMarca(MarcaPlan marca);

QString titluPlan(const QJsonObject &plan);
QString scopPlan(const QJsonObject &raspuns);

// ---- post remarks

struct CheieObsPost
{
    QString cheie;
    QString etichetaDialog;
    QString etichetaTab;
};
const QList<CheieObsPost> &cheiObsPost();

struct StareObsPost
{
    int idCadreDid = 0;
    std::optional<int> idStatut;
    std::optional<int> viabilitate;
    QString oreTc;
    QString oreOpt;
    QString detalii;
    QString perioada;
    QString probaPract;
    QList<QString> bife;   // one per key of cheiObsPost(), in its order

    bool completa() const { return idStatut && viabilitate; }
    QJsonObject inregistrare() const;
};

StareObsPost stareObsPost(const std::optional<QJsonObject> &obs, int idCadreDid, const QList<QJsonObject> &statut,
                          const QList<QJsonObject> &viabilitate);

// Hours fields: only digits, "." and ",".
bool textOreValid(const QString &text);
// Why a post's free hours text is plainly a mistyped figure (one word of digits and letters, or
// digits with more than one separator, such as "1.2.3"); empty for anything else, words included.
QString motivOreGresite(const QString &text);

// ---- disciplines

struct StareDisciplina
{
    std::optional<int> idDisciplina;
    bool titular = false;
    QString normaCds;
};

StareDisciplina stareDisciplina(const std::optional<QJsonObject> &disciplina, bool cds);
// The body of "curs_salveaza"/"cds_salveaza".
QJsonObject corpDisciplina(const StareDisciplina &stare, const std::optional<QJsonObject> &disciplina, bool cds,
                           int idCadreDid);
QString intrebareStergereDisciplina(const QJsonObject &disciplina, bool cds);
// "18 ore · 2 clase".
QString subtitluDisciplina(const QJsonObject &disciplina, bool cds);
// Structure, language and code of a class row joined by " · ".
QString detaliiClasa(const QJsonObject &clasa);
// The direct search: two letters at least, plain lower-case containment, 60 at most.
QList<QJsonObject> sugestiiDisciplina(const QList<QJsonObject> &randuri, const QString &text);

} // namespace incadrare
