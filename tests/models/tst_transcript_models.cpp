/*
 * Checks the school transcript records: how a level is chosen, which class columns it has, how
 * rows and the master record read loosely typed JSON, what the rows send back, and how averages
 * are computed. The level runs through nearly all of it, because it decides which keys are read
 * and written and which average columns a discipline holds. The small tests build single rows or
 * fill a DocumentComplet by hand; the later ones read a whole document, where the level named in
 * the JSON governs the rows under it. Missing values are expected to stay missing, not turn into
 * zeros that would pull an average down.
 */
#include "models/transcript_models.h"
#include "support/json_fixture.h"
#include "platform/system/app_error.h"

#include <QStandardPaths>
#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// Builds a discipline row with one average, under the given column. Going through fromJson means
// the value passes the real conversion and lands in a column only if the level has it.
RandDisciplina rand(NivelFM nivel, const QString &coloana, const QJsonValue &valoare)
{
    QJsonObject o;
    o.insert(u"disciplina"_s, u"X"_s);
    o.insert(coloana, valoare);
    return RandDisciplina::fromJson(o, nivel);
}

} // namespace

class TestTranscriptModels : public QObject
{
    Q_OBJECT

private slots:
    // Has to come before any code asks for a path: from here on QStandardPaths answers with test
    // directories.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void nivelDinText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nivel");
        QTest::newRow("primar") << u"primar"_s << int(NivelFM::primar);
        QTest::newRow("lic") << u"lic"_s << int(NivelFM::lic);
        // The level is stored in the table as an int and turned back into a NivelFM by the test
        // that needs one.
        QTest::newRow("combinat") << u"combinat"_s << int(NivelFM::combinat);
        QTest::newRow("gim") << u"gim"_s << int(NivelFM::gim);
        // This gives gim only because gim is the fallback for unknown text. Matching is
        // case-sensitive, as the next row shows: "LIC" also ends as gim and not as lic.
        QTest::newRow("GIM in capitals") << u"GIM"_s << int(NivelFM::gim);
        QTest::newRow("LIC in capitals") << u"LIC"_s << int(NivelFM::gim);
        QTest::newRow("missing") << QString() << int(NivelFM::gim);
    }
    void nivelDinText()
    {
        QFETCH(QString, text);
        QFETCH(int, nivel);
        QCOMPARE(int(NivelFM::dinText(text)), nivel);
    }

    // The flag for class XIII changes only the lic level. The rows for the other levels give their
    // usual classes whichever way it is set.
    void coloaneCuXIII_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("cuXIII");
        QTest::addColumn<QStringList>("clase");
        QTest::addColumn<QString>("ultimaColoana");
        QTest::addColumn<QString>("subtitlu");
        QTest::newRow("lic with XIII") << int(NivelFM::lic) << true
                                       << QStringList{u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s, u"XIII"_s}
                                       << u"13_media_numeric"_s << u"pentru clasele IX-XIII"_s;
        QTest::newRow("lic without XIII") << int(NivelFM::lic) << false
                                          << QStringList{u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s} << u"12_media_numeric"_s
                                          << u"pentru clasele IX-XII"_s;
        QTest::newRow("gim ignores the flag") << int(NivelFM::gim) << false
                                              << QStringList{u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s}
                                              << u"8_media_numeric"_s << u"pentru clasele V-VIII"_s;
        // The list has five classes, CP first, while the subtitle still says I-IV. The last
        // average column is 4_media, without the "_numeric" ending that the gim and lic columns
        // have.
        QTest::newRow("primar starts at CP") << int(NivelFM::primar) << false
                                             << QStringList{u"CP"_s, u"I"_s, u"II"_s, u"III"_s, u"IV"_s}
                                             << u"4_media"_s << u"pentru clasele I-IV"_s;
        QTest::newRow("combinat has no CP")
            << int(NivelFM::combinat) << true
            << QStringList{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s, u"VIII"_s}
            << u"8_media_numeric"_s << u"pentru clasele I-VIII"_s;
    }
    void coloaneCuXIII()
    {
        QFETCH(int, nivel);
        QFETCH(bool, cuXIII);
        QFETCH(QStringList, clase);
        QFETCH(QString, ultimaColoana);
        QFETCH(QString, subtitlu);
        const NivelFM n(static_cast<NivelFM::Valoare>(nivel));
        QCOMPARE(n.coloaneClaseCu(cuXIII), clase);
        // Class headings and average columns are two separate lists that must stay equally long,
        // or a heading would have no column of its own. For lic with the flag both have 5 entries,
        // without it 4.
        QCOMPARE(n.coloaneMediiBDCu(cuXIII).size(), clase.size());
        QCOMPARE(n.coloaneMediiBDCu(cuXIII).last(), ultimaColoana);
        QCOMPARE(n.subtitluCu(cuXIII), subtitlu);
    }

    void textRule_data()
    {
        QTest::addColumn<QJsonValue>("value");
        // An optional cannot be told from an empty text in a plain QString column, so a marker
        // that no row uses as input stands for no value.
        QTest::addColumn<QString>("expected"); // "<none>" for none
        QTest::newRow("trimmed") << QJsonValue(u"  Iași "_s) << u"Iași"_s;
        QTest::newRow("number") << QJsonValue(12) << u"12"_s;
        // Some texts count as missing: the word NULL, the all-zero dates below and a text of
        // blanks. None of them may reach the field as ordinary text.
        QTest::newRow("null text in capitals") << QJsonValue(u"NULL"_s) << u"<none>"_s;
        QTest::newRow("zero date") << QJsonValue(u"0000-00-00"_s) << u"<none>"_s;
        QTest::newRow("zero date and time") << QJsonValue(u"0000-00-00 00:00:00"_s) << u"<none>"_s;
        QTest::newRow("blanks") << QJsonValue(u"   "_s) << u"<none>"_s;
        QTest::newRow("json null") << QJsonValue(QJsonValue::Null) << u"<none>"_s;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << u"<none>"_s;
    }
    void textRule()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QJsonObject o;
        // An Undefined value stands for a key that is not there, so nothing is inserted. JSON null
        // is inserted and has to give the same result.
        if (!value.isUndefined())
            o.insert(u"tata"_s, value);
        const DocumentMaster m = DocumentMaster::fromJson(o, NivelFM::gim);
        QCOMPARE(m.tata.value_or(u"<none>"_s), expected);
    }

    void intRule_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("ordine"); // -1 for none
        QTest::newRow("json number") << QJsonValue(12) << 12;
        QTest::newRow("text") << QJsonValue(u"12"_s) << 12;
        // Unreadable text gives no value here, not 0, so an order number that cannot be read stays
        // distinct from a real one.
        QTest::newRow("fraction text") << QJsonValue(u"12.5"_s) << -1;
        QTest::newRow("word") << QJsonValue(u"doi"_s) << -1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1;
    }
    void intRule()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, ordine);
        QJsonObject o;
        o.insert(u"ordine"_s, value);
        QCOMPARE(RandPag1::fromJson(o, NivelFM::lic).ordine.value_or(-1), ordine);
    }

    void masterIdFallback()
    {
        // combinat has a header key of its own; a missing one falls back to "_id".
        QCOMPARE(DocumentMaster::fromJson(obj(R"({"_id": 7})"), NivelFM::combinat).id, 7);
        // The level's own key wins over "_id" when both are present, and its text "3" is
        // converted.
        QCOMPARE(DocumentMaster::fromJson(obj(R"({"id_gim": "3", "_id": 7})"), NivelFM::combinat).id, 3);
        // A present but unreadable value gives 0 and does not fall back.
        QCOMPARE(DocumentMaster::fromJson(obj(R"({"id_catalog_documente_elev": "x", "_id": 7})"), NivelFM::gim).id,
                 0);
        // A 13-digit CNP does not fit an int.
        QCOMPARE(DocumentMaster::fromJson(obj(R"({"cnp": "5090603401118"})"), NivelFM::gim).cnp, 5090603401118LL);
    }

    // The CNP is read as a whole integer or 0: a CNP written in groups is no integer.
    void cnpInGrupe_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("cnp");
        QTest::newRow("surrounding blanks") << u"{\"cnp\": \" 5090603401118 \"}"_s << 5090603401118LL;
        // Blanks are dropped only around the number. Those inside are not removed to join the
        // groups, so the result is 0.
        QTest::newRow("blanks") << u"{\"cnp\": \"5 090603 401118\"}"_s << 0LL;
        QTest::newRow("hyphens") << u"{\"cnp\": \"5-090603-401118\"}"_s << 0LL;
        QTest::newRow("number") << u"{\"cnp\": 5090603401118}"_s << 5090603401118LL;
        QTest::newRow("no digit") << u"{\"cnp\": \" - \"}"_s << 0LL;
        QTest::newRow("absent") << u"{}"_s << 0LL;
    }
    void cnpInGrupe()
    {
        QFETCH(QString, json);
        QFETCH(qint64, cnp);
        // The bytes made by toUtf8 live until the end of this statement, long enough for obj to
        // read through the pointer.
        const QJsonObject j = obj(json.toUtf8().constData());
        // The same table goes through all three records that carry a CNP, so they must agree on
        // what is readable.
        QCOMPARE(DocumentMaster::fromJson(j, NivelFM::gim).cnp, cnp);
        QCOMPARE(RandPag1::fromJson(j, NivelFM::gim).cnp, cnp);
        QCOMPARE(RandDisciplina::fromJson(j, NivelFM::gim).cnp, cnp);
    }

    void diferenteKeyPerLevel()
    {
        // Both spellings are present with different values, so reading the wrong key gives the
        // wrong text instead of nothing. The gim level uses "direfente", the other three
        // "diferente".
        const QJsonObject o = obj(R"({"direfente": "gim", "diferente": "alte"})");
        QCOMPARE(RandDisciplina::fromJson(o, NivelFM::gim).diferente.value_or(QString()), u"gim"_s);
        for (NivelFM n : {NivelFM::primar, NivelFM::lic, NivelFM::combinat})
            QCOMPARE(RandDisciplina::fromJson(o, n).diferente.value_or(QString()), u"alte"_s);
        RandDisciplina r = RandDisciplina::fromJson(o, NivelFM::gim);
        // Writing must use the same key as reading. For gim the payload holds "direfente" and has
        // no "diferente" entry at all.
        QVERIFY(r.toUpdatePayload(NivelFM::gim).value(u"direfente"_s));
        QVERIFY(!r.toUpdatePayload(NivelFM::gim).value(u"diferente"_s));
    }

    void mediiHoldEveryColumn()
    {
        const RandDisciplina r = RandDisciplina::fromJson(obj(R"({"9_media_numeric": "9", "5_media_numeric": "7"})"),
                                                          NivelFM::lic);
        // There is one entry for each column of the level, whether or not it was sent: lic has
        // five, from 9 to 13, although the JSON holds only one of them.
        QCOMPARE(r.medii.size(), 5);
        QCOMPARE(r.medii.first().first, u"9_media_numeric"_s);
        QCOMPARE(medieDin(r.medii, u"9_media_numeric"_s).value_or(QString()), u"9"_s);
        // No value can mean two things: this column exists but was left empty, while the one on
        // the next line does not belong to the level, so the "7" sent for it was dropped.
        QVERIFY(!medieDin(r.medii, u"13_media_numeric"_s).has_value());
        QVERIFY(!medieDin(r.medii, u"5_media_numeric"_s).has_value()); // not a column of lic
    }

    // The rows' maps keep the server's key order: "id" (only of a stored row) first, then the
    // fields; a discipline's averages in the level's column order (10 after 9), its
    // differences last; a missing value goes as null.
    void payloadKeysInOrder()
    {
        RandPag1 nou;
        nou.unitatea = u"Scoala 1"_s;
        // The row was never stored, so there is no "id" key, and fields that are not set are still
        // written, as null.
        QCOMPARE(nou.toUpdatePayload().scrie(),
                 QByteArray(R"({"ordine":null,"unitatea":"Scoala 1","matricol":null,"anul_forma":null,)"
                            R"("anul_scolar":null,"observatii":null})"));
        RandPag1 vechi;
        vechi.id = 17;
        QCOMPARE(vechi.toUpdatePayload().keys().first(), u"id"_s);
        QCOMPARE(vechi.toUpdatePayload().value(u"id"_s)->toJsonValue().toInt(), 17);
        // The key must be there with a null value; reading through the result of value() relies on
        // that.
        QVERIFY(vechi.toUpdatePayload().value(u"ordine"_s)->toJsonValue().isNull());

        // The id comes from a key specific to lic. The input gives 10 before 9, and QJsonObject
        // would sort them that way too, so the right order can only come from the level's own list
        // of columns.
        RandDisciplina d = RandDisciplina::fromJson(
            obj(R"({"id_catalog_documente_elev_fm_lic": 4, "ordine": 2, "disciplina": "Română", "10_media_numeric": "8",)"
                R"( "9_media_numeric": "9", "diferente": "x"})"),
            NivelFM::lic);
        QCOMPARE(d.toUpdatePayload(NivelFM::lic).keys(),
                 (QStringList{u"id"_s, u"ordine"_s, u"disciplina"_s, u"9_media_numeric"_s, u"10_media_numeric"_s,
                              u"11_media_numeric"_s, u"12_media_numeric"_s, u"13_media_numeric"_s, u"diferente"_s}));
        // An id of 0 marks a row that is not stored: "id" disappears and "ordine" becomes the
        // first key.
        d.id = 0;
        QCOMPARE(d.toUpdatePayload(NivelFM::lic).keys().first(), u"ordine"_s);
    }

    void payloadId()
    {
        RandPag1 vechi;
        vechi.id = 17;
        // copyWith replaces only the fields named. The id has to survive, because toUpdatePayload
        // writes "id" only for a stored row, and a copy that lost it would look like a new one.
        const RandPag1 schimbat = vechi.copyWith({.ordine = 3, .anulScolar = u"2024-2025"_s});
        QCOMPARE(schimbat.id, 17);
        QCOMPARE(schimbat.ordine.value_or(0), 3);
        QCOMPARE(schimbat.anulScolar.value_or(QString()), u"2024-2025"_s);
    }

    void mediaGeneralaPeClasa()
    {
        DocumentComplet d;
        d.nivel = NivelFM::gim;
        // A decimal comma is accepted, and entries without a number are left out of the count as
        // well as the sum: (9.5 + 8) / 2 = 8.75. Counted as zeros, the same five rows would give
        // 17.5 / 5 = 3.5.
        for (const QJsonValue &v : {QJsonValue(u"9,50"_s), QJsonValue(u"-"_s), QJsonValue(u""_s),
                                    QJsonValue(QJsonValue::Null), QJsonValue(8)})
            d.discipline.append(rand(NivelFM::gim, u"7_media_numeric"_s, v));
        QCOMPARE(d.mediaGeneralaPeClasa(u"7_media_numeric"_s).value_or(-1), 8.75);

        // A 0 is no average either, so no entry is left to count. The result is then no value,
        // which also avoids dividing by zero.
        d.discipline = {rand(NivelFM::gim, u"6_media_numeric"_s, u"-"_s), rand(NivelFM::gim, u"6_media_numeric"_s, 0)};
        QVERIFY(!d.mediaGeneralaPeClasa(u"6_media_numeric"_s));

        DocumentComplet c;
        c.nivel = NivelFM::combinat;
        // At the combined level 3_media holds a 9 and still gets no mean, while 5_media_numeric
        // does. The first row has nothing in that column, so it is skipped and the mean is 9 / 1.
        c.discipline = {rand(NivelFM::combinat, u"3_media"_s, 9), rand(NivelFM::combinat, u"5_media_numeric"_s, 9)};
        QVERIFY(!c.mediaGeneralaPeClasa(u"3_media"_s));
        QCOMPARE(c.mediaGeneralaPeClasa(u"5_media_numeric"_s).value_or(-1), 9.0);

        DocumentComplet p;
        p.nivel = NivelFM::primar;
        p.discipline = {rand(NivelFM::primar, u"1_media"_s, 9)};
        // The primary level has no such column, and the next line shows that its marks give no
        // average over the years either.
        QVERIFY(!p.mediaGeneralaPeClasa(u"5_media_numeric"_s));
        QVERIFY(!p.mediaGeneralaAniStudii(true));
    }

    void mediaGeneralaAniStudii()
    {
        DocumentComplet d;
        d.nivel = NivelFM::lic;
        // One mark for each of four classes, with none for XI.
        const QList<std::pair<QString, int>> medii{{u"9_media_numeric"_s, 9},
                                                   {u"10_media_numeric"_s, 8},
                                                   {u"12_media_numeric"_s, 7},
                                                   {u"13_media_numeric"_s, 10}};
        for (const auto &[c, v] : medii)
            d.discipline.append(rand(NivelFM::lic, c, v));
        // With class XIII the mean is (9 + 8 + 7 + 10) / 4 = 8.5; without it, (9 + 8 + 7) / 3 =
        // 8.0. The empty class XI is not counted in either, or the divisors would be 5 and 4.
        QCOMPARE(d.mediaGeneralaAniStudii(true).value_or(-1), 8.5);
        QCOMPARE(d.mediaGeneralaAniStudii(false).value_or(-1), 8.0);
    }

    void documentRead()
    {
        // Two of the three reference averages are meant to be skipped without an error: "x" is not
        // a class number, and "10" holds a number where an object is needed.
        const QJsonObject o = obj(R"({"nivel": "lic", "master": {"cnp": 6140212400453},
            "pag1": [{"ordine": "2", "id_catalog_documente_elev_fm_pag1_lic": 4}],
            "discipline": [{"disciplina": "Matematică", "13_media_numeric": "9,25"}],
            "medii_ref": {"9": {"media": "8,5", "status": "PROMOVAT 8.50"}, "x": {"media": 1}, "10": 5}})");
        const DocumentComplet d = DocumentComplet::fromJson(o);
        QCOMPARE(int(d.nivel), int(NivelFM::lic));
        QCOMPARE(d.master.cnp, 6140212400453LL);
        QCOMPARE(d.pag1.size(), 1);
        // The row's id sits under a key specific to lic, so this also shows that the document's
        // level was passed on to its rows.
        QCOMPARE(d.pag1[0].id, 4);
        QCOMPARE(d.discipline.size(), 1);
        QCOMPARE(d.mediiRef.size(), size_t(1));
        // The text key "9" has become the integer 9, and the media text "8,5" with its comma has
        // become 8.5.
        QCOMPARE(d.mediiRef.at(9).media, 8.5);
        QCOMPARE(d.mediiRef.at(9).status, u"PROMOVAT 8.50"_s);
        // An empty master object is enough for a document; the reference averages may be missing.
        QVERIFY(DocumentComplet::fromJson(obj(R"({"master": {}})")).mediiRef.empty());
    }

    // The master must be present and be an object. The lists may be missing, but one that is
    // present must be a list, and its entries must be objects.
    void documentReadFailures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("no master") << u"{}"_s;
        QTest::newRow("master a list") << u"{\"master\": []}"_s;
        QTest::newRow("pag1 not a list") << u"{\"master\": {}, \"pag1\": {}}"_s;
        QTest::newRow("discipline holds a number") << u"{\"master\": {}, \"discipline\": [1]}"_s;
    }
    void documentReadFailures()
    {
        QFETCH(QString, json);
        // The check catches by reference, so an exception type derived from AppError passes as
        // well.
        QVERIFY_THROWS_EXCEPTION(AppError, DocumentComplet::fromJson(obj(json.toUtf8().constData())));
    }

    void mediaReferinta()
    {
        QCOMPARE(MediaReferinta::fromJson(obj(R"({"media": "9,25"})")).media, 9.25);
        // Here unreadable text gives 0.0, because media is a plain number and cannot be left
        // without a value.
        QCOMPARE(MediaReferinta::fromJson(obj(R"({"media": "nu"})")).media, 0.0);
        // The status keeps its surrounding blanks, unlike the texts of the master record, which
        // are trimmed.
        QCOMPARE(MediaReferinta::fromJson(obj(R"({"status": " PROMOVAT "})")).status, u" PROMOVAT "_s);
    }
};

// The guiless form creates only a QCoreApplication, so the test needs no display. The moc include
// below has to follow the class it describes.
QTEST_GUILESS_MAIN(TestTranscriptModels)
#include "tst_transcript_models.moc"
