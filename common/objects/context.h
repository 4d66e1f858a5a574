#pragma once
// A context owns every object made through its factory methods and a cache of
// loaded resources. Emptying it stops and destroys its objects; it stays
// usable afterwards. A context offers exactly the factories registered with
// `contextMgr` before it was made.
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/baseObject.h"

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbo {

class Context;
class Sandbox;

// Extra arguments handed to a screen script or a state's script.
using ScriptArgs = std::vector<std::any>;
// A screen script: builds its objects in the sandbox's context and sets `run`.
using ScriptFn = std::function<void(Sandbox&, const ScriptArgs&)>;

// The name of a factory and the types it makes and takes. Declare one per
// object kind in the kind's header, register its constructor in the module's
// body, and call it on a context:
//     inline const FactoryMethod<Prop> newProp{"newProp"};
//     contextMgr.registerFactoryMethod(newProp, [](Context& ctx) { ... });
//     std::shared_ptr<Prop> prop = newProp(context);
template <typename T, typename... Args> class FactoryMethod {
  public:
    // The constructor gets the context first, then the caller's arguments.
    using Constructor = std::function<std::shared_ptr<T>(Context&, Args...)>;

    explicit FactoryMethod(const char* name) : mName(name) {}
    const std::string& name() const { return mName; }

    // Calls the factory on the context (see Context::make).
    template <typename... A> std::shared_ptr<T> operator()(Context& context, A&&... args) const;
    template <typename... A>
    std::shared_ptr<T> operator()(const std::shared_ptr<Context>& context, A&&... args) const {
        return (*this)(*context, std::forward<A>(args)...);
    }

  private:
    std::string mName;
};

// One registered factory: its name and its constructor (a FactoryMethod's
// Constructor held type-erased).
struct FactoryEntry {
    std::string name;
    std::any constructor;
};

// The 77 characters a font is loaded with when no character set is given.
inline const std::string kDefaultFontCharacters =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?!$:;'/\"+-=%";

class Context : public BaseObject {
  public:
    // Contexts are made by contextMgr.newContext.
    Context(int id, std::vector<std::shared_ptr<const FactoryEntry>> factories);
    ~Context() override;

    // Calls the factory with this context and the arguments, records the
    // result (when there is one) and returns it. A factory registered after
    // the context was made is missing here: calling it raises
    // "attempt to call method 'NAME' (a nil value)". A constructor that raises
    // records nothing and the error reaches the caller.
    template <typename T, typename... Args, typename... A>
    std::shared_ptr<T> make(const FactoryMethod<T, Args...>& factory, A&&... args);
    // Whether the context offers a factory of that name.
    bool hasFactory(const std::string& name) const;

    // Records an object (ignored when null; held once however often added):
    // a "adding object" line on resv. Emptying stops and destroys it.
    void addObject(const std::shared_ptr<BaseObject>& object);
    // Records a running action so that emptying stops (and, when it has one,
    // destroys) it. Ignored when null.
    template <typename A> void addAction(const std::shared_ptr<A>& action);
    void addAction(std::shared_ptr<void> handle, std::function<void()> stop,
                   std::function<void()> destroy, const std::string& label);
    // Number of recorded objects and actions.
    std::size_t objectCount() const { return mRecords.size(); }
    // Whether the object is recorded here.
    bool owns(const BaseObject& object) const;

    // A raw object of a plain class, not recorded (a "new class" line on res
    // with verbose logging).
    template <typename T, typename... A>
    std::shared_ptr<T> newRaw(const std::string& label, A&&... args) {
        logNewClass(label);
        return std::make_shared<T>(std::forward<A>(args)...);
    }

    // Cached loading: the value under `key`, or a new one from `make`, stored
    // under the key ("reusing res" / "new res" lines on res with the kind
    // label and the file in double quotation marks). A null result is not
    // kept, so the next call tries again. Loaders of textures, fonts and
    // sprite decks are built on this.
    template <typename T>
    std::shared_ptr<T> loadCached(const std::string& key, const std::string& kindLabel,
                                  const std::string& file,
                                  const std::function<std::shared_ptr<T>()>& make);
    // Cache keys and kind labels of the loaders built on loadCached.
    static std::string textureKey(const std::string& file) { return file; }
    static std::string spriteDeckKey(const std::string& file) { return "spritedeck:" + file; }
    static std::string dataFileKey(const std::string& file) { return "do:" + file; }
    // file ":" point, and ":" and the set when a character set is given.
    static std::string fontKey(const std::string& file, double point,
                               const std::optional<std::string>& characters);
    // "font:" point, and ":" and the set when given.
    static std::string fontKindLabel(double point, const std::optional<std::string>& characters);

    // The document of a data file run with safe::dofile (key "do:" + file).
    std::shared_ptr<const Json> doDataFile(const std::string& file);
    // The screen script registered under the path (key "load:" + file), or
    // null when nothing is registered there.
    std::shared_ptr<const ScriptFn> loadScriptFile(const std::string& file);
    std::size_t resourceCount() const { return mResources.size(); }
    // Whether a resource is cached under the key.
    bool hasResource(const std::string& key) const { return mResources.count(key) != 0; }

    // Stops and destroys every recorded object and action, in the order they
    // were recorded (objects destroyed by hand before included), then forgets
    // them. Objects recorded meanwhile stay recorded for the next emptying.
    void destroyObjects();
    // Forgets the cached resources ("destroying resources" on res).
    void destroyResources();

    // Log lines of the object kinds made through the context.
    void logNew(const std::string& classLabel);
    void logDestroy(const std::string& classLabel);
    // Whether those lines print now (objects come by the thousand: their
    // labels are only built while it is true).
    static bool objectLogsOpen();
    // A res line: "context", the label, the message and the class label.
    void printLog(const std::string& classLabel, const std::string& message);
    // Prints the context's report: bar, id and label, resource and object counts.
    void report();

    int getId() const { return mId; }
    void setId(int id) { mId = id; }
    // Stored wrapped in double quotation marks.
    void setLabel(const std::string& label) { mLabel = "\"" + label + "\""; }
    // The label (with its quotation marks), or the id when none was set.
    std::string getLabel() const;

  private:
    // What an action's record holds beyond its handle, and the stack of the
    // code that recorded an object or action while traces are on.
    struct RecordDetail {
        std::function<void()> stop;
        std::function<void()> destroy;
        std::string label;
        std::string trace;
    };
    // Small, as most records are plain objects: their detail stays empty.
    struct Record {
        std::shared_ptr<void> handle;
        BaseObject* object = nullptr; // set for objects, null for actions
        std::unique_ptr<RecordDetail> detail;
    };
    const std::any* findFactory(const std::string& name) const;
    void record(Record record, const void* key);
    void logNewClass(const std::string& label);
    std::string line(const std::string& words) const;

    int mId = 0;
    std::string mLabel;
    std::map<std::string, std::shared_ptr<const FactoryEntry>> mFactories;
    // The entries found last, one place per address of the name asked for:
    // objects are made by the thousand through the same named factories.
    mutable std::array<const FactoryEntry*, 8> mRecentFactories{};
    std::vector<Record> mRecords;
    // The keys recorded: an open table of addresses whose room emptying keeps
    // for the next records.
    class KeySet {
      public:
        // False when the key was there already.
        bool insert(const void* key);
        bool contains(const void* key) const;
        void clear();

      private:
        std::size_t place(const void* key) const;
        std::vector<const void*> mSlots; // a power of two of them, or none
        std::size_t mCount = 0;
    };
    KeySet mRecorded;
    std::map<std::string, std::shared_ptr<const void>> mResources;
};

// ---------------------------------------------------------------------------

template <typename T, typename... Args>
template <typename... A>
std::shared_ptr<T> FactoryMethod<T, Args...>::operator()(Context& context, A&&... args) const {
    return context.make(*this, std::forward<A>(args)...);
}

template <typename T, typename... Args, typename... A>
std::shared_ptr<T> Context::make(const FactoryMethod<T, Args...>& factory, A&&... args) {
    static_assert(std::is_base_of_v<BaseObject, T>, "a factory makes BaseObjects");
    const std::any* entry = findFactory(factory.name());
    using Constructor = typename FactoryMethod<T, Args...>::Constructor;
    const Constructor* constructor = std::any_cast<Constructor>(entry);
    if (!constructor)
        throw Error("factory " + factory.name() + " was registered with other argument types");
    std::shared_ptr<T> object = (*constructor)(*this, std::forward<A>(args)...);
    if (!object) return object;
    if (objectLogsOpen()) logNew(object->getClassName());
    BaseObject::notifyCreated(*object);
    addObject(object);
    return object;
}

template <typename A> void Context::addAction(const std::shared_ptr<A>& action) {
    if (!action) return;
    std::function<void()> destroy;
    if constexpr (requires(A & a) { a.destroy(); }) destroy = [a = action.get()] { a->destroy(); };
    std::string label = "action";
    if constexpr (requires(A & a) { std::string(a.getClassName()); })
        label = action->getClassName();
    addAction(
        action, [a = action.get()] { a->stop(); }, std::move(destroy), label);
}

template <typename T>
std::shared_ptr<T> Context::loadCached(const std::string& key, const std::string& kindLabel,
                                       const std::string& file,
                                       const std::function<std::shared_ptr<T>()>& make) {
    auto found = mResources.find(key);
    if (found != mResources.end()) {
        log::res(line("reusing res " + kindLabel + " \"" + file + "\""));
        return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(found->second));
    }
    log::res(line("new res " + kindLabel + " \"" + file + "\""));
    std::shared_ptr<T> value = make();
    if (value) mResources[key] = value;
    return value;
}

} // namespace nimbo
