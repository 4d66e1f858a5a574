#pragma once
// The result event of a screen's run, as goTo hands it back.
#include <any>
#include <optional>

namespace nimbo {

// The event a screen's run returned: an int or an optional int; nothing for
// any other value.
inline std::optional<int> eventOf(const std::any& result) {
    if (const auto* event = std::any_cast<std::optional<int>>(&result)) return *event;
    if (const int* event = std::any_cast<int>(&result)) return *event;
    return std::nullopt;
}

} // namespace nimbo
