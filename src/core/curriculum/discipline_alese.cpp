/*
 * Turns stored texts into discipline ids and back, checking them against the tree only on the way
 * in, and leaves sorting to the caller, since joining keeps the order it is given.
 */
#include "core/curriculum/discipline_alese.h"

#include "core/curriculum/arbore_discipline.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace discipline_alese {

QString _cheiePref(const QString &judet, const QString &utilizator)
{
    return u"curriculum_discipline_"_s + judet + u'_' + utilizator;
}

QList<int> dinStocate(const QStringList &stocate, const ArboreDiscipline &arbore)
{
    QList<int> ids;
    for (const QString &t : stocate) {
        bool ok = false;
        const int id = t.trimmed().toInt(&ok);
        // With 12 in the tree, stored "12", "x", "12" gives 12 alone.
        if (ok && arbore.exista(id) && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QStringList deStocat(const QList<int> &ids)
{
    QStringList texte;
    for (int id : ids)
        texte.append(QString::number(id));
    return texte;
}

QList<int> sortate(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString unite(const QList<int> &ids)
{
    return deStocat(ids).join(u',');
}

} // namespace discipline_alese
