/*
 * Checks the rules for listing global templates, administering them and filling them from a client
 * or a contract. Nearly all tests are tables of inputs and expected texts run against pure
 * functions, with a fixed current day where dates matter. Two tests send real requests to the demo
 * server held by the class; they sign in through conecteaza first, because the session is global
 * and outlives a single test. They then read the server's recorded requests to see what was
 * actually sent.
 */
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/documente_word/generare_document_logic.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using contracte::TemplateGlobal;

namespace {

// Sets just the two fields that grouping and sorting look at; the rest keep their defaults.
TemplateGlobal tplGen(const QString &categorie, const QString &denumire)
{
    TemplateGlobal t;
    t.categorie = categorie;
    t.denumire = denumire;
    return t;
}

// Goes through fromJson so that the tests also cover how the stored types are read, such as a
// number sent as text or a missing key. Invalid JSON yields an empty object here, so the literals
// have to be well formed.
Client clientGen(const char *json)
{
    return Client::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Same route as clientGen, for contracts: a key left out of the literal is a field missing from
// the record.
Contract contractGen(const char *json)
{
    return Contract::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

QStringList numeClientiGen(const QList<Client> &clienti)
{
    QStringList out;
    for (const Client &c : clienti)
        out.append(c.denumire);
    return out;
}

// A day and a month below 10, so that the zero padding to "05" and "03" shows in the results.
const QDate kAziGen(2026, 3, 5);

} // namespace

// The pure rules of the global library, its administration form and the two ways of filling
// a template: grouping, checks, automatic values, client mapping, names and remarks.
class TstGenerareDocumentLogic final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Makes the given user the current one for both the main session and the contracts service.
    // Nothing is logged out when that user is already signed in, so tests can call it freely. A
    // failed check in here leaves only this helper, not the test that called it.
    void conecteaza(const QString &utilizator)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s || s->utilizator != utilizator) {
            if (s)
                awaitVoid(authProvider().logout());
            // The contracts service keeps its own login, apart from the main session, so it is
            // cleared when the user changes; otherwise the previous user's rights could be carried
            // into the next test.
            contracte::ContracteAdminService::_instance().clearAuth();
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // Read afresh, because the login above may have put a new session in place of the one
        // looked at first.
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
        QVERIFY(contracte::AuthService::token());
    }

private Q_SLOTS:
    // Labels compared in lower case by code: "Înștiințare" after "Regulament"; a key outside
    // the table gets a section titled with itself but no chip.
    void libraryChipsAndGroups()
    {
        // The input is deliberately out of order and mixes upper case, lower case and diacritics.
        // Five categories occur, one of them, "necunoscut", without an entry in the label table.
        const QList<TemplateGlobal> toate{tplGen(u"instiintare"_s, u"Ședință"_s), tplGen(u"regulament"_s, u"b"_s),
                                          tplGen(u"cerere"_s, u"beta"_s),          tplGen(u"necunoscut"_s, u"x"_s),
                                          tplGen(u"cerere"_s, u"Alfa"_s),          tplGen(u"contract"_s, u"c"_s),
                                          tplGen(u"cerere"_s, u"Ăsta"_s)};
        // One chip for each known category that occurs, however many templates it has: "cerere"
        // appears three times in the input and once here.
        QCOMPARE(contracte::categoriiChips(toate),
                 (QStringList{u"cerere"_s, u"contract"_s, u"regulament"_s, u"instiintare"_s}));
        const QList<contracte::GrupGlobal> grupe = contracte::grupatPeCategorie(toate, std::nullopt);
        QStringList etichete;
        for (const contracte::GrupGlobal &g : grupe)
            etichete.append(g.label);
        // Sections are ordered by lower-cased label, not by key: "instiintare" would come before
        // "regulament", but its label starts with î (U+00EE), which sorts after all ASCII letters.
        QCOMPARE(etichete, (QStringList{u"Cerere"_s, u"Contract"_s, u"necunoscut"_s, u"Regulament"_s, u"Înștiințare"_s}));
        QStringList cereri;
        // The groups hold pointers to templates, not copies, so the list they were made from is
        // kept in a named variable while they are read.
        for (const TemplateGlobal *t : grupe.first().templateuri)
            cereri.append(t->denumire);
        // Ignoring case puts "Alfa" before "beta"; "Ăsta" comes last because ă is U+0103, beyond
        // the ASCII letters.
        QCOMPARE(cereri, (QStringList{u"Alfa"_s, u"beta"_s, u"Ăsta"_s}));

        const QList<contracte::GrupGlobal> filtrate = contracte::grupatPeCategorie(toate, u"cerere"_s);
        QCOMPARE(filtrate.size(), 1);
        QCOMPARE(filtrate.first().templateuri.size(), 3);
        // A category without templates gives no group at all, rather than a group with an empty
        // list.
        QVERIFY(contracte::grupatPeCategorie(toate, u"decizie"_s).isEmpty());
        QVERIFY(contracte::categoriiChips({}).isEmpty());

        QCOMPARE(contracte::numarTemplateuri(1), u"1 template"_s);
        QCOMPARE(contracte::numarTemplateuri(2), u"2 template-uri"_s);
    }

