/*
 * Stateless maths on points and segments, given as plain coordinates.
 */
#include "common/libs/line.h"

#include "common/libs/safe.h"

#include <cmath>
#include <numbers>

namespace nimbo::line {

double angle(double x1, double y1, double x2, double y2) {
    double degrees = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    // atan2 gives -180 to 180 degrees, so straight down comes out as -90 and becomes 270.
    return degrees < 0 ? degrees + 360.0 : degrees;
}

Point center(double x1, double y1, double x2, double y2) {
    return {(x1 + x2) / 2, (y1 + y2) / 2};
}

// t is the projection of the point along the segment, 0 at point 1 and 1 at point 2. For (0, 0) to
// (10, 0), the point (5, 3) gives t = 0.5 and distance 3; (13, 4) gives t = 1.3, so the distance
// is taken from the end (10, 0) and is 5.
double distanceFromPoint(double x1, double y1, double x2, double y2, double px, double py) {
    double dx = x2 - x1, dy = y2 - y1;
    double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
    if (t >= 1) return length(x2, y2, px, py);
    if (t >= 0) return length(x1 + t * dx, y1 + t * dy, px, py);
    return length(x1, y1, px, py); // t below 0, or not a number for a point segment
}

double length(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace nimbo::line

NIMBO_MODULE("common.libs.line") {}
