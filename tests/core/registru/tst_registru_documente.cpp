/*
 * Drives a registry session and its API against a demo server running inside the test process, and
 * checks both ends of an exchange. A typical case signs in, awaits one API call, then compares the
 * returned record or the thrown RegistruException; some also inspect the body the server recorded
 * last. The session keeps the chosen year's counters, so a case that adds, changes or reserves
 * awaits schimbat() before reading them. The expected numbers rest on the seeded register and on
 * the fixed day set in init().
 */
#include "core/registru/registru_sesiune.h"
#include "support/demo_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using FnPagina = std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)>;

PaginaDocumente paginaDocumente(RegistruSesiune &sesiune, QString cauta, int idAnul, int pagina, QString stare)
{
    // Waits until the task has finished, so a case reads top to bottom, and a RegistruException
    // thrown by the call comes out here for the case to catch.
    return await(sesiune.api().documente(std::move(cauta), idAnul, pagina, std::move(stare)));
}

// Only the issuer and the entry day vary between uses. The year is fixed at 9, and compartment id
// 2 is what the add case expects back by its name, "Secretariat".
QJsonObject intrareDocumente(const QString &emitent, const QString &data)
{
    return {{u"emitent"_s, emitent}, {u"numar_emitent"_s, u"12"_s}, {u"data_emitent"_s, QString()},
            {u"continut_pe_scurt"_s, u"Adresă"_s}, {u"compartmentul"_s, 2}, {u"data_expedierii"_s, QString()},
            {u"modul_de_rezolvare"_s, 1}, {u"destinatar"_s, 1}, {u"nr_de_conexare"_s, QString()},
            {u"id_anul"_s, 9}, {u"data"_s, data}};
}

} // namespace

// The register's actions against the stand-in: bodies, rights, units and the counts.
class TestRegistruDocumente : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> fixture;

    // Gives each caller a session of its own, so one case can hold two users at once. A failed
    // sign-in throws before the session is returned. The sessions are locals of the cases and end
    // before cleanup() takes the server away.
    std::unique_ptr<RegistruSesiune> semneaza(const QString &email)
    {
        auto sesiune = std::make_unique<RegistruSesiune>(fixture->baseUrl());
        awaitVoid(sesiune->login(email, u"demo1234"_s));
        return sesiune;
    }

