/*
 * Checks the pupil record book built from disciplines with their marks and absences. Most tests
 * call asaza(), which composes the document and lays it out without producing PDF bytes, then
 * compare the page text or look up blocks by tag such as "detalii_1". Small builders make the
 * JSON, including entries with a key left out. Two tests go on to real bytes, and one of these has
 * pdftotext read them back. Tables of values cover the excused flag and the date format on their
 * own.
 */
#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"
#include "services/absenta_motivata.h"
#include "services/pdf_carnet_service.h"
#include "support/outside_tool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An Undefined value leaves the key "nota" out altogether, which differs from sending it as null.
// The tests use this for a mark record that has a date but no value.
QJsonObject nota(const QJsonValue &valoare, const QString &data)
{
    QJsonObject o{{u"data"_s, data}};
    if (!valoare.isUndefined())
        o.insert(u"nota"_s, valoare);
    return o;
}

// Works like nota(): Undefined leaves the key "motivat" out, and other values go in with their
// JSON type kept, so true, 1 and "1" stay distinct.
QJsonObject absenta(const QString &data, const QJsonValue &motivat)
{
    QJsonObject o{{u"data"_s, data}};
    if (!motivat.isUndefined())
        o.insert(u"motivat"_s, motivat);
    return o;
}

QJsonObject disciplina(const QString &nume, const QJsonArray &note, const QJsonArray &absente)
{
    return {{u"disciplina"_s, nume}, {u"profesor"_s, u"Ionescu Dan"_s}, {u"note"_s, note}, {u"absente"_s, absente}};
}

// Three disciplines: marks only, nothing at all, marks and every spelling of "motivat".
QJsonArray fixturaMica()
{
    return {
        disciplina(u"Matematică"_s, {nota(9, u"2025-03-05"_s), nota(u"4"_s, u"2025-03-12"_s)}, {}),
        disciplina(u"Desen"_s, {}, {}),
        disciplina(u"Istorie"_s, {nota(QJsonValue::Undefined, u"2025-10-01"_s)},
                   {absenta(u"2025-10-12"_s, true), absenta(u"2025-10-13"_s, 1), absenta(u"2025-10-14"_s, u"1"_s),
                    absenta(u"2025-10-15"_s, false), absenta(u"2025-10-16"_s, u"0"_s),
                    absenta(u"2025-10-17"_s, QJsonValue::Undefined)}),
    };
}

// The document lives only inside this call; the returned layout is what the tests read. The fixed
// time makes the printed "Generat: 15.03.2026 10:05" predictable.
pdf::LayoutInfo asaza(const QJsonArray &discipline, const QString &clasa = u"a VII-a B"_s)
{
    pdf::Document doc;
    PdfCarnetService::compune(doc, clasa, discipline, u"Popescu Ana"_s, QDateTime(QDate(2026, 3, 15), QTime(10, 5)));
    return doc.layout(pdf::Document::Record::Items);
}

// Page numbers start at 1 here, unlike list indexes. Pages are joined with a line break, so the
// last line of one does not run into the first of the next.
QString totText(const pdf::LayoutInfo &info)
{
    QStringList pagini;
    for (int p = 1; p <= info.pageCount; ++p)
        pagini.append(info.pageText(p));
    return pagini.join(u'\n');
}

// Returns the text from the first de, included, up to the next pana, left out. Both must occur in
// that order. It narrows a check to one section, as the same discipline name can stand in several.
QString intre(const QString &text, const QString &de, const QString &pana)
{
    const qsizetype a = text.indexOf(de);
    const qsizetype b = text.indexOf(pana, a);
    return text.mid(a, b - a);
}

} // namespace

