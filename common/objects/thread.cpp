#include "common/objects/thread.h"

#include "common/libs/log.h"
#include "common/objects/contextMgr.h"
#include "engine/loop.h"

#include <algorithm>
#include <vector>

namespace nimbo {

namespace {

struct LiveEntry {
    std::shared_ptr<Thread> thread; // kept alive while it runs
    std::uint64_t run;              // the run this entry stands for
};

std::uint64_t sRuns = 0;

// Threads in start order; a plain vector, used only after start-up.
std::vector<LiveEntry> sLive;
std::vector<LiveEntry>& liveThreads() {
    return sLive;
}
// Whether a thread may have ended since the last pass.
bool sEnded = false;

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
    mRun = ++sRuns;
    auto self = std::static_pointer_cast<Thread>(shared_from_this());
    liveThreads().push_back({self, mRun});
    return self;
}

bool Thread::isRunning() const {
    return mCoroutine && !mCoroutine->finished() && !mCoroutine->stopped();
}

void Thread::stop() {
    if (!mCoroutine) return;
    mCoroutine->stop();
    sEnded = true;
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
        // Entries are only appended during the pass, so the thread stays alive;
        // a coroutine let go of while it runs is released when it yields.
        Thread* thread = live[i].thread.get();
        if (thread->mRun != live[i].run || !thread->isRunning()) continue;
        try {
            thread->mCoroutine->resume();
            if (!thread->isRunning()) sEnded = true;
        } catch (const std::exception& error) {
            sEnded = true;
            print("ERROR:", error.what());
        } catch (...) {
            sEnded = true;
            print("ERROR:", "unknown error in thread");
        }
    }
    if (sEnded) {
        sEnded = false;
        std::erase_if(live, [](const LiveEntry& entry) {
            return entry.thread->mRun != entry.run || !entry.thread->isRunning();
        });
    }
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
