/*
 * Checks how the forum records turn loosely typed JSON into C++ fields. Most tests are data
 * driven: a slot ending in _data fills a table, and Qt Test then runs the slot of the same name
 * once per row. That slot builds an object from the row, passes it to a record's fromJson and
 * compares a field, or expects ApiRaspunsInvalid when a text key holds another kind of value. The
 * last two pairs skip JSON and set one field directly, to check what is derived from it. Apart
 * from the path setting made first in initTestCase, the tests share no state.
 */
#include "foundation/api_errors.h"
#include "models/forum_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Malformed text gives a null document, whose object() is empty. A typo in a test's JSON therefore
// shows up as missing keys and default values, not as a parse error.
QJsonObject jsonForum(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// `{"<key>": <value>}`; an empty value leaves the key out.
QJsonObject cuCheieForum(const char *key, const QByteArray &value)
{
    // The value is pasted in as raw JSON, so the quotes inside a row decide its kind: 57 gives
    // {"id_tema":57}, a number, while "57" with its quotes gives a text.
    return value.isEmpty() ? QJsonObject{} : jsonForum("{\"" + QByteArray(key) + "\":" + value + "}");
}

} // namespace

// The forum's records: integers, flags, texts that must be texts, the alternative keys and
// the derived values.
class TstForumModels final : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots. Test mode makes QStandardPaths answer with
    // separate test directories, so code that asks for a writable location does not get the user's
    // own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void intregi_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("57") << 57;
        QTest::newRow("text") << QByteArray("\"57\"") << 57;
        QTest::newRow("text with blanks and sign") << QByteArray("\" -7 \"") << -7;
        QTest::newRow("text +3") << QByteArray("\"+3\"") << 3;
        // The JSON reader keeps no difference between 57.0 and 57.
        QTest::newRow("number 57.0") << QByteArray("57.0") << 57;
        // A fraction is neither rounded nor cut: 12.5 gives 0, not 12.
        QTest::newRow("number 12.5") << QByteArray("12.5") << 0;
        // Text follows a stricter rule than a number. The number 57.0 is whole and reads as 57,
        // but the decimal point alone makes the text "12.0" unreadable, so it gives 0.
        QTest::newRow("text 12.0") << QByteArray("\"12.0\"") << 0;
        QTest::newRow("letters") << QByteArray("\"abc\"") << 0;
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
        // Whole, but too large for an int: the result is 0, neither clamped to the maximum nor
        // wrapped.
        QTest::newRow("beyond int") << QByteArray("1e20") << 0;
        // The empty array makes cuCheieForum leave the key out. Absent and unreadable values both
        // end as 0, so these fields cannot tell them apart.
        QTest::newRow("absent") << QByteArray() << 0;
    }
    void intregi()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // The same table goes through four records, so a conversion that changes in just one of
        // them fails here.
        QCOMPARE(ForumTema::fromJson(cuCheieForum("id_tema", value)).idTema, expected);
        QCOMPARE(ForumRaspuns::fromJson(cuCheieForum("id_raspuns", value)).idRaspuns, expected);
        QCOMPARE(ForumFisier::fromJson(cuCheieForum("dimensiune", value)).dimensiune, expected);
        QCOMPARE(ForumRaportare::fromJson(cuCheieForum("nr", value)).nr, expected);
    }

    // A flag is set by the number 1 or by true and by nothing else in the table. Unlike the
    // integers above, the text "1" is not converted.
    void flaguri_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        // Being non-zero is not enough; the number must be exactly 1.
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void flaguri()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        QCOMPARE(ForumTema::fromJson(cuCheieForum("fixat", value)).fixat, expected);
        QCOMPARE(ForumTema::fromJson(cuCheieForum("blocat", value)).blocat, expected);
        QCOMPARE(ForumParticipant::fromJson(cuCheieForum("activ", value)).activ, expected);
    }

    // A key that must be text but holds a number or a list fails the whole reply.
    void texteCareNuSuntText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("record");   // 0 category, 1 topic, 2 reply, 3 file, 4 participant
        QTest::newRow("category denumire") << QByteArray(R"({"denumire": 3})") << 0;
        QTest::newRow("category descriere") << QByteArray(R"({"descriere": []})") << 0;
        QTest::newRow("topic titlu") << QByteArray(R"({"titlu": 7})") << 1;
        QTest::newRow("topic nume_clasa") << QByteArray(R"({"nume_clasa": 5})") << 1;
        QTest::newRow("topic autor_tip") << QByteArray(R"({"autor_tip": 1})") << 1;
        // The author's name is already given by autor_nume, yet profesor is still checked. An
        // alternative key of the wrong kind fails the reading even when its value would not be
        // used.
        QTest::newRow("topic profesor") << QByteArray(R"({"autor_nume": "X", "profesor": 2})") << 1;
        QTest::newRow("reply continut") << QByteArray(R"({"continut": {}})") << 2;
        QTest::newRow("reply titlu_tema") << QByteArray(R"({"titlu_tema": 4})") << 2;
        QTest::newRow("file creat_la") << QByteArray(R"({"creat_la": 20240101})") << 3;
        QTest::newRow("file url") << QByteArray(R"({"url_download": true})") << 3;
        QTest::newRow("participant adaugat_la") << QByteArray(R"({"adaugat_la": 1})") << 4;
    }
    void texteCareNuSuntText()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, record);
        const QJsonObject o = jsonForum(json);
        // The default branch takes participant, number 4, and would also take any new number. A
        // record type added to the table needs its own case here, or its rows would be read as
        // participants.
        switch (record) {
        case 0: QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumCategorie::fromJson(o)); break;
        case 1: QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumTema::fromJson(o)); break;
        case 2: QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumRaspuns::fromJson(o)); break;
        case 3: QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumFisier::fromJson(o)); break;
        default: QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumParticipant::fromJson(o)); break;
        }
    }

    // Every field from its own key, whatever else the object holds.
    void temaDinFiecareCheie()
    {
        // The object mixes kinds on purpose: id_clasa is a text and becomes 12, autor_cnp is a
        // number and becomes the text "1234", fixat is 1 and blocat is true. QJsonObject sorts its
        // keys, so the unknown "aa" and "zz" stand before and after the known ones, and neither
        // may disturb them.
        const ForumTema t = ForumTema::fromJson(jsonForum(R"({
            "zz": 1, "id_tema": 7, "id_unit_sc": 11, "anull": 5, "id_clasa": "12", "categorie_denumire": "Teme",
            "titlu": "Titlu", "previzualizare": "Pe scurt", "continut": "Tot", "autor_cnp": 1234,
            "autor_nume": "Pop", "creat_la": "2026-03-01 08:00:00", "fixat": 1, "blocat": true,
            "nr_raspunsuri": 3, "ultimul_raspuns": "2026-03-02 09:00:00", "nume_clasa": "a V-a B",
            "elev_nume": "Ana", "an_scolar": "2025-2026", "nume_unitate": "Școala 1", "nr_raportari_noi": 2,
            "aa": "x"})"));
        // Designated initializers must follow the order in which ForumTema declares its members,
        // so reordering the struct stops this from compiling. Members not named here keep their
        // defaults.
        const ForumTema asteptat{.idTema = 7, .idUnitSc = 11, .anull = 5, .idClasa = 12,
                                 .categorieDenumire = u"Teme"_s, .titlu = u"Titlu"_s, .previzualizare = u"Pe scurt"_s,
                                 .continut = u"Tot"_s, .autorCnp = u"1234"_s, .autorNume = u"Pop"_s,
                                 .creatLa = u"2026-03-01 08:00:00"_s, .fixat = true, .blocat = true, .nrRaspunsuri = 3,
                                 .ultimulRaspuns = u"2026-03-02 09:00:00"_s, .numeClasa = u"a V-a B"_s,
                                 .elevNume = u"Ana"_s, .anScolar = u"2025-2026"_s, .numeUnitate = u"Școala 1"_s,
                                 .nrRaportariNoi = 2};
        QCOMPARE(t, asteptat);
    }

    // With several keys of the wrong kind the error names the one read first.
    void temaNumestePrimaCheieGresita_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("author kind before title") << QByteArray(R"({"titlu": 7, "autor_tip": 1})") << u"autor_tip"_s;
        // In sorted order "categorie" comes before "categorie_denumire", so this row passes only
        // if the error follows the order in which fromJson reads, not the order of the keys in the
        // object.
        QTest::newRow("category after its long name") << QByteArray(R"({"categorie": 1, "categorie_denumire": 2})")
                                                      << u"categorie_denumire"_s;
        // The long name is valid and would win, but the short one is still checked, and before
        // titlu.
        QTest::newRow("category checked beside a long name")
            << QByteArray(R"({"categorie": 1, "categorie_denumire": "Teme", "titlu": 2})") << u"categorie"_s;
        QTest::newRow("creation before school") << QByteArray(R"({"nume_unitate": 1, "creat_la": 2})") << u"creat_la"_s;
    }
    void temaNumestePrimaCheieGresita()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, cheie);
        // A try block is used because the message must be examined, not just the exception type.
        // QFAIL is reached only if fromJson returns normally.
        try {
            ForumTema::fromJson(jsonForum(json));
            QFAIL("read without an error");
        } catch (const ApiRaspunsInvalid &e) {
            // The detail is the key in quotes followed by a fixed ending; for the first row it is
            // "autor_tip" nu este text.
            QCOMPARE(e.detail(), u"\""_s + cheie + u"\" nu este text"_s);
        }
    }

    // A null counts as a missing key, not as a value of the wrong kind, so nothing is thrown. The
    // plain text field ends up empty and the optional ones hold no value.
    void nullInseamnaLipsa()
    {
        const ForumTema t = ForumTema::fromJson(jsonForum(R"({"titlu": null, "nume_clasa": null, "continut": null})"));
        QCOMPARE(t.titlu, QString());
        QVERIFY(!t.numeClasa);
        QVERIFY(!t.continut);
    }

    // Two keys can feed one field. The second is used when the first is missing, as profesor is
    // for autor_nume; when both are present the first wins.
    void cheiAlternative()
    {
        const ForumTema cuProfesor = ForumTema::fromJson(jsonForum(R"({"profesor": "Ionescu", "categorie": "Anunțuri"})"));
        QCOMPARE(cuProfesor.autorNume, u"Ionescu"_s);
        QCOMPARE(cuProfesor.categorieDenumire, u"Anunțuri"_s);
        const ForumTema cuAutor = ForumTema::fromJson(
            jsonForum(R"({"autor_nume": "Pop", "profesor": "Ionescu", "categorie_denumire": "Teme", "categorie": "X"})"));
        QCOMPARE(cuAutor.autorNume, u"Pop"_s);
        QCOMPARE(cuAutor.categorieDenumire, u"Teme"_s);
        QCOMPARE(ForumFisier::fromJson(jsonForum(R"({"nume_fisier": "a.pdf"})")).numeFisier, u"a.pdf"_s);
        QCOMPARE(ForumFisier::fromJson(jsonForum(R"({"nume_original": "b.pdf", "nume_fisier": "x"})")).numeFisier,
                 u"b.pdf"_s);
        // A CNP sent as a number is kept as its text.
        QCOMPARE(ForumRaspuns::fromJson(jsonForum(R"({"autor_cnp": 5081112043216})")).autorCnp, u"5081112043216"_s);
    }

    void implicite()
    {
        const ForumRaspuns r = ForumRaspuns::fromJson({});
        QCOMPARE(r.autorTip, u"elev"_s);
        // List entries are turned into text, so the number 2 becomes "2". The list under
        // raportat_de must not stop the reading.
        const ForumRaportare rp = ForumRaportare::fromJson(jsonForum(R"({"motive": ["a", 2], "raportat_de": ["Ana"]})"));
        // Without a "stare" key the report counts as new and not hidden.
        QVERIFY(rp.esteNoua());
        QVERIFY(!rp.esteAscuns());
        QCOMPARE(rp.motive, (QList<QString>{u"a"_s, u"2"_s}));
        QVERIFY(ForumRaportare::fromJson(jsonForum(R"({"stare": "ascuns"})")).esteAscuns());
        // A lone text is not wrapped into a list of one; anything given for motive here that is
        // not a list fails.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ForumRaportare::fromJson(jsonForum(R"({"motive": "a"})")));
    }

    // This id is optional, so a missing key stays distinct from a 0 that was sent, unlike the
    // plain integers tested above.
    void fisierulRaspunsului()
    {
        QVERIFY(!ForumFisier::fromJson({}).idRaspuns);
        QCOMPARE(ForumFisier::fromJson(jsonForum(R"({"id_raspuns": 0})")).idRaspuns, std::optional<int>(0));
        QCOMPARE(ForumFisier::fromJson(jsonForum(R"({"id_raspuns": "9"})")).idRaspuns, std::optional<int>(9));
    }

    void tipFisier_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("imagine");
        QTest::newRow("png") << u"image/png"_s << false << true;
        QTest::newRow("pdf") << u"application/pdf"_s << true << false;
        // The type is compared with its case, so capitals match neither kind.
        QTest::newRow("PDF in capitals") << u"APPLICATION/PDF"_s << false << false;
        QTest::newRow("other") << u"text/plain"_s << false << false;
    }
    void tipFisier()
    {
        QFETCH(QString, mime);
        ForumFisier f;
        f.mimeType = mime;
        // QTEST compares with the named column of the current row, which is why only the input is
        // fetched.
        QTEST(f.estePdf(), "pdf");
        QTEST(f.esteImagine(), "imagine");
    }

    void dimensiuneText_data()
    {
        QTest::addColumn<int>("octeti");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << u"0 B"_s;
        QTest::newRow("1023") << 1023 << u"1023 B"_s;
        QTest::newRow("1024") << 1024 << u"1.0 KB"_s;
        // The unit is chosen from the byte count before rounding: 1048575 is below 1048576, so it
        // stays in KB, and 1048575 / 1024 = 1023.999 is then rounded to 1024.0.
        QTest::newRow("1048575") << 1048575 << u"1024.0 KB"_s;
        QTest::newRow("1048576") << 1048576 << u"1.0 MB"_s;
        // 1572864 / 1048576 = 1.5; from 1 KB up there is one decimal, with a point.
        QTest::newRow("1572864") << 1572864 << u"1.5 MB"_s;
    }
    void dimensiuneText()
    {
        QFETCH(int, octeti);
        ForumFisier f;
        f.dimensiune = octeti;
        QTEST(f.dimensiuneText(), "text");
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it; without that its meta-object code would be missing at link time.
QTEST_MAIN(TstForumModels)
#include "tst_forum_models.moc"
