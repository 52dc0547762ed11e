#pragma once

#include "core/user_type.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the catalogue-administration tabs read from the server's class and pupil rows, the
// dates of their dialogs, the situation markers of the mentions and each save's checks.
// Values arrive as numbers or numeric text; every integer is read from the value's text form.
namespace administrare {

// The value's text form as a whole number, or nothing.
std::optional<int> intDin(const QJsonValue &value);

// ---- class row
std::optional<int> idClasa(const QJsonObject &clasa);   // none: no class chosen
QString denumireClasa(const QJsonObject &clasa);
int nrElevi(const QJsonObject &clasa);
// "a V-a A  (27 elevi)"
QString etichetaClasa(const QJsonObject &clasa);

// ---- pupil row
int idElev(const QJsonObject &elev);                    // 0 when missing; only above 0 starts a request
QString numeComplet(const QJsonObject &elev);
int statusElev(const QJsonObject &elev);                // 1 when missing
bool esteIesit(const QJsonObject &elev);                // "status_elev" reads 0
bool blocat(const QJsonObject &elev);                   // "blocat" reads 1
QString mentiuni(const QJsonObject &elev);              // as stored
std::optional<int> motivulIesirii(const QJsonObject &elev);   // none below 1
int nrNote(const QJsonObject &elev);
// "3 / 27 blocați"; counts include the pupils who left.
QString antetBlocaj(const QList<QJsonObject> &elevi, int *blocati = nullptr);
// The exit line of the movements list ("Ieșit — Transfer (15.09.2024)"); empty for an active pupil.
QString liniaIesire(const QJsonObject &elev);

// The parents' notification line; nothing when the row has no "email_corespondenta" key.
struct Informare
{
    QString text;
    QColor culoare;
};
std::optional<Informare> _informari(const QJsonObject &elev);

// ---- dates: the server's yyyy-MM-dd (first ten characters), shown as dd.MM.yyyy
std::optional<QDate> _ymd(const QJsonValue &value);
QString _fmtRo(const QDate &data);
QString _fmtRoStr(const QString &text);
QString laServer(const std::optional<QDate> &data);    // "" for none

// ---- situation markers at the end of the mentions
enum class Marcaj { Niciunul, Amanat, Transferat, Repetent };
QString terminatie(Marcaj marcaj);                     // " ...", " ..", " . ."
QString cuvant(Marcaj marcaj);                         // "AMÂNAT", ...
Marcaj gasesteMarcaj(const QString &text);
QString eliminaMarcaje(const QString &text);
// A tap on a marker's chip: the markers go; a chip that was not selected puts its own.
QString comutaMarcaj(const QString &text, Marcaj marcaj);

// ---- checks, in each save's order; nothing when the input may be sent
bool emailValid(const QString &adresa);                // one address, no blank, comma or semicolon
extern const QString kExempluEmail;
std::optional<QString> verificaIdentitate(const QString &cnp, const QString &nume, const QString &prenume1);
std::optional<QString> verificaDatePersonale(const QString &cnp, const QString &nume, const QString &prenume1,
                                             const QString &emailCorespondenta);
std::optional<QString> verificaIesire(std::optional<int> motiv);
std::optional<QString> verificaParolaNoua(const QString &actuala, const QString &noua, const QString &confirmare);

// ---- the password a reset pupil account gets from the server, as this PC shows it
extern const QString kCheieParolaImplicita;
extern const QString kParolaImplicita;                 // "9898"
QString parolaImplicita(const QVariant &valoare);      // four digits, else the default
QString parolaImplicita();                             // from the application's settings

// ---- own account
QString etichetaLocala(Veridan3Mod mod);

} // namespace administrare
