#pragma once

#include <QString>

namespace demo {

class DemoStore;

// The demo at a real school's size: the demo unit's library and canteen lists get `n`
// synthetic records each on top of the demo's own, with Romanian names and valid CNPs.
void seedVolum(DemoStore &store, int n);

// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);

// The record `i`'s family name and given name, from the same Romanian lists as the others.
QString numeSintetic(int i);
QString prenumeSintetic(int i);

// The demo unit's school at `n` records: up to 1,500 pupils (n of them below that) in up to
// 60 classes and 120 teachers, with their grades, absences and observations, the form
// tutor's class and the unit's staff and class lists (volum_scoala.cpp).
void volumScoala(DemoStore &store, int n);
// The same school at chosen sizes (the list bench puts a whole school in one class).
void seedScoala(DemoStore &store, int elevi, int clase, int cadre);

inline constexpr int kUnitateVolum = 101;
// The catalogue number of the school's first class (the form tutor's second class).
inline constexpr int kPrimaClasaScoala = 60001;

} // namespace demo
