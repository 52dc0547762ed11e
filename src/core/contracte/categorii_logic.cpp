#include "core/contracte/categorii_logic.h"

using namespace Qt::StringLiterals;

namespace contracte {

QList<CategorieContract> filtreazaCategorii(const QList<CategorieContract> &toate, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    if (q.isEmpty())
        return toate;
    QList<CategorieContract> out;
    for (const CategorieContract &c : toate)
        if (c.tip.toLower().contains(q) || c.obiect.value_or(QString()).toLower().contains(q)
            || c.descriere.value_or(QString()).toLower().contains(q))
            out.append(c);
    return out;
}

CategorieContract corpCategorie(const std::optional<CategorieContract> &editata, const QString &tip,
                                const QString &obiect, const QString &descriere)
{
    CategorieContract c;
    if (editata) {
        c.id = editata->id;
        c.partajatUnitatiScolare = editata->partajatUnitatiScolare;
    }
    c.tip = tip.trimmed();
    c.obiect = obiect.trimmed();
    c.descriere = descriere.trimmed();
    return c;
}

} // namespace contracte
