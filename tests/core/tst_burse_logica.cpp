/*
 * Checks the texts, filters, class ordering and input rules that the burse functions and the
 * FormularElevBursier form produce, without a server: replies are written as JSON literals and
 * errors are thrown by hand. A slot ending in _data fills a table, and Qt Test then runs the slot
 * of the same name once per row, fetching the columns by name. The other slots hold their input
 * and expected values inline. Two helpers turn JSON text into the objects and row lists that the
 * functions take, and no slot leaves state behind for another, so the slots may run singly or in
 * any order.
 */
#include "foundation/api_errors.h"
#include "core/burse/burse_elev.h"
#include "core/burse/burse_logica.h"
#include "foundation/cnp_validator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that fails to parse gives an empty object, so a typing slip in a literal shows up as
// missing keys in the test and not as a parse error.
QJsonObject obiectBurse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Keeps the order of the array, which the tests rely on when they compare lists; an element that
// is no object would become an empty row.
QList<QJsonObject> randuriBurse(const char *text)
{
    QList<QJsonObject> randuri;
    // The loop keeps the returned array alive for its whole run; the document it came from is a
    // temporary, but the array shares the data and does not need it.
    for (const QJsonValue &v : QJsonDocument::fromJson(text).array())
        randuri << v.toObject();
    return randuri;
}

// The raw bytes are filled for both kinds and the parsed map just for Json, so with Bytes a
// message can be found only by reading the raw body.
net::HttpReply raspunsBurse(net::HttpReply::BodyKind kind, const QByteArray &body)
{
    net::HttpReply reply;
    reply.status = 500;
    reply.kind = kind;
    reply.raw = body;
    if (kind == net::HttpReply::BodyKind::Json)
        reply.json = QJsonDocument::fromJson(body).object();
    return reply;
}

// Both numbers must pass CnpValidator, because the "all valid" row expects no error from them;
// changing a digit breaks that row.
const QString kCnpElevBun = u"5010101400010"_s;
const QString kCnpTitularBun = u"1970315400128"_s;

} // namespace

using EroareBurse = std::function<void()>;
// Registers the callable with Qt's meta-type system so that a test column can carry it; the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(EroareBurse)

class TstBurseLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row stores a function that throws, not an exception object, so the error keeps its own
    // type until the test catches it.
    void mesajEroare_data()
    {
        QTest::addColumn<EroareBurse>("arunca");
        QTest::addColumn<QString>("text");
        using K = net::TransportError::Kind;
        using B = net::HttpReply::BodyKind;
        // The two fallback texts come from the constants in the burse code, so a change of wording
        // there does not break these rows.
        const QString timeout = QString::fromUtf16(burse::kTextTimeout);
        const QString legatura = QString::fromUtf16(burse::kTextFaraLegatura);
        // A message in the parsed body is shown word for word, in place of the general connection
        // text.
        QTest::newRow("body map message") << EroareBurse([] {
            throw net::TransportError(K::BadResponse, u"500"_s, raspunsBurse(B::Json, R"({"message":"Lună blocată."})"));
        }) << u"Lună blocată."_s;
        // Here the parsed map stays empty, so the message must be read out of the bytes,
        // diacritics included.
        QTest::newRow("bytes JSON message") << EroareBurse([] {
            throw net::TransportError(K::BadResponse, u"500"_s, raspunsBurse(B::Bytes, R"({"message":"Fără date ș."})"));
        }) << u"Fără date ș."_s;
        // A key that is present but null counts as no message, and the text falls back to the one
        // for a missing connection.
        QTest::newRow("message null") << EroareBurse([] {
            throw net::TransportError(K::BadResponse, u"500"_s, raspunsBurse(B::Json, R"({"message":null})"));
        }) << legatura;
        // The byte 0xFF cannot occur in UTF-8, so the body gives no usable message and the
        // fallback applies.
        QTest::newRow("bytes not UTF-8") << EroareBurse([] {
            throw net::TransportError(K::BadResponse, u"500"_s, raspunsBurse(B::Bytes, "{\"message\":\"\xff\"}"));
        }) << legatura;
        QTest::newRow("receive time-out") << EroareBurse([] {
            throw net::TransportError(K::ReceiveTimeout, u"t"_s);
        }) << timeout;
        // The body is looked at before the kind of failure: the same time-out as in the row above
        // gives the server's words once there are some.
        QTest::newRow("time-out with message body") << EroareBurse([] {
            throw net::TransportError(K::ReceiveTimeout, u"t"_s, raspunsBurse(B::Json, R"({"message":"Ocupat."})"));
        }) << u"Ocupat."_s;
        // Of the two time-outs, the one while connecting gets the connection text; the time-out
        // text belongs to receiving.
        QTest::newRow("connect time-out") << EroareBurse([] {
            throw net::TransportError(K::ConnectionTimeout, u"t"_s);
        }) << legatura;
        QTest::newRow("server message") << EroareBurse([] { throw ApiMesajError(u"Grant dublu."_s); })
                                        << u"Grant dublu."_s;
        // One leading "Exception: " is cut and the second stays, so replacing each occurrence
        // would turn this into "a b" and fail.
        QTest::newRow("first Exception: removed") << EroareBurse([] {
            throw ApiMesajError(u"Exception: a Exception: b"_s);
        }) << u"a Exception: b"_s;
    }
    // Throws the row's error and hands it over as an exception pointer, so mesajEroare has to find
    // the type by itself, as it would for a caller that catches everything.
    void mesajEroare()
    {
        QFETCH(EroareBurse, arunca);
        QFETCH(QString, text);
        try {
            arunca();
        } catch (...) {
            // std::current_exception() gives the error only while the handler runs; called after
            // the catch block it would be null.
            QCOMPARE(burse::mesajEroare(std::current_exception()), text);
            return;
        }
        // Reached only when the row's function returns without throwing, which would otherwise
        // pass unnoticed.
        QFAIL("no failure");
    }

    // Amounts have two decimals with a point and accept a number, a numeric string or a null,
    // which counts as 0.
    void amountsAndDates()
    {
        QCOMPARE(burse::lei(250.0), u"250.00 lei"_s);
        QCOMPARE(burse::lei(QJsonValue()), u"0.00 lei"_s);
        QCOMPARE(burse::lei(QJsonValue(u"118.5"_s)), u"118.50 lei"_s);
        QCOMPARE(burse::lunaAn(2025, 9), u"Septembrie 2025"_s);
        // Months count from 1, so 0 is out of range and has an empty name.
        QCOMPARE(burse::numeLuna(0), QString());
        QCOMPARE(burse::fmtRo(std::nullopt), u"—"_s);
        QCOMPARE(burse::fmtRo(QDate(2025, 3, 7)), u"07.03.2025"_s);
        // The year is padded to four digits, 825 becoming 0825, which keeps the year-month-day
        // form at a fixed width.
        QCOMPARE(burse::fmtApi(QDate(825, 3, 7)), u"0825-03-07"_s);
    }

    // Covers the three steps of the name: the separate parts, then nume_prenume, then a dash.
    void elevNume_data()
    {
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<QString>("nume");
        // Parts are trimmed and empty ones skipped before joining, so " Ion " and "" leave a
        // single space inside "Pop Ion" and none at the end.
        QTest::newRow("parts") << QByteArray(R"({"numele":"Pop","prenumele1":" Ion ","prenumele2":""})") << u"Pop Ion"_s;
        // A part made of blanks counts as missing, which is what lets the full name be used.
        QTest::newRow("full name") << QByteArray(R"({"numele":"  ","nume_prenume":"Pop Ana"})") << u"Pop Ana"_s;
        QTest::newRow("nothing") << QByteArray(R"({"numele":" "})") << u"—"_s;
    }
    void elevNume()
    {
        QFETCH(QByteArray, rand);
        QFETCH(QString, nume);
        QCOMPARE(burse::elevNume(QJsonDocument::fromJson(rand).object()), nume);
    }

    // Labels that begin with a number sort by its value, so 5 comes before 10, where plain text
    // order would put "10 A" first. Labels without one follow, here in alphabetical order.
    void comparaClase()
    {
        QStringList etichete{u"10 A"_s, u"PREG"_s, u"5 B"_s, u"IX A"_s, u"5 A"_s};
        burse::sorteazaClase(etichete);
        QCOMPARE(etichete, (QStringList{u"5 A"_s, u"5 B"_s, u"10 A"_s, u"IX A"_s, u"PREG"_s}));
        QVERIFY(burse::comparaClase(u"9 A"_s, u"9 A"_s) == 0);
        // The leading 0 makes this a numbered label, so it goes before the bare "PREG".
        QVERIFY(burse::comparaClase(u"0 PREG"_s, u"PREG"_s) < 0);
    }

    // The class must be a whole number from 0 to 14 or empty, the letter at most 45 characters,
    // and at least one of the two must be given. The rows stand on both sides of these limits.
    void aplica_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("litera");
        QTest::addColumn<QString>("eroare");   // empty: accepted
        const QString numar = u"Clasa se scrie ca număr: 0 (pregătitoare) … 14."_s;
        const QString lung = u"Litera / denumirea poate avea cel mult 45 de caractere."_s;
        QTest::newRow("14") << u"14"_s << QString() << QString();
        // Blanks around either field are tolerated, so " 0 " is read as class 0.
        QTest::newRow("0 with blanks") << u" 0 "_s << u" A "_s << QString();
        QTest::newRow("15") << u"15"_s << u"A"_s << numar;
        QTest::newRow("-1") << u"-1"_s << QString() << numar;
        QTest::newRow("a") << u"a"_s << u"B"_s << numar;
        QTest::newRow("letter only") << QString() << u"B"_s << QString();
        // Blanks alone count as empty, and with both fields empty there is nothing to change,
        // which has its own message.
        QTest::newRow("both empty") << u"  "_s << u" "_s << u"Scrie clasa nouă (numărul și/sau litera)."_s;
        // The limit counts characters and not bytes: 45 times Ă is accepted although it takes 90
        // bytes in UTF-8.
        QTest::newRow("45 letters") << u"5"_s << QString(45, u'Ă') << QString();
        QTest::newRow("46 letters") << u"5"_s << QString(46, u'A') << lung;
        // Both fields are wrong here, so the row fixes the order of the checks: the message about
        // the class comes first.
        QTest::newRow("class checked before length") << u"x"_s << QString(46, u'A') << numar;
    }
    void aplica()
    {
        QFETCH(QString, clasa);
        QFETCH(QString, litera);
        QFETCH(QString, eroare);
        // No error is turned into an empty string so that it matches the empty cell that marks an
        // accepted row.
        QCOMPARE(burse::aplica(clasa, litera).value_or(QString()), eroare);
    }

    // Filters by type id and label; a filter survives a reload only while a row carries it.
    void dataEntryFilters()
    {
        // The rows mix what a reply may hold: the type as string or number, an unreadable id and
        // type, a dash, an empty label and a missing one.
        const QList<QJsonObject> randuri = randuriBurse(R"([
            {"id_burse_scolare":"1","id_tip_bursa":"2","tip_bursa":"Merit","clasa_eticheta":"5 A","valoare":"100"},
            {"id_burse_scolare":"2","id_tip_bursa":3,"tip_bursa":"Social","clasa_eticheta":"10 B"},
            {"id_burse_scolare":"3","id_tip_bursa":"2","clasa_eticheta":"—"},
            {"id_burse_scolare":"x","id_tip_bursa":"?","clasa_eticheta":""},
            {"id_burse_scolare":"5","id_tip_bursa":"4"}])");
        const QList<burse::AlegereTip> tipuri = burse::alegeriTip(randuri);
        // Types 2, 3 and 4 remain: the two rows of type 2 share one option and "?" adds none. The
        // third row has no name for type 2, yet "Merit" is kept.
        QCOMPARE(tipuri.size(), 3);
        QCOMPARE(tipuri.at(0).id, 2);
        QCOMPARE(tipuri.at(0).denumire, u"Merit"_s);
        QCOMPARE(tipuri.at(2).denumire, u"—"_s);
        // The dash, the empty label and the missing one offer no class. The order is that of plain
        // text, so "10 B" precedes "5 A", unlike the result of sorteazaClase.
        QCOMPARE(burse::alegeriClasa(randuri), (QStringList{u"10 B"_s, u"5 A"_s}));
        // Reduces the rows that pass to their ids; the unreadable id "x" comes out as 0, which is
        // why 0 stands for the fourth row below.
        const auto vizibile = [&](const burse::FiltreIntro &f) {
            QList<int> ids;
            for (const QJsonObject &r : randuri)
                if (burse::randVizibil(r, f))
                    ids << burse::intText(r, u"id_burse_scolare"_s);
            return ids;
        };
        QCOMPARE(vizibile({}), (QList<int>{1, 2, 3, 0, 5}));
        QCOMPARE(vizibile({2, std::nullopt}), (QList<int>{1, 3}));
        QCOMPARE(vizibile({2, u"5 A"_s}), (QList<int>{1}));
        // An empty class that is set is a real filter, unlike no class at all: it picks the rows
        // whose label is empty or missing, but not the one with a dash.
        QCOMPARE(vizibile({std::nullopt, u""_s}), (QList<int>{0, 5}));
        // The two filters are judged apart: type 3 still has a row and stays, while no row carries
        // "9 C", so the class is cleared.
        const burse::FiltreIntro pastrate = burse::filtrePastrate({3, u"9 C"_s}, randuri);
        QCOMPARE(pastrate.tip, std::optional<int>(3));
        QVERIFY(!pastrate.clasa);
        QCOMPARE(burse::textRezumat(2, 3, 2025, 230.5, 4),
                 u"2 burse în Martie 2025  •  Total: 230.50 lei  •  selectați: 4"_s);
    }

    // A typed field has three outcomes: a value, empty (gol), or wrong, which shows as neither
    // value nor gol. Callers need both members to tell the last two apart.
    void typedInput()
    {
        QCOMPARE(burse::intTastat(u" 31 "_s), std::optional<int>(31));
        // Digits followed by other characters are refused as a whole, not read as 3.
        QVERIFY(!burse::intTastat(u"3a"_s));
        QVERIFY(!burse::intTastat(QString()));
        // The decimal comma is accepted and gives the same value as a point.
        QCOMPARE(burse::valoareTastata(u"12,5"_s).valoare, std::optional<double>(12.5));
        QVERIFY(burse::valoareTastata(u"  "_s).gol);
        QVERIFY(!burse::valoareTastata(u"-1"_s).valoare);
        QVERIFY(!burse::valoareTastata(u"-1"_s).gol);
        QVERIFY(!burse::valoareTastata(u"abc"_s).valoare);
        // Zero is a valid amount, so a test must ask whether there is a value and not whether it
        // differs from 0.
        QCOMPARE(burse::valoareTastata(u"0"_s).valoare, std::optional<double>(0.0));
    }

    // The month band's confirmations and results.
    void monthTexts()
    {
        QCOMPARE(burse::confirmareDeschidere(3, 2025, 21),
                 u"Deschizi luna Martie 2025 cu 21 zile lucrătoare?\n\nSe vor copia automat bursierii din luna precedentă (la maxim)."_s);
        // September adds the promotion warning as the last paragraph; March above must match in
        // full and so shows that it is absent there.
        QVERIFY(burse::confirmareDeschidere(9, 2025, 20).endsWith(
            u"\n\n⚠️ Fiind septembrie, se va aplica PROMOVAREA (clasa+1, absolvenții ies)."_s));
        QCOMPARE(burse::mesajDeschisa(obiectBurse(R"({"copiati":12})")), u"Lună deschisă. Bursieri copiați: 12."_s);
        // The sentence on promotion appears once the reply holds that object; its missing count of
        // leavers is written as 0.
        QCOMPARE(burse::mesajDeschisa(obiectBurse(R"({"copiati":12,"promovare":{"promovati":10}})")),
                 u"Lună deschisă. Bursieri copiați: 12. Promovați: 10, absolvenți ieșiți: 0."_s);
        // This ending is the same with and without burse in the month, so the two full comparisons
        // below share it.
        const QString coada =
            u"\nDupă aceea o poți deschide din nou corect: se copiază bursierii din luna precedentă.\n\nAcțiunea nu poate fi anulată."_s;
        // With 0 burse the sentence about deleting is replaced, since the month is merely closed.
        QCOMPARE(burse::confirmareAnulare(4, 2025, obiectBurse(R"({"burse":0})")),
                 u"Anulezi deschiderea lunii Aprilie 2025?\n\nLuna nu are burse; doar se închide."_s + coada);
        // One bursa and one pupil take the singular; the next check has 3 and 2 for the plural,
        // and a total sent as a string.
        QCOMPARE(burse::confirmareAnulare(4, 2025, obiectBurse(R"({"burse":1,"elevi":1,"total":150})")),
                 u"Anulezi deschiderea lunii Aprilie 2025?\n\nSe șterg 1 bursă (1 elev, 150.00 lei) și luna se închide."_s + coada);
        QVERIFY(burse::confirmareAnulare(4, 2025, obiectBurse(R"({"burse":3,"elevi":2,"total":"300.5"})"))
                    .contains(u"Se șterg 3 burse (2 elevi, 300.50 lei)"_s));
        // An empty reply still gives a full sentence, with the count taken as 0.
        QCOMPARE(burse::mesajAnulata(4, 2025, {}),
                 u"Luna Aprilie 2025 a fost anulată (0 burse șterse). Acum o poți deschide din nou."_s);
        QVERIFY(burse::confirmareRecalculare(5, 2025, 1, 0).contains(u"pentru 1 bursă cu valorile"_s));
        QVERIFY(burse::confirmareRecalculare(5, 2025, 3, 2)
                    .endsWith(u"\n\nBursele cu valoare manuală (2) rămân neschimbate."_s));
        // Equal totals, 10 before and 10 after, bring the line saying that nothing changed; it
        // stands between the count and the totals.
        QCOMPARE(burse::liniiRecalculare(obiectBurse(R"({"recalculate":4,"total_inainte":10,"total_dupa":10})")),
                 (QStringList{u"Burse recalculate: 4"_s, u"Toate sumele erau deja la zi — nu s-a schimbat nimic."_s,
                              u"Total lună: 10.00 lei → 10.00 lei"_s}));
        // Of 5 recalculated burse 3 changed their sum, and the total differs, so the count is
        // followed by the changed ones in brackets. The manual line comes last.
        QCOMPARE(burse::liniiModificaZile(obiectBurse(
                     R"({"zile_vechi":20,"zile_nou":19,"recalculate":5,"schimbate":3,"manuale":1,"total_inainte":100,"total_dupa":95})")),
                 (QStringList{u"Zile lucrătoare: 20 → 19"_s, u"Burse recalculate: 5 (și-au schimbat suma: 3)"_s,
                              u"Total lună: 100.00 lei → 95.00 lei"_s, u"Burse cu valoare manuală, neatinse: 1"_s}));
        // Without totals and manual burse just the lines for days and count remain, even though
        // the days stayed at 20.
        QCOMPARE(burse::liniiModificaZile(obiectBurse(R"({"zile_vechi":20,"zile_nou":20,"recalculate":0})")).size(), 2);
        QVERIFY(burse::notaModificaZile(2).endsWith(u"manuală (2) rămân neschimbate.\nCelelalte luni nu se ating."_s));
        // With no manual burse the bracketed count is left out and the rest of the note stays.
        QVERIFY(burse::notaModificaZile(0).endsWith(u"manuală rămân neschimbate.\nCelelalte luni nu se ating."_s));
    }

    // The class dialog and the move's outcome (a change of total below half a ban is no change).
    void classMoveTexts()
    {
        // The old classes may hold strings and numbers together; 6 must appear as text next to "5
        // A".
        const burse::SimulareMutare sim = burse::simulareMutare(
            obiectBurse(R"({"elevi":1,"burse_luna":2,"clase_vechi":["5 A",6],"luni_urmatoare":[{"luna":4,"burse":1},{"luna":5,"burse":2}]})"));
        QCOMPARE(burse::antetDialogClasa(sim, u"Martie 2025"_s, false),
                 u"1 elev selectat (2 burse în Martie 2025), acum în: 5 A, 6.\nElevul se mută cu toate bursele lui din lună."_s);
        // The last argument picks the heading: false for selected pupils, with their present
        // classes, true for renaming a class, where the old classes are not listed.
        QCOMPARE(burse::antetDialogClasa(sim, u"Martie 2025"_s, true),
                 u"1 elev (2 burse) în Martie 2025. Scrie numele nou al clasei:"_s);
        QCOMPARE(burse::textLuniUrmatoare(sim),
                 u"Schimbă și în lunile următoare deja deschise: Aprilie (1), Mai (2)"_s);
        QCOMPARE(burse::titluDialogClasa(u"5 A"_s), u"Redenumește clasa „5 A”"_s);

        // A count of 0 sets nimic, and the line says that the pupils were already in that class.
        burse::RezultatMutare r = burse::rezultatMutare(obiectBurse(R"({"modificate":0,"clasa_noua":"6 A"})"));
        QVERIFY(r.nimic);
        QCOMPARE(r.linie, u"Elevii erau deja în clasa „6 A” — nimic de schimbat."_s);
        // The totals differ by 0.004, less than 0.005, so no warning is given although the two
        // numbers are not equal.
        r = burse::rezultatMutare(obiectBurse(
            R"({"modificate":1,"clasa_noua":"6 A","luni":[{"an":2025,"luna":3}],"total_inainte":120.00,"total_dupa":120.004})"));
        QVERIFY(!r.nimic);
        QCOMPARE(r.linie, u"Clasa „6 A”: 1 bursă mutată (Martie 2025)."_s);
        QVERIFY(r.atentie.isEmpty());
        // The difference of 1.50 is a real one and fills atentie; the months touched are listed in
        // the order of the reply.
        r = burse::rezultatMutare(obiectBurse(
            R"({"modificate":3,"clasa_noua":"6 A","luni":[{"an":2025,"luna":3},{"an":2025,"luna":4}],"total_inainte":120,"total_dupa":118.5})"));
        QCOMPARE(r.linie, u"Clasa „6 A”: 3 burse mutate (Martie 2025, Aprilie 2025)."_s);
        QCOMPARE(r.atentie, u"Atenție: la salvare s-au refăcut și sumele cu valorile de acum: 120.00 lei → 118.50 lei."_s);
    }

    // The class table, the rename chooser and the ids it gathers.
    void classTableAndRename()
    {
        // Label "10 A" stands on three rows, one with id 0 and no parts, and the last row has no
        // label; the table, the chooser and the id list each treat these differently.
        const QList<QJsonObject> randuri = randuriBurse(R"([
            {"id_burse_scolare":"7","clasa_eticheta":"10 A","clasa":"10","litera":"A"},
            {"id_burse_scolare":"8","clasa_eticheta":"5 B","clasa":"5","litera":" B "},
            {"id_burse_scolare":"9","clasa_eticheta":"10 A","clasa":"10","litera":"A NR.1"},
            {"id_burse_scolare":"0","clasa_eticheta":"10 A"},
            {"id_burse_scolare":"11"}])");
        const burse::TabelClase tabel = burse::tabelClase(randuri);
        // The table holds each label once, leaves out the row without one, and sorts by class
        // number, so "5 B" is before "10 A".
        QCOMPARE(tabel.etichete(), (QStringList{u"5 B"_s, u"10 A"_s}));
        QCOMPARE(tabel.perEticheta.value(u"5 B"_s).litera, u"B"_s);
        // The last row of a label wins, also when it lacks the parts.
        QCOMPARE(tabel.perEticheta.value(u"10 A"_s).clasa, QString());
        const QList<burse::OptiuneRedenumire> optiuni = burse::optiuniRedenumire(randuri);
        // The chooser, unlike the table, also offers the row without a label, as a dash after the
        // real classes.
        QCOMPARE(optiuni.size(), 3);
        QCOMPARE(optiuni.at(0).text, u"5 B   (1 bursă)"_s);
        QCOMPARE(optiuni.at(1).text, u"10 A   (3 burse)"_s);
        QCOMPARE(optiuni.at(2).eticheta, u"—"_s);
        // The count above says 3, but the row with id 0 cannot be addressed, so two ids are
        // gathered.
        QCOMPARE(burse::idsClasa(randuri, u"10 A"_s), (QList<int>{7, 9}));
        QCOMPARE(burse::idsClasa(randuri, u"—"_s), (QList<int>{11}));
    }

    // The rows follow the order of the checks: account, then the pupil's CNP, then the holder's.
    // The first failure decides the message, and an empty field is no failure.
    void pupilChecks_data()
    {
        QTest::addColumn<QString>("cont");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("cnpTitular");
        QTest::addColumn<bool>("faraCnp");
        QTest::addColumn<bool>("verificaCnp");
        QTest::addColumn<QString>("eroare");
        const QString iban = u"Contul IBAN trebuie să aibă exact 24 de caractere, fără spații sau semne."_s;
        const QString bun = u"RO49AAAA1B31007593840000"_s;
        QTest::newRow("all valid") << bun << kCnpElevBun << kCnpTitularBun << false << true << QString();
        QTest::newRow("all empty") << QString() << QString() << QString() << false << true << QString();
        QTest::newRow("IBAN lower case") << u"ro49aaaa1b31007593840000"_s << QString() << QString() << false << true
                                         << QString();
        // Spaces inside the account are not removed for the user, so the usual groups of four are
        // refused.
        QTest::newRow("IBAN in groups") << u"RO49 AAAA 1B31 0075 9384 0000"_s << QString() << QString() << false
                                        << true << iban;
        QTest::newRow("IBAN 23") << bun.left(23) << QString() << QString() << false << true << iban;
        QTest::newRow("IBAN 25") << bun + u'0' << QString() << QString() << false << true << iban;
        // This account still has 24 characters, so it is the dash and not the length that gets it
        // refused.
        QTest::newRow("IBAN dash") << u"RO49-AAA1B31007593840000"_s << QString() << QString() << false << true << iban;
        // Also 24 characters long: Ă is a letter in Unicode, so a check for letters in general
        // would let it through.
        QTest::newRow("IBAN non-ASCII letter") << u"RO49ĂAAA1B31007593840000"_s << QString() << QString() << false
                                               << true << iban;
        QTest::newRow("IBAN before CNP") << u"x"_s << u"1"_s << QString() << false << true << iban;
        // The expected text is built from the validator's own message, so the row fixes the prefix
        // and not the validator's wording.
        QTest::newRow("pupil CNP short") << QString() << u"123"_s << QString() << false << true
                                         << u"CNP elev: "_s + *CnpValidator::valideaza(u"123"_s);
        QTest::newRow("both CNPs bad: pupil's") << QString() << u"123"_s << u"999"_s << false << true
                                                << u"CNP elev: "_s + *CnpValidator::valideaza(u"123"_s);
        // The mark for a pupil without CNP skips the check of the pupil's field, whatever it
        // holds.
        QTest::newRow("without CNP") << QString() << u"123"_s << QString() << true << true << QString();
        // With verificaCnp off, a text that is no CNP at all is accepted too, without the mark
        // being set.
        QTest::newRow("check off") << QString() << u"MD-2004"_s << QString() << false << false << QString();
        // The pupil's good number with its last digit changed from 0 to 1, so a check of length
        // and digits alone would miss it.
        QTest::newRow("holder bad") << QString() << kCnpElevBun << u"5010101400011"_s << false << true
                                    << u"CNP titular: "_s + *CnpValidator::valideaza(u"5010101400011"_s);
    }
    void pupilChecks()
    {
        QFETCH(QString, cont);
        QFETCH(QString, cnp);
        QFETCH(QString, cnpTitular);
        QFETCH(bool, faraCnp);
        QFETCH(bool, verificaCnp);
        QFETCH(QString, eroare);
        FormularElevBursier f;
        // The added blanks make each row also test that the account is trimmed; an empty one
        // becomes two blanks and must still count as empty.
        f.cont = u" "_s + cont + u" "_s;
        f.cnp = cnp;
        f.cnpTit = cnpTitular;
        f.faraCnp = faraCnp;
        f.verificaCnp = verificaCnp;
        QCOMPARE(f.verifica().value_or(QString()), eroare);
    }

    // The record fills the form; the map sends eleven trimmed keys, the bank 0 when unreadable.
    void pupilFields()
    {
        // The record is uneven on purpose: blanks, an unreadable bank, a flag sent as the string
        // "1", and a key the form does not know, which must not come back among the eleven.
        FormularElevBursier f = FormularElevBursier::dinInregistrare(obiectBurse(
            R"({"numele":" Pop ","prenumele1":"Ion","cnp":"5010101400010 ","cont_bancar":"ro49aaaa1b31007593840000","banca":"x","fara_cnp":"1","extra":5})"));
        QVERIFY(f.faraCnp);
        QVERIFY(!f.banca);
        const QJsonObject campuri = f.campuri();
        QCOMPARE(campuri.size(), 11);
        QCOMPARE(campuri.value(u"numele"_s).toString(), u"Pop"_s);
        QCOMPARE(campuri.value(u"cnp"_s).toString(), u"5010101400010"_s);
        // The account goes out in the case it was typed: lower case is accepted by the check but
        // not converted.
        QCOMPARE(campuri.value(u"cont_bancar"_s).toString(), u"ro49aaaa1b31007593840000"_s);
        QCOMPARE(campuri.value(u"banca"_s), QJsonValue(0));
        QCOMPARE(campuri.value(u"fara_cnp"_s), QJsonValue(true));
        QCOMPARE(campuri.value(u"initiala"_s).toString(), QString());
        QCOMPARE(FormularElevBursier::dinInregistrare(obiectBurse(R"({"banca":7})")).campuri().value(u"banca"_s),
                 QJsonValue(7));
        const QList<BancaBursier> banci = optiuniBanci(randuriBurse(R"([{"id_banci":"3","banca":"BT"},{"id_banci":"z"}])"));
        // The choice of no bank is put in front of the two rows. The row with the unreadable id
        // keeps its place, with no id and a dash for its name.
        QCOMPARE(banci.size(), 3);
        QVERIFY(!banci.at(0).id);
        QCOMPARE(banci.at(0).denumire, u"— fără bancă —"_s);
        QCOMPARE(banci.at(1).id, std::optional<int>(3));
        QVERIFY(!banci.at(2).id);
        QCOMPARE(banci.at(2).denumire, u"—"_s);
    }
};

// Supplies main() and runs the slots; the .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TstBurseLogica)
#include "tst_burse_logica.moc"
