/*
 * Checks the portfolio catalogue and the secretariat's views through free functions that turn JSON
 * objects and plain values into display text, groups, filtered lists or refusals. JSON literals
 * are parsed into objects, handed to the function under test, and the result is compared with
 * exact strings, counts or id orders. Slots ending in _data fill a table, and Qt Test runs the
 * slot of the same name once for each row. The slots share no mutable state, since each builds its
 * own input, so they can run singly or in any order.
 */
#include "foundation/api_errors.h"
#include "core/portofoliu/catalog_portofoliu.h"
#include "core/portofoliu/portofoliu_secretariat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace portofoliu;

namespace {

// A malformed literal does not fail here: fromJson gives a null document and object() then gives
// an empty object. A typo in a fixture therefore shows up later as missing fields in some
// comparison.
QJsonObject obiectCatalog(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The gaps are deliberate test input: document 2 has no pupil or class, document 4 has no school
// year, and only document 1 has a cnp_elev. filterAndSort and distinctValues both expect results
// worked out from these four, so a changed field or date must be carried into both.
QList<QJsonObject> documenteCatalog()
{
    return {obiectCatalog(R"({"id_doc":1,"tip":"pei","titlu":"PEI Ana","nume_elev":"Ştefan","cnp_elev":"6090315047891","clasa":"a V-a A","anul_scolar":"2026-2027","generat_la":"2026-10-05 12:00:00"})"),
            obiectCatalog(R"({"id_doc":2,"tip":"cv_europass","titlu":"CV","generat_la":"2026-09-08 09:00:00","anul_scolar":"2025-2026"})"),
            obiectCatalog(R"({"id_doc":3,"tip":"pei","titlu":"PEI Matei","nume_elev":"Ana","clasa":"a VI-a A","anul_scolar":"2026-2027","generat_la":"2026-11-01 08:00:00"})"),
            obiectCatalog(R"({"id_doc":4,"tip":"fisa_progres","titlu":"Progres","nume_elev":"Sorin","clasa":"a V-a A","generat_la":"2026-01-01 08:00:00"})")};
}

// Reduces the documents to their ids in list order, so one comparison checks both which documents
// were kept and how they were sorted. A missing id_doc would appear as 0.
QList<int> iduri(const QList<QJsonObject> &docs)
{
    QList<int> l;
    for (const QJsonObject &d : docs)
        l.append(d.value(u"id_doc"_s).toInt());
    return l;
}

// templateFactsAndLock picks entries 2 and 3 by index, so new templates belong at the end.
// "Învățare remedială" and "Managerial" lack the word "plan" that their codes contain, which lets
// templateGroups tell a match on the code from a match on the name.
QList<QJsonObject> sabloaneCatalog()
{
    return {obiectCatalog(R"({"tip_document":"proiect_lectie","denumire_oficiala":"Proiect de lecție","foloseste_ai":true})"),
            obiectCatalog(R"({"tip_document":"plan_remedial","denumire_oficiala":"Învățare remedială","foloseste_ai":true})"),
            obiectCatalog(R"({"tip_document":"plan_managerial_diriginte","denumire_oficiala":"Managerial","foloseste_ai":true})"),
            obiectCatalog(R"({"tip_document":"cv_europass","denumire_oficiala":"CV Europass","foloseste_ai":false,"clase_aplicabile":"V,VI"})"),
            obiectCatalog(R"({"tip_document":"tip_nou_server","denumire_oficiala":"Plan nou","foloseste_ai":false})")};
}

} // namespace

// Test columns store their cells through Qt's metatype system, which is how a whole filter struct
// can be one cell in filterAndSort. The macro has to stand at global scope, so it comes after the
// anonymous namespace closes.
Q_DECLARE_METATYPE(FiltreDocumente)

class TstPortofoliuCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The catalogue: 36 generated types over five sections, twelve of them the form tutor's,
    // 41 upload types starting with the diploma and ending with "alt_document".
    void catalogue()
    {
        QCOMPARE(tipuriCatalog().size(), 36);
        QCOMPARE(sectiuniCatalog().size(), 5);
        int diriginte = 0;
        QStringList coduri;
        for (const TipCatalog &t : tipuriCatalog()) {
            diriginte += esteTipDiriginte(t.cod) ? 1 : 0;
            coduri.append(t.cod);
        }
        QCOMPARE(diriginte, 12);
        // List comparison includes order, so tipuriGenerate() must give the same codes in the same
        // sequence as the catalogue.
        QCOMPARE(coduri, tipuriGenerate());
        QCOMPARE(tipuriUpload().size(), 41);
        QCOMPARE(tipuriUpload().last().cod, u"alt_document"_s);
        QCOMPARE(etichetaUpload(u"diploma_concurs"_s), u"Diplomă concurs"_s);
        // A code that is not known still gets an icon name, not an empty string.
        QCOMPARE(pictogramaTip(u"necunoscut"_s), u"description"_s);
        QVERIFY(!areVariantaHtml(u"atestat_limba"_s));
        QVERIFY(areVariantaHtml(u"pei"_s));
    }

