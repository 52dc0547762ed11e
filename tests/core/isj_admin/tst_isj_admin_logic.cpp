/*
 * Checks the functions that turn accounts, children and modules held as JSON into records,
 * filtered lists, request bodies, messages and the ANEXA 2 workbook. Many tests come as a pair:
 * the slot ending in _data fills a table, and the slot of the same name without the suffix runs
 * once for each row. The helpers at the top build JSON accounts and a form that passes the checks,
 * and a test then changes the field it is about. The folder test works on real files and changes
 * the user folders root for the whole process, so it puts the root back to nullopt as its last
 * step.
 */
#include "core/isj_admin/isj_admin_logic.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Switches are passed as the texts "1" and "0". The id is the length of the user name, so
// "ana.pop" gets 7 and "dan" gets 3. There are no este_admin, email or telefon keys, so these
// accounts also stand for records with absent keys.
QJsonObject contIsj(const QString &user, const QString &nume, const char *valid, const char *mru,
                    const char *curriculum = "0", const char *conta = "0")
{
    return QJsonObject{{u"id_users2"_s, user.size()}, {u"userul2"_s, user},
                       {u"numele"_s, nume},           {u"prenumele"_s, u"Ion"_s},
                       {u"valid"_s, QString::fromLatin1(valid)}, {u"mru"_s, QString::fromLatin1(mru)},
                       {u"curriculum"_s, QString::fromLatin1(curriculum)}, {u"conta"_s, QString::fromLatin1(conta)}};
}

// Four accounts: valid with MRU, valid without rights, invalid with accounting, and one whose
// flags come as true booleans (which do not count).
QList<QJsonObject> conturiIsj()
{
    // Built with text switches first; insert() then replaces the values under the same keys, which
    // leaves JSON true where the other accounts have "1" or "0".
    QJsonObject bool1 = contIsj(u"bool"_s, u"Bulea"_s, "1", "0");
    bool1.insert(u"valid"_s, true);
    bool1.insert(u"mru"_s, true);
    // The order matters: the filter rows expect the users in this sequence, and the footer test
    // changes the account at index 2, "vechi".
    return {contIsj(u"ana.pop"_s, u"Popescu"_s, "1", "1"), contIsj(u"dan"_s, u"Dinu"_s, "1", "0"),
            contIsj(u"vechi"_s, u"Ionescu"_s, "0", "0", "0", "1"), bool1};
}

// Reduces the records to their user names in list order, so one QCOMPARE against a QStringList
// checks both who is kept and in what order.
QStringList useriIsj(const QList<isj_admin::ContIsj> &l)
{
    QStringList out;
    for (const isj_admin::ContIsj &c : l)
        out.append(c.utilizator);
    return out;
}

// A form that passes verifica() both as a new and as an existing account, so after a test changes
// one field the message can only come from that change. The e-mail is left unset, which is
// accepted.
isj_admin::Formular formularIsj(bool nou)
{
    isj_admin::Formular f;
    f.nou = nou;
    f.utilizator = u"nou@isj.ro"_s;
    f.nume = u"Pop"_s;
    f.prenume = u"Ana"_s;
    f.parola = u"secret1"_s;
    f.confirmare = u"secret1"_s;
    return f;
}

// An account holding only `cheie` (none when the value is undefined).
QJsonObject contCu(const QString &cheie, const QJsonValue &valoare)
{
    // Null and absent are separate cases: a null value is inserted and stays in the object under
    // its key, while an undefined one leaves the object empty.
    QJsonObject cont;
    if (!valoare.isUndefined())
        cont.insert(cheie, valoare);
    return cont;
}

} // namespace

