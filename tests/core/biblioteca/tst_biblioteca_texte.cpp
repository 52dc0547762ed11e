/*
 * Checks the helpers that turn the server's JSON rows into the library screens' lines, colours and
 * choices, with no server involved. Most tests are tables: a _data slot lists small JSON texts
 * with the expected result, and the slot of the same name parses each row and calls the helper.
 * Many rows leave keys out or send numbers as text, since the helpers must give a sensible line
 * for those as well. The expected strings are compared whole, so separators, blanks and diacritics
 * count.
 */
#include "core/biblioteca/biblioteca_texte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

// Text that is not valid JSON, or is not an object, gives an empty object without any error. A
// typing mistake in a test row therefore behaves like a row with every key missing.
QJsonObject obiectTexte(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Holds no state between tests; each one builds its own input, so they can run alone or in any
// order.
class TstBibliotecaTexte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The loan tile: its state, colour and summary line.
    void loanTile_data()
    {
        // The JSON stays as bytes in the table and is parsed in the test body. Colours are held as
        // uint so that both sides of the comparison have the same type.
        QTest::addColumn<QByteArray>("imprumut");
        QTest::addColumn<QString>("linie");
        QTest::addColumn<uint>("culoare");
        QTest::addColumn<bool>("returnat");
        QTest::newRow("open") << QByteArray(R"({"nume_client":"Ana","inventar":12,"data_scadenta":"2026-01-20","stare":"activ"})")
                              << u"Ana  ·  inv. 12  ·  scadență 2026-01-20"_s << uint(kVerde) << false;
        // The inventory number comes as text here and must print just like a number. The effective
        // state makes the loan late although the stored one says it is open.
        QTest::newRow("effective overdue")
            << QByteArray(R"({"nume_client":"Ana","inventar":"12","data_scadenta":"2026-01-02","stare":"activ","stare_efectiva":"intarziat","zile_diferenta":5})")
            << u"Ana  ·  inv. 12  ·  scadență 2026-01-02  ·  întârziat 5 zile"_s << uint(kRosuCirculatie) << false;
        // Without an effective state the stored one decides. With no count of days the late part
        // is left out, and only the colour shows it.
        QTest::newRow("overdue no days")
            << QByteArray(R"({"nume_client":"Ana","inventar":12,"data_scadenta":"2026-01-02","stare":"intarziat"})")
            << u"Ana  ·  inv. 12  ·  scadență 2026-01-02"_s << uint(kRosuCirculatie) << false;
        // The effective state wins in this direction too: the loan is open, so it is green and its
        // 4 days are not shown.
        QTest::newRow("effective wins over stored")
            << QByteArray(R"({"nume_client":"Ana","inventar":12,"data_scadenta":"x","stare":"intarziat","stare_efectiva":"activ","zile_diferenta":4})")
            << u"Ana  ·  inv. 12  ·  scadență x"_s << uint(kVerde) << false;
        QTest::newRow("returned") << QByteArray(R"({"nume_client":"Ana","inventar":12,"data_scadenta":"2026-01-02","stare":"returnat","data_retur":"2026-01-05"})")
                                  << u"Ana  ·  inv. 12  ·  scadență 2026-01-02  ·  returnat 2026-01-05"_s << uint(kGri) << true;
        // An empty reader name disappears together with its separator, while a missing inventory
        // number or due date shows a dash. A loan with no state at all counts as open.
        QTest::newRow("missing keys, no reader") << QByteArray(R"({"nume_client":""})") << u"inv. —  ·  scadență —"_s
                                                 << uint(kVerde) << false;
        // Days are shown as the server writes them, whatever their form.
        QTest::newRow("no such day kept as sent")
            << QByteArray(R"({"inventar":7,"data_scadenta":"2026-02-30","stare":"activ"})")
            << u"inv. 7  ·  scadență 2026-02-30"_s << uint(kVerde) << false;
        QTest::newRow("day with time") << QByteArray(R"({"inventar":7,"data_scadenta":"2026-01-20 14:05","stare":"activ"})")
                                       << u"inv. 7  ·  scadență 2026-01-20 14:05"_s << uint(kVerde) << false;
        QTest::newRow("slashed day") << QByteArray(R"({"inventar":7,"data_scadenta":"20/01/2026","stare":"activ"})")
                                     << u"inv. 7  ·  scadență 20/01/2026"_s << uint(kVerde) << false;
        // Days late belong to a late loan only, whatever else carries them.
        QTest::newRow("returned, days ignored")
            << QByteArray(R"({"inventar":7,"data_scadenta":"2026-01-02","stare":"returnat","data_retur":"2026-01-05","zile_diferenta":3})")
            << u"inv. 7  ·  scadență 2026-01-02  ·  returnat 2026-01-05"_s << uint(kGri) << true;
        // The return day is ignored as well: it is shown only when the state says the loan was
        // returned.
        QTest::newRow("open, days ignored")
            << QByteArray(R"({"nume_client":"Ana","inventar":7,"data_scadenta":"2026-01-02","stare":"activ","zile_diferenta":3,"data_retur":"2026-01-05"})")
            << u"Ana  ·  inv. 7  ·  scadență 2026-01-02"_s << uint(kVerde) << false;
        // The word stands alone when the return day is missing, with no blank after it.
        QTest::newRow("returned, no return day")
            << QByteArray(R"({"inventar":7,"data_scadenta":"2026-01-02","stare":"returnat"})")
            << u"inv. 7  ·  scadență 2026-01-02  ·  returnat"_s << uint(kGri) << true;
    }
    void loanTile()
    {
        QFETCH(QByteArray, imprumut);
        QFETCH(QString, linie);
        QFETCH(uint, culoare);
        QFETCH(bool, returnat);
        const QJsonObject imp = obiectTexte(imprumut.constData());
        // These overloads work out the state from the row themselves; the ones further down are
        // given it. Both paths must agree, or a list and a single tile would show the same loan
        // differently.
        QCOMPARE(liniaImprumut(imp), linie);
        QCOMPARE(uint(culoareImprumut(imp)), culoare);
        QCOMPARE(esteReturnat(imp), returnat);
        // The list reads the state once and passes it on: the same line and colour.
        QCOMPARE(liniaImprumut(imp, stareImprumut(imp)), linie);
        QCOMPARE(uint(culoareStareImprumut(stareImprumut(imp))), culoare);
    }

    // Parts joined by a separator, the empty ones left out; a blank part is not empty.
    void joinedParts()
    {
        // The list may hold null and empty strings; both count as empty.
        const QStringView sep = u" · ";
        QCOMPARE(unesteNegoale({}, sep), QString());
        QCOMPARE(unesteNegoale({QString(), u""_s}, sep), QString());
        QCOMPARE(unesteNegoale({QString(), u"Sala 1"_s, QString()}, sep), u"Sala 1"_s);
        // The separator goes only between the parts that are kept, so the gap in second place does
        // not produce a double one.
        QCOMPARE(unesteNegoale({u"Sala 1"_s, QString(), u"3"_s, u"A"_s}, sep), u"Sala 1 · 3 · A"_s);
        // The blank part is kept, so its own space comes before the separator's, which makes two
        // spaces in front of the dot.
        QCOMPARE(unesteNegoale({u" "_s, u"B"_s}, sep), u"  · B"_s);
        QCOMPARE(unesteNegoale({u"a"_s, u"b"_s}, QStringView()), u"ab"_s);
    }

    // A key read by its Latin-1 name gives what the UTF-16 name gives, whatever the value's kind,
    // among neighbours that share its beginning.
    void latin1KeyReads_data()
    {
        // The key read is always "raft", and -1 is the fallback passed to numar(), so -1 in the
        // table means that no number could be read.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numar");
        // The neighbours are a shorter and a longer key with the same beginning, so a lookup that
        // compared only a prefix would return "x" or "y".
        QTest::newRow("text") << QByteArray(R"({"raf":"x","raft":"Sala 3","rafturi":"y"})") << u"Sala 3"_s << -1;
        // The text keeps its blanks, while the number ignores them and drops the fraction: " 12.7
        // " gives 12.
        QTest::newRow("numeric text") << QByteArray(R"({"raft":" 12.7 ","rafturi":4})") << u" 12.7 "_s << 12;
        // The fraction is cut off, not rounded: 3.9 gives 3, where rounding would give 4.
        QTest::newRow("number") << QByteArray(R"({"raf":1,"raft":3.9})") << u"3.9"_s << 3;
        QTest::newRow("whole number") << QByteArray(R"({"raft":42})") << u"42"_s << 42;
        // A boolean has a text form but no numeric one, so the number falls back.
        QTest::newRow("true") << QByteArray(R"({"raft":true})") << u"true"_s << -1;
        // A null value reads exactly like a missing key.
        QTest::newRow("null") << QByteArray(R"({"raft":null})") << QString() << -1;
        QTest::newRow("missing, a longer key beside") << QByteArray(R"({"rafturi":"y","raf":"x"})") << QString() << -1;
        QTest::newRow("diacritics") << QByteArray(R"({"raft":"Poliță"})") << u"Poliță"_s << -1;
    }
    void latin1KeyReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(int, numar);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(textRand(o, "raft"_L1), text);
        // The namespace is written out because the local variable numar, made by QFETCH, hides the
        // function of the same name.
        QCOMPARE(biblioteca::numar(o, "raft"_L1, -1), numar);
        QCOMPARE(biblioteca::numar(o, u"raft"_s, -1), numar);
    }

    // The bool column picks the helper: true for the title label, false for the reader label.
    void pickerLabels_data()
    {
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<bool>("titlu");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("title with author") << QByteArray(R"({"titlu":"Luceafărul","autorul":"Mihai Eminescu"})") << true << u"Luceafărul  ·  Mihai Eminescu"_s;
        QTest::newRow("title without author") << QByteArray(R"({"titlu":"Atlas"})") << true << u"Atlas"_s;
        // The class comes first when there is one. A teacher with an empty class shows the kind
        // instead, and an outside reader shows the name alone.
        QTest::newRow("pupil with class") << QByteArray(R"({"nume_complet":"Ana","clasa":"a V-a A","tip":"elev"})") << false << u"Ana  ·  a V-a A"_s;
        QTest::newRow("teacher") << QByteArray(R"({"nume_complet":"Popa Ion","clasa":"","tip":"cadru"})") << false << u"Popa Ion  ·  cadru"_s;
        QTest::newRow("outside reader") << QByteArray(R"({"nume_complet":"Marin","tip":"extern"})") << false << u"Marin"_s;
    }
    void pickerLabels()
    {
        QFETCH(QByteArray, rand);
        QFETCH(bool, titlu);
        QFETCH(QString, eticheta);
        const QJsonObject r = obiectTexte(rand.constData());
        QCOMPARE(titlu ? etichetaTitlu(r) : etichetaClient(r), eticheta);
    }

    // The helper returns an optional; the test maps its empty result to -1, which lets one int
    // column cover both outcomes.
    void inventoryTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("inventar");   // -1: not a whole number
        // Blanks around the number are ignored and leading zeros do not change the base: the
        // result is decimal 123.
        QTest::newRow("blanks and zeros") << u"  00123 "_s << 123;
        QTest::newRow("letters") << u"12a"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
        // A decimal is refused here, unlike in numar(), which would cut it to 12: what a person
        // types must not turn silently into another copy's number.
        QTest::newRow("decimal") << u"12.5"_s << -1;
        QTest::newRow("plain") << u"7"_s << 7;
    }
    void inventoryTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, inventar);
        QCOMPARE(inventarDinText(text).value_or(-1), inventar);
    }

    // Only a free, kept, lendable copy can go out; the suggestion colour ignores the regime.
    void availableCopy_data()
    {
        // "disponibil" is the answer to whether the copy can be lent and "verde" is the
        // suggestion's colour; they part ways only for the reading room copy.
        QTest::addColumn<QByteArray>("exemplar");
        QTest::addColumn<bool>("disponibil");
        QTest::addColumn<bool>("verde");
        QTest::addColumn<QString>("detaliu");
        QTest::newRow("free") << QByteArray(R"({"stare":"disponibil","regim":"imprumut"})") << true << true << u"disponibil"_s;
        QTest::newRow("reading room") << QByteArray(R"({"stare":"disponibil","regim":"sala_lectura","casat":0})") << false << true << u"disponibil  ·  sală lectură"_s;
        // Being written off overrules a free state in both answers, but the detail text still
        // shows just the stored state.
        QTest::newRow("written off") << QByteArray(R"({"stare":"disponibil","casat":1})") << false << false << u"disponibil"_s;
        QTest::newRow("lent") << QByteArray(R"({"stare":"imprumutat"})") << false << false << u"imprumutat"_s;
        // A copy without a state is not taken as free, so an incomplete row can never be offered
        // for lending.
        QTest::newRow("no state") << QByteArray(R"({})") << false << false << QString();
    }
    void availableCopy()
    {
        QFETCH(QByteArray, exemplar);
        QFETCH(bool, disponibil);
        QFETCH(bool, verde);
        QFETCH(QString, detaliu);
        const QJsonObject e = obiectTexte(exemplar.constData());
        QCOMPARE(copieDisponibila(e), disponibil);
        QCOMPARE(sugestieVerde(e), verde);
        QCOMPARE(detaliuSugestie(e), detaliu);
    }

    // Only copies 3 and 5 pass: 1 is written off, 2 stays in the reading room and 4 is lost. Copy
    // 3 has no regime at all, which counts as lendable. The order of the reply is kept.
    void availableCopiesOfTitle()
    {
        const QJsonObject titlu = obiectTexte(R"({"exemplare":[{"inventar":1,"stare":"disponibil","casat":1},
            {"inventar":2,"stare":"disponibil","regim":"sala_lectura"},{"inventar":3,"stare":"disponibil"},
            {"inventar":4,"stare":"pierdut"},{"inventar":5,"stare":"disponibil","regim":"imprumut"}]})");
        QList<int> inventare;
        for (const QJsonObject &c : copiiDisponibile(titlu))
            inventare << numar(c, u"inventar"_s);
        QCOMPARE(inventare, (QList<int>{3, 5}));
        // A title without a list of copies gives an empty result and no failure.
        QVERIFY(copiiDisponibile(QJsonObject()).isEmpty());
    }

    // Missing counts read as 0 in both kinds of line, so a line is complete even for a sparse row.
    void setAndReservationLines()
    {
        QCOMPARE(liniaSet(obiectTexte(R"({"nume":"Manuale"})")), u"0 titluri"_s);
        QCOMPARE(liniaSet(obiectTexte(R"({"nr_titluri":3,"descriere":"clasa a V-a"})")), u"3 titluri  ·  clasa a V-a"_s);
        // The first part is empty but its separator stays, unlike in the loan line, where an empty
        // reader name takes its separator along.
        QCOMPARE(liniaRezervare(obiectTexte(R"({"stare":"activa"})")), u"  ·  activa  ·  0 disp."_s);
        // Only the number of free copies decides. An active state with no count is not enough, and
        // a count of 2 is enough without any state.
        QVERIFY(!rezervareOnorabila(obiectTexte(R"({"stare":"activa"})")));
        QVERIFY(rezervareOnorabila(obiectTexte(R"({"disp":2})")));
    }

    // The list of missing titles decides between the two wordings. When it has entries, the text
    // names them in place of the reader, and the partial flag is set.
    void setLoanMessage_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("partial");
        QTest::newRow("whole") << QByteArray(R"({"imprumutate":3,"lipsa":[]})") << u"3 titluri împrumutate către Ana."_s << false;
        // An empty reply reads as zero titles lent and nothing missing, so it is not reported as
        // partial.
        QTest::newRow("empty reply") << QByteArray("{}") << u"0 titluri împrumutate către Ana."_s << false;
        QTest::newRow("partial") << QByteArray(R"({"imprumutate":1,"lipsa":["Atlas","Luceafărul"]})")
                                 << u"1 împrumutate. Fără exemplar liber: Atlas, Luceafărul"_s << true;
    }
    void setLoanMessage()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, text);
        QFETCH(bool, partial);
        const MesajSet m = mesajImprumutSet(obiectTexte(raspuns.constData()), u"Ana"_s);
        QCOMPARE(m.text, text);
        QCOMPARE(m.partial, partial);
    }

    // The lines under a name, for a reader and for a person on the roster, and the clean-up of an
    // error text.
    void readerLines()
    {
        QCOMPARE(subtitluClient(obiectTexte(R"({"clasa":"a V-a A","cnp":"6090315047891","email":"a@b.ro"})")),
                 u"a V-a A • CNP 6090315047891 • a@b.ro"_s);
        // The CNP always has a place and shows a dash when missing, while a missing class or
        // e-mail is simply left out. The reader's kind is not shown.
        QCOMPARE(subtitluClient(obiectTexte(R"({"tip":"extern"})")), u"CNP —"_s);
        QCOMPARE(subtitluRoster(obiectTexte(R"({"detaliu":"Clasa a V-a A","cnp":"1"})")), u"Clasa a V-a A • CNP 1"_s);
        // The technical prefix is cut off, so the user sees only the sentence itself.
        QCOMPARE(faraExceptie(u"Exception: Exemplarul 5 este casat."_s), u"Exemplarul 5 este casat."_s);
    }

    // The school year: the current one when marked, else the newest when the session's is not listed.
    void yearChoice_data()
    {
        // Inputs are the session's year id and the list of years. Expected are the chosen id and,
        // as comma-joined ids, the order in which the years are listed.
        QTest::addColumn<int>("sesiune");
        QTest::addColumn<QByteArray>("ani");
        QTest::addColumn<int>("ales");
        QTest::addColumn<QString>("ordine");
        // Year 5 is marked current, so it is chosen although 6 is newer, and the list still begins
        // with the newest. The id sent as text "6" must read as a number.
        QTest::newRow("current wins over newer") << 0
            << QByteArray(R"([{"id_an_scolar":5,"an":2025,"an_curent":1},{"id_an_scolar":"6","an":2026,"an_curent":0}])") << 5 << u"6,5"_s;
        QTest::newRow("session's missing, newest") << 9
            << QByteArray(R"([{"id_an_scolar":3,"an":2023},{"id_an_scolar":4,"an":2024}])") << 4 << u"4,3"_s;
        // Year 4 is newer, but with none marked current the session's own year is kept because it
        // is in the list.
        QTest::newRow("session's listed") << 3
            << QByteArray(R"([{"id_an_scolar":3,"an":2023},{"id_an_scolar":4,"an":2024}])") << 3 << u"4,3"_s;
        // The mark arrives as text, and "0" must not count as set. It beats the session's year
        // even though that one is listed, and rows without "an" still come out with the higher id
        // first.
        QTest::newRow("current as text") << 3
            << QByteArray(R"([{"id_an_scolar":3,"an_curent":"0"},{"id_an_scolar":4,"an_curent":"1"}])") << 4 << u"4,3"_s;
        // With nothing to choose from, the session's id is returned unchanged.
        QTest::newRow("no years") << 5 << QByteArray("[]") << 5 << QString();
    }
    void yearChoice()
    {
        QFETCH(int, sesiune);
        QFETCH(QByteArray, ani);
        QFETCH(int, ales);
        QFETCH(QString, ordine);
        QList<QJsonObject> lista;
        for (const QJsonValue &v : QJsonDocument::fromJson(ani).array())
            lista << v.toObject();
        // One call gives both the choice and the sorted list, so the two are checked on the same
        // result.
        const AlegereAn alegere = alegeAn(sesiune, lista);
        QCOMPARE(alegere.idAnScolar, ales);
        QStringList ids;
        for (const QJsonObject &a : alegere.ani)
            ids << QString::number(numar(a, u"id_an_scolar"_s));
        QCOMPARE(ids.join(u','), ordine);
    }

    // The label is the starting year and the next one, so 2024 gives "2024/2025", also when the
    // year is sent as text. Without a year the id stands in, and with neither the label is empty,
    // not "0".
    void yearLabel()
    {
        QCOMPARE(etichetaAn(obiectTexte(R"({"id_an_scolar":5,"an":2024})")), u"2024/2025"_s);
        QCOMPARE(etichetaAn(obiectTexte(R"({"id_an_scolar":5,"an":"2025"})")), u"2025/2026"_s);
        QCOMPARE(etichetaAn(obiectTexte(R"({"id_an_scolar":7})")), u"7"_s);
        QCOMPARE(etichetaAn(QJsonObject()), QString());
    }
};

QTEST_MAIN(TstBibliotecaTexte)
#include "tst_biblioteca_texte.moc"