    // The libraries' sort key is QString::toLower's, plain ASCII or not.
    void sortKeyIsLowerCase_data()
    {
        QTest::addColumn<QString>("nume");
        // The empty string gets the row name "empty", since a row needs a readable name in the
        // test output.
        for (const QString &n : {u"Model Popescu 12"_s, u"abc"_s, QString(), u"ÎNȘTIINȚARE Școală"_s, u"Model Ștefan"_s,
                                 u"ZZ-9 [A]"_s})
            QTest::newRow(qPrintable(n.isEmpty() ? u"empty"_s : n)) << n;
    }

    void sortKeyIsLowerCase()
    {
        QFETCH(QString, nume);
        QCOMPARE(contracte::cheieOrdineTemplate(nume), nume.toLower());
    }

    // Every letter up to the end of Latin Extended-B, alone and between others, lowered as
    // QString::toLower lowers it (a few take two code units there).
    void sortKeyOfEveryLatinLetter()
    {
        // Starts at 1 to leave out the null character and stops at U+02FF. An example of a letter
        // that grows is İ (U+0130), which lowers to i followed by a combining dot.
        for (char16_t u = 1; u < 0x300; ++u) {
            const QString litera(QChar{u});
            // Capitals on both sides show that the neighbours are still lowered correctly when the
            // middle letter changes length or takes a path of its own.
            const QString intre = u"Ab"_s + litera + u"Ț"_s;
            for (const QString &nume : {litera, intre}) {
                // Compared by hand rather than with QCOMPARE so that the failure names the code
                // point in hexadecimal, which says more than two strings that may look alike.
                if (contracte::cheieOrdineTemplate(nume) != nume.toLower())
                    QFAIL(qPrintable(u"U+"_s + QString::number(int(u), 16)));
            }
        }
    }

    void superadmin_data()
    {
        QTest::addColumn<QByteArray>("abonat");
        QTest::addColumn<bool>("vede");
        // Empty bytes stand for no subscriber at all, as opposed to a subscriber whose flag is
        // absent in the last row. Both must answer false.
        QTest::newRow("no subscriber") << QByteArray() << false;
        // The flag may arrive as a number or as a boolean, so each form is tried both on and off.
        QTest::newRow("flag 1") << QByteArray(R"({"is_superadmin":1})") << true;
        QTest::newRow("flag true") << QByteArray(R"({"is_superadmin":true})") << true;
        QTest::newRow("flag 0") << QByteArray(R"({"is_superadmin":0})") << false;
        QTest::newRow("flag false") << QByteArray(R"({"is_superadmin":false})") << false;
        QTest::newRow("flag absent") << QByteArray(R"({"denumire":"X"})") << false;
    }
    void superadmin()
    {
        QFETCH(QByteArray, abonat);
        const std::optional<Abonat> a = abonat.isEmpty() ? std::nullopt
                                                         : std::optional<Abonat>(Abonat::fromJson(
                                                               QJsonDocument::fromJson(abonat).object()));
        QTEST(contracte::esteSuperadmin(a), "vede");
    }

    void adminFormChecks_data()
    {
        QTest::addColumn<bool>("editat");
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<bool>("fisier");
        QTest::addColumn<QString>("eroare");
        // Both the name and the file are missing here, so the row fixes which message the user
        // sees first.
        QTest::newRow("blank name comes first") << false << u"   "_s << false << u"Denumirea e obligatorie"_s;
        QTest::newRow("new without a file") << false << u"Cerere"_s << false << u"Selectează un fișier"_s;
        QTest::newRow("new with a file") << false << u"Cerere"_s << true << QString();
        // An existing template already has its file, so none has to be chosen again; a blank name
        // is still refused, as the next row shows.
        QTest::newRow("edit keeps its file") << true << u"Cerere"_s << false << QString();
        QTest::newRow("edit with a blank name") << true << u""_s << true << u"Denumirea e obligatorie"_s;
    }
    void adminFormChecks()
    {
        QFETCH(bool, editat);
        QFETCH(QString, denumire);
        QFETCH(bool, fisier);
        QFETCH(QString, eroare);
        contracte::FormularTemplateGlobal f;
        // Whether this is set is what makes the form an edit rather than a new template.
        if (editat)
            f.editat = tplGen(u"cerere"_s, u"vechi"_s);
        f.denumire = denumire;
        if (fisier) {
            f.fisierNume = u"a.docx"_s;
            f.fisierBytes = QByteArray("PK");
        }
        // The check returns no value when the form is good, and that is turned into the empty
        // string the rows expect.
        QCOMPARE(contracte::verificaFormularTemplate(f).value_or(QString()), eroare);
    }

