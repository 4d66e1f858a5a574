#include "engine/coroutine.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#if defined(BOOST_USE_UCONTEXT)
// The sanitizer build uses the ucontext fibers, which tell AddressSanitizer
// about every stack switch. Debian's Boost.Context library is built for the
// assembly back end and lacks their one out-of-line function: the record of
// the context running on this thread.
namespace boost::context::detail {
fiber_activation_record*& fiber_activation_record::current() noexcept {
    thread_local fiber_activation_record threadRecord; // the thread's own stack
    thread_local fiber_activation_record* running = &threadRecord;
    return running;
}
} // namespace boost::context::detail
#endif

namespace engine {

namespace ctx = boost::context;

std::size_t Coroutine::defaultStackSize() {
#if defined(__SANITIZE_ADDRESS__)
    return 1024 * 1024; // instrumented frames are several times larger
#else
    return 256 * 1024;
#endif
}

// The deleter of every coroutine: one on the call stack is released by its
// own resume once it is off the stack.
struct Coroutine::Release {
    void operator()(Coroutine* coroutine) const {
        if (coroutine->mActive)
            coroutine->mOrphaned = true;
        else
            delete coroutine;
    }
};

std::shared_ptr<Coroutine> Coroutine::create(Body body) {
    return std::shared_ptr<Coroutine>(new Coroutine(std::move(body)), Release());
}

Coroutine::Coroutine(Body body) : mBody(std::move(body)) {
    mFiber = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(defaultStackSize()),
                        [this](ctx::fiber&& caller) {
                            // Released before its first resume: the body never
                            // runs. (The ucontext fibers of the sanitizer build
                            // enter the function to release an unstarted stack;
                            // the assembly ones do not.)
                            if (mUnwinding) return std::move(caller);
                            mCaller = std::move(caller);
                            try {
                                mBody();
                            } catch (const ctx::detail::forced_unwind&) {
                                throw; // releasing a suspended stack: let Boost finish it
                            } catch (...) {
                                mError = std::current_exception();
                            }
                            mFinished = true;
                            mBody = nullptr;
                            return std::move(mCaller);
                        });
}

Coroutine::~Coroutine() {
    if (!mFiber) return;
    // A suspended stack is unwound so that its objects are destroyed; code
    // running meanwhile sees this coroutine as the current one.
    mUnwinding = true;
    Coroutine* outer = sCurrent;
    sCurrent = this;
    mFiber = ctx::fiber();
    sCurrent = outer;
}

Coroutine::Result Coroutine::afterResume() {
    Result result;
    result.finished = mFinished;
    if (mYielded.has_value()) {
        result.value = std::move(mYielded);
        mYielded.reset();
    }
    std::exception_ptr error = std::move(mError);
    mError = nullptr;
    if (mOrphaned) delete this; // nothing of this object is touched after here
    if (error) std::rethrow_exception(error);
    return result;
}

void Coroutine::yield(std::any value) {
    if (sCurrent && !sCurrent->mUnwinding) sCurrent->mYielded = std::move(value);
    yield();
}

} // namespace engine
