/*
 * Checks the reading of a JSON body whose long list is cut into byte ranges instead of being
 * parsed whole. separaLista follows a path of keys to the list and returns the range of each
 * element plus the envelope, the body's object with that list emptied; obiectLa and inregistrari
 * then parse elements from those ranges. The ranges are offsets into the body, so the same body
 * has to be passed along with them. When a body is damaged or ambiguous the split returns nothing,
 * and the tests treat that as a normal answer, not an error.
 */
#include "foundation/json_lista.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

namespace {

// `[[...[]...]]` nested `adancime` deep.
QByteArray imbricatLista(int adancime)
{
    return QByteArray(adancime, '[') + QByteArray(adancime, ']');
}

// The whole body's object with the list at `cale` put back from `elemente`.
QJsonObject cuListaInapoi(QJsonObject plic, const QList<QByteArrayView> &cale, const QJsonArray &elemente)
{
    // Each level is a copy, since toObject returns one, so the changed inner object must be
    // inserted again on the way back up. For the path data, clienti the list goes into "data" and
    // "data" into the body. The path must have at least one key.
    const QString cheie = QString::fromUtf8(cale.front());
    if (cale.size() == 1)
        plic.insert(cheie, elemente);
    else
        plic.insert(cheie, cuListaInapoi(plic.value(cheie).toObject(), cale.mid(1), elemente));
    return plic;
}

} // namespace

