#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <utility>

namespace kit {

// A font's key and a separator, the start of a cache key for a text drawn in that font. A
// font's key is long to make and a table draws in a few fonts, in turns (a bold column beside
// plain ones): the keys of the last sixteen are kept. The reference lasts until the next call.
class CheiFonturi
{
public:
    const QString &cheie(const QFont &font)
    {
        for (const auto &[f, cheie] : m_chei)
            if (f == font)
                return cheie;
        if (m_chei.size() >= 16)
            m_chei.clear();
        m_chei.append({font, font.key() + u'\x1f'});
        return m_chei.last().second;
    }

private:
    QList<std::pair<QFont, QString>> m_chei;
};

} // namespace kit
