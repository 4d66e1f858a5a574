#pragma once
// The host program: parses the options, then runs safe, the release file (in
// a release build), one platform start file and the main script, then the loop.

namespace nimbo {

// Returns the process exit status.
int runHost(int argc, const char* const* argv);

// Adds every hook of one frame to the loop, phase by phase; within a phase
// they run in the order listed here.
void assembleFrame();

} // namespace nimbo