    void adminFileSize()
    {
        // The unit stays KB however large the file is: 1572864 / 1024 = 1536.0. In the next check
        // 100 / 1024 is about 0.098, shown as 0.1.
        QCOMPARE(contracte::dimensiuneKb(1572864), u"1536.0 KB"_s);
        QCOMPARE(contracte::dimensiuneKb(100), u"0.1 KB"_s);
    }

    // A new template sends empty source and tags as null; an edit sends them trimmed even
    // when emptied (so they can be cleared) and the file only when a new one was chosen.
    void adminFormBodies()
    {
        // The two writes below must succeed, so this has to be a user whom the server accepts as
        // superadmin.
        conecteaza(u"firma"_s);
        contracte::FormularTemplateGlobal nou;
        nou.categorie = u"decizie"_s;
        nou.denumire = u"  Decizie test "_s;
        nou.descriere = u" d "_s;
        nou.sursaOficiala = u"  "_s;
        nou.fisierNume = u"d.docx"_s;
        nou.fisierBytes = QByteArray("PK-bytes");
        // Forgets the sign-in traffic, so that the last recorded request is the one sent by the
        // form.
        m_demo.server.clearRequests();
        QJsonObject r = await(contracte::trimiteFormularTemplate(nou));
        QCOMPARE(r.value(u"success"_s), QJsonValue(true));
        QJsonObject corp = m_demo.server.requests().constLast().json.toObject();
        QCOMPARE(corp.value(u"denumire"_s).toString(), u"Decizie test"_s);
        QCOMPARE(corp.value(u"descriere"_s).toString(), u"d"_s);
        // A key that is absent would read as undefined, which is not null, so this also proves
        // that the key was sent.
        QVERIFY(corp.value(u"sursa_oficiala"_s).isNull());
        QVERIFY(corp.value(u"tags"_s).isNull());
        // The file travels as Base64 inside the JSON body; decoding it must give back exactly the
        // bytes that were chosen.
        QCOMPARE(QByteArray::fromBase64(corp.value(u"fisier_base64"_s).toString().toLatin1()), QByteArray("PK-bytes"));

        // The edit needs a template that exists on the server, with its real id, so one is looked
        // up by name in the current list.
        const QList<TemplateGlobal> lista = await(contracte::TemplatesService::list(std::nullopt));
        TemplateGlobal editat;
        for (const TemplateGlobal &t : lista)
            if (t.denumire == u"Regulament intern")
                editat = t;
        // Stops here if the list has no such template, since the edit below would otherwise carry
        // no valid id.
        QVERIFY(editat.id > 0);
        contracte::FormularTemplateGlobal f;
        f.editat = editat;
        f.categorie = editat.categorie;
        f.denumire = editat.denumire;
        // One field is blank and the other empty, so that both ways of clearing a text are
        // covered. No file is set either.
        f.sursaOficiala = u" "_s;
        f.tags = QString();
        m_demo.server.clearRequests();
        r = await(contracte::trimiteFormularTemplate(f));
        QCOMPARE(r.value(u"success"_s), QJsonValue(true));
        corp = m_demo.server.requests().constLast().json.toObject();
        // Emptied fields send neither key: the stored source and tags stay.
        QVERIFY(!corp.contains(u"sursa_oficiala"_s));
        QVERIFY(!corp.contains(u"tags"_s));
        QVERIFY(!corp.contains(u"fisier_nume"_s));
        QVERIFY(!corp.contains(u"fisier_base64"_s));
        // Reads the list again, because the reply only says that the edit succeeded, not what the
        // server now stores.
        for (const TemplateGlobal &t : await(contracte::TemplatesService::list(std::nullopt)))
            if (t.id == editat.id) {
                QCOMPARE(t.tags, editat.tags);
                QCOMPARE(t.sursaOficiala, editat.sursaOficiala);
            }
    }

    // The stand-in refuses global writes from anyone but a superadmin, whatever the screen shows.
    void globalWritesNeedSuperadmin()
    {
        // Signs the former user out first if another test left one signed in, so the result does
        // not depend on the order of tests.
        conecteaza(u"secretar"_s);
        contracte::FormularTemplateGlobal nou;
        nou.denumire = u"Intrus"_s;
        nou.fisierNume = u"x.docx"_s;
        nou.fisierBytes = QByteArray("PK");
        // The form itself is complete, with a name and a file, so the refusal can only concern the
        // user's rights. It comes back as an ordinary reply with success false, not as an
        // exception.
        const QJsonObject r = await(contracte::trimiteFormularTemplate(nou));
        QCOMPARE(r.value(u"success"_s), QJsonValue(false));
        QCOMPARE(await(contracte::TemplatesService::deleteTemplate(1)).value(u"success"_s), QJsonValue(false));
        // Shows that the delete did reach the server and was refused there, and was not held back
        // on the client.
        QCOMPARE(m_demo.server.requests().constLast().action, u"delete"_s);
    }

