/*
 * Generates canteen invoices as PDF bytes, then reads them back through pdf_pagini::citeste as
 * page texts and as words with their positions. Phrases are looked up in the page text, while
 * placement is judged from the word boxes, in points on an A4 page 841.89 high. After each read,
 * c.unealta goes to VERIDAN_CHECK_TOOL before the pages are used. Invoice, lines and supplier
 * settings are passed separately, so a test must keep their amounts in agreement itself.
 */
#include "services/cantina_factura_pdf.h"

#include "core/cantina/zecimal.h"

#include "pdf_pagini.h"
#include "support/json_fixture.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A supplier with all its fields filled in. The test about a town without an address builds its
// own smaller settings.
const QJsonObject kSetariFactPdf = test_fixture::obj(R"({"furnizor_denumire":"Cantina Demo","furnizor_cui":"RO123",
    "furnizor_adresa":"Str. Școlii 1","furnizor_oras":"Demo","furnizor_judet":"DD","furnizor_iban":"RO49AAAA",
    "furnizor_banca":"Banca Demo"})");

// Nothing is calculated here: the value without VAT and the VAT are taken as given, so the caller
// has to make them fit the quantity, price and rate.
QJsonObject linieFactPdf(const QString &denumire, double cant, double pret, double cota, double fara, double tva)
{
    return {{u"denumire"_s, denumire}, {u"um"_s, u"buc"_s}, {u"cantitate"_s, cant}, {u"pret_unitar"_s, pret},
            {u"cota_tva"_s, cota}, {u"valoare_fara_tva"_s, fara}, {u"valoare_tva"_s, tva}};
}

// Collects the words equal to the text on all pages, so the size of the result counts the
// occurrences. Whole words are compared: "Produs1" doesn't match "Produs10", as a search in the
// page text would.
QList<pdf_pagini::Cuvant> peRandFactPdf(const QList<pdf_pagini::Cuvant> &cuvinte, const QString &text)
{
    QList<pdf_pagini::Cuvant> out;
    for (const pdf_pagini::Cuvant &c : cuvinte)
        if (c.text == text)
            out.append(c);
    return out;
}

} // namespace

