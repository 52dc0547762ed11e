/*
 * Checks how lists of units are searched, filtered, counted and labelled, and how the signatories'
 * data is read and sent. The list tests parse the constant kUnitatiTest afresh and compare ids in
 * order, so changing one unit there moves the expected results of several tests at once. Searching
 * works on folded text, so if the folding test fails, failures in the search and list tests may
 * have the same cause. Dates and texts have their own tables and need no units.
 */
#include "core/mru/unitati_mru.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> unitatiTest(const char *text)
{
    QList<QJsonObject> r;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(text)).array())
        r.append(v.toObject());
    return r;
}

// Ids come out in list order, so a comparison checks both which units are found and that their
// order is kept.
QList<int> idsTest(const QList<QJsonObject> &unitati)
{
    QList<int> ids;
    for (const QJsonObject &u : unitati)
        ids.append(unitati_mru::idUnitate(u));
    return ids;
}

// Flags as the server may send them: only the integer 1 counts.
const char *const kUnitatiTest = R"([
  {"id_unit_sc": 1, "unitate": "Liceul Teoretic Nr. 12 Iași", "siiir": "2661100101", "valid": 1,
   "nr_catedre": 20, "blocat": 1, "verificat": 1},
  {"id_unit_sc": 2, "unitate": "Școala Gimnazială Ştefan cel Mare", "siiir": "2661100202", "valid": 1,
   "blocat": 0, "verificat": "1"},
  {"id_unit_sc": 3, "unitate": "Liceul Tehnologic Țigănești", "siiir": "2661100303", "valid": 0,
   "nr_catedre": 4, "blocat": true},
  {"id_unit_sc": 4, "unitate": "Grădinița Nr. 12", "siiir": "2661100404", "valid": "1", "nr_catedre": "0",
   "verificat": 1}
])";

} // namespace

