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

namespace {
// The innermost running coroutine (the script thread is the only thread).
Coroutine* sCurrent = nullptr;
} // namespace

struct Coroutine::Impl {
    ctx::fiber fiber;  // the suspended coroutine (empty while it runs or once finished)
    ctx::fiber caller; // the resumer, while the coroutine runs
};

std::size_t Coroutine::defaultStackSize() {
#if defined(__SANITIZE_ADDRESS__)
    return 1024 * 1024; // instrumented frames are several times larger
#else
    return 256 * 1024;
#endif
}

std::shared_ptr<Coroutine> Coroutine::create(Body body) {
    return std::shared_ptr<Coroutine>(new Coroutine(std::move(body)));
}

Coroutine::Coroutine(Body body) : mImpl(std::make_unique<Impl>()), mBody(std::move(body)) {
    mImpl->fiber =
        ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(defaultStackSize()),
                   [this](ctx::fiber&& caller) {
                       mImpl->caller = std::move(caller);
                       try {
                           mBody();
                       } catch (const ctx::detail::forced_unwind&) {
                           throw; // releasing a suspended stack: let Boost finish it
                       } catch (...) {
                           mError = std::current_exception();
                       }
                       mFinished = true;
                       mBody = nullptr;
                       return std::move(mImpl->caller);
                   });
}

Coroutine::~Coroutine() {
    if (!mImpl->fiber) return;
    // A suspended stack is unwound so that its objects are destroyed; code
    // running meanwhile sees this coroutine as the current one.
    mUnwinding = true;
    Coroutine* outer = sCurrent;
    sCurrent = this;
    mImpl->fiber = ctx::fiber();
    sCurrent = outer;
}

Coroutine::Result Coroutine::resume() {
    if (mFinished || mStopped || mActive || mUnwinding || !mImpl->fiber) return {true, {}};
    std::shared_ptr<Coroutine> keep = shared_from_this(); // survives being dropped while it runs
    mResumer = sCurrent;
    sCurrent = this;
    mActive = true;
    mImpl->fiber = std::move(mImpl->fiber).resume();
    mActive = false;
    sCurrent = mResumer;
    mResumer = nullptr;
    if (mError) {
        std::exception_ptr error = std::move(mError);
        mError = nullptr;
        std::rethrow_exception(error);
    }
    if (mFinished) return {true, {}};
    return {false, std::exchange(mYielded, {})};
}

void Coroutine::yield(std::any value) {
    Coroutine* self = sCurrent;
    if (!self) throw NotInCoroutine();
    if (self->mUnwinding) return; // a destructor during release: nothing to return to
    self->mYielded = std::move(value);
    self->mImpl->caller = std::move(self->mImpl->caller).resume();
}

Coroutine* Coroutine::current() {
    return sCurrent;
}

} // namespace engine