// The class has no data members, so each test builds its own input and can be run alone by its
// name.
class TstIsjAdminLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A value counts only when the whole of it is an integer: "7a" does not give 7, and 7.5 is
    // neither cut nor rounded. What cannot be read becomes 0, so a caller cannot tell it from a
    // real zero.
    void readsNumbers_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("number") << QJsonValue(7) << 7;
        QTest::newRow("text") << QJsonValue(u"7"_s) << 7;
        QTest::newRow("whole double") << QJsonValue(12.0) << 12;
        QTest::newRow("fraction") << QJsonValue(7.5) << 0;
        QTest::newRow("7a") << QJsonValue(u"7a"_s) << 0;
        QTest::newRow("empty text") << QJsonValue(u""_s) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("true") << QJsonValue(true) << 0;
    }
    void readsNumbers()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, asteptat);
        QCOMPARE(isj_admin::_i(valoare), asteptat);
    }

    // On means the number 1 or exactly the text "1". The texts "01" and "1.0" would equal 1 if
    // parsed as numbers, so the text has to be compared as it stands, without trimming.
    void aSwitchIsOnOnlyWhenItReadsOne_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("pornit");
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("whole double") << QJsonValue(1.0) << true;
        QTest::newRow("text 1") << QJsonValue(u"1"_s) << true;
        QTest::newRow("number 0") << QJsonValue(0) << false;
        QTest::newRow("number 2") << QJsonValue(2) << false;
        // Casting to int first would turn 1.000001 into 1 and switch it on; the fraction has to be
        // seen before any conversion.
        QTest::newRow("fraction") << QJsonValue(1.000001) << false;
        QTest::newRow("padded text") << QJsonValue(u" 1"_s) << false;
        QTest::newRow("text 01") << QJsonValue(u"01"_s) << false;
        QTest::newRow("text 1.0") << QJsonValue(u"1.0"_s) << false;
        QTest::newRow("true") << QJsonValue(true) << false;
        QTest::newRow("list of 1") << QJsonValue(QJsonArray{1}) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void aSwitchIsOnOnlyWhenItReadsOne()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, pornit);
        QCOMPARE(isj_admin::pornit(contCu(u"mru"_s, valoare), u"mru"_s), pornit);
        // The list's record reads each switch the same way.
        for (const QString &cheie : {u"valid"_s, u"este_admin"_s, u"mru"_s, u"curriculum"_s, u"conta"_s}) {
            // The object holds a single key, so the other four switches are absent and must read
            // as off.
            const isj_admin::ContIsj c = isj_admin::citesteCont(contCu(cheie, valoare));
            const bool citite[] = {c.valid, c.admin, c.drept[0], c.drept[1], c.drept[2]};
            // Counts the flags that are on. A key read into two fields would give 2 and a key not
            // read at all would give 0, so both mistakes fail when the value is an "on" one.
            QCOMPARE(std::count(std::begin(citite), std::end(citite), true), pornit ? 1 : 0);
        }
    }

    // Same reading as for plain numbers, with the sign kept: -4 stays -4. 3.0e9 lies above the
    // largest 32-bit int, 2147483647, and gives 0 instead of a wrapped or clamped id.
    void readsTheAccountId_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QJsonValue(12) << 12;
        QTest::newRow("negative") << QJsonValue(-4) << -4;
        QTest::newRow("whole double") << QJsonValue(12.0) << 12;
        QTest::newRow("text") << QJsonValue(u"12"_s) << 12;
        QTest::newRow("fraction") << QJsonValue(12.5) << 0;
        QTest::newRow("beyond an int") << QJsonValue(3.0e9) << 0;
        QTest::newRow("not a number") << QJsonValue(u"12a"_s) << 0;
        QTest::newRow("true") << QJsonValue(true) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
    }
    void readsTheAccountId()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, id);
        // The id is read in two ways, straight from the JSON and through the record, and both must
        // agree, since a request may be built from either.
        QCOMPARE(isj_admin::idCont(contCu(u"id_users2"_s, valoare)), id);
        QCOMPARE(isj_admin::citesteCont(contCu(u"id_users2"_s, valoare)).id, id);
    }

    // The name is the last name, a blank and the first name; the contact is the e-mail and the
    // telephone joined by " · ". Parts that are blank, null or absent are dropped together with
    // their separator.
    void readsAnAccountsTextsOnce_data()
    {
        QTest::addColumn<QJsonObject>("cont");
        QTest::addColumn<QString>("utilizator");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("contact");
        QTest::newRow("all there") << QJsonObject{{u"userul2"_s, u"ana"_s}, {u"numele"_s, u"Pop"_s},
                                                  {u"prenumele"_s, u"Ana"_s}, {u"email"_s, u" a@isj.ro "_s},
                                                  {u"telefon"_s, u"0722"_s}}
                                   << u"ana"_s << u"Pop Ana"_s << u"a@isj.ro · 0722"_s;
        // JSON numbers are accepted as texts: 12 becomes "12" and 722 becomes "722". The e-mail of
        // two blanks counts as none, so the contact is "722" and not " · 722".
        QTest::newRow("numbers in their text form, blank e-mail")
            << QJsonObject{{u"userul2"_s, 12}, {u"numele"_s, u"Pop"_s}, {u"email"_s, u"  "_s}, {u"telefon"_s, 722}}
            << u"12"_s << u"Pop"_s << u"722"_s;
        // With no last name the result is "Ana", without the blank that would have joined the two
        // names or the one the value came with.
        QTest::newRow("nothing but a first name, null contact")
            << QJsonObject{{u"prenumele"_s, u" Ana"_s}, {u"email"_s, QJsonValue::Null}} << QString() << u"Ana"_s
            << QString();
    }
    void readsAnAccountsTextsOnce()
    {
        QFETCH(QJsonObject, cont);
        QFETCH(QString, utilizator);
        QFETCH(QString, nume);
        QFETCH(QString, contact);
        const isj_admin::ContIsj c = isj_admin::citesteCont(cont);
        QCOMPARE(c.utilizator, utilizator);
        QCOMPARE(c.nume, nume);
        QCOMPARE(c.nume, isj_admin::numeComplet(cont));
        QCOMPARE(c.contact, contact);
        // The record keeps the JSON object it was read from unchanged; corpComutare() and
        // mesajComutare() take an account in that raw form.
        QCOMPARE(c.obiect, cont);
    }

    // The prefix is cut once, at the start of the text. The second "Exception: " is part of the
    // message and stays, and a text without the prefix comes back unchanged.
    void dropsOnlyTheFirstExceptionPrefix()
    {
        QCOMPARE(faraExceptie(u"Exception: Nu. Exception: x"_s), u"Nu. Exception: x"_s);
        QCOMPARE(faraExceptie(u"Fără prefix"_s), u"Fără prefix"_s);
    }

    // The filter is stored in the table as an int and cast back to Filtru in the test. The
    // expected lists follow the order of conturiIsj().
    void filtersAndSearchesTheAccounts_data()
    {
        QTest::addColumn<int>("filtru");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("asteptat");
        const int toate = int(isj_admin::Filtru::toate);
        QTest::newRow("all") << toate << QString() << QStringList{u"ana.pop"_s, u"dan"_s, u"vechi"_s, u"bool"_s};
        // A right is enough, whether or not the account is valid: "vechi" is invalid but has conta
        // "1". The account "bool" stays out because its mru is the boolean true.
        QTest::newRow("with a right, invalid ones too")
            << int(isj_admin::Filtru::cuAcces) << QString() << QStringList{u"ana.pop"_s, u"vechi"_s};
        // Invalid means that valid does not read as 1, so "bool", whose valid is true, is listed
        // next to "vechi", whose valid is "0".
        QTest::newRow("invalid, a true boolean is not 1")
            << int(isj_admin::Filtru::invalide) << QString() << QStringList{u"vechi"_s, u"bool"_s};
        // The search text is trimmed and compared without regard to case, so "  POPES " is found
        // inside "Popescu".
        QTest::newRow("part of a last name, blanks, case") << toate << u"  POPES "_s << QStringList{u"ana.pop"_s};
        // The match runs over the user name and the full name joined by a blank: "dan dinu" spans
        // the end of one and the start of the other.
        QTest::newRow("user and name joined") << toate << u"dan dinu"_s << QStringList{u"dan"_s};
        // Found across the two parts of the name, "Ionescu Ion", which is joined with the last
        // name first.
        QTest::newRow("no folding of diacritics") << toate << u"ionescu ion"_s << QStringList{u"vechi"_s};
        // Filter and search must both hold. "dinu" finds the account "dan", but that account has
        // no right, so the list is empty.
        QTest::newRow("search within a filter") << int(isj_admin::Filtru::cuAcces) << u"dinu"_s << QStringList{};
    }
    void filtersAndSearchesTheAccounts()
    {
        QFETCH(int, filtru);
        QFETCH(QString, cautare);
        QFETCH(QStringList, asteptat);
        QCOMPARE(useriIsj(isj_admin::vizibile(isj_admin::citesteConturi(conturiIsj()), cautare, isj_admin::Filtru(filtru))), asteptat);
    }

    // The first number comes from the visible list and the rest from all accounts, so a search
    // changes "1 din 4" but none of the totals. Valid are "ana.pop" and "dan", which gives 2;
    // "bool" has true and is not counted. "vechi" has conta "1", yet Contabilitate stays 0 because
    // the account is invalid.
    void footerCountsOnlyValidAccountsForRights()
    {
        QList<QJsonObject> toate = conturiIsj();
        // A right switched on for an invalid account does not count.
        toate[2].insert(u"mru"_s, u"1"_s);
        const QList<isj_admin::ContIsj> citite = isj_admin::citesteConturi(toate);
        const QList<isj_admin::ContIsj> viz = isj_admin::vizibile(citite, u"ana"_s, isj_admin::Filtru::toate);
        QCOMPARE(isj_admin::subsol(viz.size(), isj_admin::numara(citite)),
                 u"1 din 4 conturi · valide: 2 · MRU: 1 · Curriculum: 0 · Contabilitate: 0"_s);
        // An empty list of accounts still gives the whole sentence, with zeros.
        QCOMPARE(isj_admin::subsol(0, isj_admin::numara({})),
                 u"0 din 0 conturi · valide: 0 · MRU: 0 · Curriculum: 0 · Contabilitate: 0"_s);
    }

    // Each row names one field to change, its new value and the expected message; an empty message
    // means that the form is accepted.
    void checksTheFormInOrder_data()
    {
        QTest::addColumn<bool>("nou");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("valoare");
        QTest::addColumn<QString>("mesaj");
        const QString user = u"Scrieți numele de utilizator, fără spații."_s;
        const QString email = u"Adresa de e-mail nu este corectă."_s;
        const QString parola = u"Parola trebuie să aibă cel puțin 6 caractere."_s;
        QTest::newRow("valid new") << true << QString() << QString() << QString();
        QTest::newRow("empty user") << true << u"utilizator"_s << u"   "_s << user;
        QTest::newRow("two words") << true << u"utilizator"_s << u"ana pop"_s << user;
        // Outer blanks are trimmed before the check, so " ana " passes, while a blank between two
        // words does not.
        QTest::newRow("user blanks trimmed") << true << u"utilizator"_s << u" ana "_s << QString();
        QTest::newRow("new without first name") << true << u"prenume"_s << u" "_s
                                                << u"Completați numele și prenumele."_s;
        // Both names are required when an account is created; an existing one may be saved without
        // a first name.
        QTest::newRow("existing without first name") << false << u"prenume"_s << QString() << QString();
        QTest::newRow("no dot after @") << true << u"email"_s << u"a@isj"_s << email;
        QTest::newRow("dot last") << true << u"email"_s << u"a@isj."_s << email;
        QTest::newRow("dot first") << true << u"email"_s << u"a@.ro"_s << email;
        QTest::newRow("nothing before @") << true << u"email"_s << u"@isj.ro"_s << email;
        QTest::newRow("two @") << true << u"email"_s << u"a@b@isj.ro"_s << email;
        QTest::newRow("blank inside") << true << u"email"_s << u"a b@isj.ro"_s << email;
        QTest::newRow("good e-mail") << true << u"email"_s << u" a@isj.ro "_s << QString();
        QTest::newRow("new, empty password") << true << u"parola"_s << QString() << parola;
        // The confirmation is still "secret1" here, so the two passwords differ as well. The
        // message about the length shows that it is checked before the match.
        QTest::newRow("new, five characters") << true << u"parola"_s << u"12345"_s << parola;
        // Two blanks, two digits and two blanks make six characters, which is enough: the password
        // is measured without trimming.
        QTest::newRow("six with blanks") << true << u"ambele"_s << u"  12  "_s << QString();
        // For an existing account two empty fields mean that the password is not being changed, so
        // the length rule does not apply.
        QTest::newRow("existing, both empty") << false << u"ambele"_s << QString() << QString();
        QTest::newRow("existing, short new one") << false << u"ambele"_s << u"abc"_s << parola;
        QTest::newRow("different confirmation") << true << u"confirmare"_s << u"secret2"_s
                                                << u"Cele două parole nu coincid."_s;
    }
    // Changes the named field of a form that is otherwise good; an empty name leaves the form as
    // it is. "ambele" sets the password and its confirmation together, so that a mismatch cannot
    // hide what the row is about.
    void checksTheFormInOrder()
    {
        QFETCH(bool, nou);
        QFETCH(QString, camp);
        QFETCH(QString, valoare);
        QFETCH(QString, mesaj);
        isj_admin::Formular f = formularIsj(nou);
        if (camp == u"utilizator")
            f.utilizator = valoare;
        else if (camp == u"prenume")
            f.prenume = valoare;
        else if (camp == u"email")
            f.email = valoare;
        else if (camp == u"parola")
            f.parola = valoare;
        else if (camp == u"confirmare")
            f.confirmare = valoare;
        else if (camp == u"ambele")
            f.parola = f.confirmare = valoare;
        // verifica() returns no value when the form is good; value_or() turns that into the empty
        // message used in the table.
        QCOMPARE(isj_admin::verifica(f).value_or(QString()), mesaj);
    }

    // Three fields are wrong at once and one message comes back. Once the user name is corrected
    // the e-mail is reported, although the password "1" is still too short: the order is user,
    // e-mail, password.
    void reportsTheFirstFailedCheckOnly()
    {
        isj_admin::Formular f = formularIsj(true);
        f.utilizator = u"a b"_s;
        f.email = u"x"_s;
        f.parola = u"1"_s;
        QCOMPARE(*isj_admin::verifica(f), u"Scrieți numele de utilizator, fără spații."_s);
        f.utilizator = u"ab"_s;
        QCOMPARE(*isj_admin::verifica(f), u"Adresa de e-mail nu este corectă."_s);
    }

    // The body holds trimmed texts, but the password goes out exactly as typed, blanks included,
    // because they are part of it. Switches are sent as the numbers 1 and 0.
    void theFormSendsTrimmedFieldsAndTheTypedPassword()
    {
        isj_admin::Formular f = formularIsj(false);
        f.cont = QJsonObject{{u"id_users2"_s, u"12"_s}};
        f.utilizator = u" admin "_s;
        f.telefon = u" 0722 "_s;
        f.parola = f.confirmare = u" secret "_s;
        f.mru = true;
        const QJsonObject corp = isj_admin::corpFormular(f);
        // The id was loaded as the text "12" and is sent as a number; comparing with a QJsonValue
        // makes the text form fail.
        QCOMPARE(corp.value(u"id_users2"_s), QJsonValue(12));
        QCOMPARE(corp.value(u"userul2"_s).toString(), u"admin"_s);
        QCOMPARE(corp.value(u"telefon"_s).toString(), u"0722"_s);
        QCOMPARE(corp.value(u"parola"_s).toString(), u" secret "_s);
        // The test never sets valid, so this also fixes that the switch is on in a fresh form.
        QCOMPARE(corp.value(u"valid"_s), QJsonValue(1));
        QCOMPARE(corp.value(u"mru"_s), QJsonValue(1));
        QCOMPARE(corp.value(u"conta"_s), QJsonValue(0));
        QCOMPARE(isj_admin::mesajFormular(f), u"Contul „admin” a fost salvat, cu parola nouă."_s);
        // With no password typed the sentence must not say that a new one was saved.
        f.parola.clear();
        QCOMPARE(isj_admin::mesajFormular(f), u"Contul „admin” a fost salvat."_s);
        // The form still holds the loaded id "12", but a new account always sends 0, so creating
        // one cannot overwrite the account left in the form.
        f.nou = true;
        QCOMPARE(isj_admin::corpFormular(f).value(u"id_users2"_s), QJsonValue(0));
        QCOMPARE(isj_admin::mesajFormular(f),
                 u"Contul „admin” a fost creat. Comunicați persoanei utilizatorul și parola."_s);
    }

    // A switch in the list saves the account as it was loaded, with one value changed. The body
    // has eleven keys, the ten of the account and parola; este_admin is left out.
    void aSwitchSendsTheTenKeysAsLoaded()
    {
        const QJsonObject cont{{u"id_users2"_s, u"5"_s}, {u"userul2"_s, u"ana"_s}, {u"numele"_s, u"Pop"_s},
                               {u"valid"_s, u"1"_s},     {u"mru"_s, 1},           {u"curriculum"_s, u"0"_s},
                               {u"conta"_s, u"0"_s},     {u"este_admin"_s, u"0"_s}, {u"parola"_s, u"x"_s}};
        const QJsonObject corp = isj_admin::corpComutare(cont, u"conta"_s, true);
        QCOMPARE(corp.keys().size(), 11);
        // Unlike the form, this body does not convert: the text "5" stays a text, and mru, loaded
        // as a number, stays a number.
        QCOMPARE(corp.value(u"id_users2"_s), QJsonValue(u"5"_s));
        QCOMPARE(corp.value(u"mru"_s), QJsonValue(1));
        // value() gives Undefined for a missing key, so comparing with Null proves that the key is
        // in the body although the account did not have it.
        QCOMPARE(corp.value(u"prenumele"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(corp.value(u"telefon"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(corp.value(u"conta"_s), QJsonValue(1));
        QCOMPARE(corp.value(u"parola"_s), QJsonValue(u""_s));
        QVERIFY(!corp.contains(u"este_admin"_s));
        // The changed switch is a number, 1 or 0, even though it was loaded as a text.
        QCOMPARE(isj_admin::corpComutare(cont, u"valid"_s, false).value(u"valid"_s), QJsonValue(0));
        QCOMPARE(isj_admin::mesajComutare(cont, u"conta"_s, true), u"ana: „Contabilitate” bifat — salvat."_s);
        QCOMPARE(isj_admin::mesajComutare(cont, u"valid"_s, false), u"ana: „Valid” debifat — salvat."_s);
    }

    // Locked in full means that the number of locked children equals the number of children and
    // there is at least one. Without the second condition 0 of 0 would count as locked.
    void fullLockNeedsAChild_data()
    {
        QTest::addColumn<QJsonValue>("copii");
        QTest::addColumn<QJsonValue>("blocati");
        QTest::addColumn<bool>("blocat");
        QTest::newRow("no children") << QJsonValue(0) << QJsonValue(0) << false;
        QTest::newRow("12 of 12") << QJsonValue(12) << QJsonValue(12) << true;
        QTest::newRow("as texts") << QJsonValue(u"12"_s) << QJsonValue(u"12"_s) << true;
        // The counts are compared as numbers; as JSON values the number 12 and the text "12" would
        // not be equal.
        QTest::newRow("mixed") << QJsonValue(12) << QJsonValue(u"12"_s) << true;
        QTest::newRow("11 of 12") << QJsonValue(12) << QJsonValue(11) << false;
    }
    void fullLockNeedsAChild()
    {
        QFETCH(QJsonValue, copii);
        QFETCH(QJsonValue, blocati);
        QFETCH(bool, blocat);
        QCOMPARE(isj_admin::blocatComplet(QJsonObject{{u"copii"_s, copii}, {u"blocati"_s, blocati}}), blocat);
    }

    // The text is trimmed and searched without regard to case; blanks alone keep both children.
    // "2345" is found in 6120123456789 only, and "vii" finds the class VII but not V. Both groups
    // contain "grupa" and still give 0.
    void searchesChildrenButNotTheGroup_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<int>("gasiti");
        QTest::newRow("empty keeps all") << u"  "_s << 2;
        QTest::newRow("part of a CNP") << u"2345"_s << 1;
        QTest::newRow("first name, case") << u" ELENA"_s << 1;
        QTest::newRow("class") << u"vii"_s << 1;
        QTest::newRow("group is not searched") << u"grupa"_s << 0;
    }
    void searchesChildrenButNotTheGroup()
    {
        QFETCH(QString, cautare);
        QFETCH(int, gasiti);
        const QJsonArray elevi{
            QJsonObject{{u"nume"_s, u"Pop"_s}, {u"prenume"_s, u"Elena"_s}, {u"cnp"_s, u"6120123456789"_s},
                        {u"clasa"_s, u"V"_s}, {u"formatiune"_s, u"grupa A"_s}},
            QJsonObject{{u"nume"_s, u"Stan"_s}, {u"prenume"_s, u"Ion"_s}, {u"cnp"_s, u"5130101000000"_s},
                        {u"clasa"_s, u"VII"_s}, {u"formatiune"_s, u"grupa B"_s}}};
        QCOMPARE(isj_admin::cautaElevi(elevi, cautare).size(), gasiti);
    }

    // Builds the workbook from three children, one complete, one with unreadable values and one
    // almost empty, and reads its bytes back, so cell types are checked as a reader of the file
    // gets them.
    void writesTheAnnexReadBack()
    {
        const QJsonArray elevi{
            QJsonObject{{u"nume"_s, u"Pop"_s}, {u"prenume"_s, u"Ana"_s}, {u"cnp"_s, u"6120123456789"_s},
                        {u"nume_t"_s, u"Pop"_s}, {u"prenume_t"_s, u"Maria"_s}, {u"cnp_t"_s, u"2850101000017"_s},
                        {u"unitate"_s, u"Școala 1"_s}, {u"an_studii"_s, 5}, {u"luna_text"_s, u"Martie 2024"_s},
                        {u"total"_s, u"4"_s}, {u"nemotivate"_s, 2}, {u"data_abandon"_s, u"2024-03-15"_s}},
            QJsonObject{{u"nume"_s, u"Stan"_s}, {u"cnp"_s, u"0012"_s}, {u"total"_s, u"3.5"_s},
                        {u"nemotivate"_s, u"x"_s}, {u"data_abandon"_s, u"2024-3-1"_s}},
            // Nothing but a date with its time: every cell as its column says.
            QJsonObject{{u"total"_s, 7.5}, {u"nemotivate"_s, QJsonValue()}, {u"data_abandon"_s, u"2024-11-02 08:00:00"_s},
                        {u"luna_text"_s, 11}}};
        const QByteArray carte = isj_admin::anexa2(elevi);
        saveSample(u"ANEXA_2.xlsx"_s, carte);
        const platform::XlsxReader r = platform::XlsxReader::fromBytes(carte);
        QCOMPARE(r.sheetNames(), QStringList{u"ANEXA 2"_s});
        const platform::XlsxSheetData s = r.readSheet(u"ANEXA 2"_s);
        QCOMPARE(s.cell(0, 0).text, u"ANEXA Nr. 2"_s);
        QVERIFY(s.cell(1, 1).isEmpty());
        // Rows and columns count from 0: the title is in row 0, the 13 headings in row 2, and the
        // children start at row 3.
        for (int c = 0; c < 13; ++c)
            QCOMPARE(s.cell(2, c).text, isj_admin::capeteAnexa().at(c));
        // The loop compares the sheet with the function's own list, so one heading is also checked
        // against a literal text.
        QCOMPARE(s.cell(2, 12).text, u"Data abandonarii frecventarii cursurilor"_s);
        // The first column is a running number from 1: the child in row 3 gets 1 and the one in
        // row 4 gets 2.
        QCOMPARE(s.cell(3, 0).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(4, 0).toInteger(), 2);
        // CNPs stay text, leading zeros too; the year of study is written as text.
        QCOMPARE(s.cell(3, 3).type, platform::XlsxCellType::Text);
        QCOMPARE(s.cell(3, 3).text, u"6120123456789"_s);
        QCOMPARE(s.cell(3, 6).text, u"2850101000017"_s);
        QCOMPARE(s.cell(4, 3).text, u"0012"_s);
        QCOMPARE(s.cell(3, 8).type, platform::XlsxCellType::Text);
        QCOMPARE(s.cell(3, 8).text, u"5"_s);
        // The totals are numeric cells even when they arrive as texts: "4" is written as the
        // integer 4.
        QCOMPARE(s.cell(3, 10).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(3, 10).toInteger(), 4);
        QCOMPARE(s.cell(3, 11).toInteger(), 2);
        // "3.5" is not a whole number and "x" is not a number, so both are written as 0 and the
        // cell keeps its integer type.
        QCOMPARE(s.cell(4, 10).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(4, 10).toInteger(), 0);
        QCOMPARE(s.cell(4, 11).toInteger(), 0);
        // The date is turned from year-month-day to day.month.year. "2024-3-1" lacks the leading
        // zeros and is not accepted, so its cell is empty.
        QCOMPARE(s.cell(3, 12).text, u"15.03.2024"_s);
        QVERIFY(s.cell(4, 12).text.isEmpty());
        // An absent value is an empty text cell.
        QVERIFY(s.cell(4, 4).text.isEmpty());
        QCOMPARE(s.cell(5, 0).toInteger(), 3);
        // The column number is passed as the message, so a failure tells which of the eight cells
        // was not empty.
        for (int c = 1; c <= 8; ++c)
            QVERIFY2(s.cell(5, c).text.isEmpty(), qPrintable(QString::number(c)));
        // The month column is a text column, so the number 11 is written as "11".
        QCOMPARE(s.cell(5, 9).text, u"11"_s);
        QCOMPARE(s.cell(5, 10).type, platform::XlsxCellType::Integer);
        QCOMPARE(s.cell(5, 10).toInteger(), 0);
        QCOMPARE(s.cell(5, 11).toInteger(), 0);
        // The time after the date is ignored: "2024-11-02 08:00:00" gives 02.11.2024.
        QCOMPARE(s.cell(5, 12).text, u"02.11.2024"_s);
        // Three top rows and three children make six, so nothing is added below the last child.
        QCOMPARE(s.rows.size(), 6);
    }

    // With no children the workbook is still valid and has its headings in row 2. An integer cell
    // below them would be a child that does not exist.
    void anEmptyMonthHasOnlyTheTopRows()
    {
        const platform::XlsxSheetData s = platform::XlsxReader::fromBytes(isj_admin::anexa2({})).readSheet();
        QCOMPARE(s.cell(2, 0).text, u"Nr. crt"_s);
        QVERIFY(s.rows.size() <= 3);
    }

    void namesTheAnnexFile_data()
    {
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<QJsonValue>("anul");
        QTest::addColumn<QString>("nume");
        QTest::newRow("ordinary") << u"Martie"_s << QJsonValue(2024) << u"ANEXA_2_Martie_2024.xlsx"_s;
        QTest::newRow("diacritics pass") << u"Ianuarie-Februarie ă"_s << QJsonValue(u"2025"_s)
                                         << u"ANEXA_2_Ianuarie-Februarie ă_2025.xlsx"_s;
        QTest::newRow("separators") << u"../x\\y:z"_s << QJsonValue(u"20/24"_s) << u"ANEXA_2_.._x_y_z_20_24.xlsx"_s;
    }
    void namesTheAnnexFile()
    {
        QFETCH(QString, denumire);
        QFETCH(QJsonValue, anul);
        QFETCH(QString, nume);
        QCOMPARE(isj_admin::numeFisierAnexa(QJsonObject{{u"denumire"_s, denumire}, {u"anul"_s, anul}}), nume);
    }

    void theAnnexGoesToDownloadsElseTheTemporaryFolder()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        // The root has to be set before downloadsFolder() is called, since the answer is taken
        // from it and the rest of the test writes there.
        platform::setUserFoldersRootForTests(acasa.path());
        const QString desc = platform::downloadsFolder();
        const QString temp = platform::privateTemporaryFolder();
        // A file where a folder should be: nothing can be written below it.
        const QString blocat = acasa.filePath(u"nu-e-dosar"_s);
        QFile f(blocat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // The first choice is used when it can be written to. The check that it is left empty has
        // to come before the first scrieAnexa(), which puts a file there; it lists hidden files
        // too.
        QCOMPARE(isj_admin::dosarAnexa(desc, temp), QDir::cleanPath(desc));
        // The probe leaves nothing behind.
        QCOMPARE(QDir(desc).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // An empty path and a path that is a file both lead to the temporary folder, without an
        // error.
        QCOMPARE(isj_admin::dosarAnexa(QString(), temp), temp);
        QCOMPARE(isj_admin::dosarAnexa(blocat, temp), temp);

        // A second annex of the same month replaces the first.
        const QString cale = isj_admin::scrieAnexa(desc, u"A.xlsx"_s, "unu");
        // The path from the first call is read afterwards and holds "doi", so the second call
        // wrote to the same file and did not choose another name.
        isj_admin::scrieAnexa(desc, u"A.xlsx"_s, "doi");
        QFile citit(cale);
        QVERIFY(citit.open(QIODevice::ReadOnly));
        QCOMPARE(citit.readAll(), QByteArray("doi"));
        // The message shows the file name without its path, and the number of children given by
        // the caller.
        QCOMPARE(isj_admin::mesajAnexa(cale, 3), u"ANEXA 2 salvată în Descărcări: A.xlsx (3 copii)."_s);
        // In the temporary folder the text names that folder, never "Descărcări".
        const QString inTemp = isj_admin::scrieAnexa(temp, u"A.xlsx"_s, "trei");
        QCOMPARE(isj_admin::mesajAnexa(inTemp, 0),
                 u"ANEXA 2 salvată în "_s + QDir::toNativeSeparators(temp) + u": A.xlsx (0 copii)."_s);
        QVERIFY(QFile::remove(inTemp));
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // Modules read their lock the other way round from account switches: here only the JSON
    // boolean true counts, and 1 or "1" does not.
    void modulesSendTheirIdsBackAsTheyCame()
    {
        const QJsonObject e{{u"id"_s, 3},          {u"anull"_s, u"5"_s},       {u"semestrul"_s, u"2"_s},
                            {u"blocat"_s, u"1"_s}, {u"an_scolar"_s, u"2025-2026"_s}, {u"modul"_s, u"2"_s}};
        // "1" as text is not a lock; locking sends the boolean.
        QVERIFY(!isj_admin::modulBlocat(e));
        QVERIFY(!isj_admin::modulBlocat(QJsonObject{{u"blocat"_s, 1}}));
        QVERIFY(isj_admin::modulBlocat(QJsonObject{{u"blocat"_s, true}}));
        const QJsonObject corp = isj_admin::corpComutareModul(e, true);
        // The ids go back in the type they came in, 3 as a number and "5" as a text. Comparing the
        // whole object also shows that an_scolar and modul are not sent.
        QCOMPARE(corp, (QJsonObject{{u"id"_s, 3}, {u"anull"_s, u"5"_s}, {u"semestrul"_s, u"2"_s}, {u"blocat"_s, true}}));
        // A new module has the id 0 and starts open.
        QCOMPARE(isj_admin::corpModulNou(5, 2),
                 (QJsonObject{{u"id"_s, 0}, {u"anull"_s, 5}, {u"semestrul"_s, 2}, {u"blocat"_s, false}}));
        // The sentence follows the state passed as argument, not the one stored in the module, so
        // the same object gives both texts.
        QCOMPARE(isj_admin::mesajComutareModul(e, true), u"Modulul 2 (2025-2026) e blocat."_s);
        QCOMPARE(isj_admin::mesajComutareModul(e, false), u"Modulul 2 (2025-2026) e deschis."_s);
        QCOMPARE(isj_admin::textStergereModul(e), u"2025-2026, modulul 2."_s);
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included here, after the class it
// describes.
QTEST_MAIN(TstIsjAdminLogic)
#include "tst_isj_admin_logic.moc"
