/*
 * Pins how the overprint forms read, check, group and send a record, by comparing results with
 * literal texts, lists and JSON. Where a slot has a twin ending in _data, Qt Test runs the twin
 * first to build a table, then runs the slot once per row, and QFETCH reads the columns by name
 * and type. The two helpers turn JSON text into input objects and the grouped result into one line
 * of text, so that a single comparison covers groups, fields and values. The test class holds no
 * data of its own, so each slot can run alone or in any order.
 */
#include "core/overprint/atestat_profesional.h"
#include "core/overprint/campuri_plasate.h"
#include "core/overprint/formular_diploma.h"
#include "core/overprint/valori_verificate.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using overprint::DataFormular;

namespace {

// JSON that fails to parse gives an empty list here, not an error, and an array element that is
// not an object becomes an empty object. A typing slip in a row's JSON therefore shows up as
// missing groups in the comparison.
QList<QJsonObject> obiecteFormular(const QByteArray &json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        out.append(v.toObject());
    return out;
}

// "grup: col=valoare, col=valoare | grup: …"
QString descrieGrupe(const QList<overprint::GrupCampuri> &grupe)
{
    // The order of groups and of fields is kept as received, so comparing the text checks the
    // order too. An empty value leaves "col=" and an empty list of groups gives an empty string.
    QStringList parti;
    for (const overprint::GrupCampuri &g : grupe) {
        QStringList campuri;
        for (const overprint::CampPlasat &c : g.campuri)
            campuri.append(c.col + u'=' + c.valoare);
        parti.append(g.nume + u": "_s + campuri.join(u", "_s));
    }
    return parti.join(u" | "_s);
}

} // namespace

