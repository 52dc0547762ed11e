#pragma once

#include <functional>

class QWidget;

// For the install check: a run of the installed program that proves it came up as far as
// the sign-in screen (libraries, plug-ins, resources, the version gate) and then ends as
// a user's close would end it.
namespace startup {

// The environment variable that asks for such a run; nothing else reads it.
inline constexpr char kExitAtSignInVariable[] = "VERIDAN3_EXIT_AT_SIGN_IN";

// Calls `reached` once, when a sign-in screen inside `root` is first visible (at once
// when one already is). The watch ends with `root`.
void whenSignInShown(QWidget *root, std::function<void()> reached);

// With the variable set: once the sign-in screen shows, prints "sign-in screen shown" on
// the standard output and closes `window`.
void exitAtSignInWhenAsked(QWidget *window);

} // namespace startup
