#pragma once

// Starts the whole client: trust roots, version metadata, window, root view.
int runVeridan3(int argc, char *argv[]);
