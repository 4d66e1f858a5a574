#pragma once
// PageControl: a horizontal swipe pager of one-screen-wide pages that moves a
// camera. A release glides the view to a page with a decelerating motion and
// snaps onto it.

namespace nimbo {

// The arithmetic of the pager, free of objects and frames.
namespace pageGlide {

// The width of a page in world units (the screen's).
inline constexpr double PAGE_WIDTH = 960;

// The x of page i's origin (pages from 1).
inline double pageOrigin(int page) {
    return PAGE_WIDTH * (page - 1);
}

// The distance a glide starting at `speed` has covered after t seconds:
// speed × t - friction × t² / 2.
double covered(double speed, double friction, double t);

// A glide over `distance` units: its start speed, raised to the least speed
// that reaches the distance (sqrt(2 × distance × friction) + 1) and capped at
// maxSpeedScalar times that, and its duration, the smaller non-negative root
// of covered(speed, friction, t) = distance.
struct Glide {
    double speed = 0;
    double duration = 0;
};
Glide plan(double distance, double speed, double friction, double maxSpeedScalar);

// The release speed of a drag: distance / seconds, infinite for a move made
// in no time and 0 for no move.
double releaseSpeed(double distance, double seconds);

// The page a release at camera x goes to: the previous page when the camera is
// below its origin plus the offset, the next when it is beyond its origin minus
// the offset, else the cursor's page, whose glide then starts at half the speed.
// The offset is a page less the switch threshold's share of it, or a whole
// page for a flick. The result is clamped to the pages.
struct Release {
    int target = 1;
    double speed = 0;
};
Release release(double cameraX, int cursor, int pageCount, double speed, bool flick,
                double pageSwitchThreshold);

// A finger's x movement as the camera sees it: damped by edgeDragScalar while
// the camera is left of page 1 on page 1, or right of the last page on it.
double dragDelta(double delta, double cameraX, int cursor, int pageCount, double edgeDragScalar);

} // namespace pageGlide

} // namespace nimbo
