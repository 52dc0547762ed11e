#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The diploma's data forms ("Din Excel", "Manual"): their constant field lists and what a
// form starts with and sends back.
namespace overprint {

// One row of a form: a heading, a note, a field, or (in principle) several of them.
struct RandFormular
{
    QString titlu;   // "h"
    QString nota;    // "note"
    QString cheie;   // "k": the record's key; empty when the row has no field
    QString eticheta; // "l"; the key when empty
    bool data = false; // "t" is "date"

    QString etichetaAfisata() const { return eticheta.isEmpty() ? cheie : eticheta; }
};

const QList<RandFormular> &campuriManual();  // 27 rows
const QList<RandFormular> &campuriComplet(); // 105 rows

// The first and last day the issue-date picker offers.
QDate primaZiFormular();
QDate ultimaZiFormular();

// A date row's value: a day, or none. A stored text is read as a day when it begins with
// yyyy-MM-dd; anything else (or an impossible day) counts as none.
struct DataFormular
{
    std::optional<QDate> zi;

    static DataFormular dinInregistrare(const QJsonValue &valoare);
    void alege(QDate d) { zi = d; }
    void sterge() { zi.reset(); }
    bool areValoare() const { return zi.has_value(); }
    // dd.MM.yyyy, empty without a day.
    QString afisata() const;
    // yyyy-MM-dd, empty without a day.
    QString trimisa() const;
    // Where the picker opens: the day, else today, inside the picker's range.
    QDate startPicker(QDate azi) const;
};

// The update body of a form: "id" as the record holds it, every field of the list (texts
// trimmed, dates as DataFormular::trimisa), changed or not.
QJsonObject corpFormular(const QJsonObject &inregistrare, const QList<RandFormular> &lista,
                         const QHash<QString, QString> &texte, const QHash<QString, DataFormular> &date);

} // namespace overprint
