#pragma once

#include <functional>

class QWidget;

// For the install check: a run of the installed program that proves it came up as far as
// the sign-in screen (libraries, plug-ins, resources, the version gate) and then ends as
// a user's close would end it.
namespace startup {

// Calls `reached` once, when a sign-in screen inside `root` is first visible (at once
// when one already is). The watch ends with `root`.
void whenSignInShown(QWidget *root, std::function<void()> reached);

// Once the sign-in screen shows, prints "sign-in screen shown" on the standard output and
// closes `window`.
void exitAtSignIn(QWidget *window);

} // namespace startup
