/*
 * Keeps the process-wide debug drawing settings, which start off and are reached through these
 * free functions.
 */
#include "engine/debugDraw.h"

namespace engine {

DebugOutlines& debugOutlines() {
    static DebugOutlines outlines;
    return outlines;
}

namespace {
bool sHistogram = false;
}

void setHistogramEnabled(bool enabled) {
    sHistogram = enabled;
}
bool histogramEnabled() {
    return sHistogram;
}

} // namespace engine
