#pragma once
// Maths of 2D segments. Angles are degrees.

namespace nimbo::line {

struct Point {
    double x = 0, y = 0;
};

// Direction of the vector from point 1 to point 2, counter-clockwise from the
// positive x axis, in [0, 360).
double angle(double x1, double y1, double x2, double y2);
// The midpoint of the segment.
Point center(double x1, double y1, double x2, double y2);
// Distance from (px, py) to the segment from point 1 to point 2 (to point 1
// when the segment has no length).
double distanceFromPoint(double x1, double y1, double x2, double y2, double px, double py);
// Distance between the two points.
double length(double x1, double y1, double x2, double y2);

} // namespace nimbo::line
