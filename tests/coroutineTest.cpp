// Engine coroutines: values, nesting, errors carried to the resumer, stopping.
#include "engine/coroutine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace coroutineTest {

using engine::Coroutine;

// Recurses depth times before yielding, so a call with 50 suspends with 51 frames of this function
// on the coroutine's stack. The entries pushed on either side of the yield show that those frames
// survive the suspension.
void deepYield(int depth, std::vector<std::string>& trace) {
    if (depth == 0) {
        trace.push_back("bottom");
        Coroutine::yield(std::string("from the bottom"));
        trace.push_back("back at the bottom");
        return;
    }
    deepYield(depth - 1, trace);
}

TEST(Coroutine, YieldsFromAnyDepthAndHandsItsValueToTheResumer) {
    std::vector<std::string> trace;
    auto co = Coroutine::create([&] { deepYield(50, trace); });
    EXPECT_EQ(Coroutine::current(), nullptr);
    Coroutine::Result first = co->resume();
    EXPECT_FALSE(first.finished);
    EXPECT_EQ(std::any_cast<std::string>(first.value), "from the bottom");
    // Continues after the yield at the bottom and unwinds all the frames until the body returns,
    // which is what sets finished.
    Coroutine::Result second = co->resume();
    EXPECT_TRUE(second.finished);
    EXPECT_TRUE(co->finished());
    EXPECT_TRUE(co->resume().finished); // a finished coroutine stays finished
    EXPECT_EQ(trace, (std::vector<std::string>{"bottom", "back at the bottom"}));
}

TEST(Coroutine, NestedYieldReturnsToTheInnermostResumer) {
    std::vector<std::string> trace;
    Coroutine* outerSelf = nullptr;
    std::shared_ptr<Coroutine> inner;
    // The body captures inner by reference and reads it only when first resumed, by which time the
    // assignment has been made.
    inner = Coroutine::create([&] {
        trace.push_back(Coroutine::current() == inner.get() ? "inner current" : "wrong current");
        Coroutine::yield();
        trace.push_back("inner end");
    });
    auto outer = Coroutine::create([&] {
        outerSelf = Coroutine::current();
        inner->resume(); // the inner yield comes back here, not to the test
        trace.push_back(Coroutine::current() == outerSelf ? "outer current" : "wrong current");
        Coroutine::yield();
        // Runs inner from its yield to its end, so the second resume of outer finishes both
        // coroutines.
        inner->resume();
    });
    outer->resume();
    EXPECT_EQ(outerSelf, outer.get());
    EXPECT_EQ(trace, (std::vector<std::string>{"inner current", "outer current"}));
    outer->resume();
    EXPECT_TRUE(outer->finished());
    EXPECT_TRUE(inner->finished());
    EXPECT_EQ(Coroutine::current(), nullptr);
}

TEST(Coroutine, AnExceptionIsCarriedToTheResumerAndEndsTheCoroutine) {
    auto co = Coroutine::create([] {
        Coroutine::yield();
        throw std::runtime_error("raised inside");
    });
    // Stops at the yield, so the throw comes from a coroutine that has already been suspended
    // once.
    co->resume();
    try {
        co->resume();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "raised inside");
    }
    EXPECT_TRUE(co->finished());
    EXPECT_EQ(Coroutine::current(), nullptr);
    EXPECT_THROW(Coroutine::yield(), Coroutine::NotInCoroutine);
}

TEST(Coroutine, StoppingTheRunningCoroutineOnlyMarksItAndDroppingItWhileItRunsIsSafe) {
    std::vector<std::string> trace;
    std::shared_ptr<Coroutine> co;
    // Capturing co by reference matters: a copied shared_ptr would make the coroutine own itself,
    // and weak could not expire.
    co = Coroutine::create([&] {
        co->stop();
        co.reset(); // the last owner lets go while the coroutine is on the call stack
        trace.push_back("runs on to its yield");
        Coroutine::yield();
        trace.push_back("never");
    });
    // Taken before the resume, because the body empties co and leaves the test no other way to
    // observe the object.
    std::weak_ptr<Coroutine> weak = co;
    co->resume();
    EXPECT_TRUE(weak.expired()); // released once it was off the call stack
    EXPECT_EQ(trace, (std::vector<std::string>{"runs on to its yield"}));
}

TEST(Coroutine, ReleasingASuspendedCoroutineDestroysTheObjectsOnItsStack) {
    auto witness = std::make_shared<int>(1);
    std::weak_ptr<int> weak = witness;
    {
        // Moving witness leaves the test without an owner of its own; otherwise weak could not
        // expire whatever the coroutine released.
        auto co = Coroutine::create([held = std::move(witness)] {
            // A second owner, living on the coroutine's stack: weak expires only if both this
            // local and the closure's held are destroyed.
            std::shared_ptr<int> local = held;
            Coroutine::yield();
        });
        // Needed so that local exists when the coroutine is released.
        co->resume();
        co->stop();
        EXPECT_TRUE(co->resume().finished); // a stopped coroutine is not resumed
    }
    EXPECT_TRUE(weak.expired());
    // Never started: released as well.
    auto never = Coroutine::create([] {});
    never.reset();
}

} // namespace coroutineTest
