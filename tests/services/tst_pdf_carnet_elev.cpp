/*
 * Checks the shorter record book, made from one CarnetEntry per discipline with its marks as lines
 * of text and its absences as totals. Entries come from intrare() or from JSON; text() composes
 * and lays out the document and returns its first page for comparison. The document has two forms,
 * for marks or for qualifiers, and detectCalificativ() is tested alone before both forms are read
 * as text. The last test makes real PDF bytes.
 */
#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"
#include "services/pdf_carnet_elev_service.h"

#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The defaults describe a discipline without absences and without an average, which the marks
// table shows as a dash.
CarnetEntry intrare(const QString &disciplina, const QString &note, int absente = 0, int motivate = 0,
                    const QString &media = QString())
{
    CarnetEntry e;
    e.disciplina = disciplina;
    e.note = note;
    e.numarAbsente = absente;
    e.numarAbsenteMotivate = motivate;
    e.media = media;
    e.profesor = u"Ionescu Dan"_s;
    return e;
}

// Returns page 1 only, so the lists given here must be short enough to fit on it.
QString text(const QList<CarnetEntry> &intrari)
{
    pdf::Document doc;
    PdfCarnetElevService::compune(doc, u"a V-a A"_s, intrari, u"Popescu Ana"_s,
                                  QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
    return info.pageText(1);
}

} // namespace

class TestPdfCarnetElev : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void parseNote()
    {
        // The text is split at line breaks, each piece is trimmed and blank ones are dropped, so
        // the empty line between 9 and 10 does not count as a mark.
        QCOMPARE(PdfCarnetElevService::parseNoteString(u"9\n\n  10 \n"_s), (QStringList{u"9"_s, u"10"_s}));
        QVERIFY(PdfCarnetElevService::parseNoteString(QString()).isEmpty());
    }

    // The first value that decides settles the form for the whole list: in "mark first", 9 comes
    // before FB, so the later FB values change nothing. "9,50" with a comma decides nothing and
    // the search goes on. If no value decides, the form is the one for marks.
    void mod_data()
    {
        QTest::addColumn<QStringList>("note");
        QTest::addColumn<bool>("calificativ");
        QTest::newRow("qualifiers first") << QStringList{u"FB\nB"_s, u"9"_s} << true;
        QTest::newRow("mark first") << QStringList{u"9\nFB"_s, u"FB"_s} << false;
        QTest::newRow("undecided then qualifier") << QStringList{u"9,50\nfb"_s, u"S"_s} << true;
        QTest::newRow("nothing decides") << QStringList{u"9,50"_s, QString()} << false;
        QTest::newRow("empty") << QStringList() << false;
    }

    void mod()
    {
        QFETCH(QStringList, note);
        QFETCH(bool, calificativ);
        QList<CarnetEntry> intrari;
        for (const QString &n : note)
            intrari.append(intrare(u"D"_s, n));
        QCOMPARE(PdfCarnetElevService::detectCalificativ(intrari), calificativ);
    }

    void documentNote()
    {
        // The 9 comes first, so this is the marks form, and the FB of Istorie is printed and
        // counted as the third mark. Absences add up to 3 + 0 + 2 = 5 and excused ones to 1 + 0 +
        // 4 = 5.
        const QString t = text({intrare(u"Matematică"_s, u"9\n\n 10 "_s, 3, 1, u"9.50"_s),
                                intrare(u"Desen"_s, QString(), 0, 0),
                                intrare(u"Istorie"_s, u"FB"_s, 2, 4)});
        QVERIFY2(t.contains(u"Discipline\n3\nNote\n3\nAbsențe\n5\nMotivate\n5\nNemotivate\n0"_s), qPrintable(t));
        QVERIFY(t.contains(u"CENTRALIZATOR NOTE"_s));
        QVERIFY(t.contains(u"Nr.\nDisciplina\nProfesor\nNote\nMedia\n1\nMatematică\nIonescu Dan\n9, 10\n9.50\n"_s));
        // Desen has a row among the marks but none among the absences, so Istorie is number 3 in
        // the first table and 2 in the second.
        QVERIFY(t.contains(u"2\nDesen\nIonescu Dan\n-\n-\n"_s));
        QVERIFY(t.contains(u"3\nIstorie\nIonescu Dan\nFB\n-\n"_s));
        // Rows shown are numbered 1, 2; more excused than absences gives a negative count.
        QVERIFY(t.contains(u"1\nMatematică\n3\n1\n2\n2\nIstorie\n2\n4\n-2\nTOTAL\n5\n5\n0"_s));
        QVERIFY(!t.contains(u"DETALII PER DISCIPLINĂ"_s));
        QVERIFY(t.endsWith(u"Pagina 1 / 1"_s));
    }

    void documentCalificative()
    {
        const QString t = text({intrare(u"Comunicare"_s, u"FB\nB"_s, 1, 1)});
        QVERIFY(t.contains(u"Calificative\n2"_s));
        QVERIFY(t.contains(u"CENTRALIZATOR CALIFICATIVE"_s));
        // The first row follows directly after the "Calificative" heading, because this form has
        // no column for the average.
        QVERIFY(t.contains(u"Profesor\nCalificative\n1\nComunicare"_s));
        QVERIFY(!t.contains(u"Media"_s));
    }

    void faraIntrari()
    {
        const QString t = text({});
        QVERIFY(t.contains(u"Discipline\n0\nNote\n0\nAbsențe\n0\nMotivate\n0\nNemotivate\n0"_s));
        // An empty list takes the marks form, so the "Media" heading is there with no row before
        // the next section.
        QVERIFY(t.contains(u"Media\nCENTRALIZATOR ABSENȚE"_s));
        QVERIFY(t.contains(u"Nemotivate\nTOTAL\n0\n0\n0"_s));
    }

    void dinJson()
    {
        // Counts may come as text: "3" gives 3, while "x" gives 0 and no error. The average goes
        // the other way, from the number 8.5 to the text "8.5". A missing teacher is left empty.
        const CarnetEntry e = CarnetEntry::fromJson({{u"discipline_notare"_s, u"Fizică"_s},
                                                     {u"nota"_s, u"8\n9"_s},
                                                     {u"numar_absente"_s, u"3"_s},
                                                     {u"numar_absente_motivate"_s, u"x"_s},
                                                     {u"media_note"_s, 8.5}});
        QCOMPARE(e.disciplina, u"Fizică"_s);
        QCOMPARE(e.numarAbsente, 3);
        QCOMPARE(e.numarAbsenteMotivate, 0);
        QCOMPARE(e.media, u"8.5"_s);
        QVERIFY(e.profesor.isEmpty());
    }

    void bytes()
    {
        // An empty class name must not stop the document from being made.
        const QByteArray pdf = PdfCarnetElevService::genereazaCarnet(QString(), {intrare(u"D"_s, u"7"_s)}, u"Elev"_s);
        QVERIFY(pdf.startsWith("%PDF"));
        saveSample(u"veridan_carnet_elev.pdf"_s, pdf);
    }
};

QTEST_MAIN(TestPdfCarnetElev)
#include "tst_pdf_carnet_elev.moc"
