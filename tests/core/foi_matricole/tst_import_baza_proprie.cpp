/*
 * Checks how a workbook turns into import rows, and how the server's reply to an import turns into
 * counts and error lines. Each reader case describes a sheet as lists of texts, which
 * registruImport builds into workbook bytes for ImportBazaProprie::citeste, so the file format is
 * exercised along with the row rules. A case ends either in a thrown ApiMesajError, compared by
 * its text, or in a result whose row count, error lines and first row are compared. The server's
 * side is tested apart, with plain JSON objects given to RaportImportBaza::din.
 */
#include "foundation/api_errors.h"
#include "core/foi_matricole/import_baza_proprie.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/system/app_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "#" before a cell writes it as a number; an empty text leaves the cell out.
using FoaieImport = QList<QStringList>;

// List positions become cell positions directly, both from zero, so the row at index 3 is the one
// the reader's messages call 4. Rows may differ in length.
QByteArray registruImport(const FoaieImport &foaie)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet sheet = writer.addSheet(u"Raport 400"_s);
    for (int r = 0; r < foaie.size(); ++r)
        for (int c = 0; c < foaie.at(r).size(); ++c) {
            const QString &t = foaie.at(r).at(c);
            if (t.startsWith(u'#'))
                sheet.writeReal(r, c, t.mid(1).toDouble());
            else if (!t.isEmpty())
                sheet.writeText(r, c, t);
        }
    return writer.toBytes();
}

// The last digit of each must agree with the check digit computed from the others, or the rows
// using them would land among the errors.
const QString kCnpImport1 = u"5090101401001"_s;
const QString kCnpImport2 = u"6080101406002"_s;
const QStringList kAntetImport{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s};

QString mesajImport(const std::exception &e)
{
    return mesajEroare(e);
}

} // namespace

