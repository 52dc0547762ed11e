/*
 * Checks the heading row of a date-grouped list twice: built directly from a label and a count,
 * and built from the headings that `listaGrupataPeDate` puts among its rows. Both cases read the
 * result back from the widget, so the capitals and the count are compared as shown.
 */
#include "widgets/antet_grup_data.h"

#include "core/grupare_date.h"

#include <QLabel>
#include <QLayout>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAntetGrupData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps standard paths away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void row_data()
    {
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<std::optional<int>>("numar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("numarAratat");
        QTest::newRow("today with a count") << u"Astăzi"_s << std::optional<int>(3) << u"ASTĂZI"_s << u"3"_s;
        QTest::newRow("weekday label") << u"Luni, 3 martie 2025"_s << std::optional<int>(12)
                                       << u"LUNI, 3 MARTIE 2025"_s << u"12"_s;
        // An absent count gives an empty text and a hidden label, not a "0".
        QTest::newRow("no count") << u"Fără dată"_s << std::optional<int>() << u"FĂRĂ DATĂ"_s << QString();
    }
    void row()
    {
        QFETCH(QString, eticheta);
        QFETCH(std::optional<int>, numar);
        QFETCH(QString, text);
        QFETCH(QString, numarAratat);
        AntetGrupDataWidget w(antetGrupData(eticheta, numar));
        w.resize(400, w.sizeHint().height());
        // Shown before the checks, since a child of a hidden window is never visible. With a width
        // of 400 and a margin of 12, the count's right edge must reach 387.
        w.show();
        QCOMPARE(w.eticheta(), text);
        QCOMPARE(w.numar(), numarAratat);
        auto *label = w.findChild<QLabel *>(u"eticheta"_s);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pixelSize(), 11);
        QCOMPARE(w.findChild<QLabel *>(u"numar"_s)->isVisible(), numar.has_value());
        QCOMPARE(w.layout()->contentsMargins(), QMargins(12, 10, 12, 4));
        // The count sits at the right end of the row.
        if (numar)
            QVERIFY(w.findChild<QLabel *>(u"numar"_s)->geometry().right() >= w.width() - 12 - 1);
    }

    void rowsOfAGroupedList()
    {
        // A fixed "now" keeps the result independent of the clock. The entries fall at 11:00
        // today, 12:00 yesterday and 10:00 today: the two of today are not neighbours, yet must
        // share one heading with the count 2.
        const QDateTime acum(QDate(2025, 3, 10), QTime(12, 0));
        const QList<QDateTime> date{acum.addSecs(-3600), acum.addDays(-1), acum.addSecs(-7200)};
        const auto randuri = listaGrupataPeDate<QDateTime, QString>(
            date, [](const QDateTime &d) { return std::optional<QDateTime>(d); },
            [](const QDateTime &d, const std::optional<QDateTime> &) { return d.toString(Qt::ISODate); }, acum);
        QList<QString> antete;
        for (const auto &rand : randuri)
            if (const auto *antet = std::get_if<AntetGrupData>(&rand)) {
                // Only the heading rows become widgets; `get_if` gives null for the value rows,
                // which are passed over.
                AntetGrupDataWidget w(*antet);
                antete.append(QString(w.eticheta() + u'|' + w.numar()));
            }
        QCOMPARE(antete, (QList<QString>{u"ASTĂZI|2"_s, u"IERI|1"_s}));
    }
};

QTEST_MAIN(TestAntetGrupData)
#include "tst_antet_grup_data.moc"
