/*
 * Keeps the choice of group members while the teacher moves between classes and their pupils
 * arrive later. porneste sets the offered classes and the starting set; selecteaza then returns a
 * key when a fetch is needed. The caller must bring that key back through primesteElevi or
 * primesteEsec, otherwise the class stays marked as under way and is not asked for again. Choices
 * live apart from the cached pupils, so they survive a change of class.
 */
#include "core/cadre/grupa_membri_logic.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString parte(const std::optional<int> &value)
{
    return value ? QString::number(*value) : u"-"_s;
}

} // namespace

AlegereMembri::AlegereMembri(GrupaVirtuala grupa) : m_grupa(std::move(grupa)) {}

QString AlegereMembri::cheie(const ClassRoom &clasa)
{
    // Year 2024, school 7 and no class number give "2024|7|-", so an absent number is not confused
    // with 0.
    return parte(clasa.anull) + u'|' + parte(clasa.id_unit_sc) + u'|' + parte(clasa.numar_clasa);
}

QList<ClassRoom> AlegereMembri::claseEligibile(const QList<ClassRoom> &clase, int anullGrupa)
{
    if (anullGrupa <= 0)
        return clase;
    QList<ClassRoom> dinAn;
    for (const ClassRoom &clasa : clase)
        if (clasa.anull.value_or(0) == anullGrupa)
            dinAn.append(clasa);
    return dinAn.isEmpty() ? clase : dinAn;
}

void AlegereMembri::porneste(const QList<ClassRoom> &clase, const QList<GrupaMembru> &membri)
{
    m_clase = claseEligibile(clase, m_grupa.anull);
    m_alesi.clear();
    for (const GrupaMembru &membru : membri)
        _pune(membru.elev.id_elevi_siiir, {membru.elev.displayName(), membru.clasa.nume_clasa});
}

bool AlegereMembri::esteSelectata(const ClassRoom &clasa) const
{
    return m_selectata && cheie(*m_selectata) == cheie(clasa);
}

std::optional<QString> AlegereMembri::selecteaza(const ClassRoom &clasa)
{
    m_selectata = clasa;
    const QString k = cheie(clasa);
    // A key under way counts as handled, so coming back to a class before its reply arrives starts
    // no second fetch.
    if (m_cache.contains(k) || m_inCurs.contains(k))
        return std::nullopt;
    m_inCurs.insert(k);
    return k;
}

bool AlegereMembri::eleviSeIncarca() const
{
    return m_selectata && m_inCurs.contains(cheie(*m_selectata));
}

bool AlegereMembri::primesteElevi(const QString &cheieClasa, const QList<Student> &elevi)
{
    m_inCurs.remove(cheieClasa);
    m_cache.insert(cheieClasa, elevi);
    return m_selectata && cheie(*m_selectata) == cheieClasa;
}

bool AlegereMembri::primesteEsec(const QString &cheieClasa)
{
    m_inCurs.remove(cheieClasa);
    return m_selectata && cheie(*m_selectata) == cheieClasa;
}

QList<Student> AlegereMembri::eleviClasa() const
{
    return m_selectata ? m_cache.value(cheie(*m_selectata)) : QList<Student>{};
}

// Once the pupils are cached the count goes by id; before that it goes by the class name stored
// with each choice, so the number may change when the list arrives.
int AlegereMembri::nrAlesiInClasa(const ClassRoom &clasa) const
{
    int n = 0;
    const auto cached = m_cache.constFind(cheie(clasa));
    if (cached != m_cache.cend()) {
        for (const Student &elev : *cached)
            n += esteAles(elev.id_elevi_siiir) ? 1 : 0;
        return n;
    }
    for (const auto &[id, ales] : m_alesi)
        n += ales.clasa == clasa.nume_clasa ? 1 : 0;
    return n;
}

void AlegereMembri::comuta(const Student &elev, bool ales)
{
    if (ales)
        _pune(elev.id_elevi_siiir, {elev.displayName(), m_selectata ? m_selectata->nume_clasa : QString()});
    else
        scoate(elev.id_elevi_siiir);
}

void AlegereMembri::toateDinClasa(bool alege)
{
    // Blocked pupils are skipped both ways: clearing the class leaves an already chosen blocked
    // pupil in the set. Nothing happens while the class is not cached.
    for (const Student &elev : eleviClasa())
        if (!elev.blocat)
            comuta(elev, alege);
}

void AlegereMembri::scoate(int idElev)
{
    m_alesi.removeIf([idElev](const auto &entry) { return entry.first == idElev; });
}

bool AlegereMembri::esteAles(int idElev) const
{
    return std::any_of(m_alesi.cbegin(), m_alesi.cend(), [idElev](const auto &entry) { return entry.first == idElev; });
}

QList<int> AlegereMembri::idAlesi() const
{
    QList<int> ids;
    ids.reserve(m_alesi.size());
    for (const auto &entry : m_alesi)
        ids.append(entry.first);
    return ids;
}

QList<std::pair<int, ElevAles>> AlegereMembri::cipuri() const
{
    // Sorting works on a copy, so the order that idAlesi returns is untouched.
    QList<std::pair<int, ElevAles>> out = m_alesi;
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        if (a.second.clasa != b.second.clasa)
            return a.second.clasa < b.second.clasa;
        return a.second.nume < b.second.nume;
    });
    return out;
}

void AlegereMembri::_pune(int idElev, ElevAles elev)
{
    // Each id is held once, which keeps nrAlesi a count of pupils: putting in 4, 9 and 4 again
    // leaves 4, 9, with the newer name and class for 4.
    for (auto &entry : m_alesi) {
        if (entry.first == idElev) {
            entry.second = std::move(elev);   // keeps its place
            return;
        }
    }
    m_alesi.append({idElev, std::move(elev)});
}
