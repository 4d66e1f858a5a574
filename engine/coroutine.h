#pragma once
// Stackful coroutines on Boost.Context fibers. A coroutine may yield from any
// depth of calls; coroutines nest, and a yield returns to the innermost
// resumer. An exception escaping the body ends the coroutine and is raised
// again in the code that resumed it; nothing unwinds across a fiber boundary.
#include <boost/context/fiber.hpp>

#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Coroutine {
  public:
    using Body = std::function<void()>;

    // Stack size of every coroutine; only touched pages are committed.
    static std::size_t defaultStackSize();

    // Makes a coroutine that runs the body at its first resume. When its last
    // owner lets go while it is on the call stack, it is released as soon as
    // its resume returns.
    static std::shared_ptr<Coroutine> create(Body body);
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // What one resume ended with.
    struct Result {
        bool finished = false; // the body returned (or raised); never resumed again
        std::any value;        // what the coroutine yielded (empty when finished)
    };

    // Runs the body up to its next yield or its end. An exception raised by
    // the body is raised here (the coroutine is then finished). Resuming a
    // finished or stopped coroutine, or one already on the call stack, does
    // nothing and reports it finished.
    // (Inline: a switch through an extra call level costs as much as the
    // switch itself, since returns on the other stack are mispredicted.)
    Result resume() {
        if (mFinished || mStopped || mActive || mUnwinding || !mFiber) return {true, {}};
        mResumer = sCurrent;
        sCurrent = this;
        mActive = true;
        mFiber = std::move(mFiber).resume();
        mActive = false;
        sCurrent = mResumer;
        mResumer = nullptr;
        if (mError || mOrphaned || mYielded.has_value()) [[unlikely]]
            return afterResume();
        return {mFinished, {}};
    }

    // Suspends the innermost running coroutine, handing the value to its
    // resumer. Outside every coroutine: throws NotInCoroutine.
    static void yield(std::any value);
    static void yield() {
        Coroutine* self = sCurrent;
        if (!self) [[unlikely]]
            throw NotInCoroutine();
        if (self->mUnwinding) return; // a destructor during release: nothing to return to
        self->mCaller = std::move(self->mCaller).resume();
    }
    // The innermost running coroutine, or null outside every coroutine.
    static Coroutine* current() { return sCurrent; }

    // Marks the coroutine stopped: it is never resumed again. Safe on the
    // running coroutine (it carries on to its next yield or end). The stack
    // is released when the last owner lets go and it is not on the call stack.
    void stop() { mStopped = true; }
    bool stopped() const { return mStopped; }
    // The body returned or raised.
    bool finished() const { return mFinished; }
    // On the call stack now (resumed and not yet yielded back).
    bool active() const { return mActive; }

    // Raised by yield outside every coroutine.
    struct NotInCoroutine : std::runtime_error {
        NotInCoroutine() : std::runtime_error("attempt to yield from outside a coroutine") {}
    };

  private:
    static inline Coroutine* sCurrent = nullptr; // the script thread is the only thread
    explicit Coroutine(Body body);
    // The rare end of a resume: a yielded value, an error, or a release.
    Result afterResume();
    struct Release;
    // What a switch touches comes first, in one cache line.
    boost::context::fiber mFiber;  // the suspended coroutine (empty while it runs or once finished)
    boost::context::fiber mCaller; // the resumer, while the coroutine runs
    Coroutine* mResumer = nullptr;
    bool mStopped = false;
    bool mFinished = false;
    bool mActive = false;
    bool mUnwinding = false;
    bool mOrphaned = false; // let go of while on the call stack
    std::exception_ptr mError;
    std::any mYielded;
    Body mBody;
};

} // namespace engine
