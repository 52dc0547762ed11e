/*
 * Builds the satisfaction report as PDF bytes from JSON, reads the pages back as text and compares
 * them with the expected wording, page order and page numbers. The scales for colours, tones and
 * verdicts, and the grouping of free answers, are also called directly, with no PDF in between.
 * The layout tests go through citesteRaport, which keeps the version, teacher and moment fixed,
 * while doarRaport and statistica shape its input. The last test follows the saving path under a
 * temporary user folder and a fixed clock, two overrides that cleanup takes back.
 */
#include "core/ceas.h"
#include "pdf_pagini.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "services/satisfactie_pdf_service.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed so that the cover's text can be compared literally: this moment must come out as
// "05.03.2026 • 08:30".
const QDateTime kMomentRaport(QDate(2026, 3, 5), QTime(8, 30));

// Lays out the report and returns what can be read back from its bytes. The sample's name comes
// from the running test function, so cazulMinim gives veridan_raport_cazulMinim.pdf, and a second
// call within one test would reuse the same name.
pdf_pagini::Citire citesteRaport(const QJsonObject &date, const QString &clase = u"9A, 9B"_s)
{
    // cazulMinim looks for this version and this teacher on the cover, the version with a "v" in
    // front, so changing them here means changing that test too.
    const QByteArray bytes = SatisfactiePdfService::pdf(u"3.1.0 (42)"_s, clase, date, u"Ionescu Maria"_s, kMomentRaport);
    // To look at: VERIDAN_SCREENSHOTS=folder.
    saveSample(u"veridan_raport_%1.pdf"_s.arg(QString::fromLatin1(QTest::currentTestFunction())), bytes);
    return pdf_pagini::citeste(bytes);
}

// Wraps a map under the one key the service insists on. doarRaport({}) is therefore a valid, empty
// report, while a document without the key is refused, as the first row of formaGresita shows.
QJsonObject doarRaport(const QJsonObject &raport)
{
    return {{u"raport"_s, raport}};
}

// One question's statistics. The average is a QJsonValue and not a double so that tests can also
// pass null or a text.
QJsonObject statistica(const QJsonValue &medie, const QJsonObject &distributie)
{
    // The number of answers stays 17 whatever the distribution holds. In grafice the first
    // distribution adds up to 13 after truncation, yet "17 răspunsuri" is expected, which shows
    // that the printed number comes from this field and not from a sum.
    return {{u"enunt"_s, u"Cât de clare au fost explicațiile?"_s}, {u"medie"_s, medie}, {u"n"_s, 17},
            {u"distributie"_s, distributie}};
}

} // namespace

// QtTest runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus "_data", once for each row. A renamed test therefore needs its data slot
// renamed with it.
class TestSatisfactiePdf : public QObject
{
    Q_OBJECT

private slots:
    // Test mode redirects the QStandardPaths locations away from the user's real ones before the
    // first test runs.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        // QtTest calls this after each test function and each data row, even when a check has
        // failed and returned early. A failure halfway through salvare therefore leaves neither
        // the fixed clock nor the temporary root behind for later tests.
        ceas::setAcumPentruTeste(std::nullopt);
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // The Part's colours and tones, rounded to 8-bit channels.
    void scalaScoruluiGlobal_data()
    {
        // The rows sit on the lower edges of the bands: 40, 60 and 85 already belong to the higher
        // band, and 84.99 is still "Bun". 39.6 would round to 40, but it keeps the colour and
        // verdict of the lowest band because the scale reads the raw value.
        QTest::addColumn<double>("procent");
        QTest::addColumn<uint>("culoare");
        QTest::addColumn<uint>("deschis");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("0") << 0.0 << 0xFFE57373u << 0xFFF5CACAu << u"Nivel scăzut — necesită intervenție"_s;
        QTest::newRow("39.6 reads unrounded") << 39.6 << 0xFFE57373u << 0xFFF5CACAu
                                              << u"Nivel scăzut — necesită intervenție"_s;
        QTest::newRow("40") << 40.0 << 0xFFFFB74Du << 0xFFFFDFB1u << u"Sub mediu — oportunități clare"_s;
        QTest::newRow("60") << 60.0 << 0xFFFFD54Fu << 0xFFFFEDB3u << u"Satisfăcător — ajustări punctuale"_s;
        QTest::newRow("84.99") << 84.99 << 0xFF81C784u << 0xFFC5E5C7u << u"Bun — menținerea direcției"_s;
        QTest::newRow("85") << 85.0 << 0xFF4CAF50u << 0xFF7FC782u << u"Excelent — de replicat"_s;
    }

