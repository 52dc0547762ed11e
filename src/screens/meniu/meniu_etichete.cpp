/*
 * Turns a label key into the word a menu shows: a tenant function, when set, answers alone, and
 * otherwise a small built-in table does.
 */
#include "screens/meniu/meniu_etichete.h"

#include <QHash>

using namespace Qt::StringLiterals;

QString MeniuEtichete::text(const QString &cheie) const
{
    if (t)
        return t(cheie);
    static const QHash<QString, QString> implicit{{u"an_scolar.sg"_s, u"an școlar"_s},
                                                  {u"cadru.pl"_s, u"cadre didactice"_s},
                                                  {u"clasa.pl"_s, u"clase"_s},
                                                  {u"diriginte.sg"_s, u"diriginte"_s},
                                                  {u"elev.pl"_s, u"elevi"_s},
                                                  {u"elev.sg"_s, u"elev"_s}};
    // An unknown key comes back as itself, so a menu shows the key and not a gap.
    return implicit.value(cheie, cheie);
}

QString MeniuEtichete::textMajuscula(const QString &cheie) const
{
    QString s = text(cheie);
    // An empty string has no character at index 0 to change.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}
