#pragma once

#include "foundation/json_ordonat.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The book's staff (educators, auxiliary and non-teaching persons): categories, working
// days, the form's CNP and time rules and the record the form saves.
namespace condica_personal {

struct CategoriePersonal
{
    QString cheie;
    QString eticheta;
};
// "educator", "auxiliar", "nedidactic", in this order.
const QList<CategoriePersonal> &categorii();
QString etichetaCategorie(const QString &cheie);

// The day numbers 1–7 of "zile", in their order; other pieces are dropped.
QList<int> zileDin(const QString &zile);
// "L–V", "L–D" or the day names ("L Mi V").
QString _zileText(const QString &zile);
QString numeZi(int zi);

// 13 digits, not starting with 0, month 1–12, day 1–31 and the control digit.
bool cnpValid(const QString &cnp);
// The field's message, "" when it passes.
QString verificaCnp(const QString &cnp);

// An hour and a minute as stored, with no range: a stored "25:00" goes back as it came until
// the user picks another time.
struct OraMinut
{
    int ora = 0;
    int minut = 0;
    int minute() const { return ora * 60 + minut; }
    // Where the time picker starts: the nearest time a clock shows.
    QTime ceaMaiApropiata() const;
    friend bool operator==(const OraMinut &, const OraMinut &) = default;
};

// "H:m" of two whole numbers (seconds after them are ignored); anything else is unreadable.
std::optional<OraMinut> _parseOra(const std::optional<QString> &text);
QString _fmtOra(const OraMinut &ora);

// What the form holds when "Salvează" is pressed.
struct FormularPersoana
{
    std::optional<QJsonValue> id;   // only when editing
    QString categorie;
    QString cnp;
    QString nume;
    QString functie;
    std::optional<QString> structura;
    QSet<int> zile;
    QString ordine;
    QString grupa;
    QString activitate;
    OraMinut oraStart{8, 0};
    OraMinut oraStop{13, 0};
};
// Each field's message ("" when it passes) and the form's own line: the working days, then,
// for educators, the hours, looked at only once every field passes.
struct EroriFormular
{
    QString cnp;
    QString nume;
    QString functie;
    QString structura;
    QString grupa;
    QString general;
    bool campuriOk() const;
    bool ok() const { return campuriOk() && general.isEmpty(); }
};
EroriFormular verificaFormular(const FormularPersoana &f, const QStringList &functii, bool areStructuri);
JsonOrdonat _recordPersoana(const FormularPersoana &f);

} // namespace condica_personal
