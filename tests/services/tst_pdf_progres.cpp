/*
 * Checks the pupil's progress sheet made by PdfProgresService, from the value of a single mark up
 * to the finished file. Small helpers build the JSON rows for marks and absences, and asaza
 * composes a sheet and returns its layout, whose text, tags and item positions the tests examine.
 * Only the last test goes through the Base64 entry point and reads the file's metadata with an
 * outside tool. Expected texts include line breaks, so they also fix the order in which the
 * sheet's parts are laid out.
 */
#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"
#include "services/pdf_progres_service.h"
#include "support/outside_tool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Gives each value a March date, with the day running from 01 to 28 and then starting again, so
// index 28 is again 01.03.2026. Long lists thus never produce a day that does not exist.
QJsonArray note(const QStringList &valori)
{
    QJsonArray out;
    for (int i = 0; i < valori.size(); ++i)
        out.append(QJsonObject{{u"nota"_s, valori[i]}, {u"data_format"_s, u"%1.03.2026"_s.arg(i % 28 + 1, 2, 10, QChar(u'0'))}});
    return out;
}

// Takes a raw QJsonValue so that a test can choose the flag's JSON type as well as its value. An
// Undefined value leaves the key out of the object, which is how the "missing" row works.
QJsonObject absenta(const QJsonValue &motivat)
{
    return {{u"motivat"_s, motivat}, {u"data_format"_s, u"12.03.2026"_s}};
}

pdf::LayoutInfo asaza(const QJsonArray &absente, const QJsonArray &n, bool calificative = false)
{
    pdf::Document doc;
    PdfProgresService::compune(doc, absente, u"a V-a A"_s, u"Matematică"_s, u"Popescu Ana"_s, calificative, n,
                               u"Ionescu Dan"_s);
    return doc.layout(pdf::Document::Record::Items);
}

} // namespace

