#include "services/cantina_rapoarte_pdf.h"

#include "pdf_pagini.h"
#include "support/json_fixture.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QJsonArray listaRapoarte(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

const QJsonObject kAntetRapoarte = test_fixture::obj(
    R"({"denumire":"Școala Demo","adresa":"Str. Școlii 1","cif":"RO123","telefon":"0722000111","email":"cantina@demo.ro","director":"Ion Pop"})");

// The word of a page that reads `text`, the topmost first (`dupa` more down), or nothing.
const pdf_pagini::Cuvant *cuvantRaport(const QList<pdf_pagini::Cuvant> &cuvinte, int pagina, const QString &text,
                                       int dupa = 0)
{
    QList<const pdf_pagini::Cuvant *> gasite;
    for (const pdf_pagini::Cuvant &c : cuvinte)
        if (c.pagina == pagina && c.text == text)
            gasite.append(&c);
    std::stable_sort(gasite.begin(), gasite.end(),
                     [](const pdf_pagini::Cuvant *a, const pdf_pagini::Cuvant *b) { return a->loc.top() < b->loc.top(); });
    return gasite.value(dupa);
}

// Every page in reading order.
QStringList paginiInOrdine(const pdf_pagini::Citire &c)
{
    QStringList out;
    for (qsizetype p = 1; p <= c.pagini.size(); ++p)
        out.append(pdf_pagini::textInOrdine(c.cuvinte, int(p)));
    return out;
}

// Whether the amount stands right-aligned under this heading (both end 4 pt inside the
// column's right line).
bool subColoana(const QList<pdf_pagini::Cuvant> &cuvinte, const QString &suma, int aparitie, const QString &coloana)
{
    const pdf_pagini::Cuvant *s = cuvantRaport(cuvinte, 1, suma, aparitie);
    const pdf_pagini::Cuvant *h = cuvantRaport(cuvinte, 1, coloana);
    return s && h && qAbs(s->loc.right() - h->loc.right()) < 1.5;
}

using Generator = std::function<QByteArray()>;

// The page reads every text of `are` and none of `nuAre`.
void verificaPagina(const QString &t, const QStringList &are, const QStringList &nuAre)
{
    for (const QString &s : are)
        QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
    for (const QString &s : nuAre)
        QVERIFY2(!t.contains(s), qPrintable(s + u"\n"_s + t));
}

} // namespace

