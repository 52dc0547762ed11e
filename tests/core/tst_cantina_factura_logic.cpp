/*
 * Feeds small JSON objects and typed text to the cantina invoice functions and compares the exact
 * texts, amounts, ids and request bodies that come back. Table-driven tests get their rows from a
 * function of the same name ending in _data; the others build their input in place. The class
 * holds no fields, so no test depends on another having run. Several tests compare two routes to
 * the same answer, such as a row built alone and the same row built within its list, so those
 * functions must change together.
 */
#include "core/cantina/cantina_factura_logic.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Quantity and price stay as typed text, so tests can pass commas, blanks or words; the rate is a
// whole percentage. The name, unit and the product and pupil ids keep their defaults, and a test
// that needs them sets them afterwards.
cantina::_Linie linieFactura(const QString &cant, const QString &pret, qint64 cota)
{
    cantina::_Linie l;
    l.cantitate = cant;
    l.pretUnitar = pret;
    l.cotaTva = Zecimal::intreg(cota);
    return l;
}

} // namespace

// The invoices' plain rules: the list's rows and menu, a line's amounts and the totals, the
// drop-downs, the saved body and the checks of a downloaded e-invoice.
class TstCantinaFacturaLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this table with rowTitleAndSubtitle by name, so renaming one means renaming
    // the other. The column names and types must also match the QFETCH calls there.
    void rowTitleAndSubtitle_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        // Paid in full: the subtitle ends with the paid mark and leaves out the rest of 0.
        QTest::newRow("issued, paid") << uR"({"stare":"emisa","serie":"CANT","numar":4,"client_denumire":"Pop Ana",
            "data_factura":"2026-12-01","total":272.5,"achitat":1,"incasat":272.5,"rest":0})"_s
                                      << u"CANT 4 · Pop Ana"_s << u"01.12.2026 · 272.50 RON · achitată"_s;
        // Amounts may arrive as text or as numbers. 0.006 received is already enough to show the
        // rest, and 99.994 is displayed as 99.99. Without a client name the title ends in a dash.
        QTest::newRow("issued, part received") << uR"({"stare":"emisa","serie":"CANT","numar":5,
            "data_factura":"2026-12-01","total":"100","incasat":"0.006","rest":99.994})"_s
                                               << u"CANT 5 · —"_s << u"01.12.2026 · 100.00 RON · rest 99.99"_s;
        // The other side of the limit: exactly 0.005 received counts as nothing, so no rest is
        // shown even though the server sent one.
        QTest::newRow("issued, half a ban received is nothing") << uR"({"stare":"emisa","serie":"A","numar":1,
            "data_factura":"2026-12-01","total":10,"incasat":0.005,"rest":9.995})"_s
                                                               << u"A 1 · —"_s << u"01.12.2026 · 10.00 RON"_s;
        // A missing rest is shown as 0.00; it is not worked out as 10 minus 3.
        QTest::newRow("issued, received without a rest") << uR"({"stare":"emisa","serie":"A","numar":1,
            "data_factura":"2026-12-01","total":10,"incasat":3})"_s << u"A 1 · —"_s
                                                         << u"01.12.2026 · 10.00 RON · rest 0.00"_s;
        // The draft state outweighs both achitat and incasat, and the title shows the draft mark
        // instead of the series.
        QTest::newRow("a draft never shows a payment mark") << uR"({"stare":"ciorna","serie":"CANT","data_factura":"2026-12-01",
            "total":5,"achitat":1,"incasat":5})"_s << u"(ciornă) · —"_s << u"01.12.2026 · 5.00 RON"_s;
        // Unusable values don't fail the row: a date not in year-month-day form becomes empty
        // text, which leaves the leading separator, and a total of "x" becomes 0.00.
        QTest::newRow("no state, a number without a series") << uR"({"numar":7,"total":"x","data_factura":"1.12.2026"})"_s
                                                             << u"(ciornă) · —"_s << u" · 0.00 RON"_s;
        // The reversal mark comes from id_factura_stornata being filled in; the negative total is
        // shown with its sign.
        QTest::newRow("a reversal") << uR"({"stare":"emisa","serie":"CANT","numar":6,"id_factura_stornata":4,
            "data_factura":"2026-12-02","total":-272.5,"incasat":0})"_s << u"CANT 6 · —"_s
                                    << u"02.12.2026 · -272.50 RON · STORNO"_s;
        // A cancelled invoice keeps its series and number in the title, but shows no payment mark
        // even with achitat set.
        QTest::newRow("cancelled") << uR"({"stare":"anulata","serie":"A","numar":2,"data_factura":"2026-12-02",
            "total":1,"incasat":1,"achitat":1})"_s << u"A 2 · —"_s << u"02.12.2026 · 1.00 RON"_s;
    }
    void rowTitleAndSubtitle()
    {
        QFETCH(QString, json);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        const QJsonObject f = test_fixture::obj(json.toUtf8().constData());
        QCOMPARE(cantina::titluFactura(f), titlu);
        QCOMPARE(cantina::subtitluFactura(f), subtitlu);
        // The row object must agree with the separate state and menu functions, here with an empty
        // set of reversed ids.
        const cantina::RandFactura rand = cantina::randFactura(f, {});
        QCOMPARE(rand.stare, cantina::stareFactura(f));
        QCOMPARE(rand.seStorneaza, cantina::actiuniFactura(f, QSet<int>{}).contains(u"storno"_s));
    }

    void stateColourAndMenu()
    {
        QCOMPARE(cantina::_stareColor(u"emisa"_s), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(cantina::_stareColor(u"anulata"_s), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(cantina::_stareColor(u"ciorna"_s), QColor(0xFF, 0x98, 0x00));
        // An object without a state is treated as a draft.
        QCOMPARE(cantina::stareFactura({}), u"ciorna"_s);

        const QJsonObject emisa = test_fixture::obj(R"({"id_factura":4,"stare":"emisa"})");
        const QJsonObject storno = test_fixture::obj(R"({"id_factura":6,"stare":"emisa","id_factura_stornata":4})");
        const QJsonObject ciorna = test_fixture::obj(R"({"id_factura":7})");
        // The order of the menu entries is part of the check. The extra parentheses keep the macro
        // from splitting its arguments at the comma inside the braces.
        QCOMPARE(cantina::actiuniFactura(emisa, QJsonArray{emisa}), (QStringList{u"storno"_s, u"sterge"_s}));
        // A loaded row that already reverses it takes "Stornează" away.
        QCOMPARE(cantina::actiuniFactura(emisa, QJsonArray{emisa, storno}), QStringList{u"sterge"_s});
        // A reversal is itself issued, yet can't be reversed again; it can only be deleted.
        QCOMPARE(cantina::actiuniFactura(storno, QJsonArray{emisa, storno}), QStringList{u"sterge"_s});
        // This invoice has no state, so it counts as a draft and offers no reversal.
        QCOMPARE(cantina::actiuniFactura(ciorna, QJsonArray{ciorna}), QStringList{u"sterge"_s});
        // The reversed ids found once for the list: only rows that name one count.
        QCOMPARE(cantina::facturiStornate(QJsonArray{emisa, storno, ciorna}), QSet<int>{4});
        // The same menu, asked with a ready set of reversed ids instead of the whole list: id 4
        // missing from the set keeps the reversal, id 4 present removes it.
        QCOMPARE(cantina::actiuniFactura(emisa, QSet<int>{}), (QStringList{u"storno"_s, u"sterge"_s}));
        QCOMPARE(cantina::actiuniFactura(emisa, QSet<int>{4}), QStringList{u"sterge"_s});
    }

    // A whole list's rows, its reversals found in the same pass, are each row's own.
    void listRowsAsEachRow_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("empty") << u"[]"_s;
        QTest::newRow("no reversal") << uR"([{"id_factura":4,"stare":"emisa","serie":"A","numar":1},{"id_factura":7}])"_s;
        QTest::newRow("reversed by a later row")
            << uR"([{"id_factura":4,"stare":"emisa","serie":"A","numar":1,"total":5},
                    {"id_factura":6,"stare":"emisa","id_factura_stornata":4,"total":-5}])"_s;
        // The reversal comes before the invoice it reverses, so a single pass that looked only at
        // earlier or only at later rows would fail one of these two cases. Ids sent as text must
        // match as well.
        QTest::newRow("reversed by an earlier row, ids as text")
            << uR"([{"id_factura":"6","stare":"emisa","id_factura_stornata":"4"},{"id_factura":"4","stare":"emisa"},
                    {"id_factura":5,"stare":"emisa"}])"_s;
        QTest::newRow("a null reversal reverses nothing")
            << uR"([{"id_factura":4,"stare":"emisa"},{"id_factura":6,"stare":"emisa","id_factura_stornata":null}])"_s;
        QTest::newRow("a draft reversed stays without one")
            << uR"([{"id_factura":4,"stare":"ciorna"},{"id_factura":6,"id_factura_stornata":4}])"_s;
    }
    // Compares the list builder with the single-row builder, so it proves that they agree, not
    // what the values are; the expected texts and menus are fixed in the tests above.
    void listRowsAsEachRow()
    {
        QFETCH(QString, json);
        const QJsonArray toate = QJsonDocument::fromJson(json.toUtf8()).array();
        const QSet<int> stornate = cantina::facturiStornate(toate);
        const QList<cantina::RandFactura> randuri = cantina::randuriFacturi(toate);
        // A failed compare leaves the test function, so the loop below never reads past the end of
        // a shorter result.
        QCOMPARE(randuri.size(), toate.size());
        for (qsizetype i = 0; i < toate.size(); ++i) {
            const cantina::RandFactura unul = cantina::randFactura(toate.at(i).toObject(), stornate);
            QCOMPARE(randuri.at(i).id, unul.id);
            QCOMPARE(randuri.at(i).titlu, unul.titlu);
            QCOMPARE(randuri.at(i).subtitlu, unul.subtitlu);
            QCOMPARE(randuri.at(i).stare, unul.stare);
            QCOMPARE(randuri.at(i).seStorneaza, unul.seStorneaza);
        }
    }

    void lineAndTotals_data()
    {
        QTest::addColumn<QString>("cant");
        QTest::addColumn<QString>("pret");
        QTest::addColumn<int>("cota");
        QTest::addColumn<QString>("rezultat");
        // 2.5 × 10 = 25.00, and 21% of that is 5.25, giving 30.25.
        QTest::newRow("a decimal comma") << u"2,5"_s << u"10"_s << 21 << u"= 30.25 RON (TVA 5.25)"_s;
        QTest::newRow("not a number counts as 0") << u"doi"_s << u"10"_s << 21 << u"= 0.00 RON (TVA 0.00)"_s;
        // 3 × 1.5 = 4.50 and 9% of it is 0.405. The tax shows as 0.41 and the sum 4.905 as 4.91,
        // both halves rounding up.
        QTest::newRow("blanks around") << u" 3 "_s << u" 1.5 "_s << 9 << u"= 4.91 RON (TVA 0.41)"_s;
        // Exact sums: 1.005 is half a ban and rounds up when shown.
        QTest::newRow("half a ban") << u"1"_s << u"1.005"_s << 0 << u"= 1.01 RON (TVA 0.00)"_s;
        // The sign carries through to the tax: -25.00 and -2.25 make -27.25.
        QTest::newRow("negative quantity") << u"-2"_s << u"12.5"_s << 9 << u"= -27.25 RON (TVA -2.25)"_s;
    }
    void lineAndTotals()
    {
        QFETCH(QString, cant);
        QFETCH(QString, pret);
        QFETCH(int, cota);
        QFETCH(QString, rezultat);
        QCOMPARE(cantina::rezultatLinie(linieFactura(cant, pret, cota)), rezultat);
    }

    void totalsSumEachLinesOwnRate()
    {
        // Net is 25 + 40 + 0 = 65.00 and tax is 5.25 + 3.60 + 0 = 8.85; the line whose quantity
        // isn't a number adds nothing.
        const QList<cantina::_Linie> linii{linieFactura(u"2,5"_s, u"10"_s, 21), linieFactura(u"10"_s, u"4"_s, 9),
                                           linieFactura(u"x"_s, u"3"_s, 21)};
        QCOMPARE(_bani(cantina::_totFara(linii)), u"65.00"_s);
        QCOMPARE(_bani(cantina::_totTva(linii)), u"8.85"_s);
        // Three half bani are summed before they are shown, not rounded one by one.
        const QList<cantina::_Linie> treimi{linieFactura(u"1"_s, u"0.01"_s, 50), linieFactura(u"1"_s, u"0.01"_s, 50),
                                            linieFactura(u"1"_s, u"0.01"_s, 50)};
        // 3 × 0.005 = 0.015, shown as 0.02; rounding each line first would have given 0.03.
        QCOMPARE(_bani(cantina::_totTva(treimi)), u"0.02"_s);
    }

    void storedLinesKeepTheirOwnRate()
    {
        const QJsonArray linii = test_fixture::obj(R"({"l":[
            {"denumire":"Masă","um":"porție","cantitate":2,"pret_unitar":"12.5","cota_tva":11,"id_produs":1,"id_elev_siiir":"1001"},
            {"denumire":"Gustare","cota_tva":"9"},
            {"cota_tva":"abc","id_produs":0}]})").value(u"l"_s).toArray();
        QCOMPARE(cantina::cotaPrimaLinie(linii), Zecimal::intreg(11));
        // The optional can be dereferenced here because the compare above has already left the
        // test if it were empty.
        const Zecimal cota = *cantina::cotaPrimaLinie(linii);
        const cantina::_Linie a = cantina::linieDinServer(linii.at(0).toObject(), cota);
        const cantina::_Linie b = cantina::linieDinServer(linii.at(1).toObject(), cota);
        const cantina::_Linie c = cantina::linieDinServer(linii.at(2).toObject(), cota);
        QCOMPARE(a.cantitate, u"2"_s);
        QCOMPARE(a.pretUnitar, u"12.5"_s);
        QCOMPARE(a.idProdus, 1);
        // The pupil id was stored as text and is read as a number.
        QCOMPARE(a.idElev, 1001);
        // A line's own rate, here the text "9", wins over the 11 passed in as the fallback.
        QCOMPARE(b.cotaTva, Zecimal::intreg(9));
        // A stored line without quantity or price gets 1 and 0.
        QCOMPARE(b.cantitate, u"1"_s);
        QCOMPARE(b.pretUnitar, u"0"_s);
        QCOMPARE(b.idProdus, std::nullopt);
        // "abc" is no rate, so this line takes the fallback of 11 from the first line.
        QCOMPARE(c.cotaTva, Zecimal::intreg(11));
        QCOMPARE(c.idProdus, std::nullopt);   // stored typed, with product 0

        // Saved again unchanged, every line sends the rate it was stored with.
        const QJsonObject corp = cantina::corpFactura(5, 2, u"ciorna"_s, u"CANT"_s, u"2026-12-01"_s, QString(), QString(),
                                                      {a, b});
        const QJsonArray trimise = corp.value(u"linii"_s).toArray();
        QCOMPARE(trimise.at(0).toObject().value(u"cota_tva"_s).toDouble(), 11.0);
        QCOMPARE(trimise.at(1).toObject().value(u"cota_tva"_s).toDouble(), 9.0);
        // No lines gives an empty optional rather than some default rate, leaving that choice to
        // the caller.
        QCOMPARE(cantina::cotaPrimaLinie({}), std::nullopt);
    }

    void savedBody()
    {
        cantina::_Linie l = linieFactura(u" 2,5 "_s, u"1,5x"_s, 21);
        l.denumire = u"  Masă  "_s;
        l.um = u" porție "_s;
        QJsonObject corp = cantina::corpFactura(std::nullopt, 3, u"emisa"_s, QString(), u" 2026-12-01 "_s, QString(),
                                                u" obs "_s, {l});
        // A new invoice has no id, and the key is left out altogether instead of being sent as 0.
        QVERIFY(!corp.contains(u"id_factura"_s));
        QCOMPARE(corp.value(u"id_client"_s).toInt(), 3);
        QCOMPARE(corp.value(u"stare"_s).toString(), u"emisa"_s);
        QCOMPARE(corp.value(u"serie"_s).toString(), QString());
        QCOMPARE(corp.value(u"data_factura"_s).toString(), u"2026-12-01"_s);
        QCOMPARE(corp.value(u"data_scadenta"_s).toString(), QString());
        QCOMPARE(corp.value(u"observatii"_s).toString(), u"obs"_s);
        const QJsonObject linie = corp.value(u"linii"_s).toArray().at(0).toObject();
        // Name and unit are trimmed, unlike the quantity and price below.
        QCOMPARE(linie.value(u"denumire"_s).toString(), u"Masă"_s);
        QCOMPARE(linie.value(u"um"_s).toString(), u"porție"_s);
        // Commas turned into points, otherwise as typed: the server decides.
        QCOMPARE(linie.value(u"cantitate"_s).toString(), u" 2.5 "_s);
        QCOMPARE(linie.value(u"pret_unitar"_s).toString(), u"1.5x"_s);
        // A line without a pupil or product reads back as 0, which toInt also returns for a null
        // or missing key.
        QCOMPARE(linie.value(u"id_elev_siiir"_s).toInt(), 0);
        QCOMPARE(linie.value(u"id_produs"_s).toInt(), 0);
        // With an id the body carries it, and an empty list of lines is accepted.
        QCOMPARE(cantina::corpFactura(9, 3, u"ciorna"_s, {}, {}, {}, {}, {}).value(u"id_factura"_s).toInt(), 9);
    }

    void productFillsALine()
    {
        cantina::_Linie l = linieFactura(u"3"_s, u""_s, 21);
        l.denumire = u"scris"_s;
        // The product brings its unit, price and id. The rate comes from the last argument, 11,
        // not from the product's own 9, and the typed quantity stays. The product has no name
        // here, so the typed one is kept.
        cantina::aplicaProdus(l, test_fixture::obj(R"({"id_produs":4,"um":"buc","pret":"12","cota_tva":9})"),
                              Zecimal::intreg(11));
        QCOMPARE(l.denumire, u"scris"_s);
        QCOMPARE(l.um, u"buc"_s);
        QCOMPARE(l.pretUnitar, u"12.0"_s);
        QCOMPARE(l.cotaTva, Zecimal::intreg(11));
        QCOMPARE(l.idProdus, 4);
        QCOMPARE(l.cantitate, u"3"_s);
        QCOMPARE(cantina::pretDinProdus(12.5), u"12.5"_s);
        // A missing or non-numeric price becomes "0.0"; whole prices also get a decimal, as "12"
        // became "12.0" above.
        QCOMPARE(cantina::pretDinProdus(QJsonValue()), u"0.0"_s);
        QCOMPARE(cantina::pretDinProdus(u"n/a"_s), u"0.0"_s);
    }

    void defaultRateAndSeries()
    {
        QCOMPARE(cantina::cotaImplicita(test_fixture::obj(R"({"tva_implicit":"9"})")), Zecimal::intreg(9));
        // Zecimal(55, 1) is 55 with one decimal place, that is 5.5, so a rate need not be whole.
        QCOMPARE(cantina::cotaImplicita(test_fixture::obj(R"({"tva_implicit":5.5})")), Zecimal(55, 1));
        // Unreadable text and a missing setting both fall back to 21.
        QCOMPARE(cantina::cotaImplicita(test_fixture::obj(R"({"tva_implicit":"mult"})")), Zecimal::intreg(21));
        QCOMPARE(cantina::cotaImplicita({}), Zecimal::intreg(21));

        const QJsonArray serii = test_fixture::obj(R"({"s":[{"serie":"VECHE","next_nr":41,"activ":0},
            {"serie":"CANT","next_nr":3,"activ":1},{"serie":"TEXT","next_nr":1,"activ":"1"}]})").value(u"s"_s).toArray();
        auto texteSerii = [](const QList<cantina::IntrareSerie> &intrari) {
            QStringList t;
            for (const cantina::IntrareSerie &i : intrari)
                t.append(i.text);
            return t;
        };
        // The inactive VECHE is left out, and so is TEXT, whose activ is the text "1" and not the
        // number.
        QCOMPARE(texteSerii(cantina::intrariSerii(serii, u"CANT"_s)), QStringList{u"CANT (urm. 3)"_s});
        // The chosen series stays listed though inactive, in the list's order.
        QCOMPARE(texteSerii(cantina::intrariSerii(serii, u"VECHE"_s)),
                 (QStringList{u"VECHE (urm. 41)"_s, u"CANT (urm. 3)"_s}));
    }

    void messagesAndNames()
    {
        QCOMPARE(cantina::mesajSalvare(test_fixture::obj(R"({"serie":"CANT","numar":3})")), u"Factură salvată CANT 3."_s);
        // Without series and number the message is the general one; the id isn't shown to the
        // user.
        QCOMPARE(cantina::mesajSalvare(test_fixture::obj(R"({"id_factura":3})")), u"Factură salvată."_s);
        // The slash becomes an underscore, so a series can't turn the file name into a path.
        QCOMPARE(cantina::numePdfFactura(test_fixture::obj(R"({"serie":"CANT/B","numar":12})"), 5), u"Factura_CANT_B_12.pdf"_s);
        // A null number is replaced by the id passed in, 5. The empty series still keeps its
        // place, hence two underscores.
        QCOMPARE(cantina::numePdfFactura(test_fixture::obj(R"({"serie":"","numar":null})"), 5), u"Factura__5.pdf"_s);
        // The letter outside ASCII and the point each become an underscore, so "Ș.1" gives "__1"
        // after "Factura_".
        QCOMPARE(cantina::numePdfFactura(test_fixture::obj(R"({"serie":"Ș.1"})"), 5), u"Factura___1_5.pdf"_s);
    }

    void downloadedXmlIsChecked_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<bool>("bun");
        const QString b64 = QString::fromLatin1(QByteArray("<?xml version=\"1.0\"?><Invoice><a/></Invoice>").toBase64());
        QTest::newRow("well formed") << uR"({"fisier":"efactura_CANT_3.xml","xml_base64":"%1"})"_s.arg(b64)
                                     << u"efactura_CANT_3.xml"_s << true;
        // Directories in the server's name are dropped, so it can't choose where the file is
        // saved.
        QTest::newRow("a path from the server keeps its base name")
            << uR"({"fisier":"../../etc/x.xml","xml_base64":"%1"})"_s.arg(b64) << u"x.xml"_s << true;
        QTest::newRow("no name") << uR"({"xml_base64":"%1"})"_s.arg(b64) << u"efactura.xml"_s << true;
        QTest::newRow("missing") << uR"({"fisier":"a.xml"})"_s << u"a.xml"_s << false;
        QTest::newRow("bad base64") << uR"({"fisier":"a.xml","xml_base64":"@@@=="})"_s << u"a.xml"_s << false;
        // Decodes without trouble, so only the XML check can reject it.
        QTest::newRow("not xml") << uR"({"xml_base64":"%1"})"_s.arg(QString::fromLatin1(QByteArray("nu e xml").toBase64()))
                                 << u"efactura.xml"_s << false;
        // Begins as valid XML but never closes its elements, so the check has to read to the end
        // of the document.
        QTest::newRow("cut short")
            << uR"({"xml_base64":"%1"})"_s.arg(QString::fromLatin1(QByteArray("<Invoice><a>").toBase64()))
            << u"efactura.xml"_s << false;
    }
    void downloadedXmlIsChecked()
    {
        QFETCH(QString, json);
        QFETCH(QString, fisier);
        QFETCH(bool, bun);
        const cantina::XmlDescarcat x = cantina::xmlDinRaspuns(test_fixture::obj(json.toUtf8().constData()));
        QCOMPARE(x.fisier, fisier);
        // Error and content exclude each other: a good answer has bytes and no error, a bad one
        // has an error and no bytes. The file name is filled in either way.
        QCOMPARE(x.eroare.isEmpty(), bun);
        QCOMPARE(x.bytes.isEmpty(), !bun);
    }

    void xmlExtension()
    {
        // The extension is matched regardless of case and the path is left as it was; a different
        // extension is kept and .xml added after it, as with f.txt below.
        QCOMPARE(cantina::cuExtensieXml(u"/tmp/F.XML"_s), u"/tmp/F.XML"_s);
        QCOMPARE(cantina::cuExtensieXml(u"/tmp/f"_s), u"/tmp/f.xml"_s);
        QCOMPARE(cantina::cuExtensieXml(u"/tmp/f.txt"_s), u"/tmp/f.txt.xml"_s);
    }
};

// Supplies main and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TstCantinaFacturaLogic)
#include "tst_cantina_factura_logic.moc"
