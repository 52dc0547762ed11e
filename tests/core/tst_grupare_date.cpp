/*
 * Checks how a date becomes a list heading, a short time text and a parsed value, and how a list
 * of items is split into groups under such headings. Cases that depend on the current day pass
 * their own "now", so the result does not change with the clock of the machine. The table-driven
 * tests take their rows from the slot of the same name ending in _data, which Qt Test runs first.
 * The last test joins the pieces: items go in unsorted, headings and rows come out.
 */
#include "core/grupare_date.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a local time. The hour defaults to noon, so a case that names only a day stays well away
// from midnight.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

class TstGrupareDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labels_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");
        const QDateTime now = at(2025, 3, 20, 10);
        QTest::newRow("today") << at(2025, 3, 20, 8) << now << u"Astăzi"_s;
        // Only 15 minutes lie between the two moments, yet the calendar day differs: the label
        // compares days, not elapsed hours.
        QTest::newRow("yesterday evening after midnight") << at(2025, 3, 19, 23, 50) << at(2025, 3, 20, 0, 5)
                                                          << u"Ieri"_s;
        QTest::newRow("earlier this month") << at(2025, 3, 3) << now << u"Luni, 3 martie 2025"_s;
        // A later day of the current month gets the full date, just as an earlier one does.
        QTest::newRow("tomorrow") << at(2025, 3, 21) << now << u"Vineri, 21 martie 2025"_s;
        // Outside the current month the day is dropped, so all of February 2025 shares one label.
        QTest::newRow("another month") << at(2025, 2, 10) << now << u"Februarie 2025"_s;
        QTest::newRow("next month") << at(2025, 4, 1) << now << u"Aprilie 2025"_s;
        // 31 December is also the day before "now", but the change of year wins over "Ieri" and
        // leaves only the year.
        QTest::newRow("31 Dec seen on 1 Jan") << at(2024, 12, 31, 22) << at(2025, 1, 1, 0, 10) << u"2024"_s;
    }
    void labels()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, label);
        QCOMPARE(etichetaGrupData(date, now), label);
    }

    void timeStamps()
    {
        const QDateTime now = at(2025, 3, 20);
        QCOMPARE(oraSauData(std::nullopt, now), QString());
        // Within the month of "now" the time is enough, even 17 days back. Another month adds the
        // day, another year adds the year too.
        QCOMPARE(oraSauData(at(2025, 3, 3, 14, 5), now), u"14:05"_s);
        QCOMPARE(oraSauData(at(2025, 2, 20, 9, 7), now), u"20 februarie, 09:07"_s);
        QCOMPARE(oraSauData(at(2024, 12, 3, 14, 5), at(2025, 1, 5)), u"3 decembrie 2024, 14:05"_s);
        QCOMPARE(etichetaGrupData(std::nullopt, now), u"Fără dată"_s);
    }

    void parsing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("blank separator") << QVariant(u"2025-03-01 14:05:00"_s) << true;
        QTest::newRow("T separator") << QVariant(u"2025-03-01T14:05:00"_s) << true;
        QTest::newRow("date only") << QVariant(u"2025-03-01"_s) << true;
        QTest::newRow("zone") << QVariant(u"2025-03-01T14:05:00Z"_s) << true;
        // A variant that already holds a date-time is accepted as well as text.
        QTest::newRow("date-time value") << QVariant(at(2025, 3, 1)) << true;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("blanks") << QVariant(u"   "_s) << false;
        QTest::newRow("letters") << QVariant(u"abc"_s) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void parsing()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, parsed);
        // Compares only whether a value came out, so these rows fix what is accepted and not which
        // moment it is read as.
        QCOMPARE(parseazaData(value).has_value(), parsed);
    }

    void groupedList()
    {
        struct Item { QString name; std::optional<QDateTime> date; };
        const QDateTime now = at(2025, 3, 20, 10);
        // Out of order on purpose: the undated item sits between two of today's, and the 2024 one
        // comes before yesterday's.
        const QList<Item> items{{u"a"_s, at(2025, 3, 20, 8)}, {u"b"_s, std::nullopt}, {u"c"_s, at(2025, 3, 20, 9)},
                                {u"d"_s, at(2024, 5, 1)}, {u"e"_s, at(2025, 3, 19)}};
        const auto rows = listaGrupataPeDate<Item, QString>(
            items, [](const Item &i) { return i.date; }, [](const Item &i, const auto &) { return i.name; }, now);
        // Each heading is flattened to "TEXT:count" so that one list shows both order and counts.
        // A heading without a count would appear as -1.
        QList<QString> shown;
        for (const auto &row : rows) {
            if (const auto *header = std::get_if<AntetGrupData>(&row))
                shown.append(header->text() + u':' + QString::number(header->numar.value_or(-1)));
            else
                shown.append(std::get<QString>(row));
        }
        // Groups run from newest to oldest with the undated one last, and inside a group the newer
        // item leads: c at 9:00 precedes a at 8:00.
        QCOMPARE(shown, (QList<QString>{u"ASTĂZI:2"_s, u"c"_s, u"a"_s, u"IERI:1"_s, u"e"_s, u"2024:1"_s, u"d"_s,
                                        u"FĂRĂ DATĂ:1"_s, u"b"_s}));
        // No items means no rows at all, not even a heading.
        QVERIFY((listaGrupataPeDate<Item, QString>({}, [](const Item &i) { return i.date; },
                                                   [](const Item &i, const auto &) { return i.name; }, now))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstGrupareDate)
#include "tst_grupare_date.moc"
