/*
 * Pins down the canteen's rules for settings, invoice series, products, receipts and cash register
 * rows by calling the functions of cantina and CantinaValidators directly. Two directions are
 * covered: stored JSON turned into the texts a dialog or list shows, and typed texts turned into
 * the JSON body to send. Table columns hold JSON as text, which the slots parse with obj(); bodies
 * are compared whole through jsonCasa(). Records are read leniently, with numbers often arriving
 * as text, while the bodies have fixed types. Apart from the invoice fill rule, whose steps build
 * on one another, the checks are independent.
 */
#include "core/cantina/cantina_casa_logic.h"
#include "core/cantina/cantina_setari_logic.h"
#include "core/cantina/cantina_validators.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// A body as compact JSON text, keys sorted, so that a number sent as text shows.
QString jsonCasa(const QJsonObject &o)
{
    // Comparing the text of the whole object also makes an unexpected or absent key fail, which
    // checks on single values would let through.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// The issuer's settings, series and products for sale, and the cash desk's rules, without a window.
class TstCantinaCasaLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The messages also fix the order of the checks: format first, then length, then the check
    // digits. The hyphenated RO account is 29 characters long and "RO49" only 4, yet both get the
    // format message, not the one about length.
    void ibanChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mesaj");   // empty: valid
        QTest::newRow("empty is optional") << u""_s << QString();
        QTest::newRow("blanks only") << u"   "_s << QString();
        QTest::newRow("the published RO example") << u"RO49AAAA1B31007593840000"_s << QString();
        QTest::newRow("in groups, small letters") << u" ro49 aaaa 1b31\t0075 9384 0000 "_s << QString();
        // Text pasted from a document can hold U+00A0, U+2009 or U+202F where a plain blank is
        // expected. Removing only ordinary blanks would turn this valid account into a format
        // error.
        QTest::newRow("pasted with no-break and thin spaces")
            << u"RO49\u00A0AAAA\u20091B31\u202F0075\u00A09384\u20090000"_s << QString();
        // Format and length are right here, so only the check digits can refuse it.
        QTest::newRow("last digit changed") << u"RO49AAAA1B31007593840001"_s
                                            << u"IBAN invalid (cifra de control nu corespunde)."_s;
        QTest::newRow("23 characters, RO") << u"RO49AAAA1B3100759384000"_s
                                           << u"IBAN RO trebuie să aibă 24 de caractere (are 23)."_s;
        // The general length limits, from both sides: 14 characters are too few and 35 (4 + 31)
        // too many. An RO account has its own exact length and a message that gives the count
        // found.
        QTest::newRow("14 characters") << u"DE89370400440"_s + u"5"_s << u"IBAN: lungime invalidă."_s;
        QTest::newRow("35 characters") << u"DE89"_s + QString(31, u'1') << u"IBAN: lungime invalidă."_s;
        QTest::newRow("a foreign IBAN") << u"DE89 3704 0044 0532 0130 00"_s << QString();
        // This one has the right 24 characters, so it reaches the format message only because
        // letters stand where the two check digits belong.
        QTest::newRow("letters in the check digits") << u"ROAAAAAA1B31007593840000"_s << u"IBAN invalid (format)."_s;
        QTest::newRow("a sign inside") << u"RO49-AAAA-1B31-0075-9384-0000"_s << u"IBAN invalid (format)."_s;
        QTest::newRow("country code only") << u"RO49"_s << u"IBAN invalid (format)."_s;
        QTest::newRow("a Treasury account") << u"ro94 trez 7005 0690 0001 2345"_s << QString();
    }
    void ibanChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, mesaj);
        // iban() returns no value for valid input. value_or() turns that into an empty text, so
        // one column can hold both the valid rows and the expected messages.
        QCOMPARE(CantinaValidators::iban(text).value_or(QString()), mesaj);
    }

    void treasuryIsFoundWhateverTheCheckDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trezorerie");
        // Once the blanks are gone this is only 12 characters, too short for iban() to accept.
        // Recognising a Treasury account therefore must not wait for a complete, valid IBAN.
        QTest::newRow("TREZ with spaces, small letters") << u"ro12 tr ez 7005"_s << true;
        QTest::newRow("a bank account") << u"RO49AAAA1B31007593840000"_s << false;
        QTest::newRow("TREZ split by a no-break space") << u"RO12TR\u00A0EZ7005"_s << true;
        QTest::newRow("empty") << QString() << false;
    }
    void treasuryIsFoundWhateverTheCheckDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, trezorerie);
        QCOMPARE(CantinaValidators::esteTrezorerie(text), trezorerie);
    }

    // What a document's figure refuses: a word mixing digits and letters only; an empty text,
    // a word, a decimal or a day pass (the form reads them as it reads them).
    void typedFigureChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");   // empty: taken
        QTest::newRow("comma") << u"2,5"_s << QString();
        QTest::newRow("point, blanks around") << u" 12.50 "_s << QString();
        QTest::newRow("negative") << u"-3"_s << QString();
        QTest::newRow("empty") << u""_s << QString();
        QTest::newRow("a word") << u"abc"_s << QString();
        // No letters are mixed in, so this passes although it is not a number. cifra() looks for
        // slips of the keyboard and does not promise that the text can be converted.
        QTest::newRow("two commas") << u"1,2,3"_s << QString();
        QTest::newRow("a letter after") << u"15x"_s << u"„15x” pare un număr tastat greșit."_s;
        // The message quotes the text without its outer blanks: " 1O " comes back as „1O”.
        QTest::newRow("letter O for zero, blanks") << u" 1O "_s << u"„1O” pare un număr tastat greșit."_s;
        QTest::newRow("a decimal with a letter") << u"9,5x"_s << u"„9,5x” pare un număr tastat greșit."_s;
    }
    void typedFigureChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(CantinaValidators::cifra(text), motiv);
    }

    // Every key goes, trimmed, as text; the rate too; values shown as they came.
    void settingsBodyAndFields()
    {
        // Only three fields are filled in, yet the body has eight keys: a field absent from the
        // map, such as furnizor_oras, goes as empty text instead of being left out. The bank name
        // is not read from the map but passed as a separate argument.
        QHash<QString, QString> campuri{{u"furnizor_denumire"_s, u" Cantina "_s},
                                        {u"furnizor_iban"_s, u" ro49 aaaa 1b31 0075 9384 0000 "_s},
                                        {u"tva_implicit"_s, u""_s}};
        const QJsonObject corp = cantina::corpSetari(campuri, u" Banca Demo "_s);
        QCOMPARE(corp.size(), 8);
        QCOMPARE(corp.value(u"furnizor_denumire"_s), QJsonValue(u"Cantina"_s));
        // Only the outer blanks go; the grouping and the small letters stay, so the stored IBAN
        // may still need normalising before it is compared.
        QCOMPARE(corp.value(u"furnizor_iban"_s), QJsonValue(u"ro49 aaaa 1b31 0075 9384 0000"_s));   // as typed
        QCOMPARE(corp.value(u"tva_implicit"_s), QJsonValue(u""_s));
        QCOMPARE(corp.value(u"furnizor_oras"_s), QJsonValue(u""_s));
        QCOMPARE(corp.value(u"furnizor_banca"_s), QJsonValue(u"Banca Demo"_s));
        const QJsonObject setari = obj(R"({"tva_implicit":21.5,"furnizor_cui":12345})");
        // Settings may come back as JSON numbers. A plain toString() on such a value would give an
        // empty text, so the number has to be formatted; an absent key does give an empty text.
        QCOMPARE(cantina::textSetare(setari, u"tva_implicit"_s), u"21.5"_s);
        QCOMPARE(cantina::textSetare(setari, u"furnizor_cui"_s), u"12345"_s);
        QCOMPARE(cantina::textSetare(setari, u"furnizor_iban"_s), QString());
    }

    void seriesDialogBody_data()
    {
        QTest::addColumn<QString>("serie");   // the record edited; empty for a new one
        QTest::addColumn<QString>("litere");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<bool>("activ");
        QTest::addColumn<QString>("corp");
        QTest::newRow("new, empty number gives 1") << QString() << u" B "_s << u""_s << true
                                                   << uR"({"activ":true,"next_nr":1,"serie":"B"})"_s;
        // "12a" is not read as 12 up to the letter: text that is not wholly a number falls back to
        // 1, the same as an empty field.
        QTest::newRow("not a number gives 1") << QString() << u"B"_s << u"12a"_s << true
                                              << uR"({"activ":true,"next_nr":1,"serie":"B"})"_s;
        // The stored id "4" is text but goes out as the number 4, and the typed 9 replaces the
        // stored 7. The id key appears only when a record is being edited.
        QTest::newRow("edited, turned off") << uR"({"id_serie":"4","serie":"B","next_nr":7,"activ":1})"_s << u"B"_s
                                            << u" 9 "_s << false
                                            << uR"({"activ":false,"id_serie":4,"next_nr":9,"serie":"B"})"_s;
    }
    void seriesDialogBody()
    {
        QFETCH(QString, serie);
        QFETCH(QString, litere);
        QFETCH(QString, numar);
        QFETCH(bool, activ);
        QFETCH(QString, corp);
        // The array made by toUtf8() lives until the end of the full expression, so the pointer
        // stays valid while obj() parses it. Keeping the pointer in a variable for a later
        // statement would leave it dangling.
        const std::optional<QJsonObject> record = serie.isEmpty() ? std::nullopt : std::optional(obj(serie.toUtf8().constData()));
        QCOMPARE(jsonCasa(cantina::corpSerie(record, litere, numar, activ)), corp);
    }

    void seriesCards()
    {
        // Unlike ids, this flag is read strictly: the number 1 counts as active and the text "1"
        // does not.
        QVERIFY(cantina::serieActiva(obj(R"({"activ":1})")));
        QVERIFY(!cantina::serieActiva(obj(R"({"activ":"1"})")));
        QCOMPARE(cantina::subtitluSerie(obj(R"({"next_nr":41,"activ":0})")), u"Următorul număr: 41 · inactivă"_s);
        QCOMPARE(cantina::subtitluSerie(obj(R"({"next_nr":3,"activ":1})")), u"Următorul număr: 3"_s);
    }

    // Only the number 1 and true lock a product. The text "1" and the number 2 leave it open, so
    // replacing the test with a general conversion to bool or int would change which products are
    // locked.
    void productLock_data()
    {
        QTest::addColumn<QString>("produs");
        QTest::addColumn<bool>("blocat");
        QTest::newRow("1") << uR"({"facturat":1})"_s << true;
        QTest::newRow("true") << uR"({"facturat":true})"_s << true;
        QTest::newRow("0") << uR"({"facturat":0})"_s << false;
        QTest::newRow("false") << uR"({"facturat":false})"_s << false;
        QTest::newRow("text 1") << uR"({"facturat":"1"})"_s << false;
        QTest::newRow("2") << uR"({"facturat":2})"_s << false;
        QTest::newRow("absent") << uR"({})"_s << false;
    }
    void productLock()
    {
        QFETCH(QString, produs);
        QFETCH(bool, blocat);
        QCOMPARE(cantina::_facturat(obj(produs.toUtf8().constData())), blocat);
    }

    void productBodiesAndTexts_data()
    {
        QTest::addColumn<QString>("produs");   // edited record; empty for a new product
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("corp");
        // An empty rate means the default of 21, whereas a typed 0 in the next row is a real rate
        // and must survive. Testing the converted number instead of the text would merge the two
        // cases.
        QTest::newRow("comma price, empty rate gives 21")
            << QString() << QStringList{u" Ceai "_s, u" buc "_s, u"12,5"_s, u""_s}
            << uR"({"cota_tva":21,"denumire":"Ceai","pret":12.5,"um":"buc"})"_s;
        // An unreadable price becomes 0 without any error from corpProdus(), so refusing it has to
        // happen before the body is built.
        QTest::newRow("unreadable price gives 0, rate 0 stays 0")
            << QString() << QStringList{u"Ceai"_s, u""_s, u"abc"_s, u"0"_s}
            << uR"({"cota_tva":0,"denumire":"Ceai","pret":0,"um":""})"_s;
        QTest::newRow("edited keeps its id") << uR"({"id_produs":5,"denumire":"Gustare"})"_s
                                             << QStringList{u"Gustare"_s, u"buc"_s, u"4"_s, u"9,5"_s}
                                             << uR"({"cota_tva":9.5,"denumire":"Gustare","id_produs":5,"pret":4,"um":"buc"})"_s;
    }
    void productBodiesAndTexts()
    {
        QFETCH(QString, produs);
        QFETCH(QStringList, texte);
        QFETCH(QString, corp);
        const std::optional<QJsonObject> record = produs.isEmpty() ? std::nullopt : std::optional(obj(produs.toUtf8().constData()));
        QCOMPARE(jsonCasa(cantina::corpProdus(record, texte.at(0), texte.at(1), texte.at(2), texte.at(3))), corp);
    }

    void productRowsAndDialogTexts()
    {
        QCOMPARE(cantina::subtitluProdus(obj(R"({"pret":"x","cota_tva":9})")), u"0.00 RON · TVA 9%"_s);
        // The price always has two decimals, while the rate is shown without padding: 9 stays "9%"
        // and the text "9.5" gives "9.5%". Without a unit, the " / " before it goes too.
        QCOMPARE(cantina::subtitluProdus(obj(R"({"pret":12.5,"um":"porție","cota_tva":"9.5"})")),
                 u"12.50 RON / porție · TVA 9.5%"_s);
        QCOMPARE(cantina::texteProdus(std::nullopt), (QStringList{u""_s, u""_s, u""_s, u"21"_s}));
        // A record without cota_tva opens with 21, like a new product, but a stored 0 opens as 0.
        // If 0 were taken for absent, opening and saving a product would silently change its rate.
        QCOMPARE(cantina::texteProdus(obj(R"({"denumire":"Masă","pret":12.5})")),
                 (QStringList{u"Masă"_s, u""_s, u"12.5"_s, u"21"_s}));
        QCOMPARE(cantina::texteProdus(obj(R"({"denumire":"Masă","um":"porție","pret":12.5,"cota_tva":0})")),
                 (QStringList{u"Masă"_s, u"porție"_s, u"12.5"_s, u"0"_s}));
    }

    void receiptRows_data()
    {
        QTest::addColumn<QString>("incasare");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        // For cash the brackets hold the receipt's series and number, and the "OP 1" in doc_extern
        // is not shown. For a bank payment they hold doc_extern.
        QTest::newRow("cash with its receipt and invoice")
            << uR"({"suma":"272.5","canal":"numerar","data":"2026-11-05","chitanta_serie":"CH","chitanta_nr":1,
                    "client_denumire":"Ionescu","f_serie":"CANT","f_numar":1,"doc_extern":"OP 1"})"_s
            << u"272.50 RON · Ionescu"_s << u"2026-11-05 · Numerar (CH 1) · fact. CANT 1"_s;
        QTest::newRow("bank with its document, no payer")
            << uR"({"suma":100,"canal":"banca","data":"2026-12-03","doc_extern":"OP 418"})"_s << u"100.00 RON · —"_s
            << u"2026-12-03 · Bancă (OP 418)"_s;
        // Both optional parts vanish whole: no receipt number means no brackets, and a series
        // without an invoice number means no "fact." part, so no half-empty label is shown.
        QTest::newRow("cash without a number, invoice half named")
            << uR"({"suma":5,"canal":"numerar","data":"2026-12-04","f_serie":"CANT"})"_s << u"5.00 RON · —"_s
            << u"2026-12-04 · Numerar"_s;
        // In this list an unknown channel reads as bank, while stareIncasare() opens the same
        // "card" record as cash. A new channel would have to be added in both places.
        QTest::newRow("any other channel is a bank") << uR"({"suma":1,"canal":"card","data":"d"})"_s << u"1.00 RON · —"_s
                                                     << u"d · Bancă"_s;
    }
    void receiptRows()
    {
        QFETCH(QString, incasare);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        const QJsonObject i = obj(incasare.toUtf8().constData());
        QCOMPARE(cantina::titluIncasare(i), titlu);
        QCOMPARE(cantina::subtitluIncasare(i), subtitlu);
    }

    // The fill rule: an empty amount takes the rest as written; a typed one stays; a payer
    // name stays when the invoice has none; the payer id follows the invoice.
    void invoiceFillRule()
    {
        cantina::StareIncasare s = cantina::stareIncasare(std::nullopt);
        QCOMPARE(s.canal, u"numerar"_s);
        // The payer set here is the state left by an earlier choice; it shows what a newly chosen
        // invoice replaces and what it leaves alone.
        s.idClient = 7;
        s.numeClient = u"Cel dinainte"_s;
        QString suma;
        // With no id_client in the invoice the old payer id 7 is cleared, as it could belong to
        // somebody else, while the name stays. The amount comes from rest, 40.00, not from the
        // total of 334, and keeps its two decimals because the text is copied as it is.
        cantina::aplicaFactura(s, suma, obj(R"({"id_factura":"2","serie":"CANT","numar":2,"rest":"40.00","total":334})"));
        QCOMPARE(suma, u"40.00"_s);
        QCOMPARE(s.idFactura, 2);
        QCOMPARE(s.etichetaFactura, u"CANT 2"_s);
        QCOMPARE(s.idClient, std::nullopt);
        QCOMPARE(s.numeClient, u"Cel dinainte"_s);

        suma = u"12"_s;
        // The typed 12 wins over the rest of 9, but the payer's id and name are both replaced,
        // since this invoice has them. Without a series the label is the number alone.
        cantina::aplicaFactura(s, suma, obj(R"({"id_factura":1,"numar":5,"id_client":3,"client_denumire":"Demo SRL","rest":9})"));
        QCOMPARE(suma, u"12"_s);
        QCOMPARE(s.etichetaFactura, u"5"_s);
        QCOMPARE(s.idClient, 3);
        QCOMPARE(s.numeClient, u"Demo SRL"_s);

        // A single blank counts as an empty amount, so it is filled in.
        suma = u" "_s;
        cantina::aplicaFactura(s, suma, obj(R"({"id_factura":1,"total":334})"));
        QCOMPARE(suma, u"334"_s);   // no rest: the total

        // Unlinking clears the invoice's id and label only; the payer's name taken from it
        // remains.
        cantina::dezleagaFactura(s);
        QCOMPARE(s.idFactura, std::nullopt);
        QVERIFY(s.etichetaFactura.isEmpty());
        QCOMPARE(s.numeClient, u"Demo SRL"_s);
    }

    void receiptOpensFromItsRecord()
    {
        const QJsonObject r = obj(R"({"id_incasare":4,"suma":"12.5","canal":"banca","id_client":"3","id_factura":2,
                                      "client_denumire":"Demo","f_serie":"CANT","f_numar":2,"doc_extern":"OP 1"})");
        const cantina::StareIncasare s = cantina::stareIncasare(r);
        QCOMPARE(s.canal, u"banca"_s);
        QCOMPARE(s.idClient, 3);
        QCOMPARE(s.etichetaFactura, u"CANT 2"_s);
        // Today's date is passed in instead of being read from the clock, which keeps the result
        // the same on any day.
        const cantina::TexteIncasare t = cantina::texteIncasare(r, u"2026-12-16"_s);
        QCOMPARE(t.suma, u"12.5"_s);
        QCOMPARE(t.data, u"2026-12-16"_s);   // none stored: today
        QCOMPARE(cantina::texteIncasare(std::nullopt, u"2026-12-16"_s).data, u"2026-12-16"_s);
        // Dialog state falls back to cash for a channel it does not know.
        QCOMPARE(cantina::stareIncasare(obj(R"({"canal":"card"})")).canal, u"numerar"_s);
    }

    void receiptBody_data()
    {
        QTest::addColumn<QString>("incasare");
        QTest::addColumn<QString>("canal");
        QTest::addColumn<QString>("suma");
        QTest::addColumn<QString>("corp");
        // doc_extern goes out even though the channel is cash, so text typed before switching the
        // channel is not lost. A new receipt has no id_incasare key.
        QTest::newRow("new cash keeps the typed bank document")
            << QString() << u"numerar"_s << u"12,5"_s
            << uR"({"canal":"numerar","data":"2026-12-16","doc_extern":"OP 9","id_client":3,"id_factura":2,"observatii":"x","suma":12.5})"_s;
        QTest::newRow("stored bank receipt keeps its id")
            << uR"({"id_incasare":4})"_s << u"banca"_s << u"40.00"_s
            << uR"({"canal":"banca","data":"2026-12-16","doc_extern":"OP 9","id_client":3,"id_factura":2,"id_incasare":4,"observatii":"x","suma":40})"_s;
    }
    void receiptBody()
    {
        QFETCH(QString, incasare);
        QFETCH(QString, canal);
        QFETCH(QString, suma);
        QFETCH(QString, corp);
        const std::optional<QJsonObject> record = incasare.isEmpty() ? std::nullopt
                                                                     : std::optional(obj(incasare.toUtf8().constData()));
        cantina::StareIncasare s;
        s.canal = canal;
        s.idClient = 3;
        s.idFactura = 2;
        // The fields go in the order amount, date, bank document, remarks. The outer blanks and
        // the line break are there to be trimmed, so the expected body has none of them.
        const cantina::TexteIncasare t{suma, u" 2026-12-16 "_s, u" OP 9 "_s, u" x\n"_s};
        QCOMPARE(jsonCasa(cantina::corpIncasare(record, s, t)), corp);
        // Without a payer or an invoice, neither key goes.
        s.idClient.reset();
        s.idFactura.reset();
        const QJsonObject faraLegaturi = cantina::corpIncasare(record, s, t);
        // An unset link must leave its key out altogether; sending null or 0 would not be the same
        // body.
        QVERIFY(!faraLegaturi.contains(u"id_client"_s));
        QVERIFY(!faraLegaturi.contains(u"id_factura"_s));
    }

    void positiveAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pozitiva");
        QTest::newRow("12,5") << u"12,5"_s << true;
        // The amount is compared as it was typed, so 0.005 is positive although it is less than
        // the smallest coin.
        QTest::newRow("half a ban") << u"0.005"_s << true;
        QTest::newRow("0") << u"0"_s << false;
        QTest::newRow("-3") << u"-3"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("letters") << u"doisprezece"_s << false;
    }
    void positiveAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, pozitiva);
        // A default Zecimal serves as zero, and the comparison is strict. Text that cannot be read
        // is not above zero either, so one test refuses empty, wrong, zero and negative amounts.
        QCOMPARE(cantina::sumaIncasare(text) > Zecimal(), pozitiva);
    }

    void savedMessage()
    {
        QCOMPARE(cantina::mesajIncasareSalvata(obj(R"({"id_incasare":5})")), u"Încasare salvată."_s);
        QCOMPARE(cantina::mesajIncasareSalvata(obj(R"({"chitanta_serie":"CH","chitanta_nr":3})")),
                 u"Încasare salvată. Chitanță CH 3."_s);
    }

    void pickerMarks_data()
    {
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<bool>("partiala");
        // Collected amounts below what two decimals can show are ignored: 0.004 would print as
        // 0.00, so neither the text nor the mark appears. The rest, 333.996, is rounded to 334.00
        // for display.
        QTest::newRow("0.004 collected: nothing shown")
            << uR"({"data_factura":"2026-12-01","total":334,"incasat":0.004,"rest":"333.996"})"_s
            << u"2026-12-01 · total 334.00 RON"_s << u"Rest: 334.00"_s << false;
        QTest::newRow("0.01 collected: shown, deep orange")
            << uR"({"data_factura":"2026-12-01","total":"334","incasat":"0.01","rest":333.99})"_s
            << u"2026-12-01 · total 334.00 RON · încasat 0.01"_s << u"Rest: 333.99"_s << true;
        QTest::newRow("nothing readable") << uR"({"total":"x"})"_s << u"— · total 0.00 RON"_s << u"Rest: 0.00"_s << false;
    }
    void pickerMarks()
    {
        QFETCH(QString, factura);
        QFETCH(QString, subtitlu);
        QFETCH(QString, rest);
        QFETCH(bool, partiala);
        const cantina::RandFacturaPicker r = cantina::randFacturaPicker(obj(factura.toUtf8().constData()));
        QCOMPARE(r.subtitlu, subtitlu);
        QCOMPARE(r.rest, rest);
        QCOMPARE(r.partiala, partiala);
        QCOMPARE(cantina::randFacturaPicker(obj(R"({"serie":"CANT","numar":2,"client_denumire":"Demo"})")).titlu,
                 u"CANT 2 · Demo"_s);
        QCOMPARE(cantina::randFacturaPicker(obj(R"({"numar":2})")).titlu, u"2 · —"_s);
    }

    void summaryOfAnEmptyRegister()
    {
        const QList<cantina::LinieSumar> linii = cantina::liniiSumar(QJsonObject());
        QCOMPARE(linii.size(), 4);
        QStringList etichete;
        for (const cantina::LinieSumar &l : linii) {
            etichete.append(l.eticheta);
            QCOMPARE(l.suma, u"0.00 RON"_s);
            // Bold must match the label in both directions, so the closing balance is bold and the
            // other three lines are not.
            QCOMPARE(l.bold, l.eticheta == u"Sold final");
        }
        QCOMPARE(etichete, (QStringList{u"Sold inițial"_s, u"Total încasări (+)"_s, u"Total plăți (−)"_s, u"Sold final"_s}));
        // Shown as the server sends them, never recomputed.
        const QList<cantina::LinieSumar> date = cantina::liniiSumar(
            obj(R"({"sold_initial":"10","total_incasari":5,"total_plati":"x","sold_final":99.999})"));
        QCOMPARE(date.at(0).suma, u"10.00 RON"_s);
        QCOMPARE(date.at(2).suma, u"0.00 RON"_s);
        // Adding up the figures sent would give 10 + 5 = 15, yet the line shows the received
        // 99.999, rounded to 100.00.
        QCOMPARE(date.at(3).suma, u"100.00 RON"_s);
    }

    void movementSignsAndBlanks_data()
    {
        QTest::addColumn<QString>("miscare");
        QTest::addColumn<bool>("incasare");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("sold");
        QTest::newRow("receipt") << uR"({"tip":"incasare","suma":"272.5","data":"2026-11-05","document":"CH 1",
                                        "descriere":"Încasare","sold":272.5})"_s
                                 << true << u"+272.50 RON · CH 1"_s << u"2026-11-05 · Încasare"_s << u"272.50"_s;
        // The sign in the title comes from tip, not from the amount, and is the typographic minus
        // (U+2212). A negative balance keeps the ordinary hyphen of a formatted number, so the two
        // texts use different characters.
        QTest::newRow("payout, minus sign") << uR"({"tip":"plata","suma":45.5,"data":"2026-11-20","document":"DP 1","sold":-1})"_s
                                            << false << u"−45.50 RON · DP 1"_s << u"2026-11-20"_s << u"-1.00"_s;
        QTest::newRow("any other kind is a payment") << uR"({"tip":"altceva","suma":1})"_s << false << u"−1.00 RON"_s
                                                     << QString() << u"0.00"_s;
        // The document is judged after trimming, so three blanks add nothing to the title. The
        // description is judged as it came: its two blanks follow the separator, which makes three
        // blanks after the dot.
        QTest::newRow("document of blanks, description of blanks")
            << uR"({"tip":"incasare","suma":"x","data":"d","document":"   ","descriere":"  "})"_s << true
            << u"+0.00 RON"_s << u"d ·   "_s << u"0.00"_s;
    }
    void movementSignsAndBlanks()
    {
        QFETCH(QString, miscare);
        QFETCH(bool, incasare);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        QFETCH(QString, sold);
        const cantina::RandMiscare m = cantina::randMiscare(obj(miscare.toUtf8().constData()));
        QCOMPARE(m.incasare, incasare);
        QCOMPARE(m.titlu, titlu);
        QCOMPARE(m.subtitlu, subtitlu);
        QCOMPARE(m.sold, sold);
    }

    void payoutBody()
    {
        // The arguments are description, amount, beneficiary and date. A blank beneficiary still
        // goes, as empty text, unlike the links of a receipt, whose keys disappear when unset.
        QCOMPARE(jsonCasa(cantina::corpPlata(u" Detergent "_s, u"12,5"_s, u" "_s, u" 2026-12-16 "_s)),
                 uR"({"beneficiar":"","data":"2026-12-16","descriere":"Detergent","suma":12.5})"_s);
        // An empty amount gives the number 0, not an empty text or an absent key, so the type of
        // suma stays the same.
        QCOMPARE(cantina::corpPlata(QString(), QString(), QString(), QString()).value(u"suma"_s), QJsonValue(0.0));
    }
};

QTEST_MAIN(TstCantinaCasaLogic)
#include "tst_cantina_casa_logic.moc"
