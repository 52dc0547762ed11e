#pragma once

#include <QString>

namespace demo {

class DemoStore;

// The demo at a real school's size: the demo unit's library and canteen lists get `n`
// synthetic records each on top of the demo's own, with Romanian names and valid CNPs.
void seedVolum(DemoStore &store, int n);

// The contracts back office's clients, contracts, letters and minutes of the demo unit's
// subscriber, the registry's documents of its 2026 year, and its own pupil base, lower
// secondary transcripts and register entries: `n` of each.
void seedVolumSecretariat(DemoStore &store, int n);

// A Romanian "Surname Name" for the record `i`, and its two parts when asked.
QString numeSintetic(int i, QString *nume = nullptr, QString *prenume = nullptr);

// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);

// The attendance book's share: 120 teachers, `n` persons of its staff and `n` fills.
void volumCondica(DemoStore &store, int n);
// The class forum's share: `n` topics of the demo teacher's class, added when the forum's
// demo records are first made (they need the request's day and the class's names).
void volumForum(DemoStore &store, int n);
int temeVolumForum(const DemoStore &store);

inline constexpr int kUnitateVolum = 101;

// The library's loans and reservations over the volume's copies and readers (after them).
void volumCirculatie(DemoStore &store, int n);
inline constexpr int kPrimulInventarVolum = 100000;
inline constexpr int kPrimulClientVolum = 100000;

} // namespace demo
