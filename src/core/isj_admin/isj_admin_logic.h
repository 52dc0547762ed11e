#pragma once

#include "foundation/api_errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

// The inspectorate administrator's rules, without widgets: numbers and messages shared by the
// hub's tabs, the accounts list and its form, the support-allowance lists and their annex,
// and the allowance modules.
namespace isj_admin {

// The value itself when it is an integer, else the integer its text reads as, else 0.
int _i(const QJsonValue &v);
// A failure's text as the tabs show it: the first "Exception: " removed.
QString mesaj(const std::exception_ptr &e);

// ---- accounts

enum class Filtru { toate, cuAcces, invalide };

struct Drept
{
    QString cheie;
    QString eticheta;
    QString etichetaFormular;
};
// The three rights, in the list's order.
const QList<Drept> &drepturi();
// "Valid" for the "valid" key, else the right's label.
QString etichetaComutator(const QString &cheie);

// A switch is on only when its text form is exactly "1".
bool pornit(const QJsonObject &cont, const QString &cheie);
bool esteAdmin(const QJsonObject &cont);
int idCont(const QJsonObject &cont);
QString numeComplet(const QJsonObject &cont);

// One account as the list shows it, its keys read once when the accounts arrive or one changes.
struct ContIsj
{
    QJsonObject obiect;
    int id = 0;
    bool valid = false;
    bool admin = false;
    bool drept[3] = {};   // in the order of `drepturi()`
    QString utilizator;
    QString nume;      // `numeComplet`
    QString contact;   // the e-mail and the phone, trimmed, the empty ones left out
};
ContIsj citesteCont(const QJsonObject &cont);
QList<ContIsj> citesteConturi(const QList<QJsonObject> &conturi);

QList<ContIsj> vizibile(const QList<ContIsj> &conturi, const QString &cautare, Filtru filtru);
// The footer's counts over every account: the valid ones and, among them, each right's.
struct NumaratoriConturi
{
    qsizetype toate = 0;
    int valide = 0;
    QList<int> peDrept;   // in the order of `drepturi()`
};
// Made once per reload or change of an account, not on every search keystroke.
NumaratoriConturi numara(const QList<ContIsj> &toate);
// "N din M conturi · valide: V · MRU: … ".
QString subsol(qsizetype vizibile, const NumaratoriConturi &numaratori);

// What the form holds when it is saved.
struct Formular
{
    bool nou = true;
    QJsonObject cont;
    QString utilizator;
    QString nume;
    QString prenume;
    QString telefon;
    QString email;
    QString parola;
    QString confirmare;
    bool valid = true;
    bool mru = false;
    bool curriculum = false;
    bool conta = false;
};
// The first failed check's message, in the form's order; none when all pass.
std::optional<QString> verifica(const Formular &f);
QJsonObject corpFormular(const Formular &f);
QString mesajFormular(const Formular &f);

// The body of one switch: the ten keys as loaded (absent ones null), the switched key as 1
// or 0, and an empty "parola", which keeps the password.
QJsonObject corpComutare(const QJsonObject &cont, const QString &cheie, bool valoare);
QString mesajComutare(const QJsonObject &cont, const QString &cheie, bool valoare);
QString intrebareInvalid(const QJsonObject &cont);

// ---- support-allowance lists

// All of a month's or unit's children locked, and at least one child.
bool blocatComplet(const QJsonObject &r);
// Children whose name, first name, CNP and class (not the group) hold the search text.
QJsonArray cautaElevi(const QJsonArray &elevi, const QString &cautare);
// "yyyy-MM-dd…" as dd.MM.yyyy; empty for a shorter text or none.
QString dataAbandon(const QJsonValue &v);
// The annex's rows below its heads, as they are written (text for B–J, integers for K–L).
QStringList capeteAnexa();
// The annex workbook: one sheet "ANEXA 2"; throws AppError when it cannot be encoded.
QByteArray anexa2(const QJsonArray &elevi);
// "ANEXA_2_" + month + "_" + year + ".xlsx", characters a file name cannot hold made "_".
QString numeFisierAnexa(const QJsonObject &luna);

// The folder the annex goes to: the downloads folder when the system names one and a file can
// be written there, else `temporar` (the program's own, which only its owner can read: the
// annex holds CNPs).
QString dosarAnexa(const QString &descarcari, const QString &temporar);
// Writes the annex into the folder (made when missing), replacing an older one; the path
// written. Throws AppError.
QString scrieAnexa(const QString &dosar, const QString &numeFisier, const QByteArray &octeti);
// "ANEXA 2 salvată în Descărcări: <name> (n copii)." while the file lies in Downloads; anywhere
// else the folder's path stands for "Descărcări".
QString mesajAnexa(const QString &caleFisier, int copii);

QString textLuna(const QJsonObject &luna);
QString intrebareLuna(const QJsonObject &luna, bool blocheaza);

// ---- allowance modules

bool modulBlocat(const QJsonObject &intrare);
QJsonObject corpModulNou(int idAn, int idModul);
// The entry's "id", "anull" and "semestrul" sent back as they came, with the new lock.
QJsonObject corpComutareModul(const QJsonObject &intrare, bool blocat);
QString mesajComutareModul(const QJsonObject &intrare, bool blocat);
QString textStergereModul(const QJsonObject &intrare);

} // namespace isj_admin
