/*
 * Builds small workbooks in memory and checks how citesteBac and citesteStat400 turn their rows
 * into JSON records. Rows of values go through registruXlsx to become xlsx bytes; the importer
 * then returns the accepted records in valide, or throws an AppError when the file cannot be used.
 * Key order is checked on the record itself, values on its QJsonObject form. The rules the
 * importers build on, for dates, cell text, header search and header spelling, are also tested
 * alone, so a failure there points at the rule and not at the whole import.
 */
#include "core/statistici/cititor_import.h"

#include "platform/docs/xlsx_reader.h"
#include "platform/docs/zip_archive.h"
#include "platform/system/app_error.h"
#include "support/registre_statistici.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::cnpValid;
using test_fixture::registruXlsx;

namespace {

// Rows whose CNP fails the check are dropped, so the good rows need codes that pass it. There are
// two different ones so that the records can be told apart.
const QString kCnpA = cnpValid(5, QDate(2007, 3, 5), 101);
const QString kCnpB = cnpValid(6, QDate(2006, 11, 20), 102);

// Runs a read and returns the message of the AppError it throws, or an empty string if it
// succeeds. Another type of exception is not caught here and leaves the test function.
QString mesajCitire(const std::function<void()> &citeste)
{
    try {
        citeste();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// For looking up values only: QJsonObject sorts its keys, so the record's own order is lost. Tests
// of the order call keys() on the record instead.
QJsonObject obiect(const JsonOrdonat &record)
{
    return record.toJsonValue().toObject();
}

// The workbook with these numbers stored as reals ("9" written "9.0"), as some writers keep them.
QByteArray cuReale(const QByteArray &xlsx, const QList<QByteArray> &numere)
{
    // An xlsx file is a zip archive, so the entries are copied one by one into a new archive and
    // just the sheet's XML is edited on the way.
    const platform::ZipReader zip = platform::ZipReader::fromBytes(xlsx);
    platform::ZipWriter out;
    for (const QString &nume : zip.names()) {
        QByteArray date = zip.read(nume);
        // The search text includes the tags, so a cell must hold exactly that number: for "9",
        // <v>9</v> becomes <v>9.0</v>, while <v>19</v> stays as it is.
        if (nume.endsWith(u"sheet1.xml"_s))
            for (const QByteArray &n : numere)
                date.replace(QByteArray("<v>" + n + "</v>"), QByteArray("<v>" + n + ".0</v>"));
        out.add(nume, date);
    }
    return out.finish();
}

} // namespace

class TstCititorImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dateConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iso"); // empty: null
        QTest::newRow("day first with dots") << u"5.3.2005"_s << u"2005-03-05"_s;
        QTest::newRow("year first with slashes") << u"2005/3/5"_s << u"2005-03-05"_s;
        QTest::newRow("already ISO") << u"2024-08-31"_s << u"2024-08-31"_s;
        // There is no guess at the century; a year of two digits gives no date.
        QTest::newRow("two-digit year") << u"05.03.05"_s << QString();
        // Date cells take this form as text, which is why they give no day later on.
        QTest::newRow("ISO time stamp") << u"2005-03-05T00:00:00.000Z"_s << QString();
        QTest::newRow("two parts") << u"03.2005"_s << QString();
        // The four-digit part is the year and goes first. The others are padded to two digits but
        // not checked against a calendar, so 4 becomes 04 and 123 passes through.
        QTest::newRow("long part kept whole") << u"123.4.2005"_s << u"2005-04-123"_s;
    }
    void dateConversion()
    {
        QFETCH(QString, text);
        QFETCH(QString, iso);
        QCOMPARE(import_stat::_toIso(text).value_or(QString()), iso);
    }

