#include "services/carnet_raport_pdf_service.h"

#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

pdf::LayoutInfo carnetPdfAsezare(const std::function<void(pdf::Document &)> &compune)
{
    pdf::Document doc;
    compune(doc);
    return doc.layout(pdf::Document::Record::Items);
}

CarnetMediiPdf carnetMediiDate(int elevi, const QStringList &discipline)
{
    CarnetMediiPdf d{u"a V-a A"_s, u"2026/2027"_s, discipline, {}};
    for (int i = 0; i < elevi; ++i) {
        QStringList medii;
        for (qsizetype k = 0; k < discipline.size(); ++k)
            medii.append(k == 0 && i == 0 ? u"0"_s : u"9,50"_s);
        d.elevi.append({u"ELEV %1"_s.arg(i + 1), medii, u"9,25"_s, u"50811120432%1"_s.arg(i % 100, 2, 10, QChar(u'0'))});
    }
    return d;
}

// The heading cells of the first page's table, left to right, as laid out.
QStringList carnetPdfAntet(const pdf::LayoutInfo &info)
{
    const QRectF tabel = info.tagged(u"tabel"_s).value(0).rect;
    QList<pdf::PlacedItem> primul;
    qreal sus = -1;
    for (const pdf::PlacedItem &it : info.items)
        if (it.page == 1 && it.tag.isEmpty() && tabel.contains(it.rect.center()) && (sus < 0 || it.rect.top() < sus + 4)) {
            if (sus < 0)
                sus = it.rect.top();
            primul.append(it);
        }
    std::sort(primul.begin(), primul.end(),
              [](const pdf::PlacedItem &a, const pdf::PlacedItem &b) { return a.rect.left() < b.rect.left(); });
    QStringList texte;
    for (const pdf::PlacedItem &it : primul)
        if (!texte.contains(it.text))
            texte.append(it.text);
    return texte;
}

} // namespace

