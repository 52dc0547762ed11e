#pragma once

#include <QString>

namespace demo {

class DemoStore;

// The demo at a real school's size: the demo unit's library and canteen lists get `n`
// synthetic records each on top of the demo's own, with Romanian names and valid CNPs.
void seedVolum(DemoStore &store, int n);

// The demo county at a county's size: min(n, 400) units for the HR service, the works, the
// inspectorate's accounts and the document orders (volum_judet.cpp).
void volumJudet(DemoStore &store, int n);

// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);

inline constexpr int kUnitateVolum = 101;

} // namespace demo
