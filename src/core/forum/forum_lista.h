#pragma once

#include "core/grupare_date.h"
#include "models/forum_models.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The topic list's rules: which topics a school tab shows for the year chosen, its classes,
// the filters, the order and the date groups. No widgets; the screen only shows the rows.
namespace forum_lista {

inline constexpr char16_t kOrdonareActivitate[] = u"activitate";
inline constexpr char16_t kOrdonareCreare[] = u"creare";

// The choices that decide what the list shows, shared by every school tab.
struct FiltreForum
{
    std::optional<int> anCurent;
    bool aniTrecuti = false;
    std::optional<int> anTrecutSelectat;   // none: every past year
    std::optional<int> filtruClasa;
    QString cautare;                       // the filter bar's text, applied here
    QString ordonare = QString::fromUtf16(kOrdonareActivitate);
};

struct ClasaForum
{
    int id = 0;
    QString nume;
    bool operator==(const ClasaForum &) const = default;
};

// The three choices kept in the settings store.
struct SetariForum
{
    bool aniTrecuti = false;
    std::optional<int> filtruClasa;
    QString ordonare = QString::fromUtf16(kOrdonareActivitate);
};
SetariForum citesteSetari();
void scrieSetari(const SetariForum &setari);

// The topics of a school (all when none) in the year chosen.
QList<ForumTema> temeDinAn(const QList<ForumTema> &teme, std::optional<int> scoala, const FiltreForum &filtre);
// The classes among those topics, named from all loaded topics, in plain character order.
QList<ClasaForum> claseDinAn(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre);
// The class filter when it names a class of the tab; a stored one naming none is ignored.
std::optional<int> filtruClasaActiv(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre);
QList<ForumTema> temeFiltrate(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre);
// The lower-case text a search looks through: the title, preview, class, pupil and category.
QString textCautare(const ForumTema &tema);
// Each topic's search text by its id, made once per reply rather than at every keystroke.
using TexteCautare = QHash<int, QString>;
TexteCautare texteCautare(const QList<ForumTema> &teme);
// The same topics, searching the texts made before (a topic missing from them is read anew).
QList<ForumTema> temeFiltrate(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre,
                              const TexteCautare &texte);
// The same topics as places in `toate`, for rows that refer to them instead of copying them.
QList<const ForumTema *> temeFiltrateDin(const QList<ForumTema> &toate, std::optional<int> scoala,
                                         const FiltreForum &filtre, const TexteCautare &texte);
// Past years of every school's topics, newest first.
QList<int> aniTrecutiDisponibili(const QList<ForumTema> &teme, std::optional<int> anCurent);

QString numeClasa(const QList<ForumTema> &teme, int idClasa);
QString numeAn(const QList<ForumTema> &teme, int an);
// The class label of a topic's card.
QString etichetaClasa(const QList<ForumTema> &teme, const ForumTema &tema);

std::optional<QDateTime> dataActivitate(const ForumTema &tema);
std::optional<QDateTime> dataOrdonare(const ForumTema &tema, const QString &ordonare);
// "creată …" or "ultima activitate …".
QString liniaTimp(const ForumTema &tema, const QString &ordonare, const QDateTime &acum);
// "1 mesaj raportat de elevi", "N mesaje raportate de elevi".
QString textRaportari(int numar);

// One topic row. It refers to one of the topics the rows were made from, which outlive the
// rows: a copy of each topic in its row doubled the list's memory.
struct RandTema
{
    const ForumTema *tema = nullptr;
};
// Pinned topics first under "Fixate", then the date groups; newest first, undated last.
QList<RandGrupat<RandTema>> randuri(const QList<ForumTema> &afisate, const QString &ordonare, const QDateTime &acum);

// A topic's sort instant, group and card time line for one order, read once per reply and
// order: parsing the texts and converting to local time for every topic made each search
// keystroke slow, and each conversion asks the system for its time zone again.
struct DataTema
{
    bool datata = false;
    qint64 ms = 0;
    QString eticheta;   // the group's label, one text shared by the topics of a day
    QString timp;       // as liniaTimp gives it
};
bool maiNouaDecat(const DataTema &a, const DataTema &b);
using DateTeme = QHash<int, DataTema>;
DateTeme dateTeme(const QList<ForumTema> &teme, const QString &ordonare, const QDateTime &acum);
// The same rows from dates worked out before; a topic missing from them counts as undated.
QList<RandGrupat<RandTema>> randuri(const QList<ForumTema> &afisate, const DateTeme &date);
QList<RandGrupat<RandTema>> randuri(const QList<const ForumTema *> &afisate, const DateTeme &date);

// A row that a search keeps of a tab's rows grouped before without it: its place there and,
// for a heading, the number of topics kept under it.
struct RandPastrat
{
    qsizetype pozitie = 0;
    std::optional<int> numar;
    bool operator==(const RandPastrat &) const = default;
};
// The topics whose search text holds the trimmed search (all when it is empty), each heading
// kept only before a topic it keeps: a keystroke then costs one pass over rows grouped once
// per reply, order and filter, not a new filter, sort and grouping.
QList<RandPastrat> randuriCautate(const QList<RandGrupat<RandTema>> &grupate, const QString &cautare,
                                  const TexteCautare &texte);
// The search texts of the grouped rows at their places (a heading's empty), looked up once
// per grouping, so that a keystroke reads them in order.
QStringList texteGrupate(const QList<RandGrupat<RandTema>> &grupate, const TexteCautare &texte);
QList<RandPastrat> randuriCautate(const QList<RandGrupat<RandTema>> &grupate, const QString &cautare,
                                  const QStringList &texteGrupate);

// The text of an empty list.
QString textListaGoala(const FiltreForum &filtre, const QString &cautareElev, std::optional<int> filtruCategorie,
                       bool filtruClasaActivPus, bool modElev);

} // namespace forum_lista
