/*
 * Follows a help page from raw bytes to the dialog on screen: decoding, the rewriting of its
 * Markdown, heading ids, the look of the resulting QTextDocument, and HelpDialog itself. The text
 * tests compare exact strings and need no window of their own. The dialog tests share m_fereastra,
 * shown once at 1000 by 900, and their expected sizes and click positions rest on that size, so a
 * test that resizes it has to put it back. They hold the dialog in a QPointer, which turns null
 * once the closed dialog is gone.
 */
#include "widgets/help_dialog.h"

#include "app/startup.h"
#include "core/app_theme.h"
#include "support/screenshot.h"
#include "widgets/help_markdown.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Goes through the blocks in document order, table cells included, and returns the first whose
// whole text matches. The text carries no markup, so a paragraph with code and bold is looked up
// as "Text cu cod și gras.". With no match the block returned is invalid, which isValid() tells.
QTextBlock blocCuText(const QTextDocument &document, const QString &text)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b;
    return {};
}

// A fragment is a run of characters with one format, so "Text cu `cod`" is split into "Text cu "
// and "cod", and the name asked for must be the whole run, trailing blank included. With no match
// the format is empty and its point size 0, so the size comparisons fail instead of passing by
// chance.
QTextCharFormat formatLa(const QTextBlock &bloc, const QString &fragment)
{
    for (auto it = bloc.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == fragment)
            return it.fragment().charFormat();
    return {};
}

// Looks at the direct children of the root frame only: a table nested in another frame is not
// found.
QTextTable *primulTabel(const QTextDocument &document)
{
    for (QTextFrame *f : document.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    return nullptr;
}

} // namespace

class TestHelpDialog : public QObject
{
    Q_OBJECT

