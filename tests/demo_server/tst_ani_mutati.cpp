// The seed's dates move by whole school years into today's school year; what only looks like
// a date stays as written.

#include "demo_server/demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TstAniMutati : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ani");
        QTest::addColumn<QString>("asteptat");

        QTest::newRow("a day in September") << u"2025-09-08"_s << 1 << u"2026-09-08"_s;
        QTest::newRow("a day in August") << u"2026-08-31"_s << 1 << u"2027-08-31"_s;
        QTest::newRow("moved back") << u"2026-03-10"_s << -2 << u"2024-03-10"_s;
        QTest::newRow("a day written dd.MM.yyyy") << u"15.12.2025"_s << 1 << u"15.12.2026"_s;
        QTest::newRow("a date-time") << u"2025-10-05 09:12:00"_s << 1 << u"2026-10-05 09:12:00"_s;
        QTest::newRow("a date-time with milliseconds") << u"2025-09-20T10:15:00.000"_s << 1 << u"2026-09-20T10:15:00.000"_s;
        QTest::newRow("a dd.MM.yyyy date-time") << u"01.12.2025 10:15"_s << 1 << u"01.12.2026 10:15"_s;
        QTest::newRow("a school year") << u"2025-2026"_s << 1 << u"2026-2027"_s;
        QTest::newRow("a school year with a slash") << u"2025/2026"_s << 1 << u"2026/2027"_s;
        // 29 February of a leap year lands on the 28th of a common one.
        QTest::newRow("29 February") << u"2024-02-29"_s << 1 << u"2025-02-28"_s;
        QTest::newRow("29 February onto a leap year") << u"2023-02-28"_s << 1 << u"2024-02-28"_s;
        // Texts that only look like dates.
        QTest::newRow("two years apart") << u"2025-2027"_s << 1 << u"2025-2027"_s;
        QTest::newRow("no such day") << u"2025-02-30"_s << 1 << u"2025-02-30"_s;
        QTest::newRow("a date among words") << u"OMEC 3858/30.04.2026"_s << 1 << u"OMEC 3858/30.04.2026"_s;
        QTest::newRow("a registry number") << u"2025-0001"_s << 1 << u"2025-0001"_s;
        QTest::newRow("a date with text after it") << u"2025-09-08 (luni)"_s << 1 << u"2025-09-08 (luni)"_s;
        QTest::newRow("a personal code") << u"5090101401001"_s << 1 << u"5090101401001"_s;
        QTest::newRow("no move") << u"2025-09-08"_s << 0 << u"2025-09-08"_s;
    }

    void textMoves()
    {
        QFETCH(QString, text);
        QFETCH(int, ani);
        QFETCH(QString, asteptat);
        QCOMPARE(demo::mutaText(text, ani), asteptat);
    }

    // A school year's record keeps its label and its year number together; a number under
    // another key, or too small to be a year, stays.
    void recordsMoveWhole()
    {
        const QJsonObject an{{u"id_an_scolar"_s, 5}, {u"an"_s, 2025}, {u"an_scolar"_s, u"2025-2026"_s},
                             {u"an_curent"_s, 1}};
        const QJsonObject clasa{{u"an"_s, 7}, {u"id"_s, 2025}, {u"anull"_s, 5}, {u"nume"_s, u"a VII-a A"_s}};
        const QJsonObject zile{{u"2025-10-01"_s, u"prezent"_s}, {u"2026-10-01"_s, u"absent"_s}};
        const QJsonObject inchis{{u"an_scolar"_s, u"2023-2024"_s},
                                 {u"avertisment"_s, u"Anul 2023-2024 este închis: datele lui se pot doar citi."_s},
                                 {u"temei"_s, u"OMEC 3858/30.04.2026, aplicabil din anul școlar 2026-2027"_s}};
        const QJsonObject seed{{u"ani"_s, QJsonArray{an, inchis}}, {u"clasa"_s, clasa}, {u"zile"_s, zile},
                               {u"anul"_s, 2026}, {u"anull"_s, 2025}, {u"an_de_deschis"_s, 2027},
                               {u"promotia"_s, u"2026"_s}, {u"anul_aparitiei"_s, 2019},
                               {u"data_nasterii"_s, u"2011-04-17"_s}, {u"data_inscrierii"_s, u"2024-09-09"_s}};

        const QJsonObject mutat = demo::mutaDatele(seed, 1).toObject();

        const QJsonObject anMutat = mutat.value(u"ani"_s).toArray().first().toObject();
        QCOMPARE(anMutat.value(u"an"_s).toInt(), 2026);
        QCOMPARE(anMutat.value(u"an_scolar"_s).toString(), u"2026-2027"_s);
        QCOMPARE(anMutat.value(u"id_an_scolar"_s).toInt(), 5);
        // A notice names its year as the record does; an order's text keeps what it cites.
        const QJsonObject inchisMutat = mutat.value(u"ani"_s).toArray().at(1).toObject();
        QCOMPARE(inchisMutat.value(u"avertisment"_s).toString(), u"Anul 2024-2025 este închis: datele lui se pot doar citi."_s);
        QCOMPARE(inchisMutat.value(u"temei"_s), inchis.value(u"temei"_s));
        QCOMPARE(mutat.value(u"clasa"_s).toObject(), clasa);
        // Days kept as keys move too, a year onto the next one's place without losing either.
        QCOMPARE(mutat.value(u"zile"_s).toObject(),
                 (QJsonObject{{u"2026-10-01"_s, u"prezent"_s}, {u"2027-10-01"_s, u"absent"_s}}));
        QCOMPARE(mutat.value(u"anul"_s).toInt(), 2027);
        QCOMPARE(mutat.value(u"anull"_s).toInt(), 2026);
        QCOMPARE(mutat.value(u"promotia"_s).toString(), u"2027"_s);
        // A book's year of publication is history, not the school's calendar.
        QCOMPARE(mutat.value(u"anul_aparitiei"_s).toInt(), 2019);
        // A birth date stays with the personal code that holds it; other days move.
        QCOMPARE(mutat.value(u"data_nasterii"_s).toString(), u"2011-04-17"_s);
        QCOMPARE(mutat.value(u"data_inscrierii"_s).toString(), u"2025-09-09"_s);
        QCOMPARE(mutat.value(u"an_de_deschis"_s).toInt(), 2028);
    }

    // From the seed's school year to that of the day given; the seed's own year moves nothing.
    void storeMovesToTheDaysSchoolYear_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<int>("ani");
        QTest::addColumn<QString>("curent");

        QTest::newRow("the seed's day") << demo::ziuaSeedului() << 0 << u"2025-2026"_s;
        QTest::newRow("the seed's first day") << QDate(2025, 9, 1) << 0 << u"2025-2026"_s;
        QTest::newRow("the seed's last day") << QDate(2026, 8, 31) << 0 << u"2025-2026"_s;
        QTest::newRow("a day in December, a year on") << QDate(2026, 12, 25) << 1 << u"2026-2027"_s;
        QTest::newRow("a day in August, two years on") << QDate(2028, 8, 31) << 2 << u"2027-2028"_s;
        QTest::newRow("a year before") << QDate(2025, 3, 1) << -1 << u"2024-2025"_s;
    }

    void storeMovesToTheDaysSchoolYear()
    {
        QFETCH(QDate, azi);
        QFETCH(int, ani);
        QFETCH(QString, curent);

        demo::DemoStore store;
        QCOMPARE(store.aduceInAnulScolar(azi), ani);
        QCOMPARE(store.dinSeed(QDate(2025, 9, 8)), QDate(2025 + ani, 9, 8));
        QString gasit;
        int maiNou = 0;
        for (const QJsonValue &v : store.list(u"ani_scolari"_s, u"ani"_s)) {
            const QJsonObject o = v.toObject();
            maiNou = std::max(maiNou, o.value(u"an"_s).toInt());
            if (o.value(u"an_curent"_s).toInt() == 1)
                gasit = o.value(u"an_scolar"_s).toString();
        }
        QCOMPARE(gasit, curent);
        QCOMPARE(maiNou, curent.left(4).toInt());
        // The catalogue, written in the autumn after the seed's year, lands in the same school
        // year as the rest (on the year's first day none of it has happened yet).
        for (const QJsonValue &v : store.list(u"cadre_catalog"_s, u"absente"_s)) {
            const QDate zi = QDate::fromString(v.toObject().value(u"data"_s).toString().left(10), Qt::ISODate);
            QCOMPARE(demo::inceputAnScolar(zi), curent.left(4).toInt());
        }
        // Asked again on the same day, nothing moves twice.
        QCOMPARE(store.aduceInAnulScolar(azi), ani);
        QCOMPARE(store.dinSeed(QDate(2025, 9, 8)), QDate(2025 + ani, 9, 8));
    }

    // The past as each day of the school year finds it: nothing that happened lies after
    // today, nothing leaves the school year, a moved record moves by whole weeks together
    // with its list, and a day past the seed's own one moves nothing.
    void thePastLiesBeforeToday_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<bool>("totul");   // every record kept where the year's move put it

        QTest::newRow("1 September") << QDate(2026, 9, 1) << false;
        QTest::newRow("25 December") << QDate(2026, 12, 25) << false;
        QTest::newRow("the seed's day, a year on") << QDate(2027, 3, 10) << true;
        QTest::newRow("30 June") << QDate(2027, 6, 30) << true;
    }

    void thePastLiesBeforeToday()
    {
        QFETCH(QDate, azi);
        QFETCH(bool, totul);

        // The same school year on its last day: every seeded record before it, none moved back.
        demo::DemoStore intreg;
        intreg.aduceInAnulScolar(QDate(azi.month() >= 9 ? azi.year() + 1 : azi.year(), 8, 31));
        demo::DemoStore store;
        store.aduceInAnulScolar(azi);

        const QDate primaZi(demo::inceputAnScolar(azi), 9, 1);
        struct Trecut
        {
            QString document, lista, cheieId, cheieData;
        };
        // Absences, grades, observations, invoices and payments, loans.
        const QList<Trecut> trecute{{u"cadre_catalog"_s, u"absente"_s, u"id_absenta"_s, u"data"_s},
                                    {u"cadre_catalog"_s, u"note"_s, u"id_note_catalog"_s, u"data"_s},
                                    {u"cadre_catalog"_s, u"observatii"_s, u"id"_s, u"creat_la"_s},
                                    {u"cantina"_s, u"facturi"_s, u"id_factura"_s, u"data_factura"_s},
                                    {u"cantina"_s, u"incasari"_s, u"id_incasare"_s, u"data"_s},
                                    {u"condica"_s, u"inregistrari"_s, u"id"_s, u"data"_s},
                                    {u"contracte"_s, u"contracte"_s, u"id"_s, u"data_inregistrare"_s}};
        const auto zi = [](const QJsonObject &o, const QString &cheie) {
            return QDate::fromString(o.value(cheie).toString().left(10), Qt::ISODate);
        };
        for (const Trecut &t : trecute) {
            QHash<qint64, QDate> intregi;
            for (const QJsonValue &v : intreg.list(t.document, t.lista))
                if (v.toObject().contains(t.cheieData))
                    intregi.insert(v.toObject().value(t.cheieId).toInteger(), zi(v.toObject(), t.cheieData));
            QVERIFY2(!intregi.isEmpty(), qPrintable(t.lista));
            QSet<qint64> inapoi;
            qsizetype pastrate = 0;
            for (const QJsonValue &v : store.list(t.document, t.lista)) {
                const QJsonObject o = v.toObject();
                if (!o.contains(t.cheieData))
                    continue;   // dated by the stand-in from today ("zile_in_urma")
                const QDate d = zi(o, t.cheieData);
                const QString eticheta = t.lista + u' ' + o.value(t.cheieId).toVariant().toString() + u' ' + d.toString(Qt::ISODate);
                QVERIFY2(d.isValid() && d <= azi, qPrintable(eticheta));
                const QDate inainte = intregi.value(o.value(t.cheieId).toInteger());
                QVERIFY2(inainte.isValid(), qPrintable(eticheta));
                if (demo::inceputAnScolar(inainte) == demo::inceputAnScolar(azi))
                    QVERIFY2(d >= primaZi, qPrintable(eticheta));
                QCOMPARE(d.daysTo(inainte) % 7, 0);
                if (d != inainte)
                    inapoi.insert(d.daysTo(inainte));
                ++pastrate;
            }
            // A list moves whole: one distance for all of a document's moved records.
            QVERIFY2(inapoi.size() <= 1, qPrintable(t.lista));
            if (totul)
                QCOMPARE(pastrate, intregi.size());
        }
        // A loan's due day moves with it.
        for (const QJsonValue &u : store.document(u"biblioteca"_s).value(u"unitati"_s).toObject())
            for (const QJsonValue &v : u.toObject().value(u"imprumuturi"_s).toArray()) {
                QVERIFY(zi(v.toObject(), u"data_imprumut"_s) <= azi);
                QVERIFY(zi(v.toObject(), u"data_imprumut"_s).daysTo(zi(v.toObject(), u"data_scadenta"_s)) == 14);
            }
        // The school year offered is today's.
        QString curent;
        for (const QJsonValue &v : store.list(u"ani_scolari"_s, u"ani"_s))
            if (v.toObject().value(u"an_curent"_s).toInt() == 1)
                curent = v.toObject().value(u"an_scolar"_s).toString();
        QCOMPARE(curent, QString::number(primaZi.year()) + u'-' + QString::number(primaZi.year() + 1));
    }

    // A handler's seed written on first use follows the same rule; records of another school
    // year, and any before the first move, stay as written.
    void aSeedWrittenLaterFollows()
    {
        const QJsonArray seed{QJsonObject{{u"id"_s, 1}, {u"data"_s, u"2026-05-04"_s}},   // the year before
                              QJsonObject{{u"id"_s, 2}, {u"data"_s, u"2026-09-14"_s}},   // pushed out of the year
                              QJsonObject{{u"id"_s, 3}, {u"data"_s, u"2026-12-21"_s}},
                              QJsonObject{{u"id"_s, 4}, {u"data"_s, u"2027-01-11 09:00:00"_s},
                                          {u"istoric"_s, QJsonArray{QJsonObject{{u"la"_s, u"2027-01-11 09:00:00"_s}}}}}};
        demo::DemoStore store;
        QCOMPARE(store.panaAzi(seed, u"data"_s), seed);
        store.aduceInAnulScolar(QDate(2026, 10, 1));
        const QJsonArray mutat = store.panaAzi(seed, u"data"_s);
        // The newest, 11 January, lands on 28 September: 15 weeks back.
        QCOMPARE(mutat.size(), 3);
        QCOMPARE(mutat.at(0).toObject(), seed.at(0).toObject());
        QCOMPARE(mutat.at(1).toObject().value(u"data"_s).toString(), u"2026-09-07"_s);
        QCOMPARE(mutat.at(2).toObject().value(u"data"_s).toString(), u"2026-09-28 09:00:00"_s);
        QCOMPARE(mutat.at(2).toObject().value(u"istoric"_s).toArray().first().toObject().value(u"la"_s).toString(),
                 u"2026-09-28 09:00:00"_s);
    }
};

QTEST_MAIN(TstAniMutati)
#include "tst_ani_mutati.moc"
