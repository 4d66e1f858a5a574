/*
 * Loads data files and modules, repeating failed attempts, and keeps the registry of modules.
 * Static initialisers made by NIMBO_MODULE fill the registry before main; require later finds the
 * loader by name and runs it. dofile, doFileWithErrCallback and require go through attempt, which
 * calls the replaceable platform loaders, while loadfile calls its loader directly and only once.
 */
#include "common/libs/safe.h"

#include "common/libs/loadResult.h"
#include "engine/dataFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace nimbo {

namespace {

// Modules register from static initialisers of many source files, whose relative order is not
// fixed; a local static makes sure the table exists at the first registration.
std::map<std::string, std::function<void()>>& moduleTable() {
    static std::map<std::string, std::function<void()>> table;
    return table;
}

std::set<std::string>& loadedModules() {
    static std::set<std::string> loaded;
    return loaded;
}

std::set<std::string>& loadingModules() {
    static std::set<std::string> loading;
    return loading;
}

// A name counts as loaded only after its loader returns. A loader that throws is run again from
// its start on the next attempt, so it must tolerate having been run in part.
void platformRequire(const std::string& name) {
    if (loadedModules().count(name)) return;
    auto it = moduleTable().find(name);
    if (it == moduleTable().end()) {
        std::string path = name;
        for (char& c : path)
            if (c == '.') c = '/';
        throw Error("module '" + name + "' not found: no file '" + path +
                    "' in the working folder or its parent");
    }
    // A module that requires itself, directly or through others, would recurse forever.
    if (!loadingModules().insert(name).second)
        throw Error("loop or previous error loading module '" + name + "'");
    try {
        it->second();
    } catch (...) {
        // Without this, the next attempt would report a loop instead of the real error.
        loadingModules().erase(name);
        throw;
    }
    loadingModules().erase(name);
    loadedModules().insert(name);
}

struct Hooks {
    std::function<void()> dofile, loadfile, require;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}

// Attempts op up to retry + 1 times; the hook fires on the first failure.
// Returns true on success; otherwise stores the first error's message.
template <typename Op>
bool attempt(const Op& op, const std::function<void()>& hook, std::string& firstError) {
    // With retry at 10, the 11th failure makes failures > retry true and ends the loop. There is
    // no pause between attempts. Nested calls multiply: if A requires B and B keeps failing, B
    // runs up to 11 * 11 = 121 times. Only std::exception is caught; anything else leaves at once.
    for (int failures = 0;;) {
        try {
            op();
            return true;
        } catch (const std::exception& e) {
            ++failures;
            if (failures == 1) {
                firstError = e.what();
                safe::call(hook);
            }
            if (failures > safe::retry) return false;
        }
    }
}

} // namespace

bool registerModule(const std::string& name, std::function<void()> loader) {
    // Registering a name again replaces its loader, but a module that has already loaded does not
    // run again.
    moduleTable()[name] = std::move(loader);
    return true;
}

std::vector<std::string> registeredModules() {
    std::vector<std::string> names;
    for (const auto& entry : moduleTable())
        names.push_back(entry.first);
    return names;
}

bool moduleLoaded(const std::string& name) {
    return loadedModules().count(name) > 0;
}

void resetLoadedModules() {
    loadedModules().clear();
}

namespace safe {

PlatformLoaders& platformLoaders() {
    static PlatformLoaders loaders{
        [](const std::string& file) { return engine::readDataFile(file); },
        platformRequire,
    };
    return loaders;
}

std::vector<Json> unpack(const Json& value) {
    // An object can be iterated too, but only an array counts as a list.
    if (!value.is_array()) return {};
    return std::vector<Json>(value.begin(), value.end());
}

Json dofile(const std::string& file) {
    Json result;
    std::string firstError;
    // The failure is rethrown as an Error with the first message; the original exception type is
    // lost.
    if (!attempt([&] { result = platformLoaders().dofile(file); }, hooks().dofile, firstError))
        throw Error(firstError);
    return result;
}

std::optional<Json> doFileWithErrCallback(const std::function<void(const std::string&)>& callback,
                                          const std::string& file) {
    Json result;
    std::string firstError;
    if (!attempt([&] { result = platformLoaders().dofile(file); }, hooks().dofile, firstError)) {
        // The callback may be empty; the caller still learns of the failure from the empty result.
        call(callback, firstError);
        return std::nullopt;
    }
    return result;
}

LoadResult loadfile(const std::string& file) {
    // The platform's loader reports trouble by its result, so one attempt counts as success.
    try {
        return {platformLoaders().dofile(file), ""};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

void require(const std::string& module) {
    std::string firstError;
    if (!attempt([&] { platformLoaders().require(module); }, hooks().require, firstError))
        throw Error(firstError);
}

void setDoFileMetricFunc(std::function<void()> hook) {
    hooks().dofile = std::move(hook);
}
void setLoadFileMetricFunc(std::function<void()> hook) {
    hooks().loadfile = std::move(hook);
}
void setRequireMetricFunc(std::function<void()> hook) {
    hooks().require = std::move(hook);
}

} // namespace safe
} // namespace nimbo
