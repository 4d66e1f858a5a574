#pragma once
// A Thread is a coroutine that the frame loop resumes once per frame, in the
// order the threads were started; one started during a frame (by an input
// handler, or by another thread) first runs in the next frame, one started
// between frames (at start-up) in the next one. An exception escaping a thread's function is
// logged with its message and ends that thread only.
#include "common/objects/context.h"

#include "engine/coroutine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace nimbo {

class Thread : public BaseObject {
  public:
    Thread();

    // Starts the function with the arguments as the thread's coroutine (it
    // first runs at the next script pass) and stops the thread when the
    // function returns. On a busy thread the call goes to a new Thread of the
    // same context instead, the running one untouched. Returns the thread
    // that runs it (null on a destroyed thread).
    std::shared_ptr<Thread> run(std::function<void()> function);
    template <typename F, typename A, typename... More>
    std::shared_ptr<Thread> run(F&& function, A&& arg, More&&... more) {
        return run(std::function<void()>(
            [f = std::forward<F>(function), arg = std::forward<A>(arg),
             ... more = std::forward<More>(more)]() mutable { f(arg, more...); }));
    }
    // True while the thread is busy: started, not returned and not stopped.
    bool isRunning() const;
    // So that util::wait can wait for a thread as for an action: active while
    // running, done once it has returned or been stopped.
    bool isActive() const { return isRunning(); }
    bool isDone() const { return !isRunning(); }
    // The thread is not resumed again; its stack is released by the end of
    // the next script pass, off the call stack. Safe from inside the thread.
    void stop() override;

    // One script pass: resumes every live thread once, in start order.
    static void resumeAll();
    // Threads that the pass will resume (tests and the benchmark).
    static std::size_t liveCount();
    // Stops every live thread and releases its stack, destroying the objects
    // on it (the end of a run, so that nothing is left behind). Not during a pass.
    static void releaseAll();

  private:
    std::shared_ptr<engine::Coroutine> mCoroutine;
};

inline const FactoryMethod<Thread> newThread{"newThread"};

// Adds the script pass to the frame loop's Scripts phase (the frame's assembly
// does it; tests call it again after resetting the loop).
void installThreadScheduler();

} // namespace nimbo
