#pragma once
// The skip control of questions whose wait the player may skip once seen: a
// text box reading "skip...". Callers place and show it and give it the touch
// hook that reports the skip and ends the wait.
#include "common/objects/textbox.h"

namespace nimbo {

using Skip = Textbox;

inline const FactoryMethod<Skip> newSkip{"newSkip"};

} // namespace nimbo
