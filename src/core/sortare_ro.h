#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

// Romanian name order: Ă after A, Â after Ă, Î after I, Ș after S, Ț after T; case and
// blanks at both ends do not count.
QString cheieNumeRo(const QString &nume);
// Negative, zero or positive, like any three-way comparison.
int comparaNumeRo(const QString &a, const QString &b);
// Folded for search and plain sorting: lower case, ă â î ș ş ț ţ as a a i s s t t; nothing
// else changes.
QString pliazaRo(const QString &text);

// Sorts `lista` stably by `cheie(element)`, made once per element: a key made inside the
// comparison is made twice per comparison, which at a few thousand records costs more than
// drawing them.
template<typename T, typename FaCheie>
void sorteazaDupaCheie(QList<T> &lista, FaCheie cheie)
{
    using Cheie = std::decay_t<decltype(cheie(lista.constFirst()))>;
    QList<std::pair<Cheie, qsizetype>> ordine;
    ordine.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i)
        ordine.append({cheie(lista.at(i)), i});
    std::stable_sort(ordine.begin(), ordine.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<T> sortata;
    sortata.reserve(lista.size());
    for (const auto &[k, i] : ordine)
        sortata.append(std::move(lista[i]));
    lista = std::move(sortata);
}
