/*
 * Checks the logic for launching questionnaires on data built in memory: filtering and grouping
 * launches, choosing pupils, validating the launch and edit forms, and formatting dates, sizes and
 * file names. Small builders create launches, classes and pupils, and lansariTest gives the list
 * that the filter and year tests have in common. Most list results are reduced to ids, so a
 * comparison covers both membership and order. Current times are passed in as arguments, which
 * keeps the results independent of the day on which the tests run.
 */
#include "core/chestionare/teste_lansare.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using teste::FiltreLansari;
using teste::StareFiltru;

namespace {

// The id also sets the dates, in opposite directions: id 2 is created on 2026-03-02 and expires on
// 2026-04-08. Keep ids within 1 to 9, since 10 would produce the day "010" in one date and "00" in
// the other.
Trimitere lansareTest(int id, int anull, const QString &clase, bool activa = true, int lucrari = 0,
                      const QString &unitati = u"1"_s)
{
    QJsonObject o{{u"id"_s, id},
                  {u"titlu_afisat"_s, u"Lansare %1"_s.arg(id)},
                  {u"chestionar_titlu"_s, u"Fracții"_s},
                  {u"anull"_s, anull},
                  {u"este_activa"_s, activa},
                  {u"nr_lucrari_trimise"_s, lucrari},
                  {u"unitati_ids"_s, unitati},
                  {u"creat_la"_s, u"2026-03-0%1 10:00:00"_s.arg(id)},
                  {u"expira_la"_s, u"2026-04-0%1 10:00:00"_s.arg(10 - id)}};
    // A null string leaves the key out of the JSON, while an empty one would still be inserted.
    // This lets a test build a launch that has no class field at all.
    if (!clase.isNull())
        o.insert(u"clase"_s, clase);
    return Trimitere::fromJson(o);
}

// Two schools, the years 2 and 3 and one launch without a year.
QList<Trimitere> lansariTest()
{
    // Launch 3 is the special one: it has no year, belongs to both schools and carries blanks and
    // empty parts in its class list. The numbers of works (4, 9, 1, 7) all differ, so sorting by
    // them has one possible result. Changing a value here changes the expected ids in several
    // tests below.
    return {lansareTest(1, 3, u"9A, 9B"_s, true, 4), lansareTest(2, 2, u"10C"_s, false, 9, u"2"_s),
            lansareTest(3, 0, u" 9A ,,"_s, false, 1, u"1,2"_s), lansareTest(4, 3, u"11D"_s, true, 7, u"2"_s)};
}

// Keeps the order of the list, so the tests that compare ids also check sorting.
QList<int> ideuri(const QList<Trimitere> &l)
{
    QList<int> out;
    for (const Trimitere &t : l)
        out << t.id;
    return out;
}

// The school's name is derived from its id, so classes built with the same school id also agree on
// the name.
ClasaLansare clasaTest(int id, int scoala, const QString &nume, bool bifata, int anull = 3)
{
    ClasaLansare c;
    c.id_clasa = id;
    c.id_unit_sc = scoala;
    c.nume_clasa = nume;
    c.nume_unitate = u"Școala %1"_s.arg(scoala);
    c.anull = anull;
    c.selectata = bifata;
    return c;
}

// QJsonValue::Undefined stands for "key left out", which differs from a key with an empty string.
// A default-constructed QJsonValue would be null and would be inserted as such.
teste::ElevLansare elevTest(const QJsonValue &cnp, const QString &nume, bool selectat = true,
                            const QJsonValue &clasa = QJsonValue::Undefined)
{
    QJsonObject o{{u"nume_prenume"_s, nume}};
    if (!cnp.isUndefined())
        o.insert(u"cnp"_s, cnp);
    if (!clasa.isUndefined())
        o.insert(u"clasa"_s, clasa);
    return {o, selectat};
}

} // namespace

Q_DECLARE_METATYPE(FiltreLansari)
Q_DECLARE_METATYPE(Trimitere)

class TestTesteLansare : public QObject
{
    Q_OBJECT

private slots:
    void claseAle()
    {
        // The parts are trimmed and the empty ones dropped, so " 9A ,, 9B," gives two classes. A
        // missing class field gives an empty list.
        QCOMPARE(teste::claseAle(lansareTest(1, 0, u" 9A ,, 9B,"_s)), (QStringList{u"9A"_s, u"9B"_s}));
        QCOMPARE(teste::claseAle(lansareTest(1, 0, QString())), QStringList());
    }

