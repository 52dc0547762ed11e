#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace demo {

// The largest id under `key` in `where`: the records holding `key` at any depth of its lists
// and maps (a number or a number's text), not what they nest; 0 when none.
qint64 idMaxim(const QJsonValue &where, const QString &key);

// The seed is written as on this day, in the school year 2025-2026: its past events lie on or
// before it, its current school year is that one.
QDate ziuaSeedului();
// The catalogue's, the canteen's and the library's records are written as in the autumn of the school year
// after the seed's (their reports and cash days lie before the seed's December): at start
// they move one year less than the rest.
bool scrisInAnulUrmator(const QString &document);
// The calendar year in which the school year of `zi` begins (school years run 1 September
// to 31 August).
int inceputAnScolar(const QDate &zi);
// `value` with every date moved by `ani` years: texts that are in whole a date
// ("yyyy-MM-dd", "dd.MM.yyyy", either with a time after it), a school year ("2025-2026",
// "2025/2026"), the year numbers kept under the keys of a school, registry or graduation year, and the
// school years named in the stand-in's notices ("avertisment"). A birth date stays (the
// personal code holds it), and so does any other text holding a date among words (an
// order's number and date).
QJsonValue mutaDatele(const QJsonValue &value, int ani);
QString mutaText(const QString &text, int ani);

// The stand-in's records: every ":/demo/<name>.json" file loaded at start into memory,
// where handlers read and change them; each start begins from a fresh copy.
class DemoStore
{
public:
    DemoStore();

    QJsonObject document(const QString &name) const { return m_documents.value(name); }
    void setDocument(const QString &name, const QJsonObject &document) { m_documents.insert(name, document); }

    // An object kept under a key of a document.
    QJsonObject object(const QString &name, const QString &key) const { return document(name).value(key).toObject(); }
    void setObject(const QString &name, const QString &key, const QJsonObject &value)
    {
        QJsonObject doc = document(name);
        doc.insert(key, value);
        setDocument(name, doc);
    }
    // A list kept under a key of a document.
    QJsonArray list(const QString &name, const QString &key) const;
    void setList(const QString &name, const QString &key, const QJsonArray &items);
    // A new record's id of the kind `kind`: above every id given to the kind before and above
    // `held`, the largest id its records hold now (seeded ones included); never below `first`.
    int nextId(const QString &kind, qint64 held, int first = 1001);
    // The same, above every id that `records` (the kind's records, or the document that keeps
    // them) holds under `key` (`idMaxim`).
    int nextId(const QString &kind, const QJsonValue &records, const QString &key, int first = 1001)
    {
        return nextId(kind, idMaxim(records, key), first);
    }

    // Moves the store's dates by whole school years, from the seed's school year to that of
    // `azi`: the demo program, on today's date, before it adds the volume's records. Tests
    // never call it: they read the seed as written. Returns the years moved.
    int aduceInAnulScolar(const QDate &azi);
    // Records that tell what already happened (`cheieData` dates each), as the store's move
    // left them: a list whose newest record of today's school year lies after today moves
    // whole, by the weeks that bring that newest to today or before (a day keeps its weekday
    // and the records their order); what this takes before the school year's first day drops
    // out, and records of other school years stay. A handler that writes such a seed on first
    // use passes it through here; before any move it is returned as it is.
    QJsonArray panaAzi(const QJsonArray &records, const QString &cheieData) const;
    // A date that a handler writes as the seed would, moved as the seed was.
    QDate dinSeed(const QDate &zi) const { return zi.addYears(m_aniMutati); }
    int aniMutati() const { return m_aniMutati; }

    // The stand-in's "today" (absences of the day, a date left out); tests fix it, as they
    // fix the client's, so that a run across midnight cannot fail.
    QDate azi() const { return m_azi.value_or(QDate::currentDate()); }
    void setAzi(std::optional<QDate> azi) { m_azi = azi; }

private:
    QHash<QString, QJsonObject> m_documents;
    QHash<QString, int> m_counters;
    std::optional<QDate> m_azi;
    int m_aniMutati = 0;
    bool m_mutat = false;
    std::optional<QDate> m_ziuaMutarii;
};

} // namespace demo
