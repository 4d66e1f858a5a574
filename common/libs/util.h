#pragma once
// The utility library.
#include <string>

namespace nimbo::util {

// Prints the application label: a blank line, 64 "=", a load line
// "NAME - DEV MODE" (or "RELEASE MODE"), 64 "=", a blank line.
void printAppLabel(const std::string& appName);

} // namespace nimbo::util
