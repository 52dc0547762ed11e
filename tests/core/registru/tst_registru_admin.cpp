/*
 * Checks the rules behind the administration of a registry: which texts, buttons, error messages
 * and request bodies come out for an account, a year, a profile or a password change. The
 * functions under test are called directly and judged by what they return. Accounts are built from
 * JSON through contAdmin, so the reading in ContRegistru::fromJson is exercised together with the
 * rule in question. Many tests come in pairs: Qt Test runs the _data slot first, then calls the
 * slot of the same name once per row, where QFETCH reads the columns by name.
 */
#include "core/registru/registru_admin.h"
#include "models/registru_modele.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using registru::_ModCont;

namespace {

// Invalid JSON is not reported here: the parser gives a null document, object() turns it into an
// empty object, and the test would go on with an account read from no keys at all.
ContRegistru contAdmin(const char *json)
{
    return ContRegistru::fromJson(QJsonDocument::fromJson(json).object());
}

// An occupied slot with a role other than secretar. Its id, 3, matters in slotButtons, where the
// user id passed in is once 1 and once 3.
const char *const kAdminSlot = R"({"rol": "contabil", "rol_nume": "Contabil", "id_users": 3, "email": "elena@x.ro",
                                   "nume": "Ionescu", "prenume": "Elena", "valid": 1})";

} // namespace