// The averages and the summary of a class: A4 landscape, their titles and headings, the
// credit line's address, pages added as the class grows.
class TstCarnetRaportPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void averagesShowOnlyTheDisciplinesGiven()
    {
        const pdf::LayoutInfo info = carnetPdfAsezare([](pdf::Document &doc) {
            CarnetRaportPdfService::compuneMedii(doc, carnetMediiDate(3, {u"Matematică"_s, u"Istorie"_s}));
        });
        QCOMPARE(info.pageCount, 1);
        QVERIFY(info.pageSizes.first().width() > info.pageSizes.first().height());
        const QString text = info.pageText(1);
        QVERIFY(text.contains(u"Medii anuale pe disciplină — Clasa a V-a A"_s));
        QVERIFY(text.contains(u"Anul școlar 2026/2027  ·  0 = corigent/scutit · gol = primar/fără medie  ·  NU "
                              u"reprezintă rezultate finale"_s));
        QVERIFY(text.contains(u"ELEV 3"_s));
        QVERIFY(!text.contains(u"Generat de"_s));   // no footer, no credit
        const QStringList antet = carnetPdfAntet(info);
        QCOMPARE(antet.first(), u"Nr."_s);
        QVERIFY2(antet.indexOf(u"Matematică"_s) < antet.indexOf(u"Istorie"_s), qPrintable(antet.join(u'|')));
        QVERIFY(antet.indexOf(u"Istorie"_s) < antet.indexOf(u"CNP"_s));
        // Margins of 16 points on every side.
        const QRectF tabel = info.tagged(u"tabel"_s).first().rect;
        QCOMPARE(tabel.left(), 16.0);
        QCOMPARE(tabel.width(), info.pageSizes.first().width() - 32);
    }

    void averagesWithoutAnyNamedDiscipline()
    {
        const pdf::LayoutInfo info = carnetPdfAsezare(
            [](pdf::Document &doc) { CarnetRaportPdfService::compuneMedii(doc, carnetMediiDate(2, {})); });
        QCOMPARE(carnetPdfAntet(info),
                 (QStringList{u"Nr."_s, u"Numele și prenumele"_s, u"Media gen."_s, u"CNP"_s}));
    }

    void aLargeClassRunsOverPagesWithItsHeading()
    {
        const pdf::LayoutInfo info = carnetPdfAsezare([](pdf::Document &doc) {
            CarnetRaportPdfService::compuneMedii(doc, carnetMediiDate(120, {u"Matematică"_s}));
        });
        QVERIFY(info.pageCount >= 2);
        QVERIFY(info.pageText(info.pageCount).contains(u"Media gen."_s));
        QVERIFY(info.pageText(info.pageCount).contains(u"ELEV 120"_s));
    }

    void summaryCarriesTheCountsAndTheCredit()
    {
        CarnetSumarPdf d{u"a IX-a A"_s, u"2026/2027"_s, {}};
        d.elevi.append({u"POPESCU ANA"_s, 7, 21, 4, 3, 1, 2, u"0"_s, u"6090315047891"_s});
        d.elevi.append({u"ENE ION"_s, 6, 12, 0, 0, 0, 0, QString(), u"5100101040011"_s});
        const pdf::LayoutInfo info =
            carnetPdfAsezare([&d](pdf::Document &doc) { CarnetRaportPdfService::compuneSumar(doc, d); });
        QCOMPARE(info.pageCount, 1);
        QVERIFY(info.pageSizes.first().width() > info.pageSizes.first().height());
        const QString text = info.pageText(1);
        for (const QString &t : {u"Sumar pe elevi — Clasa a IX-a A"_s, u"Anul școlar 2026/2027  ·  Note și absențe (carnet)"_s,
                                 u"Nemotivate"_s, u"Corigențe"_s, u"POPESCU ANA"_s, u"6090315047891"_s})
            QVERIFY2(text.contains(t), qPrintable(t));
        QVERIFY(CarnetRaportPdfService::credit().startsWith(u"Generat de VERIDAN SOFTWARE — "_s));
        QVERIFY(CarnetRaportPdfService::credit().size() > 30);   // the address is there
        QVERIFY(text.contains(CarnetRaportPdfService::credit()));
        const QRectF tabel = info.tagged(u"tabel"_s).first().rect;
        QCOMPARE(tabel.left(), 24.0);
    }

    // Whatever the class's size, the credit line stands under the table's last rows, never
    // alone on a page.
    void theCreditLineNeverStandsAlone()
    {
        for (int elevi = 24; elevi <= 70; ++elevi) {
            CarnetSumarPdf d{u"a V-a A"_s, u"2026/2027"_s, {}};
            for (int i = 0; i < elevi; ++i)
                d.elevi.append({u"ELEV %1"_s.arg(i + 1), 12, 40, 3, 1, 2, 0, u"8,75"_s, u"6090315047891"_s});
            const pdf::LayoutInfo info =
                carnetPdfAsezare([&d](pdf::Document &doc) { CarnetRaportPdfService::compuneSumar(doc, d); });
            const QString ultima = info.pageText(info.pageCount);
            QVERIFY2(ultima.contains(CarnetRaportPdfService::credit()), qPrintable(QString::number(elevi)));
            QVERIFY2(ultima.contains(u"ELEV %1"_s.arg(elevi)), qPrintable(QString::number(elevi)));
        }
    }

    // A full class: 25 named disciplines over 30 pupils, and its summary.
    void bothAreWrittenAsPdf()
    {
        QStringList discipline;
        for (int n = 1; n <= 25; ++n)
            discipline.append(n % 3 ? u"Limba și literatura română %1"_s.arg(n) : u"Fizică"_s);
        const QByteArray medii = CarnetRaportPdfService::genereazaMedii(carnetMediiDate(30, discipline));
        CarnetSumarPdf d{u"a V-a A"_s, u"2026/2027"_s, {}};
        for (int i = 0; i < 30; ++i)
            d.elevi.append({u"POPESCU ANA MARIA %1"_s.arg(i + 1), 12, 40 + i, i, i / 2, i - i / 2, i % 3,
                            i % 7 ? u"8,75"_s : u"0"_s, u"6090315047%1"_s.arg(i, 3, 10, QChar(u'0'))});
        const QByteArray sumar = CarnetRaportPdfService::genereazaSumar(d);
        QVERIFY(medii.startsWith("%PDF-"));
        QVERIFY(sumar.startsWith("%PDF-"));
        saveSample(u"veridan_carnet_medii.pdf"_s, medii);
        saveSample(u"veridan_carnet_sumar.pdf"_s, sumar);
    }
};

QTEST_MAIN(TstCarnetRaportPdf)
#include "tst_carnet_raport_pdf.moc"
