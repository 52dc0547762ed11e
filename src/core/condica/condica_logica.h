#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the attendance-book administration computes itself: the fill kinds and their
// labels, dates as shown, the fills grouped into operations and the texts built from them.
namespace condica_admin {

struct TipCompletare
{
    QString tip;
    QString eticheta;
};
// The eleven fill kinds in the order the wizard offers them.
const QList<TipCompletare> &tipuriCompletare();
// A kind's label; a value not in the table comes back unchanged.
QString etichetaTip(const QString &tip);

// A value starting yyyy-MM-dd as dd.MM.yyyy; anything else as its text; missing → "".
QString fmtData(const QJsonValue &valoare);
// The same for a value already in its text form (empty for a missing one).
QString fmtData(const QString &text);
QString fmtRo(const QDate &zi);
QString fmtApi(const QDate &zi);
// The book's teacher row as shown: "nume", else "cnp", else "".
QString numeCadru(const QJsonObject &rand);

// ---- fills list

// When a fill row was written; a missing or unreadable "adaugat_la" is 1 January 2000.
QDateTime _t(const QJsonObject &rand);
// Whether "adaugat_la" reads as a moment.
bool areMoment(const QJsonObject &rand);
QString _interval(const QJsonObject &rand);
QString _faraDiacritice(const QString &text);
bool _potriveste(const QJsonObject &rand, const QString &cautare);

struct Operatie
{
    QList<QJsonObject> randuri;   // oldest first, never empty
    const QJsonObject &prim() const { return randuri.first(); }
};
// Rows of one kind, document and remark written less than 6 s after the previous one form
// one operation; the newest operation comes first.
QList<Operatie> _grupeaza(QList<QJsonObject> randuri);

// The card of an operation over the rows a search leaves shown.
QString antetOperatie(const Operatie &op, const QList<QJsonObject> &afisate);
QString subtitluOperatie(const Operatie &op);
QString titluAnulare(int nrRanduri, bool intreaga);
QString textAnulare(const QList<QJsonObject> &randuri);
// The outcome of a batch cancellation.
QString mesajAnulare(int reusite, int esuate, const QString &ultimaEroare);

// ---- wizard, hub

QString textCompletareSalvata(int n);
QString rezumatWizard(const QString &tip, int nrCadre, const QString &mod, int nrZile);
// Step 0's rows: all when the search is empty, else those whose lower-case name holds it.
QList<QJsonObject> cadreFiltrate(const QList<QJsonObject> &cadre, const QString &cautare);

// ---- intervention and assisted signature

QString etichetaOra(const QJsonObject &ora);
enum class IndiciuOre { FaraOre, Vacanta, Normal };
IndiciuOre felIndiciu(const QList<QJsonObject> &ore);
QString indiciuOre(const QList<QJsonObject> &ore);

} // namespace condica_admin
