/*
 * Marks the run as a release; must load before the environment module.
 */
#include "common/libs/safe.h"
#include "common/platform/environment.h"

namespace nimbo {

NIMBO_MODULE("common.platform.release") {
    RELEASE = true;
}

} // namespace nimbo