// The invoice as a user reads it back: banner, blocks, the table's columns by the VAT flag,
// the totals, the bottom block at the foot, and long invoices going on to another page.
class TstCantinaFacturaPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vatInvoice()
    {
        // The amounts agree: 2.5 × 10 = 25, 21% of it is 5.25, together 30.25. One total is a
        // string and the others are numbers, and both forms must be read. The client is marked PJ
        // and also carries a CNP, which must stay off the invoice.
        const QJsonObject f = test_fixture::obj(R"({"serie":"CANT","numar":7,"data_factura":"2026-12-15",
            "data_scadenta":"2026-12-30","client_tip":"PJ","client_denumire":"Demo Catering SRL","client_cui":"RO30000017",
            "client_reg_com":"J99/1/2015","client_cnp":"1850305041122","client_adresa":"Str. Fabricii 2",
            "total_fara_tva":"25","total_tva":5.25,"total":30.25})");
        const QByteArray pdf = CantinaFacturaPdf::genereaza(f, u"Ion Pop"_s, {linieFactPdf(u"Masă"_s, 2.5, 10, 21, 25, 5.25)},
                                                            kSetariFactPdf);
        saveSample(u"cantina_factura_tva.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        const QString t = c.pagini.at(0);
        // The invoice has no rate of its own; the 21% in the banner can only come from its line.
        for (const QString &s : {u"FACTURA Seria CANT Nr. 7 din 15/12/2026 · Scadența: 30/12/2026 Cota TVA 21%"_s,
                                 u"CIF: RO30000017"_s, u"Reg. com.: J99/1/2015"_s, u"Țara: România"_s,
                                 u"Adresa: Str. Școlii 1, Demo"_s, u"IBAN: RO49AAAA"_s, u"Banca: Banca Demo"_s,
                                 u"Preț fără TVA Valoare Valoare TVA"_s, u"1 Masă buc 2.50 10.00 25.00 5.25"_s,
                                 u"Total fără TVA 25.00 Lei"_s, u"Total TVA 5.25 Lei"_s,
                                 u"Întocmit de: Ion Pop"_s, u"legea 227/2015"_s})
            QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
        QVERIFY(!t.contains(u"CNP"_s));
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, 1, u"factură"_s, u"30.25"_s));
        // The bottom block stands at the page's foot.
        const QList<pdf_pagini::Cuvant> lege = peRandFactPdf(c.cuvinte, u"227/2015"_s);
        // Checked first, because the position checks below take element 0.
        QCOMPARE(lege.size(), 1);
        // The word's lower edge must lie between 801.89 and 814.89, that is at most 12 points
        // above the 28-point bottom margin, with one point of tolerance below.
        QVERIFY2(lege.at(0).loc.bottom() > 841.89 - 28 - 12, qPrintable(QString::number(lege.at(0).loc.bottom())));
        QVERIFY(lege.at(0).loc.bottom() <= 841.89 - 28 + 1);
    }

    // Each row gives an invoice, the phrases it must show and those it must not. The key "cota"
    // tells the test body to build a line; the draft has none and so gets no lines. In the
    // reversal "mâine" is not a date, so "Scadența:" stands with nothing after it and the rate
    // follows directly.
    void withoutVat_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("are");
        QTest::addColumn<QStringList>("nuAre");
        // Without a client_tip the client is shown by CNP and the CUI is left out. The due date is
        // missing and the issuer's name is empty, so neither label is printed.
        QTest::newRow("0 %") << uR"({"serie":"CANT","numar":8,"data_factura":"2026-12-15","client_denumire":"Pop Ana",
            "client_cnp":"2880415041128","client_cui":"RO777","total_fara_tva":10,"total_tva":0,"total":10,"cota":0})"_s
                             << QStringList{u"Cota TVA 0%"_s, u"Preț unitar Valoare"_s, u"CNP: 2880415041128"_s}
                             << QStringList{u"Valoare TVA"_s, u"Total TVA"_s, u"CIF: RO777"_s, u"Scadența"_s,
                                            u"Întocmit de"_s};
        // A reversal's VAT is negative: the flag asks for VAT above zero.
        QTest::newRow("a reversal") << uR"({"serie":"CANT","numar":9,"data_factura":"2026-12-16","data_scadenta":"mâine",
            "client_tip":"PJ","client_denumire":"Firma","total_fara_tva":-10,"total_tva":-2.1,"total":-12.1,"cota":21})"_s
                                    << QStringList{u"-10.00"_s, u"Cota TVA 21%"_s, u"Scadența: Cota"_s}
                                    << QStringList{u"Valoare TVA"_s, u"Total fără TVA"_s};
        // A missing series and number print as dashes, the rate falls back to 0 and the table
        // keeps its heading though it has no rows.
        QTest::newRow("a draft without lines") << uR"({"data_factura":"2026-12-17","total":0})"_s
                                               << QStringList{u"Seria - Nr. - din 17/12/2026"_s, u"Cota TVA 0%"_s,
                                                              u"# Denumire U.M. Cant."_s, u"Preț unitar"_s}
                                               << QStringList{u"Total TVA"_s};
    }
    void withoutVat()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, are);
        QFETCH(QStringList, nuAre);
        const QJsonObject f = test_fixture::obj(json.toUtf8().constData());
        QJsonArray linii;
        if (f.contains(u"cota"_s)) {
            const double cota = f.value(u"cota"_s).toDouble();
            // The sign follows the total, so the line agrees with the invoice. The reversal gets
            // quantity -1, value -1 × 10 = -10 and VAT -1 × 21 / 10 = -2.1, which add up to its
            // total of -12.1.
            const double semn = f.value(u"total"_s).toDouble() < 0 ? -1 : 1;
            linii.append(linieFactPdf(u"Masă"_s, semn, 10, cota, semn * 10, semn * cota / 10));
        }
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaFacturaPdf::genereaza(f, QString(), linii, kSetariFactPdf));
        VERIDAN_CHECK_TOOL(c.unealta);
        // value(0) gives an empty string when no page was read, so the test fails on a missing
        // phrase instead of on an index out of range.
        const QString t = c.pagini.value(0);
        for (const QString &s : are)
            QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
        for (const QString &s : nuAre)
            QVERIFY2(!t.contains(s), qPrintable(s + u"\n"_s + t));
        // The total differs from row to row, so the expected text is formatted from the same JSON
        // value.
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, 1, u"factură"_s, _bani(f.value(u"total"_s))));
    }

    // Forty lines go on to a second page with the heading again; nothing is cut and the
    // totals and the bottom block end the last page.
    void fortyLinesContinue()
    {
        QJsonArray linii;
        // Forty lines of 10 with 2.1 VAT add up to the 400, 84 and 484 of the invoice below.
        for (int i = 1; i <= 40; ++i)
            linii.append(linieFactPdf(u"Produs%1"_s.arg(i), 1, 10, 21, 10, 2.1));
        const QJsonObject f = test_fixture::obj(R"({"serie":"CANT","numar":10,"data_factura":"2026-12-15",
            "client_denumire":"Firma","total_fara_tva":400,"total_tva":84,"total":484})");
        const QByteArray pdf = CantinaFacturaPdf::genereaza(f, u"Ion"_s, linii, kSetariFactPdf);
        saveSample(u"cantina_factura_40.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY(c.pagini.size() >= 2);
        // Exactly one occurrence each: a product may be neither lost at a page break nor printed
        // again after it.
        for (int i = 1; i <= 40; ++i)
            QCOMPARE(peRandFactPdf(c.cuvinte, u"Produs%1"_s.arg(i)).size(), 1);
        const int ultima = int(c.pagini.size());
        // Page numbers count from 1, as in the words' pagina, while the list of page texts counts
        // from 0.
        for (int p = 1; p <= ultima; ++p)
            QVERIFY2(c.pagini.at(p - 1).contains(u"Denumire U.M. Cant."_s), qPrintable(QString::number(p)));
        QVERIFY(!c.pagini.at(0).contains(u"Total factură"_s));
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, ultima, u"factură"_s, u"484.00"_s));
        QVERIFY(c.pagini.last().contains(u"Întocmit de: Ion"_s));
        // Every word on every page must stay inside the 28-point top and bottom margins, with one
        // point of tolerance, so a row running over the edge is caught here.
        for (const pdf_pagini::Cuvant &w : c.cuvinte)
            QVERIFY2(w.loc.bottom() <= 841.89 - 28 + 1 && w.loc.top() >= 28 - 1, qPrintable(w.text));
        const QList<pdf_pagini::Cuvant> lege = peRandFactPdf(c.cuvinte, u"227/2015"_s);
        QCOMPARE(lege.size(), 1);
        // The bottom block appears once in the whole document, on the last page, and not at the
        // foot of each page.
        QCOMPARE(lege.at(0).pagina, ultima);
        QVERIFY(lege.at(0).loc.bottom() > 841.89 - 28 - 12);
    }

    // What the server stores that is not a number prints 0.00 (a comma is not a decimal
    // point here); the town alone, without an address, is left out.
    void unreadableAmountsAndAnAddresslessTown()
    {
        const QJsonObject f = test_fixture::obj(R"({"serie":"CANT","numar":11,"data_factura":"2026-12-15",
            "client_denumire":"Pop Ana","total_fara_tva":"10","total_tva":"2,1","total":"n/a"})");
        // Blanks around a number are accepted, so " 2 " prints 2.00. The price "12,5" and the
        // value "abc" can't be read and print 0.00, which gives the row "2.00 0.00 0.00".
        const QJsonArray linii{test_fixture::obj(R"({"denumire":"Masă","um":"buc","cantitate":" 2 ","pret_unitar":"12,5",
            "cota_tva":"21","valoare_fara_tva":"abc"})")};
        const QJsonObject setari = test_fixture::obj(R"({"furnizor_denumire":"Cantina Demo","furnizor_oras":"Demo"})");
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaFacturaPdf::genereaza(f, QString(), linii, setari));
        VERIDAN_CHECK_TOOL(c.unealta);
        const QString t = c.pagini.value(0);
        for (const QString &s : {u"1 Masă buc 2.00 0.00 0.00"_s, u"Cota TVA 21%"_s, u"Preț unitar"_s})
            QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
        QVERIFY(!t.contains(u"Total TVA"_s));   // "2,1" is no VAT above zero
        QVERIFY(!t.contains(u"Adresa:"_s));
        QVERIFY(!t.contains(u"Demo,"_s));
        // The total "n/a" is printed as 0.00 too, and the invoice is still produced.
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, 1, u"factură"_s, u"0.00"_s));
    }

    void helpers()
    {
        // Only year-month-day input is turned round; a date already written with dots, or a null
        // value, gives an empty string.
        QCOMPARE(CantinaFacturaPdf::_dataRo(u"2026-03-05"_s), u"05/03/2026"_s);
        QCOMPARE(CantinaFacturaPdf::_dataRo(u"05.03.2026"_s), QString());
        QCOMPARE(CantinaFacturaPdf::_dataRo(QJsonValue()), QString());
        // An invoice without lines has rate 0. A fractional rate keeps its decimals, and a rate
        // stored as a string reads like a number.
        QCOMPARE(CantinaFacturaPdf::_cota({}), u"0"_s);
        QCOMPARE(CantinaFacturaPdf::_cota({QJsonObject{{u"cota_tva"_s, 5.5}}}), u"5.5"_s);
        QCOMPARE(CantinaFacturaPdf::_cota({QJsonObject{{u"cota_tva"_s, u"21"_s}}}), u"21"_s);
    }
};

// The .moc include has to stay below the class, since a Q_OBJECT class declared in a .cpp file
// needs its generated code compiled where the class is visible.
QTEST_MAIN(TstCantinaFacturaPdf)
#include "tst_cantina_factura_pdf.moc"
