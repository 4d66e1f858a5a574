#pragma once
// The utility library: argument and file checks whose errors name the
// culprit, paths, numbers and geometry, the one random generator, log
// banners, a table dump and the two coroutine waits.
#include "common/libs/log.h"
#include "common/libs/safe.h"

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbo::util {

inline constexpr double epsilon = 0.000001;
inline const std::string bar(64, '-');
inline const std::string halfBar(32, '-');
inline const std::string heavyBar(64, '=');

// ---- checks ----------------------------------------------------------------

// Whether a value counts as absent: a null pointer, an empty function, an
// empty optional or any, a null document. Everything else is present.
template <typename T> bool isAbsent(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return value == nullptr;
    else if constexpr (requires { value == nullptr; })
        return value == nullptr;
    else if constexpr (requires { value.has_value(); })
        return !value.has_value();
    else if constexpr (requires { value.is_null(); })
        return value.is_null();
    else
        return false;
}

// The bare name of a function from its source location ("nimbo::Foo::bar(int)" gives "bar").
std::string functionName(const std::source_location& where);

// Raises `function "NAME" called with a missing or nil parameter`.
[[noreturn]] void raiseMissingParameter(const std::string& function);

// Raises the missing-parameter error naming the calling function when any
// argument is absent (trailing ones included); with no arguments it passes.
//     void setText(const std::shared_ptr<Font>& font) { util::validate(font); ... }
template <typename... T> struct validate {
    explicit validate(const T&... values,
                      const std::source_location where = std::source_location::current()) {
        if ((isAbsent(values) || ...)) raiseMissingParameter(functionName(where));
    }
};
template <typename... T> validate(const T&...) -> validate<T...>;

// Raises `file not found "NAME"` when the file does not exist.
void affirmFile(const std::string& file);

// The text between double quotes, for messages that name a file or a key.
std::string quoted(std::string_view text);

// ---- files and paths --------------------------------------------------------

std::string getFilenameFromPath(const std::string& path);
// The path without its last element, trailing "/" kept ("" for a bare name).
std::string getFolderFromPath(const std::string& path);
std::string getFilenameExtension(const std::string& name);
// rightMostOnly: without the last dot and what follows; otherwise up to the
// first dot after the last "/" or "\".
std::string getFilenameNoExtension(const std::string& name, bool rightMostOnly);
// Copies a text file line by line (nothing when the source is missing);
// raises naming the file that cannot be opened.
void copyFile(const std::string& source, const std::string& destination);
// Calls the function with every file of the folder, after descending into
// every subfolder first when recursive.
void processDir(const std::string& folder, const std::function<void(const std::string&)>& function,
                bool recursive = true);

// ---- numbers and geometry ----------------------------------------------------

double clamp(double value, double min, double max);
double clampMax(double value, double max);
double clampMin(double value, double min);
// Halves away from zero.
double round(double x);
double dotProduct(double x1, double y1, double x2, double y2);
double logBaseN(double value, double n);
bool isPowerOf2(double value);
double nextPowerOf2(double value);
// The two roots of a x^2 + b x + c, (-b + sqrt(d)) / 2a first; nothing when
// the discriminant is negative or a is 0.
std::optional<std::pair<double, double>> quad(double a, double b, double c);
struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
// Where a shot from the source at that speed meets a target moving at a
// constant velocity; nothing when it never does.
std::optional<Point> intercept(double sourceX, double sourceY, double sourceSpeed, double targetX,
                               double targetY, double targetVelocityX, double targetVelocityY);
// The screen rectangle in world units: xMin, yMin, xMax, yMax.
std::array<double, 4> getScreenRect();

// Kind tests of a data value (a document of a data file).
bool isBool(const Json& value);
bool isBoolean(const Json& value);
bool isNumber(const Json& value);
bool isString(const Json& value);
bool isTable(const Json& value);

bool isInteger(double value);
bool isEven(double value);
bool isOdd(double value);

// ---- the random generator ----------------------------------------------------

// The one generator of the run; every random choice uses it.
std::mt19937_64& random();
// Seeds the generator and draws and discards one number.
void seedRandom(std::uint64_t seed);
// min + (max - min) * a uniform number in [0, 1).
double randomFloat(double min, double max);
// A uniform whole number from min to max, both included. Raises when min > max.
int randomInt(int min, int max);

// ---- tables and text ---------------------------------------------------------

std::string trim(const std::string& text);
template <typename T> std::vector<T> reverseTable(const std::vector<T>& list) {
    return std::vector<T>(list.rbegin(), list.rend());
}
template <typename Table> std::size_t countTable(const Table& table) {
    return table.size();
}
// A function that calls `function` with the object in place of its first argument.
template <typename Object, typename F> auto wrap(Object object, F function) {
    return [object = std::move(object), function = std::move(function)](auto&&, auto&&... rest) {
        return function(object, std::forward<decltype(rest)>(rest)...);
    };
}

// Prints the application label: a blank line, 64 "=", a load line
// "NAME - DEV MODE" (or "RELEASE MODE"), 64 "=", a blank line.
void printAppLabel(const std::string& appName);
// Dumps a document to the log, nested tables indented by tabs; a value that
// is not a table prints a warning naming its kind.
void printTable(const Json& table);

// ---- waits (inside a coroutine) ---------------------------------------------

// Each frame: yield, call every given function in argument order, then end
// when every given action is inactive or done. With no actions it ends after
// one frame. An action is anything with isActive() and isDone(), held by a
// (shared) pointer; a null one counts as finished. Outside a coroutine it
// raises "attempt to yield from outside a coroutine".
template <typename... Items> void wait(const Items&... items);
// Each frame: yield, call the function, then end once at least `seconds` of
// simulation time have passed since the call (one frame at least).
void waitSeconds(double seconds, const std::function<void()>& function = nullptr);

// Yields the calling coroutine once; outside one raises the yield error.
[[noreturn]] void raiseYieldOutside();
inline void yieldOrRaise() {
    if (!engine::Coroutine::current()) raiseYieldOutside();
    engine::Coroutine::yield();
}

namespace detail {
template <typename T> struct IsStdFunction : std::false_type {};
template <typename R, typename... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

template <typename T>
void sortWaitItem(const T& item, std::vector<std::function<void()>>& functions,
                  std::vector<std::function<bool()>>& busy) {
    if constexpr (std::is_invocable_v<const T&>) {
        // An empty function is no function: it is skipped.
        if constexpr (IsStdFunction<T>::value)
            if (!item) return;
        functions.push_back([&item] { item(); });
    } else {
        busy.push_back([&item] { return item && item->isActive() && !item->isDone(); });
    }
}
} // namespace detail

template <typename... Items> void wait(const Items&... items) {
    std::vector<std::function<void()>> functions;
    std::vector<std::function<bool()>> busy;
    (detail::sortWaitItem(items, functions, busy), ...);
    for (;;) {
        yieldOrRaise();
        for (const auto& function : functions)
            function();
        bool any = false;
        for (const auto& isBusy : busy)
            any = any || isBusy();
        if (!any) return;
    }
}

} // namespace nimbo::util
