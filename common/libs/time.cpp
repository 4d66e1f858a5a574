/*
 * Reads the system clock as seconds since the epoch, in a double that keeps the fraction.
 */
#include "common/libs/time.h"

#include "common/libs/safe.h"

#include <chrono>

namespace nimbo::time {

double precise() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace nimbo::time

NIMBO_MODULE("common.libs.time") {}
