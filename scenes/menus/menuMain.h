#pragma once
// The main menu's page ids and what its run returns.
#include <optional>

namespace nimbo::menuMain {

// Page ids: the episode pages are the episode numbers.
inline constexpr int EP1 = 1;
inline constexpr int EP2 = 2;
inline constexpr int EP3 = 3;
inline constexpr int TITLE = 4;

// Result events.
inline constexpr int EVENT_GOTO_EPISODE = 1;
inline constexpr int EVENT_GOTO_INFO = 2; // defined; nothing raises it
inline constexpr int EVENT_GOTO_OPTIONS = 3;

// The two values run returns: the event, and the page shown when it was
// raised (with EVENT_GOTO_EPISODE the chosen episode). The page is 0 when
// the event came before the first state ran.
struct Result {
    std::optional<int> event;
    int page = 0;
};

} // namespace nimbo::menuMain
