#pragma once
// A precise wall clock.

namespace nimbo::time {

// Seconds since the epoch, with a fraction.
double precise();

} // namespace nimbo::time
