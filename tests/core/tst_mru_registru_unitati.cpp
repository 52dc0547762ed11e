/*
 * Checks the wording, input reading, search and request bodies behind the unit register. Server
 * answers are written as JSON text and parsed by jsonRegUnit; outgoing bodies go the other way,
 * from ordered pairs through json::obiectOrdonat to bytes that are compared whole. Strictness
 * about JSON types differs from one function to the next: some accept a number sent as text,
 * others demand the exact type, so a change to one reader should not be copied to the rest. The
 * tests share no state.
 */
#include "core/mru/registru_unitati.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

QJsonObject jsonRegUnit(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Bodies are compared as bytes because the key order is part of what is checked; a QJsonObject
// sorts its keys and would lose that order.
QByteArray scrisRegUnit(const json::PerechiOrdonate &corp)
{
    return json::obiectOrdonat(corp);
}

} // namespace

// The unit register's words, questions, searches and bodies.
class TstMruRegistruUnitati : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateLineUsesTheSingularOnlyForOne_data()
    {
        QTest::addColumn<int>("structuri");
        QTest::addColumn<int>("valide");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("linie");
        // The two counts inflect separately: the structure count picks structură or structuri, the
        // valid count validă or valide. The account wording follows the flag, so two structures
        // with none valid still read as activ.
        QTest::newRow("one, valid") << 1 << 1 << true << u"1 structură (1 validă) · contul școlii activ"_s;
        QTest::newRow("two, none valid") << 2 << 0 << true << u"2 structuri (0 valide) · contul școlii activ"_s;
        QTest::newRow("none, invalid unit") << 0 << 0 << false
                                            << u"0 structuri (0 valide) · contul școlii dezactivat"_s;
    }
    void stateLineUsesTheSingularOnlyForOne()
    {
        QFETCH(int, structuri);
        QFETCH(int, valide);
        QFETCH(bool, valida);
        QFETCH(QString, linie);
        QCOMPARE(ru::liniaStare(structuri, valide, valida), linie);
    }

    void invalidationQuestionCountsTheStructuresAndWarnsOfPosts_data()
    {
        QTest::addColumn<int>("structuri");
        QTest::addColumn<int>("catedre");
        QTest::addColumn<QString>("ale");
        QTest::addColumn<QString>("avertisment");
        QTest::newRow("none") << 0 << 0 << u"cele 0 structuri ale ei"_s << QString();
        QTest::newRow("one") << 1 << 0 << u"structura ei"_s << QString();
        QTest::newRow("two, with posts") << 2 << 6 << u"cele 2 structuri ale ei"_s
                                         << u"Atenție: unitatea are 6 catedre în încadrarea anului școlar curent."_s;
    }
    void invalidationQuestionCountsTheStructuresAndWarnsOfPosts()
    {
        QFETCH(int, structuri);
        QFETCH(int, catedre);
        QFETCH(QString, ale);
        QFETCH(QString, avertisment);
        // The first argument is the state to move to, so false asks about invalidating. The fourth
        // is the number of valid structures; it stays 0 here, and the question goes by the total
        // in the third.
        const ru::IntrebareUnitate q = ru::intrebareUnitate(false, u"Școala X"_s, structuri, 0, catedre);
        QCOMPARE(q.titlu, u"Invalidați unitatea?"_s);
        QCOMPARE(q.text, u"„Școala X” se trece ca invalidă împreună cu "_s + ale
                             + u", iar contul școlii nu se mai poate conecta.\n\nNimic nu se șterge: datele și "
                               u"încadrarea rămân, iar unitatea se poate reactiva oricând."_s);
        QCOMPARE(q.buton, u"Invalidează"_s);
        QCOMPARE(q.avertisment, avertisment);
        QVERIFY(q.bifa.isEmpty());
    }

    void reactivationOffersTheCheckBoxOnlyForInvalidStructures()
    {
        const ru::IntrebareUnitate toate = ru::intrebareUnitate(true, u"Școala X"_s, 2, 2, 5);
        QCOMPARE(toate.titlu, u"Reactivați unitatea?"_s);
        QCOMPARE(toate.text, u"„Școala X” redevine validă, iar contul școlii se poate conecta din nou."_s);
        QVERIFY(toate.bifa.isEmpty());
        QVERIFY(toate.avertisment.isEmpty());   // posts matter only when invalidating
        // The box counts the structures that are still invalid, total minus valid: 3 - 1 = 2. With
        // 2 of 2 valid, as above, there is nothing to offer and its text is empty.
        QCOMPARE(ru::intrebareUnitate(true, u"X"_s, 3, 1, 0).bifa, u"Reactivează și structurile invalide (2)"_s);
    }

    void snackBarAddsTheCountOnlyFromOne_data()
    {
        QTest::addColumn<bool>("reactivare");
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<QString>("mesaj");
        // A missing structuri_schimbate reads as 0, and 0 leaves the sentence without a tail. From
        // 1 up the count is added, in brackets after a reactivation and with „împreună cu” after
        // an invalidation.
        QTest::newRow("reactivated, missing") << true << u"{}"_s << u"Unitatea a fost reactivată."_s;
        QTest::newRow("reactivated, 0") << true << u"{\"structuri_schimbate\":0}"_s << u"Unitatea a fost reactivată."_s;
        QTest::newRow("reactivated, 3") << true << u"{\"structuri_schimbate\":3}"_s
                                        << u"Unitatea a fost reactivată (și 3 structuri)."_s;
        QTest::newRow("invalidated, 0") << false << u"{\"structuri_schimbate\":0}"_s
                                        << u"Unitatea a fost trecută ca invalidă."_s;
        QTest::newRow("invalidated, 1") << false << u"{\"structuri_schimbate\":1}"_s
                                        << u"Unitatea a fost trecută ca invalidă, împreună cu 1 structuri."_s;
    }
    void snackBarAddsTheCountOnlyFromOne()
    {
        QFETCH(bool, reactivare);
        QFETCH(QString, raspuns);
        QFETCH(QString, mesaj);
        // The temporary QByteArray lives until the end of the full expression, so the pointer from
        // constData() is good for this call; kept in a variable first, it would dangle.
        QCOMPARE(ru::mesajStare(reactivare, jsonRegUnit(raspuns.toUtf8().constData())), mesaj);
    }

    void creationNeedsTrueAndAPositiveIntegerId_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<bool>("creata");
        QTest::addColumn<int>("id");   // 0: no id
        QTest::newRow("created") << u"{\"creata\":true,\"id_unit_sc\":201}"_s << true << 201;
        // The flag and the id are read independently: the number 1 is not accepted as true, yet
        // the id 201 is still returned.
        QTest::newRow("creata 1 is a plain save") << u"{\"creata\":1,\"id_unit_sc\":201}"_s << false << 201;
        QTest::newRow("id 0") << u"{\"creata\":true,\"id_unit_sc\":0}"_s << true << 0;
        QTest::newRow("negative id") << u"{\"creata\":true,\"id_unit_sc\":-4}"_s << true << 0;
        // The id must be a JSON number, whole and above 0. Digits sent as text are refused here,
        // unlike in idAles and idStructura, which do read them.
        QTest::newRow("id as text") << u"{\"creata\":true,\"id_unit_sc\":\"201\"}"_s << true << 0;
        QTest::newRow("fractional id") << u"{\"creata\":true,\"id_unit_sc\":20.5}"_s << true << 0;
        QTest::newRow("no id") << u"{\"creata\":true}"_s << true << 0;
    }
    void creationNeedsTrueAndAPositiveIntegerId()
    {
        QFETCH(QString, raspuns);
        QFETCH(bool, creata);
        QFETCH(int, id);
        const QJsonObject r = jsonRegUnit(raspuns.toUtf8().constData());
        QCOMPARE(ru::creata(r), creata);
        QCOMPARE(ru::idCreat(r).value_or(0), id);
    }

    void unitBodyKeepsItsOrderTrimsAndSendsIds()
    {
        const QStringList texte{u" Școala Nouă "_s, u"123"_s, u" 456 "_s, u""_s, u"0234"_s, u" a@b.ro "_s, u""_s};
        QCOMPARE(scrisRegUnit(ru::corpUnitate(0, texte, 2, std::nullopt)),
                 QByteArray(R"({"id_unit_sc":0,"UNITATEA_PJ":"Școala Nouă","sirues":"123","siiir":"456",)"
                            R"("adresa":"","telefon":"0234","email":"a@b.ro","www":"","mediul":2,"finantare":null})"));
    }

    void loadedValuesAndFlags()
    {
        const QJsonObject u = jsonRegUnit(R"({"siiir":1261100101,"adresa":"  Str. 1 ","www":null,
                                               "mediul":"2","finantare":"x","valid":"1"})");
        // A code sent as a number must print in full digits; Qt's default format for a double
        // would shorten it to 1.2611e+09.
        QCOMPARE(ru::textIncarcat(u.value(u"siiir"_s)), u"1261100101"_s);
        QCOMPARE(ru::textIncarcat(u.value(u"adresa"_s)), u"Str. 1"_s);
        QCOMPARE(ru::textIncarcat(u.value(u"www"_s)), QString());
        QCOMPARE(ru::idAles(u.value(u"mediul"_s)), std::optional<int>(2));
        QCOMPARE(ru::idAles(u.value(u"finantare"_s)), std::nullopt);
        QCOMPARE(ru::idAles(u.value(u"lipsa"_s)), std::nullopt);
        QVERIFY(ru::validText(u.value(u"valid"_s)));
        QVERIFY(!ru::validText(u.value(u"lipsa"_s)));   // a record without "valid" is invalid
        // The check looks for text, so a boolean true does not count as valid although "1" does.
        QVERIFY(!ru::validText(QJsonValue(true)));
        const QJsonObject numar = jsonRegUnit(R"({"structuri":"3","catedre":2})");
        QCOMPARE(ru::numar(numar, u"structuri"), 3);
        QCOMPARE(ru::numar(numar, u"catedre"), 2);
        QCOMPARE(ru::numar(numar, u"structuri_valide"), 0);
    }

    void structureSearchFoldsAndDropsEmptyWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("ids");
        // Query and fields are folded alike, so scoala finds Școala and tiganesti finds Ţigăneşti.
        // The words may come in any order: "5 nr." matches Școala Nr. 5. A query of blanks leaves
        // no words, so nothing is filtered out.
        QTest::newRow("leading blank, no diacritics") << u" scoala nr"_s << QList<int>{1};
        QTest::newRow("words in any order") << u"5 nr."_s << QList<int>{1};
        QTest::newRow("part of the code") << u"00177"_s << QList<int>{2};
        QTest::newRow("locality") << u"tiganesti"_s << QList<int>{2};
        QTest::newRow("blanks only keep all") << u"   "_s << QList<int>{1, 2, 3};
        QTest::newRow("nothing") << u"liceu"_s << QList<int>{};
    }
    void structureSearchFoldsAndDropsEmptyWords()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, ids);
        // Structure 2 has its code as a number, so the search has to turn it into text before
        // 00177 can be found in 1200177. Structure 3 has neither code nor locality and must still
        // pass a blank query.
        const QList<QJsonObject> structuri{
            jsonRegUnit(R"({"is_structuri":1,"Denumire":"Școala Nr. 5","Cod_siiir":"111","Localitate":"Demo"})"),
            jsonRegUnit(R"({"is_structuri":2,"Denumire":"Grădinița","Cod_siiir":1200177,"Localitate":"Ţigăneşti"})"),
            jsonRegUnit(R"({"is_structuri":3,"Denumire":"Arhiva"})"),
        };
        QList<int> gasite;
        for (const QJsonObject &s : ru::cautaStructuri(structuri, query))
            gasite.append(ru::idStructura(s));
        QCOMPARE(gasite, ids);
    }

    void statusNamesAndUnitValidity()
    {
        const QJsonObject r = jsonRegUnit(R"({"statut":[{"id":1,"nume":"PJ"},{"id":"2","nume":"AR"}]})");
        // Ids are compared as numbers, whichever way either side is sent: 2 finds the entry "2",
        // and "1" finds the entry 1. An unknown or null id gives an empty name.
        QCOMPARE(ru::numeDin(r, QJsonValue(2)), u"AR"_s);
        QCOMPARE(ru::numeDin(r, QJsonValue(u"1"_s)), u"PJ"_s);
        QCOMPARE(ru::numeDin(r, QJsonValue(7)), QString());
        QCOMPARE(ru::numeDin(r, QJsonValue()), QString());
        // A JSON false marks the unit invalid, while 0, the text "false" and a missing key leave
        // it valid. This is the reverse of validText, where a missing value means invalid.
        QVERIFY(!ru::unitateValida(jsonRegUnit(R"({"unitate_valida":false})")));
        QVERIFY(ru::unitateValida(jsonRegUnit(R"({"unitate_valida":0})")));
        QVERIFY(ru::unitateValida(jsonRegUnit(R"({"unitate_valida":"false"})")));
        QVERIFY(ru::unitateValida(QJsonObject{}));
    }

    void structureBodyKeepsItsOrder()
    {
        const QStringList texte{u" 777 "_s, u" Școala Nr. 5 "_s, u"Demo"_s, u""_s, u"Str. A"_s, u"3"_s};
        // The braces give Statut, Mod_functionare, Forma_de_finantare and Forma_de_proprietate in
        // that order; the second is unset and goes out as null. The last argument is written as
        // the number 0, not as a JSON false.
        QCOMPARE(scrisRegUnit(ru::corpStructura(101, 0, texte, {1, std::nullopt, 2, 1}, false)),
                 QByteArray(R"({"id_unit_sc":101,"is_structuri":0,"Cod_siiir":"777","Denumire":"Școala Nr. 5",)"
                            R"("Localitate":"Demo","Localitate_superioara":"","Strada":"Str. A","Numar":"3",)"
                            R"("Statut":1,"Mod_functionare":null,"Forma_de_finantare":2,"Forma_de_proprietate":1,)"
                            R"("valid":0})"));
        QCOMPARE(ru::idStructura(jsonRegUnit(R"({"is_structuri":"12"})")), 12);
        QCOMPARE(ru::idStructura(jsonRegUnit(R"({"is_structuri":"x"})")), 0);
    }

    void accountFieldsCleanTheOldPlaceholders_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("dot") << u"numele"_s << QString();
        // For siruta_unitate and sirues_unitate a zero, as number or as text, is shown as empty.
        // The same 0 is kept in telefon, so the cleaning depends on the key.
        QTest::newRow("SIRUTA 0") << u"siruta_unitate"_s << QString();
        QTest::newRow("SIRUES \"0\"") << u"sirues_unitate"_s << QString();
        QTest::newRow("0 elsewhere stays") << u"telefon"_s << u"0"_s;
        QTest::newRow("null") << u"email"_s << QString();
        QTest::newRow("missing") << u"prenumele"_s << QString();
        QTest::newRow("trimmed") << u"localitate_unitate"_s << u"Demo"_s;
        QTest::newRow("number") << u"userul"_s << u"12345"_s;
    }
    void accountFieldsCleanTheOldPlaceholders()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, asteptat);
        const QJsonObject cont = jsonRegUnit(R"({"numele":".","siruta_unitate":0,"sirues_unitate":"0",
                                                  "telefon":0,"email":null,"localitate_unitate":" Demo ",
                                                  "userul":12345})");
        QCOMPARE(ru::textCont(cont, cheie), asteptat);
    }

    void passwordChecksLookAtTheTrimmedText_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("exista");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("empty, existing account keeps it") << u""_s << true << QString();
        QTest::newRow("blanks, existing account") << u"    "_s << true << QString();
        QTest::newRow("empty, new account") << u""_s << false << u"Câmp obligatoriu"_s;
        QTest::newRow("blanks, new account") << u"     "_s << false << u"Câmp obligatoriu"_s;
        QTest::newRow("three") << u"abc"_s << true << u"Minimum 4 caractere"_s;
        // The length is taken after trimming, so abc between blanks is 3 and fails. A blank inside
        // counts: "ab d" is 4 and passes. When nothing is left after trimming, an existing account
        // passes and a new one gets the required-field error.
        QTest::newRow("three within blanks") << u"  abc  "_s << false << u"Minimum 4 caractere"_s;
        QTest::newRow("four") << u"abcd"_s << true << QString();
        QTest::newRow("four, new account") << u"ab d"_s << false << QString();
    }
    void passwordChecksLookAtTheTrimmedText()
    {
        QFETCH(QString, parola);
        QFETCH(bool, exista);
        QFETCH(QString, eroare);
        QCOMPARE(ru::verificaParola(parola, exista), eroare);
    }

    void accountBodySendsThePasswordAsTyped()
    {
        const QStringList texte{u" dd101 "_s, u"  "_s, u" Pop "_s, u"Ana"_s, u""_s, u""_s, u"Demo"_s, u"1"_s, u"2"_s};
        // The password is the second text and goes out untrimmed, because blanks can be part of
        // it; userul and numele beside it are trimmed.
        QCOMPARE(scrisRegUnit(ru::corpCont(101, texte, false, std::nullopt)),
                 QByteArray(R"({"id_unit_sc":101,"userul":"dd101","parola_noua":"  ","numele":"Pop",)"
                            R"("prenumele":"Ana","telefon":"","email":"","localitate_unitate":"Demo",)"
                            R"("siruta_unitate":"1","sirues_unitate":"2","valid":0,"uat":null})"));
        // endsWith also pins valid and uat as the last two keys, with the flag as 1 and a chosen
        // uat as its number.
        QVERIFY(scrisRegUnit(ru::corpCont(101, texte, true, 3)).endsWith(R"("valid":1,"uat":3})"));
    }
};

// This main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TstMruRegistruUnitati)
#include "tst_mru_registru_unitati.moc"
