#pragma once
// Small helpers of the drawing and error tests: a pixel of what was drawn, and
// the message of what a call raises.
#include <SDL.h>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace testing_support {

// The pixel at window point (x, y) as 0xRRGGBB.
inline std::uint32_t pixelAt(SDL_Renderer* renderer, int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    std::uint32_t argb = 0;
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    return argb & 0xFFFFFF;
}

// The message of the exception the call raises, or "(no error)".
inline std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace testing_support