    void scalaScoruluiGlobal()
    {
        QFETCH(double, procent);
        QFETCH(uint, culoare);
        QFETCH(uint, deschis);
        QFETCH(QString, verdict);
        QCOMPARE(SatisfactiePdfService::culoareScor(procent), QRgb(culoare));
        // Compared as base-16 text so that a mismatch prints readable channels; two unsigned
        // numbers would be shown in decimal.
        QCOMPARE(QString::number(SatisfactiePdfService::tonDeschis(culoare), 16), QString::number(deschis, 16));
        QCOMPARE(SatisfactiePdfService::verdictScor(procent), verdict);
    }

    void tonuriInchise_data()
    {
        QTest::addColumn<uint>("culoare");
        QTest::addColumn<uint>("inchis");
        QTest::newRow("red") << 0xFFE57373u << 0xFFB42121u;
        QTest::newRow("orange") << 0xFFFFB74Du << 0xFFCE7B00u;
        QTest::newRow("blue") << 0xFF64B5F6u << 0xFF0C76CBu;
        // Lightness is clamped: white stays white, black stays black.
        QTest::newRow("white") << 0xFFFFFFFFu << 0xFF9E9E9Eu;
        // Black has no darker tone to go to, so it comes back unchanged. White does darken, to the
        // grey in the row above, and it is its light tone that has to stay white.
        QTest::newRow("black") << 0xFF000000u << 0xFF000000u;
    }

    void tonuriInchise()
    {
        QFETCH(uint, culoare);
        QFETCH(uint, inchis);
        QCOMPARE(SatisfactiePdfService::tonInchis(culoare), QRgb(inchis));
        // Only the white row reaches this check. It covers the upper end of the clamp, where
        // lightening has no room left and must return the same colour.
        if (culoare == 0xFFFFFFFFu)
            QCOMPARE(SatisfactiePdfService::tonDeschis(culoare), QRgb(0xFFFFFFFFu));
    }

    void scalaLikert_data()
    {
        // The bands change at the half points and include their lower edge, which amounts to
        // rounding to the nearest whole answer: 1.49 is read as 1 and 1.5 as 2, while 3.5 and 4.49
        // share the colour of 4.
        QTest::addColumn<double>("valoare");
        QTest::addColumn<uint>("culoare");
        QTest::newRow("1.49") << 1.49 << 0xFFE57373u;
        QTest::newRow("1.5") << 1.5 << 0xFFFFB74Du;
        QTest::newRow("2.5") << 2.5 << 0xFFFFD54Fu;
        QTest::newRow("3.5") << 3.5 << 0xFF81C784u;
        QTest::newRow("4.49") << 4.49 << 0xFF81C784u;
        QTest::newRow("4.5") << 4.5 << 0xFF4CAF50u;
    }

    void scalaLikert()
    {
        QFETCH(double, valoare);
        QFETCH(uint, culoare);
        QCOMPARE(SatisfactiePdfService::culoareLikert(valoare), QRgb(culoare));
    }

