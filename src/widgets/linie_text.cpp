#include "widgets/linie_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextOption>

namespace kit {

QTextLine asezaPeOLinie(QTextLayout &asezare, const QString &text, const QFont &font, Qt::LayoutDirection directie)
{
    asezare.setText(text);
    asezare.setFont(font);
    QTextOption optiune;
    optiune.setTextDirection(directie);
    optiune.setAlignment(Qt::AlignLeft);
    asezare.setTextOption(optiune);
    asezare.setCacheEnabled(true);
    asezare.beginLayout();
    QTextLine linie = asezare.createLine();
    if (linie.isValid()) {
        linie.setLineWidth(0x01000000);
        linie.setPosition(QPointF(0, 0));
    }
    asezare.endLayout();
    return linie;
}

TaiereLaDreapta::TaiereLaDreapta(const QFont &font)
    : m_spatiu(QFontMetricsF(font).horizontalAdvance(u' ')), m_marja(QFontMetricsF(font).height() / 6)
{
    // Spacing and capitals change what the line's glyphs and the ellipsis measure: left to eliding.
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return;
    // Eliding measures its ellipsis in the font's own face, not a fallback; without one there it
    // writes three dots, and this leaves the cutting to it.
    const QRawFont fata = QRawFont::fromFont(font);
    const QList<quint32> glife = fata.glyphIndexesForString(QString(QChar(0x2026)));
    if (glife.size() == 1 && glife.front() != 0)
        m_puncte = fata.advancesForGlyphIndexes(glife).value(0).x();
}

std::optional<QString> TaiereLaDreapta::taiat(const QTextLayout &asezare, int i, bool cuPuncte, int latime) const
{
    const QTextLine linie = i >= 0 && i < asezare.lineCount() ? asezare.lineAt(i) : QTextLine();
    if (!m_puncte || !linie.isValid())
        return std::nullopt;
    const QString text = asezare.text();
    const QTextOption &optiune = asezare.textOption();
    const Qt::Alignment aliniere = optiune.alignment();
    if (optiune.textDirection() == Qt::RightToLeft || (aliniere & Qt::AlignJustify)
        || ((aliniere & (Qt::AlignRight | Qt::AlignHCenter)) && linie.horizontalAdvance() > linie.width()))
        return std::nullopt;
    const int start = linie.textStart();
    const int n = linie.textLength();
    if (n <= 0 || start + n > text.size())
        return std::nullopt;
    // One character, one sign, one glyph (checked below): every character ends a grapheme.
    for (int k = start; k < start + n; ++k) {
        const char16_t c = text[k].unicode();
        if (c < 0x20 || c == 0xAD || c >= 0x590 || text[k].isMark())
            return std::nullopt;
    }
    const int spatii = text[start + n - 1] == u' ' ? 1 : 0;
    if (spatii && n > 1 && text[start + n - 2].isSpace())
        return std::nullopt;
    const QString bucata = text.mid(start, n) + (cuPuncte ? QString(QChar(0x2026)) : QString());
    if (bucata.size() <= 1)
        return bucata;
    // The line's width up to its last sign is exact: that sign is kerned in the line against
    // what follows it there, in the cut text against an ellipsis or nothing. A space is kerned
    // against nothing, or hardly: a line broken after one is measured all but exactly.
    const bool capatExact = !cuPuncte && !spatii && start + n == text.size();
    const qreal marja = capatExact ? 0 : spatii ? m_marja / 6 : m_marja;
    const qreal tot = linie.horizontalAdvance() + spatii * m_spatiu + (cuPuncte ? *m_puncte : 0);
    if (tot + marja <= latime)
        return bucata;
    if (tot - marja <= latime)
        return std::nullopt;
    const qreal loc = latime - *m_puncte;
    if (loc < 0)
        return QString();
    int glife = 0;
    for (const QGlyphRun &r : linie.glyphRuns(start, n))
        glife += int(r.glyphIndexes().size());
    if (glife != n - spatii)   // a ligature, or a character of several glyphs
        return std::nullopt;
    // Eliding keeps the characters before the first whose end reaches the room left beside the
    // ellipsis. A position past the line's width reads as that width: past the room or not, it
    // cannot tell.
    const int exacte = capatExact ? n : n - 1;
    const qreal x0 = linie.cursorToX(start);
    const qreal margine = linie.x() + linie.width();
    for (int capat = 1; capat <= exacte; ++capat) {
        if (capat == bucata.size())
            return bucata.left(capat - 1) + QChar(0x2026);
        const qreal x = linie.cursorToX(start + capat);
        if (x - x0 >= loc)
            return bucata.left(capat - 1) + QChar(0x2026);
        if (x >= margine)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kit
