#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The demo walk's steps that a walk over the real screens shares with the soak run
// (bench/soak): the account kinds of the demo and how each signs in, and the module
// screens each reaches. They act as a person does (clicks, keys) and check nothing:
// the walk checks around them, the soak counts what did not open.
namespace walk_pasi {

// The screen shown now (the walk's own hands it to the accessibility witness first).
using Sus = std::function<QWidget *()>;

// A demo account and what its sign-in shows.
struct Cont
{
    QString nume;          // the walk's row name ("secretariat", "teacher", ...)
    QStringList randuri;   // the sign-in form's choices clicked, in order
    QString utilizator;
    QString home;          // the route the sign-in lands on
    QString ecran;         // that screen's object name
    // The module screens this account opens from its home: a route pushed ("/burse"), or a
    // widget of the screen shown clicked ("cardClasa"); ">" joins steps of one screen
    // ("/grup-isj>menu_ajpis").
    QStringList module;
    bool alegeJudet = true;   // the registry's sign-in keeps the county it shows
};

// Every account kind of the demo, the way the walk signs in as each.
const QList<Cont> &conturi();
const Cont &cont(const QString &nume);

// From the sign-in screen: the account's choices, the county (a pick from its list), the
// user and the password typed, the button clicked. The home comes when the server answers.
void intra(const Sus &sus, const Cont &cont);

// Takes one module screen's steps (as `Cont::module` writes them) from the screen shown;
// false when a step's widget is missing.
bool deschide(const Sus &sus, const QString &pasi);

// A screen still loading shows a busy bar (an indeterminate progress bar) or the turning ring.
bool seIncarca(QWidget *radacina);

} // namespace walk_pasi
