/*
 * Checks the functions that decide who gets a message, what may be attached, what blocks sending
 * and how history lines read. Two small JSON lists, built anew on each call, supply the recipients
 * and the classes; their rows mix numbers, text and booleans, so the tests also cover how such
 * values are read. Refusals come back as an optional text, which the tests flatten to an empty
 * string when nothing is refused.
 */
#include "core/cadre_clase/corespondenta_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace corespondenta;

namespace {

QJsonArray destinatariLogic()
{
    // Ids 1 and 2 are the usable ones, 2 with its id and flag as text. Id 3 has a flag of 0, 4 an
    // empty address, and 5 is flagged valid but has no email key. Ids 1, 3 and 5 have e_diriginte
    // set.
    return test_fixture::obj(R"({"l":[
        {"id_cadre":1,"nume":"Popa Ion","email":"popa@demo.ro","email_valid":1,"e_diriginte":1,"clasa_dirig":"V A"},
        {"id_cadre":"2","nume":"Ionescu Ana","email":"ana@demo.ro","email_valid":"1","e_diriginte":0},
        {"id_cadre":3,"nume":"Vlad Dan","email":"dan@demo","email_valid":0,"e_diriginte":1},
        {"id_cadre":4,"nume":"Stan Maria","email":"","email_valid":0,"e_diriginte":0},
        {"id_cadre":5,"nume":"Radu Eva","email_valid":true,"e_diriginte":"1"}]})")
        .value(u"l"_s)
        .toArray();
}

QJsonArray claseLogic()
{
    return test_fixture::obj(R"({"l":[
        {"id_clasa":11,"denumire_clasa":"a V-a A","nr_elevi":24,"nr_cu_app":15},
        {"id_clasa":12,"denumire_clasa":"a VI-a A","nr_elevi":"22","nr_cu_app":0},
        {"id_clasa":14,"denumire_clasa":"a VIII-a B","nr_elevi":0,"nr_cu_app":0}]})")
        .value(u"l"_s)
        .toArray();
}

} // namespace

