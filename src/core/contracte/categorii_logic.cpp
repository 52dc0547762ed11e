#include "core/contracte/categorii_logic.h"

using namespace Qt::StringLiterals;

namespace contracte {

CautareCategorii::CautareCategorii(const QList<CategorieContract> &toate)
{
    m_chei.reserve(toate.size());
    for (const CategorieContract &c : toate)
        m_chei.append({c.tip.toLower(), c.obiect.value_or(QString()).toLower(), c.descriere.value_or(QString()).toLower()});
}

QList<qsizetype> CautareCategorii::pastrate(const QString &cautare) const
{
    const QString q = cautare.trimmed().toLower();
    QList<qsizetype> out;
    out.reserve(m_chei.size());
    for (qsizetype i = 0; i < m_chei.size(); ++i) {
        const Chei &c = m_chei.at(i);
        if (q.isEmpty() || c.tip.contains(q) || c.obiect.contains(q) || c.descriere.contains(q))
            out.append(i);
    }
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
