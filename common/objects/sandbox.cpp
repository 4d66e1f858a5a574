/*
 * Keeps process-wide tables of scripts, their file lists and global names, and runs a script
 * against a sandbox's private names. Registration fills the tables, dofile fetches a script
 * through the context or straight from the table, and getKey reads the private names before the
 * global ones. After destroy, dofile, setKey and setEnv do nothing.
 */
#include "common/objects/sandbox.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

namespace {
// Built on first use, so static initialisers that register scripts in other source files find it
// ready in any order.
std::map<std::string, std::shared_ptr<const ScriptFn>>& scripts() {
    static std::map<std::string, std::shared_ptr<const ScriptFn>> registry;
    return registry;
}
std::map<std::string, std::vector<std::string>>& scriptFileLists() {
    static std::map<std::string, std::vector<std::string>> registry;
    return registry;
}
} // namespace

bool registerScriptFiles(const std::string& path, std::vector<std::string> files) {
    scriptFileLists()[path] = std::move(files);
    return true;
}

const std::vector<std::string>& scriptFiles(const std::string& path) {
    // Static, so the reference returned for an unknown path stays valid.
    static const std::vector<std::string> none;
    auto found = scriptFileLists().find(path);
    return found == scriptFileLists().end() ? none : found->second;
}

bool registerScript(const std::string& path, ScriptFn script) {
    scripts()[path] = std::make_shared<const ScriptFn>(std::move(script));
    return true;
}

std::shared_ptr<const ScriptFn> findScript(const std::string& path) {
    auto found = scripts().find(path);
    return found == scripts().end() ? nullptr : found->second;
}

bool scriptRegistered(const std::string& path) {
    return scripts().count(path) > 0;
}

void affirmScript(const std::string& path) {
    if (!scriptRegistered(path)) throw Error("file not found \"" + path + "\"");
}

std::map<std::string, std::any>& globalNames() {
    static std::map<std::string, std::any> names;
    return names;
}

Sandbox::Sandbox() {
    getClassName.override([](const auto&) { return std::string("sandbox"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        // The values are released when env goes out of scope, after mEnv is empty, so a destructor
        // that reads this sandbox finds no half-cleared table.
        std::map<std::string, std::any> env = std::move(mEnv);
        mEnv.clear();
    });
}

void Sandbox::dofile(const std::string& file, const ScriptArgs& args) {
    if (destroyed()) return;
    std::shared_ptr<const ScriptFn> script =
        context() ? context()->loadScriptFile(file) : findScript(file);
    if (!script) throw Error("file not found \"" + file + "\"");
    // Keeps the sandbox alive if the script drops the last other reference to it.
    std::shared_ptr<BaseObject> keep = shared_from_this();
    (*script)(*this, args);
}

std::any Sandbox::getKey(const std::string& name) const {
    auto found = mEnv.find(name);
    // A name stored here with an empty value still hides the global one.
    if (found != mEnv.end()) return found->second;
    auto global = globalNames().find(name);
    return global == globalNames().end() ? std::any() : global->second;
}

void Sandbox::setKey(const std::string& name, std::any value) {
    if (!destroyed()) mEnv[name] = std::move(value);
}

void Sandbox::setEnv(std::map<std::string, std::any> env) {
    if (!destroyed()) mEnv = std::move(env);
}

NIMBO_MODULE("common.objects.sandbox") {
    contextMgr.registerFactoryMethod(newSandbox,
                                     [](Context&) { return std::make_shared<Sandbox>(); });
}

} // namespace nimbo