    void percentColours_data()
    {
        QTest::addColumn<int>("procent");
        QTest::addColumn<int>("nivel");
        // The rows sit on both sides of each threshold: up to 39 is red, 40 to 69 orange, and from
        // 70 green. The enum is cast to int so that the column holds a built-in type.
        QTest::newRow("39") << 39 << int(NivelProcent::Rosu);
        QTest::newRow("40") << 40 << int(NivelProcent::Portocaliu);
        QTest::newRow("69") << 69 << int(NivelProcent::Portocaliu);
        QTest::newRow("70") << 70 << int(NivelProcent::Verde);
    }
    void percentColours()
    {
        QFETCH(int, procent);
        QFETCH(int, nivel);
        QCOMPARE(int(nivelProcent(procent)), nivel);
    }

    // Sections in order, codes only of the catalogue; the search on name or code in any
    // case opens every section; b) is open at first.
    void templateGroups()
    {
        const QList<GrupSabloane> toate = grupeazaSabloane(sabloaneCatalog(), {});
        // The catalogue has five sections but only three groups come back, because a section with
        // no matching template is left out.
        QCOMPARE(toate.size(), 3);
        QCOMPARE(toate[0].sectiune.cod, u"a"_s);
        QCOMPARE(toate[1].sabloane.size(), 2);
        QVERIFY(!toate[0].deschis && toate[1].deschis && !toate[2].deschis);
        // The search text is trimmed before matching; with its spaces kept, "  PLAN " would match
        // nothing here.
        const QList<GrupSabloane> plan = grupeazaSabloane(sabloaneCatalog(), u"  PLAN "_s);
        QCOMPARE(plan.size(), 2);
        QCOMPARE(plan[0].sabloane.size(), 1);   // plan_remedial by its code
        QCOMPARE(plan[1].sabloane.first().value(u"tip_document"_s).toString(), u"plan_managerial_diriginte"_s);
        QVERIFY(plan[0].deschis && plan[1].deschis);
        QVERIFY(grupeazaSabloane(sabloaneCatalog(), u"zzz"_s).isEmpty());
    }

    // The facts line and the lock of the form tutor's types.
    void templateFactsAndLock()
    {
        const QList<QJsonObject> s = sabloaneCatalog();
        QCOMPARE(faptteSablon(s[3], false, {}), u"Auto (fără AI) · Doar: V,VI"_s);
        // Without the form tutor's role the line carries the requirement; with the role, as in the
        // next check, the tutor's own class takes its place.
        QCOMPARE(faptteSablon(s[2], false, {}), u"AI · NECESITĂ DIRIGINTE"_s);
        QCOMPARE(faptteSablon(s[2], true, u"a V-a A"_s), u"AI · Clasa ta: a V-a A"_s);
        QVERIFY(sablonBlocat(u"plan_managerial_diriginte"_s, false));
        QVERIFY(!sablonBlocat(u"plan_managerial_diriginte"_s, true));
        QVERIFY(!sablonBlocat(u"proiect_lectie"_s, false));
    }