class TstOverprintFormular : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldListsHoldTheirRows()
    {
        // The sizes and the positions used below are tied together: adding or removing a row in
        // either list means updating the count and each index after it. Positions count from 0, so
        // 104 is the last of the 105 rows.
        const auto &manual = overprint::campuriManual();
        const auto &complet = overprint::campuriComplet();
        QCOMPARE(manual.size(), 27);
        QCOMPARE(complet.size(), 105);
        // Only the issue date is a date; the birth date of the full list is text.
        QStringList dateManual;
        // Collecting the keys and comparing the whole list catches both a lost date flag and an
        // extra one, and the failure prints which keys were flagged.
        for (const auto &r : manual)
            if (r.data)
                dateManual.append(r.cheie);
        QCOMPARE(dateManual, QStringList{u"data_eliberarii"_s});
        for (const auto &r : complet)
            QVERIFY2(!r.data, qPrintable(r.cheie));
        QCOMPARE(manual.at(14).etichetaAfisata(), u"Data eliberării"_s);
        QCOMPARE(complet.at(6).cheie, u"data_nasterii"_s);
        QCOMPARE(complet.at(104).cheie, u"pachetbirotica"_s);
        // Row 42 is a note: it has text to show but no key, so it has no value to store.
        QVERIFY(!complet.at(42).nota.isEmpty() && complet.at(42).cheie.isEmpty());
        // Pointers let one loop walk both lists without copying them.
        for (const auto *lista : {&manual, &complet}) {
            // The set starts empty for each list, so a key may appear in both lists but not twice
            // in the same one.
            QSet<QString> chei;
            for (const auto &r : *lista) {
                // A row is a heading, a note or a field here, never two at once.
                QCOMPARE(int(!r.titlu.isEmpty()) + int(!r.nota.isEmpty()) + int(!r.cheie.isEmpty()), 1);
                // Headings and notes all have an empty key; without this check the second of them
                // would count as a duplicate.
                if (!r.cheie.isEmpty()) {
                    QVERIFY2(!chei.contains(r.cheie), qPrintable(r.cheie));
                    chei.insert(r.cheie);
                }
            }
        }
    }

    void storedDates_data()
    {
        // The column names and types must match the QFETCH lines in storedDates(), or the run
        // fails when it reads the row. The column zi tells whether a day was recognised at all.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("zi");
        QTest::addColumn<QString>("afisata");
        QTest::addColumn<QString>("trimisa");
        QTest::newRow("ISO") << QByteArray(R"({"d":"2025-07-14"})") << true << u"14.07.2025"_s << u"2025-07-14"_s;
        // The time is dropped both from the shown text and from the sent one: "2025-07-14
        // 00:00:00" is sent as "2025-07-14".
        QTest::newRow("ISO with a time") << QByteArray(R"({"d":"2025-07-14 00:00:00"})") << true << u"14.07.2025"_s
                                         << u"2025-07-14"_s;
        // A text that is not recognised is neither shown nor sent, not even as it stands; both
        // results are empty.
        QTest::newRow("dotted is none") << QByteArray(R"({"d":"14.07.2025"})") << false << QString() << QString();
        // The shape is right but February has no day 30, so matching the digits is not enough; the
        // day must exist.
        QTest::newRow("impossible ISO is none") << QByteArray(R"({"d":"2025-02-30"})") << false << QString() << QString();
        QTest::newRow("ISO not at the start") << QByteArray(R"({"d":" 2025-07-14"})") << false << QString() << QString();
        QTest::newRow("a number") << QByteArray(R"({"d":20250714})") << false << QString() << QString();
        QTest::newRow("missing") << QByteArray("{}") << false << QString() << QString();
        QTest::newRow("null") << QByteArray(R"({"d":null})") << false << QString() << QString();
        QTest::newRow("blanks") << QByteArray(R"({"d":"   "})") << false << QString() << QString();
    }
    void storedDates()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, zi);
        QFETCH(QString, afisata);
        QFETCH(QString, trimisa);
        // A key missing from the record arrives as an undefined JSON value and a null one as null,
        // and both must end as no date.
        const DataFormular d = DataFormular::dinInregistrare(QJsonDocument::fromJson(record).object().value(u"d"_s));
        QCOMPARE(d.zi.has_value(), zi);
        QCOMPARE(d.afisata(), afisata);
        QCOMPARE(d.trimisa(), trimisa);
        // Having a value and sending a non-empty text must agree on each row, including the
        // rejected ones.
        QCOMPARE(d.areValoare(), !trimisa.isEmpty());
    }

    void pickingOrClearingReplacesAStoredDay()
    {
        // Starting from a stored day matters: it shows that alege() replaces the old value instead
        // of filling a gap.
        DataFormular d = DataFormular::dinInregistrare(u"2025-07-14"_s);
        d.alege(QDate(2026, 6, 30));
        QCOMPARE(d.trimisa(), u"2026-06-30"_s);
        // Loaded again from the record, so that sterge() is tested on a stored day and not on the
        // one picked above.
        d = DataFormular::dinInregistrare(u"2025-07-14"_s);
        d.sterge();
        QCOMPARE(d.trimisa(), QString());
        QVERIFY(!d.areValoare());
    }

    void pickerStartsInsideItsRange_data()
    {
        // The day for "today" is a column and not the system clock, so the rows give the same
        // result whenever they are run.
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QDate>("start");
        QTest::newRow("the chosen day") << u"2025-07-14"_s << QDate(2026, 1, 5) << QDate(2025, 7, 14);
        QTest::newRow("today without a day") << QString() << QDate(2026, 1, 5) << QDate(2026, 1, 5);
        QTest::newRow("a day before 2023") << u"2019-06-01"_s << QDate(2026, 1, 5) << QDate(2023, 1, 1);
        // Past the upper end the picker starts at 1 January 2030, not at the end of that year.
        QTest::newRow("a day after 2030") << u"2031-06-01"_s << QDate(2026, 1, 5) << QDate(2030, 1, 1);
        // The dotted text counts as no date, so today is used, and today is held to the range as
        // well: 3 March 2031 becomes 1 January 2030.
        QTest::newRow("today after 2030") << u"14.07.2025"_s << QDate(2031, 3, 3) << QDate(2030, 1, 1);
    }
    void pickerStartsInsideItsRange()
    {
        QFETCH(QString, stocat);
        QFETCH(QDate, azi);
        QFETCH(QDate, start);
        QCOMPARE(DataFormular::dinInregistrare(stocat).startPicker(azi), start);
    }

    void formBodySendsEveryFieldTrimmed()
    {
        // The rows cover a heading without a key, a text with spaces around it, a text of blanks,
        // a field with no typed text and two dates. The heading must leave no trace in the body.
        const QList<overprint::RandFormular> lista{
            {u"Titlu"_s, {}, {}, {}, false},
            {{}, {}, u"nume"_s, u"Nume"_s, false},
            {{}, {}, u"tata"_s, {}, false},
            {{}, {}, u"neatins"_s, {}, false},
            {{}, {}, u"data_eliberarii"_s, {}, true},
            {{}, {}, u"data_alta"_s, {}, true},
        };
        // From the record itself just the id reaches the body: the stored "Pop" gives way to the
        // typed text, and altceva, which is not in the list, is dropped.
        const QJsonObject rec{{u"id"_s, u"17"_s}, {u"nume"_s, u"Pop"_s}, {u"altceva"_s, u"x"_s}};
        // No entry for neatins on purpose: a listed field without typed text must still be sent,
        // as an empty string.
        QHash<QString, QString> texte{{u"nume"_s, u"  Pop Ion "_s}, {u"tata"_s, u"   "_s}};
        QHash<QString, DataFormular> date{{u"data_eliberarii"_s, DataFormular::dinInregistrare(u"2025-07-14 00:00:00"_s)},
                                          {u"data_alta"_s, DataFormular::dinInregistrare(u"14.07.2025"_s)}};
        const QJsonObject corp = overprint::corpFormular(rec, lista, texte, date);
        // The whole object is compared, so an extra key fails the test just like a missing one.
        // The unreadable date data_alta is present but empty.
        QCOMPARE(corp, (QJsonObject{{u"id"_s, u"17"_s},
                                    {u"nume"_s, u"Pop Ion"_s},
                                    {u"tata"_s, QString()},
                                    {u"neatins"_s, QString()},
                                    {u"data_eliberarii"_s, u"2025-07-14"_s},
                                    {u"data_alta"_s, QString()}}));
        // The id goes as the record holds it.
        QCOMPARE(overprint::corpFormular(QJsonObject{{u"id"_s, 17}}, {}, {}, {}).value(u"id"_s), QJsonValue(17));
    }

    void placedFieldsAreGrouped_data()
    {
        QTest::addColumn<QByteArray>("campuri");
        QTest::addColumn<bool>("doarGoale");
        QTest::addColumn<bool>("diploma");
        QTest::addColumn<QString>("grupe");
        // The fields are deliberately out of order; one has no group and a null value, and must
        // land under "Alte câmpuri" with an empty text.
        const QByteArray amestec = R"([
            {"col":"x","valoare":"1","grup":"Semnături","gol":false},
            {"col":"nume","valoare":"Pop","grup":"Identitate elev","gol":false},
            {"col":"media","valoare":"","grup":"Rezultate & competențe","gol":true},
            {"col":"fara","valoare":null,"gol":true},
            {"col":"studii","valoare":"","grup":"Studii","gol":true},
            {"col":"y","valoare":"","grup":"Cotor","gol":true}
        ])";
        // "Semnături" comes first in the input but ends up after "Alte câmpuri", since the diploma
        // order does not name it. Groups outside that order follow in the order they first appear,
        // here "Semnături" and then "Cotor".
        QTest::newRow("diploma order, unknown groups last")
            << amestec << false << true
            << u"Identitate elev: nume=Pop | Studii: studii= | Rezultate & competențe: media= | Alte câmpuri: fara= | "
               u"Semnături: x=1 | Cotor: y="_s;
        QTest::newRow("certificate order of first appearance")
            << amestec << false << false
            << u"Semnături: x=1 | Identitate elev: nume=Pop | Rezultate & competențe: media= | Alte câmpuri: fara= | "
               u"Studii: studii= | Cotor: y="_s;
        // A group whose fields are all filtered out disappears with them: "Semnături" and
        // "Identitate elev" are not listed with no fields.
        QTest::newRow("empty only")
            << amestec << true << true
            << u"Studii: studii= | Rezultate & competențe: media= | Alte câmpuri: fara= | Cotor: y="_s;
        // Just the JSON value true marks a field as empty. A number, a text or a missing gol does
        // not, so nothing passes the filter and no group is left.
        QTest::newRow("gol as 1 or \"1\" is not empty")
            << QByteArray(R"([{"col":"a","gol":1},{"col":"b","gol":"1"},{"col":"c","gol":"true"},{"col":"d"}])") << true
            << true << QString();
        // The repeated cnp keeps the place and group of its first entry and takes the value of the
        // last, so it reads 2 under "Identitate elev" and "Cotor" is not created. The number 9.5
        // becomes the text "9.5".
        QTest::newRow("one field per col, the later value")
            << QByteArray(R"([{"col":"cnp","valoare":"1","grup":"Identitate elev"},
                              {"col":"media","valoare":9.5,"grup":"Examen"},
                              {"col":"cnp","valoare":"2","grup":"Cotor"}])")
            << false << true << u"Identitate elev: cnp=2 | Examen: media=9.5"_s;
    }
    void placedFieldsAreGrouped()
    {
        QFETCH(QByteArray, campuri);
        QFETCH(bool, doarGoale);
        QFETCH(bool, diploma);
        QFETCH(QString, grupe);
        // An empty order stands for the certificate case, where the groups stay in order of first
        // appearance.
        const QStringList ordine = diploma ? overprint::ordineGrupeDiploma() : QStringList();
        QCOMPARE(descrieGrupe(overprint::grupeazaCampuri(obiecteFormular(campuri), doarGoale, ordine)), grupe);
    }

    void placedFieldLabelFallsBackToTheKey()
    {
        // Neither field names a group, so both fall into the same one and can be read from first()
        // at positions 0 and 1.
        const auto grupe = overprint::grupeazaCampuri(
            obiecteFormular(R"([{"col":"a","eticheta":"Eticheta A"},{"col":"b"}])"), false);
        QCOMPARE(grupe.first().campuri.at(0).eticheta, u"Eticheta A"_s);
        QCOMPARE(grupe.first().campuri.at(1).eticheta, u"b"_s);
    }

    void certificateRowLine_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("linie");
        // Series and number form one part joined by a plain space, while the other parts are set
        // apart by the dot. The number may come as a JSON number.
        QTest::newRow("all parts") << QByteArray(R"({"cnp":"1","sesiunea":"iunie","specializare":"IT","serie_atestat":"A","numar_atestat":7})")
                                   << u"1  ·  iunie  ·  IT  ·  A 7"_s;
        // The space between series and number stays even when one of them is missing, hence the
        // trailing blank here and the extra leading one in the next row.
        QTest::newRow("a series and no number") << QByteArray(R"({"cnp":"1","serie_atestat":"AT","numar_atestat":""})")
                                                << u"1  ·  AT "_s;
        QTest::newRow("a number alone") << QByteArray(R"({"cnp":"1","numar_atestat":"42"})") << u"1  ·   42"_s;
        // With neither series nor number the last part is left out whole, so no dot is left
        // hanging after the CNP.
        QTest::newRow("empty parts left out") << QByteArray(R"({"cnp":"1","sesiunea":"","specializare":null})")
                                              << u"1"_s;
    }
    void certificateRowLine()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, linie);
        QCOMPARE(overprint::randAtestat(QJsonDocument::fromJson(record).object()), linie);
    }

    void commonDataKeysAndApplyTexts()
    {
        QCOMPARE(overprint::cheiComuneAtestat().size(), 17);
        // An empty list of keys falls back to a built-in one that begins with scoala; a list that
        // is given is kept as it is, unknown keys included.
        QCOMPARE(overprint::cheiDateComune({}).first(), u"scoala"_s);
        QCOMPARE(overprint::cheiDateComune({u"cif"_s, u"nou"_s}), (QStringList{u"cif"_s, u"nou"_s}));
        QCOMPARE(overprint::etichetaComunaAtestat(u"dobandind"_s), u"Dobândind (calificarea — comună tuturor)"_s);
        // An unknown key serves as its own label, so a new field still shows something.
        QCOMPARE(overprint::etichetaComunaAtestat(u"nou"_s), u"nou"_s);

        QCOMPARE(overprint::etichetaAplica(u"iunie 2026"_s), u"Salvează + aplică (sesiunea iunie 2026)"_s);
        QCOMPARE(overprint::etichetaAplica(std::nullopt), u"Salvează + aplică la toți"_s);
        // An empty session reads like no session at all; otherwise the text would end in
        // "(sesiunea )".
        QCOMPARE(overprint::etichetaAplica(QString()), u"Salvează + aplică la toți"_s);
        QCOMPARE(overprint::mesajAplicare(3, u"iunie 2026"_s),
                 u"Date comune salvate și aplicate la 3 atestate (sesiunea iunie 2026)."_s);
        QCOMPARE(overprint::mesajAplicare(0, std::nullopt), u"Date comune salvate și aplicate la 0 atestate."_s);
    }

    // Only a figure mistyped with letters is refused, with why; the words the ministry's export
    // writes for a missing grade, and any grade or number, go as typed; the texts take anything.
    void typedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("grade with a point") << u"media_generala"_s << u"9.45"_s << QString();
        // Spaces around the figure and a decimal comma are both accepted.
        QTest::newRow("grade with a comma") << u"nota_ea"_s << u" 9,45 "_s << QString();
        QTest::newRow("ten") << u"nota_finala_ed"_s << u"10"_s << QString();
        QTest::newRow("empty grade") << u"nota_eb"_s << u"  "_s << QString();
        QTest::newRow("absent") << u"nota_ea"_s << u"Absent"_s << QString();
        QTest::newRow("a dash") << u"nota_contestatie_eb"_s << u"-"_s << QString();
        QTest::newRow("recognised") << u"note_recun_ea"_s << u"R"_s << QString();
        // Letters and digits in the same text are not wrong by themselves: the grade "9,50" stands
        // as a figure of its own before its words.
        QTest::newRow("a grade and its words") << u"media_generala"_s << u"9,50 (nouă 50)"_s << QString();
        QTest::newRow("letter O for zero") << u"nota_ec"_s << u"1O"_s
                                           << u"„1O” nu este o notă: are cifre amestecate cu litere."_s;
        // The message quotes the text without its outer spaces, so " 9,5x " is reported as „9,5x”.
        QTest::newRow("a letter after a grade") << u"media_generala"_s << u" 9,5x "_s
                                                << u"„9,5x” nu este o notă: are cifre amestecate cu litere."_s;
        QTest::newRow("form number") << u"numar_diploma"_s << u"0012345"_s << QString();
        // Form numbers and exam years are refused as "număr" and grades as "notă", so the wording
        // depends on the key.
        QTest::newRow("form number with a letter") << u"numar_atestat"_s << u"00I2"_s
                                                   << u"„00I2” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("exam year") << u"an_examen"_s << u"26"_s << QString();
        QTest::newRow("exam year with a letter") << u"an_examen"_s << u"2O26"_s
                                                 << u"„2O26” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("a text field") << u"media_litere"_s << u"nouă 45"_s << QString();
        // "B2" mixes a letter with a digit and would be refused for a grade; it passes because
        // this key has no check, unlike note_recun_ea above.
        QTest::newRow("the competences' levels") << u"note_recun_c"_s << u"B2"_s << QString();
    }
    void typedValuesAreChecked()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(overprint::motivValoare(cheie, text), motiv);
        // The two keys named here are the ones in the table without a check. A new row for another
        // unchecked key must be added to this condition.
        QCOMPARE(overprint::areVerificare(cheie), cheie != u"media_litere" && cheie != u"note_recun_c");
    }

    // Printing stops on the record's first mistyped figure, named by its field; a grade the
    // server sends as a number, and a word in place of a grade, print.
    void aRecordsWrongValueIsNamed()
    {
        QCOMPARE(overprint::gresealaInregistrare(QJsonObject{
                     {u"media_generala"_s, 9.4}, {u"nota_ea"_s, u"8,50"_s}, {u"nota_eb"_s, u"Absent"_s}}),
                 QString());
        // Both nota_ec and numar_diploma are mistyped, yet one message comes back, opening with
        // the field's label "Nota Ec" and not with its key.
        QCOMPARE(overprint::gresealaInregistrare(QJsonObject{
                     {u"media_generala"_s, u"9.13"_s}, {u"nota_ec"_s, u"1O"_s}, {u"numar_diploma"_s, u"x1"_s}}),
                 u"Nota Ec: „1O” nu este o notă: are cifre amestecate cu litere."_s);
        // A name has no check, so the same "1O" that stops a grade passes here.
        QCOMPARE(overprint::gresealaInregistrare(QJsonObject{{u"nume"_s, u"1O"_s}}), QString());
    }
};

// Makes a main() with a core application and no GUI, so no display is needed. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstOverprintFormular)
#include "tst_overprint_formular.moc"
