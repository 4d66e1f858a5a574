/*
 * Passes app events to registered listeners and opens links through a replaceable function.
 * Without one, opening a link logs it and sets a flag that takeLinkReturn reads and clears.
 * Listeners and the back handler run through callGuarded, while a link opener is called directly.
 */
#include "engine/lifecycle.h"

#include "engine/inputGuard.h"
#include "engine/logSink.h"

namespace engine {

void AppLifecycle::start(bool resumed) {
    // Set before the listeners run, so they already see the new state.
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
    // Stays false if the handler raises an error.
    bool handled = false;
    callGuarded([&] { handled = mBack(); });
    return handled;
}

void AppLifecycle::openLink(const std::string& url) {
    if (mLinkOpener) {
        LinkOpener opener = mLinkOpener; // may replace itself while it runs
        opener(url);
        return;
    }
    standInOpenLink(url);
}

void AppLifecycle::standInOpenLink(const std::string& url) {
    printLine("open link " + url);
    mLinkReturn = true;
}

AppLifecycle::LinkOpener AppLifecycle::setLinkOpener(LinkOpener opener) {
    LinkOpener previous = mLinkOpener;
    // Gives the caller something to chain to even when no opener was set. It captures this, so it
    // must not outlive the object.
    if (!previous) previous = [this](const std::string& url) { standInOpenLink(url); };
    mLinkOpener = std::move(opener);
    return previous;
}

bool AppLifecycle::takeLinkReturn() {
    bool pending = mLinkReturn;
    mLinkReturn = false;
    return pending;
}

void AppLifecycle::reset() {
    mStart.clear();
    mEnd.clear();
    mBack = nullptr;
    mLinkOpener = nullptr;
    mBackground = false;
    mLinkReturn = false;
}

} // namespace engine
