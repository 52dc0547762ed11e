/*
 * Qt Test cases that pin down the helpers of the administrare namespace: reading pupil and class
 * rows from JSON, formatting dates, handling the dot markers at the end of a text, and validating
 * what a user typed. Most checks are table driven: a slot ending in _data fills a table, and Qt
 * runs the slot with the matching name once per row, fetching the columns by name. Row data is
 * kept as raw JSON text and goes through obj just before the call, so missing keys and wrongly
 * typed values reach the helpers as they would from a parsed reply. The cases share no state, so
 * their order does not matter.
 */
#include "core/administrare/administrare_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using administrare::Marcaj;
using test_fixture::obj;

// Lets the enum travel through QVariant, which is how addColumn<Marcaj> and QFETCH(Marcaj, ...)
// store and return it. The macro has to stand at namespace scope, outside the test class.
Q_DECLARE_METATYPE(Marcaj)

class TstAdministrareLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Values come as numbers or numeric text; anything else takes the default.
    void pupilRowReading_data()
    {
        // Columns must be declared before the first newRow, and each row streams its values in the
        // same order and with exactly these types. The JSON is wrapped in QByteArray because a
        // bare literal would be streamed as a QString and would not match this column.
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<int>("motiv");   // 0: none
        QTest::addColumn<int>("note");
        QTest::newRow("numbers") << QByteArray(R"({"id_elevi_siiir":7,"status_elev":0,"blocat":1,"motivul_iesirii":2,"nr_note":3})")
                                 << 7 << 0 << true << 2 << 3;
        // The same reading from text: " 3" gives 3, so blanks around the digits are tolerated.
        QTest::newRow("numeric text") << QByteArray(R"({"id_elevi_siiir":"7","status_elev":"1","blocat":"1","motivul_iesirii":"2","nr_note":" 3"})")
                                      << 7 << 1 << true << 2 << 3;
        // The defaults are not all zero: a row without a status reads as 1, which keeps the pupil
        // from being taken for one who has left.
        QTest::newRow("missing") << QByteArray("{}") << 0 << 1 << false << 0 << 0;
        // A JSON true is neither a number nor numeric text, so blocat falls back to false here
        // instead of being taken as set.
        QTest::newRow("not numbers") << QByteArray(R"({"id_elevi_siiir":"x","status_elev":"?","blocat":true,"motivul_iesirii":"","nr_note":"n"})")
                                     << 0 << 1 << false << 0 << 0;
        // 7.5 is not cut down to 7 but rejected, which gives the default id 0. A blocat of 2 reads
        // as false, so a nonzero value is not enough to lock a row, while status 2 is passed
        // through unchanged.
        QTest::newRow("fractions and zero reason") << QByteArray(R"({"id_elevi_siiir":7.5,"status_elev":2,"blocat":2,"motivul_iesirii":0})")
                                                   << 0 << 2 << false << 0 << 0;
    }
    void pupilRowReading()
    {
        QFETCH(QByteArray, rand);
        QFETCH(int, id);
        QFETCH(int, status);
        QFETCH(bool, blocat);
        QFETCH(int, motiv);
        QFETCH(int, note);
        const QJsonObject e = obj(rand.constData());
        QCOMPARE(administrare::idElev(e), id);
        QCOMPARE(administrare::statusElev(e), status);
        // Having left means a status of exactly 0. The default 1 and the 2 from the last row both
        // count as still enrolled.
        QCOMPARE(administrare::esteIesit(e), status == 0);
        QCOMPARE(administrare::blocat(e), blocat);
        // The reason is optional; value_or(0) folds an absent one into 0, which is why the table
        // writes 0 for rows without a reason.
        QCOMPARE(administrare::motivulIesirii(e).value_or(0), motiv);
        QCOMPARE(administrare::nrNote(e), note);
    }

    void classRowReading()
    {
        // The label has two blanks before the bracket, and the count is accepted as text.
        QCOMPARE(administrare::etichetaClasa(obj(R"({"id_clasa":"12","denumire_clasa":"a V-a A","nr_elevi":"27"})")),
                 u"a V-a A  (27 elevi)"_s);
        QCOMPARE(administrare::etichetaClasa(obj(R"({"denumire_clasa":"a VI-a B"})")), u"a VI-a B  (0 elevi)"_s);
        QCOMPARE(administrare::idClasa(obj(R"({"id_clasa":"12"})")).value_or(-1), 12);
        // An unreadable class id gives no value at all, unlike idElev, which falls back to 0. The
        // -1 above could therefore only appear if reading "12" failed.
        QVERIFY(!administrare::idClasa(obj(R"({"id_clasa":"XII"})")));
        // The first figure counts the locked rows, the second the whole list. Here 1 is locked,
        // while "0" and the missing key are not, giving 1 / 3.
        QCOMPARE(administrare::antetBlocaj({obj(R"({"blocat":1})"), obj(R"({"blocat":"0"})"), obj("{}")}), u"1 / 3 blocați"_s);
    }

    void exitLine_data()
    {
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<QString>("linie");
        // The status decides before anything else: an exit date left on an active pupil produces
        // no line.
        QTest::newRow("active") << QByteArray(R"({"status_elev":1,"data_iesirii":"2024-09-15"})") << QString();
        // The time is dropped and the date is turned round, so "2024-09-15 08:00:00" is shown as
        // 15.09.2024.
        QTest::newRow("full") << QByteArray(R"({"status_elev":0,"motiv_iesire_text":"Transfer","data_iesirii":"2024-09-15 08:00:00"})")
                              << u"Ieșit — Transfer (15.09.2024)"_s;
        // A date in another form is shown as it came, so the information is not lost.
        QTest::newRow("other form kept") << QByteArray(R"({"status_elev":"0","data_iesirii":"15/09/2024"})") << u"Ieșit (15/09/2024)"_s;
        // The four-letter text "null" is treated like a missing date; without that it would appear
        // in the brackets.
        QTest::newRow("null text") << QByteArray(R"({"status_elev":0,"data_iesirii":"null"})") << u"Ieșit"_s;
        // An empty reason drops the dash with it, and an empty date drops the brackets.
        QTest::newRow("empty") << QByteArray(R"({"status_elev":0,"motiv_iesire_text":"","data_iesirii":""})") << u"Ieșit"_s;
    }
    void exitLine()
    {
        QFETCH(QByteArray, rand);
        QFETCH(QString, linie);
        QCOMPARE(administrare::liniaIesire(obj(rand.constData())), linie);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QDate stands for "could not be read", matching the value_or(QDate()) in the
        // test below.
        QTest::addColumn<QDate>("data");   // invalid: none
        QTest::addColumn<QString>("afisat");
        QTest::newRow("day") << u"2024-09-01"_s << QDate(2024, 9, 1) << u"01.09.2024"_s;
        QTest::newRow("with time") << u"2024-09-15 08:00:00"_s << QDate(2024, 9, 15) << u"15.09.2024"_s;
        // Month and day need two digits each. Text that fails to parse is displayed unchanged.
        QTest::newRow("short month") << u"2024-9-1"_s << QDate() << u"2024-9-1"_s;
        QTest::newRow("other order") << u"15/09/2024"_s << QDate() << u"15/09/2024"_s;
        // The shape is right, but February has no 30th, so the calendar is checked as well as the
        // pattern.
        QTest::newRow("not a day") << u"2024-02-30"_s << QDate() << u"2024-02-30"_s;
        QTest::newRow("empty") << QString() << QDate() << QString();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, data);
        QFETCH(QString, afisat);
        QCOMPARE(administrare::_ymd(text).value_or(QDate()), data);
        QCOMPARE(administrare::_fmtRoStr(text), afisat);
        // The way back to the server: a parsed date becomes ISO text without its time, so
        // "2024-09-15 08:00:00" returns as "2024-09-15", and an absent date becomes empty text.
        QCOMPARE(administrare::laServer(administrare::_ymd(text)), data.isValid() ? data.toString(Qt::ISODate) : QString());
    }

    void markerFinding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Marcaj>("marcaj");
        QTest::addColumn<QString>("faraMarcaje");
        // Three dots mean Amanat, two adjacent dots Transferat, and two dots with a blank between
        // them Repetent. The stripped text also loses the blank before the marker.
        QTest::newRow("postponed") << u"Absent ..."_s << Marcaj::Amanat << u"Absent"_s;
        // A fourth dot does not change the result, and stripping takes the whole run of dots.
        QTest::newRow("four dots") << u"Absent...."_s << Marcaj::Amanat << u"Absent"_s;
        QTest::newRow("transferred") << u"Plecat .. "_s << Marcaj::Transferat << u"Plecat"_s;
        QTest::newRow("repeating") << u"Corigent . ."_s << Marcaj::Repetent << u"Corigent"_s;
        // The dots are spaced out, so this is neither two nor three adjacent dots: it ends in ".
        // ." and counts as Repetent.
        QTest::newRow("repeating before dots") << u"x. . ."_s << Marcaj::Repetent << u"x"_s;
        // A single full stop is no marker, yet eliminaMarcaje still removes it. The two functions
        // therefore do not agree on what is worth finding and what is worth stripping.
        QTest::newRow("a full stop") << u"Abandon."_s << Marcaj::Niciunul << u"Abandon"_s;
        // A ". ." stands earlier in the text, but the closing ".." decides. Stripping leaves
        // nothing.
        QTest::newRow("only dots") << u". . .."_s << Marcaj::Transferat << QString();
        QTest::newRow("none") << u"Bun la învățătură"_s << Marcaj::Niciunul << u"Bun la învățătură"_s;
        QTest::newRow("empty") << QString() << Marcaj::Niciunul << QString();
    }
    void markerFinding()
    {
        QFETCH(QString, text);
        QFETCH(Marcaj, marcaj);
        QFETCH(QString, faraMarcaje);
        QCOMPARE(administrare::gasesteMarcaj(text), marcaj);
        QCOMPARE(administrare::eliminaMarcaje(text), faraMarcaje);
    }

    // A chip's tap: the markers go, and the chip's own ending comes unless it was the one there.
    void markerChips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Marcaj>("chip");
        QTest::addColumn<QString>("dupa");
        // The full stop has to go before the ending is added, otherwise the result would be
        // "Abandon. ..".
        QTest::newRow("full stop goes") << u"Abandon."_s << Marcaj::Transferat << u"Abandon .."_s;
        QTest::newRow("same chip again") << u"Abandon .."_s << Marcaj::Transferat << u"Abandon"_s;
        QTest::newRow("another chip replaces") << u"Abandon .."_s << Marcaj::Repetent << u"Abandon . ."_s;
        // The old text carried Amanat, so the chip differs and its ending is added. The ending
        // brings its own leading blank, which stays even when no text is left in front of it.
        QTest::newRow("only dots") << u"..."_s << Marcaj::Transferat << u" .."_s;
        QTest::newRow("empty") << QString() << Marcaj::Amanat << u" ..."_s;
    }
    void markerChips()
    {
        QFETCH(QString, text);
        QFETCH(Marcaj, chip);
        QFETCH(QString, dupa);
        QCOMPARE(administrare::comutaMarcaj(text, chip), dupa);
        // Reads the marker back from the result: tapping the chip already present leaves none, and
        // tapping another leaves exactly that one. "Abandon .." tapped with Transferat becomes
        // "Abandon", which has no marker.
        QCOMPARE(administrare::gasesteMarcaj(dupa), administrare::gasesteMarcaj(text) == chip ? Marcaj::Niciunul : chip);
    }

    void notificationLine_data()
    {
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("culoare");
        // A row without the address key gives no line at all, while a key holding only blanks, as
        // in the next row, gives a warning.
        QTest::newRow("no key") << QByteArray("{}") << QString() << QString();
        QTest::newRow("no address") << QByteArray(R"({"email_corespondenta":"  ","primesc_email":1})")
                                    << u"Informări pe email: fără adresă"_s << u"#ef6c00"_s;
        // The address is trimmed before display, and the flag may come as text.
        QTest::newRow("on") << QByteArray(R"({"email_corespondenta":" a@b.ro ","primesc_email":"1"})")
                            << u"Informări pe email: a@b.ro"_s << u"#757575"_s;
        // Switched off shares its colour with the missing address, so only the working state gets
        // the grey one.
        QTest::newRow("off") << QByteArray(R"({"email_corespondenta":"a@b.ro","primesc_email":0})")
                             << u"Informări oprite (a@b.ro)"_s << u"#ef6c00"_s;
    }
    void notificationLine()
    {
        QFETCH(QByteArray, rand);
        QFETCH(QString, text);
        QFETCH(QString, culoare);
        const auto informare = administrare::_informari(obj(rand.constData()));
        // An empty expected text stands for no value. This comparison comes first so that the
        // block below reads the optional only when it holds something.
        QCOMPARE(informare.has_value(), !text.isEmpty());
        if (informare) {
            QCOMPARE(informare->text, text);
            // QColor::name() returns lowercase "#rrggbb", so the expected colours must be written
            // that way.
            QCOMPARE(informare->culoare.name(), culoare);
        }
    }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("valida");
        QTest::newRow("plain") << u"parinte@demo.ro"_s << true;
        // Only one address is accepted, so a list is refused whichever separator joins it.
        QTest::newRow("two by comma") << u"a@b.ro,c@d.ro"_s << false;
        QTest::newRow("two by semicolon") << u"a@b.ro;c@d.ro"_s << false;
        QTest::newRow("blank inside") << u"a b@c.ro"_s << false;
        QTest::newRow("second at-sign") << u"a@b@c.ro"_s << false;
        QTest::newRow("no dot after") << u"a@b"_s << false;
    }
    void emailPattern()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, valida);
        QCOMPARE(administrare::emailValid(adresa), valida);
    }

    // Each save stops at its first failed check, in this order.
    void checkOrder()
    {
        const QString lipsa = u"Completați CNP, numele și primul prenume."_s;
        // Two things are wrong here, a CNP of two digits and a blank name. The missing-field
        // message wins, so required fields are checked before the length.
        QCOMPARE(administrare::verificaIdentitate(u"12"_s, u"  "_s, u"Ana"_s).value_or(QString()), lipsa);
        QCOMPARE(administrare::verificaIdentitate(u"   "_s, u"Pop"_s, u"Ana"_s).value_or(QString()), lipsa);
        QCOMPARE(administrare::verificaIdentitate(u"609031504789"_s, u"Pop"_s, u"Ana"_s).value_or(QString()), u"CNP nu are exact 13 cifre"_s);
        // Twelve digits and a letter make 13 characters, so this passes the length check and fails
        // only on the digits.
        QCOMPARE(administrare::verificaIdentitate(u"609031504789A"_s, u"Pop"_s, u"Ana"_s).value_or(QString()),
                 u"CNP conține caractere ne-numerice"_s);
        // Blanks around the CNP are not counted, which leaves exactly 13 digits.
        QVERIFY(!administrare::verificaIdentitate(u" 6090315047891 "_s, u"Pop"_s, u"Ana"_s));
        // The address is checked only after the identity.
        QCOMPARE(administrare::verificaDatePersonale(u""_s, u"Pop"_s, u"Ana"_s, u"a,b"_s).value_or(QString()), lipsa);
        QVERIFY(administrare::verificaDatePersonale(u"6090315047891"_s, u"Pop"_s, u"Ana"_s, u"a@b.ro;c@d.ro"_s)
                    ->startsWith(u"Adresa pentru informări nu este validă (o singură adresă, ex. "_s));
        // The address is optional: blank text passes instead of being checked as an address.
        QVERIFY(!administrare::verificaDatePersonale(u"6090315047891"_s, u"Pop"_s, u"Ana"_s, u"  "_s));
        QCOMPARE(administrare::verificaIesire(std::nullopt).value_or(QString()), u"Alegeți motivul ieșirii."_s);
        // A reason of 0 is treated as no choice, the same as an empty optional.
        QCOMPARE(administrare::verificaIesire(0).value_or(QString()), u"Alegeți motivul ieșirii."_s);
        QVERIFY(!administrare::verificaIesire(3));
    }

    void ownPasswordChecks_data()
    {
        QTest::addColumn<QString>("actuala");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("confirmare");
        QTest::addColumn<QString>("eroare");
        // The new password is also too short and unconfirmed, but the missing current one is
        // reported first.
        QTest::newRow("no current, first") << QString() << u"ab"_s << u"x"_s << u"Introduceți parola actuală."_s;
        // Three characters and a different confirmation: the length is reported before the
        // mismatch.
        QTest::newRow("short before mismatch") << u"v"_s << u"abc"_s << u"xyz"_s << u"Parola nouă: minim 4 caractere."_s;
        QTest::newRow("mismatch") << u"v"_s << u"abcd"_s << u"abce"_s << u"Parolele nu coincid."_s;
        QTest::newRow("four is enough") << u"v"_s << u"abcd"_s << u"abcd"_s << QString();
        // Nothing is trimmed: a single blank counts as a current password, and "a  b" reaches the
        // minimum of 4 only with its two inner blanks.
        QTest::newRow("blanks count") << u" "_s << u"a  b"_s << u"a  b"_s << QString();
    }
    void ownPasswordChecks()
    {
        QFETCH(QString, actuala);
        QFETCH(QString, noua);
        QFETCH(QString, confirmare);
        QFETCH(QString, eroare);
        QCOMPARE(administrare::verificaParolaNoua(actuala, noua, confirmare).value_or(QString()), eroare);
    }

    void defaultPassword_data()
    {
        QTest::addColumn<QVariant>("valoare");
        QTest::addColumn<QString>("parola");
        // An invalid QVariant stands for a setting that is absent and gives the fallback.
        QTest::newRow("missing") << QVariant() << u"9898"_s;
        QTest::newRow("set") << QVariant(u"1234"_s) << u"1234"_s;
        // A number is converted to text first, so the setting may be stored either way.
        QTest::newRow("number") << QVariant(4321) << u"4321"_s;
        QTest::newRow("too long") << QVariant(u"12345"_s) << u"9898"_s;
        QTest::newRow("letters") << QVariant(u"12a4"_s) << u"9898"_s;
        // The value is not trimmed, so the leading blank makes it unacceptable and the fallback is
        // used.
        QTest::newRow("blank around") << QVariant(u" 1234"_s) << u"9898"_s;
    }
    void defaultPassword()
    {
        QFETCH(QVariant, valoare);
        QFETCH(QString, parola);
        QCOMPARE(administrare::parolaImplicita(valoare), parola);
    }

    void localLabels()
    {
        QCOMPARE(administrare::etichetaLocala(Veridan3Mod::catalog), u"Administrare catalog"_s);
        QCOMPARE(administrare::etichetaLocala(Veridan3Mod::biblioteca), u"Bibliotecă"_s);
        QCOMPARE(administrare::etichetaLocala(Veridan3Mod::cantina), u"Administrator cantină"_s);
        QCOMPARE(administrare::etichetaLocala(Veridan3Mod::isjAdmin), u"Secretariat"_s);
    }
};

// Runs with a QCoreApplication only. QColor is a plain value type, so the colour checks need no
// display. The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAdministrareLogic)
#include "tst_administrare_logic.moc"
