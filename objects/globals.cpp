#include "objects/globals.h"

namespace nimbo {

std::unique_ptr<Globals> globals;

void makeGlobals() { globals = std::make_unique<Globals>(); }

} // namespace nimbo