class TstJsonLista final : public QObject
{
    Q_OBJECT

private slots:
    // Each body split or left to the whole parse; a split is checked against the whole parse.
    void separa_data()
    {
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QByteArrayList>("cale");
        QTest::addColumn<bool>("separat");
        QTest::addColumn<QByteArrayList>("elemente");   // each element's bytes
        QTest::addColumn<QByteArray>("plic");           // the envelope, compact

        const QByteArrayList teme{"teme"};
        QTest::newRow("list among other keys")
            << QByteArray(R"({"success":true, "teme" : [ {"id":1} ,{"id":2}], "message":"ok"})") << teme << true
            << QByteArrayList{R"({"id":1})", R"({"id":2})"} << QByteArray(R"({"message":"ok","success":true,"teme":[]})");
        // Brackets inside strings must not count, an escaped quote must not end a string, and a
        // doubled backslash must not hide the quote after it. The inner "teme" under "x" isn't on
        // the path and stays in the envelope.
        QTest::newRow("nested containers and brackets in strings")
            << QByteArray("{\"teme\":[{\"a\":[1,[2,{\"b\":\"]}\"}]],\"c\":{\"d\":\"[{\"}},{\"e\":\"x\\\"]\\\\\"}],\"x\":{\"teme\":[9]}}")
            << teme << true
            << QByteArrayList{"{\"a\":[1,[2,{\"b\":\"]}\"}]],\"c\":{\"d\":\"[{\"}}", "{\"e\":\"x\\\"]\\\\\"}"}
            << QByteArray(R"({"teme":[],"x":{"teme":[9]}})");
        QTest::newRow("escapes and non-ASCII in strings")
            << QByteArray("{\"teme\":[{\"t\":\"\\u0103\\n\\\"\xC8\x99\"}]}") << teme << true
            << QByteArrayList{"{\"t\":\"\\u0103\\n\\\"\xC8\x99\"}"} << QByteArray(R"({"teme":[]})");
        QTest::newRow("scalars as elements")
            << QByteArray(R"({"teme":[1, -2.5e3 ,"a",true,null]})") << teme << true
            << QByteArrayList{"1", "-2.5e3", R"("a")", "true", "null"} << QByteArray(R"({"teme":[]})");
        // An empty list is still a split, with no elements; it must not be confused with the
        // refusals below.
        QTest::newRow("empty list, blanks around") << QByteArray(" \r\n{ \"teme\" : [ \t ] }\n ") << teme << true
                                                   << QByteArrayList{} << QByteArray(R"({"teme":[]})");
        QTest::newRow("a list two objects down")
            << QByteArray(R"({"success":true,"data":{"n":2,"clienti":[{"id":7}],"m":[]}})") << QByteArrayList{"data", "clienti"}
            << true << QByteArrayList{R"({"id":7})"} << QByteArray(R"({"data":{"clienti":[],"m":[],"n":2},"success":true})");
        // The parser takes 1024 levels: the object and the list use two, which leaves 1022 for the
        // element.
        QTest::newRow("element nested to the parser's limit")
            << QByteArray("{\"teme\":[" + imbricatLista(1022) + "]}") << teme << true
            << QByteArrayList{imbricatLista(1022)} << QByteArray(R"({"teme":[]})");

        // Adds a row where the split must be refused. The last two columns are fillers, since
        // separa() returns before it reads them.
        const auto intreg = [&](const char *nume, const QByteArray &corp, const QByteArrayList &cale = {"teme"}) {
            QTest::newRow(nume) << corp << cale << false << QByteArrayList{} << QByteArray();
        };
        intreg("list missing", R"({"success":false,"message":"Refuzat"})");
        intreg("list missing on the way", R"({"data":{"alte":[]}})", {"data", "clienti"});
        intreg("not an object", R"([{"id":1}])");
        intreg("a text", R"("teme")");
        intreg("empty body", "");
        intreg("the key is not a list", R"({"teme":{"id":1}})");
        intreg("the way is not an object", R"({"data":[{"clienti":[]}]})", {"data", "clienti"});
        // With the key there twice, a split would have to pick one of the lists, so it gives up.
        intreg("the key twice", R"({"teme":[],"teme":[{"id":1}]})");
        intreg("a key written with escapes", "{\"t\\u0065me\":[1],\"teme\":[]}");
        intreg("byte-order mark", "\xEF\xBB\xBF{\"teme\":[]}");
        // The same small object in UTF-16, 11 characters of two bytes. The length is given because
        // the text holds zero bytes, and a plain C string would end at the first.
        intreg("another encoding", QByteArray("{\0\"\0t\0e\0m\0e\0\"\0:\0[\0]\0}\0", 22));
        intreg("list never closes", "{\"teme\":[{\"id\":1},{\"id\":2}");
        intreg("string never closes", "{\"teme\":[{\"id\":\"1}]}");
        intreg("comma after the last element", R"({"teme":[{"id":1},]})");
        intreg("comma before the first element", R"({"teme":[,{"id":1}]})");
        intreg("elements without a comma", R"({"teme":[{"id":1} {"id":2}]})");
        intreg("broken envelope", R"({"success":tru,"teme":[]})");
        intreg("comma after the last key", R"({"teme":[],})");
        // The list itself is whole here, so the split has to check the body to its end, past the
        // closing bracket, before it accepts.
        intreg("trailing garbage", R"({"teme":[{"id":1}]} x)");
        intreg("second object", R"({"teme":[]}{"teme":[]})");
        // One level more than the accepted row: 2 + 1023 = 1025. In the next row the path is one
        // object longer, so 3 + 1022 passes the limit too.
        intreg("element deeper than the parser's limit", "{\"teme\":[" + imbricatLista(1023) + "]}");
        intreg("two objects down, one deeper than the limit", "{\"data\":{\"clienti\":[" + imbricatLista(1022) + "]}}",
               {"data", "clienti"});
    }
    void separa()
    {
        QFETCH(QByteArray, corp);
        QFETCH(QByteArrayList, cale);
        QFETCH(bool, separat);
        // The views don't own their bytes; they point into "cale", which stays unchanged until the
        // test ends.
        QList<QByteArrayView> caleV;
        for (const QByteArray &c : std::as_const(cale))
            caleV.append(c);

        const std::optional<json::ListaSeparata> lista = json::separaLista(corp, caleV);
        QCOMPARE(lista.has_value(), separat);
        if (!lista)
            return;
        QByteArrayList elemente;
        QJsonArray parsate;
        for (const auto &[inceput, sfarsit] : lista->elemente) {
            // Ranges are half-open and never empty: the end is one past the last byte and may at
            // most equal the body's size.
            QVERIFY(0 <= inceput && inceput < sfarsit && sfarsit <= corp.size());
            const QByteArray bucata = corp.mid(inceput, sfarsit - inceput);
            elemente.append(bucata);
            // An element may be a bare value such as 1 or true, so it is wrapped in brackets to
            // parse as an array and then taken out again.
            parsate.append(QJsonDocument::fromJson("[" + bucata + "]").array().first());
        }
        QTEST(elemente, "elemente");
        // QJsonObject keeps its keys sorted, so the expected envelopes are written in alphabetical
        // order, whatever the order in the body.
        QTEST(QJsonDocument(lista->plic).toJson(QJsonDocument::Compact), "plic");
        // The pieces put back together are what the whole parse reads.
        QJsonParseError eroare;
        const QJsonDocument intreg = QJsonDocument::fromJson(corp, &eroare);
        // The whole parse must succeed as well: a split of a body it rejects would be a fault.
        QCOMPARE(eroare.error, QJsonParseError::NoError);
        QCOMPARE(cuListaInapoi(lista->plic, caleV, parsate), intreg.object());
    }

