/*
 * Checks that plainTooltip() turns any text into markup that shows exactly that text. Each row
 * goes through the function, then through a QTextDocument read as HTML, and the plain text that
 * comes out is compared with what a person should see. An empty text is the exception and gives an
 * empty tooltip.
 */
#include "platform/system/plain_text.h"

#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

// What a person sees: Qt decides by the text itself whether a tooltip is markup.
class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void shownLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vazut");
        QTest::newRow("bold tag") << u"<b>x</b>"_s << u"<b>x</b>"_s;
        QTest::newRow("image") << u"<img src=\"file:///etc/passwd\">"_s << u"<img src=\"file:///etc/passwd\">"_s;
        QTest::newRow("tag after text") << u"Tema <a href='x'>aici</a>"_s << u"Tema <a href='x'>aici</a>"_s;
        QTest::newRow("entity") << u"&lt;b&gt; & &amp;"_s << u"&lt;b&gt; & &amp;"_s;
        // HTML normally folds line breaks and runs of spaces, so these must be kept on purpose, at
        // both ends too.
        QTest::newRow("lines and spaces") << u"  Clasa a IX-a\nProfesor:   Ionescu  "_s
                                          << u"  Clasa a IX-a\nProfesor:   Ionescu  "_s;
        // A Windows line end must show as one break, not two.
        QTest::newRow("windows line ends") << u"a\r\nb"_s << u"a\nb"_s;
        QTest::newRow("romanian letters") << u"Școala „Mihai Viteazul” — ăîâșț"_s << u"Școala „Mihai Viteazul” — ăîâșț"_s;
    }
    void shownLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QString, vazut);
        const QString tooltip = platform::plainTooltip(text);
        // Read as markup, so the escaping is what Qt shows, not the raw text.
        QVERIFY(Qt::mightBeRichText(tooltip));
        QTextDocument afisat;
        afisat.setHtml(tooltip);
        QCOMPARE(afisat.toPlainText(), vazut);
        QVERIFY(!tooltip.contains(u"<b>"_s));
        QVERIFY(!tooltip.contains(u"<img"_s));
    }

    void emptyGivesNoTooltip() { QVERIFY(platform::plainTooltip(QString()).isEmpty()); }
};

QTEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
