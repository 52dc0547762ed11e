/*
 * Checks the rules behind the contracts sections by handing small JSON objects and form values to
 * plain functions and comparing what comes back. Records mostly enter through fromJson, pass
 * through the function under test and, for saved bodies, leave through toJson, so reading and
 * writing are exercised together with the rule. Most tests are table driven: Qt Test calls the
 * slot ending in _data first, then runs the slot of the same name once for each row it added. The
 * helpers build fresh values at each call and the test class has no fields, so one test does not
 * depend on another having run.
 */
#include "core/contracte/categorii_logic.h"
#include "core/contracte/clienti_logic.h"
#include "core/contracte/dashboard_nav.h"
#include "core/contracte/date_unitate_logic.h"
#include "core/contracte/ghid_contracte.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

// Table columns travel through Qt's meta-type system, so a custom type used in addColumn and
// QFETCH has to be known to it. Other enums below go through the tables as int and are cast at the
// comparison or before the call.
Q_DECLARE_METATYPE(std::optional<TipPersoana>)
Q_DECLARE_METATYPE(contracte::CorpClient::Camp)

namespace {

// Four clients: two firms (one with no codes or place at all) and two persons.
QList<Client> clientiSectiuni()
{
    // The ids run 1 to 4 in list order, so position 0 is id 1, and the expected lists below rely
    // on that. Client 3 has its type in lower case, "pf", yet the tables count it among the
    // persons, so reading the type must ignore case.
    return {Client::fromJson(obj(R"({"id":1,"tip_persoana":"PJ","denumire":"ȘCOALA GIMNAZIALĂ EXEMPLU","cif":"RO123",
                                     "localitate":"Bacău","judet":"Bacău","email":"Contact@Exemplu.ro"})")),
            Client::fromJson(obj(R"({"id":2,"tip_persoana":"PJ","denumire":"Asociația Părinților"})")),
            Client::fromJson(obj(R"({"id":3,"tip_persoana":"pf","denumire":"Stoica Ioana","cnp":"2860512040010",
                                     "functie":"Profesor metodist","localitate":"Demoville","judet":"Demo",
                                     "telefon":"0722000003","nume_contact":"Stoica Ioana"})")),
            Client::fromJson(obj(R"({"id":4,"tip_persoana":"PF","denumire":"Munteanu Paul","localitate":"Onești"})"))};
}

// Turns the positions returned by the filter into ids, which keeps the expected values readable.
// The positions must come from this same list, because at() needs an index in range. A client
// without an id would show up as -1 and fail the comparison instead of reading an empty optional.
QList<qint64> iduriSectiuni(const QList<Client> &clienti, const QList<int> &alese)
{
    QList<qint64> out;
    for (int i : alese)
        out.append(clienti.at(i).id.value_or(-1));
    return out;
}

// A minimal person that corpClient accepts. The type has to be set by hand because an empty form
// starts as a firm, and the blanks around the name are there so the tests can see them trimmed.
contracte::FormularClient formularPfSectiuni()
{
    contracte::FormularClient f = contracte::FormularClient::din(std::nullopt);
    f.tip = TipPersoana::pf;
    f.denumire = u"  Radu Mihaela "_s;
    f.cnp = u"2900611040078"_s;
    return f;
}

} // namespace