class TstImportBazaProprie final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisesHeaderTexts_data()
    {
        // The comma-below and cedilla spellings must give the same text. Outer blanks go, and
        // inner runs, tabs included, shrink to one space.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("norm");
        QTest::newRow("comma-below forms") << u"Inițiala tatălui"_s << u"INITIALA TATALUI"_s;
        QTest::newRow("cedilla forms") << u"INIŢIALA TATĂLUI"_s << u"INITIALA TATALUI"_s;
        QTest::newRow("doubled blanks") << u"  Initiala   tatalui "_s << u"INITIALA TATALUI"_s;
        QTest::newRow("tab and Î, Ş") << u"Data\tnaşterii în"_s << u"DATA NASTERII IN"_s;
        QTest::newRow("blank") << u"   "_s << QString();
    }
    void normalisesHeaderTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, norm);
        QCOMPARE(ImportBazaProprie::norm(text), norm);
    }

    // Each case is one small workbook; `eroare` is the failure it ends in, else the rows kept
    // (their count and the values of the first) and the local error lines.
    void readsTheReport_data()
    {
        QTest::addColumn<FoaieImport>("foaie");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("elevi");
        // A case lists just the keys it cares about; the test looks up those and ignores the rest,
        // so an empty object checks nothing of the first row.
        QTest::addColumn<QJsonObject>("primul");
        QTest::addColumn<QStringList>("erori");

        // The header has no column for pagina, and the key is still expected, with an empty text.
        QTest::newRow("header on the third row")
            << FoaieImport{{u"RAPORT 400"_s}, {u"Școala Demo"_s}, {u"Cnp"_s, u"Nume"_s, u"Prenume1"_s, u"Vol."_s},
                           {kCnpImport1, u"Pop"_s, u"Ion"_s, u"2"_s}}
            << QString() << 1
            << QJsonObject{{u"cnp"_s, 5090101401001LL}, {u"nume"_s, u"Pop"_s}, {u"prenume1"_s, u"Ion"_s},
                           {u"volumul"_s, u"2"_s}, {u"pagina"_s, u""_s}}
            << QStringList();
        // Ten title rows fill indexes 0 to 9 and put the header at index 10, where the search must
        // no longer reach it.
        FoaieImport unsprezece(10, QStringList{u"titlu"_s});
        unsprezece << kAntetImport << QStringList{kCnpImport1, u"POP"_s, u"ION"_s};
        QTest::newRow("header on the eleventh row is not found")
            << unsprezece
            << u"Antetul fișierului nu conține coloanele necesare (CNP / NUME / PRENUME1). Asigură-te că e exportul "
               u"SIIIR „raport 400\"."_s
            << 0 << QJsonObject() << QStringList();
        QTest::newRow("Prenume and Prenume 2")
            << FoaieImport{{u"CNP"_s, u"Nume"_s, u"Prenume"_s, u"Prenume 2"_s}, {kCnpImport1, u"POP"_s, u"Ion"_s, u"Vlad"_s}}
            << QString() << 1
            << QJsonObject{{u"prenume1"_s, u"Ion"_s}, {u"prenume2"_s, u"Vlad"_s}, {u"prenume3"_s, u""_s}}
            << QStringList();
        QTest::newRow("both Ș/Ț forms and doubled blanks")
            << FoaieImport{{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s, u"INIŢIALA  TATĂLUI"_s, u"Data nașterii"_s,
                            u"Localitate  naştere"_s, u"Naționalitate"_s},
                           {kCnpImport1, u"POP"_s, u"ION"_s, u"G."_s, u"07.03.2010"_s, u"Iași"_s, u"română"_s}}
            << QString() << 1
            << QJsonObject{{u"initiala_tatalui"_s, u"G."_s}, {u"data_nasterii"_s, u"07.03.2010"_s},
                           {u"localitate_nasterii"_s, u"Iași"_s}, {u"nationalitate"_s, u"română"_s}}
            << QStringList();
        // If the later CNP column won, the row would carry "x" and be refused, leaving no pupil.
        QTest::newRow("two CNP headers: the leftmost counts")
            << FoaieImport{{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s, u"CNP"_s}, {kCnpImport1, u"POP"_s, u"ION"_s, u"x"_s}}
            << QString() << 1 << QJsonObject{{u"cnp"_s, 5090101401001LL}} << QStringList();
        QTest::newRow("a CNP with .0 and one written as a number")
            << FoaieImport{kAntetImport, {kCnpImport1 + u".0"_s, u"POP"_s, u"ION"_s},
                           {u"#"_s + kCnpImport2, u"AVRAM"_s, u"IOANA"_s}}
            << QString() << 2 << QJsonObject{{u"cnp"_s, 5090101401001LL}} << QStringList();
        // Numbering counts the header as 1 and keeps blank rows: the bad CNP stands at index 3, so
        // the message says 4. Numbering after dropping blanks would say 3 and point the user at
        // the wrong row.
        QTest::newRow("an empty middle row keeps the sheet numbers")
            << FoaieImport{kAntetImport, {kCnpImport1, u"POP"_s, u"ION"_s}, {u" "_s, QString(), u"  "_s},
                           {u"123"_s, u"AVRAM"_s, u"IOANA"_s}}
            << QString() << 1 << QJsonObject()
            << QStringList{u"Rând 4: CNP „123\" — CNP nu are exact 13 cifre"_s};
        // The first row also lacks NUME, yet its line speaks of the check digit alone, so the CNP
        // is judged before the names. A row with a name but no CNP is an error, not a blank row.
        QTest::newRow("only invalid CNPs")
            << FoaieImport{kAntetImport, {u"5090101401002"_s, QString(), u"ION"_s}, {u"abc"_s, u"POP"_s, u"ION"_s},
                           {QString(), u"POP"_s, u"ION"_s}}
            << QString() << 0 << QJsonObject()
            << QStringList{u"Rând 2: CNP „5090101401002\" — Cifră de control CNP invalidă (calculată 1, primită 2)"_s,
                           u"Rând 3: CNP „abc\" — CNP nu are exact 13 cifre"_s,
                           u"Rând 4: CNP „\" — CNP nu are exact 13 cifre"_s};
        // The first row is refused, so the first pupil kept is the one from sheet row 3.
        QTest::newRow("a valid CNP without PRENUME1")
            << FoaieImport{kAntetImport, {kCnpImport1, u"POP"_s}, {kCnpImport2, u"AVRAM"_s, u"IOANA"_s}}
            << QString() << 1 << QJsonObject{{u"cnp"_s, 6080101406002LL}}
            << QStringList{u"Rând 2 (CNP 5090101401001): NUME sau PRENUME1 lipsă"_s};
        QTest::newRow("only the header")
            << FoaieImport{kAntetImport} << u"Fișierul nu conține rânduri de date (doar antet)."_s << 0
            << QJsonObject() << QStringList();
        QTest::newRow("no PRENUME1 column")
            << FoaieImport{{u"CNP"_s, u"NUME"_s, u"PRENUME2"_s}, {kCnpImport1, u"POP"_s, u"ION"_s}}
            << u"Antetul fișierului nu conține coloanele necesare (CNP / NUME / PRENUME1). Asigură-te că e exportul "
               u"SIIIR „raport 400\"."_s
            << 0 << QJsonObject() << QStringList();
        // Blank rows give neither pupils nor error lines, and that is a failure. The case with
        // only invalid CNPs keeps no pupil either, but returns normally with its error lines.
        QTest::newRow("blank rows after the header")
            << FoaieImport{kAntetImport, {u" "_s}, {QString(), QString(), u"  "_s}}
            << u"Nu există rânduri valide în fișier."_s << 0 << QJsonObject() << QStringList();
    }
    void readsTheReport()
    {
        QFETCH(FoaieImport, foaie);
        QFETCH(QString, eroare);
        QFETCH(int, elevi);
        QFETCH(QJsonObject, primul);
        QFETCH(QStringList, erori);
        const QByteArray bytes = registruImport(foaie);
        try {
            const ImportBazaProprie::Rezultat r = ImportBazaProprie::citeste(bytes);
            // Both endings share this slot. An expected failure that does not come stops here; an
            // unexpected one reaches the catch, where its text is compared with an empty one.
            QVERIFY2(eroare.isEmpty(), "expected a failure");
            QCOMPARE(r.elevi.size(), elevi);
            QCOMPARE(r.erori, erori);
            // first() needs a non-empty array. Cases with no pupils also give an empty primul, so
            // the loop does not run for them.
            for (auto it = primul.constBegin(); it != primul.constEnd(); ++it)
                QCOMPARE(r.elevi.first().toObject().value(it.key()), it.value());
        } catch (const ApiMesajError &e) {
            QCOMPARE(mesajImport(e), eroare);
        }
    }

    void sendsEverySixteenKeysWithEmptyTextsForMissingColumns()
    {
        const ImportBazaProprie::Rezultat r =
            ImportBazaProprie::citeste(registruImport({kAntetImport, {kCnpImport1, u" POP "_s, u"ION"_s}}));
        const QJsonObject elev = r.elevi.first().toObject();
        // The sheet has three columns and the object still has 16 keys, so the shape sent does not
        // depend on the file.
        QCOMPARE(elev.size(), 16);
        QVERIFY(elev.value(u"cnp"_s).isDouble());
        QCOMPARE(elev.value(u"nume"_s).toString(), u"POP"_s);
        // The keys come from the reader's own column list, so a column added there is checked here
        // too, while the 16 above is fixed by hand.
        for (const ImportBazaProprie::Coloana &c : ImportBazaProprie::coloane())
            if (c.cheie != u"cnp" && c.cheie != u"nume" && c.cheie != u"prenume1")
                QCOMPARE(elev.value(c.cheie), QJsonValue(u""_s));
    }

    void anUnreadableFileFailsWithTheReadersText()
    {
        try {
            ImportBazaProprie::citeste("nu este un registru");
            QFAIL("expected a failure");
        } catch (const AppError &e) {
            // The bytes are plain text, not a workbook; the failure must carry a message that does
            // not open with an exception's name.
            QVERIFY(!e.message().isEmpty());
            QVERIFY(!e.message().startsWith(u"Exception"_s));
        }
    }

    void readsTheServersCounts_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<int>("importati");
        QTest::addColumn<int>("sariti");
        QTest::addColumn<QStringList>("erori");
        QTest::newRow("a reply without counts") << QJsonObject() << 0 << 0 << QStringList();
        // The text "3" reads as 3. The second entry in errors is bare text instead of an object
        // and leaves no line.
        QTest::newRow("counts as text, errors with a stray entry")
            << QJsonObject{{u"imported"_s, u"3"_s},
                           {u"skipped"_s, 2},
                           {u"errors"_s, QJsonArray{QJsonObject{{u"cnp"_s, 5090101401001LL}, {u"eroare"_s, u"CNP invalid."_s}},
                                                    u"text"_s}}}
            << 3 << 2 << QStringList{u"CNP 5090101401001: CNP invalid."_s};
        // The boolean true is not taken for 1: like the word "trei", it gives 0.
        QTest::newRow("counts that do not read") << QJsonObject{{u"imported"_s, u"trei"_s}, {u"skipped"_s, true}} << 0
                                                 << 0 << QStringList();
    }
    void readsTheServersCounts()
    {
        QFETCH(QJsonObject, data);
        const RaportImportBaza raport = RaportImportBaza::din(data);
        // QTEST compares with the data column named in its second argument, so these names must
        // match the addColumn calls.
        QTEST(raport.importati, "importati");
        QTEST(raport.sariti, "sariti");
        QTEST(raport.eroriServer, "erori");
    }
};

QTEST_MAIN(TstImportBazaProprie)
#include "tst_import_baza_proprie.moc"
