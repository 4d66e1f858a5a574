// The sound table's module: its constants are defined in objects/sounds.h,
// so loading it has nothing left to do.
#include "common/libs/safe.h"

namespace nimbo {

NIMBO_MODULE("objects.sounds") {}

} // namespace nimbo
