#include "common/objects/pageControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbo {

namespace pageGlide {

double covered(double speed, double friction, double t) {
    return speed * t - friction * t * t / 2;
}

Glide plan(double distance, double speed, double friction, double maxSpeedScalar) {
    double least = std::sqrt(2 * distance * friction) + 1;
    Glide glide;
    glide.speed = std::min(std::max(speed, least), maxSpeedScalar * least);
    // speed² > 2 × distance × friction, since speed exceeds sqrt(2 × distance × friction).
    glide.duration =
        (glide.speed - std::sqrt(glide.speed * glide.speed - 2 * friction * distance)) / friction;
    return glide;
}

double releaseSpeed(double distance, double seconds) {
    if (distance <= 0) return 0;
    if (seconds <= 0) return std::numeric_limits<double>::infinity();
    return distance / seconds;
}

Release release(double cameraX, int cursor, int pageCount, double speed, bool flick,
                double pageSwitchThreshold) {
    double offset = flick ? PAGE_WIDTH : PAGE_WIDTH - PAGE_WIDTH * pageSwitchThreshold;
    Release result{cursor, speed};
    if (cameraX < pageOrigin(cursor - 1) + offset) {
        result.target = cursor - 1;
    } else if (cameraX > pageOrigin(cursor + 1) - offset) {
        result.target = cursor + 1;
    } else {
        result.speed = speed / 2;
    }
    result.target = std::clamp(result.target, 1, std::max(pageCount, 1));
    return result;
}

double dragDelta(double delta, double cameraX, int cursor, int pageCount, double edgeDragScalar) {
    bool pastLast = cursor == pageCount && cameraX > pageOrigin(pageCount);
    bool pastFirst = cursor == 1 && cameraX < pageOrigin(1);
    return pastLast || pastFirst ? delta * edgeDragScalar : delta;
}

} // namespace pageGlide

} // namespace nimbo
