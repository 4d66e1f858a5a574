#pragma once
// Screen scripts are C++ functions registered under their script path
// ("scenes/menus/menuLoading"). A Sandbox runs one with a private table of
// names that falls back to the global names: reading a name the sandbox lacks
// finds the global one; writing always writes into the sandbox.
#include "common/objects/context.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nimbo {

// Registers a screen script under its path (static initialisation is fine).
// A second registration of a path replaces the first.
bool registerScript(const std::string& path, ScriptFn script);
// The script registered under the path, or null.
std::shared_ptr<const ScriptFn> findScript(const std::string& path);
bool scriptRegistered(const std::string& path);
// Raises `file not found "PATH"` when nothing is registered under the path.
void affirmScript(const std::string& path);

// Registers the files a script loads when it runs: images, and data files
// (whose atlas the art build names after them), so that a loader can start
// decoding them before it runs the script. A file left out is decoded when it
// loads; one listed and not loaded is decoded for nothing.
bool registerScriptFiles(const std::string& path, std::vector<std::string> files);
// The files registered for the script under the path (none if none are).
const std::vector<std::string>& scriptFiles(const std::string& path);

// The global names that every sandbox falls back to.
std::map<std::string, std::any>& globalNames();

class Sandbox : public BaseObject {
  public:
    Sandbox();

    // Runs the script registered under the path (got through the context's
    // loadScriptFile, so cached there) with this sandbox and the arguments.
    // Raises `file not found "PATH"` when nothing is registered.
    void dofile(const std::string& file, const ScriptArgs& args = {});

    // The sandbox's value of the name, or the global one when the sandbox
    // lacks it (empty when neither has it).
    std::any getKey(const std::string& name) const;
    // Typed read: the value when it holds a T, otherwise T{}.
    template <typename T> T get(const std::string& name) const {
        std::any value = getKey(name);
        const T* typed = std::any_cast<T>(&value);
        return typed ? *typed : T{};
    }
    // Sets a name in the sandbox (never a global).
    void setKey(const std::string& name, std::any value);
    // Replaces the whole table of names.
    void setEnv(std::map<std::string, std::any> env);

    // The context that made the sandbox (its `context` name once load sets it).
    std::shared_ptr<Context> getContext() const { return get<std::shared_ptr<Context>>("context"); }

  private:
    std::map<std::string, std::any> mEnv;
};

inline const FactoryMethod<Sandbox> newSandbox{"newSandbox"};

} // namespace nimbo

#define NIMBO_SCRIPT_CONCAT2(a, b) a##b
#define NIMBO_SCRIPT_CONCAT(a, b) NIMBO_SCRIPT_CONCAT2(a, b)
// Defines a screen script registered under its path; the body sees
// `nimbo::Sandbox& sandbox` and `const nimbo::ScriptArgs& args`.
#define NIMBO_SCRIPT(path) NIMBO_SCRIPT_AS(path, __COUNTER__)
// Registers the files the script under the path loads (see registerScriptFiles).
#define NIMBO_SCRIPT_FILES(path, ...)                                                              \
    static const bool NIMBO_SCRIPT_CONCAT(nimboScriptFiles_, __COUNTER__) =                        \
        ::nimbo::registerScriptFiles(path, __VA_ARGS__)
#define NIMBO_SCRIPT_AS(path, id)                                                                  \
    static void NIMBO_SCRIPT_CONCAT(nimboScript_, id)(::nimbo::Sandbox&,                           \
                                                      const ::nimbo::ScriptArgs&);                 \
    static const bool NIMBO_SCRIPT_CONCAT(nimboScriptRegistered_, id) =                            \
        ::nimbo::registerScript(path, NIMBO_SCRIPT_CONCAT(nimboScript_, id));                      \
    static void NIMBO_SCRIPT_CONCAT(nimboScript_,                                                  \
                                    id)([[maybe_unused]] ::nimbo::Sandbox & sandbox,               \
                                        [[maybe_unused]] const ::nimbo::ScriptArgs& args)