    // A value of the wrong kind fails the whole report with a message naming it.
    void formaGresita_data()
    {
        QTest::addColumn<QJsonObject>("date");
        QTest::addColumn<QString>("cheie");
        // A valid report, so that in the rows using it the faulty part beside it is the only
        // possible cause of the error.
        const QJsonObject raport{{u"scor_global_procent"_s, 70}};
        QTest::newRow("no raport") << QJsonObject{{u"meta"_s, QJsonObject()}} << u"raport"_s;
        QTest::newRow("raport a list") << QJsonObject{{u"raport"_s, QJsonArray()}} << u"raport"_s;
        QTest::newRow("score as text") << doarRaport({{u"scor_global_procent"_s, u"85"_s}}) << u"scor_global_procent"_s;
        QTest::newRow("strengths a text") << doarRaport({{u"puncte_tari"_s, u"clar"_s}}) << u"puncte_tari"_s;
        // For a wrong element inside a list the message names the list's key, since the element
        // has no key of its own. The free answers at the end follow the same rule.
        QTest::newRow("quotation not a map") << doarRaport({{u"citate_elevi"_s, QJsonArray{u"bine"_s}}})
                                             << u"citate_elevi"_s;
        QTest::newRow("meta a list") << QJsonObject{{u"raport"_s, raport}, {u"meta"_s, QJsonArray()}} << u"meta"_s;
        QTest::newRow("statistics a map") << QJsonObject{{u"raport"_s, raport}, {u"statistici"_s, QJsonObject()}}
                                          << u"statistici"_s;
        QTest::newRow("average as text")
            << QJsonObject{{u"raport"_s, raport}, {u"statistici"_s, QJsonArray{statistica(u"4"_s, {})}}} << u"medie"_s;
        // The text sits under "3" inside the distribution, but the message must name
        // "distributie", the field that holds the counts, and not the inner key.
        QTest::newRow("count as text")
            << QJsonObject{{u"raport"_s, raport},
                           {u"statistici"_s, QJsonArray{statistica(4, {{u"3"_s, u"2"_s}})}}}
            << u"distributie"_s;
        QTest::newRow("free answer not a map")
            << QJsonObject{{u"raport"_s, raport}, {u"raspunsuri_text"_s, QJsonArray{3}}} << u"raspunsuri_text"_s;
    }

    void formaGresita()
    {
        QFETCH(QJsonObject, date);
        QFETCH(QString, cheie);
        try {
            // The result is ignored because the call must throw. If it returns, QFAIL ends the row
            // as a failure; an exception that is not an AppError passes the catch below and fails
            // it as well.
            SatisfactiePdfService::pdf(u"1"_s, u"—"_s, date, u"Profesor"_s, kMomentRaport);
            QFAIL("a report of the wrong shape was laid out");
        } catch (const AppError &e) {
            // The key is looked for together with its Romanian quotation marks, so a message that
            // merely happens to contain the word does not pass.
            QVERIFY2(e.message().contains(u"„"_s + cheie + u"”"_s), qPrintable(e.message()));
        }
    }

