#include "common/objects/contextMgr.h"

#include "common/libs/log.h"

namespace nimbo {

ContextMgr& contextMgrInstance() {
    // Never destroyed: the run's objects (and the coroutines they hold) are
    // not torn down during static destruction, when other modules are gone.
    static ContextMgr* manager = new ContextMgr;
    return *manager;
}

bool ContextMgr::hasFactoryMethod(const std::string& name) const {
    for (const auto& entry : mFactories)
        if (entry->name == name) return true;
    return false;
}

std::shared_ptr<Context> ContextMgr::newContext() {
    auto context = std::make_shared<Context>(int(mContexts.size()) + 1, mFactories);
    mContexts.push_back(context);
    BaseObject::notifyCreated(*context);
    return context;
}

void ContextMgr::init() {
    mSystemContext = newContext();
    mSystemContext->setLabel("system");
}

void ContextMgr::report() {
    // A copy: a report may not change the list, but a context made meanwhile must not break it.
    std::vector<std::shared_ptr<Context>> contexts = mContexts;
    for (const auto& context : contexts)
        context->report();
}

void ContextMgr::collect() {
    const std::string heavyBar(64, '=');
    log::res();
    log::res(heavyBar);
    log::res("forcing full garbage collection");
    log::res(heavyBar);
    log::res();
}

void ContextMgr::reset() {
    mFactories.clear();
    mContexts.clear();
    mSystemContext.reset();
}

} // namespace nimbo

NIMBO_MODULE("common.objects.context") {}