    // An element as an object: another kind, broken bytes or a place outside the body give none.
    void obiectLa_data()
    {
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<qsizetype>("inceput");
        QTest::addColumn<qsizetype>("sfarsit");
        QTest::addColumn<QByteArray>("obiect");   // compact, empty for none
        // The body is 47 bytes long; its four elements start at 9, 26, 41 and 43, and the rows use
        // these offsets directly.
        const QByteArray corp = R"({"teme":[{"id":1,"t":"a"},{"id":2 "t":3},7,{}]})";
        QTest::newRow("an object") << corp << qsizetype(9) << qsizetype(25) << QByteArray(R"({"id":1,"t":"a"})");
        // The braces match but a comma is missing between the two keys, so finding the element's
        // end isn't enough to make it an object.
        QTest::newRow("broken inside its brackets") << corp << qsizetype(26) << qsizetype(40) << QByteArray();
        QTest::newRow("a number") << corp << qsizetype(41) << qsizetype(42) << QByteArray();
        QTest::newRow("an empty object") << corp << qsizetype(43) << qsizetype(45) << QByteArray("{}");
        // The range starts at a real object, {}, but ends far past the 47 bytes: it gives nothing
        // rather than being cut to fit.
        QTest::newRow("past the body") << corp << qsizetype(43) << qsizetype(400) << QByteArray();
        QTest::newRow("an empty place") << corp << qsizetype(9) << qsizetype(9) << QByteArray();
    }
    void obiectLa()
    {
        QFETCH(QByteArray, corp);
        QFETCH(qsizetype, inceput);
        QFETCH(qsizetype, sfarsit);
        const std::optional<QJsonObject> o = json::obiectLa(corp, {inceput, sfarsit});
        // "{}" and no bytes at all are different answers: an object without keys, and no object.
        QTEST(o ? QJsonDocument(*o).toJson(QJsonDocument::Compact) : QByteArray(), "obiect");
    }

    // Records one at a time; an element of another kind or an unreadable record gives none.
    void inregistrari()
    {
        struct Rec
        {
            int id = 0;
            static Rec fromJson(const QJsonObject &o)
            {
                // The exception must not leave inregistrari: the last check below expects an empty
                // result for a record without "id".
                if (!o.value(u"id"_s).isDouble())
                    throw ApiRaspunsInvalid(u"\"id\" lipsește"_s);
                return {o.value(u"id"_s).toInt()};
            }
        };
        // Chains the two steps as a caller would: split, then read the records from the ranges.
        // Nothing comes back if either step refuses.
        const auto citeste = [](const QByteArray &corp) -> std::optional<QList<int>> {
            const std::optional<json::ListaSeparata> lista = json::separaLista(corp, {"teme"});
            if (!lista)
                return std::nullopt;
            const std::optional<QList<Rec>> recs = json::inregistrari<Rec>(corp, lista->elemente);
            if (!recs)
                return std::nullopt;
            QList<int> ids;
            for (const Rec &r : *recs)
                ids.append(r.id);
            return ids;
        };
        // The value -1 stands for a refusal, so the next line can tell an empty list from no list.
        // The ids keep the order of the body, 3 before 1.
        QCOMPARE(citeste(R"({"teme":[{"id":3},{"id":1}]})").value_or(QList<int>{-1}), QList<int>({3, 1}));
        QCOMPARE(citeste(R"({"teme":[]})").value_or(QList<int>{-1}), QList<int>());
        // One bad element discards the whole result, even though the first record could be read.
        QVERIFY(!citeste(R"({"teme":[{"id":3},2]})"));
        QVERIFY(!citeste(R"({"teme":[{"id":3},{"x":1}]})"));
    }
};

QTEST_MAIN(TstJsonLista)
#include "tst_json_lista.moc"
