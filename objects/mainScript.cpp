// The main script: runs after start-up. The game shell fills it in.
#include "common/libs/safe.h"
#include "objects/globals.h"

namespace nimbo {

NIMBO_MODULE("main") { makeGlobals(); }

} // namespace nimbo
