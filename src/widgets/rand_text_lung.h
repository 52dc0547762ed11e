#pragma once

#include "widgets/lista_carduri.h"

#include <QColor>
#include <QFont>

namespace kit {

// A long text as one card: its first line at `latime` the title, the rest the card's further
// lines (a card cuts its title rather than wrapping it), the whole text its tooltip and search.
inline RandCard randTextLung(const QString &text, const QFont &font, int latime)
{
    RandCard r;
    QStringList bucati = randuriLaLatime(text, font, latime);
    r.titlu = bucati.isEmpty() ? text : bucati.takeFirst();
    for (const QString &b : std::as_const(bucati))
        r.linii.append({b, QColor(0xFF212121)});
    if (!r.linii.isEmpty())
        r.tooltip = text;
    r.cautare = text;
    return r;
}

} // namespace kit
