/*
 * Renders leave records to PDF, reads the pages back as text and checks what a reader would find
 * on them. invoiriIp() builds numbered records, InvoiriPdfService::document() turns them into
 * bytes, and pdf_pagini::citeste() gives back one string per page. The single record pins the
 * exact wording, the list of 65 the page breaks. Another test only writes a file to a folder named
 * in the environment, and the last one goes through genereaza() and await() instead of calling
 * document() directly.
 */
#include "services/invoiri_pdf_service.h"

#include "pdf_pagini.h"
#include "support/demo_fixture.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Names are numbered from 1, so invoiriIp(65) ends with "Titular65 Ion" and a test can follow one
// row across pages. The other fields are the same in each record, and n = 0 gives an empty list.
QList<QJsonObject> invoiriIp(int n)
{
    QList<QJsonObject> out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{u"nume_titular"_s, u"Titular%1 Ion"_s.arg(i + 1)},
                               {u"nume_inlocuitor"_s, u"Inlocuitor%1 Ana"_s.arg(i + 1)},
                               {u"denumire_clasa"_s, u"a V-a A"_s},
                               {u"denumire_disciplina"_s, u"Matematică"_s},
                               {u"data_start"_s, u"2025-03-10"_s},
                               {u"data_sfarsit"_s, u"2025-03-14"_s}});
    return out;
}

// Passed in place of the current time, so the footer can be compared with the exact text
// "20.03.2025 09:05".
const QDateTime kLaIp(QDate(2025, 3, 20), QTime(9, 5));

int aparitiiIp(const QString &pagina, const QString &text)
{
    return int(pagina.count(text));
}

} // namespace

// The leave statement read back as text: heading, table, total, signatures, page footers.
class TstInvoiriPdfService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePage()
    {
        QList<QJsonObject> una = invoiriIp(1);
        una.first().remove(u"nume_inlocuitor"_s);
        una.first().remove(u"data_start"_s);
        una.first().remove(u"data_sfarsit"_s);
        const QByteArray pdf = InvoiriPdfService::document(u"2024/2025"_s, QString(), una, u"Școala Demo"_s, kLaIp);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        // A mismatch returns from the test here, so first() below is not reached with an empty
        // list.
        QCOMPARE(c.pagini.size(), 1);
        const QString p = c.pagini.first();
        // The unit goes in as "Școala Demo" and is expected in capitals.
        QVERIFY2(p.startsWith(u"ȘCOALA DEMO Anul școlar 2024/2025 SITUAȚIE ÎNVOIRI CADRE DIDACTICE Înlocuire cu drept"_s),
                 qPrintable(p));
        for (const QString &t : {u"Cadrul învoit (titular)"_s, u"Înlocuitor"_s, u"Perioada"_s, u"Titular1 Ion"_s})
            QVERIFY2(p.contains(t), qPrintable(p));
        // No substitute and no dates: an empty cell, the dash alone.
        QVERIFY(!p.contains(u"Inlocuitor1"_s));
        QVERIFY2(p.contains(u"Drept – doar absențe"_s), qPrintable(p));
        QVERIFY(p.contains(u"Total: 1 învoiri."_s));
        QVERIFY(p.contains(u"Director,"_s));
        QVERIFY(p.contains(u"Secretar,"_s));
        QVERIFY(p.endsWith(u"Generat din VERIDAN3 la 20.03.2025 09:05 · Pagina 1 / 1"_s));
        // The empty filter text must leave no filter line behind.
        QVERIFY(!p.contains(u"Filtre aplicate"_s));
    }

    // Three pages: the heading row on each, the unit only on the first, "Pagina 2 / 3".
    void threePages()
    {
        const QString filtre = u"Filtre aplicate: situația: expirate"_s;
        const QByteArray pdf = InvoiriPdfService::document(u"2024/2025"_s, filtre, invoiriIp(65), QString(), kLaIp);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        // On failure the message shows the text of the pages, which tells where the breaks fell.
        // The test also stops here, so at(0) to at(2) below stay in range.
        QVERIFY2(c.pagini.size() == 3, qPrintable(c.pagini.join(u"\n----\n"_s)));
        for (int i = 0; i < 3; ++i) {
            const QString &p = c.pagini.at(i);
            QCOMPARE(aparitiiIp(p, u"Cadrul învoit (titular)"_s), 1);
            QCOMPARE(aparitiiIp(p, u"SITUAȚIE ÎNVOIRI"_s), i == 0 ? 1 : 0);
            QVERIFY(p.endsWith(u"Pagina %1 / 3"_s.arg(i + 1)));
        }
        QVERIFY(c.pagini.at(0).contains(filtre));
        // An empty unit name leaves the first line empty: the year comes first.
        QVERIFY(c.pagini.at(0).startsWith(u"Anul școlar 2024/2025"_s));
        QVERIFY(c.pagini.at(1).startsWith(u"Nr. Cadrul învoit"_s));
        QVERIFY(c.pagini.at(2).contains(u"65 Titular65 Ion"_s));
        QVERIFY(c.pagini.at(2).contains(u"Total: 65 învoiri."_s));
        QVERIFY(c.pagini.at(2).contains(u"Secretar,"_s));
        // Each number once: no row lost or repeated at a page break.
        const QString tot = c.pagini.join(u' ');
        // The space after the number keeps 1 from matching 10 to 19: "Titular1 Ion " is not found
        // in "Titular10 Ion ".
        for (int n : {1, 30, 31, 50, 64})
            QCOMPARE(aparitiiIp(tot, u"Titular%1 Ion "_s.arg(n)), 1);
    }

    // The statement as a file, for a look at its pages (VERIDAN_SCREENSHOTS names the folder).
    void pagini()
    {
        const QString folder = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("VERIDAN_SCREENSHOTS not set");
        // The folder must already exist, because QFile::open() creates the file but no
        // directories.
        QFile f(folder + u"/invoiri_situatie.pdf"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(InvoiriPdfService::document(u"2024/2025"_s, u"Filtre aplicate: situația: expirate"_s, invoiriIp(40),
                                            u"Școala Gimnazială Nr. 1 Demo"_s, kLaIp));
    }

    void generatedOffTheUiThread()
    {
        // genereaza() takes no timestamp, so the footer can't be predicted and only the PDF
        // signature is checked.
        const QByteArray pdf = await(InvoiriPdfService::genereaza(u"2025/2026"_s, QString(), invoiriIp(2), u"X"_s));
        QVERIFY(pdf.startsWith("%PDF-"));
    }
};

QTEST_MAIN(TstInvoiriPdfService)
#include "tst_invoiri_pdf_service.moc"
