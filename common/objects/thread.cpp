#include "common/objects/thread.h"

#include "common/libs/log.h"
#include "common/objects/contextMgr.h"
#include "engine/loop.h"

#include <algorithm>
#include <vector>

namespace nimbo {

namespace {

// One run of a thread. The pass reads only the coroutine; the entry keeps
// both alive until the pass after the run ended.
struct LiveEntry {
    std::shared_ptr<engine::Coroutine> coroutine;
    std::shared_ptr<Thread> thread;
    // When it started: the loop's frame number and time. Inside frame N both
    // read (N, time of N); between frames, (N + 1, time of N).
    std::int64_t startFrame;
    double startTime;
};

// Threads in start order, used only after static initialisation. Never
// destroyed: live coroutines are not unwound during static destruction, when
// other modules are gone.
std::vector<LiveEntry>& sLive = *new std::vector<LiveEntry>;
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
    auto self = std::static_pointer_cast<Thread>(shared_from_this());
    const engine::Loop& loop = engine::Loop::instance();
    liveThreads().push_back({mCoroutine, self, loop.frame(), loop.time()});
    return self;
}

bool Thread::isRunning() const {
    return mCoroutine && !mCoroutine->finished() && !mCoroutine->stopped();
}

void Thread::stop() {
    if (!mCoroutine) return;
    mCoroutine->stop();
    sEnded = true;
    // Released by the end of the next script pass, when it is off the call stack.
    mCoroutine.reset();
}

void Thread::resumeAll() {
    if (sPassRunning) return;
    sPassRunning = true;
    std::vector<LiveEntry>& live = liveThreads();
    // Index loop: threads started during the pass are appended and wait for the next one.
    const std::size_t count = live.size();
    const engine::Loop& loop = engine::Loop::instance();
    const std::int64_t frame = loop.frame();
    const double time = loop.time();
    for (std::size_t i = 0; i < count; ++i) {
        // A thread started during this frame (by input, say) first runs in the next.
        if (live[i].startFrame == frame && live[i].startTime == time) continue;
        // Entries are only appended during the pass, so the coroutine stays alive.
        engine::Coroutine* coroutine = live[i].coroutine.get();
        if (coroutine->finished() || coroutine->stopped()) continue;
        try {
            if (coroutine->resume().finished) sEnded = true;
        } catch (const std::exception& error) {
            sEnded = true;
            print(std::string("ERROR: ") + error.what());
        } catch (...) {
            sEnded = true;
            print("ERROR: unknown error in thread");
        }
    }
    if (sEnded) {
        sEnded = false;
        // Ended entries are released only once the list is whole again: unwinding
        // a stack runs destructors, which may start or stop threads.
        std::vector<LiveEntry> kept, ended;
        kept.reserve(live.size());
        for (LiveEntry& entry : live) {
            bool over = entry.coroutine->finished() || entry.coroutine->stopped();
            (over ? ended : kept).push_back(std::move(entry));
        }
        live.swap(kept);
        ended.clear();
    }
    sPassRunning = false;
}

std::size_t Thread::liveCount() {
    return liveThreads().size();
}

void Thread::releaseAll() {
    if (sPassRunning) return;
    // Code unwound meanwhile may start threads again: repeat until none is left.
    while (!liveThreads().empty()) {
        std::vector<LiveEntry> live = std::move(liveThreads());
        liveThreads().clear();
        for (LiveEntry& entry : live) {
            entry.coroutine->stop();
            entry.thread->stop();
        }
        // Latest first: a thread's stack may hold what an earlier one started.
        while (!live.empty())
            live.pop_back();
    }
    sEnded = false;
}

void installThreadScheduler() {
    engine::Loop& loop = engine::Loop::instance();
    if (sHookId) loop.removeHook(sHookId);
    sHookId = loop.addHook(engine::Phase::Scripts, [](double) { Thread::resumeAll(); });
}

NIMBO_MODULE("common.objects.thread") {
    contextMgr.registerFactoryMethod(newThread,
                                     [](Context&) { return std::make_shared<Thread>(); });
}

} // namespace nimbo
