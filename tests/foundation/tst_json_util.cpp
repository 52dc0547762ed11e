/*
 * Checks how the json helpers turn loosely typed reply values into typed ones. The strict readers,
 * object and records, throw ApiRaspunsInvalid when a value is of the wrong kind, while real,
 * looseObjects and asObjects answer with none, an empty list or an empty object. The row reader
 * CampuriRand is held against the QJsonObject it wraps, so the expected value comes from Qt's own
 * lookup. NumeCitit at the end of the class is the record type that the records test reads into.
 */
#include "foundation/json_util.h"

#include "foundation/api_errors.h"
#include "foundation/json_camp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The shared real reader that the reports, the staff allocation, the contracts' records and
// the satisfaction workbook read their figures with; the reply readers of maps and lists
// that the operations and records share.
class TstJsonUtil final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void real_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<std::optional<double>>("asteptat");
        QTest::newRow("number") << QJsonValue(12.5) << std::optional<double>(12.5);
        QTest::newRow("whole number") << QJsonValue(7) << std::optional<double>(7);
        // Blanks around the digits are ignored, so " 3.25 " reads as 3.25.
        QTest::newRow("text with blanks") << QJsonValue(u" 3.25 "_s) << std::optional<double>(3.25);
        QTest::newRow("negative text") << QJsonValue(u"-4"_s) << std::optional<double>(-4);
        QTest::newRow("exponent text") << QJsonValue(u"1e3"_s) << std::optional<double>(1000);
        QTest::newRow("comma is not a point") << QJsonValue(u"2,5"_s) << std::optional<double>();
        QTest::newRow("empty text") << QJsonValue(u""_s) << std::optional<double>();
        QTest::newRow("words") << QJsonValue(u"abc"_s) << std::optional<double>();
        QTest::newRow("infinite text") << QJsonValue(u"inf"_s) << std::optional<double>();
        QTest::newRow("nan text") << QJsonValue(u"nan"_s) << std::optional<double>();
        QTest::newRow("true") << QJsonValue(true) << std::optional<double>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<double>();
        // Undefined is what QJsonObject::value returns for an absent key, so this row stands for a
        // missing field.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<double>();
        // A list of one number is not unwrapped to that number.
        QTest::newRow("list of a number") << QJsonValue(QJsonArray{5}) << std::optional<double>();
        QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << std::optional<double>();
    }
    void real()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(std::optional<double>, asteptat);
        QCOMPARE(json::real(valoare), asteptat);
    }

    // Only null and missing are no text: an empty text, a zero and false are values a record keeps.
    void optionalText_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<std::optional<QString>>("asteptat");
        QTest::newRow("text") << QJsonValue(u"Ion"_s) << std::optional<QString>(u"Ion"_s);
        // QString() and an empty text compare equal, so what this row really checks is that the
        // optional holds a value at all, unlike the null row.
        QTest::newRow("empty text") << QJsonValue(u""_s) << std::optional<QString>(QString());
        QTest::newRow("number") << QJsonValue(12.5) << std::optional<QString>(u"12.5"_s);
        QTest::newRow("zero") << QJsonValue(0) << std::optional<QString>(u"0"_s);
        QTest::newRow("false") << QJsonValue(false) << std::optional<QString>(u"false"_s);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<QString>();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<QString>();
    }
    void optionalText()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(std::optional<QString>, asteptat);
        QCOMPARE(json::optionalText(valoare), asteptat);
        // A QJsonObject cannot hold an undefined member, so the missing row is tested with an
        // object that lacks the key. The overload taking a record and a key must agree with the
        // one taking the value.
        const QJsonObject rand = valoare.isUndefined() ? QJsonObject() : QJsonObject{{u"cheie"_s, valoare}};
        QCOMPARE(json::optionalText(rand, u"cheie"), asteptat);
    }

    // Missing and null read as empty; another kind is malformed, with the key in the message.
    void object_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QJsonObject>("asteptat");
        QTest::addColumn<QString>("eroare");
        const QJsonObject harta{{u"a"_s, 1}};
        // An empty eroare means the row must be read; a filled one is the exact message expected,
        // and asteptat then goes unused.
        QTest::newRow("object") << QJsonValue(harta) << harta << QString();
        QTest::newRow("empty object") << QJsonValue(QJsonObject{}) << QJsonObject{} << QString();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonObject{} << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonObject{} << QString();
        QTest::newRow("list") << QJsonValue(QJsonArray{harta}) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
        // Text that looks like JSON is not parsed: "{}" as a string is still the wrong kind.
        QTest::newRow("text") << QJsonValue(u"{}"_s) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
        QTest::newRow("false") << QJsonValue(false) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
    }
    void object()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QJsonObject, asteptat);
        QFETCH(QString, eroare);
        // Both outcomes are checked in one block. If a row that should fail is read, QVERIFY2
        // stops it; if a row that should be read throws, its message is compared with an empty
        // eroare and fails there.
        try {
            const QJsonObject citit = json::object(valoare, u"elev"_s);
            QVERIFY2(eroare.isEmpty(), "a malformed value was read");
            QCOMPARE(citit, asteptat);
        } catch (const ApiRaspunsInvalid &e) {
            QCOMPARE(QString::fromUtf8(e.what()), eroare);
        }
    }

    // Each element through the record's reader, in order; a list with one element of another
    // kind fails whole rather than dropping it.
    void records()
    {
        const QJsonArray lista{QJsonObject{{u"n"_s, u"Ana"_s}}, QJsonObject{{u"n"_s, u"Ion"_s}}};
        // The template argument supplies the reader: each element goes through
        // NumeCitit::fromJson.
        QList<NumeCitit> citite = json::records<NumeCitit>(lista, u"elevi"_s);
        QCOMPARE(citite.size(), 2);
        QCOMPARE(citite.at(0).nume, u"Ana"_s);
        QCOMPARE(citite.at(1).nume, u"Ion"_s);
        QVERIFY(json::records<NumeCitit>(QJsonValue(QJsonValue::Null), u"elevi"_s).isEmpty());
        QVERIFY(json::records<NumeCitit>(QJsonValue(QJsonValue::Undefined), u"elevi"_s).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, json::records<NumeCitit>(QJsonValue(u"x"_s), u"elevi"_s));
        // Two good objects followed by a text: the call must throw, not return the first two.
        QJsonArray cuText = lista;
        cuText.append(u"Dan"_s);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, json::records<NumeCitit>(cuText, u"elevi"_s));
    }

    // The lenient reader keeps the objects and their order, and reads no list as none.
    void looseObjects()
    {
        const QJsonObject a{{u"a"_s, 1}};
        const QJsonObject b{{u"b"_s, 2}};
        // Of six elements two remain. The last one is a list holding an object, and it is dropped
        // whole, not searched for objects inside.
        QCOMPARE(json::looseObjects(QJsonArray{a, 3, u"x"_s, QJsonValue(QJsonValue::Null), b, QJsonArray{a}}),
                 (QList<QJsonObject>{a, b}));
        // A lone object is not taken as a list of one.
        QVERIFY(json::looseObjects(QJsonValue(a)).isEmpty());
        QVERIFY(json::looseObjects(QJsonValue(u"[{}]"_s)).isEmpty());
        QVERIFY(json::looseObjects(QJsonValue(QJsonValue::Undefined)).isEmpty());
    }

    // One object per element, so that positions stay those of the list.
    void asObjects()
    {
        const QJsonObject a{{u"a"_s, 1}};
        // The 3 becomes an empty object at index 1, so the second a stays at index 2. looseObjects
        // would move it to index 1.
        QCOMPARE(json::asObjects(QJsonArray{a, 3, a}), (QList<QJsonObject>{a, QJsonObject{}, a}));
        QVERIFY(json::asObjects(QJsonValue(a)).isEmpty());
        QVERIFY(json::asObjects(QJsonValue(QJsonValue::Null)).isEmpty());
    }

    // The rows' reader gives what the record itself gives, for every kind a reply holds.
    void rowReaderReadsAsTheRecordDoes_data()
    {
        QTest::addColumn<QString>("cheie");
        // "lipsa" is absent from the record below, so it covers the missing key; the other names
        // each stand for one kind of value.
        for (const char *cheie : {"text", "gol", "intreg", "real", "mare", "da", "nul", "obiect", "lipsa"})
            QTest::newRow(cheie) << QString::fromUtf8(cheie);
    }
    void rowReaderReadsAsTheRecordDoes()
    {
        QFETCH(QString, cheie);
        // "mare" is 2^53 + 1, which a double cannot hold exactly: it would round to
        // 9007199254740992. It shows whether the row reader keeps large integers whole.
        const QJsonObject inregistrare = QJsonDocument::fromJson(
            R"({"text":"Ștefan cel Mare","gol":"","intreg":12,"real":12.5,"mare":9007199254740993,"da":true,)"
            R"("nul":null,"obiect":{"a":1}})").object();
        const json::CampuriRand campuri(inregistrare);
        // QLatin1StringView does not own its characters, so the bytes need a named variable that
        // outlives every call made with the view.
        const QByteArray latin1 = cheie.toLatin1();
        const QJsonValue asteptat = inregistrare.value(cheie);
        const QJsonValue citit = campuri.valoare(QLatin1StringView(latin1));
        QCOMPARE(citit.type(), asteptat.type());
        QCOMPARE(citit, asteptat);
        // type() reports Double for integers and reals alike; the variant tells them apart, so 12
        // and 12.5 are checked for their stored form too.
        QCOMPARE(citit.toVariant(), asteptat.toVariant());
        QCOMPARE(campuri.text(QLatin1StringView(latin1)), json::textForm(asteptat));
        // sir gives the text of a string member and an empty string for other kinds, whereas text
        // gives a number or a flag its text form.
        QCOMPARE(campuri.sir(QLatin1StringView(latin1)), asteptat.isString() ? asteptat.toString() : QString());
    }

    // The reader remembers where the last record had each key, by the key's name or through
    // a list's set of keys: records of other shapes after one another (a key missing, moved by
    // keys before it, or another key at its place) still read as each record itself gives them.
    void rowReaderFollowsRecordsOfOtherShapes()
    {
        // QJsonObject orders its members by key, so "data" sits at index 1, then 0, then 3. The
        // fourth record has "dat" at index 3, where "data" has just been, so a remembered place
        // must be checked against the key. The empty record leaves any remembered place past the
        // end.
        const QList<QByteArray> inregistrari{
            R"({"a":1,"data":"2026-12-01","suma":5})",
            R"({"data":"2026-12-02","suma":6})",
            R"({"a":1,"b":2,"c":3,"data":"2026-12-03","suma":7})",
            R"({"a":1,"b":2,"c":3,"dat":"x","suma":8})",
            R"({"data":"2026-12-05"})",
            R"({})",
            R"({"a":1,"data":9,"suma":"10"})",
        };
        const std::initializer_list<QLatin1StringView> citite{"data"_L1, "suma"_L1, "c"_L1, "dat"_L1};
        // One key set serves every record below, so what it remembers carries over from one to the
        // next. Its indexes follow the order of citite, which is why i is counted along with
        // cheie.
        const json::CheiRand chei(citite);
        // In the second round the first record is read with the places left by the last one, a
        // sequence the first round cannot produce.
        for (int tura = 0; tura < 2; ++tura) {
            for (const QByteArray &json : inregistrari) {
                const QJsonObject inregistrare = QJsonDocument::fromJson(json).object();
                const json::CampuriRand campuri(inregistrare);
                qsizetype i = 0;
                for (const QLatin1StringView cheie : citite) {
                    // The records run in loops and not as data rows, so the message has to name
                    // the record and key that failed.
                    const QString mesaj = QString::fromLatin1(json) + u" / "_s + cheie;
                    const QJsonValue asteptat = inregistrare.value(cheie);
                    QVERIFY2(campuri.valoare(cheie) == asteptat, qPrintable(mesaj));
                    QVERIFY2(campuri.valoare(cheie).type() == asteptat.type(), qPrintable(mesaj));
                    QVERIFY2(campuri.text(cheie) == json::textForm(asteptat), qPrintable(mesaj));
                    // membru is empty for an absent key, so the checks on its value test !membru
                    // first. What it returns refers into inregistrare and must be used while that
                    // record lives.
                    const std::optional<QJsonValueConstRef> membru = campuri.membru(chei, i);
                    QVERIFY2(membru.has_value() == inregistrare.contains(cheie), qPrintable(mesaj));
                    QVERIFY2(!membru || QJsonValue(*membru) == asteptat, qPrintable(mesaj));
                    QVERIFY2(!membru || membru->type() == asteptat.type(), qPrintable(mesaj));
                    QVERIFY2(campuri.text(chei, i) == json::textForm(asteptat), qPrintable(mesaj));
                    QVERIFY2(campuri.valoare(chei, i) == asteptat, qPrintable(mesaj));
                    QVERIFY2(campuri.valoare(chei, i).type() == asteptat.type(), qPrintable(mesaj));
                    QVERIFY2(campuri.sir(chei, i) == campuri.sir(cheie), qPrintable(mesaj));
                    QCOMPARE(chei.nume(i), cheie);
                    ++i;
                }
            }
        }
    }

private:
    // The least a type needs to be read by json::records here: a static fromJson that takes the
    // element's object.
    struct NumeCitit
    {
        QString nume;
        static NumeCitit fromJson(const QJsonObject &o) { return {json::text(o, u"n")}; }
    };
};

QTEST_MAIN(TstJsonUtil)
#include "tst_json_util.moc"
