#include "core/valori_tastate.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestValoriTastate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zecimale");
        QTest::addColumn<bool>("negativ");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valoare");
        QTest::newRow("gol") << u"  "_s << true << false << true << -1.0;
        QTest::newRow("întreg") << u"15"_s << true << false << true << 15.0;
        QTest::newRow("virgulă") << u"2,5"_s << true << false << true << 2.5;
        QTest::newRow("punct") << u" 2.75 "_s << true << false << true << 2.75;
        QTest::newRow("fără cifre înainte") << u",5"_s << true << false << true << 0.5;
        QTest::newRow("literă după") << u"15x"_s << true << false << false << 0.0;
        QTest::newRow("literă O în loc de 0") << u"1O"_s << true << false << false << 0.0;
        QTest::newRow("două virgule") << u"1,2,3"_s << true << false << false << 0.0;
        QTest::newRow("zecimale unde nu se iau") << u"2,5"_s << false << false << false << 0.0;
        QTest::newRow("negativ refuzat") << u"-3"_s << true << false << false << 0.0;
        QTest::newRow("negativ luat") << u"-3"_s << true << true << true << -3.0;
    }
    void numar()
    {
        QFETCH(QString, text);
        QFETCH(bool, zecimale);
        QFETCH(bool, negativ);
        QFETCH(bool, ok);
        QFETCH(double, valoare);
        const valori_tastate::Numar n = valori_tastate::numar(text, zecimale, negativ);
        QCOMPARE(n.ok(), ok);
        if (!ok) {
            QVERIFY(!n.valoare);
            QVERIFY(!n.motiv.isEmpty());
        } else if (valoare < 0 && !negativ) {
            QVERIFY(!n.valoare);
        } else {
            QCOMPARE(*n.valoare, valoare);
        }
    }

    void zi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<bool>("ok");
        QTest::newRow("gol") << QString() << QDate() << true;
        QTest::newRow("zz.ll.aaaa") << u"05.03.2026"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("o cifră") << u"5.3.2026"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("bară") << u"05/03/2026"_s << QDate(2026, 3, 5) << true;
        QTest::newRow("zi care nu există") << u"31.02.2026"_s << QDate() << false;
        QTest::newRow("an din două cifre") << u"05.03.26"_s << QDate() << false;
        QTest::newRow("text") << u"mâine"_s << QDate() << false;
    }
    void zi()
    {
        QFETCH(QString, text);
        QFETCH(QDate, zi);
        QFETCH(bool, ok);
        const valori_tastate::Zi z = valori_tastate::zi(text);
        QCOMPARE(z.ok(), ok);
        QCOMPARE(z.zi, zi);
        QCOMPARE(z.motiv.isEmpty(), ok);
    }

    // Only one word mixing digits and letters reads as a mistyped figure.
    void cifraGresita_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gresita");
        QTest::newRow("O în loc de 0") << u" 1O "_s << true;
        QTest::newRow("literă la coadă") << u"12a"_s << true;
        QTest::newRow("literă în față") << u"x5"_s << true;
        QTest::newRow("număr") << u"15"_s << false;
        QTest::newRow("zecimal") << u"7.5"_s << false;
        QTest::newRow("negativ") << u"-3"_s << false;
        QTest::newRow("cuvânt") << u"doi"_s << false;
        QTest::newRow("două cuvinte") << u"12 zile"_s << false;
        QTest::newRow("un cuvânt greșit între altele") << u"12 zil3"_s << true;
        QTest::newRow("gol") << QString() << false;
    }
    void cifraGresita()
    {
        QFETCH(QString, text);
        QFETCH(bool, gresita);
        const QString motiv = valori_tastate::cifraGresita(text);
        QCOMPARE(!motiv.isEmpty(), gresita);
        if (gresita)
            QCOMPARE(motiv, u"„%1” pare un număr tastat greșit."_s.arg(text.trimmed()));
    }
};

QTEST_GUILESS_MAIN(TestValoriTastate)
#include "tst_valori_tastate.moc"
