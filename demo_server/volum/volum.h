#pragma once

#include <QString>

namespace demo {

class DemoStore;

// The demo at a real school's size: the demo unit's library and canteen lists get `n`
// synthetic records each on top of the demo's own, with Romanian names and valid CNPs.
void seedVolum(DemoStore &store, int n);

// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);

inline constexpr int kUnitateVolum = 101;

// A big school's timetable and staff allocation: 60 classes and 120 teachers, whatever `n` is
// (only that it is above 0).
inline constexpr int kClaseVolum = 60;
inline constexpr int kProfesoriVolum = 120;
void volumOrar(DemoStore &store, int n);

} // namespace demo
