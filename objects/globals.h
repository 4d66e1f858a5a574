#pragma once
// How the main script fills the run-time values the framework declares
// (common/libs/globals.h): the table of globals and the three contexts.
#include "common/libs/globals.h"

namespace nimbo {

// Makes `globals` empty (the main script's first action).
void makeGlobals();

// Makes the three contexts, in the order global, menu, scene. Called by the
// main script after every game module is loaded: a context offers only the
// factories registered before it was made.
void makeLongLivedContexts();

} // namespace nimbo
