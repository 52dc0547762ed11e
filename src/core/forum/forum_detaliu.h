#pragma once

#include "core/forum/forum_api_provider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The topic detail's rules: who sees which control, the author groups and their order, the
// texts of reports, and the post of a reply with its attachment. No widgets.
namespace forum_detaliu {

// One author's contributions: replies in the server's order, then files (replies' first).
struct GrupAutor
{
    QString cnp;
    QString nume;
    QString tip;        // "cadru" for a teacher, anything else a pupil
    QList<ForumRaspuns> raspunsuri;
    QList<ForumFisier> fisiere;
    bool areRaportNou = false;   // teachers only
};

struct Continut
{
    QList<ForumFisier> fisiereTema;   // the topic author's own files, on the topic card
    QList<GrupAutor> grupuri;
};

using RapoartePeRaspuns = QHash<int, ForumRaportare>;
RapoartePeRaspuns rapoartePeRaspuns(const QList<ForumRaportare> &raportari);
int rapoarteNoi(const RapoartePeRaspuns &rapoarte);

Continut continut(const ForumTemaDetaliu &detaliu, const RapoartePeRaspuns &rapoarte, bool modElev);

// What the screen offers, by the account's mode, the server's flags and the authors' CNPs.
struct Vizibilitate
{
    bool meniu = false;        // the topic controls' menu
    bool controaleTema = false;   // pin, lock, edit in the menu
    bool incarcaLaTema = false;
    bool randRaspuns = false;
    bool rapoarte = false;     // banner, reported boxes, decisions, report-first order
};
Vizibilitate vizibilitate(const ForumTemaDetaliu &detaliu, bool modElev);
bool poateEdita(const ForumRaspuns &raspuns, const std::optional<QString> &myCnp);
bool poateSterge(const ForumFisier &fisier, const std::optional<QString> &myCnp);
bool poateRaporta(const ForumRaspuns &raspuns, const std::optional<QString> &myCnp, bool modElev, bool raportareActiva);

QString titluContributii(int grupuri);
QString textBanner(int noi);
QString antetRaportat(const ForumRaportare &raport);
// "05.03.2024 08:07"; a text that is not a date comes back as it is.
QString formatData(const QString &text);
// The topic's reasons, else the four built in.
QList<MotivRaportare> motiveOferite(const QList<MotivRaportare> &aleTemei);
// The green text of a decision.
QString textDecizie(const QString &decizie);

// Posts the reply and then its attachment. With text, the file goes to the new reply only:
// a refused post, or one that brings no id, uploads nothing and fails.
QCoro::Task<> trimiteRaspuns(std::shared_ptr<ForumApiService> api, int idTema, QString text,
                             std::optional<QString> atasament);

} // namespace forum_detaliu
