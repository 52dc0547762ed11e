/*
 * Checks the arithmetic and storage of a bell service: school programmes become lesson times,
 * lesson times become the day's events, and each quiet day gets a reason. A test builds its own
 * fixture, hands it calendar lists (programmes, day intervals, modules, free days), sets fields of
 * setari directly and reads what the service derives from them. Nothing is played here; the date
 * and time come from the fixture, which starts on Wednesday 5 March 2025 at 07:00. The later tests
 * go through the store: they save, replace the service with refa, call initializeaza, and look at
 * both the raw stored text and the values read back. Faulty input is given throughout, to fix what
 * falls back to a default and what is refused as a whole.
 */
#include "clopotel_fixtura.h"
#include "platform/system/app_error.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// The calendar takes a list of programmes even when there is one, so this wraps a single
// programme.
QJsonArray unu(const QJsonObject &p)
{
    return QJsonArray{p};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot it is named after. The fixture is a local of each test, so it is rebuilt
// for each row and no setting leaks into the next.
class TstClopotelProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oreFromProgramme_data()
    {
        QTest::addColumn<QByteArray>("membri");
        QTest::addColumn<QString>("primele");   // the first lessons, as many as given
        QTest::addColumn<int>("numar");
        // With no members overridden the day has 7 lessons of 50 minutes from 08:00 with 10-minute
        // breaks: 08:00 + 50 = 08:50, + 10 = 09:00.
        QTest::newRow("defaults") << QByteArray("{}") << u"08:00-08:50 09:00-09:50"_s << 7;
        // Lesson length is held between 30 and 60 minutes instead of being refused. 90 becomes 60,
        // so lesson 1 ends at 09:00 and lesson 2 starts at 09:10.
        QTest::newRow("lesson of 90 clamps to 60") << QByteArray(R"({"durata_ora":90})") << u"08:00-09:00 09:10-10:10"_s << 7;
        QTest::newRow("lesson of 20 clamps to 30") << QByteArray(R"({"durata_ora":20})") << u"08:00-08:30"_s << 7;
        QTest::newRow("length as text") << QByteArray(R"({"durata_ora":"45"})") << u"08:00-08:45 08:55-09:40"_s << 7;
        QTest::newRow("length not a number") << QByteArray(R"({"durata_ora":"lung"})") << u"08:00-08:50"_s << 7;
        // Text is accepted for a length only when it reads as a whole number: "45" counts, while
        // "45.0" gives the default of 50. The number 45.5 is not rounded either.
        QTest::newRow("length as text 45.0 is the default") << QByteArray(R"({"durata_ora":"45.0"})") << u"08:00-08:50 09:00-09:50"_s << 7;
        QTest::newRow("length 45.5 is the default") << QByteArray(R"({"durata_ora":45.5})") << u"08:00-08:50 09:00-09:50"_s << 7;
        // The number of lessons is held between 4 and 12, so 2 is raised to 4 and 20 is lowered to
        // 12.
        QTest::newRow("2 lessons give 4") << QByteArray(R"({"nr_ore_max":2})") << u"08:00-08:50"_s << 4;
        QTest::newRow("20 lessons give 12") << QByteArray(R"({"nr_ore_max":20})") << u"08:00-08:50"_s << 12;
        QTest::newRow("break of 45 clamps to 30") << QByteArray(R"({"pauza_min":45})") << u"08:00-08:50 09:20-10:10"_s << 7;
        // The long break takes the place of the ordinary one and is not added to it: lesson 2 ends
        // at 09:50 and lesson 3 starts 20 minutes later, at 10:10. After lesson 3 the break is 10
        // minutes again.
        QTest::newRow("long break after 2")
            << QByteArray(R"({"pauza_mare_dupa_ora":2,"pauza_mare_min":20})")
            << u"08:00-08:50 09:00-09:50 10:10-11:00 11:10-12:00"_s << 7;
        // The long break has its own ceiling of 40 minutes, higher than the 30 of an ordinary
        // break: 08:50 + 40 = 09:30.
        QTest::newRow("long break of 60 clamps to 40")
            << QByteArray(R"({"pauza_mare_dupa_ora":1,"pauza_mare_min":60})") << u"08:00-08:50 09:30-10:20"_s << 7;
        // A lesson number the day does not have switches the long break off; it is not moved to
        // the last lesson, and the breaks stay at 10 minutes.
        QTest::newRow("long break after lesson 20 is none")
            << QByteArray(R"({"pauza_mare_dupa_ora":20})") << u"08:00-08:50 09:00-09:50 10:00-10:50 11:00-11:50"_s << 7;
        QTest::newRow("start without colon") << QByteArray(R"({"ora_start":"8"})") << u"08:00-08:50"_s << 7;
        QTest::newRow("start 7:30") << QByteArray(R"({"ora_start":"7:30"})") << u"07:30-08:20"_s << 7;
        // Hour and minutes fall back separately: the unreadable hour becomes 8 while the 15
        // minutes are kept, giving 08:15.
        QTest::newRow("start unreadable hour") << QByteArray(R"({"ora_start":"x:15"})") << u"08:15-09:05"_s << 7;
    }
    void oreFromProgramme()
    {
        QFETCH(QByteArray, membri);
        QFETCH(QString, primele);
        QFETCH(int, numar);
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program(obj(membri.constData()))));
        const QList<OraClopotel> ore = f.s().ore();
        QCOMPARE(ore.size(), numar);
        // Comparing only the beginning lets a row list just the lessons its setting affects; the
        // count above covers the length of the day.
        QVERIFY2(oreText(ore).startsWith(primele), qPrintable(oreText(ore)));
    }

    void minuteReadsOnlyHoursAndMinutes_data()
    {
        QTest::addColumn<QString>("text");
        // A minute counts from midnight, so 8:05 is 8 * 60 + 5 = 485 and readable times run from 0
        // to 1439. That leaves -1 free to mean that the text was not a time.
        QTest::addColumn<int>("minut");   // -1: none
        QTest::newRow("H:MM") << u"8:05"_s << 485;
        QTest::newRow("HH:MM") << u"08:05"_s << 485;
        QTest::newRow("blanks around") << u" 9:00 "_s << 540;
        QTest::newRow("23:59") << u"23:59"_s << 1439;
        QTest::newRow("hour 24") << u"24:00"_s << -1;
        QTest::newRow("minute 60") << u"9:60"_s << -1;
        QTest::newRow("no colon") << u"905"_s << -1;
        QTest::newRow("a dot") << u"9.05"_s << -1;
        // Minutes need both digits, so 9:5 is not taken for 9:05 or 9:50. This reader is stricter
        // than the one for a programme's start, which accepts a bare "8".
        QTest::newRow("one minute digit") << u"9:5"_s << -1;
        QTest::newRow("three hour digits") << u"123:00"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void minuteReadsOnlyHoursAndMinutes()
    {
        QFETCH(QString, text);
        QFETCH(int, minut);
        QCOMPARE(ClopotelService::_minute(text).value_or(-1), minut);
    }

    void formats()
    {
        QCOMPARE(ClopotelService::hhmm(485), u"08:05"_s);
        QCOMPARE(ClopotelService::hhmm(0), u"00:00"_s);
        QCOMPARE(ClopotelService::zi(QDate(2025, 3, 5)), u"2025-03-05"_s);
        QCOMPARE(ClopotelService::_int(QJsonValue(u"12"_s), 3), 12);
        // Text with a number at its front is not cut down to that number: "1x" gives the fallback
        // 3, not 1.
        QCOMPARE(ClopotelService::_int(QJsonValue(u"1x"_s), 3), 3);
        QCOMPARE(ClopotelService::_int(QJsonValue(), 3), 3);
        // Both kinds of separator are cut, whatever system the test runs on, because a stored path
        // may use either.
        QCOMPARE(ClopotelService::numeFisier(uR"(C:\Muzica\01 - Aria.mp3)"_s), u"01 - Aria.mp3"_s);
        QCOMPARE(ClopotelService::numeFisier(u"/home/u/muzica/b.mp3"_s), u"b.mp3"_s);
    }

    // A correction moves one end of one lesson and leaves all the others where the programme put
    // them; later lessons are not shifted along.
    void correctionsReplaceOneTimeOnly()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()));
        // In the keys, o2s is the start of lesson 2 and o1f the end of lesson 1. 25:00 is no time
        // of day, so that entry is ignored while the valid one beside it still applies: lesson 1
        // ends at 08:45 and lesson 2 stays at 09:00.
        f.s().setari.corecturi = {{u"o2s"_s, u"25:00"_s}, {u"o1f"_s, u"8:45"_s}};
        QVERIFY(oreText(f.s().ore()).startsWith(u"08:00-08:45 09:00-09:50"_s));
        // Lesson 2 now starts at 09:05 but still ends at 09:50, so it becomes shorter, and lesson
        // 3 keeps its 10:00.
        f.s().setari.corecturi = {{u"o2s"_s, u"9:05"_s}};
        QVERIFY(oreText(f.s().ore()).startsWith(u"08:00-08:50 09:05-09:50 10:00-10:50"_s));
    }

    void variantFallsBackToTheMainSeat()
    {
        ClopotelFixtura f;
        QJsonObject sediu2 = ClopotelFixtura::program(obj(R"({"schimb":2,"ora_start":"13:00"})"));
        QJsonObject sat = ClopotelFixtura::program(obj(R"({"structura":"  Sat ","ora_start":"8:30"})"));
        // The order is mixed on purpose and the main seat's first shift appears twice. The
        // variants must still come out with the main seat first, the repeat merged and the blanks
        // around "Sat" trimmed.
        f.calendar(QJsonArray{sat, ClopotelFixtura::program(), sediu2, ClopotelFixtura::program()});
        QCOMPARE(f.s().variante(),
                 (QList<VariantaClopotel>{{QString(), 1}, {QString(), 2}, {u"Sat"_s, 1}}));

        f.s().setari.structura = u"Sat"_s;
        QCOMPARE(f.s().ore().first().start, 8 * 60 + 30);
        // The fallback changes the seat but keeps the shift: "Deal" with shift 1 gets the main
        // seat's 08:00 here, and with shift 2 its 13:00 below.
        f.s().setari.structura = u"Deal"_s;    // no programme of its own
        QCOMPARE(f.s().ore().first().start, 8 * 60);
        f.s().setari.schimb = 2;
        QCOMPARE(f.s().ore().first().start, 13 * 60);
        // No seat has a third shift, so there is nothing to fall back to. No programme is chosen,
        // the lesson list is empty rather than borrowed from another shift, and the missing
        // programme becomes the reason for silence.
        f.s().setari.schimb = 3;
        QVERIFY(!f.s().programAles());
        QVERIFY(f.s().ore().isEmpty());
        QCOMPARE(f.s().motivFaraSunet(QDate(2025, 3, 5)).value_or(QString()), u"lipsește programul școlii"_s);
    }

    void silenceReasons_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QString>("nuSuna");
        QTest::addColumn<QString>("motiv");   // empty: it rings
        QTest::newRow("a school day") << QDate(2025, 3, 5) << QString() << QString();
        QTest::newRow("Saturday") << QDate(2025, 3, 8) << QString() << u"weekend"_s;
        // Two reasons hold on this day, and the weekend is named before the stop made by hand.
        QTest::newRow("Saturday stopped by hand") << QDate(2025, 3, 8) << u"2025-03-08"_s << u"weekend"_s;
        QTest::newRow("stopped for today") << QDate(2025, 3, 5) << u"2025-03-05"_s << u"oprit pentru azi"_s;
        // The stop is a stored date, not a switch: it silences only the day equal to it, so no one
        // has to clear it on the next morning.
        QTest::newRow("stopped another day") << QDate(2025, 3, 6) << u"2025-03-05"_s << QString();
        QTest::newRow("free day without reason") << QDate(2025, 3, 10) << QString() << u"zi liberă"_s;
        // 12 March is covered by two free-day entries, and the first one in the list gives its
        // reason. It is also the last day of its range, which shows that the stop date is
        // included.
        QTest::newRow("free day with reason") << QDate(2025, 3, 12) << QString() << u"zi liberă — Ziua școlii"_s;
        // 16 April falls between the module ending on 11 April and the one starting on 22 April.
        // The third module has no start and must be left out; if it counted as open at the front,
        // it would cover this day.
        QTest::newRow("outside every module") << QDate(2025, 4, 16) << QString() << u"vacanță"_s;
        QTest::newRow("no lessons in the timetable") << QDate(2025, 3, 7) << QString()
                                                     << u"nu sunt ore în orar în această zi"_s;
    }
    void silenceReasons()
    {
        QFETCH(QDate, zi);
        QFETCH(QString, nuSuna);
        QFETCH(QString, motiv);
        ClopotelFixtura f;
        const QJsonArray module{obj(R"({"start":"2025-02-01","stop":"2025-04-11"})"),
                                obj(R"({"start":"2025-04-22","stop":"2025-06-20"})"),
                                obj(R"({"start":"","stop":"2025-12-31"})")};
        const QJsonArray libere{obj(R"({"start":"2025-03-10","stop":"2025-03-10","motiv":""})"),
                                obj(R"({"start":"2025-03-11","stop":"2025-03-12","motiv":"Ziua școlii"})"),
                                obj(R"({"start":"2025-03-12","stop":"2025-03-12","motiv":"a doua"})")};
        QJsonArray intervale;
        for (int d = 1; d <= 4; ++d)
            intervale.append(ClopotelFixtura::interval(d, "08:00", "13:00"));
        // Friday has an entry, but one without a start, so it gives no usable span. Since the
        // other weekdays do have lessons, 7 March counts as a day without lessons instead of
        // ringing the full programme.
        intervale.append(ClopotelFixtura::interval(5, "", "13:00"));
        f.calendar(unu(ClopotelFixtura::program()), intervale, module, libere);
        f.s().setari.nuSunaData = nuSuna;
        QCOMPARE(f.s().motivFaraSunet(zi).value_or(QString()), motiv);
        // The reason and the event list must agree for each row: a day has no events exactly when
        // a reason is given.
        QCOMPARE(f.s().evenimente(zi).isEmpty(), !motiv.isEmpty());
    }

    // With no modules there is no holiday to fall into, so a Wednesday in August rings. With no
    // day intervals there is no timetable either, and its absence does not silence the day.
    void emptyModulesMeanEveryWeekdayIsASchoolDay()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()));
        QVERIFY(!f.s().motivFaraSunet(QDate(2025, 8, 13)));
        QVERIFY(!f.s().areOrar());
    }

    void warnings_data()
    {
        QTest::addColumn<int>("pauza");
        QTest::addColumn<int>("avertizare");
        QTest::addColumn<bool>("primaOra");
        QTest::addColumn<QStringList>("avertizari");
        QTest::newRow("before every lesson but the first")
            << 10 << 2 << false << QStringList{u"08:58 avertizare Avertizare — ora 2 începe în 2 min"_s, u"09:58"_s};
        QTest::newRow("before the first too")
            << 10 << 2 << true << QStringList{u"07:58 avertizare Avertizare — ora 1 începe în 2 min"_s, u"08:58"_s};
        // A warning is given only when the break is longer than the lead. With both at 2 minutes
        // it would fall on the very moment the previous lesson ends, so only lesson 1, which has
        // no break before it, is announced.
        QTest::newRow("break no longer than the lead") << 2 << 2 << true
                                                       << QStringList{u"07:58 avertizare Avertizare — ora 1 începe în 2 min"_s};
        QTest::newRow("no warning") << 10 << 0 << true << QStringList{};
    }
    void warnings()
    {
        QFETCH(int, pauza);
        QFETCH(int, avertizare);
        QFETCH(bool, primaOra);
        QFETCH(QStringList, avertizari);
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program(QJsonObject{{u"pauza_min"_s, pauza}, {u"nr_ore_max"_s, 4}})));
        f.s().setari.avertizareMin = avertizare;
        f.s().setari.avertizarePrimaOra = primaOra;
        QStringList gasite;
        // The kind is the second word of an event's text, and the blanks around it keep the lesson
        // and break events out.
        for (const QString &e : evenimenteText(f.s().evenimente(QDate(2025, 3, 5))))
            if (e.contains(u" avertizare "_s))
                gasite.append(e);
        // Four lessons give four warnings, or three when the first is not announced; with a break
        // of 10 and a lead of 2 the rows expect 3 and 4. The last branch, 1, is for the row with
        // equal break and lead, where primaOra is set. A mismatch ends the test here, before the
        // loop below indexes into the list.
        QCOMPARE(gasite.size(), avertizari.isEmpty() ? 0 : (pauza > avertizare ? 4 - (primaOra ? 0 : 1) : 1));
        for (int i = 0; i < avertizari.size(); ++i)
            QVERIFY2(gasite.at(i).startsWith(avertizari.at(i)), qPrintable(gasite.join(u" | "_s)));
    }

    void daySpanKeepsTheLessonsInsideIt()
    {
        ClopotelFixtura f;
        // Wednesday's two readable entries merge into one span, from the earliest start, 09:00, to
        // the latest stop, 12:00. The third has an unreadable stop and is dropped whole; keeping
        // its start would pull the span back to 07:00.
        f.calendar(unu(ClopotelFixtura::program()),
                   QJsonArray{ClopotelFixtura::interval(3, "10:00", "12:00"), ClopotelFixtura::interval(3, "09:00", "11:00"),
                              ClopotelFixtura::interval(3, "07:00", "ora"), ClopotelFixtura::interval(4, "12:00", "09:00")});
        f.s().setari.avertizareMin = 0;
        QCOMPARE(f.s().intervalZi(3), (IntervalZiClopotel{9 * 60, 12 * 60}));
        QVERIFY(!f.s().intervalZi(4));   // start not before stop
        const QStringList zi = evenimenteText(f.s().evenimente(QDate(2025, 3, 5)));
        // Lessons outside the span are left out but the others are not renumbered: the day opens
        // with lesson 2. As it comes first, its text does not speak of a break ending.
        QCOMPARE(zi.first(), u"09:00 ora Începe ora 2"_s);
        QCOMPARE(zi.at(1), u"09:50 pauza Începe pauza după ora 2"_s);
        QCOMPARE(zi.at(2), u"10:00 ora Sfârșitul pauzei — începe ora 3"_s);
        // Lesson 4 ends at 11:50, inside the span, while lesson 5 would run from 12:00 to 12:50
        // and is left out. Lesson 4 therefore counts as the last of the day and its end announces
        // no break. Three lessons with two events each make the 6 below.
        QCOMPARE(zi.last(), u"11:50 pauza Sfârșitul ultimei ore"_s);
        QCOMPARE(zi.size(), 6);
    }

    // "Sat" has neither a programme nor intervals here, and both come from the main seat, just as
    // with the choice of a programme.
    void structureIntervalsFallBackToTheMainSeat()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()), QJsonArray{ClopotelFixtura::interval(3, "08:00", "10:00")});
        f.s().setari.structura = u"Sat"_s;
        QVERIFY(f.s().areOrar());
        QCOMPARE(f.s().intervalZi(3), (IntervalZiClopotel{8 * 60, 10 * 60}));
    }

    void nextEvent()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program(obj(R"({"nr_ore_max":4})"))), {},
                   QJsonArray{obj(R"({"start":"2025-02-01","stop":"2025-03-07"})"),
                              obj(R"({"start":"2025-03-24","stop":"2025-06-20"})")});
        f.s().setari.avertizareMin = 0;
        // One second before the end of lesson 1, so the 08:50 event is still ahead.
        f.la(8, 49, 59);
        auto next = f.s().urmatorul();
        QVERIFY(next);
        QCOMPARE(next->moment, QDateTime(QDate(2025, 3, 5), QTime(8, 50)));
        QCOMPARE(next->text, u"Începe pauza după ora 1"_s);
        f.la(8, 50, 0);   // an event at this very moment is not the next one
        QCOMPARE(f.s().urmatorul()->moment.time(), QTime(9, 0));

        // Friday 7 March after its last bell: the next module starts on 24 March, 17 days on.
        f.ziua(QDate(2025, 3, 7));
        // Four lessons end at 11:50, so at noon Friday has nothing left to ring.
        f.la(12, 0);
        // The search for a next event has a limit: 17 days ahead is too far and gives nothing,
        // while from 10 March the same bell is 14 days away and is found.
        QVERIFY(!f.s().urmatorul());
        f.ziua(QDate(2025, 3, 10));
        QCOMPARE(f.s().urmatorul()->moment, QDateTime(QDate(2025, 3, 24), QTime(8, 0)));
    }

    void nextEventAfterFridayIsMonday()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()));
        f.ziua(QDate(2025, 3, 7));
        // Seven lessons and six breaks of 10 minutes end at 14:50, so the day is over and the
        // search must step across the weekend.
        f.la(16, 0);
        QCOMPARE(f.s().urmatorul()->moment, QDateTime(QDate(2025, 3, 10), QTime(8, 0)));
    }

    // The record is read into a second service, so equal JSON can only come from the record itself
    // and not from values left in memory.
    void settingsRoundTrip()
    {
        ClopotelFixtura f;
        ClopotelSetari &s = f.s().setari;
        s.activ = true;
        s.structura = u"Sat"_s;
        s.schimb = 2;
        s.sunetOra = u"fisier:/x/y.mp3"_s;
        s.avertizareMin = 0;
        s.volum = 0.4;
        s.corecturi = {{u"o1s"_s, u"8:05"_s}};
        s.muzicaRedate = {u"a.mp3"_s};
        s.muzicaVolum = 0.3;
        const QJsonObject json = f.s()._laJson();
        // The count is tied to the number of stored members; adding or removing a setting means
        // changing it here too.
        QCOMPARE(json.size(), 18);
        QVERIFY(json.value(u"volum"_s).isDouble());
        ClopotelFixtura g;
        g.s()._dinJson(json);
        QCOMPARE(g.s()._laJson(), json);
    }

    // The stored texts keep the records' own member order, the volumes written as reals.
    void storedTextsKeepTheirOrder()
    {
        ClopotelFixtura f;
        // A whole number is the telling case: QJsonDocument would write it as 1 and put the
        // members in alphabetical order. That is why the stored text itself is examined below, not
        // a parsed copy of it.
        f.s().setari.volum = 1.0;
        awaitVoid(f.s().salveaza());
        const QString setari = f.store->value(ClopotelService::kCheieSetari).toString();
        QVERIFY2(setari.startsWith(u"{\"activ\":false,\"structura\":\"\",\"schimb\":1,\"sunet_ora\":"_s), qPrintable(setari));
        QVERIFY2(setari.contains(u"\"volum\":1.0,\"nu_suna_data\""_s), qPrintable(setari));
        QVERIFY2(setari.endsWith(u"\"muzica_amestecat\":false,\"muzica_redate\":[]}"_s), qPrintable(setari));
        QVERIFY(setari.contains(u"\"muzica_volum\":0.6,"_s));
        // refa puts a new service over the same store, so what it knows after initializeaza was
        // read from the stored text.
        f.refa();
        awaitVoid(f.s().initializeaza());
        QCOMPARE(f.s().setari.volum, 1.0);
        QCOMPARE(f.s().setari.muzicaVolum, 0.6);

        // The lists not given are stored as empty ones, and the stamp is the fixture's clock at
        // the time of saving.
        f.calendar(unu(ClopotelFixtura::program()));
        const QString calendar = f.store->value(ClopotelService::kCheieCalendar).toString();
        QVERIFY2(calendar.startsWith(u"{\"program\":[{"_s), qPrintable(calendar));
        QVERIFY2(calendar.endsWith(u"\"zile_libere\":[],\"interval_zile\":[],\"actualizat_la\":\"05.03.2025 07:00\"}"_s),
                 qPrintable(calendar));
    }

    // A member of the wrong kind keeps its default; the members after it are still read.
    void faultyMemberKeepsItsDefault_data()
    {
        QTest::addColumn<QByteArray>("stocat");
        QTest::addColumn<int>("schimb");
        QTest::addColumn<double>("volum");
        // Each row also carries a good muzica_ultima, which shows that reading went on after the
        // faulty member. The numbers at the end are the expected shift and volume: the default (1
        // and 1.0) where the member is faulty or absent, the given value otherwise.
        QTest::newRow("shift as text") << QByteArray(R"({"schimb":"doi","volum":0.5,"muzica_ultima":"b.mp3"})") << 1
                                       << 0.5;
        // 1e20 is a valid JSON number but does not fit an int, so it is treated like a wrong kind
        // and not cut to some other shift.
        QTest::newRow("shift past an integer") << QByteArray(R"({"schimb":1e20,"volum":0.5,"muzica_ultima":"b.mp3"})")
                                               << 1 << 0.5;
        QTest::newRow("volume as text") << QByteArray(R"({"volum":"tare","schimb":2,"muzica_ultima":"b.mp3"})") << 2
                                        << 1.0;
        // The 805 is a number where a text is needed, and the corrections stay empty.
        QTest::newRow("corrections not texts")
            << QByteArray(R"({"corecturi":{"o1s":805},"schimb":2,"muzica_ultima":"b.mp3"})") << 2 << 1.0;
        QTest::newRow("played list not a list")
            << QByteArray(R"({"muzica_redate":"a.mp3","schimb":2,"volum":0.25,"muzica_ultima":"b.mp3"})") << 2 << 0.25;
    }
    void faultyMemberKeepsItsDefault()
    {
        QFETCH(QByteArray, stocat);
        QFETCH(int, schimb);
        QFETCH(double, volum);
        ClopotelFixtura f;
        f.s()._dinJson(obj(stocat.constData()));
        // Untouched settings supply the expected default, so this check need not repeat the
        // sound's name.
        const ClopotelSetari implicit;
        const ClopotelSetari &s = f.s().setari;
        QCOMPARE(s.muzicaUltima, u"b.mp3"_s);
        QCOMPARE(s.schimb, schimb);
        QCOMPARE(s.volum, volum);
        QVERIFY(s.corecturi.isEmpty());
        QVERIFY(s.muzicaRedate.isEmpty());
        QCOMPARE(s.sunetOra, implicit.sunetOra);
    }

    void storedRecordsAreReadEachOnItsOwn()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()));
        // Text that is no JSON at all costs only the settings, which stay at their defaults;
        // initializeaza neither fails nor skips the calendar.
        f.store->setValue(ClopotelService::kCheieSetari, u"{nu e json"_s);
        f.refa();
        awaitVoid(f.s().initializeaza());
        QCOMPARE(f.s().program().size(), 1);   // the calendar is read despite the settings
        QVERIFY(!f.s().setari.activ);

        // Here both records parse but hold wrong members. The volume and the null sound keep their
        // defaults while activ is taken, and the calendar's module, a text instead of a list,
        // becomes an empty list beside a programme that is kept.
        f.store->setValue(ClopotelService::kCheieSetari, QString::fromUtf8(R"({"volum":"x","activ":true,"sunet_ora":null})"));
        f.store->setValue(ClopotelService::kCheieCalendar,
                          QString::fromUtf8(R"({"program":[{"ora_start":"9:00"}],"module":"x","actualizat_la":"01.03.2025 10:00"})"));
        f.refa();
        awaitVoid(f.s().initializeaza());
        QVERIFY(f.s().setari.activ);
        QCOMPARE(f.s().setari.volum, 1.0);
        QCOMPARE(f.s().setari.sunetOra, u"clopotel_clasic.wav"_s);
        QCOMPARE(f.s().program().size(), 1);
        QVERIFY(f.s().module().isEmpty());
        QCOMPARE(f.s().actualizatLa(), u"01.03.2025 10:00"_s);
    }

    // A reply is taken whole or not at all. It has to be checked completely before anything is
    // assigned, stored or announced, or a fault found late would leave half of a new calendar in
    // place.
    void faultyReplyChangesNothing()
    {
        ClopotelFixtura f;
        f.calendar(unu(ClopotelFixtura::program()), {}, QJsonArray{obj(R"({"start":"2025-01-01","stop":"2025-12-31"})")});
        const QString stocat = f.store->value(ClopotelService::kCheieCalendar).toString();
        const QString stamp = f.s().actualizatLa();
        QCOMPARE(stamp, u"05.03.2025 07:00"_s);
        // The spy is created after the first calendar is in, so its count starts at 0 and covers
        // only the replies below.
        QSignalSpy schimbat(&f.s(), &ClopotelService::schimbat);
        // Moving the clock from 07:00 to 09:00 makes a stamp written by the refused reply visible.
        f.la(9, 0);
        // The empty program and module lists are acceptable on their own; only the 1 among the
        // free days is wrong. Finding one programme and one module afterwards proves that the good
        // lists were not applied before the bad one was met.
        const QJsonObject rau = obj(R"({"program":[],"module":[],"zile_libere":[1],"interval_zile":[]})");
        QVERIFY_THROWS_EXCEPTION(AppError, awaitVoid(f.s().actualizeazaCalendar(rau)));
        QCOMPARE(f.s().program().size(), 1);
        QCOMPARE(f.s().module().size(), 1);
        QCOMPARE(f.s().actualizatLa(), stamp);
        QCOMPARE(f.store->value(ClopotelService::kCheieCalendar).toString(), stocat);
        QCOMPARE(schimbat.size(), 0);

        // A missing list is an empty one.
        awaitVoid(f.s().actualizeazaCalendar(obj(R"({"program":[{"ora_start":"9:00"}]})")));
        QVERIFY(f.s().module().isEmpty());
        // The accepted reply carries the new time, and the one signal counted below belongs to it,
        // not to the refused one.
        QCOMPARE(f.s().actualizatLa(), u"05.03.2025 09:00"_s);
        QCOMPARE(schimbat.size(), 1);
    }
};

// This main creates a core application without a GUI, which gives the tests an event loop. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstClopotelProgram)
#include "tst_clopotel_program.moc"
