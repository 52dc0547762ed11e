/*
 * Checks the logic behind two admin reports on pupils, one on emails (mail) and one on the app
 * (app), without a server or a window. JSON rows as a server would send them go in; year lists,
 * query items, sums, texts and row orders come out. Searching and sorting give positions into the
 * given list, not copies of rows, and the tests turn these back into names. Much of the input is
 * deliberately uneven, with numbers as texts, nulls and absent keys. Current days are mostly
 * passed in, so the expected results do not change with the calendar.
 */
#include "core/administrare/admin_rapoarte_logic.h"
#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
namespace mail = admin_rapoarte::mail;
namespace app = admin_rapoarte::app;

namespace {

// JSON that does not parse gives an empty object, the same as "{}".
QJsonObject obRapoarte(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// An element that is not an object becomes an empty one, so positions in the list still match
// those in the array.
QList<QJsonObject> listaRapoarte(const char *json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(json)).array())
        out.append(v.toObject());
    return out;
}

// The names of the rows, in the order given.
QStringList numeRapoarte(const QList<QJsonObject> &lista, const QList<int> &pozitii)
{
    // A name that is not a JSON string comes out empty here; tests with numeric names read them
    // through json::text instead.
    QStringList out;
    for (int i : pozitii)
        out.append(lista[i].value(u"nume"_s).toString());
    return out;
}

// Wraps each value as the row {"an": value} without converting it, so texts, nulls and reals reach
// the code under test as they are.
QList<QJsonObject> aniRapoarte(const QList<QJsonValue> &ani)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : ani)
        out.append(QJsonObject{{u"an"_s, v}});
    return out;
}

} // namespace

class TstAdminRapoarteLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFoldLowersAndDropsTheDiacritics()
    {
        // Both forms of ș and ț, with comma and with cedilla, fold to the same plain letters. Only
        // the Romanian marks are dropped: é stays é.
        QCOMPARE(pliazaRo(u"ȘTEFAN Țurcanu ŞŢ ăâî ÎÂĂ é"_s), u"stefan turcanu st aai iaa é"_s);
    }

    // The school year turns on 1 September: on 31 August 2025 it is still 2024, a day later 2025.
    // The current one is listed even when the server sends none, once only, and the newest comes
    // first.
    void schoolYearsAndCalendarYearsOnFixedDays_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QList<QJsonValue>>("ani");
        QTest::addColumn<QList<int>>("scolari");
        QTest::addColumn<QList<int>>("calendaristici");
        QTest::newRow("31 August") << QDate(2025, 8, 31) << QList<QJsonValue>{} << QList<int>{2024}
                                   << QList<int>{2025, 2024};
        QTest::newRow("1 September") << QDate(2025, 9, 1) << QList<QJsonValue>{} << QList<int>{2025}
                                     << QList<int>{2025};
        QTest::newRow("March") << QDate(2025, 3, 15) << QList<QJsonValue>{2022, 2023, 2024}
                               << QList<int>{2024, 2023, 2022} << QList<int>{2025, 2024, 2023, 2022};
        QTest::newRow("October") << QDate(2025, 10, 2) << QList<QJsonValue>{2023, u"2024"_s, 2025}
                                 << QList<int>{2025, 2024, 2023} << QList<int>{2025, 2024, 2023};
        // The text "2001" is read as a year, while 2000, 1999.5, "x" and null are dropped. The
        // calendar years are the two that each school year touches, up to today's: 2001 gives 2001
        // and 2002, 2025 gives only 2025, and the years between are not filled in.
        QTest::newRow("old and unreadable") << QDate(2025, 10, 2)
                                            << QList<QJsonValue>{2000, u"x"_s, QJsonValue(), 1999.5, u"2001"_s}
                                            << QList<int>{2025, 2001} << QList<int>{2025, 2002, 2001};
    }
    void schoolYearsAndCalendarYearsOnFixedDays()
    {
        QFETCH(QDate, azi);
        QFETCH(QList<QJsonValue>, ani);
        QFETCH(QList<int>, scolari);
        QFETCH(QList<int>, calendaristici);
        QCOMPARE(mail::_aniScolari(azi, aniRapoarte(ani)), scolari);
        QCOMPARE(mail::_aniCalendaristici(azi, scolari), calendaristici);
    }

    // An interval without chosen days means the 30 days up to today: 15 March less 30 days is 13
    // February. With both days chosen, these are used and today plays no part.
    void periodsGiveTheirDaysAndItems()
    {
        const QDateTime acum(QDate(2025, 3, 15), QTime(10, 0));
        using P = mail::Perioada;
        QCOMPARE(mail::_interval(P{u"sc:2024"_s, {}, {}}, acum), std::make_pair(QDate(2024, 9, 1), QDate(2025, 8, 31)));
        QCOMPARE(mail::_interval(P{u"cal:2023"_s, {}, {}}, acum), std::make_pair(QDate(2023, 1, 1), QDate(2023, 12, 31)));
        QCOMPARE(mail::_interval(P{u"int"_s, {}, {}}, acum), std::make_pair(QDate(2025, 2, 13), QDate(2025, 3, 15)));
        const P ales{u"int"_s, QDate(2025, 2, 3), QDate(2025, 2, 10)};
        QCOMPARE(mail::_interval(ales, acum), std::make_pair(QDate(2025, 2, 3), QDate(2025, 2, 10)));

        // School years come first, then calendar years, then the interval: 1 + 2 + 1 = 4 items.
        // The values, such as "sc:2024", are the ones _interval() reads.
        QList<mail::Optiune> o = mail::optiuniPerioada({2024}, {2025, 2024}, P{u"sc:2024"_s, {}, {}});
        QCOMPARE(o.size(), 4);
        QCOMPARE(o[0].text, u"An școlar 2024-2025 · sept.–aug."_s);
        QCOMPARE(o[0].valoare, u"sc:2024"_s);
        QCOMPARE(o[1].text, u"An calendaristic 2025 · ian.–dec."_s);
        QCOMPARE(o[2].valoare, u"cal:2024"_s);
        QCOMPARE(o[3].text, u"Interval ales…"_s);
        // Once the interval in use has its days, the last item shows them in place of the general
        // text.
        QCOMPARE(mail::optiuniPerioada({}, {}, ales).last().text, u"Interval: 03.02.2025 – 10.02.2025"_s);
    }

    void theQueryMapSendsOnlyWhatIsSet_data()
    {
        QTest::addColumn<bool>("unitate");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QStringList>("asteptat");
        // The part shared by all rows. Both days come from the period "sc:2024" set in the test,
        // not from the current day.
        const QString baza = u"id_an_scolar=5&de_la=2024-09-01&pana_la=2025-08-31"_s;
        QTest::newRow("class, all") << false << QString() << QString() << QStringList{baza, u"id_clasa=5011"_s};
        QTest::newRow("unit, unsent") << true << QString() << u"netrimis"_s
                                      << QStringList{baza, u"id_clasa=0"_s, u"stare=netrimis"_s};
        QTest::newRow("pupil, waiting") << false << u"6090315047891"_s << u"0"_s
                                        << QStringList{baza, u"id_clasa=5011"_s, u"cnp=6090315047891"_s, u"stare=0"_s};
    }
    // The class 5011 is set in each row, yet the row for the whole unit expects id_clasa=0, so the
    // unit flag wins over a chosen class. The pupil's CNP is set only where the row has one, and
    // neither an unset CNP nor an empty state may appear in the query.
    void theQueryMapSendsOnlyWhatIsSet()
    {
        QFETCH(bool, unitate);
        QFETCH(QString, cnp);
        QFETCH(QString, stare);
        QFETCH(QStringList, asteptat);
        mail::Filtru f;
        f.idAn = 5;
        f.toataUnitatea = unitate;
        f.idClasa = 5011;
        if (!cnp.isEmpty())
            f.cnp = cnp;
        f.stare = stare;
        f.perioada.valoare = u"sc:2024"_s;
        QStringList parti;
        const net::Query q = mail::_filtre(f, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        for (const net::QueryItem &i : q.items())
            parti.append(i.key + u'=' + i.value);
        // Joined texts are compared, so the order of the items counts too.
        QCOMPARE(parti.join(u'&'), asteptat.join(u'&'));
        // With no class chosen and no whole unit, the class is still sent, as 0.
        f.idClasa.reset();
        f.toataUnitatea = false;
        QCOMPARE(mail::_filtre(f, QDateTime::currentDateTime()).value(u"id_clasa"_s), u"0"_s);
    }

    void sumsAndChipTexts_data()
    {
        QTest::addColumn<QByteArray>("elevi");
        QTest::addColumn<QStringList>("chips");
        // The total is 2 + 1 + 2 + 1 = 6: t1 is sent, t2 unsent, t4 and t5 together are the 3
        // returned. The count "fara_adresa" only explains the unsent ones and is not added again.
        // With nothing waiting, that chip is left out.
        QTest::newRow("returned, none waiting")
            << QByteArray(R"([{"email":"a@x.ro","t1":2,"t4":1},{"t5":"2","t2":1,"fara_adresa":1},{"email":""}])")
            << QStringList{u"Emailuri: 6"_s, u"Trimise: 2"_s, u"Netrimise: 1 (fără adresă: 1)"_s, u"Returnate: 3"_s,
                           u"Elevi: 3 · fără adresă: 2"_s};
        // 2.9 waiting is cut to 2, so the total is 2 + 1 + 1 = 4. The bracket about addresses goes
        // away when its count is 0, and so does the chip for returned mail.
        QTest::newRow("waiting, reals truncated")
            << QByteArray(R"([{"email":"a@x.ro","t0":2.9,"t1":1,"t3":1}])")
            << QStringList{u"Emailuri: 4"_s, u"Trimise: 1"_s, u"Netrimise: 1"_s, u"În așteptare: 2"_s,
                           u"Elevi: 1 · fără adresă: 0"_s};
        // Counts as texts with blanks, texts that are no number, and addresses of every JSON kind:
        // only an absent, null or empty one is no address.
        QTest::newRow("texts and odd values")
            << QByteArray(R"([{"email":null,"t1":" 3 ","t2":"x","t4":true,"t0":-1.5},{"email":0,"t1":"2.7"},)"
                          R"({"email":false,"t3":1e12},{"email":[]},{"email":" "}])")
            << QStringList{u"Emailuri: 4"_s, u"Trimise: 5"_s, u"Netrimise: 0"_s, u"Elevi: 5 · fără adresă: 1"_s};
        QTest::newRow("nothing loaded") << QByteArray("[]")
                                        << QStringList{u"Emailuri: 0"_s, u"Trimise: 0"_s, u"Netrimise: 0"_s,
                                                       u"Elevi: 0 · fără adresă: 0"_s};
    }
    // In the row of odd values, " 3 " and "2.7" give 3 and 2, so 5 are sent. The text "x", the
    // value true and 1e12, too big for an int, count as 0, while -1.5 is cut to -1, which brings
    // the total to 4. A waiting count below zero shows no chip.
    void sumsAndChipTexts()
    {
        QFETCH(QByteArray, elevi);
        QFETCH(QStringList, chips);
        QStringList texte;
        for (const mail::Eticheta &e : mail::_chip(mail::sume(listaRapoarte(elevi.constData()))))
            texte.append(e.text);
        QCOMPARE(texte, chips);
    }

    void statesAndCounts()
    {
        // An unknown state such as 7 or 9 is shown as unsent, so a new code from the server still
        // gets a label and a colour.
        QCOMPARE(mail::etichetaStare(3), u"Netrimis"_s);
        QCOMPARE(mail::etichetaStare(7), u"Netrimis"_s);
        QCOMPARE(mail::etichetaStare(4), u"Returnat: adresa nu există"_s);
        QCOMPARE(mail::culoareStare(0), QColor(0xFF, 0x8F, 0x00));
        QCOMPARE(mail::culoareStare(9), QColor(0xB7, 0x1C, 0x1C));
        // The code may come as a text; when it is absent, the state is 0.
        QCOMPARE(mail::codStare(obRapoarte(R"({"trimis":"4"})")), 4);
        QCOMPARE(mail::codStare(obRapoarte("{}")), 0);
        // For one pupil the returned mails count as unsent too, 1 + 0 + 2 + 0 = 3, while the chips
        // above show the returned ones apart.
        QCOMPARE(mail::netrimiseElev(obRapoarte(R"({"t2":1,"t3":0,"t4":2,"t5":0})")), 3);
        QVERIFY(mail::faraAdresa(obRapoarte("{}")));
        QCOMPARE(admin_rapoarte::_n(obRapoarte(R"({"a":"x","b":true,"c":null,"d":-3.7})"), u"a"), 0);
        QCOMPARE(admin_rapoarte::_n(obRapoarte(R"({"d":-3.7})"), u"d"), -3);
    }

    // The whole trimmed query must be one substring of the folded, joined fields.
    void theFoldedSearch_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("gasite");
        // A query of blanks only is trimmed to nothing and finds everyone, ordered by folded name.
        // Three spellings of the surname fold to "stefan", so the first names decide.
        QTest::newRow("empty") << u"  "_s << QStringList{u"Ştefan Ana"_s, u"ȘTEFAN ION"_s, u"STEFAN MIHAI"_s};
        QTest::newRow("ș finds s, ș and ş") << u"ștefan"_s << QStringList{u"Ştefan Ana"_s, u"ȘTEFAN ION"_s, u"STEFAN MIHAI"_s};
        QTest::newRow("surname then name") << u" stefan ion "_s << QStringList{u"ȘTEFAN ION"_s};
        // The words are not looked up one by one, so the right words in another order find
        // nothing.
        QTest::newRow("other order") << u"ion stefan"_s << QStringList{};
        // The fields are joined with a blank, so a query can run from the end of the name into the
        // CNP.
        QTest::newRow("across fields") << u"mihai 5000"_s << QStringList{u"STEFAN MIHAI"_s};
        QTest::newRow("address") << u"@DEMO"_s << QStringList{u"Ştefan Ana"_s};
    }
    void theFoldedSearch()
    {
        QFETCH(QString, cautare);
        QFETCH(QStringList, gasite);
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"ȘTEFAN ION","clasa":"9A"},{"nume":"Ştefan Ana","email":"ana@demo.ro"},
                {"nume":"STEFAN MIHAI","cnp":"5000229040052"}])");
        QCOMPARE(numeRapoarte(elevi, mail::peElevi(elevi, cautare, false, mail::kSortNume, false)), gasite);
        // The local variable has the name of the namespace alias, but a name before :: is looked
        // up among namespaces and types only, so app::peElevi still means the function. No class
        // and an empty set of states switch those two filters off.
        const QList<int> app = app::peElevi(elevi, std::nullopt, {}, cautare, u"nume"_s, false);
        QCOMPARE(numeRapoarte(elevi, app), gasite);
    }

    // Numbers and truth values are searched as the texts they show; a null is not "null".
    void fieldsOfEveryKindAreSearchedAsText()
    {
        // The CNP sent as a number must turn into all its 13 digits, not into a rounded or
        // exponent form, or "5000229" would not find it.
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"Ana","cnp":5000229040052,"email":null},{"nume":"Dan","cnp":true,"email":"d@x.ro"}])");
        const std::pair<QString, QStringList> cazuri[] = {
            {u"5000229"_s, {u"Ana"_s}}, {u"true"_s, {u"Dan"_s}}, {u"null"_s, {}}, {u"ana 5000"_s, {u"Ana"_s}}};
        for (const auto &[cautare, gasite] : cazuri) {
            QCOMPARE(numeRapoarte(elevi, mail::peElevi(elevi, cautare, false, mail::kSortNume, false)), gasite);
            QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, std::nullopt, {}, cautare, u"nume"_s, false)), gasite);
        }
    }

    void everyMailSort_data()
    {
        QTest::addColumn<QString>("coloana");
        QTest::addColumn<bool>("descrescator");
        QTest::addColumn<QStringList>("ordine");
        // Classes are compared as text, so "10A" comes before "9A" and "9A" before "9B". Within 9B
        // the folded name decides.
        QTest::newRow("class then name") << u"clasa"_s << false << QStringList{u"Ţepeş"_s, u"Zaharia"_s, u"ana"_s, u"Bucur"_s};
        QTest::newRow("name folded") << u"nume"_s << false << QStringList{u"ana"_s, u"Bucur"_s, u"Ţepeş"_s, u"Zaharia"_s};
        QTest::newRow("sent, most first") << u"trimise"_s << true << QStringList{u"Bucur"_s, u"ana"_s, u"Zaharia"_s, u"Ţepeş"_s};
        // Returned mails count here as in netrimiseElev, so ana's four under t5 put her last: 0,
        // 1, 2, 4.
        QTest::newRow("unsent") << u"netrimise"_s << false << QStringList{u"Ţepeş"_s, u"Bucur"_s, u"Zaharia"_s, u"ana"_s};
        // An empty moment comes before any real one, and a moment written with T is ordered
        // together with those written with a blank.
        QTest::newRow("last, oldest first") << u"ultima"_s << false
                                            << QStringList{u"Ţepeş"_s, u"Zaharia"_s, u"Bucur"_s, u"ana"_s};
        // The "2" sent as a text is ordered as a number, between 5 and 1.
        QTest::newRow("changes") << u"modificari"_s << true << QStringList{u"ana"_s, u"Zaharia"_s, u"Bucur"_s, u"Ţepeş"_s};
    }
    void everyMailSort()
    {
        QFETCH(QString, coloana);
        QFETCH(bool, descrescator);
        QFETCH(QStringList, ordine);
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"ana","clasa":"9B","t1":3,"t5":4,"ultima":"2025-03-02 08:00:00","modificari":5},
                {"nume":"Bucur","clasa":"9B","t1":9,"t2":1,"ultima":"2025-02-01 08:00:00","modificari":1},
                {"nume":"Ţepeş","clasa":"10A","t1":0,"ultima":"","modificari":0},
                {"nume":"Zaharia","clasa":"9A","t1":1,"t3":2,"ultima":"2025-01-01T08:00:00","modificari":"2"}])");
        QCOMPARE(numeRapoarte(elevi, mail::peElevi(elevi, {}, false, coloana, descrescator)), ordine);
        // The first click on a heading sorts texts upward and everything else downward. This is
        // asked of the column alone and need not match the direction tried in the row.
        QCOMPARE(mail::descrescatorLaPrimulClic(coloana), coloana != u"clasa" && coloana != u"nume");
    }

    // A class or a name the server sends as a number or null orders by its text, as it shows.
    void classesOfEveryKindOrderByTheirText()
    {
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"Ana","clasa":"9A"},{"nume":"Dan","clasa":10},{"nume":"Ion"},
                {"nume":7,"clasa":"9A"},{"nume":"Bob","clasa":null}])");
        // Null and absent classes both read as an empty text and come first, ordered by name. The
        // number 10 reads as "10" and stands before "9A", where "7" precedes "ana".
        const QStringList numeOrdine{u"Bob"_s, u"Ion"_s, u"Dan"_s, u"7"_s, u"Ana"_s};
        const auto nume = [&elevi](const QList<int> &pozitii) {
            QStringList out;
            for (int i : pozitii)
                out.append(json::text(elevi[i], u"nume"));
            return out;
        };
        QCOMPARE(nume(mail::peElevi(elevi, {}, false, mail::kSortClasa, false)), numeOrdine);
        QCOMPARE(nume(app::peElevi(elevi, std::nullopt, {}, {}, u"clasa"_s, false)), numeOrdine);
        QCOMPARE(nume(mail::peElevi(elevi, {}, false, mail::kSortNume, false)),
                 (QStringList{u"7"_s, u"Ana"_s, u"Bob"_s, u"Dan"_s, u"Ion"_s}));
    }

    // The class order is the class, a blank and the folded name as one text: where a class begins
    // another ("Grupa mare", "Grupa mare A", "9" and "9 A") their rows interleave as those texts
    // do, up and down, in both tabs and pair by pair.
    void classesThatBeginOthersOrderByTheWholeText()
    {
        // For example "9 7 zoe1", "9 A ana0" and "9 zamfir0" stand in this order, so a pupil of
        // class 9 A comes between two of class 9. Comparing the class first and then the name
        // would keep the two classes apart and fail here.
        const QStringList clase{u"Grupa mare"_s, u"Grupa mare A"_s, u"Grupa mare B"_s, u"Grupa mijlocie"_s, u"9"_s,
                                u"9 A"_s, u"9A"_s, u"10A"_s, QString()};
        const QStringList nume{u"Ana"_s, u"7 Zoe"_s, u"Ștefan"_s, u"BOB"_s, u"a"_s, u" Ion"_s, u"Zamfir"_s};
        QJsonArray lista;
        // The steps 7 and 3 share no divisor with the 9 classes and the 7 names, so the 40 rows
        // mix all of them, and no two rows have the same class and name.
        for (int i = 0; i < 40; ++i)
            lista.append(QJsonObject{{u"clasa"_s, clase[(i * 7) % clase.size()]},
                                     {u"nume"_s, QString(nume[(i * 3) % nume.size()] + QString::number(i % 4))}});
        const QList<QJsonObject> elevi = json::looseObjects(lista);
        // The reference text, built the plain way: the class stays as sent, with its capitals, and
        // only the name is folded.
        const auto text = [&elevi](int i) -> QString {
            return json::text(elevi[i], u"clasa") + u' ' + pliazaRo(json::text(elevi[i], u"nume"));
        };
        for (const bool jos : {false, true}) {
            QList<int> asteptat(elevi.size());
            std::iota(asteptat.begin(), asteptat.end(), 0);
            // Downward the arguments are swapped instead of the result being reversed, so rows
            // with equal texts would keep their given order both ways. peElevi has to do the same,
            // since whole position lists are compared.
            std::stable_sort(asteptat.begin(), asteptat.end(),
                             [&](int a, int b) { return jos ? text(b) < text(a) : text(a) < text(b); });
            QCOMPARE(mail::peElevi(elevi, {}, false, mail::kSortClasa, jos), asteptat);
            QCOMPARE(app::peElevi(elevi, std::nullopt, {}, {}, u"clasa"_s, jos), asteptat);
        }
        // Checks the comparison itself over 40 * 40 pairs. Each row is also compared with itself,
        // where inainte must say false, or it could not serve as a sort order.
        for (int a = 0; a < elevi.size(); ++a)
            for (int b = 0; b < elevi.size(); ++b) {
                QCOMPARE(mail::inainte(elevi[a], elevi[b], mail::kSortClasa), text(a) < text(b));
                QCOMPARE(app::inainte(elevi[a], elevi[b], u"clasa"_s), text(a) < text(b));
            }
    }

    // The rows' fields are folded a letter at a time where that folds as pliazaRo does: a name
    // searched as pliazaRo folds it is found, whatever letters it holds, and names order by it.
    void everyLetterFoldsAsTheQuery()
    {
        // Holds letters that a letter by letter fold can get wrong, such as İ, whose lower case
        // may take two characters, and letters outside the Romanian set that must keep their
        // marks.
        const QStringList nume{u"ȘTEFAN Ţepeş"_s, u"İlker"_s, u"ÀÉÎÕÜ Ăâ"_s, u"Straße"_s, u"ǅemal"_s,
                               u"Ωmega"_s, u"Zoe"_s, u"ABC"_s};
        QList<QJsonObject> elevi;
        for (const QString &n : nume)
            elevi.append(QJsonObject{{u"nume"_s, n}});
        QStringList ordine = nume;
        std::stable_sort(ordine.begin(), ordine.end(),
                         [](const QString &a, const QString &b) { return pliazaRo(a) < pliazaRo(b); });
        QCOMPARE(numeRapoarte(elevi, mail::peElevi(elevi, {}, false, mail::kSortNume, false)), ordine);
        QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, std::nullopt, {}, {}, u"nume"_s, false)), ordine);
        for (const QString &n : nume) {
            // One tab gets the query already folded and the other the name as written. Both must
            // find just that row, so folding a folded text again changes nothing.
            QCOMPARE(numeRapoarte(elevi, mail::peElevi(elevi, pliazaRo(n), false, mail::kSortNume, false)),
                     QStringList{n});
            QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, std::nullopt, {}, n, u"nume"_s, false)), QStringList{n});
        }
    }

    // One load's index answers a run of searches and orders (keys kept from the first time an
    // order is asked, the fields folded at the first search) as a fresh one answers each.
    void aLoadsIndexAnswersEverySearchAndOrder()
    {
        // Two rows have no address, one by an absent key and one by an empty text, and the classes
        // and states repeat, so that filters and orders have something to tell apart.
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"Ștefan Ana","clasa":"9B","stare":"activ","t1":3,"t4":1,"email":"ana@demo.ro"},
                {"nume":"bucur ion","clasa":"9A","stare":"cont","t2":2,"fara_adresa":1},
                {"nume":"Stan Ion","clasa":"9B","stare":"activ","t0":1,"t1":1,"email":"ion@demo.ro"},
                {"nume":"Zaharia","clasa":"10A","stare":"inactiv","email":""}])");
        // Both are built once and used for all steps below; building them anew inside the loop
        // would no longer check the keys they keep between calls.
        const mail::IndexElevi pm = mail::indexElevi(elevi);
        const app::IndexElevi pa = app::indexElevi(elevi);
        // The steps change the query and the column in turn and come back to "clasa" after other
        // orders, so a key kept from an earlier step must still be right. "zzz" finds nothing, and
        // the last query needs both trimming and folding.
        const std::pair<QString, QString> pasi[] = {{u"ion"_s, u"clasa"_s}, {u"ion"_s, u"nume"_s}, {{}, u"trimise"_s},
                                                    {u"stefan"_s, u"clasa"_s}, {u"zzz"_s, u"nume"_s}, {{}, u"clasa"_s},
                                                    {u" STEFAN "_s, u"stare"_s}};
        // Both tabs get the same column names. What is checked is that the index and the plain
        // list agree, not that a given order comes out.
        for (const auto &[cautare, coloana] : pasi)
            for (bool jos : {false, true}) {
                QCOMPARE(mail::peElevi(pm, cautare, false, coloana, jos),
                         mail::peElevi(elevi, cautare, false, coloana, jos));
                QCOMPARE(mail::peElevi(pm, cautare, true, coloana, jos), mail::peElevi(elevi, cautare, true, coloana, jos));
                QCOMPARE(app::peElevi(pa, u"9B"_s, {u"activ"_s}, cautare, coloana, jos),
                         app::peElevi(elevi, u"9B"_s, {u"activ"_s}, cautare, coloana, jos));
                QCOMPARE(app::peElevi(pa, std::nullopt, {}, cautare, coloana, jos),
                         app::peElevi(elevi, std::nullopt, {}, cautare, coloana, jos));
            }
        // The sums and counts come with the index, as counted over the list.
        const auto cifre = [](const mail::Sume &x) {
            return QList<int>{x.asteptare, x.trimise, x.netrimise, x.returnate, x.faraAdresaMail, x.elevi, x.eleviFaraAdresa};
        };
        QCOMPARE(cifre(pm.sume), cifre(mail::sume(elevi)));
        // One waiting, 3 + 1 = 4 sent, 2 unsent, 1 returned, 1 mail without an address, then 4
        // pupils, of whom 2 have none.
        QCOMPARE(cifre(pm.sume), (QList<int>{1, 4, 2, 1, 1, 4, 2}));
        QCOMPARE(pm.faraAdresa, (QList<bool>{false, true, false, true}));
        for (const QString &cod : app::kCoduri)
            QCOMPARE(pa.numar(cod), app::numar(elevi, cod));
        QCOMPARE(pa.procentActivi(), app::procentActivi(elevi));
        // An index over no pupils gives 0 and does not divide by their number.
        QCOMPARE(app::IndexElevi{}.procentActivi(), 0);
    }

    void everyAppSortAndFilter_data()
    {
        QTest::addColumn<QString>("coloana");
        QTest::addColumn<bool>("descrescator");
        QTest::addColumn<QStringList>("ordine");
        QTest::newRow("class") << u"clasa"_s << false << QStringList{u"Ene"_s, u"Dan"_s, u"Ana"_s, u"Cornel"_s};
        // The states have an order of their own: as plain text "altceva" would come after "activ",
        // but an unknown state comes first.
        QTest::newRow("state, unknown first") << u"stare"_s << false << QStringList{u"Cornel"_s, u"Dan"_s, u"Ene"_s, u"Ana"_s};
        // A pupil without any activity counts as the oldest, so Cornel is last here and first in
        // the opposite order.
        QTest::newRow("last, most recent first") << u"ultima"_s << true << QStringList{u"Dan"_s, u"Ana"_s, u"Ene"_s, u"Cornel"_s};
        QTest::newRow("last, oldest first") << u"ultima"_s << false << QStringList{u"Cornel"_s, u"Ene"_s, u"Ana"_s, u"Dan"_s};
    }
    void everyAppSortAndFilter()
    {
        QFETCH(QString, coloana);
        QFETCH(bool, descrescator);
        QFETCH(QStringList, ordine);
        const QList<QJsonObject> elevi = listaRapoarte(
            R"([{"nume":"Ana","clasa":"9A, 9B","stare":"neactivat","ultima_activitate":"2025-02-01 10:00:00"},
                {"nume":"Cornel","clasa":"9B","stare":"altceva"},
                {"nume":"Dan","clasa":"10B","stare":"activ","ultima_activitate":"2025-03-01 10:00:00"},
                {"nume":"Ene","clasa":"10A","stare":"inactiv","ultima_activitate":"2024-12-01 10:00:00"}])");
        QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, std::nullopt, {}, {}, coloana, descrescator)), ordine);
        // The class filter splits at ", "; the state filter keeps the selected codes.
        QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, u"9A"_s, {}, {}, u"nume"_s, false)), QStringList{u"Ana"_s});
        QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, u"9B"_s, {}, {}, u"nume"_s, false)),
                 (QStringList{u"Ana"_s, u"Cornel"_s}));
        // The filter wants a whole class name, so "9" finds neither "9A" nor "9B".
        QVERIFY(app::peElevi(elevi, u"9"_s, {}, {}, u"nume"_s, false).isEmpty());
        QCOMPARE(numeRapoarte(elevi, app::peElevi(elevi, std::nullopt, {u"activ"_s, u"inactiv"_s}, {}, u"nume"_s, false)),
                 (QStringList{u"Dan"_s, u"Ene"_s}));
    }

    void datesAndAges_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("dataOra");
        QTest::addColumn<QString>("acum");
        // Seconds are dropped, and the age counts calendar days, not hours: 23:59 on the day
        // before is already "ieri".
        QTest::newRow("blank") << QJsonValue(u"2025-03-10 07:05:09"_s) << u"10.03.2025 07:05"_s << u"azi"_s;
        QTest::newRow("T") << QJsonValue(u"2025-03-09T23:59:00"_s) << u"09.03.2025 23:59"_s << u"ieri"_s;
        QTest::newRow("five days") << QJsonValue(u"2025-03-05 12:00:00"_s) << u"05.03.2025 12:00"_s << u"acum 5 zile"_s;
        // A moment still to come reads as today, not as a negative number of days.
        QTest::newRow("future") << QJsonValue(u"2025-04-01 12:00:00"_s) << u"01.04.2025 12:00"_s << u"azi"_s;
        QTest::newRow("unreadable") << QJsonValue(u"ieri"_s) << QString() << QString();
        QTest::newRow("absent") << QJsonValue() << QString() << QString();
    }
    void datesAndAges()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, dataOra);
        QFETCH(QString, acum);
        QCOMPARE(admin_rapoarte::_dataOra(valoare), dataOra);
        QCOMPARE(admin_rapoarte::_acum(valoare, QDate(2025, 3, 10)), acum);
        // The day alone is the first 10 characters of the day and time, and both are empty when
        // the value cannot be read.
        QCOMPARE(admin_rapoarte::_data(valoare), dataOra.left(10));
    }

    // A server moment's day is read by hand where its text is a plain day or day and time, and
    // is the day of the moment it reads as, whatever the text.
    void aMomentsDayIsTheDayOfItsMoment_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        // Covers both sides of the short way: plain forms it can read, and look-alikes such as
        // hour 24, minute 60, 30 February, one-digit parts, fractions and offsets, where a day
        // taken straight from the text could differ from the day of the moment.
        for (const QString &t :
             {u"2025-03-10"_s, u"2025-03-10 07:05:09"_s, u"2025-03-10T07:05"_s, u" 2025-03-10T23:59:59 "_s,
              u"2025-03-10T24:00:00"_s, u"2025-03-10T24:00"_s, u"2025-02-30"_s, u"2025-02-29 10:00:00"_s,
              u"2024-02-29 10:00:00"_s, u"2025-03-10T07:60:00"_s, u"2025-03-10T07:05:60"_s, u"2025-03-10T7:05:09"_s,
              u"2025-03-10 07:05:09.250"_s, u"2025-03-10T07:05:09Z"_s, u"2025-03-10T23:30:00-05:00"_s,
              u"2025-03-10x07:05:09"_s, u"0999-03-10"_s, u"20250310"_s, u"2025-3-10"_s, u"ieri"_s, QString()}) {
            // The text goes in through "%s", so it only names the row and is never read as a
            // format itself.
            QTest::addRow("%s", qPrintable(t)) << QJsonValue(t);
        }
        QTest::newRow("a number") << QJsonValue(20250310);
        QTest::newRow("absent") << QJsonValue();
    }
    void aMomentsDayIsTheDayOfItsMoment()
    {
        QFETCH(QJsonValue, valoare);
        // dataServer is the reference: no expected days are written down, the two functions only
        // have to agree. Where it reads no moment, ziServer must give no day either.
        const std::optional<QDateTime> moment = admin_rapoarte::dataServer(valoare);
        QCOMPARE(admin_rapoarte::ziServer(valoare), moment ? std::optional<QDate>(moment->date()) : std::nullopt);
    }

    void returnLines()
    {
        // The reason is trimmed, and the moment is added only when there is one. A blank reason
        // gives no line at all, even with a moment present.
        QCOMPARE(mail::linieRetur(obRapoarte(R"({"retur_motiv":"  nu există  "})")), u"Returnat: nu există"_s);
        QCOMPARE(mail::linieRetur(obRapoarte(R"({"retur_motiv":"plin","retur_data":"2025-03-01 10:20:00"})")),
                 u"Returnat la 01.03.2025 10:20: plin"_s);
        QCOMPARE(mail::linieRetur(obRapoarte(R"({"retur_motiv":" ","retur_data":"2025-03-01 10:20:00"})")), QString());
    }

    void fileNamesAndTheSuffixRule()
    {
        const QDate de(2024, 9, 1), pana(2025, 8, 31);
        // The ending names what the report covers. One pupil wins over the whole unit when both
        // flags are set, and a class is the case with neither.
        QCOMPARE(mail::numeFisier(de, pana, false, false), u"Emailuri_parinti_20240901_20250831_clasa.xlsx"_s);
        QCOMPARE(mail::numeFisier(de, pana, true, true), u"Emailuri_parinti_20240901_20250831_elev.xlsx"_s);
        QCOMPARE(mail::numeFisier(de, pana, false, true), u"Emailuri_parinti_20240901_20250831_unitate.xlsx"_s);
        QCOMPARE(app::numeFisier(false), u"Aplicatia_elevi_clasa.xlsx"_s);
        QCOMPARE(app::numeFisier(true), u"Aplicatia_elevi_unitate.xlsx"_s);
        QCOMPARE(admin_rapoarte::cuXlsx(u"/t/raport"_s), u"/t/raport.xlsx"_s);
        QCOMPARE(admin_rapoarte::cuXlsx(u"/t/RAPORT.XLSX"_s), u"/t/RAPORT.XLSX"_s);
        QCOMPARE(admin_rapoarte::cuXlsx(u"/t/raport.xls"_s), u"/t/raport.xls.xlsx"_s);
    }

    void appStatesShareAndTooltips()
    {
        // When a code comes twice, the later entry replaces the earlier, so "Activ" wins over
        // "Vechi". A code sent as the number 7 is found under the text "7", and an unknown code is
        // shown as itself.
        const auto stari = app::hartaStari(listaRapoarte(
            R"([{"cod":"activ","eticheta":"Vechi"},{"cod":"activ","eticheta":"Activ","explicatie":"Folosește."},
                {"cod":7,"eticheta":"Șapte"}])"));
        QCOMPARE(app::_eticheta(stari, u"activ"_s), u"Activ"_s);
        QCOMPARE(app::_eticheta(stari, u"7"_s), u"Șapte"_s);
        QCOMPARE(app::_eticheta(stari, u"cont"_s), u"cont"_s);
        QCOMPARE(app::_culoare(u"necunoscut"_s), QColor(0x60, 0x7D, 0x8B));
        // Without a threshold from the server, 30 days apply; a real one is cut, 14.8 to 14.
        QCOMPARE(app::pragZile(obRapoarte("{}")), 30);
        QCOMPARE(app::pragZile(obRapoarte(R"({"prag_zile":14.8})")), 14);
        QCOMPARE(app::procentActivi({}), 0);
        QCOMPARE(app::procentActivi(listaRapoarte(R"([{"stare":"activ"},{"stare":"cont"}])")), 50);
        // The share is rounded to the nearest whole: 1 of 3 gives 33 and 2 of 3 gives 67, where
        // cutting would give 66.
        QCOMPARE(app::procentActivi(listaRapoarte(R"([{"stare":"activ"},{"stare":"cont"},{"stare":"cont"}])")), 33);
        QCOMPARE(app::procentActivi(listaRapoarte(R"([{"stare":"activ"},{"stare":"activ"},{"stare":"cont"}])")), 67);

        // A pupil with an account, the first password unchanged and one active phone of three. The
        // tooltip starts with the explanation that came with the state, then adds the password and
        // the number of phones.
        const QJsonObject elev = obRapoarte(
            R"({"stare":"activ","are_cont":1,"parola_schimbata":0,"telefoane_active":1,"telefoane":3,
                "ultima":"2025-03-09 10:00:00","ultima_logare_web":"2025-03-05 10:00:00","nr_logari":4,
                "ultima_activitate":"2025-03-09 10:00:00"})");
        QCOMPARE(app::tooltipStare(elev, stari),
                 u"Folosește.\nParola: cea inițială\nTelefoane înregistrate în total: 3"_s);
        QCOMPARE(app::textUltima(elev, QDate(2025, 3, 10)), u"09.03.2025 · ieri"_s);
        QCOMPARE(app::tooltipUltima(elev, QDate(2025, 3, 10)),
                 u"Aplicația deschisă ultima dată: 09.03.2025 (ieri)\nUltima intrare pe web: 05.03.2025 (acum 5 zile)\n"
                 u"Intrări în cont din 6 oct. 2026: 4"_s);
        // Without any activity the text is empty, with no separator left over.
        QCOMPARE(app::textUltima(obRapoarte("{}"), QDate(2025, 3, 10)), QString());
    }
};

// Runs under a QCoreApplication, with no display needed: the colours compared above are plain
// QColor values and need no GUI application.
QTEST_GUILESS_MAIN(TstAdminRapoarteLogic)
#include "tst_admin_rapoarte_logic.moc"
