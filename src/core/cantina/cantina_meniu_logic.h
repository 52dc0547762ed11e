#pragma once

#include "core/cantina/cantina_rand.h"
#include "core/cantina/zecimal.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The menus' and component prices' rules without a window: the ticked components in the
// order of ticking, the form's exact total, the saved bodies, the menu's board decision
// file (ACT) both ways, and the rows' texts.
namespace cantina {

// ---- The ticked components

// A set of component ids that keeps the order in which they entered it: an id unticked
// and ticked again moves to the end.
class BifeOrdonate
{
public:
    bool contine(int id) const { return m_ids.contains(id); }
    // Adds an id at the end unless it is already there.
    void bifeaza(int id);
    void debifeaza(int id);
    void comuta(int id);
    const QList<int> &ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }

private:
    QList<int> m_ids;
};

// The sum of the ticked catalogue components' "pret_curent", exact; a missing or
// unreadable price adds nothing, and so do ticked ids missing from the catalogue.
Zecimal totalMeniu(const QJsonArray &catalog, const BifeOrdonate &bife);

// ---- The menu form

// A newly chosen ACT: the file's name and its bytes in Base64.
struct ActAles
{
    QString nume;
    QString base64;
};

struct MeniuForm
{
    QString titlu;
    QString continut; // shown nowhere, sent back as "observatii"
    QString data;
    QString caNr;
    QString caData;
    bool areAct = false;
    BifeOrdonate bife;
    std::optional<ActAles> act;
};

// A stored menu from "cantina_meniu_get": a missing date is `azi`; "are_act" counts only
// as the number 1 or true; the components' ids ticked in the server's order.
MeniuForm meniuDinRaspuns(const QJsonObject &raspuns, const QString &azi);
// The body of "cantina_meniu_save": "id_meniu" only when editing, the texts trimmed, the
// ACT's three keys only when a file was chosen, and the ticked ids in their order.
QJsonObject corpMeniu(std::optional<int> idMeniu, const MeniuForm &form);
// The ACT button's label: the chosen file, else whether one is stored.
QString etichetaAct(const MeniuForm &form);
// "Vezi ACT" stands only while a stored ACT is not being replaced.
bool arataVeziAct(const MeniuForm &form);

// The largest ACT taken, in bytes.
inline constexpr qint64 kMaxOctetiAct = 2097152;
// "ACT peste 2 MB." for a larger file.
std::optional<QString> refuzMarimeAct(qint64 octeti);

// The stored ACT as the server sent it, ready to be written: the decoded bytes and a safe
// name ending in ".pdf", or the reason it is refused (nothing is written then).
struct ActDescarcat
{
    QByteArray bytes;
    QString fisier;
    QString eroare;
};
ActDescarcat actDinRaspuns(const QJsonObject &raspuns);
// A server's file name for the ACT: every character other than an ASCII letter, digit,
// "_", "-" and "." turned into "_", then made safe to create; ".pdf" added to a name
// without an extension and put in place of another document's; nothing for a name that
// may not be opened (a program, a script).
std::optional<QString> numeFisierAct(const QString &fisier);

// ---- Components

// "Supă de legume (porție)", the unit only when there is one.
QString denumireComponenta(const QJsonObject &componenta);
// The new component's body: the name and unit trimmed.
QJsonObject corpComponenta(const QString &denumire, const QString &um);
// A typed price: commas as points, unreadable as 0.
Zecimal pretTastat(const QString &text);
// The body of "cantina_componenta_pret_save": "id_cpret" only for a record that has one.
QJsonObject corpPret(int idComponenta, const QJsonObject &inregistrare, const QString &pret, const QString &data);
// "7.80 Lei · de la 01.09.2026", with "  (curent)" on the price in force.
QString textPret(const QJsonObject &pret, bool curent);

// ---- The menus' list

// The date as dd.MM.yyyy, then " · " and the title when it has one.
QString titluMeniu(const QJsonObject &meniu);
// "3 componente" (0 when missing).
QString subtitluMeniu(const QJsonObject &meniu);
// A menu's row with each key read once: the two texts above, its total as "12.50 Lei" and its id.
struct RandMeniu : RandCuId
{
    QString total;
};
RandMeniu randMeniu(const QJsonObject &meniu);
// The confirmation of a definitive deletion, naming the menu by its title or its date.
QString textStergereMeniu(const QJsonObject &meniu);

} // namespace cantina