private Q_SLOTS:
    // Test mode moves the standard locations to separate test directories, so a run does not touch
    // the developer's own application data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each case starts from the stand-in's seeded register.
    void init()
    {
        // A new server for each case, because several cases add, complete or reserve entries, and
        // totals such as 142 hold only for a register nobody has written to.
        fixture = std::make_unique<DemoFixture>();
        // Freezes the server's today. The add case depends on it: 2026-12-16 is accepted and
        // 2026-12-17 is refused as a day in the future.
        fixture->server.store().setAzi(QDate(2026, 12, 16));
    }
    void cleanup() { fixture.reset(); }

    void pageBodyAndPaging()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // A search of two blanks must travel untrimmed, as the recorded body shows, and still
        // match the whole register: the total stays 142.
        const PaginaDocumente p1 = paginaDocumente(*sesiune, u"  "_s, 9, 1, u"toate"_s);
        const QJsonObject body = fixture->server.last(u"registru_documente"_s).json.toObject();
        QCOMPARE(body, (QJsonObject{{u"id_anul"_s, 9}, {u"cauta"_s, u"  "_s}, {u"stare"_s, u"toate"_s},
                                    {u"pagina"_s, 1}, {u"pe_pagina"_s, 100}}));
        QCOMPARE(p1.total, 142);
        // The 142 entries at 100 a page give a full first page and 42 on the second. The highest
        // number comes first, and the next free one is 142 + 1 = 143.
        QCOMPARE(p1.documente.size(), 100);
        QCOMPARE(p1.nrNou, 143);
        QCOMPARE(p1.documente.first().numarul, 142);
        const PaginaDocumente p2 = paginaDocumente(*sesiune, {}, 9, 2, u"toate"_s);
        QCOMPARE(p2.pagina, 2);
        QCOMPARE(p2.documente.size(), 42);
    }

    void filtersAndSearch_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("cauta");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<int>("total");
        QTest::newRow("reserved") << u"registru@scoala1-demo.ro"_s << QString() << u"rezervate"_s << 2;
        QTest::newRow("cancelled") << u"registru@scoala1-demo.ro"_s << QString() << u"anulate"_s << 1;
        // These 114 and the 28 the ordinary user sees further down add up to the 142 entries of
        // the whole register.
        QTest::newRow("mine: none by the chief") << u"registru@scoala1-demo.ro"_s << QString() << u"ale_mele"_s << 114;
        QTest::newRow("by number") << u"registru@scoala1-demo.ro"_s << u"142"_s << u"toate"_s << 1;
        // Typed in capitals and without diacritics, the search must still find its 18 entries.
        QTest::newRow("by issuer, folded") << u"registru@scoala1-demo.ro"_s << u"PRIMARIA"_s << u"toate"_s << 18;
        QTest::newRow("ordinary user sees own only") << u"utilizator@scoala1-demo.ro"_s << QString() << u"toate"_s << 28;
    }
    void filtersAndSearch()
    {
        QFETCH(QString, email);
        QFETCH(QString, cauta);
        QFETCH(QString, stare);
        QFETCH(int, total);
        auto sesiune = semneaza(email);
        // The total counts the matches on every page, not the rows returned: 114 would not fit on
        // one page of 100.
        QCOMPARE(paginaDocumente(*sesiune, cauta, 9, 1, stare).total, total);
    }

    void otherUnitIsRefused()
    {
        auto sesiune = semneaza(u"registru@scoala2-demo.ro"_s);
        // The second unit's user has a single year, and year 9 is asked for by its id all the
        // same, so the refusal has to come from the server as a 403.
        QCOMPARE(sesiune->ani().size(), 1);
        try {
            paginaDocumente(*sesiune, {}, 9, 1, u"toate"_s);
            // QFAIL records the failure and returns from the case; the catch below handles only
            // what the call itself throws.
            QFAIL("another unit's register must be refused");
        } catch (const RegistruException &error) {
            QCOMPARE(error.status(), 403);
            // The same exception type can also ask for a new password, so a plain refusal of
            // rights must not be mistaken for that.
            QVERIFY(!error.trebuieParolaNoua());
        }
        QVERIFY_THROWS_EXCEPTION(RegistruException, await(sesiune->api().rezerva(9, 1)));
    }

    void addGivesNumberAndCountsFollow()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const DocumentRegistru d = await(sesiune->api().adauga(intrareDocumente(u"ISJ Demo"_s, u"2026-12-16"_s)));
        // The new entry takes the number announced as next, 143. Afterwards the year must report
        // 144 as next and 143 entries.
        QCOMPARE(d.numarul, 143);
        QCOMPARE(d.data, std::optional<QString>(u"2026-12-16"_s));
        QCOMPARE(d.compartiment, u"Secretariat"_s);
        // Must be awaited before anAles() is read, since the expected counters are those after the
        // addition.
        awaitVoid(sesiune->schimbat());
        QCOMPARE(sesiune->anAles()->nrNou, 144);
        QCOMPARE(sesiune->anAles()->nrDocumente, 143);
        try {
            await(sesiune->api().adauga(intrareDocumente(u"ISJ Demo"_s, u"2026-12-17"_s)));
            QFAIL("a day after today must be refused");
        } catch (const RegistruException &error) {
            QCOMPARE(error.message(), u"Data de intrare nu poate fi după ziua de azi."_s);
        }
    }

    void changeSendsACopyAndNeedsTheRight()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The seeded register holds two reserved numbers. Completing the first turns it into an
        // ordinary entry, so the year's count of reserved numbers falls from 2 to 1 below.
        const PaginaDocumente p = paginaDocumente(*sesiune, {}, 9, 1, u"rezervate"_s);
        const DocumentRegistru rezervat = p.documente.first();
        QVERIFY(rezervat.rezervat);
        const QJsonObject intrare{{u"emitent"_s, u"Primăria"_s}, {u"continut_pe_scurt"_s, u"Completare"_s}};
        const DocumentRegistru d = await(sesiune->api().modifica(rezervat.idDocument, intrare));
        // The id reaches the server in the request body but must not appear in the caller's
        // object, which is used again for the second user.
        QVERIFY(!intrare.contains(u"id_document"_s));
        QCOMPARE(fixture->server.last(u"registru_modifica"_s).json.toObject().value(u"id_document"_s).toInt(),
                 rezervat.idDocument);
        QVERIFY(!d.rezervat);
        // The change adds to the entry's history, and the last item holds the values from before
        // it, the issuer among them.
        QCOMPARE(d.istoric.size(), 2);
        QVERIFY(d.istoric.last().dateVechi.contains(u"emitent"_s));
        awaitVoid(sesiune->schimbat());
        QCOMPARE(sesiune->anAles()->rezervate, 1);

        auto obisnuit = semneaza(u"utilizator@scoala1-demo.ro"_s);
        try {
            await(obisnuit->api().modifica(rezervat.idDocument, intrare));
            QFAIL("changing needs the right");
        } catch (const RegistruException &error) {
            QCOMPARE(error.status(), 403);
        }
    }

    void reserveTakesOneToTwenty()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const QList<int> numere = await(sesiune->api().rezerva(9, 3));
        // Reserved numbers follow on from the next free one, 143, without gaps.
        QCOMPARE(numere, (QList<int>{143, 144, 145}));
        QCOMPARE(fixture->server.last(u"registru_rezerva"_s).json.toObject(),
                 (QJsonObject{{u"id_anul"_s, 9}, {u"cate"_s, 3}}));
        // One below and one above the accepted range of 1 to 20. Neither refusal may reserve
        // anything, which the count after them confirms: 2 seeded + 3 = 5.
        for (int cate : {0, 21})
            QVERIFY_THROWS_EXCEPTION(RegistruException, await(sesiune->api().rezerva(9, cate)));
        awaitVoid(sesiune->schimbat());
        QCOMPARE(sesiune->anAles()->rezervate, 5);
        auto obisnuit = semneaza(u"utilizator@scoala1-demo.ro"_s);
        QVERIFY_THROWS_EXCEPTION(RegistruException, await(obisnuit->api().rezerva(9, 1)));
    }

    void reservedNumbersOfAnotherShape()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // A successful reply without the list of numbers counts as no numbers, not as an error.
        fixture->server.injectFault(u"registru_rezerva"_s, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        QCOMPARE(await(sesiune->api().rezerva(9, 1)), QList<int>());
        // A list with a number that is not whole is refused; 1.5 must not be cut to 1.
        fixture->server.injectFault(u"registru_rezerva"_s,
                                    test_fixture::fault(200, R"({"success":true,"data":{"numere":[1.5]}})"));
        QVERIFY_THROWS_EXCEPTION(RegistruException, await(sesiune->api().rezerva(9, 1)));
    }

    // A server that keeps sending a byte now and then never runs out the phases' limits;
    // the whole exchange's limit ends the request all the same.
    void wholeExchangeLimitStopsATrickle()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> sockets;
        QTimer picurator;
        // The peer lives on the test's own thread, so its slots run only while await() processes
        // events. The sockets belong to the peer, and the timer, declared last, is destroyed first
        // and cannot write to a deleted socket.
        connect(&peer, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = peer.nextPendingConnection();
            sockets.append(s);
            // Promises 100000 bytes and sends one. With one more every 30 ms the body would take
            // about 50 minutes, so the reply never completes within the test.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nContent-Type: application/json\r\n\r\n{");
        });
        connect(&picurator, &QTimer::timeout, this, [&] {
            for (QTcpSocket *s : sockets)
                s->write(" ");
        });
        picurator.start(30ms);
        RegistruSesiune sesiune(u"http://127.0.0.1:%1"_s.arg(peer.serverPort()));
        // Has to be set before the request starts. About 16 bytes arrive within 500 ms, so the
        // connection is never idle for long when the limit strikes.
        sesiune.api().client().setLimitaPentruTeste(500ms);
        QElapsedTimer timer;
        timer.start();
        try {
            await(sesiune.api().rezerva(9, 1));
            QFAIL("a trickling server must time out");
        } catch (const RegistruException &error) {
            QCOMPARE(error.message(), u"Serverul nu a răspuns la timp. Încercați din nou."_s);
            // The peer did send a 200 line, yet a request that ran out of time reports status 0.
            QCOMPARE(error.status(), 0);
        }
        // Ten times the limit, which leaves room for a slow machine and still catches a request
        // that hangs.
        QVERIFY(timer.elapsed() < 5000);
    }

    // The failure reaches the caller; the token and profile already received stay and
    // nobody is told of a finished sign-in.
    void signInWhoseListsFailKeepsTheToken()
    {
        // Built by hand because semneaza() would lose the session when the sign-in throws, and its
        // state afterwards is what the case examines.
        RegistruSesiune sesiune(fixture->baseUrl());
        QSignalSpy changed(&sesiune, &RegistruSesiune::changed);
        // Fails only the value lists, which the sign-in asks for once it has the token and the
        // profile.
        fixture->server.injectFault(u"registru_liste"_s, test_fixture::fault(500, "<html>eroare</html>"));
        QVERIFY_THROWS_EXCEPTION(RegistruException, awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s)));
        QVERIFY(sesiune.profil());
        // Checked before the dereference on the next line; QVERIFY leaves the case when it fails.
        QVERIFY(sesiune.api().client().token());
        QVERIFY(!sesiune.api().client().token()->isEmpty());
        QCOMPARE(changed.count(), 0);
    }
};

// Creates a core application without a GUI, which still provides the event loop the network calls
// need.
QTEST_GUILESS_MAIN(TestRegistruDocumente)
#include "tst_registru_documente.moc"
