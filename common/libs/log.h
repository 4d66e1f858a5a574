#pragma once
// print and the named log channels. A line is the channel's prefix followed by
// every argument turned into text, all joined by tab characters.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nimbo {

// Text of one printed value: numbers as the shortest form (%.14g; whole
// numbers without a point), booleans as true/false, nullptr as nil.
std::string toText(std::string_view s);
std::string toText(const char* s);
std::string toText(const std::string& s);
std::string toText(bool b);
std::string toText(double d);
std::string toText(std::nullptr_t);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string toText(T n) {
    return std::to_string(n);
}
std::string toText(char c);

// Joins the texts of the values with tabs.
template <typename... Args> std::string joinText(const Args&... args) {
    std::vector<std::string> parts{toText(args)...};
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) line += '\t';
        line += parts[i];
    }
    return line;
}

// Writes one line of the platform log (an empty line with no arguments).
template <typename... Args> void print(const Args&... args);
void printRaw(std::string_view line);

template <typename... Args> void print(const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        printRaw("");
    } else {
        printRaw(joinText(args...));
    }
}

namespace log {

// Whether each switched channel prints now (read from the configuration at every call).
bool apsalarOpen();
bool resOpen();
bool resvOpen();
bool testOpen();

template <typename... Args> void channel(std::string_view prefix, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        printRaw(prefix);
    } else {
        printRaw(std::string(prefix) + '\t' + joinText(args...));
    }
}

// clang-format off
template <typename... A> void apsalar(const A&... a) { if (apsalarOpen()) channel("apslr:", a...); }
template <typename... A> void cheat(const A&... a) { channel("cheat:", a...); }
template <typename... A> void heatmap(const A&... a) { channel("heatmap:", a...); }
template <typename... A> void histogram(const A&... a) { channel("histo:", a...); }
template <typename... A> void load(const A&... a) { channel("load:", a...); }
template <typename... A> void res(const A&... a) { if (resOpen()) channel("res:", a...); }
template <typename... A> void resv(const A&... a) { if (resvOpen()) channel("res:", a...); }
template <typename... A> void state(const A&... a) { channel("state:", a...); }
template <typename... A> void test(const A&... a) { if (testOpen()) channel("test:", a...); }
// clang-format on

} // namespace log
} // namespace nimbo
