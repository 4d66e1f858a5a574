#pragma once
// The app's life-cycle events and the Android back key, as the platform
// reports them: the app starts or comes back (with a resumed flag), goes to
// the background, or the back key is pressed.
#include <functional>
#include <string>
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

    // The device's operation that opens a link (Android). The simulated
    // device logs "open link URL"; as on a device the app then goes to the
    // background and comes back (resumed) in the next frame.
    using LinkOpener = std::function<void(const std::string& url)>;
    void openLink(const std::string& url);
    // Replaces the operation for every caller; returns the replaced one.
    LinkOpener setLinkOpener(LinkOpener opener);
    // Whether a link opened since the last call wants the app to leave and come back.
    bool takeLinkReturn();

    void reset();

  private:
    void standInOpenLink(const std::string& url);

    std::vector<StartListener> mStart;
    std::vector<EndListener> mEnd;
    BackHandler mBack;
    LinkOpener mLinkOpener;
    bool mBackground = false;
    bool mLinkReturn = false;
};

} // namespace engine
