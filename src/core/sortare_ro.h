#pragma once

#include <QString>

// Romanian name order: Ă after A, Â after Ă, Î after I, Ș after S, Ț after T; case and
// blanks at both ends do not count.
QString cheieNumeRo(const QString &nume);
// Negative, zero or positive, like any three-way comparison.
int comparaNumeRo(const QString &a, const QString &b);
// Folded for search and plain sorting: lower case, ă â î ș ş ț ţ as a a i s s t t; nothing
// else changes.
QString pliazaRo(const QString &text);
