#include "core/contracte/categorii_logic.h"

using namespace Qt::StringLiterals;

namespace contracte {

QList<CategorieContract> filtreazaCategorii(const QList<CategorieContract> &toate, const QString &cautare)
{
    const QString q = cautare.trimmed();
    if (q.isEmpty())
        return toate;
    // Compared without case in place: a lower-cased copy of three texts of every category at
    // each keystroke was most of the keystroke's cost.
    const auto are = [&q](const QString &text) { return text.contains(q, Qt::CaseInsensitive); };
    QList<CategorieContract> out;
    for (const CategorieContract &c : toate)
        if (are(c.tip) || (c.obiect && are(*c.obiect)) || (c.descriere && are(*c.descriere)))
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
