/*
 * Turns a work group's members into numbered rows with class headings, tells which members cannot
 * be opened and builds the line above the list, keeping no state between calls.
 */
#include "core/cadre/grupa_detail_logic.h"

using namespace Qt::StringLiterals;

namespace grupa_detail {

bool dezactivat(const GrupaMembru &membru)
{
    return membru.elev.blocat || !membru.in_clasele_mele;
}

QList<Rand> randuri(const QList<GrupaMembru> &membri)
{
    QList<Rand> out;
    out.reserve(membri.size());
    for (qsizetype i = 0; i < membri.size(); ++i) {
        const GrupaMembru &membru = membri.at(i);
        Rand rand{std::nullopt, static_cast<int>(i) + 1, membru};
        // Only the previous member is compared, so a class that comes back later gets its heading
        // again: classes A, A, B, A put headings on rows 1, 3 and 4.
        if (i == 0 || membri.at(i - 1).clasa.nume_clasa != membru.clasa.nume_clasa)
            rand.antet = u"Clasa "_s + membru.clasa.nume_clasa;
        out.append(rand);
    }
    return out;
}

QString linieSus(const GrupaVirtuala &grupa, qsizetype nrMembri)
{
    QString text = QString::number(nrMembri) + u" elevi"_s;
    if (!grupa.nume_disciplina.isEmpty())
        text += u" · disciplină implicită: "_s + grupa.nume_disciplina;
    return text;
}

} // namespace grupa_detail
