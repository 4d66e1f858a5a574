#pragma once
// The platform log: every printed line goes through one replaceable sink.
#include <functional>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line (without its newline) to the current sink.
// The default sink writes the line and a newline to standard output and flushes.
void printLine(std::string_view line);

// Replaces the sink and returns the previous one, so a caller (the test
// overlay, a test) can chain to it or restore it.
LogSink setLogSink(LogSink sink);

// The default sink, for restoring or chaining.
void stdoutSink(std::string_view line);

} // namespace engine