// The canteen's eight report documents read back as a user reads them, one small fixture
// a case: the frame (header lines, period, signatures), each table's rows and totals, the
// reading of amounts (a comma is unreadable) and the exact totals and stock values.
class TstCantinaRapoartePdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerAndSignaturesOfTheFrame_data()
    {
        QTest::addColumn<QJsonObject>("antet");
        QTest::addColumn<QString>("deLa");
        QTest::addColumn<QStringList>("are");
        QTest::addColumn<QStringList>("nuAre");
        QTest::newRow("full header") << kAntetRapoarte << u"2025-09-01"_s
                                     << QStringList{u"Școala Demo Str. Școlii 1 · CUI RO123 0722000111 · cantina@demo.ro "
                                                    u"REȚETAR — COST DE PRODUCȚIE Perioada: 30.09.2025 – 30.09.2025"_s,
                                                    u"Administrator cantină, Director, .................... Ion Pop"_s}
                                     << QStringList{};
        QTest::newRow("tax id without an address")
            << test_fixture::obj(R"({"denumire":"Școala Demo","cif":"RO123","telefon":"0722000111"})") << QString()
            << QStringList{u"Școala Demo 0722000111 REȚETAR"_s}
            << QStringList{u"CUI"_s, u"0722000111 ·"_s};
        QTest::newRow("an e-mail alone")
            << test_fixture::obj(R"({"denumire":"Școala Demo","email":"cantina@demo.ro","director":""})") << QString()
            << QStringList{u"Școala Demo cantina@demo.ro REȚETAR"_s,
                           u"Director, .................... ...................."_s}
            << QStringList{u"· cantina"_s};
        QTest::newRow("numbers as the header's values")
            << test_fixture::obj(R"({"denumire":"Școala 5","adresa":"Str. 1","cif":12345})") << QString()
            << QStringList{u"Școala 5 Str. 1 · CUI 12345 REȚETAR"_s} << QStringList{};
    }
    void headerAndSignaturesOfTheFrame()
    {
        QFETCH(QJsonObject, antet);
        QFETCH(QStringList, are);
        QFETCH(QStringList, nuAre);
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaRapoartePdf::retete(antet, u"2025-09-30"_s, {}));
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        verificaPagina(paginiInOrdine(c).at(0), are, nuAre);
    }

    void periodLineOfUnreadableDates()
    {
        const pdf_pagini::Citire c = pdf_pagini::citeste(
            CantinaRapoartePdf::intrari(kAntetRapoarte, u"nu e o dată"_s, {}, u"2025-02-30"_s));
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY2(paginiInOrdine(c).at(0).contains(u"(aprovizionări) Perioada: – Nr Data"_s), qPrintable(c.pagini.at(0)));
    }

    // Every report's rows as printed, with the Parts' edge cases, one document a row.
    void reportsRowsAndTotals_data()
    {
        QTest::addColumn<Generator>("genereaza");
        QTest::addColumn<QStringList>("are");
        QTest::addColumn<QStringList>("nuAre");

        QTest::newRow("recipes: amounts read with a point only")
            << Generator([] {
                   return CantinaRapoartePdf::retete(kAntetRapoarte, u"2025-09-30"_s, listaRapoarte(R"([
                       {"denumire":"Ciorbă","portii_baza":10,"cost_total":"12,50","cost_portie":1.25},
                       {"denumire":"Pilaf","cost_total":" 7 "},
                       {"portii_baza":"4","cost_total":"abc","cost_portie":true}])"));
               })
            << QStringList{u"Nr Rețetă Porții Cost total (lei) Cost / porție"_s, u"1 Ciorbă 10 0.00 1.25"_s,
                           u"2 Pilaf 7.00 0.00"_s, u"3 4 0.00 0.00"_s}
            << QStringList{u"12.50"_s, u"TOTAL"_s};
        QTest::newRow("recipes: an empty list prints the heading alone")
            << Generator([] { return CantinaRapoartePdf::retete(kAntetRapoarte, u"2025-09-30"_s, {}); })
            << QStringList{u"Cost / porție Administrator cantină,"_s} << QStringList{u"TOTAL"_s};
        QTest::newRow("entries: supplier fallbacks and the total")
            << Generator([] {
                   return CantinaRapoartePdf::intrari(kAntetRapoarte, u"2025-09-01"_s, listaRapoarte(R"([
                       {"data":"2025-09-03","furnizor_nume":"Agro SRL","furnizor":"ignorat","document":"F 12","total":"100.10"},
                       {"data":"2025-09-04 10:00:00","furnizor":"Lapte PF","document":"A 3","total":0.2},
                       {"document":"B 1","total":"5,50"},
                       {"data":"x","furnizor_nume":"Pâine SA"}])"),
                                                       u"2025-09-30"_s);
               })
            << QStringList{u"REGISTRU INTRĂRI (aprovizionări) Perioada: 01.09.2025 – 30.09.2025"_s,
                           u"Nr Data Furnizor Document Total (lei)"_s, u"1 03.09.2025 Agro SRL F 12 100.10"_s,
                           u"2 04.09.2025 Lapte PF A 3 0.20"_s, u"3 — B 1 0.00"_s, u"4 Pâine SA 0.00"_s,
                           u"TOTAL 100.30"_s, u"Administrator cantină, Director,"_s}
            << QStringList{u"ignorat"_s, u"5.50"_s};
        QTest::newRow("entries: an empty list totals 0.00")
            << Generator([] { return CantinaRapoartePdf::intrari(kAntetRapoarte, u"2025-09-01"_s, {}, u"2025-09-30"_s); })
            << QStringList{u"Total (lei) TOTAL 0.00"_s} << QStringList{};
        QTest::newRow("stock: 12 x 3 and exact values")
            << Generator([] {
                   return CantinaRapoartePdf::stocuri(kAntetRapoarte, u"2025-09-30"_s, listaRapoarte(R"([
                       {"denumire":"Făină","um":"kg","stoc_curent":12,"pret_referinta":3},
                       {"denumire":"Ulei","um":"l","stoc_curent":"1.005","pret_referinta":"1"},
                       {"denumire":"Sare","um":"kg","stoc_curent":0,"pret_referinta":"2,5"},
                       {"denumire":"Orez","um":"kg","stoc_curent":"2.675","pret_referinta":1}])"));
               })
            << QStringList{u"SITUAȚIA STOCURILOR (materie primă) Perioada: 30.09.2025 – 30.09.2025"_s,
                           u"Nr Denumire UM Stoc Preț/UM Valoare"_s, u"1 Făină kg 12.000 3.00 36.00"_s,
                           u"2 Ulei l 1.005 1.00 1.01"_s, u"3 Sare kg 0.000 0.00 0.00"_s, u"4 Orez kg 2.675 1.00 2.68"_s,
                           u"TOTAL VALOARE STOC 39.68"_s, u"Gestionar, Director,"_s}
            << QStringList{};
        QTest::newRow("stock: an empty list totals 0.00")
            << Generator([] { return CantinaRapoartePdf::stocuri(kAntetRapoarte, u"2025-09-30"_s, {}); })
            << QStringList{u"Valoare TOTAL VALOARE STOC 0.00"_s} << QStringList{};
        QTest::newRow("raw materials: no total row")
            << Generator([] {
                   return CantinaRapoartePdf::materiiPrime(kAntetRapoarte, u"2025-09-30"_s, listaRapoarte(R"([
                       {"denumire":"Făină","um":"kg","pret_referinta":"3.456"},{"denumire":"Ouă","pret_referinta":"1,2"}])"));
               })
            << QStringList{u"NOMENCLATOR MATERII PRIME Perioada: 30.09.2025 – 30.09.2025"_s,
                           u"Nr Denumire UM Preț / UM (lei) 1 Făină kg 3.46 2 Ouă 0.00 Administrator cantină,"_s}
            << QStringList{u"TOTAL"_s};
        QTest::newRow("cash register: carried balance, receipts and payments")
            << Generator([] {
                   return CantinaRapoartePdf::registruCasa(kAntetRapoarte, u"2025-09-01"_s, u"2025-09-30"_s,
                                                           test_fixture::obj(R"({"miscari":[
                       {"tip":"incasare","data":"2025-09-02","document":"C1","descriere":"Abonament","suma":"50","sold":"50"},
                       {"tip":"plata","data":"2025-09-03","document":"P1","suma":20,"sold":30},
                       {"data":"2025-09-04","document":"P2","descriere":"Depunere","suma":"10","sold":"20"},
                       {"tip":"incasare","document":"C2","suma":"5","sold":"25"}],
                       "total_incasari":"55","total_plati":"30","sold_final":"25.00"})"));
               })
            << QStringList{u"REGISTRU DE CASĂ (cod 14-4-7A) Perioada: 01.09.2025 – 30.09.2025"_s,
                           u"Nr. crt Nr. act casă Explicații Încasări Plăți Sold Report sold ziua precedentă 0.00"_s,
                           u"1 C1 02.09.2025 — Abonament 50.00 50.00"_s, u"2 P1 03.09.2025 — Plată 20.00 30.00"_s,
                           u"3 P2 04.09.2025 — Depunere 10.00 20.00"_s, u"4 C2 — Încasare 5.00 25.00"_s,
                           u"TOTAL / Sold final 55.00 30.00 25.00"_s,
                           u"Casier, Compartiment financiar-contabil, .................... ...................."_s}
            << QStringList{u"Ion Pop"_s};
        QTest::newRow("cash register: no movements")
            << Generator([] {
                   return CantinaRapoartePdf::registruCasa(kAntetRapoarte, u"2025-09-01"_s, u"2025-09-30"_s,
                                                           test_fixture::obj(R"({"sold_initial":"12.5"})"));
               })
            << QStringList{u"Sold Report sold ziua precedentă 12.50 TOTAL / Sold final 0.00 0.00 0.00 Casier,"_s}
            << QStringList{};
        QTest::newRow("invoices: issued only, numbered without a gap")
            << Generator([] {
                   return CantinaRapoartePdf::registruFacturi(kAntetRapoarte, u"2025-09-01"_s, listaRapoarte(R"([
                       {"stare":"emisa","serie":"CNT","numar":7,"data_factura":"2025-09-05","client_denumire":"Ionescu C. Andrei","total":"100","incasat":"40"},
                       {"stare":"anulata","serie":"CNT","numar":8,"total":"999","incasat":"0"},
                       {"stare":"emisa","numar":"9","total":"50.10","incasat":"50.10","rest":"0"},
                       {"stare":"Emisa","serie":"CNT","numar":10,"total":"1"}])"),
                                                               u"2025-09-30"_s);
               })
            << QStringList{u"REGISTRU FACTURI ȘI ÎNCASĂRI"_s, u"Nr. crt Serie/Nr Data Client Total Încasat Rest"_s,
                           u"1 CNT 7 05.09.2025 Ionescu C. Andrei 100.00 40.00 60.00"_s, u"2 9 — 50.10 50.10 0.00"_s,
                           u"TOTAL 150.10 90.10 60.00"_s, u"Contabil, Director, .................... Ion Pop"_s}
            << QStringList{u"999"_s, u"CNT 8"_s, u"CNT 10"_s, u" 3 "_s};
        QTest::newRow("invoices: an empty list totals 0.00")
            << Generator([] {
                   return CantinaRapoartePdf::registruFacturi(kAntetRapoarte, u"2025-09-01"_s, {}, u"2025-09-30"_s);
               })
            << QStringList{u"Rest TOTAL 0.00 0.00 0.00"_s} << QStringList{};
        QTest::newRow("bank: the invoice only with its series and number")
            << Generator([] {
                   return CantinaRapoartePdf::registruBanca(kAntetRapoarte, u"2025-09-01"_s, listaRapoarte(R"([
                       {"data":"2025-09-10","client_denumire":"Agro SRL","doc_extern":"OP 44","f_serie":"CNT","f_numar":7,"suma":"60"},
                       {"data":"2025-09-11","doc_extern":"Extras 2","f_serie":"CNT","suma":"0.1"},
                       {"data":"2025-09-12","client_denumire":"X","suma":"0.2"}])"),
                                                             u"2025-09-30"_s);
               })
            << QStringList{u"REGISTRU ÎNCASĂRI PRIN BANCĂ Perioada: 01.09.2025 – 30.09.2025"_s,
                           u"Nr. crt Data Client Document (OP/extras) Factură Sumă"_s,
                           u"1 10.09.2025 Agro SRL OP 44 CNT 7 60.00"_s, u"2 11.09.2025 — Extras 2 0.10"_s,
                           u"3 12.09.2025 X 0.20"_s, u"TOTAL 60.30"_s, u"Contabil, Director,"_s}
            << QStringList{u"CNT 0.10"_s};
        QTest::newRow("payers: kinds, identifiers and pupils per payer")
            << Generator([] {
                   return CantinaRapoartePdf::clientiElevi(kAntetRapoarte, test_fixture::obj(R"({"clienti":[
                       {"tip":"PJ","nume_afisat":"Agro SRL","identificator":"RO123","elevi":[
                           {"elev_nume":"Pop Ana","elev_clasa":"a V-a A","elev_cnp":"6100101000001"},
                           {"elev_nume":"Pop Dan","elev_clasa":"a VII-a B","elev_cnp":6100101000002}]},
                       {"tip":"pj","nume_afisat":"Vasilescu Elena","identificator":""},
                       {"nume_afisat":"Ionescu C. Andrei","elevi":[{"elev_nume":"Ionescu Maria"}]}],
                       "total_elevi":3})"));
               })
            << QStringList{u"SITUAȚIA ELEVILOR PE PLĂTITORI (CLIENȚI) 3 clienți · 3 elevi"_s,
                           u"1. [PJ] Agro SRL · RO123 (2 elevi) Nr. Elev Clasa CNP 1 Pop Ana a V-a A 6100101000001 "
                           u"2 Pop Dan a VII-a B 6100101000002"_s,
                           u"2. [PF] Vasilescu Elena (0 elevi) Nr. Elev Clasa CNP — fără elevi asociați —"_s,
                           u"3. [PF] Ionescu C. Andrei (1 elevi) Nr. Elev Clasa CNP 1 Ionescu Maria"_s,
                           u"Administrator cantină, Director, .................... Ion Pop"_s}
            << QStringList{u"Perioada"_s, u"Elena ·"_s, u"Nu există"_s};
        QTest::newRow("payers: an empty list")
            << Generator([] { return CantinaRapoartePdf::clientiElevi(kAntetRapoarte, {}); })
            << QStringList{u"(CLIENȚI) 0 clienți · — elevi Nu există clienți cu elevi asociați. Administrator cantină,"_s}
            << QStringList{u"Nr."_s};
    }
    void reportsRowsAndTotals()
    {
        QFETCH(Generator, genereaza);
        QFETCH(QStringList, are);
        QFETCH(QStringList, nuAre);
        const QByteArray pdf = genereaza();
        saveSample(u"raport_"_s + QString::fromUtf8(QTest::currentDataTag()).left(12).replace(u' ', u'_')
                                 + u".pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        verificaPagina(paginiInOrdine(c).at(0), are, nuAre);
    }

    // A receipt's amount stands under "Încasări", a payment's under "Plăți".
    void cashAmountsInTheirColumns()
    {
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaRapoartePdf::registruCasa(
            kAntetRapoarte, u"2025-09-01"_s, u"2025-09-30"_s, test_fixture::obj(R"({"miscari":[
                {"tip":"incasare","data":"2025-09-02","suma":"11","sold":"111"},
                {"tip":"altceva","data":"2025-09-03","suma":"22","sold":"222"}]})")));
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY(subColoana(c.cuvinte, u"11.00"_s, 0, u"Încasări"_s));
        QVERIFY(subColoana(c.cuvinte, u"22.00"_s, 0, u"Plăți"_s));
        QVERIFY(subColoana(c.cuvinte, u"222.00"_s, 0, u"Sold"_s));
        QVERIFY(!subColoana(c.cuvinte, u"22.00"_s, 0, u"Încasări"_s));
    }

    // A long table runs on over the next pages without its heading row again; the
    // signatures follow the last row.
    void aLongTableDoesNotRepeatItsHeading()
    {
        QJsonArray retete;
        for (int i = 1; i <= 90; ++i)
            retete.append(QJsonObject{{u"denumire"_s, u"Rețeta %1"_s.arg(i)}, {u"cost_total"_s, i}});
        const QByteArray pdf = CantinaRapoartePdf::retete(kAntetRapoarte, u"2025-09-30"_s, retete);
        saveSample(u"raport_lung.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        const QStringList pagini = paginiInOrdine(c);
        QVERIFY(pagini.size() >= 2);
        QVERIFY(pagini.at(0).contains(u"Cost total (lei)"_s));
        for (qsizetype p = 1; p < pagini.size(); ++p) {
            QVERIFY2(!pagini.at(p).contains(u"Cost total"_s), qPrintable(pagini.at(p)));
            QVERIFY(!pagini.at(p).contains(u"REȚETAR"_s));
        }
        QVERIFY2(pagini.last().contains(u"90 Rețeta 90 90.00 0.00 Administrator cantină,"_s), qPrintable(pagini.last()));
        // Nothing at the foot of a page: no page numbers.
        QVERIFY(!pdf_pagini::numarLaSubsol(c.cuvinte, 1, u"1"_s));
    }

    // Over several pages a payer's line stays on the page of its pupils' table.
    void aPayerStaysWithItsPupils()
    {
        QJsonArray clienti;
        for (int k = 1; k <= 14; ++k) {
            QJsonArray elevi;
            for (int e = 1; e <= 5; ++e)
                elevi.append(QJsonObject{{u"elev_nume"_s, u"Elev%1x%2"_s.arg(k).arg(e)}, {u"elev_clasa"_s, u"a V-a"_s}});
            clienti.append(QJsonObject{{u"nume_afisat"_s, u"Platitor%1"_s.arg(k)}, {u"elevi"_s, elevi}});
        }
        const QByteArray pdf = CantinaRapoartePdf::clientiElevi(kAntetRapoarte, {{u"clienti"_s, clienti}});
        saveSample(u"raport_platitori_lung.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY(c.pagini.size() >= 2);
        const auto paginaLui = [&c](const QString &text) {
            for (const pdf_pagini::Cuvant &w : c.cuvinte)
                if (w.text == text)
                    return w.pagina;
            return 0;
        };
        for (int k = 1; k <= 14; ++k) {
            const int pagina = paginaLui(u"Platitor%1"_s.arg(k));
            QVERIFY(pagina > 0);
            QCOMPARE(paginaLui(u"Elev%1x1"_s.arg(k)), pagina);
            QCOMPARE(paginaLui(u"Elev%1x5"_s.arg(k)), pagina);
        }
        QVERIFY(c.pagini.last().contains(u"Administrator cantină,"_s));
    }

    // The page is A4 portrait and the table starts at the 2 cm margin.
    void a4PortraitWithTwoCentimetreMargins()
    {
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaRapoartePdf::materiiPrime(
            kAntetRapoarte, u"2025-09-30"_s, listaRapoarte(R"([{"denumire":"Făină"}])")));
        VERIDAN_CHECK_TOOL(c.unealta);
        const pdf_pagini::Cuvant *nr = cuvantRaport(c.cuvinte, 1, u"Nr"_s);
        QVERIFY(nr);
        // "Nr" is centred in the first column, which starts at the margin.
        const qreal latimeColoana = (595.28 - 2 * 56.69) * 0.6 / 7.1;
        QVERIFY2(qAbs(nr->loc.center().x() - (56.69 + latimeColoana / 2)) < 1.5, qPrintable(QString::number(nr->loc.center().x())));
        const pdf_pagini::Cuvant *pret = cuvantRaport(c.cuvinte, 1, u"(lei)"_s);
        QVERIFY(pret);
        QVERIFY(qAbs(pret->loc.right() - (595.28 - 56.69 - 4)) < 1.5);
    }
};

QTEST_MAIN(TstCantinaRapoartePdf)
#include "tst_cantina_rapoarte_pdf.moc"