    void dinAn_data()
    {
        QTest::addColumn<QList<Trimitere>>("lansari");
        QTest::addColumn<bool>("aniiTrecuti");
        QTest::addColumn<int>("scoala");
        QTest::addColumn<QList<int>>("asteptate");
        // The current year of this list is 3. Launch 3 has year 0 and therefore appears among both
        // the current and the past launches.
        QTest::newRow("current year and year 0") << lansariTest() << false << 0 << QList<int>{1, 3, 4};
        QTest::newRow("past years and year 0") << lansariTest() << true << 0 << QList<int>{2, 3};
        // School 0 means no restriction. School 2 keeps launch 3 as well, because its unit list
        // "1,2" names both schools.
        QTest::newRow("one school") << lansariTest() << false << 2 << QList<int>{3, 4};
        QTest::newRow("one school, past") << lansariTest() << true << 2 << QList<int>{2, 3};
        // If no launch has a year, there is nothing to split by, so both views show the whole list
        // instead of an empty one.
        const QList<Trimitere> faraAn{lansareTest(5, 0, u"9A"_s), lansareTest(6, 0, u"9B"_s)};
        QTest::newRow("no current year: all") << faraAn << false << 0 << QList<int>{5, 6};
        QTest::newRow("no current year: all, past") << faraAn << true << 0 << QList<int>{5, 6};
    }

    void dinAn()
    {
        QFETCH(QList<Trimitere>, lansari);
        QFETCH(bool, aniiTrecuti);
        QFETCH(int, scoala);
        QFETCH(QList<int>, asteptate);
        // The year is worked out from the same list that is filtered, so rows without a year pass
        // an empty optional to dinAn.
        QCOMPARE(ideuri(teste::dinAn(lansari, teste::anCurent(lansari), aniiTrecuti, scoala)), asteptate);
    }

    void anCurentSiClase()
    {
        // Year 0 is not a year: a list that holds nothing else has no current year, just like an
        // empty list. The -1 turns a missing result into an ordinary mismatch.
        QCOMPARE(teste::anCurent(lansariTest()).value_or(-1), 3);
        QVERIFY(!teste::anCurent({}).has_value());
        QVERIFY(!teste::anCurent({lansareTest(1, 0, u"9A"_s)}).has_value());
        // Launch 3 adds its classes to year 3, and "9A", found in launches 1 and 3, is listed
        // once. The order is that of text, which puts "11D" before "9A".
        QCOMPARE(teste::claseDinAn(lansariTest(), 3, false), (QStringList{u"11D"_s, u"9A"_s, u"9B"_s}));
        // For school 2 only launches 3 and 4 remain, so "9B", which launch 1 alone has,
        // disappears.
        QCOMPARE(teste::claseDinAn(lansariTest(), 3, false, 2), (QStringList{u"11D"_s, u"9A"_s}));
    }

    void aplicaFiltre_data()
    {
        QTest::addColumn<FiltreLansari>("filtre");
        QTest::addColumn<QList<int>>("asteptate");
        // Default filters are not the same as no filtering: they show the current year, so launch
        // 2 is absent.
        QTest::newRow("nothing") << FiltreLansari{} << QList<int>{1, 3, 4};
        QTest::newRow("class of the year") << FiltreLansari{{}, StareFiltru::Toate, u"9A"_s} << QList<int>{1, 3};
        // A class of another year (or none of the list) filters nothing.
        QTest::newRow("class not in the year") << FiltreLansari{{}, StareFiltru::Toate, u"10C"_s} << QList<int>{1, 3, 4};
        QTest::newRow("class, past years") << FiltreLansari{{}, StareFiltru::Toate, u"10C"_s, true} << QList<int>{2};
        // The search text is trimmed first; "11d" is then found in the class "11D" of launch 4.
        QTest::newRow("search lower-cases both sides") << FiltreLansari{u"  11d "_s} << QList<int>{4};
        // The launch title and the questionnaire title stand next to each other in the searched
        // text, so one phrase may run from the first into the second.
        QTest::newRow("search across the joined text") << FiltreLansari{u"lansare 1 fracții"_s} << QList<int>{1};
        // The search text is not split into words. Between "lansare" and "fracții" stands the
        // launch number, so the phrase is not found.
        QTest::newRow("two words apart do not match") << FiltreLansari{u"lansare fracții"_s} << QList<int>{};
        QTest::newRow("active") << FiltreLansari{{}, StareFiltru::Active} << QList<int>{1, 4};
        // Launch 2 is inactive too, but it belongs to a past year and is removed by the year
        // filter.
        QTest::newRow("expired") << FiltreLansari{{}, StareFiltru::Expirate} << QList<int>{3};
        // The largest number of works comes first: launch 4 has 7, launch 1 has 4 and launch 3 has
        // 1.
        QTest::newRow("by works") << FiltreLansari{{}, StareFiltru::Toate, {}, false, u"lucrari"_s} << QList<int>{4, 1, 3};
        QTest::newRow("unknown order keeps the server's")
            << FiltreLansari{{}, StareFiltru::Toate, {}, false, u"altceva"_s} << QList<int>{1, 3, 4};
    }

