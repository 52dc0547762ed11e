/*
 * Checks the rules for generated catalogue PDFs by passing JSON replies and flags to plain
 * functions and comparing the messages, colours, file names and call lists they return. The status
 * cases go from a reply to a small state value, and from that to both a line of text and the
 * choice whether to ask first. The group cases start with the refusal test and then look at the
 * steps as data, so nothing is generated or sent. Flags are read strictly in the status reply but
 * leniently in class records, and the tables pin down both readings.
 */
#include "core/cataloage/cataloage_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace cataloage;

// Lets the enum be used as a test data column in outcomes_data. The macro has to stand at global
// scope, outside the namespaces.
Q_DECLARE_METATYPE(cataloage::Culoare)

namespace {

// Wraps a list of classes in a group record. The argument must be the JSON text of a whole array,
// brackets included.
QJsonObject grupaLogic(const char *clase)
{
    // The joined bytes are kept in a named variable because the pointer passed on the next line
    // refers to them.
    const QByteArray json = QByteArray(R"({"id_grupa":7,"titlu":"T","clase":)") + clase + "}";
    return test_fixture::obj(json.constData());
}

} // namespace

// The generated catalogues: the status, the outcomes, the addresses and names, and a
// simultaneous group's preconditions and order of calls.
class TstCataloageLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the JSON value true counts as yes.
    void statusTable_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("confirmare");
        QTest::newRow("missing") << uR"({"pdf_exists":false})"_s << u"Catalogul nu a fost generat încă"_s << false;
        // An outdated PDF can be replaced without a question; in this table just an existing and
        // current one asks for confirmation.
        QTest::newRow("out of date") << uR"({"pdf_exists":true,"needs_update":true})"_s
                                     << u"PDF existent • necesită actualizare"_s << false;
        QTest::newRow("up to date") << uR"({"pdf_exists":true,"needs_update":false})"_s << u"PDF existent • la zi"_s
                                    << true;
        // The number 1 is not the JSON value true, so the PDF counts as missing.
        QTest::newRow("exists as 1") << uR"({"pdf_exists":1,"needs_update":false})"_s
                                     << u"Catalogul nu a fost generat încă"_s << false;
        QTest::newRow("exists as text") << uR"({"pdf_exists":"true"})"_s << u"Catalogul nu a fost generat încă"_s << false;
        // The strict reading works the other way here: 1 does not count as a need to update, so
        // the PDF is shown as current and confirmation is asked.
        QTest::newRow("needs update as 1") << uR"({"pdf_exists":true,"needs_update":1})"_s << u"PDF existent • la zi"_s
                                           << true;
    }
    void statusTable()
    {
        QFETCH(QString, raspuns);
        QFETCH(QString, text);
        QFETCH(bool, confirmare);
        const StarePdf stare = citesteStare(test_fixture::obj(raspuns.toUtf8().constData()));
        // The line is optional and is read here without a test, which works because each row of
        // the table describes a reply that was received.
        QCOMPARE(liniaStare(stare)->text, text);
        QCOMPARE(cereConfirmare(stare), confirmare);
    }

    void aFailedCheckShowsNothingAndAsksNothing()
    {
        // A default state stands for a check that brought no reply. It differs from a reply saying
        // that no PDF exists, which does show a line.
        const StarePdf absent;
        QVERIFY(!liniaStare(absent));
        QVERIFY(!cereConfirmare(absent));
    }

    void outcomes_data()
    {
        QTest::addColumn<bool>("a4");
        QTest::addColumn<bool>("a3");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Culoare>("culoare");
        QTest::newRow("both") << true << true << u"Catalog generat: A4 + A3. Folosește butoanele de vizualizare."_s
                              << Culoare::Verde;
        // A4 decides: when it fails, a successful A3 changes neither the text nor the colour
        // compared with both failing.
        QTest::newRow("A4 failed, A3 not") << false << true << u"Generarea a eșuat. Verifică conexiunea și reîncearcă."_s
                                           << Culoare::Rosu;
        QTest::newRow("both failed") << false << false << u"Generarea a eșuat. Verifică conexiunea și reîncearcă."_s
                                     << Culoare::Rosu;
        // The partial result has its own colour and names the variant to try again.
        QTest::newRow("A3 failed") << true << false << u"Catalogul A4 a fost generat. Varianta A3 a eșuat — reîncearcă."_s
                                   << Culoare::Portocaliu;
    }
    void outcomes()
    {
        QFETCH(bool, a4);
        QFETCH(bool, a3);
        QFETCH(QString, text);
        QFETCH(Culoare, culoare);
        QCOMPARE(mesajGenerare(a4, a3).text, text);
        QCOMPARE(mesajGenerare(a4, a3).culoare, culoare);
    }

    void addressesNamesAndDates()
    {
        // The suffix goes in front of the extension, so Catalog_5011.pdf becomes
        // Catalog_5011_bis.pdf.
        QCOMPARE(urlA3(u"https://s/f/Catalog_5011.pdf"_s), u"https://s/f/Catalog_5011_bis.pdf"_s);
        // An address that does not end in .pdf has no place for the suffix and comes back
        // unchanged.
        QCOMPARE(urlA3(u"https://s/f/descarca?id=3"_s), u"https://s/f/descarca?id=3"_s);
        // Blanks turn into underscores, while the hyphen and the letters stay.
        QCOMPARE(numeFisierCatalog(u"a V-a B"_s, false), u"Catalog_a_V-a_B.pdf"_s);
        QCOMPARE(numeFisierCatalog(u"a V-a B"_s, true), u"Catalog_a_V-a_B_bis.pdf"_s);
        // The letter ă is replaced by a single underscore.
        QCOMPARE(numeFisierCatalog(u"Pregătitoare"_s, false), u"Catalog_Preg_titoare.pdf"_s);
        // An empty class name falls back to a fixed word, so the file name has no empty part.
        QCOMPARE(numeFisierCatalog(QString(), false), u"Catalog_catalog.pdf"_s);
        // The date is turned round to day, month, year and the seconds are dropped. The next case
        // shows that a text which is no date is returned as it came.
        QCOMPARE(formatData(u"2025-09-15 08:05:00"_s), u"15.09.2025 08:05"_s);
        QCOMPARE(formatData(u"ieri"_s), u"ieri"_s);
    }

    void groupPreconditions_data()
    {
        QTest::addColumn<QByteArray>("clase");
        QTest::addColumn<QString>("refuz");
        QTest::newRow("one class") << QByteArray(R"([{"id_clasa":1,"denumire":"I A","are_antet":1}])")
                                   << u"Grupa nu are cel puțin 2 clase."_s;
        // The list has three entries but one of them is a record. Counting raw entries would let
        // this group through.
        QTest::newRow("entries that are not records") << QByteArray(R"([{"id_clasa":1,"are_antet":1}, 5, "x"])")
                                                      << u"Grupa nu are cel puțin 2 clase."_s;
        // One class lacks the flag and another has it as the text "0"; both count as having no
        // header and are named in the group's order. The first class has its header and is not
        // named.
        QTest::newRow("headers missing")
            << QByteArray(R"([{"id_clasa":1,"denumire":"I A","are_antet":1},{"id_clasa":2,"denumire":"II A"},)"
                          R"({"id_clasa":3,"denumire":"III A","are_antet":"0"}])")
            << u"Clasele II A, III A nu au antetul catalogului configurat (dirigintele, tab Catalog)."_s;
        // The header flag is accepted as the number 1 and as the text "1", unlike the PDF status
        // above. The null text stands for no refusal.
        QTest::newRow("ready") << QByteArray(R"([{"id_clasa":101,"are_antet":1},{"id_clasa":102,"are_antet":"1"}])")
                               << QString();
    }
    void groupPreconditions()
    {
        QFETCH(QByteArray, clase);
        QFETCH(QString, refuz);
        const std::optional<Mesaj> r = refuzGrupa(grupaLogic(clase.constData()));
        QCOMPARE(r ? r->text : QString(), refuz);
    }

    // Each class A4 then A3, in the group's order; then the combined A4 then A3 with every id.
    void theGroupsCallsInOrder()
    {
        // The ids come once as a number and once as text, and both must end up as the same kind of
        // text in the steps.
        const QJsonObject g = grupaLogic(R"([{"id_clasa":101,"denumire":"a II-a"},{"id_clasa":"102","denumire":"a IV-a"}])");
        QStringList pasi;
        // Joining the class steps and the combined steps gives the full sequence. A step holds
        // either one class id or, when comun is set, the list of ids. The A4 steps carry no
        // format, written here as a dash, and the A3 steps carry a3bis.
        for (const PasGenerare &p : pasiClase(g) + pasiComun(g))
            pasi.append((p.comun ? p.idClase.join(u',') : p.idClasa) + u' ' + p.format.value_or(u"-"_s) + u' ' + p.progres);
        QCOMPARE(pasi, (QStringList{u"101 - Clasa a II-a: catalogul A4…"_s, u"101 a3bis Clasa a II-a: catalogul A3…"_s,
                                    u"102 - Clasa a IV-a: catalogul A4…"_s, u"102 a3bis Clasa a IV-a: catalogul A3…"_s,
                                    u"101,102 - Catalogul comun al simultanului: A4…"_s,
                                    u"101,102 a3bis Catalogul comun al simultanului: A3…"_s}));
        QCOMPARE(mesajComun(true, true).culoare, Culoare::Verde);
        // With the first flag false the message still says that the class catalogues exist, since
        // they are generated before the combined one.
        QCOMPARE(mesajComun(false, true).text, u"Cataloagele claselor sunt generate, dar catalogul comun a eșuat. Reîncearcă."_s);
    }

    void groupCardLines()
    {
        // Counts are read from numbers and texts alike. The header flag is missing, which shows as
        // NU.
        const QJsonObject clasa = test_fixture::obj(R"({"nr_elevi":12,"nr_coloane":"9","pdf_exista":1,"pdf_data":"azi"})");
        QCOMPARE(liniaClasei(clasa), u"12 elevi · antet: NU · coloane: 9 · PDF azi"_s);
        QCOMPARE(liniaClasei(test_fixture::obj(R"({"are_antet":1})")), u"0 elevi · antet: da · coloane: 0 · PDF negenerat"_s);
        // The two class records are empty but still count, so the subtitle says 2 classes. With
        // nothing to name the file by, the fixed name simultan is used.
        const QJsonObject fara = test_fixture::obj(R"({"clase":[{},{}],"nr_elevi_grupa":30})");
        QCOMPARE(subtitluGrupa(fara), u"Diriginte: —  ·  30 elevi în grupă  ·  2 clase"_s);
        QVERIFY(!liniaComun(fara));
        QCOMPARE(numeFisierSimultan(fara, false), u"simultan.pdf"_s);
        QCOMPARE(numeFisierSimultan(fara, true), u"simultan_bis.pdf"_s);
        QCOMPARE(textButonGenerare(fara), u"Generează (clase + simultan, A4 + A3)"_s);
        // Just the A4 variant is marked as present, so the line adds that remark, and the button
        // now offers to generate again.
        const QJsonObject gen = test_fixture::obj(R"({"sim_a4_exista":1,"sim_a4_data":"azi","sim_fisier":"S.pdf"})");
        QCOMPARE(*liniaComun(gen), u"Catalog comun generat: azi  (doar A4)  ·  S.pdf"_s);
        QCOMPARE(textButonGenerare(gen), u"Regenerează (clase + simultan, A4 + A3)"_s);
    }
};

// Depending on the Qt modules linked, this creates a GUI application, so the test may need a
// platform plugin where there is no display.
QTEST_MAIN(TstCataloageLogic)
#include "tst_cataloage_logic.moc"
