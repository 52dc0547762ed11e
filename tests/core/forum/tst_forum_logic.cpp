/*
 * Runs the forum's topic list, topic detail, image viewer and attachment functions on small
 * hand-made inputs and compares their results with literal values or with a second way of reaching
 * the same result. The builders in the unnamed namespace make the topics, replies, files and
 * reports, and two helpers there flatten results into ids or short strings that QtTest can compare
 * and print. A slot ending in _data fills a table, and QtTest runs the slot of the same name once
 * per row. Tests of relative dates pass in a fixed moment, so their outcome does not hang on the
 * day they run. Settings and the TZ variable outlive a single test, so the slots using them clear
 * or restore them.
 */
#include "core/forum/forum_atasament.h"
#include "core/forum/forum_detaliu.h"
#include "core/forum/forum_lista.h"
#include "core/forum/forum_vizualizare.h"
#include "platform/system/app_settings.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace forum_lista;

// QTest::addColumn and QFETCH carry values through QVariant, so the type must be known to the
// meta-type system before the viewer's table can use it as a column.
Q_DECLARE_METATYPE(TransformareZoom)

namespace {

// A topic of school `scoala`, year `an`, class `clasa`, created and last answered at these moments.
ForumTema temaLogic(int id, int scoala, int an, int clasa, const QString &numeClasa = {}, const QString &creat = {},
                    const QString &ultim = {}, bool fixat = false)
{
    ForumTema t;
    t.idTema = id;
    t.idUnitSc = scoala;
    t.anull = an;
    t.idClasa = clasa;
    // An empty argument leaves the field as ForumTema constructs it, so a test can tell a topic
    // without a class name from one that was given a name. The last reply below is treated the
    // same way.
    if (!numeClasa.isEmpty())
        t.numeClasa = numeClasa;
    t.titlu = u"Tema "_s + QString::number(id);
    t.creatLa = creat;
    if (!ultim.isEmpty())
        t.ultimulRaspuns = ultim;
    t.fixat = fixat;
    return t;
}

// The ids keep the order of the list, so a comparison checks the order as well as the selection.
QList<int> iduri(const QList<ForumTema> &teme)
{
    QList<int> out;
    for (const ForumTema &t : teme)
        out.append(t.idTema);
    return out;
}

// Headers as "#label/count", topics as their ids.
QStringList randuriText(const QList<RandGrupat<RandTema>> &randuri)
{
    // A topic row is reached through std::get after the heading case is ruled out, so a third kind
    // of row would throw here. A heading with no count prints as 0.
    QStringList out;
    for (const auto &r : randuri) {
        if (const auto *antet = std::get_if<AntetGrupData>(&r))
            out.append(u'#' + antet->eticheta + u'/' + QString::number(antet->numar.value_or(0)));
        else
            out.append(QString::number(std::get<RandTema>(r).tema->idTema));
    }
    return out;
}

// Two schools, the current year 5 and two past years.
const QList<ForumTema> &temeLogic()
{
    // Built on first use and shared by reference between tests, hence const; a test that needs
    // other values copies the list first. Topic 1 has blanks around its class name, topics 4 and 5
    // have no class name, and topic 6 has class 0, which stands for no class.
    static const QList<ForumTema> teme{
        temaLogic(1, 101, 5, 11, u" a V-a A "_s), temaLogic(2, 101, 5, 12, u"a VI-a A"_s),
        temaLogic(3, 102, 5, 31, u"a IX-a B"_s),  temaLogic(4, 101, 4, 11),
        temaLogic(5, 102, 3, 31),                  temaLogic(6, 101, 5, 0),
    };
    return teme;
}

// Two pinned topics, two of the current months and one undated, as of 18 March 2026 at noon.
QList<ForumTema> temeOrdonare()
{
    // Returned by value, so a caller may change its own topics. Topic 4 was created first but
    // answered last, which makes the two pinned topics swap places between the two orders.
    return {
        temaLogic(1, 101, 5, 11, {}, u"2026-02-01 08:00:00"_s, u"2026-03-17 10:00:00"_s),
        temaLogic(2, 101, 5, 11, {}, u"2026-02-10 08:00:00"_s),
        temaLogic(3, 101, 5, 11, {}, u"2026-01-05 08:00:00"_s, {}, true),
        temaLogic(4, 101, 5, 11, {}, u"2025-12-01 08:00:00"_s, u"2026-03-18 09:00:00"_s, true),
        temaLogic(5, 101, 5, 11),
    };
}

ForumRaspuns raspunsLogic(int id, const QString &cnp, const QString &nume, const QString &tip = u"elev"_s)
{
    ForumRaspuns r;
    r.idRaspuns = id;
    r.autorCnp = cnp;
    r.autorNume = nume;
    r.autorTip = tip;
    return r;
}

// Without idRaspuns the file hangs on the topic itself; with it, on that reply.
ForumFisier fisierLogic(int id, const QString &cnp, std::optional<int> idRaspuns = std::nullopt)
{
    ForumFisier f;
    f.idFisier = id;
    f.autorCnp = cnp;
    f.idRaspuns = idRaspuns;
    return f;
}

// The count starts at 1, so a test of the plural wording has to raise it.
ForumRaportare raportLogic(int idRaspuns, const QString &stare)
{
    ForumRaportare r;
    r.idRaspuns = idRaspuns;
    r.stare = stare;
    r.nr = 1;
    return r;
}

} // namespace

