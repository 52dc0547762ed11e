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
// The demo county at a county's size: min(n, 400) units for the HR service, the works, the
// inspectorate's accounts and the document orders (volum_judet.cpp).
void volumJudet(DemoStore &store, int n);

// The shorter lists at `n` records each (volum_liste.cpp): the contracts back office's
// categories, modules, services, template libraries and "my documents"; the canteen's
// receipts, cash payments, suppliers, ingredients, stock entries, recipes, menu components
// and menus; the library's sets, funds and locations; the registry's departments.
void volumListe(DemoStore &store, int n);
// A valid synthetic CNP (control digit included) for the record `i`.
QString cnpSintetic(int i);

// The attendance book's share: 120 teachers, `n` persons of its staff and `n` fills.
void volumCondica(DemoStore &store, int n);
// The class forum's share: `n` topics of the demo teacher's class, added when the forum's
// demo records are first made (they need the request's day and the class's names).
void volumForum(DemoStore &store, int n);
int temeVolumForum(const DemoStore &store);
// The record `i`'s family name and given name, from the same Romanian lists as the others.
QString numeFamilieSintetic(int i);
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

// The library's loans and reservations over the volume's copies and readers (after them).
void volumCirculatie(DemoStore &store, int n);
inline constexpr int kPrimulInventarVolum = 100000;
inline constexpr int kPrimulClientVolum = 100000;

// A big school's timetable and staff allocation: 60 classes and 120 teachers, whatever `n` is
// (only that it is above 0).
inline constexpr int kClaseVolum = 60;
inline constexpr int kProfesoriVolum = 120;
void volumOrar(DemoStore &store, int n);

} // namespace demo
