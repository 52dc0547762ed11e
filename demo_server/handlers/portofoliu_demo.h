#pragma once

#include "demo_server/demo_server.h"

#include <functional>

namespace demo {

// A portfolio script's handler, run only for a teacher whose "X-Cnp" is the token's.
Handler deProfesorPortofoliu(std::function<Reply(Request &)> fn);
// The teacher's documents and the secretary's views of them (portofoliu_documente.cpp).
void registerPortofoliuDocumenteHandlers(DemoServer &server);

} // namespace demo