    void aplicaFiltre()
    {
        QFETCH(FiltreLansari, filtre);
        QFETCH(QList<int>, asteptate);
        QCOMPARE(ideuri(teste::aplicaFiltre(lansariTest(), filtre)), asteptate);
    }

    void vederiSiDate()
    {
        const QList<Trimitere> filtrate = teste::aplicaFiltre(lansariTest(), {});
        // Launch 3 is shared by the schools and must appear in the view of each. Unit 0 leaves the
        // list as it was.
        QCOMPARE(ideuri(teste::filtrateUnit(filtrate, 1)), (QList<int>{1, 3}));
        QCOMPARE(ideuri(teste::filtrateUnit(filtrate, 2)), (QList<int>{3, 4}));
        QCOMPARE(ideuri(teste::filtrateUnit(filtrate, 0)), (QList<int>{1, 3, 4}));
        // With id 2 the two dates differ, so mixing up the grouping by creation and by expiry
        // would be noticed.
        const Trimitere t = lansareTest(2, 3, u"9A"_s);
        QCOMPARE(teste::dataGrupare(t, u"creare"_s)->date(), QDate(2026, 3, 2));
        QCOMPARE(teste::dataGrupare(t, u"expira"_s)->date(), QDate(2026, 4, 8));
        QCOMPARE(teste::fmtDt(u"2026-03-05 08:07:00"_s), u"05.03.2026 08:07"_s);
        // Text that is not a date is shown unchanged instead of becoming empty.
        QCOMPARE(teste::fmtDt(u"mâine"_s), u"mâine"_s);
        QList<Trimitere> ani{lansareTest(1, 2, u"9A"_s), lansareTest(2, 2, u"9A"_s)};
        // Just the second launch of year 2 carries the name, so numeAn has to look past the first
        // one. Year 1 has no launch here and gets the generic "an 1".
        ani[1].an_scolar = u"2024-2025"_s;
        QCOMPARE(teste::numeAn(ani, 2), u"2024-2025"_s);
        QCOMPARE(teste::numeAn(ani, 1), u"an 1"_s);
    }

    // One pupil per CNP, the first ticked class in list order naming it.
    void eleviSelectati()
    {
        // The pupils arrive in a QHash, which has no fixed order, so the order of the result has
        // to come from this list of classes.
        const QList<ClasaLansare> clase{clasaTest(10, 1, u"9A"_s, true, 3), clasaTest(20, 2, u"9B"_s, true, 4),
                                        clasaTest(30, 2, u"9C"_s, false)};
        QHash<int, QList<teste::ElevLansare>> elevi;
        // Of these four only Ana is kept: one pupil has an empty CNP, one has none and one is not
        // ticked.
        elevi.insert(10, {elevTest(u"5010101123456"_s, u"Ana"_s), elevTest(u""_s, u"Fără CNP"_s),
                          elevTest(QJsonValue::Undefined, u"Nici atât"_s), elevTest(u"5020202123456"_s, u"Neales"_s, false)});
        // Ana appears again under another class name, and that second entry must be ignored. Dan's
        // CNP is a JSON number: 13 digits fit exactly in a double, and it must be written as plain
        // digits without a fraction or an exponent.
        elevi.insert(20, {elevTest(u"5010101123456"_s, u"Ana"_s, true, u"9B-mutată"_s),
                          elevTest(5030303123456.0, u"Dan"_s, true, u"9B"_s)});
        // This pupil is ticked but his class is not, and the class decides.
        elevi.insert(30, {elevTest(u"5040404123456"_s, u"Nebifat"_s)});
        const QList<JsonOrdonat> l = teste::totiEleviiSelectati(clase, elevi);
        QCOMPARE(l.size(), 2);
        // Comparing bytes fixes the order of the keys and shows that "anull" is written as text.
        // Ana has no class of her own, so the name comes from class 10.
        QCOMPARE(l[0].scrie(), QByteArray(R"({"cnp":"5010101123456","nume_prenume":"Ana","clasa":"9A","anull":"3"})"));
        QCOMPARE(l[1].scrie(), QByteArray(R"({"cnp":"5030303123456","nume_prenume":"Dan","clasa":"9B","anull":"4"})"));
        // Ticked classes whose pupils are not in the hash add nothing and cause no failure.
        QVERIFY(teste::totiEleviiSelectati(clase, {}).isEmpty());
    }

