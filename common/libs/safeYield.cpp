#include "common/libs/safe.h"

#include "engine/coroutine.h"

namespace nimbo::safe {

// Inside a coroutine: suspends it to the next frame. Outside: does nothing.
void yield() {
    if (engine::Coroutine::current()) engine::Coroutine::yield();
}

} // namespace nimbo::safe
