#include "widgets/avansuri_caractere.h"

#include "support/font_test.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Texts of digits and signs as tables show them, dates with their distance in days, pairs the
// fonts kern among them ("7.", "/1", "(1", "r.", "y,"), spaces at the ends, and random ones of
// every sign.
QStringList texteCifre()
{
    QStringList texte{u"1960101123456"_s, u"0745 123 456"_s, u"+40 (745) 123-456"_s, u"12.03.2026 14:05"_s,
                      u"1/2"_s, u"7.7.7"_s, u"10%"_s, u"-3,5"_s, u"(1)"_s, u" 1 "_s, u"  "_s, u"7"_s, u";:"_s,
                      u"02.07.2026 \u00B7 acum 171 zile"_s, u"19.12.2026 \u00B7 azi"_s, u"ieri"_s, u"12 elevi"_s,
                      u"nr. 7/2026, vol. 3"_s, u"yr.,w;"_s};
    for (int i = 1; i <= 50; ++i)
        texte.append(QString::number(i) + u'.');
    for (const QString &semne : {u"0123456789 .,:;-/+()%"_s, u"0123456789 .,:;-/+()%\u00B7abcdeghijklmnopqrstuvwxyz"_s}) {
        QRandomGenerator aleator(104);
        for (int i = 0; i < 300; ++i) {
            QString t;
            for (int n = 1 + aleator.bounded(24); n > 0; --n)
                t.append(semne.at(aleator.bounded(int(semne.size()))));
            texte.append(t);
        }
    }
    return texte;
}

} // namespace

class TstAvansuriCaractere : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A text of digits, signs and small letters adds up to exactly what the font lays out, kerned
    // pairs included; any other text (capitals, an "f" that may join the next letter), or a
    // font spaced or in capitals, is left to the layout.
    void numbersAddUpToTheirLaidOutWidth_data() { test_fixture::randuriFonturi(); }
    void numbersAddUpToTheirLaidOutWidth()
    {
        QFETCH(QFont, font);
        const QFontMetrics fm(font);
        kit::AvansuriCaractere avansuri(font);
        int adunate = 0;
        for (const QString &t : texteCifre())
            if (const std::optional<int> exact = avansuri.avansExact(t)) {
                QCOMPARE(*exact, fm.horizontalAdvance(t));
                ++adunate;
            }
        // The application's face lays its signs out pair by pair: they are added up, not laid out.
        QVERIFY(adunate > 0);
        QVERIFY(avansuri.avansExact(u"02.07.2026 \u00B7 acum 171 zile"_s));
        for (const QString &t : {u"Ana 12"_s, u"12 fise"_s, u"1\u00A02"_s, u"12\t3"_s, u"ă 1"_s, u"١٢"_s, QString()})
            QVERIFY2(!avansuri.avansExact(t), qPrintable(t));
        QFont spatiat = font;
        spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QVERIFY(!kit::AvansuriCaractere(spatiat).avansExact(u"123"_s));
    }
};

QTEST_MAIN(TstAvansuriCaractere)
#include "tst_avansuri_caractere.moc"