    void anteteScoli()
    {
        // The school comes before the class name: both classes of school 1 precede school 2, and
        // within it "10A" stands before "9B". The ids therefore end up as 3, 2, 1.
        const QList<ClasaLansare> doua = teste::sorteazaClase(
            {clasaTest(1, 2, u"9B"_s, false), clasaTest(2, 1, u"9B"_s, false), clasaTest(3, 1, u"10A"_s, false)});
        QCOMPARE(doua[0].id_clasa, 3);
        QCOMPARE(doua[1].id_clasa, 2);
        QCOMPARE(doua[2].id_clasa, 1);
        // A header belongs to the first class of each school, here positions 0 and 2. This relies
        // on the list being sorted, since otherwise a school could start more than once.
        QCOMPARE((QList<bool>{teste::antetScoalaLa(doua, 0), teste::antetScoalaLa(doua, 1), teste::antetScoalaLa(doua, 2)}),
                 (QList<bool>{true, false, true}));
        const QList<ClasaLansare> una{clasaTest(1, 1, u"9A"_s, false), clasaTest(2, 1, u"9B"_s, false)};
        // With a single school there is no header, not even at the first position.
        QVERIFY(!teste::antetScoalaLa(una, 0));
    }

    void verificareaLansarii_data()
    {
        QTest::addColumn<bool>("chestionar");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<bool>("clasa");
        QTest::addColumn<int>("elevi");
        QTest::addColumn<int>("durata");
        QTest::addColumn<QString>("mesaj");
        // The checks run in a fixed order and stop at the first failure. Each row mends one more
        // field than the row before it, while the later fields stay wrong, so the message shows
        // which check came first.
        QTest::newRow("empty form: only the first") << false << QString() << false << 0 << -5 << u"Selectează un chestionar"_s;
        QTest::newRow("blank title") << true << u"   "_s << false << 0 << -5 << u"Titlul afișat este obligatoriu"_s;
        QTest::newRow("no class") << true << u"T"_s << false << 0 << -5 << u"Selectează cel puțin o clasă"_s;
        QTest::newRow("no pupil") << true << u"T"_s << true << 0 << -5 << u"Niciun elev selectat"_s;
        QTest::newRow("end before start") << true << u"T"_s << true << 2 << -1 << u"Data expirare trebuie să fie după start"_s;
        // An end equal to the start is accepted; one second earlier, as in the row above, is
        // refused.
        QTest::newRow("end equal to start") << true << u"T"_s << true << 2 << 0 << QString();
    }

    void verificareaLansarii()
    {
        QFETCH(bool, chestionar);
        QFETCH(QString, titlu);
        QFETCH(bool, clasa);
        QFETCH(int, elevi);
        QFETCH(int, durata);
        QFETCH(QString, mesaj);
        const QDateTime start(QDate(2026, 3, 5), QTime(8, 0));
        // The column "durata" is in seconds, added to the start to get the end.
        const std::optional<QString> r = teste::verificaLansare(chestionar, titlu, clasa, elevi, start, start.addSecs(durata));
        // An empty optional means that the launch may go ahead; it is compared here as an empty
        // string.
        QCOMPARE(r.value_or(QString()), mesaj);
    }

    void prelungire_data()
    {
        QTest::addColumn<QString>("expira");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("noua");
        QTest::newRow("10 minutes") << u"2026-03-05 10:00:00"_s << 10 << u"2026-03-05 10:10:00"_s;
        // The seconds are kept and the date rolls over: 23:55:30 plus 60 minutes is 00:55:30 on
        // the next day.
        QTest::newRow("over midnight") << u"2026-03-05 23:55:30"_s << 60 << u"2026-03-06 00:55:30"_s;
        // An unreadable expiry gives no new one, which the comparison sees as an empty string.
        QTest::newRow("unreadable") << u"curând"_s << 10 << QString();
    }

