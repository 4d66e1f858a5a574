// Coroutine switches: a bare Boost.Context fiber round trip beside the same
// round trip through our engine coroutine and through a Thread resumed by the
// script pass (goal: at most 2x the bare switch), and one script pass over
// 1,000 idle Threads.
#include "common/libs/safe.h"
#include "common/objects/thread.h"
#include "engine/coroutine.h"
#include "engine/loop.h"

#include <benchmark/benchmark.h>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

namespace ctx = boost::context;

static void BM_BareFiberSwitch(benchmark::State& state) {
    bool done = false;
    ctx::fiber fiber(std::allocator_arg, ctx::protected_fixedsize_stack(256 * 1024),
                     [&done](ctx::fiber&& caller) {
                         while (!done)
                             caller = std::move(caller).resume();
                         return std::move(caller);
                     });
    for (auto _ : state)
        fiber = std::move(fiber).resume();
    done = true;
    fiber = std::move(fiber).resume();
}
BENCHMARK(BM_BareFiberSwitch);

static void BM_CoroutineSwitch(benchmark::State& state) {
    auto co = engine::Coroutine::create([] {
        for (;;)
            engine::Coroutine::yield();
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(co->resume().finished);
}
BENCHMARK(BM_CoroutineSwitch);

// One Thread resumed by the script pass: the whole per-frame path of a thread.
static void BM_ThreadSwitch(benchmark::State& state) {
    auto thread = std::make_shared<nimbo::Thread>();
    thread->run([] {
        for (;;)
            nimbo::safe::yield();
    });
    engine::Loop::instance().runFrame(); // threads started during a frame wait for the next
    for (auto _ : state)
        nimbo::Thread::resumeAll();
    thread->stop();
    nimbo::Thread::resumeAll();
}
BENCHMARK(BM_ThreadSwitch);

// The floor of a frame of idle threads: the same number of bare fibers, each
// resumed once in turn.
static void BM_BareFibersFrame(benchmark::State& state) {
    bool done = false;
    std::vector<ctx::fiber> fibers;
    for (int i = 0; i < state.range(0); ++i)
        fibers.emplace_back(std::allocator_arg, ctx::protected_fixedsize_stack(256 * 1024),
                            [&done](ctx::fiber&& caller) {
                                while (!done)
                                    caller = std::move(caller).resume();
                                return std::move(caller);
                            });
    for (auto _ : state)
        for (auto& fiber : fibers)
            fiber = std::move(fiber).resume();
    done = true;
    for (auto& fiber : fibers)
        fiber = std::move(fiber).resume();
}
BENCHMARK(BM_BareFibersFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_IdleThreadsFrame(benchmark::State& state) {
    std::vector<std::shared_ptr<nimbo::Thread>> threads;
    for (int i = 0; i < state.range(0); ++i) {
        threads.push_back(std::make_shared<nimbo::Thread>());
        threads.back()->run([] {
            for (;;)
                nimbo::safe::yield();
        });
    }
    engine::Loop::instance().runFrame();
    for (auto _ : state)
        nimbo::Thread::resumeAll();
    for (auto& thread : threads)
        thread->stop();
    nimbo::Thread::resumeAll();
    state.counters["threads"] = double(state.range(0));
}
BENCHMARK(BM_IdleThreadsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
