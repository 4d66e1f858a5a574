#include "engine/calendarClock.h"

#include "engine/loop.h"

#include <cmath>
#include <ctime>
#include <optional>

namespace engine {

namespace {

struct SetClock {
    std::int64_t seconds;
    double gameTime; // the loop's time when it was set
};
std::optional<SetClock> sSet;

} // namespace

std::int64_t calendarSeconds() {
    if (!sSet) return std::int64_t(std::time(nullptr));
    double elapsed = Loop::instance().time() - sSet->gameTime;
    // A small tolerance: sixty steps of 1/60 s add up to slightly less than one second.
    return sSet->seconds + std::int64_t(std::floor(elapsed + 1e-9));
}

void setCalendarClock(std::int64_t seconds) {
    sSet = SetClock{seconds, Loop::instance().time()};
}

void resetCalendarClock() {
    sSet.reset();
}

} // namespace engine