    void filterAndSort_data()
    {
        QTest::addColumn<FiltreDocumente>("filtre");
        QTest::addColumn<QList<int>>("asteptat");
        // The braces fill FiltreDocumente by position and all five values are QString, so a
        // changed member order would still compile and put values in the wrong filters. The order
        // is search, type, class, year, sort.
        const auto f = [](QString cautare, QString tip, QString clasa, QString an, QString sortare) {
            return FiltreDocumente{cautare, tip, clasa, an, sortare};
        };
        // The generat_la dates run November (3), October (1), September (2), January (4), so the
        // expected order differs from the input order.
        QTest::newRow("default newest first") << f({}, {}, {}, {}, u"data_desc"_s) << QList<int>{3, 1, 2, 4};
        QTest::newRow("oldest first") << f({}, {}, {}, {}, u"data_asc"_s) << QList<int>{4, 2, 1, 3};
        // Document 2 has no pupil name and sorts first as empty; Ştefan comes after Sorin.
        QTest::newRow("pupil name, Romanian order") << f({}, {}, {}, {}, u"nume_asc"_s) << QList<int>{2, 3, 4, 1};
        // Document 2 has no class and comes first. Documents 1 and 4 share a class and are
        // expected in input order, so a sort that swaps ties would fail here.
        QTest::newRow("class") << f({}, {}, {}, {}, u"clasa_asc"_s) << QList<int>{2, 1, 4, 3};
        QTest::newRow("type") << f({}, u"pei"_s, {}, {}, u"data_asc"_s) << QList<int>{1, 3};
        // Both filters must hold together: document 4 has the class but no year, and document 3
        // has the year but another class, so only 1 remains.
        QTest::newRow("class and year") << f({}, {}, u"a V-a A"_s, u"2026-2027"_s, u"data_asc"_s) << QList<int>{1};
        QTest::newRow("search title, trimmed, any case") << f(u"  pei "_s, {}, {}, {}, u"data_asc"_s) << QList<int>{1, 3};
        QTest::newRow("search cnp") << f(u"60903"_s, {}, {}, {}, u"data_asc"_s) << QList<int>{1};
        QTest::newRow("search pupil") << f(u"sorin"_s, {}, {}, {}, u"data_asc"_s) << QList<int>{4};
        QTest::newRow("nothing") << f(u"xyz"_s, {}, {}, {}, u"data_asc"_s) << QList<int>{};
    }
    void filterAndSort()
    {
        QFETCH(FiltreDocumente, filtre);
        QFETCH(QList<int>, asteptat);
        QCOMPARE(iduri(filtreazaSiSorteaza(documenteCatalog(), filtre)), asteptat);
    }

    void distinctValues()
    {
        // Document 2 has no class and adds no empty entry, and the class shared by 1 and 4 appears
        // once. The years come out ascending although 2026-2027 is met first.
        QCOMPARE(valoriDistincte(documenteCatalog(), u"clasa"_s), (QStringList{u"a V-a A"_s, u"a VI-a A"_s}));
        QCOMPARE(valoriDistincte(documenteCatalog(), u"anul_scolar"_s), (QStringList{u"2025-2026"_s, u"2026-2027"_s}));
    }

