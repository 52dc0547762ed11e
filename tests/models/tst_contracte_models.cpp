/*
 * Checks both directions of the back office's contract records: reading them from JSON and writing
 * them back as ordered bodies. The reading tests feed JSON text through the test_fixture helper
 * into the fromJson functions and compare fields, markers for empty optionals, or the key named by
 * a thrown ApiRaspunsInvalid. The writing tests fill or default a record, call toJson() and look
 * at the result in one of three forms: the key list for order, a plain object for values, or the
 * raw bytes for number formatting. Labels and category rules are tested on records filled by hand,
 * without JSON.
 */
#include "foundation/api_errors.h"
#include "models/contracte_models.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// The keys of a body in the order it would be sent.
QStringList cheiContracte(const JsonOrdonat &json)
{
    return json.keys();
}

// Good for looking up values but not for order, because a QJsonObject keeps its keys sorted; tests
// about order use cheiContracte() instead.
QJsonObject trimisContracte(const JsonOrdonat &json)
{
    return json.toJsonValue().toObject();
}

} // namespace

// The back office's records as the client reads and writes them.
class TstContracteModels final : public QObject
{
    Q_OBJECT
private slots:
    // Must come before the tests so that paths looked up later already lead to Qt's test folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Integers come as numbers or numeric text; anything else is none.
    void intregi_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");   // -1: none
        QTest::newRow("number") << QByteArray(R"({"id": 17})") << qint64(17);
        QTest::newRow("text") << QByteArray(R"({"id": "17"})") << qint64(17);
        // This is 2^53 + 1, the first whole number a double cannot hold. Reading the text by way
        // of a double would give 9007199254740992, so the row proves that it is parsed as a 64-bit
        // integer.
        QTest::newRow("large id") << QByteArray(R"({"id": "9007199254740993"})") << qint64(9007199254740993LL);
        QTest::newRow("letters") << QByteArray(R"({"id": "x"})") << qint64(-1);
        QTest::newRow("fraction") << QByteArray(R"({"id": 17.5})") << qint64(-1);
        // A flag is not taken as the number 1.
        QTest::newRow("flag") << QByteArray(R"({"id": true})") << qint64(-1);
        // Null and a missing key both leave the optional empty; neither turns into an id of 0.
        QTest::newRow("null") << QByteArray(R"({"id": null})") << qint64(-1);
        QTest::newRow("missing") << QByteArray("{}") << qint64(-1);
    }
    void intregi()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        const Client c = Client::fromJson(obj(json.constData()));
        // The marker -1 stands for the empty optional, so no row may expect a real id of -1.
        QCOMPARE(c.id.value_or(-1), expected);
    }

    void reale_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("expected");   // -1: none
        QTest::newRow("number") << QByteArray(R"({"salariu_brut": 5100.5})") << 5100.5;
        QTest::newRow("text with a point") << QByteArray(R"({"salariu_brut": "5600.25"})") << 5600.25;
        // Empty text means no amount, which is kept apart from an amount of 0.
        QTest::newRow("empty text") << QByteArray(R"({"salariu_brut": ""})") << -1.0;
        // The decimal sign is a point. "12,5" is dropped whole and is read neither as 12.5 nor as
        // 12, and the record itself does not fail.
        QTest::newRow("comma") << QByteArray(R"({"salariu_brut": "12,5"})") << -1.0;
        QTest::newRow("null") << QByteArray(R"({"salariu_brut": null})") << -1.0;
    }
    void reale()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, expected);
        QCOMPARE(Client::fromJson(obj(json.constData())).salariuBrut.value_or(-1.0), expected);
    }

    // A flag is true only for true and the integer 1.
    void flaguri_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void flaguri()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        // The raw value is set into an object as it stands, so the row "text 1" gives
        // {"regenerare_automata":"1"}. The same value then goes into an Abonat, which ties both
        // record types to one rule.
        const QByteArray json = "{\"regenerare_automata\":" + value + "}";
        QCOMPARE(Contract::fromJson(obj(json.constData())).regenerareAutomata, expected);
        const QByteArray abonat = "{\"este_unitate_scolara\":" + value + "}";
        QCOMPARE(Abonat::fromJson(obj(abonat.constData())).esteUnitateScolara, expected);
    }

    // Text or null under a text key; a number or any other kind fails the record, naming the key.
    void texte_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("client cif") << QByteArray(R"({"cif": 40000011})") << u"cif"_s;
        QTest::newRow("client flag") << QByteArray(R"({"denumire": true})") << u"denumire"_s;
        QTest::newRow("contract number") << QByteArray(R"({"numar_contract": 12})") << u"numar_contract"_s;
        QTest::newRow("contract list") << QByteArray(R"({"titlu": ["a"]})") << u"titlu"_s;
        QTest::newRow("abonat") << QByteArray(R"({"denumire": 7})") << u"denumire"_s;
        QTest::newRow("categorie") << QByteArray(R"({"tip": 1})") << u"tip"_s;
        QTest::newRow("modul") << QByteArray(R"({"titlu": 2.5})") << u"titlu"_s;
        QTest::newRow("serviciu") << QByteArray(R"({"denumire": 3})") << u"denumire"_s;
        // The contract_id is there because a document without it fails for that reason, and the
        // error would then not be about numar_document.
        QTest::newRow("document") << QByteArray(R"({"contract_id": 1, "numar_document": 4})") << u"numar_document"_s;
    }

    void texte()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, cheie);
        const QJsonObject o = obj(json.constData());
        // The row's name chooses the reader: a "client" or "contract" prefix, or one of the whole
        // names below. Anything else falls through to DocumentConex, so a new row must be named to
        // match the record it is meant for.
        const QString rand = QString::fromUtf8(QTest::currentDataTag());
        try {
            if (rand.startsWith(u"client"))
                Client::fromJson(o);
            else if (rand.startsWith(u"contract"))
                Contract::fromJson(o);
            else if (rand == u"abonat")
                Abonat::fromJson(o);
            else if (rand == u"categorie")
                CategorieContract::fromJson(o);
            else if (rand == u"modul")
                ModulContract::fromJson(o);
            else if (rand == u"serviciu")
                Serviciu::fromJson(o);
            else
                DocumentConex::fromJson(o);
            // Reached when the reader threw nothing, which means that the wrong kind of value was
            // accepted.
            QFAIL("a text key that holds no text was read");
        } catch (const ApiRaspunsInvalid &e) {
            // Throwing is not enough: the detail must contain the key, so that an error report
            // shows which field was wrong. The detail is also printed when the check fails.
            QVERIFY2(e.detail().contains(cheie), qPrintable(e.detail()));
        }
    }

    void texteCitite()
    {
        // Null has two outcomes depending on the field: the optional codPostal stays empty, while
        // the plain string denumire becomes an empty string. The cif is accepted here because it
        // comes as text.
        const Client c = Client::fromJson(obj(R"({"cif": "40000011", "cod_postal": null, "denumire": null})"));
        QCOMPARE(c.cif, std::optional<QString>(u"40000011"_s));
        QVERIFY(!c.codPostal);
        QCOMPARE(c.denumire, QString());
    }

    void defaulturi()
    {
        // An empty object is a readable contract, unlike a DocumentConex, which needs its
        // contract_id. Missing texts with a fixed default take it, and the missing end date stays
        // an empty optional.
        const Contract c = Contract::fromJson(QJsonObject{});
        QCOMPARE(c.clientId, qint64(0));
        QCOMPARE(c.tipPeriodicitate, u"anual"_s);
        QCOMPARE(c.moneda, u"RON"_s);
        QCOMPARE(c.status, u"draft"_s);
        QCOMPARE(c.dataInceput, QString());
        QVERIFY(!c.dataSfarsit);
        // A missing client id is sent as the number 0, not as null.
        QCOMPARE(trimisContracte(c.toJson()).value(u"client_id"_s), QJsonValue(0));
        // An unreadable ordine falls back to 0, while the text "4" in the next line is read as a
        // number.
        QCOMPARE(ModulContract::fromJson(obj(R"({"ordine": "abc"})")).ordine, qint64(0));
        QCOMPARE(ModulContract::fromJson(obj(R"({"ordine": "4"})")).ordine, qint64(4));
        // A whole JSON number is accepted for a price and becomes the real value 12.0.
        QCOMPARE(Serviciu::fromJson(obj(R"({"pret_unitar": 12})")).pretUnitar, std::optional<double>(12.0));
        QCOMPARE(Serviciu::fromJson(QJsonObject{}).moneda, u"RON"_s);
        QCOMPARE(DocumentConex::fromJson(obj(R"({"contract_id": 3})")).status, u"draft"_s);
    }

    void enumuri()
    {
        // The person type is matched without regard to case, as "pf" is accepted here and "PJ" is
        // what gets written. The teaching grade is matched exactly, so "II" is known and the "ii"
        // below is dropped.
        const Client pf = Client::fromJson(obj(R"({"tip_persoana": "pf", "grad_didactic": "II"})"));
        QCOMPARE(pf.tipPersoana, TipPersoana::pf);
        QCOMPARE(pf.gradDidactic, std::optional<GradDidactic>(GradDidactic::gradII));
        const Client pj = Client::fromJson(obj(R"({"grad_didactic": "ii"})"));
        // The record has no tip_persoana, and pj is the default.
        QCOMPARE(pj.tipPersoana, TipPersoana::pj);
        QVERIFY(!pj.gradDidactic);
        QCOMPARE(trimisContracte(pj.toJson()).value(u"tip_persoana"_s), QJsonValue(u"PJ"_s));
        // A dropped grade goes out as null under its key. The lookup would give an undefined value
        // for a missing key, and that is not equal to null, so this also proves that the key is
        // present.
        QCOMPARE(trimisContracte(pj.toJson()).value(u"grad_didactic"_s), QJsonValue(QJsonValue::Null));

        // Mixes known and unknown names in one record: "III" and the capitalised "Integrala" match
        // nothing and leave their optionals empty, without failing the contract or disturbing its
        // neighbours.
        const Contract c = Contract::fromJson(obj(R"({"grad_vizat": "III", "tip_inspectie": "speciala_grad_I_doctor",
                                                     "tip_durata": "determinata", "tip_norma": "Integrala"})"));
        QVERIFY(!c.gradVizat);
        QCOMPARE(c.tipInspectie, std::optional<TipInspectie>(TipInspectie::specialaGradIDoctor));
        QCOMPARE(c.tipDurata, std::optional<TipDurata>(TipDurata::determinata));
        QVERIFY(!c.tipNorma);
        const QJsonObject trimis = trimisContracte(c.toJson());
        QCOMPARE(trimis.value(u"grad_vizat"_s), QJsonValue(QJsonValue::Null));
        // The mixed-case name must survive the round trip letter for letter.
        QCOMPARE(trimis.value(u"tip_inspectie"_s), QJsonValue(u"speciala_grad_I_doctor"_s));
    }

    void etichete_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::newRow("draft") << u"draft"_s << u"Ciornă"_s;
        QTest::newRow("activ") << u"activ"_s << u"Activ"_s;
        QTest::newRow("suspendat") << u"suspendat"_s << u"Suspendat"_s;
        // A status without a label of its own is shown as it came, so a new one from the back
        // office still displays something.
        QTest::newRow("unknown") << u"arhivat"_s << u"arhivat"_s;
    }
    void etichete()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        Contract c;
        c.status = status;
        QCOMPARE(c.statusLabel(), label);
        // These document checks do not use the row and repeat with each one. They show the same
        // rule: a known type gets its label, and "memoriu" comes back unchanged.
        DocumentConex d;
        d.tipDocument = u"act_aditional"_s;
        QCOMPARE(d.tipLabel(), u"Act adițional"_s);
        d.tipDocument = u"memoriu"_s;
        QCOMPARE(d.tipLabel(), u"memoriu"_s);
    }

    void categorii_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("obiect");   // "-": none
        QTest::addColumn<bool>("cim");
        QTest::addColumn<bool>("metodist");
        QTest::addColumn<QString>("text");
        QTest::newRow("employment") << u"Individual de munca"_s << u"-"_s << true << false << u"Individual de munca"_s;
        QTest::newRow("civil services") << u"Civil furnizare servicii"_s << u"Formare"_s << false << true
                                        << u"Civil furnizare servicii — Formare"_s;
        // This row and the next have the same tip and differ in obiect alone, so it is the
        // inspection object that makes the answer true here.
        QTest::newRow("inspection object") << u"Prestări"_s << u"Inspecție curentă"_s << false << true
                                           << u"Prestări — Inspecție curentă"_s;
        // Without an obiect the text is the tip alone, with no dash after it.
        QTest::newRow("neither") << u"Prestări"_s << u"-"_s << false << false << u"Prestări"_s;
    }
    void categorii()
    {
        QFETCH(QString, tip);
        QFETCH(QString, obiect);
        QFETCH(bool, cim);
        QFETCH(bool, metodist);
        QFETCH(QString, text);
        CategorieContract c;
        c.tip = tip;
        // The optional is left unset for "-" instead of being given an empty string, since the
        // absence itself is what the row tests.
        if (obiect != u"-")
            c.obiect = obiect;
        QCOMPARE(c.esteCIM(), cim);
        QCOMPARE(c.esteContractServiciiMetodist(), metodist);
        QCOMPARE(c.toString(), text);
    }

    // The keys go out in the back office's order; "id" only when there is one, first.
    void ordineaCheilor()
    {
        Client nou;
        nou.denumire = u"Demo"_s;
        const QStringList adauga = cheiContracte(nou.toJson());
        QCOMPARE(adauga.first(), u"tip_persoana"_s);
        QCOMPARE(adauga.last(), u"salariu_brut"_s);
        // The total catches a key added or lost in the middle, which the checks of the first and
        // last key would miss.
        QCOMPARE(adauga.size(), 31);
        Client existent = nou;
        existent.id = 5;
        // Compares the full lists: an id adds one key at the front, making 32, and leaves the
        // other 31 in place.
        QCOMPARE(cheiContracte(existent.toJson()), QStringList{u"id"_s} + adauga);

        // The expected list stands in parentheses because the preprocessor would otherwise split
        // the macro's arguments at the commas inside the braces.
        QCOMPARE(cheiContracte(ModulContract{}.toJson()),
                 (QStringList{u"titlu"_s, u"continut"_s, u"ordine"_s, u"categorie_id"_s}));
        CategorieContract categorie;
        // An unset obiect is sent as null and not left out.
        QCOMPARE(trimisContracte(categorie.toJson()).value(u"obiect"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(cheiContracte(Serviciu{}.toJson()),
                 (QStringList{u"denumire"_s, u"descriere"_s, u"unitate_masura"_s, u"pret_unitar"_s, u"moneda"_s}));
        const QStringList contract = cheiContracte(Contract{}.toJson());
        QCOMPARE(contract.first(), u"client_id"_s);
        QCOMPARE(contract.last(), u"tarif_orar"_s);
        // The body refers to the client by client_id and must not carry the name beside it.
        QVERIFY(!contract.contains(u"client_denumire"_s));
        // Holds when the two keys are neighbours. If observatii were missing, its index of -1
        // would ask for position 0, which the check above has given to client_id, so the
        // comparison would still fail.
        QCOMPARE(contract.indexOf(u"aplica_semnatura"_s), contract.indexOf(u"observatii"_s) + 1);
        // A default Abonat sends eight keys. The este_unitate_scolara flag read in flaguri() is
        // not one of them.
        QCOMPARE(cheiContracte(Abonat{}.toJson()),
                 (QStringList{u"email"_s, u"cif"_s, u"denumire"_s, u"adresa"_s, u"cnp_contact"_s, u"nume_contact"_s,
                              u"telefon_contact"_s, u"email_contact"_s}));
    }

    // The real values keep their decimal point; ids stay whole numbers.
    void numereTrimise()
    {
        // The body is checked as raw bytes because parsing it again would hide the difference
        // between 5100.0 and 5100.
        Contract c;
        // The id is 2^53 + 1 again, this time for writing: sent through a double it would end in
        // 992.
        c.id = 9007199254740993LL;
        c.salariuBrut = 5100.0;
        const QByteArray corp = c.toJson().scrie();
        // The opening bytes fix the order and the format together: the id first, then client_id
        // with its default 0, with no spaces between them.
        QVERIFY2(corp.startsWith(R"({"id":9007199254740993,"client_id":0,)"), corp.constData());
        QVERIFY2(corp.contains(R"("salariu_brut":5100.0)"), corp.constData());
        // A flag that is off is written as false and does not drop out of the body.
        QVERIFY2(corp.contains(R"("regenerare_automata":false)"), corp.constData());
    }

    // "contract_id" must be a whole number or its text.
    void documentConex_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("contractId");   // -1: the record cannot be read
        QTest::newRow("number") << QByteArray(R"({"contract_id": 3})") << qint64(3);
        QTest::newRow("text") << QByteArray(R"({"contract_id": "3"})") << qint64(3);
        // The record has no fallback here, unlike Contract, where a missing client_id reads as 0.
        QTest::newRow("missing") << QByteArray("{}") << qint64(-1);
        QTest::newRow("letters") << QByteArray(R"({"contract_id": "trei"})") << qint64(-1);
        QTest::newRow("fraction") << QByteArray(R"({"contract_id": 3.5})") << qint64(-1);
        QTest::newRow("flag") << QByteArray(R"({"contract_id": true})") << qint64(-1);
    }
    void documentConex()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, contractId);
        // The negative marker picks the failing case. Without the return, the read below would
        // throw outside the macro and fail the row.
        if (contractId < 0) {
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, DocumentConex::fromJson(obj(json.constData())));
            return;
        }
        const DocumentConex d = DocumentConex::fromJson(obj(json.constData()));
        QCOMPARE(d.contractId, contractId);
        // No id was read, so contract_id leads the body.
        QCOMPARE(cheiContracte(d.toJson()).first(), u"contract_id"_s);
    }
};

// Creates the application object that fits the Qt modules the test is built with. The .moc include
// below is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TstContracteModels)
#include "tst_contracte_models.moc"
