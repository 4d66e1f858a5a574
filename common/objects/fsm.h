#pragma once
// A state machine: runs one State's script at a time as a coroutine inside
// its own Thread, one step (up to the script's next yield) per frame.
//
// Timing: a change asked for by the current state's own script starts the
// new state in the same frame, and the old script never runs again. A change
// asked for anywhere else (a touch handler, another thread) lets the old
// script run one more step first; if that step asks for another state, the
// later request wins.
#include "common/objects/state.h"
#include "common/objects/thread.h"

#include <memory>

namespace nimbo {

class Fsm : public BaseObject {
  public:
    // The Fsm's thread is made in `context` (its factory call records it there).
    explicit Fsm(Context& context);
    ~Fsm() override;

    // Asks for the state with the arguments, then yields the calling
    // coroutine once (no yield outside a coroutine). `goto` is a C++ keyword.
    void goTo(const std::shared_ptr<State>& state, ScriptArgs args = {});
    template <typename A, typename... More>
    void goTo(const std::shared_ptr<State>& state, A&& arg, More&&... more) {
        goTo(state,
             ScriptArgs{std::any(std::forward<A>(arg)), std::any(std::forward<More>(more))...});
    }
    // Asks for the state with the arguments without yielding.
    void start(const std::shared_ptr<State>& state, ScriptArgs args = {});
    template <typename A, typename... More>
    void start(const std::shared_ptr<State>& state, A&& arg, More&&... more) {
        start(state,
              ScriptArgs{std::any(std::forward<A>(arg)), std::any(std::forward<More>(more))...});
    }
    // Stops the thread; a later request starts it again.
    void stop() override;
    // The current state: the one whose script runs or ran last (null at
    // first). After a request from outside its script this is still the old
    // state until the Fsm takes the new one.
    std::shared_ptr<State> getState() const { return mCurrent; }
    // The Fsm's thread.
    std::shared_ptr<Thread> getThread() const { return mThread; }

  private:
    void request(const std::shared_ptr<State>& state, ScriptArgs args);
    void loop();

    std::shared_ptr<Thread> mThread;
    std::shared_ptr<State> mCurrent;
    std::shared_ptr<State> mPending;
    ScriptArgs mPendingArgs;
};

inline const FactoryMethod<Fsm> newFsm{"newFsm"};

} // namespace nimbo