    void prelungire()
    {
        QFETCH(QString, expira);
        QFETCH(int, minute);
        QFETCH(QString, noua);
        QCOMPARE(teste::expirarePrelungita(expira, minute).value_or(QString()), noua);
        QCOMPARE(teste::minutePrelungire(), (QList<int>{5, 10, 15, 20, 30, 45, 60}));
        // The default has to be one of the offered values; changing either the list or the default
        // alone can break this.
        QVERIFY(teste::minutePrelungire().contains(teste::kMinuteImplicite));
    }

    void editare()
    {
        const QDateTime acum(QDate(2026, 3, 5), QTime(9, 0));
        QVERIFY(teste::aInceput(u"2026-03-05 08:59:00"_s, acum));
        QVERIFY(!teste::aInceput(u"2026-03-05 09:01:00"_s, acum));
        // A start that cannot be read counts as already begun, which is the stricter answer: the
        // window can then no longer be edited.
        QVERIFY(teste::aInceput(u"nu e dată"_s, acum));

        // The fields go in by position: title, note, password, started, start and end. Title and
        // password get blanks around them to show trimming, and the null note must be sent as an
        // empty string, not left out.
        teste::EditareLansare e{u"  Titlu "_s, QString(), u" p "_s, false, acum, acum.addDays(1)};
        QVERIFY(!teste::verificaEditare(e));
        QCOMPARE(teste::campuriEditare(e).scrie(),
                 QByteArray(R"({"titlu_afisat":"Titlu","nota_profesor":"","parola":"p",)"
                            R"("incepe_la":"2026-03-05 09:00:00","expira_la":"2026-03-06 09:00:00"})"));
        // The end now lies one minute before the start, which is refused as long as the launch has
        // not begun.
        e.sfarsit = acum.addSecs(-60);
        QCOMPARE(teste::verificaEditare(e).value_or(QString()), u"Data expirare trebuie să fie după start"_s);
        // Once started the window is neither checked nor sent.
        e.inceputa = true;
        QVERIFY(!teste::verificaEditare(e));
        QCOMPARE(teste::campuriEditare(e).scrie(), QByteArray(R"({"titlu_afisat":"Titlu","nota_profesor":"","parola":"p"})"));
    }

    void rezultate()
    {
        // Two of the five rows have the status "trimisa". The class text skips missing and empty
        // classes and names "9A" once, although two rows have it.
        const QJsonArray r{QJsonObject{{u"status"_s, u"trimisa"_s}, {u"clasa"_s, u"9A"_s}},
                           QJsonObject{{u"status"_s, u"trimisa"_s}, {u"clasa"_s, u""_s}},
                           QJsonObject{{u"status"_s, u"noua"_s}, {u"clasa"_s, u"9A"_s}}, QJsonObject{},
                           QJsonObject{{u"clasa"_s, u"9B"_s}}};
        QCOMPARE(teste::lucrariTrimise(r), qsizetype(2));
        QCOMPARE(teste::textClase(r), u"9A, 9B"_s);
        QCOMPARE(teste::textClase(QJsonArray{QJsonObject{}}), u"—"_s);
        Trimitere t = lansareTest(1, 0, u"9A"_s);
        QCOMPARE(teste::titluAfisat(t), u"Lansare 1"_s);
        // Without a title of its own, the launch is shown under the title of its questionnaire.
        t.titlu_afisat.clear();
        QCOMPARE(teste::titluAfisat(t), u"Fracții"_s);
        QVERIFY(!teste::modSatisfactie(t));
        t.tip_chestionar = u"satisfactie"_s;
        QVERIFY(teste::modSatisfactie(t));
        // One "Exception: " prefix is removed, not all of them, so a doubled prefix leaves one
        // behind.
        QCOMPARE(faraExceptie(u"Exception: Exception: nu"_s), u"Exception: nu"_s);
    }

    void marimi_data()
    {
        QTest::addColumn<qint64>("octeti");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0 B"_s;
        // The unit changes exactly at 1024: 1023 stays in bytes, and 1536 / 1024 gives "1.5 KB".
        // Bytes have no decimal, while larger units show one.
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_s;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_s;
        QTest::newRow("1536") << qint64(1536) << u"1.5 KB"_s;
        QTest::newRow("1 MB") << qint64(1048576) << u"1.0 MB"_s;
    }

    void marimi()
    {
        QFETCH(qint64, octeti);
        QFETCH(QString, text);
        QCOMPARE(teste::textMarime(octeti), text);
    }

