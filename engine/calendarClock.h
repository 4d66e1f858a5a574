#pragma once
// The calendar clock in whole seconds since the epoch. It reads the system's
// clock until the input file sets it; from then on it runs with the loop's
// game time, so a run with a fixed step reads the same seconds every time.
#include <cstdint>

namespace engine {

std::int64_t calendarSeconds();

// Sets the clock to `seconds` now; it goes on from there with the game time.
void setCalendarClock(std::int64_t seconds);

// Back to the system's clock (tests).
void resetCalendarClock();

} // namespace engine
