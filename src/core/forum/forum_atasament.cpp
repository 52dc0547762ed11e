/*
 * Checks a file's existence and size from metadata alone and words the refusal.
 */
#include "core/forum/forum_atasament.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace forum_atasament {

// Dividing by 1024.0 keeps the fraction: 1600000 bytes are shown as 1562.5 KB.
QString textPreaMare(qint64 octeti)
{
    return u"Fișierul depășește limita de 1,5 MB ("_s + QString::number(octeti / 1024.0, 'f', 1) + u" KB)"_s;
}

QString textNecitit()
{
    return u"Fișierul nu poate fi citit."_s;
}

std::optional<QString> refuz(const QString &cale)
{
    const QFileInfo info(cale);
    if (!info.isFile())
        return textNecitit();
    if (info.size() > kLimitaOcteti)
        return textPreaMare(info.size());
    return std::nullopt;
}

} // namespace forum_atasament