    // "raport" alone: the cover, the analysis with its three empty texts and the three
    // recommendation blocks with "—"; the cover counts as page 1.
    void cazulMinim()
    {
        const pdf_pagini::Citire c = citesteRaport(doarRaport({}), u"—"_s);
        VERIDAN_CHECK_TOOL(c.unealta);
        // Checked before the pages are indexed: a failing QCOMPARE returns from the test, so a
        // shorter document never gets as far as pagini[2].
        QCOMPARE(c.pagini.size(), 3);
        const QString &coperta = c.pagini[0];
        // With no score the cover falls back to 0%, and with it to the lowest verdict; with no
        // "meta" the title falls back to "Chestionar satisfacție".
        for (const QString &t : {u"RAPORT"_s, u"PSIHOPEDAGOGIC"_s, u"Chestionar satisfacție"_s, u"0%"_s,
                                 u"Nivel scăzut — necesită intervenție"_s, u"Ionescu Maria"_s,
                                 u"05.03.2026 • 08:30"_s, u"v3.1.0 (42)"_s})
            QVERIFY2(coperta.contains(t), qPrintable(t + u" | "_s + coperta));
        // The cover carries no page number itself but is counted, which is why the next page ends
        // in "Pagina 2/3". The labels for discipline and chapter disappear together with their
        // missing values.
        QVERIFY(!coperta.contains(u"Pagina"_s));
        QVERIFY(!coperta.contains(u"DISCIPLINA"_s) && !coperta.contains(u"CAPITOL"_s));
        QVERIFY(c.pagini[1].contains(u"Nu au fost identificate puncte tari specifice în răspunsuri."_s));
        QVERIFY(c.pagini[1].contains(u"Nu au fost identificate puncte slabe semnificative."_s));
        QVERIFY(c.pagini[1].contains(u"Nu există tendințe semnificative de raportat."_s));
        QVERIFY(c.pagini[1].endsWith(u"Pagina 2/3"_s));
        QVERIFY(c.pagini[2].startsWith(u"Raport psihopedagogic Chestionar satisfacție Recomandări psihopedagogice"_s));
        // The spaces around the dash matter: they match a dash standing alone as the text of an
        // empty block, and there must be one for each of the three recommendation blocks.
        QCOMPARE(c.pagini[2].count(u" — "_s), 3);
        QVERIFY(!c.pagini[2].contains(u"Concluzie"_s));
        QVERIFY(c.pagini[2].endsWith(u"Pagina 3/3"_s));
    }

    // The cover rounds the score it prints, not the one its scale reads.
    void copertaCuDate()
    {
        // 39.6 separates the two readings of the score: it is printed rounded, as "40%", but the
        // verdict still comes from the lowest band, which ends just below 40. The chapter is left
        // out of "meta" so that its label must be absent.
        const QJsonObject date{{u"raport"_s, QJsonObject{{u"scor_global_procent"_s, 39.6},
                                                         {u"interpretare_scor"_s, u"Clasa cere schimbări."_s},
                                                         {u"concluzie"_s, u"Continuăm cu grijă."_s}}},
                               {u"meta"_s, QJsonObject{{u"chestionar_titlu"_s, u"Ora de dirigenție"_s},
                                                       {u"disciplina"_s, u"Consiliere"_s},
                                                       {u"nr_lucrari"_s, 24}}}};
        const pdf_pagini::Citire c = citesteRaport(date);
        VERIDAN_CHECK_TOOL(c.unealta);
        const QString &coperta = c.pagini[0];
        for (const QString &t : {u"40%"_s, u"Nivel scăzut — necesită intervenție"_s, u"Clasa cere schimbări."_s,
                                 u"Ora de dirigenție"_s, u"Consiliere"_s, u"9A, 9B"_s, u"24"_s})
            QVERIFY2(coperta.contains(t), qPrintable(t + u" | "_s + coperta));
        QVERIFY(!coperta.contains(u"CAPITOL"_s));
        QCOMPARE(c.pagini.size(), 3);
        // The title given in "meta" replaces the default one in the running header too, not just
        // on the cover.
        QVERIFY(c.pagini[1].startsWith(u"Raport psihopedagogic Ora de dirigenție"_s));
        QVERIFY(c.pagini[2].contains(u"Concluzie Continuăm cu grijă."_s));
    }

