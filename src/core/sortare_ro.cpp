/*
 * Builds comparison keys and folded search text for Romanian names by replacing letters one at a
 * time after a case change.
 */
#include "core/sortare_ro.h"

QString cheieNumeRo(const QString &nume)
{
    const QString upper = nume.trimmed().toUpper();
    QString key;
    key.reserve(upper.size() + 4);
    for (const QChar c : upper) {
        switch (c.unicode()) {
        // The tilde sorts after Z, so "Ăb" gives "A~B", which comes after "AZ" and before "Âb",
        // whose key "A~~B" has a tilde where the other has B.
        case u'Ă': key += u"A~"; break;
        case u'Â': key += u"A~~"; break;
        case u'Î': key += u"I~"; break;
        // The comma and cedilla spellings of this letter share one key and compare as equal; the
        // same holds for Ț below.
        case u'Ș':
        case u'Ş': key += u"S~"; break;
        case u'Ț':
        case u'Ţ': key += u"T~"; break;
        default: key += c;
        }
    }
    return key;
}

int comparaNumeRo(const QString &a, const QString &b)
{
    // UTF-16 order, which is code-point order for every character a name holds.
    return QString::compare(cheieNumeRo(a), cheieNumeRo(b), Qt::CaseSensitive);
}

QString pliazaRo(const QString &text)
{
    QString out = text.toLower();
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'ă':
        case u'â': c = u'a'; break;
        case u'î': c = u'i'; break;
        case u'ș':
        case u'ş': c = u's'; break;
        case u'ț':
        case u'ţ': c = u't'; break;
        default: break;
        }
    }
    return out;
}