// The forum's plain rules: the topic list's years, tabs, classes, filters and orders, the
// detail's visibility and author groups, the viewer's transformation and the attachment checks.
class TstForumLogic final : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this slot before the test slots, so standard paths already point to their test
    // locations when the settings are first touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void temeDinAn_data()
    {
        QTest::addColumn<int>("scoala");           // 0: no tab
        QTest::addColumn<int>("anCurent");         // 0: not known
        QTest::addColumn<bool>("aniTrecuti");
        QTest::addColumn<int>("anTrecut");         // 0: every past year
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("current, all schools") << 0 << 5 << false << 0 << QList<int>{1, 2, 3, 6};
        QTest::newRow("current, school 101") << 101 << 5 << false << 0 << QList<int>{1, 2, 6};
        // School 102 has topic 3 of year 5 and topic 5 of year 3. With no current year to compare
        // against, neither is left out.
        QTest::newRow("year unknown shows all") << 102 << 0 << false << 0 << QList<int>{3, 5};
        QTest::newRow("past years") << 0 << 5 << true << 0 << QList<int>{4, 5};
        QTest::newRow("one past year") << 0 << 5 << true << 3 << QList<int>{5};
        // Topic 5 is the only one of year 3 and belongs to school 102, so the tab of school 101
        // ends up empty instead of falling back to its other past year.
        QTest::newRow("past year not in the tab") << 101 << 5 << true << 3 << QList<int>{};
    }
    void temeDinAn()
    {
        QFETCH(int, scoala);
        QFETCH(int, anCurent);
        QFETCH(bool, aniTrecuti);
        QFETCH(int, anTrecut);
        FiltreForum f;
        // The table uses 0 for "not given", and the filter wants an empty optional for that;
        // passing 0 on would ask for a year numbered 0.
        f.anCurent = anCurent ? std::optional<int>(anCurent) : std::nullopt;
        f.aniTrecuti = aniTrecuti;
        f.anTrecutSelectat = anTrecut ? std::optional<int>(anTrecut) : std::nullopt;
        // The namespace must be written out: inside the class the plain name finds this slot first
        // and hides the function under test.
        QTEST(iduri(forum_lista::temeDinAn(temeLogic(), scoala ? std::optional<int>(scoala) : std::nullopt, f)),
              "expected");
    }

    void claseSiFiltruClasa()
    {
        FiltreForum f;
        f.anCurent = 5;
        // Topic 1's class name comes out without its surrounding blanks, and topic 6, with class
        // 0, adds no entry.
        QCOMPARE(claseDinAn(temeLogic(), 101, f), (QList<ClasaForum>{{11, u"a V-a A"_s}, {12, u"a VI-a A"_s}}));
        // A stored class of another tab is ignored there, and holds where the class is.
        f.filtruClasa = 31;
        QVERIFY(!filtruClasaActiv(temeLogic(), 101, f));
        // Class 31 belongs to school 102. Were the filter applied in tab 101, the list would be
        // empty while the tab offers no such class to unselect.
        QCOMPARE(iduri(temeFiltrate(temeLogic(), 101, f)), (QList<int>{1, 2, 6}));
        QCOMPARE(iduri(temeFiltrate(temeLogic(), 102, f)), (QList<int>{3}));
        // Past years: class 11 has a topic of year 4 only, named by its id.
        f.aniTrecuti = true;
        f.filtruClasa = 11;
        // Topic 4 is the past topic of class 11 and has no class name of its own. The label is
        // taken from topic 1 of year 5, so names are looked up in the whole list and not just
        // among the topics of the chosen years.
        QCOMPARE(claseDinAn(temeLogic(), 101, f), (QList<ClasaForum>{{11, u"a V-a A"_s}}));
        // No topic has class 99, so there is no name to find and the label is built from the id.
        QCOMPARE(numeClasa(temeLogic(), 99), u"Clasa 99"_s);
        // Index 5 is topic 6. Its class 0 gives an empty label, not "Clasa 0".
        QCOMPARE(etichetaClasa(temeLogic(), temeLogic()[5]), QString());
    }

    void cautare_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        // The blanks around the text are dropped and case is ignored, but the blank inside it
        // counts: "tema 1" is looked for as one piece.
        QTest::newRow("title, any case") << u"  TEMA 1 "_s << QList<int>{1};
        QTest::newRow("preview") << u"fracții"_s << QList<int>{2};
        QTest::newRow("no diacritics fold") << u"fractii"_s << QList<int>{};
        // The fields are joined with single blanks, the pupil directly before the category, so
        // "georgescu ana teme" holds "ana teme". The next row shows that the words are not looked
        // up one by one: "teme georgescu" occurs nowhere in the joined text.
        QTest::newRow("pupil and category") << u"ana teme"_s << QList<int>{1};
        QTest::newRow("words out of order") << u"teme georgescu"_s << QList<int>{};
        QTest::newRow("pupil") << u"ana"_s << QList<int>{1};
        // The word stands in the second topic's full content but not in its preview, and the
        // content is not searched.
        QTest::newRow("full text only") << u"ascuns"_s << QList<int>{};
    }
    void cautare()
    {
        QFETCH(QString, text);
        QList<ForumTema> teme{temaLogic(1, 101, 5, 11), temaLogic(2, 101, 5, 12)};
        teme[0].elevNume = u"Georgescu Ana"_s;
        teme[0].categorieDenumire = u"Teme"_s;
        teme[1].previzualizare = u"Exerciții cu fracții"_s;
        teme[1].continut = u"Exerciții cu fracții și un cuvânt ascuns"_s;
        FiltreForum f;
        f.anCurent = 5;
        f.cautare = text;
        // Both topics are of year 5 and no school is given, so only the search text can drop a
        // topic.
        QTEST(iduri(temeFiltrate(teme, std::nullopt, f)), "expected");
        // The texts made once per reply find the same topics.
        QTEST(iduri(temeFiltrate(teme, std::nullopt, f, texteCautare(teme))), "expected");
    }

    void aniTrecutiSiNume()
    {
        // The years come out newest first, without the current one, although the list is not
        // sorted by year.
        QCOMPARE(aniTrecutiDisponibili(temeLogic(), 5), (QList<int>{4, 3}));
        // A copy, because the shared list is const and other tests count on its values.
        QList<ForumTema> teme = temeLogic();
        teme[3].anScolar = u"2024-2025"_s;
        QCOMPARE(numeAn(teme, 4), u"2024-2025"_s);
        // Topic 5 has no school year text, so the name falls back to the year's number.
        QCOMPARE(numeAn(teme, 3), u"an 3"_s);
    }

    // Pinned first under "Fixate" in both orders; the others by activity or by creation.
    void ordonare_data()
    {
        QTest::addColumn<QString>("ordonare");
        QTest::addColumn<QStringList>("expected");
        // Pinned topic 4 was answered on 18 March and topic 3 dates from 5 January, so 4 comes
        // first. Topic 1 was answered on the 17th, the day before the fixed moment, hence "Ieri".
        // Topic 2 has no reply and is placed by its creation on 10 February.
        QTest::newRow("activity") << u"activitate"_s
                                  << QStringList{u"#Fixate/2"_s, u"4"_s, u"3"_s, u"#Ieri/1"_s, u"1"_s,
                                                 u"#Februarie 2026/1"_s, u"2"_s, u"#Fără dată/1"_s, u"5"_s};
        // By creation the pinned pair turns round, 5 January 2026 before 1 December 2025. Topic 1
        // now counts from 1 February and shares a heading with topic 2, which is nine days newer.
        QTest::newRow("creation") << u"creare"_s
                                  << QStringList{u"#Fixate/2"_s, u"3"_s, u"4"_s, u"#Februarie 2026/2"_s, u"2"_s,
                                                 u"1"_s, u"#Fără dată/1"_s, u"5"_s};
        QTest::newRow("unknown word orders by activity")
            << u"altceva"_s
            << QStringList{u"#Fixate/2"_s, u"4"_s, u"3"_s, u"#Ieri/1"_s, u"1"_s, u"#Februarie 2026/1"_s, u"2"_s,
                           u"#Fără dată/1"_s, u"5"_s};
    }
    void ordonare()
    {
        QFETCH(QString, ordonare);
        // Fixed so that "Ieri" means 17 March 2026 whenever the test runs.
        const QDateTime acum(QDate(2026, 3, 18), QTime(12, 0));
        const QList<ForumTema> teme = temeOrdonare();
        QTEST(randuriText(randuri(teme, ordonare, acum)), "expected");
        // Dates worked out once for every topic give the same rows, and a search that keeps
        // some topics counts only those in its groups.
        const DateTeme date = dateTeme(teme, ordonare, acum);
        QTEST(randuriText(randuri(teme, date)), "expected");
        // Topics 5, 2 and 4, with the undated one put first on purpose: the pinned group must
        // still open the rows, and its count falls from 2 to 1 because topic 3 is left out.
        const QList<ForumTema> cautate{teme[4], teme[1], teme[3]};
        QCOMPARE(randuriText(randuri(cautate, date)), randuriText(randuri(cautate, ordonare, acum)));
        QCOMPARE(randuriText(randuri(cautate, date)).first(), u"#Fixate/1"_s);
        // A topic come after the dates were worked out counts as undated.
        QCOMPARE(randuriText(randuri({temaLogic(9, 101, 5, 11, {}, u"2026-03-18 08:00:00"_s)}, date)),
                 (QStringList{u"#Fără dată/1"_s, u"9"_s}));
        // Topic 1 shows its creation or its last reply depending on the order. Topic 2 has no
        // reply, so even by activity its line says when it was created.
        QCOMPARE(liniaTimp(teme[0], u"creare"_s, acum), u"creată 1 februarie, 08:00"_s);
        QCOMPARE(liniaTimp(teme[0], u"activitate"_s, acum), u"ultima activitate 10:00"_s);
        QCOMPARE(liniaTimp(teme[1], u"activitate"_s, acum), u"creată 10 februarie, 08:00"_s);
    }

    // The search text in lower case as the whole joined text lowered, letters outside ASCII
    // and those lowered into two characters included.
    void textCautareMic_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("elev");
        QTest::newRow("ascii") << u"Tema 12 ABC"_s << u"Pop Ion"_s;
        QTest::newRow("romanian") << u"ANUNȚ ȘCOALĂ Îți Âă"_s << u"Ștefan Țară"_s;
        QTest::newRow("dotted capital I") << u"İstanbul"_s << u"Pop"_s;
        // These letters take two UTF-16 units each, so lowering unit by unit would miss the first
        // one. The null pupil name also covers a topic whose pupil is not set.
        QTest::newRow("outside the basic plane") << u"𐐀 Tema 😀"_s << QString();
        QTest::newRow("greek and cyrillic") << u"ΣΊΣΥΦΟΣ Москва"_s << u"Ǆ"_s;
    }
    void textCautareMic()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, elev);
        ForumTema t = temaLogic(1, 101, 5, 11, u"a V-a B"_s);
        t.titlu = titlu;
        t.previzualizare = u"Primul RÂND"_s;
        // isNull and not isEmpty: only the row with QString() leaves the name unset.
        if (!elev.isNull())
            t.elevNume = elev;
        t.categorieDenumire = u"Teme"_s;
        // The expected text comes from Qt's own toLower on the joined fields. An unset pupil still
        // takes its place in the join, so two blanks stand between "a v-a b" and "teme"; skipping
        // the field would change the text.
        QCOMPARE(textCautare(t), QStringList({titlu, u"Primul RÂND"_s, u"a V-a B"_s, elev, u"Teme"_s}).join(u' ').toLower());
    }

    // The dates read once per reply give each topic the instant, group and time line that
    // reading it alone gives, on the days the clocks change too.
    void dateCititeOdata_data()
    {
        // The rows mix plain moments with days around the two clock changes of 2026, explicit
        // offsets, a moment before 1970, impossible dates and times, and text that is no date. On
        // 29 March Bucharest clocks jump from 03:00 to 04:00, so 03:30 does not exist there.
        QTest::addColumn<QString>("text");
        for (const char16_t *text :
             {u"2026-03-18 08:15:00", u"2026-03-18T08:15:00", u"2026-03-29 03:30:00", u"2026-03-29 12:00:00",
              u"2026-03-30 00:10:00", u"2026-03-28 23:59:59", u"2026-10-25 12:00:00", u"2026-10-26 01:00:00",
              u"2025-12-31 23:30:00", u"2026-03-18T08:15:00Z", u"2026-03-18T08:15:00+05:00", u"2026-03-18",
              u" 2026-03-18 08:15:00 ", u"2026-03-18 08:15:00.250", u"2026-02-30 08:00:00", u"2026-03-18 24:00:00",
              u"2026-03-18 08:60:00", u"1969-12-31 23:00:00", u"2040-01-01 10:00:00", u"2026-03-18 08:15", u"ieri",
              u""})
            QTest::newRow(QString::fromUtf16(text).toUtf8().constData()) << QString::fromUtf16(text);
    }
    void dateCititeOdata()
    {
        QFETCH(QString, text);
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. The guard relies on that difference to put back the former
        // state.
        const QByteArray tz = qgetenv("TZ");
        // A failed QCOMPARE returns from the slot at once, so the restoring must sit in a guard;
        // at the end of the body it would be skipped and later tests would run in the wrong zone.
        const auto reda = qScopeGuard([tz] {
            if (tz.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", tz);
        });
        // Set before the moment below is built and the texts are read, since both are taken as
        // local time.
        qputenv("TZ", "Europe/Bucharest");
        const QDateTime acum(QDate(2026, 3, 18), QTime(12, 0));
        // Beside a topic of the day before and after, so that a day's offset read for another
        // topic is reused.
        const QList<ForumTema> teme{temaLogic(1, 101, 5, 11, {}, text),
                                    temaLogic(2, 101, 5, 11, {}, u"2026-03-01 09:00:00"_s, text),
                                    temaLogic(3, 101, 5, 11, {}, u"2026-03-28 10:00:00"_s),
                                    temaLogic(4, 101, 5, 11, {}, u"2026-03-30 10:00:00"_s)};
        // The date read on its own is the reference for the dates worked out in one go. It is
        // empty when the text cannot be read, and the checks below allow for that.
        const std::optional<QDateTime> citita = parseazaData(text);
        for (const QString &ordonare : {u"creare"_s, u"activitate"_s}) {
            const DateTeme date = dateTeme(teme, ordonare, acum);
            for (const ForumTema &t : teme)
                QCOMPARE(date.value(t.idTema).timp, liniaTimp(t, ordonare, acum));
        }
        const DataTema d = dateTeme(teme, u"creare"_s, acum).value(1);
        // An unreadable text must still give an entry, marked as undated and with the group label
        // of a missing date. Its ms is not compared, as there is no instant to compare with.
        QCOMPARE(d.datata, citita.has_value());
        QCOMPARE(d.eticheta, etichetaGrupData(citita, acum));
        if (citita)
            QCOMPARE(d.ms, citita->toMSecsSinceEpoch());
        // Topic 2 has the row's text as its last reply and a readable creation on 1 March, so
        // there is a date to fall back on when that text is empty or unreadable.
        const DataTema activ = dateTeme(teme, u"activitate"_s, acum).value(2);
        QCOMPARE(activ.ms, dataActivitate(teme[1])->toMSecsSinceEpoch());
        QCOMPARE(activ.eticheta, etichetaGrupData(dataActivitate(teme[1]), acum));
    }

    // A search picks among rows grouped once: the same rows, headings and counts as grouping
    // the topics it finds, a heading only over a topic it keeps.
    void cautareInGrupate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty keeps all") << u"  "_s
                                         << QStringList{u"#Fixate/2"_s, u"4"_s, u"3"_s, u"#Ieri/1"_s, u"1"_s,
                                                        u"#Februarie 2026/1"_s, u"2"_s, u"#Fără dată/1"_s, u"5"_s};
        QTest::newRow("one pinned, any case") << u" TEMA 4"_s << QStringList{u"#Fixate/1"_s, u"4"_s};
        // The name stands on topics 3 and 5. The headings "Ieri" and "Februarie 2026" lose their
        // only topic and go away, and "Fixate" drops from 2 to 1 since topic 4 does not match.
        QTest::newRow("a pupil in two groups") << u"ionescu"_s
                                               << QStringList{u"#Fixate/1"_s, u"3"_s, u"#Fără dată/1"_s, u"5"_s};
        QTest::newRow("nothing") << u"nimic"_s << QStringList{};
    }
    void cautareInGrupate()
    {
        QFETCH(QString, text);
        const QDateTime acum(QDate(2026, 3, 18), QTime(12, 0));
        QList<ForumTema> teme = temeOrdonare();
        // The names are set before the grouping and before the search texts are made, so both see
        // them.
        teme[2].elevNume = u"Ionescu Maria"_s;
        teme[4].elevNume = u"Ionescu Dan"_s;
        const DateTeme date = dateTeme(teme, u"activitate"_s, acum);
        const QList<RandGrupat<RandTema>> grupate = randuri(teme, date);
        QStringList gasite;
        // Each result holds a position in grupate, not a row of its own, so the grouped list must
        // stay unchanged while the results are read. A heading's new count comes from the result;
        // the one in grupate still counts the unfiltered topics.
        for (const RandPastrat &p : randuriCautate(grupate, text, texteCautare(teme))) {
            // A heading kept without a count prints as -1, so it cannot pass for a real count.
            if (const auto *antet = std::get_if<AntetGrupData>(&grupate.at(p.pozitie)))
                gasite.append(u'#' + antet->eticheta + u'/' + QString::number(p.numar.value_or(-1)));
            else
                gasite.append(QString::number(std::get<RandTema>(grupate.at(p.pozitie)).tema->idTema));
        }
        QTEST(gasite, "expected");
        FiltreForum f;
        f.anCurent = 5;
        f.cautare = text;
        // The same search done the long way, filtering first and grouping after. All five topics
        // are of year 5, so the year filter drops none and only the text decides.
        QCOMPARE(gasite, randuriText(randuri(temeFiltrate(teme, std::nullopt, f), date)));
        // A topic without a text made before is read anew.
        QCOMPARE(randuriCautate(grupate, text, TexteCautare{}), randuriCautate(grupate, text, texteCautare(teme)));
    }

    void setari()
    {
        // The keys are removed first so that values stored by an earlier run cannot pass for the
        // defaults.
        platform::appSettings().remove(u"forum_anii_trecuti"_s);
        platform::appSettings().remove(u"forum_filtru_clasa"_s);
        platform::appSettings().remove(u"forum_ordonare"_s);
        const SetariForum implicite = citesteSetari();
        QVERIFY(!implicite.aniTrecuti && !implicite.filtruClasa);
        QCOMPARE(implicite.ordonare, u"activitate"_s);
        scrieSetari({true, std::nullopt, u"creare"_s});
        // No chosen class reads as 0 in the settings, and citesteSetari must turn that back into
        // an empty optional; otherwise the list would be filtered by a class 0.
        QCOMPARE(platform::appSettings().value(u"forum_filtru_clasa"_s).toInt(), 0);
        const SetariForum citite = citesteSetari();
        QVERIFY(citite.aniTrecuti && !citite.filtruClasa);
        QCOMPARE(citite.ordonare, u"creare"_s);
        scrieSetari({false, 11, u"activitate"_s});
        QCOMPARE(citesteSetari().filtruClasa, std::optional<int>(11));
    }

    void listaGoala()
    {
        FiltreForum f;
        // With nothing searched and no past years, the last argument alone decides between "none
        // this year" and "none at this school". A search text or past years lead to the message
        // about filters instead, whichever value that argument has.
        QCOMPARE(textListaGoala(f, {}, std::nullopt, false, true), u"Nu există teme de discuție în anul curent."_s);
        QVERIFY(textListaGoala(f, {}, std::nullopt, false, false).startsWith(u"Nu aveți teme la această școală"_s));
        QCOMPARE(textListaGoala(f, u"Ana"_s, std::nullopt, false, false), u"Nicio temă nu corespunde filtrelor."_s);
        f.aniTrecuti = true;
        QCOMPARE(textListaGoala(f, {}, std::nullopt, false, true), u"Nicio temă nu corespunde filtrelor."_s);
        QCOMPARE(textRaportari(1), u"1 mesaj raportat de elevi"_s);
        QCOMPARE(textRaportari(3), u"3 mesaje raportate de elevi"_s);
    }

    // ---- the detail

    void vizibilitate_data()
    {
        QTest::addColumn<bool>("modElev");
        QTest::addColumn<bool>("poateEdita");
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<QList<bool>>("expected");   // menu, controls, upload, input, reports
        // Locking the topic takes away the upload and the reply input but leaves a teacher the
        // menu and controls. Not being allowed to edit takes away the controls and the upload but
        // leaves the input.
        QTest::newRow("teacher, own open topic") << false << true << false << QList<bool>{true, true, true, true, true};
        QTest::newRow("teacher, own locked topic") << false << true << true << QList<bool>{true, true, false, false, true};
        QTest::newRow("teacher, not editable") << false << false << false
                                               << QList<bool>{true, false, false, true, true};
        // The edit right is true here, yet the menu, controls and upload stay hidden: pupil mode
        // outweighs it.
        QTest::newRow("pupil, open") << true << true << false << QList<bool>{false, false, false, true, false};
        QTest::newRow("pupil, locked") << true << false << true << QList<bool>{false, false, false, false, false};
    }
    void vizibilitate()
    {
        QFETCH(bool, modElev);
        QFETCH(bool, poateEdita);
        QFETCH(bool, blocat);
        ForumTemaDetaliu d;
        d.poateEditaTema = poateEdita;
        d.tema.blocat = blocat;
        const forum_detaliu::Vizibilitate v = forum_detaliu::vizibilitate(d, modElev);
        // The order of the flags must match the one noted at the "expected" column, because a
        // plain list of bools does not say which flag differs.
        QTEST((QList<bool>{v.meniu, v.controaleTema, v.incarcaLaTema, v.randRaspuns, v.rapoarte}), "expected");
    }

    void butoaneleRaspunsului()
    {
        const std::optional<QString> eu = u"111"_s;
        const ForumRaspuns alMeu = raspunsLogic(1, u"111"_s, u"Eu"_s);
        const ForumRaspuns coleg = raspunsLogic(2, u"222"_s, u"Coleg"_s);
        const ForumRaspuns profesor = raspunsLogic(3, u"333"_s, u"Prof"_s, u"cadru"_s);
        QVERIFY(forum_detaliu::poateEdita(alMeu, eu));
        QVERIFY(!forum_detaliu::poateEdita(coleg, eu));
        // With no known user nothing can be edited, not even the reply that would otherwise be
        // one's own.
        QVERIFY(!forum_detaliu::poateEdita(alMeu, std::nullopt));
        // Reporting needs both flags true and a reply by another pupil. The checks below turn one
        // condition at a time: either flag, the author being oneself, and the author being a
        // teacher.
        QVERIFY(forum_detaliu::poateRaporta(coleg, eu, true, true));
        QVERIFY(!forum_detaliu::poateRaporta(coleg, eu, true, false));
        QVERIFY(!forum_detaliu::poateRaporta(coleg, eu, false, true));
        QVERIFY(!forum_detaliu::poateRaporta(alMeu, eu, true, true));
        QVERIFY(!forum_detaliu::poateRaporta(profesor, eu, true, true));
        QVERIFY(forum_detaliu::poateSterge(fisierLogic(1, u"111"_s), eu));
        QVERIFY(!forum_detaliu::poateSterge(fisierLogic(1, u"222"_s), eu));
    }

    // Groups: replies then files by author; a reported author first for the teacher only.
    void grupuri_data()
    {
        QTest::addColumn<bool>("modElev");
        QTest::addColumn<QStringList>("expected");
        // Zamfir leads because reply 4 has a new report; the rest go by name. "Autor 555" has only
        // a file, with no reply to take a name from, so the label is built from the author's code.
        QTest::newRow("teacher") << false
                                 << QStringList{u"Zamfir Ion:r4|f3"_s, u"Autor 555:|f2"_s, u"Ionescu Prof:r1|"_s,
                                                u"Ștefan Maria:r2,r5|f1"_s, u"Țuțu Dan:r6|"_s};
        // Without the report rule Zamfir comes last, after Ș and Ț. Sorting by character code
        // would put those two letters behind Z, so the names need Romanian ordering.
        QTest::newRow("pupil") << true
                               << QStringList{u"Autor 555:|f2"_s, u"Ionescu Prof:r1|"_s, u"Ștefan Maria:r2,r5|f1"_s,
                                              u"Țuțu Dan:r6|"_s, u"Zamfir Ion:r4|f3"_s};
    }
    void grupuri()
    {
        QFETCH(bool, modElev);
        ForumTemaDetaliu d;
        d.tema.autorCnp = u"900"_s;
        // Replies 2 and 5 share one author and must end up in a single group, in this order,
        // although reply 4 stands between them.
        d.raspunsuri = {raspunsLogic(1, u"900"_s, u"Ionescu Prof"_s, u"cadru"_s), raspunsLogic(2, u"222"_s, u"Ștefan Maria"_s),
                        raspunsLogic(4, u"444"_s, u"Zamfir Ion"_s), raspunsLogic(5, u"222"_s, u"Ștefan Maria"_s),
                        raspunsLogic(6, u"666"_s, u"Țuțu Dan"_s)};
        d.fisiereRaspunsuri = {fisierLogic(1, u"222"_s, 2), fisierLogic(3, u"444"_s, 4)};
        d.fisiereTema = {fisierLogic(7, u"900"_s), fisierLogic(2, u"555"_s)};
        // Reply 4 newly reported; reply 6's report was hidden, so it keeps its place by name.
        const auto rapoarte = forum_detaliu::rapoartePeRaspuns({raportLogic(4, u"nou"_s), raportLogic(6, u"ascuns"_s)});
        const forum_detaliu::Continut c = forum_detaliu::continut(d, rapoarte, modElev);
        // File 7 is by the topic's own author and stays with the topic. File 2, also attached to
        // the topic but by someone else, moves to its author's group, even though that author has
        // no reply.
        QCOMPARE(c.fisiereTema.size(), 1);
        QCOMPARE(c.fisiereTema[0].idFisier, 7);
        QStringList text;
        for (const forum_detaliu::GrupAutor &g : c.grupuri) {
            QStringList r;
            QStringList f;
            for (const ForumRaspuns &x : g.raspunsuri)
                r.append(u'r' + QString::number(x.idRaspuns));
            for (const ForumFisier &x : g.fisiere)
                f.append(u'f' + QString::number(x.idFisier));
            text.append(g.nume + u':' + r.join(u',') + u'|' + f.join(u','));
        }
        QTEST(text, "expected");
        // Two replies have reports, but only the one still marked "nou" is counted.
        QCOMPARE(forum_detaliu::rapoarteNoi(rapoarte), 1);
    }

    void texteleDetaliului()
    {
        QCOMPARE(forum_detaliu::titluContributii(0), u"Contribuții (0 autori)"_s);
        QCOMPARE(forum_detaliu::titluContributii(1), u"Contribuții (1 autor)"_s);
        QCOMPARE(forum_detaliu::textBanner(1),
                 u"Un mesaj a fost raportat de elevi și așteaptă decizia ta (primul în listă)."_s);
        QCOMPARE(forum_detaliu::textBanner(3),
                 u"3 mesaje au fost raportate de elevi și așteaptă decizia ta (primele în listă)."_s);
        ForumRaportare r = raportLogic(1, u"nou"_s);
        QCOMPARE(forum_detaliu::antetRaportat(r), u"Raportat de 1 elev"_s);
        r.nr = 2;
        QCOMPARE(forum_detaliu::antetRaportat(r), u"Raportat de 2 elevi"_s);
        // A closed report gets its own wording, without the number of pupils.
        QCOMPARE(forum_detaliu::antetRaportat(raportLogic(1, u"inchis"_s)),
                 u"Raportare închisă — mesajul rămâne vizibil"_s);
        // An empty list of reasons yields the four built-in ones, so a choice can still be
        // offered.
        QCOMPARE(forum_detaliu::motiveOferite({}).size(), 4);
        QCOMPARE(forum_detaliu::motiveOferite({}).first().cod, u"jignire"_s);
    }

    void formatData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << u"2024-03-05 08:07:00"_s << u"05.03.2024 08:07"_s;
        QTest::newRow("T") << u"2024-03-05T08:07:00"_s << u"05.03.2024 08:07"_s;
        QTest::newRow("date alone") << u"2024-03-05"_s << u"05.03.2024 00:00"_s;
        // Text that cannot be read as a date comes back as it was, so something is still shown.
        // The next row does the same for a day that does not exist: 31 February is not moved into
        // March.
        QTest::newRow("not a date") << u"ieri"_s << u"ieri"_s;
        QTest::newRow("impossible day") << u"2024-02-31 10:00"_s << u"2024-02-31 10:00"_s;
    }
    void formatData()
    {
        QFETCH(QString, text);
        QTEST(forum_detaliu::formatData(text), "expected");
    }

    // ---- the viewer

    void dubluClic_data()
    {
        QTest::addColumn<TransformareZoom>("curenta");
        QTest::addColumn<bool>("cuApasare");
        QTest::addColumn<TransformareZoom>("tinta");
        // To hold a point still, the shift must be point × (1 − scale): 100 × (1 − 2.5) = −150 and
        // 40 × (1 − 2.5) = −60. With no press, the next row, the shift stays zero and the image
        // grows from its top left corner.
        QTest::newRow("fitted, at (100, 40)") << TransformareZoom() << true
                                              << TransformareZoom(2.5, QPointF(-150, -60));
        QTest::newRow("fitted, no press") << TransformareZoom() << false << TransformareZoom(2.5, QPointF());
        QTest::newRow("zoomed in") << TransformareZoom(2.5, QPointF(-150, -60)) << true << TransformareZoom();
        // A scale of 1 is not enough to count as fitted. The shift of −3 makes the double click
        // reset the view instead of zooming in.
        QTest::newRow("panned only") << TransformareZoom(1.0, QPointF(-3, 0)) << true << TransformareZoom();
        QTest::newRow("pinched") << TransformareZoom(1.7, QPointF()) << true << TransformareZoom();
    }
    void dubluClic()
    {
        QFETCH(TransformareZoom, curenta);
        QFETCH(bool, cuApasare);
        QFETCH(TransformareZoom, tinta);
        const std::optional<QPointF> apasare = cuApasare ? std::optional<QPointF>(QPointF(100, 40)) : std::nullopt;
        QCOMPARE(TransformareZoom::tintaDubluClic(curenta, apasare), tinta);
        // The clicked point stays under the pointer.
        if (cuApasare && curenta.esteIdentitate())
            QCOMPARE(tinta.aplica(QPointF(100, 40)), QPointF(100, 40));
    }

    void limite()
    {
        const QSizeF vedere(800, 600);
        // A factor of 100 is cut to the largest scale, 5. The shift must follow from the cut
        // scale, 400 × (1 − 5) = −1600, or the point under the fingers would slide away.
        const TransformareZoom mare = TransformareZoom().zoom(100, QPointF(400, 300), vedere);
        QCOMPARE(mare.scala(), 5.0);
        QCOMPARE(mare.aplica(QPointF(400, 300)), QPointF(400, 300));
        // The scale cannot fall below 1, and at 1 the shift has no room left, so the result is
        // exactly the fitted view.
        QCOMPARE(mare.zoom(0.001, QPointF(10, 10), vedere), TransformareZoom());
        // A drag cannot pull the image off an edge.
        QCOMPARE(TransformareZoom().deplaseaza(QPointF(50, 50), vedere), TransformareZoom());
        const TransformareZoom dublu(2.0, QPointF(-100, -100));
        // At scale 2 the shift may run from −800 to 0 across and from −600 to 0 down. Across, −100
        // − 5000 = −5100 is held at −800; down, −100 + 30 = −70 is within range and stays.
        QCOMPARE(dublu.deplaseaza(QPointF(-5000, 30), vedere), TransformareZoom(2.0, QPointF(-800, -70)));
        // Scale and shift both go in a straight line: 1 + 1.5 × 0.5 = 1.75, and half of (−150,
        // −60) is (−75, −30).
        const TransformareZoom mijloc = TransformareZoom::interpolare(TransformareZoom(), TransformareZoom(2.5, QPointF(-150, -60)), 0.5);
        QCOMPARE(mijloc, TransformareZoom(1.75, QPointF(-75, -30)));
    }

    // ---- attachments

    void atasament_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QString>("refuz");   // empty: accepted
        const QByteArray png("\x89PNG\r\n\x1A\n", 8);
        // 1,572,864 is 1.5 × 1024 × 1024. The 8 bytes of the signature are taken off the filler so
        // that the whole file is exactly at the limit, which is still accepted.
        QTest::newRow("png at the limit") << u"a.png"_s << png + QByteArray(1572864 - 8, 'x') << QString();
        // One byte more is refused, though the size in the message still rounds to 1536.0 KB.
        QTest::newRow("one byte over") << u"a.png"_s << png + QByteArray(1572865 - 8, 'x')
                                       << u"Fișierul depășește limita de 1,5 MB (1536.0 KB)"_s;
        // A hex escape runs on as long as hex digits follow. The r of "rest" ends the last one; a
        // filler starting with a letter from a to f would be swallowed by it.
        QTest::newRow("JPEG in capitals") << u"B.JPEG"_s << QByteArray("\xFF\xD8\xFF\xE0rest") << QString();
        QTest::newRow("pdf") << u"c.pdf"_s << QByteArray("%PDF-1.4 ...") << QString();
        QTest::newRow("pdf of any content") << u"c.pdf"_s << QByteArray("<html>") << QString();
        QTest::newRow("other kind, the server judges") << u"d.gif"_s << QByteArray("GIF89a") << QString();
        QTest::newRow("a folder") << u"dosar.png"_s << QByteArray() << u"Fișierul nu poate fi citit."_s;
    }
    void atasament()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        QFETCH(QString, refuz);
        QTemporaryDir dir;
        // The folder row is told by its name. It ends in .png, so the refusal comes from its not
        // being a readable file and not from its extension.
        if (nume.startsWith(u"dosar"_s)) {
            QVERIFY(QDir(dir.path()).mkdir(nume));
            QCOMPARE(forum_atasament::refuz(dir.filePath(nume)).value_or(QString()), refuz);
            return;
        }
        QFile f(dir.filePath(nume));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(continut);
        // Closing writes out what is still buffered; without it the check could see a shorter file
        // than the row asks for.
        f.close();
        // An accepted file gives an empty optional, turned here into the empty string that the
        // table uses for "accepted".
        QCOMPARE(forum_atasament::refuz(f.fileName()).value_or(QString()), refuz);
    }
};

// Supplies main, which runs the slots of the class. The moc output is included after it because a
// class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TstForumLogic)
#include "tst_forum_logic.moc"
