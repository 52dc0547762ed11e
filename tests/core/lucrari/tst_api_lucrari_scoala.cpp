/*
 * Runs the school-side calls for works against a demo server and checks both the answers and the
 * requests that reached it. One API object serves the whole run; before each test its session is
 * set again and the server's document, request log and injected faults are reset, so a test may
 * change data without affecting the next. Failure tests inject a fault for an action first, make
 * the call next, and turn what the task throws into a text that can be compared.
 */
#include "core/api/api_lucrari.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class ApiScoalaLucrari final : public ApiLucrari
{
public:
    // ApiCore is not a direct base of this class, so it can be named here because it is a virtual
    // base. The most derived class has to construct it.
    explicit ApiScoalaLucrari(QString base) : ApiCore(std::move(base)) {}
};

// Awaits the task and returns a text for its outcome: a transport failure with status 403 gives
// "HTTP 403", an AppError gives its message. The result value itself is dropped. The handlers are
// tried from the top, so their order matters if one type derives from another.
template<typename T>
QString mesajScoalaLucrari(QCoro::Task<T> &&task)
{
    try {
        // A named rvalue reference is an lvalue, so the task has to be moved again to be handed
        // on.
        await(std::move(task));
    } catch (const net::TransportError &e) {
        return u"HTTP "_s + QString::number(e.status());
    } catch (const AppError &e) {
        return e.message();
    } catch (const ApiRaspunsInvalid &) {
        return u"(răspuns invalid)"_s;
    }
    return u"(nicio eroare)"_s;
}

