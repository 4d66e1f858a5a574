#pragma once
// A State holds one script: a function run as a coroutine body by an Fsm.
#include "common/objects/context.h"

#include <functional>
#include <memory>

namespace nimbo {

class State : public BaseObject {
  public:
    // A state's script gets the extra arguments of the request that entered it.
    using Script = std::function<void(const ScriptArgs& args)>;

    State();

    // Sets the body. An empty function raises the missing-parameter error.
    void script(Script body);
    void script(std::function<void()> body);
    // The body (null when none was set).
    std::shared_ptr<const Script> getScript() const { return mScript; }

  private:
    std::shared_ptr<const Script> mScript;
};

inline const FactoryMethod<State> newState{"newState"};

} // namespace nimbo
