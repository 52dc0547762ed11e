#pragma once

#include "foundation/json_util.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The unit register's rules, without widgets: the unit's record and its state, the unit's
// SIIIR structures and the school account, with the bodies their saves send.
namespace registru_unitati {

// ---- the unit

// The unit's text keys, in the order of its form and of its body.
const QStringList &cheiUnitate();
// A loaded value as the form shows it: its text form trimmed, "" when missing or null.
QString textIncarcat(const QJsonValue &v);
// An id of a drop-down: the value's text form as an integer; none when it does not parse.
std::optional<int> idAles(const QJsonValue &v);
// A "valid" flag as the unit register reads it: its text form is "1".
bool validText(const QJsonValue &v);
// A count of the reply's "numar": a number (or its text), 0 when missing.
int numar(const QJsonObject &numere, QStringView cheie);

// "id_unit_sc", the seven texts trimmed (in `cheiUnitate` order), "mediul", "finantare".
json::PerechiOrdonate corpUnitate(int idUnitSc, const QStringList &texte, std::optional<int> mediul,
                                  std::optional<int> finantare);
// The unit's id from a creating save: a positive integer, else none (the reply is then a failure).
std::optional<int> idCreat(const QJsonObject &raspuns);
// A save's reply counts as a creation only when "creata" is the JSON value true.
bool creata(const QJsonObject &raspuns);

// "S structuri (V valide) · contul școlii activ", with the singular forms for 1.
QString liniaStare(int structuri, int valide, bool valida);

// The question before the unit's validity changes.
struct IntrebareUnitate
{
    QString titlu;
    QString text;
    QString buton;
    // Reactivation with invalid structures: the check box's title (empty: no check box).
    QString bifa;
    // Invalidation of a unit with posts: the orange warning (empty: none).
    QString avertisment;
};
IntrebareUnitate intrebareUnitate(bool reactivare, const QString &nume, int structuri, int valide, int catedre);
// The snack bar after the change, from the reply's "structuri_schimbate".
QString mesajStare(bool reactivare, const QJsonObject &raspuns);

// ---- the structures

// The structure's text keys, in the order of its form and of its body.
const QStringList &cheiStructura();
// The drop-downs: the structure's key, the reply's list and the label, in the body's order.
struct ListaStructura
{
    const char16_t *cheie;
    const char16_t *lista;
    const char16_t *eticheta;
};
inline constexpr std::array<ListaStructura, 4> kListeStructura{{
    {u"Statut", u"statut", u"Statut"},
    {u"Mod_functionare", u"mod_functionare", u"Mod de funcționare"},
    {u"Forma_de_finantare", u"forma_de_finantare", u"Forma de finanțare"},
    {u"Forma_de_proprietate", u"forma_de_proprietate", u"Forma de proprietate"},
}};

// The folded "Denumire Cod_siiir Localitate" that the search looks in.
QString cheieStructura(const QJsonObject &structura);
// The structures whose key holds every word of the query, in the server's order.
QList<QJsonObject> cautaStructuri(const QList<QJsonObject> &structuri, const QString &query);
// The "nume" of the status with that id in the reply's "statut"; "" when none.
QString numeDin(const QJsonObject &raspuns, const QJsonValue &id);
// False only when the reply's "unitate_valida" is the JSON value false.
bool unitateValida(const QJsonObject &raspuns);
// The structure's id to send: its "is_structuri" as an integer, 0 for a new one.
int idStructura(const QJsonObject &structura);
// "id_unit_sc", "is_structuri", the six texts trimmed, the four ids (or null), "valid" 1/0.
json::PerechiOrdonate corpStructura(int idUnitSc, int isStructuri, const QStringList &texte,
                                    const std::array<std::optional<int>, 4> &liste, bool valida);

// ---- the school account

// The account's text keys, in the order of its form and of its body ("parola_noua" second).
const QStringList &cheiCont();
// A loaded field: "" for a missing value, "." and, for the two codes, "0"; else trimmed.
QString textCont(const QJsonObject &cont, const QString &cheie);
// The password's check on the trimmed text; `exista`: the account exists (empty allowed).
QString verificaParola(const QString &parola, bool exista);
// "id_unit_sc", the nine texts (trimmed, the password as typed), "valid" 1/0, "uat" or null.
json::PerechiOrdonate corpCont(int idUnitSc, const QStringList &texte, bool activ, std::optional<int> uat);

} // namespace registru_unitati
