/*
 * Reads and changes single bits with floating-point arithmetic. Both set and clear ask isSet
 * first, so a bit's value is not added or subtracted twice.
 */
#include "common/libs/bit.h"

#include "common/libs/safe.h"

#include <cmath>

namespace nimbo::bit {

namespace {
double power(int bitIndex) {
    return std::ldexp(1.0, bitIndex - 1);
}
} // namespace

bool isSet(int bitIndex, double value) {
    double p = power(bitIndex);
    // The remainder drops the higher bits. For bit 3 of 13, p is 4 and 13 mod 8 is 5, so it is
    // set.
    return std::fmod(value, 2 * p) >= p;
}

double set(int bitIndex, double value) {
    return isSet(bitIndex, value) ? value : value + power(bitIndex);
}

double clear(int bitIndex, double value) {
    return isSet(bitIndex, value) ? value - power(bitIndex) : value;
}

} // namespace nimbo::bit

NIMBO_MODULE("common.libs.bit") {}
