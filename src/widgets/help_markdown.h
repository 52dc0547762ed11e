#pragma once

#include <QString>

class QTextDocument;

// Help pages are GitHub-flavoured Markdown. QTextDocument reads tables, task lists,
// strikethrough, fenced code and links itself; the rest is rewritten first into what it reads.
namespace help_markdown {

// Rewrites, outside code: alert blocks ("> [!NOTE]") into a quote headed by its Romanian
// label, footnotes into superscript numbers with the notes listed at the end, emoji short
// codes into their characters, and a colour in inline code gets a swatch of that colour.
QString prelucreaza(const QString &markdown);

// The anchor name of a heading: lower case, blanks to "-", other punctuation left out.
QString idTitlu(const QString &titlu);

// Reads the page into `document` and gives it the help dialog's look.
void incarca(QTextDocument &document, const QString &markdown);

} // namespace help_markdown
