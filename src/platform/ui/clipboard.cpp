/*
 * Turns rows of cells into tab-separated text and hands it to the system clipboard through the
 * plain-text call.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace platform {

QString tabSeparatedRows(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += u'\t';
            const QString &cell = row[i];
            // A cell holding 5" tub becomes "5"" tub", so its own quote is not taken for the
            // closing one; a cell with none of these characters goes in unchanged.
            if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'"'))
                text += u'"' + QString(cell).replace(u"\""_s, u"\"\""_s) + u'"';
            else
                text += cell;
        }
        text += u"\r\n";
    }
    return text;
}

void copyTextToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void copyRowsToClipboard(const QList<QStringList> &rows)
{
    copyTextToClipboard(tabSeparatedRows(rows));
}

} // namespace platform
