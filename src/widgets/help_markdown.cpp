/*
 * Turns a Markdown help page into a styled rich-text document in two stages. The text stage walks
 * the lines twice, first to take out the footnote definitions, then to replace alerts, references,
 * short codes and colours; both passes share one walker that copies fenced code untouched. The
 * document stage lets Qt parse the result, then sets sizes, colours, margins and heading anchors
 * block by block and gives tables a look of their own. The styling edits formats that the parser
 * leaves in the document, so it has to follow the parse.
 */
#include "widgets/help_markdown.h"

#include "core/app_theme.h"

#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <optional>

using namespace Qt::StringLiterals;

namespace help_markdown {
namespace {

// Material greys.
const QColor kGri100{0xF5, 0xF5, 0xF5};
// Borders of tables and of their cells.
const QColor kGri300{0xE0, 0xE0, 0xE0};
// Text of quotes.
const QColor kGri700{0x61, 0x61, 0x61};
// Headings from the third level down.
const QColor kGri800{0x42, 0x42, 0x42};

// Built on the first call and shared afterwards. Keys stand without their colons and are matched
// exactly; `prelucreaza` leaves a code that is not in the table as it was typed.
const QHash<QString, QString> &emoji()
{
    static const QHash<QString, QString> tabel{
        {u"smile"_s, u"😄"_s},          {u"+1"_s, u"👍"_s},
        {u"thumbsup"_s, u"👍"_s},       {u"-1"_s, u"👎"_s},
        {u"thumbsdown"_s, u"👎"_s},     {u"warning"_s, u"⚠️"_s},
        {u"information_source"_s, u"ℹ️"_s}, {u"bulb"_s, u"💡"_s},
        {u"white_check_mark"_s, u"✅"_s}, {u"heavy_check_mark"_s, u"✔️"_s},
        {u"x"_s, u"❌"_s},              {u"exclamation"_s, u"❗"_s},
        {u"question"_s, u"❓"_s},       {u"star"_s, u"⭐"_s},
        {u"memo"_s, u"📝"_s},           {u"pencil2"_s, u"✏️"_s},
        {u"page_facing_up"_s, u"📄"_s}, {u"file_folder"_s, u"📁"_s},
        {u"floppy_disk"_s, u"💾"_s},    {u"mag"_s, u"🔍"_s},
        {u"link"_s, u"🔗"_s},           {u"lock"_s, u"🔒"_s},
        {u"key"_s, u"🔑"_s},            {u"calendar"_s, u"📆"_s},
        {u"clipboard"_s, u"📋"_s},      {u"inbox_tray"_s, u"📥"_s},
        {u"outbox_tray"_s, u"📤"_s},    {u"arrow_right"_s, u"➡️"_s},
        {u"arrow_up"_s, u"⬆️"_s},       {u"arrow_down"_s, u"⬇️"_s},
        {u"heavy_plus_sign"_s, u"➕"_s}, {u"wastebasket"_s, u"🗑️"_s},
        {u"printer"_s, u"🖨️"_s},        {u"email"_s, u"📧"_s},
        {u"school"_s, u"🏫"_s},         {u"books"_s, u"📚"_s},
        {u"no_entry"_s, u"⛔"_s},       {u"tada"_s, u"🎉"_s},
    };
    return tabel;
}

// Upper-cased first because the alert pattern ignores case: "[!note]" and "[!NOTE]" get the same
// label.
QString eticheta(const QString &tipAlerta)
{
    static const QHash<QString, QString> tabel{
        {u"NOTE"_s, u"Notă"_s},           {u"TIP"_s, u"Sfat"_s},          {u"IMPORTANT"_s, u"Important"_s},
        {u"WARNING"_s, u"Atenție"_s},     {u"CAUTION"_s, u"Precauție"_s},
    };
    return tabel.value(tipAlerta.toUpper());
}

// Up to three spaces may stand before the mark; with four, Markdown can read the line as indented
// code.
bool esteCitat(const QString &linie)
{
    static const QRegularExpression citat(u"^ {0,3}>"_s);
    return citat.match(linie).hasMatch();
}

// A fenced code block opens with three or more ` or ~ and closes with at least as many.
struct Gard
{
    QChar semn;
    qsizetype lungime = 0;
};

// Gives the sign and length of the run that starts a fence: "```cpp" gives a backtick and 3,
// "~~~~" a tilde and 4. Text after the run is accepted, since an opening fence may name its
// language; `inchide` is stricter.
std::optional<Gard> gardLa(const QString &linie)
{
    static const QRegularExpression gard(u"^ {0,3}(`{3,}|~{3,})"_s);
    const auto m = gard.match(linie);
    if (!m.hasMatch())
        return std::nullopt;
    return Gard{m.captured(1).front(), m.capturedLength(1)};
}

// The closing run has the same sign, is no shorter and stands alone on its line. After an opening
// "````", the line "```" is still code (3 against 4), and so is "````cpp", whose trimmed size 7
// differs from its run of 4.
bool inchide(const Gard &deschis, const QString &linie)
{
    const auto g = gardLa(linie);
    return g && g->semn == deschis.semn && g->lungime >= deschis.lungime
        && linie.trimmed().size() == g->lungime;
}

// The lines with those of fenced code copied as they are; every other line goes to `linie`,
// which appends what stands in its place.
template<typename Linie>
QStringList inAfaraCodului(const QStringList &linii, Linie linie)
{
    QStringList iesire;
    // Carries the open fence from line to line; a fence that is never closed keeps the rest of the
    // page as code.
    std::optional<Gard> gard;
    for (const QString &l : linii) {
        if (gard) {
            if (inchide(*gard, l))
                gard.reset();
            iesire.append(l);
        } else if ((gard = gardLa(l))) {
            iesire.append(l);
        } else {
            linie(l, iesire);
        }
    }
    return iesire;
}

// Splits a line into text and code spans (runs of backticks of the same length).
template<typename Text, typename Cod>
QString peSegmente(const QString &linie, Text text, Cod cod)
{
    // For "a `b` c" the run starts at 2 and its match is found at 4: `text` gets "a ", `cod` gets
    // "`b`" with the content "b", and `text` gets " c" at the end. The pieces are joined in the
    // order of the line, so a callback that returns its input changes nothing.
    QString iesire;
    qsizetype inceputText = 0;
    qsizetype i = 0;
    while (i < linie.size()) {
        if (linie[i] != u'`') {
            ++i;
            continue;
        }
        qsizetype n = 0;
        while (i + n < linie.size() && linie[i + n] == u'`')
            ++n;
        qsizetype j = i + n;
        qsizetype sfarsit = -1;
        while (j < linie.size()) {
            if (linie[j] != u'`') {
                ++j;
                continue;
            }
            qsizetype m = 0;
            while (j + m < linie.size() && linie[j + m] == u'`')
                ++m;
            if (m == n) {
                sfarsit = j;
                break;
            }
            // A run of another length belongs to the content and is skipped whole: "``a`b``" is
            // one span holding "a`b".
            j += m;
        }
        // `inceputText` stays where it was, so the unmatched run goes out with the text around it.
        if (sfarsit < 0) {
            i += n;   // an unmatched run is plain text
            continue;
        }
        iesire += text(linie.mid(inceputText, i - inceputText));
        iesire += cod(linie.mid(i, sfarsit + n - i), linie.mid(i + n, sfarsit - i - n));
        i = sfarsit + n;
        inceputText = i;
    }
    iesire += text(linie.mid(inceputText));
    return iesire;
}

// Gives the coloured square to put after a code span, or nothing when the content is not a colour.
// Three or six hex digits count, so "#f00" gets a square and "#ff000080" does not; the bracketed
// forms are checked for their characters only, not for their ranges.
QString swatch(const QString &continut)
{
    static const QRegularExpression culoare(
        u"^(#[0-9a-fA-F]{3}|#[0-9a-fA-F]{6}|(?:rgb|rgba|hsl|hsla)\\([0-9.,%\\s]+\\))$"_s);
    const QString c = continut.trimmed();
    if (!culoare.match(c).hasMatch())
        return {};
    return u"\u00A0<span style=\"color:%1\">■</span>"_s.arg(c);
}

void marime(QTextCharFormat &format, double px)
{
    // Sizes are given in logical pixels, like the rest of the look.
    format.clearProperty(QTextFormat::FontPixelSize);
    // The Markdown reader sizes headings by a relative step, which could otherwise still act
    // beside the size set here.
    format.clearProperty(QTextFormat::FontSizeAdjustment);
    // At 96 dots per inch a pixel is 0.75 points: 12 px becomes 9 pt.
    format.setFontPointSize(px * 0.75);
}

QStringList familiiMonospace()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).families();
}