// The account, year and password rules of the registry's administration.
class TestRegistruAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Romanian puts "de" between number and noun when the last two digits are 00 or 20 to 99. The
    // number 0 is the exception, and 1 takes the singular.
    void entryCountPlural_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << u"1 înregistrare"_s;
        // 101 ends in 01 and 119 in 19, so they go without "de" like 2 and 19; a plain n < 20
        // would get both wrong.
        for (int n : {0, 2, 19, 101, 119})
            QTest::addRow("%d", n) << n << QString::number(n) + u" înregistrări"_s;
        // 100 and 1000 leave remainder 0 by 100 and still take "de", while 0 does not, so the
        // remainder alone cannot decide.
        for (int n : {20, 21, 100, 120, 1000})
            QTest::addRow("%d", n) << n << QString::number(n) + u" de înregistrări"_s;
    }
    void entryCountPlural()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(registru::_nrInregistrari(n), text);
    }

    void lastSignIn_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << u"{}"_s << u"nu s-a logat încă"_s;
        // Without a date the application is ignored, even when it is a known one.
        QTest::newRow("null") << uR"({"ultima_logare": null, "ultima_aplicatie": "web"})"_s << u"nu s-a logat încă"_s;
        // Shared by the rows below, so that only the application differs. The output reorders the
        // date to day-month-year and drops the seconds.
        const QString la = uR"("ultima_logare": "2026-12-15 08:12:00")"_s;
        QTest::newRow("desktop") << u"{"_s + la + uR"(, "ultima_aplicatie": "veridan3"})"_s
                                 << u"ultima logare 15-12-2026 08:12 (VERIDAN3)"_s;
        QTest::newRow("ios") << u"{"_s + la + uR"(, "ultima_aplicatie": "ios"})"_s
                             << u"ultima logare 15-12-2026 08:12 (iPhone)"_s;
        QTest::newRow("android") << u"{"_s + la + uR"(, "ultima_aplicatie": "android"})"_s
                                 << u"ultima logare 15-12-2026 08:12 (Android)"_s;
        QTest::newRow("web") << u"{"_s + la + uR"(, "ultima_aplicatie": "web"})"_s
                             << u"ultima logare 15-12-2026 08:12 (web)"_s;
        // Application codes are matched with their case: "Web" is not "web", and an unknown code
        // drops the brackets instead of showing the raw text.
        QTest::newRow("unknown application") << u"{"_s + la + uR"(, "ultima_aplicatie": "Web"})"_s
                                             << u"ultima logare 15-12-2026 08:12"_s;
        QTest::newRow("no application") << u"{"_s + la + u"}"_s << u"ultima logare 15-12-2026 08:12"_s;
    }
    void lastSignIn()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(registru::_ultimaLogare(contAdmin(json.toUtf8())), text);
    }

    // Two fields are read separately. A null id and a missing one both give an empty idUsers. The
    // activat flag wins when it is present; when it is missing, the account counts as activated
    // exactly if it has an id.
    void slotRecord_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("areId");
        QTest::addColumn<bool>("activat");
        QTest::newRow("free slot") << uR"({"rol": "director", "id_users": null})"_s << false << false;
        QTest::newRow("no key") << uR"({"rol": "director"})"_s << false << false;
        QTest::newRow("id, no flag") << uR"({"id_users": 4})"_s << true << true;
        QTest::newRow("id, flag 0") << uR"({"id_users": 4, "activat": 0})"_s << true << false;
        // The flag comes as the string "1" and still reads as true, and the missing id does not
        // override it.
        QTest::newRow("no id, flag 1") << uR"({"activat": "1"})"_s << false << true;
    }
    void slotRecord()
    {
        QFETCH(QString, json);
        QFETCH(bool, areId);
        QFETCH(bool, activat);
        const ContRegistru c = contAdmin(json.toUtf8());
        QCOMPARE(c.idUsers.has_value(), areId);
        QCOMPARE(c.activat, activat);
    }

    // Letters stand for the buttons offered: A activate, M modify, P new password, S other person.
    // A free slot offers only A. An occupied one offers M, P and S, but P goes away when its id
    // equals propriu.
    void slotButtons_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("propriu");
        QTest::addColumn<QString>("butoane");
        QTest::newRow("free") << uR"({"rol": "director", "id_users": null})"_s << 1 << u"A"_s;
        QTest::newRow("other role") << QString::fromUtf8(kAdminSlot) << 1 << u"MPS"_s;
        QTest::newRow("other role, own") << QString::fromUtf8(kAdminSlot) << 3 << u"MS"_s;
        // The secretar role has its own rule and does not offer S here: one's own account gives M
        // only, somebody else's gives P only.
        QTest::newRow("own chief secretary") << uR"({"rol": "secretar", "id_users": 1})"_s << 1 << u"M"_s;
        QTest::newRow("another chief secretary") << uR"({"rol": "secretar", "id_users": 7})"_s << 1 << u"P"_s;
    }
    void slotButtons()
    {
        QFETCH(QString, json);
        QFETCH(int, propriu);
        QFETCH(QString, butoane);
        const registru::ButoaneCont b = registru::butoaneCont(contAdmin(json.toUtf8()), propriu);
        // The letters are appended in a fixed order, so one string comparison checks all four
        // flags, including those that must be off.
        QString out;
        out += b.activeaza ? u"A"_s : QString();
        out += b.modifica ? u"M"_s : QString();
        out += b.parolaNoua ? u"P"_s : QString();
        out += b.altaPersoana ? u"S"_s : QString();
        QCOMPARE(out, butoane);
    }

    // For secretar the id is part of the key, which keeps the accounts of several secretaries
    // apart. Other roles are keyed by the role alone, as the second line shows: its account has id
    // 3, yet the key does not contain it.
    void cardKey()
    {
        QCOMPARE(registru::_cheie(contAdmin(R"({"rol": "secretar", "id_users": 7})")), u"secretar_7"_s);
        QCOMPARE(registru::_cheie(contAdmin(kAdminSlot)), u"contabil"_s);
    }

    // The typed address and the stored one are compared whole, without outer blanks and without
    // regard to case. When two accounts share an address, the earlier one in the list is taken.
    void oldAccountMatch_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("gasit");
        QTest::newRow("exact") << u"ana@x.ro"_s << int(_ModCont::activare) << u"Georgescu Ana"_s;
        QTest::newRow("case and blanks") << u"  ANA@X.ro "_s << int(_ModCont::activare) << u"Georgescu Ana"_s;
        QTest::newRow("stored with blanks") << u"radu@x.ro"_s << int(_ModCont::persoanaNoua) << u"Marin Radu"_s;
        QTest::newRow("first of two") << u"dublu@x.ro"_s << int(_ModCont::activare) << u"Unu Primul"_s;
        // This address does match the first account, so only the mode can be the reason for
        // finding nothing.
        QTest::newRow("change mode never") << u"ana@x.ro"_s << int(_ModCont::modificare) << QString();
        // Blanks alone count as an empty address and match nothing.
        QTest::newRow("empty") << u"  "_s << int(_ModCont::activare) << QString();
        QTest::newRow("a part only") << u"ana@x"_s << int(_ModCont::activare) << QString();
    }
    void oldAccountMatch()
    {
        QFETCH(QString, email);
        QFETCH(int, mod);
        QFETCH(QString, gasit);
        const QList<ContRegistru> vechi{contAdmin(R"({"email": "Ana@x.ro", "nume": "Georgescu", "prenume": "Ana"})"),
                                        contAdmin(R"({"email": " radu@x.ro ", "nume": "Marin", "prenume": "Radu"})"),
                                        contAdmin(R"({"email": "dublu@x.ro", "nume": "Unu", "prenume": "Primul"})"),
                                        contAdmin(R"({"email": "dublu@x.ro", "nume": "Doi", "prenume": "Al"})")};
        // The mode travels through the table as an int and is cast back here. An empty result is
        // compared as an empty string.
        const std::optional<ContRegistru> c = registru::_contVechi(vechi, email, _ModCont(mod));
        QCOMPARE(c ? c->numeComplet() : QString(), gasit);
    }

    // The name is checked before the address, and the first failure decides the message. The
    // address needs exactly one @, no blanks, and a dot after the @ with something behind it.
    void formChecksInOrder_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("prenume");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mesaj");
        const QString faraNume = u"Completați numele și prenumele."_s;
        const QString emailGresit = u"Scrieți o adresă de email corectă (va fi numele de utilizator)."_s;
        // Both the name and the address are wrong here; getting the name message proves the order.
        QTest::newRow("no first name, bad e-mail") << u"Pop"_s << QString() << u"x"_s << faraNume;
        QTest::newRow("no last name") << QString() << u"Ana"_s << u"a@b.ro"_s << faraNume;
        QTest::newRow("no dot after @") << u"Pop"_s << u"Ana"_s << u"a@bro"_s << emailGresit;
        QTest::newRow("dot only before @") << u"Pop"_s << u"Ana"_s << u"a.b@ro"_s << emailGresit;
        QTest::newRow("blank inside") << u"Pop"_s << u"Ana"_s << u"a b@c.ro"_s << emailGresit;
        QTest::newRow("two @") << u"Pop"_s << u"Ana"_s << u"a@b@c.ro"_s << emailGresit;
        QTest::newRow("nothing after dot") << u"Pop"_s << u"Ana"_s << u"a@b."_s << emailGresit;
        // More than one dot after the @ is accepted.
        QTest::newRow("good") << u"Pop"_s << u"Ana"_s << u"a@b.c.ro"_s << QString();
    }
    void formChecksInOrder()
    {
        QFETCH(QString, nume);
        QFETCH(QString, prenume);
        QFETCH(QString, email);
        QFETCH(QString, mesaj);
        QCOMPARE(registru::verificaCont(nume, prenume, email).value_or(QString()), mesaj);
    }

    // The title follows the mode, except that changing a secretar account is worded as one's own
    // data. The note follows the mode too, unless an old account was found: then it says that this
    // account moves onto the slot with its password and entries.
    void formTexts()
    {
        const ContRegistru slot = contAdmin(kAdminSlot);
        const ContRegistru secretar = contAdmin(R"({"rol": "secretar", "rol_nume": "Secretar-șef", "id_users": 1})");
        QCOMPARE(registru::titluFormularCont(slot, _ModCont::activare), u"Activează contul „Contabil”"_s);
        QCOMPARE(registru::titluFormularCont(slot, _ModCont::modificare), u"Modifică contul „Contabil”"_s);
        QCOMPARE(registru::titluFormularCont(secretar, _ModCont::modificare), u"Datele mele — Secretar-șef"_s);
        QCOMPARE(registru::titluFormularCont(slot, _ModCont::persoanaNoua), u"Altă persoană pe contul „Contabil”"_s);
        const ContRegistru vechi = contAdmin(R"({"email": "ana@x.ro", "nume": "Georgescu", "prenume": "Ana"})");
        QCOMPARE(registru::notaFormularCont(slot, _ModCont::activare, vechi),
                 u"Acest email este al contului vechi al lui Georgescu Ana: contul trece pe locul „Contabil”, cu parola "
                 u"și înregistrările lui (nu se generează parolă nouă)."_s);
        QVERIFY(registru::notaFormularCont(slot, _ModCont::modificare, std::nullopt).startsWith(u"Emailul este numele"_s));
        QVERIFY(registru::notaFormularCont(slot, _ModCont::activare, std::nullopt).startsWith(u"După salvare"_s));
    }

    // The question has two parts. The first is about the present holder of the slot and does not
    // depend on the replacement. The second depends on whether an old account was found for the
    // new address: without one a new account with a temporary password is announced, with one the
    // old account moves over.
    void replacementQuestion()
    {
        const ContRegistru slot = contAdmin(kAdminSlot);
        const QString inceput = u"Contul lui Ionescu Elena (elena@x.ro) se închide: nu mai poate intra în registru; "
                                u"înregistrările introduse de Elena rămân în registru.\n\n"_s;
        QCOMPARE(registru::textInlocuire(slot, std::nullopt, u"Pop"_s, u"Dan"_s, u"Dan@x.ro"_s),
                 inceput + u"Pe locul „Contabil” se deschide un cont nou pentru Pop Dan (Dan@x.ro), cu parolă "
                           u"temporară.\n\nContinuați?"_s);
        const ContRegistru vechi = contAdmin(R"({"email": "ana@x.ro", "nume": "Georgescu", "prenume": "Ana"})");
        // The typed names "G" and "A" must not appear: the name is taken from the old account. The
        // address, however, is shown as it was typed, capitals included.
        QCOMPARE(registru::textInlocuire(slot, vechi, u"G"_s, u"A"_s, u"ANA@x.ro"_s),
                 inceput + u"Pe locul „Contabil” trece contul vechi al lui Georgescu Ana (ANA@x.ro), cu parola și "
                           u"înregistrările lui.\n\nContinuați?"_s);
    }

    // Names, address and phone lose their outer blanks, while the capitals in the address are
    // kept.
    void formBody()
    {
        const QJsonObject corp = registru::corpCont(contAdmin(kAdminSlot), _ModCont::persoanaNoua, u" Pop "_s,
                                                    u" Dan "_s, u" Dan@X.ro "_s, u" 0722 "_s, false);
        // The whole object is compared, so an extra key in the body, such as the id of the present
        // holder, would fail the test.
        QCOMPARE(corp, (QJsonObject{{u"rol"_s, u"contabil"_s}, {u"nume"_s, u"Pop"_s}, {u"prenume"_s, u"Dan"_s},
                                    {u"email"_s, u"Dan@X.ro"_s}, {u"telefon"_s, u"0722"_s}, {u"valid"_s, false},
                                    {u"persoana_noua"_s, true}}));
        // persoana_noua has to be sent as an explicit false: for a missing key value() returns an
        // undefined QJsonValue, which is not equal to false.
        QCOMPARE(registru::corpCont(contAdmin(kAdminSlot), _ModCont::activare, {}, {}, {}, {}, true)
                     .value(u"persoana_noua"_s),
                 QJsonValue(false));
    }

    // The opening's check, and what the field shows beside it as it is typed (an empty field
    // is marked by nothing: the opening refuses it).
    void startNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nr"); // 0: refused
        QTest::addColumn<QString>("motiv");
        const QString cel = u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."_s;
        // "0" and "-3" are whole numbers below the minimum and get the range message; text that
        // does not read as a whole number gets the other one, which quotes it.
        QTest::newRow("zero") << u"0"_s << 0 << cel;
        QTest::newRow("negative") << u"-3"_s << 0 << cel;
        QTest::newRow("letters") << u"abc"_s << 0 << u"„abc” nu este un număr întreg."_s;
        QTest::newRow("letter O for zero") << u"25O"_s << 0 << u"„25O” nu este un număr întreg."_s;
        QTest::newRow("empty") << QString() << 0 << QString();
        QTest::newRow("decimal") << u"2.5"_s << 0 << u"„2.5” nu este un număr întreg."_s;
        QTest::newRow("one") << u"1"_s << 1 << QString();
        QTest::newRow("blanks around") << u" 250 "_s << 250 << QString();
    }
    void startNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, nr);
        QFETCH(QString, motiv);
        // 0 can stand for a refusal because the smallest valid start is 1.
        QCOMPARE(registru::nrStartValid(text).value_or(0), nr);
        QCOMPARE(registru::motivNrStart(text), motiv);
    }

    // The start number is mentioned only when it is not 1. The next number is printed as the year
    // record holds it: the second row starts from 250 and still shows 2.
    void yearLine_data()
    {
        QTest::addColumn<int>("nrStart");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("linie");
        QTest::newRow("from 1, shown") << 1 << true << u"1 înregistrări · următorul număr 2 · vizibil utilizatorilor"_s;
        QTest::newRow("from 250, hidden")
            << 250 << false
            << u"1 înregistrări · următorul număr 2 · pornit de la 250 · ascuns utilizatorilor (doar secretarul-șef îl vede)"_s;
    }
    void yearLine()
    {
        QFETCH(int, nrStart);
        QFETCH(bool, valid);
        QFETCH(QString, linie);
        AnRegistru an;
        an.nrDocumente = 1;
        an.nrNou = 2;
        an.nrStart = nrStart;
        an.valid = valid;
        QCOMPARE(registru::linieAn(an), linie);
    }

    // The rights are told apart by the start of the text. The closing sentence about attaching a
    // scanned document belongs to users who are not administrators.
    void rightsDescription_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("inceput");
        QTest::addColumn<bool>("cuScanat");
        QTest::newRow("administrator") << uR"({"secretar": true})"_s << u"Vedeți și modificați tot registrul"_s << false;
        QTest::newRow("sees all") << uR"({"drepturi": {"vede_tot": true}, "unitate": {}})"_s
                                  << u"Vedeți tot registrul și faceți înregistrări noi."_s << true;
        QTest::newRow("own entries") << uR"({"secretar": false})"_s << u"Faceți înregistrări noi și le vedeți doar"_s
                                     << true;
    }
    void rightsDescription()
    {
        QFETCH(QString, json);
        QFETCH(QString, inceput);
        QFETCH(bool, cuScanat);
        QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        // insert replaces an existing key, so rows with and without their own unitate reach
        // Profil::fromJson with the same empty object.
        o.insert(u"unitate"_s, QJsonObject{});
        const QString text = registru::descriereDrepturi(Profil::fromJson(o));
        QVERIFY2(text.startsWith(inceput), qPrintable(text));
        // Comparing endsWith with the expected flag checks both directions: the sentence must be
        // there for the last two rows and absent for the administrator.
        QCOMPARE(text.endsWith(u" Documentul scanat îl puteți atașa o singură dată, la înregistrările introduse de "
                               u"dumneavoastră."_s),
                 cuScanat);
    }

    // The checks run in a fixed order: current password present, new one at least 6 characters
    // long, repetition equal. Passwords are not trimmed at any step.
    void passwordChecksInOrder_data()
    {
        QTest::addColumn<QString>("curenta");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("repetata");
        QTest::addColumn<QString>("mesaj");
        // All three rules are broken here, and only the first one is reported.
        QTest::newRow("all wrong") << QString() << u"12345"_s << u"x"_s << u"Scrieți parola actuală."_s;
        QTest::newRow("short, differing") << u"veche"_s << u"12345"_s << u"x"_s
                                          << u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s;
        QTest::newRow("differing") << u"veche"_s << u"123456"_s << u"123457"_s << u"Cele două parole noi nu coincid."_s;
        // " 1234 " is 4 digits and 2 blanks, 6 characters, just enough; with trimming it would be
        // refused as too short.
        QTest::newRow("blanks count") << u"veche"_s << u" 1234 "_s << u" 1234 "_s << QString();
        // The trailing blank makes the two differ; trimming before the comparison would hide that.
        QTest::newRow("blank repetition differs") << u"veche"_s << u"123456 "_s << u"123456"_s
                                                  << u"Cele două parole noi nu coincid."_s;
        QTest::newRow("a blank is a current password") << u" "_s << u"123456"_s << u"123456"_s << QString();
    }
    void passwordChecksInOrder()
    {
        QFETCH(QString, curenta);
        QFETCH(QString, noua);
        QFETCH(QString, repetata);
        QFETCH(QString, mesaj);
        QCOMPARE(registru::verificaParola(curenta, noua, repetata).value_or(QString()), mesaj);
    }
};

QTEST_MAIN(TestRegistruAdmin)
#include "tst_registru_admin.moc"