// What the correspondence screens decide: who can be chosen, the file limits, the checks
// before sending, the history rows and the names downloads are saved under.
class TstCorespondentaLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a valid address ("email_valid" reading 1) can be selected; "Doar diriginții" replaces.
    void selectionRules()
    {
        const QJsonArray d = destinatariLogic();
        QCOMPARE(selTot(d), (QSet<int>{1, 2}));
        // Ids 3 and 5 also have e_diriginte set but no usable address, so one id remains, while
        // the summary below still counts all 3.
        QCOMPARE(selDiriginti(d), (QSet<int>{1}));
        // adresati goes by the ids it is given and does not check the address: id 4 has none and
        // is still returned. The filtering has to happen when the selection is made.
        QCOMPARE(adresati(d, {2, 1, 4}).size(), 3);
        QCOMPARE(adresati(d, {2, 1}).first().value(u"nume"_s).toString(), u"Popa Ion"_s); // the list's order
        QCOMPARE(rezumatDestinatari(d), u"Destinatari = cadrele asociate la clase (2 cu email din 5; 3 diriginți)"_s);
        QCOMPARE(subtitluDestinatar(d.at(2).toObject()).text, u"email invalid: dan@demo"_s);
        QVERIFY(subtitluDestinatar(d.at(2).toObject()).rosu);
        QCOMPARE(subtitluDestinatar(d.at(3).toObject()).text, u"fără email declarat"_s);
        QCOMPARE(subtitluDestinatar(d.at(4).toObject()).text, u"fără email declarat"_s);
        QVERIFY(!subtitluDestinatar(d.at(0).toObject()).rosu);
    }

    void searchLooksAtNameAndAddress_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<bool>("potrivit");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("name, other case") << u"POPA"_s << true;
        QTest::newRow("address") << u"@demo.ro"_s << true;
        // The address itself contains "ion popa"; the name has the two words the other way round.
        QTest::newRow("across the blank") << u"ion popa"_s << true;
        // Apart from case the text is matched as typed: ă is not taken for a, and the leading
        // blanks of the next row are part of what is searched.
        QTest::newRow("no folding") << u"popă"_s << false;
        QTest::newRow("no trimming") << u"  popa"_s << false;
    }
    void searchLooksAtNameAndAddress()
    {
        QFETCH(QString, cautare);
        QFETCH(bool, potrivit);
        const QJsonObject d{{u"nume"_s, u"Popa Ion"_s}, {u"email"_s, u"ion popa@demo.ro"_s}};
        QCOMPARE(potrivesteCautarea(d, cautare), potrivit);
    }

    // The limits hold at exactly their size; one byte more is refused.
    void fileLimits_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("refuz");
        QTest::newRow("attachment at 4 MiB") << u"a.bin"_s << qint64(4194304) << false << QString();
        // 4 × 1024 × 1024 = 4194304. One byte more is refused, though with two decimals the
        // message still shows 4.00.
        QTest::newRow("attachment one byte over") << u"a.bin"_s << qint64(4194305) << false
                                                  << u"Atașamentul are 4.00 MB — limita este 4 MB."_s;
        // 1.5 × 1024 × 1024 = 1572864.
        QTest::newRow("PDF at 1.5 MiB") << u"a.pdf"_s << qint64(1572864) << true << QString();
        QTest::newRow("PDF one byte over") << u"a.pdf"_s << qint64(1572865) << true
                                           << u"PDF-ul are 1.50 MB — limita forumului este 1,5 MB."_s;
        QTest::newRow("upper-case extension") << u"PLAN.PDF"_s << qint64(10) << true << QString();
        QTest::newRow("not a PDF name") << u"plan.docx"_s << qint64(10) << true << u"Se acceptă doar fișiere PDF."_s;
        QTest::newRow("name checked before size") << u"mare.doc"_s << qint64(9000000) << true
                                                  << u"Se acceptă doar fișiere PDF."_s;
    }
    void fileLimits()
    {
        QFETCH(QString, nume);
        QFETCH(qint64, marime);
        QFETCH(bool, pdf);
        QFETCH(QString, refuz);
        // refuzAtasament gets only the size, so the name column matters just for the PDF rows.
        const std::optional<QString> r = pdf ? refuzPdfDupaNume(nume, marime) : refuzAtasament(marime);
        QCOMPARE(r.value_or(QString()), refuz);
    }

    // The first check that fails speaks; blanks count as empty.
    void checksBeforeSendingInTheirOrder_data()
    {
        QTest::addColumn<QString>("subiect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("informare");
        // One row serves both lipsaEmail and lipsaInformare, which check in the same order:
        // subject or title, text, number chosen. Everything is missing here, so only the first
        // message may appear.
        QTest::newRow("all missing") << u"  "_s << QString() << 0 << u"Scrie subiectul emailului."_s
                                     << u"Scrie titlul informării."_s;
        QTest::newRow("text missing") << u"S"_s << u" \n "_s << 0 << u"Scrie textul emailului."_s
                                      << u"Scrie textul informării."_s;
        QTest::newRow("nobody chosen") << u"S"_s << u"T"_s << 0 << u"Bifează cel puțin un destinatar."_s
                                       << u"Bifează cel puțin o clasă."_s;
        QTest::newRow("ready") << u"S"_s << u"T"_s << 1 << QString() << QString();
    }
    void checksBeforeSendingInTheirOrder()
    {
        QFETCH(QString, subiect);
        QFETCH(QString, text);
        QFETCH(int, nr);
        QFETCH(QString, email);
        QFETCH(QString, informare);
        QCOMPARE(lipsaEmail(subiect, text, nr).value_or(QString()), email);
        QCOMPARE(lipsaInformare(subiect, text, nr).value_or(QString()), informare);
    }

    void classesWithoutPupilsAreNeverSelected()
    {
        const QJsonArray c = claseLogic();
        QCOMPARE(selToateClasele(c), (QSet<int>{11, 12}));
        // 24 + 22 + 0 = 46: the "22" of class 12 is text and has to be read as a number.
        QCOMPARE(nrEleviBifati(c, {11, 12, 14}), 46);
        QCOMPARE(nrCuAppBifati(c, {11, 12}), 15);
        // A QSet has no dependable order, so the ids have to come out in the order of the class
        // list, whichever way the set was filled.
        QCOMPARE(idClaseBifate(c, {12, 11}), (QList<int>{11, 12}));
    }

    void historyRows_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("subtitlu");
        QTest::newRow("closed, no attachment")
            << uR"({"nr_trimise":3,"nr_esuate":1,"stare":"inchis"})"_s << u"14:05   ·   trimise 3 / eșuate 1"_s;
        // A missing nr_esuate reads as 0, and the note about an open batch comes with deschis, not
        // with inchis.
        QTest::newRow("open, with attachment")
            << uR"({"nr_trimise":2,"atasament_nume":"plan.pdf","stare":"deschis"})"_s
            << u"14:05   ·   trimise 2 / eșuate 0   ·   📎 plan.pdf   ·   (lot neînchis)"_s;
    }
    void historyRows()
    {
        QFETCH(QString, lot);
        QFETCH(QString, subtitlu);
        // The byte array from toUtf8 is a temporary that lives until the end of the full
        // expression, so the constData pointer stays valid during the call. Keeping that pointer
        // in a variable for later use would leave it dangling.
        QCOMPARE(subtitluLot(test_fixture::obj(lot.toUtf8().constData()), u"14:05"_s), subtitlu);
    }

    void mailingAndRecipientLines()
    {
        const QJsonObject raport = test_fixture::obj(
            R"({"tip":"raport_diriginti","creat_la":"2026-12-01 10:00:00","trimis_de":"Secretar","expeditor":"no@x.ro"})");
        QVERIFY(eRaportDiriginti(raport));
        QCOMPARE(antetLot(raport),
                 u"2026-12-01 10:00:00   ·   Raport diriginți   ·   trimis de Secretar   ·   expeditor no@x.ro"_s);
        // With the other fields missing, the separators stay in place around the empty date and
        // sender address; only trimis_de gets a dash. The unknown tip is labelled Informare.
        QCOMPARE(antetLot(test_fixture::obj(R"({"tip":"altceva"})")),
                 u"   ·   Informare   ·   trimis de —   ·   expeditor "_s);
        QCOMPARE(subtitluDestinatarIstoric(test_fixture::obj(R"({"trimis_la":"10:01","eroare":"Adresă invalidă."})")),
                 u"—   ·   10:01   —   Adresă invalidă."_s);
        QVERIFY(areAtasamentPropriu(test_fixture::obj(R"({"are_atasament":true})")));
        QVERIFY(areAtasamentPropriu(test_fixture::obj(R"({"are_atasament":"1"})")));
        QVERIFY(!areAtasamentPropriu(test_fixture::obj(R"({"are_atasament":0})")));
    }

    void announcementLines()
    {
        const QJsonObject fara = test_fixture::obj(R"({"nr_clase":2,"nr_elevi":46,"nr_raspunsuri":0,"creat_la":"x"})");
        QCOMPARE(subtitluInformare(fara, u"Ieri"_s), u"Ieri   ·   2 clase   ·   46 elevi"_s);
        // The heading keeps "0 răspunsuri", while the short line above leaves replies out when
        // there are none.
        QCOMPARE(antetInformare(fara), u"x   ·   2 clase   ·   46 elevi   ·   0 răspunsuri"_s);
        const QJsonObject cu = test_fixture::obj(R"({"nr_clase":1,"nr_elevi":"24","nr_raspunsuri":"3","pdf_nume":"a.pdf"})");
        QCOMPARE(subtitluInformare(cu, u"09:00"_s), u"09:00   ·   1 clase   ·   24 elevi   ·   📎 a.pdf   ·   3 răspunsuri"_s);
    }

    // The last component only, made safe, after the time stamp.
    void downloadedNames_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("plain") << u"plan.pdf"_s << u"1700000000000_plan.pdf"_s;
        QTest::newRow("folders") << u"../../etc/x.pdf"_s << u"1700000000000_x.pdf"_s;
        QTest::newRow("backslashes") << u"C:\\a\\b.docx"_s << u"1700000000000_b.docx"_s;
        // Nothing follows the last slash, so the fallback name given as third argument is used,
        // still behind the time stamp.
        QTest::newRow("nothing left") << u"../"_s << u"1700000000000_atasament.pdf"_s;
    }
    void downloadedNames()
    {
        QFETCH(QString, nume);
        QFETCH(QString, asteptat);
        QCOMPARE(numeFisierDescarcat(1700000000000, nume, u"atasament.pdf"_s), asteptat);
    }
};

QTEST_MAIN(TstCorespondentaLogic)
#include "tst_corespondenta_logic.moc"
