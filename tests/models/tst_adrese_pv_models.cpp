/*
 * Checks how Adresa and ProcesVerbal are read from JSON and written back. A reply fragment goes
 * through fromJson, after which the tests look at the fields, at the keys of toJson in their
 * order, or at the exception for a malformed record. The two types share the rules for the
 * signature flag and for text fields but differ on the client: a letter can do without one, while
 * minutes without one fail with ApiRaspunsInvalid.
 */
#include "foundation/api_errors.h"
#include "models/contracte_models.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

// Letters and minutes as the client reads and writes them.
class TstAdresePvModels final : public QObject
{
    Q_OBJECT
private slots:
    // Whole numbers from numbers or text; anything else none (a letter's client is optional).
    void clientAdresa_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");   // -1: none
        QTest::newRow("text 17") << QByteArray(R"({"client_id":"17"})") << qint64(17);
        QTest::newRow("number 17") << QByteArray(R"({"client_id":17})") << qint64(17);
        // An unreadable client counts as none here and does not fail the letter; the same text in
        // a ProcesVerbal makes its reader throw.
        QTest::newRow("letters") << QByteArray(R"({"client_id":"x"})") << qint64(-1);
        QTest::newRow("null") << QByteArray(R"({"client_id":null})") << qint64(-1);
    }
    void clientAdresa()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        const Adresa a = Adresa::fromJson(obj(json.constData()));
        QCOMPARE(a.clientId.value_or(-1), expected);
        // A letter without a client still writes the key, with null. Had the key been left out,
        // value() would return Undefined, which is not equal to Null.
        QCOMPARE(a.toJson().toJsonValue().toObject().value(u"client_id"_s),
                 expected < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(expected));
    }

    // The minutes' client is required; the value reads numbers and numeric text only.
    void procesVerbalCitire_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("citit");
        QTest::addColumn<double>("valoare");   // -1: none
        QTest::newRow("value null") << QByteArray(R"({"client_id":1,"valoare_totala":null})") << true << -1.0;
        QTest::newRow("value 1500") << QByteArray(R"({"client_id":1,"valoare_totala":1500})") << true << 1500.0;
        // Both numbers arrive as text: "1" is read as client 1 and "1500.50" as 1500.5.
        QTest::newRow("value text") << QByteArray(R"({"client_id":"1","valoare_totala":"1500.50"})") << true << 1500.5;
        // An empty text is not the same as null: null reads as no value, while "" fails the whole
        // record.
        QTest::newRow("value empty text") << QByteArray(R"({"client_id":1,"valoare_totala":""})") << false << -1.0;
        QTest::newRow("value flag") << QByteArray(R"({"client_id":1,"valoare_totala":true})") << false << -1.0;
        QTest::newRow("no client") << QByteArray(R"({"titlu":"PV"})") << false << -1.0;
        QTest::newRow("client null") << QByteArray(R"({"client_id":null})") << false << -1.0;
        QTest::newRow("client text") << QByteArray(R"({"client_id":"abc"})") << false << -1.0;
        // The client is valid in this row, so the failure can come only from the title.
        QTest::newRow("title as flag") << QByteArray(R"({"client_id":1,"titlu":true})") << false << -1.0;
    }
    void procesVerbalCitire()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, citit);
        QFETCH(double, valoare);
        if (!citit) {
            // QVERIFY_THROWS_EXCEPTION does the reading itself; the return keeps such a row away
            // from the checks on a record that was read.
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ProcesVerbal::fromJson(obj(json.constData())));
            return;
        }
        const ProcesVerbal p = ProcesVerbal::fromJson(obj(json.constData()));
        QCOMPARE(p.valoareTotala.value_or(-1), valoare);
        // This holds because every row marked as read has client 1, as a number or as text.
        QCOMPARE(p.clientId, 1);
    }

    // The flag: 1 and true only, written back as a boolean.
    void semnatura_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        // Stricter than the client id: the text "1" is a valid id but does not set the flag.
        QTest::newRow("text 1") << QByteArray(R"("1")") << false;
        QTest::newRow("0") << QByteArray("0") << false;
    }
    void semnatura()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(bool, expected);
        // The column holds raw JSON, so the text row brings its own quotes and yields
        // "aplica_semnatura":"1". The client is there for ProcesVerbal, which cannot be read
        // without it, and the same bytes then serve both types.
        const QByteArray json = R"({"client_id":1,"aplica_semnatura":)" + valoare + "}";
        const Adresa a = Adresa::fromJson(obj(json.constData()));
        const ProcesVerbal p = ProcesVerbal::fromJson(obj(json.constData()));
        QCOMPARE(a.aplicaSemnatura, expected);
        QCOMPARE(p.aplicaSemnatura, expected);
        QCOMPARE(p.toJson().toJsonValue().toObject().value(u"aplica_semnatura"_s), QJsonValue(expected));
    }

    void defaulturi()
    {
        // An empty object is a readable letter, and its absent keys take the defaults. The minutes
        // below need client_id before their defaults can be seen.
        const Adresa a = Adresa::fromJson(obj("{}"));
        QCOMPARE(a.status, u"draft"_s);
        QCOMPARE(a.aplicaSemnatura, false);
        const ProcesVerbal p = ProcesVerbal::fromJson(obj(R"({"client_id":3})"));
        QCOMPARE(p.moneda, u"RON"_s);
        QCOMPARE(p.status, u"draft"_s);
    }

    // A text key holds text or null; another kind, a number included, fails the record.
    void textNuAltceva_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("letter number as a number") << QByteArray(R"({"numar_adresa":15})");
        QTest::newRow("recipient as a number") << QByteArray(R"({"destinatar":7})");
        QTest::newRow("status as a flag") << QByteArray(R"({"status":true})");
        // The joined name is checked on reading even though toJson leaves it out.
        QTest::newRow("joined name as a list") << QByteArray(R"({"client_denumire":[]})");
    }
    void textNuAltceva()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Adresa::fromJson(obj(json.constData())));
        // The three minutes' records have a valid client, so each failure comes from the one key
        // that holds a number. They do not depend on the row and run again with each.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid,
                                 ProcesVerbal::fromJson(obj(R"({"client_id":1,"numar_pv":3})")));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid,
                                 ProcesVerbal::fromJson(obj(R"({"client_id":1,"contract_numar":12})")));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ProcesVerbal::fromJson(obj(R"({"client_id":1,"moneda":1})")));
        // Null is no value, not a failure.
        QVERIFY(!Adresa::fromJson(obj(R"({"destinatar":null})")).destinatar);
    }

    // The keys in the back office's order; "id" only when there is one; joined names never.
    void toJsonOrdine()
    {
        // The letter lacks categorie_id, destinatar, observatii and aplica_semnatura, yet toJson
        // must list them: apart from the id, an unset field still writes its key. client_denumire,
        // categorie_tip, categorie_obiect and abonat_id come in but must not go out.
        const QByteArray adresa = R"({"id":4,"client_id":2,"numar_adresa":"AB-9","subiect":"S","data_adresa":"2025-01-02",
            "status":"trimisa","client_denumire":"Firma","categorie_tip":"T","categorie_obiect":"O","abonat_id":3})";
        Adresa a = Adresa::fromJson(obj(adresa.constData()));
        QCOMPARE(a.toJson().keys(), (QStringList{u"id"_s, u"client_id"_s, u"categorie_id"_s, u"numar_adresa"_s,
                                                 u"subiect"_s, u"data_adresa"_s, u"destinatar"_s, u"status"_s,
                                                 u"observatii"_s, u"aplica_semnatura"_s}));
        a.id.reset();
        QVERIFY(!a.toJson().keys().contains(u"id"_s));

        // There is no id here, so the written keys start with client_id. contract_id and
        // valoare_totala come as text to show the conversion checked below.
        const QByteArray pv = R"({"client_id":2,"contract_id":"5","numar_pv":"1","valoare_totala":"10",
            "contract_numar":"C-1","contract_titlu":"Ctr","client_denumire":"Firma"})";
        const ProcesVerbal p = ProcesVerbal::fromJson(obj(pv.constData()));
        QCOMPARE(p.toJson().keys(),
                 (QStringList{u"client_id"_s, u"categorie_id"_s, u"contract_id"_s, u"numar_pv"_s, u"titlu"_s,
                              u"data_pv"_s, u"perioada_referinta_luna"_s, u"perioada_referinta_an"_s,
                              u"valoare_totala"_s, u"moneda"_s, u"status"_s, u"observatii"_s,
                              u"aplica_semnatura"_s}));
        // Numeric text goes back as numbers: "10" is written as 10.0 and "5" as 5.
        const QJsonObject trimis = p.toJson().toJsonValue().toObject();
        QCOMPARE(trimis.value(u"valoare_totala"_s), QJsonValue(10.0));
        QCOMPARE(trimis.value(u"contract_id"_s), QJsonValue(5));
        // The joined contract number is still kept on the record for display, although it is
        // absent from the keys above.
        QCOMPARE(p.contractNumar.value_or(QString()), u"C-1"_s);
    }

    void etichete()
    {
        // Each type has its own labels, and a status it does not know comes back unchanged:
        // "finalizat" stays as it is for a letter but becomes "Finalizat" for minutes.
        QCOMPARE(Adresa::statusLabel(u"trimisa"_s), u"Trimisă"_s);
        QCOMPARE(Adresa::statusLabel(u"arhivata"_s), u"Arhivată"_s);
        QCOMPARE(Adresa::statusLabel(u"finalizat"_s), u"finalizat"_s);
        QCOMPARE(ProcesVerbal::statusLabel(u"draft"_s), u"Ciornă"_s);
        QCOMPARE(ProcesVerbal::statusLabel(u"finalizat"_s), u"Finalizat"_s);
        QCOMPARE(ProcesVerbal::statusLabel(u"trimis"_s), u"Trimis"_s);
        QCOMPARE(ProcesVerbal::statusLabel(u"anulat"_s), u"anulat"_s);
    }
};

QTEST_MAIN(TstAdresePvModels)
#include "tst_adrese_pv_models.moc"