class TestPdfCarnet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The JSON type matters: true and the number 1 mean excused, with 1 and 1.0 being the same
    // JSON number. The text values in the table are all unexcused, "1" and "true" included, and so
    // are null and a missing value.
    void motivat_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("motivata");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("1.0") << QJsonValue(1.0) << true;
        QTest::newRow("text 1") << QJsonValue(u"1"_s) << false;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("text 0") << QJsonValue(u"0"_s) << false;
        QTest::newRow("text true") << QJsonValue(u"true"_s) << false;
        QTest::newRow("text 1 with blank") << QJsonValue(u" 1"_s) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }

    void motivat()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, motivata);
        QCOMPARE(absentaMotivata(valoare), motivata);
    }

    // The parts between the dashes are reordered as they stand, with no zero added: "2025-3-4"
    // becomes "4.3.2025". Text without three such parts, like "2025-03" or a date already dotted,
    // comes back unchanged.
    void fmtDate_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("afisata");
        QTest::newRow("iso") << u"2025-03-14"_s << u"14.03.2025"_s;
        QTest::newRow("not padded") << u"2025-3-4"_s << u"4.3.2025"_s;
        QTest::newRow("dotted") << u"14.03.2025"_s << u"14.03.2025"_s;
        QTest::newRow("one dash") << u"2025-03"_s << u"2025-03"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void fmtDate()
    {
        QFETCH(QString, data);
        QFETCH(QString, afisata);
        QCOMPARE(PdfCarnetService::fmtDate(data), afisata);
    }

    void sumarSiStatusuri()
    {
        const pdf::LayoutInfo info = asaza(fixturaMica());
        const QString text = totText(info);
        // 3 disciplines, 3 mark records, 6 absences of which true and 1 are excused (the text "1" is not).
        QVERIFY2(text.contains(u"Discipline\n3\nNote\n3\nAbsențe\n6\nMotivate\n2\nNemotivate\n4"_s), qPrintable(text));
        // The search is case-sensitive, so the capital M keeps "Motivată" from also matching
        // inside "Nemotivată". That is why the counts are 2 and 4, not 6 and 4.
        QCOMPARE(text.count(u"Motivată"_s), 2);
        QCOMPARE(text.count(u"Nemotivată"_s), 4);
        QVERIFY(text.contains(u"Clasa: a VII-a B"_s));
        QVERIFY(text.contains(u"Generat: 15.03.2026 10:05"_s));
        // arg() replaces both %1 markers with the same number, so this expects the last page to
        // name itself as the total.
        QVERIFY(text.endsWith(u"Pagina %1 / %1"_s.arg(info.pageCount)));
    }

    void centralizatoare()
    {
        const QString text = asaza(fixturaMica()).pageText(1);
        const QString note = intre(text, u"CENTRALIZATOR NOTE"_s, u"CENTRALIZATOR ABSENȚE"_s);
        // A row reads number, discipline, teacher, marks, count of marks. The number 9 and the
        // text "4" are printed alike.
        QVERIFY2(note.contains(u"1\nMatematică\nIonescu Dan\n9, 4\n2"_s), qPrintable(note));
        // A discipline without marks keeps its row here, with a dash and 0. The absence table
        // below leaves such empty rows out.
        QVERIFY(note.contains(u"2\nDesen\nIonescu Dan\n-\n0"_s));
        QVERIFY(note.contains(u"3\nIstorie\nIonescu Dan\n-\n1"_s)); // a mark without "nota"
        const QString absente = intre(text, u"CENTRALIZATOR ABSENȚE"_s, u"DETALII PER DISCIPLINĂ"_s);
        // Only Istorie has absences and keeps its number 3 from the whole list.
        QVERIFY2(absente.contains(u"3\nIstorie\n6\n2\n4\n"_s), qPrintable(absente));
        QVERIFY(!absente.contains(u"Matematică"_s));
        QVERIFY(absente.contains(u"TOTAL\n6\n2\n4"_s));
    }

    // The number in a tag is the place in the whole list, counted from 1. Desen has no block, yet
    // Istorie stays 3 and does not move up to 2.
    void blocuri()
    {
        const pdf::LayoutInfo info = asaza(fixturaMica());
        QCOMPARE(info.tagged(u"detalii_1"_s).size(), 1);
        QVERIFY(info.tagged(u"detalii_2"_s).isEmpty()); // neither marks nor absences
        QCOMPARE(info.tagged(u"detalii_3"_s).size(), 1);
        QCOMPARE(info.tagged(u"progres_1"_s).size(), 1);
        QVERIFY(info.tagged(u"progres_3"_s).isEmpty()); // a single mark draws no chart
        QVERIFY(totText(info).contains(u"Evoluție — Matematică"_s));
    }

    // Without disciplines the headings and the total row are still printed, with zeros. Nothing
    // stands between the last two headings, which shows that no detail block was made.
    void listaGoala()
    {
        const pdf::LayoutInfo info = asaza({}, QString());
        const QString text = info.pageText(1);
        QVERIFY(text.contains(u"Discipline\n0\nNote\n0\nAbsențe\n0\nMotivate\n0\nNemotivate\n0"_s));
        // No class: the label alone, its value empty.
        QVERIFY2(text.contains(u"Clasa: \n"_s), qPrintable(text));
        QVERIFY(!text.contains(u"Clasa: a"_s));
        QVERIFY(text.contains(u"TOTAL\n0\n0\n0"_s));
        QVERIFY(text.contains(u"DETALII PER DISCIPLINĂ\nFIȘE DE PROGRES"_s));
    }

    // A discipline with hundreds of entries no longer fits on one page: it continues on the
    // next pages, under the repeated header, instead of failing the whole record book.
    void disciplinaPesteOPagina()
    {
        QJsonArray note;
        QJsonArray absente;
        // Marks run from 1 to 10 and days from 01 to 28, so 80 entries reuse dates: i = 0, 28 and
        // 56 all fall on day 01. Rows with equal dates must not be merged. i % 2 makes the
        // absences alternate, 40 excused and 40 not.
        for (int i = 0; i < 80; ++i) {
            note.append(nota(1 + i % 10, u"2025-10-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0'))));
            absente.append(absenta(u"2025-11-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0')), i % 2));
        }
        const QJsonArray ds{disciplina(u"Fizică"_s, note, absente)};
        const pdf::LayoutInfo info = asaza(ds);
        // A block that continues on another page is placed as one more item under the same tag, so
        // at least two items prove the split.
        QVERIFY(info.tagged(u"detalii_1"_s).size() >= 2);
        QVERIFY(info.pageCount >= 3);
        for (int p = 1; p <= info.pageCount; ++p) {
            QVERIFY(info.pageText(p).startsWith(u"CARNET ELEV"_s));
            QVERIFY(info.pageText(p).endsWith(u"Pagina %1 / %2"_s.arg(p).arg(info.pageCount)));
        }
        // Every row of both tables is printed once.
        const QString text = totText(info);
        QCOMPARE(text.count(u"Motivată"_s), 40);
        QCOMPARE(text.count(u"Nemotivată"_s), 40);
        // The chart of 80 marks wraps inside the page width.
        for (const pdf::PlacedItem &item : info.tagged(u"progres_1"_s))
            QVERIFY(item.rect.right() <= pdf::kA4Width - 32 + 0.01);
        // asaza() gives back only the layout, so a document of its own is needed to write the
        // split block as PDF bytes.
        pdf::Document doc;
        PdfCarnetService::compune(doc, QString(), ds, u"X"_s, QDateTime::currentDateTime());
        QVERIFY(doc.toPdf().startsWith("%PDF"));
    }

    void textulPdf()
    {
        const QByteArray bytes = PdfCarnetService::genereazaCarnet(u"a VII-a B"_s, fixturaMica(), u"Popescu Ana"_s);
        QVERIFY(bytes.startsWith("%PDF"));
        saveSample(u"veridan_carnet.pdf"_s, bytes);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"carnet.pdf"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes to disk before another process opens the file.
        f.close();
        // The "-" makes pdftotext write to standard output instead of a file.
        VERIDAN_TOOL_TEXT(text, u"pdftotext"_s, {f.fileName(), u"-"_s});
        QVERIFY(text.contains(u"CARNET ELEV"_s));
        QVERIFY(text.contains(u"Elev: Popescu Ana"_s));
        QVERIFY(text.contains(u"CENTRALIZATOR ABSENȚE"_s));
        // The total is left open, since this test does not fix the number of pages.
        QVERIFY(text.contains(u"Pagina 1 / "_s));
    }
};

QTEST_MAIN(TestPdfCarnet)
#include "tst_pdf_carnet.moc"
