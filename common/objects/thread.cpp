#include "common/objects/thread.h"

#include "common/libs/log.h"
#include "common/objects/contextMgr.h"
#include "engine/loop.h"

#include <algorithm>
#include <vector>

namespace nimbo {

namespace {

struct LiveEntry {
    std::shared_ptr<Thread> thread;
    std::weak_ptr<engine::Coroutine> coroutine; // the run this entry stands for
};

std::vector<LiveEntry>& liveThreads() {
    static std::vector<LiveEntry> live;
    return live;
}

bool sPassRunning = false;
int sHookId = 0;

} // namespace

Thread::Thread() {
    getClassName.override([](const auto&) { return std::string("thread"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        stop();
    });
}

std::shared_ptr<Thread> Thread::run(std::function<void()> function) {
    if (destroyed()) return nullptr;
    if (isRunning()) {
        std::shared_ptr<Thread> other;
        if (context() && context()->hasFactory(newThread.name()))
            other = newThread(*context());
        else
            other = std::make_shared<Thread>();
        return other->run(std::move(function));
    }
    mCoroutine = engine::Coroutine::create(std::move(function));
    auto self = std::static_pointer_cast<Thread>(shared_from_this());
    liveThreads().push_back({self, mCoroutine});
    return self;
}

bool Thread::isRunning() const {
    return mCoroutine && !mCoroutine->finished() && !mCoroutine->stopped();
}

void Thread::stop() {
    if (!mCoroutine) return;
    mCoroutine->stop();
    // Released now unless it is on the call stack; then when its resume returns.
    mCoroutine.reset();
}

void Thread::resumeAll() {
    if (sPassRunning) return;
    sPassRunning = true;
    std::vector<LiveEntry>& live = liveThreads();
    // Index loop: threads started during the pass are appended and wait for the next one.
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Thread> thread = live[i].thread;
        std::shared_ptr<engine::Coroutine> coroutine = live[i].coroutine.lock();
        if (!coroutine || coroutine != thread->mCoroutine || !thread->isRunning()) continue;
        try {
            coroutine->resume();
        } catch (const std::exception& error) {
            print("ERROR:", error.what());
        } catch (...) {
            print("ERROR:", "unknown error in thread");
        }
    }
    std::erase_if(live, [](const LiveEntry& entry) {
        std::shared_ptr<engine::Coroutine> coroutine = entry.coroutine.lock();
        return !coroutine || coroutine != entry.thread->mCoroutine || !entry.thread->isRunning();
    });
    sPassRunning = false;
}

std::size_t Thread::liveCount() {
    return liveThreads().size();
}

void installThreadScheduler() {
    engine::Loop& loop = engine::Loop::instance();
    if (sHookId) loop.removeHook(sHookId);
    sHookId = loop.addHook(engine::Phase::Scripts, [](double) { Thread::resumeAll(); });
}

NIMBO_MODULE("common.objects.thread") {
    contextMgr.registerFactoryMethod(newThread,
                                     [](Context&) { return std::make_shared<Thread>(); });
    installThreadScheduler();
}

} // namespace nimbo