// QCoro::Task<> is Task<void>, which the template would match too; overload resolution prefers
// this non-template form, and it awaits through awaitVoid. An exception that fits neither handler
// leaves the helper.
QString mesajScoalaLucrari(QCoro::Task<> &&task)
{
    try {
        awaitVoid(std::move(task));
    } catch (const net::TransportError &e) {
        return u"HTTP "_s + QString::number(e.status());
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

} // namespace

// The school side of the works against the stand-in: unit 101 of the demo fills its works.
class TstApiLucrariScoala : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed before the server it talks to.
    std::unique_ptr<ApiScoalaLucrari> m_api;
    QJsonObject m_docInitial;

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<ApiScoalaLucrari>(m_demo.baseUrl());
        // Has to be read before a test saves rows, because init() writes this copy back.
        m_docInitial = m_demo.server.store().document(u"lucrari"_s);
    }
    void init()
    {
        // savesTheUnitsRowsWhole() leaves one row where readsTheStructureListsAndRows() expects
        // two, so the document must be restored between them.
        m_demo.server.store().setDocument(u"lucrari"_s, m_docInitial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        // Needed before each test, not once: guardsTheUnitAndTheWork() ends with the session of
        // unit 0.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }

    // Only visible, unarchived works of the year, with their author and lock.
    void listsTheWorksOpenedToTheUnit()
    {
        const QList<QJsonObject> lucrari = await(m_api->getLucrari(5));
        QList<int> ids;
        for (const QJsonObject &l : lucrari)
            ids.append(l.value(u"id_lucrari0"_s).toInt());
        // The ids are compared in order, and a mismatch leaves the test here, so the indexing
        // below stays within the list.
        QCOMPARE(ids, (QList<int>{1, 2, 5, 9, 11, 13}));
        QCOMPARE(lucrari[0].value(u"autor"_s).toString(), u"Serviciul Resurse Umane"_s);
        // The lock is expected as the text "1"; a JSON number 1 or true would not compare equal.
        QCOMPARE(lucrari[1].value(u"blocat"_s), QJsonValue(u"1"_s));
        QCOMPARE(m_demo.server.last(u"lucrari"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
    }

    void readsTheStructureListsAndRows()
    {
        const QJsonObject s = await(m_api->getLucrareStructura(1));
        QCOMPARE(s.value(u"D3"_s).toString(), u"Funcția"_s);
        QCOMPARE(s.value(u"G3"_s).toString(), u"3"_s);
        QCOMPARE(s.value(u"T3"_s).toString(), u"Numeric"_s);
        QCOMPARE(s.value(u"T6"_s).toString(), u"cont_bancar"_s);
        QCOMPARE(s.value(u"D7"_s).toString(), u"."_s);

        QCOMPARE(await(m_api->getListele(3)), (QStringList{u"Profesor"_s, u"Învățător"_s, u"Educatoare"_s, u"Director"_s}));
        QCOMPARE(m_demo.server.last(u"listele"_s).query.queryItemValue(u"id_baza0"_s), u"3"_s);

        const QList<QJsonObject> rows = await(m_api->getLucrareDate(1, 101));
        QCOMPARE(rows.size(), 2);
        // Cells come back under lower-case keys such as "d1", while the structure above and the
        // rows being saved use upper case.
        QCOMPARE(rows[0].value(u"d1"_s).toString(), u"Dumitru Ana"_s);
        QVERIFY(rows[0].contains(u"trimis"_s));
        QCOMPARE(m_demo.server.last(u"lucrare_date"_s).query.queryItemValue(u"id_unitate"_s), u"101"_s);
    }

    // Items without "lista" read "null"; the texts are trimmed.
    void readsListItemsAsTrimmedText()
    {
        m_demo.server.injectFault(u"listele"_s,
                                  fault(200, R"({"success":true,"data":{"items":[{"lista":" A "},{"lista":7},{"x":1}]}})"));
        QCOMPARE(await(m_api->getListele(1)), (QStringList{u"A"_s, u"7"_s, u"null"_s}));
    }

    // The whole table replaces the unit's rows; the inspectorate's views read them back.
    void savesTheUnitsRowsWhole()
    {
        // One row of three entries. It is written with "D4" and read back below as "d4"; the
        // decimal comma in "12,5" has to survive as text.
        const QList<QJsonObject> rows{{{u"D1"_s, u"Nou"_s}, {u"D4"_s, u"12,5"_s}, {u"trimis"_s, u"vechi"_s}}};
        awaitVoid(m_api->saveLucrareDate(1, 101, rows));
        const QJsonObject body = m_demo.server.last(u"lucrare_date"_s).json.toObject();
        QCOMPARE(body.value(u"id_lucrare"_s).toInt(), 1);
        QCOMPARE(body.value(u"id_unitate"_s).toInt(), 101);
        QCOMPARE(body.value(u"rows"_s).toArray().first().toObject().value(u"D1"_s).toString(), u"Nou"_s);
        const QList<QJsonObject> inapoi = await(m_api->getLucrareDate(1, 101));
        QCOMPARE(inapoi.size(), 1);
        QCOMPARE(inapoi[0].value(u"d4"_s).toString(), u"12,5"_s);
        int aleUnitatii = 0;
        // Counts in the server's own store, adding 1 for each row of work 1 and unit 101. The demo
        // data holds two such rows, so a save that appended would give 3 instead of 1.
        for (const QJsonValue &r : m_demo.server.store().list(u"lucrari"_s, u"randuri"_s))
            aleUnitatii += r.toObject().value(u"id_lucrare"_s).toInt() == 1 && r.toObject().value(u"id_unitate"_s).toInt() == 101;
        QCOMPARE(aleUnitatii, 1);
    }

    // What the server says decides: a 500 that reports success saves, a 200 refusal fails.
    void readsEachReplyAsItsRowSays_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("mesaj");
        // A save is judged by its body, not its status; failsAReadOnAnErrorStatus() shows the
        // opposite for a read.
        QTest::newRow("save 500 success") << u"lucrare_date"_s << 500 << QByteArray(R"({"success":true})") << u"(nicio eroare)"_s;
        QTest::newRow("save 200 refused") << u"lucrare_date"_s << 200 << QByteArray(R"({"success":false,"message":"Închis"})")
                                           << u"Închis"_s;
        QTest::newRow("save not json") << u"lucrare_date"_s << 200 << QByteArray("Fatal error") << u"Eroare server: Fatal error"_s;
        QTest::newRow("list 200 refused") << u"lucrari"_s << 200 << QByteArray(R"({"success":false,"message":"Nu"})") << u"Nu"_s;
        QTest::newRow("list without data") << u"lucrari"_s << 200 << QByteArray(R"({"success":true})") << u"(răspuns invalid)"_s;
        // "lucrare_date_get" is a name used by this table alone, to tell the read from the save
        // that shares its action. With no message in the refusal, the general "Eroare server" is
        // expected.
        QTest::newRow("rows 200 refused") << u"lucrare_date_get"_s << 200 << QByteArray(R"({"success":false})") << u"Eroare server"_s;
        QTest::newRow("structure refused") << u"lucrare_structura"_s << 200
                                            << QByteArray(R"({"success":false,"message":"Lucrare închisă"})") << u"Lucrare închisă"_s;
        QTest::newRow("lists refused") << u"listele"_s << 200 << QByteArray(R"({"success":false,"message":"X"})") << u"X"_s;
    }
    void readsEachReplyAsItsRowSays()
    {
        QFETCH(QString, actiune);
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        // The fault must be registered under the action the server knows, so the table's name for
        // the read is mapped back to "lucrare_date".
        const QString reala = actiune == u"lucrare_date_get" ? u"lucrare_date"_s : actiune;
        m_demo.server.injectFault(reala, fault(status, corp));
        QString primit;
        if (actiune == u"lucrare_date")
            primit = mesajScoalaLucrari(m_api->saveLucrareDate(1, 101, {}));
        else if (actiune == u"lucrari")
            primit = mesajScoalaLucrari(m_api->getLucrari(5));
        else if (actiune == u"lucrare_date_get")
            primit = mesajScoalaLucrari(m_api->getLucrareDate(1, 101));
        else if (actiune == u"lucrare_structura")
            primit = mesajScoalaLucrari(m_api->getLucrareStructura(1));
        else
            primit = mesajScoalaLucrari(m_api->getListele(3));
        QCOMPARE(primit, mesaj);
    }

    // A structure reply without "data" gives an empty object, whereas the list of works in the
    // same case is reported as an invalid reply.
    void readsAStructureWithoutDataAsEmpty()
    {
        m_demo.server.injectFault(u"lucrare_structura"_s, fault(200, R"({"success":true})"));
        QVERIFY(await(m_api->getLucrareStructura(1)).isEmpty());
    }

    // A read outside the success range is the transport's failure.
    void failsAReadOnAnErrorStatus()
    {
        // The body is a complete, successful answer, so the status 500 alone can cause the
        // failure.
        m_demo.server.injectFault(u"lucrari"_s, fault(500, R"({"success":true,"data":{"lucrari":[]}})"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getLucrari(5)));
    }

    // The unit is the token's: another unit, a work not opened to it, a locked work's save.
    void guardsTheUnitAndTheWork()
    {
        // The same refusal shows up differently: a read reports the status, a save the server's
        // message.
        QCOMPARE(mesajScoalaLucrari(m_api->getLucrareDate(1, 102)), u"HTTP 403"_s);
        QCOMPARE(mesajScoalaLucrari(m_api->saveLucrareDate(1, 102, {})), u"Unitatea cerută nu este a contului."_s);
        QCOMPARE(mesajScoalaLucrari(m_api->getLucrareStructura(3)), u"HTTP 403"_s);
        QCOMPARE(mesajScoalaLucrari(m_api->getLucrareStructura(6)), u"HTTP 403"_s);
        QCOMPARE(mesajScoalaLucrari(m_api->saveLucrareDate(3, 101, {})), u"Lucrarea nu este deschisă unității."_s);
        QCOMPARE(mesajScoalaLucrari(m_api->saveLucrareDate(2, 101, {})),
                 u"Lucrarea este blocată: datele nu mai pot fi modificate."_s);
        // Comes last because it replaces the session the calls above depend on.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 0), u"dd"_s, UserType::veridan3);
        QCOMPARE(mesajScoalaLucrari(m_api->getLucrari(5)), u"HTTP 403"_s);
    }
};

QTEST_GUILESS_MAIN(TstApiLucrariScoala)
#include "tst_api_lucrari_scoala.moc"