// The contracts sections' rules: the clients' list and form, the staff refresh's texts, the
// categories, the unit data and the guide's file.
class TstContracteSectiuniLogic final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty optional for the type means both kinds, and a search made of blanks counts as no
    // search. Type and text must both hold: "ro123" finds client 1, but with persons asked for
    // nothing is left.
    void filtreazaClienti_data()
    {
        // QFETCH looks a column up by the name of its variable, so these strings and the variables
        // in the test slot must stay identical, as must the types.
        QTest::addColumn<std::optional<TipPersoana>>("tip");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<qint64>>("iduri");
        const std::optional<TipPersoana> toti;
        QTest::newRow("nothing") << toti << QString() << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("blanks only, persons") << std::optional(TipPersoana::pf) << u"   "_s << QList<qint64>{3, 4};
        // Case is ignored beyond ASCII, so "ș" has to match "Ș", while the next row shows that "s"
        // does not stand for "ș".
        QTest::newRow("capital Ș found by ș") << toti << u"școala"_s << QList<qint64>{1};
        QTest::newRow("no diacritic folding") << toti << u"scoala"_s << QList<qint64>{};
        QTest::newRow("trimmed, any case") << toti << u"  CONTACT@exemplu "_s << QList<qint64>{1};
        QTest::newRow("cif") << toti << u"ro123"_s << QList<qint64>{1};
        // The digits may sit anywhere inside the code: 2860512040010 holds 0512 from its fourth
        // digit on.
        QTest::newRow("cnp digits") << toti << u"0512"_s << QList<qint64>{3};
        QTest::newRow("function") << toti << u"metodist"_s << QList<qint64>{3};
        QTest::newRow("phone") << toti << u"0722"_s << QList<qint64>{3};
        QTest::newRow("county") << toti << u"bacău"_s << QList<qint64>{1};
        // Client 4 has no "o" in the name "Munteanu Paul" and is found through "Onești", whose
        // capital is lowered first. The result keeps the list's order.
        QTest::newRow("locality, kept in order") << toti << u"o"_s << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("persons, firms' text") << std::optional(TipPersoana::pf) << u"ro123"_s << QList<qint64>{};
        QTest::newRow("firms only") << std::optional(TipPersoana::pj) << QString() << QList<qint64>{1, 2};
    }
    void filtreazaClienti()
    {
        QFETCH(std::optional<TipPersoana>, tip);
        QFETCH(QString, cautare);
        QFETCH(QList<qint64>, iduri);
        const QList<Client> clienti = clientiSectiuni();
        // The same list goes to the filter and to the id helper, since positions mean nothing
        // against another one. Comparing lists also checks the order.
        QCOMPARE(iduriSectiuni(clienti, contracte::filtreazaClienti(clienti, tip, cautare)), iduri);
    }

    // The lower-case "pf" of client 3 must be counted too, otherwise pf would be 1. An empty list
    // gives zeros.
    void numaraClienti()
    {
        const contracte::NumarClienti n = contracte::numaraClienti(clientiSectiuni());
        QCOMPARE(n.toti, 4);
        QCOMPARE(n.pf, 2);
        QCOMPARE(n.pj, 2);
        const contracte::NumarClienti gol = contracte::numaraClienti({});
        QCOMPARE(gol.toti + gol.pf + gol.pj, 0);
    }

    // The subtitle joins the parts that have text with " • ", so a missing or empty part leaves no
    // stray separator. A person shows the CNP with its label, then function, locality and county;
    // a firm shows the cif without a label. Codes of the other kind are ignored, as with the "X"
    // given as cif to a person and the "1" given as cnp to a firm.
    void subtitluClient_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("subtitlu");
        QTest::newRow("person, all four") << QByteArray(R"({"tip_persoana":"PF","cnp":"2860512040010","functie":"Profesor",
            "localitate":"Demoville","judet":"Demo","cif":"X"})") << u"CNP 2860512040010 • Profesor • Demoville • Demo"_s;
        QTest::newRow("person, locality only") << QByteArray(R"({"tip_persoana":"PF","localitate":"Onești"})")
                                               << u"Onești"_s;
        QTest::newRow("person, empty cnp") << QByteArray(R"({"tip_persoana":"PF","cnp":"","judet":"Demo"})")
                                           << u"Demo"_s;
        QTest::newRow("firm with cif") << QByteArray(R"({"tip_persoana":"PJ","cif":"RO1","judet":"Iași","cnp":"1"})")
                                       << u"RO1 • Iași"_s;
        // The function is a person's detail, so a firm holding nothing else gets an empty
        // subtitle. QString compares null and empty as equal, so either passes.
        QTest::newRow("firm with nothing") << QByteArray(R"({"tip_persoana":"PJ","cif":"","functie":"x"})") << QString();
    }
    void subtitluClient()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, subtitlu);
        QCOMPARE(contracte::subtitluClient(Client::fromJson(obj(json.constData()))), subtitlu);
    }

    // A CNP is read by position: 1850315041234 splits into 1, 85, 03, 15, 04 and the rest. The
    // leading 1 puts year 85 in the 1900s, giving 1985-03-15, and the digits 04 give the county
    // Bacău. An empty expected value means that the field is not filled.
    void autocompleteCnp_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("judet");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("judetNou");
        QTest::newRow("1 85 03 15 04") << u"1850315041234"_s << QString() << u"1985-03-15"_s << u"Bacău"_s;
        // The date and the county are decided separately: here the date is good, but the digits 12
        // supply no county.
        QTest::newRow("county digits 12") << u"1850315121234"_s << QString() << u"1985-03-15"_s << QString();
        // A county already typed wins over the one in the code, so none is proposed. One made of
        // blanks counts as not typed, as the next row shows.
        QTest::newRow("county kept") << u"1850315041234"_s << u"Neamț"_s << u"1985-03-15"_s << QString();
        QTest::newRow("blank county filled") << u"2850315041234"_s << u"  "_s << u"1985-03-15"_s << u"Bacău"_s;
        QTest::newRow("5 gives 20yy") << u"5090315041234"_s << QString() << u"2009-03-15"_s << u"Bacău"_s;
        // 2012 is a leap year, so 29 February is a real day and must be accepted, unlike the 30
        // February further down.
        QTest::newRow("6 gives 20yy") << u"6120229121234"_s << QString() << u"2012-02-29"_s << QString();
        // A month 13 or a day that does not exist fills no date; the county rule still holds.
        QTest::newRow("month 13") << u"1851315041234"_s << QString() << QString() << u"Bacău"_s;
        QTest::newRow("30 February") << u"1850230121234"_s << QString() << QString() << QString();
        // Date digits and county digits are both usable here, yet neither field is filled: a first
        // digit outside the handled ones stops the whole completion, not just the date.
        QTest::newRow("3 fills nothing") << u"3850315041234"_s << QString() << QString() << QString();
        QTest::newRow("9 fills nothing") << u"9850315041234"_s << QString() << QString() << QString();
        // Completion needs exactly 13 digits. The next row has the right length but ends in a
        // letter, and gives nothing either.
        QTest::newRow("12 digits") << u"185031504123"_s << QString() << QString() << QString();
        QTest::newRow("a letter") << u"185031504123x"_s << QString() << QString() << QString();
    }
    void autocompleteCnp()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, judet);
        QFETCH(QString, data);
        QFETCH(QString, judetNou);
        const contracte::CompletareCnp c = contracte::_autocompleteCnp(cnp, judet);
        // An unset optional is folded into an empty string, so the table can write "not filled" as
        // QString().
        QCOMPARE(c.dataNastere.value_or(QString()), data);
        QCOMPARE(c.judet.value_or(QString()), judetNou);
    }

    // Covers both ways a form starts: empty for a new client, and filled from a stored one.
    // Defaults also fill gaps in a stored client: with no nationality in the JSON the form shows
    // "Română", while the country it does have, "Moldova", is kept. Numbers may arrive as JSON
    // numbers or as strings, and the id "10" must still become 10.
    void formularDinClient()
    {
        const contracte::FormularClient nou = contracte::FormularClient::din(std::nullopt);
        QCOMPARE(nou.tip, TipPersoana::pj);
        QCOMPARE(nou.tara, u"România"_s);
        QCOMPARE(nou.nationalitate, u"Română"_s);
        // These stay unset rather than empty or zero, so a new form does not claim a date, a
        // degree or an id.
        QVERIFY(!nou.dataNastere && !nou.ciDataEliberare && !nou.grad && !nou.id);

        const contracte::FormularClient f = contracte::FormularClient::din(Client::fromJson(obj(
            R"({"id":"10","tip_persoana":"PF","denumire":"Vlad","cnp_contact":"2920714040015","ore_saptamana":18,
                "salariu_brut":"7100.50","vechime_invatamant_ani":"15","grad_didactic":"I","data_nastere":"1992-07-14",
                "tara":"Moldova"})")));
        QCOMPARE(f.id, std::optional<qint64>(10));
        QCOMPARE(f.cnp, u"2920714040015"_s);   // none in "cnp": the contact's
        QCOMPARE(f.ore, u"18.0"_s);
        // The text is made again from the number, not copied: "7100.50" is read as 7100.5 and
        // loses its last zero. Hours go the same way, 18 becoming "18.0", while the years of
        // service stay whole, "15".
        QCOMPARE(f.salariu, u"7100.5"_s);
        QCOMPARE(f.vechime, u"15"_s);
        QCOMPARE(f.grad, std::optional(GradDidactic::gradI));
        QCOMPARE(f.tara, u"Moldova"_s);
        QCOMPARE(f.nationalitate, u"Română"_s);
        QCOMPARE(f.dataNastere, std::optional<QString>(u"1992-07-14"_s));
    }

    // Whole values keep one decimal, so 18 is written "18.0", and fractions use no more digits
    // than needed: 0.1 stays "0.1" and does not show the tail of its binary form.
    void textNumar_data()
    {
        QTest::addColumn<double>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("18") << 18.0 << u"18.0"_s;
        QTest::newRow("18.5") << 18.5 << u"18.5"_s;
        QTest::newRow("0.1") << 0.1 << u"0.1"_s;
        QTest::newRow("6200") << 6200.0 << u"6200.0"_s;
    }
    void textNumar()
    {
        QFETCH(double, valoare);
        QFETCH(QString, text);
        QCOMPARE(contracte::textNumarClient(valoare), text);
    }

    // What stops a save, and where its message goes.
    void corpClientRefuzat_data()
    {
        // Each refused row has a single wrong field, and the expected camp names that field so the
        // message can be placed beside it. An accepted row expects niciunul and an empty message.
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("salariu");
        QTest::addColumn<contracte::CorpClient::Camp>("camp");
        QTest::addColumn<QString>("mesaj");
        using C = contracte::CorpClient::Camp;
        const int pf = int(TipPersoana::pf);
        const int pj = int(TipPersoana::pj);
        QTest::newRow("blank name") << pf << u"   "_s << QString() << QString() << QString() << C::denumire
                                    << u"Denumirea este obligatorie"_s;
        QTest::newRow("12-digit cnp") << pf << u"A"_s << u"185031504123"_s << QString() << QString() << C::cnp
                                      << u"CNP-ul trebuie să aibă exact 13 cifre"_s;
        QTest::newRow("unreadable hours") << pf << u"A"_s << QString() << u"18 ore"_s << QString() << C::ore
                                          << u"Introduceți un număr (ex. 18,5)"_s;
        // The comma is the decimal mark, and a dot grouping thousands makes the text unreadable as
        // a number. The "ok" row passes " 6200,50 " because blanks around the number do not
        // matter.
        QTest::newRow("unreadable salary") << pf << u"A"_s << QString() << u"18"_s << u"6.200,50"_s << C::salariu
                                           << u"Introduceți un număr (ex. 18,5)"_s;
        QTest::newRow("ok") << pf << u"A"_s << QString() << u"18,5"_s << u" 6200,50 "_s << C::niciunul << QString();
        // Hidden fields of the other kind do not stop a firm.
        QTest::newRow("firm, person's junk") << pj << u"A"_s << u"12"_s << u"x"_s << QString() << C::niciunul
                                             << QString();
    }
    void corpClientRefuzat()
    {
        QFETCH(int, tip);
        QFETCH(QString, nume);
        QFETCH(QString, cnp);
        QFETCH(QString, ore);
        QFETCH(QString, salariu);
        QFETCH(contracte::CorpClient::Camp, camp);
        QFETCH(QString, mesaj);
        contracte::FormularClient f = contracte::FormularClient::din(std::nullopt);
        f.tip = TipPersoana(tip);
        f.denumire = nume;
        f.cnp = cnp;
        f.ore = ore;
        f.salariu = salariu;
        const contracte::CorpClient c = contracte::corpClient(f);
        QCOMPARE(c.camp, camp);
        QCOMPARE(c.eroare, mesaj);
        // The three results must agree: a client is present exactly when there is no message, so a
        // caller may test either one.
        QCOMPARE(c.client.has_value(), mesaj.isEmpty());
    }

    // The body of each kind, as the back office receives it.
    void corpClientPf()
    {
        // Starts from the accepted person and adds leftovers from a firm, to show that the chosen
        // type decides what is sent, not what the form still holds.
        contracte::FormularClient f = formularPfSectiuni();
        f.cif = u"RO9"_s;   // typed while a firm, hidden now
        f.regCom = u"J1"_s;
        f.numeContact = u"Altcineva"_s;
        f.ore = u"18,5"_s;
        f.salariu = u"6200"_s;
        // Unlike hours and salary, unreadable years of service do not refuse the save; they are
        // sent as null.
        f.vechime = u"abc"_s;
        f.email = u"  "_s;
        f.grad = GradDidactic::gradII;
        f.dataNastere = u"1990-06-11"_s;
        // The optional is dereferenced without a test, so the form built above must remain one
        // that corpClient accepts.
        const QJsonObject j = contracte::corpClient(f).client->toJson().toJsonValue().toObject();
        // A new client has no id key at all, which differs from an id of null.
        QVERIFY(!j.contains(u"id"_s));
        QCOMPARE(j.value(u"tip_persoana"_s), QJsonValue(u"PF"_s));
        QCOMPARE(j.value(u"denumire"_s), QJsonValue(u"Radu Mihaela"_s));
        // For a person the contact is the person: the name replaces "Altcineva", which was left in
        // the contact field, and the CNP is written under both of its keys.
        QCOMPARE(j.value(u"nume_contact"_s), QJsonValue(u"Radu Mihaela"_s));
        QCOMPARE(j.value(u"cnp"_s), QJsonValue(u"2900611040078"_s));
        QCOMPARE(j.value(u"cnp_contact"_s), QJsonValue(u"2900611040078"_s));
        // QJsonObject::value gives Undefined for a missing key and isNull is false for that, so
        // these lines prove that the keys are present and hold null. The e-mail made of blanks
        // ends the same way.
        QVERIFY(j.value(u"cif"_s).isNull());
        QVERIFY(j.value(u"reg_com"_s).isNull());
        QVERIFY(j.value(u"email"_s).isNull());
        QVERIFY(j.value(u"vechime_invatamant_ani"_s).isNull());
        QCOMPARE(j.value(u"ore_saptamana"_s).toDouble(), 18.5);
        QCOMPARE(j.value(u"salariu_brut"_s).toDouble(), 6200.0);
        QCOMPARE(j.value(u"grad_didactic"_s), QJsonValue(u"II"_s));
        QCOMPARE(j.value(u"data_nastere"_s), QJsonValue(u"1990-06-11"_s));
        QCOMPARE(j.value(u"tara"_s), QJsonValue(u"România"_s));
        QCOMPARE(j.value(u"nationalitate"_s), QJsonValue(u"Română"_s));

        // A person without a CNP is accepted, both keys null.
        f.cnp.clear();
        const QJsonObject fara = contracte::corpClient(f).client->toJson().toJsonValue().toObject();
        QVERIFY(fara.value(u"cnp"_s).isNull() && fara.value(u"cnp_contact"_s).isNull());
    }

    // The reverse switch: the form still carries a person's CNP, hours, degree and birth date, and
    // the hours "x" would refuse a person. None of it may stop the firm or reach its body.
    void corpClientPj()
    {
        contracte::FormularClient f = formularPfSectiuni();   // a person switched to a firm
        f.tip = TipPersoana::pj;
        f.id = 7;
        f.numeContact = u" Dinu Radu "_s;
        f.ore = u"x"_s;
        f.grad = GradDidactic::doctor;
        f.dataNastere = u"1990-06-11"_s;
        const QJsonObject j = contracte::corpClient(f).client->toJson().toJsonValue().toObject();
        QCOMPARE(j.value(u"id"_s).toInteger(), 7);
        QCOMPARE(j.value(u"tip_persoana"_s), QJsonValue(u"PJ"_s));
        // An empty code is written differently by kind: a firm sends "" for cif and reg_com, while
        // a person sends null.
        QCOMPARE(j.value(u"cif"_s), QJsonValue(u""_s));   // empty, not null
        QCOMPARE(j.value(u"reg_com"_s), QJsonValue(u""_s));
        // A firm keeps the contact typed in the form, trimmed, instead of taking its own name as a
        // person does.
        QCOMPARE(j.value(u"nume_contact"_s), QJsonValue(u"Dinu Radu"_s));
        // The nationality must be null although the empty form starts with "Română", so the
        // default is dropped for a firm as well. A missing key would fail here, and the message
        // names the key at fault.
        for (const QString &cheie : {u"cnp"_s, u"cnp_contact"_s, u"data_nastere"_s, u"grad_didactic"_s,
                                     u"ore_saptamana"_s, u"nationalitate"_s, u"strada"_s})
            QVERIFY2(j.value(cheie).isNull(), qPrintable(cheie));
    }

    // The icon depends on the number added: above zero gives succes, zero gives info, even when
    // errors are listed. Counts missing from the answer read as 0, and a count sent as the string
    // "1" reads as 1. The errors line appears just for a list that has entries, and shows how many
    // there are.
    void rezultatSync_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("trimise");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        const int succes = int(contracte::RezultatSync::Icon::succes);
        const int info = int(contracte::RezultatSync::Icon::info);
        QTest::newRow("counts missing") << QByteArray("{}") << 3
                                        << u"• Cadre noi adăugate: 0\n• Existau deja: 0\n• Cadre din VERIDAN3: 3"_s << info;
        QTest::newRow("empty erori") << QByteArray(R"({"inserate":0,"existau":2,"erori":[]})") << 2
                                     << u"• Cadre noi adăugate: 0\n• Existau deja: 2\n• Cadre din VERIDAN3: 2"_s << info;
        // The last count is the number sent, passed in by the caller, not a sum from the answer: 1
        // added and 2 existing still show 5.
        QTest::newRow("added, with erori") << QByteArray(R"({"inserate":"1","existau":2,"erori":["a","b"]})") << 5
                                           << u"• Cadre noi adăugate: 1\n• Existau deja: 2\n• Cadre din VERIDAN3: 5"
                                              u"\n• Erori: 2"_s
                                           << succes;
        QTest::newRow("erori not a list") << QByteArray(R"({"inserate":4,"erori":"x"})") << 4
                                          << u"• Cadre noi adăugate: 4\n• Existau deja: 0\n• Cadre din VERIDAN3: 4"_s
                                          << succes;
    }
    void rezultatSync()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(int, trimise);
        QFETCH(QString, text);
        QFETCH(int, icon);
        const contracte::RezultatSync r = contracte::rezultatSync(obj(raspuns.constData()), trimise);
        QCOMPARE(r.titlu, u"Sincronizare completă"_s);
        QCOMPARE(r.text, text);
        QCOMPARE(int(r.icon), icon);
        // The two fixed outcomes do not depend on the row; they are checked here beside the
        // computed one.
        QCOMPARE(contracte::rezultatFaraCadre().titlu, u"Niciun cadru găsit"_s);
        QCOMPARE(contracte::rezultatEsecSync(u"X"_s).icon, contracte::RezultatSync::Icon::eroare);
    }

    // The search looks in the type, the object and the description, each on its own. The ids are
    // those expected from the three usual categories, and siPatru says whether id 4 comes before
    // them when it is listed.
    void filtreazaCategorii_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<qint64>>("iduri");
        // Whether the category with a growing capital and an emoji (4) is kept too when listed.
        QTest::addColumn<bool>("siPatru");
        QTest::newRow("cim in CIM") << u"cim"_s << QList<qint64>{1} << false;
        QTest::newRow("by description, no object") << u"formare"_s << QList<qint64>{3} << false;
        QTest::newRow("blanks") << u"  "_s << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("object") << u"INSPECȚIE"_s << QList<qint64>{2} << false;
        QTest::newRow("none") << u"zzz"_s << QList<qint64>{} << false;
        QTest::newRow("blanks around, capital diacritic") << u" MUNCĂ "_s << QList<qint64>{1} << false;
        QTest::newRow("diacritics must match") << u"munca"_s << QList<qint64>{} << false;
        // Guards the borders between texts. "CIM didactic" followed by "Muncă" would contain
        // "didacticmuncă" if the two were simply joined, and the next rows ask the same across two
        // categories and after an emoji, which takes two UTF-16 units.
        QTest::newRow("not across a type and its object") << u"didacticmuncă"_s << QList<qint64>{} << false;
        QTest::newRow("not across two categories") << u"inspecțieprestări"_s << QList<qint64>{} << false;
        QTest::newRow("not across the emoji and the object") << u"😀ștampilă"_s << QList<qint64>{} << false;
        QTest::newRow("the object after the emoji") << u"ȘTAMPILĂ"_s << QList<qint64>{} << true;
        // Lower-casing "İ" gives an "i" and a combining dot, two units instead of one. The search
        // text grows in the same way, so the two still meet.
        QTest::newRow("the grown capital") << u"İzmir"_s << QList<qint64>{} << true;
    }
    void filtreazaCategorii()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<qint64>, iduri);
        QFETCH(bool, siPatru);
        const QList<CategorieContract> toate = {
            CategorieContract::fromJson(obj(R"({"id":1,"tip":"CIM didactic","obiect":"Muncă"})")),
            CategorieContract::fromJson(obj(R"({"id":2,"tip":"Civil","obiect":"Inspecție","descriere":null})")),
            CategorieContract::fromJson(obj(R"({"id":3,"tip":"Prestări","descriere":"Servicii de formare"})"))};
        // Listed first, the fourth changes the length of its text when lower-cased.
        const CategorieContract patru =
            CategorieContract::fromJson(obj(R"({"id":4,"tip":"İzmir 😀","obiect":"Ștampilă"})"));
        // Runs each search twice, without and with the fourth category. Being first, its longer
        // lower-case text would shift the later ones, so any position worked out from the original
        // lengths would point to the wrong category; the other expected ids must not change.
        for (const bool cuPatru : {false, true}) {
            QList<CategorieContract> lista = toate;
            if (cuPatru)
                lista.prepend(patru);
            // The texts are prepared once for a list, then pastrate can be asked many times. It
            // returns positions in that list, which the loop below turns into ids.
            const contracte::CautareCategorii texte(lista);
            QList<qint64> gasite;
            for (qsizetype i : texte.pastrate(cautare))
                gasite.append(*lista.at(i).id);
            QList<qint64> asteptate = iduri;
            if (cuPatru && siPatru)
                asteptate.prepend(4);
            QCOMPARE(gasite, asteptate);
        }
    }

    // The search lower-cases the categories' texts as QString::toLower does, letter by letter,
    // for the capitals of the Latin, Greek, Cyrillic and other cased scripts.
    void cautareaCategoriilorInMinusculeCaQt()
    {
        // Builds one category for each assigned character in the ranges, then compares the search
        // with a plain scan that uses QString::toLower as the reference.
        QList<CategorieContract> toate;
        for (const auto &[de, la] : {std::pair{0xC0, 0x52F}, {0x10A0, 0x10FF}, {0x13A0, 0x13FD}, {0x1E00, 0x1FFF},
                                     {0x2160, 0x2188}, {0x24B6, 0x24E9}, {0x2C00, 0x2CFF}, {0xA640, 0xA7FF}}) {
            for (int u = de; u <= la; ++u) {
                // U+0130 is left out because its lower case is longer than one letter; the table
                // of the previous test covers it. Code points with no character assigned are
                // skipped too.
                if (u == 0x130 || QChar::category(char32_t(u)) == QChar::Other_NotAssigned)
                    continue;
                CategorieContract c;
                // The "x" is common to all the texts, so the second letter decides a match. The
                // ranges stay below U+10000, so one char16_t holds each letter.
                c.tip = u"x"_s + QChar(char16_t(u));
                toate.append(c);
            }
        }
        const contracte::CautareCategorii texte(toate);
        // Takes every seventh text as the search but compares it against the whole list, since the
        // scan grows with searches times texts. For the first one, "xÀ", the expected positions
        // are 0 and 32, those of À and à.
        for (qsizetype i = 0; i < toate.size(); i += 7) {
            const QString cautare = toate.at(i).tip;
            QList<qsizetype> asteptate;
            for (qsizetype k = 0; k < toate.size(); ++k)
                if (toate.at(k).tip.toLower().contains(cautare.toLower()))
                    asteptate.append(k);
            QCOMPARE(texte.pastrate(cautare), asteptate);
        }
    }

    // An edit keeps the sharing (a save no longer un-shares); a new category is not shared.
    void corpCategorie_data()
    {
        // The body is compared as written text, so the order of the keys matters as well as their
        // values. A new category has no id key, and a sharing flag stored as 1 or 0 is sent as
        // true or false.
        QTest::addColumn<QByteArray>("editata");
        QTest::addColumn<QString>("corp");
        QTest::newRow("new") << QByteArray() << uR"({"tip":"Nou","obiect":"","descriere":"d","partajat_unitati_scolare":false})"_s;
        QTest::newRow("shared kept") << QByteArray(R"({"id":2,"tip":"A","partajat_unitati_scolare":1})")
                                     << uR"({"id":2,"tip":"Nou","obiect":"","descriere":"d","partajat_unitati_scolare":true})"_s;
        QTest::newRow("not shared") << QByteArray(R"({"id":"3","tip":"A","obiect":"o","partajat_unitati_scolare":0})")
                                    << uR"({"id":3,"tip":"Nou","obiect":"","descriere":"d","partajat_unitati_scolare":false})"_s;
    }
    // An empty byte array in the table stands for "no category being edited" and becomes nullopt.
    // The three typed texts are the same for each row and are trimmed: " Nou " gives "Nou", the
    // blanks give "" and "d\n" gives "d". The blank object replaces the stored "o", so an edit can
    // clear a field.
    void corpCategorie()
    {
        QFETCH(QByteArray, editata);
        QFETCH(QString, corp);
        const std::optional<CategorieContract> e =
            editata.isEmpty() ? std::nullopt : std::optional(CategorieContract::fromJson(obj(editata.constData())));
        const JsonOrdonat j = contracte::corpCategorie(e, u" Nou "_s, u"   "_s, u"d\n"_s).toJson();
        QCOMPARE(QString::fromUtf8(j.scrie()), corp);
    }

    // Reading and sending both work on a fixed set of 8 keys. On reading, a missing key gives an
    // empty text, the number 123456 becomes its digits and an unknown key such as "alt" is
    // dropped.
    void dateUnitate()
    {
        const QMap<QString, QString> valori =
            contracte::valoriDateUnitate(obj(R"({"UNITATEA_PJ":"Școala","sirues":123456,"cif":null,"alt":"x"})"));
        QCOMPARE(valori.size(), 8);
        QCOMPARE(valori.value(u"sirues"_s), u"123456"_s);
        QCOMPARE(valori.value(u"www"_s), QString());
        QVERIFY(!valori.contains(u"alt"_s));

        QMap<QString, QString> texte;
        texte.insert(u"UNITATEA_PJ"_s, u"  Școala Nr. 1 \n"_s);
        const QMap<QString, std::optional<QString>> corp = contracte::corpDateUnitate(texte);
        QCOMPARE(corp.size(), 8);
        QCOMPARE(corp.value(u"UNITATEA_PJ"_s), std::optional<QString>(u"Școala Nr. 1"_s));
        // A key missing from the map would give an unset optional, which is not equal to one
        // holding an empty string, so this tells "sent empty" from "left out".
        for (const contracte::CampDateUnitate &c : contracte::campuriDateUnitate())
            if (c.cheie != u"UNITATEA_PJ")
                QCOMPARE(corp.value(c.cheie), std::optional<QString>(QString()));   // sent empty, never left out
    }

    // A school starts on "Clienți" rather than a section it cannot see; any other choice stays.
    void sectiuneStart_data()
    {
        // Sections are plain positions here: 0 to 2 are the ones a school is moved away from, 3 is
        // "Clienți" and 9 "Bibliotecă". Reordering the sections means changing these numbers too.
        QTest::addColumn<bool>("scoala");
        QTest::addColumn<int>("aleasa");
        QTest::addColumn<int>("start");
        QTest::newRow("school on Contracte") << true << 0 << 3;
        QTest::newRow("school on Procese verbale") << true << 1 << 3;
        QTest::newRow("school on Adrese") << true << 2 << 3;
        QTest::newRow("school on Clienți") << true << 3 << 3;
        QTest::newRow("school on Bibliotecă") << true << 9 << 9;
        QTest::newRow("firm on Contracte") << false << 0 << 0;
        QTest::newRow("firm on Adrese") << false << 2 << 2;
    }
    void sectiuneStart()
    {
        QFETCH(bool, scoala);
        QFETCH(int, aleasa);
        QFETCH(int, start);
        QCOMPARE(contracte::dashboard_nav::pozitieStart(scoala, aleasa), start);
    }

    // Checks the real guide and then the reader on bad input. The size is compared first because a
    // failed QCOMPARE leaves the function, so at(3) below is reached with ten chapters present.
    void ghid()
    {
        const QList<contracte::CapitolGhid> &capitole = contracte::capitoleGhid();
        QCOMPARE(capitole.size(), 10);
        QStringList chei;
        for (const contracte::CapitolGhid &c : capitole) {
            QVERIFY2(!c.text.isEmpty() && !c.emoji.isEmpty(), qPrintable(c.cheie));
            chei.append(c.cheie);
        }
        QCOMPARE(chei.mid(0, 4), (QStringList{u"intro"_s, u"meniu"_s, u"workflow"_s, u"clienti"_s}));
        QCOMPARE(capitole.at(3).titlu, u"Clienți (PF + PJ)"_s);
        // A broken file gives fewer chapters, never a crash; a repeated key counts once.
        QCOMPARE(contracte::citesteGhid("nu este json").size(), 0);
        // Of the three entries, the second repeats the key "a" and the third has no key, so one
        // chapter remains.
        QCOMPARE(contracte::citesteGhid(R"([{"cheie":"a","titlu":"A"},{"cheie":"a","titlu":"B"},{"titlu":"C"}])").size(), 1);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstContracteSectiuniLogic)
#include "tst_contracte_sectiuni_logic.moc"
