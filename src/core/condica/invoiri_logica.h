#pragma once

#include "core/limite_data.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the teachers' leave screen and its new-leave dialog decide themselves: the loose
// value readers, the status rules, the filters and their printed line, the pair keys and
// the body of a save. The server decides everything else.
namespace invoiri {

// true, 1 or "1".
bool _ab(const QJsonValue &v);
// An integer as it is; anything else read from its text, 0 when it does not parse.
int _ai(const QJsonValue &v);

struct StatusFiltru
{
    QString cheie;
    QString eticheta;
};
// "toate", "desfasurare", "programate", "expirate", "anulate", in the drop-down's order.
const QList<StatusFiltru> &statusuri();
QString etichetaStatus(const QString &cheie);

enum class StareInvoire { InDesfasurare, Programata, Anulata, Expirata };
StareInvoire stare(const QJsonObject &invoire);
QString etichetaChip(StareInvoire s);
bool eActiva(const QJsonObject &invoire);

struct Filtre
{
    QString status = QStringLiteral("toate");
    QString titular;      // a CNP; empty: everybody
    QString inlocuitor;
    std::optional<QDate> deLa;
    std::optional<QDate> panaLa;
    QString cautare;      // trimmed, lower case

    bool oricare() const;
};
// The search field's text as it is kept.
QString cautareDin(const QString &tastat);

bool _trecFiltrele(const Filtre &f, const QJsonObject &invoire);
QList<QJsonObject> filtrate(const Filtre &f, const QList<QJsonObject> &invoiri);

// A person filter's choices, CNP → name, in the order first met; a later label wins.
using Optiuni = QList<std::pair<QString, QString>>;
Optiuni _optiuni(const QList<QJsonObject> &invoiri, const QString &cheie, const QString &eticheta);
Optiuni optiuniTitular(const QList<QJsonObject> &invoiri);
Optiuni optiuniInlocuitor(const QList<QJsonObject> &invoiri);

// "Filtre aplicate: …" for the statement, empty without a filter.
QString liniaFiltrelor(const Filtre &f, const QList<QJsonObject> &invoiri);

// The period filter's pickers.
LimiteData limiteDeLa();
LimiteData limitePanaLa(std::optional<QDate> deLa);
QDate deschidePanaLa(const Filtre &f, QDate azi);

// ---- the new-leave dialog

// "12|345": the class id and the discipline id as `_ai` reads them.
QString cheiePereche(const QJsonObject &pereche);
QString etichetaPereche(const QJsonObject &pereche);

// The context's three lists, each empty when the reply lacks it.
struct Context
{
    QList<QJsonObject> perechi;
    QList<QJsonObject> clase;
    QList<QJsonObject> portofoliu;
};
Context contextDin(const QJsonObject &date);

QString etichetaClasa(const QJsonObject &clasa);
// The pair built from a class of the titular and a discipline of the portfolio.
QJsonObject perecheManuala(const QJsonObject &clasa, const QJsonObject &disciplina);
// Appends the pair unless its key is already listed, and ticks it either way.
void adaugaManual(Context &context, QStringList &bifate, const QJsonObject &pereche);

// Teachers a search keeps: the substitute's list leaves out the titular.
QList<QJsonObject> cadreCautate(const QList<QJsonObject> &cadre, const QString &cautare,
                                std::optional<int> faraIdCadre = std::nullopt);

struct Salvare
{
    int idAnScolar = 0;
    QJsonObject titular;
    QJsonObject inlocuitor;
    QDate start;
    QDate sfarsit;
};
// The ticked pairs in the order of the context's list.
QJsonObject corpSalvare(const Salvare &s, const QList<QJsonObject> &perechi, const QStringList &bifate);
QString mesajSalvare(const QJsonObject &raspuns, bool *avertizare = nullptr);

// First day: 31 days back to 365 ahead of today; last day: from the first to 365 ahead.
LimiteData limiteStart(QDate azi);
LimiteData limiteSfarsit(QDate start, QDate azi);

QString fmtRo(const QDate &zi);
QString fmt(const QDate &zi);

} // namespace invoiri
