#pragma once

#include <QList>
#include <QStringList>

namespace platform {

// Rows as a spreadsheet pastes them: cells split by tabs, rows ended by CR LF. A cell that
// holds a tab, a line break or a quote is quoted, its quotes doubled, as Excel copies it.
QString tabSeparatedRows(const QList<QStringList> &rows);
// Puts plain text on the system clipboard (no rich text, no other formats).
void copyTextToClipboard(const QString &text);
// Puts the rows on the system clipboard as plain text.
void copyRowsToClipboard(const QList<QStringList> &rows);

} // namespace platform
