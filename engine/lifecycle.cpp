#include "engine/lifecycle.h"

#include "engine/inputGuard.h"

namespace engine {

void AppLifecycle::start(bool resumed) {
    mBackground = false;
    // Index loop: a listener may add another, which hears the next event.
    std::size_t count = mStart.size();
    for (std::size_t i = 0; i < count; ++i) {
        StartListener listener = mStart[i]; // survives the list growing meanwhile
        callGuarded([&] { listener(resumed); });
    }
}

void AppLifecycle::end() {
    mBackground = true;
    std::size_t count = mEnd.size();
    for (std::size_t i = 0; i < count; ++i) {
        EndListener listener = mEnd[i];
        callGuarded(listener);
    }
}

bool AppLifecycle::backPressed() {
    if (!mBack) return false;
    bool handled = false;
    callGuarded([&] { handled = mBack(); });
    return handled;
}

void AppLifecycle::reset() {
    mStart.clear();
    mEnd.clear();
    mBack = nullptr;
    mBackground = false;
}

} // namespace engine
