#pragma once

#include <QString>
#include <QTextDocument>

namespace test_fixture {

// A tooltip as a person reads it: Qt decides by the text itself whether it is markup, so a
// server's "<b>x</b>" passed as it is shows as a bold "x", and one made plain shows literally.
inline QString tooltipVazut(const QString &tooltip)
{
    if (!Qt::mightBeRichText(tooltip))
        return tooltip;
    QTextDocument afisat;
    afisat.setHtml(tooltip);
    return afisat.toPlainText();
}

} // namespace test_fixture