// The look of one block; the defaults are those of a plain paragraph. An invalid colour means that
// the text or the background keeps what the parser gave it. `cod` marks a whole code block, as
// against code inside a line.
struct StilBloc
{
    double px = 13;
    double inaltimeRand = 1.5;   // times the font size, at least
    bool bold = false;
    bool italic = false;
    QColor culoare;
    QColor fundal;
    bool cod = false;
};

// The first match wins: a heading inside a quote looks like a heading, and a code block inside a
// quote like code. What is left, list items included, gets the defaults.
StilBloc stilPentru(const QTextBlock &bloc)
{
    const QTextBlockFormat f = bloc.blockFormat();
    switch (f.headingLevel()) {
    case 0:
        break;
    case 1:
        return {22, 1.3, true, false, AppTheme::primary, {}, false};
    case 2:
        return {17, 1.4, true, false, AppTheme::primary, {}, false};
    default:
        return {14, 1.4, true, false, kGri800, {}, false};
    }
    if (f.nonBreakableLines() || f.hasProperty(QTextFormat::BlockCodeFence))
        return {12, 1.3, false, false, {}, kGri100, true};
    // The band and bar behind quotes are drawn by the view.
    if (f.intProperty(QTextFormat::BlockQuoteLevel) > 0)
        return {12, 1.4, false, true, kGri700, {}, false};
    return {};
}