    // Averages with two decimals, counts truncated, five rows whatever the counts.
    void grafice()
    {
        QJsonObject date = doarRaport({});
        // The averages 4.49 and 4.5 sit on either side of a colour edge, and null must print as
        // 0.00. In the first distribution 2.9 is cut down to 2, not rounded to 3, and the missing
        // keys "2" and "4" must still give rows with 0.
        date.insert(u"statistici"_s, QJsonArray{statistica(4.49, {{u"1"_s, 0}, {u"3"_s, 2.9}, {u"5"_s, 11}}),
                                                statistica(4.5, {}), statistica(QJsonValue::Null, {})});
        const pdf_pagini::Citire c = citesteRaport(date);
        VERIDAN_CHECK_TOOL(c.unealta);
        // Cover, analysis, charts and recommendations. The three charts share one page, which is
        // why all the texts below are looked for in pagini[2].
        QCOMPARE(c.pagini.size(), 4);
        const QString &t = c.pagini[2];
        QVERIFY2(t.contains(u"Distribuție răspunsuri (Likert 1-5)"_s), qPrintable(t));
        QVERIFY(t.contains(u"4.49/5"_s) && t.contains(u"4.50/5"_s) && t.contains(u"0.00/5"_s));
        QVERIFY2(t.contains(u"1. Deloc 0 2. Puțin 0 3. Neutru 2 4. Mult 0 5. Fof. mult 11"_s), qPrintable(t));
        QCOMPARE(t.count(u"17 răspunsuri"_s), 3);
        // Two, from the second and third questions, whose distributions are empty; the first
        // question has 11 in that row.
        QCOMPARE(t.count(u"5. Fof. mult 0"_s), 2);
        QVERIFY(!t.contains(u"Foarte mult"_s));
        QVERIFY(c.pagini[3].endsWith(u"Pagina 4/4"_s));
    }

    void grupareRaspunsuri()
    {
        // Three of the six answers must be dropped: one with an empty question, one without the
        // question key and one with an empty text. The first question also returns after another
        // one, so grouping has to work across the whole list and not just on neighbours.
        const QJsonArray raspunsuri{QJsonObject{{u"intrebare"_s, u"Ce ți-a plăcut?"_s}, {u"text"_s, u"Jocurile"_s}},
                                    QJsonObject{{u"intrebare"_s, u""_s}, {u"text"_s, u"fără întrebare"_s}},
                                    QJsonObject{{u"intrebare"_s, u"Ce ai schimba?"_s}, {u"text"_s, u"Temele"_s}},
                                    QJsonObject{{u"intrebare"_s, u"Ce ți-a plăcut?"_s}, {u"text"_s, u""_s}},
                                    QJsonObject{{u"text"_s, u"fără cheie"_s}},
                                    QJsonObject{{u"intrebare"_s, u"Ce ți-a plăcut?"_s}, {u"text"_s, u"Proiectul"_s}}};
        const auto g = SatisfactiePdfService::_grupeazaRaspunsuri(raspunsuri);
        // Groups stand in the order their question is first met, and answers keep the data's order
        // within a group.
        QCOMPARE(g.size(), 2);
        QCOMPARE(g[0].intrebare, u"Ce ți-a plăcut?"_s);
        QCOMPARE(g[0].raspunsuri, (QStringList{u"Jocurile"_s, u"Proiectul"_s}));
        QCOMPARE(g[1].raspunsuri, QStringList{u"Temele"_s});

        QJsonObject date = doarRaport({});
        date.insert(u"raspunsuri_text"_s, raspunsuri);
        const pdf_pagini::Citire c = citesteRaport(date);
        VERIDAN_CHECK_TOOL(c.unealta);
        // The pupils' voices get their page even though the report has no quotations: free answers
        // alone are enough, and a fallback sentence takes the place of the quotations.
        QCOMPARE(c.pagini.size(), 4);
        const QString &voci = c.pagini[2];
        QVERIFY2(voci.contains(u"Vocile elevilor"_s) && voci.contains(u"Nu au fost extrase citate."_s), qPrintable(voci));
        QVERIFY2(voci.contains(u"Toate răspunsurile libere Ce ți-a plăcut? \"Jocurile\" \"Proiectul\" Ce ai schimba? "
                               u"\"Temele\""_s),
                 qPrintable(voci));
        // Both answers dropped for their missing question begin with this word, so one check
        // covers them.
        QVERIFY(!voci.contains(u"fără"_s));
    }

