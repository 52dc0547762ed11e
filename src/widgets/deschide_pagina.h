#pragma once

#include <QVariant>

#include <functional>
#include <optional>

class QObject;
class QWidget;
class Router;

namespace kit {

// Pushes a page on top of the current one; back returns to it.
void deschide(std::function<QWidget *(QWidget *parent)> build);
// The same, and `dupaInchidere` runs once the page has been closed by going back while
// `context` still lives; a replaced stack (sign-out) runs nothing.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere);
// The same, handing `cuRezultat` what the page closed with (`inchidePagina`), or
// nullopt when it was closed by going back or the stack was replaced.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context,
              std::function<void(const std::optional<QVariant> &rezultat)> cuRezultat);

// Marks `pagina` as the page `cheie` of `router`; the router's view does it for every page it
// builds, so that a screen can close its own page without knowing the view.
void marcheazaPagina(QWidget *pagina, Router *router, quint64 cheie);
// The router key of the page that holds `inside` (the page or any widget in it); 0 when it
// is on no router page.
quint64 cheiePagina(const QWidget *inside);
// Closes the page that holds `inside`, handing `result` to the page that pushed it
// (Router::resultOf); false when that page is not the top one, or on no router page.
bool inchidePagina(const QWidget *inside, const QVariant &result);

} // namespace kit