    void cardLines_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("elev");
        QTest::addColumn<QString>("an");
        QTest::addColumn<QString>("inregistrare");
        // The size is shown in whole KB, so 1536 bytes, or 1.5 KB, becomes 2 KB. The fraction of a
        // second is cut from the time, and the registration date is turned into day.month.year.
        QTest::newRow("full") << QByteArray(R"({"nume_elev":"Ana","clasa":"V","cnp_elev":"1","anul_scolar":"2026-2027","generat_la":"2026-05-04 10:11:12.123","marime_bytes":1536,"nr_inregistrare":"12","data_inregistrare":"2026-03-05"})")
                              << u"👤 Ana (V) · CNP 1"_s << u"📅 An 2026-2027 · 🕐 2026-05-04 10:11:12 · 📄 2 KB"_s
                              << u"📋 Nr.înreg: 12 din 05.03.2026"_s;
        // A zero date and an empty number both count as absent, so there is no registration line
        // at all. A missing year shows a dash, while a missing size leaves only its icon.
        QTest::newRow("bare") << QByteArray(R"({"generat_la":"2026-05-04 10:11:12","data_inregistrare":"0000-00-00","nr_inregistrare":""})")
                              << QString() << u"📅 An — · 🕐 2026-05-04 10:11:12 · 📄 "_s << QString();
        // A date alone is enough for a registration line, with a dash in place of the number.
        // Without a class the pupil line keeps its trailing space, which the exact comparison
        // requires.
        QTest::newRow("date only") << QByteArray(R"({"nume_elev":"Ana","data_inregistrare":"2026-03-05"})")
                                   << u"👤 Ana "_s << u"📅 An — · 🕐  · 📄 "_s << u"📋 Nr.înreg: — din 05.03.2026"_s;
    }
    void cardLines()
    {
        QFETCH(QByteArray, doc);
        const QJsonObject d = QJsonDocument::fromJson(doc).object();
        QTEST(linieElev(d), "elev");
        QTEST(linieAnDataMarime(d), "an");
        QTEST(linieInregistrare(d), "inregistrare");
    }

    void formatDataDB_data()
    {
        QTest::addColumn<std::optional<QString>>("intrare");
        QTest::addColumn<QString>("iesire");
        QTest::newRow("none") << std::optional<QString>() << u"__.__.____"_s;
        QTest::newRow("empty") << std::optional<QString>(u""_s) << u"__.__.____"_s;
        QTest::newRow("zero date") << std::optional<QString>(u"0000-00-00"_s) << u"__.__.____"_s;
        QTest::newRow("date") << std::optional<QString>(u"2026-03-05"_s) << u"05.03.2026"_s;
        QTest::newRow("date and time") << std::optional<QString>(u"2026-03-05 14:20:00"_s) << u"05.03.2026"_s;
        QTest::newRow("screen form") << std::optional<QString>(u"05.03.2026"_s) << u"05.03.2026"_s;
        // Text that does not fit the server's form is returned unchanged. "2026-3-5" is shorter
        // than ten characters, and the next row has only one dash within its first ten.
        QTest::newRow("short") << std::optional<QString>(u"2026-3-5"_s) << u"2026-3-5"_s;
        QTest::newRow("two dashes in ten") << std::optional<QString>(u"2026-0305xx"_s) << u"2026-0305xx"_s;
    }
    void formatDataDB()
    {
        QFETCH(std::optional<QString>, intrare);
        QTEST(_formatDataDB(intrare), "iesire");
    }

    // What the registration dialogs take as a date: nothing, a real day in the screen's form,
    // or the server's form; a typo or a day that does not exist has its reason.
    void htmlAddress()
    {
        // The extension is matched in any case but only at the end of the address; a ".pdf" in the
        // middle of the path leaves the address as it was.
        QCOMPARE(adresaHtmlEditabil(u"http://s/a/doc.PDF"_s), u"http://s/a/doc_editabil.html"_s);
        QCOMPARE(adresaHtmlEditabil(u"http://s/a.pdf/x"_s), u"http://s/a.pdf/x"_s);
    }

    void statusLine_data()
    {
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("linie");
        QTest::newRow("one") << QByteArray(R"({"exista":true,"nr_docs":1})") << u"1 doc"_s;
        QTest::newRow("three, dated") << QByteArray(R"({"exista":true,"nr_docs":3,"ultima_data":"2026-01-02"})")
                                      << u"3 docs · 2026-01-02"_s;
        QTest::newRow("mandatory") << QByteArray(R"({"exista":false,"importanta":"obligatoriu"})") << u"OBLIG · lipsește"_s;
        // Here exista is the number 1, not true, and the expected text is the one for a type
        // without documents. Presence needs a real JSON boolean, unlike implementat, which takes 1
        // as well.
        QTest::newRow("recommended") << QByteArray(R"({"exista":1,"importanta":"recomandat"})") << u"RECOMANDAT"_s;
    }
    void statusLine()
    {
        QFETCH(QByteArray, tip);
        QTEST(linieStareTip(QJsonDocument::fromJson(tip).object()), "linie");
    }

    void implemented()
    {
        QVERIFY(implementat(QJsonValue(true)));
        QVERIFY(implementat(QJsonValue(1)));
        QVERIFY(!implementat(QJsonValue(u"1"_s)));
        QVERIFY(!implementat(QJsonValue(0)));
    }

    // Only the size refuses: the 2 MiB limit itself passes; the text rounds to two decimals.
    void scanChecks_data()
    {
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QString>("refuz");
        QTest::newRow("exactly 2 MiB") << qint64(2097152) << QString();
        // 2097153 bytes is over the limit by one, yet divided by 1048576 it still rounds to 2.00,
        // so the message shows a size equal to the maximum.
        QTest::newRow("one byte more") << qint64(2097153) << u"Fișier prea mare (2.00 MB). Maxim 2 MB."_s;
        QTest::newRow("3 MiB") << qint64(3145728) << u"Fișier prea mare (3.00 MB). Maxim 2 MB."_s;
    }
    void scanChecks()
    {
        QFETCH(qint64, marime);
        QFETCH(QString, refuz);
        // An accepted size gives an empty optional, which value_or maps to the empty string used
        // in the table.
        QCOMPARE(refuzScanMetadate(marime).value_or(QString()), refuz);
    }

    void mediaTypes_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("mime");
        // Only the part after the last dot decides the type, and the following rows show that its
        // case does not matter.
        QTest::newRow("png, two dots") << u"scan.final.png"_s << u"image/png"_s;
        QTest::newRow("PDF upper") << u"scan.PDF"_s << u"application/pdf"_s;
        QTest::newRow("JPG upper") << u"photo.JPG"_s << u"image/jpeg"_s;
        QTest::newRow("jpeg") << u"photo.jpeg"_s << u"image/jpeg"_s;
    }
    void mediaTypes()
    {
        QFETCH(QString, nume);
        QTEST(mimeScan(nume), "mime");
    }

    // ---- the secretariat's views

    void capsAndCounts()
    {
        using namespace portofoliu_sec;
        // The note appears once the count reaches the cap itself, 200 for staff and 100 for
        // pupils, not one later.
        QVERIFY(notaCapCadre(200));
        QVERIFY(!notaCapCadre(199));
        QVERIFY(notaCapElevi(100));
        QVERIFY(!notaCapElevi(99));
        QCOMPARE(textNumarCadre(1), u"1 cadre"_s);
        QCOMPARE(textNumarElevi(1), u"1 elev"_s);
        QCOMPARE(textNumarElevi(2), u"2 elevi"_s);
        QCOMPARE(textDocs(0), u"0 docs"_s);
        QCOMPARE(textDocs(1), u"1 doc"_s);
        // The name must be percent-encoded: a bare "&" would end the nume parameter and cut "Ana &
        // Ion" short.
        QCOMPARE(rutaDetalii(u"/d"_s, u"12"_s, u"Ana & Ion"_s), u"/d?cnp=12&nume=Ana%20%26%20Ion"_s);
    }

    void rowTexts()
    {
        using namespace portofoliu_sec;
        // Inner spaces survive, so the trailing space of "Pop " plus the joining space gives two.
        // A missing part adds no stray space, as the next check shows.
        QCOMPARE(numeCadru(obiectCatalog(R"({"nume":"Pop ","prenume":"Ion"})")), u"Pop  Ion"_s);
        QCOMPARE(numeCadru(obiectCatalog(R"({"prenume":"Ion"})")), u"Ion"_s);
        QCOMPARE(numeCadru(obiectCatalog(R"({})")), QString());
        QCOMPARE(numeElev(obiectCatalog(R"({"nume":"Pop","prenume1":"Ana"})")), u"Pop Ana"_s);
        QCOMPARE(linieCnpCadru(obiectCatalog(R"({"cnp":123})")), u"CNP: 123  ·  —"_s);
        // No number of years is given here, and the line falls back to 1.
        QCOMPARE(linieInscriere(obiectCatalog(R"({"ultima_clasa":"V A","ultimul_an":"2026"})")),
                 u"Ultima clasă: V A  ·  An: 2026  ·  Înscris 1 ani"_s);
        // An empty last class suppresses the whole line, even though the year is known.
        QCOMPARE(linieInscriere(obiectCatalog(R"({"ultima_clasa":"","ultimul_an":"2026"})")), QString());
        // This flag accepts 1 and "1" but refuses true, the reverse of implementat for the text
        // and boolean forms, so the two tests cannot stand in for each other.
        QVERIFY(esteAiElev(QJsonValue(1)) && esteAiElev(QJsonValue(u"1"_s)) && !esteAiElev(QJsonValue(true)));
        // The title falls back first to tip_eticheta and then, with neither present, to a dash.
        QCOMPARE(titluDocument(obiectCatalog(R"({"titlu":"","tip_eticheta":"PEI"})")), u"PEI"_s);
        QCOMPARE(titluDocument(obiectCatalog(R"({})")), u"—"_s);
        QCOMPARE(linieDocumentCadru(obiectCatalog(R"({})")), u"  ·  0.0 KB"_s);
        QCOMPARE(linieDataElev(obiectCatalog(R"({"creat_la":"2026-01-02 10:00","marime_bytes":1536})")), u"2026-01-02  ·  1.5 KB"_s);
        QCOMPARE(linieDataElev(obiectCatalog(R"({})")), u"  ·  0.0 KB"_s);
    }

    // Groups keep the server's order; only the inner counts are the client's; values of
    // another kind count as empty.
    void teacherGroups()
    {
        using namespace portofoliu_sec;
        // The input mixes in wrong kinds on purpose: a number for docs and an array for ani.
        // Pupils are keyed by CNP, and under 2b the years hold one more level, the disciplines.
        const QJsonObject p = obiectCatalog(R"({
            "sectiunea_1_propriu":[{"eticheta":"a","docs":[{}]},{"eticheta":"b","docs":[]},{"eticheta":"c","docs":5}],
            "sectiunea_2a_diriginte":{"611":{"nume_elev":"Ana","ani":{"2025":[{},{}]}},"612":{"ani":[]}},
            "sectiunea_2b_profesor":{"611":{"nume_elev":"Ana","ani":{"2026":{"Mate":[{}],"Fizica":[]}}}}})");
        const QList<Grup> s1 = grupeSectiunea1(p);
        QCOMPARE(s1.size(), 3);
        QCOMPARE(s1[0].linie, u"1 doc"_s);
        QCOMPARE(s1[1].linie, u"0 docs"_s);
        QCOMPARE(s1[2].linie, u"0 docs"_s);
        const QList<Grup> s2 = grupeSectiunea2(p);
        QCOMPARE(s2.size(), 2);
        QCOMPARE(s2[0].linie, u"2 elevi"_s);
        QCOMPARE(s2[0].grupuri[0].linie, u"CNP: 611"_s);
        QCOMPARE(s2[0].grupuri[1].titlu, u"—"_s);
        QCOMPARE(s2[0].grupuri[0].grupuri[0].linie, u"2 docs"_s);
        QCOMPARE(s2[1].linie, u"1 elev"_s);
        // The path is section, pupil, year. The reference points into s2, so s2 must outlive it.
        const Grup &an = s2[1].grupuri[0].grupuri[0];
        QCOMPARE(an.titlu, u"An: 2026"_s);
        // A year under 2b has no count of its own, because its documents sit one level lower.
        // Under 2a the year holds the documents directly and shows "2 docs".
        QVERIFY(an.linie.isEmpty());
        // Fizica has no documents but still gets its group.
        QCOMPARE(an.grupuri.size(), 2);
        QCOMPARE(an.grupuri[1].titlu, u"Disciplină: Mate"_s);   // QJsonObject keeps keys sorted
        // With an array in place of the pupils' object no pupil can be read, and a section without
        // pupils gives no group.
        QVERIFY(grupeSectiunea2(obiectCatalog(R"({"sectiunea_2a_diriginte":[1]})")).isEmpty());
    }

    void pupilGroups()
    {
        using namespace portofoliu_sec;
        const QList<Grup> ani = grupeElev(obiectCatalog(R"({"ani_grupare":[
            {"an_scolar":"2026-2027","nr_total":7,"categorii":[{"eticheta":"b","docs":[{},{}]}]},{"categorii":[]}]})"));
        QCOMPARE(ani.size(), 2);
        // The year's total is taken from nr_total and not counted: 7 is shown though only two
        // documents are listed below it. Without nr_total the second year shows 0.
        QCOMPARE(ani[0].linie, u"7 documente"_s);
        QCOMPARE(ani[0].grupuri[0].linie, u"2 docs"_s);
        QCOMPARE(ani[1].titlu, u"An școlar: fără an"_s);
        QCOMPARE(ani[1].linie, u"0 documente"_s);
    }

    void zipMessages()
    {
        using namespace portofoliu_sec;
        const auto z = [](const char *t) { return obiectCatalog(t); };
        QCOMPARE(mesajZipCadru(z(R"({"nr_docs":4})"), 1536).text, u"✓ ZIP salvat (4 documente, 1.5 KB)"_s);
        // A non-empty lipsesc list switches the message to a warning that gives the number of its
        // entries, here 3, and drops the archive size.
        const MesajZip lipsa = mesajZipCadru(z(R"({"nr_docs":4,"lipsesc":["a","b","c"]})"), 10);
        QVERIFY(lipsa.avertisment);
        QCOMPARE(lipsa.text, u"⚠ ZIP salvat cu 4 documente. 3 fișiere lipseau pe disk."_s);
        QCOMPARE(mesajZipElev(z(R"({"nr_docs":2})"), 2048), u"✓ Arhivă salvată (2 documente, 2.0 KB)"_s);
        QCOMPARE(octetiZip(z(R"({"base64":"UEs="})"), true), QByteArray("PK"));
        // Empty content raises ApiMesajError, while a field of the wrong JSON kind, as in the next
        // two checks, raises ApiRaspunsInvalid. Callers can tell the two cases apart by type.
        QVERIFY_THROWS_EXCEPTION(ApiMesajError, octetiZip(z(R"({"base64":""})"), true));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, octetiZip(z(R"({"base64":"UEs=","nr_docs":"4"})"), false));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, octetiZip(z(R"({"base64":"UEs=","lipsesc":"x"})"), true));
        // The same reply passes when the second argument is false: lipsesc is checked only when
        // that argument is true.
        QCOMPARE(octetiZip(z(R"({"base64":"UEs=","lipsesc":"x"})"), false), QByteArray("PK"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstPortofoliuCatalog)
#include "tst_portofoliu_catalog.moc"
