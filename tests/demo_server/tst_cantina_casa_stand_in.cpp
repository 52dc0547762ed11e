// The canteen stand-in's cash desk keeps what a server must: a cash receipt takes the unit's
// next receipt number and only the last one gives it back, an invoice is never collected past
// its rest or when it is not issued, and the register's balances follow every movement in bani.
// The issuer's settings and series refuse what would break an invoice's data or numbering.

#include "cantina_stand_in_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the demo server's cash desk actions over requests and judges them by status, message and
// JSON data. Before each test init() puts back a new demo store and a token for unit 101, so the
// tests may run in any order, and the ids and amounts they expect are those of the seeded data.
// cereCasa() sends a request, and dataCasa(), refuzCasa() and facturaCasa() read different parts
// of its reply. A test that changes something then asks the server again, so what is checked is
// the stored state as well as the reply.
class TstCantinaCasaStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_fixture;
    // The token cereCasa() falls back on; init() renews it before each test and each data row.
    QString m_token;

    QString tokenCasa(const QString &tip, int unitate, const QString &cnp = {})
    {
        return cantina_stand_in::token(m_fixture, tip, unitate, cnp);
    }
    // An empty token stands for m_token, so a test passes one only to act as somebody else.
    net::HttpReply cereCasa(const QString &action, const QJsonObject &body = {}, QString token = {})
    {
        return cantina_stand_in::cere(m_fixture, token.isEmpty() ? m_token : token, action, body);
    }
    // A refusal is logged rather than failed here. A reply without data gives an empty object,
    // whose missing keys read as 0 or an empty string, so the logged message is the first thing to
    // look at when a later comparison fails.
    QJsonObject dataCasa(const QString &action, const QJsonObject &body = {})
    {
        const QJsonObject o = cereCasa(action, body).object();
        if (!o.value(u"success"_s).toBool())
            qWarning() << action << o.value(u"message"_s).toString();
        return o.value(u"data"_s).toObject();
    }
    // The reply's status and message of a refusal.
    std::pair<int, QString> refuzCasa(const QString &action, const QJsonObject &body)
    {
        const net::HttpReply r = cereCasa(action, body);
        // An accepted request gives status 0 and no message, so a comparison with 409 or 422 fails
        // if the server lets through what it should refuse.
        if (r.object().value(u"success"_s).toBool())
            return {0, QString()};
        return {r.status, r.object().value(u"message"_s).toString()};
    }
    // Asks for the whole list on each call, so it shows the invoice as it stands after the last
    // change. An id that is not listed gives an empty object.
    QJsonObject facturaCasa(int id)
    {
        for (const QJsonValue &v : dataCasa(u"cantina_facturi"_s).value(u"facturi"_s).toArray())
            if (v.toObject().value(u"id_factura"_s).toInt() == id)
                return v.toObject();
        return {};
    }
    // The amount is a QJsonValue because the desk takes both text such as "34" and numbers such as
    // 200. With idFactura at 0 the key is left out, which makes a receipt tied to no invoice. The
    // fixed date falls inside the December period read by registerBalancesInBani().
    static QJsonObject incasare(const QString &canal, const QJsonValue &suma, int idFactura = 0)
    {
        QJsonObject o{{u"canal"_s, canal}, {u"suma"_s, suma}, {u"data"_s, u"2026-12-10"_s}, {u"doc_extern"_s, u""_s}};
        if (idFactura > 0)
            o.insert(u"id_factura"_s, idFactura);
        return o;
    }

