/*
 * Checks the canteen's rules by direct calls whose results are compared with fixed texts, JSON
 * values or a second way of reaching the same answer. Each slot ending in _data fills a table that
 * the slot of the same name then reads row by row, by column name. The state shared between tests
 * is the clock override in ceas and Qt's test mode for standard paths; initTestCase sets the
 * latter before the first test, and cleanup resets the clock after each one. Apart from the test
 * that saves a file and removes it again, the checks work on values in memory.
 */
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/cantina_inregistrari.h"
#include "core/cantina/zecimal.h"
#include "core/ceas.h"
#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/system/standard_folders.h"
#include "support/json_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QtNumeric>

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

// The canteen's plain rules: exact amounts, dates, the unit header, file names, and the
// payers' checks, subtitles and saved body.
class TstCantinaLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test. Test mode moves the standard settings, data
    // and cache folders aside, so a run doesn't mix with the user's own files there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed. Without it the day fixed in datesOfTheMonth would stay in force for the tests that
    // follow.
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    // A list kept as a reply's text reads as the parsed list does: each record by its place
    // (among other bytes, with escapes), the last, past either end nothing, and in order.
    void recordsKeptAsTextReadAsTheParsedList()
    {
        // The first record holds escaped quotes and the second a nested list, and other bytes
        // stand before, between and after them, so a wrong range or a wrong unescape shows up at
        // once.
        const QByteArray corp = "{\"x\":[{\"id\":1,\"d\":\"S.C. \\\"A\\\" SRL\"}, {\"id\":2,\"l\":[3]}],\"y\":0}";
        const qsizetype a = corp.indexOf("{\"id\":1");
        const qsizetype b = corp.indexOf("{\"id\":2");
        // Each pair is the offset of a record's first byte and the offset just past its last one.
        // Here they are 6 to 35 and 37 to 53, which leaves the comma and blank at 35 and 36
        // outside both. The second search looks for "]}" because that record ends with its list.
        const cantina::Inregistrari text(corp, {{a, corp.indexOf('}', a) + 1}, {b, corp.indexOf("]}", b) + 2}});
        const cantina::Inregistrari parsat(QJsonDocument::fromJson(corp).object().value(u"x"_s).toArray());
        // Both ways of building the list go through the same checks, so code that receives one
        // needn't know whether it holds text or parsed values.
        for (const cantina::Inregistrari *lista : {&text, &parsat}) {
            QCOMPARE(lista->size(), 2);
            QVERIFY(!lista->isEmpty());
            QCOMPARE(lista->at(0).toObject().value(u"d"_s).toString(), u"S.C. \"A\" SRL"_s);
            QCOMPARE(lista->last(), parsat.at(1));
            // With two records, 2 is the first place past the end. Both this and a negative place
            // must give an undefined value, so a caller can ask without testing the range first.
            QVERIFY(lista->at(2).isUndefined());
            QVERIFY(lista->at(-1).isUndefined());
            // Building a QList from the iterators shows that they work with standard range
            // constructors, not just in a range-based for.
            QList<QJsonValue> inOrdine(lista->begin(), lista->end());
            QCOMPARE(inOrdine, (QList<QJsonValue>{parsat.at(0), parsat.at(1)}));
        }
        QVERIFY(cantina::Inregistrari().isEmpty());
        // The ranges decide what the list holds: the same bytes without any range make an empty
        // list, although two records are there to be found.
        QVERIFY(cantina::Inregistrari(corp, {}).isEmpty());
    }

    // Every row is read once and written twice. Column doua expects two places, rounded; column
    // scurt expects the shortest form that loses nothing, so 1.005 gives 1.01 in one and stays
    // 1.005 in the other.
    void readsTypedAndWireAmounts_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("doua");
        QTest::addColumn<QString>("scurt");
        QTest::newRow("comma and blanks") << QJsonValue(u" 12,50 "_s) << u"12.50"_s << u"12.5"_s;
        QTest::newRow("half a ban rounds away from zero") << QJsonValue(u"1.005"_s) << u"1.01"_s << u"1.005"_s;
        // The nearest double to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. Expecting 1.01 means that the number must be taken by its decimal digits.
        QTest::newRow("the double 1.005 too") << QJsonValue(1.005) << u"1.01"_s << u"1.005"_s;
        QTest::newRow("negative half") << QJsonValue(u"-2.345"_s) << u"-2.35"_s << u"-2.345"_s;
        QTest::newRow("negative whole") << QJsonValue(-3) << u"-3.00"_s << u"-3"_s;
        // Rounding to two places leaves zero, and a zero is written without its sign. The short
        // form still has a value to show and keeps the minus.
        QTest::newRow("below half a ban is zero, unsigned") << QJsonValue(u"-0.004"_s) << u"0.00"_s << u"-0.004"_s;
        // From here to the row "true", input that can't be read counts as zero as a whole. No
        // leading part is salvaged: "1.2.3" doesn't become 1.2, nor "1 000" become 1.
        QTest::newRow("unreadable") << QJsonValue(u"abc"_s) << u"0.00"_s << u"0"_s;
        QTest::newRow("two points") << QJsonValue(u"1.2.3"_s) << u"0.00"_s << u"0"_s;
        QTest::newRow("inner blank") << QJsonValue(u"1 000"_s) << u"0.00"_s << u"0"_s;
        QTest::newRow("sign alone") << QJsonValue(u"-"_s) << u"0.00"_s << u"0"_s;
        // The value is larger than a signed 64-bit integer can hold. It must end as zero, not wrap
        // round to some other amount.
        QTest::newRow("overflow") << QJsonValue(u"99999999999999999999999"_s) << u"0.00"_s << u"0"_s;
        QTest::newRow("missing") << QJsonValue() << u"0.00"_s << u"0"_s;
        QTest::newRow("true") << QJsonValue(true) << u"0.00"_s << u"0"_s;
        // A double this small is commonly printed with an exponent, which the short form has to
        // spell out as plain places.
        QTest::newRow("exponent of a small double") << QJsonValue(1e-7) << u"0.00"_s << u"0.0000001"_s;
        QTest::newRow("large, no grouping") << QJsonValue(1234567.891) << u"1234567.89"_s << u"1234567.891"_s;
        QTest::newRow("point first") << QJsonValue(u".5"_s) << u"0.50"_s << u"0.5"_s;
    }
    void readsTypedAndWireAmounts()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, doua);
        QFETCH(QString, scurt);
        const Zecimal z = Zecimal::dinJson(valoare);
        QCOMPARE(z.text(2), doua);
        // _bani takes the raw JSON value and must agree with reading and writing in two steps, so
        // amounts shown through either route can't differ by a rounding.
        QCOMPARE(_bani(valoare), doua);
        QCOMPARE(z.textScurt(), scurt);
    }

    // A wire number reads as its text form reads, whatever its size or sign.
    void readsWireNumbersAsTheirText()
    {
        // The fixed values cover halves, numbers around the sizes where the printed form turns to
        // an exponent, the smallest and very large doubles, infinities, not-a-number and negative
        // zero. What each one reads as isn't stated here, only that both routes agree on it.
        QList<double> valori{0.1, 0.3, 2.675, -2.675, 1.005, 12.5, -0.5, 1e-5, 1.5e-7, 123456789.125, 999999999999999.9,
                             1e15, 1.5e15, 9.1e15, 1e300, -1e-300, 4.9e-324, qInf(), -qInf(), qQNaN(), -0.0};
        // A fixed seed repeats the same draws on each run with the same standard library, so a
        // failing value can be met again.
        std::mt19937_64 aleator(20261218);
        std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
        // The exponent i % 24 - 8 runs from -8 to 15, so the mantissas are spread over both tiny
        // and very large sizes.
        for (int i = 0; i < 4000; ++i)
            valori.append(mantisa(aleator) * std::pow(10.0, i % 24 - 8));
        // Amounts and quantities of one to three places, up to and past 10^12.
        std::uniform_int_distribution<qint64> unitati(-2000000000000000, 2000000000000000);
        // The whole number is first cut by 10^(i % 13), to vary its size, and then divided by 10,
        // 100 or 1000. For i = 14 a draw of 123456 becomes 12345, then 12.345. Both operands of
        // the last division are exact as doubles, so the result is the double nearest to that
        // short decimal.
        for (int i = 0; i < 6000; ++i)
            valori.append(static_cast<double>(unitati(aleator) / qint64(std::pow(10, i % 13))) / std::pow(10.0, 1 + i % 3));
        for (double d : std::as_const(valori)) {
            const QJsonValue v(d);
            // The text route is the yardstick. If the direct route differs, the message prints the
            // number, which the loop would otherwise leave unknown.
            const Zecimal dinText = Zecimal::citeste(json::textForm(v));
            QVERIFY2(Zecimal::dinJson(v) == dinText, qPrintable(json::textForm(v)));
            QCOMPARE(Zecimal::dinJson(v).text(3), dinText.text(3));
        }
    }

    // Here the number of places is asked for by the caller, from none to twelve, and the text must
    // have exactly that many, padded with zeros where the value has fewer.
    void writesEveryDigitAndPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zecimale");
        QTest::addColumn<QString>("scris");
        QTest::newRow("zero, no places") << u"0"_s << 0 << u"0"_s;
        QTest::newRow("zero") << u"0"_s << 3 << u"0.000"_s;
        QTest::newRow("places only") << u"0.05"_s << 2 << u"0.05"_s;
        QTest::newRow("padded") << u"7"_s << 2 << u"7.00"_s;
        // The rounding carries through all the nines and adds a digit in front: -9.999 becomes
        // -10.00, not -9.100 or -9.00.
        QTest::newRow("rounded up to a whole") << u"-9.999"_s << 2 << u"-10.00"_s;
        // With twelve places the digits form about 9 × 10^21, while a signed 64-bit integer ends
        // near 9.2 × 10^18. Writing therefore can't rest on scaling the value within 64 bits.
        QTest::newRow("past 64 bits once scaled") << u"9000000000.5"_s << 12 << u"9000000000.500000000000"_s;
        // The magnitude is 2^63 - 1, the largest that a signed 64-bit integer holds. All its
        // digits must come out, followed by twelve zeros.
        QTest::newRow("largest count") << u"-9223372036854775807"_s << 12 << u"-9223372036854775807.000000000000"_s;
    }
    void writesEveryDigitAndPlace()
    {
        QFETCH(QString, text);
        QFETCH(int, zecimale);
        QFETCH(QString, scris);
        QCOMPARE(Zecimal::citeste(text).text(zecimale), scris);
    }

    // Sums and products stay exact where doubles drift.
    void sumsAndProductsAreExact()
    {
        // The figures go in as an invoice line would: 2.5 × 10 = 25, of which 21 percent is 5.25,
        // together 30.25.
        const Zecimal cantitate = Zecimal::citeste(u"2,5"_s);
        const Zecimal pret = Zecimal::citeste(u"10"_s);
        const Zecimal baza = cantitate * pret;
        // procent takes the rate as a percentage, 21, and not as the fraction 0.21.
        const Zecimal tva = baza.procent(Zecimal::citeste(u"21"_s));
        QCOMPARE(tva.text(2), u"5.25"_s);
        QCOMPARE((baza + tva).text(2), u"30.25"_s);

        // The sum relies on a default-constructed amount being zero.
        Zecimal suma;
        for (int i = 0; i < 10; ++i)
            suma += Zecimal::citeste(u"0.1"_s);
        QCOMPARE(suma, Zecimal::intreg(1));   // ten doubles of 0.1 make 0.9999999999999999
        QCOMPARE((Zecimal::citeste(u"0.1"_s) + Zecimal::citeste(u"0.2"_s)).textScurt(), u"0.3"_s);
        QCOMPARE((Zecimal::citeste(u"1.15"_s) * Zecimal::intreg(3)).text(2), u"3.45"_s);
        QCOMPARE((Zecimal::citeste(u"5"_s) - Zecimal::citeste(u"7.25"_s)).text(2), u"-2.25"_s);
        // Equality goes by value and not by the number of places typed.
        QVERIFY(Zecimal::citeste(u"2.50"_s) == Zecimal::citeste(u"2.5"_s));
        // Comparison uses the full value: half a hundredth is above zero even though fewer places
        // might hide it.
        QVERIFY(Zecimal::citeste(u"0.005"_s) > Zecimal());
        // A product past twelve places keeps its value, rounded at the twelfth.
        QCOMPARE((Zecimal::citeste(u"0.0000001"_s) * Zecimal::citeste(u"0.0000015"_s)).text(12), u"0.000000000000"_s);
        // The product is 1.5 × 10^-12, so the half at the twelfth place rounds up to 2. In the
        // check before it the product is 1.5 × 10^-13, only 0.15 of that last place, and rounds to
        // zero.
        QCOMPARE((Zecimal::citeste(u"0.000001"_s) * Zecimal::citeste(u"0.0000015"_s)).text(12), u"0.000000000002"_s);
        // Large values give up places, not the value.
        const Zecimal mare = Zecimal::citeste(u"12345678901.123456"_s) * Zecimal::citeste(u"1000"_s);
        // Kept at six places, the product would need about 1.2 × 10^19 units, past a signed 64-bit
        // integer. Fewer places make room: the exact 12345678901123.456 still reads correctly to
        // two.
        QCOMPARE(mare.text(2), u"12345678901123.46"_s);
    }

    void travelsAsAJsonNumber()
    {
        // An amount typed with a comma leaves as a JSON number and not as text, so the receiver
        // never meets the comma.
        QCOMPARE(Zecimal::citeste(u"30,25"_s).json(), QJsonValue(30.25));
        QCOMPARE(Zecimal::citeste(u"7"_s).json(), QJsonValue(7));
        QCOMPARE(_num(QJsonValue(2.5)), u"2.5"_s);
        // A missing value gives an empty text and not "0", which keeps an unfilled field apart
        // from a zero.
        QCOMPARE(_num(QJsonValue()), QString());
        QCOMPARE(_num(QJsonValue(u"3,5"_s)), u"3,5"_s);   // a text stays as typed
    }

    void datesOfTheMonth_data()
    {
        // Neither date function takes the day as an argument; both read the clock in ceas, so each
        // row has to set it before calling them.
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QString>("prima");
        QTest::newRow("December") << QDate(2025, 12, 17) << u"2025-12-01"_s;
        QTest::newRow("the 1st") << QDate(2026, 3, 1) << u"2026-03-01"_s;
        // The year must be padded to four digits, or the text would no longer be a valid ISO date
        // nor sort as one.
        QTest::newRow("a year before 1000") << QDate(987, 2, 28) << u"0987-02-01"_s;
    }
    void datesOfTheMonth()
    {
        QFETCH(QDate, azi);
        QFETCH(QString, prima);
        // Half a minute before midnight, a day taken in a time zone ahead of the local one would
        // already be the next day and fail the check.
        ceas::setAcumPentruTeste(QDateTime(azi, QTime(23, 59, 30)));
        QCOMPARE(cantina::_primaZiLuna(), prima);
        QCOMPARE(cantina::_azi(), cantina::_iso(azi));
        // On the first of the month, today and the month's start are the same text, which ties the
        // two functions to one format.
        if (azi.day() == 1)
            QCOMPARE(cantina::_azi(), cantina::_primaZiLuna());
    }

    void showsDatesAsDayMonthYear_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << QJsonValue(u"2026-02-03"_s) << u"03.02.2026"_s;
        // A time may follow the date after a blank or a "T" and is dropped. The row with "x" in
        // that place shows that other trailing characters make the whole text unreadable.
        QTest::newRow("with a time") << QJsonValue(u"2026-12-31 08:15:00"_s) << u"31.12.2026"_s;
        QTest::newRow("ISO time") << QJsonValue(u"2026-12-31T08:15:00"_s) << u"31.12.2026"_s;
        // The shape is right but February has no 30th, so the calendar is checked too and the
        // result is empty, not moved on into March.
        QTest::newRow("not a day") << QJsonValue(u"2026-02-30"_s) << QString();
        QTest::newRow("already Romanian") << QJsonValue(u"03.02.2026"_s) << QString();
        QTest::newRow("trailing garbage") << QJsonValue(u"2026-02-03x"_s) << QString();
        QTest::newRow("a year before 1000") << QJsonValue(u"0987-02-01"_s) << u"01.02.0987"_s;
        QTest::newRow("a letter in the month") << QJsonValue(u"2026-0a-03"_s) << QString();
        // A general number parser would take "+2" as 2. The month's two places must both be
        // digits.
        QTest::newRow("a signed month") << QJsonValue(u"2026-+2-03"_s) << QString();
        QTest::newRow("slashes") << QJsonValue(u"2026/02/03"_s) << QString();
        QTest::newRow("missing") << QJsonValue() << QString();
        // The digits would make a date, but only a text is read as one.
        QTest::newRow("number") << QJsonValue(20260203) << QString();
    }
    void showsDatesAsDayMonthYear()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        QCOMPARE(cantina::_ro(valoare), text);
    }

    // The choice is made field by field: an empty header field takes the setting, a filled one
    // stays.
    void headerFallsBackToSettings()
    {
        const QJsonObject antet = test_fixture::obj(R"({"denumire":"","adresa":"Str. Școlii 1","cif":12345,"telefon":"0234"})");
        // The settings use keys of their own, such as furnizor_denumire for denumire. Their
        // furnizor_cui and telefon are there to show that they don't displace the header's own
        // values.
        const QJsonObject setari = test_fixture::obj(
            R"({"furnizor_denumire":"Cantina Demo","furnizor_adresa":"alta","furnizor_cui":"RO1","telefon":"nu"})");
        const QJsonObject a = cantina::antetCuSetari(antet, setari);
        QCOMPARE(a.value(u"denumire"_s).toString(), u"Cantina Demo"_s);
        QCOMPARE(a.value(u"adresa"_s).toString(), u"Str. Școlii 1"_s);
        // The header's cif arrives as a number and must come out as text, since a plain toString
        // on a JSON number gives an empty one.
        QCOMPARE(a.value(u"cif"_s).toString(), u"12345"_s);
        QCOMPARE(a.value(u"telefon"_s).toString(), u"0234"_s);
        QCOMPARE(a.value(u"email"_s).toString(), QString());   // never from the settings
        // With nothing on either side the field is an empty text.
        QCOMPARE(cantina::antetCuSetari({}, {}).value(u"denumire"_s).toString(), QString());
    }

    void cleansFileNames_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("pastreazaPunct");
        QTest::addColumn<QString>("curat");
        // Each replaced character gives one underscore and runs aren't merged: "ă" and the blank
        // after it become two.
        QTest::newRow("diacritics and blanks") << u"Registru casă 2026.pdf"_s << true << u"Registru_cas__2026.pdf"_s;
        // The points survive but the slashes don't, so the result is a single name with no folder
        // part.
        QTest::newRow("folders in the name") << u"../../etc/x.xml"_s << true << u".._.._etc_x.xml"_s;
        QTest::newRow("points replaced") << u"Avizier_2026-02-03.pdf"_s << false << u"Avizier_2026-02-03_pdf"_s;
        // Kept as it is, ".." would name the parent folder. A name made only of points, like an
        // empty one, becomes a single underscore.
        QTest::newRow("dots only") << u".."_s << true << u"_"_s;
        QTest::newRow("empty") << QString() << true << u"_"_s;
    }
    void cleansFileNames()
    {
        QFETCH(QString, nume);
        QFETCH(bool, pastreazaPunct);
        QFETCH(QString, curat);
        QCOMPARE(cantina::numeCurat(nume, pastreazaPunct ? cantina::PunctInNume::Pastrat : cantina::PunctInNume::Inlocuit),
                 curat);
    }

    // Saving twice under one name must return the same path and leave only the second content. No
    // numbered copy is made, and the caller gets the cleaned name, not the one it passed.
    void savesIntoDownloadsReplacing()
    {
        const QString prima = cantina::salveazaInDescarcari("unu", u"Stocuri ș.pdf"_s);
        QCOMPARE(QFileInfo(prima).fileName(), u"Stocuri__.pdf"_s);
        QCOMPARE(QFileInfo(prima).absolutePath(), QDir(platform::downloadsOrTemporaryFolder()).absolutePath());
        const QString adoua = cantina::salveazaInDescarcari("doi", u"Stocuri ș.pdf"_s);
        QCOMPARE(adoua, prima);
        QFile f(adoua);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reading just "doi" shows that the file was replaced, not appended to.
        QCOMPARE(f.readAll(), QByteArray("doi"));
        // The file is closed before removal because Windows doesn't normally remove a file that is
        // still open.
        f.close();
        QFile::remove(adoua);
    }

    // An empty mesaj means that the number is accepted; the test turns the absent message into an
    // empty text to compare both cases in one column.
    void taxIdCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mesaj");
        const QString invalid = u"CUI invalid (2–10 cifre, opțional prefix RO)"_s;
        QTest::newRow("eight digits behind RO") << u"RO12345678"_s << QString();
        // The prefix counts in any letter case and may be followed by a blank; neither belongs to
        // the digits that are counted.
        QTest::newRow("lower-case prefix, a blank, two digits") << u"ro 12"_s << QString();
        QTest::newRow("mixed case prefix") << u"Ro 12345678"_s << QString();
        QTest::newRow("two digits alone") << u"12"_s << QString();
        QTest::newRow("ten digits") << u"1234567890"_s << QString();
        // One digit and eleven are the nearest lengths outside the accepted two to ten.
        QTest::newRow("one digit") << u"7"_s << invalid;
        QTest::newRow("eleven digits") << u"12345678901"_s << invalid;
        // The second character is the digit zero, not the letter O, so there is no prefix to
        // remove and the "R" makes the number invalid.
        QTest::newRow("R and a zero") << u"R0"_s << invalid;
        QTest::newRow("letters inside") << u"RO12A4"_s << invalid;
        QTest::newRow("blank") << u"   "_s << u"CUI / CIF obligatoriu"_s;
        // Once the prefix is taken off nothing is left, so this counts as a field not filled in
        // and gets that message instead of the one for a wrong number.
        QTest::newRow("prefix alone") << u"RO"_s << u"CUI / CIF obligatoriu"_s;
    }
    void taxIdCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, mesaj);
        QCOMPARE(cantina::_validCui(text).value_or(QString()), mesaj);
    }

    void personalCodeCheck()
    {
        QCOMPARE(cantina::_validCnp(u"  "_s).value_or(QString()), u"CNP obligatoriu"_s);
        QCOMPARE(cantina::_validCnp(u" 1850305041122 "_s), std::nullopt);   // trimmed first
        // This number differs from the accepted one above only in its last digit.
        QVERIFY(cantina::_validCnp(u"1850305041123"_s).has_value());         // wrong control digit
        // One digit is missing here. The message must be the one CnpValidator gives, passed on
        // unchanged, so its wording lives in one place.
        QCOMPARE(cantina::_validCnp(u"185030504112"_s), CnpValidator::valideaza(u"185030504112"_s));
    }

    // Parts are joined by a middle dot. A missing code is shown as a dash, while a missing CAEN or
    // a zero pupil count leaves its part out.
    void subtitles_data()
    {
        QTest::addColumn<QJsonObject>("client");
        QTest::addColumn<QString>("subtitlu");
        using test_fixture::obj;
        QTest::newRow("company with CAEN")
            << obj(R"({"tip":"PJ","cui":"RO1","cod_caen":"5629","nr_elevi":2,"denumire":"Demo SRL","id_client":4})")
                                           << u"CUI RO1 · CAEN 5629 · 2 elevi"_s;
        QTest::newRow("company without tax id") << obj(R"({"tip":"PJ"})") << u"CUI —"_s;
        // A single pupil takes the singular "elev"; the id here is a text, which the row must
        // carry unchanged.
        QTest::newRow("one pupil") << obj(R"({"tip":"PF","cnp":"1850305041122","nr_elevi":1,"denumire":"Pop Ana","id_client":"7"})")
                                   << u"CNP 1850305041122 · 1 elev"_s;
        QTest::newRow("no pupils") << obj(R"({"tip":"PF","cnp":"x","nr_elevi":0,"denumire":""})") << u"CNP x"_s;
        // Without a kind the payer is a person, so the tax id present in the record is ignored.
        // The pupil count is also accepted as text.
        QTest::newRow("kind missing is a person") << obj(R"({"cui":"RO1","nr_elevi":"3"})") << u"CNP — · 3 elevi"_s;
        QTest::newRow("another kind is a person") << obj(R"({"tip":"pj","cnp":"y"})") << u"CNP y"_s;
    }
    void subtitles()
    {
        QFETCH(QJsonObject, client);
        QFETCH(QString, subtitlu);
        QCOMPARE(cantina::subtitluClient(client), subtitlu);
        // The list's row: the same subtitle, the kind, the name or a dash, the id.
        const cantina::RandClient rand = cantina::randClient(client);
        QCOMPARE(rand.subtitlu, subtitlu);
        QCOMPARE(rand.pj, cantina::tipClient(client) == u"PJ");
        const QString denumire = json::text(client, u"denumire");
        QCOMPARE(rand.titlu, denumire.isEmpty() ? u"—"_s : denumire);
        // The id keeps its JSON form: 4 stays a number, "7" stays a text, and a record without one
        // gives an undefined value.
        QCOMPARE(rand.id, client.value(u"id_client"_s));
    }

    void pupilsLinkedAndNamed()
    {
        using test_fixture::obj;
        // An empty initial leaves no second blank between the names.
        QCOMPARE(cantina::numeComplet(obj(R"({"nume":"Pop","initiala":"","prenume":"Ana Maria"})")), u"Pop Ana Maria"_s);
        // A class of blanks only counts as missing and drops out with its separator, while a
        // missing CNP keeps its place as a dash.
        QCOMPARE(cantina::linieCnpClasa(QJsonValue(), QJsonValue(u"  "_s)), u"CNP —"_s);
        QCOMPARE(cantina::linieCnpClasa(QJsonValue(u"5"_s), QJsonValue(u"V A"_s)), u"CNP 5 · V A"_s);
        // The saved link has prefixed keys and its id as text. Reading it renames the keys and
        // turns "1001" into a number, the same shape that a search result is brought to.
        const QJsonObject din = cantina::elevLegatDinServer(
            obj(R"({"id_elev_siiir":"1001","elev_cnp":"5120110041231","elev_nume":"Ionescu A. Matei","elev_clasa":"V A"})"));
        QCOMPARE(din, obj(R"({"id_elev_siiir":1001,"cnp":"5120110041231","nume":"Ionescu A. Matei","clasa":"V A"})"));
        const QJsonObject cautat = cantina::elevLegatDinCautare(
            obj(R"({"id_elev_siiir":1004,"nume":"Dumitru","initiala":"M.","prenume":"Ana","cnp":"6","clasa":"VI A"})"));
        QCOMPARE(cautat.value(u"nume"_s).toString(), u"Dumitru M. Ana"_s);
        const QJsonArray lista{din, cautat};
        // The check finds a pupil by id in a list that mixes both origins, which is how the same
        // pupil is kept from being linked twice.
        QVERIFY(cantina::esteDejaLegat(lista, 1004));
        QVERIFY(!cantina::esteDejaLegat(lista, 1005));
    }

    // All eighteen keys travel trimmed whatever the kind; the id only when the record had one.
    void payerBody()
    {
        // Only two fields are filled. The others must still be sent, as empty texts, and the
        // record passed in gives its id but not its denumire.
        QHash<QString, QString> campuri;
        campuri.insert(u"nume"_s, u"  Pop "_s);
        campuri.insert(u"cui"_s, u" ro 12345678 "_s);   // typed before switching to a person
        const QJsonArray elevi{test_fixture::obj(R"({"id_elev_siiir":1001,"cnp":"c","nume":"n","clasa":""})")};
        const QJsonObject corp = cantina::corpClient(u"PF"_s, test_fixture::obj(R"({"id_client":7,"denumire":"x"})"),
                                                     campuri, elevi);
        // The three keys beyond the fields are tip, id_client and elevi.
        QCOMPARE(corp.size(), 18 + 3);
        QCOMPARE(corp.value(u"tip"_s).toString(), u"PF"_s);
        QCOMPARE(corp.value(u"id_client"_s).toInt(), 7);
        QCOMPARE(corp.value(u"nume"_s).toString(), u"Pop"_s);
        QCOMPARE(corp.value(u"cui"_s).toString(), u"ro 12345678"_s);
        QCOMPARE(corp.value(u"denumire"_s).toString(), QString());   // the field's text, not the record's
        QCOMPARE(corp.value(u"elevi"_s).toArray(), elevi);
        // Asking for a string tells an empty text from an absent key, which toString would show
        // alike.
        for (const QString &cheie : cantina::cheiClient())
            QVERIFY2(corp.value(cheie).isString(), qPrintable(cheie));
        QVERIFY(!cantina::corpClient(u"PJ"_s, {}, {}, {}).contains(u"id_client"_s));
    }
};

// Creates the application object and runs the slots. The include after it is needed because a
// Q_OBJECT class defined in a source file has its generated code compiled with it.
QTEST_MAIN(TstCantinaLogic)
#include "tst_cantina_logic.moc"
