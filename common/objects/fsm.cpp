/*
 * Drives state scripts from one thread. A request leaves the wanted state in mPending and starts
 * the thread if it is not running; loop takes the state from there, wraps its script in a
 * coroutine and resumes that until it ends or mPending is filled again. mPending holds a single
 * state, so a second request made before loop looks replaces the first.
 */
#include "common/objects/fsm.h"

#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

Fsm::Fsm(Context& context) {
    // Without newThread in the context the thread is made directly and not recorded there.
    mThread =
        context.hasFactory(newThread.name()) ? newThread(context) : std::make_shared<Thread>();
    getClassName.override([](const auto&) { return std::string("fsm"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        if (mThread) mThread->stop();
        mThread.reset();
        mCurrent.reset();
        mPending.reset();
        mPendingArgs.clear();
    });
}

Fsm::~Fsm() {
    if (mThread) mThread->stop();
}

void Fsm::request(const std::shared_ptr<State>& state, ScriptArgs args) {
    if (destroyed()) return;
    if (mThread && !mThread->isRunning()) {
        std::weak_ptr<BaseObject> weak = weak_from_this();
        mThread->run([weak] {
            // While the loop runs it keeps the Fsm alive; stopping the thread lets go.
            if (std::shared_ptr<BaseObject> self = weak.lock())
                static_cast<Fsm*>(self.get())->loop();
        });
    }
    mPending = state;
    mPendingArgs = std::move(args);
}

void Fsm::goTo(const std::shared_ptr<State>& state, ScriptArgs args) {
    request(state, std::move(args));
    safe::yield();
}

void Fsm::start(const std::shared_ptr<State>& state, ScriptArgs args) {
    request(state, std::move(args));
}

void Fsm::stop() {
    if (mThread) mThread->stop();
}

void Fsm::loop() {
    for (;;) {
        if (!mPending) {
            safe::yield();
            continue;
        }
        // Emptied before the script runs, so whatever is in mPending afterwards is a new request,
        // even one for the same state.
        mCurrent = std::move(mPending);
        mPending.reset();
        ScriptArgs args = std::move(mPendingArgs);
        mPendingArgs.clear();
        std::shared_ptr<const State::Script> script = mCurrent->getScript();
        if (!script) throw Error("state entered without a script");
        auto body =
            engine::Coroutine::create([script, args = std::move(args)] { (*script)(args); });
        bool finished = body->resume().finished;
        // mPending is tested before yielding: when a script calls goTo in its first step, this
        // loop is skipped and the next state starts with no yield in between.
        while (!mPending && !finished) {
            safe::yield();
            finished = body->resume().finished;
        }
    }
}

NIMBO_MODULE("common.objects.fsm") {
    contextMgr.registerFactoryMethod(
        newFsm, [](Context& context) { return std::make_shared<Fsm>(context); });
}

} // namespace nimbo