class TestPdfProgres : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qualifiers run from FB at 5 down to Ins at 1 and pass from B, 4, upwards. A text that is no
    // known qualifier counts as 3 and fails, whereas an unreadable numeric mark counts as 5 and
    // passes. The pass limit for numbers is 5, hence the pair 4.99 and 5.
    void valoare_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("calificative");
        QTest::addColumn<qreal>("valoare");
        QTest::addColumn<bool>("trece");
        QTest::newRow("FB") << u"FB"_s << true << 5.0 << true;
        QTest::newRow("B") << u"B"_s << true << 4.0 << true;
        QTest::newRow("S fails") << u"S"_s << true << 3.0 << false;
        QTest::newRow("I") << u"I"_s << true << 2.0 << false;
        QTest::newRow("Ins") << u"Ins"_s << true << 1.0 << false;
        // Qualifiers match exactly: neither lower case nor a trailing blank is forgiven, and both
        // fall to the value for unknown text.
        QTest::newRow("fb lower case") << u"fb"_s << true << 3.0 << false;
        QTest::newRow("FB with a blank") << u"FB "_s << true << 3.0 << false;
        QTest::newRow("no qualifier") << QString() << true << 3.0 << false;
        QTest::newRow("10") << u"10"_s << false << 10.0 << true;
        QTest::newRow("4.99") << u"4.99"_s << false << 4.99 << false;
        QTest::newRow("5") << u"5"_s << false << 5.0 << true;
        // A decimal comma is not read as a number, so 9,50 is charted at the fallback of 5 and not
        // at 9.5.
        QTest::newRow("decimal comma") << u"9,50"_s << false << 5.0 << true;
        QTest::newRow("0.5") << u"0.5"_s << false << 0.5 << false;
        QTest::newRow("qualifier among marks") << u"FB"_s << false << 5.0 << true;
    }

    void valoare()
    {
        QFETCH(QString, nota);
        QFETCH(bool, calificative);
        QFETCH(qreal, valoare);
        QFETCH(bool, trece);
        const PdfProgresService::Valoare v = PdfProgresService::valoareGrafic(nota, calificative);
        QCOMPARE(v.valoare, valoare);
        QCOMPARE(v.trece, trece);
    }

    // The chart needs at least two marks, while the chronological section is there even with none.
    // The values include texts that cannot be read as marks, since the table must still print them
    // as given.
    void sectiuni_data()
    {
        QTest::addColumn<QStringList>("valori");
        QTest::addColumn<bool>("calificative");
        QTest::addColumn<bool>("grafic");
        QTest::newRow("no marks") << QStringList() << false << false;
        QTest::newRow("one mark") << QStringList{u"7"_s} << false << false;
        QTest::newRow("two marks") << QStringList{u"7"_s, u"9,50"_s} << false << true;
        QTest::newRow("qualifiers") << QStringList{u"FB"_s, u"S"_s, u"fb"_s} << true << true;
    }

    void sectiuni()
    {
        QFETCH(QStringList, valori);
        QFETCH(bool, calificative);
        QFETCH(bool, grafic);
        // No absences are passed, so the summary must show three zeros and the absence section
        // must be left out.
        const pdf::LayoutInfo info = asaza({}, note(valori), calificative);
        QCOMPARE(info.pageCount, 1);
        const QString text = info.pageText(1);
        const QString titlu = calificative ? u"CALIFICATIVE"_s : u"NOTE"_s;
        QVERIFY2(text.startsWith(u"FIȘA DE PROGRES\nElev: Popescu Ana\nClasa: a V-a A\nDisciplina: Matematică\n"
                                 u"Profesor: Ionescu Dan"_s),
                 qPrintable(text));
        QVERIFY(text.contains(u"%1\n%2\nAbsențe\n0\nMotivate\n0\nNemotivate\n0"_s
                                  .arg(calificative ? u"Calificative"_s : u"Note"_s)
                                  .arg(valori.size())));
        QCOMPARE(info.tagged(u"grafic"_s).size(), grafic ? 1 : 0);
        QCOMPARE(text.contains(u"EVOLUȚIE "_s + titlu), grafic);
        QVERIFY(text.contains(titlu + u" CRONOLOGIC"_s));
        // The note about having no marks and the table exclude each other: an empty list gives the
        // first, and one mark is enough for the second.
        QCOMPARE(text.contains(u"Nicio notă"_s), valori.isEmpty());
        QCOMPARE(info.tagged(u"tabel_note"_s).size(), valori.isEmpty() ? 0 : 1);
        QVERIFY(!text.contains(u"ABSENȚE"_s));
        for (const QString &v : valori)
            QVERIFY(text.contains(v));
    }

    // Only the number 1 excuses an absence here: true and the text "1" are unexcused, in the
    // summary and in the table's status alike.
    void absente_data()
    {
        QTest::addColumn<QJsonValue>("motivat");
        QTest::addColumn<bool>("motivata");
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("real 1.0") << QJsonValue(1.0) << true;
        QTest::newRow("true") << QJsonValue(true) << false;
        QTest::newRow("text 1") << QJsonValue(u"1"_s) << false;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void absente()
    {
        QFETCH(QJsonValue, motivat);
        QFETCH(bool, motivata);
        // Beside one absence of each kind, so that the counts show where the flag went.
        const QJsonArray a{absenta(1), absenta(motivat), absenta(0)};
        const QString text = asaza(a, note({u"8"_s})).pageText(1);
        QVERIFY2(text.contains(u"Absențe\n3\nMotivate\n%1\nNemotivate\n%2"_s.arg(motivata ? 2 : 1).arg(motivata ? 1 : 2)),
                 qPrintable(text));
        QVERIFY(text.contains(u"ABSENȚE"_s));
        // The search is case-sensitive, so the motivată inside Nemotivată is not counted, and the
        // summary's Motivate ends differently. Each count therefore comes from the status column.
        QCOMPARE(text.count(u"Motivată"_s), motivata ? 2 : 1);
        QCOMPARE(text.count(u"Nemotivată"_s), motivata ? 1 : 2);
    }

    // Many marks: the chart wraps onto further rows inside the page; the table continues
    // under the repeated header.
    void multeNote()
    {
        QStringList valori;
        for (int i = 0; i < 60; ++i)
            valori.append(QString::number(1 + i % 10));
        const pdf::LayoutInfo info = asaza({}, note(valori));
        QVERIFY(info.pageCount >= 2);
        const QRectF g = info.tagged(u"grafic"_s).first().rect;
        // The chart must stay within side margins of 40; the 0.01 allows for rounding in the
        // coordinates.
        QVERIFY(g.left() >= 40 - 0.01 && g.right() <= pdf::kA4Width - 40 + 0.01);
        // Counts chart rows by the distinct tops of short, low texts inside the chart's rectangle
        // on page 1. Tops are cut to whole numbers so that texts on one line fall together. Sixty
        // marks at 24 a row need three rows, and further labels can add tops, so the check is a
        // minimum.
        std::set<int> randuri;
        for (const pdf::PlacedItem &item : info.items)
            if (item.page == 1 && g.contains(item.rect.center()) && item.text.size() <= 2 && item.rect.height() < 12
                && item.text != u"0"_s)
                randuri.insert(int(item.rect.top()));
        QVERIFY(randuri.size() >= 3); // 60 marks at 24 a row, labels and dates on each
        // Title and footer must be on each page, and the footer's total must be the final page
        // count.
        for (int p = 1; p <= info.pageCount; ++p) {
            QVERIFY(info.pageText(p).startsWith(u"FIȘA DE PROGRES"_s));
            QVERIFY(info.pageText(p).endsWith(u"Pagina %1 / %2"_s.arg(p).arg(info.pageCount)));
        }
    }

    void base64()
    {
        const QString b64 = PdfProgresService::genereazaFisaProgres({absenta(1)}, u"a V-a A"_s, u"Română"_s,
                                                                    u"Popescu Ana"_s, false, note({u"9"_s, u"4"_s}),
                                                                    u"Ionescu Dan"_s);
        QVERIFY(!b64.contains(u'\n'));
        // With this option a stray character makes the decoded result empty, so the %PDF check
        // below also proves that the whole string is valid Base64.
        const QByteArray bytes = QByteArray::fromBase64(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(bytes.startsWith("%PDF"));
        saveSample(u"veridan_fisa_progres.pdf"_s, bytes);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"fisa.pdf"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk before pdfinfo opens the file by name.
        f.close();
        VERIDAN_TOOL_TEXT(info, u"pdfinfo"_s, {f.fileName()});
        // pdfinfo prints the document's properties and not its page text, so the title and the
        // teacher's name must be in the metadata.
        QVERIFY2(info.contains(u"Fișa de progres — Popescu Ana — Română"_s), qPrintable(info));
        QVERIFY(info.contains(u"Ionescu Dan"_s));
    }
};

QTEST_MAIN(TestPdfProgres)
#include "tst_pdf_progres.moc"
