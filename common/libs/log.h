#pragma once
// print and the named log channels. A line is the channel's prefix followed by
// every argument turned into text, all joined by tab characters.
#include <concepts>
#include <functional>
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

// The texts of one print call's arguments, in order.
using PrintArgs = std::vector<std::string>;
// The global print: every print call and every log channel's line reaches it
// with its arguments. The first one in place writes the arguments joined by
// tabs as one line of the platform log (an empty line for no arguments).
using PrintFunction = std::function<void(const PrintArgs& args)>;
// Replaces the global print and returns the one it replaced, so that the new
// one can pass calls on to it (the test overlay does).
PrintFunction setPrintFunction(PrintFunction print);
// Calls the global print with the argument texts.
void printArgs(const PrintArgs& args);
// The first global print: the arguments joined by tabs, one platform log line.
void printToLog(const PrintArgs& args);

// Writes one line of the log through the global print (an empty line with no
// arguments).
template <typename... Args> void print(const Args&... args) {
    printArgs(PrintArgs{toText(args)...});
}
// Prints an already joined line as one argument.
void printRaw(std::string_view line);

namespace log {

// Whether each switched channel prints now (read from the configuration at every call).
bool apsalarOpen();
bool resOpen();
bool resvOpen();
bool testOpen();

// Prints the channel's prefix as the first argument, then the arguments.
template <typename... Args> void channel(std::string_view prefix, const Args&... args) {
    printArgs(PrintArgs{std::string(prefix), toText(args)...});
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