// A stretch of text with its new format, noted down so that it can be applied after the walk over
// the blocks.
struct Fragment
{
    int pozitie;
    int lungime;
    QTextCharFormat format;
};

// Sets each block's format during the walk but only collects the character formats, which are
// applied at the end: writing them can split or join the very fragments being iterated. Positions
// stay valid in between because no text is added or removed.
void stilizeazaBlocuri(QTextDocument &document)
{
    QList<Fragment> fragmente;
    QTextCursor cursor(&document);
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        if (QTextCursor(bloc).currentTable())
            continue;   // tables have their own sizes
        // A plain paragraph gets lines at least 13 * 1.5 = 19.5 high.
        const StilBloc stil = stilPentru(bloc);
        QTextBlockFormat fb = bloc.blockFormat();
        // A line as high as the font size times the factor, or more when a line needs it.
        fb.setLineHeight(stil.px * stil.inaltimeRand, QTextBlockFormat::MinimumHeight);
        const int nivelCitat = fb.intProperty(QTextFormat::BlockQuoteLevel);
        if (fb.headingLevel() > 0) {
            // The heading that opens the page needs no gap above it.
            fb.setTopMargin(bloc.previous().isValid() ? 12 : 0);
            fb.setBottomMargin(4);
        } else if (nivelCitat > 0) {
            // Nested quotes step in by 16 for each level, so the second level starts at 32.
            fb.setLeftMargin(16.0 * nivelCitat);
            fb.setTopMargin(4);
            fb.setBottomMargin(4);
        } else if (!stil.cod && (!bloc.textList() || bloc.next().textList() != bloc.textList())) {
            fb.setBottomMargin(8);   // between paragraphs, and after the last item of a list
        }
        if (stil.fundal.isValid())
            fb.setBackground(stil.fundal);
        // A paragraph right after a task list keeps the list's check mark otherwise.
        if (!bloc.textList())
            fb.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        cursor.setPosition(bloc.position());
        // This replaces the whole block format, which is why `fb` began as a copy of the block's
        // own.
        cursor.setBlockFormat(fb);

        // Made from the parsed text, so emphasis marks and link targets do not get into the name.
        const QString id = fb.headingLevel() > 0 ? idTitlu(bloc.text()) : QString();
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat fc = fragment.charFormat();
            // Fixed pitch outside a code block marks a code span, which is set at 12 whatever the
            // size of the text around it.
            const bool codInline = fc.fontFixedPitch() && !stil.cod;
            marime(fc, codInline ? 12 : stil.px);
            if (stil.bold)
                fc.setFontWeight(QFont::Bold);
            if (stil.italic)
                fc.setFontItalic(true);
            // Links keep their own colour. The test has to come before the anchor is set below,
            // since from then on plain heading text counts as an anchor too.
            if (stil.culoare.isValid() && !fc.isAnchor())
                fc.setForeground(stil.culoare);
            if (codInline || stil.cod) {
                fc.setFontFamilies(familiiMonospace());
                fc.setFontFixedPitch(true);
                fc.setBackground(kGri100);
            }
            // Links inside the heading keep their own anchor data; the remaining fragments carry
            // the name that a "#name" link scrolls to.
            if (!id.isEmpty() && !fc.isAnchor()) {
                fc.setAnchor(true);
                fc.setAnchorNames({id});
            }
            fragmente.append({fragment.position(), fragment.length(), fc});
        }
    }
    // Selecting from start to end limits each format to its own fragment.
    for (const Fragment &f : fragmente) {
        cursor.setPosition(f.pozitie);
        cursor.setPosition(f.pozitie + f.lungime, QTextCursor::KeepAnchor);
        cursor.setCharFormat(f.format);
    }
}

