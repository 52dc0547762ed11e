/*
 * Checks the CNP rules, the reading of CNPs written in groups, and the Romanian ordering of names.
 * The validator returns a message for the rule broken or nothing for a valid number, and the
 * tables compare that text exactly, so changing a message means changing its row. The name tests
 * check both the comparison and the key behind it, where a letter with a diacritic becomes its
 * base letter plus "~" signs. The last test covers the sort that makes such keys once per element.
 */
#include "foundation/cnp_validator.h"
#include "core/sortare_ro.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstCnpValidator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Several rows break more than one rule and so fix the order of the checks. With month 00 the
    // weighted sum falls from 237 to 225, remainder 5 against the written 6, yet the month is what
    // gets reported.
    void rules_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("message");   // empty: valid
        QTest::newRow("valid teacher") << u"2810309044566"_s << QString();
        QTest::newRow("valid pupil") << u"6090315047891"_s << QString();
        // Weighted sum of 190022804005 is 186, remainder 10: the control digit is 1, never 10 or 0.
        QTest::newRow("valid, remainder 10 gives 1") << u"1900228040051"_s << QString();
        QTest::newRow("remainder 10 with 0") << u"1900228040050"_s
                                             << u"Cifră de control CNP invalidă (calculată 1, primită 0)"_s;
        // The first digit sets the century: 5 puts year 00 in 2000, a leap year, while 1 in the
        // "29 Feb 1900" row puts it in 1900, which is not.
        QTest::newRow("29 Feb 2000") << u"5000229040052"_s << QString();
        QTest::newRow("short") << u"123"_s << u"CNP nu are exact 13 cifre"_s;
        // The length is checked before the characters, and blanks aren't trimmed: 14 characters
        // give the length message, not the one about non-digits.
        QTest::newRow("blank before, 14 long") << u" 2810309044566"_s << u"CNP nu are exact 13 cifre"_s;
        QTest::newRow("letter") << u"28103090445A6"_s << u"CNP conține caractere ne-numerice"_s;
        QTest::newRow("first digit 0") << u"0810309044566"_s << u"Prima cifră CNP trebuie 1-9"_s;
        QTest::newRow("month 00") << u"2810009044566"_s << u"Lună invalidă: 0"_s;
        QTest::newRow("month 13") << u"2811309044566"_s << u"Lună invalidă: 13"_s;
        QTest::newRow("day 32") << u"2810332044566"_s << u"Zi invalidă: 32"_s;
        QTest::newRow("30 February") << u"1900230040076"_s << u"Data nașterii invalidă: 30-02-1990"_s;
        QTest::newRow("29 Feb 1900") << u"1000229040076"_s << u"Data nașterii invalidă: 29-02-1900"_s;
        QTest::newRow("county 00") << u"2810309004566"_s << u"Cod județ CNP invalid: 0 (minim 01)"_s;
        QTest::newRow("serial 000") << u"2810309040006"_s << u"Număr ordine CNP = 000"_s;
        QTest::newRow("control") << u"2810309044567"_s << u"Cifră de control CNP invalidă (calculată 6, primită 7)"_s;
    }
    void rules()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, message);
        // No message and an empty one both read as valid here; the next line makes esteValid agree
        // with valideaza on every row.
        QCOMPARE(CnpValidator::valideaza(cnp).value_or(QString()), message);
        QCOMPARE(CnpValidator::esteValid(cnp), message.isEmpty());
    }

    void countyDigits99Pass()
    {
        // 99 passes the county rule; only the control digit decides then (worked by hand:
        // the weighted sum of 281030999456 is 322, 322 mod 11 = 3).
        QCOMPARE(CnpValidator::valideaza(u"2810309994563"_s).value_or(u"(valid)"_s), u"(valid)"_s);
        QCOMPARE(CnpValidator::valideaza(u"2810309994560"_s).value_or(u"(valid)"_s),
                 u"Cifră de control CNP invalidă (calculată 3, primită 0)"_s);
    }

    // A CNP a record holds in groups is missing only when it has no digit at all.
    void writtenInGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lipseste");
        QTest::addColumn<QString>("cifre");
        QTest::newRow("blanks") << u"1 850101 123456"_s << false << u"1850101123456"_s;
        QTest::newRow("hyphens and a tab") << u"1-850101-12345\t6"_s << false << u"1850101123456"_s;
        QTest::newRow("zeros are digits") << u"0000000000000"_s << false << u"0000000000000"_s;
        QTest::newRow("separators only") << u" - "_s << true << QString();
        QTest::newRow("empty") << QString() << true << QString();
        // Blanks, tabs and hyphens are taken out but letters are kept, so a text can be missing as
        // a CNP and still leave "abc".
        QTest::newRow("letters stay") << u"ab-c"_s << true << u"abc"_s;
    }
    void writtenInGroups()
    {
        QFETCH(QString, text);
        QFETCH(bool, lipseste);
        QFETCH(QString, cifre);
        QCOMPARE(CnpValidator::lipseste(text), lipseste);
        QCOMPARE(CnpValidator::faraSeparatori(text), cifre);
    }

    void romanianOrder()
    {
        QStringList names{u"Bogdan"_s, u"Âna"_s, u"Ălina"_s, u"Ana"_s, u"Ștefan"_s, u"Szabo"_s, u"Sorin"_s,
                          u"Țone"_s, u"Tudor"_s, u"Înger"_s, u"Ion"_s};
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return comparaNumeRo(a, b) < 0; });
        // "~" comes after "Z" in code order, so "A~LINA" follows "ANA", and "A~~NA" follows
        // "A~LINA". In the same way "Szabo" stays before the names with a diacritic on the S.
        QCOMPARE(names, (QStringList{u"Ana"_s, u"Ălina"_s, u"Âna"_s, u"Bogdan"_s, u"Ion"_s, u"Înger"_s, u"Sorin"_s,
                                     u"Szabo"_s, u"Ștefan"_s, u"Tudor"_s, u"Țone"_s}));
        QCOMPARE(cheieNumeRo(u"ălina"_s), u"A~LINA"_s);
        QCOMPARE(cheieNumeRo(u"Âna"_s), u"A~~NA"_s);
        QCOMPARE(comparaNumeRo(u"pop ana"_s, u"POP ANA"_s), 0);
        QCOMPARE(comparaNumeRo(u"  Pop Ana "_s, u"Pop Ana"_s), 0);
        QCOMPARE(comparaNumeRo(u"Şerban"_s, u"Șerban"_s), 0);   // cedilla and comma forms
        // If the blank were dropped from the key, "POPANA" would come after "POPA" and this would
        // fail; the hyphen below is held to the same rule.
        QVERIFY(comparaNumeRo(u"Pop Ana"_s, u"Popa"_s) < 0);    // a blank before any letter
        QVERIFY(comparaNumeRo(u"Pop-Ana"_s, u"Popa"_s) < 0);
        QVERIFY(comparaNumeRo(u"Zoe"_s, u"Édith"_s) < 0);       // other diacritics after Z
        QVERIFY(comparaNumeRo(u"Ana"_s, u"Anab"_s) < 0);
    }

    // Equal keys keep the order they came in, and every element comes out once.
    void sortedByAKeyMadeOnce()
    {
        struct Rec
        {
            QString nume;
            // The place of arrival, which tells apart records whose keys are equal.
            int sosit;
        };
        QList<Rec> l{{u"beta"_s, 0}, {u"Alfa"_s, 1}, {u"BETA"_s, 2}, {u"alfa"_s, 3}, {u"Gama"_s, 4}};
        int chei = 0;
        // Counts the calls: five for five records. A key made inside the comparison would be built
        // again for each pair compared.
        sorteazaDupaCheie(l, [&chei](const Rec &r) {
            ++chei;
            return r.nume.toLower();
        });
        QCOMPARE(chei, 5);
        QList<int> ordine;
        for (const Rec &r : l)
            ordine.append(r.sosit);
        // The keys are beta, alfa, beta, alfa, gama: the two "alfa" come first as 1, 3, then the
        // two "beta" as 0, 2.
        QCOMPARE(ordine, (QList<int>{1, 3, 0, 2, 4}));
        QList<Rec> gol;
        sorteazaDupaCheie(gol, [](const Rec &r) { return r.nume; });
        QVERIFY(gol.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCnpValidator)
#include "tst_cnp_validator.moc"