// The units section's rules: the folded search, what each panel lists, the counts, the bulk
// question, the signatories' row and the printout's name.
class TstMruUnitati : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldsTheRomanianLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pliat");
        // Both forms of ș and ț, with a comma and with a cedilla, fold to the same plain letter,
        // so a name is found whichever form was typed or stored.
        QTest::newRow("every letter, capitals") << u"ĂÂÎȘŞȚŢ ăâîșşțţ"_s << u"aaisstt aaisstt"_s;
        QTest::newRow("a name") << u"Școala Ţigăneşti"_s << u"scoala tiganesti"_s;
        QTest::newRow("no Romanian letters") << u"Liceul NR. 12"_s << u"liceul nr. 12"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void foldsTheRomanianLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, pliat);
        QCOMPARE(unitati_mru::fara(text), pliat);
    }

    void searchesNameAndCode_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("blank") << u""_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("blanks only") << u"   \t "_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("without diacritics") << u"iasi"_s << QList<int>{1};
        QTest::newRow("cedilla finds comma") << u"ţigăneşti"_s << QList<int>{3};
        QTest::newRow("comma finds cedilla") << u"ștefan"_s << QList<int>{2};
        // Both words must occur, in the name or in the code. Unit 3 is also a Liceul, but neither
        // its name nor its code 2661100303 holds 12, so unit 1 alone is left.
        QTest::newRow("words in order") << u"liceul 12"_s << QList<int>{1};
        QTest::newRow("words reversed") << u"12 liceul"_s << QList<int>{1};
        QTest::newRow("part of a code") << u"00202"_s << QList<int>{2};
        // gradinita is in the name and 0404 in the code 2661100404: the words need not share a
        // field, and the extra blanks add no words of their own.
        QTest::newRow("name word and code, many blanks") << u"gradinita    0404"_s << QList<int>{4};
        QTest::newRow("one word missing") << u"liceul 99"_s << QList<int>{};
        QTest::newRow("capitals") << u"LICEUL"_s << QList<int>{1, 3};
    }
    void searchesNameAndCode()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<int>, ids);
        QCOMPARE(idsTest(unitati_mru::cauta(unitatiTest(kUnitatiTest), cautare)), ids);
    }

    void checksEmails_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        // An empty address passes; the shape is checked once there is text, and then it needs one
        // at-sign, something before it, and a dot with text after it.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("plain") << u"scoala@isj.ro"_s << true;
        QTest::newRow("sub-domain") << u"a.b@mail.isj.ro"_s << true;
        QTest::newRow("no dot after the at-sign") << u"scoala@isj"_s << false;
        QTest::newRow("a blank") << u"sc oala@isj.ro"_s << false;
        QTest::newRow("nothing before the at-sign") << u"@isj.ro"_s << false;
        QTest::newRow("two at-signs") << u"a@b@isj.ro"_s << false;
        QTest::newRow("nothing after the dot") << u"a@isj."_s << false;
    }
    void checksEmails()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(unitati_mru::emailValid(email), valid ? QString() : u"Email invalid"_s);
    }

    void listsUnitsByVisibilityFilterAndSearch_data()
    {
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<int>("filtru");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("ids");
        using F = unitati_mru::Filtru;
        // Unit 4's "valid" is text: inactive, and without chairs it is hidden.
        QTest::newRow("active or with chairs") << false << int(F::toate) << QString() << QList<int>{1, 2, 3};
        QTest::newRow("inactive shown") << true << int(F::toate) << QString() << QList<int>{1, 2, 3, 4};
        QTest::newRow("locked: only the integer 1") << false << int(F::blocate) << QString() << QList<int>{1};
        // Unit 3's blocat is true, not 1, so it counts as unlocked. It is listed despite its valid
        // of 0 because it has 4 chairs.
        QTest::newRow("unlocked") << false << int(F::deblocate) << QString() << QList<int>{2, 3};
        // Unit 4 appears because inactive units are shown in this row. Unit 2 has verificat as the
        // text "1", so it falls under the unverified ones in the next row.
        QTest::newRow("verified") << true << int(F::verificate) << QString() << QList<int>{1, 4};
        QTest::newRow("not verified") << false << int(F::neverificate) << QString() << QList<int>{2, 3};
        QTest::newRow("filter and search") << false << int(F::deblocate) << u"liceul"_s << QList<int>{3};
    }
    void listsUnitsByVisibilityFilterAndSearch()
    {
        QFETCH(bool, inactive);
        QFETCH(int, filtru);
        QFETCH(QString, cautare);
        QFETCH(QList<int>, ids);
        const QList<QJsonObject> u = unitatiTest(kUnitatiTest);
        QCOMPARE(idsTest(unitati_mru::listaBlocare(u, inactive, unitati_mru::Filtru(filtru), cautare)), ids);
        // listaIncadrari takes no filter, so its result can be compared just for the rows that use
        // toate.
        if (filtru == int(unitati_mru::Filtru::toate))
            QCOMPARE(idsTest(unitati_mru::listaIncadrari(u, inactive, cautare)), ids);
        // With the keys made once per read: the same rows; keys of another list are not used.
        const QStringList chei = unitati_mru::cheiCautare(u);
        // Leaving out unit 1 gives keys for a list one unit shorter. Lined up by position they
        // would search unit 1 under unit 2's name, so the result must be the same as without keys.
        const QStringList straine = unitati_mru::cheiCautare(u.mid(1));
        for (const QStringList &k : {chei, straine}) {
            QCOMPARE(idsTest(unitati_mru::listaBlocare(u, k, inactive, unitati_mru::Filtru(filtru), cautare)), ids);
            if (filtru == int(unitati_mru::Filtru::toate))
                QCOMPARE(idsTest(unitati_mru::listaIncadrari(u, k, inactive, cautare)), ids);
        }
    }

    void countsEveryLoadedUnit()
    {
        // Unit 1 is locked, and units 1 and 4 are verified; a blocat of true and a verificat of
        // "1" don't count. Unit 4 is included although the list hides it by default, so these
        // figures can cover more units than are listed.
        QCOMPARE(unitati_mru::numaratori(unitatiTest(kUnitatiTest)), u"Blocate: 1 · Verificate: 2 · din 4"_s);
        QCOMPARE(unitati_mru::numaratori({}), u"Blocate: 0 · Verificate: 0 · din 0"_s);
    }

    void asksTheBulkQuestion_data()
    {
        QTest::addColumn<QString>("camp");
        QTest::addColumn<bool>("valoare");
        QTest::addColumn<QString>("text");
        // Locking adds a second paragraph on its effect, that the units can no longer edit their
        // data for the year; the other three questions stay one sentence.
        QTest::newRow("lock") << u"blocat"_s << true
                              << u"Sigur le BLOCAȚI cele 12 unități afișate în listă?\n\nUnitățile blocate nu își mai "
                                 "pot modifica încadrarea pe acest an."_s;
        QTest::newRow("unlock") << u"blocat"_s << false << u"Sigur le DEBLOCAȚI cele 12 unități afișate în listă?"_s;
        QTest::newRow("verify") << u"verificat"_s << true
                                << u"Sigur marcați ca VERIFICATE cele 12 unități afișate în listă?"_s;
        QTest::newRow("clear verified")
            << u"verificat"_s << false << u"Sigur scoateți bifa „verificată” la cele 12 unități afișate în listă?"_s;
    }
    void asksTheBulkQuestion()
    {
        QFETCH(QString, camp);
        QFETCH(bool, valoare);
        QFETCH(QString, text);
        QCOMPARE(unitati_mru::intrebare(camp, valoare, 12), text);
    }

    void buildsTheSignatoriesBody()
    {
        // The texts go by position to general, general1, general2, mru, presedinte, vice and
        // secretar. They are trimmed, so the third, which is blanks, is sent as empty.
        const QJsonObject corp = unitati_mru::corpSemnatari(
            5, {u"  Popescu Maria "_s, u""_s, u"   "_s, u"A, B"_s, u"Stan"_s, u"Vice"_s, u"Sec"_s}, QDate(2025, 9, 1),
            std::nullopt);
        const QJsonObject asteptat{{u"id_an_scolar"_s, 5},       {u"general"_s, u"Popescu Maria"_s},
                                   {u"general1"_s, u""_s},      {u"general2"_s, u""_s},
                                   {u"mru"_s, u"A, B"_s},       {u"presedinte"_s, u"Stan"_s},
                                   {u"vice"_s, u"Vice"_s},      {u"secretar"_s, u"Sec"_s},
                                   {u"data1"_s, u"2025-09-01"_s}, {u"data2"_s, u""_s}};
        // A date that isn't set is sent as empty text, not as null. QJsonObject equality ignores
        // the order of keys, so this checks the content and not the sequence.
        QCOMPARE(corp, asteptat);
        QCOMPARE(unitati_mru::ro(QDate(2025, 9, 1)), u"01.09.2025"_s);
        // A date outside the picker's range is kept as loaded.
        QCOMPARE(unitati_mru::iso(QDate(2019, 3, 7)), u"2019-03-07"_s);
    }

    void readsServerDatesAndRoles_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QDate>("data");
        QTest::newRow("date") << QJsonValue(u"2025-09-01"_s) << QDate(2025, 9, 1);
        // A time after the date is accepted and dropped, but a stray x in the same place is
        // refused, so cutting the text to its first ten characters would not be enough.
        QTest::newRow("with a time") << QJsonValue(u"2025-09-01 00:00:00"_s) << QDate(2025, 9, 1);
        QTest::newRow("empty") << QJsonValue(u""_s) << QDate();
        QTest::newRow("missing") << QJsonValue() << QDate();
        QTest::newRow("zero date") << QJsonValue(u"0000-00-00"_s) << QDate();
        QTest::newRow("not a date") << QJsonValue(u"01.09.2025"_s) << QDate();
        QTest::newRow("trailing junk") << QJsonValue(u"2025-09-01x"_s) << QDate();
    }
    void readsServerDatesAndRoles()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QDate, data);
        // value_or turns an absent result into an invalid QDate, which is what the rows expect for
        // refused input.
        QCOMPARE(unitati_mru::dataServer(valoare).value_or(QDate()), data);
        // These two checks don't depend on the row and simply repeat: a number becomes its text,
        // and outer blanks are removed.
        QCOMPARE(unitati_mru::textRol(QJsonValue(12)), u"12"_s);
        QCOMPARE(unitati_mru::textRol(QJsonValue(u"  Ion  "_s)), u"Ion"_s);
    }

    void namesTheSignatoriesInTheSubtitle_data()
    {
        QTest::addColumn<bool>("incarcare");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("presedinte");
        QTest::addColumn<QString>("subtitlu");
        // While loading, the names are ignored even when given. After that a name made of blanks
        // counts as empty: one missing name becomes a dash, and two missing give the warning text.
        QTest::newRow("loading") << true << u"X"_s << u"Y"_s << u"se încarcă…"_s;
        QTest::newRow("both empty") << false << QString() << u"  "_s
                                    << u"necompletați — fișele ies fără nume la semnături"_s;
        QTest::newRow("president only") << false << QString() << u"Stan Mihai"_s
                                        << u"ISG: — · Președinte comisie: Stan Mihai"_s;
        QTest::newRow("both") << false << u"Popescu"_s << u"Stan"_s << u"ISG: Popescu · Președinte comisie: Stan"_s;
        QTest::newRow("general only") << false << u"Popescu"_s << QString() << u"ISG: Popescu · Președinte comisie: —"_s;
    }
    void namesTheSignatoriesInTheSubtitle()
    {
        QFETCH(bool, incarcare);
        QFETCH(QString, general);
        QFETCH(QString, presedinte);
        QFETCH(QString, subtitlu);
        QCOMPARE(unitati_mru::subtitluSemnatari(incarcare, general, presedinte), subtitlu);
    }

    void namesThePrintout()
    {
        QCOMPARE(unitati_mru::numePrint(u"incadrare_fisa"_s, u"dd"_s, 5, 101), u"incadrare_fisa_dd_5_101.pdf"_s);
        // An empty second part keeps its separator, hence the two underscores, so the name has the
        // same number of parts either way.
        QCOMPARE(unitati_mru::numePrint(u"incadrare_proiect"_s, QString(), 5, 7), u"incadrare_proiect__5_7.pdf"_s);
    }
};

// The macro defines main, so this test has to be built as its own program; linked together with
// another test, the two would clash.
QTEST_GUILESS_MAIN(TstMruUnitati)
#include "tst_mru_unitati.moc"
