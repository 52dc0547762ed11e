#include "services/ajpis_documente.h"

#include "platform/docs/xlsx_reader.h"
#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// n children in the server's order; every third has an abandonment date, the first has no counts.
AjpisDocumente::Date dateAjpisDoc(int n)
{
    AjpisDocumente::Date d{u"Școala Gimnazială Nr. 1 Demo"_s, 5, u"2025-2026"_s, 10, {}};
    for (int i = 0; i < n; ++i) {
        QJsonObject r{{u"id"_s, 100 + i},
                      {u"formatiune"_s, u"Sediu"_s},
                      {u"clasa"_s, u"a V-a A"_s},
                      {u"nume"_s, u"NUME%1"_s.arg(i + 1)},
                      {u"prenume"_s, u"PRENUME%1"_s.arg(i + 1)},
                      {u"cnp"_s, u"60903150%1"_s.arg(i, 5, 10, QChar(u'0'))},
                      {u"nume_titular"_s, u"TITULAR"_s},
                      {u"prenume_titular"_s, u"MAMA"_s},
                      {u"cnp_titular"_s, u"28503150%1"_s.arg(i, 5, 10, QChar(u'0'))}};
        if (i > 0) {
            r.insert(u"total"_s, i);
            r.insert(u"nemotivate"_s, i / 2);
        }
        if (i % 3 == 2)
            r.insert(u"data_abandon"_s, u"2026-10-20"_s);
        d.randuri.append(r);
    }
    return d;
}

} // namespace

class TstAjpisDocumente : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namesAndTexts()
    {
        const AjpisDocumente::Date d = dateAjpisDoc(3);
        QCOMPARE(AjpisDocumente::numeDocument(d), u"AJPIS_octombrie_5"_s);
        QCOMPARE(AjpisDocumente::titluLuna(d), u"octombrie — anul școlar 2025-2026"_s);
        AjpisDocumente::Date faraAn = d;
        faraAn.anul.clear();
        QCOMPARE(AjpisDocumente::titluLuna(faraAn), u"octombrie — anul școlar "_s);
        QCOMPARE(AjpisDocumente::numeLuna(0), QString());
        QCOMPARE(AjpisDocumente::numeLuna(1), u"ianuarie"_s);
        QCOMPARE(AjpisDocumente::numeLuna(12), u"decembrie"_s);
        QCOMPARE(AjpisDocumente::numeLuna(13), QString());
        QCOMPARE(AjpisDocumente::rand(d.randuri.at(0)),
                 (QStringList{u"0"_s, u"0"_s, QString(), u"Sediu"_s, u"a V-a A"_s, u"NUME1"_s, u"PRENUME1"_s,
                              u"6090315000000"_s, u"TITULAR"_s, u"MAMA"_s, u"2850315000000"_s}));
        QCOMPARE(AjpisDocumente::rand(d.randuri.at(2)).at(2), u"20.10.2026"_s);
    }

    // Landscape A4 pages, each with the unit, the title and its page number; every row once,
    // numbered in the server's order.
    void pdfFlowsOverPagesWithTheHeaderOnEach()
    {
        const AjpisDocumente::Date d = dateAjpisDoc(60);
        pdf::Document doc;
        AjpisDocumente::compunePdf(doc, d);
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QVERIFY(info.pageCount >= 2);
        QVERIFY(info.pageSizes.at(0).width() > 841 && info.pageSizes.at(0).height() < 596);
        QString tot;
        for (int p = 1; p <= info.pageCount; ++p) {
            const QString text = info.pageText(p).replace(u'\n', u' ');
            QVERIFY2(text.contains(u"Școala Gimnazială Nr. 1 Demo"_s), qPrintable(text.left(200)));
            QVERIFY(text.contains(u"situația absențelor pentru AJPIS: octombrie — anul școlar 2025-2026"_s));
            QVERIFY(text.contains(u"Pagina %1 din %2"_s.arg(p).arg(info.pageCount)));
            QVERIFY(text.contains(u"CNP titular"_s));
            tot += text + u' ';
        }
        int urma = -1;
        for (int i = 0; i < 60; ++i) {
            const QString cnp = u"60903150%1"_s.arg(i, 5, 10, QChar(u'0'));
            QVERIFY2(tot.count(cnp) == 1, qPrintable(cnp + u" in "_s + tot.left(1500)));
            const int loc = int(tot.indexOf(cnp));
            QVERIFY2(loc > urma, qPrintable(cnp));
            urma = loc;
        }
        // The footer stands right, at the bottom margin.
        for (const pdf::PlacedItem &it : info.items)
            if (it.text.startsWith(u"Pagina"_s)) {
                QVERIFY(it.rect.right() > 841.89 - 24 - 2);
                QVERIFY(it.rect.bottom() > 595.28 - 24 - 14);
            }
        const QByteArray bytes = AjpisDocumente::pdf(d);
        QVERIFY(bytes.startsWith("%PDF"));
        if (qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS")) {
            QFile out(QDir(qEnvironmentVariable("VERIDAN_SCREENSHOTS")).filePath(u"ajpis.pdf"_s));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
    }

    // Three integer columns (an absent count is 0), then text, CNPs included; no date, no text.
    void workbookReadsBack()
    {
        const AjpisDocumente::Date d = dateAjpisDoc(4);
        const QByteArray carte = AjpisDocumente::xlsx(d);
        saveSample(u"AJPIS.xlsx"_s, carte);
        const platform::XlsxReader reader = platform::XlsxReader::fromBytes(carte);
        QCOMPARE(reader.sheetNames(), QStringList{u"AJPIS"_s});
        const platform::XlsxSheetData foaie = reader.readSheet();
        QCOMPARE(foaie.rows.size(), 5);
        QStringList antet;
        for (int c = 0; c < 12; ++c) {
            QCOMPARE(foaie.cell(0, c).type, platform::XlsxCellType::Text);
            antet.append(foaie.cell(0, c).text);
        }
        QCOMPARE(antet.first(), u"Nr."_s);
        QCOMPARE(antet.at(3), u"Data abandonării"_s);
        QCOMPARE(antet.last(), u"CNP titular"_s);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(foaie.cell(r, 0).type, platform::XlsxCellType::Integer);
            QCOMPARE(foaie.cell(r, 0).toInteger(), r);
            QCOMPARE(foaie.cell(r, 1).type, platform::XlsxCellType::Integer);
            QCOMPARE(foaie.cell(r, 2).type, platform::XlsxCellType::Integer);
            for (int c = 4; c < 12; ++c)
                QCOMPARE(foaie.cell(r, c).type, platform::XlsxCellType::Text);
        }
        QCOMPARE(foaie.cell(1, 1).toInteger(), 0);
        QCOMPARE(foaie.cell(4, 1).toInteger(), 3);
        QCOMPARE(foaie.cell(1, 8).text, u"6090315000000"_s);
        QCOMPARE(foaie.cell(3, 3).text, u"20.10.2026"_s);
        QVERIFY(foaie.cell(1, 3).toString().isEmpty());
    }
};

QTEST_MAIN(TstAjpisDocumente)
#include "tst_ajpis_documente.moc"