    QWidget *m_fereastra = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Set before the window is created, so that the window and the dialogs opened over it
        // start out with the theme.
        startup::applyTheme(*qApp);
        m_fereastra = new QWidget;
        m_fereastra->resize(1000, 900);
        m_fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fereastra));
    }

    // The window has no parent to delete it, and it must go while the application object still
    // exists.
    void cleanupTestCase() { delete m_fereastra; }

    void prePass_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("asteptat");

        QTest::newRow("plain text stays") << u"# Titlu\n\nText **gras** și `cod`."_s
                                          << u"# Titlu\n\nText **gras** și `cod`."_s;
        QTest::newRow("CRLF lines") << u"a\r\nb"_s << u"a\nb"_s;

        // The marker line becomes a bold title followed by a bare ">" line. Without that empty
        // quoted line Markdown would join the title and the text into one paragraph.
        QTest::newRow("alert heads its quote") << u"> [!NOTE]\n> De reținut."_s
                                               << u"> **Notă**\n>\n> De reținut."_s;
        QTest::newRow("alert kind in any case") << u"> [!warning]\n> Atenție la medii."_s
                                                << u"> **Atenție**\n>\n> Atenție la medii."_s;
        QTest::newRow("every alert kind") << u"> [!TIP]\n\n> [!IMPORTANT]\n\n> [!CAUTION]"_s
                                          << u"> **Sfat**\n>\n\n> **Important**\n>\n\n> **Precauție**\n>"_s;
        // The marker counts only on the first line of a quote.
        QTest::newRow("alert marker inside a quote is text") << u"> Text\n> [!NOTE]"_s << u"> Text\n> [!NOTE]"_s;
        QTest::newRow("unknown alert kind") << u"> [!INFO]\n> x"_s << u"> [!INFO]\n> x"_s;

        // Numbers follow the first reference, not the order of the notes: b is met first and gets
        // 1, a gets 2, and the second [^b] reuses 1. The list at the end is sorted by those
        // numbers, so Nota B comes first.
        QTest::newRow("footnotes numbered by first reference")
            << u"Unu[^b], doi[^a], iar[^b].\n\n[^a]: Nota A.\n[^b]: Nota B."_s
            << u"Unu<sup>1</sup>, doi<sup>2</sup>, iar<sup>1</sup>.\n\n\n---\n\n1. Nota B.\n2. Nota A."_s;
        // The indented line is joined to its note with a single blank. The empty line before "---"
        // matters too: directly under a text line, Markdown reads those dashes as the underline of
        // a heading.
        QTest::newRow("footnote continued on an indented line")
            << u"Vezi[^1].\n[^1]: Primul rând\n    și al doilea."_s
            << u"Vezi<sup>1</sup>.\n\n---\n\n1. Primul rând și al doilea."_s;
        QTest::newRow("reference without a note stays") << u"Vezi[^x]."_s << u"Vezi[^x]."_s;
        QTest::newRow("note without a reference is dropped") << u"Text.\n[^x]: Nefolosită."_s << u"Text."_s;
        // The same label is defined twice: the line inside the fence stays as code, and only the
        // one after it supplies the note.
        QTest::newRow("footnote syntax in code stays")
            << u"`a[^1]` b[^1]\n```\n[^1]: în cod\n```\n[^1]: Nota."_s
            << u"`a[^1]` b<sup>1</sup>\n```\n[^1]: în cod\n```\n\n---\n\n1. Nota."_s;

        QTest::newRow("known short codes") << u":warning: și :bulb:"_s << u"⚠️ și 💡"_s;
        QTest::newRow("unknown short code stays") << u":nu_exista: :smile:"_s << u":nu_exista: 😄"_s;
        // ":30:" has the shape of a short code but names none, so the time must come out
        // unchanged.
        QTest::newRow("clock times are not short codes") << u"ora 12:30:45"_s << u"ora 12:30:45"_s;
        QTest::newRow("short code in code stays") << u"`:smile:` :smile:"_s << u"`:smile:` 😄"_s;
        QTest::newRow("short code in fenced code stays") << u"~~~\n:smile:\n~~~\n:smile:"_s
                                                         << u"~~~\n:smile:\n~~~\n😄"_s;

        // The code span stays as written and a square in its colour follows, tied to it by a
        // no-break space so that a line break cannot part them.
        QTest::newRow("hex colour gets a swatch") << u"Albastru `#1565C0`."_s
                                                  << u"Albastru `#1565C0`\u00A0<span style=\"color:#1565C0\">■</span>."_s;
        QTest::newRow("short hex and rgb()") << u"`#f00` `rgb(21, 101, 192)`"_s
                                             << u"`#f00`\u00A0<span style=\"color:#f00\">■</span> "
                                                u"`rgb(21, 101, 192)`\u00A0<span style=\"color:rgb(21, 101, 192)\">■</span>"_s;
        // Two digits, letters outside the hexadecimal range and a colour's name: none of them gets
        // a swatch.
        QTest::newRow("not a colour") << u"`#12` `#GGGGGG` `red`"_s << u"`#12` `#GGGGGG` `red`"_s;
        QTest::newRow("double backtick code") << u"``#1565C0`` x"_s
                                              << u"``#1565C0``\u00A0<span style=\"color:#1565C0\">■</span> x"_s;
        // A backtick without a pair opens no code, so the short code after it is still replaced.
        QTest::newRow("unclosed backtick is text") << u"un ` singur :smile:"_s << u"un ` singur 😄"_s;
        // The fence opens with four marks, so the line of three is content. The first :smile: is
        // still inside and stays; the second comes after the closing four and is replaced.
        QTest::newRow("fence closes only with as many marks")
            << u"````\n```\n:smile:\n````\n:smile:"_s << u"````\n```\n:smile:\n````\n😄"_s;
    }
    void prePass()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, asteptat);
        QCOMPARE(help_markdown::prelucreaza(markdown), asteptat);
    }

    void headingIds_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("id");
        // Outer blanks and punctuation go, inner blanks become hyphens and letters are lowered.
        QTest::newRow("blanks and punctuation") << u"  Importul din Excel (raport 400)! "_s << u"importul-din-excel-raport-400"_s;
        // Lowering has to cover letters beyond ASCII: Ș becomes ș and is not dropped.
        QTest::newRow("diacritics kept") << u"Coloanele recunoscute și ȘTERSE"_s << u"coloanele-recunoscute-și-șterse"_s;
        QTest::newRow("hyphen and underscore kept") << u"a-b_c"_s << u"a-b_c"_s;
    }
    void headingIds()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, id);
        QCOMPARE(help_markdown::idTitlu(titlu), id);
    }

    void documentLook()
    {
        QTextDocument d;
        help_markdown::incarca(d, u"# Ghid\n\n## Secțiune\n\n### Detaliu\n\nText cu `cod` și **gras**.\n\n"
                                  u"- [x] gata\n\nDupă listă.\n\n```\ncod bloc\n```\n\n| Coloană | Descriere |\n|---|:-:|\n| CNP | 13 cifre |\n\n"
                                  u"> [!NOTE]\n> Citat."_s);

        const QTextCharFormat h1 = formatLa(blocCuText(d, u"Ghid"_s), u"Ghid"_s);
        // Font sizes are given times 0.75, in points: 22 becomes 16.5. Line heights are not scaled
        // that way: the same heading asks for 22 * 1.3 = 28.6.
        QCOMPARE(h1.fontPointSize(), 22 * 0.75);
        QCOMPARE(h1.fontWeight(), int(QFont::Bold));
        QCOMPARE(h1.foreground().color(), AppTheme::primary);
        // The anchor is the id that idTitlu() makes of the heading, so a link to "#ghid" has a
        // place to land.
        QVERIFY(h1.anchorNames().contains(u"ghid"_s));
        QCOMPARE(blocCuText(d, u"Ghid"_s).blockFormat().lineHeight(), 22 * 1.3);
        // A minimum, not a fixed height, so a line with taller content can still grow.
        QCOMPARE(blocCuText(d, u"Ghid"_s).blockFormat().lineHeightType(), int(QTextBlockFormat::MinimumHeight));
        QCOMPARE(formatLa(blocCuText(d, u"Secțiune"_s), u"Secțiune"_s).fontPointSize(), 17 * 0.75);
        const QTextCharFormat h3 = formatLa(blocCuText(d, u"Detaliu"_s), u"Detaliu"_s);
        QCOMPARE(h3.fontPointSize(), 14 * 0.75);
        QCOMPARE(h3.foreground().color(), QColor(0x42, 0x42, 0x42));

        const QTextBlock paragraf = blocCuText(d, u"Text cu cod și gras."_s);
        QCOMPARE(paragraf.blockFormat().lineHeight(), 13 * 1.5);
        QCOMPARE(formatLa(paragraf, u"Text cu "_s).fontPointSize(), 13 * 0.75);
        const QTextCharFormat cod = formatLa(paragraf, u"cod"_s);
        QVERIFY(cod.fontFixedPitch());
        QCOMPARE(cod.fontPointSize(), 12 * 0.75);
        QCOMPARE(cod.background().color(), QColor(0xF5, 0xF5, 0xF5));
        QCOMPARE(formatLa(paragraf, u"gras"_s).fontWeight(), int(QFont::Bold));

        // The check mark of a task list does not leak into the paragraph after it.
        QVERIFY(blocCuText(d, u"gata"_s).textList());
        QCOMPARE(blocCuText(d, u"După listă."_s).blockFormat().marker(), QTextBlockFormat::MarkerType::NoMarker);

        QTextTable *tabel = primulTabel(d);
        QVERIFY(tabel);
        // After a code block the first heading cell holds just its text, on the first line.
        QCOMPARE(tabel->cellAt(0, 0).firstCursorPosition().block().text(), u"Coloană"_s);
        // First and last position in the same block: the cell has one paragraph, with no empty one
        // before or after the text.
        QCOMPARE(tabel->cellAt(0, 0).lastCursorPosition().block(), tabel->cellAt(0, 0).firstCursorPosition().block());
        // The fixed font may be set on the block or on its text run; either is accepted.
        QVERIFY(blocCuText(d, u"cod bloc"_s).charFormat().fontFixedPitch()
                || formatLa(blocCuText(d, u"cod bloc"_s), u"cod bloc"_s).fontFixedPitch());
        QCOMPARE(tabel->format().border(), 0.6);
        QCOMPARE(tabel->format().headerRowCount(), 1);
        const QTextTableCell antet = tabel->cellAt(0, 1);
        QCOMPARE(antet.format().toTableCellFormat().leftPadding(), 8.0);
        QCOMPARE(antet.format().toTableCellFormat().topPadding(), 4.0);
        QCOMPARE(antet.firstCursorPosition().charFormat().fontWeight(), int(QFont::Bold));
        // The source centres this column with ":-:", yet its heading cell is expected at the left.
        QCOMPARE(antet.firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // charFormat() describes the character before the cursor, so the cursor first steps past a
        // letter of the cell's text.
        QTextCursor corp = tabel->cellAt(1, 0).firstCursorPosition();
        corp.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(corp.charFormat().fontPointSize(), 11.5 * 0.75);
        QCOMPARE(corp.charFormat().fontWeight(), int(QFont::Normal));

        const QTextBlock citat = blocCuText(d, u"Citat."_s);
        QVERIFY(citat.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0);
        QVERIFY(formatLa(citat, u"Citat."_s).fontItalic());
        QCOMPARE(formatLa(citat, u"Citat."_s).fontPointSize(), 12 * 0.75);
        // incarca() was given the raw "[!NOTE]" marker; finding its title as a block of its own
        // shows that the rewriting ran before the document was built.
        QVERIFY(blocCuText(d, u"Notă"_s).isValid());
    }

    void pageBytes_data()
    {
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("text") << QByteArray("# Ghid\n") << u"# Ghid\n"_s << QString();
        QTest::newRow("diacritics") << u"Școală"_s.toUtf8() << u"Școală"_s << QString();
        // The three bytes of the mark are removed, or they would stand before the first "#" and
        // spoil the heading.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFText") << u"Text"_s << QString();
        QTest::newRow("empty") << QByteArray() << QString() << u"fișier lipsă"_s;
        // A page of nothing but blanks is reported like an empty one.
        QTest::newRow("blanks only") << QByteArray(" \n\t\n") << QString() << u"fișier lipsă"_s;
        // In UTF-8 the byte E3 must be followed by two continuation bytes, and "o" is none. The
        // whole page is refused, with no text returned, instead of being shown with replacement
        // characters.
        QTest::newRow("not UTF-8") << QByteArray("Sc\xE3oal\xE3") << QString() << u"textul nu este UTF-8"_s;
    }
    void pageBytes()
    {
        QFETCH(QByteArray, octeti);
        QFETCH(QString, text);
        QFETCH(QString, eroare);
        const HelpDialog::Pagina pagina = HelpDialog::dinOcteti(octeti);
        QCOMPARE(pagina.text, text);
        QCOMPARE(pagina.eroare, eroare);
    }

    void pagesInResources_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::newRow("own base") << u"assets/help/baza_proprie.md"_s;
        QTest::newRow("discipline templates") << u"assets/help/templates_discipline.md"_s;
    }
    void pagesInResources()
    {
        QFETCH(QString, cale);
        const HelpDialog::Pagina pagina = HelpDialog::citeste(cale);
        // Compared first, so that a page that cannot be read fails with its reason in the output.
        QCOMPARE(pagina.eroare, QString());
        QVERIFY(pagina.text.startsWith(u"# "_s));
        // Only the resources are read, whatever the path starts with.
        QCOMPARE(HelpDialog::citeste(u":/"_s + cale).text, pagina.text);
        QCOMPARE(HelpDialog::citeste(u"/"_s + cale).text, pagina.text);
    }

    void showsARealPage()
    {
        QPointer<HelpDialog> d = HelpDialog::show(m_fereastra, u"assets/help/baza_proprie.md"_s,
                                                  u"Ghid: Baza proprie elevi"_s);
        QVERIFY(d->isVisible());
        QVERIFY(d->isModal());
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Ghid: Baza proprie elevi"_s);
        QCOMPARE(d->findChild<QToolButton *>(u"inchide"_s)->toolTip(), u"Închide"_s);
        QVERIFY(d->eroare().isEmpty());
        // The error panel must be absent altogether, not merely hidden, since findChild() finds
        // hidden widgets too.
        QVERIFY(!d->findChild<QWidget *>(u"helpEroare"_s));
        QTextDocument *document = d->vizualizare()->document();
        QCOMPARE(document->begin().text(), u"Baza proprie de elevi"_s);
        QCOMPARE(document->begin().blockFormat().headingLevel(), 1);
        QVERIFY(primulTabel(*document));
        QVERIFY(d->vizualizare()->isReadOnly());
        QVERIFY(!(d->vizualizare()->textInteractionFlags() & Qt::LinksAccessibleByMouse));

        // The card keeps 20 from the window's edges and grows to 720 at most.
        QCOMPARE(d->geometry(), m_fereastra->geometry());
        // The dialog covers the whole window and the card is the part that looks like one. Here
        // 1000 - 40 and 900 - 40 both exceed the limit, so it gets 720 by 720.
        QCOMPARE(d->card()->size(), QSize(720, 720));
        QCOMPARE(d->card()->geometry().center(), d->rect().center());
        saveScreenshot(d, u"help_dialog"_s);
        saveScreenshot(d->card(), u"help_dialog_card"_s);

        // The open dialog has to follow its window: 600 - 40 = 560 and 500 - 40 = 460, both now
        // under the limit.
        m_fereastra->resize(600, 500);
        QTRY_COMPARE(d->card()->size(), QSize(560, 460));
        // Later tests share this window and count on its first size.
        m_fereastra->resize(1000, 900);

        QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
        // The test never deletes the dialog, so closing it must. The check waits because the
        // deletion may come only once events are processed.
        QTRY_VERIFY(!d);
    }

    void missingPageShowsWhy()
    {
        QPointer<HelpDialog> d = HelpDialog::show(m_fereastra, u"assets/help/nu_exista.md"_s, u"Ghid: Lipsă"_s);
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Ghid: Lipsă"_s);
        // A page that could not be read gets no text view, so vizualizare() is null and callers
        // have to check it.
        QVERIFY(!d->vizualizare());
        QCOMPARE(d->findChild<QLabel *>(u"mesaj"_s)->text(), u"Help indisponibil: resursa nu există"_s);
        // The path is shown as the caller passed it.
        QCOMPARE(d->findChild<QLabel *>(u"cale"_s)->text(), u"Cale: assets/help/nu_exista.md"_s);
        saveScreenshot(d->card(), u"help_dialog_lipsa"_s);
        d->close();
        QTRY_VERIFY(!d);
    }

    void closesOnAClickOutsideOrEscape_data()
    {
        QTest::addColumn<QString>("cum");
        QTest::newRow("click outside") << u"afara"_s;
        QTest::newRow("escape") << u"esc"_s;
    }
    void closesOnAClickOutsideOrEscape()
    {
        QFETCH(QString, cum);
        QPointer<HelpDialog> d = HelpDialog::show(m_fereastra, u"assets/help/templates_discipline.md"_s,
                                                  u"Ghid: Templates discipline"_s);
        // Watches finished() because the dialog destroys itself after closing; the signal can be
        // counted without touching it again.
        QSignalSpy inchis(d.data(), &QDialog::finished);
        // A click on the page itself keeps it open.
        QTest::mouseClick(d, Qt::LeftButton, {}, d->card()->geometry().center());
        QCOMPARE(inchis.count(), 0);
        // Both clicks are sent to the dialog itself, so it is the position that decides. The card
        // is 720 wide and high in 1000 by 900 and starts at (140, 90), which leaves (5, 5) well
        // outside it.
        if (cum == u"afara")
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(d, Qt::Key_Escape);
        // Read without waiting: the click or key must finish the dialog at once, and exactly once.
        // Only its destruction may come later.
        QCOMPARE(inchis.count(), 1);
        QTRY_VERIFY(!d);
    }
};

QTEST_MAIN(TestHelpDialog)
#include "tst_help_dialog.moc"
