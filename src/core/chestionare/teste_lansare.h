#pragma once

#include "foundation/api_errors.h"
#include "foundation/json_ordonat.h"
#include "models/teste_models.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the launches list, the new launch, the card actions and the results screen,
// without a window.
namespace teste {

// --- the list

enum class StareFiltru { Toate, Active, Expirate };

// "clase" split at ",", trimmed, empty pieces dropped.
QStringList claseAle(const Trimitere &t);
// The highest "anull", or nothing when it is below 1.
std::optional<int> anCurent(const QList<Trimitere> &toate);
// The launches of the year for a school (0: all schools). Without a current year all;
// past years: "anull" other than the current one (0 included); else the current one or 0.
QList<Trimitere> dinAn(const QList<Trimitere> &toate, std::optional<int> an, bool aniiTrecuti, int scoala = 0);
// The distinct classes of those launches, by code units.
QStringList claseDinAn(const QList<Trimitere> &toate, std::optional<int> an, bool aniiTrecuti, int scoala = 0);

struct FiltreLansari
{
    QString cautare;
    StareFiltru stare = StareFiltru::Toate;
    QString clasa; // empty: none
    bool aniiTrecuti = false;
    QString ordonare = QStringLiteral("creare");
};
// The launches shown, in display order ("lucrari": most works first).
QList<Trimitere> aplicaFiltre(const QList<Trimitere> &toate, const FiltreLansari &f);
// The launches of one school view (0: all).
QList<Trimitere> filtrateUnit(const QList<Trimitere> &filtrate, int scoala);
// The date a launch is grouped under, by the order.
std::optional<QDateTime> dataGrupare(const Trimitere &t, const QString &ordonare);

// "dd.MM.yyyy HH:mm", or the text as received.
QString fmtDt(const QString &text);
// The school year's name by its "anull": the first "an_scolar" of that year, else "an N".
QString numeAn(const QList<Trimitere> &toate, int anull);

// --- the new launch

struct ElevLansare
{
    QJsonObject date;     // as the server sent it
    bool selectat = true;
};
// The ticked classes' selected pupils, one per CNP (the first class in list order wins).
QList<JsonOrdonat> totiEleviiSelectati(const QList<ClasaLansare> &clase, const QHash<int, QList<ElevLansare>> &elevi);
// Whether a school header stands before the class at `index`.
bool antetScoalaLa(const QList<ClasaLansare> &clase, qsizetype index);
// The classes sorted by school name, then class name (code units).
QList<ClasaLansare> sorteazaClase(QList<ClasaLansare> clase);

// The form's first failing check, in order; nothing when it may be sent.
std::optional<QString> verificaLansare(bool areChestionar, const QString &titlu, bool areClasa,
                                       qsizetype eleviSelectati, const QDateTime &inceput, const QDateTime &sfarsit);
inline constexpr char16_t kSfarsitInainteDeStart[] = u"Data expirare trebuie să fie după start";

// The picker's questionnaires: only those with questions, then the joined lower-case search
// over title, discipline, chapter and description, and the exact discipline (empty: any).
QList<Chestionar> chestionareDeLansat(const QList<Chestionar> &toate, const QString &cautare,
                                      const QString &disciplina);
// "dd.MM.yyyy", or the text as received.
QString fmtDate(const QString &text);

// --- the card's actions

inline constexpr int kMinuteImplicite = 10;
QList<int> minutePrelungire();
// The stored expiry plus the minutes, "yyyy-MM-dd HH:mm:ss"; nothing when it cannot be read.
std::optional<QString> expirarePrelungita(const QString &expiraLa, int minute);
// Started when "incepe_la" cannot be read or lies before `acum`.
bool aInceput(const QString &incepeLa, const QDateTime &acum);
// The edit dialog's fields; the window only before the start. The end before the start
// is refused with the new launch's message.
struct EditareLansare
{
    QString titlu, nota, parola;
    bool inceputa = false;
    QDateTime inceput, sfarsit;
};
std::optional<QString> verificaEditare(const EditareLansare &e);
JsonOrdonat campuriEditare(const EditareLansare &e);

// --- the results

bool modSatisfactie(const Trimitere &t);
QString titluAfisat(const Trimitere &t);
qsizetype lucrariTrimise(const QJsonArray &rezultate);
// Distinct non-empty classes in order of first appearance, ", "; "—" when none.
QString textClase(const QJsonArray &rezultate);
// "N B", "x.y KB", "x.y MB".
QString textMarime(qint64 octeti);
// The name after the last "/" or "\", or the whole path.
QString numeDinCale(const QString &cale);
// A server link goes to the system only when it is an absolute http or https address.
bool linkDeschisDeSistem(const QString &link);

} // namespace teste
