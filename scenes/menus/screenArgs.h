#pragma once
// Reading the arguments handed to a screen (goTo's or the file's): numbers
// arrive as ints, doubles or data values (from the configuration), flags as
// bools or data values; an absent or other value reads as none.
#include "common/objects/context.h"

#include <optional>

namespace nimbo {

std::optional<double> numberArg(const ScriptArgs& args, std::size_t index);
std::optional<int> intArg(const ScriptArgs& args, std::size_t index);
bool flagArg(const ScriptArgs& args, std::size_t index);

} // namespace nimbo
