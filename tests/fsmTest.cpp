// State machines, threads and the two waits: the timing of every change.
#include "common/objects/fsm.h"
#include "common/libs/util.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <string>
#include <vector>

namespace fsmTest {

using namespace nimbo;
using testing_support::ObjectsTest;

using Trace = std::vector<std::string>;

// The returned state stays idle until some Fsm is asked to enter it. Each entry runs the body from
// its top, so whatever the body captures by reference has to outlive the last frame that may run
// it.
std::shared_ptr<State> makeState(Context& context, std::function<void()> body) {
    auto state = newState(context);
    state->script(std::move(body));
    return state;
}

class FsmTest : public ObjectsTest {};

// Each case drives one Fsm for a few frames and compares what ran, frame by frame.
TEST_F(FsmTest, TimingOfStateChanges) {
    struct Case {
        const char* name;
        // Builds the states and starts the Fsm; `poke` runs outside every
        // coroutine before the given frame (a touch handler).
        std::function<void(Context&, Fsm&, Trace&, std::function<void(int, std::function<void()>)>)>
            build;
        // Entries read "frame:text". Frame 0 marks what build itself pushed before the first
        // frame, and entries of the same frame stand in the order they ran.
        Trace expected;
    };
    const Case cases[] = {
        {"a goto from the state's own script starts the new state in the same frame; "
         "nothing after the goto runs",
         [](Context& ctx, Fsm& fsm, Trace& t, auto) {
             std::shared_ptr<State> b = makeState(ctx, [&t] { t.push_back("b"); });
             std::shared_ptr<State> a = makeState(ctx, [&t, &fsm, b] {
                 t.push_back("a");
                 // Called from inside the script, goTo gives up the coroutine here, so the rest of
                 // the body is dropped and b starts within the same frame.
                 fsm.goTo(b);
                 t.push_back("after goto"); // never set
             });
             fsm.start(a);
         },
         {"1:a", "1:b"}},
        {"a touch-handler request racing with the old script's next step: the later request wins",
         [](Context& ctx, Fsm& fsm, Trace& t, auto poke) {
             auto win = makeState(ctx, [&t] { t.push_back("win"); });
             auto fail = makeState(ctx, [&t] { t.push_back("fail"); });
             auto play = makeState(ctx, [&t, &fsm, fail] {
                 t.push_back("play");
                 safe::yield();
                 t.push_back("timeout");
                 // In frame 2 the poke has already asked for win when this line runs. This request
                 // replaces that one, so fail starts in frame 2 and win does not run at all.
                 fsm.goTo(fail);
             });
             fsm.start(play);
             poke(2, [&fsm, win] { fsm.goTo(win); });
         },
         {"1:play", "2:timeout", "2:fail"}},
        {"a request from outside lets the old script run one more step, then the new state "
         "starts in that step",
         [](Context& ctx, Fsm& fsm, Trace& t, auto poke) {
             auto next = makeState(ctx, [&t] { t.push_back("next"); });
             auto idle = makeState(ctx, [&t] {
                 for (int i = 0;; ++i) {
                     t.push_back("idle" + std::to_string(i));
                     safe::yield();
                 }
             });
             fsm.start(idle);
             // The poke comes before frame 3's step, yet idle still resumes, pushes idle2 and
             // yields before the Fsm starts next. Its endless loop shows that a script need not
             // return to be replaced.
             poke(3, [&fsm, next] { fsm.start(next); });
         },
         {"1:idle0", "2:idle1", "3:idle2", "3:next"}},
        {"asking for the current state again restarts its script",
         [](Context& ctx, Fsm& fsm, Trace& t, auto poke) {
             auto again = std::make_shared<std::shared_ptr<State>>();
             *again = makeState(ctx, [&t] {
                 t.push_back("start");
                 safe::yield();
                 t.push_back("step");
                 safe::yield();
             });
             fsm.start(*again);
             // Frame 2 first resumes the old run, which pushes step, then enters the state from
             // its top and pushes start. The new run reaches step in frame 3 and returns in frame
             // 4 without another entry.
             poke(2, [&fsm, again] { fsm.start(*again); });
         },
         {"1:start", "2:step", "2:start", "3:step"}},
        {"a script that returns leaves the Fsm idle",
         [](Context& ctx, Fsm& fsm, Trace& t, auto) {
             fsm.start(makeState(ctx, [&t] { t.push_back("once"); }));
         },
         {"1:once"}},
        {"start then getState outside a coroutine: the old state until the Fsm's next step",
         [](Context& ctx, Fsm& fsm, Trace& t, auto poke) {
             auto a = makeState(ctx, [&t] { t.push_back("a"); });
             auto b = makeState(ctx, [&t] { t.push_back("b"); });
             fsm.start(a);
             // start has only recorded the request, so getState is still null and the entry
             // belongs to frame 0.
             t.push_back(fsm.getState() ? "some state" : "no state yet");
             poke(2, [&fsm, &t, a, b] {
                 fsm.start(b);
                 // The script of a returned in frame 1, yet a stays the current state until the
                 // step that enters b. The poke runs before that step, so this entry precedes b's
                 // within frame 2.
                 t.push_back(fsm.getState() == a ? "still a" : "not a");
             });
         },
         {"0:no state yet", "1:a", "2:still a", "2:b"}},
        {"run on a busy thread runs both functions, the second on a new thread",
         [](Context& ctx, Fsm&, Trace& t, auto) {
             auto thread = newThread(ctx);
             thread->run([&t] {
                 t.push_back("first");
                 safe::yield();
                 t.push_back("first again");
             });
             // The thread has not had a step yet, but the function waiting in it already makes it
             // busy. This one therefore goes to a new thread, which steps after it in the same
             // frame.
             thread->run([&t] { t.push_back("second"); });
         },
         {"1:first", "1:second", "2:first again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace, stamped;
        // build only files its pokes here. The frame loop below carries them out, so a case can
        // name a frame that is still to come.
        std::vector<std::pair<int, std::function<void()>>> pokes;
        auto fsm = newFsm(*context);
        int frame = 0;
        Trace raw;
        c.build(*context, *fsm, raw,
                [&](int at, std::function<void()> f) { pokes.emplace_back(at, std::move(f)); });
        for (const std::string& entry : raw)
            stamped.push_back("0:" + entry);
        // The last expected entry of the table falls in frame 3. The fourth frame lets a script
        // that runs on too long show up as a surplus entry.
        for (frame = 1; frame <= 4; ++frame) {
            // Taken before the pokes run, so that what a poke pushes gets the same frame number as
            // the step after it, as in "2:still a".
            std::size_t before = raw.size();
            for (auto& [at, f] : pokes)
                if (at == frame) f();
            frames(1);
            for (std::size_t i = before; i < raw.size(); ++i)
                stamped.push_back(std::to_string(frame) + ":" + raw[i]);
        }
        EXPECT_EQ(stamped, c.expected);
        // The scripts refer to this turn's raw and fsm, so they must be gone before those leave
        // scope. The extra frame lets the destroyed threads be dropped before the next case
        // starts.
        context->destroyObjects();
        frames(1);
    }
}

TEST_F(FsmTest, StartDoesNotYieldAndGetStateChangesAtTheFsmsStep) {
    auto fsm = newFsm(*context);
    // The yield leaves this script suspended halfway after the first frame, so goTo(b) below meets
    // a state that still has a step to run.
    auto a = makeState(*context, [] { safe::yield(); });
    fsm->start(a); // outside a coroutine: no yield, no error
    EXPECT_EQ(fsm->getState(), nullptr);
    frames(1);
    EXPECT_EQ(fsm->getState(), a);
    auto b = makeState(*context, [] {});
    fsm->goTo(b); // outside a coroutine goto skips its yield
    EXPECT_EQ(fsm->getState(), a);
    frames(1);
    EXPECT_EQ(fsm->getState(), b);
}

TEST_F(FsmTest, ScriptErrorEndsTheThreadAndTheNextRequestStartsItAgain) {
    testing_support::LogCapture log;
    auto fsm = newFsm(*context);
    bool ran = false;
    // The error does not reach the caller of frames: it is logged and ends the Fsm's thread, while
    // the Fsm itself goes on accepting requests.
    fsm->start(makeState(*context, [] { throw Error("boom in script"); }));
    frames(1);
    EXPECT_TRUE(log.contains("boom in script"));
    EXPECT_FALSE(fsm->getThread()->isRunning());
    fsm->start(makeState(*context, [&ran] { ran = true; }));
    frames(1);
    EXPECT_TRUE(ran);
    auto empty = newState(*context);
    // start takes the empty state without raising, because the lack of a script is noticed only on
    // entry. Handing script() an empty function fails at the call instead.
    fsm->start(empty); // entered without a script: raised in the Fsm's thread
    frames(1);
    EXPECT_TRUE(log.contains("state entered without a script"));
}

TEST_F(FsmTest, ThreadsRunInStartOrderAndBusyRunHandsOffToANewThread) {
    Trace trace;
    auto first = newThread(*context);
    auto second = newThread(*context);
    // second is started before first although it was created after it, so the expected trace tells
    // start order from creation order.
    second->run([&] {
        for (;;) {
            trace.push_back("second");
            safe::yield();
        }
    });
    first->run([&] {
        trace.push_back("first");
        safe::yield();
        trace.push_back("first again");
    });
    // Busy: the call goes to a new thread of the same context, started last.
    std::shared_ptr<Thread> third = first->run([&] { trace.push_back("third"); });
    EXPECT_NE(third, first);
    EXPECT_TRUE(context->owns(*third));
    EXPECT_EQ(trace, Trace{}); // nothing runs before the next frame
    frames(2);
    // Frame 1 steps second, first and third. Frame 2 resumes second and first only, since third
    // has returned.
    EXPECT_EQ(trace, (Trace{"second", "first", "third", "second", "first again"}));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(FsmTest, ThreadStartedDuringTheScriptPassFirstRunsNextFrame) {
    Trace trace;
    auto outer = newThread(*context);
    outer->run([&] {
        // Started while the frame's scripts are being stepped, this thread has to wait for the
        // next frame, so a script that starts another does not prolong the current one.
        newThread(*context)->run([&] { trace.push_back("inner"); });
        trace.push_back("outer");
    });
    frames(1);
    EXPECT_EQ(trace, Trace{"outer"});
    frames(1);
    EXPECT_EQ(trace, (Trace{"outer", "inner"}));
}

// An action that is done after a number of frames (counted by whoever asks).
struct FakeAction {
    int framesLeft;
    bool started = true;
    // An action that was not started is neither active nor done while frames are left. The cases
    // below leave started true.
    bool isActive() const { return started && framesLeft > 0; }
    bool isDone() const { return framesLeft <= 0; }
};

TEST_F(FsmTest, WaitsCountFramesAtTheFixedStep) {
    struct Case {
        const char* name;
        std::function<void(int& calls)> wait;
        // Counts the frames after the one in which the thread began the wait, so the shortest wait
        // is 1 and not 0.
        int expectFrames;
        int expectCalls;
    };
    // Two cases share this action. Each sets framesLeft inside its own wait function, just before
    // waiting, so the order of the cases does not matter.
    auto action = std::make_shared<FakeAction>();
    const Case cases[] = {
        {"wait with nothing takes one frame", [](int&) { util::wait(); }, 1, 0},
        {"wait with an action done in the first frame: one frame, functions called once",
         [action](int& calls) {
             action->framesLeft = 1;
             // A single call takes framesLeft from 1 to 0, which ends the wait in that frame.
             // Functions may stand before and after the action.
             util::wait([&calls] { ++calls; }, action, [action] { --action->framesLeft; });
         },
         1, 1},
        {"wait with an action that needs three frames",
         [action](int& calls) {
             action->framesLeft = 3;
             // Three calls take the count from 3 through 2 and 1 to 0, and the wait ends with the
             // frame that reaches 0.
             util::wait(action, [&calls, action] { ++calls, --action->framesLeft; });
         },
         3, 3},
        {"an empty function is skipped",
         [](int& calls) { util::wait(std::function<void()>(), [&calls] { ++calls; }); }, 1, 1},
        {"a null action counts as finished",
         [](int&) { util::wait(std::shared_ptr<FakeAction>()); }, 1, 0},
        {"waitSeconds of 1 at 60 frames a second",
         [](int& calls) { util::waitSeconds(1, [&calls] { ++calls; }); }, 60, 60},
        {"waitSeconds of 0 still takes a frame", [](int&) { util::waitSeconds(0); }, 1, 0},
        {"waitSeconds of a negative time takes a frame", [](int&) { util::waitSeconds(-2); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0, ran = 0;
        bool done = false;
        auto thread = newThread(*context);
        thread->run([&] {
            c.wait(calls);
            done = true;
        });
        frames(1); // the first step starts the wait
        // The longest case needs 60 frames. The limit of 200 makes a wait that does not end fail
        // on its count instead of hanging the test.
        while (!done && ran < 200) {
            frames(1);
            ++ran;
        }
        EXPECT_EQ(ran, c.expectFrames);
        EXPECT_EQ(calls, c.expectCalls);
    }
}

// The frame count of a timed wait does not depend on when it starts.
TEST_F(FsmTest, WaitSecondsTakesTheSameFramesWheneverItStarts) {
    std::vector<int> counts;
    auto thread = newThread(*context);
    thread->run([&counts] {
        for (int i = 0; i < 40; ++i) {
            int frames = 0;
            // Even turns wait 1 second, or 60 frames, and odd ones half a second, or 30. The
            // function runs once a frame, so its counter gives the length of the wait. Inside this
            // loop the local frames hides the fixture's function of that name.
            util::waitSeconds(i % 2 ? 0.5 : 1, [&frames] { ++frames; });
            counts.push_back(frames);
            for (int skip = 0; skip < i % 7; ++skip) // start the next one somewhere else
                safe::yield();
        }
    });
    // The waits take 20 * 60 + 20 * 30 = 1800 frames and the skips between them 115, so 2400
    // frames leave room for all 40 turns.
    frames(40 * 60);
    // The loop below checks only the counts that are present, so a list cut short has to stop the
    // test here.
    ASSERT_EQ(counts.size(), 40u);
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], i % 2 ? 30 : 60) << "wait " << i;
}

TEST_F(FsmTest, WaitsOutsideACoroutineRaise) {
    // start and goTo skip their yield outside a coroutine, but a wait cannot pass any frames
    // without one and raises.
    EXPECT_THROW(util::wait(), Error);
    EXPECT_THROW(util::waitSeconds(1), Error);
    // EXPECT_THROW looks only at the type, so another call is caught by hand to compare the text.
    try {
        util::wait();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "attempt to yield from outside a coroutine");
    }
}

TEST_F(FsmTest, StateScriptWithoutAFunctionRaisesTheMissingParameterError) {
    auto state = newState(*context);
    try {
        state->script(std::function<void()>());
        // FAIL returns from the test, so the catch below is entered only for a raised error.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "function \"script\" called with a missing or nil parameter");
    }
}

TEST_F(FsmTest, AThreadRunsAgainAfterStopAndADestroyedOneIsInert) {
    int runs = 0;
    auto thread = newThread(*context);
    thread->run([&] {
        ++runs;
        safe::yield();
        ++runs;
    });
    frames(1);
    // Stopping drops the suspended rest of the function, so its second increment is not reached.
    // The thread object itself can be used again.
    thread->stop();
    EXPECT_FALSE(thread->isRunning());
    frames(1);
    EXPECT_EQ(runs, 1);                                  // never resumed after stop
    EXPECT_EQ(thread->run([&] { runs += 10; }), thread); // idle again: runs on itself
    frames(1);
    EXPECT_EQ(runs, 11);
    thread->destroy();
    // A destroyed thread returns null and does not pass the function on to a new thread as a busy
    // one would, so the result may need a check before use.
    EXPECT_EQ(thread->run([&] { runs += 100; }), nullptr);
    frames(1);
    EXPECT_EQ(runs, 11);
}

TEST_F(FsmTest, AnFsmDestroyedByItsOwnScriptEndsCleanly) {
    Trace trace;
    auto fsm = newFsm(*context);
    auto state = newState(*context);
    std::weak_ptr<Fsm> weak = fsm;
    // The script holds the Fsm weakly. A shared pointer captured here would keep the Fsm alive for
    // as long as the state keeps its script, and weak could not expire.
    state->script([&trace, weak] {
        trace.push_back("start");
        // destroy does not cut the script off: it runs on to its next yield and is not resumed
        // from there. self is released before that yield, so the suspended stack holds no strong
        // reference.
        if (auto self = weak.lock()) self->destroy();
        trace.push_back("to the next yield");
        safe::yield();
        trace.push_back("never");
    });
    fsm->start(state);
    // From here on the test has only the weak pointer, so expired() below tells whether everything
    // else has let go of the Fsm.
    fsm.reset();
    frames(3);
    EXPECT_EQ(trace, (Trace{"start", "to the next yield"}));
    context->destroyObjects();
    frames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Thread::liveCount(), 0u);
}

// The end of a run: every suspended coroutine, an Fsm's state script nested in
// its thread included, is unwound, so what lives only on their stacks is freed.
TEST_F(FsmTest, ReleasingEveryThreadUnwindsTheirStacks) {
    auto freed = std::make_shared<int>(0);
    // Each guard sits on a coroutine's stack ahead of an endless loop, so its destructor runs only
    // if that stack is unwound. Both add to the same counter.
    struct Guard {
        std::shared_ptr<int> count;
        ~Guard() { ++*count; }
    };
    newThread(*context)->run([freed] {
        Guard guard{freed};
        for (;;)
            safe::yield();
    });
    auto fsm = newFsm(*context);
    fsm->start(makeState(*context, [freed] {
        Guard guard{freed};
        for (;;)
            safe::yield();
    }));
    // The guards must exist before the release. A coroutine that has not had its first step has no
    // guard on its stack, and the count would fall short of 2.
    frames(2);
    EXPECT_EQ(*freed, 0);
    Thread::releaseAll();
    EXPECT_EQ(*freed, 2);
    EXPECT_EQ(Thread::liveCount(), 0u);
    EXPECT_FALSE(fsm->getThread()->isRunning());
}

// Releasing an ended thread's stack runs its destructors; one that starts or
// stops threads meanwhile must find the list of threads whole.
TEST_F(FsmTest, DestructorsOnAReleasedStackMayStartAndStopThreads) {
    Trace trace;
    struct Guard {
        std::function<void()> atEnd;
        ~Guard() { atEnd(); }
    };
    std::vector<std::shared_ptr<Thread>> others;
    for (int i = 0; i < 8; ++i) {
        others.push_back(newThread(*context));
        others.back()->run([] {
            for (;;)
                safe::yield();
        });
    }
    auto thread = newThread(*context);
    thread->run([&] {
        Guard guard{[&] {
            // This runs in the middle of a release: one thread is stopped and 64 are started. A
            // pass that kept an iterator or reference into its list across this call could be left
            // with a dangling one.
            others[3]->stop();
            for (int i = 0; i < 64; ++i)
                newThread(*context)->run([&trace, i] {
                    // Only the last of the 64 leaves an entry, which shows that the whole batch
                    // was started. i is copied because the loop is over before these threads run.
                    if (i == 63) trace.push_back("started while released");
                });
        }};
        for (;;)
            safe::yield();
    });
    frames(1);
    thread->stop();
    frames(1); // the pass releases the stopped thread's stack
    // The threads started during the release get their first step only in this frame.
    frames(1);
    EXPECT_EQ(trace, Trace{"started while released"});
    // Of the 8 endless threads, others[3] was stopped. The thread with the guard and the 64 that
    // returned no longer count either, which leaves 7.
    EXPECT_EQ(Thread::liveCount(), 7u);
}

TEST_F(FsmTest, ScriptsGetTheArgumentsOfTheRequest) {
    auto fsm = newFsm(*context);
    auto state = newState(*context);
    std::string got;
    state->script([&got](const ScriptArgs& args) {
        // Arguments keep the order of the request: 7 is at index 0 and the text at index 1.
        // any_cast needs the exact stored type, which is why the request passes a std::string and
        // not a bare literal.
        got =
            std::any_cast<std::string>(args.at(1)) + std::to_string(std::any_cast<int>(args.at(0)));
    });
    fsm->start(state, 7, std::string("seven "));
    frames(1);
    EXPECT_EQ(got, "seven 7");
}

TEST_F(FsmTest, ThreadStartedByAnInputHandlerFirstRunsNextFrame) {
    Trace trace;
    bool started = false;
    int hook = engine::Loop::instance().addHook(engine::Phase::Input, [&](double) {
        // The hook is called again in the second frame, so the flag keeps it to a single thread.
        if (started) return;
        started = true;
        newThread(*context)->run([&] {
            // The frame number is read when the thread runs, not when the hook starts it, so the
            // entry shows the frame of the first step.
            trace.push_back("ran in frame " + std::to_string(engine::Loop::instance().frame()));
        });
    });
    frames(2);
    // The hook refers to locals of this test and has to be removed before they go out of scope.
    engine::Loop::instance().removeHook(hook);
    EXPECT_EQ(trace, Trace{"ran in frame 1"});
}

} // namespace fsmTest