    void numeFisier_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QString>("nume");
        // The name starts after the last separator of either kind. Cutting at backslashes alone
        // would leave "Documents/Rapoarte/" in front of it here, and cutting at slashes alone
        // would leave the next row whole.
        QTest::newRow("both separators")
            << u"C:\\Users\\profesor\\Documents/Rapoarte/raport_psihopedagogic_20260305_083000.pdf"_s
            << u"raport_psihopedagogic_20260305_083000.pdf"_s;
        QTest::newRow("backslashes") << u"C:\\a\\b.xlsx"_s << u"b.xlsx"_s;
        QTest::newRow("no separator") << u"raport.pdf"_s << u"raport.pdf"_s;
    }

    void numeFisier()
    {
        QFETCH(QString, cale);
        QFETCH(QString, nume);
        QCOMPARE(teste::numeDinCale(cale), nume);
    }

    void linkuri_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("sistem");
        // A link needs an explicit http or https scheme to be handed to the system; local files,
        // network shares, custom schemes and relative paths give false.
        QTest::newRow("https") << u"https://veridan.ro/pdf/martor_7.pdf"_s << true;
        QTest::newRow("http") << u"http://127.0.0.1:8080/a.pdf"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("UNC") << u"\\\\server\\share\\a.pdf"_s << false;
        QTest::newRow("custom scheme") << u"veridan://deschide"_s << false;
        QTest::newRow("relative") << u"/cataloage/a.pdf"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void linkuri()
    {
        QFETCH(QString, link);
        QFETCH(bool, sistem);
        QCOMPARE(teste::linkDeschisDeSistem(link), sistem);
    }

    // The picker offers only questionnaires with questions; the search is one substring of
    // the joined lower-case texts, the discipline an exact match.
    void chestionareDeLansat_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("disciplina");
        QTest::addColumn<QList<int>>("ideuri");
        // Questionnaire 3 has no questions and so does not appear in any row.
        QTest::newRow("all with questions") << QString() << QString() << QList<int>{1, 2, 4};
        QTest::newRow("description, any case") << u"  LENTILE "_s << QString() << QList<int>{4};
        QTest::newRow("across title and discipline") << u"arii matematică"_s << QString() << QList<int>{2};
        // The discipline stands between the title "Ecuații" and the chapter "Cap" in the joined
        // text, so this phrase does not occur in it.
        QTest::newRow("words apart") << u"ecuații cap"_s << QString() << QList<int>{};
        QTest::newRow("discipline") << QString() << u"Fizică"_s << QList<int>{4};
        QTest::newRow("discipline is exact") << QString() << u"fizică"_s << QList<int>{};
    }

    void chestionareDeLansat()
    {
        QFETCH(QString, cautare);
        QFETCH(QString, disciplina);
        QFETCH(QList<int>, ideuri);
        // The description is inserted only when given, so the first three questionnaires also test
        // a missing description.
        const auto chestionar = [](int id, const QString &titlu, const QString &disc, int intrebari,
                                   const QString &descriere = {}) {
            QJsonObject o{{u"id"_s, id}, {u"titlu"_s, titlu}, {u"disciplina"_s, disc}, {u"capitol"_s, u"Cap"_s},
                          {u"nr_intrebari"_s, intrebari}};
            if (!descriere.isEmpty())
                o.insert(u"descriere"_s, descriere);
            return Chestionar::fromJson(o);
        };
        const QList<Chestionar> toate{chestionar(1, u"Ecuații"_s, u"Matematică"_s, 5),
                                      chestionar(2, u"Arii"_s, u"Matematică"_s, 3),
                                      chestionar(3, u"Gol"_s, u"Matematică"_s, 0),
                                      chestionar(4, u"Optică"_s, u"Fizică"_s, 2, u"Lentile și oglinzi"_s)};
        QList<int> gasite;
        for (const Chestionar &c : teste::chestionareDeLansat(toate, cautare, disciplina))
            gasite << c.id;
        QCOMPARE(gasite, ideuri);
    }

    void fmtDate()
    {
        QCOMPARE(teste::fmtDate(u"2026-03-05 14:30:00"_s), u"05.03.2026"_s);
        // As with fmtDt, unreadable text comes back unchanged.
        QCOMPARE(teste::fmtDate(u"ieri"_s), u"ieri"_s);
    }
};

QTEST_MAIN(TestTesteLansare)
#include "tst_teste_lansare.moc"