    void citate()
    {
        // The last two quotations have an unknown type and no type at all. Both must be labelled
        // "NEUTRU", hence the count of 2 further down, and neither may be lost.
        QJsonObject raport{{u"citate_elevi"_s, QJsonArray{QJsonObject{{u"tip"_s, u"pozitiv"_s}, {u"text"_s, u"Super"_s}},
                                                          QJsonObject{{u"tip"_s, u"constructiv"_s}, {u"text"_s, u"Mai rar"_s}},
                                                          QJsonObject{{u"tip"_s, u"altul"_s}, {u"text"_s, u"Așa și așa"_s}},
                                                          QJsonObject{{u"text"_s, u"Fără tip"_s}}}}};
        const pdf_pagini::Citire c = citesteRaport(doarRaport(raport));
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 4);
        const QString &t = c.pagini[2];
        QVERIFY2(t.contains(u"\"Super\""_s) && t.contains(u"\"Mai rar\""_s), qPrintable(t));
        QCOMPARE(t.count(u"POZITIV"_s), 1);
        QCOMPARE(t.count(u"CONSTRUCTIV"_s), 1);
        QCOMPARE(t.count(u"NEUTRU"_s), 2);
        QVERIFY(!t.contains(u"Toate răspunsurile libere"_s));
    }

    // All four sections, each from a new page, in their order.
    void toateSectiunile()
    {
        QJsonObject date{{u"raport"_s, QJsonObject{{u"scor_global_procent"_s, 86.4},
                                                   {u"interpretare_scor"_s, u"Elevii se simt ascultați la ore."_s},
                                                   {u"puncte_tari"_s, QJsonArray{u"Explicații clare"_s, u"Răbdare"_s}},
                                                   {u"tendinte"_s, QJsonArray{u"Mai multă implicare"_s}},
                                                   {u"citate_elevi"_s, QJsonArray{QJsonObject{{u"tip"_s, u"pozitiv"_s},
                                                                                              {u"text"_s, u"Super ore"_s}}}},
                                                   {u"recomandari_imediate"_s, QJsonArray{u"Teme mai scurte"_s}},
                                                   {u"concluzie"_s, u"Continuăm așa."_s}}},
                         {u"statistici"_s, QJsonArray{statistica(3.94, {{u"2"_s, 1}, {u"4"_s, 9}, {u"5"_s, 7}})}},
                         {u"raspunsuri_text"_s, QJsonArray{QJsonObject{{u"intrebare"_s, u"Ce ai schimba?"_s},
                                                                       {u"text"_s, u"Nimic"_s}}}},
                         {u"meta"_s, QJsonObject{{u"chestionar_titlu"_s, u"Feedback"_s}, {u"capitol"_s, u"Fracții"_s}}}};
        const pdf_pagini::Citire c = citesteRaport(date);
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 5);
        QVERIFY(c.pagini[0].contains(u"86%"_s) && c.pagini[0].contains(u"Excelent — de replicat"_s));
        QVERIFY(c.pagini[0].contains(u"Fracții"_s));
        const QStringList titluri{u"Analiză detaliată"_s, u"Distribuție răspunsuri (Likert 1-5)"_s, u"Vocile elevilor"_s,
                                  u"Recomandări psihopedagogice"_s};
        // Title i belongs on pagini[i + 1], since the cover comes first, and page numbers start at
        // 1, so the footer shows i + 2: "Analiză detaliată" is at index 1 and ends in "Pagina
        // 2/5". Using startsWith proves that each section opens its own page.
        for (int i = 0; i < titluri.size(); ++i) {
            QVERIFY2(c.pagini[i + 1].startsWith(u"Raport psihopedagogic Feedback "_s + titluri[i]), qPrintable(c.pagini[i + 1]));
            QVERIFY(c.pagini[i + 1].endsWith(u"Pagina %1/5"_s.arg(i + 2)));
        }
        // The average is printed as given, not worked out from the counts: 1, 9 and 7 answers of
        // 2, 4 and 5 would give 73/17, about 4.29.
        QVERIFY(c.pagini[2].contains(u"3.94/5"_s));
        QVERIFY(c.pagini[4].contains(u"Concluzie Continuăm așa."_s));
    }

    // A group of answers taller than a page continues on the next pages, every answer once;
    // the page after it keeps its own header and footer.
    void grupaMaiLungaDecatOPagina()
    {
        QJsonArray raspunsuri;
        for (int i = 0; i < 60; ++i)
            raspunsuri.append(QJsonObject{{u"intrebare"_s, u"Ce ai învățat?"_s},
                                          {u"text"_s, u"Răspunsul numărul R%1 spune mai multe despre lecții."_s.arg(i)}});
        // A second, short question after the long group, so that the layout has to carry on
        // correctly once the split group ends.
        raspunsuri.append(QJsonObject{{u"intrebare"_s, u"Altceva?"_s}, {u"text"_s, u"Nimic"_s}});
        QJsonObject date = doarRaport({});
        date.insert(u"raspunsuri_text"_s, raspunsuri);
        const pdf_pagini::Citire c = citesteRaport(date);
        VERIDAN_CHECK_TOOL(c.unealta);
        const int n = int(c.pagini.size());
        // The cover, the analysis, at least two pages of answers and the recommendations make
        // five. The exact number depends on how the text is laid out, so it is not fixed.
        QVERIFY(n >= 5);
        const QString tot = c.pagini.join(u' ');
        // The space after the number keeps R1 from matching R10 to R19. A count of 0 would mean an
        // answer lost at a page break, and 2 one that was repeated.
        for (int i = 0; i < 60; ++i)
            QCOMPARE(tot.count(u"R%1 "_s.arg(i)), 1);
        // Starts at 1 because the cover has neither this header nor a footer.
        for (int p = 1; p < n; ++p) {
            QVERIFY(c.pagini[p].startsWith(u"Raport psihopedagogic"_s));
            QVERIFY(c.pagini[p].endsWith(u"Pagina %1/%2"_s.arg(p + 1).arg(n)));
        }
        QVERIFY(c.pagini[n - 1].contains(u"Recomandări psihopedagogice"_s));
    }

    // Saved under Documents/Rapoarte (made with its parents) only once the bytes exist.
    void salvare()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s));
        // Has to come before documentsFolder() is asked for below, so that the expected path and
        // the service's own path both lie under the temporary root.
        platform::setUserFoldersRootForTests(acasa.path());
        // The file name is made from this moment, down to the second: 20260305_083000.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 5), QTime(8, 30, 0)));
        const QString folder = platform::documentsFolder() + u"/Rapoarte"_s;
        QVERIFY(!QDir(folder).exists());
        const QString cale = await(SatisfactiePdfService::genereaza(u"1"_s, u"9A"_s, doarRaport({}), u"P"_s));
        QCOMPARE(cale, folder + u"/raport_psihopedagogic_20260305_083000.pdf"_s);
        QVERIFY(QFile::exists(cale));
        // Removed so that the folder is empty again and the listing after the failed call can only
        // show what that call wrote.
        QVERIFY(QFile::remove(cale));

        // A wrong shape writes nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, await(SatisfactiePdfService::genereaza(u"1"_s, u"9A"_s, {}, u"P"_s)));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        // A folder that cannot be made reaches the caller.
        QVERIFY(QDir(folder).removeRecursively());
        // A plain file now takes the folder's path, so the directory cannot be created there.
        // Opening it for writing is what makes it exist on disk.
        QFile blocaj(folder);
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        QVERIFY_THROWS_EXCEPTION(AppError, await(SatisfactiePdfService::genereaza(u"1"_s, u"9A"_s, doarRaport({}), u"P"_s)));
    }
};

// Supplies main() and the Qt application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSatisfactiePdf)
#include "tst_satisfactie_pdf.moc"
