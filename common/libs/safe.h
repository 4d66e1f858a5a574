#pragma once
// Failure containment: optional operations are called only when they exist,
// and data files and modules are loaded with repeated attempts, raising the
// first error only after the last one.
#include "common/libs/config.h"
#include "engine/coroutine.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nimbo {

// An error the system raises; its message names the caller or the file.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace safe {

// Further attempts after a first failure: an operation is tried at most 11 times.
inline constexpr int retry = 10;

// Calls f with the arguments when it holds a function; otherwise does nothing.
// Returns the result as an optional (nothing when f was empty); void results
// return nothing.
template <typename F, typename... Args> auto call(const F& f, Args&&... args) {
    using R = decltype(f(std::forward<Args>(args)...));
    if constexpr (std::is_void_v<R>) {
        if (f) f(std::forward<Args>(args)...);
    } else {
        return f ? std::optional<R>(f(std::forward<Args>(args)...)) : std::optional<R>();
    }
}

// The elements of a list value, or nothing when it is not a list.
std::vector<Json> unpack(const Json& value);

// Inside a coroutine: yields once (to the next frame). Outside: does nothing.
// Inline: an extra call level around a switch costs as much as the switch.
inline void yield() {
    if (engine::Coroutine::current()) engine::Coroutine::yield();
}

// Runs a data file with retries; returns what it yields. Throws the first error.
Json dofile(const std::string& file);

// Reads a data file once: the document, or no document and the message
// (common/libs/loadResult.h).
struct LoadResult;
LoadResult loadfile(const std::string& file);

// Loads a module by its dotted name with retries. Throws the first error.
void require(const std::string& module);

// As dofile, but after the last failed attempt calls the callback with the
// first error's message and returns nothing.
std::optional<Json> doFileWithErrCallback(const std::function<void(const std::string&)>& callback,
                                          const std::string& file);

// Metric hooks called on the first failure of one call (arguments are bound
// into the hook). An empty function removes the hook.
void setDoFileMetricFunc(std::function<void()> hook);
void setLoadFileMetricFunc(std::function<void()> hook);
void setRequireMetricFunc(std::function<void()> hook);

// The platform's own loaders that the retried ones call (replaceable in tests).
struct PlatformLoaders {
    std::function<Json(const std::string&)> dofile;
    std::function<void(const std::string&)> require;
};
PlatformLoaders& platformLoaders();

} // namespace safe

// Registers a module under its dotted name (for example
// "common.platform.environment"); the platform's require runs it once.
bool registerModule(const std::string& name, std::function<void()> loader);
// The names of every registered module, sorted.
std::vector<std::string> registeredModules();
// Whether a module has been loaded (run to its end) in this run.
bool moduleLoaded(const std::string& name);
// Forgets which modules ran (tests).
void resetLoadedModules();

} // namespace nimbo

#define NIMBO_CONCAT2(a, b) a##b
#define NIMBO_CONCAT(a, b) NIMBO_CONCAT2(a, b)
// Defines the body of a module registered under a dotted name.
#define NIMBO_MODULE(name) NIMBO_MODULE_AS(name, __COUNTER__)
#define NIMBO_MODULE_AS(name, id)                                                                  \
    static void NIMBO_CONCAT(nimboModule_, id)();                                                  \
    static const bool NIMBO_CONCAT(nimboModuleRegistered_, id) =                                   \
        ::nimbo::registerModule(name, NIMBO_CONCAT(nimboModule_, id));                             \
    static void NIMBO_CONCAT(nimboModule_, id)()
