#pragma once

#include <QString>

namespace demo {

class DemoStore;

// The demo at a real school's size: the demo unit's library and canteen lists get `n`
// synthetic records each on top of the demo's own, with Romanian names and valid CNPs.
void seedVolum(DemoStore &store, int n);

// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);
// A Romanian surname and first name ("Popescu Andrei") for the record `i`.
QString numeSintetic(int i);

// The attendance book's share: 120 teachers, `n` persons of its staff and `n` fills.
void volumCondica(DemoStore &store, int n);

inline constexpr int kUnitateVolum = 101;

} // namespace demo
