#pragma once
// Platform flags and screen constants, fixed at start-up and never changed after.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Viewport;
}

namespace nimbo {

// clang-format off
extern bool RELEASE;        // a release build (set only by the release start file)
extern bool DEVICE;         // phone or tablet build (false: desktop development build)
extern bool IOS;            // iPhone or iPad build
extern bool IPAD;           // iPad build
extern bool ANDROID;        // Android build, Amazon's included
extern bool AMAZON;         // build for Amazon's Android devices
extern bool ENABLE_APSALAR; // the analytics client may run

extern double SCREEN_UNITS_X;  // world units across the drawn rectangle (960)
extern double SCREEN_UNITS_Y;  // world units down the drawn rectangle (640)
extern double SCREEN_WIDTH;    // pixel size of the drawn rectangle; may be fractional
extern double SCREEN_HEIGHT;
extern double SCREEN_X_OFFSET; // pixel offset of the drawn rectangle in the device's view
extern double SCREEN_Y_OFFSET;
extern double DEVICE_WIDTH;    // the device's view size (letterboxed platforms only)
extern double DEVICE_HEIGHT;
// clang-format on

// The single viewport of the run.
extern std::shared_ptr<engine::Viewport> viewport;

// The dotted names of the framework modules that start-up loads, in order.
std::vector<std::string> startupModules();

// Computes the drawn rectangle and offsets from DEVICE_WIDTH and DEVICE_HEIGHT
// (common/platform/letterbox.cpp).
void computeLetterbox();

// Sets every flag and constant back to its state before start-up (tests).
void resetPlatform();

} // namespace nimbo
