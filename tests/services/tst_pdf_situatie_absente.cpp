#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"
#include "services/pdf_situatie_absente_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(RandAbsente)

namespace {

// Synthetic CNPs with valid check digits.
const QString kAna = u"6050312400010"_s;
const QString kBogdan = u"5050101400013"_s;
const QString kCris = u"6040928400016"_s;

QJsonObject absenta(const QString &cnp, const QString &data, const QJsonValue &motivat = false,
                    const QString &tip = u"absenta"_s)
{
    return {{u"cnp"_s, cnp}, {u"tip"_s, tip}, {u"data"_s, data}, {u"motivat"_s, motivat}};
}

pdf::LayoutInfo asaza(const QList<RandAbsente> &randuri, const QString &diriginte = u"Marin Ioana"_s,
                      const QString &unitate = u"Școala Gimnazială Nr. 1"_s)
{
    pdf::Document doc;
    PdfSituatieAbsenteService::compune(doc, u"VII B"_s, diriginte, std::nullopt, randuri, QDate(2026, 4, 1),
                                       QDate(2026, 4, 30), unitate, QDate(2026, 5, 4));
    return doc.layout(pdf::Document::Record::Items);
}

} // namespace

class TestPdfSituatieAbsente : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void eticheta_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("stop");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("whole April") << QDate(2026, 4, 1) << QDate(2026, 4, 30) << u"aprilie 2026"_s;
        QTest::newRow("April less a day") << QDate(2026, 4, 1) << QDate(2026, 4, 29)
                                          << u"01.04.2026 – 29.04.2026"_s;
        QTest::newRow("leap February") << QDate(2028, 2, 1) << QDate(2028, 2, 29) << u"februarie 2028"_s;
        QTest::newRow("leap February to 28") << QDate(2028, 2, 1) << QDate(2028, 2, 28)
                                             << u"01.02.2028 – 28.02.2028"_s;
        QTest::newRow("same month other year") << QDate(2025, 4, 1) << QDate(2026, 4, 30)
                                               << u"01.04.2025 – 30.04.2026"_s;
        QTest::newRow("December") << QDate(2025, 12, 1) << QDate(2025, 12, 31) << u"decembrie 2025"_s;
    }

    void eticheta()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, stop);
        QFETCH(QString, eticheta);
        QCOMPARE(etichetaPerioada(start, stop), eticheta);
    }

    void numarare()
    {
        const QMap<QString, QString> elevi{{kAna, u"Popescu  Ana"_s}, {kBogdan, u"Albu B.. Bogdan"_s},
                                           {kCris, u"Zamfir C... Cris"_s}};
        const QJsonArray intrari{
            absenta(kAna, u"2026-03-31 14:00"_s),           // last day, with a time: counted
            absenta(kAna, u"2026-04-01"_s),                 // after the end
            absenta(kAna, u"2026-03-01"_s, true),           // first day, excused
            absenta(kAna, u"2026-03-10"_s, 1),              // only true excuses: unexcused
            absenta(kAna, u"2026-03-11"_s, u"1"_s),         // unexcused too
            absenta(kAna, u"2026-03-12"_s, u"0"_s),         // unexcused
            absenta(kAna, u"2026-02-28"_s),                 // before the start
            absenta(kAna, u"2026-3-5"_s),                   // too short
            absenta(kAna, u"2026-03-15"_s, false, u"nota"_s), // not an absence
            absenta(QString(), u"2026-03-15"_s),            // no CNP
            absenta(u"1111111111118"_s, u"2026-03-15"_s),   // named nowhere: listed without a name
        };
        const QList<RandAbsente> r = situatieAbsente(intrari, elevi, QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QList<RandAbsente> asteptat{{QString(), 1, 1},
                                          {u"Albu B. Bogdan"_s, 0, 0},
                                          {u"Popescu Ana"_s, 5, 4},
                                          {u"Zamfir C.. Cris"_s, 0, 0}}; // one pass: three dots keep two
        QCOMPARE(r, asteptat);
    }

    void numeDinIntrari()
    {
        QJsonObject cuNume = absenta(kCris, u"2026-03-02"_s);
        cuNume.insert(u"nume"_s, u"  Barbu Cris "_s);
        const QList<RandAbsente> r =
            situatieAbsente({cuNume}, {{kAna, u"Popescu Ana"_s}}, QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QList<RandAbsente> asteptat{{u"Barbu Cris"_s, 1, 1}, {u"Popescu Ana"_s, 0, 0}};
        QCOMPARE(r, asteptat);
    }

    // A pupil missing from the averages reply whose first rows carry no name: a later row names
    // the pupil, and one who is never named, with only a grade, still stands with 0 and 0.
    void elevFaraNumeInRaspuns()
    {
        QJsonObject numit = absenta(kCris, u"2026-03-03"_s);
        numit.insert(u"nume"_s, u"Barbu Cris"_s);
        const QJsonArray intrari{absenta(kCris, u"2026-03-02"_s), numit,
                                 absenta(kBogdan, u"2026-03-02"_s, false, u"nota"_s)};
        const QList<RandAbsente> r =
            situatieAbsente(intrari, {{kAna, u"Popescu Ana"_s}}, QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QList<RandAbsente> asteptat{{QString(), 0, 0}, {u"Barbu Cris"_s, 2, 2}, {u"Popescu Ana"_s, 0, 0}};
        QCOMPARE(r, asteptat);
    }

    void documentul()
    {
        const pdf::LayoutInfo info = asaza({{u"Albu Bogdan"_s, 3, 1}, {u"Popescu Ana"_s, 5, 2}});
        QCOMPARE(info.pageCount, 1);
        const QString text = info.pageText(1);
        QVERIFY2(text.startsWith(u"Școala Gimnazială Nr. 1\nSITUAȚIA ABSENȚELOR ELEVILOR CLASEI VII B\n"
                                 u"Perioada: 01.04.2026 – 30.04.2026"_s),
                 qPrintable(text));
        QVERIFY(text.contains(u"Total absențe\naprilie 2026"_s));
        QVERIFY(text.contains(u"1.\nAlbu Bogdan\n3\n1\n2.\nPopescu Ana\n5\n2\n"_s));
        QVERIFY(text.contains(u"TOTAL\n8\n3"_s));
        QVERIFY(text.contains(u"Data: 04.05.2026"_s));
        QVERIFY(text.contains(u"Diriginte,\nMarin Ioana\n(semnătura)"_s));
    }

    void faraRanduriSiFaraNume()
    {
        const pdf::LayoutInfo info = asaza({}, u"  "_s, QString());
        const QString text = info.pageText(1);
        QVERIFY(text.startsWith(u"SITUAȚIA ABSENȚELOR"_s));
        QVERIFY(text.contains(u"TOTAL\n0\n0"_s));
        QVERIFY(text.contains(u"Diriginte,\n(semnătura)"_s));
        QCOMPARE(info.tagged(u"linie_semnatura"_s).size(), 1);
        // The unit's line goes but its space stays: the title starts 18 pt under the margin.
        const pdf::PlacedItem titlu = [&] {
            for (const pdf::PlacedItem &i : info.items)
                if (i.text.startsWith(u"SITUAȚIA"_s))
                    return i;
            return pdf::PlacedItem{};
        }();
        QVERIFY(qAbs(titlu.rect.top() - 58) < 3);
    }

    void capulTabeluluiSeRepeta()
    {
        QList<RandAbsente> randuri;
        for (int i = 0; i < 80; ++i)
            randuri.append({u"Elev %1"_s.arg(i + 1, 2, 10, QChar(u'0')), i % 7, i % 3});
        const pdf::LayoutInfo info = asaza(randuri);
        QVERIFY(info.pageCount >= 2);
        for (int p = 1; p <= info.pageCount; ++p)
            QVERIFY(info.pageText(p).contains(u"Numele și prenumele elevului"_s));
        QVERIFY(info.pageText(info.pageCount).contains(u"80.\nElev 80"_s));
    }

    void bytes()
    {
        const QByteArray pdf = PdfSituatieAbsenteService::genereaza(u"VII B"_s, QString(), u"modulul 2"_s, {},
                                                                   QDate(2026, 1, 5), QDate(2026, 2, 13), QString());
        QVERIFY(pdf.startsWith("%PDF"));
        QList<RandAbsente> randuri;
        for (int i = 0; i < 28; ++i)
            randuri.append({u"Elevul Numărul %1 Cu Nume Lung"_s.arg(i + 1), i % 9, i % 4});
        saveSample(u"veridan_situatie_absente.pdf"_s,
                   PdfSituatieAbsenteService::genereaza(u"VII B"_s, u"Marin Ioana"_s, u"modulul 2"_s, randuri,
                                                        QDate(2026, 1, 5), QDate(2026, 2, 13), u"Școala Gimnazială Nr. 1"_s));
    }
};

QTEST_MAIN(TestPdfSituatieAbsente)
#include "tst_pdf_situatie_absente.moc"