private Q_SLOTS:
    // Test mode sends QStandardPaths to separate test folders, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Replacing the store undoes the receipts, payouts and series saved by the test before;
        // the numbers expected below (CH 2, DP 2) count on that.
        m_fixture.server.store() = demo::DemoStore();
        m_token = tokenCasa(u"veridan3"_s, 101);
    }

    void onlyASchoolUnitReachesTheDesk()
    {
        const QStringList actiuni{u"cantina_incasari"_s,        u"cantina_incasare_save"_s, u"cantina_incasare_sterge"_s,
                                  u"cantina_registru_casa"_s,   u"cantina_casa_plata_save"_s, u"cantina_setari_set"_s,
                                  u"cantina_serie_save"_s,      u"cantina_produs_sterge"_s};
        // One token has the right type but no unit, the other a unit but the wrong type, so each
        // condition is tested alone. The body lacks the fields the save actions need, so a 403
        // also shows that access is checked before the content.
        for (const QString &t : {tokenCasa(u"veridan3"_s, 0), tokenCasa(u"cadre"_s, 101, u"2810309044566"_s)})
            for (const QString &a : actiuni)
                QCOMPARE(cereCasa(a, {{u"id_incasare"_s, 1}}, t).status, 403);
        // Another unit's receipt and invoice are refused by id and never listed.
        QCOMPARE(cereCasa(u"cantina_incasare_sterge"_s, {{u"id_incasare"_s, 3}}).status, 403);
        // Apart from the invoice's owner this body is valid: a positive amount, a known channel
        // and an ISO date.
        QCOMPARE(cereCasa(u"cantina_incasare_save"_s, incasare(u"banca"_s, 1, 9)).status, 403);
        // This loop would also pass on an empty list; receiptsListWithTheirInvoiceAndPayer() pins
        // the list at two receipts.
        for (const QJsonValue &v : dataCasa(u"cantina_incasari"_s).value(u"incasari"_s).toArray())
            QVERIFY(v.toObject().value(u"id_incasare"_s).toInt() != 3);
    }

    void receiptsListWithTheirInvoiceAndPayer()
    {
        const QJsonArray toate = dataCasa(u"cantina_incasari"_s).value(u"incasari"_s).toArray();
        QCOMPARE(toate.size(), 2);
        const QJsonObject banca = toate.at(0).toObject();   // newest first
        QCOMPARE(banca.value(u"client_denumire"_s).toString(), u"Demo Catering SRL"_s);
        QCOMPARE(banca.value(u"f_serie"_s).toString(), u"CANT"_s);
        QCOMPARE(banca.value(u"f_numar"_s).toInt(), 2);
        // The unit's id is an inner field of the store and must not leave with the rows.
        QVERIFY(!banca.contains(u"id_unitate"_s));
        // The channel filter leaves the one seeded cash receipt. It holds number 1, so the next
        // cash receipt in the tests below gets 2.
        const QJsonArray numerar = dataCasa(u"cantina_incasari"_s, {{u"canal"_s, u"numerar"_s}}).value(u"incasari"_s).toArray();
        QCOMPARE(numerar.size(), 1);
        QCOMPARE(numerar.at(0).toObject().value(u"chitanta_nr"_s).toInt(), 1);
    }

    // A partly paid invoice collected to the end: its marks follow; cash gets the next number.
    void receiptsFollowTheInvoice()
    {
        // Invoice 2 totals 334.00 with 100.00 already collected, so 234.01 is a single ban too
        // much. The refusal must store nothing: the 34 collected next leaves exactly 200.
        QCOMPARE(refuzCasa(u"cantina_incasare_save"_s, incasare(u"banca"_s, u"234.01"_s, 2)),
                 std::pair(422, u"Suma depășește restul de plată al facturii (234.00 RON)."_s));
        const QJsonObject r = dataCasa(u"cantina_incasare_save"_s, incasare(u"numerar"_s, u"34"_s, 2));
        QCOMPARE(r.value(u"chitanta_serie"_s).toString(), u"CH"_s);
        QCOMPARE(r.value(u"chitanta_nr"_s).toInt(), 2);
        QCOMPARE(facturaCasa(2).value(u"rest"_s).toDouble(), 200.0);
        QCOMPARE(facturaCasa(2).value(u"achitat"_s).toInt(), 0);
        // An amount equal to the rest is still accepted. It brings the rest to 0 and turns achitat
        // to 1, where the 34 before had left it at 0.
        const QJsonObject banca = dataCasa(u"cantina_incasare_save"_s, incasare(u"banca"_s, 200, 2));
        // A bank receipt takes no number from the cash series, so the reply has no such key at
        // all.
        QVERIFY(!banca.contains(u"chitanta_nr"_s));
        // 100 seeded + 34 cash + 200 by bank = 334, the invoice's total.
        QCOMPARE(facturaCasa(2).value(u"incasat"_s).toDouble(), 334.0);
        QCOMPARE(facturaCasa(2).value(u"achitat"_s).toInt(), 1);
        // Editing a receipt puts its own amount back before the check.
        QJsonObject edit = incasare(u"banca"_s, 150, 2);
        // The id turns the save into an edit. The invoice's rest is 0 here, so 150 passes only
        // because the receipt's old 200 is given back first; 200 - 150 leaves 50.
        edit.insert(u"id_incasare"_s, banca.value(u"id_incasare"_s));
        QVERIFY(cereCasa(u"cantina_incasare_save"_s, edit).object().value(u"success"_s).toBool());
        QCOMPARE(facturaCasa(2).value(u"rest"_s).toDouble(), 50.0);
        // A cash receipt keeps its number when edited; the receipt's id follows the payer's invoice.
        QJsonObject cash = incasare(u"numerar"_s, 30, 2);
        // The amount goes from 34 to 30, which fits the rest of 50 + 34 = 84.
        cash.insert(u"id_incasare"_s, r.value(u"id_incasare"_s));
        QCOMPARE(dataCasa(u"cantina_incasare_save"_s, cash).value(u"chitanta_nr"_s).toInt(), 2);
        cash.insert(u"canal"_s, u"banca"_s);
        // Moving a numbered cash receipt to the bank would leave number 2 without its receipt, so
        // the change is a conflict and not a bad value.
        QCOMPARE(refuzCasa(u"cantina_incasare_save"_s, cash).first, 409);
    }

    // Each row runs receiptRefusals() once, with init() before it, so rows can't affect one
    // another. The column names and types must match the QFETCH lines there.
    void receiptRefusals_data()
    {
        QTest::addColumn<QJsonObject>("corp");
        QTest::addColumn<int>("status");
        // The amount is fine but the invoice's state is not, hence 409 where a bad amount gives
        // 422.
        QTest::newRow("a draft invoice") << incasare(u"banca"_s, 10, 3) << 409;
        QTest::newRow("an invoice of another unit") << incasare(u"banca"_s, 10, 9) << 403;
        QTest::newRow("a missing invoice") << incasare(u"banca"_s, 10, 99) << 404;
        // With nothing left to pay, even one ban is past the rest.
        QTest::newRow("a fully paid invoice") << incasare(u"numerar"_s, u"0.01"_s, 1) << 422;
        QTest::newRow("zero") << incasare(u"numerar"_s, 0) << 422;
        QTest::newRow("unreadable") << incasare(u"numerar"_s, u"abc"_s) << 422;
        // Without an invoice the payer is named by id_client, and that client's owner is checked
        // as well.
        QTest::newRow("another unit's payer") << QJsonObject{{u"canal"_s, u"banca"_s}, {u"suma"_s, 1},
                                                             {u"data"_s, u"2026-12-10"_s}, {u"id_client"_s, 9}}
                                              << 403;
        // A date written day first is refused; the desk wants year-month-day.
        QTest::newRow("a bad date") << QJsonObject{{u"canal"_s, u"banca"_s}, {u"suma"_s, 1}, {u"data"_s, u"10.12.2026"_s}}
                                    << 422;
    }
    void receiptRefusals()
    {
        QFETCH(QJsonObject, corp);
        QFETCH(int, status);
        // Counted before the request and again after it, so a refusal that still stored a receipt
        // would fail the last check.
        const int inainte = dataCasa(u"cantina_incasari"_s).value(u"incasari"_s).toArray().size();
        const auto [primit, mesaj] = refuzCasa(u"cantina_incasare_save"_s, corp);
        QCOMPARE(primit, status);
        QVERIFY(!mesaj.isEmpty());
        QCOMPARE(dataCasa(u"cantina_incasari"_s).value(u"incasari"_s).toArray().size(), inainte);
    }

    // Only the last receipt of the series gives its number back, so numbers never repeat.
    void numberedReceiptsAreDeletedFromTheEnd()
    {
        // The seed holds CH 1, so these two take CH 2 and CH 3. They name no invoice, which keeps
        // rests out of this test.
        const int doi = dataCasa(u"cantina_incasare_save"_s, incasare(u"numerar"_s, 5)).value(u"id_incasare"_s).toInt();
        const int trei = dataCasa(u"cantina_incasare_save"_s, incasare(u"numerar"_s, 6)).value(u"id_incasare"_s).toInt();
        QCOMPARE(refuzCasa(u"cantina_incasare_sterge"_s, {{u"id_incasare"_s, doi}}),
                 std::pair(409, u"Chitanța CH 2 nu este ultima din serie — nu se poate șterge."_s));
        // CH 3 is the last of the series, so it may go, and the next cash receipt is numbered 3
        // again instead of leaving a gap.
        QVERIFY(cereCasa(u"cantina_incasare_sterge"_s, {{u"id_incasare"_s, trei}}).object().value(u"success"_s).toBool());
        QCOMPARE(dataCasa(u"cantina_incasare_save"_s, incasare(u"numerar"_s, 7)).value(u"chitanta_nr"_s).toInt(), 3);
        // A bank receipt has no number to keep.
        QVERIFY(cereCasa(u"cantina_incasare_sterge"_s, {{u"id_incasare"_s, 2}}).object().value(u"success"_s).toBool());
        // Deleting the seeded bank receipt gives its 100 back to invoice 2: 234 + 100 = 334.
        QCOMPARE(facturaCasa(2).value(u"rest"_s).toDouble(), 334.0);
        QCOMPARE(cereCasa(u"cantina_incasare_sterge"_s, {{u"id_incasare"_s, 2}}).status, 404);
    }

    void registerBalancesInBani()
    {
        // With no period given the register starts from nothing: 0 + 272.50 received - 45.50 paid
        // out = 227.00.
        QJsonObject r = dataCasa(u"cantina_registru_casa"_s);
        QCOMPARE(r.value(u"sold_initial"_s).toDouble(), 0.0);
        QCOMPARE(r.value(u"total_incasari"_s).toDouble(), 272.5);
        QCOMPARE(r.value(u"total_plati"_s).toDouble(), 45.5);
        QCOMPARE(r.value(u"sold_final"_s).toDouble(), 227.0);
        QJsonArray m = r.value(u"miscari"_s).toArray();
        QCOMPARE(m.size(), 2);   // the bank receipt is not cash
        QCOMPARE(m.at(0).toObject().value(u"document"_s).toString(), u"CH 1"_s);
        QCOMPARE(m.at(0).toObject().value(u"descriere"_s).toString(), u"Încasare Ionescu C. Andrei, fact. CANT 1"_s);
        QCOMPARE(m.at(1).toObject().value(u"tip"_s).toString(), u"plata"_s);
        // Each movement carries the balance after it, so the last one must equal sold_final.
        QCOMPARE(m.at(1).toObject().value(u"sold"_s).toDouble(), 227.0);

        // December: November is the opening balance; a payout and a receipt follow in date order.
        QCOMPARE(dataCasa(u"cantina_casa_plata_save"_s, {{u"suma"_s, u"0.1"_s}, {u"descriere"_s, u"Timbre"_s},
                                                         {u"beneficiar"_s, u"Poșta"_s}, {u"data"_s, u"2026-12-12"_s}})
                     .value(u"id_plata"_s).toInt() > 0,
                 true);
        // Saved after the payout but dated two days earlier, so it must come first in the
        // register: the order is by date, not by saving.
        dataCasa(u"cantina_incasare_save"_s, incasare(u"numerar"_s, u"0.2"_s));
        r = dataCasa(u"cantina_registru_casa"_s, {{u"de_la"_s, u"2026-12-01"_s}, {u"pana_la"_s, u"2026-12-31"_s}});
        // The opening balance gathers what came before de_la, here November's 227.00.
        QCOMPARE(r.value(u"sold_initial"_s).toDouble(), 227.0);
        m = r.value(u"miscari"_s).toArray();
        QCOMPARE(m.size(), 2);
        QCOMPARE(m.at(0).toObject().value(u"data"_s).toString(), u"2026-12-10"_s);
        // 227.00 + 0.20 = 227.20, and the payout of 0.10 then leaves 227.10. Counted in bani this
        // is 22720 - 10 = 22710.
        QCOMPARE(m.at(0).toObject().value(u"sold"_s).toDouble(), 227.2);
        // Payouts have a numbering of their own; the seeded one is the first.
        QCOMPARE(m.at(1).toObject().value(u"document"_s).toString(), u"DP 2"_s);
        QCOMPARE(m.at(1).toObject().value(u"descriere"_s).toString(), u"Timbre — Poșta"_s);
        QCOMPARE(m.at(1).toObject().value(u"sold"_s).toDouble(), 227.1);   // exact: no 227.09999
        QCOMPARE(r.value(u"sold_final"_s).toDouble(), 227.1);
        // A period before everything is empty at a zero balance.
        r = dataCasa(u"cantina_registru_casa"_s, {{u"de_la"_s, u"2020-01-01"_s}, {u"pana_la"_s, u"2020-01-31"_s}});
        QCOMPARE(r.value(u"miscari"_s).toArray().size(), 0);
        QCOMPARE(r.value(u"sold_final"_s).toDouble(), 0.0);
    }

    void payoutRefusals_data()
    {
        QTest::addColumn<QJsonObject>("corp");
        QTest::newRow("zero") << QJsonObject{{u"suma"_s, 0}, {u"descriere"_s, u"x"_s}, {u"data"_s, u"2026-12-10"_s}};
        QTest::newRow("negative") << QJsonObject{{u"suma"_s, -5}, {u"descriere"_s, u"x"_s}, {u"data"_s, u"2026-12-10"_s}};
        // A description made of blanks counts as missing.
        QTest::newRow("no description") << QJsonObject{{u"suma"_s, 5}, {u"descriere"_s, u" "_s}, {u"data"_s, u"2026-12-10"_s}};
        QTest::newRow("no date") << QJsonObject{{u"suma"_s, 5}, {u"descriere"_s, u"x"_s}, {u"data"_s, u""_s}};
    }
    void payoutRefusals()
    {
        QFETCH(QJsonObject, corp);
        QCOMPARE(refuzCasa(u"cantina_casa_plata_save"_s, corp).first, 422);
        // Read straight from the store: the one seeded payout is still alone, so the refused one
        // was not kept.
        QCOMPARE(m_fixture.server.store().list(u"cantina"_s, u"plati"_s).size(), 1);
    }

    // Settings are saved whole or not at all, and the IBAN is checked by its control digits
    // whatever its case or spacing.
    void settingsRefuseABadIban()
    {
        QJsonObject corp{{u"furnizor_denumire"_s, u" Cantina Nouă "_s}, {u"furnizor_iban"_s, u"RO49AAAA1B31007593840001"_s}};
        QCOMPARE(refuzCasa(u"cantina_setari_set"_s, corp),
                 std::pair(422, u"IBAN invalid (cifra de control nu corespunde)."_s));
        // The name sent along was valid, yet the old one stays: a bad IBAN stops the whole save.
        QCOMPARE(dataCasa(u"cantina_setari"_s).value(u"setari"_s).toObject().value(u"furnizor_denumire"_s).toString(),
                 u"Școala Gimnazială Nr. 1 Demo"_s);
        corp.insert(u"furnizor_iban"_s, u"ro94 trez 7005 0690 0001 2345"_s);
        QVERIFY(cereCasa(u"cantina_setari_set"_s, corp).object().value(u"success"_s).toBool());
        const QJsonObject s = dataCasa(u"cantina_setari"_s).value(u"setari"_s).toObject();
        QCOMPARE(s.value(u"furnizor_denumire"_s).toString(), u"Cantina Nouă"_s);
        // The name is trimmed, but the IBAN is kept as typed. Case and spaces are ignored for the
        // check alone, so code reading this setting can't count on a compact form.
        QCOMPARE(s.value(u"furnizor_iban"_s).toString(), u"ro94 trez 7005 0690 0001 2345"_s);
        QCOMPARE(s.value(u"furnizor_cui"_s).toString(), u"RO12345678"_s);   // a key not sent stays
        // Grouped by no-break and thin spaces, as pasted from a bank's page: accepted as sent.
        const QString lipit = u"RO49\u00A0AAAA\u20091B31\u00A00075\u00A09384\u20090000"_s;
        // A check that skipped the plain space alone would refuse this one.
        corp.insert(u"furnizor_iban"_s, lipit);
        QVERIFY(cereCasa(u"cantina_setari_set"_s, corp).object().value(u"success"_s).toBool());
        QCOMPARE(dataCasa(u"cantina_setari"_s).value(u"setari"_s).toObject().value(u"furnizor_iban"_s).toString(), lipit);
    }

    // Numbers already issued never come back: a series starts above the last one given.
    void seriesKeepTheirNumbering()
    {
        QCOMPARE(refuzCasa(u"cantina_serie_save"_s, {{u"serie"_s, u"CANT"_s}, {u"next_nr"_s, 9}, {u"activ"_s, true}}),
                 std::pair(409, u"Seria „CANT\" există deja."_s));
        // Invoices 1 and 2 of CANT are issued, so 2 would be given twice; 3 is the lowest number
        // allowed, as the end of this test shows.
        QCOMPARE(refuzCasa(u"cantina_serie_save"_s, {{u"id_serie"_s, 1}, {u"serie"_s, u"CANT"_s}, {u"next_nr"_s, 2},
                                                     {u"activ"_s, true}}),
                 std::pair(422, u"Următorul număr din seria CANT trebuie să fie peste ultimul emis (2)."_s));
        QCOMPARE(refuzCasa(u"cantina_serie_save"_s, {{u"serie"_s, u" "_s}, {u"next_nr"_s, 1}}).first, 422);
        // Series 3 exists but belongs to another unit, hence 403 and not 404.
        QCOMPARE(refuzCasa(u"cantina_serie_save"_s, {{u"id_serie"_s, 3}, {u"serie"_s, u"X"_s}, {u"next_nr"_s, 1}}).first, 403);
        const int id = dataCasa(u"cantina_serie_save"_s, {{u"serie"_s, u"B"_s}, {u"next_nr"_s, 1}, {u"activ"_s, true}})
                           .value(u"id_serie"_s)
                           .toInt();
        // A new series must get an id above the seeded ones, or it could be mistaken for series 3
        // of the other unit.
        QVERIFY(id > 3);
        // Saving a series under its own name is not a duplicate. Nothing was issued from B, so its
        // next number may jump from 1 to 5.
        QVERIFY(cereCasa(u"cantina_serie_save"_s, {{u"id_serie"_s, id}, {u"serie"_s, u"B"_s}, {u"next_nr"_s, 5},
                                                   {u"activ"_s, false}})
                    .object().value(u"success"_s).toBool());
        // Without this flag a series missing from the list would skip the checks inside the loop
        // and the test would pass.
        bool gasita = false;
        for (const QJsonValue &v : dataCasa(u"cantina_serii"_s).value(u"serii"_s).toArray())
            if (v.toObject().value(u"serie"_s).toString() == u"B") {
                gasita = true;
                // The state was sent as a boolean but comes back as 0 or 1; the save accepts
                // either form.
                QCOMPARE(v.toObject().value(u"activ"_s).toInt(), 0);
                QCOMPARE(v.toObject().value(u"next_nr"_s).toInt(), 5);
            }
        QVERIFY(gasita);
        // Moving a series on past its last number is allowed.
        QVERIFY(cereCasa(u"cantina_serie_save"_s, {{u"id_serie"_s, 1}, {u"serie"_s, u"CANT"_s}, {u"next_nr"_s, 3},
                                                   {u"activ"_s, 1}})
                    .object().value(u"success"_s).toBool());
    }

    // The server itself must guard invoiced products, since a client may send the request anyway.
    void invoicedProductsStayWhateverTheClientSends()
    {
        QCOMPARE(refuzCasa(u"cantina_produs_sterge"_s, {{u"id_produs"_s, 1}}),
                 std::pair(409, u"Produs facturat — nu poate fi șters."_s));
        // Editing is refused with 409 as deleting is, though the new name and price are valid.
        QCOMPARE(refuzCasa(u"cantina_produs_save"_s, {{u"id_produs"_s, 3}, {u"denumire"_s, u"Altul"_s}, {u"pret"_s, 1}}).first, 409);
        QCOMPARE(refuzCasa(u"cantina_produs_sterge"_s, {{u"id_produs"_s, 9}}).first, 403);
        // The first delete succeeds and the second finds nothing, so the product is really gone
        // and not just marked.
        QVERIFY(cereCasa(u"cantina_produs_sterge"_s, {{u"id_produs"_s, 2}}).object().value(u"success"_s).toBool());
        QCOMPARE(refuzCasa(u"cantina_produs_sterge"_s, {{u"id_produs"_s, 2}}).first, 404);
    }
};

// Runs the tests on a QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstCantinaCasaStandIn)
#include "tst_cantina_casa_stand_in.moc"
