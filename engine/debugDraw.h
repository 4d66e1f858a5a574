#pragma once
// Debug outlines of props' model bounds and of text boxes, drawn by the renderer when on.

namespace engine {

struct DebugOutlines {
    bool enabled = false;
    double lineWidth = 2;
    float color[4] = {1, 1, 1, 1}; // red, green, blue, alpha
};

DebugOutlines& debugOutlines();

// The engine's object histogram: when on, it is reported before each screen change.
void setHistogramEnabled(bool enabled);
bool histogramEnabled();

} // namespace engine
