#pragma once
// Input callbacks run at the engine's boundary, outside every coroutine: an
// error they raise is logged with its message and the run goes on.
#include <functional>

namespace engine {

// Calls f; an exception is logged as "ERROR: message". Returns whether f returned normally.
bool callGuarded(const std::function<void()>& f);

} // namespace engine
