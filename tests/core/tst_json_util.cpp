/*
 * Runs the json:: readers over well-formed, absent and wrongly typed values and fixes what each
 * one answers. They differ mainly in how they meet a wrong kind: real gives an empty optional,
 * object and records throw ApiRaspunsInvalid, looseObjects leaves the element out, and asObjects
 * puts an empty object in its place. The slots with a _data partner run once per row, while the
 * others hold their cases inline.
 */
#include "core/json_util.h"

#include "core/api/api_errors.h"

#include <QJsonArray>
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
    // Test mode points QStandardPaths at separate test locations, so a run does not touch the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // An empty optional in the second column means that the value holds no number; it is a
    // different answer from 0, which a caller could mistake for a real figure.
    void real_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<std::optional<double>>("asteptat");
        QTest::newRow("number") << QJsonValue(12.5) << std::optional<double>(12.5);
        QTest::newRow("whole number") << QJsonValue(7) << std::optional<double>(7);
        QTest::newRow("text with blanks") << QJsonValue(u" 3.25 "_s) << std::optional<double>(3.25);
        QTest::newRow("negative text") << QJsonValue(u"-4"_s) << std::optional<double>(-4);
        QTest::newRow("exponent text") << QJsonValue(u"1e3"_s) << std::optional<double>(1000);
        // Text is read with a decimal point whatever the user's locale: "2,5" gives nothing,
        // neither 2.5 nor 2.
        QTest::newRow("comma is not a point") << QJsonValue(u"2,5"_s) << std::optional<double>();
        QTest::newRow("empty text") << QJsonValue(u""_s) << std::optional<double>();
        QTest::newRow("words") << QJsonValue(u"abc"_s) << std::optional<double>();
        QTest::newRow("infinite text") << QJsonValue(u"inf"_s) << std::optional<double>();
        QTest::newRow("nan text") << QJsonValue(u"nan"_s) << std::optional<double>();
        // A QVariant conversion would turn true into 1; here a boolean is not a figure.
        QTest::newRow("true") << QJsonValue(true) << std::optional<double>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<double>();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<double>();
        // A list is not unwrapped, even when its single element is a number.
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
        QTest::newRow("empty text") << QJsonValue(u""_s) << std::optional<QString>(QString());
        // Numbers become text in their short form: 12.5 gives "12.5" and 0 gives "0", with no
        // added decimals.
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
        // An object cannot hold an undefined value, so the "missing" row becomes an object without
        // the key. Every row thus goes through both overloads, by value and by key, and must give
        // the same answer.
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
        QTest::newRow("object") << QJsonValue(harta) << harta << QString();
        QTest::newRow("empty object") << QJsonValue(QJsonObject{}) << QJsonObject{} << QString();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonObject{} << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonObject{} << QString();
        QTest::newRow("list") << QJsonValue(QJsonArray{harta}) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
        // Text that happens to contain JSON is not parsed: "{}" is a string here, so it is
        // malformed like any other text.
        QTest::newRow("text") << QJsonValue(u"{}"_s) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
        QTest::newRow("false") << QJsonValue(false) << QJsonObject{} << u"\"elev\" nu este un obiect"_s;
    }
    void object()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QJsonObject, asteptat);
        QFETCH(QString, eroare);
        // One body serves both outcomes. A row with an error text must throw, otherwise the
        // QVERIFY2 fails; a row without one must not, since the caught message would then be
        // compared with an empty text. The "asteptat" column of the malformed rows is never
        // compared.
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
        QList<NumeCitit> citite = json::records<NumeCitit>(lista, u"elevi"_s);
        QCOMPARE(citite.size(), 2);
        QCOMPARE(citite.at(0).nume, u"Ana"_s);
        QCOMPARE(citite.at(1).nume, u"Ion"_s);
        // An absent list is an empty one, but a value of another kind, such as the text below,
        // throws.
        QVERIFY(json::records<NumeCitit>(QJsonValue(QJsonValue::Null), u"elevi"_s).isEmpty());
        QVERIFY(json::records<NumeCitit>(QJsonValue(QJsonValue::Undefined), u"elevi"_s).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, json::records<NumeCitit>(QJsonValue(u"x"_s), u"elevi"_s));
        // Appends to a copy, so that the two good records come first: reading them before reaching
        // "Dan" must not yield a partial list.
        QJsonArray cuText = lista;
        cuText.append(u"Dan"_s);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, json::records<NumeCitit>(cuText, u"elevi"_s));
    }

    // The lenient reader keeps the objects and their order, and reads no list as none.
    void looseObjects()
    {
        const QJsonObject a{{u"a"_s, 1}};
        const QJsonObject b{{u"b"_s, 2}};
        // Six elements go in and two come out. The object inside the nested list is dropped with
        // that list, not lifted to the top level.
        QCOMPARE(json::looseObjects(QJsonArray{a, 3, u"x"_s, QJsonValue(QJsonValue::Null), b, QJsonArray{a}}),
                 (QList<QJsonObject>{a, b}));
        // A lone object is not treated as a list of one, and the text "[{}]" below is not parsed.
        QVERIFY(json::looseObjects(QJsonValue(a)).isEmpty());
        QVERIFY(json::looseObjects(QJsonValue(u"[{}]"_s)).isEmpty());
        QVERIFY(json::looseObjects(QJsonValue(QJsonValue::Undefined)).isEmpty());
    }

    // One object per element, so that positions stay those of the list.
    void asObjects()
    {
        const QJsonObject a{{u"a"_s, 1}};
        // The 3 at index 1 becomes an empty object, so the second "a" stays at index 2;
        // looseObjects would move it to index 1.
        QCOMPARE(json::asObjects(QJsonArray{a, 3, a}), (QList<QJsonObject>{a, QJsonObject{}, a}));
        QVERIFY(json::asObjects(QJsonValue(a)).isEmpty());
        QVERIFY(json::asObjects(QJsonValue(QJsonValue::Null)).isEmpty());
    }

private:
    // The smallest record that json::records can build: a type with a static fromJson. It may
    // stand after the slots that use it because member function bodies are compiled with the whole
    // class in view.
    struct NumeCitit
    {
        QString nume;
        static NumeCitit fromJson(const QJsonObject &o) { return {json::text(o, u"n")}; }
    };
};

// The Q_OBJECT class is defined in a .cpp, so its moc output is included below, after the full
// definition.
QTEST_MAIN(TstJsonUtil)
#include "tst_json_util.moc"
