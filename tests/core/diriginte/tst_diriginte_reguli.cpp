/*
 * Feeds small JSON records to the diriginte functions and compares what they return: class labels,
 * absence rows, messages with tone and duration, address and register lines, contact badges and
 * text markers. Qt Test calls each function ending in _data first, then runs the slot of the same
 * name once per row, so column names and types must match the QFETCH lines. Incoming records are
 * built with obj or valoareDiriginte. Outgoing bodies go through scris and are compared as text,
 * so key order and the difference between 7 and "7" are part of the check.
 */
#include "core/diriginte/diriginte_reguli.h"
#include "foundation/json_util.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// A body as it goes out: its keys in order, its values with their JSON kinds.
QString scris(const json::PerechiOrdonate &corp)
{
    // A QJsonObject sorts its keys, so comparing parsed objects would hide a wrong order. The
    // serialized text shows both order and kinds.
    return QString::fromUtf8(json::obiectOrdonat(corp));
}

// Gives a bare JSON value such as null, 12 or "x" to functions that take a QJsonValue. A
// QJsonDocument has an array or an object at its root, so the text is wrapped in brackets and the
// first element taken back out. Text that doesn't parse ends up as an undefined value, not as a
// failure here.
QJsonValue valoareDiriginte(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

// Test data columns travel through Qt's meta-type system, so these types have to be known to it
// before addColumn and QFETCH can use them, RandAbsenta as the element of a QList column.
Q_DECLARE_METATYPE(diriginte::Ton)
Q_DECLARE_METATYPE(diriginte::InsignaContact)
Q_DECLARE_METATYPE(diriginte::RandAbsenta)

// The form tutor's rules, read from the scripts' records as they arrive.
class TstDiriginteReguli final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. Test mode points QStandardPaths at separate test
    // locations, so nothing run here reads or writes the user's real settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // ---- shared pieces

    void iesitDinClasa_data()
    {
        // A pupil counts as gone when the status reads as zero, whether it comes as a number or as
        // text. Other values, and a missing one, leave the pupil in the class.
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("iesit");
        QTest::newRow("number 0") << QByteArray(R"({"status_elev":0})") << true;
        QTest::newRow("text 0") << QByteArray(R"({"status_elev":"0"})") << true;
        QTest::newRow("upper-case key") << QByteArray(R"({"STATUS_ELEV":0})") << true;
        // Both spellings are present and disagree: the lower-case 1 decides and the upper-case 0
        // is ignored, so the upper-case key is a fallback.
        QTest::newRow("lower-case key first") << QByteArray(R"({"status_elev":1,"STATUS_ELEV":0})") << false;
        QTest::newRow("1") << QByteArray(R"({"status_elev":1})") << false;
        QTest::newRow("2") << QByteArray(R"({"status_elev":2})") << false;
        // A plain conversion to int turns "x" into 0, which would mark the pupil as gone. This row
        // and the two after it keep unreadable, missing and null apart from a real 0.
        QTest::newRow("text not a number") << QByteArray(R"({"status_elev":"x"})") << false;
        QTest::newRow("none") << QByteArray(R"({})") << false;
        QTest::newRow("null") << QByteArray(R"({"status_elev":null})") << false;
    }
    void iesitDinClasa()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, iesit);
        QCOMPARE(diriginte::aIesitDinClasa(obj(elev.constData())), iesit);
    }

    void etichetaClasaSiNume_data()
    {
        // The class label is trimmed, while names are passed on as they came. The list and the
        // dialog look for the name under different keys, hence two expected columns.
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("blanks only") << QByteArray(R"({"clasa":"   ","nume":"POP"})") << QString() << u"POP"_s << u"POP"_s;
        // With both keys present the list takes nume_complet, "POP I. ANA", while the dialog takes
        // nume, "POP ANA". The class loses its trailing blank.
        QTest::newRow("trailing blank") << QByteArray(R"({"clasa":"a V-a B ","nume_complet":"POP I. ANA","nume":"POP ANA"})")
                                        << u"a V-a B"_s << u"POP I. ANA"_s << u"POP ANA"_s;
        QTest::newRow("nume_prenume before nume") << QByteArray(R"({"nume_prenume":"B","nume":"C"})") << QString() << u"B"_s << u"C"_s;
        // Without nume the dialog still finds a name in nume_complet instead of showing an empty
        // title.
        QTest::newRow("dialog falls back") << QByteArray(R"({"nume_complet":"D"})") << QString() << u"D"_s << u"D"_s;
        QTest::newRow("name kept untrimmed") << QByteArray(R"({"nume":" E "})") << QString() << u" E "_s << u" E "_s;
        QTest::newRow("no name") << QByteArray(R"({})") << QString() << QString() << QString();
        // A number in a text field is turned into its text: 9 becomes "9" and is not dropped as a
        // wrong kind.
        QTest::newRow("class as a number") << QByteArray(R"({"clasa":9,"nume":"F"})") << u"9"_s << u"F"_s << u"F"_s;
    }
    void etichetaClasaSiNume()
    {
        QFETCH(QByteArray, elev);
        QFETCH(QString, clasa);
        QFETCH(QString, lista);
        QFETCH(QString, dialog);
        const QJsonObject e = obj(elev.constData());
        QCOMPARE(diriginte::etichetaClasa(e), clasa);
        QCOMPARE(diriginte::numeLista(e), lista);
        QCOMPARE(diriginte::numeDialog(e), dialog);
    }

    void claseDin_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<int>("numar");
        // Classes come out of an array and nothing else. Even a single well-formed class map
        // outside an array gives an empty list.
        QTest::newRow("text") << QByteArray(R"("a V-a A")") << 0;
        QTest::newRow("map") << QByteArray(R"({"clasa_siiir":1})") << 0;
        QTest::newRow("nothing") << QByteArray("null") << 0;
        // The 7 is passed over, so two maps remain and the class with id 2 moves from position 2
        // to position 1, which is where the test looks for it.
        QTest::newRow("two maps and a number") << QByteArray(R"([{"clasa_siiir":1},7,{"clasa_siiir":2}])") << 2;
    }
    void claseDin()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(int, numar);
        const QList<QJsonObject> clase = diriginte::claseDin(valoareDiriginte(valoare.constData()));
        QCOMPARE(clase.size(), numar);
        // The other rows expect an empty list, where at(1) would be out of range.
        if (numar == 2)
            QCOMPARE(diriginte::idOf(clase.at(1)), 2);
    }

    void selectorClasa_data()
    {
        QTest::addColumn<QByteArray>("clasa");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("eticheta");
        // The two blanks before the bracket belong to the expected label.
        QTest::newRow("full") << QByteArray(R"({"clasa_siiir":5011,"clasa_denumire":"a V-a A","nr_elevi":24})") << 5011
                              << u"a V-a A  (24 elevi)"_s;
        // A missing count shows as "?" so that it can't be taken for an empty class. The id
        // arrives as the text "5012" and is still read as 5012.
        QTest::newRow("no count") << QByteArray(R"({"clasa_siiir":"5012","clasa_denumire":"a V-a B"})") << 5012
                                  << u"a V-a B  (? elevi)"_s;
        // With no name the label starts from the id: "77" gives "77  (3 elevi)", and the count is
        // accepted as text too.
        QTest::newRow("no name: the id") << QByteArray(R"({"clasa_siiir":"77","nr_elevi":"3"})") << 77 << u"77  (3 elevi)"_s;
        // An unreadable id becomes 0, but the label is still built from the name.
        QTest::newRow("id not a number") << QByteArray(R"({"clasa_siiir":"x","clasa_denumire":"C"})") << 0 << u"C  (? elevi)"_s;
    }
    void selectorClasa()
    {
        QFETCH(QByteArray, clasa);
        QFETCH(int, id);
        QFETCH(QString, eticheta);
        QCOMPARE(diriginte::idOf(obj(clasa.constData())), id);
        QCOMPARE(diriginte::etichetaSelector(obj(clasa.constData())), eticheta);
    }

    void idAfisat()
    {
        // The second id is stored as text on purpose, so finding 20 below shows that the lookup
        // compares ids as numbers.
        const QList<QJsonObject> clase{obj(R"({"clasa_siiir":10})"), obj(R"({"clasa_siiir":"20"})")};
        QCOMPARE(diriginte::idAfisat(clase, 20), 20);
        // An id that isn't among the classes, here 30, falls back to the first class, and so does
        // having no earlier choice at all. With no classes the answer is 0, even though 5 was
        // asked for.
        QCOMPARE(diriginte::idAfisat(clase, 30), 10);
        QCOMPARE(diriginte::idAfisat(clase, std::nullopt), 10);
        QCOMPARE(diriginte::idAfisat({}, 5), 0);
        QCOMPARE(diriginte::textSelector(2), u"Clasa (2 clase simultan):"_s);
    }

    // ---- unexcused absences

    void idAbsenta_data()
    {
        // Two readings of the same record are checked together: the optional one tells whether an
        // id key was there, the other flattens a missing id to 0.
        QTest::addColumn<QByteArray>("absenta");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("are");
        QTest::newRow("integer") << QByteArray(R"({"id_absenta":12})") << 12 << true;
        QTest::newRow("text 125") << QByteArray(R"({"id_absenta":"125"})") << 125 << true;
        // The keys are tried in a fixed order: id_absenta, then id, then id_note_catalog. Here id
        // is 3 and id_absenta is 4, and 4 wins although it stands second in the record.
        QTest::newRow("id_absenta first") << QByteArray(R"({"id":3,"id_absenta":4})") << 4 << true;
        QTest::newRow("then id") << QByteArray(R"({"id":3,"id_note_catalog":9})") << 3 << true;
        QTest::newRow("then id_note_catalog") << QByteArray(R"({"id_note_catalog":9})") << 9 << true;
        // A key that is present but unreadable yields a value, 0, while the next row with none of
        // the keys yields no value. Callers of idAbsentaSau0 see 0 in both cases.
        QTest::newRow("not a number") << QByteArray(R"({"id_absenta":"abc"})") << 0 << true;
        QTest::newRow("none of the keys") << QByteArray(R"({"data":"2026-11-03"})") << 0 << false;
    }
    void idAbsenta()
    {
        QFETCH(QByteArray, absenta);
        QFETCH(int, id);
        QFETCH(bool, are);
        const std::optional<int> citit = diriginte::idAbsenta(obj(absenta.constData()));
        QCOMPARE(citit.has_value(), are);
        QCOMPARE(diriginte::idAbsentaSau0(obj(absenta.constData())), id);
    }

    void dataAbsentaSiNume()
    {
        // When both dates are present, data is used as it stands, not data_format. The second form
        // is a fallback and isn't converted, so the two can appear in different notations.
        QCOMPARE(diriginte::dataAbsenta(obj(R"({"data":"2026-11-03","data_format":"03.11.2026"})")), u"2026-11-03"_s);
        QCOMPARE(diriginte::dataAbsenta(obj(R"({"data_format":"03.11.2026"})")), u"03.11.2026"_s);
        QCOMPARE(diriginte::dataAbsenta(obj(R"({})")), QString());
        // nume_prenume goes before nume_elev, whatever their order in the record.
        QCOMPARE(diriginte::numeElevAbsente(obj(R"({"nume_elev":"Z","nume_prenume":"Y"})")), u"Y"_s);
        QCOMPARE(diriginte::numeElevAbsente(obj(R"({"nume_elev":"Z"})")), u"Z"_s);
    }

    // Only the flat lists count; an entry without an id is skipped, a repeated id kept once.
    void toateAbsentele()
    {
        // Absence 1 sits in a discipline group while that pupil's flat list is empty, so it must
        // not be collected. The second pupil gives 3, skips the entry with no id, reads "4" as 4
        // and drops the second 3. The third gives 5 once, from the flat list.
        const QJsonObject raspuns = obj(R"({"elevi":[
            {"discipline":[{"disciplina":"Mate","absente":[{"id_absenta":1}]}],"absente":[]},
            {"absente":[{"id_absenta":3},{"data":"x"},{"id":"4"},{"id_absenta":3}]},
            {"discipline":[{"disciplina":"Rom","absente":[{"id_absenta":5}]}],"absente":[{"id_absenta":5}]},
            "nu un elev"]})");
        // The array has four entries, but the last is text and not a pupil, which leaves 3.
        QCOMPARE(diriginte::eleviAbsente(raspuns).size(), 3);
        QCOMPARE(diriginte::toateAbsentele(diriginte::eleviAbsente(raspuns)), (QList<int>{3, 4, 5}));
        // A reply that carries a total but no elevi gives an empty list, not an error.
        QVERIFY(diriginte::eleviAbsente(obj(R"({"total_absente_nemotivate":4})")).isEmpty());
    }

    // A pupil's rows: the groups by discipline when the server sends any (the flat list is
    // then not shown), else the flat list; entries that are not objects are passed over.
    void randuriAbsente_data()
    {
        using diriginte::RandAbsenta;
        // Each expected row holds a title, an id and a flag that marks a discipline heading. Rows
        // written without the flag are plain absences, since it is false when left out.
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<QList<RandAbsenta>>("randuri");
        QTest::newRow("flat only") << QByteArray(R"({"absente":[{"id_absenta":7,"disciplina":"Mate","data":"2026-11-03"},
                                                                {"id":"8","disciplina":"Rom","data_format":"04.11.2026"}]})")
                                   << QList<RandAbsenta>{{u"Mate — 2026-11-03"_s, 7}, {u"Rom — 04.11.2026"_s, 8}};
        // The absences inside a group carry no discipline of their own, so their titles take it
        // from the group: "Mate — 2026-11-03". The flat entry "X" must not appear. "Rom" has no
        // absences and still gets its heading, with id 0.
        QTest::newRow("groups win over the flat list")
            << QByteArray(R"({"absente":[{"id_absenta":1,"disciplina":"X","data":"d"}],
                             "discipline":[{"disciplina":"Mate","absente":[{"id_absenta":1,"data":"2026-11-03"},
                                                                             {"id_absenta":2,"data":"2026-11-05"}]},
                                           {"disciplina":"Rom","absente":[]}]})")
            << QList<RandAbsenta>{{u"Mate"_s, 0, true},
                                  {u"Mate — 2026-11-03"_s, 1},
                                  {u"Mate — 2026-11-05"_s, 2},
                                  {u"Rom"_s, 0, true}};
        // An absence without an id stays visible with id 0, and the title keeps its dash with
        // nothing after it. The text entry gives no row.
        QTest::newRow("no id, no date") << QByteArray(R"({"absente":[{"disciplina":"Mate"},"nu o absență"]})")
                                        << QList<RandAbsenta>{{u"Mate — "_s, 0}};
        // An empty discipline array is treated like a missing one. Testing just for the key would
        // leave the pupil with no rows although absence 3 exists.
        QTest::newRow("empty groups fall back to the flat list")
            << QByteArray(R"({"discipline":[],"absente":[{"id_absenta":3,"disciplina":"Bio","data":"z"}]})")
            << QList<RandAbsenta>{{u"Bio — z"_s, 3}};
        QTest::newRow("nothing") << QByteArray(R"({"nume":"Pop"})") << QList<RandAbsenta>{};
    }
    void randuriAbsente()
    {
        QFETCH(QByteArray, elev);
        QFETCH(QList<diriginte::RandAbsenta>, randuri);
        const QList<diriginte::RandAbsenta> citite = diriginte::randuriAbsente(obj(elev.constData()));
        // QCOMPARE leaves the function when it fails, so equal sizes are certain before the loop
        // indexes both lists.
        QCOMPARE(citite.size(), randuri.size());
        // Comparing field by field names the field that differs and needs no equality operator on
        // RandAbsenta.
        for (qsizetype i = 0; i < citite.size(); ++i) {
            QCOMPARE(citite.at(i).titlu, randuri.at(i).titlu);
            QCOMPARE(citite.at(i).id, randuri.at(i).id);
            QCOMPARE(citite.at(i).disciplina, randuri.at(i).disciplina);
        }
    }

    void mesajMotivare_data()
    {
        // The tone follows the outcome: red for a refusal, orange when the refuzate field holds
        // anything but the number 0, green otherwise. Green messages stay 4000 ms, the other two
        // 10000 ms. The 3 in the fallback text is the count that the test below passes to
        // mesajMotivare.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<diriginte::Ton>("ton");
        QTest::addColumn<int>("ms");
        QTest::newRow("success alone") << QByteArray(R"({"success":true})") << u"3 absențe motivate"_s
                                       << diriginte::Ton::Verde << 4000;
        // Only "success": false refuses: a reply without it, or with another value, was accepted.
        QTest::newRow("no success key") << QByteArray(R"({"message":"Gata"})") << u"Gata"_s << diriginte::Ton::Verde << 4000;
        QTest::newRow("no success, no message") << QByteArray(R"({"data":{}})") << u"3 absențe motivate"_s
                                                << diriginte::Ton::Verde << 4000;
        QTest::newRow("empty reply") << QByteArray("{}") << u"3 absențe motivate"_s << diriginte::Ton::Verde << 4000;
        // Neither 0, nor the text "false", nor null is the JSON value false, so these rows count
        // as accepted. Converting success to a bool would turn the 0 into a refusal.
        QTest::newRow("success 0") << QByteArray(R"({"success":0})") << u"3 absențe motivate"_s
                                   << diriginte::Ton::Verde << 4000;
        QTest::newRow("success \"false\"") << QByteArray(R"({"success":"false"})") << u"3 absențe motivate"_s
                                           << diriginte::Ton::Verde << 4000;
        QTest::newRow("success null") << QByteArray(R"({"success":null})") << u"3 absențe motivate"_s
                                      << diriginte::Ton::Verde << 4000;
        // Null is present and is not the number 0, so the message turns orange. Leaving the key
        // out, as in the first row, keeps it green.
        QTest::newRow("refused null") << QByteArray(R"({"success":true,"refuzate":null})") << u"3 absențe motivate"_s
                                      << diriginte::Ton::Portocaliu << 10000;
        QTest::newRow("refused zero") << QByteArray(R"({"success":true,"message":"M","refuzate":0})") << u"M"_s
                                      << diriginte::Ton::Verde << 4000;
        QTest::newRow("partly refused") << QByteArray(R"({"success":true,"message":"Parțial","refuzate":2})") << u"Parțial"_s
                                        << diriginte::Ton::Portocaliu << 10000;
        // The text "0" isn't the number 0 either, so this also gets the orange tone and the longer
        // time.
        QTest::newRow("refused as text") << QByteArray(R"({"success":true,"refuzate":"0"})") << u"3 absențe motivate"_s
                                         << diriginte::Ton::Portocaliu << 10000;
        QTest::newRow("refusal") << QByteArray(R"({"success":false})") << u"Absențele nu au putut fi motivate."_s
                                 << diriginte::Ton::Rosu << 10000;
        QTest::newRow("refusal with error") << QByteArray(R"({"success":false,"error":"Blocat"})") << u"Blocat"_s
                                            << diriginte::Ton::Rosu << 10000;
        QTest::newRow("message before error") << QByteArray(R"({"success":false,"message":"A","error":"B"})") << u"A"_s
                                              << diriginte::Ton::Rosu << 10000;
        // An empty message is treated as missing, otherwise a blank notice would be shown.
        QTest::newRow("empty message") << QByteArray(R"({"success":true,"message":""})") << u"3 absențe motivate"_s
                                       << diriginte::Ton::Verde << 4000;
    }
    void mesajMotivare()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        QFETCH(diriginte::Ton, ton);
        QFETCH(int, ms);
        // The parentheses around the Mesaj keep the commas inside its braces from being read as
        // further arguments of the macro.
        QCOMPARE(diriginte::mesajMotivare(obj(raspuns.constData()), 3), (diriginte::Mesaj{text, ton, ms}));
    }

    void mesajMotivareEsuata()
    {
        // This text is longer than the one for a plain refusal: it adds a call to try again.
        const QString implicit = u"Absențele nu au putut fi motivate. Încercați din nou."_s;
        // The reply's error replaces the default text. Unlike in mesajMotivare, a message key is
        // not consulted, and an array that merely contains "error" is no object with that key.
        QCOMPARE(diriginte::mesajMotivareEsuata(valoareDiriginte(R"({"error":"Sesiune expirată"})")).text, u"Sesiune expirată"_s);
        QCOMPARE(diriginte::mesajMotivareEsuata(valoareDiriginte(R"({"message":"x"})")).text, implicit);
        QCOMPARE(diriginte::mesajMotivareEsuata(valoareDiriginte(R"(["error"])")).text, implicit);
        // With no reply body at all the default text appears in red, but for 4000 ms and not the
        // 10000 ms of a refusal.
        QCOMPARE(diriginte::mesajMotivareEsuata(std::nullopt), (diriginte::Mesaj{implicit, diriginte::Ton::Rosu, 4000}));
    }

    // ---- addresses

    void adresa_data()
    {
        // An address counts as filled in when the flag is the JSON value true or when the address
        // map has at least one entry. The lines to show are worked out apart from that, so a pupil
        // can be marked as filled in and have no lines.
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("completata");
        QTest::addColumn<QStringList>("linii");
        QTest::newRow("flag without address") << QByteArray(R"({"are_adresa":true})") << true << QStringList();
        QTest::newRow("empty map") << QByteArray(R"({"adresa":{},"are_adresa":false})") << false << QStringList();
        QTest::newRow("empty map, flag true") << QByteArray(R"({"adresa":{},"are_adresa":true})") << true << QStringList();
        // The flag must be a real boolean, so a 1 is not enough.
        QTest::newRow("flag as 1 is not true") << QByteArray(R"({"are_adresa":1})") << false << QStringList();
        QTest::newRow("map") << QByteArray(R"({"adresa":{"strada":"Str. Teilor","numar":"12","localitate":"Demo"}})") << true
                             << QStringList{u"Str. Teilor 12"_s, u"Demo"_s};
        // Street and number are joined with a blank that stays when the number is missing, so the
        // expected line ends in one.
        QTest::newRow("street without number") << QByteArray(R"({"adresa":{"strada":"Str. Lungă"}})") << true
                                               << QStringList{u"Str. Lungă "_s};
        // A number without a street gives no line of its own, and the locality becomes the first
        // line.
        QTest::newRow("number without street") << QByteArray(R"({"adresa":{"numar":"3","localitate":"Sat"}})") << true
                                               << QStringList{u"Sat"_s};
        // An address sent as plain text is shown but not counted as filled in. Here the locality
        // is taken from the pupil's record, since there is no map to hold it.
        QTest::newRow("plain text") << QByteArray(R"({"adresa":"Str. Florilor 3","localitate":"Demo"})") << false
                                    << QStringList{u"Str. Florilor 3"_s, u"Demo"_s};
        // The county makes the map non-empty, so the address counts as filled in, yet it gives no
        // line. The locality outside the map is not used once there is a map.
        QTest::newRow("map ignores top-level locality") << QByteArray(R"({"adresa":{"judet":"X"},"localitate":"Demo"})") << true
                                                        << QStringList();
    }
    void adresa()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, completata);
        QFETCH(QStringList, linii);
        const QJsonObject e = obj(elev.constData());
        const diriginte::AdresaPeRand rand = diriginte::adresaPeRand(e);
        QCOMPARE(rand.completata, completata);
        // Building a QStringList gives QCOMPARE the same type on both sides.
        QCOMPARE(QStringList(rand.linii), linii);
    }

    // "cnp", then all sixteen keys in the form's order, trimmed; a cleared field is sent empty.
    void corpAdresa()
    {
        QCOMPARE(diriginte::campuriAdresa().size(), 16);
        // Position 8, counted from 0, is apartament in the body below, so this ties the label to
        // the form's order.
        QCOMPARE(diriginte::campuriAdresa().at(8).eticheta, u"Ap."_s);
        // The values are given out of order and with stray blanks, and most of the fields are left
        // out. The body must still carry each key in its place, with "" for those not given.
        const json::PerechiOrdonate corp = diriginte::corpAdresa(
            u"6090315047891"_s, obj(R"({"strada":"  Str. Nouă  ","numar":"5 ","mama":"","judet":" BC "})"));
        // The expected text is one line split over adjacent literals, which the compiler joins
        // with nothing between them.
        QCOMPARE(scris(corp),
                 uR"({"cnp":"6090315047891","judet":"BC","localitate":"","mediu":"","strada":"Str. Nouă","numar":"5",)"
                 uR"("bloc":"","scara":"","etaj":"","apartament":"","cod_postal":"","locul_nasterii":"",)"
                 uR"("judet_sector_nasterii":"","mama":"","nume_mama":"","tata":"","nume_tata":""})"_s);
    }

    // ---- register numbers

    void registru_data()
    {
        // Register data counts as present when the flag is true or when registru is a map with
        // data. Parts that are missing show as "-".
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("completat");
        QTest::addColumn<QString>("linie");
        // The flag alone is enough for the line of dashes. The text for no data at all appears
        // when there is neither a flag nor a usable map.
        QTest::newRow("flag only") << QByteArray(R"({"are_registru":true})") << true << u"Nr: - · Vol: - · Pag: -"_s;
        QTest::newRow("number only") << QByteArray(R"({"registru":{"numar":12}})") << true << u"Nr: 12 · Vol: - · Pag: -"_s;
        QTest::newRow("all") << QByteArray(R"({"registru":{"numar":123,"volumul":"II","pagina":45}})") << true
                             << u"Nr: 123 · Vol: II · Pag: 45"_s;
        // Null is handled like a missing volume and shows as "-", not as an empty place in the
        // line.
        QTest::newRow("null volume") << QByteArray(R"({"registru":{"numar":1,"volumul":null}})") << true
                                     << u"Nr: 1 · Vol: - · Pag: -"_s;
        // A number sent straight as text is not a map, so it is neither counted nor shown.
        QTest::newRow("not a map") << QByteArray(R"({"registru":"12"})") << false << u"Fără date registru"_s;
        QTest::newRow("nothing") << QByteArray(R"({})") << false << u"Fără date registru"_s;
    }
    void registru()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, completat);
        QFETCH(QString, linie);
        QCOMPARE(diriginte::registruCompletat(obj(elev.constData())), completat);
        QCOMPARE(diriginte::linieRegistru(obj(elev.constData())), linie);
    }

    void corpRegistru_data()
    {
        // Number and page go out as JSON numbers, the volume as trimmed text, since it may be a
        // Roman numeral such as "II".
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("volumul");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("trimis");
        QTest::newRow("all empty") << QString() << QString() << QString()
                                   << uR"({"cnp":"6090315047891","numar":0,"volumul":"","pagina":0})"_s;
        QTest::newRow("trimmed") << u" 123 "_s << u" II "_s << u"45"_s
                                 << uR"({"cnp":"6090315047891","numar":123,"volumul":"II","pagina":45})"_s;
        // The whole text must be a number: "12a" is sent as 0, not as 12. The volume "x" goes
        // through unchanged.
        QTest::newRow("not numbers") << u"12a"_s << u"x"_s << u"-"_s
                                     << uR"({"cnp":"6090315047891","numar":0,"volumul":"x","pagina":0})"_s;
    }
    void corpRegistru()
    {
        QFETCH(QString, numar);
        QFETCH(QString, volumul);
        QFETCH(QString, pagina);
        QFETCH(QString, trimis);
        QCOMPARE(scris(diriginte::corpRegistru(u"6090315047891"_s, numar, volumul, pagina)), trimis);
    }

    // ---- parents' contacts

    void contact_data()
    {
        // The badge is chosen in order: Activ when primesc_email is the number 1, else CuEmail
        // when there is an address, else Fara. A returned message is reported apart from it and
        // doesn't change the badge.
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<diriginte::InsignaContact>("insigna");
        QTest::addColumn<bool>("areEmail");
        QTest::addColumn<bool>("returnat");
        QTest::newRow("bounced, not receiving") << QByteArray(R"({"email":"a@b.ro","primesc_email":0,"email_returnat":1})")
                                                << diriginte::InsignaContact::CuEmail << true << true;
        // Receiving is tested before the address, so Activ can appear with no address at all.
        QTest::newRow("receiving without address") << QByteArray(R"({"primesc_email":1})") << diriginte::InsignaContact::Activ
                                                   << false << false;
        // The address isn't trimmed when read, so two blanks are enough for CuEmail. corpContact
        // does trim, so the same blanks would be sent as an empty text.
        QTest::newRow("blanks count as an address") << QByteArray(R"({"email":"  "})") << diriginte::InsignaContact::CuEmail
                                                    << true << false;
        // The text "1" is refused here, unlike the ids above, which are accepted as text as well.
        QTest::newRow("text 1 is not the number") << QByteArray(R"({"primesc_email":"1"})") << diriginte::InsignaContact::Fara
                                                  << false << false;
        QTest::newRow("nothing") << QByteArray(R"({})") << diriginte::InsignaContact::Fara << false << false;
        // An email of 5 is read as the text "5" and so counts as an address, and 1.0 is the same
        // JSON number as 1.
        QTest::newRow("numbers as texts") << QByteArray(R"({"email":5,"telefon":722100001,"primesc_email":1.0})")
                                          << diriginte::InsignaContact::Activ << true << false;
    }
    void contact()
    {
        QFETCH(QByteArray, elev);
        QFETCH(diriginte::InsignaContact, insigna);
        QFETCH(bool, areEmail);
        QFETCH(bool, returnat);
        const QJsonObject e = obj(elev.constData());
        QCOMPARE(diriginte::insignaContact(e), insigna);
        QCOMPARE(diriginte::areEmail(e), areEmail);
        QCOMPARE(diriginte::emailReturnat(e), returnat);
        // The list's one read of the same keys says the same, and keeps the texts it shows.
        const diriginte::ContactParinte c = diriginte::contactParinte(e);
        // A rule changed on just one of the two routes, the separate functions or ContactParinte,
        // fails in this group of checks.
        QCOMPARE(c.insigna(), insigna);
        QCOMPARE(!c.email.isEmpty(), areEmail);
        QCOMPARE(c.returnat, returnat);
        QCOMPARE(c.primeste, diriginte::primesteEmail(e));
        QCOMPARE(c.email, json::text(e, u"email"));
        QCOMPARE(c.telefon, json::text(e, u"telefon"));
    }

    void corpContact()
    {
        // The id keeps the kind it came with: 7 goes out as a number and "7" as text. The phone
        // loses its blanks, a blank email becomes empty, and the bool is sent as 1 or 0.
        QCOMPARE(scris(diriginte::corpContact(7, u" 0722 "_s, u"   "_s, true)),
                 uR"({"id_elevi_siiir":7,"telefon":"0722","email":"","primesc_email":1})"_s);
        QCOMPARE(scris(diriginte::corpContact(u"7"_s, {}, {}, false)),
                 uR"({"id_elevi_siiir":"7","telefon":"","email":"","primesc_email":0})"_s);
    }

    // ---- remarks

    void marcaj_data()
    {
        // The marker is read from the dots at the end of the text, with trailing blanks ignored:
        // three dots, two dots, or two dots with a blank between them. scoateMarcaj strips the
        // whole tail of dots and blanks.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marcaj");
        QTest::addColumn<QString>("fara");
        // Stands for "no marker" in the table and matches the value_or in the test. It can't be
        // mistaken for a real marker, as those consist of dots and blanks.
        const QString niciunul = u"-"_s;
        QTest::newRow("postponed") << u"Amânat la mate ..."_s << diriginte::kMarcajAmanat << u"Amânat la mate"_s;
        QTest::newRow("transferred") << u"Transferat .."_s << diriginte::kMarcajTransferat << u"Transferat"_s;
        QTest::newRow("repeating") << u"Repetent . ."_s << diriginte::kMarcajRepetent << u"Repetent"_s;
        QTest::newRow("repeating without blank before") << u"Repetent. ."_s << diriginte::kMarcajRepetent << u"Repetent"_s;
        QTest::newRow("dots after a letter") << u"Amânat..."_s << diriginte::kMarcajAmanat << u"Amânat"_s;
        // Text ending in three dots also ends in two, so the three-dot marker has to win. The
        // fourth dot doesn't matter and is stripped with the rest.
        QTest::newRow("four dots") << u"Text ...."_s << diriginte::kMarcajAmanat << u"Text"_s;
        QTest::newRow("trailing blanks") << u"Text ..  "_s << diriginte::kMarcajTransferat << u"Text"_s;
        // A single full stop is no marker, yet scoateMarcaj removes it too.
        QTest::newRow("one full stop") << u"Scutit medical."_s << niciunul << u"Scutit medical"_s;
        QTest::newRow("no ending") << u"Scutit"_s << niciunul << u"Scutit"_s;
        // The tail ends in two adjacent dots, which decides the marker. The earlier lone dot has
        // no say, and stripping leaves nothing.
        QTest::newRow("only dots and blanks") << u" . .. "_s << diriginte::kMarcajTransferat << QString();
        QTest::newRow("empty") << QString() << niciunul << QString();
    }
    void marcaj()
    {
        QFETCH(QString, text);
        QFETCH(QString, marcaj);
        QFETCH(QString, fara);
        QCOMPARE(diriginte::marcajDin(text).value_or(u"-"_s), marcaj);
        QCOMPARE(diriginte::scoateMarcaj(text), fara);
    }

    // A chip adds its marker in place of any other, and takes its own away.
    void comutaMarcaj_data()
    {
        // The old ending is stripped first, then the pressed marker is added unless it was the one
        // already there. "Elev .." with the repeating chip becomes "Elev", then "Elev . .".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("apasat");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("full stop goes") << u"Amânat la română."_s << diriginte::kMarcajAmanat << u"Amânat la română ..."_s;
        QTest::newRow("replaces another") << u"Elev .."_s << diriginte::kMarcajRepetent << u"Elev . ."_s;
        QTest::newRow("selected one comes off") << u"Elev . ."_s << diriginte::kMarcajRepetent << u"Elev"_s;
        // The marker's leading blank is part of it and stays even when no text stands before it.
        QTest::newRow("on an empty text") << QString() << diriginte::kMarcajTransferat << u" .."_s;
    }
    void comutaMarcaj()
    {
        QFETCH(QString, text);
        QFETCH(QString, apasat);
        QFETCH(QString, rezultat);
        QCOMPARE(diriginte::comutaMarcaj(text, apasat), rezultat);
        // Checks the switch itself: after the press the marker is there exactly when it wasn't
        // before. For "Elev . ." with the repeating chip both sides are false.
        QCOMPARE(diriginte::marcajDin(rezultat) == apasat, diriginte::marcajDin(text) != apasat);
    }

    void marcajeAuTextulLor()
    {
        // The order is checked by position: the postponed marker first, the repeating one last.
        QCOMPARE(diriginte::marcaje().size(), 3);
        QCOMPARE(diriginte::marcaje().at(0).cuvant, u"AMÂNAT"_s);
        QCOMPARE(diriginte::marcaje().at(0).explicatie, u"forțează situația „amânat\", indiferent de note."_s);
        QCOMPARE(diriginte::marcaje().at(2).marcaj, u" . ."_s);
    }

    void corpMentiune_data()
    {
        // The expected value is written as it must stand in the body, without quotes, so the text
        // "7" has to arrive as the number 7.
        QTest::addColumn<QByteArray>("spec");
        QTest::addColumn<QByteArray>("trimis");
        QTest::newRow("text 7") << QByteArray(R"("7")") << QByteArray("7");
        QTest::newRow("integer") << QByteArray("12") << QByteArray("12");
        // A real 0 and a missing id must stay apart: 0 is sent as 0, while a null or unreadable
        // value is sent as null. An int with 0 for "none" could not tell them apart.
        QTest::newRow("zero stays zero") << QByteArray("0") << QByteArray("0");
        QTest::newRow("none is null") << QByteArray("null") << QByteArray("null");
        QTest::newRow("not a number is null") << QByteArray(R"("x")") << QByteArray("null");
    }
    void corpMentiune()
    {
        QFETCH(QByteArray, spec);
        QFETCH(QByteArray, trimis);
        const std::optional<int> id = diriginte::idSpecializare(valoareDiriginte(spec.constData()));
        // Trimming takes the outer blanks and leaves the marker, so "  Scutit .. " is sent as
        // "Scutit ..". The expected id is added to the text as raw JSON.
        QCOMPARE(scris(diriginte::corpMentiune(QJsonValue(4), u"  Scutit .. "_s, id)),
                 uR"({"id_elevi_siiir":4,"mentiuni":"Scutit ..","id_catalog_spec_calif":)"_s + QString::fromLatin1(trimis)
                     + u"}"_s);
    }

    // The picker's first ten, the note with the count only for an empty search.
    void specializariAfisate()
    {
        QList<QJsonObject> toate;
        // Odd numbers are named "Științe" and even ones "Filologie", which gives a known set of
        // matches for each search below.
        for (int i = 1; i <= 25; ++i)
            toate.append(QJsonObject{{u"id"_s, i}, {u"nume"_s, QString((i % 2 ? u"Științe "_s : u"Filologie "_s) + QString::number(i))}});
        diriginte::ListaSpecializari afisate = diriginte::specializariAfisate(toate, {});
        QCOMPARE(afisate.randuri.size(), 10);
        QCOMPARE(afisate.randuri.first().value(u"id"_s).toInt(), 1);
        QVERIFY(afisate.notaPrimele);
        // The search ignores case and matches part of the name. Among the even numbers just those
        // from 10 to 18 follow "Filologie " with a 1.
        afisate = diriginte::specializariAfisate(toate, u"FILOLOGIE 1"_s);
        QCOMPARE(afisate.randuri.size(), 5);   // 10, 12, 14, 16, 18
        QVERIFY(!afisate.notaPrimele);
        // No folding of diacritics: "Stiinte" finds none of "Științe".
        QVERIFY(diriginte::specializariAfisate(toate, u"Stiinte"_s).randuri.isEmpty());
        // With exactly ten entries nothing is cut off, so the note is absent even for an empty
        // search.
        QVERIFY(!diriginte::specializariAfisate(toate.mid(0, 10), {}).notaPrimele);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file has to be
// included after the class, because Q_OBJECT is used in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TstDiriginteReguli)
#include "tst_diriginte_reguli.moc"
