#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The formations of study without widgets: the description line and state labels of a
// row, the unlinked total, the framework plans' hour texts, totals band and selector rule,
// the sources' take-over preview and the edit form's start values and record.
namespace incadrare {

// "SIMULTAN — anii 1, 3, 4 · teoretică · seral", or "—" with nothing to describe.
QString descriere(const QJsonObject &formatiune);

struct EtichetaStare
{
    QString text;
    quint32 culoare = 0;
};
// Exactly one of linked / unlinked / unused, then "promovată" and "inactivă" when they apply.
QList<EtichetaStare> eticheteStare(const QJsonObject &formatiune);

// The sum of "nr_clase_nelegate" over the list (absent counts as 0).
int totalNelegate(const QList<QJsonObject> &formatiuni);

// ---- framework plans

// An hour pair as text: integers plainly, other numbers with a decimal comma, a text that is
// no number as it is, "min–max" when they differ. An absent value shows as "—".
QString ore(const QJsonValue &minim, const QJsonValue &maxim);

struct BandaTotaluri
{
    QString linie;
    QString notaCds;   // empty without a CDS part
};
BandaTotaluri bandaTotaluri(const QJsonObject &totaluri);

// "—" without a year, "preg." for year 0, else "anul N".
QString etichetaTabPlan(const QJsonObject &intrare);
// The act: "OMEN 3371/2013 — specialisation"; empty without a plan.
QString textAct(const QJsonObject &intrare);
QString textOriginePlan(const QJsonObject &intrare);
// The selector only for a formation with one plan entry that has two candidates or more.
bool oferaSelectorPlan(const QJsonObject &intrare, bool oSinguraIntrare);
// The candidate's track, profile and specialisation joined by " · ".
QString textCandidat(const QJsonObject &candidat);
// "Confirmă": not busy, a choice made, and not the plan already resolved.
bool poateConfirmaPlan(bool ocupat, std::optional<int> curent, std::optional<int> initial);

struct RandAlocare
{
    bool laAlegere = false;   // a slot left to the school
    QString titlu;
    QString subtitlu;
    QString ore;
};
RandAlocare randAlocare(const QJsonObject &alocare);

// ---- sources

struct PreluareSimulata
{
    QList<QJsonObject> adaugate;
    QStringList sarite;
    QStringList ignorate;
};
PreluareSimulata preluareSimulata(const QJsonObject &raspuns);
// "3 formaţiuni de adăugat, 1 există deja (se sar)."
QString textRezumatPreluare(const PreluareSimulata &p);

// ---- edit form

struct FormularFormatiune
{
    // The record's sixteen text keys in the order they are sent ("efectiv" and
    // "cod_clasa_siiir" among them, sent as 0 when empty).
    static const QStringList &cheiText();

    std::optional<int> idFormatiune;   // only when editing
    QJsonObject texte;                  // key -> text as typed
    bool activ = true;

    static FormularFormatiune din(const std::optional<QJsonObject> &formatiune);
    QString text(const QString &cheie) const { return texte.value(cheie).toString(); }
    // Type and name, trimmed, joined by a blank, every run of white space one blank.
    QString denumire() const;
    bool poateSalva() const { return !denumire().isEmpty(); }
    QJsonObject inregistrare() const;
};

} // namespace incadrare
