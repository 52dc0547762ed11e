/*
 * Qt Test cases for the list of pupils' absences: the check of typed counts, the texts shown to
 * the user, the AjpisLista that keeps edits beside the stored rows, and the AjpisModel that
 * presents it as a table. Rows enter through setRanduri, edits are made by id as raw text, and
 * modificate, corpSalvare and primaEroare work out their answers from the two. The helpers at the
 * top build the small fixed list that most of the cases start from, and each test makes its own
 * copy, so edits do not leak between them.
 */
#include "core/ajpis/ajpis_logica.h"
#include "core/ajpis/ajpis_model.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that is not valid JSON gives an empty array here instead of an error, so a typing mistake
// in a literal shows up only as a failed comparison.
QJsonArray arrAjpisTest(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// The id is appended to both the first name and the CNP, so each row can be found by either: id 2
// becomes ANA2 with a CNP ending in 2. Name, class and formation are the same for each row.
QJsonObject randAjpisTest(int id, int total, int nemotivate, bool blocat = false, const QString &data = {})
{
    QJsonObject r{{u"id"_s, id},           {u"total"_s, total},      {u"nemotivate"_s, nemotivate},
                  {u"blocat"_s, blocat},   {u"nume"_s, u"POP"_s},    {u"prenume"_s, QString(u"ANA"_s + QString::number(id))},
                  {u"cnp"_s, QString(u"60903150478"_s + QString::number(id))}, {u"clasa"_s, u"a V-a A"_s},
                  {u"formatiune"_s, u"Sediu"_s}};
    // Without a date the key is left out altogether, so the list also has to cope with rows that
    // lack it.
    if (!data.isEmpty())
        r.insert(u"data_abandon"_s, data);
    return r;
}

// Three open rows (one with a date) and one locked.
AjpisLista listaAjpisTest()
{
    AjpisLista l;
    // Ids follow the row order: 1, 2 and 4 are open, 3 is locked, and 2 carries the date. The
    // tests below rely on these numbers.
    l.setRanduri({randAjpisTest(1, 5, 2), randAjpisTest(2, 0, 0, false, u"2026-11-03"_s), randAjpisTest(3, 4, 4, true),
                  randAjpisTest(4, 1, 0)});
    return l;
}

} // namespace

class TstAjpisLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verifica_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("nemotivate");
        QTest::addColumn<QString>("mesaj");
        const QString numar = u"Numărul de absențe trebuie să fie un număr întreg, de la 0 în sus."_s;
        const QString peste = u"Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s;
        // Blank fields count as 0 in the check, so a row left empty on both sides is valid.
        QTest::newRow("both empty count as 0") << u""_s << u"  "_s << QString();
        QTest::newRow("zero") << u"0"_s << u"0"_s << QString();
        // 999 is the highest count accepted. 1000 in either field gives the same message as text
        // that is not a number.
        QTest::newRow("999") << u"999"_s << u"999"_s << QString();
        QTest::newRow("equal counts") << u"7"_s << u" 7 "_s << QString();
        QTest::newRow("1000 total") << u"1000"_s << u"0"_s << numar;
        QTest::newRow("1000 unmotivated") << u"5"_s << u"1000"_s << numar;
        QTest::newRow("negative") << u"-1"_s << u"0"_s << numar;
        QTest::newRow("not a number") << u"3a"_s << u"0"_s << numar;
        QTest::newRow("fraction") << u"2.5"_s << u"0"_s << numar;
        QTest::newRow("unmotivated above total") << u"3"_s << u"4"_s << peste;
        // The empty total counts as 0, and 1 unmotivated absence is more than that.
        QTest::newRow("empty total, unmotivated set") << u""_s << u"1"_s << peste;
    }
    void verifica()
    {
        QFETCH(QString, total);
        QFETCH(QString, nemotivate);
        QFETCH(QString, mesaj);
        QCOMPARE(ajpisVerifica(total, nemotivate).value_or(QString()), mesaj);
    }

    void numarSiData_data()
    {
        // The functions are called while the table is being built, so the test itself only
        // compares two texts.
        QTest::addColumn<QString>("obtinut");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("nr 0 plural") << ajpisNr(0, u"copil"_s, u"copii"_s) << u"0 copii"_s;
        QTest::newRow("nr 1 singular") << ajpisNr(1, u"copil"_s, u"copii"_s) << u"1 copil"_s;
        QTest::newRow("nr 2 plural") << ajpisNr(2, u"rând"_s, u"rânduri"_s) << u"2 rânduri"_s;
        // Only 1 takes the singular; 21 is plural although it ends in 1.
        QTest::newRow("nr 21 plural") << ajpisNr(21, u"copil"_s, u"copii"_s) << u"21 copii"_s;
        QTest::newRow("date") << ajpisDataRo(u"2026-11-03"_s) << u"03.11.2026"_s;
        QTest::newRow("date with time") << ajpisDataRo(u"2026-11-03 10:00"_s) << u"03.11.2026"_s;
        // An unreadable date gives empty text here, whereas administrare::_fmtRoStr hands the
        // original text back.
        QTest::newRow("short date") << ajpisDataRo(u"2026-11-3"_s) << QString();
        QTest::newRow("no date") << ajpisDataRo(QString()) << QString();
    }
    void numarSiData()
    {
        QFETCH(QString, obtinut);
        QFETCH(QString, asteptat);
        QCOMPARE(obtinut, asteptat);
    }

    // The comparison is textual, locked rows never count, and a row typed back is no longer modified.
    void modificate_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("nemotivate");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("modificat");
        QTest::newRow("as stored") << 1 << u"5"_s << u"2"_s << QString() << false;
        QTest::newRow("blanks around") << 1 << u" 5 "_s << u"2"_s << QString() << false;
        // Equal as numbers but different as text, so the row counts as modified. Blanks around the
        // number, as in the row above, do not count.
        QTest::newRow("05 against 5") << 1 << u"05"_s << u"2"_s << QString() << true;
        QTest::newRow("emptied field") << 1 << u""_s << u"2"_s << QString() << true;
        QTest::newRow("other count") << 1 << u"5"_s << u"3"_s << QString() << true;
        // Row 2 has a stored date, so clearing it is a change even though both counts stay the
        // same.
        QTest::newRow("date cleared") << 2 << u"0"_s << u"0"_s << QString() << true;
        QTest::newRow("date kept") << 2 << u"0"_s << u"0"_s << u"2026-11-03"_s << false;
        QTest::newRow("date set") << 4 << u"1"_s << u"0"_s << u"2026-11-05"_s << true;
        // Both counts differ from the stored 4, but the row is locked and stays out of the result.
        QTest::newRow("locked row") << 3 << u"9"_s << u"9"_s << QString() << false;
    }
    void modificate()
    {
        QFETCH(int, id);
        QFETCH(QString, total);
        QFETCH(QString, nemotivate);
        QFETCH(QString, data);
        QFETCH(bool, modificat);
        AjpisLista l = listaAjpisTest();
        // If being modified were a flag set on the first edit, the "as stored" row would fail: its
        // total goes to 77 and then back to 5, and must end up unmodified.
        l.setTotal(id, u"77"_s);   // typed, then set back below
        l.setTotal(id, total);
        l.setNemotivate(id, nemotivate);
        l.setDataAbandon(id, data);
        QCOMPARE(l.modificate().size(), modificat ? 1 : 0);
        // first() must not be called on an empty list, so the id is compared only when one row is
        // expected.
        if (modificat)
            QCOMPARE(AjpisLista::id(l.modificate().first()), id);
    }

    // The body holds only modified rows, in the server's order, counts as numbers (an empty
    // field as 0) and an empty date text for none; the first failing row blocks with its name.
    void corpSalvareSiPrimaEroare()
    {
        AjpisLista l = listaAjpisTest();
        QVERIFY(l.corpSalvare().isEmpty());
        l.setTotal(4, u""_s);
        l.setNemotivate(4, u""_s);
        // Clears the only stored date in the list, which is enough to bring row 2 into the body
        // with its counts unchanged.
        l.setDataAbandon(2, {});
        l.setTotal(1, u"6"_s);
        // The edits were made on rows 4, 2 and 1, but the body lists 1, 2 and 4. Row 1 is sent
        // with its untouched unmotivated count of 2 as well, because a modified row goes out
        // whole.
        QCOMPARE(l.corpSalvare(), arrAjpisTest(R"([
            {"id":1,"total":6,"nemotivate":2,"data_abandon":""},
            {"id":2,"total":0,"nemotivate":0,"data_abandon":""},
            {"id":4,"total":0,"nemotivate":0,"data_abandon":""}])"));
        // Row 4 has both counts empty, which passes as 0 and 0.
        QVERIFY(!l.primaEroare());
        // Both rows now fail, row 4 with 3 against an empty total and row 2 with 1 against 0. Row
        // 4 was broken first, yet row 2 is reported because it comes first in the list.
        l.setNemotivate(4, u"3"_s);
        l.setNemotivate(2, u"1"_s);
        QCOMPARE(l.primaEroare().value_or(QString()),
                 u"POP ANA2: Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s);
    }

    void filtrate_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("ids");
        // A search of blanks only filters nothing, and locked rows are listed too.
        QTest::newRow("empty") << u"  "_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("first name, any case") << u" ana4 "_s << QList<int>{4};
        QTest::newRow("cnp") << u"609031504782"_s << QList<int>{2};
        QTest::newRow("class text") << u"v-a a"_s << QList<int>{1, 2, 3, 4};
        // Neither field contains this text alone; it matches only across the two names joined by
        // one blank.
        QTest::newRow("name and first name joined") << u"pop ana1"_s << QList<int>{1};
        QTest::newRow("nothing") << u"zzz"_s << QList<int>{};
    }
    void filtrate()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<int>, ids);
        QList<int> gasite;
        for (const QJsonObject &r : listaAjpisTest().filtrate(cautare))
            gasite.append(AjpisLista::id(r));
        // The lists are compared element by element, so the order of the rows is checked along
        // with the matches.
        QCOMPARE(gasite, ids);
    }

    void mesaje_data()
    {
        QTest::addColumn<QString>("obtinut");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("saved, none locked") << AjpisLista::mesajSalvare(1, 0) << u"Am salvat 1 rând."_s;
        // The arguments are the rows sent and the rows found locked, so the saved figure is the
        // difference: 5 - 2 = 3.
        QTest::newRow("saved 3 of 5, 2 locked")
            << AjpisLista::mesajSalvare(5, 2)
            << u"Am salvat 3 rânduri. 2 rânduri au fost blocate între timp de inspectorat și au rămas neschimbate."_s;
        QTest::newRow("saved 0 of 1, 1 locked")
            << AjpisLista::mesajSalvare(1, 1)
            << u"Am salvat 0 rânduri. 1 rând a fost blocat între timp de inspectorat și au rămas neschimbate."_s;
        QTest::newRow("catalogue, all found")
            << AjpisLista::mesajCatalog(2, 2, u"2026-11-01"_s, u"2026-11-30"_s)
            << u"Am completat absențele din catalog (01.11.2026 – 30.11.2026) pentru 2 copii. Verificați și apăsați „Salvează\"."_s;
        // The arguments are the children found and the children asked for, then the period. 2 - 1
        // = 1 is left to fill in by hand.
        QTest::newRow("catalogue, one missing")
            << AjpisLista::mesajCatalog(1, 2, u"2026-11-01"_s, u"2026-11-30"_s)
            << u"Am completat absențele din catalog (01.11.2026 – 30.11.2026) pentru 1 copil; 1 copil nu este în "
               u"catalogul unității și rămân de completat de mână. Verificați și apăsați „Salvează\"."_s;
        // With none found the sentence is a different one and does not mention the period.
        QTest::newRow("catalogue, none")
            << AjpisLista::mesajCatalog(0, 3, u"2026-11-01"_s, u"2026-11-30"_s)
            << u"Niciun copil din listă nu a fost găsit în catalogul unității pentru această lună."_s;
    }
    void mesaje()
    {
        QFETCH(QString, obtinut);
        QFETCH(QString, asteptat);
        QCOMPARE(obtinut, asteptat);
    }

    // Open rows take the catalogue's counts as text; locked and unknown rows are skipped, dates kept.
    void aplicaCatalog()
    {
        AjpisLista l = listaAjpisTest();
        const int n = l.aplicaCatalog(arrAjpisTest(R"([
            {"id":1,"total":8,"nemotivate":3},{"id":3,"total":9,"nemotivate":9},
            {"id":99,"total":1,"nemotivate":1},{"id":2,"total":1000,"nemotivate":0}])"));
        // Of the four entries, only those for rows 1 and 2 are applied and counted; 3 is locked
        // and 99 is not in the list.
        QCOMPARE(n, 2);
        QCOMPARE(l.editare(1).total, u"8"_s);
        QCOMPARE(l.editare(1).nemotivate, u"3"_s);
        // The catalogue entry has no date, and applying it must not wipe the one already there.
        QCOMPARE(l.editare(2).dataAbandon, u"2026-11-03"_s);
        // The locked row keeps its stored 4, not the 9 from the catalogue. Its values can still be
        // read through editare.
        QVERIFY(!l.editare(3).total.isEmpty() && l.editare(3).total == u"4"_s);
        // 1000 arrives from the catalogue and fails the check.
        QVERIFY(l.primaEroare().value_or(QString()).startsWith(u"POP ANA2: Numărul"_s));
    }

    // The table: numbering over the filtered rows, editable counts only on open rows, the
    // error role on both counts while the check fails, colours of locked and modified rows.
    void modelul()
    {
        AjpisModel m;
        m.setRanduri({randAjpisTest(1, 5, 2), randAjpisTest(3, 4, 4, true), randAjpisTest(4, 1, 0)});
        m.setCautare(u"ana4"_s);
        QCOMPARE(m.rowCount(), 1);
        // The remaining row is the third one loaded, but it is numbered 1 because numbering
        // follows the filtered view.
        QCOMPARE(m.index(0, AjpisModel::Nr).data().toString(), u"1"_s);
        // Clearing the search brings the three rows back, so from here on index 1 is the locked
        // row with id 3.
        m.setCautare({});
        QVERIFY(m.flags(m.index(0, AjpisModel::Total)) & Qt::ItemIsEditable);
        QVERIFY(!(m.flags(m.index(1, AjpisModel::Total)) & Qt::ItemIsEditable));
        QVERIFY(!(m.flags(m.index(0, AjpisModel::Nume)) & Qt::ItemIsEditable));
        QCOMPARE(m.index(1, AjpisModel::Stare).data().toString(), u"Blocat"_s);
        QVERIFY(m.index(1, AjpisModel::Total).data(Qt::BackgroundRole).isValid());
        // An open, untouched row has no background, which gives the starting point for the
        // modified row below.
        QVERIFY(!m.index(0, AjpisModel::Total).data(Qt::BackgroundRole).isValid());

        // 9 is more than the total of 5, yet setData succeeds: a failing value is kept and marked
        // through EroareRole, so the user can still correct it.
        QVERIFY(m.setData(m.index(0, AjpisModel::Nemotivate), u"9"_s, Qt::EditRole));
        QVERIFY(m.index(0, AjpisModel::Total).data(AjpisModel::EroareRole).toBool());
        QVERIFY(m.index(0, AjpisModel::Nemotivate).data(AjpisModel::EroareRole).toBool());
        QVERIFY(!m.index(0, AjpisModel::Nume).data(AjpisModel::EroareRole).toBool());
        // The modified colour covers the whole row, including columns that cannot be edited.
        QVERIFY(m.index(0, AjpisModel::Nume).data(Qt::BackgroundRole).isValid());
        QVERIFY(!m.setData(m.index(1, AjpisModel::Total), u"1"_s, Qt::EditRole));
        // Only the accepted edit counts; the refused one on the locked row leaves no trace.
        QCOMPARE(m.lista().modificate().size(), 1);
    }
};

// Creates the application class that the linked Qt modules call for, while the other two tests run
// with a QCoreApplication.
QTEST_MAIN(TstAjpisLogica)
#include "tst_ajpis_logica.moc"