// Formats the table as a whole, then each cell: its box, its text size and, in the first row,
// weight and alignment. A leading empty paragraph is deleted only when a later paragraph in the
// cell has text, so a cell that is really empty keeps its one block.
void stilizeazaTabel(QTextTable &tabel)
{
    QTextTableFormat ft = tabel.format();
    ft.setBorder(0.6);
    ft.setBorderBrush(kGri300);
    ft.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    ft.setBorderCollapse(true);
    ft.setCellSpacing(0);
    ft.setCellPadding(0);
    ft.setHeaderRowCount(1);
    ft.setWidth(QTextLength());   // columns as wide as their content
    ft.setColumnWidthConstraints({});
    ft.setTopMargin(6);
    ft.setBottomMargin(6);
    tabel.setFormat(ft);

    for (int r = 0; r < tabel.rows(); ++r) {
        for (int c = 0; c < tabel.columns(); ++c) {
            QTextTableCell celula = tabel.cellAt(r, c);
            // A table right after a code block starts its first cell with an empty paragraph.
            for (QTextCursor inceput = celula.firstCursorPosition();
                 inceput.block().length() == 1 && inceput.block().next().position() < celula.lastPosition();)
                inceput.deleteChar();
            // Starts from the cell's present format, so that properties not set here survive the
            // write back.
            QTextTableCellFormat fc = celula.format().toTableCellFormat();
            fc.setLeftPadding(8);
            fc.setRightPadding(8);
            fc.setTopPadding(4);
            fc.setBottomPadding(4);
            // A collapsed table draws a grid thinner than 1 only from its cells' borders.
            fc.setBorder(0.6);
            fc.setBorderBrush(kGri300);
            fc.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            marime(fc, r == 0 ? 12 : 11.5);
            fc.setFontWeight(r == 0 ? QFont::Bold : QFont::Normal);
            celula.setFormat(fc);

            QTextCursor cursor = celula.firstCursorPosition();
            cursor.setPosition(celula.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCharFormat text;
            marime(text, r == 0 ? 12 : 11.5);
            if (r == 0)
                text.setFontWeight(QFont::Bold);
            // Merged rather than set, so links, italics and code spans in the cell keep the rest
            // of their formatting.
            cursor.mergeCharFormat(text);
            if (r == 0) {
                QTextBlockFormat aliniere;
                // Only the heading row is forced to the left; the other rows keep the alignment
                // that the page gave their column.
                aliniere.setAlignment(Qt::AlignLeft);
                cursor.mergeBlockFormat(aliniere);
            }
        }
    }
}

// A table is itself a frame, so the walk goes on into it and reaches tables nested in cells or in
// other frames.
void stilizeazaTabele(QTextFrame *cadru)
{
    for (QTextFrame *copil : cadru->childFrames()) {
        if (auto *tabel = qobject_cast<QTextTable *>(copil))
            stilizeazaTabel(*tabel);
        stilizeazaTabele(copil);
    }
}

} // namespace

