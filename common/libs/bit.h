#pragma once
// Bit tests on non-negative whole numbers by arithmetic, so they hold for
// values up to 2 to the power 53. Bits are numbered from 1 (value 1) upward.

namespace nimbo::bit {

bool isSet(int bitIndex, double value);
// The value with the bit set (unchanged when already set).
double set(int bitIndex, double value = 0);
// The value with the bit cleared (unchanged when already clear).
double clear(int bitIndex, double value);

} // namespace nimbo::bit
