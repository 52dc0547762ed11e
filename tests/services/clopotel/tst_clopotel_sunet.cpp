/*
 * Checks when a bell service rings and how it plays music in the breaks, using players that record
 * their calls and a clock set by hand. The usual path is to load a programme, switch the bell on
 * by saving, move the clock, call _tic and then look at what reached the bell player and the music
 * player. A break bell's end has to be signalled with finish, and the event loop has to run for a
 * moment, before the music that follows it can start. The service keeps state between ticks, such
 * as the moment it was switched on, the events already rung, and the current track, so the order
 * of clock changes, saves and ticks decides each result.
 */
#include "clopotel_fixtura.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lessons of 50 minutes from 08:00 with 10-minute breaks, a long break after lesson 3.
ClopotelFixtura *pregatit(ClopotelFixtura &f)
{
    // The long break puts lesson 4 at 11:10 instead of 11:00; the first three lessons start at
    // 08:00, 09:00 and 10:00.
    f.calendar(QJsonArray{ClopotelFixtura::program(test_fixture::obj(R"({"pauza_mare_dupa_ora":3,"pauza_mare_min":20})"))});
    // Without warnings, the bells counted in the tests are only the starts and ends of lessons, 14
    // on a full day.
    f.s().setari.avertizareMin = 0;
    return &f;
}

// Saving is what switches the bell on, and the service notes the clock at that moment. Set the
// clock before this call, since events that lie too far before it will not ring.
void porneste(ClopotelFixtura &f)
{
    f.s().setari.activ = true;
    awaitVoid(f.s().salveaza());
}

// Lets queued continuations (a track's end, the fixture's 20 ms wait for a bell's end) run.
[[nodiscard]] bool lasaSaRuleze()
{
    // Marked nodiscard so that the result is checked: callers wrap it in QVERIFY, and a wait that
    // fails then ends the test instead of passing unseen.
    return test_fixture::dupaPauza(std::chrono::milliseconds(20));
}

} // namespace

