#pragma once
// The app's life-cycle events and the Android back key, as the platform
// reports them: the app starts or comes back (with a resumed flag), goes to
// the background, or the back key is pressed.
#include <functional>
#include <vector>

namespace engine {

class AppLifecycle {
public:
    // Called with the resumed flag when the app starts (false) or comes back (true).
    using StartListener = std::function<void(bool resumed)>;
    using EndListener = std::function<void()>;
    // Returns whether the press was handled; an unhandled press does nothing.
    using BackHandler = std::function<bool()>;

    void addStartListener(StartListener listener) { mStart.push_back(std::move(listener)); }
    void addEndListener(EndListener listener) { mEnd.push_back(std::move(listener)); }
    // Installs the one back-key handler (replaces the previous one).
    void setBackHandler(BackHandler handler) { mBack = std::move(handler); }

    // Report an event to the listeners, in the order they were added. An error
    // raised by a listener is logged and the next listener still runs.
    void start(bool resumed);
    void end();
    // Returns whether the handler handled the press.
    bool backPressed();

    // Whether the app is in the background (between end and the next start).
    bool inBackground() const { return mBackground; }

    void reset();

private:
    std::vector<StartListener> mStart;
    std::vector<EndListener> mEnd;
    BackHandler mBack;
    bool mBackground = false;
};

} // namespace engine