    void automaticValues_data()
    {
        QTest::addColumn<bool>("unitateCitita");
        QTest::addColumn<bool>("cuAbonat");
        QTest::addColumn<QStringList>("chei");
        QTest::addColumn<QString>("directorTitlu");
        // These three come from the current day alone, so they are expected in each row, even with
        // no unit data and no subscriber.
        const QStringList zi{u"data_an"_s, u"data_luna"_s, u"data_zi"_s};
        // A subscriber is present too, yet nothing is taken from it: once the unit data was read,
        // only its own keys are added to the date.
        QTest::newRow("unit data read") << true << true << (QStringList(zi) << u"nume_scoala"_s) << QString();
        // No unit data means the call failed. The subscriber then supplies the whole set of school
        // keys, including those whose fields are empty, and the head's title defaults to "prof.".
        QTest::newRow("unit call raised, subscriber stands in")
            << false << true
            << (QStringList(zi) << u"adresa_scoala"_s << u"cif_scoala"_s << u"director_nume"_s << u"director_titlu"_s
                                << u"email_scoala"_s << u"minister_uppercase"_s << u"nume_scoala"_s
                                << u"secretar_sef_nume"_s << u"secretar_sef_titlu"_s << u"telefon_scoala"_s)
            << u"prof."_s;
        QTest::newRow("raised without a subscriber") << false << false << zi << QString();
    }
    void automaticValues()
    {
        QFETCH(bool, unitateCitita);
        QFETCH(bool, cuAbonat);
        QFETCH(QStringList, chei);
        QFETCH(QString, directorTitlu);
        Abonat a;
        a.denumire = u"Școala Abonat"_s;
        const std::optional<QMap<QString, QString>> unitate =
            unitateCitita ? std::optional<QMap<QString, QString>>({{u"nume_scoala"_s, u"Din server"_s}}) : std::nullopt;
        const QMap<QString, QString> v =
            contracte::valoriAutomate(kAziGen, unitate, cuAbonat ? std::optional<Abonat>(a) : std::nullopt);
        // QMap returns its keys in ascending order, so the expected list has to be sorted before
        // the two are compared.
        QStringList sortate = chei;
        sortate.sort();
        QCOMPARE(v.keys(), sortate);
        QCOMPARE(v.value(u"data_zi"_s), u"05"_s);
        QCOMPARE(v.value(u"data_luna"_s), u"03"_s);
        QCOMPARE(v.value(u"data_an"_s), u"2026"_s);
        // A missing key reads as an empty string, which is why rows without the title expect an
        // empty text.
        QCOMPARE(v.value(u"director_titlu"_s), directorTitlu);
        if (unitateCitita)
            QCOMPARE(v.value(u"nume_scoala"_s), u"Din server"_s);
    }

    // An empty automatic value leaves its placeholder to the user.
    void automaticAndManualFields()
    {
        // The school name is known as a key but has no value, so it must end up among the fields
        // that the user fills in.
        const QMap<QString, QString> automate{{u"data_zi"_s, u"05"_s}, {u"nume_scoala"_s, QString()}};
        const contracte::CampuriGenerare c =
            contracte::imparteCampuri({u"data_zi"_s, u"nr_inregistrare"_s, u"nume_scoala"_s}, automate);
        QCOMPARE(c.automate.size(), 1);
        QCOMPARE(c.automate.first().first, u"data_zi"_s);
        QCOMPARE(c.manuale, (QStringList{u"nr_inregistrare"_s, u"nume_scoala"_s}));
        // Underscores become blanks and only the first letter is raised, so the label stays
        // without diacritics.
        QCOMPARE(contracte::etichetaPlaceholder(u"nume_scoala"_s), u"Nume scoala"_s);
    }

