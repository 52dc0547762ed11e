#pragma once

// Starts the whole client: trust roots, version metadata, window, root view.
int runVeridan3(int argc, char *argv[]);
// The install check's program: the same start, ended as a user's close would end it once
// the sign-in screen shows. The shipped program never calls it.
int runVeridan3PanaLaAutentificare(int argc, char *argv[]);
