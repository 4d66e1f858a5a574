#include "engine/loop.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

Loop& Loop::instance() {
    static Loop loop;
    return loop;
}

int Loop::addHook(Phase phase, Hook hook) {
    int id = mNextId++;
    mHooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Loop::removeHook(int id) {
    for (Entry& e : mHooks)
        if (e.id == id) e.hook = nullptr; // removed lazily: the list may be walked now
}

void Loop::resetClock() {
    mLastTicks = SDL_GetPerformanceCounter();
}

void Loop::runFrame() {
    if (mFixedStep) {
        mStep = kFixedStep;
    } else {
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (mLastTicks == 0) mLastTicks = now;
        mStep =
            std::clamp(double(now - mLastTicks) / double(SDL_GetPerformanceFrequency()), 0.0, 0.25);
        mLastTicks = now;
    }
    mTime += mStep;
    for (Phase phase : {Phase::Input, Phase::Scripts, Phase::Actions, Phase::Draw, Phase::Frame}) {
        // Index loop: a hook added while this stage runs first runs in the next frame;
        // one added by an earlier stage for a later one runs in this frame.
        std::size_t count = mHooks.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (mHooks[i].phase != phase || !mHooks[i].hook) continue;
            Hook hook = mHooks[i].hook; // a hook may remove itself
            hook(mStep);
        }
    }
    std::erase_if(mHooks, [](const Entry& e) { return !e.hook; });
    ++mFrame;
}

void Loop::run(int maxFrames) {
    mQuit = false;
    resetClock();
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    while (!mQuit && (maxFrames < 0 || mFrame < maxFrames)) {
        std::uint64_t start = SDL_GetPerformanceCounter();
        runFrame();
        if (mThrottled) {
            // Pace a windowed run at about 60 frames a second.
            double spent = double(SDL_GetPerformanceCounter() - start) / double(frequency);
            if (spent < kFixedStep) SDL_Delay(Uint32((kFixedStep - spent) * 1000.0));
        }
    }
}

void Loop::reset() {
    mHooks.clear();
    mQuit = false;
    mFrame = 0;
    mTime = 0;
    mStep = kFixedStep;
    mLastTicks = 0;
}

} // namespace engine
