#pragma once
// The manager of contexts: the registered factories, every context ever made
// (never removed) and the system context.
#include "common/objects/context.h"

#include <memory>
#include <string>
#include <vector>

namespace nimbo {

class ContextMgr {
  public:
    // Appends a factory; contexts made from now on offer it, those made
    // before never do. A later factory of the same name wins on new contexts.
    // Register in a module's body (NIMBO_MODULE), not at static initialisation.
    template <typename T, typename... Args>
    void registerFactoryMethod(const FactoryMethod<T, Args...>& factory,
                               typename FactoryMethod<T, Args...>::Constructor constructor) {
        auto entry = std::make_shared<FactoryEntry>();
        entry->name = factory.name();
        entry->constructor = std::move(constructor);
        mFactories.push_back(std::move(entry));
    }
    // Whether a factory of that name was registered.
    bool hasFactoryMethod(const std::string& name) const;

    // Makes a context offering every factory registered so far; its id is its
    // position in the list of contexts, from 1.
    std::shared_ptr<Context> newContext();
    // Makes the system context (label "system"). Memory is reclaimed only by
    // `collect` from here on (C++ frees at once; nothing to switch off).
    void init();
    // The system context (null before init).
    const std::shared_ptr<Context>& getSystemContext() const { return mSystemContext; }
    // Every context made so far, in order of creation.
    const std::vector<std::shared_ptr<Context>>& contexts() const { return mContexts; }

    // Calls `report` on every context, in order of creation.
    void report();
    // Logs the collection banner on res and releases what is no longer used.
    void collect();

    // Forgets contexts and factories (tests only).
    void reset();

  private:
    std::vector<std::shared_ptr<const FactoryEntry>> mFactories;
    std::vector<std::shared_ptr<Context>> mContexts;
    std::shared_ptr<Context> mSystemContext;
};

// The one manager of the run.
ContextMgr& contextMgrInstance();
inline ContextMgr& contextMgr = contextMgrInstance();

} // namespace nimbo