    void cellTextRule()
    {
        // Thirteen digits fit exactly in a double, but the text must have them all, with no
        // exponent and no ".0"; otherwise a CNP stored as a number could not be recognised.
        platform::XlsxCell intreg{platform::XlsxCellType::Integer, false, 0, 5081112043216.0, {}};
        QCOMPARE(import_stat::textCelula(intreg), u"5081112043216"_s);
        platform::XlsxCell real{platform::XlsxCellType::Real, false, 0, 9.5, {}};
        QCOMPARE(import_stat::textCelula(real), u"9.5"_s);
        platform::XlsxCell adevar{platform::XlsxCellType::Boolean, false, 0, 1, {}};
        QCOMPARE(import_stat::textCelula(adevar), u"true"_s);
        // The cell holds a date as a count of days from 30 December 1899; 5 March 2005 is day
        // 38416.
        platform::XlsxCell data{platform::XlsxCellType::Date, false, 0,
                                static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2005, 3, 5))), {}};
        QCOMPARE(import_stat::textCelula(data), u"2005-03-05T00:00:00.000Z"_s);
        // Under a date key the stamp does not read as a day: null.
        QVERIFY(import_stat::valoareData(data).isNull());
    }

    void bacHeaderDetection_data()
    {
        QTest::addColumn<int>("randAntet"); // the header's row, counted from 0
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("gasit");
        QTest::newRow("row 3, mixed case and blanks") << 2 << u" Cnp "_s << u"nUME"_s << true;
        QTest::newRow("row 10") << 9 << u"CNP"_s << u"NUME"_s << true;
        // Counted from 0, index 9 is the last row searched, so index 10 is past the limit.
        QTest::newRow("row 11 is too low") << 10 << u"CNP"_s << u"NUME"_s << false;
        // The whole cell must equal the word; containing it is not enough.
        QTest::newRow("a cell with other words") << 1 << u"CNP candidat"_s << u"NUME"_s << false;
    }
    void bacHeaderDetection()
    {
        QFETCH(int, randAntet);
        QFETCH(QString, cnp);
        QFETCH(QString, nume);
        QFETCH(bool, gasit);
        // Puts randAntet one-cell title rows on top, so the header appended next lands at exactly
        // that index: with 2, the titles are rows 0 and 1.
        QList<QList<QVariant>> randuri(randAntet, QList<QVariant>{u"titlu"_s});
        randuri.append({cnp, nume});
        randuri.append({kCnpA, u"Candidat Unu"_s});
        const QByteArray xlsx = registruXlsx(randuri);
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(xlsx).readSheet();
        const auto norm = [](const QString &t) { return t.trimmed().toUpper(); };
        // When no row matches, the result is 0, which is also the index of the first row. The
        // return value alone thus does not say that a header was found; the import has to check
        // that row for CNP and NUME, as the message below shows.
        QCOMPARE(import_stat::randAntet(foaie, norm), gasit ? randAntet : 0);
        const QString mesaj = mesajCitire([&xlsx] { import_stat::citesteBac(xlsx); });
        if (gasit)
            QCOMPARE(mesaj, QString());
        else
            QCOMPARE(mesaj, u"Antetul nu conține CNP/NUME — nu pare fișierul cu rezultatele la bac."_s);
    }

    void bacRecords()
    {
        // "Nota" and "nota" become one key, while "DATA_NASTERII" and "Data nașterii" stay two.
        // Under the header come two good rows, the second with ".0" after its CNP, then two blank
        // ones (no cells, and a lone space), then two that are skipped: thirteen digits that fail
        // the check, and a code one digit short.
        const QByteArray xlsx = registruXlsx({
            {u"CNP"_s, u"Nume"_s, u"Nota"_s, u"DATA_NASTERII"_s, u"nota"_s, u"Data nașterii"_s},
            {kCnpA, u"Ana Demo"_s, u"7.5"_s, QDate(2007, 3, 5), u"8.5"_s, u"5.3.2007"_s},
            {QString(kCnpB + u".0"_s), u"Dan Demo"_s, u"9"_s, u"20.11.2006"_s, QVariant(), QVariant()},
            {},
            {QVariant(), u" "_s},
            {u"1234567890123"_s, u"Cod Greșit"_s},
            {kCnpA.left(12), u"Scurt"_s},
        });
        const import_stat::Citire citire = import_stat::citesteBac(xlsx);
        QCOMPARE(citire.valide.size(), 2);
        QCOMPARE(citire.sarite, 2); // blank rows are not counted
        // Column order; a repeated header keeps its first place.
        QCOMPARE(citire.valide.at(0).keys(), (QStringList{u"cnp"_s, u"nume"_s, u"nota"_s, u"data_nasterii"_s, u"data nașterii"_s}));
        const QJsonObject a = obiect(citire.valide.at(0));
        QVERIFY(a.contains(u"data_nasterii"_s) && a.value(u"data_nasterii"_s).isNull()); // a real date cell
        QCOMPARE(a.value(u"data nașterii"_s).toString(), u"5.3.2007"_s);  // another key, sent as read
        QCOMPARE(a.value(u"nota"_s).toString(), u"8.5"_s);                 // the rightmost of a repeated header
        const QJsonObject b = obiect(citire.valide.at(1));
        // The ".0" was cut before the check, and the record carries the shortened code.
        QCOMPARE(b.value(u"cnp"_s).toString(), kCnpB);
        // This is the date key, so a day typed as text is converted, unlike the one under "data
        // nașterii".
        QCOMPARE(b.value(u"data_nasterii"_s).toString(), u"2006-11-20"_s);
        QVERIFY(b.value(u"nota"_s).isNull()); // the rightmost cell is empty
        QVERIFY(b.value(u"data nașterii"_s).isNull());
    }

    void bacChecks()
    {
        QCOMPARE(mesajCitire([] { import_stat::citesteBac(registruXlsx({{u"CNP"_s, u"NUME"_s}})); }),
                 u"Fișierul nu conține date."_s);
        // There is a data row here, but its code fails the check, so the message differs from that
        // of a file with no rows.
        QCOMPARE(mesajCitire([] {
                     import_stat::citesteBac(registruXlsx({{u"CNP"_s, u"NUME"_s}, {u"1111111111111"_s, u"X"_s}}));
                 }),
                 u"Niciun candidat valid în fișier."_s);
        // The wording for bytes that are not a workbook is left open. What counts is that the
        // failure arrives as an AppError, since mesajCitire catches nothing else.
        QVERIFY(!mesajCitire([] { import_stat::citesteBac("nu este un registru"); }).isEmpty());
    }

    void headerNormalisation_data()
    {
        QTest::addColumn<QString>("antet");
        QTest::addColumn<QString>("normal");
        // Ț and Ș exist with a comma below and with a cedilla, as different characters that look
        // alike. Both spellings must end as plain T and S, or the same header would match in one
        // file and not in another.
        QTest::newRow("comma-below forms") << u"Județ unitate formațiune"_s << u"JUDET UNITATE FORMATIUNE"_s;
        QTest::newRow("cedilla forms") << u"JUDEŢ NAŞTERE"_s << u"JUDET NASTERE"_s;
        QTest::newRow("breve, circumflex and i") << u"vârsta în anul mărcii"_s << u"VARSTA IN ANUL MARCII"_s;
        // A line break with blanks around it becomes one space, and the no-break space at the end
        // is trimmed like an ordinary one.
        QTest::newRow("doubled blanks and breaks") << u"  DATA \n  NASTERE\u00A0"_s << u"DATA NASTERE"_s;
        QTest::newRow("dots stay") << u"Asoc. activa unit. curenta"_s << u"ASOC. ACTIVA UNIT. CURENTA"_s;
    }
    void headerNormalisation()
    {
        QFETCH(QString, antet);
        QFETCH(QString, normal);
        QCOMPARE(import_stat::_norm(antet), normal);
    }

    void columnTableIsWhole()
    {
        const QList<import_stat::Coloana400> &coloane = import_stat::coloane400();
        QCOMPARE(coloane.size(), 92);
        QSet<QString> chei;
        int date = 0;
        for (const import_stat::Coloana400 &c : coloane) {
            chei.insert(QString::fromUtf16(c.cheie));
            // Headers from the workbook are normalised before they are compared, so a table entry
            // not already in that form could never match. Normalising it again must change
            // nothing.
            QCOMPARE(import_stat::_norm(QString::fromUtf16(c.antet)), QString::fromUtf16(c.antet));
            date += c.conversie == import_stat::ConversieColoana::Data ? 1 : 0;
        }
        // A key used twice would make two columns write to the same place in a record.
        QCOMPARE(chei.size(), 92);
        QCOMPARE(date, 5);
    }

    void report400Records()
    {
        // The title row makes the import search for its header. "Limba maternă" occurs three times
        // once normalised: the first fills limba_materna, the second limba_materna_formatiune, and
        // the third is ignored. "Data  nașterii" normalises to DATA NASTERII, not DATA NASTERE,
        // and "VARSTA ANI" is not VARSTA, so neither gives a key. The last row has 8 cells under
        // 11 headers; the missing ones count as empty.
        const QByteArray xlsx = registruXlsx({
            {u"Raport 400"_s},
            {u"cnp"_s, u"Nume"_s, u"Limba maternă"_s, u"Data  nașterii"_s, u"DATA INCEPUT ASOC. FORMATIUNE"_s,
             u"VARSTA ANI"_s, u"LIMBA MATERNA"_s, u"LIMBA MATERNA"_s, u"NUME"_s, u"COLOANA STRAINA"_s,
             u"DATA SFARSIT ASOC. FORMATIUNE"_s},
            {kCnpA, u"Ana"_s, u"română"_s, u"x"_s, QDate(2024, 9, 9), u"17"_s, u"maghiară"_s, u"germană"_s, u"Alt"_s,
             u"y"_s, u"31.08.2025"_s},
            {kCnpB, u"Dan"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        });
        const import_stat::Citire citire = import_stat::citesteStat400(xlsx);
        QCOMPARE(citire.valide.size(), 2);
        // Only the table's keys whose header was found, in the table's order, then the second
        // mother tongue.
        QCOMPARE(citire.valide.at(0).keys(),
                 (QStringList{u"cnp"_s, u"nume"_s, u"limba_materna"_s, u"data_inceput_asoc_formatiune"_s,
                              u"data_sfarsit_asoc_formatiune"_s, u"limba_materna_formatiune"_s}));
        const QJsonObject a = obiect(citire.valide.at(0));
        QCOMPARE(a.value(u"nume"_s).toString(), u"Ana"_s);                  // the leftmost of a repeated header
        QCOMPARE(a.value(u"limba_materna"_s).toString(), u"română"_s);
        QCOMPARE(a.value(u"limba_materna_formatiune"_s).toString(), u"maghiară"_s);
        // A real date cell is null; a day typed as text is converted.
        QVERIFY(a.value(u"data_inceput_asoc_formatiune"_s).isNull());
        QCOMPARE(a.value(u"data_sfarsit_asoc_formatiune"_s).toString(), u"2025-08-31"_s);
        QVERIFY(!a.contains(u"data_nastere"_s)); // "Data  nașterii" is another header
        QVERIFY(!a.contains(u"varsta"_s));
        // A present column with an empty cell sends null; an absent one sends nothing.
        const QJsonObject b = obiect(citire.valide.at(1));
        QVERIFY(b.contains(u"limba_materna"_s) && b.value(u"limba_materna"_s).isNull());
        QVERIFY(b.value(u"limba_materna_formatiune"_s).isNull());
        QVERIFY(b.value(u"data_inceput_asoc_formatiune"_s).isNull());

        // With one mother tongue column there is no second one to read, so the key is left out and
        // not sent as null.
        const QByteArray oLimba = registruXlsx({{u"CNP"_s, u"NUME"_s, u"LIMBA MATERNA"_s}, {kCnpA, u"Ana"_s, u"română"_s}});
        QVERIFY(!obiect(import_stat::citesteStat400(oLimba).valide.at(0)).contains(u"limba_materna_formatiune"_s));

        // The table's order, not the workbook's.
        const QByteArray invers = registruXlsx({{u"DATA NASTERE"_s, u"SEX"_s, u"NUME"_s, u"CNP"_s},
                                                {u"5.3.2007"_s, u"M"_s, u"Ana"_s, kCnpA}});
        QCOMPARE(import_stat::citesteStat400(invers).valide.at(0).keys(),
                 (QStringList{u"cnp"_s, u"nume"_s, u"sex"_s, u"data_nastere"_s}));
    }

    // A whole number the workbook stored as a real reads with ".0"; a CNP so stored is cut
    // before its check, in both imports.
    void wholeRealsKeepTheirPoint()
    {
        // The CNP goes in as a number, not text, so that its cell can be rewritten as a real. The
        // 9 is rewritten too, but 12 is not in the list and stays whole, which gives both forms in
        // one row.
        const QByteArray bac = cuReale(registruXlsx({{u"CNP"_s, u"NUME"_s, u"NOTA"_s, u"NR"_s},
                                                     {kCnpA.toLongLong(), u"Ana"_s, 9, 12}}),
                                       {kCnpA.toLatin1(), "9"});
        const import_stat::Citire citireBac = import_stat::citesteBac(bac);
        // With its ".0" the code has 15 characters and would fail the check, so a count of 0 shows
        // that it was cut first.
        QCOMPARE(citireBac.sarite, 0);
        const QJsonObject candidat = obiect(citireBac.valide.at(0));
        QCOMPARE(candidat.value(u"cnp"_s).toString(), kCnpA);
        // Only the CNP loses its ".0"; other values are sent as the cell reads.
        QCOMPARE(candidat.value(u"nota"_s).toString(), u"9.0"_s);
        QCOMPARE(candidat.value(u"nr"_s).toString(), u"12"_s); // stored as a whole number

        const QByteArray r400 = cuReale(registruXlsx({{u"CNP"_s, u"NUME"_s, u"VARSTA"_s},
                                                      {kCnpA.toLongLong(), u"Ana"_s, 17}}),
                                        {kCnpA.toLatin1(), "17"});
        const QJsonObject elev = obiect(import_stat::citesteStat400(r400).valide.at(0));
        QCOMPARE(elev.value(u"cnp"_s).toString(), kCnpA);
        QCOMPARE(elev.value(u"varsta"_s).toString(), u"17.0"_s);
    }

    void report400Checks()
    {
        // "CNP ELEV" is not the CNP header, so the file is refused for its header and not for its
        // useless data row.
        QCOMPARE(mesajCitire([] { import_stat::citesteStat400(registruXlsx({{u"CNP ELEV"_s, u"NUME"_s}, {u"x"_s}})); }),
                 u"Antetul nu conține CNP/NUME — nu pare exportul SIIIR „raport 400\"."_s);
        // The header is right this time; the single row falls at the CNP check and leaves no
        // record.
        QCOMPARE(mesajCitire([] {
                     import_stat::citesteStat400(registruXlsx({{u"CNP"_s, u"NUME"_s}, {u"123"_s, u"X"_s}}));
                 }),
                 u"Niciun elev valid în fișier (verifică CNP-urile)."_s);
    }
};

// Creates the application object that suits the linked Qt modules, unlike the GUI-less variant of
// this macro.
QTEST_MAIN(TstCititorImport)
#include "tst_cititor_import.moc"