// Each test owns its fixture, so the counts of played sounds and stops start fresh, also for each
// row of a table.
class TstClopotelSunet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When the bell was switched on, and when the tick comes, decide whether 08:00 rings.
    void tickWindow_data()
    {
        QTest::addColumn<QTime>("pornit");
        QTest::addColumn<QTime>("tic");
        QTest::addColumn<bool>("suna");
        QTest::newRow("on at 07:59:59, tick at 08:00:00") << QTime(7, 59, 59) << QTime(8, 0, 0) << true;
        // An event may lie up to 2 seconds before the moment of switching on and still ring; at 3
        // seconds it counts as past.
        QTest::newRow("on at 08:00:02, within the grace") << QTime(8, 0, 2) << QTime(8, 0, 2) << true;
        QTest::newRow("on at 08:00:03") << QTime(8, 0, 3) << QTime(8, 0, 3) << false;
        // This is the second limit, measured from the event to the tick: 89 seconds late still
        // rings, as after a short sleep of the machine, and 90 seconds late does not.
        QTest::newRow("woke at 08:01:29") << QTime(7, 0) << QTime(8, 1, 29) << true;
        QTest::newRow("woke at 08:01:30") << QTime(7, 0) << QTime(8, 1, 30) << false;
        QTest::newRow("a second early") << QTime(7, 0) << QTime(7, 59, 59) << false;
    }
    void tickWindow()
    {
        QFETCH(QTime, pornit);
        QFETCH(QTime, tic);
        QFETCH(bool, suna);
        ClopotelFixtura f;
        pregatit(f);
        // The clock must stand at this time before porneste, because saving records it as the
        // start moment; the tick's time is set only afterwards.
        f.acum.setTime(pornit);
        porneste(f);
        f.acum.setTime(tic);
        f.s()._tic();
        QCOMPARE(f.clopotel->played.size(), suna ? 1 : 0);
        QCOMPARE(f.s().ultimulSunet(), suna ? u"08:00 — Începe ora 1"_s : QString());
        // first() must not be called on an empty list, so the sound is checked only in the rows
        // that ring.
        if (suna)
            QCOMPARE(f.clopotel->played.first(), u"res::/assets/sounds/clopotel_clasic.wav"_s);
    }

    void startedWithTheBellOnDoesNotRingThePast()
    {
        ClopotelFixtura f;
        pregatit(f);
        porneste(f);
        // 30 seconds after the 08:00 event a tick alone would still be in time, as 30 is less than
        // 90. The restart moves the start moment to 08:00:30, which puts the event beyond the
        // 2-second grace, so it stays silent.
        f.la(8, 0, 30);
        f.refa();
        awaitVoid(f.s().initializeaza());
        QVERIFY(f.s().ticPornit());
        // The start moment is not stored: a new service takes the time of its own initialization.
        QCOMPARE(f.s().pornitLa(), f.acum);
        f.s()._tic();
        QVERIFY(f.clopotel->played.isEmpty());
        // The next event lies after the restart and rings as usual, with the break's sound.
        f.la(8, 50, 0);
        f.s()._tic();
        QCOMPARE(f.clopotel->played, QStringList{u"res::/assets/sounds/carillon.wav"_s});
    }

    void eachEventRingsOnceADay()
    {
        ClopotelFixtura f;
        pregatit(f);
        porneste(f);
        f.la(8, 0, 0);
        f.s()._tic();
        f.la(8, 0, 1);
        f.s()._tic();
        porneste(f);   // saving again neither repeats nor suppresses
        // One minute late is still inside the 90-second window, so only the service's memory of
        // rung events keeps this tick quiet.
        f.la(8, 1, 0);
        f.s()._tic();
        QCOMPARE(f.clopotel->played.size(), 1);
        f.la(8, 50, 10);
        f.s()._tic();
        QCOMPARE(f.clopotel->played.size(), 2);
        // The memory holds day and event together, so 08:00 on the next day is a new event. The
        // three bells are 08:00, 08:50 and 08:00 again.
        f.ziua(QDate(2025, 3, 6));
        f.la(8, 0, 5);
        f.s()._tic();
        QCOMPARE(f.clopotel->played.size(), 3);
    }

    void stoppedForTodayOnly()
    {
        ClopotelFixtura f;
        pregatit(f);
        porneste(f);
        // The field is changed without saving, and the next tick already respects it.
        f.s().setari.nuSunaData = u"2025-03-05"_s;
        f.la(8, 0);
        f.s()._tic();
        QVERIFY(f.clopotel->played.isEmpty());
        // Only the date moves; the time stays 08:00 and the stop still names 5 March, so it no
        // longer applies.
        f.ziua(QDate(2025, 3, 6));
        f.s()._tic();
        QCOMPARE(f.clopotel->played.size(), 1);
    }

    // The memory of rung events must not grow without end in a program that runs for weeks. At 500
    // entries it is emptied before the next one goes in, and the test shows that this neither
    // loses nor repeats a bell.
    void keysAreForgottenPast500()
    {
        ClopotelFixtura f;
        pregatit(f);
        f.la(6, 0);
        porneste(f);
        int sunate = 0;
        bool golit = false;
        // Weekends give no events, and a weekday gives 14. After 35 school days 490 have rung, so
        // the 501st is the 11th event of the 36th school day, 23 April, well before the end of the
        // loop.
        for (QDate zi(2025, 3, 5); zi < QDate(2025, 5, 1) && !golit; zi = zi.addDays(1)) {
            f.ziua(zi);
            for (const EvenimentClopotel &e : f.s().evenimente(zi)) {
                // Five seconds after the event is inside the window, and the events are at least
                // 10 minutes apart, so a tick has just one to ring.
                f.acum.setTime(QTime(e.minut / 60, e.minut % 60, 5));
                const int inainte = f.s().evenimenteSunateCount();
                f.s()._tic();
                ++sunate;
                // A count that falls marks the clearing: from 500 to 1, the one being the event
                // just rung.
                if (f.s().evenimenteSunateCount() < inainte) {
                    QCOMPARE(inainte, 500);
                    QCOMPARE(f.s().evenimenteSunateCount(), 1);
                    golit = true;
                    break;
                }
            }
        }
        QVERIFY(golit);
        // As many bells as ticks means that each event rang once, including the one that caused
        // the clearing.
        QCOMPARE(sunate, 501);
        QCOMPARE(f.clopotel->played.size(), 501);
    }

    void soundValues_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("sunet");   // empty: the setting of the kind
        QTest::addColumn<QString>("redat");
        QTest::newRow("lesson") << u"ora"_s << QString() << u"res::/assets/sounds/clopotel_clasic.wav"_s;
        QTest::newRow("break") << u"pauza"_s << QString() << u"res::/assets/sounds/carillon.wav"_s;
        QTest::newRow("warning") << u"avertizare"_s << QString() << u"res::/assets/sounds/avertizare.wav"_s;
        // A bare name given by the caller wins over the setting of the kind and is looked up among
        // the bundled sounds.
        QTest::newRow("given") << u"ora"_s << u"gong.wav"_s << u"res::/assets/sounds/gong.wav"_s;
        // A chosen file may be deleted or moved later. A lesson bell then still sounds, with
        // clopotel_clasic.wav in its place.
        QTest::newRow("file gone") << u"ora"_s << u"fisier:/nu/exista.mp3"_s << u"res::/assets/sounds/clopotel_clasic.wav"_s;
    }
    void soundValues()
    {
        QFETCH(QString, tip);
        QFETCH(QString, sunet);
        QFETCH(QString, redat);
        ClopotelFixtura f;
        f.s().setari.volum = 0.7;
        // nullopt leaves the choice to the setting for this kind, which is how a row with an empty
        // sound is tested.
        awaitVoid(f.s().suna(tip, sunet.isEmpty() ? std::nullopt : std::optional(sunet)));
        QCOMPARE(f.clopotel->played, QStringList{redat});
        QCOMPARE(f.clopotel->volumes.last(), 0.7);
        // Whatever the player was doing is stopped before the new sound, so at least one stop is
        // recorded even for the first bell.
        QVERIFY(f.clopotel->stops >= 1);
    }

    void ownSoundFileAndFailureGoToTheConsole()
    {
        ClopotelFixtura f;
        const QString path = f.fisier(u"clopotel/sunet.mp3"_s);
        awaitVoid(f.s().suna(u"ora"_s, u"fisier:"_s + path));
        QCOMPARE(f.clopotel->played.last(), u"file:"_s + path);
        f.clopotel->failNextWith = u"fără ieșire audio"_s;
        // The expected warning has to be announced before the call; Qt Test fails the test if it
        // does not come. A playback failure ends in the log and does not reach the caller, or
        // awaitVoid would not return normally here.
        QTest::ignoreMessage(QtWarningMsg, "Clopoțel: nu am putut reda sunetul: fără ieșire audio");
        awaitVoid(f.s().suna(u"ora"_s));
    }

    void onAndOffHoldAndReleaseKeepAwake()
    {
        ClopotelFixtura f;
        pregatit(f);
        porneste(f);
        QVERIFY(f.s().ticPornit());
        QVERIFY(f.treaz->held);
        const auto pornitLa = f.s().pornitLa();
        // The clock moves so that a start moment taken afresh by the second save would differ from
        // the first.
        f.la(7, 30);
        porneste(f);
        QCOMPARE(f.s().pornitLa(), pornitLa);   // saving while on keeps the start moment
        f.s().setari.activ = false;
        awaitVoid(f.s().salveaza());
        QVERIFY(!f.s().ticPornit());
        QVERIFY(!f.s().pornitLa());
        QVERIFY(!f.treaz->held);
        f.la(8, 0);
        // A tick that arrives after switching off finds 08:00 due but rings nothing, so silence
        // does not depend only on the timer being stopped.
        f.s()._tic();
        QVERIFY(f.clopotel->played.isEmpty());
    }

    void switchingOffLeavesTheBreakMusicPlaying()
    {
        ClopotelFixtura f;
        pregatit(f);
        f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.fisier(u"clopotel/muzica/b.mp3"_s);
        f.s().setari.muzicaActiv = true;
        porneste(f);
        f.la(8, 50, 0);
        f.s()._tic();
        // The music is tied to the end of the bell, so the test ends the bell itself and then lets
        // the continuation run.
        f.clopotel->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.s().melodieCurenta(), u"a.mp3"_s);
        QVERIFY(f.s().muzicaContinua());
        // The count is kept because earlier steps may have stopped the player already; only an
        // added stop would show that switching off touched the music.
        const int stops = f.muzica->stops;
        f.s().setari.activ = false;
        awaitVoid(f.s().salveaza());
        QVERIFY(f.s().muzicaContinua());
        QVERIFY(f.muzica->playing);
        QCOMPARE(f.muzica->stops, stops);
        f.muzica->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.muzica->played.size(), 2);   // the next track follows
        QCOMPARE(f.s().melodieCurenta(), u"b.mp3"_s);
        // The user's stop still ends the chain.
        awaitVoid(f.s().opresteMuzica());
        QVERIFY(!f.s().muzicaContinua());
        QVERIFY(f.s().melodieCurenta().isEmpty());
        // The end of a track may still be reported after a stop. It must not be taken as a cue for
        // the next one, so the number of tracks stays at 2.
        f.muzica->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.muzica->played.size(), 2);
    }

    void stopTheSoundStopsBoth()
    {
        ClopotelFixtura f;
        const QString a = f.fisier(u"clopotel/muzica/a.mp3"_s);
        QVERIFY(await(f.s().redaMelodia(a)));
        // Calling suna directly rings over the music without fading it; the fade belongs to the
        // bells that a tick rings. Both players are therefore busy when everything is stopped.
        awaitVoid(f.s().suna(u"ora"_s));
        const int stopsMuzica = f.muzica->stops;
        awaitVoid(f.s().opresteSunetul());
        QVERIFY(!f.clopotel->playing);
        QCOMPARE(f.muzica->stops, stopsMuzica + 1);
        QVERIFY(f.s().melodieCurenta().isEmpty());
        QVERIFY(f.pauze.isEmpty());   // at once, no fade
    }

    // ---- break music

    void tracksOfTheFolder()
    {
        ClopotelFixtura f;
        // The names cover the filter: an ending in capitals counts, while a hidden file and a text
        // file do not.
        for (const char16_t *nume : {u"b.MP3", u"A.wav", u".ascuns.mp3", u"note.txt", u"c.flac"})
            f.fisier(u"clopotel/muzica/"_s + QString::fromUtf16(nume));
        // A directory with a music ending must not be listed as a track.
        QDir().mkpath(f.dir.filePath(u"clopotel/muzica/x.mp3"_s));
        QStringList nume;
        for (const QString &p : await(f.s().melodii()))
            nume.append(ClopotelService::numeFisier(p));
        QCOMPARE(nume, (QStringList{u"A.wav"_s, u"b.MP3"_s, u"c.flac"_s}));

        f.s().setari.muzicaFolder = f.dir.filePath(u"lipsa"_s);
        QVERIFY(await(f.s().melodii()).isEmpty());
        QVERIFY(!QDir(f.s().setari.muzicaFolder).exists());   // a chosen folder is never made
    }

    void nextByName_data()
    {
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("urmatoarea");
        QTest::newRow("first time") << QString() << u"a.wav"_s;
        QTest::newRow("after a.wav") << u"a.wav"_s << u"b.MP3"_s;
        QTest::newRow("after the last, the first") << u"b.MP3"_s << u"a.wav"_s;
        // The last name is used as a position in the alphabet, not looked up, so a deleted file
        // does not send the order back to the start: a1.mp3 lies between a.wav and b.MP3, which
        // makes b.MP3 next.
        QTest::newRow("a name no longer there") << u"a1.mp3"_s << u"b.MP3"_s;
        QTest::newRow("past every name") << u"zz.mp3"_s << u"a.wav"_s;
    }
    void nextByName()
    {
        QFETCH(QString, ultima);
        QFETCH(QString, urmatoarea);
        ClopotelFixtura f;
        f.fisier(u"clopotel/muzica/a.wav"_s);
        f.fisier(u"clopotel/muzica/b.MP3"_s);
        f.s().setari.muzicaUltima = ultima;
        QVERIFY(await(f.s().redaUrmatoarea()));
        QCOMPARE(f.s().melodieCurenta(), urmatoarea);
        QCOMPARE(f.s().setari.muzicaUltima, urmatoarea);
        // The last track is saved as soon as it plays, so the order goes on from there after a
        // restart.
        QVERIFY(f.store->value(ClopotelService::kCheieSetari).toString().contains(urmatoarea));
    }

    void shuffledCycleHearsEachOnce()
    {
        ClopotelFixtura f;
        for (const char16_t *nume : {u"a.mp3", u"b.mp3", u"c.mp3"})
            f.fisier(u"clopotel/muzica/"_s + QString::fromUtf16(nume));
        awaitVoid(f.s().seteazaAmestecat(true));
        for (int ciclu = 0; ciclu < 4; ++ciclu) {
            QStringList auzite;
            for (int i = 0; i < 3; ++i) {
                const QString inainte = f.s().setari.muzicaUltima;
                QVERIFY(await(f.s().redaUrmatoarea()));
                // This also holds across the border of two cycles: the track that closes one cycle
                // may not open the next, although the list of heard tracks has started again.
                QVERIFY(f.s().melodieCurenta() != inainte);
                auzite.append(f.s().melodieCurenta());
            }
            // The order inside a cycle is random, so only the set of three names can be compared.
            auzite.sort();
            QCOMPARE(auzite, (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
        }
        // A name played from another folder does not count.
        f.s().setari.muzicaRedate = {u"altul.mp3"_s, u"a.mp3"_s};
        QVERIFY(await(f.s().redaUrmatoarea()));
        QVERIFY(!f.s().setari.muzicaRedate.contains(u"altul.mp3"_s));
        QVERIFY(f.s().melodieCurenta() != u"a.mp3"_s);

        awaitVoid(f.s().seteazaAmestecat(false));
        // Leaving shuffle forgets the cycle, and the next one starts with no track marked as
        // heard.
        QVERIFY(f.s().setari.muzicaRedate.isEmpty());
    }

    // With a single track the rule against playing the same one twice in a row has to give way, or
    // the second call would find nothing to play.
    void shuffledWithOneTrackRepeatsIt()
    {
        ClopotelFixtura f;
        f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.s().setari.muzicaAmestecat = true;
        QVERIFY(await(f.s().redaUrmatoarea()));
        QVERIFY(await(f.s().redaUrmatoarea()));
        QCOMPARE(f.muzica->played.size(), 2);
    }

    void whichBreaksGetMusic_data()
    {
        QTest::addColumn<bool>("doarPauzaMare");
        QTest::addColumn<int>("pauzaMareDupa");
        QTest::addColumn<QList<bool>>("dupaOra");   // after lessons 1 to 5
        QTest::newRow("every break but the day's last") << false << 3 << QList<bool>{true, true, true, true, false};
        QTest::newRow("long break only") << true << 3 << QList<bool>{false, false, true, false, false};
        QTest::newRow("long break only, there is none") << true << 0 << QList<bool>{false, false, false, false, false};
    }
    void whichBreaksGetMusic()
    {
        QFETCH(bool, doarPauzaMare);
        // The long break is made as long as an ordinary one, 10 minutes, so the lesson times are
        // the same in each row: lesson 5 ends at 12:50, exactly where Wednesday's span stops.
        QFETCH(int, pauzaMareDupa);
        QFETCH(QList<bool>, dupaOra);
        ClopotelFixtura f;
        // A 7-lesson programme whose Wednesday timetable ends with lesson 5.
        f.calendar(QJsonArray{ClopotelFixtura::program(QJsonObject{{u"pauza_mare_dupa_ora"_s, pauzaMareDupa},
                                                                   {u"pauza_mare_min"_s, 10}})},
                   QJsonArray{ClopotelFixtura::interval(3, "08:00", "12:50")});
        f.s().setari.muzicaActiv = true;
        f.s().setari.muzicaDoarPauzaMare = doarPauzaMare;
        const QList<OraClopotel> ore = f.s().ore();
        for (int n = 0; n < 5; ++n)
            QVERIFY2(f.s()._muzicaSeCuvine(ore.at(n).sfarsit) == dupaOra.at(n), qPrintable(QString::number(n + 1)));
        // Minute 487, or 08:07, is not the end of a lesson, so no break begins there.
        QVERIFY(!f.s()._muzicaSeCuvine(8 * 60 + 7));
        f.s().setari.muzicaActiv = false;
        QVERIFY(!f.s()._muzicaSeCuvine(ore.at(0).sfarsit));
    }

    void breakBellStartsMusicWhenItEnds()
    {
        // A wait of 5 seconds is far longer than the 20 ms pauses of the test, so any music heard
        // here was started by the bell's end and not by the wait running out.
        ClopotelFixtura f({.asteptareSfarsit = std::chrono::milliseconds(5000)});
        pregatit(f);
        f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.fisier(u"clopotel/muzica/b.mp3"_s);
        f.s().setari.muzicaActiv = true;
        porneste(f);
        f.la(8, 50, 1);
        f.s()._tic();
        QCOMPARE(f.clopotel->played, QStringList{u"res::/assets/sounds/carillon.wav"_s});
        QVERIFY(f.muzica->played.isEmpty());   // waits for the bell
        f.clopotel->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.s().melodieCurenta(), u"a.mp3"_s);
        f.muzica->finish();                     // one track after another through the break
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.s().melodieCurenta(), u"b.mp3"_s);

        // The next lesson's bell fades the track out, then rings.
        f.la(9, 0, 0);
        f.s()._tic();
        QVERIFY(lasaSaRuleze());
        // The fade takes ten steps of 150 ms, 1.5 seconds in all. The fixture records these waits
        // instead of sleeping through them, which is why 20 ms was enough above. The parentheses
        // build ten entries of 150; braces would make a list of two.
        QCOMPARE(f.pauze, QList<int>(10, 150));
        QList<int> procente;
        // The last 11 volumes are the ten steps of the fade and one that puts the volume back.
        // Starting from 0.6, each step takes off a tenth: 0.54, 0.48 and so on down to 0.
        for (double v : f.muzica->volumes.mid(f.muzica->volumes.size() - 11, 10))
            procente.append(qRound(v * 100));
        QCOMPARE(procente, (QList<int>{54, 48, 42, 36, 30, 24, 18, 12, 6, 0}));
        // The volume is restored after the stop, or the next track would start silent.
        QCOMPARE(f.muzica->volumes.last(), 0.6);
        QVERIFY(!f.muzica->playing);
        QVERIFY(f.s().melodieCurenta().isEmpty());
        QCOMPARE(f.clopotel->played.last(), u"res::/assets/sounds/clopotel_clasic.wav"_s);
        // The faded track's end must not continue the chain during the lesson.
        f.muzica->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.muzica->played.size(), 2);
    }

    void musicStartsAfterTheWaitAtTheLatest()
    {
        ClopotelFixtura f;   // a wait of 20 ms stands for the 15 s
        pregatit(f);
        f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.s().setari.muzicaActiv = true;
        porneste(f);
        f.la(8, 50, 0);
        f.s()._tic();
        // The bell is never finished here, so only the expired wait can start the track; this
        // macro keeps the event loop running until it does.
        QTRY_COMPARE(f.s().melodieCurenta(), u"a.mp3"_s);
    }

    void lessonBellDuringTheBreakBellStartsNoMusic()
    {
        ClopotelFixtura f({.asteptareSfarsit = std::chrono::milliseconds(5000)});
        // Without a break, lesson 1 ends at 08:50 and lesson 2 starts at 08:50, so one tick has
        // two events to ring.
        f.calendar(QJsonArray{ClopotelFixtura::program(test_fixture::obj(R"({"pauza_min":0})"))});
        f.s().setari.avertizareMin = 0;
        f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.s().setari.muzicaActiv = true;
        porneste(f);
        f.la(8, 50, 0);   // lesson 1 ends and lesson 2 starts in the same minute
        f.s()._tic();
        f.clopotel->finish();
        // The end of the bell would normally start the music. The lesson bell that followed has
        // cancelled that, and both bells still count as played.
        QVERIFY(lasaSaRuleze());
        QVERIFY(f.muzica->played.isEmpty());
        QCOMPARE(f.clopotel->played.size(), 2);
    }

    // With no track to play, the break bell rings as usual and the music does not stay marked as
    // running, so nothing waits for a track's end.
    void emptyFolderRingsOnly()
    {
        ClopotelFixtura f;
        pregatit(f);
        f.s().setari.muzicaActiv = true;
        porneste(f);
        f.la(8, 50, 0);
        f.s()._tic();
        f.clopotel->finish();
        QVERIFY(lasaSaRuleze());
        QCOMPARE(f.clopotel->played.size(), 1);
        QVERIFY(f.muzica->played.isEmpty());
        QVERIFY(!f.s().muzicaContinua());
    }

    void unplayableTrackStopsTheChain()
    {
        ClopotelFixtura f;
        const QString a = f.fisier(u"clopotel/muzica/a.mp3"_s);
        f.muzica->failNextWith = u"codec"_s;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Muzică: nu am putut reda "_s + a + u": codec"_s));
        // A track that cannot be played is reported as false and logged, not thrown, and no name
        // is left behind as the current track.
        QVERIFY(!await(f.s().redaMelodia(a)));
        QVERIFY(f.s().melodieCurenta().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstClopotelSunet)
#include "tst_clopotel_sunet.moc"
