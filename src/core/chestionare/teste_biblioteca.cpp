/*
 * Works out a questionnaire's status from its launches and filters the library list by text,
 * discipline and that status. The status is derived again from the launch list on every call, so a
 * result is only as fresh as the lists passed in. The keys the derivation returns are the
 * constants that key the status table, which is how a returned key leads to its label and colours.
 */
#include "core/chestionare/teste_biblioteca.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace teste {

const QList<StareChestionar> &stariChestionar()
{
    static const QList<StareChestionar> stari{
        {QString::fromUtf16(kStareNelansat), u"Nelansat"_s, u"○ NELANSAT"_s, QColor(0x9E, 0x9E, 0x9E),
         QColor(0xF5, 0xF5, 0xF5)},
        {QString::fromUtf16(kStareFaraRaspunsuri), u"Fara raspunsuri"_s, u"◐ FARA RASPUNSURI"_s,
         QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xF3, 0xE0)},
        {QString::fromUtf16(kStareActiv), u"Activ"_s, u"● ACTIV"_s, QColor(0x4C, 0xAF, 0x50), QColor(0xE8, 0xF5, 0xE9)},
        {QString::fromUtf16(kStareCuRaspunsuri), u"Cu raspunsuri"_s, u"● CU RASPUNSURI"_s, QColor(0x38, 0x8E, 0x3C),
         QColor(0xE8, 0xF5, 0xE9)},
    };
    return stari;
}

const StareChestionar &stare(const QString &cheie)
{
    for (const StareChestionar &s : stariChestionar())
        if (s.cheie == cheie)
            return s;
    // The fallback is whichever row stands first in the table, so reordering the rows changes what
    // an unknown key shows.
    return stariChestionar().front();
}

QString _stareChestionar(const Chestionar &chestionar, const QList<Trimitere> &trimiteri)
{
    bool lansat = false;
    bool cuRaspunsuri = false;
    for (const Trimitere &t : trimiteri) {
        if (t.chestionar_id != chestionar.id)
            continue;
        // One active launch settles the status, even when other launches already brought in works.
        if (t.este_activa)
            return QString::fromUtf16(kStareActiv);
        // Only inactive launches of this questionnaire get here: two of them with 0 and 3 works
        // give "cu_raspunsuri".
        lansat = true;
        cuRaspunsuri = cuRaspunsuri || t.nr_lucrari_trimise > 0;
    }
    if (!lansat)
        return QString::fromUtf16(kStareNelansat);
    return QString::fromUtf16(cuRaspunsuri ? kStareCuRaspunsuri : kStareFaraRaspunsuri);
}

QList<Chestionar> _aplicaFiltre(const QList<Chestionar> &toate, const QList<Trimitere> &trimiteri,
                                const FiltreBiblioteca &filtre)
{
    const QString q = filtre.cautare.toLower().trimmed();
    QList<Chestionar> out;
    for (const Chestionar &c : toate) {
        if (!q.isEmpty()) {
            const bool gasit = c.titlu.toLower().contains(q) || c.disciplina.toLower().contains(q)
                || c.capitol.toLower().contains(q) || c.descriere.value_or(QString()).toLower().contains(q);
            if (!gasit)
                continue;
        }
        if (filtre.disciplina && c.disciplina != *filtre.disciplina)
            continue;
        // Tested last because it walks the whole launch list for each questionnaire that is still
        // a candidate.
        if (filtre.stare && _stareChestionar(c, trimiteri) != *filtre.stare)
            continue;
        out.append(c);
    }
    return out;
}

QStringList _disciplineUnice(const QList<Chestionar> &toate)
{
    QStringList out;
    for (const Chestionar &c : toate)
        if (!c.disciplina.isEmpty() && !out.contains(c.disciplina))
            out.append(c.disciplina);
    // This is not alphabetical order for Romanian: "Științe" comes after "Zoologie", since "Ș" has
    // a higher code than "Z".
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return out;
}

} // namespace teste