    void clientMapping_data()
    {
        QTest::addColumn<QByteArray>("client");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("valoare");
        // The person has both an own CNP and a contact's, and both a street and an address, so the
        // rows can show which of the two wins.
        const QByteArray pf = R"({"id":1,"tip_persoana":"pf","denumire":"Dobre Elena","cnp":"2860412040113",
            "cnp_contact":"1791120040128","strada":"Str. Teilor 11","adresa":"Bl. A1","localitate":"Demoville",
            "judet":"Demo","ci_data_eliberare":"2021-05-14","ore_saptamana":17.5,"salariu_brut":4500.5,
            "grad_didactic":"II"})";
        // A firm has no CNP of its own, and this one has neither street nor county; the fallbacks
        // below depend on those gaps.
        const QByteArray pj = R"({"id":2,"tip_persoana":"PJ","denumire":"Tipografia SRL","cif":"RO123",
            "cnp_contact":"1920305040130","adresa":"Bd. Tiparului 3","localitate":"Demoville"})";
        // Here the own CNP is present but empty, the card date is not in ISO form and the hours
        // are text instead of a number.
        const QByteArray gol = R"({"id":3,"tip_persoana":"PF","denumire":"Fără Date","cnp":"","cnp_contact":"1791120040128",
            "ci_data_eliberare":"14/05/2021","ore_saptamana":"20","salariu_brut":3000})";
        QTest::newRow("pf name") << pf << u"nume_cadru"_s << u"Dobre Elena"_s;
        QTest::newRow("pf own cnp") << pf << u"cnp_salariat"_s << u"2860412040113"_s;
        QTest::newRow("pf street over address") << pf << u"strada_salariat"_s << u"Str. Teilor 11"_s;
        // Street, town and county are joined with commas and the county gets "jud." in front. "Bl.
        // A1" is left out because a street is given.
        QTest::newRow("pf composed address") << pf << u"adresa_client"_s << u"Str. Teilor 11, Demoville, jud. Demo"_s;
        QTest::newRow("pf card date") << pf << u"ci_data_eliberare"_s << u"14.05.2021"_s;
        // The client mapping rounds hours to a whole number, unlike the contract values further
        // down, which give 17.50 for the same figure.
        QTest::newRow("hours 17.5 rounded up") << pf << u"ore_saptamana"_s << u"18"_s;
        QTest::newRow("salary 4500.5") << pf << u"salariu_brut"_s << u"4500.50"_s;
        QTest::newRow("teaching grade") << pf << u"grad_didactic"_s << u"Gradul II"_s;
        // Missing years of service are written as 0, whereas missing hours and salary leave their
        // keys out altogether.
        QTest::newRow("years missing") << pf << u"vechime_invatamant"_s << u"0"_s;
        QTest::newRow("pj name") << pj << u"denumire_client"_s << u"Tipografia SRL"_s;
        QTest::newRow("pj fiscal code") << pj << u"cif_client"_s << u"RO123"_s;
        QTest::newRow("pj contact's cnp") << pj << u"cnp"_s << u"1920305040130"_s;
        QTest::newRow("pj address without street") << pj << u"strada_salariat"_s << u"Bd. Tiparului 3"_s;
        // Without a county the "jud." part is dropped as well, so no loose separator remains.
        QTest::newRow("pj composed address") << pj << u"adresa_prestator"_s << u"Bd. Tiparului 3, Demoville"_s;
        // The contact's CNP stands in only when the person's own is absent. An empty one counts as
        // given and stays empty.
        QTest::newRow("empty own cnp wins") << gol << u"cnp"_s << QString();
        // A date that cannot be read is passed on as it was typed, so the user's text is not lost.
        QTest::newRow("unreadable card date unchanged") << gol << u"ci_data_eliberare"_s << u"14/05/2021"_s;
        QTest::newRow("hours 20 from text") << gol << u"ore_saptamana"_s << u"20"_s;
        // The salary is written with two decimals even when whole, unlike trimDouble, which would
        // give 3000.
        QTest::newRow("whole salary keeps two decimals") << gol << u"salariu_brut"_s << u"3000.00"_s;
        QTest::newRow("no address at all") << gol << u"adresa_salariat"_s << QString();
        // An empty street is a street: only the composed address falls back to "adresa".
        const QByteArray stradaGoala = R"({"id":4,"tip_persoana":"PF","denumire":"Pop Ana","strada":"",
            "adresa":"Bl. C2","localitate":"Demoville","ore_saptamana":16.4})";
        QTest::newRow("empty street stays empty") << stradaGoala << u"strada_salariat"_s << QString();
        QTest::newRow("empty street, composed from address")
            << stradaGoala << u"adresa_salariat"_s << u"Bl. C2, Demoville"_s;
        QTest::newRow("hours 16.4 rounded down") << stradaGoala << u"ore_saptamana"_s << u"16"_s;
    }
    void clientMapping()
    {
        QFETCH(QByteArray, client);
        QFETCH(QString, cheie);
        const QMap<QString, QString> m = contracte::mapareClient(clientGen(client.constData()));
        // Tested before the value, because a missing key also reads as an empty string and would
        // pass in the rows that expect one.
        QVERIFY2(m.contains(cheie), qPrintable(cheie));
        QTEST(m.value(cheie), "valoare");
    }

    // An absent figure must not turn into 0 in a document, so the key is left out and the
    // placeholder is not filled from the client.
    void clientMappingLeavesOutMissingFigures()
    {
        const QMap<QString, QString> m = contracte::mapareClient(clientGen(R"({"id":9,"denumire":"Firmă"})"));
        QVERIFY(!m.contains(u"ore_saptamana"_s));
        QVERIFY(!m.contains(u"salariu_brut"_s));
    }

    void pickerFilterAndOrder_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<int>("tip");   // -1 all, else TipPersoana
        QTest::addColumn<QStringList>("nume");
        // Persons come before firms, and within each kind the names go by character code. That
        // puts "Ăncuța" after "Zaharia", since Ă lies beyond Z.
        QTest::newRow("all: persons first, by code")
            << QString() << -1 << QStringList{u"Dobre"_s, u"Zaharia"_s, u"Ăncuța"_s, u"Alfa SRL"_s, u"Tipo SRL"_s};
        QTest::newRow("firms only") << QString() << int(TipPersoana::pj) << QStringList{u"Alfa SRL"_s, u"Tipo SRL"_s};
        QTest::newRow("persons only") << QString() << int(TipPersoana::pf)
                                      << QStringList{u"Dobre"_s, u"Zaharia"_s, u"Ăncuța"_s};
        QTest::newRow("name in any case, trimmed") << u"  SRL "_s << -1 << QStringList{u"Alfa SRL"_s, u"Tipo SRL"_s};
        // The search finds digits anywhere in a CNP: 2860412040113 contains 0401 after its seventh
        // digit.
        QTest::newRow("part of a cnp") << u"0401"_s << -1 << QStringList{u"Dobre"_s};
        QTest::newRow("job title lower-cased") << u"METODIST"_s << -1 << QStringList{u"Zaharia"_s};
        // The search text is lowered but the fiscal code is compared as stored, so letters from it
        // do not match. Digits are the same in both cases, and "123" finds the firm below.
        QTest::newRow("cif as stored: ro misses RO123") << u"ro"_s << -1 << QStringList{};
        QTest::newRow("capitals lower-cased too") << u"RO1"_s << -1 << QStringList{};
        QTest::newRow("digits of a cif") << u"123"_s << int(TipPersoana::pj) << QStringList{u"Tipo SRL"_s};
    }
    void pickerFilterAndOrder()
    {
        QFETCH(QString, cautare);
        QFETCH(int, tip);
        // Listed out of order and with both kinds mixed, so that a result in the right order
        // cannot come from the input.
        const QList<Client> toti{
            clientGen(R"({"id":1,"tip_persoana":"PJ","denumire":"Tipo SRL","cif":"RO123"})"),
            clientGen(R"({"id":2,"tip_persoana":"PF","denumire":"Zaharia","functie":"Inspector metodist"})"),
            clientGen(R"({"id":3,"tip_persoana":"PF","denumire":"Ăncuța"})"),
            clientGen(R"({"id":4,"tip_persoana":"PJ","denumire":"Alfa SRL","cif":"40000777"})"),
            clientGen(R"({"id":5,"tip_persoana":"PF","denumire":"Dobre","cnp":"2860412040113"})"),
        };
        // The column is a plain int, where -1 stands for no filter; other numbers are turned back
        // into the enum.
        const std::optional<TipPersoana> t = tip < 0 ? std::nullopt : std::optional<TipPersoana>(TipPersoana(tip));
        QTEST(numeClientiGen(contracte::filtreazaPickerClient(toti, t, cautare)), "nume");
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("fisier");
        // The template's name keeps ASCII letters and blanks; î is replaced by an underscore, not
        // by a plain i.
        QTest::newRow("diacritic becomes _") << u"Cerere învoire"_s << QString() << u"Cerere _nvoire.docx"_s;
        QTest::newRow("folders never reach the name") << u"a/b\\c"_s << QString() << u"a_b_c.docx"_s;
        // The number follows the name after an underscore, and its slash is replaced as well,
        // since it would otherwise read as a folder.
        QTest::newRow("contract number 12/2025") << u"Contract închiriere"_s << u"12/2025"_s
                                                 << u"Contract _nchiriere_12_2025.docx"_s;
        QTest::newRow("number with a backslash") << u"CIM"_s << u"3\\2026"_s << u"CIM_3_2026.docx"_s;
        // The number is treated more gently than the name: ă survives in it, though the same
        // letter in the name would be replaced.
        QTest::newRow("number keeps dots, blanks and letters") << u"CIM"_s << u"12.2025 bis-ă"_s
                                                               << u"CIM_12.2025 bis-ă.docx"_s;
        // Each forbidden character is replaced one for one: the colon gives one underscore and the
        // star and question mark two more, so C:7*? becomes C_7__.
        QTest::newRow("number without a drive or a stream") << u"CIM"_s << u"C:7*?"_s << u"CIM_C_7__.docx"_s;
    }
    void fileNames()
    {
        QFETCH(QString, denumire);
        QFETCH(QString, numar);
        QFETCH(QString, fisier);
        // An empty number selects the name made from the template alone; otherwise the contract's
        // number is part of it.
        QCOMPARE(numar.isEmpty() ? contracte::numeFisierTemplate(denumire) : contracte::fisierNumeContract(denumire, numar),
                 fisier);
    }

    // "nr_inregistrare" is the number, not data; empty fields stay out, CNPs are listed like the rest.
    void observations()
    {
        // Six fields go in and four come out: the registration number and the empty class are left
        // out, and the rest keep their order.
        const QList<std::pair<QString, QString>> manuale{
            {u"nr_inregistrare"_s, u"112"_s},         {u"nume_elev"_s, u"Ionescu Mihai"_s},
            {u"cnp_elev"_s, u"5090101040011"_s},      {u"clasa"_s, QString()},
            {u"cod_elev"_s, u"2860412040113"_s},      {u"nr_matricol"_s, u"1234567890123"_s},
        };
        const QString rezumat = contracte::rezumatDate(manuale);
        QCOMPARE(rezumat, u"Nume elev: Ionescu Mihai • Cnp elev: 5090101040011 • Cod elev: 2860412040113 • "
                          "Nr matricol: 1234567890123"_s);
        // The user's own remark is trimmed and comes first, followed by the summary in brackets.
        // With no remark the brackets stand alone.
        QCOMPARE(contracte::observatiiDocument(u"  Urgent "_s, rezumat).value_or(QString()),
                 u"Urgent — [Date: "_s + rezumat + u"]"_s);
        QCOMPARE(contracte::observatiiDocument(QString(), rezumat).value_or(QString()), u"[Date: "_s + rezumat + u"]"_s);
        // A blank remark and no summary give no value at all, rather than an empty text.
        QVERIFY(!contracte::observatiiDocument(u"  "_s, QString()));
    }

    void trimDouble_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        // Whole numbers lose their decimals and others get exactly two, so 17.5 becomes 17.50 and
        // not 17.5.
        QTest::newRow("whole") << 20.0 << u"20"_s;
        QTest::newRow("half") << 17.5 << u"17.50"_s;
        QTest::newRow("salary") << 4500.5 << u"4500.50"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
    }
    void trimDouble()
    {
        QFETCH(double, v);
        QTEST(contracte::trimDouble(v), "text");
    }

    void contractValues_data()
    {
        QTest::addColumn<QByteArray>("contract");
        QTest::addColumn<QByteArray>("client");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("valoare");   // "-" when the key must be absent
        // A complete contract: both dates, hours, salary and register number are given, so no
        // fallback comes into play.
        const QByteArray cim = R"({"id":18,"client_id":11,"numar_contract":"15/2026","data_inregistrare":"2026-02-02",
            "data_inceput":"2026-02-09","ore_saptamana":17.5,"salariu_brut":4500.5,"tip_norma":"partiala",
            "tip_inspectie":"speciala_grad_I_doctor","grad_vizat":"I","nr_registru_general":"412"})";
        // Has neither a registration date nor a register number; the rows below show that the
        // first is replaced by the start date and the second is left out.
        const QByteArray ore20 = R"({"id":1,"numar_contract":"1","data_inceput":"2026-01-10","ore_saptamana":20,
            "tip_norma":"integrala"})";
        // Both dates are words. The contract date then falls back to the current day, while the
        // start date is kept as written.
        const QByteArray stricat = R"({"id":2,"numar_contract":"2","data_inregistrare":"ieri","data_inceput":"luni"})";
        const QByteArray pf = R"({"id":11,"tip_persoana":"PF","denumire":"Dobre Elena","strada":"Str. Teilor 11",
            "adresa":"Bl. A1","localitate":"Demoville","judet":"Demo","iban":"RO49"})";
        const QByteArray pj = R"({"id":11,"tip_persoana":"PJ","denumire":"Firma SRL"})";
        // A person gets a form of address in front of the name, in lower case for the employee and
        // with capitals for the provider. A firm's name stands alone, as the third row shows.
        QTest::newRow("pf employee") << cim << pf << u"nume_salariat"_s << u"domnul/doamna Dobre Elena"_s;
        QTest::newRow("pf provider") << cim << pf << u"nume_prestator"_s << u"Domnul/Doamna Dobre Elena"_s;
        QTest::newRow("pj employee") << cim << pj << u"nume_salariat"_s << u"Firma SRL"_s;
        QTest::newRow("street alone") << cim << pf << u"strada_salariat"_s << u"Str. Teilor 11"_s;
        QTest::newRow("provider address") << cim << pf << u"adresa_prestator"_s << u"Str. Teilor 11, Demoville, jud. Demo"_s;
        QTest::newRow("no street or address") << cim << pj << u"adresa_prestator"_s << u", "_s;
        QTest::newRow("account") << cim << pf << u"cont_bancar"_s << u"RO49"_s;
        QTest::newRow("hours 17.5") << cim << pf << u"ore_saptamana"_s << u"17.50"_s;
        // A month counts as four weeks: 17.5 * 4 = 70 here, and 20 * 4 = 80 for the other
        // contract.
        QTest::newRow("month hours 70") << cim << pf << u"ore_luna"_s << u"70"_s;
        QTest::newRow("salary 4500.5") << cim << pf << u"salariu_brut"_s << u"4500.50"_s;
        QTest::newRow("part-time norm") << cim << pf << u"fractiune_norma"_s << u"0.5"_s;
        QTest::newRow("inspection text") << cim << pf << u"tip_inspectie_text"_s << u"specială gradul I (doctor)"_s;
        QTest::newRow("registration date") << cim << pf << u"data_contract"_s << u"02.02.2026"_s;
        QTest::newRow("register number") << cim << pf << u"nr_registru"_s << u"412"_s;
        QTest::newRow("hours 20") << ore20 << pj << u"ore_saptamana"_s << u"20"_s;
        QTest::newRow("month hours 80") << ore20 << pj << u"ore_luna"_s << u"80"_s;
        QTest::newRow("full norm") << ore20 << pj << u"fractiune_norma"_s << u"1"_s;
        QTest::newRow("start date stands in") << ore20 << pj << u"data_contract"_s << u"10.01.2026"_s;
        QTest::newRow("no register number") << ore20 << pj << u"nr_registru"_s << u"-"_s;
        QTest::newRow("unreadable: today") << stricat << pj << u"data_contract"_s << u"05.03.2026"_s;
        QTest::newRow("unreadable start kept") << stricat << pj << u"data_inceput"_s << u"luni"_s;
        QTest::newRow("no client, no client rows") << stricat << QByteArray() << u"cnp"_s << u"-"_s;
        QTest::newRow("today's day") << stricat << QByteArray() << u"data_zi"_s << u"05"_s;
    }
    void contractValues()
    {
        QFETCH(QByteArray, contract);
        QFETCH(QByteArray, client);
        QFETCH(QString, cheie);
        QFETCH(QString, valoare);
        // Empty bytes stand for a contract whose client is not known; the date values are still
        // expected in that case.
        const std::optional<Client> c = client.isEmpty() ? std::nullopt : std::optional<Client>(clientGen(client.constData()));
        const QMap<QString, QString> v =
            contracte::autoCompletareValori(contractGen(contract.constData()), c, std::nullopt, std::nullopt, kAziGen);
        // The dash marks keys that must be missing. For the others the default "<absent>" keeps a
        // missing key apart from one with an empty value.
        if (valoare == u"-")
            QVERIFY2(!v.contains(cheie), qPrintable(cheie));
        else
            QCOMPARE(v.value(cheie, u"<absent>"_s), valoare);
    }

    void contractSubscriberAndTeacher()
    {
        Abonat a;
        a.denumire = u"Școala Demo"_s;
        a.cif = u"400"_s;
        // Names the inspected teacher by id only, and its start date is empty; the checks below
        // depend on both.
        const Contract k = contractGen(R"({"id":1,"numar_contract":"1","data_inceput":"","cadru_inspectat_id":12})");
        const Client cadru = clientGen(R"({"id":12,"tip_persoana":"PF","denumire":"Munteanu Victor"})");
        // The teacher is passed as the third argument, separate from the contract's client, which
        // is absent here.
        QMap<QString, QString> v = contracte::autoCompletareValori(k, std::nullopt, cadru, a, kAziGen);
        // The subscriber above sets only a name and a fiscal code, so the title comes from the
        // default.
        QCOMPARE(v.value(u"director_titlu"_s), u"prof."_s);
        QCOMPARE(v.value(u"nume_scoala"_s), u"Școala Demo"_s);
        QCOMPARE(v.value(u"cadru_inspectat_nume"_s), u"Munteanu Victor"_s);
        QVERIFY(!v.contains(u"data_inspectie"_s));
        // An empty start date stays empty; the current day is not put in its place.
        QCOMPARE(v.value(u"data_inceput"_s), QString());
        // The same contract without the teacher's record: the id alone does not give a name, and
        // without a subscriber there is no school name either.
        v = contracte::autoCompletareValori(k, std::nullopt, std::nullopt, std::nullopt, kAziGen);
        QVERIFY(!v.contains(u"cadru_inspectat_nume"_s));
        QVERIFY(!v.contains(u"nume_scoala"_s));
        // With no second argument the title ends in the plain word "contract", so the dash is not
        // left hanging.
        QCOMPARE(contracte::titluDocumentContract(u"CIM"_s, std::nullopt), u"CIM — contract"_s);
        QCOMPARE(contracte::observatiiContract(u"CIM"_s, u"15/2026"_s),
                 u"Generat din template \"CIM\" pentru contractul 15/2026"_s);
    }
};

QTEST_MAIN(TstGenerareDocumentLogic)
#include "tst_generare_document_logic.moc"