QString prelucreaza(const QString &markdown)
{
    // Without the carriage returns, a page with Windows line ends gives the same lines as one with
    // plain line feeds.
    const QStringList linii = QString(markdown).remove(u'\r').split(u'\n');

    // Footnote definitions leave the text; their notes are listed at the end.
    static const QRegularExpression definitie(u"^ {0,3}\\[\\^([^\\]\\s]+)\\]:\\s?(.*)$"_s);
    QHash<QString, QString> note;
    QString notaDeschisa;   // a note goes on over the indented lines after it
    // First pass: it has to be complete before any reference is replaced, because a definition
    // usually stands below the text that refers to it.
    const QStringList pastrate = inAfaraCodului(linii, [&](const QString &linie, QStringList &iesire) {
        if (!notaDeschisa.isEmpty() && (linie.startsWith(u"    "_s) || linie.startsWith(u'\t'))) {
            // "[^a]: one" followed by an indented "two" is stored as "one two".
            note[notaDeschisa] += u' ' + linie.trimmed();
            return;
        }
        // Any line that does not continue the note ends it, an empty one too.
        notaDeschisa.clear();
        const auto m = definitie.match(linie);
        if (!m.hasMatch()) {
            iesire.append(linie);
            return;
        }
        notaDeschisa = m.captured(1);
        // A label defined twice keeps its last text.
        note.insert(notaDeschisa, m.captured(2).trimmed());
    });

    static const QRegularExpression alerta(
        u"^( {0,3}>\\s*)\\[!(NOTE|TIP|IMPORTANT|WARNING|CAUTION)\\]\\s*$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trimitere(u"\\[\\^([^\\]\\s]+)\\]"_s);
    static const QRegularExpression scurt(u":([a-z0-9_+\\-]+):"_s);
    // Labels in the order of their first reference; the place plus one is the number shown. A note
    // that nothing refers to is not listed.
    QStringList ordineNote;

    // Replaces references first, then short codes, in text outside code spans. With both notes
    // defined, "a[^x] b[^y] c[^x]" is numbered 1, 2, 1. A reference without a definition stays as
    // typed.
    const auto text = [&](const QString &segment) -> QString {
        QString s = segment;
        qsizetype de = 0;
        QRegularExpressionMatch m;
        while ((m = trimitere.match(s, de)).hasMatch()) {
            const QString eticheta = m.captured(1);
            if (!note.contains(eticheta)) {
                de = m.capturedEnd();
                continue;
            }
            if (!ordineNote.contains(eticheta))
                ordineNote.append(eticheta);
            const QString sup = u"<sup>%1</sup>"_s.arg(ordineNote.indexOf(eticheta) + 1);
            s.replace(m.capturedStart(), m.capturedLength(), sup);
            // Goes on after the inserted text, whose length differs from that of the match.
            de = m.capturedStart() + sup.size();
        }
        de = 0;
        while ((m = scurt.match(s, de)).hasMatch()) {
            const auto gasit = emoji().constFind(m.captured(1));
            if (gasit == emoji().cend()) {
                // In ":abc:bulb:" the unknown ":abc:" ends at 4, so the search resumes at 3 and
                // still finds ":bulb:".
                de = m.capturedEnd() - 1;   // its closing colon may open the next short code
                continue;
            }
            s.replace(m.capturedStart(), m.capturedLength(), *gasit);
            de = m.capturedStart() + gasit->size();
        }
        return s;
    };
    // The span itself stays as typed; the swatch goes after its closing backticks, since markup
    // inside them would be shown as text.
    const auto cod = [](const QString &intreg, const QString &continut) -> QString { return intreg + swatch(continut); };

    // Second pass, over lines already free of definitions. An alert mark counts only on the first
    // line of a quote, judged by the last line written out; further down it stays ordinary text.
    // The quote's later lines follow unchanged under the label.
    QStringList rezultat = inAfaraCodului(pastrate, [&](const QString &linie, QStringList &iesire) {
        const auto m = alerta.match(linie);
        if (m.hasMatch() && (iesire.isEmpty() || !esteCitat(iesire.last()))) {
            iesire.append(u"> **%1**"_s.arg(eticheta(m.captured(2))));
            // The empty quote line keeps the label in a paragraph of its own.
            iesire.append(u">"_s);
            return;
        }
        iesire.append(peSegmente(linie, text, cod));
    });

    // The empty line before the dashes matters: directly under text they would turn that text into
    // a heading. The list follows `ordineNote`, so its numbers agree with the superscripts.
    if (!ordineNote.isEmpty()) {
        rezultat.append(QString());
        rezultat.append(u"---"_s);
        rezultat.append(QString());
        for (qsizetype n = 0; n < ordineNote.size(); ++n)
            rezultat.append(u"%1. %2"_s.arg(n + 1).arg(note.value(ordineNote[n])));
    }
    return rezultat.join(u'\n');
}

// "Import / Export" becomes "import--export": the slash is dropped and each of the two blanks
// gives its own dash. Only the outer blanks are trimmed, and letters with diacritics are kept.
QString idTitlu(const QString &titlu)
{
    QString id;
    for (const QChar c : titlu.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            id += c;
        else if (c.isSpace())
            id += u'-';
    }
    return id;
}

// Parsing replaces the document's content, so formats set earlier would be lost. The block pass
// skips whatever lies in a table, and the table pass covers that.
void incarca(QTextDocument &document, const QString &markdown)
{
    document.setMarkdown(prelucreaza(markdown), QTextDocument::MarkdownDialectGitHub);
    document.setDocumentMargin(16);
    stilizeazaBlocuri(document);
    stilizeazaTabele(document.rootFrame());
}

} // namespace help_markdown
