/*
 * Checks how rows of cells become tab-separated text, and that both rows and plain text reach the
 * clipboard. The format is tested without the clipboard through tabSeparatedRows(), then once
 * through the real QClipboard.
 */
#include <QStandardPaths>
#include <QTest>

#include <QClipboard>
#include <QMimeData>

#include "platform/ui/clipboard.h"

using namespace Qt::StringLiterals;

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void rows_data();
    void rows();
    void reachesTheClipboard();
};

void TestClipboard::rows_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("text");

    // Cells are joined by tabs and each row ends in CRLF, the last one included.
    QTest::newRow("plain") << QList<QStringList>{{u"Nume"_s, u"Media"_s}, {u"Țăranu Ștefan"_s, u"9,50"_s}}
                           << u"Nume\tMedia\r\nȚăranu Ștefan\t9,50\r\n"_s;
    // Three cells give two tabs even when the outer ones are empty, so later columns don't shift.
    QTest::newRow("empty cells keep their place") << QList<QStringList>{{QString(), u"b"_s, QString()}}
                                                  << u"\tb\t\r\n"_s;
    // Only the cell with the break is quoted, and its \n isn't turned into \r\n.
    QTest::newRow("line break quoted") << QList<QStringList>{{u"rând 1\nrând 2"_s, u"x"_s}}
                                       << u"\"rând 1\nrând 2\"\tx\r\n"_s;
    QTest::newRow("tab quoted") << QList<QStringList>{{u"a\tb"_s}} << u"\"a\tb\"\r\n"_s;
    // Inner quotes are doubled and the cell is then wrapped, hence three quotes at the end: two
    // for the inner one, one closing.
    QTest::newRow("quotes doubled") << QList<QStringList>{{u"Liceul \"Mihai Eminescu\""_s}}
                                    << u"\"Liceul \"\"Mihai Eminescu\"\"\"\r\n"_s;
    QTest::newRow("no rows") << QList<QStringList>{} << QString();
}

void TestClipboard::rows()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, text);
    QCOMPARE(platform::tabSeparatedRows(rows), text);
}

void TestClipboard::reachesTheClipboard()
{
    platform::copyRowsToClipboard({{u"CNP"_s}, {u"5010101223344"_s}});
    QCOMPARE(QGuiApplication::clipboard()->text(), u"CNP\r\n5010101223344\r\n"_s);
    // Plain text goes as it is, replacing what was there, and nothing but text is offered.
    platform::copyTextToClipboard(u"<b>Școala nr. 1</b>\tx"_s);
    // Unlike the rows, this text gets no quoting for its tab and no closing CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"<b>Școala nr. 1</b>\tx"_s);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{u"text/plain"_s});
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
